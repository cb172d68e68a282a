// Pixmaps for any thread, the images the user is looking at and the
// opening of a single image into the central image view.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <iostream>
#include <memory>
#include <new>

#include "app/image_loader.h"
#include "app/progress.h"
#include "gui_dialogs.h"
#include "hdr_main_window.h"
#include "hdr_statistic.h"
#include "helper_files.h"
#include "core/mp_display.h"
#include "core/mp_freeimage.h"
#include "placeholders/image_dock_placeholders.h"
#include "series/bitmap_conversion.h"
#include "series/exposure_series.h"
#include "postprocessing/pp_result_cache.h"
#include "core/mp_settings.h"
#include <QAction>
#include <tuple>
#include "gui_pixmap.h"

void HDRMainWindow::createPixmapFromRGB48(QPixmap& target, const quint16* pRGB48, int width, int height) {
    if (!pRGB48 || width < 1 || height < 1) return;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return;
    MP_MT_ConvertRGB48ToARGB32(width, height, pRGB48, reinterpret_cast<u32*>(image.bits()));
    ThreadSafePixmap pixmap(&image);
    target = pixmap.m_Pixmap;
}

// ---- The images the user is looking at -----------------------------------------------------

void HDRMainWindow::setExposureSeries(CExposureSeries* series) {
    // The displayed exposure belongs to the series it was chosen from.
    if (series != m_pExposureSeries) m_pDisplayedExposure = nullptr;
    m_pExposureSeries = series;
}

void HDRMainWindow::notePostProcessingResult(const CPostProcessing* pPostProcessing) {
    const auto [width, height] = postProcessingBufferSize();
    m_ResultStamp = {pPostProcessing, m_pExposureSeries, m_uMergeCount, width, height, true};
}

// The cached result belongs to the applied post-processing, the current series and its latest
// merge, at the size it was computed: anything else is a picture the user no longer sees.
bool HDRMainWindow::isPostProcessingResultCurrent() const {
    const SResultStamp& s = m_ResultStamp;
    if (!s.valid || !m_pPostProcessing || s.postProcessing != m_pPostProcessing || s.series != m_pExposureSeries ||
        s.mergeCount != m_uMergeCount || !postProcessingResultBuffer())
        return false;
    const auto [width, height] = postProcessingBufferSize();
    return width == s.width && height == s.height && width > 0 && height > 0;
}

// The series' image: the post-processing result in post-processing mode, else the merged image.
quint16* HDRMainWindow::getCurrentImage(int& width, int& height) {
    width = height = 0;
    if (!m_pExposureSeries) return nullptr;
    if (!isSeriesDockShown())
        if (quint16* result = getPostProcessedImage(width, height)) return result;
    return getHDRImage(width, height);
}

// The series' result image and its master exposure, at the working size.
quint16* HDRMainWindow::getHDRImage(int& width, int& height) {
    width = height = 0;
    if (!m_pExposureSeries || !m_pExposureSeries->WorkingImage()) return nullptr;
    width = m_pExposureSeries->WorkingWidth();
    height = m_pExposureSeries->WorkingHeight();
    return m_pExposureSeries->WorkingImage();
}

quint16* HDRMainWindow::getMasterImage(int& width, int& height) {
    width = height = 0;
    const CExposure* master = m_pExposureSeries ? m_pExposureSeries->m_pMasterExposure : nullptr;
    if (!master || !master->WorkingImage()) return nullptr;
    width = master->WorkingWidth();
    height = master->WorkingHeight();
    return master->WorkingImage();
}

quint16* HDRMainWindow::getPostProcessedImage(int& width, int& height) {
    width = height = 0;
    if (!m_pExposureSeries || isSeriesDockShown() || !isPostProcessingResultCurrent()) return nullptr;
    std::tie(width, height) = postProcessingBufferSize();
    return postProcessingResultBuffer();
}

// The "before" picture: the merged image in post-processing mode, else the master exposure.
QPixmap HDRMainWindow::getSourceImagePixmap() {
    CExposureSeries* series = m_pExposureSeries;
    if (!series || series->Count() == 0) return QPixmap();
    if (isPostProcessingMode()) return series->CreatePixmap(-1, -1);
    return series->m_pMasterExposure ? series->m_pMasterExposure->CreatePixmap(-1, -1) : QPixmap();
}

