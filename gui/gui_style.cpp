/*
 * Turns style sheets with STYLE_ tokens into finished ones by plain text replacement. A resolver
 * holds one base colour, a corner choice, a font step and a family; the tables give a factor or a
 * size for each token, and two passes put in first colours and radii, then fonts. Free functions
 * such as ResolveStyleColor go through the resolver returned by StyleResolver(), which is the
 * installed one or a built-in default. The button setters of IStyleResolver instead build a token
 * text and resolve it through their own object, so a derived resolver colours its buttons with its
 * own values.
 */
#include "gui_style.h"

#include <QPushButton>
#include <QScreen>

#include "core/mp_settings.h"

namespace GUI {

namespace {

// One colour token and its two brightness factors, for dark and for light styles. With fromGrey
// the factor scales the mean of the three base channels, which gives a neutral grey; otherwise it
// scales the channels one by one and keeps the hue.
struct SColorToken {
    const char* name;
    bool fromGrey;
    float dark;
    float light;
};

// Every token with a suffix comes before the bare token it starts with.
const SColorToken kBackgroundTokens[] = {
    {"STYLE_BACKGROUND+9", false, 1.0f, 0.89f}, {"STYLE_BACKGROUND+6", false, 0.8f, 0.86f},
    {"STYLE_BACKGROUND+5", false, 0.65f, 0.85f}, {"STYLE_BACKGROUND+4", false, 0.6f, 0.84f},
    {"STYLE_BACKGROUND+3", false, 0.55f, 0.83f}, {"STYLE_BACKGROUND+2", false, 0.5f, 0.82f},
    {"STYLE_BACKGROUND+1", false, 0.45f, 0.81f}, {"STYLE_BACKGROUND", false, 0.4f, 0.8f},
    {"STYLE_BORDERCOLOR+3", false, 0.38f, 0.73f}, {"STYLE_BORDERCOLOR+2", false, 0.37f, 0.72f},
    {"STYLE_BORDERCOLOR+1", false, 0.36f, 0.71f}, {"STYLE_BORDERCOLOR", false, 0.25f, 0.7f},
};
// The order matters here as in the table above. With the bare token first, "STYLE_BOXCOLOR+1"
// would become "2e2b27+1" in the default style, which is no colour.
const SColorToken kBoxTokens[] = {
    {"STYLE_BOXCOLOR+1", false, 0.51f, 0.91f},
    {"STYLE_BOXCOLOR-1", false, 0.49f, 0.89f},
    {"STYLE_BOXCOLOR", false, 0.5f, 0.9f},
};
// The dark factors lie above 1 and the light ones below, so text contrasts with the base colour.
// In the default style the grey is 86, and the bare token gives 172, or "acacac".
const SColorToken kTextTokens[] = {
    {"STYLE_TEXTCOLOR-9", true, 1.55f, 0.31f}, {"STYLE_TEXTCOLOR-8", true, 1.6f, 0.32f},
    {"STYLE_TEXTCOLOR-4", true, 1.8f, 0.36f},  {"STYLE_TEXTCOLOR-1", true, 1.95f, 0.39f},
    {"STYLE_TEXTCOLOR+1", true, 2.05f, 0.41f}, {"STYLE_TEXTCOLOR+2", true, 2.1f, 0.42f},
    {"STYLE_TEXTCOLOR", true, 2.0f, 0.4f},
};
// Light factors above 1 can push a bright channel past 255, where ScaleChannel clamps it: 240 *
// 1.15 is 276 and becomes 255.
const SColorToken kMainTokens[] = {
    {"STYLE_MAINCOLOR-2", false, 0.78f, 0.98f}, {"STYLE_MAINCOLOR-1", false, 0.79f, 0.99f},
    {"STYLE_MAINCOLOR+1", false, 0.81f, 1.01f}, {"STYLE_MAINCOLOR+2", false, 0.82f, 1.02f},
    {"STYLE_MAINCOLOR+3", false, 0.83f, 1.03f}, {"STYLE_MAINCOLOR+5", false, 0.93f, 1.15f},
    {"STYLE_MAINCOLOR", false, 0.8f, 1.0f},
};

// Corner radius of one token in a rounded and in a square style. The values carry their unit, so
// the style sheet must not add "px" after the token.
struct SRadiusToken {
    const char* name;
    const char* rounded;
    const char* square;
};
const SRadiusToken kRadiusTokens[] = {
    {"STYLE_BORDERRADIUS-3", "4px", "0px"}, {"STYLE_BORDERRADIUS-2", "5px", "0px"},
    {"STYLE_BORDERRADIUS-1", "5px", "1px"}, {"STYLE_BORDERRADIUS+1", "6px", "6px"},
    {"STYLE_BORDERRADIUS", "6px", "1px"},
};

// Font-size tokens by step 0..4: below 3840 pixels / from 3840 pixels.
const char* const kFontTokenNames[4] = {"STYLE_FONTSIZEMENU", "STYLE_FONTSIZETOOLTIP", "STYLE_FONTSIZEHEADLINE",
                                        "STYLE_FONTSIZESPINBOX"};
// Indexed by font step, then by token in the order of kFontTokenNames, then by screen column. The
// second index ties both arrays together, so reorder them only together.
const char* const kFontSizes[5][4][2] = {
    {{"11px", "14px"}, {"10px", "16px"}, {"10px", "12px"}, {"11px", "12px"}},
    {{"14px", "17px"}, {"12px", "17px"}, {"12px", "14px"}, {"12px", "14px"}},
    {{"17px", "21px"}, {"14px", "18px"}, {"14px", "16px"}, {"13px", "16px"}},
    {{"20px", "24px"}, {"16px", "19px"}, {"15px", "18px"}, {"13px", "18px"}},
    {{"24px", "28px"}, {"18px", "20px"}, {"16px", "20px"}, {"14px", "20px"}},
};

// The cast drops the fraction instead of rounding: 93 * 0.4 is 37.2 and gives 37. The clamp keeps
// a channel within its two hexadecimal digits; without it an overflow would carry into the
// neighbouring channel in ColorToHexString.
int ScaleChannel(int c, float factor) {
    int v = static_cast<int>(static_cast<float>(c) * factor);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

QString Rgb(int r, int g, int b) { return QString::asprintf("rgb(%d, %d, %d)", r, g, b); }

// Installed resolver, not owned; null selects the default in StyleResolver().
const IStyleResolver* g_pStyleResolver = nullptr;

}  // namespace

// Both arguments are inserted as they are, so they may be a colour or a gradient, and a
// hexadecimal colour or colour token must bring its own "#".
static QString ButtonStateStyle(const QString& normalBackground, const QString& normalBorder) {
    return "QPushButton { background-color: " + normalBackground + "; border: 1px solid " + normalBorder +
           "; border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }";
}

QString VerticalGradient(const QString& top, const QString& bottom) {
    return "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 " + top + ", stop: 1 " + bottom + ")";
}

// The six states of a highlight button; the normal state's colours are given.
QString HighlightButtonStyle(const QString& normalBackground, const QString& normalBorder, const QString& hover,
                             const QString& hoverBorder, const QString& hoverChecked, const QString& checked) {
    // The order of the rules counts. Among rules with a single state the later one wins, so
    // checked overrides hover, and pressed overrides both. The hover:checked rule names two
    // states, is therefore more specific, and wins over the single-state rules wherever it stands.
    QString s = ButtonStateStyle(normalBackground, normalBorder);
    s += " QPushButton:disabled { background-color: " + VerticalGradient("#STYLE_BACKGROUND+4", "#STYLE_BACKGROUND+5") +
         "; border: 1px solid " + VerticalGradient("#STYLE_BORDERCOLOR+1", "#STYLE_BORDERCOLOR+3") +
         "; border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR-4; }";
    s += " QPushButton:hover { background-color: " + hover + "; border: 1px solid " + hoverBorder +
         "; border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }";
    s += " QPushButton:hover:checked { background-color: " + hoverChecked + "; border: 1px solid " + hoverBorder +
         "; border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }";
    s += " QPushButton:checked { background-color: " + checked +
         "; border: 1px solid #STYLE_MAINCOLOR; border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }";
    s += " QPushButton:pressed { background-color: " + VerticalGradient("#STYLE_MAINCOLOR-2", "#STYLE_MAINCOLOR-1") +
         "; border: 1px solid " + VerticalGradient("#STYLE_BORDERCOLOR+1", "#STYLE_BORDERCOLOR+3") +
         "; border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }";
    return s;
}

void IStyleResolver::SetGreenButtonStyle(QPushButton* button) const {
    if (!button) return;
    const QString style =
        HighlightButtonStyle(VerticalGradient("#6f8f6f", "#5f7f5f"), VerticalGradient("#1f1f1f", "#3f3f3f"),
                             VerticalGradient("#STYLE_MAINCOLOR", "#STYLE_MAINCOLOR+1"), "#STYLE_MAINCOLOR+3",
                             VerticalGradient("#STYLE_MAINCOLOR+1", "#STYLE_MAINCOLOR+3"),
                             VerticalGradient("#STYLE_MAINCOLOR", "#STYLE_MAINCOLOR+1"));
    // Inside the class this name means the virtual member, not the free function, so the tokens
    // get the values of this object even while another resolver is installed.
    button->setStyleSheet(ResolveStyleTokens(style));
}

void IStyleResolver::SetGreenButtonStyleFromMainColor(QPushButton* button) const {
    if (!button) return;
    const int bg = MP_UI_GetBackgroundColor();
    // The colour is packed as 0xRRGGBB, with red in the highest of the three bytes.
    const int R = (bg >> 16) & 0xFF, G = (bg >> 8) & 0xFF, B = bg & 0xFF;
    // Integer mix of 20% background and 80% of the green (111, 143, 111). For a background channel
    // of 100, red gives (500 + 2220) * 4 / 100 = 108 and green 134. Inputs up to 255 stay below
    // 255, so no clamp is needed.
    const QString hover =
        Rgb((R * 5 + 2220) * 4 / 100, (G * 5 + 2860) * 4 / 100, (B * 5 + 2220) * 4 / 100);
    // The same green at 35% with 65% background: a channel of 100 gives 103 for red and 115 for
    // green. Hover thus lies closer to the pure green, which the checked state shows unmixed.
    const QString normal = Rgb((R * 65 + 3885) / 100, (G + 77) * 65 / 100, (B * 65 + 3885) / 100);
    const QString style =
        HighlightButtonStyle(normal, VerticalGradient("#STYLE_BACKGROUND+3", "#STYLE_BACKGROUND+3"), hover,
                             "#STYLE_MAINCOLOR+1", Rgb(122, 157, 122), Rgb(111, 143, 111));
    button->setStyleSheet(ResolveStyleTokens(style));
}

CDefaultStyleResolver::CDefaultStyleResolver() : CDefaultStyleResolver(0x5D, 0x56, 0x4F, false, 2, QString()) {}

CDefaultStyleResolver::CDefaultStyleResolver(int r, int g, int b, bool rounded, int fontSizeIndex,
                                             const QString& fontFamily)
    : m_iR(r), m_iG(g), m_iB(b), m_bRounded(rounded), m_iFontSizeIndex(fontSizeIndex), m_sFontFamily(fontFamily) {}

QString CDefaultStyleResolver::ColorToHexString(int r, int g, int b, float factor) {
    // Packs the channels into one number. The padding to six digits matters when red is below 16,
    // as the number then has fewer digits and would not read as a colour.
    const int v = ScaleChannel(r, factor) * 65536 + ScaleChannel(g, factor) * 256 + ScaleChannel(b, factor);
    return QString::number(v, 16).rightJustified(6, '0');
}

QString CDefaultStyleResolver::ColorToRgbString(int r, int g, int b, float factor) {
    return QString::asprintf("%d,%d,%d", ScaleChannel(r, factor), ScaleChannel(g, factor), ScaleChannel(b, factor));
}

QString ReplaceStyleColorTokens(QString s, int r, int g, int b, bool rounded) {
    // The integer mean decides between the two factor columns. The default colour (93, 86, 79) has
    // the mean 86, below 128, so it counts as dark.
    const int grey = (r + g + b) / 3;
    const bool dark = grey < 128;
    // Replaces all occurrences of one token in the text. The default style turns
    // "STYLE_BACKGROUND" into "25221f": 93, 86 and 79 times 0.4, truncated to 37, 34 and 31.
    auto replace = [&](const SColorToken& t) {
        const float f = dark ? t.dark : t.light;
        const QString v = t.fromGrey ? CDefaultStyleResolver::ColorToHexString(grey, grey, grey, f)
                                     : CDefaultStyleResolver::ColorToHexString(r, g, b, f);
        s.replace(QLatin1String(t.name), v);
    };
    for (const SColorToken& t : kBackgroundTokens) replace(t);
    for (const SColorToken& t : kBoxTokens) replace(t);
    s.replace(QLatin1String("STYLE_PROBARTEXTCOL"), dark ? "f1e7df" : "212121");
    for (const SColorToken& t : kTextTokens) replace(t);
    // Gives "r,g,b" in decimal, for use inside rgb() or rgba(), with the same factors as the bare
    // text colour.
    s.replace(QLatin1String("STYLE_TEXTRGBCOLOR"),
              CDefaultStyleResolver::ColorToRgbString(grey, grey, grey, dark ? 2.0f : 0.4f));
    s.replace(QLatin1String("STYLE_SELECTCOLOR"), dark ? "59b02f" : "81ff44");
    for (const SColorToken& t : kMainTokens) replace(t);
    for (const SRadiusToken& t : kRadiusTokens) s.replace(QLatin1String(t.name), rounded ? t.rounded : t.square);
    return s;
}

QString ReplaceStyleFontTokens(QString s, int fontSizeIndex, const QString& fontFamily) {
    // A step outside 0..4 would read past the table, so the size tokens then stay in the text; the
    // family is still replaced.
    if (fontSizeIndex >= 0 && fontSizeIndex <= 4) {
        for (int i = 0; i < 4; ++i) {
            const int column = MP_UI_GetScreenWidth() >= 3840 ? 1 : 0;
            // Step 2, for example, makes "STYLE_FONTSIZEHEADLINE" 14px on a screen narrower than
            // 3840 pixels and 16px from there on.
            s.replace(QLatin1String(kFontTokenNames[i]), kFontSizes[fontSizeIndex][i][column]);
        }
    }
    s.replace(QLatin1String("STYLE_FONTFAMILY"), fontFamily);
    return s;
}

QString CDefaultStyleResolver::ResolveStyleTokens(const QString& styleSheet) const {
    // One search spares texts without tokens the long series of replacements.
    if (!styleSheet.contains("STYLE_")) return styleSheet;
    return ReplaceStyleFontTokens(ReplaceStyleColorTokens(styleSheet, m_iR, m_iG, m_iB, m_bRounded), m_iFontSizeIndex,
                                  m_sFontFamily);
}

// Stores the pointer only. Widgets that already hold a resolved style sheet keep it until they
// resolve their text again.
void SetStyleResolver(const IStyleResolver* resolver) { g_pStyleResolver = resolver; }

const IStyleResolver& StyleResolver() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const CDefaultStyleResolver s_default;
    return g_pStyleResolver ? *g_pStyleResolver : s_default;
}

QString ResolveStyleTokens(const QString& styleSheet) { return StyleResolver().ResolveStyleTokens(styleSheet); }

bool ResolveStyleColor(const QString& token, QColor& color) {
    bool ok = false;
    // The token must come without "#", because the parser accepts hexadecimal digits only. An
    // unknown token stays as text and fails here too. "STYLE_BORDERCOLOR" gives "171513" in the
    // default style.
    const uint rgb = ResolveStyleTokens(token).toUInt(&ok, 16);
    if (ok) color = QColor::fromRgb(rgb);
    return ok;
}

QString ReplaceColorTag(QString styleSheet, const QString& tag, const QColor& color) {
    // QColor::name() includes the "#" and leaves out the alpha value, so a tag stands in the style
    // sheet without a "#" before it, unlike the STYLE_ colour tokens.
    return styleSheet.replace(tag, color.name());
}

}  // namespace GUI
