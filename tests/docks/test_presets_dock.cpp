// The presets dock and its tiles over preset folders built here: system, add-on and user presets
// in a temporary home, with a faulty file among them; the filters, the selection signals the main
// window listens to, the favourites file and the tile-picture timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSettings>
#include <iostream>
#include <memory>
#include <sstream>

#include "mp_init.h"
#include "core/mp_settings.h"
#include "docks/hdr_exposure_label.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "series/exposure.h"
#include "mp_engine.h"
#include "lumora_build_paths.h"
#include "presets_test_host.h"
#include "recording_window_services.h"

namespace {

// One preset file: category, name, search tag and a stack of one operator.
QByteArray PresetText(const QString& category, const QString& name, const QString& tag,
                      const char* kernel = "MP_calcPixelBasicTools") {
    // The keys follow the layout in which QSettings writes arrays to an INI file: Parameter_0
    // holds one value, 600, and Parameter_1 is an empty list. The tag stands in quotes because it
    // may contain commas, which QSettings would otherwise read as a list. Category, name and tag
    // are inserted without escaping, so callers must keep quotes and line breaks out of them.
    // TimeStamp is 1 in every preset built here, and the project test relies on those equal
    // stamps.
    QByteArray text = "[General]\nCategory=" + category.toUtf8() + "\nDisplayName=" + name.toUtf8() +
                      "\nSearchTag=\"" + tag.toUtf8() + "\"\nTimeStamp=1\n\n[Operator_000000]\nKernel=" + kernel +
                      "\nParameter_0\\eType=0\nParameter_0\\pfValues\\1\\uiValue=600\nParameter_0\\pfValues\\size=1\n"
                      "Parameter_1\\eType=6\nParameter_1\\pfValues\\size=0\nbActive=true\neType=3\n";
    return text;
}

// Creates the parent folders first, so callers can name a path below a folder that does not exist
// yet, and truncates, so a second write to the same path replaces the preset. The file is closed
// when the function returns, so it can be read at once. ASSERT_TRUE needs a void function and
// leaves just this one: after a failed open the test is marked failed, but the caller goes on.
void WritePresetFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Captures standard output while alive.
class CPresetsCoutCapture {
public:
    // Hands the stream's buffer to std::cout and keeps the old one. m_Stream must stay declared
    // before m_pSaved: members are initialised in the order of declaration, and the initialiser of
    // m_pSaved already uses the stream.
    CPresetsCoutCapture() : m_pSaved(std::cout.rdbuf(m_Stream.rdbuf())) {}
    // The destructor body runs before the members die, so std::cout has its own buffer back before
    // m_Stream goes. Nested captures have to end in reverse order, which block scope gives by
    // itself.
    ~CPresetsCoutCapture() { std::cout.rdbuf(m_pSaved); }
    std::string text() const { return m_Stream.str(); }

private:
    std::ostringstream m_Stream;
    std::streambuf* m_pSaved;
};

// Records the dock's two apply/preview signals in order.
struct SPresetsSignal {
    // Null when the dock applies the plain recipe instead of a preset.
    HDRPresetGroupBox* tile;
    int kind;  // 2: two-argument apply, 3: three-argument with bPreview false, 4: with bPreview true
};

// Builds a dock over folders the test fills itself. A test writes preset files, calls Build() and
// then reads m_Signals, where connect2() notes what the dock asks the main window to do. Files and
// m_Sources have to be ready before Build(), because the tiles are made in the dock's constructor.
class PresetsDockTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_System = m_Root.path() + "/program/settings/";
        // This folder is not below m_Root, so it outlives a test. It is emptied here and again in
        // TearDown(), otherwise favourites or user presets of one test would show up in the next.
        m_User = HDRPresetsDockWidget::userSettingsPath();
        QDir(m_User).removeRecursively();
        QDir().mkpath(m_System);
        QDir().mkpath(m_User);
        m_Sources.systemFolder = m_System;
        m_Sources.userFolder = m_User;
        // The provider returns m_Sources as it is at the time of the call, so a test may still
        // change folders or add-ons after SetUp(). It holds a pointer to the fixture and therefore
        // has to be replaced in TearDown().
        HDRPresetsDockWidget::setSourcesProvider([this] { return m_Sources; });
        HDRPresetsDockWidget::setMissingPresetsHandler([this] { ++m_iMissingCalls; });
        PPResetHooks();
    }
    void TearDown() override {
        // The dock goes first, while the provider, the handler and the hooks it may call are still
        // in place.
        m_pDock.reset();
        HDRPresetsDockWidget::setSourcesProvider({});
        HDRPresetsDockWidget::setMissingPresetsHandler({});
        PPResetHooks();
        // Tests point this global at a photo on their own stack, which no longer exists once the
        // test body has returned.
        g_pPostProcessingSource = nullptr;
        // The process state is global too: left at 1 it would keep the preview ticks of later
        // tests from rendering.
        MP_UI_SetProcessState(0);
        QDir(m_User).removeRecursively();
    }

    // Three system presets (two vintage, one lomo), one add-on preset, two user presets and a
    // faulty system file.
    void WriteStandardSet() {
        // The files are written out of name order, b before a and user preset 2 before 1, so a
        // dock that kept the order of writing would fail the order check.
        WritePresetFile(m_System + "lumorapp_v3_b_vintage.ini", PresetText("vintage", "Braun", "warm ton"));
        WritePresetFile(m_System + "lumorapp_v3_a_lomo.ini", PresetText("lomo", "Satt", "farbe, kontrast"));
        WritePresetFile(m_System + "lumorapp_v3_c_vintage.ini", PresetText("vintage", "Alt", ""));
        // The length is given because the text holds a zero byte, at which a plain literal would
        // end. The 19 characters and the literal's own closing zero make 20.
        WritePresetFile(m_System + "lumorapp_v3_d_broken.ini", QByteArray("[General]\0\1\2binary\n", 20));
        WritePresetFile(m_System + "other_v3_x.ini", PresetText("lomo", "Fremd", ""));  // not a system name
        WritePresetFile(m_User + "Addons/settings/shopA_1.ini", PresetText("crosscolor", "Kreuz", "blau"));
        WritePresetFile(m_User + "lumorapp_vu_000002.ini", PresetText("user", "Mein Zweites", "Mein Tag"));
        WritePresetFile(m_User + "lumorapp_vu_000001.ini", PresetText("user", "Mein Erstes", "warm"));
        m_Sources.addonPrefixes = {"shopA_", "shop"};  // both match the add-on file: one tile
        // Runs parallel to addonPrefixes: entry 0 is the name for the prefix "shopA_", entry 1 the
        // one for "shop".
        m_Sources.addonNames = {"shopA.ppxml", "shop.ppxml"};
    }

    // Keeps in m_sLog what the constructor prints and connects the recorder afterwards, so signals
    // sent during construction are not in m_Signals. A test that builds a second dock resets
    // m_pDock first: make_unique would otherwise construct the new dock while the old one is
    // alive, and both share the global g_pPresetsDockWidget.
    HDRPresetsDockWidget* Build() {
        CPresetsCoutCapture capture;
        m_pDock = std::make_unique<HDRPresetsDockWidget>("Voreinstellungen", m_Host, m_Services);
        m_sLog = capture.text();
        m_pDock->resize(m_pDock->width(), 900);
        connect2();
        return m_pDock.get();
    }

    // Plays the main window's part for both overloads of updatePostProcessing; qOverload picks the
    // one meant. The lambdas run directly inside the emit, so their effects on the tiles are
    // complete when the dock's call returns.
    void connect2() {
        QObject::connect(m_pDock.get(),
                         qOverload<CPostProcessing*, HDRPresetGroupBox*>(&HDRPresetsDockWidget::updatePostProcessing),
                         [this](CPostProcessing* pp, HDRPresetGroupBox* tile) {
                             // No tile: the plain recipe.
                             EXPECT_EQ(pp, tile ? tile->postProcessing() : m_pDock->plainPostProcessing());
                             m_Signals.push_back({tile, 2});
                             // The reset has to come before the flag is set, or it would take the
                             // new tile's flag along. With a null tile no flag is set afterwards:
                             // the plain recipe leaves no preset marked as applied.
                             m_pDock->resetCalculatedStates();
                             if (tile) tile->m_bCalculated = true;  // as the main window does
                         });
        QObject::connect(
            m_pDock.get(),
            qOverload<CPostProcessing*, HDRPresetGroupBox*, bool>(&HDRPresetsDockWidget::updatePostProcessing),
            [this](CPostProcessing* pp, HDRPresetGroupBox* tile, bool preview) {
                EXPECT_EQ(pp, tile ? tile->postProcessing() : m_pDock->plainPostProcessing());
                // This overload leaves the calculated flags alone. Tests that look at kinds 3 and
                // 4 set and clear m_bCalculated by hand.
                m_Signals.push_back({tile, preview ? 4 : 3});
                if (preview && tile) tile->renderPreview();  // the main window renders the selected tile
            });
    }

    // Finds a tile by the last part of its path. The slash makes the whole file name count, so
    // "a.ini" does not find "xa.ini". Gives null when there is no such tile; callers that are not
    // sure of the file check for that.
    HDRPresetGroupBox* Tile(const QString& fileName) const {
        for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i)
            if (m_pDock->presetGroupBox(i)->postProcessing()->filePath().endsWith("/" + fileName))
                return m_pDock->presetGroupBox(i);
        return nullptr;
    }

    // Names in dock order of the tiles the filter lets through. It reads m_bShown and not Qt's
    // visibility, so it also works on a dock that was never shown, where isVisible() is false for
    // every tile.
    QStringList ShownNames() const {
        QStringList names;
        for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i)
            if (m_pDock->presetGroupBox(i)->m_bShown)
                names << QFileInfo(m_pDock->presetGroupBox(i)->postProcessing()->filePath()).fileName();
        return names;
    }

    // Takes the captions from m_slCaptions, which has the same index as the buttons, because the
    // text on a button may carry a count, as in "Vintage: 2".
    QStringList CheckedCaptions() const {
        QStringList captions;
        for (int i = 0; i < m_pDock->m_apFilterButtons.size(); ++i)
            if (m_pDock->m_apFilterButtons[i]->isChecked()) captions << m_pDock->m_slCaptions[i];
        return captions;
    }

    // Calls the slot by its name through the meta-object, and directly, so the tick is over when
    // this returns. Tests can count ticks this way without waiting for the timer.
    void RunTick() { QMetaObject::invokeMethod(m_pDock.get(), "createOnePreview", Qt::DirectConnection); }

    QTemporaryDir m_Root;
    QString m_System, m_User;
    SPresetSources m_Sources;
    int m_iMissingCalls = 0;
    // Host and services are declared before m_pDock, so they outlive the dock, which goes on
    // calling them after construction.
    DockTest::CPresetsTestHost m_Host;
    DockTest::CRecordingWindowServices m_Services;
    std::unique_ptr<HDRPresetsDockWidget> m_pDock;
    std::string m_sLog;
    std::vector<SPresetsSignal> m_Signals;
};

