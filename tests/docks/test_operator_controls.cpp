// The parameter controls of catalogue operators: the widgets built per element kind, shown and
// hidden elements, sizes per screen class, the connections to the dock's slots, the slot value
// each control gives, the change thresholds, showing stored slots and resetting to defaults.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "docks/hdr_position_picker.h"
#include "docks/pp_operator_controls.h"
#include "gui_buttons.h"
#include "hdrslider.h"
#include "postprocessing/pp_catalogue.h"

// Stands in for the dock: records which of its slots ran and the control that fired.
class CtlTestReceiver : public QObject, public IPPControlReceiver {
    Q_OBJECT
public:
    // Each entry pairs the slot's name with sender(), which Qt fills in only while a slot runs
    // because of a signal. The names are compared as text, so they have to keep the exact spelling
    // of the slots, "opactiySpinBoxValueChanged" included.
    std::vector<std::pair<std::string, const QObject*>> calls;
    // Connections need a QObject, so the receiver hands itself out as one beside its interface of
    // slots.
    QObject* controlReceiver() override { return this; }

public slots:
    void layermodeTypBrowserButtonClicked() override {
        calls.emplace_back("layermodeTypBrowserButtonClicked", sender());
    }
    void parameterValueChanged() override { calls.emplace_back("parameterValueChanged", sender()); }
    void opactiySpinBoxValueChanged() override { calls.emplace_back("opactiySpinBoxValueChanged", sender()); }
    void geometryButtonPressed() override { calls.emplace_back("geometryButtonPressed", sender()); }
    void textureButtonPressed() override { calls.emplace_back("textureButtonPressed", sender()); }
    void sliderButtonPressed() override { calls.emplace_back("sliderButtonPressed", sender()); }
};

namespace {

// Three hand-made operators: a blend row, regions and sliders (one hidden by its version, one
// with a 90 raster); every picker kind with a hidden blend row and hidden regions; and hidden
// elements of several kinds.
const char* const kCtlCatalogue = R"(<operators>
<operator visible="1" version="0" name="Sliders" kernel="MP_calcPixelCtlSliders" type="enhance">
  <combo visible="1" version="0" tooltip="blend tip"/>
  <geometry visible="1" version="0" name="Regions" tooltip="geo tip"/>
  <slider visible="1" version="0" name="Amount" low="low" high="high" unit="%" min="0" max="100" default="0.5" grating="0" isradius="0" style="" tooltip="amount tip"/>
  <slider visible="1" version="4" name="Late" low="" high="" unit="" min="-100" max="100" default="0.25" grating="0" isradius="0" style="" tooltip="t"/>
  <slider visible="1" version="0" name="Angle" low="" high="" unit="deg" min="0" max="360" default="0.0" grating="90" isradius="0" style="" tooltip="t"/>
</operator>
<operator visible="1" version="0" name="Points" kernel="MP_calcPixelCtlPoints" type="color">
  <combo visible="0" version="0" tooltip="c"/>
  <geometry visible="0" version="0" name="Regions" tooltip="g"/>
  <line visible="1" version="0" name="Line" x1="0.1" y1="0.2" x2="0.9" y2="0.8" tooltip="t"/>
  <position visible="1" version="0" name="Point" type="2" x="0.25" y="0.75" tooltip="t"/>
  <spline visible="1" version="0" name="Curve" category="1" default="2" color="3" tooltip="t"/>
  <color visible="1" version="0" name="Colour" r="1.0" g="0.5" b="0.0" tooltip="t"/>
</operator>
<operator visible="1" version="0" name="Hidden" kernel="MP_calcPixelCtlHidden" type="mask">
  <slider visible="0" version="0" name="Secret" low="" high="" unit="" min="0" max="10" default="0.3" grating="0" isradius="0" style="" tooltip="t"/>
  <position visible="1" version="5" name="Where" type="0" x="0.5" y="0.5" tooltip="t"/>
  <color visible="0" version="0" name="Tint" r="0.2" g="0.4" b="0.6" tooltip="t"/>
</operator>
</operators>)";

// One catalogue with the pages of its entries built on their own widgets.
struct CtlPages {
    PPOperatorCatalogue catalogue;
    CtlTestReceiver receiver;
    // Declared last and so destroyed first. The widgets go while the receiver they are connected
    // to and the catalogue whose control lists point at them still exist.
    std::vector<std::unique_ptr<QWidget>> pages;

