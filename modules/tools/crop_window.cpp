// The crop window: its three control rows, the window update (preview rendering and the status
// line), Show with its two modes, and the subtitle painting handed to the result writer.
#include "modules/tools/crop_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <iostream>

#include "core/mp_compare_views.h"
#include "core/mp_helpers.h"
#include "gui/gui_buttons.h"
#include "gui/gui_common.h"
#include "gui/gui_desktop.h"
#include "gui/gui_helpers.h"
#include "gui/gui_inputs.h"
#include "gui/gui_slider.h"
#include "gui/gui_spinbox.h"
#include "app/crop_subtitle.h"

namespace {

// The text goes in unescaped, so markup inside a translation takes effect; the surrounding tags
// make Qt treat the tip as rich text and wrap long lines.
QString CropToolTip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// The #STYLE_ words are placeholders, not colours Qt can parse, so the string must pass through
// ResolvedStatusStyle() before it reaches setStyleSheet. The #StatusLabel selector matches only
// because the constructor gives the label that object name.
const char* const kCropStatusStyle =
    "#StatusLabel { background-color: #STYLE_BACKGROUND+1; border: 1px solid; padding: 2px; border-color: "
    "#STYLE_BORDERCOLOR; }";
const char* const kCropLineStyle = "background-color: #STYLE_BORDERCOLOR;";

// An icon name the theme lacks gives an empty QIcon and so a blank button, not an error. The
// button belongs to parent.
GUI::CPushButton* CropIconButton(QWidget* parent, const char* icon, const QString& tip, int w, int h, bool checkable) {
    auto* b = new GUI::CPushButton(parent);
    const QIcon i = QIcon::fromTheme(QLatin1String(icon), QIcon());
    b->SetIcons(i, i);
    b->setIcon(i);
    b->setToolTip(CropToolTip(tip));
    b->setFixedSize(w, h);
    b->setCheckable(checkable);
    return b;
}

// The translation keys of the aspect presets' labels (translated part by part when listed).
[[maybe_unused]] const char* const kCropAspectKeys[] = {
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Free"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Free_AB_Fixed"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Free_AB"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Foto"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Mittelformat_Kleinst"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Mittelformat_Klassisch"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Mittelformat_Rechteckig"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Mittelformat_Gross"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Pocket_Film"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Instamatic_Filme"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Kleinbild_Halbformate"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Minox_Filme"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Portraet"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Din_A4"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Din_B4"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Din_C4"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Din_D4"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Goldener_Schnitt"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Postkarte"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Postkarte_Gross"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Postkarte_US"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Postkarte_US_Gross"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Monitor"),
    QT_TRANSLATE_NOOP("CCropTopControls", "(hoch)"),
};

// SetCropData compares the stored helper position with these two values using ==, so whatever
// stores a position must use these same constants. A retyped 0.382f would no longer select the
// golden section button.
const float kCropGolden = 0.381966f;
const float kCropThird = 1.0f / 3.0f;

}  // namespace

// ---- top controls ---------------------------------------------------------------------------

CCropTopControls::CCropTopControls(CCropWindow* window) : GUI::CGlobalSectionFrame(window), m_pWindow(window) {
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    const int s22 = GUI::ScaleForScreen(22, 1.0f), s26 = GUI::ScaleForScreen(26, 1.0f);
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    m_pResetRatio = CropIconButton(this, "CropFormatReset", tr("tooltip Crop Window Reset Aspect Ratio"), s22, s22, false);
    connect(m_pResetRatio, &QPushButton::clicked, this, &CCropTopControls::OnAspectReset);
    layout->addWidget(m_pResetRatio);

    m_pAspectList = new GUI::CComboBox(this, false);
    m_pAspectList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pAspectList->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pAspectList->setMaxVisibleItems(30);
    m_pAspectList->setToolTip(CropToolTip(tr("tooltip Crop Window Aspect Ratio")));
    // Connected before the list has any items, which is why SetUpAspectRatios blocks the list's
    // signals while it fills it.
    connect(m_pAspectList, qOverload<int>(&QComboBox::currentIndexChanged), this, &CCropTopControls::OnAspectSelected);
    layout->addWidget(m_pAspectList);

    const QString fieldStyle = QStringLiteral(
        "QDoubleSpinBox::up-button { width: 0px; height: 0px; } QDoubleSpinBox::down-button { width: 0px; height: 0px; }");
    const char* const tips[2] = {QT_TR_NOOP("tooltip Crop Window Aspect Ratio Value A"),
                                 QT_TR_NOOP("tooltip Crop Window Aspect Ratio Value B")};
    for (int i = 0; i < 2; ++i) {
        auto* field = new GUI::CDoubleSpinBox(this);
        field->setFixedHeight(s22);
        field->setDecimals(2);
        field->setAlignment(Qt::AlignRight);
        // The lower bound of 1.0 does double duty: UpdateControls parks an unused field on this
        // minimum so that Qt shows the special value text in place of a number.
        field->setRange(1.0, 999.99);
        // With tracking on, valueChanged fires on each keystroke and not just when editing ends,
        // so OnAspectValueChanged has to cope with half-typed numbers.
        field->setKeyboardTracking(true);
        field->setContextMenuPolicy(Qt::NoContextMenu);
        field->setStyleSheet(fieldStyle);
        field->setToolTip(CropToolTip(tr(tips[i])));
        // The index is captured by value and tells the handler which side was edited; that side is
        // kept and the other one adapts.
        connect(field, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this, i](double) { OnAspectValueChanged(i); });
        (i == 0 ? m_pRatioA : m_pRatioB) = field;
        layout->addWidget(field);
        if (i == 0) {
            m_pColon = new QLabel(QStringLiteral(":"), this);
            layout->addWidget(m_pColon);
        }
    }
    layout->addSpacing(20);
    m_pCenterCrop = CropIconButton(this, "CropMode_Center", tr("tooltip Crop Window Center Crop"), s26, s26, true);
    connect(m_pCenterCrop, &QPushButton::toggled, this, &CCropTopControls::OnCenterCrop);
    layout->addWidget(m_pCenterCrop);
    layout->addSpacing(75);

    m_pHelperGroup = new QButtonGroup(this);
    m_pHelperGroup->setExclusive(true);
    const struct {
        const char* icon;
        const char* tip;
    } helpers[4] = {
        {"CropHelplines_None", QT_TR_NOOP("tooltip Crop Window Helplines None")},
        {"CropHelplines_GoldenerSchnitt", QT_TR_NOOP("tooltip Crop Window Helplines GoldenerSchnitt")},
        {"CropHelplines_Drittel", QT_TR_NOOP("tooltip Crop Window Helplines Drittel")},
        {"CropHelplines_GoldenSpiral", QT_TR_NOOP("tooltip Crop Window Helplines GoldenSpiral")},
    };
    // The button ids are a contract: OnHelperChanged switches on them and SetCropData computes the
    // same 0 to 3 to find the button to check.
    for (int id = 0; id < 4; ++id) {
        auto* b = CropIconButton(this, helpers[id].icon, tr(helpers[id].tip), Helper::RoundToInt(float(s26) * 1.36f), s26, true);
        m_pHelperGroup->addButton(b, id);
        layout->addWidget(b);
    }
    // idPressed reports a button being pressed, not a change of its checked state, so checking a
    // button from code does not run the handler, while pressing the already checked button does.
    connect(m_pHelperGroup, &QButtonGroup::idPressed, this, &CCropTopControls::OnHelperChanged);
    layout->addSpacing(20);
    m_pCenterMarking = CropIconButton(this, "CropHelpLines_Center", tr("tooltip Crop Window Center Marking"), s26, s26, true);
    connect(m_pCenterMarking, &QPushButton::toggled, this, &CCropTopControls::OnEnableCenter);
    layout->addWidget(m_pCenterMarking);
    m_pFlipX = CropIconButton(this, "CropHelplines_flipX", tr("tooltip Crop Window Helplines GoldenSpiral FlipX"), s26, s26, true);
    connect(m_pFlipX, &QPushButton::toggled, this, &CCropTopControls::OnHelperFlipX);
    layout->addWidget(m_pFlipX);
    m_pFlipY = CropIconButton(this, "CropHelplines_flipY", tr("tooltip Crop Window Helplines GoldenSpiral FlipY"), s26, s26, true);
    connect(m_pFlipY, &QPushButton::toggled, this, &CCropTopControls::OnHelperFlipY);
    layout->addWidget(m_pFlipY);
    layout->addStretch(1);
}