// A 1280 x 960 landscape (preview 640 x 480) (sky, sun, hills) as the source of the tile pictures.
struct SPresetsPhoto {
    CExposure exposure;
    // Fills the full image and the preview with the same scene. EXPECT_TRUE is used because
    // gtest's ASSERT macros return from the function and do not compile in a constructor.
    SPresetsPhoto() {
        exposure.m_iWidth = 1280;
        exposure.m_iHeight = 960;
        exposure.m_iPreviewWidth = 640;
        exposure.m_iPreviewHeight = 480;
        EXPECT_TRUE(exposure.Allocate());
        // Computes in fractions of width and height, so both sizes show the same picture. The
        // pixels are interleaved red, green, blue with 16 bits a channel.
        auto fill = [](u16* p, int w, int h) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const float fx = float(x) / float(w), fy = float(y) / float(h);
                    // The ridge runs between 0.54 and 0.70 of the height; larger fy is lower in
                    // the picture, so fy < hill means sky.
                    const float hill = 0.62f + 0.08f * std::sin(fx * 9.0f);
                    const float dx = fx - 0.72f, dy = fy - 0.25f;
                    float r, g, b;
                    // The sun is tested before the sky, in which it lies. The limit 0.006 is a
                    // radius of about 0.077 in fractions, which at 1280 x 960 is about 99 pixels
                    // across and 74 down from the centre.
                    if (dx * dx + dy * dy < 0.006f) {
                        r = 1.0f, g = 0.9f, b = 0.5f;
                    } else if (fy < hill) {
                        r = 0.25f + 0.3f * fy, g = 0.45f + 0.3f * fy, b = 0.9f;
                    } else {
                        r = 0.2f + 0.2f * fx, g = 0.5f - 0.2f * (fy - hill), b = 0.15f;
                    }
                    u16* px = p + (size_t(y) * w + x) * 3;
                    // Every channel stays within 0 and 1, with red at 1.0 in the sun as the
                    // largest, so the conversion to 16 bits cannot overflow.
                    px[0] = u16(r * 65535.0f), px[1] = u16(g * 65535.0f), px[2] = u16(b * 65535.0f);
                }
        };
        fill(exposure.m_pImage, 1280, 960);
        fill(exposure.m_pPreviewImage, 640, 480);
    }
};

}  // namespace

// Covers what the constructor makes of the folders. Eight files are written and seven become
// tiles: system presets by file name, then the add-on, then the user presets by name. The file
// other_v3_x.ini gets no tile, and the add-on file gets one although two prefixes match it.
TEST_F(PresetsDockTest, DiscoveryOrderEditableFlagsAndButtons) {
    WriteStandardSet();
    Build();
    EXPECT_EQ(m_iMissingCalls, 0);
    QStringList order;
    for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i)
        order << QFileInfo(m_pDock->presetGroupBox(i)->postProcessing()->filePath()).fileName();
    EXPECT_EQ(order, QStringList({"lumorapp_v3_a_lomo.ini", "lumorapp_v3_b_vintage.ini", "lumorapp_v3_c_vintage.ini",
                                  "lumorapp_v3_d_broken.ini", "shopA_1.ini", "lumorapp_vu_000001.ini",
                                  "lumorapp_vu_000002.ini"}));
    // The same list from the discovery alone.
    const std::vector<SPresetFile> files = HDRPresetsDockWidget::discoverPresetFiles(m_Sources);
    // Has to be fatal, since the loop below reads seven entries.
    ASSERT_EQ(files.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(files[i].path, m_pDock->presetGroupBox(i)->postProcessing()->filePath());
        // Entries 0 to 3 are the system presets, the faulty one included. Entry 4 is the add-on
        // and 5 and 6 are the user presets, so editable starts at 4.
        EXPECT_EQ(files[i].editable, i >= 4) << i;
    }

    // Editable and user are separate flags. The add-on row shows the difference: it is editable,
    // yet has none of the four buttons for saving, renaming, deleting and tagging.
    struct SButtonCase {
        const char* file;
        bool editable, user;
        bool save, rename, remove, tag;
    };
    const SButtonCase cases[] = {
        {"lumorapp_v3_a_lomo.ini", false, false, false, false, false, false},
        {"shopA_1.ini", true, false, false, false, false, false},
        {"lumorapp_vu_000001.ini", true, true, true, true, true, true},
    };
    for (const SButtonCase& c : cases) {
        HDRPresetGroupBox* tile = Tile(c.file);
        ASSERT_NE(tile, nullptr) << c.file;
        EXPECT_EQ(tile->m_bEditable, c.editable) << c.file;
        EXPECT_EQ(tile->m_bUser, c.user) << c.file;
        EXPECT_FALSE(tile->m_pFavouriteButton->isHidden());
        EXPECT_FALSE(tile->m_pCopyButton->isHidden());
        EXPECT_FALSE(tile->m_pResetButton->isHidden());
        EXPECT_FALSE(tile->m_pResetButton->isEnabled());
        // A button the tile does not have may be a null pointer, which counts as not visible.
        // isHidden() is asked because the dock is not shown in this test, and isVisible() would
        // then be false for every button.
        auto visible = [](QWidget* w) { return w && !w->isHidden(); };
        EXPECT_EQ(visible(tile->m_pSaveButton), c.save) << c.file;
        EXPECT_EQ(visible(tile->m_pRenameButton), c.rename) << c.file;
        EXPECT_EQ(visible(tile->m_pDeleteButton), c.remove) << c.file;
        EXPECT_EQ(visible(tile->m_pTagButton), c.tag) << c.file;
    }
    // Every tile has the first tile's size; the title is the category and the display name.
    for (int i = 1; i < m_pDock->presetGroupBoxCount(); ++i)
        EXPECT_EQ(m_pDock->presetGroupBox(i)->size(), m_pDock->presetGroupBox(0)->size());
    EXPECT_EQ(Tile("lumorapp_v3_a_lomo.ini")->title(), "lomo Satt");
    EXPECT_EQ(m_pDock->m_apFilterButtons.size(), 15);
    EXPECT_EQ(m_pDock->m_iFavouritesIndex, 14);
    // The global points to the living dock, and the dock's destructor clears it again, which the
    // end of this test checks.
    EXPECT_EQ(g_pPresetsDockWidget, m_pDock.get());
    // Both prefixes match the add-on file; the log has a line under shopA.ppxml, the name of the
    // first one.
    EXPECT_NE(m_sLog.find(" ms - Addon shopA.ppxml CreatePresetGroupBoxes"), std::string::npos);
    EXPECT_NE(m_sLog.find(" ms - User CreatePresetGroupBoxes"), std::string::npos);
    m_pDock.reset();
    EXPECT_EQ(g_pPresetsDockWidget, nullptr);
}

