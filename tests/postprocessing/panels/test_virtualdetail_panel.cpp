// The Virtual Detail panel: the preset rows and their values, the reset state and reset button,
// and one recomputation per change.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <bitset>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_virtualdetail_panel.h"
#include "lumora_build_paths.h"

namespace {

// Drives a shown panel through its preset combo, category buttons, sliders and reset button,
// checking the resulting values, visibility and signals. SetUp connects the panel's three signals
// to one event list, and a user change must leave exactly "stop", "changed", "invalidate" in that
// order, so tests clear the list before the step they measure. Choosing a preset sets categories
// and values together; a manual change to either returns the combo to row 0 and keeps the rest.
// The panel has to be shown, because isVisible is false for children of a hidden window.
class VirtualDetailPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = std::make_unique<PPVirtualDetailPanel>(1920);
        PPVirtualDetailPanel* p = panel.get();
        QObject::connect(p, &PPVirtualDetailPanel::stopPreviewGeneration, p, [this] { events << "stop"; });
        QObject::connect(p, &PPVirtualDetailPanel::changed, p, [this] { events << "changed"; });
        QObject::connect(p, &PPVirtualDetailPanel::invalidatePreviews, p,
                         [this](bool all) { events << (all ? "invalidate" : "invalidate-some"); });
        panel->show();
    }
    // The controls below the category buttons, visible exactly while a category is on.
    std::vector<QWidget*> detailControls() const {
        std::vector<QWidget*> w = {panel->m_pVirtualDetailProtectSpacer, panel->m_pVirtualDetailProtectLabel,
                                   panel->m_pVirtualDetailProtectComboBox, panel->m_pVirtualDetailColorSpacer,
                                   panel->m_pVirtualDetailColorLabel};
        for (int i = 0; i < kPPVirtualDetailValues; ++i) w.push_back(panel->valueSlider(i));
        return w;
    }
    // Shared by the tests of the fresh panel, the reset button and resetVirtualDetail, so all
    // three must end in the same state.
    void expectResetState() {
        EXPECT_EQ(panel->m_pVirtualDetailComboBox->currentIndex(), 0);
        EXPECT_EQ(panel->getVirtualDetailCategories(), 0);
        EXPECT_FALSE(panel->isVirtualDetailActive());
        EXPECT_EQ(panel->m_pVirtualDetailProtectComboBox->currentIndex(), 0);
        EXPECT_EQ(panel->virtualDetailProtectType(), 0);
        float v[kPPVirtualDetailValues];
        panel->getVirtualDetailValues(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
        for (float x : v) EXPECT_EQ(x, 0.5f);
        EXPECT_FALSE(panel->m_pVirtualDetailResetButton->isEnabled());
        for (QWidget* w : detailControls()) EXPECT_FALSE(w->isVisible());
    }
    std::unique_ptr<PPVirtualDetailPanel> panel;
    QStringList events;
    const QStringList oneChange{"stop", "changed", "invalidate"};
};

}  // namespace

TEST_F(VirtualDetailPanelTest, StartsInItsResetState) {
    EXPECT_EQ(panel->title(), QStringLiteral("Virtual Detail"));
    EXPECT_EQ(panel->minimumWidth(), 314);
    EXPECT_EQ(panel->maximumWidth(), 314);
    expectResetState();
    // Raw positions differ, 100 here and 50 below, while all eight values read 0.5. Compare
    // sliders by value, not by position.
    EXPECT_EQ(panel->m_pVirtualDetailStrengthSlider->GetValue(), 100);
    EXPECT_EQ(panel->m_pVirtualDetailGreySlider->GetValue(), 50);
    EXPECT_EQ(panel->m_pVirtualDetailComboBox->maxVisibleItems(), 40);
    EXPECT_EQ(panel->m_pVirtualDetailProtectComboBox->count(), 146);
    EXPECT_TRUE(events.isEmpty());
    // Widths are set per screen width and do not scale with it: 1920 gives 314, but 3840 gives 504
    // rather than 628.
    for (const auto& [width, expected] : {std::pair{2560, 394}, std::pair{3840, 504}}) {
        PPVirtualDetailPanel p(width);
        EXPECT_EQ(p.minimumWidth(), expected);
    }
    EXPECT_EQ(PPVirtualDetailPanel(3840).m_pVirtualDetailCatButton[0]->height(), 40);
}

