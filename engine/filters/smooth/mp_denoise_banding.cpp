// Banding, colour de-noise and hue-selective smoothing: edge-aware averages over a luminance
// plane with a Gaussian spatial weight and a range weight that falls with the luminance
// difference to the centre. The banding filter replaces flat neighbourhoods by their average and
// keeps structure; the colour filter replaces each pixel's colour by the neighbourhood's average
// colour rescaled to the pixel's own luminance; the hue-selective smoothing (colour smooth, sky
// de-noise) applies the average where its colour direction matches a chosen colour.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/smooth/mp_disc_lanes.h"
#include "filters/smooth/mp_smooth.h"
#include "filters/smooth/mp_smooth_avx2.h"
#include "tonemap/mp_tonemap.h"

void MP_DeNoiseBandingTableWorker(TaskFuncParams job) {
    const float i0 = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_ShapeTable[i] = 1.0f / (x + 0.010000001f);
        MP_ValueTable[i] = powf(x, i0 * 1.45f + 0.05f);
    }
}

void MP_DeNoiseColorTableWorker(TaskFuncParams job) {
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float d = 1.0f / ((float)i * MP_SAMPLE_SCALE + 0.001f);
        MP_DifferenceTable[65536 + i] = d;
        if (i > 0) MP_DifferenceTable[65536 - i] = d;
    }
}

void MP_ColorCloudsTableWorker(TaskFuncParams job) {
    const float s = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    const float e = s * 1.95f + 0.05f;
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_ShapeTable[i] = 1.0f / (x + 0.01f);
        const float a = powf(x, e);
        MP_ValueTable[i] = a * a;
    }
}

void MP_ColorSmoothTableWorker(TaskFuncParams job) {
    const float e = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        const float a = powf(x, e), d = 1.0f / (x + 0.05f);
        MP_ValueTable[65536 + i] = a;
        MP_DifferenceTable[65536 + i] = d;
        if (i > 0) {
            MP_ValueTable[65536 - i] = a;
            MP_DifferenceTable[65536 - i] = d;
        }
        MP_CurveLUT[i] = powf(x, 24.0f);
    }
}

// Range weights 1 / (|d| / 65535 + 0.05) in MP_DifferenceTable (the per-channel smoothing's).
void MP_ChannelSmoothTableWorker(TaskFuncParams job);

bool MP_NeighbourhoodGroupedSums = true;

void MP_SplitRGBPlanesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width, n = (size_t)c.width * c.height;
    u16* r = const_cast<u16*>(c.aux);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const size_t o = (size_t)y * W;
        for (size_t x = 0; x < W; ++x, in += 3) {
            r[o + x] = in[0];
            r[n + o + x] = in[1];
            r[2 * n + o + x] = in[2];
        }
    }
}

// The disc of the neighbourhood sums flattened for the eight-lane sums: its rows -r, -r + t, ..
// r in order, each row's samples -lx, -lx + t, .. lx as the offset ky x width + kx from the
// pixel and the spatial weight MP_VisitDiscLanes gives it; row m's samples are
// rowStart[m] .. rowStart[m + 1] - 1. `reach` is the widest row's lx (a group of eight pixels x
// with reach <= x and x + 7 + reach < width has every sample inside its row).
struct MP_NeighbourhoodDisc {
    int rows, reach;
    const int* rowStart;
    const ptrdiff_t* off;
    const float* w;
};

namespace {

size_t alignUp(size_t b) { return (b + 15) / 16 * 16; }

// Rows and samples of the disc of radius r, step t.
void discCounts(const Params* p, int r, int t, int* rows, size_t* samples) {
    *rows = 0;
    *samples = 0;
    for (int ky = -r; ky <= r; ky += t) {
        const int lx = std::min<int>(p->lx[500 + ky], 501);
        ++*rows;
        for (int kx = -lx; kx <= lx; kx += t) ++*samples;
    }
}

}  // namespace

size_t MP_NeighbourhoodDiscBytes(const Params* p, int r, int t) {
    int rows = 0;
    size_t samples = 0;
    discCounts(p, r, t, &rows, &samples);
    return alignUp(sizeof(MP_NeighbourhoodDisc)) + alignUp(((size_t)rows + 1) * sizeof(int)) +
           alignUp(samples * sizeof(ptrdiff_t)) + alignUp(samples * sizeof(float));
}

// Writes the disc (after MP_TMCalcKernelWeights) into mem, 16-byte aligned and
// MP_NeighbourhoodDiscBytes long; `scale` is the weight scale of the columns beyond 500.
const void* MP_NeighbourhoodDiscFill(void* mem, const Params* p, int r, int t, int width, float scale) {
    int rows = 0;
    size_t samples = 0;
    discCounts(p, r, t, &rows, &samples);
    char* b = static_cast<char*>(mem);
    MP_NeighbourhoodDisc* d = reinterpret_cast<MP_NeighbourhoodDisc*>(b);
    int* rowStart = reinterpret_cast<int*>(b + alignUp(sizeof(MP_NeighbourhoodDisc)));
    ptrdiff_t* off = reinterpret_cast<ptrdiff_t*>(reinterpret_cast<char*>(rowStart) + alignUp(((size_t)rows + 1) * sizeof(int)));
    float* w = reinterpret_cast<float*>(reinterpret_cast<char*>(off) + alignUp(samples * sizeof(ptrdiff_t)));
    int m = 0, reach = 0;
    size_t j = 0;
    for (int ky = -r; ky <= r; ky += t, ++m) {
        const int lx = std::min<int>(p->lx[500 + ky], 501);
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        rowStart[m] = (int)j;
        reach = std::max(reach, lx);
        for (int kx = -lx; kx <= lx; kx += t, ++j) {
            off[j] = (ptrdiff_t)ky * width + kx;
            w[j] = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, scale);
        }
    }
    rowStart[m] = (int)j;
    d->rows = rows;
    d->reach = reach;
    d->rowStart = rowStart;
    d->off = off;
    d->w = w;
    return d;
}

namespace {

// Context: i[0] r, i[1] step, i[2] panorama; f[0] intensity, f[1] weight scale, f[8] range table
// offset; plane L; ftable the flattened disc (MP_NeighbourhoodDisc).
struct Sums {
    float g, a[3], d;  // d: weighted difference (banding) or edge response (hue smoothing)
};
enum Mode { kBanding, kColour, kHue, kClouds, kVariance, kAberration };

// Samples of the neighbourhood of (x, y); Banding weighs by the absolute luminance difference
// to L0 and sums the weighted difference, Colour by the signed difference table.
template <int Mode>
inline Sums accumulate(const MP_FilterJobContext& c, int x, int y, int L0, const u16* centre = nullptr) {
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0], t = c.i[1];
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    int y1 = -r;
    if (pano) {
        if (y - r < 0) y1 = -y;
    } else {
        while (y + y1 < 0) y1 += t;
    }
    const int y2 = std::min(r, H - 1 - y);
    Sums s{0.0f, {0.0f, 0.0f, 0.0f}, 0.0f};
    const float* D = MP_DifferenceTable + 65536 - L0;
    for (int ky = y1; ky <= y2; ky += t) {
        const int lx = std::min<int>(p->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        int x1 = -lx, x2 = lx;
        if (!pano) {
            while (x + x1 < 0) x1 += t;
            x2 = std::min(lx, W - 1 - x);
        }
        for (int kx = x1; kx <= x2; kx += t) {
            // Panorama columns wrap with a true modulo, also on images narrower than the kernel.
            const int cx = pano ? MP_FrameColumn(x + kx, W, true) : x + kx;
            const float kw = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[1]);
            const int Ln = c.plane[row + cx];
            const u16* px = c.source + (row + cx) * 3;
            float g;
            if (Mode == kBanding) {
                const int d = std::abs(L0 - Ln);
                g = MP_ShapeTable[d] * kw;
                s.d += (float)d * g;
            } else {
                g = D[Ln] * kw;
                if (Mode == kHue) s.d += g * MP_ValueTable[65536 + Ln - L0];
                if (Mode == kAberration)
                    s.d += (float)(std::abs((int)centre[0] - px[0]) + std::abs((int)centre[1] - px[1]) +
                                   std::abs((int)centre[2] - px[2])) * g;
            }
            s.g += g;
            s.a[0] += (float)px[0] * g;
            s.a[1] += (float)px[1] * g;
            s.a[2] += (float)px[2] * g;
        }
    }
    return s;
}

