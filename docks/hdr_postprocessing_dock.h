// The post-processing dock: the operator lists of the catalogue, the stack of applied operators
// with their parameter pages, the two editing modes and the fixed panels. The main window builds
// exactly one, in 32 timed steps, and keeps it for the program's life; other modules read its
// panels through g_pPostProcessingDock. What the dock asks of the program goes through the
// IPostProcessingDockHost and GUI::IWindowServices handed over at construction.
//
// Fixed panels are plugged in per construction step (setPanelFactory). A step without a factory
// gets an empty stand-in section. The accessors read a panel's controls by object name: controls
// with a project key are named by it ("PostProcessingDock/ColorTonesTyp1"), the others by their
// member name ("m_pVirtualDetailCat1Button"); a control that is not there answers the panel's
// neutral value.
#pragma once

#include <QMap>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "app/project.h"
#include "docks/hdr_postprocessing_dock_host.h"
#include "docks/pp_operator_controls.h"
#include "hdrinfodialog.h"
#include "postprocessing/pp_catalogue.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class CPostProcessing;
class IPPStencilStore;
namespace GUI {
class IWindowServices;
}
class HDRCollapsible;
class HDRSlider;
class HDRPositionPicker;
class HDRTonemappingListWidget;
class HDRPostProcessListWidget;
class _QListWidget;
class HDRPostProcessingDockWidget;
class PPPanelHost;
struct PPPanelSnapshot;
struct PPPanelLinks;
class PPOperatorListsPanel;
class PPStackCommands;
class PPEditingModeButtons;
class PPInfoAssistantPanel;
struct PPLayerModeVariant;
struct PPLayerModeBrowserHooks;

extern HDRPostProcessingDockWidget* g_pPostProcessingDock;

// The sliders of the LUT area that the dock reads, by the name between "m_pLUT" and "Slider".
#define PP_LUT_SLIDER_NAMES(X)                                                                          \
    X(Intensity) X(Brightness) X(Contrast) X(Saturation) X(Compression) X(Whitepoint) X(Blackpoint)      \
    X(BalanceShadows) X(BalanceLights) X(BalanceRed) X(BalanceGreen) X(BalanceBlue) X(BalanceColortemp)  \
    X(BalanceHue) X(BalanceShadowRed) X(BalanceShadowGreen) X(BalanceShadowBlue)                         \
    X(BalanceShadowColortemp) X(BalanceShadowHue) X(BalanceLightRed) X(BalanceLightGreen)                \
    X(BalanceLightBlue) X(BalanceLightColortemp) X(BalanceLightHue) X(ColortoneRed) X(ColortoneRedS)     \
    X(ColortoneRedV) X(ColortoneRedC) X(ColortoneYellow) X(ColortoneYellowS) X(ColortoneYellowV)         \
    X(ColortoneYellowC) X(ColortoneGreen) X(ColortoneGreenS) X(ColortoneGreenV) X(ColortoneGreenC)       \
    X(ColortoneCyan) X(ColortoneCyanS) X(ColortoneCyanV) X(ColortoneCyanC) X(ColortoneBlue)              \
    X(ColortoneBlueS) X(ColortoneBlueV) X(ColortoneBlueC) X(ColortonePurple) X(ColortonePurpleS)         \
    X(ColortonePurpleV) X(ColortonePurpleC) X(ProtectLights) X(ProtectMidtones) X(ProtectShadows)        \
    X(ProtectSaturation) X(ProtectSkin) X(ProtectSky) X(ProtectOrganic)

// Builds the section of one construction step; the dock adds it to its content layout.
using PPDockPanelFactory = std::function<QWidget*(HDRPostProcessingDockWidget* dock)>;

class HDRPostProcessingDockWidget : public HDRDockWidget, public IProject, public IPPControlReceiver {
    Q_OBJECT
public:
    // Without a host and window services (tests) the dock works alone: no add-ons, no kept
    // section states or optimiser trends, the optimiser panel only from its factory, and no
    // calls out of the dock but through the seams below.
    HDRPostProcessingDockWidget(const QString& title, IPostProcessingDockHost* host = nullptr,
                                GUI::IWindowServices* services = nullptr, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = {});
    ~HDRPostProcessingDockWidget() override;

