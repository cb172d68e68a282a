/*
 * Draws widget graphics pixel by pixel into ARGB32 buffers that the caller owns. Float colours in
 * 0..1 are packed by packARGB, integer greys by greyARGB, and later layers such as outlines, grids
 * and markers go over earlier ones. The swatch takes the engine mutex and spreads its row copies
 * over bands; the other renderers loop on the calling thread. The style field and its position
 * search share styleColumn and styleRow, so a change to either formula moves both together.
 */
#include "core/mp_widget_render.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "core/mp_image.h"
#include "core/mp_bands.h"
#include "core/mp_tasks.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

namespace {

// One call's state, handed to the bands through the context pointer.
struct SwatchJob {
    u32* dst;
    int width;
    // Counted in pixels, not bytes, and at least width; the pixels between width and rowLength are
    // left alone.
    int rowLength;
};

// The negated test also sends NaN to 0, and both limits come before the cast so that it stays in
// range. The result is truncated: 0.5 gives 127.
inline u32 packChannel(float c) {
    if (!(c > 0.0f)) c = 0.0f;
    if (c > 1.0f) c = 1.0f;
    return (u32)(c * 255.0f);
}

inline u32 packARGB(float r, float g, float b) {
    return 0xFF000000u | (packChannel(r) << 16) | (packChannel(g) << 8) | packChannel(b);
}

// Rows ystart..yend-1 (never row 0) become copies of row 0.
void swatchCopyBand(TaskFuncParams job) {
    const SwatchJob* s = static_cast<const SwatchJob*>(job.context);
    const u32* first = s->dst;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        // Row 0 is the source that all bands read at the same time, so no band may write it.
        if (y == 0) continue;
        u32* row = s->dst + (size_t)y * (size_t)s->rowLength;
        for (int x = 0; x < s->width; ++x) row[x] = first[x];
    }
}

}  // namespace

float MP_UI_RenderWhiteBalanceSwatch(u32* dst, int width, int height, int rowLength, float lowest, float highest,
                                     float position) {
    // Worked out before the size checks, so a caller still gets the temperature when the strip is
    // too small to draw.
    const float result = (highest - lowest) * position + lowest;
    if (!dst) return -2.0f;
    if (width < 1 || height < 1 || rowLength < width) return result;

    QMutexLocker guard(&MP_EngineMutex());
    // Marker column; a position outside [0, 1] puts it outside the strip (no marker drawn).
    const float mf = (float)width * position;
    int marker = MP_SafeTrunc(mf);
    // With x from 0 up, -1000 keeps d at 1000 or more, so no column takes a marker branch.
    if (!std::isfinite(mf)) marker = -1000;
    // Position 1 gives marker = width, one past the end. For a width of 200 it is pulled back to
    // column 199, with 197 and 198 as its light neighbours.
    if (marker > width - 1) marker = width - 1;

    // Row 0 is computed once; the other rows are copies of it.
    for (int x = 0; x < width; ++x) {
        const float k = (float)x / (float)width * (highest - lowest) + lowest;
        float r = 0.0f, g = 0.0f, b = 0.0f;
        MP_CalcKelvinToRGB(k, &r, &g, &b);
        const int d = x - marker;
        if (d == 0) {
            r = 1.0f - r;
            g = 1.0f - g;
            b = 1.0f - b;
        } else if (d == -1 || d == -2) {
            r = (r + 0.7f) * 0.5f;
            g = (g + 0.7f) * 0.5f;
            b = (b + 0.7f) * 0.5f;
        } else if (d == 1 || d == 2) {
            r = (r + 0.3f) * 0.5f;
            g = (g + 0.3f) * 0.5f;
            b = (b + 0.3f) * 0.5f;
        }
        dst[x] = packARGB(r, g, b);
    }
    // Row 0 has to be finished before this point. The job is a local that the bands reach by
    // pointer, so they must not outlive this block.
    if (height > 1) {
        SwatchJob job{dst, width, rowLength};
        TaskFuncParams templ{};
        templ.context = &job;
        MP_RunBandsComplete(swatchCopyBand, templ, height, 1);
    }
    return result;
}

