/*
 * Creates the widgets for an operator's parameters and moves values between them and the operator
 * record. PPBuildOperatorControls appends each widget to the list of its kind, and slot numbers
 * follow from those lists: sliders first, then positions, lines, splines, colours, combo boxes and
 * geometries. ctlLocate and PPControlSlotOf translate between slots and widgets, and the record
 * must hold its parameters in that same order, as PPDefaultSlots creates them. PPShowSlots and
 * PPResetControls set widgets without reporting edits, while PPTakeControlValue stores the value
 * behind a control's signal in the record.
 */
#include "docks/pp_operator_controls.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "docks/hdr_position_picker.h"
#include "gui/gui_buttons.h"
#include "gui/gui_inputs.h"
#include "gui/gui_spinbox.h"
#include "gui/hdrslider.h"
#include "postprocessing/pp_blend_modes.h"

namespace {

// Must equal the context named in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation and shows the bare key.
const char* const kCtlDockContext = "HDRPostProcessingDockWidget";

// The fixed tool-tip keys of the page, translated in the dock's context.
const char* const kCtlTipBrowser = QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip LayerMode Browser Button");
const char* const kCtlTipOpacity = QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip LayerEffekt SpinBox");
const char* const kCtlTipGeoEdit = QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GeometryButton Select");
const char* const kCtlTipGeoCopy = QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GeometryButtonCopy Select");
const char* const kCtlTipGeoPaste =
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GeometryButtonPaste Select");
const char* const kCtlTipGeoPreset =
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GeometryButtonPreset Select");
const char* const kCtlTipGeoClear =
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GeometryButtonClear Select");
const char* const kCtlTipTexture =
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip SliderButton Texture Select");
const char* const kCtlTipPlay = QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip SliderButton Realtime Preview");

QString ctlTipText(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }
QString ctlTipKey(const char* key) { return ctlTipText(QCoreApplication::translate(kCtlDockContext, key)); }
QIcon ctlIcon(const char* name) { return QIcon::fromTheme(QLatin1String(name), QIcon()); }

using CtlSlot = void (IPPControlReceiver::*)();

// Connects `signal` of `sender` to the receiver's slot; the slot runs as a slot of the receiver's
// object, so that it sees the control as its sender.
template <typename Sender, typename Signal>
void ctlConnect(Sender* sender, Signal signal, IPPControlReceiver* receiver, CtlSlot slot) {
    // A page can be built without a receiver; its controls then work but report to nobody.
    if (!sender || !receiver) return;
    // The receiver's object is the context of the connection, so the connection ends when that
    // object is destroyed. The lambda takes no arguments, which lets signals with different
    // parameters share one slot type.
    QObject::connect(sender, signal, receiver->controlReceiver(), [receiver, slot] { (receiver->*slot)(); });
}

QHBoxLayout* ctlAppendRow(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    return row;
}

void ctlBlendRow(const PPCatalogueElement& el, QWidget* page, QVBoxLayout* layout, PPOperatorControls* c,
                 IPPControlReceiver* receiver, const PPControlSizes& sz) {
    // An element that is not visible still gets both widgets, hidden, because its slot must exist
    // and the combo box and spin box are read together at the same index. Just the browser button
    // is left out.
    QHBoxLayout* row = ctlAppendRow(layout);
    if (el.visible) {
        auto* browser = new GUI::CPushButton(page);
        row->addWidget(browser);
        browser->setIcon(ctlIcon("HDRBrowser"));
        browser->setToolTip(ctlTipKey(kCtlTipBrowser));
        browser->setFixedSize(sz.browserButtonWidth, sz.browserButtonHeight);
        browser->setFlat(true);
        browser->setCheckable(false);
        ctlConnect(browser, &QAbstractButton::clicked, receiver, &IPPControlReceiver::layermodeTypBrowserButtonClicked);
    }
    auto* combo = new GUI::CComboBox(page, false);
    row->addWidget(combo);
    auto* opacity = new GUI::CDoubleSpinBox(page);
    row->addWidget(opacity);
    if (el.visible) {
        PPFillBlendModeComboBox(combo);
        combo->setToolTip(ctlTipText(el.tooltip));
        // Shows the whole list without scrolling; the lower bound of 1 covers a combo box that was
        // left empty.
        combo->setMaxVisibleItems(std::max(1, combo->count()));
        combo->setFixedSize(sz.comboWidth, sz.comboHeight);
        combo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        opacity->setToolTip(ctlTipKey(kCtlTipOpacity));
        opacity->setFixedSize(sz.opacityWidth, sz.opacityHeight);
        opacity->setDecimals(0);
        opacity->setRange(0.0, 100.0);
        opacity->setSingleStep(10.0);
        opacity->setAccelerated(true);
        opacity->setValue(100.0);
        opacity->setSuffix(QStringLiteral("%"));
        opacity->setContextMenuPolicy(Qt::NoContextMenu);
        // While a number is typed, valueChanged then comes once the input is finished and not for
        // each digit.
        opacity->setKeyboardTracking(false);
    } else {
        combo->setVisible(false);
        opacity->setVisible(false);
        // Its initial value stays, but a reset or a stored slot must be able to show full
        // opacity: the spin box's own range would cut 100 to 99.99.
        opacity->setRange(0.0, 100.0);
    }
    // Connected after filling and the initial values, so building the page does not report
    // parameter changes.
    ctlConnect(combo, &QComboBox::currentIndexChanged, receiver, &IPPControlReceiver::parameterValueChanged);
    ctlConnect(opacity, &QDoubleSpinBox::valueChanged, receiver, &IPPControlReceiver::opactiySpinBoxValueChanged);
    // Both lists grow together: entry i of one belongs to entry i of the other, and
    // PPControlSlotOf gives the two the same slot.
    c->apComboBox.append(combo);
    c->apOpacitySpinBox.append(opacity);
}

GUI::CPushButton* ctlGeometryButton(QWidget* page, QHBoxLayout* row, const char* tip, const char* icon, int width,
                                    int height, Qt::Alignment alignment, IPPControlReceiver* receiver) {
    auto* button = new GUI::CPushButton(page);
    button->setToolTip(ctlTipKey(tip));
    button->setIcon(ctlIcon(icon));
    button->setFixedSize(width, height);
    row->addWidget(button, 0, alignment);
    // The five geometry buttons share this slot, so the receiver has to tell them apart by the
    // sender.
    ctlConnect(button, &QAbstractButton::clicked, receiver, &IPPControlReceiver::geometryButtonPressed);
    return button;
}

void ctlGeometry(const PPCatalogueElement& el, QWidget* page, QVBoxLayout* layout, PPOperatorControls* c,
                 IPPControlReceiver* receiver, const PPControlSizes& sz) {
    auto* picker = new HDRPositionPicker(5, el.name, page);
    picker->setFixedWidth(sz.pickerWidth);
    layout->addWidget(picker);
    picker->setToolTip(ctlTipText(el.tooltip));
    // The picker stays hidden even for a visible element: it holds the points of the slot, and the
    // buttons below are what the page shows.
    picker->setVisible(false);
    picker->setEnabled(el.visible);
    for (int i = 0; i < HDRPositionPicker::kPointCount; ++i) picker->setDefaultPosition(0.0f, 0.0f, i);
    picker->setPositions(false);
    ctlConnect(picker, &HDRPositionPicker::valueUpdated, receiver, &IPPControlReceiver::parameterValueChanged);
    c->apGeometryPicker.append(picker);

    // Stays null for an invisible element. The null entries are appended all the same, so that the
    // button lists keep the index of their picker; PPControlSlotOf skips them when searching.
    QAbstractButton* buttons[5] = {};
    if (el.visible) {
        QHBoxLayout* row = ctlAppendRow(layout);
        const int h = sz.geometryButtonHeight;
        buttons[0] = ctlGeometryButton(page, row, kCtlTipGeoEdit, "GeometryEdit", sz.geometryEditWidth, h,
                                       Qt::AlignLeft | Qt::AlignVCenter, receiver);
        buttons[1] = ctlGeometryButton(page, row, kCtlTipGeoCopy, "GeometryCopy", sz.geometryButtonWidth, h,
                                       Qt::AlignRight | Qt::AlignVCenter, receiver);
        buttons[2] = ctlGeometryButton(page, row, kCtlTipGeoPaste, "GeometryPaste", sz.geometryButtonWidth, h,
                                       Qt::AlignLeft | Qt::AlignVCenter, receiver);
        buttons[2]->setEnabled(false);  // until something was copied
        buttons[3] = ctlGeometryButton(page, row, kCtlTipGeoPreset, "GeometryPreset", sz.geometryButtonWidth, h,
                                       Qt::AlignCenter, receiver);
        buttons[4] = ctlGeometryButton(page, row, kCtlTipGeoClear, "GeometryDelete", sz.geometryDeleteWidth, h,
                                       Qt::AlignRight | Qt::AlignVCenter, receiver);
    }
    c->apGeometryEditButton.append(buttons[0]);
    c->apGeometryCopyButton.append(buttons[1]);
    c->apGeometryPasteButton.append(buttons[2]);
    c->apGeometryPresetButton.append(buttons[3]);
    c->apGeometryDeleteButton.append(buttons[4]);
}

// Builds a button and a slider that share one slot. With a texture the button opens the choice and
// the slider just stores the value; otherwise the button is the small play button beside the
// visible slider.
void ctlSlider(const PPCatalogueElement& el, QWidget* page, QVBoxLayout* layout, PPOperatorControls* c,
               IPPControlReceiver* receiver, const PPControlSizes& sz, int screenWidth) {
    QHBoxLayout* row = ctlAppendRow(layout);
    auto* button = new GUI::CPushButton(page);
    if (el.hasTexture) {
        // Texture slots exist from 0 to 1279; a range outside them tags nothing there.
        for (int slot = std::max(el.min, 0); slot <= std::min(el.max, 1279); ++slot) MP_SetTextureTag(slot, 1);
        button->setToolTip(ctlTipKey(kCtlTipTexture));
        // Icon size follows the screen width: 1920 takes the 050 icon, 2560 the 100 icon and 3840
        // the 150 icon.
        button->setIcon(ctlIcon(screenWidth >= 3840   ? "TextureSelect_150"
                                : screenWidth < 2560 ? "TextureSelect_050"
                                                     : "TextureSelect_100"));
        button->setFixedHeight(sz.textureButtonHeight);
        ctlConnect(button, &QAbstractButton::clicked, receiver, &IPPControlReceiver::textureButtonPressed);
    } else {
        button->setToolTip(ctlTipKey(kCtlTipPlay));
        button->setIcon(ctlIcon("Play"));
        button->setFixedSize(sz.playWidth, sz.playHeight);
        ctlConnect(button, &QAbstractButton::clicked, receiver, &IPPControlReceiver::sliderButtonPressed);
    }
    button->setVisible(el.visible);
    row->addWidget(button);
    // Appended together with the slider below, so that both have the same index and a click on the
    // button leads to the slider's slot.
    c->apSliderButton.append(button);

    // A negative raster would become a huge unsigned step inside the slider: no raster then.
    auto* slider = new HDRSlider(page, el.name, el.low, el.high, el.unit, el.min, el.max, 5, std::max(0, el.grating),
                                 false, el.style, false, 1);
    slider->setFixedWidth(sz.sliderWidth);
    row->addWidget(slider);
    slider->setToolTip(ctlTipText(el.tooltip));
    slider->setVisible(el.visible && !el.hasTexture);  // a texture slider shows only its button
    slider->SetRelValue(el.defaultValue);
    slider->SetDefaultRel(el.defaultValue);
    // Connected after the default value was set, so that this does not count as a user edit.
    ctlConnect(slider, &HDRSlider::valueUpdated, receiver, &IPPControlReceiver::parameterValueChanged);
    c->apSlider.append(slider);
    slider->SetKernelRadius(el.isRadius);
}

// Builds a picker for one of four modes: 0 position, 1 line, 3 tone curve, 4 colour. The caller
// appends the result to the list that fits the mode; geometry pickers use mode 5 and are built in
// ctlGeometry.
HDRPositionPicker* ctlPicker(int mode, const PPCatalogueElement& el, QWidget* page, QVBoxLayout* layout,
                             IPPControlReceiver* receiver, const PPControlSizes& sz) {
    // The category is passed on for curves alone, where the picker takes it as the kind of preset,
    // which decides which preset combo box it has.
    auto* picker = new HDRPositionPicker(mode, el.name, page, mode == 3 ? (int)el.category : 0);
    picker->setFixedWidth(sz.pickerWidth);
    layout->addWidget(picker);
    picker->setToolTip(ctlTipText(el.tooltip));
    // The picker is hidden and disabled but still created, since leaving it out would shift the
    // slots after it.
    if (!el.visible) {
        picker->setVisible(false);
        picker->setEnabled(false);
    }
    switch (mode) {
        case 0:
            picker->setPointDisplayParam((int)el.markerType);
            picker->setDefaultPosition(el.values[0], el.values[1], 0);
            break;
        case 1:
            picker->setDefaultPosition(el.values[0], el.values[1], 0);
            picker->setDefaultPosition(el.values[2], el.values[3], 1);
            break;
        case 3:
            picker->setCurveDisplayParam((int)el.curveColor);
            // The catalogue's default preset (1 to 11) becomes the curve and its reset value.
            picker->setPreset((int)el.category, el.presetIndex >= 1 && el.presetIndex <= 11 ? (int)el.presetIndex : 1);
            break;
        case 4: picker->setDefaultColor(el.values[0], el.values[1], el.values[2]); break;
        default: break;
    }
    picker->setPositions(false);
    // Connected last, because setPreset() can emit valueUpdated while the picker is set up. The
    // picker is not in its list yet at that time, so its slot could not be found.
    ctlConnect(picker, &HDRPositionPicker::valueUpdated, receiver, &IPPControlReceiver::parameterValueChanged);
    return picker;
}

// Slot order of the operator record and the control list of each kind.
const int kCtlSlotOrder[] = {eSLIDER, ePOS, eLINE, eSPLINE, eCOLOR, eCOMBO, eGEO};

// The main widget's list gives the count for a kind. Companions such as opacity boxes and buttons
// are not counted, as they share the slot of their main widget.
int ctlKindCount(const PPOperatorControls& c, int kind) {
    switch (kind) {
        case eSLIDER: return (int)c.apSlider.size();
        case ePOS: return (int)c.apPositionPicker.size();
        case eLINE: return (int)c.apLinePicker.size();
        case eSPLINE: return (int)c.apSplinePicker.size();
        case eCOLOR: return (int)c.apColorPicker.size();
        case eCOMBO: return (int)c.apComboBox.size();
        case eGEO: return (int)c.apGeometryPicker.size();
        default: return 0;
    }
}

// Null for sliders and combo boxes, which PPResetControls uses to tell picker slots from the
// others. The index must come from ctlLocate, as it is not checked here.
QWidget* ctlPickerOf(const PPOperatorControls& c, int kind, int i) {
    switch (kind) {
        case ePOS: return c.apPositionPicker[i];
        case eLINE: return c.apLinePicker[i];
        case eSPLINE: return c.apSplinePicker[i];
        case eCOLOR: return c.apColorPicker[i];
        case eGEO: return c.apGeometryPicker[i];
        default: return nullptr;
    }
}

// Kind and position within its kind of slot `slot`; false past the last slot.
bool ctlLocate(const PPOperatorControls& c, int slot, int* kind, int* index) {
    if (slot < 0) return false;
    // Subtracts the size of each group until the rest falls inside one. With three sliders, one
    // position picker and two combo boxes, slot 4 becomes 1 after the sliders and 0 after the
    // position, so it is combo box 0; slot 6 lies past the end. On false the outputs are left
    // untouched.
    for (const int k : kCtlSlotOrder) {
        const int n = ctlKindCount(c, k);
        if (slot < n) {
            *kind = k;
            *index = slot;
            return true;
        }
        slot -= n;
    }
    return false;
}

// The counterpart of ctlLocate: adds up the groups before the given kind. With the same three
// sliders, one position and two combo boxes, eCOMBO starts at slot 4.
int ctlFirstSlot(const PPOperatorControls& c, int kind) {
    int first = 0;
    for (const int k : kCtlSlotOrder) {
        if (k == kind) return first;
        first += ctlKindCount(c, k);
    }
    return first;
}

// How many leading values of a picker slot decide whether it moved.
int ctlComparedValues(int kind) {
    // Two values per point: one point for a position, two for a line, six for a curve. A colour
    // compares its first five values, of which 2 to 4 are the colour that PPShowSlots sets.
    switch (kind) {
        case ePOS: return 2;
        case eLINE: return 4;
        case eSPLINE: return 12;
        case eCOLOR: return 5;
        case eGEO: return HDRPositionPicker::kFloatCount;
        default: return 0;
    }
}

void ctlSetComboMode(QComboBox* combo, int mode) {
    // The search moves the current index step by step, and each step would otherwise be reported
    // as a new blend mode.
    const bool blocked = combo->blockSignals(true);
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        // Entries are matched by their stored mode, not by their row. The validity check matters
        // for mode 0, since an entry without data would convert to 0 and match by mistake. If no
        // entry matches, the last one stays current.
        if (combo->itemData(i, Qt::UserRole).isValid() && combo->itemData(i, Qt::UserRole).toInt() == mode) break;
    }
    combo->blockSignals(blocked);
    combo->update();
}

}  // namespace

