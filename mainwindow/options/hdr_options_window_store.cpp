// The options as a store: defaults, reading and writing "options.ini", what applying hands to
// the engine, and the accessors the rest of the program reads the options through.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <cmath>

#include "app/app_identity.h"
#include "app/checked_ini.h"
#include "app/app_state.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "gui/gui_inputs.h"
#include "gui/gui_spinbox.h"
#include "gui/hdrslider.h"
#include "hdr_options_window.h"
#include "docks/hdr_postprocessing_dock.h"
#include "series/series_options.h"

namespace {

// A rate belongs to the button with the same index in m_pSampleRateButton. Neighbours lie at least
// 0.2 apart, so the 0.01 tolerance in readOptions() can match one button at most. Index 1 (0.65)
// is the default and the fallback.
constexpr float kOptSampleRates[HDROptionsWindow::kSampleRateCount] = {0.45f, 0.65f, 1.0f, 1.7f, 2.5f, 3.9f};
// Handed to the engine as it stands while the per-pixel luminance box is checked; an unchecked box
// sends 0 instead.
constexpr int kOptSupersamplingWord = 0x2221;

// Path and name keys of the twelve editor slots.
const char* const kOptEditorPathKeys[HDROptionsWindow::kEditorCount] = {
    "external/editor",  "external/editor_cs6", "external/editor_lr4", "external/editor_ele11",
    "external/editor5", "external/editor6",    "external/editor7",    "external/editor8",
    "external/editor9", "external/editor10",   "external/editor11",   "external/editor12"};
// Slot i here and slot i in the path keys describe the same editor, so the two tables must keep
// the same order. An entry too few would still compile and leave a null key at the end.
const char* const kOptEditorNameKeys[HDROptionsWindow::kEditorCount] = {
    "external/editorname",  "external/editorname_cs6", "external/editorname_lr4", "external/editorname_ele11",
    "external/editorname5", "external/editorname6",    "external/editorname7",    "external/editorname8",
    "external/editorname9", "external/editorname10",   "external/editorname11",   "external/editorname12"};
// The position is the index that defaultPath() takes, so reordering the list changes which folder
// a caller gets.
const char* const kOptPathKeys[HDROptionsWindow::kPathCount] = {"paths/projects", "paths/series", "paths/single",
                                                                 "paths/results", "paths/presets"};

// The automatics check boxes in the order of the file (after the first-image combo box).
struct SOptAutoBox {
    // Full key with its group, used unchanged for reading and writing; renaming it drops the value
    // users have already stored.
    const char* key;
    // A pointer to member, so the table can be constant and shared while the box itself is reached
    // through this->*entry.box.
    QCheckBox* HDROptionsWindow::*box;
    // Used by setDefaults() only. When the key is missing from the file, reading leaves the box in
    // its present state instead of taking this value.
    bool def;
};
// setDefaults(), readOptions() and applyClicked() all loop over this table, so a row added here is
// reset, read and saved without further code.
const SOptAutoBox kOptAutoBoxes[] = {
    {"automatics/m_pResetPPOptimizerCheckBox", &HDROptionsWindow::m_pResetPPOptimizerCheckBox, false},
    {"automatics/m_pResetGrainEngineCheckBox", &HDROptionsWindow::m_pResetGrainEngineCheckBox, true},
    {"automatics/m_pResetVirtualDetailCheckBox", &HDROptionsWindow::m_pResetVirtualDetailCheckBox, true},
    {"automatics/m_pAutoSafeBoxCheckBox", &HDROptionsWindow::m_pAutoSafeBoxCheckBox, true},
    {"automatics/m_pAutoInfoBoxCheckBox", &HDROptionsWindow::m_pAutoInfoBoxCheckBox, true},
    {"automatics/m_pAutoUndoRAWCheckBox", &HDROptionsWindow::m_pAutoUndoRAWCheckBox, false},
    {"automatics/m_pAutoUndoHDRpaintCheckBox", &HDROptionsWindow::m_pAutoUndoHDRpaintCheckBox, false},
    {"automatics/m_pAutoUndoStencilCheckBox", &HDROptionsWindow::m_pAutoUndoStencilCheckBox, false},
    {"automatics/m_pAutoUndoSelectivePaintCheckBox", &HDROptionsWindow::m_pAutoUndoSelectivePaintCheckBox, false},
    {"automatics/m_pAutoUndoColorModuleCheckBox", &HDROptionsWindow::m_pAutoUndoColorModuleCheckBox, false},
    {"automatics/m_pAutoRawDevOnImportCheckBox", &HDROptionsWindow::m_pAutoRawDevOnImportCheckBox, true},
    {"automatics/m_pAutoSaveImagePreviewModeCheckBox", &HDROptionsWindow::m_pAutoSaveImagePreviewModeCheckBox, true},
    {"automatics/m_pAutoSaveImageCropWindowCheckBox", &HDROptionsWindow::m_pAutoSaveImageCropWindowCheckBox, true},
    {"automatics/m_pBatchRecsursiveCheckBox", &HDROptionsWindow::m_pBatchRecsursiveCheckBox, false},
    {"automatics/m_pBatchAutoLoadCheckBox", &HDROptionsWindow::m_pBatchAutoLoadCheckBox, false},
    {"automatics/m_pBatchAutoAddExtensionCheckBox", &HDROptionsWindow::m_pBatchAutoAddExtensionCheckBox, true},
    {"automatics/m_pVideoSettingsResetCheckBox", &HDROptionsWindow::m_pVideoSettingsResetCheckBox, true},
    {"automatics/m_pVideoTimelineReducedCheckBox", &HDROptionsWindow::m_pVideoTimelineReducedCheckBox, false},
};

// An int key into a combo box; an index the box does not have leaves it as it is.
void OptReadIndex(QSettings& settings, const char* key, QComboBox* box) {
    // A missing key keeps the current selection, which lets defaults set earlier survive an older
    // or shorter file.
    if (!settings.contains(QLatin1String(key))) return;
    // Text that is no number converts to 0 and therefore selects the first entry, while a stored
    // -1 (no selection) is ignored by the range check.
    const int index = settings.value(QLatin1String(key)).toInt();
    if (index >= 0 && index < box->count()) box->setCurrentIndex(index);
}

// A missing key leaves the box alone. Numbers work as well as true and false: a stored check state
// of 2 reads as checked, 0 as unchecked.
void OptReadBool(QSettings& settings, const char* key, QCheckBox* box) {
    if (settings.contains(QLatin1String(key))) box->setChecked(settings.value(QLatin1String(key)).toBool());
}

// Reads a relative slider position. A missing key leaves the slider where it is, and so does a
// stored nan or inf, which must not get into the values computed from it.
void OptReadRel(QSettings& settings, const char* key, HDRSlider* slider) {
    if (!settings.contains(QLatin1String(key))) return;
    const float rel = settings.value(QLatin1String(key)).toFloat();
    if (std::isfinite(rel)) slider->SetRelValue(rel);
}

// A double spin box takes a stored number through single precision, as stored; text that is no
// number and values outside the range are left to the spin box (it clamps).
void OptReadSpin(QSettings& settings, const char* key, QDoubleSpinBox* box, bool viaFloat) {
    if (!settings.contains(QLatin1String(key))) return;
    const QVariant value = settings.value(QLatin1String(key));
    const double number = viaFloat ? double(value.toFloat()) : value.toDouble();
    // Text such as "nan" or "inf" parses as a number, so it is filtered here and the box keeps its
    // old value.
    if (std::isfinite(number)) box->setValue(number);
}

// Turns a relative position into the engine's whole-number compression level by cutting off the
// fraction: 0.2 gives 1, 0.5 gives 2, 0.99 gives 4, and only 1.0 reaches 5.
int OptLevel(const HDRSlider* slider) { return int(slider->GetRelValue() * 5.0f); }

}  // namespace

