// Crop rectangle from crop data, and the crop copy with the subtitle (app/crop_subtitle.h) burnt
// in that the result writer runs before it encodes an image.
#pragma once

#include <QString>
#include <memory>

#include "app/crop_subtitle.h"
#include "app/cropdata.h"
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
