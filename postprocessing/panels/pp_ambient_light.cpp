/*
 * Builds the ambient light controls and turns their positions into the numbers of
 * PPAmbientLightParameters. The widgets themselves hold the state: parameters and the in-use test
 * are read from them on demand. Each user change ends in changeSequence, which drives the host's
 * recompute and previews, followed by an update of which controls are shown. The host may be null;
 * the direct calls to it are guarded.
 */
#include "postprocessing/panels/pp_ambient_light.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cmath>

#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "hdrslider.h"

// Maps relative slider positions to effect values. Both positions must not be negative, because a
// fractional power of a negative number is not a number.
PPAmbientLightParameters PPAmbientLightValues(bool active, int mode, float relIntensity, float relSoftness) {
    PPAmbientLightParameters p;
    p.active = active ? 1 : 0;
    p.mode = mode;
    // The default position 0.5 makes the power exactly 1, leaving 1.1 times the mode factor: 1.21
    // for mode 2 and 1.43 for mode 6. At position 1 the power is about 3.36, so mode 2 gives about
    // 4.07.
    p.intensity = static_cast<float>(std::pow(2.0 * relIntensity, 1.75) * 1.1 * (1.0 + 0.05 * mode));
    // Runs from 0.08 at position 0 to 1.0 at position 1, so softness never reaches zero. The
    // default 0.5 gives about 0.405, as the power 1.5 makes the lower half finer.
    p.softness = static_cast<float>(std::pow(static_cast<double>(relSoftness), 1.5) * 0.92 + 0.08);
    return p;
}

namespace {

// Shared setup of both sliders, which differ only in caption, range, step, gradient and tooltip.
HDRSlider* makeAmbientSlider(QWidget* parent, const QString& caption, int minimum, int maximum, int step,
                             const char* gradient, const QString& tip) {
    auto* s = new HDRSlider(parent, caption, QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("%"), minimum,
                            maximum, step, 1, false, QString::fromLatin1(gradient), false, 1);
    // The default has to be set before the reset that moves the slider to it. isInUse later
    // compares against this same default, so a new panel counts as unused.
    s->SetDefaultRel(0.5f);
    s->ResetToDefault();
    s->SetKeyRepeatInterval(400);
    s->setToolTip(tip);
    return s;
}

}  // namespace

