// Relighting filters: the luminance is read as a relief whose slope, estimated with antisymmetric
// weights over a neighbourhood of radius r, gives a surface normal lit from a chosen direction.
// The light tuner multiplies the colour by a power of the cosine, the soft relief lights a
// smoothed relief and tones it towards a colour, the photo reflector adds light of a colour.
//
// Neighbours are read only from a luminance plane made in an earlier pass, so source and
// destination may be one image. The rows of the neighbourhood have the half-widths `lx` of the
// record (filled by the per-kernel entry for the kernel's radius); a half-width is limited to r,
// as the weight rows hold offsets up to r only. r is at most 50.
#include <cmath>

#include "core/mp_blur.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kReliefMaxRadius = 50;

// Weight rows of the running driver: w(d) at 50 + d, a(d) = |w(d)| likewise.
float g_reliefW[2 * kReliefMaxRadius + 1];
float g_reliefA[2 * kReliefMaxRadius + 1];

struct ReliefSums {
    float Sx, Ax, Sy, Ay;
};

// Antisymmetric sums of D = Y0 - P(neighbour) around (x, y): rows cut to the image (never
// wrapped); columns cut to the image, or with panorama wrapped into the image (a true modulo).
inline ReliefSums reliefWalk(const float* P, int W, int H, int x, int y, float Y0, int r, const i16* lx, bool pano) {
    ReliefSums s{0.0f, 0.0f, 0.0f, 0.0f};
    int ky1 = -r, ky2 = r;
    if (y - r < 0) ky1 = -y;
    if (y + r >= H - 1) ky2 = H - 1 - y;
    const float* w = g_reliefW + kReliefMaxRadius;
    const float* a = g_reliefA + kReliefMaxRadius;
    for (int ky = ky1; ky <= ky2; ++ky) {
        int h = lx[500 + ky];
        h = h < 0 ? 0 : (h > r ? r : h);
        const float* row = P + (size_t)(y + ky) * W;
        float Srow = 0.0f;
        int kx1 = -h, kx2 = h;
        if (!pano) {
            if (x - h < 0) kx1 = -x;
            if (x + h >= W - 1) kx2 = W - 1 - x;
            for (int kx = kx1; kx <= kx2; ++kx) {
                const float D = Y0 - row[x + kx];
                s.Sx += D * w[kx];
                s.Ax += a[kx];
                Srow += D;
            }
        } else {
            for (int kx = kx1; kx <= kx2; ++kx) {
                const float D = Y0 - row[MP_FrameColumn(x + kx, W, true)];
                s.Sx += D * w[kx];
                s.Ax += a[kx];
                Srow += D;
            }
        }
        s.Sy += Srow * w[ky];
        s.Ay += (float)(kx2 - kx1 + 1) * a[ky];
    }
    return s;
}

// The same sums for the pixels x..x+N-1 of row y, each lane in the scalar order (the same
// bits); all of them lie at least r columns inside the image, so no column is cut or wrapped.
constexpr int kReliefLanes = 32;
template <int N>
__attribute__((always_inline)) inline void reliefWalkLanes(const float* P, int W, int H, int x, int y,
                                                           const float* Y0, int r, const i16* lx, ReliefSums* out) {
    float Sx[N], Sy[N], Srow[N];
    for (int i = 0; i < N; ++i) Sx[i] = Sy[i] = 0.0f;
    float Ax = 0.0f, Ay = 0.0f;
    int ky1 = -r, ky2 = r;
    if (y - r < 0) ky1 = -y;
    if (y + r >= H - 1) ky2 = H - 1 - y;
    const float* w = g_reliefW + kReliefMaxRadius;
    const float* a = g_reliefA + kReliefMaxRadius;
    for (int ky = ky1; ky <= ky2; ++ky) {
        int h = lx[500 + ky];
        h = h < 0 ? 0 : (h > r ? r : h);
        const float* row = P + (size_t)(y + ky) * W + x;
        for (int i = 0; i < N; ++i) Srow[i] = 0.0f;
        for (int kx = -h; kx <= h; ++kx) {
            const float wk = w[kx];
            for (int i = 0; i < N; ++i) {
                const float D = Y0[i] - row[kx + i];
                Sx[i] += D * wk;
                Srow[i] += D;
            }
            Ax += a[kx];
        }
        const float wy = w[ky];
        for (int i = 0; i < N; ++i) Sy[i] += Srow[i] * wy;
        Ay += (float)(2 * h + 1) * a[ky];
    }
    for (int i = 0; i < N; ++i) out[i] = ReliefSums{Sx[i], Ax, Sy[i], Ay};
}

