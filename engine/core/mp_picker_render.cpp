/*
 * Composes a 16-bit RGB picture in a shared scratch block and packs it to 8-bit ARGB for the
 * caller. MP_UI_RenderPositionPickerOverlay holds the engine lock while it clears the block, lays
 * down background and image, and lets the first non-zero mode flag choose what goes on top. The
 * line functions share walkLine, which supplies the points, and differ in what they do with one.
 * Drawing order is layering: later calls overwrite or blend with earlier ones. The exported
 * primitives take no lock and write straight into the caller's buffer.
 */
#include "core/mp_picker_render.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "core/mp_tables.h"
#include "core/mp_tasks.h"
#include "framework/mp_spline.h"

namespace {

constexpr u16 kGuideGrey = 52000;

// Walks the points of a segment that can land inside a width x height image: the index range
// is cut to where the position lies within a pixel of the image, so that far-away end points
// cost nothing; every point is still tested by the caller.
template <typename Plot>
void walkLine(int width, int height, float x0, float y0, float x1, float y1, Plot plot) {
    const float dx = x1 - x0, dy = y1 - y0;
    float d = std::sqrt(dx * dx + dy * dy);
    // Coincident end points would divide by zero below; length 1 gives them a single point at the
    // start. The negated test also catches a NaN length.
    if (!(d > 0.0f)) d = 1.0f;
    const long long points = (long long)std::min(d, 2.0e9f);
    double lo = 0.0, hi = (double)points;
    // Narrows lo..hi to the indices where start + k * step lies between -2 and size + 2, with two
    // indices of slack for rounding. For start -1000, step 1 and size 100 the bounds are 998 and
    // 1102, so lo becomes 996 and hi at most 1104. The two-pixel border also keeps points whose 3
    // x 3 pen reaches in from outside.
    auto cut = [&](double start, double step, double size) {
        // An axis that does not move is inside or outside for the whole line. Setting hi to -1
        // empties the range, because lo starts at 0 and can only rise.
        if (step == 0.0 || !std::isfinite(step)) {
            if (!(start >= -2.0 && start <= size + 2.0)) hi = -1.0;
            return;
        }
        double a = (-2.0 - start) / step, b = (size + 2.0 - start) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a - 2.0);
        hi = std::min(hi, b + 2.0);
    };
    cut(x0, (double)dx / d, width);
    cut(y0, (double)dy / d, height);
    if (!(hi > lo)) return;
    const long long kEnd = std::min(points, (long long)hi + 1);
    for (long long k = std::max(0LL, (long long)lo); k < kEnd; ++k) {
        // Sampling at the middle of each unit step puts a horizontal line from 0 to 3 on 0.5, 1.5
        // and 2.5, which are pixels 0, 1 and 2.
        const float t = (float)k + 0.5f;
        const int x = MP_SafeTrunc(x0 + t * dx / d), y = MP_SafeTrunc(y0 + t * dy / d);
        plot(x, y);
    }
}

inline u16* pixelAt(u16* image, int width, int x, int y) { return image + ((size_t)y * width + x) * 3; }

inline void setPixel(u16* p, u16 r, u16 g, u16 b) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

// Channel factors (0..255) of the curve view's tint.
void tintFactors(int tint, int f[3]) {
    // The factors are applied as (v * f) >> 8, so 96 turns 40000 into 15000. Tints 5 to 7 share
    // the colours of 1 to 3; other values stay grey.
    f[0] = f[1] = f[2] = 255;
    if (tint == 1 || tint == 5) {
        f[1] = 96;
        f[2] = 64;
    } else if (tint == 2 || tint == 6) {
        f[0] = 96;
        f[2] = 96;
    } else if (tint == 3 || tint == 7) {
        f[0] = 96;
        f[1] = 96;
    }
}

