/*
 * Holds the eight tone presets, the colour maths behind a tone and its complement, and the panel
 * whose buttons and sliders use both. A click on a tone or on reset goes through applyButton,
 * which moves the sliders, makes their new positions the defaults, refreshes the dependent
 * controls and then announces the change. Moving a slider or choosing another protection mask
 * skips the preset part and goes through ColorTonesChanged. The chosen tone is stored nowhere but
 * in the checked state of the tone buttons, and the visibility of the controls and the state of
 * the reset button follow from it. Loading a project sets the same controls and ends with a
 * refresh, not with the change sequence.
 */
#include "postprocessing/panels/pp_colortones_panel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_style.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_panel_util.h"
#include "postprocessing/panels/pp_protect_list.h"

// Row k belongs to tone button k + 1, its icon and its tooltip, so the order here must match the
// order of the buttons. The hue is a fraction of the hue slider's 360 steps: 0.0666667 stands for
// 24, 0.6166667 for 222.
const PPColorTonePreset PPColorTonePresets[kPPColorToneCount] = {
    {0.5f, 0.5f, 0.0666667f}, {0.75f, 0.75f, 0.6166667f}, {0.5f, 0.35f, 0.25f}, {0.5f, 0.6f, 0.5f},
    {0.4f, 0.6f, 0.4f},       {0.6f, 0.25f, 0.75f},       {0.5f, 0.4f, 0.1583333f}, {0.5f, 0.35f, 0.0277778f},
};

namespace {

// The hue wheel's six sector colours.
const float kToneWheel[6][3] = {{1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f},
                                {0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 1.0f}};

// Blends linearly between the two neighbouring sector colours. Hue 0.25 gives x = 1.5, so it lies
// halfway between yellow (sector 1) and green (sector 2): (0.55, 1.0, 0.1).
void toneWheelColor(float hue, float* r, float* g, float* b) {
    const float x = 6.0f * hue;
    const float k = std::floor(x);
    const float f = x - k;
    // The remainder of a negative number is negative in C++, so 6 is added and the remainder taken
    // again to keep the index within 0..5. Hue 1.0 gives k = 6 and wraps to sector 0, the same red
    // as hue 0; hue -0.1 gives k = -1 and sector 5.
    const int k0 = ((int)k % 6 + 6) % 6;
    const int k1 = (k0 + 1) % 6;
    const float c[3] = {(1.0f - f) * kToneWheel[k0][0] + f * kToneWheel[k1][0],
                        (1.0f - f) * kToneWheel[k0][1] + f * kToneWheel[k1][1],
                        (1.0f - f) * kToneWheel[k0][2] + f * kToneWheel[k1][2]};
    if (r) *r = c[0];
    if (g) *g = c[1];
    if (b) *b = c[2];
}

// The fraction is cut off, not rounded: 0.5 gives 127. Values outside 0..1 end at 0 or 255.
int toneHexChannel(float v) { return std::clamp((int)(v * 255.0f), 0, 255); }

}  // namespace

void PPFilmTypeToneColors(float hue, float* r1, float* g1, float* b1, float* r2, float* g2, float* b2) {
    toneWheelColor(hue, r1, g1, b1);
    float opposite = hue + 0.5f;
    // Hue 0.75 gives 1.25 and wraps to 0.25. Hue 0.5 gives exactly 1.0 and is left alone, because
    // toneWheelColor maps 1.0 to the start of the wheel itself.
    if (opposite > 1.0f) opposite -= 1.0f;
    toneWheelColor(opposite, r2, g2, b2);
}

// The wheel's red (1.0, 0.1, 0.1) shows the effect: exponent 1 gives about (0.991, 0.097, 0.097),
// exponent 0 about (0.586, 0.573, 0.573), which is almost grey. The inputs must not be negative,
// since a fractional power of a negative number is NaN.
void PPCalcToneColor(float r, float g, float b, float exponent, float* outR, float* outG, float* outB) {
    // With an exponent of exactly 0 every channel would become 1 and the hue would be lost; the
    // 0.01 keeps a trace of it.
    const float e = exponent + 0.01f;
    const float pr = std::pow(r, e), pg = std::pow(g, e), pb = std::pow(b, e);
    // For black all three powers are 0. The lower bound then turns 0 / 0 into 0 / 0.001, so the
    // result is black instead of NaN.
    const float n = std::max(std::sqrt(pr * pr + pg * pg + pb * pb), 0.001f);
    if (outR) *outR = pr / n;
    if (outG) *outG = pg / n;
    if (outB) *outB = pb / n;
}

