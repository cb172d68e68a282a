// The one bridge from worker threads to GUI pixmaps. A pixmap is made on the GUI thread: there
// at once, from another thread through a queued call that the caller waits for. A caller that
// holds the engine guard must not wait for the GUI thread (the GUI thread may be waiting for
// the guard): such a call builds the pixmap on its own thread and logs the misuse.
#pragma once

#include <QPixmap>

class QImage;

// A pixmap of the image; null without a GUI application.
QPixmap PixmapFromImage(const QImage& image);
// The same from an image the caller gives up: the pixmap may take its pixels over (an opaque
// 32-bit picture is relabelled in place instead of copied).
QPixmap PixmapFromImage(QImage&& image);

// A pixmap built from an image through the bridge above, kept with the image it was made of.
class ThreadSafePixmap {
public:
    ThreadSafePixmap() = default;
    // The image must stay alive until the constructor returns; the pixmap is then built.
    explicit ThreadSafePixmap(const QImage* pImage);
    ThreadSafePixmap(const ThreadSafePixmap&) = delete;
    ThreadSafePixmap& operator=(const ThreadSafePixmap&) = delete;

    // Takes another image and rebuilds the pixmap the same way.
    void setImage(const QImage* pImage);
    const QPixmap& pixmap() const { return m_Pixmap; }

    const QImage* m_pImage = nullptr;
    QPixmap m_Pixmap;
};
