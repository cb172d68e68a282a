// Flatten and detail-restore de-noise: both measure local structure as the mean absolute
// luminance difference to the centre pixel over a sampled disc.
// - Flatten scales each pixel by the ratio of the disc's mean luminance to its own, fully where
//   the disc is flat and not at all where it shows structure.
// - Restore reads two images: the reference (the source, the chain's unprocessed input) and the
//   image to correct (what the destination holds on entry); where the corrected image shows
//   structure it pulls each pixel towards the reference's luminance.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_disc.h"
#include "filters/smooth/mp_disc_lanes.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

namespace {

// Context of both: i[0] r, i[1] step, i[2] panorama; f[0] intensity, f[1] kernel weight scale;
// plane: the luminance plane; restore: aux the image to correct.

void flattenTableWorker(TaskFuncParams job) {
    // q holds six curve points as x, y pairs; the call passes the six even entries first, then the
    // six odd ones.
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    // Maps an intensity of 0..1 to an exponent of 0.01..1.5. Near 0.01 almost every table entry is
    // close to 1, which leaves pixels as they are; at 1.5 small differences drop towards 0 and get
    // flattened. Entry 0 is 0 at either end, so a perfectly even disc gets the full ratio.
    const float ex = c.f[0] * 1.49f + 0.01f;
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE, ex);
}

// Scales 0..1 to a table index by truncation and clamps it, so a luminance slightly above 1 cannot
// index past entry 65535.
inline int index16(float v) {
    const int i = (int)(v * 65535.0f);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// Full adds the region weight and the final mix for each pixel and works on 0..1 floats. The other
// form reads the centre luminance from the plane and applies the gain straight to the 16-bit
// samples.
template <bool Full>
void flattenWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float wgt = 1.0f;
            int L0;
            float l0;
            if (Full) {
                wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                // Written as a negated comparison so that a NaN weight also leaves the pixel out.
                if (!(wgt > 0.0f)) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                    continue;
                }
                l0 = s[0] * p->lumr + s[1] * p->lumg + s[2] * p->lumb;
                L0 = index16(l0);
            } else {
                L0 = c.plane[(size_t)y * W + x];
                l0 = (float)L0 * MP_SAMPLE_SCALE;
            }
            // Unweighted integer sums, exact whatever the visiting order; the lambda ignores the
            // kernel weight. A u32 holds 65537 full-scale samples (65535 x 65537 = 2^32 - 1).
            u32 n = 0, SL = 0, SD = 0;
            MP_FrameVisitDisc(c, (int)x, (int)y, c.i[0], c.i[1], pano, c.f[1], [&](size_t i, float) {
                const int v = c.plane[i];
                ++n;
                SL += (u32)v;
                SD += (u32)std::abs(L0 - v);
            });
            if (n == 0) {  // no sample in reach: the pixel stays
                if (Full) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                } else {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                }
                continue;
            }
            const float inv = MP_SAMPLE_SCALE / (float)n;
            // SD * inv is the mean difference in 0..1 and 1048560 is 16 x 65535, so a mean
            // difference of 1/16 of the range already reaches the last entry, where e is 1. A mean
            // of 0.01 lands near index 10485, which gives about 0.064 at exponent 1.5.
            const float e = MP_ValueTable[(int)std::min((float)SD * inv * 1048560.0f, 65535.0f)];
            // The 0.001 keeps a black centre from dividing by zero; it also puts the ratio
            // slightly below 1 on an even area (0.5 / 0.501 = 0.998).
            const float ratio = (float)SL * inv / (l0 + 0.001f);
            const float m = MP_CurveLUT[L0];
            // Two blends towards a gain of 1: first by structure e, then by the curve value m at
            // the pixel's own luminance. Ratio 1.2, e 0.25 and m 0.5 give 1.15, then 1.075.
            const float g = (ratio * (1.0f - e) + e) * m + (1.0f - m);
            if (Full) {
                float f[3];
                for (int k = 0; k < 3; ++k) f[k] = std::min(g * s[k], 1.0f);
                MP_FrameFinalMix(s, f, 1.0f, wgt, c);
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                for (int k = 0; k < 3; ++k) {
                    // One gain for all three channels keeps their proportions until one of them
                    // clips.
                    const float o = g * (float)in[k];
                    out[k] = (u16)(o > 0.0f ? (o < 65535.0f ? o : 65535.0f) : 0.0f);
                }
            }
        }
    }
}

