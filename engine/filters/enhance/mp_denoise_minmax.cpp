// Min-max de-noise: every pixel is scaled by the ratio of its 3x3 mean luminance to its own,
// pulled back towards 1 where the neighbourhood's luminance spread is large (edges, texture).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

// Builds the two lookup tables, then rescales each pixel's three channels by one common factor
// taken from a luminance plane. minMaxRun fixes the order: the luminance pass fills the plane, the
// table pass fills MP_CurveLUT and MP_ValueTable, and only then do the row workers run, since they
// read all three. The full worker adds region weight and final mix; the fast one skips both and
// can process eight pixels at once with AVX2. One entry point filters into a separate buffer and
// hands it to MP_FrameFinish, the other writes straight into the caller's output.
void MP_DeNoiseMinMaxTableWorker(TaskFuncParams job) {
    const float* q = job.params->p[1];
    // For this worker ystart and yend are table indices, not image rows.
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
    // One ninth over the luminance: a sum of nine samples times this entry is mean over own value.
    // For luminance 1000 and sum 9900 that is about 1.1. The 0.001 keeps entry 0 finite.
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = 0.111111f / ((float)i + 0.001f);
}

namespace {

// Context: f[0] b; plane; i[0] panorama.
inline float factorAt(const MP_FilterJobContext& c, int x, int y, float a, float g) {
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    const u16* L = c.plane;
    const int cv = L[(size_t)y * W + x];
    // Border rows are repeated, not dropped, because the one-ninth in the table relies on exactly
    // nine samples.
    const int rows[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
    const int cols[3] = {MP_FrameColumn(x - 1, W, pano), x, MP_FrameColumn(x + 1, W, pano)};
    int mx = 0, mn = 65535, S = 0;
    for (int ry : rows) {
        const u16* row = L + (size_t)ry * W;
        for (int cx : cols) {
            const int v = row[cx];
            mx = std::max(mx, v);
            mn = std::min(mn, v);
            S += v;
        }
    }
    // A black centre would give a huge ratio from entry 0, and a flat neighbourhood has nothing to
    // smooth; both keep the factor 1.
    if (cv >= 1 && mx - mn >= 1) {
        const float r = MP_MinF((float)(mx - mn) * MP_SAMPLE_SCALE * (a + 1.0f), 1.0f);
        // r = 1 cancels the correction, r = 0 applies the whole ratio, and g then scales what is
        // left. With ratio 1.2, r = 0.5 and g = 0.9 the factor goes 1.2, 1.1, 1.09.
        return ((float)S * MP_ValueTable[cv] * (1.0f - r) + r) * g + (1.0f - g);
    }
    return 1.0f;
}

// Enables AVX2 for single functions only, so they may be called only after the run-time level
// check in minMaxWorker.
#define MINMAX_AVX2 __attribute__((target("avx2")))

// The pixels x .. x+7 of the fast rows in AVX2 lanes, every 3 x 3 column inside the row
// (1 <= x, x + 8 <= W - 1): factorAt's integers (maximum, minimum and sum of the nine
// luminances), its float operations in its order with the table entry 0.111111 / (cv + 0.001)
// computed as the table worker does (exact operations, the same bits), then the fast worker's
// factor, clamp and truncation. r0 .. r2 are the rows above, at and below (clamped at the edges).
MINMAX_AVX2 inline void minMaxFast8(const u16* r0, const u16* r1, const u16* r2, const u16* in, u16* out, __m256 a1,
                                    __m256 g, __m256 g1) {
    const u16* rows[3] = {r0, r1, r2};
    // All bits set is 65535 in the unsigned 16-bit comparison, the right start for a minimum.
    __m128i mx = _mm_setzero_si128(), mn = _mm_set1_epi16(-1);
    __m256i S = _mm256_setzero_si256();
    for (const u16* row : rows)
        for (int dx = -1; dx <= 1; ++dx) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + dx));
            mx = _mm_max_epu16(mx, v);
            mn = _mm_min_epu16(mn, v);
            // Widened to 32 bits first, as nine samples can reach 589815.
            S = _mm256_add_epi32(S, _mm256_cvtepu16_epi32(v));
        }
    const __m256i cv = MP_Avx2U16x8(r1);
    const __m256i d = _mm256_sub_epi32(_mm256_cvtepu16_epi32(mx), _mm256_cvtepu16_epi32(mn));
    const __m256i one = _mm256_set1_epi32(1);
    // Integer compares offer greater-than only, so the test cv >= 1 and d >= 1 is built as the
    // negation of 1 > cv or 1 > d.
    const __m256i on = _mm256_andnot_si256(
        _mm256_or_si256(_mm256_cmpgt_epi32(one, cv), _mm256_cmpgt_epi32(one, d)), _mm256_set1_epi32(-1));
    const __m256 onef = _mm256_set1_ps(1.0f);
    const __m256 r = _mm256_min_ps(onef, _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(d),
                                                                     _mm256_set1_ps(MP_SAMPLE_SCALE)), a1));
    const __m256 t = _mm256_div_ps(_mm256_set1_ps(0.111111f), _mm256_add_ps(_mm256_cvtepi32_ps(cv), _mm256_set1_ps(0.001f)));
    __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(S), t), _mm256_sub_ps(onef, r)), r);
    f = _mm256_add_ps(_mm256_mul_ps(f, g), g1);
    // Lanes that fail the test take factor 1, as in factorAt's early result.
    f = _mm256_blendv_ps(onef, f, _mm256_castsi256_ps(on));
    const __m256 m = _mm256_i32gather_ps(MP_CurveLUT, cv, 4);
    const __m256 F = _mm256_add_ps(_mm256_mul_ps(m, f), _mm256_sub_ps(onef, m));
    __m256i ch[3];
    MP_Avx2LoadRGB48(in, &ch[0], &ch[1], &ch[2]);
    const __m256 lo = _mm256_setzero_ps(), hi = _mm256_set1_ps(65535.0f);
    for (__m256i& v : ch)
        v = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(v), F), lo), hi));
    MP_Avx2StoreRGB48(out, ch[0], ch[1], ch[2]);
}

