// Two filters on the luminance-guided average of the edge-preserving smoothing (weights by
// distance and by the reciprocal luminance difference): the per-channel smoothing moves each
// colour channel towards the average by its own share; the veiling-glare removal pushes every
// channel away from it by a power of the difference, bringing back contrast lost to haze.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/smooth/mp_disc_lanes.h"
#include "filters/smooth/mp_smooth.h"
#include "filters/smooth/mp_smooth_avx2.h"
#include "tonemap/mp_tonemap.h"

// Two entry points load their strengths into a context and pass it to one shared driver, which
// sizes the kernel and scratch memory, then runs its passes in a fixed order: lookup tables,
// luminance plane, planar copy, filtered rows. The row workers take weighted colour sums from a
// per-job group cache that handles eight or four pixels at once, with a scalar loop as fallback.
// They finish each pixel directly in 16-bit units or, when a full mix is needed, in the unit
// range. Range weights sit in a table mirrored around index 65536, so a signed luminance
// difference can index it.
void MP_ChannelSmoothTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float d = 1.0f / ((float)i * MP_SAMPLE_SCALE + 0.05f);
        MP_DifferenceTable[65536 + i] = d;
        if (i > 0) MP_DifferenceTable[65536 - i] = d;
    }
}

// The flattened disc and the eight-lane colour sums of the neighbourhood filters
// (mp_denoise_banding.cpp).
size_t MP_NeighbourhoodDiscBytes(const Params* p, int r, int t);
const void* MP_NeighbourhoodDiscFill(void* mem, const Params* p, int r, int t, int width, float scale);
int MP_NeighbourhoodColourSumsWide(const MP_FilterJobContext& c, int x, int y, float (*soa)[8]);

namespace {

// Context: i[0] ks, i[1] ls, i[2] panorama; f[1] kernel weight scale, f[2..4] channel shares,
// f[8] the range table's offset; ftable the flattened disc.
struct Sums {
    // Neither sum is divided yet: the average is c / g, and g can be 0, so the workers test it
    // before dividing.
    float g, c[3];
};

inline Sums accumulate(const MP_FilterJobContext& c, int x, int y) {
    const int W = (int)c.width, H = (int)c.height;
    const int ks = c.i[0], ls = c.i[1];
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    const int Lc = c.plane[(size_t)y * W + x];
    // Shifting the base by the centre luminance lets the neighbour's luminance index D directly:
    // with Lc = 300, a neighbour of 100 reads entry 65336, the weight for a difference of 200.
    const float* D = MP_DifferenceTable + 65536 - Lc;
    int y1 = -ks;
    if (pano) {
        // A panorama starts at the top image row whatever the step, while other images move in
        // from -ks by whole steps and so keep the sampling lattice. With ks = 5, ls = 2 and y = 2
        // the first offset is -2 here and -1 there.
        if (y - ks < 0) y1 = -y;
    } else {
        while (y + y1 < 0) y1 += ls;
    }
    const int y2 = y + ks >= H - 1 ? H - 1 - y : ks;
    Sums s{0.0f, {0.0f, 0.0f, 0.0f}};
    for (int ky = y1; ky <= y2; ky += ls) {
        // Half-width of the disc on this row. The lx table is centred on 500, so an offset below
        // -500 would read before its start.
        const int lx = std::min<int>(p->lx[500 + ky], 501);
        const size_t row = (size_t)(y + ky) * W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        // Sampling starts at -lx, so the centre column counts only when a whole number of steps
        // reaches it: lx = 5 with ls = 2 visits -5, -3, -1, 1, 3 and 5.
        int x1 = -lx, x2 = lx;
        if (!pano) {
            while (x + x1 < 0) x1 += ls;
            if (x + lx >= W - 1) x2 = W - 1 - x;
        }
        for (int kx = x1; kx <= x2; kx += ls) {
            // Panorama columns wrap with a true modulo, also on images narrower than the kernel.
            const int cx = pano ? MP_FrameColumn(x + kx, W, true) : x + kx;
            // A table row holds 1001 weights for offsets -500..500. A half-width of 501 would run
            // into the neighbouring row, so that weight is computed with the same scale instead.
            const float kw = kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[1]);
            const float g = kw * D[c.plane[row + cx]];
            const u16* px = c.source + (row + cx) * 3;
            s.g += g;
            s.c[0] += g * (float)px[0];
            s.c[1] += g * (float)px[1];
            s.c[2] += g * (float)px[2];
        }
    }
    return s;
}

