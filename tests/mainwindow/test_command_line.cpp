// Requests from outside the running program, on the real main window: the argument lists of a
// start or of a later start (one image, a series, a project, unknown options, missing files,
// names with blanks and non-ASCII letters), hand-over files of a host read strictly, and the
// project open that refuses a file it cannot read before it discards the open work.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include "app/instance_arguments.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/command_line.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/texture_library.h"
#include "mainwindow_test_env.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// Stands in for the progress display query during the window tests: SetUp installs it and TearDown
// puts nullptr back. It takes no account of any state and answers 0.
int CmdDisplayNever() { return 0; }

// Writes a 24-bit test picture and reports whether allocation and saving both worked. Red is the
// constant level, green rises from left to right and blue with the row number. At width 640,
// column 320 gets green 320 * 255 / 640 = 127 and the last column 254, so 255 is not reached. The
// level is cut to one byte, so callers keep it within 0 to 255.
bool CmdWriteImage(const QString& path, FREE_IMAGE_FORMAT format, int width, int height, int level) {
    // Names such as "series/a.tif" contain a folder that nobody made before, and saving into a
    // missing folder would fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (!bitmap) return false;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            // The FI_RGBA constants give the byte position of a channel, which differs between
            // platforms; fixed offsets 0, 1 and 2 could swap red and blue.
            row[x * 3 + FI_RGBA_RED] = BYTE(level);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(x * 255 / width);
            row[x * 3 + FI_RGBA_BLUE] = BYTE(y * 255 / height);
        }
    }
    // FreeImage takes a byte string, so the name is encoded the way Qt encodes names for the file
    // system; that is what lets names with umlauts through. The temporary array lives until the
    // call has returned.
    const bool ok = FreeImage_Save(format, bitmap, QFile::encodeName(path).constData(), 0) != 0;
    // Runs after a failed save as well, since the bitmap belongs to this function and is not
    // released by saving.
    FreeImage_Unload(bitmap);
    return ok;
}

// The file is flushed and closed by the destructor, so a reader called after this function sees
// the whole content. ASSERT_TRUE leaves just this helper when opening fails; the test has its
// failure recorded but goes on with its next line.
void CmdWriteText(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate matters because the tests write one file name again and again; a shorter content
    // must not keep the tail of the longer one before it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A hand-over file as the image editor's filter writes it (CR LF, no escaping).
QByteArray CmdHandOver(const QString& importPath, const QString& image, const QString& pluginType = "FILTER",
                       const QString& exportPath = QString(), const QString& exportImage = QString()) {
    // isNull tells a left-out argument from one given as empty text. Left out, the export folder
    // is the import folder; given as "", it stays empty in the file.
    const QString exportFolder = exportPath.isNull() ? importPath : exportPath;
    QString exportName = exportImage;
    if (exportName.isNull()) {
        // Splits at the last dot and puts the suffix before the ending: "a.ppm" becomes
        // "a_Processed.ppm", "Holiday 1.ppm" becomes "Holiday 1_Processed.ppm". The image name
        // needs an ending for this.
        const int dot = image.lastIndexOf('.');
        exportName = image.left(dot) + "_Processed" + image.mid(dot);
    }
    // The values go into the XML as they are, so a caller that wants a special character in a name
    // writes the entity itself.
    const QString text = "<General>\r\n<SourceApplication>Photoshop</SourceApplication>\r\n<PluginType>" + pluginType +
                         "</PluginType>\r\n<ImageCount>1</ImageCount>\r\n<ImportPath>" + importPath +
                         "</ImportPath>\r\n<SourcePath>NA</SourcePath>\r\n<ImageList>\r\n<Image0000>" + image +
                         "</Image0000>\r\n</ImageList>\r\n<ExportPath>" + exportFolder +
                         "</ExportPath>\r\n<ExportImage>" + exportName + "</ExportImage>\r\n</General>\r\n";
    return text.toUtf8();
}

}  // namespace

// ---- The argument list ----------------------------------------------------------------------

