// Bokeh blur and light bokeh. Both work on a copy of the image reduced to 30..50 %: every
// reduced pixel becomes the mean of its neighbourhood weighted by a kernel image (an aperture
// shape from the texture library, scaled to the blur size and turned by an angle) times a power
// of the neighbour's luminance, so bright spots spread into the kernel's shape; the result is
// enlarged again bilinearly and mixed over the source. Cost: up to s x s samples a reduced pixel
// (s = 64 x the blur factor, 64 at the defaults; the mask's row extents skip the empty parts of
// each kernel row), on 9..25 % of the pixels.
//
// The gather and the final passes interleave columns over their jobs, so that pixels with
// kernels of different sizes (regions shrink them) spread evenly over the threads.
#include "filters/blur/mp_bokeh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "framework/mp_drivers.h"

MP_BokehShared MP_Bokeh;

namespace {
// Whether groups of 8 pixels gather with AVX2 where the processor has it (tests switch it off to
// check the baseline group loop).
std::atomic<bool> g_bokehAvx2Groups{true};
}  // namespace
void MP_BokehSetAVX2Groups(bool enabled) { g_bokehAvx2Groups.store(enabled, std::memory_order_relaxed); }

void MP_BokehRotateKernel(int texW, int texH, const u16* kernel, u16* copy, float angle) {
    const float cx = 0.5f * (float)texW, cy = 0.5f * (float)texH;
    const float turn = (angle - 0.75f) * 2.0f * 3.1415927f;
    for (int y = 0; y < texH; ++y)
        for (int x = 0; x < texW; ++x) {
            const float X = (float)x - cx, Y = (float)y - cy;
            const float d = 0.9995f * sqrtf(X * X + Y * Y);
            const float phi = atan2f(Y, X) + turn + 0.005f * d;
            const float sx = cx - d * sinf(phi), sy = cy + d * cosf(phi);
            u16* out = copy + ((size_t)y * texW + x) * 3;
            if (!(sx >= 0.0f && sy >= 0.0f && sx <= (float)(texW - 1) && sy <= (float)(texH - 1))) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            MP_SampleBilinearRGB16ToU16(sx, sy, texW, texH, kernel, out);
        }
}

void MP_BokehKernelMask(const u16* copy, u8* mask, int texW, int texH) {
    const int n = texW * texH;
    for (int j = 0; j < n; ++j) mask[n - 1 - j] = (u8)(copy[(size_t)j * 3 + 1] >> 8);
    u8* L = mask + n;
    u8* Rx = mask + (size_t)(texH + 1) * texW;
    for (int row = 0; row < texH; ++row) {
        int first = texW, last = 0;
        for (int col = 0; col < texW; ++col)
            if (mask[row * texW + col] >= 9) {
                if (first == texW) first = col;
                last = col;
            }
        // Single bytes: kernels are at most 256 wide, and an empty row of a 256-wide kernel
        // keeps 255 (still beyond its last column 0, which is what marks a row empty).
        L[row] = (u8)std::min(first, 255);
        Rx[row] = (u8)last;
    }
}

void MP_BokehFloatPlaneWorker(TaskFuncParams job) {
    const MP_BokehShared& b = MP_Bokeh;
    const Params* p = b.params;
    const u32 wr = (u32)(int)(p->lumr * 16384.0f), wg = (u32)(int)(p->lumg * 16384.0f), wb = (u32)(int)(p->lumb * 16384.0f);
    const size_t plane = (size_t)b.sW * b.sH;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* a = b.A + (size_t)y * b.sW * 3;
        float* f = b.F + (size_t)y * b.sW;
        for (int x = 0; x < b.sW; ++x, a += 3) {
            f[x] = (float)a[0];
            f[plane + x] = (float)a[1];
            f[2 * plane + x] = (float)a[2];
            f[3 * plane + x] = MP_ValueTable[std::min<u32>((a[0] * wr + a[1] * wg + a[2] * wb) >> 14, 65535)];
        }
    }
}

