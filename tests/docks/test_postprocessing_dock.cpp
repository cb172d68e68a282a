// The post-processing dock: its timed construction and log, its start state and the state after
// a new project's reset, and the stack edits (add, copy, remove with and without the question,
// switching, reordering, the change thresholds of sliders and blend rows, the stack menu).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "dock_construction_steps.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_list_widgets.h"
#include "gui_services.h"
#include "hdrcollapsible.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_info_assistant.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// Switches the security questions on or off for one test.
class DockQuerySettings : public GUI::ISettingsProvider {
public:
    // On by default, so a test that removes something without changing this is asked.
    bool ask = true;
    bool AlwaysShowSecurityQueries() const override { return ask; }
};

// A dock with its construction log, a post-processing to edit and recording seams.
struct DockFixture {
    // The log, the questions and the usage codes are filled by callbacks that capture this
    // fixture, so the dock must not outlive it.
    QStringList log;
    std::unique_ptr<HDRPostProcessingDockWidget> dock;
    CPostProcessing pp;
    DockQuerySettings settings;
    int updates = 0;
    int modifiedUpdates = 0;  // updates asked while the modified flag was set
    QStringList questions;
    bool answer = true;
    QStringList usage;

    DockFixture() {
        // The sink is static and the lines are written inside the dock's constructor. It therefore
        // has to be set before the dock exists, and it is taken away at once so that no other dock
        // writes into this fixture.
        HDRPostProcessingDockWidget::logSink() = [this](const QString& line) { log.append(line); };
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
        HDRPostProcessingDockWidget::logSink() = nullptr;
        GUI::SetSettingsProvider(&settings);
        // Stands in for the question dialog, which would block a test. It records the title and
        // returns the answer chosen beforehand.
        dock->confirm = [this](const QString& title, const QString&) {
            questions.append(title);
            return answer;
        };
        // An update asked for without the modified flag is counted in updates only. The flag has
        // to be cleared here, otherwise one real change would make each later request look like a
        // recomputation.
        dock->requestUpdate = [this] {
            ++updates;
            if (pp.m_bModified) ++modifiedUpdates;
            pp.m_bModified = false;  // the main window computes and clears the flag
        };
        dock->reportUsage = [this](const char* code) { usage.append(QLatin1String(code)); };
    }
    ~DockFixture() {
        // Members are destroyed in reverse order, so the post-processing, the settings and the
        // recorders would go before the dock that refers to them. Resetting the dock first turns
        // that round, and the global settings pointer is cleared before its object dies.
        dock.reset();
        GUI::SetSettingsProvider(nullptr);
    }
    // The catalogue list item of a kernel.
    QListWidgetItem* catalogueItem(const char* kernel) {
        // The kernel name is compared exactly, and the search ends with null when no template
        // carries it.
        PPOperatorCatalogue& c = dock->catalogue();
        for (int i = 0; i < c.size(); ++i)
            if (c.templateOperator(i).Kernel == QLatin1String(kernel)) return c.item(i);
        return nullptr;
    }
    // Adds through the catalogue item, the way the dock's own lists do, and returns the new row of
    // the stack.
    QListWidgetItem* add(const char* kernel) {
        QListWidgetItem* item = catalogueItem(kernel);
        EXPECT_NE(item, nullptr) << kernel;
        return dock->addNewOperator(item);
    }
    QListWidget* stack() { return dock->stackList(); }
    int rows() { return stack()->count(); }
    // Meant to be called after the setup of a test and directly before the step under test. The
    // chosen answer and the construction log are left as they are.
    void resetCounters() {
        updates = modifiedUpdates = 0;
        questions.clear();
        usage.clear();
        // A flag left over from the setup would count the next plain update as a recomputation.
        pp.m_bModified = false;
    }
};

// A kernel of the shipped catalogue with at least one visible slider and a visible blend row.
QString DockKernelWithSlider(PPOperatorCatalogue& c, int* index) {
    // The first operator that has both kinds of row is taken. The two flags start anew for each
    // operator, so a slider of one and a blend row of another do not add up. The index is written
    // only on success; otherwise the name returned is empty.
    for (int i = 0; i < c.size(); ++i) {
        bool slider = false, combo = false;
        for (const PPCatalogueElement& el : c.elements(i)) {
            slider = slider || (el.kind == eSLIDER && el.visible && !el.hasTexture);
            combo = combo || (el.kind == eCOMBO && el.visible);
        }
        if (slider && combo) {
            *index = i;
            return c.templateOperator(i).Kernel;
        }
    }
    return QString();
}

}  // namespace

TEST(PostProcessingDock, ConstructionLogsTheStepsInOrderAroundTheCatalogueBlock) {
    DockFixture f;
    // A line such as " 12 ms - InitializeFilterStack" yields the 12 and the step's name. Lines of
    // other shapes are not steps.
    const QRegularExpression stepLine(QStringLiteral("^ (\\d+) ms - (.+)$"));
    QStringList steps;
    int total = 0;
    // A value of -1 means not seen, which makes the order checks below fail if a line is absent.
    int filterStackLine = -1, addEffectsLine = -1, blockStart = -1, blockEnd = -1;
    for (int i = 0; i < f.log.size(); ++i) {
        const QRegularExpressionMatch m = stepLine.match(f.log[i]);
        if (m.hasMatch()) {
            steps.append(m.captured(2));
            total += m.captured(1).toInt();
            if (m.captured(2) == QLatin1String("InitializeFilterStack")) filterStackLine = i;
            if (m.captured(2) == QLatin1String("AddEffectsToStackedWidget")) addEffectsLine = i;
        }
        // Only the first match is kept, so a later line with the same beginning cannot move the
        // start of the block.
        if (f.log[i].startsWith(QLatin1String(" init    ")) && blockStart < 0) blockStart = i;
        if (f.log[i].startsWith(QLatin1String(" total   "))) blockEnd = i;
        EXPECT_FALSE(f.log[i].startsWith(QLatin1String("Addon XML"))) << f.log[i].toStdString();
    }
    // The loop below reads 32 entries by index, so a shorter list has to stop the test here.
    ASSERT_EQ(steps.size(), 32) << f.log.join('\n').toStdString();
    for (int i = 0; i < 32; ++i) EXPECT_EQ(steps[i].toStdString(), DockTest::kConstructionSteps[i]) << i;
    // The catalogue's statistics block stands between the two step lines.
    EXPECT_LT(filterStackLine, blockStart);
    EXPECT_LT(blockStart, blockEnd);
    // The block has to end directly before this step line, with no other output in between.
    EXPECT_EQ(blockEnd + 1, addEffectsLine);
    // A distance of 9 between first and last line means a block of ten lines.
    EXPECT_EQ(blockEnd - blockStart, 9);
    // The timed log of the construction (speed itself is judged outside the tests).
    std::printf("dock construction: %d ms over the 32 steps\n", total);
}

