/*
 * Runs the row of commands that act on the whole stack: panorama mode, radius display and the copy
 * of the shown image into the source exposures. The two switches set a global mode and then have
 * the current recipe recomputed. The copy is a longer sequence: it saves the view and the modes,
 * overwrites the exposures, clears the editing state through the buttons and callbacks in targets,
 * recomputes the HDR image and puts the modes and the view back. The order of these steps matters,
 * as later ones work on what earlier ones left.
 */
#include "postprocessing/panels/pp_stack_commands.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QIcon>
#include <cstring>

#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "gui_buttons.h"
#include "postprocessing/pp_postprocessing.h"

// Writes through the pointers in the list, so the buffers they point to change although the list
// may be a copy. Exposures that lack a buffer or are synthetic, dark or flat are passed over
// silently; only a differing size is logged. Returns how many were written, 0 without an image.
int PPCopyResultToExposures(const u16* image, int width, int height, std::vector<PPSourceExposure>& exposures,
                            const std::function<void(const QString&)>& log) {
    if (!image || width < 1 || height < 1) return 0;
    int written = 0;
    for (PPSourceExposure& e : exposures) {
        if (!e.full || !e.preview || e.synthetic || e.dark || e.flat) continue;
        if (e.width != width || e.height != height) {
            if (log)
                log(QStringLiteral("copy to source: exposure %1 skipped, its size %2 x %3 differs from the result's %4 x %5")
                        .arg(e.name)
                        .arg(e.width)
                        .arg(e.height)
                        .arg(width)
                        .arg(height));
            continue;
        }
        // Six bytes per pixel are three 16-bit channels. The factors are widened first because the
        // product can exceed an int: 30000 x 20000 x 6 is 3.6 billion.
        std::memcpy(e.full, image, static_cast<size_t>(width) * static_cast<size_t>(height) * 6);
        // The preview is scaled from the full buffer, so the copy above has to come first. An
        // exposure with an empty preview size keeps its preview data and still counts as written.
        if (e.previewWidth >= 1 && e.previewHeight >= 1)
            MP_MT_ResampleRGB48(float(e.previewWidth), float(e.previewHeight), float(e.previewWidth), float(width),
                                float(height), 0.0f, 0.0f, float(width), float(height), e.full, e.preview);
        ++written;
    }
    return written;
}

PPStackCommands::PPStackCommands(PPPanelHost* host, int screenWidth, QWidget* parent) : QWidget(parent), m_pHost(host) {
    const bool wide = PPPanel::isWide(screenWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);  // the row is as wide as the panel: its texts get the room
    m_pPanoramaCheckBox = new QCheckBox(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "360 Grad Panorama mode")), this);
    m_pPanoramaCheckBox->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip 360 Grad Panorama mode")));
    m_pRadiusDisplayButton = new GUI::CPushButton(QIcon::fromTheme("RadiusDisplay"), QString(), this);
    m_pRadiusDisplayButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Radiusanzeige ein/aus")));
    m_pRadiusDisplayButton->setFixedSize(18, 18);
    m_pRadiusDisplayButton->setCheckable(true);
    m_pRadiusDisplayButton->setChecked(false);
    m_pCopyToOriginalButton = new GUI::CPushButton(
        QIcon::fromTheme("Copy2Original"), PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "copy2original")), this);
    m_pCopyToOriginalButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip CopyToOriginalButton")));
    m_pCopyToOriginalButton->setFlat(true);
    m_pCopyToOriginalButton->setCheckable(false);
    m_pCopyToOriginalButton->setFixedHeight(wide ? 32 : 26);
    // Never narrower than its text: the row would otherwise squeeze a long translation away.
    m_pCopyToOriginalButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->addWidget(m_pPanoramaCheckBox);
    layout->addWidget(m_pRadiusDisplayButton);
    layout->addStretch(1);
    layout->addWidget(m_pCopyToOriginalButton);
    // The clicked signal does not fire on setChecked, so setting a state from code starts no
    // recomputation.
    connect(m_pPanoramaCheckBox, &QCheckBox::clicked, this, &PPStackCommands::panoramaModeClicked);
    connect(m_pRadiusDisplayButton, &QPushButton::clicked, this, &PPStackCommands::radiusDisplayClicked);
    connect(m_pCopyToOriginalButton, &QPushButton::clicked, this, &PPStackCommands::copyToOriginalClicked);
}

void PPStackCommands::panoramaModeClicked() {
    // The mode is set before the series is merged, so that the HDR image and then the recipe are
    // computed under the new mode.
    MP_UI_SetPanoramaMode(m_pPanoramaCheckBox->isChecked() ? 1 : 0);
    if (m_pHost && m_pHost->hasExposureSeries()) m_pHost->calcSeriesHDRImage(false, true);
    PPPanel::recompute(m_pHost);
}

