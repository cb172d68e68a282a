// The style engine: token resolution, "stylecode.ini", the main style sheet, the style menus and
// the coloured button styles.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

#include "gui_style.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"
#include "mp_engine.h"

using namespace MainWindowTest;

namespace {

// Each test gets a window built on an empty settings folder, so it begins with the default style.
// Tests either change the live settings and resolve tokens against them, or go through the file
// and the menus.
class StyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        m_pWindow = NewMainWindow();
    }
    void TearDown() override { m_pWindow.reset(); }

    // Only the fields of the live settings change: nothing is stored and no style sheet is
    // applied. That is enough for Resolve(), which works from the current fields at every call.
    void SetStyle(int code, int color, bool border, int fontSize, const QString& family) {
        m_pWindow->styleSettings().code = code;
        m_pWindow->styleSettings().color = color;
        m_pWindow->styleSettings().border = border;
        m_pWindow->styleSettings().fontSize = fontSize;
        m_pWindow->styleSettings().fontFamily = family;
    }
    QString Resolve(const QString& text) { return m_pWindow->resolveStyleTokens(text); }

    std::unique_ptr<HDRMainWindow> m_pWindow;
};

QString StyleFile() { return SettingsFolder() + "stylecode.ini"; }

}  // namespace

TEST_F(StyleTest, TokensOfTheDefaultStyle) {
    // Without "stylecode.ini": the free style 0x5D564F, square corners, font-size step 2.
    EXPECT_EQ(m_pWindow->styleSettings().code, 99);
    // Code 99 selects the free style, and only then does this stored colour count.
    EXPECT_EQ(m_pWindow->styleSettings().color, 0x5D564F);
    // The colours are shares of 0x5D564F, cut to whole numbers per channel. The background is 40
    // percent: 93, 86 and 79 become 37, 34 and 31, which is 25221f. The main colour is 80 percent
    // and gives 4a443f. The last case shows that tokens are matched with their case.
    const struct {
        const char* token;
        const char* value;
    } cases[] = {
        {"STYLE_BACKGROUND", "25221f"},     {"STYLE_BACKGROUND+2", "2e2b27"}, {"STYLE_BACKGROUND+9", "5d564f"},
        {"STYLE_BORDERCOLOR", "171513"},    {"STYLE_MAINCOLOR", "4a443f"},    {"STYLE_TEXTCOLOR", "acacac"},
        {"STYLE_BORDERRADIUS", "1px"},      {"STYLE_BORDERRADIUS+1", "6px"},  {"STYLE_PROBARTEXTCOL", "f1e7df"},
        {"STYLE_SELECTCOLOR", "59b02f"},    {"STYLE_TEXTRGBCOLOR", "172,172,172"},
        {"STYLE_FONTSIZEMENU", "17px"},     {"STYLE_FONTSIZEHEADLINE", "14px"},
        {"STYLE_FONTFAMILY", ""},           {"style_background", "style_background"},
    };
    for (const auto& c : cases) EXPECT_EQ(Resolve(c.token), c.value) << c.token;
    // Suffixed tokens are never read as the bare token followed by the suffix.
    EXPECT_EQ(Resolve("#STYLE_BACKGROUND+2 #STYLE_BACKGROUND"), "#2e2b27 #25221f");
    // Without a chosen font the token becomes nothing, and the quotes around it stay.
    EXPECT_EQ(Resolve("font-family: \"STYLE_FONTFAMILY\";"), "font-family: \"\";");
    // The engine's display colours follow the style.
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x25221f);
    // The shade is 55 percent of the free colour: 51, 47 and 43, or 332f2b. Background and
    // highlight equal the colours that STYLE_BACKGROUND and STYLE_MAINCOLOR resolve to.
    EXPECT_EQ(MP_UI_GetShadeColor(), 0x332f2b);
    EXPECT_EQ(MP_UI_GetHighlightColor(), 0x4a443f);
}

