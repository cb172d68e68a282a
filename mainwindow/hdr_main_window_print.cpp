// Printing the image shown now at full size on one page: centred, fitted to the page with a
// margin of 5 % of the fitted size on each side, landscape for a picture wider than high.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <new>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_display.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_presets_dock.h"
#include "gui/gui_buttons.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "gui/gui_pixmap.h"

QRect HDRMainWindow::printPlacement(const QRect& viewport, int width, int height) {
    if (width < 1 || height < 1) return QRect();
    const QSize fitted = QSize(width, height).scaled(viewport.size(), Qt::KeepAspectRatio);
    const int sw = fitted.width(), sh = fitted.height();
    const int x1 = viewport.left(), y1 = viewport.top(), x2 = viewport.right(), y2 = viewport.bottom();
    const int left = x1 + (x2 - x1 - sw + 1) / 2 + (sw * 5) / 100;
    const int top = y1 + (y2 - y1 - sh + 1) / 2 + (sh * 5) / 100;
    return QRect(left, top, (sw * 90) / 100, (sh * 90) / 100);
}

bool HDRMainWindow::runPrintDialog(QPrinter& printer) {
    if (m_fnRunPrintDialog) return m_fnRunPrintDialog(printer);
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

void HDRMainWindow::printResultImage() {
    // Full size for the print: the preview mode is left for it and restored afterwards, with the
    // view's zoom and scroll position.
    GUI::CPushButton* previewButton = m_pImagePreview ? m_pImagePreview->m_pPreviewModeButton : nullptr;
    const bool wasPreview = previewButton && previewButton->isChecked();
    if (m_pImagePreview) m_pImagePreview->saveViewState();
    if (wasPreview) previewButton->toggle();
    const bool postProcessing = isPostProcessingMode();
    if (postProcessing && m_pPresetsDockWidget) m_pPresetsDockWidget->stopPreviewGeneration();

    QPrinter printer(QPrinter::ScreenResolution);
    // The image shown now: the series' own image, or the post-processing result in
    // post-processing mode (where the exposure dock is hidden).
    int w = 0, h = 0;
    const quint16* image = getCurrentImage(w, h);
    // Before a post-processing result exists the merged image is shown, before the merge the master.
    if (!image) image = getHDRImage(w, h);
    if (!image) image = getMasterImage(w, h);
    if (!image || w < 1 || h < 1) {
        image = nullptr;
        if (!m_pExposureSeries) w = h = 0;
    }
    if (w > h) printer.setPageOrientation(QPageLayout::Landscape);
    printer.setResolution(2);
    quint32* argb = image ? new (std::nothrow) quint32[size_t(w) * size_t(h)] : nullptr;

    if (runPrintDialog(printer)) {
        if (!argb || !image) {
            HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Nicht genug Arbeitsspeicher vorhanden."),
                              QString(), tr("Ok"));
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
                const QImage picture(reinterpret_cast<const uchar*>(argb), w, h, w * 4, QImage::Format_ARGB32);
                ThreadSafePixmap pixmap(&picture);
                SetStepProgress(31, 0.1f);
                QPainter painter;
                if (painter.begin(&printer)) {
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                    painter.setViewport(printPlacement(painter.viewport(), w, h));
                    painter.setWindow(pixmap.pixmap().rect());
                    SetStepProgress(31, 0.15f);
                    painter.drawPixmap(0, 0, pixmap.pixmap());
                    SetStepProgress(31, 0.95f);
                    painter.end();
                } else {
                    PostProgressMessage(31, tr("Der Drucker konnte nicht geöffnet werden."), 2);
                }
                SetStepProgress(31, 1.0f);
            }
            FinishProgress();
        }
    }

    delete[] argb;
    if (wasPreview && previewButton && !previewButton->isChecked()) previewButton->toggle();
    if (m_pImagePreview) m_pImagePreview->restoreViewState();
    if (postProcessing && m_pPresetsDockWidget) m_pPresetsDockWidget->invalidatePreviews();
}
