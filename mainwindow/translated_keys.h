// Texts that the program looks up by a key rather than by their German source text ("Program",
// "VERSION_NAME_NEUTRAL LUMORA"). The translation files give them their wording; where no
// translation is installed the key itself would come back, and the built-in text stands in.
#pragma once

#include <QCoreApplication>
#include <QString>

inline QString TranslatedKey(const char* context, const char* key, const QString& builtIn) {
    const QString text = QCoreApplication::translate(context, key);
    return text == QLatin1String(key) ? builtIn : text;
}

namespace ProgramTexts {

// The program's display name and edition as the window title and the reports show them.
inline QString DisplayName() {
    return TranslatedKey("Program", QT_TRANSLATE_NOOP("Program", "VERSION_NAME_NEUTRAL LUMORA"), "Lumora");
}
inline QString EditionName() {
    return TranslatedKey("Program", QT_TRANSLATE_NOOP("Program", "LUMORA VERSION_PRO"), "Pro");
}
// The version as the title and the statistics report write it.
inline QString VersionText() { return QStringLiteral("V4.33.03822"); }

}  // namespace ProgramTexts