TEST(CommandLineArguments, SortedIntoProjectHandOverOrImages) {
    using R = CommandLine::SRequest;
    // Each row holds one argument list and the request expected from it. In the row with one .tif
    // and two .jpg the .tif stands first yet is dropped, so the choice follows the order of
    // endings inside Classify and not the order of the arguments. Image endings match in either
    // case, while the project and hand-over endings have to be written exactly.
    const struct {
        const char* name;
        QStringList arguments;
        R::Kind kind;
        QStringList paths;
        bool raw;
        // Number of arguments that come back in request.ignored. Paths and ignored together make
        // up the argument count, except in the raw option row: two arguments, one path, none
        // ignored, because the option is understood and shows in the flag.
        int ignored;
    } cases[] = {
        {"nothing", {}, R::Nothing, {}, false, 0},
        {"one image", {"/p/a.jpg"}, R::Images, {"/p/a.jpg"}, false, 0},
        {"letter case of the ending", {"/p/a.JPG"}, R::Images, {"/p/a.JPG"}, false, 0},
        {"a series", {"/p/a.tif", "/p/b.tif", "/p/c.tif"}, R::Images, {"/p/a.tif", "/p/b.tif", "/p/c.tif"}, false, 0},
        {"blanks and non-ASCII", {QString::fromUtf8("/My Pictures/Blüte 1.jpg")}, R::Images,
         {QString::fromUtf8("/My Pictures/Blüte 1.jpg")}, false, 0},
        {"first ending of the list wins", {"/p/a.tif", "/p/b.jpg", "/p/c.jpg"}, R::Images, {"/p/b.jpg", "/p/c.jpg"},
         false, 1},
        {"tif32 is not tif", {"/p/a.tif32"}, R::Images, {"/p/a.tif32"}, false, 0},
        {"project", {"/p/x.lumoraProject"}, R::Project, {"/p/x.lumoraProject"}, false, 0},
        {"project opens alone", {"/p/a.jpg", "/p/x.lumoraProject"}, R::Project, {"/p/x.lumoraProject"}, false, 1},
        {"project ending in other case", {"/p/x.LUMORAPROJECT"}, R::Nothing, {}, false, 1},
        {"hand-over", {"/p/Data.lif"}, R::HandOver, {"/p/Data.lif"}, false, 0},
        {"hand-over ending in other case", {"/p/Data.LIF"}, R::Nothing, {}, false, 1},
        {"raw development option", {"-rawdevelopment", "/p/a.nef"}, R::Images, {"/p/a.nef"}, true, 0},
        {"unknown option", {"-x", "/p/a.png"}, R::Images, {"/p/a.png"}, false, 1},
        {"video and folder", {"/p/clip.mp4", "/p/folder"}, R::Nothing, {}, false, 2},
        {"empty argument", {""}, R::Nothing, {}, false, 1},
    };
    for (const auto& c : cases) {
        const R request = CommandLine::Classify(c.arguments);
        // EXPECT instead of ASSERT, so that one wrong row does not hide the rows after it; the row
        // name tells which one failed.
        EXPECT_EQ(request.kind, c.kind) << c.name;
        EXPECT_EQ(request.paths, c.paths) << c.name;
        EXPECT_EQ(request.rawDevelopment, c.raw) << c.name;
        EXPECT_EQ(request.ignored.size(), c.ignored) << c.name << ": " << request.ignored.join('|').toStdString();
    }
}

// ---- Hand-over files ------------------------------------------------------------------------

class HandOverFiles : public ::testing::Test {
protected:
    // The import folder is really created, because ReadHandOver refuses a file whose folders do
    // not exist. The hand-over file lies beside that folder, not in it.
    void SetUp() override {
        ASSERT_TRUE(m_Dir.isValid());
        m_sImport = m_Dir.path() + "/exchange";
        QDir().mkpath(m_sImport);
        m_sFile = m_Dir.path() + "/Data.lif";
    }
    // Sends a content through a real file: it overwrites m_sFile and reads it back. Calls within a
    // test therefore share one file, and the outcome depends just on the content given and on the
    // folders as they are at that moment.
    bool Read(const QByteArray& content, CommandLine::SHandOver* handOver, QString* error) {
        CmdWriteText(m_sFile, content);
        return CommandLine::ReadHandOver(m_sFile, handOver, error);
    }
    // Removed with its content when the fixture object goes. Since gtest builds a new fixture for
    // every test, links and folders that a test leaves behind do not reach the next one.
    QTemporaryDir m_Dir;
    QString m_sImport;
    QString m_sFile;
};

