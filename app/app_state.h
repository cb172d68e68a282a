// The process-wide application state: preview or full-size work, real-time preview, and the
// user-interface language with its translator.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

class CAppState {
public:
    // Chooses and loads the language: the stored one, else the system's; sets both flags.
    void Init();
    // Whether the translation file of the locale loads and translates the probe text.
    bool HasTranslation(const QString& locale);
    // Stores one of the table's locales in "language.ini" and in m_sLocale; others change nothing.
    void SetLanguage(const QString& locale);
    static void DestroyInstance();

    bool m_bPreviewMode = true;
    bool m_bRealTimeMode = true;
    QString m_sLocale;
    QTranslator m_Translator;
};

CAppState* AppStateSingleton();

// The eight user-interface locales in fallback order.
const QStringList& LanguageTable();
// A regional variant of the system locale mapped to the table's locale of its language.
QString MapRegionalLocale(QString locale);