__attribute__((target("avx2"))) void reliefWalkLanesAVX2(const float* P, int W, int H, int x, int y,
                                                         const float* Y0, int r, const i16* lx, ReliefSums* out) {
    reliefWalkLanes<kReliefLanes>(P, W, H, x, y, Y0, r, lx, out);
}
// Eight pixels, for the end of a row's inside.
__attribute__((target("avx2"))) void reliefWalkLanes8AVX2(const float* P, int W, int H, int x, int y,
                                                          const float* Y0, int r, const i16* lx, ReliefSums* out) {
    reliefWalkLanes<8>(P, W, H, x, y, Y0, r, lx, out);
}

inline int reliefRadius(float v) {
    int r = (int)v;
    if (r < 1) r = 1;
    return r > kReliefMaxRadius ? kReliefMaxRadius : r;
}

inline u32 reliefIndex(float c) {
    const int j = (int)(c * 65535.0f);
    const int m = j < 0 ? -j : j;
    return m > 65535 ? 65535u : (u32)m;
}

// Row worker of a relief filter: Filter::pixel(c, x, y, in, E) gives the effect colour E (0..1
// before the clamp). Full applies the regions, blend mode and opacity.
// Filter::centre(c, x, y, in) gives the centre luminance Y0, Filter::effect(c, Y0, sums, in, E)
// the effect colour from the sums and Filter::fast(c, Y0, sums, in, out) the stored samples
// of the unmixed path. Full applies the regions, blend mode and opacity. Where the processor
// has AVX2, runs of 32 pixels at least r columns inside the image walk together (four
// independent vector sums hide the latency of the additions).
template <class Filter, bool Full>
inline void reliefPixel(const MP_FilterJobContext& c, int x, int y, float Y0, const ReliefSums& s, const u16* in,
                        u16* out) {
    if (!Full) {
        Filter::fast(c, Y0, s, in, out);
        return;
    }
    const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
    float E[3] = {S[0], S[1], S[2]};
    const float wgt = MP_FrameRegionWeight(x, y, c);
    if (wgt > 0.0f) {
        Filter::effect(c, Y0, s, in, E);
        MP_FrameFinalMix(S, E, 1.0f, wgt, c);
    }
    out[0] = (u16)(E[0] * 65535.0f);
    out[1] = (u16)(E[1] * 65535.0f);
    out[2] = (u16)(E[2] * 65535.0f);
}

template <class Filter, bool Full>
void reliefWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, r = c.i[0];
    const bool lanes = MP_FrameUseAVX2();
    for (u32 yy = job.ystart; yy < job.yend; ++yy) {
        const int y = (int)yy;
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        int x = 0;
        while (x < W) {
            const int run = !lanes || x - r < 0 ? 0
                            : x + kReliefLanes - 1 + r < W - 1 ? kReliefLanes
                            : x + 7 + r < W - 1 ? 8 : 0;
            if (run) {
                float Y0[kReliefLanes];
                ReliefSums s[kReliefLanes];
                for (int i = 0; i < run; ++i) Y0[i] = Filter::centre(c, x + i, y, in + 3 * (x + i));
                if (run == kReliefLanes) reliefWalkLanesAVX2(c.fplane, W, H, x, y, Y0, r, c.params->lx, s);
                else reliefWalkLanes8AVX2(c.fplane, W, H, x, y, Y0, r, c.params->lx, s);
                for (int i = 0; i < run; ++i)
                    reliefPixel<Filter, Full>(c, x + i, y, Y0[i], s[i], in + 3 * (x + i), out + 3 * (x + i));
                x += run;
                continue;
            }
            const float Y0 = Filter::centre(c, x, y, in + 3 * x);
            const ReliefSums s = reliefWalk(c.fplane, W, H, x, y, Y0, r, c.params->lx, c.i[1]);
            reliefPixel<Filter, Full>(c, x, y, Y0, s, in + 3 * x, out + 3 * x);
            ++x;
        }
    }
}

// Runs a relief filter: output block (plus `planeBytes` for its planes), regions, the filter's
// own preparation (planes, tables), then the row passes with a report after every pass.
template <class Filter>
int reliefRun(int width, int height, u16* src, u16* dst, Params* params, size_t planeBytes) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.curveSlot = -1;
    c.geometrySlot = Filter::geometrySlot;
    MP_FrameReadCombo(params, Filter::comboSlot, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, planeBytes);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, Filter::geometrySlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    if ((rc = Filter::prepare(c, params, scope.extra())) != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(full ? reliefWorker<Filter, true> : reliefWorker<Filter, false>, params, height, 1);
    return MP_FrameFinish(rc, out, dst, width, height);
}