    explicit CtlPages(const QDomDocument& document, int screenWidth = 1920) {
        // Set before loading, so that messages from reading the catalogue do not clutter the test
        // output.
        catalogue.log = [](const QString&) {};
        catalogue.loadOperatorCatalogue(document);
        for (int i = 0; i < catalogue.size(); ++i) {
            pages.push_back(std::make_unique<QWidget>());
            auto* layout = new QVBoxLayout(pages.back().get());
            // Builds the widgets on the page and enters pointers to them into the catalogue's own
            // control list for this entry. That list is what controls() gives out later, and the
            // pointers hold only as long as the page lives.
            PPBuildOperatorControls(catalogue.elements(i), pages.back().get(), layout, &catalogue.controls(i),
                                    &receiver, screenWidth);
        }
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A broken text
    // is reported, and the test goes on with whatever document results.
    static QDomDocument document(const char* xml) {
        QDomDocument d;
        EXPECT_TRUE(d.setContent(QString::fromUtf8(xml)));
        return d;
    }
    // Gives -1 for an unknown kernel. controls() and newOperator() pass that on unchecked, so
    // tests must name kernels that their document contains.
    int indexOf(const QString& kernel) const {
        for (int i = 0; i < catalogue.size(); ++i)
            if (catalogue.templateOperator(i).Kernel == kernel) return i;
        return -1;
    }
    PPOperatorControls& controls(const QString& kernel) { return catalogue.controls(indexOf(kernel)); }
    PPOperator newOperator(const QString& kernel) {
        PPOperator op;
        EXPECT_TRUE(catalogue.newOperator(indexOf(kernel), &op));
        return op;
    }
};

// The cast is not checked at run time. It relies on the builder putting nothing but HDRSlider
// objects into `apSlider`, just as ctlPicker relies on the picker lists.
HDRSlider* ctlSlider(PPOperatorControls& c, int i) { return static_cast<HDRSlider*>(c.apSlider[i]); }
HDRPositionPicker* ctlPicker(QWidget* w) { return static_cast<HDRPositionPicker*>(w); }

// Points of a picker's current store.
std::vector<float> ctlPoints(QWidget* picker) {
    // getPositions writes through a bare pointer, so the vector needs its full length before the
    // call.
    std::vector<float> v(HDRPositionPicker::kFloatCount);
    ctlPicker(picker)->getPositions(v.data());
    return v;
}

TEST(OperatorControlSizes, FollowTheScreenClass) {
    struct Row {
        int screen;
        // The pairs are width and height. The three region widths belong to the edit button, the
        // copy, paste and preset buttons, and the delete button; they share one height.
        int combo[2], opacity[2], browserHeight, geoEdit, geo, geoDelete, geoHeight, texture, play[2], slider, picker;
    };
    // Each limit is checked from both sides: 2559 still has the sizes of 1920, 2560 starts the
    // next class, 3839 still belongs to it and 3840 starts the largest.
    const Row rows[] = {
        {1920, {181, 24}, {68, 24}, 26, 59, 39, 47, 32, 40, {14, 18}, 270, 290},
        {2559, {181, 24}, {68, 24}, 26, 59, 39, 47, 32, 40, {14, 18}, 270, 290},
        {2560, {241, 24}, {85, 24}, 26, 69, 49, 57, 32, 40, {14, 18}, 350, 370},
        {3839, {241, 24}, {85, 24}, 26, 69, 49, 57, 32, 40, {14, 18}, 350, 370},
        {3840, {323, 32}, {109, 32}, 32, 83, 63, 71, 40, 48, {22, 22}, 452, 480},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen);
        const PPControlSizes s = PPControlSizesFor(r.screen);
        EXPECT_EQ(s.comboWidth, r.combo[0]);
        EXPECT_EQ(s.comboHeight, r.combo[1]);
        EXPECT_EQ(s.opacityWidth, r.opacity[0]);
        EXPECT_EQ(s.opacityHeight, r.opacity[1]);
        // The browser button keeps its width on every screen and changes only in height, so the
        // table has no column for it.
        EXPECT_EQ(s.browserButtonWidth, 32);
        EXPECT_EQ(s.browserButtonHeight, r.browserHeight);
        EXPECT_EQ(s.geometryEditWidth, r.geoEdit);
        EXPECT_EQ(s.geometryButtonWidth, r.geo);
        EXPECT_EQ(s.geometryDeleteWidth, r.geoDelete);
        EXPECT_EQ(s.geometryButtonHeight, r.geoHeight);
        EXPECT_EQ(s.textureButtonHeight, r.texture);
        EXPECT_EQ(s.playWidth, r.play[0]);
        EXPECT_EQ(s.playHeight, r.play[1]);
        EXPECT_EQ(s.sliderWidth, r.slider);
        EXPECT_EQ(s.pickerWidth, r.picker);
    }
}

TEST(OperatorControls, WidgetsTakeTheSizesOfTheirScreen) {
    // One screen of each larger class is enough here, since the limits are covered by the size
    // test. What is checked is that the builder really applies the sizes.
    for (const int screen : {2560, 3840}) {
        SCOPED_TRACE(screen);
        CtlPages pages(CtlPages::document(kCtlCatalogue), screen);
        const PPControlSizes s = PPControlSizesFor(screen);
        PPOperatorControls& c = pages.controls("MP_calcPixelCtlSliders");
        EXPECT_EQ(c.apComboBox[0]->minimumSize(), QSize(s.comboWidth, s.comboHeight));
        // Minimum and maximum are equal, which fixes the size: no layout can stretch or shrink the
        // combo.
        EXPECT_EQ(c.apComboBox[0]->maximumSize(), QSize(s.comboWidth, s.comboHeight));
        EXPECT_EQ(c.apOpacitySpinBox[0]->maximumSize(), QSize(s.opacityWidth, s.opacityHeight));
        EXPECT_EQ(c.apSlider[0]->maximumWidth(), s.sliderWidth);
        EXPECT_EQ(c.apSliderButton[0]->maximumSize(), QSize(s.playWidth, s.playHeight));
        EXPECT_EQ(c.apGeometryPicker[0]->maximumWidth(), s.pickerWidth);
        EXPECT_EQ(c.apGeometryEditButton[0]->maximumSize(), QSize(s.geometryEditWidth, s.geometryButtonHeight));
        EXPECT_EQ(c.apGeometryDeleteButton[0]->maximumSize(), QSize(s.geometryDeleteWidth, s.geometryButtonHeight));
        EXPECT_EQ(pages.controls("MP_calcPixelCtlPoints").apColorPicker[0]->maximumWidth(), s.pickerWidth);
    }
}

