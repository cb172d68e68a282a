#include "finishing_dock_hosts.h"

#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "hdr_main_window.h"
#include "modules/tools/geometry_painter.h"
#include "placeholders/module_placeholders.h"
#include "project_folders.h"
#include "series/exposure_series.h"
#include "texture_library.h"

// ---- ITimelineDockHost ------------------------------------------------------------------------

QString CFinishingDockHosts::SettingsFolder() const { return m_Window.getUserSettingsPath(); }
int CFinishingDockHosts::UndoLevel() const { return m_Window.undoLevel(); }
void CFinishingDockHosts::SetUndoLevel(int level) { m_Window.updateUndoLoadAction(level); }
void CFinishingDockHosts::EntryCountChanged() { m_Window.syncTimelineAction(); }
int CFinishingDockHosts::CalculationsSinceUndoPoint() const { return m_Window.calculationsSinceUndo(); }
void CFinishingDockHosts::SaveUndoPoint() { m_Window.saveUndoPoint(); }
void CFinishingDockHosts::LoadUndoPoint(int index) { m_Window.loadUndoPoint(index); }
bool CFinishingDockHosts::RemoveFolderTree(const QString& folder) { return ProjectFolders::RemoveDir(folder); }

// ---- IImagePreviewHost ------------------------------------------------------------------------

void CFinishingDockHosts::PreviewModeToggled(bool enabled) { m_Window.previewModeToggled(enabled); }
void CFinishingDockHosts::RealTimeModeToggled(bool enabled) { m_Window.realTimeModeToggled(enabled); }
void CFinishingDockHosts::RefreshClicked() { m_Window.refreshClicked(); }
void CFinishingDockHosts::CropClicked() { m_Window.OnImageCrop(); }
void CFinishingDockHosts::Mirror() { m_Window.Mirror(); }
void CFinishingDockHosts::Flip() { m_Window.Flip(); }
void CFinishingDockHosts::RotateLeft() { m_Window.RotateLeft(); }
void CFinishingDockHosts::RotateRight() { m_Window.RotateRight(); }
void CFinishingDockHosts::SaveResultImage() { m_Window.saveResultImage(QString(), false); }
void CFinishingDockHosts::UpdateWindowTitle() { m_Window.updateWindowTitle(); }
QPixmap CFinishingDockHosts::SourceImagePixmap() { return m_Window.getSourceImagePixmap(); }
QPixmap CFinishingDockHosts::ResultImagePixmap() { return m_Window.getResultImagePixmap(); }
const IExposure* CFinishingDockHosts::SourceSeries() const { return m_Window.exposureSeries(); }
bool CFinishingDockHosts::IsPostProcessingDockVisible() const {
    return m_Window.m_pPostProcessingDockWidget && m_Window.m_pPostProcessingDockWidget->isVisible();
}

// ---- IPostProcessingDockHost ------------------------------------------------------------------

// The dock asks for a recompute only after the user changed the recipe: that is an unsaved change
// of the project, so closing or opening another picture asks to save it.
void CFinishingDockHosts::RecomputeCurrentPostProcessing() {
    if (m_Window.m_pExposureSeries) m_Window.setProjectModified(true);
    m_Window.updateCurrentPostProcessing();
}
void CFinishingDockHosts::HighlightDock() { m_Window.highlightPostProcessingDockWidget(); }
void CFinishingDockHosts::SetUndo() { m_Window.setUndo(); }
void CFinishingDockHosts::TagTextureSliderSlots() { ::TagTextureSliderSlots(); }

const u16* CFinishingDockHosts::PostProcessedImage(int& width, int& height) {
    return m_Window.getPostProcessedImage(width, height);
}
const u16* CFinishingDockHosts::CurrentImage(int& width, int& height) {
    return m_Window.getCurrentImage(width, height);
}
const u16* CFinishingDockHosts::HDRImage(int& width, int& height) { return m_Window.getHDRImage(width, height); }

