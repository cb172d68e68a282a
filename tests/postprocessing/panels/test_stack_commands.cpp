// The stack-area commands: panorama mode and radius display, the copy of the result into the
// exposures (which ones are written, which spared), the modes put back around it, and the
// reset of the editing state with and without the LUT.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "gui_buttons.h"
#include "pp_panel_test_host.h"
#include "postprocessing/panels/pp_stack_commands.h"

namespace {

// One exposure of the copy table with its own buffers.
struct CopyTestExposure {
    const char* name;
    int width, height;
    bool dark, flat, synthetic, withPreview;
    bool written;  // expected
    std::vector<u16> full, preview;
    // Not listed in the rows of copyTable, so it starts true. viewOf hands out its address, which
    // lets a test see here that the exposure was switched off.
    bool active = true;
};

// The view only borrows: its pointers lead into the buffers and the active flag of e, so e must
// stay in place and alive while the view is used, and a write through the view shows up in the
// table. Without withPreview the view gets a null preview although the buffer exists, so the test
// can still check that buffer.
PPSourceExposure viewOf(CopyTestExposure& e) {
    PPSourceExposure v;
    v.full = e.full.data();
    v.width = e.width;
    v.height = e.height;
    v.preview = e.withPreview ? e.preview.data() : nullptr;
    v.previewWidth = e.width / 2;
    v.previewHeight = e.height / 2;
    v.dark = e.dark;
    v.flat = e.flat;
    v.synthetic = e.synthetic;
    v.active = &e.active;
    v.name = QString::fromLatin1(e.name);
    return v;
}

// A spared row differs from "normal" in one property, so a failure names the rule that broke.
// "second" is an ordinary exposure placed after spared ones, which shows that skipping one does
// not end the copy.
std::vector<CopyTestExposure> copyTable(int w, int h) {
    std::vector<CopyTestExposure> t = {
        {"normal", w, h, false, false, false, true, true, {}, {}},
        {"dark", w, h, true, false, false, true, false, {}, {}},
        {"flat", w, h, false, true, false, true, false, {}, {}},
        {"synthetic", w, h, false, false, true, true, false, {}, {}},
        {"second", w, h, false, false, false, true, true, {}, {}},
        {"other size", w + 2, h, false, false, false, true, false, {}, {}},
        {"no preview", w, h, false, false, false, false, false, {}, {}},
    };
    for (CopyTestExposure& e : t) {
        // Known fill values, different for full image and preview, make any write visible. Sizes
        // come from the row itself: for 8 x 6, "other size" holds 10 * 6 * 3 = 180 values instead
        // of 144.
        e.full.assign(size_t(e.width) * e.height * 3, 1234);
        e.preview.assign(size_t(e.width / 2) * (e.height / 2) * 3, 4321);
    }
    return t;
}

// Buttons of other panels that the reset of the editing state clicks.
struct ResetTargets {
    QPushButton stackOff, painterOn, colourOn, stencilOn, naturalGrain, fractalGrain, filmReset, hslReset, toneReset, lutReset;
    QStringList clicked;
    ResetTargets() {
        for (QPushButton* b : all()) {
            // The name is read when the click happens, so the object names assigned further down
            // still reach the log.
            QObject::connect(b, &QPushButton::clicked, [this, b] { clicked << b->objectName(); });
        }
        // Paired with all() by position. A button added there needs its name at the same place
        // here, or names shift and the loop reads past the array.
        const char* names[] = {"stack", "painter", "colour", "stencil", "natural", "fractal", "film", "hsl", "tone", "lut"};
        int i = 0;
        for (QPushButton* b : all()) b->setObjectName(names[i++]);
        for (QPushButton* b : {&painterOn, &colourOn, &stencilOn, &naturalGrain, &fractalGrain}) {
            b->setCheckable(true);
            // setChecked does not emit clicked, so the log is still empty when a test begins.
            b->setChecked(true);
        }
    }
    std::vector<QPushButton*> all() {
        return {&stackOff, &painterOn, &colourOn, &stencilOn, &naturalGrain, &fractalGrain, &filmReset, &hslReset, &toneReset, &lutReset};
    }
    // Stores bare pointers to the buttons and counters, so both must outlive every use of t. The
    // two state queries answer true here, which lets the optimiser and Virtual Detail resets run
    // unless a test replaces the queries afterwards.
    void fill(PPEditingStateTargets& t, int* infoUpdates, int* optimizerOffs, int* vdResets) {
        t.deactivateAllOperatorsButton = &stackOff;
        t.selectivePainterActiveButton = &painterOn;
        t.colorModuleActiveButton = &colourOn;
        t.stencilActiveButton = &stencilOn;
        t.naturalGrainButton = &naturalGrain;
        t.fractalGrainButton = &fractalGrain;
        t.filmTypeResetButton = &filmReset;
        t.hslBlendResetButton = &hslReset;
        t.colorTonesResetButton = &toneReset;
        t.lutResetButton = &lutReset;
        t.anyOptimizerOn = [] { return true; };
        t.optimizeAllInActive = [optimizerOffs] { ++*optimizerOffs; };
        t.isVirtualDetailActive = [] { return true; };
        t.resetVirtualDetail = [vdResets] { ++*vdResets; };
        t.updateInfoArea = [infoUpdates] { ++*infoUpdates; };
    }
};

}  // namespace