// Creates the sliders first but adds them to the layout last, below the buttons and the protection
// mask. Every control has to exist before updateColorTonesControls runs at the end, because it
// uses them without a null check.
PPColorTonesPanel::PPColorTonesPanel(int screenWidth, QWidget* parent) : QGroupBox(parent) {
    const bool tall = PPPanel::isTall(screenWidth);
    // The sliders first: relative 0, their own defaults (the middle) until a preset sets them.
    const QString grey = QStringLiteral("stop:0.0 #3f3f3f, stop:1.0 #bfbfbf");
    m_pColorTonesOpacitySlider = PPPanel::makeSlider(this, QCoreApplication::translate("HDRPostProcessingDockWidget", "Deckkraft"),
                                            QCoreApplication::translate("HDRPostProcessingDockWidget", "gering"),
                                            QCoreApplication::translate("HDRPostProcessingDockWidget", "hoch"),
                                            QStringLiteral("%"), 0, 100, grey);
    m_pColorTonesOpacitySlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip ColorTones Deckkraft Slider")));
    m_pColorTonesSaturationSlider = PPPanel::makeSlider(this, QCoreApplication::translate("HDRPostProcessingDockWidget", "Sättigung"),
                                               QCoreApplication::translate("HDRPostProcessingDockWidget", "gering"),
                                               QCoreApplication::translate("HDRPostProcessingDockWidget", "hoch"),
                                               QStringLiteral("%"), 0, 100, grey);
    m_pColorTonesSaturationSlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip ColorTones Saturation Slider")));
    m_pColorTonesHueSlider = PPPanel::makeSlider(
        this, QCoreApplication::translate("HDRPostProcessingDockWidget", "Farbton"), QStringLiteral("-180°"),
        QStringLiteral("180°"), QStringLiteral("°"), 0, 360,
        QStringLiteral("stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, stop:0.66 #0000ff, "
                       "stop:0.83 #ff00ff, stop:1.0 #ff00ff"));
    m_pColorTonesHueSlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip ColorTones Angle Slider")));
    for (HDRSlider* s : {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesHueSlider}) {
        // SetDefault takes slider units while SetRelValueNoSignal takes a fraction: the default is
        // 50 for opacity and saturation and 180 for hue.
        s->SetDefault((s->minimum() + s->maximum()) / 2);
        s->SetRelValueNoSignal(0.0f);
        s->hide();
        connect(s, &HDRSlider::valueUpdated, this, &PPColorTonesPanel::ColorTonesChanged);
    }

    setTitle(QCoreApplication::translate("HDRPostProcessingDockWidget", "Farbtonungen"));
    setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Farbtonungen Groupbox")));
    // Equal minimum and maximum fix the width of the panel.
    setMinimumWidth(PPPanel::panelWidth(screenWidth));
    setMaximumWidth(PPPanel::panelWidth(screenWidth));
    auto* layout = new QVBoxLayout(this);

    const int side = tall ? 24 : 18;
    auto* row = new QHBoxLayout();
    m_pColorTonesResetButton = new GUI::CPushButton(QIcon::fromTheme("FarbfilterToDefault"), QString(), this);
    m_pColorTonesResetButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip ColorTones Reset")));
    m_pColorTonesResetButton->setCheckable(false);
    m_pColorTonesResetButton->setEnabled(false);
    m_pColorTonesResetButton->setFixedSize(side, side);
    // Reset shares its slot with the tone buttons; applyButton tells them apart by the sender.
    connect(m_pColorTonesResetButton, &QPushButton::clicked, this, &PPColorTonesPanel::colortonesButtonClicked);
    row->addWidget(m_pColorTonesResetButton);
    static const char* const kToneTips[kPPColorToneCount] = {
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 1"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 2"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 3"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 4"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 5"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 6"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 7"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 8")};
    for (int k = 0; k < kPPColorToneCount; ++k) {
        auto* b = new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("Farbtonung%1").arg(k + 1)), QString(), this);
        b->setToolTip(PPPanel::tooltip(kToneTips[k]));
        // Qt toggles a checkable button before it sends clicked. A second click on the active tone
        // would therefore switch it off, but applyButton checks the sender again, so only the
        // reset button leads back to no tone.
        b->setCheckable(true);
        b->setChecked(false);
        b->setFixedSize(side, side);
        connect(b, &QPushButton::clicked, this, &PPColorTonesPanel::colortonesButtonClicked);
        m_pColorTonesButton[k] = b;
        row->addWidget(b);
    }
    layout->addLayout(row);

    // The spacers are labels kept as members, not layout spacing, so that they can be hidden
    // together with the tone controls.
    m_pColorTonesSpacer1 = new QLabel(this);
    m_pColorTonesSpacer1->setFixedHeight(8);
    layout->addWidget(m_pColorTonesSpacer1);
    m_pColorTonesProtectLabel = new QLabel(QCoreApplication::translate("HDRPostProcessingDockWidget", "ColorTones: Bereiche schützen"), this);
    m_pColorTonesProtectLabel->setStyleSheet(QStringLiteral("font: 16px; font-weight: bold;"));
    m_pColorTonesProtectLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(m_pColorTonesProtectLabel);
    m_pColorTonesProtectComboBox = new GUI::CComboBox(this, true);
    m_pColorTonesProtectComboBox->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip ColorTonesProtect Combobox")));
    fillSharpenProtectMaskComboBox(m_pColorTonesProtectComboBox);
    m_pColorTonesProtectComboBox->setFixedHeight(tall ? 32 : 26);
    // Connected only after the box is filled. An index change during filling would otherwise reach
    // the slot, and its refresh would use m_pColorTonesSpacer2, which is still null here.
    connect(m_pColorTonesProtectComboBox, &QComboBox::currentIndexChanged, this,
            &PPColorTonesPanel::colorTonesProtectComboBoxChanged);
    layout->addWidget(m_pColorTonesProtectComboBox);
    m_pColorTonesSpacer2 = new QLabel(this);
    m_pColorTonesSpacer2->setFixedHeight(8);
    layout->addWidget(m_pColorTonesSpacer2);
    layout->addWidget(m_pColorTonesHueSlider);
    layout->addWidget(m_pColorTonesSaturationSlider);
    layout->addWidget(m_pColorTonesOpacitySlider);

    // The dock's first refresh of this panel: no tone, so the tone controls are hidden.
    updateColorTonesControls();
}