TEST_F(HandOverFiles, AGoodFileGivesItsValuesAsRead) {
    CommandLine::SHandOver h;
    QString error;
    // In the file the name reads "&amp;amp;". One decoding gives "&amp;", a second would give "&",
    // so the expected text shows exactly how often it was decoded. The two blanks after "My" must
    // survive too. The export name is derived from the same raw text and checks a second element.
    ASSERT_TRUE(Read(CmdHandOver(m_sImport, "My  Photo &amp;amp; more.ppm"), &h, &error)) << error.toStdString();
    EXPECT_EQ(h.sourceApplication, "Photoshop");
    EXPECT_EQ(h.pluginType, "FILTER");
    EXPECT_EQ(h.imageCount, 1);
    EXPECT_EQ(h.importPath, m_sImport);
    EXPECT_EQ(h.exportPath, m_sImport);
    EXPECT_TRUE(h.sourcePath.isEmpty());  // "NA"
    // XML decoding once; no second decoding, no collapsing of blanks.
    EXPECT_EQ(h.images, QStringList{m_sImport + "/My  Photo &amp; more.ppm"});
    EXPECT_EQ(h.exportImage, "My  Photo &amp; more_Processed.ppm");

    // A source path gets "/"; an export hand-over needs no export values.
    QByteArray other = CmdHandOver(m_sImport, "a.ppm", "EXPORT", "", "");
    // The test does not create this source folder, and the file is accepted all the same.
    other.replace("<SourcePath>NA</SourcePath>", "<SourcePath>/photos/originals</SourcePath>");
    ASSERT_TRUE(Read(other, &h, &error)) << error.toStdString();
    EXPECT_EQ(h.sourcePath, "/photos/originals/");
    // The same structure was filled by the first read and then held the import folder here, so
    // this also shows that a new read clears old values.
    EXPECT_TRUE(h.exportPath.isEmpty());
}

