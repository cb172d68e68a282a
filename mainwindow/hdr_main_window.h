// The application's one top-level window. It is built once at start-up, in a fixed and timed
// order: link, add-on and product information, usage statistics, style, options window, actions,
// menus and tool bars, every dock and module window, the central image view and the keyboard
// shortcuts; then it lays itself out from "window.ini". It owns the look of the interface (style
// tokens and style sheets), the small per-user settings files and the usage counters.
#pragma once

#include <functional>
#include <memory>

#include <FreeImage.h>

#include <QHash>
#include <QMainWindow>
#include <QMutex>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWaitCondition>
#include <functional>

#include "addon_information.h"
#include "app/progress.h"
#include "gui_services.h"
#include "gui_style.h"
#include "gui_window_services.h"
#include "window_stand_ins.h"
#include "window_state.h"

class QAction;
class QDateTime;
class QDragEnterEvent;
class QDropEvent;
class QImage;
class QMenu;
class QPixmap;
class QPushButton;
class QShortcut;
class QToolBar;
class CShortcutTable;
class HDRStatistic;
class ThreadSafePixmap;
class CExposureSeries;
class CProjectFiles;
class CRecoveryOffer;
class CUndoPoints;
class IProjectFilesHost;
class IRecoveryHost;
class IUndoPointsHost;
struct SExp;
struct SCropData;
typedef QVector<SExp> VecSExp;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

class HDRExposureDockWidget;
class HDROperatorDockWidget;
class HDRExifDockwidget;
class HDRHistogramDockWidget;
class HDRPostProcessingDockWidget;
class HDRPresetsDockWidget;
class HDRInfoDockWidget;
class CCompareDockWidget;
class HDRTimelineDockWidget;
class HDROptionsWindow;
class HDRRAWDevelopmentWindow;
class HDRWelcomeWindow;
class HDRAboutWindow;
class HDRShortcutWindow;
class HDRRawformatWindow;
class HDRTMStyleWindow;
class HDRGrainDefaultWindow;
class HDRGradientWindow;
class HDRStyleSelectWindow;
class HDRPanoramaView;
class HDRHistoryView;
class CDownloads;
class CResultPrinter;
class CTextureLibrary;
class CAnimationExport;
class CVideoFrames;
class CExposureExports;
class CResultSaver;
class HDRAlgorithmBrowser;
class CGeometryPainter;
class CStencilPainter;
class CSequencePlayer;
class CRawModule;
class CSelectivePainter;
class CColorModule;
class CSRCompareWindow;
class CTextureSelector;
class HDRStatisticWindow;
class HDRBenchmarkWindow;
class CCropWindow;
class HDRBatchWindow;
class HDRPresetCombineWindow;
class HDRImagePreview;
class HDRPresetGroupBox;
class IPPTextureChooser;
class IPPGeometryEditor;
class IPPGradientChooser;
class IPPStencilStore;
class CPostProcessing;
class CExposure;
class IExposure;
class ISeriesHost;
class CPresetsDockHosts;
class QDialog;
class CFinishingDockHosts;
class CModuleHosts;
class CMainWindowSeriesHost;
class CWindowProjectHost;
class CWindowUndoHost;

class HDRMainWindow : public QMainWindow, public GUI::IWindowServices, public GUI::IMainWindowServices {
    Q_OBJECT
    // The window's adapters towards its docks, modules and collaborators.
    friend class CPresetsDockHosts;
    friend class CFinishingDockHosts;
    friend class CModuleHosts;
    friend class CMainWindowSeriesHost;
    friend class CWindowProjectHost;
    friend class CWindowUndoHost;

public:
    // openCLFailed: the OpenCL set-up at start-up failed; commandLine: the program's arguments
    // as one string; operatingSystem: the system description logged at start-up.
    HDRMainWindow(bool openCLFailed, const QString& commandLine, const QString& operatingSystem);
    // The same with the program's arguments as a list (see app/instance_arguments.h).
    HDRMainWindow(bool openCLFailed, const QStringList& arguments, const QString& operatingSystem);
    ~HDRMainWindow() override;

    QString getUserSettingsPath() const { return m_Paths.userSettings; }

    // The window's plain state (window_state.h): the session's folders and the hand-over's
    // paths, the facts of this start, the open document, the style settings.
    SSessionPaths& sessionPaths() { return m_Paths; }
    const SSessionPaths& sessionPaths() const { return m_Paths; }
    SStartupFacts& startupFacts() { return m_Start; }
    const SStartupFacts& startupFacts() const { return m_Start; }
    SDocumentState& documentState() { return m_Document; }
    const SDocumentState& documentState() const { return m_Document; }
    SStyleSettings& styleSettings() { return m_Style; }
    const SStyleSettings& styleSettings() const { return m_Style; }

