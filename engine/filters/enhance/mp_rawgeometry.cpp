// RAW geometry correction: lens distortion, perspective, rotation, zoom, keystones, edge scales,
// aspect and shift as one inverse mapping (for every output pixel the source position to sample
// bilinearly; outside the source is black), with an optional search for the smallest zoom that
// keeps every border pixel inside the source.
#include <atomic>
#include <cmath>

#include "core/mp_helpers.h"
#include "core/mp_sampler.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"

namespace {

// Job context floats.
enum {
    kPhi, kZoom, kCx, kCy, kKA, kKB, kKD, kKC, kD, kP0, kAlpha, kSx, kSy, kKy, kKx, kS
};

std::atomic<int> g_outside{0};

// Maps output pixel (x, y) to its source position; false when the position is outside.
inline bool mapPixel(const MP_FilterJobContext& c, float x, float y, float* pu, float* pv) {
    const float* f = c.f;
    const float W = (float)c.width, H = (float)c.height, M = MP_MinF(W, H);
    const float cx = W * f[kCx], cy = H * f[kCy];
    float u = x, v = y;
    if (c.params->p[0][0] != 0.5f) {
        const float dx = (x - cx) / M, dy = (y - cy) / M;
        const float D = 10.0f - f[kD];
        const float r = sqrtf(dx * dx + dy * dy + D * D);
        float g = f[kP0] > 0.5f ? D / r : r / D;
        g = g * f[kS];
        u = (x - W / 2.0f) * g + W / 2.0f;
        v = (y - H / 2.0f) * g + H / 2.0f;
    }
    const float ky = f[kKy] / H, kx = f[kKx] / W;
    const float a = logf((v - cy) * ky + 1.0f);
    v = v - (v - cy) * a;
    u = u - (u - cx) * a;
    const float b = logf((u - cx) * kx + 1.0f);
    u = u - (u - cx) * b;
    v = v - (v - cy) * b;
    {
        const float dx = u - cx, dy = v - cy;
        const float rho = sqrtf(dx * dx + dy * dy) * (1.0f / f[kZoom]) * 0.9995f;
        const float th = atan2f(dy, dx) + f[kPhi];
        u = cx - sinf(th) * rho;
        v = cosf(th) * rho + cy;
    }
    const float kA = f[kKA], kB = f[kKB], kC = f[kKC], kD2 = f[kKD];
    if (kA != 0.0f) {
        float t;
        if (kA < 0.0f) {
            const float g = -kA;
            v = (2.0f / (2.0f - v / H) - 1.0f) * g * H + (1.0f - g) * v;
            t = (1.0f - v / H) * W * 0.25f * g;
        } else {
            v = (1.0f - (2.0f / (v / H + 1.0f) - 1.0f)) * kA * H + (1.0f - kA) * v;
            t = W * 0.25f * kA * (v / H);
        }
        u = (W - 2.0f * t) * (u / W) + t;
    }
    if (kB != 0.0f) {
        float t;
        if (kB < 0.0f) {
            const float g = -kB;
            u = (2.0f / (2.0f - u / W) - 1.0f) * g * W + (1.0f - g) * u;
            t = (1.0f - u / W) * H * 0.25f * g;
        } else {
            u = (1.0f - (2.0f / (u / W + 1.0f) - 1.0f)) * kB * W + (1.0f - kB) * u;
            t = H * 0.25f * kB * (u / W);
        }
        v = (H - 2.0f * t) * (v / H) + t;
    }
    if (kC < 0.0f) v = H - (1.0f - (-kC) * 0.5f) * (H - v);
    else if (kC > 0.0f) v = v * (1.0f - kC * 0.5f);
    if (kD2 < 0.0f) u = W - (1.0f - (-kD2) * 0.5f) * (W - u);
    else if (kD2 > 0.0f) u = u * (1.0f - kD2 * 0.5f);
    u = (u - cx) / (f[kAlpha] + 1.0f) + cx - W * f[kSx];
    v = (v - cy) * (f[kAlpha] + 1.0f) + cy - H * f[kSy];
    *pu = u;
    *pv = v;
    // NaN fails every comparison, so a position that is not a number is outside.
    return u >= 0.0f && v >= 0.0f && u < (float)(int)(c.width - 1) && v < (float)(int)(c.height - 1);
}

}  // namespace

