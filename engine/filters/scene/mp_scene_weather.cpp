// Rain and snow.
//
// Rain: thousands of short, slanted, anti-aliased streaks that pull the picture towards a light
// grey, wrapping around all four edges. The drops are generated on the driver's thread from a
// fixed seed and drawn by jobs that own groups of drops which cannot touch the same pixels at the
// same time; drops whose wrapping would reach into another running job's columns are drawn on
// their own afterwards.
//
// Snow: ten layers of flakes, from small distant ones to larger near ones, each flake the sum of
// three shape tiles of a 16-bit flake sheet (texture slot 32) cut by mask tiles and weighted at
// random, added to the picture. Bands walk every flake and write only their own rows.
//
// Both draw into the frame's output block, which starts as a copy of the source: the source is
// never written, and the destination only once the whole run succeeded.
#include <algorithm>
#include <cmath>

#include <emmintrin.h>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Rain.

struct RainDrops {
    const float* x;
    const float* a;
    const float* len;
    const i32* group;
    int n;
    float dir;
    float rowStep;  // height / n
};
RainDrops g_Rain;

// Job groups: the drop groups, plus the wrapping drops of the two halves drawn after them.
constexpr int kRainWrappedHalves = 12;

inline void rainBlend(u16* px, int w) {
    if (w <= 0) return;
    for (int k = 0; k < 3; ++k) px[k] = (u16)(((int)px[k] * (16384 - w) + w * 52428) >> 14);
}

inline bool rainStraight(int y, int L, int xi, int width, int height) {
    return y + L < height && xi - L >= 1 && xi + L + 1 < width;
}

void rainDrawDrop(const MP_FilterJobContext& c, int i) {
    const RainDrops& d = g_Rain;
    const int W = (int)c.width, H = (int)c.height;
    u16* img = c.destination;
    const float x = d.x[i], a = d.a[i], len = d.len[i];
    const int L = (int)len;
    const float inv = 1.0f / len;
    const int y = (int)((float)i * d.rowStep);
    const int xi = (int)x;
    const bool straight = rainStraight(y, L, xi, W, H);
    float shift = 0.0f;
    for (int k = 0; k < L; ++k) {
        const float t = (float)k * inv;
        const float p = t < 0.8f ? 1.25f * t : 1.0f - (t - 0.8f) * 5.0f;
        const float wgt = p * a * 16384.0f;
        float xk = x + (float)k * d.dir + shift;
        int row = y + k;
        int right;
        if (!straight) {
            if (xk < 0.0f) {
                xk += (float)W;
                shift += (float)W;
            } else if (xk >= (float)W) {
                xk -= (float)W;
                shift -= (float)W;
            }
            if (row >= H) row -= H;
            // Pictures far smaller than a drop: what one wrap does not bring back is left out.
            if (!(xk >= 0.0f && xk < (float)W) || row < 0 || row >= H) continue;
        }
        const int col = (int)xk;
        const float fx = xk - (float)col;
        right = straight ? col + 1 : (col + 1 == W ? 0 : col + 1);
        u16* line = img + (size_t)row * W * 3;
        rainBlend(line + (size_t)col * 3, (int)((1.0f - fx) * wgt));
        rainBlend(line + (size_t)right * 3, (int)(fx * wgt));
    }
}

void rainDropWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const RainDrops& d = g_Rain;
    const int g = (int)job.spare1;
    const int W = (int)c.width, H = (int)c.height;
    if (g == kRainWrappedHalves) {
        for (int i = 0; i < d.n; ++i) {
            if (d.group[i] != 10 && d.group[i] != 11) continue;
            if (!rainStraight((int)((float)i * d.rowStep), (int)d.len[i], (int)d.x[i], W, H)) rainDrawDrop(c, i);
        }
        return;
    }
    const bool halves = g == 10 || g == 11;
    for (int i = 0; i < d.n; ++i) {
        if (d.group[i] != g) continue;
        if (halves && !rainStraight((int)((float)i * d.rowStep), (int)d.len[i], (int)d.x[i], W, H)) continue;
        rainDrawDrop(c, i);
    }
}

