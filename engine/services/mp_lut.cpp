// Colour look-up tables: application to an image and computation from the LUT settings.
#include "services/mp_lut.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "core/mp_blend.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "core/mp_tasks.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

namespace {

// Multiplying 65535 by this factor rounds to exactly 1.0 in single precision, so a full-scale
// sample lands on the last node with a fraction of 0 and needs no interpolation past the table.
constexpr float kScale = 1.5259022e-5f;  // single-precision value nearest 1/65535

// The comparisons are arranged so that a value that is not a number fails the first test and
// becomes 0. calcWorker relies on this after most of its steps.
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// ---------------------------------------------------------------------------------------------
// Application.

struct ApplyJob {
    // n is the number of nodes along one axis of the cube. A blendMode above 0 selects the worker
    // that mixes the LUT colour with the source pixel; 0 or less writes the LUT colour directly.
    int width = 0, height = 0, n = 0, blendMode = 0;
    // Holds n x n x n nodes of three floats, with red running fastest, then green, then blue. The
    // job only borrows the table and the image, so both must stay valid while the bands run.
    const float* lut = nullptr;
    u16* image = nullptr;
};
// One shared job for the bands of a run. MP_calcLUTtoImage fills it after taking its
// MP_EngineGuard and before starting the bands, which only read it; changing it while they run
// would mix two sets of inputs.
ApplyJob g_apply;

// The three floats of a node in lanes 0..2 (lane 3 zero), read without touching the float after
// them (the last node ends the table).
inline __m128 loadNode(const float* p) {
    const __m128 rg = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    return _mm_movelh_ps(rg, _mm_load_ss(p + 2));
}

// The lane is a template parameter because the shuffle instruction needs its selector as a
// compile-time constant.
template <int K>
inline __m128 broadcast(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(K, K, K, K));
}