// The "after" picture: the post-processing result in post-processing mode, else what the
// display shows without the button held (the chosen exposure or its weight map, or the merge).
QPixmap HDRMainWindow::getResultImagePixmap() {
    CExposureSeries* series = m_pExposureSeries;
    if (!series || series->Count() == 0) return QPixmap();
    if (isPostProcessingMode())
        return !isSeriesDockShown() && isPostProcessingResultCurrent() ? postProcessingPixmap(true, false) : QPixmap();
    if (m_pDisplayedExposure)
        return m_bDisplayedExposureColour ? m_pDisplayedExposure->CreatePixmap(-1, -1)
                                          : m_pDisplayedExposure->CreateMapPixmap(-1, -1);
    return series->CreatePixmap(-1, -1);
}

// Large pictures show their progress window at once, small ones after half a second.
int HDRMainWindow::getProgressDelay() const {
    const CExposureSeries* series = m_pExposureSeries;
    if (!series) return 0;
    const double megapixels = double(series->WorkingWidth()) * double(series->WorkingHeight()) / 1000000.0;
    return megapixels > double(MP_UI_GetPreviewSize()) ? 0 : 500;
}

// ---- A single image in the central view -----------------------------------------------------

namespace {

// A display image of any bitmap FreeImage reads, made through the engine's RGB48 form: 8-bit
// and palette images as 8 bits per channel, 16-bit images as they are, float images normalised
// by the engine. Null when the bitmap cannot be converted or the memory is missing.
QImage DisplayImage(FIBITMAP* bitmap) {
    const int width = int(FreeImage_GetWidth(bitmap));
    const int height = int(FreeImage_GetHeight(bitmap));
    if (width < 1 || height < 1) return QImage();
    std::unique_ptr<u16[]> rgb48(new (std::nothrow) u16[size_t(width) * size_t(height) * 3]);
    if (!rgb48 || !ConvertBitmapToSizedRGB48(bitmap, width, height, rgb48.get())) return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull()) MP_MT_ConvertRGB48ToARGB32(width, height, rgb48.get(), reinterpret_cast<u32*>(image.bits()));
    return image;
}

}  // namespace

bool HDRMainWindow::showImageFile(const QString& path, QString* error) {
    // One open at a time: a second request while a file loads is refused.
    static bool s_loading = false;
    if (s_loading) {
        if (error) *error = QFileInfo(path).fileName() + ": " + tr("Es wird bereits ein Bild geladen");
        return false;
    }
    s_loading = true;

    // The file is decoded and converted on a worker thread; this thread keeps painting and
    // answering (the window can be moved or closed) and the loader reports to the progress
    // display. The loader and the image belong to the worker until it has finished.
    struct Outcome {
        QImage image;
        QString error;
        QStringList warnings;
    };
    auto outcome = std::make_shared<Outcome>();
    QEventLoop wait;
    QThread* worker = QThread::create([path, outcome] {
        CImageLoader loader;
        loader.m_iFailureKind = 1;  // the caller reports a failure in its own dialog
        loader.AddFile(path, true);
        loader.LoadAll();
        FIBITMAP* bitmap = loader.m_Bitmaps.isEmpty() ? nullptr : loader.m_Bitmaps.first();
        outcome->warnings = loader.m_Warnings;
        if (!bitmap) {
            outcome->error = loader.m_Errors.value(0);
            return;
        }
        outcome->image = DisplayImage(bitmap);
        FreeImage_Unload(bitmap);
        if (outcome->image.isNull())
            outcome->error = QFileInfo(path).fileName() + ": " + QCoreApplication::translate("HDRMainWindow", "Nicht genügend Speicher");
    });
    connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    {
        HDRProgressThread progress(1, 500);
        SetProgressTitle(tr("Einzelbild laden"));
        worker->start();
        if (!worker->isFinished()) wait.exec();
        worker->wait();
        FinishProgress();
    }
    delete worker;
    s_loading = false;

    if (error) *error = outcome->error;
    if (outcome->image.isNull()) return false;
    const QImage& image = outcome->image;
    ThreadSafePixmap pixmap(&image);
    m_Document.shownImagePath = path;
    m_pImagePreview->setPixmap(pixmap.pixmap());
    if (m_pHDRStatistic) {
        m_pHDRStatistic->Count("m_iSingleImagesLoaded", 1);
        m_pHDRStatistic->Count("m_iLargestImageLoaded", image.width() * image.height());
    }
    showWorkspaceAfterLoad(false, false);
    m_pImagePreview->fitToScreen();
    updateWindowTitle();
    return true;
}
