// A video opened as an image sequence: frame folder names, the frames of a step in their load
// order, a stand-in extractor that records its arguments, a missing or failing extractor
// reported by name, and a two-second clip made by ffmpeg converted into its frame folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/progress.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_window_services.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/video_frames.h"
#include "mainwindow_test_env.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// SetUp installs this as the progress display query and TearDown puts nullptr back, so the
// constant answer holds for one test at a time.
int VideoDisplayNever() { return 0; }

struct SVideoLoad {
    QString operation;
    QStringList files;
};

// Runs the video command without a user: message boxes are answered from a queue, the file dialog
// returns a fixed path, and opening a document is only recorded. The temporary folder holds both
// the program folder and the videos.
class VideoFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&VideoDisplayNever);
        // The runner lambda captures nothing and reaches the fixture through this static pointer.
        // Its initialiser runs once only, so the separate assignment is what points it at the
        // current test's object.
        static VideoFrames* s_test = nullptr;
        s_test = this;
        GUI::SetMessageBoxRunner([](QMessageBox& box) {
            s_test->m_Boxes << box.text();
            // Each box uses up one answer, even one that matches no button. Once the list is empty
            // the answer is a null string, which no button with a text matches, so nothing is
            // clicked.
            const QString answer = s_test->m_Answers.isEmpty() ? QString() : s_test->m_Answers.takeFirst();
            for (QAbstractButton* button : box.buttons())
                if (button->text() == answer) button->click();
        });
        m_pWindow = NewMainWindow();
        m_pWindow->textures().setSystemTexturesLoaded();
        m_pWindow->standIns().setOpenDocument([this](const QString& operation, const QStringList& files) {
            m_Loads.push_back({operation, files});
        });
        // The extractor is looked for as ffmpeg/ffmpeg below this folder. Only the folder is made
        // here, so a test that puts no program there runs without an extractor.
        m_pWindow->videoFrames().setProgramFolder(m_Dir.filePath("program"));
        QDir().mkpath(m_Dir.filePath("program/ffmpeg"));
    }
    void TearDown() override {
        // The window goes first, while the box runner and the display query are still in place.
        // Its open-document callback writes to m_Loads, which is declared later and would
        // otherwise be destroyed before the window.
        m_pWindow.reset();
        GUI::SetMessageBoxRunner(nullptr);
        SetProgressDisplayQuery(nullptr);
    }
    // Installs a shell script as the extractor. Opening for writing truncates the file, so a
    // second call in the same test replaces the earlier script.
    void Extractor(const QByteArray& script) {
        const QString path = m_Dir.filePath("program/ffmpeg/ffmpeg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        // Closing flushes the script and must come before it is run, since Linux refuses to
        // execute a file that is open for writing.
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Replaces the answers left from an earlier call, but m_Boxes and m_Loads keep growing, so a
    // test clears m_Boxes before checking a second run. The tests look at the results as soon as
    // this returns.
    void Convert(const QString& video, const QStringList& answers) {
        m_pWindow->videoFrames().setVideoFileDialog([video] { return video; });
        m_Answers = answers;
        m_pWindow->videoFrames().loadVideo();
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRMainWindow> m_pWindow;
    QStringList m_Boxes;
    QStringList m_Answers;
    std::vector<SVideoLoad> m_Loads;
};

TEST_F(VideoFrames, FolderNamesAndLoadOrder) {
    // The dot before the extension becomes an underscore and the format is appended in lower case.
    // Dots inside the name are replaced too, as my.clip.avi shows below.
    EXPECT_EQ(CVideoFrames::VideoFrameFolder("C:/v/clip.mp4", "JPG"), "C:/v/clip_mp4_jpg/");
    EXPECT_EQ(CVideoFrames::VideoFrameFolder("C:/v/clip.mp4", "PNG"), "C:/v/clip_mp4_png/");
    EXPECT_EQ(CVideoFrames::VideoFrameFolder("/home/u/my.clip.avi", "BMP"), "/home/u/my_clip_avi_bmp/");
    QStringList twelve;
    for (int i = 1; i <= 12; ++i) twelve << QString::asprintf("frame_%05d.png", i);
    // A step of 5 over 12 frames picks frames 1, 6 and 11, and the list runs from the last to the
    // first.
    EXPECT_EQ(CVideoFrames::VideoFramesToLoad("/f/", twelve, 5),
              QStringList({"/f/frame_00011.png", "/f/frame_00006.png", "/f/frame_00001.png"}));
    // A step beyond the number of frames still leaves the first one.
    EXPECT_EQ(CVideoFrames::VideoFramesToLoad("/f/", twelve, 50), QStringList({"/f/frame_00001.png"}));
    EXPECT_EQ(CVideoFrames::VideoFramesToLoad("/f/", {}, 1), QStringList());
}

TEST_F(VideoFrames, TheExtractorReceivesExactlyFiveArguments) {
    const QString record = m_Dir.filePath("arguments.txt");
    // Records its arguments one a line and whether standard input is closed, then writes three
    // frames where the pattern says.
    Extractor("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(record) +
              "'\nif read line; then echo stdin-open >> '" + QFile::encodeName(record) +
              "'; fi\nfor i in 1 2 3; do f=$(printf \"$5\" $i); echo x > \"$f\"; done\n");
    // The spaces in the name show that the path reaches the extractor as one argument.
    const QString video = m_Dir.filePath("videos/Fahrt am Meer.mov");
    QDir().mkpath(m_Dir.filePath("videos"));
    QFile(video).open(QIODevice::WriteOnly);
    // The answers follow the order of the boxes: warning, image preparation, image format, step.
    Convert(video, {"Akzeptieren", "ohne Bildvorbereitung", "PNG", "Jedes 2-te Bild"});
    EXPECT_EQ(m_pWindow->videoFrames().lastError(), "");
    const QString folder = m_Dir.filePath("videos/Fahrt am Meer_mov_png/");
    QFile in(record);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // An exact comparison also catches an open standard input, which would add a sixth line,
    // stdin-open.
    EXPECT_EQ(QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({"-i", video, "-q:v", "2", folder + "frame_%05d.png"}));
    ASSERT_EQ(m_Loads.size(), 1u);
    // Step 2 over the three frames takes 1 and 3, last first.
    EXPECT_EQ(m_Loads[0].files, QStringList({folder + "frame_00003.png", folder + "frame_00001.png"}));

    // The warning is asked once a run.
    m_Boxes.clear();
    // Without the warning the first answer goes to the preparation question. Cancelling at the
    // format ends the run, so the number of loads stays at one.
    Convert(video, {"ohne Bildvorbereitung", "Abbrechen"});
    EXPECT_EQ(m_Boxes, QStringList({"Bildvorbereitung anzeigen", "Bildformat wählen"}));
    EXPECT_EQ(m_Loads.size(), 1u);
}

TEST_F(VideoFrames, AMissingOrFailingExtractorIsReportedByName) {
    const QString video = m_Dir.filePath("clip.mp4");
    QFile(video).open(QIODevice::WriteOnly);
    Convert(video, {"Akzeptieren", "ohne Bildvorbereitung", "JPG", "Jedes Bild"});
    EXPECT_TRUE(m_pWindow->videoFrames().lastError().contains(m_Dir.filePath("program/ffmpeg/ffmpeg")))
        << m_pWindow->videoFrames().lastError().toStdString();
    EXPECT_TRUE(m_Loads.empty());
    // Without extracted frames the question about loading them must not come up.
    EXPECT_FALSE(m_Boxes.contains("Bildsequenz aus Video direkt einladen?"));

    Extractor("#!/bin/sh\necho broken >&2\nexit 3\n");
    m_Boxes.clear();
    // The same window has already had its warning accepted, so that answer is left out from here
    // on.
    Convert(video, {"ohne Bildvorbereitung", "JPG", "Jedes Bild"});
    EXPECT_TRUE(m_pWindow->videoFrames().lastError().contains("ffmpeg/ffmpeg"));
    EXPECT_TRUE(m_pWindow->videoFrames().lastError().contains("exit 3"));
    EXPECT_TRUE(m_Loads.empty());

    // One that does not end is stopped at the time-out.
    Extractor("#!/bin/sh\nexec sleep 30\n");
    // The limit has to lie below the script's 30 seconds. Its exec puts sleep in the shell's
    // place, so stopping the process leaves no sleeping child behind.
    m_pWindow->videoFrames().setExtractorTimeout(300);
    Convert(video, {"ohne Bildvorbereitung", "JPG", "Jedes Bild"});
    EXPECT_TRUE(m_pWindow->videoFrames().lastError().contains("ffmpeg/ffmpeg"));
    EXPECT_TRUE(m_Loads.empty());
}

TEST_F(VideoFrames, AClipConvertsAndEveryFifthFrameLoads) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    // The link puts the installed program where the extractor is looked for, so the real ffmpeg
    // takes the same path as the scripts.
    ASSERT_TRUE(QFile::link(ffmpeg, m_Dir.filePath("program/ffmpeg/ffmpeg")));
    const QString video = m_Dir.filePath("Testbild.mp4");
    // Two seconds at 10 frames a second.
    QProcess make;
    // ffmpeg reads commands from standard input, so the null device keeps it off the test's
    // terminal.
    make.setStandardInputFile(QProcess::nullDevice());
    make.start(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "testsrc=duration=2:size=160x120:rate=10", "-pix_fmt",
                        "yuv420p", video});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    Convert(video, {"Akzeptieren", "ohne Bildvorbereitung", "JPG", "Jedes 5-te Bild"});
    EXPECT_EQ(m_pWindow->videoFrames().lastError(), "");
    const QString folder = m_Dir.filePath("Testbild_mp4_jpg/");
    const QStringList frames = QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    // Two seconds at 10 frames a second give 20 files. Step 5 then picks 1, 6, 11 and 16, loaded
    // in reverse.
    EXPECT_EQ(frames.size(), 20);
    ASSERT_EQ(m_Loads.size(), 1u);
    EXPECT_EQ(m_Loads[0].files, QStringList({folder + "frame_00016.jpg", folder + "frame_00011.jpg",
                                             folder + "frame_00006.jpg", folder + "frame_00001.jpg"}));

    for (const QString& file : m_Loads[0].files) EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
}

