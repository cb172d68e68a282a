// The film type panel: the list reader on good, damaged and missing files, the shipped list,
// choosing and resetting a film type, the before/after switch and the browser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "lumora_build_paths.h"

namespace {

// Writes the bytes unchanged into the test's temporary folder and returns the full path. The QFile
// is closed and flushed when it goes out of scope, so the caller can read the file at once. If the
// file cannot be opened the path is empty, and the calling test then fails on its reader checks.
QString writeFilmTypeFixture(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(text);
    return path;
}

// Builds one visible operator element, with any further attributes in extra placed before the
// closing slash. Nothing is escaped, so names and attributes must already be valid XML text.
QByteArray filmTypeEntry(const char* name, const char* extra = "") {
    return QByteArray("  <operator visible=\"1\" name=\"") + name + "\" " + extra + "/>\n";
}

// Entry 0 none; "Warm" with its grain strength; a hidden, a too-new and a separator entry.
QByteArray filmTypeFixtureDocument() {
    QByteArray doc = "<?xml version=\"1.0\"?>\n<filmtypes>\n";
    doc += filmTypeEntry("Keiner");
    // Version 300 is still accepted while 301 below is not, so the two entries together fix the
    // limit. The contrast value is deliberately not a number.
    doc += filmTypeEntry("Warm", "version=\"300\" grainstrength=\"0.35\" temperature=\"0.45\" contrast=\"x\"");
    doc += "  <operator visible=\"0\" name=\"Hidden\" grainstrength=\"0.9\"/>\n";
    doc += filmTypeEntry("Too new", "version=\"301\"");
    doc += filmTypeEntry("---MySeparatorLine---");
    // The group puts an operator one level deeper, which shows that the reader does not stop at
    // the direct children of the root. Its version is not a number and still does not exclude it.
    doc += "  <group>\n" + filmTypeEntry("Nested", "version=\"abc\" grainstrength=\"1.7\" vignette=\"nan\"") +
           "  </group>\n";
    // The trailing blank in the attribute is the point: visible must be exactly 1.
    doc += "  <operator visible=\"1 \" name=\"Not quite visible\"/>\n";
    doc += "</filmtypes>\n";
    return doc;
}

// Gives each test a panel on the fixture list, with its four signals written to events in the
// order they arrive. Tests compare that list to check both which signals come and their sequence.
// The folder is declared before the panel, so it is still there when the panel is destroyed.
class FilmTypePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The before/after position lives in the engine, not in the panel, so it outlasts a test.
        // It is saved here and set to 1 before the panel is built, because the panel takes its
        // button state from the engine at construction.
        m_oldPosition = MP_UI_GetFilmTypePrePost();
        MP_UI_SetFilmTypePrePost(1);
        file = writeFilmTypeFixture(dir, "filmtypes_lumora.xml", filmTypeFixtureDocument());
        panel = std::make_unique<PPFilmTypePanel>(file, 1920);
        PPFilmTypePanel* p = panel.get();
        // Connected after construction, so events holds only what happens from here on. The panel
        // is also the context object, which ends the connections together with it.
        QObject::connect(p, &PPFilmTypePanel::stopPreviewGeneration, p, [this] { events << "stop"; });
        QObject::connect(p, &PPFilmTypePanel::changed, p, [this] { events << "changed"; });
        QObject::connect(p, &PPFilmTypePanel::invalidatePreviews, p,
                         [this](bool all) { events << (all ? "invalidate" : "invalidate-some"); });
        QObject::connect(p, &PPFilmTypePanel::filmTypeSelected, p,
                         [this](int n) { events << QStringLiteral("selected %1").arg(n); });
    }
    // Runs even when SetUp stops at its assertion; the position then written back is the member's
    // initial value 1.
    void TearDown() override { MP_UI_SetFilmTypePrePost(m_oldPosition); }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<PPFilmTypePanel> panel;
    QStringList events;
    int m_oldPosition = 1;
};

}  // namespace