TEST_F(HandOverFiles, MalformedFilesAreRefusedWhole) {
    // The starting point of the table: a file that is accepted as it stands, so that a refusal
    // comes from the one thing a row changes.
    const QByteArray good = CmdHandOver(m_sImport, "a.ppm");
    QByteArray binary(600, '\0');
    // 131 is odd, so the bytes 7, 138, 13 and so on pass through all 256 values within 256 steps.
    // The 600 bytes thus hold zeros, control characters and bytes above 127.
    for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 131 + 7) % 256);
    // Works on a copy, because replace changes the array in place. It replaces every occurrence,
    // so "General>" renames the opening and the closing tag together and the XML stays well
    // formed. A search text that no longer occurs would leave the good file, and the row would
    // fail instead of passing unnoticed.
    auto with = [&](const QByteArray& from, const QByteArray& to) { return QByteArray(good).replace(from, to); };
    const struct {
        const char* name;
        // The content keeps its length separately, which the NUL row needs: "Photo", the zero byte
        // and "shop" are 10 bytes, and without the explicit 10 the text would end after "Photo".
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() / 2)},
        {"binary", binary},
        {"NUL inside", with("Photoshop", QByteArray("Photo\0shop", 10))},
        {"not UTF-8", with("Photoshop", "Photo\xff\xfeshop")},
        {"other root", with("General>", "Generalx>")},
        {"unknown key", with("<SourcePath>", "<Command>rm -rf /</Command><SourcePath>")},
        {"key twice", with("<ImageCount>1</ImageCount>", "<ImageCount>1</ImageCount><ImageCount>1</ImageCount>")},
        {"key missing", with("<PluginType>FILTER</PluginType>", "")},
        {"element inside a value", with("<ImportPath>", "<ImportPath><b>x</b>")},
        {"count zero", with("<ImageCount>1<", "<ImageCount>0<")},
        {"count no number", with("<ImageCount>1<", "<ImageCount>one<")},
        {"count above the images", with("<ImageCount>1<", "<ImageCount>2<")},
        {"image number gap", with("Image0000>", "Image0001>")},
        {"unknown element in the list", with("Image0000>", "Picture0000>")},
        {"image with a folder", with("<Image0000>a.ppm", "<Image0000>../a.ppm")},
        {"image is ..", with("<Image0000>a.ppm", "<Image0000>..")},
        {"image with a backslash", with("<Image0000>a.ppm", "<Image0000>sub\\a.ppm")},
        {"control character", with("<Image0000>a.ppm", "<Image0000>a\tb.ppm")},
        {"missing import folder", with("/exchange</ImportPath>", "/nowhere</ImportPath>")},
        {"relative import folder", QByteArray(good).replace(m_sImport.toUtf8() + "</ImportPath>", "exchange</ImportPath>")},
        {"missing export folder", with("/exchange</ExportPath>", "/nowhere</ExportPath>")},
        {"export name with a folder", with("<ExportImage>", "<ExportImage>../")},
        {"export ending", with("a_Processed.ppm", "a_Processed.exe")},
        {"export ending alone", with("a_Processed.ppm", ".ppm")},
        {"text after the document", good + "<General/>"},
    };
    for (const auto& c : cases) {
        CommandLine::SHandOver h;
        // Put in before the call so that a refusal has something to clear; a reader that merely
        // returned false would leave "stale" behind and fail the check below.
        h.pluginType = "stale";
        QString error;
        EXPECT_FALSE(Read(c.content, &h, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(h.pluginType.isEmpty() && h.images.isEmpty()) << c.name;
    }

    // Too large for a hand-over file.
    CommandLine::SHandOver h;
    QString error;
    QByteArray large = good;
    // The padding sits in an XML comment inside the root element, so the document stays well
    // formed and its size is the reason left for refusing it. The padding alone has the length of
    // the limit, which puts the whole file above it.
    large.insert(large.indexOf("</General>"), "<!--" + QByteArray(CommandLine::kMaxHandOverBytes, 'x') + "-->");
    EXPECT_FALSE(Read(large, &h, &error));
    // A path that does not exist gives false as well, like a bad content.
    EXPECT_FALSE(CommandLine::ReadHandOver(m_Dir.path() + "/none.lif", &h, &error));
}

TEST_F(HandOverFiles, FoldersAreTakenAsPathsAndTheExportTargetIsNoLink) {
    CommandLine::SHandOver h;
    QString error;
    // ".." inside a folder path and a linked folder are folders like any other.
    QDir().mkpath(m_Dir.path() + "/other");
    // The detour through "other" needs that folder to exist, since the system resolves ".." step
    // by step.
    const QString dotted = m_Dir.path() + "/other/../exchange";
    ASSERT_TRUE(Read(CmdHandOver(dotted, "a.ppm", "FILTER", dotted), &h, &error)) << error.toStdString();
    // The path is kept as written and not shortened to the real folder. The picture a.ppm is not
    // created in this fixture: reading the hand-over does not ask whether the image exists.
    EXPECT_EQ(h.images, QStringList{dotted + "/a.ppm"});
    const QString linked = m_Dir.path() + "/linked";
    // ASSERT, because without the link the next read would be refused for a missing folder and say
    // nothing about links.
    ASSERT_TRUE(QFile::link(m_sImport, linked));
    ASSERT_TRUE(Read(CmdHandOver(linked, "a.ppm", "FILTER", linked), &h, &error)) << error.toStdString();
    EXPECT_EQ(h.exportPath, linked);
    // No expansion of any kind: "~" is a name.
    EXPECT_FALSE(Read(CmdHandOver("~/exchange", "a.ppm"), &h, &error));

    // The file the host reads back must not be a link or a folder.
    ASSERT_TRUE(QFile::link(m_Dir.path() + "/elsewhere.ppm", m_sImport + "/a_Processed.ppm"));
    // The link points to a file that does not exist. QFile::exists follows links and answers false
    // for such a link, so a plain question for existence would not notice it; the reader has to
    // ask for the link itself.
    EXPECT_FALSE(Read(CmdHandOver(m_sImport, "a.ppm"), &h, &error));
    EXPECT_TRUE(error.contains("link")) << error.toStdString();
    // Removes the link, not its target, and frees the name for the folder made next, which is the
    // second kind of entry refused there.
    QFile::remove(m_sImport + "/a_Processed.ppm");
    QDir().mkpath(m_sImport + "/a_Processed.ppm");
    EXPECT_FALSE(Read(CmdHandOver(m_sImport, "a.ppm"), &h, &error));
}

// ---- The real main window -------------------------------------------------------------------

class CommandLineWindow : public ::testing::Test {
protected:
    // Order matters here: settings are cleared and the hooks installed before the window is built,
    // so that its construction already runs with them.
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&CmdDisplayNever);
        // A static pointer can be used in the lambda without a capture. It is set anew for each
        // test, because m_Messages belongs to the fixture object and has another address every
        // time.
        static QStringList* s_messages = nullptr;
        s_messages = &m_Messages;
        // Records the text instead of running the box, so no test waits for a click and the number
        // of entries is the number of boxes.
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_messages->append(box.text()); });
        MP_UI_SetProjectCompression(0);
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
    }
    void TearDown() override {
        // The window goes first, while the hooks are still in place; a box or a progress display
        // during its destruction would otherwise meet the real ones.
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
        MP_UI_SetProjectCompression(1);
    }
    // Creates a 640 by 520 picture below the test folder and returns its full path. EXPECT is used
    // because ASSERT works just in functions without a return value, so after a failed write the
    // path still comes back.
    QString Make(const QString& name, FREE_IMAGE_FORMAT format = FIF_JPEG, int level = 120) {
        const QString path = m_Dir.filePath(name);
        EXPECT_TRUE(CmdWriteImage(path, format, 640, 520, level)) << path.toStdString();
        return path;
    }
    // Path of the first exposure, or a null string without a series or with an empty one. After
    // loading several images it need not be the first one given.
    QString SeriesFile() const {
        const CExposureSeries* s = m_pWindow->exposureSeries();
        return s && s->Count() > 0 ? s->m_vecExposures[0]->m_strFilePath : QString();
    }
    // Runs one request and returns what it wrote to standard output during the call. The default
    // stands for a later start of the program; true stands for the arguments of its own start.
    std::string Run(const QStringList& arguments, bool startup = false) {
        CCoutCapture capture;
        m_pWindow->interpretCommandLine(arguments, startup);
        return capture.Text();
    }
    QTemporaryDir m_Dir;
    QStringList m_Messages;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