// ---- Defaults -----------------------------------------------------------------------------

void HDROptionsWindow::setDefaults(bool program, bool exportPage, bool calculation, bool fileFormat,
                                   bool automatics) {
    // Each flag resets the controls of one page and leaves the others alone. Nothing is written to
    // the file here; that takes applyClicked(). The supersampling setting and the published copies
    // do change at once.
    if (program) {
        for (GUI::CLineEdit* edit : m_pPathLineEdit) edit->setText(QString());
        // The default is on where the box can be used; a disabled box is left unchecked.
        m_pOpenCLCheckBox->setChecked(m_pOpenCLCheckBox->isEnabled());
        m_pGammaSpinBox->setValue(2.2);
        m_pGammaViewCheckBox->setChecked(false);
        m_pCompressionSlider->SetRelValue(0.2f);
        m_pMultithreadCompressionCheckBox->setChecked(true);
        m_pUndoSaveCheckBox->setChecked(true);
        // Both start negative so that a query that fills in nothing is recognised below and the
        // spin box keeps its value.
        double totalGB = -1.0, freeGB = -1.0;
        // The byte array needs a name of its own: constData() points into it and must stay valid
        // during the call.
        const QByteArray folder = QDir(GetUserSettingsFolder()).absolutePath().toLocal8Bit();
        MP_UI_GetDiskSpace(folder.constData(), &totalGB, &freeGB);
        // A tenth of the whole disk, cut to full gigabytes: 476 GB in total gives 47. The free
        // space is not used.
        if (totalGB > 0.0) m_pUndoSafetyMemSpinBox->setValue(double(int(totalGB / 10.0)));
        m_pUndoMaxAmount->setCurrentIndex(5);
        m_pPreviewSizeSpinBox->setValue(1.0);
        // With both buttons up the mode is 0, the one in which the size is typed by hand, so the
        // spin box has to be enabled.
        m_pPreviewSizeSpinBox->setEnabled(true);
        m_pPreviewSize1to1Button->setChecked(false);
        m_pPreviewSizeFastButton->setChecked(false);
        m_pToolTipsCheckBox->setChecked(true);
        // The same index readOptions() uses when the file has no entry for the progress bar.
        m_pProgressBarComboBox->SetCurrentIndex(3, true);
    }
    if (exportPage) {
        // Index 2 is the entry that exportFormat() turns into ".tiff".
        m_pExportFormatComboBox->setCurrentIndex(2);
        m_pUseOriginalPathCheckBox->setChecked(true);
        for (GUI::CLineEdit* edit : m_pExternalEditorLineEdit) edit->setText(QString());
        m_sExternalEditorName[0] = tr("Bildbearbeiter");
        m_sExternalEditorName[1] = tr("Bildbearbeiter CS6");
        m_sExternalEditorName[2] = tr("Bildbearbeiter LR4");
        m_sExternalEditorName[3] = tr("Bildbearbeiter ELE11");
        // Slots 4 and up get a neutral placeholder that is not translated.
        for (int i = 4; i < kEditorCount; ++i) m_sExternalEditorName[i] = QStringLiteral("---");
        m_iCurrentExternalEditor = 0;
        for (int i = kEditorCount - 1; i >= 0; --i)
            if (!m_pExternalEditorLineEdit[i]->text().isEmpty()) m_iCurrentExternalEditor = i;
        // The check boxes act as a single choice: exactly the one at m_iCurrentExternalEditor is
        // checked. readOptions() and setCurrentExternalEditor() keep the same rule.
        for (int i = 0; i < kEditorCount; ++i) {
            m_pExternalEditorCheckBox[i]->setText(m_sExternalEditorName[i]);
            m_pExternalEditorCheckBox[i]->setChecked(i == m_iCurrentExternalEditor);
        }
        m_pExportPrefixLineEdit->setText(QString());
        m_pExportSuffixLineEdit->setText(QStringLiteral("LUMORA"));
        // The prefix and suffix fields are shown together with the original-path option, which was
        // switched on above.
        const bool shown = m_pUseOriginalPathCheckBox->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{m_pExportPrefixLabel, m_pExportPrefixLineEdit,
                                                          m_pExportSuffixLabel, m_pExportSuffixLineEdit,
                                                          m_pExportExampleLabel})
            w->setVisible(shown);
    }
    if (calculation) {
        m_pQualitySlider->ResetToDefault();
        m_pSuperquadricSlider->ResetToDefault();
        // Button 1 stands for 0.65, the rate checkedSampleRate() also falls back to.
        for (int i = 0; i < kSampleRateCount; ++i) m_pSampleRateButton[i]->setChecked(i == 1);
        // Called once both sliders and the rate buttons hold their new state, so that it does not
        // see a mixture of old and new values.
        qualityChanged();
        m_pBlurModeComboBox->setCurrentIndex(1);
        m_pOptimizeSlider->ResetToDefault();
        optimizeChanged();
        m_pTM3dRSlider->SetRelValue(0.0f);
        m_pLuminancePresetsComboBox->setCurrentIndex(1);
        m_pLuminanceAutoCheckBox->setChecked(true);
        m_pLuminancePerPixelCheckBox->setChecked(false);
        // Goes to the engine without waiting for apply, and matches the per-pixel box unchecked
        // just above.
        MP_UI_SetSupersampling(0);
        updateLuminanceControls();
        m_pVRMaskComboBox->SetCurrentIndex(0, false);
    }
    if (fileFormat) {
        m_pFFjpgQualitySlider->ResetToDefault();
        m_pFFjpgOptimizeCheckBox->setChecked(false);
        m_pFFjpgProgressiveCheckBox->setChecked(false);
        m_pFFtifCompressionComboBox->setCurrentIndex(0);
        m_pFFpngCompressionComboBox->setCurrentIndex(2);
        m_pFFpngInterlaceCheckBox->setChecked(false);
    }
    if (automatics) {
        m_pAutoFirstImageComboBox->setCurrentIndex(1);
        for (const SOptAutoBox& entry : kOptAutoBoxes) (this->*entry.box)->setChecked(entry.def);
    }
    // Runs whichever flags were given, so the copies held outside the window follow the controls
    // even before anything is saved.
    publishProgramOptions();
}