    // ---- Seams (set before construction where they concern it) -------------------------------
    // The panel of construction step `step` ("InitializeFilmtypes", ...); an empty factory
    // removes it.
    static void setPanelFactory(const QString& step, PPDockPanelFactory factory);
    // Sink of the construction log lines (standard output when empty).
    static std::function<void(const QString&)>& logSink();
    // The main catalogue document the construction loads; empty: the embedded one.
    static std::function<QDomDocument()>& catalogueSource();
    // The panel step names, in construction order.
    static const QStringList& panelSteps();
    // Installs the finishing panels (postprocessing/panels/) as the factories of their steps; the
    // main window does so before it builds the dock. Unplugging returns to the stand-ins.
    static void plugFinishingPanels();
    static void unplugFinishingPanels();
    // The film-type list the plugged film-type panel reads; empty: the one beside the program.
    static QString& filmTypeFile();
    // What the plugged panels see of the dock, the program and the presets dock.
    PPPanelHost* panelHost();
    // The host and the window services given at construction; null for a dock built alone.
    IPostProcessingDockHost* host() const { return m_pHost; }
    GUI::IWindowServices* windowServices() const { return m_pServices; }
    PPPanelLinks panelLinks();
    // The recompute request and the log as the plugged panels reach them.
    void panelRecompute();
    void panelLog(const QString& line) const;
    // The confirmation box: (title, text) -> yes. Asked only while the options want security
    // queries; the default runs the modal box.
    std::function<bool(const QString& title, const QString& text)> confirm;
    // Recompute request: the default asks the host to recompute.
    std::function<void()> requestUpdate;
    // The one-time notice about a changed preset opacity: (title, text); the default runs the box.
    std::function<void(const QString& title, const QString& text)> inform;
    // Usage event codes ("0702_AddNewEffect"): the default hands them to the window services.
    std::function<void(const char* code)> reportUsage;
    // The two animation exports with the web-animation panel's quality and texts (quality,
    // author, title); the defaults ask the host.
    std::function<void(int, const QString&, const QString&)> createWebAnimation;
    std::function<void(int, const QString&, const QString&)> createAnimationVideo;
    // What real-time playback and the layer-mode browser need of the image preview and the main
    // program. An empty hook takes the default: the application's preview flag, the preview's
    // "PreviewMode" button, its hint text and refresh state, QCoreApplication::processEvents;
    // without countAnimMode nothing is counted, without chooseLayerMode the browser keeps the
    // mode set before (the main window sets it to its variant browser).
    struct ViewHooks {
        std::function<bool()> previewMode;
        std::function<void()> togglePreviewMode;
        std::function<void(const QString&)> hintText;
        std::function<void()> refreshAfterCalculation;
        std::function<void()> countAnimMode;
        std::function<void()> processEvents;
        std::function<void()> saveViewState;
        std::function<void()> restoreViewState;
        std::function<const u16*(int* width, int* height)> currentImage;  // default: the host's
        std::function<int(const std::vector<PPLayerModeVariant>& variants, const QStringList& names, int current)>
            chooseLayerMode;
    };
    ViewHooks viewHooks;
    // The choices behind the texture and geometry buttons of the operator pages; the defaults
    // run the host's texture selector, geometry painter and gradient preset picker where it
    // has them. A texture value or a gradient preset index below 0 means no choice; the
    // painter answers false when it was closed under program control.
    std::function<int(HDRSlider* slider)> chooseTexture;
    std::function<bool(HDRPositionPicker* picker, const QString& caption)> editGeometry;
    std::function<int()> chooseGradient;
    // The stencil painter whose stencils the project carries; the default is the host's.
    std::function<IPPStencilStore*()> stencilPainter;

    // Loads the add-on catalogue `name` of the folder "Addons/xml/" below `userSettingsPath` (as
    // construction does for every accepted add-on). A name with "/", "\\" or ".." is refused; a
    // missing file is skipped silently, one that does not parse logs its error line. Returns the
    // number of operators it added.
    int loadAddonCatalogue(const QString& userSettingsPath, const QString& name);