QPushButton* CCropTopControls::HelperButton(int id) const {
    return qobject_cast<QPushButton*>(m_pHelperGroup->button(id));
}

// Separators take up positions in the combo box, so a preset's number and its item index drift
// apart: with one separator ahead of it, preset 3 sits at item 4. The two parallel lists hold that
// mapping, and -1 means the preset is not listed at present.
int CCropTopControls::ItemOfValue(int value) const {
    const int k = m_vValues.indexOf(value);
    return k >= 0 && k < m_vItems.size() ? m_vItems[k] : -1;
}

// Touches the buttons only. The matching fields of the working data are reset separately, in
// CCropWindow::Reset, before this is called.
void CCropTopControls::ResetButtons() {
    if (QAbstractButton* none = m_pHelperGroup->button(0)) GUI::SetButtonChecked(none, true, true);
    for (QPushButton* b : {static_cast<QPushButton*>(m_pCenterMarking), static_cast<QPushButton*>(m_pCenterCrop),
                           static_cast<QPushButton*>(m_pFlipX), static_cast<QPushButton*>(m_pFlipY)})
        GUI::SetButtonChecked(b, false, true);
}

// Fills the preset list to suit the current image. A full list is built once and then kept until
// MarkNotSetUp; the short list for a small image never sets the flag, so the next call builds it
// again and can switch to the full one. Model()->m_bLargeEnough must therefore be up to date
// before the call.
void CCropTopControls::SetUpAspectRatios() {
    if (m_bSetUp) return;
    const bool large = m_pWindow->Model()->m_bLargeEnough;
    // clear() and the first insertion change the current index. Unblocked, that would run
    // OnAspectSelected, and through it SetAspect, while the value and item lists are still
    // incomplete.
    m_pAspectList->blockSignals(true);
    m_pAspectList->clear();
    m_vValues.clear();
    m_vItems.clear();
    // An image too small for the crop handles is offered preset 0 alone.
    const int count = large ? int(CAspectRatio::eCOUNT) : 1;
    for (int v = 0; v < count; ++v) {
        if (large && CAspectRatio::StartsGroup(v)) m_pAspectList->insertSeparator(m_pAspectList->count());
        const QString label = GUI::TranslateParts(QStringLiteral("CCropTopControls"), CAspectRatio::PresetLabel(v),
                                                  QStringLiteral("___SPACE___"), QStringLiteral(" "));
        m_vValues.append(v);
        // Recorded before addItem, when count() is still the index the new item is about to get.
        // Swapping these two lines would shift the whole mapping by one.
        m_vItems.append(m_pAspectList->count());
        m_pAspectList->addItem(label, QVariant::fromValue(CAspectRatio::ERatios(v)));
    }
    m_pAspectList->blockSignals(false);
    std::cout << "CCropTopControls::SetUpAspectRatios(): " << m_pAspectList->count() << " Item(s) available." << std::endl;
    // Done with signals live again, so a change of index reaches OnAspectSelected and applies the
    // preset to the window.
    m_pAspectList->setCurrentIndex(large ? 1 : 0);
    if (large) m_bSetUp = true;
}

void CCropTopControls::OnAspectSelected(int iIdx) {
    std::cout << "CCropTopControls::OnAspectSelected(): " << iIdx << std::endl;
    if (iIdx < 0 || iIdx >= m_pAspectList->count()) return;
    const QVariant data = m_pAspectList->itemData(iIdx);
    // Separators are items too but carry no ERatios value, so landing on one is ignored here.
    if (!data.isValid() || !data.canConvert<CAspectRatio::ERatios>()) return;
    const int v = int(data.value<CAspectRatio::ERatios>());
    if (v < 0 || v >= CAspectRatio::eCOUNT) return;
    m_pWindow->SetAspect(CAspectRatio::ERatios(v));
}