    // The open exposure series, null when none. Another series forgets the exposure displayed
    // from the last one.
    CExposureSeries* exposureSeries() const { return m_pExposureSeries; }
    void setExposureSeries(CExposureSeries* series);
    // The post-processing applied to the image (the selected tile's), null when none.
    CPostProcessing* appliedPostProcessing() const { return m_pPostProcessing; }
    void setAppliedPostProcessing(CPostProcessing* pPostProcessing) { m_pPostProcessing = pPostProcessing; }
    // The exposure the preview shows, as colour image or as weight map; null for the merged image.
    CExposure* displayedExposure() const { return m_pDisplayedExposure; }
    bool isDisplayedExposureColour() const { return m_bDisplayedExposureColour; }
    // The usage counters, null until they are read at start-up.
    HDRStatistic* usageStatistic() const { return m_pHDRStatistic; }
    // Merges of the current series so far (the series' host counts them).
    quint64 mergeCount() const { return m_uMergeCount; }
    // The file dialogs' filters, the window's texts, the family's other programs and the add-on
    // slots (0..kAddonSlotCount-1; window_state.h, addon_information.h).
    const SFileFilters& fileFilters() const { return m_Filters; }
    SWindowTexts& windowTexts() { return m_Texts; }
    const SWindowTexts& windowTexts() const { return m_Texts; }
    SSiblingPrograms& siblingPrograms() { return m_Siblings; }
    SAddonInformation& addonInformation(int slot) { return m_AddonInformation[slot]; }
    // The stand-ins of the window's modal questions, file dialogs and modal runs
    // (window_stand_ins.h); none in the program.
    CWindowStandIns& standIns() { return m_StandIns; }
    const CWindowStandIns& standIns() const { return m_StandIns; }

    // The history folder ("History/" of the settings folder; its files in history_store.h).
    QString getHistoryPath() const;

    // ---- Collaborators ----------------------------------------------------------------------
    // The downloads of the version list and the statistics text (downloads.h).
    CDownloads& downloads() const { return *m_pDownloads; }
    // Printing of the image shown now (result_printer.h).
    CResultPrinter& printer() const { return *m_pPrinter; }
    // The texture slots, user textures and texture database (texture_library.h).
    CTextureLibrary& textures() const { return *m_pTextures; }
    // The web animation and the animation video (animation_export.h).
    CAnimationExport& animationExport() const { return *m_pAnimationExport; }
    // A video opened as an image sequence (video_frames.h).
    CVideoFrames& videoFrames() const { return *m_pVideoFrames; }
    // The graded series and the layer files derived from the series (exposure_exports.h).
    CExposureExports& exposureExports() const { return *m_pExposureExports; }
    // Saving the result and sending it to other programs (result_saver.h).
    CResultSaver& resultSaver() const { return *m_pResultSaver; }

    // ---- File dialogs of the texture library, the image and curve choosers -----------------
    // (hdr_main_window_dialogs.cpp) Each returns the chosen file, empty when cancelled. They
    // start in the last dialog folder, or in the options' folder for their kind of file when one
    // is set; only without that folder does a choice become the next last dialog folder.
    QString selectTextureDatabaseSaveFile();
    QString selectTextureDatabaseOpenFile();
    QString selectImageFileToOpen();
    QString selectCurveFileToOpen();
    QString selectCurveFileToSave();
    // The open dialog of these choices (a stand-in answers in its place when one is installed).
    QString askOpenFileName(const QString& caption, const QString& folder, const QString& filter);
    QString getHomepageURL() const { return m_Texts.homepageURL; }
    bool isFilterMode() const {
        return m_Start.pluginType == QLatin1String("FILTER") || m_Start.startMode == QLatin1String("FILTER");
    }
    // The action of a member name ("loadImageAct"), as "shortcuts.ini" names them; null otherwise.
    QAction* actionByName(const QString& name) const { return m_ActionsByName.value(name, nullptr); }
    QString actionName(QAction* action) const { return m_ActionsByName.key(action); }

    // ---- Style engine -----------------------------------------------------------------------
    // The text with every style token replaced by the value of the current style; also sets the
    // engine's four display colours.
    QString resolveStyleTokens(const QString& styleSheet) const;
    QString replaceStyleColorTokens(const QString& styleSheet, int r, int g, int b, bool rounded) const;
    // The base colour of a style code (the colour only matters for the free style, 99).
    static void styleBaseColor(int code, int color, int& r, int& g, int& b);
    void setStyleSheetFromCSS();
    void storeStyleSettings(int code, int color, bool rounded, int fontSizeIndex, const QString& family);
    int StyleCodeFromFolderSettings();
    int StyleColorFromFolderSettings();
    bool StyleBorderFromFolderSettings();
    int StyleFontSizeFromFolderSettings();
    QString StyleFontFamilyFromFolderSettings();
    void updateStyleMenu();
    void updateFontMenuTitle();
    void updateFontSizeMenu();
    void updateSendToMenuStyle();
    // The twelve send-to actions take the editor names of the options window.
    void updateSendToActionTexts();
    // Selects external editor `index` (0..11) in the options and sends the result to it.
    void sendResultImageToEditor(int index);
    void setGreenButtonStyle(QPushButton* button);
    void setRedButtonStyle(QPushButton* button) const;

    // ---- Per-user settings stores -----------------------------------------------------------
    void saveCollapsibleState(const QString& key, bool open);
    bool loadCollapsibleState(const QString& key);
    bool hasCollapsibleState(const QString& key);
    void setLastSaveValue(QString value, const QString& key, bool folderOnly);
    QString getLastSaveValue(const QString& key);
    void setLastFileFilter(const QString& filter);
    void setLastVideoFileFilter(const QString& filter);
    QString getLastFileFilter();
    QString getLastVideoFileFilter();

    // ---- Add-on, link and family information ------------------------------------------------
    bool isAddonAccepted(int slot) const;
    QString getAddonPPXml(int slot) const;
    QString getAddonPresets(int slot) const;
    void restoreSelectedExternalProduct();
    void LoadAllLinkIniInformation();
    void buildStartPage();
    void LoadAllProductSeriesIniInformation();
    void removeUnusedAddonFiles();
    void loadAllAddons();
    void saveSelectedExternalProduct(int index);