namespace {


// The weighted sums of the kernel of size s (half its half) at the reduced pixels (x + k, y),
// k < Lanes. All lanes share their kernel's rows and columns (Lanes > 1 only where every lane's
// kernel lies inside the image horizontally), and each lane adds its samples in the order of a
// single pixel, so a group gives the same sums as its pixels one by one.
struct BokehSums {
    float w, r, g, b;
};
// The sums of the lanes: plain floats, and for groups of 8 two vectors of 4 per sum (each
// vector lane keeps its own sum, with the same operations as a plain one).
template <int Lanes>
struct BokehAcc {
    float sw[Lanes], sr[Lanes], sg[Lanes], sb[Lanes];
    BokehAcc() {
        for (int k = 0; k < Lanes; ++k) sw[k] = sr[k] = sg[k] = sb[k] = 0.0f;
    }
    void add(float m, const float* Fr, const float* Fg, const float* Fb, const float* Fa) {
        for (int k = 0; k < Lanes; ++k) {
            const float wgt = m * Fa[k];
            sw[k] += wgt;
            sr[k] += wgt * Fr[k];
            sg[k] += wgt * Fg[k];
            sb[k] += wgt * Fb[k];
        }
    }
    void store(BokehSums out[Lanes]) const {
        for (int k = 0; k < Lanes; ++k) out[k] = BokehSums{sw[k], sr[k], sg[k], sb[k]};
    }
};
// Eight float lanes in GCC's vector type: plain per-lane operations, two SSE vectors in the
// baseline build and one AVX register where the gather is compiled for AVX2.
typedef float BokehV8 __attribute__((vector_size(32)));
template <>
struct BokehAcc<8> {
    BokehV8 sw = {}, sr = {}, sg = {}, sb = {};
    void add(float m, const float* Fr, const float* Fg, const float* Fb, const float* Fa) {
        BokehV8 a, r, g, b;
        std::memcpy(&a, Fa, sizeof a);
        std::memcpy(&r, Fr, sizeof r);
        std::memcpy(&g, Fg, sizeof g);
        std::memcpy(&b, Fb, sizeof b);
        const BokehV8 wgt = m * a;
        sw += wgt;
        sr += wgt * r;
        sg += wgt * g;
        sb += wgt * b;
    }
    void store(BokehSums out[8]) const {
        for (int k = 0; k < 8; ++k) out[k] = BokehSums{sw[k], sr[k], sg[k], sb[k]};
    }
};

template <int Lanes>
inline void bokehGather(const MP_BokehShared& b, int x, int y, int s, int half, BokehSums out[Lanes]) {
    BokehAcc<Lanes> acc;
    if (s >= 1) {
        const int sW = b.sW, sH = b.sH, texW = b.texW;
        const size_t plane = (size_t)sW * sH;
        const u8* L = b.mask + (size_t)texW * b.texH;
        const u8* Rx = L + b.texH;
        const int oy = y - half, ox = x - half;
        const int jlo = oy < 0 ? half - y : 0, jhi = oy + s > sH ? sH - oy : s;
        const int ilo = ox < 0 ? half - x : 0, ihi = ox + s > sW ? sW - ox : s;
        const float fy = (float)b.texH * (1.0f / (float)s);
        const float fx = (1.0f / (float)s) * (float)texW;
        const i64 step = std::max<i64>((i64)(fx * 65536.0f), 1);
        const i64 inv = (i64)(2147483648.0 / (double)(float)step);
        for (int j = jlo; j < jhi; ++j) {
            const int ty = std::min((int)((float)j * fy), b.texH - 1);
            if ((int)L[ty] >= texW || L[ty] > Rx[ty]) continue;  // an empty kernel row
            const int t0 = (int)((float)ilo * fx);
            int istart = ilo, t = t0;
            if (t0 < (int)L[ty]) {
                istart = (int)((((i64)L[ty] - t0) * inv) >> 15) + ilo;
                t = (int)((float)istart * fx);
            }
            const int thi = (int)((float)ihi * fx);
            int iend = ihi;
            if (thi > (int)Rx[ty]) iend = ihi - (int)((((i64)thi - Rx[ty]) * inv) >> 15);
            const u8* mrow = b.mask + (size_t)ty * texW;
            const size_t row = (size_t)(oy + j) * sW + (size_t)ox;
            const float* Fr = b.F + row;
            const float* Fg = Fr + plane;
            const float* Fb = Fr + 2 * plane;
            const float* Fa = Fr + 3 * plane;
            i64 u = (i64)t * 65536;
            for (int i = istart; i < iend; ++i, u += step) {
                const int col = (int)(u >> 16);
                if (col >= texW) break;
                acc.add((float)mrow[col], Fr + i, Fg + i, Fb + i, Fa + i);
            }
        }
    }
    acc.store(out);
}

constexpr int kBokehLanes = 8;

// The group gather compiled for AVX2 (the same lane operations in wider registers).
__attribute__((target("avx2"), flatten)) void bokehGather8Avx2(const MP_BokehShared& b, int x, int y, int s,
                                                               int half, BokehSums out[8]) {
    bokehGather<8>(b, x, y, s, half, out);
}
inline void bokehGatherGroup(const MP_BokehShared& b, int x, int y, int s, int half, BokehSums out[8]) {
    if (MP_FrameUseAVX2() && g_bokehAvx2Groups.load(std::memory_order_relaxed))
        bokehGather8Avx2(b, x, y, s, half, out);
    else
        bokehGather<8>(b, x, y, s, half, out);
}

// Whether the 8 kernels of size s at x .. x + 7 all lie inside the reduced image horizontally.
inline bool bokehGroupInside(const MP_BokehShared& b, int x, int s, int half) {
    return s >= 1 && x - half >= 0 && x + kBokehLanes - 1 - half + s <= b.sW && MP_FrameVectorPathsEnabled();
}

}  // namespace