// The sums of accumulate<Mode> for the four pixels x .. x+3 of a group (`inner`: in the inner
// column zone), lane l with centre luminance L0[l] (and centre colour centre[l] for the aberration), each lane
// in the per-pixel order. c.aux holds the planar copy of the picture.
template <int Mode>
inline void accumulate4(const MP_FilterJobContext& c, int x, int y, bool inner, const int L0[4],
                        const u16 centre[4][3], Sums s[4]) {
    const size_t n = (size_t)c.width * c.height;
    const u16* R = c.aux;
    const u16* G = c.aux + n;
    const u16* B = c.aux + 2 * n;
    const float* T[4];
    for (int l = 0; l < 4; ++l) T[l] = MP_DifferenceTable + 65536 - L0[l];
    const float* Vt[4];
    for (int l = 0; l < 4; ++l) Vt[l] = MP_ValueTable + 65536 - L0[l];
    const __m128i L0v = _mm_setr_epi32(L0[0], L0[1], L0[2], L0[3]);
    __m128i C0 = _mm_setzero_si128(), C1 = C0, C2 = C0;
    if (Mode == kAberration) {
        C0 = _mm_setr_epi32(centre[0][0], centre[1][0], centre[2][0], centre[3][0]);
        C1 = _mm_setr_epi32(centre[0][1], centre[1][1], centre[2][1], centre[3][1]);
        C2 = _mm_setr_epi32(centre[0][2], centre[1][2], centre[2][2], centre[3][2]);
    }
    __m128 sg = _mm_setzero_ps(), s0 = sg, s1 = sg, s2 = sg, sd = sg;
    MP_VisitDiscLanes(c, x, y, c.i[0], c.i[1], c.i[2] != 0, inner, c.f[1], [&](const auto& ln, __m128 kw) {
        __m128 g;
        if (Mode == kBanding) {
            const __m128i d = MP_LanesAbs(_mm_sub_epi32(L0v, ln.u16(c.plane)));
            alignas(16) int di[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(di), d);
            g = _mm_mul_ps(_mm_setr_ps(MP_ShapeTable[di[0]], MP_ShapeTable[di[1]], MP_ShapeTable[di[2]],
                                       MP_ShapeTable[di[3]]),
                           kw);
            sd = _mm_add_ps(sd, _mm_mul_ps(_mm_cvtepi32_ps(d), g));
        } else {
            g = _mm_mul_ps(MP_LanesGather(T, c.plane, ln), kw);
            if (Mode == kHue) sd = _mm_add_ps(sd, _mm_mul_ps(g, MP_LanesGather(Vt, c.plane, ln)));
        }
        const __m128i p0 = ln.u16(R), p1 = ln.u16(G), p2 = ln.u16(B);
        if (Mode == kAberration) {
            const __m128i a = _mm_add_epi32(_mm_add_epi32(MP_LanesAbs(_mm_sub_epi32(C0, p0)),
                                                          MP_LanesAbs(_mm_sub_epi32(C1, p1))),
                                            MP_LanesAbs(_mm_sub_epi32(C2, p2)));
            sd = _mm_add_ps(sd, _mm_mul_ps(_mm_cvtepi32_ps(a), g));
        }
        sg = _mm_add_ps(sg, g);
        s0 = _mm_add_ps(s0, _mm_mul_ps(_mm_cvtepi32_ps(p0), g));
        s1 = _mm_add_ps(s1, _mm_mul_ps(_mm_cvtepi32_ps(p1), g));
        s2 = _mm_add_ps(s2, _mm_mul_ps(_mm_cvtepi32_ps(p2), g));
    });
    alignas(16) float v[5][4];
    _mm_store_ps(v[0], sg);
    _mm_store_ps(v[1], s0);
    _mm_store_ps(v[2], s1);
    _mm_store_ps(v[3], s2);
    _mm_store_ps(v[4], sd);
    for (int l = 0; l < 4; ++l) s[l] = Sums{v[0][l], {v[1][l], v[2][l], v[3][l]}, v[4][l]};
}

// Eight-lane AVX2 sums for the eight pixels x .. x+7 of a row (all inside the image, no
// panorama): lane l holds pixel x + l and performs the per-pixel sequence of accumulate<Mode>
// (the same samples in the same order, one multiplication or addition per step, so the same
// sums bit for bit). The range weight is computed as the mode's table worker computes its entry
// for the luminance difference |d| (1 / (|d| x MP_SAMPLE_SCALE + bias), the same operations)
// instead of being read per lane; the hue modes still read MP_ValueTable (a power) per lane.
// Kernel columns where only some of the eight pixels have a sample give the others weight 0,
// which leaves their sums as they are (the sums never hold -0 and every term is finite).
#define NB_AVX2 __attribute__((target("avx2")))

NB_AVX2 inline __m256 rangeWeight8(__m256 absDiff, __m256 scale, __m256 bias) {
    return _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_add_ps(_mm256_mul_ps(absDiff, scale), bias));
}

}  // namespace

// The eight-lane range weights of the differences 0 .. 65535 for the table offset `bias` (the
// tests compare them with every table worker's entries).
NB_AVX2 void MP_NeighbourhoodRangeWeightLanes(float bias, float* out) {
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), b = _mm256_set1_ps(bias);
    for (int d = 0; d < 65536; d += 8) {
        const __m256 ad = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(d), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        _mm256_storeu_ps(out + d, rangeWeight8(ad, scale, b));
    }
}

namespace {

template <int Mode>
struct Lanes8 {
    __m256i L0, C0, C1, C2;
    __m256 scale, bias;
    __m256 sg, s0, s1, s2, sd;