    // ---- Actions, menus, tool bars, shortcuts ----------------------------------------------
    void createActions();
    void createMenus();
    void createToolBars();
    void updateToolBar(bool full);
    void createShortCuts();
    // Enables an action unless the command behind it does not exist in this build.
    void enableAction(QAction* action, bool enabled);
    bool isActionAvailable(QAction* action) const { return action && !m_UnavailableActions.contains(action); }

    // ---- Pixmaps and current images ---------------------------------------------------------
    void createPixmapFromRGB48(QPixmap& target, const quint16* pRGB48, int width, int height);
    quint16* getCurrentImage(int& width, int& height);
    quint16* getHDRImage(int& width, int& height);
    quint16* getMasterImage(int& width, int& height);
    quint16* getPostProcessedImage(int& width, int& height);
    QPixmap getSourceImagePixmap();
    QPixmap getResultImagePixmap();
    int getProgressDelay() const;
    // Records that the cached post-processing result was just computed for pPostProcessing from
    // the current series; the accessors hand it out only while that still holds.
    void notePostProcessingResult(const CPostProcessing* pPostProcessing);
    bool isPostProcessingResultCurrent() const;
    // Loads an image file and shows it in the central image view; false when it cannot be read.
    bool showImageFile(const QString& path, QString* error = nullptr);

    // ---- Opening image files (hdr_main_window_open.cpp) -------------------------------------
    // Names that are never images (".ini", ".txt", ".xmp", ...), by their ending in any case.
    static bool isSkippedImageName(const QString& path);
    // The usage event of a file's format, by its ending ("0051_Format_jpg", "0099_Format_unknown").
    static QString formatUsageEvent(const QString& path);
    // The last usage event reported.
    QString lastUsageEvent() const { return m_sLastUsageEvent; }
    // The options window's single-image and series folders (empty when not set).
    QString optionsSingleImagePath() const;
    QString optionsSeriesPath() const;
    // The current series' result in the central view, fitted.
    void showSeriesInPreview();

    // ---- Image stacking (hdr_main_window_stacking.cpp) --------------------------------------
    // Asks for the frame kind and the frames, stacks them and saves the result; the path of the
    // last written file, empty when nothing was saved.
    QString stackImageSequence();

    // ---- Work modes, layout, title, workspace -----------------------------------------------
    void setDockMode(int mode);
    void hideWorkspaceDocks();
    void saveRestoreWindowState(bool bSave);
    void setInfoDockVisible(bool bChecked);
    void updateWindowTitle();
    void showWorkspaceAfterLoad(bool fromProject, bool projectInPostProcessing);

    // An image file at exactly width x height as RGB48 (CTextureLibrary::loadImageToRGB48).
    int loadImageToRGB48(const QString& file, int width, int height, quint16* destination, int* widthOut,
                         int* heightOut, bool showProgress);

    // ---- Image file helpers (hdr_main_window_imagefiles.cpp) --------------------------------
    // Turns a bitmap upright by its EXIF orientation when the load options ask for it (the
    // bitmap given is freed when a turned copy is returned); the tag then reads "upright".
    FIBITMAP* applyExifOrientation(FIBITMAP* bitmap);
    // An image file rescaled to width x height as 16-bit grey ((R + G + B) / 3): 0, or -2, -7,
    // -8 as loadImageToRGB48, -1 when it cannot be loaded (the target is then untouched).
    int loadImageToMono16(const QString& file, int width, int height, quint16* destination);
    // Gradient preset 1..56 at width x height into a 16-bit map: mode 0 replaces, 1 keeps the
    // larger, 2 the smaller value.
    void createGradientFromPreset(int preset, quint16* destination, int width, int height, int mode);

    // ---- Series checks (hdr_main_window_analysis.cpp) ---------------------------------------
    // Sharpness of an image inside [x0, x1) x [y0, y1), weighted by its detail map.
    static double calcRegionSharpness(const quint16* image, const quint16* detail, int width, int height, int x0,
                                      int x1, int y0, int y1);
    // Mean of a weight map's samples (0..65535).
    static double calcWeightSignificance(const quint16* map, int width, int height);

