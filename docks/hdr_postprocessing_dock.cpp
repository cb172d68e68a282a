/*
 * Builds and runs the dock in which a post-processing is edited as an ordered stack of operators.
 * The constructor assembles the sections from registered factories, loads the operator catalogue
 * from XML and fills the lists to choose from. After that, user actions change the stack list and
 * the current post-processing's operator records together. Row i of the list and record i of
 * m_vOperators describe the same operator, and most edits here depend on that pairing. Edits that
 * affect the result set the modified flag and ask the host, or a replacement callback, for a new
 * run. Many controls are found by object name, so a missing panel yields a neutral value instead
 * of an error.
 */
#include "docks/hdr_postprocessing_dock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QImage>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "core/mp_compare_views.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "docks/hdr_position_picker.h"
#include "docks/hdr_postprocessing_dock_state.h"
#include "docks/pp_list_widgets.h"
#include "docks/pp_operator_controls.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_services.h"
#include "gui/gui_window_services.h"
#include "gui/hdrcollapsible.h"
#include "gui/hdrslider.h"
#include "postprocessing/panels/pp_info_assistant.h"
#include "postprocessing/panels/pp_optimizer_panel.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/panels/pp_optimizer_trends.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"

// Set by ClearData while a dock is constructed, and reset by the destructor only if it still
// points to that dock.
HDRPostProcessingDockWidget* g_pPostProcessingDock = nullptr;

// The embedded catalogue lives in the engine library's resources.
static void InitDockCatalogueResource() { Q_INIT_RESOURCE(PPOperators); }

namespace {

// The screen class addition of the dock's widths: 60, 140 or 250.
int dockScreenExtra() {
    // Widths below 2560 give 60, 2560 to 3839 give 140, and 3840 upwards gives 250.
    const int w = MP_UI_GetScreenWidth();
    return w < 2560 ? 60 : w < 3840 ? 140 : 250;
}
// How many of the thresholds 2560 and 3840 the screen reaches.
int dockScreenSteps() {
    // A width of 1920 gives 0, 2560 gives 1 and 3840 gives 2. Row heights and margins are
    // multiplied by this.
    const int w = MP_UI_GetScreenWidth();
    return (w >= 2560 ? 1 : 0) + (w >= 3840 ? 1 : 0);
}

// The text goes into the markup unescaped, so a translation may carry its own tags, and a literal
// angle bracket would be read as one.
QString dockTip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }
QIcon dockIcon(const char* name) { return QIcon::fromTheme(QLatin1String(name), QIcon()); }

// The map is a local static, so it exists on first use and a factory can be registered from
// another source file's static initialisation, whatever the order.
QMap<QString, PPDockPanelFactory>& panelFactories() {
    static QMap<QString, PPDockPanelFactory> factories;
    return factories;
}

// The fixed panels by construction step, with their visibility in the expert and the finish
// mode (-1: the editing mode leaves the section alone).
struct DockPanelStep {
    // Also the key of the section in m_panels, so it has to match the name the constructor passes
    // to InitializePanel.
    const char* step;
    int expert;
    int finish;
};
// The table feeds panelSteps() and updateEditingMode(), but not the construction order, which the
// constructor spells out itself. A new panel needs its name in both places, or it is either never
// built or never switched with the mode.
const DockPanelStep kDockPanelSteps[] = {
    {"InitializeExportArea", -1, -1},          {"InitializeRadarLabel", -1, -1},
    {"InitializeExpertInfoArea", 1, 0},        {"InitializeGreyConversion", 0, 0},
    {"InitializeFilmtypes", 0, 1},             {"InitializeMultipleTonemapping", 0, 0},
    {"InitializeStructureDetection", 0, 0},    {"InitializeHSLBlendArea", 0, 1},
    {"InitializeOptimizerArea", 0, 1},         {"InitializeColorTones", 0, 1},
    {"InitializeVirtualDetailArea", 0, 1},     {"InitializeGrainEngine", 0, 1},
    {"InitializeSelectivePainter", 0, 1},      {"InitializeColorModule", 0, 1},
    {"InitializeLUTArea", 0, 1},               {"InitializeStencilPainter", 0, 1},
    {"InitializeFocusPeakingArea", 0, 1},      {"InitializeWebAnimArea", 0, 0}};

// The position in this array is the button's meaning: choosenFilterButtonClicked compares the
// sender with m_apActivationButtons 0 to 3, which are created in this order.
const char* const kActivationIcons[4] = {"StacklistAllActive", "StacklistUptothis", "StacklistOnlythis",
                                         "StacklistAllInActive"};

}  // namespace

// ---- Seams ------------------------------------------------------------------------------------

void HDRPostProcessingDockWidget::setPanelFactory(const QString& step, PPDockPanelFactory factory) {
    // An empty factory removes the entry. Factories are looked up while a dock is constructed, so
    // a change does not alter the sections of a dock that already exists.
    if (factory)
        panelFactories().insert(step, std::move(factory));
    else
        panelFactories().remove(step);
}

// Returned by reference so that a caller can assign its own function. While it is empty, log()
// writes to standard output.
std::function<void(const QString&)>& HDRPostProcessingDockWidget::logSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

const QStringList& HDRPostProcessingDockWidget::panelSteps() {
    // The lambda runs once, on the first call, and copies the step names in table order. Later
    // calls return the same list.
    static const QStringList steps = [] {
        QStringList s;
        for (const DockPanelStep& p : kDockPanelSteps) s.append(QLatin1String(p.step));
        return s;
    }();
    return steps;
}

void HDRPostProcessingDockWidget::log(const QString& line) const {
    if (logSink())
        logSink()(line);
    else
        std::cout << line.toLocal8Bit().constData() << std::endl;
}

// ---- Construction ---------------------------------------------------------------------------

HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString& title, IPostProcessingDockHost* host,
                                                         GUI::IWindowServices* services, QWidget* parent,
                                                         Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), IProject(), m_pHost(host), m_pServices(services) {
    // Hooked up before anything is loaded, so that messages from reading the catalogue reach the
    // dock's log as well.
    m_catalogue.log = [this](const QString& line) { log(line); };
    double timer = MP_TimerNow();
    // Logs the time since the previous step and restarts the clock, so each line shows the cost of
    // one step and not a running total.
    const auto step = [&](const char* name) {
        log(QStringLiteral(" %1 ms - %2").arg((int)MP_TimerElapsedMs(timer)).arg(QLatin1String(name)));
        timer = MP_TimerNow();
    };
    // Has to come first: it prepares the title bar and the content layout that the sections are
    // added to, and publishes the global dock pointer.
    ClearData();
    step("Clear Data");
    SetupOptimizerTrends();
    step("SetupOptimizerTrends");
    InitializeEditingMode();
    step("InitializeEditingMode");
    InitializePanel(QStringLiteral("InitializeExportArea"));
    step("InitializeExportArea");
    // The loop variable is a reference to the pointer, so the array elements themselves are set to
    // null.
    for (QWidget*& w : m_apVideoSplit) w = nullptr;
    step("InitializeVideoSplitArea");
    InitializeRadarLabel();
    step("InitializeRadarLabel");
    InitializeExpertInfoArea();
    step("InitializeExpertInfoArea");
    InitializeTonemappingPostprocessList();
    step("InitializeTonemappingPostprocessList");
    // Sections are appended to the content layout as they are created, so this order is also their
    // order from top to bottom.
    for (const char* name : {"InitializeGreyConversion", "InitializeFilmtypes", "InitializeMultipleTonemapping",
                             "InitializeStructureDetection", "InitializeHSLBlendArea", "InitializeOptimizerArea",
                             "InitializeColorTones", "InitializeVirtualDetailArea", "InitializeGrainEngine",
                             "InitializeSelectivePainter", "InitializeColorModule", "InitializeLUTArea",
                             "InitializeStencilPainter", "InitializeFocusPeakingArea", "InitializeWebAnimArea"}) {
        InitializePanel(QLatin1String(name));
        step(name);
    }
    // Connects to m_pTonemappingList and m_pEffectList, so both must exist by now. It also creates
    // m_pParameterPages, which the catalogue loading below adds its page slots to.
    InitializeFilterStack();
    step("InitializeFilterStack");
    AddEffectsToStackedWidget();
    step("AddEffectsToStackedWidget");
    AddonsAddEffectsToStackedWidget();
    step("Addons AddEffectsToStackedWidget");
    // Runs after both the built-in and the add-on catalogues are loaded, so that the lists can
    // offer entries from either.
    AddEffectsToListWidgets();
    step("AddEffectsToListWidgets");
    connectInfoAssistantRows();
    connectPluggedPanels();
    updateInfoArea();
    step("RecalcExpertInfoArea");
    updateListHeader();
    step("updateListHeader");
    updateFilterTMList();
    // Restarts the clock without logging, so the time of updateFilterTMList is not charged to the
    // next step.
    timer = MP_TimerNow();
    if (m_pServices) updateExportButtonStyles();
    step("SetDynamicStyleSheets");
    clickAllFiltersButton();
    step("ResetAllFilterButtons");
    // Looks up the sections in m_panels to show or hide them, so it has to follow the creation of
    // all panels.
    updateEditingMode();
    step("SetupDockWidgetByMode");
    PPInstallDockFinishSteps();
    // Presets keep only the operators of the dock's catalogue.
    PPGetHooks().knowsKernel = [](const QString& kernel) {
        // Asks through the global pointer instead of a captured this, because the hook outlives
        // the dock. With no dock left, every kernel counts as known and nothing is filtered out.
        return !g_pPostProcessingDock || g_pPostProcessingDock->hasKernel(kernel);
    };
    // The optimiser's settings reach the run like the other panels' values.
    if (auto* opt = qobject_cast<PPOptimizerPanel*>(panel(QStringLiteral("InitializeOptimizerArea")))) {
        connect(opt, &PPOptimizerPanel::changed, this, &HDRPostProcessingDockWidget::panelChanged);
        connectOptimizerBrowser(opt);
        // Every fresh estimate of the optimiser moves its entry's slider; a run on another thread
        // hands it over through the application's event queue and does not wait for it.
        QPointer<PPOptimizerPanel> target(opt);
        // Captures a QPointer, which becomes null when the panel is deleted. An estimate that
        // arrives later is then dropped instead of reaching a dead object.
        PPGetHooks().optimizerEstimate = [target](int entry, float estimate) {
            // Entry and estimate are captured by value, because a queued call runs after the
            // function that delivered them has returned.
            const auto apply = [target, entry, estimate] {
                if (target) target->applyEstimate(entry, estimate);
            };
            // Widgets may only be touched on the application's thread. On that thread the slider
            // moves at once; from any other, the zero timer with qApp as context queues the call
            // there.
            if (QThread::currentThread() == qApp->thread())
                apply();
            else
                QTimer::singleShot(0, qApp, apply);
        };
    }
    publishPanelSnapshot();
}

