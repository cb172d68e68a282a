// Usage counters of the program, kept per user in "statistic.ini" and rewritten after every
// change. Callers count by the counter's member name ("m_iProgramStarted"); the counters stay on
// the user's machine.
#pragma once

#include <QMutex>
#include <QString>

// The counters in key order: the order in which the file is written and read. M marks the three
// counters that keep the largest amount ever passed; A the additive ones.
#define HDR_STATISTIC_COUNTERS(A, M)                                                                                   \
    A(m_iProgramStarted) A(m_iSCPImports) A(m_iSCPImagesLoaded) A(m_iSCPLogFilesSaved) A(m_iSCPZoom100)                \
    A(m_iSCPZoom200) A(m_iSCPZoom300) A(m_iSCPZoom400) A(m_iSCPZoom500) A(m_iSCPZoom600) A(m_iSCPZoom700)              \
    A(m_iSCPZoom800) A(m_iSCPZoom900) A(m_iSCPZoom1000) A(m_iSCPQuality1) A(m_iSCPQuality2) A(m_iSCPQuality3)          \
    A(m_iSCPQuality4) A(m_iSCPQuality5) A(m_iSCPQuality6) A(m_iSCPQuality7) A(m_iImagesSaved)                          \
    A(m_iExposureSeriesLoaded) A(m_iSingleImagesLoaded) A(m_iVideosLoaded) A(m_iLIFImports) A(m_iLIFImagesLoaded)      \
    A(m_iProjectsLoaded) A(m_iProjectsSaved) A(m_iUndoLoaded) A(m_iUndoSaved) A(m_iImagesExported)                     \
    A(m_iExposureSeriesExported) A(m_iPanoramaViewerOpened) A(m_iHDRPainterOpened) A(m_iImageBrowserOpened)            \
    A(m_iBatchProcessingOpened) A(m_iDragDropLoadProject) A(m_iDragDropLoadImage) A(m_iDragDropLoadVideo)              \
    A(m_iDragDropLoadSeries) A(m_iDragDropLoadFolder) A(m_iImagesFromPlugin) A(m_iBenchmarkOpened)                     \
    A(m_iHomepageOpened) A(m_iHelpOpened) A(m_iAboutOpened) A(m_iOptionsOpened) A(m_iWindowsResetted)                  \
    A(m_iHMirrorClicked) A(m_iVMirrorClicked) A(m_iRotateLeftClicked) A(m_iRotateRightClicked)                         \
    A(m_iAlignScrollClicked) A(m_iAlignRotateClicked) A(m_iAlignZoomClicked) A(m_iAlignDetailClicked)                  \
    A(m_iAlignMikroDetailClicked) A(m_iPresetCombinerOpened) A(m_iPresetGalleryCreated) A(m_iPresetCreated)            \
    A(m_iPresetDeleted) A(m_iPresetsImported) A(m_iPresetsExported) A(m_iAddonImported) A(m_iAddonDeleted)             \
    A(m_iExifViewed) A(m_iHistogramViewed) A(m_iCompareWindowViewed) A(m_iBorderPixelViewed)                           \
    A(m_iLuminanceMapViewed) M(m_iLargestImageLoaded) A(m_iExposureSeriesImagesLoaded)                                 \
    M(m_iSeriesHighestImageAmount) A(m_iAnimModeUsed) A(m_iHDRDynamicHighUsed) A(m_iHDRDynamicOptimalUsed)             \
    A(m_iHDRDynamicCompressedUsed) M(m_iHighestPPCalcTime) A(m_iPresetRenamed) A(m_iPresetResorted)                    \
    A(m_iRawDevMotiv0) A(m_iRawDevMotiv1) A(m_iRawDevMotiv2) A(m_iRawDevMotiv3) A(m_iRawDevMotiv4)                     \
    A(m_iRawDevMotiv5) A(m_iRawDevMotiv6) A(m_iRawDevMotiv7) A(m_iRawDevMotiv8) A(m_iRawDevMotiv9)                     \
    A(m_iWebAnimCreated) A(m_iVideoCreated) A(m_iVrmlCreated) A(m_iRawWindowOpened) A(m_iStencilWindowOpened)          \
    A(m_iSelectivePaintWindowOpened) A(m_iColorModuleOpened) A(m_iHistoryBrowserOpened)                                \
    A(m_iOriginalImageCropOpened) A(m_iSequencePlayerOpened) A(m_iAnalyseExposureSeries) A(m_iHDRstyleConfig)          \
    A(m_iHDRstyleSaved)

class HDRStatistic {
public:
    // The settings folder ends with "/"; the file "statistic.ini" is read and written at once.
    explicit HDRStatistic(const QString& settingsFolder);
    virtual ~HDRStatistic();
    HDRStatistic(const HDRStatistic&) = delete;
    HDRStatistic& operator=(const HDRStatistic&) = delete;

    // Adds the amount to an additive counter, or raises a maximum counter to it, and rewrites the
    // file; a maximum counter that does not grow writes nothing. Other names change no counter.
    // May be called from any thread.
    void Count(const QString& name, int amount);
    void Load();
    void Save();
    // The HTML report of a selection of the counters; it stays in the store until the next one.
    const QString& CreateReport();

    // The counter's value; -1 for a name that is no counter.
    int Value(const QString& name) const;
    QString FilePath() const;

    static constexpr int kCounterCount = 104;

#define HDR_STATISTIC_MEMBER(name) int name = 0;
    HDR_STATISTIC_COUNTERS(HDR_STATISTIC_MEMBER, HDR_STATISTIC_MEMBER)
#undef HDR_STATISTIC_MEMBER

private:
    void loadLocked();
    void saveLocked();
    int* counter(const QString& name);

    QString m_sSettingsPath;
    QString m_sReport;
    // A file that could not be parsed: replaced whole by the next write.
    bool m_bReplaceFile = false;
    mutable QMutex m_Mutex;
};