// ---------------------------------------------------------------------------------------------
// Light tuner. Context: i[0] r, i[1] panorama; f[0] e (the scaled power table's exponent),
// f[1..3] the light direction, f[4] its length; fplane the luminance plane.

void MP_LightTunerLuminanceWorker(TaskFuncParams job) { MP_LuminanceFloatPlaneWorker(job); }

struct LightTuner {
    static constexpr int comboSlot = 3, geometrySlot = 4;
    static int prepare(MP_FilterJobContext& c, Params* p, void* extra) {
        const int r = reliefRadius(p->p[0][0] * 50.0f * p->previewscalingfactor * p->unit_kernel_multiplier);
        const float e = p->p[1][0] * 2.0f + 0.001f;
        const float ux = (p->p[2][0] - 0.5f) * 0.5f, uy = (p->p[2][1] - 0.5f) * 0.5f, uz = 0.1f;
        c.i[0] = r;
        c.i[1] = MP_UI_GetPanoramaMode() != 0;
        c.f[0] = e;
        c.f[1] = ux;
        c.f[2] = uy;
        c.f[3] = uz;
        c.f[4] = sqrtf(ux * ux + uy * uy + uz * uz);
        c.fplane = static_cast<float*>(extra);
        MP_JobContext = c;
        int rc = MP_FrameOnePass(MP_LightTunerLuminanceWorker, p, (int)c.height);
        if (rc != MP_SUCCESS) return rc;
        const float r2 = (float)(r * r);
        for (int d = -r; d <= r; ++d) {
            const float w = MP_SignF((float)d) / (3.1415927f * r2) * expf(-(float)(d * d) / r2);
            g_reliefW[kReliefMaxRadius + d] = w;
            g_reliefA[kReliefMaxRadius + d] = fabsf(w);
        }
        return MP_FrameTablePass(MP_ScaledPowTableWorker, p, MP_FrameAllThreadJobs());
    }
    static float centre(const MP_FilterJobContext& c, int x, int y, const u16*) {
        return c.fplane[(size_t)y * c.width + x];
    }
    static float factor(const MP_FilterJobContext& c, const ReliefSums& s) {
        const float gx = s.Ax > 0.0f ? s.Sx / s.Ax : s.Sx;
        const float gy = s.Ay > 0.0f ? s.Sy / s.Ay : s.Sy;
        float cs = (gx * c.f[1] + gy * c.f[2] + c.f[3]) / (sqrtf(gx * gx + gy * gy + 1.0f) * c.f[4]);
        cs = fabsf(cs);
        return MP_ValueTable[reliefIndex(cs)];
    }
    static void effect(const MP_FilterJobContext& c, float, const ReliefSums& s, const u16* in, float E[3]) {
        const float k = factor(c, s);
        for (int i = 0; i < 3; ++i) E[i] = k * (float)in[i] * MP_SAMPLE_SCALE;
    }
    static void fast(const MP_FilterJobContext& c, float, const ReliefSums& s, const u16* in, u16* out) {
        const float k = factor(c, s);
        for (int i = 0; i < 3; ++i) {
            const float v = k * (float)in[i];
            out[i] = (u16)(int)(v < 65535.0f ? v : 65535.0f);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Soft relief. Context: i[0] r, i[1] panorama; f[0] e, f[1..3] the light direction, f[4] its
// length, f[5] the toning t, f[6..8] the tint colour; fplane the smoothed half-scale plane F,
// plane the 16-bit plane Q behind it.

void MP_SoftReliefLuminanceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const i64 wr = (int)(job.params->lumr * 16384.0f), wg = (int)(job.params->lumg * 16384.0f),
              wb = (int)(job.params->lumb * 16384.0f);
    const size_t W = c.width;
    i16* Q = reinterpret_cast<i16*>(c.plane);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* px = c.source + (size_t)y * W * 3;
        i16* q = Q + (size_t)y * W;
        for (size_t x = 0; x < W; ++x, px += 3) q[x] = (i16)((px[0] * wr + px[1] * wg + px[2] * wb) >> 15);
    }
}

void MP_SoftReliefPlaneToFloatWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const i16* Q = reinterpret_cast<const i16*>(c.plane);
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (size_t x = 0; x < W; ++x) c.fplane[(size_t)y * W + x] = (float)Q[(size_t)y * W + x] * (1.0f / 32768.0f);
}