TEST(PostProcessingDock, StartStateAfterConstruction) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    // The dock makes itself known through this global during construction.
    EXPECT_EQ(g_pPostProcessingDock, &d);
    EXPECT_EQ(d.currentPostProcessing(), nullptr);
    EXPECT_TRUE(d.finishModeButton()->isChecked());
    EXPECT_FALSE(d.expertModeButton()->isChecked());
    EXPECT_EQ(d.finishModeButton()->text(), "Finalisieren");
    EXPECT_EQ(d.expertModeButton()->text(), "Experte");
    EXPECT_EQ(f.rows(), 0);
    EXPECT_TRUE(d.stackActive().isEmpty());
    // One page and one list item per catalogue entry.
    const int size = d.catalogue().size();
    EXPECT_GT(size, 100);
    EXPECT_EQ(d.parameterPages()->count(), size);
    // Each entry gets one list item, either under tone mapping or under the effects, so the two
    // counts add up to the number of pages.
    EXPECT_EQ(d.tonemappingList()->count() + d.effectList()->count(), size);
    // Titles with their counts; a one-row stack list at 1920 pixels.
    EXPECT_EQ(d.stackGroupBox()->title(), "gewählte Filter (0/0)");
    // One argument fills both places, because arg replaces each occurrence of the same marker.
    EXPECT_EQ(d.effectSection()->title(),
              QStringLiteral("Post-Processing Filter (%1/%1)").arg(d.effectList()->count()));
    // An empty stack keeps the height of one row: (int)(17.9 * 1) + 2 = 19. With n rows the factor
    // is n + 1.
    EXPECT_EQ(d.stackList()->height(), 19);
    // Finish mode: the panels of finishing, not the lists, the stack or the pages.
    EXPECT_TRUE(d.effectSection()->isHidden());
    // The dock is never shown here, so isVisible would be false for all of these. isHidden tells
    // only whether the widget itself has been hidden.
    EXPECT_TRUE(d.tonemappingSection()->isHidden());
    EXPECT_TRUE(d.stackGroupBox()->isHidden());
    EXPECT_TRUE(d.parameterPages()->isHidden());
    EXPECT_TRUE(d.infoArea()->isHidden());
    EXPECT_FALSE(d.panel("InitializeFilmtypes")->isHidden());
    EXPECT_TRUE(d.panel("InitializeGreyConversion")->isHidden());
    // The information assistant says that nothing special is on.
    for (int i = 0; i < ePP_INFO_COUNT; ++i) EXPECT_TRUE(d.infoRowLabel(i)->isHidden()) << i;
    EXPECT_FALSE(d.noSpecialFunctionsLabel()->isHidden());
    // Neutral panel values while the panels are stand-ins.
    EXPECT_EQ(d.colorTonesType(), 0);
    EXPECT_EQ(d.virtualDetailCategories(), 0);
    EXPECT_EQ(d.selectedLutSize(), 17);
    EXPECT_EQ(d.grainAnalogFormCode(), 0);
    EXPECT_FALSE(d.isLUTActive());
    // The lookup ignores case: the kernel is found by its lower-case spelling.
    EXPECT_TRUE(d.hasKernel(d.catalogue().templateOperator(0).Kernel.toLower()));
    EXPECT_FALSE(d.hasKernel("MP_calcPixelNoSuchThing"));
    // Intensity in the middle; radar at its start values.
    EXPECT_FLOAT_EQ(d.intensitySlider()->GetRelValue(), 0.5f);
    EXPECT_FLOAT_EQ(d.radarState().actualX, 0.5f);
    EXPECT_FALSE(d.radarState().locked);
    QString info1, info2;
    d.getInfoText(info1);
    d.getInfoText(info2);
    // Two calls on an unchanged dock have to give the same text.
    EXPECT_EQ(info1, info2);
    EXPECT_TRUE(info1.endsWith("</br>"));
}

TEST(PostProcessingDock, ExpertModeShowsListsStackAndPagesOnlyWithRows) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.expertModeButton()->click();
    EXPECT_TRUE(d.expertModeButton()->isChecked());
    EXPECT_FALSE(d.finishModeButton()->isChecked());
    EXPECT_FALSE(d.effectSection()->isHidden());
    // The tone mapping section stays hidden in this mode too; switching modes reveals only the
    // effects.
    EXPECT_TRUE(d.tonemappingSection()->isHidden());
    EXPECT_FALSE(d.stackGroupBox()->isHidden());
    EXPECT_FALSE(d.infoArea()->isHidden());
    EXPECT_TRUE(d.panel("InitializeFilmtypes")->isHidden());
    EXPECT_TRUE(d.parameterPages()->isHidden());  // no row yet
    d.setPostProcessing(&f.pp);
    f.add("MP_calcPixelSharpen");
    EXPECT_FALSE(d.parameterPages()->isHidden());
    // The pages follow the row count: they appear with the first row and disappear again with the
    // last.
    d.removeOperator(d.stackList()->item(0));
    EXPECT_TRUE(d.parameterPages()->isHidden());
    d.finishModeButton()->click();
    EXPECT_TRUE(d.stackGroupBox()->isHidden());
    EXPECT_FALSE(d.panel("InitializeFilmtypes")->isHidden());
}