TEST(OperatorControls, SliderOperatorWithBlendRowAndRegions) {
    CtlPages pages(CtlPages::document(kCtlCatalogue));
    const int index = pages.indexOf("MP_calcPixelCtlSliders");
    QWidget* page = pages.pages[index].get();
    PPOperatorControls& c = pages.catalogue.controls(index);
    ASSERT_EQ(c.apComboBox.size(), 1);
    ASSERT_EQ(c.apGeometryPicker.size(), 1);
    ASSERT_EQ(c.apSlider.size(), 3);
    ASSERT_EQ(c.apSliderButton.size(), 3);
    // Three sliders, one blend row and one set of regions make 5 slots. The combo and the opacity
    // box share a slot, and play buttons and region buttons add none. The hidden slider counts.
    EXPECT_EQ(PPControlSlotCount(c), 5);

    // The page's rows: blend row, hidden region picker, region buttons, then one row per slider.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // Six rows: the blend row, the region picker, the region buttons and three slider rows. Hidden
    // rows stay in the layout, so the positions do not depend on what is shown.
    ASSERT_EQ(layout->count(), 6);
    auto* blendRow = layout->itemAt(0)->layout();
    ASSERT_NE(blendRow, nullptr);
    // The browser button comes first, then the combo, then the opacity box. The button is in no
    // control list, so the signal test finds it through this position.
    ASSERT_EQ(blendRow->count(), 3);
    EXPECT_EQ(blendRow->itemAt(1)->widget(), c.apComboBox[0]);
    EXPECT_EQ(blendRow->itemAt(2)->widget(), c.apOpacitySpinBox[0]);
    EXPECT_EQ(layout->itemAt(1)->widget(), c.apGeometryPicker[0]);
    ASSERT_EQ(layout->itemAt(2)->layout()->count(), 5);
    EXPECT_EQ(layout->itemAt(3)->layout()->itemAt(1)->widget(), c.apSlider[0]);
    EXPECT_EQ(layout->itemAt(5)->layout()->itemAt(1)->widget(), c.apSlider[2]);

    // The blend combo lists the 81 modes with their group separators; full opacity in percent.
    QComboBox* combo = c.apComboBox[0];
    EXPECT_EQ(combo->count(), 81 + 18);
    // With 81 modes and 18 separators the popup may show all 99 rows at once.
    EXPECT_EQ(combo->maxVisibleItems(), combo->count());
    EXPECT_EQ(combo->toolTip(), QStringLiteral("<H4><p>blend tip</p></H4><p></p>"));
    QDoubleSpinBox* opacity = c.apOpacitySpinBox[0];
    EXPECT_EQ(opacity->value(), 100.0);
    EXPECT_EQ(opacity->minimum(), 0.0);
    EXPECT_EQ(opacity->maximum(), 100.0);
    EXPECT_EQ(opacity->singleStep(), 10.0);
    EXPECT_EQ(opacity->decimals(), 0);
    EXPECT_EQ(opacity->suffix(), QStringLiteral("%"));
    // Without keyboard tracking the box reports a typed number when editing ends. Otherwise typing
    // 40 would report 4 first and start a calculation for it.
    EXPECT_FALSE(opacity->keyboardTracking());

    // The region picker never shows; its buttons do, paste only after a copy.
    auto* geo = ctlPicker(c.apGeometryPicker[0]);
    EXPECT_EQ(geo->mode(), 5);
    EXPECT_TRUE(geo->isHidden());
    // Hidden but enabled marks regions that are in use through their buttons. Regions hidden by
    // the catalogue have a picker that is disabled as well, as the next test shows.
    EXPECT_TRUE(geo->isEnabled());
    for (QAbstractButton* b : {c.apGeometryEditButton[0], c.apGeometryCopyButton[0], c.apGeometryPresetButton[0],
                               c.apGeometryDeleteButton[0]}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isEnabled());
    }
    ASSERT_NE(c.apGeometryPasteButton[0], nullptr);
    EXPECT_FALSE(c.apGeometryPasteButton[0]->isEnabled());
    EXPECT_EQ(ctlPoints(geo), std::vector<float>(HDRPositionPicker::kFloatCount, 0.0f));

    // Sliders: shown ones with their play button; the version-4 one exists but stays hidden.
    EXPECT_FALSE(c.apSlider[0]->isHidden());
    EXPECT_FALSE(c.apSliderButton[0]->isHidden());
    // The hidden slider keeps its place in the list, so the Angle slider behind it stays at slot 2
    // whether or not this one is shown.
    EXPECT_TRUE(c.apSlider[1]->isHidden());
    EXPECT_TRUE(c.apSliderButton[1]->isHidden());
    EXPECT_EQ(ctlSlider(c, 0)->captionText(), QStringLiteral("Amount"));
    EXPECT_EQ(ctlSlider(c, 0)->toolTip(), QStringLiteral("<H4><p>amount tip</p></H4><p></p>"));
    EXPECT_EQ(ctlSlider(c, 0)->minimum(), 0);
    EXPECT_EQ(ctlSlider(c, 0)->maximum(), 100);
    EXPECT_EQ(ctlSlider(c, 1)->minimum(), -100);
    // The catalogue's grating becomes the raster of the slider; the test of relative values shows
    // how it snaps.
    EXPECT_EQ(ctlSlider(c, 2)->GetRoundStep(), 90);
}

