// Construction and teardown of the main window, the services it offers the widget layer and the
// shell, and the short window-level commands behind its menus.
#include "hdr_main_window.h"
#include "app/checked_ini.h"
#include "project_files.h"
#include "recovery_offer.h"
#include "undo_points.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QShortcut>
#include <QToolBar>
#include <iostream>

#include "app/hdr_application.h"
#include "app/ini_files.h"
#include "animation_export.h"
#include "app/progress.h"
#include "gui/gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "gui_widgets.h"
#include "hdr_statistic.h"
#include "hdr_statistic_window.h"
#include "helper_buffers.h"
#include "helper_files.h"
#include "core/mp_helpers.h"
#include "framework/mp_opencl.h"
#include "core/mp_settings.h"
#include "docks/compare_dock.h"
#include "docks/compare_window.h"
#include "docks/panorama_view.h"
#include "mainwindow/dock_hosts_presets.h"
#include "mainwindow/finishing_dock_hosts.h"
#include "exposure_exports.h"
#include "downloads.h"
#include "postprocessing/panels/pp_magnifier_panel.h"
#include "placeholders/image_dock_placeholders.h"
#include "placeholders/module_placeholders.h"
#include "modules/tools/crop_window.h"
#include "modules/tools/geometry_painter.h"
#include "mainwindow/module_hosts.h"
#include "placeholders/postprocessing_placeholders.h"
#include "placeholders/series_placeholders.h"
#include "project_folders.h"
#include "result_printer.h"
#include "result_saver.h"
#include "texture_library.h"
#include "video_frames.h"
#include "postprocessing/pp_hooks.h"
#include "series/exposure_series.h"
#include "translated_keys.h"

// The window whose process-wide hooks are installed (the recovery saver, the run's usage
// counter): the last one built, until it is destroyed.
static HDRMainWindow* s_pHookedWindow = nullptr;
HDRInfoDockWidget* g_pInfoDockWidget = nullptr;

// Writers and readers of data-buffer lists in one parallel call (image file helpers).
int MT_SaveDataBuffer(int count, const QString* paths, void* const* data, const uint32_t* widths,
                      const uint32_t* heights, const uint32_t* bytesPerPixel);
int MT_LoadDataBuffer(int count, const QString* paths, void* const* data, const uint32_t* widths,
                      const uint32_t* heights, const uint32_t* bytesPerPixel);

// The main window's embedded style sheet and icon theme live in a static library.
static void InitMainWindowResource() { Q_INIT_RESOURCE(mainwindow); }

namespace {

const std::string kSeparator(61, '_');

}  // namespace

void HDRMainWindow::logStep(double& timer, const char* text) {
    std::cout << int(MP_TimerElapsedMs(timer)) << text << std::endl;
    timer = MP_TimerNow();
}

HDRMainWindow::HDRMainWindow(bool openCLFailed, const QString& commandLine, const QString& operatingSystem)
    : HDRMainWindow(openCLFailed, commandLine.isEmpty() ? QStringList() : QStringList{commandLine}, operatingSystem) {}

