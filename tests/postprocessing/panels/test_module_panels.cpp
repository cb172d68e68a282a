// The manual-correction panels: on/off buttons and engine switches, the three opening
// sequences (switches at the recomputation, while the module runs, after it, also when the
// module reports failure), preview-mode handling, counters per click, and the transfers.
#include <gtest/gtest.h>

#include <QPushButton>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "gui_buttons.h"
#include "pp_panel_test_host.h"
#include "postprocessing/panels/pp_ambient_light.h"
#include "postprocessing/panels/pp_module_panels.h"

namespace {

// Restores the engine's module switches after each test.
class ModulePanels : public ::testing::Test {
protected:
    // The switches live in the engine and outlast a test, so they are read here before the test
    // body or a panel constructor can change them.
    void SetUp() override { saved = PanelTestSwitches::now(); }
    void TearDown() override {
        PanelTestSwitches::set(saved);
        // The transfer test leaves an image buffer in the engine; freeing it here means the next
        // test starts without one.
        MP_FreeImageBuffer();
    }
    // In the brace lists of this file the fields run stencil, painter, colour, and the last two
    // are the editing and window-open flags.
    PanelTestSwitches saved{};
};

// Starting switch states of the tables: all off, all on, and mixed.
const PanelTestSwitches kModuleStarts[] = {
    {0, 0, 0, 0, 0},
    {1, 1, 1, 0, 0},
    {1, 0, 1, 1, 0},
    {0, 1, 0, 0, 1},
};

}  // namespace

TEST_F(ModulePanels, BuildingSetsTheSwitchesOnAndOnOffButtonsFollow) {
    // Starting from zero shows that the ones read back below were written by the constructors and
    // are not left over from an earlier test.
    PanelTestSwitches::set({0, 0, 0, 0, 0});
    RecordingPanelHost host;
    PPStencilPanel stencil(&host, 1920);
    PPSelectivePainterPanel painter(&host, 1920);
    PPColorModulePanel colour(&host, 1920);
    EXPECT_EQ(MP_UI_GetSelectivePainterActive(), 1);
    EXPECT_EQ(MP_UI_GetColorModuleActive(), 1);
    EXPECT_TRUE(stencil.m_pStencilActiveButton->isChecked());
    EXPECT_TRUE(painter.m_pSelectivePainterActiveButton->isChecked());
    EXPECT_FALSE(painter.isOptimizeChecked());
    EXPECT_TRUE(colour.m_pColorModuleActiveButton->isChecked());
    EXPECT_EQ(stencil.title(), "Kratzer/Sensorverunreinigungen");
    EXPECT_EQ(painter.title(), "lokale Anpassungen");
    EXPECT_EQ(painter.minimumWidth(), 314);
    // Construction sets switches and buttons without a single host call, so building the panels
    // starts no recomputation.
    EXPECT_TRUE(host.calls.isEmpty());

    // Each on/off button sets its switch and recomputes once.
    const struct {
        QAbstractButton* button;
        int (*get)();
    } buttons[] = {{stencil.m_pStencilActiveButton, MP_UI_GetStencilActive},
                   {painter.m_pSelectivePainterActiveButton, MP_UI_GetSelectivePainterActive},
                   {colour.m_pColorModuleActiveButton, MP_UI_GetColorModuleActive}};
    for (const auto& b : buttons) {
        // The host's counter keeps running over all three buttons, so each pass compares with its
        // own starting value. The first click takes the switch from 1 to 0, the second back to 1,
        // with one update each.
        const int before = host.updates;
        b.button->click();
        EXPECT_EQ(b.get(), 0);
        b.button->click();
        EXPECT_EQ(b.get(), 1);
        EXPECT_EQ(host.updates, before + 2);
    }
    // The optimiser button switches the selective painter on.
    painter.m_pSelectivePainterActiveButton->click();
    // The painter is off before the optimiser button is clicked, so the 1 read afterwards can only
    // come from that click.
    EXPECT_EQ(MP_UI_GetSelectivePainterActive(), 0);
    painter.m_pSelectivePainterOptimizerButton->click();
    EXPECT_TRUE(painter.isOptimizeChecked());
    EXPECT_TRUE(painter.m_pSelectivePainterActiveButton->isChecked());
    EXPECT_EQ(MP_UI_GetSelectivePainterActive(), 1);
}

