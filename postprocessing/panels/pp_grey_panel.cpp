/*
 * Offers colour filter buttons and two sliders that set the hue and intensity of a grey
 * conversion. The sliders hold the only copy of both values; a filter button just moves them to a
 * preset pair. Button clicks and slider moves all end in GreyScaleChanged, which passes the pair
 * to the preset tiles and to the current post-processing through host and then starts the
 * recomputation. Loading a project sets the sliders and the tiles but starts no recomputation.
 */
#include "postprocessing/panels/pp_grey_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QSettings>
#include <QVBoxLayout>
#include <cmath>

#include "gui_buttons.h"
#include "hdrslider.h"
#include "postprocessing/pp_postprocessing.h"

namespace {


// The text arrives as a variable, which Qt's string extraction cannot follow. That is why literals
// are wrapped in QT_TRANSLATE_NOOP where they are written, with the same context name as here.
QString greyText(const char* text) { return QCoreApplication::translate("HDRPostProcessingDockWidget", text); }

// One preset of the filter row. Both numbers are positions on the sliders from 0 to 1, not degrees
// or percent: hue 1/3 lies at the green stop, 0.33, of the hue slider's gradient.
struct ColourFilter {
    const char* icon;
    const char* tooltip;
    float hue;        // relative
    float intensity;  // relative
};
// The order is that of the buttons, since the constructor and the click handler use the same index
// for both. The first entry equals the neutral setting; cyan shares its hue of 0.5 and differs
// only in intensity. If kFilterCount is raised without adding an entry, the new one has null
// strings.
const ColourFilter kColourFilters[PPGreyConversionPanel::kFilterCount] = {
    {"Farbfilter_weiss", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter weiss"), 0.5f, 0.0f},
    {"Farbfilter_rot", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter rot"), 0.0f, 0.333f},
    {"Farbfilter_orange", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter orange"), 1.0f / 12.0f, 0.333f},
    {"Farbfilter_gelb", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter gelb"), 1.0f / 6.0f, 0.333f},
    {"Farbfilter_grun", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter grun"), 1.0f / 3.0f, 0.333f},
    {"Farbfilter_cyan", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter cyan"), 0.5f, 0.333f},
    {"Farbfilter_blau", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter blau"), 2.0f / 3.0f, 0.333f},
    {"Farbfilter_violett", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter violett"), 5.0f / 6.0f, 0.333f},
};

}  // namespace

// Sets the sliders' start values before connecting them, so that building the panel does not run
// GreyScaleChanged.
PPGreyConversionPanel::PPGreyConversionPanel(int screenWidth, QWidget* parent) : QGroupBox(parent) {
    const int extra = PPPanel::screenExtra(screenWidth);
    setTitle(greyText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Grauwandlung")));
    setMinimumWidth(254 + extra);
    setMaximumWidth(254 + extra);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    layout->insertLayout(0, row);

    m_pFarbfilterResetButton = new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("FarbfilterToDefault")), QString(), this);
    m_pFarbfilterResetButton->setToolTip(PPPanelToolTip(greyText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter Reset"))));
    m_pFarbfilterResetButton->setFixedSize(18, screenWidth >= 3840 ? 22 : 18);
    m_pFarbfilterResetButton->setEnabled(false);
    // The reset button shares its slot with the filters; the slot tells them apart by the sender.
    connect(m_pFarbfilterResetButton, &QPushButton::clicked, this, &PPGreyConversionPanel::farbfilterButtonClicked);
    row->addWidget(m_pFarbfilterResetButton);
    // Spreads the extra panel width over the row in whole pixels: an extra of 90 gives buttons of
    // 28, and less than 9 leaves them at 18.
    const int side = extra / 9 + 18;
    for (int i = 0; i < kFilterCount; ++i) {
        auto* button = new GUI::CPushButton(QIcon::fromTheme(QLatin1String(kColourFilters[i].icon)), QString(), this);
        button->setToolTip(PPPanelToolTip(greyText(kColourFilters[i].tooltip)));
        button->setFixedSize(side, side);
        connect(button, &QPushButton::clicked, this, &PPGreyConversionPanel::farbfilterButtonClicked);
        row->addWidget(button);
        m_pFarbfilterButton[i] = button;
    }

    m_pGreyScaleColorSlider = new HDRSlider(
        this, greyText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Farbton")), QStringLiteral("-180°"), QStringLiteral("180°"), QStringLiteral("°"), 0, 360, 10,
        1, false,
        QStringLiteral("stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, stop:0.66 #0000ff, "
                       "stop:0.83 #ff00ff, stop:1.0 #ff0000"),
        false, 1);
    m_pGreyScaleColorSlider->setToolTip(PPPanelToolTip(greyText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Greyscale Farbton Slider"))));
    m_pGreyScaleColorSlider->SetRelValueNoSignal(0.5f);
    m_pGreyScaleColorSlider->SetDefaultRel(0.5f);
    m_pGreyScaleColorSlider->slider()->setKeyInterval(400.0);
    connect(m_pGreyScaleColorSlider, &HDRSlider::valueUpdated, this, &PPGreyConversionPanel::greyScaleColorSliderChanged);
    layout->addWidget(m_pGreyScaleColorSlider);

    m_pGreyScaleIntensitySlider =
        new HDRSlider(this, greyText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Intensität")), greyText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "schwach")), greyText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "stark")),
                      QStringLiteral("%"), 0, 300, 10, 1, false, QStringLiteral("stop:0 #7f7f7f, stop:1 #ffffff"), false, 1);
    m_pGreyScaleIntensitySlider->setToolTip(PPPanelToolTip(greyText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Greyscale Intensity Slider"))));
    // The default must be set before ResetToDefault, which moves the slider to it.
    m_pGreyScaleIntensitySlider->SetDefaultRel(0.0f);
    m_pGreyScaleIntensitySlider->ResetToDefault();
    m_pGreyScaleIntensitySlider->slider()->setKeyInterval(400.0);
    connect(m_pGreyScaleIntensitySlider, &HDRSlider::valueUpdated, this,
            &PPGreyConversionPanel::greyScaleIntensitySliderChanged);
    layout->addWidget(m_pGreyScaleIntensitySlider);
    // An explicitly hidden child stays hidden when its parent is shown, so the panel needs its own
    // show call to appear.
    hide();
}

float PPGreyConversionPanel::greyScaleColor() const { return m_pGreyScaleColorSlider->GetRelValue(); }
float PPGreyConversionPanel::greyScaleSaturation() const { return m_pGreyScaleIntensitySlider->GetRelValue(); }

// Both values have to be within 0.001 of neutral. The white filter, 0.5 and 0, therefore disables
// the reset, while cyan, 0.5 and 0.333, enables it. A changed hue counts even at zero intensity.
void PPGreyConversionPanel::updateGreyConversionResetButton() {
    const bool neutral = std::fabs(greyScaleColor() - 0.5f) < 0.001f && std::fabs(greyScaleSaturation() - 0.0f) < 0.001f;
    m_pFarbfilterResetButton->setEnabled(!neutral);
}

// Setting the sliders emits nothing, so their slots do not run in addition.
void PPGreyConversionPanel::farbfilterButtonClicked() {
    // Called directly instead of by a signal, sender() is null: no button matches and the sliders
    // stay put, but the update at the end still runs.
    QObject* clicked = sender();
    if (clicked == m_pFarbfilterResetButton) {
        m_pGreyScaleColorSlider->SetRelValue(0.5f);
        m_pGreyScaleIntensitySlider->SetRelValue(0.0f);
    } else {
        for (int i = 0; i < kFilterCount; ++i) {
            if (m_pFarbfilterButton[i] != clicked) continue;
            m_pGreyScaleColorSlider->SetRelValue(kColourFilters[i].hue);
            m_pGreyScaleIntensitySlider->SetRelValue(kColourFilters[i].intensity);
        }
    }
    // Runs once after both sliders have moved, so the new hue is never applied together with the
    // old intensity.
    GreyScaleChanged();
}

void PPGreyConversionPanel::greyScaleColorSliderChanged() { GreyScaleChanged(); }
void PPGreyConversionPanel::greyScaleIntensitySliderChanged() { GreyScaleChanged(); }

// Writes the new pair to the tiles and the current post-processing before asking for the
// recomputation, which would otherwise start from the old values.
void PPGreyConversionPanel::GreyScaleChanged() {
    updateGreyConversionResetButton();
    PPSetGreyScaleForAll(host.tiles(), greyScaleColor(), greyScaleSaturation());
    // There may be no current post-processing. The tiles have the values by then, and the calls
    // below run either way.
    if (CPostProcessing* pp = host.current()) {
        pp->setGreyScaleColor(greyScaleColor());
        pp->setGreyScaleSaturation(greyScaleSaturation());
    }
    host.stopPreviews();
    host.recompute();
    host.invalidate();
}

// Both keys are written together because loadProject accepts them only as a pair.
void PPGreyConversionPanel::writeProject(QSettings& settings) const {
    settings.setValue(QStringLiteral("PostProcessingDock/GreyScaleColor"), greyScaleColor());
    settings.setValue(QStringLiteral("PostProcessingDock/GreyScaleSaturation"), greyScaleSaturation());
}

// Unlike the grain panel, this one falls back to neutral instead of keeping the current setting. A
// project with a hue but no intensity loads as 0.5 and 0, so a hue is never combined with an
// intensity from elsewhere.
void PPGreyConversionPanel::loadProject(const QSettings& settings) {
    const QString colourKey = QStringLiteral("PostProcessingDock/GreyScaleColor");
    const QString saturationKey = QStringLiteral("PostProcessingDock/GreyScaleSaturation");
    float colour = 0.5f, saturation = 0.0f;
    if (settings.contains(colourKey) && settings.contains(saturationKey)) {
        bool ok1 = false, ok2 = false;
        const float c = settings.value(colourKey).toFloat(&ok1);
        const float s = settings.value(saturationKey).toFloat(&ok2);
        // One unreadable, infinite or NaN value rejects both.
        if (ok1 && ok2 && std::isfinite(c) && std::isfinite(s)) {
            colour = c;
            saturation = s;
        }
    }
    m_pGreyScaleColorSlider->SetRelValue(colour);
    m_pGreyScaleIntensitySlider->SetRelValue(saturation);
    // Setting the sliders does not run their slots, so the reset button and the tiles have to be
    // updated here. The tiles get the values read back from the sliders, not the local variables.
    updateGreyConversionResetButton();
    PPSetGreyScaleForAll(host.tiles(), greyScaleColor(), greyScaleSaturation());
}
