/*
 * Builds and runs the panel for one three-dimensional colour lookup table. A table reaches m_fLUT
 * from a .cube file, a database entry, the project folder or a new neutral table; lutValues
 * gathers the slider positions, lutSettings gives them names, and applyLutStage combines both into
 * m_fLUTCalc and runs that over the image. A size of 0 means that no table is loaded, and clearLUT
 * restores that state, so the loaders call it before they copy new data in. The reset, new and
 * load actions end in lutChangedFinish, which has the host recompute.
 */
#include "docks/hdr_lut_area.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/project.h"
#include "core/mp_settings.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "gui_dialogs.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/pp_blend_modes.h"

// The base class sees the press first; clicked then follows for the left button alone, at the
// press and not at the release.
void _QLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit clicked();
}

namespace {

// Looks the key up in the same translation context that LUT_TR marks the texts with; with another
// context the lookup would fail and the bare key would appear on screen.
QString lutText(const char* key) { return QCoreApplication::translate("HDRPostProcessingDockWidget", key); }
// The translation goes into the rich text unescaped, so markup inside it takes effect in the
// tooltip.
QString lutTip(const char* key) { return QStringLiteral("<H4><p>") + lutText(key) + QStringLiteral("</p></H4><p></p>"); }

// The position is (5777 - 1000) / (14500 - 1000) = 4777 / 13500 = 0.35385, so a new range in the
// colour-temperature rows needs a new value here.
constexpr float kLutTempRel = 0.35385185f;  // 5777 K on 1000..14500 K

// One table row that addSpecs turns into a widget. A row with a null member becomes a heading
// label: its caption is the text, its tip holds a style sheet instead of a tooltip key, and its
// numbers are not read.
struct LutSliderSpec {
    HDRSlider* HDRLutArea::*member;  // null: a colour-tone slider (array)
    // Becomes the object name, which is also the key the slider's position is stored under in a
    // project; renaming it cuts the link to saved values.
    const char* name;
    const char* caption;
    const char* tip;
    // The range in the shown unit. It does not reach the calculation, which works on relative
    // positions.
    int minimum, maximum;
    const char* unit;
    // Start and default position as a share of the range: 0.5 on -100..100 is 0, and 1.0 on
    // 50..100 is 100.
    float rel;
    // The colour stops of the slider's groove, in the stop notation of Qt style sheet gradients.
    const char* gradient;
    int spacerAfter;  // 0: none
};

// Begins and ends in red, because -180 and 180 degrees are the same hue. The balance hue slider
// uses it, and so do the hue sliders of the five tones other than red.
const char* const kLutHueWheel =
    "stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, stop:0.66 #0000ff, stop:0.83 #ff00ff, "
    "stop:1.0 #ff0000";
// The neutral grey stop at 0.33 lies close to the default position of 0.354, so the handle rests
// near grey when nothing is changed.
const char* const kLutTempGradient =
    "stop:0 #70a0cf, stop:0.16 #70a0cf, stop:0.33 #cfcfcf, stop:0.67 #cf9860, stop:1 #b02800";

// Marks a text for translation and leaves it as it is: the tables hold the untranslated key, and
// lutText translates it when the widgets are built.
#define LUT_TR(s) QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", s)

// The row order is fixed in two places: parameterSlots pairs its handlers with the rows by index,
// and lutValues reads the finished sliders in this order as values 0 to 6, which lutSettings
// assigns from intensity to black point.
const LutSliderSpec kLutParameterSliders[] = {
    {&HDRLutArea::m_pLUTIntensitySlider, "m_pLUTIntensitySlider", LUT_TR("LUT Intensity"), LUT_TR("tooltip LUT Intensity Slider"), 0, 100, "%", 1.0f, "stop:0 #3f3f3f, stop:1.0 #bfbfbf", 0},
    {&HDRLutArea::m_pLUTBrightnessSlider, "m_pLUTBrightnessSlider", LUT_TR("LUT Brightness"), LUT_TR("tooltip LUT Brightness Slider"), -100, 100, "%", 0.5f, "stop:0 #0f0f0f, stop:1.0 #efefef", 0},
    {&HDRLutArea::m_pLUTContrastSlider, "m_pLUTContrastSlider", LUT_TR("LUT Contrast"), LUT_TR("tooltip LUT Contrast Slider"), -100, 100, "%", 0.5f, "stop:0 #000000, stop:0.25 #3f3f3f, stop:0.5 #7f7f7f, stop:0.75 #bfbfbf, stop:1 #ffffff", 0},
    {&HDRLutArea::m_pLUTSaturationSlider, "m_pLUTSaturationSlider", LUT_TR("LUT Saturation"), LUT_TR("tooltip LUT Saturation Slider"), -100, 100, "%", 0.5f, "stop:0 #7f7f7f, stop:0.5 #9f7f7f, stop:1 #ff3f3f", 12},
    {&HDRLutArea::m_pLUTCompressionSlider, "m_pLUTCompressionSlider", LUT_TR("LUT Compression"), LUT_TR("tooltip LUT Compression Slider"), 0, 100, "%", 0.0f, "stop:0 #efefef, stop:0.25 #5f5f5f, stop:0.50 #afafaf, stop:1 #7f7f7f", 0},
    {&HDRLutArea::m_pLUTWhitepointSlider, "m_pLUTWhitepointSlider", LUT_TR("LUT Whitepoint"), LUT_TR("tooltip LUT Whitepoint Slider"), 50, 100, "%", 1.0f, "stop:0 #7f7f7f, stop:1 #ffffff", 0},
    {&HDRLutArea::m_pLUTBlackpointSlider, "m_pLUTBlackpointSlider", LUT_TR("LUT Blackpoint"), LUT_TR("tooltip LUT Blackpoint Slider"), 0, 50, "%", 0.0f, "stop:0 #000000, stop:1 #7f7f7f", 4},
};

// Balance sliders; heading markers (member null, caption set) go between them.
const LutSliderSpec kLutBalanceSliders[] = {
    {&HDRLutArea::m_pLUTBalanceLightsSlider, "m_pLUTBalanceLightsSlider", LUT_TR("LUT balance white"), LUT_TR("tooltip LUT balance white Slider"), -100, 100, "%", 0.5f, "stop:0 #9f9f9f, stop:1 #efefef", 0},
    {&HDRLutArea::m_pLUTBalanceShadowsSlider, "m_pLUTBalanceShadowsSlider", LUT_TR("LUT balance black"), LUT_TR("tooltip LUT balance black Slider"), -100, 100, "%", 0.5f, "stop:0 #0f0f0f, stop:1 #5f5f5f", 12},
    {&HDRLutArea::m_pLUTBalanceRedSlider, "m_pLUTBalanceRedSlider", LUT_TR("LUT balance red"), LUT_TR("tooltip LUT balance red Slider"), -100, 100, "%", 0.5f, "stop:0 #4fcfcf, stop:1 #cf4f4f", 0},
    {&HDRLutArea::m_pLUTBalanceGreenSlider, "m_pLUTBalanceGreenSlider", LUT_TR("LUT balance green"), LUT_TR("tooltip LUT balance green Slider"), -100, 100, "%", 0.5f, "stop:0 #cf4fcf, stop:1 #4fcf4f", 0},
    {&HDRLutArea::m_pLUTBalanceBlueSlider, "m_pLUTBalanceBlueSlider", LUT_TR("LUT balance blue"), LUT_TR("tooltip LUT balance blue Slider"), -100, 100, "%", 0.5f, "stop:0 #cfcf4f, stop:1 #4f4fcf", 12},
    {&HDRLutArea::m_pLUTBalanceColortempSlider, "m_pLUTBalanceColortempSlider", LUT_TR("LUT balance colortemp"), LUT_TR("tooltip LUT balance colortemp Slider"), 1000, 14500, "K", kLutTempRel, kLutTempGradient, 0},
    {&HDRLutArea::m_pLUTBalanceHueSlider, "m_pLUTBalanceHueSlider", LUT_TR("LUT balance hue"), LUT_TR("tooltip LUT balance hue Slider"), -180, 180, "°", 0.5f, kLutHueWheel, 12},
    {nullptr, "", LUT_TR("LUT Balance Lichter Überschrift"), "font: 11pt;", 0, 0, "", 0, "", 0},
    {&HDRLutArea::m_pLUTBalanceLightRedSlider, "m_pLUTBalanceLightRedSlider", LUT_TR("LUT balance Light red"), LUT_TR("tooltip LUT balance Light red Slider"), -100, 100, "%", 0.5f, "stop:0 #8fffff, stop:0.5 #ffffff, stop:1 #ff8f8f", 0},
    {&HDRLutArea::m_pLUTBalanceLightGreenSlider, "m_pLUTBalanceLightGreenSlider", LUT_TR("LUT balance Light green"), LUT_TR("tooltip LUT balance Light green Slider"), -100, 100, "%", 0.5f, "stop:0 #ff8fff, stop:0.5 #ffffff, stop:1 #8fff8f", 0},
    {&HDRLutArea::m_pLUTBalanceLightBlueSlider, "m_pLUTBalanceLightBlueSlider", LUT_TR("LUT balance Light blue"), LUT_TR("tooltip LUT balance Light blue Slider"), -100, 100, "%", 0.5f, "stop:0 #ffff8f, stop:0.5 #ffffff, stop:1 #8f8fff", 12},
    {&HDRLutArea::m_pLUTBalanceLightColortempSlider, "m_pLUTBalanceLightColortempSlider", LUT_TR("LUT balance Light colortemp"), LUT_TR("tooltip LUT balance Light colortemp Slider"), 1000, 14500, "K", kLutTempRel, "stop:0 #a0c8ef, stop:0.16 #a0c8ef, stop:0.33 #efefef, stop:0.67 #efc090, stop:1 #e07050", 0},
    {&HDRLutArea::m_pLUTBalanceLightHueSlider, "m_pLUTBalanceLightHueSlider", LUT_TR("LUT balance light hue"), LUT_TR("tooltip LUT balance light hue Slider"), -180, 180, "°", 0.5f, "stop:0.0 #ff8f8f, stop:0.16 #ffff8f, stop:0.33 #8fff8f, stop:0.5 #8fffff, stop:0.66 #8f8fff, stop:0.83 #ff8fff, stop:1.0 #ff8f8f", 12},
    {nullptr, "", LUT_TR("LUT Balance Schatten Überschrift"), "font: 12pt;", 0, 0, "", 0, "", 0},
    {&HDRLutArea::m_pLUTBalanceShadowRedSlider, "m_pLUTBalanceShadowRedSlider", LUT_TR("LUT balance Shadow red"), LUT_TR("tooltip LUT balance Shadow red Slider"), -100, 100, "%", 0.5f, "stop:0 #1f7f7f, stop:1 #7f1f1f", 0},
    {&HDRLutArea::m_pLUTBalanceShadowGreenSlider, "m_pLUTBalanceShadowGreenSlider", LUT_TR("LUT balance Shadow green"), LUT_TR("tooltip LUT balance Shadow green Slider"), -100, 100, "%", 0.5f, "stop:0 #7f1f7f, stop:1 #1f7f1f", 0},
    {&HDRLutArea::m_pLUTBalanceShadowBlueSlider, "m_pLUTBalanceShadowBlueSlider", LUT_TR("LUT balance Shadow blue"), LUT_TR("tooltip LUT balance Shadow blue Slider"), -100, 100, "%", 0.5f, "stop:0 #7f7f1f, stop:1 #1f1f7f", 12},
    {&HDRLutArea::m_pLUTBalanceShadowColortempSlider, "m_pLUTBalanceShadowColortempSlider", LUT_TR("LUT balance Shadow colortemp"), LUT_TR("tooltip LUT balance Shadow colortemp Slider"), 1000, 14500, "K", kLutTempRel, "stop:0 #304f6f, stop:0.16 #304f6f, stop:0.33 #4f4f4f, stop:0.67 #6f4f30, stop:1 #5f1400", 0},
    {&HDRLutArea::m_pLUTBalanceShadowHueSlider, "m_pLUTBalanceShadowHueSlider", LUT_TR("LUT balance shadow hue"), LUT_TR("tooltip LUT balance shadow hue Slider"), -180, 180, "°", 0.5f, "stop:0.0 #7f1f1f, stop:0.16 #7f7f1f, stop:0.33 #1f7f1f, stop:0.5 #1f7f7f, stop:0.66 #1f1f7f, stop:0.83 #7f1f7f, stop:1.0 #7f1f1f", 4},
};

// The row order carries meaning: lutValues stores these seven sliders as values 49 to 55, and
// lutSettings hands them out in the same order, from lights to organic.
const LutSliderSpec kLutProtectSliders[] = {
    {&HDRLutArea::m_pLUTProtectLightsSlider, "m_pLUTProtectLightsSlider", LUT_TR("LUT protect lights"), LUT_TR("tooltip LUT protect lights Slider"), 0, 100, "%", 0.0f, "stop:0 #ffffff, stop:1.0 #9f9f9f", 0},
    {&HDRLutArea::m_pLUTProtectMidtonesSlider, "m_pLUTProtectMidtonesSlider", LUT_TR("LUT protect mintones"), LUT_TR("tooltip LUT protect midtones Slider"), 0, 100, "%", 0.0f, "stop:0 #4f4f4f, stop:1.0 #bfbfbf", 0},
    {&HDRLutArea::m_pLUTProtectShadowsSlider, "m_pLUTProtectShadowsSlider", LUT_TR("LUT protect shadows"), LUT_TR("tooltip LUT protect shadows Slider"), 0, 100, "%", 0.0f, "stop:0 #000000, stop:1.0 #6f6f6f", 0},
    {&HDRLutArea::m_pLUTProtectSaturationSlider, "m_pLUTProtectSaturationSlider", LUT_TR("LUT protect saturation"), LUT_TR("tooltip LUT protect saturation Slider"), 0, 100, "%", 0.0f, "stop:0 #7f7f7f, stop:0.5 #7f7fdf, stop:0.75 #7fdf7f, stop:1 #df2f2f", 12},
    {&HDRLutArea::m_pLUTProtectSkinSlider, "m_pLUTProtectSkinSlider", LUT_TR("LUT protect skin"), LUT_TR("tooltip LUT protect skin Slider"), 0, 100, "%", 0.0f, "stop:0 #7f7f7f, stop:0.5 #8f877f, stop:0.75 #9f8f7f, stop:1 #af972f", 0},
    {&HDRLutArea::m_pLUTProtectSkySlider, "m_pLUTProtectSkySlider", LUT_TR("LUT protect sky"), LUT_TR("tooltip LUT protect sky Slider"), 0, 100, "%", 0.0f, "stop:0 #7f7f7f, stop:0.5 #7f8f9f, stop:1 #7fbfff", 0},
    {&HDRLutArea::m_pLUTProtectOrganicSlider, "m_pLUTProtectOrganicSlider", LUT_TR("LUT protect organic"), LUT_TR("tooltip LUT protect sky organic"), 0, 100, "%", 0.0f, "stop:0 #7f7f7f, stop:0.5 #8fbf5f, stop:1 #9fff3f", 0},
};

// Parts of the object names: with the suffix S, "Red" gives m_pLUTColortoneRedSSlider. They are
// therefore part of the project's keys as well.
const char* const kLutToneNames[6] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Purple"};
// One line per tone in the order of kLutToneNames; the columns are hue, saturation, brightness and
// contrast. The tooltip keys are built from these texts too, so a changed caption also changes the
// key that is looked up.
const char* const kLutToneCaptions[6][4] = {
    {LUT_TR("LUT colortone red"), LUT_TR("LUT colortone red Saturation"), LUT_TR("LUT colortone red Brightness"), LUT_TR("LUT colortone red Contrast")},
    {LUT_TR("LUT colortone yellow"), LUT_TR("LUT colortone yellow Saturation"), LUT_TR("LUT colortone yellow Brightness"), LUT_TR("LUT colortone yellow Contrast")},
    {LUT_TR("LUT colortone green"), LUT_TR("LUT colortone green Saturation"), LUT_TR("LUT colortone green Brightness"), LUT_TR("LUT colortone green Contrast")},
    {LUT_TR("LUT colortone cyan"), LUT_TR("LUT colortone cyan Saturation"), LUT_TR("LUT colortone cyan Brightness"), LUT_TR("LUT colortone cyan Contrast")},
    {LUT_TR("LUT colortone blue"), LUT_TR("LUT colortone blue Saturation"), LUT_TR("LUT colortone blue Brightness"), LUT_TR("LUT colortone blue Contrast")},
    {LUT_TR("LUT colortone purple"), LUT_TR("LUT colortone purple Saturation"), LUT_TR("LUT colortone purple Brightness"), LUT_TR("LUT colortone purple Contrast")},
};
// Each tone's base colour for its grooves.
const char* const kLutToneColours[6] = {"#bf3f3f", "#bfbf3f", "#3fbf3f", "#3fbfbf", "#3f3fbf", "#bf3fbf"};

// Moves a slider without its valueUpdated signal, which would start a recomputation. The earlier
// blocking state is put back rather than a plain false, so a caller that has already blocked the
// slider keeps it blocked.
void LutSetRelSilently(HDRSlider* s, float rel) {
    const bool blocked = s->blockSignals(true);
    s->SetRelValue(rel);
    s->blockSignals(blocked);
}

}  // namespace

