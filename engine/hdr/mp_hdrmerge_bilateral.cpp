// Bilateral neighbourhood HDR merge weight kernels: quadriclinear, satlig and lumentropy. Every
// neighbour's term is weighted by the spatial table S and the bilateral table A of its
// luminance difference to the centre; the mean is damped by the day/night table C and scaled
// by the gain.
#include <cmath>
#include <cstdlib>

#include "core/mp_buffers.h"
#include "hdr/mp_hdrmerge.h"
#include "hdr/mp_hdrmerge_internal.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

using namespace mp_hdr;

namespace {

// Settings and buffers of one merge. A driver fills it before the first pass, the workers only
// read it, and each band writes its own rows through the pointers.
struct BilateralJob {
    int width;
    int height;
    int r;
    int step;
    int hw[2 * kMaxRadius + 1];
    const u16* src;
    u16* dst;
    float daynight;
    float gain;
    float bilateralpower;
    float globalev;
    float dayNightScale;  // kC: 150 quadriclinear, 10 satlig, 1 lumentropy
    LumWeights lw;
    u16* map;      // luminance map (mapped through D for quadriclinear and lumentropy)
    i32* planes;   // satlig: (M, Q) per pixel
};

// All three drivers fill this one instance, and the tables they use are module-wide too, so two
// merges must not run at the same time.
BilateralJob g_job;

inline const BilateralJob& Ctx(const TaskFuncParams& job) {
    return *static_cast<const BilateralJob*>(job.context);
}

// Tables of the shared frame: C (g_TableF2) and D (g_TableU0).
inline void FillDayNightAndExposure(const BilateralJob& c, u32 i) {
    const float v = (float)i * kInv65535;
    // Falls off linearly with the distance from the day/night slider: with daynight 1, gain 1 and
    // scale 150, C[65535] is 150 and C[0] is 0.
    g_TableF2[i] = ((1.0f - std::fabs(c.daynight - v)) * c.gain) * c.dayNightScale;
    // ToUnits16 limits every entry to 0..65535, so the cast to u16 in the luminance pass loses
    // nothing, whatever globalev is.
    g_TableU0[i] = ToUnits16(MP_Pow(v, c.globalev));
}

// A neighbour beyond the border is replaced by the centre, so callers can sum four samples without
// testing. At the corner of a 2 x 2 image two of the four are the centre itself, with difference
// 0.
inline void CrossOffsets(int x, int y, int w, int h, size_t n[4]) {
    const size_t i = (size_t)y * w + x;
    n[0] = x > 0 ? i - 1 : i;      // left
    n[1] = x < w - 1 ? i + 1 : i;  // right
    n[2] = y > 0 ? i - w : i;      // up
    n[3] = y < h - 1 ? i + w : i;  // down
}

// Luminance with the weights x 16384, mapped through the exposure table D.
void MP_HDRExposureLuminanceRows(TaskFuncParams job) {
    const BilateralJob& c = Ctx(job);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* out = c.map + (size_t)y * c.width;
        // Lum14 masks its result to 16 bits, so the index stays inside D. The table pass must have
        // finished before this one starts.
        for (int x = 0; x < c.width; ++x, in += 3) out[x] = (u16)g_TableU0[Lum14(in, c.lw)];
    }
}

constexpr int kGroup = 4;  // pixels of one row sampled side by side

// Points to c.hw instead of copying it. The largest half-width must equal the one given to
// FillSpatialTable, since both derive the row stride of g_Spatial from it.
inline SampledCircle Circle(const BilateralJob& c) {
    return SampledCircle{c.width, c.height, c.r, c.step, c.hw, MaxHalfWidth(c.hw, c.r)};
}

// Calls pixel for every position of the band's rows and stores the returned value; dst holds one
// value per pixel where src holds three. dy0..dy1 are the row offsets of radius r cut to the
// image, so row 0 with r = 1 starts at 0.
template <typename PixelFn>
inline void ForRows(const TaskFuncParams& job, PixelFn&& pixel) {
    const BilateralJob& c = Ctx(job);
    const int r = c.r, h = c.height;
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        const int dy0 = y - r < 0 ? -y : -r;
        const int dy1 = y + r > h - 1 ? h - 1 - y : r;
        u16* out = c.dst + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x) out[x] = pixel(c, x, y, dy0, dy1);
    }
}

