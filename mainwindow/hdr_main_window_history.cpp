// The main window's view of the history folder: its path, index and entry files.
#include "hdr_main_window.h"
#include "history_store.h"

QString HDRMainWindow::getHistoryPath() const { return m_sUserSettingsPath + QStringLiteral("History/"); }

int HDRMainWindow::getHistoryIndex() const { return CHistoryStore(getHistoryPath()).index(); }
void HDRMainWindow::setHistoryIndex(int index) const { CHistoryStore(getHistoryPath()).setIndex(index); }
bool HDRMainWindow::isHistoryEntryProject(int n) const { return CHistoryStore(getHistoryPath()).isEntryProject(n); }
bool HDRMainWindow::isHistoryEntryValid(int n) const { return CHistoryStore(getHistoryPath()).isEntryValid(n); }
bool HDRMainWindow::isHistoryFileValid(const QString& entryFile) const { return CHistoryStore::isFileValid(entryFile); }
QString HDRMainWindow::getHistoryEntryDateTime(const QString& entryFile) const {
    return CHistoryStore::entryDateTime(entryFile);
}
int HDRMainWindow::getHistoryEntryImageCount(const QString& entryFile) const {
    return CHistoryStore::entryImageCount(entryFile);
}
int HDRMainWindow::getHistoryEntryNumberOfDay(const QString& entryFile) const {
    return CHistoryStore::entryNumberOfDay(entryFile);
}
QString HDRMainWindow::getHistoryEntryCameraData(const QString& entryFile) const {
    return CHistoryStore::entryCameraData(entryFile);
}
int HDRMainWindow::getHistoryEntryWidth(const QString& entryFile) const { return CHistoryStore::entryWidth(entryFile); }
int HDRMainWindow::getHistoryEntryHeight(const QString& entryFile) const {
    return CHistoryStore::entryHeight(entryFile);
}
QString HDRMainWindow::getHistoryEntryProjectPath(const QString& entryFile) const {
    return CHistoryStore::entryProjectPath(entryFile);
}
void HDRMainWindow::removeDuplicateHistoryEntries(int n) const { CHistoryStore(getHistoryPath()).removeDuplicates(n); }
