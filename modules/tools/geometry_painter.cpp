// The geometry painter dialog, its two panels, the exchange with the position picker, the
// shortcuts and the animation timer.
#include "modules/tools/geometry_painter.h"

#include <QButtonGroup>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "app/shortcut_table.h"
#include "core/mp_helpers.h"
#include "gui/gui_buttons.h"
#include "gui/gui_common.h"
#include "gui/gui_desktop.h"
#include "gui/gui_helpers.h"
#include "gui/gui_slider.h"

namespace {

// The dialog that Instance() hands out. The constructor sets it without looking at the old value,
// so the dialog constructed last wins. The pointer owns nothing.
CGeometryPainter* g_pGeometryPainter = nullptr;

// Wraps a translated text in rich-text markup, which also makes Qt break long tooltips into lines.
// The text goes in unescaped, so a "<" or "&" in a translation is read as markup.
QString GeoToolTip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

}  // namespace

// ---- top panel ------------------------------------------------------------------------------

CGePaTopControls::CGePaTopControls(CGeometryPainter* painter) : GUI::CGlobalSectionFrame(painter), m_pPainter(painter) {
    // The row order is a contract: WriteSelected and TakeSelectedValues address the sliders by
    // index, 0 for the exponent, 1 for the hardness and 2 for the strength. QT_TR_NOOP merely
    // marks the texts for translation; tr() looks them up when the sliders are built.
    const struct {
        const char* caption;
        const char* low;
        const char* high;
        const char* tip;
    } kSliders[3] = {
        {QT_TR_NOOP("Rundung"), QT_TR_NOOP("Raute"), QT_TR_NOOP("Rechteck"), QT_TR_NOOP("tooltip Geometry Window Exponent")},
        {QT_TR_NOOP("Schärfe"), QT_TR_NOOP("Weich"), QT_TR_NOOP("Scharf"), QT_TR_NOOP("tooltip Geometry Window Sharpness")},
        {QT_TR_NOOP("Stärke"), QT_TR_NOOP("Gering"), QT_TR_NOOP("Hoch"), QT_TR_NOOP("tooltip Geometry Window Intensity")},
    };
    auto* layout = new QHBoxLayout(this);
    // Uses the painter's width at construction time, so the dialog must already have its fixed
    // size. A dialog 1536 pixels wide gives 0.026 * 1536 = 39.9, rounded to 40; below about 770
    // pixels the minimum of 20 applies.
    const int spacing = std::max(20, Helper::RoundToInt(0.026f * float(painter->width())));
    layout->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        auto* slider = new GUI::CSlider(this, tr(kSliders[i].caption), tr(kSliders[i].low), tr(kSliders[i].high),
                                        QStringLiteral("%"), 0, 100, 30);
        slider->setToolTip(GeoToolTip(tr(kSliders[i].tip)));
        slider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf"));
        slider->setFixedWidth(GUI::ScaleForScreen(300, 1.0f));
        // The same middle value that the painter's constructor gives each slider at the start.
        slider->SetResetValueRel(0.5f);
        slider->SetTracking(true);
        // The two signals take different routes: a value change redraws the dialog through
        // SigUpdate, while the end of the operation goes through SigUpdateGeometry and also writes
        // the geometries to the picker.
        connect(slider, &GUI::CSlider::SigValueChanged, this, &CGePaTopControls::OnSliderControlUpdated);
        connect(slider, &GUI::CSlider::SigControlFinished, this, &CGePaTopControls::OnSliderControlFinished);
        m_apSliders[i] = slider;
        if (i > 0) layout->addSpacing(spacing);
        layout->addWidget(slider);
    }
    layout->addStretch(1);
}

// Copies all three sliders into the selected geometry, not just the one that moved. The sliders
// must therefore match the selection beforehand, which TakeSelectedValues takes care of. Without a
// selection Geometry() gives null and nothing is written.
void CGePaTopControls::WriteSelected() {
    CGeometry* g = m_pPainter->View()->Geometry(m_pPainter->View()->SelectedIndex());
    if (!g) return;
    g->m_Values.exponent.SetValue(m_apSliders[0]->GetValueRel());
    g->m_Values.hardness.SetValue(m_apSliders[1]->GetValueRel());
    g->m_Values.strength.SetValue(m_apSliders[2]->GetValueRel());
}