// The sums of accumulate for the pixels of the current group (eight in AVX2 lanes where they lie
// inside the image, else four), computed when x starts one; null when x is summed on its own.
struct SumGroup {
    // Must stay declared before eight: members are initialised in declaration order, and eight
    // reads groups.on.
    MP_LanesGroups groups;
    bool eight;
    // Count 0 and row -1 mean that no group is held yet, so the first lookup in at cannot match.
    size_t start = (size_t)-1, count = 0;
    int row = -1;
    Sums s[8];
    // The finishers use aligned loads. A row of eight floats is exactly 32 bytes, so aligning the
    // array aligns each row.
    alignas(32) float soa[5][8];  // the sums of an AVX2 group as lanes: g, c[0..2]
    explicit SumGroup(const MP_FilterJobContext& c)
        : groups(c, c.i[0], c.i[2] != 0, MP_NeighbourhoodGroupedSums && c.aux),
          eight(groups.on && c.i[2] == 0 && MP_SimdLevelInUse() >= MP_SimdLevel::AVX2) {}
    // The sums of an AVX2 group starting at x, or 0 when none starts.
    int wide(const MP_FilterJobContext& c, size_t x, int y) {
        const int n = eight ? MP_NeighbourhoodColourSumsWide(c, (int)x, y, soa) : 0;
        // Returning before s, start and count are touched keeps a four-lane group alive while the
        // fast workers probe for an eight-lane one at its later pixels.
        if (n == 0) return 0;
        for (int l = 0; l < n; ++l) s[l] = Sums{soa[0][l], {soa[1][l], soa[2][l], soa[3][l]}};
        start = x, count = (size_t)n, row = y;
        return n;
    }
    // Tries the held group first, then a new eight-lane group, then a four-lane one. The pointer
    // refers to s, which the next group overwrites, so it must be used before the next call.
    const Sums* at(const MP_FilterJobContext& c, size_t x, int y) {
        if (y == row && x >= start && x < start + count) return &s[x - start];
        if (wide(c, x, y)) return &s[0];
        if (groups.starts(x)) {
            // One table base per lane, each shifted by that pixel's own luminance as D is in
            // accumulate.
            const float* T[4];
            for (int l = 0; l < 4; ++l) {
                const size_t xl = x + (size_t)l < c.width ? x + (size_t)l : x;  // beyond the edge: unused
                T[l] = MP_DifferenceTable + 65536 - c.plane[(size_t)y * c.width + xl];
            }
            float g[4], a[4][3];
            MP_DiscLanesColourSums(c, (int)x, y, c.i[0], c.i[1], c.i[2] != 0, groups.inner(x), c.f[1], T, g, a);
            for (int l = 0; l < 4; ++l) s[l] = Sums{g[l], {a[l][0], a[l][1], a[l][2]}};
            start = x, count = 4, row = y;
            return &s[0];
        }
        return nullptr;
    }
};

// Lets these functions use AVX2 without building the whole file for it. They may run only on a
// processor that has it; the workers ensure this by calling them only after wide returned a group,
// which requires eight.
#define CS_AVX2 __attribute__((target("avx2")))

// 1 / g where g > 0, else 0, per lane.
CS_AVX2 inline __m256 inverse8(__m256 g) {
    // Division by 0 gives infinity, but the comparison mask is all zero bits there, so the result
    // becomes 0; for g = 4 the mask keeps 0.25.
    return _mm256_and_ps(_mm256_div_ps(_mm256_set1_ps(1.0f), g), _mm256_cmp_ps(g, _mm256_setzero_ps(), _CMP_GT_OQ));
}

// The simple paths of the workers for the eight pixels x .. x+7 (in, out at pixel x) from the
// group's sums: each the per-pixel operations in the same order, eight pixels per
// instruction.
CS_AVX2 void channelFinish8(const float (*soa)[8], const u16* in, u16* out, const float k[3]) {
    __m256 px[3], o[3];
    MP_SmoothPixels8(in, px);
    const __m256 inv = inverse8(_mm256_load_ps(soa[0]));
    for (int j = 0; j < 3; ++j) {
        const __m256 kj = _mm256_set1_ps(k[j]);
        o[j] = _mm256_add_ps(_mm256_mul_ps(px[j], _mm256_sub_ps(_mm256_set1_ps(1.0f), kj)),
                             _mm256_mul_ps(_mm256_mul_ps(_mm256_load_ps(soa[j + 1]), inv), kj));
    }
    MP_SmoothStoreWrap8(out, o);
}

