// The post-processing dock's texture and geometry buttons (region editing, the region clipboard
// with its paste buttons, delete, the gradient presets) and its LUT slider getters, with and
// without the LUT area in the dock.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <memory>
#include <vector>

#include "docks/hdr_lut_area.h"
#include "docks/hdr_position_picker.h"
#include "docks/hdr_postprocessing_dock.h"
#include "gui_services.h"
#include "hdrslider.h"
#include "postprocessing/pp_postprocessing.h"

// The main window's texture selector, geometry painter and gradient preset picker as the dock
// reaches them by default: children of its main window, by object name and signature.
class GeoModuleWindows : public IPPTextureChooser, public IPPGeometryEditor, public IPPGradientChooser {
public:
    // -1 means that nothing was chosen; a test sets an index here to play the user's pick.
    int texture = -1, gradient = -1;
    QStringList calls;

    // Logs the range of the slider it is handed, so a test can tell which slider the dock passed:
    // the grain's texture slider shows up as "texture 900..917".
    int SelectFromSlider(HDRSlider* slider) override {
        calls << QStringLiteral("texture %1..%2").arg(slider->minimum()).arg(slider->maximum());
        return texture;
    }
    // Plays a user who paints at once and closes the window with success. The last argument of
    // setGeometry is the region index, so this fills region 1, whose kind (2) is float 8 of the
    // row's regions slot.
    bool Show(HDRPositionPicker* picker, const QString& caption) override {
        calls << "painter " + caption;
        picker->setGeometry(2, 0.5f, 0.5f, 0.1f, 0.5f, 1, 0.5f, 0.5f, 1);
        // Emitted after the region is written, so that whatever listens to the picker reads the
        // finished values.
        picker->emitValueUpdated();
        return true;
    }
    int ChooseGradientPreset() override {
        calls << "gradient";
        return gradient;
    }
};

// Hands out one module window stand-in for each of the three choices.
class GeoModuleHost final : public CNullPostProcessingDockHost {
public:
    // Separate objects although the class implements all three interfaces: a call that reaches the
    // wrong accessor shows up in the wrong log.
    GeoModuleWindows modules[3];
    IPPTextureChooser* TextureChooser() override { return &modules[0]; }
    IPPGeometryEditor* GeometryEditor() override { return &modules[1]; }
    IPPGradientChooser* GradientChooser() override { return &modules[2]; }
};

namespace {

class GeoQuerySettings : public GUI::ISettingsProvider {
public:
    // While this is false the dock pastes and deletes regions without calling `confirm`.
    bool ask = true;
    bool AlwaysShowSecurityQueries() const override { return ask; }
};

// A dock with a post-processing and recording seams for questions, updates, usage codes, the
// preview mode and the three module windows.
struct GeoDock {
    std::unique_ptr<HDRPostProcessingDockWidget> dock;
    CPostProcessing pp;
    GeoQuerySettings settings;
    QStringList questions, usage, calls;
    bool answer = true;
    bool preview = false;
    int gradient = -1;
    int texture = -1;
    // This default reports success without touching the picker; a test replaces it to paint
    // something or to report failure.
    std::function<bool(HDRPositionPicker*)> painter = [](HDRPositionPicker*) { return true; };
    QString painterCaption;

