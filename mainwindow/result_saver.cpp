// Saving the result image and handing it to other programs (see result_saver.h).
#include "result_saver.h"

#include <FreeImage.h>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <iostream>
#include <unistd.h>

#include "app/checked_ini.h"
#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "gui_dialogs.h"
#include "app/cropdata.h"
#include "mp_engine.h"
#include "resultwriter.h"

namespace {

// Writes the result image to a file and passes such files on to an external program or a filter
// host. saveResultImage() settles the path and format, leaves a reduced preview mode if wanted,
// has the host write the picture and reports a failure. saveResultImageAndSendTo() chooses a
// folder and name, saves through saveResultImage() with bSendTo set, and then either starts the
// program or checks the file and closes for the filter host. The window is reached through the
// callbacks in m_Host, most of which are tested before use because they may be unset. Previews
// paused at the start of a save are restarted on each return path.
struct SSaveFormat {
    const char* filter;
    const char* ending;
};
// Index = the value of "lastSavedFormat".
const SSaveFormat kSaveFormats[] = {
    {"TIF 8-Bit (*.tif)", ".tif"},       {"Jpeg 8-Bit (*.jpg)", ".jpg"},
    {"TIFF 16-Bit (*.tiff)", ".tiff"},   {"Radiance RGBE (*.hdr)", ".hdr"},
    {"Open EXR (*.exr)", ".exr"},        {"TIFF 32-Bit (*.tif32 *.tif)", ".tif32"},
    {"Portable Floatmap 32-Bit (*.pfm)", ".pfm"}, {"PNG 16-Bit (*.png)", ".png"},
    {"Jpeg 16-Bit (*.jp2)", ".jp2"},     {"PPM 16-Bit (*.ppm)", ".ppm"},
};
// Bounds the table search and the remembered index. That index is stored in the settings as a
// number, so moving or inserting rows would change what an already stored value selects; a new row
// belongs at the end.
constexpr int kFormatCount = int(sizeof(kSaveFormats) / sizeof(kSaveFormats[0]));

// Shows a notice with a single "Ok" button, whose minimum size grows on screens at least 3840
// pixels wide.
void SaveNotice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    HDRMessageBox box(parent, icon, title, text, QString(), QCoreApplication::translate("HDRMainWindow", "Ok"));
    box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                    : "QPushButton{min-width:80px; min-height: 30px}");
    GUI::ExecMessageBox(box);
}

// Translates at run time a literal that QT_TRANSLATE_NOOP only marks for the translation tools.
// The context must be "HDRMainWindow" in both places, or the lookup finds nothing and returns the
// source text.
QString SaverText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

// The ending a dialog filter stands for: its first pattern ("TIFF 32-Bit (*.tif32 *.tif)" gives
// ".tif32"); empty when it names none.
QString FilterEnding(const QString& filter) {
    // The literal star and dot keep the descriptive part of a filter, such as "8-Bit", from
    // matching. An empty filter, used when the remembered index is out of range, gives an empty
    // ending.
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// The size of the image in a written file, read from its header; false when it is no image.
bool WrittenImageSize(const QString& path, int* width, int* height) {
    const QByteArray name = QFile::encodeName(path);
    // The file's content decides first; its name is used only when the content is not recognised.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(name.constData());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return false;
    // FIF_LOAD_NOPIXELS asks for the header without decoding the pixels. The bitmap must still be
    // unloaded once its size has been read.
    FIBITMAP* bitmap = FreeImage_Load(format, name.constData(), FIF_LOAD_NOPIXELS);
    if (!bitmap) return false;
    *width = int(FreeImage_GetWidth(bitmap));
    *height = int(FreeImage_GetHeight(bitmap));
    FreeImage_Unload(bitmap);
    return true;
}

}  // namespace

// Finds the table row by the path's ending, ignoring case. The dot is part of each ending and the
// match is at the very end, so "a.tif" gives 0, "a.tiff" 2 and "a.TIF32" 5, whatever the row
// order. An ending outside the table, such as ".jpeg", gives -1.
int CResultSaver::saveFormatIndex(const QString& path) {
    const QString lower = path.toLower();
    for (int i = 0; i < kFormatCount; ++i)
        if (lower.endsWith(QLatin1String(kSaveFormats[i].ending))) return i;
    return -1;
}