// Two kinds of fault are covered: a file with binary data, and a well-formed preset whose operator
// names a kernel the engine does not know. Both keep their tile, marked m_bFaulty, but the tile is
// not shown and not counted.
TEST_F(PresetsDockTest, FaultyPresetIsLoggedHiddenAndNeverCounted) {
    WriteStandardSet();
    // Has to be set before Build(), since the presets are loaded and judged in the constructor. It
    // refuses one name and accepts all others.
    PPGetHooks().knowsKernel = [](const QString& kernel) { return kernel != "MP_calcPixelNoSuchEffect"; };
    WritePresetFile(m_System + "lumorapp_v3_e_unknown.ini",
                    PresetText("vintage", "Unbekannt", "", "MP_calcPixelNoSuchEffect"));
    Build();
    HDRPresetGroupBox* binary = Tile("lumorapp_v3_d_broken.ini");
    HDRPresetGroupBox* unknown = Tile("lumorapp_v3_e_unknown.ini");
    ASSERT_TRUE(binary && unknown);
    EXPECT_TRUE(binary->m_bFaulty);
    EXPECT_TRUE(unknown->m_bFaulty);
    EXPECT_NE(m_sLog.find("Preset skipped, it cannot be loaded: " + (m_System + "lumorapp_v3_d_broken.ini").toStdString() +
                          ": file holds binary data"),
              std::string::npos)
        << m_sLog;
    EXPECT_NE(m_sLog.find("lumorapp_v3_e_unknown.ini"), std::string::npos);
    EXPECT_FALSE(binary->m_bShown);
    EXPECT_FALSE(unknown->m_bShown);
    // Counts: all non-faulty presets; categories by key; empty categories disabled and bare.
    EXPECT_EQ(m_pDock->m_apFilterButtons[0]->text(), "Alle: 6");
    // Three vintage files exist, and the one with the unknown kernel is left out. "Alle" likewise
    // counts 6 of 8 tiles.
    EXPECT_EQ(m_pDock->m_apFilterButtons[4]->text(), "Vintage: 2");
    EXPECT_EQ(m_pDock->m_apFilterButtons[1]->text(), "Benutzer: 2");
    // The category key in the file is "crosscolor", the caption on the button "Cross Color".
    EXPECT_EQ(m_pDock->m_apFilterButtons[13]->text(), "Cross Color: 1");
    EXPECT_EQ(m_pDock->m_apFilterButtons[2]->text(), "Nassplatte");
    EXPECT_FALSE(m_pDock->m_apFilterButtons[2]->isEnabled());
    EXPECT_FALSE(m_pDock->m_apFilterButtons[14]->isEnabled());  // no favourite yet
    EXPECT_TRUE(m_pDock->m_apFilterButtons[0]->isEnabled());
    // A category click never selects the faulty tile.
    m_pDock->m_apFilterButtons[4]->click();
    // One click gives one apply signal, for the first vintage tile in dock order.
    ASSERT_EQ(m_Signals.size(), 1u);
    EXPECT_EQ(m_Signals[0].tile, Tile("lumorapp_v3_b_vintage.ini"));
}

// With an empty system folder the handler is called once, and the dock has no tile at all, not
// even for the user preset that exists. The calls that follow walk over the tiles or the selection
// and have to cope with a count of zero.
TEST_F(PresetsDockTest, NoSystemPresetCallsTheHandlerAndTheEmptyDockStaysUsable) {
    WritePresetFile(m_User + "lumorapp_vu_000001.ini", PresetText("user", "Nur Benutzer", ""));
    Build();
    EXPECT_EQ(m_iMissingCalls, 1);
    EXPECT_EQ(m_pDock->presetGroupBoxCount(), 0);
    EXPECT_EQ(m_pDock->m_apFilterButtons[0]->text(), "Alle");
    m_pDock->show();
    // With no tile to select in the category, a click can at most apply the plain recipe.
    m_pDock->m_apFilterButtons[4]->click();
    m_pDock->invalidatePreviews();
    RunTick();
    m_pDock->clearPreviews();
    m_pDock->m_pSearchLineEdit->setText("x");
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), nullptr);
    // Only the plain recipe is ever applied.
    for (const auto& signal : m_Signals) EXPECT_EQ(signal.tile, nullptr);
}

TEST_F(PresetsDockTest, CategoryClicksSelectApplyAndKeepTheHighlightedTile) {
    WriteStandardSet();
    Build();
    m_pDock->show();
    // A category without the highlighted tile: its first preset is selected and applied.
    m_pDock->m_apFilterButtons[4]->click();
    // The click on one category has unchecked the others, so the captions hold a single entry.
    EXPECT_EQ(CheckedCaptions(), QStringList({"Vintage"}));
    EXPECT_EQ(ShownNames(), QStringList({"lumorapp_v3_b_vintage.ini", "lumorapp_v3_c_vintage.ini"}));
    ASSERT_EQ(m_Signals.size(), 1u);
    EXPECT_EQ(m_Signals[0].kind, 2);
    EXPECT_EQ(m_Signals[0].tile, Tile("lumorapp_v3_b_vintage.ini"));
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), Tile("lumorapp_v3_b_vintage.ini"));
    // Asks whether the tile would be visible with the dock shown, so Qt's own state is checked
    // next to m_bShown.
    EXPECT_TRUE(Tile("lumorapp_v3_b_vintage.ini")->isVisibleTo(m_pDock.get()));
    EXPECT_FALSE(Tile("lumorapp_v3_a_lomo.ini")->isVisibleTo(m_pDock.get()));
    // "Alle" holds the highlighted tile: nothing is applied again.
    m_pDock->m_apFilterButtons[0]->click();
    EXPECT_EQ(CheckedCaptions(), QStringList({"Alle"}));
    EXPECT_EQ(m_Signals.size(), 1u);
    EXPECT_EQ(ShownNames().size(), 6);
    // Without any favourite its button cannot be clicked.
    EXPECT_FALSE(m_pDock->m_apFilterButtons[14]->isEnabled());
    // QAbstractButton::click() does nothing on a disabled button, so "Alle" stays checked.
    m_pDock->m_apFilterButtons[14]->click();
    EXPECT_EQ(CheckedCaptions(), QStringList({"Alle"}));
    // A filter that matches nothing: an empty grid, nothing applied, the image keeps its preset.
    m_pDock->m_pSearchLineEdit->setText("nichts passt");
    EXPECT_TRUE(ShownNames().isEmpty());
    // The count is still 1: the signal of the first click. Neither "Alle" nor the empty search has
    // applied anything.
    EXPECT_EQ(m_Signals.size(), 1u);
    m_pDock->m_pSearchLineEdit->clear();
    // Several checked buttons (as a project load may leave them) show every checked category.
    for (int i = 0; i < 15; ++i) m_pDock->m_apFilterButtons[i]->setChecked(i == 4 || i == 9);
    // setChecked() does not emit clicked(), so the tiles have to be brought in line with the
    // buttons by hand.
    m_pDock->setAllVisibleStates();
    // Button 4 brings the two vintage presets and button 9 the one lomo preset.
    EXPECT_EQ(ShownNames().size(), 3);
    // With buttons 4 and 9 both checked the caption is that of 9, the later one.
    EXPECT_EQ(m_pDock->currentCategoryCaption(), "Lomografie");
}

TEST_F(PresetsDockTest, PictureClickAppliesThePresetAndLeavesOnlyThatTileHighlighted) {
    WriteStandardSet();
    Build();
    m_pDock->show();
    // Mouse events are sent to a real window, so the test waits until it is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDock.get()));
    HDRPresetGroupBox* first = Tile("lumorapp_v3_a_lomo.ini");
    HDRPresetGroupBox* user = Tile("lumorapp_vu_000002.ini");
    // Gives the click another highlight to take away; without it the check on the first tile below
    // would prove nothing.
    first->setHighlighted(true);
    QTest::mouseClick(user->picture(), Qt::LeftButton);
    ASSERT_EQ(m_Signals.size(), 1u);
    EXPECT_EQ(m_Signals[0].kind, 2);
    EXPECT_EQ(m_Signals[0].tile, user);
    EXPECT_TRUE(user->isHighlighted());
    EXPECT_FALSE(first->isHighlighted());
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), user);
    // A second press on the highlighted picture keeps it highlighted and applies again.
    QTest::mouseClick(user->picture(), Qt::LeftButton);
    EXPECT_EQ(m_Signals.size(), 2u);
    EXPECT_TRUE(user->isHighlighted());
}

// The dock's requests reach its host: the applied preset, the shop page; the combiner button
// counts and reports before the dock asks for the combiner; the sources name the host's add-ons.
TEST_F(PresetsDockTest, HostReceivesAppliedPresetsShopAndAddons) {
    WriteStandardSet();
    Build();
    m_pDock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDock.get()));
    HDRPresetGroupBox* user = Tile("lumorapp_vu_000002.ini");
    // Drops what building and showing the dock may have recorded, so the click alone is counted.
    m_Host.applied.clear();
    QTest::mouseClick(user->picture(), Qt::LeftButton);
    ASSERT_EQ(m_Host.applied.size(), 1u);
    EXPECT_EQ(m_Host.applied[0].tile, user);
    // A picture click is applied without a preview flag; the host notes -1 for it, neither 0 nor
    // 1.
    EXPECT_EQ(m_Host.applied[0].preview, -1);

    m_pDock->shopButtonClicked();
    EXPECT_EQ(m_Host.homepageOpened, 1);
    m_Services.calls.clear();
    // The spy has to exist before the button is pressed, as it records just the signals sent
    // during its life.
    QSignalSpy combine(m_pDock.get(), &HDRPresetsDockWidget::combineClicked);
    m_pDock->combineButtonClicked();
    EXPECT_EQ(combine.count(), 1);
    EXPECT_EQ(m_Services.calls, QStringList({"count m_iPresetCombinerOpened 1", "event 0405_PresetCombiner"}));

    // With an empty provider the dock puts its sources together itself: the add-ons from the host,
    // split into two parallel lists, the user folder from userSettingsPath() and the system folder
    // below the current directory. This comes after Build(), which needed the fixture's folders.
    HDRPresetsDockWidget::setSourcesProvider({});
    m_Host.addons = {{"shopA_", "shopA.ppxml"}, {"shopB_", "shopB.ppxml"}};
    const SPresetSources sources = m_pDock->currentSources();
    EXPECT_EQ(sources.addonPrefixes, QStringList({"shopA_", "shopB_"}));
    EXPECT_EQ(sources.addonNames, QStringList({"shopA.ppxml", "shopB.ppxml"}));
    EXPECT_EQ(sources.userFolder, HDRPresetsDockWidget::userSettingsPath());
    EXPECT_EQ(sources.systemFolder, QDir::currentPath() + "/settings/");
}

