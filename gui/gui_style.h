// Style tokens of the widget layer. Widget style sheets carry main-window tokens ("STYLE_..."),
// which the program's style resolver replaces by the values of the current style. The main
// window owns the resolver and installs it with SetStyleResolver; until then (and in tools and
// tests) the default resolver answers with the values of the program's default style.
#pragma once

#include <QColor>
#include <QString>

class QPushButton;

namespace GUI {

class IStyleResolver {
public:
    virtual ~IStyleResolver() = default;
    // The text with every STYLE_ token replaced; colours become six hexadecimal digits
    // without "#", sizes pixel texts such as "14px". Text without tokens comes back unchanged.
    virtual QString ResolveStyleTokens(const QString& styleSheet) const = 0;
    // Green highlight style of push buttons; nothing for a null button.
    virtual void SetGreenButtonStyle(QPushButton* button) const;
    // Green highlight style mixed from the engine's background colour; nothing for null.
    virtual void SetGreenButtonStyleFromMainColor(QPushButton* button) const;
};

// The token table of one style: base colour (r, g, b), rounded corners, font-size step 0..4
// and font family. Constructed without arguments it is the program's default style (the
// free style with the colour 0x5D564F, square corners, font-size step 2, default family).
class CDefaultStyleResolver : public IStyleResolver {
public:
    CDefaultStyleResolver();
    CDefaultStyleResolver(int r, int g, int b, bool rounded, int fontSizeIndex, const QString& fontFamily);
    QString ResolveStyleTokens(const QString& styleSheet) const override;

    // Six lower-case hexadecimal digits of (r, g, b) scaled by factor (single precision,
    // truncated, clamped to 0..255).
    static QString ColorToHexString(int r, int g, int b, float factor);
    static QString ColorToRgbString(int r, int g, int b, float factor);

private:
    int m_iR, m_iG, m_iB;
    bool m_bRounded;
    int m_iFontSizeIndex;
    QString m_sFontFamily;
};

// The two halves of a resolution, for resolvers that keep their own style settings: the colour,
// fixed-colour and corner-radius tokens of a base colour, and the font-size tokens of step
// 0..4 (other steps leave them) followed by the font family.
QString ReplaceStyleColorTokens(QString styleSheet, int r, int g, int b, bool rounded);
QString ReplaceStyleFontTokens(QString styleSheet, int fontSizeIndex, const QString& fontFamily);

// The six states of a highlighted push button (normal, disabled, hover, hover and checked,
// checked, pressed), still with its tokens; the hover border also serves hover and checked.
QString HighlightButtonStyle(const QString& normalBackground, const QString& normalBorder, const QString& hover,
                             const QString& hoverBorder, const QString& hoverChecked, const QString& checked);
// "qlineargradient(...)" from top to bottom.
QString VerticalGradient(const QString& top, const QString& bottom);

// The resolver in use: the installed one, else the default resolver. Installing null
// restores the default. The installed resolver must outlive its installation.
void SetStyleResolver(const IStyleResolver* resolver);
const IStyleResolver& StyleResolver();

// Shorthands over StyleResolver().
QString ResolveStyleTokens(const QString& styleSheet);
// Resolves a bare colour token ("STYLE_BORDERCOLOR") and parses it as a hexadecimal number;
// false (and color untouched) when the result is not a number.
bool ResolveStyleColor(const QString& token, QColor& color);

// Replaces every local colour tag (for example "COLOR_TAG") by color.name().
QString ReplaceColorTag(QString styleSheet, const QString& tag, const QColor& color);

}  // namespace GUI