// Applying writes the whole file, not just the pages that were reset. Pages whose flag is false
// are saved with what their controls show now, pending edits included.
void HDROptionsWindow::resetDefaultsAndApply(bool program, bool exportPage, bool calculation, bool fileFormat,
                                             bool automatics) {
    setDefaults(program, exportPage, calculation, fileFormat, automatics);
    applyClicked();
}

// Resets only the page the user is looking at. The user still has to apply to save the result, or
// can cancel to read the file again.
void HDROptionsWindow::defaultClicked() {
    // The order must match the flags of setDefaults(), because the loop index decides which flag
    // is set.
    QWidget* pages[5] = {m_pProgramPage, m_pExportPage, m_pCalcPage, m_pFileFormatPage, m_pAutomaticsPage};
    // Child pages of a hidden window never count as visible, so in that case the current tab
    // decides. The first match ends the search.
    for (int i = 0; i < 5; ++i)
        if (pages[i]->isVisible() || (!isVisible() && m_pTabWidget->currentWidget() == pages[i])) {
            setDefaults(i == 0, i == 1, i == 2, i == 3, i == 4);
            return;
        }
}

// ---- Reading ------------------------------------------------------------------------------

void HDROptionsWindow::readOptions() {
    // A file the settings library cannot read or parse reads as a file without keys (reading
    // never writes: the settings object is not changed here).
    CheckedIni::Screen(optionsFilePath(), "HDROptionsWindow::readOptions()");
    QSettings fileSettings(optionsFilePath(), QSettings::IniFormat);
    QSettings noSettings(QString(), QSettings::IniFormat);
    QSettings& settings = fileSettings.status() == QSettings::NoError ? fileSettings : noSettings;

    // Read without a contains() test, so a missing key clears the path field, whereas most
    // controls below keep their state.
    for (int i = 0; i < kPathCount; ++i)
        m_pPathLineEdit[i]->setText(settings.value(QLatin1String(kOptPathKeys[i])).toString());
    OptReadBool(settings, "external/useoriginalpath", m_pUseOriginalPathCheckBox);
    OptReadIndex(settings, "external/saveformat", m_pExportFormatComboBox);
    // Reset first, so that a file without an index selects the first slot and not the one chosen
    // before.
    m_iCurrentExternalEditor = 0;
    for (int i = 0; i < kEditorCount; ++i) {
        const QLatin1String key(kOptEditorPathKeys[i]);
        // Slot 0 is always overwritten, even when its key is missing; the other slots keep their
        // text unless the file has an entry.
        if (i == 0 || settings.contains(key)) m_pExternalEditorLineEdit[i]->setText(settings.value(key).toString());
    }
    for (int i = 0; i < kEditorCount; ++i) {
        const QLatin1String key(kOptEditorNameKeys[i]);
        if (settings.contains(key)) m_sExternalEditorName[i] = settings.value(key).toString();
    }
    if (settings.contains(QStringLiteral("external/index"))) {
        const int index = settings.value(QStringLiteral("external/index")).toInt();
        // The member is compared with array positions and saved again later, so an index outside 0
        // to kEditorCount - 1 becomes 0.
        m_iCurrentExternalEditor = index >= 0 && index < kEditorCount ? index : 0;
    }
    for (int i = 0; i < kEditorCount; ++i) m_pExternalEditorCheckBox[i]->setChecked(i == m_iCurrentExternalEditor);
    if (settings.contains(QStringLiteral("external/exportprefix")))
        m_pExportPrefixLineEdit->setText(settings.value(QStringLiteral("external/exportprefix")).toString());
    if (settings.contains(QStringLiteral("external/exportsuffix")))
        m_pExportSuffixLineEdit->setText(settings.value(QStringLiteral("external/exportsuffix")).toString());

    OptReadSpin(settings, "gamma/value", m_pGammaSpinBox, true);
    m_pGammaViewCheckBox->setChecked(settings.value(QStringLiteral("gamma/view")).toBool());
    selectCurrentLanguage();
    // A disabled box ignores the file and is unchecked. The file holds the check state as a
    // number, where 2 reads as true.
    if (m_pOpenCLCheckBox->isEnabled())
        m_pOpenCLCheckBox->setChecked(settings.value(QStringLiteral("OpenCL/activated")).toBool());
    else
        m_pOpenCLCheckBox->setChecked(false);
    // Mode 0 is what applyClicked() sends for a checked box. An engine already in that mode
    // therefore overrides the file, even where the box is disabled.
    if (MP_UI_GetCalcForceMode() == 0) m_pOpenCLCheckBox->setChecked(true);

    if (settings.contains(QStringLiteral("compression/level"))) {
        OptReadRel(settings, "compression/level", m_pCompressionSlider);
        // Taken from the slider after reading, not from the file, so the engine gets the level the
        // user sees. Without the key the engine keeps its level.
        MP_UI_SetCompressionLevel(OptLevel(m_pCompressionSlider));
        anythingChanged();
    }
    OptReadBool(settings, "compression/multithreadcompression", m_pMultithreadCompressionCheckBox);
    if (settings.contains(QStringLiteral("compression/undosave"))) {
        OptReadBool(settings, "compression/undosave", m_pUndoSaveCheckBox);
        MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
        anythingChanged();
    }
    OptReadIndex(settings, "compression/undoamountindex", m_pUndoMaxAmount);
    OptReadSpin(settings, "compression/undosafetymem", m_pUndoSafetyMemSpinBox, false);

    OptReadSpin(settings, "previewsize/value", m_pPreviewSizeSpinBox, true);
    // Both buttons are released first, so at most one ends up checked. Modes 1 and 2 determine the
    // size themselves and lock the spin box; any other number leaves it editable.
    if (settings.contains(QStringLiteral("previewsize/mode"))) {
        const int mode = settings.value(QStringLiteral("previewsize/mode")).toInt();
        m_pPreviewSizeSpinBox->setEnabled(true);
        m_pPreviewSize1to1Button->setChecked(false);
        m_pPreviewSizeFastButton->setChecked(false);
        if (mode == 1) m_pPreviewSize1to1Button->setChecked(true);
        if (mode == 2) m_pPreviewSizeFastButton->setChecked(true);
        if (mode == 1 || mode == 2) m_pPreviewSizeSpinBox->setEnabled(false);
        MP_UI_SetPreviewSizeMode(mode);
    }
    OptReadBool(settings, "ToolTips/enabled", m_pToolTipsCheckBox);
    {
        const QString key = QStringLiteral("ProgressBar/m_pProgressBarComboBox");
        // Handled apart from OptReadIndex() because a missing key means index 3 here, not the
        // current selection.
        const int index = settings.contains(key) ? settings.value(key).toInt() : 3;
        m_pProgressBarComboBox->SetCurrentIndex(index, true);
    }

    OptReadRel(settings, "quality/quality", m_pQualitySlider);
    OptReadRel(settings, "quality/kernelexp", m_pSuperquadricSlider);
    if (settings.contains(QStringLiteral("quality/samplerate"))) {
        const float rate = settings.value(QStringLiteral("quality/samplerate")).toFloat();
        bool any = false;
        for (int i = 0; i < kSampleRateCount; ++i) {
            // Compared with a tolerance because a decimal such as 0.65 need not come back from the
            // file bit for bit.
            const bool on = std::fabs(rate - kOptSampleRates[i]) < 0.01f;
            m_pSampleRateButton[i]->setChecked(on);
            any = any || on;
        }
        // A rate that matches no button, such as 0.9, selects 0.65, so one button is checked after
        // every read of this key.
        if (!any) m_pSampleRateButton[1]->setChecked(true);
        qualityChanged();
    }

    OptReadBool(settings, "luminance/auto", m_pLuminanceAutoCheckBox);
    m_pLuminancePerPixelCheckBox->setChecked(settings.value(QStringLiteral("luminance/perpixel")).toBool());
    // Sent even when the key is missing: the box is then unchecked by the line above and the
    // engine gets 0.
    MP_UI_SetSupersampling(m_pLuminancePerPixelCheckBox->isChecked() ? kOptSupersamplingWord : 0);
    updateLuminanceControls();
    // The preset key guards the three weights as well; without it they are not read. The preset is
    // selected before the sliders are set, so the stored weights have the last word.
    if (settings.contains(QStringLiteral("luminance/preset"))) {
        OptReadIndex(settings, "luminance/preset", m_pLuminancePresetsComboBox);
        OptReadRel(settings, "luminance/r", m_pLuminanceRSlider);
        OptReadRel(settings, "luminance/g", m_pLuminanceGSlider);
        OptReadRel(settings, "luminance/b", m_pLuminanceBSlider);
        luminanceUpdated();
    }
    OptReadIndex(settings, "mask/vrmode", m_pVRMaskComboBox);

    OptReadRel(settings, "fileformat/m_pFFjpgQualitySlider", m_pFFjpgQualitySlider);
    OptReadBool(settings, "fileformat/m_pFFjpgProgressiveCheckBox", m_pFFjpgProgressiveCheckBox);
    OptReadBool(settings, "fileformat/m_pFFjpgOptimizeCheckBox", m_pFFjpgOptimizeCheckBox);
    OptReadIndex(settings, "fileformat/m_pFFtifCompressionComboBox", m_pFFtifCompressionComboBox);
    OptReadIndex(settings, "fileformat/m_pFFpngCompressionComboBox", m_pFFpngCompressionComboBox);
    OptReadBool(settings, "fileformat/m_pFFpngInterlaceCheckBox", m_pFFpngInterlaceCheckBox);

    OptReadIndex(settings, "automatics/m_pAutoFirstImageComboBox", m_pAutoFirstImageComboBox);
    for (const SOptAutoBox& entry : kOptAutoBoxes) OptReadBool(settings, entry.key, this->*entry.box);
    // Without an entry this box is switched on whatever its state was, so messages are shown
    // unless the file says otherwise.
    if (!settings.contains(QStringLiteral("automatics/m_pAutoInfoBoxCheckBox"))) m_pAutoInfoBoxCheckBox->setChecked(true);
    // Has to come last, because it copies from the controls filled above.
    publishProgramOptions();
}