void PPStackCommands::radiusDisplayClicked() {
    MP_UI_SetRadiusDisplay(m_pRadiusDisplayButton->isChecked() ? 1 : 0);
    PPPanel::recompute(m_pHost);
}

void PPStackCommands::removeFilterButtonMargins() {
    if (!filterButtonRow) return;
    filterButtonRow->setSpacing(0);
    filterButtonRow->setContentsMargins(0, 0, 0, 0);
}

void PPStackCommands::copyToOriginalClicked() {
    // Without a host a neutral one stands in, whose members do nothing and report no image, so the
    // sequence below needs no null checks.
    PPPanelHost fallback;
    PPPanelHost* host = m_pHost ? m_pHost : &fallback;
    // The undo step is taken before anything is changed.
    host->setUndo();
    const bool savedPreviewMode = host->isPreviewMode();
    if (host->hasCentralPreview()) host->saveViewState();
    host->stopPreviewGeneration();
    // Preview and real-time mode are off while the image is fetched and copied; their earlier
    // states are kept for the end.
    if (savedPreviewMode) host->togglePreviewMode();
    const bool savedRealTime = host->isRealTimeChecked();
    if (savedRealTime) host->toggleRealTime();

    int w = 0, h = 0;
    const u16* image = host->getCurrentImage(&w, &h);
    if (image && w > 0 && h > 0 && host->hasExposureSeries()) {
        std::vector<PPSourceExposure> exposures = host->sourceExposures();
        PPCopyResultToExposures(image, w, h, exposures, [host](const QString& line) { host->log(line); });
        // Follows the copy, which leaves synthetic exposures out. The list is then fetched again
        // instead of using the one from before this update.
        host->updateSyntheticExposures();
        // The synthetic exposures are made anew from the master: they no longer take part.
        for (PPSourceExposure& e : host->sourceExposures())
            if (e.synthetic && e.full && e.active) *e.active = false;
    }
    // The corrections are now part of the exposures. Left switched on, they would be applied a
    // second time to the image recomputed next.
    resetEditingState(true);
    host->recalculateHDR(false, false);
    // Compared with the state now, not just the saved one, so that a mode already back in its old
    // state is not toggled away again.
    if (host->isRealTimeChecked() != savedRealTime) host->toggleRealTime();
    if (host->isPreviewMode() != savedPreviewMode) {
        host->togglePreviewMode();
    } else if (CPostProcessing* pp = host->currentPostProcessing()) {
        // Reached when the preview mode needs no toggle, for example when it was off from the
        // start. Unlike PPPanel::recompute, this does not set the modified flag.
        pp->m_bRecalculate = true;
        host->updateCurrentPostProcessing();
    }
    if (host->hasCentralPreview()) host->restoreViewState();
    PPPanel::refreshTiles(host);
}

// Clicks the buttons instead of changing values, so that whatever is connected to them runs as for
// a user's click. Every target may be absent and is then skipped.
void PPStackCommands::resetEditingState(bool resetLUT) {
    const PPEditingStateTargets& t = targets;
    if (t.deactivateAllOperatorsButton) t.deactivateAllOperatorsButton->click();
    if (t.anyOptimizerOn && t.anyOptimizerOn() && t.optimizeAllInActive) t.optimizeAllInActive();
    if (t.isVirtualDetailActive && t.isVirtualDetailActive() && t.resetVirtualDetail) t.resetVirtualDetail();
    // The modules are reached through the host, and each is cleared only while its button shows it
    // as active.
    if (m_pHost) {
        if (t.selectivePainterActiveButton && t.selectivePainterActiveButton->isChecked() && m_pHost->hasSelectivePainter())
            m_pHost->clearSelectivePainter();
        if (t.colorModuleActiveButton && t.colorModuleActiveButton->isChecked() && m_pHost->hasColorModule())
            m_pHost->clearColorModule();
        if (t.stencilActiveButton && t.stencilActiveButton->isChecked() && m_pHost->hasStencilPainter())
            m_pHost->resetStencilPainter();
    }
    // These buttons toggle: a click on one that is off would switch the grain on.
    for (QAbstractButton* grain : {t.naturalGrainButton, t.fractalGrainButton})
        if (grain && grain->isChecked()) grain->click();
    // An enabled reset button means there is something to reset; the others are left alone.
    for (QAbstractButton* reset : {t.filmTypeResetButton, t.hslBlendResetButton, t.colorTonesResetButton})
        if (reset && reset->isEnabled()) reset->click();
    if (resetLUT && t.lutResetButton && t.lutResetButton->isEnabled()) t.lutResetButton->click();
    // Comes last so that the info area is updated from the cleared state.
    if (t.updateInfoArea) t.updateInfoArea();
}
