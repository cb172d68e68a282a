// The texture selector: its layout table, the grid it shows for a slider's range, the frame of the
// current texture, and what it returns for a click, a close and a slider it cannot offer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/mp_image_views.h"
#include "core/mp_settings.h"
#include "gui/gui_buttons.h"
#include "gui/gui_style.h"
#include "gui/hdrslider.h"
#include "modules/auxiliary/texture_selector.h"
#include "mp_engine.h"

namespace {

// Texture slots that no test program tags or loads otherwise.
constexpr int kTexFirstSlot = 1100;

// Solid textures of a colour of their own in `count` slots from `first` on (display kind 1,
// colour); freed again when the object goes.
struct TexSlots {
    int first, count;
    TexSlots(int firstSlot, int slotCount, int size = 64) : first(firstSlot), count(slotCount) {
        for (int i = 0; i < count; ++i) {
            MP_LoadTexture(first + i, size, size, 6, 1);
            auto* pixels = static_cast<u16*>(MP_GetTexturePixels(first + i));
            const u16 rgb[3] = {u16((i * 37 % 200 + 40) << 8), u16((i * 91 % 200 + 30) << 8), u16(0x6000)};
            for (int p = 0; p < size * size; ++p)
                for (int c = 0; c < 3; ++c) pixels[p * 3 + c] = rgb[c];
        }
    }
    ~TexSlots() {
        for (int i = 0; i < count; ++i) MP_FreeTexture(first + i);
    }
    // The thumbnail colour of slot first + i.
    static QRgb Colour(int i) { return qRgb(i * 37 % 200 + 40, i * 91 % 200 + 30, 0x60); }
};

std::unique_ptr<HDRSlider> TexSlider(int minimum, int maximum, int value) {
    auto slider = std::make_unique<HDRSlider>(nullptr, QStringLiteral("Typ"), QString(), QString(), QString(), minimum,
                                              maximum, 5, 1, false, QStringLiteral(" "), false, 1);
    slider->SetValue(value);
    return slider;
}

// Runs the selector for the slider; `act` runs once the dialog is shown (a safety timer closes a
// dialog that `act` left open and records it). `shown` tells whether the dialog appeared.
struct TexRun {
    int result = -100;
    bool shown = false;
    bool leftOpen = false;
};
TexRun TexSelect(CTextureSelector& selector, HDRSlider* slider, const std::function<void()>& act) {
    TexRun run;
    QTimer action, safety;
    action.setSingleShot(true);
    safety.setSingleShot(true);
    QObject::connect(&action, &QTimer::timeout, [&] {
        run.shown = selector.isVisible();
        act();
    });
    QObject::connect(&safety, &QTimer::timeout, [&] {
        if (!selector.isVisible()) return;
        run.leftOpen = true;
        selector.reject();
    });
    action.start(0);
    safety.start(5000);
    run.result = selector.SelectFromSlider(slider);
    return run;
}

// The enabled, shown buttons in grid order, with their group ids.
std::vector<int> TexOfferedIds(const CTextureSelector& selector) {
    std::vector<int> ids;
    for (int r = 0; r < CTextureSelector::kGridRows; ++r)
        for (int c = 0; c < CTextureSelector::kGridColumns; ++c) {
            GUI::CPushButton* b = selector.button(r, c);
            if (!b->isHidden() && b->isEnabled()) ids.push_back(selector.buttonGroup()->id(b));
        }
    return ids;
}

int TexShownButtons(const CTextureSelector& selector) {
    int shown = 0;
    for (int r = 0; r < CTextureSelector::kGridRows; ++r)
        for (int c = 0; c < CTextureSelector::kGridColumns; ++c) shown += selector.button(r, c)->isHidden() ? 0 : 1;
    return shown;
}

QImage TexIconImage(const CTextureSelector& selector, int row, int column) {
    const int size = selector.layout(selector.layoutIndex()).iIconSize;
    return selector.button(row, column)->icon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_RGB32);
}

