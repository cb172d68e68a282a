// The window's side of printing (result_printer.h): the image shown now and the preview mode the
// full-size print leaves and restores.
#include "app/progress.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_presets_dock.h"
#include "gui/gui_buttons.h"
#include "mainwindow/hdr_main_window.h"
#include "result_printer.h"

void HDRMainWindow::createPrinter() {
    CResultPrinter::SHost host;
    host.dialogParent = this;
    // Full size for the print: the preview mode is left for it and restored afterwards, with the
    // view's zoom and scroll position.
    host.showFullSize = [this]() -> std::function<void()> {
        GUI::CPushButton* previewButton = m_pImagePreview ? m_pImagePreview->m_pPreviewModeButton : nullptr;
        const bool wasPreview = previewButton && previewButton->isChecked();
        if (m_pImagePreview) m_pImagePreview->saveViewState();
        if (wasPreview) previewButton->toggle();
        const bool postProcessing = isPostProcessingMode();
        if (postProcessing && m_pPresetsDockWidget) m_pPresetsDockWidget->stopPreviewGeneration();
        return [this, previewButton, wasPreview, postProcessing] {
            if (wasPreview && previewButton && !previewButton->isChecked()) previewButton->toggle();
            if (m_pImagePreview) m_pImagePreview->restoreViewState();
            if (postProcessing && m_pPresetsDockWidget) m_pPresetsDockWidget->invalidatePreviews();
        };
    };
    // The series' own image, or the post-processing result in post-processing mode (where the
    // exposure dock is hidden); before a post-processing result exists the merged image is shown,
    // before the merge the master.
    host.shownImage = [this](int& w, int& h) -> const quint16* {
        const quint16* image = getCurrentImage(w, h);
        if (!image) image = getHDRImage(w, h);
        if (!image) image = getMasterImage(w, h);
        if (!image || w < 1 || h < 1) {
            image = nullptr;
            if (!m_pExposureSeries) w = h = 0;
        }
        return image;
    };
    m_pPrinter = std::make_unique<CResultPrinter>(std::move(host));
}

void HDRMainWindow::printResultImage() { m_pPrinter->print(); }