// ---- Applying -----------------------------------------------------------------------------

float HDROptionsWindow::checkedSampleRate() const {
    // Holds when no button is checked. If several were, the one with the highest index would win.
    float rate = 0.65f;
    for (int i = 0; i < kSampleRateCount; ++i)
        if (m_pSampleRateButton[i]->isChecked()) rate = kOptSampleRates[i];
    return rate;
}

// Gives the number stored under "previewsize/mode": 0 for the typed size, 1 for the 1:1 button, 2
// for the fast button, which wins if both are checked.
int HDROptionsWindow::previewSizeMode() const {
    int mode = 0;
    if (m_pPreviewSize1to1Button->isChecked()) mode = 1;
    if (m_pPreviewSizeFastButton->isChecked()) mode = 2;
    return mode;
}

// Writes every option to the file and hands the engine its share in the same pass, so a saved
// value and the running one come from the same control state.
void HDROptionsWindow::applyClicked() {
    m_bApplied = true;
    QSettings settings(optionsFilePath(), QSettings::IniFormat);
    // Starts from an empty set, which removes outdated keys. It also means that a new option must
    // be written below, or it disappears at the next apply.
    settings.clear();

    for (int i = 0; i < kPathCount; ++i)
        settings.setValue(QLatin1String(kOptPathKeys[i]), m_pPathLineEdit[i]->text());
    settings.setValue(QStringLiteral("external/useoriginalpath"), m_pUseOriginalPathCheckBox->isChecked());
    settings.setValue(QStringLiteral("external/saveformat"), m_pExportFormatComboBox->currentIndex());
    for (int i = 0; i < kEditorCount; ++i)
        settings.setValue(QLatin1String(kOptEditorPathKeys[i]), m_pExternalEditorLineEdit[i]->text());
    for (int i = 0; i < kEditorCount; ++i)
        settings.setValue(QLatin1String(kOptEditorNameKeys[i]), m_sExternalEditorName[i]);
    // Names may have been edited since the boxes were labelled, so the labels are renewed from the
    // saved names.
    for (int i = 0; i < kEditorCount; ++i) m_pExternalEditorCheckBox[i]->setText(m_sExternalEditorName[i]);
    settings.setValue(QStringLiteral("external/index"), m_iCurrentExternalEditor);
    settings.setValue(QStringLiteral("external/exportprefix"), m_pExportPrefixLineEdit->text());
    settings.setValue(QStringLiteral("external/exportsuffix"), m_pExportSuffixLineEdit->text());

    settings.setValue(QStringLiteral("gamma/value"), m_pGammaSpinBox->value());
    MP_UI_SetGamma(float(m_pGammaSpinBox->value()));
    settings.setValue(QStringLiteral("gamma/view"), m_pGammaViewCheckBox->isChecked());

    const QString locale = m_pLanguageComboBox->currentData(Qt::UserRole).toString();
    // The language is passed to the application state and gets no key here. With nothing selected
    // the locale is empty and the current language stays.
    if (CAppState* state = AppStateSingleton(); state && !locale.isEmpty()) state->SetLanguage(locale);

    // The numbers run against intuition: checked sends 0, unchecked sends 1. readOptions() relies
    // on the same meaning.
    MP_UI_SetCalcForceMode(m_pOpenCLCheckBox->checkState() == Qt::Checked ? 0 : 1);
    settings.setValue(QStringLiteral("OpenCL/activated"), int(m_pOpenCLCheckBox->checkState()));

    MP_UI_SetCompressionLevel(OptLevel(m_pCompressionSlider));
    // The position is stored, not the level, because the level loses the fraction: 0.35 would come
    // back from level 1 as 0.2.
    settings.setValue(QStringLiteral("compression/level"), m_pCompressionSlider->GetRelValue());
    settings.setValue(QStringLiteral("compression/multithreadcompression"),
                      m_pMultithreadCompressionCheckBox->isChecked());
    settings.setValue(QStringLiteral("compression/undosave"), m_pUndoSaveCheckBox->isChecked());
    MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
    anythingChanged();

    settings.setValue(QStringLiteral("compression/undoamountindex"), m_pUndoMaxAmount->currentIndex());
    settings.setValue(QStringLiteral("compression/undosafetymem"), m_pUndoSafetyMemSpinBox->value());
    settings.setValue(QStringLiteral("previewsize/value"), m_pPreviewSizeSpinBox->value());
    MP_UI_SetPreviewSize(float(m_pPreviewSizeSpinBox->value()));
    const int mode = previewSizeMode();
    settings.setValue(QStringLiteral("previewsize/mode"), mode);
    MP_UI_SetPreviewSizeMode(mode);

    settings.setValue(QStringLiteral("ToolTips/enabled"), int(m_pToolTipsCheckBox->checkState()));
    settings.setValue(QStringLiteral("ProgressBar/m_pProgressBarComboBox"), m_pProgressBarComboBox->currentIndex());

    const float q = m_pQualitySlider->GetRelValue();
    // The position is first moved into 0.25 to 1, so the multiplier never reaches zero, then bent
    // by the power. Position 0 gives about 0.13, 0.5 about 0.50 and 1 exactly 1.
    MP_UI_SetUnitKernelMultiplier(std::pow(q * 0.75f + 0.25f, 1.464f));
    settings.setValue(QStringLiteral("quality/quality"), q);
    const float k = m_pSuperquadricSlider->GetRelValue();
    // Runs in reverse: position 0 gives exponent 7, 0.5 gives 3.5 and 1 gives 0. The file keeps
    // the position, not the exponent.
    MP_UI_SetKernelExponent((1.0f - k) * 7.0f);
    settings.setValue(QStringLiteral("quality/kernelexp"), k);
    const float rate = checkedSampleRate();
    MP_UI_SetSampleRate(rate);
    settings.setValue(QStringLiteral("quality/samplerate"), rate);

    settings.setValue(QStringLiteral("luminance/auto"), m_pLuminanceAutoCheckBox->isChecked());
    settings.setValue(QStringLiteral("luminance/perpixel"), m_pLuminancePerPixelCheckBox->isChecked());
    settings.setValue(QStringLiteral("luminance/preset"), m_pLuminancePresetsComboBox->currentIndex());
    float r = m_pLuminanceRSlider->GetRelValue(), g = m_pLuminanceGSlider->GetRelValue(),
          b = m_pLuminanceBSlider->GetRelValue();
    MP_UI_SetLuminanceWeights(r, g, b);
    // The weights are read back so that sliders and file take what the engine actually holds,
    // should it have adjusted them.
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    m_pLuminanceRSlider->SetRelValue(r);
    m_pLuminanceGSlider->SetRelValue(g);
    m_pLuminanceBSlider->SetRelValue(b);
    settings.setValue(QStringLiteral("luminance/r"), r);
    settings.setValue(QStringLiteral("luminance/g"), g);
    settings.setValue(QStringLiteral("luminance/b"), b);

    settings.setValue(QStringLiteral("mask/vrmode"), m_pVRMaskComboBox->currentIndex());
    settings.setValue(QStringLiteral("fileformat/m_pFFjpgQualitySlider"), m_pFFjpgQualitySlider->GetRelValue());
    settings.setValue(QStringLiteral("fileformat/m_pFFjpgProgressiveCheckBox"), m_pFFjpgProgressiveCheckBox->isChecked());
    settings.setValue(QStringLiteral("fileformat/m_pFFjpgOptimizeCheckBox"), m_pFFjpgOptimizeCheckBox->isChecked());
    settings.setValue(QStringLiteral("fileformat/m_pFFtifCompressionComboBox"),
                      m_pFFtifCompressionComboBox->currentIndex());
    settings.setValue(QStringLiteral("fileformat/m_pFFpngCompressionComboBox"),
                      m_pFFpngCompressionComboBox->currentIndex());
    settings.setValue(QStringLiteral("fileformat/m_pFFpngInterlaceCheckBox"), m_pFFpngInterlaceCheckBox->isChecked());
    settings.setValue(QStringLiteral("automatics/m_pAutoFirstImageComboBox"), m_pAutoFirstImageComboBox->currentIndex());
    // Uses the same table as reading, so keys and boxes cannot drift apart.
    for (const SOptAutoBox& entry : kOptAutoBoxes)
        settings.setValue(QLatin1String(entry.key), (this->*entry.box)->isChecked());

    m_pApplyButton->setEnabled(false);
    // QSettings writes through a temporary file and renames it (atomic sync).
    settings.sync();
    // Comes after the weights were read back, so the published copies carry the engine's values
    // and not the raw slider input.
    publishProgramOptions();
}