// Keeps the edited side and pulls the other into the range where A/B stays between the model's
// smallest and largest ratio. With limits 0.5 and 2, typing A = 10 while B is 3 restricts B to
// 10/2 = 5 up to 10/0.5 = 20, so B becomes 5 and the ratio is 2. Editing B limits A the same way,
// to B*0.5 up to B*2. The result is rounded to two decimals, so it can miss the limit by a
// rounding step.
void CCropTopControls::OnAspectValueChanged(int iIdx) {
    std::cout << "CCropTopControls::OnAspectValueChanged(): " << iIdx << std::endl;
    const CCropSelection* model = m_pWindow->Model();
    const float rmin = model->m_fRatioMin, rmax = model->m_fRatioMax;
    // Both limits serve as divisors below, so nothing is done until they are positive. Written as
    // a negated comparison, the test also turns away NaN.
    if (!(rmin > 0.0f) || !(rmax > 0.0f)) return;
    float a = float(m_pRatioA->value()), b = float(m_pRatioB->value());
    if (iIdx == 0)
        b = Helper::RoundToDecimals(Helper::ClampBetween(b, a / rmax, a / rmin), 2);
    else if (iIdx == 1)
        a = Helper::RoundToDecimals(Helper::ClampBetween(a, b * rmin, b * rmax), 2);
    else
        return;
    // A hand-typed ratio belongs to the eUSER entry, so the list is moved there. Item 2 is taken
    // to be that entry, both in this test and as the fallback when the lookup fails.
    if (m_pAspectList->currentIndex() != 2) {
        const int item = ItemOfValue(CAspectRatio::eUSER);
        static_cast<GUI::CComboBox*>(m_pAspectList)->SetCurrentIndex(item >= 0 ? item : 2, true);
    }
    // This overload refreshes without the focus flag, so the cursor stays in the field being typed
    // in. The adapted partner value comes back through UpdateControls, which blocks the fields'
    // signals, so this handler is not entered again.
    m_pWindow->SetAspect(a, b);
}

// Drops the selection but keeps the chosen ratio. With the display rectangle cleared, the update
// triggered by the signal renders the image, sets a new rectangle and rebuilds the handles from
// it.
void CCropTopControls::OnAspectReset() {
    std::cout << "CCropTopControls::OnAspectReset()" << std::endl;
    m_pWindow->Model()->Reset();
    m_pWindow->View()->ClearDisplayRect();
    emit SigUpdate(3);
}

// Golden section and thirds share line kind 1 and differ only in position; the spiral is kind 2.
// With no helper lines the position is set to -1, which equals neither constant that SetCropData
// looks for.
void CCropTopControls::OnHelperChanged(int iButtonId) {
    SCropData& d = m_pWindow->WorkingData();
    switch (iButtonId) {
        case 1: d.iHelperLines = 1; d.fHelperPosition = kCropGolden; break;
        case 2: d.iHelperLines = 1; d.fHelperPosition = kCropThird; break;
        case 3: d.iHelperLines = 2; d.fHelperPosition = kCropGolden; break;
        default: d.iHelperLines = 0; d.fHelperPosition = -1.0f; break;
    }
    emit SigUpdate(3);
}

void CCropTopControls::OnEnableCenter(bool bState) {
    m_pWindow->WorkingData().bCenterMarking = bState;
    emit SigUpdate(3);
}
void CCropTopControls::OnCenterCrop(bool bState) {
    m_pWindow->WorkingData().bCenterCrop = bState;
    emit SigUpdate(3);
}
void CCropTopControls::OnHelperFlipX(bool bState) {
    m_pWindow->WorkingData().bHelperFlipX = bState;
    emit SigUpdate(3);
}
void CCropTopControls::OnHelperFlipY(bool bState) {
    m_pWindow->WorkingData().bHelperFlipY = bState;
    emit SigUpdate(3);
}

// Brings the row in line with the model and the working data without changing either. moveFocus
// comes from bit 2 of the update flags.
void CCropTopControls::UpdateControls(bool moveFocus) {
    const CCropSelection* model = m_pWindow->Model();
    const SCropData& d = m_pWindow->WorkingData();
    const bool large = model->m_bLargeEnough;
    m_pAspectList->setEnabled(large);
    // Resetting makes sense only when the selection differs from the displayed image area.
    m_pResetRatio->setEnabled(large && !CCropSelection::SameValues(model->Selection(), model->DisplayRect()));
    // The free and image presets have no number pair to edit, so their fields are disabled and
    // show dashes.
    const bool user = d.aspect.eRatio != CAspectRatio::eFREE && d.aspect.eRatio != CAspectRatio::eIMAGE;
    for (int i = 0; i < 2; ++i) {
        GUI::CDoubleSpinBox* f = RatioField(i);
        // Without blocking, setValue would run OnAspectValueChanged, which would switch the preset
        // to eUSER and start another update from inside this one.
        f->blockSignals(true);
        if (user) {
            f->setAlignment(Qt::AlignRight);
            // The special text must be cleared first, because Qt shows it whenever the value
            // equals the minimum: the 1 of a 1:1 ratio would otherwise appear as dashes.
            f->setSpecialValueText(QString());
            f->setValue(i == 0 ? d.aspect.fA : d.aspect.fB);
        } else {
            f->setAlignment(Qt::AlignCenter);
            f->setSpecialValueText(QStringLiteral("----"));
            // 1.0 is the minimum of the range, and only at the minimum does Qt display the special
            // value text set above.
            f->setValue(1.0);
        }
        f->setEnabled(user);
        f->blockSignals(false);
    }
    m_pColon->setEnabled(user);
    m_pFlipX->setEnabled(d.iHelperLines == 2);
    m_pFlipY->setEnabled(d.iHelperLines == 2);
    // Typing a ratio refreshes with flag 1 alone and so never gets here with moveFocus set; other
    // updates move the focus from the number fields to the list.
    if (moveFocus && large && (m_pRatioA->hasFocus() || m_pRatioB->hasFocus())) m_pAspectList->setFocus(Qt::OtherFocusReason);
}

