// Pictures of the finishing panels in the artefact folder, and the construction time of each
// panel written as the dock writes its construction steps (" ms - " and the step's name). The
// times are reported, not judged: the machine is shared.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "pp_panel_test_host.h"
#include "postprocessing/panels/pp_ambient_light.h"
#include "postprocessing/panels/pp_focus_peaking_panel.h"
#include "postprocessing/panels/pp_hsl_blend_panel.h"
#include "postprocessing/panels/pp_info_assistant.h"
#include "postprocessing/panels/pp_module_panels.h"
#include "postprocessing/panels/pp_operator_lists_panel.h"
#include "postprocessing/panels/pp_stack_commands.h"
#include "postprocessing/pp_catalogue.h"
#include "postprocessing/pp_hooks.h"
#include "lumora_build_paths.h"

namespace {

// Builds the panels against a recording host, brings them into a state through their setters and
// buttons, and checks the pictures, the label and row contents and the published values. In the
// two picture tests the panels are children of one column widget, which lays them out and deletes
// them. The column is declared after the host, so it is destroyed first and the panels go before
// the host whose address they were given. The third test needs no window: it calls publish before
// and after a change and compares two snapshots.
template <typename Build>
auto timedPanelStep(const char* step, Build build) {
    QElapsedTimer timer;
    timer.start();
    auto* panel = build();
    // The clock is read before the line is written, so the figure covers the build call without
    // the output; 2500000 ns, for example, prints as 2.5000.
    std::printf("%11.4f ms - %s\n", double(timer.nsecsElapsed()) / 1e6, step);
    return panel;
}

bool savePanelPicture(QWidget* widget, const char* name) {
    widget->show();
    // A window that is not exposed in time gives false, which the callers' ASSERT_TRUE turns into
    // the end of the test.
    if (!QTest::qWaitForWindowExposed(widget)) return false;
    // The wait runs the event loop, so pending layout and paint events are handled before the
    // grab.
    QTest::qWait(30);
    const QImage shot = widget->grab().toImage();
    // False also comes back when the PNG cannot be written, for instance because the folder does
    // not exist.
    return !shot.isNull() && shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/" + name);
}

}  // namespace

TEST(FinishPanelPictures, BuildTimeAndPictures) {
    const int w = 120, h = 80;
    RecordingPanelHost host;
    host.result.resize(size_t(w) * h * 3);
    // A chequerboard of 10 pixel squares with a small variation on top, so that there are hard
    // edges to find. Dark values lie in 9000 to 14999 and light ones in 52000 to 57999, which fits
    // 16 bits. At x = 10, y = 0, c = 0 the square is odd, giving 52000 + 1310 = 53310.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                host.result[(size_t(y) * w + x) * 3 + c] =
                    u16(((x / 10 + y / 10) % 2 ? 52000 : 9000) + (x * 131 + y * 71 + c * 977) % 6000);
    host.resultWidth = w;
    host.resultHeight = h;

    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    auto* modes = timedPanelStep("modeButtons", [&] { return new PPEditingModeButtons(1920, &column); });
    auto* info = timedPanelStep("InitializeExpertInfoArea", [&] { return new PPInfoAssistantPanel(1920, &column); });
    auto* lists = timedPanelStep("InitializeTonemappingPostprocessList", [&] { return new PPOperatorListsPanel(1920, &column); });
    auto* hsl = timedPanelStep("InitializeHSLBlendArea", [&] { return new PPHSLBlendPanel(&host, 1920, &column); });
    auto* stencil = timedPanelStep("InitializeStencilPainter", [&] { return new PPStencilPanel(&host, 1920, &column); });
    auto* painter = timedPanelStep("InitializeSelectivePainter", [&] { return new PPSelectivePainterPanel(&host, 1920, &column); });
    auto* colour = timedPanelStep("InitializeColorModule", [&] { return new PPColorModulePanel(&host, 1920, &column); });
    auto* peaking = timedPanelStep("InitializeFocusPeakingArea", [&] { return new PPFocusPeakingPanel(&host, 1920, &column); });
    auto* commands = timedPanelStep("stackCommands", [&] { return new PPStackCommands(&host, 1920, &column); });

    // A state worth looking at: blending on, ambient light in use, focus peaking with its
    // histogram, two information rows, a filled operator list.
    hsl->setState(2, 0.4f);
    painter->ambientLight()->m_pSelectivePainterAmbientLightComboBox->SetCurrentIndex(2, true);
    painter->ambientLight()->UpdateSelectivePainterAmbientLightArea();
    peaking->setState(true, 0.3f);
    // The overlay is painted into the buffer that is passed in, so a copy is used and the host's
    // result stays as it was. The same call fills the histogram label checked at the end; false
    // says that this is not a preset tile.
    std::vector<u16> shown = host.result;
    peaking->applyFocusPeaking(shown.data(), w, h, false);
    info->setRow(ePP_INFO_HSLBLEND, [&] { return hsl->isActive(); }, hsl->m_pHSLBlendResetButton);
    info->setRow(ePP_INFO_FOCUSPEAKING, [&] { return peaking->isFocusPeakingActive(); }, peaking->m_pFocusPeakingResetButton);
    // The conditions given to setRow have to be in place by now, as this call brings the rows up
    // to date with them.
    info->updateInfoArea();
    const char* ops[] = {"Schärfen", "Kontrast", "Drehen", "Belichtung", "Farbsättigung", "Weichzeichnen", "Mosaik", "Kantenmaske"};
    // The index picks both the name and the colour, so the order of the names decides which colour
    // each one gets. An item built with the list as its parent is appended to it and belongs to
    // it.
    for (int t = 0; t < 8; ++t)
        (new QListWidgetItem(QString::fromUtf8(ops[t]), lists->m_pPostProcessList))->setBackground(OperatorTypeColors[t]);
    lists->m_pAllFiltersButton->click();

    // The panels have different types, so the list names their common base explicitly. Its order
    // is the order from top to bottom in the picture.
    for (QWidget* panel : std::initializer_list<QWidget*>{modes, info, lists, hsl, stencil, painter, colour, peaking, commands})
        layout->addWidget(panel);
    ASSERT_TRUE(savePanelPicture(&column, "finish_panels.png"));
    EXPECT_FALSE(peaking->m_pFocusPeakingLabel->pixmap().isNull());
    EXPECT_TRUE(info->isRowShown(ePP_INFO_HSLBLEND));
}