// Saves to FilePath, or asks for crop and file name when it is empty. With bSendTo neither the
// dialog folder nor the format is remembered, so an export leaves the user's last choices alone.
// The function that pausePreviews returns is called without a test and must therefore be callable.
bool CResultSaver::saveResultImage(QString FilePath, bool bSendTo) {
    const std::function<void()> restartPreviews =
        m_Host.pausePreviews ? m_Host.pausePreviews() : std::function<void()>([] {});

    const QString storeFile = m_Host.settingsFolder + "lastsaveformat.ini";
    // Row 1, JPEG, is the default when nothing is stored. A stored text that is no number reads as
    // 0, and a number beyond the table is kept, which is why each use of format below is checked
    // against kFormatCount.
    uint format = 1;
    if (QFileInfo::exists(storeFile)) CheckedIni::Screen(storeFile, "CResultSaver::saveResultImage()");
    // Existence is tested again after the screening, so a file that is no longer there simply
    // leaves the default.
    if (QFileInfo::exists(storeFile)) {
        QSettings store(storeFile, QSettings::IniFormat);
        if (store.contains("lastSavedFormat")) format = store.value("lastSavedFormat").toUInt();
    }

    // The crop window's record for the writer (mode 0, before the save dialog).
    SCropData crop;
    if (FilePath.isEmpty()) {
        if (m_Host.askCrop && !m_Host.askCrop(&crop)) {
            restartPreviews();
            return false;
        }
        QString selected = format < uint(kFormatCount) ? QString(kSaveFormats[format].filter) : QString();
        const QString folder = m_Host.lastDialogFolder ? m_Host.lastDialogFolder() : QString();
        // The suggested name carries the preselected type's ending.
        const QString initial = folder + "/" + (m_Host.resultFileName ? m_Host.resultFileName() : QString()) +
                                FilterEnding(selected);
        // selected goes in as the preselected filter and comes back as the one the user chose; the
        // ending added below depends on it.
        FilePath = m_Host.askSaveFile ? m_Host.askSaveFile(initial, &selected) : QString();
        if (!FilePath.isEmpty() && !bSendTo && m_Host.setLastSaveValue)
            m_Host.setLastSaveValue(FilePath, "lastDialogPath", true);
        // A name typed without a known ending takes the type chosen in the dialog, else the
        // remembered one.
        if (!FilePath.isEmpty() && ResultFormatOf(FilePath).id == EResultFormat::None) {
            // With the filter "TIFF 32-Bit (*.tif32 *.tif)" the name "photo" becomes
            // "photo.tif32". If neither the filter nor the remembered row gives an ending that
            // ResultFormatOf knows, the name stays as typed and is refused further down.
            QString ending = FilterEnding(selected);
            if (ResultFormatOf(ending).id == EResultFormat::None && format < uint(kFormatCount))
                ending = QLatin1String(kSaveFormats[format].ending);
            if (ResultFormatOf(ending).id != EResultFormat::None) FilePath += ending;
        }
    }
    if (FilePath.isEmpty()) {
        restartPreviews();
        return false;
    }
    // This also covers a path passed in by the caller, which has not been through the completion
    // above.
    if (ResultFormatOf(FilePath).id == EResultFormat::None) {
        std::cout << "saveResultImage: no file type for " << FilePath.toStdString() << std::endl;
        SaveNotice(m_Host.dialogParent, QMessageBox::Warning,
                   SaverText(QT_TRANSLATE_NOOP("HDRMainWindow", "Speichern fehlgeschlagen")),
                   SaverText(QT_TRANSLATE_NOOP("HDRMainWindow",
                                               "Der Dateiname nennt kein bekanntes Bildformat (zum Beispiel .jpg, "
                                               ".tif, .tiff, .png):")) +
                       "\n" + QDir::toNativeSeparators(FilePath));
        restartPreviews();
        return false;
    }
    if (!bSendTo) {
        // The format is remembered before anything is written, so the choice is kept even when the
        // save fails later. A path whose ending is not in the table leaves the stored value
        // unchanged.
        const int index = saveFormatIndex(FilePath);
        if (index >= 0 && m_Host.setLastSaveValue)
            m_Host.setLastSaveValue(QString::number(index), "lastSavedFormat", false);
    }

    // An unset callback counts as no image. Past this point hasSeriesImage is known to be set, so
    // the later call needs no such test.
    if (!m_Host.hasSeriesImage || !m_Host.hasSeriesImage()) {
        restartPreviews();
        return false;
    }

    // A display computed at preview size is computed again at full size for the file: at once
    // with the options' check box on (its default), else when the user says so. The preview
    // mode comes back after the save.
    bool fullSizeForSave = false;
    if (AppStateSingleton()->m_bPreviewMode && MP_UI_GetPreviewScalingFactor() < 1.0f &&
        m_Host.optionChecked && m_Host.optionChecked("automatics/m_pAutoSaveImagePreviewModeCheckBox", true)) {
        fullSizeForSave = true;
        if (m_Host.setPreviewMode) m_Host.setPreviewMode(false);
    } else if (AppStateSingleton()->m_bPreviewMode && MP_UI_GetPreviewScalingFactor() < 1.0f) {
        // Reached when the option is off or cannot be asked. Answering no leaves the preview mode
        // as it is, and the save goes on.
        HDRMessageBox box(
            m_Host.dialogParent, QMessageBox::Question, QCoreApplication::translate("HDRMainWindow", "Warnung"),
            bSendTo ? QCoreApplication::translate("HDRMainWindow", "Preview-Modus! Neu berechnen für SendTo?")
                    : QCoreApplication::translate("HDRMainWindow", "Preview-Modus! Neu berechnen?"),
            QCoreApplication::translate("HDRMainWindow", "Ja"), QCoreApplication::translate("HDRMainWindow", "Nein"));
        box.setDefaultYes();
        box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:80px; min-height: 20px}"
                                                        : "QPushButton{min-width:110px; min-height: 30px}");
        GUI::ExecMessageBox(box);
        fullSizeForSave = box.isYesClicked();
        if (fullSizeForSave && m_Host.setPreviewMode) m_Host.setPreviewMode(false);
    }
    // Switches the preview mode on again when the function is left, by whichever return, but only
    // if it was switched off for this save. Being a destructor, it runs after the
    // restartPreviews() call that precedes each return.
    struct SPreviewModeBack {
        const SHost& host;
        bool active;
        ~SPreviewModeBack() {
            if (active && host.setPreviewMode) host.setPreviewMode(true);
        }
    } previewModeBack{m_Host, fullSizeForSave};
    // Asked a second time because a question to the user and a change of mode may lie between the
    // two tests.
    if (!m_Host.hasSeriesImage()) {
        restartPreviews();
        return false;
    }
    // Fetched only after the mode change, so that pixels and size belong to the state that is to
    // be saved.
    const SPicture picture = m_Host.picture ? m_Host.picture() : SPicture();
    const int width = picture.width;
    const int height = picture.height;
    const quint16* pixels = picture.pixels;
    const bool fromSeries = picture.fromSeries;
    const QString masterFile = m_Host.masterFile ? m_Host.masterFile() : QString();
    if (m_Host.countUsage) m_Host.countUsage("m_iImagesSaved");
    bool written = false;
    {
        HDRProgressThread progress(1, 0);
        BeginProgressStep(4, false);
        PostProgressMessage(4, QCoreApplication::translate("HDRMainWindow", "Speichern wird vorbereitet."), 0);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild speichern"));
        // The writer gets the crop record only if it asks for something: a crop, a scaling or a
        // text. Otherwise it gets null. When a path was passed in, askCrop has not been called and
        // the record is as constructed.
        const bool useCrop = crop.bCrop || crop.bScale || !crop.strText.isEmpty();
        written = m_Host.writeImage &&
                  m_Host.writeImage(FilePath, pixels, fromSeries, width, height, masterFile, useCrop ? &crop : nullptr);
        FinishProgress();
    }
    std::cout << "saveResultImage: " << FilePath.toStdString() << (written ? " written" : " not written") << std::endl;
    if (!written) {
        // Told by the window that stays: the progress window is gone by now.
        const QString reason = m_Host.writeError ? m_Host.writeError() : QString();
        SaveNotice(m_Host.dialogParent, QMessageBox::Warning,
                   SaverText(QT_TRANSLATE_NOOP("HDRMainWindow", "Speichern fehlgeschlagen")),
                   SaverText(QT_TRANSLATE_NOOP("HDRMainWindow", "Das Ergebnisbild konnte nicht gespeichert werden:")) +
                       "\n" + QDir::toNativeSeparators(ResultStoredName(FilePath)) +
                       (reason.isEmpty() ? QString() : "\n" + reason));
    }
    // The optimiser learns from results that were saved, never from a failed save.
    if (written && m_Host.afterSave && !m_Host.afterSave())
        std::cout << "saveResultImage: the optimiser's trends could not be stored" << std::endl;
    restartPreviews();
    // A failure in afterSave is only logged; the return value speaks for the image file alone.
    return written;
}