void HDROptionsWindow::confirmClicked() {
    applyClicked();
    close();
}

void HDROptionsWindow::cancelClicked() {
    // Reading the file again replaces pending edits with the stored values and passes some of them
    // on to the engine.
    readOptions();
    // Sent after the read, since the editor names may just have changed back and listeners should
    // fetch the restored ones.
    emit editorNamesChanged();
    close();
}

// The series and the engine keep copies of the few controls they read without this window.
void HDROptionsWindow::publishProgramOptions() {
    // A reference to the shared options, so the assignments take effect directly. Called at the
    // end of resetting, reading and applying; code that changes these controls elsewhere has to
    // call it itself.
    SSeriesProgramOptions& options = SeriesProgramOptions();
    options.m_bSmartColorspace = m_pLuminanceAutoCheckBox->isChecked();
    options.m_bHDRGammaView = m_pGammaViewCheckBox->isChecked();
    options.m_bMultithreadCompression = m_pMultithreadCompressionCheckBox->isChecked();
    options.m_afLuminanceWeights[0] = m_pLuminanceRSlider->GetRelValue();
    options.m_afLuminanceWeights[1] = m_pLuminanceGSlider->GetRelValue();
    options.m_afLuminanceWeights[2] = m_pLuminanceBSlider->GetRelValue();
    MP_UI_SetMultithreadCompression(m_pMultithreadCompressionCheckBox->isChecked() ? 1 : 0);
    // The post-processing run reads the colour-space choice and the weights from the dock's
    // snapshot.
    if (g_pPostProcessingDock) g_pPostProcessingDock->publishPanelSnapshot();
}