namespace {

constexpr u32 kWidgetAlpha = 0xFF000000u;

inline u32 greyARGB(int g) {
    const u32 v = (u32)std::clamp(g, 0, 255);
    // The multiplication copies one byte into three channels: 96 (0x60) becomes 0xFF606060. The
    // clamp stops a larger value from carrying into the next channel.
    return kWidgetAlpha | (v * 0x010101u);
}

inline u32 rgbARGB(int r, int g, int b) {
    // Masks instead of clamping, so 256 would wrap to 0; callers have to limit channels to 0..255
    // first.
    return kWidgetAlpha | ((u32)(r & 255) << 16) | ((u32)(g & 255) << 8) | (u32)(b & 255);
}

// Dotted grid of the histogram. A step of 0 (views under five pixels) visits only the first
// row or column of its walk.
void histogramGrid(u32* dst, int rowLength, int w, int h, int gridMode) {
    const u32 grid = greyARGB(96);
    // Steps are truncated: a height of 100 gives 20, and the walk from the bottom visits rows 99,
    // 79, 59, 39 and 19. The breaks below end a walk whose step is 0, which would otherwise never
    // move on.
    const int rowStep = (int)((float)h / 5.0f), colStep = (int)((float)w / 5.0f);
    for (int y = h - 1; y >= 0; y -= rowStep) {
        if (gridMode == 1 || y == 0 || y == h - 1) {
            u32* row = dst + (size_t)y * rowLength;
            for (int x = 0; x < w; x += 2) row[x] = grid;
        }
        if (rowStep <= 0) break;
    }
    for (int x = 0; x < w; x += colStep) {
        if (gridMode == 1 || x == 0 || x == w - 1)
            for (int y = 0; y < h; y += 2) dst[(size_t)y * rowLength + x] = grid;
        if (colStep <= 0) break;
    }
}

// Top row of a curve: h - trunc(count / m * h).
inline int curveTop(long long count, long long m, int h) {
    // Rows count downward, so a full count gives row 0 and a zero count gives h, just below the
    // view. With h = 100, 50 out of 200 gives row 75.
    return h - MP_SafeTrunc((float)count / (float)m * (float)h);
}

}  // namespace

