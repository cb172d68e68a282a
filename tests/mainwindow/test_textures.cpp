// The texture library: one file into one slot (folders, stand-in images, rescaling, the 8-bit
// reduction, short and damaged files, neutral content), the user slots, the system list with
// and without add-ons, and the drawn texture set (same bytes on every run, each family what its
// filters expect, a contact sheet of one picture per family).
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "mainwindow/hdr_main_window.h"
#include "mainwindow/system_texture_list.h"
#include "mainwindow/texture_library.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"
#include "lumora_build_paths.h"

using namespace MainWindowTest;
namespace ST = SystemTextures;

namespace {

// The subfolder name is appended directly, so SettingsFolder() has to end in a separator. The same
// holds for UserFolder(). Tests write into both folders to place files ahead of the program's own
// textures.
QString AddonFolder() { return SettingsFolder() + "Addons/textures/"; }
QString UserFolder() { return SettingsFolder() + "textures/"; }

// Writes the samples in the machine's own byte order, two bytes each, with no header. A `bytes` of
// zero or more cuts the file to that length, so 33 leaves five whole pixels of six bytes and half
// of the sixth. A negative value keeps everything.
void WriteRaw(const QString& path, const std::vector<quint16>& samples, qint64 bytes = -1) {
    QByteArray data(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2));
    if (bytes >= 0) data.truncate(bytes);
    WriteFile(path, data);
}

// An 8-bit RGB image file (format from the extension) painted by colour(x, y).
void WriteImage(const QString& path, int width, int height, const std::function<QRgb(int, int)>& colour) {
    // FreeImage_Save does not create folders, so the parent has to exist before the picture is
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    ASSERT_NE(bitmap, nullptr);
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps the bottom row first. Taking line height - 1 - y lets colour(x, y) count
        // y from the top, as the texture slots do.
        BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x, line += 3) {
            const QRgb c = colour(x, y);
            // The FI_RGBA_ offsets give the platform's channel order within a pixel. Fixed offsets
            // 0, 1, 2 would swap red and blue where FreeImage stores BGR.
            line[FI_RGBA_RED] = BYTE(qRed(c));
            line[FI_RGBA_GREEN] = BYTE(qGreen(c));
            line[FI_RGBA_BLUE] = BYTE(qBlue(c));
        }
    }
    // For JPEG the last argument of the save is the quality, here 95. For the other formats 0
    // means default options.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.toUtf8().constData());
    ASSERT_TRUE(FreeImage_Save(format, bitmap, path.toUtf8().constData(), format == FIF_JPEG ? 95 : 0));
    FreeImage_Unload(bitmap);
}

// The cast is unchecked: Pixels16 is meant for slots of six bytes per pixel, Pixels8 for reduced
// slots or for looking at raw bytes. Both return null for a slot without pixels, so tests assert
// on that before indexing.
const quint16* Pixels16(int slot) { return static_cast<const quint16*>(MP_GetTexturePixels(slot)); }
const quint8* Pixels8(int slot) { return static_cast<const quint8*>(MP_GetTexturePixels(slot)); }

// Runs the code with the given folder as the current (program) folder.
class CCurrentFolder {
public:
    // The current folder belongs to the whole process, and the library looks for the program's
    // "textures" folder below it. The object therefore has to live until the load call has
    // returned; the destructor then puts the old folder back.
    explicit CCurrentFolder(const QString& folder) : m_sSaved(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CCurrentFolder() { QDir::setCurrent(m_sSaved); }

private:
    QString m_sSaved;
};

// Collects the warnings and informations logged while the object lives.
class CLogCapture {
public:
    // Qt takes a plain function as message handler, so the active object is reached through a
    // static pointer. It is set before the handler is installed and cleared only after the
    // previous handler is back. Use one capture at a time, since a second would take over the
    // pointer and leave it null. Captured messages are not passed on to the previous handler.
    CLogCapture() {
        s_pCurrent = this;
        m_pPrevious = qInstallMessageHandler(&CLogCapture::handler);
    }
    ~CLogCapture() {
        qInstallMessageHandler(m_pPrevious);
        s_pCurrent = nullptr;
    }
    // Counts lines that contain the text, not occurrences, so a line naming a file twice counts
    // once.
    int count(const QString& part) const {
        return int(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const QString& l) { return l.contains(part); }));
    }
    // Returns the first matching line in logging order, or a null string. A later contains() on
    // that string fails, so a missing line shows up as a failed expectation.
    QString find(const QString& part) const {
        for (const QString& l : m_Lines)
            if (l.contains(part)) return l;
        return QString();
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (s_pCurrent) s_pCurrent->m_Lines << message;
    }
    static inline CLogCapture* s_pCurrent = nullptr;
    QtMessageHandler m_pPrevious = nullptr;
    QStringList m_Lines;
};

// Fixture with a main window, emptied texture slots and a temporary program folder. The slots are
// global to the process rather than part of the window, which is why they are cleared on both
// sides of each test.
class TexturesTest : public ::testing::Test {
public:
    // Public and static because a test without this fixture calls it too. Resetting the tag
    // matters as much as freeing the pixels: a leftover tag would let a later load fill a slot
    // that the test expects to stay empty.
    static void ClearSlots() {
        for (int slot = 0; slot < MP_MAX_TEXTURESLOTS; ++slot) {
            MP_FreeTexture(slot);
            MP_SetTextureTag(slot, 0);
        }
    }

protected:
    void SetUp() override {
        ClearSettingsFolder();
        // The settings folder is emptied first, so the window starts without user or add-on
        // textures. The slots are cleared afterwards, so that anything the window's construction
        // put there is gone as well.
        m_pWindow = NewMainWindow();
        ClearSlots();
        ASSERT_TRUE(m_Program.isValid());
        QDir(m_Program.path()).mkpath("textures");
    }
    void TearDown() override {
        // The window goes first, because its texture library works on the slots that are freed
        // next.
        m_pWindow.reset();
        ClearSlots();
        ClearSettingsFolder();
    }
    QString ProgramTextures() const { return m_Program.path() + "/textures/"; }
    // Loads at six bytes per pixel with the temporary folder as program folder. The tag has to be
    // set before the call, since a slot without one is skipped. `kind` is stored with the slot,
    // and `reduce` asks for three bytes per pixel instead of six.
    void Load(const QString& name, int slot, int width, int height, int kind = 0, bool reduce = false) {
        CCurrentFolder here(m_Program.path());
        MP_SetTextureTag(slot, 1);
        m_pWindow->textures().loadTextureFile(name, slot, width, height, 6, kind, reduce);
    }

