// Neighbourhood HDR merge weight kernels: linear (mean powered difference to the circle),
// lumrgb and loglinear (edge-weighted means of colourfulness and of log differences) and the
// two detail-energy kernels. Each computes its per-pixel inputs once in a pre-pass so that the
// neighbourhood loops read one or two values per sample.
#include <cmath>
#include <cstdlib>

#include "core/mp_buffers.h"
#include "hdr/mp_hdrmerge.h"
#include "hdr/mp_hdrmerge_internal.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

using namespace mp_hdr;

namespace {

// Derives a 16-bit weight for each pixel from how it differs from its surroundings. An entry
// function checks its arguments, fills g_job and the lookup tables, runs a pre-pass over the image
// and starts one of two row workers: radius 1 reads four direct neighbours through CrossAt, larger
// radii cover a circle. Circle workers of linear, lumrgb and loglinear pass an accumulator to
// SampleRow; the detail kernels subtract running row sums instead. The tables and g_job are
// shared, so two kernels must not run at once, and a pass may start only after the passes it reads
// from have finished.
constexpr int kLogTableSize = 524288;  // entries of the square-power table of loglinear
// Maps a table index to 0..1. The divisor is the last index, so entry 524287 stands for 1 and
// entry 0 for 0.
constexpr float kLogScale = 1.0f / 524287.0f;

// Context that an entry function fills before its passes and the workers read through job.context.
// A kernel sets only the fields it needs, and the pointers borrow memory that is valid during the
// current call only.
struct NbJob {
    int width;
    int height;
    int r;
    int step;
    // Half-width of the circle at row offset dy, stored at index dy + r. A radius r uses 2 * r + 1
    // entries, so r must not exceed kMaxRadius.
    int hw[2 * kMaxRadius + 1];
    const u16* src;
    u16* dst;
    float daynight;
    float gain;
    float bilateralpower;
    float globalev;
    float lumr;
    float lumg;
    float lumb;
    LumWeights lw;
    u16* map;        // linear: exposure-mapped luminance E[L]
    i32* planeL;     // lumrgb: luminance
    float* planeC;   // lumrgb: colour spread
    float* planeM;   // loglinear: exposure-mapped luminance
    float* planeG;   // loglinear: its base-2 logarithm
    float* squares;  // loglinear: square-power table
    float* p1;       // detail: detail value per pixel (radius 1)
    // Rows are width + 1 entries apart, not width, because each row starts with an extra 0.
    double* prefix;  // detail: running sums of the detail values per row (radius > 1)
};

// One instance serves all kernels here. Fields that a kernel does not set keep the values of an
// earlier call, so a worker may read only what its own entry function has assigned.
NbJob g_job;

constexpr int kGroup = 4;  // pixels of one row sampled side by side

inline SampledCircle Circle(const NbJob& c) {
    return SampledCircle{c.width, c.height, c.r, c.step, c.hw, MaxHalfWidth(c.hw, c.r)};
}

inline const NbJob& Ctx(const TaskFuncParams& job) { return *static_cast<const NbJob*>(job.context); }

// Clamped radius-1 neighbour offsets of (x, y): the pixel itself stands in at the border.
struct Cross {
    size_t left, right, up, down;
};
// Border neighbours fall back to the centre index, so they yield a difference of zero instead of
// reading outside the image. At (0, 0) of a 4 x 3 image, left and up are 0, right is 1 and down is
// 4. The cast to size_t comes before the multiplication so that large images do not overflow int.
inline Cross CrossAt(int x, int y, int w, int h) {
    const size_t i = (size_t)y * w + x;
    Cross c;
    c.left = x > 0 ? i - 1 : i;
    c.right = x < w - 1 ? i + 1 : i;
    c.up = y > 0 ? i - w : i;
    c.down = y < h - 1 ? i + w : i;
    return c;
}

// Sets what all kernels share. The caller still has to set lw, its buffers and, where its tables
// use it, bilateralpower. CircleRows fills hw here, so MaxHalfWidth(j.hw, ...) is meaningful only
// after this call.
void FillCommon(NbJob& j, int width, int height, u16* src, u16* dst, Params* params, const Radius& rad) {
    j.width = width;
    j.height = height;
    j.r = rad.r;
    j.step = rad.step;
    CircleRows(params, rad.r, j.hw);
    j.src = src;
    j.dst = dst;
    j.daynight = params->p[3][0];
    j.gain = Gain(params);
    j.globalev = params->p[5][0];
    j.lumr = params->lumr;
    j.lumg = params->lumg;
    j.lumb = params->lumb;
}

// ---- HDRlinear ------------------------------------------------------------------------------

// Exposure table E (g_TableU0) and the mirrored difference-power table D (MirrorU).
void MP_HDRLinearTables(TaskFuncParams job) {
    // D is indexed by a signed difference from -65536 to 65535, which spares the neighbour loops
    // an abs(). Each i writes two slots of its own, for example D[5] and D[-6] for i = 5, so bands
    // of the table can be filled independently.
    const NbJob& c = Ctx(job);
    u32* D = MirrorU();
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = (float)i * kInv65535;
        g_TableU0[i] = ToUnits16(MP_Pow(v, c.globalev));
        const u32 d = ToUnits16(MP_Pow(v, c.bilateralpower));
        D[i] = d;
        // The cast must come before the minus sign: negating the unsigned i would give a huge
        // positive index instead of a negative one.
        D[-(i32)i - 1] = d;
    }
}