TEST(OperatorControls, PickerOperatorWithHiddenBlendRowAndRegions) {
    CtlPages pages(CtlPages::document(kCtlCatalogue));
    PPOperatorControls& c = pages.controls("MP_calcPixelCtlPoints");
    // A hidden blend row: an empty, invisible combo and an invisible spin box; no browser button.
    ASSERT_EQ(c.apComboBox.size(), 1);
    EXPECT_EQ(c.apComboBox[0]->count(), 0);
    EXPECT_TRUE(c.apComboBox[0]->isHidden());
    EXPECT_TRUE(c.apOpacitySpinBox[0]->isHidden());
    auto* layout = pages.pages[pages.indexOf("MP_calcPixelCtlPoints")]->layout();
    // Combo and opacity box only. With a visible blend row the browser button makes it three.
    EXPECT_EQ(layout->itemAt(0)->layout()->count(), 2);
    // Hidden regions: a disabled hidden picker and null buttons.
    ASSERT_EQ(c.apGeometryPicker.size(), 1);
    EXPECT_FALSE(c.apGeometryPicker[0]->isEnabled());
    // The lists keep one entry per set of regions even when its buttons do not exist, so the index
    // still fits the picker. Code that takes a button from these lists has to check for null
    // first.
    EXPECT_EQ(c.apGeometryEditButton[0], nullptr);
    EXPECT_EQ(c.apGeometryCopyButton[0], nullptr);
    EXPECT_EQ(c.apGeometryPasteButton[0], nullptr);
    EXPECT_EQ(c.apGeometryPresetButton[0], nullptr);
    EXPECT_EQ(c.apGeometryDeleteButton[0], nullptr);

    struct Row {
        QWidget* picker;
        int mode;
        std::vector<float> points;  // leading values of the current store
    };
    const Row rows[] = {
        {c.apLinePicker[0], 1, {0.1f, 0.2f, 0.9f, 0.8f}},
        {c.apPositionPicker[0], 0, {0.25f, 0.75f}},
        // The catalogue's default: effect curve 2 ("lights").
        {c.apSplinePicker[0], 3, {0.0f, 0.0f, 0.2f, 0.02f, 0.4f, 0.04f, 0.6f, 0.2f, 0.8f, 0.8f, 1.0f, 1.0f}},
        // Channels in steps of 1/255: 0.5 is stored as 127/255.
        {c.apColorPicker[0], 4, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        ASSERT_NE(r.picker, nullptr);
        // The mode follows the kind of element: 0 for a position, 1 for a line, 3 for a curve, 4
        // for a colour and 5 for regions.
        EXPECT_EQ(ctlPicker(r.picker)->mode(), r.mode);
        EXPECT_FALSE(r.picker->isHidden());
        EXPECT_TRUE(r.picker->isEnabled());
        const std::vector<float> v = ctlPoints(r.picker);
        // Compares only the values listed. The colour row lists none, so the loop checks just its
        // mode and state, and its channels follow below.
        for (size_t k = 0; k < r.points.size(); ++k) EXPECT_FLOAT_EQ(v[k], r.points[k]) << k;
    }
    const std::vector<float> colour = ctlPoints(c.apColorPicker[0]);
    EXPECT_EQ(colour[2], 255 / 255.0f);
    // 0.5 * 255 is 127.5 and is cut to 127. The channels start at index 2 because the first two
    // values hold the colour's place on the wheel.
    EXPECT_EQ(colour[3], 127 / 255.0f);
    EXPECT_EQ(colour[4], 0.0f);

    // Slot order of the record: positions, lines, splines, colours, blend, regions.
    PPOperator op = pages.newOperator("MP_calcPixelCtlPoints");
    ASSERT_EQ(op.params.size(), 6u);
    // The order is fixed by kind and not by the catalogue text, where blend row and regions come
    // first. The control list and the record have to agree on it, as a slot number is used for
    // both.
    const int kinds[] = {ePOS, eLINE, eSPLINE, eCOLOR, eCOMBO, eGEO};
    for (int slot = 0; slot < 6; ++slot) {
        PPParameter p;
        ASSERT_TRUE(PPReadControl(c, slot, &p)) << slot;
        EXPECT_EQ(p.eType, kinds[slot]);
        EXPECT_EQ(op.params[slot].eType, kinds[slot]);
    }
    PPParameter none;
    // Slots outside 0..5 are refused with false, on both sides of the range.
    EXPECT_FALSE(PPReadControl(c, 6, &none));
    EXPECT_FALSE(PPReadControl(c, -1, &none));
}

TEST(OperatorControls, HiddenElementsKeepTheirControlsAndDefaults) {
    CtlPages pages(CtlPages::document(kCtlCatalogue));
    PPOperatorControls& c = pages.controls("MP_calcPixelCtlHidden");
    ASSERT_EQ(c.apSlider.size(), 1);
    ASSERT_EQ(c.apPositionPicker.size(), 1);
    ASSERT_EQ(c.apColorPicker.size(), 1);
    EXPECT_TRUE(c.apSlider[0]->isHidden());
    EXPECT_TRUE(c.apSliderButton[0]->isHidden());
    for (QWidget* w : {c.apPositionPicker[0], c.apColorPicker[0]}) {
        EXPECT_TRUE(w->isHidden());
        EXPECT_FALSE(w->isEnabled());
    }
    // A hidden slider still has its value and default: 0.3 of 0..10.
    EXPECT_EQ(ctlSlider(c, 0)->value(), 3);
    // The default is kept as a share of the range and not as a slider position: position 3 of
    // 0..10 is 0.3.
    EXPECT_FLOAT_EQ(ctlSlider(c, 0)->GetDefaultRel(), 0.3f);
    PPParameter p;
    ASSERT_TRUE(PPReadControl(c, 0, &p));
    EXPECT_FLOAT_EQ(p.pfValues[0], 0.3f);
    // Slot 2 is the colour: the slider has slot 0 and the position slot 1, although both are
    // hidden.
    ASSERT_TRUE(PPReadControl(c, 2, &p));
    EXPECT_EQ(p.eType, eCOLOR);
    // The green channel: 0.4 * 255 = 102, which needs no rounding.
    EXPECT_EQ(p.pfValues[3], 102 / 255.0f);
}

TEST(OperatorControls, ShippedTextureSliderTagsItsSlotsAndShowsOnlyItsButton) {
    // The tags are global and may be left over from another test. Clearing one slot more on each
    // side of 900..917 lets the checks below see a range that is written too far.
    for (int slot = 899; slot <= 918; ++slot) MP_SetTextureTag(slot, 0);
    QString error;
    CtlPages pages(PPOperatorCatalogue::embeddedDocument(&error));
    ASSERT_TRUE(error.isEmpty());
    const int index = pages.indexOf("MP_calcPixelAnalogGrain");
    ASSERT_GE(index, 0);
    const QVector<PPCatalogueElement>& elements = pages.catalogue.elements(index);
    // `texture` becomes the position among the sliders and not among all elements. Sliders take
    // the first slots, so the same number is also the slot number compared at the end.
    int texture = -1, sliders = 0;
    for (const PPCatalogueElement& el : elements)
        if (el.kind == eSLIDER) {
            if (el.hasTexture) texture = sliders;
            ++sliders;
        }
    ASSERT_GE(texture, 0);
    PPOperatorControls& c = pages.catalogue.controls(index);
    EXPECT_TRUE(c.apSlider[texture]->isHidden());
    EXPECT_FALSE(c.apSliderButton[texture]->isHidden());
    // This is the texture button height for a screen of 1920, the default of CtlPages. An ordinary
    // play button would be 18 high.
    EXPECT_EQ(c.apSliderButton[texture]->maximumHeight(), 40);
    EXPECT_EQ(MP_GetTextureTag(899), 0u);
    for (int slot = 900; slot <= 917; ++slot) EXPECT_EQ(MP_GetTextureTag(slot), 1u) << slot;
    EXPECT_EQ(MP_GetTextureTag(918), 0u);
    // The texture button reports to the texture slot and names the slider's slot.
    pages.receiver.calls.clear();
    c.apSliderButton[texture]->click();
    ASSERT_EQ(pages.receiver.calls.size(), 1u);
    EXPECT_EQ(pages.receiver.calls[0].first, "textureButtonPressed");
    EXPECT_EQ(PPControlSlotOf(c, pages.receiver.calls[0].second), texture);
}

// Every control reports through the slot of its kind, with itself as the sender.
TEST(OperatorControls, SignalsReachTheDockSlots) {
    CtlPages pages(CtlPages::document(kCtlCatalogue));
    PPOperatorControls& s = pages.controls("MP_calcPixelCtlSliders");
    PPOperatorControls& p = pages.controls("MP_calcPixelCtlPoints");
    // The browser button is kept in no control list, so it is taken from the first place of the
    // blend row.
    auto* blendRow = pages.pages[pages.indexOf("MP_calcPixelCtlSliders")]->layout()->itemAt(0)->layout();
    auto* browser = qobject_cast<QAbstractButton*>(blendRow->itemAt(0)->widget());
    ASSERT_NE(browser, nullptr);
    struct Row {
        const char* what;
        std::function<void()> act;
        const QObject* sender;
        const char* slot;
        // The expected slot numbers follow from the slot order. In the slider operator the blend
        // row comes after three sliders at 3 and the regions at 4; in the other one the line is at
        // 1 and the colour at 3.
        int slotIndex;  // -1: not a control of a slot
    };
    // Each action has to set a value that differs from the current one, as the widgets report
    // changes only: the combo leaves 0, the opacity 100 and the slider 50. The pickers are made to
    // report directly.
    const Row rows[] = {
        {"browser", [&] { browser->click(); }, browser, "layermodeTypBrowserButtonClicked", -1},
        {"combo", [&] { s.apComboBox[0]->setCurrentIndex(3); }, s.apComboBox[0], "parameterValueChanged", 3},
        {"opacity", [&] { s.apOpacitySpinBox[0]->setValue(40.0); }, s.apOpacitySpinBox[0], "opactiySpinBoxValueChanged",
         3},
        {"slider", [&] { ctlSlider(s, 0)->slider()->setValue(70); }, s.apSlider[0], "parameterValueChanged", 0},
        {"play", [&] { s.apSliderButton[2]->click(); }, s.apSliderButton[2], "sliderButtonPressed", 2},
        {"geo edit", [&] { s.apGeometryEditButton[0]->click(); }, s.apGeometryEditButton[0], "geometryButtonPressed", 4},
        {"geo delete", [&] { s.apGeometryDeleteButton[0]->click(); }, s.apGeometryDeleteButton[0],
         "geometryButtonPressed", 4},
        {"geo picker", [&] { ctlPicker(s.apGeometryPicker[0])->emitValueUpdated(); }, s.apGeometryPicker[0],
         "parameterValueChanged", 4},
        {"line", [&] { ctlPicker(p.apLinePicker[0])->emitValueUpdated(); }, p.apLinePicker[0], "parameterValueChanged",
         1},
        {"colour", [&] { ctlPicker(p.apColorPicker[0])->emitValueUpdated(); }, p.apColorPicker[0],
         "parameterValueChanged", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Cleared for every row, so that the single expected entry belongs to this action.
        pages.receiver.calls.clear();
        r.act();
        // Exactly one call is expected. A second connection, such as the opacity box also
        // reporting through the general slot, would fail here.
        ASSERT_EQ(pages.receiver.calls.size(), 1u);
        EXPECT_EQ(pages.receiver.calls[0].first, r.slot);
        EXPECT_EQ(pages.receiver.calls[0].second, r.sender);
        // Chooses the operator the sender belongs to, since slots are looked up within one
        // operator. A new row for the slider operator has to be added to this condition unless its
        // name starts with "geo"; otherwise it is looked up in the other operator.
        const PPOperatorControls& c = r.sender == browser || std::string(r.what).rfind("geo", 0) == 0 ||
                                              r.sender == s.apComboBox[0] || r.sender == s.apOpacitySpinBox[0] ||
                                              r.sender == s.apSlider[0] || r.sender == s.apSliderButton[2]
                                          ? s
                                          : p;
        EXPECT_EQ(PPControlSlotOf(c, r.sender), r.slotIndex);
    }
    // A control of another operator and a null sender both give -1, so a caller has to check the
    // result before using it as an index.
    EXPECT_EQ(PPControlSlotOf(s, p.apLinePicker[0]), -1);
    EXPECT_EQ(PPControlSlotOf(s, nullptr), -1);
}

// A slider gives (value - minimum) / (maximum - minimum); the raster snaps first.
TEST(OperatorControls, SliderMoveWritesItsRelativeValue) {
    CtlPages pages(CtlPages::document(kCtlCatalogue));
    PPOperatorControls& c = pages.controls("MP_calcPixelCtlSliders");
    struct Row {
        int slider, set;
        int shown;    // the value the slider stands on
        float slot;   // what the slot takes
    };
    // Slider 1 runs from -100 to 100, so 50 gives 150 / 200 = 0.75. Slider 2 has a raster of 90 on
    // 0..360: 100 goes down to 90 and gives 0.25, 135 lies halfway and goes up to 180, 44 falls to
    // 0 and 359 rises to 360.
    const Row rows[] = {
        {0, 37, 37, 0.37f},    {0, 100, 100, 1.0f},   {0, 0, 0, 0.0f},
        {1, 50, 50, 0.75f},    {1, -100, -100, 0.0f},
        {2, 100, 90, 0.25f},   {2, 135, 180, 0.5f},   {2, 44, 0, 0.0f}, {2, 359, 360, 1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.slider) + " <- " + std::to_string(r.set));
        // A new record for each row, so that a value written by an earlier row cannot satisfy this
        // one.
        PPOperator op = pages.newOperator("MP_calcPixelCtlSliders");
        HDRSlider* slider = ctlSlider(c, r.slider);
        slider->SetValue(r.set);
        EXPECT_EQ(slider->value(), r.shown);
        bool changed = false;
        // The returned number is the slot, which for a slider equals its position in the list
        // because sliders come first.
        ASSERT_EQ(PPTakeControlValue(c, slider, &op, &changed), r.slider);
        EXPECT_EQ(op.params[r.slider].eType, eSLIDER);
        EXPECT_FLOAT_EQ(op.params[r.slider].pfValues[0], r.slot);
    }
}

TEST(OperatorControls, ChangeThresholdsDecideWhetherToComputeAgain) {
    const char* xml = R"(<operators><operator visible="1" version="0" name="Fine" kernel="MP_calcPixelCtlFine" type="enhance">
  <combo visible="1" version="0" tooltip="c"/>
  <slider visible="1" version="0" name="Fine" low="" high="" unit="" min="0" max="10000" default="0" grating="0" isradius="0" style="" tooltip="t"/>
  <position visible="1" version="0" name="P" type="0" x="0.5" y="0.5" tooltip="t"/>
</operator></operators>)";
    CtlPages pages(CtlPages::document(xml));
    PPOperatorControls& c = pages.controls("MP_calcPixelCtlFine");
    HDRSlider* slider = ctlSlider(c, 0);
    auto* point = ctlPicker(c.apPositionPicker[0]);
    QComboBox* combo = c.apComboBox[0];
    struct Row {
        const char* what;
        std::function<void()> act;
        const QObject* sender;
        bool changed;
    };
    // The rows run in order on one record, and each is compared with what the row before stored.
    // The second row moves from the stored 1 to 3, a difference of 0.0002 that counts, while the
    // first row's 0.0001 does not. Reordering the rows changes the expected results.
    const Row rows[] = {
        {"slider by 1/10000", [&] { slider->SetValue(1); }, slider, false},
        {"slider by 3/10000", [&] { slider->SetValue(3); }, slider, true},
        {"slider back to 0", [&] { slider->SetValue(0); }, slider, true},
        {"point unmoved", [] {}, point, false},
        {"point moved", [&] { point->setPosition(0.5f, 0.51f, 0); }, point, true},
        {"blend mode", [&] { combo->setCurrentIndex(1); }, combo, true},
        {"opacity", [&] { c.apOpacitySpinBox[0]->setValue(90.0); }, c.apOpacitySpinBox[0], true},
        {"nothing moved", [] {}, combo, false},
    };
    PPOperator op = pages.newOperator("MP_calcPixelCtlFine");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.act();
        // Starts as the opposite of the expected answer, so the call has to write the flag in both
        // cases; leaving it alone fails the test.
        bool changed = !r.changed;
        EXPECT_GE(PPTakeControlValue(c, r.sender, &op, &changed), 0);
        EXPECT_EQ(changed, r.changed);
    }
    // The values are stored in every case: the small slider step too.
    slider->SetValue(1);
    // The last slider row stored 0, so this step is again 0.0001 and must clear the flag, which
    // starts at true for that reason.
    bool changed = true;
    PPTakeControlValue(c, slider, &op, &changed);
    EXPECT_FALSE(changed);
    EXPECT_FLOAT_EQ(op.params[0].pfValues[0], 0.0001f);
    // The blend slot takes the mode number of the entry and the opacity.
    EXPECT_EQ(op.params[2].eType, eCOMBO);
    // The slot holds the mode number attached to the entry and not its row. Separators take rows
    // of their own, so behind the first separator the two are no longer equal.
    EXPECT_EQ(op.params[2].pfValues[0], (float)combo->currentData(Qt::UserRole).toInt());
    EXPECT_EQ(op.params[2].pfValues[1], 90.0f);
    // An unknown sender stores nothing.
    const PPOperator before = op;
    // The receiver is an object that is no control. The call gives -1, clears the flag and leaves
    // the record as it was.
    EXPECT_EQ(PPTakeControlValue(c, &pages.receiver, &op, &changed), -1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(op.params[0].pfValues[0], before.params[0].pfValues[0]);
}