struct SoftRelief {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static int prepare(MP_FilterJobContext& c, Params* p, void* extra) {
        const int W = (int)c.width, H = (int)c.height;
        const int r = reliefRadius(p->p[0][0] * 50.0f * p->previewscalingfactor * p->unit_kernel_multiplier);
        const float e = p->p[1][0] * 1.5f + 0.001f;
        const float s = p->p[2][0] * 0.05f + 0.001f;
        const float R = 2.0f * (float)(int)(MP_MaxF((float)W, (float)H) * s * 0.5f);
        const float ux = (p->p[4][0] - 0.5f) * 0.95f, uy = (p->p[4][1] - 0.5f) * 0.95f, uz = 0.1f;
        c.i[0] = r;
        c.i[1] = MP_UI_GetPanoramaMode() != 0;
        c.f[0] = e;
        c.f[1] = ux;
        c.f[2] = uy;
        c.f[3] = uz;
        c.f[4] = sqrtf(ux * ux + uy * uy + uz * uz);
        c.f[5] = p->p[3][0];
        c.f[6] = p->p[5][2];
        c.f[7] = p->p[5][3];
        c.f[8] = p->p[5][4];
        c.fplane = static_cast<float*>(extra);
        i16* Q = reinterpret_cast<i16*>(c.fplane + (size_t)W * H);
        c.plane = reinterpret_cast<u16*>(Q);
        MP_JobContext = c;
        int rc = MP_FrameOnePass(MP_SoftReliefLuminanceWorker, p, H);
        if (rc != MP_SUCCESS) return rc;
        // Two wrapping box passes of radius trunc(R / 2); a failed blur fails the filter.
        Params blur{};
        blur.p[0][0] = R;
        blur.p[1][0] = 2.0f;
        if ((rc = MP_BoxBlurWithParams(W, H, Q, Q, 2, 2, &blur)) != MP_SUCCESS) return rc;
        if (MP_UI_GetAbort()) return MP_ABORTED;
        MP_JobContext = c;
        if ((rc = MP_FrameOnePass(MP_SoftReliefPlaneToFloatWorker, p, H)) != MP_SUCCESS) return rc;
        for (int d = -r; d <= r; ++d) {
            const float w = MP_SignF((float)d) * (float)r / (float)(std::abs(d) + 1);
            g_reliefW[kReliefMaxRadius + d] = w;
            g_reliefA[kReliefMaxRadius + d] = fabsf(w);
        }
        return MP_FrameTablePass(MP_ScaledPowTableWorker, p, MP_FrameTableJobs());
    }
    static void tone(const Params* p, const float P[3], const float X[3], const float C[3], float t, float out[3]) {
        float A[3] = {X[0] + C[0], X[1] + C[1], X[2] + C[2]};
        const float n2 = A[0] * A[0] + A[1] * A[1] + A[2] * A[2];
        if (n2 > 0.0f) {
            const float l = sqrtf(n2);
            for (int i = 0; i < 3; ++i) A[i] = A[i] / l;
        } else {
            A[0] = A[1] = A[2] = 0.57734996f;
        }
        const float Y = p->lumr * X[0] + p->lumg * X[1] + p->lumb * X[2];
        const float Yd = p->lumr * A[0] + p->lumg * A[1] + p->lumb * A[2] + 0.001f;
        const float g = Y / Yd * t;
        for (int i = 0; i < 3; ++i) out[i] = g * A[i] + (1.0f - t) * P[i];
    }
    static float centre(const MP_FilterJobContext& c, int, int, const u16* in) {
        const Params* p = c.params;
        return p->lumr * (in[0] * MP_SAMPLE_SCALE) + p->lumg * (in[1] * MP_SAMPLE_SCALE) + p->lumb * (in[2] * MP_SAMPLE_SCALE);
    }
    static void effect(const MP_FilterJobContext& c, float, const ReliefSums& s, const u16* in, float E[3]) {
        const Params* p = c.params;
        const float s0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
        const float gx = s.Ax > 0.0f ? s.Sx * 40.0f / s.Ax : s.Sx;
        const float gy = s.Ay > 0.0f ? s.Sy * 40.0f / s.Ay : s.Sy;
        const float cs = (gx * c.f[1] + gy * c.f[2] + c.f[3]) / (sqrtf(gx * gx + gy * gy + 1.0f) * c.f[4]);
        const float k = MP_ValueTable[reliefIndex(cs)];
        const float P[3] = {k * s0[0], k * s0[1], k * s0[2]};
        const float C[3] = {c.f[6], c.f[7], c.f[8]};
        float T1[3];
        tone(p, P, P, C, c.f[5], T1);
        tone(p, P, T1, C, c.f[5], E);
    }
    static void fast(const MP_FilterJobContext& c, float Y0, const ReliefSums& s, const u16* in, u16* out) {
        float E[3];
        effect(c, Y0, s, in, E);
        for (int i = 0; i < 3; ++i) out[i] = MP_FrameToSample(E[i]);
    }
};