// ---- HDRquadriclinear -----------------------------------------------------------------------

// B (MirrorF): |d|/65535 raised to 4 x bilateralpower, times A[d]; B[0] = 0.
void MP_HDRQuadricLinearTables(TaskFuncParams job) {
    const BilateralJob& c = Ctx(job);
    const float* A = BilateralTable();
    float* B = MirrorF();
    const float e = 4.0f * c.bilateralpower;
    for (u32 i = job.ystart; i < job.yend; ++i) {
        // A is already multiplied in, so the kernels add B[d] to the numerator and must not apply
        // A a second time.
        const float b = i == 0 ? 0.0f : MP_Pow((float)i * kInv65535, e) * A[i];
        B[i] = b;
        // The mirrored half lets the kernels look up signed differences directly. Each index
        // writes only its own pair of entries, so bands never touch each other's.
        B[-(i32)i] = b;
        FillDayNightAndExposure(c, i);
    }
}

// Three square roots give x^(1/8), which lifts small means strongly: 1/256 becomes 0.5 and is
// stored as 32768. The limit comes first so that no root sees a negative number.
inline u16 EighthRoot(float x) {
    x = Limit01(x);
    return Encode(sqrtf(sqrtf(sqrtf(x))));
}

// Running sums of one centre pixel. SampleRow keeps these in a plain array and assigns to them, so
// the struct must stay default-constructible and assignable.
struct QuadricAcc {
    const u16* map;
    const float* A;
    const float* B;
    int cv;
    float num;
    float den;
    void add(size_t q, float s) {
        // Both values are 16-bit, so d stays within -65535..65535, which both centred tables
        // cover.
        const int d = cv - (int)map[q];
        den += s * A[d];
        num += s * B[d];
    }
};

// den cannot be zero: half-widths are at least 0, so each visited row yields a sample, and the
// entries of S and A are positive. A sample that falls on the centre raises den only, because B[0]
// is 0.
void MP_HDRQuadricLinearRows(TaskFuncParams job) {
    const BilateralJob& c = Ctx(job);
    const float* A = BilateralTable();
    const float* B = MirrorF();
    const SampledCircle sc = Circle(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* row = c.map + (size_t)y * c.width;
        u16* out = c.dst + (size_t)y * c.width;
        SampleRow<kGroup>(
            sc, g_Spatial, (int)y, [&](int x) { return QuadricAcc{c.map, A, B, (int)row[x], 0.0f, 0.0f}; },
            [&](int x, const QuadricAcc& a) { out[x] = EighthRoot(a.num * (g_TableF2[a.cv] / a.den)); });
    }
}

// No spatial factor is needed, as the four neighbours share one distance and a common factor
// cancels in num / den. The centre counts only where CrossOffsets falls back to it.
void MP_HDRQuadricLinearRadius1Rows(TaskFuncParams job) {
    const float* A = BilateralTable();
    const float* B = MirrorF();
    ForRows(job, [A, B](const BilateralJob& c, int x, int y, int, int) {
        size_t n[4];
        CrossOffsets(x, y, c.width, c.height, n);
        const int cv = c.map[(size_t)y * c.width + x];
        float num = 0.0f, den = 0.0f;
        for (size_t q : n) {
            const int d = cv - (int)c.map[q];
            num += B[d];
            den += A[d];
        }
        return EighthRoot(g_TableF2[cv] / den * num);
    });
}

// ---- HDRsatlig ------------------------------------------------------------------------------

// Luminance (weights x 16384, not mapped) and the planes M = max(R, G, B), Q = min / max.
void MP_HDRSatLigPlanesRows(TaskFuncParams job) {
    const BilateralJob& c = Ctx(job);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* lum = c.map + (size_t)y * c.width;
        i32* pl = c.planes + (size_t)y * c.width * 2;
        for (int x = 0; x < c.width; ++x, in += 3, pl += 2) {
            lum[x] = (u16)Lum14(in, c.lw);
            int mx = in[0] > in[1] ? in[0] : in[1];
            if (in[2] > mx) mx = in[2];
            int mn = in[0] < in[1] ? in[0] : in[1];
            if (in[2] < mn) mn = in[2];
            pl[0] = mx;
            // Black gets Q = 0 instead of a division by zero. For (40000, 20000, 10000) M is 40000
            // and Q is trunc(0.25 * 65535) = 16383. Both planes stay within 0..65535, so their
            // differences fit B.
            pl[1] = mx > 0 ? (i32)((float)mn / (float)mx * 65535.0f) : 0;
        }
    }
}