// Trilinear interpolation with the three channels in the lanes of one vector: per channel the
// same products and sums in the same order as the plain form
//   c(g, b) = (1 - fr) x node(lo_r, g, b) + fr x node(hi_r, g, b)
//   b0 = (1 - fg) x c(lo_g, lo_b) + fg x c(hi_g, lo_b), b1 likewise at hi_b
//   out = (1 - fb) x b0 + fb x b1
// so the results are the same bits. The cube index and the eight node addresses are found once
// per pixel.
template <bool Blend>
inline void applyPixels(const ApplyJob& a, u16* px, size_t count) {
    const int N = a.n;
    const float* L = a.lut;
    // Distances in floats to the next node in green and in blue. For n = 33 they are 99 and 3267.
    // The cast comes first so that the products are formed in size_t.
    const size_t strideG = (size_t)N * 3, strideB = (size_t)N * N * 3;
    const __m128 scale = _mm_set1_ps(kScale), top = _mm_set1_ps((float)(N - 1));
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), full = _mm_set1_ps(65535.0f);
    MP_NoteVectorPath();
    for (size_t x = 0; x < count; ++x, px += 3) {
        // All three samples are read before the pixel is written, which is what makes the in-place
        // update work. v keeps the source colour in 0..1, because the blend below needs it again.
        const __m128 v = _mm_mul_ps(_mm_cvtepi32_ps(_mm_setr_epi32(px[0], px[1], px[2], 0)), scale);
        const __m128 u = _mm_mul_ps(v, top);
        // The position is not negative, so truncation gives the lower node. With n = 33 a sample
        // of 32768 becomes about 16.00024: node 16 with a fraction of about 0.00024.
        const __m128i ti = _mm_cvttps_epi32(u);
        const __m128 f = _mm_sub_ps(u, _mm_cvtepi32_ps(ti));
        // The indices leave the vector here because SSE2 has no 32-bit multiply that keeps the low
        // halves, and the address below needs several such products.
        alignas(16) int t[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(t), ti);
        int lo[3], step[3];
        for (int k = 0; k < 3; ++k) {
            lo[k] = t[k] < N - 1 ? t[k] : N - 1;
            // The step to the upper node is 1 up to node N - 2 and 0 at the last node, where the
            // upper corner then reads the same node instead of running past the table. With a
            // single node (n = 1) every step is 0.
            step[k] = lo[k] + 1 < N - 1 ? 1 : N - 1 - lo[k];
        }
        // For n = 33 and lower nodes red 1, green 2, blue 3 this gives ((3 x 33 + 2) x 33 + 1) x 3
        // = 10002 floats from the start of the table.
        const float* p = L + (((size_t)lo[2] * N + (size_t)lo[1]) * N + (size_t)lo[0]) * 3;
        const size_t dr = (size_t)step[0] * 3, dg = (size_t)step[1] * strideG, db = (size_t)step[2] * strideB;
        const __m128 fr = broadcast<0>(f), fg = broadcast<1>(f), fb = broadcast<2>(f);
        const __m128 wr = _mm_sub_ps(one, fr), wg = _mm_sub_ps(one, fg), wb = _mm_sub_ps(one, fb);
        // Interpolates along red between the node at q and its red neighbour. The four calls below
        // reduce the eight corners of the cell to four values, which green and then blue reduce to
        // one.
        auto red = [&](const float* q) {
            return _mm_add_ps(_mm_mul_ps(wr, loadNode(q)), _mm_mul_ps(fr, loadNode(q + dr)));
        };
        const __m128 c00 = red(p), c10 = red(p + dg), c01 = red(p + db), c11 = red(p + dg + db);
        const __m128 b0 = _mm_add_ps(_mm_mul_ps(wg, c00), _mm_mul_ps(fg, c10));
        const __m128 b1 = _mm_add_ps(_mm_mul_ps(wg, c01), _mm_mul_ps(fg, c11));
        __m128 out = _mm_add_ps(_mm_mul_ps(wb, b0), _mm_mul_ps(fb, b1));
        // Blending comes before the clamp, so the blend sees the unlimited LUT result next to the
        // source colour. The output array is also the first input. Blend is a compile-time
        // constant, so the unblended version carries no test per pixel.
        if (Blend) {
            alignas(16) float o[4], in[4];
            _mm_store_ps(o, out);
            _mm_store_ps(in, v);
            MP_BlendPixelByMode(o, in, o, a.blendMode);
            out = _mm_load_ps(o);
        }
        // clamp01 (a value that is not a number becomes 0), then the truncation to 16 bits.
        const __m128 below = _mm_cmplt_ps(out, one);
        // A value that is not a number fails this comparison and is first replaced by 1; the
        // greater-than-zero mask on the next line also fails for it and turns it into 0. Both
        // steps are needed to match clamp01.
        __m128 c = _mm_or_ps(_mm_and_ps(below, out), _mm_andnot_ps(below, one));
        c = _mm_and_ps(_mm_cmpgt_ps(out, zero), c);
        alignas(16) int s[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(s), _mm_cvttps_epi32(_mm_mul_ps(c, full)));
        px[0] = (u16)s[0];
        px[1] = (u16)s[1];
        px[2] = (u16)s[2];
    }
}