CS_AVX2 void glareFinish8(const float (*soa)[8], const u16* in, const u16* L, u16* out, float s) {
    __m256 px[3], o[3];
    MP_SmoothPixels8(in, px);
    const __m256 g = _mm256_load_ps(soa[0]);
    const __m256 some = _mm256_cmp_ps(g, _mm256_setzero_ps(), _CMP_GT_OQ);
    const __m256 inv = inverse8(g);
    const __m256 m = _mm256_i32gather_ps(
        MP_CurveLUT, MP_Avx2U16x8(L), 4);
    const __m256 sv = _mm256_set1_ps(s), keepS = _mm256_set1_ps(1.0f - s), keepM = _mm256_sub_ps(_mm256_set1_ps(1.0f), m);
    const __m256 lo = _mm256_setzero_ps(), hi = _mm256_set1_ps(65535.0f);
    for (int j = 0; j < 3; ++j) {
        const __m256 S = px[j];
        // Lanes without any weight take the pixel itself as their average, so their difference is
        // 0.
        const __m256 A = _mm256_blendv_ps(S, _mm256_mul_ps(_mm256_load_ps(soa[j + 1]), inv), some);
        // Clearing the sign bit gives the absolute difference, which is truncated to a table
        // index. A value too large for an int converts to the most negative one; the max turns
        // that into 0, so the gather stays inside the table.
        const __m256i d = _mm256_max_epi32(
            _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(A, S))),
                             _mm256_set1_epi32(65535)),
            _mm256_setzero_si256());
        const __m256 T = _mm256_mul_ps(_mm256_i32gather_ps(MP_ValueTable, d, 4), hi);
        const __m256 V = _mm256_blendv_ps(_mm256_add_ps(S, T), _mm256_sub_ps(S, T), _mm256_cmp_ps(A, S, _CMP_GT_OQ));
        const __m256 v = _mm256_add_ps(_mm256_mul_ps(keepS, S), _mm256_mul_ps(sv, V));
        // MP_ClampF(v, 0, 65535): lo > v ? lo : (v > hi ? hi : v)
        const __m256 F = _mm256_blendv_ps(_mm256_blendv_ps(v, hi, _mm256_cmp_ps(v, hi, _CMP_GT_OQ)), lo,
                                          _mm256_cmp_ps(lo, v, _CMP_GT_OQ));
        o[j] = _mm256_add_ps(_mm256_mul_ps(m, F), _mm256_mul_ps(keepM, S));
    }
    MP_SmoothStoreWrap8(out, o);
}

// Full works in the unit range and applies the region weight and the final mix; the other variant
// skips both and can therefore finish whole eight-lane groups at once.
template <bool Full>
void channelSmoothWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float k[3] = {c.f[2], c.f[3], c.f[4]};
    // Local to the job, so threads never share a cached group.
    SumGroup group(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (!Full) {
                if (const int run = group.wide(c, x, (int)y)) {
                    channelFinish8(group.soa, in, out, k);
                    // The loop header adds the last step: for a run of 8, x moves by 7 here and by
                    // 1 there, and both pointers move by 21 + 3 samples.
                    x += (size_t)run - 1, in += 3 * (run - 1), out += 3 * (run - 1);
                    continue;
                }
            }
            // Asked for before the region weight is known, because a four-lane group is formed
            // only at its first pixel. Skipping that pixel would send the rest of the group
            // through accumulate.
            const Sums* grouped = group.at(c, x, (int)y);
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                if (wgt > 0.0f) {
                    const Sums s = grouped ? *grouped : accumulate(c, (int)x, (int)y);
                    const float inv = s.g > 0.0f ? 1.0f / s.g : 0.0f;  // an empty support averages to 0
                    for (int j = 0; j < 3; ++j)
                        f[j] = (1.0f - k[j]) * c0[j] + k[j] * s.c[j] * inv * MP_SAMPLE_SCALE;
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
            } else {
                const Sums s = grouped ? *grouped : accumulate(c, (int)x, (int)y);
                const float inv = s.g > 0.0f ? 1.0f / s.g : 0.0f;
                // With a sample of 40000, an average of 30000 and a share of 0.25 this gives 30000
                // + 7500 = 37500.
                for (int j = 0; j < 3; ++j) out[j] = (u16)((float)in[j] * (1.0f - k[j]) + (s.c[j] * inv) * k[j]);
            }
        }
    }
}