// ---- Sending --------------------------------------------------------------------------------

QString CResultSaver::exportFolder() {
    // Private to the user: a folder of another user, or a link, in the shared temporary folder
    // is not used.
    const QString folder = QDir::tempPath() + "/" + "LUMORAQuorvaneExport/";
    // The outcome of mkpath is not needed, since the checks below also catch a folder that could
    // not be created.
    QDir().mkpath(folder);
    // The path is given without the closing slash so that it names the entry itself; with the
    // slash a link would be followed to its target.
    const QFileInfo info(QDir::tempPath() + "/" + "LUMORAQuorvaneExport");
    if (info.isSymLink() || !info.isDir() || info.ownerId() != uint(::getuid())) return QString();
    // Full access for the owner and none for others, set only once the folder is known to belong
    // to this user. An empty return value tells the caller that the folder is refused.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// Starts the program without waiting for it, so true means started, not finished. The program must
// be given as the path of an executable file: a bare command name is not searched for in PATH.
bool CResultSaver::startExternalProgram(const QString& program, const QStringList& arguments) {
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
        std::cout << "startExternalProgram: program not found: " << program.toStdString() << std::endl;
        SaveNotice(m_Host.dialogParent, QMessageBox::Warning,
                   QCoreApplication::translate("HDRMainWindow", "Export nicht möglich"),
                   QCoreApplication::translate("HDRMainWindow", "Das Programm wurde nicht gefunden:") + "\n" +
                       QDir::toNativeSeparators(program));
        return false;
    }
    // The arguments go over as a list and through no shell, so spaces in a file path need no
    // quoting.
    if (!QProcess::startDetached(program, arguments)) {
        std::cout << "startExternalProgram: cannot start " << program.toStdString() << std::endl;
        SaveNotice(m_Host.dialogParent, QMessageBox::Warning,
                   QCoreApplication::translate("HDRMainWindow", "Export nicht möglich"),
                   QCoreApplication::translate("HDRMainWindow", "Das Programm konnte nicht gestartet werden:") + "\n" +
                       QDir::toNativeSeparators(program));
        return false;
    }
    return true;
}

