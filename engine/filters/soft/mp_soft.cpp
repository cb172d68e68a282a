/*
 * Builds soft contrast, detail and glow effects by comparing each pixel with a strongly blurred
 * 15-bit plane derived from the image. The six kinds share runSoft: it derives settings, prepares
 * weights and curve, fills and blurs the plane, then runs a softWorker variant chosen by kind and
 * mix. Luminance contrast follows the same path in its own driver, adding a gamma table and a
 * screen blend. Workers get their inputs through MP_JobContext and shared tables, so these must be
 * set before each pass that reads them. Results are collected in a separate output block, because
 * input and destination are often the same image.
 */
#include "filters/soft/mp_soft.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_blur.h"
#include "core/mp_presmooth.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/smooth/mp_smooth.h"
#include "framework/mp_drivers.h"

namespace {

// The kind is a template argument of softWorker, so each gets its own pixel loop. It also decides
// the plane layout: kGlow needs three channel planes, the others one.
enum SoftKind { kClarity, kContrast, kDetail, kContour, kGlow, kBorder };

// Context: plane (the planes, read as signed 16-bit), weights, f[0] amount k (detail: d),
// f[1] clarity mix s, f[2..5] edge values left, right, top, bottom.
inline const i16* planeOf(const MP_FilterJobContext& c) { return reinterpret_cast<const i16*>(c.plane); }

// Per-pixel weights, where present, are fixed-point with 32767 standing for 1. Without them the
// record's three luminance factors apply to the whole image.
inline float luminanceOf(const MP_FilterJobContext& c, const float col[3], size_t p) {
    if (c.weights) {
        const u16* k = c.weights + p * 3;
        return ((float)k[0] * col[0] + (float)k[1] * col[1] + (float)k[2] * col[2]) * (1.0f / 32767.0f);
    }
    const Params* q = c.params;
    return q->lumr * col[0] + q->lumg * col[1] + q->lumb * col[2];
}

// Overlay blend of L with the blurred value b, returned as a gain so that callers can scale whole
// colours. b = 0.5 is neutral, since both halves then give o = L. For L = 0.25, b = 0.75 and a =
// 1, o is 0.375 and the gain about 1.49. An a above 1 extrapolates and can turn the sum negative,
// hence the floor at 0; the 0.001 keeps black from dividing by zero.
inline float overlayGain(float L, float b, float a) {
    const float o = L < 0.5f ? 2.0f * L * b : 1.0f - 2.0f * (1.0f - L) * (1.0f - b);
    return std::max(0.0f, o * a / (L + 0.001f) + (1.0f - a));
}

// 15-bit luminance plane of the input image (inverted for a negative amount when asked).
template <bool MayInvert>
void luminancePlaneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    // Factors scaled by 16384 and a shift by 15 also halve the sample, which brings 16 bits down
    // to 15: with factors summing to 1, white gives 65535 x 16384 >> 15 = 32767.
    const int wr = (int)(c.params->lumr * 16384.0f), wg = (int)(c.params->lumg * 16384.0f),
              wb = (int)(c.params->lumb * 16384.0f);
    // Inverting the plane is how a negative amount takes effect in the overlay kinds, because
    // their gain uses only the absolute amount. Soft detail instantiates this with false, as its
    // gain formula uses the sign itself.
    const bool invert = MayInvert && c.f[0] < 0.0f;
    i16* plane = reinterpret_cast<i16*>(c.plane);
    for (size_t p = job.ystart * w; p < job.yend * w; ++p) {
        const u16* s = c.source + p * 3;
        int v;
        if (c.weights) {
            const u16* k = c.weights + p * 3;
            // Each product can come close to the int limit, so it is halved before the three are
            // added. With weights summing to 32767, white ends at 32766.
            v = (((k[0] * s[0]) >> 1) + ((k[1] * s[1]) >> 1) + ((k[2] * s[2]) >> 1)) >> 15;
        } else {
            v = (s[0] * wr + s[1] * wg + s[2] * wb) >> 15;
        }
        plane[p] = (i16)(invert ? 32767 - v : v);
    }
}

