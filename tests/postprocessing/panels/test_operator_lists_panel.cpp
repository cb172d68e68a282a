// The operator lists: start state, sizes per screen class, the filter rules (search text,
// categories, panorama, importance) and the counts in the section titles.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrcollapsible.h"
#include "postprocessing/panels/pp_operator_lists_panel.h"
#include "postprocessing/pp_catalogue.h"

namespace {

// name, catalogue type, class, pano
struct ListTestOperator {
    // The names contain umlauts as UTF-8 bytes, which is why they are converted with fromUtf8
    // below.
    const char* name;
    // The type is an index into OperatorTypeColors, and the class is the importance that the
    // filter buttons compare with.
    int type, cls;
    bool pano;
};
const ListTestOperator kListTestOperators[] = {
    {"Schärfen", 1, 1, true}, {"Kanten", 1, 2, false}, {"Drehen", 2, 3, true}, {"Belichtung", 3, 1, true},
    {"Farbe", 4, 2, true},    {"Glätten", 5, 3, false}, {"Mosaik", 6, 1, false}, {"Maske", 7, 2, true},
};

// Passing the list to the item's constructor appends the item and hands its ownership to the list,
// so nothing is deleted here.
void fillListTestPanel(PPOperatorListsPanel& panel) {
    for (const ListTestOperator& op : kListTestOperators) {
        auto* item = new QListWidgetItem(QString::fromUtf8(op.name), panel.m_pPostProcessList);
        // No role carries the type, so the background colour is the only place from which the
        // panel can learn an item's category.
        item->setBackground(OperatorTypeColors[op.type]);
        item->setData(PPOperatorListsPanel::eClassRole, op.cls);
        // The role is the negation of the table column: an operator with pano true is stored as
        // false.
        item->setData(PPOperatorListsPanel::eNoPanoRole, !op.pano);
    }
    // Class 1 appears twice so that the importance choices give different counts: three items for
    // 1, two for 2 and four for all.
    for (int cls : {1, 2, 3, 1}) {
        auto* item = new QListWidgetItem(QStringLiteral("TM %1").arg(cls), panel.m_pTonemappingList);
        item->setBackground(OperatorTypeColors[0]);
        item->setData(PPOperatorListsPanel::eClassRole, cls);
    }
}

// This reads each item's own hidden flag, so it works without showing the panel, and the names
// come back in list order.
QStringList visibleOperators(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden()) names << list->item(i)->text();
    return names;
}

}  // namespace

TEST(OperatorListsPanel, StartStateAndSizes) {
    // (screen, tone-mapping button width, post-processing button width, height, list width, list height)
    const struct {
        int screen, tm, pp, h, listW, listH;
    } sizes[] = {{1920, 94, 71, 20, 290, 207}, {2560, 120, 91, 20, 370, 262}, {3840, 157, 118, 28, 480, 317}};
    for (const auto& s : sizes) {
        PPOperatorListsPanel panel(s.screen);
        EXPECT_EQ(panel.m_pTMImportanceButton[0]->size(), QSize(s.tm, s.h)) << s.screen;
        EXPECT_EQ(panel.m_pImportanceButton[3]->size(), QSize(s.pp, s.h)) << s.screen;
        EXPECT_EQ(panel.m_pPostProcessList->width(), s.listW);
        EXPECT_EQ(panel.m_pPostProcessList->height(), s.listH);
        // The section is 24 pixels wider than its list, so 290 gives 314 at 1920 and 480 gives 504
        // at 3840.
        EXPECT_EQ(panel.m_pPostProcessSection->minimumWidth(), s.listW + 24);
    }
    PPOperatorListsPanel panel(1920);
    // The panel is not shown in this test, so isVisible() would be false for any section;
    // isHidden() asks for the section's own state.
    EXPECT_TRUE(panel.m_pToneMappingSection->isHidden());
    // The two lists start differently: tone mapping with importance 1, post-processing with button
    // 0, which does not narrow by class.
    EXPECT_TRUE(panel.m_pTMImportanceButton[1]->isChecked());
    EXPECT_FALSE(panel.m_pTMImportanceButton[0]->isChecked());
    EXPECT_TRUE(panel.m_pImportanceButton[0]->isChecked());
    EXPECT_EQ(panel.m_pSearchLineEdit->maxLength(), 100);
    // Category row in its order, with the category colours.
    const char* names[] = {"MaskButton", "EnhanceButton", "GeometryButton", "ExposureButton", "ColorizeButton",
                           "SmoothButton", "ArtisticButton", "PanoramaButton"};
    // The loop bound comes from the panel while the table has eight names, so a new category needs
    // its name added here or the loop reads past the end.
    for (int c = 0; c < PPOperatorListsPanel::eCATEGORY_COUNT; ++c)
        EXPECT_EQ(panel.m_pCategoryButton[c]->objectName(), names[c]);
    EXPECT_EQ(panel.m_pCategoryButton[PPOperatorListsPanel::eENHANCE]->styleSheet(),
              "QPushButton { background: rgba(248,255,57,28); }");
    // Eight category buttons stand between the all-on button at position 0 and the all-off button
    // at position 9.
    EXPECT_EQ(panel.m_pFilterButtonRow->count(), 10);
    EXPECT_EQ(panel.m_pFilterButtonRow->itemAt(0)->widget(), panel.m_pAllFiltersButton);
    EXPECT_EQ(panel.m_pFilterButtonRow->itemAt(9)->widget(), panel.m_pNoFiltersButton);
    // A search text longer than 100 characters is cut.
    panel.m_pSearchLineEdit->setText(QString(150, QLatin1Char('x')));
    EXPECT_EQ(panel.m_pSearchLineEdit->text().size(), 100);
}

