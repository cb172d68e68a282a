// Directional blurs and motion-blur reduction, driven by a line drawn on the image (slot 1,
// x1, y1, x2, y2 as fractions of the image): the directional blur takes the mean along a segment
// through each pixel parallel to the line, a quarter of its length; the axis blurs take a box
// mean along rows or columns whose radius follows the line's horizontal or vertical extent; the
// sharpen pushes each pixel away from its segment mean. Glow (slot 0) brightens the blurred
// values, the masking curve (slot 2) mixes them with the source by luminance.
//
// The segment of every pixel is the same list of offsets: sample j of pixel (x, y) lies at
// (x + ox_j, y + oy_j) with ox_j = -dx/8 + j x dx/4 x f (and likewise oy_j), taken exactly, and
// addresses the pixel (trunc(x + ox_j), trunc(y + oy_j)). A row of sums is therefore built one
// sample at a time over whole rows of the source (integer sums, vectorised by the compiler);
// only the pixels whose segment leaves the image look at their columns one by one. Cost: n
// samples a pixel, n = the segment length (at most 500 x previewscalingfactor); the axis blurs
// cost the same at any radius (running box sums).
//
// Context: f[0] glow (blurs) or strength (sharpen), f[1] the sample scale f x (1/65535); i[0] n,
// i[1] the interior columns' first, i[2] their last; aux the blurred copy (axis blurs);
// prepared the offset lists (see DirSegment); plane the band sum rows (T rows of W x 3 u32).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_blur.h"
#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// The segment's offsets: whole parts (floor) and whether a fraction remains, per sample.
struct DirSegment {
    int n = 0;
    float scale = 0.0f;  // f x (1/65535)
    const int* ox = nullptr;
    const int* oy = nullptr;
    const u8* fx = nullptr;
    const u8* fy = nullptr;
    int colLo = 0, colHi = -1;  // columns whose samples all lie inside the image
};

struct DirShared {
    DirSegment seg;
    u32* sums = nullptr;  // jobcount rows of W x 3
};
DirShared g_dir;

// trunc(v + o) for an integer v and o = whole + fraction (fraction in [0, 1), frac set when
// above 0), as integers.
inline int dirTrunc(int v, int whole, bool frac) {
    const int t = v + whole;
    return (t < 0 && frac) ? t + 1 : t;
}

// Sums of row y's segments into acc (W x 3). Rows are clamped; columns clamped, or wrapped in
// panorama mode.
void dirSumRow(const MP_FilterJobContext& c, const DirSegment& s, int y, bool pano, u32* acc) {
    const int W = (int)c.width, H = (int)c.height;
    std::memset(acc, 0, (size_t)W * 3 * sizeof(u32));
    const int lo = s.colLo, hi = s.colHi;
    for (int j = 0; j < s.n; ++j) {
        const int row = std::clamp(dirTrunc(y, s.oy[j], s.fy[j] != 0), 0, H - 1);
        const u16* sr = c.source + (size_t)row * W * 3;
        if (lo <= hi) {
            const u16* in = sr + ((ptrdiff_t)lo + s.ox[j]) * 3;
            u32* a = acc + (size_t)lo * 3;
            const int count = (hi - lo + 1) * 3;
            for (int i = 0; i < count; ++i) a[i] += in[i];
        }
        for (int x = 0; x < W; ++x) {
            if (x == lo && lo <= hi) x = hi + 1;
            if (x >= W) break;
            int col = dirTrunc(x, s.ox[j], s.fx[j] != 0);
            col = MP_FrameColumn(col, W, pano);
            const u16* p = sr + (size_t)col * 3;
            u32* a = acc + (size_t)x * 3;
            a[0] += p[0], a[1] += p[1], a[2] += p[2];
        }
    }
}

// Glow mix and masking curve of a blurred value m with the source S (luminance key from S).
inline void dirBlurEffect(const MP_FilterJobContext& c, const float S[3], const float m[3], float E[3]) {
    const Params* p = c.params;
    const float glow = c.f[0];
    const float l = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
    const float t = MP_CurveLUT[(int)(l * 65535.0f) & 0xFFFF];
    for (int k = 0; k < 3; ++k) {
        const float G = std::min((m[k] * m[k] + S[k] * S[k]) * 0.707f, 1.0f) * glow;
        const float B = (1.0f - glow) * m[k] + G;
        E[k] = (1.0f - t) * S[k] + t * B;
    }
}

