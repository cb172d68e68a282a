// The window's shared image-file services: the FreeImage calls with Qt file names, the one image
// loader of the modules (format, JPEG and RAW flags, the measured RAW preview), the EXIF
// orientation, images straight into a 16-bit grey buffer, the gradient presets of the mask tools,
// the program's own metadata tags, the colour-profile copy and the resolution of written files.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <vector>

#include "app/progress.h"
#include "core/mp_blur.h"
#include "core/mp_progress.h"
#include "core/mp_imagefile.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "hdr_main_window.h"
#include "placeholders/series_placeholders.h"
#include "series/bitmap_conversion.h"
#include "series/series_engine.h"
#include "series/series_options.h"
#include "texture_library.h"

namespace {

bool ImageFilesChecked(const QCheckBox* box, bool fallback) { return box ? box->isChecked() : fallback; }

// The EXIF orientation tag set to "upright" once the pixels have been turned.
void ImageFilesMarkUpright(FIBITMAP* bitmap) {
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag) return;
    if (FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) != 1) return;
    FITAG* upright = FreeImage_CloneTag(tag);
    if (!upright) return;
    const WORD one = 1;
    FreeImage_SetTagValue(upright, &one);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", upright);
    FreeImage_DeleteTag(upright);
}

constexpr int kJpegFlags = JPEG_ACCURATE | JPEG_EXIFROTATE;  // 10

// Progress of the two image loaders: one step, no delay, title "Bild einladen".
class CImageFilesProgress {
public:
    explicit CImageFilesProgress(bool show) {
        if (!show) return;
        m_pThread = std::make_unique<HDRProgressThread>(1, 0);
        BeginProgressStep(1, false);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild einladen"));
        SetStepProgress(1, 0.0f);
    }
    void Step(float value) {
        if (m_pThread) SetStepProgress(1, value);
    }

private:
    std::unique_ptr<HDRProgressThread> m_pThread;
};

}  // namespace

// ---- FreeImage with Qt file names ----------------------------------------------------------
// ---- The image loader of the modules -------------------------------------------------------

FIBITMAP* HDRMainWindow::LoadImageToFiBitmap(QString FilePath, float* RAWPrvLum) {
    if (RAWPrvLum) *RAWPrvLum = -1.0f;
    FREE_IMAGE_FORMAT format = ImageFile::FileType(FilePath);
    if (format == FIF_UNKNOWN) format = ImageFile::FormatFromName(FilePath);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return nullptr;

    int flags = 0;
    float luminance = -1.0f;
    if (format == FIF_JPEG) {
        flags = kJpegFlags;
    } else if (format == FIF_RAW) {
        const HDRRAWDevelopmentWindow* options = m_pRAWDevelopmentWindow;
        const bool measure = ImageFilesChecked(options ? options->m_pRAWjpgprvlumCheckBox : nullptr,
                                               SeriesLoadOptions().m_bRAWjpgprvlum);
        if (measure && RAWPrvLum) {
            const ImageFile::LoadResult preview = ImageFile::Load(FilePath, format, RAW_PREVIEW);
            if (preview.bitmap) {
                const int w = int(FreeImage_GetWidth(preview.bitmap)), h = int(FreeImage_GetHeight(preview.bitmap));
                std::unique_ptr<u16[]> rgb48(w > 0 && h > 0 ? new (std::nothrow) u16[size_t(w) * size_t(h) * 3] : nullptr);
                if (rgb48 && ConvertBitmapToRGB48(preview.bitmap, rgb48.get(), true))
                    luminance = SeriesMeanLuminance(w, h, rgb48.get());
                FreeImage_Unload(preview.bitmap);
            }
        }
        flags = RAW_DEFAULT;
    }
    // Outside files are decoded by the decoder process: a damaged file costs that file alone.
    ImageFile::LoadResult loaded = ImageFile::Load(FilePath, format, flags);
    if (!loaded.error.isEmpty()) std::cout << loaded.error.toStdString() << std::endl;
    if (loaded.bitmap && format == FIF_JPEG && ImageFile::ExifOrientation(loaded.bitmap) > 1)
        // The JPEG reader has already turned the pixels by the EXIF orientation: the tag now
        // says so, and no later step turns them a second time.
        ImageFilesMarkUpright(loaded.bitmap);
    if (RAWPrvLum) *RAWPrvLum = luminance;
    return loaded.bitmap;
}