TEST(FilmTypeList, ReadsTheTakenEntriesInOrder) {
    QTemporaryDir dir;
    const PPFilmTypeList list = PPReadFilmTypes(writeFilmTypeFixture(dir, "f.xml", filmTypeFixtureDocument()));
    ASSERT_TRUE(list.ok);
    // Hidden, too new and "1 " are not taken and use up no number; the separator has none.
    ASSERT_EQ(list.rows.size(), 4u);
    const struct {
        const char* name;
        bool separator;
        // The number counts film types only, so it falls behind the row after a separator:
        // "Nested" is row 3 but film type 2.
        int number;
    } expected[] = {{"Keiner", false, 0}, {"Warm", false, 1}, {"---MySeparatorLine---", true, -1}, {"Nested", false, 2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.rows[i].name, QString::fromUtf8(expected[i].name)) << i;
        EXPECT_EQ(list.rows[i].separator, expected[i].separator) << i;
        EXPECT_EQ(list.rows[i].number, expected[i].number) << i;
    }
    // Records are indexed by film type number, not by row. Four rows with one separator leave
    // three records, and "Nested" is found at index 2.
    ASSERT_EQ(list.records.size(), 3u);
    EXPECT_FLOAT_EQ(list.records[1].value[kPPFilmTypeGrainStrength], 0.35f);
    EXPECT_FLOAT_EQ(list.records[1].value[5], 0.45f);  // temperature
    EXPECT_FLOAT_EQ(list.records[1].value[2], 0.0f);   // unreadable contrast
    EXPECT_FLOAT_EQ(list.records[2].value[22], 0.0f);  // "nan" vignette is unreadable too
    // The reader does not limit the value to 1. That happens later in the panel, where the slider
    // shows 100 for this entry.
    EXPECT_FLOAT_EQ(list.records[2].value[kPPFilmTypeGrainStrength], 1.7f);  // kept as read
    // A good file gives one log line with the rows in order, separators included and a comma and
    // blank after each name, the last one too.
    ASSERT_EQ(list.log.size(), 1);
    EXPECT_EQ(list.log[0], QStringLiteral("filmtypes: Keiner, Warm, ---MySeparatorLine---, Nested, "));
}

TEST(FilmTypeList, TakesAtMost512Entries) {
    QTemporaryDir dir;
    QByteArray doc = "<filmtypes>\n";
    // Writes 513 film types, 0 to 512, with a separator ahead of number 100. Each carries its own
    // index as grain size, so a record that slipped by one place would show a wrong value.
    for (int i = 0; i < 513; ++i) {
        if (i == 100) doc += filmTypeEntry("Separator");
        // The temporary byte arrays live until the end of this full expression, so the pointers
        // stay valid while filmTypeEntry copies the text.
        doc += filmTypeEntry(QByteArray::number(i).constData(), QByteArray("grainsize=\"" + QByteArray::number(i) + "\"").constData());
    }
    doc += "</filmtypes>\n";
    const PPFilmTypeList list = PPReadFilmTypes(writeFilmTypeFixture(dir, "f.xml", doc));
    ASSERT_TRUE(list.ok);
    EXPECT_EQ(list.records.size(), 512u);
    EXPECT_EQ(list.rows.size(), 513u);  // the separator does not count
    // Film types 0 to 511 fill the limit of 512, so number 512 is dropped. The separator adds a
    // row but no record, which gives 513 rows for 512 records.
    EXPECT_EQ(list.rows.back().name, QStringLiteral("511"));
    EXPECT_FLOAT_EQ(list.records[511].value[7], 511.0f);
}

TEST(FilmTypeList, TheDocumentElementIsNoCandidate) {
    QTemporaryDir dir;
    // The root itself is a visible, named operator and would qualify anywhere else in the tree.
    // Only "Child" may appear, and it gets number 0.
    const QByteArray doc = "<operator visible=\"1\" name=\"Root\">" + filmTypeEntry("Child", "grainsize=\"0.7\"") +
                           "</operator>";
    const PPFilmTypeList list = PPReadFilmTypes(writeFilmTypeFixture(dir, "f.xml", doc));
    ASSERT_TRUE(list.ok);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].name, QStringLiteral("Child"));
    EXPECT_EQ(list.rows[0].number, 0);
    EXPECT_FLOAT_EQ(list.records[0].value[7], 0.7f);
}

