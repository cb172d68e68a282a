/*
 * Converts FreeImage bitmaps into the series' 16-bit RGB pixels and draws such pixels as pixmaps
 * for the screen. ConvertBitmapToRGB48 keeps the size, holds the engine lock and finally has the
 * host update its luminance data; ConvertBitmapToSizedRGB48 brings the bitmap to a given size and
 * does neither. Pictures and maps are drawn into images of their own, while histograms go through
 * the display work buffer shared by the exposures. Drawing may also change the global frame
 * colour, so the order of calls decides which colour remains.
 */
#include "bitmap_conversion.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <utility>

#include "exposure.h"
#include "core/mp_display.h"
#include "core/mp_freeimage.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "series_engine.h"
#include "series_options.h"

// Starts as a dark grey. A picture drawn without a requested size replaces it by the mean colour
// of its border, and a histogram sets it back to 46.
u8 g_uDisplayFrameColor[3] = {46, 46, 46};

namespace {

// FreeImage counts rows from the bottom, so y = 0 is the lowest row. The loops below write row y
// to height - 1 - y to get a top-down image: with 4 rows, row 0 lands in row 3.
template <typename T>
const T* ScanLine(FIBITMAP* bitmap, int y) {
    return reinterpret_cast<const T*>(FreeImage_GetScanLine(bitmap, y));
}

// Grey or RGBA float bitmaps: negative samples set to 0 in the bitmap, then normalised by the
// minimum and maximum of the colour samples and gamma-encoded.
void ConvertNormalisedFloat(FIBITMAP* bitmap, u16* dst, int width, int height, int channels) {
    // Alpha, the fourth channel, is clamped like the others but kept out of the minimum and
    // maximum, since an opaque alpha would distort the colour range.
    const int used = channels == 1 ? 1 : 3;
    float minimum = 1e8f, maximum = 0.0f;
    for (int y = 0; y < height; ++y) {
        float* row = reinterpret_cast<float*>(FreeImage_GetScanLine(bitmap, y));
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                float& s = row[size_t(x) * channels + c];
                // `s` refers to the bitmap's own memory. The second pass therefore reads clamped
                // values, and the caller's bitmap stays changed.
                if (s < 0.0f) s = 0.0f;
                if (c >= used) continue;
                if (s < minimum) minimum = s;
                if (s > maximum) maximum = s;
            }
        }
    }
    // A flat image has range 0 and would divide by zero. With 0.5 everywhere, the range becomes
    // about 0.001 and each sample encodes to 0.
    if (!(minimum < maximum)) maximum = minimum + 0.001f;
    const float range = maximum - minimum;
    // A wide range gets a stronger gamma, which lifts the dark parts. A range of 100 gives ln(100)
    // = 4.605 and ln(5.605), about 1.72, so a gamma of 2.2 becomes 3.92. Above 1 the inner
    // logarithm is positive, so the outer one is too; at 1 or below nothing is added.
    const float add = range > 1.0f ? logf(logf(range) + 1.0f) : 0.0f;
    printf("Min: %f | Max: %f -> add: %f\r\n", double(minimum), double(maximum), double(add));
    const float e = 1.0f / (MP_UI_GetGamma() + add);
    auto encode = [&](float s) -> u16 {
        const float v = powf((s - minimum) / range, e) * 65535.0f;
        // The comparisons are arranged so that NaN fails the first one and becomes 0; converting
        // NaN to int would be undefined.
        return u16(v >= 0.0f ? (v < 65535.0f ? int(v) : 65535) : 0);
    };
    for (int y = 0; y < height; ++y) {
        const float* row = ScanLine<float>(bitmap, y);
        // The size_t cast comes first, so the row offset is computed in the wide type and does not
        // overflow int on large images.
        u16* out = dst + size_t(height - 1 - y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const float* p = row + size_t(x) * channels;
            if (channels == 1) {
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = encode(p[0]);
            } else {
                out[3 * x] = encode(p[0]);
                out[3 * x + 1] = encode(p[1]);
                out[3 * x + 2] = encode(p[2]);
            }
        }
    }
}