// Derives the widget sizes from one base width: 60 below 2560 pixels, 140 below 3840 and 250 from
// there on. At 1920 this gives a combo width of 181, a slider of 270 and a picker of 290.
PPControlSizes PPControlSizesFor(int screenWidth) {
    PPControlSizes s;
    s.base = screenWidth < 2560 ? 60 : (screenWidth < 3840 ? 140 : 250);
    s.large = screenWidth >= 3840;
    const int B = s.base;
    const int h24 = s.large ? 32 : 24;
    const int h32 = s.large ? 40 : 32;
    s.browserButtonWidth = 32;
    s.browserButtonHeight = s.large ? 32 : 26;
    // Multiplies before dividing, because 45 / 60 alone would be 0 in integers. A base of 140
    // gives 105 + 136 = 241.
    s.comboWidth = B * 45 / 60 + 136;
    s.comboHeight = h24;
    s.opacityWidth = B * 13 / 60 + 55;
    s.opacityHeight = h24;
    s.geometryEditWidth = B / 8 + 52;
    s.geometryButtonWidth = B / 8 + 32;
    s.geometryDeleteWidth = B / 8 + 40;
    s.geometryButtonHeight = h32;
    s.textureButtonHeight = s.large ? 48 : 40;
    s.playWidth = s.large ? 22 : 14;
    s.playHeight = s.large ? 22 : 18;
    // The slider gives up the width of its play button, so the two together take base + 224 on
    // each screen size: 46 + 224 = 270 plus 14 at base 60.
    s.sliderWidth = B - s.playWidth + 224;
    s.pickerWidth = B + 230;
    return s;
}