// Runs while the slider is being moved. The geometry changes and the dialog redraws, but the
// picker is not told yet, so its listeners are spared the intermediate values.
void CGePaTopControls::OnSliderControlUpdated() {
    GUI::LogLine(QStringLiteral("CGePaTopControls::OnSliderControlUpdated()"));
    WriteSelected();
    emit SigUpdate();
}

// Writes the values once more, so that the final slider position is in the geometry before
// OnUpdateGeometry passes it to the picker.
void CGePaTopControls::OnSliderControlFinished() {
    GUI::LogLine(QStringLiteral("CGePaTopControls::OnSliderControlFinished()"));
    WriteSelected();
    emit SigUpdateGeometry();
}

// The reverse of WriteSelected, needed after each change of selection. If it were left out, the
// next slider movement would overwrite all three values of the newly selected geometry with those
// of the previous one. Without a selection the sliders keep their positions.
void CGePaTopControls::TakeSelectedValues() {
    const CGeometry* g = m_pPainter->View()->Geometry(m_pPainter->View()->SelectedIndex());
    if (!g) return;
    m_apSliders[0]->SetValueRel(g->m_Values.exponent.GetValue(), true);
    m_apSliders[1]->SetValueRel(g->m_Values.hardness.GetValue(), true);
    m_apSliders[2]->SetValueRel(g->m_Values.strength.GetValue(), true);
}

void CGePaTopControls::UpdateEnabled() {
    const bool selected = m_pPainter->View()->SelectedIndex() >= 0;
    for (GUI::CSlider* s : m_apSliders) s->SetInputEnabled(selected);
}

// ---- bottom panel ---------------------------------------------------------------------------