// Mirrors stored data in the controls, and then starts over with a fresh selection. The preset
// lists must already be filled, or the list selection is left as it is; in showEvent, Reset(false,
// false) sees to that.
void CCropTopControls::SetCropData(const SCropData& data) {
    const int k = m_vValues.indexOf(int(data.aspect.eRatio));
    if (m_vValues.size() == m_vItems.size() && !m_vValues.isEmpty() && k >= 0 && m_vItems[k] < m_pAspectList->count())
        static_cast<GUI::CComboBox*>(m_pAspectList)->SetCurrentIndex(m_vItems[k], true);
    int helper = 0;
    // Exact float comparison works because OnHelperChanged stores these very constants. Kind 1
    // with some other position, say 0.5, checks the "none" button, although the data keeps its
    // value.
    if (data.iHelperLines == 1 && data.fHelperPosition == kCropGolden) helper = 1;
    if (data.iHelperLines == 1 && data.fHelperPosition == kCropThird) helper = 2;
    if (data.iHelperLines == 2) helper = 3;
    if (QAbstractButton* b = m_pHelperGroup->button(helper)) GUI::SetButtonChecked(b, true, true);
    GUI::SetButtonChecked(m_pCenterMarking, data.bCenterMarking, true);
    GUI::SetButtonChecked(m_pCenterCrop, data.bCenterCrop, true);
    GUI::SetButtonChecked(m_pFlipX, data.bHelperFlipX, true);
    GUI::SetButtonChecked(m_pFlipY, data.bHelperFlipY, true);
    // Clears the selection and emits SigUpdate(3), so a caller gets a repainted window as well as
    // updated buttons.
    OnAspectReset();
}

// ---- bottom controls ------------------------------------------------------------------------

CCropBottomControls::CCropBottomControls(CCropWindow* window) : GUI::CGlobalSectionFrame(window), m_pWindow(window) {
    // At a scale factor of 1 this is 2.5 * 76 = 190 by 34 pixels.
    const QSize size(int(2.5f * float(GUI::ScaleForScreen(76, 1.0f))), GUI::ScaleForScreen(34, 1.0f));
    auto* layout = new QHBoxLayout(this);
    layout->addSpacing(6);
    m_pReset = new QPushButton(tr("Reset"), this);
    m_pReset->setFixedSize(size);
    m_pReset->setToolTip(CropToolTip(tr("tooltip Crop Window Reset")));
    connect(m_pReset, &QPushButton::clicked, window, &CCropWindow::OnResetClicked);
    layout->addWidget(m_pReset);
    m_pScale = new QPushButton(tr("Skalieren und Speichern"), this);
    m_pScale->setFixedSize(size);
    m_pScale->setToolTip(CropToolTip(tr("tooltip Crop Window Skalieren und Speichern")));
    window->Services().SetGreenButtonStyle(m_pScale);
    // Stays hidden until UpdateControls has seen the mode; only a window that is not in mode 1
    // shows it.
    m_pScale->hide();
    connect(m_pScale, &QPushButton::clicked, window, &CCropWindow::OnScaleAndSave);
    layout->addWidget(m_pScale);
    layout->addStretch(1);
    layout->addSpacing(size.width() / 2);

    // Each capsule holds two buttons for one place in the row, one per mode. The pairs differ in
    // label or tooltip but lead to the same slots, so the mode has to be told apart later, in
    // Show.
    m_pAcceptCapsule = new GUI::CPushButtonHideCapsule(this);
    m_pCancelCapsule = new GUI::CPushButtonHideCapsule(this);
    m_pAccept0 = new QPushButton(tr("Speichern"), this);
    m_pAccept0->setToolTip(CropToolTip(tr("tooltip Crop Window Speichern")));
    m_pAccept1 = new QPushButton(tr("Übernehmen"), this);
    m_pAccept1->setToolTip(CropToolTip(tr("tooltip Crop Window Exposure Series Übernehmen")));
    m_pCancel0 = new QPushButton(tr("Abbrechen"), this);
    m_pCancel0->setToolTip(CropToolTip(tr("tooltip Crop Window Abbrechen")));
    m_pCancel1 = new QPushButton(tr("Abbrechen"), this);
    m_pCancel1->setToolTip(CropToolTip(tr("tooltip Crop Window Exposure Series Abbrechen")));
    for (QPushButton* b : {m_pAccept0, m_pAccept1, m_pCancel0, m_pCancel1}) {
        b->setFixedHeight(size.height());
        GUI::SetFixedWidthForText(b, size.width());
    }
    for (QPushButton* b : {m_pAccept0, m_pAccept1}) {
        window->Services().SetGreenButtonStyle(b);
        connect(b, &QPushButton::clicked, window, &CCropWindow::OnAccept);
    }
    for (QPushButton* b : {m_pCancel0, m_pCancel1}) {
        window->Services().SetRedButtonStyle(b);
        connect(b, &QPushButton::clicked, window, &CCropWindow::OnReject);
    }
    // AddObject hands back the page number that ShowPage needs later; index 1 is for mode 1 and
    // index 0 for the rest.
    m_aiAcceptPages[0] = m_pAcceptCapsule->AddObject(m_pAccept0);
    m_aiAcceptPages[1] = m_pAcceptCapsule->AddObject(m_pAccept1);
    m_aiCancelPages[0] = m_pCancelCapsule->AddObject(m_pCancel0);
    m_aiCancelPages[1] = m_pCancelCapsule->AddObject(m_pCancel1);
    layout->addWidget(m_pAcceptCapsule);
    layout->addWidget(m_pCancelCapsule);
    layout->addSpacing(6);
}

// Any mode other than 1, an unknown one included, falls back to page 0.
void CCropBottomControls::ShowPage(int mode) {
    const int page = mode == 1 ? 1 : 0;
    m_pAcceptCapsule->ShowObject(m_aiAcceptPages[page]);
    m_pCancelCapsule->ShowObject(m_aiCancelPages[page]);
}

// In mode 1 the crop is the whole result, so accepting needs a real crop. Otherwise accepting is
// possible with an untouched selection, and Show then reports no crop.
void CCropBottomControls::UpdateControls() {
    if (m_pWindow->Mode() == 1) {
        m_pAccept1->setEnabled(m_pWindow->Model()->IsCropped());
        m_pScale->hide();
    } else {
        m_pAccept0->setEnabled(true);
        m_pScale->show();
    }
}

// ---- subtitle controls ----------------------------------------------------------------------