// Contour plane: the sign of the mean difference to the 7x7 neighbourhood, about 16384.
void contourPlaneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    i16* plane = reinterpret_cast<i16*>(c.plane);
    auto grey = [&](int x, int y) {
        const u16* s = c.source + ((size_t)y * W + x) * 3;
        return (s[0] + 2 * s[1] + s[2]) >> 2;
    };
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        // The window is cut off at the image border rather than wrapped or mirrored, so a corner
        // pixel of a larger image is compared with only 15 neighbours.
        const int y0 = std::max(y - 3, 0), y1 = std::min(y + 3, H - 1);
        for (int x = 0; x < W; ++x) {
            const int x0 = std::max(x - 3, 0), x1 = std::min(x + 3, W - 1);
            const int v = grey(x, y);
            i64 sum = 0;
            int n = 0;
            for (int yy = y0; yy <= y1; ++yy)
                for (int xx = x0; xx <= x1; ++xx) {
                    if (xx == x && yy == y) continue;
                    sum += v - grey(xx, yy);
                    ++n;
                }
            // Integer division truncates towards zero, so a mean difference below one step counts
            // as flat. A one-pixel image has no neighbours and is flat too.
            const i64 D = n ? sum / n : 0;
            const int s = D < 0 ? -16383 : (D > 0 ? 16383 : 0);
            // Only the sign of the difference survives: 1, 16384 or 32767 for darker, equal or
            // brighter than the surroundings. For a negative amount the value is 32767 minus that,
            // giving 32766, 16383 or 0.
            plane[(size_t)y * W + x] = (i16)(c.f[0] < 0.0f ? 16383 - s : 16384 + s);
        }
    }
}

// Channel planes: red, green, blue halves one plane after the other.
void glowPlaneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    // n is the distance between channel planes. Keeping channels apart lets the single-plane blur
    // treat each one separately.
    const size_t w = c.width, n = (size_t)c.width * c.height;
    const bool invert = c.f[0] < 0.0f;
    i16* plane = reinterpret_cast<i16*>(c.plane);
    for (size_t p = job.ystart * w; p < job.yend * w; ++p)
        for (int k = 0; k < 3; ++k) {
            const int v = c.source[p * 3 + k] >> 1;
            plane[k * n + p] = (i16)(invert ? 32767 - v : v);
        }
}

// Edge plane: the top and bottom rows hold their side's value, the other rows the left and right
// values in their first and last pixel and 16384 in between.
void borderPlane(const MP_FilterJobContext& c) {
    const int W = (int)c.width, H = (int)c.height;
    int e[4];
    for (int k = 0; k < 4; ++k) {
        // The values are inverted here for a negative amount, matching the absolute amount that
        // the overlay gain uses later.
        e[k] = (int)(c.f[2 + k] * 32767.0f);
        if (c.f[0] < 0.0f) e[k] = 32767 - e[k];
    }
    i16* plane = reinterpret_cast<i16*>(c.plane);
    for (int y = 0; y < H; ++y) {
        i16* row = plane + (size_t)y * W;
        // Top and bottom rows take the corners from the side values. An image of one row takes the
        // top value only.
        if (y == 0 || y == H - 1) {
            std::fill(row, row + W, (i16)(y == 0 ? e[2] : e[3]));
            continue;
        }
        // 16384 is as good as 0.5 after scaling, which the overlay leaves unchanged. The effect
        // therefore reaches only as far as the blur carries the border values inwards.
        std::fill(row, row + W, (i16)16384);
        row[0] = (i16)e[0];
        // In an image one pixel wide this overwrites the left value, so the right one counts.
        row[W - 1] = (i16)e[1];
    }
}

// Enables AVX2 for single functions without needing it for the whole file. Such a function may be
// called only after the SIMD level has been checked.
#define SOFT_AVX2 __attribute__((target("avx2")))