CGePaBottomControls::CGePaBottomControls(CGeometryPainter* painter)
    : GUI::CGlobalSectionFrame(painter), m_pPainter(painter) {
    // Indexed by b - eADD_POS in the loop below, so the rows must follow the order of the button
    // enumeration from eADD_POS up to the entry before eFINISH. A button inserted in the
    // enumeration needs its row at the same place here.
    const struct {
        const char* icon;
        const char* tip;
    } kSmall[eFINISH - eADD_POS] = {
        {"GeometryAddPositive", QT_TR_NOOP("tooltip Geometry Window Add Positive")},
        {"GeometryAddNegative", QT_TR_NOOP("tooltip Geometry Window Add Negative")},
        {"GeometryInvert", QT_TR_NOOP("tooltip Geometry Window Invert Selected")},
        {"GeometryDuplicate", QT_TR_NOOP("tooltip Geometry Window Duplicate Selected")},
        {"GeometrySingleDelete", QT_TR_NOOP("tooltip Geometry Window Delete Selected")},
        {"GeometryInvertAll", QT_TR_NOOP("tooltip Geometry Window Invert All")},
        {"GeometryShowNone", QT_TR_NOOP("tooltip Geometry Window Display Geometries None")},
        {"GeometryShowSingle", QT_TR_NOOP("tooltip Geometry Window Display Geometries Single")},
        {"GeometryShowAll", QT_TR_NOOP("tooltip Geometry Window Display Geometries All")},
        {"GeometrySelectNext", QT_TR_NOOP("tooltip Geometry Window Select Next Geometry")},
        {"GeometrySelectPrevious", QT_TR_NOOP("tooltip Geometry Window Select Previous Geometry")},
    };
    const QSize small(GUI::ScaleForScreen(34, 1.0f), GUI::ScaleForScreen(34, 1.0f));
    const QSize wide(int(2.5f * float(GUI::ScaleForScreen(76, 1.0f))), GUI::ScaleForScreen(34, 1.0f));

    auto* reset = new QPushButton(tr("Reset"), this);
    reset->setToolTip(GeoToolTip(tr("tooltip Geometry Window Reset")));
    reset->setFixedSize(wide);
    connect(reset, &QPushButton::clicked, painter, &CGeometryPainter::OnReset);
    m_apButtons[eRESET] = reset;

    m_pDisplayGroup = new QButtonGroup(this);
    m_pDisplayGroup->setExclusive(true);
    auto* inner = new QHBoxLayout();
    for (int b = eADD_POS; b < eFINISH; ++b) {
        GUI::CPushButton* button;
        // The three display buttons form an exclusive group whose ids are the display modes
        // themselves: 0 none, 1 selected, 2 all. This holds because their enumeration values are
        // consecutive and b - eSHOW_NONE is used as the id.
        if (b >= eSHOW_NONE && b <= eSHOW_ALL) {
            auto* display = new GUI::CContextMenuPushButton(this);
            display->setCheckable(true);
            display->SetContextMenuOnlyWhenChecked(true);
            // OnContextmenu reacts to id 0 alone, so the menu for the display strength belongs to
            // the two modes that draw geometries. The button for mode 0 keeps its default id.
            if (b != eSHOW_NONE) display->SetContextMenuId(0);
            m_pDisplayGroup->addButton(display, b - eSHOW_NONE);
            connect(display, &GUI::CContextMenuPushButton::SigContextMenu, this, &CGePaBottomControls::OnContextmenu);
            button = display;
        } else {
            button = new GUI::CPushButton(this);
        }
        const QIcon icon = QIcon::fromTheme(QLatin1String(kSmall[b - eADD_POS].icon));
        button->SetIcons(icon, icon);
        button->setIcon(icon);
        button->setToolTip(GeoToolTip(tr(kSmall[b - eADD_POS].tip)));
        button->setFixedSize(small);
        m_apButtons[b] = button;
        inner->addWidget(button, 0, Qt::AlignCenter);
        if (b == eADD_NEG || b == eDELETE) inner->addSpacing(10);
        if (b == eINVERT_ALL || b == eSHOW_ALL) inner->addSpacing(50);
    }
    connect(m_apButtons[eADD_POS], &QPushButton::clicked, this, &CGePaBottomControls::OnAddPos);
    connect(m_apButtons[eADD_NEG], &QPushButton::clicked, this, &CGePaBottomControls::OnAddNeg);
    connect(m_apButtons[eINVERT], &QPushButton::clicked, this, &CGePaBottomControls::OnInvertSelected);
    connect(m_apButtons[eDUPLICATE], &QPushButton::clicked, this, &CGePaBottomControls::OnDuplicateSelected);
    connect(m_apButtons[eDELETE], &QPushButton::clicked, this, &CGePaBottomControls::OnDeleteSelected);
    connect(m_apButtons[eINVERT_ALL], &QPushButton::clicked, this, &CGePaBottomControls::OnInvertAll);
    connect(m_apButtons[eSELECT_NEXT], &QPushButton::clicked, this, [this] { OnSelectOther(1); });
    connect(m_apButtons[eSELECT_PREVIOUS], &QPushButton::clicked, this, [this] { OnSelectOther(0); });
    // Connected to the press, not to the change of the checked state. A programmatic setChecked,
    // as in SetDisplayMode, therefore emits no update, while click(), as used by the shortcuts,
    // does arrive here because it also emits pressed.
    connect(m_pDisplayGroup, &QButtonGroup::idPressed, this, &CGePaBottomControls::OnDisplayGeometriesChanged);

    auto* finish = new QPushButton(tr("Beenden"), this);
    finish->setToolTip(GeoToolTip(tr("tooltip Geometry Window Beenden")));
    finish->setFixedSize(wide);
    connect(finish, &QPushButton::clicked, painter, &CGeometryPainter::OnFinish);
    m_apButtons[eFINISH] = finish;

    auto* layout = new QHBoxLayout(this);
    layout->addSpacing(4);
    // Reset and finish have the same size and the same stretch, which keeps the icon buttons
    // between them centred.
    layout->addWidget(reset, 1, Qt::AlignLeft);
    layout->addLayout(inner);
    layout->addWidget(finish, 1, Qt::AlignRight);
    layout->addSpacing(4);
}

// A replacement for the context menu, shared by all instances and empty at first. If a function is
// assigned through the returned reference, OnContextmenu calls it instead of opening a QMenu. It
// receives the three check marks and returns the chosen index; a value outside 0 to 2 counts as no
// choice.
std::function<int(const bool checked[3])>& CGePaBottomControls::MenuRunner() {
    static std::function<int(const bool checked[3])> runner;
    return runner;
}

