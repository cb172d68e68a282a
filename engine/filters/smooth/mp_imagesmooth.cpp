// Edge-preserving smoothing: a bilateral average over a superelliptic kernel, weighted by
// distance and by the reciprocal luminance difference; the weighted mean of a powered
// difference decides how much of the source survives, so edges stay sharp.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_disc.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

void MP_ImageSmoothTableWorker(TaskFuncParams job) {
    const float e = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        const float a = powf(x, e);
        const float d = 1.0f / (x + 0.05f);
        MP_ValueTable[65536 + i] = a;
        MP_DifferenceTable[65536 + i] = d;
        if (i > 0) {
            MP_ValueTable[65536 - i] = a;
            MP_DifferenceTable[65536 - i] = d;
        }
    }
}

bool MP_ImageSmoothGroupedSums = true;

namespace {

// Context: i[0] ks, i[1] ls, i[2] panorama; f[0] e, f[1] kernel weight scale; plane L.
struct Sums {
    float g, a, c[3];
};

inline Sums accumulate(const MP_FilterJobContext& c, int x, int y) {
    const int W = (int)c.width;
    const int ks = c.i[0], ls = c.i[1];
    const bool pano = c.i[2] != 0;
    const int Lc = c.plane[(size_t)y * W + x];
    const float* A = MP_ValueTable + 65536 - Lc;
    const float* D = MP_DifferenceTable + 65536 - Lc;
    Sums s{0.0f, 0.0f, {0.0f, 0.0f, 0.0f}};
    MP_FrameVisitDisc(c, x, y, ks, ls, pano, c.f[1], [&](size_t i, float kw) {
        const int Ln = c.plane[i];
        const float g = kw * D[Ln];
        const u16* px = c.source + i * 3;
        s.g += g;
        s.a += g * A[Ln];
        s.c[0] += g * (float)px[0];
        s.c[1] += g * (float)px[1];
        s.c[2] += g * (float)px[2];
    });
    return s;
}

// The sums of the four pixels x .. x+3 of a group of the inner column zone.
inline void accumulate4(const MP_FilterJobContext& c, int x, int y, Sums s[4]) {
    const int W = (int)c.width;
    const float* A[4];
    const float* D[4];
    for (int k = 0; k < 4; ++k) {
        const int Lc = c.plane[(size_t)y * W + x + k];
        A[k] = MP_ValueTable + 65536 - Lc;
        D[k] = MP_DifferenceTable + 65536 - Lc;
        s[k] = Sums{0.0f, 0.0f, {0.0f, 0.0f, 0.0f}};
    }
    MP_FrameVisitDisc4(c, x, y, c.i[0], c.i[1], c.f[1], [&](int k, size_t i, float kw) {
        const int Ln = c.plane[i];
        const float g = kw * D[k][Ln];
        const u16* px = c.source + i * 3;
        s[k].g += g;
        s[k].a += g * A[k][Ln];
        s[k].c[0] += g * (float)px[0];
        s[k].c[1] += g * (float)px[1];
        s[k].c[2] += g * (float)px[2];
    });
}

template <bool Full>
void smoothWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    // Inner column zone: pixels whose kernels need no column checks are summed four at a time.
    const MP_FrameDiscZone zone = MP_FrameDiscZoneOf(c, c.i[0], c.i[2] != 0 || !MP_ImageSmoothGroupedSums);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        Sums group[4];
        size_t groupStart = W;  // first pixel of `group`, W for none
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (zone.startsGroup(x)) {
                accumulate4(c, (int)x, (int)y, group);
                groupStart = x;
            }
            const bool grouped = x >= groupStart && x < groupStart + 4;
            auto accumulate = [&](const MP_FilterJobContext& cc, int xx, int yy) {
                return grouped ? group[x - groupStart] : ::accumulate(cc, xx, yy);
            };
            const float m = MP_CurveLUT[c.plane[(size_t)y * W + x]];
            if (Full) {
                const float c0[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                float f[3] = {c0[0], c0[1], c0[2]};
                if (wgt > 0.0f) {
                    const Sums s = accumulate(c, (int)x, (int)y);
                    if (s.g > 0.0f) {  // an empty support keeps the source pixel
                        const float inv = 1.0f / s.g;
                        const float a = s.a * inv;
                        for (int k = 0; k < 3; ++k) {
                            const float avg = s.c[k] * inv * MP_SAMPLE_SCALE;
                            const float filtered = avg * (1.0f - a) + c0[k] * a;
                            f[k] = m * filtered + (1.0f - m) * c0[k];
                        }
                    }
                    MP_FrameFinalMix(c0, f, 1.0f, wgt, c);
                }
                for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
            } else {
                const Sums s = accumulate(c, (int)x, (int)y);
                if (!(s.g > 0.0f)) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    continue;
                }
                const float inv = 1.0f / s.g;
                const float a = s.a * inv;
                const float keep = 1.0f - m + m * a, take = m * (1.0f - a) * inv;
                for (int k = 0; k < 3; ++k)
                    out[k] = (u16)MP_ClampF((float)in[k] * keep + take * s.c[k], 0.0f, 65535.0f);
            }
        }
    }
}

}  // namespace

void MP_ImageSmoothBlendWorker(TaskFuncParams job) { smoothWorker<true>(job); }
void MP_ImageSmoothFastWorker(TaskFuncParams job) { smoothWorker<false>(job); }

int MP_calcPixelImageSmooth(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    int ks = 1, ls = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &ks, &ls);
    c.i[0] = ks;
    c.i[1] = ls;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = (params->p[1][0] * 0.999f + 0.001f) * 2.0f;
    c.f[1] = 65535.0f / (((float)ks * 2.0f) * (float)ks);
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    // The luminance plane lives behind the output in the frame's kept block: a fresh plane on
    // every run would pay a page fault per 4 KB of it.
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED)
        rc = MP_TMCalcKernelWeights(ks, c.f[1], std::clamp<int>(params->lx_max, ks, 500));
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        rc = MP_FrameTablePass(MP_ImageSmoothTableWorker, params, MP_FrameAllThreadJobs());
    }
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.plane = plane;
        MP_JobContext = c;
        rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    }
    if (rc == MP_SUCCESS) {
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(full ? MP_ImageSmoothBlendWorker : MP_ImageSmoothFastWorker, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}