TEST(StackCommands, CopyWritesOnlyExposuresThatCanTakeTheResult) {
    const int w = 8, h = 6;
    std::vector<u16> image(size_t(w) * h * 3);
    // 517 is odd, so the 144 values all differ even after wrapping to 16 bits: index 127 gives
    // 65659, stored as 123. A shifted or swapped copy cannot compare equal.
    for (size_t i = 0; i < image.size(); ++i) image[i] = u16(i * 517);
    std::vector<CopyTestExposure> table = copyTable(w, h);
    std::vector<PPSourceExposure> views;
    for (CopyTestExposure& e : table) views.push_back(viewOf(e));
    QStringList log;
    const int written = PPCopyResultToExposures(image.data(), w, h, views, [&](const QString& l) { log << l; });
    EXPECT_EQ(written, 2);
    std::vector<u16> preview(size_t(w / 2) * (h / 2) * 3);
    // The expected preview is made by the resampler itself, from 8 x 6 down to 4 x 3, so the
    // comparison can be exact.
    MP_MT_ResampleRGB48(float(w / 2), float(h / 2), float(w / 2), float(w), float(h), 0, 0, float(w), float(h), image.data(),
                        preview.data());
    for (const CopyTestExposure& e : table) {
        if (e.written) {
            EXPECT_EQ(e.full, image) << e.name;
            EXPECT_EQ(e.preview, preview) << e.name;
        } else {
            // Sparing covers both buffers: the row with no preview must keep its full image too,
            // not just skip the preview.
            EXPECT_EQ(e.full, std::vector<u16>(e.full.size(), 1234)) << e.name;
            EXPECT_EQ(e.preview, std::vector<u16>(e.preview.size(), 4321)) << e.name;
        }
    }
    // Only the exposure of another size is worth a log line.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("other size"));
    // No image: nothing.
    EXPECT_EQ(PPCopyResultToExposures(nullptr, w, h, views, {}), 0);
}

TEST(StackCommands, CopyToOriginalRestoresModesAndResetsEverything) {
    const int w = 8, h = 6;
    RecordingPanelHost host;
    host.previewMode = true;
    host.realTime = true;
    host.result.assign(size_t(w) * h * 3, 999);
    host.resultWidth = w;
    host.resultHeight = h;
    std::vector<CopyTestExposure> table = copyTable(w, h);
    for (CopyTestExposure& e : table) host.exposures.push_back(viewOf(e));
    PPStackCommands commands(&host, 1920);
    ResetTargets targets;
    int infoUpdates = 0, optimizerOffs = 0, vdResets = 0;
    targets.fill(commands.targets, &infoUpdates, &optimizerOffs, &vdResets);
    targets.filmReset.setEnabled(false);  // film type already off: not clicked
    commands.m_pCopyToOriginalButton->click();

    // The whole sequence is compared, so moving a step fails the test. The undo entry comes before
    // any change, recalculateHDR runs while preview and realtime are both off, and the two modes
    // return in the reverse order of their switching off.
    EXPECT_EQ(host.calls, QStringList({"undo", "save view", "stop", "preview off", "realtime off", "synthetic",
                                       "clear painter", "clear colour", "reset stencil", "recalculateHDR", "realtime on",
                                       "preview on", "restore view", "invalidate"}));
    EXPECT_EQ(table[0].full, host.result);
    EXPECT_EQ(table[1].full[0], 1234);  // dark spared
    EXPECT_FALSE(table[3].active);      // synthetic made inactive
    EXPECT_TRUE(table[0].active);
    // The painter, colour and stencil buttons are missing because their contents are cleared
    // through the host calls above, not by clicking.
    EXPECT_EQ(targets.clicked, QStringList({"stack", "natural", "fractal", "hsl", "tone", "lut"}));
    EXPECT_EQ(optimizerOffs, 1);
    EXPECT_EQ(vdResets, 1);
    EXPECT_EQ(infoUpdates, 1);
    // The module switches keep their states; only the modules' contents are cleared.
    EXPECT_TRUE(targets.painterOn.isChecked());
}

