// The focus peaking panel: start state, threshold conversion, the change sequence, the run's
// overlay through the engine routine (and where it is left out), the histogram label, and the
// mask save and transfer with the preview mode put back.
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <QPixmap>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "gui_buttons.h"
#include "hdrslider.h"
#include "pp_panel_test_host.h"
#include "postprocessing/panels/pp_focus_peaking_panel.h"
#include "services/mp_finish_services.h"

namespace {

// A picture with a hard vertical edge and a soft ramp: sharp and unsharp parts.
std::vector<u16> focusTestImage(int w, int h) {
    std::vector<u16> img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u16 v = x < w / 2 ? u16(x * 300) : u16(60000 - (y * 97) % 2000);
            for (int c = 0; c < 3; ++c) img[(size_t(y) * w + x) * 3 + c] = u16(v + c * 11);
        }
    return img;
}

struct ModuleWindowGuard {
    ~ModuleWindowGuard() {
        MP_UI_SetModuleWindowOpen(0);
        MP_UI_SetBatchMode(0);
    }
};

}  // namespace

TEST(FocusPeakingPanel, StartStateAndThresholds) {
    RecordingPanelHost host;
    PPFocusPeakingPanel panel(&host, 1920);
    EXPECT_FALSE(panel.isFocusPeakingActive());
    for (QPushButton* b : {static_cast<QPushButton*>(panel.m_pFocusPeakingResetButton),
                           static_cast<QPushButton*>(panel.m_pFocusPeakingTransferMaskButton),
                           static_cast<QPushButton*>(panel.m_pFocusPeakingSaveMaskButton)})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(panel.m_pFocusPeakingValueSlider->isHidden());
    EXPECT_TRUE(panel.m_pFocusPeakingLabel->isHidden());
    EXPECT_FLOAT_EQ(panel.focusPeakingThreshold(), 0.25f);
    EXPECT_EQ(panel.thresholdValue(), 16383);
    EXPECT_TRUE(host.calls.isEmpty());
    // Relative slider values to engine thresholds: trunc(t x 65535).
    const struct {
        int value, threshold;
    } cases[] = {{0, 0}, {25, 16383}, {50, 32767}, {100, 65535}, {1, 655}};
    for (const auto& c : cases) {
        panel.m_pFocusPeakingValueSlider->SetValue(c.value);
        EXPECT_EQ(panel.thresholdValue(), c.threshold) << c.value;
    }
    // Label sizes by screen class.
    const struct {
        int screen, w, h, panel;
    } sizes[] = {{1920, 290, 145, 314}, {2560, 370, 185, 394}, {3840, 480, 240, 504}};
    for (const auto& s : sizes) {
        PPFocusPeakingPanel p(&host, s.screen);
        EXPECT_EQ(p.m_pFocusPeakingLabel->width(), s.w);
        EXPECT_EQ(p.m_pFocusPeakingLabel->height(), s.h);
        EXPECT_EQ(p.minimumWidth(), s.panel);
    }
}

TEST(FocusPeakingPanel, ButtonRunsTheChangeSequenceAndResetReturns) {
    RecordingPanelHost host;
    PPFocusPeakingPanel panel(&host, 1920);
    panel.m_pFocusPeakingButton->click();
    EXPECT_EQ(host.calls, QStringList({"stop", "update", "invalidate"}));
    EXPECT_TRUE(panel.m_pFocusPeakingResetButton->isEnabled());
    EXPECT_TRUE(panel.m_pFocusPeakingSaveMaskButton->isEnabled());
    EXPECT_FALSE(panel.m_pFocusPeakingValueSlider->isHidden());
    panel.m_pFocusPeakingValueSlider->SetValue(60);
    emit panel.m_pFocusPeakingValueSlider->valueUpdated();
    EXPECT_EQ(host.updates, 2);
    host.calls.clear();
    panel.m_pFocusPeakingResetButton->click();
    EXPECT_EQ(host.calls, QStringList({"stop", "update", "invalidate"}));
    EXPECT_FALSE(panel.isFocusPeakingActive());
    EXPECT_EQ(panel.thresholdValue(), 16383);
    EXPECT_FALSE(panel.m_pFocusPeakingResetButton->isEnabled());
    // The project reset starts no recomputation.
    panel.setState(true, 0.7f);
    host.calls.clear();
    panel.resetFocusPeaking();
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_FALSE(panel.isFocusPeakingActive());
    EXPECT_EQ(panel.thresholdValue(), 16383);
}