// The RGB (glow) kind's plain rows with AVX2, eight pixels at a time: the operations of
// softWorker's per-pixel glow in its order (overlayGain lane by lane, the curve read per lane);
// returns nothing, the pixels after the last whole eight are the caller's.
SOFT_AVX2 void glowRows8(const MP_FilterJobContext& c, int y0, int y1) {
    const size_t W = c.width, n = (size_t)c.width * c.height;
    const i16* plane = planeOf(c);
    const float k = c.f[0], a = std::fabs(k);
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), one = _mm256_set1_ps(1.0f), half = _mm256_set1_ps(0.5f);
    const __m256 two = _mm256_set1_ps(2.0f), av = _mm256_set1_ps(a), a1 = _mm256_set1_ps(1.0f - a);
    const __m256 inv = _mm256_set1_ps(1.0f / 32767.0f), bias = _mm256_set1_ps(0.001f), zero = _mm256_setzero_ps();
    // Stops at the last whole group of eight in each row. softWorker starts its scalar loop at the
    // same column, so the two bounds must change together.
    for (int y = y0; y < y1; ++y)
        for (size_t x = 0; x + 8 <= W; x += 8) {
            const size_t p = (size_t)y * W + x;
            __m256i ch[3];
            MP_Avx2LoadRGB48(c.source + p * 3, &ch[0], &ch[1], &ch[2]);
            __m256 S[3];
            for (int j = 0; j < 3; ++j) S[j] = _mm256_mul_ps(_mm256_cvtepi32_ps(ch[j]), scale);
            const __m256 sum = _mm256_add_ps(_mm256_add_ps(S[0], S[1]), S[2]);
            // Index from the mean of the three channels. The factor 0.3333 takes white to 65528,
            // and the mask holds the gather to 16-bit indices as the scalar lookup does.
            const __m256i idx = _mm256_and_si256(
                _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(sum, _mm256_set1_ps(0.3333f)), _mm256_set1_ps(65535.0f))),
                _mm256_set1_epi32(0xFFFF));
            const __m256 m = _mm256_i32gather_ps(MP_CurveLUT, idx, 4), m1 = _mm256_sub_ps(one, m);
            for (int j = 0; j < 3; ++j) {
                // The same pixel of channel j lies j x n samples further on; the signed widening
                // is right because plane values stay within 0..32767.
                const __m256i pv = _mm256_cvtepi16_epi32(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + (size_t)j * n + p)));
                const __m256 b = _mm256_mul_ps(_mm256_cvtepi32_ps(pv), inv);
                const __m256 L = S[j];
                const __m256 lo = _mm256_mul_ps(_mm256_mul_ps(two, L), b);
                const __m256 hi =
                    _mm256_sub_ps(one, _mm256_mul_ps(_mm256_mul_ps(two, _mm256_sub_ps(one, L)), _mm256_sub_ps(one, b)));
                // Both overlay halves are computed for all lanes and one is picked per lane, in
                // place of the scalar branch at L < 0.5.
                const __m256 o = _mm256_blendv_ps(hi, lo, _mm256_cmp_ps(L, half, _CMP_LT_OQ));
                const __m256 g = _mm256_add_ps(_mm256_div_ps(_mm256_mul_ps(o, av), _mm256_add_ps(L, bias)), a1);
                // std::max(0, g): g where 0 < g, else 0.
                const __m256 f = _mm256_and_ps(g, _mm256_cmp_ps(zero, g, _CMP_LT_OQ));
                const __m256 e = _mm256_min_ps(one, _mm256_mul_ps(f, L));
                ch[j] = MP_Avx2Sample(_mm256_add_ps(_mm256_mul_ps(m1, L), _mm256_mul_ps(m, e)));
            }
            MP_Avx2StoreRGB48(c.destination + p * 3, ch[0], ch[1], ch[2]);
        }
}