    // One sample: luminance Ln and colour p0..p2 of each lane's neighbour, spatial weight kw.
    NB_AVX2 inline void add(__m256i Ln, __m256i p0, __m256i p1, __m256i p2, __m256 kw) {
        const __m256i diff = _mm256_sub_epi32(L0, Ln);
        const __m256 ad = _mm256_cvtepi32_ps(_mm256_abs_epi32(diff));
        const __m256 g = _mm256_mul_ps(rangeWeight8(ad, scale, bias), kw);
        if (Mode == kBanding) sd = _mm256_add_ps(sd, _mm256_mul_ps(ad, g));
        if (Mode == kHue) {
            const __m256 v = _mm256_i32gather_ps(MP_ValueTable + 65536, _mm256_sub_epi32(Ln, L0), 4);
            sd = _mm256_add_ps(sd, _mm256_mul_ps(g, v));
        }
        if (Mode == kAberration) {
            const __m256i a = _mm256_add_epi32(
                _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(C0, p0)), _mm256_abs_epi32(_mm256_sub_epi32(C1, p1))),
                _mm256_abs_epi32(_mm256_sub_epi32(C2, p2)));
            sd = _mm256_add_ps(sd, _mm256_mul_ps(_mm256_cvtepi32_ps(a), g));
        }
        sg = _mm256_add_ps(sg, g);
        s0 = _mm256_add_ps(s0, _mm256_mul_ps(_mm256_cvtepi32_ps(p0), g));
        s1 = _mm256_add_ps(s1, _mm256_mul_ps(_mm256_cvtepi32_ps(p1), g));
        s2 = _mm256_add_ps(s2, _mm256_mul_ps(_mm256_cvtepi32_ps(p2), g));
    }
};

NB_AVX2 inline __m256i load8I32(const int* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }

// Lane setup of pixels x .. x+7: centre luminances L0 (and centre colours for the aberration),
// `bias` the range table's offset, the sums zero.
template <int Mode>
NB_AVX2 inline void initLanes(Lanes8<Mode>* a, const int L0[8], const u16 centre[8][3], float bias) {
    a->L0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(L0));
    a->C0 = a->C1 = a->C2 = _mm256_setzero_si256();
    if (Mode == kAberration) {
        a->C0 = _mm256_setr_epi32(centre[0][0], centre[1][0], centre[2][0], centre[3][0], centre[4][0], centre[5][0],
                                  centre[6][0], centre[7][0]);
        a->C1 = _mm256_setr_epi32(centre[0][1], centre[1][1], centre[2][1], centre[3][1], centre[4][1], centre[5][1],
                                  centre[6][1], centre[7][1]);
        a->C2 = _mm256_setr_epi32(centre[0][2], centre[1][2], centre[2][2], centre[3][2], centre[4][2], centre[5][2],
                                  centre[6][2], centre[7][2]);
    }
    a->scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    a->bias = _mm256_set1_ps(bias);
    a->sg = a->s0 = a->s1 = a->s2 = a->sd = _mm256_setzero_ps();
}

// The lanes' sums into soa[0..4][0..7] (g, the three colour sums, d) and s[0..7].
template <int Mode>
NB_AVX2 inline void storeLanes(const Lanes8<Mode>& a, float (*soa)[8], Sums s[8]) {
    _mm256_store_ps(soa[0], a.sg);
    _mm256_store_ps(soa[1], a.s0);
    _mm256_store_ps(soa[2], a.s1);
    _mm256_store_ps(soa[3], a.s2);
    _mm256_store_ps(soa[4], a.sd);
    for (int l = 0; l < 8; ++l) s[l] = Sums{soa[0][l], {soa[1][l], soa[2][l], soa[3][l]}, soa[4][l]};
}

// The kernel rows y1 .. y2 (step t) that row y visits.
inline void visitedRows(const MP_FilterJobContext& c, int y, int* y1, int* y2) {
    const int k = c.i[0], t = c.i[1];
    *y1 = -k;
    while (y + *y1 < 0) *y1 += t;
    *y2 = std::min(k, (int)c.height - 1 - y);
}

// Whether every sample of pixels x .. x+7 lies inside its row.
inline bool insideRows(const MP_FilterJobContext& c, int x) {
    const int reach = reinterpret_cast<const MP_NeighbourhoodDisc*>(c.ftable)->reach;
    return x >= reach && x + 7 + reach < (int)c.width;
}

// The samples of the eight pixels x .. x+7 of row y whose samples all lie inside their rows: the
// visited rows are one run of the flattened disc.
template <int Mode>
NB_AVX2 inline void flatRun(const MP_FilterJobContext& c, int x, int y, Lanes8<Mode>* a) {
    int y1, y2;
    visitedRows(c, y, &y1, &y2);
    if (y2 < y1) return;
    const int k = c.i[0], t = c.i[1];
    const MP_NeighbourhoodDisc& disc = *reinterpret_cast<const MP_NeighbourhoodDisc*>(c.ftable);
    const size_t n = (size_t)c.width * (size_t)c.height;
    const int m0 = (y1 + k) / t, m1 = m0 + (y2 - y1) / t;
    const u16* base = c.plane + (size_t)y * (size_t)c.width + (size_t)x;
    const ptrdiff_t toR = c.aux - c.plane, toG = toR + (ptrdiff_t)n, toB = toG + (ptrdiff_t)n;
    for (int j = disc.rowStart[m0], j1 = disc.rowStart[m1 + 1]; j < j1; ++j) {
        const u16* q = base + disc.off[j];
        a->add(MP_Avx2U16x8(q), MP_Avx2U16x8(q + toR), MP_Avx2U16x8(q + toG), MP_Avx2U16x8(q + toB), _mm256_set1_ps(disc.w[j]));
    }
}

// The sums of accumulate<Mode> for pixels x .. x+7 (x + 7 < width, no panorama) with centre
// luminances L0 (and centre colours for the aberration); `bias` is the range table's offset.
template <int Mode>
NB_AVX2 void accumulate8(const MP_FilterJobContext& c, int x, int y, float bias, const int L0[8],
                         const u16 centre[8][3], float (*soa)[8], Sums s[8]) {
    const int W = (int)c.width, H = (int)c.height;
    const int t = c.i[1];
    const size_t n = (size_t)W * (size_t)H;
    const u16* L = c.plane;
    const u16* R = c.aux;
    const u16* G = c.aux + n;
    const u16* B = c.aux + 2 * n;
    Lanes8<Mode> a;
    initLanes(&a, L0, centre, bias);
    if (insideRows(c, x)) {
        flatRun<Mode>(c, x, y, &a);
        storeLanes(a, soa, s);
        return;
    }
    int y1, y2;
    visitedRows(c, y, &y1, &y2);
    for (int ky = y1; ky <= y2; ky += t) {
        const int lx = std::min<int>(c.params->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * (size_t)W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        int kx = -lx;
        if (x + 7 + kx < 0) kx += (-(x + 7 + kx) + t - 1) / t * t;  // no lane has a sample before this
        const int last = std::min(lx, W - 1 - x);                     // nor after this
        for (; kx <= last; kx += t) {
            const float kwf = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[1]);
            if (x + kx >= 0 && x + 7 + kx < W) {
                const size_t i = row + (size_t)(x + kx);
                a.add(MP_Avx2U16x8(L + i), MP_Avx2U16x8(R + i), MP_Avx2U16x8(G + i), MP_Avx2U16x8(B + i), _mm256_set1_ps(kwf));
                continue;
            }
            // Some lanes' columns lie outside the image: those lanes get weight 0 (1 x w = w and
            // 0 x w = 0 exactly) and a harmless clamped column.
            alignas(32) int li[8], p0[8], p1[8], p2[8];
            alignas(32) float on[8];
            for (int l = 0; l < 8; ++l) {
                const int col = x + l + kx;
                const size_t i = row + (size_t)std::clamp(col, 0, W - 1);
                li[l] = L[i], p0[l] = R[i], p1[l] = G[i], p2[l] = B[i];
                on[l] = col >= 0 && col < W ? 1.0f : 0.0f;
            }
            a.add(load8I32(li), load8I32(p0), load8I32(p1), load8I32(p2),
                  _mm256_mul_ps(_mm256_set1_ps(kwf), _mm256_load_ps(on)));
        }
    }
    storeLanes(a, soa, s);
}

}  // namespace

