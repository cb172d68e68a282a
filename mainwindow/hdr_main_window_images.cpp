// Pixmaps for any thread, the images the user is looking at and the
// opening of a single image into the central image view.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <iostream>
#include <new>

#include "app/image_loader.h"
#include "gui_dialogs.h"
#include "hdr_main_window.h"
#include "hdr_statistic.h"
#include "helper_files.h"
#include "core/mp_display.h"
#include "core/mp_freeimage.h"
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
    MP_MT_ConvertRGB48ToARGB32(width, height, pRGB48, reinterpret_cast<u32*>(image.bits()));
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

// ---- A single image in the central view -----------------------------------------------------

namespace {

// A display image of any bitmap FreeImage reads, made through the engine's RGB48 form: 8-bit
// and palette images as 8 bits per channel, 16-bit images as they are, float images normalised
// by the engine. Null when the bitmap cannot be converted or the memory is missing.
QImage DisplayImage(FIBITMAP* bitmap) {
    FIBITMAP* converted = nullptr;
    enum { e24, e48, eFloat } kind = e24;
    switch (FreeImage_GetImageType(bitmap)) {
        case FIT_BITMAP:
            converted = FreeImage_ConvertTo24Bits(bitmap);
            break;
        case FIT_RGB16:
        case FIT_RGBA16:
        case FIT_UINT16:
            converted = FreeImage_ConvertToRGB16(bitmap);
            kind = e48;
            break;
        case FIT_RGBF:
        case FIT_RGBAF:
        case FIT_FLOAT:
            converted = FreeImage_ConvertToRGBF(bitmap);
            kind = eFloat;
            break;
        default:
            converted = FreeImage_ConvertToStandardType(bitmap, TRUE);
            if (converted) {
                FIBITMAP* colour = FreeImage_ConvertTo24Bits(converted);
                FreeImage_Unload(converted);
                converted = colour;
            }
    }
    if (!converted) return QImage();
    const int width = int(FreeImage_GetWidth(converted));
    const int height = int(FreeImage_GetHeight(converted));
    const int pitch = int(FreeImage_GetPitch(converted));
    QImage image;
    u16* rgb48 = new (std::nothrow) u16[size_t(width) * size_t(height) * 3];
    if (rgb48 && width > 0 && height > 0) {
        if (kind == e24) MP_MT_ConvertBitmap24ToRGB48(width, height, converted, pitch, rgb48);
        else if (kind == e48) MP_MT_ConvertBitmap48ToRGB48(width, height, converted, pitch, rgb48);
        else MP_MT_ConvertFloatBitmapToRGB48(width, height, converted, pitch, rgb48);
        image = QImage(width, height, QImage::Format_RGB32);
        if (!image.isNull()) MP_MT_ConvertRGB48ToARGB32(width, height, rgb48, reinterpret_cast<u32*>(image.bits()));
    }
    delete[] rgb48;
    FreeImage_Unload(converted);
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