// Widgets appear on the page in catalogue order, whereas slots are grouped by kind. A combo box
// followed by a slider stands on top but has slot 1, and the slider has slot 0. The lists are
// appended to and not cleared, so the caller should pass empty controls for a new page.
void PPBuildOperatorControls(const QVector<PPCatalogueElement>& elements, QWidget* page, QVBoxLayout* layout,
                             PPOperatorControls* controls, IPPControlReceiver* receiver, int screenWidth) {
    if (!page || !layout || !controls) return;
    const PPControlSizes sz = PPControlSizesFor(screenWidth);
    for (const PPCatalogueElement& el : elements) {
        switch (el.kind) {
            case eCOMBO: ctlBlendRow(el, page, layout, controls, receiver, sz); break;
            case eGEO: ctlGeometry(el, page, layout, controls, receiver, sz); break;
            case eSLIDER: ctlSlider(el, page, layout, controls, receiver, sz, screenWidth); break;
            case eLINE: controls->apLinePicker.append(ctlPicker(1, el, page, layout, receiver, sz)); break;
            case ePOS: controls->apPositionPicker.append(ctlPicker(0, el, page, layout, receiver, sz)); break;
            case eSPLINE: controls->apSplinePicker.append(ctlPicker(3, el, page, layout, receiver, sz)); break;
            case eCOLOR: controls->apColorPicker.append(ctlPicker(4, el, page, layout, receiver, sz)); break;
            // An element of another kind gets neither a widget nor a slot.
            default: break;
        }
    }
}