HDRMainWindow::HDRMainWindow(bool openCLFailed, const QStringList& commandLine, const QString& operatingSystem)
    : QMainWindow(nullptr) {
    m_Start.openCLFailed = openCLFailed;
    InitMainWindowResource();
    setDockOptions(QMainWindow::DockOptions());
    setMinimumSize(1360, 750);

    m_Start.operatingSystem = operatingSystem;
    m_Start.startTime = Helper::GetCurrentUtcTime();
    const double constructionStart = MP_TimerNow();
    s_pHookedWindow = this;
    installSeriesStages();
    installSeriesHost();
    createProjectCollaborators();

    m_Paths.home = QDir::homePath();
    m_Paths.userSettings = m_Paths.home + "/" + "Lumora" + " 4 Pro" + "/";
    QDir().mkpath(m_Paths.userSettings);
    m_pDownloads = std::make_unique<CDownloads>(m_Paths.userSettings, this, [this](bool hasNews) {
        if (m_pLogoButton) m_pLogoButton->setIcon(QIcon::fromTheme(hasNews ? "NeutralLogoNews" : "NeutralLogo", QIcon()));
    });
    createPrinter();
    m_pTextures = std::make_unique<CTextureLibrary>(CTextureLibrary::SHost{
        m_Paths.userSettings, m_AddonInformation, kAddonSlotCount, [this] { return getProgressDelay(); }});
    createAnimationExport();
    createVideoFrames();
    createExposureExports();
    createResultSaver();
    m_Start.startMode.clear();
    m_Style.fontFamily.clear();

    std::cout << kSeparator << std::endl;

    double timer = MP_TimerNow();
    LoadAllProductSeriesIniInformation();
    logStep(timer, " ms - LoadAllProductSeriesIniInformation");

    LoadAllLinkIniInformation();
    logStep(timer, " ms - LoadAllLinkIniInformation");

    removeUnusedAddonFiles();
    loadAllAddons();
    logStep(timer, " ms - AddonLoadAllInformation");

    GUI::InitCursors();
    Helper::SetDataBufferFunctions(&MT_SaveDataBuffer, &MT_LoadDataBuffer);
    GUI::SetMainWindowServices(this);
    SetRecoverySaver([this] { return saveRecoveryProject(getUserSettingsPath() + "Recover" + ".lumoraProject"); });

    timer = MP_TimerNow();
    m_pHDRStatistic = new HDRStatistic(m_Paths.userSettings);
    m_pHDRStatistic->Count("m_iProgramStarted", 1);
    applyStartTime();
    logStep(timer, " ms - Create m_pHDRStatistic");

    m_Style.code = StyleCodeFromFolderSettings();
    m_Style.color = StyleColorFromFolderSettings();
    m_Style.border = StyleBorderFromFolderSettings();
    m_Style.fontSize = StyleFontSizeFromFolderSettings();
    m_Style.fontFamily = StyleFontFamilyFromFolderSettings();
    GUI::SetStyleResolver(this);
    setStyleSheetFromCSS();
    QIcon::setThemeName("silk");
    logStep(timer, " ms - setStyleSheetFromCSS");

    m_pOptionsWindow = new HDROptionsWindow(this, this);
    connect(m_pOptionsWindow, &HDROptionsWindow::editorNamesChanged, this, &HDRMainWindow::updateSendToActionTexts);
    m_pOptionsWindow->setObjectName("options_window");
    logStep(timer, " ms - createOptionsWindow");

    createActions();
    createMenus();
    updateFontMenuTitle();
    createToolBars();
    logStep(timer, " ms - createToolBars");

    setContextMenuPolicy(Qt::NoContextMenu);

    m_pModuleHosts = std::make_unique<CModuleHosts>(*this);
    createDocksAndWindows();

    buildFileFilters();
    // Tool tips, wheels over plain combo boxes and Escape in full screen pass the window first.
    qApp->installEventFilter(this);

    updateWindowTitle();
    setAcceptDrops(true);
    restoreDefaultWindowState();
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iWindowsResetted", -1);
    saveRestoreWindowState(false);
    hideWorkspaceDocks();

    const int screenWidth = MP_UI_GetScreenWidth();
    const int v = screenWidth >= 3840 ? 250 : (screenWidth >= 2560 ? 140 : 60);
    MP_UI_SetMarkerSize(4 + v / 50);
    if (m_pInfoDockWidget) m_pInfoDockWidget->setInfoText(m_Texts.start);
    if (m_pInfoDockWidgetStart) m_pInfoDockWidgetStart->setInfoText(m_Texts.start);
    std::cout << int(MP_TimerElapsedMs(constructionStart)) << " ms - MainWindow Init" << std::endl;
    m_pDownloads->setStartTime(MP_TimerNow());
    m_pDownloads->startDownloads(CDownloads::versionServerFolder());

    // Without a command line the work a previous run left behind is offered first.
    if (commandLine.isEmpty() && m_pRecoveryOffer->offer()) {
        updateWindowTitle();
        return;
    }
    // Files named on the command line open once the event loop runs: a file that cannot be read
    // then says so in a box without holding up the start.
    if (commandLine.isEmpty()) {
        interpretCommandLine(commandLine, true);
    } else {
        QTimer::singleShot(0, this, [this, commandLine] {
            interpretCommandLine(commandLine, true);
            updateWindowTitle();
        });
    }
    updateWindowTitle();
}