    std::unique_ptr<HDRMainWindow> m_pWindow;
    QTemporaryDir m_Program;
};

// ---- One file into one slot ------------------------------------------------------------------

TEST_F(TexturesTest, ASlotWithoutTagIsLeftAlone) {
    // The file is put in two of the searched folders, so a slot that stays empty can only be due
    // to the missing tag and not to a file that was not found.
    WriteRaw(UserFolder() + "x.dat", std::vector<quint16>(4 * 4 * 3, 0x4000));
    WriteRaw(ProgramTextures() + "x.dat", std::vector<quint16>(4 * 4 * 3, 0x4000));
    CCurrentFolder here(m_Program.path());
    m_pWindow->textures().loadTextureFile("x.dat", 1100, 4, 4, 6, 0, false);
    EXPECT_EQ(MP_GetTexturePixels(1100), nullptr);
    // A block that is already there stays, untouched.
    MP_LoadTexture(1101, 2, 2, 6, 3);
    void* before = MP_GetTexturePixels(1101);
    std::memset(before, 0x11, 24);
    m_pWindow->textures().loadTextureFile("x.dat", 1101, 4, 4, 6, 0, false);
    EXPECT_EQ(MP_GetTexturePixels(1101), before);
    EXPECT_EQ(MP_GetTextureWidth(1101), 2);
    EXPECT_EQ(Pixels8(1101)[23], 0x11);
    // Slots outside the table have no tag either.
    m_pWindow->textures().loadTextureFile("x.dat", 1280, 4, 4, 6, 0, false);
    // Nothing is compared after these two calls: the point is that slot numbers above and below
    // the table are turned away without touching memory.
    m_pWindow->textures().loadTextureFile("x.dat", -1, 4, 4, 6, 0, false);
}

// Which folder and which file fill the slot; a raw file holds the sample 0x1000 x n, an image
// the 8-bit value v (read back as v << 8).
TEST_F(TexturesTest, FoldersAndStandInsAreSearchedInOrder) {
    struct File {
        int folder;  // 0 add-on, 1 user, 2 program
        const char* name;
        int value;
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        quint16 expected;
    };
    // The folder is decided before the file type: an add-on image beats a user's raw file, and
    // only within one folder does tif come before jpg and jpg before raw. The values within a case
    // differ, so the sample read back tells which file was used. For example, image value 0x50
    // gives 0x5000, while raw value 2 gives 0x2000.
    const Case cases[] = {
        {"add-on raw over user raw", {{0, "t.dat", 1}, {1, "t.dat", 2}, {2, "t.dat", 3}}, 0x1000},
        {"user raw over program raw", {{1, "t.dat", 2}, {2, "t.dat", 3}}, 0x2000},
        {"program raw", {{2, "t.dat", 3}}, 0x3000},
        {"add-on image over user raw", {{0, "t.jpg", 0x50}, {1, "t.dat", 2}}, 0x5000},
        {"tif before raw in one folder", {{1, "t.tif", 0x60}, {1, "t.dat", 2}}, 0x6000},
        {"tif before jpg in one folder", {{2, "t.jpg", 0x50}, {2, "t.tif", 0x70}}, 0x7000},
        {"jpg before raw in one folder", {{2, "t.dat", 3}, {2, "t.jpg", 0x40}}, 0x4000},
    };
    // The order has to match the numbers in File::folder: 0 add-on, 1 user, 2 program.
    const QString folders[3] = {AddonFolder(), UserFolder(), ProgramTextures()};
    for (const Case& c : cases) {
        // The folders are wiped for each case, because a file left from the case before could win
        // the search. In the third case, for instance, only the program's raw file may exist.
        for (const QString& f : folders) QDir(f).removeRecursively();
        for (const QString& f : folders) QDir().mkpath(f);
        for (const File& f : c.files) {
            const QString path = folders[f.folder] + f.name;
            if (path.endsWith(".dat")) WriteRaw(path, std::vector<quint16>(16 * 8 * 3, quint16(0x1000 * f.value)));
            else WriteImage(path, 16, 8, [&](int, int) { return qRgb(f.value, f.value, f.value); });
        }
        Load("t.dat", 700, 16, 8);
        ASSERT_NE(Pixels16(700), nullptr) << c.what;
        // Index 3 * 37 + 1 is the green sample of pixel 37, which is row 2, column 5 of the
        // 16-wide slot. The pictures have one flat colour, so any pixel would do and JPEG coding
        // does not shift the value.
        EXPECT_EQ(Pixels16(700)[3 * 37 + 1], c.expected) << c.what;
    }
}

TEST_F(TexturesTest, AnAddonUserTextureWinsOverTheUsersOwn) {
    // User slots have a fixed size of 1024 x 1024, so the raw files are written at exactly that
    // size.
    const size_t samples = size_t(1024) * 1024 * 3;
    WriteRaw(AddonFolder() + "lum_sp_005.dat", std::vector<quint16>(samples, 0xA1B2));
    WriteRaw(UserFolder() + "lum_sp_005.dat", std::vector<quint16>(samples, 0x3344));
    WriteRaw(UserFolder() + "lum_sp_006.dat", std::vector<quint16>(samples, 0x3344));
    // No tag is set beforehand: loadUserTexture tags the slot itself, as the tag of 805 shows
    // below. Slot 800 + n reads lum_sp_n, and the range ends at 863, so 864 has to stay without
    // tag and pixels.
    m_pWindow->textures().loadUserTexture(805);
    m_pWindow->textures().loadUserTexture(806);
    m_pWindow->textures().loadUserTexture(864);  // not a user slot
    EXPECT_EQ(MP_GetTextureTag(805), 1u);
    EXPECT_EQ(MP_GetTextureBytesPerPixel(805), 3);
    EXPECT_EQ(MP_GetTextureKind(805), 1);
    EXPECT_EQ(MP_GetTextureWidth(805), 1024);
    EXPECT_EQ(Pixels8(805)[0], 0xA1);
    // Looking at the last byte as well as the first shows that the whole slot was filled. The
    // sample 0xA1B2 is reduced to its high byte, 0xA1.
    EXPECT_EQ(Pixels8(805)[3 * 1024 * 1024 - 1], 0xA1);
    EXPECT_EQ(Pixels8(806)[5], 0x33);
    EXPECT_EQ(MP_GetTexturePixels(864), nullptr);
    EXPECT_EQ(MP_GetTextureTag(864), 0u);
}