// ---------------------------------------------------------------------------------------------
// Photo reflector. Context: i[0] r, i[1] panorama; f[0] e, f[1..3] the direction, f[4] its
// length, f[5..7] the reflector colour scaled to a largest component near 1; fplane the plane.

struct AddReflector {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static int prepare(MP_FilterJobContext& c, Params* p, void* extra) {
        const int r = reliefRadius(p->previewscalingfactor * 25.0f * p->unit_kernel_multiplier);
        const float ux = (p->p[0][0] - 0.5f) * 0.5f, uy = (p->p[0][1] - 0.5f) * 0.5f, uz = 0.15f;
        const float fr = p->p[1][2], fg = p->p[1][3], fb = p->p[1][4];
        const float q = 1.0f / (MP_MaxF(MP_MaxF(fr, fg), fb) + 0.001f);
        c.i[0] = r;
        c.i[1] = MP_UI_GetPanoramaMode() != 0;
        c.f[0] = 4.001f;
        c.f[1] = ux;
        c.f[2] = uy;
        c.f[3] = uz;
        c.f[4] = sqrtf(ux * ux + uy * uy + uz * uz);
        c.f[5] = fr * q;
        c.f[6] = fg * q;
        c.f[7] = fb * q;
        c.fplane = static_cast<float*>(extra);
        MP_JobContext = c;
        const int rc = MP_FrameOnePass(MP_LuminanceFloatPlaneWorker, p, (int)c.height);
        if (rc != MP_SUCCESS) return rc;
        const float r2 = (float)(r * r);
        for (int d = -r; d <= r; ++d) {
            const float w = MP_Exp(-(float)(d * d) / r2) * (MP_SignF((float)d) / (r2 * 3.1415927f));
            g_reliefW[kReliefMaxRadius + d] = w;
            g_reliefA[kReliefMaxRadius + d] = MP_Fabs(w);
        }
        return MP_SUCCESS;
    }
    static float centre(const MP_FilterJobContext& c, int x, int y, const u16*) {
        return c.fplane[(size_t)y * c.width + x];
    }
    static void effect(const MP_FilterJobContext& c, float Y0, const ReliefSums& s, const u16* in, float E[3]) {
        const float gx = s.Ax > 0.0f ? s.Sx / s.Ax : s.Sx;
        const float gy = s.Ay > 0.0f ? s.Sy / s.Ay : s.Sy;
        const float cs = (gx * c.f[1] + gy * c.f[2] + 0.125f * c.f[3]) /
                         (sqrtf(gx * gx + gy * gy + 0.015625f) * c.f[4]);
        const float e = c.f[0];
        const float k = powf(fabsf(cs), e) * (e * 0.5f + 1.0f);
        const float a = k * (Y0 * 0.95f) * c.f[4];
        for (int i = 0; i < 3; ++i) E[i] = in[i] * MP_SAMPLE_SCALE + a * c.f[5 + i];
    }
    static void fast(const MP_FilterJobContext& c, float Y0, const ReliefSums& s, const u16* in, u16* out) {
        float E[3];
        effect(c, Y0, s, in, E);
        for (int i = 0; i < 3; ++i) out[i] = MP_FrameToSample(E[i]);
    }
};

}  // namespace

int MP_calcPixelLightTuner(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return reliefRun<LightTuner>(width, height, src, dst, params, (size_t)width * height * sizeof(float));
}

int MP_calcPixelSoftRelief(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return reliefRun<SoftRelief>(width, height, src, dst, params, (size_t)width * height * (sizeof(float) + 2));
}

int MP_calcPixelAddReflector(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return reliefRun<AddReflector>(width, height, src, dst, params, (size_t)width * height * sizeof(float));
}