TEST(OperatorListsPanel, FilterRulesAndTitleCounts) {
    PPOperatorListsPanel panel(1920);
    fillListTestPanel(panel);
    int highlights = 0;
    QObject::connect(&panel, &PPOperatorListsPanel::highlightRequested, [&] { ++highlights; });
    // The items were added after the panel was built, so this click also runs the filter over them
    // for the first time.
    panel.m_pAllFiltersButton->click();
    EXPECT_EQ(visibleOperators(panel.m_pPostProcessList).size(), 8);
    EXPECT_TRUE(panel.m_pPostProcessSection->title().endsWith(" (8/8)"));
    // After the all-off button nothing shows, whatever the search text.
    panel.m_pNoFiltersButton->click();
    EXPECT_TRUE(visibleOperators(panel.m_pPostProcessList).isEmpty());
    EXPECT_TRUE(panel.m_pPostProcessSection->title().endsWith(" (0/8)"));
    // Names such as Kanten and Farbe contain this letter, so the empty list shows that the
    // categories decide and not the text.
    panel.m_pSearchLineEdit->setText("a");
    EXPECT_TRUE(visibleOperators(panel.m_pPostProcessList).isEmpty());
    panel.m_pSearchLineEdit->clear();
    // One category.
    panel.m_pCategoryButton[PPOperatorListsPanel::eENHANCE]->click();
    // The click adds one category to an empty selection, leaving just the two operators of type 1.
    EXPECT_EQ(visibleOperators(panel.m_pPostProcessList), QStringList({"Schärfen", "Kanten"}));
    panel.m_pAllFiltersButton->click();
    // Search is case-insensitive.
    panel.m_pSearchLineEdit->setText("MASK");
    EXPECT_EQ(visibleOperators(panel.m_pPostProcessList), QStringList({"Maske"}));
    panel.m_pSearchLineEdit->clear();
    // The panorama toggle hides operators with pano 0; all-on and all-off leave it.
    panel.m_pCategoryButton[PPOperatorListsPanel::ePANORAMA]->click();
    // Kanten, Glätten and Mosaik have pano false, which leaves five of the eight.
    EXPECT_EQ(visibleOperators(panel.m_pPostProcessList),
              QStringList({"Schärfen", "Drehen", "Belichtung", "Farbe", "Maske"}));
    panel.m_pAllFiltersButton->click();
    panel.m_pNoFiltersButton->click();
    panel.m_pAllFiltersButton->click();
    EXPECT_TRUE(panel.m_pCategoryButton[PPOperatorListsPanel::ePANORAMA]->isChecked());
    // Importance 2 with the panorama toggle still on.
    panel.m_pImportanceButton[2]->click();
    EXPECT_FALSE(panel.m_pImportanceButton[0]->isChecked());
    // Kanten, Farbe and Maske have class 2, and the panorama toggle removes Kanten. Class 3 gets
    // no special treatment here: Drehen passes the toggle but stays hidden.
    EXPECT_EQ(visibleOperators(panel.m_pPostProcessList), QStringList({"Farbe", "Maske"}));
    panel.m_pCategoryButton[PPOperatorListsPanel::ePANORAMA]->click();
    EXPECT_EQ(visibleOperators(panel.m_pPostProcessList), QStringList({"Kanten", "Farbe", "Maske"}));
    // The total covers the whole sequence above, so adding or removing a step there can change it.
    EXPECT_EQ(highlights, 9);
}

TEST(OperatorListsPanel, ToneMappingImportanceKeepsClassThree) {
    PPOperatorListsPanel panel(1920);
    fillListTestPanel(panel);
    // The items arrived after construction, so the start selection, importance 1, has to be
    // applied by hand.
    panel.updateFilterTMList();
    EXPECT_EQ(visibleOperators(panel.m_pTonemappingList), QStringList({"TM 1", "TM 3", "TM 1"}));
    EXPECT_EQ(panel.m_pTonemappingList->height(), 70);  // max(70, 18 x 3 - 2)
    panel.m_pTMImportanceButton[2]->click();
    // Class 3 stays visible next to the chosen class, whether that is 1 or 2.
    EXPECT_EQ(visibleOperators(panel.m_pTonemappingList), QStringList({"TM 2", "TM 3"}));
    EXPECT_FALSE(panel.m_pTMImportanceButton[1]->isChecked());
    panel.m_pTMImportanceButton[0]->click();
    // Button 0 lifts the class filter, so all four items show.
    EXPECT_EQ(visibleOperators(panel.m_pTonemappingList).size(), 4);
    EXPECT_TRUE(panel.m_pToneMappingSection->title().endsWith(" (4/4)"));
}