TEST_F(StyleTest, PresetsFontStepsAndScreenWidths) {
    // With a preset the colour passed here has no effect; the results come from the grey of the
    // preset itself, 0xBFBFBF. Its 191 gives 152 at 80 percent, which is the 989898 below, and 219
    // at 115 percent, which is dbdbdb.
    SetStyle(3, 0x123456, true, 4, "DejaVu Sans");
    EXPECT_EQ(Resolve("STYLE_BACKGROUND"), "989898");
    EXPECT_EQ(Resolve("STYLE_TEXTCOLOR"), "4c4c4c");
    EXPECT_EQ(Resolve("STYLE_MAINCOLOR+5"), "dbdbdb");
    EXPECT_EQ(Resolve("STYLE_PROBARTEXTCOL"), "212121");
    EXPECT_EQ(Resolve("STYLE_BORDERRADIUS"), "1px");  // presets never round their corners
    EXPECT_EQ(Resolve("STYLE_FONTFAMILY"), "DejaVu Sans");
    EXPECT_EQ(Resolve("STYLE_FONTSIZEMENU"), "24px");

    // The same colour as the default, but now with rounded corners and with a font step that does
    // not exist.
    SetStyle(99, 0x5D564F, true, 7, QString());
    EXPECT_EQ(Resolve("STYLE_BORDERRADIUS"), "6px");
    EXPECT_EQ(Resolve("STYLE_BORDERRADIUS-3"), "4px");
    // No size belongs to step 7, so its token stays in the text unchanged, while the font token in
    // the same text is still replaced by nothing.
    EXPECT_EQ(Resolve("STYLE_FONTSIZEMENU STYLE_FONTFAMILY."), "STYLE_FONTSIZEMENU .");

    // A colour with leading zeros must still come out with all six digits.
    SetStyle(99, 0x00000f, false, 2, QString());
    EXPECT_EQ(Resolve("STYLE_BACKGROUND+9"), "00000f");
    // A channel is capped after scaling: 230 * 1.15 is 264.5 and ends at 255. Without the cap the
    // hex text would no longer have two digits per channel.
    EXPECT_EQ(GUI::CDefaultStyleResolver::ColorToHexString(230, 230, 230, 1.15f), "ffffff");
    EXPECT_EQ(GUI::CDefaultStyleResolver::ColorToRgbString(100, 50, 0, 0.5f), "50,25,0");

    MP_SetFixedSettings(4, 3840, 2160);
    SetStyle(99, 0x5D564F, false, 2, QString());
    EXPECT_EQ(Resolve("STYLE_FONTSIZEMENU"), "21px");
    // Neither the window nor the style is renewed here, so the width must be looked up at each
    // resolution. The larger fonts begin at exactly 3840.
    MP_SetFixedSettings(4, 3839, 2160);
    EXPECT_EQ(Resolve("STYLE_FONTSIZEMENU"), "17px");
    // Later tests expect the small sizes, so the screen is set back.
    MP_SetFixedSettings(4, 1920, 1080);
}

