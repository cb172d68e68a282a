// The texture selector and the gradient preset picker as the post-processing dock reaches them:
// handed over by its host. A chosen texture becomes the texture slider's value,
// a chosen gradient preset the operator's region 0; closing either changes nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "docks/hdr_position_picker.h"
#include "docks/hdr_postprocessing_dock.h"
#include "gui/gui_buttons.h"
#include "gui_services.h"
#include "hdrslider.h"
#include "modules/auxiliary/preset_pickers.h"
#include "modules/auxiliary/texture_selector.h"
#include "mp_engine.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// Reports the security queries as switched off for the time the fixture is its registered
// provider.
class WireNoQuestions : public GUI::ISettingsProvider {
public:
    bool AlwaysShowSecurityQueries() const override { return false; }
};

// Hands the dock the real selector and picker.
class WireModuleHost final : public CNullPostProcessingDockHost {
public:
    // Both getters return borrowed pointers, null until the fixture sets them; the window owns the
    // widgets.
    IPPTextureChooser* TextureChooser() override { return selector; }
    IPPGradientChooser* GradientChooser() override { return gradient; }
    IPPTextureChooser* selector = nullptr;
    IPPGradientChooser* gradient = nullptr;
};

// A main window stand-in with the real selector and picker, a dock below it with an analog grain
// operator (texture slider 900..917) on its stack, and textures in those slots.
struct WireFixture {
    // Members are destroyed in reverse order, so pp goes before window. The dock points to pp and
    // is a child of window, which is why the destructor deletes it by hand first; window then
    // deletes the selector and the picker.
    WireNoQuestions settings;
    QWidget window;
    WireModuleHost host;
    CTextureSelector* selector = nullptr;
    HDRGradientWindow* gradient = nullptr;
    HDRPostProcessingDockWidget* dock = nullptr;
    CPostProcessing pp;
    int grain = -1;
    int textureSlider = -1;

    WireFixture() {
        // Registered before any widget is built. The provider is a member, so the destructor has
        // to clear the pointer again.
        GUI::SetSettingsProvider(&settings);
        selector = new CTextureSelector(&window);
        selector->setObjectName(QStringLiteral("texture_selector_window"));
        gradient = new HDRGradientWindow(&window);
        gradient->setObjectName(QStringLiteral("gradient_window"));
        for (int slot = 900; slot <= 917; ++slot) {
            MP_LoadTexture(slot, 8, 8, 6, 0);
            auto* pixels = static_cast<u16*>(MP_GetTexturePixels(slot));
            // Gives each slot its own brightness, from (900 - 890) * 2000 = 20000 up to 54000 for
            // slot 917, which still fits 16 bits.
            std::fill(pixels, pixels + 8 * 8 * 3, u16((slot - 890) * 2000));
        }
        // The sink is reached through the class, not through one dock, so it is silenced just for
        // the construction and then reset.
        HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
        host.selector = selector;
        host.gradient = gradient;
        dock = new HDRPostProcessingDockWidget(QStringLiteral("Expertenmodus"), &host, nullptr, &window);
        HDRPostProcessingDockWidget::logSink() = nullptr;
        dock->requestUpdate = [] {};
        dock->reportUsage = [](const char*) {};
        dock->viewHooks.previewMode = [] { return true; };
        // The operator added below is read back from pp, so pp has to be attached first.
        dock->setPostProcessing(&pp);
        PPOperatorCatalogue& c = dock->catalogue();
        grain = c.catalogueIndexOf(PPOperatorId("MP_calcPixelAnalogGrain"));
        // A constructor cannot use ASSERT. On failure textureSlider stays -1, and grain is -1 too
        // if the operator was not found; the tests check these indices before use.
        if (grain < 0 || !dock->addNewOperator(c.item(grain))) return;
        // k counts sliders only, because apSlider is indexed that way. With the elements check
        // box, slider, textured slider the result is 1, not 2.
        int k = 0;
        for (const PPCatalogueElement& el : c.elements(grain)) {
            if (el.kind != eSLIDER) continue;
            if (el.hasTexture) {
                textureSlider = k;
                break;
            }
            ++k;
        }
    }
    ~WireFixture() {
        delete dock;
        // The slots are global to the engine and are freed only after the dock that may show them
        // is gone.
        for (int slot = 900; slot <= 917; ++slot) MP_FreeTexture(slot);
        GUI::SetSettingsProvider(nullptr);
    }
    PPOperatorControls& controls() { return dock->catalogue().controls(grain); }
    HDRSlider* slider() { return qobject_cast<HDRSlider*>(controls().apSlider[textureSlider]); }
    // Uses the slider's index for the parameter as well, so it relies on the slider parameters
    // coming first and in slider order.
    float sliderParam() { return pp.m_vOperators[0].params[(size_t)textureSlider].pfValues[0]; }
    // The geometry is the operator's last parameter. A region takes eight floats, so region 0 is
    // values 0 to 7 and value 8 starts the next one.
    std::vector<float> region0() {
        const float* v = pp.m_vOperators[0].params.back().pfValues;
        return std::vector<float>(v, v + 8);
    }
};