TEST(FinishPanelPictures, WideScreenPicture) {
    RecordingPanelHost host;
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    auto* hsl = new PPHSLBlendPanel(&host, 3840, &column);
    auto* painter = new PPSelectivePainterPanel(&host, 3840, &column);
    auto* peaking = new PPFocusPeakingPanel(&host, 3840, &column);
    auto* info = new PPInfoAssistantPanel(3840, &column);
    for (QWidget* panel : std::initializer_list<QWidget*>{hsl, painter, peaking, info}) layout->addWidget(panel);
    peaking->setState(true, 0.25f);
    ASSERT_TRUE(savePanelPicture(&column, "finish_panels_wide.png"));
    // The width comes from the layout, so it is read after the column has been shown. The panel is
    // 24 pixels wider than the 480 pixel histogram label.
    EXPECT_EQ(hsl->width(), 504);
    EXPECT_EQ(peaking->m_pFocusPeakingLabel->size(), QSize(480, 240));
}

TEST(FinishPanelPictures, PanelsPublishWhatTheRunReads) {
    RecordingPanelHost host;
    PPHSLBlendPanel hsl(&host, 1920);
    PPFocusPeakingPanel peaking(&host, 1920);
    PPSelectivePainterPanel painter(&host, 1920);
    PPPanelSnapshot neutral;
    hsl.publish(neutral);
    peaking.publish(neutral);
    painter.publish(neutral);
    EXPECT_FLOAT_EQ(neutral.hslAmount, 0.0f);
    EXPECT_EQ(neutral.hslMode, 0);
    EXPECT_FALSE(neutral.focusPeakingActive);
    EXPECT_FALSE(neutral.spOptimizeChecked);
    hsl.setState(3, 0.25f);
    peaking.setState(true, 0.5f);
    painter.m_pSelectivePainterOptimizerButton->click();
    // A fresh snapshot, so a value that publish failed to write could not be left over from the
    // first one.
    PPPanelSnapshot s;
    hsl.publish(s);
    peaking.publish(s);
    painter.publish(s);
    EXPECT_EQ(s.hslMode, 3);
    EXPECT_NEAR(s.hslAmount, 0.25f, 0.011f);
    EXPECT_TRUE(s.focusPeakingActive);
    // The threshold slider works in whole steps of 0.01, and the tolerance leaves room for being
    // one step off.
    EXPECT_NEAR(s.focusPeakingThreshold, 0.5f, 0.011f);
    EXPECT_TRUE(s.spOptimizeChecked);
}