// Creates the rows from top to bottom. The sizes depend on the screen width given here and are not
// adapted later.
HDRLutArea::HDRLutArea(int screenWidth, QWidget* parent) : QGroupBox(parent), m_iScreenWidth(screenWidth) {
    const bool k4 = screenWidth >= 3840;
    setObjectName(QStringLiteral("m_pLUTGroupBox"));
    setTitle(lutText(LUT_TR("LUT Title")));
    // The fixed width is 314 below 2560 screen pixels, 394 from 2560 and 504 from 3840.
    const int width = 254 + (screenWidth < 2560 ? 60 : (screenWidth < 3840 ? 140 : 250));
    setMinimumWidth(width);
    setMaximumWidth(width);
    setToolTip(lutTip(LUT_TR("tooltip LUT Area")));
    auto* layout = new QVBoxLayout(this);

    // Fills the given field and also returns the button, so that the caller can chain the size
    // call. The object name matters beyond lookup: checkable buttons are saved in the project
    // under it.
    const auto button = [&](GUI::CPushButton*& member, const char* name, const char* icon, const QString& text,
                             const char* tip) {
        member = new GUI::CPushButton(this);
        member->setObjectName(QString::fromLatin1(name));
        member->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        if (!text.isEmpty()) member->setText(text);
        if (tip) member->setToolTip(lutTip(tip));
        member->setFlat(true);
        return member;
    };
    // A label serves as the gap instead of layout spacing, because a widget can be hidden together
    // with its section.
    const auto spacer = [&](int height) {
        auto* l = new QLabel(this);
        l->setFixedHeight(height);
        layout->addWidget(l);
        return l;
    };

    // Row 1.
    auto* row = new QHBoxLayout();
    button(m_pLUTResetButton, "m_pLUTResetButton", "LUTReset", {}, LUT_TR("tooltip LUT Reset Button"))->setFixedSize(20, k4 ? 28 : 22);
    button(m_pLUTFromImageButton, "m_pLUTFromImageButton", "LUTCreateFromImage", "  " + lutText(LUT_TR("LUT from Image")), LUT_TR("tooltip LUT from Image"))->setFixedHeight(k4 ? 42 : 32);
    button(m_pLUTActiveButton, "m_pLUTActiveButton", "LUTView", {}, LUT_TR("tooltip LUT Active Button"))->setFixedSize(k4 ? 28 : 22, k4 ? 28 : 22);
    m_pLUTActiveButton->setCheckable(true);
    // On by default: applyLutStage skips the image while this button is not checked.
    m_pLUTActiveButton->setChecked(true);
    row->addWidget(m_pLUTResetButton);
    row->addWidget(m_pLUTFromImageButton, 1);
    row->addWidget(m_pLUTActiveButton);
    layout->addLayout(row);
    connect(m_pLUTResetButton, &QPushButton::clicked, this, &HDRLutArea::lutResetButtonClicked);
    // clicked is sent for user clicks and not for setChecked, so clearLUT and loadProjectState can
    // set the button without starting a recomputation.
    connect(m_pLUTActiveButton, &QPushButton::clicked, this, &HDRLutArea::lutActiveButtonClicked);
    connect(m_pLUTFromImageButton, &QPushButton::clicked, this, &HDRLutArea::lutLoadFromImageButtonClicked);

    // Row 2.
    row = new QHBoxLayout();
    button(m_pLUTNewButton, "m_pLUTNewButton", "LUTCreateNew", {}, LUT_TR("tooltip Creaste new Lut"))->setFixedHeight(k4 ? 32 : 26);
    button(m_pLUTFromFileButton, "m_pLUTFromFileButton", "LUTLoadFromFile", QStringLiteral(" .cube "), LUT_TR("tooltip LUT from file"))->setFixedHeight(k4 ? 32 : 26);
    row->addWidget(m_pLUTNewButton);
    row->addWidget(m_pLUTFromFileButton, 1);
    layout->addLayout(row);
    connect(m_pLUTNewButton, &QPushButton::clicked, this, &HDRLutArea::lutCreateNewButtonClicked);
    connect(m_pLUTFromFileButton, &QPushButton::clicked, this, &HDRLutArea::lutLoadFromFileButtonClicked);

    // Row 3: the picture a LUT was made from.
    row = new QHBoxLayout();
    button(m_pLUTPrevImageButton, "m_pLUTPrevImageButton", "LUTPrevImage", {}, LUT_TR("tooltip LUT Prev Image Button"))->setFixedSize(24, 34);
    m_pLUTImageLabel = new _QLabel(this);
    m_pLUTImageLabel->setObjectName(QStringLiteral("m_pLUTImageLabel"));
    m_pLUTImageLabel->setToolTip(lutTip(LUT_TR("tooltip LUT Image Label")));
    m_pLUTImageLabel->setFixedHeight(screenWidth < 2560 ? 150 : (screenWidth < 3840 ? 190 : 245));
    m_pLUTImageLabel->setAlignment(Qt::AlignCenter);
    button(m_pLUTNextImageButton, "m_pLUTNextImageButton", "LUTNextImage", {}, LUT_TR("tooltip LUT Next Image Button"))->setFixedSize(24, 34);
    row->addWidget(m_pLUTPrevImageButton);
    row->addWidget(m_pLUTImageLabel, 1);
    row->addWidget(m_pLUTNextImageButton);
    layout->addLayout(row);
    connect(m_pLUTPrevImageButton, &QPushButton::clicked, this, &HDRLutArea::lutPrevImageButtonClicked);
    // A click on the picture does the same as the button that makes a LUT from an image.
    connect(m_pLUTImageLabel, &_QLabel::clicked, this, &HDRLutArea::lutLoadFromImageButtonClicked);
    connect(m_pLUTNextImageButton, &QPushButton::clicked, this, &HDRLutArea::lutNextImageButtonClicked);

    // Row 4: sizes, row 5: types (their use is the LUT from a picture).
    row = new QHBoxLayout();
    // Addresses of the fields, since the buttons do not exist yet; the loop below creates them and
    // stores them through these pointers.
    GUI::CPushButton** sizes[4] = {&m_pLUTSize17Button, &m_pLUTSize25Button, &m_pLUTSize32Button, &m_pLUTSize64Button};
    const char* const sizeNames[4] = {"17", "25", "32", "64"};
    const char* const sizeTips[4] = {LUT_TR("tooltip LUT Size17 Button"), LUT_TR("tooltip LUT Size25 Button"),
                                     LUT_TR("tooltip LUT Size32 Button"), LUT_TR("tooltip LUT Size64 Button")};
    for (int i = 0; i < 4; ++i) {
        // For 25 this gives the name m_pLUTSize25Button and the icon LUTSize25.
        const QByteArray name = QByteArray("m_pLUTSize") + sizeNames[i] + "Button";
        const QByteArray icon = QByteArray("LUTSize") + sizeNames[i];
        button(*sizes[i], name.constData(), icon.constData(), {}, sizeTips[i])->setFixedSize(k4 ? 44 : 36, k4 ? 32 : 26);
        (*sizes[i])->setCheckable(true);
        (*sizes[i])->setChecked(i == 0);
        row->addWidget(*sizes[i]);
        // updateLUTArea hides the widgets in this list at each run. Their checked states still
        // count: selectedLutSize reads them, and the project stores them.
        m_hiddenAlways << *sizes[i];
    }
    layout->addLayout(row);
    m_hiddenAlways << spacer(k4 ? 12 : 8);
    row = new QHBoxLayout();
    GUI::CPushButton** types[3] = {&m_pLUTType1Button, &m_pLUTType2Button, &m_pLUTType3Button};
    const char* const typeTips[3] = {LUT_TR("tooltip LUT Type1 Button"), LUT_TR("tooltip LUT Type2 Button"),
                                     LUT_TR("tooltip LUT Type3 Button")};
    // The second type starts checked, which agrees with the 2 that selectedLutType returns when
    // neither of the others is checked.
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "m_pLUTType" + QByteArray::number(i + 1) + "Button";
        const QByteArray icon = "LUTType" + QByteArray::number(i + 1);
        button(*types[i], name.constData(), icon.constData(), {}, typeTips[i])->setFixedHeight(k4 ? 40 : 32);
        (*types[i])->setCheckable(true);
        (*types[i])->setChecked(i == 1);
        row->addWidget(*types[i]);
        m_hiddenAlways << *types[i];
    }
    layout->addLayout(row);
    // Size and type buttons behave as radio groups; a new choice derives the LUT again.
    for (int i = 0; i < 4; ++i) connect(*sizes[i], &QPushButton::clicked, this, &HDRLutArea::lutSizeButtonClicked);
    for (int i = 0; i < 3; ++i) connect(*types[i], &QPushButton::clicked, this, &HDRLutArea::lutTypeButtonClicked);

    // Database row.
    spacer(10);
    layout->addWidget(new QLabel(lutText(LUT_TR("LUT Database")), this));
    row = new QHBoxLayout();
    button(m_pLUTBrowserButton, "m_pLUTBrowserButton", "HDRBrowser", {}, LUT_TR("tooltip LUT Browser Button"))->setFixedSize(32, k4 ? 30 : 26);
    m_pLUTDatabaseComboBox = new GUI::CComboBox(this, false);
    m_pLUTDatabaseComboBox->setObjectName(QStringLiteral("m_pLUTDatabaseComboBox"));
    m_pLUTDatabaseComboBox->setToolTip(lutTip(LUT_TR("Tooltip LUT Styles Combobox")));
    m_pLUTDatabaseComboBox->setFixedHeight(k4 ? 34 : 26);
    m_pLUTDatabaseComboBox->setMaxVisibleItems(30);
    button(m_pLUTAddDatabaseButton, "m_pLUTAddDatabaseButton", "LUTAddToDatabase", {}, LUT_TR("tooltip LUT AddDatabase Button"))->setFixedSize(24, k4 ? 30 : 26);
    button(m_pLUTDelDatabaseButton, "m_pLUTDelDatabaseButton", "LUTDelFromDatabase", {}, LUT_TR("tooltip LUT DelDatabase Button"))->setFixedSize(24, k4 ? 30 : 26);
    // Gets no tooltip here because updateLUTArea sets one that contains the current folder.
    button(m_pLUTSetDatabaseFolderButton, "m_pLUTSetDatabaseFolderButton", "LUTChangeDatabaseFolder", {}, nullptr)->setFixedSize(48, k4 ? 30 : 26);
    row->addWidget(m_pLUTBrowserButton);
    row->addWidget(m_pLUTDatabaseComboBox, 1);
    row->addWidget(m_pLUTAddDatabaseButton);
    row->addWidget(m_pLUTDelDatabaseButton);
    row->addWidget(m_pLUTSetDatabaseFolderButton);
    layout->addLayout(row);
    // currentIndexChanged also fires for changes made by code, unlike a button's clicked;
    // setDatabaseEntries therefore blocks the signals while it refills the list.
    connect(m_pLUTDatabaseComboBox, &QComboBox::currentIndexChanged, this, &HDRLutArea::lutComboBoxChanged);
    connect(m_pLUTBrowserButton, &QPushButton::clicked, this, &HDRLutArea::lutBrowserButtonClicked);
    connect(m_pLUTAddDatabaseButton, &QPushButton::clicked, this, &HDRLutArea::lutAddDatabaseButtonClicked);
    connect(m_pLUTDelDatabaseButton, &QPushButton::clicked, this, &HDRLutArea::lutDelDatabaseButtonClicked);
    connect(m_pLUTSetDatabaseFolderButton, &QPushButton::clicked, this, &HDRLutArea::lutSetDatabaseFolderButtonClicked);

    // Row 7: export (reached through the slots only; the area update hides them).
    row = new QHBoxLayout();
    button(m_pLUTSaveButton, "m_pLUTSaveButton", "LUTExport", "  " + lutText(LUT_TR("LUT Export")), LUT_TR("tooltip LUT Save Button"))->setFixedHeight(k4 ? 32 : 24);
    button(m_pLUTSaveHaldButton, "m_pLUTSaveHaldButton", "LUTExport", "  " + lutText(LUT_TR("LUT Export Hald")), LUT_TR("tooltip LUT Save Hald Button"))->setFixedHeight(k4 ? 32 : 24);
    row->addWidget(m_pLUTSaveButton);
    row->addWidget(m_pLUTSaveHaldButton);
    layout->addLayout(row);
    connect(m_pLUTSaveButton, &QPushButton::clicked, this, &HDRLutArea::lutSaveButtonClicked);
    connect(m_pLUTSaveHaldButton, &QPushButton::clicked, this, &HDRLutArea::lutSaveHaldButtonClicked);

    // Layer method.
    m_hiddenAlways << spacer(10);
    auto* layerLabel = new QLabel(lutText(LUT_TR("LUT Layermethod")), this);
    layout->addWidget(layerLabel);
    m_hiddenAlways << layerLabel;
    row = new QHBoxLayout();
    button(m_pLUTLayerBrowserButton, "m_pLUTLayerBrowserButton", "HDRBrowser", {}, LUT_TR("tooltip LUT Layer Browser Button"))->setFixedSize(32, k4 ? 30 : 26);
    m_pLUTLayerComboBox = new GUI::CComboBox(this, false);
    m_pLUTLayerComboBox->setObjectName(QStringLiteral("m_pLUTLayerComboBox"));
    m_pLUTLayerComboBox->setToolTip(lutTip(LUT_TR("Tooltip LUT Layermethod Combobox")));
    m_pLUTLayerComboBox->setFixedHeight(k4 ? 34 : 26);
    // Has to come before the next line, which takes the number of visible rows from the filled
    // list.
    PPFillBlendModeComboBox(m_pLUTLayerComboBox);
    m_pLUTLayerComboBox->setMaxVisibleItems(m_pLUTLayerComboBox->count());
    m_pLUTLayerComboBox->setCurrentIndex(0);
    row->addWidget(m_pLUTLayerBrowserButton);
    row->addWidget(m_pLUTLayerComboBox, 1);
    layout->addLayout(row);
    // The layer method cannot be seen in the panel, yet its row still feeds lutLayerBlendMode and
    // is saved with the project.
    m_hiddenAlways << m_pLUTLayerBrowserButton << m_pLUTLayerComboBox;
    connect(m_pLUTLayerComboBox, &QComboBox::currentIndexChanged, this, &HDRLutArea::lutLayerComboBoxChanged);
    connect(m_pLUTLayerBrowserButton, &QPushButton::clicked, this, &HDRLutArea::lutLayerBrowserButtonClicked);
    // Kept apart from the list of hidden widgets because this gap is shown whenever a LUT is
    // loaded.
    m_pLayerSpacerAfter = spacer(10);

    // The four sections.
    const auto sectionRow = [&](int section, GUI::CPushButton*& reset, const char* resetName, const char* resetIcon,
                                const char* resetTip, GUI::CPushButton*& toggle, const char* toggleName,
                                const char* toggleText, const char* toggleTip, bool checked) {
        auto* r = new QHBoxLayout();
        button(reset, resetName, resetIcon, {}, resetTip)->setFixedSize(18, k4 ? 22 : 18);
        // The icon is only a start value; updateLUTArea picks the on or off icon from the checked
        // state.
        button(toggle, toggleName, "LUTShowValuesOff", "  " + lutText(toggleText), toggleTip)->setFixedHeight(k4 ? 32 : 24);
        toggle->setCheckable(true);
        toggle->setChecked(checked);
        r->addWidget(reset);
        r->addWidget(toggle, 1);
        layout->addLayout(r);
        Q_UNUSED(section);
    };
    // Creates a slider, adds it to the layout and appends it to its section. The order of the
    // calls is the order in m_sections, which lutValues depends on for sections 0 and 3.
    const auto addSlider = [&](int section, const char* name, const char* caption, const char* tip, int minimum,
                               int maximum, const char* unit, float rel, const QString& gradient) {
        auto* s = new HDRSlider(this, lutText(caption), QStringLiteral("-"), QStringLiteral("+"),
                                QString::fromUtf8(unit), minimum, maximum, 10, 1, false, gradient, false, 1);
        s->setObjectName(QString::fromLatin1(name));
        s->setToolTip(lutTip(tip));
        // The start position and the default are the same value, so sectionDiffers finds no change
        // in a new panel, and ResetToDefault leads back here.
        LutSetRelSilently(s, rel);
        s->SetDefaultRel(rel);
        s->SetKeyRepeatInterval(400);
        layout->addWidget(s);
        m_sections[section] << s;
        return s;
    };
    // Walks a table and creates one slider or heading per row. The slot argument is a callable
    // that returns the handler for a row index; the index counts headings too, which does not
    // matter for the balance table because its callable ignores it.
    const auto addSpecs = [&](int section, const LutSliderSpec* specs, int count, auto slot) {
        for (int i = 0; i < count; ++i) {
            const LutSliderSpec& sp = specs[i];
            if (!sp.member) {  // heading
                layout->addSpacing(0);
                auto* heading = new QLabel(lutText(sp.caption), this);
                // In a heading row the tip field holds the style sheet, such as a font size.
                heading->setStyleSheet(QString::fromLatin1(sp.tip));
                layout->addWidget(heading, 1);
                // Headings and gaps go into the extras, so that they are hidden with their section
                // but are not read or reset as sliders.
                m_sectionExtras[section] << heading;
                continue;
            }
            HDRSlider* s = addSlider(section, sp.name, sp.caption, sp.tip, sp.minimum, sp.maximum, sp.unit, sp.rel,
                                     QString::fromLatin1(sp.gradient));
            // The pointer to member stores the slider in its named field, through which lutValues
            // and updateLUTArea reach it.
            this->*(sp.member) = s;
            connect(s, &HDRSlider::valueUpdated, this, slot(i));
            if (sp.spacerAfter) m_sectionExtras[section] << spacer(sp.spacerAfter);
        }
    };

    // Section 0 is the one whose toggle starts checked; updateLUTArea needs that state to show the
    // intensity slider once a LUT is loaded.
    sectionRow(0, m_pLUTResetParameterButton, "m_pLUTResetParameterButton", "LUTResetParameter",
               LUT_TR("tooltip LUT Reset Parameter Button"), m_pLUTParameterButton, "m_pLUTParameterButton",
               LUT_TR("LUT parameter Areas"), LUT_TR("tooltip LUT parameter button"), true);
    using Slot = void (HDRLutArea::*)();
    // One handler per row of kLutParameterSliders, in the same order; a row added there needs an
    // entry here and a higher count in the call below.
    const Slot parameterSlots[7] = {&HDRLutArea::lutIntensitySliderChanged, &HDRLutArea::lutBrightnessSliderChanged,
                                    &HDRLutArea::lutContrastSliderChanged, &HDRLutArea::lutSaturationSliderChanged,
                                    &HDRLutArea::lutCompressionSliderChanged, &HDRLutArea::lutWhitepointSliderChanged,
                                    &HDRLutArea::lutBlackpointSliderChanged};
    addSpecs(0, kLutParameterSliders, 7, [&](int i) { return parameterSlots[i]; });

    sectionRow(1, m_pLUTResetBalanceButton, "m_pLUTResetBalanceButton", "LUTResetBalance",
               LUT_TR("tooltip LUT Reset Balance Button"), m_pLUTBalanceButton, "m_pLUTBalanceButton",
               LUT_TR("LUT balance Areas"), LUT_TR("tooltip LUT balance button"), false);
    // The table has 19 rows, two of them headings, which leaves 17 sliders. They share one
    // handler, so the row index is not needed.
    addSpecs(1, kLutBalanceSliders, int(std::size(kLutBalanceSliders)), [](int) { return &HDRLutArea::lutBalanceSliderChanged; });

    sectionRow(2, m_pLUTResetColortoneButton, "m_pLUTResetColortoneButton", "LUTResetBalance",
               LUT_TR("tooltip LUT Reset Colortone Button"), m_pLUTColortoneButton, "m_pLUTColortoneButton",
               LUT_TR("LUT colortone Areas"), LUT_TR("tooltip LUT colortone button"), false);
    // palette adds its buttons to whatever row points to, so the new row must be in place before
    // the first call.
    row = new QHBoxLayout();
    const auto palette = [&](GUI::CPushButton*& member, const char* name, const char* icon, const char* text,
                             const char* tip) {
        member = new GUI::CPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), " " + lutText(text), this);
        member->setObjectName(QString::fromLatin1(name));
        member->setToolTip(lutTip(tip));
        member->setFlat(true);
        member->setCheckable(true);
        member->setFixedHeight(k4 ? 32 : 26);
        row->addWidget(member);
        // The three buttons and the combo box below are listed as extras of section 2, so they are
        // hidden along with the tone sliders.
        m_sectionExtras[2] << member;
        connect(member, &QPushButton::clicked, this, &HDRLutArea::lutColortoneShowButtonClicked);
    };
    palette(m_pLUTColortoneSaturationButton, "m_pLUTColortoneSaturationButton", "LUTcolortoneSaturation",
            LUT_TR("LUT Palette Sättigung"), LUT_TR("tooltip LUT Palette Sättigung Button"));
    palette(m_pLUTColortoneBrightnessButton, "m_pLUTColortoneBrightnessButton", "LUTcolortoneBrightness",
            LUT_TR("LUT Palette Helligkeit"), LUT_TR("tooltip LUT Palette Helligkeit Button"));
    palette(m_pLUTColortoneContrastButton, "m_pLUTColortoneContrastButton", "LUTcolortoneContrast",
            LUT_TR("LUT Palette Kontrast"), LUT_TR("tooltip LUT Palette Kontrast Button"));
    layout->addLayout(row);
    m_pLUTColortoneColorspaceComboBox = new GUI::CComboBox(this, false);
    m_pLUTColortoneColorspaceComboBox->setObjectName(QStringLiteral("m_pLUTColortoneColorspaceComboBox"));
    m_pLUTColortoneColorspaceComboBox->setToolTip(lutTip(LUT_TR("Tooltip LUT Colortone Colorspace Combobox")));
    m_pLUTColortoneColorspaceComboBox->setFixedHeight(k4 ? 34 : 26);
    m_pLUTColortoneColorspaceComboBox->addItem(lutText(LUT_TR("Colortone Colorspace HSL")));
    m_pLUTColortoneColorspaceComboBox->addItem(lutText(LUT_TR("Colortone Colorspace HSV")));
    m_pLUTColortoneColorspaceComboBox->setMaxVisibleItems(30);
    m_pLUTColortoneColorspaceComboBox->setCurrentIndex(0);
    layout->addWidget(m_pLUTColortoneColorspaceComboBox);
    m_sectionExtras[2] << m_pLUTColortoneColorspaceComboBox;
    connect(m_pLUTColortoneColorspaceComboBox, &QComboBox::currentIndexChanged, this,
            &HDRLutArea::lutColortoneColorspaceComboBoxChanged);
    m_sectionExtras[2] << spacer(12);
    // Name suffixes for hue (none), saturation, brightness and contrast, in the column order of
    // the captions.
    static const char* const kinds[4] = {"", "S", "V", "C"};
    // Six tones with four sliders each give 24 sliders, tone by tone; the order is the one of
    // m_fTone in the settings.
    for (int t = 0; t < 6; ++t) {
        const QString c = QString::fromLatin1(kLutToneColours[t]);
        // One groove per kind. The hue groove of the red tone is its own: muted colours with a
        // strong red in the middle, at the slider's default position.
        const QString grooves[4] = {
            t == 0 ? QStringLiteral("stop:0.0 #6fafaf, stop:0.16 #6f6faf, stop:0.33 #af6faf, stop:0.5 #ef0f0f, "
                                    "stop:0.66 #afaf6f, stop:0.83 #6faf6f, stop:1.0 #6fafaf")
                   : QString::fromLatin1(kLutHueWheel),
            QStringLiteral("stop:0.0 #7f7f7f, stop:1.0 %1").arg(c),
            QStringLiteral("stop:0.0 #3f3f3f, stop:0.5 %1, stop:1.0 #efefef").arg(c),
            QStringLiteral("stop:0.0 #1f1f1f, stop:0.5 %1, stop:1.0 #ffffff").arg(c)};
        for (int k = 0; k < 4; ++k) {
            const QByteArray name = QByteArray("m_pLUTColortone") + kLutToneNames[t] + kinds[k] + "Slider";
            const char* caption = kLutToneCaptions[t][k];
            // The tooltip key is the caption between "tooltip " and " Slider", as in "tooltip LUT
            // colortone red Slider"; the hue slider of yellow has a key of its own.
            const QByteArray tip = (t == 1 && k == 0) ? QByteArray("tooltip LUT balance yellow Slider")
                                                      : QByteArray("tooltip ") + caption + " Slider";
            // Hue runs over -180..180 degrees and the other three over -100..100 percent; position
            // 0.5 is 0 in both cases.
            HDRSlider* s = addSlider(2, name.constData(), caption, tip.constData(), k == 0 ? -180 : -100,
                                     k == 0 ? 180 : 100, k == 0 ? "°" : "%", 0.5f, grooves[k]);
            // Green is tone 2 and brightness is kind 2, so that slider gets index 2 * 4 + 2 = 10.
            m_pLUTColortoneSliders[t * 4 + k] = s;
            connect(s, &HDRSlider::valueUpdated, this, &HDRLutArea::lutColortoneSliderChanged);
        }
        m_sectionExtras[2] << spacer(t == 5 ? 4 : 12);
    }

    sectionRow(3, m_pLUTResetProtectButton, "m_pLUTResetProtectButton", "LUTResetProtect",
               LUT_TR("tooltip LUT Reset Protect Button"), m_pLUTProtectButton, "m_pLUTProtectButton",
               LUT_TR("LUT protect Areas"), LUT_TR("tooltip LUT protect button"), false);
    const Slot protectSlots[7] = {&HDRLutArea::lutProtectLightsSliderChanged, &HDRLutArea::lutProtectLightsSliderChanged,
                                  &HDRLutArea::lutProtectShadowsSliderChanged, &HDRLutArea::lutProtectSaturationSliderChanged,
                                  &HDRLutArea::lutProtectSkinSliderChanged, &HDRLutArea::lutProtectSkySliderChanged,
                                  &HDRLutArea::lutProtectOrganicSliderChanged};
    addSpecs(3, kLutProtectSliders, 7, [&](int i) { return protectSlots[i]; });

    connect(m_pLUTResetParameterButton, &QPushButton::clicked, this, &HDRLutArea::lutResetParameterButtonClicked);
    connect(m_pLUTParameterButton, &QPushButton::clicked, this, &HDRLutArea::lutParameterButtonClicked);
    connect(m_pLUTResetBalanceButton, &QPushButton::clicked, this, &HDRLutArea::lutResetBalanceButtonClicked);
    connect(m_pLUTBalanceButton, &QPushButton::clicked, this, &HDRLutArea::lutBalanceButtonClicked);
    connect(m_pLUTResetColortoneButton, &QPushButton::clicked, this, &HDRLutArea::lutResetColortoneButtonClicked);
    connect(m_pLUTColortoneButton, &QPushButton::clicked, this, &HDRLutArea::lutColortoneButtonClicked);
    connect(m_pLUTResetProtectButton, &QPushButton::clicked, this, &HDRLutArea::lutResetProtectButtonClicked);
    connect(m_pLUTProtectButton, &QPushButton::clicked, this, &HDRLutArea::lutProtectButtonClicked);

    // Must stay at the end: it resets the sliders and combo boxes and updates the whole area, so
    // these widgets have to exist by now.
    clearLUT();
}