// Range-weighted colour sums of the AVX2 group of row y starting at x (no panorama): the eight
// pixels x .. x+7 when x % 8 == 0 and x + 7 < width. Lane l weighs each sample by its spatial weight times
// 1 / (|d| / 65535 + c.f[8]), d the luminance difference to pixel x + l, and sums the weights
// into soa[0][l] and the weighted R, G, B into soa[1..3][l], in the per-pixel order (c.ftable
// the flattened disc). Returns the group's width, 0 when none starts at x.
int MP_NeighbourhoodColourSumsWide(const MP_FilterJobContext& c, int x, int y, float (*soa)[8]) {
    if (x % 8 != 0 || x + 7 >= (int)c.width) return 0;
    int L0[8];
    const u16 none[8][3] = {};
    Sums s[8];
    for (int l = 0; l < 8; ++l) L0[l] = c.plane[(size_t)y * c.width + (size_t)(x + l)];
    accumulate8<kColour>(c, x, y, c.f[8], L0, none, soa, s);
    return 8;
}

namespace {

// Per-row helper of the workers: the grouped sums of the current group, computed when x starts
// one. centreOf(x, L0, own) gives pixel x's centre luminance (and colour for the aberration);
// lanes beyond the right edge repeat the group's first pixel.
struct SumGroup {
    MP_LanesGroups groups;
    bool eight;  // AVX2 groups of eight pixels where all eight lie inside the image
    float bias;  // offset of the range table (c.f[8])
    size_t start = (size_t)-1, count = 0;
    int row = -1;
    Sums s[8];
    alignas(32) float soa[5][8];  // the sums of an AVX2 group as lanes: g, a[0..2], d
    explicit SumGroup(const MP_FilterJobContext& c)
        : groups(c, c.i[0], c.i[2] != 0, MP_NeighbourhoodGroupedSums && c.aux),
          eight(groups.on && c.i[2] == 0 && MP_SimdLevelInUse() >= MP_SimdLevel::AVX2),
          bias(c.f[8]) {}
    // The sums of the AVX2 group of eight pixels starting at x, or 0 when none starts.
    template <int Mode, class CentreOf>
    int wide(const MP_FilterJobContext& c, size_t x, int y, CentreOf&& centreOf) {
        if (!eight || x % 8 != 0) return 0;
        if (x + 7 >= c.width) return 0;
        int L0[8];
        u16 own[8][3] = {};
        for (int l = 0; l < 8; ++l) centreOf(x + (size_t)l, &L0[l], own[l]);
        accumulate8<Mode>(c, (int)x, y, bias, L0, own, soa, s);
        start = x, count = 8, row = y;
        return 8;
    }
    // The grouped sums of pixel x, or null when x is summed on its own.
    template <int Mode, class CentreOf>
    const Sums* at(const MP_FilterJobContext& c, size_t x, int y, CentreOf&& centreOf) {
        if (y == row && x >= start && x < start + count) return &s[x - start];
        if (wide<Mode>(c, x, y, centreOf)) return &s[0];
        if (groups.starts(x)) {
            int L0[4];
            u16 own[4][3] = {};
            for (int l = 0; l < 4; ++l) centreOf(x + (size_t)l < c.width ? x + (size_t)l : x, &L0[l], own[l]);
            accumulate4<Mode>(c, (int)x, y, groups.inner(x), L0, own, s);
            start = x, count = 4, row = y;
            return &s[0];
        }
        return nullptr;
    }
};

// AVX2 lanes of a group's sums (SumGroup::soa).
struct SumVec {
    __m256 g, a[3], d;
};
NB_AVX2 inline SumVec sumVec(const float (*soa)[8]) {
    return SumVec{_mm256_load_ps(soa[0]), {_mm256_load_ps(soa[1]), _mm256_load_ps(soa[2]), _mm256_load_ps(soa[3])},
                  _mm256_load_ps(soa[4])};
}
// MP_FrameClamp01 per lane (NaN to 0).
NB_AVX2 inline __m256 clamp01x8(__m256 v) {
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    const __m256 below = _mm256_blendv_ps(one, v, _mm256_cmp_ps(v, one, _CMP_LT_OQ));
    return _mm256_blendv_ps(zero, below, _mm256_cmp_ps(v, zero, _CMP_GT_OQ));
}
// |v| per lane.
NB_AVX2 inline __m256 absx8(__m256 v) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v); }
// The source pixels x .. x+7 (24 samples at in) as floats times MP_SAMPLE_SCALE.
NB_AVX2 inline void scaledPixels8(const u16* in, __m256 c0[3]) {
    __m256i r, g, b;
    MP_Avx2LoadRGB48(in, &r, &g, &b);
    const __m256 sc = _mm256_set1_ps(MP_SAMPLE_SCALE);
    c0[0] = _mm256_mul_ps(_mm256_cvtepi32_ps(r), sc);
    c0[1] = _mm256_mul_ps(_mm256_cvtepi32_ps(g), sc);
    c0[2] = _mm256_mul_ps(_mm256_cvtepi32_ps(b), sc);
}
// (u16)(v x 65535) of lanes v in [0, 1] as pixels x .. x+7 (24 samples at out).
NB_AVX2 inline void storeUnit8(u16* out, const __m256 f[3]) {
    const __m256 s = _mm256_set1_ps(65535.0f);
    MP_Avx2StoreRGB48(out, _mm256_cvttps_epi32(_mm256_mul_ps(f[0], s)), _mm256_cvttps_epi32(_mm256_mul_ps(f[1], s)),
                      _mm256_cvttps_epi32(_mm256_mul_ps(f[2], s)));
}

// T[i] per lane for indices i >= 0 (a negative index, of a lane whose result is not used, reads T[0]).
NB_AVX2 inline __m256 tableLanes(const float* T, __m256i i) {
    return _mm256_i32gather_ps(T, _mm256_max_epi32(i, _mm256_setzero_si256()), 4);
}
// MP_ValueTable[(int)MP_MinF(v, 65535)] per lane.
NB_AVX2 inline __m256 valueAt(__m256 v) {
    return tableLanes(MP_ValueTable, _mm256_cvttps_epi32(MP_Avx2MinF(v, _mm256_set1_ps(65535.0f))));
}

// The simple paths of the workers for the eight pixels x .. x+7 (in, out at pixel x, L at its
// plane entry) from the group's sums: each the per-pixel operations in the same
// order, eight pixels per instruction.
NB_AVX2 void bandingFinish8(const float (*soa)[8], const u16* in, const u16* L, u16* out) {
    const SumVec s = sumVec(soa);
    const __m256 one = _mm256_set1_ps(1.0f);
    __m256 px[3], o[3];
    MP_SmoothPixels8(in, px);
    const __m256i L0 = MP_Avx2U16x8(L);
    const __m256 inv = _mm256_div_ps(one, s.g);
    const __m256 e = valueAt(_mm256_mul_ps(_mm256_mul_ps(s.d, inv), _mm256_set1_ps(32.0f)));
    const __m256 m = tableLanes(MP_CurveLUT, L0);
    const __m256 keep = _mm256_add_ps(_mm256_sub_ps(one, m), _mm256_mul_ps(m, e));
    const __m256 some = _mm256_cmp_ps(s.g, _mm256_setzero_ps(), _CMP_GT_OQ);  // else the source pixel
    for (int k = 0; k < 3; ++k) {
        const __m256 v = _mm256_add_ps(_mm256_mul_ps(px[k], keep),
                                       _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(s.a[k], inv), _mm256_sub_ps(one, e)), m));
        o[k] = _mm256_blendv_ps(px[k], MP_Avx2MinF(v, _mm256_set1_ps(65535.0f)), some);
    }
    MP_SmoothStoreWrap8(out, o);
}