    // Builds the dock with its log silenced, installs the seams and attaches the recipe last, so
    // that calls made while attaching already reach the seams.
    GeoDock() {
        HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
        // The sink is static and shared by all docks, so it is taken back as soon as the
        // construction is over.
        HDRPostProcessingDockWidget::logSink() = nullptr;
        // The provider is global and points into this fixture; the destructor has to clear it
        // before `settings` goes away.
        GUI::SetSettingsProvider(&settings);
        // The title is recorded before the answer is given, so refused questions count too.
        dock->confirm = [this](const QString& title, const QString&) {
            questions << title;
            return answer;
        };
        // Stands in for the recalculation: it clears the modified flag and computes no picture.
        dock->requestUpdate = [this] { pp.m_bModified = false; };
        dock->reportUsage = [this](const char* code) { usage << QLatin1String(code); };
        dock->viewHooks.previewMode = [this] { return preview; };
        // The log entry names the state after the switch, so "preview on" means that the mode has
        // just been entered.
        dock->viewHooks.togglePreviewMode = [this] {
            preview = !preview;
            calls << (preview ? "preview on" : "preview off");
        };
        dock->chooseGradient = [this] {
            calls << "gradient window";
            return gradient;
        };
        dock->chooseTexture = [this](HDRSlider*) {
            calls << "texture selector";
            return texture;
        };
        dock->editGeometry = [this](HDRPositionPicker* picker, const QString& caption) {
            calls << "painter";
            painterCaption = caption;
            return painter(picker);
        };
        dock->setPostProcessing(&pp);
    }
    // `dock` is the first member and would otherwise be destroyed last, after `pp` and `settings`.
    // Resetting it here ends it while both still exist, and only then is the global provider
    // cleared.
    ~GeoDock() {
        dock.reset();
        GUI::SetSettingsProvider(nullptr);
    }
    // Finds the catalogue entry by its kernel name and adds it through its list item, as a user's
    // choice would. The result is the catalogue index, not the stack row: adding the same kernel
    // twice gives the same index but rows 0 and 1. An unknown kernel fails the test and gives -1,
    // which must not be passed to `controls`.
    int add(const char* kernel) {
        PPOperatorCatalogue& c = dock->catalogue();
        for (int i = 0; i < c.size(); ++i)
            if (c.templateOperator(i).Kernel == QLatin1String(kernel)) {
                dock->addNewOperator(c.item(i));
                return i;
            }
        ADD_FAILURE() << kernel;
        return -1;
    }
    // Controls belong to a catalogue entry, not to a row. Two rows of the same operator share one
    // page, and the current row decides which record its buttons change.
    PPOperatorControls& controls(int index) { return dock->catalogue().controls(index); }
    // The cast gives null if the first geometry control is of another type; callers use the result
    // unchecked.
    HDRPositionPicker* picker(int index) {
        return qobject_cast<HDRPositionPicker*>(controls(index).apGeometryPicker[0]);
    }
    // The regions slot (the last) of a stack row's record.
    const float* regions(int row) { return pp.m_vOperators[(size_t)row].params.back().pfValues; }
    // Makes `row` the current one, so that the page's buttons act on its record from here on.
    void select(int row) { dock->selectOperator(row); }
};

// `v` needs at least eight values, since the indices are not checked. They keep the order of the
// record: kind, two radii, hardness, exponent, strength, centre x and y.
void GeoSetRegion(HDRPositionPicker* picker, int region, std::vector<float> v) {
    picker->setGeometry(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], region);
}
// Regions lie one after another, eight floats each, so region 3 covers floats 24 to 31. The copy
// lets a test compare a whole region at once.
std::vector<float> GeoRegion(const float* values, int region) {
    return std::vector<float>(values + 8 * region, values + 8 * region + 8);
}

}  // namespace

