// The window's display pipeline: the one place where the current post-processing is recomputed
// and shown after an edit, where a preset tile is applied, where an exposure of the series, its
// weight map or the merged image goes into the central preview, and where the histogram is drawn.
// Everything runs on the GUI thread and calls the engine synchronously.
#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <algorithm>
#include <iostream>

#include "app/app_state.h"
#include "app/progress.h"
#include "docks/compare_dock.h"
#include "gui_buttons.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_exposure_label.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/undo_points.h"
#include "mainwindow/placeholders/image_dock_placeholders.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "modules/tools/geometry_painter.h"
#include "mainwindow/placeholders/postprocessing_placeholders.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "mp_engine.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "series/bitmap_conversion.h"
#include "core/mp_widget_render.h"
#include "series/exposure_series.h"
#include "series/series_engine.h"

namespace {

// Shared with the series commands; touched on the GUI thread only.
int g_iDisplayBusyCount = 0;
// Rises by one each time the last open bracket starts the tile timer again, and nothing here
// lowers it. busyTimerRestarts() hands it out.
int g_iDisplayTimerRestarts = 0;
constexpr int kTileTimerInterval = 20;

// Only the outermost bracket stops the presets dock's tile timer and starts it again; the
// count is released on every path, also by an exception.
class CDisplayBusyBracket {
public:
    // The test comes before the increment, so only a bracket that finds the count at 0 stops the
    // timer. Two nested brackets take the count 0, 1, 2 and back to 0: the timer stops once at the
    // first step and starts once at the last.
    explicit CDisplayBusyBracket(HDRPresetsDockWidget* presets) : m_pPresets(presets) {
        if (g_iDisplayBusyCount == 0 && m_pPresets) m_pPresets->m_PreviewTimer.stop();
        ++g_iDisplayBusyCount;
    }
    ~CDisplayBusyBracket() {
        // The guard keeps the count from going below 0. With a negative count the next outermost
        // bracket would no longer find 0 and would leave the timer running.
        if (g_iDisplayBusyCount > 0) --g_iDisplayBusyCount;
        if (g_iDisplayBusyCount == 0 && m_pPresets) {
            // The start does not depend on whether the timer was running when the bracket opened,
            // so closing the last bracket leaves it running in either case.
            m_pPresets->m_PreviewTimer.start(kTileTimerInterval);
            ++g_iDisplayTimerRestarts;
        }
    }
    // A copy would run the destructor a second time for a single increment and release somebody
    // else's bracket, so copying is ruled out.
    CDisplayBusyBracket(const CDisplayBusyBracket&) = delete;
    CDisplayBusyBracket& operator=(const CDisplayBusyBracket&) = delete;

private:
    // Not owned. The destructor still uses it, so the dock must outlive the bracket; null is
    // allowed and leaves only the counting.
    HDRPresetsDockWidget* m_pPresets;
};

// Falls back to the preview width while there is no full-size picture: with m_iWidth 0 and
// m_iPreviewWidth 900 the result is 900. Process() receives this size next to the buffer size
// given to allocateBuffers(), and the two can differ.
int DisplayFullWidth(const IExposure* e) { return e->m_iWidth > 0 ? e->m_iWidth : e->m_iPreviewWidth; }
int DisplayFullHeight(const IExposure* e) { return e->m_iHeight > 0 ? e->m_iHeight : e->m_iPreviewHeight; }

// Renders pp for a preset tile from the given buffer; the tile shows the result.
void RenderTile(CPostProcessing* pp, HDRPresetGroupBox* tile, IExposure* series, const u16* buffer, int width,
                int height) {
    pp->setSourceImage(series);
    HDRExposureLabel* label = tile->picture();
    // The target size is that of the tile's label. If the allocation or the run fails, the method
    // returns before setPreviewFromResult() and the tile keeps the picture it had.
    if (!pp->allocateBuffers(buffer, width, height, label->width(), label->height(), true)) return;
    if (!pp->Process(DisplayFullWidth(series), DisplayFullHeight(series), true)) return;
    tile->setPreviewFromResult();
}

// The engine's histogram of an RGB48 picture at width x height (never larger than the picture;
// -1 x -1: its own size); null when there is nothing to draw.
QPixmap DisplayHistogram(const u16* source, int sourceWidth, int sourceHeight, int width, int height, const bool on[5]) {
    if (!source || sourceWidth < 1 || sourceHeight < 1) return QPixmap();
    // Only when both sizes are negative do they stand for the picture's own size. A single
    // negative value passes through and ends in the null pixmap three lines below. A default
    // QSize() is -1 x -1 as well, so callers without a histogram dock land here.
    if (width < 0 && height < 0) width = sourceWidth, height = sourceHeight;
    // Width and height are capped separately and the aspect ratio is not kept: a 300 x 200 request
    // for a 250 x 400 picture gives 250 x 200.
    width = std::min(width, sourceWidth);
    height = std::min(height, sourceHeight);
    if (width < 1 || height < 1) return QPixmap();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return QPixmap();
    int rc;
    {
        // The lock covers just the engine call; the block ends before the image is turned into a
        // pixmap.
        SEngineLock lock;
        // The engine takes the row length in pixels, not bytes. Format_RGB32 uses four bytes per
        // pixel, so a row of 250 pixels has 1000 bytes and gives 250.
        rc = MP_UI_RenderHistogram(source, reinterpret_cast<u32*>(image.bits()), int(image.bytesPerLine() / 4),
                                   sourceWidth, sourceHeight, width, height, on[0], on[1], on[2], on[3], on[4], 1);
    }
    // QImage does not initialise its pixels, so after an engine error the image may hold garbage
    // and is dropped in favour of a null pixmap.
    return rc == 0 ? QPixmap::fromImage(image) : QPixmap();
}

void EnableTileButtons(HDRPresetGroupBox* tile) {
    tile->setResetEnabled(true);
    if (tile->m_pSaveButton) tile->m_pSaveButton->setEnabled(true);
}

}  // namespace