NB_AVX2 void colourFinish8(const float (*soa)[8], const u16* in, const u16* L, u16* out, float i,
                           const float lum[3]) {
    const SumVec s = sumVec(soa);
    const __m256 one = _mm256_set1_ps(1.0f);
    __m256 px[3], o[3], A[3];
    MP_SmoothPixels8(in, px);
    const __m256i L0 = MP_Avx2U16x8(L);
    const __m256 m = tableLanes(MP_CurveLUT, L0);
    const __m256 inv = _mm256_div_ps(one, s.g);
    for (int k = 0; k < 3; ++k) A[k] = _mm256_mul_ps(s.a[k], inv);
    const __m256 la = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(A[0], _mm256_set1_ps(lum[0])), _mm256_mul_ps(A[1], _mm256_set1_ps(lum[1]))),
                      _mm256_mul_ps(A[2], _mm256_set1_ps(lum[2]))),
        _mm256_set1_ps(0.001f));
    const __m256 q = _mm256_div_ps(_mm256_cvtepi32_ps(L0), la);
    const __m256 iv = _mm256_set1_ps(i);
    const __m256 keep = _mm256_add_ps(_mm256_sub_ps(one, m), _mm256_mul_ps(_mm256_sub_ps(one, iv), m));
    const __m256 qim = _mm256_mul_ps(_mm256_mul_ps(q, iv), m);
    const __m256 some = _mm256_cmp_ps(s.g, _mm256_setzero_ps(), _CMP_GT_OQ);
    for (int k = 0; k < 3; ++k) {
        const __m256 v = _mm256_add_ps(_mm256_mul_ps(px[k], keep), _mm256_mul_ps(qim, A[k]));
        o[k] = _mm256_blendv_ps(px[k], MP_Avx2MinF(v, _mm256_set1_ps(65535.0f)), some);
    }
    MP_SmoothStoreWrap8(out, o);
}

NB_AVX2 void cloudsFinish8(const float (*soa)[8], const u16* in, const u16* L, u16* out, const float lum[3]) {
    const SumVec s = sumVec(soa);
    const __m256 one = _mm256_set1_ps(1.0f);
    __m256 px[3], o[3], c1[3];
    MP_SmoothPixels8(in, px);
    const __m256i L0 = MP_Avx2U16x8(L);
    const __m256 inv = _mm256_div_ps(one, s.g);
    const __m256 a = valueAt(_mm256_mul_ps(_mm256_mul_ps(s.d, inv), _mm256_set1_ps(32.0f)));
    for (int k = 0; k < 3; ++k)
        c1[k] = _mm256_add_ps(_mm256_mul_ps(a, px[k]), _mm256_mul_ps(_mm256_mul_ps(_mm256_sub_ps(one, a), s.a[k]), inv));
    const __m256 den = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(lum[0]), c1[0]), _mm256_mul_ps(_mm256_set1_ps(lum[1]), c1[1])),
                      _mm256_mul_ps(_mm256_set1_ps(lum[2]), c1[2])),
        _mm256_set1_ps(0.001f));
    const __m256 ratio = _mm256_div_ps(_mm256_cvtepi32_ps(L0), den);
    const __m256 m = tableLanes(MP_CurveLUT, L0);
    const __m256 rm = _mm256_mul_ps(ratio, m), keep = _mm256_sub_ps(one, m);
    const __m256 some = _mm256_cmp_ps(s.g, _mm256_setzero_ps(), _CMP_GT_OQ);
    for (int k = 0; k < 3; ++k) {
        const __m256 v = _mm256_add_ps(_mm256_mul_ps(keep, px[k]), _mm256_mul_ps(rm, c1[k]));
        o[k] = _mm256_blendv_ps(px[k], MP_Avx2MinF(v, _mm256_set1_ps(65535.0f)), some);
    }
    MP_SmoothStoreWrap8(out, o);
}

NB_AVX2 void varianceFinish8(const float (*soa)[8], const u16* in, const u16* L, u16* out) {
    const SumVec s = sumVec(soa);
    const __m256 one = _mm256_set1_ps(1.0f);
    __m256 px[3], o[3];
    MP_SmoothPixels8(in, px);
    const __m256 m = tableLanes(MP_CurveLUT, MP_Avx2U16x8(L));
    const __m256 inv = _mm256_div_ps(one, s.g);
    const __m256 e = _mm256_mul_ps(s.d, inv);
    const __m256 ie = _mm256_mul_ps(inv, _mm256_sub_ps(one, e)), keep = _mm256_sub_ps(one, m);
    for (int k = 0; k < 3; ++k) {
        const __m256 v = _mm256_add_ps(_mm256_mul_ps(s.a[k], ie), _mm256_mul_ps(e, px[k]));
        o[k] = MP_Avx2MinF(_mm256_add_ps(_mm256_mul_ps(keep, px[k]), _mm256_mul_ps(m, v)), _mm256_set1_ps(65535.0f));
    }
    MP_SmoothStoreWrap8(out, o);
}

NB_AVX2 void aberrationFinish8(const float (*soa)[8], const u16* in, const u16* L, u16* out, float P) {
    const SumVec s = sumVec(soa);
    __m256 px[3], o[3];
    MP_SmoothPixels8(in, px);
    const __m256 Lf = _mm256_cvtepi32_ps(MP_Avx2U16x8(L));
    const __m256 a = clamp01x8(_mm256_mul_ps(
        _mm256_sub_ps(_mm256_div_ps(_mm256_mul_ps(s.d, _mm256_set1_ps(5.085832e-6f)), s.g), _mm256_set1_ps(0.02f)),
        _mm256_set1_ps(P)));
    const __m256 keep = _mm256_sub_ps(_mm256_set1_ps(1.0f), a);
    for (int k = 0; k < 3; ++k) o[k] = _mm256_add_ps(_mm256_mul_ps(px[k], keep), _mm256_mul_ps(Lf, a));
    MP_SmoothStoreWrap8(out, o);
}