// ---- State ---------------------------------------------------------------------------------------

void HDRLutArea::clearLUT() {
    // This value alone decides whether a LUT counts as loaded; updateLUTArea and applyLutStage
    // test it and not the table's content.
    m_iLUTSize = 0;
    m_sLUTTitle.clear();
    m_sLUTImagePath.clear();
    // Overwrites the values and keeps the length of both tables, so later code can write into them
    // without making room first.
    std::fill(m_fLUT.begin(), m_fLUT.end(), 0.0f);
    std::fill(m_fLUTCalc.begin(), m_fLUTCalc.end(), 0.0f);
    m_pLUTActiveButton->setChecked(true);
    m_pLUTImageLabel->setPixmap(QPixmap());
    m_pLUTLayerComboBox->SetCurrentIndex(0, true);
    for (int section = 0; section < 4; ++section)
        for (HDRSlider* s : m_sections[section]) {
            // Without the block, every slider that moves would start a recomputation through its
            // handler; the callers start one for the whole change instead.
            const bool blocked = s->blockSignals(true);
            s->ResetToDefault();
            s->blockSignals(blocked);
        }
    m_pLUTColortoneColorspaceComboBox->SetCurrentIndex(0, true);
    // The database combo box is left alone: lutComboBoxChanged calls this function while the
    // chosen entry has to stay selected. Callers that drop the database choice set row 0
    // themselves.
    updateLUTArea();
}