// Works on the same count as CDisplayBusyBracket, so brackets of both kinds can be nested in each
// other and still stop and start the timer only once. A change to one of the two classes has to be
// made in the other too.
HDRMainWindow::BusyBracket::BusyBracket(HDRMainWindow* window) : m_pPresets(window->m_pPresetsDockWidget) {
    if (g_iDisplayBusyCount == 0 && m_pPresets) m_pPresets->m_PreviewTimer.stop();
    ++g_iDisplayBusyCount;
}

HDRMainWindow::BusyBracket::~BusyBracket() {
    if (g_iDisplayBusyCount > 0) --g_iDisplayBusyCount;
    if (g_iDisplayBusyCount == 0 && m_pPresets) {
        m_pPresets->m_PreviewTimer.start(kTileTimerInterval);
        ++g_iDisplayTimerRestarts;
    }
}

// Above 0 while at least one bracket of either kind is open.
int HDRMainWindow::busyCount() { return g_iDisplayBusyCount; }
int HDRMainWindow::busyTimerRestarts() { return g_iDisplayTimerRestarts; }

// Recomputes the current preset after an edit, first for the selected tile and then for the
// central preview, both from the series' working image. Each run needs m_bModified or
// m_bForceUpdate; without them only the docks and the geometry painter at the end are refreshed.
void HDRMainWindow::updateCurrentPostProcessing() {
    // Opened before the checks, so a call that returns early still stops and restarts the tile
    // timer if no other bracket is open.
    CDisplayBusyBracket busy(m_pPresetsDockWidget);
    CExposureSeries* series = m_pExposureSeries;
    if (!m_pPostProcessing || !series || !series->WorkingImage() || !m_pImagePreview) return;
    CPostProcessing* pp = m_pPostProcessing;
    setDockMode(4);

    HDRPresetGroupBox* tile = m_pPresetsDockWidget ? m_pPresetsDockWidget->selectedPresetGroupBox() : nullptr;
    // Outside real-time mode nothing is calculated here: the preview gets its refresh enabled
    // instead, and the tile's buttons are switched on unless the change is marked as a panel
    // change.
    if (!AppStateSingleton()->m_bRealTimeMode) {
        m_pImagePreview->setRefreshEnabled(true);
        if (tile && !pp->m_bPanelModified) EnableTileButtons(tile);
        return;
    }

    // A calculation after the newest undo point: no timeline entry shows this state any more.
    if (m_pUndoPoints->countCalculation() > 2 && m_pTimelineDock) m_pTimelineDock->resetHighlights();
    const int width = series->WorkingWidth(), height = series->WorkingHeight();
    const u16* buffer = series->WorkingImage();
    // Animation mode 1 leaves out the tile alone; the central preview further down is still
    // computed.
    if (MP_UI_GetAnimMode() != 1 && tile) {
        if (pp->m_bModified || pp->m_bForceUpdate) RenderTile(pp, tile, series, buffer, width, height);
        // A forced update by itself does not enable the buttons: the preset must be modified, and
        // not merely by a panel change.
        if (pp->m_bModified && !pp->m_bPanelModified) EnableTileButtons(tile);
    }

    if (const auto& standIn = standIns().beforePostProcessingRun()) standIn();

    if (pp->m_bModified || pp->m_bForceUpdate) {
        const double start = MP_TimerNow();
        double runMs = 0.0, pixmapMs = 0.0;
        const bool deNoise = m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->isOptimizerDeNoiseActive();
        const bool tone = m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->isOptimizerToneActive();
        int steps = 1;
        // The number of steps must match the BeginProgressStep() calls below: one for the run
        // itself and one for each active optimizer. With both active it is 2 + 1 = 3, with tone
        // alone 1 + 1 = 2, with neither 1.
        if (m_pPostProcessingDockWidget) steps = (deNoise ? 2 : 1) + (tone ? 1 : 0);
        bool shown = false;
        {
            // The progress object lives only in this block, so it is gone before the preview and
            // the histogram are updated.
            HDRProgressThread progress(steps, getProgressDelay());
            BeginProgressStep(5, false);
            if (deNoise) BeginProgressStep(12, false);
            if (tone) BeginProgressStep(13, false);
            PostProgressMessage(5, tr("Berechne Post Processing"), 0);
            SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
            pp->setSourceImage(series);
            // A failed allocation is reported by allocateBuffers and an aborted run leaves a
            // half-finished buffer: in both cases the previous image stays.
            shown = pp->allocateBuffers(buffer, width, height, width, height, false) &&
                    pp->Process(DisplayFullWidth(series), DisplayFullHeight(series), false);
            // Taken inside the block, so the time for ending the progress display counts towards
            // pixmapMs and not towards runMs.
            runMs = MP_TimerElapsedMs(start);
        }
        // Reached with true only after a complete run. Otherwise the result is not noted, preview
        // and histogram keep their contents, and the line printed below reports 0.0 ms for the
        // preview.
        if (shown) {
            notePostProcessingResult(pp);
            const QPixmap pixmap = postProcessingPixmap(true, false);
            if (!pixmap.isNull()) m_pImagePreview->setPixmap(pixmap);
            pixmapMs = MP_TimerElapsedMs(start) - runMs;
            const QSize label = m_pHistogramDock ? m_pHistogramDock->labelSize() : QSize();
            renderHistogram(nullptr, true, label.width(), label.height(), true);
            // Passes on the start time of the whole calculation, so the measured span includes the
            // run and not just the painting.
            m_pImagePreview->timeNextPaint(start, QStringLiteral("updateCurrentPostProcessing to the painted preview"));
        }
        std::cout << QString::asprintf(" %.1f ms - updateCurrentPostProcessing %d x %d (run %.1f ms, preview %.1f ms)",
                                       MP_TimerElapsedMs(start), width, height, runMs, pixmapMs)
                         .toStdString()
                  << std::endl;
    }

    refreshCompareDock();
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->updateRadar(-1, -1);
    if (m_pGeometryPainter) m_pGeometryPainter->UpdateIfVisible();
    // The panel mark holds for one pass only. m_bModified and m_bForceUpdate are not reset by this
    // method.
    pp->m_bPanelModified = false;
}