TEST(OperatorControls, StoredSlotsShowWithoutSignalsAndResetRestoresDefaults) {
    CtlPages pages(CtlPages::document(kCtlCatalogue));
    PPOperatorControls& s = pages.controls("MP_calcPixelCtlSliders");
    PPOperatorControls& p = pages.controls("MP_calcPixelCtlPoints");
    PPOperator sliders = pages.newOperator("MP_calcPixelCtlSliders");
    PPOperator points = pages.newOperator("MP_calcPixelCtlPoints");
    // Copied before the changes below, to have something to compare the reset with.
    const PPOperator slidersDefault = sliders, pointsDefault = points;

    sliders.params[0].pfValues[0] = 0.8f;
    // 0.5 of 0..360 is 180, which lies on the raster of 90, so the slider can show it exactly.
    sliders.params[2].pfValues[0] = 0.5f;
    sliders.params[3].pfValues[0] = 12.0f;  // blend mode 12
    sliders.params[3].pfValues[1] = 30.0f;
    points.params[0].pfValues[0] = 0.6f;    // point x
    points.params[3].pfValues[2] = 0.0f;    // colour red .. blue
    points.params[3].pfValues[3] = 1.0f;
    points.params[3].pfValues[4] = 1.0f;
    pages.receiver.calls.clear();
    PPShowSlots(s, sliders);
    PPShowSlots(p, points);
    // Showing a record must stay silent. A signal here would reach the same slot as a move by the
    // user, and selecting an operator would count as changing it.
    EXPECT_TRUE(pages.receiver.calls.empty());
    EXPECT_EQ(ctlSlider(s, 0)->value(), 80);
    EXPECT_EQ(ctlSlider(s, 2)->value(), 180);
    // Looks up the entry by its mode number. Setting row 12 directly could select a different
    // mode, as separators are counted as rows.
    EXPECT_EQ(s.apComboBox[0]->currentData(Qt::UserRole).toInt(), 12);
    EXPECT_EQ(s.apOpacitySpinBox[0]->value(), 30.0);
    EXPECT_FLOAT_EQ(ctlPoints(p.apPositionPicker[0])[0], 0.6f);
    const std::vector<float> colour = ctlPoints(p.apColorPicker[0]);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_EQ(colour[4], 1.0f);

    ctlPicker(p.apPositionPicker[0])->setPosition(0.3f, 0.3f, 1);  // a value the point kind does not use
    PPResetControls(s, &sliders);
    PPResetControls(p, &points);
    // The point was moved at index 1, which are values 2 and 3 of the record. The reset has to
    // clear these too, or a leftover the point kind never shows would be stored with the operator.
    EXPECT_EQ(points.params[0].pfValues[2], 0.0f);
    EXPECT_EQ(points.params[0].pfValues[3], 0.0f);
    // Covers the direct move of the picker and both resets: none of them may report to the dock.
    EXPECT_TRUE(pages.receiver.calls.empty());
    EXPECT_EQ(ctlSlider(s, 0)->value(), 50);
    EXPECT_EQ(ctlSlider(s, 2)->value(), 0);
    EXPECT_EQ(s.apComboBox[0]->currentIndex(), 0);
    EXPECT_EQ(s.apOpacitySpinBox[0]->value(), 100.0);
    for (size_t slot = 0; slot < sliders.params.size(); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(sliders.params[slot].eType, slidersDefault.params[slot].eType);
        // The first two values are enough for this operator: a slider uses one, the blend slot
        // uses mode and opacity, and region values start at 0.
        EXPECT_FLOAT_EQ(sliders.params[slot].pfValues[0], slidersDefault.params[slot].pfValues[0]);
        EXPECT_FLOAT_EQ(sliders.params[slot].pfValues[1], slidersDefault.params[slot].pfValues[1]);
    }
    EXPECT_FLOAT_EQ(points.params[0].pfValues[0], 0.25f);
    EXPECT_EQ(points.params[3].pfValues[2], 1.0f);
    EXPECT_EQ(points.params[3].pfValues[3], 127 / 255.0f);
    EXPECT_EQ(points.params[3].pfValues[4], 0.0f);
    EXPECT_EQ(points.params[4].pfValues[0], pointsDefault.params[4].pfValues[0]);  // hidden blend: mode 0
    EXPECT_EQ(points.params[4].pfValues[1], pointsDefault.params[4].pfValues[1]);  // opacity 100
}