template <SoftKind K, bool Full>
void softWorker(TaskFuncParams job) {
    // Computes the new colour from source and blurred plane. Full variants blend it with the
    // source by region weight, blend mode and opacity; fast variants store it directly. The plane
    // must already be blurred, and except for clarity MP_CurveLUT must be filled.
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const size_t n = (size_t)c.width * c.height;
    const i16* plane = planeOf(c);
    const float k = c.f[0], a = std::fabs(k), s = c.f[1];
    const float inv = 1.0f / 32767.0f;
    // The glow's plain rows: whole eights in AVX2 lanes, the rest pixel by pixel below.
    int first = 0;
    if constexpr (K == kGlow && !Full) {
        if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2) {
            glowRows8(c, (int)job.ystart, (int)job.yend);
            // For a width of 1003 the vector code covers columns 0 to 999 and the loop below does
            // the last three. At other SIMD levels first stays 0 and the loop does everything.
            first = W / 8 * 8;
        }
    }
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        for (int x = first; x < W; ++x) {
            const size_t p = (size_t)y * W + x;
            const u16* in = c.source + p * 3;
            u16* out = c.destination + p * 3;
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            // Outside the regions the samples are copied as they are, without a round trip through
            // float.
            if (w <= 0.0f) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                continue;
            }
            float E[3];
            float m = 1.0f, G = 1.0f;  // mask and the fast workers' common gain
            if constexpr (K == kGlow) {
                // Mask from the curve at the pixel's brightness: 0 keeps the source, 1 takes the
                // full effect. One mask serves all three channels, although each has its own gain.
                m = MP_CurveLUT[(int)((S[0] + S[1] + S[2]) * 0.3333f * 65535.0f) & 0xFFFF];
                for (int ch = 0; ch < 3; ++ch) {
                    const float f = overlayGain(S[ch], (float)plane[ch * n + p] * inv, a);
                    E[ch] = (1.0f - m) * S[ch] + m * std::min(f * S[ch], 1.0f);
                }
            } else {
                float L;
                // The contour kind weighs the channels 1:2:1 just as its plane does, and the edge
                // light uses a plain mean. The remaining kinds need the same weights here as in
                // their luminance plane, or the comparison with the blur would be skewed.
                if constexpr (K == kContour) L = (S[0] + 2.0f * S[1] + S[2]) * 0.25f;
                else if constexpr (K == kBorder) L = (S[0] + S[1] + S[2]) * 0.33333f;
                else L = luminanceOf(c, S, p);
                const float b = (float)plane[p] * inv;
                // Clarity has no masking curve and runSoft fills none for it, so reading the table
                // here would pick up whatever was left in it.
                if constexpr (K != kClarity) m = MP_CurveLUT[(int)(L * 65535.0f) & 0xFFFF];
                if constexpr (K == kDetail) {
                    // The gain follows the square root of pixel over surroundings, which
                    // emphasises local differences. With L = 0.5, a blurred value of 0.125 and k =
                    // 0.5 the root is about 1.99 and g0 about 1.5; with k = -0.5 it is about 0.5,
                    // which flattens detail. Strongly negative k can push g0 below 0, hence the
                    // clamps further on.
                    const float qd = sqrtf(L / ((float)plane[p] * inv + 0.001f));
                    const float g0 = qd * k + (1.0f - k);
                    G = g0 * m + (1.0f - m);
                    for (int ch = 0; ch < 3; ++ch)
                        E[ch] = (1.0f - m) * S[ch] + m * MP_ClampF(g0 * S[ch], 0.0f, 1.0f);
                } else if constexpr (K == kClarity) {
                    const float f = overlayGain(L, b, a);
                    if (!Full) {
                        for (int ch = 0; ch < 3; ++ch) {
                            const float C = (float)in[ch];
                            // Multiplies the source by its own gained version, so for s within
                            // 0..1 the result cannot exceed the source sample. With S = 0.5, f =
                            // 1.2 and s = 1 it is 0.5 x 0.6 = 0.3.
                            out[ch] = (u16)((1.0f - s) * C +
                                            C * MP_SAMPLE_SCALE * std::min(f * C, 65535.0f) * MP_SAMPLE_SCALE * 65535.0f * s);
                        }
                        // The output is already written, so the common store at the end of the
                        // loop must be skipped.
                        continue;
                    }
                    for (int ch = 0; ch < 3; ++ch) E[ch] = (1.0f - s) * S[ch] + s * S[ch] * std::min(f * S[ch], 1.0f);
                } else {
                    const float f = overlayGain(L, b, a);
                    // G folds the mask into one gain for all channels. The fast contrast and edge
                    // light stores use it in place of E.
                    G = m * f + (1.0f - m);
                    for (int ch = 0; ch < 3; ++ch) E[ch] = (1.0f - m) * S[ch] + m * std::min(f * S[ch], 1.0f);
                }
            }
            if constexpr (Full) {
                MP_FrameFinalMix(S, E, 1.0f, w, c);
                for (int ch = 0; ch < 3; ++ch) out[ch] = MP_FrameToSample(E[ch]);
            } else if constexpr (K == kContrast || K == kBorder || K == kDetail) {
                // One gain for the three samples keeps their ratios until a channel reaches the
                // clamp.
                for (int ch = 0; ch < 3; ++ch) out[ch] = (u16)MP_ClampF(G * (float)in[ch], 0.0f, 65535.0f);
            } else {
                // Reached by the fast contour and glow variants, whose channels were limited one
                // by one in E.
                for (int ch = 0; ch < 3; ++ch) out[ch] = MP_FrameToSample(E[ch]);
            }
        }
    }
}