// Exposure-mapped luminance E[L] per pixel.
void MP_HDRLinearLuminanceRows(TaskFuncParams job) {
    // Applying the exposure here leaves the neighbour loops a single 16-bit read per sample. It
    // reads g_TableU0, so the table pass has to be complete.
    const NbJob& c = Ctx(job);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* out = c.map + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x, in += 3) out[x] = (u16)g_TableU0[Lum14(in, c.lw)];
    }
}

// Accumulator for one centre pixel. The spatial weight passed to add() is ignored, so the result
// is a plain mean. With table entries of at most 65535, the u32 sum has room for 65537 samples.
struct LinearAcc {
    const u16* map;
    const u32* D;
    int e0;
    u32 sum;
    int count;
    void add(size_t q, float) {
        sum += D[(int)map[q] - e0];
        ++count;
    }
};

// SampleRow calls the first lambda to start an accumulator at column x and the second to turn the
// finished one into a weight. The division relies on at least one sample having been added.
void MP_HDRLinearRows(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    const u32* D = MirrorU();
    const SampledCircle sc = Circle(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* row = c.map + (size_t)y * c.width;
        u16* out = c.dst + (size_t)y * c.width;
        SampleRow<kGroup>(
            sc, g_Spatial, (int)y, [&](int x) { return LinearAcc{c.map, D, (int)row[x], 0u, 0}; },
            [&](int x, const LinearAcc& a) {
                // The mean difference is scaled by how close the centre is to the day/night
                // slider. With daynight 0.5, a centre of 0.25 and a mean difference of 0.2, the
                // weight is 0.75 * 0.2 = 0.15 times the gain.
                out[x] = Encode(((1.0f - std::fabs(c.daynight - (float)a.e0 * kInv65535)) * ((float)a.sum * kInv65535)) /
                                (float)a.count * c.gain);
            });
    }
}

// Direct version for four neighbours. There are four terms even at the border, where a clamped
// neighbour reads D[0], so no sample count is kept.
void MP_HDRLinearRadius1Rows(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    const u32* D = MirrorU();
    const int w = c.width, h = c.height;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        u16* out = c.dst + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            const Cross n = CrossAt(x, y, w, h);
            const int e0 = c.map[(size_t)y * w + x];
            const u32 sum = D[(int)c.map[n.left] - e0] + D[(int)c.map[n.right] - e0] +
                            D[(int)c.map[n.up] - e0] + D[(int)c.map[n.down] - e0];
            const float f = (1.0f - std::fabs(c.daynight - (float)e0 * kInv65535)) * c.gain;
            // The sum is scaled by a fixed factor instead of a count: four table values of 1024
            // add up to 4096, which becomes about 0.25 before f is applied.
            out[x] = Encode((float)sum * (1.0f / 16383.0f) * f);
        }
    }
}