// An error anywhere discards the whole list: in the first two files a valid entry "A" comes before
// the damage and must still not be returned. Parse errors and unreadable files are told apart by
// the start of their log line.
TEST(FilmTypeList, DamagedOrMissingFilesGiveAnEmptyListAndALogLine) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray text;
        const char* logStart;
    } cases[] = {
        {"unclosed.xml", "<filmtypes>\n<operator visible=\"1\" name=\"A\"/>\n", "ERROR in filmtypes.xml: "},
        {"broken.xml", "<filmtypes>\n<operator visible=\"1\" name=\"A\"/>\n<operator name=>\n</filmtypes>\n",
         "ERROR in filmtypes.xml: "},
        {"empty.xml", "", "ERROR in filmtypes.xml: "},
        {"binary.xml", QByteArray("\x00\x01\xff\xfe garbage", 14), "ERROR in filmtypes.xml: "},
    };
    for (const auto& c : cases) {
        const PPFilmTypeList list = PPReadFilmTypes(writeFilmTypeFixture(dir, c.name, c.text));
        EXPECT_FALSE(list.ok) << c.name;
        EXPECT_TRUE(list.rows.empty()) << c.name;
        EXPECT_TRUE(list.records.empty()) << c.name;
        ASSERT_EQ(list.log.size(), 1) << c.name;
        EXPECT_TRUE(list.log[0].startsWith(QLatin1String(c.logStart))) << qPrintable(list.log[0]);
        // The message must carry the position of the parse error, so a user can find the place in
        // the file.
        EXPECT_TRUE(list.log[0].contains(QLatin1String(" at line "))) << qPrintable(list.log[0]);
    }
    // Missing file and a folder in its place.
    for (const QString& path : {dir.filePath("missing.xml"), dir.path()}) {
        const PPFilmTypeList list = PPReadFilmTypes(path);
        EXPECT_FALSE(list.ok);
        EXPECT_TRUE(list.rows.empty());
        ASSERT_EQ(list.log.size(), 1);
        EXPECT_TRUE(list.log[0].startsWith(QLatin1String("filmtypes: cannot read "))) << qPrintable(list.log[0]);
    }
    // The panel then has an empty list and film type 0.
    PPFilmTypePanel panel(dir.filePath("broken.xml"), 1920);
    EXPECT_EQ(panel.comboBox()->count(), 0);
    EXPECT_EQ(panel.currentFilmType(), 0);
    EXPECT_EQ(panel.record(0), nullptr);
    // The button is enabled by hand because click() on a disabled button does nothing, and the
    // reset code would not be reached.
    panel.resetButton()->setEnabled(true);
    panel.resetButton()->click();  // nothing to select, nothing breaks
    EXPECT_EQ(panel.currentFilmType(), 0);
}

TEST(FilmTypeList, ShippedListBesideTheProgram) {
    // Read from the program's settings folder, not the working folder; the build puts the shipped
    // list into the settings folder beside its programs.
    EXPECT_EQ(PPFilmTypeFilePath(), QCoreApplication::applicationDirPath() + "/settings/filmtypes_lumora.xml");
    const QString shipped = QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
    const PPFilmTypeList list = PPReadFilmTypes(shipped);
    ASSERT_TRUE(list.ok) << qPrintable(list.log.join('\n'));
    // These are assertions rather than expectations because the lines below index the first row
    // and record directly.
    ASSERT_GE(list.records.size(), 20u);
    EXPECT_FALSE(list.rows[0].separator);
    EXPECT_EQ(list.rows[0].number, 0);
    // Entry 0 is neutral; every other film type changes something and keeps its grain in 0..1.
    const float neutral[kPPFilmTypeFields] = {0, 0.5f, 0.5f, 0, 0.5f, 0.36f, 0, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                                              0.5f, 0.5f, 0.5f, 0, 0, 1, 1, 1, 0, 0, 0, 1};
    for (int f = 0; f < kPPFilmTypeFields; ++f) EXPECT_FLOAT_EQ(list.records[0].value[f], neutral[f]) << f;
    for (size_t k = 1; k < list.records.size(); ++k) {
        // One differing field is enough. A film type equal to entry 0 in every field would have no
        // effect when chosen.
        bool differs = false;
        for (int f = 0; f < kPPFilmTypeFields; ++f) differs = differs || list.records[k].value[f] != neutral[f];
        EXPECT_TRUE(differs) << k;
        EXPECT_GE(list.records[k].value[kPPFilmTypeGrainStrength], 0.0f);
        EXPECT_LE(list.records[k].value[kPPFilmTypeGrainStrength], 1.0f);
    }
}