// The plain form of applyPixels (the Scalar level): each channel on its own, with the same
// products and sums in the same order, so the same bits.
template <bool Blend>
inline void applyPixelsPlain(const ApplyJob& a, u16* px, size_t count) {
    const int N = a.n;
    const float* L = a.lut;
    const size_t strideG = (size_t)N * 3, strideB = (size_t)N * N * 3;
    const float top = (float)(N - 1);
    for (size_t x = 0; x < count; ++x, px += 3) {
        float v[3], f[3];
        int lo[3], step[3];
        for (int k = 0; k < 3; ++k) {
            // The source values stay in v while the results go to out, because the blend needs
            // both at once and px is overwritten only at the end.
            v[k] = (float)(int)px[k] * kScale;
            const float u = v[k] * top;
            const int t = (int)u;  // u lies in 0 .. N - 1
            f[k] = u - (float)t;
            lo[k] = t < N - 1 ? t : N - 1;
            // The same edge rule as in applyPixels: a step of 0 at the last node keeps the upper
            // corners inside the table.
            step[k] = lo[k] + 1 < N - 1 ? 1 : N - 1 - lo[k];
        }
        const float* p = L + (((size_t)lo[2] * N + (size_t)lo[1]) * N + (size_t)lo[0]) * 3;
        const size_t dr = (size_t)step[0] * 3, dg = (size_t)step[1] * strideG, db = (size_t)step[2] * strideB;
        const float fr = f[0], fg = f[1], fb = f[2];
        const float wr = 1.0f - fr, wg = 1.0f - fg, wb = 1.0f - fb;
        float out[3];
        for (int k = 0; k < 3; ++k) {
            // q[k] and q[dr + k] are the same channel of two nodes next to each other in red,
            // since the channels of a node are stored side by side.
            auto red = [&](const float* q) { return wr * q[k] + fr * q[dr + k]; };
            const float c00 = red(p), c10 = red(p + dg), c01 = red(p + db), c11 = red(p + dg + db);
            const float b0 = wg * c00 + fg * c10;
            const float b1 = wg * c01 + fg * c11;
            out[k] = wb * b0 + fb * b1;
        }
        if (Blend) MP_BlendPixelByMode(out, v, out, a.blendMode);
        // clamp01 (a value that is not a number becomes 0), then the truncation to 16 bits.
        for (int k = 0; k < 3; ++k) {
            // The product is truncated, not rounded: 0.5 gives 32767.5 and is stored as 32767. The
            // other paths must do the same for the results to agree bit for bit.
            const float c = out[k] > 0.0f ? (out[k] < 1.0f ? out[k] : 1.0f) : 0.0f;
            px[k] = (u16)(int)(c * 65535.0f);
        }
    }
}

