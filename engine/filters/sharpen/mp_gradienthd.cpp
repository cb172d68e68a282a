// Gradient-domain HD sharpen and soften: the source mixed with a local-contrast copy of itself,
// weighted per pixel by a contour map of the luminance gradient (edges for the sharpening, flat
// areas for the softening). The local contrast runs on a private copy of the record; a failed
// local contrast fails the filter and leaves the destination as it was.
#include <cmath>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_resample.h"
#include "core/mp_progress.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kGradientMaxRadius = 500;

// Line tables of the running driver, index 500 + i: A = sign(i) R / (|i| + 1), B = R / (|i| + 1).
float g_gradientLineA[2 * kGradientMaxRadius + 1];
float g_gradientLineB[2 * kGradientMaxRadius + 1];

}  // namespace

// Float luminance plane of the source (the same values as MP_LuminanceFloatPlaneWorker).
void MP_GradientLuminancePlaneWorker(TaskFuncParams job) { MP_LuminanceFloatPlaneWorker(job); }

namespace {

// Contour of pixel (x, y) from the float plane: g = min(|Sx| + |Sy|, 1). Context: i[0] R,
// fplane the luminance plane.
inline float gradientContour(const MP_FilterJobContext& c, int x, int y) {
    const Params* p = c.params;
    const int W = (int)c.width, H = (int)c.height, R = c.i[0];
    // The centre luminance from the same plane as its neighbours, so that a flat image has no
    // gradient at all (from the float samples it would differ from the 14-bit plane by a
    // constant that the one-sided windows at the borders turn into a contour).
    const float l0 = c.fplane[(size_t)y * W + x];
    const float* A = g_gradientLineA + kGradientMaxRadius;
    const float* B = g_gradientLineB + kGradientMaxRadius;
    float Sx = 0.0f, Sy = 0.0f, Wx = 0.0f, Wy = 0.0f;
    const int dy1 = -R > -y ? -R : -y, dy2 = R < H - 1 - y ? R : H - 1 - y;
    for (int dy = dy1; dy <= dy2; ++dy) {
        int lx = p->lx[500 + dy];
        lx = lx < 0 ? 0 : (lx > R ? R : lx);  // the line tables hold offsets up to R
        const int dx1 = -lx > -x ? -lx : -x, dx2 = lx < W - 1 - x ? lx : W - 1 - x;
        const float* row = c.fplane + (size_t)(y + dy) * W + x;
        for (int dx = dx1; dx <= dx2; ++dx) {
            const float d = l0 - row[dx];
            Sy += d * A[dy];
            Sx += d * A[dx];
            Wx += B[dx];
        }
        Wy += (float)(dx2 - dx1 + 1) * B[dy];
    }
    if (Wx > 0.0f) Sx = Sx * 5.0f / Wx;
    if (Wy > 0.0f) Sy = Sy * 5.0f / Wy;
    const float g = fabsf(Sx) + fabsf(Sy);
    return g < 1.0f ? g : 1.0f;
}

template <bool Soft>
void gradientContourRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* out = c.plane + (size_t)y * W;
        for (int x = 0; x < W; ++x) {
            const float g = gradientContour(c, x, (int)y);
            const float v = MP_FloatTable[(int)((Soft ? 1.0f - g : g) * 65535.0f)];
            out[x] = (u16)(v * 65535.0f);
        }
    }
}

}  // namespace

void MP_GradientContourWorker(TaskFuncParams job) { gradientContourRows<false>(job); }
void MP_GradientSoftContourWorker(TaskFuncParams job) { gradientContourRows<true>(job); }

// Final mix: context source, destination, prepared the local-contrast image, aux the contour
// plane, f[1] the strength s.
void MP_GradientMixFastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const i32 s14 = (i32)(c.f[1] * 16384.0f);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* lc = c.prepared + (size_t)y * W * 3;
        const u16* C = c.aux + (size_t)y * W;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x) {
            const i32 k = ((i32)(C[x] >> 2) * s14) >> 14;
            for (int ch = 0; ch < 3; ++ch)
                out[3 * x + ch] = (u16)(((i32)in[3 * x + ch] * (16384 - k) + (i32)lc[3 * x + ch] * k) >> 14);
        }
    }
}

