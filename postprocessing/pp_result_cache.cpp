/*
 * Keeps post-processing results as malloc'd RGB48 blocks and turns them into pixmaps for display.
 * PPAllocateBuffer sizes and fills a buffer, a run reaches it through PPWorkingBuffer, and the two
 * pixmap functions read it afterwards. A pointer handed out from here holds only until that buffer
 * is reallocated at another size or freePostProcessingBuffers runs. Both pixmap functions also set
 * the shared g_uDisplayFrameColor, but leave it alone when there is no result to show.
 */
#include "postprocessing/pp_result_cache.h"

#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

#include "mp_engine.h"
#include "postprocessing/pp_hooks.h"
#include "series/bitmap_conversion.h"
#include "series/series_engine.h"

namespace {

PPResultBuffer g_buffers[2];
PPResultBuffer g_stackInput;

// The buffer with the focus-peaking overlay on a copy when the panels ask for it; the copy is
// kept in `scratch`.
const u16* displaySource(const PPResultBuffer& buffer, bool secondary, std::vector<u16>& scratch) {
    // The overlay belongs to the main result alone; the secondary buffer is shown as it is.
    if (secondary) return buffer.pixels;
    const PPPanelSnapshot panels = PPCurrentPanelSnapshot();
    const auto& peaking = PPGetHooks().focusPeaking;
    if (!panels.focusPeakingActive || !peaking || MP_UI_GetModuleWindowOpen() != 0) return buffer.pixels;
    try {
        // Three u16 per pixel. Running out of memory here costs only the overlay, since the plain
        // pixels are returned instead.
        scratch.assign(buffer.pixels, buffer.pixels + (size_t)buffer.width * (size_t)buffer.height * 3);
    } catch (const std::bad_alloc&) {
        return buffer.pixels;
    }
    // The panel threshold is scaled to the 16-bit range and truncated: 0.5 becomes 32767.
    peaking(scratch.data(), buffer.width, buffer.height, (int)(panels.focusPeakingThreshold * 65535.0f));
    return scratch.data();
}

}  // namespace

PPResultBuffer& PPWorkingBuffer(bool secondary) { return g_buffers[secondary ? 1 : 0]; }

// When the size changes the old block is freed before the source is read, so source must not point
// into this same buffer.
bool PPAllocateBuffer(bool secondary, const u16* source, int sourceWidth, int sourceHeight, int width, int height) {
    if (!source || sourceWidth < 1 || sourceHeight < 1 || width < 1 || height < 1) return false;
    PPResultBuffer& buffer = PPWorkingBuffer(secondary);
    if (!buffer.pixels || buffer.width != width || buffer.height != height) {
        // Byte count in 64 bits; a size whose byte count does not fit is an allocation failure.
        const size_t pixelCount = (size_t)width * (size_t)height;
        // A pixel takes 6 bytes, three channels of two: 6000 x 4000 needs 144,000,000 bytes.
        if (pixelCount > SIZE_MAX / 6) return false;
        auto* pixels = static_cast<u16*>(std::malloc(pixelCount * 6));
        if (!pixels) return false;
        // The old block goes only after the new one exists, so a failed allocation leaves the
        // previous result and its size intact.
        std::free(buffer.pixels);
        buffer.pixels = pixels;
        buffer.width = width;
        buffer.height = height;
    }
    if (width == sourceWidth && height == sourceHeight)
        MP_MT_CopyRGB48(source, buffer.pixels, width, height);
    else
        MP_MT_ResampleRGB48((float)width, (float)height, (float)width, (float)sourceWidth, (float)sourceHeight, 0.0f,
                            0.0f, (float)sourceWidth, (float)sourceHeight, source, buffer.pixels);
    return true;
}