FIBITMAP* HDRMainWindow::applyExifOrientation(FIBITMAP* bitmap) {
    const HDRRAWDevelopmentWindow* options = m_pRAWDevelopmentWindow;
    if (!bitmap || !ImageFilesChecked(options ? options->m_pOrientationCheckBox : nullptr, false)) return bitmap;
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag) return bitmap;
    const char* text = FreeImage_TagToString(FIMD_EXIF_MAIN, tag);
    const QByteArray description = text ? QByteArray(text) : QByteArray();
    // FreeImage turns counter-clockwise for positive angles: "right side, top" (6) needs a
    // clockwise quarter turn to stand upright, "left side, bottom" (8) a counter-clockwise one.
    double angle = 0.0;
    if (description.contains("right side, top")) angle = -90.0;
    if (description.contains("left side, bottom")) angle = 90.0;
    if (description.contains("bottom, right side")) angle = 180.0;
    if (std::abs(angle) <= 0.01) return bitmap;
    FIBITMAP* rotated = FreeImage_Rotate(bitmap, angle);
    if (!rotated) return bitmap;
    FreeImage_Unload(bitmap);
    ImageFilesMarkUpright(rotated);
    return rotated;
}

// ---- Images into buffers -------------------------------------------------------------------

int HDRMainWindow::loadImageToMono16(const QString& file, int width, int height, quint16* destination) {
    if (!destination) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    if (file.isEmpty()) return MP_NOPATH;
    std::unique_ptr<u16[]> work(new (std::nothrow) u16[size_t(width) * size_t(height) * 3]);
    CImageFilesProgress progress(true);
    FIBITMAP* bitmap = LoadImageToFiBitmap(file, nullptr);
    progress.Step(0.7f);
    int result = -1;
    if (bitmap && work) {
        FIBITMAP* scaled = FreeImage_Rescale(bitmap, width, height, FILTER_CATMULLROM);
        progress.Step(0.9f);
        const bool converted = scaled && ConvertBitmapToRGB48(scaled, work.get(), true);
        progress.Step(0.97f);
        if (scaled) FreeImage_Unload(scaled);
        if (converted) {
            // The target changes only once the whole picture is there.
            const size_t pixels = size_t(width) * size_t(height);
            for (size_t i = 0; i < pixels; ++i)
                destination[i] = u16((unsigned(work[i * 3]) + work[i * 3 + 1] + work[i * 3 + 2]) / 3);
            result = 0;
        }
        progress.Step(0.99f);
    }
    if (bitmap) FreeImage_Unload(bitmap);
    progress.Step(1.0f);
    return result;
}

void HDRMainWindow::createGradientFromPreset(int preset, quint16* destination, int width, int height, int mode) {
    if (!destination || preset < 1 || preset > 56 || width < 1 || height < 1) return;
    if (mode < 0 || mode > 2) return;
    constexpr int kSide = 80;
    const QString name = QString::asprintf("Gradient%02d", preset);
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull()) icon = QIcon(QStringLiteral(":/icons/silk/pictures/") + name + ".png");
    const QImage picture = icon.pixmap(kSide, kSide).toImage().convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) return;
    std::vector<u16> small(size_t(kSide) * kSide * 3, 0);
    for (int y = 0; y < std::min(kSide, picture.height()); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < std::min(kSide, picture.width()); ++x) {
            u16* p = &small[(size_t(y) * kSide + x) * 3];
            p[0] = u16(qRed(row[x]) << 8);
            p[1] = u16(qGreen(row[x]) << 8);
            p[2] = u16(qBlue(row[x]) << 8);
        }
    }
    std::unique_ptr<u16[]> large(new (std::nothrow) u16[size_t(width) * size_t(height) * 3]);
    if (!large) return;
    MP_MT_ResampleRGB48(float(width), float(height), float(width), float(kSide), float(kSide), 0.0f, 0.0f,
                        float(kSide), float(kSide), small.data(), large.get());
    std::unique_ptr<u16[]> smooth(new (std::nothrow) u16[size_t(width) * size_t(height) * 3]);
    if (!smooth) return;
    const int radius = std::max(width, height) / 20 + 1;
    // A failed or aborted blur leaves the target as it was.
    if (MP_MT_BoxBlurRGB48(radius, 2, width, height, large.get(), smooth.get(), 6, 6) != MP_SUCCESS) return;
    const size_t pixels = size_t(width) * size_t(height);
    for (size_t i = 0; i < pixels; ++i) {
        const u16 g = smooth[i * 3 + 1];
        if (mode == 0) destination[i] = g;
        else if (mode == 1) destination[i] = std::max(destination[i], g);
        else destination[i] = std::min(destination[i], g);
    }
}

int HDRMainWindow::loadImageToRGB48(const QString& file, int width, int height, quint16* destination, int* widthOut,
                                    int* heightOut, bool /*showProgress*/) {
    return CTextureLibrary::loadImageToRGB48(file, width, height, destination, widthOut, heightOut);
}
