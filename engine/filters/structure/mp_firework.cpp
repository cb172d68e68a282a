// Structure firework: a firework texture placed at a position, turned and sampled through a
// random jitter map so that its sparks scatter, tinted and laid onto the picture three times:
// sharp, slightly blurred and more blurred. The jitter comes from the engine's generator seeded
// by the driver itself, so the same parameters always give the same sparks.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "filters/structure/mp_lightoverlay.h"
#include "framework/mp_drivers.h"

namespace {

// Context: aux the overlay plane, prepared the turned texture, table the jitter map; f[0] hue
// shift, f[1] saturation shift, f[2] intensity, f[3] gamma exponent; i[0..7] as the light
// overlays'.

// Gamma table into MP_ValueTable and a masking curve of 1 (the firework has none), so that the
// light workers of the laser give the firework's light.
void fireworkTablesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        MP_ValueTable[i] = powf((float)i * (1.0f / 65535.0f), c.f[3]);
        MP_CurveLUT[i] = 1.0f;
    }
}

void fireworkPlaceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const int x0 = c.i[0], x1 = c.i[1], y0 = c.i[2], y1 = c.i[3];
    const int xa = std::min(std::max(x0, 0), W), xb = std::min(std::max(x1, 0), W);
    const int tw = c.i[6], th = c.i[7];
    const float fw = (float)(tw - 1), fh = (float)(th - 1);
    u16* plane = const_cast<u16*>(c.aux);
    const int ya = std::max((int)job.ystart, c.i[4]), yb = std::min((int)job.yend, c.i[5]);
    const float su = (1.0f / (float)(x1 - x0)) * (float)tw, sv = (1.0f / (float)(y1 - y0)) * (float)th;
    for (int y = ya; y < yb; ++y) {
        const float v = (float)(y - y0) * sv;
        if (!(v > 0.0f && v < fh)) continue;
        u16* row = plane + (size_t)y * W * 3;
        for (int x = xa; x < xb; ++x) {
            const float u = (float)(x - x0) * su;
            if (!(u > 0.0f && u < fw)) continue;
            u16 m[2];
            MP_SampleBilinearRG16ToU16(u, v, tw, th, c.table, m);
            const float uj = u + ((float)m[0] * (1.0f / 32767.0f) * 10.0f - 5.0f);
            const float vj = v + ((float)m[1] * (1.0f / 32767.0f) * 10.0f - 5.0f);
            if (uj > 0.0f && uj < fw && vj > 0.0f && vj < fh)
                MP_SampleBilinearRGB16ToU16(uj, vj, tw, th, c.prepared, row + (size_t)x * 3);
        }
    }
}

// The jitter map's texture rows [ystart, yend): two signed offsets of size N / 1000 per texel.
struct FireworkJitter {
    u16* map;
    int tw;
    u32 seed;  // the state before the first texel's draws
    int N;
};
void fireworkJitterWorker(TaskFuncParams job) {
    const FireworkJitter& j = *static_cast<const FireworkJitter*>(job.context);
    const size_t first = (size_t)job.ystart * (size_t)j.tw, end = (size_t)job.yend * (size_t)j.tw;
    u32 state = MP_RandomAdvance(j.seed, (u64)first * 4u);
    for (size_t t = first; t < end; ++t) {
        for (int k = 0; k < 2; ++k) {
            int d = (MP_RandomFrom(state) & 16383) * j.N / 1000;
            if (MP_RandomFrom(state) & 1) d = -d;
            j.map[t * 3 + k] = (u16)(16384 + d);
        }
        j.map[t * 3 + 2] = 0;
    }
}

struct FireworkBuffers {
    MP_LightTexture texture;
    u16* jitter = nullptr;
    ~FireworkBuffers() {
        std::free(jitter);
    }
};

}  // namespace

