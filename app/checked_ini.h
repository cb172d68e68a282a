// The program's own INI files read value by value under checks: a number that does not parse
// or lies outside its range, a string that is too long, takes its default with a log line; a
// file that cannot be parsed, or one larger than a sane bound, is set aside as "<name>.damaged"
// and read as empty (the user is told once that defaults are used). WriteBack then writes the checked values, and nothing else, whole
// (temporary file and rename), so keys the program does not know are not carried over.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class CheckedIni {
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    // `who` names the reader in the log lines. Without `ownFile` (a file of another program) a
    // damaged or oversized file is only read as empty, never set aside.
    CheckedIni(const QString& path, const QString& who, qint64 maxBytes = kMaxBytes, bool ownFile = true);

    // For a settings file that is then read directly by QSettings: one larger than `maxBytes` or
    // one that cannot be parsed is set aside as "<name>.damaged" (the user is told once that
    // defaults are used), so that QSettings never reads it; a sound or missing file stays as it is.
    static void Screen(const QString& path, const QString& who, qint64 maxBytes = kMaxBytes) {
        const CheckedIni screened(path, who, maxBytes);
        (void)screened;
    }

    bool Exists() const { return m_bExists; }
    bool Contains(const QString& key) const { return m_Values.contains(key); }
    // The keys as read (for files whose keys are the program's own names, not a fixed set).
    QStringList Keys() const { return m_Values.keys(); }

    int Int(const QString& key, int fallback, int lowest, int highest);
    bool Bool(const QString& key, bool fallback);
    QString String(const QString& key, const QString& fallback, int maxLength);
    // A binary value (stored as @ByteArray); longer ones are dropped.
    QByteArray Bytes(const QString& key, int maxLength);
    // Sets a value to be written back (as if it had been read and checked).
    void Set(const QString& key, const QVariant& value) { m_Checked[key] = value; }

    // Replaces a value that passed its range but not a later check, with a log line.
    void Replace(const QString& key, const QVariant& value, const QString& reason) {
        Log(reason);
        m_Checked[key] = value;
        m_bRepaired = true;
    }

    // A value was repaired, a key was unknown, or the file was damaged or set aside. Asked after
    // every value has been read.
    bool NeedsWriteBack() const;
    // Writes the checked values back whole; false when the file could not be written.
    bool WriteBack();
    // Writes exactly these values to the file (temporary file and rename).
    static bool WriteValues(const QString& path, const QMap<QString, QVariant>& values);
    // Writes when NeedsWriteBack().
    void RepairIfNeeded();

private:
    void Log(const QString& text) const;
    void SetAside(const QString& reason);

    QString m_sPath;
    QString m_sWho;
    bool m_bExists = false;
    bool m_bOwnFile = true;
    bool m_bRepaired = false;
    QMap<QString, QVariant> m_Values;   // as read
    QMap<QString, QVariant> m_Checked;  // to be written
};