// Eight pixels at a time, one pixel in each lane: the same cube index, weights and per-channel
// products and sums in the same order as applyPixels, the nodes read by gathers.
__attribute__((target("avx2"))) void applyRowsAvx2(const ApplyJob& a, u32 y0, u32 y1) {
    const int N = a.n;
    const float* L = a.lut;
    // Only whole groups of eight pixels are handled here. The last width % 8 pixels of each row
    // are left untouched for applyWorker to finish.
    const size_t W = (size_t)a.width, n8 = W / 8;
    const __m256 scale = _mm256_set1_ps(kScale), top = _mm256_set1_ps((float)(N - 1));
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256i last = _mm256_set1_epi32(N - 1), i1 = _mm256_set1_epi32(1), i3 = _mm256_set1_epi32(3);
    // Node addresses are signed 32-bit float indices, as the gathers expect. 3 x n x n x n must
    // therefore fit in an int, which holds up to n = 894.
    const __m256i strideG = _mm256_set1_epi32(N * 3), strideB = _mm256_set1_epi32(N * N * 3);
    for (u32 y = y0; y < y1; ++y) {
        u16* px = a.image + (size_t)y * W * 3;
        for (size_t i = 0; i < n8; ++i, px += 24) {
            __m256i in[3];
            MP_Avx2LoadRGB48(px, &in[0], &in[1], &in[2]);
            __m256 f[3], w[3];
            __m256i lo[3], step[3];
            for (int k = 0; k < 3; ++k) {
                const __m256 u = _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(in[k]), scale), top);
                const __m256i t = _mm256_cvttps_epi32(u);
                f[k] = _mm256_sub_ps(u, _mm256_cvtepi32_ps(t));
                w[k] = _mm256_sub_ps(one, f[k]);
                lo[k] = _mm256_min_epi32(t, last);
                // min(lo + 1, N - 1) - lo, the vector form of the edge rule: 1 inside the cube and
                // 0 at the last node, separately for each pixel and axis.
                step[k] = _mm256_sub_epi32(_mm256_min_epi32(_mm256_add_epi32(lo[k], i1), last), lo[k]);
            }
            // Float index of node (lo_r, lo_g, lo_b) and the offsets to the upper nodes.
            const __m256i base = _mm256_mullo_epi32(
                _mm256_add_epi32(_mm256_mullo_epi32(
                                     _mm256_add_epi32(_mm256_mullo_epi32(lo[2], _mm256_set1_epi32(N)), lo[1]),
                                     _mm256_set1_epi32(N)),
                                 lo[0]),
                i3);
            const __m256i dr = _mm256_mullo_epi32(step[0], i3);
            const __m256i dg = _mm256_mullo_epi32(step[1], strideG), db = _mm256_mullo_epi32(step[2], strideB);
            // The four green and blue corners in the order that c[] uses below. The red neighbour
            // is added inside the gather, so eight nodes are covered by four base indices.
            const __m256i q[4] = {base, _mm256_add_epi32(base, dg), _mm256_add_epi32(base, db),
                                  _mm256_add_epi32(_mm256_add_epi32(base, dg), db)};
            __m256i out[3];
            for (int ch = 0; ch < 3; ++ch) {
                // Moving the base pointer by the channel lets one set of indices serve all three
                // channels. Each lane of a gather reads a single float, so the blue value of the
                // last node is the last float touched.
                const float* Lc = L + ch;
                __m256 c[4];  // (lo_g, lo_b), (hi_g, lo_b), (lo_g, hi_b), (hi_g, hi_b) after the red step
                for (int j = 0; j < 4; ++j)
                    c[j] = _mm256_add_ps(_mm256_mul_ps(w[0], _mm256_i32gather_ps(Lc, q[j], 4)),
                                         _mm256_mul_ps(f[0], _mm256_i32gather_ps(Lc, _mm256_add_epi32(q[j], dr), 4)));
                const __m256 b0 = _mm256_add_ps(_mm256_mul_ps(w[1], c[0]), _mm256_mul_ps(f[1], c[1]));
                const __m256 b1 = _mm256_add_ps(_mm256_mul_ps(w[1], c[2]), _mm256_mul_ps(f[1], c[3]));
                out[ch] = MP_Avx2Sample(_mm256_add_ps(_mm256_mul_ps(w[2], b0), _mm256_mul_ps(f[2], b1)));
            }
            // The group is written only after all three channels are computed from the samples
            // loaded at the top, so updating in place does not disturb the inputs.
            MP_Avx2StoreRGB48(px, out[0], out[1], out[2]);
        }
    }
}

// Handles the rows ystart to yend - 1 of one band and picks the code path once per band. Blending
// works pixel by pixel through MP_BlendPixelByMode, so only the unblended version can take the
// AVX2 path. Bands write separate rows and share nothing but the read-only job and table.
template <bool Blend>
void applyWorker(TaskFuncParams job) {
    const ApplyJob& a = *static_cast<const ApplyJob*>(job.context);
    const size_t W = (size_t)a.width;
    if (!Blend && MP_FrameUseAVX2()) {
        applyRowsAvx2(a, job.ystart, job.yend);
        // The right-hand columns that do not fill a group of eight. A width of 1003 leaves 3
        // pixels per row, starting at column 1000; applyPixels gives them the same bits as the
        // wide path would.
        const size_t rest = W % 8;
        if (rest)
            for (u32 y = job.ystart; y < job.yend; ++y) applyPixels<false>(a, a.image + ((size_t)y * W + W - rest) * 3, rest);
        return;
    }
    // The channels in SSE2 lanes are a vector path: at the Scalar level the plain form runs.
    if (MP_FrameVectorPathsEnabled())
        for (u32 y = job.ystart; y < job.yend; ++y) applyPixels<Blend>(a, a.image + (size_t)y * W * 3, W);
    else
        for (u32 y = job.ystart; y < job.yend; ++y) applyPixelsPlain<Blend>(a, a.image + (size_t)y * W * 3, W);
}

// ---------------------------------------------------------------------------------------------
// Calculation.