TEST_F(StyleTest, MainStyleSheetUsesTheTokensAndResolvesCompletely) {
    QFile file(":/styles/style_flat_tw.css");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The bare tokens are searched with their semicolon, since "#STYLE_BACKGROUND" alone would
    // also be found inside "#STYLE_BACKGROUND+1".
    for (const char* token :
         {"#STYLE_BACKGROUND+9", "#STYLE_BACKGROUND+6", "#STYLE_BACKGROUND+5", "#STYLE_BACKGROUND+4",
          "#STYLE_BACKGROUND+3", "#STYLE_BACKGROUND+2", "#STYLE_BACKGROUND+1", "#STYLE_BACKGROUND;",
          "#STYLE_BORDERCOLOR+3", "#STYLE_BORDERCOLOR+1", "#STYLE_BORDERCOLOR;", "#STYLE_BOXCOLOR+1",
          "#STYLE_BOXCOLOR;", "#STYLE_PROBARTEXTCOL", "#STYLE_TEXTCOLOR-9", "#STYLE_TEXTCOLOR-4", "#STYLE_TEXTCOLOR-1",
          "#STYLE_TEXTCOLOR+1", "#STYLE_TEXTCOLOR;", "rgba(STYLE_TEXTRGBCOLOR,102)", "#STYLE_MAINCOLOR-2",
          "#STYLE_MAINCOLOR-1", "#STYLE_MAINCOLOR+1", "#STYLE_MAINCOLOR+2", "#STYLE_MAINCOLOR+3", "#STYLE_MAINCOLOR+5",
          "#STYLE_MAINCOLOR;", "STYLE_BORDERRADIUS-3", "STYLE_BORDERRADIUS-2", "STYLE_BORDERRADIUS-1",
          "STYLE_BORDERRADIUS+1", "STYLE_BORDERRADIUS;", "STYLE_FONTSIZEMENU", "STYLE_FONTSIZETOOLTIP",
          "STYLE_FONTSIZEHEADLINE", "STYLE_FONTSIZESPINBOX", "\"STYLE_FONTFAMILY\"", ":/checkbox_checked.png",
          ":/combobox_downarrow.png", ":/combobox_downarrow_open.png"})
        EXPECT_TRUE(text.contains(QLatin1String(token))) << token;
    // This is the sheet the window applied to itself at start, so the check covers the real path
    // and not a separate call of the resolver.
    const QString resolved = m_pWindow->styleSheet();
    EXPECT_FALSE(resolved.contains("STYLE_"));
    EXPECT_TRUE(resolved.contains("#25221f"));
    // Every colour after "#" is a six-digit colour after resolution.
    QRegularExpression colour("#([0-9a-zA-Z+\\-]+)");
    for (auto it = colour.globalMatch(resolved); it.hasNext();) {
        const QString value = it.next().captured(1);
        // The second pattern lets object names through, which style sheets also introduce with
        // "#".
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{6}$").match(value).hasMatch() ||
                    QRegularExpression("^[A-Za-z_]").match(value).hasMatch())
            << value.toStdString();
    }
    // The sheet only names these images, and resolving its tokens does not reveal a missing one.
    // They are therefore looked up in the resources, including the hover, pressed and disabled
    // variants.
    for (const char* image :
         {":/checkbox_checked.png", ":/checkbox_checked_hover.png", ":/checkbox_checked_pressed.png",
          ":/checkbox_checked_disabled.png", ":/combobox_downarrow.png", ":/combobox_downarrow_hover.png",
          ":/combobox_downarrow_pressed.png", ":/combobox_downarrow_disabled.png", ":/combobox_downarrow_open.png"})
        EXPECT_TRUE(QFile::exists(image)) << image;
}

TEST_F(StyleTest, SettingsFileIsReadKeyByKey) {
    WriteFile(StyleFile(), "[General]\nstylecode=99\n");
    EXPECT_EQ(m_pWindow->StyleCodeFromFolderSettings(), 99);
    // The reading functions do not supply the default style: a missing colour is 0 and not
    // 0x5D564F, a missing font step 0 and not 2.
    EXPECT_EQ(m_pWindow->StyleColorFromFolderSettings(), 0);  // missing keys read as 0, false, empty
    EXPECT_FALSE(m_pWindow->StyleBorderFromFolderSettings());
    EXPECT_EQ(m_pWindow->StyleFontSizeFromFolderSettings(), 0);

    // One call has to do both, write all five keys and take the values over into the live
    // settings, which is checked below.
    m_pWindow->storeStyleSettings(5, 0x6F5F5F, true, 3, "DejaVu Sans");
    QSettings settings(StyleFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value("stylecode").toString(), "5");
    EXPECT_EQ(settings.value("stylecolor").toInt(), 0x6F5F5F);
    EXPECT_EQ(settings.value("styleborder").toString(), "true");
    EXPECT_EQ(settings.value("stylefontsize").toInt(), 3);
    EXPECT_EQ(settings.value("stylefontfamily").toString(), "DejaVu Sans");
    EXPECT_EQ(m_pWindow->styleSettings().code, 5);
    // The capture starts only now, so the text can come only from the reading call that follows.
    // The colour is logged in hex.
    CCoutCapture capture;
    EXPECT_EQ(m_pWindow->StyleColorFromFolderSettings(), 0x6F5F5F);
    EXPECT_NE(capture.Text().find("StyleColorFromFolderSettings: 6f5f5f\n"), std::string::npos);
}