TEST_F(TexturesTest, ALargerImageIsStretchedToTheSlotSize) {
    // Left half black, right half white, 2000 x 1000, into a 512 x 512 slot: the aspect is not kept.
    WriteImage(ProgramTextures() + "wide.tif", 2000, 1000, [](int x, int) { return x < 1000 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); });
    Load("wide.dat", 701, 512, 512);
    ASSERT_EQ(MP_GetTextureWidth(701), 512);
    ASSERT_EQ(MP_GetTextureHeight(701), 512);
    const quint16* p = Pixels16(701);
    // Row 500 would lie outside the picture if the aspect were kept, because 2000 x 1000 would
    // then fill only 256 rows. Column 100 comes from about source column 390, in the black half.
    EXPECT_EQ(p[(size_t(500) * 512 + 100) * 3], 0);
    EXPECT_EQ(p[(size_t(10) * 512 + 400) * 3 + 1], 0xFF00);
    // The black-white edge at source column 1000 falls on column 256. Columns 254 and 258 come
    // from about 994 and 1010, so the limits leave room for the blur of the scaling filter while
    // still fixing the edge to within a few columns.
    EXPECT_LT(p[(size_t(256) * 512 + 254) * 3], 0x4000);
    EXPECT_GT(p[(size_t(256) * 512 + 258) * 3], 0xC000);
}

TEST_F(TexturesTest, TheEightBitReductionKeepsTheHighByte) {
    // The low byte 0xAB lies above the middle, so rounding would give 0x13. Reading 0x12 shows
    // that the low byte is simply dropped.
    WriteRaw(ProgramTextures() + "r.dat", std::vector<quint16>(6 * 5 * 3, 0x12AB));
    Load("r.dat", 702, 6, 5, 2, true);
    EXPECT_EQ(MP_GetTextureBytesPerPixel(702), 3);
    EXPECT_EQ(MP_GetTextureKind(702), 2);
    EXPECT_EQ(MP_GetTextureWidth(702), 6);
    EXPECT_EQ(MP_GetTextureTag(702), 1u);
    for (int i = 0; i < 6 * 5 * 3; ++i) ASSERT_EQ(Pixels8(702)[i], 0x12) << i;
}

// A short file fills only its own bytes (also a half pixel); a missing or undecodable file
// leaves the whole slot neutral, chosen by the family: white where a frame, vignette or dust
// texture keeps the picture, black where a light adds nothing, mid grey for structures.
TEST_F(TexturesTest, ShortMissingAndDamagedFilesLeaveNeutralContent) {
    struct Case {
        const char* name;
        int kind;
        int fileBytes;  // -1 no file, -2 a damaged image
        quint16 neutral[3];
    };
    // The neutral value follows the file name and not the kind: lum_frame01 and lum_light01 are
    // both kind 1 but end white and black. A file of 0 bytes is a short file that covers nothing.
    // The obscura family is neutral at mid level in red and zero in the other two channels.
    const Case cases[] = {
        {"lum_stone01.dat", 0, 6 * 5 + 3, {0x8000, 0x8000, 0x8000}},
        {"lum_frame01.dat", 1, 6 * 7, {0xFFFF, 0xFFFF, 0xFFFF}},
        {"lum_light01.dat", 1, 0, {0, 0, 0}},
        {"lum_Staub01.dat", 0, -1, {0xFFFF, 0xFFFF, 0xFFFF}},
        {"lum_Bokeh01.dat", 0, -1, {0, 0, 0}},
        {"lum_obscura01.dat", 3, -2, {0x8000, 0, 0}},
        {"lum_double01.dat", 2, -1, {0x8000, 0x8000, 0x8000}},
    };
    for (const Case& c : cases) {
        const QString base = QString(c.name).remove(".dat");
        QFile::remove(ProgramTextures() + c.name);
        QFile::remove(ProgramTextures() + base + ".tif");
        if (c.fileBytes >= 0) WriteRaw(ProgramTextures() + c.name, std::vector<quint16>(8 * 4 * 3, 0x2345), c.fileBytes);
        // The data begins with a TIFF signature but cannot be decoded. The length 26 is given
        // explicitly because the zero byte after "II*" would otherwise end the string.
        if (c.fileBytes == -2) WriteFile(ProgramTextures() + base + ".tif", QByteArray("II*\0garbage, not a picture", 26));
        Load(c.name, 703, 8, 4, c.kind);
        const quint16* p = Pixels16(703);
        ASSERT_NE(p, nullptr) << c.name;
        const quint8* bytes = reinterpret_cast<const quint8*>(p);
        // The codes -1 and -2 become 0 covered bytes, so a missing or damaged file is expected to
        // leave the entire slot neutral.
        const int covered = std::max(0, c.fileBytes);
        for (int b = 0; b < 8 * 4 * 6; ++b) {
            // The comparison goes byte by byte because a file may end inside a sample. With 33
            // bytes, byte 32 is the low half of a green sample and comes from the file as 0x45,
            // while byte 33 is the neutral high half, 0x80. The sample then reads 0x8045.
            const quint16 sample = b < covered ? 0x2345 : c.neutral[(b / 2) % 3];
            const quint8 expected = quint8((b % 2) ? sample >> 8 : sample & 0xFF);
            ASSERT_EQ(bytes[b], expected) << c.name << " byte " << b;
        }
    }
}

TEST_F(TexturesTest, AFileThatFailsIsNamedOnceAndTheOthersStillLoad) {
    WriteFile(ProgramTextures() + "bad.tif", QByteArray("not an image at all"));
    WriteRaw(ProgramTextures() + "good.dat", std::vector<quint16>(4 * 4 * 3, 0x0100));
    CLogCapture log;
    // Loading in two rounds tells a message per file from a message per attempt: the counts below
    // have to stay at 1. The good file sits between the failing ones to show that a failure does
    // not stop the loads after it.
    for (int round = 0; round < 2; ++round) {
        Load("bad.dat", 704, 4, 4);
        Load("good.dat", 705, 4, 4);
        Load("absent01.dat", 706, 4, 4);
    }
    // The message names the file that was actually tried, bad.tif, although bad.dat was asked for.
    // Where no file was found, it carries the requested name.
    EXPECT_EQ(log.count("bad.tif"), 1);
    EXPECT_EQ(log.count("absent01.dat"), 1);
    EXPECT_EQ(log.count("good.dat"), 0);
    EXPECT_EQ(Pixels16(705)[0], 0x0100);
    // A name that belongs to none of the special families falls back to mid grey.
    EXPECT_EQ(Pixels16(704)[0], 0x8000);
}