struct CalcJob {
    int n = 0;
    // Each node reads only its own entry of the source table, and reads it before the result for
    // that node is stored. Both tables use the node order of ApplyJob::lut.
    const float* source = nullptr;
    float* result = nullptr;
    // A copy of the settings, so all bands work from the same values whatever happens to the
    // caller's structure.
    SLutCalcSettings s{};
};
// Shared by the bands in the same way as g_apply: filled by MP_calcLUTtoLUTCalcWith before they
// start and only read afterwards.
CalcJob g_calc;

// A setting within 0.001 of its neutral value counts as neutral and its step is skipped entirely,
// including the clamp in that step. The neutral value is 0.5 for two-sided settings, 0 for amounts
// and 1 for the white point.
inline bool off(float v, float neutral) { return fabsf(v - neutral) > 0.001f; }

// A band is a range of blue indices, so each one writes its own contiguous slabs of n x n nodes. A
// node starts as the source colour mixed with its neutral colour, passes through the enabled steps
// in fixed order, is pulled back by the protections and is mixed once more. The masks use the hue,
// saturation and value of the neutral colour, so earlier steps do not shift them.
void calcWorker(TaskFuncParams job) {
    const CalcJob& j = *static_cast<const CalcJob*>(job.context);
    const SLutCalcSettings& S = j.s;
    const int N = j.n;
    // Switches and derived values, once per band.
    const bool compression = off(S.m_fCompression, 0.0f);
    const bool brightness = off(S.m_fBrightness, 0.5f);
    const bool contrast = off(S.m_fContrast, 0.5f);
    const bool saturation = off(S.m_fSaturation, 0.5f);
    const bool levels = off(S.m_fBlackPoint, 0.0f) || off(S.m_fWhitePoint, 1.0f);
    const bool darkGain = off(S.m_fBalanceBlack, 0.5f);
    const bool brightGain = off(S.m_fBalanceWhite, 0.5f);
    const bool pLights = off(S.m_fProtectLights, 0.0f), pMid = off(S.m_fProtectMidtones, 0.0f),
               pShadows = off(S.m_fProtectShadows, 0.0f), pSat = off(S.m_fProtectSaturation, 0.0f),
               pSkin = off(S.m_fProtectSkin, 0.0f), pSky = off(S.m_fProtectSky, 0.0f),
               pOrganic = off(S.m_fProtectOrganic, 0.0f);
    // Must list every switch whose step reads H0, S0 or V0, since these stay 0 when the conversion
    // is skipped. Compression, saturation and levels work from the current colour and are left out
    // on purpose.
    const bool needHSV = brightness || contrast || darkGain || brightGain || pLights || pMid || pShadows || pSat ||
                         pSkin || pSky || pOrganic;
    // The root is used twice, once when mixing in the source table and once in the final mix, so
    // with no other step active the total weight is the intensity itself. At 0.25 each mix uses
    // 0.5: neutral 0.4 and source 0.8 give 0.6, then 0.5, which is a quarter of the way.
    const float sI = sqrtf(S.m_fIntensity);
    const float b = 2.0f * S.m_fBrightness;
    // Maps settings of 0 to 1 onto -1 to 1, with 0 as neutral; negative values flatten the
    // contrast.
    const float kc = 2.0f * S.m_fContrast - 1.0f;
    float q = 2.0f * S.m_fSaturation;
    // Settings above the middle rise faster: 0.75 gives 1.5 and then about 2.76, and 1.0 gives
    // about 5.66. The curve meets the linear half at 1, so there is no jump at neutral.
    if (q > 1.0f) q = powf(q, 2.5f);
    const float top = (float)(N - 1);
    for (int ib = (int)job.ystart; ib < (int)job.yend; ++ib)
        for (int ig = 0; ig < N; ++ig)
            for (int ir = 0; ir < N; ++ir) {
                const size_t at = (((size_t)ib * N + ig) * N + ir) * 3;
                // The neutral colour of the node, that is, the input colour it stands for. The
                // entry point rejects n below 2, which keeps the divisor above 0.
                const float x0[3] = {(float)ir / top, (float)ig / top, (float)ib / top};
                float H0 = 0.0f, S0 = 0.0f, V0 = 0.0f;
                if (needHSV) MP_RGBToHSV(x0[0], x0[1], x0[2], &H0, &S0, &V0);
                float X[3];
                for (int k = 0; k < 3; ++k) X[k] = x0[k] + sI * (j.source[at + k] - x0[k]);
                if (compression) {
                    const float c = S.m_fCompression;
                    const float m = (X[0] + X[1] + X[2]) * 0.333333f;
                    // A tent weight: 1 at a mean of 0.5, falling to 0 at black and white, so the
                    // ends of the range keep their lightness.
                    const float w = 1.0f - 2.0f * fabsf(0.5f - m);
                    float h, sl, L;
                    MP_RGBToHSL(X[0], X[1], X[2], &h, &sl, &L);
                    // Pulls the lightness towards 0.5 by the compression amount, limited by the
                    // tent. A grey of 0.7 with c = 0.5 has w = 0.6: the pull gives 0.6, and 0.6 x
                    // 0.6 + 0.4 x 0.7 = 0.64.
                    const float L2 = clamp01(((1.0f - c) * L + 0.5f * c) * w + (1.0f - w) * L);
                    // A colour without saturation has no meaningful hue, so the new lightness is
                    // written directly to all three channels.
                    if (sl == 0.0f)
                        X[0] = X[1] = X[2] = L2;
                    else
                        MP_HSLToRGB(h, sl, L2, &X[0], &X[1], &X[2]);
                }
                if (brightness) {
                    if (b > 1.0f) {
                        // Brightening moves each channel towards 1 by a share that grows with V0,
                        // so a black node stays black. With the setting at 1.0 and V0 = 0.8 the
                        // share is 0.6, and a channel of 0.5 becomes 0.8.
                        const float f = (b - 1.0f) * 0.75f * V0;
                        for (float& v : X) v = clamp01(v * (1.0f - f) + f);
                    } else {
                        // Darkening multiplies by b at V0 = 0 and by 1 at V0 = 1, so bright nodes
                        // are kept. With the setting at 0.25 (b = 0.5) and V0 = 0.5 the factor is
                        // 1 - 0.75 x 0.5 = 0.625.
                        const float f = 1.0f - (1.0f - V0 * V0) * (1.0f - b);
                        for (float& v : X) v = clamp01(v * f);
                    }
                }
                if (contrast) {
                    // The gain around the pivot 0.5 is strongest at V0 = 0.5 and disappears at 0
                    // and 1. With the setting at 0.75 and V0 = 0.5, g is 0.5 and a channel of 0.7
                    // becomes 0.8.
                    const float g = sqrtf(1.0f - 2.0f * fabsf(V0 - 0.5f)) * kc;
                    for (float& v : X) v = clamp01((v - 0.5f) * g + v);
                }
                if (saturation) {
                    const float m = (X[0] + X[1] + X[2]) * 0.333333f;
                    // Scales the distance of each channel from the mean: q = 0 leaves grey, q = 1
                    // would change nothing.
                    for (float& v : X) v = clamp01((v - m) * q + m);
                }
                if (levels) {
                    // For settings within 0 to 1 the lower limit stays at or below 0.4999 and the
                    // upper at or above 0.5001. The two cannot meet, so the division by hi - lo is
                    // defined even with both settings at their extremes.
                    const float lo = std::max(S.m_fBlackPoint * 0.4999f, 0.001f);
                    const float hi = std::min(S.m_fWhitePoint * 0.4999f + 0.5001f, 1.0f);
                    // The floor keeps the division by m below defined for a black node.
                    const float m = std::max((X[0] + X[1] + X[2]) * 0.333333f, 0.001f);
                    const float t = (m - lo) * (1.0f / (hi - lo));
                    const float w = 1.0f - 2.0f * fabsf(m - 0.5f);
                    // t / m is one factor for all three channels, so their proportions survive
                    // until the clamp. The tent weight w limits the change to middle tones: with
                    // the black setting at 0.4 a mid grey of 0.5 falls to about 0.375.
                    for (float& v : X) v = clamp01(w * v * t / m + (1.0f - w) * v);
                }
                if (darkGain) {
                    // The gain runs from -0.5 to 2.5 over settings of 0 to 1, with 1 as neutral.
                    // At 0.7 it is 1.6; with V0 = 0.5 the weight p is 0.25, and a channel of 0.4
                    // becomes 0.16 + 0.3 = 0.46.
                    const float f = (S.m_fBalanceBlack - 0.5f) * 3.0f + 1.0f;
                    const float p = (1.0f - V0) * (1.0f - V0);
                    for (float& v : X) v = clamp01(p * v * f + (1.0f - p) * v);
                }
                if (brightGain) {
                    const float f = (S.m_fBalanceWhite - 0.5f) * 3.0f + 1.0f;
                    // This weight peaks at about 0.148 near V0 = 2/3 and is 0 at V0 = 1, so the
                    // gain acts on bright tones but leaves full-value nodes alone.
                    const float p = V0 * V0 * (1.0f - V0);
                    for (float& v : X) v = clamp01(p * v * f + (1.0f - p) * v);
                }
                // Moves the colour back towards the neutral one, undoing the source table as well
                // as the adjustments. Successive calls multiply: two protections of 0.5 leave a
                // quarter of the change.
                auto protect = [&](float a) {
                    for (int k = 0; k < 3; ++k) X[k] = (1.0f - a) * X[k] + a * x0[k];
                };
                if (pLights) protect(V0 * S.m_fProtectLights);
                if (pMid) protect((1.0f - 2.0f * fabsf(V0 - 0.5f)) * S.m_fProtectMidtones);
                if (pShadows) protect((1.0f - V0) * S.m_fProtectShadows);
                if (pSat) protect(S0 * S.m_fProtectSaturation);
                // The setting is used twice: as an argument of the membership function and as the
                // factor on its result.
                if (pSkin) protect(MP_CalcSkinMembership(H0, S0, V0, S.m_fProtectSkin) * S.m_fProtectSkin);
                if (pSky) {
                    float a = 0.0f;
                    // Hue is a fraction of a full turn here. The weight peaks at 0.599 and falls
                    // to about 0 at a distance of 0.119; farther out the argument of the root
                    // would turn negative, hence the range test. Grey nodes have S0 = 0 and get no
                    // protection.
                    if (H0 >= 0.47999996f && H0 <= 0.718f)
                        a = sqrtf((1.0f - fabsf(0.599f - H0) / 0.119f) * S0) * S.m_fProtectSky;
                    protect(a);
                }
                if (pOrganic) {
                    const float Hd = H0 * 360.0f;
                    // The same idea in degrees, centred on 110 with a half width of 60. The fourth
                    // root keeps the weight high over much of the range: a hue of 140 with S0 =
                    // 0.5 gives 0.25 under the roots and a weight of about 0.71.
                    if (Hd > 50.0f && Hd < 170.0f)
                        protect(sqrtf(sqrtf((1.0f - fabsf(110.0f - Hd) / 60.0f) * S0)) * S.m_fProtectOrganic);
                }
                // The second half of the intensity mix. The protections do not clamp, so this
                // clamp is what guarantees stored values within 0 to 1.
                for (int k = 0; k < 3; ++k) j.result[at + k] = clamp01(sI * X[k] + (1.0f - sI) * x0[k]);
            }
}

}  // namespace

