// The history members of the main window: the entry written after a series was built from image
// files or a project was saved, the lists the history viewer shows and the deletion of the
// whole history. The files and their rules live in CHistoryStore (history_store.h); here the
// window gathers what an entry records from its series, project and result.
#include <QCoreApplication>
#include <QFileInfo>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/project_files.h"
#include "mainwindow/history_store.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

QString HDRMainWindow::getHistoryPath() const { return m_Paths.userSettings + "History/"; }

// The store of this window's history; its thumbnails go through the central result writer.
static CHistoryStore historyStoreOf(HDRMainWindow* window) {
    return CHistoryStore(window->getHistoryPath(), [window](const QString& file, const u16* pixels, int w, int h) {
        return window->writeResultImage(file, pixels, 100, false, nullptr, w, h, QString(), nullptr);
    });
}

void HDRMainWindow::writeHistoryEntry(bool isProject) {
    if (MP_UI_GetBatchMode() || MP_UI_GetHistoryEnabled() != 1) return;
    SHistoryEntryContent content;
    content.isProject = isProject;
    content.projectPath = m_pProjectFiles->path();
    if (CExposureSeries* series = m_pExposureSeries) {
        content.hasSeries = true;
        QList<QPair<QString, bool>> exposures;
        for (const CExposure* e : series->m_vecExposures)
            if (e) exposures.append({e->GetFilePath(), e->m_bSynthetic});
        content.imagePaths = CHistoryStore::listedImagePaths(exposures, tr("Automatic exposure"));
        if (const CExposure* master = series->m_pMasterExposure) {
            content.hasMaster = true;
            content.cameraData = series->GetCameraName(false);
            content.width = unsigned(std::max(master->m_iWidth, 0));
            content.height = unsigned(std::max(master->m_iHeight, 0));
        }
        // The thumbnail shows the work as it is: the series' own image at the current size, or
        // the post-processing result in post-processing mode (where the exposure dock is
        // hidden) once there is one. The result is taken only when it has that size (a smaller
        // buffer would be read past its end).
        const bool preview = AppStateSingleton()->m_bPreviewMode;
        int w = preview ? series->m_iPreviewWidth : series->m_iWidth;
        int h = preview ? series->m_iPreviewHeight : series->m_iHeight;
        const u16* pixels = preview ? series->m_pPreviewImage : series->m_pImage;
        if (!pixels) pixels = getMasterImage(w, h);  // not merged yet: the view shows the master
        if (isPostProcessingMode()) {
            int rw = 0, rh = 0;
            const u16* result = getPostProcessedImage(rw, rh);
            if (result && rw == w && rh == h) pixels = result;
        }
        content.pixels = pixels;
        content.sourceWidth = w;
        content.sourceHeight = h;
    }
    historyStoreOf(this).writeEntry(content);
    if (m_pHistoryView) m_pHistoryView->resetListState(isProject);
}

void HDRMainWindow::CreateHistoryLists(QStringList* projects, QStringList* images, bool wantProjectEntries,
                                       bool wantImageEntries, bool withProgress) {
    const CHistoryStore store = historyStoreOf(this);
    if (!withProgress) {
        store.createLists(projects, images, wantProjectEntries, wantImageEntries);
        return;
    }
    HDRProgressThread progress(1, 125);
    BeginProgressStep(27, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Verlauf aktualisieren"));
    store.createLists(projects, images, wantProjectEntries, wantImageEntries,
                      [](float fraction) { SetStepProgress(27, fraction); });
    FinishProgress();
}

void HDRMainWindow::clearHistory() { historyStoreOf(this).clear(); }