int PPControlSlotCount(const PPOperatorControls& controls) {
    int n = 0;
    for (const int k : kCtlSlotOrder) n += ctlKindCount(controls, k);
    return n;
}

// Finds the slot a signal came from by comparing object addresses through the lists. Companions
// lead to the slot of their main widget; null or an unknown object gives -1.
int PPControlSlotOf(const PPOperatorControls& c, const QObject* sender) {
    if (!sender) return -1;
    const auto find = [sender](const auto& list) -> int {
        for (int i = 0; i < (int)list.size(); ++i)
            if (list[i] && static_cast<const QObject*>(list[i]) == sender) return i;
        return -1;
    };
    // The two lists are searched one after the other because slider and button share an index.
    // With i = 2, either of them yields slot 2, as sliders come first.
    int i = find(c.apSlider);
    if (i < 0) i = find(c.apSliderButton);
    if (i >= 0) return ctlFirstSlot(c, eSLIDER) + i;
    if ((i = find(c.apPositionPicker)) >= 0) return ctlFirstSlot(c, ePOS) + i;
    if ((i = find(c.apLinePicker)) >= 0) return ctlFirstSlot(c, eLINE) + i;
    if ((i = find(c.apSplinePicker)) >= 0) return ctlFirstSlot(c, eSPLINE) + i;
    if ((i = find(c.apColorPicker)) >= 0) return ctlFirstSlot(c, eCOLOR) + i;
    i = find(c.apComboBox);
    // Mode and opacity are two values of one slot, so a change in either box leads to the same
    // number.
    if (i < 0) i = find(c.apOpacitySpinBox);
    if (i >= 0) return ctlFirstSlot(c, eCOMBO) + i;
    for (const auto* list : {&c.apGeometryPicker}) {
        if ((i = find(*list)) >= 0) return ctlFirstSlot(c, eGEO) + i;
    }
    // These lists run parallel to the geometry pickers, so the index of a button is also the index
    // of its picker.
    for (const auto* list : {&c.apGeometryEditButton, &c.apGeometryCopyButton, &c.apGeometryPasteButton,
                             &c.apGeometryPresetButton, &c.apGeometryDeleteButton}) {
        if ((i = find(*list)) >= 0) return ctlFirstSlot(c, eGEO) + i;
    }
    return -1;
}

