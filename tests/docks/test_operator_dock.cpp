// The HDR operator dock: catalogue, presets, start states, the de-ghosting copy, the export
// area and the project keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>
#include <sstream>
#include <vector>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "docks/hdr_operator_dock.h"
#include "modules/raw/hdr_rawdev_window.h"
#include "series_window_stubs.h"

namespace {

// Holds a full parameter table, stored row after row, so row r starts at r *
// HDR_PARAMETER_COLUMNS. The vector is sized once for all rows and columns because the dock fills
// it through a bare pointer and is not told the length.
struct Table {
    std::vector<float> v = std::vector<float>(HDR_PARAMETER_ROWS * HDR_PARAMETER_COLUMNS);
    // Reads element 0 of a row without a range check; row must lie in 0 to HDR_PARAMETER_ROWS - 1.
    float at(int row) const { return v[row * HDR_PARAMETER_COLUMNS]; }
    // Only element 0 of each row may be non-zero.
    bool onlyFirstColumns() const {
        for (int r = 0; r < HDR_PARAMETER_ROWS; ++r)
            for (int c = 1; c < HDR_PARAMETER_COLUMNS; ++c)
                if (v[r * HDR_PARAMETER_COLUMNS + c] != 0.0f) return false;
        return true;
    }
};

// Asks the dock for the current operator's table. The buffer is filled with 7 first, so a cell the
// dock leaves unwritten shows up as 7 and cannot pass for a zero the dock wrote.
Table ParametersOf(const HDROperatorDockWidget& dock) {
    Table t;
    std::fill(t.v.begin(), t.v.end(), 7.0f);
    dock.currentOperatorParameters(t.v.data());
    return t;
}

// Standard output collected while the object lives.
class CoutCapture {
public:
    // rdbuf(new) installs the string buffer and returns the previous one, which is kept for the
    // destructor.
    CoutCapture() : m_pSaved(std::cout.rdbuf(m_Stream.rdbuf())) {}
    // The destructor body runs before the members are destroyed, so std::cout has its old buffer
    // back before m_Stream goes away.
    ~CoutCapture() { std::cout.rdbuf(m_pSaved); }
    std::string Text() const { return m_Stream.str(); }

private:
    // Must stay declared before m_pSaved: members are initialised in declaration order, and the
    // initialiser of m_pSaved already uses this stream's buffer.
    std::ostringstream m_Stream;
    std::streambuf* m_pSaved;
};

// Selects a combo entry so that its preset is applied even when it is current.
void Pick(HDROperatorDockWidget& dock, int entry) {
    // A QComboBox reports a change only when the index really changes, so another entry is
    // selected first: entry 1 goes through 2, all others through 1. Pick(dock, 4) therefore
    // applies preset 1 and then preset 4, and a signal spy would count both steps.
    dock.m_pPresetComboBox->setCurrentIndex(entry == 1 ? 2 : 1);
    dock.m_pPresetComboBox->setCurrentIndex(entry);
}

// Writes the catalogue into the temporary directory and returns its path. The local QFile is
// closed, and so flushed, when the function returns, before a caller can read the file. The
// directory must outlive the reading, since QTemporaryDir removes its contents when destroyed.
QString WriteCatalog(const QTemporaryDir& dir, const QByteArray& xml) {
    const QString path = dir.filePath("catalog.xml");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    return path;
}

// Builds one slider element of a catalogue. Successive arg() calls replace the lowest remaining
// place marker, so the order visible, order, name must match %1, %2, %3. The lone % in the unit
// attribute has no digit after it and stays as text.
QByteArray Parameter(const char* name, int order, int visible = 1) {
    return QString("<parameter visible=\"%1\" type=\"slider\" order=\"%2\" style=\" \" tooltip=\"t\" name=\"%3\" "
                   "low=\"a\" high=\"b\" unit=\"%\" min=\"0\" max=\"100\" default=\"0.5\" grating=\"0\"/>")
        .arg(visible)
        .arg(order)
        .arg(name)
        .toUtf8();
}

}  // namespace