// ---- Accessors ----------------------------------------------------------------------------

QString HDROptionsWindow::defaultPath(int index) const {
    // An index outside the table or a folder that no longer exists gives the current directory of
    // the process. The check is made at each call, so a folder deleted later is noticed.
    if (index < 0 || index >= kPathCount) return QDir::currentPath();
    const QString text = m_pPathLineEdit[index]->text();
    return QDir(text).exists() ? text : QDir::currentPath();
}

QString HDROptionsWindow::externalEditorPath(int index) const {
    // An empty result means the slot cannot be used. The file is tested at each call, so an editor
    // removed after saving is no longer offered.
    if (index < 0 || index >= kEditorCount) return QString();
    const QString text = m_pExternalEditorLineEdit[index]->text();
    if (text.isEmpty()) return QString();
    const QFileInfo info(text);
    if (!info.isFile() || !info.isExecutable()) return QString();
#ifdef Q_OS_WIN
    // Windows also counts scripts such as .bat as executable; only real programs are accepted
    // here, in any letter case, so "EDITOR.EXE" passes.
    if (!text.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) return QString();
#endif
    return text;
}

QString HDROptionsWindow::externalEditorName(int index) const {
    return index >= 0 && index < kEditorCount ? m_sExternalEditorName[index] : QString();
}