TEST_F(VirtualDetailPanelTest, PresetRowsKeepTheirOrder) {
    // 25 presets and five separators: the rows are part of the project format.
    GUI::CComboBox* combo = panel->m_pVirtualDetailComboBox;
    ASSERT_EQ(combo->count(), 30);
    const std::vector<int> separators = {1, 8, 14, 20, 24};
    int id = 0;
    for (int row = 0; row < combo->count(); ++row) {
        const bool separator = std::find(separators.begin(), separators.end(), row) != separators.end();
        EXPECT_EQ(combo->itemText(row).isEmpty(), separator) << row;
        if (separator) continue;
        EXPECT_EQ(combo->itemData(row, Qt::UserRole).toInt(), id) << row;
        EXPECT_EQ(combo->itemText(row), QString::fromUtf8(PPVirtualDetailPresets[id].text)) << row;
        // Counts preset rows only, so row and id drift apart at each separator: row 2 holds id 1,
        // row 9 id 7 and row 29 id 24.
        ++id;
    }
    EXPECT_EQ(id, 25);
    EXPECT_EQ(combo->itemText(29), QStringLiteral("VD Preset: Dokumente - altes Dokument"));
}

TEST_F(VirtualDetailPanelTest, EveryPresetSetsItsCategoriesAndValues) {
    GUI::CComboBox* combo = panel->m_pVirtualDetailComboBox;
    // Row 0 is the user row and row 1 a separator, so the presets with values of their own start
    // at 2.
    for (int row = 2; row < combo->count(); ++row) {
        if (combo->itemText(row).isEmpty()) continue;
        const PPVirtualDetailPreset& p = PPVirtualDetailPresets[combo->itemData(row, Qt::UserRole).toInt()];
        // Starts each preset from the same state, so values or categories left by the previous row
        // cannot hide one that was not set.
        panel->resetVirtualDetail();
        events.clear();
        combo->setCurrentIndex(row);
        EXPECT_EQ(events, oneChange) << p.text;
        EXPECT_EQ(combo->currentIndex(), row) << p.text;  // the combo keeps the chosen preset
        EXPECT_EQ((unsigned)panel->getVirtualDetailCategories(), p.categories) << p.text;
        // The categories are a bit mask. Only the preset with id 6 switches on two of them.
        EXPECT_EQ(std::bitset<8>(p.categories).count(), p.id == 6 ? 2u : 1u) << p.text;
        float v[kPPVirtualDetailValues];
        panel->getVirtualDetailValues(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
        for (int i = 0; i < kPPVirtualDetailValues; ++i) EXPECT_EQ(v[i], p.values[i]) << p.text << " value " << i;
        // All controls at once, and the reset button.
        EXPECT_TRUE(panel->m_pVirtualDetailResetButton->isEnabled()) << p.text;
        for (QWidget* w : detailControls()) EXPECT_TRUE(w->isVisible()) << p.text;
    }
}

TEST_F(VirtualDetailPanelTest, UserChangesTurnTheComboToTheUserRow) {
    GUI::CComboBox* combo = panel->m_pVirtualDetailComboBox;
    combo->setCurrentIndex(4);  // "Landschaft - Intensiv"
    // A slider move: "Benutzer" without a second recomputation; values stay.
    events.clear();
    panel->m_pVirtualDetailRedSlider->SetRelValue(0.3f);
    // Position and announcement are separate steps here. Together they must cause one set of
    // events, even though the combo also jumps to row 0.
    emit panel->m_pVirtualDetailRedSlider->valueUpdated();
    EXPECT_EQ(events, oneChange);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(panel->getVirtualDetailCategories(), 0x02);
    float yellow = 0;
    // Outputs that are not wanted may be null. The 0.8 comes from the preset in row 4 and must
    // survive the move of the red slider.
    panel->getVirtualDetailValues(nullptr, nullptr, nullptr, &yellow, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(yellow, 0.8f);
    // Choosing "Benutzer" changes nothing but still recomputes and invalidates.
    combo->setCurrentIndex(9);
    combo->setCurrentIndex(2);
    events.clear();
    const int categories = panel->getVirtualDetailCategories();
    combo->setCurrentIndex(0);
    EXPECT_EQ(events, oneChange);
    EXPECT_EQ(panel->getVirtualDetailCategories(), categories);
    // A category click: user row, one recomputation.
    combo->setCurrentIndex(2);
    events.clear();
    panel->m_pVirtualDetailCatButton[7]->click();
    EXPECT_EQ(events, oneChange);
    EXPECT_EQ(combo->currentIndex(), 0);
    // Button i stands for bit i and adds to what is on: 0x80 from button 7 joins the 0x02 of the
    // preset in row 2.
    EXPECT_EQ(panel->getVirtualDetailCategories(), 0x82);
    // Unchecking the last category hides the controls and disables the reset; values are kept.
    panel->m_pVirtualDetailCatButton[7]->click();
    events.clear();
    panel->m_pVirtualDetailCatButton[1]->click();
    EXPECT_EQ(events, oneChange);
    EXPECT_FALSE(panel->isVirtualDetailActive());
    EXPECT_FALSE(panel->m_pVirtualDetailResetButton->isEnabled());
    for (QWidget* w : detailControls()) EXPECT_FALSE(w->isVisible());
    float grey = 0;
    panel->getVirtualDetailValues(nullptr, &grey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Still the grey value of the preset in row 2, so switching the categories off hides the
    // values without resetting them.
    EXPECT_EQ(grey, 0.25f);
    // The protection choice recomputes and leaves the preset combo alone.
    combo->setCurrentIndex(12);
    events.clear();
    panel->m_pVirtualDetailProtectComboBox->setCurrentIndex(4);
    EXPECT_EQ(events, oneChange);
    EXPECT_EQ(combo->currentIndex(), 12);
    EXPECT_NE(panel->virtualDetailProtectType(), 0);
}

TEST_F(VirtualDetailPanelTest, ResetButton) {
    // Disabled without a category: nothing happens.
    panel->m_pVirtualDetailResetButton->click();
    EXPECT_TRUE(events.isEmpty());
    panel->m_pVirtualDetailComboBox->setCurrentIndex(7);  // "Landschaft - Tropisch"
    panel->m_pVirtualDetailProtectComboBox->setCurrentIndex(3);
    // Preset, protection and one slider now all differ from the defaults, so the reset has three
    // kinds of state to bring back with one set of events.
    panel->m_pVirtualDetailStrengthSlider->SetRelValue(0.9f);
    events.clear();
    panel->m_pVirtualDetailResetButton->click();
    EXPECT_EQ(events, oneChange);
    expectResetState();
    // The resetting routine itself recomputes nothing.
    panel->m_pVirtualDetailCatButton[2]->click();
    events.clear();
    // The routine is silent and the button adds the signals, so other callers must ask for the
    // recomputation themselves.
    panel->resetVirtualDetail();
    EXPECT_TRUE(events.isEmpty());
    expectResetState();
}

TEST_F(VirtualDetailPanelTest, Picture) {
    panel->m_pVirtualDetailComboBox->setCurrentIndex(7);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QTest::qWait(30);
    const QImage shot = panel->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/virtualdetail_panel.png"));
    // The picture is measured in device pixels, so this equals the fixed panel width only at a
    // pixel ratio of 1.
    EXPECT_EQ(shot.width(), 314);
}