// Maps each value other than 1 and 2 to mode 0 and checks the matching button. It emits nothing,
// so a caller that wants the view redrawn must ask for that itself.
void CGePaBottomControls::SetDisplayMode(int mode) {
    m_iDisplayMode = mode == 1 || mode == 2 ? mode : 0;
    if (QAbstractButton* b = m_pDisplayGroup->button(m_iDisplayMode)) b->setChecked(true);
}

// Expects the group of the table to be set already, as CGeometryPainter::SetUpShortcuts does
// before calling this. Entries that go through click() do nothing while their button is disabled;
// the two selection entries call OnSelectOther directly and do not depend on the button state.
void CGePaBottomControls::SetUpShortcuts(CShortcutTable* table) {
    if (!table) return;
    const struct {
        const char* action;
        std::function<void()> run;
    } kEntries[6] = {
        {"deleteSelected", [this] { m_apButtons[eDELETE]->click(); }},
        {"selectPrevious", [this] { OnSelectOther(0); }},
        {"selectNext", [this] { OnSelectOther(1); }},
        {"displayNone", [this] { m_apButtons[eSHOW_NONE]->click(); }},
        {"displaySelected", [this] { m_apButtons[eSHOW_SELECTED]->click(); }},
        {"displayAll", [this] { m_apButtons[eSHOW_ALL]->click(); }},
    };
    for (int i = 0; i < 6; ++i) {
        QShortcut* s = table->CreateShortcut(this, QLatin1String(kEntries[i].action), 0);
        if (!s) continue;
        // Shortcuts start out blocked and come alive when the mouse enters the dialog, see
        // CGeometryPainter::enterEvent.
        s->blockSignals(true);
        connect(s, &QShortcut::activated, this, kEntries[i].run);
        m_apShortcuts[i] = s;
    }
    m_bShortcutsCreated = true;
}

void CGePaBottomControls::SetShortcutsBlocked(bool blocked) {
    for (QShortcut* s : m_apShortcuts)
        if (s) s->blockSignals(blocked);
}

// Called at every OnUpdate, so the buttons follow the state of the view. With one geometry in use,
// reset and invert-all are enabled but next and previous are not, since these need a second one.
// Duplicating needs both a selection and a free slot.
void CGePaBottomControls::UpdateEnabled() {
    const CGeometryLabel* view = m_pPainter->View();
    const int used = view->CountUsed();
    const bool selected = view->SelectedIndex() >= 0, free = view->FreeSlot() >= 0;
    m_apButtons[eRESET]->setEnabled(used >= 1);
    m_apButtons[eADD_POS]->setEnabled(free);
    m_apButtons[eADD_NEG]->setEnabled(free);
    m_apButtons[eINVERT]->setEnabled(selected);
    m_apButtons[eDELETE]->setEnabled(selected);
    m_apButtons[eDUPLICATE]->setEnabled(selected && free);
    m_apButtons[eINVERT_ALL]->setEnabled(used >= 1);
    m_apButtons[eSELECT_NEXT]->setEnabled(used >= 2);
    m_apButtons[eSELECT_PREVIOUS]->setEnabled(used >= 2);
}

void CGePaBottomControls::OnAddPos() {
    m_pPainter->View()->AddGeometry(true);
    emit SigUpdateGeometry();
}

void CGePaBottomControls::OnAddNeg() {
    m_pPainter->View()->AddGeometry(false);
    emit SigUpdateGeometry();
}

// Mode 1 goes to the next geometry, 0 to the previous one. A change of selection alters no
// geometry, so SigUpdate is enough and the picker stays untouched.
void CGePaBottomControls::OnSelectOther(int iMode) {
    m_pPainter->View()->SelectOther(iMode != 0);
    emit SigUpdate();
}

void CGePaBottomControls::OnInvertSelected() {
    const int s = m_pPainter->View()->SelectedIndex();
    if (s >= 0) m_pPainter->View()->InvertGeometry(s);
    emit SigUpdateGeometry();
}

void CGePaBottomControls::OnDuplicateSelected() {
    m_pPainter->View()->DuplicateSelected();
    emit SigUpdateGeometry();
}

void CGePaBottomControls::OnDeleteSelected() {
    m_pPainter->View()->DeleteSelected();
    emit SigUpdateGeometry();
}