void MP_GradientMixBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float s = c.f[1];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* lc = c.prepared + (size_t)y * W * 3;
        const u16* C = c.aux + (size_t)y * W;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x) {
            const float S[3] = {in[3 * x] * MP_SAMPLE_SCALE, in[3 * x + 1] * MP_SAMPLE_SCALE, in[3 * x + 2] * MP_SAMPLE_SCALE};
            float E[3] = {S[0], S[1], S[2]};
            const float w = MP_FrameRegionWeight((int)x, (int)y, c);
            if (w > 0.0f) {
                const float k = C[x] * MP_SAMPLE_SCALE * s;
                for (int ch = 0; ch < 3; ++ch) E[ch] = S[ch] * (1.0f - k) + lc[3 * x + ch] * MP_SAMPLE_SCALE * k;
                MP_FrameFinalMix(S, E, 1.0f, w, c);
            }
            for (int ch = 0; ch < 3; ++ch) out[3 * x + ch] = (u16)(E[ch] * 65535.0f);
        }
    }
}

namespace {

int gradientRun(bool soft, int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int R = (int)(params->p[0][0] * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier);
    R = R < 1 ? 1 : (R > kGradientMaxRadius ? kGradientMaxRadius : R);
    const float t = soft ? params->p[1][0] : 1.0f - params->p[1][0];
    const float e = powf(t * 0.75f, 2.0f) * 4.0f + 0.001f;
    const float s = params->p[2][0];
    const size_t n = (size_t)width * (size_t)height;
    // Output block, then the float plane (first, so it keeps the block's alignment), the
    // local-contrast image and the contour plane.
    MP_FrameScope scope;
    u16* out = scope.output(width, height, n * 4 + n * 6 + n * 2);
    if (!out) return MP_OUTOFMEMORY;
    float* plane = static_cast<float*>(scope.extra());
    u16* LC = reinterpret_cast<u16*>(plane + n);
    u16* contour = LC + n * 3;

    struct Restore {
        float o = MP_KernelProgressOffset, s = MP_KernelProgressScale;
        ~Restore() {
            MP_KernelProgressOffset = o;
            MP_KernelProgressScale = s;
        }
    } restore;

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = 6;
    c.i[0] = R;
    c.f[0] = e;
    c.f[1] = s;
    MP_FrameReadCombo(params, 5, &c.blendMode, &c.opacity);
    c.source = src;
    c.fplane = plane;
    c.plane = contour;
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(MP_PowTableWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;
    if ((rc = MP_FrameOnePass(MP_GradientLuminancePlaneWorker, params, height)) != MP_SUCCESS) return rc;
    for (int i = -R; i <= R; ++i) {
        const float q = (float)R / (float)(std::abs(i) + 1);
        g_gradientLineA[kGradientMaxRadius + i] = MP_SignF((float)i) * (float)R / (float)(std::abs(i) + 1);
        g_gradientLineB[kGradientMaxRadius + i] = q;
    }
    MP_KernelProgressScale *= 0.5f;
    rc = MP_FrameRowPasses(soft ? MP_GradientSoftContourWorker : MP_GradientContourWorker, params, height, 1);
    if (rc != MP_SUCCESS) return rc;
    MP_KernelProgressOffset += MP_KernelProgressScale;

    // The local contrast on a private copy of the record.
    Params P = *params;
    P.p[0][0] = 0.1f;
    MP_CalcCircularKernelRows((int)(P.previewscalingfactor * 50.0f * P.unit_kernel_multiplier), &P);
    P.p[1][0] = soft ? 0.0f : 1.0f;
    std::memcpy(P.p[2], params->p[4], sizeof(P.p[2]));
    P.p[3][0] = 0.0f;
    P.p[3][1] = 100.0f;
    std::memset(P.p[4], 0, sizeof(P.p[4]));
    if ((rc = MP_calcPixelLocalContrast(width, height, src, LC, sb, db, &P)) != MP_SUCCESS) return rc;

    rc = MP_PrepareGeometrySets(width, height, 6, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.destination = out;
    c.prepared = LC;
    c.aux = contour;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(full ? MP_GradientMixBlendWorker : MP_GradientMixFastWorker, params, height, 0);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelGradientHDSharpen(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return gradientRun(false, width, height, src, dst, sb, db, params);
}

int MP_calcPixelGradientSoften(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    return gradientRun(true, width, height, src, dst, sb, db, params);
}
