// Lens flare (twenty reflections strung along the axis from the light source through the
// picture's centre) and lens glow (one rayed glow about the light source). Both draw into the
// frame's output block and mix it back over the source by the blend-back worker of slot 8 when
// a layer effect or regions apply; the block is copied to the destination only after a full run.
#include <algorithm>
#include <cmath>

#include "core/mp_bands.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kLensRegionSlot = 8;
constexpr int kLensComboSlot = 7;

// Controls shared by both filters.
struct LensControls {
    // col is the normalised colour already multiplied by intensity, so the workers do not apply
    // intensity again.
    float intensity, size, form, rays, strength, lx, ly, col[3];
};

LensControls lensReadControls(const Params* p, bool flare) {
    LensControls k;
    k.intensity = flare ? 2.0f * p->p[0][0] : p->p[0][0];
    k.size = p->p[1][0];
    // Exponent of the distance |dx|^p + |dy|^p that both filters use: control 0 gives 0.4, 0.5
    // gives 2 (a circle) and 1 gives 3.6 (close to a square).
    k.form = ((p->p[2][0] - 0.5f) * 0.8f + 0.5f) * 4.0f;
    // The flare cuts the ray count to a whole number, 3 at control 0 and 50 at 1. That way
    // sin(angle x rays) has the same value on both sides of the jump from pi to -pi in atan2f.
    k.rays = flare ? (float)(int)((p->p[3][0] + 0.01f) * 47.0f) + 3.0f : p->p[3][0] * 47.0f + 3.0f;
    k.strength = p->p[4][0];
    k.lx = p->p[5][0];
    k.ly = p->p[5][1];
    // The small offset keeps black from reaching the normalisation as a zero vector; black ends up
    // as three equal parts.
    float c[3] = {p->p[6][2] + 0.001f, p->p[6][3] + 0.001f, p->p[6][4] + 0.001f};
    const MP_Vec3 n = MP_NormalizeVec3(c);
    for (int i = 0; i < 3; ++i) k.col[i] = n.v[i] * k.intensity;
    return k;
}

// ---------------------------------------------------------------------------------------------
// Flare elements: position along the axis, colour factors, radius factor, ray weight, profile.
struct FlareElement {
    // pos is 0 at the light source, 1 at the picture's centre and 2 at the point opposite the
    // light; negative values lie beyond the light.
    float pos, r, g, b, size, g_ray;
    int type;
};
// The count of 20 is repeated in FlareSetup, in the loops and in the worker's row arrays, so all
// of these have to change together.
constexpr FlareElement kFlareElements[20] = {
    {-0.72f, 0.12f, 0.12f, 0.26f, 0.11f, 0.5f, 3}, {-0.55f, 0.12f, 0.28f, 0.16f, 0.04f, 0.2f, 2},
    {-0.3f, 0.16f, 0.15f, 0.1f, 0.15f, 0.2f, 1},   {0.0f, 0.8f, 0.8f, 0.8f, 2.0f, 1.0f, 2},
    {0.0f, 0.8f, 0.8f, 0.8f, 2.0f, 0.0f, 5},       {0.0f, 0.08f, 0.04f, 0.04f, 0.43f, 0.3f, 4},
    {0.55f, 0.1f, 0.1f, 0.26f, 0.1f, 0.5f, 3},     {0.6f, 0.12f, 0.12f, 0.26f, 0.2f, 0.5f, 3},
    {0.65f, 0.15f, 0.2f, 0.25f, 0.13f, 0.5f, 3},   {0.9f, 0.18f, 0.17f, 0.12f, 0.11f, 0.5f, 3},
    {1.05f, 0.1f, 0.3f, 0.1f, 0.01f, 0.2f, 2},     {1.2f, 0.1f, 0.2f, 0.1f, 0.02f, 0.2f, 2},
    {1.38f, 0.18f, 0.17f, 0.12f, 0.12f, 0.5f, 3},  {1.53f, 0.18f, 0.17f, 0.12f, 0.17f, 0.5f, 3},
    {1.58f, 0.18f, 0.17f, 0.12f, 0.08f, 0.5f, 3},  {1.82f, 0.08f, 0.14f, 0.06f, 0.09f, 0.5f, 3},
    {1.85f, 0.06f, 0.08f, 0.16f, 0.04f, 0.2f, 2},  {2.3f, 0.19f, 0.17f, 0.04f, 0.28f, 0.5f, 3},
    {2.7f, 0.1f, 0.1f, 0.1f, 0.5f, 0.3f, 4},       {3.3f, 0.09f, 0.05f, 0.03f, 0.9f, 0.3f, 4},
};

