// The main window's image stacking: the procedure of image_stacking.h with the main window, the
// option windows and the series load options as its host.
#include <QFileDialog>

#include "hdr_main_window.h"
#include "image_stacking.h"
#include "options/hdr_options_window.h"
#include "modules/raw/hdr_rawdev_window.h"
#include "gui/gui_inputs.h"
#include "gui/hdrslider.h"
#include "helper_files.h"

// Fills the host structure of the stacking procedure, runs it and returns the string it gives. The
// defaults come first and are then overridden with the window's dialogs, stored folders, filters,
// writer and button styles. Values of the RAW development and options windows are set only if
// those windows exist; otherwise the defaults stay.
QString HDRMainWindow::stackImageSequence() {
    SStackingHost host = DefaultStackingHost(getUserSettingsPath());
    host.parent = this;
    host.getLastSaveValue = [this](const QString& key) { return getLastSaveValue(key); };
    host.setLastSaveValue = [this](const QString& value, const QString& key, bool folderOnly) {
        setLastSaveValue(value, key, folderOnly);
    };
    host.singleImagePath = [this] { return optionsSingleImagePath(); };
    host.seriesPath = [this] { return optionsSeriesPath(); };
    host.resultsPath = [] { return g_pOptionsWindow ? g_pOptionsWindow->resultsPath() : QString(); };
    host.picturesLocation = [] { return Helper::GetPicturesLocation(); };
    host.imageFileFilter = m_Filters.image;
    host.saveFileFilter = m_Filters.save;
    host.openFileNames = [this](const QString& caption, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileNames(this, caption, folder, filter);
    };
    host.saveFileName = [this](const QString& caption, const QString& start, const QString& filters,
                               const QString& selected) {
        // The dialog writes the filter the user picked into its last argument, so it gets a copy
        // of the constant parameter; the pick is not reported back.
        QString filter = selected;
        return QFileDialog::getSaveFileName(this, caption, start, filters, &filter);
    };
    host.writeResult = [this](const QString& file, const u16* rgb, const float* f, int w, int h,
                              const QString& meta) {
        // Passes both the 16-bit and the float picture, at quality 100, marked as coming from the
        // series and without a crop.
        return writeResultImage(file, rgb, 100, true, f, w, h, meta, nullptr);
    };
    host.resolveStyle = [this](const QString& sheet) { return resolveStyleTokens(sheet); };
    host.greenStyle = [this](QPushButton* b) { setGreenButtonStyle(b); };
    host.redStyle = [this](QPushButton* b) { setRedButtonStyle(b); };
    // The quality is asked when the procedure needs it, while the values below are read once, now:
    // moving a slider during the run has no effect on them.
    if (HDRRAWDevelopmentWindow* raw = g_pRAWDevelopmentWindow) {
        host.alignmentQuality = [raw] { return raw->alignmentQuality(); };
        host.searchRadiusRel = raw->m_pAlignmentSearchRadiusSlider->GetRelValue();
        host.precisionRel = raw->m_pAlignmentPrecisionSlider->GetRelValue();
        host.interpolation = raw->m_pAlignmentReduceArtifactsComboBox->currentIndex();
        host.previewLuminanceCorrection = raw->m_pRAWjpgprvlumCheckBox->isChecked();
    }
    // The window is tested here, not inside the callback, so it must exist for as long as the
    // stacker may call it.
    if (g_pOptionsWindow)
        host.setLuminanceWeights = [](float r, float g, float b) { g_pOptionsWindow->setLuminanceWeights(r, g, b); };
    host.progressDelay = getProgressDelay();
    CImageStacker stacker(std::move(host));
    return stacker.Run();
}