// The user folder (favourites, new user presets) is the window services' while the dock lives.
TEST_F(PresetsDockTest, UserFolderFollowsTheWindowServicesWhileTheDockLives) {
    WriteStandardSet();
    const QString folder = m_Root.path() + "/named/";
    {
        // Declared before the dock, so the dock is destroyed first and its services are still
        // there for its destructor. The test does not use Build(), which would pass in the
        // fixture's own services.
        DockTest::CRecordingWindowServices named(folder);
        CPresetsCoutCapture capture;
        HDRPresetsDockWidget dock("Voreinstellungen", m_Host, named);
        // The function is static, yet its answer depends on the living dock. The favourites path
        // below is built on the same folder, so it moves along.
        EXPECT_EQ(HDRPresetsDockWidget::userSettingsPath(), folder);
        EXPECT_EQ(HDRPresetGroupBox::favouritesFilePath(), folder + "favourites.ini");
    }
    // After the block the path is the one SetUp() saw, so the dock's end has undone the change.
    EXPECT_EQ(HDRPresetsDockWidget::userSettingsPath(), m_User);
}

TEST_F(PresetsDockTest, SearchTextTagComboAndTheAllButton) {
    WriteStandardSet();
    WritePresetFile(m_User + "lumorapp_vu_000003.ini", PresetText("user", "Drei", "alpha beta, gamma"));
    Build();
    // Items: "SearchTag Benutzer", "SearchTag leer", then whole tags and their words in dock order.
    QStringList items;
    for (int i = 0; i < m_pDock->m_pTagComboBox->count(); ++i) items << m_pDock->m_pTagComboBox->itemText(i);
    // A tag gives its whole text and then its words, split at commas and spaces. A text already in
    // the list is not added twice: the user preset tagged "warm" adds nothing, because "warm ton"
    // has brought that word, and the one-word tag "blau" appears once.
    EXPECT_EQ(items, QStringList({"SearchTag Benutzer", "SearchTag leer", "farbe, kontrast", "farbe", "kontrast",
                                  "warm ton", "warm", "ton", "blau", "Mein Tag", "Mein", "Tag", "alpha beta, gamma",
                                  "alpha", "beta", "gamma"}));
    // The combo box and m_slSearchTexts share their index, the two fixed items at the front
    // included.
    EXPECT_EQ(m_pDock->m_slSearchTexts.size(), items.size());
    EXPECT_EQ(m_pDock->m_pTagComboBox->currentIndex(), 1);

    m_pDock->m_apFilterButtons[4]->click();  // Vintage: applies its first preset
    // The click has applied a preset, so later checks compare with this count and not with zero.
    const size_t applied = m_Signals.size();
    // Typing while Vintage is checked checks "Alle" instead and applies nothing.
    m_pDock->m_pSearchLineEdit->setText("WARM");
    EXPECT_EQ(CheckedCaptions(), QStringList({"Alle"}));
    EXPECT_EQ(m_Signals.size(), applied);
    // Title or search tag, either letter case: "warm ton" (tag) and the user tile tagged "warm".
    EXPECT_EQ(ShownNames(), QStringList({"lumorapp_v3_b_vintage.ini", "lumorapp_vu_000001.ini"}));
    // "WARM" finds tiles in either letter case, but the combo box looks for the exact text. "warm"
    // is in the list and "WARM" is not, so it falls back to item 0.
    EXPECT_EQ(m_pDock->m_pTagComboBox->currentIndex(), 0);  // not a collected text exactly
    m_pDock->m_pSearchLineEdit->setText("kontrast");
    // Items 0 and 1 are fixed, 2 is "farbe, kontrast", 3 "farbe" and 4 "kontrast".
    EXPECT_EQ(m_pDock->m_pTagComboBox->currentIndex(), 4);
    EXPECT_EQ(ShownNames(), QStringList({"lumorapp_v3_a_lomo.ini"}));
    m_pDock->m_pSearchLineEdit->setText("Mein Erstes");  // the display name
    EXPECT_EQ(ShownNames(), QStringList({"lumorapp_vu_000001.ini"}));
    // Choosing a combo item puts its text into the search line.
    m_pDock->m_pTagComboBox->setCurrentIndex(13);
    // Item 13 is "alpha": the whole tag "alpha beta, gamma" is item 12 and its words follow. The
    // link works in both directions, as typed text moves the combo box too.
    EXPECT_EQ(m_pDock->m_pSearchLineEdit->text(), "alpha");
    EXPECT_EQ(ShownNames(), QStringList({"lumorapp_vu_000003.ini"}));
    // "Alle" keeps the text; any other category empties it and resets the combo.
    m_pDock->m_apFilterButtons[0]->click();
    EXPECT_EQ(m_pDock->m_pSearchLineEdit->text(), "alpha");
    m_pDock->m_apFilterButtons[1]->click();
    EXPECT_TRUE(m_pDock->m_pSearchLineEdit->text().isEmpty());
    EXPECT_EQ(m_pDock->m_pTagComboBox->currentIndex(), 1);
    EXPECT_EQ(ShownNames().size(), 3);
    // The empty search selects item 1.
    m_pDock->m_apFilterButtons[0]->click();
    m_pDock->m_pSearchLineEdit->setText("beta");
    m_pDock->m_pSearchLineEdit->setText("");
    EXPECT_EQ(m_pDock->m_pTagComboBox->currentIndex(), 1);
    // Six presets of the standard set and the one added here; the faulty one stays hidden with an
    // empty search.
    EXPECT_EQ(ShownNames().size(), 7);
}

TEST_F(PresetsDockTest, FavouritesFileAddsByAnyCaseAndRemovesByExactCase) {
    const QString file = HDRPresetGroupBox::favouritesFilePath();
    struct SFavouriteCase {
        // Content of the file before the call; null means that there is no file at all.
        const char* before;
        bool add;
        const char* path;
        const char* after;
        // What isFavourite() says afterwards for the same path. It ignores letter case: in the row
        // that removes "/p/a.ini" the line "/p/A.ini" stays, and the removed path still counts as
        // a favourite.
        bool favourite;
    };
    const SFavouriteCase cases[] = {
        {nullptr, true, "/p/A.ini", "/p/A.ini\n", true},                        // no file yet
        {"/p/A.ini\n", true, "/P/a.INI", "/p/A.ini\n", true},                   // listed in another case
        {"/p/A.ini\n/p/B.ini\n", false, "/p/A.ini", "/p/B.ini\n", false},       // exact case removed
        {"/p/A.ini\n/p/a.ini\n", false, "/p/a.ini", "/p/A.ini\n", true},         // other case stays
        {"/p/A.ini\n/p/A.ini\n", false, "/p/A.ini", "", false},                 // every equal line
    };
    for (const SFavouriteCase& c : cases) {
        // Every row starts without a file, so the lines of one row cannot reach the next.
        QFile::remove(file);
        if (c.before) WritePresetFile(file, c.before);
        // True means that the list is as asked, not that it was changed: the row with a path
        // already listed in another case succeeds and leaves the file as it was.
        EXPECT_TRUE(HDRPresetGroupBox::setFavourite(c.add, c.path)) << c.path;
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), QByteArray(c.after)) << c.path;
        EXPECT_EQ(HDRPresetGroupBox::isFavourite(QString(c.path)), c.favourite) << c.path;
    }
    QFile::remove(file);
    // A missing file is an empty list, not an error.
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite("/p/A.ini"));
}

TEST_F(PresetsDockTest, FavouriteButtonWritesTheFileAndFeedsTheFavouritesFilter) {
    WriteStandardSet();
    Build();
    HDRPresetGroupBox* lomo = Tile("lumorapp_v3_a_lomo.ini");
    lomo->m_pFavouriteButton->click();
    EXPECT_TRUE(lomo->m_pFavouriteButton->isChecked());
    EXPECT_TRUE(HDRPresetGroupBox::isFavourite(lomo->postProcessing()->filePath()));
    // The click updates the filter button at once; in a dock without favourites it is disabled and
    // shows no count.
    EXPECT_TRUE(m_pDock->m_apFilterButtons[14]->isEnabled());
    EXPECT_EQ(m_pDock->m_apFilterButtons[14]->text(), "Favouriten: 1");
    m_pDock->m_apFilterButtons[14]->click();
    EXPECT_EQ(ShownNames(), QStringList({"lumorapp_v3_a_lomo.ini"}));
    ASSERT_FALSE(m_Signals.empty());
    // Choosing the filter applies its first tile, as with the other categories.
    EXPECT_EQ(m_Signals.back().tile, lomo);
    // A new dock reads the state back from the file.
    m_pDock.reset();
    // The first dock is gone, so the file is the one place from which the checked state can come.
    Build();
    EXPECT_TRUE(Tile("lumorapp_v3_a_lomo.ini")->m_pFavouriteButton->isChecked());
    EXPECT_FALSE(Tile("lumorapp_v3_b_vintage.ini")->m_pFavouriteButton->isChecked());
    // Un-favouriting one of two through the filter takes its tile out of the view at once.
    Tile("lumorapp_v3_b_vintage.ini")->m_pFavouriteButton->click();
    m_pDock->m_apFilterButtons[14]->click();
    EXPECT_EQ(ShownNames(), QStringList({"lumorapp_v3_a_lomo.ini", "lumorapp_v3_b_vintage.ini"}));
    Tile("lumorapp_v3_b_vintage.ini")->m_pFavouriteButton->click();
    EXPECT_EQ(ShownNames(), QStringList({"lumorapp_v3_a_lomo.ini"}));
    // One favourite is left, so the filter keeps its button and just the tile goes.
    EXPECT_TRUE(m_pDock->m_apFilterButtons[14]->isChecked());
    // Un-favouriting the last one leaves the favourites empty: "Alle" shows.
    Tile("lumorapp_v3_a_lomo.ini")->m_pFavouriteButton->click();
    EXPECT_FALSE(m_pDock->m_apFilterButtons[14]->isEnabled());
    EXPECT_EQ(CheckedCaptions(), QStringList({"Alle"}));
    EXPECT_EQ(ShownNames().size(), 6);
}