TEST(PostProcessingDock, NewProjectResetReturnsToTheStartState) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.radarState().locked = true;
    d.updateRadar(0.3f, 0.2f);
    EXPECT_FLOAT_EQ(d.radarState().actualX, 0.5f);  // locked: only the last position moves
    EXPECT_FLOAT_EQ(d.radarState().lastX, 0.3f);
    d.radarState().locked = false;
    d.updateRadar(0.3f, 0.2f);
    // The position is scaled by the preview reduction and limited to 1, and the expected value
    // repeats both steps because the reduction is not fixed in this test.
    EXPECT_FLOAT_EQ(d.radarState().actualX, 0.3f * MP_UI_GetPreviewReduction() > 1.0f ? 1.0f
                                                                                     : 0.3f * MP_UI_GetPreviewReduction());
    d.updateRadar(0.0f, 0.0f);  // y = 0 leaves the actual position
    // The last position takes the zero, while the actual position keeps the value of the call
    // before.
    EXPECT_FLOAT_EQ(d.radarState().lastY, 0.0f);
    EXPECT_GT(d.radarState().actualY, 0.0f);
    // What a new project calls.
    d.clearRadar();
    d.resetRadarState();
    d.clickAllFiltersButton();
    d.checkColorModuleButton();
    d.resetSelectivePainterButtons();
    // A fresh state object supplies the expected values, so the comparison follows its defaults
    // when they change.
    const HDRPostProcessingDockWidget::RadarState start;
    EXPECT_FLOAT_EQ(d.radarState().actualX, start.actualX);
    EXPECT_FLOAT_EQ(d.radarState().actualY, start.actualY);
    EXPECT_FLOAT_EQ(d.radarState().lastX, start.lastX);
    EXPECT_EQ(d.radarState().mode, 0);
    EXPECT_FALSE(d.radarState().locked);
    EXPECT_EQ(f.rows(), 0);
    EXPECT_TRUE(d.finishModeButton()->isChecked());
}

TEST(PostProcessingDock, StackEditsWithoutPostProcessingDoNothing) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    // Without a post-processing there is no record to create, so no row may appear either and the
    // result is null.
    EXPECT_EQ(d.addNewOperator(f.catalogueItem("MP_calcPixelSharpen")), nullptr);
    d.removeAllOperators();
    d.parameterValueChanged();
    // This is a valid order for two rows, yet with neither rows nor records there is nothing it
    // may touch.
    g_stackRowOrder = {1, 0};
    d.operatorOrderChanged();
    EXPECT_EQ(f.rows(), 0);
    EXPECT_EQ(f.updates, 0);
    // Removing all must not even ask when no post-processing is set.
    EXPECT_TRUE(f.questions.isEmpty());
}

TEST(PostProcessingDock, AddingTwiceGivesTwoIndependentActiveRows) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    // Handing over the post-processing is part of the setup and must not enter the counts.
    f.resetCounters();
    f.add("MP_calcPixelSharpen");
    f.add("MP_calcPixelSharpen");
    ASSERT_EQ(f.rows(), 2);
    ASSERT_EQ(f.pp.m_vOperators.size(), 2u);
    EXPECT_EQ(f.updates, 2);
    // Both additions set the modified flag, because a new row is active and changes the picture at
    // once.
    EXPECT_EQ(f.modifiedUpdates, 2);
    EXPECT_EQ(f.usage, QStringList({"0702_AddNewEffect", "0702_AddNewEffect"}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(f.stack()->item(i)->checkState(), Qt::Checked);
        EXPECT_TRUE(f.pp.m_vOperators[i].bActive);
        EXPECT_EQ(f.pp.m_vOperators[i].Kernel, "MP_calcPixelSharpen");
    }
    // The row added last becomes the current one.
    EXPECT_EQ(f.stack()->currentRow(), 1);
    // Independent records with the catalogue's defaults.
    PPOperator expected;
    // Builds a reference record from the catalogue entry that belongs to row 0, so the expected
    // parameters are not written out here.
    ASSERT_TRUE(d.catalogue().newOperator(d.catalogueIndexOfRow(0), &expected));
    ASSERT_EQ(f.pp.m_vOperators[0].params.size(), expected.params.size());
    for (size_t k = 0; k < expected.params.size(); ++k)
        EXPECT_EQ(f.pp.m_vOperators[0].params[k].eType, expected.params[k].eType) << k;
    // Both rows come from the same template. A shared value array would show the change in the
    // second record as well.
    f.pp.m_vOperators[0].params[0].pfValues[0] = 0.9f;
    EXPECT_NE(f.pp.m_vOperators[1].params[0].pfValues[0], 0.9f);
    // The title gives the active rows first, then all rows.
    EXPECT_EQ(d.stackGroupBox()->title(), "gewählte Filter (2/2)");
    // Two rows give (int)(17.9 * 3) + 2 = 55 pixels, one row more than is filled.
    EXPECT_EQ(d.stackList()->height(), (int)(17.9 * 3) + 2);
}

TEST(PostProcessingDock, CopyingAnInactiveRowGivesAnActiveCopyAtTheEnd) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    f.add("MP_calcPixelSharpen");
    f.add("MP_calcPixelVignette");
    // A value changed from the default shows whether the copy is made from the row's record or
    // from the catalogue.
    f.pp.m_vOperators[0].params[0].pfValues[0] = 0.75f;
    f.stack()->item(0)->setCheckState(Qt::Unchecked);  // through itemChanged
    EXPECT_FALSE(f.pp.m_vOperators[0].bActive);
    f.resetCounters();
    d.copyOperator(f.stack()->item(0));
    // The test stops here if the copy is absent, because row 2 is read below.
    ASSERT_EQ(f.rows(), 3);
    EXPECT_EQ(f.stack()->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(f.stack()->item(2)->text(), f.stack()->item(0)->text());
    EXPECT_TRUE(f.pp.m_vOperators[2].bActive);
    EXPECT_EQ(f.pp.m_vOperators[2].Kernel, "MP_calcPixelSharpen");
    EXPECT_FLOAT_EQ(f.pp.m_vOperators[2].params[0].pfValues[0], 0.75f);
    EXPECT_EQ(f.usage, QStringList({"0705_CopyEffect"}));
    EXPECT_EQ(f.modifiedUpdates, 1);
    // The vignette and the copy are active while the original stays off, which makes two of three.
    EXPECT_EQ(d.stackGroupBox()->title(), "gewählte Filter (2/3)");
}

