/*
 * Wraps Qt's check box, combo box, line edit and a composite colour widget so that owners get
 * filtered signals and styling that follows the widget's state. Check box and line edit let Qt's
 * own signal arrive first, compare it with a remembered flag, and only then emit their own. The
 * combo box steers its popup list through an event filter on the list's viewport and stores
 * highlighting and italics as item data. The colour element keeps one colour as its state: setting
 * it fills the spin boxes and the field, while editing a spin box rebuilds the colour from them.
 */
#include "gui_inputs.h"
#include "helper_math.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QWheelEvent>

#include "gui_common.h"
#include "gui_helpers.h"
#include "gui_spinbox.h"
#include "gui_style.h"
#include "gui_widgets.h"

namespace GUI {

// ---- CCheckBox ----------------------------------------------------------------------------

CCheckBox::CCheckBox(QWidget* parent) : QCheckBox(parent) { Init(); }

CCheckBox::CCheckBox(const QString& text, QWidget* parent) : QCheckBox(parent) {
    Init();
    setText(text);
}

void CCheckBox::Init() {
    m_bDefaultEnabled = false;
    m_bDefaultValue = false;
    m_bLastState = false;
    m_IndicatorColor = Qt::red;
    m_sBaseStyleSheet.clear();
    setChecked(false);
    // Clicks and plain setChecked calls arrive through this connection; SetChecked blocks it and
    // does the same bookkeeping itself.
    connect(this, &QCheckBox::toggled, this, &CCheckBox::Toggled);
    UpdateStyle();
}

// Signals are blocked so that Toggled does not run and report the change before silent has been
// looked at. The last state is updated even for a silent change; otherwise a later click back to
// the old state would compare equal and go unreported.
void CCheckBox::SetChecked(bool checked, bool silent) {
    const bool wasBlocked = blockSignals(true);
    setChecked(checked);
    blockSignals(wasBlocked);
    if (isChecked() != m_bLastState) {
        m_bLastState = isChecked();
        if (!silent) emit SigValueChanged();
    }
    UpdateStyle();
}

// False while the default is disabled, so a false result does not by itself mean that the state
// differs from the default; UpdateStyle therefore tests both conditions itself.
bool CCheckBox::IsDefault() const { return m_bDefaultEnabled && isChecked() == m_bDefaultValue; }

// Both indicator states get the same colour, because either one can be the deviation: with a
// default of true it is the unchecked box that has to stand out.
QString CCheckBox::BuildIndicatorStyle() const {
    return ReplaceColorTag(QStringLiteral("QCheckBox::indicator:checked { background: COLOR_TAG; }"
                                          "QCheckBox::indicator:unchecked { background: COLOR_TAG; }"),
                           QStringLiteral("COLOR_TAG"), m_IndicatorColor);
}

// Rebuilds the whole sheet from the base sheet, so the indicator rule vanishes again once the
// state returns to the default. The setters for default, colour and base sheet only store their
// values; they become visible at the next call of this method or the next state change.
void CCheckBox::UpdateStyle() {
    QString style = m_sBaseStyleSheet;
    if (m_bDefaultEnabled && isChecked() != m_bDefaultValue) style += BuildIndicatorStyle();
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is not set again.
    if (style != styleSheet()) setStyleSheet(style);
}

void CCheckBox::Toggled(bool) {
    UpdateStyle();
    if (isChecked() != m_bLastState) {
        m_bLastState = isChecked();
        emit SigValueChanged();
    }
}

// ---- CComboBox ----------------------------------------------------------------------------

CComboBox::CComboBox(QWidget* parent, bool highlightCurrentItem)
    : QComboBox(parent), m_bHighlightCurrentItem(highlightCurrentItem) {
    // StrongFocus takes focus by Tab and click but not by the wheel. With WheelFocus, turning the
    // wheel over the box would give it the focus that wheelEvent asks for.
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(ScaleForScreen(24, 1.25f));
    // The list's mouse events go to its viewport, not to the view, so the filter has to sit there.
    view()->viewport()->installEventFilter(this);
    view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view(), &QWidget::customContextMenuRequested, this, &CComboBox::OnContextMenu);
    if (m_bHighlightCurrentItem)
        connect(this, &QComboBox::currentIndexChanged, this, &CComboBox::OnCurrentIndexChanged);
}