HDRPostProcessingDockWidget::~HDRPostProcessingDockWidget() {
    // The comparison matters when a second dock has been created meanwhile: it has taken over the
    // pointer, and destroying the older one must not clear it.
    if (g_pPostProcessingDock == this) g_pPostProcessingDock = nullptr;
}

// Brings the members to their starting state before any section exists. The constructor calls it
// once; it also creates the title bar widget, so it is not meant as a reset during use.
void HDRPostProcessingDockWidget::ClearData() {
    m_sInfoText.clear();
    m_abStackActive.clear();
    m_abStackActive.reserve(256);
    m_pCurrentPostProcessing = nullptr;
    // The title bar holds the base's second layout.
    auto* titleBar = new QWidget(this);
    titleBar->setFixedWidth(width() - 10);
    // setLayout makes the title bar widget the owner of m_pLayout, and the widgets in it become
    // its children.
    titleBar->setLayout(m_pLayout);
    setTitleBarWidget(titleBar);
    for (auto& values : m_afStructureSliderValues)
        for (float& v : values) v = 1.0f;
    m_pContentLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // With SetFixedSize the content widget follows its size hint, so it grows and shrinks as
    // sections are shown, hidden or swapped.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setSpacing(5);
    m_pContentLayout->setContentsMargins(9, 11, 7, 11);
    g_pPostProcessingDock = this;
    // These values stay in force when there are no window services, because SetupOptimizerTrends
    // then returns without reading the file.
    for (float& t : m_afOptimizerTrend) t = 0.5f;
    // The catalogue's texture sliders tag their slots when their pages are built; the fixed
    // ranges stay tagged even when the catalogue cannot be read.
    if (m_pHost) m_pHost->TagTextureSliderSlots();
}

// Reads the five stored trends and uses each as the starting value of its entry too. Calling it
// again therefore discards whatever m_afOptimizerValue held.
void HDRPostProcessingDockWidget::SetupOptimizerTrends() {
    if (!m_pServices) return;
    // The same path InitializePanel hands to the built-in PPOptimizerPanel, so dock and panel work
    // on one file. Change both together.
    const PPOptimizerTrendFile file(m_pServices->UserSettingsPath() + QStringLiteral("optimizer.ini"));
    for (int i = 0; i < 5; ++i) {
        m_afOptimizerTrend[i] = file.loadTrend(PPOptimizerTrendFile::entryName(i));
        m_afOptimizerValue[i] = m_afOptimizerTrend[i];
    }
}

// Lets the panel write its trends and returns its result. If the optimiser section is not a
// PPOptimizerPanel there is nothing to save, and that counts as success.
bool HDRPostProcessingDockWidget::saveOptimizerTrends() {
    auto* optimizer = qobject_cast<PPOptimizerPanel*>(panel(QStringLiteral("InitializeOptimizerArea")));
    if (!optimizer) return true;
    const bool ok = optimizer->saveOptimizerTrends(quint32(QDateTime::currentSecsSinceEpoch()));
    // Reads the file back even when saving failed, so the dock's copies reflect what is stored and
    // not what was attempted.
    SetupOptimizerTrends();
    return ok;
}

// Creates one section and registers it under its step name. A registered factory has priority,
// then the built-in optimiser panel, and finally an empty section of height 0, so m_panels gets a
// non-null widget for each step passed in.
void HDRPostProcessingDockWidget::InitializePanel(const QString& step) {
    const PPDockPanelFactory factory = panelFactories().value(step);
    QWidget* section = factory ? factory(this) : nullptr;
    // Reached without a factory and also when the factory returned null. Without window services
    // there is no settings path, so the optimiser falls through to the empty section.
    if (!section && step == QLatin1String("InitializeOptimizerArea")) {
        if (m_pServices)
            section = new PPOptimizerPanel(m_pServices->UserSettingsPath() + QStringLiteral("optimizer.ini"),
                                           MP_UI_GetScreenWidth(), this);
    }
    if (!section) {
        // Stand-in until the panel exists: an empty section.
        section = new QWidget(this);
        section->setObjectName(QStringLiteral("PPPanel/") + step);
        section->setFixedHeight(0);
    }
    m_pContentLayout->addWidget(section);
    m_panels.insert(step, section);
}

// Takes the section from the factory if it is an HDRCollapsible, and otherwise replaces it with a
// plain one holding only the view label.
void HDRPostProcessingDockWidget::InitializeRadarLabel() {
    InitializePanel(QStringLiteral("InitializeRadarLabel"));
    QWidget* section = m_panels.value(QStringLiteral("InitializeRadarLabel"));
    m_pRadarSection = qobject_cast<HDRCollapsible*>(section);
    m_pRadarLabel = section->findChild<QLabel*>(QStringLiteral("m_pRadarLabel"));
    // A section from the factory is kept even if it has no child named m_pRadarLabel. The label
    // pointer is null then, which clearRadar checks for.
    if (m_pRadarSection) return;
    // Without the magnifier panel the dock keeps a plain section with the view label.
    m_pContentLayout->removeWidget(section);
    // Deleting the section would also delete a label found inside it, so m_pRadarLabel is assigned
    // anew just below.
    delete section;
    m_pRadarSection = new HDRCollapsible(this);
    m_pRadarSection->setObjectName(QStringLiteral("PostProcessingDock/Radar"));
    m_pRadarLabel = new QLabel(m_pRadarSection);
    m_pRadarLabel->setObjectName(QStringLiteral("m_pRadarLabel"));
    const int e = dockScreenExtra();
    // The height is three quarters of the width, in whole pixels: with e = 60 the width is 290 and
    // the height (180 + 690) / 4 = 217. clearRadar repeats this formula for its image.
    m_pRadarLabel->setFixedSize(230 + e, (3 * e + 690) / 4);
    m_pRadarSection->addWidget(m_pRadarLabel, true, true);
    m_pContentLayout->addWidget(m_pRadarSection);
    // Overwrites the entry InitializePanel made, which still points to the section deleted above.
    m_panels.insert(QStringLiteral("InitializeRadarLabel"), m_pRadarSection);
}