// Inverts the slots in use one by one and emits a single signal at the end, so the picker is
// written once for the whole set.
void CGePaBottomControls::OnInvertAll() {
    CGeometryLabel* view = m_pPainter->View();
    for (int i = 0; i < CGeometryLabel::kCount; ++i)
        if (view->Geometry(i)->IsUsed()) view->InvertGeometry(i);
    emit SigUpdateGeometry();
}

void CGePaBottomControls::OnDisplayGeometriesChanged(int iButtonId) {
    m_iDisplayMode = iButtonId == 1 || iButtonId == 2 ? iButtonId : 0;
    emit SigUpdate();
}

// Lets the user choose how strongly the geometries are drawn. The position is used as a global
// one, as QMenu::exec expects.
void CGePaBottomControls::OnContextmenu(int iId, QPoint rPos) {
    if (iId != 0) return;
    static const float kValues[3] = {0.7f, 0.5f, 0.3f};
    bool checked[3];
    // Compares with a tolerance because the strength is a float. The values lie 0.2 apart, so a
    // strength of 0.5 marks the middle entry and neither neighbour, whose distance of 0.2 exceeds
    // 0.1.
    for (int i = 0; i < 3; ++i) checked[i] = std::fabs(kValues[i] - m_fDisplayStrength) < 0.1f;
    int chosen = -1;
    if (MenuRunner()) {
        chosen = MenuRunner()(checked);
    } else {
        QMenu menu(this);
        const QString texts[3] = {tr("Darstellung stark"), tr("Darstellung normal"), tr("Darstellung schwach")};
        QAction* actions[3];
        for (int i = 0; i < 3; ++i) {
            actions[i] = menu.addAction(texts[i]);
            actions[i]->setCheckable(true);
            actions[i]->setChecked(checked[i]);
        }
        // The height is valid only after the size has been adjusted, and it is needed to place the
        // menu above the click: at y = 900 a menu 75 pixels high opens at 825. Qt still moves it
        // if it would leave the screen.
        menu.adjustSize();
        QAction* picked = menu.exec(QPoint(rPos.x(), rPos.y() - menu.height()));
        for (int i = 0; i < 3; ++i)
            if (picked && picked == actions[i]) chosen = i;
    }
    if (chosen < 0 || chosen > 2) return;
    m_fDisplayStrength = kValues[chosen];
    emit SigUpdate();
}

// ---- the dialog -----------------------------------------------------------------------------

CGeometryPainter::CGeometryPainter(IGeometryPainterHost& host, QWidget* parent)
    : GUI::CDialog(parent), m_Host(host) {
    g_pGeometryPainter = this;
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    const QRect screen = GUI::GetScreenGeometry();
    m_FixedSize = QSize(int(0.8 * screen.width()), int(0.8 * screen.height()));
    // Has to come before the panels are created, because the top panel derives its slider spacing
    // from this width. A screen of 1920 x 1080 gives a dialog of 1536 x 864.
    setFixedSize(m_FixedSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Geometry Painter"));

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pCaption = new QLabel(this);
    QFont font = m_pCaption->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setUnderline(true);
    m_pCaption->setFont(font);
    auto* captionRow = new QHBoxLayout();
    captionRow->addWidget(m_pCaption, 0, Qt::AlignCenter);
    layout->addLayout(captionRow);
    layout->addSpacing(10);

    m_pView = new CGeometryLabel(this);
    m_pView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pTopControls = new CGePaTopControls(this);
    m_pBottomControls = new CGePaBottomControls(this);
    layout->addWidget(m_pTopControls);
    auto* viewRow = new QHBoxLayout();
    viewRow->addWidget(m_pView);
    layout->addLayout(viewRow, 1);
    layout->addWidget(m_pBottomControls);
    connect(m_pView, &CGeometryLabel::SigUpdate, this, &CGeometryPainter::OnUpdate);
    connect(m_pTopControls, &CGePaTopControls::SigUpdate, this, &CGeometryPainter::OnUpdate);
    connect(m_pTopControls, &CGePaTopControls::SigUpdateGeometry, this, &CGeometryPainter::OnUpdateGeometry);
    connect(m_pBottomControls, &CGePaBottomControls::SigUpdate, this, &CGeometryPainter::OnUpdate);
    connect(m_pBottomControls, &CGePaBottomControls::SigUpdateGeometry, this, &CGeometryPainter::OnUpdateGeometry);

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CGeometryPainter::OnTimer);
    m_pTimer->stop();

    for (int i = 0; i < 3; ++i) m_pTopControls->Slider(i)->SetValueRel(0.5f, true);
    m_pBottomControls->SetDisplayMode(0);
}