TEST_F(FilmTypePanelTest, StartState) {
    EXPECT_EQ(panel->title(), QStringLiteral("Filmtyp"));
    EXPECT_EQ(panel->minimumWidth(), 314);
    EXPECT_EQ(panel->maximumWidth(), 314);
    EXPECT_EQ(panel->comboBox()->count(), 4);
    // The separator keeps its row in the combo box but shows no text, so combo rows match the rows
    // of the list and not the film type numbers.
    EXPECT_EQ(panel->comboBox()->itemText(2), QString());  // the separator line
    EXPECT_EQ(panel->comboBox()->currentIndex(), 0);
    EXPECT_EQ(panel->currentFilmType(), 0);
    EXPECT_EQ(panel->comboBox()->maxVisibleItems(), 70);
    EXPECT_FALSE(panel->resetButton()->isEnabled());
    EXPECT_FALSE(panel->browserButton()->isEnabled());  // no picture yet
    // The panel has not been shown, so isVisible() would be false for every child. isHidden()
    // tells whether the widget itself was hidden.
    EXPECT_TRUE(panel->intensitySlider()->isHidden());
    EXPECT_TRUE(panel->grainingSlider()->isHidden());
    EXPECT_TRUE(panel->postButton()->isHidden());
    EXPECT_FALSE(panel->preButton()->isChecked());  // the engine starts after the stack
    EXPECT_TRUE(panel->postButton()->isChecked());
    EXPECT_FLOAT_EQ(panel->intensity(), 1.0f);
    EXPECT_FLOAT_EQ(panel->graining(), 0.2f);
    // The slider counts in hundredths: its default of 20 is the graining of 0.2 above.
    EXPECT_EQ(panel->grainingSlider()->GetDefault(), 20);
    EXPECT_TRUE(events.isEmpty());
    // Wide screens.
    PPFilmTypePanel wide(file, 3840);
    EXPECT_EQ(wide.minimumWidth(), 504);
    EXPECT_EQ(wide.comboBox()->height(), 32);
    EXPECT_EQ(wide.browserButton()->size(), QSize(32, 32));
    EXPECT_EQ(PPFilmTypePanel(file, 2560).minimumWidth(), 394);
    // The position is taken from the engine.
    MP_UI_SetFilmTypePrePost(0);
    PPFilmTypePanel before(file, 1920);
    EXPECT_TRUE(before.preButton()->isChecked());
    EXPECT_FALSE(before.postButton()->isChecked());
}