void MP_RAWGeometryWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, out += 3) {
            float u, v;
            if (mapPixel(c, (float)x, (float)y, &u, &v)) {
                float s[3];
                MP_SampleBilinearRGB16(s, u, v, W, H, c.source);
                out[0] = (u16)(s[0] * 65535.0f);
                out[1] = (u16)(s[1] * 65535.0f);
                out[2] = (u16)(s[2] * 65535.0f);
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
}

void MP_RAWGeometryCheckWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    int count = 0;
    for (int y = (int)job.ystart; y < (int)job.yend && count == 0 && g_outside.load(std::memory_order_relaxed) == 0;
         ++y) {
        float u, v;
        if (y == 0 || y == H - 1) {
            for (int x = 0; x < W; ++x)
                if (!mapPixel(c, (float)x, (float)y, &u, &v)) ++count;
        } else {
            if (!mapPixel(c, 0.0f, (float)y, &u, &v)) ++count;
            if (W > 1 && !mapPixel(c, (float)(W - 1), (float)y, &u, &v)) ++count;
        }
    }
    if (count) g_outside.fetch_add(count, std::memory_order_relaxed);
}

int MP_calcPixelRAWGeometry(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.source = src;
    c.geometrySlot = c.curveSlot = -1;
    c.opacity = 1.0f;
    float* f = c.f;
    const float p0 = params->p[0][0];
    const float e = fabsf(2.0f * p0 - 1.0f);
    f[kD] = 9.5f * powf(powf(e, 0.5f), 0.25f);
    float s = 1.0f / (0.4f * (e * e * e * e) + 1.0f);
    if (p0 > 0.5f) s = 1.0f / s;
    f[kS] = s;
    f[kP0] = p0;
    f[kKy] = params->p[1][0] - 0.5f;
    f[kKx] = params->p[2][0] - 0.5f;
    f[kPhi] = ((1.0f - (params->p[3][0] - 0.5f) / 9.0f) + 0.5f - 0.75f) * 2.0f * 3.1415927f;
    f[kAlpha] = (params->p[5][0] - 0.5f) * 2.0f * 0.2f;
    f[kSx] = (params->p[6][0] - 0.5f) * 2.0f * 0.2f;
    f[kSy] = (params->p[6][1] - 0.5f) * 2.0f * 0.2f;
    f[kCx] = params->p[7][0];
    f[kCy] = params->p[7][1];
    f[kKA] = ((1.0f - params->p[9][0]) - 0.5f) * 2.0f;
    f[kKB] = ((1.0f - params->p[9][1]) - 0.5f) * 2.0f;
    f[kKC] = ((1.0f - params->p[9][2]) - 0.5f) * 2.0f;
    f[kKD] = ((1.0f - params->p[9][3]) - 0.5f) * 2.0f;
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    float Z = 1.0f;
    if ((int)params->p[8][0] != 0) {
        Z = 5.01f;
        float step = 5.0f, cand = 5.01f;
        for (int it = 0; it < 20; ++it) {
            c.f[kZoom] = cand;
            MP_JobContext = c;
            g_outside.store(0);
            rc = MP_FrameRowPasses(MP_RAWGeometryCheckWorker, params, height, 0);
            if (rc != MP_SUCCESS) return rc;
            if (g_outside.load() == 0) {
                Z = cand;
                step = -fabsf(step);
            } else {
                step = fabsf(step);
            }
            cand = cand + step;
            step = step * 0.5f;
        }
    }
    c.f[kZoom] = ((params->p[4][0] + 1.0f) - 1.0f) + Z;
    c.destination = out;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(MP_RAWGeometryWorker, params, height, 1);
    return MP_FrameFinish(rc, out, dst, width, height);
}
