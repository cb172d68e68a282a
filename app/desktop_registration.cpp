/*
 * Registers the project file type with a freedesktop.org desktop and records where the program is
 * installed. RegisterProjectFileType supplies the fixed type data to RegisterFileType, which
 * writes a MIME description and a desktop entry below the user's data folder and then has the MIME
 * database rebuilt if the description changed. WriteFamilyInstallInfo is independent of that and
 * stores path and version numbers in an INI file under the home folder.
 */
#include "desktop_registration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <iostream>

#include "app_identity.h"
#include "ini_files.h"

namespace {

// Replaces the file atomically when its content differs; false when it cannot be written.
bool WriteFileIfChanged(const QString& path, const QByteArray& content, bool* changed) {
    *changed = false;
    QFile existing(path);
    // Equal content ends the call with changed still false, which spares the caller a database
    // rebuild. A file that cannot be opened, for instance because it is missing, is simply
    // written.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(content) != content.size()) {
        // Cancelling discards the partial data, so an existing file keeps its old content.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return false;
    *changed = true;
    return true;
}

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

// Quoted, with the characters that are special inside quotes escaped, then escaped once more as
// a desktop-entry string value; "%" is doubled so that it is no field code.
QString FileTypeRegistryHelper::ExecArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted = '"' + quoted + '"';
    // This has to follow the loop, because it also doubles the backslashes added there: a$b is
    // first quoted as "a\$b" and ends as "a\\$b". One backslash in the argument ends up as four.
    quoted.replace("\\", "\\\\");
    quoted.replace("%", "%%");
    return quoted;
}

namespace {

// Desktop entries are read line by line, so a line break in the program path would end the Exec
// value and start a new line of the entry.
QString SingleLine(QString text) {
    text.replace('\n', ' ');
    text.replace('\r', ' ');
    return text;
}

}  // namespace

QString FileTypeRegistryHelper::MimeTypeName(const QString& progId) {
    QString name;
    // Anything but ASCII letters and digits becomes a hyphen, so "Lumora Quorvane.Project" gives
    // application/x-lumora-quorvane-project. Names that differ only in such characters share one
    // type.
    for (const QChar c : progId.toLower()) name += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('-');
    return "application/x-" + name;
}

QString FileTypeRegistryHelper::DataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

bool FileTypeRegistryHelper::RegisterFileType(const QString& progId, const QString& description,
                                              const QString& extension, int iconIndex, QString* error) {
    (void)iconIndex;  // desktop entries name icons, not icon indices in the program file
    const QString mimeType = MimeTypeName(progId);
    const QString programPath = QCoreApplication::applicationFilePath();
    const QString programName = QFileInfo(programPath).fileName();
    const QString dataHome = DataHome();
    if (dataHome.isEmpty()) {
        *error = QStringLiteral("registration database update failed for key '%1'.").arg("$XDG_DATA_HOME");
        return false;
    }

    // The extension stays with a type that already claims it.
    const QMimeType current = QMimeDatabase().mimeTypeForFile("file" + extension, QMimeDatabase::MatchExtension);
    // An unclaimed extension yields the default type, application/octet-stream. The comparison
    // with the type's own name matters on later runs: without it the glob from the first run would
    // look like another type's claim and be dropped.
    const bool ownsExtension = !current.isValid() || current.isDefault() || current.name() == mimeType;

    QByteArray mime;
    mime += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    mime += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    mime += "  <mime-type type=\"" + XmlEscaped(mimeType).toUtf8() + "\">\n";
    mime += "    <comment>" + XmlEscaped(description).toUtf8() + "</comment>\n";
    if (ownsExtension) mime += "    <glob pattern=\"*" + XmlEscaped(extension).toUtf8() + "\"/>\n";
    mime += "  </mime-type>\n</mime-info>\n";

    // The slash of the type name would otherwise be taken as a subfolder; the file is named
    // application-x-lumora-quorvane-project.xml for the project type.
    const QString mimeFile = dataHome + "/mime/packages/" + QString(mimeType).replace('/', '-') + ".xml";
    bool mimeChanged = false;
    if (!WriteFileIfChanged(mimeFile, mime, &mimeChanged)) {
        *error = QStringLiteral("registration database update failed for key '%1'.").arg(mimeFile);
        return false;
    }

    QByteArray entry;
    entry += "[Desktop Entry]\nType=Application\n";
    entry += "Name=Lumora 4 Pro\n";
    // The field code %f, which the desktop replaces by the file to open, is appended after
    // ExecArgument so that its percent sign is not doubled.
    entry += "Exec=" + SingleLine(ExecArgument(programPath)).toUtf8() + " %f\n";
    entry += "MimeType=" + mimeType.toUtf8() + ";\n";
    entry += "Terminal=false\nNoDisplay=true\n";
    const QString entryFile = dataHome + "/applications/" + programName + ".desktop";
    bool entryChanged = false;
    if (!WriteFileIfChanged(entryFile, entry, &entryChanged)) {
        *error = QStringLiteral("registration database update failed for key '%1'.").arg(entryFile);
        return false;
    }

    // The desktop reads MIME types from the database cache, which its own tool rebuilds.
    if (mimeChanged) {
        const QString tool = QStandardPaths::findExecutable("update-mime-database");
        // The rebuild is optional: without the tool, or when it fails, the function still returns
        // true because both files are in place.
        if (!tool.isEmpty()) {
            QProcess update;
            update.setStandardOutputFile(QProcess::nullDevice());
            update.setStandardErrorFile(QProcess::nullDevice());
            update.start(tool, {dataHome + "/mime"});
            // The tool gets five seconds. After kill, the second wait lets the process end before
            // the QProcess object is destroyed.
            if (update.waitForStarted() && !update.waitForFinished(5000)) {
                update.kill();
                update.waitForFinished();
            }
        }
    }
    return true;
}

void RegisterProjectFileType() {
    FileTypeRegistryHelper helper;
    QString error;
    const QString description = QCoreApplication::translate("WindowsRegistryHelper", "Lumora Quorvane Projektdatei");
    // A failure is logged and shown in a message box, but not passed on to the caller.
    if (!helper.RegisterFileType("Lumora Quorvane.Project", description, ".lumoraProject", 1, &error)) {
        std::cout << error.toStdString() << std::endl;
        QMessageBox::warning(nullptr, "Error in setting Registry values", error, QMessageBox::Ok);
    }
}

void WriteFamilyInstallInfo() {
    const QString file = QDir::homePath() + "/" + "QuorvaneData" + "/" + "Lumora" + " 4 Pro" + ".ini";
    QSettings settings(file, QSettings::IniFormat);
    if (!IniIsReadable(settings)) {
        std::cout << "WriteFamilyInstallInfo() -> install information unreadable, written anew" << std::endl;
        // Clearing drops whatever was parsed before the error. In a readable file, keys other than
        // those set below are kept.
        settings.clear();
    }
    const QString folder = QCoreApplication::applicationDirPath();
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Display_Name goes without ".exe", while Application below keeps the complete file name.
    name.remove(".exe", Qt::CaseInsensitive);
    settings.setValue("Path", folder);
    settings.setValue("Display_Name", name);
    settings.setValue("Application", folder + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    settings.setValue("Version_Family", AppIdentity::kVersionFamily);
    settings.setValue("Version_Version", AppIdentity::kVersionVersion);
    settings.setValue("Version_Major", AppIdentity::kVersionMajor);
    settings.setValue("Version_Minor", AppIdentity::kVersionMinor);
    settings.setValue("Version_Build", AppIdentity::kVersionBuild);
    settings.sync();
}