// Runs on the default catalogue, since no path is set here. The five entries come from two
// operators: entry 0 belongs to row 0, entries 1 to 4 to row 1.
TEST(OperatorDock, PresetComboHoldsTheFivePresetsOfTheCatalogue) {
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    QStringList entries;
    for (int i = 0; i < dock.m_pPresetComboBox->count(); ++i) entries << dock.m_pPresetComboBox->itemText(i);
    EXPECT_EQ(entries, QStringList({"HDR Preset Durchschintt", "HDR Preset Entropie scharf",
                                    "HDR Preset Entropie normal", "HDR Preset Entropie weich",
                                    "HDR Preset Entropie sehr weich"}));
    EXPECT_EQ(dock.m_iOperatorCount, 2u);
    EXPECT_EQ(dock.m_pOperatorList->item(0)->text(), "Durchschnitt");
    EXPECT_EQ(dock.m_pOperatorList->item(1)->text(), "Entropie");
    EXPECT_EQ(dock.width(), 347);
    EXPECT_EQ(dock.height(), 90);
    // The constructor publishes the dock through this global pointer.
    EXPECT_EQ(g_pHDROperatorDock, &dock);
}

// Kernel name and parameter rows (element 0 of rows 0..4) that each preset gives.
TEST(OperatorDock, EachPresetGivesItsKernelAndParameterTable) {
    struct Case {
        int entry;
        const char* kernel;
        float rows[5];
    } cases[] = {
        {0, "MP_calcPixelHDRaverage", {0, 0, 0.2f, 0, 0}},
        {1, "MP_calcPixelFastHDRentropy", {0, 0, 0, 0.5f, 0}},
        {2, "MP_calcPixelFastHDRentropy", {0, 0, 0, 0.5f, 0.1f}},
        {3, "MP_calcPixelFastHDRentropy", {0, 0, 0, 0.5f, 0.2f}},
        {4, "MP_calcPixelFastHDRentropy", {0, 0, 0.1f, 0.5f, 0.5f}},
    };
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Pick is needed because entry 0 is already current after construction; setting it
        // directly would not apply its preset.
        Pick(dock, c.entry);
        EXPECT_EQ(dock.currentOperatorName(), c.kernel);
        const Table t = ParametersOf(dock);
        for (int r = 0; r < 5; ++r) EXPECT_EQ(t.at(r), c.rows[r]) << "row " << r;
        // ParametersOf filled the buffer with 7, so zeros here show that the dock clears the rows
        // the operator does not use.
        for (int r = 5; r < HDR_PARAMETER_ROWS; ++r) EXPECT_EQ(t.at(r), 0.0f);
        EXPECT_TRUE(t.onlyFirstColumns());
        // Moving the sliders by applying a preset does not count as a modification of it.
        EXPECT_FALSE(dock.isPresetModified());
    }
}

// Checks the static table directly, without a dock. Operator rows are stored as float, hence the
// casts to int before they are compared.
TEST(OperatorDock, PresetTableRows) {
    // Row 0 is a placeholder with operator row -1 and no key, which is why the loop below starts
    // at row 1.
    EXPECT_EQ(g_HDRPresets[0].operatorRow, -1.0f);
    EXPECT_EQ(g_HDRPresets[0].key, nullptr);
    int previous = -1;
    for (int row = 1; row < HDR_PRESET_ROWS; ++row) {
        // Equal neighbours are allowed because several presets can belong to one operator; the
        // rows of one operator just have to stand together.
        EXPECT_GE(int(g_HDRPresets[row].operatorRow), previous) << row;  // ordered by operator row
        previous = int(g_HDRPresets[row].operatorRow);
        // A null key would become a null QString and fail the check instead of crashing.
        EXPECT_TRUE(QString(g_HDRPresets[row].key).startsWith("HDR Preset ")) << row;
    }
    EXPECT_EQ(int(g_HDRPresets[78].operatorRow), 24);
    EXPECT_STREQ(g_HDRPresets[41].key, "HDR Preset RGBabsDist scharf");
    EXPECT_EQ(g_HDRPresets[44].values[4], 0.75f);
    EXPECT_EQ(g_HDRPresets[10].values[1], 0.2f);   // operator row 3: 0.2 at index 1
    EXPECT_EQ(g_HDRPresets[55].values[1], 0.5f);   // pattern C of rows 17 and 18
}

