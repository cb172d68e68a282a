// Tone composites: tone calibration around a reference colour, flattening of the brightness in
// flat areas of a chosen tone, and histogram equalisation. Each runs other drivers on a private
// copy of the record and an intermediate image, then mixes or copies the result into the
// destination. A failed or aborted sub-filter fails the composite, and the destination then
// stays as it was; the caller's record is never changed.
#include <cmath>
#include <cstring>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/colour/mp_colour.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

inline void toneReport(float fraction) {
    ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + fraction * MP_KernelProgressScale);
}

void toneClearSlot(Params* p, int slot) { std::memset(p->p[slot], 0, sizeof(p->p[slot])); }

// A curve of six points (x, y) into slot `slot` as x1, y1, .., x6, y6.
void toneWriteCurve(Params* p, int slot, const float x[6], const float y[6]) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = x[k];
        p->p[slot][2 * k + 1] = y[k];
    }
}

// Mixes the composite's result R over the source with the worker's regions, blend mode and
// opacity into R itself (each pixel reads its own samples first), when any of them applies;
// then copies R into the destination unless the run was aborted.
int toneFinish(int width, int height, u16* src, u16* dst, u16* R, Params* params, int comboSlot, int geometrySlot,
               MP_TaskFunc mixWorker) {
    int rc = MP_PrepareGeometrySets(width, height, geometrySlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = geometrySlot;
    MP_FrameReadCombo(params, comboSlot, &c.blendMode, &c.opacity);
    rc = MP_SUCCESS;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        c.source = src;
        c.destination = R;
        c.prepared = R;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(mixWorker, params, height, 0);
    }
    return MP_FrameFinish(rc, R, dst, width, height);
}

// ---------------------------------------------------------------------------------------------
// Tone calibration.

// The calibration curve of amount a (-1..1) around the reference k (0.01..0.99), spread sigma.
void calibrationCurve(float a, float k, float sigma, float x[6], float y[6]) {
    x[0] = 0.0f;
    x[1] = 0.54f * k;
    x[2] = 0.9f * k;
    x[3] = k + 0.1f * (1.0f - k);
    x[4] = k + 0.46f * (1.0f - k);
    x[5] = 1.0f;
    float f = 1.0f;
    if (a != 0.0f && k != 0.5f) {
        const float d = fabsf(0.5f - k);
        if (a > 0.0f) f = k < 0.5f ? 0.5f - d : 0.5f + d;
        else f = k < 0.5f ? 0.5f + d : 0.5f - d;
    }
    const float outer = 0.5f * sigma * a * f, inner = 0.5f * a * f;
    y[0] = 0.0f;
    y[5] = 1.0f;
    for (int i = 1; i <= 4; ++i) {
        const float s = (i == 1 || i == 4) ? outer : inner;
        y[i] = a >= 0.0f ? x[i] + s * (1.0f - x[i]) : x[i] * (1.0f + s);
    }
}

