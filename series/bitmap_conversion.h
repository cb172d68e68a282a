// Between image files, exposure buffers and the screen: the scaling of freshly loaded bitmaps by
// the series load options, the conversion of every supported FreeImage pixel type into RGB48,
// and the display pixmaps and histograms of RGB48 buffers.
#pragma once

#include <FreeImage.h>

#include <QImage>
#include <QPixmap>

#include "core/mp_types.h"

// Converts the bitmap into `destination` (the bitmap's width x height RGB48 pixels, top-down),
// then sets the engine's luminance weights from the picture (smart colour-space adaption) or
// from the options. Unsupported types (signed 16-bit, 32-bit integer, double, complex) and
// bitmaps without pixels leave the destination and the weights untouched. The bitmap stays with
// the caller; a temporary 24-bit copy is freed inside. Returns whether it converted.
[[nodiscard]] bool ConvertBitmapToRGB48(FIBITMAP* bitmap, u16* destination, bool multithreaded);
// The pixel types ConvertBitmapToRGB48 takes (standard bitmaps, 16-bit and float types); signed
// 16-bit, 32-bit integer, double and complex pixels are refused.
bool IsConvertiblePixelType(FIBITMAP* bitmap);

// Converts any bitmap FreeImage reads into `destination` as width x height RGB48 pixels (top-down),
// through one of the three forms the engine converts: standard bitmaps (also palette and grey)
// as 8 bits per channel, 16-bit images as they are, float images normalised by the engine; a
// bitmap of another size is rescaled (Catmull-Rom) first. Unlike ConvertBitmapToRGB48 it leaves
// the luminance weights alone. The bitmap stays with the caller. False when the conversion, the
// rescale or the memory fails. onThisThread: converted on the calling thread without the engine
// guard (a loader running beside the engine), else in bands on the worker pool.
[[nodiscard]] bool ConvertBitmapToSizedRGB48(FIBITMAP* bitmap, int width, int height, u16* destination,
                                             bool onThisThread = false);

// Whether a size was requested (width > 0 or height > 0). When both requested values lie in
// 1..reference, one of them shrinks to the reference's aspect ratio; otherwise both become the
// reference size.
bool AdjustSizeToAspect(int* width, int* height, int referenceWidth, int referenceHeight);

// The whole source scaled to width x height (reduced further when it exceeds the display
// limits); a null pixmap for a missing source or an empty size.
QPixmap CreatePixmapFromRGB48(const u16* source, int sourceWidth, int sourceHeight, int width, int height);
// A histogram image of the source, never larger than the source.
QPixmap CreateHistogramPixmapFromRGB48(const u16* source, int sourceWidth, int sourceHeight, int width, int height,
                                       bool luminance, bool red, bool green, bool blue, bool cumulative);

// The bitmap scaled by the load options (area percentage and method), at least 500.25 pixels on
// the shorter side and at most 715.827881 megapixels; fExtraFactor > 0 scales further, a fixed
// size (both above 0) replaces the result. Returns the same bitmap when nothing changes or the
// rescale fails; otherwise the source is unloaded and the new bitmap returned.
FIBITMAP* ScaleLoadedBitmap(FIBITMAP* pBitmap, float fExtraFactor, int iFixedWidth, int iFixedHeight);

// The display frame colour (red, green, blue) that the central preview paints around a new
// picture; the pixmap makers set it.
extern u8 g_uDisplayFrameColor[3];

// PixmapFromImage: the program's one bridge from workers to GUI pixmaps.
#include "gui_pixmap.h"