TEST_F(StyleTest, MenusFollowTheStyle) {
    // Changing the fields does not touch the menus; they follow only through the two update calls.
    m_pWindow->styleSettings().code = 2;
    m_pWindow->styleSettings().fontSize = 0;
    m_pWindow->styleSettings().fontFamily = "DejaVu Sans";
    m_pWindow->updateStyleMenu();
    m_pWindow->updateFontSizeMenu();
    // Codes count from 0 and the entries from 1, so code 2 is "StyleSheet 3" and font step 0
    // belongs to "fontSize1Act".
    EXPECT_EQ(m_pWindow->findChild<QMenu*>("m_pStyleMenu")->title(), "Styles... (StyleSheet 3)");
    EXPECT_EQ(m_pWindow->findChild<QMenu*>("m_pFontFamilyMenu")->title(), "Font... (DejaVu Sans)");
    EXPECT_TRUE(m_pWindow->actionByName("styleSheet3Act")->isChecked());
    EXPECT_FALSE(m_pWindow->actionByName("styleSheetFreeAct")->isChecked());
    EXPECT_TRUE(m_pWindow->actionByName("fontSize1Act")->isChecked());
    EXPECT_FALSE(m_pWindow->actionByName("fontSize3Act")->isChecked());
    EXPECT_FALSE(m_pWindow->findChild<QMenu*>("m_pStyleMenu")->icon().isNull());

    // Choosing a preset from the menu stores it and restyles the window.
    m_pWindow->actionByName("styleSheet4Act")->trigger();
    EXPECT_EQ(m_pWindow->styleSettings().code, 3);
    // Choosing a preset stores its own colour along with its code, replacing the free one.
    EXPECT_EQ(QSettings(StyleFile(), QSettings::IniFormat).value("stylecolor").toInt(), 0xBFBFBF);
    // 80 percent of 0xBF, that is of 191, is 152 or 0x98: the window already wears the new
    // background.
    EXPECT_TRUE(m_pWindow->styleSheet().contains("#989898"));
    EXPECT_TRUE(m_pWindow->actionByName("styleSheet4Act")->isChecked());
    m_pWindow->actionByName("fontSize5Act")->trigger();
    EXPECT_EQ(QSettings(StyleFile(), QSettings::IniFormat).value("stylefontsize").toInt(), 4);
    EXPECT_TRUE(m_pWindow->styleSheet().contains("24px"));
    // The same entry again changes nothing but keeps its check mark.
    m_pWindow->actionByName("fontSize5Act")->trigger();
    // Triggering a checkable action outside an exclusive group flips its mark, so a second choice
    // of the same entry could clear it unless the menu sets it again.
    EXPECT_TRUE(m_pWindow->actionByName("fontSize5Act")->isChecked());
}