TEST_F(PresetsDockTest, FavouritesFileThatCannotBeWrittenFailsLoudly) {
    const QString file = HDRPresetGroupBox::favouritesFilePath();
    // A folder in the file's place cannot be replaced: the write fails and nothing changes.
    QDir().mkpath(file + "/inner");
    {
        CPresetsCoutCapture capture;
        EXPECT_FALSE(HDRPresetGroupBox::setFavourite(true, "/p/B.ini"));
        EXPECT_NE(capture.text().find("favourites.ini cannot be written"), std::string::npos);
    }
    // The failed write has not removed what stood in its place.
    EXPECT_TRUE(QFileInfo(file + "/inner").isDir());
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite("/p/B.ini"));
    // The second half needs a real file at this path, so the folder has to go first.
    QDir(file).removeRecursively();

    // A folder without write permission keeps the old list (not checkable as root).
    WritePresetFile(file, "/p/A.ini\n");
    // Takes away the right to create or replace entries in the user folder. That the save then
    // fails shows that it puts a new file into the folder: writing into the existing file would
    // need no right on the folder.
    QFile::setPermissions(m_User, QFile::ReadOwner | QFile::ExeOwner);
    // Has to be asked while the right is taken away. For root the answer is still true, and the
    // test ends below without judging the result.
    const bool writable = QFileInfo(m_User).isWritable();
    CPresetsCoutCapture capture;
    const bool written = HDRPresetGroupBox::setFavourite(true, "/p/B.ini");
    // Given back before any check can leave the test, since TearDown() could not empty the folder
    // otherwise.
    QFile::setPermissions(m_User, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable) return;
    EXPECT_FALSE(written);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("/p/A.ini\n"));
}

TEST_F(PresetsDockTest, DockedTilesStandInOneColumnFloatingInColumnsOfTheWidth) {
    WriteStandardSet();
    Build();
    m_pDock->show();
    // Lays the grid out at once instead of waiting for the resize event.
    m_pDock->relayoutPresetGroupBoxes();
    // Counts columns from the grid positions of the shown tiles: the highest column index plus
    // one. Tiles filtered out are skipped, so the hidden faulty one does not matter.
    auto columnsUsed = [this] {
        int columns = 0;
        for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i) {
            HDRPresetGroupBox* tile = m_pDock->presetGroupBox(i);
            if (!tile->m_bShown) continue;
            int row, column, rs, cs;
            const int index = m_pDock->m_pTileGrid->indexOf(tile);
            EXPECT_GE(index, 0);
            m_pDock->m_pTileGrid->getItemPosition(index, &row, &column, &rs, &cs);
            columns = std::max(columns, column + 1);
        }
        return columns;
    };
    EXPECT_EQ(columnsUsed(), 1);
    // 342, the dock width that the table in SizesFollowTheScreenClass has for a screen 1920 wide.
    EXPECT_EQ(m_pDock->width(), 282 + 60);
    m_pDock->setFloating(true);
    // Width that one column takes: a tile and 8 pixels of spacing.
    const int T = m_pDock->presetGroupBox(0)->width() + 8;
    // Room for three columns and 5 pixels more, far too little for a fourth.
    m_pDock->resize(3 * T + 5, 900);
    m_pDock->relayoutPresetGroupBoxes();
    EXPECT_EQ(columnsUsed(), 3);
}

TEST_F(PresetsDockTest, InvalidateRefreshesTheSelectedTileFirstThenTicksFollowTheCategory) {
    WriteStandardSet();
    Build();
    m_pDock->show();
    int runs = 0;
    // Replaces the engine's kernel by a counter that reports success with 0. The tile pictures
    // still go through the normal preview path, so runs tells whether anything was rendered.
    PPGetHooks().runKernel = [&runs](const char*, int, int, const u16*, u16*, Params*, int, float, float, bool, bool) {
        ++runs;
        return 0;
    };
    SPresetsPhoto photo;
    g_pPostProcessingSource = &photo.exposure;

    // Nothing calculated: no preset has been chosen, the plain recipe is applied again and no
    // tile is highlighted; the tile pictures start.
    HDRPresetGroupBox* first = m_pDock->presetGroupBox(0);
    first->setHighlighted(true);  // a highlight alone is no choice
    m_pDock->invalidatePreviews();
    // One signal, without a preview request, as there is no tile to refresh first. The highlight
    // set above is gone afterwards.
    ASSERT_EQ(m_Signals.size(), 1u);
    EXPECT_EQ(m_Signals[0].tile, nullptr);
    EXPECT_EQ(m_Signals[0].kind, 3);
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), nullptr);
    EXPECT_TRUE(m_pDock->m_PreviewTimer.isActive());
    EXPECT_EQ(m_pDock->m_PreviewTimer.interval(), 20);
    // invalidatePreviews() starts the timer but renders no tile picture itself; those come with
    // the ticks.
    for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i) EXPECT_FALSE(m_pDock->presetGroupBox(i)->m_bPreviewDone);

    // The calculated tile is highlighted, refreshed first and applied.
    m_Signals.clear();
    // m_bCalculated marks the preset whose result is the current image. invalidatePreviews() takes
    // the selection from this flag.
    first->m_bCalculated = true;
    m_pDock->invalidatePreviews();
    // First comes kind 4, which the fixture answers by rendering the tile, then kind 3, which
    // applies the preset. That is why the picture of this tile is done before any tick.
    ASSERT_EQ(m_Signals.size(), 2u);
    EXPECT_EQ(m_Signals[0].tile, first);
    EXPECT_EQ(m_Signals[0].kind, 4);
    EXPECT_EQ(m_Signals[1].tile, first);
    EXPECT_EQ(m_Signals[1].kind, 3);
    EXPECT_TRUE(first->isHighlighted());
    EXPECT_TRUE(first->m_bPreviewDone);
    for (int i = 1; i < m_pDock->presetGroupBoxCount(); ++i) EXPECT_FALSE(m_pDock->presetGroupBox(i)->m_bPreviewDone);
    // The recorder leaves the flag alone for kinds 3 and 4, so it has to be cleared here before
    // another tile is marked.
    first->m_bCalculated = false;

    // A calculated tile wins over the first shown one.
    m_Signals.clear();
    HDRPresetGroupBox* user = Tile("lumorapp_vu_000002.ini");
    first->setHighlighted(false);
    user->m_bCalculated = true;
    m_pDock->invalidatePreviews();
    ASSERT_EQ(m_Signals.size(), 2u);
    EXPECT_EQ(m_Signals[0].tile, user);
    EXPECT_TRUE(user->isHighlighted());

    // With "Vintage" checked a tick renders the next vintage tile, then the next in dock order.
    for (int i = 0; i < 15; ++i) m_pDock->m_apFilterButtons[i]->setChecked(i == 4);
    // One tick finishes two pictures: lumorapp_v3_b_vintage.ini from the checked category and
    // lumorapp_v3_a_lomo.ini as the next in dock order. The user tile in the list below was done
    // by invalidatePreviews().
    RunTick();
    auto done = [this] {
        QStringList names;
        for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i)
            if (m_pDock->presetGroupBox(i)->m_bPreviewDone)
                names << QFileInfo(m_pDock->presetGroupBox(i)->postProcessing()->filePath()).fileName();
        return names;
    };
    EXPECT_EQ(done(), QStringList({"lumorapp_v3_a_lomo.ini", "lumorapp_v3_b_vintage.ini", "lumorapp_vu_000002.ini"}));
    EXPECT_GT(runs, 0);
    EXPECT_FALSE(Tile("lumorapp_v3_a_lomo.ini")->picture()->pixmap().isNull());
    RunTick();  // vintage c, then the broken one (dock order)
    // Three pictures were done before and the tick has added two. The faulty tile takes its turn
    // as well, though it is not shown.
    EXPECT_EQ(done().size(), 5);
    // Two tiles are left, shopA_1.ini and lumorapp_vu_000001.ini.
    RunTick();
    RunTick();
    EXPECT_EQ(done().size(), 7);
    // The tile picture keeps the aspect of the source inside the picture's box.
    const QPixmap picture = Tile("lumorapp_v3_b_vintage.ini")->picture()->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), 270);
    EXPECT_LE(picture.height(), 205);
    // The 640 x 480 preview goes into a box of 270 x 205. The width limits it: 270 / 640 is 0.422
    // and 205 / 480 is 0.427, so the picture is 270 wide and about 202 high.
    EXPECT_TRUE(picture.width() == 270 || picture.height() == 205);
    EXPECT_NEAR(double(picture.width()) / picture.height(), 4.0 / 3.0, 0.02);
    // Every picture done: ticks do nothing.
    const int before = runs;
    RunTick();
    EXPECT_EQ(runs, before);

    // clearPreviews stops the timer and empties the pictures; the done flags stay.
    m_pDock->clearPreviews();
    EXPECT_FALSE(m_pDock->m_PreviewTimer.isActive());
    EXPECT_TRUE(Tile("lumorapp_v3_b_vintage.ini")->picture()->pixmap().isNull());
    // As the flags stay set, a tick would find nothing to render; invalidatePreviews() is what
    // clears them.
    EXPECT_EQ(done().size(), 7);
}

