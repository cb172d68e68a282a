// The history store: entries and thumbnails, usable entries, duplicates, the 100/250 limits,
// the lists oldest first, the switches that stop recording and clearing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "core/mp_settings.h"
#include "mainwindow/history_store.h"

namespace {

// Tests CHistoryStore without a window, in a temporary folder. Entries come into being in two
// ways: through writeEntry() of a store from Store(), or as files placed by PutEntry(), which
// leaves the stored index alone. After PutEntry() a test therefore calls setIndex() before it uses
// functions that walk through the numbers.
class HistoryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Dir.isValid());
        // Only the name is set and the folder is not created, so a test can see whether the store
        // makes it. The final slash matters, as file names are appended directly.
        m_sFolder = m_Dir.path() + "/History/";
        m_sData = m_Dir.path() + "/data/";
        QDir().mkpath(m_sData);
        // Recording is on only with batch mode 0 and the switch at 1. Both values outlast a test,
        // so TearDown sets them again.
        MP_UI_SetBatchMode(0);
        MP_UI_SetHistoryEnabled(1);
    }
    void TearDown() override {
        MP_UI_SetBatchMode(0);
        MP_UI_SetHistoryEnabled(1);
    }

    // A store whose thumbnail writer records its calls and writes the ".png" file.
    CHistoryStore Store() {
        // The lambda writes into the fixture through "this", so a store must not outlive its test.
        // The pixels are ignored: what counts is the file name and the size the store asks for.
        return CHistoryStore(m_sFolder, [this](const QString& file, const u16*, int w, int h) {
            m_Thumbs.push_back({file, w, h});
            QString png = file;
            // The store asks for a ".pn8" name while the file on disk ends in ".png", the name
            // that Exists() and the cleanup tests look for.
            png.replace(".pn8", ".png");
            QFile f(png);
            return f.open(QIODevice::WriteOnly) && f.write("png") == 3;
        });
    }
    // An existing data file.
    QString DataFile(const QString& name) {
        const QString path = m_sData + name;
        // One byte is enough, since the store tests ask whether a listed file exists and not what
        // it holds. The file is closed when f goes out of scope, before the path is used.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    }
    // An entry file written directly, as an earlier run left it.
    void PutEntry(int n, bool isProject, const QString& projectPath, const QStringList& images, int family = 6) {
        // The values reach the disk at the latest when ini is destroyed at the end of this
        // function, so the entry is complete once PutEntry() returns. The store folder must exist
        // already, because the thumbnail below is opened with QFile, which creates no folders.
        QSettings ini(m_sFolder + QString::asprintf("hist_%09d.ini", n), QSettings::IniFormat);
        ini.setValue("IsProject", isProject);
        if (isProject) ini.setValue("ProjectPath", projectPath);
        ini.setValue("ProductFamily", family);
        // Image keys count from 0 with five digits, so two images give ImagePath_00000 and
        // ImagePath_00001 next to "Images" = 2.
        for (int k = 0; k < images.size(); ++k) ini.setValue(QString::asprintf("ImagePath_%05d", k), images[k]);
        ini.setValue("Images", (int)images.size());
        QFile thumb(m_sFolder + QString::asprintf("image_%09d.png", n));
        EXPECT_TRUE(thumb.open(QIODevice::WriteOnly));
    }
    SHistoryEntryContent ImageEntry(const QStringList& paths, int w = 600, int h = 400) {
        // The content only points to its pixels, so they live in the fixture. A further call
        // refills this buffer, and a larger size may move it: write an entry before asking for the
        // next one.
        m_Pixels.assign((size_t)w * h * 3, 30000);
        SHistoryEntryContent c;
        c.hasSeries = true;
        c.imagePaths = paths;
        c.hasMaster = true;
        c.cameraData = "Maker Model ISO 100";
        c.width = (unsigned)w;
        c.height = (unsigned)h;
        c.pixels = m_Pixels.data();
        // The size of the pixel source is separate from the size noted in the entry. They are
        // equal here, but a test can spoil one and keep the other.
        c.sourceWidth = w;
        c.sourceHeight = h;
        return c;
    }
    bool Exists(const QString& name) const { return QFileInfo::exists(m_sFolder + name); }

    struct Thumb {
        QString file;
        int w, h;
    };
    QTemporaryDir m_Dir;
    QString m_sFolder, m_sData;
    std::vector<Thumb> m_Thumbs;
    std::vector<u16> m_Pixels;
};