// Tells whether a section holds anything that its reset button could undo. It compares relative
// positions, so the tolerance of 0.001 equals 0.2 on a range of -100..100 and 13.5 K on the
// temperature range.
bool HDRLutArea::sectionDiffers(int section) const {
    for (const HDRSlider* s : m_sections[section])
        if (std::fabs(s->GetRelValue() - s->GetDefaultRel()) >= 0.001f) return true;
    // The colour space has no slider, so the tone section checks its combo box as well; row 0 is
    // its default.
    return section == 2 && m_pLUTColortoneColorspaceComboBox->currentIndex() != 0;
}

// Derives the visible and enabled state of the panel from the current data. It changes no value
// and starts no computation, so it may be called as often as needed.
void HDRLutArea::updateLUTArea() {
    const bool present = m_iLUTSize != 0;
    m_pLUTResetButton->setEnabled(present);
    m_pLUTActiveButton->setEnabled(present);
    m_pLUTNewButton->setVisible(false);
    m_pLUTSaveButton->setVisible(false);
    m_pLUTSaveHaldButton->setVisible(false);
    m_pLUTAddDatabaseButton->setEnabled(present);
    m_pLUTAddDatabaseButton->setVisible(present);
    // Rows 0 and 1 are not database files; lutComboBoxChanged draws the same line at 2.
    m_pLUTDelDatabaseButton->setEnabled(m_pLUTDatabaseComboBox->currentIndex() >= 2);
    m_pLUTDelDatabaseButton->setVisible(present);
    // The folder button and the add and delete buttons take turns: the first shows without a LUT,
    // the other two with one.
    m_pLUTSetDatabaseFolderButton->setVisible(!present);
    // Set again at each update so that the tooltip names the present folder; the path is escaped
    // because a character such as & or < would be read as markup.
    m_pLUTSetDatabaseFolderButton->setToolTip(QStringLiteral("<H4><p>") +
                                              lutText(LUT_TR("tooltip LUT SetDatabaseFolder Button")) +
                                              QStringLiteral("<br/><br/>") + currentLutDatabasePath().toHtmlEscaped() +
                                              QStringLiteral("</p></H4><p></p>"));
    // The picture row needs both a LUT and the path of the picture it was made from; clearLUT
    // empties the path, so a LUT loaded from a .cube file shows no picture row.
    const bool picture = present && !m_sLUTImagePath.isEmpty();
    m_pLUTPrevImageButton->setVisible(picture);
    m_pLUTImageLabel->setVisible(picture);
    m_pLUTNextImageButton->setVisible(picture);
    for (QWidget* w : m_hiddenAlways) w->setVisible(false);
    m_pLayerSpacerAfter->setVisible(present);

    // Both arrays are indexed by section number: 0 parameters, 1 balance, 2 colour tones, 3
    // protection.
    GUI::CPushButton* resets[4] = {m_pLUTResetParameterButton, m_pLUTResetBalanceButton, m_pLUTResetColortoneButton,
                                   m_pLUTResetProtectButton};
    GUI::CPushButton* toggles[4] = {m_pLUTParameterButton, m_pLUTBalanceButton, m_pLUTColortoneButton,
                                    m_pLUTProtectButton};
    for (int section = 0; section < 4; ++section) {
        resets[section]->setEnabled(sectionDiffers(section));
        resets[section]->setVisible(false);
        toggles[section]->setIcon(QIcon::fromTheme(toggles[section]->isChecked() ? QStringLiteral("LUTShowValuesOn")
                                                                                 : QStringLiteral("LUTShowValuesOff")));
        toggles[section]->setVisible(false);
        // Hidden sliders keep their positions, and lutValues still reads them, so values from a
        // loaded project take effect without being visible.
        for (HDRSlider* s : m_sections[section]) s->setVisible(false);
        for (QWidget* w : m_sectionExtras[section]) w->setVisible(false);
    }
    // Has to follow the loop, which has just hidden this slider as part of section 0. It comes
    // back if a LUT is loaded and the parameter toggle is checked.
    m_pLUTIntensitySlider->setVisible(present && m_pLUTParameterButton->isChecked());
}