TEST_F(CommandLineWindow, ImagesOpenAndTheEngineFlagsAreRestored) {
    // Known values before the run. Afterwards the three have to read 0, 1 and 0 again, although
    // the raw option was given for this one load.
    MP_UI_SetRawDevelopmentQuery(0);
    MP_UI_SetSaveQuery(1);
    MP_UI_SetHandOverActive(0);
    const QString one = Make(QString::fromUtf8("Meine Bilder/Blüte am Abend.jpg"));
    std::string log = Run({"-rawdevelopment", one});
    EXPECT_EQ(SeriesFile(), one);
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();
    EXPECT_TRUE(m_pWindow->documentState().welcomeHandled);
    EXPECT_NE(log.find("InterpretReceivedMessage: "), std::string::npos);
    EXPECT_EQ(MP_UI_GetRawDevelopmentQuery(), 0);
    EXPECT_EQ(MP_UI_GetSaveQuery(), 1);
    EXPECT_EQ(MP_UI_GetHandOverActive(), 0);

    // A series replaces it; an unknown option is only logged.
    const QString a = Make("series/a.tif", FIF_TIFF, 60);
    const QString b = Make("series/b.tif", FIF_TIFF, 180);
    log = Run({"-unknown", a, b});
    EXPECT_NE(log.find("Command line: unknown option: -unknown"), std::string::npos) << log;
    // The logged list holds the two images in the order given, joined by a blank, and no longer
    // the option.
    EXPECT_NE(log.find(("Command Line Load:" + a + " " + b).toStdString()), std::string::npos) << log;
    // The test leaves open which of the two exposures comes first in the series.
    EXPECT_TRUE(SeriesFile() == a || SeriesFile() == b) << SeriesFile().toStdString();

    // An empty list changes nothing and logs only the closing line.
    const CExposureSeries* before = m_pWindow->exposureSeries();
    log = Run({});
    EXPECT_EQ(m_pWindow->exposureSeries(), before);
    // rfind with position 0 can match just at the start of the text, so this says that the closing
    // line is the first thing logged.
    EXPECT_EQ(log.rfind("InterpretReceivedMessage: ", 0), 0u) << log;
}