TEST(PostProcessingDock, RemovingAsksWhenQueriesAreOnAndRecomputesOnlyForCheckedRows) {
    struct Case {
        bool checked;
        bool queries;
        bool answer;
        int rowsAfter;
        int questions;
        int modifiedUpdates;
    };
    // An unchecked row adds nothing to the picture, so taking it out needs no recomputation,
    // whether the question is asked or not.
    const Case cases[] = {
        {true, true, true, 1, 1, 1},    // asked, yes: removed and recomputed
        {true, true, false, 2, 1, 0},   // asked, no: stays
        {false, true, true, 1, 1, 0},   // unchecked row: removed without recomputing
        {true, false, false, 1, 0, 1},  // queries off: removed at once
        {false, false, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        DockFixture f;
        HDRPostProcessingDockWidget& d = *f.dock;
        d.setPostProcessing(&f.pp);
        f.add("MP_calcPixelSharpen");
        f.add("MP_calcPixelVignette");
        // Unchecking can itself ask for an update, so it has to happen before the counters are
        // reset.
        if (!c.checked) f.stack()->item(0)->setCheckState(Qt::Unchecked);
        f.settings.ask = c.queries;
        f.answer = c.answer;
        f.resetCounters();
        d.removeOperator(f.stack()->item(0));
        // The three flags form the failure label: "110" is a checked row, queries on, answered
        // with no.
        const std::string label = std::to_string(c.checked) + std::to_string(c.queries) + std::to_string(c.answer);
        EXPECT_EQ(f.rows(), c.rowsAfter) << label;
        EXPECT_EQ((int)f.pp.m_vOperators.size(), c.rowsAfter) << label;
        EXPECT_EQ(f.questions.size(), c.questions) << label;
        EXPECT_EQ(f.modifiedUpdates, c.modifiedUpdates) << label;
        // Row 0 was the sharpen row, so a correct removal leaves the vignette record in first
        // place.
        if (c.rowsAfter == 1) {
            EXPECT_EQ(f.pp.m_vOperators[0].Kernel, "MP_calcPixelVignette") << label;
        }
        // The dock keeps a separate list of active states, and it has to shrink together with the
        // rows.
        EXPECT_EQ(d.stackActive().size(), f.rows()) << label;
    }
}

TEST(PostProcessingDock, RemovingAllAsksOnceAndEmptiesBothHalves) {
    for (const bool yes : {false, true}) {
        DockFixture f;
        HDRPostProcessingDockWidget& d = *f.dock;
        d.setPostProcessing(&f.pp);
        f.add("MP_calcPixelSharpen");
        f.add("MP_calcPixelVignette");
        f.answer = yes;
        f.resetCounters();
        d.removeAllOperators();
        // One question covers the whole stack, however many rows it has, and it is asked before
        // anything is removed.
        EXPECT_EQ(f.questions, QStringList({"Alle Operatoren entfernen"}));
        EXPECT_EQ(f.rows(), yes ? 0 : 2);
        EXPECT_EQ(f.pp.m_vOperators.size(), yes ? 0u : 2u);
        EXPECT_EQ(f.modifiedUpdates, yes ? 1 : 0);
        // The usage code is reported only once the removal really happens, not when the user
        // declines.
        EXPECT_EQ(f.usage.size(), yes ? 1 : 0);
    }
}

TEST(PostProcessingDock, SliderChangesRecomputeFromTheThresholdOn) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    int index = -1;
    // The operator is searched for instead of named, so the test holds for any catalogue that has
    // a fitting entry.
    const QString kernel = DockKernelWithSlider(d.catalogue(), &index);
    ASSERT_FALSE(kernel.isEmpty());
    d.addNewOperator(d.catalogue().item(index));
    PPOperatorControls& controls = d.catalogue().controls(index);
    auto* slider = static_cast<HDRSlider*>(controls.apSlider[0]);
    struct Case {
        float below;  // how far the stored value lies below the slider's
        bool checked;
        int updates;
        int modifiedUpdates;
    };
    // The threshold lies between 0.00019 and 0.00021. Below it an active row still asks for an
    // update but leaves the modified flag off; above it the flag is set too. An unchecked row asks
    // for nothing, even at a distance of 0.5.
    const Case cases[] = {{0.0f, true, 1, 0},        {0.0001f, true, 1, 0},  {0.00019f, true, 1, 0},
                          {0.00021f, true, 1, 1},    {0.01f, true, 1, 1},    {0.5f, true, 1, 1},
                          {0.5f, false, 0, 0},       {0.0001f, false, 0, 0}};
    for (const Case& c : cases) {
        // Switching the row may ask for an update of its own, so this stands before the reset of
        // the counters.
        f.stack()->item(0)->setCheckState(c.checked ? Qt::Checked : Qt::Unchecked);
        slider->SetRelValueNoSignal(0.6f);
        // The value is read back because the slider may not hold exactly the 0.6 it was given. The
        // distance is then measured from what it really shows.
        const float shown = slider->GetRelValue();
        f.pp.m_vOperators[0].params[0].pfValues[0] = shown - c.below;
        f.resetCounters();
        // The slider was set silently, so the signal is sent by hand and the dock compares the
        // prepared record with the slider exactly once.
        emit slider->valueUpdated();
        EXPECT_EQ(f.updates, c.updates) << c.below << " " << c.checked;
        EXPECT_EQ(f.modifiedUpdates, c.modifiedUpdates) << c.below << " " << c.checked;
        EXPECT_FLOAT_EQ(f.pp.m_vOperators[0].params[0].pfValues[0], shown);  // stored in any case
    }
}