// An element placed on the picture (computed once per run).
struct PlacedElement {
    // ri is the reach in pixels along either axis, rp is ri^p and inv is 1 / rp. Only distances
    // between rq and rp are drawn.
    float cx, cy, col[3], ri, rp, rq, inv, g;
    int type, x0, x1;
};

struct FlareSetup {
    LensControls k;
    float p;
    PlacedElement e[20];
};
// Filled by flarePlace before the bands start and only read by the workers, which is why they need
// no lock.
FlareSetup g_flare;

// Turns the table into pixel positions, colours and limits for one picture size, so that the bands
// do not repeat this work for each row.
void flarePlace(int W, int H, const LensControls& k) {
    FlareSetup& s = g_flare;
    s.k = k;
    const float U = MP_MinF((float)W, (float)H) * 0.5f;
    const float Lx = (float)W * k.lx, Ly = (float)H * k.ly;
    const float Ax = (float)W * 0.5f - Lx, Ay = (float)H * 0.5f - Ly;
    // Snaps an exponent within 0.001 of 2 to exactly 2, because the worker compares with == to
    // choose plain squares over powf.
    s.p = fabsf(k.form - 2.0f) < 0.001f ? 2.0f : k.form;
    for (int i = 0; i < 20; ++i) {
        const FlareElement& f = kFlareElements[i];
        PlacedElement& e = s.e[i];
        // With W = 1000 and lx = 0.25 both Lx and Ax are 250, so pos 0 lands at x = 250, pos 1 at
        // 500 and pos 2 at 750.
        e.cx = f.pos * Ax + Lx;
        e.cy = f.pos * Ay + Ly;
        e.col[0] = f.r * k.col[0];
        e.col[1] = f.g * k.col[1];
        e.col[2] = f.b * k.col[2];
        // For a 1000 x 800 picture U is 400; a size factor of 0.1 with the size control at 0.5
        // gives a reach of 40 pixels.
        e.ri = U * f.size * 2.0f * k.size;
        e.rp = powf(e.ri, s.p);
        // Type 4 is a thin ring, so its inside can be skipped. With p = 2 and full ray strength
        // the ray factor is at least 0.7, which at 0.85 of the radius gives u = 1 - 0.7 x 0.15 =
        // 0.895, still below the 0.9 where the profile begins.
        e.rq = f.type == 4 ? powf(0.85f * e.ri, s.p) : 0.0f;
        // A radius of 0 would divide by 0. The fallback value is not used for drawing, since no
        // distance is below rp = 0.
        e.inv = e.rp > 0.0f ? 1.0f / e.rp : 1.0f;
        e.g = f.g_ray;
        e.type = f.type;
        // Column limits for a cheap first test. Rounding them is harmless because the exact
        // distance test in the worker still decides.
        e.x0 = MP_SafeTrunc(e.cx - e.ri);
        e.x1 = MP_SafeTrunc(e.cx + e.ri);
    }
}

// Climbs from 0 to 1 at u = 0.9, then drops back to 0 at u = 1; both 0.45 and 0.95 give 0.5.
inline float flareRing(float u) { return u < 0.9f ? u / 0.9f : 1.0f - (u - 0.9f) * 10.0f; }

// Without rays f is 1 at the centre and 0 at the rim. Types 2 and 5 are filled spots, 5 the
// tighter one. Types 1 and 3 brighten towards the rim, peaking at f = 0.1 and at about f = 0.046.
// Type 4 is a narrow ring between u = 0.9 and 1 with its peak at 0.95.
inline float flareProfile(int type, float f) {
    switch (type) {
    case 1: return flareRing(1.0f - f);
    case 2: return f * f;
    case 3: return flareRing(1.0f - powf(f * f * f, 0.25f));
    case 4: {
        const float u = 1.0f - f;
        if (u < 0.9f) return 0.0f;
        return u < 0.95f ? (u - 0.9f) * 20.0f : 1.0f - (u - 0.95f) * 20.0f;
    }
    case 5: return (f * f) * (f * f);
    default: return 0.0f;
    }
}

