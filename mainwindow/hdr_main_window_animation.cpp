// The window's side of the before-and-after exports (animation_export.h): which pictures they
// wipe between, the crop window, the dialogs and the result writer; and of the video opened as
// an image sequence (video_frames.h): its dialogs and the opening of the frames.
#include <QFileDialog>

#include "animation_export.h"
#include "docks/hdr_exposure_dock.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/options/hdr_options_window.h"
#include "modules/tools/crop_window.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure_series.h"
#include "video_frames.h"

void HDRMainWindow::createAnimationExport() {
    CAnimationExport::SHost host;
    host.dialogParent = this;
    host.settingsFolder = m_Paths.userSettings;
    host.hasSeries = [this] { return m_pExposureSeries != nullptr; };
    // The series' merged image; the result is the cached post-processing result when the
    // exposure dock is hidden (post-processing mode) and the result has the series' size.
    host.webAnimationPictures = [this] {
        CAnimationExport::SWipe wipe;
        if (!m_pExposureSeries || !m_pExposureSeries->WorkingImage()) return wipe;
        wipe.width = m_pExposureSeries->WorkingWidth();
        wipe.height = m_pExposureSeries->WorkingHeight();
        wipe.before = m_pExposureSeries->WorkingImage();
        if (m_pExposureSeriesDock && !m_pExposureSeriesDock->isVisible()) {
            const auto [rw, rh] = postProcessingBufferSize();
            if (postProcessingResultBuffer() && rw == wipe.width && rh == wipe.height)
                wipe.result = postProcessingResultBuffer();
        }
        return wipe;
    };
    // The series' own image (the master before the merge, as the view shows it); the result is the
    // post-processing result in post-processing mode when it has the series' size.
    host.videoPictures = [this] {
        CAnimationExport::SWipe wipe;
        if (!m_pExposureSeries) return wipe;
        int w = m_pExposureSeries->WorkingWidth(), h = m_pExposureSeries->WorkingHeight();
        const quint16* b = m_pExposureSeries->WorkingImage();
        if (!b) b = getMasterImage(w, h);
        if (!b || w < 1 || h < 1) return wipe;
        wipe.before = b;
        wipe.width = w;
        wipe.height = h;
        if (isPostProcessingMode()) {
            int rw = 0, rh = 0;
            const quint16* result = getPostProcessedImage(rw, rh);
            if (result && rw == w && rh == h) wipe.result = result;
        }
        return wipe;
    };
    // The options' results folder, else the last dialog folder.
    host.startFolder = [this] {
        const QString results = m_pOptionsWindow ? m_pOptionsWindow->resultsPath() : QString();
        return results.isEmpty() ? getLastSaveValue("lastDialogPath") : results;
    };
    host.homepage = [this] { return getHomepageURL(); };
    host.askCrop = [this](SCropData* crop) {
        if (!m_pCropWindow) return true;
        const SCropResult chosen = m_pCropWindow->Show(0);
        if (chosen.bCancelled) return false;
        *crop = chosen.data;
        return true;
    };
    host.askSaveFileName = [this](const QString& caption, const QString& path, const QString& filter) {
        return askSaveFileName(caption, path, filter, nullptr);
    };
    host.writeImage = [this](const QString& file, const quint16* pixels, int quality, int width, int height,
                             const SCropData* crop) {
        return writeResultImage(file, pixels, quality, false, nullptr, width, height, QString(), crop);
    };
    host.countUsage = [this](const QString& counter) { countUsage(counter, 1); };
    m_pAnimationExport = std::make_unique<CAnimationExport>(std::move(host));
}

void HDRMainWindow::createWebAnimation(int quality, QString author, QString title) {
    m_pAnimationExport->createWebAnimation(quality, author, title);
}

void HDRMainWindow::createAnimationVideo(int quality, const QString& author, const QString& title) {
    m_pAnimationExport->createAnimationVideo(quality, author, title);
}

void HDRMainWindow::createVideoFrames() {
    CVideoFrames::SHost host;
    host.dialogParent = this;
    host.services = this;
    host.lastDialogFolder = [this] { return getLastSaveValue("lastDialogPath"); };
    host.setLastDialogFolder = [this](const QString& file) { setLastSaveValue(file, "lastDialogPath", true); };
    host.singleImageFolder = [this] { return optionsSingleImagePath(); };
    host.askVideoFile = [this](const QString& caption, const QString& folder) {
        QString filter = getLastVideoFileFilter();
        const QString video = QFileDialog::getOpenFileName(this, caption, folder, m_Filters.video, &filter);
        setLastVideoFileFilter(filter);
        return video;
    };
    host.showLoadOptions = [this] { rawDevelopment(); };
    host.openFrames = [this](const QStringList& files, bool forceNewProject) {
        if (const auto& standIn = standIns().openDocument())
            standIn("loadExposureLatitude", files);
        else
            loadExposureLatitude(files, forceNewProject);
    };
    m_pVideoFrames = std::make_unique<CVideoFrames>(std::move(host));
}
