// Brightness, contrast and gamma: a point filter whose every step is weighted by the masking
// curve at the pixel's luminance; the gamma curve is a table filled once per run.
#include <cmath>

#include "filters/frame/mp_frame.h"
#include "filters/smooth/mp_smooth.h"
#include "framework/mp_drivers.h"

namespace {

// Context: f[0] gamma exponent (read by the gamma table worker), f[1] brightness, f[2] contrast.
struct BasicTools : MP_PointFilterDefaults {
    static constexpr int comboSlot = 4;
    static constexpr int geometrySlot = 5;

    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        float g = (1.0f - p->p[2][0]) * 1.99f + 0.005f;
        if (g >= 1.0f) g = g * g;
        c.f[0] = g;
        c.f[1] = (p->p[0][0] - 0.5f) * 2.0f;
        c.f[2] = p->p[1][0] * 2.0f;
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(MP_GammaTableWorker, p, MP_FrameTableJobs());
        return rc != MP_SUCCESS ? rc : MP_FrameFillCurve(p, 3);
    }

    static void effect(const MP_FilterJobContext& c, const float v[3], const u16*, float E[3]) {
        const Params* p = c.params;
        const u16 j = (u16)(int)((v[1] * p->lumg + v[0] * p->lumr + v[2] * p->lumb) * 65535.0f);
        const float cv = MP_CurveLUT[j];
        const float bc = cv * c.f[1];
        for (int k = 0; k < 3; ++k) {
            const float t = MP_FrameClamp01((((bc + v[k]) - 0.5f) * c.f[2] + 0.5f) * cv + (1.0f - cv) * v[k]);
            E[k] = cv * MP_ValueTable[(int)(t * 65535.0f)] + (1.0f - cv) * v[k];
        }
    }
};

}  // namespace

int MP_calcPixelBasicTools(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<BasicTools>(width, height, src, dst, params);
}