// Builds the group box with the chosen operators: activation buttons, stack list, intensity
// slider, commands and transfer buttons. The parameter pages go below it, directly into the
// content layout.
void HDRPostProcessingDockWidget::InitializeFilterStack() {
    const int e = dockScreenExtra();
    const bool large = MP_UI_GetScreenWidth() >= 3840;
    m_pStackGroupBox = new QGroupBox(tr("gewählte Filter"), this);
    m_pStackGroupBox->setObjectName(QStringLiteral("m_pStackGroupBox"));
    m_pStackGroupBox->setMinimumWidth(254 + e);
    m_pStackGroupBox->setMaximumWidth(254 + e);
    m_pStackGroupBox->setToolTip(dockTip(tr("tooltip gewählte Filter groupBox")));
    m_pContentLayout->addWidget(m_pStackGroupBox);
    auto* layout = new QVBoxLayout(m_pStackGroupBox);
    layout->setContentsMargins(11, large ? 11 : 5, 11, 11);
    layout->setSpacing(3);

    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    // QT_TR_NOOP only marks the strings for the translation tools. The translation itself happens
    // in the tr() call in the loop.
    const char* const tips[4] = {QT_TR_NOOP("alle gewählten Filter aktivieren"),
                                 QT_TR_NOOP("alle bis zum selektierten Filter einschalten"),
                                 QT_TR_NOOP("nur selektierten Filter einschalten"),
                                 QT_TR_NOOP("alle gewählten Filter deaktivieren")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(m_pStackGroupBox);
        b->setObjectName(QLatin1String(kActivationIcons[i]));
        b->setIcon(dockIcon(kActivationIcons[i]));
        b->setFixedSize(18, 18);
        b->setCheckable(false);
        b->setToolTip(dockTip(tr(tips[i])));
        buttons->addWidget(b);
        // All four buttons share one slot, which tells them apart by sender(). The index in
        // m_apActivationButtons must therefore stay the same as in the arrays.
        connect(b, &QAbstractButton::clicked, this, &HDRPostProcessingDockWidget::choosenFilterButtonClicked);
        connectHighlight(b, &QAbstractButton::clicked);
        m_apActivationButtons[i] = b;
    }
    buttons->addStretch(1);

    m_pStackList = new _QListWidget(m_pStackGroupBox);
    m_pStackList->setObjectName(QStringLiteral("m_pStackList"));
    m_pStackList->setDragEnabled(true);
    // InternalMove limits dragging to reordering within this list. The records follow later, when
    // operatorOrderChanged runs.
    m_pStackList->setDragDropMode(QAbstractItemView::InternalMove);
    // The upper limit for the list's visible height, used again by updateListHeader. It does not
    // limit how many operators can be added.
    m_iMaxStackRows = 30;
    m_pStackList->setFixedHeight((int)((17.9 + 5 * dockScreenSteps()) * m_iMaxStackRows) + 2);
    m_pStackList->setFixedWidth(230 + e);
    m_pStackList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pStackList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_pStackList);

    // Both lists are handled through their common base class. The cast inside the loop requires
    // each of them to really be an HDRTonemappingListWidget.
    for (QListWidget* list : {static_cast<QListWidget*>(m_pTonemappingList), static_cast<QListWidget*>(m_pEffectList)}) {
        connect(list, &QListWidget::itemDoubleClicked, this, &HDRPostProcessingDockWidget::addNewOperator);
        connect(static_cast<HDRTonemappingListWidget*>(list), &HDRTonemappingListWidget::contextItemAdd, this,
                &HDRPostProcessingDockWidget::addNewOperator);
    }
    // The stack list's edits use direct connections: the slot runs inside the signal's emission,
    // so list and records are brought together before control returns to the list.
    connect(m_pStackList, &_QListWidget::itemContextRemoveAllClicked, this,
            &HDRPostProcessingDockWidget::removeAllOperators, Qt::DirectConnection);
    connect(m_pStackList, &QListWidget::itemDoubleClicked, this, &HDRPostProcessingDockWidget::removeOperator,
            Qt::DirectConnection);
    connect(m_pStackList, &_QListWidget::itemContextRemoveClicked, this,
            &HDRPostProcessingDockWidget::removeOperator, Qt::DirectConnection);
    connect(m_pStackList, &_QListWidget::itemContextCopyClicked, this, &HDRPostProcessingDockWidget::copyOperator,
            Qt::DirectConnection);
    connect(m_pStackList, &_QListWidget::itemContextResetClicked, this,
            &HDRPostProcessingDockWidget::resetOperator, Qt::DirectConnection);
    // itemChanged fires for any change to an item, including those made by code. That is why the
    // methods below block the list's signals before they change rows themselves.
    connect(m_pStackList, &QListWidget::itemChanged, this, &HDRPostProcessingDockWidget::operatorItemChanged,
            Qt::DirectConnection);
    connect(m_pStackList, &QListWidget::currentRowChanged, this, &HDRPostProcessingDockWidget::selectOperator,
            Qt::DirectConnection);
    connect(m_pStackList, &_QListWidget::orderChanged, this, &HDRPostProcessingDockWidget::operatorOrderChanged,
            Qt::DirectConnection);
    // The context menu entries click the buttons instead of calling the slot, because
    // choosenFilterButtonClicked needs one of the four buttons as its sender.
    connect(m_pStackList, &_QListWidget::contextFilterAllActivate, m_apActivationButtons[0], &QAbstractButton::click);
    connect(m_pStackList, &_QListWidget::contextFilterAllToggle, m_apActivationButtons[1], &QAbstractButton::click);
    connect(m_pStackList, &_QListWidget::contextFilterAllSingle, m_apActivationButtons[2], &QAbstractButton::click);
    connect(m_pStackList, &_QListWidget::contextFilterAllDeactivate, m_apActivationButtons[3],
            &QAbstractButton::click);
    for (QListWidget* list : {static_cast<QListWidget*>(m_pTonemappingList), static_cast<QListWidget*>(m_pEffectList),
                              static_cast<QListWidget*>(m_pStackList)}) {
        connectHighlight(list, &QListWidget::itemClicked);
        // QListWidget emits itemEntered only while mouse tracking is on. Without it,
        // listItemEntered would not run as the pointer moves over the rows.
        list->setAttribute(Qt::WA_MouseTracking);
        list->setMouseTracking(true);
        connect(list, &QListWidget::itemEntered, this, &HDRPostProcessingDockWidget::listItemEntered);
    }

    m_pIntensitySlider = new HDRSlider(m_pStackGroupBox, tr("globale Intensität"), QStringLiteral("-"),
                                       QStringLiteral("+"), QStringLiteral("%"), 0, 200, 5, 10, false,
                                       QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false, 1);
    m_pIntensitySlider->setObjectName(QStringLiteral("PostProcessingDock/PPIntensity"));
    m_pIntensitySlider->setToolTip(dockTip(tr("tooltip PP Intensität Slider")));
    // The default is more than the reset position: notifyPresetOpacityChanged compares the current
    // value with it to decide whether the opacity was changed.
    m_pIntensitySlider->SetDefaultRel(0.5f);
    m_pIntensitySlider->SetRelValueNoSignal(0.5f);
    layout->addWidget(m_pIntensitySlider);
    connect(m_pIntensitySlider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::PPIntensityChanged);

    InitializeStackCommands(layout);
    layout->addSpacing(4);

    auto* transfer = new QHBoxLayout();
    layout->addLayout(transfer);
    m_pSPTransferImageButton = new QPushButton(m_pStackGroupBox);
    m_pSPTransferMaskButton = new QPushButton(m_pStackGroupBox);
    m_pSPTransferImageButton->setObjectName(QStringLiteral("SP_Transfer_Image"));
    m_pSPTransferMaskButton->setObjectName(QStringLiteral("SP_Transfer_Mask"));
    m_pSPTransferImageButton->setIcon(dockIcon("SP_Transfer_Image"));
    m_pSPTransferMaskButton->setIcon(dockIcon("SP_Transfer_Mask"));
    m_pSPTransferImageButton->setToolTip(dockTip(tr("tooltip SelectivePainter TransferImage Button")));
    m_pSPTransferMaskButton->setToolTip(dockTip(tr("tooltip SelectivePainter TransferMask Button")));
    for (QPushButton* b : {m_pSPTransferImageButton, m_pSPTransferMaskButton}) {
        b->setFixedHeight(large ? 40 : 32);
        transfer->addWidget(b);
    }

    // Page i belongs to catalogue entry i. Code that adds, swaps or removes pages must keep that
    // numbering, since selectOperator uses the catalogue index as the page index.
    m_pParameterPages = new QStackedWidget(this);
    m_pParameterPages->setObjectName(QStringLiteral("m_pParameterPages"));
    m_pContentLayout->addWidget(m_pParameterPages);
}

// A function assigned here supplies the catalogue document in place of the embedded file. It must
// be set before the dock is constructed, because the catalogue is loaded then.
std::function<QDomDocument()>& HDRPostProcessingDockWidget::catalogueSource() {
    static std::function<QDomDocument()> source;
    return source;
}

void HDRPostProcessingDockWidget::AddEffectsToStackedWidget() {
    if (catalogueSource()) {
        loadOperatorCatalogue(catalogueSource()());
        return;
    }
    QDomDocument document;
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    // Registers the library's embedded resources. It has to happen before the open call, or the
    // ":/" path may not be found.
    InitDockCatalogueResource();
    if (file.open(QIODevice::ReadOnly)) {
        QString error;
        int line = 0, column = 0;
        if (!document.setContent(&file, &error, &line, &column)) {
            log(QStringLiteral("ERROR in PPOperators.xml: %1 at line %2 column %3").arg(error).arg(line).arg(column));
            // After a parse error an empty document is passed on, so no partly read catalogue is
            // used. The dock then comes up without built-in operators.
            document = QDomDocument();
        }
        file.close();
    }
    loadOperatorCatalogue(document);
}

