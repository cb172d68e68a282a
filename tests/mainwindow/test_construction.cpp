// Construction of the main window: the timed steps in the log, the docks and windows, the
// actions, menus, tool bars and keyboard shortcuts.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QTemporaryDir>
#include <QToolBar>
#include <QPushButton>
#include <QTimer>
#include <QWidgetAction>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_mnemonics.h"
#include "docks/compare_dock.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/hdr_statistic_window.h"
#include "mainwindow/hdr_main_window.h"
#include "docks/compare_window.h"
#include "docks/panorama_view.h"
#include "postprocessing/panels/pp_magnifier_panel.h"
#include "mainwindow/placeholders/image_dock_placeholders.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "modules/tools/crop_window.h"
#include "modules/tools/geometry_painter.h"
#include "mainwindow/placeholders/postprocessing_placeholders.h"
#include "mainwindow/placeholders/series_placeholders.h"
#include "core/mp_buffers.h"
#include "mainwindow_test_env.h"
#include "postprocessing/pp_hooks.h"

using namespace MainWindowTest;

namespace {

// Builds a new main window for every test from an empty settings folder and keeps the log of the
// construction. Tests that need a window made under other conditions reset m_pWindow and build
// their own.
class ConstructionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the window, which otherwise could start with settings left by an earlier
        // test; the log check for a first start relies on it.
        ClearSettingsFolder();
        m_pWindow = NewMainWindow(&m_sLog);
    }
    void TearDown() override { m_pWindow.reset(); }

    std::unique_ptr<HDRMainWindow> m_pWindow;
    std::string m_sLog;
};

// The entries of a menu: action texts, "|" for a separator and "[title]" for a sub-menu.
QStringList Entries(const QMenu* menu) {
    QStringList entries;
    for (QAction* action : menu->actions()) {
        // An action counts as a sub-menu when it is that menu's own menuAction. The title is then
        // read from the menu, and the brackets keep it apart from a command with the same text.
        if (action->isSeparator()) entries << "|";
        else if (action->menu() && action == action->menu()->menuAction())
            entries << "[" + GUI::WithoutMnemonic(action->menu()->title()) + "]";
        else entries << GUI::WithoutMnemonic(action->text());
    }
    return entries;
}

// Lists the main tool bar in its visible order. An embedded widget is given by its object name, an
// action by the name the window knows it under, since the actions carry no object names of their
// own.
QStringList ToolBarEntries(HDRMainWindow& window) {
    QStringList entries;
    for (QAction* action : window.findChild<QToolBar*>("toolBar")->actions()) {
        if (action->isSeparator()) entries << "|";
        else if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
            entries << widgetAction->defaultWidget()->objectName();
        else entries << window.actionName(action);
    }
    return entries;
}

}  // namespace

TEST_F(ConstructionTest, EveryStepIsTimedInTheLogInItsOrder) {
    // The expected order. Other log lines may stand between two steps, but a step that is missing
    // or comes too early ends the test.
    const char* const steps[] = {
        "LoadAllProductSeriesIniInformation", "LoadAllLinkIniInformation", "AddonLoadAllInformation",
        "Create m_pHDRStatistic", "setStyleSheetFromCSS", "createOptionsWindow", "createToolBars",
        "createExposureDock", "createHDROperatorDock", "createExifDock", "createHistogramDock",
        "createPostProcessingDock", "createPresetDock", "createStartScreen", "createInfoDock", "createInfoDockStart",
        "createRAWDevelopmentWindow", "createAboutWindow", "createShortcutWindow", "createRawformatWindow",
        "createTMStyleWindow", "createGrainDefaulWindow", "createGradientWindow", "createStyleSelectWindow",
        "createPanoramaWindow", "createHistoryWindow", "createAlgorithmBrowserWindow", "createGeometyPainterWindow",
        "createStencilPainterWindow", "createSequencePlayerWindow", "createCompareDock", "createTimelineDock",
        "createRAWModule", "createSelectivePainter", "createColorModule", "createTextureSelector",
        "createStatisticWindow", "createBenchmarkWindow", "createCropWindow", "createBatchWindow",
        "createPresetCombineWindow", "createImagePreview", "createShortCuts", "MainWindow Init"};
    const QString log = QString::fromStdString(m_sLog);
    qsizetype position = 0;
    for (const char* step : steps) {
        // Matches a whole line such as "12 ms - createToolBars" with any time. The line break at
        // the end keeps "createInfoDock" from matching the line of "createInfoDockStart", and the
        // start or line break in front keeps the number at the beginning of its line.
        const QRegularExpression line(QString("(^|\\n)\\d+ ms - %1\\n").arg(QRegularExpression::escape(step)));
        const QRegularExpressionMatch match = line.match(log, position);
        // Has to be ASSERT: without a match there is no end position from which the search for the
        // next step could go on.
        ASSERT_TRUE(match.hasMatch()) << step << "\n" << m_sLog;
        // Goes back by one to the line break that was just matched. The next pattern needs that
        // break in front of its number; starting behind it would miss a step logged on the very
        // next line.
        position = match.capturedEnd() - 1;
    }
    // At least 61 underscores in a row before a line break, the separator in the log.
    EXPECT_TRUE(log.contains(QString(61, '_') + "\n"));
    EXPECT_TRUE(log.contains("Start at Current Time: "));
    EXPECT_TRUE(log.contains("Start at Difference  : 0\n"));  // a first start
    EXPECT_TRUE(log.contains("StyleCodeFromFolderSettings: 99\n"));
}