CCropSubtitleControls::CCropSubtitleControls(CCropWindow* window) : QWidget(window), m_pWindow(window) {
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    const int s26 = GUI::ScaleForScreen(26, 1.0f);
    auto* layout = new QHBoxLayout(this);
    auto* caption = new QLabel(tr("Texteingabe"), this);
    caption->setFixedWidth(90);
    layout->addWidget(caption);
    m_pText = new GUI::CLineEdit(GUI::CLineEdit::eCLEAR_BUTTON, QString(), this);
    // Reads the window's width at construction time, so the window must have its fixed size before
    // this row is created. The 100 pixel floor guards against a very small screen.
    m_pText->setFixedWidth(std::max(window->width() / 2, 100));
    m_pText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pText->setMaxLength(1000);
    m_pText->setToolTip(CropToolTip(tr("tooltip Crop Window SubTitle")));
    // textChanged also fires for setText and clear, so code that fills the field blocks its
    // signals first.
    connect(m_pText, &QLineEdit::textChanged, this, &CCropSubtitleControls::OnSubTitleChanged);
    layout->addWidget(m_pText);
    layout->addStretch(1);
    m_pBackground = CropIconButton(this, "CropTextBackground", tr("tooltip Crop Window Background"), s26, s26, true);
    connect(m_pBackground, &QPushButton::toggled, this, &CCropSubtitleControls::OnBackgroundChanged);
    layout->addWidget(m_pBackground);
    layout->addSpacing(50);
    m_pSizeGroup = new QButtonGroup(this);
    const struct {
        const char* icon;
        const char* tip;
    } sizes[3] = {{"CropTextSmall", QT_TR_NOOP("tooltip Crop Window Font Small")},
                  {"CropTextMedium", QT_TR_NOOP("tooltip Crop Window Font Normal")},
                  {"CropTextLarge", QT_TR_NOOP("tooltip Crop Window Font Large")}};
    // The ids double as the iTextSize values 0 to 2, and SetCropData looks the button up by that
    // number.
    for (int id = 0; id < 3; ++id) {
        auto* b = CropIconButton(this, sizes[id].icon, tr(sizes[id].tip), s26, s26, true);
        m_pSizeGroup->addButton(b, id);
        layout->addWidget(b);
    }
    connect(m_pSizeGroup, &QButtonGroup::idPressed, this, &CCropSubtitleControls::OnSizeChanged);
    layout->addSpacing(50);
    m_pPositionGroup = new QButtonGroup(this);
    const struct {
        const char* icon;
        const char* tip;
    } positions[2] = {{"CropTextBottom", QT_TR_NOOP("tooltip Crop Window Position Bottom")},
                      {"CropTextTop", QT_TR_NOOP("tooltip Crop Window Position Top")}};
    // Id 0 is bottom and id 1 is top, the order that OnPositionChanged and SetCropData both rely
    // on.
    for (int id = 0; id < 2; ++id) {
        auto* b = CropIconButton(this, positions[id].icon, tr(positions[id].tip), s26, s26, true);
        m_pPositionGroup->addButton(b, id);
        layout->addWidget(b);
    }
    connect(m_pPositionGroup, &QButtonGroup::idPressed, this, &CCropSubtitleControls::OnPositionChanged);
}

void CCropSubtitleControls::OnSubTitleChanged(const QString& strSubTitle) {
    m_pWindow->WorkingData().strText = strSubTitle;
    emit SigUpdate(3);
}
void CCropSubtitleControls::OnBackgroundChanged(bool bState) {
    m_pWindow->WorkingData().bTextBackground = bState;
    emit SigUpdate(3);
}
void CCropSubtitleControls::OnSizeChanged(int iButtonId) {
    if (iButtonId >= 0 && iButtonId <= 2) m_pWindow->WorkingData().iTextSize = iButtonId;
    emit SigUpdate(3);
}
void CCropSubtitleControls::OnPositionChanged(int iButtonId) {
    if (iButtonId == 0) m_pWindow->WorkingData().bTextBottom = true;
    if (iButtonId == 1) m_pWindow->WorkingData().bTextBottom = false;
    emit SigUpdate(3);
}

// Works on a copy of the working data, so only the controls change here. CCropWindow::Reset resets
// the data itself before it calls this.
void CCropSubtitleControls::Reset() {
    m_pText->blockSignals(true);
    m_pText->clear();
    m_pText->blockSignals(false);
    SCropData d = m_pWindow->WorkingData();
    d.strText.clear();
    SetCropData(d);
}

// Loads the controls from the data. An iTextSize with no matching button leaves the size buttons
// as they were.
void CCropSubtitleControls::SetCropData(const SCropData& data) {
    // Blocked so that loading the text does not write it back to the working data and trigger a
    // render.
    m_pText->blockSignals(true);
    m_pText->setText(data.strText);
    m_pText->blockSignals(false);
    GUI::SetButtonChecked(m_pBackground, data.bTextBackground, true);
    if (QAbstractButton* b = m_pPositionGroup->button(data.bTextBottom ? 0 : 1)) GUI::SetButtonChecked(b, true, true);
    if (QAbstractButton* b = m_pSizeGroup->button(data.iTextSize)) GUI::SetButtonChecked(b, true, true);
}

// ---- the window -----------------------------------------------------------------------------