// ---- HDRlumrgb ------------------------------------------------------------------------------

// Colour-power table A (g_TableF0), mirrored reciprocal table K (MirrorF), day/night F (g_TableF1).
void MP_HDRLumRgbTables(TaskFuncParams job) {
    // K serves two purposes: indexed by a luminance difference it is the edge weight, and indexed
    // by a luminance it is the inverse used to normalise colour spread. MP_EPSILON keeps K[0]
    // finite. F is read by the radius-1 worker only.
    const NbJob& c = Ctx(job);
    float* K = MirrorF();
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = (float)i * kInv65535;
        // The factor 4 undoes the >> 2 of the stored spread. A spread of 32000 at luminance 22000
        // is stored as 8000, gives index 23830 after the division by luminance, and 23830 / 65535
        // * 4 is 1.45, the same as 32000 / 22000.
        g_TableF0[i] = MP_Pow(v * 4.0f, c.bilateralpower);
        const float k = 1.0f / (v + MP_EPSILON);
        K[i] = k;
        K[-(i32)i - 1] = k;
        g_TableF1[i] = (1.0f - std::fabs(c.daynight - v)) * c.gain;
    }
}

// Plane of (L, C): the luminance and the colour spread (|R-L| + |G-L| + |B-L|) >> 2.
void MP_HDRLumRgbPlaneRows(TaskFuncParams job) {
    // Uses no lookup table, so unlike the other pre-passes it may run before the table pass.
    const NbJob& c = Ctx(job);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        i32* L = c.planeL + (size_t)y * c.width;
        float* C = c.planeC + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x, in += 3) {
            const i32 l = (i32)Lum14(in, c.lw);
            L[x] = l;
            C[x] = (float)((std::abs(in[0] - l) + std::abs(in[1] - l) + std::abs(in[2] - l)) >> 2);
        }
    }
}

// The clamp is needed because the inverse luminance of a nearly black pixel is very large and
// would push the index past the table. Spreads beyond four times the luminance all read the last
// entry.
inline int ColourIndex(float c) { return TruncClamp(c, 0, 65535); }

// Collects a weighted mean of colourfulness. A sample counts for more the closer its luminance is
// to the centre, multiplied by its spatial weight s, so pixels across an edge contribute little.
// The spread of each sample is divided by the luminance of the centre, not by its own.
struct LumRgbAcc {
    const i32* L;
    const float* C;
    const float* A;
    const float* K;
    float l0;
    float inv0;
    int e0;
    float sum;
    float sumw;
    void add(size_t q, float s) {
        const float cc = inv0 * C[q];
        // The difference can be negative; the mirrored half of K makes that a valid index.
        const float g = K[e0 - L[q]] * s;
        sumw += g;
        sum += g * A[ColourIndex(cc)];
    }
};

void MP_HDRLumRgbRows(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    const float* A = g_TableF0;
    const float* K = MirrorF();
    const SampledCircle sc = Circle(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* out = c.dst + (size_t)y * c.width;
        SampleRow<kGroup>(
            sc, g_Spatial, (int)y,
            [&](int x) {
                const u16* p = in + (size_t)x * 3;
                // The centre luminance is recomputed in floating point instead of being read from
                // planeL, so e0 need not equal the stored integer. Clamping e0 to 0..65535 keeps
                // e0 - L[q] inside the mirrored table.
                const float l0 = (float)p[1] * kInv65535 * c.lumg + (float)p[0] * kInv65535 * c.lumr +
                                 (float)p[2] * kInv65535 * c.lumb;
                return LumRgbAcc{c.planeL, c.planeC, A, K, l0, 1.0f / (l0 + MP_EPSILON),
                                 TruncClamp(l0 * 65535.0f, 0, 65535), 0.0f, 0.0f};
            },
            [&](int x, const LumRgbAcc& a) {
                out[x] = Encode((1.0f - std::fabs(c.daynight - a.l0)) * a.sum / a.sumw * c.gain);
            });
    }
}

