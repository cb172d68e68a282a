/*
 * Reads an INI file once into m_Values and hands out values that have passed a check. The typed
 * readers put each accepted value or fallback into m_Checked, which is what WriteBack later writes
 * in place of the whole file. A caller therefore constructs the object, reads every key it knows,
 * and calls RepairIfNeeded last; a key not yet asked for would count as unknown and be dropped.
 * Damaged files take the path through SetAside.
 */
#include "checked_ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <iostream>

#include "ini_files.h"
#include "settings_notices.h"

CheckedIni::CheckedIni(const QString& path, const QString& who, qint64 maxBytes, bool ownFile)
    : m_sPath(path), m_sWho(who), m_bOwnFile(ownFile) {
    const QFileInfo info(path);
    if (!info.exists()) return;
    m_bExists = true;
    if (!info.isFile()) {
        Log(info.fileName() + " is no file, using defaults");
        // Something other than a regular file counts as missing, but m_bRepaired stays false, so
        // this alone causes no write-back.
        m_bExists = false;
        return;
    }
    // The size is tested before QSettings parses the file, so an oversized one is never loaded.
    if (info.size() > maxBytes) {
        SetAside(QString("larger than %1 bytes").arg(maxBytes));
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (!IniIsReadable(settings)) {
        SetAside("unreadable");
        return;
    }
    for (const QString& key : settings.allKeys()) m_Values.insert(key, settings.value(key));
}

void CheckedIni::Log(const QString& text) const { std::cout << m_sWho.toStdString() << " -> " << text.toStdString() << std::endl; }

void CheckedIni::SetAside(const QString& reason) {
    const QString name = QFileInfo(m_sPath).fileName();
    if (!m_bOwnFile) {
        Log(name + " " + reason + ", refused");
        return;
    }
    const QString damaged = m_sPath + ".damaged";
    // QFile::rename does not overwrite an existing target, so an earlier .damaged file has to go
    // first; only the latest one is kept.
    QFile::remove(damaged);
    const bool moved = QFile::rename(m_sPath, damaged);
    Log(name + " " + reason + ", using defaults" +
        (moved ? " (set aside as " + name + ".damaged)" : QString(" (removed: it could not be set aside)")));
    if (!moved) QFile::remove(m_sPath);
    SettingsNotices::Report(SettingsNotices::eDefaultsUsed, name);
    // With the flag set, RepairIfNeeded writes a new file from the checked values although
    // m_Values is empty.
    m_bRepaired = true;
    m_bExists = false;
}

int CheckedIni::Int(const QString& key, int fallback, int lowest, int highest) {
    int result = fallback;
    if (m_Values.contains(key)) {
        const QString text = m_Values.value(key).toString().trimmed();
        bool ok = false;
        // Base 0 follows C notation: "0x10" reads as 16 and "010" as 8. The value stays 64 bits
        // wide until the range test, so the cast to int cannot cut it off.
        const qlonglong value = text.toLongLong(&ok, 0);
        if (ok && value >= lowest && value <= highest) {
            result = int(value);
        } else {
            Log(QString("%1=%2 %3, using %4")
                    .arg(key, text.left(40), ok ? QString("out of range %1..%2").arg(lowest).arg(highest) : "not a number")
                    .arg(fallback));
            m_bRepaired = true;
        }
    }
    // The fallback is recorded for a missing key as well, so a later write-back adds it to the
    // file.
    m_Checked[key] = result;
    return result;
}

bool CheckedIni::Bool(const QString& key, bool fallback) {
    bool result = fallback;
    if (m_Values.contains(key)) {
        const QString text = m_Values.value(key).toString().trimmed().toLower();
        if (text == "true" || text == "1") result = true;
        else if (text == "false" || text == "0") result = false;
        else {
            Log(QString("%1=%2 not true or false, using %3").arg(key, text.left(40), fallback ? "true" : "false"));
            m_bRepaired = true;
        }
    }
    m_Checked[key] = result;
    return result;
}

QString CheckedIni::String(const QString& key, const QString& fallback, int maxLength) {
    QString result = fallback;
    if (m_Values.contains(key)) {
        const QVariant value = m_Values.value(key);
        if (value.canConvert<QString>() && value.toString().size() <= maxLength) {
            result = value.toString();
        } else {
            Log(QString("%1 longer than %2 characters or not a text, using \"%3\"").arg(key).arg(maxLength).arg(fallback));
            m_bRepaired = true;
        }
    }
    m_Checked[key] = result;
    return result;
}

QByteArray CheckedIni::Bytes(const QString& key, int maxLength) {
    QByteArray result;
    if (m_Values.contains(key)) {
        const QVariant value = m_Values.value(key);
        // Unlike the other readers, this one records nothing for a missing or rejected value, so
        // the key is absent after a write-back instead of holding a default.
        if (value.typeId() == QMetaType::QByteArray && value.toByteArray().size() <= maxLength) {
            result = value.toByteArray();
            m_Checked[key] = result;
        } else {
            Log(key + " not binary data of at most " + QString::number(maxLength) + " bytes, dropped");
            m_bRepaired = true;
        }
    }
    return result;
}

bool CheckedIni::NeedsWriteBack() const {
    if (m_bRepaired) return true;
    // One key that no reader asked for is enough. Defaults added for missing keys do not count as
    // a reason to write.
    for (auto it = m_Values.cbegin(); it != m_Values.cend(); ++it)
        if (!m_Checked.contains(it.key())) return true;
    return false;
}

bool CheckedIni::WriteValues(const QString& path, const QMap<QString, QVariant>& values) {
    // A file that cannot be written means a settings folder that cannot be: the user is told once.
    const auto fail = [&path] {
        SettingsNotices::Report(SettingsNotices::eCannotSave, QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    };
    const QString temporary = path + ".writing";
    QFile::remove(temporary);
    {
        // The inner block destroys the QSettings object before the file is renamed, so it no
        // longer works on the temporary path at that point.
        QSettings settings(temporary, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it) settings.setValue(it.key(), it.value());
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            QFile::remove(temporary);
            fail();
            return false;
        }
    }
    // The target is replaced only after the temporary file was written without error; a failure
    // before this step leaves the old settings in place.
    if (!IniReplaceFile(temporary, path)) {
        QFile::remove(temporary);
        fail();
        return false;
    }
    return true;
}

bool CheckedIni::WriteBack() {
    if (!WriteValues(m_sPath, m_Checked)) return false;
    // What was read now equals what was checked, so NeedsWriteBack returns false until another
    // repair.
    m_Values = m_Checked;
    m_bRepaired = false;
    return true;
}

void CheckedIni::RepairIfNeeded() {
    if (!m_bOwnFile || !NeedsWriteBack()) return;
    QStringList dropped;
    for (auto it = m_Values.cbegin(); it != m_Values.cend(); ++it)
        if (!m_Checked.contains(it.key())) dropped << it.key().left(40);
    if (!dropped.isEmpty()) Log("unknown keys dropped: " + dropped.mid(0, 8).join(", ") + (dropped.size() > 8 ? ", ..." : ""));
    const bool written = WriteBack();
    Log(QFileInfo(m_sPath).fileName() + (written ? " repaired and written back" : " could not be written back"));
}