// A new operator starts with the defaults of its page's widgets, not with what they show.
TEST(OperatorControls, NewOperatorSlotsComeFromTheControlDefaults) {
    const char* xml = R"(<operators><operator visible="1" version="0" name="D" kernel="MP_calcPixelCtlDefaults" type="enhance">
  <combo visible="1" version="0" tooltip="c"/>
  <geometry visible="1" version="0" name="G" tooltip="g"/>
  <slider visible="1" version="0" name="S" low="" high="" unit="" min="0" max="10" default="0.36" grating="0" isradius="0" style="" tooltip="t"/>
  <slider visible="0" version="0" name="H" low="" high="" unit="" min="-50" max="50" default="0.75" grating="0" isradius="0" style="" tooltip="t"/>
  <line visible="1" version="0" name="L" x1="0.1" y1="0.2" x2="0.3" y2="0.4" tooltip="t"/>
  <color visible="1" version="0" name="C" r="0.0" g="0.0" b="1.0" tooltip="t"/>
</operator></operators>)";
    CtlPages pages(CtlPages::document(xml));
    PPOperatorControls& c = pages.controls("MP_calcPixelCtlDefaults");
    // What the page shows now does not matter.
    ctlSlider(c, 0)->SetValue(9);
    c.apComboBox[0]->setCurrentIndex(5);
    c.apOpacitySpinBox[0]->setValue(20.0);
    ctlPicker(c.apLinePicker[0])->setPosition(0.9f, 0.9f, 0);
    PPOperator op;
    // The record comes with three slots of its own, so PPDefaultSlots has to replace them.
    // Appending would give 9 slots and not 6.
    op.params.resize(3);
    PPDefaultSlots(c, &op);
    ASSERT_EQ(op.params.size(), 6u);
    struct Row {
        int kind;
        std::vector<float> values;  // leading values
    };
    // One row per slot in slot order: both sliders, the line, the colour, the blend row and the
    // regions. The hidden slider keeps its default: 0.75 of -50..50 is 25, a whole position, so
    // nothing is lost.
    const Row rows[] = {
        {eSLIDER, {0.3f}},  // 3.6 of 0..10: the slider's default stands on 3
        {eSLIDER, {0.75f}},
        {eLINE, {0.1f, 0.2f, 0.3f, 0.4f}},
        {eCOLOR, {}},
        {eCOMBO, {0.0f, 100.0f}},
        {eGEO, std::vector<float>(HDRPositionPicker::kFloatCount, 0.0f)},
    };
    for (size_t slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(op.params[slot].eType, rows[slot].kind);
        for (size_t k = 0; k < rows[slot].values.size(); ++k)
            EXPECT_FLOAT_EQ(op.params[slot].pfValues[k], rows[slot].values[k]) << k;
    }
    // The colour: its place on the wheel, then the channels.
    const float* colour = op.params[3].pfValues;
    // The centre of the wheel is 0.5, 0.5. A full blue has to lie away from it in at least one
    // direction, which shows that the place was worked out from the channels.
    EXPECT_TRUE(colour[0] != 0.5f || colour[1] != 0.5f);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_EQ(colour[3], 0.0f);
    EXPECT_EQ(colour[4], 1.0f);
}