TEST_F(TexturesTest, UserSlotsWithoutFilesAreAllocatedReducedAndNeutral) {
    CCurrentFolder here(m_Program.path());
    CLogCapture log;
    // The program folder is the temporary one and the settings folder is empty, so none of the 64
    // slots can find a file. Each still gets its full block of 1024 x 1024 x 3 bytes, about 192 MB
    // together.
    m_pWindow->textures().reloadUserTextures();
    for (int slot = 800; slot < 864; ++slot) {
        ASSERT_NE(MP_GetTexturePixels(slot), nullptr) << slot;
        EXPECT_EQ(MP_GetTextureWidth(slot), 1024);
        EXPECT_EQ(MP_GetTextureHeight(slot), 1024);
        EXPECT_EQ(MP_GetTextureBytesPerPixel(slot), 3);
        EXPECT_EQ(MP_GetTextureKind(slot), 1);
        // This is the green byte of the last pixel. Neutral 0x8000 reduced to its high byte gives
        // 0x80.
        EXPECT_EQ(Pixels8(slot)[3 * 1024 * 1024 - 2], 0x80);
    }
    // A user slot without a file is the normal case, not a fault.
    EXPECT_EQ(log.count("lum_sp_"), 0);
}

// ---- The system list -------------------------------------------------------------------------

int Entries(ST::EAddonFlag flag) {
    int n = 0;
    for (const ST::SRow& row : ST::kRows)
        if (row.flag == flag) n += row.count;
    return n;
}

TEST(SystemTextureList, HasTheListedEntriesSlotsAndFlags) {
    int total = 0, reduced = 0;
    // The names go into a set, so a size equal to the total proves that no two entries ask for the
    // same file. A change to the list has to be carried into the totals below.
    std::set<std::string> names;
    for (const ST::SRow& row : ST::kRows) {
        total += row.count;
        if (row.reduceTo8Bit) reduced += row.count;
        for (int i = 0; i < row.count; ++i) names.insert(ST::FileName(row, i));
    }
    EXPECT_EQ(ST::kRowCount, 55);
    EXPECT_EQ(total, 639);
    EXPECT_EQ(reduced, 411);
    EXPECT_EQ(names.size(), 639u);
    EXPECT_EQ(Entries(ST::eAlways), 289);
    // Numbering differs from row to row: index 6 gives 07, index 0 gives bubble1 without a leading
    // zero, index 9 gives motiv_10, and the st_port row starts at 00. Callers pass the zero-based
    // index and leave the rest to FileName.
    EXPECT_EQ(ST::FileName(ST::kRows[2], 6), "2d_Fabric07.dat");
    EXPECT_EQ(ST::FileName(ST::kRows[13], 0), "2d_bubble1.dat");
    EXPECT_EQ(ST::FileName(ST::kRows[22], 9), "cd0_motiv_10.dat");
    EXPECT_EQ(ST::FileName(ST::kRows[47], 0), "st_port00.dat");
    EXPECT_EQ(ST::BaseName("a.dat.dat"), "a");
    EXPECT_EQ(ST::Family(ST::kRows[6]), "2d_puzzle");
    EXPECT_EQ(ST::Family(ST::kRows[22]), "cd0_motiv");
    // The rows whose slots the list itself tags, and the two pairs that share slots.
    std::map<int, int> rowsOfSlot;
    // Counts how many rows claim each slot. Outside 18 to 24 and 680 to 689, two rows on one slot
    // would silently overwrite each other, so the check below allows exactly one.
    for (const ST::SRow& row : ST::kRows)
        for (int i = 0; i < row.count; ++i) ++rowsOfSlot[row.firstSlot + i];
    for (const auto& [slot, rows] : rowsOfSlot)
        EXPECT_TRUE(rows == 1 || (slot >= 18 && slot <= 24) || (slot >= 680 && slot <= 689)) << slot;
}

class SystemTexturesTest : public TexturesTest {
protected:
    // Loads the list with the drawn texture set as the program's textures.
    void LoadLibrary(CLogCapture* log = nullptr) {
        // absolutePath() drops the last part of the path, so the parent of the drawn set becomes
        // the program folder. The library then finds the set as its own texture folder.
        CCurrentFolder here(QFileInfo(QString(LUMORA_TEXTURE_DIR)).absolutePath());
        // Tagging has to come before the load, because slots without a tag are skipped.
        TagTextureSliderSlots();
        (void)log;
        m_pWindow->textures().loadSystemTextures();
    }
    // True only if each entry of the row has pixels with the row's size, kind and depth. It does
    // not tell which file they came from; the green sums are for that.
    static bool RowLoaded(const ST::SRow& row) {
        for (int i = 0; i < row.count; ++i) {
            const int slot = row.firstSlot + i;
            if (!MP_GetTexturePixels(slot) || MP_GetTextureWidth(slot) != row.width ||
                MP_GetTextureHeight(slot) != row.height || MP_GetTextureKind(slot) != row.displayKind ||
                MP_GetTextureBytesPerPixel(slot) != (row.reduceTo8Bit ? 3 : 6))
                return false;
        }
        return true;
    }
    // One filled slot is enough to return false. It is unsuited to rows that share slots with
    // another row, since the other row may have filled them.
    static bool RowEmpty(const ST::SRow& row) {
        for (int i = 0; i < row.count; ++i)
            if (MP_GetTexturePixels(row.firstSlot + i)) return false;
        return true;
    }
    // The sum of the green samples of a file of the drawn set, and of an 8-bit slot: equal
    // when the slot holds that file.
    static qint64 FileGreenSum(const QString& base) {
        // The sum does not depend on the row order, so FreeImage's bottom-up lines need no
        // turning. It matches a slot because an 8-bit value v is widened to v << 8 and reduced
        // back to v. The file must have three bytes per pixel and the size of the slot.
        QString path = QString(LUMORA_TEXTURE_DIR) + "/" + base + ".tif";
        if (!QFileInfo::exists(path)) path.replace(".tif", ".jpg");
        FIBITMAP* b = FreeImage_Load(FreeImage_GetFileType(path.toUtf8().constData()), path.toUtf8().constData());
        EXPECT_NE(b, nullptr) << path.toStdString();
        if (!b) return -1;
        qint64 sum = 0;
        for (unsigned y = 0; y < FreeImage_GetHeight(b); ++y) {
            const BYTE* line = FreeImage_GetScanLine(b, y);
            for (unsigned x = 0; x < FreeImage_GetWidth(b); ++x) sum += line[x * 3 + FI_RGBA_GREEN];
        }
        FreeImage_Unload(b);
        return sum;
    }
    static qint64 SlotGreenSum(int slot) {
        const quint8* p = Pixels8(slot);
        // A failure gives -2 here and -1 in FileGreenSum, so an empty slot and an unreadable file
        // can never compare as equal.
        if (!p || MP_GetTextureBytesPerPixel(slot) != 3) return -2;
        qint64 sum = 0;
        const size_t n = size_t(MP_GetTextureWidth(slot)) * size_t(MP_GetTextureHeight(slot));
        for (size_t i = 0; i < n; ++i) sum += p[i * 3 + 1];
        return sum;
    }
};