// Puts the whole panel into one flat list: 7 parameters at 0 to 6, 17 balance values at 7 to 23,
// the colour space at 24, 24 tone values at 25 to 48 and 7 protection values at 49 to 55, which
// makes 56. lutSettings relies on these positions, so the two functions must change together.
std::array<float, HDRLutArea::kValueCount> HDRLutArea::lutValues() const {
    std::array<float, kValueCount> v{};
    int i = 0;
    for (HDRSlider* s : m_sections[0]) v[i++] = s->GetRelValue();
    // Listed by hand because the order differs from the one on screen: here black precedes white
    // and the shadow group precedes the light group. Reading m_sections[1] instead would swap
    // those settings.
    for (HDRSlider* s : {m_pLUTBalanceShadowsSlider, m_pLUTBalanceLightsSlider, m_pLUTBalanceRedSlider,
                         m_pLUTBalanceGreenSlider, m_pLUTBalanceBlueSlider, m_pLUTBalanceColortempSlider,
                         m_pLUTBalanceHueSlider, m_pLUTBalanceShadowRedSlider, m_pLUTBalanceShadowGreenSlider,
                         m_pLUTBalanceShadowBlueSlider, m_pLUTBalanceShadowColortempSlider,
                         m_pLUTBalanceShadowHueSlider, m_pLUTBalanceLightRedSlider, m_pLUTBalanceLightGreenSlider,
                         m_pLUTBalanceLightBlueSlider, m_pLUTBalanceLightColortempSlider,
                         m_pLUTBalanceLightHueSlider})
        v[i++] = s->GetRelValue();
    // The row number travels as a float; numbers this small survive that exactly, and lutSettings
    // turns it back into an integer.
    v[i++] = float(m_pLUTColortoneColorspaceComboBox->currentIndex());
    for (HDRSlider* s : m_pLUTColortoneSliders) v[i++] = s->GetRelValue();
    for (HDRSlider* s : m_sections[3]) v[i++] = s->GetRelValue();
    return v;
}