template <bool Full>
void veilingGlareWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float s = c.f[2];
    SumGroup group(c);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (!Full) {
                if (const int run = group.wide(c, x, (int)y)) {
                    const u16* L = c.plane + (size_t)y * W + x;
                    glareFinish8(group.soa, in, L, out, s);
                    x += (size_t)run - 1, in += 3 * (run - 1), out += 3 * (run - 1);
                    continue;
                }
            }
            const Sums* grouped = group.at(c, x, (int)y);
            // The curve, read at the pixel's luminance, sets how much of the result is used: 0
            // keeps the pixel, 1 takes the filtered value whole.
            const float m = MP_CurveLUT[c.plane[(size_t)y * W + x]];
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                if (wgt > 0.0f) {
                    const Sums sum = grouped ? *grouped : accumulate(c, (int)x, (int)y);
                    const float inv = sum.g > 0.0f ? 1.0f / sum.g : 0.0f;
                    for (int j = 0; j < 3; ++j) {
                        // An empty support has no average: the pixel stays.
                        const float A = sum.g > 0.0f ? sum.c[j] * inv * MP_SAMPLE_SCALE : c0[j];
                        const int d = std::min((int)(fabsf(A - c0[j]) * 65535.0f), 65535);
                        const float V = A > c0[j] ? c0[j] - MP_ValueTable[d] : c0[j] + MP_ValueTable[d];
                        const float F = MP_FrameClamp01((1.0f - s) * c0[j] + s * V);
                        f[j] = m * F + (1.0f - m) * c0[j];
                    }
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
            } else {
                const Sums sum = grouped ? *grouped : accumulate(c, (int)x, (int)y);
                const float inv = sum.g > 0.0f ? 1.0f / sum.g : 0.0f;
                for (int j = 0; j < 3; ++j) {
                    const float S = (float)in[j];
                    const float A = sum.g > 0.0f ? sum.c[j] * inv : S;
                    const int d = std::min((int)fabsf(A - S), 65535);
                    // For S = 20000, A = 30000 and s = 0.5 the index is 10000 and the table holds
                    // about 0.244, so V is about 20000 - 16000 = 4000 and the blend below gives
                    // about 12000.
                    const float V = A > S ? S - MP_ValueTable[d] * 65535.0f : S + MP_ValueTable[d] * 65535.0f;
                    // The push can leave the sample range: S = 2000 and A = 12000 with s = 0.5
                    // would give about -6000. Clamping comes before the mix with m, so both parts
                    // of that mix are valid samples.
                    const float F = MP_ClampF((1.0f - s) * S + s * V, 0.0f, 65535.0f);
                    out[j] = (u16)(m * F + (1.0f - m) * S);
                }
            }
        }
    }
}