// A fast row with AVX2: the first and the last pixels one by one, the others eight at a time.
MINMAX_AVX2 void minMaxFastRow8(const MP_FilterJobContext& c, int y, float a, float g, const u16* in, u16* out) {
    const int W = (int)c.width, H = (int)c.height;
    const u16* L = c.plane;
    const u16* r0 = L + (size_t)std::max(y - 1, 0) * (size_t)W;
    const u16* r1 = L + (size_t)y * (size_t)W;
    const u16* r2 = L + (size_t)std::min(y + 1, H - 1) * (size_t)W;
    const __m256 a1 = _mm256_set1_ps(a + 1.0f), gv = _mm256_set1_ps(g), g1 = _mm256_set1_ps(1.0f - g);
    // Repeats the scalar fast path, so pixels outside the lane groups follow the same formula.
    auto pixel = [&](int x) {
        const float f = factorAt(c, x, y, a, g);
        const float m = MP_CurveLUT[r1[x]];
        const float F = m * f + (1.0f - m);
        for (int k = 0; k < 3; ++k) out[3 * x + k] = (u16)MP_ClampF((float)in[3 * x + k] * F, 0.0f, 65535.0f);
    };
    int x = 0;
    // Column 0 has its left neighbour outside the row, which only factorAt resolves through
    // MP_FrameColumn.
    if (W > 0) pixel(x++);
    // A group also reads column x + 8, hence the 9. With W = 20 the groups start at 1 and 9, and
    // pixels 17 to 19 are done singly.
    for (; x + 9 <= W; x += 8)
        minMaxFast8(r0 + x, r1 + x, r2 + x, in + 3 * (size_t)x, out + 3 * (size_t)x, a1, gv, g1);
    for (; x < W; ++x) pixel(x);
}