// With block set, currentIndexChanged stays silent for outside listeners and for
// OnCurrentIndexChanged alike. The blocking state found on entry is put back afterwards.
void CComboBox::SetCurrentIndex(int index, bool block) {
    if (!Helper::IsIndexInRange(index, count())) return;
    const bool wasBlocked = blockSignals(block);
    setCurrentIndex(index);
    blockSignals(wasBlocked);
}

void CComboBox::SetItemSelectable(int index, bool selectable) {
    // Selectability is a property of QStandardItem, so with any other model the call does nothing.
    auto* standard = qobject_cast<QStandardItemModel*>(model());
    if (!standard || !Helper::IsIndexInRange(index, count())) return;
    QStandardItem* item = standard->itemFromIndex(standard->index(index, modelColumn(), rootModelIndex()));
    if (!item || item->isSelectable() == selectable) return;
    item->setSelectable(selectable);
    // The italics are stored per item and do not follow the flag by themselves, so they are
    // refreshed after each change.
    UpdateItemFonts();
    update();
}

int CComboBox::CountSelectableItems() const {
    auto* standard = qobject_cast<QStandardItemModel*>(model());
    if (!standard) return 0;
    int n = 0;
    for (int row = 0; row < standard->rowCount(); ++row) {
        const QStandardItem* item = standard->item(row, 0);
        if (item && item->isSelectable()) ++n;
    }
    return n;
}

void CComboBox::UpdateItemColors() {
    for (int i = 0; i < count(); ++i) {
        QVariant foreground;
        QColor color;
        // For the other rows the variant stays invalid, and writing it clears the colour left from
        // an earlier current item. The same happens to the current row when the style colour
        // cannot be resolved.
        if (i == currentIndex() && ResolveStyleColor(QStringLiteral("STYLE_SELECTCOLOR"), color)) foreground = color;
        setItemData(i, foreground, Qt::ForegroundRole);
    }
}

void CComboBox::UpdateItemFonts() {
    for (int i = 0; i < count(); ++i) {
        const QModelIndex index = model()->index(i, modelColumn(), rootModelIndex());
        QVariant fontValue;
        // Reads the flag through the model, so this works for models other than QStandardItemModel
        // too. Selectable rows receive an invalid variant, which removes earlier italics and
        // returns them to the normal font.
        if (!(model()->flags(index) & Qt::ItemIsSelectable)) {
            QFont italic = font();
            italic.setItalic(true);
            fontValue = italic;
        }
        setItemData(i, fontValue, Qt::FontRole);
    }
}

void CComboBox::OnCurrentIndexChanged(int) { UpdateItemColors(); }

void CComboBox::OnContextMenu(const QPoint& position) {
    const QModelIndex index = view()->indexAt(position);
    // A right click on the empty area below the last entry gives an invalid index and is not
    // reported.
    if (!index.isValid() || !Helper::IsIndexInRange(index.row(), count())) return;
    LogLine(QStringLiteral("GUI::CComboBox::OnContextMenu() -> Index: %1").arg(index.row()));
    emit SigContextMenu(index.row(), view()->mapToGlobal(position));
}

bool CComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        LogLine(QStringLiteral("GUI::CComboBox::eventFilter() -> MouseButtonRelease."));
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            LogLine(QStringLiteral("GUI::CComboBox::eventFilter() -> RightButton."));
            // Swallows the release before the popup can take it as choosing an entry and close;
            // the context menu request travels separately through customContextMenuRequested.
            return true;
        }
        if (mouse->button() == Qt::LeftButton) LogLine(QStringLiteral("GUI::CComboBox::eventFilter() -> LeftButton."));
    }
    return QComboBox::eventFilter(watched, event);
}

void CComboBox::showPopup() {
    m_bPopupOpen = true;
    // Sent before the list opens, so that listeners to highlighted start with the current entry
    // without the mouse having to move first.
    if (Helper::IsIndexInRange(currentIndex(), count())) emit highlighted(currentIndex());
    QComboBox::showPopup();
}

void CComboBox::hidePopup() {
    // Qt may call hidePopup when no list is open; the flag limits SigListClosed to calls that
    // follow a showPopup. The signal goes out before the base class does its hiding.
    if (m_bPopupOpen) emit SigListClosed();
    m_bPopupOpen = false;
    QComboBox::hidePopup();
}

void CComboBox::showEvent(QShowEvent* event) {
    // Measured at each show, so contents added while the box is visible count only from the next
    // show. The owner must set the flag beforehand. A hint with a negative side is invalid and
    // leaves the minimum width alone.
    if (m_bMinimumWidthFollowsContents) {
        const QSize hint = minimumSizeHint();
        if (hint.width() >= 0 && hint.height() >= 0) setMinimumWidth(hint.width() + 10);
    }
    QComboBox::showEvent(event);
}