TEST(PostProcessingDock, BlendChangesOnUncheckedRowsStoreWithoutUpdate) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    int index = -1;
    ASSERT_FALSE(DockKernelWithSlider(d.catalogue(), &index).isEmpty());
    d.addNewOperator(d.catalogue().item(index));
    QComboBox* combo = d.catalogue().controls(index).apComboBox[0];
    const size_t slot = f.pp.m_vOperators[0].params.size() - 2;  // the blend pair precedes the regions
    ASSERT_EQ(f.pp.m_vOperators[0].params[slot].eType, eCOMBO);
    // The unchecked pass comes first and leaves the combo box on its new entry; the checked pass
    // goes on from there.
    for (const bool checked : {false, true}) {
        f.stack()->item(0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        f.resetCounters();
        const int next = combo->currentIndex() + (checked ? 3 : 2);
        combo->setCurrentIndex(next);  // past a separator if there is one: any mode but the first
        // The stored mode is the item's data and not its index, because separators take up indexes
        // as well.
        const int mode = combo->currentData(Qt::UserRole).toInt();
        // The choice is stored in the record for unchecked rows too, so it is there when the row
        // is switched on later.
        EXPECT_EQ((int)f.pp.m_vOperators[0].params[slot].pfValues[0], mode) << checked;
        EXPECT_EQ(f.updates, checked ? 1 : 0);
        EXPECT_EQ(f.modifiedUpdates, checked ? 1 : 0);
    }
}

TEST(PostProcessingDock, ActivationButtonsAndUpToThisWithoutSelection) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    for (int i = 0; i < 4; ++i) f.add("MP_calcPixelSharpen");
    // Writes the check states from top to bottom as a string, so "1000" means that only the first
    // row is on.
    const auto states = [&f] {
        std::string s;
        for (int i = 0; i < f.rows(); ++i) s += f.stack()->item(i)->checkState() == Qt::Checked ? '1' : '0';
        return s;
    };
    f.stack()->clearSelection();
    // The last row added is still the current one, but the button goes by the selection. With
    // none, the first row is the limit and only it stays on.
    d.activationButton(1)->click();
    EXPECT_EQ(states(), "1000");
    f.stack()->item(2)->setSelected(true);
    // With row 2 selected, the rows 0 to 2 are switched on and the one below is switched off.
    d.activationButton(1)->click();
    EXPECT_EQ(states(), "1110");
    // Button 2 keeps only the selected row.
    d.activationButton(2)->click();
    EXPECT_EQ(states(), "0010");
    d.activationButton(3)->click();
    EXPECT_EQ(states(), "0000");
    d.activationButton(0)->click();
    EXPECT_EQ(states(), "1111");
    // The check marks alone are not enough: the records have to carry the same state.
    for (const PPOperator& op : f.pp.m_vOperators) EXPECT_TRUE(op.bActive);
}

TEST(PostProcessingDock, StackMenuEntriesFollowTheRowPosition) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    // The menu is filled but never opened, since an open menu would wait for input. Each separator
    // becomes a "-", so grouping is compared along with order.
    const auto entries = [&f](QListWidgetItem* item) {
        QMenu menu;
        static_cast<_QListWidget*>(f.stack())->fillContextMenu(&menu, item);
        QStringList texts;
        for (QAction* a : menu.actions()) texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts.join('|').toStdString();
    };
    f.add("MP_calcPixelSharpen");
    // A single row is first and last at once, so neither of the two move entries is offered.
    const std::string only =
        "deaktivieren|-|m_pFilterAllActivateAct|m_pFilterAllToggleAct|m_pFilterAllSingleAct|"
        "m_pFilterAllDeactivateAct|-|kopieren|zurücksetzen|-|entfernen|alle entfernen";
    EXPECT_EQ(entries(f.stack()->item(0)), only);
    f.add("MP_calcPixelSharpen");
    f.add("MP_calcPixelSharpen");
    f.stack()->item(0)->setCheckState(Qt::Unchecked);
    // This middle part is the same for each row; only the switch in front and the move entries
    // behind it depend on state and position.
    const std::string head =
        "|-|m_pFilterAllActivateAct|m_pFilterAllToggleAct|m_pFilterAllSingleAct|m_pFilterAllDeactivateAct|-|"
        "kopieren|zurücksetzen|-|";
    // The row was unchecked above, so its first entry offers to switch it on. As the first row it
    // can only move to the end.
    EXPECT_EQ(entries(f.stack()->item(0)), "aktivieren" + head + "zum Listenende|-|entfernen|alle entfernen");
    EXPECT_EQ(entries(f.stack()->item(1)),
              "deaktivieren" + head + "zum Listenanfang|zum Listenende|-|entfernen|alle entfernen");
    // The last row can only move to the start.
    EXPECT_EQ(entries(f.stack()->item(2)), "deaktivieren" + head + "zum Listenanfang|-|entfernen|alle entfernen");
    // Without a row under the pointer only the entries that concern the whole stack remain.
    EXPECT_EQ(entries(nullptr), "m_pFilterAllActivateAct|m_pFilterAllDeactivateAct|-|alle entfernen");
}

TEST(PostProcessingDock, MovingRowsReordersTheRecords) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    f.add("MP_calcPixelSharpen");
    f.add("MP_calcPixelVignette");
    f.add("MP_calcPixelSharpen");
    f.pp.m_vOperators[2].params[0].pfValues[0] = 0.125f;  // tells the two sharpen rows apart
    auto* list = static_cast<_QListWidget*>(f.stack());
    int orderSignals = 0;
    QObject::connect(list, &_QListWidget::orderChanged, [&orderSignals] { ++orderSignals; });
    f.resetCounters();
    // True moves the row to the top, false to the end.
    list->moveItem(list->item(2), true);  // the last row to the top
    EXPECT_EQ(orderSignals, 1);
    // Position i holds the former index of the row now standing there: the former row 2 leads,
    // followed by 0 and 1.
    EXPECT_EQ(g_stackRowOrder, QVector<int>({2, 0, 1}));
    EXPECT_EQ(list->currentRow(), 0);
    ASSERT_EQ(f.pp.m_vOperators.size(), 3u);
    EXPECT_FLOAT_EQ(f.pp.m_vOperators[0].params[0].pfValues[0], 0.125f);
    // The vignette was row 1 and has slipped to the end, so the records followed the list and not
    // only the marked one moved.
    EXPECT_EQ(f.pp.m_vOperators[2].Kernel, "MP_calcPixelVignette");
    EXPECT_EQ(f.modifiedUpdates, 1);  // the current row is checked
    list->moveItem(list->item(0), true);  // already on top: no order change
    EXPECT_EQ(orderSignals, 1);
    list->moveItem(list->item(0), false);
    // The order always refers to the rows before this move, not to the first arrangement of the
    // test: the rows 1 and 2 move up and the former row 0 goes last.
    EXPECT_EQ(g_stackRowOrder, QVector<int>({1, 2, 0}));
    EXPECT_EQ(f.pp.m_vOperators[2].params[0].pfValues[0], 0.125f);
}