void HDROptionsWindow::setCurrentExternalEditor(int index) {
    // A bad index is ignored and the previous choice stays. A valid one changes only the window's
    // state until applyClicked() saves it.
    if (index < 0 || index >= kEditorCount) return;
    for (int i = 0; i < kEditorCount; ++i) m_pExternalEditorCheckBox[i]->setChecked(i == index);
    m_iCurrentExternalEditor = index;
}

// Like the other accessors, this reads the control itself, so an edit counts before it is applied.
QString HDROptionsWindow::exportPrefix() const { return m_pExportPrefixLineEdit->text(); }
QString HDROptionsWindow::exportSuffix() const { return m_pExportSuffixLineEdit->text(); }

// The cases must follow the order of the combo box entries. Every other index, including -1 for no
// selection, gives ".tiff".
QString HDROptionsWindow::exportFormat() const {
    switch (m_pExportFormatComboBox->currentIndex()) {
        case 0: return QStringLiteral(".tif");
        case 1: return QStringLiteral(".jpg");
        default: return QStringLiteral(".tiff");
    }
}

bool HDROptionsWindow::useOriginalPath() const { return m_pUseOriginalPathCheckBox->isChecked(); }

int HDROptionsWindow::UndoPointsForIndex(int index) {
    // The last count, 134217727, is in practice no limit, and index 5 is the default. An index
    // outside the table gives the smallest count, 1.
    static const int kCounts[6] = {1, 5, 10, 20, 50, (1 << 27) - 1};
    return index >= 0 && index < 6 ? kCounts[index] : 1;
}