// The buttons are in no exclusive group; applyButton keeps at most one checked. Should a loaded
// project check several, the lowest number counts.
int PPColorTonesPanel::colorToneIndex() const {
    for (int k = 0; k < kPPColorToneCount; ++k)
        if (m_pColorTonesButton[k]->isChecked()) return k + 1;
    return 0;
}

float PPColorTonesPanel::colorToneOpacity() const { return m_pColorTonesOpacitySlider->GetRelValue(); }
float PPColorTonesPanel::colorToneSaturation() const { return m_pColorTonesSaturationSlider->GetRelValue(); }
float PPColorTonesPanel::colorToneHue() const { return m_pColorTonesHueSlider->GetRelValue(); }
// Returns the value stored with the row, not its position; with no current row this is 0.
int PPColorTonesPanel::colorToneProtectType() const {
    return m_pColorTonesProtectComboBox->currentData(Qt::UserRole).toInt();
}

// Hue and protection mask are not copied here; they are read through colorToneHue and
// colorToneProtectType.
void PPColorTonesPanel::fillSnapshot(PPPanelSnapshot& snapshot) const {
    snapshot.colorToneIndex = colorToneIndex();
    snapshot.colorToneOpacity = colorToneOpacity();
    snapshot.colorToneSaturation = colorToneSaturation();
}

void PPColorTonesPanel::filmTypeToneColors(float* r1, float* g1, float* b1, float* r2, float* g2, float* b2) const {
    PPFilmTypeToneColors(colorToneHue(), r1, g1, b1, r2, g2, b2);
}

// Only sets widget states and emits none of the panel's change signals, so the constructor and
// loadProjectState can call it without starting a recomputation.
void PPColorTonesPanel::updateColorTonesControls() {
    const bool on = colorToneIndex() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pColorTonesHueSlider, m_pColorTonesSaturationSlider,
                                                      m_pColorTonesOpacitySlider, m_pColorTonesSpacer1,
                                                      m_pColorTonesSpacer2, m_pColorTonesProtectLabel,
                                                      m_pColorTonesProtectComboBox})
        w->setVisible(on);
    m_pColorTonesResetButton->setEnabled(on);
    updateColorTonesGradient();
}

// The gradient depends on the hue alone: its left end is the tone at exponent 0, its right end at
// exponent 1. For hue 0 it runs from RGB (149, 146, 146) to (252, 24, 24).
void PPColorTonesPanel::updateColorTonesGradient() {
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // The complement is not needed for the gradient, so its outputs are null.
    filmTypeToneColors(&r, &g, &b, nullptr, nullptr, nullptr);
    float a[3], s[3];
    PPCalcToneColor(r, g, b, 0.0f, &a[0], &a[1], &a[2]);
    PPCalcToneColor(r, g, b, 1.0f, &s[0], &s[1], &s[2]);
    const auto hex = [](const float* c) {
        return GUI::CDefaultStyleResolver::ColorToHexString(toneHexChannel(c[0]), toneHexChannel(c[1]),
                                                             toneHexChannel(c[2]), 1.0f);
    };
    m_sSaturationGradient = QStringLiteral("stop:0.0 #") + hex(a) + QStringLiteral(", stop:1.0 #") + hex(s);
    m_pColorTonesSaturationSlider->SetGradient(m_sSaturationGradient);
}