CGeometryPainter::~CGeometryPainter() {
    // If another dialog has registered itself in the meantime, its entry must survive the
    // destruction of this one.
    if (g_pGeometryPainter == this) g_pGeometryPainter = nullptr;
}

CGeometryPainter* CGeometryPainter::Instance() { return g_pGeometryPainter; }

// Both sizes are zeroed before the host is asked, so the caller gets 0 x 0 if the host leaves them
// alone.
const quint16* CGeometryPainter::CurrentImage(int& width, int& height) const {
    width = height = 0;
    return m_Host.GeometryImage(width, height);
}

int CGeometryPainter::DisplayMode() const { return m_pBottomControls->DisplayMode(); }
float CGeometryPainter::DisplayStrength() const { return m_pBottomControls->DisplayStrength(); }

// Creates twelve movement shortcuts, four directions for each of three key variants, and then
// those of the bottom panel. The group must be set first, since the bottom panel relies on it.
void CGeometryPainter::SetUpShortcuts(CShortcutTable* table) {
    if (!table) return;
    table->SetGroup(QStringLiteral("GeometryPainter"));
    static const char* const kActions[4] = {"moveLeft", "moveRight", "moveUp", "moveDown"};
    for (int key = 0; key < 3; ++key) {
        for (int direction = 0; direction < 4; ++direction) {
            QShortcut* s = table->CreateShortcut(this, QLatin1String(kActions[direction]), key);
            if (!s) continue;
            // OnMoveGeometry takes this number apart again: id / 4 selects the step and id % 4 the
            // direction. Id 6, for example, is variant 1 and direction 2, a move of 5 pixels
            // upwards. The order of kActions must match the cases there.
            const int id = direction + 4 * key;
            // Holding the key down moves the geometry once. Each move writes to the picker and
            // notifies its listeners.
            s->setAutoRepeat(false);
            s->blockSignals(true);
            connect(s, &QShortcut::activated, this, [this, id] { OnMoveGeometry(id); });
            m_apMoveShortcuts[id] = s;
        }
    }
    m_bShortcutsCreated = true;
    m_pBottomControls->SetUpShortcuts(table);
}

// Loads all geometries from the picker before the dialog appears. Returns false without showing
// anything if the picker is null, and also if the dialog ended with eCONTROLLED_CLOSED; other
// results give true.
bool CGeometryPainter::Show(HDRPositionPicker* picker, const QString& caption) {
    bool shown = false;
    if (picker) {
        m_pPicker = picker;
        m_pCaption->setText(caption);
        for (int i = 0; i < CGeometryLabel::kCount; ++i) m_pView->Geometry(i)->LoadFromPicker(picker);
        shown = GUI::CDialog::Show() != eCONTROLLED_CLOSED;
    }
    GUI::LogLine(QStringLiteral("CGeometryPainter::Show() -> Return value: %1").arg(shown ? 1 : 0));
    return shown;
}

bool CGeometryPainter::UpdateIfVisible() {
    if (!isVisible()) return false;
    OnUpdate();
    return true;
}

// Refreshes the display without touching the picker. The image comes first, then the enabled
// states of both panels, and the repaint is merely scheduled.
void CGeometryPainter::OnUpdate() {
    m_pView->UpdateImage();
    m_pTopControls->UpdateEnabled();
    m_pBottomControls->UpdateEnabled();
    m_pView->update();
    update();
}

// The way for changed geometries to leave the dialog. All slots are written before the picker
// emits its one notification, so listeners see the complete set. Without a picker nothing happens,
// not even a redraw.
void CGeometryPainter::OnUpdateGeometry() {
    GUI::LogLine(QStringLiteral("CGeometryPainter::OnUpdateGeometry"));
    if (!m_pPicker) return;
    m_pPicker->setPositions(true);
    for (int i = 0; i < CGeometryLabel::kCount; ++i) m_pView->Geometry(i)->WriteToPicker(m_pPicker);
    m_pPicker->emitValueUpdated();
    // The dialog's own display follows the change also when no recomputation comes back.
    if (isVisible()) OnUpdate();
}