void CComboBox::wheelEvent(QWheelEvent* event) {
    if (hasFocus()) {
        LogLine(QStringLiteral("GUI::CComboBox::wheelEvent -> Proceed."));
        QComboBox::wheelEvent(event);
    } else {
        LogLine(QStringLiteral("GUI::CComboBox::wheelEvent -> Ignored."));
        // An ignored wheel event moves on to the parent, so a surrounding scroll area keeps
        // scrolling when the pointer passes over the box.
        event->ignore();
    }
}

// Shared by press and release so that both halves of a keystroke are treated alike. True means the
// handler skips the base class: the selection stays put, and the event, not being ignored, does
// not travel on to the parent.
bool CComboBox::DropUpDownKey(QKeyEvent* event) const {
    if (m_bPassUpDownKeys || (event->key() != Qt::Key_Down && event->key() != Qt::Key_Up)) return false;
    LogLine(QStringLiteral("GUI::CComboBox::CheckKeyEvent() -> Qt::Key_Down or Qt::Key_Up not passed to parent."));
    return true;
}

void CComboBox::keyPressEvent(QKeyEvent* event) {
    if (!DropUpDownKey(event)) QComboBox::keyPressEvent(event);
}

void CComboBox::keyReleaseEvent(QKeyEvent* event) {
    if (!DropUpDownKey(event)) QComboBox::keyReleaseEvent(event);
}

// ---- CLineEdit ----------------------------------------------------------------------------

CLineEdit::CLineEdit(int options, const QString& iconName, QWidget* parent)
    : QLineEdit(parent), m_iOptions(options), m_sIconName(iconName) {
    setFixedHeight(ScaleForScreen(24, 1.0f));
    SetupWidgets();
    connect(this, &QLineEdit::editingFinished, this, &CLineEdit::OnEditingFinished, Qt::DirectConnection);
}

// Creates only the parts asked for; the pointers of the others stay null, which UpdateLayout and
// OnUpdateClearBtn test. All children belong to the line edit.
void CLineEdit::SetupWidgets() {
    const bool withClear = (m_iOptions & eCLEAR_BUTTON) != 0;
    if (m_sIconName.isEmpty() && !withClear) return;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_sIconName.isEmpty()) {
        layout->addSpacing(4);
        m_pIconLabel = new QLabel(this);
        m_pIconLabel->setPixmap(QIcon::fromTheme(m_sIconName).pixmap(20, 20));
        layout->addWidget(m_pIconLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (withClear) {
        m_pClearButton = new QToolButton(this);
        m_pClearButton->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
        m_pClearButton->setIcon(QIcon::fromTheme(QStringLiteral("LineeditClear")));
        m_pClearButton->setCursor(Qt::ArrowCursor);
        m_pClearButton->setToolTip(ToolTipText(tr("tooltip LineEdit Clear Button")));
        // Starts hidden because the text is empty; from here on textChanged drives both states
        // through OnUpdateClearBtn.
        m_pClearButton->setEnabled(false);
        m_pClearButton->hide();
        layout->addWidget(m_pClearButton, 0, Qt::AlignRight | Qt::AlignVCenter);
        connect(m_pClearButton, &QToolButton::clicked, this, &CLineEdit::OnClearBtn);
        connect(this, &QLineEdit::textChanged, this, &CLineEdit::OnUpdateClearBtn, Qt::DirectConnection);
        layout->addSpacing(2);
    }
}

// Reserves text space beside the inner widgets by padding and makes them square. At a height of 24
// the squares measure 22, the left padding is 30px and the right padding 26px. Runs on resize and
// show, so sizes and sheet are only written when they differ.
void CLineEdit::UpdateLayout() {
    const int h = height();
    const int side = h - 2;
    QString left, right;
    if (m_pIconLabel) {
        left = QStringLiteral("padding-left: %1px;").arg(h + 6);
        if (m_pIconLabel->size() != QSize(side, side)) m_pIconLabel->setFixedSize(side, side);
    }
    if (m_pClearButton) {
        right = QStringLiteral("padding-right: %1px;").arg(h + 2);
        if (m_pClearButton->size() != QSize(side, side)) m_pClearButton->setFixedSize(side, side);
    }
    if (!left.isEmpty() || !right.isEmpty()) {
        const QString style = "QLineEdit {" + left + right + "}";
        if (style != styleSheet()) setStyleSheet(style);
    }
}

void CLineEdit::resizeEvent(QResizeEvent* event) {
    LogLine(QStringLiteral("GUI::CLineEdit::resizeEvent()"));
    UpdateLayout();
    QLineEdit::resizeEvent(event);
}

void CLineEdit::showEvent(QShowEvent* event) {
    LogLine(QStringLiteral("GUI::CLineEdit::showEvent()"));
    UpdateLayout();
    QLineEdit::showEvent(event);
}

void CLineEdit::focusInEvent(QFocusEvent* event) {
    m_bFocusLeft = false;
    QLineEdit::focusInEvent(event);
}

void CLineEdit::focusOutEvent(QFocusEvent* event) {
    // Must be set before the base call: QLineEdit emits editingFinished from inside its focus-out
    // handling, and OnEditingFinished uses the flag to drop that emission.
    m_bFocusLeft = true;
    QLineEdit::focusOutEvent(event);
}

bool CLineEdit::event(QEvent* e) {
    // The base class runs first. For Tab it normally moves the focus on, and the resulting
    // editingFinished is dropped, so the emission below is the one that reports the Tab.
    const bool result = QLineEdit::event(e);
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Tab)
            emit SigEditingFinished();
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            e->accept();
    }
    return result;
}

