// Reading the program's small INI files.
#pragma once

#include <QSettings>

// True when the settings file could be parsed (a missing file is readable and empty). QSettings
// parses lazily, so the file is read here before its status is asked.
inline bool IniIsReadable(QSettings& settings) {
    (void)settings.allKeys();
    return settings.status() == QSettings::NoError;
}