    // ---- Project files, undo points and the recovery offer ------------------------------------
    // The collaborators the window owns: the project container (project_files.h), the undo
    // points (undo_points.h) and the start-up recovery offer (recovery_offer.h). The window hosts
    // them in hdr_main_window_project.cpp, _undo.cpp and _recovery.cpp; the project commands and
    // the project reset are in hdr_main_window_project.cpp.
    CProjectFiles& projectFiles() { return *m_pProjectFiles; }
    CUndoPoints& undoPoints() { return *m_pUndoPoints; }
    CRecoveryOffer& recoveryOffer() { return *m_pRecoveryOffer; }
    // 1 saved ("Ja"), 0 not saved ("Nein", or nothing to ask), -1 cancelled ("Abbrechen").
    int askSaveProject();
    // Writes the project to path when there is one to save; true then (also when it failed).
    bool saveRecoveryProject(const QString& path);
    // The undo points as the docks reach them (see CUndoPoints): save and load a point, the
    // level shown on getUndoAct and its icon, the level and the calculations since the last point.
    bool saveUndoPoint();
    bool loadUndoPoint(int index);
    void updateUndoLoadAction(int level);
    int undoLevel() const;
    int calculationsSinceUndo() const;
    // The timeline window is open exactly when the timeline holds entries.
    void syncTimelineAction();
    // What the project, undo and recovery hosts ask of the actions: the project has unsaved
    // changes exactly while the save action is enabled; the undo-load action's state and its
    // icon for an undo level (-1: none); the timeline window opened through its action.
    bool isProjectModified() const;
    void setProjectModified(bool modified);
    void enableUndoLoadAction(bool enabled);
    void showUndoLoadLevel(int level);
    void openTimelineWindow();

private:
    void createProjectCollaborators();
    void createUndoPoints();
    void createRecoveryOffer();
    std::unique_ptr<IProjectFilesHost> m_pProjectHost;
    std::unique_ptr<CProjectFiles> m_pProjectFiles;
    std::unique_ptr<IUndoPointsHost> m_pUndoHost;
    std::unique_ptr<CUndoPoints> m_pUndoPoints;
    std::unique_ptr<IRecoveryHost> m_pRecoveryHost;
    std::unique_ptr<CRecoveryOffer> m_pRecoveryOffer;

public:
    // ---- Re-render and display (hdr_main_window_display.cpp) --------------------------------
    // Shows the series after a change of it: the displayed exposure again (bKeepSelected) or the
    // merged image, the exposure dock and the result actions.
    void updateExposureDisplay(bool bKeepSelected, bool bRepaint, bool bRefreshDock);
    // Draws the histogram of pSource (or of the post-processing result with bFromResult) into
    // the histogram dock (bToDock) or the central preview, and the histogram action's icon.
    void renderHistogram(IExposure* pSource, bool bFromResult, int width, int height, bool bToDock);
    void refreshCompareDock();
    void fitPreviewToScreenOnce();
    // The busy count shared by the calculations of the window (0 when none runs) and how often
    // the outermost one has restarted the presets dock's tile timer.
    static int busyCount();
    static int busyTimerRestarts();
    // ---- Series commands (hdr_main_window_commands.cpp) --------------------------------------
    // A calculation of the window: while any runs the presets dock's tile timer is stopped; the
    // outermost one starts it again after 20 ms, on every way out.
    class BusyBracket {
    public:
        explicit BusyBracket(HDRMainWindow* window);
        ~BusyBracket();
        BusyBracket(const BusyBracket&) = delete;
        BusyBracket& operator=(const BusyBracket&) = delete;

    private:
        HDRPresetsDockWidget* m_pPresets;
    };
    // The filter of the whole application: tool tips while the options switch them off, wheels
    // over plain combo boxes, Escape in the full-screen view.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The exposure dock is not hidden (series mode).
    bool isSeriesDockShown() const;
    // Copies the operator dock's operator name and parameters into the series.
    void prepareExposureSeries();
    // The window as the series' host (hdr_main_window_host.cpp).
    void installSeriesHost();
    void removeSeriesHost();

    // Whether the window is in post-processing mode (the post-processing action checked).
    bool isPostProcessingMode() const;
    // The image shown now recomputed for the current mode: the post-processing result of the
    // applied preset in post-processing mode, else the series' merged image.
    void recomputeCurrentImage(bool bSeries);
    // The module windows the post-processing dock works with, as the dock's interfaces.
    IPPTextureChooser* textureChooser() const;
    IPPGeometryEditor* geometryEditor() const;
    IPPGradientChooser* gradientChooser() const;
    IPPStencilStore* stencilStore() const;

    // ---- Services of the application shell -------------------------------------------------
    // The arguments of this start (bStartup) or of a later start handed over by it
    // (hdr_main_window_cmdline.cpp): a project, a hand-over file of a host or image files.
    void interpretCommandLine(const QStringList& arguments, bool bStartup);
    // Writes the result image through the result writer; true when the file was written.
    bool writeResultImage(const QString& file, const quint16* pixels, int quality, bool fromSeries,
                          const float* prepared32, int width, int height, const QString& metaSourceFile,
                          const SCropData* crop);
    // The crop size of a record for the current series' full size (0 x 0 without a series; see
    // resultcrop.h).
    void getCropSize(SCropData* crop, int* cropWidth, int* cropHeight);
    // Whether a save from the dialog first runs the crop window (the options' automatic switch
    // "m_pAutoSaveImageCropWindowCheckBox"; a stand-in answers in its place when installed).
    bool cropWindowBeforeSave() const;
    // Sends the result back to the host of the hand-over (see hdr_main_window_save.cpp).
    Q_INVOKABLE void exportToHostApplication();
    // The default result name.
    QString resultFileName() const;
    // Switches the preview mode for a save through the central preview's button (directly
    // without the preview); the image is computed again at the new size.
    void setPreviewModeForSave(bool bEnabled);
    // A check box of the options ("automatics/..."), read from the options file in the settings
    // folder; defaultValue when the file does not hold the key.
    bool optionChecked(const QString& key, bool defaultValue) const;
    // The host application of the hand-over ("Lightroom", "Photoshop", "Photoshop Elements",
    // "none"); shows the matching export buttons of the docks.
    void setImportApplication(const QString& application, const QString& mode);

    // ---- History (hdr_main_window_history.cpp, files in history_store.h) -------------------
    // Records the open work: a project entry after a save, an image entry after a series was
    // built from image files. Nothing in batch mode or while the recording is switched off.
    void writeHistoryEntry(bool isProject);
    // Appends the usable entry files, oldest first, by kind (see CHistoryStore::createLists).
    void CreateHistoryLists(QStringList* projects, QStringList* images, bool wantProjectEntries,
                            bool wantImageEntries, bool withProgress);
    void clearHistory();