TEST_F(SystemTexturesTest, WithoutAddonsEveryAlwaysRowLoadsAndTheAddonRowsStayEmpty) {
    CLogCapture log;
    LoadLibrary();
    for (const ST::SRow& row : ST::kRows) {
        if (row.flag == ST::eAlways) {
            EXPECT_TRUE(RowLoaded(row)) << row.pattern;
        } else if (row.firstSlot != 18 && row.firstSlot != 680) {  // add-on rows outside the shared slots
            // Rows starting at 18 and 680 are left out, because there an always-loaded row fills
            // the same slots and they are rightly not empty.
            EXPECT_TRUE(RowEmpty(row)) << row.pattern;
        }
    }
    for (int slot : {1, 2, 3, 32, 40, 45}) EXPECT_EQ(MP_GetTextureTag(slot), 0u) << slot;
    // The system load fills the user slots as well, in their reduced form of three bytes per
    // pixel.
    for (int slot = 800; slot < 864; ++slot) EXPECT_EQ(MP_GetTextureBytesPerPixel(slot), 3);
    // The paper slots hold the always-loaded paper, the lens-error slots its own lens errors.
    EXPECT_EQ(SlotGreenSum(18), FileGreenSum("lum_paper01"));
    // Slot 689 is the tenth of the row that starts at 680, hence lum_lierr10. Checking the first
    // slot of one shared range and the last of the other shows that the file numbers run along
    // with the slots.
    EXPECT_EQ(SlotGreenSum(689), FileGreenSum("lum_lierr10"));
    // Every entry of the always rows came from a drawn file; only the user slots are neutral.
    const QString line = log.find("Textures loaded:");
    // arg() replaces both places marked %1, so the expected text reads "289 list entries and 64
    // user slots, 289 from files, 64 neutral".
    EXPECT_TRUE(line.contains(QString("%1 list entries and 64 user slots, %1 from files, 64 neutral").arg(Entries(ST::eAlways))))
        << line.toStdString();
    EXPECT_EQ(log.count("not found"), 0);
    EXPECT_TRUE(m_pWindow->textures().systemTexturesLoaded());
}

// Add-on rows load only when an accepted add-on declares their flag; the later row of a shared
// pair ends in the slots.
TEST_F(SystemTexturesTest, AddonRowsFollowTheAcceptedAddonsFlags) {
    struct Case {
        const char* what;
        bool accepted;
        // A pointer to member lets each case name the flag it switches on, so one loop body serves
        // the different flags.
        bool SAddonInformation::*flag;
        ST::EAddonFlag rows;
    };
    const Case cases[] = {
        {"light add-on", true, &SAddonInformation::textures_li, ST::eAddonLi},
        {"light add-on not accepted", false, &SAddonInformation::textures_li, ST::eAddonLi},
        {"nature add-on", true, &SAddonInformation::textures_nat, ST::eAddonNat},
        {"2d add-on", true, &SAddonInformation::textures_2d, ST::eAddon2d},
    };
    for (const Case& c : cases) {
        // Without this, rows loaded in the accepted case would still be there when the next case
        // expects them empty. loadSystemTextures loads again on each call, so one window can serve
        // the four cases.
        ClearSlots();
        // These slots are add-on places in the window, not texture slots. Resetting them all
        // removes the flag that the previous case set.
        for (int slot = 0; slot < kAddonSlotCount; ++slot) m_pWindow->addonInformation(slot) = SAddonInformation();
        m_pWindow->addonInformation(7).accepted = c.accepted;
        m_pWindow->addonInformation(7).*c.flag = true;
        LoadLibrary();
        for (const ST::SRow& row : ST::kRows) {
            if (row.flag != c.rows) continue;
            // The theme row's fourth slot has no slider that tags it.
            if (std::strncmp(row.pattern, "2d_theme", 8) == 0) continue;
            if (c.accepted) {
                // For an accepted add-on this also covers the shared slots from 680 on, where the
                // add-on's row has to match in size, kind and depth.
                EXPECT_TRUE(RowLoaded(row)) << c.what << " " << row.pattern;
            } else if (row.firstSlot != 680) {
                EXPECT_TRUE(RowEmpty(row)) << c.what << " " << row.pattern;
            }
        }
        if (c.rows == ST::eAddonLi) {
            // Both rows write slot 680. With the add-on accepted its row comes later and
            // li_lierr01 remains; without it only the always-loaded lum_lierr01 was written.
            EXPECT_EQ(SlotGreenSum(680), FileGreenSum(c.accepted ? "li_lierr01" : "lum_lierr01")) << c.what;
        }
        if (c.rows == ST::eAddon2d) {
            // Slot 543 is the theme slot without a tag, so it stays empty even though its add-on
            // is accepted.
            EXPECT_EQ(MP_GetTexturePixels(543), nullptr);
            EXPECT_EQ(SlotGreenSum(18), FileGreenSum("lum_paper01"));
        }
    }
}

