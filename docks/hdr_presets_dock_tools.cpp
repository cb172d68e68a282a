// The presets dock's tools that reach outside the dock: preset import with its report and export
// (files chosen by the user), and the services they use, with the dock's host as default.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <iostream>

#include "app/app_state.h"
#include "core/mp_settings.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_window_services.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/presets/pp_user_presets.h"

namespace {

// Resolves a replaceable set of service functions and runs preset export and import on top of it.
// One static set is shared by all docks; toolHooks() copies it at each call and fills the empty
// members with file dialogs or calls to this dock's host. Export takes the highlighted tile's
// preset, asks for a file name and saves it. Import checks each chosen file, copies the new ones
// to numbered user files, gives each a tile and gathers every outcome in one report, shown at the
// end.
SPresetToolHooks& PresetToolHooksSlot() {
    static SPresetToolHooks hooks;
    return hooks;
}

const QString kPresetFilter = QStringLiteral("ini (*.ini)");

}  // namespace

// Replaces the whole set, for every dock at once. A member left empty falls back to its default at
// the next toolHooks() call, so passing a default-constructed set brings the normal behaviour
// back.
void HDRPresetsDockWidget::setToolHooks(const SPresetToolHooks& hooks) { PresetToolHooksSlot() = hooks; }

// The defaults go into a copy and never into the shared slot, because they capture this dock and
// its host as raw pointers. Use the returned set at once; it must not outlive either of them.
SPresetToolHooks HDRPresetsDockWidget::toolHooks() const {
    SPresetToolHooks h = PresetToolHooksSlot();
    auto* dock = const_cast<HDRPresetsDockWidget*>(this);
    IPresetsDockHost* host = &m_rHost;
    if (!h.getOpenFileNames)
        h.getOpenFileNames = [dock](const QString& caption, const QString& folder, const QString& filter) {
            // Qt reads the preselected filter from this variable and writes the user's choice
            // back, so it has to be a local copy.
            QString selected = filter;
            return QFileDialog::getOpenFileNames(dock, caption, folder, filter, &selected);
        };
    if (!h.getSaveFileName)
        h.getSaveFileName = [dock](const QString& caption, const QString& proposed, const QString& filter) {
            QString selected = filter;
            return QFileDialog::getSaveFileName(dock, caption, proposed, filter, &selected);
        };
    if (!h.getExistingDirectory)
        h.getExistingDirectory = [dock](const QString& caption, const QString& folder) {
            return QFileDialog::getExistingDirectory(dock, caption, folder, QFileDialog::ShowDirsOnly);
        };
    if (!h.dialogFolder) h.dialogFolder = [host] { return host->DialogFolder(); };
    if (!h.currentImage)
        h.currentImage = [host](int& width, int& height) -> quint16* {
            // Zeroed first, so the caller gets a defined size even if the host supplies no image
            // and leaves them alone.
            width = height = 0;
            return host->CurrentImage(width, height);
        };
    if (!h.masterImage)
        h.masterImage = [host](int& width, int& height) -> quint16* {
            width = height = 0;
            return host->MasterImage(width, height);
        };
    if (!h.writeImage)
        h.writeImage = [host](const QString& file, const quint16* pixels, int width, int height) {
            return host->WriteImage(file, pixels, width, height);
        };
    if (!h.browser) h.browser = [host] { return host->AlgorithmBrowser(); };
    if (!h.previewMode) h.previewMode = [] { return AppStateSingleton() && AppStateSingleton()->m_bPreviewMode; };
    if (!h.togglePreviewMode) h.togglePreviewMode = [host] { host->TogglePreviewMode(); };
    if (!h.saveViewState) h.saveViewState = [host] { host->SaveViewState(); };
    if (!h.restoreViewState) h.restoreViewState = [host] { host->RestoreViewState(); };
    return h;
}

// ---- Export ------------------------------------------------------------------------------------

void HDRPresetsDockWidget::exportButtonClicked() {
    HDRPresetGroupBox* selected = nullptr;
    // There is no break: if several tiles were highlighted, the last one would be exported.
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->isHighlighted()) selected = tile;
    if (!selected || !selected->postProcessing()) return;
    CPostProcessing* pp = selected->postProcessing();
    QString name = pp->categoryDisplayName();
    if (name.isEmpty()) name = tr("MyPreset");
    const QString file = toolHooks().getSaveFileName(tr("Preset exportieren"),
                                                     toolHooks().dialogFolder() + QLatin1Char('/') + name, kPresetFilter);
    // An empty name means the dialog was cancelled. Usage is counted only after this point, but
    // before the outcome of the save is known.
    if (file.isEmpty()) return;
    m_rServices.CountUsage(QStringLiteral("m_iPresetsExported"));
    m_rServices.ReportUsageEvent(QStringLiteral("0604_PresetExport"));
    // A system or add-on preset leaves as a user preset with the export's time stamp; the
    // tile's own preset and file stay as they are.
    const int stamp = pp->m_iTimeStamp;
    const QString category = pp->category();
    const bool written = pp->saveToFile(file, true);
    // Put back before the result is looked at, so a failed export restores them too.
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
    // The user folder may not exist before the first import, and the copies below need it.
    QDir().mkpath(userSettingsPath());
    for (QString path : files) {
        // One kind of separator makes the name search work: "C:\a\b.ini" becomes "C:/a/b.ini" and
        // gives "b.ini". Without a slash lastIndexOf returns -1 and the whole string is the name.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const int cls = checkPresetFile(path);
        if (cls != PPUserPresets::eImportNew) {
            report.addClass(cls, name);
            continue;
        }
        // Asked anew for each file, since the copy before it has taken its number by now.
        const QString target = createNewPresetFilePath();
        if (!ops.copy(path, target)) {
            // Nothing was imported: no tile, and the report says so.
            // The target was free before: whatever the failed copy left there is its own.
            if (QFileInfo::exists(target)) ops.remove(target);
            report.addFailed(name);
            continue;
        }
        m_rServices.CountUsage(QStringLiteral("m_iPresetsImported"));
        m_rServices.ReportUsageEvent(QStringLiteral("0603_PresetImport"));
        showNewUserPreset(target);
        report.addClass(cls, name);
    }
    // Once after the loop, as the tags depend on the complete set of presets.
    FillFilterTagComboBoxFromPresets();
    HDRMessageBox box(this, QMessageBox::Information, tr("Preset Import Messagetitle"), report.html(), QString(),
                      tr("Ok"));
    box.setStyleSheet(QLatin1String(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                                  : "QPushButton{min-width:80px; min-height: 30px}"));
    GUI::ExecMessageBox(box);
}