TEST_F(FilmTypePanelTest, ChoosingAndResetting) {
    // isVisible() is true only when the parents are shown as well, so the slider checks below need
    // the panel on screen.
    panel->show();
    // Moves the intensity away from its default without a signal, so events stays empty. The value
    // of 100 further down then proves that choosing a film type resets it.
    panel->intensitySlider()->SetRelValueNoSignal(0.3f);
    panel->comboBox()->setCurrentIndex(1);  // "Warm"
    // The selection is reported first, then running previews are stopped before the recomputation
    // is requested, and the previews are invalidated last.
    EXPECT_EQ(events, QStringList({"selected 1", "stop", "changed", "invalidate"}));
    EXPECT_EQ(panel->currentFilmType(), 1);
    EXPECT_TRUE(panel->intensitySlider()->isVisible());
    EXPECT_TRUE(panel->grainingSlider()->isVisible());
    EXPECT_TRUE(panel->resetButton()->isEnabled());
    EXPECT_EQ(panel->intensitySlider()->GetValue(), 100);
    EXPECT_EQ(panel->grainingSlider()->GetValue(), 35);
    EXPECT_EQ(panel->grainingSlider()->GetDefault(), 35);
    // A grain strength beyond 1 is clamped; the separator does not take a number.
    events.clear();
    // Row 3 is film type 2, because the separator in row 2 has no number. Its grain strength of
    // 1.7 would be 170 on the slider and ends at 100.
    panel->comboBox()->setCurrentIndex(3);
    EXPECT_EQ(panel->currentFilmType(), 2);
    EXPECT_EQ(panel->grainingSlider()->GetValue(), 100);
    // Slider changes recompute once each.
    events.clear();
    // The slider's own signal is emitted directly, standing in for a user's drag. No "selected"
    // entry may appear, since the film type stays the same.
    emit panel->grainingSlider()->valueUpdated();
    EXPECT_EQ(events, QStringList({"stop", "changed", "invalidate"}));
    // Reset: entry 0 through the combo's signal, one recomputation, sliders hidden.
    events.clear();
    panel->resetButton()->click();
    EXPECT_EQ(events, QStringList({"selected 0", "stop", "changed", "invalidate"}));
    EXPECT_EQ(panel->currentFilmType(), 0);
    EXPECT_FALSE(panel->resetButton()->isEnabled());
    EXPECT_FALSE(panel->intensitySlider()->isVisible());
    EXPECT_FALSE(panel->grainingSlider()->isVisible());
    // A disabled reset button does nothing.
    events.clear();
    panel->resetButton()->click();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FilmTypePanelTest, BeforeAfterSwitch) {
    // Without a film type the engine setting changes but nothing recomputes.
    panel->preButton()->click();
    EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 0);
    EXPECT_TRUE(panel->preButton()->isChecked());
    EXPECT_FALSE(panel->postButton()->isChecked());
    EXPECT_TRUE(events.isEmpty());
    panel->comboBox()->setCurrentIndex(1);
    events.clear();
    // The button is already checked here, and a second click switches back to 1. It toggles
    // between the two positions instead of only selecting its own.
    panel->preButton()->click();
    EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 1);
    EXPECT_TRUE(panel->postButton()->isChecked());
    EXPECT_EQ(events, QStringList({"stop", "changed", "invalidate"}));
    events.clear();
    panel->postButton()->click();  // the hidden twin works the same way
    EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 0);
    EXPECT_TRUE(panel->preButton()->isChecked());
    EXPECT_EQ(events.count("changed"), 1);
}

