// The style engine: the user's style choice in "stylecode.ini", the resolution of style tokens,
// the main style sheet, the style and font menus and the coloured push-button styles.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <iostream>

#include "app/checked_ini.h"

#include "app/ini_files.h"
#include "hdr_main_window.h"
#include "core/mp_settings.h"
#include "placeholders/image_dock_placeholders.h"

namespace {

// Turns the user's style choice into the look of the window. ReadStyleIni checks the values of
// "stylecode.ini", storeStyleSettings writes them and updates m_Style, and resolveStyleTokens
// replaces the tokens of a style sheet by the colours and font in m_Style. Resolving also sets the
// global background, shade, highlight and grid colours, which the start page reads, so the sheet
// must be resolved before that page is built. A menu click runs through styleSheetActClicked,
// which stores the choice, brings the menus in line and restyles the window only after a real
// change.
int ScaleChannel(int c, float factor) {
    const int v = static_cast<int>(static_cast<float>(c) * factor);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Packs as 0xRRGGBB. The clamping in ScaleChannel keeps a channel from spilling into its
// neighbour. Example: grey 101 with factor 0.4 gives 40.4, cut to 40 or 0x28, so 0x282828.
int PackScaled(int r, int g, int b, float factor) {
    return (ScaleChannel(r, factor) << 16) | (ScaleChannel(g, factor) << 8) | ScaleChannel(b, factor);
}

}  // namespace

// ---- Resolution -----------------------------------------------------------------------------

void HDRMainWindow::styleBaseColor(int code, int color, int& r, int& g, int& b) {
    static const int kPresets[7][3] = {{88, 85, 101}, {100, 97, 75}, {101, 101, 101}, {191, 191, 191},
                                       {79, 79, 100}, {100, 69, 69}, {100, 84, 70}};
    // For these codes the stored colour is ignored; the table alone decides.
    if (code >= 0 && code <= 6) {
        r = kPresets[code][0];
        g = kPresets[code][1];
        b = kPresets[code][2];
    } else {
        // The free style, and any code only a hand-edited file can hold, use the stored colour.
        r = (color >> 16) & 0xFF;
        g = (color >> 8) & 0xFF;
        b = color & 0xFF;
    }
}

// Although const, this changes the global interface colours with every call, whatever the sheet
// contains. Passing a colour other than the current style's would leave the rest of the interface
// with that colour.
QString HDRMainWindow::replaceStyleColorTokens(const QString& styleSheet, int r, int g, int b, bool rounded) const {
    // Integer mean of the channels: 88, 85, 101 gives 274 / 3 = 91 and counts as dark; 191 for all
    // three counts as light.
    const bool dark = (r + g + b) / 3 < 128;
    // Dark styles get a background much darker than the base, light ones stay near it: channel 88
    // becomes 35 with 0.4, channel 191 becomes 152 with 0.8. Shade and highlight lie above the
    // background in both cases.
    MP_UI_SetBackgroundColor(PackScaled(r, g, b, dark ? 0.4f : 0.8f));
    MP_UI_SetShadeColor(PackScaled(r, g, b, dark ? 0.55f : 0.83f));
    MP_UI_SetHighlightColor(PackScaled(r, g, b, dark ? 0.8f : 1.0f));
    MP_UI_SetGridColor(dark ? 0xAFAFAF : 0x5F5F5F);
    return GUI::ReplaceStyleColorTokens(styleSheet, r, g, b, rounded);
}

// Works from m_Style, not from the file, so a new choice shows only after storeStyleSettings has
// updated it.
QString HDRMainWindow::resolveStyleTokens(const QString& styleSheet) const {
    int r = 0, g = 0, b = 0;
    styleBaseColor(m_Style.code, m_Style.color, r, g, b);
    // Rounded corners belong to the free style; a border flag stored along with codes 0 to 6 has
    // no effect.
    const bool rounded = m_Style.code == 99 && m_Style.border;
    const QString colours = replaceStyleColorTokens(styleSheet, r, g, b, rounded);
    return GUI::ReplaceStyleFontTokens(colours, m_Style.fontSize, m_Style.fontFamily);
}

void HDRMainWindow::setStyleSheetFromCSS() {
    QFile file(":/styles/style_flat_tw.css");
    // The sheet is a Qt resource; if it cannot be opened, the present style and the global colours
    // stay as they are.
    if (!file.open(QIODevice::ReadOnly)) return;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    setStyleSheet(resolveStyleTokens(text));
    applyLogoButtonSize();
}

// ---- "stylecode.ini" ------------------------------------------------------------------------

namespace {

// The values of "stylecode.ini", each checked: style codes 0..6 and 99 (free colour), a colour
// 0x000000..0xFFFFFF, font size index 0..4, a font family name of at most 64 characters.
struct SStyleIni {
    int code = 99;
    // Equals 0x5D564F, that is red 93, green 86, blue 79.
    int color = 6116943;
    bool border = false;
    int fontSize = 2;
    QString family;
};

// Applied both when writing and when reading, so a name stored by the program passes its own check
// later.
constexpr int kMaxFontFamilyLength = 64;

// With no file at all the defaults of SStyleIni are returned and nothing is written. With a file,
// each value is checked on its own, so one bad entry does not cost the others.
SStyleIni ReadStyleIni(const QString& path, const char* who) {
    SStyleIni style;
    // Must be asked before CheckedIni is created, which can set a damaged file aside; afterwards
    // the two cases, never there and just removed, would look the same.
    const bool existed = QFileInfo::exists(path);
    CheckedIni ini(path, who);
    if (!ini.Exists()) {
        // A damaged file set aside is replaced by the defaults at once.
        if (existed)
            CheckedIni::WriteValues(path, {{"stylecode", style.code}, {"stylecolor", style.color},
                                           {"styleborder", style.border}, {"stylefontsize", style.fontSize},
                                           {"stylefontfamily", style.family}});
        return style;
    }
    // A key the file does not hold reads as 0, false or empty; a value that does not parse or
    // lies outside its range takes the default.
    style.code = ini.Contains("stylecode") ? ini.Int("stylecode", style.code, 0, 99) : 0;
    // The range check above lets the gap from 7 to 98 through. A stored 42 is therefore replaced
    // by 99, both in the file's values and in the returned style.
    if (style.code > 6 && style.code != 99) {
        ini.Replace("stylecode", 99, QString("stylecode=%1 unknown, using 99").arg(style.code));
        style.code = 99;
    }
    // The default colour is used only for a bad value. A file holding nothing but stylecode=99
    // gives colour 0, which is black.
    style.color = ini.Contains("stylecolor") ? ini.Int("stylecolor", style.color, 0, 0xFFFFFF) : 0;
    style.border = ini.Contains("styleborder") && ini.Bool("styleborder", style.border);
    style.fontSize = ini.Contains("stylefontsize") ? ini.Int("stylefontsize", style.fontSize, 0, 4) : 0;
    style.family = ini.String("stylefontfamily", QString(), kMaxFontFamilyLength);
    // Comes after the reads, because it is they that find the values to be repaired.
    ini.RepairIfNeeded();
    return style;
}

}  // namespace

// Only the family name is cut to length; codes and indexes are written as given, so the caller
// must keep to the ranges ReadStyleIni accepts, or the next read changes them.
void HDRMainWindow::storeStyleSettings(int code, int color, bool rounded, int fontSizeIndex, const QString& family) {
    const QString path = m_Paths.userSettings + "stylecode.ini";
    m_DamagedIniFiles.remove("stylecode.ini");
    {
        // Written whole: nothing of an earlier, possibly damaged file is carried over.
        CheckedIni settings(path, "storeStyleSettings");
        settings.Set("stylecode", code);
        settings.Set("stylecolor", color);
        settings.Set("styleborder", rounded);
        settings.Set("stylefontsize", fontSizeIndex);
        settings.Set("stylefontfamily", family.left(kMaxFontFamilyLength));
        if (!settings.WriteBack()) std::cout << "storeStyleSettings -> stylecode.ini could not be written" << std::endl;
    }
    // Set even when the write failed, so the choice still holds for the running window.
    m_Style.code = code;
    m_Style.color = color;
    m_Style.border = rounded;
    m_Style.fontSize = fontSizeIndex;
    m_Style.fontFamily = family;
}

// Like the four readers below, this goes to the file and checks all of it again instead of using
// m_Style, and may repair the file on the way.
int HDRMainWindow::StyleCodeFromFolderSettings() {
    const int value = ReadStyleIni(m_Paths.userSettings + "stylecode.ini", "StyleCodeFromFolderSettings").code;
    std::cout << "StyleCodeFromFolderSettings: " << value << std::endl;
    return value;
}

int HDRMainWindow::StyleColorFromFolderSettings() {
    const int value = ReadStyleIni(m_Paths.userSettings + "stylecode.ini", "StyleColorFromFolderSettings").color;
    // Logged in hexadecimal without leading zeros: the default colour appears as 5d564f.
    std::cout << "StyleColorFromFolderSettings: " << QString::asprintf("%x", unsigned(value)).toStdString()
              << std::endl;
    return value;
}

bool HDRMainWindow::StyleBorderFromFolderSettings() {
    const bool value = ReadStyleIni(m_Paths.userSettings + "stylecode.ini", "StyleBorderFromFolderSettings").border;
    std::cout << "StyleBorderFromFolderSettings: " << (value ? 1 : 0) << std::endl;
    return value;
}

int HDRMainWindow::StyleFontSizeFromFolderSettings() {
    const int value = ReadStyleIni(m_Paths.userSettings + "stylecode.ini", "StyleFontSizeFromFolderSettings").fontSize;
    std::cout << "StyleFontSizeFromFolderSettings: " << value << std::endl;
    return value;
}

QString HDRMainWindow::StyleFontFamilyFromFolderSettings() {
    const QString value =
        ReadStyleIni(m_Paths.userSettings + "stylecode.ini", "StyleFontFamilyFromFolderSettings").family;
    std::cout << "StyleFontFamilyFromFolderSettings: " << value.toStdString() << std::endl;
    return value;
}

// ---- Menus that mirror the style ------------------------------------------------------------

void HDRMainWindow::updateStyleMenu() {
    if (m_pStyleMenu) {
        // Names and icons count from 1, codes from 0: code 0 shows "StyleSheet 1" and the icon
        // "StyleSheet1". A code that is neither 0 to 6 nor 99 leaves title and icon unchanged.
        if (m_Style.code >= 0 && m_Style.code <= 6) {
            static const char* const kNames[7] = {
                QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 1"), QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 2"),
                QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 3"), QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 4"),
                QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 5"), QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 6"),
                QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 7")};
            m_pStyleMenu->setTitle(tr("Styles...") + " (" + tr(kNames[m_Style.code]) + ")");
            m_pStyleMenu->setIcon(QIcon::fromTheme(QString("StyleSheet%1").arg(m_Style.code + 1)));
        } else if (m_Style.code == 99) {
            m_pStyleMenu->setTitle(tr("Styles...") + " (" + tr("StyleSheet free") + ")");
            m_pStyleMenu->setIcon(QIcon::fromTheme("StyleSheetFree"));
        }
    }
    QAction* const styles[7] = {styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act,
                                styleSheet5Act, styleSheet6Act, styleSheet7Act};
    // Exactly the entry of the current code is checked; code 99 matches no i and clears all seven.
    for (int i = 0; i < 7; ++i)
        if (styles[i]) styles[i]->setChecked(m_Style.code == i);
    if (styleSheetFreeAct) styleSheetFreeAct->setChecked(m_Style.code == 99);
    updateFontMenuTitle();
}