// Applies a preset or only draws its tile. With bPreview and no forced update it stops after the
// tile, and dock, central preview and applied preset stay as they are. Otherwise the preset is
// loaded into the dock, computed if needed and made the applied one.
void HDRMainWindow::updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox,
                                         bool bPreview) {
    CDisplayBusyBracket busy(m_pPresetsDockWidget);
    if (pPostProcessing) {
        CExposureSeries* series = m_pExposureSeries;
        // The application's preview mode also selects the small buffer, but the later calls still
        // receive bPreview. A normal apply in preview mode is therefore an ordinary run on the
        // preview-sized picture.
        const bool preview = AppStateSingleton()->m_bPreviewMode || bPreview;
        const u16* buffer = nullptr;
        int width = 0, height = 0;
        if (series) {
            buffer = preview ? series->m_pPreviewImage : series->m_pImage;
            width = preview ? series->m_iPreviewWidth : series->m_iWidth;
            height = preview ? series->m_iPreviewHeight : series->m_iHeight;
        }
        // Without an image nothing is computed; the preset is still loaded and selected.
        const bool haveImage = buffer && width > 0 && height > 0;
        bool done = false;
        // A forced update redraws the tile even when bPreview is false, and then goes on to the
        // central preview.
        if ((bPreview || pPostProcessing->m_bForceUpdate) && pPresetGroupBox && haveImage)
            RenderTile(pPostProcessing, pPresetGroupBox, series, buffer, width, height);
        if (bPreview && !pPostProcessing->m_bForceUpdate) done = true;

        if (!done) {
            if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->setPostProcessing(pPostProcessing);
            // Applying the preset that is already current, without a forced update, skips the
            // calculation; the marks and the selection below are still renewed. The comparison
            // needs the previously applied preset, so it has to stay ahead of
            // setAppliedPostProcessing().
            if ((pPostProcessing != m_pPostProcessing || pPostProcessing->m_bForceUpdate) && haveImage &&
                m_pImagePreview) {
                pPostProcessing->setSourceImage(series);
                if (pPostProcessing->allocateBuffers(buffer, width, height, width, height, bPreview) &&
                    pPostProcessing->Process(DisplayFullWidth(series), DisplayFullHeight(series), bPreview)) {
                    // Only a full result is noted; one computed for a preview is shown but not
                    // recorded.
                    if (!bPreview) notePostProcessingResult(pPostProcessing);
                    const QPixmap pixmap = postProcessingPixmap(true, bPreview);
                    if (!pixmap.isNull()) m_pImagePreview->setPixmap(pixmap);
                    const QSize label = m_pHistogramDock ? m_pHistogramDock->labelSize() : QSize();
                    renderHistogram(nullptr, true, label.width(), label.height(), true);
                }
            }
            // All tiles are reset first and this one marked afterwards; in the reverse order its
            // mark would be lost.
            if (m_pPresetsDockWidget) m_pPresetsDockWidget->resetCalculatedStates();
            if (pPresetGroupBox) pPresetGroupBox->m_bCalculated = true;
            setAppliedPostProcessing(pPostProcessing);
        }

        refreshCompareDock();
        if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->updateRadar(-1, -1);
        // showHistogram() sets this flag when it puts the histogram into the central preview. A
        // full apply brings the picture back, even if the calculation above was skipped.
        if (!bPreview && m_pImagePreview && m_pImagePreview->refitFlag()) {
            const QPixmap pixmap = postProcessingPixmap(true, false);
            if (!pixmap.isNull()) m_pImagePreview->setPixmap(pixmap);
        }
        // Cleared only after the tile and the central preview have both tested it; earlier, the
        // forced run would be lost. It is also cleared when there was no image or a run failed, so
        // the request is not repeated.
        pPostProcessing->m_bForceUpdate = false;
    }
    if (m_pExposureSeriesDock) m_pExposureSeriesDock->resetLabelHighlights();
}