// Gives the flat list its names. The settings hold relative positions from 0 to 1, not the shown
// units: an untouched contrast slider shows 0 % and arrives as 0.5.
SLutCalcSettings HDRLutArea::lutSettings() const {
    const auto v = lutValues();
    SLutCalcSettings s{};
    // Entry i receives value i of the list. Entry 7, for example, is the black balance, which
    // lutValues takes from the shadows slider as the first value after the seven parameters.
    float* head[24] = {&s.m_fIntensity,   &s.m_fBrightness,   &s.m_fContrast,      &s.m_fSaturation,
                       &s.m_fCompression, &s.m_fWhitePoint,   &s.m_fBlackPoint,    &s.m_fBalanceBlack,
                       &s.m_fBalanceWhite, &s.m_fBalanceRed,  &s.m_fBalanceGreen,  &s.m_fBalanceBlue,
                       &s.m_fBalanceColorTemp, &s.m_fBalanceHue, &s.m_fShadowRed,  &s.m_fShadowGreen,
                       &s.m_fShadowBlue,  &s.m_fShadowColorTemp, &s.m_fShadowHue,  &s.m_fLightRed,
                       &s.m_fLightGreen,  &s.m_fLightBlue,    &s.m_fLightColorTemp, &s.m_fLightHue};
    for (int i = 0; i < 24; ++i) *head[i] = v[i];
    s.m_iColorSpace = int(v[24]);
    // Tone slider 10, the brightness of green, is value 35 in the list and m_fTone[10] here.
    for (int i = 0; i < 24; ++i) s.m_fTone[i] = v[25 + i];
    float* tail[7] = {&s.m_fProtectLights, &s.m_fProtectMidtones, &s.m_fProtectShadows, &s.m_fProtectSaturation,
                      &s.m_fProtectSkin,   &s.m_fProtectSky,      &s.m_fProtectOrganic};
    for (int i = 0; i < 7; ++i) *tail[i] = v[49 + i];
    return s;
}

