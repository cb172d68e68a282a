// The window's side of saving and sending the result (result_saver.h): the picture to save, the
// crop window, the dialogs and the preview mode; the send-to menu and the export to the host of
// a hand-over, which choose the program from the options.
#include <FreeImage.h>

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>

#include "app/app_state.h"
#include "core/mp_settings.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mainwindow/resultwriter.h"
#include "modules/tools/crop_window.h"
#include "postprocessing/pp_result_cache.h"
#include "result_saver.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

namespace {

// Connects the main window to the object that saves the result. createResultSaver fills a host
// structure with callbacks and hands it over; the save, export and send-to methods then work
// through that object. The callbacks run during a save and read the window's members at that
// moment, so a dock closed or a series changed in between is taken into account. The send-to slots
// meet in sendResultImageToEditor, which makes an entry current in the options window before
// sendResultImageTo reads its path. createResultSaver must have run before any save, as
// m_pResultSaver is used without a test.
void SendNotice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    HDRMessageBox box(parent, icon, title, text, QString(), QCoreApplication::translate("HDRMainWindow", "Ok"));
    // Pixel sizes do not grow with the screen, so the button size is switched by width: 3839 still
    // gets 50 by 20, 3840 gets 80 by 30.
    box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                    : "QPushButton{min-width:80px; min-height: 30px}");
    GUI::ExecMessageBox(box);
}

}  // namespace