CCropWindow::CCropWindow(ICropWindowHost& host, GUI::IWindowServices& services, QWidget* parent)
    : GUI::CDialog(parent), m_Host(host), m_Services(services) {
    const QRect screen = GUI::GetScreenGeometry();
    // Must come before the child rows are created, because the subtitle row sizes its text field
    // from the window's width.
    setFixedSize(int(0.8 * screen.width()), int(0.8 * screen.height()));
    // Line width in pixels, scaled to the screen and at least 3: a width of 1440 gives 3 and 2560
    // gives 5, while 1024 would give 2 and is raised to 3. The preview margin and the minimum
    // image size are both derived from it.
    m_iLw = std::max(3, Helper::RoundToInt(float(screen.width()) / 1440.0f * 3.0f));
    // CustomizeWindowHint switches off the default title bar buttons, leaving just the title and
    // the close button named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    qRegisterMetaType<CAspectRatio::ERatios>("CAspectRatio::ERatios");

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pView = new CCropLabel(this);
    m_pView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pTopControls = new CCropTopControls(this);
    layout->addWidget(m_pTopControls);
    auto* inner = new QVBoxLayout();
    inner->setSpacing(2);
    inner->addWidget(m_pView, 1);
    auto* status = new QHBoxLayout();
    status->setContentsMargins(0, 0, 0, 8);
    status->addStretch(1);
    m_pStatus = new QLabel(QStringLiteral("___EMPTY___"), this);
    m_pStatus->setObjectName(QStringLiteral("StatusLabel"));
    m_pStatus->setFixedWidth(300);
    m_pStatus->setAlignment(Qt::AlignCenter);
    m_pStatus->setToolTip(CropToolTip(tr("tooltip Crop Window Image Crop Size")));
    m_pStatus->setStyleSheet(ResolvedStatusStyle());
    status->addWidget(m_pStatus);
    status->addStretch(1);
    inner->addLayout(status);
    m_pLine = new QWidget(this);
    m_pLine->setMinimumSize(0, 1);
    m_pLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    inner->addWidget(m_pLine);
    layout->addLayout(inner, 1);
    m_pSubtitleControls = new CCropSubtitleControls(this);
    layout->addWidget(m_pSubtitleControls);
    m_pBottomControls = new CCropBottomControls(this);
    layout->addWidget(m_pBottomControls);

    // The view and the two control rows never repaint one another: each emits SigUpdate with
    // flags, and OnUpdate does the rendering and refreshing for all of them.
    connect(m_pView, &CCropLabel::SigUpdate, this, &CCropWindow::OnUpdate);
    connect(m_pTopControls, &CCropTopControls::SigUpdate, this, &CCropWindow::OnUpdate);
    connect(m_pSubtitleControls, &CCropSubtitleControls::SigUpdate, this, &CCropWindow::OnUpdate);

    m_pScaleWindow = new CScaleAndSaveWindow(this);
    m_pScaleWindow->setObjectName(QStringLiteral("scale_save_window"));

    m_AcceptedData.Reset();
    // Has to be last, since a data reset reaches into the view, the control rows and the scale
    // window. The creation flag keeps it from asking the host for an image yet.
    Reset(true, true);
}

// Deleting the scale window by hand is compatible with its being a child: a destroyed QObject
// removes itself from its parent, so Qt does not delete it twice. Removing an event filter that is
// no longer installed does nothing.
CCropWindow::~CCropWindow() {
    qApp->removeEventFilter(this);
    delete m_pScaleWindow;
    m_Preview.Destroy();
}

// The sizes are zeroed first so that they are defined even if the host leaves them alone. Callers
// still check both the pointer and the sizes.
const quint16* CCropWindow::CurrentImage(int& width, int& height) const {
    width = height = 0;
    return m_Host.CropImage(width, height);
}

CCropSelection* CCropWindow::Model() const { return m_pView->Model(); }

QString CCropWindow::ResolvedStatusStyle() const {
    return m_Services.ResolveStyleTokens(QLatin1String(kCropStatusStyle));
}
QString CCropWindow::ResolvedLineStyle() const { return m_Services.ResolveStyleTokens(QLatin1String(kCropLineStyle)); }

// Copies what a result may carry. Outside mode 0 the text and scaling fields keep the defaults of
// a new SCropData, so leftovers from an earlier mode 0 session do not leak into the result.
// fScale, the scale preset and the user size are not passed on in any mode.
SCropData CCropWindow::ResultCopy(const SCropData& data, int mode) {
    SCropData r;
    r.bCrop = data.bCrop;
    r.rectCrop = data.rectCrop;
    r.fAspect = data.fAspect;
    r.fHelperPosition = data.fHelperPosition;
    r.bCenterMarking = data.bCenterMarking;
    r.bCenterCrop = data.bCenterCrop;
    r.bHelperFlipX = data.bHelperFlipX;
    r.bHelperFlipY = data.bHelperFlipY;
    r.iHelperLines = data.iHelperLines;
    r.aspect = data.aspect;
    if (mode == 0) {
        r.bTextBottom = data.bTextBottom;
        r.bTextBackground = data.bTextBackground;
        r.iTextSize = data.iTextSize;
        r.strText = data.strText;
        r.strFont = data.strFont;
        r.bScale = data.bScale;
        r.iCropWidth = data.iCropWidth;
        r.iCropHeight = data.iCropHeight;
        r.iScaleWidth = data.iScaleWidth;
        r.iScaleHeight = data.iScaleHeight;
    }
    return r;
}

// Prepares the window for the mode, runs the dialog and turns its final state into a result. The
// dialog's Show returns only once it has been closed, so what follows reads the state the user
// left. On cancel the result keeps its initial values.
SCropResult CCropWindow::Show(int mode) {
    SCropResult result;
    m_iMode = mode;
    if (mode == 0)
        setWindowTitle(tr("Crop Window Title"));
    else if (mode == 1)
        setWindowTitle(tr("Crop Window Exposure Series Title"));
    else
        setWindowTitle(QStringLiteral("___UNKNOWN___"));
    m_pBottomControls->ShowPage(mode);
    m_pLine->setVisible(mode == 0);
    m_pSubtitleControls->setVisible(mode == 0);
    std::cout << "CCropWindow::Show(): " << int(CAspectRatio::eCOUNT) << " Aspect presets found." << std::endl;
    // The filter on the application lasts just for this showing and is removed before returning;
    // eventFilter uses it to swallow the Enter keys.
    qApp->installEventFilter(this);
    // A plain accept wipes the scale fields of the working data, so the values of the last
    // accepted scaling are put back here for the new showing.
    if (m_AcceptedData.bScale) {
        SCropData& w = m_WorkingData;
        const SCropData& a = m_AcceptedData;
        w.bScale = a.bScale;
        w.fScale = a.fScale;
        w.iScalePreset = a.iScalePreset;
        w.iCropWidth = a.iCropWidth;
        w.iCropHeight = a.iCropHeight;
        w.iScaleWidth = a.iScaleWidth;
        w.iScaleHeight = a.iScaleHeight;
        w.iUserWidth = a.iUserWidth;
        w.iUserHeight = a.iUserHeight;
    }
    const EResult r = GUI::CDialog::Show();
    // A showing opens with the initial selection of the ratio, so an untouched selection is the
    // whole image: the result then describes no crop.
    if (Model()->IsCropped()) {
        m_WorkingData.bCrop = true;
        m_WorkingData.rectCrop = Model()->GetRelativeRect();
    } else {
        m_WorkingData.bCrop = false;
        m_WorkingData.rectCrop = Helper::CBoundedRectF();
        // The whole image in relative coordinates: position 0, 0 and size 1, 1.
        m_WorkingData.rectCrop.SetValue(0.0f, 0.0f, 1.0f, 1.0f);
    }
    if (r == eACCEPTED) {
        result.bCancelled = false;
        // Copied after OnAccept, so a plain accept delivers bScale = false and sizes of -1, while
        // one coming from the scale window still has its scaling values.
        result.data = ResultCopy(m_WorkingData, mode);
        if (result.data.bCrop) std::cout << "CCropWindow::Show() -> Crop is used..." << std::endl;
        if (result.data.bScale) std::cout << "CCropWindow::Show() -> Scale is used..." << std::endl;
        // Cleared for the next showing, or its plain accept would be treated as a scaled one.
        m_bScaleAccepted = false;
    }
    qApp->removeEventFilter(this);
    return result;
}