void CLineEdit::OnEditingFinished() {
    if (!m_bFocusLeft) emit SigEditingFinished();
}

void CLineEdit::OnClearBtn() {
    LogLine(QStringLiteral("GUI::CLineEdit::OnClearBtn()"));
    // Emits textChanged, which in turn disables and hides the button.
    clear();
}

void CLineEdit::OnUpdateClearBtn(const QString& text) {
    if (!m_pClearButton) return;
    m_pClearButton->setEnabled(!text.isEmpty());
    m_pClearButton->setVisible(!text.isEmpty());
}

// ---- CColorElement ------------------------------------------------------------------------

namespace {
const char* const kComponentCommonStyle =
    "QSpinBox::up-button { width: 0px; height: 0px; }QSpinBox::down-button { width: 0px; height: 0px; }"
    "QSpinBox { border-style: solid; border-width: 2px; }";

// Turns a 0xRRGGBB number into a border rule: 0xbf2f2f becomes "#bf2f2f". Any alpha bits are
// ignored by fromRgb.
QString PlainBorder(int rgb) {
    return QStringLiteral("QSpinBox:enabled { border-color: %1; }").arg(QColor::fromRgb(static_cast<QRgb>(rgb)).name());
}
}  // namespace

void CColorElement::CNestedColorFieldLabel::showEvent(QShowEvent* event) {
    // Resolved at each show instead of in the constructor, so the border takes the style colours
    // valid at that moment.
    setStyleSheet(ResolveStyleTokens(QStringLiteral("border: 2px solid; border-color: #STYLE_BACKGROUND+1;")));
    QLabel::showEvent(event);
}

CColorElement::CColorElement(int mode, bool withField, QWidget* parent) : QWidget(parent) {
    const int side = ScaleForScreen(20, 1.0f);
    Build(mode, withField ? QSize(side, side) : QSize(0, 0));
}

CColorElement::CColorElement(int mode, const QSize& fieldSize, QWidget* parent) : QWidget(parent) {
    Build(mode, fieldSize);
}

// Shared by both constructors. A field size of exactly 0 by 0 means no field. The colour is set
// first, since the spin boxes and the field take their initial content from it.
void CColorElement::Build(int mode, const QSize& fieldSize) {
    m_iMode = mode;
    m_Color = kOpaqueBlack;
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    if (mode == 0) {
        const int maxima[3] = {255, 255, 255};
        const QString borders[3] = {PlainBorder(0xbf2f2f), PlainBorder(0x1f6f1f), PlainBorder(0x3f3fdf)};
        BuildComponents(maxima, borders);
    } else if (mode == 1) {
        // Hue is an angle in degrees, and 360 would repeat 0, hence the limit of 359.
        const int maxima[3] = {359, 255, 255};
        const QString borders[3] = {
            QStringLiteral("QSpinBox:enabled { border-color: qlineargradient(x1: 0.0, y1: 0.5, x2: 0.5, y2: 1.0, "
                           "stop: 0.00 #2f2faf, stop: 0.50 #2faf2f, stop: 1.00 #af2f2f); }"),
            QStringLiteral("QSpinBox:enabled { border-color: qlineargradient(x1: 0.0, y1: 0.0, x2: 0.0, y2: 1.0, "
                           "stop: 0.00 #3f3f3f, stop: 0.33 #3f3f7f, stop: 0.66 #3f7f3f, stop:1.00 #7f1f1f); }"),
            QStringLiteral("QSpinBox:enabled { border-color: qlineargradient(x1: 0.0, y1: 0.5, x2: 0.5, y2: 1.0, "
                           "stop: 0.00 #3f3f3f, stop: 1.00 #bfbfbf); }")};
        BuildComponents(maxima, borders);
    }
    if (mode == 0 || mode == 1) UpdateComponents();
    if (fieldSize != QSize(0, 0)) {
        if (mode == 0 || mode == 1) layout->addSpacing(5);
        CreateColorField(fieldSize);
        FillField();
    }
}