TEST(DockGeometry, CopyFillsTheClipboardAndEnablesPasteOnEveryPage) {
    GeoDock f;
    const int sharpen = f.add("MP_calcPixelSharpen");
    ASSERT_GE(sharpen, 0);
    // `regions` reads the last parameter of a row, so the checks below hold only if that one is
    // the geometry slot.
    ASSERT_EQ(f.pp.m_vOperators.back().params.back().eType, eGEO);
    QAbstractButton* paste = f.controls(sharpen).apGeometryPasteButton[0];
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());  // nothing copied yet
    EXPECT_FALSE(f.dock->hasGeometryClipboard());
    // Region 3 instead of region 0, so a copy that took just the first eight floats would fail.
    GeoSetRegion(f.picker(sharpen), 3, {1, 0.4f, 0.3f, 0.2f, 0.5f, 1, 0.25f, 0.75f});
    f.controls(sharpen).apGeometryCopyButton[0]->click();
    // The complete list is compared: one event for adding the effect and one for the copy, in this
    // order.
    EXPECT_EQ(f.usage, QStringList({"0702_AddNewEffect", "0708_GeometryEditCopy"}));
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_TRUE(f.dock->hasGeometryClipboard());
    // Exact comparison is fine here, as the floats are copied and not calculated.
    EXPECT_EQ(GeoRegion(f.dock->geometryClipboard(), 3), std::vector<float>({1, 0.4f, 0.3f, 0.2f, 0.5f, 1, 0.25f, 0.75f}));
    // The untouched region 0 has to arrive as zeros, which shows that the regions keep their
    // places in the clipboard.
    EXPECT_EQ(GeoRegion(f.dock->geometryClipboard(), 0), std::vector<float>(8, 0.0f));
    // A page built after the copy starts with its paste button enabled.
    const int vignette = f.add("MP_calcPixelVignette");
    ASSERT_NE(f.controls(vignette).apGeometryPasteButton[0], nullptr);
    EXPECT_TRUE(f.controls(vignette).apGeometryPasteButton[0]->isEnabled());
    // Pasting into the second row takes the regions into its record and marks its layer.
    f.controls(vignette).apGeometryPasteButton[0]->click();
    // Pasting asks first, because `ask` and `answer` are both true by default in the fixture.
    EXPECT_EQ(f.questions, QStringList({"Geometrien einfügen"}));
    EXPECT_EQ(GeoRegion(f.regions(1), 3), std::vector<float>({1, 0.4f, 0.3f, 0.2f, 0.5f, 1, 0.25f, 0.75f}));
    // Bit 128 of the badge marks a row that has regions; the mask leaves the other bits out of the
    // comparison.
    EXPECT_EQ(f.pp.operatorBadge(1) & 128, 128);
}

