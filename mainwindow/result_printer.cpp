// Printing the image shown now (see result_printer.h).
#include "result_printer.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <new>

#include "app/progress.h"
#include "core/mp_display.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_pixmap.h"

// Prints the image the window shows on one page. print() has the host switch to the full-size
// view, fetches the pixels, prepares the printer and runs the dialog; after acceptance it converts
// the 48-bit pixels to a 32-bit copy and paints that. placement() gives the target rectangle in
// device units, onto which the painter maps the picture. The view is put back last, also after a
// cancelled dialog or a warning.
QRect CResultPrinter::placement(const QRect& viewport, int width, int height) {
    if (width < 1 || height < 1) return QRect();
    const QSize fitted = QSize(width, height).scaled(viewport.size(), Qt::KeepAspectRatio);
    const int sw = fitted.width(), sh = fitted.height();
    // QRect's right() and bottom() are one less than left + width and top + height, hence the + 1
    // below. A 400 x 200 picture in a 1000 x 800 viewport at (0, 0) is fitted to 1000 x 500; left
    // becomes 0 + 50, top 150 + 25, and the result is 900 x 450 at (50, 175).
    const int x1 = viewport.left(), y1 = viewport.top(), x2 = viewport.right(), y2 = viewport.bottom();
    const int left = x1 + (x2 - x1 - sw + 1) / 2 + (sw * 5) / 100;
    const int top = y1 + (y2 - y1 - sh + 1) / 2 + (sh * 5) / 100;
    return QRect(left, top, (sw * 90) / 100, (sh * 90) / 100);
}

bool CResultPrinter::runPrintDialog(QPrinter& printer) {
    if (m_fnPrintDialog) return m_fnPrintDialog(printer);
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

void CResultPrinter::print() {
    const std::function<void()> restore = m_Host.showFullSize ? m_Host.showFullSize() : std::function<void()>();

    QPrinter printer(QPrinter::ScreenResolution);
    int w = 0, h = 0;
    const quint16* image = m_Host.shownImage ? m_Host.shownImage(w, h) : nullptr;
    if (w > h) printer.setPageOrientation(QPageLayout::Landscape);
    printer.setResolution(2);
    // A shortage of memory gives null here instead of an exception, which would skip the restore
    // call at the end; the warning follows once the dialog is accepted.
    quint32* argb = image ? new (std::nothrow) quint32[size_t(w) * size_t(h)] : nullptr;

    if (runPrintDialog(printer)) {
        if (!argb || !image) {
            HDRMessageBox box(m_Host.dialogParent, QMessageBox::Warning,
                              QCoreApplication::translate("HDRMainWindow", "Warnung"),
                              QCoreApplication::translate("HDRMainWindow", "Nicht genug Arbeitsspeicher vorhanden."),
                              QString(), QCoreApplication::translate("HDRMainWindow", "Ok"));
            box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                           : "QPushButton{min-width:80px; min-height: 30px}");
            GUI::ExecMessageBox(box);
        } else {
            HDRProgressThread progress(1, 0);
            BeginProgressStep(31, false);
            SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Druck wird vorbereitet"));
            SetStepProgress(31, 0.0f);
            MP_MT_ConvertRGB48ToARGB32(w, h, image, argb);
            SetStepProgress(31, 0.05f);
            {
                // The QImage works on argb in place, so the buffer must outlive it: the inner
                // block ends before the delete[].
                const QImage picture(reinterpret_cast<const uchar*>(argb), w, h, w * 4, QImage::Format_ARGB32);
                ThreadSafePixmap pixmap(&picture);
                SetStepProgress(31, 0.1f);
                QPainter painter;
                if (painter.begin(&printer)) {
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                    // viewport() still returns the whole drawing area here, as it is read before
                    // being replaced. With the window set to the pixmap's own rectangle, drawing
                    // at (0, 0) fills exactly the placement.
                    painter.setViewport(placement(painter.viewport(), w, h));
                    painter.setWindow(pixmap.pixmap().rect());
                    SetStepProgress(31, 0.15f);
                    painter.drawPixmap(0, 0, pixmap.pixmap());
                    SetStepProgress(31, 0.95f);
                    painter.end();
                } else {
                    PostProgressMessage(31,
                                        QCoreApplication::translate("HDRMainWindow",
                                                                    "Der Drucker konnte nicht geöffnet werden."),
                                        2);
                }
                SetStepProgress(31, 1.0f);
            }
            FinishProgress();
        }
    }

    delete[] argb;
    if (restore) restore();
}