// Plus-shaped marks of the four curves into R (red, green, blue, then luminance in all three
// channels); the image is at least 3 x 3.
void calibrationMarks(int width, int height, u16* R, const float curves[4][2][6], float* tables) {
    for (int t = 0; t < 4; ++t) {
        const float* x = curves[t][0];
        const float* y = curves[t][1];
        MP_FillSplineLUT(0, 65536, tables + (size_t)t * 65536, x[0], x[1], x[2], x[3], x[4], x[5], y[0], y[1], y[2],
                         y[3], y[4], y[5]);
    }
    auto clampIn = [](int v, int n) { return v < 1 ? 1 : (v >= n - 1 ? n - 2 : v); };
    for (int i = 0; i < 65536; ++i) {
        const float u = (float)i * (1.0f / 65536.0f);
        const int x = clampIn((int)((float)width * u), width);
        const u16 v = (u16)(int)((u * 0.5f + 0.5f) * 65535.0f);
        for (int t = 0; t < 4; ++t) {
            const int y = clampIn(height - (int)((float)height * tables[(size_t)t * 65536 + i]) - 1, height);
            const int pts[5][2] = {{x, y}, {x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
            for (const auto& pt : pts) {
                u16* px = R + ((size_t)pt[1] * width + pt[0]) * 3;
                if (t == 3) px[0] = px[1] = px[2] = v;
                else px[t] = v;
            }
        }
    }
}

}  // namespace

int MP_calcPixelToneCalibrate(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    float a[4];
    for (int k = 0; k < 4; ++k) a[k] = 2.0f * params->p[k][0] - 1.0f;
    const float sigma = 0.4f * params->p[4][0] + 0.1f;
    const bool display = params->p[5][0] >= 0.5f;
    float kc[4];
    for (int k = 0; k < 3; ++k) kc[k] = MP_ClampF(params->p[6][2 + k], 0.01f, 0.99f);
    kc[3] = (kc[0] + kc[1] + kc[2]) / 3.0f;

    MP_FrameScope scope;
    const size_t tableBytes = display ? 4 * 65536 * sizeof(float) : 0;
    u16* R = scope.output(width, height, tableBytes);
    if (!R) {
        toneReport(1.0f);
        return MP_OUTOFMEMORY;
    }
    float curves[4][2][6];
    for (int k = 0; k < 4; ++k) calibrationCurve(a[k], kc[k], sigma, curves[k][0], curves[k][1]);

    Params P = *params;
    for (int s = 0; s < 11; ++s) toneClearSlot(&P, s);
    for (int k = 0; k < 3; ++k) toneWriteCurve(&P, k, curves[k][0], curves[k][1]);
    P.p[3][0] = 0.0f;
    P.p[3][1] = 100.0f;
    if ((rc = MP_calcPixelColorGradation(width, height, src, R, sb, db, &P)) != MP_SUCCESS) return rc;
    for (int s = 0; s < 11; ++s) toneClearSlot(&P, s);
    toneWriteCurve(&P, 0, curves[3][0], curves[3][1]);
    P.p[1][0] = 0.0f;
    P.p[1][1] = 100.0f;
    if ((rc = MP_calcPixelGradationLagrange(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    // The marks need a pixel on each side of every point.
    if (display && width >= 3 && height >= 3) calibrationMarks(width, height, R, curves, static_cast<float*>(scope.extra()));
    toneReport(0.9f);
    rc = toneFinish(width, height, src, dst, R, params, 7, 8, MP_BlendResultWorkerSlider8);
    if (rc == MP_SUCCESS) toneReport(1.0f);
    return rc;
}

int MP_calcPixelFlattenLuminance(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float S = params->p[0][0], G = params->p[1][0], B = params->p[2][0];
    const float gamma = (1.0f - B) * 1.9f + 0.05f;
    const float Lc = params->lumr * params->p[3][2] + params->lumg * params->p[3][3] + params->lumb * params->p[3][4];
    const size_t plane = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* R = scope.output(width, height, plane * 4);
    if (!R) return MP_OUTOFMEMORY;
    u16* M = static_cast<u16*>(scope.extra());
    u16* Y = M + plane;

    Params P = *params;
    const float offset = MP_KernelProgressOffset, scale = MP_KernelProgressScale;
    struct Restore {
        float o, s;
        ~Restore() {
            MP_KernelProgressOffset = o;
            MP_KernelProgressScale = s;
        }
    } restore{offset, scale};
    MP_KernelProgressScale = scale * 0.5f;
    static const float kFlatX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    static const float kFlatY[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    P.p[0][0] = 0.25f - 0.25f * S;
    toneWriteCurve(&P, 1, kFlatX, kFlatY);
    P.p[2][0] = 0.0f;
    P.p[2][1] = 100.0f;
    toneClearSlot(&P, 3);
    if ((rc = MP_calcPixelColorIntensity(width, height, src, R, sb, db, &P)) != MP_SUCCESS) return rc;
    MP_KernelProgressOffset += MP_KernelProgressScale;
    P.p[0][0] = G;
    P.p[1][0] = 0.0f;
    toneWriteCurve(&P, 2, kFlatX, kFlatY);
    P.p[3][0] = 0.0f;
    P.p[3][1] = 100.0f;
    toneClearSlot(&P, 4);
    if ((rc = MP_calcPixelSoftDetail(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    MP_KernelProgressOffset += MP_KernelProgressScale;

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = -1;
    c.source = src;
    c.destination = M;
    c.plane = Y;
    MP_JobContext = c;
    if ((rc = MP_FrameRowPasses(MP_FlattenLuminanceMaskWorker, params, height, 0)) != MP_SUCCESS) return rc;
    if ((rc = MP_MT_BlurUnsignedShortBufferKernelSize(2, 2, width, height, M, M, 2, 2)) != MP_SUCCESS) return rc;
    MP_CalcFlattenLuminanceWeights(Lc, S, G);
    c.destination = R;
    c.prepared = M;
    c.f[0] = gamma;
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(MP_FlattenLuminanceGammaWorker, params, MP_FrameTableJobs())) != MP_SUCCESS) return rc;
    if ((rc = MP_FrameRowPasses(MP_FlattenLuminanceWorker, params, height, 0)) != MP_SUCCESS) return rc;
    return toneFinish(width, height, src, dst, R, params, 4, 5, MP_BlendResultWorkerSlider5);
}

int MP_calcPixelHistogramEqualize(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float S = params->p[0][0];
    const int blend = (int)params->p[1][0];
    const float opacity = params->p[1][1] * 0.01f;
    const i64 wr = (int)(params->lumr * 16383.0f), wg = (int)(params->lumg * 16383.0f),
              wb = (int)(params->lumb * 16383.0f);
    // Every seventh column of every seventh row into 16384 bins.
    u32 H[16384] = {};
    for (int y = 0; y < height; y += 7) {
        const u16* row = src + (size_t)y * width * 3;
        for (int x = 0; x < width; x += 7) {
            const u16* px = row + (size_t)x * 3;
            i64 bin = (px[0] * wr + px[1] * wg + px[2] * wb) >> 16;
            bin = bin < 0 ? 0 : (bin > 16383 ? 16383 : bin);
            ++H[bin];
        }
    }
    for (int i = 11; i <= 16374; ++i) H[i] += H[i - 1];
    const float total = MP_MaxF(0.001f, (float)H[16374]);
    auto share = [&](int i) { return (float)H[i] / total; };
    const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float y[6] = {0.0f,
                        MP_ClampF(0.2f - (0.2f - share(3276)) * 0.35f * S, 0.01f, 0.99f),
                        MP_ClampF(0.4f - (0.4f - share(6553)) * 0.7f * S, 0.01f, 0.99f),
                        MP_ClampF(0.6f - (0.6f - share(9830)) * 0.7f * S, 0.01f, 0.99f),
                        MP_ClampF(0.8f - (0.8f - share(13107)) * 0.35f * S, 0.01f, 0.99f),
                        1.0f};
    // The curve goes to the tone curve filter in a private copy: the caller's record keeps its
    // slider, so a re-render of the same record equalises again.
    Params P = *params;
    toneWriteCurve(&P, 0, x, y);
    P.p[1][0] = (float)blend;
    P.p[1][1] = opacity * 100.0f;
    return MP_calcPixelGradationLagrange(width, height, src, dst, sb, db, &P);
}