// Each row first collects the elements that reach it, with their vertical distance terms, so the
// pixel loop tests only those. Contributions are summed in float on top of the source and clamped
// once at the end.
void lensFlareWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const FlareSetup& s = g_flare;
    const int W = (int)c.width;
    const float p = s.p, rays = s.k.rays, S = s.k.strength;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const float fy = (float)y;
        int active[20];
        float ey[20], Py[20];
        int n = 0;
        for (int i = 0; i < 20; ++i) {
            const PlacedElement& e = s.e[i];
            if (e.cy - e.ri <= fy && fy <= e.cy + e.ri) {
                active[n] = i;
                ey[n] = e.cy - fy;
                Py[n] = p == 2.0f ? ey[n] * ey[n] : powf(fabsf(ey[n]), p);
                ++n;
            }
        }
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            float acc[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            for (int j = 0; j < n; ++j) {
                const PlacedElement& e = s.e[active[j]];
                if (x < e.x0 || x > e.x1) continue;
                const float ex = e.cx - (float)x;
                const float d = p == 2.0f ? ex * ex + Py[j] : powf(fabsf(ex), p) + Py[j];
                // d < rp also keeps the square root below at less than 1, so the falloff stays
                // above 0.
                if (!(e.rq < d && d < e.rp)) continue;
                // A ray weight of 0 leaves ray = 1 whatever the angle.
                const float ray =
                    e.g == 0.0f ? 1.0f : (sinf(atan2f(ey[j], ex) * rays) * S * 0.5f + 0.5f) * e.g + (1.0f - e.g);
                // With p = 2, a point at half the radius has d x inv = 0.25, so the falloff is 1 -
                // 0.5 = 0.5 before the ray factor.
                const float f = ray * (1.0f - sqrtf(d * e.inv));
                const float v = flareProfile(e.type, f);
                acc[0] += v * e.col[0];
                acc[1] += v * e.col[1];
                acc[2] += v * e.col[2];
            }
            out[0] = (u16)(MP_FrameClamp01(acc[0]) * 65535.0f);
            out[1] = (u16)(MP_FrameClamp01(acc[1]) * 65535.0f);
            out[2] = (u16)(MP_FrameClamp01(acc[2]) * 65535.0f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Glow. The column table C[x] = |Lx - x|^p is the same for every band and is made once.
struct GlowSetup {
    float p, rays, S, Lx, Ly, rp, inv, col[3];
    // Points into the extra bytes of the run's output block, so it is valid only while that
    // LensRun exists.
    const float* C;
};
GlowSetup g_glow;

void lensGlowWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const GlowSetup& s = g_glow;
    const int W = (int)c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const float dyl = s.Ly - (float)y;
        const float Py = powf(fabsf(dyl), s.p);
        // The column term is never negative, so a row whose own term already reaches rp has no
        // pixel inside the glow.
        if (!(Py < s.rp)) continue;
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x) {
            const float d = Py + s.C[x];
            if (!(d < s.rp)) continue;
            // With S = 0 the formula would give 0.5 anyway; the shortcut saves the sine and the
            // arctangent.
            const float ray = s.S > 0.0f ? sinf(atan2f(dyl, s.Lx - (float)x) * s.rays) * s.S * 0.5f + 0.5f : 0.5f;
            const float q = sqrtf(s.inv * d);
            // a carries the rays and b is a round core without them. At q = 0.5 with ray = 0.5
            // both are 0.25, so v = 0.0625 + 0.0625 = 0.125.
            const float a = (1.0f - q) * ray, b = (1.0f - q) * (1.0f - q);
            const float v = a * a + b * b;
            // col was scaled by 65535 in the set-up, so it adds straight onto 16-bit samples; the
            // cap stops the cast from overflowing.
            for (int k = 0; k < 3; ++k) out[x * 3 + k] = (u16)std::min((float)in[x * 3 + k] + v * s.col[k], 65535.0f);
        }
    }
}