// B (MirrorF): |d|/65535 raised to bilateralpower, B[0] = 0; C with kC = 10.
void MP_HDRSatLigTables(TaskFuncParams job) {
    const BilateralJob& c = Ctx(job);
    float* B = MirrorF();
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float b = i == 0 ? 0.0f : MP_Pow((float)i * kInv65535, c.bilateralpower);
        B[i] = b;
        B[-(i32)i] = b;
        // Only C is filled here; the satlig passes work on unmapped luminance and do not read D.
        g_TableF2[i] = ((1.0f - std::fabs(c.daynight - (float)i * kInv65535)) * c.gain) * c.dayNightScale;
    }
}

// Adds the powered differences of M and Q. The sum is 0 when both planes agree and reaches at most
// 2 while the exponent is not negative.
inline float SatLigTerm(const float* B, const i32* pc, const i32* pq) {
    return B[pq[0] - pc[0]] + B[pq[1] - pc[1]];
}

// Luminance similarity sets the weight, the plane differences set the value. pc addresses the
// centre's (M, Q) pair, so pixel indices are doubled when reading planes.
struct SatLigAcc {
    const u16* map;
    const i32* planes;
    const float* A;
    const float* B;
    int cv;
    const i32* pc;
    float num;
    float den;
    void add(size_t q, float s) {
        const float w = s * A[cv - (int)map[q]];
        den += w;
        num += w * SatLigTerm(B, pc, planes + q * 2);
    }
};

// The damped mean is limited before the square root, which raises low values: 0.25 becomes 0.5.
void MP_HDRSatLigRows(TaskFuncParams job) {
    const BilateralJob& c = Ctx(job);
    const float* A = BilateralTable();
    const float* B = MirrorF();
    const SampledCircle sc = Circle(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * c.width;
        u16* out = c.dst + row;
        SampleRow<kGroup>(
            sc, g_Spatial, (int)y,
            [&](int x) {
                return SatLigAcc{c.map, c.planes, A, B, (int)c.map[row + x], c.planes + (row + x) * 2, 0.0f, 0.0f};
            },
            [&](int x, const SatLigAcc& a) { out[x] = Encode(sqrtf(Limit01(a.num * (g_TableF2[a.cv] / a.den)))); });
    }
}

// Valid for r = 1 only, where s00 is exp(0) = 1 and s01 is exp(-1 / 65535). Both are computed once
// per band.
void MP_HDRSatLigRadius1Rows(TaskFuncParams job) {
    const float* A = BilateralTable();
    const float* B = MirrorF();
    const int r = Ctx(job).r;
    const float s00 = SpatialFactor(0, 0, r);
    const float s01 = SpatialFactor(1, 0, r);
    ForRows(job, [A, B, s00, s01](const BilateralJob& c, int x, int y, int, int) {
        size_t n[4];
        CrossOffsets(x, y, c.width, c.height, n);
        const size_t ci = (size_t)y * c.width + x;
        const int cv = c.map[ci];
        const i32* pc = c.planes + ci * 2;
        float sumNum = 0.0f, sumDen = 0.0f;
        for (size_t q : n) {
            const float a = A[cv - (int)c.map[q]];
            sumNum += a * SatLigTerm(B, pc, c.planes + q * 2);
            sumDen += a;
        }
        // The neighbours share s01, so it is applied once after the loop. The centre's own term is
        // B[0] + B[0] = 0, so it appears in den only.
        const float num = s01 * sumNum;
        const float den = s01 * sumDen + s00 * A[0];
        return Encode(sqrtf(Limit01(num * (g_TableF2[cv] / den))));
    });
}

// ---- HDRlumentropy --------------------------------------------------------------------------

// B (MirrorF): |d|/65535 raised to 0.1; E (g_TableF0): entropy term; P (g_TableF1): the power
// of 0..2; C with kC = 1 and D.
void MP_HDRLumEntropyTables(TaskFuncParams job) {
    const BilateralJob& c = Ctx(job);
    float* B = MirrorF();
    const float ln2 = logf(2.0f);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float l = (float)i * kInv65535;
        const float b = i == 0 ? 0.0f : MP_Pow(l, 0.1f);
        B[i] = b;
        B[-(i32)i] = b;
        // The 0.001 keeps the logarithm finite at l = 0. The term is 0 at both ends of the range
        // and about 0.499 at l = 0.5.
        g_TableF0[i] = -l * (logf(0.999f * l + 0.001f) / ln2);
        g_TableF1[i] = MP_Pow(2.0f * (float)i * kInv65535, c.bilateralpower);
        FillDayNightAndExposure(c, i);
    }
}