// Stores the gathered colour of the reduced pixel (x, y) (steps 6 to 8 of the gather).
inline void bokehStoreGathered(const MP_BokehShared& b, int x, int y, const BokehSums& m, bool gathered, float w) {
    const u16* a = b.A + ((size_t)y * b.sW + x) * 3;
    u16* out = b.B + ((size_t)y * b.sW + x) * 3;
    const float A0[3] = {a[0] * MP_SAMPLE_SCALE, a[1] * MP_SAMPLE_SCALE, a[2] * MP_SAMPLE_SCALE};
    float C[3] = {A0[0], A0[1], A0[2]};
    if (gathered) {
        if (m.w > 0.0f) {
            const float k = MP_SAMPLE_SCALE / m.w;
            C[0] = m.r * k, C[1] = m.g * k, C[2] = m.b * k;
        }
        if (w < 1.0f)
            for (int c = 0; c < 3; ++c) C[c] = C[c] * w + A0[c] * (1.0f - w);
    }
    for (int c = 0; c < 3; ++c) out[c] = (u16)(C[c] * 65535.0f);
}

void MP_BokehGatherWorker(TaskFuncParams job) {
    const MP_BokehShared& b = MP_Bokeh;
    const Params* p = b.params;
    const int G = kBokehLanes;
    const int sNoRegions = MP_SafeTrunc((float)b.texW * 1.0f * 1.0f * b.R) & ~1;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        for (int x0 = (int)job.jobindex * G; x0 < b.sW; x0 += (int)job.jobcount * G) {
            if (!p->geometry_needed && sNoRegions >= 2 && x0 + G <= b.sW &&
                bokehGroupInside(b, x0, sNoRegions, sNoRegions / 2)) {
                BokehSums m[kBokehLanes];
                bokehGatherGroup(b, x0, (int)y, sNoRegions, sNoRegions / 2, m);
                for (int k = 0; k < G; ++k) bokehStoreGathered(b, x0 + k, (int)y, m[k], true, 1.0f);
                continue;
            }
            for (int x = x0; x < std::min(x0 + G, b.sW); ++x) {
                const float w = p->geometry_needed ? MP_CalcGeometryMethodOpacity(x, (int)y, b.sW, b.sH, 7, p) : 1.0f;
                const int s = MP_SafeTrunc((float)b.texW * w * w * b.R) & ~1;
                BokehSums m[1] = {{0.0f, 0.0f, 0.0f, 0.0f}};
                if (s >= 2) bokehGather<1>(b, x, (int)y, s, s / 2, m);
                bokehStoreGathered(b, x, (int)y, m[0], s >= 2, w);
            }
        }
    }
}