// Covers two start states that differ: after construction operator row 0 is active with the values
// of entry 0, while after resetAllOperators operator row 1 is active although the combo still
// shows entry 0.
TEST(OperatorDock, StartStateAfterConstructionAndAfterTheMainWindowsReset) {
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    // Construction: the reset selects row 1, the modified preset falls back to entry 0.
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 0);
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(dock.currentOperatorName(), "MP_calcPixelHDRaverage");
    EXPECT_EQ(ParametersOf(dock).at(2), 0.2f);
    // Operator row 1 is not current here, yet its sliders hold 0, 0.5 and 0.5. No preset gives
    // this combination: entry 4, the nearest, has 0.1 in row 2.
    EXPECT_EQ(dock.m_pParameterSliders[1][2]->GetRelValue(), 0.0f);
    EXPECT_EQ(dock.m_pParameterSliders[1][3]->GetRelValue(), 0.5f);
    EXPECT_EQ(dock.m_pParameterSliders[1][4]->GetRelValue(), 0.5f);
    EXPECT_EQ(dock.m_pParameterSliders[0][0], nullptr);  // invisible parameters have no slider
    EXPECT_EQ(dock.m_pParameterSliders[1][1], nullptr);
    EXPECT_EQ(dock.m_pSigmoidSlider->GetRelValue(), 0.5f);
    EXPECT_EQ(dock.compressionValue(), 0.5f);
    // isHidden() reads the widget's own hidden flag. isVisible() would be false for all of these,
    // because the dock is never shown.
    EXPECT_FALSE(dock.m_pPresetGroupBox->isHidden());
    EXPECT_TRUE(dock.m_pOperatorList->isHidden());
    EXPECT_TRUE(dock.m_pParameterGroupBox->isHidden());
    EXPECT_TRUE(dock.m_pDeGhostGroupBox->isHidden());

    // The main window's start state.
    QSignalSpy updated(&dock, &HDROperatorDockWidget::operatorUpdated);
    // Blocks what the dock itself emits; signals from its child widgets still reach it, so the
    // reset takes full effect without operatorUpdated going out.
    dock.blockSignals(true);
    dock.resetAllOperators();
    dock.blockSignals(false);
    EXPECT_EQ(updated.count(), 0);
    // The combo keeps entry 0, a preset of operator row 0, while row 1 is selected. Code must not
    // derive the active operator from the combo index in this state.
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 1);
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(dock.currentOperatorName(), "MP_calcPixelFastHDRentropy");
    const Table t = ParametersOf(dock);
    EXPECT_EQ(t.at(2), 0.0f);
    EXPECT_EQ(t.at(3), 0.5f);
    EXPECT_EQ(t.at(4), 0.5f);
    // The reset goes past the preset value: this slider returns to 0, not to the 0.2 that entry 0
    // had put there.
    EXPECT_EQ(dock.m_pParameterSliders[0][2]->GetRelValue(), 0.0f);

    // Picking the current entry again applies nothing.
    dock.m_pPresetComboBox->setCurrentIndex(0);
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 1);
    EXPECT_EQ(updated.count(), 0);

    // A new project: entry 3 for operator row 1.
    dock.ResetPreset();
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 3);
    EXPECT_EQ(ParametersOf(dock).at(4), 0.2f);
    EXPECT_EQ(updated.count(), 1);
}

// A preset of another operator row sends two signals, a preset of the current row sends one.
// Listeners must therefore cope with two updates for a single choice.
TEST(OperatorDock, ChoosingAPresetSignalsOnceOrTwiceWhenTheOperatorChanges) {
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    QSignalSpy updated(&dock, &HDROperatorDockWidget::operatorUpdated);
    dock.m_pPresetComboBox->setCurrentIndex(2);  // operator row 0 -> 1
    // Entry 2 belongs to operator row 1 and row 0 was active, so the count rises by two; entry 4
    // below stays on row 1 and adds one, giving 3.
    EXPECT_EQ(updated.count(), 2);
    dock.m_pPresetComboBox->setCurrentIndex(4);  // stays on row 1
    EXPECT_EQ(updated.count(), 3);
    // Qt passes -1 when a combo has no current entry, for instance once it is emptied. The handler
    // must return without signalling.
    dock.comboBoxIndexChanged(-1);  // no current entry
    EXPECT_EQ(updated.count(), 3);
}

// Reads compression, kernel name and parameters from a second thread, where touching widgets is
// not allowed in Qt, and expects the values last set in the main thread.
TEST(OperatorDock, WorkerThreadsReadTheSnapshot) {
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    QString name;
    Table t;
    // Starts outside the expected values, so a worker that never wrote it would be noticed.
    float compression = -1.0f;
    {
        QTemporaryDir dir;
        // Declared after the directory so that it is destroyed first and can still write its file
        // while the directory exists.
        QSettings project(dir.filePath("p.ini"), QSettings::IniFormat);
        project.setValue("OperatorDock/Preset", 4);
        project.setValue("OperatorDock/Operator", 1);
        project.setValue("OperatorDock/Sigmoid", 0.75f);
        dock.LoadProject(project, dir.path());  // zeroes the parameters, sets the compression
    }
    // Must follow LoadProject, which leaves the parameters at zero because the project has no keys
    // for them. The loaded compression of 0.75 survives the preset change.
    Pick(dock, 4);
    // The lambda captures the locals by reference, so they must outlive the thread's run.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        compression = dock.compressionValue();
        name = dock.currentOperatorName();
        dock.currentOperatorParameters(t.v.data());
    }));
    worker->start();
    // Waiting makes it legal to read the captured variables below, and it also lets the QThread be
    // destroyed, which must not happen while it runs.
    worker->wait();
    EXPECT_EQ(name, "MP_calcPixelFastHDRentropy");
    EXPECT_EQ(compression, 0.75f);
    EXPECT_EQ(t.at(2), 0.1f);
    EXPECT_EQ(t.at(3), 0.5f);
    EXPECT_EQ(t.at(4), 0.5f);
}