// Every shipped operator: one slot per control, of the kinds the catalogue's record gives.
TEST(OperatorControls, ShippedOperatorsGetOneSlotPerControl) {
    QString error;
    CtlPages pages(PPOperatorCatalogue::embeddedDocument(&error));
    ASSERT_TRUE(error.isEmpty());
    // Guards the loop below, which would pass without checking anything if the catalogue came out
    // empty.
    ASSERT_GT(pages.catalogue.size(), 100);
    for (int index = 0; index < pages.catalogue.size(); ++index) {
        PPOperator fromCatalogue, fromControls;
        ASSERT_TRUE(pages.catalogue.newOperator(index, &fromCatalogue));
        // Two routes to the same record are compared: one from the catalogue's entries, one from
        // the widgets built for them. They have to agree in number and kind of slots, since stored
        // operators are shown in the widgets by slot number.
        PPDefaultSlots(pages.catalogue.controls(index), &fromControls);
        SCOPED_TRACE(fromCatalogue.Kernel.toStdString());
        ASSERT_EQ(fromControls.params.size(), fromCatalogue.params.size());
        for (size_t slot = 0; slot < fromCatalogue.params.size(); ++slot) {
            const PPParameter& a = fromControls.params[slot];
            const PPParameter& b = fromCatalogue.params[slot];
            EXPECT_EQ(a.eType, b.eType) << slot;
            // Sliders, curves and colours are compared by kind only. A slider stands on whole
            // positions, so a default can shift when it goes through the control, as 0.36 of 0..10
            // becomes 0.3 in the test above.
            if (a.eType == ePOS || a.eType == eLINE || a.eType == eGEO || a.eType == eCOMBO) {
                // Compares the full array, so values that a kind does not use have to match as
                // well. ASSERT ends the test at the first difference and so avoids a flood of
                // messages.
                for (int k = 0; k < PP_MAX_VALUES; ++k) ASSERT_EQ(a.pfValues[k], b.pfValues[k]) << slot << " " << k;
            }
        }
    }
}

}  // namespace

#include "test_operator_controls.moc"