// Works without the spatial table, since the four neighbours count as equally distant. Unlike the
// circle worker it takes the centre luminance from planeL, which lets K and F replace the
// divisions and the day/night formula.
void MP_HDRLumRgbRadius1Rows(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    const float* A = g_TableF0;
    const float* K = MirrorF();
    const float* F = g_TableF1;
    const int w = c.width, h = c.height;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        u16* out = c.dst + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            const Cross n = CrossAt(x, y, w, h);
            const i32 l0 = c.planeL[(size_t)y * w + x];
            const float inv0 = K[l0];
            const float gu = K[l0 - c.planeL[n.up]];
            const float gl = K[l0 - c.planeL[n.left]];
            const float gr = K[l0 - c.planeL[n.right]];
            const float gd = K[l0 - c.planeL[n.down]];
            const float au = A[ColourIndex(inv0 * c.planeC[n.up])];
            const float al = A[ColourIndex(inv0 * c.planeC[n.left])];
            const float ar = A[ColourIndex(inv0 * c.planeC[n.right])];
            const float ad = A[ColourIndex(inv0 * c.planeC[n.down])];
            const float den = gu + gl + gr + gd;
            const float num = gu * au + gl * al + gr * ar + gd * ad;
            // den cannot be zero, as the entries of K are positive reciprocals. If all four
            // weights are equal, num / den is the plain mean of the four colour values.
            out[x] = Encode(F[l0] / den * num);
        }
    }
}

// ---- HDRloglinear ---------------------------------------------------------------------------

// Exposure table M (g_TableF0) and its base-2 logarithm G (g_TableF1). A luminance that the
// exposure maps to 0 has no finite logarithm; it is held at -1000, far below every finite value.
void MP_HDRLogLinearTables(TaskFuncParams job) {
    // Multiplying by 1 / ln 2 turns the natural logarithm into base 2: m = 0.25 gives -1.386 *
    // 1.443 = -2. Both tables are indexed by luminance and read by the plane pre-pass only.
    const NbJob& c = Ctx(job);
    const float invLn2 = 1.0f / logf(2.0f);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float m = MP_Pow((float)i * kInv65535, c.globalev);
        float g = logf(m) * invLn2;
        // Written as a negated comparison so that NaN is caught along with minus infinity. Finite
        // limits at both ends also keep the later subtraction of two logarithms from producing
        // NaN.
        if (!(g > -1000.0f)) g = -1000.0f;
        if (g > 1000.0f) g = 1000.0f;
        g_TableF0[i] = m;
        g_TableF1[i] = g;
    }
}

// Entry i holds (i / 524287) squared and then raised to bilateralpower, so a difference d
// contributes |d| to the power 2 * bilateralpower. For d = 0.5 and a power of 1 that is about
// 0.25.
void MP_HDRLogLinearSquareTable(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    // A power within 0.001 of 1 leaves the square practically unchanged, so the power call is
    // skipped for the whole table.
    const bool plain = std::fabs(1.0f - c.bilateralpower) <= 0.001f;
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float q = (((float)i * kLogScale) * (float)i) * kLogScale;
        c.squares[i] = plain ? q : MP_Pow(q, c.bilateralpower);
    }
}

void MP_HDRLogLinearPlaneRows(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        float* M = c.planeM + (size_t)y * c.width;
        float* G = c.planeG + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x, in += 3) {
            const u32 l = Lum14(in, c.lw);
            M[x] = g_TableF0[l];
            G[x] = g_TableF1[l];
        }
    }
}

// The mask works because the table size is a power of two. Differences of 1 or more wrap around:
// 1.5 gives 786430, which becomes 262142, the entry for about 0.5. As logarithms are held within
// -1000..1000, the product stays below 2^31 and the conversion to int is defined.
inline int LogIndex(float q) { return std::abs((int)(q * 524287.0f)) & (kLogTableSize - 1); }