void HDRMainWindow::updateFontMenuTitle() {
    if (!m_pFontFamilyMenu) return;
    if (m_Style.fontFamily.isEmpty()) m_pFontFamilyMenu->setTitle(tr("Font..."));
    else m_pFontFamilyMenu->setTitle(tr("Font...") + " (" + m_Style.fontFamily + ")");
    // Slots without an action are skipped. The mark follows the name, so a family that is not in
    // the menu leaves all entries unchecked.
    for (int i = 0; i < 100; ++i)
        if (m_FontFamilyActions[i]) m_FontFamilyActions[i]->setChecked(m_FontFamilyNames[i] == m_Style.fontFamily);
}

void HDRMainWindow::updateFontSizeMenu() {
    if (m_pFontSizeMenu) {
        // Index 2, for instance, shows the icon "FontSize3"; an index outside 0 to 4 clears the
        // icon.
        if (m_Style.fontSize >= 0 && m_Style.fontSize <= 4)
            m_pFontSizeMenu->setIcon(QIcon::fromTheme(QString("FontSize%1").arg(m_Style.fontSize + 1)));
        else m_pFontSizeMenu->setIcon(QIcon());
    }
    QAction* const sizes[5] = {fontSize1Act, fontSize2Act, fontSize3Act, fontSize4Act, fontSize5Act};
    for (int i = 0; i < 5; ++i)
        if (sizes[i]) sizes[i]->setChecked(m_Style.fontSize == i);
}