inline void dirStoreFull(const MP_FilterJobContext& c, const float S[3], float E[3], float w, u16* out) {
    MP_FrameFinalMix(S, E, 1.0f, w, c);
    for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
}

template <bool Full>
void dirBlurRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    u32* acc = g_dir.sums + (size_t)job.jobindex * W * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        dirSumRow(c, g_dir.seg, (int)y, pano, acc);
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float w = 1.0f;
            if (Full) {
                w = MP_FrameRegionWeight((int)x, (int)y, c);
                if (!(w > 0.0f)) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                    continue;
                }
            }
            const u32* a = acc + x * 3;
            const float m[3] = {(float)a[0] * g_dir.seg.scale, (float)a[1] * g_dir.seg.scale,
                                (float)a[2] * g_dir.seg.scale};
            float E[3];
            dirBlurEffect(c, S, m, E);
            if (Full)
                dirStoreFull(c, S, E, w, out);
            else
                for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
        }
    }
}

void dirSharpenRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const Params* p = c.params;
    const bool pano = MP_UI_GetPanoramaMode() != 0;
    const float strength = c.f[0];
    u32* acc = g_dir.sums + (size_t)job.jobindex * W * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        dirSumRow(c, g_dir.seg, (int)y, pano, acc);
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = MP_FrameRegionWeight((int)x, (int)y, c);
            if (!(w > 0.0f)) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                continue;
            }
            const float l = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
            const float t = MP_CurveLUT[(int)(l * 65535.0f) & 0xFFFF];
            const u32* a = acc + x * 3;
            float E[3];
            for (int k = 0; k < 3; ++k) {
                const float m = (float)a[k] * g_dir.seg.scale;
                const float d = fabsf(m - S[k]);
                const float q = MP_ValueTable[std::min((int)(d * 65535.0f), 65535)];
                const float sh = m >= S[k] ? S[k] - q : S[k] + q;
                const float P = S[k] * (1.0f - strength) + sh * strength;
                E[k] = t * P + (1.0f - t) * S[k];
            }
            dirStoreFull(c, S, E, w, out);
        }
    }
}

template <bool Full>
void axisBlurRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* bl = c.aux + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, bl += 3, out += 3) {
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float w = 1.0f;
            if (Full) {
                w = MP_FrameRegionWeight((int)x, (int)y, c);
                if (!(w > 0.0f)) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                    continue;
                }
            }
            const float m[3] = {bl[0] * MP_SAMPLE_SCALE, bl[1] * MP_SAMPLE_SCALE, bl[2] * MP_SAMPLE_SCALE};
            float E[3];
            dirBlurEffect(c, S, m, E);
            if (Full)
                dirStoreFull(c, S, E, w, out);
            else
                for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
        }
    }
}

// powf(i / 65535, 0.65) into MP_ValueTable, then the masking curve of slot 2.
void dirSharpenTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE, 0.65f);
    MP_SplineLUTWorkerSlider2(job);
}

// The line of slot 1 in pixels.
void dirLine(const Params* p, int width, int height, float* dx, float* dy) {
    const float x1 = (float)width * p->p[1][0], y1 = (float)height * p->p[1][1];
    const float x2 = (float)width * p->p[1][2], y2 = (float)height * p->p[1][3];
    *dx = x2 - x1;
    *dy = y2 - y1;
}

// Builds the segment's offsets into `mem` (4 arrays of n) and g_dir.seg; returns n.
int dirSegmentCount(const Params* p, float dx, float dy, int* Ln, int* step) {
    const float qx = dx / 4.0f, qy = dy / 4.0f;
    const int L = MP_SafeTrunc(sqrtf(qx * qx + qy * qy));
    const int Lmax = MP_SafeTrunc(p->previewscalingfactor * 500.0f);
    // At most 65536 samples, so that the integer sums stay exact whatever the record holds.
    *Ln = std::clamp(std::min(L, Lmax), 1, 65536);
    *step = std::max(MP_SafeTrunc(powf(std::max((float)(L - 1000), 0.0f), 0.125f)), 1);
    return (*Ln + *step - 1) / *step;
}