int MP_UI_RenderHistogram(const u16* src, u32* dst, int rowLength, int srcW, int srcH, int w, int h,
                          int luminance, int red, int green, int blue, int cumulative, int gridMode) {
    const bool canDraw = dst && w >= 1 && h >= 1 && rowLength >= w;
    // An unusable view is refused before any pixel is written; the source is checked only after
    // background and grid are drawn.
    if (dst && !canDraw) return -2;
    if (canDraw) {
        for (int y = 0; y < h; ++y) std::fill(dst + (size_t)y * rowLength, dst + (size_t)y * rowLength + w, greyARGB(32));
        histogramGrid(dst, rowLength, w, h, gridMode);
    }
    if (!src || !dst) return -2;
    if (srcW < 1 || srcH < 1) return 0;

    // Bins: red, green, blue, luminance, each w + 1 entries; a smoothed copy of the same size.
    const size_t n = (size_t)w + 1;
    // One zeroed block holds all four curves, and curve[] only points into it. The smoothing
    // buffer can start uninitialised because each entry is written before it is copied back.
    std::unique_ptr<long long[]> bins(new (std::nothrow) long long[n * 4]());
    std::unique_ptr<long long[]> smooth(new (std::nothrow) long long[n]);
    if (!bins || !smooth) return -1;
    long long* curve[4] = {bins.get(), bins.get() + n, bins.get() + 2 * n, bins.get() + 3 * n};

    float wr, wg, wb;
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    // Weights become whole 256ths for the integer path below, truncated: 0.3 becomes 76. The shift
    // by 8 after the sum takes the factor out again.
    const long long ir = (long long)(wr * 256.0f), ig = (long long)(wg * 256.0f), ib = (long long)(wb * 256.0f);
    // Only a sparse grid of pixels is counted: a source 6000 wide is sampled every 40 pixels, one
    // 300 wide every 4, the smallest step.
    const int xstep = std::max(srcW / 150, 4), ystep = std::max(srcH / 150, 4);
    // Holds the index in 0..w-1 even if the luminance weights add up to more than 1. Entry w of
    // each curve therefore stays 0.
    auto binOf = [w](long long b) { return (size_t)std::clamp<long long>(b, 0, w - 1); };
    for (int y = 0; y < srcH; y += ystep) {
        const u16* row = src + (size_t)y * srcW * 3;
        for (int x = 0; x < srcW; x += xstep) {
            const u16* p = row + (size_t)x * 3;
            // Maps 0..65535 onto the columns: with w = 256, 32768 lands in bin 128 and 65535 in
            // bin 255.
            if (w < 16384) {
                const long long L = (ir * p[0] + ig * p[1] + ib * p[2]) >> 8;
                ++curve[0][binOf(((long long)p[0] * w) >> 16)];
                ++curve[1][binOf(((long long)p[1] * w) >> 16)];
                ++curve[2][binOf(((long long)p[2] * w) >> 16)];
                ++curve[3][binOf((L * w) >> 16)];
            } else {
                const float fw = (float)w;
                ++curve[0][binOf(MP_SafeTrunc(fw * (float)p[0] / 65536.0f))];
                ++curve[1][binOf(MP_SafeTrunc(fw * (float)p[1] / 65536.0f))];
                ++curve[2][binOf(MP_SafeTrunc(fw * (float)p[2] / 65536.0f))];
                ++curve[3][binOf(MP_SafeTrunc(fw * ((float)p[0] * wr + (float)p[1] * wg + (float)p[2] * wb) / 65536.0f))];
            }
        }
    }

    // Radius of the moving average: none below 50 columns, 2 (five bins) at 300.
    const int r = w < 50 ? 0 : std::max(w / 150, 1);
    for (long long* c : curve) {
        if (r > 0) {
            for (int i = 0; i < w; ++i) {
                long long sum = 0;
                // The factor 64 saves precision in the integer division: a lone count of 1 with r
                // = 1 becomes 64 / 3 = 21 instead of 0. It cancels out later because heights are
                // relative to m. At the ends the border bin is repeated.
                for (int k = -r; k <= r; ++k) sum += 64 * c[std::clamp(i + k, 0, w - 1)];
                smooth[i] = sum / (2 * r + 1);
            }
            // Copied back only when the whole curve is done, since the window must read unsmoothed
            // neighbours.
            std::copy(smooth.get(), smooth.get() + w, c);
        }
        // Running totals are built after smoothing, so they never fall from left to right.
        if (cumulative)
            for (int i = 1; i < w; ++i) c[i] += c[i - 1];
    }

    const bool enabled[4] = {red != 0, green != 0, blue != 0, luminance != 0};
    // The peak search leaves out r + 1 bins at each end, so a spike at pure black or white does
    // not flatten the rest: w = 300 and r = 2 search bins 3..296. In tiny views it looks at bin r
    // + 1 alone, and the test against n keeps that inside the array.
    int e = w - (r + 1);
    if (e <= r + 1) e = r + 2;
    // Starting at 1 keeps the divisions by m valid when the searched bins are all empty.
    long long m = 1;
    for (int k = 0; k < 4; ++k)
        if (enabled[k])
            for (int i = r + 1; i <= e - 1 && i < (int)n; ++i) m = std::max(m, curve[k][i]);

    for (int i = 0; i < w; ++i) {
        const int g = (int)((float)i / (float)w * 255.0f);
        int top[4];
        // A disabled curve gets top h and so adds nothing to the column.
        for (int k = 0; k < 4; ++k) top[k] = enabled[k] ? curveTop(curve[k][i], m, h) : h;
        // The end bins left out of the peak search can exceed m and give a negative top, hence the
        // limit to row 0.
        const int t0 = std::max(std::min({top[0], top[1], top[2], top[3]}), 0);
        const int tl = std::max(top[3], 0);
        // Above the luminance top the colour curves are added to what is already there. With red
        // top 40 and luminance top 70, rows 41..69 gain g in red, while rows from 70 down are
        // overwritten with grey g.
        for (int y = t0; y < tl && y < h; ++y) {
            u32& px = dst[(size_t)y * rowLength + i];
            int c[3] = {(int)(px >> 16) & 255, (int)(px >> 8) & 255, (int)px & 255};
            for (int k = 0; k < 3; ++k)
                if (y > top[k]) c[k] = std::min(c[k] + g, 255);
            px = rgbARGB(c[0], c[1], c[2]);
        }
        for (int y = tl; y < h; ++y) dst[(size_t)y * rowLength + i] = greyARGB(g);
    }

    static const int kOutline[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const float fh = (float)h;
    for (int i = 0; i + 1 < w; ++i)
        for (int k = 0; k < 4; ++k) {
            if (!enabled[k]) continue;
            // The 0.9 lifts off before truncation, so an empty bin gives y = h and its outline
            // point falls outside the view. A full bin at h = 100 gives 100 - 99 = row 1.
            const float ya = (float)(h - MP_SafeTrunc((float)curve[k][i] / (float)m * fh - 0.9f));
            const float yb = (float)(h - MP_SafeTrunc((float)curve[k][i + 1] / (float)m * fh - 0.9f));
            MP_UI_DrawLineARGB32(dst, rowLength, w, h, (float)i, ya, (float)(i + 1), yb, kOutline[k][0],
                                 kOutline[k][1], kOutline[k][2]);
        }
    // Drawn a second time because the grey fill has covered the first grid.
    histogramGrid(dst, rowLength, w, h, gridMode);
    return 0;
}

int MP_UI_DrawLineARGB32(u32* dst, int rowLength, int width, int height, float x0, float y0, float x1, float y1,
                         int red, int green, int blue) {
    if (!dst) return -2;
    const float dx = x1 - x0, dy = y1 - y0;
    float d = std::sqrt(dx * dx + dy * dy);
    // Zero length, and NaN too, becomes 1, which avoids dividing by zero and still leaves one
    // point.
    if (!(d > 0.0f)) d = 1.0f;
    const int points = std::min(MP_SafeTrunc(d), height);
    const u32 colour = rgbARGB(red, green, blue);
    for (int k = 0; k < points; ++k) {
        // Samples sit in the middle of each unit step. From (10, 20) to (13, 24) the length is 5,
        // so t runs from 0.5 to 4.5 and the points go from (10, 20) to (12, 23).
        const float t = (float)k + 0.5f;
        const int x = MP_SafeTrunc(t * dx / d + x0), y = MP_SafeTrunc(t * dy / d + y0);
        // Each point is tested by itself, so end points may lie outside the area, as the histogram
        // outlines do.
        if (x >= 0 && x < width && y >= 0 && y < height) dst[(size_t)y * rowLength + x] = colour;
    }
    return 0;
}

namespace {

void fillArea(u32* dst, int width, int height, int rowLength, u32 colour) {
    for (int y = 0; y < height; ++y) std::fill(dst + (size_t)y * rowLength, dst + (size_t)y * rowLength + width, colour);
}

bool patternArea(const u32* dst, int width, int height, int rowLength) {
    return dst && width >= 1 && height >= 1 && rowLength >= width;
}

// The colour wheel over the area, each pixel the ARGB32 value pixel(r, g, b) of its wheel colour.
template <typename Pixel>
int renderWheelPattern(u32* dst, int width, int height, int rowLength, Pixel pixel) {
    if (!dst) return -2;
    if (!patternArea(dst, width, height, rowLength)) return 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r, g, b;
            // Coordinates start at 0 and stop one pixel short of 1, at (width - 1) / width.
            MP_CalcColorWheel((float)x / (float)width, (float)y / (float)height, &r, &g, &b);
            dst[(size_t)y * rowLength + x] = pixel(r, g, b);
        }
    return 0;
}

}  // namespace