    // ---- Grey savers (hdr_main_window_masks.cpp) -------------------------------------------
    // Each asks for a file (8-bit TIFF/JPEG, 16-bit TIFF/PNG) and writes a grey picture: the
    // green samples of the series' depth map (nothing without one), an RGB48 focus-peaking mask
    // as it is, a Mono16 mask in all three channels. The caller's buffer is only read.
    Q_INVOKABLE void saveDepthMap();
    void saveFocusPeakingMask(int width, int height, const quint16* pixels);
    void saveMask(int width, int height, const quint16* mask);
    // The save dialog of the savers and exports (caption, default path, filter list, preselected
    // filter in and chosen filter out); a stand-in answers in its place when one is installed.
    QString askSaveFileName(const QString& caption, const QString& path, const QString& filter,
                            QString* selectedFilter);

    // Prints the image shown now, at full size, on one page (result_printer.h).
    void printResultImage();

    // The before-and-after wipe of the current picture as a QuickTime movie (animation_export.h).
    void createAnimationVideo(int quality, const QString& author, const QString& title);
    // ---- Drops, history entries, derived exports, video frames ------------------------------
    // Opens a history entry ("hist_%09d.ini"): its project, or its images as a series. No new
    // history entry is written meanwhile.
    void loadFromHistory(const QString& entryPath);
    // Hands a document over to an opening operation ("openProject", "loadImage",
    // "loadExposureLatitude", "interpretCommandLine", "importAddon", "browseFolder").
    void openDocument(const QString& operation, const QStringList& arguments);
    // The drag-enter handler accepts every drag that carries URLs; the drop opens one of them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The web animation of the result and the image before post-processing (animation_export.h).
    void createWebAnimation(int quality, QString author, QString title);