// Unusable sizes or null pointers return before the shared job is touched and leave the image as
// it is. A table with one node is accepted and gives every pixel that node's colour before any
// blending.
void MP_calcLUTtoImage(int width, int height, int n, const float* lut, int blendMode, u16* image) {
    if (width < 1 || height < 1 || n < 1 || !lut || !image) return;
    MP_EngineGuard guard;
    const double start = MP_TimerNow();
    g_apply.width = width;
    g_apply.height = height;
    g_apply.n = n;
    g_apply.lut = lut;
    g_apply.blendMode = blendMode;
    g_apply.image = image;
    TaskFuncParams templ{};
    templ.context = &g_apply;
    // Up to four bands per thread: the pool hands them out as threads come free, so a thread that
    // starts late or shares its core holds up a quarter band instead of a whole one.
    (void)MP_RunBands(blendMode > 0 ? applyWorker<true> : applyWorker<false>, templ, height, 1, 0, false,
                      MP_FramePointBands(height));
    MP_DebugPrintf("%11.4f ms MP_calcLUTtoImage \r\n", MP_TimerElapsedMs(start));
}

// Needs at least two nodes per axis, because node coordinates are divided by n - 1; otherwise the
// result table is left unwritten. Bands are split over the n blue slabs rather than over image
// rows.
void MP_calcLUTtoLUTCalcWith(int n, const float* source, float* result, const SLutCalcSettings& settings) {
    if (n < 2 || !source || !result) return;
    MP_EngineGuard guard;
    const double start = MP_TimerNow();
    g_calc.n = n;
    g_calc.source = source;
    g_calc.result = result;
    g_calc.s = settings;
    TaskFuncParams templ{};
    templ.context = &g_calc;
    (void)MP_RunBands(calcWorker, templ, n, 1, 0, false);
    MP_DebugPrintf("%11.4f ms MP_calcLUTtoLUTCalc \r\n", MP_TimerElapsedMs(start));
}