TEST_F(PresetsDockTest, NoTickRendersWhileHiddenOrWhileAnotherRunIsInProgress) {
    WriteStandardSet();
    Build();
    int runs = 0;
    PPGetHooks().runKernel = [&runs](const char*, int, int, const u16*, u16*, Params*, int, float, float, bool, bool) {
        ++runs;
        return 0;
    };
    SPresetsPhoto photo;
    g_pPostProcessingSource = &photo.exposure;
    m_pDock->presetGroupBox(0)->m_bCalculated = true;  // the applied preset's picture comes first
    m_pDock->invalidatePreviews();
    auto doneCount = [this] {
        int n = 0;
        for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i) n += m_pDock->presetGroupBox(i)->m_bPreviewDone;
        return n;
    };
    // The applied tile is rendered inside invalidatePreviews() by way of the signal, even though
    // the dock is hidden. The limits tested below apply to the ticks.
    EXPECT_EQ(doneCount(), 1);
    RunTick();  // hidden
    EXPECT_EQ(doneCount(), 1);
    m_pDock->show();
    MP_UI_SetProcessState(1);  // a main run is in progress
    RunTick();
    EXPECT_EQ(doneCount(), 1);
    MP_UI_SetProcessState(0);
    // Set by hand to look like a render that is still running further up the stack.
    m_pDock->m_iRenderBusy = 1;  // a tick entered again from a render's event processing
    RunTick();
    EXPECT_EQ(doneCount(), 1);
    // A refused tick must leave the counter as it found it. If it counted down on its way out, the
    // outer render would no longer be protected.
    EXPECT_EQ(m_pDock->m_iRenderBusy, 1);
    m_pDock->m_iRenderBusy = 0;
    RunTick();
    // The tick that is let through adds two pictures to the one already there.
    EXPECT_EQ(doneCount(), 3);
    EXPECT_EQ(runs > 0, true);

    // The real timer renders the rest once shown.
    QElapsedTimer waited;
    // qWait() runs the event loop, in which the dock's 20 ms timer fires. The limit of five
    // seconds ends the loop if the timer never does its work, and the check after it then fails.
    waited.start();
    while (doneCount() < m_pDock->presetGroupBoxCount() && waited.elapsed() < 5000) QTest::qWait(10);
    EXPECT_EQ(doneCount(), m_pDock->presetGroupBoxCount());
    // Stopped, it stays stopped.
    m_pDock->invalidatePreviews();
    m_pDock->stopPreviewGeneration();
    // Four intervals of the 20 ms timer, enough for a timer still running to show itself.
    QTest::qWait(80);
    // The one picture is that of the applied tile, rendered inside invalidatePreviews() before the
    // stop.
    EXPECT_EQ(doneCount(), 1);
}

TEST_F(PresetsDockTest, StopWaitsForARenderInProgressAtMostTwoSeconds) {
    WriteStandardSet();
    Build();
    m_pDock->invalidatePreviews();
    // Nothing counts this down, so stopPreviewGeneration() has to wait out its whole limit and
    // then return all the same.
    m_pDock->m_iRenderBusy = 1;
    QElapsedTimer timer;
    timer.start();
    m_pDock->stopPreviewGeneration();
    const qint64 waited = timer.elapsed();
    // Ten milliseconds below the two seconds allow for timer granularity; the wide upper bound
    // allows for a loaded machine.
    EXPECT_GE(waited, 1990);
    EXPECT_LT(waited, 4000);
    EXPECT_FALSE(m_pDock->m_PreviewTimer.isActive());
    // Put back by hand before the dock is destroyed, as no real render will do it.
    m_pDock->m_iRenderBusy = 0;
}

TEST_F(PresetsDockTest, PendingScrollPositionsTakeEffectOnceAtTheNextInvalidate) {
    WriteStandardSet();
    for (int i = 0; i < 12; ++i)
        WritePresetFile(m_User + QString("lumorapp_vu_%1.ini").arg(100 + i, 6, 10, QChar('0')),
                        PresetText("user", QString("Viele %1").arg(i), ""));
    Build();
    m_pDock->show();
    m_pDock->relayoutPresetGroupBoxes();
    QScrollBar* bar = m_pDock->m_pTilesArea->verticalScrollBar();
    // The scroll bar clamps its value to its range, so 100 can be checked only if the tiles are
    // tall enough. The twelve extra presets see to that.
    ASSERT_GT(bar->maximum(), 100);
    m_pDock->m_iPendingVerticalScroll = 100;
    m_pDock->invalidatePreviews();
    EXPECT_EQ(bar->value(), 100);
    // -1 means that no position is waiting. It is set once the position has been used, so the
    // second invalidatePreviews() below leaves the bar at 0.
    EXPECT_EQ(m_pDock->m_iPendingVerticalScroll, -1);
    bar->setValue(0);
    m_pDock->invalidatePreviews();
    EXPECT_EQ(bar->value(), 0);
    m_pDock->scrollToEnd();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(PresetsDockTest, ScreenshotWithRenderedTiles) {
    // The shipped system presets over a landscape, rendered by the engine's own kernels.
    m_Sources.systemFolder = QString(LUMORA_PROGRAM_FILES) + "/settings/";
    // The user preset still goes to the fixture's folder; just the system folder has been
    // exchanged, in time for Build().
    WritePresetFile(m_User + "lumorapp_vu_000001.ini", PresetText("user", "Mein Look", "hell"));
    Build();
    ASSERT_GE(m_pDock->presetGroupBoxCount(), 10);
    for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i)
        EXPECT_FALSE(m_pDock->presetGroupBox(i)->m_bFaulty) << i;
    m_pDock->resize(m_pDock->width(), 1000);
    m_pDock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDock.get()));
    SPresetsPhoto photo;
    g_pPostProcessingSource = &photo.exposure;
    // "Vintage" selects and applies its first preset, and "Alle" then keeps it, so
    // invalidatePreviews() finds a calculated tile.
    m_pDock->m_apFilterButtons[4]->click();
    m_pDock->m_apFilterButtons[0]->click();
    m_pDock->invalidatePreviews();
    // As many ticks as tiles are enough, since a tick finishes at least one picture while some are
    // missing.
    for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i) RunTick();
    for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i) {
        const QPixmap p = m_pDock->presetGroupBox(i)->picture()->pixmap();
        ASSERT_FALSE(p.isNull()) << i;
    }
    // Presets change the picture: the black-and-white one has no colour left in the sky.
    const QImage bw = Tile("lumorapp_v3_002_rollfilm_silver.ini")->picture()->pixmap().toImage();
    // At a quarter of the width and an eighth of the height lies sky, left of the sun and well
    // above the hills. In the source red is about 0.29 and blue 0.9 there, so near-equal channels
    // can come only from the preset.
    const QRgb sky = bw.pixel(bw.width() / 4, bw.height() / 8);
    EXPECT_LE(std::abs(qRed(sky) - qBlue(sky)), 8);
    m_pDock->stopPreviewGeneration();
    // QPixmap::save() does not create folders.
    QDir().mkpath(LUMORA_TEST_OUTPUT_DIR);
    EXPECT_TRUE(m_pDock->grab().save(QString(LUMORA_TEST_OUTPUT_DIR) + "/presets_dock.png"));
}

namespace {

// One row per screen width: the sizes in pixels that a dock built for that screen must have.
// firstRowHeight is for buttons 0 and 1, the favourites sizes for button 14, and picture is the
// box of a tile picture.
struct SPresetsScreenCase {
    int screenWidth;
    int dockWidth, buttonWidth, buttonHeight, firstRowHeight, favouritesWidth, favouritesHeight;
    QSize picture;
};

// Answers the next modal dialog: an input dialog with `text` (null: cancelled), a message box
// with yes or no.
void AnswerNextPresetDialog(const QString& text, bool yes = true) {
    // Must be called before the code that opens the dialog, because that call blocks. The timer
    // fires inside the dialog's own event loop, finds it as the active modal widget and answers
    // it. One call answers one dialog; if none is open when it fires, nothing happens.
    QTimer::singleShot(0, [text, yes] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            // Null and empty differ: QString() cancels the dialog, while "" is accepted as an
            // empty text.
            if (text.isNull()) {
                input->reject();
            } else {
                input->setTextValue(text);
                input->accept();
            }
        } else if (auto* box = qobject_cast<HDRMessageBox*>(modal)) {
            (yes ? box->yesButton() : box->noButton())->click();
        }
    });
}

}  // namespace

