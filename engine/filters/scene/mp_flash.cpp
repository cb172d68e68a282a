// Lightning: a main streak traced with a seeded random zig-zag from one end of a line towards the
// other, branching at random, glowing with a blurred aura, added to the picture and mixed back
// by the layer effect. The trace runs once on the driver's thread into a float light buffer;
// the image passes run in bands. Each run prints its five step timings to standard output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kFlashRegionSlot = 9;
constexpr int kFlashMaxDepth = 300;

// Nesting level of flashTraceStreak: 1 in the main streak, one more in each branch. It is a plain
// global without a lock, so the trace has to stay on one thread.
int g_flashDepth = 0;

// Settings that the main streak and its branches share. Positions are carried multiplied by s, and
// inv = 1 / s turns them back into pixels of the W x H x 3 float buffer L.
struct FlashTrace {
    float* L;
    int W, H;
    float J;
    float cr, cg, cb;
    float s, inv;
    const Params* P;
};

// Uses 15 random bits, so the result runs from -1 to 16383 / 16384, just below 1.
inline float flashRandomUnit() { return (float)((MP_Random() & 0x7FFF) - 16384) / 16384.0f; }

// Walks from (x, y) in short steps and stamps a soft disc into t.L at each one until the energy e
// is below 0.001. Each step takes de off e, so de must be above 0 for the walk to end, and adds dq
// to the branching chance q. A branch is a recursive call with less energy and a smaller radius.
// Every way out must undo the ++g_flashDepth, or later branches would hit the depth limit too
// early.
void flashTraceStreak(const FlashTrace& t, bool main, float r0, float e, float de, float q, float dq, float x,
                      float y, float dx, float dy) {
    ++g_flashDepth;
    const float E0 = e, q0 = q, dx0 = dx, dy0 = dy;
    if (e < 0.001f) {
        --g_flashDepth;
        return;
    }
    const int W = t.W, H = t.H;
    do {
        if (r0 <= 0.0f) break;
        const int px = MP_SafeTrunc(x * t.inv), py = MP_SafeTrunc(y * t.inv);
        float w = 1.0f;
        // The region weight shrinks the disc instead of dimming it. It is looked up only for a
        // centre inside the picture; elsewhere the weight stays 1.
        if (t.P->geometry_needed && px >= 0 && px < W && py >= 0 && py < H)
            w = MP_CalcGeometryMethodOpacity(px, py, W, H, kFlashRegionSlot, t.P);
        const float r = w * r0;
        float a = e;
        // The start of the main streak fades in (once per step).
        if (main && e > 0.95f * E0) a = (E0 - e) * e / (0.05f * E0);
        const int ri = MP_SafeTrunc(r);
        // A disc that the region weight cuts below radius 1 is dropped, but a streak whose own r0
        // is below 1 can still mark its centre pixel.
        if (ri >= 1 || r0 < 1.0f) {
            const float r2 = r * r;
            const int y0 = std::max(py - ri, 0), y1 = std::min(py + ri, H - 1);
            const int x0 = std::max(px - ri, 0), x1 = std::min(px + ri, W - 1);
            for (int Y = y0; Y <= y1; ++Y)
                for (int X = x0; X <= x1; ++X) {
                    const int s2 = (X - px) * (X - px) + (Y - py) * (Y - py);
                    const float d = (float)s2 / r2;
                    // The negated test also skips the NaN from 0 / 0, which a zero radius gives at
                    // the centre pixel.
                    if (!(d < 1.0f)) continue;
                    const float f1 = 1.0f - d;
                    // (1 - d)^4 fades smoothly to 0 at the rim: at half the radius d = 0.25 and f
                    // is about 0.32.
                    const float f = (f1 * f1) * (f1 * f1);
                    float* l = t.L + ((size_t)Y * W + X) * 3;
                    l[0] += a * t.cr * f;
                    l[1] += a * t.cg * f;
                    l[2] += a * t.cb * f;
                }
        }
        x += dx;
        y += dy;
        const float m = 0.5f * e + 0.5f;
        // Separate statements fix the order of the two draws. An added or moved MP_Random call
        // changes the rest of the streak.
        const float u = flashRandomUnit();
        // Mixing in one eighth of the starting direction at every step pulls the zig-zag back
        // towards its course.
        dx = (dx + u * 0.5f * m * t.J * t.s) * 0.875f + dx0 * 0.125f;
        const float u2 = flashRandomUnit();
        dy = (dy + u2 * 0.5f * m * t.J * t.s) * 0.875f + dy0 * 0.125f;
        e -= de;
        q += dq;
        if (g_flashDepth < kFlashMaxDepth) {
            const int rt = MP_Random() & 0x7FFF;
            // At q = 0.01 the limit is 327 of 32768 values, about a 1% chance; at q = 0 no branch
            // can start.
            if (rt < (int)(q * 32767.0f)) {
                const float f = (float)(MP_Random() & 0x7FFF) / 32767.0f * 0.25f + 0.5f;
                // The branch leaves from the point just reached, heading midway between the
                // starting and the current direction. It gets q0, not q, so its own chance of
                // branching builds up afresh.
                flashTraceStreak(t, false, f * r0, f * e, 0.001f, q0, dq, x, y, (dx0 + dx) * 0.5f, (dy0 + dy) * 0.5f);
            }
        }
    } while (e >= 0.001f);
    --g_flashDepth;
}

// out = min(src x c + k x light, 1) x 65535 per channel (light from MP_JobContext.fplane).
void flashAddLightWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const float k = c.f[0];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const float* l = c.fplane + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t i = 0; i < W * 3; ++i)
            out[i] = (u16)(std::min(in[i] * MP_SAMPLE_SCALE + k * l[i], 1.0f) * 65535.0f);
    }
}

