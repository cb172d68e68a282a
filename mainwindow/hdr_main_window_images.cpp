// Pixmaps for any thread, the images the user is looking at, the FreeImage wrappers and the
// opening of a single image into the central image view.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <iostream>

#include "app/image_loader.h"
#include "gui_dialogs.h"
#include "hdr_main_window.h"
#include "hdr_statistic.h"
#include "helper_files.h"
#include "placeholders/image_dock_placeholders.h"
#include "thread_safe_pixmap.h"

// ---- ThreadSafePixmap -----------------------------------------------------------------------

ThreadSafePixmap::ThreadSafePixmap(const QImage* pImage) { setImage(pImage); }

void ThreadSafePixmap::setImage(const QImage* pImage) {
    m_pImage = pImage;
    if (g_pMainWindow) g_pMainWindow->createPixmapThreadSafe(this);
    else if (QThread::currentThread() == qApp->thread()) m_Pixmap = pImage ? QPixmap::fromImage(*pImage) : QPixmap();
}

void HDRMainWindow::createPixmapThreadSafe(ThreadSafePixmap* pRequest) {
    if (!pRequest) return;
    if (QThread::currentThread() == qApp->thread()) {
        // On the GUI thread the pixmap is built at once; the slot of a waiting worker stays its own.
        pRequest->m_Pixmap = pRequest->m_pImage ? QPixmap::fromImage(*pRequest->m_pImage) : QPixmap();
        return;
    }
    // One worker request at a time owns the pending slot until it has seen its pixmap.
    QMutexLocker request(&m_PixmapRequestMutex);
    QMutexLocker lock(&m_PixmapMutex);
    m_pPendingPixmap = pRequest;
    m_bPixmapDone = false;
    emit CreatePixmapThreadSafeSignal();
    while (!m_bPixmapDone) m_PixmapWaitCondition.wait(&m_PixmapMutex, 5);
    m_pPendingPixmap = nullptr;
}

void HDRMainWindow::CreatePixmapThreadSafeSlot() {
    QMutexLocker lock(&m_PixmapMutex);
    if (!m_pPendingPixmap) return;
    const QImage* image = m_pPendingPixmap->m_pImage;
    m_pPendingPixmap->m_Pixmap = image ? QPixmap::fromImage(*image) : QPixmap();
    m_bPixmapDone = true;
}

void HDRMainWindow::createPixmapFromRGB48(QPixmap& target, const quint16* pRGB48, int width, int height) {
    if (!pRGB48 || width < 1 || height < 1) return;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return;
    for (int y = 0; y < height; ++y) {
        const quint16* src = pRGB48 + size_t(y) * size_t(width) * 3;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, src += 3) dst[x] = qRgb(src[0] >> 8, src[1] >> 8, src[2] >> 8);
    }
    ThreadSafePixmap pixmap(&image);
    target = pixmap.m_Pixmap;
}

// The images of the current exposure series; without a series there is none.
quint16* HDRMainWindow::getCurrentImage(int& width, int& height) {
    width = height = 0;
    return nullptr;
}

quint16* HDRMainWindow::getHDRImage(int& width, int& height) {
    width = height = 0;
    return nullptr;
}

quint16* HDRMainWindow::getMasterImage(int& width, int& height) {
    width = height = 0;
    return nullptr;
}

quint16* HDRMainWindow::getPostProcessedImage(int& width, int& height) {
    width = height = 0;
    return nullptr;
}

QPixmap HDRMainWindow::getSourceImagePixmap() { return QPixmap(); }

QPixmap HDRMainWindow::getResultImagePixmap() { return QPixmap(); }

int HDRMainWindow::getProgressDelay() const { return 0; }

// ---- FreeImage wrappers ---------------------------------------------------------------------

FREE_IMAGE_FORMAT HDRMainWindow::freeImageGetFIFFromFilename(const QString& path) {
    return FreeImage_GetFIFFromFilename(path.toUtf8().constData());
}

FREE_IMAGE_FORMAT HDRMainWindow::freeImageGetFileType(const QString& path, int size) {
    return FreeImage_GetFileType(path.toUtf8().constData(), size);
}

FIBITMAP* HDRMainWindow::freeImageLoad(FREE_IMAGE_FORMAT format, const QString& path, int flags) {
    return FreeImage_Load(format, path.toUtf8().constData(), flags);
}

bool HDRMainWindow::freeImageSave(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const QString& path, int flags) {
    return bitmap && FreeImage_Save(format, bitmap, path.toUtf8().constData(), flags);
}

FIBITMAP* HDRMainWindow::applyExifOrientation(FIBITMAP* bitmap) { return bitmap; }

// ---- A single image in the central view -----------------------------------------------------

namespace {

// A display image of any bitmap FreeImage reads: 16-bit and float images are brought to 8 bits
// per channel first. Null when the bitmap cannot be converted.
QImage DisplayImage(FIBITMAP* bitmap) {
    FIBITMAP* standard = nullptr;
    switch (FreeImage_GetImageType(bitmap)) {
        case FIT_BITMAP:
        case FIT_RGB16:
        case FIT_RGBA16: standard = FreeImage_ConvertTo32Bits(bitmap); break;
        case FIT_RGBF:
        case FIT_RGBAF: {
            FIBITMAP* mapped = FreeImage_ToneMapping(bitmap, FITMO_DRAGO03, 0, 0);
            if (mapped) {
                standard = FreeImage_ConvertTo32Bits(mapped);
                FreeImage_Unload(mapped);
            }
            break;
        }
        default: {
            FIBITMAP* eight = FreeImage_ConvertToStandardType(bitmap, TRUE);
            if (eight) {
                standard = FreeImage_ConvertTo32Bits(eight);
                FreeImage_Unload(eight);
            }
        }
    }
    if (!standard) return QImage();
    const int width = int(FreeImage_GetWidth(standard));
    const int height = int(FreeImage_GetHeight(standard));
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull()) {
        for (int y = 0; y < height; ++y) {
            // FreeImage keeps its rows bottom-up.
            const BYTE* src = FreeImage_GetScanLine(standard, height - 1 - y);
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x, src += 4)
                dst[x] = qRgb(src[FI_RGBA_RED], src[FI_RGBA_GREEN], src[FI_RGBA_BLUE]);
        }
    }
    FreeImage_Unload(standard);
    return image;
}

}  // namespace

bool HDRMainWindow::showImageFile(const QString& path) {
    CImageLoader loader;
    loader.AddFile(path, true);
    loader.LoadAll();
    FIBITMAP* bitmap = loader.m_Bitmaps.isEmpty() ? nullptr : loader.m_Bitmaps.first();
    if (!bitmap) return false;
    const QImage image = DisplayImage(bitmap);
    FreeImage_Unload(bitmap);
    if (image.isNull()) return false;

    ThreadSafePixmap pixmap(&image);
    m_sShownImagePath = path;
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

void HDRMainWindow::loadImageFromAction() {
    QString folder = getLastSaveValue("lastDialogPath");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = Helper::GetPicturesLocation();
    if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
    QString filter = getLastFileFilter();
    const QString path = QFileDialog::getOpenFileName(this, tr("Einzelbild laden"), folder, m_sImageFileFilter,
                                                      &filter);
    if (path.isEmpty()) return;
    setLastFileFilter(filter);
    setLastSaveValue(path, "lastDialogPath", true);
    if (!showImageFile(path)) {
        GUI::Information(this, tr("Fehler"),
                         tr("Die Bilddatei konnte nicht geladen werden:") + "\n" + QFileInfo(path).fileName(),
                         tr("Ok"), true, false);
    }
}