// The mode comes from the data attached to the row and not from the row number, so the two may
// differ; a row without data gives 0.
int HDRLutArea::lutLayerBlendMode() const { return m_pLUTLayerComboBox->currentData(Qt::UserRole).toInt(); }
bool HDRLutArea::isLUTActive() const { return m_pLUTActiveButton->isChecked(); }
// Tests the larger sizes first; 17 is the answer both when its button is checked and when none is.
int HDRLutArea::selectedLutSize() const {
    if (m_pLUTSize64Button->isChecked()) return 64;
    if (m_pLUTSize32Button->isChecked()) return 32;
    if (m_pLUTSize25Button->isChecked()) return 25;
    return 17;
}
int HDRLutArea::selectedLutType() const {
    if (m_pLUTType1Button->isChecked()) return 1;
    if (m_pLUTType3Button->isChecked()) return 3;
    return 2;
}

// Replaces the list of entries and selects row 0 while the loaded LUT stays as it is. The signals
// are blocked because emptying and refilling the list would otherwise call lutComboBoxChanged in
// between.
void HDRLutArea::setDatabaseEntries(const QStringList& entries) {
    const bool blocked = m_pLUTDatabaseComboBox->blockSignals(true);
    m_pLUTDatabaseComboBox->clear();
    m_pLUTDatabaseComboBox->addItems(entries);
    m_pLUTDatabaseComboBox->setCurrentIndex(0);
    m_pLUTDatabaseComboBox->blockSignals(blocked);
    // The blocked signals cannot trigger this update, and the delete button depends on the
    // selected row.
    updateLUTArea();
}

// Runs the LUT over the image in place. A result of false means that the image was left untouched:
// no image, an empty size, the LUT switched off or not loaded, or a module being edited.
bool HDRLutArea::applyLutStage(u16* image, int width, int height) {
    if (!image || width < 1 || height < 1 || !isLUTActive() || m_iLUTSize < 1) return false;
    // The callback, if set, replaces the global query; the comparison with 0 belongs to the global
    // query alone.
    if (moduleEditing ? moduleEditing() : MP_UI_GetModuleEditing() != 0) return false;
    // The calculated table is derived from m_fLUT anew on each run, so the slider settings do not
    // add up from one run to the next.
    MP_calcLUTtoLUTCalcWith(m_iLUTSize, m_fLUT.data(), m_fLUTCalc.data(), lutSettings());
    MP_calcLUTtoImage(width, height, m_iLUTSize, m_fLUTCalc.data(), lutLayerBlendMode(), image);
    return true;
}

// ---- Project data ----------------------------------------------------------------------------------

namespace {
// Puts the panel's values into one settings group: the intensity slider is stored as
// PostProcessingDock/m_pLUTIntensitySlider.
QString LutKey(const QString& name) { return QStringLiteral("PostProcessingDock/") + name; }

// A project without a LUT stores one of size 0, which the reader refuses as it should.
bool IsEmptyLutFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened does not count as empty, so loadProjectState reports it as a
    // problem.
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Matches a line of its own such as "LUT_3D_SIZE 0", with spaces allowed around it;
    // "LUT_3D_SIZE 32" does not match.
    static const QRegularExpression empty(QStringLiteral("(?m)^\\s*LUT_3D_SIZE\\s+0\\s*$"));
    // The first 4096 bytes are enough because the size stands in the header, ahead of the table
    // values, and a large table need not be read in full.
    return empty.match(QString::fromUtf8(file.read(4096))).hasMatch();
}
}  // namespace

// Stores the settings under the object names and the table as a file beside them. With an empty
// folder the settings are written and the file is left out.
void HDRLutArea::saveProjectState(QSettings& settings, const QString& projectFolder) {
    for (auto* b : findChildren<GUI::CPushButton*>())
        if (b->isCheckable()) settings.setValue(LutKey(b->objectName()), b->isChecked());
    // The combo boxes are stored by row number, so a new order of their entries would give older
    // projects another choice.
    settings.setValue(LutKey(m_pLUTLayerComboBox->objectName()), m_pLUTLayerComboBox->currentIndex());
    settings.setValue(LutKey(m_pLUTColortoneColorspaceComboBox->objectName()),
                      m_pLUTColortoneColorspaceComboBox->currentIndex());
    // Positions are stored relative to the range: 0.75 on -100..100 stands for 50 and would mean
    // another number if the range changed.
    for (int section = 0; section < 4; ++section)
        for (HDRSlider* s : m_sections[section]) settings.setValue(LutKey(s->objectName()), s->GetRelValue());
    // Writes the plain table and not the calculated one. The slider settings are stored
    // separately, and with m_fLUTCalc they would take effect a second time after loading.
    if (!projectFolder.isEmpty()) writeCubeLutFile(QDir(projectFolder).filePath(QStringLiteral("lut.cube")), m_fLUT.data());
}

void HDRLutArea::loadProjectState(const QSettings& settings, const QString& projectFolder) {
    // Comes first so that values missing from the project fall back to their defaults instead of
    // keeping those of the previous project.
    clearLUT();
    for (auto* b : findChildren<GUI::CPushButton*>())
        if (b->isCheckable() && settings.contains(LutKey(b->objectName())))
            b->setChecked(settings.value(LutKey(b->objectName())).toBool());
    // A missing key or a text that is no number leaves ok false, and a row outside the list is
    // refused; in these cases the default from clearLUT stays.
    for (GUI::CComboBox* c : {m_pLUTLayerComboBox, m_pLUTColortoneColorspaceComboBox}) {
        bool ok = false;
        const int row = settings.value(LutKey(c->objectName())).toInt(&ok);
        if (ok && row >= 0 && row < c->count()) c->SetCurrentIndex(row, true);
    }
    for (int section = 0; section < 4; ++section)
        for (HDRSlider* s : m_sections[section])
            if (settings.contains(LutKey(s->objectName())))
                LutSetRelSilently(s, settings.value(LutKey(s->objectName())).toFloat());
    const QString file = QDir(projectFolder).filePath(QStringLiteral("lut.cube"));
    // An empty folder must be excluded because QDir would then mean the current directory, and an
    // unrelated lut.cube there would be loaded.
    if (!projectFolder.isEmpty() && QFileInfo::exists(file)) {
        // The reader works on a separate object, so a file that fails halfway leaves the area in
        // the cleared state and not with a partial table.
        CCurrentLut loaded;
        if (loaded.LoadLUTFromFile(file, loaded.m_fLUT.data(), false) && loaded.m_iLUTSize > 0) {
            m_iLUTSize = loaded.m_iLUTSize;
            m_sLUTTitle = loaded.m_sLUTTitle;
            m_fLUT = loaded.m_fLUT;
        } else if (!IsEmptyLutFile(file)) {
            // The project opens without its LUT; the user learns why once it is open.
            IProject::ReportLoadProblem(
                QCoreApplication::translate("HDRLutArea", "Die LUT des Projekts ist beschädigt und wurde nicht geladen.") +
                "\n" + QDir::toNativeSeparators(file));
            // The log gets the reader's own reason, while the message for the user names the file.
            std::cout << "loadProjectState: " << loaded.lastError().toStdString() << std::endl;
        }
    }
    // Brings the widgets in line with the loaded state; unlike the user actions, this function
    // asks the host for no recomputation.
    updateLUTArea();
}

