/*
 * Turns the fractional edges of a crop record into a pixel rectangle and cuts that rectangle out
 * of an RGB48 image with the subtitle burnt in. CropCopyWithSubtitle takes its rectangle from
 * CalcCropRect, has the host draw the text into a separate image and keeps the text as a mask in
 * the result buffer itself. Halo and box go around the masked text into a working copy of the
 * picture, and the last pass replaces the mask with picture pixels, blended where text stands.
 * That order matters, because each step reads what the one before it left. CalcSeriesCropRect
 * starts from the same rectangle and adds a minimum size.
 */
#include "resultcrop.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <new>

#include "core/mp_bands.h"
#include "core/mp_cropview.h"
#include "core/mp_helpers.h"
#include "resultwriterhost.h"

int CalcCropRect(const SCropData* crop, int width, int height, int* px0, int* px1, int* py0, int* py1,
                 int* cropWidth, int* cropHeight) {
    // A null record is treated as a default-constructed one. Each edge is clamped on its own, so a
    // record whose left edge lies beyond its right edge can still give a width below 1; a caller
    // has to test for that, as CropCopyWithSubtitle does.
    const SCropData defaults;
    const SCropData& c = crop ? *crop : defaults;
    const float fw = (float)width, fh = (float)height;
    int x0 = std::clamp(MP_SafeTrunc(fw * c.cropLeft()), 0, std::max(width - 1, 0));
    int x1 = std::clamp(MP_SafeTrunc(fw * c.cropRight()), std::min(1, width), width);
    int y0 = std::clamp(MP_SafeTrunc(fh * c.cropTop()), 0, std::max(height - 1, 0));
    int y1 = std::clamp(MP_SafeTrunc(fh * c.cropBottom()), std::min(1, height), height);

    // An aspect of 0 or less keeps the free rectangle. Otherwise it is cut down about its centre:
    // 400 x 200 at 1.5 has the ratio 2, so the width becomes 200 * 1.5 = 300; 300 x 300 at 1.5
    // keeps its width and gets the height 300 / 1.5 = 200.
    const float a = c.fAspect;
    if (a > 0.0f) {
        const float w = (float)(x1 - x0), h = (float)(y1 - y0);
        const float cx = (float)(x0 + x1) * 0.5f, cy = (float)(y0 + y1) * 0.5f;
        if (std::fabs(a - 1.0f) < 0.001f) {
            if (w > h) {
                x1 = MP_SafeTrunc(cx + h * 0.5f);
                x0 = MP_SafeTrunc(cx - h * 0.5f);
            } else if (h > w) {
                y0 = MP_SafeTrunc(cy - w * 0.5f);
                y1 = MP_SafeTrunc(cy + w * 0.5f);
            }
        } else {
            const float r = w / h;
            if (r > a) {
                x1 = MP_SafeTrunc(cx + h * 0.5f * a);
                x0 = MP_SafeTrunc(cx - h * 0.5f * a);
            } else if (r < a) {
                y0 = MP_SafeTrunc(cy - w * 0.5f / a);
                y1 = MP_SafeTrunc(cy + w * 0.5f / a);
            }
        }
        // Back into the image without changing the size, then clamped.
        if (x0 < 0) {
            x1 -= x0;
            x0 = 0;
        }
        if (x1 > width) {
            x0 += width - x1;
            x1 = width;
        }
        if (y0 < 0) {
            y1 -= y0;
            y0 = 0;
        }
        if (y1 > height) {
            y0 += height - y1;
            y1 = height;
        }
        x0 = std::clamp(x0, 0, std::max(width, 0));
        x1 = std::clamp(x1, 0, std::max(width, 0));
        y0 = std::clamp(y0, 0, std::max(height, 0));
        y1 = std::clamp(y1, 0, std::max(height, 0));
    }
    if (px0) *px0 = x0;
    if (px1) *px1 = x1;
    if (py0) *py0 = y0;
    if (py1) *py1 = y1;
    if (cropWidth) *cropWidth = x1 - x0;
    if (cropHeight) *cropHeight = y1 - y0;
    return y1 - y0;
}