// Turns the runtime choice of mixing into one of two compiled workers, so that the pixel loop
// itself does not test it.
template <SoftKind K>
MP_TaskFunc workerOf(bool full) {
    return full ? softWorker<K, true> : softWorker<K, false>;
}

// Settings of one run: parameter slots for blend combo, geometry and curve, then the derived
// amounts. q is the blur radius as a share of the longer side.
struct SoftSetup {
    SoftKind kind;
    int combo, geometry, curve;  // curve -1: none
    float k, s, q, strength;     // strength: of the pre-smoothing
    float edges[4];
};

// Maps the first two sliders, g and t, to each kind's amount and radius. Contrast, detail, contour
// and edge light are neutral at t = 0.5, where k is 0; the glow is neutral at t = 0.
SoftSetup setupOf(SoftKind kind, const Params* p) {
    SoftSetup u{};
    u.kind = kind;
    u.combo = 3;
    u.geometry = 4;
    u.curve = 2;
    const float g = p->p[0][0], t = p->p[1][0];
    u.strength = g;
    switch (kind) {
    case kClarity:
        u.combo = 2, u.geometry = 3, u.curve = -1;
        // k runs from -6 at g = 0 to -3 at g = 1, so the plane is inverted over that range. The
        // visible strength comes from s, which is 0 at g = 0 and leaves the image unchanged.
        u.k = 3.0f * g - 6.0f;
        u.s = powf(g, 0.75f);
        u.q = (powf(t, 1.7f) * 0.95f + 0.05f) * 0.6f;
        break;
    case kContrast: u.k = 8.0f * t - 4.0f, u.q = 0.25f * g; break;
    case kDetail: u.k = 2.0f * t - 1.0f, u.q = 0.25f * g + 0.01f; break;
    case kContour: u.k = 6.0f * t - 3.0f, u.q = 0.05f * g + 0.05f; break;
    case kGlow: u.k = 2.0f * t, u.q = 0.025f * g + 0.005f; break;
    case kBorder:
        // The four side values occupy slots 2 to 5, which moves the curve, combo and geometry
        // behind them.
        u.combo = 7, u.geometry = 8, u.curve = 6;
        u.k = 8.0f * t - 4.0f, u.q = 0.25f * g + 0.05f;
        for (int e = 0; e < 4; ++e) u.edges[e] = 1.0f - p->p[2 + e][0];
        break;
    }
    return u;
}

// Blurs one plane in two box passes of radius trunc(max(W, H) x q x 0.5); windows wrap in
// panorama mode (not for the edge light). A failed blur is an error: the unblurred plane would
// give a wrong image.
int blurPlane(i16* plane, i16* work, int W, int H, float q, bool wrap) {
    // r is the sum over both passes and therefore even. For a longer side of 4000 and q = 0.125 it
    // is 2 x 250 = 500.
    const int r = 2 * (int)(std::max((float)W, (float)H) * q * 0.5f);
    // On small images the radius can truncate to 0; the plane then stays as it is, and this counts
    // as success.
    if (r < 2) return MP_SUCCESS;
    int rc;
    if (wrap && MP_UI_GetPanoramaMode()) {
        // The wrapping blur takes its settings from a record, so a private one is filled instead
        // of touching the caller's. The work plane is not used on this path.
        Params record;
        MP_ClearParams(&record);
        record.p[0][0] = (float)r;
        record.p[1][0] = 2.0f;
        rc = MP_BoxBlurWithParams(W, H, plane, plane, 2, 2, &record);
    } else {
        rc = MP_MT_BoxBlurShortBufferEx(r, 2, W, H, plane, plane, 2, 2, work);
    }
    if (rc == MP_ABORTED) return rc;
    return rc == MP_SUCCESS ? MP_SUCCESS : MP_OUTOFMEMORY;
}