// A negative a overwrites the pixel; otherwise a is a blend weight from 0 to 256. With r = 2 the
// marker is a 5 x 5 square without its corners, and r = 0 draws nothing, as its single pixel
// counts as a corner.
void drawMarkerImpl(int cx, int cy, int width, int height, int rowLength, int r, u16* image, int a) {
    if (!image || width < 1 || height < 1 || r < 0) return;
    cx = std::max(std::min(cx, width - 2), 1);
    cy = std::max(std::min(cy, height - 2), 1);
    const int xa = std::max(cx - r, 0), xb = std::min(cx + r, width - 1);
    const int ya = std::max(cy - r, 0), yb = std::min(cy + r, height - 1);
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            const int ax = std::abs(x - cx), ay = std::abs(y - cy);
            if (ax == r && ay == r) continue;
            const u32 value = (ax == r || ay == r) ? 16383u : 65535u;
            u16* p = image + ((size_t)y * rowLength + x) * 3;
            // The weights add up to 256, so the shifted sum fits 16 bits. White at a = 128 over
            // black gives 65535 * 128 >> 8 = 32767.
            for (int c = 0; c < 3; ++c)
                p[c] = a < 0 ? (u16)value : (u16)(((u32)p[c] * (u32)(256 - a) + value * (u32)a) >> 8);
        }
}

}  // namespace

int MP_DrawLineRGB48(u16* image, int width, int height, float x0, float y0, float x1, float y1, u16 red, u16 green,
                     u16 blue) {
    if (!image) return -2;
    walkLine(width, height, x0, y0, x1, y1, [&](int x, int y) {
        // walkLine also passes points slightly outside the image, so this test is what keeps the
        // write in bounds.
        if (x >= 0 && x < width && y >= 0 && y < height) setPixel(pixelAt(image, width, x, y), red, green, blue);
    });
    return 0;
}

int MP_DrawLineBlendRGB48(u16* image, int width, int height, float x0, float y0, float x1, float y1, u16 red,
                          u16 green, u16 blue, float opacity) {
    if (!image) return -2;
    const float colour[3] = {(float)red, (float)green, (float)blue};
    walkLine(width, height, x0, y0, x1, y1, [&](int x, int y) {
        if (x < 0 || x >= width || y < 0 || y >= height) return;
        u16* p = pixelAt(image, width, x, y);
        // Blending happens once per point. On slanted lines neighbouring points can share a pixel,
        // which then takes the colour twice: white at opacity 0.4 over black gives 26214, then
        // 41942.
        for (int c = 0; c < 3; ++c)
            p[c] = (u16)std::clamp((float)p[c] * (1.0f - opacity) + colour[c] * opacity, 0.0f, 65535.0f);
    });
    return 0;
}

int MP_DrawLine3x3RGB48(u16* image, int width, int height, float x0, float y0, float x1, float y1, u16 red, u16 green,
                        u16 blue) {
    if (!image) return -2;
    walkLine(width, height, x0, y0, x1, y1, [&](int x, int y) {
        for (int yy = y - 1; yy <= y + 1; ++yy)
            for (int xx = x - 1; xx <= x + 1; ++xx)
                if (xx >= 0 && xx < width && yy >= 0 && yy < height)
                    setPixel(pixelAt(image, width, xx, yy), red, green, blue);
    });
    return 0;
}

void MP_DrawMarkerRGB48(int cx, int cy, int width, int height, int rowLength, int r, u16* image) {
    drawMarkerImpl(cx, cy, width, height, rowLength, r, image, -1);
}

void MP_DrawMarkerBlendRGB48(int cx, int cy, int width, int height, int rowLength, int r, u16* image, float opacity) {
    // The lower clamp matters because a negative weight would switch drawMarkerImpl to opaque
    // drawing. An opacity of 0.5 becomes 128.
    drawMarkerImpl(cx, cy, width, height, rowLength, r, image,
                   std::clamp(MP_SafeTrunc(opacity * 256.0f), 0, 256));
}

void MP_DrawGridRGB48(u16* image, int width, int height, int rowLength, int n) {
    if (!image || width < 1 || height < 1 || n < 1) return;
    // The inner formula leaves 49151 unchanged (49151 * 0.5 + 24575.625 truncates to 49151), so
    // border pixels come out the same whether an inner line crosses them before or after. A black
    // pixel becomes 24575.
    auto mark = [](u16* p, bool outer) {
        for (int c = 0; c < 3; ++c) p[c] = outer ? (u16)49151 : (u16)((float)p[c] * 0.5f + 24575.625f);
    };
    // Both ends count, so n intervals need n + 1 lines: height 101 with n = 5 gives rows 100, 80,
    // 60, 40, 20 and 0.
    for (int i = 0; i <= n; ++i) {
        const int y = MP_SafeTrunc((float)(height - 1) - (float)i * (float)(height - 1) / (float)n);
        if (y >= 0 && y < height)
            for (int x = 0; x < width; x += 2) mark(image + ((size_t)y * rowLength + x) * 3, y == 0 || y == height - 1);
        const int x = MP_SafeTrunc((float)i * (float)(width - 1) / (float)n);
        if (x >= 0 && x < width)
            for (int yy = 0; yy < height; yy += 2)
                mark(image + ((size_t)yy * rowLength + x) * 3, x == 0 || x == width - 1);
    }
}