TEST(PostProcessingDock, ARowOrderThatIsNoPermutationIsIgnored) {
    // The cases are a duplicate, a list that is too short, an index past the end, a negative index
    // and a list that is too long. Applying any of them would lose or double a record, or read
    // outside the stack.
    const QVector<int> bad[] = {{0, 0, 1}, {0, 1}, {0, 1, 3}, {-1, 0, 1}, {0, 1, 2, 3}};
    for (const QVector<int>& order : bad) {
        DockFixture f;
        HDRPostProcessingDockWidget& d = *f.dock;
        d.setPostProcessing(&f.pp);
        f.add("MP_calcPixelSharpen");
        f.add("MP_calcPixelVignette");
        f.add("MP_calcPixelSharpen");
        // The global is set after the rows are added, directly before the call, so that nothing in
        // the setup can replace it.
        g_stackRowOrder = order;
        f.resetCounters();
        d.operatorOrderChanged();
        ASSERT_EQ(f.pp.m_vOperators.size(), 3u);
        // The vignette still in the middle and no update asked for show that the order was dropped
        // as a whole and not applied in part.
        EXPECT_EQ(f.pp.m_vOperators[1].Kernel, "MP_calcPixelVignette");
        EXPECT_EQ(f.updates, 0);
    }
}

TEST(PostProcessingDock, HandOverBuildsRowsWithCurrentNamesAndSkipsUnknownIds) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    PPOperatorCatalogue& c = d.catalogue();
    PPOperator known;
    ASSERT_TRUE(c.newOperator(c.catalogueIndexOf(PPOperatorId("MP_calcPixelVignette")), &known));
    // A stored name can differ from the catalogue's. The hand-over finds the operator by its id
    // and has to replace this text.
    known.name = "Vignette (stored in another language)";
    known.bActive = false;
    PPOperator unknown = known;
    unknown.Kernel = "MP_calcPixelNotThere";
    // The id is renewed along with the kernel, otherwise the record would still be found as the
    // vignette.
    unknown.id = PPOperatorId(unknown.Kernel);
    // The unknown record stands in the middle, so the one behind it has to move up to row 1 with
    // its own active state.
    f.pp.m_vOperators = {known, unknown, known};
    f.pp.m_vOperators[2].bActive = true;
    f.log.clear();
    // The fixture removed its sink after the construction, so a new one is needed to catch the
    // message about the unknown operator.
    HDRPostProcessingDockWidget::logSink() = [&f](const QString& line) { f.log.append(line); };
    d.setPostProcessing(&f.pp);
    HDRPostProcessingDockWidget::logSink() = nullptr;
    ASSERT_EQ(f.rows(), 2);
    // The unknown record is removed from the post-processing too. Rows and records share their
    // indexes, and a record without a row would shift all that follow.
    ASSERT_EQ(f.pp.m_vOperators.size(), 2u);
    EXPECT_EQ(f.log.filter("MP_calcPixelNotThere").size(), 1);
    EXPECT_EQ(f.stack()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.stack()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(f.pp.m_vOperators[0].name, c.item(c.catalogueIndexOf(known.id))->text());
    EXPECT_EQ(d.currentPostProcessing(), &f.pp);
    EXPECT_EQ(f.updates, 0);  // handing over computes nothing by itself
    // An empty post-processing leaves an empty stack.
    CPostProcessing empty;
    d.setPostProcessing(&empty);
    EXPECT_EQ(f.rows(), 0);
}

TEST(PostProcessingDock, DroppedOrdersAreRecordedAsFormerRows) {
    // What a drop leaves behind, as the order of the former rows 0..3.
    struct Case {
        std::vector<int> after;
        bool signal;
    };
    // In {3, 0, 1, 2} the last row was dropped at the top. In {0, 2, 3, 1} row 1 was dropped at
    // the end.
    const Case cases[] = {{{0, 1, 2, 3}, false}, {{1, 0, 2, 3}, true}, {{3, 0, 1, 2}, true}, {{0, 2, 3, 1}, true}};
    for (const Case& c : cases) {
        DockFixture f;
        HDRPostProcessingDockWidget& d = *f.dock;
        d.setPostProcessing(&f.pp);
        for (const char* k : {"MP_calcPixelSharpen", "MP_calcPixelVignette", "MP_calcPixelSharpen", "MP_calcPixelVignette"})
            f.add(k);
        // Each record gets a value of its own, 0.1 to 0.4, because the kernels repeat and could
        // not tell the rows apart.
        for (int i = 0; i < 4; ++i) f.pp.m_vOperators[i].params[0].pfValues[0] = 0.1f * (float)(i + 1);
        auto* list = static_cast<_QListWidget*>(f.stack());
        int signals_ = 0;
        QObject::connect(list, &_QListWidget::orderChanged, [&signals_] { ++signals_; });
        // The former order has to be saved before the list is rebuilt, since the rows are
        // identified by their item pointers.
        const QList<QListWidgetItem*> before = list->itemOrder();
        // Without the block the dock would react to each item taken out and put back, and not to
        // the finished order. The items survive in between because takeItem hands them to the
        // caller and addItem gives them back to the list.
        const bool blocked = list->blockSignals(true);
        while (list->count() > 0) list->takeItem(0);
        for (int from : c.after) list->addItem(before[from]);
        list->blockSignals(blocked);
        f.resetCounters();
        // The former index of each row is worked out from the saved pointers, and the signal is
        // sent only if at least one row has moved.
        list->recordRowOrder(before);
        EXPECT_EQ(signals_, c.signal ? 1 : 0);
        // The order is recorded for the unchanged case as well, as 0, 1, 2, 3.
        EXPECT_EQ(std::vector<int>(g_stackRowOrder.begin(), g_stackRowOrder.end()), c.after);
        // For {3, 0, 1, 2} the first record has to carry 0.1 * 4 = 0.4, the value of the former
        // row 3.
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(f.pp.m_vOperators[i].params[0].pfValues[0], 0.1f * (float)(c.after[i] + 1)) << i;
    }
}