// Brings preview, series dock and actions in line with the series. bKeepSelected keeps a single
// displayed exposure on screen; without it, or with none displayed, the display returns to the
// merged image.
void HDRMainWindow::updateExposureDisplay(bool bKeepSelected, bool bRepaint, bool bRefreshDock) {
    const double start = MP_TimerNow();
    QAction* const results[] = {rawModuleAct,      saveResultImageAct,      sendResultImageToAct,
                                createExposureSeriesAct, sendResultImageToQuorvaneAct, printResultImageAct,
                                clipboardResultImageAct, postProcessingAct,      showExifAct, exportExposureSeriesAct,
                                showHistogramAct,  showHistogramMenuAct,    showFullscreenAct};
    CExposureSeries* series = m_pExposureSeries;
    const QSize label = m_pHistogramDock ? m_pHistogramDock->labelSize() : QSize();
    // A series without exposures is treated like no series, and the dock is handed null in both
    // cases.
    if (!series || series->Count() == 0) {
        if (m_pImagePreview) m_pImagePreview->clear();
        if (m_pExposureSeriesDock) {
            m_pExposureSeriesDock->updateSeries(nullptr, bRefreshDock);
            m_pExposureSeriesDock->resetLabelHighlights();
        }
        for (QAction* action : results)
            if (action) action->setEnabled(false);
        // renderHistogram() replaces this icon with a small histogram of the picture, so the theme
        // icon has to be put back once there is no picture.
        if (showHistogramAct) showHistogramAct->setIcon(QIcon::fromTheme(QStringLiteral("histogramm")));
        m_pDisplayedExposure = nullptr;
    } else {
        if (bKeepSelected && m_pDisplayedExposure) {
            if (bRepaint && m_pImagePreview) {
                if (m_bDisplayedExposureColour) {
                    m_pImagePreview->setPixmap(m_pDisplayedExposure->CreatePixmap(-1, -1));
                } else {
                    m_pImagePreview->setPixmap(m_pDisplayedExposure->CreateMapPixmap(-1, -1));
                    renderHistogram(m_pDisplayedExposure, false, label.width(), label.height(), true);
                }
            }
        } else {
            // Without bRepaint the old picture stays on screen, but the selection below is dropped
            // all the same.
            if (bRepaint) {
                if (m_pImagePreview) m_pImagePreview->setPixmap(series->CreatePixmap(-1, -1));
                renderHistogram(series, false, label.width(), label.height(), true);
            }
            // Null means that the merged image is displayed; updateHistogram() and showHistogram()
            // choose their source by it.
            m_pDisplayedExposure = nullptr;
            if (m_pExposureSeriesDock) m_pExposureSeriesDock->resetLabelHighlights();
        }
        if (m_pExposureSeriesDock) m_pExposureSeriesDock->updateSeries(series, bRefreshDock);
        for (QAction* action : results)
            if (action) enableAction(action, true);
    }
    std::cout << "updateExposureDisplay(): " << MP_TimerElapsedMs(start) << " ms" << std::endl;
}