// ---- Actions ---------------------------------------------------------------------------------------

void HDRLutArea::usage(const char* code) {
    if (reportUsage) reportUsage(code);
}

void HDRLutArea::stopTiles() {
    if (host) host->stopPreviewGeneration();
}

// Common end of a change to the table or the settings. The area is updated if asked for, then the
// host, if there is one, recomputes the image and has its previews invalidated.
void HDRLutArea::lutChangedFinish(bool updateArea) {
    if (updateArea) updateLUTArea();
    if (host) {
        PPPanel::recompute(host);
        host->invalidatePreviews(false);
    }
}

// The preview generation is stopped before the new computation is requested, so that it does not
// go on working with the old settings.
void HDRLutArea::lutValueChanged() {
    stopTiles();
    lutChangedFinish();
}

void HDRLutArea::lutActiveButtonClicked() {
    // The button's state is read by applyLutStage, so a new run is enough; the table and settings
    // are unchanged.
    if (host) PPPanel::recompute(host);
}

void HDRLutArea::lutResetButtonClicked() {
    usage("1104_LUTReset");
    clearLUT();
    // clearLUT does not touch the database choice, so it is taken back here.
    m_pLUTDatabaseComboBox->SetCurrentIndex(0, true);
    stopTiles();
    // False because clearLUT has already updated the area.
    lutChangedFinish(false);
}

// Returns one section to its defaults. The sliders move silently, and a single recomputation
// follows at the end instead of one per slider.
void HDRLutArea::resetSection(int section) {
    for (HDRSlider* s : m_sections[section]) {
        const bool blocked = s->blockSignals(true);
        s->ResetToDefault();
        s->blockSignals(blocked);
    }
    stopTiles();
    lutChangedFinish();
}

void HDRLutArea::lutResetParameterButtonClicked() { resetSection(0); }
void HDRLutArea::lutResetBalanceButtonClicked() { resetSection(1); }
void HDRLutArea::lutResetProtectButtonClicked() { resetSection(3); }
void HDRLutArea::lutResetColortoneButtonClicked() {
    // Done before resetSection, whose final update and recomputation then already see the default
    // colour space.
    m_pLUTColortoneColorspaceComboBox->SetCurrentIndex(0, true);
    resetSection(2);
}

void HDRLutArea::lutCreateNewButtonClicked() {
    // The question is asked only if there is a LUT to lose and the user's settings want such
    // questions.
    if (m_iLUTSize != 0 && GUI::SettingsProvider().AlwaysShowSecurityQueries()) {
        const QString title = lutText(LUT_TR("LUT neu erstellen"));
        const QString text = lutText(
            LUT_TR("Wollen Sie einen neuen leeren LUT Fotostil erstellen und Ihre aktuellen Einstellungen verwerfen?"));
        bool yes = false;
        // A callback, if set, answers in place of the dialog, so this path runs without opening a
        // window.
        if (confirm) {
            yes = confirm(title, text);
        } else {
            HDRMessageBox box(this, QMessageBox::Question, title, text, lutText(LUT_TR("Ja")), lutText(LUT_TR("Nein")));
            const QString style = m_iScreenWidth < 3840 ? QStringLiteral("QPushButton{min-width:80px; min-height: 20px}")
                                                        : QStringLiteral("QPushButton{min-width:110px; min-height: 30px}");
            for (QAbstractButton* b : box.buttons()) b->setStyleSheet(style);
            GUI::ExecMessageBox(box);
            yes = box.isYesClicked();
        }
        // Nothing has been changed up to this point, so a "no" leaves the LUT and the settings as
        // they were.
        if (!yes) return;
    }
    usage("1103_LUTfromEmpty");
    clearLUT();
    // Must follow clearLUT, which sets the size to 0 and would make the new table count as absent.
    m_iLUTSize = 32;
    m_sLUTTitle = lutText(LUT_TR("LUT Name create new"));
    // Fills a neutral table in which each grid point holds its own colour, so that it changes
    // nothing until the settings do.
    for (int b = 0; b < 32; ++b)
        for (int g = 0; g < 32; ++g)
            for (int r = 0; r < 32; ++r) {
                // Red runs fastest, then green, then blue, with three floats per point: r = 1, g =
                // 2, b = 3 gives point 1 + 64 + 3072 = 3137, which starts at float 9411.
                float* e = &m_fLUT[size_t(r + 32 * g + 1024 * b) * 3];
                // Divided by 31 and not by 32, so that the last of the 32 steps is exactly 1.0 and
                // the table covers the full range.
                e[0] = float(r) / 31.0f;
                e[1] = float(g) / 31.0f;
                e[2] = float(b) / 31.0f;
            }
    lutChangedFinish();
}

void HDRLutArea::lutSaveButtonClicked() {
    usage("1105_LUTSaveToFile");
    QString dir = getLastSaveValue ? getLastSaveValue(QStringLiteral("lastDialogPath")) : QString();
    if (!resultsPath.isEmpty()) dir = presetsPath;
    const QString proposed =
        dir + QStringLiteral("/") + (m_sLUTTitle.isEmpty() ? lutText(LUT_TR("My LUT style")) : m_sLUTTitle);
    const QString caption = lutText(LUT_TR("LUT speichern"));
    const QString filter = QStringLiteral(".cube (*.cube)");
    // As with the other dialogs here, a callback can stand in for the file dialog; a cancelled
    // dialog returns an empty path and ends the export.
    const QString path = getSaveFileName ? getSaveFileName(caption, proposed, filter)
                                         : QFileDialog::getSaveFileName(this, caption, proposed, filter);
    if (path.isEmpty()) return;
    // The export contains the slider settings, unlike the file in the project. The table is
    // calculated here because the last run of applyLutStage may predate the current settings or
    // may not have happened, for instance with the LUT switched off.
    if (m_iLUTSize > 0) MP_calcLUTtoLUTCalcWith(m_iLUTSize, m_fLUT.data(), m_fLUTCalc.data(), lutSettings());
    writeCubeLutFile(path, m_fLUTCalc.data());
}

void HDRLutArea::lutLoadFromFileButtonClicked() {
    // Reported before the dialog opens, so a cancelled choice is counted too.
    usage("1102_LUTfromFile");
    QString dir = getLastSaveValue ? getLastSaveValue(QStringLiteral("lastDialogPath")) : QString();
    // The presets folder wins over the last used one, and the user settings folder serves when
    // both are empty.
    if (!presetsPath.isEmpty()) dir = presetsPath;
    if (dir.isEmpty()) dir = userSettingsPath;
    const QString caption = lutText(LUT_TR("LUT-Datei einladen"));
    const QString filter = lutText(LUT_TR("LUT-Datei")) + QStringLiteral(" (*.cube)");
    const QString path =
        getOpenFileName ? getOpenFileName(caption, dir, filter) : QFileDialog::getOpenFileName(this, caption, dir, filter);
    if (path.isEmpty()) return;
    // The chosen folder is remembered only without a presets folder, since that one would take
    // precedence at the next call anyway.
    if (presetsPath.isEmpty() && setLastSaveValue)
        setLastSaveValue(QStringLiteral("lastDialogPath"), QFileInfo(path).absolutePath());
    stopTiles();
    // The file is read beside the current LUT: a refused file leaves the current LUT as it was.
    CCurrentLut loaded;
    loaded.m_showMessage = showMessage;
    if (loaded.LoadLUTFromFile(path, loaded.m_fLUT.data(), true)) {
        // Runs after the successful read and before the copies: it resets the size, the title and
        // the table, and would wipe the new data if it came later.
        clearLUT();
        m_iLUTSize = loaded.m_iLUTSize;
        m_sLUTTitle = loaded.m_sLUTTitle;
        m_fLUT = loaded.m_fLUT;
        // The LUT now comes from a chosen file, so no database entry may remain selected.
        m_pLUTDatabaseComboBox->SetCurrentIndex(0, true);
    }
    // Reached after a refused file as well; the recomputation then works with the LUT that was
    // there before.
    lutChangedFinish();
}

void HDRLutArea::lutComboBoxChanged(int index) {
    // The first two rows stand for no file, and an emptied list reports -1; in these cases the
    // loaded LUT stays and only the buttons follow the selection.
    if (index < 2) {
        updateLUTArea();
        return;
    }
    const QString path = lutFilePath(index);
    stopTiles();
    CCurrentLut loaded;
    if (loaded.LoadLUTFromFile(path, loaded.m_fLUT.data(), false)) {
        // Puts the sliders back to their defaults too, so settings made for the previous LUT do
        // not carry over to the chosen entry. If the read fails, the LUT and its settings stay.
        clearLUT();
        m_iLUTSize = loaded.m_iLUTSize;
        m_sLUTTitle = loaded.m_sLUTTitle;
        m_fLUT = loaded.m_fLUT;
    }
    lutChangedFinish();
}
