/*
 * Shows which special effects are on and lets the user switch them off, next to a pair of buttons
 * for choosing the editing mode. The assistant knows nothing about the effects themselves:
 * setRow() supplies a condition to ask and a button to click, and updateInfoArea() asks the
 * conditions again on demand. Nothing is polled, so a change elsewhere appears only after the next
 * updateInfoArea(). The mode buttons work through two optional callbacks, and entering the expert
 * mode refreshes the assistant before the editing mode is applied.
 */
#include "postprocessing/panels/pp_info_assistant.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui_buttons.h"
#include "postprocessing/panels/pp_panel_host.h"

namespace {

// Holds untranslated literals; the constructor translates them when it creates the widgets.
struct InfoRowTexts {
    const char* icon;
    const char* text;
    const char* indicatorTip;
    const char* clearTip;
};

// Indexed by PPInfoRow, so the entries must follow the order of that enum. A new enum value
// without an entry here still compiles, but leaves null pointers in its row.
const InfoRowTexts kInfoRows[ePP_INFO_COUNT] = {
    {"InfoArea_Fotofilm", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Fotofilm aktiv"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea FilmType Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea FilmType Clear Button")},
    {"InfoArea_Optimizer", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungs-Assistent aktiv"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea Optimizer Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea Optimizer Clear Button")},
    {"InfoArea_HSLBlend", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "X Color aktiv"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea HSLBlend Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea HSLBlend Clear Button")},
    {"InfoArea_Farbtonung", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Farbtonung aktiv"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea ColorTone Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea ColorTone Clear Button")},
    {"InfoArea_VirtualDetail", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Virtual Detail aktiv"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea VirtualDetail Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea VirtualDetail Clear Button")},
    {"InfoArea_Grain", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Natürliches Korn aktiv"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea GrainAnalog Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea GrainAnalog Clear Button")},
    {"InfoArea_GrainFraktal", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Fraktales Korn aktiv"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea GrainFraktal Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea GrainFraktal Clear Button")},
    {"InfoArea_LUT", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT aktiv"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea LUT Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea LUT Clear Button")},
    {"InfoArea_FocusPeaking", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Focus-Peaking aktiv"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea FocusPeaking Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea FocusPeaking Clear Button")},
};

}  // namespace

PPInfoAssistantPanel::PPInfoAssistantPanel(int screenWidth, QWidget* parent) : QGroupBox(parent) {
    const bool wide = PPPanel::isWide(screenWidth);
    setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Informations-Assistent")));
    setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Informations-Assistent")));
    PPPanel::setPanelWidth(this, screenWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, wide ? 12 : 6, 6, 6);
    layout->setSpacing(4);
    const int size = wide ? 28 : 20;
    for (int r = 0; r < ePP_INFO_COUNT; ++r) {
        const InfoRowTexts& t = kInfoRows[r];
        auto* row = new QHBoxLayout();
        m_pIndicator[r] = new GUI::CPushButton(QIcon::fromTheme(t.icon), QString(), this);
        m_pIndicator[r]->setToolTip(PPPanel::tooltip(t.indicatorTip));
        m_pLabel[r] = new QLabel(PPPanel::text(t.text), this);
        // Only the optimizer row has its own clear icon; the other rows share one.
        m_pClear[r] = new GUI::CPushButton(
            QIcon::fromTheme(r == ePP_INFO_OPTIMIZER ? "InfoArea_Clear" : "InfoArea_Default"), QString(), this);
        m_pClear[r]->setToolTip(PPPanel::tooltip(t.clearTip));
        for (GUI::CPushButton* b : {m_pIndicator[r], m_pClear[r]}) {
            b->setFlat(true);
            b->setCheckable(false);
            b->setFixedSize(size, size);
        }
        row->addWidget(m_pIndicator[r]);
        row->addWidget(m_pLabel[r], 1);
        row->addWidget(m_pClear[r]);
        layout->addLayout(row);
        // The signal carries no row, because all indicators lead to the same place.
        connect(m_pIndicator[r], &QPushButton::clicked, this, &PPInfoAssistantPanel::finishModeRequested);
        // One slot serves all clear buttons and finds the row by comparing the sender.
        connect(m_pClear[r], &QPushButton::clicked, this, &PPInfoAssistantPanel::infoAreaClearButtonClicked);
    }
    m_pInfoAreaNoneLabel = new QLabel(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "keine Sonderfunktionen aktiv")), this);
    layout->addWidget(m_pInfoAreaNoneLabel);
    // No conditions are set yet, so this hides all rows and leaves only the "none" label.
    updateInfoArea();
}