// The streak image (prepared) over the source by the layer effect; the regions act only through
// the streak radius, not here.
void flashBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* ly = c.prepared + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, ly += 3, out += 3) {
            const float o[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float l[3] = {ly[0] * MP_SAMPLE_SCALE, ly[1] * MP_SAMPLE_SCALE, ly[2] * MP_SAMPLE_SCALE};
            float r[3];
            MP_BlendPixelWithOpacity(r, o, l, c.blendMode, c.opacity);
            out[0] = (u16)(r[0] * 65535.0f);
            out[1] = (u16)(r[1] * 65535.0f);
            out[2] = (u16)(r[2] * 65535.0f);
        }
    }
}

void flashPrint(const char* what, double start) {
    std::printf("%8.2f ms %s\r\n", (float)MP_TimerElapsedMs(start), what);
    std::fflush(stdout);
}

}  // namespace

int MP_calcPixelFlash(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const Params* p = params;
    // A scale of 0 (or below) would make the step 0 and the pixel scale infinite: full size.
    const float psf = p->previewscalingfactor > 0.0f ? p->previewscalingfactor : 1.0f;
    const float wf = 15.0f * p->p[0][0] + 1.0f;
    const float E = p->p[1][0];
    const float dq = powf(p->p[2][0], 1.5f) * 0.00007f;
    const float aura = p->p[3][0];
    const float J = 2.0f * p->p[4][0];
    const int V = (int)(p->p[5][0] * 1000.0f);
    const int Ra = (int)((float)MP_MinI(width, height) * 0.45f * aura * psf);
    // Stretches the end points so that a streak can start or end just outside the picture: 0
    // becomes -0.02 and 1 becomes 1.02.
    const float x1 = p->p[6][0] * 1.04f - 0.02f, y1 = p->p[6][1] * 1.04f - 0.02f;
    const float x2 = p->p[6][2] * 1.04f - 0.02f, y2 = p->p[6][3] * 1.04f - 0.02f;

    MP_FilterJobContext c = MP_FrameContext(width, height, params, kFlashRegionSlot, 8);
    // The streak image is the output block, the light buffer follows it.
    MP_FrameScope scope;
    // The extra 12 bytes per pixel are the three floats of the light buffer. The size_t cast comes
    // first so that the product is not computed in int.
    u16* streak = scope.output(width, height, (size_t)width * height * 12);
    if (!streak) {
        MP_FrameReportDone();
        return MP_OUTOFMEMORY;
    }
    float* light = static_cast<float*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, kFlashRegionSlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;

    double t0 = MP_TimerNow();
    // The trace and its branches only ever add to the buffer, so it must start at zero.
    std::memset(light, 0, (size_t)width * height * 12);
    flashPrint("Clear Buffer", t0);

    t0 = MP_TimerNow();
    MP_SetRandomSeed(0x12345678u);
    // Each round replaces the seed with one built from two 15-bit draws, so a given V repeats the
    // same streak; a control of 0.25 gives 250 rounds.
    for (int i = 0; i < V; ++i) {
        const u32 hi = (u32)(MP_Random() & 0x7FFF), lo = (u32)(MP_Random() & 0x7FFF);
        MP_SetRandomSeed(hi * 65536u + lo);
    }
    g_flashDepth = 0;
    const float s = sqrtf(psf);
    const float W = (float)width, H = (float)height;
    const float sx = x1 * s * W, sy = y1 * s * H;
    const float Dx = (x2 - x1) * s * W, Dy = (y2 - y1) * s * H;
    const float len = sqrtf(Dx * Dx + Dy * Dy);
    // A line of zero length would divide by 0 below; it leaves the light buffer black and the
    // passes still run.
    if (len > 0.0f && E >= 0.001f) {
        // With len = 1000 and s = 1 a step covers about 0.707 pixel and costs 0.0005 of energy.
        // Jitter aside, E = 0.5 then gives about 1000 steps, or 707 pixels, and E of about 0.71 is
        // needed to reach the far end.
        const float step = (s / sqrtf(2.0f)) / len;
        FlashTrace t{light, width, height, J, p->p[7][2], p->p[7][3], p->p[7][4], s, 1.0f / s, p};
        flashTraceStreak(t, true, psf * wf, E, 0.5f * s / len, 0.0f, dq, sx, sy, Dx * step, Dy * step);
    }
    flashPrint("Calc Streaks", t0);
    MP_ReportKernelProgress(0.1f);

    t0 = MP_TimerNow();
    // The sharp light is added before the blur, which overwrites the light buffer in place.
    // Changes to c reach the workers only once it is copied to MP_JobContext.
    c.source = src;
    c.destination = streak;
    c.fplane = light;
    c.f[0] = 1.0f;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(flashAddLightWorker, params, height, 0);
    flashPrint("Add Streaks to Image", t0);
    if (rc != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.2f);

    const bool blend = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    t0 = MP_TimerNow();
    // A failed temporary of the blur leaves the light unblurred; the run goes on.
    (void)MP_MT_BlurFloatRGB(Ra, 5, width, height, light, light, 12, 12);
    flashPrint("gauss-soften Aura", t0);

    t0 = MP_TimerNow();
    // Reading and writing the same block works here because each sample depends only on its own
    // old value.
    c.source = streak;
    c.destination = streak;
    c.f[0] = 16.0f * aura;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(flashAddLightWorker, params, height, 0);
    flashPrint("Add Aura to Image", t0);
    if (rc != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.9f);

    if (blend) {
        // Again in place: the worker copies a pixel's streak values to locals before it writes
        // that pixel.
        c.source = src;
        c.prepared = streak;
        c.destination = streak;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(flashBlendWorker, params, height, 0);
    }
    rc = MP_FrameFinish(rc, streak, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