// Same weighted mean as in lumrgb, but the edge weight is computed directly from the distance of
// the logarithms, because that distance is a float and not a table index. LogIndex drops the sign
// of d.
struct LogLinearAcc {
    const float* G;
    const float* Q;
    float gc;
    float sum;
    float sumw;
    void add(size_t q, float s) {
        const float d = G[q] - gc;
        const float g = s / (std::fabs(d) + MP_EPSILON);
        sumw += g;
        sum += g * Q[LogIndex(d)];
    }
};

void MP_HDRLogLinearRows(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    const SampledCircle sc = Circle(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * c.width;
        u16* out = c.dst + row;
        SampleRow<kGroup>(
            sc, g_Spatial, (int)y, [&](int x) { return LogLinearAcc{c.planeG, c.squares, c.planeG[row + x], 0.0f, 0.0f}; },
            [&](int x, const LogLinearAcc& a) {
                const float mc = c.planeM[row + x];
                const float x4 = Limit01((1.0f - std::fabs(c.daynight - mc)) * a.sum / a.sumw * c.gain * 150.0f);
                // The fourth root lifts small weights: 0.0016 becomes 0.2. Limit01 has to come
                // first, as a negative value would give NaN.
                out[x] = Encode(sqrtf(sqrtf(x4)));
            });
    }
}

// Visits only the four neighbours, each with a spatial weight of 1, and applies the same factor
// 150 and fourth root as the circle worker.
void MP_HDRLogLinearRadius1Rows(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    const float* Q = c.squares;
    const int w = c.width, h = c.height;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        u16* out = c.dst + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            const Cross n = CrossAt(x, y, w, h);
            const size_t ci = (size_t)y * w + x;
            const float mc = c.planeM[ci], gc = c.planeG[ci];
            const size_t order[4] = {n.up, n.left, n.right, n.down};
            float sum = 0.0f, sumw = 0.0f;
            for (size_t k : order) {
                const float q = std::fabs(c.planeG[k] - gc);
                const float g = 1.0f / (q + MP_EPSILON);
                sum += g * Q[LogIndex(q)];
                sumw += g;
            }
            const float x4 = Limit01(sum * ((1.0f - std::fabs(c.daynight - mc)) * (c.gain * 150.0f) / sumw));
            out[x] = Encode(sqrtf(sqrtf(x4)));
        }
    }
}

// ---- HDRdetail and HDRrgbdetail -------------------------------------------------------------

// Day/night table F (g_TableF0) and the exposure table: floats A (g_TableF1) for detail.
void MP_HDRDetailTables(TaskFuncParams job) {
    // Here the exposure exponent is the square root of globalev: 4 gives 2. A stays in 16-bit
    // units as a float, so differences are not rounded before they are squared.
    const NbJob& c = Ctx(job);
    const float ev = MP_Pow(c.globalev, 0.5f);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = (float)i * kInv65535;
        g_TableF0[i] = ((1.0f - std::fabs(c.daynight - v)) * 0.2f) * c.gain;
        g_TableF1[i] = MP_Pow(v, ev) * 65535.0f;
    }
}

// Day/night table F (g_TableF0) and the integer exposure table E (g_TableU0) for rgbdetail.
void MP_HDRRgbDetailTables(TaskFuncParams job) {
    // Uses globalev to the power 1.5 as exponent, so 4 gives 8, and rounds to integers because
    // this variant only adds absolute differences.
    const NbJob& c = Ctx(job);
    const float ev = MP_Pow(c.globalev, 1.5f);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = (float)i * kInv65535;
        g_TableF0[i] = ((1.0f - std::fabs(c.daynight - v)) * 0.2f) * c.gain;
        g_TableU0[i] = ToUnits16(MP_Pow(v, ev));
    }
}

// Sum of the squared differences to the four neighbours after exposure mapping. It reads src
// directly, so a row does not depend on the results of other rows.
inline float DetailValue(const NbJob& c, const u16* src, const Cross& n, size_t ci) {
    const float* A = g_TableF1;
    const float e = A[Lum14(src + ci * 3, c.lw)];
    const float du = A[Lum14(src + n.up * 3, c.lw)] - e;
    const float dd = A[Lum14(src + n.down * 3, c.lw)] - e;
    const float dl = A[Lum14(src + n.left * 3, c.lw)] - e;
    const float dr = A[Lum14(src + n.right * 3, c.lw)] - e;
    return du * du + dd * dd + dl * dl + dr * dr;
}