void HDRMainWindow::createDocksAndWindows() {
    double timer = MP_TimerNow();
    m_pPresetsDockHosts = new CPresetsDockHosts(*this);
    HDRPositionPicker::SetHost(m_pPresetsDockHosts);
    m_pFinishingDockHosts = std::make_unique<CFinishingDockHosts>(*this);

    m_pExposureSeriesDock = new HDRExposureDockWidget(tr("Belichtungsreihe"), *m_pPresetsDockHosts, *this, this);
    m_pExposureSeriesDock->setObjectName("m_pExposureSeriesDock");
    m_pExposureSeriesDock->hide();
    connect(m_pExposureSeriesDock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    logStep(timer, " ms - createExposureDock");

    m_pHDROperatorDock = new HDROperatorDockWidget(tr("HDR Algorithmen"), *m_pModuleHosts, *this, this);
    m_pHDROperatorDock->setObjectName("m_pHDROperatorDock");
    connect(m_pHDROperatorDock, &HDROperatorDockWidget::operatorUpdated, this, &HDRMainWindow::operatorUpdated);
    connect(m_pHDROperatorDock, &HDROperatorDockWidget::operatorUpdatedForced, this,
            &HDRMainWindow::operatorUpdatedForced);
    m_pHDROperatorDock->hide();
    connect(m_pHDROperatorDock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    logStep(timer, " ms - createHDROperatorDock");

    m_pExifDock = new HDRExifDockwidget(tr("Exif-Informationen"), this);
    m_pExifDock->setObjectName("m_pExifDock");
    m_pExifDock->hide();
    connect(m_pExifDock, &HDRExifDockwidget::closeClicked, this, &HDRMainWindow::exifDockClosed);
    m_pExifDock->m_fnMasterGps = [this] {
        return ExposureGpsPosition(m_pExposureSeries ? m_pExposureSeries->m_pMasterExposure : nullptr);
    };
    logStep(timer, " ms - createExifDock");

    m_pHistogramDock = new HDRHistogramDockWidget(tr("HDR-Histogramm"), this);
    m_pHistogramDock->setObjectName("m_pHistogramDock");
    m_pHistogramDock->hide();
    connect(m_pHistogramDock, &HDRHistogramDockWidget::closeClicked, this, &HDRMainWindow::histogramDockClosed);
    connect(m_pHistogramDock, &HDRHistogramDockWidget::updateHistogram, this, &HDRMainWindow::updateHistogram);
    connect(m_pHistogramDock, &HDRHistogramDockWidget::showHistogram, this, &HDRMainWindow::showHistogram);
    logStep(timer, " ms - createHistogramDock");

    HDRPostProcessingDockWidget::plugFinishingPanels();
    m_pPostProcessingDockWidget =
        new HDRPostProcessingDockWidget(tr("Expertenmodus"), m_pFinishingDockHosts.get(), this, this);
    m_pPostProcessingDockWidget->setObjectName("m_pPostProcessingDockWidget");
    m_pPostProcessingDockWidget->hide();
    m_pPostProcessingDockWidget->setUserSettingsPath(m_Paths.userSettings);
    m_pPostProcessingDockWidget->loadCollapsibleStates();
    logStep(timer, " ms - createPostProcessingDock");

    m_pPresetsDockWidget = new HDRPresetsDockWidget(tr("Voreinstellungen"), *m_pPresetsDockHosts, *this, this);
    m_pPresetsDockWidget->setObjectName("m_pPresetsDockWidget");
    m_pPresetsDockWidget->hide();
    connect(m_pPresetsDockWidget, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    connect(m_pPresetsDockWidget, &HDRPresetsDockWidget::combineClicked, this, &HDRMainWindow::presetCombineClicked);
    logStep(timer, " ms - createPresetDock");

    connect(m_pPostProcessingDockWidget, &QDockWidget::visibilityChanged, this,
            &HDRMainWindow::dockVisibilityChanged);

    m_Texts.start =
        TranslatedKey("HDRMainWindow", QT_TRANSLATE_NOOP("HDRMainWindow", "Lumora Quorvane Start"), QString());
    m_Texts.start.replace("startup.png", QString("lumora") + "startuppro.png", Qt::CaseInsensitive);
    m_Texts.start.replace("CODE_HOMEPAGEURL", m_Texts.homepageURL, Qt::CaseInsensitive);
    m_Texts.welcome = m_Texts.start;
    m_pWelcomeWindow = new HDRWelcomeWindow(m_Texts.welcome, m_Paths.userSettings, this);
    m_pWelcomeWindow->setObjectName("m_pWelcomeWindow");
    buildStartPage();
    logStep(timer, " ms - createStartScreen");

    m_pInfoDockWidget = new HDRInfoDockWidget(tr("Informationen"), this);
    m_pInfoDockWidget->setObjectName("m_pInfoDockWidget");
    m_pInfoDockWidget->hide();
    connect(m_pInfoDockWidget, &HDRInfoDockWidget::closeClicked, this, &HDRMainWindow::infoDockClosed);
    g_pInfoDockWidget = m_pInfoDockWidget;
    logStep(timer, " ms - createInfoDock");

    m_pInfoDockWidgetStart = new HDRInfoDockWidget(QString(), this);
    m_pInfoDockWidgetStart->setObjectName("m_pInfoDockWidgetStart");
    m_pInfoDockWidgetStart->show();
    m_pInfoDockWidgetStart->setCenteredView(true);
    m_pInfoDockWidgetStart->setTitleBarWidget(new QWidget(m_pInfoDockWidgetStart));
    m_pInfoDockWidgetStart->setDockedSizeConstraint(false);
    logStep(timer, " ms - createInfoDockStart");

    m_pRAWDevelopmentWindow = new HDRRAWDevelopmentWindow(*m_pModuleHosts, *this, this);
    m_pRAWDevelopmentWindow->setObjectName("m_pRAWDevelopmentWindow");
    logStep(timer, " ms - createRAWDevelopmentWindow");

    auto named = [](QWidget* window, const char* objectName) { window->setObjectName(objectName); };
    named(m_pAboutWindow = new HDRAboutWindow(this), "about_window");
    logStep(timer, " ms - createAboutWindow");
    named(m_pShortcutWindow = new HDRShortcutWindow(this), "shortcut_window");
    logStep(timer, " ms - createShortcutWindow");
    named(m_pRawformatWindow = new HDRRawformatWindow(*this, this), "Rawformat window");
    logStep(timer, " ms - createRawformatWindow");
    named(m_pTMStyleWindow = new HDRTMStyleWindow(this), "tmstyle_window");
    logStep(timer, " ms - createTMStyleWindow");
    named(m_pGrainDefaultWindow = new HDRGrainDefaultWindow(this), "graindefault_window");
    logStep(timer, " ms - createGrainDefaulWindow");
    named(m_pGradientWindow = new HDRGradientWindow(this), "gradient_window");
    logStep(timer, " ms - createGradientWindow");
    named(m_pStyleSelectWindow = new HDRStyleSelectWindow(this), "styleseelect_window");
    logStep(timer, " ms - createStyleSelectWindow");
    named(m_pPanoramaView = new HDRPanoramaView(*m_pPresetsDockHosts, *this, this), "panorama_window");
    logStep(timer, " ms - createPanoramaWindow");
    named(m_pHistoryView = new HDRHistoryView(this), "history_window");
    logStep(timer, " ms - createHistoryWindow");
    named(m_pAlgorithmBrowser = new HDRAlgorithmBrowser(this, this), "HDRalgorithmbrowser");
    logStep(timer, " ms - createAlgorithmBrowserWindow");
    // The dock's layer-mode browser shows its variants in this window; its real-time playback
    // counts in the usage statistics.
    if (m_pPostProcessingDockWidget) {
        m_pPostProcessingDockWidget->viewHooks.chooseLayerMode =
            [browser = m_pAlgorithmBrowser](const std::vector<PPLayerModeVariant>& variants, const QStringList& names,
                                            int current) { return browser->chooseVariant(variants, names, current); };
        m_pPostProcessingDockWidget->viewHooks.countAnimMode = [this] {
            if (m_pHDRStatistic) m_pHDRStatistic->Count(QStringLiteral("m_iAnimModeUsed"), 1);
        };
    }
    named(m_pGeometryPainter = new CGeometryPainter(*m_pModuleHosts, this), "geometry_painter_window");
    logStep(timer, " ms - createGeometyPainterWindow");
    named(m_pStencilPainter = new CStencilPainter(this), "stencil_painter_window");
    logStep(timer, " ms - createStencilPainterWindow");
    named(m_pSequencePlayer = new CSequencePlayer(this), "sequence_player_window");
    logStep(timer, " ms - createSequencePlayerWindow");

    m_pCompareDock = new CCompareDockWidget(*m_pPresetsDockHosts, this);
    m_pCompareDock->setObjectName("compare_window");
    m_pCompareDock->hide();
    connect(m_pCompareDock, &CCompareDockWidget::SigClosed, this, &HDRMainWindow::OnCompareWindowClosed);
    logStep(timer, " ms - createCompareDock");

    m_pTimelineDock = new HDRTimelineDockWidget(tr("Timeline Window"), *m_pFinishingDockHosts, this);
    m_pTimelineDock->setObjectName("timeline_window");
    m_pTimelineDock->hide();
    connect(m_pTimelineDock, &HDRTimelineDockWidget::SigClosed, this, &HDRMainWindow::OnTimelineWindowClosed);
    logStep(timer, " ms - createTimelineDock");

    named(m_pRawModule = new CRawModule(this), "raw_adjust_window");
    logStep(timer, " ms - createRAWModule");
    named(m_pSelectivePainter = new CSelectivePainter(this), "selective_painter_window");
    logStep(timer, " ms - createSelectivePainter");
    named(m_pColorModule = new CColorModule(this), "color_adjust_window");
    logStep(timer, " ms - createColorModule");
    named(m_pSRCompareWindow = new CSRCompareWindow(this), "super_resolution_compare_window");
    // The magnifier's compare button opens the compare window over the HDR image and the result.
    if (auto* magnifier = m_pPostProcessingDockWidget
                              ? qobject_cast<PPMagnifierPanel*>(m_pPostProcessingDockWidget->radarSection())
                              : nullptr) {
        magnifier->hdrImage = [this](int& w, int& h) -> const u16* { return getHDRImage(w, h); };
        magnifier->postProcessedImage = [this](int& w, int& h) -> const u16* { return getPostProcessedImage(w, h); };
        magnifier->showCompareWindow = [this](const PPCompareRequest& r) {
            const std::u16string title = QString::fromStdWString(r.title).toStdU16String();
            SSRCompareRequest request;
            request.pTitle = title.c_str();
            request.pOriginal = r.first;
            request.iOriginalWidth = r.firstWidth;
            request.iOriginalHeight = r.firstHeight;
            request.pProcessed = r.second;
            request.iProcessedWidth = r.secondWidth;
            request.iProcessedHeight = r.secondHeight;
            request.fInitialCentreX = r.viewX;
            request.fInitialCentreY = r.viewY;
            if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iCompareWindowViewed", 1);
            m_pSRCompareWindow->Show(request);
        };
    }
    timer = MP_TimerNow();
    named(m_pTextureSelector = new CTextureSelector(this), "texture_selector_window");
    logStep(timer, " ms - createTextureSelector");
    named(m_pStatisticWindow = new HDRStatisticWindow(this, m_pHDRStatistic), "statistic_window");
    logStep(timer, " ms - createStatisticWindow");
    named(m_pBenchmarkWindow = new HDRBenchmarkWindow(this), "benchmark_window");
    logStep(timer, " ms - createBenchmarkWindow");
    named(m_pCropWindow = new CCropWindow(*m_pModuleHosts, *this, this), "crop_window");
    logStep(timer, " ms - createCropWindow");
    named(m_pBatchWindow = new HDRBatchWindow(this, m_pHDROperatorDock, m_pPresetsDockWidget), "batch_window");
    logStep(timer, " ms - createBatchWindow");
    named(m_pPresetCombineWindow = new HDRPresetCombineWindow(this, m_pPresetsDockWidget, *this),
          "preset_combine_window");
    logStep(timer, " ms - createPresetCombineWindow");

    m_pImagePreview = new HDRImagePreview(this, m_pToolBarImage, *m_pFinishingDockHosts, *this);
    setCentralWidget(m_pImagePreview);
    m_pImagePreview->hide();
    m_pToolBarImage->hide();
    connect(frameColorAct, &QAction::toggled, m_pImagePreview, &HDRImagePreview::updateFrameColor);
    connect(m_pImagePreview, &HDRImagePreview::showLimitsClicked, this, &HDRMainWindow::showLimitsClicked);
    connect(m_pImagePreview, &HDRImagePreview::showHeatmapClicked, this, &HDRMainWindow::showHeatmapClicked);
    connect(m_pImagePreview, &HDRImagePreview::geometryClicked, this, &HDRMainWindow::geometryClicked);
    logStep(timer, " ms - createImagePreview");

    createShortCuts();
    logStep(timer, " ms - createShortCuts");

    if (m_pPostProcessingDockWidget && m_pMagnifierLockShortcut)
        m_pPostProcessingDockWidget->updateRadarToolTip(m_pMagnifierLockShortcut->key().toString());
}

void HDRMainWindow::buildFileFilters() {
    m_Filters.video = tr("Alle Dateien") + " (*.*)" + ";;MPEG (*.mpg *.mpeg *.mp4 *.mp2 *.mpe *.mts)" +
                         ";;WMV (*.wmv)" + ";;ASF (*.asf)" + ";;WebM (*.webm *.vp8 *.vp9)" + ";;AVI (*.avi)" +
                         ";;FLV (*.flv)" + ";;DivX (*.divx)" + ";;Quicktime (*.mov)" + ";;Matroska (*.mkv)" +
                         ";;MXF (*.mxf)";
    m_Filters.image = tr("Alle Dateien") + " (*.*)";
    for (const char* entry :
         {";;JPEG (*.jpeg *.jpg *.jp2 *.jif)", ";;TIFF (*.tif *.tiff *.tif32)", ";;Jpeg-XR (*.jxr *.hdp *.wdp)",
          ";;BMP (*.bmp)", ";;PNG (*.png)", ";;PSD (*.psd)", ";;PCX (*.pcx)", ";;TARGA (*.tga)", ";;Open EXR (*.exr)",
          ";;Radiance RGBE (*.hdr)", ";;Portable Floatmap (*.pfm)", ";;Digital Negative (*.dng)",
          ";;Canon RAW (*.cr2 *.crw)", ";;Fuji RAW (*.raf)", ";;Hasselblad RAW (*.fff *.3fr)", ";;Leica RAW (*.rwl)",
          ";;Kodak RAW (*.kdc *.dcr)", ";;Mamiya Leaf RAW (*.iiq)", ";;Minolta RAW (*.mrw)",
          ";;Nikon RAW (*.nef *.nrw *.nrf)", ";;Olympus RAW (*.orf)", ";;Panasonic RAW (*.rw2 *.raw *.rwl)",
          ";;Pentax RAW (*.pef)", ";;Sigma RAW (*.x3f)", ";;Samsung RAW (*.srw)", ";;Sony RAW (*.sr2 *.srf *.arw)",
          ";;Photo CD (*.pcd)", ";;Portable Pixmap (*.ppm)", ";;others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)"})
        m_Filters.image += QLatin1String(entry);
    m_Filters.save = QString("TIF 8-Bit (*.tif)") + ";;Jpeg 8-Bit (*.jpg)" + ";;TIFF 16-Bit (*.tiff)" +
                        ";;PNG 16-Bit (*.png)" + ";;PPM 16-Bit (*.ppm)" + ";;Jpeg 16-Bit (*.jp2)";
    m_Filters.save32 = QString("Radiance RGBE (*.hdr)") + ";;Open EXR (*.exr)" + ";;TIFF 32-Bit (*.tif32 *.tif)" +
                          ";;Portable Floatmap 32-Bit (*.pfm)";
    m_Filters.project = tr("Lumora-Quorvane Projektdatei") + "(*" + ".lumoraProject" + ")";
}

IPPTextureChooser* HDRMainWindow::textureChooser() const { return m_pTextureSelector; }
IPPGeometryEditor* HDRMainWindow::geometryEditor() const { return m_pGeometryPainter; }
IPPGradientChooser* HDRMainWindow::gradientChooser() const { return m_pGradientWindow; }
IPPStencilStore* HDRMainWindow::stencilStore() const { return m_pStencilPainter; }

void HDRMainWindow::applyStartTime() {
    const QString path = m_Paths.userSettings + "starttime.ini";
    CheckedIni::Screen(path, "HDRMainWindow::applyStartTime()");
    QSettings settings(path, QSettings::IniFormat);
    if (!IniIsReadable(settings)) {
        std::cout << "HDRMainWindow::HDRMainWindow() -> starttime.ini unreadable, treated as a first start"
                  << std::endl;
        settings.clear();
        QFile::remove(path);
    }
    const quint32 now = Helper::GetCurrentUtcTime();
    const quint32 last = settings.contains("StartTime") ? settings.value("StartTime").toUInt() : now;
    const quint32 difference = last < now ? now - last : 0;
    std::cout << "Start at Current Time: " << now << std::endl;
    std::cout << "Start at Last Time   : " << last << std::endl;
    std::cout << "Start at Difference  : " << difference << std::endl;
    settings.setValue("StartTime", now);
    settings.sync();
}

// The series' stages of the post-processing run. The run passes no show flag and no smoothing.
void HDRMainWindow::installSeriesStages() {
    // A main run names each operator in the progress window and keeps its longest time.
    PPGetHooks().progressMessage = [](int stepId, const QString& text, float progress) {
        SendProgressMessage(stepId, text, 0, progress);
    };
    PPGetHooks().countStatistic = [](const char* key, int value) {
        if (s_pHookedWindow) s_pHookedWindow->CountUsage(QLatin1String(key), value);
    };
    PPGetHooks().calcProtectMask = [](void*, u16* image, int width, int height, int fullWidth, int fullHeight,
                                      int type) {
        const int rc = CExposureSeries::CalcProtectMask(image, width, height, fullWidth, fullHeight, 0, type, 0.0f);
        if (rc < 0 && PPGetHooks().log)
            PPGetHooks().log(QString("CalcProtectMask: type %1 could not be built (%2)").arg(type).arg(rc));
        return rc > 0;
    };
}

HDRMainWindow::~HDRMainWindow() {
    // Data folders that saves replaced are removed completely before the program ends.
    ProjectFolders::WaitForAllRemovals();
    // The docks and windows are destroyed after this object; nothing of theirs may reach it then.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    removeSeriesHost();
    if (GUI::MainWindowServices() == this) GUI::SetMainWindowServices(nullptr);
    if (s_pHookedWindow == this) SetRecoverySaver({});
    if (&GUI::StyleResolver() == this) GUI::SetStyleResolver(nullptr);
    Helper::SetDataBufferFunctions(nullptr, nullptr);
    if (m_pSelectedQuorvaneComboBox && !m_pSelectedQuorvaneComboBox->parent()) delete m_pSelectedQuorvaneComboBox;
    delete m_pSendResultImageToMenu;
    delete m_pHDRStatistic;
    m_pHDRStatistic = nullptr;
    if (g_pInfoDockWidget == m_pInfoDockWidget) g_pInfoDockWidget = nullptr;
    if (s_pHookedWindow == this) s_pHookedWindow = nullptr;
    if (HDRPositionPicker::Host() == m_pPresetsDockHosts) HDRPositionPicker::SetHost(nullptr);
    delete m_pPresetsDockHosts;
}

void HDRMainWindow::closeEvent(QCloseEvent* event) {
    if (MP_UI_GetAnimMode() == 1 || MP_UI_GetProcessState() == 1) {
        // A calculation, playback or browser runs inside this event: it is asked to stop (its
        // result is dropped, nothing is saved in part) and the window closes once it has returned.
        event->ignore();
        MP_UI_SetStopRequest(1);
        MP_UI_SetAbort(1);
        QTimer::singleShot(100, this, [this] { close(); });
        return;
    }
    m_Start.closeTime = Helper::GetCurrentUtcTime();
    const quint32 runLength = m_Start.startTime < m_Start.closeTime ? m_Start.closeTime - m_Start.startTime : 0;
    std::cout << "Starting Time: " << m_Start.startTime << std::endl;
    std::cout << "Closing  Time: " << m_Start.closeTime << std::endl;
    std::cout << "Difference   : " << runLength << " sec" << std::endl;

    if (postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewGeneration();
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->saveCollapsibleStates();
    if (showFullscreenAct && showFullscreenAct->isChecked()) showFullscreenAct->trigger();

    FinishProgress();
    event->accept();
    saveRestoreWindowState(true);
    // Undo points live only while the program runs.
    clearUndo();
    if (m_pHDRStatistic) m_pHDRStatistic->Save();
    // A style file that could not be read at start-up is written again with the style in use.
    if (m_DamagedIniFiles.contains("stylecode.ini"))
        storeStyleSettings(m_Style.code, m_Style.color, m_Style.border, m_Style.fontSize, m_Style.fontFamily);
    QMainWindow::closeEvent(event);
}

// ---- GUI::IWindowServices and GUI::IMainWindowServices -------------------------------------

QString HDRMainWindow::ResolveStyleTokens(const QString& styleSheet) const { return resolveStyleTokens(styleSheet); }

void HDRMainWindow::SetGreenButtonStyle(QPushButton* button) const { GUI::IStyleResolver::SetGreenButtonStyle(button); }

void HDRMainWindow::SetGreenButtonStyleFromMainColor(QPushButton* button) const {
    GUI::IStyleResolver::SetGreenButtonStyleFromMainColor(button);
}

void HDRMainWindow::CountUsage(const QString& counter, int amount) {
    if (m_pHDRStatistic) m_pHDRStatistic->Count(counter, amount);
}

void HDRMainWindow::ReportUsageEvent(const QString& code) { reportUsage(code); }

void HDRMainWindow::SetRedButtonStyle(QPushButton* button) const { setRedButtonStyle(button); }

QString HDRMainWindow::UserSettingsPath() const { return m_Paths.userSettings; }

QWidget* HDRMainWindow::MainWindowWidget() const { return const_cast<HDRMainWindow*>(this); }

bool HDRMainWindow::IsInfoWindowActionChecked() const { return showInfoAct && showInfoAct->isChecked(); }

void HDRMainWindow::SetInfoDockVisible(bool visible) { setInfoDockVisible(visible); }

void HDRMainWindow::ShowInfoClickedExternal(bool show) { showInfoClickedExternal(show); }

QString HDRMainWindow::InfoDockHtml() const { return m_pInfoDockWidget ? m_pInfoDockWidget->infoText() : QString(); }

void HDRMainWindow::SetInfoDockText(const QString& html) {
    if (m_pInfoDockWidget) m_pInfoDockWidget->setInfoText(html);
}

void HDRMainWindow::HideInfoDock() {
    if (m_pInfoDockWidget) m_pInfoDockWidget->hide();
}

void HDRMainWindow::SetPreviewSliderText(const QString& text) {
    if (m_pImagePreview) m_pImagePreview->setSliderText(text);
}

// ---- Window-level commands ----------------------------------------------------------------

void HDRMainWindow::exit() {
    std::cout << "HDRMainWindow::exit()" << std::endl;
    close();
}

void HDRMainWindow::statistic() {
    if (m_pStatisticWindow) m_pStatisticWindow->exec();
}

void HDRMainWindow::resetWindowState() { restoreDefaultWindowState(); }

void HDRMainWindow::resetInterfaceSettings() {
    const bool wide = MP_UI_GetScreenWidth() >= 3840;
    if (GUI::SettingsProvider().AlwaysShowSecurityQueries()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Interface zurücksetzen"),
                          tr("Sollen alle Interfaceeinstellungen auf Standardwerte zurückgesetzt werden?"), tr("Ja"),
                          tr("Nein"));
        box.setStyleSheet(wide ? "QPushButton{min-width:110px; min-height: 30px}"
                               : "QPushButton{min-width:80px; min-height: 20px}");
        GUI::ExecMessageBox(box);
        if (!box.isYesClicked()) return;
    }
    QFile::remove(m_Paths.userSettings + "stylecode.ini");
    m_DamagedIniFiles.remove("stylecode.ini");
    m_Style.code = StyleCodeFromFolderSettings();
    m_Style.color = StyleColorFromFolderSettings();
    m_Style.border = StyleBorderFromFolderSettings();
    m_Style.fontSize = StyleFontSizeFromFolderSettings();
    m_Style.fontFamily = StyleFontFamilyFromFolderSettings();
    setStyleSheetFromCSS();
    updateStyleMenu();
    if (fontSize3Act) fontSize3Act->trigger();
    if (restoreDefaultWindowStateAct) restoreDefaultWindowStateAct->trigger();
}

void HDRMainWindow::showInfoClicked() {
    if (m_pInfoDockWidget)
        m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
}

void HDRMainWindow::showInfoClickedExternal(bool bShow) {
    if (showInfoAct) showInfoAct->setChecked(bShow);
}

void HDRMainWindow::infoDockClosed() {
    if (showInfoAct) showInfoAct->setChecked(false);
}

void HDRMainWindow::showExifClicked() {
    if (!m_pExifDock) return;
    if (showExifAct->isChecked() && m_pHDRStatistic) m_pHDRStatistic->Count("m_iExifViewed", 1);
    m_pExifDock->setVisible(showExifAct->isChecked());
}

void HDRMainWindow::exifDockClosed() {
    if (showExifAct) showExifAct->setChecked(false);
}

void HDRMainWindow::showHistogramClicked() {
    QObject* from = sender();
    if (m_pHistogramDock && (from == showHistogramAct || from == showHistogramMenuAct)) {
        auto* action = static_cast<QAction*>(from);
        QAction* other = from == showHistogramAct ? showHistogramMenuAct : showHistogramAct;
        other->setChecked(action->isChecked());
        m_pHistogramDock->setVisible(action->isChecked());
    }
    if (m_pHistogramDock && m_pHistogramDock->isVisible() && m_pHDRStatistic)
        m_pHDRStatistic->Count("m_iHistogramViewed", 1);
}

void HDRMainWindow::histogramDockClosed() {
    if (showHistogramAct) showHistogramAct->setChecked(false);
    if (showHistogramMenuAct) showHistogramMenuAct->setChecked(false);
}

void HDRMainWindow::OnCompareWindowAct() {
    if (!m_pCompareDock) return;
    m_pCompareDock->setVisible(compareWindowAct->isChecked());
    if (m_pCompareDock->isVisible() && m_pHDRStatistic) m_pHDRStatistic->Count("m_iCompareWindowViewed", 1);
}

void HDRMainWindow::panoramaView() {
    if (!m_pPanoramaView) return;
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iPanoramaViewerOpened", 1);
    m_pPanoramaView->exec();
}

void HDRMainWindow::OnCompareWindowClosed() {
    if (compareWindowAct) compareWindowAct->setChecked(false);
}

void HDRMainWindow::OnTimelineWindowAct() {
    if (m_pTimelineDock) m_pTimelineDock->setVisible(timelineWindowAct->isChecked());
}

void HDRMainWindow::OnTimelineWindowClosed() {
    if (timelineWindowAct) timelineWindowAct->setChecked(false);
}
