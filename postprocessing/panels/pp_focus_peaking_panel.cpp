/*
 * Builds the panel's controls and turns one on/off button and one relative slider value into both
 * the tinting of the displayed result and a separate mask. Clicks and slider moves go through
 * changeSequence, which has the host recompute; applyFocusPeaking then works on the finished
 * pixels and redraws the histogram. The two mask buttons share maskSequence, which starts from the
 * host's current image and leaves the on/off state alone. Button and slider are the only store of
 * the settings, so every path reads them at the moment of use. The host may be null, in which case
 * the panel still works as a set of controls.
 */
#include "postprocessing/panels/pp_focus_peaking_panel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <new>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "gui_buttons.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/pp_hooks.h"
#include "services/mp_finish_services.h"

PPFocusPeakingPanel::PPFocusPeakingPanel(PPPanelHost* host, int screenWidth, QWidget* parent)
    : QGroupBox(parent), m_pHost(host) {
    const bool wide = PPPanel::isWide(screenWidth);
    setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Focus-Peaking Title")));
    setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Focus-Peaking Area")));
    PPPanel::setPanelWidth(this, screenWidth);
    auto* layout = new QVBoxLayout(this);

    auto* row = new QHBoxLayout();
    m_pFocusPeakingResetButton = new GUI::CPushButton(QIcon::fromTheme("ResetFocusPeaking"), QString(), this);
    m_pFocusPeakingResetButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip FocusPeaking Reset")));
    m_pFocusPeakingResetButton->setFixedSize(wide ? 24 : 18, wide ? 24 : 18);
    m_pFocusPeakingResetButton->setCheckable(false);
    m_pFocusPeakingResetButton->setEnabled(false);
    m_pFocusPeakingResetButton->setFlat(true);
    m_pFocusPeakingButton = new GUI::CPushButton(
        QIcon::fromTheme("FocusPeaking"),
        QStringLiteral("  ") + PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Focus Peaking")), this);
    m_pFocusPeakingButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip FocusPeaking Button")));
    m_pFocusPeakingButton->setFixedHeight(wide ? 32 : 24);
    m_pFocusPeakingButton->setCheckable(true);
    m_pFocusPeakingButton->setChecked(false);
    m_pFocusPeakingButton->setFlat(true);
    m_pFocusPeakingTransferMaskButton = new GUI::CPushButton(QIcon::fromTheme("SP_Transfer_Mask_small"), QString(), this);
    m_pFocusPeakingTransferMaskButton->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip FocusPeaking TransferMask")));
    m_pFocusPeakingTransferMaskButton->setFixedSize(wide ? 54 : 46, wide ? 32 : 24);
    m_pFocusPeakingTransferMaskButton->setCheckable(false);
    m_pFocusPeakingTransferMaskButton->setEnabled(false);
    m_pFocusPeakingTransferMaskButton->setFlat(true);
    m_pFocusPeakingSaveMaskButton = new GUI::CPushButton(QIcon::fromTheme("FocusPeakingSaveMask"), QString(), this);
    m_pFocusPeakingSaveMaskButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip FocusPeaking SaveMask")));
    m_pFocusPeakingSaveMaskButton->setFixedSize(wide ? 32 : 24, wide ? 32 : 24);
    m_pFocusPeakingSaveMaskButton->setCheckable(false);
    m_pFocusPeakingSaveMaskButton->setEnabled(false);
    m_pFocusPeakingSaveMaskButton->setFlat(true);
    row->addWidget(m_pFocusPeakingResetButton);
    row->addWidget(m_pFocusPeakingButton, 1);
    row->addWidget(m_pFocusPeakingTransferMaskButton);
    row->addWidget(m_pFocusPeakingSaveMaskButton);
    layout->addLayout(row);

    m_pFocusPeakingValueSlider = new HDRSlider(
        this, PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schärfegrenze")), QStringLiteral("-"),
        QStringLiteral("+"), QStringLiteral("%"), 0, 100, 10, 1, false, QStringLiteral("stop:0 #3f3f3f, stop:1.0 #7f7fff"),
        false, 1);
    // The default has to be set before ResetToDefault can apply it. Relative 0.25 is 25 on the 0
    // to 100 scale. Both calls come before the connects below, so building the panel starts no
    // recomputation.
    m_pFocusPeakingValueSlider->SetDefaultRel(0.25f);
    m_pFocusPeakingValueSlider->ResetToDefault();
    m_pFocusPeakingValueSlider->SetKeyRepeatInterval(400);
    m_pFocusPeakingValueSlider->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip FocusPeakingValue Slider")));
    layout->addWidget(m_pFocusPeakingValueSlider);

    // The histogram is twice as wide as high and sized by its own screen steps, independent of
    // isWide: a 1920 screen gives 290 x 145, 2560 gives 370 x 185, 3840 gives 480 x 240. The label
    // is fixed to this size, and updateFocusPeakingMask draws its picture at the same size, so
    // nothing is scaled.
    m_iLabelWidth = screenWidth < 2560 ? 290 : (screenWidth < 3840 ? 370 : 480);
    m_iLabelHeight = m_iLabelWidth / 2;
    m_pFocusPeakingLabel = new QLabel(this);
    m_pFocusPeakingLabel->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip FocusPeaking Histogramm Label")));
    m_pFocusPeakingLabel->setFixedSize(m_iLabelWidth, m_iLabelHeight);
    layout->addWidget(m_pFocusPeakingLabel);

    connect(m_pFocusPeakingResetButton, &QPushButton::clicked, this, &PPFocusPeakingPanel::focusPeakingResetButtonClicked);
    connect(m_pFocusPeakingButton, &QPushButton::clicked, this, &PPFocusPeakingPanel::focusPeakingButtonClicked);
    connect(m_pFocusPeakingTransferMaskButton, &QPushButton::clicked, this,
            &PPFocusPeakingPanel::focusPeakingTransferMaskButtonClicked);
    connect(m_pFocusPeakingSaveMaskButton, &QPushButton::clicked, this,
            &PPFocusPeakingPanel::focusPeakingSaveMaskButtonClicked);
    connect(m_pFocusPeakingValueSlider, &HDRSlider::valueUpdated, this, &PPFocusPeakingPanel::focusPeakingValueSliderChanged);
    // The button starts unchecked, so this hides slider and histogram until the panel is switched
    // on.
    updateFocusPeakingControls();
}

bool PPFocusPeakingPanel::isFocusPeakingActive() const { return m_pFocusPeakingButton->isChecked(); }

float PPFocusPeakingPanel::focusPeakingThreshold() const { return m_pFocusPeakingValueSlider->GetRelValue(); }

// The cast drops the fraction: the default 0.25 x 65535 = 16383.75 becomes 16383. Histogram,
// tinting and mask all take their threshold from here, so they agree on which edges count as
// sharp.
int PPFocusPeakingPanel::thresholdValue() const { return static_cast<int>(focusPeakingThreshold() * 65535.0f); }

void PPFocusPeakingPanel::publish(PPPanelSnapshot& snapshot) const {
    snapshot.focusPeakingActive = isFocusPeakingActive();
    snapshot.focusPeakingThreshold = focusPeakingThreshold();
}

// setChecked does not emit clicked, and the slider is set without its signal, so changeSequence
// does not run. The controls therefore have to be refreshed by hand.
void PPFocusPeakingPanel::setState(bool on, float threshold) {
    m_pFocusPeakingButton->setChecked(on);
    m_pFocusPeakingValueSlider->SetRelValueNoSignal(threshold);
    updateFocusPeakingControls();
}

// Showing the label does not draw it; its picture comes from the next updateFocusPeakingMask.
void PPFocusPeakingPanel::updateFocusPeakingControls() {
    const bool on = m_pFocusPeakingButton->isChecked();
    m_pFocusPeakingResetButton->setEnabled(on);
    m_pFocusPeakingTransferMaskButton->setEnabled(on);
    m_pFocusPeakingSaveMaskButton->setEnabled(on);
    m_pFocusPeakingValueSlider->setVisible(on);
    m_pFocusPeakingLabel->setVisible(on);
}

void PPFocusPeakingPanel::resetFocusPeaking() {
    m_pFocusPeakingButton->setChecked(false);
    m_pFocusPeakingValueSlider->ResetToDefault();
    updateFocusPeakingControls();
}

// Reads the result from the host rather than from the image being tinted. Without a result the old
// histogram is cleared and the label hidden, and it stays hidden until updateFocusPeakingControls
// runs with the panel on.
void PPFocusPeakingPanel::updateFocusPeakingMask() {
    int w = 0, h = 0;
    const u16* result = m_pHost ? m_pHost->getPostProcessedImage(&w, &h) : nullptr;
    if (!result || w < 1 || h < 1) {
        m_pFocusPeakingLabel->setPixmap(QPixmap());
        m_pFocusPeakingLabel->hide();
        return;
    }
    QImage picture(m_iLabelWidth, m_iLabelHeight, QImage::Format_ARGB32);
    // A null QImage means its memory could not be allocated; the label then keeps its previous
    // picture.
    if (picture.isNull()) return;
    // QImage rows of ARGB32 are 4 x W bytes: the row length handed to the engine is W.
    MP_UI_RenderFocusPeakingHistogram(reinterpret_cast<u32*>(picture.bits()), m_iLabelWidth, m_iLabelHeight,
                                      static_cast<int>(picture.bytesPerLine() / 4), result, w, h, 0, 0, 255,
                                      thresholdValue());
    m_pFocusPeakingLabel->setPixmap(QPixmap::fromImage(picture));
}

void PPFocusPeakingPanel::applyFocusPeaking(u16* image, int width, int height, bool presetTile) {
    if (presetTile || MP_UI_GetModuleWindowOpen() != 0 || !isFocusPeakingActive()) return;
    if (!MP_UI_GetBatchMode()) updateFocusPeakingMask();
    MP_MT_CalcFocusPeaking(width, height, image, 0, 0, 255, thresholdValue());
}

// The controls are refreshed before the recomputation. Done afterwards, the refresh would show
// again a label that updateFocusPeakingMask had just hidden for lack of a result.
void PPFocusPeakingPanel::changeSequence() {
    if (m_pHost) m_pHost->stopPreviewGeneration();
    updateFocusPeakingControls();
    PPPanel::recompute(m_pHost);
    if (m_pHost) m_pHost->invalidatePreviews(true);
}

// Qt has already flipped the checkable button when clicked arrives, so the sequence sees the new
// state.
void PPFocusPeakingPanel::focusPeakingButtonClicked() { changeSequence(); }

void PPFocusPeakingPanel::focusPeakingValueSliderChanged() { changeSequence(); }

void PPFocusPeakingPanel::focusPeakingResetButtonClicked() {
    // Switching off in code emits no clicked, so changeSequence is called explicitly below to
    // remove the tint from the displayed result.
    m_pFocusPeakingButton->setChecked(false);
    m_pFocusPeakingValueSlider->ResetToDefault();
    updateFocusPeakingControls();
    changeSequence();
}

void PPFocusPeakingPanel::focusPeakingSaveMaskButtonClicked() { maskSequence(false); }

void PPFocusPeakingPanel::focusPeakingTransferMaskButtonClicked() { maskSequence(true); }

// Computes the mask from the current image, then either has the host save it or leaves it as grey
// in the shared image buffer for the painter. The preview mode found at the start is restored
// before the painter opens.
void PPFocusPeakingPanel::maskSequence(bool transfer) {
    const bool previewMode = m_pHost && m_pHost->isPreviewMode();
    if (m_pHost) m_pHost->stopPreviewGeneration();
    if (previewMode) m_pHost->togglePreviewMode();  // the mask is computed at full size
    updateFocusPeakingControls();
    int w = 0, h = 0;
    // Fetched only after preview mode is left, so that pointer and size belong to the full-size
    // image.
    const u16* image = m_pHost ? m_pHost->getCurrentImage(&w, &h) : nullptr;
    if (image && w > 0 && h > 0) {
        std::vector<u16> mask;
        try {
            // Three values per pixel. The factors are widened first because the product can exceed
            // int: 30000 x 25000 x 3 is 2,250,000,000, above 2,147,483,647. If memory runs out the
            // mask stays empty and the computation is skipped, but the steps after it still run.
            mask.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        } catch (const std::bad_alloc&) {
            mask.clear();
        }
        if (!mask.empty()) {
            MP_CalcFocusPeakingMask(w, h, image, mask.data(), thresholdValue());
            if (!transfer) {
                // The host needs no null check here, since image is only non-null when there is a
                // host.
                m_pHost->saveFocusPeakingMask(w, h, mask.data());
            } else {
                auto* grey = static_cast<u16*>(MP_AllocImageBuffer(w, h, 16));
                if (grey && MP_GetImageBufferWidth() > 0 && MP_GetImageBufferHeight() > 0)
                    MP_ConvertRGB48ToGrey16(mask.data(), grey, w, h);
            }
        }
    }
    // Compares with the remembered mode instead of toggling blindly, so a mode that is already
    // right is left alone.
    if (m_pHost && m_pHost->isPreviewMode() != previewMode) m_pHost->togglePreviewMode();
    // The callback is tested too, because calling an empty std::function throws.
    if (transfer && MP_GetImageBuffer() && MP_GetImageBufferWidth() > 0 && MP_GetImageBufferHeight() > 0 &&
        selectivePainterOpen)
        selectivePainterOpen(true, true);
    // Reached on every path, also without an image or mask, so the tile renders stopped at the
    // start are released again.
    if (m_pHost) m_pHost->invalidatePreviews(true);
    updateFocusPeakingControls();
}