void HDRMainWindow::updateSendToMenuStyle() {
    if (!m_pSendResultImageToMenu) return;
    // The resolved text is fixed once set, so this has to be called again after each style change.
    m_pSendResultImageToMenu->setStyleSheet(resolveStyleTokens(
        "QMenu { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BACKGROUND+3, stop: 1 "
        "#STYLE_BACKGROUND+2); font: bold STYLE_FONTSIZEMENU; border: 1px solid #STYLE_BORDERCOLOR; color: "
        "#STYLE_TEXTCOLOR; } QMenu::item { spacing: 25px; padding: 8px 40px 8px 40px; border: 1px solid "
        "transparent; color: #STYLE_TEXTCOLOR; } QMenu::item:selected { background: qlineargradient(x1: 0, y1: 0, "
        "x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-1, stop: 1 #STYLE_MAINCOLOR); color: #STYLE_TEXTCOLOR; }"));
}

// ---- Push-button styles ---------------------------------------------------------------------

void HDRMainWindow::setGreenButtonStyle(QPushButton* button) { GUI::IStyleResolver::SetGreenButtonStyle(button); }

// The colours are resolved at the time of the call; a button set to red keeps them until it is
// styled again.
void HDRMainWindow::setRedButtonStyle(QPushButton* button) const {
    if (!button) return;
    const QString style = GUI::HighlightButtonStyle(
        GUI::VerticalGradient("#8f6f6f", "#7f5f5f"), GUI::VerticalGradient("#1f1f1f", "#3f3f3f"),
        GUI::VerticalGradient("#STYLE_MAINCOLOR", "#STYLE_MAINCOLOR+1"), "#STYLE_MAINCOLOR+3",
        GUI::VerticalGradient("#STYLE_MAINCOLOR+1", "#STYLE_MAINCOLOR+3"),
        GUI::VerticalGradient("#STYLE_MAINCOLOR", "#STYLE_MAINCOLOR+1"));
    button->setStyleSheet(resolveStyleTokens(style));
}

