#include "finishing_dock_hosts.h"

#include "docks/hdr_postprocessing_dock.h"
#include "hdr_main_window.h"
#include "project_folders.h"
#include "series/exposure_series.h"

// ---- ITimelineDockHost ------------------------------------------------------------------------

QString CFinishingDockHosts::SettingsFolder() const { return m_Window.getUserSettingsPath(); }
int CFinishingDockHosts::UndoLevel() const { return m_Window.m_iUndoLevel; }
void CFinishingDockHosts::SetUndoLevel(int level) { m_Window.updateUndoLoadAction(level); }
void CFinishingDockHosts::EntryCountChanged() { m_Window.syncTimelineAction(); }
int CFinishingDockHosts::CalculationsSinceUndoPoint() const { return m_Window.m_iCalcsSinceUndo; }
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
const IExposure* CFinishingDockHosts::SourceSeries() const { return m_Window.m_pExposureSeries; }
bool CFinishingDockHosts::IsPostProcessingDockVisible() const {
    return m_Window.m_pPostProcessingDockWidget && m_Window.m_pPostProcessingDockWidget->isVisible();
}