// Renders into an image of the call's own (display conversions need no engine guard, so a
// picture is shown while a filter runs); `width` and `height` receive the size drawn.
bool RenderPreview(const u16* source, int sourceWidth, int sourceHeight, int* width, int* height, QImage* out) {
    // The size pointers are input as well as output, so they have to hold the wanted size on
    // entry.
    if (!source || sourceWidth < 1 || sourceHeight < 1 || *width < 1 || *height < 1) return false;
    MP_FitToMaxSize(*width, *height, width, height);
    *out = QImage(*width, *height, QImage::Format_ARGB32);
    // QImage reports a failed allocation as a null image, not by an exception.
    if (out->isNull()) return false;
    // The flag needs both the program option and an edit mode other than 0.
    const int flag = SeriesProgramOptions().m_bHDRGammaView && MP_UI_GetEditMode() != 0 ? 1 : 0;
    // The stride is passed in pixels, hence the division by 4 bytes. The source rectangle is the
    // whole image, so the picture is scaled, not cropped.
    MP_UI_ConvertPreviewToARGB32(float(*width), float(*height), float(out->bytesPerLine() / 4), float(sourceWidth),
                                 float(sourceHeight), 0.0f, 0.0f, float(sourceWidth), float(sourceHeight), source,
                                 reinterpret_cast<u32*>(out->bits()), flag);
    return true;
}

void SetFrameColorFromImage(const QImage& image) {
    // The border function is given no stride and so needs rows without padding. For any other
    // image the frame colour stays as it was.
    if (image.bytesPerLine() != image.width() * 4) return;
    MP_CalcBorderMeanColor(image.width(), image.height(), image.constBits(), &g_uDisplayFrameColor[0],
                           &g_uDisplayFrameColor[1], &g_uDisplayFrameColor[2]);
}

// The QImage is a view of the shared buffer, not a copy. The caller must already have drawn width
// x height pixels there, with rows of exactly width * 4 bytes.
QPixmap WorkBufferPixmap(int width, int height) {
    const QImage image(reinterpret_cast<const uchar*>(IExposure::DisplayWorkBuffer()), width, height, width * 4,
                       QImage::Format_ARGB32);
    return PixmapFromImage(image);
}

// Size rule of the exposure pixmaps: aspect fit when both values lie inside the reference.
bool FitRequestedSize(int* width, int* height, int W, int H) {
    // Noted before the sizes are overwritten. Callers use it to tell a picture of a requested size
    // from the default full-size one.
    const bool requested = *width > 0 || *height > 0;
    if (*width >= 1 && *width <= W && *height >= 1 && *height <= H) {
        AdjustSizeToAspect(width, height, W, H);
    } else {
        *width = W;
        *height = H;
    }
    return requested;
}

}  // namespace


// The gate for ConvertBitmapToRGB48. Other FreeImage types, such as 32-bit integer, double or
// complex, are refused, and so is null.
bool IsConvertiblePixelType(FIBITMAP* bitmap) {
    if (!bitmap) return false;
    switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP:
    case FIT_UINT16:
    case FIT_FLOAT:
    case FIT_RGB16:
    case FIT_RGBA16:
    case FIT_RGBF:
    case FIT_RGBAF: return true;
    default: return false;
    }
}