int MP_DrawCurveOverlayRGB48(u16* image, int width, int height, int rowLength, const float* p, int tint) {
    if (!image || !p) return -2;
    if (width < 1 || height < 1) return 0;
    MP_DrawGridRGB48(image, width, height, rowLength, 5);
    const bool red = tint == 1 || tint == 5, green = tint == 2 || tint == 6, blue = tint == 3 || tint == 7;
    for (int t = 0; t < 3 * width; ++t) {
        const int x = std::min(t / 3, width - 1);
        const float y = MP_cubicSpline((float)t / (float)(3 * width), p[0], p[2], p[4], p[6], p[8], p[10], p[1], p[3],
                                       p[5], p[7], p[9], p[11], 0);
        u32 c[3] = {52000, 52000, 52000};
        // Values outside 0..1 end up on the border rows through the clamp below, so colour tells
        // them apart: bluish under 0, orange above 1.
        if (y < 0.0f) {
            c[0] = 16000;
            c[1] = 16000;
        } else if (y > 1.0f) {
            c[1] = 22000;
            c[2] = 16000;
        }
        if (red) c[1] >>= 1, c[2] >>= 1;
        if (green) c[0] >>= 1, c[2] >>= 1;
        if (blue) c[0] >>= 1, c[1] >>= 1;
        // Values grow upward while rows grow downward: at height 200, y = 0.25 lands on row 150. y
        // = 0 gives row 200, which the clamp moves to 199.
        const int py = std::clamp(height - MP_SafeTrunc((float)height * y), 0, height - 1);
        for (int row : {py - 1, py, py + 1}) {
            u16* q = image + ((size_t)std::clamp(row, 0, height - 1) * rowLength + x) * 3;
            setPixel(q, (u16)c[0], (u16)c[1], (u16)c[2]);
        }
    }
    const int r = MP_UI_GetMarkerSize();
    for (int k = 0; k < 6; ++k)
        MP_DrawMarkerBlendRGB48(MP_SafeTrunc((float)width * p[2 * k]), height - MP_SafeTrunc((float)height * p[2 * k + 1]),
                                width, height, rowLength, r, image, 0.5f);
    return 0;
}

namespace {

// The marker comes last and covers the middle of the cross. The arms are cut at the image edge,
// whereas the marker's centre is held inside, so the two can part near an edge.
void crossAndMarker(u16* work, int w, int h, float px, float py) {
    MP_DrawLineRGB48(work, w, h, px, py - 8.0f, px, py + 8.0f, 65535, 65535, 65535);
    MP_DrawLineRGB48(work, w, h, px - 8.0f, py, px + 8.0f, py, 65535, 65535, 65535);
    MP_DrawMarkerRGB48(MP_SafeTrunc(px), MP_SafeTrunc(py), w, h, w, MP_UI_GetMarkerSize(), work);
}

// Replaces the picture with a grey preview of the curve's effect, then paints the gradient bar
// over it. Tabulating the curve at 256 levels keeps the number of spline evaluations independent
// of the image size.
void curvePreview(u16* work, int w, int h, const float* p, int tint) {
    float table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = MP_cubicSpline((float)i / 255.0f, p[0], p[2], p[4], p[6], p[8], p[10], p[1], p[3], p[5], p[7], p[9],
                                  p[11], 1);
    float wr, wg, wb;
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    const u64 ir = (u64)(wr * 16384.0f), ig = (u64)(wg * 16384.0f), ib = (u64)(wb * 16384.0f);
    for (size_t i = 0, n = (size_t)w * h; i < n; ++i) {
        u16* q = work + i * 3;
        const u64 L = ((u64)q[0] * ir + (u64)q[1] * ig + (u64)q[2] * ib) >> 14;
        // The cap keeps the index inside the table if the weights add up to more than 1.
        const float t = table[std::min<u64>(L >> 8, 255)];
        // Nine parts curve value and one part original luminance, scaled to half brightness: L =
        // 32768 with a curve value of 0.5 gives about 16383.
        const u16 v = (u16)std::clamp((t * 0.9f + (float)L / 65535.0f * 0.1f) * 32767.0f, 0.0f, 65535.0f);
        setPixel(q, v, v, v);
    }
    // Gradient bar on the bottom 12 rows (all rows of a lower view).
    int f[3];
    tintFactors(tint, f);
    const bool ticks = tint >= 0 && tint <= 3;
    const int first = std::max(h - 12, 0);
    for (int x = 0; x < w; ++x) {
        const float s = (float)x / (float)w;
        const u32 v = tint > 3 ? (u32)(s * s * 65535.0f) : (u32)(s * 65535.0f);
        // This grey runs against the ramp, from 38911 where v is 0 down towards 6144 near full
        // white. v stays within 65535, so the unsigned subtraction cannot wrap.
        const u16 tickGrey = (u16)((77823u - v) >> 1);
        bool tick = false;
        // Ten ticks cut the bar into eleven equal parts; at w = 110 they stand at 10, 20 and so on
        // up to 100.
        for (int k = 1; k <= 10 && ticks; ++k) tick |= x == (int)((float)w / 11.0f * (float)k);
        for (int y = first; y < h; ++y) {
            u16* q = pixelAt(work, w, x, y);
            if (y == first || tick)
                setPixel(q, tickGrey, tickGrey, tickGrey);
            else
                setPixel(q, (u16)((v * f[0]) >> 8), (u16)((v * f[1]) >> 8), (u16)((v * f[2]) >> 8));
        }
    }
}

}  // namespace

