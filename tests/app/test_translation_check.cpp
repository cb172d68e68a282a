// The translation check that the build and the tests run: it passes finished translations and
// fails on untranslated texts, on changed placeholders or accelerators and on texts that the
// collector cannot see.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "lumora_build_paths.h"

namespace {

struct SCheckRun {
    int exitCode = -1;
    QString output;
};

class TranslationCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }

    QString Write(const QString& name, const QByteArray& content) {
        const QString path = m_Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // A translation file with one message of the context "Ctx".
    QString WriteTs(const QByteArray& source, const QByteArray& translation, const QByteArray& type = "") {
        const QByteArray typeAttribute = type.isEmpty() ? QByteArray() : " type=\"" + type + "\"";
        return Write("translation_fr_FR.ts",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"fr_FR\">\n"
                     "<context>\n    <name>Ctx</name>\n    <message>\n        <source>" +
                         source + "</source>\n        <translation" + typeAttribute + ">" + translation +
                         "</translation>\n    </message>\n</context>\n</TS>\n");
    }
    SCheckRun Run(const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(LUMORA_TRANSLATION_CHECK, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }

    QTemporaryDir m_Folder;
};

}  // namespace

TEST_F(TranslationCheck, PlaceholdersAndAcceleratorsMustMatchTheSource) {
    const struct {
        const char* source;
        const char* translation;
        int exitCode;
    } cases[] = {
        {"Lade %1 von %2", "Loading %1 of %2", 0},
        {"Lade %1 von %2", "Loading %2 of %1", 0},  // order may change with the language
        {"Lade %1 von %2", "Loading %1", 1},        // a dropped argument
        {"Lade Bild", "Loading image %1", 1},       // an added one
        {"&amp;Datei", "&amp;File", 0},
        {"&amp;Datei", "File", 1},                  // a dropped accelerator
        {"Datei", "&amp;File", 1},                  // an added one
        {"Laden &amp; Speichern", "Loading &amp; Saving", 0},  // an ampersand before a blank is text
        {"Drag &amp;&amp; Drop", "Glisser &amp;&amp; déposer", 0},
    };
    for (const auto& c : cases) {
        const QString ts = WriteTs(c.source, c.translation);
        const SCheckRun run = Run({ts});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.source << " -> " << c.translation << "\n" << run.output.toStdString();
    }
}

TEST_F(TranslationCheck, UnfinishedTextsFailOnlyTheCompletenessCheckAndAreListed) {
    for (const auto& [translation, type] :
         {std::pair<QByteArray, QByteArray>{"Fichier", "unfinished"}, std::pair<QByteArray, QByteArray>{"", ""}}) {
        const QString ts = WriteTs("Datei", translation, type);
        EXPECT_EQ(Run({ts}).exitCode, 0);
        EXPECT_EQ(Run({"--complete", ts}).exitCode, 1);
        const SCheckRun listed = Run({"--list", ts});
        EXPECT_EQ(listed.exitCode, 0);
        EXPECT_TRUE(listed.output.contains("Ctx: \"Datei\"")) << listed.output.toStdString();
    }
    // Vanished texts no longer count.
    EXPECT_EQ(Run({"--complete", WriteTs("Datei", "", "vanished")}).exitCode, 0);
    EXPECT_EQ(Run({"--complete", WriteTs("Datei", "Fichier")}).exitCode, 0);
}

TEST_F(TranslationCheck, TextsOfTheSourcesMissingFromTheFilesOrHiddenFromTheCollectorFail) {
    const QString lupdate = LUMORA_LUPDATE;
    if (!QFile::exists(lupdate)) GTEST_SKIP() << "lupdate is not available";
    const QString ts = WriteTs("Datei", "Fichier");
    const QString list = m_Folder.filePath("sources.lst");
    auto check = [&](const QByteArray& code) {
        const QString source = Write("source.cpp", code);
        Write("sources.lst", source.toUtf8() + "\n");
        return Run({"--complete", "--lupdate", lupdate, "--sources", list, ts});
    };

    SCheckRun run = check("QString a() { return QCoreApplication::translate(\"Ctx\", \"Datei\"); }\n");
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    // A new text that nobody collected into the files yet.
    run = check(
        "QString a() { return QCoreApplication::translate(\"Ctx\", \"Datei\"); }\n"
        "QString b() { return QCoreApplication::translate(\"Ctx\", \"Ansicht\"); }\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("\"Ansicht\": no finished translation")) << run.output.toStdString();

    // A literal handed to a translating helper: the collector cannot see it.
    run = check(
        "QString Text(const char* text) { return QCoreApplication::translate(\"Ctx\", text); }\n"
        "QString a() { return Text(QT_TRANSLATE_NOOP(\"Ctx\", \"Datei\")); }\n"
        "QString b() { return Text(\"Ansicht\"); }\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("source.cpp:3: a literal handed to Text()")) << run.output.toStdString();

    // tr() outside a class loses its text.
    run = check(
        "QString a() { return QCoreApplication::translate(\"Ctx\", \"Datei\"); }\n"
        "QString b() { return tr(\"Ansicht\"); }\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("cannot be called without context")) << run.output.toStdString();

    // The files themselves stay as they were.
    QFile file(ts);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Ansicht"));
}