// The block comes back uninitialised or with the previous run's picture, so the caller has to fill
// it.
u16* PPStackInputBuffer(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    PPResultBuffer& b = g_stackInput;
    if (b.pixels && b.width == width && b.height == height) return b.pixels;
    // Freed before the new request, so both blocks never exist together. The reset record makes a
    // failed call start afresh next time.
    std::free(b.pixels);
    b = PPResultBuffer{};
    const size_t pixelCount = (size_t)width * (size_t)height;
    if (pixelCount > SIZE_MAX / 6) return nullptr;
    b.pixels = static_cast<u16*>(std::malloc(pixelCount * 6));
    if (b.pixels) b.width = width, b.height = height;
    return b.pixels;
}

void freePostProcessingBuffers() {
    for (PPResultBuffer* buffer : {&g_buffers[0], &g_buffers[1], &g_stackInput}) {
        std::free(buffer->pixels);
        // Null pixels mark a record as empty: both allocators test them before the size, so the
        // next run allocates even at the same size.
        buffer->pixels = nullptr;
    }
}

u16* postProcessingResultBuffer() { return g_buffers[0].pixels; }

std::pair<int, int> postProcessingBufferSize() { return {g_buffers[0].width, g_buffers[0].height}; }

QPixmap postProcessingPixmap(bool measureFrameColour, bool secondary) {
    const PPResultBuffer& buffer = PPWorkingBuffer(secondary);
    if (!buffer.pixels || buffer.width < 1 || buffer.height < 1) return QPixmap();
    // Must live until the pixmap is built, because displaySource may return a pointer into it.
    std::vector<u16> scratch;
    const u16* pixels = displaySource(buffer, secondary, scratch);
    QPixmap pixmap = CreatePixmapFromRGB48(pixels, buffer.width, buffer.height, buffer.width, buffer.height);
    // The border is measured on the picture as displayed, overlay included. A failed pixmap gets
    // the neutral colour.
    if (measureFrameColour && !pixmap.isNull()) {
        // RGB32 has the ARGB32 byte layout with an opaque alpha, and the converted picture is
        // opaque, so its premultiplied form has the same bytes: no conversion of the picture.
        QImage image = pixmap.toImage();
        if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
            image.format() != QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(QImage::Format_ARGB32);
        u8 r = 46, g = 46, b = 46;
        MP_CalcBorderMeanColor(image.width(), image.height(), image.constBits(), &r, &g,
                               &b);
        g_uDisplayFrameColor[0] = r, g_uDisplayFrameColor[1] = g, g_uDisplayFrameColor[2] = b;
    } else {
        g_uDisplayFrameColor[0] = g_uDisplayFrameColor[1] = g_uDisplayFrameColor[2] = 46;
    }
    return pixmap;
}

QPixmap postProcessingDisplayPixmap(int width, int height, bool luminance, bool red, bool green, bool blue,
                                    bool cumulative) {
    const PPResultBuffer& buffer = g_buffers[0];
    if (!buffer.pixels || buffer.width < 1 || buffer.height < 1) return QPixmap();
    if (width < 0 && height < 0) width = buffer.width, height = buffer.height;
    // The rules of the histogram pictures: never larger than the picture, the full grid, the
    // neutral frame colour. Drawn by the engine's renderer into an image of its own.
    int w = std::min(width, buffer.width), h = std::min(height, buffer.height);
    // Catches a zero size and a request with just one negative side, which the full-size rule
    // above does not cover.
    if (w < 1 || h < 1) return QPixmap();
    MP_FitToMaxSize(w, h, &w, &h);
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) return QPixmap();
    int rc;
    {
        SEngineLock lock;
        // The row stride is passed in 32-bit pixels, not bytes. The lock covers just this engine
        // call and is released before the Qt conversion.
        rc = MP_UI_RenderHistogram(buffer.pixels, reinterpret_cast<u32*>(image.bits()), int(image.bytesPerLine() / 4),
                                   buffer.width, buffer.height, w, h, luminance, red, green, blue, cumulative, 1);
    }
    if (rc != 0) return QPixmap();
    g_uDisplayFrameColor[0] = g_uDisplayFrameColor[1] = g_uDisplayFrameColor[2] = 46;
    return PixmapFromImage(image);
}