template <bool Full>
void bandingWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const Params* p = c.params;
    SumGroup group(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        // Full: the centre luminance of the pixel's own values, else the plane's.
        auto centreOf = [&](size_t xx, int* L0, u16*) {
            if (Full) {
                const u16* q = c.source + ((size_t)y * W + xx) * 3;
                const float c0[3] = {q[0] * MP_SAMPLE_SCALE, q[1] * MP_SAMPLE_SCALE, q[2] * MP_SAMPLE_SCALE};
                *L0 = std::clamp((int)((c0[0] * p->lumr + c0[1] * p->lumg + c0[2] * p->lumb) * 65535.0f), 0, 65535);
            } else {
                *L0 = c.plane[(size_t)y * W + xx];
            }
        };
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (!Full) {
                if (const int run = group.wide<kBanding>(c, x, (int)y, centreOf)) {
                    const u16* L = c.plane + (size_t)y * W + x;
                    bandingFinish8(group.soa, in, L, out);
                    x += (size_t)run - 1, in += 3 * (run - 1), out += 3 * (run - 1);
                    continue;
                }
            }
            const Sums* grouped = group.at<kBanding>(c, x, (int)y, centreOf);
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                if (wgt > 0.0f) {
                    int L0 = (int)((c0[0] * p->lumr + c0[1] * p->lumg + c0[2] * p->lumb) * 65535.0f);
                    L0 = std::clamp(L0, 0, 65535);
                    const Sums s = grouped ? *grouped : accumulate<kBanding>(c, (int)x, (int)y, L0);
                    if (s.g > 0.0f) {  // an empty neighbourhood keeps the source pixel
                        const float inv = (1.0f / s.g) * MP_SAMPLE_SCALE;
                        const float e = MP_ValueTable[(int)MP_MinF(s.d * inv * 32.0f * 65535.0f, 65535.0f)];
                        const float m = MP_CurveLUT[L0];
                        for (int k = 0; k < 3; ++k) f[k] = (e * c0[k] + (1.0f - e) * s.a[k] * inv) * m + (1.0f - m) * c0[k];
                    }
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                const int L0 = c.plane[(size_t)y * W + x];
                const Sums s = grouped ? *grouped : accumulate<kBanding>(c, (int)x, (int)y, L0);
                if (!(s.g > 0.0f)) {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                    continue;
                }
                const float inv = 1.0f / s.g;
                const float e = MP_ValueTable[(int)MP_MinF(s.d * inv * 32.0f, 65535.0f)];
                const float m = MP_CurveLUT[L0];
                for (int k = 0; k < 3; ++k)
                    out[k] = (u16)MP_MinF((float)in[k] * (1.0f - m + m * e) + s.a[k] * inv * (1.0f - e) * m, 65535.0f);
            }
        }
    }
}

template <bool Full>
void colorWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const Params* p = c.params;
    const float i = c.f[0];
    const float lum[3] = {p->lumr, p->lumg, p->lumb};
    SumGroup group(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        auto centreOf = [&](size_t xx, int* L0, u16*) { *L0 = c.plane[(size_t)y * W + xx]; };
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (!Full) {
                if (const int run = group.wide<kColour>(c, x, (int)y, centreOf)) {
                    const u16* L = c.plane + (size_t)y * W + x;
                    colourFinish8(group.soa, in, L, out, i, lum);
                    x += (size_t)run - 1, in += 3 * (run - 1), out += 3 * (run - 1);
                    continue;
                }
            }
            const Sums* grouped = group.at<kColour>(c, x, (int)y, centreOf);
            const int L0 = c.plane[(size_t)y * W + x];
            const float m = MP_CurveLUT[L0];
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                if (wgt > 0.0f) {
                    const Sums s = grouped ? *grouped : accumulate<kColour>(c, (int)x, (int)y, L0);
                    if (s.g > 0.0f) {
                        const float k = MP_SAMPLE_SCALE / s.g;
                        const float a[3] = {s.a[0] * k, s.a[1] * k, s.a[2] * k};
                        const float la = a[0] * p->lumr + a[1] * p->lumg + a[2] * p->lumb + 0.001f;
                        const float q = ((float)L0 * MP_SAMPLE_SCALE) / la * i;
                        for (int j = 0; j < 3; ++j) {
                            f[j] = MP_MinF(q * a[j] + (1.0f - i) * c0[j], 1.0f);
                            if (m < 1.0f) f[j] = m * f[j] + (1.0f - m) * c0[j];
                        }
                    }
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
            } else {
                const Sums s = grouped ? *grouped : accumulate<kColour>(c, (int)x, (int)y, L0);
                if (!(s.g > 0.0f)) {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                    continue;
                }
                const float inv = 1.0f / s.g;
                const float A[3] = {s.a[0] * inv, s.a[1] * inv, s.a[2] * inv};
                const float q = (float)L0 / (A[0] * p->lumr + A[1] * p->lumg + A[2] * p->lumb + 0.001f);
                for (int j = 0; j < 3; ++j)
                    out[j] = (u16)MP_MinF((float)in[j] * (1.0f - m + (1.0f - i) * m) + q * i * m * A[j], 65535.0f);
            }
        }
    }
}