    // ---- GUI::IWindowServices and GUI::IMainWindowServices ---------------------------------
    QString ResolveStyleTokens(const QString& styleSheet) const override;
    void SetGreenButtonStyle(QPushButton* button) const override;
    void SetGreenButtonStyleFromMainColor(QPushButton* button) const override;
    void CountUsage(const QString& counter, int amount = 1) override;
    void ReportUsageEvent(const QString& code) override;
    void SetRedButtonStyle(QPushButton* button) const override;
    QString UserSettingsPath() const override;
    QWidget* MainWindowWidget() const override;
    bool IsInfoWindowActionChecked() const override;
    void SetInfoDockVisible(bool visible) override;
    void ShowInfoClickedExternal(bool show) override;
    QString InfoDockHtml() const override;
    void SetInfoDockText(const QString& html) override;
    void HideInfoDock() override;
    void SetPreviewSliderText(const QString& text) override;

signals:

public slots:
    void receiveMessage(QString message);
    void SelectedQuorvaneComboBoxChanged(int index);
    void dockVisibilityChanged(bool visible);
    void highlightPostProcessingDockWidget();
    void restoreDefaultWindowState();
    void showFullscreenClicked();
    void frameColorClicked(bool bAmbient);
    void styleSheetActClicked();
    void loadImageFromAction();
    void loadExposureLatitudeFromAction(QStringList FilePaths = QStringList(), bool bForceNewProject = true);
    // Opens one image as a series of one; with no path the file dialog asks for it.
    void loadImage(QString FilePath = QString(), bool bForceNewProject = true);
    // Opens the paths (or those chosen in the dialog) as an exposure series.
    void loadExposureLatitude(QStringList FilePaths = QStringList(), bool bForceNewProject = true);
    // Loads chosen entries into a series and shows it.
    void loadExposureLatitudeVecSExp(VecSExp& vSExp, bool bForceNewProject = true);
    // Opens a project file (empty: asks with a dialog). A file that cannot be opened is refused
    // before the open project is discarded.
    void openProject(QString FilePath = QString());
    void openProjectFromAction();
    // Saves the result image under FilePath (empty: asks with the save dialog); bSendTo marks a
    // save on the way to another program. True when a file was written.
    bool saveResultImage(QString FilePath = QString(), bool bSendTo = false);
    void saveResultImageFromAction();
    // Sends the result to the options' current editor in the options' format and place; asks for
    // the program first when the editor has none.
    void sendResultImageTo();
    // The send-to menu's entries: select external editor 1..12 in the options and send to it.
    // The manual (PDF in help/ of the current folder), the home page and the logo button: opened
    // through the desktop's default programs.
    void help();
    void homepage();
    void OpenHomepage();
    void mervaleLogo();
    // The path of the manual for the current language.
    QString helpFilePath() const;
    // The update notice, also when the running version is current.
    void updateCheckOnMenu();
    void sendResultImageToNo1Action();
    void sendResultImageToNo2Action();
    void sendResultImageToNo3Action();
    void sendResultImageToNo4Action();
    void sendResultImageToNo5Action();
    void sendResultImageToNo6Action();
    void sendResultImageToNo7Action();
    void sendResultImageToNo8Action();
    void sendResultImageToNo9Action();
    void sendResultImageToNo10Action();
    void sendResultImageToNo11Action();
    void sendResultImageToNo12Action();
    void exit();
    void statistic();
    void resetWindowState();
    void resetInterfaceSettings();
    void showInfoClicked();
    void showInfoClickedExternal(bool bShow);
    void infoDockClosed();
    void showExifClicked();
    void exifDockClosed();
    void showHistogramClicked();
    void histogramDockClosed();
    void OnCompareWindowAct();
    void OnCompareWindowClosed();
    // Opens the panorama viewer over the current image (modal).
    void panoramaView();
    void OnTimelineWindowAct();
    void OnTimelineWindowClosed();
    // Undo points: save one and check the space; restore and drop the newest; delete all
    // undo folders (the program's close).
    void setUndo();
    void getUndo();
    void clearUndo();
    // The series load options dialog and the supported RAW cameras window, run modally.
    void rawDevelopment();
    // Opens the RAW development module, after an automatic undo point when the options ask for one.
    void rawModule();
    void rawformat();
    // The about window and the shortcut list, run modally (through the dialog seam).
    void about();
    void shortcut();
    // The exposure dock's series checks.
    void analyseExposureSeries();
    void removeNonSignificantImages();
    // Discards the current project; false when the user cancelled the save question (or the
    // save that the user asked for failed) and the project stays open.
    bool resetProject();
    bool newProject();
    void saveProject();
    void saveProjectAs();
    // Re-render and display.
    void updateCurrentPostProcessing();
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox, bool bPreview);
    void displayExposureColour(CExposure* pExposure);
    void displayExposureWeightmap(CExposure* pExposure);
    void showResultImage();
    void updateHistogram();
    void showHistogram();
    // The central preview's tool-bar row, its save button and the presets dock's combiner
    // (hdr_main_window_preview.cpp).
    void previewModeToggled(bool bEnabled);
    void realTimeModeToggled(bool bEnabled);
    void refreshClicked();
    void showLimitsClicked();
    void Mirror();
    void Flip();
    void RotateLeft();
    void RotateRight();
    void OnImageCrop();
    // The series crop rectangle of a record (left, right, top, bottom; right and bottom
    // exclusive), widened to 500 pixels: 0, -9 when widened, -2 without record or series.
    qint32 CalcCropRectCoordsFromCropData(SCropData* CropData, qint32* x1, qint32* x2, qint32* y1, qint32* y2);
    // Crops every exposure of the series to that rectangle; false (with a message, the series
    // unchanged) when the memory for the crop cannot be had, or without record or series.
    bool CropExposureSeriesFromCropData(SCropData* CropData);
    void presetCombineClicked();
    // The image loader of every module: the bitmap of a file (JPEGs upright by their EXIF
    // orientation, RAW files developed) or null; RAWPrvLum, when given, receives the mean
    // luminance of a RAW file's embedded preview (-1 when none was measured).
    FIBITMAP* LoadImageToFiBitmap(QString FilePath, float* RAWPrvLum);
    // Series commands (hdr_main_window_commands.cpp).
    void recalculateHDR(bool bShow, bool bFlag);
    void activateExposure(CExposure* pExposure, bool bActive);
    void syntheticExposure(CExposure* pExposure);
    void deleteExposure(CExposure* pExposure);
    void globalWeightChanged(CExposure* pExposure, f32 fGlobalWeight);
    void synExposureValueChanged(CExposure* pExposure, f32 fExposureValue);
    void operatorUpdated();
    void operatorUpdatedForced();
    void showHeatmapClicked();
    void geometryClicked();
    void editExposureLatitude();
    void editWeightMaps(bool bToolBarPaintVisible);
    void editWeightMaps();
    void postProcessing();
    void rawDevelopmentActionClicked();
    void properties();
    void resetGfxCalcSettings();
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox);
    void reverseExposureOrder();
    void activateEveryNthExposure(int n);
    void activateAllExposures();
    // Runs the image-stacking dialog and offers to open its result (hdr_main_window_drop.cpp).
    void loadAndStackImages();
    // A bracketed series of graded copies of the current image, and the layer files of the
    // series' exposures (exposure_exports.h).
    void createExposureSeriesFromAction();
    void exportExposureSeriesFromAction();

protected:
    void recalcSeriesAfterCheck();
    void closeEvent(QCloseEvent* event) override;

