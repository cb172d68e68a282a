// The main window's side of the narrow interfaces that the post-processing dock, the central
// image preview and the undo timeline declare: one adapter object the window owns and hands to
// these docks when it builds them. Each method forwards to the window's own state and commands.
#pragma once

#include "docks/hdr_image_preview.h"
#include "docks/hdr_timeline_dock.h"

class HDRMainWindow;

class CFinishingDockHosts final : public ITimelineDockHost, public IImagePreviewHost {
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

private:
    HDRMainWindow& m_Window;
};