// What the slots hold: size, depth, kind and a hash of the pixels of every slot with pixels.
std::vector<quint64> SlotSnapshot() {
    std::vector<quint64> out;
    for (int slot = 0; slot < MP_MAX_TEXTURESLOTS; ++slot) {
        const quint8* p = Pixels8(slot);
        if (!p) continue;
        const size_t bytes = size_t(MP_GetTextureWidth(slot)) * size_t(MP_GetTextureHeight(slot)) *
                             size_t(MP_GetTextureBytesPerPixel(slot));
        quint64 hash = 1469598103934665603ull;
        // The multiplication after each byte makes the result depend on the order of the bytes, so
        // swapped pixels are noticed where a plain sum would miss them.
        for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
        out.insert(out.end(), {quint64(slot), quint64(MP_GetTextureWidth(slot)), quint64(MP_GetTextureHeight(slot)),
                               quint64(MP_GetTextureBytesPerPixel(slot)), quint64(MP_GetTextureKind(slot)), hash});
    }
    return out;
}

// The background load finds its files in the folder current at its start and leaves every slot
// as the synchronous load does; a reader of a slot waits for it.
TEST_F(SystemTexturesTest, TheBackgroundLoadFillsTheSlotsAsTheSynchronousLoadDoes) {
    // One user texture is supplied, so the comparison covers a user slot read from a file besides
    // the neutral ones.
    WriteRaw(UserFolder() + "lum_sp_003.dat", std::vector<quint16>(size_t(1024) * 1024 * 3, 0x4200));
    LoadLibrary();
    const std::vector<quint64> synchronous = SlotSnapshot();
    // Guards against comparing two nearly empty snapshots: at six numbers per slot, more than 100
    // slots must be filled.
    ASSERT_GT(synchronous.size(), size_t(6 * 100));
    // The slots are emptied so that the second snapshot cannot pass on what the first load left
    // behind.
    ClearSlots();
    {
        CCurrentFolder here(QFileInfo(QString(LUMORA_TEXTURE_DIR)).absolutePath());
        TagTextureSliderSlots();
        // The current folder is restored right after this call, possibly while files are still
        // being read. Paths resolved later than the start would point to the wrong folder.
        m_pWindow->textures().startSystemTextureLoad();
    }
    EXPECT_TRUE(m_pWindow->textures().systemTexturesLoaded());
    EXPECT_EQ(SlotSnapshot(), synchronous);
    // Has to come after the snapshot: reading each slot there waits for its load, so by now
    // nothing may be pending.
    EXPECT_EQ(MP_PendingTextureCount(), 0);
    EXPECT_EQ(Pixels8(803)[0], 0x42);
}

TEST_F(SystemTexturesTest, TheLibraryLoadsOnceAfterTheFirstImageIsShown) {
    EXPECT_FALSE(m_pWindow->textures().systemTexturesLoaded());
    {
        CCurrentFolder here(QFileInfo(QString(LUMORA_TEXTURE_DIR)).absolutePath());
        TagTextureSliderSlots();
        // Showing the workspace is what sets off the load here. Folder and tags have to be in
        // place before it, as for a direct call.
        m_pWindow->showWorkspaceAfterLoad(false, false);
    }
    EXPECT_TRUE(m_pWindow->textures().systemTexturesLoaded());
    // The addresses serve as a mark: a second load would put new blocks into the slots. One list
    // slot and one user slot are watched across both ways of asking again.
    void* frame = MP_GetTexturePixels(300);
    void* user = MP_GetTexturePixels(800);
    ASSERT_NE(frame, nullptr);
    m_pWindow->textures().ensureSystemTexturesLoaded();
    m_pWindow->showWorkspaceAfterLoad(false, false);
    EXPECT_EQ(MP_GetTexturePixels(300), frame);
    EXPECT_EQ(MP_GetTexturePixels(800), user);
}

// The library on its own: the host's settings folder holds the user textures, the host's add-ons
// choose the rows, and a second ensure loads nothing. Ensuring loads in the background without a
// progress window, so the host's progress delay is not asked.
TEST(TextureLibrary, ReadsWhatItsHostHandsIt) {
    // There is no fixture here, so the slots are cleared by hand at the start and at the end.
    TexturesTest::ClearSlots();
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QString folder = settings.path() + "/";
    WriteRaw(folder + "textures/lum_sp_005.dat", std::vector<quint16>(size_t(1024) * 1024 * 3, 0x7F00));
    SAddonInformation addons[2];
    // The accepted add-on is the second of the two entries, so a library that looked only at the
    // first would leave the fog slot empty.
    addons[1].accepted = true;
    addons[1].textures_nat = true;
    int delays = 0;
    // The host data is the settings folder, the add-on array with its length, and the callback for
    // the progress delay. The array and the counter are declared before the library and so outlive
    // it.
    CTextureLibrary library({folder, addons, 2, [&delays] {
                                 ++delays;
                                 return 0;
                             }});
    // The path is formed from the slot number, 805 giving lum_sp_005.dat in the host's "textures"
    // folder. Only that file was written, so 806 has to be reported as absent.
    EXPECT_EQ(library.userTextureFile(805), folder + "textures/lum_sp_005.dat");
    EXPECT_TRUE(library.userTextureExists(805));
    EXPECT_FALSE(library.userTextureExists(806));
    EXPECT_FALSE(library.systemTexturesLoaded());
    {
        CCurrentFolder here(QFileInfo(QString(LUMORA_TEXTURE_DIR)).absolutePath());
        TagTextureSliderSlots();
        library.ensureSystemTexturesLoaded();
        library.ensureSystemTexturesLoaded();
    }
    EXPECT_TRUE(library.systemTexturesLoaded());
    EXPECT_EQ(delays, 0);
    // Reading the pixels waits for the background load, so the values below are final although the
    // program folder has already been restored.
    ASSERT_NE(Pixels8(805), nullptr);
    EXPECT_EQ(MP_GetTextureBytesPerPixel(805), 3);
    EXPECT_EQ(Pixels8(805)[0], 0x7F);
    EXPECT_NE(MP_GetTexturePixels(520), nullptr) << "the nature add-on's fog";
    EXPECT_EQ(MP_GetTexturePixels(600), nullptr) << "no light add-on";
    TexturesTest::ClearSlots();
}

// ---- The drawn texture set -------------------------------------------------------------------