TEST_F(CommandLineWindow, AMissingOrUnreadableFileKeepsTheOpenWork) {
    const QString good = Make("good.jpg");
    Run({good});
    ASSERT_EQ(SeriesFile(), good);
    // The address of the series is compared, not its content: a series loaded again from the same
    // file would not pass for the work left open.
    const CExposureSeries* before = m_pWindow->exposureSeries();
    const QString broken = m_Dir.filePath("broken.jpg");
    // The ending makes it an image for the argument list, so the request gets as far as loading
    // and fails on the content.
    CmdWriteText(broken, "no picture at all");
    for (const QString& path : {m_Dir.filePath("missing.jpg"), broken}) {
        m_Messages.clear();
        Run({path});
        EXPECT_EQ(m_pWindow->exposureSeries(), before) << path.toStdString();
        EXPECT_EQ(SeriesFile(), good);
        ASSERT_EQ(m_Messages.size(), 1) << path.toStdString();
    }
    // A name that is no image at all opens nothing and asks nothing.
    m_Messages.clear();
    // This file does not exist either, yet no box appears as it does for missing.jpg: the ending
    // already leaves it out.
    Run({m_Dir.filePath("notes.txt")});
    EXPECT_EQ(m_pWindow->exposureSeries(), before);
    EXPECT_TRUE(m_Messages.isEmpty());
}

TEST_F(CommandLineWindow, MessagesOfALaterStartAreArgumentLists) {
    // Blanks, a semicolon and quotes in one name: characters at which a plainly joined text could
    // be split in the wrong place.
    const QString photo = Make("a photo; with 'quotes'.jpg");
    CCoutCapture capture;
    m_pWindow->receiveMessage(InstanceArguments::Encode({photo}));
    EXPECT_EQ(SeriesFile(), photo);
    // A message that is no list (cut on the way, or the joined text) opens nothing.
    const CExposureSeries* before = m_pWindow->exposureSeries();
    const QString other = Make("other.jpg");
    m_pWindow->receiveMessage(other);
    // Dropping the last two characters leaves a list that is cut off. The picture itself exists
    // and could be loaded, so an unchanged series means that the message was refused.
    m_pWindow->receiveMessage(InstanceArguments::Encode({other}).chopped(2));
    EXPECT_EQ(m_pWindow->exposureSeries(), before);
    EXPECT_NE(capture.Text().find("Message refused: not an argument list"), std::string::npos);
}