TEST_F(ConstructionTest, DocksAndWindowsHaveTheirClassesNamesAndPlaces) {
    // One row for each dock with its run-time class, its object name and its area. The names are
    // also what findChild searches for, so renaming a dock in the program breaks the lookup here
    // before any property is compared.
    const struct {
        QWidget* widget;
        const char* className;
        const char* objectName;
        Qt::DockWidgetArea area;
    } docks[] = {
        {WindowPart<HDRExposureDockWidget>(*m_pWindow, "m_pExposureSeriesDock"), "HDRExposureDockWidget",
         "m_pExposureSeriesDock", Qt::LeftDockWidgetArea},
        {WindowPart<HDROperatorDockWidget>(*m_pWindow, "m_pHDROperatorDock"), "HDROperatorDockWidget",
         "m_pHDROperatorDock", Qt::LeftDockWidgetArea},
        {WindowPart<HDRPresetsDockWidget>(*m_pWindow, "m_pPresetsDockWidget"), "HDRPresetsDockWidget",
         "m_pPresetsDockWidget", Qt::LeftDockWidgetArea},
        {WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget"),
         "HDRPostProcessingDockWidget", "m_pPostProcessingDockWidget", Qt::RightDockWidgetArea},
        {m_pWindow->findChild<HDRExifDockwidget*>("m_pExifDock"), "HDRExifDockwidget", "m_pExifDock",
         Qt::LeftDockWidgetArea},
        {m_pWindow->findChild<HDRHistogramDockWidget*>("m_pHistogramDock"), "HDRHistogramDockWidget",
         "m_pHistogramDock", Qt::LeftDockWidgetArea},
        {m_pWindow->findChild<HDRInfoDockWidget*>("m_pInfoDockWidget"), "HDRInfoDockWidget", "m_pInfoDockWidget",
         Qt::BottomDockWidgetArea},
        {m_pWindow->findChild<HDRInfoDockWidget*>("m_pInfoDockWidgetStart"), "HDRInfoDockWidget",
         "m_pInfoDockWidgetStart", Qt::TopDockWidgetArea},
        {WindowPart<CCompareDockWidget>(*m_pWindow, "compare_window"), "CCompareDockWidget", "compare_window",
         Qt::LeftDockWidgetArea},
        {WindowPart<HDRTimelineDockWidget>(*m_pWindow, "timeline_window"), "HDRTimelineDockWidget", "timeline_window",
         Qt::BottomDockWidgetArea},
    };
    for (const auto& d : docks) {
        // The pointer is used in the next lines, so a dock that was not found ends the test here
        // with its name.
        ASSERT_NE(d.widget, nullptr) << d.objectName;
        // Asks the object for its class at run time; the pointer type in the table alone would not
        // show a class derived from it or one that lacks its own meta object.
        EXPECT_STREQ(d.widget->metaObject()->className(), d.className);
        EXPECT_EQ(d.widget->objectName(), d.objectName);
        // A floating dock still has the area it was added to: the Exif dock is expected on the
        // left here and is floating below.
        EXPECT_EQ(m_pWindow->dockWidgetArea(static_cast<QDockWidget*>(d.widget)), d.area) << d.objectName;
        EXPECT_EQ(d.widget->parent(), m_pWindow.get());
    }
    EXPECT_EQ(WindowPart<HDRExposureDockWidget>(*m_pWindow, "m_pExposureSeriesDock")->windowTitle(),
              "Belichtungsreihe");
    EXPECT_EQ(WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget")->windowTitle(),
              "Expertenmodus");
    EXPECT_EQ(WindowPart<HDRPresetsDockWidget>(*m_pWindow, "m_pPresetsDockWidget")->windowTitle(), "Voreinstellungen");
    EXPECT_EQ(m_pWindow->findChild<HDRInfoDockWidget*>("m_pInfoDockWidget")->windowTitle(), "Informationen");
    EXPECT_TRUE(m_pWindow->findChild<HDRExifDockwidget*>("m_pExifDock")->isFloating());
    EXPECT_TRUE(WindowPart<CCompareDockWidget>(*m_pWindow, "compare_window")->isFloating());
    // The global services pointer must lead to the window just built, not to the one of an earlier
    // test.
    EXPECT_EQ(GUI::MainWindowServices(), m_pWindow.get());
    // Two docks share the class HDRInfoDockWidget. The global pointer belongs to the one at the
    // bottom, not to the one at the top named m_pInfoDockWidgetStart.
    EXPECT_EQ(g_pInfoDockWidget, m_pWindow->findChild<HDRInfoDockWidget*>("m_pInfoDockWidget"));

    // The other windows, which are built together with the main window. Their names are compared
    // letter by letter, with the blank in "Rawformat window" and the spelling
    // "styleseelect_window", so they have to stay as they are.
    const struct {
        QWidget* widget;
        const char* className;
        const char* objectName;
    } windows[] = {
        {WindowPart<HDROptionsWindow>(*m_pWindow, "options_window"), "HDROptionsWindow", "options_window"},
        {m_pWindow->findChild<HDRWelcomeWindow*>("m_pWelcomeWindow"), "HDRWelcomeWindow", "m_pWelcomeWindow"},
        {WindowPart<HDRRAWDevelopmentWindow>(*m_pWindow, "m_pRAWDevelopmentWindow"), "HDRRAWDevelopmentWindow",
         "m_pRAWDevelopmentWindow"},
        {m_pWindow->findChild<HDRAboutWindow*>("about_window"), "HDRAboutWindow", "about_window"},
        {m_pWindow->findChild<HDRShortcutWindow*>("shortcut_window"), "HDRShortcutWindow", "shortcut_window"},
        {m_pWindow->findChild<HDRRawformatWindow*>("Rawformat window"), "HDRRawformatWindow", "Rawformat window"},
        {m_pWindow->findChild<HDRTMStyleWindow*>("tmstyle_window"), "HDRTMStyleWindow", "tmstyle_window"},
        {m_pWindow->findChild<HDRGrainDefaultWindow*>("graindefault_window"), "HDRGrainDefaultWindow",
         "graindefault_window"},
        {m_pWindow->findChild<HDRGradientWindow*>("gradient_window"), "HDRGradientWindow", "gradient_window"},
        {m_pWindow->findChild<HDRStyleSelectWindow*>("styleseelect_window"), "HDRStyleSelectWindow",
         "styleseelect_window"},
        {m_pWindow->findChild<HDRPanoramaView*>("panorama_window"), "HDRPanoramaView", "panorama_window"},
        {m_pWindow->findChild<HDRHistoryView*>("history_window"), "HDRHistoryView", "history_window"},
        {m_pWindow->findChild<HDRAlgorithmBrowser*>("HDRalgorithmbrowser"), "HDRAlgorithmBrowser",
         "HDRalgorithmbrowser"},
        {m_pWindow->findChild<CGeometryPainter*>("geometry_painter_window"), "CGeometryPainter",
         "geometry_painter_window"},
        {m_pWindow->findChild<CStencilPainter*>("stencil_painter_window"), "CStencilPainter", "stencil_painter_window"},
        {m_pWindow->findChild<CSequencePlayer*>("sequence_player_window"), "CSequencePlayer", "sequence_player_window"},
        {m_pWindow->findChild<CRawModule*>("raw_adjust_window"), "CRawModule", "raw_adjust_window"},
        {m_pWindow->findChild<CSelectivePainter*>("selective_painter_window"), "CSelectivePainter",
         "selective_painter_window"},
        {m_pWindow->findChild<CColorModule*>("color_adjust_window"), "CColorModule", "color_adjust_window"},
        {m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window"), "CSRCompareWindow",
         "super_resolution_compare_window"},
        {m_pWindow->findChild<CTextureSelector*>("texture_selector_window"), "CTextureSelector",
         "texture_selector_window"},
        {m_pWindow->findChild<HDRStatisticWindow*>("statistic_window"), "HDRStatisticWindow", "statistic_window"},
        {m_pWindow->findChild<HDRBenchmarkWindow*>("benchmark_window"), "HDRBenchmarkWindow", "benchmark_window"},
        {m_pWindow->findChild<CCropWindow*>("crop_window"), "CCropWindow", "crop_window"},
        {m_pWindow->findChild<HDRBatchWindow*>("batch_window"), "HDRBatchWindow", "batch_window"},
        {m_pWindow->findChild<HDRPresetCombineWindow*>("preset_combine_window"), "HDRPresetCombineWindow",
         "preset_combine_window"},
        {WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview"), "HDRImagePreview", "imagePreview"},
    };
    for (const auto& w : windows) {
        ASSERT_NE(w.widget, nullptr) << w.className;
        EXPECT_STREQ(w.widget->metaObject()->className(), w.className);
        EXPECT_EQ(w.widget->objectName(), w.objectName);
        // Building a window must not show it. Qt also answers false for a child whose parent
        // window is not shown, which matters for the image preview as the central widget.
        EXPECT_FALSE(w.widget->isVisible());
    }
    // The preview is found by its name above and must be the same object that fills the middle of
    // the window.
    EXPECT_EQ(m_pWindow->centralWidget(), WindowPart<HDRImagePreview>(*m_pWindow, "imagePreview"));
    EXPECT_EQ(m_pWindow->minimumSize(), QSize(1360, 750));
    // An empty set of options. QMainWindow by default allows animated and tabbed docks, so the
    // window has to switch both off itself.
    EXPECT_EQ(m_pWindow->dockOptions(), QMainWindow::DockOptions());
}

TEST_F(ConstructionTest, ActionsCarryTheirTextsIconsAndStates) {
    // Bits that are added up in the table: C | E is 5, a checkable action that is enabled but not
    // checked; C | K | E is 7, the one that is also checked at the start; 0 is a plain action that
    // is greyed out.
    enum : unsigned { C = 1, K = 2, E = 4 };  // checkable, checked, enabled
    const struct {
        // The name for actionByName. It is not an object name, which is checked to be empty
        // further down.
        const char* name;
        const char* text;
        unsigned state;
    } actions[] = {
        {"newProjectAct", "Startseite", 0},
        {"openProjectAct", "Projekt öffnen...", E},
        {"saveProjectAct", "Projekt speichern", 0},
        {"saveProjectAsAct", "Projekt speichern unter...", 0},
        {"loadImageAct", "lumora quorvane Einzelbild laden...", E},
        {"exposureSeriesBrowseAct", "Bilddaten-Browser...", 0},
        {"historyShowAct", "History anzeigen...", 0},
        {"saveResultImageAct", "Ergebnisbild speichern...", 0},
        {"printResultImageAct", "Ergebnisbild drucken...", 0},
        {"clipboardResultImageAct", "Ergebnisbild in die Zwischenablage...", 0},
        {"sendResultImageToQuorvaneAct",
         "<H4><p>Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'quorvane'-Produktfamilie.</p></H4>"
         "<p></p>",
         0},
        {"sendResultImageToAct", "Ergebnisbild extern öffnen", 0},
        {"createExposureSeriesAct", "Belichtungsreihe erzeugen...", 0},
        {"setUndoAct", "Undopunkt setzen", 0},
        {"getUndoAct", "Undopunkt holen", 0},
        {"timelineWindowAct", "Timeline", C},
        {"compareWindowAct", "Compare Window", C | E},
        {"exitAct", "Beenden", E},
        {"postProcessingAct", "Tonemapping/Post-Processing", C},
        {"rawDevelopmentAct", "RAW-Entwicklung lumora...", E},
        {"restoreDefaultWindowStateAct", "Fenster zurücksetzen", E},
        {"propertiesAct", "Einstellungen...", E},
        {"resetInterfaceSettingsAct", "Interface", E},
        {"statisticAct", "Statistik", E},
        {"aboutAct", "Über dieses Programm...", E},
        {"showInfoAct", "Informationsfenster", C},
        {"showExifAct", "Exif", C},
        {"showFullscreenAct", "Interface ein/ausblenden", C},
        {"frameColorAct", "Rahmenfarbe: Graukarte", C},
        {"styleSheet1Act", "StyleSheet 1", C | E},
        {"styleSheetFreeAct", "StyleSheet free", C | K | E},
        {"fontSize3Act", "Fontsize 3", C | K | E},
        {"fontSize5Act", "Fontsize 5", C | E},
        {"importAddonAct", "Addon importieren", 0},
        {"infoAddonAct", "Addon Informationen", 0},
    };
    for (const auto& a : actions) {
        QAction* action = m_pWindow->actionByName(a.name);
        ASSERT_NE(action, nullptr) << a.name;
        // The table holds UTF-8 bytes, so the text is converted explicitly; otherwise the umlauts
        // would depend on the default conversion.
        EXPECT_EQ(GUI::WithoutMnemonic(action->text()), QString::fromUtf8(a.text)) << a.name;
        // The conversion to bool is needed because the masked value is the bit itself: for an
        // enabled action state & E is 4, which would not equal true.
        EXPECT_EQ(action->isCheckable(), bool(a.state & C)) << a.name;
        EXPECT_EQ(action->isChecked(), bool(a.state & K)) << a.name;
        EXPECT_EQ(action->isEnabled(), bool(a.state & E)) << a.name;
        EXPECT_FALSE(action->icon().isNull()) << a.name;
        // Since the object name is empty, findChild cannot find an action by name; the name table
        // of the window is the way to it.
        EXPECT_EQ(action->objectName(), "") << a.name;
        EXPECT_EQ(action->parent(), m_pWindow.get());
    }
    // Asking twice must give the same action, not a new one for each call.
    EXPECT_EQ(m_pWindow->actionByName("loadImageAct"), m_pWindow->actionByName("loadImageAct"));
    // The histogram has two separate actions, one named for the menu; the tool bar holds the
    // other.
    EXPECT_NE(m_pWindow->actionByName("showHistogramAct"), m_pWindow->actionByName("showHistogramMenuAct"));
    const QMenu* sendToMenu = m_pWindow->actionByName("sendResultImageToAct")->menu();
    // The menu is used in the next lines, so the test stops here if the action carries none.
    ASSERT_NE(sendToMenu, nullptr);
    EXPECT_EQ(sendToMenu->actions().size(), 12);
    // No text with "STYLE_" may be left in the style sheet once it has reached the menu.
    EXPECT_FALSE(sendToMenu->styleSheet().contains("STYLE_"));
    // The three heights are printed on failure because the minimum, the maximum and the size hint
    // together decide the height that results.
    EXPECT_EQ(m_pWindow->findChild<GUI::CPushButton*>("m_pLogoButton")->size(), QSize(68, 38))
        << m_pWindow->findChild<GUI::CPushButton*>("m_pLogoButton")->minimumHeight() << " "
        << m_pWindow->findChild<GUI::CPushButton*>("m_pLogoButton")->maximumHeight() << " "
        << m_pWindow->findChild<GUI::CPushButton*>("m_pLogoButton")->sizeHint().height();
}

TEST_F(ConstructionTest, MenusInTheirOrder) {
    QStringList bar;
    for (QAction* action : m_pWindow->menuBar()->actions()) bar << GUI::WithoutMnemonic(action->text());
    EXPECT_EQ(bar, QStringList({"Datei", "Bearbeiten", "Ansicht", "Extras", "Addons", "Information"}));
    // The send-to entry stands in brackets because its action carries a menu; Entries then shows
    // the menu title instead of a plain command.
    EXPECT_EQ(
        Entries(m_pWindow->findChild<QMenu*>("m_pFileMenu")),
        QStringList({"Startseite", "|", "lumora quorvane Einzelbild laden...", "Bilddaten-Browser...",
                     "History anzeigen...", "|", "Ergebnisbild speichern...", "[Ergebnisbild extern öffnen]",
                     "Belichtungsreihe erzeugen...", "Belichtungsreihe exportieren...", "|", "Ergebnisbild drucken...",
                     "|", "Ergebnisbild in die Zwischenablage...", "|", "[Projekte...]", "|", "Beenden"}));
    EXPECT_EQ(Entries(m_pWindow->findChild<QMenu*>("m_pProjectMenu")),
              QStringList({"Projekt öffnen...", "Projekt speichern", "Projekt speichern unter..."}));
    EXPECT_EQ(Entries(m_pWindow->findChild<QMenu*>("m_pEditMenu")),
              QStringList({"Raw Adjust Window", "Tonemapping/Post-Processing"}));
    // Two separators follow each other here, and the list pins that as well. The title of the
    // styles menu contains the current choice, which fits the action checked at the start,
    // "StyleSheet free".
    EXPECT_EQ(Entries(m_pWindow->findChild<QMenu*>("m_pViewMenu")),
              QStringList({"Exif", "Histogramm", "Interface ein/ausblenden", "|", "|", "[Styles... (StyleSheet free)]",
                           "[Font...]", "[Fontsize...]", "|", "Rahmenfarbe: Graukarte", "|", "Fenster zurücksetzen"}));
    // The free style sheet comes first, before the numbered ones.
    EXPECT_EQ(Entries(m_pWindow->findChild<QMenu*>("m_pStyleMenu")),
              QStringList({"StyleSheet free", "StyleSheet 1", "StyleSheet 2", "StyleSheet 3", "StyleSheet 4",
                           "StyleSheet 5", "StyleSheet 6", "StyleSheet 7"}));
    EXPECT_EQ(Entries(m_pWindow->findChild<QMenu*>("m_pExtrasMenu")),
              QStringList({"Stapelverarbeitung...", "RAW-Entwicklung lumora...", "|", "Benchmark", "|",
                           "Einstellungen...", "[Zurücksetzen]", "|", "Undopunkt setzen", "Timeline"}));
    EXPECT_EQ(Entries(m_pWindow->findChild<QMenu*>("m_pResetMenu")),
              QStringList({"Interface", "Berechnungseinstellungen"}));
    EXPECT_EQ(Entries(m_pWindow->findChild<QMenu*>("m_pInformationMenu")),
              QStringList({"Neutral Homepage", "Shortcut Window...", "Rawformat Window...", "|", "Updateprüfung",
                           "Über dieses Programm..."}));
    EXPECT_EQ(Entries(m_pWindow->findChild<QMenu*>("m_pAddonsMenu")),
              QStringList({"Addon importieren", "Addon entfernen", "Addon Informationen"}));
    // The font-family menu starts with the default font; listed families pass the word lists.
    const QStringList fonts = Entries(m_pWindow->findChild<QMenu*>("m_pFontFamilyMenu"));
    // The families depend on the machine, so just the beginning is fixed. ASSERT, because the
    // first entry is read by index below.
    ASSERT_GE(fonts.size(), 2);
    EXPECT_EQ(fonts.mid(0, 2), QStringList({"Defaultfont", "|"}));
    const QList<QAction*> fontActions = m_pWindow->findChild<QMenu*>("m_pFontFamilyMenu")->actions();
    // Without stored settings the default font is the one selected.
    EXPECT_TRUE(fontActions[0]->isChecked());
    // Skips the default font and the separator, which are not families of the system.
    for (QAction* action : fontActions.mid(2)) {
        const QString family = action->text();
        // A family such as "DejaVu Sans Mono" has to be filtered out. The comparison ignores case,
        // since the words can stand anywhere in the name and in any spelling.
        EXPECT_FALSE(family.contains("mono", Qt::CaseInsensitive) || family.contains("serif", Qt::CaseInsensitive) ||
                     family.contains("light", Qt::CaseInsensitive))
            << family.toStdString();
    }
}

TEST_F(ConstructionTest, ToolBarsAndTheirTwoSets) {
    EXPECT_EQ(m_pWindow->findChild<QToolBar*>("toolBar")->objectName(), "toolBar");
    EXPECT_EQ(m_pWindow->findChild<QToolBar*>("toolBar")->windowTitle(), "Werkzeugleiste");
    EXPECT_EQ(m_pWindow->findChild<QToolBar*>("toolBarImage")->objectName(), "toolBarImage");
    EXPECT_EQ(m_pWindow->findChild<QToolBar*>("toolBarImage")->windowTitle(), "Bildfunktionen");
    // Both tool bars have to agree in size, style and place, so one loop checks them.
    for (QToolBar* toolBar :
         {m_pWindow->findChild<QToolBar*>("toolBar"), m_pWindow->findChild<QToolBar*>("toolBarImage")}) {
        EXPECT_EQ(toolBar->iconSize(), QSize(38, 38));
        EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(toolBar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        // Qt offers this action in the context menu of the main window. Disabled, it cannot be
        // used to hide the tool bar.
        EXPECT_FALSE(toolBar->toggleViewAction()->isEnabled());
        EXPECT_EQ(m_pWindow->toolBarArea(toolBar), Qt::TopToolBarArea);
    }
    // The set without a loaded image list comes first: it is what the window shows right after
    // construction and after updateToolBar(false).
    const QStringList reduced = {"m_pLogoButton",  "|", "exposureSeriesBrowseAct", "|", "historyShowAct", "|",
                                 "loadImageAct",   "openProjectAct", "|", "batchProcessingAct"};
    // The set after updateToolBar(true). The positions matter further down, where two entries are
    // inserted by index: 10 is the print action and 11 the separator behind it.
    const QStringList full = {"newProjectAct",      "|", "historyShowAct", "|", "saveProjectAct", "|",
                              "rawModuleAct",       "postProcessingAct", "|", "saveResultImageAct",
                              "printResultImageAct", "|", "sendResultImageToAct", "createExposureSeriesAct", "|",
                              "setUndoAct", "timelineWindowAct", "|", "panoramaViewAct", "compareWindowAct", "|",
                              "showHistogramAct"};
    EXPECT_EQ(ToolBarEntries(*m_pWindow), reduced);
    // Several rounds, because every call rebuilds the bar: entries left over from the round before
    // would appear twice, and ones destroyed with it would be missing.
    for (int i = 0; i < 3; ++i) {
        m_pWindow->updateToolBar(true);
        EXPECT_EQ(ToolBarEntries(*m_pWindow), full);
        m_pWindow->updateToolBar(false);
        EXPECT_EQ(ToolBarEntries(*m_pWindow), reduced);
    }
    // With another program of the family the send-to pair stands before the separator.
    // The family's combo box is a child of the window only while the tool bar holds it.
    m_pWindow->siblingPrograms().displayNames << "Sibling";
    // This first call puts the combo box into the tool bar; before it the search by name below
    // would find nothing.
    m_pWindow->updateToolBar(true);
    auto* siblings = m_pWindow->findChild<GUI::CComboBox*>("m_pSelectedQuorvaneComboBox");
    ASSERT_NE(siblings, nullptr);
    siblings->addItem("Sibling");
    // Called again after the box got its entry, so that the comparison sees the bar built with a
    // filled box.
    m_pWindow->updateToolBar(true);
    QStringList withSibling = full;
    // Index 11 is the separator after the print action in the full list. The send action goes in
    // front of it, the combo box follows at 12, and the separator moves to 13.
    withSibling.insert(11, "sendResultImageToQuorvaneAct");
    withSibling.insert(12, "m_pSelectedQuorvaneComboBox");
    EXPECT_EQ(ToolBarEntries(*m_pWindow), withSibling);
}

TEST_F(ConstructionTest, FileDialogFilters) {
    // The entry for all files stands first, which is the one a Qt file dialog selects unless told
    // otherwise.
    EXPECT_TRUE(m_pWindow->fileFilters().image.startsWith("Alle Dateien (*.*);;JPEG (*.jpeg *.jpg *.jp2 *.jif);;"));
    EXPECT_TRUE(m_pWindow->fileFilters().image.endsWith(";;others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)"));
    // Two semicolons separate the filters, so 29 of them make 30 entries.
    EXPECT_EQ(m_pWindow->fileFilters().image.count(";;"), 29);
    EXPECT_TRUE(m_pWindow->fileFilters().video.endsWith(";;Matroska (*.mkv);;MXF (*.mxf)"));
    // The ending tells the depth: .tif stands for 8 bits and .tiff for 16, .jpg for 8 and .jp2 for
    // 16. Exchanging two endings would change what the entry promises.
    EXPECT_EQ(m_pWindow->fileFilters().save, "TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit "
                                            "(*.png);;PPM 16-Bit (*.ppm);;Jpeg 16-Bit (*.jp2)");
    // The 32-bit TIFF entry lists .tif32 first and .tif second; the same .tif also stands for 8
    // bits in the other list, so the ending alone does not tell the two apart.
    EXPECT_EQ(m_pWindow->fileFilters().save32,
              "Radiance RGBE (*.hdr);;Open EXR (*.exr);;TIFF 32-Bit (*.tif32 *.tif);;Portable Floatmap 32-Bit (*.pfm)");
    // A single filter without a separator, with the ending in the same letter case that the
    // command line requires for a project.
    EXPECT_EQ(m_pWindow->fileFilters().project, "Lumora-Quorvane Projektdatei(*.lumoraProject)");
}

TEST_F(ConstructionTest, KeyboardShortcutsComeFromTheShippedFile) {
    EXPECT_EQ(m_pWindow->actionByName("loadImageAct")->shortcut(), QKeySequence("Ctrl+L"));
    // A standard key whose keys depend on the platform, so the test compares with the standard key
    // and not with fixed letters.
    EXPECT_EQ(m_pWindow->actionByName("exitAct")->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_TRUE(m_pWindow->actionByName("homepageAct")->shortcut().isEmpty());  // empty in the file
    EXPECT_TRUE(m_pWindow->actionByName("example1Act")->shortcut().isEmpty());  // not in the table
    // ASSERT, since the key of the shortcut is read in the next line.
    ASSERT_NE(m_pWindow->findChild<QShortcut*>("m_pZoomInShortcut"), nullptr);
    EXPECT_EQ(m_pWindow->findChild<QShortcut*>("m_pZoomInShortcut")->key(), QKeySequence(Qt::Key_Plus));
    EXPECT_EQ(m_pWindow->findChild<QShortcut*>("m_pZoomActualSizeShortcut")->key(), QKeySequence("Ctrl+1"));
    EXPECT_NE(m_pWindow->findChild<QShortcut*>("m_pMagnifierLockShortcut"), nullptr);
    // The variant browser's group: all twelve actions, each on the browser.
    EXPECT_EQ(m_pWindow->findChild<HDRAlgorithmBrowser*>("HDRalgorithmbrowser")->shortcutCount(), 12);
    // The count the browser reports must agree with the shortcut objects that really hang below
    // it; one created on another parent would be missing here.
    EXPECT_EQ(m_pWindow->findChild<HDRAlgorithmBrowser*>("HDRalgorithmbrowser")->findChildren<QShortcut*>().size(), 12);
    // The dock's layer-mode browser shows its variants there.
    EXPECT_TRUE(bool(
        WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget")->viewHooks.chooseLayerMode));
    // The compare window's zoom key: one shortcut on its top controls that clicks the zoom button.
    const QList<QShortcut*> compareKeys = m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window")
                                              ->TopControls()
                                              ->findChildren<QShortcut*>();
    // Checks for exactly one, because the next lines use the first entry and a second shortcut for
    // the same key would make it ambiguous.
    ASSERT_EQ(compareKeys.size(), 1);
    EXPECT_EQ(compareKeys[0]->key(), QKeySequence(Qt::Key_Z));
    // The state before is kept and compared instead of a fixed value, so the check holds whichever
    // way the button stands at the start.
    const bool zoomed = m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window")
                            ->TopControls()
                            ->ZoomButton()
                            ->isChecked();
    // Sends the signal directly. A real key press would need a visible window with the focus,
    // which this window does not have here.
    emit compareKeys[0]->activated();
    EXPECT_NE(m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window")
                  ->TopControls()
                  ->ZoomButton()
                  ->isChecked(),
              zoomed);

    // Without the file nothing gets a shortcut.
    m_pWindow.reset();
    QTemporaryDir empty;
    // The shortcut file is looked up relative to the current folder; an empty folder is therefore
    // enough to make it missing.
    QDir::setCurrent(empty.path());
    m_pWindow = NewMainWindow();
    // Set back right after the construction, so that the following tests find the program's files
    // again and the temporary folder is no longer the current one when it is deleted.
    QDir::setCurrent(ProgramFolder());
    EXPECT_TRUE(m_pWindow->actionByName("loadImageAct")->shortcut().isEmpty());
    // Without the file the shortcut objects themselves do not exist, while the actions do and
    // merely have no key.
    EXPECT_EQ(m_pWindow->findChild<QShortcut*>("m_pZoomInShortcut"), nullptr);
    EXPECT_EQ(m_pWindow->findChild<QShortcut*>("m_pMagnifierLockShortcut"), nullptr);
}

TEST_F(ConstructionTest, PostProcessingRunGetsTheSeriesProtectionMasks) {
    m_pWindow.reset();
    // The fixture has already built a window, so the hooks are cleared first. The check in between
    // makes sure that the hook found later was installed by the new window.
    PPResetHooks();
    EXPECT_FALSE(PPGetHooks().calcProtectMask);
    m_pWindow = NewMainWindow();
    ASSERT_TRUE(PPGetHooks().calcProtectMask);
    const int w = 24, h = 16;
    std::vector<u16> image((size_t)w * h * 3);
    // Spreads the values so that neighbours differ widely: the first three are 0, 40503 and 15470.
    // In an even picture a change or a shift by one pixel could go unnoticed.
    for (size_t i = 0; i < image.size(); ++i) image[i] = (u16)((i * 2654435761u) >> 16);
    const std::vector<u16> before = image;
    int source = 0;
    // Starts with an empty cache; a mask left by an earlier test would otherwise be taken for the
    // result of the first case.
    MP_FreeMaskCache(0);
    struct HookCase {
        int type;
        bool built;
    };
    // Types 0 and 115 build no mask, 8, 70 and 112 do. The cases without a mask expect an empty
    // cache, which the clearing before the loop and after each built case provides.
    for (const HookCase& c : {HookCase{0, false}, HookCase{115, false}, HookCase{8, true}, HookCase{70, true},
                              HookCase{112, true}}) {
        // Adds the type number to the message of every failure in this round, since the checks
        // below do not name it.
        SCOPED_TRACE(c.type);
        // The last two sizes are 96 by 64, four times the picture of 24 by 16. The return value
        // has to tell whether a mask was built.
        EXPECT_EQ(PPGetHooks().calcProtectMask(&source, image.data(), w, h, 4 * w, 4 * h, c.type), c.built);
        EXPECT_EQ(image, before);  // the run never shows the mask
        if (c.built) {
            ASSERT_NE(MP_GetMaskCacheGrey16A(), nullptr);
            // The mask has the size of the picture passed in, 24, and not the larger 96.
            EXPECT_EQ(MP_GetMaskCacheWidth(), w);
            // The cache also holds the picture itself, compared over all 24 * 16 * 3 = 1152
            // values.
            EXPECT_TRUE(std::equal(before.begin(), before.end(), MP_GetMaskCacheRGB48()));
            // Frees the mask so that the next round cannot find it in place of its own.
            MP_FreeMaskCache(0);
        } else {
            EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);
        }
    }
}

// The panorama command opens the viewer modally (and counts it); the magnifier's compare button
// reaches the compare window, which stays closed without both images.
TEST_F(ConstructionTest, PanoramaAndCompareWindowCommands) {
    ASSERT_TRUE(m_pWindow->actionByName("panoramaViewAct")->isEnabled());
    bool opened = false;
    // Queued before the command is triggered, because the viewer is modal and the trigger does not
    // return until it is closed. The timer fires inside the viewer's own event loop, notes that it
    // is visible and clicks its exit button; without it the test would hang.
    QTimer::singleShot(0, m_pWindow->findChild<HDRPanoramaView*>("panorama_window"), [&] {
        opened = m_pWindow->findChild<HDRPanoramaView*>("panorama_window")->isVisible();
        m_pWindow->findChild<HDRPanoramaView*>("panorama_window")->exitButton()->click();
    });
    // The usage statistic may be missing; the counter is then taken as 0 and the comparison
    // further down is left out.
    const int before = m_pWindow->usageStatistic() ? m_pWindow->usageStatistic()->Value("m_iPanoramaViewerOpened") : 0;
    m_pWindow->actionByName("panoramaViewAct")->trigger();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(m_pWindow->findChild<HDRPanoramaView*>("panorama_window")->isVisible());
    // Closing the viewer must also do away with its timer, so that nothing keeps running for a
    // hidden window.
    EXPECT_EQ(m_pWindow->findChild<HDRPanoramaView*>("panorama_window")->timer(), nullptr);
    if (m_pWindow->usageStatistic()) {
        EXPECT_EQ(m_pWindow->usageStatistic()->Value("m_iPanoramaViewerOpened"), before + 1);
    }

    auto* magnifier = WindowPart<HDRPostProcessingDockWidget>(*m_pWindow, "m_pPostProcessingDockWidget")
                          ->findChild<PPMagnifierPanel*>();
    ASSERT_NE(magnifier, nullptr);
    // Both callbacks have to be set by the main window; an empty one would mean that the button
    // has no way to the compare window or to the image.
    ASSERT_TRUE(magnifier->showCompareWindow);
    ASSERT_TRUE(magnifier->hdrImage);
    // Without a series there is no image: the window does not open.
    bool shown = false;
    // Meant for the case that the window opens against expectation: the timer would then note it
    // and close the window again, so the test fails instead of hanging.
    QTimer::singleShot(0, m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window"), [&] {
        shown = m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window")->isVisible();
        m_pWindow->findChild<CSRCompareWindow*>("super_resolution_compare_window")->close();
    });
    magnifier->compareButton()->click();
    EXPECT_FALSE(shown);
    // Without an open window the timer has not fired yet. It runs here, while the local variable
    // it writes to still exists.
    QCoreApplication::processEvents();
}