inline u32 MaxChannelDiff(const u16* a, const u16* b) {
    const u32* E = g_TableU0;
    // The entries are unsigned, so they are cast to i32 before subtracting; otherwise a negative
    // difference would wrap before abs() sees it.
    const u32 r = (u32)std::abs((i32)E[a[0]] - (i32)E[b[0]]);
    const u32 g = (u32)std::abs((i32)E[a[1]] - (i32)E[b[1]]);
    const u32 bl = (u32)std::abs((i32)E[a[2]] - (i32)E[b[2]]);
    u32 m = r > g ? r : g;
    return bl > m ? bl : m;
}

inline float RgbDetailValue(const u16* src, const Cross& n, size_t ci) {
    const u16* p = src + ci * 3;
    const u32 s = MaxChannelDiff(src + n.up * 3, p) + MaxChannelDiff(src + n.down * 3, p) +
                  MaxChannelDiff(src + n.left * 3, p) + MaxChannelDiff(src + n.right * 3, p);
    return (float)s;
}

// Detail pre-pass: P1 per pixel for radius 1; for larger radii the running sums of P1 along
// each row (in double precision), so that a circle row adds in one difference.
template <bool Rgb>
void DetailRows(const TaskFuncParams& job) {
    // The choice between p1 and prefix must match the buffer that RunDetail allocated for the same
    // radius. Each row restarts its sum at 0, so rows can be processed in any order.
    const NbJob& c = Ctx(job);
    const int w = c.width, h = c.height;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        if (c.r == 1) {
            float* out = c.p1 + (size_t)y * w;
            for (int x = 0; x < w; ++x) {
                const Cross n = CrossAt(x, y, w, h);
                const size_t ci = (size_t)y * w + x;
                out[x] = Rgb ? RgbDetailValue(c.src, n, ci) : DetailValue(c, c.src, n, ci);
            }
        } else {
            // pre[x + 1] is the sum of columns 0 to x. Detail values 3, 1, 4 give 0, 3, 4, 8, and
            // columns 1 to 2 then add up to 8 - 3 = 5. The leading 0 spares a special case for
            // column 0.
            double* pre = c.prefix + (size_t)y * (w + 1);
            double acc = 0.0;
            pre[0] = 0.0;
            for (int x = 0; x < w; ++x) {
                const Cross n = CrossAt(x, y, w, h);
                const size_t ci = (size_t)y * w + x;
                acc += (double)(Rgb ? RgbDetailValue(c.src, n, ci) : DetailValue(c, c.src, n, ci));
                pre[x + 1] = acc;
            }
        }
    }
}

void MP_HDRDetailRows(TaskFuncParams job) { DetailRows<false>(job); }
void MP_HDRRgbDetailRows(TaskFuncParams job) { DetailRows<true>(job); }

// Integer mean of the three channels, as 5461 / 16384 is just under 1/3. Full white gives 196605 *
// 5461 >> 14 = 65531, so the index stays inside the table and the product inside 32 bits.
inline int MeanIndex(const u16* p) { return (int)(((u32)(p[0] + p[1] + p[2]) * 5461u) >> 14); }

// Adds the detail of the pixel and its four neighbours. It reads p1 from the rows above and below,
// so the pre-pass must be complete for the entire image, not just for this band.
void MP_HDRDetailRadius1Rows(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    const float* F = g_TableF0;
    const int w = c.width, h = c.height;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        u16* out = c.dst + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            const Cross n = CrossAt(x, y, w, h);
            const size_t ci = (size_t)y * w + x;
            const float s = sqrtf((c.p1[n.left] + c.p1[n.up] + c.p1[ci] + c.p1[n.right] + c.p1[n.down]) *
                                  kInv65535 * kInv65535);
            out[x] = Encode(s * F[MeanIndex(c.src + ci * 3)]);
        }
    }
}

