// The export area (buttons after the hand-over) and the magnifier (sizes, radar state, views,
// lock shortcut, compare window), with a picture of the magnifier showing a photograph-like scene drawn by the test.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <iostream>
#include <vector>

#include "core/mp_compare_views.h"
#include <algorithm>
#include <cmath>

#include "gui_buttons.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_export_area.h"
#include "postprocessing/panels/pp_magnifier_panel.h"
#include "lumora_build_paths.h"

namespace {

// An RGB48 picture: a smooth ramp, or a photograph read from the fixtures.
struct MagnifierImage {
    // Three values per pixel, row after row without padding: channel c of pixel (x, y) is at (y *
    // width + x) * 3 + c.
    int width = 0, height = 0;
    std::vector<u16> pixels;
};

// Every value is a linear sum cut to 16 bits, so the ramp starts again at 0 after 65535. The salt
// shifts the whole picture: pixel (1, 0) has 251 in channel 0 with salt 0 and 10224 with salt 1.
// Two pictures of one size with different salts therefore differ in every pixel.
MagnifierImage magnifierRamp(int width, int height, int salt) {
    // The cast comes first, so the whole product is calculated in size_t and not in int.
    MagnifierImage img{width, height, std::vector<u16>((size_t)width * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                img.pixels[((size_t)y * width + x) * 3 + c] = (u16)((x * 251 + y * 127 + c * 4001 + salt * 9973) & 0xFFFF);
    return img;
}

// A photograph-like scene drawn here, the same on every run: sky, sun, two mountain ridges, a
// lake that mirrors them and a meadow, with fine grain everywhere.
MagnifierImage magnifierPhoto() {
    const int W = 600, H = 400;
    MagnifierImage img{W, H, std::vector<u16>((size_t)W * H * 3)};
    // Noise calculated from the coordinates alone, without a generator that carries a state, so a
    // pixel has the same grain on every run. Unsigned arithmetic makes the overflow in the
    // products well defined. The lowest ten bits give a value from -0.5 to 0.5.
    auto grain = [](int x, int y) {
        u32 h = (u32)x * 374761393u + (u32)y * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return (float)((h ^ (h >> 16)) & 1023) / 1023.0f - 0.5f;
    };
    // Returns the row of the ridge line at column x. Rows count downwards, so subtracting raises
    // the line. The three weights add up to 1, which keeps the line within base plus or minus a:
    // 110 to 230 for the far ridge, 180 to 250 for the near one.
    auto ridge = [](float x, float base, float a, float f) {
        return base - a * (0.6f * std::sin(x * f) + 0.3f * std::sin(x * f * 2.7f + 1.3f) + 0.1f * std::sin(x * f * 7.1f));
    };
    const int horizon = 250;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float fx = (float)x;
            // Rows below the horizon mirror the scene above it in the lake.
            const bool lake = y >= horizon && y < 320;
            // Row 319, the last of the lake, shows row 2 * 250 - 319 = 181 of the scene. Rows from
            // 320 on keep their own number, but the meadow replaces their colour further down.
            const int sy = lake ? 2 * horizon - y : y;
            float r, g, b;
            // Runs from 0 at the top edge to 1 at the horizon and drives the colour of the sky.
            const float t = (float)sy / horizon;
            r = 0.35f + 0.45f * t, g = 0.55f + 0.35f * t, b = 0.95f - 0.1f * t;
            const float dx = fx - 430.0f, dy = (float)sy - 80.0f, sun = std::sqrt(dx * dx + dy * dy);
            // A full disc of radius 28 round (430, 80) and a glow that fades to nothing at 60: at
            // a distance of 30 red gains 30 / 80 = 0.375. The lake mirrors rows 181 to 250, so the
            // sun does not appear in it.
            if (sun < 28.0f) r = 1.0f, g = 0.96f, b = 0.8f;
            else if (sun < 60.0f) r += (60.0f - sun) / 80.0f, g += (60.0f - sun) / 120.0f;
            // The order is that of painting from back to front: the ridges cover sky and sun, and
            // the near ridge on the next line covers the far one.
            if (sy > ridge(fx, 170.0f, 60.0f, 0.013f)) r = 0.45f, g = 0.48f, b = 0.6f;
            if (sy > ridge(fx + 200.0f, 215.0f, 35.0f, 0.021f)) r = 0.2f, g = 0.36f, b = 0.22f;
            // Comes after the ridges, so that the mirrored mountains are darkened and tinted as
            // well as the mirrored sky.
            if (lake) r *= 0.7f, g *= 0.8f, b = b * 0.8f + 0.1f;
            if (y >= 320) {
                const float m = (float)(y - 320) / 80.0f;
                r = 0.25f + 0.2f * m, g = 0.5f + 0.15f * m, b = 0.15f;
                // Slanted blades of grass: 7 and 23 have no common factor, so 2 of any 23
                // neighbouring pixels in a row get more green.
                if (((x * 7 + y * 3) % 23) < 2) g += 0.15f;
            }
            // Film grain, a little different in each channel, and leaves of many hues on the meadow.
            if (y >= 320 && grain(x / 3, y / 3) > 0.3f) {
                // The division by 3 makes leaves of 3 x 3 pixels. The hue is taken from shifted
                // coordinates, because the grain at the leaf's own place is already known to be
                // above 0.3 and would allow a part of the circle only. Adding 0.5 brings it to 0
                // to 1, one full turn.
                const float hue = 6.2832f * (grain(x / 3 + 7, y / 3 + 11) + 0.5f);
                r = 0.5f + 0.4f * std::sin(hue), g = 0.5f + 0.4f * std::sin(hue + 2.1f), b = 0.5f + 0.4f * std::sin(hue + 4.2f);
            }
            // The grain changes a channel by at most 0.06 either way; the shifted coordinates give
            // each channel its own pattern.
            const float rgb[3] = {r + grain(x, y) * 0.12f, g + grain(x + 1, y + 3) * 0.12f, b + grain(x + 5, y + 2) * 0.12f};
            // Without the limits the sun's red of 1.0 could reach 1.06 with its grain, and about
            // 69467 does not fit into 16 bits.
            for (int c = 0; c < 3; ++c)
                img.pixels[((size_t)y * W + x) * 3 + c] = (u16)(std::clamp(rgb[c], 0.0f, 1.0f) * 65535.0f);
        }
    return img;
}

// The picture the radar label shows, as ARGB32.
QImage radarPicture(const PPMagnifierPanel& panel) {
    // The fixed format is needed for comparisons: QImage treats pictures of different formats as
    // different, and the expected view is drawn in ARGB32.
    return panel.radarLabel()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// ---- Export area ------------------------------------------------------------------------------

TEST(ExportArea, BuiltHidden) {
    PPExportArea area;
    // The area itself is visible, so a button that is not visible must have been hidden on its own
    // account.
    area.show();
    // The casts give the list one element type, since the accessors need not all return the same
    // button class.
    for (QPushButton* b : {(QPushButton*)area.lightroomButton(), (QPushButton*)area.photoshopButton(),
                           (QPushButton*)area.photoshopElementsButton(), (QPushButton*)area.cancelButton()})
        EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(area.lightroomButton()->height(), 46);
    EXPECT_EQ(area.cancelButton()->height(), 36);
    EXPECT_EQ(area.photoshopElementsButton()->text(), QStringLiteral("  Export -> Photoshop Elements"));
    EXPECT_TRUE(area.cancelButton()->isFlat());
}

TEST(ExportArea, ButtonsFollowTheHandOver) {
    PPExportArea area;
    area.show();
    const struct {
        const char* host;
        const char* mode;
        // Expected visibility of the four buttons. The host decides on the first three by an exact
        // match, so "Photoshop " with a trailing space shows none of them. Cancel depends on the
        // mode "FILTER" alone and appears even for a host that is not recognised.
        bool lr, ps, pse, cancel;
    } cases[] = {
        {"Lightroom", "FILTER", true, false, false, true},
        {"Photoshop Elements", "", false, false, true, false},
        {"Photoshop", "PLUGIN", false, true, false, false},
        {"photoshop", "FILTER", false, false, false, true},  // letter case counts
        {"LIGHTROOM", "filter", false, false, false, false},
        {"", "", false, false, false, false},
        {"Photoshop ", "FILTER", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + "/" + c.mode);
        // One area serves all cases, so each call also has to hide the buttons that the case
        // before had shown.
        area.setExportButtons(QString::fromUtf8(c.host), QString::fromUtf8(c.mode));
        EXPECT_EQ(area.lightroomButton()->isVisible(), c.lr);
        EXPECT_EQ(area.photoshopButton()->isVisible(), c.ps);
        EXPECT_EQ(area.photoshopElementsButton()->isVisible(), c.pse);
        EXPECT_EQ(area.cancelButton()->isVisible(), c.cancel);
    }
}

TEST(ExportArea, ExportSendsAndCancelEndsWithoutTheSaveQuestion) {
    PPExportArea area;
    area.show();
    int sent = 0, exits = 0;
    area.exportToHostApplication = [&]() { ++sent; };
    // The check sits inside the callback because this is the one place where the order shows:
    // after the click the flag would be 0 even if it had been cleared too late.
    area.exit = [&]() {
        EXPECT_EQ(MP_UI_GetSaveQuery(), 0);  // cleared before the window closes
        ++exits;
    };
    area.setExportButtons("Photoshop", "FILTER");
    area.photoshopButton()->click();
    // The other two slots are called directly; all three exports have to end in the same callback,
    // which makes the count 3.
    area.exportLRButtonClicked();
    area.exportPSEButtonClicked();
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(exits, 0);
    // Set to 1 first, so that the 0 found afterwards can only come from the cancel button.
    MP_UI_SetSaveQuery(1);
    area.cancelButton()->click();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(MP_UI_GetSaveQuery(), 0);
    // The flag belongs to the engine and outlives this area, so it is set again before the next
    // part and once more at the end.
    MP_UI_SetSaveQuery(1);
    // Without the main window's reactions nothing but the flag changes.
    PPExportArea bare;
    bare.exportCancelButtonClicked();
    bare.exportLRButtonClicked();
    EXPECT_EQ(MP_UI_GetSaveQuery(), 0);
    MP_UI_SetSaveQuery(1);
}

// ---- Magnifier ----------------------------------------------------------------------------------

class MagnifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reduction is engine state and not part of the panel; with 1 the pointer position is
        // used unscaled.
        MP_SetPreviewReduction(1);
        before = magnifierRamp(640, 480, 0);
        // Same size as the first picture but another salt: the panel draws only for two images of
        // one size, and the two views need different contents to be told apart.
        after = magnifierRamp(640, 480, 1);
        panel = std::make_unique<PPMagnifierPanel>(1920);
        // The lambda reads the member when the panel asks, so a test can replace or empty a
        // picture later without assigning the callback again.
        panel->hdrImage = [this](int& w, int& h) -> const u16* {
            w = before.width;
            h = before.height;
            return before.pixels.empty() ? nullptr : before.pixels.data();
        };
        panel->postProcessedImage = [this](int& w, int& h) -> const u16* {
            w = after.width;
            h = after.height;
            return after.pixels.empty() ? nullptr : after.pixels.data();
        };
        panel->pointerOverPreview = [this]() { return pointerInside; };
        // The lock shortcut is ignored while the panel is hidden, so the tests need a window that
        // is really on screen.
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // What the engine draws for the current state.
    QImage expected() const {
        // The label size of the 1920 screen class, for which the fixture builds its panel.
        QImage img(290, 217, QImage::Format_ARGB32);
        // Uses the panel's reported position, view and lock state, so a comparison shows whether
        // the label matches that state; the drawing itself is not judged here. The row step is
        // given in pixels, hence the bytes divided by 4.
        MP_UI_RenderRadarView(reinterpret_cast<u32*>(img.bits()), 290, 217, img.bytesPerLine() / 4, panel->actualX(),
                              panel->actualY(), before.width, before.height, before.pixels.data(), after.pixels.data(),
                              panel->radarMode(), panel->radarLocked() ? 1 : 0);
        return img;
    }
    MagnifierImage before, after;
    bool pointerInside = true;
    std::unique_ptr<PPMagnifierPanel> panel;
};

TEST(MagnifierSizes, PerScreenClass) {
    const struct {
        // The width steps up somewhere between 1920 and 2560 and again between 3000 and 3840. In
        // each class the label is 24 narrower than the panel: 314 - 290, 394 - 370 and 504 - 480.
        int screen, width, labelW, labelH, buttonH;
    } cases[] = {{1920, 314, 290, 217, 24}, {2560, 394, 370, 277, 24}, {3000, 394, 370, 277, 24},
                 {3840, 504, 480, 360, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        PPMagnifierPanel panel(c.screen);
        EXPECT_EQ(panel.minimumWidth(), c.width);
        EXPECT_EQ(panel.maximumWidth(), c.width);
        EXPECT_EQ(panel.radarLabel()->size(), QSize(c.labelW, c.labelH));
        EXPECT_EQ(panel.compareButton()->height(), c.buttonH);
        EXPECT_EQ(panel.title(), QStringLiteral("Lupe"));
        EXPECT_EQ(panel.radarMode(), 0);
        EXPECT_FALSE(panel.radarLocked());
        EXPECT_FLOAT_EQ(panel.actualX(), 0.5f);
        EXPECT_FLOAT_EQ(panel.lastY(), 0.5f);
        EXPECT_FALSE(panel.compareButton()->isCheckable());
    }
}

TEST_F(MagnifierTest, FollowsThePointerAndDrawsTheEngineView) {
    panel->updateRadar(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(panel->actualX(), 0.25f);
    EXPECT_FLOAT_EQ(panel->actualY(), 0.75f);
    EXPECT_EQ(panel->renderCount(), 1);
    EXPECT_EQ(radarPicture(*panel), expected());
    // The preview reduction scales the position, clamped to the image.
    MP_SetPreviewReduction(2);
    panel->updateRadar(0.3f, 0.8f);
    // 0.3 * 2 = 0.6 stays in range, while 0.8 * 2 = 1.6 is limited to 1.0.
    EXPECT_FLOAT_EQ(panel->actualX(), 0.6f);
    EXPECT_FLOAT_EQ(panel->actualY(), 1.0f);
    // Put back at once, since the setting would otherwise scale the positions that follow.
    MP_SetPreviewReduction(1);
    // x = 0 or y = 0 keep the position but are the last position.
    panel->updateRadar(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(panel->actualX(), 0.6f);
    EXPECT_FLOAT_EQ(panel->lastX(), 0.0f);
    // (-1, -1) renders in place.
    const int renders = panel->renderCount();
    panel->updateRadar(-1.0f, -1.0f);
    // Counted against the number before the call, so the check does not depend on how often the
    // earlier steps rendered.
    EXPECT_EQ(panel->renderCount(), renders + 1);
    EXPECT_FLOAT_EQ(panel->actualY(), 1.0f);
}

TEST_F(MagnifierTest, NoRenderWithoutBothImagesOfOneSize) {
    // Gives the label a known picture first, so that the check below can show it was left alone.
    panel->clearRadar();
    const QImage empty = radarPicture(*panel);
    // A quarter of the area: both images exist, but their sizes differ.
    after = magnifierRamp(320, 240, 1);
    panel->updateRadar(0.4f, 0.4f);
    EXPECT_EQ(panel->renderCount(), 0);
    EXPECT_EQ(radarPicture(*panel), empty);  // keeps its picture
    EXPECT_FLOAT_EQ(panel->actualX(), 0.4f);  // the state still moves
    // Now the finished image is null, the other reason not to render.
    after.pixels.clear();
    panel->updateRadar(0.5f, 0.5f);
    EXPECT_EQ(panel->renderCount(), 0);
}

TEST_F(MagnifierTest, ClickingTheLabelSwitchesTheView) {
    panel->updateRadar(0.5f, 0.5f);
    const QImage mode0 = radarPicture(*panel);
    QTest::mouseClick(panel->radarLabel(), Qt::LeftButton);
    EXPECT_EQ(panel->radarMode(), 1);
    // The first rendering came from updateRadar(), the second from the click, which draws at once
    // and does not wait for the next pointer move.
    EXPECT_EQ(panel->renderCount(), 2);
    EXPECT_EQ(radarPicture(*panel), expected());
    EXPECT_NE(radarPicture(*panel), mode0);
    QTest::mouseClick(panel->radarLabel(), Qt::RightButton);  // any button
    EXPECT_EQ(panel->radarMode(), 0);
    EXPECT_EQ(panel->renderCount(), 3);
    // The position has not changed in between, so going back to view 0 must give exactly the first
    // picture.
    EXPECT_EQ(radarPicture(*panel), mode0);
}

TEST_F(MagnifierTest, LockShortcut) {
    panel->updateRadar(0.2f, 0.3f);
    // Ignored while the pointer is outside the preview, and while the dock is hidden.
    pointerInside = false;
    panel->OnRadarLock();
    EXPECT_FALSE(panel->radarLocked());
    pointerInside = true;
    // The pointer counts as inside again, so the hidden panel is the only reason left to ignore
    // the shortcut.
    panel->hide();
    panel->OnRadarLock();
    EXPECT_FALSE(panel->radarLocked());
    panel->show();
    // Taken after show(), so a rendering caused by showing the panel would not be counted as one
    // of the lock.
    const int renders = panel->renderCount();
    panel->OnRadarLock();
    EXPECT_TRUE(panel->radarLocked());
    EXPECT_EQ(panel->renderCount(), renders + 1);
    EXPECT_EQ(radarPicture(*panel), expected());  // with the frame
    // Locked: the view stays, the last position follows.
    panel->updateRadar(0.9f, 0.9f);
    EXPECT_FLOAT_EQ(panel->actualX(), 0.2f);
    EXPECT_FLOAT_EQ(panel->lastX(), 0.9f);
    // Unlocking moves the view to where the pointer was last seen.
    panel->OnRadarLock();
    EXPECT_FALSE(panel->radarLocked());
    // Moves from 0.2 to 0.9 without another pointer event, from the last position remembered while
    // locked.
    EXPECT_FLOAT_EQ(panel->actualX(), 0.9f);
    EXPECT_FLOAT_EQ(panel->actualY(), 0.9f);
}

TEST_F(MagnifierTest, CollapsingKeepsTheCompareButton) {
    // Collapsing hides the radar label alone; comparing must remain possible with the panel
    // closed.
    panel->setExpanded(false);
    EXPECT_FALSE(panel->radarLabel()->isVisible());
    EXPECT_TRUE(panel->compareButton()->isVisible());
    panel->setExpanded(true);
    EXPECT_TRUE(panel->radarLabel()->isVisible());
}

TEST_F(MagnifierTest, CompareWindowRequest) {
    std::vector<PPCompareRequest> requests;
    panel->showCompareWindow = [&](const PPCompareRequest& r) { requests.push_back(r); };
    panel->compareButton()->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, std::wstring(L"Vergleichsansicht"));
    // The request carries the address of the pixels and not a copy, so the images have to stay
    // alive for as long as a receiver uses them.
    EXPECT_EQ(requests[0].first, before.pixels.data());
    EXPECT_EQ(requests[0].firstWidth, 640);
    EXPECT_EQ(requests[0].second, after.pixels.data());
    EXPECT_EQ(requests[0].secondHeight, 480);
    // The pointer has not been over the preview yet, so the request carries the start position in
    // the centre.
    EXPECT_FLOAT_EQ(requests[0].viewX, 0.5f);
    EXPECT_FLOAT_EQ(requests[0].viewY, 0.5f);
    // Outside the post-processing mode there is no finished image: empty and 0 x 0.
    panel->postProcessedImage = [](int& w, int& h) -> const u16* {
        w = h = 0;
        return nullptr;
    };
    panel->compareButton()->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].second, nullptr);
    EXPECT_EQ(requests[1].secondWidth, 0);
    EXPECT_EQ(requests[1].secondHeight, 0);
    EXPECT_EQ(panel->radarMode(), 0);  // nothing in the panel changes
}

TEST_F(MagnifierTest, TooltipAndProjectState) {
    panel->updateRadarToolTip(QStringLiteral("Ctrl+L"));
    EXPECT_TRUE(panel->toolTip().isEmpty());  // moved to the header
    EXPECT_TRUE(panel->titleLabel()->toolTip().startsWith(QStringLiteral("<H4><p>")));
    EXPECT_TRUE(panel->titleLabel()->toolTip().contains(QStringLiteral("Ctrl+L")));
    QTest::mouseClick(panel->radarLabel(), Qt::LeftButton);
    // The click redraws through the position (-1, -1), and this pair is remembered like any other.
    EXPECT_FLOAT_EQ(panel->lastX(), -1.0f);  // a re-render in place is a last position too
    // Replaces the -1 with a real position before the lock, so that the project stores 0.3 and
    // 0.6.
    panel->updateRadar(0.3f, 0.6f);
    panel->OnRadarLock();
    QTemporaryDir dir;
    QSettings project(dir.filePath("p.ini"), QSettings::IniFormat);
    panel->writeProject(project);
    PPMagnifierPanel other(1920);
    // The second panel has no images and still has to take over the state: loading may not depend
    // on being able to render.
    other.loadProject(project);
    EXPECT_EQ(other.radarMode(), 1);
    EXPECT_TRUE(other.radarLocked());
    EXPECT_FLOAT_EQ(other.actualX(), 0.3f);
    EXPECT_FLOAT_EQ(other.lastY(), 0.6f);
    // Damaged values keep the start values or are brought into range.
    project.setValue("PostProcessingDock/RadarMode", 7);
    project.setValue("PostProcessingDock/RadarActualX", "nonsense");
    project.setValue("PostProcessingDock/RadarActualY", 4.0);
    other.loadProject(project);
    // View 7 does not exist and becomes 0, the text keeps the start value 0.5, and 4.0 is limited
    // to 1.0.
    EXPECT_EQ(other.radarMode(), 0);
    EXPECT_FLOAT_EQ(other.actualX(), 0.5f);
    EXPECT_FLOAT_EQ(other.actualY(), 1.0f);
    other.resetRadarState();
    // The lock entry in the project was not damaged, so the panel was locked until this reset.
    EXPECT_FALSE(other.radarLocked());
    EXPECT_FLOAT_EQ(other.actualY(), 0.5f);
}

// The magnifier over a photograph (merged image: the photograph darkened; finished: as it is),
// its construction and render times, and pictures of both views and the export area.
TEST(MagnifierPicture, PhotographConstructionAndRenderTime) {
    MagnifierImage photo = magnifierPhoto();
    ASSERT_GT(photo.width, 290);
    MagnifierImage merged = photo;
    // Halving the values keeps the scene recognisable while making the two sides of the magnifier
    // clearly different.
    for (u16& v : merged.pixels) v = (u16)(v / 2);

    const int repeats = 20;
    auto t0 = std::chrono::steady_clock::now();
    // Each pass builds a panel and destroys it again, so the mean includes both.
    for (int i = 0; i < repeats; ++i) PPMagnifierPanel p(1920);
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / repeats;

    PPMagnifierPanel panel(1920);
    panel.hdrImage = [&](int& w, int& h) -> const u16* {
        w = merged.width;
        h = merged.height;
        return merged.pixels.data();
    };
    panel.postProcessedImage = [&](int& w, int& h) -> const u16* {
        w = photo.width;
        h = photo.height;
        return photo.pixels.data();
    };
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const int renders = 200;
    t0 = std::chrono::steady_clock::now();
    // The position moves on by 0.001 at each step and starts again after 100, so no two calls in a
    // row ask for the same view.
    for (int i = 0; i < renders; ++i) panel.updateRadar(0.3f + 0.001f * (i % 100), 0.5f);
    const double renderMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / renders;
    // Room for the label's 290 x 217 pixels, about 252 KB; drawing into plain memory leaves the
    // cost of the label out of the engine time.
    u32 raw[290 * 217];
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < renders; ++i)
        MP_UI_RenderRadarView(raw, 290, 217, 290, 0.5f, 0.5f, photo.width, photo.height, merged.pixels.data(),
                              photo.pixels.data(), i & 1, 0);
    // The loop alternates between the two views, so this is a mean over both.
    const double engineMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / renders;
    std::cout << "magnifier: construction " << buildMs << " ms, update with display " << renderMs
              << " ms, engine view " << engineMs << " ms (290 x 217)" << std::endl;
    // The times go into the test report and are not compared with a limit, so a slow machine
    // cannot make the test fail.
    RecordProperty("magnifier_construction_ms", std::to_string(buildMs));
    RecordProperty("magnifier_update_ms", std::to_string(renderMs));
    RecordProperty("magnifier_engine_ms", std::to_string(engineMs));

    // A fixed position for the pictures, independent of where the timing loop ended.
    panel.updateRadar(0.45f, 0.45f);
    QTest::qWait(20);
    QImage shot = panel.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/magnifier_panel_mode0.png"));
    EXPECT_EQ(shot.width(), 314);
    QTest::mouseClick(panel.radarLabel(), Qt::LeftButton);
    QTest::qWait(20);
    shot = panel.grab().toImage();
    EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/magnifier_panel_mode1.png"));
    // The label shows the photograph: many distinct colours, not the empty radar.
    const QImage label = radarPicture(panel);
    // One entry for each of the 4096 colours that remain with four bits per channel.
    std::vector<bool> seen(1 << 12);
    int distinct = 0;
    for (int y = 0; y < label.height(); y += 3)
        for (int x = 0; x < label.width(); x += 3) {
            const QRgb p = label.pixel(x, y);
            // Example: (200, 100, 50) becomes 12, 6 and 3, so the key is 12 * 256 + 6 * 16 + 3 =
            // 3171. The coarse steps keep slight differences from counting as new colours.
            const int key = ((qRed(p) >> 4) << 8) | ((qGreen(p) >> 4) << 4) | (qBlue(p) >> 4);
            // A key counts at its first appearance and is then marked.
            if (!seen[key]) ++distinct, seen[key] = true;
        }
    EXPECT_GT(distinct, 100);

    PPExportArea area;
    // This hand-over shows the Lightroom and the cancel button, so the picture contains both
    // button heights.
    area.setExportButtons("Lightroom", "FILTER");
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_TRUE(area.grab().toImage().save(QString(LUMORA_TEST_OUTPUT_DIR) + "/export_area.png"));
}