// A catalogue with a later version, an invisible operator and clashing or too large orders.
TEST(OperatorDock, TestCatalogueSkipsVersionAndInvisibleOperatorsAndOrdersSliders) {
    QTemporaryDir dir;
    // Four operators test the filter: version 301 is left out and 300 kept, the invisible one is
    // left out, and a version that is not a number does not exclude its operator. Eins and Zwei
    // remain as rows 0 and 1.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><operators>"
                           "<operator visible=\"1\" version=\"301\" name=\"Neu\" kernel=\"K301\" whiteopacity=\"0\">" +
                           Parameter("p", 0) +
                           "</operator>"
                           "<operator visible=\"1\" version=\"300\" name=\"Eins\" kernel=\"K1\" whiteopacity=\"128\">" +
                           Parameter("a", 1) + Parameter("b", 0) + Parameter("c", 1) + Parameter("d", 4) +
                           "</operator>"
                           "<operator visible=\"0\" version=\"0\" name=\"Versteckt\" kernel=\"K0\" whiteopacity=\"0\">" +
                           Parameter("p", 0) +
                           "</operator>"
                           "<operator visible=\"1\" version=\"abc\" name=\"Zwei\" kernel=\"K2\" whiteopacity=\"0\">" +
                           Parameter("p", 0) + "</operator></operators>";
    // The path is static and is used during construction, so it has to be set before the dock is
    // created.
    HDROperatorDockWidget::setCatalogPath(WriteCatalog(dir, xml));
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    // Put back right after construction, so that an ASSERT that leaves this test early cannot pass
    // the test catalogue on to later tests.
    HDROperatorDockWidget::setCatalogPath(QString());

    // An ASSERT, because item(1) below would be a null pointer with fewer operators.
    ASSERT_EQ(dock.m_iOperatorCount, 2u);
    EXPECT_EQ(dock.m_pOperatorList->item(0)->data(Qt::UserRole).toString(), "K1");
    // The whiteopacity attribute, 128 here, arrives as the alpha value of the item's background.
    EXPECT_EQ(dock.m_pOperatorList->item(0)->background().color().alpha(), 128);
    EXPECT_EQ(dock.m_pOperatorList->item(1)->data(Qt::UserRole).toString(), "K2");
    EXPECT_EQ(dock.m_pParameterStack->count(), 2);
    // Presets of operator rows 0 and 1 only.
    EXPECT_EQ(dock.m_pPresetComboBox->count(), 5);
    // Sliders on the page in the order of `order`, clashes in document order; order 4 of 4
    // parameters builds none.
    HDRSlider** row = dock.m_pParameterSliders[0];
    ASSERT_NE(row[0], nullptr);
    ASSERT_NE(row[1], nullptr);
    ASSERT_NE(row[2], nullptr);
    EXPECT_EQ(row[3], nullptr);
    QWidget* page = dock.m_pParameterStack->widget(0);
    QStringList captions;
    // The cast relies on the page's layout holding nothing but HDRSlider widgets; a spacer or
    // another widget type would break this loop.
    for (int i = 0; i < page->layout()->count(); ++i)
        captions << static_cast<HDRSlider*>(page->layout()->itemAt(i)->widget())->captionText();
    // b has order 0 and comes first; a and c share order 1 and keep their document order.
    EXPECT_EQ(captions, QStringList({"b", "a", "c"}));
}

