#include "finishing_dock_hosts.h"

#include "hdr_main_window.h"
#include "project_folders.h"

// ---- ITimelineDockHost ------------------------------------------------------------------------

QString CFinishingDockHosts::SettingsFolder() const { return m_Window.getUserSettingsPath(); }
int CFinishingDockHosts::UndoLevel() const { return m_Window.m_iUndoLevel; }
void CFinishingDockHosts::SetUndoLevel(int level) { m_Window.updateUndoLoadAction(level); }
void CFinishingDockHosts::EntryCountChanged() { m_Window.syncTimelineAction(); }
int CFinishingDockHosts::CalculationsSinceUndoPoint() const { return m_Window.m_iCalcsSinceUndo; }
void CFinishingDockHosts::SaveUndoPoint() { m_Window.saveUndoPoint(); }
void CFinishingDockHosts::LoadUndoPoint(int index) { m_Window.loadUndoPoint(index); }
bool CFinishingDockHosts::RemoveFolderTree(const QString& folder) { return ProjectFolders::RemoveDir(folder); }