// The run of every soft filter from `input` into the output block and then `dst`. planes: the
// plane block (glow: three planes, then the work plane; others: plane, then work plane);
// weights: a caller's weight buffer (null: the driver's own when the setting asks for one).
int runSoft(SoftKind kind, int width, int height, const u16* input, u16* dst, int sb, int db, Params* params,
            u16* planes, u16* workPlane, u16* callerWeights, bool inPlaceRoutine) {
    const SoftSetup u = setupOf(kind, params);
    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    const bool own = planes == nullptr;
    // Two bytes per sample, for the kind's planes plus one work plane. A caller that brings its
    // own planes needs only the output image.
    u16* out = scope.output(width, height, own ? n * 2 * (kind == kGlow ? 4 : 2) : 0);
    if (!out) return MP_OUTOFMEMORY;
    if (own) planes = static_cast<u16*>(scope.extra());
    i16* plane = reinterpret_cast<i16*>(planes);
    i16* work = own ? plane + n * (kind == kGlow ? 3 : 1) : reinterpret_cast<i16*>(workPlane);

    int rc = MP_PrepareGeometrySets(width, height, u.geometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    const u16* weights = nullptr;
    MP_FrameWeightBuffer ownWeights;
    // Only these kinds use weighted luminance. For the others weights stays null.
    if (kind == kClarity || kind == kContrast || kind == kDetail) {
        if (callerWeights) {
            // The caller's buffer is filled and used only with supersampling on. Otherwise weights
            // stays null and the workers fall back to the record's factors.
            if (MP_UI_GetSupersampling() > 0) {
                MP_PreSmoothImage(u.strength, input, callerWeights, width, height, sb, db);
                weights = callerWeights;
            }
        } else {
            rc = ownWeights.prepare(u.strength, input, width, height, sb, db);
            if (rc == MP_ABORTED) return rc;
            weights = ownWeights.data();  // null without memory: the record's weights
        }
        // MP_PreSmoothImage returns nothing that is checked here, so an abort during it is picked
        // up from the flag.
        if (MP_UI_GetAbort()) return MP_ABORTED;
    }
    if (u.curve >= 0 && (rc = MP_FrameFillCurve(params, u.curve)) != MP_SUCCESS) return rc;

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = u.geometry;
    MP_FrameReadCombo(params, u.combo, &c.blendMode, &c.opacity);
    c.source = input;
    c.plane = planes;
    c.weights = weights;
    c.f[0] = u.k;
    c.f[1] = u.s;
    for (int e = 0; e < 4; ++e) c.f[2 + e] = u.edges[e];
    // Published without a destination, since the plane passes write only to the plane. The final
    // pass needs the second assignment further down.
    MP_JobContext = c;
    switch (kind) {
    case kClarity:
    case kContrast: rc = MP_FrameRowPasses(luminancePlaneWorker<true>, params, height, 0); break;
    case kDetail: rc = MP_FrameRowPasses(luminancePlaneWorker<false>, params, height, 0); break;
    case kContour: rc = MP_FrameRowPasses(contourPlaneWorker, params, height, 0); break;
    case kGlow: rc = MP_FrameOnePass(glowPlaneWorker, params, height); break;
    case kBorder: borderPlane(c); break;
    }
    if (rc != MP_SUCCESS) return rc;
    // The three glow planes are blurred one after another and can share one work plane. The edge
    // light never wraps, as its sides must not bleed into each other.
    for (int k = 0; k < (kind == kGlow ? 3 : 1); ++k)
        if ((rc = blurPlane(plane + k * n, work, width, height, u.q, kind != kBorder)) != MP_SUCCESS) return rc;

    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_TaskFunc worker = nullptr;
    switch (kind) {
    case kClarity: worker = workerOf<kClarity>(full); break;
    case kContrast: worker = workerOf<kContrast>(full); break;
    case kDetail: worker = workerOf<kDetail>(full); break;
    case kContour: worker = workerOf<kContour>(full); break;
    case kGlow: worker = workerOf<kGlow>(full); break;
    case kBorder: worker = workerOf<kBorder>(full); break;
    }
    // The in-place soft detail of the tone mapping reports only at its end.
    const bool passReports = !(inPlaceRoutine && kind == kDetail);
    rc = MP_FrameRowPasses(worker, params, height, passReports ? 8 : 0);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    const bool endReport = kind == kClarity || kind == kDetail || (kind == kContrast && !inPlaceRoutine);
    if (rc == MP_SUCCESS && endReport) MP_FrameReportDone();
    return rc;
}

// Luminance contrast. Context: plane the blurred 15-bit plane (inverted for k < 0), weights the
// pre-smoothing weights (null: lumr, lumg, lumb), f[0] k, f[2] gain weight a, f[3] screen weight
// sigma; MP_ValueTable the gamma table, MP_CurveLUT the masking curve.
template <bool Full>
void luminanceContrastWorker(TaskFuncParams job) {
    // Applies the overlay gain, then the gamma table, then the mask, and finally screens the
    // result over the source. Needs both MP_ValueTable and MP_CurveLUT filled for this run.
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t W = c.width;
    const i16* plane = planeOf(c);
    const float a = c.f[2], sigma = c.f[3];
    const float inv = 1.0f / 32767.0f;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        for (size_t x = 0; x < W; ++x) {
            const size_t px = (size_t)y * W + x;
            const u16* in = c.source + px * 3;
            u16* out = c.destination + px * 3;
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = Full ? MP_FrameRegionWeight((int)x, (int)y, c) : 1.0f;
            // Starting from the source means that a pixel with zero weight is written back
            // unchanged.
            float E[3] = {S[0], S[1], S[2]};
            if (w > 0.0f) {
                float L;
                if (c.weights) {
                    const u16* k = c.weights + px * 3;
                    L = (float)k[0] * inv * S[0] + (float)k[1] * inv * S[1] + (float)k[2] * inv * S[2];
                } else {
                    L = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
                }
                const float b = (float)plane[px] * inv;
                const float o = L < 0.5f ? b * (2.0f * L) : 1.0f - (1.0f - L) * 2.0f * (1.0f - b);
                const float f = std::max(0.0f, o / (L + 0.001f) * a + (1.0f - a));
                const float m = MP_CurveLUT[(u32)(int)(L * 65535.0f) & 0xFFFFu];
                for (int ch = 0; ch < 3; ++ch) {
                    const float g = MP_ClampF(f * S[ch], 0.0f, 1.0f);
                    // The gain is clamped to 0..1 first, so that the gamma lookup cannot wrap
                    // round to another entry.
                    const float t = MP_ValueTable[(u32)(int)(g * 65535.0f) & 0xFFFFu];
                    const float u = (1.0f - m) * S[ch] + m * t;
                    // Screen blend, mixed in by sigma. For u = 0.3 and S = 0.5 the screen gives 1
                    // - 0.7 x 0.5 = 0.65, and sigma = 0.5 brings the sample to 0.575.
                    E[ch] = (1.0f - (1.0f - u) * (1.0f - S[ch])) * sigma + (1.0f - sigma) * S[ch];
                }
                if (Full) MP_FrameFinalMix(S, E, 1.0f, w, c);
            }
            for (int ch = 0; ch < 3; ++ch) out[ch] = MP_FrameToSample(E[ch]);
        }
    }
}