// Works as a toggle: asking again for the exposure already shown in colour goes back to the merged
// image. If its weight map is on screen, the same call switches to colour, because
// m_bDisplayedExposureColour is compared too.
void HDRMainWindow::displayExposureColour(CExposure* pExposure) {
    if (pExposure && pExposure == m_pDisplayedExposure && m_bDisplayedExposureColour) {
        showResultImage();
        setDockMode(1);
        return;
    }
    if (pExposure) {
        if (m_pImagePreview) m_pImagePreview->setPixmap(pExposure->CreatePixmap(-1, -1));
        const QSize label = m_pHistogramDock ? m_pHistogramDock->labelSize() : QSize();
        renderHistogram(pExposure, false, label.width(), label.height(), true);
        if (m_pExifDock) m_pExifDock->showExif(pExposure);
        // Pointer and colour flag belong together and are set as a pair; the toggle test and the
        // repaint in updateExposureDisplay() read both.
        m_pDisplayedExposure = pExposure;
        m_bDisplayedExposureColour = true;
    }
    setDockMode(1);
}

// The counterpart of displayExposureColour() for the weight map, with the flag the other way
// round. A null exposure changes only the dock mode.
void HDRMainWindow::displayExposureWeightmap(CExposure* pExposure) {
    if (pExposure && pExposure == m_pDisplayedExposure && !m_bDisplayedExposureColour) {
        showResultImage();
        setDockMode(1);
        return;
    }
    if (pExposure) {
        if (m_pImagePreview) m_pImagePreview->setPixmap(pExposure->CreateMapPixmap(-1, -1));
        const QSize label = m_pHistogramDock ? m_pHistogramDock->labelSize() : QSize();
        // The preview shows the map, but the histogram is drawn from the exposure's working image.
        renderHistogram(pExposure, false, label.width(), label.height(), true);
        if (m_pExifDock) m_pExifDock->showExif(pExposure);
        m_pDisplayedExposure = pExposure;
        m_bDisplayedExposureColour = false;
    }
    setDockMode(1);
}

// Shows the merged image and ends the display of a single exposure. Without a series the picture
// stays, and only the highlights are reset.
void HDRMainWindow::showResultImage() {
    if (m_pExposureSeries) {
        if (m_pImagePreview) m_pImagePreview->setPixmap(m_pExposureSeries->CreatePixmap(-1, -1));
        const QSize label = m_pHistogramDock ? m_pHistogramDock->labelSize() : QSize();
        renderHistogram(m_pExposureSeries, false, label.width(), label.height(), true);
        // The merged image is described by the EXIF data of the master exposure; without one the
        // dock keeps what it shows.
        if (m_pExifDock && m_pExposureSeries->m_pMasterExposure) m_pExifDock->showExif(m_pExposureSeries->m_pMasterExposure);
        m_pDisplayedExposure = nullptr;
    }
    if (m_pExposureSeriesDock) m_pExposureSeriesDock->resetLabelHighlights();
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible()) m_pPresetsDockWidget->resetLabelHighlights();
}