TEST_F(HistoryStoreTest, ThumbnailSizeKeepsTheAspectAtAbout50000Pixels) {
    // The sides follow from the aspect and the 50000 pixels: for 6000 x 4000 they are sqrt(50000 *
    // 1.5) = 273.9 and sqrt(50000 / 1.5) = 182.6, both cut to whole numbers. 100 x 100 shows that
    // small pictures are scaled up, and a side of 0 gives 0 x 0 instead of a division by zero.
    struct Case {
        int w, h, tw, th;
    } cases[] = {{6000, 4000, 273, 182}, {100, 100, 223, 223}, {4000, 6000, 182, 273}, {0, 100, 0, 0}, {100, 0, 0, 0}};
    for (const Case& c : cases) {
        // Started at -1, so an expected 0 must really have been written by the function.
        int tw = -1, th = -1;
        CHistoryStore::thumbnailSize(c.w, c.h, &tw, &th);
        EXPECT_EQ(tw, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(th, c.th) << c.w << "x" << c.h;
    }
}

TEST_F(HistoryStoreTest, SyntheticAndAutomaticExposuresAreNotListed) {
    // The first path stands here twice and is kept once: the pair with the flag set is left out.
    // The third pair goes because its name holds the given text, while the lower-case one stays,
    // so the comparison minds the case.
    const QList<QPair<QString, bool>> exposures = {{"/p/a.tif", false},
                                                   {"/p/a.tif", true},
                                                   {"/p/Automatic exposure 2.tif", false},
                                                   {"/p/automatic exposure 3.tif", false},
                                                   {"/p/b.tif", false}};
    EXPECT_EQ(CHistoryStore::listedImagePaths(exposures, "Automatic exposure"),
              (QStringList{"/p/a.tif", "/p/automatic exposure 3.tif", "/p/b.tif"}));
}

TEST_F(HistoryStoreTest, FirstEntryWithItsKeysAndThumbnail) {
    const CHistoryStore store = Store();
    const QString a = DataFile("a.tif"), b = DataFile("b.tif");
    // The return value is the number of the new entry. The store also has to create its folder
    // here, since SetUp left it out.
    EXPECT_EQ(store.writeEntry(ImageEntry({a, b})), 1);
    EXPECT_EQ(store.index(), 1);
    ASSERT_TRUE(Exists("hist_000000001.ini"));
    QSettings ini(m_sFolder + "hist_000000001.ini", QSettings::IniFormat);
    EXPECT_EQ(ini.value("IsProject").toBool(), false);
    EXPECT_FALSE(ini.contains("ProjectPath"));
    EXPECT_FALSE(ini.value("Date").toString().isEmpty());
    EXPECT_FALSE(ini.value("Time").toString().isEmpty());
    EXPECT_EQ(ini.value("NumberOfDay").toLongLong(), QDate::currentDate().toJulianDay());
    EXPECT_EQ(ini.value("ProductFamily").toInt(), 6);
    EXPECT_EQ(ini.value("Images").toInt(), 2);
    EXPECT_EQ(ini.value("ImagePath_00000").toString(), a);
    EXPECT_EQ(ini.value("ImagePath_00001").toString(), b);
    EXPECT_EQ(ini.value("CameraData").toString(), "Maker Model ISO 100");
    EXPECT_EQ(ini.value("Width").toInt(), 600);
    EXPECT_EQ(ini.value("Height").toInt(), 400);
    ASSERT_EQ(m_Thumbs.size(), 1u);
    EXPECT_EQ(m_Thumbs[0].file, m_sFolder + "image_000000001.pn8");
    int tw = 0, th = 0;
    // 600 x 400 has the aspect of 6000 x 4000, so the writer is asked for 273 x 182 as well.
    CHistoryStore::thumbnailSize(600, 400, &tw, &th);
    EXPECT_EQ(m_Thumbs[0].w, tw);
    EXPECT_EQ(m_Thumbs[0].h, th);
    EXPECT_TRUE(store.isEntryValid(1));
    EXPECT_EQ(CHistoryStore::entryImagePaths(store.entryFile(1)), (QStringList{a, b}));
}

TEST_F(HistoryStoreTest, EntryWithoutSeriesHasOnlyTheBaseKeys) {
    const CHistoryStore store = Store();
    const QString project = DataFile("work.lum");
    SHistoryEntryContent projectEntry;
    projectEntry.isProject = true;
    projectEntry.projectPath = project;
    EXPECT_EQ(store.writeEntry(projectEntry), 1);
    // Default content, with neither series nor project, is still recorded and uses up number 2.
    EXPECT_EQ(store.writeEntry(SHistoryEntryContent()), 2);
    QSettings p(store.entryFile(1), QSettings::IniFormat);
    // The five base keys that the image entry below shows, plus ProjectPath.
    EXPECT_EQ(p.childKeys().size(), 6);
    EXPECT_EQ(p.value("ProjectPath").toString(), project);
    QSettings i(store.entryFile(2), QSettings::IniFormat);
    // childKeys() returns the keys sorted by name, so the list is in alphabetical order and not in
    // the order of writing.
    EXPECT_EQ(i.childKeys(), (QStringList{"Date", "IsProject", "NumberOfDay", "ProductFamily", "Time"}));
    EXPECT_TRUE(m_Thumbs.empty());
    EXPECT_TRUE(store.isEntryValid(1));
    EXPECT_TRUE(store.isEntryProject(1));
    EXPECT_FALSE(store.isEntryValid(2));  // an image entry without "Images"
    // A source of no pixels, or of width or height 0, gives no thumbnail.
    SHistoryEntryContent flat = ImageEntry({DataFile("c.tif")});
    // The pixel pointer and the noted width stay valid, so only the source size can stop the
    // thumbnail.
    flat.sourceWidth = 0;
    store.writeEntry(flat);
    EXPECT_TRUE(m_Thumbs.empty());
}

TEST_F(HistoryStoreTest, UsableEntries) {
    const CHistoryStore store = Store();
    const QString a = DataFile("a.tif"), project = DataFile("p.lum");
    QDir().mkpath(m_sFolder);
    PutEntry(1, false, "", {a});
    // One missing image is enough to make the whole entry unusable.
    PutEntry(2, false, "", {a, m_sData + "gone.tif"});
    PutEntry(3, true, project, {});
    // For a project the project file decides: entry 3 is usable without any image, and this one is
    // not, although its image exists.
    PutEntry(4, true, m_sData + "gone.lum", {a});
    PutEntry(5, false, "", {a}, 5);  // another product family
    PutEntry(6, false, "", {});      // no images: usable
    {
        // The inner block destroys ini and so writes the file before the store reads it.
        QSettings ini(store.entryFile(7), QSettings::IniFormat);
        ini.setValue("ProductFamily", 6);  // says nothing of its kind
    }
    // The position in the array is the entry number. 0 and 8 have no file and must be refused too.
    const bool usable[] = {false, true, false, true, false, false, true, false, false};
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(store.isEntryValid(n), usable[n]) << n;
}

TEST_F(HistoryStoreTest, OpeningTheSameImagesAgainKeepsTheNewerEntry) {
    const CHistoryStore store = Store();
    const QString a = DataFile("a.tif"), b = DataFile("b.tif");
    store.writeEntry(ImageEntry({a, b}));
    store.writeEntry(ImageEntry({b, a}));  // another order is another entry
    // Duplicates are looked for when an entry is written: this third entry has the list of the
    // first, so the first one goes.
    store.writeEntry(ImageEntry({a, b}));
    EXPECT_FALSE(Exists("hist_000000001.ini"));
    EXPECT_TRUE(Exists("image_000000001.png"));  // the thumbnail stays
    EXPECT_TRUE(Exists("hist_000000002.ini"));
    EXPECT_TRUE(Exists("hist_000000003.ini"));
    // The same images in a project entry are not a duplicate of the image entry.
    SHistoryEntryContent project = ImageEntry({a, b});
    project.isProject = true;
    project.projectPath = DataFile("p.lum");
    store.writeEntry(project);
    // The second write of the same project replaces entry 4 by entry 5, while image entry 3 with
    // the same pictures stays.
    store.writeEntry(project);
    EXPECT_TRUE(Exists("hist_000000003.ini"));
    EXPECT_FALSE(Exists("hist_000000004.ini"));
    EXPECT_TRUE(Exists("hist_000000005.ini"));
    // Five writes gave out five numbers, though only entries 2, 3 and 5 are left.
    EXPECT_EQ(store.index(), 5);
}

TEST_F(HistoryStoreTest, ProjectLimitRemovesTheOldestUsableEntry) {
    const CHistoryStore store = Store();
    QDir().mkpath(m_sFolder);
    // Entry 1 is not usable (its project is gone): neither counted nor removed.
    PutEntry(1, true, m_sData + "gone.lum", {});
    // 101 usable entries, one more than allowed. Each has a project file of its own, so none is a
    // duplicate of another.
    for (int n = 2; n <= 102; ++n) PutEntry(n, true, DataFile(QString("p%1.lum").arg(n)), {});
    // The files were placed without the store, which has to be told the highest number before it
    // can go through them.
    store.setIndex(102);
    // cleanup() reports on standard output, so the text is caught for the checks below.
    testing::internal::CaptureStdout();
    store.cleanup();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Project entries found: 101 - 100 allowed"), std::string::npos) << out;
    EXPECT_NE(out.find("Image entries found: 0 - 250 allowed"), std::string::npos) << out;
    // One string with both lines also fixes the order: the entry file first, its thumbnail
    // directly after it.
    const std::string removed = "Remove: " + (m_sFolder + "hist_000000002.ini").toStdString() + "\nRemove: " +
                                (m_sFolder + "image_000000002.png").toStdString() + "\n";
    EXPECT_NE(out.find(removed), std::string::npos) << out;
    EXPECT_TRUE(Exists("hist_000000001.ini"));
    EXPECT_FALSE(Exists("hist_000000002.ini"));
    EXPECT_FALSE(Exists("image_000000002.png"));
    EXPECT_TRUE(Exists("hist_000000003.ini"));
    EXPECT_TRUE(Exists("image_000000003.png"));
}

TEST_F(HistoryStoreTest, ImageLimitKeepsThe250Newest) {
    const CHistoryStore store = Store();
    QDir().mkpath(m_sFolder);
    const QString a = DataFile("a.tif");
    // Every entry lists the shared file and one of its own, so all image lists differ and only the
    // limit can remove an entry.
    for (int n = 1; n <= 253; ++n) PutEntry(n, false, "", {a, DataFile(QString("i%1.tif").arg(n))});
    // Leaves 252 of the 253 usable, two too many. The two oldest usable ones are 1 and 3; entry 2
    // is passed over and its file stays.
    QFile::remove(m_sData + "i2.tif");  // entry 2 is no longer usable
    store.setIndex(253);
    testing::internal::CaptureStdout();
    store.cleanup();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Image entries found: 252 - 250 allowed"), std::string::npos) << out;
    EXPECT_FALSE(Exists("hist_000000001.ini"));
    EXPECT_TRUE(Exists("hist_000000002.ini"));
    EXPECT_FALSE(Exists("hist_000000003.ini"));
    EXPECT_TRUE(Exists("hist_000000004.ini"));
    QStringList images;
    store.createLists(nullptr, &images, true, true);
    // Entry 2 still has its file but is not listed, so exactly the allowed number remains.
    EXPECT_EQ(images.size(), 250);
}

TEST_F(HistoryStoreTest, ListsOldestFirstByKind) {
    const CHistoryStore store = Store();
    QDir().mkpath(m_sFolder);
    const QString a = DataFile("a.tif"), p = DataFile("p.lum");
    PutEntry(1, false, "", {a});
    PutEntry(2, true, p, {a});
    // Number 3 is left out on purpose: a gap in the numbering must not end the walk.
    PutEntry(4, false, "", {});
    PutEntry(5, true, p, {});
    PutEntry(6, false, "", {a}, 7);
    store.setIndex(6);
    // The list starts with an item, which shows that createLists() appends and does not clear what
    // it is given.
    QStringList projects{"kept"}, images;
    std::vector<float> progress;
    store.createLists(&projects, &images, true, true, [&](float f) { progress.push_back(f); });
    EXPECT_EQ(projects, (QStringList{"kept", store.entryFile(2), store.entryFile(5)}));
    EXPECT_EQ(images, (QStringList{store.entryFile(1), store.entryFile(4)}));
    ASSERT_FALSE(progress.empty());
    // Whatever steps come before, the last report has to be exactly 1, so a progress display ends
    // full.
    EXPECT_EQ(progress.back(), 1.0f);
    // A kind that is not wanted, or has no list, is left out (and never lands in the other list).
    QStringList p2, i2;
    store.createLists(&p2, &i2, false, true);
    EXPECT_TRUE(p2.isEmpty());
    EXPECT_EQ(i2, (QStringList{store.entryFile(1), store.entryFile(4)}));
    // With no list at all the call must simply return without writing through a null pointer.
    store.createLists(nullptr, nullptr, true, true);
}

TEST_F(HistoryStoreTest, BatchModeAndTheSwitchStopRecording) {
    const CHistoryStore store = Store();
    const QString a = DataFile("a.tif");
    MP_UI_SetBatchMode(1);
    // 0 means that nothing was recorded; real entries start at 1.
    EXPECT_EQ(store.writeEntry(ImageEntry({a})), 0);
    MP_UI_SetBatchMode(0);
    MP_UI_SetHistoryEnabled(0);
    EXPECT_EQ(store.writeEntry(ImageEntry({a})), 0);
    EXPECT_EQ(store.index(), 0);
    // A blocked write leaves no trace at all, not even the empty folder.
    EXPECT_FALSE(QFileInfo::exists(m_sFolder));
    MP_UI_SetHistoryEnabled(1);
    EXPECT_EQ(store.writeEntry(ImageEntry({a})), 1);
}

TEST_F(HistoryStoreTest, ClearingStartsNumberingAgain) {
    const CHistoryStore store = Store();
    const QString a = DataFile("a.tif"), b = DataFile("b.tif");
    store.writeEntry(ImageEntry({a}));
    store.writeEntry(ImageEntry({b}));
    EXPECT_EQ(store.index(), 2);
    store.clear();
    // The thumbnails and the stored index have to go as well as the entries, otherwise the next
    // write would get number 3.
    EXPECT_TRUE(QDir(m_sFolder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(store.writeEntry(ImageEntry({a})), 1);
    EXPECT_TRUE(Exists("hist_000000001.ini"));
}

}  // namespace

// Stands after the unnamed namespace but in the same source file, so the fixture can still be
// used.
TEST_F(HistoryStoreTest, EntryLabelsAndDefaultsForMissingKeys) {
    QDir().mkpath(m_sFolder);
    const CHistoryStore store = Store();
    const QString a = DataFile("a.tif"), project = DataFile("p.lum");
    {
        // The full entry is written key by key, since PutEntry() sets no date, camera or size. The
        // block ends before the first check, so the file is complete by then.
        QSettings ini(store.entryFile(7), QSettings::IniFormat);
        ini.setValue("IsProject", true);
        ini.setValue("ProjectPath", project);
        ini.setValue("ProductFamily", 6);
        ini.setValue("Date", "Montag, 14. Dezember 2026");
        ini.setValue("Time", "21:00:00 UTC");
        ini.setValue("NumberOfDay", 2461389);
        ini.setValue("Images", 2);
        ini.setValue("CameraData", "Nikon D800 - ISO 400");
        ini.setValue("Width", 6000u);
        ini.setValue("Height", 4000u);
    }
    PutEntry(8, false, "", {a});
    PutEntry(9, true, project, {}, 5);
    EXPECT_EQ(store.entryFile(7), m_sFolder + "hist_000000007.ini");
    struct Case {
        int n;
        bool valid;
        const char* dateTime;
        int images, day;
        const char* camera;
        int width, height;
        QString projectPath;
    };
    // Entry 7 has every key; the others show the fallbacks. Missing date and time leave only the
    // separator ", ", a missing size gives -1, and a missing day gives (1 << 27) - 1 = 134217727,
    // far above a real day number such as 2461389. Entry 10 has no file, so even its image count
    // of 1 is a fallback.
    const Case cases[] = {
        {7, true, "Montag, 14. Dezember 2026, 21:00:00 UTC", 2, 2461389, "Nikon D800 - ISO 400", 6000, 4000, project},
        {8, true, ", ", 1, (1 << 27) - 1, "", -1, -1, QString()},
        {9, false, ", ", 0, (1 << 27) - 1, "", -1, -1, project},  // another product family
        {10, false, ", ", 1, (1 << 27) - 1, "", -1, -1, QString()},  // no file: every key absent
    };
    for (const Case& c : cases) {
        const QString file = store.entryFile(c.n);
        EXPECT_EQ(CHistoryStore::isFileValid(file), c.valid) << c.n;
        // The static check by file name and the member check by number must agree, for refused
        // entries too.
        EXPECT_EQ(CHistoryStore::isFileValid(file), store.isEntryValid(c.n)) << c.n;
        EXPECT_EQ(CHistoryStore::entryDateTime(file), QString::fromUtf8(c.dateTime)) << c.n;
        EXPECT_EQ(CHistoryStore::entryNumberOfDay(file), c.day) << c.n;
        EXPECT_EQ(CHistoryStore::entryCameraData(file), QString::fromUtf8(c.camera)) << c.n;
        EXPECT_EQ(CHistoryStore::entryWidth(file), c.width) << c.n;
        EXPECT_EQ(CHistoryStore::entryHeight(file), c.height) << c.n;
        // The project path is returned even for entry 9, which is refused: these readers do not
        // check whether the entry is usable.
        EXPECT_EQ(CHistoryStore::entryProjectPath(file), c.projectPath) << c.n;
        if (c.n != 9) {
            EXPECT_EQ(CHistoryStore::entryImageCount(file), c.images) << c.n;
        }
    }
    // Entry 9 states "Images" 0; a written value wins over the default of 1.
    EXPECT_EQ(CHistoryStore::entryImageCount(store.entryFile(9)), 0);
    // A null file name is a valid question with the answer false.
    EXPECT_FALSE(CHistoryStore::isFileValid(QString()));
}

#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"

// Uses no fixture, so it clears the settings folder itself at the start and at the end.
TEST(MainWindowHistory, IndexAndEntriesLiveInTheSettingsFolder) {
    MainWindowTest::ClearSettingsFolder();
    std::unique_ptr<HDRMainWindow> window = MainWindowTest::NewMainWindow();
    ASSERT_TRUE(window);
    const QString folder = MainWindowTest::SettingsFolder() + "History/";
    EXPECT_EQ(window->getHistoryPath(), folder);
    EXPECT_EQ(CHistoryStore(window->getHistoryPath()).index(), 0);  // no index file: the first entry gets number 1
    QDir().mkpath(folder);
    // Each call here makes a new store on the same path. The value survives because setIndex()
    // writes index.ini, which the two checks below read back in two ways.
    CHistoryStore(window->getHistoryPath()).setIndex(3);
    EXPECT_EQ(CHistoryStore(window->getHistoryPath()).index(), 3);
    EXPECT_EQ(QSettings(folder + "index.ini", QSettings::IniFormat).value("Index").toInt(), 3);
    const QString data = MainWindowTest::SettingsFolder() + "history_source.tif";
    MainWindowTest::WriteFile(data, "x");
    // Two entries with the same image and a gap at 2, as the index of 3 allows. Each ini is
    // destroyed at the end of its round, so both files are on disk before the store looks.
    for (int n : {1, 3}) {
        QSettings ini(folder + QString::asprintf("hist_%09d.ini", n), QSettings::IniFormat);
        ini.setValue("IsProject", false);
        ini.setValue("ProductFamily", 6);
        ini.setValue("Images", 1);
        ini.setValue("ImagePath_00000", data);
    }
    EXPECT_TRUE(CHistoryStore(window->getHistoryPath()).isEntryValid(1));
    EXPECT_FALSE(CHistoryStore(window->getHistoryPath()).isEntryProject(1));
    EXPECT_TRUE(CHistoryStore::isFileValid(folder + "hist_000000003.ini"));
    EXPECT_EQ(CHistoryStore::entryImageCount(folder + "hist_000000003.ini"), 1);
    // The argument names the entry to keep; entry 1 goes because it has the same kind and the same
    // image list.
    CHistoryStore(window->getHistoryPath()).removeDuplicates(3);  // the older copy goes, the index stays
    EXPECT_FALSE(QFileInfo::exists(folder + "hist_000000001.ini"));
    EXPECT_TRUE(QFileInfo::exists(folder + "hist_000000003.ini"));
    EXPECT_EQ(CHistoryStore(window->getHistoryPath()).index(), 3);
    // The entry file is not touched, yet it stops being usable: validity is looked up in the file
    // system each time and not stored.
    QFile::remove(data);
    EXPECT_FALSE(CHistoryStore(window->getHistoryPath()).isEntryValid(3));
    // The window is closed before the folder is cleared, so settings it might save while closing
    // are removed as well.
    MainWindowTest::CloseAndDestroy(window);
    MainWindowTest::ClearSettingsFolder();
}