void MP_BokehGatherFastWorker(TaskFuncParams job) {
    const MP_BokehShared& b = MP_Bokeh;
    const int G = kBokehLanes;
    const int s = std::max(MP_SafeTrunc((float)b.texW * b.R), 0);
    const int half = s >> 1;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        for (int x0 = (int)job.jobindex * G; x0 < b.sW; x0 += (int)job.jobcount * G) {
            BokehSums m[kBokehLanes];
            const int n = std::min(G, b.sW - x0);
            if (n == G && bokehGroupInside(b, x0, s, half))
                bokehGatherGroup(b, x0, (int)y, s, half, m);
            else
                for (int k = 0; k < n; ++k) bokehGather<1>(b, x0 + k, (int)y, s, half, m + k);
            for (int k = 0; k < n; ++k) {
                const u16* a = b.A + ((size_t)y * b.sW + x0 + k) * 3;
                u16* out = b.B + ((size_t)y * b.sW + x0 + k) * 3;
                if (m[k].w > 0.0f) {
                    out[0] = (u16)(m[k].r / m[k].w);
                    out[1] = (u16)(m[k].g / m[k].w);
                    out[2] = (u16)(m[k].b / m[k].w);
                } else {
                    out[0] = a[0], out[1] = a[1], out[2] = a[2];
                }
            }
        }
    }
}

namespace {

// Interleaved passes over `rows`: max(trunc(rows / (T x 64)), 1) passes, each of T jobs over the
// same rows (job k takes the columns k, k + T, ..); progress after every pass.
int bokehInterleavedPasses(MP_TaskFunc worker, Params* params, int rows) {
    const int T = std::max(1, MP_UI_GetThreadCount());
    const int P = std::max((int)((float)rows / (float)(T * 64)), 1);
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = (u32)T;
    for (int i = 0; i < P; ++i) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        job.ystart = (u32)std::min((int)((float)i / (float)P * (float)rows), rows);
        job.yend = (u32)std::min((int)((float)(i + 1) / (float)P * (float)rows), rows);
        if (i == P - 1) job.yend = (u32)rows;
        if (job.yend > job.ystart) {
            for (int k = 0; k < T; ++k) {
                job.jobindex = (u32)k;
                MP_StartTask(worker, job);
            }
            MP_WaitForAllTasks();
        }
        MP_ReportKernelProgress((float)job.yend / (float)rows);
    }
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

// The glow table of the bokeh blur: MP_ValueTable[i] = powf(i / 65535, e), e in f[0].
void bokehGlowTableWorker(TaskFuncParams job) {
    const float e = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE, e);
}

// The tables of the light bokeh (g in f[0]): gather weights x^(8g), the curve x^(9g + 1) and
// the darkened source x^(1.5g + 1).
void bokehLightTablesWorker(TaskFuncParams job) {
    const float g = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = (float)i * MP_SAMPLE_SCALE;
        MP_ValueTable[i] = powf(v, 8.0f * g);
        MP_CurveLUT[i] = powf(v, 9.0f * g + 1.0f);
        MP_ShapeTable[i] = powf(v, 1.5f * g + 1.0f);
    }
}