// Presses `button` while a timer acts on the dialog it opens (and closes it if `act` did not).
bool WireWhileOpen(QAbstractButton* button, QDialog* dialog, const std::function<void()>& act) {
    // The lambdas may capture these locals by reference because click() returns only after the
    // dialog has closed, and the timers fire in the dialog's own event loop.
    bool shown = false, leftOpen = false;
    QTimer action, safety;
    action.setSingleShot(true);
    safety.setSingleShot(true);
    QObject::connect(&action, &QTimer::timeout, [&] {
        shown = dialog->isVisible();
        act();
    });
    QObject::connect(&safety, &QTimer::timeout, [&] {
        if (!dialog->isVisible()) return;
        leftOpen = true;
        dialog->reject();
    });
    // Both timers must be started before the click, which blocks. If no dialog opens, they are
    // destroyed unfired and shown stays false.
    action.start(0);
    // Turns a dialog that stays open into a false result after five seconds instead of a hanging
    // test.
    safety.start(5000);
    button->click();
    return shown && !leftOpen;
}

}  // namespace

TEST(AuxiliaryDockWiring, TheChosenTextureBecomesTheSlidersValue) {
    WireFixture f;
    ASSERT_GE(f.grain, 0);
    ASSERT_GE(f.textureSlider, 0);
    HDRSlider* slider = f.slider();
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->minimum(), 900);
    ASSERT_EQ(slider->maximum(), 917);
    QAbstractButton* textureButton = f.controls().apSliderButton[f.textureSlider];
    ASSERT_NE(textureButton, nullptr);
    const int before = slider->GetValue();
    // Picks a slot other than the current one, so that the change can be seen.
    const int wanted = before == 905 ? 906 : 905;

    std::vector<int> offered;
    ASSERT_TRUE(WireWhileOpen(textureButton, f.selector, [&] {
        for (QAbstractButton* b : f.selector->buttonGroup()->buttons())
            if (b->isVisible() && b->isEnabled()) offered.push_back(f.selector->buttonGroup()->id(b));
        // The click closes the dialog, so the visible buttons are collected before it.
        f.selector->buttonGroup()->button(wanted)->click();
    }));
    // 917 - 900 + 1 slots, all filled by the fixture.
    EXPECT_EQ(offered.size(), 18u);
    EXPECT_EQ(slider->GetValue(), wanted);
    // The operator stores the slider's relative value, not the slot number.
    EXPECT_FLOAT_EQ(f.sliderParam(), slider->GetRelValue());

    // Closed without a choice: the slider and the operator keep their values.
    const float param = f.sliderParam();
    ASSERT_TRUE(WireWhileOpen(textureButton, f.selector, [&] { f.selector->reject(); }));
    EXPECT_EQ(slider->GetValue(), wanted);
    EXPECT_EQ(f.sliderParam(), param);
}

TEST(AuxiliaryDockWiring, TheChosenGradientPresetBecomesRegionZero) {
    WireFixture f;
    ASSERT_GE(f.grain, 0);
    QAbstractButton* presetButton = f.controls().apGeometryPresetButton[0];
    ASSERT_NE(presetButton, nullptr);
    const struct {
        int preset;
    } cases[] = {{0}, {12}, {37}, {55}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WireWhileOpen(presetButton, f.gradient, [&] { f.gradient->presetButton(c.preset)->click(); }));
        // Points to the preset's eight floats, the same layout as region0().
        const float* preset = HDRPostProcessingDockWidget::gradientPreset(c.preset);
        EXPECT_EQ(f.region0(), std::vector<float>(preset, preset + 8)) << c.preset;
        EXPECT_EQ(f.pp.m_vOperators[0].params.back().pfValues[8], 0.0f) << c.preset;  // no second region
    }

    // A region of the user's own, then the picker closed without a choice: nothing changes.
    auto* picker = qobject_cast<HDRPositionPicker*>(f.controls().apGeometryPicker[0]);
    ASSERT_NE(picker, nullptr);
    picker->setGeometry(2, 0.3f, 0.4f, 0.2f, 0.5f, 0.7f, 0.25f, 0.75f, 0);
    // setGeometry is followed by an explicit signal, and the operator's region is read only after
    // it.
    picker->emitValueUpdated();
    const std::vector<float> own = f.region0();
    // The user's region must have arrived first, or an unchanged preset would pass for an
    // unchanged region.
    ASSERT_EQ(own, (std::vector<float>{2, 0.3f, 0.4f, 0.2f, 0.5f, 0.7f, 0.25f, 0.75f}));
    ASSERT_TRUE(WireWhileOpen(presetButton, f.gradient, [&] { f.gradient->closeButton()->click(); }));
    // The same picker returned preset 55 before, so -1 also shows that an old choice does not
    // survive reopening.
    EXPECT_EQ(f.gradient->chosenIndex(), -1);
    EXPECT_EQ(f.region0(), own);
}
