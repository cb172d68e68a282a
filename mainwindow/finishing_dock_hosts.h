// The main window's side of the narrow interfaces that the post-processing dock, the central
// image preview and the undo timeline declare: one adapter object the window owns and hands to
// these docks when it builds them. Each method forwards to the window's own state and commands.
#pragma once

#include "docks/hdr_image_preview.h"
#include "docks/hdr_postprocessing_dock_host.h"
#include "docks/hdr_timeline_dock.h"

class HDRMainWindow;

class CFinishingDockHosts final : public ITimelineDockHost, public IImagePreviewHost, public IPostProcessingDockHost {
public:
    explicit CFinishingDockHosts(HDRMainWindow& window) : m_Window(window) {}

    // ---- ITimelineDockHost ----------------------------------------------------------------
    QString SettingsFolder() const override;
    int UndoLevel() const override;
    void SetUndoLevel(int level) override;
    void EntryCountChanged() override;
    int CalculationsSinceUndoPoint() const override;
    void SaveUndoPoint() override;
    void LoadUndoPoint(int index) override;
    bool RemoveFolderTree(const QString& folder) override;

    // ---- IImagePreviewHost ----------------------------------------------------------------
    void PreviewModeToggled(bool enabled) override;
    void RealTimeModeToggled(bool enabled) override;
    void RefreshClicked() override;
    void CropClicked() override;
    void Mirror() override;
    void Flip() override;
    void RotateLeft() override;
    void RotateRight() override;
    void SaveResultImage() override;
    void UpdateWindowTitle() override;
    QPixmap SourceImagePixmap() override;
    QPixmap ResultImagePixmap() override;
    const IExposure* SourceSeries() const override;
    bool IsPostProcessingDockVisible() const override;

    // ---- IPostProcessingDockHost ----------------------------------------------------------
    void RecomputeCurrentPostProcessing() override;
    void HighlightDock() override;
    void SetUndo() override;
    void TagTextureSliderSlots() override;
    const u16* PostProcessedImage(int& width, int& height) override;
    const u16* CurrentImage(int& width, int& height) override;
    const u16* HDRImage(int& width, int& height) override;
    CExposureSeries* ExposureSeries() override;
    void SaveFocusPeakingMask(int width, int height, const u16* mask) override;
    std::vector<QString> AcceptedAddonCatalogues() const override;
    void SaveCollapsibleState(const QString& key, bool expanded) override;
    std::optional<bool> CollapsibleState(const QString& key) override;
    void CreateWebAnimation(int quality, const QString& author, const QString& title) override;
    void CreateAnimationVideo(int quality, const QString& author, const QString& title) override;
    int LoadImageToRGB48(const QString& file, int width, int height, u16* destination, int* fileWidth,
                         int* fileHeight) override;
    bool WriteImage(const QString& file, const u16* pixels, int width, int height) override;
    QString LastSaveValue(const QString& key) override;
    void SetLastSaveValue(const QString& key, const QString& value) override;
    QString SelectImageFileToOpen() override;
    bool PresetsDockVisible() const override;
    void StopPresetPreviews() override;
    void InvalidatePresetPreviews() override;
    std::vector<CPostProcessing*> PresetTiles() override;
    void SetPresetsFilmType(int filmType) override;
    IPPTextureChooser* TextureChooser() override;
    IPPGeometryEditor* GeometryEditor() override;
    IPPGradientChooser* GradientChooser() override;
    IPPStencilStore* StencilStore() override;

private:
    HDRMainWindow& m_Window;
};
