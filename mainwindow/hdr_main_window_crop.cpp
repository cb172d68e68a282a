// Cropping: the crop size shown by the crop window, the series crop rectangle with its minimum
// size, the crop of the series and the crop command of the central preview.
#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <iostream>

#include "app/progress.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_presets_dock.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "mainwindow/resultcrop.h"
#include "modules/tools/crop_window.h"
#include "series/exposure_series.h"

namespace {

void CropNotice(QWidget* parent, const QString& title, const QString& text) {
    HDRMessageBox box(parent, QMessageBox::Warning, title, text, QString(), QCoreApplication::translate("HDRMainWindow", "Ok"));
    box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                    : "QPushButton{min-width:80px; min-height: 30px}");
    GUI::ExecMessageBox(box);
}

}  // namespace

// Both outputs are written in every case, with 0 when there is no crop data or no image, and
// either pointer may be null. Only the size is wanted, so the four corner arguments are passed as
// null.
void HDRMainWindow::getCropSize(SCropData* crop, int* cropWidth, int* cropHeight) {
    const int w = m_pExposureSeries ? m_pExposureSeries->m_iWidth : 0;
    const int h = m_pExposureSeries ? m_pExposureSeries->m_iHeight : 0;
    int cw = 0, ch = 0;
    if (crop && w >= 1 && h >= 1) CalcCropRect(crop, w, h, nullptr, nullptr, nullptr, nullptr, &cw, &ch);
    if (cropWidth) *cropWidth = cw;
    if (cropHeight) *cropHeight = ch;
}

qint32 HDRMainWindow::CalcCropRectCoordsFromCropData(SCropData* CropData, qint32* x1, qint32* x2, qint32* y1, qint32* y2) {
    // A series without a width or height counts as no series and passes zeros on. The return code
    // tells the caller whether the rectangle was widened to the minimum size.
    const bool series = m_pExposureSeries && m_pExposureSeries->m_iWidth >= 1 && m_pExposureSeries->m_iHeight >= 1;
    return CalcSeriesCropRect(CropData, series, series ? m_pExposureSeries->m_iWidth : 0,
                              series ? m_pExposureSeries->m_iHeight : 0, x1, x2, y1, y2);
}

bool HDRMainWindow::CropExposureSeriesFromCropData(SCropData* CropData) {
    if (!CropData || !m_pExposureSeries || m_pExposureSeries->m_iWidth < 1) return false;
    qint32 X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    const qint32 r = CalcCropRectCoordsFromCropData(CropData, &X1, &X2, &Y1, &Y2);
    printf("Crop to (%d,%d) - (%d,%d) \r\n", X1, Y1, X2, Y2);
    fflush(stdout);
    // Widening is not an error: after the notice the crop goes on with the adjusted rectangle.
    if (r == kSeriesCropWidened) {
        // A translation may name the minimum size as %1.
        QString text = tr("Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst");
        // QString::arg() prints a warning when the text has no placeholder, so it is called only
        // when %1 is there.
        if (text.contains(QLatin1String("%1"))) text = text.arg(kMinSeriesCropSize, 0, 10, QLatin1Char(' '));
        CropNotice(this, tr("Warnung"), text);
    }
    if (m_pExposureSeries->Resize(X1, Y1, X2, Y2, true) != 0) {
        // Nothing was cropped: the series is as it was.
        CropNotice(this, tr("Warnung"), tr("Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar."));
        // False tells OnImageCrop() to leave the painter and the crop window as they are.
        return false;
    }
    // Synthetic exposures derive from the master, so they are updated once the series has its new
    // size.
    m_pExposureSeries->UpdateSyntheticExposures();
    if (m_pImagePreview) m_pImagePreview->setPreviewModeVisible(MP_UI_GetPreviewScalingFactor() < 1.0f);
    return true;
}

bool HDRMainWindow::cropWindowBeforeSave() const {
    if (const auto& standIn = standIns().cropWindowBeforeSave()) return standIn();
    const auto* box = m_pOptionsWindow ? m_pOptionsWindow->findChild<QCheckBox*>(QStringLiteral("m_pAutoSaveImageCropWindowCheckBox"))
                                       : nullptr;
    return box && box->isChecked();
}

void HDRMainWindow::OnImageCrop() {
    if (isFilterMode()) {
        CropNotice(this, tr("Info"),
                   tr("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden."));
        return;
    }
    if (!m_pExposureSeries || m_pExposureSeries->Count() == 0 || !m_pCropWindow) return;
    countUsage(QStringLiteral("m_iOriginalImageCropOpened"), 1);
    // Taken once, so that every way out after the stop starts the previews again under the same
    // condition.
    const bool presets = postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget;
    if (presets) m_pPresetsDockWidget->stopPreviewGeneration();
    SCropResult result = m_pCropWindow->Show(1);
    if (result.bCancelled) {
        if (presets) m_pPresetsDockWidget->invalidatePreviews();
        return;
    }
    bool cropped = false;
    {
        HDRProgressThread progress(1, 0);
        BeginProgressStep(24, false);
        SetProgressTitle(tr("Bilddaten werden zugeschnitten"));
        SetStepProgress(24, 0.0f);
        qint32 x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        // The rectangle must be calculated before the crop, because it depends on the current
        // series size. Afterwards the same crop data would be applied to the smaller image and
        // give other coordinates, while the painter still needs those of the old size.
        CalcCropRectCoordsFromCropData(&result.data, &x1, &x2, &y1, &y2);
        SetStepProgress(24, 0.01f);
        cropped = CropExposureSeriesFromCropData(&result.data);
        SetStepProgress(24, 0.5f);
        // The painter is cropped only after the series was, so a failed crop leaves both at the
        // old size.
        if (cropped && m_pSelectivePainter) m_pSelectivePainter->Crop(x1, y1, x2, y2);
        SetStepProgress(24, 1.0f);
        FinishProgress();
    }
    // Nothing has changed after a failure, so only the stopped previews are started again.
    if (!cropped) {
        if (presets) m_pPresetsDockWidget->invalidatePreviews();
        return;
    }
    // The series has a new size: the crop window starts again from the whole image.
    m_pCropWindow->Reset(true, false);
    // Runs after the progress scope has closed and the crop window is reset, so the new image is
    // calculated with the whole picture selected.
    recomputeCurrentImage(true);
    if (m_pImagePreview) m_pImagePreview->setRefitFlag(true);
}