TEST_F(ModulePanels, StencilOpeningSequenceSwitchesAndPreviewMode) {
    // Two module results times four starting states give eight runs, each with a fresh host so
    // that the counts below belong to one click.
    for (bool result : {true, false})
        for (const PanelTestSwitches& start : kModuleStarts) {
            RecordingPanelHost host;
            host.moduleResult = result;
            PPStencilPanel panel(&host, 1920);
            // The button is brought to the start state first and the switches are written
            // afterwards, so whatever the toggle writes to the engine is overwritten by the exact
            // table row.
            panel.m_pStencilActiveButton->setChecked(start.stencil != 0);
            PanelTestSwitches::set(start);
            panel.m_pStencilOpenButton->click();
            // Prepared without its own stage, in the module window, at preview size.
            ASSERT_GE(host.switchesAtUpdate.size(), 1u);
            // Only two fields differ from the start: with stencil, painter and colour all at 1,
            // the preparation runs with stencil 0, painter and colour still 1, and the window flag
            // at 1.
            PanelTestSwitches prep = start;
            prep.stencil = 0;
            prep.windowOpen = 1;
            EXPECT_TRUE(host.switchesAtUpdate.front() == prep);
            ASSERT_EQ(host.switchesInModule.size(), 1u);
            // By the time the module runs, the temporary preparation values are gone again and the
            // engine holds the table row unchanged.
            EXPECT_TRUE(host.switchesInModule[0] == start);
            // Apart from the stencil switch all fields must come back as they were, including the
            // flags that are already 1 in the last two table rows. This holds for a false result
            // too.
            PanelTestSwitches after = start;
            after.stencil = 1;  // opening always switches the result on
            EXPECT_TRUE(PanelTestSwitches::now() == after) << result;
            EXPECT_TRUE(panel.m_pStencilActiveButton->isChecked());
            EXPECT_EQ(host.count("count m_iStencilWindowOpened 1"), 1);
            EXPECT_EQ(host.count("preview on"), 1);
            // Back to full size only when the painter returned true.
            EXPECT_EQ(host.count("preview off"), result ? 1 : 0);
            // The host starts at full size. A true result switches preview on and then off again,
            // ending at false; a false result leaves out the second toggle and ends at true.
            EXPECT_EQ(host.previewMode, !result);
            EXPECT_EQ(host.count("restore view"), 1);
            EXPECT_EQ(host.count("invalidate"), 1);
        }
}

TEST_F(ModulePanels, StencilStartedInPreviewModeRecomputesInstead) {
    RecordingPanelHost host;
    // Preview mode is already on, so there is no toggle that would recompute the picture, and the
    // panel has to ask for the update itself.
    host.previewMode = true;
    host.options << "automatics/m_pAutoUndoStencilCheckBox";
    PPStencilPanel panel(&host, 1920);
    PanelTestSwitches::set({1, 1, 1, 0, 0});
    panel.m_pStencilOpenButton->click();
    // The whole order is pinned: the undo step comes first, the view is saved before the first
    // update, and the tiles are stopped before the module opens. The first update prepares the
    // picture, the second follows the module, and only then are the view and the tiles dealt with.
    EXPECT_EQ(host.calls, QStringList({"undo", "count m_iStencilWindowOpened 1", "save view", "update", "events", "stop",
                                       "stencil", "update", "restore view", "invalidate"}));
    // Without the presets dock on screen the tiles are left alone.
    host.calls.clear();
    host.tilesVisible = false;
    host.options.clear();
    panel.m_pStencilOpenButton->click();
    EXPECT_EQ(host.count("stop"), 0);
    EXPECT_EQ(host.count("invalidate"), 0);
    EXPECT_EQ(host.count("undo"), 0);
}