// Each circle row costs one subtraction whatever its width, so the work per pixel grows with r and
// not with its square. All pixels of the circle count, and step is not used.
void MP_HDRDetailCircleRows(TaskFuncParams job) {
    const NbJob& c = Ctx(job);
    const float* F = g_TableF0;
    const int w = c.width, h = c.height, r = c.r;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        // Circle rows outside the image are left out, not clamped to the border: with y = 1 and r
        // = 3, dy starts at -1.
        const int dy0 = y - r < 0 ? -y : -r;
        const int dy1 = y + r > h - 1 ? h - 1 - y : r;
        u16* out = c.dst + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const int hh = c.hw[dy + r];
                const int xs = x - hh < 0 ? 0 : x - hh;
                const int xe = x + hh > w - 1 ? w - 1 : x + hh;
                const double* pre = c.prefix + (size_t)(y + dy) * (w + 1);
                sum += pre[xe + 1] - pre[xs];
            }
            const float s = sqrtf((float)sum * kInv65535 * kInv65535);
            out[x] = Encode(s * F[MeanIndex(c.src + ((size_t)y * w + x) * 3)]);
        }
    }
}

// Shared driver of both detail kernels. The tables must precede the pre-pass, which maps the
// source through them. Workers write to target.out(), and commit() is reached only after the last
// pass, so an abort or error returns without it.
int RunDetail(bool rgb, int width, int height, u16* src, u16* dst, Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Radius rad = NeighbourhoodRadius(params);
    const size_t n = PixelCount(width, height);
    // The larger radii need width + 1 doubles per row, which is n + height in total: a 4 x 3 image
    // takes 15 doubles, against 12 floats for radius 1.
    const size_t bytes = rad.r == 1 ? n * sizeof(float) : (n + (size_t)height) * sizeof(double);
    void* scratch = MP_GetScratchBuffer(bytes);
    if (!scratch) return MP_OUTOFMEMORY;
    MapTarget target;
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;

    NbJob& j = g_job;
    FillCommon(j, width, height, src, target.out(), params, rad);
    j.lw = LumWeights14(params, 16383.0f);
    j.p1 = rad.r == 1 ? static_cast<float*>(scratch) : nullptr;
    j.prefix = rad.r == 1 ? nullptr : static_cast<double*>(scratch);
    const TaskFuncParams job = MakeJob(params, &j);

    rc = RunTablePass(rgb ? MP_HDRRgbDetailTables : MP_HDRDetailTables, job);
    if (rc != MP_SUCCESS) return rc;
    rc = RunPrePass(rgb ? MP_HDRRgbDetailRows : MP_HDRDetailRows, job, height);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightPasses(rad.r == 1 ? MP_HDRDetailRadius1Rows : MP_HDRDetailCircleRows, job, height);
    target.commit();
    return MP_SUCCESS;
}

}  // namespace

int MP_calcPixelHDRlinear(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Radius rad = NeighbourhoodRadius(params);
    const size_t n = PixelCount(width, height);
    u16* map = static_cast<u16*>(MP_GetScratchBuffer(n * sizeof(u16)));
    if (!map) return MP_OUTOFMEMORY;
    MapTarget target;
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;

    NbJob& j = g_job;
    FillCommon(j, width, height, src, target.out(), params, rad);
    // Slider 0 gives an exponent of about 1.99, 0.5 about 0.995 and 1 only MP_EPSILON, which keeps
    // the exponent from being exactly zero.
    j.bilateralpower = (1.0f - params->p[1][0]) * 1.99f + MP_EPSILON;
    j.lw = LumWeights14(params, 16383.0f);
    j.map = map;
    const TaskFuncParams job = MakeJob(params, &j);

    // The tables come first so that the pre-pass can store the exposure-mapped luminance.
    rc = RunTablePass(MP_HDRLinearTables, job);
    if (rc != MP_SUCCESS) return rc;
    rc = RunPrePass(MP_HDRLinearLuminanceRows, job, height);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    // No FillSpatialTable call is needed before this pass, since LinearAcc ignores the spatial
    // weight.
    RunWeightPasses(rad.r == 1 ? MP_HDRLinearRadius1Rows : MP_HDRLinearRows, job, height);
    target.commit();
    return MP_SUCCESS;
}

