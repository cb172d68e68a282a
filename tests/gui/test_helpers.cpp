/*
 * Checks the drawing, text and scaling helpers of the GUI namespace, then the resolver that turns
 * STYLE_ tokens into colours, sizes and font names. Drawing tests paint into small QImages and
 * read single pixels back, so the expected coordinates follow from the geometry passed in.
 * Screen-dependent results are tested under a CScreenWidthScope. The installed style resolver is
 * shared by the whole program, so the test that replaces it must put the default back before it
 * ends.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPushButton>

#include "gui_helpers.h"
#include "gui_style.h"
#include "gui_test_support.h"

namespace {

using TestSupport::CScreenWidthScope;

TEST(GuiHelpers, ScaleForScreenAndZoomByScreenClass) {
    struct SCase {
        int width, size;
        float factor;
        int scaled;
        // The factor scales just the growth, not the base size: 40 + 40 * 0.25 * 1.5 = 55 at width
        // 3840, and 40 + 40 * 0.08 * 1.5 = 44.8, rounded to 45, at 2560. Width 1920 adds nothing.
        float maxZoom;
    } cases[] = {{3840, 100, 1.0f, 125, 20.0f}, {2560, 100, 1.0f, 108, 15.0f}, {1920, 100, 1.0f, 100, 10.0f},
                 {3840, 40, 1.5f, 55, 20.0f},   {2560, 40, 1.5f, 45, 15.0f},   {1920, 40, 1.5f, 40, 10.0f}};
    for (const SCase& c : cases) {
        // The scope lives for one pass of the loop, so the width of one row does not reach the
        // next.
        CScreenWidthScope screen(c.width);
        EXPECT_EQ(GUI::ScaleForScreen(c.size, c.factor), c.scaled) << c.width << " " << c.size;
        EXPECT_EQ(GUI::GetMaxZoomFactor(), c.maxZoom);
    }
    EXPECT_EQ(GUI::GetMinZoomFactor(), 1.0f);
}

TEST(GuiHelpers, RectSizeTests) {
    EXPECT_TRUE(GUI::RectExceedsSize(QRect(0, 0, 11, 11), QSize(10, 10)));
    // One longer side is not enough: the height of 11 exceeds 10, but the width does not.
    EXPECT_FALSE(GUI::RectExceedsSize(QRect(0, 0, 10, 11), QSize(10, 10)));
    EXPECT_TRUE(GUI::RectCoversSize(QRect(0, 0, 10, 10), QSize(10, 10)));
    // A default QRect has width and height 0, which would match the size 0 x 0 by comparison
    // alone; it must still be refused.
    EXPECT_FALSE(GUI::RectCoversSize(QRect(), QSize(0, 0)));
    EXPECT_TRUE(GUI::IsLeftButton(Qt::LeftButton));
    EXPECT_TRUE(GUI::IsRightButton(Qt::RightButton));
    EXPECT_TRUE(GUI::HasLeftButton(Qt::LeftButton | Qt::RightButton));
    QPixmap empty;
    EXPECT_FALSE(GUI::IsPixmapValid(&empty));
    EXPECT_FALSE(GUI::IsPixmapValid(nullptr));
}

TEST(GuiHelpers, ElideAndTranslateTexts) {
    // The limit of 5 counts characters kept from the text, not the marker: 2 from the front and 3
    // from the back give a result of 8 characters.
    EXPECT_EQ(GUI::ElideMiddle("abcdefgh", "...", 5), "ab...fgh");
    EXPECT_EQ(GUI::ElideMiddle("abcdefgh", "...", 1), "");
    EXPECT_EQ(GUI::ElideMiddle("abc", "...", 3), "abc");
    // Empty parts survive the split, so "a", "" and "b" are joined with two plus signs.
    EXPECT_EQ(GUI::TranslateParts("ctx", "a;;b", ";", "+"), "a++b");
    EXPECT_EQ(GUI::TranslateParts("ctx", "a;b", ";", ""), "ab");
    EXPECT_EQ(GUI::TranslateParts("", "a;b", ";", "+"), "");
    EXPECT_EQ(GUI::Translate("ctx", "Schärfe"), "Schärfe");
    EXPECT_EQ(GUI::Translate("", "x"), "");

    QFont font;
    const QString text = "/home/benutzer/Bilder/Urlaub/Belichtungsreihe_0001.tif";
    const QString elided = GUI::ElideTextToWidth(text, "...", font, 150);
    EXPECT_TRUE(elided.contains("..."));
    // Two average character widths are held back from the 150 pixels, so the elided text must fit
    // the smaller width.
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(elided), 150 - 2 * QFontMetrics(font).averageCharWidth());
    EXPECT_EQ(GUI::ElideTextToWidth(text, "...", font, 1), "");
    EXPECT_EQ(GUI::ElideTextToWidth("kurz", "...", font, 400), "kurz");
}

TEST(GuiHelpers, CheckerboardCells) {
    QImage image(100, 50, QImage::Format_ARGB32);
    EXPECT_TRUE(GUI::PaintCheckerboard(image, 24, Qt::white, Qt::black));  // 100 / 24 < 16: cells of 16
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    // With cells of 16, columns 16 to 31 form the second cell and column 32 starts the third. The
    // colours also swap from row to row, which makes (0, 16) black.
    EXPECT_EQ(image.pixelColor(16, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(31, 15), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(32, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 16), QColor(Qt::black));
    EXPECT_FALSE(GUI::PaintCheckerboard(image, 0, Qt::white, Qt::black));
    EXPECT_FALSE(GUI::PaintCheckerboard(image, 4, QColor(), Qt::black));
    QImage null;
    EXPECT_FALSE(GUI::PaintCheckerboard(null, 4, Qt::white, Qt::black));
}

TEST(GuiHelpers, ColorWheelHues) {
    QImage image(101, 101, QImage::Format_ARGB32);
    ASSERT_TRUE(GUI::PaintColorWheel(image, 10.0f, 0.0f, {1.0f, 0.0f}, 1.0f, true, true));
    // The samples lie near the top, right, bottom and left of the wheel: hue starts at 0 at the
    // top and grows clockwise by 90 per quarter.
    const QColor top = image.pixelColor(51, 15);
    EXPECT_NEAR(top.hsvHueF(), 0.0, 0.02);
    EXPECT_GT(top.red(), 200);
    EXPECT_NEAR(image.pixelColor(85, 51).hsvHue(), 90, 2);
    EXPECT_NEAR(image.pixelColor(51, 85).hsvHue(), 180, 2);
    EXPECT_NEAR(image.pixelColor(15, 51).hsvHue(), 270, 2);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0, 255));  // outside: cleared opaque black
    EXPECT_LT(image.pixelColor(51, 51).saturationF(), 0.05);  // centre: inner saturation 0

    QImage ring(101, 101, QImage::Format_ARGB32);
    ASSERT_TRUE(GUI::PaintColorWheel(ring, 6.0f, 30.0f, {1.0f, 0.1f}, 1.0f, true, false));
    EXPECT_EQ(ring.pixelColor(51, 51).alpha(), 0);  // inside the hole: left cleared and transparent
    // Half of 101 pixels is 50.5, so a margin of 60 leaves a negative radius.
    EXPECT_FALSE(GUI::PaintColorWheel(ring, 60.0f, 0.0f, {1.0f, 0.0f}, 1.0f, true, true));  // no radius left
}

TEST(GuiHelpers, GreyConversion) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 128));
    ASSERT_TRUE(GUI::ConvertImageToGrey(image));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 255, 255, 255));
    // Full green comes out as 127, about half, where the usual 0.587 luma weight would give 150.
    // Alpha stays at 128.
    EXPECT_EQ(image.pixel(1, 0), qRgba(127, 127, 127, 128));
    // Three pixels take 9 bytes, padded to 12 by the 4-byte row alignment of QImage. That equals 3
    // * 4, so the row length alone can't tell this format from a 32-bit one.
    QImage rgb888(3, 1, QImage::Format_RGB888);
    rgb888.fill(Qt::green);
    EXPECT_TRUE(GUI::ConvertImageToGrey(rgb888));
    EXPECT_EQ(rgb888.pixelColor(0, 0), QColor(Qt::green));  // rows of 12 bytes, but 24-bit pixels: unchanged
    QImage null;
    EXPECT_FALSE(GUI::ConvertImageToGrey(null));
}

TEST(GuiHelpers, ShadowedFiguresDrawShadowFirstAndKeepThePainter) {
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 1));
    GUI::DrawShadowedLine(painter, QLine(5, 5, 30, 5), 0);
    GUI::DrawShadowedCross(painter, QPointF(20, 25), 8.0f, 0);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    GUI::DrawShadowedCircle(painter, QPoint(20, 20), 0, 3);  // radius 0 draws nothing
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::red));
    // The shadow lies one pixel below the line, while the row above stays white.
    EXPECT_EQ(image.pixelColor(10, 6), GUI::kShadowColor);
    EXPECT_EQ(image.pixelColor(10, 4), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(20, 25), QColor(Qt::red));
    // This fits diagonal arms with a shadow moved one pixel right and down: its centre is (21,
    // 26), and the arm rising to the right passes through (22, 25).
    EXPECT_EQ(image.pixelColor(22, 25), GUI::kShadowColor);

    QImage frame(10, 10, QImage::Format_ARGB32);
    frame.fill(Qt::white);
    QPainter p2(&frame);
    GUI::DrawRectOutline(p2, QRect(0, 0, 10, 10), Qt::blue);
    p2.end();
    // QPainter::drawRect with a one-pixel pen would put the far edges at 10, outside the image.
    // The outline must stay within the rectangle, so its last pixel is (9, 9).
    EXPECT_EQ(frame.pixelColor(9, 9), QColor(Qt::blue));
    EXPECT_EQ(frame.pixelColor(5, 5), QColor(Qt::white));
}

TEST(StyleResolver, DefaultStyleValues) {
    struct SCase {
        const char* token;
        const char* value;
    } cases[] = {{"STYLE_BACKGROUND", "25221f"},  {"STYLE_BACKGROUND+2", "2e2b27"}, {"STYLE_BACKGROUND+9", "5d564f"},
                 {"STYLE_BORDERCOLOR", "171513"}, {"STYLE_MAINCOLOR", "4a443f"},    {"STYLE_TEXTCOLOR", "acacac"},
                 {"STYLE_BORDERRADIUS", "1px"},   {"STYLE_SELECTCOLOR", "59b02f"},  {"STYLE_FONTSIZEHEADLINE", "14px"},
                 {"STYLE_BOXCOLOR", "2e2b27"},    {"STYLE_TEXTCOLOR-4", "9a9a9a"}};
    for (const SCase& c : cases) EXPECT_EQ(GUI::ResolveStyleTokens(c.token), c.value) << c.token;
    // The token with its suffix has to be matched as a whole: replacing the bare name first would
    // leave "25221f+2". The resolved text has no "#", so the style sheet supplies it.
    EXPECT_EQ(GUI::ResolveStyleTokens("a: #STYLE_BACKGROUND+2; b: #STYLE_BACKGROUND;"), "a: #2e2b27; b: #25221f;");
    EXPECT_EQ(GUI::ResolveStyleTokens("style_background"), "style_background");
    CScreenWidthScope large(3840);
    EXPECT_EQ(GUI::ResolveStyleTokens("STYLE_FONTSIZEHEADLINE"), "16px");
}

TEST(StyleResolver, OtherStylesAndInstalledResolver) {
    const GUI::CDefaultStyleResolver light(191, 191, 191, true, 7, "Serif");
    EXPECT_EQ(light.ResolveStyleTokens("STYLE_BACKGROUND"), "989898");
    EXPECT_EQ(light.ResolveStyleTokens("STYLE_TEXTCOLOR"), "4c4c4c");
    EXPECT_EQ(light.ResolveStyleTokens("STYLE_MAINCOLOR+5"), "dbdbdb");
    EXPECT_EQ(light.ResolveStyleTokens("STYLE_PROBARTEXTCOL"), "212121");
    EXPECT_EQ(light.ResolveStyleTokens("STYLE_FONTSIZEMENU STYLE_FONTFAMILY"), "STYLE_FONTSIZEMENU Serif");
    // 230 * 1.15 = 264.5 is capped at 255 (ff), and 15 * 1.15 = 17.25 becomes 17 (11). Zero is
    // padded to two digits.
    EXPECT_EQ(GUI::CDefaultStyleResolver::ColorToHexString(230, 0, 15, 1.15f), "ff0011");

    class CUpper : public GUI::IStyleResolver {
    public:
        // The replacement runs on a copy, as the argument is const. Other tokens pass through
        // unchanged, which the failing colour lookup below relies on.
        QString ResolveStyleTokens(const QString& s) const override { return QString(s).replace("STYLE_X", "abcdef"); }
    } upper;
    GUI::SetStyleResolver(&upper);
    QColor c;
    EXPECT_TRUE(GUI::ResolveStyleColor("STYLE_X", c));
    EXPECT_EQ(c, QColor(0xab, 0xcd, 0xef));
    EXPECT_FALSE(GUI::ResolveStyleColor("STYLE_BORDERCOLOR", c));  // unresolved: not a number
    // The resolver was installed by address and upper is a local object, so it must be taken out
    // before the test returns. Passing null brings the default colours back.
    GUI::SetStyleResolver(nullptr);
    EXPECT_TRUE(GUI::ResolveStyleColor("STYLE_BORDERCOLOR", c));
    EXPECT_EQ(c, QColor(0x17, 0x15, 0x13));
}

TEST(StyleResolver, GreenHighlightStyles) {
    QPushButton button;
    GUI::StyleResolver().SetGreenButtonStyle(&button);
    EXPECT_TRUE(button.styleSheet().contains("#6f8f6f"));
    EXPECT_FALSE(button.styleSheet().contains("STYLE_"));
    GUI::StyleResolver().SetGreenButtonStyleFromMainColor(&button);
    // The same green in decimal: 6f is 111 and 8f is 143.
    EXPECT_TRUE(button.styleSheet().contains("rgb(111, 143, 111)"));
    // A null button must be accepted; the test passes if the call simply returns.
    GUI::StyleResolver().SetGreenButtonStyle(nullptr);
}

}  // namespace