TEST_F(CommandLineWindow, ProjectsOpenAndDamagedOnesKeepTheOpenWork) {
    const QString photo = Make("project photo.jpg");
    Run({photo});
    ASSERT_EQ(SeriesFile(), photo);
    const QString project = m_Dir.filePath("saved project.lumoraProject");
    m_pWindow->projectFiles().setPath(project);
    ASSERT_TRUE(m_pWindow->projectFiles().write()) << m_pWindow->projectFiles().lastError().toStdString();
    // Empties the window, so that the photo found after the next step can come just from the
    // project file.
    ASSERT_TRUE(m_pWindow->newProject());
    ASSERT_EQ(m_pWindow->exposureSeries(), nullptr);

    std::string log = Run({project}, true);
    EXPECT_NE(log.find(("OpenProject: " + project).toStdString()), std::string::npos);
    EXPECT_EQ(SeriesFile(), photo);
    EXPECT_EQ(m_pWindow->projectFiles().path(), project);
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();

    // Damaged, incomplete or newer project files are refused before the open work goes.
    const CExposureSeries* before = m_pWindow->exposureSeries();
    const QString newer = m_Dir.filePath("newer.lumoraProject");
    CmdWriteText(newer, "[General]\nVersion=301\n");
    // The data folder is made so that its absence cannot be the reason for the refusal.
    QDir().mkpath(m_Dir.filePath("newer.lumoradata"));
    const QString alone = m_Dir.filePath("alone.lumoraProject");
    CmdWriteText(alone, "[General]\nVersion=300\n");  // no data folder beside it
    // A copy of the saved project whose file was cut in the middle.
    const QString cut = m_Dir.filePath("cut.lumoraProject");
    QFile saved(project);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray content = saved.readAll();
    // Guards the cut below: without a "FilePath" entry indexOf gives -1 and the copy would not be
    // cut where this case needs it.
    ASSERT_GT(content.indexOf("FilePath"), 0);
    CmdWriteText(cut, content.left(content.indexOf("FilePath")));
    QDir().mkpath(m_Dir.filePath("cut.lumoradata"));
    // Copies the data files beside the cut project, which leaves the shortened project file as the
    // one thing wrong.
    for (const QString& name : QDir(m_Dir.filePath("saved project.lumoradata")).entryList(QDir::Files))
        QFile::copy(m_Dir.filePath("saved project.lumoradata/" + name), m_Dir.filePath("cut.lumoradata/" + name));
    for (const QString& path : {newer, alone, cut, m_Dir.filePath("missing.lumoraProject")}) {
        m_Messages.clear();
        Run({path});
        EXPECT_EQ(m_pWindow->exposureSeries(), before) << path.toStdString();
        // The path stays with the project that is open; a refused file must not become the target
        // of the next save.
        EXPECT_EQ(m_pWindow->projectFiles().path(), project) << path.toStdString();
        EXPECT_EQ(m_Messages.size(), 1) << path.toStdString();
    }
}

TEST_F(CommandLineWindow, AHandOverAtStartEntersFilterModeAndRefusesLaterRequests) {
    const QString exchange = m_Dir.filePath("exchange folder");
    const QString image = Make("exchange folder/Holiday 1.ppm", FIF_PPM);
    const QString lif = m_Dir.filePath("Data.lif");
    CmdWriteText(lif, CmdHandOver(exchange, "Holiday 1.ppm"));

    // From a later start the filter's hand-over is refused: nothing loads, nothing changes.
    std::string log = Run({lif}, false);
    EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);
    EXPECT_TRUE(m_pWindow->startupFacts().pluginType.isEmpty());
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_TRUE(m_Messages[0].contains("Stand-Alone")) << m_Messages[0].toStdString();

    // At start it loads and switches the program into filter mode.
    m_Messages.clear();
    log = Run({lif}, true);
    EXPECT_EQ(SeriesFile(), image);
    EXPECT_EQ(m_pWindow->startupFacts().pluginType, "FILTER");
    EXPECT_TRUE(m_pWindow->isFilterMode());
    EXPECT_EQ(m_pWindow->sessionPaths().import, exchange);
    EXPECT_EQ(m_pWindow->sessionPaths().imageFolder, exchange);  // where the image dialog starts
    EXPECT_EQ(m_pWindow->sessionPaths().exportFolder, exchange);
    // The name that CmdHandOver derived from "Holiday 1.ppm", handed through unchanged.
    EXPECT_EQ(m_pWindow->sessionPaths().exportImage, "Holiday 1_Processed.ppm");
    EXPECT_EQ(m_pWindow->startupFacts().importApplication, "Photoshop");
    EXPECT_NE(log.find("Path of Image 0: " + image.toStdString()), std::string::npos) << log;
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join('|').toStdString();

    // In filter mode every later request is refused with the information.
    const CExposureSeries* before = m_pWindow->exposureSeries();
    // The picture exists and would load in an ordinary window, so the mode is what refuses it.
    Run({Make("later.jpg")});
    EXPECT_EQ(m_pWindow->exposureSeries(), before);
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_TRUE(m_Messages[0].contains("Filter-Plugin-Modus")) << m_Messages[0].toStdString();
}