// One pass over all rows in 2N bands.
int lensGlowPass(MP_TaskFunc worker, Params* params, int height) {
    if (MP_UI_GetAbort()) return MP_ABORTED;
    const int N2 = 2 * MP_BandJobs();
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = (u32)N2;
    u32 begin = 0;
    for (int b = 1; b <= N2; ++b) {
        // Each band starts where the last one ended, so rows are neither skipped nor done twice.
        // Height 10 in 4 bands ends at 2, 5, 7 and 10.
        const u32 end = (u32)std::min((int)((float)b * (float)height / (float)N2), height);
        // With fewer rows than bands some are empty; begin stays put, so the next band takes over
        // from the same row.
        if (end <= begin) continue;
        job.ystart = begin;
        job.yend = end;
        job.jobindex = (u32)(b - 1);
        MP_StartTask(worker, job);
        begin = end;
    }
    // The wait must come before any return, as the workers read the global set-up and the run's
    // buffers.
    MP_WaitForAllTasks();
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

// Common set-up: checks, the output block (plus `extra` bytes), the regions, the job context.
struct LensRun {
    // Owns the block behind out and the extra bytes, so the LensRun has to live until finish has
    // made the copy.
    MP_FrameScope scope;
    MP_FilterJobContext c{};
    u16* out = nullptr;
    bool blend = false;
    // Call this first and go on only with MP_SUCCESS: it sets out, blend and the context that the
    // callers copy to MP_JobContext. Of the region set-up's results, only lack of memory and an
    // abort end the run.
    int start(int width, int height, u16* src, u16* dst, Params* params, size_t extra) {
        int rc = MP_FrameCheck(width, height, src, dst, params);
        if (rc != MP_SUCCESS) return rc;
        c.width = (u32)width;
        c.height = (u32)height;
        c.params = params;
        c.geometrySlot = kLensRegionSlot;
        c.curveSlot = -1;
        MP_FrameReadCombo(params, kLensComboSlot, &c.blendMode, &c.opacity);
        out = scope.output(width, height, extra);
        if (!out) return MP_OUTOFMEMORY;
        rc = MP_PrepareGeometrySets(width, height, kLensRegionSlot, params);
        if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
        blend = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.source = src;
        c.destination = out;
        return MP_SUCCESS;
    }
    // The blend-back of the effect (in the block) over the untouched source, then the copy.
    int finish(int rc, u16* src, u16* dst, Params* params, bool twoN) {
        // After a failed or aborted pass the mix is skipped and rc goes on to MP_FrameFinish
        // unchanged.
        if (rc == MP_SUCCESS && blend) {
            c.source = src;
            c.prepared = out;
            c.destination = out;
            MP_JobContext = c;
            rc = twoN ? lensGlowPass(MP_BlendBackWorker8, params, (int)c.height)
                      : MP_FrameRowPasses(MP_BlendBackWorker8, params, (int)c.height, 0);
        }
        return MP_FrameFinish(rc, out, dst, (int)c.width, (int)c.height);
    }
};

}  // namespace

int MP_calcPixelLensFlare(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    // Declared after the guard, so it is destroyed first and its block is released while the guard
    // is still held.
    LensRun run;
    int rc = run.start(width, height, src, dst, params, 0);
    if (rc != MP_SUCCESS) return rc;
    // Must come before the row pass, since the workers read g_flare.
    flarePlace(width, height, lensReadControls(params, true));
    MP_JobContext = run.c;
    rc = MP_FrameRowPasses(lensFlareWorker, params, height, 1);
    return run.finish(rc, src, dst, params, false);
}

int MP_calcPixelLensGlow(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    LensRun run;
    // The extra bytes hold one float per column for the distance table.
    int rc = run.start(width, height, src, dst, params, (size_t)width * sizeof(float));
    if (rc != MP_SUCCESS) return rc;
    const LensControls k = lensReadControls(params, false);
    GlowSetup& s = g_glow;
    s.p = k.form;
    s.rays = k.rays;
    s.S = k.strength;
    s.Lx = (float)width * k.lx;
    s.Ly = (float)height * k.ly;
    // With the size control at 0.25 a 1000 x 800 picture gets a glow radius of 400 pixels.
    const float Rg = 2.0f * k.size * MP_MinF((float)width, (float)height);
    s.rp = powf(Rg, s.p);
    s.inv = s.rp > 0.0f ? 1.0f / s.rp : 1.0f;
    for (int i = 0; i < 3; ++i) s.col[i] = k.col[i] * 65535.0f;
    float* C = static_cast<float*>(run.scope.extra());
    // Tabulating the column term leaves the worker one powf per row instead of one per pixel.
    for (int x = 0; x < width; ++x) C[x] = powf(fabsf(s.Lx - (float)x), s.p);
    s.C = C;
    // Pixels outside the glow are not written by the worker: they keep the source.
    MP_MT_CopyRGB48(src, run.out, width, height);
    MP_JobContext = run.c;
    rc = lensGlowPass(lensGlowWorker, params, height);
    return run.finish(rc, src, dst, params, true);
}