TEST(OperatorDock, BrokenCatalogueReportsTheParserErrorAndLeavesTheComboEmpty) {
    QTemporaryDir dir;
    HDROperatorDockWidget::setCatalogPath(WriteCatalog(dir, "<operators>\n<operator name=\"x\">\n</operators>"));
    // Lives outside the block because the captured text disappears with the capture object.
    std::string log;
    {
        // Must exist before the dock, since the parser error is printed during construction.
        CoutCapture capture;
        HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
        log = capture.Text();
        EXPECT_EQ(dock.m_iOperatorCount, 0u);
        EXPECT_EQ(dock.m_pPresetComboBox->count(), 0);
        EXPECT_EQ(dock.currentOperatorName(), QString());
        const Table t = ParametersOf(dock);
        // With no operator the dock still has to overwrite the whole buffer, replacing the fill
        // value 7 by zeros.
        for (float v : t.v) ASSERT_EQ(v, 0.0f);
        // Neither call has an operator or preset to work on; they must simply return.
        dock.resetOperatorParameters(0);
        dock.ResetPreset();
    }
    HDROperatorDockWidget::setCatalogPath(QString());
    EXPECT_NE(log.find("ERROR in HDROperators.xml: "), std::string::npos) << log;
    EXPECT_NE(log.find(" at line 3 column "), std::string::npos) << log;
}

// Copies the values from the dialog to the dock and then back. The gradient buttons are the
// exception: they are not copied, but cleared on the receiving side.
TEST(OperatorDock, DeGhostValuesCopyBothWaysWithoutSignals) {
    CStubSeriesWindowsHost host;
    GUI::CDefaultWindowServices services;
    HDROperatorDockWidget dock("HDR Algorithmen", host, services);
    HDRRAWDevelopmentWindow dialog(host, services, nullptr);
    // The copy calls take no arguments, so the host has to know both windows before the first
    // copy.
    host.dock = &dock;
    host.dialog = &dialog;
    dialog.m_pDeGhostGroupBox->setChecked(true);
    // These values differ from the load defaults, such as local box off instead of on and combo
    // index 3 instead of 2, so a copy that does nothing is noticed.
    dialog.m_pDeGhostLocalCheckBox->setChecked(false);
    dialog.m_pDeGhostLocalComboBox->setCurrentIndex(3);
    dialog.m_pDeGhostBlendSlider->SetRelValue(0.25f);
    dialog.m_pDeGhostSlider->SetRelValue(0.75f);
    dialog.m_pDeGhostPanoramaCheckBox->setChecked(true);
    dialog.m_pDeGhostGradientSlider->SetRelValue(0.1f);
    dialog.m_pDeGhostGradientMinimumSlider->SetRelValue(0.9f);
    // Set on the receiving side, to show that the copy clears it.
    dock.m_pDeGhostGradientButton[2]->setChecked(true);

    QSignalSpy updated(&dock, &HDROperatorDockWidget::operatorUpdated);
    // Watches the child widget as well: the copy must keep the group box itself quiet, not just
    // the dock.
    QSignalSpy toggled(dock.m_pDeGhostGroupBox, &QGroupBox::toggled);
    dock.SetDeGhostValuesFromRAWDevelopment();
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_TRUE(dock.m_pDeGhostGroupBox->isChecked());
    EXPECT_FALSE(dock.m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(dock.m_pDeGhostLocalComboBox->currentIndex(), 3);
    // The index is copied even though the combo ends up disabled, which follows from the local box
    // being off.
    EXPECT_FALSE(dock.m_pDeGhostLocalComboBox->isEnabled());
    // Compared with the other slider and not with 0.25, so any rounding inside the slider is the
    // same on both sides.
    EXPECT_EQ(dock.m_pDeGhostBlendSlider->GetRelValue(), dialog.m_pDeGhostBlendSlider->GetRelValue());
    EXPECT_EQ(dock.m_pDeGhostSlider->GetRelValue(), dialog.m_pDeGhostSlider->GetRelValue());
    EXPECT_TRUE(dock.m_pDeGhostPanoramaCheckBox->isChecked());
    EXPECT_EQ(dock.m_pDeGhostGradientSlider->GetRelValue(), dialog.m_pDeGhostGradientSlider->GetRelValue());
    EXPECT_EQ(dock.m_pDeGhostGradientMinimumSlider->GetRelValue(),
              dialog.m_pDeGhostGradientMinimumSlider->GetRelValue());
    for (auto* b : dock.m_pDeGhostGradientButton) EXPECT_FALSE(b->isChecked());

    // Back: the dialog takes the dock's values and clears its gradient flags.
    dock.m_pDeGhostLocalCheckBox->setChecked(true);
    dock.m_pDeGhostLocalComboBox->setCurrentIndex(0);
    dock.m_pDeGhostSlider->SetRelValue(0.2f);
    dialog.m_pDeGhostGradientButton[5]->setChecked(true);
    dialog.setDeGhostValues();
    EXPECT_TRUE(dialog.m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(dialog.m_pDeGhostLocalComboBox->currentIndex(), 0);
    // The group box is still on from the first copy and the local box is on now, so the combo has
    // to be enabled again.
    EXPECT_TRUE(dialog.m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_EQ(dialog.m_pDeGhostSlider->GetRelValue(), dock.m_pDeGhostSlider->GetRelValue());
    EXPECT_FALSE(dialog.m_pDeGhostGradientButton[5]->isChecked());
    // The spy has been counting since before the first copy, so this also covers the direct
    // changes to the dock's controls above: they send no operatorUpdated either.
    EXPECT_EQ(updated.count(), 0);
}

// Runs through all four combinations; the combo is enabled for group = 1 and local = 1 alone. The
// update is called after both boxes are set, so it judges the final pair.
TEST(OperatorDock, LocalComboEnabledOnlyWithGroupAndLocalBox) {
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    for (int group = 0; group < 2; ++group) {
        for (int local = 0; local < 2; ++local) {
            dock.m_pDeGhostGroupBox->setChecked(group);
            dock.m_pDeGhostLocalCheckBox->setChecked(local);
            dock.updateDeGhostLocalComboState();
            EXPECT_EQ(dock.m_pDeGhostLocalComboBox->isEnabled(), group && local) << group << local;
        }
    }
}

// The application selects its button by exact text: a lower-case name or a trailing blank shows
// none. Cancel depends on the mode alone, as FILTER with application none shows.
TEST(OperatorDock, ExportButtonsFollowApplicationAndMode) {
    struct Case {
        const char* application;
        const char* mode;
        bool lr, ps, pse, cancel;
    } cases[] = {
        {"Photoshop", "FILTER", false, true, false, true},   {"Photoshop", "EXPORT", false, true, false, false},
        {"photoshop", "", false, false, false, false},       {"Lightroom ", "", false, false, false, false},
        {"Lightroom", "", true, false, false, false},        {"Photoshop Elements", "", false, false, true, false},
        {"none", "", false, false, false, false},            {"none", "FILTER", false, false, false, true},
    };
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    EXPECT_TRUE(dock.m_pExportLRButton->isHidden());
    EXPECT_TRUE(dock.m_pExportCancelButton->isHidden());
    EXPECT_EQ(dock.m_pExportPSButton->text(), "  Export -> Photoshop");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.application) + "/" + c.mode);
        // The cases share one dock, so each call must also hide what the previous one showed. From
        // the first case to the second, Cancel has to disappear.
        dock.setExportButtons(c.application, c.mode);
        // Negated isHidden() is used since the dock is never shown and isVisible() would be false
        // throughout.
        EXPECT_EQ(!dock.m_pExportLRButton->isHidden(), c.lr);
        EXPECT_EQ(!dock.m_pExportPSButton->isHidden(), c.ps);
        EXPECT_EQ(!dock.m_pExportPSEButton->isHidden(), c.pse);
        EXPECT_EQ(!dock.m_pExportCancelButton->isHidden(), c.cancel);
    }
}