// Rebuilds the record's parameters from the defaults kept in the widgets; what the widgets show at
// the moment plays no part. Existing parameters are dropped first.
void PPDefaultSlots(const PPOperatorControls& c, PPOperator* op) {
    if (!op) return;
    op->params.clear();
    // A record takes at most PP_MAX_SLOTS parameters, so controls beyond that get none. The other
    // functions therefore check a slot against params.size().
    const int n = std::min(PPControlSlotCount(c), PP_MAX_SLOTS);
    op->params.reserve(n);
    for (int slot = 0; slot < n; ++slot) {
        int kind = 0, i = 0;
        if (!ctlLocate(c, slot, &kind, &i)) break;
        // Parameters are added in slot order, which is what makes params[slot] belong to the
        // widget that ctlLocate finds. For the same reason a failed addition ends the loop instead
        // of skipping a slot.
        PPParameter* p = op->addParameter(kind);
        if (!p) break;
        switch (kind) {
            case eSLIDER:
                if (const auto* slider = static_cast<const HDRSlider*>(c.apSlider[i])) p->pfValues[0] = slider->GetDefaultRel();
                break;
            case eCOMBO:
                // The default of a blend slot is mode 0 at 100 percent opacity, whatever the combo
                // box holds.
                p->pfValues[0] = 0.0f;
                p->pfValues[1] = 100.0f;
                break;
            default:
                if (const auto* picker = static_cast<const HDRPositionPicker*>(ctlPickerOf(c, kind, i)))
                    picker->getDefaultPositions(p->pfValues);
                break;
        }
    }
}