int MP_calcPixelStructureFirework(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // "Typ" outside 0..1 (a preset value) stays on the operator's own slots.
    const int slot = MP_FrameTypSlot(params, 720, 17.0f);
    FireworkBuffers own;
    int tw = 0, th = 0;
    rc = MP_LightPrepareTexture(slot, 1.0f - params->p[2][0], &own.texture, &tw, &th);
    if (rc != MP_SUCCESS) return rc;
    float regions[MP_MAX_PARAMETERSETS];
    std::memcpy(regions, params->p[9], sizeof(regions));
    const size_t image = (size_t)width * (size_t)height * 6;
    const size_t aligned = (image + 15) & ~(size_t)15;
    MP_FrameScope scope;
    // Output block: the result, the overlay plane and the blur's work space.
    u16* out = scope.output(width, height, 2 * aligned);
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    u16* work = plane + aligned / sizeof(u16);
    const size_t texels = (size_t)tw * (size_t)th;
    own.jitter = static_cast<u16*>(std::malloc(texels * 3 * sizeof(u16)));
    if (!own.jitter) return MP_OUTOFMEMORY;

    // The jitter map: the randomness selects the sequence as well as the jitter's size.
    const int N = (int)(params->p[6][0] * 1000.0f);
    u32 seed = 305419896u;
    for (int i = 0; i < N; ++i) {
        const int q1 = MP_RandomFrom(seed), q2 = MP_RandomFrom(seed);
        seed = (u32)q1 * 32768u + (u32)q2;
    }
    // Four draws per texel, texture rows in bands, each from its own place in the sequence; the
    // engine's generator is left where the drawing in one go leaves it.
    FireworkJitter jitter{own.jitter, tw, seed, N};
    TaskFuncParams jitterJob{};
    jitterJob.params = params;
    jitterJob.context = &jitter;
    rc = MP_RunBands(fireworkJitterWorker, jitterJob, th, 1, 0, false);
    MP_SetRandomSeed(MP_RandomAdvance(seed, (u64)texels * 4u));
    if (rc != MP_SUCCESS) return rc;

    std::memset(plane, 0, image);
    const float I = params->p[3][0] * 1.9f;
    const float size = params->p[1][0] * 0.39f + 0.01f;
    const float k = (float)std::max(width, height) * size / (float)tw;
    MP_LightRun run{};
    run.cx = (float)width * params->p[7][0];
    run.cy = (float)height * params->p[7][1];
    run.hx = (float)tw * 0.5f * k;
    run.hy = (float)th * 0.5f * k;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 9, 8);
    c.aux = plane;
    c.prepared = own.texture.get();
    c.table = own.jitter;
    c.f[0] = params->p[4][0] - 0.5f;
    c.f[1] = params->p[5][0] * 2.0f - 1.0f;
    c.f[2] = I;
    c.f[3] = I * 1.2f + 1.0f;
    MP_LightRectangle(run, c.i);
    const int ya = std::min(std::max(c.i[2], 0), height), yb = std::min(std::max(c.i[3], 0), height);
    const int xa = std::min(std::max(c.i[0], 0), width), xb = std::min(std::max(c.i[1], 0), width);
    c.i[4] = ya;
    c.i[5] = yb;
    c.i[6] = tw;
    c.i[7] = th;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    if (!full && (yb <= ya || xb <= xa)) {
        // Placed wholly outside the picture: no light, the picture stays as it is.
        if (MP_UI_GetAbort()) return MP_ABORTED;
        if (src != dst) std::memcpy(dst, src, image);
        MP_FrameReportDone();
        return MP_SUCCESS;
    }
    rc = MP_FrameTablePass(fireworkTablesWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS && yb > ya) rc = MP_FrameOnePass(fireworkPlaceWorker, params, height);
    if (rc != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.25f);

    const MP_TaskFunc worker = full ? MP_StructureLaserRegionWorker : MP_StructureLaserWorker;
    auto pass = [&](const u16* from, int blendMode) {
        std::memcpy(params->p[9], regions, sizeof(regions));
        int r = MP_PrepareGeometrySets(width, height, 9, params);
        if (r == MP_OUTOFMEMORY || r == MP_ABORTED) return r;
        c.source = from;
        c.destination = out;
        c.blendMode = blendMode;
        MP_JobContext = c;
        return MP_FrameRowPasses(worker, params, height, 0);
    };
    // The blur of the overlay rows the light can reach, widened by the radius.
    int ra = ya, rb = yb;
    auto blurRows = [&](float share) {
        const int r = (int)((float)std::min(width, height) * share);
        ra = std::max(ra - r, 0);
        rb = std::min(rb + r, height);
        if (rb <= ra || r < 1) return (int)MP_SUCCESS;
        u16* rows = plane + (size_t)ra * width * 3;
        const int b = MP_MT_BoxBlurRGB48Ex(r, 3, width, rb - ra, rows, rows, 6, 6, work);
        return b == MP_SUCCESS ? b : (MP_UI_GetAbort() ? (int)MP_ABORTED : b);
    };
    rc = pass(src, c.blendMode);
    if (rc == MP_SUCCESS && (rc = blurRows(0.02f)) == MP_SUCCESS) {
        MP_ReportKernelProgress(0.5f);
        rc = pass(out, 0);
    }
    if (rc == MP_SUCCESS && (rc = blurRows(0.06f)) == MP_SUCCESS) {
        MP_ReportKernelProgress(0.75f);
        rc = pass(out, 0);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
