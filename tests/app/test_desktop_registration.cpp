/*
 * Checks what the program leaves on the desktop and in the user's folders: the MIME type and
 * desktop entry, the install information and the counted first starts. The tests call the real
 * functions and read the written files back. All of this relies on the private home and data
 * folder of the test environment, and tests that change the data variable, the working directory
 * or the link handler restore them at the end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include "app/desktop_registration.h"
#include "app/startup.h"
#include "app_test_env.h"

namespace {

// A file that can't be opened gives empty content, so a missing file shows up as a failed content
// check.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(DesktopRegistration, WritesTheMimeTypeAndTheDesktopEntry) {
    ASSERT_NE(TestApplication(), nullptr);
    const QString data = FileTypeRegistryHelper::DataHome();
    // Asserted before anything is written, so a wrong data folder stops the test before it can
    // touch the user's own.
    ASSERT_EQ(data, TestRoot() + "/data");
    // The name becomes lower case, and both the space and the dot turn into "-" behind the prefix
    // "application/x-".
    EXPECT_EQ(FileTypeRegistryHelper::MimeTypeName("Lumora Quorvane.Project"), "application/x-lumora-quorvane-project");

    QString error;
    ASSERT_TRUE(FileTypeRegistryHelper().RegisterFileType("Lumora Quorvane.Project", "Lumora Quorvane Projektdatei",
                                                          ".lumoraProject", 1, &error))
        << error.toStdString();
    const QString mimeFile = data + "/mime/packages/application-x-lumora-quorvane-project.xml";
    const QByteArray mime = ReadFile(mimeFile);
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-lumora-quorvane-project\">"));
    EXPECT_TRUE(mime.contains("<comment>Lumora Quorvane Projektdatei</comment>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.lumoraProject\"/>"));

    const QString program = QCoreApplication::applicationFilePath();
    // The desktop entry is named after the running executable, here the test program.
    const QByteArray entry = ReadFile(data + "/applications/" + QFileInfo(program).fileName() + ".desktop");
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(entry.contains(("Exec=\"" + program + "\" %f\n").toUtf8())) << entry.toStdString();
    EXPECT_TRUE(entry.contains("MimeType=application/x-lumora-quorvane-project;\n"));

    // Unchanged content is not written again.
    const QDateTime written = QFileInfo(mimeFile).lastModified();
    EXPECT_TRUE(FileTypeRegistryHelper().RegisterFileType("Lumora Quorvane.Project", "Lumora Quorvane Projektdatei",
                                                          ".lumoraProject", 1, &error));
    EXPECT_EQ(QFileInfo(mimeFile).lastModified(), written);
}

TEST(DesktopRegistration, AnExtensionOfAnotherTypeIsNotTakenOver) {
    QString error;
    // The extension .png already belongs to a known image type. Registration still succeeds and
    // writes the new type with its comment, but without a file pattern, so PNG files keep their
    // type.
    ASSERT_TRUE(FileTypeRegistryHelper().RegisterFileType("Other Viewer.Image", "Bild", ".png", 1, &error));
    const QByteArray mime =
        ReadFile(FileTypeRegistryHelper::DataHome() + "/mime/packages/application-x-other-viewer-image.xml");
    EXPECT_TRUE(mime.contains("<comment>Bild</comment>"));
    EXPECT_FALSE(mime.contains("glob"));
}

TEST(DesktopRegistration, AnUnwritableDataFolderIsReportedWithItsPath) {
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // An ordinary file takes the place of the data folder. No folder can be created below a file,
    // whatever rights the user has, so the failure is certain.
    const QString blocker = TestRoot() + "/not-a-folder";
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    QString error;
    const bool ok = FileTypeRegistryHelper().RegisterFileType("Lumora Quorvane.Project", "x", ".lumoraProject", 1, &error);
    // The variable is restored before the results are checked, so later tests find the private
    // data folder again.
    qputenv("XDG_DATA_HOME", previous);
    EXPECT_FALSE(ok);
    // The message names the full path of the file that could not be written, not just the data
    // folder.
    EXPECT_EQ(error, "registration database update failed for key '" + blocker +
                         "/mime/packages/application-x-lumora-quorvane-project.xml'.");
}

TEST(DesktopRegistration, ExecArgumentsAreQuotedAndEscaped) {
    EXPECT_EQ(FileTypeRegistryHelper::ExecArgument("/opt/lumora/lumora"), "\"/opt/lumora/lumora\"");
    // Two layers of escaping apply: a quote or dollar sign gets a backslash, and that backslash is
    // then doubled for the entry file. A percent sign is doubled because a single one begins a
    // field code such as %f.
    EXPECT_EQ(FileTypeRegistryHelper::ExecArgument("/opt/my \"app\"/lu$mora 100%"),
              "\"/opt/my \\\\\"app\\\\\"/lu\\\\$mora 100%%\"");
    // One backslash becomes two by quoting and four in the entry file.
    EXPECT_EQ(FileTypeRegistryHelper::ExecArgument("/a\\b"), "\"/a\\\\\\\\b\"");
}

TEST(FamilyInstallInfo, NamesThisProgram) {
    ASSERT_NE(TestApplication(), nullptr);
    WriteFamilyInstallInfo();
    // homePath follows the HOME variable and so points into the private home.
    QSettings info(QDir::homePath() + "/QuorvaneData/Lumora 4 Pro.ini", QSettings::IniFormat);
    const QString folder = QCoreApplication::applicationDirPath();
    EXPECT_EQ(info.value("Path").toString(), folder);
    EXPECT_EQ(info.value("Display_Name").toString(), "app_tests");
    EXPECT_EQ(info.value("Application").toString(), folder + "/app_tests");
    // Major, minor and build are the three parts of the version text 4.33.3822, stored as separate
    // numbers.
    EXPECT_EQ(info.value("Version_Family").toInt(), 6);
    EXPECT_EQ(info.value("Version_Version").toInt(), 3);
    EXPECT_EQ(info.value("Version_Major").toInt(), 4);
    EXPECT_EQ(info.value("Version_Minor").toInt(), 33);
    EXPECT_EQ(info.value("Version_Build").toInt(), 3822);
}

namespace {
// The handler is called by the name of its slot, which needs Q_OBJECT and the moc file included at
// the end.
class PageCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};
}  // namespace

TEST(FirstStartPage, OpensOnTheFirstTwoCountedStarts) {
    QTemporaryDir program;
    const QString previous = QDir::currentPath();
    QDir(program.path()).mkpath("settings");
    QDir::setCurrent(program.path());
    PageCatcher catcher;
    // Takes over https links, so no browser opens during the test and each request is recorded.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    const QString oem = TestSettingsFolder() + "oem.ini";
    // Without the file the count starts from 0.
    QFile::remove(oem);

    auto writeLink = [&](const QByteArray& page) {
        QFile link(program.path() + "/settings/link_lumora.ini");
        ASSERT_TRUE(link.open(QIODevice::WriteOnly));
        link.write("[General]\nopenbrowserpage=" + page + "\n");
    };
    // Opens the settings anew for each reading; a missing value counts as 0.
    auto loaded = [&] { return QSettings(oem, QSettings::IniFormat).value("loaded").toUInt(); };

    // With no page configured the start is not counted, and the counter file isn't even created.
    writeLink("");
    OpenFirstStartPage();
    EXPECT_FALSE(QFile::exists(oem));

    writeLink("https://example.invalid/welcome");
    // Each call raises the count, up to 4 here, but only two of the four open the page.
    for (const unsigned count : {1u, 2u, 3u, 4u}) {
        OpenFirstStartPage();
        EXPECT_EQ(loaded(), count);
    }
    EXPECT_EQ(catcher.opened.size(), 2);

    // The handler must go before the catcher is destroyed, and the working directory must leave
    // the temporary folder before that is deleted.
    QDesktopServices::unsetUrlHandler("https");
    QDir::setCurrent(previous);
}

#include "test_desktop_registration.moc"