int MP_UI_RenderQualityPattern(u32* dst, int width, int height, int rowLength, float q) {
    if (!dst) return -2;
    if (!patternArea(dst, width, height, rowLength)) return 0;
    fillArea(dst, width, height, rowLength, greyARGB(46));
    const u32 white = greyARGB(255);
    const float half = (float)height / 2.0f;
    for (int y = 0; y < height; ++y) {
        const float a = std::fabs((float)y - half) / half;
        // a is 1 at the top row and 0 in the middle, and s is half the span in pixels. With q = 2,
        // width 200 and height 100, row 25 has a = 0.5 and s = 50, so columns 50..149 turn white.
        const double s = std::pow(1.0 - std::pow((double)a, 2.0 / (double)q), (double)q / 2.0) * width * 0.5;
        // Clamped before the cast because an extreme q can make s infinite or NaN; positive
        // infinity fills the row, NaN gives an empty span.
        const int hw = std::isfinite(s) ? (int)std::clamp(s, -1.0, (double)width) : (s > 0 ? width : 0);
        const int x0 = std::max(width / 2 - hw, 0), x1 = std::min(width / 2 + hw, width);
        u32* row = dst + (size_t)y * rowLength;
        for (int x = x0; x < x1; ++x) row[x] = white;
        row[width >> 1] = white;
    }
    u32* mid = dst + (size_t)(height >> 1) * rowLength;
    for (int x = 0; x <= width - 2; ++x) mid[x] = white;
    return 0;
}