CExposureSeries* CFinishingDockHosts::ExposureSeries() {
    CExposureSeries* series = m_Window.exposureSeries();
    return series && series->Count() > 0 ? series : nullptr;
}

void CFinishingDockHosts::SaveFocusPeakingMask(int width, int height, const u16* mask) {
    m_Window.saveFocusPeakingMask(width, height, mask);
}

std::vector<QString> CFinishingDockHosts::AcceptedAddonCatalogues() const {
    std::vector<QString> names;
    for (int slot = 0; slot < kAddonSlotCount && slot < 128; ++slot) {
        const QString name = m_Window.getAddonPPXml(slot);
        if (!name.isEmpty() && m_Window.isAddonAccepted(slot)) names.push_back(name);
    }
    return names;
}

void CFinishingDockHosts::SaveCollapsibleState(const QString& key, bool expanded) {
    m_Window.saveCollapsibleState(key, expanded);
}

std::optional<bool> CFinishingDockHosts::CollapsibleState(const QString& key) {
    if (!m_Window.hasCollapsibleState(key)) return std::nullopt;
    return m_Window.loadCollapsibleState(key);
}

void CFinishingDockHosts::CreateWebAnimation(int quality, const QString& author, const QString& title) {
    m_Window.createWebAnimation(quality, author, title);
}
void CFinishingDockHosts::CreateAnimationVideo(int quality, const QString& author, const QString& title) {
    m_Window.createAnimationVideo(quality, author, title);
}

int CFinishingDockHosts::LoadImageToRGB48(const QString& file, int width, int height, u16* destination,
                                          int* fileWidth, int* fileHeight) {
    return m_Window.loadImageToRGB48(file, width, height, destination, fileWidth, fileHeight, true);
}
bool CFinishingDockHosts::WriteImage(const QString& file, const u16* pixels, int width, int height) {
    return m_Window.writeResultImage(file, pixels, 100, false, nullptr, width, height, QString(), nullptr);
}
QString CFinishingDockHosts::LastSaveValue(const QString& key) { return m_Window.getLastSaveValue(key); }
void CFinishingDockHosts::SetLastSaveValue(const QString& key, const QString& value) {
    m_Window.setLastSaveValue(value, key, true);
}
QString CFinishingDockHosts::SelectImageFileToOpen() { return m_Window.selectImageFileToOpen(); }

bool CFinishingDockHosts::PresetsDockVisible() const {
    return m_Window.m_pPresetsDockWidget && m_Window.m_pPresetsDockWidget->isVisible();
}
void CFinishingDockHosts::StopPresetPreviews() {
    if (m_Window.m_pPresetsDockWidget) m_Window.m_pPresetsDockWidget->stopPreviewGeneration();
}
void CFinishingDockHosts::InvalidatePresetPreviews() {
    if (m_Window.m_pPresetsDockWidget) m_Window.m_pPresetsDockWidget->invalidatePreviews();
}
std::vector<CPostProcessing*> CFinishingDockHosts::PresetTiles() {
    std::vector<CPostProcessing*> tiles;
    if (const HDRPresetsDockWidget* presets = m_Window.m_pPresetsDockWidget)
        for (int i = 0; i < presets->presetGroupBoxCount(); ++i)
            if (CPostProcessing* pp = presets->presetGroupBox(i)->postProcessing()) tiles.push_back(pp);
    return tiles;
}
void CFinishingDockHosts::SetPresetsFilmType(int filmType) {
    if (m_Window.m_pPresetsDockWidget) m_Window.m_pPresetsDockWidget->setFilmTypeForAll(filmType);
}

IPPTextureChooser* CFinishingDockHosts::TextureChooser() { return m_Window.textureChooser(); }
IPPGeometryEditor* CFinishingDockHosts::GeometryEditor() { return m_Window.geometryEditor(); }
IPPGradientChooser* CFinishingDockHosts::GradientChooser() { return m_Window.gradientChooser(); }
IPPStencilStore* CFinishingDockHosts::StencilStore() { return m_Window.stencilStore(); }