private:
    SSessionPaths m_Paths;
    SStartupFacts m_Start;
    SDocumentState m_Document;
    SStyleSettings m_Style;
    CExposureSeries* m_pExposureSeries = nullptr;
    CPostProcessing* m_pPostProcessing = nullptr;
    CExposure* m_pDisplayedExposure = nullptr;
    bool m_bDisplayedExposureColour = true;
    HDRStatistic* m_pHDRStatistic = nullptr;
    quint64 m_uMergeCount = 0;
    SFileFilters m_Filters;
    CWindowStandIns m_StandIns;
    SWindowTexts m_Texts;
    SSiblingPrograms m_Siblings;
    SAddonInformation m_AddonInformation[kAddonSlotCount];
    // The entries of the font-family menu: the family names and their actions (0: the default font).
    QString m_FontFamilyNames[100];
    QAction* m_FontFamilyActions[100] = {};
    // Full-screen memory: geometry, maximised flag and the visibility of ten docks and bars.
    QRect m_FullscreenGeometry;
    bool m_bFullscreenMaximized = false;
    bool m_bFullscreenVisible[10] = {};

    // Docks and windows reached from outside the window by their object names.
    HDRExposureDockWidget* m_pExposureSeriesDock = nullptr;
    HDROperatorDockWidget* m_pHDROperatorDock = nullptr;
    HDRPostProcessingDockWidget* m_pPostProcessingDockWidget = nullptr;
    HDRPresetsDockWidget* m_pPresetsDockWidget = nullptr;
    CCompareDockWidget* m_pCompareDock = nullptr;
    HDRTimelineDockWidget* m_pTimelineDock = nullptr;
    HDROptionsWindow* m_pOptionsWindow = nullptr;
    HDRRAWDevelopmentWindow* m_pRAWDevelopmentWindow = nullptr;
    HDRImagePreview* m_pImagePreview = nullptr;
    HDRExifDockwidget* m_pExifDock = nullptr;
    HDRHistogramDockWidget* m_pHistogramDock = nullptr;
    HDRInfoDockWidget* m_pInfoDockWidget = nullptr;
    HDRInfoDockWidget* m_pInfoDockWidgetStart = nullptr;
    HDRWelcomeWindow* m_pWelcomeWindow = nullptr;
    HDRAboutWindow* m_pAboutWindow = nullptr;
    HDRShortcutWindow* m_pShortcutWindow = nullptr;
    HDRRawformatWindow* m_pRawformatWindow = nullptr;
    HDRTMStyleWindow* m_pTMStyleWindow = nullptr;
    HDRGrainDefaultWindow* m_pGrainDefaultWindow = nullptr;
    HDRStyleSelectWindow* m_pStyleSelectWindow = nullptr;
    HDRPanoramaView* m_pPanoramaView = nullptr;
    HDRHistoryView* m_pHistoryView = nullptr;
    HDRAlgorithmBrowser* m_pAlgorithmBrowser = nullptr;
    CSequencePlayer* m_pSequencePlayer = nullptr;
    CRawModule* m_pRawModule = nullptr;
    CSelectivePainter* m_pSelectivePainter = nullptr;
    CColorModule* m_pColorModule = nullptr;
    CSRCompareWindow* m_pSRCompareWindow = nullptr;
    HDRStatisticWindow* m_pStatisticWindow = nullptr;
    HDRBenchmarkWindow* m_pBenchmarkWindow = nullptr;
    CCropWindow* m_pCropWindow = nullptr;
    HDRBatchWindow* m_pBatchWindow = nullptr;
    HDRPresetCombineWindow* m_pPresetCombineWindow = nullptr;
    HDRGradientWindow* m_pGradientWindow = nullptr;
    CGeometryPainter* m_pGeometryPainter = nullptr;
    CStencilPainter* m_pStencilPainter = nullptr;
    CTextureSelector* m_pTextureSelector = nullptr;

    // Tool bars, actions, menus and shortcuts. From outside the window an action is reached by its
    // member name (actionByName), a menu, tool bar or shortcut by its object name.
    QToolBar* m_pToolBar = nullptr;
    QToolBar* m_pToolBarImage = nullptr;

    // Actions, in the order of their creation.
    GUI::CPushButton* m_pLogoButton = nullptr;
    QAction* newProjectAct = nullptr;
    QAction* openProjectAct = nullptr;
    QAction* example1Act = nullptr;
    QAction* example2Act = nullptr;
    QAction* example3Act = nullptr;
    QAction* saveProjectAct = nullptr;
    QAction* saveProjectAsAct = nullptr;
    QAction* loadImageAct = nullptr;
    QAction* exposureSeriesBrowseAct = nullptr;
    QAction* historyShowAct = nullptr;
    QAction* saveResultImageAct = nullptr;
    QAction* printResultImageAct = nullptr;
    QAction* clipboardResultImageAct = nullptr;
    QAction* sendResultImageToQuorvaneAct = nullptr;
    GUI::CComboBox* m_pSelectedQuorvaneComboBox = nullptr;
    QAction* sendResultImageToAct = nullptr;
    QMenu* m_pSendResultImageToMenu = nullptr;
    QAction* sendResultImageToNoAct[12] = {};
    QAction* createExposureSeriesAct = nullptr;
    QAction* exportExposureSeriesAct = nullptr;
    QAction* setUndoAct = nullptr;
    QAction* getUndoAct = nullptr;
    QAction* timelineWindowAct = nullptr;
    QAction* sequencePlayerAct = nullptr;
    QAction* panoramaViewAct = nullptr;
    QAction* compareWindowAct = nullptr;
    QAction* exitAct = nullptr;
    QAction* rawModuleAct = nullptr;
    QAction* postProcessingAct = nullptr;
    QAction* rawDevelopmentAct = nullptr;
    QAction* restoreDefaultWindowStateAct = nullptr;
    QAction* propertiesAct = nullptr;
    QAction* resetInterfaceSettingsAct = nullptr;
    QAction* resetGfxCalcSettingsAct = nullptr;
    QAction* batchProcessingAct = nullptr;
    QAction* homepageAct = nullptr;
    QAction* statisticAct = nullptr;
    QAction* benchmarkAct = nullptr;
    QAction* updateCheckAct = nullptr;
    QAction* aboutAct = nullptr;
    QAction* shortcutWindowAct = nullptr;
    QAction* rawformatWindowAct = nullptr;
    QAction* showInfoAct = nullptr;
    QAction* showExifAct = nullptr;
    QAction* showHistogramAct = nullptr;
    QAction* showFullscreenAct = nullptr;
    QAction* showHistogramMenuAct = nullptr;
    QAction* styleSheet1Act = nullptr;
    QAction* styleSheet2Act = nullptr;
    QAction* styleSheet3Act = nullptr;
    QAction* styleSheet4Act = nullptr;
    QAction* styleSheet5Act = nullptr;
    QAction* styleSheet6Act = nullptr;
    QAction* styleSheet7Act = nullptr;
    QAction* styleSheetFreeAct = nullptr;
    QAction* fontSize1Act = nullptr;
    QAction* fontSize2Act = nullptr;
    QAction* fontSize3Act = nullptr;
    QAction* fontSize4Act = nullptr;
    QAction* fontSize5Act = nullptr;
    QAction* frameColorAct = nullptr;
    QAction* importAddonAct = nullptr;
    QAction* removeAddonAct = nullptr;
    QAction* infoAddonAct = nullptr;

    // Menus.
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pEditMenu = nullptr;
    QMenu* m_pViewMenu = nullptr;
    QMenu* m_pExtrasMenu = nullptr;
    QMenu* m_pInformationMenu = nullptr;
    QMenu* m_pAddonsMenu = nullptr;
    QMenu* m_pProjectMenu = nullptr;
    QMenu* m_pStyleMenu = nullptr;
    QMenu* m_pResetMenu = nullptr;
    QMenu* m_pFontFamilyMenu = nullptr;
    QMenu* m_pFontSizeMenu = nullptr;

    // Keyboard shortcuts of the preview and the post-processing dock.
    QShortcut* m_pZoomInShortcut = nullptr;
    QShortcut* m_pZoomOutShortcut = nullptr;
    QShortcut* m_pZoomFitShortcut = nullptr;
    QShortcut* m_pZoomActualSizeShortcut = nullptr;
    QShortcut* m_pRealtimeModeShortcut = nullptr;
    QShortcut* m_pMagnifierLockShortcut = nullptr;

    // What the post-processing dock, the image preview and the timeline ask of the window
    // (mainwindow/finishing_dock_hosts.h); built before the docks.
    std::unique_ptr<CFinishingDockHosts> m_pFinishingDockHosts;
    // What the docks and module windows ask of the window, handed to them where they are built.
    std::unique_ptr<CModuleHosts> m_pModuleHosts;

    void logStep(double& timer, const char* text);
    void applyLogoButtonSize();
    void createDocksAndWindows();
    void buildFileFilters();
    void applyStartTime();
    // Installs the series' stages that the post-processing run calls through its hooks.
    void installSeriesStages();

    QHash<QString, QAction*> m_ActionsByName;
    QSet<QAction*> m_UnavailableActions;
    // A request from outside is being handled; messages arriving meanwhile wait here.
    bool m_bInterpreting = false;
    QList<QStringList> m_lPendingMessages;
    void handOverFile(const QString& path, bool bStartup);
    void showLoadRefusal(const QString& text);
    void showFilterModeInfo(int text);
    // Settings files found damaged at start-up, replaced whole when next written.
    QSet<QString> m_DamagedIniFiles;
    QString m_sLastUsageEvent;
    QString m_sLastOpenError;
    QString m_sBrowserSourceFolder;
    void countUsage(const QString& counter, int amount);
    QString askGreySaveFileName(const QString& caption, const QString& defaultName, const QString& preselected,
                                bool fromSourcePath);
    QString greySaveBaseName() const;
    void writeGreyImage(const QString& file, int width, int height, const quint16* source, int stride, int offset,
                        const QString& message, const QString& title);
    void reportUsage(const QString& event);
    QString openDialogFolder(const QString& optionsFolder);
    QString selectTextureDatabaseFile(bool save);
    // Serialises the pixmap requests of worker threads.
    // Shared sequences of the series commands.
    bool recalculateUnderProgress(bool bForce, bool bFlag);
    void forcedRerender();
    void enableRefresh(bool bEnabled);
    void stopPresetPreviewsInPostProcessing();
    int execDialog(QDialog* dialog);
    void changeExposureInput(const std::function<void()>& change);
    void operatorUpdate(bool bForced);
    void afterExposureListChange();
    void transformSeries(int kind);
    ISeriesHost* m_pSeriesHost = nullptr;
    // What the presets, exposure, compare and picker docks ask of the window (owned).
    CPresetsDockHosts* m_pPresetsDockHosts = nullptr;
    struct SResultStamp {
        const CPostProcessing* postProcessing = nullptr;
        const CExposureSeries* series = nullptr;
        quint64 mergeCount = 0;
        int width = 0, height = 0;
        bool valid = false;
    } m_ResultStamp;

    // Collaborators, built in the constructor.
    std::unique_ptr<CDownloads> m_pDownloads;
    std::unique_ptr<CResultPrinter> m_pPrinter;
    std::unique_ptr<CTextureLibrary> m_pTextures;
    std::unique_ptr<CAnimationExport> m_pAnimationExport;
    std::unique_ptr<CVideoFrames> m_pVideoFrames;
    std::unique_ptr<CExposureExports> m_pExposureExports;
    std::unique_ptr<CResultSaver> m_pResultSaver;
    void createPrinter();          // hdr_main_window_print.cpp
    void createAnimationExport();  // hdr_main_window_animation.cpp
    void createVideoFrames();      // hdr_main_window_animation.cpp
    void createExposureExports();  // hdr_main_window_exports.cpp
    void createResultSaver();      // hdr_main_window_save.cpp
};

// The information dock, for modules that show information texts; null until it exists.
extern HDRInfoDockWidget* g_pInfoDockWidget;