// Rows outside the enum's range are ignored. The display is not refreshed here, so
// updateInfoArea() has to follow. The target is kept as a plain pointer that is not owned: it must
// outlive its use here or be replaced by another setRow() call.
void PPInfoAssistantPanel::setRow(int row, std::function<bool()> isOn, QAbstractButton* clearTarget) {
    if (row < 0 || row >= ePP_INFO_COUNT) return;
    m_isOn[row] = std::move(isOn);
    m_pTarget[row] = clearTarget;
}

void PPInfoAssistantPanel::updateInfoArea() {
    bool any = false;
    for (int r = 0; r < ePP_INFO_COUNT; ++r) {
        // The test for a condition comes first because calling an empty std::function throws. The
        // result is stored rather than read back from the widgets, since isVisible() is also false
        // while a parent is hidden.
        m_bShown[r] = m_isOn[r] && m_isOn[r]();
        any = any || m_bShown[r];
        m_pIndicator[r]->setVisible(m_bShown[r]);
        m_pLabel[r]->setVisible(m_bShown[r]);
        m_pClear[r]->setVisible(m_bShown[r]);
    }
    m_pInfoAreaNoneLabel->setVisible(!any);
}

// The range checks come before the array access, so an invalid row simply yields false.
bool PPInfoAssistantPanel::isRowShown(int row) const { return row >= 0 && row < ePP_INFO_COUNT && m_bShown[row]; }

void PPInfoAssistantPanel::infoAreaClearButtonClicked() {
    // sender() is only meaningful while a signal is being delivered; called directly, this slot
    // finds no matching row and just refreshes the display.
    QObject* from = sender();
    for (int r = 0; r < ePP_INFO_COUNT; ++r)
        if (from == m_pClear[r] && m_pTarget[r]) m_pTarget[r]->click();  // a disabled button ignores it
    // click() emits its signal before it returns, so directly connected reset slots have finished
    // by now and the conditions see the new state.
    updateInfoArea();
}

PPEditingModeButtons::PPEditingModeButtons(int screenWidth, QWidget* parent) : QWidget(parent) {
    const int height = PPPanel::isWide(screenWidth) ? 32 : 24;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pFinishModeButton = new QPushButton(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Finalisieren")), this);
    m_pFinishModeButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Finalisieren Button")));
    m_pExpertModeButton = new QPushButton(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Experte")), this);
    m_pExpertModeButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Expertenmodus Button")));
    for (QPushButton* b : {m_pFinishModeButton, m_pExpertModeButton}) {
        b->setCheckable(true);
        b->setFixedHeight(height);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, &PPEditingModeButtons::modeButtonClicked);
    }
    // setChecked() does not emit clicked, so the finish mode is preselected without running a
    // callback.
    m_pFinishModeButton->setChecked(true);
    m_pExpertModeButton->setChecked(false);
}

bool PPEditingModeButtons::isExpertMode() const { return m_pExpertModeButton->isChecked(); }

void PPEditingModeButtons::modeButtonClicked() { modeClicked(qobject_cast<QPushButton*>(sender())); }

// A click has already toggled the checkable button before this runs, so clicking the checked one
// would leave neither checked. Setting both states explicitly restores the pair: a second click on
// the expert button leaves it checked. A null argument changes no button but still calls
// updateEditingMode.
void PPEditingModeButtons::modeClicked(QPushButton* from) {
    if (from == m_pExpertModeButton) {
        m_pExpertModeButton->setChecked(true);
        m_pFinishModeButton->setChecked(false);
        if (updateInfoArea) updateInfoArea();
    } else if (from == m_pFinishModeButton) {
        m_pExpertModeButton->setChecked(false);
        m_pFinishModeButton->setChecked(true);
    }
    if (updateEditingMode) updateEditingMode();
}

// Switches to the finish mode without looking at the sender, so it can be triggered from a signal
// of another widget, such as an indicator button. updateEditingMode runs even if the finish mode
// was already set.
void PPEditingModeButtons::finishModeButtonClicked() {
    m_pExpertModeButton->setChecked(false);
    m_pFinishModeButton->setChecked(true);
    if (updateEditingMode) updateEditingMode();
}