void HDRPostProcessingDockWidget::AddonsAddEffectsToStackedWidget() {
    // The host supplies the names and the services supply the folder, so add-ons are loaded only
    // when both are present.
    if (!m_pHost || !m_pServices) return;
    for (const QString& name : m_pHost->AcceptedAddonCatalogues())
        loadAddonCatalogue(m_pServices->UserSettingsPath(), name);
}

// Loads one add-on catalogue and returns how many entries it added. A refused name or a file that
// cannot be opened gives 0.
int HDRPostProcessingDockWidget::loadAddonCatalogue(const QString& userSettingsPath, const QString& name) {
    // The name comes from the add-on's own description: it must not leave the folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."))) {
        // The test looks for ".." anywhere in the name, so "a/b.xml" is refused and so is a plain
        // name such as "my..ops.xml".
        log(QStringLiteral("Addon XML name refused: %1").arg(name));
        return 0;
    }
    const QString path = userSettingsPath + QStringLiteral("Addons/xml/") + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QDomDocument document;
    QString error;
    int line = 0, column = 0;
    if (!document.setContent(&file, &error, &line, &column)) {
        log(QStringLiteral("ERROR in %1: %2 at line %3 column %4").arg(path, error).arg(line).arg(column));
        document = QDomDocument();
    } else {
        log(QStringLiteral("Addon XML %1 successful").arg(path));
    }
    // The number of new entries is the difference in catalogue size, so entries the catalogue does
    // not take are not counted.
    const int before = m_catalogue.size();
    loadOperatorCatalogue(document);
    file.close();
    return m_catalogue.size() - before;
}

// Can be called repeatedly. New entries are appended, so the indices of those already loaded, and
// their pages, stay valid.
void HDRPostProcessingDockWidget::loadOperatorCatalogue(const QDomDocument& document) {
    const int first = m_catalogue.size();
    m_catalogue.loadOperatorCatalogue(document);
    // Each entry gets its page slot now and its controls when it is first needed (see
    // ensurePage): building all of them would cost most of the dock's start-up.
    for (int i = first; i < m_catalogue.size(); ++i) {
        // An empty widget holds the place, so that the page index equals the catalogue index
        // before the real page exists. m_abPageBuilt grows in step and must keep the same length.
        m_pParameterPages->addWidget(new QWidget(m_pParameterPages));
        m_abPageBuilt.append(false);
    }
}

// Builds the parameter page of a catalogue entry on first use. It returns true when the page
// exists afterwards, and false only for an index outside the catalogue. Call it before using the
// entry's controls.
bool HDRPostProcessingDockWidget::ensurePage(int index) {
    if (index < 0 || index >= m_abPageBuilt.size()) return false;
    if (m_abPageBuilt[index]) return true;
    // Marked before the controls are created, so a call for the same entry that arrives while they
    // are being built returns at once instead of building a second page.
    m_abPageBuilt[index] = true;
    const int steps = dockScreenSteps();
    auto* page = new QGroupBox(m_catalogue.templateOperator(index).name, this);
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The top margin depends on the screen: 0, 4 or 8 pixels.
    layout->setContentsMargins(9, 4 * steps, 10, 11);
    PPBuildOperatorControls(m_catalogue.elements(index), page, layout, &m_catalogue.controls(index), this,
                            MP_UI_GetScreenWidth());
    // The paste buttons are normally enabled when geometry is copied. A page built after that
    // would have missed it, so the state is applied here.
    if (m_bGeometryClipboardFilled) enableGeometryPasteButtons(index);
    if (!m_catalogue.hasParameters(index)) {
        auto* label = new QLabel(tr("keine Parameter verfügbar"), page);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("font: italic"));
        label->setFixedSize(dockScreenExtra() + 233, 15);
        layout->addWidget(label);
    }
    layout->addSpacing(5);
    // The page is inserted at the placeholder's index, which pushes the placeholder to index + 1.
    // Removing it there lets all later pages fall back to their old numbers.
    QWidget* slot = m_pParameterPages->widget(index);
    // Inserting and removing pages can change which one is current, so the index is remembered and
    // set again after the swap.
    const int current = m_pParameterPages->currentIndex();
    m_pParameterPages->insertWidget(index, page);
    m_pParameterPages->removeWidget(slot);
    // removeWidget only takes the widget out of the stack and does not delete it.
    delete slot;
    if (current >= 0) m_pParameterPages->setCurrentIndex(current);
    return true;
}

void HDRPostProcessingDockWidget::AddEffectsToListWidgets() {
    m_catalogue.addEffectsToListWidgets(m_pTonemappingList, m_pEffectList);
}

// ---- Help text, painting, project --------------------------------------------------------------

void HDRPostProcessingDockWidget::getInfoText(QString& text) {
    // The text is composed again on each call, so it follows the installed translation. The member
    // keeps a copy of what was handed out.
    m_sInfoText = tr("HDRPostProcessingDockWidget lumora VERSION_PRO") + tr("HDRPostProcessingDockWidget RealtimeAnimMode") +
                  tr("HDRPostProcessingDockWidget PanoramaMode") + QStringLiteral("</br>");
    text = m_sInfoText;
}

void HDRPostProcessingDockWidget::paintEvent(QPaintEvent* event) { HDRDockWidget::paintEvent(event); }
void HDRPostProcessingDockWidget::showEvent(QShowEvent* event) { HDRDockWidget::showEvent(event); }

// The dock's project state is written and read by its project code; nothing of it here yet.

// ---- Hand-over of a post-processing ---------------------------------------------------------

void HDRPostProcessingDockWidget::setPostProcessing(CPostProcessing* pp) {
    // With a null pointer the previous name is kept.
    if (pp) m_sName = pp->categoryDisplayName();
    setActiveTitle(false);
    m_pCurrentPostProcessing = pp;
    // The optimiser's type browser compares renderings of the current post-processing.
    if (auto* opt = qobject_cast<PPOptimizerPanel*>(panel(QStringLiteral("InitializeOptimizerArea"))))
        opt->setImageAvailable(pp != nullptr);
    if (!pp) {
        // Signals are blocked because clearing the list would otherwise emit currentRowChanged and
        // call selectOperator in the middle of the change.
        const bool blocked = m_pStackList->blockSignals(true);
        m_pStackList->clear();
        m_pStackList->blockSignals(blocked);
        rebuildStackActive();
        updateListHeader();
        return;
    }
    // Here values flow from the dock to the new post-processing, not the other way: grey colour,
    // saturation and film type take the controls' current state. A slider that does not exist
    // leaves its value untouched.
    if (auto* grey = findChild<HDRSlider*>(QStringLiteral("PostProcessingDock/GreyScaleColor")))
        pp->setGreyScaleColor(grey->GetRelValue());
    if (auto* sat = findChild<HDRSlider*>(QStringLiteral("PostProcessingDock/GreyScaleSaturation")))
        pp->setGreyScaleSaturation(sat->GetRelValue());
    pp->setFilmType(currentFilmType());

    const bool blocked = m_pStackList->blockSignals(true);
    m_pStackList->clear();
    m_pStackList->blockSignals(blocked);
    // An operator the catalogue lacks has no page or controls to stand for it: it leaves the
    // working stack (the preset file keeps it).
    for (size_t i = 0; i < pp->m_vOperators.size();) {
        // The index advances only when the record is kept. After an erase the next record has
        // moved to position i and must be checked there.
        if (m_catalogue.containsId(pp->m_vOperators[i].id)) {
            ++i;
            continue;
        }
        log(QStringLiteral("setPostProcessing: operator %1 is not in the catalogue and is left out")
                .arg(pp->m_vOperators[i].Kernel));
        pp->m_vOperators.erase(pp->m_vOperators.begin() + (long)i);
    }
    const int n = (int)pp->m_vOperators.size();
    // Each remaining record gets one row, in the same order. Every id is known to the catalogue at
    // this point because the unknown ones were removed above.
    for (int i = 0; i < n; ++i) appendOperatorRow(m_catalogue.item(m_catalogue.catalogueIndexOf(pp->m_vOperators[i].id)));
    if (n > 0) {
        selectOperator(m_pStackList->count() - 1);
        showParameterAreaForRows();
    }
    refreshLayerIcons();
    for (int i = 0; i < n && i < m_pStackList->count(); ++i) {
        PPOperator& op = pp->m_vOperators[i];
        // The record's name is replaced by the text of its row, which comes from the catalogue's
        // list item.
        op.name = m_pStackList->item(i)->text();
        // appendOperatorRow creates each row checked, so only inactive operators need a change.
        // Signals are blocked so that loading does not count as an edit and mark the
        // post-processing modified.
        if (!op.bActive) {
            const bool b = m_pStackList->blockSignals(true);
            m_pStackList->item(i)->setCheckState(Qt::Unchecked);
            m_pStackList->blockSignals(b);
        }
    }
    // Goes through all catalogue entries and not just those in the stack, because the pickers
    // belong to the entry's page and may be shown later for this image.
    for (int c = 0; c < m_catalogue.size(); ++c) {
        const PPOperatorControls& controls = m_catalogue.controls(c);
        for (const auto* list : {&controls.apPositionPicker, &controls.apLinePicker, &controls.apSplinePicker,
                                 &controls.apGeometryPicker})
            for (QWidget* w : *list)
                if (auto* picker = qobject_cast<HDRPositionPicker*>(w)) picker->updateImageSize();
    }
    // Ends on the first row. It also rebuilds m_abStackActive, which the blocked check state
    // changes above left out of date. With an empty stack, selectOperator only hides the pages in
    // expert mode.
    selectOperator(0);
    updateListHeader();
}

