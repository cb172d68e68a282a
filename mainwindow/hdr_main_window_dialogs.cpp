// The file dialogs that the texture library, the image choosers and the curve pickers open
// through the main window: texture databases (".tdb"), single images and curve files (".ini").
// Each starts in the last dialog folder unless the options name a folder for its kind of file;
// a choice is remembered as the last dialog folder only while the options name none.
#include <QFileDialog>

#include "hdr_main_window.h"
#include "helper_files.h"
#include "options/hdr_options_window.h"

namespace {

// What sets one dialog apart from the others.
struct SFileDialogKind {
    bool save;
    QString conditionFolder;    // set: start in the replacement folder and remember nothing
    QString replacementFolder;
    QString fallbackFolder;     // the start folder when all else is empty
    QString caption;
    QString filter;
    QString defaultName;        // save dialogs: the name proposed in the start folder
};

QString InFolder(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + "/" + name;
}

QString RunFileDialog(HDRMainWindow* window, const SFileDialogKind& kind, const QString& lastFolder,
                      const QString& handOverFolder) {
    QString folder = kind.conditionFolder.isEmpty() ? lastFolder : kind.replacementFolder;
    if (folder.isEmpty()) folder = kind.fallbackFolder;
    if (!handOverFolder.isEmpty()) folder = handOverFolder;
    const QString file =
        kind.save ? window->askSaveFileName(kind.caption, InFolder(folder, kind.defaultName), kind.filter, nullptr)
                  : window->askOpenFileName(kind.caption, folder, kind.filter);
    if (!file.isEmpty() && kind.conditionFolder.isEmpty()) window->setLastSaveValue(file, "lastDialogPath", true);
    return file;
}

}  // namespace

QString HDRMainWindow::optionsSingleImagePath() const {
    return m_pOptionsWindow ? m_pOptionsWindow->singleImagePath() : QString();
}

QString HDRMainWindow::optionsSeriesPath() const {
    return m_pOptionsWindow ? m_pOptionsWindow->seriesPath() : QString();
}

QString HDRMainWindow::askOpenFileName(const QString& caption, const QString& folder, const QString& filter) {
    if (const auto& standIn = standIns().openFileName()) return standIn(caption, folder, filter);
    return QFileDialog::getOpenFileName(this, caption, folder, filter);
}

// The texture-database dialogs start in the presets folder while a single-images folder is set.
QString HDRMainWindow::selectTextureDatabaseFile(bool save) {
    const SFileDialogKind kind{save,
                               optionsSingleImagePath(),
                               m_pOptionsWindow ? m_pOptionsWindow->presetsPath() : QString(),
                               QString(),
                               save ? tr("Texturdatenbank speichern") : tr("Texturdatenbank einladen"),
                               tr("Texture Database (*.tdb)"),
                               save ? tr("My Texturdatabase") : QString()};
    return RunFileDialog(this, kind, getLastSaveValue("lastDialogPath"), QString());
}

QString HDRMainWindow::selectTextureDatabaseSaveFile() { return selectTextureDatabaseFile(true); }

QString HDRMainWindow::selectTextureDatabaseOpenFile() { return selectTextureDatabaseFile(false); }

QString HDRMainWindow::selectImageFileToOpen() {
    const QString single = optionsSingleImagePath();
    const SFileDialogKind kind{false, single, single, Helper::GetPicturesLocation(), tr("Bild einladen"),
                               m_Filters.image, QString()};
    return RunFileDialog(this, kind, getLastSaveValue("lastDialogPath"), m_Paths.imageFolder);
}

QString HDRMainWindow::selectCurveFileToOpen() {
    const QString presets = m_pOptionsWindow ? m_pOptionsWindow->presetsPath() : QString();
    const SFileDialogKind kind{false, presets, presets, m_Paths.userSettings, tr("Kurvendatei einladen"),
                               tr("Kuvendatei") + " (*.ini)", QString()};
    return RunFileDialog(this, kind, getLastSaveValue("lastDialogPath"), QString());
}

QString HDRMainWindow::selectCurveFileToSave() {
    const QString presets = m_pOptionsWindow ? m_pOptionsWindow->presetsPath() : QString();
    const SFileDialogKind kind{true, presets, presets, m_Paths.userSettings, tr("Kurvendatei speichern"),
                               tr("Kuvendatei") + " (*.ini)", tr("My Curve")};
    return RunFileDialog(this, kind, getLastSaveValue("lastDialogPath"), QString());
}