void dirBuildSegment(float dx, float dy, int Ln, int step, int n, int width, void* mem) {
    DirSegment& s = g_dir.seg;
    int* ox = static_cast<int*>(mem);
    int* oy = ox + n;
    u8* fx = reinterpret_cast<u8*>(oy + n);
    u8* fy = fx + n;
    const float f = (float)step / (float)Ln;
    const float ex = dx / 4.0f * f, ey = dy / 4.0f * f;
    const float sx = -dx / 8.0f, sy = -dy / 8.0f;
    int lo = 0, hi = width - 1;
    for (int j = 0; j < n; ++j) {
        const float o[2] = {sx + (float)j * ex, sy + (float)j * ey};
        const float fl[2] = {floorf(o[0]), floorf(o[1])};
        ox[j] = MP_SafeTrunc(fl[0]);
        oy[j] = MP_SafeTrunc(fl[1]);
        fx[j] = o[0] != fl[0];
        fy[j] = o[1] != fl[1];
        lo = std::max(lo, -ox[j]);
        hi = std::min(hi, width - 1 - ox[j]);
    }
    s.n = n;
    s.scale = f * MP_SAMPLE_SCALE;
    s.ox = ox, s.oy = oy, s.fx = fx, s.fy = fy;
    s.colLo = lo, s.colHi = hi;
}

// Directional blur and sharpen: the segment sums into a private image, copied at the end.
int dirSegmentDriver(int width, int height, u16* src, u16* dst, Params* params, bool sharpen) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = 2;
    c.f[0] = params->p[0][0];
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    float dx, dy;
    dirLine(params, width, height, &dx, &dy);
    int Ln, step;
    const int n = dirSegmentCount(params, dx, dy, &Ln, &step);
    const int T = std::max(1, MP_UI_GetThreadCount());
    const size_t sumBytes = ((size_t)T * width * 3 * sizeof(u32) + 15) & ~(size_t)15;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, sumBytes + (size_t)n * 10);
    if (!out) return MP_OUTOFMEMORY;
    g_dir.sums = static_cast<u32*>(scope.extra());
    dirBuildSegment(dx, dy, Ln, step, n, width, static_cast<char*>(scope.extra()) + sumBytes);
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    rc = sharpen ? MP_FrameTablePass(dirSharpenTableWorker, params, MP_FrameAllThreadJobs())
                 : MP_FrameTablePass(MP_SplineLUTWorkerSlider2, params, MP_FrameTableJobs());
    if (rc == MP_SUCCESS) {
        c.source = src;
        c.destination = out;
        MP_JobContext = c;
        MP_TaskFunc worker = dirSharpenRows;
        if (!sharpen)
            worker = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? dirBlurRows<true> : dirBlurRows<false>;
        rc = MP_FrameRowPasses(worker, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}

// Axis blurs: the box-blurred copy, then the glow and curve mix straight into the destination.
int axisBlurDriver(int width, int height, u16* src, u16* dst, Params* params, bool vertical) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = 2;
    c.f[0] = params->p[0][0];
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    float dx, dy;
    dirLine(params, width, height, &dx, &dy);
    const int r = MP_SafeTrunc(fabsf(vertical ? dy : dx) * 0.125f);
    MP_FrameScope scope;
    u16* blurred = scope.output(width, height);
    if (!blurred) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_SplineLUTWorkerSlider2, params, MP_FrameAllThreadJobs());
    if (rc != MP_SUCCESS) return rc;
    const u16* copy = src;
    if (r >= 1) {
        rc = vertical ? MP_MT_BoxBlurRGB48SecondPass(r, width, height, src, blurred)
                      : MP_MT_BoxBlurRGB48FirstPass(r, width, height, src, blurred);
        if (rc != MP_SUCCESS) return rc;
        copy = blurred;
    }
    if (MP_UI_GetAbort()) return MP_ABORTED;
    c.source = src;
    c.aux = copy;
    c.destination = dst;
    MP_JobContext = c;
    // Each pixel reads the source and the blurred copy at itself before it is written, so the
    // destination may be the source. Once started the mix runs to its end: the destination is
    // either untouched or complete.
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameCompletePasses(full ? axisBlurRows<true> : axisBlurRows<false>, params, height, false, 1);
    return rc;
}

}  // namespace

int MP_calcPixelDirBlur(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return dirSegmentDriver(width, height, src, dst, params, false);
}

int MP_calcPixelDirSharpen(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return dirSegmentDriver(width, height, src, dst, params, true);
}

int MP_calcPixelHorBlur(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return axisBlurDriver(width, height, src, dst, params, false);
}

int MP_calcPixelVerBlur(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return axisBlurDriver(width, height, src, dst, params, true);
}