struct SPicture {
    // A picture as plain 8-bit RGB without padding between rows. A width of 0 marks a file that
    // could not be read; callers check it before asking for samples, since the accessors do no
    // range check.
    int width = 0, height = 0;
    std::vector<quint8> rgb;  // top row first
    float channel(int x, int y, int c) const { return float(rgb[(size_t(y) * width + x) * 3 + c]) / 255.0f; }
    float green(int x, int y) const { return channel(x, y, 1); }
    float mean(int c) const {
        double sum = 0;
        // Starting at c and stepping by 3 visits one channel. Dividing by the pixel count and by
        // 255 gives a value from 0 to 1.
        for (size_t i = size_t(c); i < rgb.size(); i += 3) sum += rgb[i];
        return float(sum / (rgb.size() / 3) / 255.0);
    }
    // Root of the mean squared distance from the mean. A flat picture gives 0, and the limit of
    // 0.02 used below is about five of the 255 levels.
    float deviation(int c) const {
        const float m = mean(c);
        double sum = 0;
        for (size_t i = size_t(c); i < rgb.size(); i += 3) sum += (rgb[i] / 255.0 - m) * (rgb[i] / 255.0 - m);
        return float(std::sqrt(sum / (rgb.size() / 3)));
    }
    // Returns the brightest of the four corners in green, so one upper limit on it holds for each
    // corner.
    float corners() const {
        return std::max({green(0, 0), green(width - 1, 0), green(0, height - 1), green(width - 1, height - 1)});
    }
};

QString DrawnFile(const QString& folder, const std::string& base) {
    const QString stem = folder + "/" + QString::fromStdString(base);
    // Only the .tif is looked for; the .jpg name is returned without a check, and a file missing
    // in both forms shows when it is opened.
    return QFileInfo::exists(stem + ".tif") ? stem + ".tif" : stem + ".jpg";
}

SPicture ReadPicture(const QString& path) {
    SPicture p;
    FIBITMAP* b = FreeImage_Load(FreeImage_GetFileType(path.toUtf8().constData()), path.toUtf8().constData());
    if (!b) return p;
    // The conversion makes the three-byte steps below valid for any source depth. It returns a new
    // bitmap, so the loaded one can be released at once.
    FIBITMAP* c = FreeImage_ConvertTo24Bits(b);
    FreeImage_Unload(b);
    p.width = int(FreeImage_GetWidth(c));
    p.height = int(FreeImage_GetHeight(c));
    p.rgb.resize(size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y) {
        // Turns FreeImage's bottom-up rows so that y = 0 is the top, as SPicture expects.
        const BYTE* line = FreeImage_GetScanLine(c, p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            quint8* o = &p.rgb[(size_t(y) * p.width + x) * 3];
            o[0] = line[x * 3 + FI_RGBA_RED];
            o[1] = line[x * 3 + FI_RGBA_GREEN];
            o[2] = line[x * 3 + FI_RGBA_BLUE];
        }
    }
    FreeImage_Unload(c);
    return p;
}

TEST(DrawnTextures, EveryListedFileExistsAtItsSize) {
    for (const ST::SRow& row : ST::kRows)
        for (int i = 0; i < row.count; ++i) {
            const std::string base = ST::BaseName(ST::FileName(row, i));
            const QString path = DrawnFile(LUMORA_TEXTURE_DIR, base);
            // Only the header is read, which gives width and height without decoding some hundreds
            // of pictures.
            FIBITMAP* b = FreeImage_Load(FreeImage_GetFileType(path.toUtf8().constData()), path.toUtf8().constData(),
                                         FIF_LOAD_NOPIXELS);
            ASSERT_NE(b, nullptr) << base;
            EXPECT_EQ(int(FreeImage_GetWidth(b)), row.width) << base;
            EXPECT_EQ(int(FreeImage_GetHeight(b)), row.height) << base;
            FreeImage_Unload(b);
        }
}