// Shared driver: regions, kernel weights, tables, luminance plane, row passes, copy-back.
int runLuminanceGuided(int width, int height, u16* src, u16* dst, Params* params, MP_FilterJobContext c,
                       int geometrySlot, int comboSlot, MP_TaskFunc table, MP_TaskFunc blend, MP_TaskFunc fast) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = geometrySlot;
    c.curveSlot = -1;
    int ks = 1, ls = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &ks, &ls);
    c.i[0] = ks;
    c.i[1] = ls;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    // For ks = 10 this is 65535 / 200 = 327.675. The weight table, the disc and the weights
    // computed beyond the table must all use this one scale.
    c.f[1] = 65535.0f / (((float)ks * 2.0f) * (float)ks);
    MP_FrameReadCombo(params, comboSlot, &c.blendMode, &c.opacity);
    // Scratch after the output block: the luminance plane, the planar copy of the picture that
    // the grouped sums read and the flattened disc of the eight-lane sums.
    const size_t n = (size_t)width * (size_t)height;
    // Four 16-bit planes, one for luminance and three for colour, rounded up to a multiple of 16
    // bytes so that the disc starts at a 16-byte step: n = 3 needs 24 bytes and takes 32.
    const size_t planes = (n * 2 * 4 + 15) / 16 * 16;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, planes + MP_NeighbourhoodDiscBytes(params, ks, ls));
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    void* discMem = static_cast<char*>(scope.extra()) + planes;
    rc = MP_PrepareGeometrySets(width, height, geometrySlot, params);
    // Only lack of memory and an abort stop the run here; any other code is replaced by the result
    // of the kernel weights. The clamp requires ks to be at most 500.
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED)
        rc = MP_TMCalcKernelWeights(ks, c.f[1], std::clamp<int>(params->lx_max, ks, 500));
    if (rc == MP_SUCCESS) {
        c.ftable = static_cast<const float*>(MP_NeighbourhoodDiscFill(discMem, params, ks, ls, width, c.f[1]));
        // The assignment stores a copy, so later changes to c must be published again before the
        // pass that needs them.
        MP_JobContext = c;
        rc = MP_FrameTablePass(table, params, MP_FrameAllThreadJobs());
    }
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.plane = plane;
        // A non-null aux is also what permits grouped sums in SumGroup.
        c.aux = plane + n;
        MP_JobContext = c;
        // Both planes must be complete before the filter pass, since a row there reads neighbours
        // above and below its own job's range.
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
        if (rc == MP_SUCCESS) rc = MP_FrameOnePass(MP_SplitRGBPlanesWorker, params, height);
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        // Rows go to the scratch block because the sums read unfiltered neighbours from source;
        // writing in place would feed finished pixels into later sums.
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? blend : fast, params, height, 1);
    }
    // Reached after a failed pass too, with the failing code in rc.
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

// Fills three tables for its index range. The six curve points lie interleaved in q and are passed
// as the even entries followed by the odd ones.
void MP_VeilingGlareTableWorker(TaskFuncParams job) {
    const float s = static_cast<const MP_FilterJobContext*>(job.context)->f[2];
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    // An exponent below 1 lifts small differences the most: at s = 1 it is 0.5, and a difference
    // of 0.04 becomes 0.2.
    const float e = 1.0f - s * 0.5f;
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_ValueTable[i] = powf(x, e);
        // The offset bounds the weight at equal luminance to about 100, against 20 for the channel
        // smoothing, so this average favours similar pixels more strongly. The value must match
        // c.f[8] in MP_calcPixelVeilingGlare.
        const float d = 1.0f / (x + 0.010000001f);
        MP_DifferenceTable[65536 + i] = d;
        if (i > 0) MP_DifferenceTable[65536 - i] = d;
    }
}
void MP_VeilingGlareBlendWorker(TaskFuncParams job) { veilingGlareWorker<true>(job); }
void MP_VeilingGlareFastWorker(TaskFuncParams job) { veilingGlareWorker<false>(job); }

int MP_calcPixelVeilingGlare(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_FilterJobContext c{};
    // The parameters are checked only later, in the driver, so a null pointer must not be read
    // here.
    if (params) c.f[2] = params->p[1][0];
    c.f[8] = 0.010000001f;  // the offset of MP_VeilingGlareTableWorker's range weights
    // Parameter slots here: 0 kernel radius, 1 strength, 2 curve points, 3 blend mode and opacity,
    // 4 geometry.
    return runLuminanceGuided(width, height, src, dst, params, c, 4, 3, MP_VeilingGlareTableWorker,
                              MP_VeilingGlareBlendWorker, MP_VeilingGlareFastWorker);
}

void MP_ChannelSmoothBlendWorker(TaskFuncParams job) { channelSmoothWorker<true>(job); }
void MP_ChannelSmoothFastWorker(TaskFuncParams job) { channelSmoothWorker<false>(job); }

int MP_calcPixelChannelSmooth(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_FilterJobContext c{};
    if (params) {
        c.f[2] = params->p[1][0];
        c.f[3] = params->p[2][0];
        c.f[4] = params->p[3][0];
    }
    c.f[8] = 0.05f;  // the offset of MP_ChannelSmoothTableWorker's range weights
    // Three channel shares take slots 1 to 3, which puts the blend settings in slot 4 and the
    // geometry in slot 5.
    return runLuminanceGuided(width, height, src, dst, params, c, 5, 4, MP_ChannelSmoothTableWorker,
                              MP_ChannelSmoothBlendWorker, MP_ChannelSmoothFastWorker);
}
