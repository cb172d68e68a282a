#include "gui_pixmap.h"

#include <QGuiApplication>
#include <QImage>
#include <QThread>
#include <QtDebug>

#include "core/mp_tasks.h"

QPixmap PixmapFromImage(const QImage& image) {
    QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return QPixmap();
    if (QThread::currentThread() == app->thread()) return QPixmap::fromImage(image);
    if (MP_EngineGuardHeldByThisThread()) {
        qWarning("PixmapFromImage: called with the engine guard held; the pixmap is made without the GUI thread");
        return QPixmap::fromImage(image);
    }
    QPixmap pixmap;
    QMetaObject::invokeMethod(app, [&] { pixmap = QPixmap::fromImage(image); }, Qt::BlockingQueuedConnection);
    return pixmap;
}