    // ---- Lifecycle --------------------------------------------------------------------------
    void setPostProcessing(CPostProcessing* pp);
    CPostProcessing* currentPostProcessing() const { return m_pCurrentPostProcessing; }
    void getInfoText(QString& text) override;
    void SaveProject(QSettings& settings, const QString& projectFolder) override;
    void LoadProject(QSettings& settings, const QString& projectFolder) override;

    // ---- Dock state --------------------------------------------------------------------------
    void setUserSettingsPath(const QString& path) { m_sUserSettingsPath = path; }
    QString userSettingsPath() const { return m_sUserSettingsPath; }
    void updateEditingMode();
    bool isExpertMode() const;
    void updateListHeader();
    void updateInfoArea();
    void saveCollapsibleStates();
    void loadCollapsibleStates();
    void clearRadar();
    void resetRadarState();
    void updateRadar(float x, float y);
    void updateRadarToolTip(QString text);
    void setDynamicStyleSheets();
    void updateExportButtonStyles();
    void clearStack();
    // Once per run, after the global intensity left its default, while the options want notices.
    void notifyPresetOpacityChanged();
    static bool presetOpacityNoticeShown();
    void clickAllFiltersButton();
    void checkColorModuleButton();
    void resetSelectivePainterButtons();
    // The project reset's areas: the plugged grain and Virtual Detail panels back to their reset
    // state without a recomputation (nothing with the stand-ins).
    void resetGrainControls();
    void updateGrainControls();
    void resetVirtualDetail();
    // The end of the project reset: all filters active, radar state reset and the empty radar
    // shown, selective-painter buttons reset, colour-module button checked.
    void resetForNewProject();

    // ---- Accessors --------------------------------------------------------------------------
    int colorTonesType() const;
    float colorTonesIntensity() const;
    float colorTonesExponent() const;
    int virtualDetailCategories() const;
    void virtualDetailValues(float* strength, float* grey, float* red, float* yellow, float* green, float* cyan,
                             float* blue, float* purple) const;
    bool isLUTActive() const;
    int selectedLutSize() const;
    int lutLayerBlendMode() const;
    bool isFocusPeakingActive() const;
    float focusPeakingValue() const;
    bool isOptimizerDeNoiseActive() const;
    bool isOptimizerToneActive() const;
    int optimizeProtectMaskType() const;
    int grainAnalogFormCode() const;
    void selectivePainterAmbientLight(float* active, float* type, float* intensity, float* softness) const;
    bool hasKernel(QString kernel) const;
    // The relative value of each slider m_pLUT<Name>Slider of the LUT area (its default while
    // the area is not there), and the LUT area's colour space row.
#define PP_LUT_SLIDER_GETTER(Name) float lut##Name() const;
    PP_LUT_SLIDER_NAMES(PP_LUT_SLIDER_GETTER)
#undef PP_LUT_SLIDER_GETTER
    int lutColortoneColorspace() const;
    int currentFilmType() const;
    // Current row of the film-type combo box (0 without the panel).
    int currentFilmTypeIndex() const;
    // The panel values a run reads, gathered from the built panels (neutral for a stand-in), and
    // their publication for the next run (GUI thread). The dock publishes after construction,
    // before every recompute request, after a project load and at the end of the project reset.
    PPPanelSnapshot panelSnapshot() const;
    void publishPanelSnapshot() const;
    // A new array (delete[]) of the widget's items in row order.
    static QListWidgetItem** listWidgetItems(QListWidget* list);

    // ---- Stack ------------------------------------------------------------------------------
    int catalogueIndexOfRow(int row) const;
    // Builds the parameter page and controls of catalogue entry `index` unless built already;
    // false for an index outside the catalogue.
    bool ensurePage(int index);
    bool isPageBuilt(int index) const { return m_abPageBuilt.value(index); }
    void refreshLayerIcons();
    // Appends a checked row for the catalogue entry `item` to the stack list, without selecting
    // it or refreshing the icons (a whole preset's rows take one refresh, not one per row).
    QListWidgetItem* appendOperatorRow(QListWidgetItem* item);
    // Geometry regions: the gradient preset `index` (0..55; 8 values: kind, radii, hardness,
    // exponent, strength, centre) or null, and the dock's clipboard of 32 regions of 8 values.
    static const float* gradientPreset(int index);
    const float* geometryClipboard() const { return m_afGeometryClipboard; }
    bool hasGeometryClipboard() const { return m_bGeometryClipboardFilled; }

