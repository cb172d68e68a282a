// Crop rectangle from crop data, the crop window's subtitle painting, and the crop copy with
// the subtitle burnt in that the result writer runs before it encodes an image.
#pragma once

#include <QString>
#include <memory>

#include "cropdata.h"
#include "core/mp_types.h"

class QPainter;
class CResultWriterHost;

// Pixel rectangle of the crop for an image of width x height: x0..x1 - 1, y0..y1 - 1. Every
// output may be null. Returns the crop height. Single-precision arithmetic, truncation toward 0.
int CalcCropRect(const SCropData* crop, int width, int height, int* x0, int* x1, int* y0, int* y1,
                 int* cropWidth, int* cropHeight);

// Minimum side of a crop of the exposure series.
constexpr int kMinSeriesCropSize = 500;
// Result codes of the series crop rectangle.
constexpr int kSeriesCropWidened = -9;
constexpr int kSeriesCropNoData = -2;

// The series crop rectangle for a series of seriesWidth x seriesHeight (hasSeries false: there is
// no current series): CalcCropRect widened to at least 500 pixels in each direction, one pixel on
// both sides at a time, never beyond the image. Returns 0, kSeriesCropWidened when it had to
// widen, or kSeriesCropNoData (rectangle 0, 500, 0, 500) without a record or series. Outputs
// may be null. A series smaller than 500 pixels in a direction is widened to its full size.
int CalcSeriesCropRect(const SCropData* crop, bool hasSeries, int seriesWidth, int seriesHeight, qint32* x1,
                       qint32* x2, qint32* y1, qint32* y2);

// The crop window's subtitle painting onto the painter's whole device: white text, no
// background box. Nothing is drawn for an empty text or a size step other than 0, 1, 2.
void DrawCropSubtitle(QPainter& painter, const SCropData& crop);
// The same painting into the rectangle r (left, top, width, height) of the device: the font
// size is min(width, height) / 40, 30 or 20 points, the text keeps a margin of a twentieth of
// the height from the top and the bottom; with background (the crop view's preview) the text's
// bounds, widened a little, are first filled with translucent dark grey when the data asks.
void PaintCropSubtitle(QPainter& painter, const QRect& r, const SCropData& crop, bool background);

// Size of the image the subtitle is rendered into for a crop of cw x ch: both sides halved until
// each is at most 32767 and the width squared at most 536870911, then at least 1. Returns the
// reduction factor (1, 2, 4, ...).
int SubtitleImageSize(int cw, int ch, int* w, int* h);

// A crop copy: cw x ch RGB48 pixels owned by the holder.
struct SCropCopy {
    std::unique_ptr<u16[]> pixels;
    int width = 0;
    int height = 0;
};

// Copies the crop rectangle of the record out of the W x H RGB48 image and burns its subtitle
// into it (white text, dark halo, optional darkened box). The caller's pixels are only read.
// Returns false and leaves `out` empty when there is no crop: an empty rectangle (silently) or
// no memory for the buffers (the message "Nicht genug Arbeitsspeicher für den Bildbeschnitt
// verfügbar."). A subtitle whose text image cannot be made is left out.
// The subtitle is drawn and the message sent through the host.
bool CropCopyWithSubtitle(const u16* pixels, int W, int H, const SCropData& crop, const CResultWriterHost& host,
                          SCropCopy* out);