TEST(FocusPeakingPanel, OverlayDrivesTheEngineRoutineOnlyWhereItBelongs) {
    ModuleWindowGuard guard;
    const int w = 40, h = 24;
    RecordingPanelHost host;
    host.result = focusTestImage(w, h);
    host.resultWidth = w;
    host.resultHeight = h;
    PPFocusPeakingPanel panel(&host, 1920);
    panel.setState(true, 0.1f);
    std::vector<u16> expected = host.result;
    MP_MT_CalcFocusPeaking(w, h, expected.data(), 0, 0, 255, panel.thresholdValue());
    ASSERT_NE(expected, host.result);  // the fixture has sharp and unsharp pixels

    // (preset tile, module window open, panel on) -> overlay applied
    const struct {
        bool tile, moduleOpen, on, overlay;
    } cases[] = {
        {false, false, true, true}, {true, false, true, false}, {false, true, true, false}, {false, false, false, false},
    };
    for (const auto& c : cases) {
        panel.setState(c.on, 0.1f);
        MP_UI_SetModuleWindowOpen(c.moduleOpen ? 1 : 0);
        std::vector<u16> image = host.result;
        panel.applyFocusPeaking(image.data(), w, h, c.tile);
        EXPECT_EQ(image == expected, c.overlay) << c.tile << c.moduleOpen << c.on;
        EXPECT_EQ(image == host.result, !c.overlay);
    }
    MP_UI_SetModuleWindowOpen(0);
    // The label holds the engine's histogram picture of the result.
    panel.setState(true, 0.1f);
    std::vector<u16> image = host.result;
    panel.applyFocusPeaking(image.data(), w, h, false);
    const QImage shown = panel.m_pFocusPeakingLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(290, 145));
    QImage reference(290, 145, QImage::Format_ARGB32);
    MP_UI_RenderFocusPeakingHistogram(reinterpret_cast<u32*>(reference.bits()), 290, 145, 290, host.result.data(), w, h,
                                      0, 0, 255, panel.thresholdValue());
    EXPECT_EQ(shown, reference);
    // With a module window open the label keeps its old picture.
    MP_UI_SetModuleWindowOpen(1);
    std::fill(host.result.begin(), host.result.end(), u16(30000));
    image = host.result;
    panel.applyFocusPeaking(image.data(), w, h, false);
    EXPECT_EQ(panel.m_pFocusPeakingLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), reference);
    EXPECT_EQ(image, host.result);
}

TEST(FocusPeakingPanel, BatchModeOverlaysWithoutRedrawingTheLabel) {
    ModuleWindowGuard guard;
    const int w = 16, h = 16;
    RecordingPanelHost host;
    host.result = focusTestImage(w, h);
    host.resultWidth = w;
    host.resultHeight = h;
    PPFocusPeakingPanel panel(&host, 1920);
    panel.setState(true, 0.1f);
    MP_UI_SetBatchMode(1);
    std::vector<u16> image = host.result;
    panel.applyFocusPeaking(image.data(), w, h, false);
    EXPECT_NE(image, host.result);
    EXPECT_TRUE(panel.m_pFocusPeakingLabel->pixmap().isNull());
    MP_UI_SetBatchMode(0);
    // Without a result the label is emptied and hidden although focus peaking is on.
    panel.updateFocusPeakingMask();
    EXPECT_FALSE(panel.m_pFocusPeakingLabel->pixmap().isNull());
    host.result.clear();
    panel.updateFocusPeakingMask();
    EXPECT_TRUE(panel.m_pFocusPeakingLabel->pixmap().isNull());
    EXPECT_TRUE(panel.m_pFocusPeakingLabel->isHidden());
    panel.updateFocusPeakingControls();
    EXPECT_FALSE(panel.m_pFocusPeakingLabel->isHidden());
}

TEST(FocusPeakingPanel, SaveAndTransferKeepThePreviewModeAndRecomputeNothing) {
    const int w = 20, h = 12;
    // Save without an image opens no dialog; the preview mode is left as it was.
    {
        RecordingPanelHost host;
        host.previewMode = true;
        PPFocusPeakingPanel panel(&host, 1920);
        panel.setState(true, 0.25f);
        panel.m_pFocusPeakingSaveMaskButton->click();
        EXPECT_EQ(host.calls, QStringList({"stop", "preview off", "preview on", "invalidate"}));
        EXPECT_TRUE(host.previewMode);
    }
    // Save with an image hands the mask to the main window's writer.
    {
        RecordingPanelHost host;
        host.result = focusTestImage(w, h);
        host.resultWidth = w;
        host.resultHeight = h;
        PPFocusPeakingPanel panel(&host, 1920);
        panel.setState(true, 0.25f);
        panel.m_pFocusPeakingSaveMaskButton->click();
        EXPECT_EQ(host.calls, QStringList({"stop", "save mask 20x12", "invalidate"}));
        EXPECT_EQ(host.updates, 0);
    }
    // Transfer: the grey16 mask into the engine's image buffer, then the selective painter with
    // its transfer window.
    {
        RecordingPanelHost host;
        host.result = focusTestImage(w, h);
        host.resultWidth = w;
        host.resultHeight = h;
        PPFocusPeakingPanel panel(&host, 1920);
        panel.setState(true, 0.25f);
        std::vector<std::pair<bool, bool>> opened;
        panel.selectivePainterOpen = [&](bool a, bool b) { opened.emplace_back(a, b); };
        panel.m_pFocusPeakingTransferMaskButton->click();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(opened[0].first);
        EXPECT_TRUE(opened[0].second);
        ASSERT_EQ(MP_GetImageBufferBits(), 16);
        ASSERT_EQ(MP_GetImageBufferWidth(), w);
        std::vector<u16> mask(size_t(w) * h * 3), grey(size_t(w) * h);
        MP_CalcFocusPeakingMask(w, h, host.result.data(), mask.data(), 16383);
        MP_ConvertRGB48ToGrey16(mask.data(), grey.data(), w, h);
        EXPECT_EQ(0, std::memcmp(MP_GetImageBuffer(), grey.data(), grey.size() * 2));
        EXPECT_EQ(host.updates, 0);
        MP_FreeImageBuffer();
    }
}