TEST_F(StyleTest, DamagedSettingsFileFallsBackToDefaultsAndIsRewrittenOnClose) {
    // The old window is released before the damaged file is put in place, and the new one then
    // meets it during its start.
    m_pWindow.reset();
    ClearSettingsFolder();
    // The line with code 3 looks readable, but the file as a whole is not, so the style must
    // become 99 and not 3.
    WriteFile(StyleFile(), QByteArray("[General\nstylecode=3\n\x01\x02\x03 no key here\n"));
    std::string log;
    // The messages appear while the window is being built, so NewMainWindow() hands them over
    // through the pointer.
    m_pWindow = NewMainWindow(&log);
    EXPECT_NE(log.find("stylecode.ini unreadable, using defaults"), std::string::npos) << log;
    EXPECT_EQ(m_pWindow->styleSettings().code, 99);
    EXPECT_EQ(m_pWindow->styleSettings().color, 0x5D564F);
    EXPECT_EQ(m_pWindow->styleSettings().fontSize, 2);
    // The defaults reach the disk only on closing, so the window has to be closed before the file
    // is examined.
    CloseAndDestroy(m_pWindow);
    QSettings settings(StyleFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.status(), QSettings::NoError);
    EXPECT_EQ(settings.value("stylecode").toInt(), 99);
    EXPECT_EQ(settings.value("stylecolor").toInt(), 0x5D564F);
    EXPECT_EQ(settings.value("stylefontsize").toInt(), 2);
    EXPECT_FALSE(ReadFile(StyleFile()).contains("no key here"));
}

TEST_F(StyleTest, ButtonStyles) {
    // A null button has to be accepted by all three functions without any effect.
    m_pWindow->setGreenButtonStyle(nullptr);
    m_pWindow->setRedButtonStyle(nullptr);
    m_pWindow->SetGreenButtonStyleFromMainColor(nullptr);

    QPushButton button;
    m_pWindow->setRedButtonStyle(&button);
    EXPECT_TRUE(button.styleSheet().contains("#8f6f6f"));
    EXPECT_FALSE(button.styleSheet().contains("STYLE_"));
    // The green button from the main colour: its normal and hover colours follow the background.
    const int background = MP_UI_GetBackgroundColor();
    // Against black the expected numbers are easy to follow: they are 35 percent of the green 111,
    // 143, 111 for the normal state and 80 percent for hover, cut to 38, 50, 38 and 88, 114, 88.
    MP_UI_SetBackgroundColor(0x000000);
    m_pWindow->SetGreenButtonStyleFromMainColor(&button);
    // The colours are already fixed as text in the button's sheet, so the background can be
    // restored before the checks.
    MP_UI_SetBackgroundColor(background);
    const QString style = button.styleSheet();
    EXPECT_TRUE(style.contains("QPushButton { background-color: rgb(38, 50, 38);"));
    EXPECT_TRUE(style.contains("QPushButton:hover { background-color: rgb(88, 114, 88);"));
    // The checked state uses the plain green 111, 143, 111, and hovering over it brightens it by a
    // tenth to 122, 157, 122.
    EXPECT_TRUE(style.contains("QPushButton:hover:checked { background-color: rgb(122, 157, 122);"));
    EXPECT_TRUE(style.contains("QPushButton:checked { background-color: rgb(111, 143, 111);"));
    // The widget layer's green buttons go through the main window's style.
    GUI::StyleResolver().SetGreenButtonStyle(&button);
    EXPECT_TRUE(button.styleSheet().contains("#6f8f6f"));
    // This is the main colour of the default style, so the sheet was resolved with the settings of
    // the main window.
    EXPECT_TRUE(button.styleSheet().contains("#4a443f"));
}

TEST_F(StyleTest, StartPageCarriesTheBackgroundColour) {
    // This colour belongs to no style, so it can reach the page only from the engine. Its first
    // digit is 0, which shows that the page keeps all six digits.
    MP_UI_SetBackgroundColor(0x0A0B0C);
    // The page is a finished text, so a new background shows only after it is built again.
    m_pWindow->buildStartPage();
    EXPECT_EQ(m_pWindow->windowTexts().start,
              "<html><body bgcolor=\"#0a0b0c\"><center> <p><img src=\"images/lumorabackpro.png\" ></p></center>");
}
