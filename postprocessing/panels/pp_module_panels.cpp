/*
 * Lets the user open the stencil, local adjustment and colour modules and switch their stages on
 * and off. The engine switches are shared state: an open method saves them, switches stages off,
 * has the picture recomputed, shows the module, switches its stage on and leaves the rest to
 * finishModule, which marks the result as changed and brings the picture up to date. The transfer
 * path first fills the engine's image buffer from the current image and then goes through the same
 * opening method. Without a host, the open methods and the transfer run on a default PPPanelHost.
 */
#include "postprocessing/panels/pp_module_panels.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "gui_buttons.h"
#include "postprocessing/panels/pp_ambient_light.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// The button starts checked, but setChecked does not emit clicked, so no click handler passes this
// on to the engine; a panel that needs the engine switch on from the start sets it itself.
GUI::CPushButton* makeSwitchButton(QWidget* parent, int size, const QString& tip) {
    auto* b = new GUI::CPushButton(QIcon::fromTheme("StencilView"), QString(), parent);
    b->setFixedSize(size, size);
    b->setToolTip(tip);
    b->setCheckable(true);
    b->setChecked(true);
    return b;
}

// Marks the current post-processing after a module returned true; then the preview mode goes
// back when the sequence changed it, otherwise the picture is recomputed.
void finishModule(PPPanelHost* host, bool shown, bool savedPreviewMode) {
    if (!shown) return;
    // Without a current post-processing the flags are skipped, yet the preview mode and the
    // picture are still dealt with below.
    if (CPostProcessing* pp = host->currentPostProcessing()) {
        pp->m_bRecalculate = true;
        pp->m_bModified = true;
    }
    // Either the toggle or the recompute runs, not both. A stencil module opened from full size
    // has switched to preview mode, so true differs from the saved false and the toggle returns to
    // full size.
    if (host->isPreviewMode() != savedPreviewMode)
        host->togglePreviewMode();
    else
        PPPanel::recompute(host);
}

}  // namespace

// ---- Stencil panel ---------------------------------------------------------------------------