int HDROptionsWindow::maxUndoPoints() const { return UndoPointsForIndex(m_pUndoMaxAmount->currentIndex()); }

double HDROptionsWindow::undoSafetyMemGB() const { return m_pUndoSafetyMemSpinBox->value(); }

// Only passes the slider values to the engine. Unlike applyClicked() it neither reads them back
// nor saves or publishes them.
void HDROptionsWindow::applyLuminanceWeights() {
    MP_UI_SetLuminanceWeights(m_pLuminanceRSlider->GetRelValue(), m_pLuminanceGSlider->GetRelValue(),
                              m_pLuminanceBSlider->GetRelValue());
}

// The sliders must be set first, because applyLuminanceWeights() takes its values from them and
// not from the arguments.
void HDROptionsWindow::setLuminanceWeights(float r, float g, float b) {
    m_pLuminanceRSlider->SetRelValue(r);
    m_pLuminanceGSlider->SetRelValue(g);
    m_pLuminanceBSlider->SetRelValue(b);
    applyLuminanceWeights();
}

// Follows the check box directly, so ticking it works at once, without apply.
bool HDROptionsWindow::AlwaysShowSecurityQueries() const { return m_pAutoSafeBoxCheckBox->isChecked(); }
bool HDROptionsWindow::AlwaysShowInformation() const { return m_pAutoInfoBoxCheckBox->isChecked(); }