TEST(DockGeometry, PasteAndDeleteFollowTheAnswerAndTheSecuritySetting) {
    struct Case {
        const char* name;
        // With `ask` false the answer is not consulted: the third case answers no and still
        // expects both changes.
        bool ask, answer;
        bool pasted, deleted;
        // One question for the paste and one for the delete; refusing the first does not suppress
        // the second.
        int questions;
    } const cases[] = {
        {"asked, yes", true, true, true, true, 2},
        {"asked, no", true, false, false, false, 2},
        {"not asked", false, false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that questions and usage codes are counted from zero.
        GeoDock f;
        f.settings.ask = c.ask;
        f.answer = c.answer;
        const int sharpen = f.add("MP_calcPixelSharpen");
        // The second copy of the operator becomes row 1 and the current row. It shares its page
        // with row 0, so the same buttons serve both rows below.
        f.add("MP_calcPixelSharpen");
        // Row 1 holds region 0, copied; row 0 gets it pasted, then row 1's regions are deleted.
        GeoSetRegion(f.picker(sharpen), 0, {2, 0.5f, 0.5f, 0.1f, 0.5f, 1, 0.5f, 0.5f});
        // Takes the picker's region into row 1's record, where a refused delete must still find
        // kind 2.
        f.picker(sharpen)->emitValueUpdated();
        f.controls(sharpen).apGeometryCopyButton[0]->click();
        f.select(0);
        f.controls(sharpen).apGeometryPasteButton[0]->click();
        // The first float of region 0 is its kind, and 0 stands for an empty region. It therefore
        // tells whether the paste arrived.
        EXPECT_EQ(f.regions(0)[0], c.pasted ? 2.0f : 0.0f);
        f.select(1);
        f.controls(sharpen).apGeometryDeleteButton[0]->click();
        EXPECT_EQ(f.regions(1)[0], c.deleted ? 0.0f : 2.0f);
        EXPECT_EQ(f.questions.size(), c.questions);
        // The badge follows the record: it goes out when the regions are deleted and stays lit
        // when the delete is refused.
        EXPECT_EQ(f.pp.operatorBadge(1) & 128, c.deleted ? 0 : 128);
        // The usage codes are expected in all three cases, so a click is reported even if the user
        // then says no.
        EXPECT_TRUE(f.usage.contains("0709_GeometryEditPaste"));
        EXPECT_TRUE(f.usage.contains("0711_GeometryEditDelete"));
    }
}

TEST(DockGeometry, GradientPresetsWriteRegionZero) {
    // Index -> region 0 (kind, radius x, radius y, hardness, exponent, strength, centre x, y).
    struct Case {
        int index;
        std::vector<float> region;
    } const cases[] = {
        {0, {1, 1, 1, 0.1f, 0.9f, 1, 0.5f, 0}},
        {4, {1, 1, 0.25f, 0.1f, 0.6f, 1, 0.5f, 1}},
        {9, {1, 0.75f, 1, 0.1f, 0.8f, 1, 0, 0.5f}},
        {17, {1, 0.85f, 0.85f, 0.2f, 0.4f, 1, 0, 0}},
        {28, {1, 0.6f, 0.6f, 0.1f, 0.2f, 1, 1, 1}},
        {36, {2, 1, 0.2f, 0.1f, 0.8f, 1, 0.5f, 0.5f}},
        {47, {2, 0.5f, 1, 0.1f, 0.8f, 1, 0.5f, 0.5f}},
        {55, {2, 0.8f, 0.8f, 0.1f, 0.5f, 1, 0.5f, 0.5f}},
    };
    // One dock serves all cases, so each preset also has to replace what the previous one left in
    // region 0.
    GeoDock f;
    const int sharpen = f.add("MP_calcPixelSharpen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Another region present before: the preset starts from the empty default.
        GeoSetRegion(f.picker(sharpen), 5, {1, 0.3f, 0.3f, 0.1f, 0.5f, 1, 0.5f, 0.5f});
        f.gradient = c.index;
        f.controls(sharpen).apGeometryPresetButton[0]->click();
        EXPECT_EQ(GeoRegion(f.regions(0), 0), c.region);
        // The region set before the click must be gone: a preset replaces the whole slot instead
        // of adding to it.
        EXPECT_EQ(GeoRegion(f.regions(0), 5), std::vector<float>(8, 0.0f));
        ASSERT_NE(HDRPostProcessingDockWidget::gradientPreset(c.index), nullptr);
    }
    // Valid indices run from 0 to 55, and both neighbours of that range answer null.
    EXPECT_EQ(HDRPostProcessingDockWidget::gradientPreset(-1), nullptr);
    EXPECT_EQ(HDRPostProcessingDockWidget::gradientPreset(56), nullptr);
    // Every preset is one add or subtract region of full strength inside the picture.
    for (int i = 0; i < 56; ++i) {
        const float* p = HDRPostProcessingDockWidget::gradientPreset(i);
        // Kind 1 is expected for presets 0 to 35, 40 to 43 and 48 to 51, and kind 2 for the
        // others. Index 36 thus expects 2, index 40 expects 1 and index 55 expects 2.
        EXPECT_EQ(p[0], i < 36 || (i >= 40 && i < 44) || (i >= 48 && i < 52) ? 1.0f : 2.0f) << i;
        EXPECT_EQ(p[5], 1.0f) << i;
        // The limits are inclusive because presets use them: preset 4 has its centre at y = 1, on
        // the picture's edge.
        for (int k = 1; k < 8; ++k) EXPECT_TRUE(p[k] >= 0.0f && p[k] <= 1.0f) << i << " " << k;
    }
}

TEST(DockGeometry, GradientChoiceCopiesExistingRegionsFirstAndNoChoiceKeepsThem) {
    GeoDock f;
    const int sharpen = f.add("MP_calcPixelSharpen");
    QAbstractButton* preset = f.controls(sharpen).apGeometryPresetButton[0];
    // Without regions: no clipboard copy; no choice changes nothing.
    f.gradient = -1;
    preset->click();
    EXPECT_FALSE(f.dock->hasGeometryClipboard());
    EXPECT_FALSE(f.controls(sharpen).apGeometryPasteButton[0]->isEnabled());
    EXPECT_EQ(GeoRegion(f.regions(0), 0), std::vector<float>(8, 0.0f));
    // With a region: the old regions go to the clipboard before the choice, even without one.
    const std::vector<float> old = {1, 0.2f, 0.4f, 0.3f, 0.6f, 0.8f, 0.1f, 0.9f};
    // Region 2 lies outside the region a preset writes, so it shows separately whether the old
    // regions were kept, cleared or restored.
    GeoSetRegion(f.picker(sharpen), 2, old);
    preset->click();
    EXPECT_TRUE(f.dock->hasGeometryClipboard());
    EXPECT_EQ(GeoRegion(f.dock->geometryClipboard(), 2), old);
    EXPECT_EQ(GeoRegion(f.regions(0), 2), old);  // no choice: the regions stay
    f.gradient = 50;
    preset->click();
    // Choosing a preset clears the old region, and preset 50 leaves a region of kind 1 in region
    // 0.
    EXPECT_EQ(GeoRegion(f.regions(0), 2), std::vector<float>(8, 0.0f));
    EXPECT_EQ(f.regions(0)[0], 1.0f);
    // ... and can be pasted back.
    f.controls(sharpen).apGeometryPasteButton[0]->click();
    // The clipboard was filled again by the click that chose preset 50, before that preset
    // replaced the regions.
    EXPECT_EQ(GeoRegion(f.regions(0), 2), old);
    // Three clicks, three events and three windows: without regions, with a region but no choice,
    // and with preset 50. The event does not depend on the outcome.
    EXPECT_EQ(f.usage.count("0710_GeometryEditGradient"), 3);
    EXPECT_EQ(f.calls.count("gradient window"), 3);
}

TEST(DockGeometry, EditRunsThePainterInPreviewModeAndRestoresIt) {
    struct Case {
        const char* name;
        bool previewBefore;
        bool painterResult;
        // The exact order matters: preview mode has to be on before the painter opens and is left
        // after it closes.
        QStringList calls;
        bool previewAfter;
    } const cases[] = {
        {"preview off", false, true, {"preview on", "painter", "preview off"}, false},
        {"preview on", true, true, {"painter"}, true},
        {"closed by the program", false, false, {"preview on", "painter"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoDock f;
        const int sharpen = f.add("MP_calcPixelSharpen");
        f.preview = c.previewBefore;
        // Plays a user who paints region 7 and confirms.
        f.painter = [](HDRPositionPicker* picker) {
            GeoSetRegion(picker, 7, {1, 0.5f, 0.5f, 0.1f, 0.5f, 1, 0.5f, 0.5f});
            picker->emitValueUpdated();
            return true;
        };
        // A painter that reports false has painted nothing, and the dock then does not switch the
        // preview back. That is why the third case ends with preview mode on although it started
        // off.
        if (!c.painterResult) f.painter = [](HDRPositionPicker*) { return false; };
        // Drops what adding the operator may have logged, so the list holds the calls of the edit
        // click.
        f.calls.clear();
        f.controls(sharpen).apGeometryEditButton[0]->click();
        EXPECT_EQ(f.calls, c.calls);
        EXPECT_EQ(f.preview, c.previewAfter);
        EXPECT_EQ(f.painterCaption, f.dock->stackList()->item(0)->text());
        // Float 56 (8 * 7) is the kind of region 7, which stays 0 if the painter did nothing.
        EXPECT_EQ(f.regions(0)[8 * 7], c.painterResult ? 1.0f : 0.0f);
        EXPECT_EQ(f.usage.back(), "0707_GeometryEditOpen");
    }
}

TEST(DockGeometry, ButtonsOfAnotherRowsPageOrWithoutStackDoNothing) {
    GeoDock f;
    const int sharpen = f.add("MP_calcPixelSharpen");
    // Adding the vignette makes it the current row, which leaves the sharpen page belonging to row
    // 0.
    const int vignette = f.add("MP_calcPixelVignette");
    // The current row is the vignette: the sharpen page's buttons are none of its controls.
    f.usage.clear();
    // A valid preset index, so that a click wrongly accepted would show as a changed region.
    f.gradient = 3;
    f.controls(sharpen).apGeometryPresetButton[0]->click();
    f.controls(sharpen).apGeometryCopyButton[0]->click();
    EXPECT_TRUE(f.usage.isEmpty());
    EXPECT_FALSE(f.dock->hasGeometryClipboard());
    EXPECT_EQ(f.regions(0)[0], 0.0f);
    EXPECT_EQ(f.regions(1)[0], 0.0f);
    // An empty stack.
    f.settings.ask = false;
    // The removal reports its own usage code. It is the one entry expected below, so the preset
    // click on the empty stack adds none.
    f.dock->removeAllOperators();
    f.controls(vignette).apGeometryPresetButton[0]->click();
    EXPECT_EQ(f.usage, QStringList({"0704_RemoveAllEffects"}));
}

TEST(DockGeometry, TextureChoiceSetsTheSliderAndNoChoiceKeepsIt) {
    GeoDock f;
    const int grain = f.add("MP_calcPixelAnalogGrain");
    ASSERT_GE(grain, 0);
    // Slider controls are numbered among the sliders alone, so the loop counts `sliders` and not
    // elements. With a combo, a plain slider and a texture slider, `texture` becomes 1.
    int texture = -1, sliders = 0;
    for (const PPCatalogueElement& el : f.dock->catalogue().elements(grain))
        if (el.kind == eSLIDER) {
            if (el.hasTexture) texture = sliders;
            ++sliders;
        }
    ASSERT_GE(texture, 0);
    auto* slider = qobject_cast<HDRSlider*>(f.controls(grain).apSlider[texture]);
    QAbstractButton* button = f.controls(grain).apSliderButton[texture];
    // The slider's number also serves as its parameter index in the record.
    const float before = f.pp.m_vOperators[0].params[(size_t)texture].pfValues[0];
    const int value = slider->GetValue();
    f.texture = -1;
    button->click();
    EXPECT_EQ(slider->GetValue(), value);
    EXPECT_EQ(f.pp.m_vOperators[0].params[(size_t)texture].pfValues[0], before);
    f.texture = 905;
    button->click();
    EXPECT_EQ(slider->GetValue(), 905);
    // The record holds the slider's relative value, not the texture number 905.
    EXPECT_FLOAT_EQ(f.pp.m_vOperators[0].params[(size_t)texture].pfValues[0], slider->GetRelValue());
    // Rules out a pass by accident, where 905 would already have been the default.
    EXPECT_NE(f.pp.m_vOperators[0].params[(size_t)texture].pfValues[0], before);
    EXPECT_EQ(f.calls, QStringList({"texture selector", "texture selector"}));
}

TEST(DockGeometry, DefaultChoicesComeFromTheHostsModuleWindows) {
    GeoQuerySettings settings;
    GUI::SetSettingsProvider(&settings);
    settings.ask = false;
    GeoModuleHost host;
    GeoModuleWindows* modules = host.modules;
    HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
    // The dock receives the host's address and no chooser seams are set, so the texture, painter
    // and preset clicks must go through the host.
    auto* dock = new HDRPostProcessingDockWidget(QStringLiteral("Expertenmodus"), &host);
    HDRPostProcessingDockWidget::logSink() = nullptr;
    CPostProcessing pp;
    dock->requestUpdate = [] {};
    dock->reportUsage = [](const char*) {};
    // Preview mode counts as already on, so opening the painter needs no switch.
    dock->viewHooks.previewMode = [] { return true; };
    dock->setPostProcessing(&pp);
    PPOperatorCatalogue& c = dock->catalogue();
    const int grain = c.catalogueIndexOf(PPOperatorId("MP_calcPixelAnalogGrain"));
    ASSERT_NE(dock->addNewOperator(c.item(grain)), nullptr);
    PPOperatorControls& controls = c.controls(grain);
    // Counts the sliders before the first one with a texture; that count is its index in the
    // slider arrays.
    int texture = 0;
    for (const PPCatalogueElement& el : c.elements(grain)) {
        if (el.kind != eSLIDER) continue;
        if (el.hasTexture) break;
        ++texture;
    }
    modules[0].texture = 910;
    controls.apSliderButton[texture]->click();
    EXPECT_EQ(modules[0].calls, QStringList({"texture 900..917"}));
    EXPECT_EQ(qobject_cast<HDRSlider*>(controls.apSlider[texture])->GetValue(), 910);
    controls.apGeometryEditButton[0]->click();
    EXPECT_EQ(modules[1].calls, QStringList({"painter " + dock->stackList()->item(0)->text()}));
    EXPECT_EQ(pp.m_vOperators[0].params.back().pfValues[8], 2.0f);
    modules[2].gradient = 12;
    controls.apGeometryPresetButton[0]->click();
    EXPECT_EQ(modules[2].calls, QStringList({"gradient"}));
    EXPECT_EQ(pp.m_vOperators[0].params.back().pfValues[6], 1.0f);  // preset 12: centre x 1
    EXPECT_EQ(pp.m_vOperators[0].params.back().pfValues[8], 0.0f);  // the painted region is gone
    // Deleted by hand while `pp`, `host` and `settings` still exist; the global provider is
    // cleared afterwards.
    delete dock;
    GUI::SetSettingsProvider(nullptr);
}

// ---- LUT getters ---------------------------------------------------------------------------------

namespace {
// Pairs a slider's name with its getter, so one loop can check all of them.
struct GeoLutGetter {
    const char* name;
    float (HDRPostProcessingDockWidget::*get)() const;
};
// Text and getter come from the same token: a name X gives {"X",
// &HDRPostProcessingDockWidget::lutX}. A listed name without a getter therefore does not compile.
#define GEO_LUT_GETTER(Name) {#Name, &HDRPostProcessingDockWidget::lut##Name},
const GeoLutGetter kGeoLutGetters[] = {PP_LUT_SLIDER_NAMES(GEO_LUT_GETTER)};
#undef GEO_LUT_GETTER
}  // namespace

TEST(DockLutGetters, FiftyFiveGettersAnswerTheirSlidersOrTheirDefaults) {
    ASSERT_EQ(std::size(kGeoLutGetters), 55u);
    // A separate area that is not part of a dock; it supplies the default values to compare with.
    const HDRLutArea reference(1920);
    // Without the LUT area every getter answers the slider's default.
    {
        GeoDock f;
        for (const GeoLutGetter& g : kGeoLutGetters) {
            const auto* s = reference.findChild<HDRSlider*>(QStringLiteral("m_pLUT%1Slider").arg(g.name));
            ASSERT_NE(s, nullptr) << g.name;
            // The outer parentheses are needed because a call binds tighter than the member
            // pointer operator.
            EXPECT_FLOAT_EQ(((*f.dock).*g.get)(), s->GetDefaultRel()) << g.name;
        }
        EXPECT_EQ(f.dock->lutColortoneColorspace(), 0);
    }
    // With the area in the dock each getter follows its own slider.
    HDRPostProcessingDockWidget::setPanelFactory(
        QStringLiteral("InitializeLUTArea"), [](HDRPostProcessingDockWidget* dock) { return new HDRLutArea(1920, dock); });
    {
        // Built after the factory is set, so this dock contains the area.
        GeoDock f;
        int i = 0;
        for (const GeoLutGetter& g : kGeoLutGetters) {
            auto* s = f.dock->findChild<HDRSlider*>(QStringLiteral("m_pLUT%1Slider").arg(g.name));
            ASSERT_NE(s, nullptr) << g.name;
            // Gives the sliders different values, 0.01 up to 0.55, and sends no signals. All are
            // set before the first getter is read, so a getter tied to another slider meets a
            // different value.
            s->SetRelValueNoSignal(0.01f * float(++i));
        }
        // Restarted so that the second loop expects the same series.
        i = 0;
        for (const GeoLutGetter& g : kGeoLutGetters) {
            const auto* s = f.dock->findChild<HDRSlider*>(QStringLiteral("m_pLUT%1Slider").arg(g.name));
            EXPECT_FLOAT_EQ(((*f.dock).*g.get)(), s->GetRelValue()) << g.name;
            // Compares with the value written, not the value read back. The tolerance leaves room
            // for a slider that rounds to its steps.
            EXPECT_NEAR(((*f.dock).*g.get)(), 0.01f * float(++i), 0.02f) << g.name;
        }
        auto* colourSpace = f.dock->findChild<QComboBox*>(QStringLiteral("m_pLUTColortoneColorspaceComboBox"));
        ASSERT_NE(colourSpace, nullptr);
        colourSpace->setCurrentIndex(1);
        EXPECT_EQ(f.dock->lutColortoneColorspace(), 1);
    }
    // The factory is static, so it is taken out again; otherwise later docks would also get the
    // area.
    HDRPostProcessingDockWidget::setPanelFactory(QStringLiteral("InitializeLUTArea"), nullptr);
}
