/*
 * Offers a choice of blending method and a strength, and turns user changes to them into
 * recomputations. The combo box and the slider are the only storage: method(), intensity() and
 * publish() read the widgets directly, so no copy can drift from what is displayed. The two change
 * slots and the reset slot all end in changeSequence(), which drives the host and then refreshes
 * the reset button. Stored state comes in through setState() instead, which bypasses that
 * sequence.
 */
#include "postprocessing/panels/pp_hsl_blend_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>
#include <cmath>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/pp_hooks.h"

PPHSLBlendPanel::PPHSLBlendPanel(PPPanelHost* host, int screenWidth, QWidget* parent)
    : QGroupBox(parent), m_pHost(host) {
    const bool wide = PPPanel::isWide(screenWidth);
    setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Luminanz-Blending")));
    setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Luminanz-Blending")));
    PPPanel::setPanelWidth(this, screenWidth);
    auto* layout = new QVBoxLayout(this);

    auto* row = new QHBoxLayout();
    m_pHSLBlendResetButton = new GUI::CPushButton(QIcon::fromTheme("ResetHSLBlend"), QString(), this);
    m_pHSLBlendResetButton->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Luminanz-Blending Reset")));
    m_pHSLBlendResetButton->setFixedSize(wide ? 28 : 22, wide ? 28 : 22);
    m_pHSLBlendResetButton->setCheckable(false);
    // Matches the initial state below, row 0 and the slider at its default, so
    // updateHSLBlendResetButton() need not run here.
    m_pHSLBlendResetButton->setEnabled(false);
    m_pHSLBlendComboBox = new GUI::CComboBox(this, true);
    m_pHSLBlendComboBox->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Luminanz-Blending Combobox")));
    // The row is the engine's method number and the project's value: the order is fixed.
    m_pHSLBlendComboBox->addItem(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL Blend: RGB gleichmäßig")));
    m_pHSLBlendComboBox->addItem(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL Blend: HSV Belichtung")));
    m_pHSLBlendComboBox->addItem(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL Blend: HSL Belichtung")));
    m_pHSLBlendComboBox->addItem(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL Blend: Luma")));
    m_pHSLBlendComboBox->SetCurrentIndex(0, true);
    m_pHSLBlendComboBox->setMaxVisibleItems(10);
    m_pHSLBlendComboBox->setFixedHeight(wide ? 32 : 24);
    row->addWidget(m_pHSLBlendResetButton);
    row->addWidget(m_pHSLBlendComboBox, 1);
    layout->addLayout(row);

    m_pHSLBlendSlider = new HDRSlider(this, PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Intensität")),
                                      PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "schwach")),
                                      PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "stark")),
                                      QStringLiteral("%"), 0, 100, 10, 1, false,
                                      QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false, 1);
    m_pHSLBlendSlider->SetDefault(0);
    m_pHSLBlendSlider->ResetToDefault();
    m_pHSLBlendSlider->SetKeyRepeatInterval(400);
    m_pHSLBlendSlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip HSL Blend Slider")));
    layout->addWidget(m_pHSLBlendSlider);

    // Connected last: the first item added to an empty combo box already emits
    // currentIndexChanged, which would otherwise start a recomputation during construction.
    connect(m_pHSLBlendResetButton, &QPushButton::clicked, this, &PPHSLBlendPanel::hslblendResetButtonClicked);
    connect(m_pHSLBlendComboBox, &QComboBox::currentIndexChanged, this, &PPHSLBlendPanel::hslblendComboBoxChanged);
    connect(m_pHSLBlendSlider, &HDRSlider::valueUpdated, this, &PPHSLBlendPanel::hslblendSliderChanged);
}

int PPHSLBlendPanel::method() const { return m_pHSLBlendComboBox->currentIndex(); }

float PPHSLBlendPanel::intensity() const { return m_pHSLBlendSlider->GetRelValue(); }

// The slider runs from 0 to 100 %, so 1 % reads as 0.01 and counts as on, while 0 stays below the
// threshold.
bool PPHSLBlendPanel::isActive() const { return intensity() >= 0.001f; }

void PPHSLBlendPanel::setState(int method, float intensity) {
    // Rows outside 0..3 fall back to row 0, so a stored 4 or -1 selects the first method.
    m_pHSLBlendComboBox->SetCurrentIndex(method >= 0 && method < 4 ? method : 0, true);
    m_pHSLBlendSlider->SetRelValueNoSignal(intensity);
    updateHSLBlendResetButton();
}

void PPHSLBlendPanel::publish(PPPanelSnapshot& snapshot) const {
    snapshot.hslAmount = intensity();
    snapshot.hslMode = method();
}

void PPHSLBlendPanel::updateHSLBlendResetButton() {
    // The row counts by itself: row 2 at intensity 0 enables the button although isActive() is
    // false. The tolerance keeps float rounding in the slider's relative value from counting as a
    // change.
    const bool differs = m_pHSLBlendComboBox->currentIndex() != 0 ||
                         std::fabs(m_pHSLBlendSlider->GetRelValue() - m_pHSLBlendSlider->GetDefaultRel()) > 0.001f;
    m_pHSLBlendResetButton->setEnabled(differs);
}

void PPHSLBlendPanel::hslblendComboBoxChanged(int) { changeSequence(); }

void PPHSLBlendPanel::hslblendSliderChanged() { changeSequence(); }

void PPHSLBlendPanel::hslblendResetButtonClicked() {
    // Both controls get their neutral values before the one explicit changeSequence(), so the
    // recomputation reads them together.
    m_pHSLBlendComboBox->SetCurrentIndex(0, true);
    m_pHSLBlendSlider->ResetToDefault();
    changeSequence();
}

void PPHSLBlendPanel::changeSequence() {
    // Preview generation stops before the recomputation, and the previews are invalidated after
    // it. Without a host both calls are skipped, but the reset button is still updated.
    if (m_pHost) m_pHost->stopPreviewGeneration();
    PPPanel::recompute(m_pHost);
    if (m_pHost) m_pHost->invalidatePreviews(true);
    updateHSLBlendResetButton();
}