// The destination must hold width * height * 3 samples of the bitmap's own size. False can also
// mean that part of it was already written, as the engine's result is checked after the
// conversion.
bool ConvertBitmapToRGB48(FIBITMAP* bitmap, u16* destination, bool multithreaded) {
    // A bitmap loaded as header only has a size but no pixels, so it is refused before any row is
    // read.
    if (!bitmap || !destination || !FreeImage_HasPixels(bitmap)) return false;
    if (!IsConvertiblePixelType(bitmap)) return false;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    const int width = int(FreeImage_GetWidth(bitmap));
    const int height = int(FreeImage_GetHeight(bitmap));
    if (width < 1 || height < 1) return false;

    // Held until the method returns, so converting the pixels and updating the host's luminance
    // data happen under one lock.
    SEngineLock lock;
    FIBITMAP* converted = nullptr;
    if (type == FIT_BITMAP) {
        const FREE_IMAGE_COLOR_TYPE colorType = FreeImage_GetColorType(bitmap);
        const unsigned bpp = FreeImage_GetBPP(bitmap);
        // Palettised, grey and 16-bit packed pixels go through a 24-bit copy.
        if (!((colorType == FIC_RGB || colorType == FIC_RGBALPHA) && (bpp == 24 || bpp == 32))) {
            // This copy belongs to the method and is unloaded below; the caller's bitmap is left
            // alone.
            converted = FreeImage_ConvertTo24Bits(bitmap);
            if (!converted) return false;
        }
    }
    FIBITMAP* src = converted ? converted : bitmap;
    // Pitch includes the padding that FreeImage adds to reach a multiple of 4 bytes: a 24-bit row
    // of 5 pixels has 15 bytes of data and a pitch of 16.
    const int pitch = int(FreeImage_GetPitch(src));
    int rc = MP_SUCCESS;

    switch (type) {
    case FIT_BITMAP:
        if (multithreaded) {
            rc = MP_MT_ConvertBitmap24ToRGB48(width, height, src, pitch, destination);
        } else {
            // The line length has no padding, so dividing by the width gives the true 3 or 4 bytes
            // per pixel.
            const int bytes = int(FreeImage_GetLine(src)) / width;
            for (int y = 0; y < height; ++y) {
                const u8* row = ScanLine<u8>(src, y);
                u16* out = destination + size_t(height - 1 - y) * width * 3;
                for (int x = 0; x < width; ++x) {
                    const u8* p = row + size_t(x) * bytes;
                    // The bytes are stored blue, green, red, so index 2 goes first. Shifting by 8
                    // maps 255 to 65280, not to 65535.
                    out[3 * x] = u16(p[2] << 8);
                    out[3 * x + 1] = u16(p[1] << 8);
                    out[3 * x + 2] = u16(p[0] << 8);
                }
            }
        }
        break;
    // Grey is repeated in all three channels. This case has no engine call, so it runs on the
    // calling thread even when `multithreaded` is set.
    case FIT_UINT16:
        for (int y = 0; y < height; ++y) {
            const u16* row = ScanLine<u16>(src, y);
            u16* out = destination + size_t(height - 1 - y) * width * 3;
            for (int x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[x];
        }
        break;
    case FIT_RGB16:
        if (multithreaded) {
            rc = MP_MT_ConvertBitmap48ToRGB48(width, height, src, pitch, destination);
        } else {
            for (int y = 0; y < height; ++y) {
                const FIRGB16* row = ScanLine<FIRGB16>(src, y);
                u16* out = destination + size_t(height - 1 - y) * width * 3;
                for (int x = 0; x < width; ++x) {
                    out[3 * x] = row[x].red;
                    out[3 * x + 1] = row[x].green;
                    out[3 * x + 2] = row[x].blue;
                }
            }
        }
        break;
    // Alpha is dropped without being multiplied into the colours.
    case FIT_RGBA16:
        for (int y = 0; y < height; ++y) {
            const FIRGBA16* row = ScanLine<FIRGBA16>(src, y);
            u16* out = destination + size_t(height - 1 - y) * width * 3;
            for (int x = 0; x < width; ++x) {
                out[3 * x] = row[x].red;
                out[3 * x + 1] = row[x].green;
                out[3 * x + 2] = row[x].blue;
            }
        }
        break;
    // Grey and RGBA floats are stretched to their own minimum and maximum, and negative samples
    // are overwritten in the caller's bitmap.
    case FIT_FLOAT: ConvertNormalisedFloat(src, destination, width, height, 1); break;
    case FIT_RGBAF: ConvertNormalisedFloat(src, destination, width, height, 4); break;
    case FIT_RGBF:
        if (multithreaded) {
            rc = MP_MT_ConvertFloatBitmapToRGB48(width, height, src, pitch, destination);
        } else {
            // Plain RGB floats are taken as absolute values: 1.0 is full scale and anything above
            // is clipped. With a gamma of 2, 0.25 becomes 0.5 * 65535, cut to 32767.
            const float e = 1.0f / MP_UI_GetGamma();
            for (int y = 0; y < height; ++y) {
                const float* row = ScanLine<float>(src, y);
                u16* out = destination + size_t(height - 1 - y) * width * 3;
                // Three floats per pixel are already in red, green, blue order, so the row can be
                // treated as one flat run of samples.
                for (int i = 0; i < width * 3; ++i) {
                    const float v = powf(row[i], e) * 65535.0f;
                    out[i] = u16(v >= 0.0f ? (v < 65535.0f ? int(v) : 65535) : 0);
                }
            }
        }
        break;
    default: break;
    }
    // Unloaded before the result is tested, so that a failed conversion does not leak the copy.
    if (converted) FreeImage_Unload(converted);
    if (rc != MP_SUCCESS) return false;

    // Comes last because the host may work from the finished pixels in `destination`; a failed
    // conversion has returned before this point.
    if (SeriesProgramOptions().m_bSmartColorspace)
        SeriesHost()->createLuminanceRGBFromMaster(destination, width, height, multithreaded ? 1 : 0);
    else
        SeriesHost()->applyLuminanceWeights();
    return true;
}

// Treats the requested size as a box and shrinks one side to match the reference. For a 6000 x
// 4000 image, 900 x 900 becomes 900 x 600 and 900 x 400 becomes 600 x 400. A size outside the
// reference is replaced by the reference itself.
bool AdjustSizeToAspect(int* width, int* height, int referenceWidth, int referenceHeight) {
    const bool requested = *width > 0 || *height > 0;
    if (*width >= 1 && *width <= referenceWidth && *height >= 1 && *height <= referenceHeight) {
        const float w = float(*width), h = float(*height);
        const float W = float(referenceWidth), H = float(referenceHeight);
        // A box that is relatively wider than the image is limited by its height, otherwise by its
        // width. Truncation can yield 0: for 1 x 1 in 6000 x 4000 the height is int(0.67), and
        // RenderPreview then refuses the size.
        if (w / h >= W / H)
            *width = int(h / H * W);
        else
            *height = int(w / W * H);
    } else {
        *width = referenceWidth;
        *height = referenceHeight;
    }
    return requested;
}

// The sizes are local copies, so the caller does not learn the size really drawn except from the
// pixmap. A failure gives a null pixmap.
QPixmap CreatePixmapFromRGB48(const u16* source, int sourceWidth, int sourceHeight, int width, int height) {
    QImage image;
    if (!RenderPreview(source, sourceWidth, sourceHeight, &width, &height, &image)) return QPixmap();
    return PixmapFromImage(std::move(image));
}

QPixmap CreateHistogramPixmapFromRGB48(const u16* source, int sourceWidth, int sourceHeight, int width, int height,
                                       bool luminance, bool red, bool green, bool blue, bool cumulative) {
    if (!source || sourceWidth < 1 || sourceHeight < 1) return QPixmap();
    // A histogram is not drawn larger than its source, and the two sides are limited separately,
    // without regard to the aspect ratio.
    int w = std::min(width, sourceWidth), h = std::min(height, sourceHeight);
    if (w < 1 || h < 1) return QPixmap();
    MP_FitToMaxSize(w, h, &w, &h);
    // The shared buffer has to hold w * h pixels before the host draws into it, so this uses the
    // size after fitting.
    if (!IExposure::EnsureDisplayWorkBuffer(size_t(w) * size_t(h))) return QPixmap();
    int rc;
    {
        // The lock ends with the drawing; the pixmap is made after it has been released.
        SEngineLock lock;
        rc = SeriesHost()->renderHistogram(source, IExposure::DisplayWorkBuffer(), w, sourceWidth, sourceHeight, w, h,
                                           luminance, red, green, blue, cumulative, 1);
    }
    if (rc != 0) return QPixmap();
    // Set after success only, so a failed histogram leaves the frame colour of the picture on
    // show.
    g_uDisplayFrameColor[0] = g_uDisplayFrameColor[1] = g_uDisplayFrameColor[2] = 46;
    return WorkBufferPixmap(w, h);
}

QPixmap IExposure::CreatePixmap(int width, int height) {
    const int W = WorkingWidth(), H = WorkingHeight();
    if (W < 1 || H < 1) return QPixmap();
    const bool requested = FitRequestedSize(&width, &height, W, H);
    bool ok;
    QImage image;
    // The small preview is enough for small pictures and saves reading the full image. The test
    // sees the size after the aspect fit: 1000 x 1000 requested from a 6000 x 2000 image becomes
    // 1000 x 333, so the preview is used.
    if (width < 500 || height < 500)
        ok = RenderPreview(m_pPreviewImage, m_iPreviewWidth, m_iPreviewHeight, &width, &height, &image);
    else
        ok = RenderPreview(WorkingImage(), W, H, &width, &height, &image);
    if (!ok) return QPixmap();
    // A thumbnail of a requested size must not change the frame colour that belongs to the full
    // picture.
    if (!requested) SetFrameColorFromImage(image);
    return PixmapFromImage(image);
}

QPixmap IExposure::CreateHistogramPixmap(int width, int height, bool luminance, bool red, bool green, bool blue,
                                         bool cumulative) {
    // Both sides have to be negative to mean full size. A single negative side, or a 0, ends in a
    // null pixmap.
    if (width < 0 && height < 0) {
        width = WorkingWidth();
        height = WorkingHeight();
    }
    // Below 500 on either side the histogram is counted from the preview image, so it is quicker
    // but based on fewer pixels.
    if (width >= 500 && height >= 500)
        return CreateHistogramPixmapFromRGB48(WorkingImage(), WorkingWidth(), WorkingHeight(), width, height, luminance,
                                              red, green, blue, cumulative);
    return CreateHistogramPixmapFromRGB48(m_pPreviewImage, m_iPreviewWidth, m_iPreviewHeight, width, height, luminance,
                                          red, green, blue, cumulative);
}

// Draws the weight map together with the ghost map, so both must exist. The size rules and the
// handling of the frame colour are those of CreatePixmap.
QPixmap CExposure::CreateMapPixmap(int width, int height) {
    const int W = WorkingWidth(), H = WorkingHeight();
    const u16* weight = WorkingWeightMap();
    const i16* ghost = WorkingMWMap();
    if (W < 1 || H < 1 || !weight || !ghost) return QPixmap();
    const bool requested = FitRequestedSize(&width, &height, W, H);
    MP_FitToMaxSize(width, height, &width, &height);
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return QPixmap();
    MP_UI_ConvertPreviewGrey16ToARGB32(float(width), float(height), float(image.bytesPerLine() / 4), float(W), float(H),
                                       0.0f, 0.0f, float(W), float(H), weight, ghost,
                                       reinterpret_cast<u32*>(image.bits()));
    if (!requested) SetFrameColorFromImage(image);
    return PixmapFromImage(image);
}

// Takes over the bitmap: after a successful rescale the source is unloaded and a new bitmap
// returned, otherwise the same pointer comes back. The caller must go on with the returned pointer
// alone.
FIBITMAP* ScaleLoadedBitmap(FIBITMAP* pBitmap, float fExtraFactor, int iFixedWidth, int iFixedHeight) {
    if (!pBitmap) return nullptr;
    const SSeriesLoadOptions& options = SeriesLoadOptions();
    const double percent = SeriesHost()->isFilterMode() ? 100.0 : options.m_dScalePercent;
    // The option is a percentage of the area, so each side is scaled by its square root. 25
    // percent gives 0.5, and 4000 x 3000 becomes 2000 x 1500.
    float g = sqrtf(float(percent * 0.01));
    if (fExtraFactor > 0.0f) g *= fExtraFactor;
    // Cut to whole percent: an area of 50 percent gives 0.7071 and so 70 percent per side.
    const unsigned q = unsigned(100.0f * g);

    const unsigned W = FreeImage_GetWidth(pBitmap), H = FreeImage_GetHeight(pBitmap);
    float w = std::max(1.0f, float(W * q / 100u));
    float h = std::max(1.0f, float(H * q / 100u));
    // Raises the shorter side to 500.25 and keeps the ratio, even at 100 percent: 300 x 200
    // becomes 750.375 x 500.25. The extra quarter keeps the later cut to int at 500 when the
    // division rounds slightly low.
    if (w < 500.25f || h < 500.25f) {
        const float d = std::min(w / 500.25f, h / 500.25f);
        w /= d;
        h /= d;
    }
    // Caps the area at about 715.8 million pixels. Each step takes half a percent off both sides,
    // about 1 percent of the area, so the ratio is kept.
    while (w * h / 1000000.0f > 715.827881f) {
        w *= 0.995f;
        h *= 0.995f;
    }
    // A fixed size comes after the limits and overrides the percentage, the minimum and the cap.
    // Both sides must be given, or it is ignored.
    if (iFixedWidth > 0 && iFixedHeight > 0) {
        w = float(iFixedWidth);
        h = float(iFixedHeight);
    }
    // A difference of up to one pixel is not worth a resampling pass, so the bitmap is returned
    // untouched. The caller must therefore accept a size that is off by one.
    if (std::fabs(w - float(W)) <= 1.0f && std::fabs(h - float(H)) <= 1.0f) return pBitmap;

    std::cout << "ReScaling Image: " << W << "," << H << " -> " << w << "," << h << std::endl;
    const double start = MP_TimerNow();
    FREE_IMAGE_FILTER filter = FILTER_BILINEAR;
    switch (options.m_iScaleMethod) {
    case 0: filter = FILTER_BOX; break;
    case 1: filter = FILTER_BILINEAR; break;
    case 2: filter = FILTER_BSPLINE; break;
    case 3: filter = FILTER_BICUBIC; break;
    case 4: filter = FILTER_CATMULLROM; break;
    case 5: filter = FILTER_LANCZOS3; break;
    // An unknown method keeps the bilinear filter set above.
    default: break;
    }
    FIBITMAP* result = pBitmap;
    // If the rescale fails, the source is still loaded and is returned at its old size, so the
    // caller should read the size from the bitmap.
    if (FIBITMAP* scaled = FreeImage_Rescale(pBitmap, int(w), int(h), filter)) {
        std::cout << "Clone Metadata" << std::endl;
        // Has to come before the source is unloaded, as the metadata is read from it.
        FreeImage_CloneMetadata(scaled, pBitmap);
        std::cout << "Unload Source Image" << std::endl;
        FreeImage_Unload(pBitmap);
        result = scaled;
    }
    char line[64];
    snprintf(line, sizeof(line), "%11.4f ms", MP_TimerElapsedMs(start));
    std::cout << "ReScaling finsihed - " << line << std::endl;
    return result;
}

// The caller keeps its bitmap, which is not changed here. The destination must hold width * height
// * 3 samples of the requested size, not of the bitmap's.
bool ConvertBitmapToSizedRGB48(FIBITMAP* bitmap, int width, int height, u16* destination, bool onThisThread) {
    if (!bitmap || !destination || width < 1 || height < 1) return false;
    // Remembers which of three working formats `converted` has, so that the matching engine
    // function is called at the end.
    enum { e24, e48, eFloat } kind = e24;
    FIBITMAP* converted = nullptr;
    switch (FreeImage_GetImageType(bitmap)) {
        case FIT_BITMAP:
            converted = FreeImage_ConvertTo24Bits(bitmap);
            break;
        case FIT_RGB16:
        case FIT_RGBA16:
        case FIT_UINT16:
            // Grey and RGBA are brought to three 16-bit channels here, so no precision is lost on
            // the way to the 16-bit destination.
            converted = FreeImage_ConvertToRGB16(bitmap);
            kind = e48;
            break;
        case FIT_RGBF:
        case FIT_RGBAF:
        case FIT_FLOAT:
            converted = FreeImage_ConvertToRGBF(bitmap);
            kind = eFloat;
            break;
        // Remaining types are first scaled linearly to 8 bits, then made 24-bit. The intermediate
        // bitmap is unloaded at once; if either step fails, `converted` stays null and the method
        // returns false.
        default: {
            FIBITMAP* standard = FreeImage_ConvertToStandardType(bitmap, TRUE);
            if (standard) {
                converted = FreeImage_ConvertTo24Bits(standard);
                FreeImage_Unload(standard);
            }
        }
    }
    if (!converted) return false;
    // Rescaling follows the conversion, so the filter sees just the three working formats. The
    // unscaled copy is unloaded before the result is tested, which covers the failure path too.
    if (int(FreeImage_GetWidth(converted)) != width || int(FreeImage_GetHeight(converted)) != height) {
        FIBITMAP* scaled = FreeImage_Rescale(converted, width, height, FILTER_CATMULLROM);
        FreeImage_Unload(converted);
        if (!scaled) return false;
        converted = scaled;
    }
    const int pitch = int(FreeImage_GetPitch(converted));
    int rc;
    // Meant for callers that are already one of several workers: the plain functions are used in
    // place of the MP_MT_ ones, with the same arguments.
    if (onThisThread) {
        if (kind == e24) rc = MP_ConvertBitmap24ToRGB48(width, height, converted, pitch, destination);
        else if (kind == e48) rc = MP_ConvertBitmap48ToRGB48(width, height, converted, pitch, destination);
        else rc = MP_ConvertFloatBitmapToRGB48(width, height, converted, pitch, destination);
    } else {
        if (kind == e24) rc = MP_MT_ConvertBitmap24ToRGB48(width, height, converted, pitch, destination);
        else if (kind == e48) rc = MP_MT_ConvertBitmap48ToRGB48(width, height, converted, pitch, destination);
        else rc = MP_MT_ConvertFloatBitmapToRGB48(width, height, converted, pitch, destination);
    }
    FreeImage_Unload(converted);
    return rc == MP_SUCCESS;
}
