// The resets that the stand-in windows and docks received, in order, so that the project reset's
// sequence can be followed until the real parts take their place.
#pragma once

#include <QStringList>

inline QStringList& StandInResetLog() {
    static QStringList log;
    return log;
}
inline void RecordStandInReset(const char* what) { StandInResetLog().append(QString::fromLatin1(what)); }