TEST_F(ModulePanels, SelectivePainterOpeningSequenceSwitchesAndPreviewMode) {
    for (bool result : {true, false})
        for (const PanelTestSwitches& start : kModuleStarts) {
            RecordingPanelHost host;
            host.moduleResult = result;
            // Starting in preview mode makes both toggles visible in the log: off before the
            // painter opens, on after it returns true.
            host.previewMode = true;
            PPSelectivePainterPanel panel(&host, 1920);
            PanelTestSwitches::set(start);
            panel.m_pSelectivePainterOpenButton->click();
            ASSERT_EQ(host.switchesInModule.size(), 1u);
            // While the painter is open: stencil and colour module off, editing and window on.
            const PanelTestSwitches during{0, start.painter, 0, 1, 1};
            // The painter's own switch keeps its start value here. The third table row has it at
            // 0, so the expected state is {0, 0, 0, 1, 1} although the painter is open.
            EXPECT_TRUE(host.switchesInModule[0] == during);
            // The stencil, colour and flag values return to the table row, while the painter
            // switch ends at 1 whatever the module reported.
            PanelTestSwitches after = start;
            after.painter = 1;
            EXPECT_TRUE(PanelTestSwitches::now() == after);
            // The open button logs 2^32 - 1 as the painter's number; opening through a transfer
            // logs 31 in the same place.
            EXPECT_EQ(host.count("painter 4294967295"), 1);
            EXPECT_EQ(host.count("count m_iSelectivePaintWindowOpened 1"), 1);
            // Switched to full size for the painter, back to preview size after a true result.
            EXPECT_EQ(host.count("preview off"), 1);
            EXPECT_EQ(host.count("preview on"), result ? 1 : 0);
            // Marked for the recomputation that the toggle back starts, only after a true result.
            EXPECT_EQ(host.pp.m_bModified, result);
        }
}

TEST_F(ModulePanels, SelectivePainterFromFullSizeRecomputesForPreparation) {
    RecordingPanelHost host;
    PPSelectivePainterPanel panel(&host, 1920);
    PanelTestSwitches::set({1, 1, 1, 0, 0});
    panel.m_pSelectivePainterOpenButton->click();
    // One update prepares the picture and one follows the painter. The first has the painter
    // switch at 0 as well, unlike the state seen inside the painter, where it keeps its start
    // value.
    ASSERT_EQ(host.switchesAtUpdate.size(), 2u);
    // Prepared without any module stage.
    EXPECT_TRUE(host.switchesAtUpdate[0] == PanelTestSwitches({0, 0, 0, 1, 1}));
    EXPECT_TRUE(host.switchesAtUpdate[1] == PanelTestSwitches({1, 1, 1, 0, 0}));
    EXPECT_EQ(host.count("preview on"), 0);
    EXPECT_EQ(host.count("preview off"), 0);
}

TEST_F(ModulePanels, ColourModuleOpeningSequenceNeverChangesThePreviewMode) {
    for (bool preview : {false, true})
        for (bool result : {true, false})
            for (const PanelTestSwitches& start : kModuleStarts) {
                RecordingPanelHost host;
                host.moduleResult = result;
                host.previewMode = preview;
                PPColorModulePanel panel(&host, 1920);
                PanelTestSwitches::set(start);
                panel.m_pColorModuleOpenButton->click();
                ASSERT_GE(host.switchesAtUpdate.size(), 1u);
                // The painter's stage stays as the user had it: {1, 1, 1, 0, 0} is prepared as {0,
                // 1, 0, 1, 1}. The painter's own preparation clears all three stages instead.
                const PanelTestSwitches prep{0, start.painter, 0, 1, 1};
                EXPECT_TRUE(host.switchesAtUpdate.front() == prep);
                ASSERT_EQ(host.switchesInModule.size(), 1u);
                // As with the stencil, the start values are back before the module itself runs.
                EXPECT_TRUE(host.switchesInModule[0] == start);
                PanelTestSwitches after = start;
                after.colour = 1;
                EXPECT_TRUE(PanelTestSwitches::now() == after);
                EXPECT_EQ(host.count("preview on") + host.count("preview off"), 0);
                EXPECT_EQ(host.previewMode, preview);
                // The preparation always costs one update; the second one follows only when the
                // module returned true.
                EXPECT_EQ(host.updates, result ? 2 : 1);
                EXPECT_EQ(host.count("count m_iColorModuleOpened 1"), 1);
            }
}