// ---- The style menu's command ---------------------------------------------------------------

void HDRMainWindow::styleSheetActClicked() {
    // Starts from the values in the file, so whatever the clicked entry does not concern is stored
    // again as it was.
    int code = StyleCodeFromFolderSettings();
    int color = StyleColorFromFolderSettings();
    bool border = StyleBorderFromFolderSettings();
    int fontSize = StyleFontSizeFromFolderSettings();
    QString family = StyleFontFamilyFromFolderSettings();
    const int oldCode = code, oldColor = color, oldFontSize = fontSize;
    const bool oldBorder = border;
    const QString oldFamily = family;

    // Null when the method is called directly rather than by a signal. Then no entry matches, the
    // stored values are written back and only the menus are updated.
    QObject* from = sender();
    QAction* const styles[7] = {styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act,
                                styleSheet5Act, styleSheet6Act, styleSheet7Act};
    // Stored with the preset although codes 0 to 6 do not use it for drawing; it would take effect
    // once the code is 99.
    static const int kPresetColors[7] = {0x635F67, 0x67675F, 0x676767, 0xBFBFBF, 0x5F5F67, 0x6F5F5F, 0x6F675F};
    QAction* const sizes[5] = {fontSize1Act, fontSize2Act, fontSize3Act, fontSize4Act, fontSize5Act};
    for (int i = 0; i < 7; ++i)
        if (from && from == styles[i]) {
            code = i;
            border = false;
            color = kPresetColors[i];
        }
    // The free style takes the colour and corners chosen in the style selection window; until
    // that window can choose, the stored ones stay.
    for (int i = 0; i < 5; ++i)
        if (from && from == sizes[i]) fontSize = i;
    for (int i = 0; i < 100; ++i)
        if (from && m_FontFamilyActions[i] && from == m_FontFamilyActions[i]) family = m_FontFamilyNames[i];

    storeStyleSettings(code, color, border, fontSize, family);
    // Compared with what the file held, not with m_Style. Clicking the preset already stored, with
    // its own colour and no border, counts as no change.
    const bool changed = code != oldCode || color != oldColor || border != oldBorder || fontSize != oldFontSize ||
                         family != oldFamily;
    // Checkable entries toggle themselves when clicked: bring the check marks back in line.
    updateStyleMenu();
    updateFontSizeMenu();
    if (!changed) return;
    // Comes first because resolving the sheet sets the global background colour, from which
    // buildStartPage takes the page's background.
    setStyleSheetFromCSS();
    if (frameColorAct && m_pImagePreview) m_pImagePreview->updateFrameColor(frameColorAct->isChecked());
    updateSendToMenuStyle();
    buildStartPage();
    // The docks were given the earlier text, so the rebuilt page has to be handed to them again to
    // show the new colour.
    if (m_pInfoDockWidget) m_pInfoDockWidget->setInfoText(m_Texts.start);
    if (m_pInfoDockWidgetStart) m_pInfoDockWidgetStart->setInfoText(m_Texts.start);
}