// The order matters: Reset(false, false) reads the image, decides whether it is large enough and
// fills the preset list; only then can SetCropData find the preset in the list. The closing update
// renders the result.
void CCropWindow::showEvent(QShowEvent* event) {
    GUI::CDialog::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    Reset(false, false);
    m_pTopControls->SetCropData(m_WorkingData);
    if (m_iMode == 0) m_pSubtitleControls->SetCropData(m_WorkingData);
    m_pTopControls->SetUpAspectRatios();
    OnUpdate(3);
}

// Swaps the preview for an empty pixmap, so no image of the last picture is held while the window
// is hidden.
void CCropWindow::hideEvent(QHideEvent* event) {
    m_pView->SetPreview(QPixmap());
    GUI::CDialog::hideEvent(event);
}

// resetData returns the data, model and controls to their initial state. Unless creation is set,
// the facts about the current image are then read again. Nothing is rendered directly here;
// callers follow up with OnUpdate.
void CCropWindow::Reset(bool resetData, bool creation) {
    std::cout << "CCropWindow::Reset() - Window mode: " << m_iMode << " - Reset data: " << (resetData ? 1 : 0)
              << " - Creation: " << (creation ? 1 : 0) << std::endl;
    if (resetData) {
        m_WorkingData.Reset();
        Model()->Reset();
        m_pView->ClearDisplayRect();
        m_pSubtitleControls->Reset();
        // Lets the SetUpAspectRatios call further down rebuild a list that was already complete,
        // which also selects the starting preset again.
        m_pTopControls->MarkNotSetUp();
        m_pTopControls->ResetButtons();
        m_pScaleWindow->Reset();
    }
    if (!creation) {
        int w = 0, h = 0;
        if (!CurrentImage(w, h)) w = h = 0;
        CAspectRatio& a = m_WorkingData.aspect;
        if (w >= 1 && h >= 1) {
            // The shorter side becomes 1 and the longer one the ratio: 3000 x 2000 gives 1.5 : 1
            // and 2000 x 3000 gives 1 : 1.5. Without an image it is 1 : 1.
            const float r = float(w) / float(h);
            if (r >= 1.0f) {
                a.fImageA = r;
                a.fImageB = 1.0f;
            } else {
                a.fImageA = 1.0f;
                a.fImageB = 1.0f / r;
            }
        } else {
            a.fImageA = a.fImageB = 1.0f;
        }
        // The size both image sides must reach before cropping is offered. With a line width of 3
        // that is 24 * 3 + 8 = 80 pixels.
        const int minimum = 24 * m_iLw + 8;
        // Set before the call below, which reads this flag to choose between the full and the
        // one-entry list.
        Model()->m_bLargeEnough = w >= minimum && h >= minimum;
        m_pTopControls->SetUpAspectRatios();
    }
}

// A new ratio invalidates the old selection, so the model and display rectangle are cleared and
// OnUpdate builds both again. fAspect holds the effective ratio and must be refreshed whenever
// aspect changes.
void CCropWindow::SetAspect(CAspectRatio::ERatios ratio) {
    std::cout << "CCropWindow::SetAspect(): " << int(ratio) << std::endl;
    m_WorkingData.aspect.Set(ratio);
    m_WorkingData.fAspect = m_WorkingData.aspect.Effective();
    Model()->Reset();
    m_pView->ClearDisplayRect();
    OnUpdate(3);
}

// Changes the numbers but passes the current preset kind through. Updating with 1 rather than 3
// leaves the keyboard focus in the number field.
void CCropWindow::SetAspect(float a, float b) {
    std::cout << "CCropWindow::SetAspect(): " << a << " / " << b << std::endl;
    m_WorkingData.aspect.Set(a, b, m_WorkingData.aspect.eRatio);
    m_WorkingData.fAspect = m_WorkingData.aspect.Effective();
    Model()->Reset();
    m_pView->ClearDisplayRect();
    OnUpdate(1);
}

void CCropWindow::DrawSubtitle(QPainter* painter, const SCropData& data) {
    if (painter) DrawCropSubtitle(*painter, data);
}

// The scale window goes first because it runs nested inside OnScaleAndSave; this window can only
// finish once that inner call returns.
void CCropWindow::CloseAll() {
    m_pScaleWindow->CloseControlled();
    CloseControlled();
}

void CCropWindow::SetUpShortcuts(CShortcutTable* table) { m_pView->SetUpShortcuts(table); }

