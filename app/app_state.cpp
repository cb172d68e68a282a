/*
 * Owns the one application state object and settles the user-interface language at start. Init
 * takes the locale from language.ini or from the system, tries the other table locales when the
 * translation gives no answer, and passes the result to SetLanguage, which records it. After
 * DestroyInstance, AppStateSingleton builds a new object on which Init has to be called again.
 */
#include "app_state.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <iostream>

#include "app_identity.h"
#include "checked_ini.h"
#include "ini_files.h"

namespace {

CAppState* g_pAppState = nullptr;

QString LanguageIniPath() { return GetUserSettingsFolder() + "language.ini"; }

QString TranslationPath(const QString& locale) {
    return QDir::currentPath() + "/translations/" + "translation_" + locale;
}

}  // namespace

const QStringList& LanguageTable() {
    static const QStringList table = {"de_DE", "en_GB", "en_US", "fr_FR", "it_IT", "es_ES", "jp_JP", "ru_RU"};
    return table;
}

QString MapRegionalLocale(QString locale) {
    static const struct {
        const char* to;
        QStringList from;
    } mapping[] = {
        {"de_DE", {"de_AT", "de_CH", "de_LU", "de_LI"}},
        {"en_GB", {"en_AU", "en_BZ", "en_CA", "en_CB", "en_IN", "en_IE", "en_JM", "en_NZ", "en_PH", "en_ZA", "en_TT"}},
        {"fr_FR", {"fr_BE", "fr_CA", "fr_LU", "fr_CH"}},
    };
    for (const auto& entry : mapping) {
        // For example de_AT becomes de_DE, while es_MX matches no entry and comes back unchanged;
        // Init then turns it into en_GB.
        for (const QString& from : entry.from) locale.replace(from, entry.to, Qt::CaseInsensitive);
    }
    return locale;
}

CAppState* AppStateSingleton() {
    if (!g_pAppState) g_pAppState = new CAppState();
    return g_pAppState;
}

void CAppState::DestroyInstance() {
    delete g_pAppState;
    g_pAppState = nullptr;
}

void CAppState::Init() {
    m_bPreviewMode = true;
    m_bRealTimeMode = true;

    QString locale;
    bool stored = false;
    // Screen may move a damaged or oversized file away, so the existence test is repeated below;
    // after that the system language applies.
    if (QFile::exists(LanguageIniPath())) CheckedIni::Screen(LanguageIniPath(), "CAppState::Init()");
    if (QFile::exists(LanguageIniPath())) {
        QSettings settings(LanguageIniPath(), QSettings::IniFormat);
        if (IniIsReadable(settings)) {
            locale = settings.value("locale").toString();
            stored = true;
        } else {
            std::cout << "CAppState::Init() -> language.ini unreadable, using the system language" << std::endl;
        }
    }
    if (!stored) locale = MapRegionalLocale(QLocale::system().name());
    if (!LanguageTable().contains(locale)) locale = "en_GB";

    (void)m_Translator.load(TranslationPath(locale));
    // An empty result starts the search through the table; if no candidate passes, locale stays as
    // it was.
    if (m_Translator.translate("Program", "VERSION_NAME_NEUTRAL LUMORA").isEmpty()) {
        for (const QString& candidate : LanguageTable()) {
            if (HasTranslation(candidate)) {
                locale = candidate;
                (void)m_Translator.load(TranslationPath(locale));
                break;
            }
        }
    }
    std::cout << "Selected Locale: " << locale.toStdString() << std::endl;
    // A fallback is stored too, so the next start reads it as the stored locale.
    SetLanguage(locale);
}

bool CAppState::HasTranslation(const QString& locale) {
    QTranslator translator;
    if (!translator.load(TranslationPath(locale)) || translator.isEmpty()) return false;
    return !translator.translate("Program", "VERSION_NAME LUMORA").isEmpty();
}

// Records the choice but leaves m_Translator with the translation it already holds.
void CAppState::SetLanguage(const QString& locale) {
    if (!LanguageTable().contains(locale)) return;
    QSettings settings(LanguageIniPath(), QSettings::IniFormat);
    settings.setValue("locale", locale);
    settings.sync();
    m_sLocale = locale;
}
