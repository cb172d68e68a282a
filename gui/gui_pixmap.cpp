/*
 * Builds pixmaps on the thread that may do so and hands the result back synchronously, which is
 * why the callables can capture the caller's image and result by reference.
 */
#include "gui_pixmap.h"

#include <QGuiApplication>
#include <QImage>
#include <QThread>
#include <QtDebug>
#include <utility>

#include "core/mp_tasks.h"

namespace {

// The pixmap on the GUI thread, or on this one when it holds the engine guard; `make` builds it.
template <class Make>
QPixmap pixmapOnGuiThread(Make make) {
    QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return QPixmap();
    // Must be tested before the blocking call, which would deadlock if the GUI thread queued it to
    // itself and waited.
    if (QThread::currentThread() == app->thread()) return make();
    if (MP_EngineGuardHeldByThisThread()) {
        qWarning("PixmapFromImage: called with the engine guard held; the pixmap is made without the GUI thread");
        return make();
    }
    QPixmap pixmap;
    QMetaObject::invokeMethod(app, [&] { pixmap = make(); }, Qt::BlockingQueuedConnection);
    return pixmap;
}

}  // namespace

QPixmap PixmapFromImage(const QImage& image) {
    return pixmapOnGuiThread([&] { return QPixmap::fromImage(image); });
}

QPixmap PixmapFromImage(QImage&& image) {
    return pixmapOnGuiThread([&] { return QPixmap::fromImage(std::move(image)); });
}

ThreadSafePixmap::ThreadSafePixmap(const QImage* pImage) { setImage(pImage); }

void ThreadSafePixmap::setImage(const QImage* pImage) {
    // The image is neither copied nor owned here; a null pointer gives a null pixmap.
    m_pImage = pImage;
    m_Pixmap = pImage ? PixmapFromImage(*pImage) : QPixmap();
}