// Writes just the values its kind uses: one for a slider, two for a blend slot, a full set for a
// picker. The rest of *out stays, so callers pass a copy of the stored parameter. The type may
// already be written when false is returned, another reason to pass a copy.
bool PPReadControl(const PPOperatorControls& c, int slot, PPParameter* out) {
    int kind = 0, i = 0;
    if (!out || !ctlLocate(c, slot, &kind, &i)) return false;
    out->eType = kind;
    switch (kind) {
        case eSLIDER: {
            const auto* slider = static_cast<const HDRSlider*>(c.apSlider[i]);
            if (!slider) return false;
            out->pfValues[0] = slider->GetRelValue();
            return true;
        }
        case eCOMBO: {
            const QComboBox* combo = c.apComboBox[i];
            const QDoubleSpinBox* opacity = c.apOpacitySpinBox[i];
            if (!combo || !opacity) return false;
            // The mode comes from the entry's data and not from its row. The empty combo box of an
            // invisible element has no data and reads as 0.
            out->pfValues[0] = (float)combo->currentData(Qt::UserRole).toInt();
            out->pfValues[1] = (float)opacity->value();
            return true;
        }
        default: {
            const auto* picker = static_cast<const HDRPositionPicker*>(ctlPickerOf(c, kind, i));
            if (!picker) return false;
            static_assert(HDRPositionPicker::kFloatCount == PP_MAX_VALUES, "a picker fills one slot");
            picker->getPositions(out->pfValues);
            return true;
        }
    }
}

