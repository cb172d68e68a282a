// The scale-and-save window: presets, percentage and typed sizes for a smaller saved crop. Only
// downscaling is offered and the aspect of the crop is always kept.
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>
#include <iostream>

#include "gui/gui_helpers.h"
#include "gui/gui_inputs.h"
#include "gui/gui_spinbox.h"
#include "modules/tools/crop_window.h"

namespace {

// One row of the preset table. The value identifies a preset independently of its row, since the
// rows stand in list order and the values do not: 37 is in the third row, before 2. The kind
// decides how the number is read.
struct SScalePreset {
    int value;
    const char* key;
    CScaleAndSaveWindow::EKind kind;
    double number;  // width, height, scale divisor n (factor 1 / sqrt(n)) or pixel count
};

// In list order.
const SScalePreset kScalePresets[CScaleAndSaveWindow::eCOUNT] = {
    {0, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetNone"), CScaleAndSaveWindow::eKIND_NONE, 0},
    {1, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetUser"), CScaleAndSaveWindow::eKIND_USER, 0},
    {37, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_2"), CScaleAndSaveWindow::eKIND_SCALE, 2},
    {38, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_4"), CScaleAndSaveWindow::eKIND_SCALE, 4},
    {39, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_9"), CScaleAndSaveWindow::eKIND_SCALE, 9},
    {40, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_16"), CScaleAndSaveWindow::eKIND_SCALE, 16},
    {41, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_25"), CScaleAndSaveWindow::eKIND_SCALE, 25},
    {42, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_100"), CScaleAndSaveWindow::eKIND_SCALE, 100},
    {2, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Facebook_1200"), CScaleAndSaveWindow::eKIND_WIDTH, 1200},
    {3, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Facebook_820"), CScaleAndSaveWindow::eKIND_WIDTH, 820},
    {4, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Flicker_2048"), CScaleAndSaveWindow::eKIND_WIDTH, 2048},
    {5, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Flicker_1600"), CScaleAndSaveWindow::eKIND_WIDTH, 1600},
    {6, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Instagram_1080"), CScaleAndSaveWindow::eKIND_WIDTH, 1080},
    {7, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Instagram_600"), CScaleAndSaveWindow::eKIND_WIDTH, 600},
    {8, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_LinkedIn1_1536"), CScaleAndSaveWindow::eKIND_WIDTH, 1536},
    {9, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_LinkedIn_974"), CScaleAndSaveWindow::eKIND_WIDTH, 974},
    {10, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_LinkedIn_646"), CScaleAndSaveWindow::eKIND_WIDTH, 646},
    {11, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_LinkedIn_550"), CScaleAndSaveWindow::eKIND_WIDTH, 550},
    {12, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Pinterest_1000"), CScaleAndSaveWindow::eKIND_WIDTH, 1000},
    {13, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Pinterest_600"), CScaleAndSaveWindow::eKIND_WIDTH, 600},
    {14, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Twitter_600"), CScaleAndSaveWindow::eKIND_WIDTH, 1500},
    {15, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Twitter_1024"), CScaleAndSaveWindow::eKIND_WIDTH, 1024},
    {16, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Twitter_400"), CScaleAndSaveWindow::eKIND_WIDTH, 400},
    {17, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Xing_1280"), CScaleAndSaveWindow::eKIND_WIDTH, 1280},
    {18, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Xing_984"), CScaleAndSaveWindow::eKIND_WIDTH, 984},
    {19, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Youtube_2560"), CScaleAndSaveWindow::eKIND_WIDTH, 2560},
    {20, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Youtube_800"), CScaleAndSaveWindow::eKIND_WIDTH, 800},
    {21, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_3840"), CScaleAndSaveWindow::eKIND_WIDTH, 3840},
    {22, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_2560"), CScaleAndSaveWindow::eKIND_WIDTH, 2560},
    {23, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Monitor_1920"), CScaleAndSaveWindow::eKIND_WIDTH, 1920},
    {24, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_1600"), CScaleAndSaveWindow::eKIND_WIDTH, 1600},
    {25, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_1280"), CScaleAndSaveWindow::eKIND_WIDTH, 1280},
    {26, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_1024"), CScaleAndSaveWindow::eKIND_WIDTH, 1024},
    {27, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_800"), CScaleAndSaveWindow::eKIND_WIDTH, 800},
    {28, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Monitor_640"), CScaleAndSaveWindow::eKIND_WIDTH, 640},
    {29, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_2160"), CScaleAndSaveWindow::eKIND_HEIGHT, 2160},
    {30, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_1440"), CScaleAndSaveWindow::eKIND_HEIGHT, 1440},
    {31, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_1200"), CScaleAndSaveWindow::eKIND_HEIGHT, 1200},
    {32, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_1080"), CScaleAndSaveWindow::eKIND_HEIGHT, 1080},
    {33, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_1024"), CScaleAndSaveWindow::eKIND_HEIGHT, 1024},
    {34, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_768"), CScaleAndSaveWindow::eKIND_HEIGHT, 768},
    {35, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_600"), CScaleAndSaveWindow::eKIND_HEIGHT, 600},
    {36, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_480"), CScaleAndSaveWindow::eKIND_HEIGHT, 480},
    {43, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_50"), CScaleAndSaveWindow::eKIND_PIXELS, 50000000},
    {44, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_20"), CScaleAndSaveWindow::eKIND_PIXELS, 20000000},
    {45, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_10"), CScaleAndSaveWindow::eKIND_PIXELS, 10000000},
    {46, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_5"), CScaleAndSaveWindow::eKIND_PIXELS, 5000000},
    {47, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_2"), CScaleAndSaveWindow::eKIND_PIXELS, 2000000},
    {48, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_1"), CScaleAndSaveWindow::eKIND_PIXELS, 1000000},
};

// Linear search, because a value cannot serve as an index into a table that is sorted by list
// position. An unknown value gives nullptr, so a caller has to test the result before using it.
const SScalePreset* ScalePresetOfValue(int value) {
    for (const SScalePreset& p : kScalePresets)
        if (p.value == value) return &p;
    return nullptr;
}

// The divisor applies to the area, so each side shrinks by its square root: n = 4 gives 0.5 per
// side and a quarter of the pixels, n = 100 gives 0.1 per side. n must be above zero.
float ScaleFactorOf(double n) { return 1.0f / std::sqrt(float(n)); }

QString ScaleToolTip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// Smallest length a side may be scaled to: one percent of it, but at least 32 pixels. A side of
// 5000 gives 50, while a side of 2000 would give 20 and is raised to 32.
int ScaleMinimum(int side) { return std::max(32, Helper::RoundToInt(float(side) * 0.01f)); }

}  // namespace

// Reads the crop window through the given window while that window is still being constructed, so
// m_pCropWindow must be set before this object is created. The clicks go straight to slots of the
// window, which ends the dialog.
CScaleAndSaveWindow::CNestedBottomControls::CNestedBottomControls(CScaleAndSaveWindow* window)
    : GUI::CGlobalSectionFrame(window) {
    const QSize size(int(2.5f * float(GUI::ScaleForScreen(76, 1.0f))), GUI::ScaleForScreen(34, 1.0f));
    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMaximumSize);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pSave = new QPushButton(QCoreApplication::translate("CScaleAndSaveWindow", "Speichern"), this);
    m_pSave->setFixedSize(size);
    m_pSave->setToolTip(ScaleToolTip(QCoreApplication::translate("CScaleAndSaveWindow", "tooltip Crop Window Scale Speichern")));
    window->CropWindow()->Services().SetGreenButtonStyle(m_pSave);
    connect(m_pSave, &QPushButton::clicked, window, &CScaleAndSaveWindow::OnSave);
    m_pBack = new QPushButton(QCoreApplication::translate("CScaleAndSaveWindow", "Zurück"), this);
    m_pBack->setFixedSize(size);
    m_pBack->setToolTip(ScaleToolTip(QCoreApplication::translate("CScaleAndSaveWindow", "tooltip Crop Window Scale Abbrechen")));
    window->CropWindow()->Services().SetRedButtonStyle(m_pBack);
    connect(m_pBack, &QPushButton::clicked, window, &CScaleAndSaveWindow::OnBack);
    layout->addWidget(m_pSave);
    layout->addWidget(m_pBack);
}

void CScaleAndSaveWindow::CNestedBottomControls::showEvent(QShowEvent* event) {
    std::cout << "CScaleAndSaveWindow::CNestedBottomControls::showEvent()" << std::endl;
    // Clears the hover flag on both buttons, so that a button which was under the mouse when the
    // window last closed is not drawn as hovered when it appears again.
    m_pSave->setAttribute(Qt::WA_UnderMouse, false);
    m_pBack->setAttribute(Qt::WA_UnderMouse, false);
    GUI::CGlobalSectionFrame::showEvent(event);
}

// Builds the controls but fills neither the preset list nor the values: SetUpPresets fills the
// list for the current crop, and showEvent loads the values.
CScaleAndSaveWindow::CScaleAndSaveWindow(CCropWindow* cropWindow)
    : GUI::CDialog(cropWindow->parentWidget()), m_pCropWindow(cropWindow) {
    // The list entries carry this enum in their QVariant data, and OnPresetSelected reads it back
    // from there.
    qRegisterMetaType<CScaleAndSaveWindow::EScalePreset>("CScaleAndSaveWindow::EScalePreset");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::NonModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Skalieren und Speichern"));

    auto* layout = new QVBoxLayout(this);
    // Ties the dialog to the size hint of its layout, so the user cannot resize it and it follows
    // its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addSpacing(5);
    auto* head = new QLabel(tr("Crop Window Scale Parameter Headline"), this);
    head->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(head);
    m_pPresets = new GUI::CComboBox(this, false);
    m_pPresets->setToolTip(ScaleToolTip(tr("tooltip Crop Window Scale Presets")));
    // The width is worked out from the entries present at the first show, so the list should be
    // filled before that.
    m_pPresets->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pPresets->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pPresets->setMaxVisibleItems(30);
    // This signal also fires when code changes the index, not just on a user's choice.
    // SetUpPresets and UpdateControls therefore block the signals of the box while they work on
    // it. The overload is picked by its int argument, as Qt 5 also has one with a string.
    connect(m_pPresets, qOverload<int>(&QComboBox::currentIndexChanged), this, &CScaleAndSaveWindow::OnPresetSelected);
    layout->addWidget(m_pPresets);
    layout->addSpacing(15);
    auto* userHead = new QLabel(tr("Crop Window Scale User Parameter Headline"), this);
    userHead->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(userHead);
    auto* row = new QHBoxLayout();
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->setSpacing(2);
    row->addWidget(new QLabel(tr("Skalierung:"), this));
    row->addSpacing(15);
    m_pPercent = new GUI::CSpinBox(this, 1, 100);
    // A typed number outside the range becomes the nearest limit instead of falling back to the
    // previous value.
    m_pPercent->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_pPercent->setToolTip(ScaleToolTip(tr("tooltip Crop Window Scale Percent Value")));
    // Fires on Return and also on loss of focus, so the handler does not run for each typed digit.
    // The focus case is why FocusSave blocks signals.
    connect(m_pPercent, &QSpinBox::editingFinished, this, &CScaleAndSaveWindow::OnScaleFinished);
    row->addWidget(m_pPercent);
    row->addWidget(new QLabel(tr("%"), this));
    row->addSpacing(50);
    row->addWidget(new QLabel(tr("Auflösung:"), this));
    row->addSpacing(10);
    // These limits do not depend on the crop. The real bounds, from ScaleMinimum up to the crop
    // width, are applied in OnWidthFinished, because the crop can change while the window object
    // lives on.
    m_pWidth = new GUI::CSpinBox(this, 32, 999999);
    m_pWidth->setFixedWidth(GUI::ScaleForScreen(50, 1.0f));
    m_pWidth->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_pWidth->setToolTip(ScaleToolTip(tr("tooltip Crop Window Scale Width Value")));
    connect(m_pWidth, &QSpinBox::editingFinished, this, &CScaleAndSaveWindow::OnWidthFinished);
    row->addWidget(m_pWidth);
    row->addWidget(new QLabel(tr("x"), this));
    m_pHeight = new GUI::CSpinBox(this, 32, 999999);
    m_pHeight->setFixedWidth(GUI::ScaleForScreen(50, 1.0f));
    m_pHeight->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_pHeight->setToolTip(ScaleToolTip(tr("tooltip Crop Window Scale Height Value")));
    connect(m_pHeight, &QSpinBox::editingFinished, this, &CScaleAndSaveWindow::OnHeightFinished);
    row->addWidget(m_pHeight);
    layout->addLayout(row);
    layout->addSpacing(15);
    // One pixel high separator line. It gets its colour in showEvent.
    m_pLine = new QWidget(this);
    m_pLine->setMinimumSize(0, 1);
    m_pLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_pLine);
    layout->addSpacing(5);
    // Has to come after m_pCropWindow is initialised, since the constructor called here fetches
    // the button styles through it.
    m_pBottom = new CNestedBottomControls(this);
    layout->addWidget(m_pBottom);
    SetUpTables();
}

// Gives the untranslated key of a preset, or a null string for an unknown value. The keys have to
// stay within Latin-1 for this conversion.
QString CScaleAndSaveWindow::PresetKey(int value) {
    const SScalePreset* p = ScalePresetOfValue(value);
    return p ? QLatin1String(p->key) : QString();
}

// Splits the preset table by kind into one list each, pairing the preset value with its number.
// Scale presets are stored as the finished factor, not as the divisor: divisor 4 becomes 0.5. The
// clearing first makes a repeated call harmless to the contents.
void CScaleAndSaveWindow::SetUpTables() {
    m_vWidths.clear();
    m_vHeights.clear();
    m_vScales.clear();
    m_vPixelCounts.clear();
    for (const SScalePreset& p : kScalePresets) {
        switch (p.kind) {
            case eKIND_WIDTH: m_vWidths.append({p.value, int(p.number)}); break;
            case eKIND_HEIGHT: m_vHeights.append({p.value, int(p.number)}); break;
            case eKIND_SCALE: m_vScales.append({p.value, ScaleFactorOf(p.number)}); break;
            case eKIND_PIXELS: m_vPixelCounts.append({p.value, int(p.number)}); break;
            default: break;
        }
    }
    // These are preset values, not row positions. Each one is the first row of a group, for
    // example 29 for the heights, 37 for the area divisors and 43 for the pixel counts. When a row
    // is moved to the head of a group, its value has to be entered here, or SetUpPresets puts the
    // separator in the wrong place.
    m_vGroupStarts = {2, 4, 6, 8, 12, 14, 17, 19, 21, 29, 37, 43};
}

// Hands out a writable reference to the crop window's working data, even from const methods. The
// window keeps no copy of its own, so each setter below changes the shared data at once.
SCropData& CScaleAndSaveWindow::Data() const { return m_pCropWindow->WorkingData(); }

// The upper bound is strict, as a width equal to the crop would not scale anything. A crop width
// of 1000 allows 32 to 999. The -1 that Reset stores allows nothing.
bool CScaleAndSaveWindow::WidthAllowed(int w) const {
    const int W = Data().iCropWidth;
    return W >= 1 && ScaleMinimum(W) <= w && w < W;
}

bool CScaleAndSaveWindow::HeightAllowed(int h) const {
    const int H = Data().iCropHeight;
    return H >= 1 && ScaleMinimum(H) <= h && h < H;
}

// Tests the rounded result for both sides, since a flat crop can fail on one alone: 3000 x 200 at
// 0.1 gives 300 x 20, and 20 is below the minimum of 32. The 0 that PixelCountFactor returns
// without a crop is rejected by the lower limit.
bool CScaleAndSaveWindow::ScaleAllowed(float s) const {
    const float W = float(Data().iCropWidth), H = float(Data().iCropHeight);
    return s >= 0.01f && s < 1.0f && WidthAllowed(Helper::RoundToInt(W * s)) && HeightAllowed(Helper::RoundToInt(H * s));
}

// Factor per side that brings the crop to about n pixels, hence the root of the area ratio. For
// 6000 x 4000 and n = 10000000 it is about 0.6455, giving 3873 x 2582. A crop already smaller than
// n gives a factor above 1, which ScaleAllowed turns down.
float CScaleAndSaveWindow::PixelCountFactor(double n) const {
    const double area = double(Data().iCropWidth) * double(Data().iCropHeight);
    // The sides are tested separately because the area alone is not enough: after Reset both are
    // -1 and their product is 1.
    return area < 1.0 || Data().iCropWidth < 1 || Data().iCropHeight < 1 ? 0.0f : float(std::sqrt(n / area));
}

// Raises the factor until neither side falls below its minimum; the side that needs the larger
// factor wins. For a 4000 x 1000 crop and s = 0.01 the limits are 0.01 and 0.032, so the result is
// 0.032, or 128 x 32. It sets no upper limit, which is left to the callers.
float CScaleAndSaveWindow::ClampScale(float s) const {
    const int W = Data().iCropWidth, H = Data().iCropHeight;
    if (W >= 1 && H >= 1)
        return std::max({s, float(ScaleMinimum(W)) / float(W), float(ScaleMinimum(H)) / float(H)});
    return std::max(s, 1.0f);
}

// Scaling counts as active as soon as one side differs from the crop. Call it after both scaled
// sides are written, or the flag reflects the old size.
void CScaleAndSaveWindow::UpdateScaleFlag() {
    SCropData& d = Data();
    d.bScale = d.iScaleWidth != d.iCropWidth || d.iScaleHeight != d.iCropHeight;
}

// Takes the width exactly as given, so rounding a factor cannot shift it by a pixel, and derives
// the height from the same ratio. A 4000 x 3000 crop with w = 1200 has the ratio 0.3 and becomes
// 1200 x 900. Without a crop nothing is changed.
void CScaleAndSaveWindow::SetTargetWidth(int w) {
    SCropData& d = Data();
    if (d.iCropWidth < 1) return;
    const float r = float(w) / float(d.iCropWidth);
    d.fScale = ClampScale(r);
    d.iScaleWidth = w;
    d.iScaleHeight = Helper::RoundToInt(float(d.iCropHeight) * r);
    UpdateScaleFlag();
}

// Counterpart of SetTargetWidth with the height as the exact side: for a 4000 x 3000 crop, h =
// 1080 gives the ratio 0.36 and a width of 1440.
void CScaleAndSaveWindow::SetTargetHeight(int h) {
    SCropData& d = Data();
    if (d.iCropHeight < 1) return;
    const float r = float(h) / float(d.iCropHeight);
    d.fScale = ClampScale(r);
    d.iScaleWidth = Helper::RoundToInt(float(d.iCropWidth) * r);
    d.iScaleHeight = h;
    UpdateScaleFlag();
}

// Here no side is given, so both are computed from the clamped factor and thus agree with fScale.
// A 4000 x 3000 crop at 0.5 becomes 2000 x 1500.
void CScaleAndSaveWindow::SetScale(float s) {
    SCropData& d = Data();
    d.fScale = ClampScale(s);
    d.iScaleWidth = Helper::RoundToInt(float(d.iCropWidth) * d.fScale);
    d.iScaleHeight = Helper::RoundToInt(float(d.iCropHeight) * d.fScale);
    UpdateScaleFlag();
}

// Uses -1 for an unknown size, which fails the tests for at least 1 throughout this class, and for
// no chosen list entry. The user size is forgotten too, so the user preset has nothing to restore
// until a value is typed again.
void CScaleAndSaveWindow::Reset() {
    std::cout << "CScaleAndSaveWindow::Reset()" << std::endl;
    SCropData& d = Data();
    d.iCropWidth = d.iCropHeight = d.iScaleWidth = d.iScaleHeight = d.iUserWidth = d.iUserHeight = -1;
    d.bScale = false;
    d.fScale = 1.0f;
    d.iScalePreset = -1;
}

// Rebuilds the list for the current crop and leaves out presets that would not shrink it or would
// make it too small. It must run again when the crop size changes, because the selection is based
// on that size.
void CScaleAndSaveWindow::SetUpPresets() {
    // Clearing the box and adding the first entry both change the current index, which would
    // otherwise call OnPresetSelected and overwrite the scale data.
    m_pPresets->blockSignals(true);
    m_pPresets->clear();
    bool pending = false;
    for (const SScalePreset& p : kScalePresets) {
        // The separator is only noted here and inserted with the first entry of the group that
        // passes. With a crop 1000 wide, 1200 is left out and the line goes before 820. Groups
        // without a fitting entry therefore leave no doubled lines.
        if (m_vGroupStarts.contains(p.value)) pending = true;
        bool add = false;
        switch (p.kind) {
            case eKIND_NONE:
            case eKIND_USER: add = true; break;
            case eKIND_WIDTH: add = WidthAllowed(int(p.number)); break;
            case eKIND_HEIGHT: add = HeightAllowed(int(p.number)); break;
            case eKIND_SCALE: add = ScaleAllowed(ScaleFactorOf(p.number)); break;
            case eKIND_PIXELS: add = ScaleAllowed(PixelCountFactor(p.number)); break;
        }
        if (!add) continue;
        if (p.kind != eKIND_NONE && p.kind != eKIND_USER && pending) {
            m_pPresets->insertSeparator(m_pPresets->count());
            pending = false;
        }
        // The old index may point to a different entry after the rebuild, so the choice goes back
        // to the first row. This relies on the preset without scaling being the first in the
        // table.
        if (p.kind == eKIND_NONE) Data().iScalePreset = 0;
        // The preset value travels with the entry, because separators and omitted presets make the
        // list index differ from both the table row and the value.
        m_pPresets->addItem(tr(p.key), QVariant::fromValue(EScalePreset(p.value)));
    }
    m_pPresets->blockSignals(false);
}

// Turns the chosen entry into a scaled size in the working data and then shows the result in the
// other controls.
void CScaleAndSaveWindow::OnPresetSelected(int iIdx) {
    std::cout << "CScaleAndSaveWindow::OnPresetSelected(): " << iIdx << std::endl;
    if (iIdx < 0 || iIdx >= m_pPresets->count()) return;
    const QVariant v = m_pPresets->itemData(iIdx);
    // Separators carry no data of their own and end here, as does an index of an entry without a
    // preset.
    if (!v.isValid()) return;
    const SScalePreset* p = ScalePresetOfValue(int(v.value<EScalePreset>()));
    if (!p) return;
    SCropData& d = Data();
    // Stores the list index, not the preset value, as UpdateControls passes it back to
    // setCurrentIndex. It is valid only until SetUpPresets fills the list anew.
    d.iScalePreset = iIdx;
    switch (p->kind) {
        case eKIND_NONE:
            d.bScale = false;
            d.fScale = 1.0f;
            // With -1 UpdateControls leaves the box alone, and it already shows the entry the user
            // picked.
            d.iScalePreset = -1;
            d.iScaleWidth = d.iCropWidth;
            d.iScaleHeight = d.iCropHeight;
            break;
        case eKIND_USER:
            // Restores the size last typed by the user. The longer side is taken exactly and the
            // other is recomputed from the present crop, which keeps the aspect even if the crop
            // has changed since. Before anything was typed both are -1 and the current size stays.
            if (d.iUserWidth >= 1 && d.iUserHeight >= 1) {
                if (d.iUserWidth >= d.iUserHeight)
                    SetTargetWidth(d.iUserWidth);
                else
                    SetTargetHeight(d.iUserHeight);
            }
            break;
        case eKIND_WIDTH: SetTargetWidth(int(p->number)); break;
        case eKIND_HEIGHT: SetTargetHeight(int(p->number)); break;
        case eKIND_SCALE: SetScale(ScaleFactorOf(p->number)); break;
        case eKIND_PIXELS: SetScale(PixelCountFactor(p->number)); break;
    }
    UpdateControls();
}

// Applies the typed percentage to both sides. For a 4000 x 3000 crop, 25 gives 1000 x 750. If the
// minimum sizes raise the factor, UpdateControls writes the higher percentage back into the box.
void CScaleAndSaveWindow::OnScaleFinished() {
    const int v = std::max(m_pPercent->value(), 1);
    std::cout << "CScaleAndSaveWindow::OnScaleFinished(): " << v << std::endl;
    SCropData& d = Data();
    // 1 is the list index of the user entry. It holds because the first two table rows are added
    // for every crop and no separator is placed before them.
    d.iScalePreset = 1;
    // At full size the crop's sides are copied instead of multiplied, so no rounding can make
    // UpdateScaleFlag report a scaling.
    if (v >= 100) {
        d.fScale = ClampScale(1.0f);
        d.iScaleWidth = d.iCropWidth;
        d.iScaleHeight = d.iCropHeight;
    } else {
        d.fScale = ClampScale(float(v) / 100.0f);
        d.iScaleWidth = Helper::RoundToInt(float(d.iCropWidth) * d.fScale);
        d.iScaleHeight = Helper::RoundToInt(float(d.iCropHeight) * d.fScale);
    }
    UpdateScaleFlag();
    // Remembers the final size, after clamping, for a later choice of the user entry in
    // OnPresetSelected.
    d.iUserWidth = d.iScaleWidth;
    d.iUserHeight = d.iScaleHeight;
    UpdateControls();
    FocusSave();
}

// Applies a typed width, limited to the range between ScaleMinimum and the crop width, and lets
// the height follow.
void CScaleAndSaveWindow::OnWidthFinished() {
    SCropData& d = Data();
    const int W = d.iCropWidth, H = d.iCropHeight;
    const int v = Helper::ClampBetween(m_pWidth->value(), ScaleMinimum(W), std::max(W, 1));
    std::cout << "CScaleAndSaveWindow::OnWidthFinished(): " << v << std::endl;
    if (v < 1 || W < 1) return;
    d.iScalePreset = 1;
    if (v >= W) {
        d.fScale = ClampScale(1.0f);
        d.iScaleWidth = W;
        d.iScaleHeight = H;
    } else {
        d.iScaleWidth = v;
        const float r = float(v) / float(W);
        d.fScale = ClampScale(r);
        // ClampScale returns its argument unchanged when no minimum applies, so the exact
        // comparison shows whether the height forced a larger factor. For a 4000 x 1000 crop, a
        // typed 40 gives the ratio 0.01, raised to 0.032, and the width becomes 128 with a height
        // of 32. Otherwise the typed width is kept to the pixel.
        if (d.fScale != r) d.iScaleWidth = Helper::RoundToInt(float(W) * d.fScale);
        d.iScaleHeight = Helper::RoundToInt(float(H) * d.fScale);
    }
    UpdateScaleFlag();
    d.iUserWidth = d.iScaleWidth;
    d.iUserHeight = d.iScaleHeight;
    UpdateControls();
    FocusSave();
}

// Same procedure as OnWidthFinished with the sides exchanged: the typed height is the exact one
// and the width follows.
void CScaleAndSaveWindow::OnHeightFinished() {
    SCropData& d = Data();
    const int W = d.iCropWidth, H = d.iCropHeight;
    const int v = Helper::ClampBetween(m_pHeight->value(), ScaleMinimum(H), std::max(H, 1));
    std::cout << "CScaleAndSaveWindow::OnHeightFinished(): " << v << std::endl;
    if (v < 1 || H < 1) return;
    d.iScalePreset = 1;
    if (v >= H) {
        d.fScale = ClampScale(1.0f);
        d.iScaleWidth = W;
        d.iScaleHeight = H;
    } else {
        d.iScaleHeight = v;
        const float r = float(v) / float(H);
        d.fScale = ClampScale(r);
        d.iScaleWidth = Helper::RoundToInt(float(W) * d.fScale);
        // Replaces the typed height only if the width's minimum raised the factor. In a 1000 x
        // 4000 crop, a typed 40 leads to 0.032 and thus to 32 x 128.
        if (d.fScale != r) d.iScaleHeight = Helper::RoundToInt(float(H) * d.fScale);
    }
    UpdateScaleFlag();
    d.iUserWidth = d.iScaleWidth;
    d.iUserHeight = d.iScaleHeight;
    UpdateControls();
    FocusSave();
}

// Copies the working data into the controls, never the other way round. Signals are blocked
// meanwhile, as setCurrentIndex would call OnPresetSelected, which calls this method again. At the
// end they are switched on outright, so a block set by a caller does not survive the call.
void CScaleAndSaveWindow::UpdateControls() {
    const SCropData& d = Data();
    for (QWidget* w : {static_cast<QWidget*>(m_pPercent), static_cast<QWidget*>(m_pWidth),
                       static_cast<QWidget*>(m_pHeight), static_cast<QWidget*>(m_pPresets)})
        w->blockSignals(true);
    // Shows the factor rounded to whole percent, so the box may differ slightly from fScale:
    // 0.7071 appears as 71. The exact factor stays in the data.
    m_pPercent->setValue(Helper::RoundToInt(d.fScale * 100.0f));
    m_pWidth->setValue(d.iScaleWidth);
    m_pHeight->setValue(d.iScaleHeight);
    if (d.iScalePreset >= 0) m_pPresets->setCurrentIndex(d.iScalePreset);
    for (QWidget* w : {static_cast<QWidget*>(m_pPercent), static_cast<QWidget*>(m_pWidth),
                       static_cast<QWidget*>(m_pHeight), static_cast<QWidget*>(m_pPresets)})
        w->blockSignals(false);
}

// Moving the focus away from a spin box makes it emit editingFinished, which would run the handler
// a second time from within its own call. The signals are therefore blocked until the Save button
// has the focus.
void CScaleAndSaveWindow::FocusSave() {
    for (QWidget* w : {static_cast<QWidget*>(m_pPercent), static_cast<QWidget*>(m_pWidth),
                       static_cast<QWidget*>(m_pHeight), static_cast<QWidget*>(m_pPresets)})
        w->blockSignals(true);
    m_pBottom->m_pSave->setFocus(Qt::OtherFocusReason);
    for (QWidget* w : {static_cast<QWidget*>(m_pPercent), static_cast<QWidget*>(m_pWidth),
                       static_cast<QWidget*>(m_pHeight), static_cast<QWidget*>(m_pPresets)})
        w->blockSignals(false);
}

// Brings the controls up to date before the window appears. SetUpPresets must have filled the list
// by then, or the stored index has no entry to select.
void CScaleAndSaveWindow::showEvent(QShowEvent* event) {
    std::cout << "CScaleAndSaveWindow::QShowEvent()" << std::endl;
    // The colour token is resolved on each show instead of once in the constructor, so the line
    // takes the style valid at that moment.
    m_pLine->setStyleSheet(
        m_pCropWindow->Services().ResolveStyleTokens(QStringLiteral("background-color: #STYLE_BORDERCOLOR;")));
    UpdateControls();
    FocusSave();
    GUI::CDialog::showEvent(event);
}

// Closes the dialog with the accepted result and writes nothing itself. The chosen size is already
// in the working data, where the handlers put it.
void CScaleAndSaveWindow::OnSave() {
    std::cout << "CScaleAndSaveWindow::OnSave()" << std::endl;
    accept();
}

// Differs from OnSave only in the rejected result. The working data stays as the last edit left
// it, so whoever opened the window has to go by the dialog result.
void CScaleAndSaveWindow::OnBack() {
    std::cout << "CScaleAndSaveWindow::OnBack()" << std::endl;
    reject();
}