class TexNoColourResolver : public GUI::IStyleResolver {
public:
    QString ResolveStyleTokens(const QString& sheet) const override {
        QString s = sheet;
        return s.replace(QLatin1String("STYLE_SELECTCOLOR"), QLatin1String("green"));
    }
};

}  // namespace

TEST(TextureSelector, LayoutTableFollowsTheArea) {
    STextureSelectorLayout table[CTextureSelector::kLayoutCount];
    CTextureSelector::BuildLayoutTable(1344, 756, table);  // a 1920 x 1080 screen
    const int grids[17][2] = {{3, 1}, {4, 1}, {6, 1}, {4, 2}, {5, 2}, {4, 3}, {5, 3}, {6, 3}, {7, 3},
                              {6, 4}, {7, 4}, {6, 5}, {8, 4}, {9, 4}, {8, 5}, {9, 5}, {10, 5}};
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(table[i].iColumns, grids[i][0]) << i;
        EXPECT_EQ(table[i].iRows, grids[i][1]) << i;
        EXPECT_EQ(table[i].iMargin, 5) << i;
    }
    EXPECT_EQ(table[0].iIconSize, 438);
    EXPECT_EQ(table[16].iIconSize, 124);
    EXPECT_EQ(table[9].iIconSize, std::min(1344 / 6 - 10, 756 / 4 - 10));

    // A narrow area: grids of 6 or more columns do not fit and are all zeros.
    CTextureSelector::BuildLayoutTable(60, 400, table);
    EXPECT_EQ(table[0].iIconSize, 10);
    EXPECT_EQ(table[2].iColumns, 0);
    EXPECT_EQ(table[2].iIconSize, 0);
    EXPECT_EQ(table[16].iRows, 0);
    // No area at all: every layout is zeros.
    CTextureSelector::BuildLayoutTable(0, 0, table);
    for (const STextureSelectorLayout& l : table) EXPECT_EQ(l.iColumns + l.iRows + l.iIconSize + l.iMargin, 0);
}

TEST(TextureSelector, ChoosesTheFirstGridWithRoomForTheRange) {
    STextureSelectorLayout table[CTextureSelector::kLayoutCount];
    CTextureSelector::BuildLayoutTable(1344, 756, table);
    const struct {
        int count, layout;
    } cases[] = {{1, 0}, {3, 0}, {4, 1}, {5, 2}, {7, 3}, {13, 6}, {25, 10}, {31, 12}, {46, 16}, {50, 16}, {51, 16},
                 {600, 16}};
    for (const auto& c : cases) EXPECT_EQ(CTextureSelector::ChooseLayout(table, c.count), c.layout) << c.count;
    // On a narrow area the 6 x 1 grid is skipped for the next one that fits.
    CTextureSelector::BuildLayoutTable(60, 400, table);
    EXPECT_EQ(CTextureSelector::ChooseLayout(table, 5), 3);
    CTextureSelector::BuildLayoutTable(0, 0, table);
    EXPECT_EQ(CTextureSelector::ChooseLayout(table, 5), 16);
}