int rainStage(std::initializer_list<int> groups, Params* params) {
    for (int g : groups) {
        TaskFuncParams job{};
        job.params = params;
        job.context = &MP_JobContext;
        job.spare1 = (u64)(i64)g;
        MP_StartTask(rainDropWorker, job);
    }
    MP_WaitForAllTasks();
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// Snow.

constexpr int kSnowLayers = 10;
constexpr int kSnowPerLayer = 40000;

struct SnowFlake {
    i32 s, a[3], b[3], w[3], x, y;
};

// A flake as the bands draw it: the drawn flakes lie in the order of their top rows, so that a
// band reads the records it needs one after the other.
struct SnowDrawn {
    u8 s, a[3], b[3], pad;
    i32 w[3], x, y;
};

// Context: aux the flake sheet, i[0] sheet width, i[1] flakes in all, `extra` the records.
// The flakes of top row y: g_SnowDrawn[g_SnowRowStart[y] .. g_SnowRowStart[y + 1]).
const SnowDrawn* g_SnowDrawn = nullptr;
const i32* g_SnowRowStart = nullptr;

// Columns [lo, hi) of each tile row where the sheet's green samples are not 0 (lo = hi when the
// row is empty): a flake's sum is 0 outside the union of its three shape-and-mask spans.
struct SnowSpans {
    u8 shapeLo[10][8][64], shapeHi[10][8][64];
    u8 maskLo[10][64], maskHi[10][64];
};
SnowSpans g_SnowSpans;

void snowSpan(const u16* sheet, size_t pitch, int x0, int y, u8* lo, u8* hi) {
    const u16* row = sheet + (size_t)y * pitch + (size_t)x0 * 3 + 1;
    int a = 64, b = 0;
    for (int j = 0; j < 64; ++j)
        if (row[(size_t)j * 3] != 0) {
            a = std::min(a, j);
            b = j + 1;
        }
    *lo = (u8)(a < b ? a : 0);
    *hi = (u8)(a < b ? b : 0);
}

// The green samples of the sheet's 576 x 640 tile area, each shifted right by 1 as the sums use
// them.
constexpr int kSnowSheetW = 576, kSnowSheetH = 640;
u16 g_SnowGreen[kSnowSheetW * kSnowSheetH];

void snowFindSpans(const u16* sheet, int tw) {
    const size_t pitch = (size_t)tw * 3;
    for (int y = 0; y < kSnowSheetH; ++y)
        for (int x = 0; x < kSnowSheetW; ++x)
            g_SnowGreen[y * kSnowSheetW + x] = (u16)(sheet[(size_t)y * pitch + (size_t)x * 3 + 1] >> 1);
    SnowSpans& sp = g_SnowSpans;
    for (int s = 0; s < 10; ++s)
        for (int k = 0; k < 64; ++k) {
            for (int a = 0; a < 8; ++a) snowSpan(sheet, pitch, a * 64, s * 64 + k, &sp.shapeLo[s][a][k], &sp.shapeHi[s][a][k]);
            snowSpan(sheet, pitch, 512, s * 64 + k, &sp.maskLo[s][k], &sp.maskHi[s][k]);
        }
}

// px[i] = min(px[i] + v[i], 65535) for n samples; v holds values of at most 65535, so the
// saturating 16-bit add of the SSE2 rows (`sse`, a vector path) is the same.
inline void snowAddSaturated(u16* px, const u16* v, int n, bool sse) {
    int i = 0;
    if (sse) {
        MP_NoteVectorPath();
        for (; i + 8 <= n; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_adds_epu16(a, b));
        }
    }
    for (; i < n; ++i) px[i] = (u16)std::min((int)px[i] + (int)v[i], 65535);
}

// Tile row k of a flake added to picture row Y: the three shape-mask products of the columns
// where any of them can be non-zero, then added to the pixels (wrapping once at the right edge).
void snowFlakeRow(const SnowDrawn& fl, int k, int o, u16* line, int W, bool sse) {
    const SnowSpans& sp = g_SnowSpans;
    int lo = 64, hi = 0;
    for (int m = 0; m < 3; ++m) {
        const int l = std::max(sp.shapeLo[fl.s][fl.a[m]][k], sp.maskLo[fl.b[m]][k]);
        const int r = std::min(sp.shapeHi[fl.s][fl.a[m]][k], sp.maskHi[fl.b[m]][k]);
        if (l < r && fl.w[m] != 0) {
            lo = std::min(lo, l);
            hi = std::max(hi, r);
        }
    }
    lo = std::max(lo, o);
    hi = std::min(hi, 64 - o);
    if (lo >= hi) return;
    int v[64];
    for (int j = lo; j < hi; ++j) v[j] = 0;
    for (int m = 0; m < 3; ++m) {
        const int wm = fl.w[m];
        if (wm == 0) continue;
        const u16* A = g_SnowGreen + (size_t)(fl.s * 64 + k) * kSnowSheetW + fl.a[m] * 64;
        const u16* B = g_SnowGreen + (size_t)(fl.b[m] * 64 + k) * kSnowSheetW + 512;
        for (int j = lo; j < hi; ++j) v[j] += ((((int)A[j] * (int)B[j]) >> 14) * wm) >> 14;
    }
    // The row's values once per channel, as the pixels hold them.
    u16 v3[64 * 3];
    for (int j = lo; j < hi; ++j) {
        const u16 q = (u16)std::min(v[j], 65535);
        v3[3 * j] = v3[3 * j + 1] = v3[3 * j + 2] = q;
    }
    // Columns up to the right edge, then those wrapped once to the left.
    const int split = std::clamp(W - fl.x, lo, hi);
    if (split > lo) snowAddSaturated(line + (size_t)(fl.x + lo) * 3, v3 + 3 * lo, (split - lo) * 3, sse);
    const int end = std::min(hi, 2 * W - fl.x);  // wrapped columns stay left of W
    if (end > split) snowAddSaturated(line + (size_t)(fl.x + split - W) * 3, v3 + 3 * split, (end - split) * 3, sse);
}

void snowFlakeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int first = (int)job.ystart, end = (int)job.yend;
    u16* img = c.destination;
    const bool sse = MP_FrameVectorPathsEnabled();
    // Flakes whose square starts up to 63 rows above the band, and those at the bottom that
    // wrap into the top rows. Adding non-negative values with saturation gives the same sum in
    // any order, so the flakes may be visited by their rows and their rows in any order.
    const int ranges[2][2] = {{std::max(0, first - 63), end}, {std::max(H - 63, end), first < 64 ? H : 0}};
    for (const auto& range : ranges) {
        if (range[0] >= range[1]) continue;
        for (int r = g_SnowRowStart[range[0]]; r < g_SnowRowStart[range[1]]; ++r) {
            const SnowDrawn& fl = g_SnowDrawn[r];
            const int o = std::clamp(3 * (int)fl.s, 0, 31);
            // Tile rows k land on picture row fl.y + k, or fl.y + k - H once past the bottom.
            const int k0 = std::max(o, first - fl.y), k1 = std::min(64 - o, std::min(end, H) - fl.y);
            for (int k = k0; k < k1; ++k) snowFlakeRow(fl, k, o, img + (size_t)(fl.y + k) * W * 3, W, sse);
            const int k2 = std::max(o, H + first - fl.y), k3 = std::min(64 - o, H + end - fl.y);
            for (int k = k2; k < k3; ++k)
                snowFlakeRow(fl, k, o, img + (size_t)(fl.y + k - H) * W * 3, W, sse);
        }
    }
}

// Blend-back of a drawn copy over the untouched source into the output block.
int sceneWeatherBlendBack(MP_FilterJobContext& c, const u16* src, u16* out, MP_TaskFunc worker, Params* params,
                          bool onePass) {
    c.source = src;
    c.prepared = out;
    c.destination = out;
    MP_JobContext = c;
    return onePass ? MP_FrameOnePass(worker, params, (int)c.height)
                   : MP_FrameRowPasses(worker, params, (int)c.height, 8);
}

}  // namespace