// Saves the result for another program in one of three places: the filter host's agreed file, the
// folder of the source picture, or the private export folder. In filter mode ExternalEditor and
// useOriginalPath are ignored, and format is replaced by the ending of the host's file.
bool CResultSaver::saveResultImageAndSendTo(QString ExternalEditor, bool useOriginalPath, QString format) {
    const bool filter = m_Host.filterPlugin && m_Host.filterPlugin();
    if (!filter) {
        // No file is written for a program that is not there.
        const QFileInfo info(ExternalEditor);
        // Nothing is started here: the callee repeats the same test, shows its notice and returns
        // false.
        if (ExternalEditor.isEmpty() || !info.isFile() || !info.isExecutable())
            return startExternalProgram(ExternalEditor, {});
    }
    QString name = m_Host.resultFileName ? m_Host.resultFileName() : QString();
    QString folder;
    if (filter) {
        const QString exportPath = m_Host.exportPath ? m_Host.exportPath() : QString();
        const QString exportImage = m_Host.exportImage ? m_Host.exportImage() : QString();
        if (exportPath.isEmpty() || exportImage.isEmpty()) {
            SaveNotice(m_Host.dialogParent, QMessageBox::Warning,
                       QCoreApplication::translate("HDRMainWindow", "Export nicht möglich"),
                       QCoreApplication::translate("HDRMainWindow",
                                                   "Das Ergebnis konnte nicht an das Filter-Plugin "
                                                   "übergeben werden."));
            return false;
        }
        // The added backslash becomes the closing slash, so "/tmp/out" gives "/tmp/out/". The
        // host's file name must carry an ending: "result.tif" is split into the name "result" and
        // the format ".tif".
        folder = QString(exportPath + "\\").replace('\\', '/');
        const int dot = exportImage.lastIndexOf('.');
        name = exportImage.left(dot);
        format = exportImage.mid(dot);
    } else if (useOriginalPath) {
        QString master = m_Host.sourcePath ? m_Host.sourcePath() : QString();
        if (master.isEmpty() && m_Host.masterFile) master = m_Host.masterFile();
        master.replace('\\', '/');
        // Keeps everything up to and including the last slash: "/a/b/c.tif" gives "/a/b/". A path
        // without a slash gives an empty folder, which means the current directory.
        folder = master.left(master.lastIndexOf('/') + 1);
        std::cout << "MasterPath: " << folder.toStdString() << std::endl;
        const QString prefix = m_Host.exportPrefix ? m_Host.exportPrefix() : QString();
        const QString suffix = m_Host.exportSuffix ? m_Host.exportSuffix() : QString();
        // The prefix "A" and the suffix "B" turn "img" into "A_img_B"; an empty part adds no
        // underscore.
        if (!prefix.isEmpty()) name = prefix + "_" + name;
        if (!suffix.isEmpty()) name = name + "_" + suffix;
        std::cout << "MasterName: " << name.toStdString() << std::endl;
    } else {
        folder = exportFolder();
        if (folder.isEmpty()) {
            SaveNotice(m_Host.dialogParent, QMessageBox::Warning,
                       QCoreApplication::translate("HDRMainWindow", "Export nicht möglich"),
                       QCoreApplication::translate("HDRMainWindow", "Der Exportordner kann nicht benutzt werden:") +
                           "\n" + QDir::toNativeSeparators(QDir::tempPath() + "/LUMORAQuorvaneExport"));
            return false;
        }
        // Clears TIFF and JPEG files of earlier exports, but only in the private folder; in the
        // source picture's folder nothing is deleted. Files with other endings, such as .png, stay
        // and are dealt with by the name check below.
        const QFileInfoList old =
            QDir(folder).entryInfoList({"*.ti*", "*.jp*"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& file : old) {
            std::cout << "Remove File: " << file.absoluteFilePath().toStdString() << std::endl;
            QFile::remove(file.absoluteFilePath());
        }
    }

    QString path = folder + name + format;
    // A ".tif32" path is looked up on disk as ".tif", so the test for an existing file has to use
    // that name. The save itself still gets ".tif32", because that ending selects the 32-bit
    // format.
    const QString onDisk = QString(path).replace(".tif32", ".tif");
    if (!filter && QFileInfo::exists(onDisk)) {
        // Outside filter mode an existing file is not overwritten: date and time to the second go
        // between name and ending. Both come from one reading of the clock, so they agree even
        // around midnight. The filter host expects its agreed name, so there the file is replaced.
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        path = folder + name +
               QString::asprintf("_%04d%02d%02d_%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                 t.second()) +
               format;
    }
    const bool written = saveResultImage(path, true);
    // From here on path is the name on disk, which the size check and the external program need.
    path.replace(".tif32", ".tif");
    if (m_Host.countUsage) m_Host.countUsage("m_iImagesExported");

    if (filter) {
        // The host reads the file once this program has ended: the program ends only when the
        // file is there whole, of the result's size.
        int width = 0, height = 0;
        int seriesWidth = 0, seriesHeight = 0;
        // Requiring written first keeps an older file of the same name and size from passing as
        // the new result. An unset seriesSize counts as not verified.
        const bool verified = written && WrittenImageSize(path, &width, &height) && m_Host.seriesSize &&
                              m_Host.seriesSize(&seriesWidth, &seriesHeight) && width == seriesWidth &&
                              height == seriesHeight;
        if (!verified) {
            std::cout << "Hand-back to the filter host failed: " << path.toStdString() << std::endl;
            // A file that was not written has been reported by the save.
            if (written)
                SaveNotice(m_Host.dialogParent, QMessageBox::Warning,
                           QCoreApplication::translate("HDRMainWindow", "Export nicht möglich"),
                           QCoreApplication::translate("HDRMainWindow",
                                                       "Das Ergebnis konnte nicht an das Filter-Plugin "
                                                       "übergeben werden.") +
                               "\n" + QDir::toNativeSeparators(path));
            return false;
        }
        MP_UI_SetSaveQuery(0);
        std::cout << "HDRMainWindow::exit()" << std::endl;
        if (m_Host.closeAfterHandBack) m_Host.closeAfterHandBack();
        return true;
    }
    if (!written) return false;
    // Reached only outside filter mode and after a successful save; the program receives the
    // file's path as its one argument.
    return startExternalProgram(QDir::toNativeSeparators(ExternalEditor), {QDir::toNativeSeparators(path)});
}

