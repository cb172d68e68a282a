// The LUT database: a folder of ".cube" files kept by name, and the file "lutdatabasepath.ini"
// in the per-user settings folder that names it.
#pragma once

#include <QString>
#include <QVector>

// The folder used while none is stored: home + "/QuorvaneData/Lut/".
QString LutDefaultDatabasePath();

// The stored folder (key "LUTDatabasePath" of "lutdatabasepath.ini" in settingsFolder), ending
// with "/". A missing, unreadable or damaged file, or an empty value, gives the default folder.
QString LutReadDatabasePath(const QString& settingsFolder);

// Stores the folder: backslashes become "/", a missing trailing "/" is appended (also in the
// caller's string). The file is written beside its target and renamed over it, so a failed write
// keeps the old setting. False when it could not be written.
bool LutWriteDatabasePath(const QString& settingsFolder, QString& folder);

// One entry: its name (the file name with every ".cube" removed, any letter case) and the file's
// real name in the folder (so "Name.CUBE" is found again as it is).
struct SLutDatabaseEntry {
    QString name;
    QString fileName;
};

// The folder's "*.cube" files (any letter case, files only, no hidden files) in plain code-point
// order of their names (capitals first). A missing folder gives an empty list.
QVector<SLutDatabaseEntry> LutScanDatabase(const QString& folder);

// A name the database takes for a new entry: not empty, no "/" or "\", no "..".
bool LutIsValidEntryName(const QString& name);