int MP_UI_RenderOptimizePattern(u32* dst, int width, int height, int rowLength, float e) {
    if (!dst) return -2;
    if (!patternArea(dst, width, height, rowLength)) return 0;
    fillArea(dst, width, height, rowLength, greyARGB(46));
    for (int x = 0; x < width; ++x) {
        const float t = (float)x / (float)width;
        // With e = 2 and height 100, the middle column has t^e = 0.25, so rows 75..99 are filled
        // with grey 127. The limit to 0 covers a negative e, where the power exceeds 1.
        const int top = std::max(MP_SafeTrunc((1.0f - powf(t, e)) * (float)height), 0);
        const u32 grey = greyARGB((int)(t * 255.0f));
        for (int y = top; y < height; ++y) dst[(size_t)y * rowLength + x] = grey;
    }
    return 0;
}

int MP_UI_RenderLuminancePattern(u32* dst, int width, int height, int rowLength) {
    return renderWheelPattern(dst, width, height, rowLength,
                              [](float r, float g, float b) { return packARGB(r, g, b); });
}

int MP_UI_RenderLuminanceGreyPattern(u32* dst, int width, int height, int rowLength, float wr, float wg, float wb) {
    return renderWheelPattern(dst, width, height, rowLength, [=](float r, float g, float b) {
        // The weighted sum is clamped as a whole, so weights adding up to more than 1 saturate at
        // white.
        return kWidgetAlpha | (packChannel(wr * r + wg * g + wb * b) * 0x010101u);
    });
}

namespace {

// Muted hue stops (0..255) at hue positions 0/6 .. 6/6.
constexpr int kStyleStops[3][7] = {{100, 100, 54, 54, 54, 100, 100},
                                   {54, 100, 100, 100, 54, 54, 54},
                                   {54, 54, 54, 100, 100, 100, 54}};

// Channel c of column x of a w-wide field, before the row blend.
inline float styleColumn(int c, int x, int w) {
    const float p = (float)x / (float)w * 6.0f;
    // The clamp keeps s + 1 within the seven stops. At x = 25 of 100, p = 1.5, so channel 0 lies
    // half-way from 100 to 54: 77 / 256. First and last stops are equal, so the hue closes on
    // itself.
    const int s = std::clamp((int)p, 0, 5);
    const float f = p - (float)s;
    const float a = (float)kStyleStops[c][s], b = (float)kStyleStops[c][s + 1];
    return (a + (b - a) * f) / 256.0f;
}

inline float styleRow(float c, int y, int h, int bright) {
    const float t = (float)y / (float)h;
    // Blends from the pure hue at the top toward 0.4. Stops reach at most 100 / 256, so v stays at
    // or below about 0.4 and the bright factor gives at most about 0.76, without clipping.
    const float v = c * (1.0f - t) + 0.4f * t;
    return bright ? v * 1.9f : v;
}

}  // namespace

int MP_UI_RenderStyleColorField(u32* dst, int width, int height, int rowLength, float x, float y, int bright) {
    constexpr int kNone = 0x5F5F5F;
    if (!dst || height < 1 || width < 1 || rowLength < width) return kNone;
    const int sx = MP_SafeTrunc((float)width * x), sy = MP_SafeTrunc((float)height * y);
    const bool inside = sx >= 0 && sx < width && sy >= 0 && sy < height;
    int result = kNone;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const u32 px = packARGB(styleRow(styleColumn(0, i, width), j, height, bright),
                                    styleRow(styleColumn(1, i, width), j, height, bright),
                                    styleRow(styleColumn(2, i, width), j, height, bright));
            dst[(size_t)j * rowLength + i] = px;
        }
    // The field is complete by now; only the marker and the picked colour depend on the point. A
    // fraction of 1 gives sx = width and counts as outside.
    if (!inside) return kNone;
    // Must be read before the marker loop, which paints over this very pixel; the mask drops
    // alpha.
    result = (int)(dst[(size_t)sy * rowLength + sx] & 0xFFFFFFu);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const int px = sx + dx, py = sy + dy;
            if (px < 0 || px >= width || py < 0 || py >= height) continue;
            // The outer ring is dark and the inner 5 x 5 light, so the marker shows on either kind
            // of background.
            const bool edge = dx == -3 || dx == 3 || dy == -3 || dy == 3;
            dst[(size_t)py * rowLength + px] = packARGB(edge ? 0.1f : 0.9f, edge ? 0.1f : 0.9f, edge ? 0.1f : 0.9f);
        }
    return result;
}