// Weight sum and weighted absolute difference of the four pixels x .. x+3 (lanes, in the
// per-pixel order), the centre luminances in L0.
void recoverSums4(const MP_FilterJobContext& c, int x, int y, bool inner, const int L0[4], float wsum[4], float SD[4]) {
    const __m128i centre = _mm_setr_epi32(L0[0], L0[1], L0[2], L0[3]);
    __m128 w4 = _mm_setzero_ps(), d4 = w4;
    // Radius, step 4 and weight scale must match the MP_FrameVisitDisc call in recoverWorker, or
    // grouped and single pixels would get different sums.
    MP_VisitDiscLanes(c, x, y, c.i[0], 4, c.i[2] != 0, inner, c.f[1], [&](const auto& ln, __m128 kw) {
        w4 = _mm_add_ps(w4, kw);
        const __m128 d = _mm_cvtepi32_ps(MP_LanesAbs(_mm_sub_epi32(centre, ln.u16(c.plane))));
        d4 = _mm_add_ps(d4, _mm_mul_ps(d, kw));
    });
    _mm_storeu_ps(wsum, w4);
    _mm_storeu_ps(SD, d4);
}

template <bool Full>
void recoverWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const int H = (int)c.height;
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    const int r = c.i[0];
    const float intensity = c.f[0];
    // Repeats the operations of l0 and L0 below in the same order, so a pixel has the same centre
    // luminance whether it is summed in a group or alone.
    auto centre = [&](const u16* px) {
        return index16(px[0] * MP_SAMPLE_SCALE * p->lumr + px[1] * MP_SAMPLE_SCALE * p->lumg +
                       px[2] * MP_SAMPLE_SCALE * p->lumb);
    };
    const MP_LanesGroups groups(c, r, pano, MP_NeighbourhoodGroupedSums);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* ref = c.source + (size_t)y * W * 3;
        const u16* cor = c.aux + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        float gW[4], gD[4];
        size_t groupStart = W;  // first pixel of the group, W for none
        for (size_t x = 0; x < W; ++x, ref += 3, cor += 3, out += 3) {
            // Comes before the region test because a group's first pixel may lie outside the
            // region while later ones, which reuse these sums, lie inside.
            if (groups.starts(x)) {
                int L0s[4];
                // Lanes past the right edge reuse the last pixel so that the read stays in the
                // row: with W = 10 and x = 8, lanes 2 and 3 both read pixel 9. Their sums are not
                // used.
                for (int l = 0; l < 4; ++l) L0s[l] = centre(cor + 3 * (std::min<size_t>(x + l, W - 1) - x));
                recoverSums4(c, (int)x, (int)y, groups.inner(x), L0s, gW, gD);
                groupStart = x;
            }
            const bool grouped = x >= groupStart && x < groupStart + 4;
            const float v[3] = {cor[0] * MP_SAMPLE_SCALE, cor[1] * MP_SAMPLE_SCALE, cor[2] * MP_SAMPLE_SCALE};
            float wgt = 1.0f;
            if (Full) {
                wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                if (!(wgt > 0.0f)) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(v[k] * 65535.0f);
                    continue;
                }
            }
            const float l0 = v[0] * p->lumr + v[1] * p->lumg + v[2] * p->lumb;
            const int L0 = index16(l0);
            float wsum = 0.0f, SD = 0.0f;
            (void)H;
            if (grouped) {
                wsum = gW[x - groupStart];
                SD = gD[x - groupStart];
            } else {
                MP_FrameVisitDisc(c, (int)x, (int)y, r, 4, pano, c.f[1], [&](size_t i, float kw) {
                    wsum += kw;
                    SD += (float)std::abs(L0 - (int)c.plane[i]) * kw;
                });
            }
            float f[3] = {v[0], v[1], v[2]};
            if (wsum > 0.0f) {  // else no sample in reach: the pixel stays
                // The weighted mean difference saturates at a quarter of the range: a mean of 0.1
                // gives 0.4, and 0.2 at intensity 0.5.
                const float k = MP_FrameClamp01(SD * (1.0f / wsum) * MP_SAMPLE_SCALE * 4.0f) * intensity;
                const float s[3] = {ref[0] * MP_SAMPLE_SCALE, ref[1] * MP_SAMPLE_SCALE, ref[2] * MP_SAMPLE_SCALE};
                const float ls = s[0] * p->lumr + s[1] * p->lumg + s[2] * p->lumb;
                // At zero luminance q only has to be finite: it multiplies v[j], so a zero sample
                // stays zero whatever the reference holds.
                const float q = l0 > 0.0f ? ls / l0 : ls;
                const float m = MP_CurveLUT[L0];
                for (int j = 0; j < 3; ++j) {
                    // The pull also scales with the channel's own value, so dark channels move
                    // less. With k 0.2, v 0.5 and q 1.2, kv is 0.1 and o is 0.45 + 0.06 = 0.51.
                    const float kv = k * v[j];
                    const float o = std::min((1.0f - kv) * v[j] + kv * (v[j] * q), 1.0f);
                    f[j] = o * m + (1.0f - m) * v[j];
                }
            }
            if (Full) {
                // The mix is against the image being corrected, not the reference.
                MP_FrameFinalMix(v, f, 1.0f, wgt, c);
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(f[k]);
            }
        }
    }
}