TEST(TextureSelector, ShowsTheRangeAndReturnsTheClickedTexture) {
    TexSlots textures(kTexFirstSlot, 5);
    CTextureSelector selector;
    const struct {
        int last;           // the range is kTexFirstSlot..last
        int layout;         // expected layout
        int shownButtons;   // buttons of the grid
        int click;          // grid position clicked
    } cases[] = {{kTexFirstSlot + 2, 0, 3, 1}, {kTexFirstSlot + 3, 1, 4, 3}, {kTexFirstSlot + 4, 2, 6, 0}};
    for (const auto& c : cases) {
        auto slider = TexSlider(kTexFirstSlot, c.last, kTexFirstSlot);
        std::vector<int> offered;
        const TexRun run = TexSelect(selector, slider.get(), [&] {
            offered = TexOfferedIds(selector);
            selector.button(0, c.click)->click();
        });
        SCOPED_TRACE(c.last);
        EXPECT_TRUE(run.shown);
        EXPECT_FALSE(run.leftOpen);
        EXPECT_EQ(run.result, kTexFirstSlot + c.click);
        EXPECT_EQ(selector.layoutIndex(), c.layout);
        EXPECT_EQ(TexShownButtons(selector), c.shownButtons);
        std::vector<int> expected;
        for (int n = kTexFirstSlot; n <= c.last; ++n) expected.push_back(n);
        EXPECT_EQ(offered, expected);
        EXPECT_EQ(slider->GetValue(), kTexFirstSlot);  // the caller sets the value
    }
    // 0..4 on the 6 x 1 grid: the sixth button is shown but offers nothing.
    EXPECT_FALSE(selector.button(0, 5)->isHidden());
    EXPECT_FALSE(selector.button(0, 5)->isEnabled());
    EXPECT_TRUE(selector.button(0, 5)->icon().isNull());
    EXPECT_TRUE(selector.button(1, 0)->isHidden());
}

TEST(TextureSelector, ThumbnailsShowTheirSlotsAndTheCurrentOneIsFramed) {
    TexSlots textures(kTexFirstSlot, 3);
    CTextureSelector selector;
    auto slider = TexSlider(kTexFirstSlot, kTexFirstSlot + 2, kTexFirstSlot + 1);
    QImage images[3];
    const TexRun run = TexSelect(selector, slider.get(), [&] {
        for (int c = 0; c < 3; ++c) images[c] = TexIconImage(selector, 0, c);
        selector.button(0, 1)->click();  // the current texture returns its own number
    });
    EXPECT_EQ(run.result, kTexFirstSlot + 1);
    const int s = selector.layout(selector.layoutIndex()).iIconSize;
    ASSERT_GT(s, 16);
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(images[c].size(), QSize(s, s)) << c;
        EXPECT_EQ(images[c].pixel(s / 2, s / 2), TexSlots::Colour(c)) << c;
    }
    QColor select;
    ASSERT_TRUE(GUI::ResolveStyleColor(QStringLiteral("STYLE_SELECTCOLOR"), select));
    const QImage& framed = images[1];
    for (int i : {0, 1}) {
        EXPECT_EQ(framed.pixel(i, i), select.rgb()) << i;
        EXPECT_EQ(framed.pixel(s - 2 - i, i), select.rgb()) << i;
        EXPECT_EQ(framed.pixel(s / 2, s - 2 - i), select.rgb()) << i;
    }
    EXPECT_EQ(framed.pixel(2, 2), qRgb(46, 46, 46));
    EXPECT_EQ(framed.pixel(s - 4, s / 2), qRgb(46, 46, 46));
    EXPECT_EQ(framed.pixel(3, 3), TexSlots::Colour(1));
    EXPECT_EQ(framed.pixel(s - 1, s - 1), TexSlots::Colour(1));  // the frame ends at s - 2
    EXPECT_EQ(images[0].pixel(0, 0), TexSlots::Colour(0));       // others carry no frame
}

TEST(TextureSelector, FrameIsWiderOnLargeScreensAndRedWithoutASelectColour) {
    TexSlots textures(kTexFirstSlot, 3);
    CTextureSelector selector;
    auto slider = TexSlider(kTexFirstSlot, kTexFirstSlot + 2, kTexFirstSlot);
    const int oldWidth = MP_UI_GetScreenWidth(), oldHeight = MP_UI_GetScreenHeight();
    TexNoColourResolver resolver;
    GUI::SetStyleResolver(&resolver);
    MP_SetFixedSettings(4, 3840, 2160);
    QImage framed;
    TexSelect(selector, slider.get(), [&] {
        framed = TexIconImage(selector, 0, 0);
        selector.reject();
    });
    MP_SetFixedSettings(4, oldWidth, oldHeight);
    GUI::SetStyleResolver(nullptr);
    const int s = framed.width();
    ASSERT_GT(s, 16);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(framed.pixel(i, s / 2), qRgb(255, 0, 0)) << i;
    for (int i : {4, 5}) EXPECT_EQ(framed.pixel(i, s / 2), qRgb(46, 46, 46)) << i;
    EXPECT_EQ(framed.pixel(6, s / 2), TexSlots::Colour(0));
}