// With direct connections each receiver finishes before the next signal goes out. The order
// matters: the tiles stop before the recomputation starts and are invalidated only once it is
// done.
void PPColorTonesPanel::changeSequence() {
    emit stopPreviewGeneration();
    emit changed();
    emit invalidatePreviews(true);
}

// sender() is valid only while a signal is being delivered. Called directly, this slot would pass
// null, which matches no button and leaves no tone chosen.
void PPColorTonesPanel::colortonesButtonClicked() { applyButton(sender()); }

void PPColorTonesPanel::applyButton(QObject* from) {
    // setChecked sends toggled but not clicked, so this does not call the slot again.
    for (GUI::CPushButton* b : m_pColorTonesButton) b->setChecked(false);
    if (from == m_pColorTonesResetButton) {
        // Only reset puts the protection mask back to the first row; changing from one tone to
        // another keeps the chosen mask.
        m_pColorTonesProtectComboBox->SetCurrentIndex(0, true);
        for (HDRSlider* s : {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesHueSlider})
            s->SetRelValueNoSignal(0.0f);
    } else {
        for (int k = 0; k < kPPColorToneCount; ++k) {
            if (from != m_pColorTonesButton[k]) continue;
            const PPColorTonePreset& p = PPColorTonePresets[k];
            // The silent setters keep three slider moves from starting three change sequences; the
            // one at the end of the method covers them all. Tone 2, for example, sets opacity and
            // saturation to 0.75 and hue to 0.6166667.
            m_pColorTonesOpacitySlider->SetRelValueNoSignal(p.opacity);
            m_pColorTonesSaturationSlider->SetRelValueNoSignal(p.saturation);
            m_pColorTonesHueSlider->SetRelValueNoSignal(p.hue);
            m_pColorTonesButton[k]->setChecked(true);
        }
    }
    // A slider's reset returns to the preset.
    for (HDRSlider* s : {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesHueSlider})
        s->SetDefault(s->GetValue());
    // Has to follow the setChecked calls and the slider moves, since visibility depends on the
    // checked tone and the gradient on the new hue.
    updateColorTonesControls();
    changeSequence();
}

// A slider cannot change which tone is chosen, but a new hue needs a new saturation gradient,
// hence the refresh.
void PPColorTonesPanel::ColorTonesChanged() {
    updateColorTonesControls();
    changeSequence();
}

void PPColorTonesPanel::colorTonesProtectComboBoxChanged(int) { ColorTonesChanged(); }

// The numbered slider keys mean opacity, saturation, hue, which is not the order on screen. They
// must stay as they are, or stored projects would load values into the wrong sliders.
void PPColorTonesPanel::saveProjectState(QSettings& settings) const {
    for (int k = 0; k < kPPColorToneCount; ++k)
        PPPanel::saveChecked(settings, QStringLiteral("ColorTonesTyp%1").arg(k + 1), m_pColorTonesButton[k]);
    PPPanel::saveRow(settings, QStringLiteral("m_pColorTonesProtectComboBox"), m_pColorTonesProtectComboBox);
    PPPanel::saveRel(settings, QStringLiteral("ColorTonesSlider1"), m_pColorTonesOpacitySlider);
    PPPanel::saveRel(settings, QStringLiteral("ColorTonesSlider2"), m_pColorTonesSaturationSlider);
    PPPanel::saveRel(settings, QStringLiteral("ColorTonesSlider3"), m_pColorTonesHueSlider);
}

// Checks the buttons directly instead of going through applyButton, so the preset does not replace
// the slider values stored in the project.
void PPColorTonesPanel::loadProjectState(const QSettings& settings) {
    for (int k = 0; k < kPPColorToneCount; ++k)
        PPPanel::loadChecked(settings, QStringLiteral("ColorTonesTyp%1").arg(k + 1), m_pColorTonesButton[k]);
    PPPanel::loadRow(settings, QStringLiteral("m_pColorTonesProtectComboBox"), m_pColorTonesProtectComboBox);
    PPPanel::loadRel(settings, QStringLiteral("ColorTonesSlider1"), m_pColorTonesOpacitySlider);
    PPPanel::loadRel(settings, QStringLiteral("ColorTonesSlider2"), m_pColorTonesSaturationSlider);
    PPPanel::loadRel(settings, QStringLiteral("ColorTonesSlider3"), m_pColorTonesHueSlider);
    // Needed because none of the loads above goes through applyButton: it shows or hides the tone
    // controls and rebuilds the gradient for the loaded hue.
    updateColorTonesControls();
}