TEST_F(ModulePanels, CountersRiseOnlyPerOpenButtonClick) {
    RecordingPanelHost host;
    PPSelectivePainterPanel panel(&host, 1920);
    // Opening the painter by a direct call must not raise the counter, which belongs to the click
    // on the open button.
    panel.selectivePainterOpen(true, false);
    panel.selectivePainterOpen(false, false);
    EXPECT_EQ(host.count("count m_iSelectivePaintWindowOpened 1"), 0);
    EXPECT_EQ(host.count("undo"), 0);
    host.options << "automatics/m_pAutoUndoSelectivePaintCheckBox";
    panel.m_pSelectivePainterOpenButton->click();
    panel.m_pSelectivePainterOpenButton->click();
    EXPECT_EQ(host.count("count m_iSelectivePaintWindowOpened 1"), 2);
    EXPECT_EQ(host.count("undo"), 2);
}

TEST_F(ModulePanels, TransfersHandImageAndMaskKinds) {
    const int w = 6, h = 4;
    RecordingPanelHost host;
    host.result.resize(size_t(w) * h * 3);
    // The 72 samples are interleaved R, G, B and wrap at 16 bits: sample 65 is 65007, sample 66 is
    // 66007 - 65536 = 471. The mean check below reads the stored values, so the wrap does no harm.
    for (size_t i = 0; i < host.result.size(); ++i) host.result[i] = u16(i * 1000 + 7);
    host.resultWidth = w;
    host.resultHeight = h;
    host.previewMode = true;
    PPSelectivePainterPanel panel(&host, 1920);
    // (button, expected kind, bits)
    const struct {
        QAbstractButton* button;
        int kind, bits;
    } cases[] = {{panel.m_pSelectivePainterTransferImageButton, 1, 48}, {panel.m_pSelectivePainterTransferMaskButton, 2, 16}};
    // The mask case has to stay last, because the check after the loop reads the buffer that the
    // final transfer left in the engine.
    for (const auto& c : cases) {
        host.transferKinds.clear();
        host.calls.clear();
        c.button->click();
        ASSERT_EQ(host.transferKinds.size(), 1u);
        EXPECT_EQ(host.transferKinds[0], c.kind);
        // An image has three 16-bit channels, 48 bits per pixel; a mask has a single one of 16
        // bits.
        EXPECT_EQ(MP_GetImageBufferBits(), c.bits);
        EXPECT_EQ(host.count(QString("transfer %1 31 1").arg(c.kind)), 1);
        EXPECT_EQ(host.count("painter 31"), 1);  // a valid description opens the painter
        EXPECT_TRUE(host.previewMode);
    }
    // The mask holds the mean of R, G and B.
    const auto* grey = static_cast<const u16*>(MP_GetImageBuffer());
    // The three samples are added as int, so the sum cannot overflow 16 bits, and the division
    // rounds down. Pixel 0 holds 7, 1007 and 2007, giving 1007.
    for (int i = 0; i < w * h; ++i)
        EXPECT_EQ(grey[i], u16((host.result[i * 3] + host.result[i * 3 + 1] + host.result[i * 3 + 2]) / 3));
    // Without an image no buffer is made and nothing opens.
    MP_FreeImageBuffer();
    // Width and height stay at 6 and 4, so the empty sample vector alone marks the missing image.
    // The pointer grey must not be used any more, since its buffer has been freed.
    host.result.clear();
    host.transferKinds.clear();
    panel.m_pSelectivePainterTransferImageButton->click();
    EXPECT_TRUE(host.transferKinds.empty());
    // A transfer window that hands back nothing valid leaves the painter closed.
    host.result.assign(size_t(w) * h * 3, 100);
    // The image is back, so this time the transfer window does open, as the last check shows; only
    // its default-constructed answer stops the painter.
    host.transferAnswer = PPMaskDescription{};
    host.calls.clear();
    panel.m_pSelectivePainterTransferImageButton->click();
    EXPECT_EQ(host.count("painter 31"), 0);
    EXPECT_EQ(host.count("transfer 1 31 1"), 1);
}

TEST_F(ModulePanels, AmbientLightSitsInTheLocalAdjustmentsPanel) {
    RecordingPanelHost host;
    PPSelectivePainterPanel panel(&host, 3840);
    ASSERT_NE(panel.ambientLight(), nullptr);
    // Being a child widget, the ambient light part is deleted together with the panel, and callers
    // must not delete it.
    EXPECT_EQ(panel.ambientLight()->parentWidget(), &panel);
    // The minimum width follows the screen class: 504 here for 3840, against 314 for 1920.
    EXPECT_EQ(panel.minimumWidth(), 504);
    EXPECT_EQ(panel.m_pSelectivePainterActiveButton->width(), 29);
}