int CalcSeriesCropRect(const SCropData* crop, bool hasSeries, int W, int H, qint32* px1, qint32* px2,
                       qint32* py1, qint32* py2) {
    int X1 = 0, X2 = kMinSeriesCropSize, Y1 = 0, Y2 = kMinSeriesCropSize;
    int result = kSeriesCropNoData;
    if (crop && hasSeries) {
        int x0, x1, y0, y1;
        CalcCropRect(crop, W, H, &x0, &x1, &y0, &y1, nullptr, nullptr);
        X1 = std::max(x0, 0);
        X2 = std::min(x1, W);
        Y1 = std::max(y0, 0);
        Y2 = std::min(y1, H);
        // Decided before the loops run, so a series that is itself smaller than the minimum also
        // reports kSeriesCropWidened, although its rectangle may already cover the full size.
        result = (X2 - X1 < kMinSeriesCropSize || Y2 - Y1 < kMinSeriesCropSize) ? kSeriesCropWidened : 0;
        // A series smaller than the minimum ends at its full size.
        while (X2 - X1 < kMinSeriesCropSize && (X1 > 0 || X2 < W)) {
            // Both edges move one pixel a round, so 100..400 becomes 0..500 after 100 rounds. An
            // edge at the image border stays there while the other goes on alone: 0..300 takes 200
            // rounds. An odd start may end one pixel over, 499 giving 501.
            X1 = std::max(X1 - 1, 0);
            X2 = std::min(X2 + 1, W);
        }
        while (Y2 - Y1 < kMinSeriesCropSize && (Y1 > 0 || Y2 < H)) {
            Y1 = std::max(Y1 - 1, 0);
            Y2 = std::min(Y2 + 1, H);
        }
    }
    if (px1) *px1 = X1;
    if (px2) *px2 = X2;
    if (py1) *py1 = Y1;
    if (py2) *py2 = Y2;
    return result;
}

int SubtitleImageSize(int cw, int ch, int* pw, int* ph) {
    int w = cw, h = ch, f = 1;
    // Squared as double because an int would overflow for wide crops. The width limit works out at
    // 23170 pixels: 30000 x 20000 is halved once to 15000 x 10000 with factor 2.
    while (!(w <= 32767 && h <= 32767 && (double)w * (double)w <= 536870911.0)) {
        w /= 2;
        h /= 2;
        f *= 2;
    }
    if (pw) *pw = std::max(w, 1);
    if (ph) *ph = std::max(h, 1);
    return f;
}

namespace {

// Milliseconds of one step, restarted after every log line.
struct StepTimer {
    double start = MP_TimerNow();
    long long lap() {
        const long long ms = (long long)MP_TimerElapsedMs(start);
        start = MP_TimerNow();
        return ms;
    }
};

// Renders the subtitle into a black RGB32 image of the crop size (halved until it fits) and
// marks every pixel with colour as text in the crop buffer.
void RenderTextMask(const SCropData& crop, const CResultWriterHost& host, int cw, int ch, u16* mask) {
    int w, h;
    const int f = SubtitleImageSize(cw, ch, &w, &h);
    std::cout << "QImage scaling Faktor: " << f << " - " << w << "," << h << std::endl;

    QImage text(w, h, QImage::Format_RGB32);
    // The mask is still all zero here, so the caller goes on as with a text that has no visible
    // pixel.
    if (text.isNull()) return;
    text.fill(QColor(0, 0, 0, 255));
    {
        // The inner scope ends the painter before the image's scanlines are read below.
        QPainter painter(&text);
        host.drawSubtitle(painter, crop);
    }
    for (int v = 0; v < ch; ++v) {
        // A reduced text image is sampled at the nearest lower pixel; the upper bound guards
        // against float rounding reaching one row past the end.
        const int tv = f == 1 ? v : std::min(MP_SafeTrunc((float)v * (float)h / (float)ch), h - 1);
        const QRgb* line = reinterpret_cast<const QRgb*>(text.constScanLine(tv));
        u16* out = mask + (size_t)v * cw * 3;
        for (int u = 0; u < cw; ++u) {
            const int tu = f == 1 ? u : std::min(MP_SafeTrunc((float)u * (float)w / (float)cw), w - 1);
            // The top byte is masked off because RGB32 keeps it at 0xFF, which would mark the
            // whole crop as text. Faint antialiased edges count as full text, so the mask knows
            // only 0 and 65535.
            if ((line[tu] & 0xFFFFFFu) != 0) out[u * 3] = out[u * 3 + 1] = out[u * 3 + 2] = 65535;
        }
    }
}

}  // namespace