template <bool Full>
void cloudsWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const Params* p = c.params;
    const float lr = p->lumr, lg = p->lumg, lb = p->lumb;
    const float lum[3] = {lr, lg, lb};
    SumGroup group(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        auto centreOf = [&](size_t xx, int* L0, u16*) {
            if (Full) {
                const u16* q = c.source + ((size_t)y * W + xx) * 3;
                const float ch[3] = {q[0] * MP_SAMPLE_SCALE, q[1] * MP_SAMPLE_SCALE, q[2] * MP_SAMPLE_SCALE};
                const float lum = ch[1] * lg + ch[0] * lr + ch[2] * lb;
                *L0 = std::clamp((int)(lum * 65535.0f), 0, 65535);
            } else {
                *L0 = c.plane[(size_t)y * W + xx];
            }
        };
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (!Full) {
                if (const int run = group.wide<kBanding>(c, x, (int)y, centreOf)) {
                    const u16* L = c.plane + (size_t)y * W + x;
                    cloudsFinish8(group.soa, in, L, out, lum);
                    x += (size_t)run - 1, in += 3 * (run - 1), out += 3 * (run - 1);
                    continue;
                }
            }
            const Sums* grouped = group.at<kBanding>(c, x, (int)y, centreOf);
            if (Full) {
                const float ch[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {ch[0], ch[1], ch[2]};
                if (wgt > 0.0f) {
                    const float lum = ch[1] * lg + ch[0] * lr + ch[2] * lb;
                    const int L0 = std::clamp((int)(lum * 65535.0f), 0, 65535);
                    const Sums s = grouped ? *grouped : accumulate<kBanding>(c, (int)x, (int)y, L0);
                    if (s.g > 0.0f) {  // an empty neighbourhood keeps the source pixel
                        const float q = (1.0f / s.g) * MP_SAMPLE_SCALE;
                        const float D = MP_MinF(s.d * q * 32.0f * 65535.0f, 65535.0f);
                        const float a = MP_ValueTable[(int)D];
                        float c1[3];
                        for (int k = 0; k < 3; ++k) c1[k] = a * ch[k] + (1.0f - a) * s.a[k] * q;
                        const float lum1 = c1[1] * lg + c1[0] * lr + c1[2] * lb + 0.001f;
                        const float ratio = lum / lum1;
                        const float m = MP_CurveLUT[L0];
                        for (int k = 0; k < 3; ++k) f[k] = MP_MinF(c1[k] * ratio, 1.0f) * m + ch[k] * (1.0f - m);
                    }
                    MP_FrameFinalMix(ch, f, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                const int L0 = c.plane[(size_t)y * W + x];
                const Sums s = grouped ? *grouped : accumulate<kBanding>(c, (int)x, (int)y, L0);
                if (!(s.g > 0.0f)) {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                    continue;
                }
                const float inv = 1.0f / s.g;
                const float a = MP_ValueTable[(int)MP_MinF(s.d * inv * 32.0f, 65535.0f)];
                float c1[3];
                for (int k = 0; k < 3; ++k) c1[k] = a * (float)in[k] + (1.0f - a) * s.a[k] * inv;
                const float ratio = (float)L0 / (lr * c1[0] + lg * c1[1] + lb * c1[2] + 0.001f);
                const float m = MP_CurveLUT[L0];
                for (int k = 0; k < 3; ++k)
                    out[k] = (u16)MP_MinF((1.0f - m) * (float)in[k] + (ratio * m) * c1[k], 65535.0f);
            }
        }
    }
}

// Variance de-noise: the weighted mean mixed back with the pixel by the weighted edge measure.
template <bool Full>
void varianceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    SumGroup group(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        auto centreOf = [&](size_t xx, int* L0, u16*) { *L0 = c.plane[(size_t)y * W + xx]; };
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (!Full) {
                if (const int run = group.wide<kHue>(c, x, (int)y, centreOf)) {
                    const u16* L = c.plane + (size_t)y * W + x;
                    varianceFinish8(group.soa, in, L, out);
                    x += (size_t)run - 1, in += 3 * (run - 1), out += 3 * (run - 1);
                    continue;
                }
            }
            const Sums* grouped = group.at<kHue>(c, x, (int)y, centreOf);
            const int L0 = c.plane[(size_t)y * W + x];
            const float m = MP_CurveLUT[L0];
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3] = {c0[0], c0[1], c0[2]};
            if (wgt > 0.0f) {
                const Sums s = grouped ? *grouped : accumulate<kHue>(c, (int)x, (int)y, L0);  // the centre is sampled
                const float inv = 1.0f / s.g;
                const float e = s.d * inv;
                if (Full) {
                    for (int k = 0; k < 3; ++k) {
                        const float o = s.a[k] * (inv * (1.0f - e) * MP_SAMPLE_SCALE) + e * c0[k];
                        f[k] = m * o + (1.0f - m) * c0[k];
                    }
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                } else {
                    for (int k = 0; k < 3; ++k) {
                        const float o = s.a[k] * (inv * (1.0f - e)) + e * (float)in[k];
                        out[k] = (u16)MP_MinF((1.0f - m) * (float)in[k] + m * o, 65535.0f);
                    }
                    continue;
                }
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

// Chromatic aberration: pixels whose colour differs from neighbours of similar luminance are
// moved towards their own luminance (grey).
template <bool Full>
void aberrationWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float P = c.f[0];
    SumGroup group(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        auto centreOf = [&](size_t xx, int* L0, u16* own) {
            *L0 = c.plane[(size_t)y * W + xx];
            const u16* q = c.source + ((size_t)y * W + xx) * 3;
            for (int k = 0; k < 3; ++k) own[k] = Full ? (u16)((q[k] * MP_SAMPLE_SCALE) * 65535.0f) : q[k];
        };
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (!Full) {
                if (const int run = group.wide<kAberration>(c, x, (int)y, centreOf)) {
                    const u16* L = c.plane + (size_t)y * W + x;
                    aberrationFinish8(group.soa, in, L, out, P);
                    x += (size_t)run - 1, in += 3 * (run - 1), out += 3 * (run - 1);
                    continue;
                }
            }
            const Sums* grouped = group.at<kAberration>(c, x, (int)y, centreOf);
            const int L0 = c.plane[(size_t)y * W + x];
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3] = {c0[0], c0[1], c0[2]};
            if (wgt > 0.0f) {
                u16 own[3] = {in[0], in[1], in[2]};
                if (Full)
                    for (int k = 0; k < 3; ++k) own[k] = (u16)(c0[k] * 65535.0f);
                const Sums s = grouped ? *grouped : accumulate<kAberration>(c, (int)x, (int)y, L0, own);  // the centre is sampled
                const float a = MP_FrameClamp01((s.d * 5.085832e-6f / s.g - 0.02f) * P);
                if (Full) {
                    const float yl = (float)L0 * MP_SAMPLE_SCALE;
                    for (int k = 0; k < 3; ++k) f[k] = (1.0f - a) * c0[k] + a * yl;
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                } else {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)((float)in[k] * (1.0f - a) + (float)L0 * a);
                    continue;
                }
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

// Hue weight of the average colour (raw weighted sums) against the target direction t.
template <bool Sky>
inline float hueWeight(const Sums& s, const float t[3]) {
    const float n0 = s.a[0] + 0.001f, n1 = s.a[1] + 0.001f, n2 = s.a[2] + 0.001f;
    const float len = sqrtf(n0 * n0 + n1 * n1 + n2 * n2);
    const float S = fabsf(t[0] - n0 / len) + fabsf(t[1] - n1 / len) + fabsf(t[2] - n2 / len);
    const u32 idx = Sky ? (u32)(int)((3.0f - S) * 21845.0f) : (u32)(int)((1.0f - S * 0.33333f) * 65535.0f);
    return MP_CurveLUT[idx & 0xFFFFu];
}

// The simple path of hueWorker for pixels x .. x+7 (in, out at pixel x) from the group's sums: the per-pixel operations in the same order, eight pixels per instruction.
template <bool Sky>
NB_AVX2 void hueFinish8(const float (*soa)[8], const u16* in, u16* out, const float t[3]) {
    const SumVec s = sumVec(soa);
    const __m256 one = _mm256_set1_ps(1.0f), eps = _mm256_set1_ps(0.001f);
    __m256 c0[3], f[3];
    scaledPixels8(in, c0);
    const __m256 inv = _mm256_div_ps(one, s.g);
    const __m256 e = _mm256_mul_ps(s.d, inv);
    // hueWeight
    const __m256 n0 = _mm256_add_ps(s.a[0], eps), n1 = _mm256_add_ps(s.a[1], eps), n2 = _mm256_add_ps(s.a[2], eps);
    const __m256 len = _mm256_sqrt_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(n0, n0), _mm256_mul_ps(n1, n1)), _mm256_mul_ps(n2, n2)));
    const __m256 S = _mm256_add_ps(
        _mm256_add_ps(absx8(_mm256_sub_ps(_mm256_set1_ps(t[0]), _mm256_div_ps(n0, len))),
                      absx8(_mm256_sub_ps(_mm256_set1_ps(t[1]), _mm256_div_ps(n1, len)))),
        absx8(_mm256_sub_ps(_mm256_set1_ps(t[2]), _mm256_div_ps(n2, len))));
    const __m256 hx = Sky ? _mm256_mul_ps(_mm256_sub_ps(_mm256_set1_ps(3.0f), S), _mm256_set1_ps(21845.0f))
                          : _mm256_mul_ps(_mm256_sub_ps(one, _mm256_mul_ps(S, _mm256_set1_ps(0.33333f))),
                                          _mm256_set1_ps(65535.0f));
    const __m256i idx = _mm256_and_si256(_mm256_cvttps_epi32(hx), _mm256_set1_epi32(0xFFFF));
    const __m256 h = _mm256_i32gather_ps(MP_CurveLUT, idx, 4);
    const __m256 ks = _mm256_mul_ps(_mm256_mul_ps(_mm256_sub_ps(one, e), inv), _mm256_set1_ps(MP_SAMPLE_SCALE));
    const __m256 some = _mm256_cmp_ps(s.g, _mm256_setzero_ps(), _CMP_GT_OQ);  // else the source pixel
    for (int k = 0; k < 3; ++k) {
        const __m256 sm = _mm256_add_ps(_mm256_mul_ps(ks, s.a[k]), _mm256_mul_ps(e, c0[k]));
        const __m256 v = _mm256_add_ps(_mm256_mul_ps(sm, h), _mm256_mul_ps(_mm256_sub_ps(one, h), c0[k]));
        f[k] = clamp01x8(_mm256_blendv_ps(c0[k], v, some));
    }
    storeUnit8(out, f);
}