TEST(DrawnTextures, TheGeneratorGivesTheSameBytesOnEveryRun) {
    QTemporaryDir a, b;
    // The generator takes name prefixes, and a prefix can match several files: "lum_Bokeh0" stands
    // for 01 to 09, the others for one file each. That makes the 16 files expected below.
    const QStringList prefixes = {"lum_frame01", "lum_Bokeh0", "st_land03", "lum_light02", "2d_puzzle1", "nat_snow",
                                  "lum_Staub05", "li_lierr07"};
    for (QTemporaryDir* dir : {&a, &b}) {
        QProcess generator;
        generator.start(QString(LUMORA_TEXTURE_GENERATOR), QStringList{dir->path()} + prefixes);
        // Waits up to two minutes. The result is also false if the program could not be started,
        // so the exit code is only looked at after a real run.
        ASSERT_TRUE(generator.waitForFinished(120000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    }
    const QStringList files = QDir(a.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 1 + 9 + 1 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(QDir(b.path()).entryList(QDir::Files, QDir::Name), files);
    for (const QString& name : files) {
        const QByteArray first = ReadFile(a.filePath(name));
        // Two empty files would compare as equal, so emptiness is ruled out first.
        EXPECT_FALSE(first.isEmpty()) << name.toStdString();
        EXPECT_EQ(first, ReadFile(b.filePath(name))) << name.toStdString();
        // The build's own set was drawn by the same program from the same sources.
        EXPECT_EQ(first, ReadFile(QString(LUMORA_TEXTURE_DIR) + "/" + name)) << name.toStdString();
    }
}

// Each family looks like what its filters read from it.
TEST(DrawnTextures, EachFamilyHoldsWhatItsFiltersExpect) {
    const QString dir = QString(LUMORA_TEXTURE_DIR);
    for (const ST::SRow& row : ST::kRows) {
        // The family name picks the check. Families without a branch below are only tested for
        // being readable.
        const std::string family = ST::Family(row);
        for (int i = 0; i < row.count; ++i) {
            const std::string base = ST::BaseName(ST::FileName(row, i));
            const SPicture p = ReadPicture(DrawnFile(dir, base));
            ASSERT_GT(p.width, 0) << base;
            const int cx = p.width / 2, cy = p.height / 2;
            if (family == "lum_Bokeh" || family == "li_bokeh") {
                EXPECT_LT(p.corners(), 0.05f) << base;
                // The spots may be coloured, so the strongest channel at the centre counts rather
                // than green alone.
                EXPECT_GT(std::max({p.channel(cx, cy, 0), p.green(cx, cy), p.channel(cx, cy, 2)}), 0.4f) << base;
            } else if (family == "lum_vignette") {
                EXPECT_GT(p.green(cx, cy), 0.95f) << base;
                EXPECT_LT(p.corners(), 0.4f) << base;
            } else if (family == "lum_frame") {
                for (int c = 0; c < 3; ++c) EXPECT_GT(p.channel(cx, cy, c), 0.98f) << base;
                // A mean above one half shows that the white opening takes up most of the picture,
                // while the sample two pixels from the left edge has to lie in the dark border.
                EXPECT_GT(p.mean(1), 0.5f) << base;
                EXPECT_LT(p.green(2, cy), 0.1f) << base;
            } else if (family == "lum_Staub") {
                // Sixteen stamps of 128 pixels, each with dust (dark) on white.
                for (int k = 0; k < 16; ++k) {
                    float darkest = 1, edge = 0;
                    // Stamp k sits in a 4 x 4 grid at column k % 4 and row k / 4. Stamp 6, for
                    // example, starts at pixel (256, 128).
                    for (int y = 0; y < 128; ++y)
                        for (int x = 0; x < 128; ++x) darkest = std::min(darkest, p.green(128 * (k % 4) + x, 128 * (k / 4) + y));
                    edge = p.green(128 * (k % 4), 128 * (k / 4));
                    EXPECT_LT(darkest, 0.75f) << base << " stamp " << k;
                    // 65280 is 0xFF00, the 16-bit form of 255. The limit of about 0.9957 lets 254
                    // and 255 pass and rejects 253. It is checked at the stamp's top left pixel.
                    EXPECT_GE(edge, 65000.0f / 65280.0f) << base << " stamp " << k;
                }
            } else if (family == "lum_paper" || family == "lum_stone" || family.rfind("st_", 0) == 0 ||
                       family == "gr_grain" || family == "2d_Fabric" || family == "2d_linen" || family == "2d_crack") {
                // The mean may lie between 0.33 and 0.67, around the neutral mid grey. The
                // deviation then demands visible structure, since a flat grey would meet the first
                // check alone.
                EXPECT_NEAR(p.mean(1), 0.5f, 0.17f) << base;
                EXPECT_GT(p.deviation(1), 0.02f) << base;
                if (family == "lum_paper") {
                    EXPECT_NEAR(p.mean(0), 0.5f, 0.05f) << base;  // slopes average to flat
                    EXPECT_NEAR(p.mean(2), 0.5f, 0.05f) << base;
                }
            } else if (family == "lum_light" || family == "lum_lierr" || family == "li_glow" || family == "li_laser" ||
                       family == "li_firework" || family == "li_lierr" || family == "li_spot" || family == "li_window") {
                // Light on black: some of the picture black, some of it bright.
                float brightest = 0, darkest = 1;
                for (size_t k = 0; k < p.rgb.size(); k += 3) {
                    // The strongest channel stands for brightness, so a pure red or blue light
                    // counts as bright, and black means that the three channels are low together.
                    const float v = std::max({p.rgb[k], p.rgb[k + 1], p.rgb[k + 2]}) / 255.0f;
                    brightest = std::max(brightest, v);
                    darkest = std::min(darkest, v);
                }
                EXPECT_LT(darkest, 0.05f) << base;
                EXPECT_GT(brightest, 0.3f) << base;
            } else if (family == "lum_obscura") {
                // Only red is compared, the channel that is also the non-zero one in this family's
                // neutral content.
                EXPECT_GT(p.channel(cx, cy, 0), p.channel(0, 0, 0) + 0.3f) << base;
            } else if (family == "lum_tone") {
                // The sum of the three channel means has to exceed 0.9, an average of 0.3 per
                // channel, which rules out a nearly black picture while leaving the hue free.
                EXPECT_GT(p.mean(0) + p.mean(1) + p.mean(2), 0.9f) << base;
            }
        }
    }
}

// One picture per family, side by side with its name, for the eye.
TEST(DrawnTextures, ContactSheetOfOnePicturePerFamily) {
    const QString dir = QString(LUMORA_TEXTURE_DIR);
    std::vector<std::pair<std::string, QString>> families;
    std::set<std::string> seen;
    for (const ST::SRow& row : ST::kRows) {
        const std::string family = ST::Family(row);
        // insert() reports whether the name was new, so a family spread over several rows appears
        // once, with its first row.
        if (!seen.insert(family).second) continue;
        // Rows with more than two pictures show their second one, shorter rows their first.
        families.push_back({family, DrawnFile(dir, ST::BaseName(ST::FileName(row, row.count > 2 ? 1 : 0)))});
    }
    // Rounds up to whole rows: 40 families need 5 rows of 8, and 41 need 6. Each row is 18 pixels
    // higher than the cell to make room for the name.
    const int cell = 160, columns = 8, rows = int(families.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * (cell + 18), QImage::Format_RGB32);
    sheet.fill(QColor(90, 90, 96));
    QPainter painter(&sheet);
    for (size_t i = 0; i < families.size(); ++i) {
        const SPicture p = ReadPicture(families[i].second);
        ASSERT_GT(p.width, 0) << families[i].first;
        // The image uses the bytes of `p` without copying them, so `p` has to live until the
        // scaled copy exists. The line length is given because Qt otherwise assumes lines padded
        // to four bytes, and these are packed.
        QImage picture(p.rgb.data(), p.width, p.height, p.width * 3, QImage::Format_RGB888);
        const QImage thumb = picture.scaled(cell - 8, cell - 8, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const int x = int(i % columns) * cell, y = int(i / columns) * (cell + 18);
        // The thumbnail fits a square of 152 pixels and keeps its aspect; a narrow one is centred
        // by half the remaining width.
        painter.drawImage(x + 4 + (cell - 8 - thumb.width()) / 2, y + 4, thumb);
        painter.setPen(Qt::white);
        painter.drawText(QRect(x, y + cell - 2, cell, 18), Qt::AlignCenter, QString::fromStdString(families[i].first));
    }
    // Painting has to be finished before the sheet is saved, so that the file holds everything
    // drawn.
    painter.end();
    EXPECT_GE(families.size(), 40u);
    // save() returns false when the output folder does not exist or cannot be written, so the test
    // needs that folder in place.
    EXPECT_TRUE(sheet.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/texture_families.png"));
}

}  // namespace