TEST(PostProcessingDock, ResetReturnsToDefaultsAndRecomputesOnlyCheckedRows) {
    for (const bool checked : {true, false}) {
        DockFixture f;
        HDRPostProcessingDockWidget& d = *f.dock;
        d.setPostProcessing(&f.pp);
        f.add("MP_calcPixelSharpen");
        // A copy of the record as it was added serves as the expected default, taken before the
        // value is changed.
        const PPOperator fresh = f.pp.m_vOperators[0];
        f.pp.m_vOperators[0].params[0].pfValues[0] = 0.93f;
        if (!checked) f.stack()->item(0)->setCheckState(Qt::Unchecked);
        f.resetCounters();
        d.resetOperator(f.stack()->item(0));
        // The value returns to its default whether or not the row is checked; only the
        // recomputation depends on that.
        EXPECT_FLOAT_EQ(f.pp.m_vOperators[0].params[0].pfValues[0], fresh.params[0].pfValues[0]);
        EXPECT_EQ(f.modifiedUpdates, checked ? 1 : 0);
        // A reset neither asks nor reports usage, in contrast to a removal.
        EXPECT_TRUE(f.questions.isEmpty());
        EXPECT_TRUE(f.usage.isEmpty());
    }
}

TEST(PostProcessingDock, ContextSwitchAndDoubleClicksReachTheEdits) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    QListWidget* effects = d.effectList();
    ASSERT_GT(effects->count(), 0);
    // The signals are sent directly, so the test covers the connection to the edit and not the
    // handling of the mouse.
    emit effects->itemDoubleClicked(effects->item(0));  // adds at the end and selects it
    emit effects->itemDoubleClicked(effects->item(1));
    ASSERT_EQ(f.rows(), 2);
    EXPECT_EQ(f.stack()->currentRow(), 1);
    EXPECT_EQ(f.stack()->item(1)->text(), effects->item(1)->text());
    // "deaktivieren" from the row's menu switches the operator off.
    QMenu menu;
    static_cast<_QListWidget*>(f.stack())->fillContextMenu(&menu, f.stack()->item(0));
    f.resetCounters();
    // The switch is the first entry of a row's menu. Triggering it has to change the record and
    // not just the check mark.
    menu.actions().first()->trigger();
    EXPECT_FALSE(f.pp.m_vOperators[0].bActive);
    EXPECT_EQ(f.modifiedUpdates, 1);
    EXPECT_EQ(d.stackGroupBox()->title(), "gewählte Filter (1/2)");
    // Double-clicking a stack row removes it after the question.
    f.answer = true;
    emit f.stack()->itemDoubleClicked(f.stack()->item(0));
    EXPECT_EQ(f.rows(), 1);
    // The reset of the counters above came before the removal, so this list holds its question
    // alone.
    EXPECT_EQ(f.questions, QStringList({"Operator entfernen"}));
}

