/*
 * Checks how the application state picks, loads and stores its interface language. The fixture
 * gives each test an empty program folder as working directory, removes the stored language and
 * destroys the singleton, so the next access starts afresh. Tests then write language.ini or a
 * small compiled catalogue, call Init or SetLanguage, and compare the locale in memory with the
 * one in the file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <iostream>
#include <sstream>

#include "app/app_state.h"
#include "app_test_env.h"
#include "lumora_build_paths.h"

namespace {

// A compiled catalogue "translation_<locale>.qm" that translates the probe texts.
bool WriteTranslation(const QString& folder, const QString& locale) {
    // Without the lrelease tool no catalogue can be built; the false result lets callers skip
    // their test instead of failing it.
    const QString lrelease = LUMORA_LRELEASE;
    if (!QFile::exists(lrelease)) return false;
    const QString ts = folder + "/translation_" + locale + ".ts";
    QFile file(ts);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n<context><name>Program</name>\n"
        "<message><source>VERSION_NAME_NEUTRAL LUMORA</source><translation>Lumora</translation></message>\n"
        "<message><source>VERSION_NAME LUMORA</source><translation>Lumora 4 Pro</translation></message>\n"
        "</context>\n</TS>\n");
    file.close();
    // execute blocks until lrelease has ended, so the .qm file is complete when true is returned.
    return QProcess::execute(lrelease, {"-silent", ts, "-qm", folder + "/translation_" + locale + ".qm"}) == 0;
}

// A missing file or key gives an empty string, which differs from each locale of the table.
QString StoredLocale() {
    QSettings settings(TestSettingsFolder() + "language.ini", QSettings::IniFormat);
    return settings.value("locale").toString();
}

// Returns void because ASSERT_TRUE needs it; a failed open leaves only this helper, and the
// calling test goes on.
void WriteLanguageIni(const QByteArray& content) {
    QDir().mkpath(TestSettingsFolder());
    QFile file(TestSettingsFolder() + "language.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class AppState : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_programFolder.isValid());
        m_previousFolder = QDir::currentPath();
        // WriteTranslation puts its catalogues here, and the state finds them through the working
        // directory set on the next line.
        QDir(m_programFolder.path()).mkpath("translations");
        QDir::setCurrent(m_programFolder.path());
        QFile::remove(TestSettingsFolder() + "language.ini");
        // Comes after the folder change and the removal of language.ini, so a new instance can't
        // see what an earlier test left.
        CAppState::DestroyInstance();
    }
    void TearDown() override {
        CAppState::DestroyInstance();
        // The old working directory returns before the fixture's members are destroyed, which
        // deletes the temporary folder.
        QDir::setCurrent(m_previousFolder);
    }
    QString TranslationFolder() const { return m_programFolder.path() + "/translations"; }

    QTemporaryDir m_programFolder;
    QString m_previousFolder;
};

}  // namespace

TEST(Languages, TableAndRegionalVariants) {
    EXPECT_EQ(LanguageTable(),
              QStringList({"de_DE", "en_GB", "en_US", "fr_FR", "it_IT", "es_ES", "jp_JP", "ru_RU"}));
    // Regional variants map to the main locale of their language whatever their case, so "de_at"
    // gives "de_DE"; "en_US" has an entry of its own and stays, as does a text like "C".
    const struct {
        const char* system;
        const char* mapped;
    } cases[] = {{"de_CH", "de_DE"}, {"de_at", "de_DE"}, {"en_CA", "en_GB"}, {"EN_za", "en_GB"},
                 {"fr_BE", "fr_FR"}, {"ja_JP", "ja_JP"}, {"en_US", "en_US"}, {"C", "C"}};
    for (const auto& c : cases) EXPECT_EQ(MapRegionalLocale(c.system), c.mapped) << c.system;
}

TEST_F(AppState, SingletonStartsInPreviewAndRealTimeMode) {
    CAppState* state = AppStateSingleton();
    EXPECT_EQ(state, AppStateSingleton());
    EXPECT_TRUE(state->m_bPreviewMode);
    EXPECT_TRUE(state->m_bRealTimeMode);
    EXPECT_TRUE(state->m_sLocale.isEmpty());
    // Both flags are cleared first, so the checks below prove that Init sets them and not just the
    // construction.
    state->m_bPreviewMode = state->m_bRealTimeMode = false;
    state->Init();
    EXPECT_TRUE(state->m_bPreviewMode);
    EXPECT_TRUE(state->m_bRealTimeMode);
}

TEST_F(AppState, StoredLocalesOutsideTheTableBecomeBritishEnglish) {
    // The second content has no locale key: a missing value is handled like an unknown one. No
    // catalogue exists here, so en_GB is chosen even without its file.
    for (const QByteArray& content : {QByteArray("[General]\nlocale=xx_XX\n"), QByteArray("[General]\nother=1\n")}) {
        WriteLanguageIni(content);
        AppStateSingleton()->Init();
        EXPECT_EQ(AppStateSingleton()->m_sLocale, "en_GB");
        EXPECT_EQ(StoredLocale(), "en_GB");
    }
}

TEST_F(AppState, AStoredLanguageWithoutItsFileFallsBackToTheFirstUsableOne) {
    if (!WriteTranslation(TranslationFolder(), "de_DE")) GTEST_SKIP() << "lrelease is not available";
    EXPECT_TRUE(AppStateSingleton()->HasTranslation("de_DE"));
    EXPECT_FALSE(AppStateSingleton()->HasTranslation("fr_FR"));

    // fr_FR is in the table but has no catalogue, so the choice moves to de_DE, the only one with
    // a file, and the replacement is also written back.
    WriteLanguageIni("[General]\nlocale=fr_FR\n");
    AppStateSingleton()->Init();
    EXPECT_EQ(AppStateSingleton()->m_sLocale, "de_DE");
    EXPECT_EQ(StoredLocale(), "de_DE");
    EXPECT_EQ(AppStateSingleton()->m_Translator.translate("Program", "VERSION_NAME_NEUTRAL LUMORA"), "Lumora");
}

TEST_F(AppState, AStoredLanguageWithItsFileIsLoaded) {
    if (!WriteTranslation(TranslationFolder(), "fr_FR")) GTEST_SKIP() << "lrelease is not available";
    WriteLanguageIni("[General]\nlocale=fr_FR\n");
    AppStateSingleton()->Init();
    EXPECT_EQ(AppStateSingleton()->m_sLocale, "fr_FR");
    EXPECT_FALSE(AppStateSingleton()->m_Translator.isEmpty());
}

TEST_F(AppState, ACorruptLanguageFileFallsBackWithALogLine) {
    // Neither the group's bracket nor the quoted value is closed, which makes the file unreadable
    // as INI.
    WriteLanguageIni("[General\nlocale=\"fr\n");
    std::ostringstream log;
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    AppStateSingleton()->Init();
    // std::cout gets its own buffer back before the checks, as the local stream's buffer dies with
    // this test.
    std::cout.rdbuf(saved);
    EXPECT_NE(log.str().find("language.ini unreadable"), std::string::npos) << log.str();
    EXPECT_TRUE(LanguageTable().contains(AppStateSingleton()->m_sLocale));
    EXPECT_EQ(StoredLocale(), AppStateSingleton()->m_sLocale);
}

TEST_F(AppState, SetLanguageStoresOnlyTableLocales) {
    // it_IT is accepted although the folder holds no catalogue for it: SetLanguage goes by the
    // table. nl_NL is not in the table and changes neither the memory nor the file.
    AppStateSingleton()->SetLanguage("it_IT");
    EXPECT_EQ(AppStateSingleton()->m_sLocale, "it_IT");
    EXPECT_EQ(StoredLocale(), "it_IT");
    AppStateSingleton()->SetLanguage("nl_NL");
    EXPECT_EQ(AppStateSingleton()->m_sLocale, "it_IT");
    EXPECT_EQ(StoredLocale(), "it_IT");
}