// Full = mixing path; Sky picks the sky operator's hue index on the simple path.
template <bool Full, bool Sky>
void hueWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    float t[3] = {c.f[2] + 0.001f, c.f[3] + 0.001f, c.f[4] + 0.001f};
    const float tl = sqrtf(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    for (float& v : t) v /= tl;
    SumGroup group(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* inRow = c.source + (size_t)y * W * 3;
        u16* outRow = c.destination + (size_t)y * W * 3;
        auto centreOf = [&](size_t xx, int* L0, u16*) { *L0 = c.plane[(size_t)y * W + xx]; };
        for (size_t x = 0; x < W; ++x) {
            if (!Full) {
                if (const int run = group.wide<kHue>(c, x, (int)y, centreOf)) {
                    hueFinish8<Sky>(group.soa, inRow + 3 * x, outRow + 3 * x, t);
                    x += (size_t)run - 1;
                    continue;
                }
            }
            const u16* in = inRow + 3 * x;
            u16* out = outRow + 3 * x;
            const Sums* grouped = group.at<kHue>(c, x, (int)y, centreOf);
            const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float wgt = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            float f[3] = {c0[0], c0[1], c0[2]};
            if (wgt > 0.0f) {
                const int L0 = c.plane[(size_t)y * W + x];
                const Sums s = grouped ? *grouped : accumulate<kHue>(c, (int)x, (int)y, L0);
                if (s.g > 0.0f) {  // an empty neighbourhood keeps the source pixel
                    const float inv = 1.0f / s.g;
                    const float e = s.d * inv;
                    const float h = hueWeight<Sky && !Full>(s, t);
                    for (int k = 0; k < 3; ++k) {
                        const float sm = (1.0f - e) * inv * MP_SAMPLE_SCALE * s.a[k] + e * c0[k];
                        f[k] = sm * h + (1.0f - h) * c0[k];
                    }
                }
                if (Full) MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
            }
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(f[k]) * 65535.0f);
        }
    }
}

int runNeighbourhood(int width, int height, u16* src, u16* dst, Params* params, int mode, bool sky = false) {
    const bool banding = mode == kBanding;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    int r = 1, t = 1;
    if (mode == kVariance || mode == kAberration) {
        const float span = mode == kVariance ? 50.0f : 30.0f;
        r = std::clamp((int)(params->p[0][0] * span * params->previewscalingfactor * params->unit_kernel_multiplier),
                       1, 500);
        t = 1;
    } else if (mode != kColour) {
        MP_FrameKernelRadius(params, params->p[0][0], &r, &t);
    } else {
        const int r0 = std::clamp(
            (int)(params->p[0][0] * 50.0f / 3.0f * params->previewscalingfactor * params->unit_kernel_multiplier), 0,
            500);
        r = r0 - r0 % 4;
        t = 4;
        if (r < 1) r = 1, t = 1;
    }
    c.i[0] = r;
    c.i[1] = t;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = mode == kHue ? (params->p[1][0] * 0.999f + 0.001f) * 2.0f : params->p[1][0];
    if (mode == kVariance) c.f[0] = params->p[1][0] * 0.999f + 0.001f;
    c.f[1] = 65535.0f / (((float)r * 2.0f) * (float)r);
    c.f[2] = params->p[2][2];
    c.f[3] = params->p[2][3];
    c.f[4] = params->p[2][4];
    // The offset of the range weights 1 / (|d| / 65535 + offset) the mode's table worker writes
    // (the eight-lane sums compute them).
    c.f[8] = mode == kBanding ? 0.010000001f : mode == kColour ? 0.001f : mode == kClouds ? 0.01f : 0.05f;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    if (mode == kAberration) {
        c.f[0] = params->p[1][0] * 20.0f;
        c.f[1] = 65535.0f / (float)(r * r);  // exp(-(kx² + ky²) / R²)
        MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
        c.geometrySlot = 3;
    }
    // Scratch after the output block: the luminance plane, the planar copy of the picture that
    // the grouped sums read and the flattened disc of the eight-lane sums.
    const size_t n = (size_t)width * (size_t)height;
    const size_t planes = alignUp(n * 2 * 4);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, planes + MP_NeighbourhoodDiscBytes(params, r, t));
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    void* discMem = static_cast<char*>(scope.extra()) + planes;
    rc = MP_PrepareGeometrySets(width, height, c.geometrySlot, params);
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.plane = plane;
        c.aux = plane + n;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
        if (rc == MP_SUCCESS) rc = MP_FrameOnePass(MP_SplitRGBPlanesWorker, params, height);
    }
    if (rc == MP_SUCCESS) rc = MP_TMCalcKernelWeights(r, c.f[1], std::clamp<int>(params->lx_max, r, 500));
    if (rc == MP_SUCCESS) {
        c.ftable = static_cast<const float*>(MP_NeighbourhoodDiscFill(discMem, params, r, t, width, c.f[1]));
        MP_JobContext = c;
        if (mode == kHue)
            rc = MP_FrameTablePass(MP_ColorSmoothTableWorker, params, MP_FrameAllThreadJobs());
        else if (mode == kAberration)
            rc = MP_FrameTablePass(MP_ChannelSmoothTableWorker, params, MP_FrameTableJobs());
        else if (mode == kVariance)
            rc = MP_FrameTablePass(MP_ImageSmoothTableWorker, params, MP_FrameAllThreadJobs());
        else if (mode == kClouds)
            rc = MP_FrameTablePass(MP_ColorCloudsTableWorker, params, MP_FrameTableJobs());
        else
            rc = MP_FrameTablePass(banding ? MP_DeNoiseBandingTableWorker : MP_DeNoiseColorTableWorker, params,
                                   MP_FrameTableJobs());
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        MP_TaskFunc worker = banding ? (full ? bandingWorker<true> : bandingWorker<false>)
                                     : (full ? colorWorker<true> : colorWorker<false>);
        if (mode == kHue) worker = full ? hueWorker<true, false> : (sky ? hueWorker<false, true> : hueWorker<false, false>);
        if (mode == kClouds) worker = full ? cloudsWorker<true> : cloudsWorker<false>;
        if (mode == kVariance) worker = full ? varianceWorker<true> : varianceWorker<false>;
        if (mode == kAberration) worker = full ? aberrationWorker<true> : aberrationWorker<false>;
        rc = MP_FrameRowPasses(worker, params, height, mode == kColour ? 4 : 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelDeNoiseBanding(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kBanding);
}

int MP_calcPixelDeNoiseColor(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kColour);
}

int MP_calcPixelColorSmooth(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kHue, false);
}

int MP_calcPixelSkySmooth(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kHue, true);
}

int MP_calcPixelColorClouds(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kClouds);
}

int MP_calcPixelDeNoiseVariance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kVariance);
}

int MP_calcPixelChromaticAberration(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runNeighbourhood(width, height, src, dst, params, kAberration);
}