TEST(PostProcessingDock, AddonCataloguesAreCheckedReadAndLogged) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    QTemporaryDir settings;
    // The slash at the end matters, because the paths below are made by appending to this string.
    const QString root = settings.path() + "/";
    ASSERT_TRUE(QDir(root).mkpath("Addons/xml"));
    const auto write = [&root](const char* name, const char* text) {
        QFile file(root + "Addons/xml/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("good.xml", R"(<operators><operator visible="1" version="0" name="Extra" kernel="MP_calcPixelAddonExtra" type="color">
        <slider visible="1" version="0" name="A" low="" high="" unit="" min="0" max="10" default="0.5" grating="0" isradius="0" style="" tooltip="t"/>
        </operator></operators>)");
    // The text breaks off inside a tag, so the file exists and opens but cannot be parsed.
    write("broken.xml", "<operators><operator");
    // A catalogue beside the add-on folder that a crafted name could reach.
    QFile outside(root + "Addons/outside.xml");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(R"(<operators><operator visible="1" version="0" name="Out" kernel="MP_calcPixelOutside" type="color"/></operators>)");
    // Closing writes the buffered text out. The file is then complete and readable, so only its
    // name can be the reason for turning it down.
    outside.close();
    struct Case {
        const char* name;
        int added;
        const char* logStart;  // null: no line at all
    };
    // An absent file is normal and stays silent, while an unreadable one is logged as an error.
    // Names with a forward or backward slash are refused before anything is added, and that
    // includes "sub/good.xml", which does not lead out of the folder.
    const Case cases[] = {{"missing.xml", 0, nullptr},
                          {"broken.xml", 0, "ERROR in "},
                          {"../outside.xml", 0, "Addon XML name refused"},
                          {"..\\outside.xml", 0, "Addon XML name refused"},
                          {"sub/good.xml", 0, "Addon XML name refused"},
                          {"good.xml", 1, "Addon XML "}};
    for (const Case& c : cases) {
        QStringList lines;
        // The sink captures a list that lives for one pass only, so it is removed again before the
        // pass ends.
        HDRPostProcessingDockWidget::logSink() = [&lines](const QString& line) { lines.append(line); };
        const int pages = d.parameterPages()->count();
        EXPECT_EQ(d.loadAddonCatalogue(root, c.name), c.added) << c.name;
        HDRPostProcessingDockWidget::logSink() = nullptr;
        // Each operator added brings one parameter page, and a refused or broken file must not
        // leave one behind.
        EXPECT_EQ(d.parameterPages()->count(), pages + c.added) << c.name;
        if (!c.logStart) {
            EXPECT_TRUE(lines.isEmpty()) << c.name;
            // The check below reads the first line, which does not exist in the silent case.
            continue;
        }
        ASSERT_FALSE(lines.isEmpty()) << c.name;
        EXPECT_TRUE(lines.first().startsWith(c.logStart)) << lines.first().toStdString();
    }
    EXPECT_TRUE(d.hasKernel("MP_calcPixelAddonExtra"));
    EXPECT_FALSE(d.hasKernel("MP_calcPixelOutside"));
    // The new operator can be stacked like the embedded ones.
    d.setPostProcessing(&f.pp);
    const PPOperatorCatalogue& c = d.catalogue();
    ASSERT_NE(d.addNewOperator(c.item(c.catalogueIndexOf(PPOperatorId("MP_calcPixelAddonExtra")))), nullptr);
    ASSERT_EQ(f.pp.m_vOperators.size(), 1u);
    // The entry declares one slider and nothing else, so the record has one parameter and no blend
    // pair.
    EXPECT_EQ(f.pp.m_vOperators[0].params.size(), 1u);
    // The default of 0.5 arrives unchanged; the slider's range of 0 to 10 does not scale it.
    EXPECT_FLOAT_EQ(f.pp.m_vOperators[0].params[0].pfValues[0], 0.5f);
}

TEST(PostProcessingDock, APluggedPanelTakesItsStepsPlaceAndFollowsTheModes) {
    // A film-type panel with the combo box the accessors read by name.
    HDRPostProcessingDockWidget::setPanelFactory("InitializeFilmtypes", [](HDRPostProcessingDockWidget* dock) {
        // The dock is given as parent and so owns the panel and the combo box in it.
        auto* box = new QGroupBox(dock);
        box->setObjectName("TestFilmPanel");
        auto* combo = new QComboBox(box);
        combo->setObjectName("PostProcessingDock/FilmTypeComboBox");
        // The film type is the item's data. The values 0 and 7 differ from a plain count, so
        // reading the index by mistake would give 1 instead of 7.
        combo->addItem("none", 0);
        combo->addItem("film", 7);
        return box;
    });
    DockFixture f;
    // The factories are static and used while a dock is constructed. It is taken out as soon as
    // this dock exists, so that later docks do not get the test panel.
    HDRPostProcessingDockWidget::setPanelFactory("InitializeFilmtypes", nullptr);
    HDRPostProcessingDockWidget& d = *f.dock;
    ASSERT_EQ(d.panel("InitializeFilmtypes")->objectName(), "TestFilmPanel");
    EXPECT_FALSE(d.panel("InitializeFilmtypes")->isHidden());  // finish mode shows it
    d.expertModeButton()->click();
    EXPECT_TRUE(d.panel("InitializeFilmtypes")->isHidden());
    // The accessor finds the box by its object name anywhere below the dock, so a panel has to
    // keep that name to be read.
    auto* combo = d.findChild<QComboBox*>("PostProcessingDock/FilmTypeComboBox");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(d.currentFilmType(), 0);
    combo->setCurrentIndex(1);
    EXPECT_EQ(d.currentFilmType(), 7);
    // The information assistant shows the film-type row, and the hand-over takes the film type.
    d.updateInfoArea();
    // The row appears only because the film type is no longer 0, and it replaces the line saying
    // that nothing special is on.
    EXPECT_FALSE(d.infoRowLabel(ePP_INFO_FILMTYPE)->isHidden());
    EXPECT_TRUE(d.noSpecialFunctionsLabel()->isHidden());
    d.setPostProcessing(&f.pp);
    // The record had no film type of its own; handing it over writes the panel's current choice
    // into it.
    EXPECT_EQ(f.pp.m_iFilmType, 7);
    // Later docks get the stand-in again.
    DockFixture g;
    EXPECT_EQ(g.dock->panel("InitializeFilmtypes")->objectName(), "PPPanel/InitializeFilmtypes");
}

TEST(PostProcessingDock, ThePresetOpacityNoticeComesOnceAndNotWithNoticesOff) {
    DockFixture f;
    HDRPostProcessingDockWidget& d = *f.dock;
    d.setPostProcessing(&f.pp);
    QStringList notices;
    // Replaces the message box and keeps the titles, so the number of notices can be counted.
    d.inform = [&notices](const QString& title, const QString&) { notices.append(title); };
    struct NoNotices : GUI::ISettingsProvider {
        bool AlwaysShowInformation() const override { return false; }
    } off;
    GUI::SetSettingsProvider(&off);
    const auto moveIntensity = [&d](float rel) {
        // Setting the value and sending the signal are two steps here, so a move always reaches
        // the dock, whatever the setter reports by itself.
        d.intensitySlider()->SetRelValue(rel);
        emit d.intensitySlider()->valueUpdated();  // as a move by the user reports it
    };
    f.resetCounters();
    moveIntensity(0.8f);  // a move of the slider recomputes
    EXPECT_TRUE(notices.isEmpty());
    // The flag is static and shared by all docks of the process. This check therefore needs a run
    // in which no earlier test has caused the notice. It also shows that a notice held back by the
    // settings is not used up.
    EXPECT_FALSE(HDRPostProcessingDockWidget::presetOpacityNoticeShown());
    EXPECT_EQ(f.modifiedUpdates, 1);
    // The local provider lives only in this test, so the fixture's own takes its place again, and
    // with it notices are allowed.
    GUI::SetSettingsProvider(&f.settings);
    moveIntensity(0.5f);  // back at the default: no notice
    EXPECT_TRUE(notices.isEmpty());
    moveIntensity(0.7f);
    moveIntensity(0.9f);
    // Two moves away from the default give a single notice, since the first one sets the flag.
    EXPECT_EQ(notices, QStringList({"Preset Deckkraft verändert"}));
    EXPECT_TRUE(HDRPostProcessingDockWidget::presetOpacityNoticeShown());
}