// Reads its input from the destination (its callers pass one image as both) and writes the
// result back into it; the source argument is not read. A failed blur fails the filter.
int luminanceContrast(int width, int height, u16* dst, int sb, int db, Params* params) {
    const float s = params->p[0][0];
    // This reduces to k = -2s, so a positive strength gives an inverted plane. For s = 0.25, k is
    // -0.5, a is 0.5 and sigma is 0.5; at s = 0 sigma is 0 and the source remains.
    const float k = (1.0f - s) * 2.0f - 2.0f;
    const float a = std::fabs(k);
    const float sigma = powf(-0.5f * k, 0.5f);
    const float D = (params->p[1][0] + 0.001f) * 0.25f;
    const int R = 2 * (int)(std::max((float)width, (float)height) * D * 0.5f);
    const float q = (1.0f - params->p[2][0]) * 2.0f;
    // The two branches meet at q = 1 with gamma 1. The slider runs from gamma 8 at 0 through 1 at
    // 0.5 down to 0.1 at 1.
    const float gamma = q <= 1.0f ? q * 0.9f + 0.1f : powf(q, 3.0f);
    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, n * 2);
    if (!out) return MP_OUTOFMEMORY;
    i16* plane = static_cast<i16*>(scope.extra());
    int rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FrameWeightBuffer weights;
    rc = weights.prepare(s, dst, width, height, sb, db);
    if (rc != MP_SUCCESS) return rc;

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = 5;
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);
    // MP_GammaTableWorker takes its exponent from f[0], the slot in which the plane worker expects
    // the amount k. The table pass must therefore finish before f[0] is overwritten below.
    c.f[0] = gamma;
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(MP_GammaTableWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;
    if ((rc = MP_FrameFillCurve(params, 3)) != MP_SUCCESS) return rc;
    c.source = dst;
    c.plane = reinterpret_cast<u16*>(plane);
    c.weights = weights.data();
    c.f[0] = k;
    c.f[2] = a;
    c.f[3] = sigma;
    MP_JobContext = c;
    if ((rc = MP_FrameRowPasses(luminancePlaneWorker<true>, params, height, 0)) != MP_SUCCESS) return rc;
    // R is shared by three passes, so below 3 each would have radius 0 and the blur is skipped.
    // Both branches use three passes in place.
    if (R / 3 >= 1) {
        if (MP_UI_GetPanoramaMode()) {
            Params record;
            MP_ClearParams(&record);
            record.p[0][0] = (float)R;
            record.p[1][0] = 3.0f;
            rc = MP_BoxBlurWithParams(width, height, plane, plane, 2, 2, &record);
        } else {
            rc = MP_MT_BoxBlurShortBuffer(R, 3, width, height, plane, plane, 2, 2);
        }
        if (rc == MP_ABORTED) return rc;
        if (rc != MP_SUCCESS) return MP_OUTOFMEMORY;
    }
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(full ? luminanceContrastWorker<true> : luminanceContrastWorker<false>, params, height, 8);
    return MP_FrameFinish(rc, out, dst, width, height);
}