// Drives the browser with hooks in place of the real picture, preview mode and dialog. A click
// applies each film type in turn, fetches an image for it, hands the set to choose and then acts
// on the returned number. All of it is finished when click() returns, so the checks can follow
// directly.
TEST_F(FilmTypePanelTest, BrowserRendersEveryFilmTypeAndAppliesTheChoice) {
    panel->setImageAvailable(true);
    EXPECT_TRUE(panel->browserButton()->isEnabled());
    panel->comboBox()->setCurrentIndex(1);
    // A 4 x 2 picture whose first sample tells which film type was applied.
    std::vector<u16> picture(4 * 2 * 3, 0x1234);
    int renders = 0;
    QStringList log;
    bool preview = false;
    int toggles = 0;
    panel->browserHooks.previewMode = [&] { return preview; };
    panel->browserHooks.togglePreviewMode = [&] {
        preview = !preview;
        ++toggles;
    };
    panel->browserHooks.currentImage = [&](const u16** pixels, int* w, int* h) {
        // The film type goes into the high byte of the 16-bit sample, and the browser's 8-bit
        // images keep that byte. Film type 2 gives 0x0200 here and arrives as 2 in the variant.
        picture[0] = (u16)(panel->currentFilmType() << 8);
        *pixels = picture.data();
        *w = 4;
        *h = 2;
        return true;
    };
    panel->browserHooks.log = [&](const QString& line) { log << line; };
    // A second connection beside the one from SetUp, so renders can be counted apart from the
    // recorded events.
    QObject::connect(panel.get(), &PPFilmTypePanel::changed, panel.get(), [&] { ++renders; });
    // Each case starts from the row the previous one left: 1, 1, 3 and 0. A choice of -1 restores
    // the earlier film type, and 2 or 0 selects that number. With -2 the last rendered type stays,
    // row 3 although the case began at row 0, and preview mode is not switched back, hence one
    // toggle and no invalidation.
    const struct {
        int choice;
        int expectedIndex;  // combo row afterwards
        int expectedToggles;
        bool invalidated;
    } cases[] = {{-1, 1, 2, true}, {2, 3, 2, true}, {0, 0, 2, true}, {-2, 3, 1, false}};
    for (const auto& c : cases) {
        const int before = panel->comboBox()->currentIndex();
        renders = 0;
        toggles = 0;
        events.clear();
        preview = false;
        std::vector<int> firstSamples;
        QStringList shownNames;
        // A value the browser never passes, so the check below fails if choose was not called.
        int shownReference = -9;
        panel->browserHooks.choose = [&](const std::vector<PPLayerModeVariant>& variants, const QStringList& names,
                                         int reference) {
            for (const auto& v : variants) {
                EXPECT_EQ(v.width, 4);
                firstSamples.push_back(v.rgb ? v.rgb[0] : -1);
            }
            shownNames = names;
            shownReference = reference;
            // The engine must be out of its browser mode by the time the images are offered.
            EXPECT_EQ(MP_UI_GetBrowserMode(), 0);
            return c.choice;
        };
        panel->browserButton()->click();
        EXPECT_EQ(firstSamples, std::vector<int>({0, 1, 2})) << c.choice;  // the high bytes, separator skipped
        EXPECT_EQ(shownNames, QStringList({"Keiner", "Warm", "Nested"}));
        // The reference is a film type number while before is a combo row; they differ only for
        // row 3, which is film type 2.
        EXPECT_EQ(shownReference, before == 3 ? 2 : before);
        EXPECT_EQ(panel->comboBox()->currentIndex(), c.expectedIndex) << c.choice;
        EXPECT_EQ(toggles, c.expectedToggles) << c.choice;
        // Three renders; the choice then recomputes through the preview toggle back.
        EXPECT_EQ(renders, 3) << c.choice;
        EXPECT_EQ(events.count("invalidate"), c.invalidated ? 1 : 0) << c.choice;
        EXPECT_EQ(events.count("stop"), 2) << c.choice;
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().startsWith("Create Images: ")) << qPrintable(log.last());
    }
    // Already in preview mode: the choice recomputes itself once more.
    renders = 0;
    // With preview mode already on there is nothing to toggle, so no recomputation comes from
    // switching back. The browser requests it itself: three renders plus one make four.
    preview = true;
    toggles = 0;
    // This must replace the earlier hook before the click, because that one refers to variables of
    // the finished loop.
    panel->browserHooks.choose = [](const std::vector<PPLayerModeVariant>&, const QStringList&, int) { return 1; };
    panel->browserButton()->click();
    EXPECT_EQ(renders, 4);
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(panel->currentFilmType(), 1);
}

// Separators fill combo rows but are no film types, so the browser has nothing to render. It must
// still call choose, with an empty set.
TEST(FilmTypeBrowser, OnlySeparatorsGiveNoImages) {
    QTemporaryDir dir;
    PPFilmTypePanel panel(writeFilmTypeFixture(dir, "f.xml",
                                               "<f>" + filmTypeEntry("Separator") + filmTypeEntry("Separator 2") + "</f>"),
                          1920);
    EXPECT_EQ(panel.comboBox()->count(), 2);
    // Starts at a value other than 0, so the final check also proves that choose was reached.
    size_t shown = 99;
    panel.browserHooks.choose = [&](const std::vector<PPLayerModeVariant>& v, const QStringList&, int) {
        shown = v.size();
        return -1;
    };
    panel.browserHooks.log = [](const QString&) {};
    // Without a picture the browser button is disabled and the click would be ignored.
    panel.setImageAvailable(true);
    panel.browserButton()->click();
    EXPECT_EQ(shown, 0u);
}

TEST_F(FilmTypePanelTest, Picture) {
    // Chosen before the panel is shown, so that the two sliders are part of the saved picture.
    panel->comboBox()->setCurrentIndex(1);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    // Keeps the event loop running a moment longer, so pending layout and paint events are handled
    // before the grab.
    QTest::qWait(30);
    const QImage shot = panel->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/filmtype_panel.png"));
    EXPECT_EQ(shot.width(), 314);
}