// Each callback that needs the window captures its bare pointer, so the saver must not call them
// after the window is gone.
void HDRMainWindow::createResultSaver() {
    CResultSaver::SHost host;
    host.dialogParent = this;
    host.settingsFolder = m_Paths.userSettings;
    // The presets dock's tile previews rest while a save in post-processing mode runs.
    host.pausePreviews = [this]() -> std::function<void()> {
        // The answer is taken once and carried into the returned function, so exactly the previews
        // that were stopped are started afresh, even if the mode changes during the save. The
        // saver has to call that function when it is done.
        const bool presets = postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget;
        if (presets) m_pPresetsDockWidget->stopPreviewGeneration();
        return [this, presets] {
            if (presets) m_pPresetsDockWidget->invalidatePreviews();
        };
    };
    // False means only that the user cancelled the crop window. When that window is not offered,
    // the result is true and *crop keeps what the caller put in, so it must be filled beforehand.
    host.askCrop = [this](SCropData* crop) {
        if (m_pCropWindow && m_pPostProcessingDockWidget && !m_pPostProcessingDockWidget->isHidden() &&
            cropWindowBeforeSave()) {
            const SCropResult chosen = m_pCropWindow->Show(0);
            if (chosen.bCancelled) return false;
            *crop = chosen.data;
        }
        return true;
    };
    host.lastDialogFolder = [this] { return getLastSaveValue("lastDialogPath"); };
    host.setLastSaveValue = [this](const QString& value, const QString& key, bool folderOnly) {
        setLastSaveValue(value, key, folderOnly);
    };
    host.resultFileName = [this] { return resultFileName(); };
    host.askSaveFile = [this](const QString& initial, QString* selected) {
        return standIns().resultSaveDialog() ? standIns().resultSaveDialog()()
                              : QFileDialog::getSaveFileName(this, tr("Ergebnisbild speichern"), initial,
                                                             m_Filters.save, selected);
    };
    host.hasSeriesImage = [this] { return m_pExposureSeries && m_pExposureSeries->WorkingImage(); };
    host.optionChecked = [this](const QString& key, bool defaultValue) { return optionChecked(key, defaultValue); };
    host.setPreviewMode = [this](bool enabled) { setPreviewModeForSave(enabled); };
    // Reads the series without testing it, so hasSeriesImage must have answered true first. The
    // series' working image is the fallback; it gives way to the post-processing result only if
    // that has the same size.
    host.picture = [this] {
        CResultSaver::SPicture picture;
        picture.width = m_pExposureSeries->WorkingWidth();
        picture.height = m_pExposureSeries->WorkingHeight();
        picture.pixels = m_pExposureSeries->WorkingImage();
        picture.fromSeries = true;
        const int width = picture.width, height = picture.height;
        // Only a dock that exists and is hidden lets the post-processing result in; with the dock
        // visible, or without one, the series' own image is saved.
        if (m_pExposureSeriesDock && !m_pExposureSeriesDock->isVisible()) {
            // In post-processing mode the file holds the picture of the applied recipe, computed
            // at the series' working size when the shown result is of another size or missing.
            // Without a chosen preset that recipe is the plain one: the picture as it is.
            if (isPostProcessingMode()) {
                const auto [w, h] = postProcessingBufferSize();
                // A result is stale if it is missing, has another size or belongs to an earlier
                // state. With a series of 6000 x 4000 and a result of 1500 x 1000, the width alone
                // already makes it stale.
                const bool stale = !postProcessingResultBuffer() || w != width || h != height ||
                                   !isPostProcessingResultCurrent();
                // Without a post-processing object the plain recipe is applied whether or not the
                // result is stale; with one, a current result of the right size is reused and the
                // computation saved.
                if (!m_pPostProcessing && m_pPresetsDockWidget) {
                    m_pPresetsDockWidget->applyPlainRecipe();
                } else if (m_pPostProcessing && stale) {
                    recomputeCurrentImage(false);
                }
            }
            // The size is asked again because the steps above may have replaced the buffer. Width
            // and height in the picture stay those of the series, so pixels of another size would
            // be read with the wrong row length; such a buffer is passed over.
            const auto [w, h] = postProcessingBufferSize();
            if (postProcessingResultBuffer() && w == width && h == height) {
                picture.pixels = postProcessingResultBuffer();
                picture.fromSeries = false;
            }
        }
        return picture;
    };
    host.masterFile = [this] {
        const CExposure* master = m_pExposureSeries ? m_pExposureSeries->m_pMasterExposure : nullptr;
        return master ? master->GetFilePath() : QString();
    };
    host.countUsage = [this](const QString& counter) { countUsage(counter, 1); };
    host.writeImage = [this](const QString& file, const quint16* pixels, bool fromSeries, int width, int height,
                             const QString& metaSourceFile, const SCropData* crop) {
        // The null argument is the prepared float picture: a save from here hands over 16-bit
        // pixels only, at the fixed quality 100.
        return writeResultImage(file, pixels, 100, fromSeries, nullptr, width, height, metaSourceFile, crop);
    };
    host.writeError = [] { return LastResultWriteError(); };
    // A missing dock has no trends to store and counts as success; otherwise the dock's own result
    // is passed on.
    host.afterSave = [this] {
        return !m_pPostProcessingDockWidget || m_pPostProcessingDockWidget->saveOptimizerTrends();
    };
    host.filterPlugin = [this] { return m_Start.pluginType == QLatin1String("FILTER"); };
    host.exportPath = [this] { return m_Paths.exportFolder; };
    host.exportImage = [this] { return m_Paths.exportImage; };
    host.sourcePath = [this] { return m_Paths.source; };
    host.exportPrefix = [this] { return m_pOptionsWindow ? m_pOptionsWindow->exportPrefix() : QString(); };
    host.exportSuffix = [this] { return m_pOptionsWindow ? m_pOptionsWindow->exportSuffix() : QString(); };
    // On false the two outputs are left as they were, so the caller must look at the return value
    // first.
    host.seriesSize = [this](int* width, int* height) {
        if (!m_pExposureSeries) return false;
        *width = m_pExposureSeries->WorkingWidth();
        *height = m_pExposureSeries->WorkingHeight();
        return true;
    };
    host.closeAfterHandBack = [this] {
        if (const auto& standIn = standIns().closeAfterHandBack())
            standIn();
        else
            close();
    };
    // The host is moved away here, so callbacks have to be set above this line to reach the saver.
    m_pResultSaver = std::make_unique<CResultSaver>(std::move(host));
}

bool HDRMainWindow::saveResultImage(QString FilePath, bool bSendTo) {
    return m_pResultSaver->saveResultImage(FilePath, bSendTo);
}

// Used as the proposed name. Without a series, or when the series builds an empty name, the
// translated default takes its place.
QString HDRMainWindow::resultFileName() const {
    QString name = m_pExposureSeries ? m_pExposureSeries->BuildResultFileName(30) : QString();
    if (name.isEmpty()) name = tr("MyImage");
    return name;
}

bool HDRMainWindow::writeResultImage(const QString& file, const quint16* pixels, int quality, bool fromSeries,
                                     const float* prepared32, int width, int height, const QString& metaSourceFile,
                                     const SCropData* crop) {
    return CResultWriter().writeResultImage(file, pixels, quality, fromSeries, prepared32, width, height,
                                            metaSourceFile, crop);
}

void HDRMainWindow::saveResultImageFromAction() { saveResultImage(); }