// Checks the arguments, then picks the image to read. The null buffers make runSoft allocate
// planes and weights itself.
int runDriver(SoftKind kind, int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    const int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // Soft detail and the contour, glow and edge light filters read their input from the
    // destination (their callers pass one image as both).
    const bool fromDestination = kind == kDetail || kind == kContour || kind == kGlow || kind == kBorder;
    return runSoft(kind, width, height, fromDestination ? dst : src, dst, sb, db, params, nullptr, nullptr, nullptr, false);
}

}  // namespace

int MP_calcPixelSoftAstroDetail(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runDriver(kClarity, width, height, src, dst, sb, db, params);
}
int MP_calcPixelSoftContrast(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runDriver(kContrast, width, height, src, dst, sb, db, params);
}
int MP_calcPixelSoftDetail(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runDriver(kDetail, width, height, src, dst, sb, db, params);
}
int MP_calcPixelSoftContour(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runDriver(kContour, width, height, src, dst, sb, db, params);
}
int MP_calcPixelSoftRGBContrast(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runDriver(kGlow, width, height, src, dst, sb, db, params);
}
int MP_calcPixelSoftBorderlight(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return runDriver(kBorder, width, height, src, dst, sb, db, params);
}

// Soft contrast with the caller's buffers; the unnamed source argument is ignored and image is
// both input and result. The result is built in a separate block, so rows still to be processed
// see the original samples.
int MP_SoftContrastInPlace(int width, int height, u16*, u16* image, int sb, int db, Params* params, u16* plane,
                           u16* weights, u16* work) {
    if (!plane || !weights) return MP_OUTOFMEMORY;
    const int rc = MP_FrameCheck(width, height, image, image, params);
    if (rc != MP_SUCCESS) return rc;
    return runSoft(kContrast, width, height, image, image, sb, db, params, plane, work, weights, true);
}

int MP_SoftDetailInPlace(int width, int height, u16*, u16* image, int sb, int db, Params* params, u16* plane,
                         u16* weights, u16* work) {
    if (!plane || !weights || !work) {
        // The run's own completion report is never reached on this path, so it is made here before
        // returning.
        MP_FrameReportDone();
        return MP_OUTOFMEMORY;
    }
    const int rc = MP_FrameCheck(width, height, image, image, params);
    if (rc != MP_SUCCESS) return rc;
    return runSoft(kDetail, width, height, image, image, sb, db, params, plane, work, weights, true);
}

// src is only checked; the samples come from dst, which must already hold the image.
int MP_calcPixelLuminanceContrast(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    const int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    return luminanceContrast(width, height, dst, sb, db, params);
}
