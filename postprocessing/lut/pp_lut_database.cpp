/*
 * Keeps the location of the LUT folder in a small ini file and lists the ".cube" files found
 * there. Reading falls back to the default folder whenever the stored value cannot be used, so
 * callers always get a path. Writing prepares a temporary file and renames it over the old one.
 * Both directions bring the path to forward slashes with one at the end, so file names can be
 * appended directly.
 */
#include "postprocessing/lut/pp_lut_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

namespace {
const char* const kLutDatabaseFile = "lutdatabasepath.ini";
const char* const kLutDatabaseKey = "LUTDatabasePath";

QString LutSettingsFile(const QString& settingsFolder) {
    QString folder = settingsFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QLatin1String(kLutDatabaseFile);
}
}  // namespace

QString LutDefaultDatabasePath() {
    return QDir::homePath() + QStringLiteral("/") + QStringLiteral("QuorvaneData") + QStringLiteral("/") +
           QStringLiteral("Lut") + QStringLiteral("/");
}

QString LutReadDatabasePath(const QString& settingsFolder) {
    const QString file = LutSettingsFile(settingsFolder);
    // Without a settings folder the ini name would be relative to the working directory, so it is
    // not even tried.
    if (settingsFolder.isEmpty() || !QFileInfo(file).isFile()) return LutDefaultDatabasePath();
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.contains(QLatin1String(kLutDatabaseKey)))
        return LutDefaultDatabasePath();
    QString folder = settings.value(QLatin1String(kLutDatabaseKey)).toString().trimmed();
    if (folder.isEmpty()) return LutDefaultDatabasePath();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

bool LutWriteDatabasePath(const QString& settingsFolder, QString& folder) {
    // Done before anything can fail, so the caller's string is normalised even when false is
    // returned.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    if (settingsFolder.isEmpty()) return false;
    const QString target = LutSettingsFile(settingsFolder);
    // Created next to the target, so that the rename stays within one folder.
    QTemporaryFile temp(target + QStringLiteral(".XXXXXX"));
    // The file has to outlive this object to be renamed; in return, each failure below removes it
    // by hand.
    temp.setAutoRemove(false);
    if (!temp.open()) return false;
    const QString tempPath = temp.fileName();
    temp.close();
    {
        // The block ends the QSettings object before the rename, so it can no longer write to the
        // temporary path.
        QSettings settings(tempPath, QSettings::IniFormat);
        settings.setValue(QLatin1String(kLutDatabaseKey), folder);
        // Forces the write now, so that status reports its result.
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            QFile::remove(tempPath);
            return false;
        }
    }
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(tempPath);
        return false;
    }
    return true;
}

QVector<SLutDatabaseEntry> LutScanDatabase(const QString& folder) {
    QVector<SLutDatabaseEntry> entries;
    if (folder.isEmpty()) return entries;
    const QDir dir(folder);
    if (!dir.exists()) return entries;
    QStringList names = dir.entryList({QStringLiteral("*.cube")}, QDir::Files, QDir::Name);
    std::sort(names.begin(), names.end());  // plain code-point order
    for (const QString& file : names) {
        if (!file.contains(QLatin1String(".cube"), Qt::CaseInsensitive)) continue;
        QString name = file;
        // Different files can end up with one name: "Warm.cube" and "Warm.cube.CUBE" both give
        // "Warm". The file name tells them apart.
        name.remove(QLatin1String(".cube"), Qt::CaseInsensitive);
        entries.push_back({name, file});
    }
    return entries;
}

// Also refuses harmless names with two dots in a row, such as "a..b".
bool LutIsValidEntryName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(".."));
}
