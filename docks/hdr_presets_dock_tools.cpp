// The presets dock's tools that reach outside the dock: preset import with its report and export
// (files chosen by the user), and the services they use, with the main window's as defaults.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <iostream>

#include "app/app_state.h"
#include "core/mp_settings.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/presets/pp_user_presets.h"

namespace {

SPresetToolHooks& PresetToolHooksSlot() {
    static SPresetToolHooks hooks;
    return hooks;
}

SPresetToolHooks DefaultPresetToolHooks() {
    SPresetToolHooks h;
    h.getOpenFileNames = [](const QString& caption, const QString& folder, const QString& filter) {
        QString selected = filter;
        return QFileDialog::getOpenFileNames(g_pPresetsDockWidget, caption, folder, filter, &selected);
    };
    h.getSaveFileName = [](const QString& caption, const QString& proposed, const QString& filter) {
        QString selected = filter;
        return QFileDialog::getSaveFileName(g_pPresetsDockWidget, caption, proposed, filter, &selected);
    };
    h.getExistingDirectory = [](const QString& caption, const QString& folder) {
        return QFileDialog::getExistingDirectory(g_pPresetsDockWidget, caption, folder, QFileDialog::ShowDirsOnly);
    };
    h.dialogFolder = [] {
        return g_pMainWindow ? g_pMainWindow->getLastSaveValue(QStringLiteral("lastDialogPath")) : QDir::homePath();
    };
    h.currentImage = [](int& width, int& height) -> quint16* {
        width = height = 0;
        return g_pMainWindow ? g_pMainWindow->getCurrentImage(width, height) : nullptr;
    };
    h.masterImage = [](int& width, int& height) -> quint16* {
        width = height = 0;
        return g_pMainWindow ? g_pMainWindow->getMasterImage(width, height) : nullptr;
    };
    h.writeImage = [](const QString& file, const quint16* pixels, int width, int height) {
        return g_pMainWindow && g_pMainWindow->writeResultImage(file, pixels, 100, false, nullptr, width, height,
                                                                QString(), nullptr);
    };
    h.browser = []() -> HDRAlgorithmBrowser* { return g_pMainWindow ? g_pMainWindow->m_pAlgorithmBrowser : nullptr; };
    h.previewMode = [] { return AppStateSingleton() && AppStateSingleton()->m_bPreviewMode; };
    h.togglePreviewMode = [] {
        if (g_pMainWindow && g_pMainWindow->m_pImagePreview && g_pMainWindow->m_pImagePreview->m_pPreviewModeButton)
            g_pMainWindow->m_pImagePreview->m_pPreviewModeButton->toggle();
    };
    h.saveViewState = [] {
        if (g_pMainWindow && g_pMainWindow->m_pImagePreview) g_pMainWindow->m_pImagePreview->saveViewState();
    };
    h.restoreViewState = [] {
        if (g_pMainWindow && g_pMainWindow->m_pImagePreview) g_pMainWindow->m_pImagePreview->restoreViewState();
    };
    return h;
}

void PresetToolsCount(const char* counter) {
    if (g_pMainWindow && g_pMainWindow->m_pHDRStatistic) g_pMainWindow->m_pHDRStatistic->Count(QString::fromLatin1(counter), 1);
}

void PresetToolsUsage(const char* code) {
    if (g_pMainWindow) g_pMainWindow->reportUsageEvent(QString::fromLatin1(code));
}

const QString kPresetFilter = QStringLiteral("ini (*.ini)");

}  // namespace

void HDRPresetsDockWidget::setToolHooks(const SPresetToolHooks& hooks) {
    const SPresetToolHooks d = DefaultPresetToolHooks();
    SPresetToolHooks& h = PresetToolHooksSlot();
    h = hooks;
    if (!h.getOpenFileNames) h.getOpenFileNames = d.getOpenFileNames;
    if (!h.getSaveFileName) h.getSaveFileName = d.getSaveFileName;
    if (!h.getExistingDirectory) h.getExistingDirectory = d.getExistingDirectory;
    if (!h.dialogFolder) h.dialogFolder = d.dialogFolder;
    if (!h.currentImage) h.currentImage = d.currentImage;
    if (!h.masterImage) h.masterImage = d.masterImage;
    if (!h.writeImage) h.writeImage = d.writeImage;
    if (!h.browser) h.browser = d.browser;
    if (!h.previewMode) h.previewMode = d.previewMode;
    if (!h.togglePreviewMode) h.togglePreviewMode = d.togglePreviewMode;
    if (!h.saveViewState) h.saveViewState = d.saveViewState;
    if (!h.restoreViewState) h.restoreViewState = d.restoreViewState;
}

const SPresetToolHooks& HDRPresetsDockWidget::toolHooks() {
    if (!PresetToolHooksSlot().currentImage) setToolHooks({});
    return PresetToolHooksSlot();
}

// ---- Export ------------------------------------------------------------------------------------

void HDRPresetsDockWidget::exportButtonClicked() {
    HDRPresetGroupBox* selected = nullptr;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->isHighlighted()) selected = tile;
    if (!selected || !selected->postProcessing()) return;
    CPostProcessing* pp = selected->postProcessing();
    QString name = pp->categoryDisplayName();
    if (name.isEmpty()) name = tr("MyPreset");
    const QString file = toolHooks().getSaveFileName(tr("Preset exportieren"),
                                                     toolHooks().dialogFolder() + QLatin1Char('/') + name, kPresetFilter);
    if (file.isEmpty()) return;
    PresetToolsCount("m_iPresetsExported");
    PresetToolsUsage("0604_PresetExport");
    // A system or add-on preset leaves as a user preset with the export's time stamp; the
    // tile's own preset and file stay as they are.
    const int stamp = pp->m_iTimeStamp;
    const QString category = pp->category();
    const bool written = pp->saveToFile(file, true);
    pp->m_iTimeStamp = stamp;
    pp->setCategory(category);
    if (!written)
        reportPresetFileFailure(tr("Die Voreinstellung konnte nicht als \"%1\" exportiert werden.").arg(file.toHtmlEscaped()));
}

// ---- Import ------------------------------------------------------------------------------------

void HDRPresetsDockWidget::importButtonClicked() {
    const QStringList files = toolHooks().getOpenFileNames(tr("Presets importieren"), toolHooks().dialogFolder(),
                                                           kPresetFilter);
    if (files.isEmpty()) return;
    PPUserPresets::CImportReport report;
    const PPUserPresets::SFileOps& ops = PPUserPresets::FileOps();
    QDir().mkpath(userSettingsPath());
    for (QString path : files) {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const int cls = checkPresetFile(path);
        if (cls != PPUserPresets::eImportNew) {
            report.addClass(cls, name);
            continue;
        }
        const QString target = createNewPresetFilePath();
        if (!ops.copy(path, target)) {
            // Nothing was imported: no tile, and the report says so.
            // The target was free before: whatever the failed copy left there is its own.
            if (QFileInfo::exists(target)) ops.remove(target);
            report.addFailed(name);
            continue;
        }
        PresetToolsCount("m_iPresetsImported");
        PresetToolsUsage("0603_PresetImport");
        showNewUserPreset(target);
        report.addClass(cls, name);
    }
    FillFilterTagComboBoxFromPresets();
    HDRMessageBox box(this, QMessageBox::Information, tr("Preset Import Messagetitle"), report.html(), QString(),
                      tr("Ok"));
    box.setStyleSheet(QLatin1String(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                                  : "QPushButton{min-width:80px; min-height: 30px}"));
    GUI::ExecMessageBox(box);
}
