/*
 * Turns requests from several docks into calls on the main window, so the docks can work without
 * knowing the window's class. The bodies are mostly plain forwards; the ones that do more gather
 * add-on presets from numbered slots, pair up two images for comparison, or guard against a
 * preview that is not there. The sole state is the window reference, so the window has to outlive
 * this object, and results reflect the window at the moment of the call. Image calls return the
 * pointer the window hands out and write the size into the caller's variables.
 */
#include "mainwindow/dock_hosts_presets.h"

#include <QAction>

#include "docks/hdr_image_preview.h"
#include "gui_buttons.h"
#include "mainwindow/hdr_main_window.h"
#include "modules/auxiliary/hdr_algorithm_browser.h"
#include "series/series_options.h"

// ---- Presets dock -------------------------------------------------------------------------------

namespace {
// Upper bound of the slot scan in AddonPresets: slots 0 to 127 are asked.
constexpr int kPresetAddonSlots = 128;
}  // namespace

void CPresetsDockHosts::ApplyPreset(CPostProcessing* postProcessing, HDRPresetGroupBox* tile) {
    m_rWindow.updatePostProcessing(postProcessing, tile);
}

void CPresetsDockHosts::ApplyPreset(CPostProcessing* postProcessing, HDRPresetGroupBox* tile, bool preview) {
    m_rWindow.updatePostProcessing(postProcessing, tile, preview);
}

// Slots may have gaps: one that is not accepted or has no preset text is skipped, and the rest are
// packed in slot order. A position in the result is therefore not a slot number; with slots 3 and
// 7 filled, they come back at 0 and 1.
std::vector<SPresetAddon> CPresetsDockHosts::AddonPresets() const {
    std::vector<SPresetAddon> addons;
    for (int slot = 0; slot < kPresetAddonSlots; ++slot)
        if (m_rWindow.isAddonAccepted(slot) && !m_rWindow.getAddonPresets(slot).isEmpty())
            addons.push_back({m_rWindow.getAddonPresets(slot), m_rWindow.getAddonPPXml(slot)});
    return addons;
}

void CPresetsDockHosts::OpenHomepage() { m_rWindow.OpenHomepage(); }

QString CPresetsDockHosts::DialogFolder() const { return m_rWindow.getLastSaveValue(QStringLiteral("lastDialogPath")); }

quint16* CPresetsDockHosts::CurrentImage(int& width, int& height) { return m_rWindow.getCurrentImage(width, height); }

quint16* CPresetsDockHosts::MasterImage(int& width, int& height) { return m_rWindow.getMasterImage(width, height); }

// The dock chooses file, pixels and size; the remaining writer arguments are fixed here, with no
// texts or extra data passed along.
bool CPresetsDockHosts::WriteImage(const QString& file, const quint16* pixels, int width, int height) {
    return m_rWindow.writeResultImage(file, pixels, 100, false, nullptr, width, height, QString(), nullptr);
}

IVariantBrowser* CPresetsDockHosts::AlgorithmBrowser() { return m_rWindow.m_pAlgorithmBrowser; }

// Flips the preview's own button instead of a flag, so no second copy of the mode has to be kept
// in step here. Without a preview or button the call does nothing.
void CPresetsDockHosts::TogglePreviewMode() {
    if (m_rWindow.m_pImagePreview && m_rWindow.m_pImagePreview->m_pPreviewModeButton)
        m_rWindow.m_pImagePreview->m_pPreviewModeButton->toggle();
}

// Does nothing without a preview, as does RestoreViewState, so the pair can be called regardless.
void CPresetsDockHosts::SaveViewState() {
    if (m_rWindow.m_pImagePreview) m_rWindow.m_pImagePreview->saveViewState();
}

void CPresetsDockHosts::RestoreViewState() {
    if (m_rWindow.m_pImagePreview) m_rWindow.m_pImagePreview->restoreViewState();
}

// ---- Exposure dock ----------------------------------------------------------------------------

void CPresetsDockHosts::ActivateExposure(CExposure* exposure, bool active) {
    m_rWindow.activateExposure(exposure, active);
}
void CPresetsDockHosts::SyntheticExposure(CExposure* exposure) { m_rWindow.syntheticExposure(exposure); }
void CPresetsDockHosts::DeleteExposure(CExposure* exposure) { m_rWindow.deleteExposure(exposure); }
void CPresetsDockHosts::DisplayExposureColour(CExposure* exposure) { m_rWindow.displayExposureColour(exposure); }
void CPresetsDockHosts::DisplayExposureWeightmap(CExposure* exposure) {
    m_rWindow.displayExposureWeightmap(exposure);
}
void CPresetsDockHosts::GlobalWeightChanged(CExposure* exposure, f32 globalWeight) {
    m_rWindow.globalWeightChanged(exposure, globalWeight);
}
void CPresetsDockHosts::SynExposureValueChanged(CExposure* exposure, f32 exposureValue) {
    m_rWindow.synExposureValueChanged(exposure, exposureValue);
}
void CPresetsDockHosts::RecalculateHDR() { m_rWindow.recalculateHDR(true, false); }
void CPresetsDockHosts::ReverseExposureOrder() { m_rWindow.reverseExposureOrder(); }
void CPresetsDockHosts::RemoveNonSignificantImages() { m_rWindow.removeNonSignificantImages(); }
void CPresetsDockHosts::ActivateEveryNthExposure(int n) { m_rWindow.activateEveryNthExposure(n); }
void CPresetsDockHosts::ActivateAllExposures() { m_rWindow.activateAllExposures(); }
void CPresetsDockHosts::AnalyseExposureSeries() { m_rWindow.analyseExposureSeries(); }

// ---- Compare dock and panorama viewer ------------------------------------------------------------

SCompareSources CPresetsDockHosts::CompareSources() {
    SCompareSources s;
    // A window without the post-processing action counts as not being in that mode.
    s.postProcessingMode = m_rWindow.postProcessingAct && m_rWindow.postProcessingAct->isChecked();
    s.gammaView = SeriesProgramOptions().m_bHDRGammaView;
    // References into s, so the getters below write width and height straight into the returned
    // structure.
    SCompareImage& a = s.before;
    SCompareImage& b = s.after;
    // The HDR image is in both pairs but changes sides: it is "before" in post-processing mode and
    // "after" otherwise.
    if (s.postProcessingMode) {
        a.data = m_rWindow.getHDRImage(a.width, a.height);
        b.data = m_rWindow.getPostProcessedImage(b.width, b.height);
    } else {
        a.data = m_rWindow.getMasterImage(a.width, a.height);
        b.data = m_rWindow.getHDRImage(b.width, b.height);
    }
    return s;
}

// The same image as CurrentImage, handed out read-only.
const quint16* CPresetsDockHosts::PanoramaImage(int& width, int& height) {
    return m_rWindow.getCurrentImage(width, height);
}

// ---- Position pickers ------------------------------------------------------------------------------

QString CPresetsDockHosts::UserSettingsPath() const { return m_rWindow.getUserSettingsPath(); }

QString CPresetsDockHosts::ResolveStyleTokens(const QString& styleSheet) const {
    return m_rWindow.resolveStyleTokens(styleSheet);
}

QString CPresetsDockHosts::ChooseCurveFile(bool save) {
    return save ? m_rWindow.selectCurveFileToSave() : m_rWindow.selectCurveFileToOpen();
}