TEST(OperatorDock, ExportButtonsSendToTheHostAndCancelEndsWithoutSaveQuestion) {
    CStubSeriesWindowsHost host;
    GUI::CDefaultWindowServices services;
    QWidget window;
    // The window owns the dock and deletes it. It is declared after host and services and so
    // destroyed before them, which keeps the dock's references valid to the end.
    auto* dock = new HDROperatorDockWidget("HDR Algorithmen", host, services, &window);
    // Set to 1 so that the change to 0 made by Cancel can be seen; the three export buttons must
    // leave it alone.
    MP_UI_SetSaveQuery(1);
    dock->m_pExportLRButton->click();
    dock->m_pExportPSButton->click();
    dock->m_pExportPSEButton->click();
    EXPECT_EQ(host.exports, 3);
    EXPECT_EQ(host.exits, 0);
    EXPECT_EQ(MP_UI_GetSaveQuery(), 1);
    dock->m_pExportCancelButton->click();
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(MP_UI_GetSaveQuery(), 0);
    // The flag is global and outlives the test, so the 0 left by Cancel is not handed on.
    MP_UI_SetSaveQuery(1);
    EXPECT_EQ(host.depthMaps, 0);
    dock->depthmapSaveButtonClicked();
    EXPECT_EQ(host.depthMaps, 1);
    EXPECT_EQ(host.exports, 3);
}