// Reads P with the inverse of its table scaling: t = 1 reads index 32767, t = 2 reads 65535. The
// limits keep the index inside the table and turn not-a-number into 0.
inline float EntropyPower(float t) {
    if (!(t > 0.0f)) t = 0.0f;
    if (t > 2.0f) t = 2.0f;
    return g_TableF1[(int)(t * 32767.5f)];
}

// The value joins the neighbour's own entropy with its difference to the centre, so an even area
// can still score; in the other two kernels it gives a mean of 0.
struct LumEntropyAcc {
    const u16* map;
    const float* A;
    const float* B;
    int cv;
    float num;
    float den;
    void add(size_t q, float s) {
        const int lq = map[q];
        const float w = s * A[cv - lq];
        den += w;
        num += w * EntropyPower(g_TableF0[lq] + B[cv - lq]);
    }
};

void MP_HDRLumEntropyRows(TaskFuncParams job) {
    const BilateralJob& c = Ctx(job);
    const float* A = BilateralTable();
    const float* B = MirrorF();
    const SampledCircle sc = Circle(c);
    // This kernel forms the day/night factor from integers instead of reading C; a slider of 0.5
    // gives 32767. The limit of 2^24 keeps the later subtraction from overflowing.
    const int dn = TruncClamp(c.daynight * 65535.0f, -(1 << 24), 1 << 24);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* row = c.map + (size_t)y * c.width;
        u16* out = c.dst + (size_t)y * c.width;
        SampleRow<kGroup>(
            sc, g_Spatial, (int)y, [&](int x) { return LumEntropyAcc{c.map, A, B, (int)row[x], 0.0f, 0.0f}; },
            [&](int x, const LumEntropyAcc& a) {
                // Turns negative when the slider lies far outside 0..1; Encode then stores its
                // lowest value, 1.
                const float f = 1.0f - (float)std::abs(dn - a.cv) * kInv65535;
                out[x] = Encode(f * a.num / a.den * c.gain);
            });
    }
}

void MP_HDRLumEntropyRadius1Rows(TaskFuncParams job) {
    const float* A = BilateralTable();
    const float* B = MirrorF();
    const int r = Ctx(job).r;
    const float s00 = SpatialFactor(0, 0, r);
    const float s01 = SpatialFactor(1, 0, r);
    ForRows(job, [A, B, s00, s01](const BilateralJob& c, int x, int y, int, int) {
        size_t n[4];
        CrossOffsets(x, y, c.width, c.height, n);
        const int cv = c.map[(size_t)y * c.width + x];
        // The centre takes part in the numerator here. Its difference is 0, so P is read at its
        // own entropy alone.
        const float p0 = EntropyPower(MP_MinF(g_TableF0[cv], 2.0f));
        float sumNum = 0.0f, sumDen = 0.0f;
        for (size_t q : n) {
            const int lq = c.map[q];
            const float a = A[cv - lq];
            sumNum += a * EntropyPower(g_TableF0[lq] + B[cv - lq]);
            sumDen += a;
        }
        const float num = s00 * A[0] * p0 + s01 * sumNum;
        const float den = s00 * A[0] + s01 * sumDen;
        return Encode(num * (g_TableF2[cv] / den));
    });
}

// Sets what the three drivers share; map and planes are left to the caller. The circle rows must
// be built for the rounded rad.r, because the kernels index hw from -rad.r.
void FillJob(BilateralJob& j, int width, int height, u16* src, u16* dst, Params* params,
             const Radius& rad, float dayNightScale) {
    j.width = width;
    j.height = height;
    j.r = rad.r;
    j.step = rad.step;
    CircleRows(params, rad.r, j.hw);
    j.src = src;
    j.dst = dst;
    // Slider 0 gives 1.991, 0.5 gives 0.996 and 1 gives 0.001; the epsilon keeps the exponent
    // above zero at that end.
    j.bilateralpower = (1.0f - params->p[1][0]) * 1.99f + MP_EPSILON;
    j.gain = Gain(params);
    j.daynight = params->p[3][0];
    j.globalev = params->p[5][0];
    j.dayNightScale = dayNightScale;
    j.lw = LumWeights14(params, 16384.0f);
}