void HDRMainWindow::setPreviewModeForSave(bool bEnabled) {
    // Through the central preview's button, so that the button, the preview and the image agree.
    GUI::CPushButton* button = m_pImagePreview ? m_pImagePreview->m_pPreviewModeButton : nullptr;
    // With a button, only the button decides: if it already stands as wanted, nothing happens,
    // even if the application state differs. The state is compared, and the toggle called
    // directly, only when there is no button.
    if (button && button->isChecked() != bEnabled)
        button->setChecked(bEnabled);
    else if (!button && AppStateSingleton()->m_bPreviewMode != bEnabled)
        previewModeToggled(bEnabled);
}

// Acts only for the three host names below, compared exactly and with case; for any other the call
// ends without a message.
void HDRMainWindow::exportToHostApplication() {
    const QString host = m_Start.importApplication;
    if (host != QLatin1String("Lightroom") && host != QLatin1String("Photoshop") &&
        host != QLatin1String("Photoshop Elements"))
        return;
    // Tested after the host name, so the notice appears only where an export would otherwise have
    // taken place.
    if (m_Document.exampleProject) {
        SendNotice(this, QMessageBox::Information, tr("Export nicht möglich"),
                   tr("Beispielprojekte können nicht exportiert werden."));
        return;
    }
    // The path may be empty here and is passed on as it is, with no selection offered. Unlike
    // sendResultImageTo, the original path is not used and the format is fixed to ".tiff",
    // whatever the options say.
    const QString program = m_pOptionsWindow ? m_pOptionsWindow->currentExternalEditorPath() : QString();
    m_pResultSaver->saveResultImageAndSendTo(program, false, ".tiff");
}

void HDRMainWindow::updateSendToActionTexts() {
    if (!m_pOptionsWindow) return;
    // Entry i gets the name of the same editor index that its slot passes to
    // sendResultImageToEditor; both must keep the same order, or a label would name another
    // program than the one started.
    for (int i = 0; i < 12; ++i)
        if (sendResultImageToNoAct[i]) sendResultImageToNoAct[i]->setText(m_pOptionsWindow->externalEditorName(i));
}

// Valid indexes are 0 to 11. The chosen editor stays the current one in the options window, so a
// later plain sendResultImageTo goes to it as well.
void HDRMainWindow::sendResultImageToEditor(int index) {
    if (!m_pOptionsWindow || index < 0 || index >= 12) return;
    m_pOptionsWindow->setCurrentExternalEditor(index);
    sendResultImageTo();
}

// Slots count from 1 and editor indexes from 0: No1 passes 0, No12 passes 11.
void HDRMainWindow::sendResultImageToNo1Action() { sendResultImageToEditor(0); }
void HDRMainWindow::sendResultImageToNo2Action() { sendResultImageToEditor(1); }
void HDRMainWindow::sendResultImageToNo3Action() { sendResultImageToEditor(2); }
void HDRMainWindow::sendResultImageToNo4Action() { sendResultImageToEditor(3); }
void HDRMainWindow::sendResultImageToNo5Action() { sendResultImageToEditor(4); }
void HDRMainWindow::sendResultImageToNo6Action() { sendResultImageToEditor(5); }
void HDRMainWindow::sendResultImageToNo7Action() { sendResultImageToEditor(6); }
void HDRMainWindow::sendResultImageToNo8Action() { sendResultImageToEditor(7); }
void HDRMainWindow::sendResultImageToNo9Action() { sendResultImageToEditor(8); }
void HDRMainWindow::sendResultImageToNo10Action() { sendResultImageToEditor(9); }
void HDRMainWindow::sendResultImageToNo11Action() { sendResultImageToEditor(10); }
void HDRMainWindow::sendResultImageToNo12Action() { sendResultImageToEditor(11); }

void HDRMainWindow::sendResultImageTo() {
    if (m_Document.exampleProject) {
        SendNotice(this, QMessageBox::Information, tr("Export nicht möglich"),
                   tr("Beispielprojekte können nicht exportiert werden."));
        return;
    }
    if (!m_pOptionsWindow) return;
    QString program = m_pOptionsWindow->currentExternalEditorPath();
    // With no program set, the options window's selection and apply steps run and the path is read
    // again; if it is still empty, the send ends silently. As a "FILTER" plug-in the empty path is
    // accepted and goes to the saver.
    if (m_Start.pluginType != QLatin1String("FILTER") && program.isEmpty()) {
        m_pOptionsWindow->selectExternalClicked();
        m_pOptionsWindow->applyClicked();
        program = m_pOptionsWindow->currentExternalEditorPath();
        if (program.isEmpty()) return;
    }
    m_pResultSaver->saveResultImageAndSendTo(program, m_pOptionsWindow->useOriginalPath(),
                                              m_pOptionsWindow->exportFormat());
}