void CColorElement::BuildComponents(const int maxima[3], const QString borders[3]) {
    for (int i = 0; i < 3; ++i) {
        auto* spin = new CSpinBoxExt(this, 0, maxima[i]);
        spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        spin->setAlignment(Qt::AlignRight);
        // The common part hides the arrow buttons by giving them no size; the appended rule adds
        // this component's border colour.
        spin->SetBaseStyleSheet(QLatin1String(kComponentCommonStyle) + borders[i]);
        layout()->addWidget(spin);
        connect(spin, &CSpinBoxExt::SigValueChanged, this, &CColorElement::OnComponentChanged);
        m_pComponents[i] = spin;
    }
}

void CColorElement::CreateColorField(const QSize& fieldSize) {
    // One pixel is enough, because the label stretches it to the field size. A new QPixmap has
    // undefined content, so FillField has to follow, as it does in Build.
    m_FieldPixmap = QPixmap(1, 1);
    m_pField = new CNestedColorFieldLabel(this);
    m_pField->setFixedSize(fieldSize);
    m_pField->setScaledContents(true);
    layout()->addWidget(m_pField);
}

void CColorElement::FillField() {
    if (!m_pField) return;
    // A disabled element shows black, but m_Color is kept, so enabling it brings the colour back
    // through changeEvent.
    m_FieldPixmap.fill(isEnabled() ? m_Color : kOpaqueBlack);
    m_pField->setPixmap(m_FieldPixmap);
}

void CColorElement::UpdateComponents() {
    if (!HasComponents()) return;
    int values[3];
    if (m_iMode == 0) {
        values[0] = m_Color.red();
        values[1] = m_Color.green();
        values[2] = m_Color.blue();
    } else {
        values[0] = m_Color.hslHue();
        values[1] = m_Color.hslSaturation();
        values[2] = m_Color.lightness();
    }
    for (int i = 0; i < 3; ++i) m_pComponents[i]->SetValue(values[i], true);
}

// Emits no SigValueChanged itself. QColor's comparison also looks at the colour model, so an RGB
// colour and its HSL equivalent count as different and are applied again.
void CColorElement::SetColor(const QColor& color) {
    if (color == m_Color) return;
    m_Color = color;
    UpdateComponents();
    FillField();
}

void CColorElement::SetReadOnly(bool readOnly) {
    if ((m_iMode != 0 && m_iMode != 1) || !HasComponents()) return;
    for (CSpinBoxExt* spin : m_pComponents) spin->setReadOnly(readOnly);
}

void CColorElement::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && m_pField) FillField();
    QWidget::changeEvent(event);
}

void CColorElement::OnComponentChanged() {
    LogLine(QStringLiteral("GUI::CColorElement::OnComponentChanged()"));
    // The signal is connected before the spin box pointer is stored, so this guard also covers a
    // change that arrives while the boxes are still being built.
    if (HasComponents()) {
        const int a = m_pComponents[0]->value(), b = m_pComponents[1]->value(), c = m_pComponents[2]->value();
        // The rebuilt colour is opaque: an alpha passed to SetColor lasts only until a component
        // is edited.
        m_Color = m_iMode == 0 ? QColor(a, b, c, 255) : QColor::fromHsl(a, b, c, 255);
        FillField();
        emit SigValueChanged();
    }
}

}  // namespace GUI

int FindComboBoxIndexByData(QComboBox* comboBox, int value) {
    if (!comboBox) return -1;
    for (int i = 0; i < comboBox->count(); ++i) {
        bool ok = false;
        const int data = comboBox->itemData(i).toInt(&ok);
        // Without the ok test, an item with no data or with non-numeric text would read as 0 and
        // match a search for 0.
        if (ok && data == value) return i;
    }
    return -1;
}