// The blurred reduced colour at full-size pixel (x, y), saturation applied.
inline void bokehEnlarged(const MP_FilterJobContext& c, int x, int y, float C[3]) {
    const MP_BokehShared& b = MP_Bokeh;
    MP_SampleBilinearRGB16(C, (float)x * ((float)b.sW / (float)c.width), (float)y * (float)b.sH / (float)c.height, b.sW,
                           b.sH, b.B);
    const float grey = (C[0] + C[1] + C[2]) * 0.3333f * b.sat;
    for (int k = 0; k < 3; ++k) C[k] = C[k] * (1.0f - b.sat) + grey;
}

void bokehBlurFinalWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = (int)job.jobindex; x < W; x += (int)job.jobcount) {
            const u16* in = c.source + ((size_t)y * W + x) * 3;
            u16* out = c.destination + ((size_t)y * W + x) * 3;
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = MP_FrameRegionWeight(x, (int)y, c);
            if (!(w > 0.0f)) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                continue;
            }
            float C[3];
            bokehEnlarged(c, x, (int)y, C);
            for (int k = 0; k < 3; ++k) C[k] = C[k] * w + S[k] * (1.0f - w);
            MP_FrameFinalMix(S, C, 1.0f, w, c);
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(C[k]);
        }
}

void bokehLightFinalFastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const float g = MP_Bokeh.glow;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = (int)job.jobindex; x < W; x += (int)job.jobcount) {
            const u16* in = c.source + ((size_t)y * W + x) * 3;
            u16* out = c.destination + ((size_t)y * W + x) * 3;
            float C[3];
            bokehEnlarged(c, x, (int)y, C);
            for (int k = 0; k < 3; ++k) {
                const float a = MP_ShapeTable[in[k]];
                const float t = C[k] * MP_CurveLUT[in[k]] + (1.0f - C[k]) * a;
                out[k] = MP_FrameToSample((1.0f - g) * a + g * (C[k] + t));
            }
        }
}

void bokehLightFinalBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const float g = MP_Bokeh.glow;
    for (u32 y = job.ystart; y < job.yend; ++y)
        for (int x = (int)job.jobindex; x < W; x += (int)job.jobcount) {
            const u16* in = c.source + ((size_t)y * W + x) * 3;
            u16* out = c.destination + ((size_t)y * W + x) * 3;
            const float S[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float w = MP_FrameRegionWeight(x, (int)y, c);
            if (!(w > 0.0f)) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(S[k] * 65535.0f);
                continue;
            }
            float C[3];
            bokehEnlarged(c, x, (int)y, C);
            float E[3];
            for (int k = 0; k < 3; ++k) {
                const int i = (int)(u16)(S[k] * 65535.0f);
                const float a = MP_ShapeTable[i];
                const float ck = C[k] * w + a * (1.0f - w);
                E[k] = std::min((1.0f - g) * a + g * (ck + ck * MP_CurveLUT[i] + (1.0f - ck) * a), 1.0f);
            }
            MP_FrameFinalMix(S, E, 1.0f, w, c);
            for (int k = 0; k < 3; ++k) out[k] = MP_FrameToSample(E[k]);
        }
}

