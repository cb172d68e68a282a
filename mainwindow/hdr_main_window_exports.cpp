// The window's side of the files derived from the series (exposure_exports.h): the picture and
// the exposures they are made of, the preview mode they leave, the save dialog and the editor.
#include <QDir>
#include <QFileDialog>

#include "app/app_state.h"
#include "core/mp_settings.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_image_preview.h"
#include "exposure_exports.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/options/hdr_options_window.h"
#include "postprocessing/pp_result_cache.h"
#include "result_saver.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

void HDRMainWindow::createExposureExports() {
    CExposureExports::SHost host;
    host.dialogParent = this;
    host.services = this;
    host.filterMode = [this] { return m_Start.startMode == QLatin1String("FILTER"); };
    host.hasSeriesImage = [this] { return m_pExposureSeries && m_pExposureSeries->WorkingImage(); };
    host.exposureCount = [this] { return m_pExposureSeries ? m_pExposureSeries->Count() : 0; };
    // Full size for the files: the preview mode is left and restored afterwards, with the view's
    // zoom and scroll position.
    host.showFullSize = [this]() -> std::function<void()> {
        if (m_pImagePreview) m_pImagePreview->saveViewState();
        const bool toggled = AppStateSingleton()->m_bPreviewMode && MP_UI_GetPreviewScalingFactor() < 1.0f;
        if (toggled) setPreviewModeForSave(false);
        return [this, toggled] {
            if (toggled) setPreviewModeForSave(true);
            if (m_pImagePreview) m_pImagePreview->restoreViewState();
        };
    };
    // The merged image, or the post-processing result shown in post-processing mode (where the
    // exposure dock is hidden) when it has the series' size.
    host.source = [this] {
        CExposureExports::SSource source;
        if (!m_pExposureSeries) return source;
        source.width = m_pExposureSeries->WorkingWidth();
        source.height = m_pExposureSeries->WorkingHeight();
        source.pixels = m_pExposureSeries->WorkingImage();
        if (m_pExposureSeriesDock && !m_pExposureSeriesDock->isVisible()) {
            const auto [w, h] = postProcessingBufferSize();
            if (postProcessingResultBuffer() && w == source.width && h == source.height)
                source.pixels = postProcessingResultBuffer();
        }
        source.fullSide = std::max(m_pExposureSeries->m_iWidth, m_pExposureSeries->m_iHeight);
        return source;
    };
    host.layer = [this](int index, bool fullSize) {
        CExposureExports::SLayer layer;
        if (!m_pExposureSeries || index < 0 || index >= m_pExposureSeries->Count()) return layer;
        const CExposure* e = m_pExposureSeries->m_vecExposures[index];
        if (fullSize) {
            layer = {e->m_pImage, e->m_pWeightMap, e->m_pMWMap, m_pExposureSeries->m_iWidth,
                     m_pExposureSeries->m_iHeight};
        } else {
            layer = {e->m_pPreviewImage, e->m_pPreviewWeightMap, e->m_pPreviewMWMap,
                     m_pExposureSeries->m_iPreviewWidth, m_pExposureSeries->m_iPreviewHeight};
        }
        return layer;
    };
    host.masterFile = [this] {
        const CExposure* master = m_pExposureSeries ? m_pExposureSeries->m_pMasterExposure : nullptr;
        return master ? master->GetFilePath() : QString();
    };
    // Starts in the options' results folder, else in the last dialog folder (which a choice then
    // becomes).
    host.askSavePath = [this](const QString& caption, const QString& filters) {
        const QString results = m_pOptionsWindow ? m_pOptionsWindow->resultsPath() : QString();
        const QString folder = results.isEmpty() ? getLastSaveValue("lastDialogPath") : results;
        QString selected = "TIFF 16-Bit (*.tiff)";
        const QString path = standIns().resultSaveDialog() ? standIns().resultSaveDialog()()
                                            : QFileDialog::getSaveFileName(
                                                  this, caption, folder + "/" + resultFileName(), filters, &selected);
        if (!path.isEmpty() && results.isEmpty()) setLastSaveValue(path, "lastDialogPath", true);
        return path;
    };
    host.writeImage = [this](const QString& file, const quint16* pixels, int width, int height) {
        return writeResultImage(file, pixels, 100, false, nullptr, width, height, QString(), nullptr);
    };
    // The options' current editor; without one the user is asked for it first.
    host.openInEditor = [this](const QStringList& files) {
        if (!m_pOptionsWindow) return;
        QString program = m_pOptionsWindow->currentExternalEditorPath();
        if (program.isEmpty()) {
            m_pOptionsWindow->selectExternalClicked();
            m_pOptionsWindow->applyClicked();
            program = m_pOptionsWindow->currentExternalEditorPath();
            if (program.isEmpty()) return;
        }
        countUsage("m_iExposureSeriesExported", 1);
        m_pResultSaver->startExternalProgram(QDir::toNativeSeparators(program), files);
    };
    m_pExposureExports = std::make_unique<CExposureExports>(std::move(host));
}

void HDRMainWindow::createExposureSeriesFromAction() { m_pExposureExports->createExposureSeries(); }
void HDRMainWindow::exportExposureSeriesFromAction() { m_pExposureExports->exportExposureSeries(); }