// The command with a stub window: the video dialog starts in the host's last folder, the chosen
// video becomes the last folder, the load options are shown when asked for, the frames go to the
// host with the project flag; the warning comes once per command object.
TEST_F(VideoFrames, AStubHostIsAskedForFolderFileAndOpening) {
    Extractor("#!/bin/sh\nfor i in 1 2 3; do f=$(printf \"$5\" $i); echo x > \"$f\"; done\n");
    const QString video = m_Dir.filePath("clips/Wind.mov");
    WriteFile(video, "not a video");
    GUI::CDefaultWindowServices services;
    QStringList calls;
    QStringList opened;
    // Starts as the opposite of the flag passed to loadVideo below, so the check fails if the flag
    // never arrives.
    bool forced = true;
    CVideoFrames::SHost host;
    // The host's callbacks hold references to these locals, so the command object is declared
    // after them and is destroyed first.
    host.services = &services;
    host.lastDialogFolder = [] { return QString("/last"); };
    host.singleImageFolder = [] { return QString(); };
    host.setLastDialogFolder = [&](const QString& file) { calls << "last " + file; };
    host.askVideoFile = [&](const QString&, const QString& folder) {
        calls << "ask " + folder;
        return video;
    };
    host.showLoadOptions = [&] { calls << "options"; };
    host.openFrames = [&](const QStringList& files, bool forceNewProject) {
        opened = files;
        forced = forceNewProject;
    };
    CVideoFrames frames(host);
    frames.setProgramFolder(m_Dir.filePath("program"));
    // Choosing the preparation is what makes the options call appear. The fixture's box runner
    // answers here too, although its window takes no part.
    m_Answers = QStringList{"Akzeptieren", "mit Bildvorbereitung", "PNG", "Jedes Bild"};
    frames.loadVideo(false);
    EXPECT_EQ(frames.lastError(), "");
    EXPECT_EQ(calls, (QStringList{"ask /last", "last " + video, "options"}));
    EXPECT_EQ(opened.size(), 3);
    EXPECT_FALSE(forced);

    // No warning the second time: the first answer goes to the load options question.
    calls.clear();
    opened.clear();
    m_Answers = QStringList{"ohne Bildvorbereitung", "Abbrechen"};
    frames.loadVideo();
    // The chosen video becomes the last folder even though the run is cancelled at the format
    // question.
    EXPECT_EQ(calls, (QStringList{"ask /last", "last " + video}));
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