// The reset takes place in the picker after the user has confirmed it. The geometries are then
// read back from there, so both sides agree before OnUpdateGeometry announces the change.
void CGeometryPainter::OnReset() {
    if (!m_pPicker) return;
    if (!GUI::SecurityQuery(this, tr("Alle Geometrien löschen"), tr("Sollen alle Geometrien wirklich gelöscht werden?"),
                            tr("Ja"), tr("Nein"), true, true))
        return;
    m_pPicker->setPositions(true);
    for (int i = 0; i < CGeometryLabel::kCount; ++i) m_pView->Geometry(i)->LoadFromPicker(m_pPicker);
    OnUpdateGeometry();
}

// Moves the selected geometry by 1, 5 or 10 pixels. An index outside 0 to 11 leaves the offset at
// zero, but the picker is still written and notified, as it is when nothing is selected.
void CGeometryPainter::OnMoveGeometry(int iIdx) {
    static const int kSteps[3] = {1, 5, 10};
    int dx = 0, dy = 0;
    if (iIdx >= 0 && iIdx < 12) {
        const int step = kSteps[iIdx / 4];
        switch (iIdx % 4) {
            case 0: dx = -step; break;
            case 1: dx = step; break;
            case 2: dy = -step; break;
            default: dy = step; break;
        }
    }
    CGeometry* g = m_pView->Geometry(m_pView->SelectedIndex());
    if (g && g->m_eState == CGeometry::eSELECTED) g->SetCentreFromPixel(g->CentrePixel() + QPoint(dx, dy));
    OnUpdateGeometry();
}

void CGeometryPainter::OnFinish() { accept(); }

// Advances the animation by the time that really passed, not by the nominal interval: a tick that
// comes after 130 ms moves the phase by 130 ms, so a busy GUI thread does not slow the animation
// down.
void CGeometryPainter::OnTimer() {
    if (!m_pPicker || !isVisible()) return;
    m_pView->AdvancePhase(float(MP_TimerElapsedMs(m_dTimerStamp)));
    m_dTimerStamp = MP_TimerNow();
    m_pView->repaint();
}

void CGeometryPainter::OnSelectionChanged() { m_pTopControls->TakeSelectedValues(); }

void CGeometryPainter::SetShortcutsBlocked(bool blocked) {
    // An entry is null if the table gave no shortcut for it, or if SetUpShortcuts has not run.
    for (QShortcut* s : m_apMoveShortcuts)
        if (s) s->blockSignals(blocked);
    m_pBottomControls->SetShortcutsBlocked(blocked);
}

void CGeometryPainter::showEvent(QShowEvent* event) {
    GUI::CDialog::showEvent(event);
    int width = 0, height = 0;
    CurrentImage(width, height);
    // The size must be recorded before OnUpdate below lets the view render; hideEvent sets it back
    // to 0 x 0.
    m_pView->SetRecordedImageSize(width, height);
    // Restarts the time measurement, so the first tick does not count the time during which the
    // dialog was hidden.
    m_dTimerStamp = MP_TimerNow();
    m_pTimer->start(100);
    OnUpdate();
    setFocus(Qt::OtherFocusReason);
}

void CGeometryPainter::hideEvent(QHideEvent* event) {
    m_pView->SetRecordedImageSize(0, 0);
    m_pTimer->stop();
    GUI::CDialog::hideEvent(event);
}

// The shortcuts work while the mouse is over the dialog; here they are released, and leaveEvent
// blocks them again.
void CGeometryPainter::enterEvent(QEnterEvent* event) {
    m_bMouseInside = true;
    if (m_bShortcutsCreated) SetShortcutsBlocked(false);
    OnUpdate();
    GUI::CDialog::enterEvent(event);
}

void CGeometryPainter::leaveEvent(QEvent* event) {
    // A leave event can also arrive while the cursor is still above the dialog, for instance when
    // a popup opens there. The shortcuts then stay active. For a top-level window geometry() is in
    // screen coordinates without the frame, so it can be compared with the cursor position, and
    // the title bar counts as outside.
    if (!geometry().contains(QCursor::pos())) {
        m_bMouseInside = false;
        SetShortcutsBlocked(true);
        OnUpdate();
    }
    GUI::CDialog::leaveEvent(event);
}