void MP_UI_FindStyleColorPosition(int width, int height, int colour, int bright, float* x, float* y) {
    if (!x || !y) return;
    float bx = 0.5f, by = 0.5f;
    if (height >= 1 && width >= 1) {
        const float target[3] = {(float)((colour >> 16) & 255) / 256.0f, (float)((colour >> 8) & 255) / 256.0f,
                                 (float)(colour & 255) / 256.0f};
        // Above any possible sum of three channel differences, so the first pixel is always taken;
        // the strict comparison then keeps the earliest of equals.
        float best = 100.0f;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                float d = 0.0f;
                for (int c = 0; c < 3; ++c) d += std::fabs(styleRow(styleColumn(c, i, width), j, height, bright) - target[c]);
                if (d < best) {
                    best = d;
                    bx = (float)i / (float)width;
                    by = (float)j / (float)height;
                }
            }
    }
    *x = bx;
    *y = by;
}

int MP_UI_RenderLuminanceBar(u32* dst, int width, int height, float lower, float upper, int mode, int hatchOffset) {
    if (!dst || width < 1 || height < 1) return 0;
    bool marked[256] = {};
    // Bounds as levels 0..255. With 0.25 and 0.75, a = 63 and b = 191: mode 2 marks 64..191, mode
    // 3 marks 0..62 and 191..255.
    const int a = MP_SafeTrunc(lower * 255.0f), b = MP_SafeTrunc(upper * 255.0f);
    const float band = 1.0f / 22.0f;
    // Each band reaches about 11.6 levels to either side: a bound of 0.5 gives 115 and 139,
    // marking 116..138.
    const int la = MP_SafeTrunc((lower - band) * 255.0f), lb = MP_SafeTrunc((lower + band) * 255.0f);
    const int ua = MP_SafeTrunc((upper - band) * 255.0f), ub = MP_SafeTrunc((upper + band) * 255.0f);
    for (int i = 0; i < 256; ++i) {
        switch (mode) {
        case 1: marked[i] = (la < i && i < lb) || (ua < i && i < ub); break;
        case 2: marked[i] = a < i && i <= b; break;
        case 3: marked[i] = !(a <= i && i < b); break;
        default: break;
        }
    }
    for (int i = 0; i < width; ++i) {
        const int v = (int)((long long)i * 255 / width);
        // Mode 0 squeezes the ramp into greys 63..126; the other modes show the level itself.
        int c = mode == 0 ? (v >> 2) + 63 : v;
        if (i > 0 && i < width - 1)
            for (int k = 1; k <= 10; ++k)
                if (i == (int)((float)width / 11.0f * (float)k)) {
                    // Ticks run against the ramp, light on dark and dark on light. At width 220
                    // the first is column 20, where v = 23 gives grey 140.
                    c = (303 - v) >> 1;
                    break;
                }
        const u32 plain = greyARGB(c);
        const u32 hatch = greyARGB((c * 176 + (255 - v) * 80) >> 8);
        // Two diagonals of opposite slope with a period of 6, which together form the crossed
        // hatch.
        const int i6 = i % 6, other = 5 - ((i + 1) % 6);
        for (int j = 0; j < height; ++j) {
            // The second modulo keeps the phase in 0..5 for negative offsets: row 0 with offset -1
            // gives 5.
            const int q6 = (int)((((long long)j + hatchOffset) % 6 + 6) % 6);
            dst[(size_t)j * width + i] = marked[v] && (i6 == q6 || q6 == other) ? hatch : plain;
        }
    }
    return 1;
}

void MP_FindColorWheelPosition(float r, float g, float b, float* u, float* v) {
    if (!u || !v) return;
    float best = 1e8f;
    // The centre, 0.5 after division, is returned if no comparison succeeds, as with a NaN colour.
    int bi = 128, bj = 128;
    auto visit = [&](int i, int j) {
        float cr, cg, cb;
        MP_CalcColorWheel((float)i / 256.0f, (float)j / 256.0f, &cr, &cg, &cb);
        const float d = (cr - r) * (cr - r) + (cg - g) * (cg - g) + (cb - b) * (cb - b);
        if (d < best) {
            best = d;
            bi = i;
            bj = j;
        }
    };
    for (int j = 0; j <= 252; j += 4)
        for (int i = 0; i <= 252; i += 4) visit(i, j);
    // The winner is copied because visit changes bi and bj during the fine search, and the loop
    // bounds must not move with them.
    const int ci = bi, cj = bj;
    // Four steps each way reach the neighbouring coarse points, so at most 81 more positions are
    // tested, limited to 0..255.
    for (int j = std::max(cj - 4, 0); j <= std::min(cj + 4, 255); ++j)
        for (int i = std::max(ci - 4, 0); i <= std::min(ci + 4, 255); ++i) visit(i, j);
    *u = (float)bi / 256.0f;
    *v = (float)bj / 256.0f;
}
