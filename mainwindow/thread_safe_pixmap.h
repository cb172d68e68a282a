// A QImage turned into a QPixmap through the program's one bridge (gui_pixmap.h): on the GUI
// thread directly, from any other thread on the GUI thread while the caller waits.
#pragma once

#include <QPixmap>

class QImage;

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