// ---- Editing mode, titles, information assistant ------------------------------------------------

bool HDRPostProcessingDockWidget::isExpertMode() const { return m_pExpertModeButton && m_pExpertModeButton->isChecked(); }

// Applies the visibility table for the checked mode button. If neither button exists or is
// checked, nothing changes.
void HDRPostProcessingDockWidget::updateEditingMode() {
    const auto apply = [this](bool expert) {
        // Hidden in both modes, whichever button is checked.
        if (m_pTonemappingSection) m_pTonemappingSection->setVisible(false);
        if (m_pEffectSection) m_pEffectSection->setVisible(expert);
        for (const DockPanelStep& p : kDockPanelSteps) {
            // The column is chosen by the mode: 1 shows the section, 0 hides it and -1 leaves it
            // as it is.
            const int visible = expert ? p.expert : p.finish;
            if (visible < 0) continue;
            if (QWidget* w = m_panels.value(QLatin1String(p.step))) w->setVisible(visible == 1);
        }
        if (m_pStackGroupBox) m_pStackGroupBox->setVisible(expert);
        // The pages need both conditions: expert mode and at least one operator. selectOperator
        // and showParameterAreaForRows follow the same rule.
        if (m_pParameterPages) m_pParameterPages->setVisible(expert && m_pStackList && m_pStackList->count() > 0);
    };
    if (m_pExpertModeButton && m_pExpertModeButton->isChecked()) apply(true);
    if (m_pFinishModeButton && m_pFinishModeButton->isChecked()) apply(false);
}

// Refreshes the "active/total" title and fits the list's height to its rows. Call it after each
// change to the number of rows or their check marks.
void HDRPostProcessingDockWidget::updateListHeader() {
    updateCatalogueListTitles();
    if (!m_pStackList) return;
    const int n = m_pStackList->count();
    int c = 0;
    for (int i = 0; i < n; ++i)
        if (m_pStackList->item(i)->checkState() == Qt::Checked) ++c;
    m_pStackGroupBox->setTitle(tr("gewählte Filter") + QStringLiteral(" (%1/%2)").arg(c).arg(n));
    // Leaves room for one row more than there are, but at least 1 and at most m_iMaxStackRows.
    // With three operators on a small screen, r is 4 and the height is 17.9 * 4 = 71.6, cut to 71,
    // plus 2, which gives 73.
    const int r = std::max(1, std::min(n + 1, m_iMaxStackRows));
    m_pStackList->setFixedHeight((int)((17.9 + 5 * dockScreenSteps()) * r) + 2);
}

// ---- Collapsibles, radar, styles ----------------------------------------------------------------

namespace {
// Each string is both the object name of the section and the key its state is stored under.
// Renaming a section here would lose its saved state.
const char* const kCollapsibleKeys[5] = {"PostProcessingDock/PostProcess", "PostProcessingDock/Radar",
                                         "PostProcessingDock/StencilPainter", "PostProcessingDock/SelectivePainter",
                                         "PostProcessingDock/ColorTones"};
}

void HDRPostProcessingDockWidget::saveCollapsibleStates() {
    if (!m_pHost) return;
    for (const char* key : kCollapsibleKeys)
        if (const auto* section = findChild<HDRCollapsible*>(QLatin1String(key)))
            m_pHost->SaveCollapsibleState(QLatin1String(key), section->isExpanded());
}

// A section without a stored state keeps its current one, because the host returns an empty
// optional for it.
void HDRPostProcessingDockWidget::loadCollapsibleStates() {
    if (!m_pHost) return;
    for (const char* key : kCollapsibleKeys)
        if (auto* section = findChild<HDRCollapsible*>(QLatin1String(key)))
            if (const std::optional<bool> expanded = m_pHost->CollapsibleState(QLatin1String(key)))
                section->setExpanded(*expanded);
}

// Fills the radar label with the plain background. The size formula is the one from
// InitializeRadarLabel, so the image covers the label exactly.
void HDRPostProcessingDockWidget::clearRadar() {
    if (!m_pRadarLabel) return;
    const int e = dockScreenExtra();
    const int w = 230 + e, h = (3 * e + 690) / 4;
    // A pixel takes 32 bits in this format, so the rows follow each other without padding and the
    // buffer can be filled as one array of u32.
    QImage image(w, h, QImage::Format_ARGB32);
    MP_UI_FillBackground(reinterpret_cast<u32*>(image.bits()), w, h, w);
    m_pRadarLabel->setPixmap(QPixmap::fromImage(image));
}

void HDRPostProcessingDockWidget::resetRadarState() { m_radar = RadarState(); }

// Takes a new pointer position. The view position moves only when the radar is unlocked and the
// input is valid: x may be 0, but y has to be greater than 0.
void HDRPostProcessingDockWidget::updateRadar(float x, float y) {
    if (!m_radar.locked && x >= 0.0f && y > 0.0f) {
        const float r = (float)MP_UI_GetPreviewReduction();
        // The position is scaled by the preview reduction and limited to 0 to 1. With a reduction
        // of 2, x = 0.3 becomes 0.6, while x = 0.7 becomes 1.4 and is cut to 1.
        m_radar.actualX = std::clamp(r * x, 0.0f, 1.0f);
        m_radar.actualY = std::clamp(r * y, 0.0f, 1.0f);
    }
    // The raw input is stored in any case, also while locked or when the values were rejected
    // above.
    m_radar.lastX = x;
    m_radar.lastY = y;
    // The view itself is drawn by the magnifier panel's renderer.
}

void HDRPostProcessingDockWidget::updateRadarToolTip(QString text) {
    if (!m_pRadarSection) return;
    // The text names the lock shortcut: in the translation's %1 where it has one, else after it.
    QString tip = tr("tooltip Radar groupBox");
    tip = tip.contains(QLatin1String("%1")) ? tip.arg(text) : tip + QStringLiteral(" (") + text + QLatin1Char(')');
    m_pRadarSection->setToolTip(dockTip(tip));
    m_pRadarSection->moveToolTipToHeader();
}

// While locked, updateRadar keeps actualX and actualY but still records the last input.
void HDRPostProcessingDockWidget::OnRadarLock() { m_radar.locked = !m_radar.locked; }

void HDRPostProcessingDockWidget::setDynamicStyleSheets() {
    // The LUT area's styles come with the LUT area.
}

void HDRPostProcessingDockWidget::updateExportButtonStyles() {
    if (!m_pServices) return;
    setDynamicStyleSheets();
    // The buttons belong to the export panel and are looked up by name. Those the panel does not
    // provide are skipped.
    for (const char* name : {"ExportLightroom", "ExportPhotoshop", "ExportPhotoshopElements"})
        if (auto* b = findChild<QPushButton*>(QLatin1String(name))) m_pServices->SetGreenButtonStyle(b);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("ExportCancel"))) m_pServices->SetRedButtonStyle(b);
}

void HDRPostProcessingDockWidget::clickAllFiltersButton() {
    // click() is used instead of setChecked() so that the button's clicked handlers run as they do
    // for the user.
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("FilterListAllActive"))) b->click();
}

void HDRPostProcessingDockWidget::checkColorModuleButton() {
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("PostProcessingDock/ColorModuleActiveButton")))
        b->setChecked(true);
}

void HDRPostProcessingDockWidget::resetSelectivePainterButtons() {
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("PostProcessingDock/SelectivePainterOptimize")))
        b->setChecked(false);
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("PostProcessingDock/SelectivePainterActive")))
        b->setChecked(true);
}

namespace {
bool g_bPresetOpacityNoticeShown = false;  // once per program run
}