template <bool Full>
void minMaxWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float b = c.f[0];
    // A stronger setting lowers a, so edges hold the factor back less, and raises g. At b = 0 g is
    // 0 and every factor becomes 1.
    const float a = 10.0f * (1.0f - powf(b, 4.0f));
    const float g = powf(b, 0.25f);
    const size_t W = c.width;
    const bool lanes8 = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        if (lanes8) {
            minMaxFastRow8(c, (int)y, a, g, in, out);
            continue;
        }
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (Full) {
                const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float o[3] = {s[0], s[1], s[2]};
                if (wgt > 0.0f) {
                    const float f = factorAt(c, (int)x, (int)y, a, g);
                    const float m = MP_CurveLUT[c.plane[(size_t)y * W + x]];
                    for (int k = 0; k < 3; ++k) o[k] = (1.0f - m) * s[k] + m * (f * s[k]);
                    // The curve value m is already mixed in above, so 1 is passed in its place to
                    // avoid applying it twice.
                    MP_FrameFinalMix(s, o, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(o[k] * 65535.0f);
            } else {
                const float f = factorAt(c, (int)x, (int)y, a, g);
                const float m = MP_CurveLUT[c.plane[(size_t)y * W + x]];
                const float F = m * f + (1.0f - m);
                for (int k = 0; k < 3; ++k) out[k] = (u16)MP_ClampF((float)in[k] * F, 0.0f, 65535.0f);
            }
        }
    }
}

}  // namespace

void MP_DeNoiseMinMaxWorker(TaskFuncParams job) { minMaxWorker<true>(job); }
void MP_DeNoiseMinMaxFastWorker(TaskFuncParams job) { minMaxWorker<false>(job); }

namespace {

// The run into `out` (not the source).
int minMaxRun(int width, int height, u16* src, u16* out, Params* params) {
    u16* plane = static_cast<u16*>(MP_MallocLarge((size_t)width * (size_t)height * 2));
    if (!plane) return MP_OUTOFMEMORY;
    int rc = MP_SUCCESS;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = -1;
    // The fourth root is undone by powf(b, 4) in the worker: a setting of 0.5 gives b of about
    // 0.83, a of about 5.2 and g of about 0.96.
    c.f[0] = 0.99f * powf(params->p[0][0], 0.25f);
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    // Only these two codes stop the run; any other result of the geometry step is overwritten by
    // the next pass.
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.source = src;
        c.plane = plane;
        MP_JobContext = c;
        // The whole plane must be ready before the row passes, since a pixel also reads luminances
        // from the rows next to its own.
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
        if (rc == MP_SUCCESS) rc = MP_FrameTablePass(MP_DeNoiseMinMaxTableWorker, params, MP_FrameTableJobs());
        if (rc == MP_SUCCESS) {
            c.destination = out;
            MP_JobContext = c;
            rc = MP_FrameRowPasses(full ? MP_DeNoiseMinMaxWorker : MP_DeNoiseMinMaxFastWorker, params, height);
        }
    }
    // Reached on success and failure alike, so the plane is released on every path after its
    // allocation.
    std::free(plane);
    return rc;
}

}  // namespace

int MP_calcPixelDeNoiseMinMax(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    const int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    return MP_FrameFinish(minMaxRun(width, height, src, out, params), out, dst, width, height);
}

int MP_DeNoiseMinMaxInto(int width, int height, u16* src, u16* out, Params* params) {
    // Equal buffers take the route with a separate output; the two sixes land in unnamed, unused
    // parameters.
    if (src == out) return MP_calcPixelDeNoiseMinMax(width, height, src, out, 6, 6, params);
    int rc = MP_FrameCheck(width, height, src, out, params);
    if (rc == MP_SUCCESS) rc = minMaxRun(width, height, src, out, params);
    // An abort raised during an otherwise successful run is still reported, while an earlier error
    // code is kept.
    return rc == MP_SUCCESS && MP_UI_GetAbort() ? MP_ABORTED : rc;
}