TEST_F(PresetsDockTest, SizesFollowTheScreenClass) {
    WriteStandardSet();
    // The widths of a row fit together: in the first, two buttons of 156 and a gap of 2 give the
    // 314 of the favourites button, and 28 more the dock's 342. The same sums hold for 2560 (196,
    // 394, 422) and 3840 (251, 504, 532).
    const SPresetsScreenCase cases[] = {
        {1920, 342, 156, 20, 24, 314, 24, {270, 205}},
        {2560, 422, 196, 20, 24, 394, 24, {350, 265}},
        {3840, 532, 251, 30, 38, 504, 32, {460, 347}},
    };
    for (const SPresetsScreenCase& c : cases) {
        // The engine is set up anew for each screen width, and Build() comes after it, as the dock
        // takes its sizes while it is built. No dock is alive at this point: the loop resets it at
        // its end.
        MP_Release();
        MP_Init("", 4, c.screenWidth, 1080);
        Build();
        m_pDock->show();
        EXPECT_EQ(m_pDock->width(), c.dockWidth) << c.screenWidth;
        EXPECT_EQ(m_pDock->m_apFilterButtons[4]->width(), c.buttonWidth) << c.screenWidth;
        EXPECT_EQ(m_pDock->m_apFilterButtons[4]->height(), c.buttonHeight) << c.screenWidth;
        EXPECT_EQ(m_pDock->m_apFilterButtons[0]->height(), c.firstRowHeight) << c.screenWidth;
        EXPECT_EQ(m_pDock->m_apFilterButtons[1]->height(), c.firstRowHeight) << c.screenWidth;
        EXPECT_EQ(m_pDock->m_apFilterButtons[14]->width(), c.favouritesWidth) << c.screenWidth;
        EXPECT_EQ(m_pDock->m_apFilterButtons[14]->height(), c.favouritesHeight) << c.screenWidth;
        EXPECT_EQ(m_pDock->presetGroupBox(0)->picture()->size(), c.picture) << c.screenWidth;
        m_pDock.reset();
    }
    MP_Release();
    // Back to the width of 1920, which other tests count on, such as the one that expects a dock
    // 342 wide.
    MP_Init("", 4, 1920, 1080);
}

TEST_F(PresetsDockTest, TileDialogsChangeNothingWhenCancelled) {
    WriteStandardSet();
    Build();
    HDRPresetGroupBox* user = Tile("lumorapp_vu_000001.ini");
    QSignalSpy copies(user, &HDRPresetGroupBox::copyPresetClicked);
    QSignalSpy deletes(user, &HDRPresetGroupBox::deletePresetClicked);
    // Reads the file in a lambda called on the spot, so that it is closed again before the dialogs
    // run.
    const QByteArray before = [&] {
        QFile f(user->postProcessing()->filePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Each dialog needs its own answer, queued right before the call that opens it.
    AnswerNextPresetDialog(QString());
    user->copyClicked();
    AnswerNextPresetDialog(QString());
    user->renameClicked();
    AnswerNextPresetDialog(QString());
    user->tagClicked();
    // The delete asks with a message box, so the second argument counts here and the text is not
    // used.
    AnswerNextPresetDialog(QString(), false);
    user->deleteClicked();
    EXPECT_EQ(copies.count(), 0);
    EXPECT_EQ(deletes.count(), 0);
    EXPECT_EQ(user->title(), "user Mein Erstes");
    QFile f(user->postProcessing()->filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares the bytes, so even rewriting the preset with the same meaning but another layout
    // would be noticed.
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PresetsDockTest, TileDialogsCopyRenameTagResetAndDelete) {
    WriteStandardSet();
    Build();
    HDRPresetGroupBox* user = Tile("lumorapp_vu_000001.ini");
    QSignalSpy copies(user, &HDRPresetGroupBox::copyPresetClicked);
    AnswerNextPresetDialog("");  // an empty name is handed on as it is
    user->copyClicked();
    ASSERT_EQ(copies.count(), 1);
    // Argument 1 of the signal is the name typed into the dialog.
    EXPECT_EQ(copies[0][1].toString(), "");

    AnswerNextPresetDialog("Neuer Name");
    user->renameClicked();
    EXPECT_EQ(user->title(), "user Neuer Name");
    AnswerNextPresetDialog("nebel, grau");
    user->tagClicked();
    // A new tag joins the collected search texts at once, as a whole and word by word, without a
    // rebuild of the dock.
    EXPECT_TRUE(m_pDock->m_slSearchTexts.contains("nebel, grau"));
    EXPECT_TRUE(m_pDock->m_slSearchTexts.contains("grau"));
    // A second object reads the same file, which shows that renaming and tagging were written to
    // disk and not just kept in the tile.
    CPostProcessing reread;
    reread.setFilePath(user->postProcessing()->filePath());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.m_sDisplayName, "Neuer Name");
    EXPECT_EQ(reread.m_sSearchTag, "nebel, grau");

    // Reset: the preset comes back from its file, the tile is applied and highlighted.
    user->postProcessing()->m_vOperators.clear();
    // The reset button is off while a preset is unchanged; emptying the stack directly does not
    // switch it on, so the test does.
    user->setResetEnabled(true);
    AnswerNextPresetDialog(QString(), true);
    user->reloadButtonClicked();
    // One operator, the one that PresetText() wrote; the stack had been emptied in memory.
    EXPECT_EQ(user->postProcessing()->m_vOperators.size(), 1u);
    EXPECT_FALSE(user->m_pResetButton->isEnabled());
    EXPECT_TRUE(user->isHighlighted());
    ASSERT_FALSE(m_Signals.empty());
    EXPECT_EQ(m_Signals.back().tile, user);

    // Delete: the favourite entry goes, the dock is told.
    HDRPresetGroupBox::setFavourite(true, user->postProcessing()->filePath());
    QSignalSpy deletes(user, &HDRPresetGroupBox::deletePresetClicked);
    AnswerNextPresetDialog(QString(), true);
    user->deleteClicked();
    EXPECT_EQ(deletes.count(), 1);
    // The favourites list works by path, so an entry left behind would mark a later preset with
    // the same file name. The tile is still read here, after its delete, so the test relies on it
    // outliving the signal.
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite(user->postProcessing()->filePath()));
    // Each tile action counts and reports its use once; the tag counts nothing.
    EXPECT_EQ(m_Services.calls, QStringList({"count m_iPresetCreated 1", "event 0605_PresetCreated",
                                             "count m_iPresetRenamed 1", "event 0607_PresetRenamed",
                                             "event 0608_PresetToDefault", "count m_iPresetDeleted 1",
                                             "event 0606_PresetDeleted"}));
}

// ---- Project state ---------------------------------------------------------------------------

// A project keeps the highlighted tile, the scroll position, each filter button and copies of the
// changed presets; loading it into a freshly built dock restores all of it. A user copy is
// matched by its TimeStamp (here equal for every user preset: the first user tile takes it), a
// system copy by its file name; the presets' own files are never written.
TEST_F(PresetsDockTest, ProjectKeepsSelectionScrollFiltersAndChangedPresets) {
    WriteStandardSet();
    for (int i = 0; i < 12; ++i)
        WritePresetFile(m_User + QString("lumorapp_vu_%1.ini").arg(100 + i, 6, 10, QChar('0')),
                        PresetText("user", QString("Viele %1").arg(i), ""));
    Build();
    m_pDock->show();
    m_pDock->relayoutPresetGroupBoxes();
    QTemporaryDir project;
    const QString data = project.path() + "/data";
    QDir().mkpath(data);
    // Looks like a copy left by an earlier save. Saving clears such preset copies out of the
    // folder but leaves foreign files like notes.txt alone, as the listing further down shows.
    WritePresetFile(data + "/lumorapp_v3_stale.ini", PresetText("lomo", "Alt", ""));
    WritePresetFile(data + "/notes.txt", "bleibt");
    const QByteArray systemBefore = [&] {
        QFile f(m_System + "lumorapp_v3_b_vintage.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    m_pDock->resetLabelHighlights();
    // Tile 2 is lumorapp_v3_c_vintage.ini. It is not changed, so it shows that the selected preset
    // is stored in any case.
    m_pDock->presetGroupBox(2)->setHighlighted(true);
    for (int i = 0; i < m_pDock->m_apFilterButtons.size(); ++i) m_pDock->m_apFilterButtons[i]->setChecked(i == 0 || i == 3);
    QScrollBar* bar = m_pDock->m_pTilesArea->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);
    HDRPresetGroupBox* system = Tile("lumorapp_v3_b_vintage.ini");
    system->postProcessing()->m_sDisplayName = "Geändert";
    // Changed in memory with the reset switched on, as an edited tile is; the preset's own file
    // stays as it was written.
    system->setResetEnabled(true);
    HDRPresetGroupBox* user = Tile("lumorapp_vu_000002.ini");
    user->postProcessing()->m_sDisplayName = "Mein Geändert";
    user->setResetEnabled(true);
    PPOperator plainOperator;
    plainOperator.Kernel = "MP_calcPixelContrast";
    m_pDock->plainPostProcessing()->m_vOperators.push_back(plainOperator);
    {
        QSettings settings(project.path() + "/project.ini", QSettings::IniFormat);
        m_pDock->SaveProject(settings, data);
        settings.sync();
        EXPECT_EQ(settings.value("PresetsDock/Selected").toInt(), 2);
        EXPECT_EQ(settings.value("PresetsDock/ScrollVerPos").toInt(), 100);
        EXPECT_EQ(settings.value("PresetsDock/ScrollHorPos").toInt(), 0);
        for (int i = 0; i < m_pDock->m_apFilterButtons.size(); ++i)
            EXPECT_EQ(settings.value(QString("Filter/Button%1").arg(i)).toBool(), i == 0 || i == 3) << i;
    }
    // The selected preset is stored unchanged too, and the plain recipe.
    EXPECT_EQ(QDir(data).entryList(QDir::Files, QDir::Name),
              QStringList({"lumorapp_plain.ini", "lumorapp_v3_b_vintage.ini", "lumorapp_v3_c_vintage.ini",
                           "lumorapp_vu_000002.ini", "notes.txt"}));
    // The selected preset's own file changes before the project is opened again (an edit saved
    // in a later run): the project keeps the stack it was saved with.
    const QString selectedOwn = m_System + "lumorapp_v3_c_vintage.ini";
    WritePresetFile(selectedOwn, PresetText("vintage", "Später", ""));
    QFile own(m_System + "lumorapp_v3_b_vintage.ini");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), systemBefore);
    // Storing a copy in the project must not move the preset: its path still names the system
    // file.
    EXPECT_TRUE(system->postProcessing()->filePath().endsWith("/program/settings/lumorapp_v3_b_vintage.ini"));

    // A new dock reads its presets from the files again and takes the project's state.
    m_pDock.reset();
    // Drops the signals of the first dock, so that the check for an empty list further down speaks
    // for LoadProject() alone.
    m_Signals.clear();
    Build();
    m_pDock->show();
    m_pDock->relayoutPresetGroupBoxes();
    {
        QSettings settings(project.path() + "/project.ini", QSettings::IniFormat);
        m_pDock->LoadProject(settings, data);
    }
    for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i) {
        // Loading marks the selected tile as calculated but does not highlight it. The highlight,
        // the scroll position and the apply follow with invalidatePreviews().
        EXPECT_EQ(m_pDock->presetGroupBox(i)->m_bCalculated, i == 2) << i;
        EXPECT_FALSE(m_pDock->presetGroupBox(i)->isHighlighted()) << i;
    }
    EXPECT_EQ(m_pDock->m_iPendingVerticalScroll, 100);
    for (int i = 0; i < m_pDock->m_apFilterButtons.size(); ++i)
        EXPECT_EQ(m_pDock->m_apFilterButtons[i]->isChecked(), i == 0 || i == 3) << i;
    EXPECT_EQ(Tile("lumorapp_v3_b_vintage.ini")->postProcessing()->m_sDisplayName, "Geändert");
    EXPECT_TRUE(Tile("lumorapp_v3_b_vintage.ini")->m_pResetButton->isEnabled());
    EXPECT_TRUE(Tile("lumorapp_v3_b_vintage.ini")->postProcessing()->filePath().endsWith("/program/settings/lumorapp_v3_b_vintage.ini"));
    // The copy was saved from lumorapp_vu_000002.ini. All stamps are 1, so the first user tile in
    // dock order takes it, and the tile it came from keeps its own name.
    EXPECT_EQ(Tile("lumorapp_vu_000001.ini")->postProcessing()->m_sDisplayName, "Mein Geändert");
    EXPECT_TRUE(Tile("lumorapp_vu_000001.ini")->m_pResetButton->isEnabled());
    EXPECT_TRUE(Tile("lumorapp_vu_000001.ini")->m_pSaveButton->isEnabled());
    EXPECT_EQ(Tile("lumorapp_vu_000002.ini")->postProcessing()->m_sDisplayName, "Mein Zweites");
    EXPECT_FALSE(Tile("lumorapp_v3_a_lomo.ini")->m_pResetButton->isEnabled());
    // The file now says "Später", so "Alt" can come only from the project's copy. As that copy was
    // stored unchanged, the reset stays off.
    EXPECT_EQ(Tile("lumorapp_v3_c_vintage.ini")->postProcessing()->m_sDisplayName, "Alt");
    EXPECT_FALSE(Tile("lumorapp_v3_c_vintage.ini")->m_pResetButton->isEnabled());
    ASSERT_EQ(m_pDock->plainPostProcessing()->m_vOperators.size(), 1u);
    EXPECT_EQ(m_pDock->plainPostProcessing()->m_vOperators[0].Kernel, "MP_calcPixelContrast");
    EXPECT_TRUE(m_Signals.empty());  // loading applies nothing by itself

    m_pDock->invalidatePreviews();
    EXPECT_TRUE(m_pDock->presetGroupBox(2)->isHighlighted());
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), m_pDock->presetGroupBox(2));
    EXPECT_EQ(m_pDock->m_pTilesArea->verticalScrollBar()->value(), 100);
    ASSERT_EQ(m_Signals.size(), 2u);
    // Signal 0 is the preview request for the same tile; this one applies it.
    EXPECT_EQ(m_Signals[1].tile, m_pDock->presetGroupBox(2));
    EXPECT_EQ(m_Signals[1].kind, 3);
    m_pDock->stopPreviewGeneration();

    // The project reset: no preset chosen and the plain recipe empty again.
    m_pDock->reloadAllPresets();
    EXPECT_EQ(m_pDock->selectedPresetGroupBox(), nullptr);
    for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i) EXPECT_FALSE(m_pDock->presetGroupBox(i)->m_bCalculated);
    EXPECT_TRUE(m_pDock->plainPostProcessing()->m_vOperators.empty());
}