PPStencilPanel::PPStencilPanel(PPPanelHost* host, int screenWidth, QWidget* parent) : QGroupBox(parent), m_pHost(host) {
    const bool wide = PPPanel::isWide(screenWidth);
    setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Kratzer/Sensorverunreinigungen")));
    setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Kratzer & Sensorfehler")));
    PPPanel::setPanelWidth(this, screenWidth);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    m_pStencilOpenButton =
        new QPushButton(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Korrekturfenster Öffnen")), this);
    m_pStencilOpenButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Korrekturfenster Öffnen")));
    m_pStencilOpenButton->setFixedHeight(wide ? 40 : 32);
    m_pStencilActiveButton = makeSwitchButton(this, wide ? 28 : 22,
                                              PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Stencil an/aus")));
    row->addWidget(m_pStencilOpenButton, 1);
    row->addWidget(m_pStencilActiveButton);
    layout->addLayout(row);
    connect(m_pStencilOpenButton, &QPushButton::clicked, this, &PPStencilPanel::stencilOpenButtonClicked);
    connect(m_pStencilActiveButton, &QPushButton::clicked, this, &PPStencilPanel::stencilActiveButtonClicked);
}

// Qt flips a checkable button before it emits clicked, so isChecked is already the new state.
void PPStencilPanel::stencilActiveButtonClicked() {
    MP_UI_SetStencilActive(m_pStencilActiveButton->isChecked() ? 1 : 0);
    PPPanel::recompute(m_pHost);
}

void PPStencilPanel::stencilOpenButtonClicked() {
    // A default host takes the place of a missing one, so the sequence below needs no null tests.
    // It lives only as long as this call.
    PPPanelHost fallback;
    PPPanelHost* host = m_pHost ? m_pHost : &fallback;
    if (host->option(QStringLiteral("automatics/m_pAutoUndoStencilCheckBox"))) host->setUndo();
    if (host->hasStatistics()) host->countStatistic("m_iStencilWindowOpened", 1);
    const int savedStencil = MP_UI_GetStencilActive();
    MP_UI_SetStencilActive(0);
    const int savedWindowOpen = MP_UI_GetModuleWindowOpen();
    // Set only for the recomputation; here it is put back before the painter opens, unlike in
    // selectivePainterOpen, where it stays set until the window has closed.
    MP_UI_SetModuleWindowOpen(1);
    const bool savedPreviewMode = host->isPreviewMode();
    // Saved before the mode may change, and restored only after finishModule has dealt with the
    // mode.
    if (host->hasCentralPreview()) host->saveViewState();
    // The stencil painter works on the preview-size picture.
    if (!savedPreviewMode)
        host->togglePreviewMode();
    else
        PPPanel::recompute(host);
    // Events handled here still meet the temporary switch values, since the saved ones are put
    // back only afterwards.
    host->processEvents();
    PPPanel::stopTiles(host);
    MP_UI_SetModuleWindowOpen(savedWindowOpen);
    MP_UI_SetStencilActive(savedStencil);
    int w = 0, h = 0;
    // Fetched only after the switch to preview mode, since that changes the size of the picture;
    // an earlier pointer and size would describe the other one.
    const u16* result = host->getPostProcessedImage(&w, &h);
    // With no painter installed the module counts as run, and finishModule still does its work.
    const bool shown = host->hasStencilPainter() ? host->showStencilPainter(result, w, h) : true;
    // On, whatever it was before: a saved 0 holds while the painter is open, then button and
    // engine both become 1. The two are set together because setChecked does not run the click
    // handler.
    m_pStencilActiveButton->setChecked(true);
    MP_UI_SetStencilActive(1);
    finishModule(host, shown, savedPreviewMode);
    if (host->hasCentralPreview()) host->restoreViewState();
    PPPanel::refreshTiles(host);
}

// ---- Local adjustments panel -----------------------------------------------------------------

PPSelectivePainterPanel::PPSelectivePainterPanel(PPPanelHost* host, int screenWidth, QWidget* parent)
    : QGroupBox(parent), m_pHost(host) {
    const bool wide = PPPanel::isWide(screenWidth);
    setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "lokale Anpassungen")));
    setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip SelectivePainter")));
    PPPanel::setPanelWidth(this, screenWidth);
    auto* layout = new QVBoxLayout(this);

    auto* first = new QHBoxLayout();
    m_pSelectivePainterOptimizerButton = new GUI::CPushButton(QIcon::fromTheme("SP_optimize"), QString(), this);
    m_pSelectivePainterOptimizerButton->setFixedSize(wide ? 28 : 22, wide ? 28 : 22);
    m_pSelectivePainterOptimizerButton->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip SelectivePainter Optimizer an/aus")));
    m_pSelectivePainterOptimizerButton->setCheckable(true);
    m_pSelectivePainterOpenButton = new GUI::CPushButton(
        QIcon::fromTheme("SP_open"), PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Lokale Anpassungen öffnen")), this);
    m_pSelectivePainterOpenButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip SelectivePainter Öffnen")));
    m_pSelectivePainterOpenButton->setFixedHeight(wide ? 40 : 32);
    m_pSelectivePainterActiveButton = makeSwitchButton(
        this, wide ? 29 : 22, PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip SelectivePainter an/aus")));
    first->addWidget(m_pSelectivePainterOptimizerButton);
    first->addWidget(m_pSelectivePainterOpenButton, 1);
    first->addWidget(m_pSelectivePainterActiveButton);
    layout->addLayout(first);
    layout->addSpacing(4);

    auto* second = new QHBoxLayout();
    m_pSelectivePainterTransferImageButton = new GUI::CPushButton(QIcon::fromTheme("SP_Transfer_Image"), QString(), this);
    m_pSelectivePainterTransferImageButton->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip SelectivePainter TransferImage Button")));
    m_pSelectivePainterTransferMaskButton = new GUI::CPushButton(QIcon::fromTheme("SP_Transfer_Mask"), QString(), this);
    m_pSelectivePainterTransferMaskButton->setToolTip(
        PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip SelectivePainter TransferMask Button")));
    for (GUI::CPushButton* b : {m_pSelectivePainterTransferImageButton, m_pSelectivePainterTransferMaskButton}) {
        b->setCheckable(false);
        b->setFixedHeight(wide ? 40 : 32);
        second->addWidget(b);
    }
    layout->addLayout(second);
    layout->addSpacing(8);

    m_pAmbientLight = new PPAmbientLightControls(host, screenWidth, this);
    layout->addWidget(m_pAmbientLight);

    connect(m_pSelectivePainterOptimizerButton, &QPushButton::clicked, this,
            &PPSelectivePainterPanel::selectivePainterOptimizerButtonClicked);
    connect(m_pSelectivePainterOpenButton, &QPushButton::clicked, this,
            &PPSelectivePainterPanel::selectivePainterOpenButtonClicked);
    connect(m_pSelectivePainterActiveButton, &QPushButton::clicked, this,
            &PPSelectivePainterPanel::selectivePainterActiveButtonClicked);
    connect(m_pSelectivePainterTransferImageButton, &QPushButton::clicked, this,
            &PPSelectivePainterPanel::selectivePainterOpenTransferImage);
    connect(m_pSelectivePainterTransferMaskButton, &QPushButton::clicked, this,
            &PPSelectivePainterPanel::selectivePainterOpenTransferMask);

    m_pAmbientLight->UpdateSelectivePainterAmbientLightArea();
    // None of these setChecked calls reaches the click handlers, so the engine switch has to be
    // set by hand to agree with the button.
    m_pSelectivePainterOptimizerButton->setChecked(false);
    m_pSelectivePainterActiveButton->setChecked(true);
    MP_UI_SetSelectivePainterActive(1);
}

bool PPSelectivePainterPanel::isOptimizeChecked() const { return m_pSelectivePainterOptimizerButton->isChecked(); }

void PPSelectivePainterPanel::publish(PPPanelSnapshot& snapshot) const {
    snapshot.spOptimizeChecked = isOptimizeChecked();
}

void PPSelectivePainterPanel::selectivePainterActiveButtonClicked() {
    MP_UI_SetSelectivePainterActive(m_pSelectivePainterActiveButton->isChecked() ? 1 : 0);
    PPPanel::recompute(m_pHost);
}

// The new button state is not sent to the engine here; it is read through isOptimizeChecked and
// publish. The stage is switched on as well, since the choice of where to apply the adjustments
// means nothing while they are off.
void PPSelectivePainterPanel::selectivePainterOptimizerButtonClicked() {
    m_pSelectivePainterActiveButton->setChecked(true);
    MP_UI_SetSelectivePainterActive(1);
    PPPanel::recompute(m_pHost);
}

void PPSelectivePainterPanel::selectivePainterOpenButtonClicked() {
    // Undo step and statistics belong to this button alone: a transfer, or a direct call of
    // selectivePainterOpen, takes neither step.
    if (m_pHost) {
        if (m_pHost->option(QStringLiteral("automatics/m_pAutoUndoSelectivePaintCheckBox"))) m_pHost->setUndo();
        if (m_pHost->hasStatistics()) m_pHost->countStatistic("m_iSelectivePaintWindowOpened", 1);
    }
    selectivePainterOpen(false, false);
}

void PPSelectivePainterPanel::selectivePainterOpen(bool bShowTransferWindow, bool bShowTransferDirectOpen) {
    PPPanelHost fallback;
    PPPanelHost* host = m_pHost ? m_pHost : &fallback;
    // Each switch is read before it is overwritten, and the saved values live in locals, so an
    // early return added below would leave the engine in its temporary state.
    const int savedPainter = MP_UI_GetSelectivePainterActive();
    MP_UI_SetSelectivePainterActive(0);
    const int savedStencil = MP_UI_GetStencilActive();
    MP_UI_SetStencilActive(0);
    const int savedColor = MP_UI_GetColorModuleActive();
    MP_UI_SetColorModuleActive(0);
    const int savedEditing = MP_UI_GetModuleEditing();
    MP_UI_SetModuleEditing(1);
    const int savedWindowOpen = MP_UI_GetModuleWindowOpen();
    MP_UI_SetModuleWindowOpen(1);
    const bool savedPreviewMode = host->isPreviewMode();
    if (host->hasCentralPreview()) host->saveViewState();
    // The selective painter works on the full-size picture.
    if (savedPreviewMode)
        host->togglePreviewMode();
    else
        PPPanel::recompute(host);
    host->processEvents();
    PPPanel::stopTiles(host);
    // Only this switch goes back before the window opens; the other four keep their temporary
    // values until it has closed.
    MP_UI_SetSelectivePainterActive(savedPainter);

    // Stays true when no window could be opened, for instance with an empty image buffer, so
    // finishModule still returns to the saved preview mode.
    bool shown = true;
    if (!bShowTransferWindow) {
        if (host->hasSelectivePainter()) shown = host->showSelectivePainter(4294967295u, nullptr);
    } else {
        PPMaskDescription description;
        void* buffer = MP_GetImageBuffer();
        const int bw = MP_GetImageBufferWidth(), bh = MP_GetImageBufferHeight();
        if (buffer && bw >= 1 && bh >= 1) {
            // The depth tells what the buffer holds: transfer allocates 48 bits for an RGB image,
            // passed on as 1, and 16 bits for a grey mask, passed on as 2. With another depth no
            // transfer window is shown and the description stays as constructed.
            if (MP_GetImageBufferBits() == 48)
                description = host->showTransferWindow(1, buffer, bw, bh, 31, bShowTransferDirectOpen);
            else if (MP_GetImageBufferBits() == 16)
                description = host->showTransferWindow(2, buffer, bw, bh, 31, bShowTransferDirectOpen);
        }
        if (description.IsValid() && host->hasSelectivePainter()) shown = host->showSelectivePainter(31, &description);
    }

    // Put back in the reverse order of saving, after the window has closed and before
    // finishModule, so that the recomputation there runs with the values found at the start.
    MP_UI_SetModuleWindowOpen(savedWindowOpen);
    MP_UI_SetModuleEditing(savedEditing);
    MP_UI_SetColorModuleActive(savedColor);
    MP_UI_SetStencilActive(savedStencil);
    // The painter stage ends up on even if savedPainter was 0, so that the adjustments just made
    // show in the picture.
    m_pSelectivePainterActiveButton->setChecked(true);
    MP_UI_SetSelectivePainterActive(1);
    finishModule(host, shown, savedPreviewMode);
    if (host->hasCentralPreview()) host->restoreViewState();
    PPPanel::refreshTiles(host);
}

void PPSelectivePainterPanel::selectivePainterOpenTransferImage() { transfer(false); }

void PPSelectivePainterPanel::selectivePainterOpenTransferMask() { transfer(true); }

// Copies the current image, or its grey version as a mask, into the engine's image buffer and then
// opens the painter, which picks it up from there; the buffer is the only link between the two
// steps.
void PPSelectivePainterPanel::transfer(bool mask) {
    PPPanelHost fallback;
    PPPanelHost* host = m_pHost ? m_pHost : &fallback;
    const bool savedPreviewMode = host->isPreviewMode();
    // Preview mode is left before the image is fetched, because the painter works on the full-size
    // picture.
    if (savedPreviewMode) host->togglePreviewMode();
    int w = 0, h = 0;
    const u16* image = host->getCurrentImage(&w, &h);
    if (image && w >= 1 && h >= 1) {
        void* buffer = MP_AllocImageBuffer(w, h, mask ? 16 : 48);
        if (buffer && MP_GetImageBufferWidth() >= 1 && MP_GetImageBufferHeight() >= 1) {
            // A grey mask has one 16-bit value per pixel, an RGB image three, hence 6 bytes: 4000
            // x 3000 pixels copy 72,000,000 bytes. The casts keep the product out of int, which
            // 20000 x 20000 x 6 = 2,400,000,000 would overflow.
            if (mask)
                MP_ConvertRGB48ToGrey16(image, static_cast<u16*>(buffer), w, h);
            else
                std::memcpy(buffer, image, static_cast<size_t>(w) * static_cast<size_t>(h) * 6);
        }
    }
    // Back to the user's mode before the painter opens, because selectivePainterOpen saves the
    // mode it finds and returns to that one.
    if (host->isPreviewMode() != savedPreviewMode) host->togglePreviewMode();
    if (MP_GetImageBuffer() && MP_GetImageBufferWidth() >= 1 && MP_GetImageBufferHeight() >= 1)
        selectivePainterOpen(true, true);
}

// ---- Colour module panel ---------------------------------------------------------------------

PPColorModulePanel::PPColorModulePanel(PPPanelHost* host, int screenWidth, QWidget* parent)
    : QGroupBox(parent), m_pHost(host) {
    const bool wide = PPPanel::isWide(screenWidth);
    setTitle(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ColorModule Title")));
    setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip ColorModule")));
    PPPanel::setPanelWidth(this, screenWidth);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    m_pColorModuleOpenButton = new GUI::CPushButton(
        QIcon::fromTheme("CM_open"),
        QStringLiteral("  ") + PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ColorModule öffnen")), this);
    m_pColorModuleOpenButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip ColorModule Öffnen")));
    m_pColorModuleOpenButton->setFixedHeight(wide ? 40 : 32);
    m_pColorModuleActiveButton = makeSwitchButton(
        this, wide ? 28 : 22, PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip ColorModule an/aus")));
    row->addWidget(m_pColorModuleOpenButton, 1);
    row->addWidget(m_pColorModuleActiveButton);
    layout->addLayout(row);
    connect(m_pColorModuleOpenButton, &QPushButton::clicked, this, &PPColorModulePanel::colorModuleOpenButtonClicked);
    connect(m_pColorModuleActiveButton, &QPushButton::clicked, this, &PPColorModulePanel::colorModuleActiveButtonClicked);
    // Matches the button, which makeSwitchButton creates checked without any clicked signal.
    MP_UI_SetColorModuleActive(1);
}

void PPColorModulePanel::colorModuleActiveButtonClicked() {
    MP_UI_SetColorModuleActive(m_pColorModuleActiveButton->isChecked() ? 1 : 0);
    PPPanel::recompute(m_pHost);
}

void PPColorModulePanel::colorModuleOpenButtonClicked() {
    PPPanelHost fallback;
    PPPanelHost* host = m_pHost ? m_pHost : &fallback;
    if (host->option(QStringLiteral("automatics/m_pAutoUndoColorModuleCheckBox"))) host->setUndo();
    if (host->hasStatistics()) host->countStatistic("m_iColorModuleOpened", 1);
    const int savedColor = MP_UI_GetColorModuleActive();
    MP_UI_SetColorModuleActive(0);
    const int savedEditing = MP_UI_GetModuleEditing();
    MP_UI_SetModuleEditing(1);
    const int savedStencil = MP_UI_GetStencilActive();
    MP_UI_SetStencilActive(0);
    const int savedWindowOpen = MP_UI_GetModuleWindowOpen();
    MP_UI_SetModuleWindowOpen(1);
    const bool savedPreviewMode = host->isPreviewMode();
    if (host->hasCentralPreview()) host->saveViewState();
    // The preview mode is left as it is, unlike in the two other modules, so finishModule
    // recomputes unless the mode has changed while the module was open.
    PPPanel::recompute(host);
    host->processEvents();
    PPPanel::stopTiles(host);
    // All four switches are back before the module is shown, so savedColor is in force while it
    // runs.
    MP_UI_SetModuleWindowOpen(savedWindowOpen);
    MP_UI_SetStencilActive(savedStencil);
    MP_UI_SetModuleEditing(savedEditing);
    MP_UI_SetColorModuleActive(savedColor);
    const bool shown = host->hasColorModule() ? host->showColorModule() : true;
    m_pColorModuleActiveButton->setChecked(true);
    MP_UI_SetColorModuleActive(1);
    finishModule(host, shown, savedPreviewMode);
    if (host->hasCentralPreview()) host->restoreViewState();
    PPPanel::refreshTiles(host);
}