// Driver of quadriclinear and lumentropy.
int RunExposureBilateral(int width, int height, u16* src, u16* dst, Params* params, float kC,
                         MP_TaskFunc tables, MP_TaskFunc radius1, MP_TaskFunc general) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Radius rad = NeighbourhoodRadius(params);
    const size_t n = PixelCount(width, height);
    u16* map = static_cast<u16*>(MP_GetScratchBuffer(n * sizeof(u16)));
    if (!map) return MP_OUTOFMEMORY;
    MapTarget target;
    // The source has three u16 per pixel, hence 6 bytes, and the destination one.
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;

    BilateralJob& j = g_job;
    FillJob(j, width, height, src, target.out(), params, rad, kC);
    j.map = map;
    const TaskFuncParams job = MakeJob(params, &j);
    // Called for its effect: A is built on this thread before any worker asks for it.
    BilateralTable();

    // The tables come first because the luminance pass reads D.
    rc = RunTablePass(tables, job);
    if (rc != MP_SUCCESS) return rc;
    // All rows must be mapped before weighting starts, since a kernel reads map rows up to r away,
    // outside its own band.
    rc = RunPrePass(MP_HDRExposureLuminanceRows, job, height);
    if (rc != MP_SUCCESS) return rc;
    FillSpatialTable(rad.r, MaxHalfWidth(j.hw, rad.r));
    // Last point where an abort is honoured. Up to here only tables and scratch memory were
    // written, so the destination is unchanged.
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightPasses(rad.r == 1 ? radius1 : general, job, height);
    target.commit();
    return MP_SUCCESS;
}

}  // namespace

int MP_calcPixelHDRquadriclinear(int width, int height, u16* src, u16* dst, int, int,
                                 Params* params) {
    // Tables and kernels belong together: this B already contains A, so it cannot serve the other
    // kernels.
    return RunExposureBilateral(width, height, src, dst, params, 150.0f, MP_HDRQuadricLinearTables,
                                MP_HDRQuadricLinearRadius1Rows, MP_HDRQuadricLinearRows);
}

int MP_calcPixelHDRlumentropy(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    // With scale 1, C equals the factor times gain that the general kernel computes itself, so
    // both radius variants damp alike.
    return RunExposureBilateral(width, height, src, dst, params, 1.0f, MP_HDRLumEntropyTables,
                                MP_HDRLumEntropyRadius1Rows, MP_HDRLumEntropyRows);
}

// Follows the sequence of RunExposureBilateral, but the pre-pass may precede the tables because it
// reads only the source and the luminance weights.
int MP_calcPixelHDRsatlig(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Radius rad = NeighbourhoodRadius(params);
    const size_t n = PixelCount(width, height);
    // One scratch block for the planes and, behind them, the luminance map.
    i32* planes = static_cast<i32*>(MP_GetScratchBuffer(n * (2 * sizeof(i32) + sizeof(u16))));
    if (!planes) return MP_OUTOFMEMORY;
    // Each pixel takes 10 bytes: for 100 pixels the map starts at byte 800 of 1000. The planes
    // come first so that the i32 values keep the block's alignment.
    u16* lum = reinterpret_cast<u16*>(planes + 2 * n);
    MapTarget target;
    if (!target.open(src, n * 6, dst, n)) return MP_OUTOFMEMORY;

    BilateralJob& j = g_job;
    FillJob(j, width, height, src, target.out(), params, rad, 10.0f);
    j.map = lum;
    j.planes = planes;
    const TaskFuncParams job = MakeJob(params, &j);
    BilateralTable();

    rc = RunPrePass(MP_HDRSatLigPlanesRows, job, height);
    if (rc != MP_SUCCESS) return rc;
    FillSpatialTable(rad.r, MaxHalfWidth(j.hw, rad.r));
    rc = RunTablePass(MP_HDRSatLigTables, job);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightPasses(rad.r == 1 ? MP_HDRSatLigRadius1Rows : MP_HDRSatLigRows, job, height);
    // Copies only if open() had to choose a private map; otherwise the kernels have already
    // written dst.
    target.commit();
    return MP_SUCCESS;
}