TEST_F(CommandLineWindow, ARefusedOrUnreadableHandOverChangesNothing) {
    const QString photo = Make("open.jpg");
    Run({photo});
    const CExposureSeries* before = m_pWindow->exposureSeries();
    const QString exchange = m_Dir.filePath("exchange");
    QDir().mkpath(exchange);
    const QString lif = m_Dir.filePath("Data.lif");

    // A bad export folder.
    CmdWriteText(lif, CmdHandOver(exchange, "a.ppm", "EXPORT", m_Dir.filePath("nowhere")));
    // An export hand-over may leave the export folder empty, as the reader test shows, but a
    // folder that is given has to exist. Unlike the filter type, this type is not turned away for
    // coming from a later start.
    std::string log = Run({lif});
    EXPECT_NE(log.find("Hand-over file refused: ExportPath is not an existing folder"), std::string::npos) << log;
    ASSERT_EQ(m_Messages.size(), 1);
    // The image named does not exist: the loader says so, the open work stays.
    m_Messages.clear();
    // The export folder is now the existing exchange folder, so the file passes the reader and the
    // request fails later, at the image that was not created.
    CmdWriteText(lif, CmdHandOver(exchange, "a.ppm", "EXPORT"));
    Run({lif});
    EXPECT_EQ(m_Messages.size(), 1);
    // Checked after both failures: neither the refused file nor the failed load may leave traces
    // of the hand-over in the window.
    for (const QString& value : {m_pWindow->startupFacts().pluginType, m_pWindow->sessionPaths().exportFolder,
                                 m_pWindow->sessionPaths().exportImage})
        EXPECT_TRUE(value.isEmpty()) << value.toStdString();
    EXPECT_EQ(m_pWindow->exposureSeries(), before);
    EXPECT_EQ(SeriesFile(), photo);
}

TEST_F(CommandLineWindow, AMessageArrivingWhileARequestShowsABoxFollowsIt) {
    const QString later = Make("later photo.jpg");
    static HDRMainWindow* s_window = nullptr;
    static QString s_later;
    // Static variables again, because the runner is a lambda without captures. They are filled
    // before the request that opens the box.
    s_window = m_pWindow.get();
    s_later = later;
    static QStringList* s_messages = nullptr;
    s_messages = &m_Messages;
    // The box of the first request delivers the next message while it is open.
    GUI::SetMessageBoxRunner([](QMessageBox& box) {
        s_messages->append(box.text());
        // The text is appended first, so the size is 1 during the first box and at no later one.
        // Without this condition a second box would send the message again.
        if (s_messages->size() == 1) s_window->receiveMessage(InstanceArguments::Encode({s_later}));
    });
    CCoutCapture capture;
    m_pWindow->interpretCommandLine({m_Dir.filePath("missing.jpg")}, false);
    EXPECT_EQ(m_pWindow->exposureSeries(), nullptr);  // not inside the open request
    EXPECT_NE(capture.Text().find("Message queued"), std::string::npos);
    // The queued message is handled by the event loop, so the test has to run it. The loop ends
    // once a series exists and gives up after 50 rounds of at most 20 ms, about one second.
    for (int i = 0; i < 50 && !m_pWindow->exposureSeries(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(SeriesFile(), later);
    EXPECT_EQ(m_Messages.size(), 1);
}