// Tells the user, at most once per program run, that the preset opacity differs from its default
// and will stay that way.
void HDRPostProcessingDockWidget::notifyPresetOpacityChanged() {
    if (g_bPresetOpacityNoticeShown || !m_pIntensitySlider) return;
    // The tolerance absorbs rounding: with a default of 0.5, a value of 0.5005 stays silent while
    // 0.51 gives the notice.
    if (std::fabs(m_pIntensitySlider->GetRelValue() - m_pIntensitySlider->GetDefaultRel()) <= 0.001f) return;
    // Tested before the flag is set, so if information is switched off now, the notice can still
    // appear after it is switched on.
    if (!GUI::SettingsProvider().AlwaysShowInformation()) return;
    // Set before the box opens. The box runs its own event loop, and further slider changes during
    // that time must not open a second one.
    g_bPresetOpacityNoticeShown = true;
    const QString title = tr("Preset Deckkraft verändert");
    const QString text = tr("Sie haben die Preset Deckkraft verändert. Diese wird nicht automatisch zurückgesetzt.");
    // An assigned callback takes the place of the message box, so the notice can be handled
    // without a dialog.
    if (inform) {
        inform(title, text);
        return;
    }
    HDRMessageBox box(this, QMessageBox::Information, title, text, QString(), tr("Ok"));
    box.setStyleSheet(MP_UI_GetScreenWidth() >= 3840 ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                                     : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    GUI::ExecMessageBox(box);
}

bool HDRPostProcessingDockWidget::presetOpacityNoticeShown() { return g_bPresetOpacityNoticeShown; }

void HDRPostProcessingDockWidget::PPIntensityChanged() {
    // Comes first and may hold up the rest: without the inform callback, the new value is
    // published only after the message box is closed.
    notifyPresetOpacityChanged();
    publishPanelSnapshot();
    if (!m_pCurrentPostProcessing) return;
    markModifiedAndUpdate();
}

void HDRPostProcessingDockWidget::listItemEntered(QListWidgetItem* item) {
    // The slot serves three lists, so sender() decides which one gets the tooltip. A direct call,
    // which has no sender, does nothing.
    auto* list = qobject_cast<QListWidget*>(sender());
    if (!item || !list) return;
    list->setToolTip(m_catalogue.listToolTip(item->data(Qt::UserRole).toUInt()));
}

// ---- Accessors ----------------------------------------------------------------------------------

namespace {
// The search covers all descendants of the dock. The neutral value is returned when the panel with
// that slider is not there.
float relOf(const QObject* dock, const QString& name, float neutral) {
    const auto* s = dock->findChild<HDRSlider*>(name);
    return s ? s->GetRelValue() : neutral;
}
bool checkedOf(const QObject* dock, const QString& name) {
    const auto* b = dock->findChild<QAbstractButton*>(name);
    return b && b->isChecked();
}
int itemDataOf(const QObject* dock, const QString& name) {
    const auto* c = dock->findChild<QComboBox*>(name);
    // An empty combo box has no valid current data, which converts to 0, the same result as for a
    // missing box.
    return c ? c->currentData(Qt::UserRole).toInt() : 0;
}
}  // namespace

int HDRPostProcessingDockWidget::colorTonesType() const {
    // Searches downwards, so if more than one button is checked the highest number wins. 0 means
    // that none is checked or the panel is missing.
    for (int k = 8; k >= 1; --k)
        if (checkedOf(this, QStringLiteral("PostProcessingDock/ColorTonesTyp%1").arg(k))) return k;
    return 0;
}
float HDRPostProcessingDockWidget::colorTonesIntensity() const {
    return relOf(this, QStringLiteral("PostProcessingDock/ColorTonesSlider1"), 0.0f);
}
float HDRPostProcessingDockWidget::colorTonesExponent() const {
    return relOf(this, QStringLiteral("PostProcessingDock/ColorTonesSlider2"), 0.0f);
}
// Button i + 1 sets bit i: with the buttons 1 and 3 checked, the mask is 1 + 4 = 5.
int HDRPostProcessingDockWidget::virtualDetailCategories() const {
    int mask = 0;
    for (int i = 0; i < 8; ++i)
        if (checkedOf(this, QStringLiteral("m_pVirtualDetailCat%1Button").arg(i + 1))) mask |= 1 << i;
    return mask;
}
void HDRPostProcessingDockWidget::virtualDetailValues(float* strength, float* grey, float* red, float* yellow,
                                                      float* green, float* cyan, float* blue, float* purple) const {
    // The pointers and the names below are matched by position, so both arrays must keep the same
    // order. A null pointer means the caller does not want that value.
    float* out[8] = {strength, grey, red, yellow, green, cyan, blue, purple};
    const char* const names[8] = {"Strength", "Grey", "Red", "Yellow", "Green", "Cyan", "Blue", "Purple"};
    for (int i = 0; i < 8; ++i)
        if (out[i]) *out[i] = relOf(this, QStringLiteral("m_pVirtualDetail%1Slider").arg(QLatin1String(names[i])), 0.0f);
}
bool HDRPostProcessingDockWidget::isLUTActive() const { return checkedOf(this, QStringLiteral("m_pLUTActiveButton")); }
int HDRPostProcessingDockWidget::selectedLutSize() const {
    if (checkedOf(this, QStringLiteral("m_pLUTSize64Button"))) return 64;
    if (checkedOf(this, QStringLiteral("m_pLUTSize32Button"))) return 32;
    if (checkedOf(this, QStringLiteral("m_pLUTSize25Button"))) return 25;
    // The fallback covers every other case, including a missing panel, so the result is always a
    // usable size.
    return 17;
}
int HDRPostProcessingDockWidget::lutLayerBlendMode() const { return itemDataOf(this, QStringLiteral("m_pLUTLayerComboBox")); }
bool HDRPostProcessingDockWidget::isFocusPeakingActive() const {
    return checkedOf(this, QStringLiteral("m_pFocusPeakingButton"));
}
float HDRPostProcessingDockWidget::focusPeakingValue() const {
    return relOf(this, QStringLiteral("m_pFocusPeakingValueSlider"), 0.0f);
}
bool HDRPostProcessingDockWidget::isOptimizerDeNoiseActive() const {
    return checkedOf(this, QStringLiteral("PostProcessingDock/OptimizerDeNoiseChecked"));
}
// True as soon as one of the four tone options is checked. Noise reduction is not among them and
// has its own query.
bool HDRPostProcessingDockWidget::isOptimizerToneActive() const {
    for (const char* n : {"OptimizerGammaChecked", "OptimizerContrastChecked", "OptimizerColorChecked",
                          "OptimizerSharpenChecked"})
        if (checkedOf(this, QStringLiteral("PostProcessingDock/") + QLatin1String(n))) return true;
    return false;
}
int HDRPostProcessingDockWidget::optimizeProtectMaskType() const {
    return itemDataOf(this, QStringLiteral("m_pOptimizeProtectComboBox"));
}
int HDRPostProcessingDockWidget::grainAnalogFormCode() const {
    // Button k stands for the code 3 * (k - 1), so the buttons 2 to 6 give 3, 6, 9, 12 and 15. The
    // result 0 means that none of them is checked.
    for (int k = 6; k >= 2; --k)
        if (checkedOf(this, QStringLiteral("m_pGrainAnalogFormButton%1").arg(k))) return 3 * (k - 1);
    return 0;
}
// Each output is optional and a null pointer is skipped. The type is read first because the
// intensity depends on it, even when the caller does not ask for the type.
void HDRPostProcessingDockWidget::selectivePainterAmbientLight(float* active, float* type, float* intensity,
                                                               float* softness) const {
    const float t = (float)itemDataOf(this, QStringLiteral("m_pSelectivePainterAmbientLightComboBox"));
    if (active) *active = checkedOf(this, QStringLiteral("m_pSelectivePainterAmbientLightActiveButton")) ? 1.0f : 0.0f;
    if (type) *type = t;
    if (intensity) {
        // The curve is 0 at slider position 0. At 0.5 the power term is 1, so type 0 gives 1.1 and
        // type 2 gives 1.1 * 1.1 = 1.21.
        const float rel = relOf(this, QStringLiteral("m_pSelectivePainterAmbientLightIntensitySlider"), 0.0f);
        *intensity = std::pow(2.0f * rel, 1.75f) * 1.1f * (1.0f + 0.05f * t);
    }
    if (softness) {
        // The result runs from 0.08 at slider position 0 to 1.0 at position 1, so it does not
        // reach zero.
        const float rel = relOf(this, QStringLiteral("m_pSelectivePainterAmbientLightSoftnessSlider"), 0.0f);
        *softness = std::pow(rel, 1.5f) * 0.92f + 0.08f;
    }
}
bool HDRPostProcessingDockWidget::hasKernel(QString kernel) const { return m_catalogue.knowsKernel(kernel); }
int HDRPostProcessingDockWidget::currentFilmType() const {
    return itemDataOf(this, QStringLiteral("PostProcessingDock/FilmTypeComboBox"));
}
int HDRPostProcessingDockWidget::currentFilmTypeIndex() const {
    const auto* c = findChild<QComboBox*>(QStringLiteral("PostProcessingDock/FilmTypeComboBox"));
    // QComboBox reports -1 when nothing is selected, and that is turned into index 0.
    return c ? std::max(0, c->currentIndex()) : 0;
}
// The caller owns the returned array and frees it with delete[], while the items still belong to
// the list. The array has at least one element even for a null or empty list, so its length must
// be taken from the list's count.
QListWidgetItem** HDRPostProcessingDockWidget::listWidgetItems(QListWidget* list) {
    const int n = list ? list->count() : 0;
    auto** items = new QListWidgetItem*[std::max(n, 1)];
    for (int i = 0; i < n; ++i) items[i] = list->item(i);
    return items;
}

// ---- Stack edits ----------------------------------------------------------------------------------

bool HDRPostProcessingDockWidget::askQuestion(const QString& title, const QString& text, bool always) {
    // Returns true for "go ahead". With security queries switched off it agrees without asking,
    // unless the caller insists with always.
    if (!always && !GUI::SettingsProvider().AlwaysShowSecurityQueries()) return true;
    if (confirm) return confirm(title, text);
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet(MP_UI_GetScreenWidth() >= 3840 ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                                     : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    GUI::ExecMessageBox(box);
    return box.isYesClicked();
}

void HDRPostProcessingDockWidget::usage(const char* code) {
    if (reportUsage) {
        reportUsage(code);
        return;
    }
    if (m_pServices) m_pServices->ReportUsageEvent(QLatin1String(code));
}

// The usual end of an edit that affects the result. The flag has to be set before the request,
// because the host recomputes only when it is set.
void HDRPostProcessingDockWidget::markModifiedAndUpdate() {
    if (!m_pCurrentPostProcessing) return;
    m_pCurrentPostProcessing->m_bModified = true;
    requestRecompute();
}

// Publishes the panel values before asking for the run, so that the run works with the current
// ones. An assigned requestUpdate replaces the call to the host.
void HDRPostProcessingDockWidget::requestRecompute() {
    publishPanelSnapshot();
    if (requestUpdate) {
        requestUpdate();
        return;
    }
    if (m_pHost) m_pHost->RecomputeCurrentPostProcessing();
}

// m_abStackActive is a copy of the rows' check marks. operatorItemChanged compares against it to
// tell a real toggle from other item changes, so it has to be rebuilt whenever rows are added,
// removed or moved.
void HDRPostProcessingDockWidget::rebuildStackActive() {
    m_abStackActive.clear();
    for (int i = 0; i < m_pStackList->count(); ++i)
        m_abStackActive.append(m_pStackList->item(i)->checkState() == Qt::Checked);
}

void HDRPostProcessingDockWidget::showParameterAreaForRows() {
    if (isExpertMode()) m_pParameterPages->setVisible(m_pStackList->count() > 0);
}

int HDRPostProcessingDockWidget::catalogueIndexOfRow(int row) const {
    const QListWidgetItem* item = m_pStackList->item(row);
    // A row that does not exist gives 0, which is also the index of the first entry. Callers
    // therefore have to check the row themselves.
    return item ? m_catalogue.catalogueIndexOf(item->data(Qt::UserRole).toUInt()) : 0;
}

void HDRPostProcessingDockWidget::refreshLayerIcons() {
    if (!m_pCurrentPostProcessing) return;
    // Changing an item can emit itemChanged, and an icon update must not be handled as an edit of
    // the operator.
    const bool blocked = m_pStackList->blockSignals(true);
    for (int i = 0; i < m_pStackList->count(); ++i)
        PPSetLayerIcon(m_pStackList->item(i), (unsigned)m_pCurrentPostProcessing->operatorBadge(i), m_catalogue);
    m_pStackList->blockSignals(blocked);
}

// Adds the chosen catalogue entry to the end of the stack, active and with default parameters, and
// selects it. Returns the new row, or null when there is no post-processing, item or catalogue.
QListWidgetItem* HDRPostProcessingDockWidget::addNewOperator(QListWidgetItem* item) {
    CPostProcessing* pp = m_pCurrentPostProcessing;
    if (!pp || !item || m_catalogue.size() == 0) return nullptr;
    usage("0702_AddNewEffect");
    const int index = m_catalogue.catalogueIndexOf(item->data(Qt::UserRole).toUInt());
    // The default values are taken from the entry's controls, so these have to be built before
    // PPDefaultSlots is called.
    ensurePage(index);
    PPOperator op = m_catalogue.templateOperator(index);
    op.bActive = true;
    PPDefaultSlots(m_catalogue.controls(index), &op);
    // The record is added before the row, because addOperator selects the new row and
    // selectOperator then shows the values of the record with the same index.
    pp->m_vOperators.push_back(std::move(op));
    QListWidgetItem* row = addOperator(item, true);
    markModifiedAndUpdate();
    updateListHeader();
    return row;
}

QListWidgetItem* HDRPostProcessingDockWidget::appendOperatorRow(QListWidgetItem* item) {
    if (!item) return nullptr;
    // The row is a copy of the catalogue list's item and carries the same id in its user data.
    // addItem passes its ownership to the stack list.
    auto* row = new QListWidgetItem(*item);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    const bool blocked = m_pStackList->blockSignals(true);
    row->setCheckState(Qt::Checked);
    m_pStackList->addItem(row);
    m_pStackList->blockSignals(blocked);
    return row;
}

// Adds only the row, not the record. The caller must have appended the matching record first, or
// row and record numbers no longer agree.
QListWidgetItem* HDRPostProcessingDockWidget::addOperator(QListWidgetItem* pListWidgetItem, bool bSelect) {
    QListWidgetItem* row = appendOperatorRow(pListWidgetItem);
    if (!row) return nullptr;
    if (bSelect) {
        selectOperator(m_pStackList->count() - 1);
        showParameterAreaForRows();
    }
    refreshLayerIcons();
    return row;
}

// Appends a duplicate of the given row's operator to the end of the stack, not next to the
// original, and selects it.
QListWidgetItem* HDRPostProcessingDockWidget::copyOperator(QListWidgetItem* item) {
    CPostProcessing* pp = m_pCurrentPostProcessing;
    const int source = item ? m_pStackList->row(item) : -1;
    if (!pp || source < 0 || source >= (int)pp->m_vOperators.size() || m_catalogue.size() == 0) return nullptr;
    usage("0705_CopyEffect");
    // Starts from the catalogue's template and takes only the parameters from the source. The copy
    // is therefore active even when the original is switched off.
    PPOperator op = m_catalogue.templateOperator(m_catalogue.catalogueIndexOf(item->data(Qt::UserRole).toUInt()));
    op.bActive = true;
    op.params = pp->m_vOperators[(size_t)source].params;
    pp->m_vOperators.push_back(std::move(op));
    QListWidgetItem* row = addOperator(item, true);
    markModifiedAndUpdate();
    updateListHeader();
    return row;
}

void HDRPostProcessingDockWidget::removeOperator(QListWidgetItem* item) {
    CPostProcessing* pp = m_pCurrentPostProcessing;
    const int row = item ? m_pStackList->row(item) : -1;
    if (!pp || row < 0) return;
    if (!askQuestion(tr("Operator entfernen"),
                     tr("Soll der Operator \"%1\" aus der Liste entfernt werden?").arg(item->text()))) {
        // The list is left as it was; only the title and height are refreshed.
        updateListHeader();
        return;
    }
    usage("0703_RemoveEffect");
    // Read now, because the item is deleted before the value is needed.
    const bool wasChecked = item->checkState() == Qt::Checked;
    // The record goes first, so that the selection the list moves meanwhile finds both halves
    // alike.
    if (row < (int)pp->m_vOperators.size()) pp->m_vOperators.erase(pp->m_vOperators.begin() + row);
    // takeItem hands the item over to the caller, so it has to be deleted here. The item pointer
    // must not be used after this.
    delete m_pStackList->takeItem(row);
    showParameterAreaForRows();
    // An operator that was switched off did not contribute to the image, so removing it needs no
    // new run.
    if (wasChecked) markModifiedAndUpdate();
    rebuildStackActive();
    updateListHeader();
}

void HDRPostProcessingDockWidget::removeAllOperators() {
    if (!m_pCurrentPostProcessing) return;
    if (!askQuestion(tr("Alle Operatoren entfernen"), tr("Sollen alle Operatoren aus der Liste entfernt werden?")))
        return;
    usage("0704_RemoveAllEffects");
    clearStack();
}

// Empties the stack without asking; removeAllOperators puts the question first. It also works
// without a post-processing and then clears only the rows.
void HDRPostProcessingDockWidget::clearStack() {
    CPostProcessing* pp = m_pCurrentPostProcessing;
    // Goes from the last row to the first, so that removing one does not shift the rows and
    // records still to come.
    for (int row = m_pStackList->count() - 1; row >= 0; --row) {
        if (pp && row < (int)pp->m_vOperators.size()) pp->m_vOperators.erase(pp->m_vOperators.begin() + row);
        delete m_pStackList->takeItem(row);
        showParameterAreaForRows();
    }
    markModifiedAndUpdate();
    rebuildStackActive();
    updateListHeader();
}

void HDRPostProcessingDockWidget::resetOperator(QListWidgetItem* item) {
    CPostProcessing* pp = m_pCurrentPostProcessing;
    const int row = item ? m_pStackList->row(item) : -1;
    if (!pp || row < 0 || row >= (int)pp->m_vOperators.size() || m_catalogue.size() == 0) return;
    // The defaults come from the entry's controls, so the page must be built even if this operator
    // has not been selected yet.
    ensurePage(catalogueIndexOfRow(row));
    PPResetControls(m_catalogue.controls(catalogueIndexOfRow(row)), &pp->m_vOperators[(size_t)row]);
    // An inactive operator gets its default values too, but needs no new run.
    if (item->checkState() == Qt::Checked) markModifiedAndUpdate();
    refreshLayerIcons();
    updateListHeader();
}

// Handles a changed check mark. Since the list reports every kind of item change, only a
// difference from m_abStackActive leads to a recompute.
void HDRPostProcessingDockWidget::operatorItemChanged(QListWidgetItem* item) {
    CPostProcessing* pp = m_pCurrentPostProcessing;
    const int row = item ? m_pStackList->row(item) : -1;
    if (!pp || row < 0 || row >= (int)pp->m_vOperators.size()) return;
    const bool active = item->checkState() == Qt::Checked;
    // Written before the comparison, so that a run started below already sees the new state.
    pp->m_vOperators[(size_t)row].bActive = active;
    // The copy can be shorter than the list after rows were added, and it is indexed by row right
    // below.
    if (row >= m_abStackActive.size()) rebuildStackActive();
    if (m_abStackActive[row] != active) markModifiedAndUpdate();
    m_abStackActive[row] = active;
    updateListHeader();
}

// Makes a row current: shows its page, loads the record's values into the controls and updates the
// radius button. It is both the list's slot and called directly.
void HDRPostProcessingDockWidget::selectOperator(int row) {
    // The list reports row -1 when it has no current row, for example while it is being emptied.
    // That is ignored, while direct calls pass.
    if (row < 0 && sender() == m_pStackList) return;
    bool radius = false;
    if (m_pStackList->count() == 0) {
        if (isExpertMode()) m_pParameterPages->setVisible(false);
    } else if (row >= 0 && row < m_pStackList->count() && m_catalogue.size() > 0) {
        const int index = catalogueIndexOfRow(row);
        ensurePage(index);
        m_pParameterPages->setCurrentIndex(index);
        if (isExpertMode()) m_pParameterPages->setVisible(true);
        // setCurrentRow would emit currentRowChanged and call this method again.
        const bool blocked = m_pStackList->blockSignals(true);
        m_pStackList->setCurrentRow(row);
        m_pStackList->blockSignals(blocked);
        CPostProcessing* pp = m_pCurrentPostProcessing;
        // An entry has one page, shared by all rows that use it. The controls must therefore be
        // filled from this row's record each time, or they would show the values of another copy
        // of the same operator.
        if (pp && row < (int)pp->m_vOperators.size())
            PPShowSlots(m_catalogue.controls(index), pp->m_vOperators[(size_t)row]);
        for (const PPCatalogueElement& el : m_catalogue.elements(index))
            if (el.kind == eSLIDER && el.isRadius) radius = true;
    }
    rebuildStackActive();
    // Pages differ in size, so the content widget is fitted to the one now shown.
    m_pContent->adjustSize();
    // Enabled only if the selected operator has a slider marked as a radius. Otherwise the slider
    // marker is set back to 0 as well.
    m_pRadiusDisplayButton->setEnabled(radius);
    if (!radius) MP_UI_SetSliderMarkerPos(0.0f);
}

// Brings the records into the order the rows were dragged to. g_stackRowOrder[i] holds the old row
// now at position i: with the order 2, 0, 1 the records A, B, C become C, A, B.
void HDRPostProcessingDockWidget::operatorOrderChanged() {
    CPostProcessing* pp = m_pCurrentPostProcessing;
    if (!pp) return;
    const int n = (int)pp->m_vOperators.size();
    // Only a permutation of the stack's rows reorders the records.
    QVector<bool> seen(n, false);
    bool valid = g_stackRowOrder.size() == n;
    for (int i = 0; valid && i < n; ++i) {
        const int from = g_stackRowOrder[i];
        // Each old row must lie in range and occur once. A repeated number would duplicate one
        // operator and lose another.
        valid = from >= 0 && from < n && !seen[from];
        if (valid) seen[from] = true;
    }
    if (!valid) {
        log(QStringLiteral("operatorOrderChanged: row order ignored, it is no permutation of %1 rows").arg(n));
        return;
    }
    // A full copy is needed, because the vector is emptied and then refilled from the old
    // positions.
    const std::vector<PPOperator> old = pp->m_vOperators;
    pp->m_vOperators.clear();
    for (int i = 0; i < n; ++i) pp->m_vOperators.push_back(old[(size_t)g_stackRowOrder[i]]);
    rebuildStackActive();
    const QListWidgetItem* current = m_pStackList->currentItem();
    // Only the check mark of the current row decides: if it is off, the records are reordered
    // without setting the modified flag or starting a run.
    if (current && current->checkState() == Qt::Checked) markModifiedAndUpdate();
}

// Sets the check marks of all rows at once, depending on which activation button was clicked, and
// copies the result to the records.
void HDRPostProcessingDockWidget::choosenFilterButtonClicked() {
    const QObject* from = sender();
    const int n = m_pStackList->count();
    // Otherwise each changed row would go through operatorItemChanged and start its own run. With
    // signals blocked there is a single one at the end.
    const bool blocked = m_pStackList->blockSignals(true);
    if (from == m_apActivationButtons[0] || from == m_apActivationButtons[3]) {
        for (int i = 0; i < n; ++i)
            m_pStackList->item(i)->setCheckState(from == m_apActivationButtons[0] ? Qt::Checked : Qt::Unchecked);
    } else if (from == m_apActivationButtons[1]) {
        // Finds the last selected row and checks everything up to and including it. With row 2 of
        // five selected, rows 0 to 2 are on and 3 and 4 are off. Without a selection, row 0 is
        // used.
        int last = -1;
        for (int i = 0; i < n; ++i)
            if (m_pStackList->item(i)->isSelected()) last = i;
        if (last < 0) last = 0;
        for (int i = 0; i < n; ++i) m_pStackList->item(i)->setCheckState(i <= last ? Qt::Checked : Qt::Unchecked);
    } else if (from == m_apActivationButtons[2]) {
        // Without a selection this switches every row off.
        for (int i = 0; i < n; ++i)
            m_pStackList->item(i)->setCheckState(m_pStackList->item(i)->isSelected() ? Qt::Checked : Qt::Unchecked);
    }
    m_pStackList->blockSignals(blocked);
    rebuildStackActive();
    if (CPostProcessing* pp = m_pCurrentPostProcessing) {
        // Uses the copy rebuilt just above, so rows, m_abStackActive and records agree again
        // before the run starts.
        for (int i = 0; i < n && i < (int)pp->m_vOperators.size(); ++i) pp->m_vOperators[(size_t)i].bActive = m_abStackActive[i];
        markModifiedAndUpdate();
    }
    updateListHeader();
}

// Slot for the controls on the parameter pages. It stores the sender's value in the record of the
// current row and asks for a run if that operator is active.
void HDRPostProcessingDockWidget::parameterValueChanged() {
    const int row = m_pStackList->currentRow();
    CPostProcessing* pp = m_pCurrentPostProcessing;
    if (m_pStackList->count() == 0 || row < 0 || !pp || row >= (int)pp->m_vOperators.size() || m_catalogue.size() == 0)
        return;
    const int index = catalogueIndexOfRow(row);
    if (!ensurePage(index)) return;
    const PPOperatorControls& controls = m_catalogue.controls(index);
    PPOperator& op = pp->m_vOperators[(size_t)row];
    bool changed = false;
    // Finds the parameter slot that belongs to the sending control and writes its value to the
    // record. A negative result means the sender is not one of this entry's controls.
    const int slot = PPTakeControlValue(controls, sender(), &op, &changed);
    if (slot < 0) return;
    const bool checked = m_pStackList->item(row)->checkState() == Qt::Checked;
    // The value of an inactive operator is stored without setting the flag, since it does not
    // affect the image.
    if (changed && checked) pp->m_bModified = true;
    // The row's icon comes from the post-processing's badge for that operator, so it is refreshed
    // when a combo box slot has been set, also for an inactive operator.
    if (op.params[(size_t)slot].eType == eCOMBO) refreshLayerIcons();
    if (!checked) return;
    // The host recomputes only when the flag is set, and refreshes the display otherwise.
    if (requestUpdate)
        requestUpdate();
    else if (m_pHost)
        m_pHost->RecomputeCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::opactiySpinBoxValueChanged() {
    // The change is dropped in this state and not queued: the record keeps its old value until the
    // control reports another change.
    if (MP_UI_GetProcessState() == 1) return;
    parameterValueChanged();
}

// Resets filter buttons, radar, selective painter and colour module for a new project. The
// operator stack is not touched; setPostProcessing takes care of that.
void HDRPostProcessingDockWidget::resetForNewProject() {
    clickAllFiltersButton();
    resetRadarState();
    clearRadar();
    resetSelectivePainterButtons();
    checkColorModuleButton();
    // Comes last, so that the published values already include the buttons reset above.
    publishPanelSnapshot();
}