int MP_calcPixelRain(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float D = params->p[0][0] * 0.99f + 0.01f;
    const float Lmax = powf((float)height, 0.6f) * (params->p[1][0] * 0.99f + 0.01f);
    const float dir = (params->p[2][0] - 0.5f) * 2.0f;
    const float transparency = params->p[3][0];
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 5, 4);

    const int n = std::max((int)((float)(width + height) * 50.0f * D), 0);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)n * 16);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_MT_CopyRGB48(src, out, width, height);

    float* xs = static_cast<float*>(scope.extra());
    float* as = xs + n;
    float* lens = as + n;
    i32* groups = reinterpret_cast<i32*>(lens + n);
    const int q1 = width / 4, q2 = 2 * width / 4, q3 = 3 * width / 4, q4 = 4 * width / 4, half = width / 2;
    MP_SetRandomSeed(0x12345678u);
    for (int i = 0; i < n; ++i) {
        const float x = (float)MP_Random() * ((float)width / 32768.0f);
        const float a = (float)MP_Random() * (1.0f - transparency) * 0.4f / 32768.0f;
        float len = ((float)MP_Random() / 32768.0f * 0.5f + 0.5f) * Lmax;
        if (len < 1.0f) len = 1.0f;
        const int xi = (int)x, li = (int)len;
        const int left = xi - li - 1, right = xi + li + 1;
        int g = -1;
        if (left >= 0 && right < q1) g = 0;
        else if (left >= q1 && right < q2) g = 1;
        else if (left >= q2 && right < q3) g = 2;
        else if (left >= q3 && right < q4) g = 3;
        else if (right < half) g = 10;
        else if (left >= half) g = 11;
        xs[i] = x;
        as[i] = a;
        lens[i] = len;
        groups[i] = g;
    }
    g_Rain = RainDrops{xs, as, lens, groups, n, dir, n > 0 ? (float)height / (float)n : 0.0f};

    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    if (n > 0) {
        if ((rc = rainStage({0, 1, 2, 3}, params)) != MP_SUCCESS) return rc;
        if ((rc = rainStage({10, 11}, params)) != MP_SUCCESS) return rc;
        if ((rc = rainStage({kRainWrappedHalves}, params)) != MP_SUCCESS) return rc;
        if ((rc = rainStage({-1}, params)) != MP_SUCCESS) return rc;
    }
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity))
        rc = sceneWeatherBlendBack(c, src, out, MP_BlendBackWorker5, params, false);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelSnow(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float D = params->p[0][0] * 0.99f + 0.01f;
    const float Z = params->p[1][0] * 0.99f + 0.01f;
    const float I = params->p[2][0];
    const float psf = params->previewscalingfactor;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 4, 3);

    // The flake sheet: 16-bit RGB of at least 8 shape columns plus the mask column by 10 rows of
    // 64-pixel tiles; any other slot counts as empty (no flakes).
    const u16* sheet = static_cast<const u16*>(MP_GetTexturePixels(32));
    const int tw = MP_GetTextureWidth(32), th = MP_GetTextureHeight(32);
    if (sheet && (tw < 576 || th < 640 || MP_GetTextureBytesPerPixel(32) != 6)) sheet = nullptr;
    // A preview scaling factor of 0 (or less) gives no flakes.
    const float perLayer = D * 40000.0f * psf;
    const int n = perLayer > 0.0f ? (perLayer < (float)kSnowPerLayer ? (int)perLayer : kSnowPerLayer) : 0;
    const int count = sheet ? kSnowLayers * n : 0;

    MP_FrameScope scope;
    const size_t drawnOffset = (size_t)count * sizeof(SnowFlake);
    const size_t rowsOffset = drawnOffset + (size_t)count * sizeof(SnowDrawn);
    u16* out = scope.output(width, height, count > 0 ? rowsOffset + ((size_t)height + 1) * sizeof(i32) : 0);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_MT_CopyRGB48(src, out, width, height);

    MP_SetRandomSeed(0x12345678u);
    SnowFlake* flakes = static_cast<SnowFlake*>(scope.extra());
    const float wscale = I * 5.0659178e-6f;
    for (int l = 0; l < kSnowLayers && count > 0; ++l) {
        for (int i = 0; i < n; ++i) {
            SnowFlake& f = flakes[(size_t)l * n + i];
            const int r = MP_Random();
            const float grow = (float)r * ((float)l * psf) / 32768.0f * Z;
            f.s = grow >= 9.0f ? 0 : (grow > 0.0f ? 9 - (int)grow : 9);  // a size class of the sheet
            for (int m = 0; m < 3; ++m) f.a[m] = MP_Random() & 7;
            for (int m = 0; m < 3; ++m) f.b[m] = MP_Random() % 10;
            for (int m = 0; m < 3; ++m) f.w[m] = std::max((int)((float)MP_Random() * wscale * 16384.0f), 0);
            f.x = (int)((float)MP_Random() * (float)width / 32768.0f);
            f.y = (int)((float)MP_Random() * (float)height / 32768.0f);
        }
    }
    if (count > 0) {
        SnowDrawn* drawn = reinterpret_cast<SnowDrawn*>(static_cast<u8*>(scope.extra()) + drawnOffset);
        i32* rowStart = reinterpret_cast<i32*>(static_cast<u8*>(scope.extra()) + rowsOffset);
        std::fill(rowStart, rowStart + height + 1, 0);
        for (int f = 0; f < count; ++f) ++rowStart[flakes[f].y + 1];
        for (int y = 0; y < height; ++y) rowStart[y + 1] += rowStart[y];
        for (int f = 0; f < count; ++f) {
            const SnowFlake& from = flakes[f];
            SnowDrawn& to = drawn[rowStart[from.y]++];
            to.s = (u8)from.s;
            for (int m = 0; m < 3; ++m) {
                to.a[m] = (u8)from.a[m];
                to.b[m] = (u8)from.b[m];
                to.w[m] = from.w[m];
            }
            to.pad = 0;
            to.x = from.x;
            to.y = from.y;
        }
        for (int y = height; y > 0; --y) rowStart[y] = rowStart[y - 1];
        rowStart[0] = 0;
        g_SnowDrawn = drawn;
        g_SnowRowStart = rowStart;
    }
    if (count > 0) snowFindSpans(sheet, tw);
    c.aux = sheet;
    c.i[0] = tw;
    c.i[1] = count;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    if (count > 0) {
        // Bands of about 16 rows (at least one per thread, at most four) keep a band's rows in
        // the cache while its flakes are added.
        const int T = MP_FrameAllThreadJobs();
        TaskFuncParams job{};
        job.params = params;
        job.context = &MP_JobContext;
        const int bands = std::max(T, std::min(4 * T, height / 16));
        if ((rc = MP_RunBands(snowFlakeWorker, job, height, 1, 0, false, bands)) != MP_SUCCESS) return rc;
    }
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity))
        rc = sceneWeatherBlendBack(c, src, out, MP_BlendBackWorker4, params, true);
    return MP_FrameFinish(rc, out, dst, width, height);
}