// Takes the settings as separate arguments and packs them for MP_calcLUTtoLUTCalcWith, so both
// entry points share one calculation and the same argument checks.
void MP_calcLUTtoLUTCalc(int n, const float* source, float* result, float intensity, float brightness, float contrast,
                         float saturation, float compression, float whitePoint, float blackPoint, float balanceBlack,
                         float balanceWhite, float balanceRed, float balanceGreen, float balanceBlue,
                         float balanceColorTemp, float balanceHue, float shadowRed, float shadowGreen,
                         float shadowBlue, float shadowColorTemp, float shadowHue, float lightRed, float lightGreen,
                         float lightBlue, float lightColorTemp, float lightHue, int colorSpace, float redHue,
                         float redSaturation, float redBrightness, float redContrast, float yellowHue,
                         float yellowSaturation, float yellowBrightness, float yellowContrast, float greenHue,
                         float greenSaturation, float greenBrightness, float greenContrast, float cyanHue,
                         float cyanSaturation, float cyanBrightness, float cyanContrast, float blueHue,
                         float blueSaturation, float blueBrightness, float blueContrast, float purpleHue,
                         float purpleSaturation, float purpleBrightness, float purpleContrast, float protectLights,
                         float protectMidtones, float protectShadows, float protectSaturation, float protectSkin,
                         float protectSky, float protectOrganic) {
    // The values are matched to the members by position, so this list must follow the declaration
    // order of SLutCalcSettings. Nearly all of them are floats, so two swapped entries would still
    // compile; note that the white point comes before the black point. The inner braces hold six
    // colours with hue, saturation, brightness and contrast each, 24 values in all.
    const SLutCalcSettings s{intensity,     brightness,      contrast,        saturation,
                             compression,   whitePoint,      blackPoint,      balanceBlack,
                             balanceWhite,  balanceRed,      balanceGreen,    balanceBlue,
                             balanceColorTemp, balanceHue,   shadowRed,       shadowGreen,
                             shadowBlue,    shadowColorTemp, shadowHue,       lightRed,
                             lightGreen,    lightBlue,       lightColorTemp,  lightHue,
                             colorSpace,
                             {redHue, redSaturation, redBrightness, redContrast, yellowHue, yellowSaturation,
                              yellowBrightness, yellowContrast, greenHue, greenSaturation, greenBrightness,
                              greenContrast, cyanHue, cyanSaturation, cyanBrightness, cyanContrast, blueHue,
                              blueSaturation, blueBrightness, blueContrast, purpleHue, purpleSaturation,
                              purpleBrightness, purpleContrast},
                             protectLights, protectMidtones, protectShadows, protectSaturation,
                             protectSkin,   protectSky,      protectOrganic};
    MP_calcLUTtoLUTCalcWith(n, source, result, s);
}