// Shows a record in the widgets. How a slot is read depends on the widget lists and not on the
// stored type, so the record must belong to an operator with these controls. Surplus slots on
// either side are ignored.
void PPShowSlots(PPOperatorControls& c, const PPOperator& op) {
    const int n = std::min((int)op.params.size(), PPControlSlotCount(c));
    for (int slot = 0; slot < n; ++slot) {
        int kind = 0, i = 0;
        if (!ctlLocate(c, slot, &kind, &i)) break;
        const float* v = op.params[slot].pfValues;
        switch (kind) {
            case eSLIDER:
                if (auto* slider = static_cast<HDRSlider*>(c.apSlider[i])) slider->SetRelValueNoSignal(v[0]);
                break;
            case eCOMBO: {
                QComboBox* combo = c.apComboBox[i];
                QDoubleSpinBox* opacity = c.apOpacitySpinBox[i];
                if (combo) ctlSetComboMode(combo, (int)v[0]);
                if (opacity) {
                    // Blocked so that showing a stored value does not come back to the receiver as
                    // an edit. The earlier state is restored, since the caller may have blocked
                    // the signals already.
                    const bool blocked = opacity->blockSignals(true);
                    opacity->setValue(v[1]);
                    opacity->blockSignals(blocked);
                    opacity->update();
                }
                break;
            }
            case eCOLOR:
                if (auto* picker = static_cast<HDRPositionPicker*>(c.apColorPicker[i])) {
                    const bool blocked = picker->blockSignals(true);
                    // A colour slot is shown from its values 2 to 4; the first two are not passed
                    // to the picker.
                    picker->setColor(v[2], v[3], v[4]);
                    picker->updateView();
                    picker->blockSignals(blocked);
                }
                break;
            default:
                if (auto* picker = static_cast<HDRPositionPicker*>(ctlPickerOf(c, kind, i))) {
                    // Only the points the kind uses are set: one, two or six, and for geometry the
                    // full number. Point p takes values 2p and 2p + 1, so point 5 of a curve reads
                    // values 10 and 11.
                    const int points = kind == ePOS ? 1 : kind == eLINE ? 2 : kind == eSPLINE ? 6
                                                                                                : HDRPositionPicker::kPointCount;
                    const bool blocked = picker->blockSignals(true);
                    for (int p = 0; p < points; ++p) picker->setPosition(v[2 * p], v[2 * p + 1], p);
                    picker->updateView();
                    // Needs the new points in place, as it compares them with the presets to
                    // choose the combo entry.
                    if (kind == eSPLINE) picker->detectPreset();
                    picker->blockSignals(blocked);
                }
                break;
        }
    }
}

