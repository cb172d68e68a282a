// Neon glow: the image darkened by a power curve, plus a soft glow of a chosen colour around
// the areas whose colour direction matches it (a hue-match mask, box-blurred over a large
// radius, tinted and scaled).
#include <algorithm>
#include <cmath>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "filters/smooth/mp_smooth.h"

// Fills the job's entries of MP_ValueTable with the darkening curve. The row workers only look the
// curve up, so this pass must finish before they run. With exponent 3.5 an input of 0.5 becomes
// about 0.088, while 0 and 1 stay in place.
void MP_NeonLightTableWorker(TaskFuncParams job) {
    const float x = static_cast<const MP_FilterJobContext*>(job.context)->f[1];
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE, x);
}

namespace {

// Context: f[0] gain k, f[1] exponent, f[2..4] glow colour; plane: the mask M.
inline void targetOf(const MP_FilterJobContext& c, float t[3]) {
    // The small offset keeps the length below above zero for a black glow colour, which then
    // points in the grey direction. The mask worker adds the same offset to its pixels, so equal
    // colours still give equal directions.
    t[0] = c.f[2] + 0.001f, t[1] = c.f[3] + 0.001f, t[2] = c.f[4] + 0.001f;
    const float l = sqrtf(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    for (int k = 0; k < 3; ++k) t[k] /= l;
}

template <bool Full>
void neonWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    // The factor is 1/32767, so a mask value of 32767 becomes a glow of exactly the gain.
    const float k = c.f[0] * 3.051851e-5f;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const u16* M = c.plane + (size_t)y * W;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float g = (float)M[x] * k;
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                // At zero region weight f still holds the source colour, so the pixel skips both
                // the glow and the mix.
                if (wgt > 0.0f) {
                    for (int j = 0; j < 3; ++j)
                        f[j] = MP_MinF(g * c.f[2 + j] + MP_ValueTable[(int)(c0[j] * 65535.0f)], 1.0f);
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
            } else {
                // The raw sample is itself the table index. Glow plus curve can exceed 1, and
                // without the cap the cast to 16 bits would not give white.
                for (int j = 0; j < 3; ++j) out[j] = (u16)(MP_MinF(g * c.f[2 + j] + MP_ValueTable[in[j]], 1.0f) * 65535.0f);
            }
        }
    }
}

}  // namespace

// Compares directions rather than colours: pixel and target are both scaled to unit length, so a
// dark and a bright shade of one hue score nearly alike. Very dark pixels drift towards grey
// because the offset outweighs their samples.
void MP_NeonLightMaskWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    float t[3];
    targetOf(c, t);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* M = c.plane + (size_t)y * W;
        for (size_t x = 0; x < W; ++x, in += 3) {
            const float v0 = in[0] * MP_SAMPLE_SCALE + 0.001f, v1 = in[1] * MP_SAMPLE_SCALE + 0.001f,
                        v2 = in[2] * MP_SAMPLE_SCALE + 0.001f;
            const float l = sqrtf(v0 * v0 + v1 * v1 + v2 * v2);
            const float D = MP_MaxF(fabsf(t[0] - v0 / l), MP_MaxF(fabsf(t[1] - v1 / l), fabsf(t[2] - v2 / l)));
            // D is the largest difference in one component. The mask reaches zero at D = 0.6, and
            // the fourth power narrows it: D = 0.3 gives v = 0.5, q = 0.0625 and a stored 2047.
            const float v = MP_MaxF(1.0f - D - 0.4f, 0.0f) / 0.6f;
            const float q = v * v * v * v;
            M[x] = (u16)(MP_MinF(q, 1.0f) * 32767.0f);
        }
    }
}
void MP_NeonLightWorker(TaskFuncParams job) { neonWorker<true>(job); }
void MP_NeonLightFastWorker(TaskFuncParams job) { neonWorker<false>(job); }

int MP_calcPixelNeonLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 5;
    c.curveSlot = -1;
    c.f[0] = params->p[0][0] * 5.0f;
    // Blur radius as a share of the longer side, never below 2. For 4000 pixels and a setting of
    // 0.5 it is 4000 x 0.075 x 0.48 - 1 = 143.
    const float R = MP_MaxF(MP_MaxF((float)width, (float)height) * (params->p[1][0] * 0.1f + 0.025f) * 0.48f - 1.0f, 2.0f);
    // A setting of 0 gives exponent 1, which leaves the image undarkened; 0.5 gives 3.5 and 1
    // gives 11.
    c.f[1] = powf(params->p[2][0], 2.0f) * 10.0f + 1.0f;
    c.f[2] = params->p[3][2];
    c.f[3] = params->p[3][3];
    c.f[4] = params->p[3][4];
    MP_FrameReadCombo(params, 4, &c.blendMode, &c.opacity);
    // The output image, then the mask plane and the blur's temporary plane.
    MP_FrameScope scope;
    const size_t plane = (size_t)width * (size_t)height;
    // Four bytes per pixel make room for two 16-bit planes behind the output image.
    u16* out = scope.output(width, height, plane * 4);
    if (!out) return MP_OUTOFMEMORY;
    u16* mask = static_cast<u16*>(scope.extra());
    u16* temp = mask + plane;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc != MP_SUCCESS) return rc;
    // The table pass needs only the exponent, so source and plane may still be null here. Later
    // changes to c reach the workers only through a new assignment to MP_JobContext.
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_NeonLightTableWorker, params, MP_FrameTableJobs());
    if (rc != MP_SUCCESS) return rc;
    c.source = src;
    c.plane = mask;
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_NeonLightMaskWorker, params, height);
    if (rc != MP_SUCCESS) return rc;
    i16* m = reinterpret_cast<i16*>(mask);  // mask values stay within 0..32767
    if (MP_UI_GetPanoramaMode() == 0) {
        rc = MP_MT_BoxBlurShortBufferEx((int)R, 2, width, height, m, m, 2, 2, temp);
    } else {
        // A private record carries radius and pass count, so the caller's Params keeps its values.
        // Both branches ask for two passes and blur the mask in place.
        Params b;
        MP_ClearParams(&b);
        b.p[0][0] = R;
        b.p[1][0] = 2.0f;
        rc = MP_BoxBlurWithParams(width, height, m, m, 2, 2, &b);
    }
    if (rc != MP_SUCCESS) return rc;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    c.destination = out;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(full ? MP_NeonLightWorker : MP_NeonLightFastWorker, params, height, 8);
    return MP_FrameFinish(rc, out, dst, width, height);
}