    // ---- Parts, for the panels, the pipeline and tests ----------------------------------------
    PPOperatorCatalogue& catalogue() { return m_catalogue; }
    QWidget* panel(const QString& step) const { return m_panels.value(step); }
    HDRTonemappingListWidget* tonemappingList() const { return m_pTonemappingList; }
    HDRPostProcessListWidget* effectList() const { return m_pEffectList; }
    _QListWidget* stackList() const { return m_pStackList; }
    QStackedWidget* parameterPages() const { return m_pParameterPages; }
    QGroupBox* stackGroupBox() const { return m_pStackGroupBox; }
    QPushButton* finishModeButton() const { return m_pFinishModeButton; }
    QPushButton* expertModeButton() const { return m_pExpertModeButton; }
    QAbstractButton* activationButton(int i) const { return m_apActivationButtons[i]; }
    HDRSlider* intensitySlider() const { return m_pIntensitySlider; }
    HDRCollapsible* tonemappingSection() const { return m_pTonemappingSection; }
    HDRCollapsible* effectSection() const { return m_pEffectSection; }
    HDRCollapsible* radarSection() const { return m_pRadarSection; }
    QWidget* infoArea() const { return m_pInfoArea; }
    // Row `row` (PPInfoRow) of the information assistant.
    QLabel* infoRowLabel(int row) const;
    QLabel* noSpecialFunctionsLabel() const;
    PPInfoAssistantPanel* infoAssistant() const;
    PPOperatorListsPanel* operatorListsPanel() const { return m_pListsPanel; }
    PPStackCommands* stackCommands() const { return m_pStackCommands; }
    PPEditingModeButtons* editingModeButtons() const { return m_pModeButtons; }
    const QVector<bool>& stackActive() const { return m_abStackActive; }
    int maxStackRows() const { return m_iMaxStackRows; }
    struct RadarState {
        float actualX = 0.5f, actualY = 0.5f, lastX = 0.5f, lastY = 0.5f;
        int mode = 0;
        bool locked = false;
    };
    RadarState& radarState() { return m_radar; }
    // The film-type panel's browser runs like the layer-mode browser: in the window's variant
    // browser, over the preview.
    void connectFilmTypeBrowser(class PPFilmTypePanel* panel);
    // The optimiser panel's type browser likewise, with its two questions.
    void connectOptimizerBrowser(class PPOptimizerPanel* panel);

signals:
    void updateCurrentPostProcessing();

public slots:
    // A plugged panel's change: marks the current post-processing for a new run and has the
    // main window recompute it, once; nothing without a current post-processing.
    void panelChanged();
    QListWidgetItem* addNewOperator(QListWidgetItem* item);
    QListWidgetItem* addOperator(QListWidgetItem* pListWidgetItem, bool bSelect = true);
    QListWidgetItem* copyOperator(QListWidgetItem* item);
    void removeOperator(QListWidgetItem* item);
    void removeAllOperators();
    void resetOperator(QListWidgetItem* item);
    void operatorItemChanged(QListWidgetItem* item);
    void selectOperator(int row);
    void operatorOrderChanged();
    void choosenFilterButtonClicked();
    void parameterValueChanged() override;
    void opactiySpinBoxValueChanged() override;
    void textureButtonPressed() override;
    void geometryButtonPressed() override;
    void modeButtonClicked();
    void PPIntensityChanged();
    void listItemEntered(QListWidgetItem* item);
    void updateFilterTMList();
    void updateFilterList();
    void OnRadarLock();
    // Real-time playback of the slider whose "Play" button sent the click.
    void sliderButtonPressed() override;
    // The layer-mode browser over the current row's first blend-mode combo.
    void layermodeTypBrowserButtonClicked() override;
    // The exports of the web-animation panel: the web page and the video, with the panel's JPEG
    // quality, author and title. Nothing without the panel; no control is connected to them.
    void webAnimSaveButtonClicked();
    void webAnimVideoSaveButtonClicked();