// Sets the controls of one dock, saves them, loads the file into a second dock and compares the
// two.
TEST(OperatorDock, ProjectRestoresEveryKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath("project.ini");
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    Pick(dock, 4);
    // Belongs to operator row 0 while row 1 is current, to show that the sliders of inactive
    // operators are saved too.
    dock.m_pParameterSliders[0][2]->SetRelValue(0.3f);
    dock.m_pSigmoidSlider->SetRelValue(0.8f);
    dock.m_pDepthmapSmoothSlider->SetRelValue(0.2f);
    dock.m_pDepthmapErodeSlider->SetRelValue(0.7f);
    dock.m_pDepthmapInvertButton->setChecked(true);
    dock.m_pDeGhostGroupBox->setChecked(true);
    dock.m_pDeGhostLocalCheckBox->setChecked(false);
    dock.m_pDeGhostLocalComboBox->setCurrentIndex(1);
    dock.m_pDeGhostBlendSlider->SetRelValue(0.3f);
    dock.m_pDeGhostSlider->SetRelValue(0.6f);
    dock.m_pDeGhostPanoramaCheckBox->setChecked(true);
    dock.m_pDeGhostGradientButton[3]->setChecked(true);
    dock.m_pDeGhostGradientSlider->SetRelValue(0.4f);
    dock.m_pDeGhostGradientMinimumSlider->SetRelValue(0.1f);
    QStringList keys;
    {
        // The scope ends the QSettings object, whose destructor writes the file before the second
        // dock reads it.
        QSettings settings(path, QSettings::IniFormat);
        dock.SaveProject(settings, dir.path());
        keys = settings.allKeys();
    }
    // The four parameter values are the sliders that exist: slot 2 of operator 0 and slots 2, 3
    // and 4 of operator 1. Parameters without a slider have no key.
    EXPECT_EQ(keys.size(), 2 + 4 + 4 + 16);  // preset, operator, 4 sliders, 4 values, 16 de-ghosting
    // Both numbers are zero-based and padded to four digits, so this key is slider [1][4].
    EXPECT_TRUE(keys.contains("OperatorDock/Operator0001/Parameter0004"));
    EXPECT_TRUE(keys.contains("OperatorDock/Operator0000/Parameter0002"));

    CStubSeriesWindowsHost host;
    HDROperatorDockWidget other("HDR Algorithmen", host, IdleWindowServices());
    QSignalSpy updated(&other, &HDROperatorDockWidget::operatorUpdated);
    {
        QSettings settings(path, QSettings::IniFormat);
        other.LoadProject(settings, dir.path());
    }
    // Loading changes many controls but stays silent; a caller that needs an update has to trigger
    // it.
    EXPECT_EQ(updated.count(), 0);
    // The load options dialog follows the loaded de-ghosting values.
    EXPECT_EQ(host.copiesToLoadOptions, 1);
    EXPECT_EQ(other.m_pPresetComboBox->currentIndex(), 4);
    EXPECT_EQ(other.m_pOperatorList->currentRow(), 1);
    // The changed value comes back, not the 0.2 that preset entry 0 would give.
    EXPECT_EQ(other.m_pParameterSliders[0][2]->GetRelValue(), 0.3f);
    for (int k : {2, 3, 4})
        EXPECT_EQ(other.m_pParameterSliders[1][k]->GetRelValue(), dock.m_pParameterSliders[1][k]->GetRelValue());
    EXPECT_EQ(other.m_pSigmoidSlider->GetRelValue(), dock.m_pSigmoidSlider->GetRelValue());
    EXPECT_EQ(other.m_pDepthmapSmoothSlider->GetRelValue(), dock.m_pDepthmapSmoothSlider->GetRelValue());
    EXPECT_EQ(other.m_pDepthmapErodeSlider->GetRelValue(), dock.m_pDepthmapErodeSlider->GetRelValue());
    EXPECT_TRUE(other.m_pDepthmapInvertButton->isChecked());
    EXPECT_TRUE(other.m_pDeGhostGroupBox->isChecked());
    EXPECT_FALSE(other.m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(other.m_pDeGhostLocalComboBox->currentIndex(), 1);
    // Index 1 is restored although the combo is disabled, which follows from the loaded local box
    // being off.
    EXPECT_FALSE(other.m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_EQ(other.m_pDeGhostBlendSlider->GetRelValue(), dock.m_pDeGhostBlendSlider->GetRelValue());
    EXPECT_EQ(other.m_pDeGhostSlider->GetRelValue(), dock.m_pDeGhostSlider->GetRelValue());
    EXPECT_TRUE(other.m_pDeGhostPanoramaCheckBox->isChecked());
    EXPECT_TRUE(other.m_pDeGhostGradientButton[3]->isChecked());
    EXPECT_EQ(other.m_pDeGhostGradientSlider->GetRelValue(), dock.m_pDeGhostGradientSlider->GetRelValue());
    EXPECT_EQ(other.m_pDeGhostGradientMinimumSlider->GetRelValue(),
              dock.m_pDeGhostGradientMinimumSlider->GetRelValue());
}

// Moves the controls away from their load defaults and then loads settings without keys, so the
// values found afterwards come from the loader.
TEST(OperatorDock, ProjectWithoutKeysGivesTheLoadDefaults) {
    QTemporaryDir dir;
    HDROperatorDockWidget dock("HDR Algorithmen", IdleSeriesHost(), IdleWindowServices());
    Pick(dock, 2);
    dock.m_pSigmoidSlider->SetRelValue(0.9f);
    dock.m_pDepthmapInvertButton->setChecked(true);
    dock.m_pDeGhostGroupBox->setChecked(true);
    dock.m_pDeGhostPanoramaCheckBox->setChecked(true);
    dock.m_pDeGhostLocalComboBox->setCurrentIndex(0);
    {
        QSettings empty(dir.filePath("empty.ini"), QSettings::IniFormat);
        dock.LoadProject(empty, dir.path());
    }
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 0);
    // Entry 0 applied after the parameters were zeroed: operator row 0 with its preset.
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 0);
    // Entry 2 had set this slider to 0.5. Operator 1 is not active after the load, so no preset
    // replaces the zero.
    EXPECT_EQ(dock.m_pParameterSliders[1][3]->GetRelValue(), 0.0f);  // missing key: 0, not the default
    EXPECT_EQ(dock.m_pSigmoidSlider->GetRelValue(), 0.5f);
    EXPECT_EQ(dock.m_pDepthmapSmoothSlider->GetValue(), 50);
    EXPECT_EQ(dock.m_pDepthmapErodeSlider->GetValue(), 0);
    EXPECT_FALSE(dock.m_pDepthmapInvertButton->isChecked());
    EXPECT_FALSE(dock.m_pDeGhostGroupBox->isChecked());
    EXPECT_TRUE(dock.m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(dock.m_pDeGhostLocalComboBox->currentIndex(), 2);
    EXPECT_EQ(dock.m_pDeGhostBlendSlider->GetValue(), 100);
    EXPECT_EQ(dock.m_pDeGhostSlider->GetValue(), 50);
    EXPECT_EQ(dock.m_pDeGhostGradientSlider->GetValue(), 50);
    EXPECT_EQ(dock.m_pDeGhostGradientMinimumSlider->GetValue(), 0);
    EXPECT_TRUE(dock.m_pDeGhostPanoramaCheckBox->isChecked());  // unchanged
}

TEST(OperatorDock, DynamicRangeTextAndDepthMapReset) {
    // The EV figure fits log2(range + 1): 1 gives log2(2) = 1.00 and 1023 gives log2(1024) =
    // 10.00. It is padded to five characters, hence the blank before 1.00.
    EXPECT_EQ(HDROperatorDockWidget::dynamicRangeText(1.0f), "Dynamik: 1:1 ( 1.00 EV)");
    EXPECT_EQ(HDROperatorDockWidget::dynamicRangeText(1023.0f), "Dynamik: 1023:1 (10.00 EV)");
    CStubSeriesWindowsHost host;
    HDROperatorDockWidget dock("HDR Algorithmen", host, IdleWindowServices());
    // A marker text that makes it visible whether the next call writes to the label.
    dock.m_pDynamicRangeLabel->setText("x");
    dock.updateDynamicRangeLabel();  // no series: unchanged
    EXPECT_EQ(dock.m_pDynamicRangeLabel->text(), "x");
    host.hasSeries = true;
    dock.updateDynamicRangeLabel();
    EXPECT_EQ(dock.m_pDynamicRangeLabel->text(), "Dynamik: 1:1 ( 1.00 EV)");
    dock.m_pDynamicRangeLabel->setText("x");
    dock.m_pDepthmapSmoothSlider->SetValue(10);
    dock.m_pDepthmapErodeSlider->SetValue(30);
    dock.m_pDepthmapInvertButton->setChecked(true);
    dock.resetDepthMap();
    EXPECT_EQ(dock.m_pDepthmapSmoothSlider->GetValue(), 50);
    EXPECT_EQ(dock.m_pDepthmapErodeSlider->GetValue(), 0);
    EXPECT_FALSE(dock.m_pDepthmapInvertButton->isChecked());
    // A label without a picture returns a null pixmap of width 0, so this tells a curve that was
    // never drawn from one of the wrong size.
    ASSERT_NE(dock.m_pSigmoidCurveLabel->pixmap().width(), 0);
    EXPECT_EQ(dock.m_pSigmoidCurveLabel->pixmap().size(), QSize(296, 195));
}