// Both drivers. light: the light bokeh (slots 660..677, its tables, fast workers).
int bokehDriver(int width, int height, u16* src, u16* dst, Params* params, bool light) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // The kernel slot, kept to the operator's range; an empty slot, or one that holds no RGB48
    // kernel of at most 256 x 256 pixels, is an error.
    const int slot = light ? std::clamp(660 + MP_SafeTrunc(params->p[0][0] * 17.0f + 0.05f), 660, 677)
                           : std::clamp(68 + MP_SafeTrunc(params->p[0][0] * 31.0f + 0.05f), 68, 99);
    const int texW = MP_GetTextureWidth(slot), texH = MP_GetTextureHeight(slot);
    const u16* kernel = static_cast<const u16*>(MP_GetTexturePixels(slot));
    if (!kernel || texW < 1 || texH < 1 || texW > 256 || texH > 256 || MP_GetTextureBytesPerPixel(slot) != 6)
        return MP_OUTOFMEMORY;
    const float q = std::clamp(params->p[5][0] * 0.2f + 0.3f, 0.01f, 1.0f);
    // At least one reduced pixel each way (tiny images).
    const int sW = std::max(MP_SafeTrunc((float)width * q), 1), sH = std::max(MP_SafeTrunc((float)height * q), 1);
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 7;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, 6, &c.blendMode, &c.opacity);

    // Output image, then F, A, B, the kernel copy and the mask.
    const size_t red = (size_t)sW * sH;
    const auto al = [](size_t n) { return (n + 15) & ~(size_t)15; };
    const size_t fBytes = al(red * 16), aBytes = al(red * 6), kBytes = al((size_t)texW * texH * 6);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, fBytes + 2 * aBytes + kBytes + (size_t)(texH + 2) * texW);
    if (!out) return MP_OUTOFMEMORY;
    char* extra = static_cast<char*>(scope.extra());
    MP_BokehShared& b = MP_Bokeh;
    b.sW = sW, b.sH = sH, b.texW = texW, b.texH = texH;
    b.F = reinterpret_cast<float*>(extra);
    u16* A = reinterpret_cast<u16*>(extra + fBytes);
    b.A = A;
    b.B = reinterpret_cast<u16*>(extra + fBytes + aBytes);
    u16* copy = reinterpret_cast<u16*>(extra + fBytes + 2 * aBytes);
    u8* mask = reinterpret_cast<u8*>(extra + fBytes + 2 * aBytes + kBytes);
    b.mask = mask;
    b.R = q * (params->p[1][0] * params->previewscalingfactor * 5.0f);
    b.sat = (1.0f - params->p[4][0]) * 2.0f - 1.0f;
    b.glow = params->p[3][0];
    b.params = params;

    MP_BokehRotateKernel(texW, texH, kernel, copy, 1.0f - params->p[2][0] - 0.0166f);
    MP_BokehKernelMask(copy, mask, texW, texH);
    MP_MT_ResampleRGB48((float)sW, (float)sH, (float)sW, (float)width, (float)height, 0.0f, 0.0f, (float)width,
                        (float)height, src, A);
    c.f[0] = light ? params->p[3][0] : params->p[3][0] * 2.0f;
    MP_JobContext = c;
    rc = light ? MP_FrameTablePass(bokehLightTablesWorker, params, MP_FrameTableJobs())
               : MP_FrameTablePass(bokehGlowTableWorker, params, MP_FrameAllThreadJobs());
    if (rc != MP_SUCCESS) return rc;

    // Regions of the reduced image for the gather, then of the full image for the final mix
    // (the preparation rewrites the slot, so it starts again from the operator's values).
    float saved[MP_MAX_PARAMETERSETS];
    std::memcpy(saved, params->p[7], sizeof saved);
    rc = MP_PrepareGeometrySets(sW, sH, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    rc = MP_FrameOnePass(MP_BokehFloatPlaneWorker, params, sH);
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    if (rc == MP_SUCCESS)
        rc = bokehInterleavedPasses(light && !full ? MP_BokehGatherFastWorker : MP_BokehGatherWorker, params, sH);
    std::memcpy(params->p[7], saved, sizeof saved);
    if (rc != MP_SUCCESS) return rc;
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    MP_TaskFunc fin = bokehBlurFinalWorker;
    if (light) fin = full ? bokehLightFinalBlendWorker : bokehLightFinalFastWorker;
    rc = bokehInterleavedPasses(fin, params, height);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelBokehBlur(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return bokehDriver(width, height, src, dst, params, false);
}

int MP_calcPixelBokehLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return bokehDriver(width, height, src, dst, params, true);
}