void flattenRowsFull(TaskFuncParams job) { flattenWorker<true>(job); }
void flattenRowsFast(TaskFuncParams job) { flattenWorker<false>(job); }
void recoverRowsFull(TaskFuncParams job) { recoverWorker<true>(job); }
void recoverRowsFast(TaskFuncParams job) { recoverWorker<false>(job); }

// Slider value to pixels, truncated: 0.5 gives 25 when both factors are 1. The cap of 500 matches
// the kernel tables, which are indexed from 500 + ky.
int rawRadius(const Params* params) {
    const int r0 = (int)(params->p[0][0] * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier);
    return std::clamp(r0, 0, 500);
}

// Fills what both filters share; the caller still sets the image pointers. r must be at least 1
// because the weight scale divides by its square.
MP_FilterJobContext discContext(int width, int height, Params* params, int r, int step) {
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    c.i[0] = r;
    c.i[1] = step;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = params->p[1][0];
    c.f[1] = 65535.0f / ((float)r * 2.0f * (float)r);
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    return c;
}

}  // namespace

int MP_calcPixelDeNoiseFlatten(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int r0 = rawRadius(params);
    const int divisor = std::max(1, (int)params->cpu_loopstep_mulitplier);
    // The step grows with the radius to limit the samples per pixel. With r0 100, divisor 10 and
    // loopstep 1 the step is 11, and the radius is cut to 99, a multiple of it, so rows counted
    // from -r meet the centre row. A radius below the step would become 0 and is raised to 1.
    const int step = std::max(1, params->loopstep + r0 / divisor);
    const int r = std::max(r0 % step != 0 ? r0 - r0 % step : r0, 1);
    MP_FrameScope scope;
    // The extra block holds the luminance plane, one u16 per pixel.
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c = discContext(width, height, params, r, step);
    c.source = src;
    c.destination = out;
    c.plane = static_cast<u16*>(scope.extra());
    MP_JobContext = c;
    // The plane and both tables must be complete before the row pass, which reads them at
    // arbitrary positions.
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS) rc = MP_FrameTablePass(flattenTableWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS)
        rc = MP_FrameRowPasses(MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? flattenRowsFull : flattenRowsFast,
                               params, height, 1);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelDeNoiseRecover(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int r0 = rawRadius(params);
    // Rounded down to a multiple of the fixed step 4: 10 becomes 8, and anything below 4 becomes
    // 1.
    const int r = std::max(r0 - r0 % 4, 1);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c = discContext(width, height, params, r, 4);
    // Needed here because the sums are weighted; Flatten ignores the weights and skips this. The
    // clamp is valid because r never exceeds 500.
    rc = MP_TMCalcKernelWeights(r, c.f[1], std::clamp<int>(params->lx_max, r, 500));
    if (rc != MP_SUCCESS) return rc;
    // The plane of the image to correct (the destination's content on entry).
    c.source = dst;
    c.plane = static_cast<u16*>(scope.extra());
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS) rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider2, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) {
        // Switched only after the plane pass has read dst as its source: the rows now take the
        // reference from source and the image to correct from aux. The context is assigned again
        // so that the workers see the change.
        c.source = src;
        c.aux = dst;
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? recoverRowsFull : recoverRowsFast,
                               params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