int MP_UI_RenderPositionPickerOverlay(int srcW, int srcH, const u16* src, int w, int h, u32* dst, const float* points,
                                      u16 bgRed, u16 bgGreen, u16 bgBlue, int backgroundFlag, int imageFlag,
                                      int pointMode, int lineMode, int triangleMode, int curveMode, int colourMode,
                                      int pointStyle, int tint, int diagonal) {
    if (!dst) return -2;
    if (w < 1 || h < 1) return 0;
    // Held until the pixels have been copied out, since the picture lives in the shared block up
    // to the last loop.
    QMutexLocker guard(&MP_EngineMutex());
    u16* work = static_cast<u16*>(MP_GetScratchBuffer((u64)w * (u64)h * 6));
    if (!work) return -2;
    static const float kNoPoints[12] = {};
    // Without an array the coordinates are zeros. A caller's array must hold what its mode reads:
    // 2 floats for a point, 4 for a line, 5 for the colour wheel, 6 for a triangle and 12 for a
    // curve. The first two are read in any mode.
    const float* p = points ? points : kNoPoints;
    const size_t samples = (size_t)w * h * 3;
    // Old contents of the block would otherwise show through when neither background nor image is
    // drawn.
    std::memset(work, 0, samples * sizeof(u16));
    if (backgroundFlag)
        for (size_t i = 0; i < samples; i += 3) setPixel(work + i, bgRed, bgGreen, bgBlue);
    if (imageFlag && src && srcW >= 1 && srcH >= 1)
        MP_ResampleRGB48((float)w, (float)h, (float)w, (float)srcW, (float)srcH, 0.0f, 0.0f, (float)srcW, (float)srcH,
                         src, work);
    const float px = (float)w * p[0], py = (float)h * p[1];
    const int r = MP_UI_GetMarkerSize();

    if (pointMode) {
        MP_DrawGridRGB48(work, w, h, w, 4);
        if (pointStyle == 1) {
            // Rays from 64 angles at a radius of nine pixels form a dark disc; the 16 yellow rays
            // that follow cover every fourth of them.
            for (int k = 0; k < 64; ++k) {
                const float a = (float)k * (float)M_PI / 32.0f;
                MP_DrawLineRGB48(work, w, h, (float)MP_SafeTrunc(std::sin(a) * 9.0f) + px,
                                 (float)MP_SafeTrunc(std::cos(a) * 9.0f) + py, px, py, 0, 0, 0);
            }
            for (int k = 0; k < 16; ++k) {
                const float a = (float)k * (float)M_PI / 8.0f;
                MP_DrawLineRGB48(work, w, h, (float)MP_SafeTrunc(std::sin(a) * 9.0f) + px,
                                 (float)MP_SafeTrunc(std::cos(a) * 9.0f) + py, px, py, 65535, 65535, 0);
            }
        } else {
            if (pointStyle == 2)
                MP_ResampleRGB48((float)w, (float)h, (float)w, (float)MP_MANDELBROT_SIZE, (float)MP_MANDELBROT_SIZE, 0.0f,
                                 0.0f, (float)MP_MANDELBROT_SIZE, (float)MP_MANDELBROT_SIZE, MP_MandelbrotImage, work);
            if (pointStyle == 3) MP_DrawLine3x3RGB48(work, w, h, 0.0f, py, (float)w, py, kGuideGrey, kGuideGrey, kGuideGrey);
            crossAndMarker(work, w, h, px, py);
        }
    } else if (lineMode) {
        MP_DrawGridRGB48(work, w, h, w, 4);
        const float qx = (float)w * p[2], qy = (float)h * p[3];
        const float dx = qx - px, dy = qy - py;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 0.0f) {  // two coincident points span no line
            const float k = 1000.0f / len;
            MP_DrawLine3x3RGB48(work, w, h, px - k * dx, py - k * dy, qx + k * dx, qy + k * dy, kGuideGrey, kGuideGrey,
                                kGuideGrey);
        }
        MP_DrawMarkerRGB48(MP_SafeTrunc(px), MP_SafeTrunc(py), w, h, w, r, work);
        MP_DrawMarkerRGB48(MP_SafeTrunc(qx), MP_SafeTrunc(qy), w, h, w, r, work);
    } else if (triangleMode) {
        const float x[3] = {px, (float)w * p[2], (float)w * p[4]}, y[3] = {py, (float)h * p[3], (float)h * p[5]};
        // The modulo closes the outline from the third corner back to the first. Markers follow in
        // their own loop so that no edge is drawn over them.
        for (int k = 0; k < 3; ++k)
            MP_DrawLineRGB48(work, w, h, x[k], y[k], x[(k + 1) % 3], y[(k + 1) % 3], kGuideGrey, kGuideGrey, kGuideGrey);
        for (int k = 0; k < 3; ++k) MP_DrawMarkerRGB48(MP_SafeTrunc(x[k]), MP_SafeTrunc(y[k]), w, h, w, r, work);
    } else if (curveMode) {
        // The preview rewrites the whole picture, so it has to precede the diagonal and the curve.
        curvePreview(work, w, h, p, tint);
        if (diagonal)
            MP_DrawLineBlendRGB48(work, w, h, 0.0f, (float)h, (float)w, 0.0f, 65535, 65535, 65535, 0.4f);
        MP_DrawCurveOverlayRGB48(work, w, h, w, p, tint);
    } else if (colourMode) {
        MP_ResampleRGB48((float)w, (float)h, (float)w, (float)MP_COLORWHEEL_SIZE, (float)MP_COLORWHEEL_SIZE, 0.0f, 0.0f,
                         (float)MP_COLORWHEEL_SIZE, (float)MP_COLORWHEEL_SIZE, MP_ColorWheelImage, work);
        auto channel = [](float c) { return (u16)(MP_ClampF(c, 0.0f, 1.0f) * 65535.0f); };
        const u16 cr = channel(p[2]), cg = channel(p[3]), cb = channel(p[4]);
        const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
        // A pixel belongs to the patch when its horizontal and vertical distances from the corner
        // add up to at most 30, which makes a triangle with legs of 31 pixels.
        for (const auto& c : corners)
            for (int y = std::max(c[1] - 30, 0); y <= std::min(c[1] + 30, h - 1); ++y)
                for (int x = std::max(c[0] - 30, 0); x <= std::min(c[0] + 30, w - 1); ++x)
                    if (std::abs(x - c[0]) + std::abs(y - c[1]) <= 30) setPixel(pixelAt(work, w, x, y), cr, cg, cb);
        crossAndMarker(work, w, h, px, py);
    }

    // Keeps the high byte of each sample, so 16383 becomes 63, and sets alpha to opaque.
    for (size_t i = 0, n = (size_t)w * h; i < n; ++i) {
        const u16* q = work + i * 3;
        dst[i] = 0xFF000000u | ((u32)(q[0] >> 8) << 16) | ((u32)(q[1] >> 8) << 8) | (u32)(q[2] >> 8);
    }
    return 0;
}