// Bit 1 of the flags refreshes the control rows and bit 2 lets that refresh move the focus. The
// preview is rendered for any flags, provided the window is visible and there is an image.
void CCropWindow::OnUpdate(quint32 uiUpdateFlags) {
    int w = 0, h = 0;
    const quint16* image = isVisible() ? CurrentImage(w, h) : nullptr;
    if (image && w >= 1 && h >= 1) {
        const double start = MP_TimerNow();
        // Leaves 4 line widths free in each direction: a view 1200 pixels wide with a line width
        // of 3 gets a 1188 pixel image.
        const int pw = m_pView->width() - 4 * m_iLw, ph = m_pView->height() - 4 * m_iLw;
        if (pw >= 1 && ph >= 1) {
            m_Preview.tCreate(uint32_t(pw) * uint32_t(ph), Helper::eCP_ON_CREATE);
            unsigned int* pixels = m_Preview.HandleClearPolicy();
            float l = 0, t = 0, r = 0, b = 0;
            // The first pass renders with the full rectangle to learn where the image lands inside
            // the view. The model needs that area before it can place its handles and give a
            // relative selection.
            if (MP_UI_RenderScaledARGB32(pw, ph, pixels, w, h, image, 0.0f, 0.0f, 1.0f, 1.0f, &l, &t, &r, &b) == 1) {
                m_pView->SetDisplayRect(l, t, r, b);
                Model()->UpdateHandles();
                const Helper::CBoundedRectF rel = Model()->GetRelativeRect();
                // The second pass writes the same buffer again, now with the selection's relative
                // rectangle. The placement is already known, so the output pointers are null.
                MP_UI_RenderScaledARGB32(pw, ph, pixels, w, h, image, rel.m_Position.m_X.m_fValue,
                                         rel.m_Position.m_Y.m_fValue, rel.m_Size.m_X.m_fValue, rel.m_Size.m_Y.m_fValue,
                                         nullptr, nullptr, nullptr, nullptr);
                // This QImage merely wraps the buffer, with 4 bytes per pixel and no padding.
                // QPixmap::fromImage makes its own copy, so the next update can reuse m_Preview.
                const QImage frame(reinterpret_cast<const uchar*>(pixels), pw, ph, pw * 4, QImage::Format_ARGB32);
                m_pView->SetPreview(QPixmap::fromImage(frame));
                // repaint draws at once where update() would queue, so the picture keeps up with a
                // drag.
                m_pView->repaint();
            }
        }
        m_dLastRenderMs = MP_TimerElapsedMs(start);
    }
    if (uiUpdateFlags & 1) {
        m_pTopControls->UpdateControls((uiUpdateFlags & 2) != 0);
        m_pBottomControls->UpdateControls();
    }
    UpdateStatus();
}

// Shows the size the result would have and keeps the scale window in step with it. The styles are
// resolved each time, so a changed theme is picked up, but set only when different because
// setStyleSheet makes Qt restyle the widget.
void CCropWindow::UpdateStatus() {
    const QString style = ResolvedStatusStyle();
    if (m_pStatus->styleSheet() != style) m_pStatus->setStyleSheet(style);
    const QString line = ResolvedLineStyle();
    if (m_pLine->isVisible() && m_pLine->styleSheet() != line) m_pLine->setStyleSheet(line);

    const CCropSelection* model = Model();
    if (!model->HasDisplayRect()) return;
    // A selection that differs from the full area without counting as a crop is neither case, so
    // the label keeps its last text.
    if (!CCropSelection::SameValues(model->Selection(), model->DisplayRect()) && !model->IsCropped()) return;
    SCropData d = ResultCopy(m_WorkingData, 0);
    // bCrop is forced on because the working data gets its crop only when the dialog closes; the
    // host needs the live rectangle to compute the pixel size.
    d.bCrop = true;
    d.rectCrop = model->GetRelativeRect();
    int w = 0, h = 0;
    m_Host.CropSize(d, &w, &h);
    const double pixels = double(w) * double(h) / 1000000.0;
    double mp = 0.0;
    // Adds decimals until the value is no longer zero. 60 x 50 is 0.003 megapixels: two decimals
    // round to 0, three give 0.003. Below 0.00005 it remains 0 even with four.
    for (int decimals = 2; decimals <= 4; ++decimals) {
        const double f = std::pow(10.0, decimals);
        mp = std::round(pixels * f) / f;
        if (mp != 0.0) break;
    }
    const QString text = tr("%1 x %2  Pixel  (%3 Megapixel)").arg(w, 0, 10, QLatin1Char(' ')).arg(h, 0, 10, QLatin1Char(' ')).arg(mp, 0, 'g');
    m_pStatus->setText(text);
    // One and a half times the text width, capped at 90 percent of the window. The label only ever
    // grows, so it does not jitter as the numbers change during a drag.
    const int wanted = std::min(Helper::RoundToInt(1.5f * float(QFontMetrics(font()).horizontalAdvance(text))),
                                Helper::RoundToInt(0.9f * float(width())));
    if (wanted > m_pStatus->width()) m_pStatus->setFixedWidth(wanted);
    // A new crop size makes earlier scale choices meaningless, so the scale window is reset and
    // scaling starts from the crop size. The -1 values left by a plain accept differ from a real
    // size and so force this on the next showing. The sizes must be stored before SetUpPresets is
    // called.
    if (w != m_WorkingData.iCropWidth || h != m_WorkingData.iCropHeight) {
        m_pScaleWindow->Reset();
        m_WorkingData.iCropWidth = m_WorkingData.iScaleWidth = w;
        m_WorkingData.iCropHeight = m_WorkingData.iScaleHeight = h;
        m_pScaleWindow->SetUpPresets();
    }
}

void CCropWindow::OnResetClicked() {
    Reset(true, false);
    OnUpdate(3);
}

// A plain accept saves the state in m_AcceptedData and then clears the scaling, because Show
// builds its result from the working data afterwards. After an accepted scale window both steps
// are skipped, so the scaling survives into the result.
void CCropWindow::OnAccept() {
    if (!m_bScaleAccepted) {
        m_AcceptedData = m_WorkingData;
        SCropData& w = m_WorkingData;
        w.bScale = false;
        w.fScale = 1.0f;
        w.iScalePreset = -1;
        w.iCropWidth = w.iCropHeight = w.iScaleWidth = w.iScaleHeight = w.iUserWidth = w.iUserHeight = -1;
    }
    QDialog::accept();
}

void CCropWindow::OnReject() { QDialog::reject(); }

void CCropWindow::OnScaleAndSave() {
    std::cout << "CCropWindow::OnScaleAndSave()" << std::endl;
    // Blocks input to this window while the nested dialog runs. It is enabled again whichever way
    // that dialog ends, so a rejected scaling returns to a usable crop window.
    setEnabled(false);
    const EResult r = m_pScaleWindow->Show();
    setEnabled(true);
    if (r == eACCEPTED) {
        std::cout << "CCropWindow::OnScaleAndSave() -> Accepted." << std::endl;
        // Must be set before OnAccept, which would otherwise discard the scaling just chosen.
        m_bScaleAccepted = true;
        OnAccept();
    } else {
        std::cout << "CCropWindow::OnScaleAndSave() -> Rejected." << std::endl;
    }
}

// Installed on the application, so it sees key presses for every widget while the window is
// showing. Return and Enter are swallowed, so finishing a number or the subtitle with Enter cannot
// trigger a default button and close the dialog.
bool CCropWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}