    // After a result was written: one trend sample of every optimiser entry that is on into
    // "optimizer.ini", then the learnt trends anew. False when the file could not be written.
    bool saveOptimizerTrends();

protected:
    QObject* controlReceiver() override { return this; }
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the variant browsers (layer modes, film types) need of the view and the window.
    PPLayerModeBrowserHooks variantBrowserHooks();
    void log(const QString& line) const;
    void ClearData();
    void SetupOptimizerTrends();
    void InitializeEditingMode();
    void InitializePanel(const QString& step);
    void InitializeRadarLabel();
    void InitializeExpertInfoArea();
    void InitializeTonemappingPostprocessList();
    void InitializeFilterStack();
    void AddEffectsToStackedWidget();
    void AddonsAddEffectsToStackedWidget();
    void loadOperatorCatalogue(const QDomDocument& document);
    void AddEffectsToListWidgets();
    // Asks only while the options want security queries, unless `always`.
    bool askQuestion(const QString& title, const QString& text, bool always = false);
    void InitializeStackCommands(QLayout* layout);
    void connectInfoAssistantRows();
    void updateCatalogueListTitles();
    void playSlider(int slider);
    // The web-animation panel's quality and texts to the video (video) or the web-page export.
    void webAnimExport(bool video);
    bool viewPreviewMode() const;
    void viewTogglePreviewMode();
    void viewProcessEvents();
    void usage(const char* code);
    void markModifiedAndUpdate();
    void requestRecompute();
    void connectPluggedPanels();
    void rebuildStackActive();
    void showParameterAreaForRows();
    void fillGeometryClipboard(HDRPositionPicker* picker);
    void enableGeometryPasteButtons(int index);
    IPPStencilStore* currentStencilPainter() const;
    // Connects a click of the user to the host's highlight of the dock.
    template <typename Sender, typename Signal>
    void connectHighlight(Sender* sender, Signal signal) {
        if (m_pHost) connect(sender, signal, this, [this] { m_pHost->HighlightDock(); });
    }

    QString m_sInfoText;
    QString m_sUserSettingsPath;
    IPostProcessingDockHost* m_pHost = nullptr;
    GUI::IWindowServices* m_pServices = nullptr;
    PPOperatorCatalogue m_catalogue;
    HDRTonemappingListWidget* m_pTonemappingList = nullptr;
    HDRPostProcessListWidget* m_pEffectList = nullptr;
    _QListWidget* m_pStackList = nullptr;
    QVector<bool> m_abStackActive;
    QStackedWidget* m_pParameterPages = nullptr;
    QVector<bool> m_abPageBuilt;
    CPostProcessing* m_pCurrentPostProcessing = nullptr;
    QPushButton* m_pFinishModeButton = nullptr;
    QPushButton* m_pExpertModeButton = nullptr;
    QGroupBox* m_pStackGroupBox = nullptr;
    int m_iMaxStackRows = 30;
    QAbstractButton* m_apActivationButtons[4] = {};
    HDRSlider* m_pIntensitySlider = nullptr;
    QCheckBox* m_pPanoramaCheckBox = nullptr;
    QPushButton* m_pRadiusDisplayButton = nullptr;
    QPushButton* m_pCopyToOriginalButton = nullptr;
    QPushButton* m_pSPTransferImageButton = nullptr;
    QPushButton* m_pSPTransferMaskButton = nullptr;
    HDRCollapsible* m_pTonemappingSection = nullptr;
    HDRCollapsible* m_pEffectSection = nullptr;
    HDRCollapsible* m_pRadarSection = nullptr;
    QLabel* m_pRadarLabel = nullptr;
    QWidget* m_pInfoArea = nullptr;
    PPOperatorListsPanel* m_pListsPanel = nullptr;
    PPStackCommands* m_pStackCommands = nullptr;
    PPEditingModeButtons* m_pModeButtons = nullptr;
    QMap<QString, QWidget*> m_panels;
    RadarState m_radar;
    QWidget* m_apVideoSplit[4] = {};
    float m_afStructureSliderValues[11][4] = {};
    float m_afOptimizerTrend[5] = {};
    float m_afOptimizerValue[5] = {};
    std::unique_ptr<PPPanelHost> m_pPanelHost;
    float m_afGeometryClipboard[32 * 8] = {};
    bool m_bGeometryClipboardFilled = false;
};