bool CropCopyWithSubtitle(const u16* pixels, int W, int H, const SCropData& crop, const CResultWriterHost& host,
                          SCropCopy* out) {
    if (!out) return false;
    out->pixels.reset();
    out->width = out->height = 0;
    if (!pixels || W < 1 || H < 1) return false;

    int x0, x1, y0, y1, cw, ch;
    CalcCropRect(&crop, W, H, &x0, &x1, &y0, &y1, &cw, &ch);
    if (cw < 1 || ch < 1) return false;

    // The halo and the box are painted into a private copy of the caller's pixels; without a
    // subtitle nothing is painted and the crop is copied from the caller's pixels directly.
    const bool hasText = !crop.strText.isEmpty();
    std::unique_ptr<u16[]> result(new (std::nothrow) u16[(size_t)cw * ch * 3]);
    std::unique_ptr<u16[]> work(result && hasText ? new (std::nothrow) u16[(size_t)W * H * 3] : nullptr);
    if (!result || (hasText && !work)) {
        host.postProgressMessage(4, QStringLiteral("Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar."), 0);
        return false;
    }
    // Mask and result share one buffer: it must be zero before the text is rendered, and it stays
    // a mask until the final loop overwrites it.
    u16* mask = result.get();
    std::memset(mask, 0, (size_t)cw * ch * 3 * sizeof(u16));
    if (work) std::memcpy(work.get(), pixels, (size_t)W * H * 3 * sizeof(u16));
    const u16* image = work ? work.get() : pixels;

    StepTimer timer;
    if (hasText) {
        RenderTextMask(crop, host, cw, ch, mask);
        std::cout << "CropData.strText=" << crop.strText.toLatin1().constData() << std::endl;
        std::cout << timer.lap() << " ms - Paint subtitle to QImage" << std::endl;
    }
    std::cout << "Crop Dimension: " << W << "," << H << " to " << cw << "," << ch << std::endl;

    if (hasText) {
        // The bounds start inverted, so they stay inverted when no mask pixel is set. One channel
        // is enough to test, as RenderTextMask sets all three alike.
        int minX = x1, maxX = x0, minY = y1, maxY = y0;
        for (int y = y0; y < y1; ++y) {
            const u16* m = mask + (size_t)(y - y0) * cw * 3;
            for (int x = x0; x < x1; ++x) {
                if (m[(x - x0) * 3] == 0) continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        std::cout << timer.lap() << " ms - Find minimum rectangle of Text (" << minX << "," << minY << ")-(" << maxX
                  << "," << maxY << ")" << std::endl;
        // A text of blanks sets no mask pixel: neither halo nor box.
        const bool found = minX <= maxX && minY <= maxY;
        if (found) MP_UI_PaintTextShadows(work.get(), mask, W, cw, ch, minX, maxX, minY, maxY, x0, x1, y0, y1);
        std::cout << timer.lap() << " ms - Paint Text Shadows" << std::endl;

        if (found && crop.bTextBackground) {
            const float q = (float)(maxY - minY) / 6.0f;
            // The margin grows more slowly than the text: a height of 60 gives q = 10, 10^0.8 is
            // about 6.3, so m = 7. Small text gets at least 2.
            const int m = std::max(MP_SafeTrunc(std::pow(q, 0.8f)) + 1, 2);
            int L = minX - m, R = maxX + m, T = minY - m, B = maxY + m;
            // Each pass scales by 240/256 and then grows the box by a pixel on every side. The
            // inside is darkened four times, to about 77 percent, and the outermost ring once, to
            // about 94, which softens the edge. Clamping again at each pass keeps the grown box
            // within the crop.
            for (int pass = 0; pass < 4; ++pass) {
                L = std::max(L, x0);
                R = std::min(R, x1 - 1);
                T = std::max(T, y0);
                B = std::min(B, y1 - 1);
                for (int y = T; y < B; ++y) {
                    u16* row = work.get() + ((size_t)y * W + L) * 3;
                    for (int i = 0; i < (R - L) * 3; ++i) row[i] = (u16)(((u32)row[i] * 240u) >> 8);
                }
                --L;
                ++R;
                --T;
                ++B;
            }
        }
        std::cout << timer.lap() << " ms - Paint Text Background" << std::endl;
    }

    for (int y = y0; y < y1; ++y) {
        u16* dst = mask + (size_t)(y - y0) * cw * 3;
        const u16* src = image + ((size_t)y * W + x0) * 3;
        for (int u = 0; u < cw * 3; u += 3) {
            if (dst[u] != 0) {
                // The weights 76 and 180 add up to 256, so about 30 percent of the picture shows
                // through the text: a black pixel becomes 46079, a white one stays 65535.
                for (int k = 0; k < 3; ++k) dst[u + k] = (u16)(((u32)src[u + k] * 76u + (u32)dst[u + k] * 180u) >> 8);
            } else {
                dst[u] = src[u];
                dst[u + 1] = src[u + 1];
                dst[u + 2] = src[u + 2];
            }
        }
    }
    std::cout << timer.lap() << " ms - Copy Text to Image" << std::endl;

    out->pixels = std::move(result);
    out->width = cw;
    out->height = ch;
    return true;
}
