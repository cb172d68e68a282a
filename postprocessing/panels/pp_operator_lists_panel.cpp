/*
 * Filters two lists of image operators, one for tone mapping and one for effects, by hiding items
 * rather than removing them. The filter state lives in the buttons and the search field; a click
 * or a text change runs an update method that asks itemInfo where needed, sets the items' hidden
 * flags and then refreshes the visible and total counts in the section titles. The lists are not
 * filled here, so after items are added the update methods have to be called for filters and
 * counts to take effect.
 */
#include "postprocessing/panels/pp_operator_lists_panel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrcollapsible.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/pp_catalogue.h"

namespace {

// The entries of the table stand in the order of the category enumeration, because one index picks
// both the entry and the button. The tip is only marked for translation there and translated when
// the button is built.
struct CategoryButtonSpec {
    const char* name;
    int colour;  // index into the operator type colours
    const char* tip;
};
const CategoryButtonSpec kCategoryButtons[PPOperatorListsPanel::eCATEGORY_COUNT] = {
    {"MaskButton", 7, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Masken Filter")},
    {"EnhanceButton", 1, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Kantenfilter")},
    {"GeometryButton", 2, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Geometriefilter")},
    {"ExposureButton", 3, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Belichtungsfilter")},
    {"ColorizeButton", 4, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Farbfilter")},
    {"SmoothButton", 5, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Glättungsfilter")},
    {"ArtisticButton", 6, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "künstlerische Filter")},
    {"PanoramaButton", 8, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "nur 360-Grad-taugliche Filter")},
};

// Catalogue type of a category toggle (the panorama toggle has none).
const int kCategoryType[PPOperatorListsPanel::ePANORAMA] = {7, 1, 2, 3, 4, 5, 6};

// Finds an item's type by comparing its background with the first eight type colours; the lowest
// matching index wins and a colour found nowhere gives -1. Items therefore need exactly one of
// these colours as background. Index 8 is left out, as it colours the panorama button and is no
// type.
PPListItemInfo defaultItemInfo(const QListWidgetItem* item) {
    PPListItemInfo info;
    info.name = item->text();
    const QColor colour = item->background().color();
    info.category = -1;
    for (int t = 0; t < 8; ++t)
        if (OperatorTypeColors[t] == colour) {
            info.category = t;
            break;
        }
    // An item without a stored class counts as class 1.
    const QVariant cls = item->data(PPOperatorListsPanel::eClassRole);
    info.kernelClass = cls.isValid() ? cls.toInt() : 1;
    // The role marks items that do not suit panoramas, so an item without it counts as suitable.
    info.pano = !item->data(PPOperatorListsPanel::eNoPanoRole).toBool();
    return info;
}

// The button is checkable but not exclusive; the importance handlers uncheck the others.
GUI::CPushButton* makeImportanceButton(QWidget* parent, const char* icon, const QString& tip, int width, int height,
                                       bool checked) {
    auto* b = new GUI::CPushButton(QIcon::fromTheme(icon), QString(), parent);
    b->setToolTip(tip);
    b->setFlat(true);
    b->setCheckable(true);
    b->setChecked(checked);
    b->setFixedSize(width, height);
    return b;
}

}  // namespace

PPOperatorListsPanel::PPOperatorListsPanel(int screenWidth, QWidget* parent, const ListFactory& makeList)
    : QWidget(parent), m_iScreenWidth(screenWidth) {
    // Without a factory a plain QListWidget is made. The flag tells the two lists apart: false for
    // tone mapping, true for effects.
    const auto newList = [&](bool effects) { return makeList ? makeList(this, effects) : new QListWidget(this); };
    itemInfo = defaultItemInfo;
    const int W = PPPanel::screenExtra(screenWidth);
    const int k = screenStepK();
    const int buttonHeight = PPPanel::isWide(screenWidth) ? 28 : 20;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Tone-mapping section: built and kept, never shown in this system.
    m_pToneMappingSection = new HDRCollapsible(this);
    m_pToneMappingSection->setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tonemapping")));
    m_pToneMappingSection->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    m_pToneMappingSection->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Tonemapping groupBox")));
    m_pToneMappingSection->moveToolTipToHeader();
    m_pToneMappingSection->setMinimumWidth(254 + W);
    m_pToneMappingSection->setMaximumWidth(254 + W);
    auto* tmRow = new QHBoxLayout();
    // Each button gets a third of the extra width: with W = 0 the three take 3 x 74 = 222 of the
    // list's 230 pixels.
    const int tmWidth = W / 3 + 74;
    // Tone mapping starts with class 1 chosen, the effect list further down with all classes.
    m_pTMImportanceButton[0] = makeImportanceButton(this, "FilterListTM_ImportanceAll",
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip gewählteTM priority 0 aktivieren")), tmWidth, buttonHeight, false);
    m_pTMImportanceButton[1] = makeImportanceButton(this, "FilterListTM_Importance1",
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip gewählteTM priority 1 aktivieren")), tmWidth, buttonHeight, true);
    m_pTMImportanceButton[2] = makeImportanceButton(this, "FilterListTM_Importance2",
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip gewählteTM priority 2 aktivieren")), tmWidth, buttonHeight, false);
    for (GUI::CPushButton* b : m_pTMImportanceButton) {
        tmRow->addWidget(b);
        m_pToneMappingSection->addCollapsibleWidget(b);
        connect(b, &QPushButton::clicked, this, &PPOperatorListsPanel::filterTMImportanceButtonClicked);
    }
    m_pToneMappingSection->addLayout(tmRow, true);
    m_pTonemappingList = newList(false);
    m_pTonemappingList->setFixedWidth(W + 230);
    m_pTonemappingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTonemappingList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pToneMappingSection->addWidget(m_pTonemappingList, true, true);
    m_pToneMappingSection->hide();
    layout->addWidget(m_pToneMappingSection);

    // Post-processing section.
    m_pPostProcessSection = new HDRCollapsible(this);
    m_pPostProcessSection->setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Post-Processing Filter")));
    m_pPostProcessSection->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    m_pPostProcessSection->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Post-Processing Filter groupBox")));
    m_pPostProcessSection->moveToolTipToHeader();
    m_pPostProcessSection->setMinimumWidth(254 + W);
    m_pPostProcessSection->setMaximumWidth(254 + W);
    auto* ppRow = new QHBoxLayout();
    const int ppWidth = W / 4 + 56;
    m_pImportanceButton[0] = makeImportanceButton(this, "FilterList_ImportanceAll",
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip gewählteFilter priority 0 aktivieren")), ppWidth, buttonHeight, true);
    m_pImportanceButton[1] = makeImportanceButton(this, "FilterList_Importance1",
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip gewählteFilter priority 1 aktivieren")), ppWidth, buttonHeight, false);
    m_pImportanceButton[2] = makeImportanceButton(this, "FilterList_Importance2",
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip gewählteFilter priority 2 aktivieren")), ppWidth, buttonHeight, false);
    m_pImportanceButton[3] = makeImportanceButton(this, "FilterList_Importance3",
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip gewählteFilter priority 3 aktivieren")), ppWidth, buttonHeight, false);
    for (GUI::CPushButton* b : m_pImportanceButton) {
        ppRow->addWidget(b);
        m_pPostProcessSection->addCollapsibleWidget(b);
        connect(b, &QPushButton::clicked, this, &PPOperatorListsPanel::filterImportanceButtonClicked);
    }
    m_pPostProcessSection->addLayout(ppRow, true);

    // The category row: not placed in a layout of the panel (the list's context menu drives it).
    m_pFilterButtonRow = new QHBoxLayout();
    m_pFilterButtonRow->setSpacing(0);
    m_pFilterButtonRow->setContentsMargins(0, 0, 0, 0);
    m_pAllFiltersButton = new GUI::CPushButton(QIcon::fromTheme("FilterListAllActive"), QString(), this);
    m_pAllFiltersButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "alle aktivieren")));
    m_pAllFiltersButton->setFixedSize(18, 18);
    m_pFilterButtonRow->addWidget(m_pAllFiltersButton);
    for (int c = 0; c < eCATEGORY_COUNT; ++c) {
        const QColor colour = OperatorTypeColors[kCategoryButtons[c].colour];
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(kCategoryButtons[c].name));
        // The toggles start unchecked, and updateFilterList hides the items of an unchecked
        // category.
        b->setCheckable(true);
        b->setFixedSize(18, 18);
        b->setStyleSheet(QStringLiteral("QPushButton { background: rgba(%1,%2,%3,%4); }")
                             .arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha()));
        b->setToolTip(PPPanel::tooltip(kCategoryButtons[c].tip));
        m_pCategoryButton[c] = b;
        m_pFilterButtonRow->addWidget(b);
    }
    m_pNoFiltersButton = new GUI::CPushButton(QIcon::fromTheme("FilterListAllInActive"), QString(), this);
    m_pNoFiltersButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "alle deaktivieren")));
    m_pNoFiltersButton->setFixedSize(18, 18);
    m_pFilterButtonRow->addWidget(m_pNoFiltersButton);
    QList<QAbstractButton*> rowButtons{m_pAllFiltersButton};
    for (QPushButton* b : m_pCategoryButton) rowButtons << b;
    rowButtons << m_pNoFiltersButton;
    for (QAbstractButton* b : rowButtons) {
        // Qt calls directly connected receivers in the order of connecting, so the list is already
        // filtered when highlightRequested is reached.
        connect(b, &QAbstractButton::clicked, this, &PPOperatorListsPanel::filterButtonClicked);
        connect(b, &QAbstractButton::clicked, this, &PPOperatorListsPanel::highlightRequested);
        b->hide();  // the list's context menu clicks them; they are never shown
    }

    m_pSearchLineEdit = new GUI::CLineEdit(GUI::CLineEdit::eCLEAR_BUTTON, QStringLiteral("LineeditSearch"), this);
    m_pSearchLineEdit->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip PP Effekt Suchfilter")));
    m_pSearchLineEdit->setMaxLength(100);
    m_pSearchLineEdit->setFixedHeight(PPPanel::isWide(screenWidth) ? 32 : 24);
    m_pSearchLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPostProcessSection->addWidget(m_pSearchLineEdit, true, true);
    // Connected before the list is made: the text must not change until m_pPostProcessList is set
    // just below, because updateFilterList walks through it.
    connect(m_pSearchLineEdit, &QLineEdit::textChanged, this, &PPOperatorListsPanel::updateFilterList);

    m_pPostProcessList = newList(true);
    // 207, 262 or 317 pixels for the three screen steps. Unlike the tone-mapping list, its height
    // does not follow the number of visible items.
    m_pPostProcessList->setFixedHeight(207 + 55 * k);
    m_pPostProcessList->setFixedWidth(W + 230);
    m_pPostProcessList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPostProcessList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPostProcessSection->addWidget(m_pPostProcessList, true, true);
    layout->addWidget(m_pPostProcessSection);
}

// The row layout has no parent that would free it. Its buttons are children of the panel, and
// deleting a layout leaves widgets alone.
PPOperatorListsPanel::~PPOperatorListsPanel() { delete m_pFilterButtonRow; }

// Widths up to 2559 give 0, 2560 to 3839 give 1, and 3840 or more give 2.
int PPOperatorListsPanel::screenStepK() const { return m_iScreenWidth < 2560 ? 0 : (m_iScreenWidth < 3840 ? 1 : 2); }

// Makes the three buttons act like radio buttons. A second click on the checked one has just
// unchecked it, and the comparison with the sender checks it again. Called directly, without a
// sender, the method leaves the buttons alone and only filters.
void PPOperatorListsPanel::filterTMImportanceButtonClicked() {
    if (auto* from = qobject_cast<QAbstractButton*>(sender()))
        for (GUI::CPushButton* b : m_pTMImportanceButton) b->setChecked(b == from);
    updateFilterTMList();
}

void PPOperatorListsPanel::updateFilterTMList() {
    int visible = 0;
    for (int i = 0; i < m_pTonemappingList->count(); ++i) {
        QListWidgetItem* item = m_pTonemappingList->item(i);
        // Only classes 1 and 2 can be hidden; an item of another class stays visible whichever
        // button is checked.
        bool hidden = false;
        if (!m_pTMImportanceButton[0]->isChecked()) {
            const int cls = itemInfo(item).kernelClass;
            hidden = (cls == 1 && !m_pTMImportanceButton[1]->isChecked()) || (cls == 2 && !m_pTMImportanceButton[2]->isChecked());
        }
        item->setHidden(hidden);
        visible += hidden ? 0 : 1;
    }
    const int k = screenStepK();
    // The list grows with its visible items but keeps a minimum. At step 0, 3 items need 18 x 3 -
    // 2 = 52 and get 70, while 10 items get 178; at step 1, 10 items get 228.
    m_pTonemappingList->setFixedHeight(std::max(70 + 20 * k, (18 + 5 * k) * visible - 2));
    updateListHeader();
}

void PPOperatorListsPanel::filterImportanceButtonClicked() {
    if (auto* from = qobject_cast<QAbstractButton*>(sender()))
        for (GUI::CPushButton* b : m_pImportanceButton) b->setChecked(b == from);
    updateFilterList();
}

void PPOperatorListsPanel::filterButtonClicked() {
    QObject* from = sender();
    // The loop stops before the panorama toggle, which restricts the list instead of adding a
    // category and so keeps its state. setChecked emits no clicked signal, so the list is filtered
    // once, below.
    if (from == m_pAllFiltersButton || from == m_pNoFiltersButton)
        for (int c = 0; c < ePANORAMA; ++c) m_pCategoryButton[c]->setChecked(from == m_pAllFiltersButton);
    updateFilterList();
}

void PPOperatorListsPanel::updateFilterList() {
    const QString search = m_pSearchLineEdit->text();
    // Stays 0 while only the first button is checked; the class test is then skipped through all.
    int chosenClass = 0;
    for (int i = 1; i < 4; ++i)
        if (m_pImportanceButton[i]->isChecked()) chosenClass = i;
    const bool all = m_pImportanceButton[0]->isChecked();
    for (int i = 0; i < m_pPostProcessList->count(); ++i) {
        QListWidgetItem* item = m_pPostProcessList->item(i);
        const PPListItemInfo info = itemInfo(item);
        // An item whose colour is none of the categories' keeps its visibility.
        bool hidden = item->isHidden();
        // The search text comes first and overrules the rest: an item whose name does not contain
        // it is hidden whatever its category or class.
        if (!info.name.contains(search, Qt::CaseInsensitive)) {
            hidden = true;
        } else {
            // The toggle of the item's own type overwrites the earlier state, so an item can
            // become visible again here.
            for (int c = 0; c < ePANORAMA; ++c)
                if (kCategoryType[c] == info.category) hidden = !m_pCategoryButton[c]->isChecked();
            // From here on the tests can only hide. With the panorama toggle, the enhance toggle
            // and importance 1 checked, an item of type 1 and class 2 that suits panoramas passes
            // the first two and is hidden by the class test.
            if (m_pCategoryButton[ePANORAMA]->isChecked() && !info.pano) hidden = true;
        }
        if (!hidden && !all && info.kernelClass != chosenClass) hidden = true;
        item->setHidden(hidden);
    }
    updateListHeader();
}

void PPOperatorListsPanel::updateListHeader() {
    // Counts the items' own hidden flags, so the result does not depend on the section being on
    // screen. With 12 of 80 items visible the title ends in (12/80).
    const auto counts = [](const QListWidget* list) {
        int visible = 0;
        for (int i = 0; i < list->count(); ++i) visible += list->item(i)->isHidden() ? 0 : 1;
        return QStringLiteral(" (%1/%2)").arg(visible).arg(list->count());
    };
    // The title is put together from the translated text each time, so old counts do not pile up.
    m_pToneMappingSection->setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tonemapping")) +
                                    counts(m_pTonemappingList));
    m_pPostProcessSection->setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Post-Processing Filter")) +
                                    counts(m_pPostProcessList));
}
