// The main window's side of the series pipeline: the hooks through which a series reaches the
// window, its docks and the options window while this window exists.
#include <QAction>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_timeline_dock.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdr_main_window.h"
#include "mainwindow/undo_points.h"
#include "hdr_statistic.h"
#include "mainwindow/options/hdr_options_window.h"
#include "mp_engine.h"
#include "series/series_options.h"

class CMainWindowSeriesHost : public ISeriesHost {
public:
    explicit CMainWindowSeriesHost(HDRMainWindow* window) : m_pWindow(window) {}

    int weightPresetIndex() override {
        HDRExposureDockWidget* dock = m_pWindow->m_pExposureSeriesDock;
        return dock && dock->m_pWeightPresetComboBox ? dock->m_pWeightPresetComboBox->currentIndex() : -1;
    }
    void mergeStarted() override {
        ++m_pWindow->m_uMergeCount;
        // "Projekt speichern" is left to the document flow: enabled here, the merge of every
        // load would mark the fresh picture as an unsaved change and the next open would ask.
        if (m_pWindow->undoPoints().countCalculation() > 2 && m_pWindow->m_pTimelineDock)
            m_pWindow->m_pTimelineDock->resetHighlights();
        m_pWindow->updateWindowTitle();
    }
    void fitPreviewToScreenOnce() override { m_pWindow->fitPreviewToScreenOnce(); }
    QSize previewViewArea() override {
        HDRImagePreview* preview = m_pWindow->m_pImagePreview;
        if (!preview || !preview->m_pScrollArea) return QSize();
        return preview->m_pScrollArea->viewport()->size();
    }
    void refreshCompareDock() override { m_pWindow->refreshCompareDock(); }
    void countLargestImageLoaded(qint64 pixels) override {
        if (!m_pWindow->usageStatistic()) return;
        m_pWindow->usageStatistic()->Count(QStringLiteral("m_iLargestImageLoaded"),
                                          int(std::min<qint64>(pixels, std::numeric_limits<int>::max())));
    }
    bool isFilterMode() override { return m_pWindow->isFilterMode(); }
    FIBITMAP* loadImageToFiBitmap(const QString& path, float* luminance) override {
        return m_pWindow->LoadImageToFiBitmap(path, luminance);
    }
    void applyLuminanceWeights() override {
        if (m_pWindow->m_pOptionsWindow) m_pWindow->m_pOptionsWindow->applyLuminanceWeights();
    }
    int renderHistogram(const u16* source, u32* destination, int rowLength, int sourceWidth, int sourceHeight,
                        int width, int height, bool luminance, bool red, bool green, bool blue, bool cumulative,
                        int gridMode) override {
        // The caller holds the engine's guard.
        return MP_UI_RenderHistogram(source, destination, rowLength, sourceWidth, sourceHeight, width, height,
                                     luminance, red, green, blue, cumulative, gridMode);
    }

private:
    HDRMainWindow* m_pWindow;
};

void HDRMainWindow::installSeriesHost() {
    removeSeriesHost();
    m_pSeriesHost = new CMainWindowSeriesHost(this);
    SetSeriesHost(m_pSeriesHost);
}

void HDRMainWindow::removeSeriesHost() {
    if (m_pSeriesHost && SeriesHost() == m_pSeriesHost) SetSeriesHost(nullptr);
    delete m_pSeriesHost;
    m_pSeriesHost = nullptr;
}