TEST(StackCommands, CopyWithoutSeriesStillResetsAndRecalculates) {
    RecordingPanelHost host;
    host.result.assign(4 * 4 * 3, 5);
    host.resultWidth = host.resultHeight = 4;
    PPStackCommands commands(&host, 1920);
    int infoUpdates = 0;
    commands.targets.updateInfoArea = [&] { ++infoUpdates; };
    commands.m_pCopyToOriginalButton->click();
    // An empty series leaves out the step for synthetic exposures, but the reset and the
    // recalculation still follow.
    EXPECT_EQ(host.count("synthetic"), 0);
    EXPECT_EQ(host.count("recalculateHDR"), 1);
    EXPECT_EQ(infoUpdates, 1);
    // Same modes as before: the post-processing is recomputed, marked recalculate but not modified.
    class FlagHost : public RecordingPanelHost {
    public:
        bool recalculate = false, modified = false;
        void updateCurrentPostProcessing() override {
            // Both flags are sampled at the moment of the update, so a later change to them cannot
            // alter what the test sees.
            recalculate = pp.m_bRecalculate;
            modified = pp.m_bModified;
            RecordingPanelHost::updateCurrentPostProcessing();
        }
    } flagHost;
    PPStackCommands second(&flagHost, 1920);
    second.copyToOriginalClicked();
    EXPECT_TRUE(flagHost.recalculate);
    EXPECT_FALSE(flagHost.modified);
}

TEST(StackCommands, LutFromDifferenceKeepsAnActiveLut) {
    RecordingPanelHost host;
    PPStackCommands commands(&host, 1920);
    ResetTargets targets;
    int infoUpdates = 0, optimizerOffs = 0, vdResets = 0;
    targets.fill(commands.targets, &infoUpdates, &optimizerOffs, &vdResets);
    commands.targets.anyOptimizerOn = [] { return false; };
    commands.targets.isVirtualDetailActive = [] { return false; };
    targets.naturalGrain.setChecked(false);
    commands.resetEditingState(false);
    // "natural" is missing because it was unchecked and "lut" because of the false argument, while
    // "film" appears since its button is enabled here, unlike in the copy test.
    EXPECT_EQ(targets.clicked, QStringList({"stack", "fractal", "film", "hsl", "tone"}));
    EXPECT_EQ(optimizerOffs, 0);
    EXPECT_EQ(vdResets, 0);
    // Missing panels are skipped.
    PPStackCommands bare(&host, 1920);
    bare.resetEditingState(true);
}

TEST(StackCommands, PanoramaRadiusAndMargins) {
    // Both settings live outside the objects of this test, so they are saved here and put back at
    // the end. The checks in between are EXPECT, not ASSERT, so a failed one still reaches the
    // restore.
    const int panorama = MP_UI_GetPanoramaMode(), radius = MP_UI_GetRadiusDisplay();
    RecordingPanelHost host;
    PPStackCommands commands(&host, 1920);
    EXPECT_FALSE(commands.m_pRadiusDisplayButton->isChecked());
    EXPECT_EQ(commands.m_pRadiusDisplayButton->size(), QSize(18, 18));
    commands.m_pPanoramaCheckBox->click();
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    EXPECT_EQ(host.calls, QStringList({"update"}));  // no series: no HDR recomputation
    // The smallest usable series, 2 * 2 * 3 values and a preview of 1 * 1 * 3. Its presence alone
    // makes the next click recompute the series.
    std::vector<u16> full(12, 0), preview(3, 0);
    PPSourceExposure exposure;
    exposure.full = full.data(), exposure.width = 2, exposure.height = 2;
    exposure.preview = preview.data(), exposure.previewWidth = 1, exposure.previewHeight = 1;
    host.exposures.push_back(exposure);
    host.calls.clear();
    commands.m_pPanoramaCheckBox->click();
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    EXPECT_EQ(host.calls, QStringList({"series HDR", "update"}));  // the series first, then the post-processing
    commands.m_pRadiusDisplayButton->click();
    EXPECT_EQ(MP_UI_GetRadiusDisplay(), 1);
    // Two panorama clicks and one radius click. Clearing host.calls does not touch this counter.
    EXPECT_EQ(host.updates, 3);
    QWidget holder;
    auto* row = new QHBoxLayout(&holder);
    commands.filterButtonRow = row;
    // The spacing and margins are spoilt again in each round, so the removal has to work on
    // repeated calls, not just the first.
    for (int i = 0; i < 3; ++i) {
        row->setSpacing(7);
        row->setContentsMargins(3, 3, 3, 3);
        commands.removeFilterButtonMargins();
        EXPECT_EQ(row->spacing(), 0);
        EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
    }
    MP_UI_SetPanoramaMode(panorama);
    MP_UI_SetRadiusDisplay(radius);
}