TEST(TextureSelector, LargeRangesOfferTheFirstFiftyOnTheLargestGrid) {
    TexSlots textures(kTexFirstSlot, 70, 16);
    CTextureSelector selector;
    auto slider = TexSlider(kTexFirstSlot, kTexFirstSlot + 69, kTexFirstSlot + 60);
    std::vector<int> offered;
    const TexRun run = TexSelect(selector, slider.get(), [&] {
        offered = TexOfferedIds(selector);
        selector.button(4, 9)->click();
    });
    EXPECT_EQ(selector.layoutIndex(), 16);
    EXPECT_EQ(TexShownButtons(selector), 50);
    ASSERT_EQ(offered.size(), 50u);
    EXPECT_EQ(offered.front(), kTexFirstSlot);
    EXPECT_EQ(offered.back(), kTexFirstSlot + 49);
    EXPECT_EQ(run.result, kTexFirstSlot + 49);
}

TEST(TextureSelector, EmptySlotsOfferNothing) {
    TexSlots textures(kTexFirstSlot, 4);
    MP_FreeTexture(kTexFirstSlot + 1);  // a texture that could not be loaded
    CTextureSelector selector;
    auto slider = TexSlider(kTexFirstSlot, kTexFirstSlot + 3, kTexFirstSlot + 1);
    std::vector<int> offered;
    bool emptyDisabled = false;
    const TexRun run = TexSelect(selector, slider.get(), [&] {
        offered = TexOfferedIds(selector);
        emptyDisabled = !selector.button(0, 1)->isEnabled() && selector.button(0, 1)->icon().isNull();
        selector.button(0, 1)->click();  // disabled: nothing happens
        selector.button(0, 2)->click();
    });
    EXPECT_TRUE(emptyDisabled);
    EXPECT_EQ(offered, (std::vector<int>{kTexFirstSlot, kTexFirstSlot + 2, kTexFirstSlot + 3}));
    EXPECT_EQ(run.result, kTexFirstSlot + 2);
}

TEST(TextureSelector, ClosingWithoutAChoiceKeepsTheSliderValue) {
    TexSlots textures(kTexFirstSlot, 5);
    CTextureSelector selector;
    auto slider = TexSlider(kTexFirstSlot, kTexFirstSlot + 4, kTexFirstSlot + 3);
    // A choice first, then a close: the close answers the slider's value, not the old choice.
    EXPECT_EQ(TexSelect(selector, slider.get(), [&] { selector.button(0, 0)->click(); }).result, kTexFirstSlot);
    const TexRun closed = TexSelect(selector, slider.get(), [&] { selector.close(); });
    EXPECT_TRUE(closed.shown);
    EXPECT_EQ(closed.result, kTexFirstSlot + 3);
    EXPECT_EQ(TexSelect(selector, slider.get(), [&] { selector.reject(); }).result, kTexFirstSlot + 3);
}

TEST(TextureSelector, SlidersItCannotOfferAreAnsweredWithoutTheDialog) {
    CTextureSelector selector;
    const struct {
        int minimum, maximum, value;
    } cases[] = {{-3, 5, -1}, {-3, 5, 2}, {-1, -1, -1}};
    for (const auto& c : cases) {
        auto slider = TexSlider(c.minimum, c.maximum, c.value);
        const TexRun run = TexSelect(selector, slider.get(), [] {});
        EXPECT_FALSE(run.shown) << c.minimum << " " << c.value;
        EXPECT_FALSE(selector.isVisible());
        EXPECT_EQ(run.result, c.value);
    }
    EXPECT_EQ(selector.SelectFromSlider(nullptr), -1);
}