// Puts the widgets back to their defaults and, if a record is given, copies those into it. Signals
// stay blocked meanwhile, so the receiver learns nothing and the caller has to start whatever must
// follow a reset.
void PPResetControls(PPOperatorControls& c, PPOperator* op) {
    const int n = PPControlSlotCount(c);
    for (int slot = 0; slot < n; ++slot) {
        int kind = 0, i = 0;
        if (!ctlLocate(c, slot, &kind, &i)) break;
        switch (kind) {
            case eSLIDER:
                if (auto* slider = static_cast<HDRSlider*>(c.apSlider[i])) slider->SetRelValueNoSignal(slider->GetDefaultRel());
                break;
            case eCOMBO:
                if (QComboBox* combo = c.apComboBox[i]) {
                    const bool blocked = combo->blockSignals(true);
                    // An empty combo box has no row 0, so it gets -1, which means no selection.
                    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
                    combo->blockSignals(blocked);
                }
                if (QDoubleSpinBox* opacity = c.apOpacitySpinBox[i]) {
                    const bool blocked = opacity->blockSignals(true);
                    opacity->setValue(100.0);
                    opacity->blockSignals(blocked);
                }
                break;
            default:
                if (auto* picker = static_cast<HDRPositionPicker*>(ctlPickerOf(c, kind, i))) {
                    const bool blocked = picker->blockSignals(true);
                    picker->setPositions(true);
                    picker->blockSignals(blocked);
                }
                break;
        }
        if (op && slot < (int)op->params.size()) {
            // Works on a copy, so that a failed read or a slot of another type leaves the stored
            // parameter as it was.
            PPParameter value = op->params[slot];
            if (!PPReadControl(c, slot, &value) || value.eType != op->params[slot].eType) continue;
            // A picker's slot takes all its default values, also those its kind does not show.
            if (const auto* picker = static_cast<const HDRPositionPicker*>(ctlPickerOf(c, kind, i)))
                picker->getDefaultPositions(value.pfValues);
            op->params[slot] = value;
        }
    }
}

// Takes the value of the control that sent a signal into the record and returns its slot, or -1 if
// the sender, the record or the slot does not fit. The flag tells the caller whether the value
// really moved.
int PPTakeControlValue(const PPOperatorControls& c, const QObject* sender, PPOperator* op, bool* changed) {
    // Set before the early returns, so the flag is also defined when -1 is returned.
    if (changed) *changed = false;
    const int slot = PPControlSlotOf(c, sender);
    if (!op || slot < 0 || slot >= (int)op->params.size()) return -1;
    // Starts from the stored parameter, because PPReadControl leaves alone the values that the
    // kind does not use.
    PPParameter value = op->params[slot];
    if (!PPReadControl(c, slot, &value)) return -1;
    const PPParameter& old = op->params[slot];
    bool moved = false;
    switch (value.eType) {
        // Smaller differences count as rounding: from 0.5 to 0.5001 is no move, to 0.5003 is one.
        case eSLIDER: moved = std::fabs(value.pfValues[0] - old.pfValues[0]) >= 0.0002f; break;
        case eCOMBO:
            moved = std::fabs(value.pfValues[0] - old.pfValues[0]) >= 0.002f ||
                    std::fabs(value.pfValues[1] - old.pfValues[1]) >= 0.001f;
            break;
        default: {
            const int n = ctlComparedValues(value.eType);
            // Picker values are compared exactly, and just the leading ones that belong to the
            // kind; the loop stops at the first difference.
            for (int k = 0; k < n && !moved; ++k) moved = value.pfValues[k] != old.pfValues[k];
            break;
        }
    }
    // Must come after the comparison, because old refers to this very entry. The value is stored
    // even if it did not count as moved, so the record matches the control.
    op->params[slot] = value;
    if (changed) *changed = moved;
    return slot;
}