// Creates and presets all widgets first and connects their signals last, so that the presets do
// not reach the handlers and start a recompute on a half-built panel.
PPAmbientLightControls::PPAmbientLightControls(PPPanelHost* host, int screenWidth, QWidget* parent)
    : QWidget(parent), m_pHost(host), m_bWide(PPPanel::isWide(screenWidth)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    m_pSelectivePainterAmbientLightResetButton = new GUI::CPushButton(QIcon::fromTheme("ResetHSLBlend"), QString(), this);
    m_pSelectivePainterAmbientLightResetButton->setFixedSize(m_bWide ? 28 : 22, m_bWide ? 28 : 22);
    m_pSelectivePainterAmbientLightResetButton->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip SelectivePainterAmbientLight Reset")));
    m_pSelectivePainterAmbientLightResetButton->setCheckable(false);
    m_pSelectivePainterAmbientLightResetButton->setEnabled(false);

    m_pSelectivePainterAmbientLightComboBox = new GUI::CComboBox(this, true);
    m_pSelectivePainterAmbientLightComboBox->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip SelectivePainterAmbientLight Combobox")));
    // Rows belong to the project format: the separator keeps its place.
    m_pSelectivePainterAmbientLightComboBox->addItem(
        PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Ambient Light: Inaktiv")), 0);
    // The separator takes row 1, so the two effects sit in rows 2 and 3. Their item data, 2 and 6,
    // is what becomes the mode; row and mode agree for the first effect but not for the second.
    m_pSelectivePainterAmbientLightComboBox->insertSeparator(1);
    m_pSelectivePainterAmbientLightComboBox->addItem(
        PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Ambient Light: Homogen")), 2);
    m_pSelectivePainterAmbientLightComboBox->addItem(
        PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Ambient Light: Konturiert")), 6);
    m_pSelectivePainterAmbientLightComboBox->SetCurrentIndex(0, true);
    m_pSelectivePainterAmbientLightComboBox->setMaxVisibleItems(10);
    m_pSelectivePainterAmbientLightComboBox->setFixedHeight(m_bWide ? 32 : 24);

    m_pSelectivePainterAmbientLightActiveButton = new GUI::CPushButton(QIcon::fromTheme("StencilView"), QString(), this);
    m_pSelectivePainterAmbientLightActiveButton->setFixedSize(m_bWide ? 29 : 22, m_bWide ? 29 : 22);
    m_pSelectivePainterAmbientLightActiveButton->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip SelectivePainterAmbientLight Active")));
    m_pSelectivePainterAmbientLightActiveButton->setCheckable(true);
    // Starts switched on, so picking a row is enough to get the effect.
    m_pSelectivePainterAmbientLightActiveButton->setChecked(true);
    row->addWidget(m_pSelectivePainterAmbientLightResetButton);
    row->addWidget(m_pSelectivePainterAmbientLightComboBox, 1);
    row->addWidget(m_pSelectivePainterAmbientLightActiveButton);
    layout->addLayout(row);

    m_pSelectivePainterAmbientLightIntensitySlider = makeAmbientSlider(
        this, PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Intensität")), 0, 200, 25,
        "stop:0 #1f1f1f, stop:0.5 #4f4f4f, stop:0.75 #8f8f8f, stop:1 #efefef",
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip SelectivePainterAmbientLight Intensity Slider")));
    m_pSelectivePainterAmbientLightSoftnessSlider = makeAmbientSlider(
        this, PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Weichheit")), 1, 100, 10,
        "stop:0 #7f7f7f, stop:0.05 #878787, stop:0.11 #6f6f6f, stop:0.18 #8f8f8f, stop:0.26 #676767, "
        "stop:0.35 #979797, stop:0.45 #5f5f5f, stop:0.56 #9f9f9f, stop:0.68 #575757, stop:0.82 #a7a7a7, stop:1 #4f4f4f",
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip SelectivePainterAmbientLight Softness Slider")));
    layout->addWidget(m_pSelectivePainterAmbientLightIntensitySlider);
    layout->addWidget(m_pSelectivePainterAmbientLightSoftnessSlider);

    // Kept as a replaceable function: the combo box handler calls whatever is stored here and
    // shows nothing when it is empty. The icon travels as an int and is cast back here.
    messageBoxRunner = [](QWidget* parent, int icon, const QString& title, const QString& text, const QString& button,
                          const QString& style) {
        HDRMessageBox box(parent, static_cast<QMessageBox::Icon>(icon), title, text, QString(), button);
        box.setStyleSheet(style);
        GUI::ExecMessageBox(box);
    };

    // clicked comes from a click and not from setChecked, so the reset handler can switch the
    // active button on without running that button's handler.
    connect(m_pSelectivePainterAmbientLightResetButton, &QPushButton::clicked, this,
            &PPAmbientLightControls::selectivePainterAmbientLightResetButtonClicked);
    connect(m_pSelectivePainterAmbientLightComboBox, &QComboBox::currentIndexChanged, this,
            &PPAmbientLightControls::selectivePainterAmbientLightComboBoxChanged);
    connect(m_pSelectivePainterAmbientLightActiveButton, &QPushButton::clicked, this,
            &PPAmbientLightControls::selectivePainterAmbientLightActiveButtonClicked);
    connect(m_pSelectivePainterAmbientLightIntensitySlider, &HDRSlider::valueUpdated, this,
            &PPAmbientLightControls::selectivePainterAmbientLightIntensitySliderChanged);
    connect(m_pSelectivePainterAmbientLightSoftnessSlider, &HDRSlider::valueUpdated, this,
            &PPAmbientLightControls::selectivePainterAmbientLightSoftnessSliderChanged);
    // Brings the new panel into its unused state: reset disabled, both sliders hidden.
    UpdateSelectivePainterAmbientLightArea();
}

PPAmbientLightParameters PPAmbientLightControls::ambientLightParameters() const {
    // The active flag mirrors the button alone. An untouched panel therefore reports active 1 with
    // mode 0.
    return PPAmbientLightValues(m_pSelectivePainterAmbientLightActiveButton->isChecked(),
                                m_pSelectivePainterAmbientLightComboBox->currentData().toInt(),
                                m_pSelectivePainterAmbientLightIntensitySlider->GetRelValue(),
                                m_pSelectivePainterAmbientLightSoftnessSlider->GetRelValue());
}

// True when a row other than the first is selected or a slider has left its default. The active
// button does not count, so switching the effect off for a comparison keeps the sliders in view.
bool PPAmbientLightControls::isInUse() const {
    if (m_pSelectivePainterAmbientLightComboBox->currentIndex() != 0) return true;
    for (const HDRSlider* s : {m_pSelectivePainterAmbientLightIntensitySlider, m_pSelectivePainterAmbientLightSoftnessSlider})
        if (std::fabs(s->GetRelValue() - s->GetDefaultRel()) > 0.001f) return true;
    return false;
}

// Sliders stay visible on row 0 while one of them is off its default, so a forgotten setting can
// still be seen and reset.
void PPAmbientLightControls::UpdateSelectivePainterAmbientLightArea() {
    const bool inUse = isInUse();
    m_pSelectivePainterAmbientLightResetButton->setEnabled(inUse);
    m_pSelectivePainterAmbientLightIntensitySlider->setVisible(inUse);
    m_pSelectivePainterAmbientLightSoftnessSlider->setVisible(inUse);
}

// The order matters: running preview generation is stopped before the recompute, and the previews
// are invalidated after it. Handlers call this once the widgets hold their new values.
void PPAmbientLightControls::changeSequence() {
    if (m_pHost) m_pHost->stopPreviewGeneration();
    PPPanel::recompute(m_pHost);
    if (m_pHost) m_pHost->invalidatePreviews(true);
}

void PPAmbientLightControls::selectivePainterAmbientLightResetButtonClicked() {
    // All four controls are set back before changeSequence, so its recompute sees the complete
    // default state and not a mixture. The update that follows then disables this button and hides
    // the sliders.
    m_pSelectivePainterAmbientLightComboBox->SetCurrentIndex(0, true);
    m_pSelectivePainterAmbientLightActiveButton->setChecked(true);
    m_pSelectivePainterAmbientLightIntensitySlider->ResetToDefault();
    m_pSelectivePainterAmbientLightSoftnessSlider->ResetToDefault();
    changeSequence();
    UpdateSelectivePainterAmbientLightArea();
}

void PPAmbientLightControls::selectivePainterAmbientLightActiveButtonClicked() {
    // A checkable button has already toggled when clicked arrives, so the recompute reads the new
    // state.
    changeSequence();
    UpdateSelectivePainterAmbientLightArea();
}

void PPAmbientLightControls::selectivePainterAmbientLightIntensitySliderChanged() {
    changeSequence();
    // Needed after a slider move too: returning the last changed slider to its default on row 0
    // makes the panel unused and hides both sliders.
    UpdateSelectivePainterAmbientLightArea();
}

void PPAmbientLightControls::selectivePainterAmbientLightSoftnessSliderChanged() {
    changeSequence();
    UpdateSelectivePainterAmbientLightArea();
}

void PPAmbientLightControls::selectivePainterAmbientLightComboBoxChanged(int) {
    // Choosing an effect without any active mask layer brings up a notice; a missing host counts
    // as having none. The notice only informs: the selection stays and the recompute below still
    // runs.
    if (m_pSelectivePainterAmbientLightComboBox->currentIndex() >= 1 &&
        (!m_pHost || m_pHost->selectivePainterActiveMaskLayers() == 0) && messageBoxRunner) {
        // The box belongs to the surrounding widget where there is one, otherwise to this panel.
        messageBoxRunner(parentWidget() ? parentWidget() : this, QMessageBox::Information,
                         PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Ambient Light Aktivierung")),
                         PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Ambient Light Aktivierung Text")),
                         PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Ok")),
                         m_bWide ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                 : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    }
    changeSequence();
    UpdateSelectivePainterAmbientLightArea();
}