// Loading repairs filter states that would show nothing or hide the selected preset.
TEST_F(PresetsDockTest, ProjectLoadRepairsTheFilterButtons) {
    // One project state to load and what the dock must make of it.
    struct Case {
        const char* name;
        bool userPresets;
        const char* keys;  // "Filter/ButtonN" checked, comma separated; "-" writes no key at all
        int selected;      // -1: key missing
        bool selectedIsFavourite;
        QStringList checked;
        // Index of the tile that must be marked as calculated after loading, -1 for none.
        int calculated;
    };
    // Tiles 0 and 1 are the lomo and the vintage preset. Without any key no button is checked and
    // tile 0 is taken, while a stored -1 selects nothing. The user filter falls back to "Alle" if
    // there is no user preset; otherwise it stays, although tile 1 is a vintage preset. The
    // favourites filter stays only if the selected tile is a favourite.
    const Case cases[] = {
        {"no keys", true, "-", -1, false, {}, 0},
        {"user filter without user presets", false, "1", 1, false, {"Alle"}, 1},
        {"user filter with user presets", true, "1", 1, false, {"Benutzer"}, 1},
        {"favourites hiding the selection", true, "fav", 0, false, {"Alle"}, 0},
        {"favourites showing the selection", true, "fav", 0, true, {"Favouriten"}, 0},
        {"nothing selected", true, "0", -1, false, {"Alle"}, -1},
    };
    for (const Case& c : cases) {
        // The rows differ in their user presets, so both folders start empty. The favourites file
        // lies in the user folder and goes with it.
        QDir(m_System).removeRecursively();
        QDir(m_User).removeRecursively();
        QDir().mkpath(m_User);
        WritePresetFile(m_System + "lumorapp_v3_a_lomo.ini", PresetText("lomo", "Satt", ""));
        WritePresetFile(m_System + "lumorapp_v3_b_vintage.ini", PresetText("vintage", "Braun", ""));
        if (c.userPresets) WritePresetFile(m_User + "lumorapp_vu_000001.ini", PresetText("user", "Mein", ""));
        Build();
        // Exactly one tile is a favourite in each row: the selected one, or else tile 1.
        HDRPresetGroupBox* favourite = m_pDock->presetGroupBox(c.selectedIsFavourite ? 0 : 1);
        ASSERT_TRUE(HDRPresetGroupBox::setFavourite(true, favourite->postProcessing()->filePath()));
        // setFavourite() is static and just writes the file, so the dock has to be told to count
        // its favourites again.
        m_pDock->EnableFilterButtons();
        QTemporaryDir project;
        QSettings settings(project.path() + "/project.ini", QSettings::IniFormat);
        if (QString(c.keys) != "-") {
            settings.setValue("PresetsDock/Selected", c.selected);
            const QString keys = c.keys;
            for (int i = 0; i < m_pDock->m_apFilterButtons.size(); ++i) {
                // "fav" checks the favourites button alone; otherwise the list holds button
                // numbers, so "1" checks button 1 and stores false for the others.
                const bool on = keys == "fav" ? i == m_pDock->m_iFavouritesIndex : keys.split(',').contains(QString::number(i));
                settings.setValue(QString("Filter/Button%1").arg(i), on);
            }
        }
        m_pDock->LoadProject(settings, project.path());
        EXPECT_EQ(CheckedCaptions(), c.checked) << c.name;
        for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i)
            EXPECT_EQ(m_pDock->presetGroupBox(i)->m_bCalculated, i == c.calculated) << c.name << " tile " << i;
        ASSERT_TRUE(HDRPresetGroupBox::setFavourite(false, favourite->postProcessing()->filePath()));
        // The dock goes before the next row empties the folders and builds a new one.
        m_pDock.reset();
    }
}