// Draws two histograms, one at the requested size and one for the toolbar icon. pSource takes
// precedence over bFromResult; with neither, nothing changes. bToDock chooses between the
// histogram dock and the central preview for the large one.
void HDRMainWindow::renderHistogram(IExposure* pSource, bool bFromResult, int width, int height, bool bToDock) {
    // The channel choice used without a histogram dock: the first four on, the fifth off.
    bool on[5] = {true, true, true, true, false};
    if (m_pHistogramDock)
        for (int i = 0; i < 5; ++i) on[i] = m_pHistogramDock->channelChecked(i);
    QPixmap large, small;
    if (pSource) {
        const u16* image = pSource->WorkingImage();
        const int w = pSource->WorkingWidth(), h = pSource->WorkingHeight();
        large = DisplayHistogram(image, w, h, width, height, on);
        small = DisplayHistogram(image, w, h, 32, 28, on);
    } else if (bFromResult) {
        large = postProcessingDisplayPixmap(width, height, on[0], on[1], on[2], on[3], on[4]);
        small = postProcessingDisplayPixmap(32, 28, on[0], on[1], on[2], on[3], on[4]);
    }
    // A null pixmap means nothing could be drawn, and the previous histogram stays. The icon is
    // checked separately below, so one can be renewed without the other.
    if (!large.isNull()) {
        if (bToDock) {
            if (m_pHistogramDock) m_pHistogramDock->setPixmap(large);
        } else if (m_pImagePreview) {
            m_pImagePreview->setPixmap(large);
        }
    }
    if (!small.isNull() && showHistogramAct) showHistogramAct->setIcon(QIcon(small));
}

void HDRMainWindow::updateHistogram() {
    if (!m_pExposureSeries) return;
    const QSize label = m_pHistogramDock ? m_pHistogramDock->labelSize() : QSize();
    if (m_pExposureSeriesDock && m_pExposureSeriesDock->isVisible()) {
        // While the series dock is visible, the histogram follows the single exposure on display,
        // or the merged image if there is none. Otherwise it comes from the post-processing
        // result.
        IExposure* source = m_pDisplayedExposure ? static_cast<IExposure*>(m_pDisplayedExposure) : m_pExposureSeries;
        renderHistogram(source, false, label.width(), label.height(), true);
    } else if (m_pPostProcessing) {
        renderHistogram(nullptr, true, label.width(), label.height(), true);
    }
    // The flag tells that the central preview is showing a histogram, so the large one is drawn
    // again as well.
    if (m_pImagePreview && m_pImagePreview->refitFlag()) showHistogram();
}

void HDRMainWindow::showHistogram() {
    if (!m_pExposureSeries) return;
    if (m_pExposureSeriesDock && m_pExposureSeriesDock->isVisible()) {
        IExposure* source = m_pDisplayedExposure ? static_cast<IExposure*>(m_pDisplayedExposure) : m_pExposureSeries;
        // -1 x -1 asks for the picture's own size, and false sends the result to the central
        // preview instead of the dock.
        renderHistogram(source, false, -1, -1, false);
    } else if (m_pPostProcessing) {
        // The result path gets the series' working size spelled out instead of -1 x -1.
        renderHistogram(nullptr, true, m_pExposureSeries->WorkingWidth(), m_pExposureSeries->WorkingHeight(), false);
    }
    if (m_pImagePreview) m_pImagePreview->setRefitFlag(true);
}

void HDRMainWindow::refreshCompareDock() {
    const bool working = (m_pHDROperatorDock && m_pHDROperatorDock->isVisible()) ||
                         (m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->isVisible());
    // The compare dock is refreshed only while one of the two working docks is visible, and the
    // line is printed only if Refresh() reports true.
    if (working && m_pCompareDock && m_pCompareDock->Refresh()) std::cout << "m_pCompareDock->Refresh()" << std::endl;
}

void HDRMainWindow::fitPreviewToScreenOnce() {
    // In batch mode or without a preview the method returns with the request still set, so a later
    // call can carry it out.
    if (MP_UI_GetBatchMode() != 0 || !m_Document.fitPreviewOnce || !m_pImagePreview) return;
    m_pImagePreview->fitToScreen();
    // Cleared only after the fit, which makes it happen once per request and leaves the user's
    // later zoom alone.
    m_Document.fitPreviewOnce = false;
}