int MP_calcPixelHDRlumrgb(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Radius rad = NeighbourhoodRadius(params);
    const size_t n = PixelCount(width, height);
    // Eight bytes per pixel: n 32-bit luminances followed by n floats of colour spread.
    void* plane = MP_GetScratchBuffer(n * 8);
    if (!plane) return MP_OUTOFMEMORY;
    MapTarget target;
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;

    NbJob& j = g_job;
    FillCommon(j, width, height, src, target.out(), params, rad);
    j.bilateralpower = (1.0f - params->p[1][0]) * 1.99f + MP_EPSILON;
    // Scaled to 16384, while the other kernels here use 16383, so the same pixel can have a
    // slightly different luminance in each.
    j.lw = LumWeights14(params, 16384.0f);
    j.planeL = static_cast<i32*>(plane);
    j.planeC = reinterpret_cast<float*>(static_cast<i32*>(plane) + n);
    const TaskFuncParams job = MakeJob(params, &j);

    rc = RunPrePass(MP_HDRLumRgbPlaneRows, job, height);
    if (rc != MP_SUCCESS) return rc;
    // Has to run before the weight pass, whose circle worker multiplies each edge weight by an
    // entry of this table.
    FillSpatialTable(rad.r, MaxHalfWidth(j.hw, rad.r));
    rc = RunTablePass(MP_HDRLumRgbTables, job);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightPasses(rad.r == 1 ? MP_HDRLumRgbRadius1Rows : MP_HDRLumRgbRows, job, height);
    target.commit();
    return MP_SUCCESS;
}

int MP_calcPixelHDRloglinear(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Radius rad = NeighbourhoodRadius(params);
    const size_t n = PixelCount(width, height);
    void* plane = MP_GetScratchBuffer(n * 8);
    if (!plane) return MP_OUTOFMEMORY;
    // The scratch buffer already holds the two planes, so the square table gets memory of its own.
    float* squares = static_cast<float*>(std::malloc(kLogTableSize * sizeof(float)));
    if (!squares) return MP_OUTOFMEMORY;
    // Frees the table on every later return path. The pointer left in g_job.squares is therefore
    // valid only until this function returns.
    struct Free {
        float* p;
        ~Free() { std::free(p); }
    } freeSquares{squares};
    MapTarget target;
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;

    NbJob& j = g_job;
    FillCommon(j, width, height, src, target.out(), params, rad);
    // This exponent is applied to an already squared difference, so slider 0 gives nearly the
    // fourth power of the difference.
    j.bilateralpower = (1.0f - params->p[1][0]) * 1.999f + MP_EPSILON;
    j.lw = LumWeights14(params, 16383.0f);
    j.planeM = static_cast<float*>(plane);
    j.planeG = static_cast<float*>(plane) + n;
    j.squares = squares;
    const TaskFuncParams job = MakeJob(params, &j);

    rc = RunTablePass(MP_HDRLogLinearTables, job);
    if (rc != MP_SUCCESS) return rc;
    // This table has its own length, so the entry count is passed explicitly. It must be full
    // before the weight pass, while the pre-pass below depends only on the exposure tables above.
    rc = RunTablePass(MP_HDRLogLinearSquareTable, job, kLogTableSize);
    if (rc != MP_SUCCESS) return rc;
    rc = RunPrePass(MP_HDRLogLinearPlaneRows, job, height);
    if (rc != MP_SUCCESS) return rc;
    FillSpatialTable(rad.r, MaxHalfWidth(j.hw, rad.r));
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightPasses(rad.r == 1 ? MP_HDRLogLinearRadius1Rows : MP_HDRLogLinearRows, job, height);
    target.commit();
    return MP_SUCCESS;
}

int MP_calcPixelHDRdetail(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return RunDetail(false, width, height, src, dst, params);
}

int MP_calcPixelHDRrgbdetail(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return RunDetail(true, width, height, src, dst, params);
}
