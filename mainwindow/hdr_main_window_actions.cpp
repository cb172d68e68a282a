// The main window's commands: actions, the menu bar, the two tool bars and the keyboard
// shortcuts from the shipped "shortcuts.ini".
#include <QAction>
#include <memory>
#include <utility>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QWidgetAction>

#include "app/shortcut_table.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_mnemonics.h"
#include "hdr_main_window.h"
#include "core/mp_settings.h"
#include "docks/compare_dock.h"
#include "docks/compare_window.h"
#include "placeholders/image_dock_placeholders.h"
#include "placeholders/module_placeholders.h"
#include "modules/tools/crop_window.h"
#include "modules/tools/geometry_painter.h"
#include "placeholders/postprocessing_placeholders.h"
#include "placeholders/series_placeholders.h"

namespace {

// eSTAND_IN: the command works, but the dock it shows is still a stand-in without content, so
// the action stays disabled.
enum EActionFlags : unsigned { eCHECKABLE = 1, eCHECKED = 2, eDISABLED = 4, eSTAND_IN = 8 };

using Slot = void (HDRMainWindow::*)();

// One row of the tables that createActions turns into actions. A row names the window field to
// fill by pointer to member, so a new command needs a field, a row and a menu or tool bar entry,
// but no creation code of its own.
struct SActionDef {
    // The lambda in createActions writes the new action through this pointer. The menus and tool
    // bars read the same field later, so a command listed there without a row would leave them
    // with an unset pointer.
    QAction* HDRMainWindow::*member;
    // Key under which the action goes into m_ActionsByName. createShortCuts looks actions up by
    // this spelling, and the same word is the key in the shortcut file, so renaming it breaks
    // both.
    const char* name;
    const char* icon;
    // Source text in German, marked with QT_TRANSLATE_NOOP and translated when the action is made.
    // Null is allowed and gives an empty text, which the caller then sets itself.
    const char* text;
    // EActionFlags bits joined with |. For example eCHECKABLE | eDISABLED is 1 | 4 = 5: the tests
    // against 1 and 4 hit and the one against 2 does not, so the action can be checked, starts
    // unchecked and starts disabled.
    unsigned flags;
    // Null where the command belongs to a part of the program this build does not have yet;
    // such an action stays disabled.
    Slot slot;
};

// Picks between two sets of pixel sizes; the limit itself counts as large, so a width of 3840
// gives true and 2560 gives false. The width is asked for on each call, but sizes already set do
// not follow a later change until they are set again.
bool IsLargeScreen() { return MP_UI_GetScreenWidth() >= 3840; }

}  // namespace

// Gate for switching commands on and off as the program's state changes. An action listed in
// m_UnavailableActions stays disabled even when enabled is true, while false disables whatever it
// is given. A direct setEnabled(true) would go around that list, so state changes belong here. A
// null action is ignored.
void HDRMainWindow::enableAction(QAction* action, bool enabled) {
    if (!action) return;
    action->setEnabled(enabled && !m_UnavailableActions.contains(action));
}

// Creates the actions and the two widgets that createMenus, createToolBars and createShortCuts
// use, so it has to run before all three. It reads m_Siblings and m_pOptionsWindow as they are at
// this moment: product names that arrive later do not reach the combo box by themselves.
void HDRMainWindow::createActions() {
    // Builds one action from its row, stores it in the window's field and registers it by name.
    // The result is also returned for the callers that go on to adjust the action.
    auto make = [this](const SActionDef& d) {
        // The window is the parent and deletes the action. tr() looks the text up in the
        // HDRMainWindow context, the same one the tables give to QT_TRANSLATE_NOOP; with another
        // context there the translation would not be found.
        auto* action = new QAction(QIcon::fromTheme(d.icon), d.text ? tr(d.text) : QString(), this);
        this->*(d.member) = action;
        m_ActionsByName.insert(d.name, action);
        action->setCheckable(d.flags & eCHECKABLE);
        // Slots from the tables hang on triggered, which setChecked does not emit. Code can
        // therefore bring a check mark up to date without running the command.
        action->setChecked(d.flags & eCHECKED);
        action->setEnabled(!(d.flags & eDISABLED));
        if (d.slot) connect(action, &QAction::triggered, this, d.slot);
        // Comes after the eDISABLED test so that it has the last word. newProjectAct, for
        // instance, has flags 0 and is enabled for a moment, but its null slot puts it into the
        // set and disables it again, and enableAction then keeps it that way.
        if (!d.slot || (d.flags & eSTAND_IN)) {
            m_UnavailableActions.insert(action);
            action->setEnabled(false);
        }
        return action;
    };

    // Created once and kept for the window's lifetime; updateToolBar moves it in and out of the
    // tool bar through a widget action.
    m_pLogoButton = new GUI::CPushButton(QIcon::fromTheme("NeutralLogo"), QString(), this, false);
    m_pLogoButton->setObjectName("m_pLogoButton");
    m_pLogoButton->setCheckable(false);
    connect(m_pLogoButton, &QPushButton::clicked, this, &HDRMainWindow::mervaleLogo);
    applyLogoButtonSize();
    // As a child of the window outside any layout, the button would otherwise appear over the
    // window's top left corner until updateToolBar places it.
    m_pLogoButton->hide();

    // The rows are static and built once, so they hold untranslated text only; the translation
    // happens in make, when the installed translator is known.
    static const SActionDef kFirst[] = {
        {&HDRMainWindow::newProjectAct, "newProjectAct", "newProject", QT_TRANSLATE_NOOP("HDRMainWindow", "Startseite"),
         0, nullptr},
        {&HDRMainWindow::openProjectAct, "openProjectAct", "openProject",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Projekt öffnen..."), 0, &HDRMainWindow::openProjectFromAction},
        {&HDRMainWindow::example1Act, "example1Act", "Example1", QT_TRANSLATE_NOOP("HDRMainWindow", "Beispiel laden"),
         0, nullptr},
        {&HDRMainWindow::example2Act, "example2Act", "Example2", QT_TRANSLATE_NOOP("HDRMainWindow", "Beispiel laden"),
         0, nullptr},
        {&HDRMainWindow::example3Act, "example3Act", "Example3", QT_TRANSLATE_NOOP("HDRMainWindow", "Beispiel laden"),
         0, nullptr},
        {&HDRMainWindow::saveProjectAct, "saveProjectAct", "saveProject",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Projekt speichern"), eDISABLED, &HDRMainWindow::saveProject},
        {&HDRMainWindow::saveProjectAsAct, "saveProjectAsAct", "saveProjectAs",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Projekt speichern unter..."), eDISABLED, &HDRMainWindow::saveProjectAs},
        {&HDRMainWindow::loadImageAct, "loadImageAct", "loadImage",
         QT_TRANSLATE_NOOP("HDRMainWindow", "lumora quorvane Einzelbild laden..."), 0,
         &HDRMainWindow::loadImageFromAction},
        {&HDRMainWindow::exposureSeriesBrowseAct, "exposureSeriesBrowseAct", "batchbrowser",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Bilddaten-Browser..."), 0, nullptr},
        {&HDRMainWindow::historyShowAct, "historyShowAct", "History",
         QT_TRANSLATE_NOOP("HDRMainWindow", "History anzeigen..."), 0, nullptr},
        {&HDRMainWindow::saveResultImageAct, "saveResultImageAct", "saveResultImage",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Ergebnisbild speichern..."), eDISABLED,
         &HDRMainWindow::saveResultImageFromAction},
        {&HDRMainWindow::printResultImageAct, "printResultImageAct", "ErgebnisbildDrucken",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Ergebnisbild drucken..."), eDISABLED,
         &HDRMainWindow::printResultImage},
        {&HDRMainWindow::clipboardResultImageAct, "clipboardResultImageAct", "Clipboard",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Ergebnisbild in die Zwischenablage..."), eDISABLED, nullptr},
    };
    // The returned pointer can be dropped here because make has already stored it in the field the
    // row names.
    for (const SActionDef& d : kFirst) make(d);

    // Made from a row with null text because the text below is put together with markup. The
    // assignment repeats what make has stored. With a null slot the action also enters
    // m_UnavailableActions.
    sendResultImageToQuorvaneAct =
        make({&HDRMainWindow::sendResultImageToQuorvaneAct, "sendResultImageToQuorvaneAct",
              "sendResultImageToQuorvane", nullptr, eDISABLED, nullptr});
    // Only the sentence goes through tr(), so translators never see the tags. No tool tip is set,
    // so Qt derives it from this text, and the tool bar, which shows icons only, displays the
    // sentence when the pointer rests on the button.
    sendResultImageToQuorvaneAct->setText(
        "<H4><p>" +
        HDRMainWindow::tr("Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'quorvane'-Produktfamilie.") +
        "</p></H4><p></p>");
    sendResultImageToQuorvaneAct->setVisible(true);

    // Starts without a parent. Ownership passes to a QWidgetAction the first time updateToolBar
    // places the box.
    m_pSelectedQuorvaneComboBox = new GUI::CComboBox(nullptr, false);
    m_pSelectedQuorvaneComboBox->setObjectName("m_pSelectedQuorvaneComboBox");
    // Entries are added in the order of displayNames, so an index in the box is also an index in
    // that list. Sorting or filtering the box would break this match for the index passed to
    // saveSelectedExternalProduct.
    for (const QString& name : m_Siblings.displayNames) m_pSelectedQuorvaneComboBox->addItem(QIcon(), name);
    m_pSelectedQuorvaneComboBox->setToolTip(
        "<H4><p>" + HDRMainWindow::tr("Wählen Sie eine Anwendung der 'quorvane'-Produktfamilie für die Übertragung.") +
        "</p></H4><p></p>");
    // The width is taken from the filled box and then frozen, so the names have to be added first.
    // updateToolBar repeats the measurement each time it places the box.
    m_pSelectedQuorvaneComboBox->adjustSize();
    m_pSelectedQuorvaneComboBox->setFixedWidth(m_pSelectedQuorvaneComboBox->width());
    m_pSelectedQuorvaneComboBox->setFixedHeight(IsLargeScreen() ? 32 : 24);
    m_pSelectedQuorvaneComboBox->setMaxVisibleItems(30);
    // Runs after the entries exist and before the connect below. An index change made here
    // therefore does not come back through SelectedQuorvaneComboBoxChanged and get saved again.
    restoreSelectedExternalProduct();
    connect(m_pSelectedQuorvaneComboBox, &QComboBox::currentIndexChanged, this,
            &HDRMainWindow::SelectedQuorvaneComboBoxChanged);

    // This action carries the submenu; the slots that send the image belong to the twelve entries
    // made below.
    sendResultImageToAct = make({&HDRMainWindow::sendResultImageToAct, "sendResultImageToAct", "sendResultImageTo_menu",
                                 QT_TRANSLATE_NOOP("HDRMainWindow", "Ergebnisbild extern öffnen"), eDISABLED, nullptr});
    sendResultImageToAct->setVisible(true);
    m_pSendResultImageToMenu = new QMenu();
    // Twelve fixed places, one for each external editor. Array and editor index count from 0,
    // while registered names and slots count from 1: i = 0 gives "sendResultImageToNo1Act" and
    // sendResultImageToNo1Action, i = 11 gives No12 for both.
    for (int i = 0; i < 12; ++i) {
        // The options window may not exist, in which case the entry starts with an empty text.
        const QString name = m_pOptionsWindow ? m_pOptionsWindow->externalEditorName(i) : QString();
        QAction* action = new QAction(QIcon::fromTheme("sendResultImageTo_menu"), name, this);
        sendResultImageToNoAct[i] = action;
        // Registered by hand because these actions do not pass through make. They are also not put
        // into m_UnavailableActions, so enableAction can switch them freely.
        m_ActionsByName.insert(QString("sendResultImageToNo%1Act").arg(i + 1), action);
        // The slots take no argument and so cannot be told which place was chosen; each place has
        // its own. The order has to follow the numbering, since entry i is connected to place i +
        // 1. Being static, the table is set up once and not on each pass.
        static void (HDRMainWindow::*const kSendToSlots[12])() = {
            &HDRMainWindow::sendResultImageToNo1Action,  &HDRMainWindow::sendResultImageToNo2Action,
            &HDRMainWindow::sendResultImageToNo3Action,  &HDRMainWindow::sendResultImageToNo4Action,
            &HDRMainWindow::sendResultImageToNo5Action,  &HDRMainWindow::sendResultImageToNo6Action,
            &HDRMainWindow::sendResultImageToNo7Action,  &HDRMainWindow::sendResultImageToNo8Action,
            &HDRMainWindow::sendResultImageToNo9Action,  &HDRMainWindow::sendResultImageToNo10Action,
            &HDRMainWindow::sendResultImageToNo11Action, &HDRMainWindow::sendResultImageToNo12Action};
        connect(action, &QAction::triggered, this, kSendToSlots[i]);
        m_pSendResultImageToMenu->addAction(action);
    }
    // Both updates come after the loop, when the menu and all twelve entries exist.
    updateSendToMenuStyle();
    updateSendToActionTexts();
    sendResultImageToAct->setMenu(m_pSendResultImageToMenu);

    // The style and font size rows share styleSheetActClicked, which receives neither the action
    // nor its check state and has to find out by itself what was clicked. The histogram has two
    // rows with the same slot: showHistogramAct for the tool bar and showHistogramMenuAct for the
    // menu, each with its own check mark and enabled state.
    static const SActionDef kSecond[] = {
        {&HDRMainWindow::createExposureSeriesAct, "createExposureSeriesAct", "BelichtungsreiheErzeugen",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihe erzeugen..."), eDISABLED,
         &HDRMainWindow::createExposureSeriesFromAction},
        {&HDRMainWindow::exportExposureSeriesAct, "exportExposureSeriesAct", "exportExposureSeries",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihe exportieren..."), eDISABLED,
         &HDRMainWindow::exportExposureSeriesFromAction},
        {&HDRMainWindow::setUndoAct, "setUndoAct", "UndoSpeichern",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Undopunkt setzen"), eDISABLED, &HDRMainWindow::setUndo},
        {&HDRMainWindow::getUndoAct, "getUndoAct", "UndoLaden", QT_TRANSLATE_NOOP("HDRMainWindow", "Undopunkt holen"),
         eDISABLED, &HDRMainWindow::getUndo},
        {&HDRMainWindow::timelineWindowAct, "timelineWindowAct", "Timeline",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Timeline"), eCHECKABLE | eDISABLED,
         &HDRMainWindow::OnTimelineWindowAct},
        {&HDRMainWindow::sequencePlayerAct, "sequencePlayerAct", "SequencePlayer",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Bildsequenz Player"), eDISABLED, nullptr},
        {&HDRMainWindow::panoramaViewAct, "panoramaViewAct", "panorama",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Panorama Viewer"), 0, &HDRMainWindow::panoramaView},
        {&HDRMainWindow::compareWindowAct, "compareWindowAct", "CompareWindow",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Compare Window"), eCHECKABLE,
         &HDRMainWindow::OnCompareWindowAct},
        {&HDRMainWindow::exitAct, "exitAct", "ProgramQuit", QT_TRANSLATE_NOOP("HDRMainWindow", "Beenden"), 0,
         &HDRMainWindow::exit},
        {&HDRMainWindow::rawModuleAct, "rawModuleAct", "RAWadjust",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Raw Adjust Window"), eDISABLED, &HDRMainWindow::rawModule},
        {&HDRMainWindow::postProcessingAct, "postProcessingAct", "postProcessing",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Tonemapping/Post-Processing"), eCHECKABLE | eDISABLED, &HDRMainWindow::postProcessing},
        {&HDRMainWindow::rawDevelopmentAct, "rawDevelopmentAct", "rawdevelopment",
         QT_TRANSLATE_NOOP("HDRMainWindow", "RAW-Entwicklung lumora..."), 0, &HDRMainWindow::rawDevelopmentActionClicked},
        {&HDRMainWindow::restoreDefaultWindowStateAct, "restoreDefaultWindowStateAct", "ResetWindowPositions",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Fenster zurücksetzen"), 0, &HDRMainWindow::resetWindowState},
        {&HDRMainWindow::propertiesAct, "propertiesAct", "properties",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Einstellungen..."), 0, &HDRMainWindow::properties},
        {&HDRMainWindow::resetInterfaceSettingsAct, "resetInterfaceSettingsAct", "GlobalReset_Interface",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Interface"), 0, &HDRMainWindow::resetInterfaceSettings},
        {&HDRMainWindow::resetGfxCalcSettingsAct, "resetGfxCalcSettingsAct", "GlobalReset_Calc",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Berechnungseinstellungen"), 0, &HDRMainWindow::resetGfxCalcSettings},
        {&HDRMainWindow::batchProcessingAct, "batchProcessingAct", "batch",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Stapelverarbeitung..."), 0, nullptr},
        {&HDRMainWindow::homepageAct, "homepageAct", "Web", QT_TRANSLATE_NOOP("HDRMainWindow", "Neutral Homepage"), 0,
         &HDRMainWindow::homepage},
        {&HDRMainWindow::statisticAct, "statisticAct", "Statistic", QT_TRANSLATE_NOOP("HDRMainWindow", "Statistik"), 0,
         &HDRMainWindow::statistic},
        {&HDRMainWindow::benchmarkAct, "benchmarkAct", "Benchmark", QT_TRANSLATE_NOOP("HDRMainWindow", "Benchmark"), 0,
         nullptr},
        {&HDRMainWindow::updateCheckAct, "updateCheckAct", "UpdateCheck",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Updateprüfung"), 0, &HDRMainWindow::updateCheckOnMenu},
        {&HDRMainWindow::aboutAct, "aboutAct", "About", QT_TRANSLATE_NOOP("HDRMainWindow", "Über dieses Programm..."),
         0, &HDRMainWindow::about},
        {&HDRMainWindow::shortcutWindowAct, "shortcutWindowAct", "ShortCutWindow",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Shortcut Window..."), 0, &HDRMainWindow::shortcut},
        {&HDRMainWindow::rawformatWindowAct, "rawformatWindowAct", "RawFormatWindow",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Rawformat Window..."), 0, &HDRMainWindow::rawformat},
        {&HDRMainWindow::showInfoAct, "showInfoAct", "help", QT_TRANSLATE_NOOP("HDRMainWindow", "Informationsfenster"),
         eCHECKABLE | eDISABLED, &HDRMainWindow::showInfoClicked},
        {&HDRMainWindow::showExifAct, "showExifAct", "showExifInfo", QT_TRANSLATE_NOOP("HDRMainWindow", "Exif"),
         eCHECKABLE | eDISABLED, &HDRMainWindow::showExifClicked},
        {&HDRMainWindow::showHistogramAct, "showHistogramAct", "histogramm",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Histogramm"), eCHECKABLE | eDISABLED,
         &HDRMainWindow::showHistogramClicked},
        {&HDRMainWindow::showFullscreenAct, "showFullscreenAct", "HideInterface",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Interface ein/ausblenden"), eCHECKABLE | eDISABLED,
         &HDRMainWindow::showFullscreenClicked},
        {&HDRMainWindow::showHistogramMenuAct, "showHistogramMenuAct", "histogramm",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Histogramm"), eCHECKABLE | eDISABLED,
         &HDRMainWindow::showHistogramClicked},
        {&HDRMainWindow::styleSheet1Act, "styleSheet1Act", "StyleSheet1",
         QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 1"), eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::styleSheet2Act, "styleSheet2Act", "StyleSheet2",
         QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 2"), eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::styleSheet3Act, "styleSheet3Act", "StyleSheet3",
         QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 3"), eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::styleSheet4Act, "styleSheet4Act", "StyleSheet4",
         QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 4"), eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::styleSheet5Act, "styleSheet5Act", "StyleSheet5",
         QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 5"), eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::styleSheet6Act, "styleSheet6Act", "StyleSheet6",
         QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 6"), eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::styleSheet7Act, "styleSheet7Act", "StyleSheet7",
         QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 7"), eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::styleSheetFreeAct, "styleSheetFreeAct", "StyleSheetFree",
         QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet free"), eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::fontSize1Act, "fontSize1Act", "FontSize1", QT_TRANSLATE_NOOP("HDRMainWindow", "Fontsize 1"),
         eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::fontSize2Act, "fontSize2Act", "FontSize2", QT_TRANSLATE_NOOP("HDRMainWindow", "Fontsize 2"),
         eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::fontSize3Act, "fontSize3Act", "FontSize3", QT_TRANSLATE_NOOP("HDRMainWindow", "Fontsize 3"),
         eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::fontSize4Act, "fontSize4Act", "FontSize4", QT_TRANSLATE_NOOP("HDRMainWindow", "Fontsize 4"),
         eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
        {&HDRMainWindow::fontSize5Act, "fontSize5Act", "FontSize5", QT_TRANSLATE_NOOP("HDRMainWindow", "Fontsize 5"),
         eCHECKABLE, &HDRMainWindow::styleSheetActClicked},
    };
    for (const SActionDef& d : kSecond) make(d);
    // fromTheme returns a null icon when the theme has no picture of that name. The export command
    // then borrows the icon of createExposureSeriesAct, so that it does not appear without one.
    if (exportExposureSeriesAct->icon().isNull())
        exportExposureSeriesAct->setIcon(QIcon::fromTheme("BelichtungsreiheErzeugen"));

    // Its toggled signal carries the state to the window and to the image view.
    frameColorAct = new QAction(QIcon::fromTheme("FrameColor"), QString(), this);
    // Registered by hand, since this action is not built from a row: the rows connect triggered to
    // a slot without arguments. The entry is required, because createShortCuts looks up
    // "frameColorAct" and uses the result without a null test.
    m_ActionsByName.insert("frameColorAct", frameColorAct);
    frameColorAct->setCheckable(true);
    // Set before the connect below. Changing the check state emits toggled, so in the other order
    // frameColorClicked would already run while the window is still being built.
    frameColorAct->setChecked(true);
    // Disabled directly and not listed in m_UnavailableActions, so enableAction can enable it
    // later.
    frameColorAct->setEnabled(false);
    connect(frameColorAct, &QAction::toggled, this, &HDRMainWindow::frameColorClicked);

    // With null slots all three end up disabled despite flags of 0. They still have to be created,
    // as createMenus adds them to the add-ons menu.
    static const SActionDef kAddons[] = {
        {&HDRMainWindow::importAddonAct, "importAddonAct", "AddonImport",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Addon importieren"), 0, nullptr},
        {&HDRMainWindow::removeAddonAct, "removeAddonAct", "AddonRemove",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Addon entfernen"), 0, nullptr},
        {&HDRMainWindow::infoAddonAct, "infoAddonAct", "AddonInfo",
         QT_TRANSLATE_NOOP("HDRMainWindow", "Addon Informationen"), 0, nullptr},
    };
    // The last of the tables; from here on the fields that createMenus reads are filled.
    for (const SActionDef& d : kAddons) make(d);
}

// Sets the logo's size once at creation and again whenever updateToolBar puts it into the bar. The
// null test lets it be called before createActions has made the button.
void HDRMainWindow::applyLogoButtonSize() {
    if (!m_pLogoButton) return;
    // The style sheet's button sizes apply whenever the button is polished (when it enters the
    // tool bar or the style changes); the logo keeps its own fixed size.
    m_pLogoButton->setFixedSize(68, IsLargeScreen() ? 46 : 38);
    // The icon is 4 pixels smaller than the button in both directions, 68 - 4 = 64 wide and 46 - 4
    // = 42 or 38 - 4 = 34 high, which leaves a border of 2 pixels on each side. Change both sizes
    // together.
    m_pLogoButton->setIconSize(QSize(64, IsLargeScreen() ? 42 : 34));
}

// Hands the new index on for saving. Qt also emits this signal with -1 when the box has no current
// entry, so the index is not always a valid position in the list.
void HDRMainWindow::SelectedQuorvaneComboBoxChanged(int index) { saveSelectedExternalProduct(index); }

// ---- Menus ----------------------------------------------------------------------------------

void HDRMainWindow::createMenus() {
    // Menus and tool bars share the same QAction objects, so enabling, checking or renaming a
    // command shows in both places at once. The window owns the top menus, while submenus made
    // with addMenu belong to the menu they sit in. An & in a title marks the letter used with Alt.
    m_pFileMenu = new QMenu(tr("&Datei"), this);
    m_pFileMenu->addAction(newProjectAct);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(loadImageAct);
    m_pFileMenu->addAction(exposureSeriesBrowseAct);
    m_pFileMenu->addAction(historyShowAct);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(saveResultImageAct);
    m_pFileMenu->addAction(sendResultImageToAct);
    m_pFileMenu->addAction(createExposureSeriesAct);
    m_pFileMenu->addAction(exportExposureSeriesAct);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(printResultImageAct);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(clipboardResultImageAct);
    m_pFileMenu->addSeparator();
    m_pProjectMenu = m_pFileMenu->addMenu(QIcon::fromTheme("menuProject"), tr("Projekte..."));
    m_pProjectMenu->addAction(openProjectAct);
    m_pProjectMenu->addAction(saveProjectAct);
    m_pProjectMenu->addAction(saveProjectAsAct);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(exitAct);

    m_pEditMenu = new QMenu(tr("&Bearbeiten"), this);
    m_pEditMenu->addAction(rawModuleAct);
    m_pEditMenu->addAction(postProcessingAct);

    m_pViewMenu = new QMenu(tr("&Ansicht"), this);
    m_pViewMenu->addAction(showExifAct);
    // The tool bar has showHistogramAct instead. They are separate actions, so a change of the
    // histogram's state has to be set on both for menu and button to agree.
    m_pViewMenu->addAction(showHistogramMenuAct);
    m_pViewMenu->addAction(showFullscreenAct);
    m_pViewMenu->addSeparator();
    m_pViewMenu->addSeparator();
    m_pStyleMenu = m_pViewMenu->addMenu(QIcon::fromTheme("StyleMenu"), tr("Styles..."));
    m_pStyleMenu->addAction(styleSheetFreeAct);
    for (QAction* action : {styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act, styleSheet5Act,
                            styleSheet6Act, styleSheet7Act})
        m_pStyleMenu->addAction(action);
    updateStyleMenu();

    m_pFontFamilyMenu = m_pViewMenu->addMenu(QIcon::fromTheme("FontFamilyMenu"), tr("Font..."));
    // The way back from a chosen font. It takes index 0 in both font arrays, with an empty family
    // name, and the families found below start at 1.
    QAction* defaultFont = new QAction(QIcon::fromTheme("FontFamilyMenu_Reset"), tr("Defaultfont"), this);
    defaultFont->setCheckable(true);
    connect(defaultFont, &QAction::triggered, this, &HDRMainWindow::styleSheetActClicked);
    // m_FontFamilyActions and m_FontFamilyNames are parallel arrays: the same index has to give an
    // entry and the family it stands for.
    m_FontFamilyActions[0] = defaultFont;
    m_FontFamilyNames[0] = QString();
    m_pFontFamilyMenu->addAction(defaultFont);
    m_pFontFamilyMenu->addSeparator();
    // A family is offered if its name contains at least one of these words, in any case and at any
    // position.
    static const char* const kInclude[] = {"arial", "calibri", "courier", "lucida", "verdana", "vrinda", "tahoma",
                                           "times", "bold", "regular", "sans", "century gothic", "myriad pro",
                                           "trebuchet ms"};
    // One of these words drops a family even if a word above matched. "Arial" stays, while "Arial
    // Narrow" goes because of "narrow". "Comic Sans MS" stays through "sans", but "Microsoft Sans
    // Serif" contains "serif" as well and is left out.
    static const char* const kExclude[] = {"book", "haettenschweiler", "marlett", "mistral", "webdings",
                                           "wingdings", "Mono", "ms outlook", "curlz", "light", "black", "semi",
                                           "italic", "outline", "serif", "hand", "script", "brush", "ultra",
                                           "extra", "symbol", "calligraphy", "adobe", "rosewood", "cond", "narrow"};
    // Next free index in both arrays; 0 is taken by the default font.
    int slot = 1;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Any)) {
        // Keeps the index at 99 or below, so at most 99 families are listed and further matches
        // are dropped. Raising this limit means enlarging both arrays as well.
        if (slot >= 100) break;
        bool include = false, exclude = false;
        // Uses |= over all words instead of stopping at the first hit; the result is the same,
        // since one match is enough to set the flag.
        for (const char* word : kInclude) include |= family.contains(QLatin1String(word), Qt::CaseInsensitive);
        for (const char* word : kExclude) exclude |= family.contains(QLatin1String(word), Qt::CaseInsensitive);
        if (!include || exclude) continue;
        QAction* action = new QAction(QIcon::fromTheme("FontFamilyMenu_Entry"), QString("%1").arg(family), this);
        action->setCheckable(true);
        // The same slot as for styles and font sizes, so an entry is recognised by its action and
        // not by an argument.
        connect(action, &QAction::triggered, this, &HDRMainWindow::styleSheetActClicked);
        m_FontFamilyActions[slot] = action;
        m_FontFamilyNames[slot] = family;
        m_pFontFamilyMenu->addAction(action);
        // Moves on only after a family was accepted, so the used indexes have no gaps.
        ++slot;
    }

    m_pFontSizeMenu = m_pViewMenu->addMenu(QIcon::fromTheme("FontMenu"), tr("Fontsize..."));
    for (QAction* action : {fontSize1Act, fontSize2Act, fontSize3Act, fontSize4Act, fontSize5Act})
        m_pFontSizeMenu->addAction(action);
    // Called after the five size entries are in the menu, as updateStyleMenu is for the styles
    // above.
    updateFontSizeMenu();
    m_pViewMenu->addSeparator();
    m_pViewMenu->addAction(frameColorAct);
    m_pViewMenu->addSeparator();
    m_pViewMenu->addAction(restoreDefaultWindowStateAct);

    m_pExtrasMenu = new QMenu(tr("E&xtras"), this);
    m_pExtrasMenu->addAction(batchProcessingAct);
    m_pExtrasMenu->addAction(rawDevelopmentAct);
    m_pExtrasMenu->addSeparator();
    m_pExtrasMenu->addAction(benchmarkAct);
    m_pExtrasMenu->addSeparator();
    m_pExtrasMenu->addAction(propertiesAct);
    // The two reset commands sit one level deeper than the settings entry and so take an extra
    // step to reach.
    m_pResetMenu = m_pExtrasMenu->addMenu(QIcon::fromTheme("GlobalReset"), tr("Zurücksetzen"));
    m_pResetMenu->addAction(resetInterfaceSettingsAct);
    m_pResetMenu->addAction(resetGfxCalcSettingsAct);
    m_pExtrasMenu->addSeparator();
    m_pExtrasMenu->addAction(setUndoAct);
    m_pExtrasMenu->addAction(timelineWindowAct);

    m_pInformationMenu = new QMenu(tr("&Information"), this);
    m_pInformationMenu->addAction(homepageAct);
    m_pInformationMenu->addAction(shortcutWindowAct);
    m_pInformationMenu->addAction(rawformatWindowAct);
    m_pInformationMenu->addSeparator();
    m_pInformationMenu->addAction(updateCheckAct);
    m_pInformationMenu->addAction(aboutAct);

    m_pAddonsMenu = new QMenu(tr("Add&ons"), this);
    m_pAddonsMenu->addAction(importAddonAct);
    m_pAddonsMenu->addAction(removeAddonAct);
    m_pAddonsMenu->addAction(infoAddonAct);

    // This list sets the order of the titles on the bar, not the order in which the menus were
    // made: the add-ons menu is created last but stands before the information menu.
    for (QMenu* menu : {m_pFileMenu, m_pEditMenu, m_pViewMenu, m_pExtrasMenu, m_pAddonsMenu, m_pInformationMenu})
        menuBar()->addMenu(menu);
    // Named by their members, so that they can be found from outside the window.
    const std::pair<QMenu*, const char*> kNames[] = {
        {m_pFileMenu, "m_pFileMenu"},       {m_pEditMenu, "m_pEditMenu"},
        {m_pViewMenu, "m_pViewMenu"},       {m_pExtrasMenu, "m_pExtrasMenu"},
        {m_pInformationMenu, "m_pInformationMenu"}, {m_pAddonsMenu, "m_pAddonsMenu"},
        {m_pProjectMenu, "m_pProjectMenu"}, {m_pStyleMenu, "m_pStyleMenu"},
        {m_pResetMenu, "m_pResetMenu"},     {m_pFontFamilyMenu, "m_pFontFamilyMenu"},
        {m_pFontSizeMenu, "m_pFontSizeMenu"}};
    // Object names stay the same in every language, while the titles go through tr() and change
    // with it. A search from outside should use the names.
    for (const auto& [menu, name] : kNames) menu->setObjectName(name);
    // Alt+letter on every title and entry, F10 for the bar.
    GUI::KeepMnemonics(menuBar());
}

// ---- Tool bars ------------------------------------------------------------------------------

void HDRMainWindow::createToolBars() {
    // Gives both tool bars the same setup. Each bar becomes a child of the window, but this lambda
    // does not assign it to a tool bar area.
    auto make = [this](const char* objectName, const QString& title) {
        auto* toolBar = new QToolBar(this);
        // QMainWindow's saveState and restoreState recognise tool bars by object name, so changing
        // the name makes a stored layout lose track of the bar.
        toolBar->setObjectName(objectName);
        toolBar->setOrientation(Qt::Horizontal);
        toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The same 46 or 38 as the height of the logo button, so the logo does not make the bar
        // taller than its icons need.
        const int size = IsLargeScreen() ? 46 : 38;
        toolBar->setIconSize(QSize(size, size));
        // This is the entry Qt offers in the window's context menu for hiding a bar. Disabled, it
        // still appears there but cannot be used to switch the bar off.
        toolBar->toggleViewAction()->setEnabled(false);
        toolBar->setWindowTitle(title);
        // Only the top and bottom edges are allowed, which keeps the bar horizontal when it is
        // docked.
        toolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        return toolBar;
    };
    m_pToolBar = make("toolBar", tr("Werkzeugleiste"));
    m_pToolBarImage = make("toolBarImage", tr("Bildfunktionen"));
    // Starts with the short set of commands. This needs the actions and the logo button, so
    // createActions must have run. m_pToolBarImage is left empty here.
    updateToolBar(false);
}

// Refills the main tool bar from scratch. True gives the set for saving, editing and viewing an
// image; false gives the start set with the logo and the commands for opening something. It can be
// called again at any time and does nothing before createToolBars has made the bar.
void HDRMainWindow::updateToolBar(bool full) {
    if (!m_pToolBar) return;
    // The two widgets keep one widget action each, so that refilling adds no duplicates.
    static const char* const kLogoAction = "m_pLogoButtonAction";
    static const char* const kComboAction = "m_pSelectedQuorvaneComboBoxAction";
    // Returns the widget action with this name, creating it on first use. A QToolBar::addWidget on
    // every refill would make a new action each time; here the window keeps one and finds it again
    // by its object name.
    auto widgetAction = [this](QWidget* widget, const char* name) {
        // The actions are direct children of the window, so the search can skip the whole tree of
        // docks and widgets below it.
        auto* action = findChild<QWidgetAction*>(name, Qt::FindDirectChildrenOnly);
        if (!action) {
            action = new QWidgetAction(this);
            action->setObjectName(name);
            // The action takes ownership of the widget from here on. Its visibility at this moment
            // counts too, which is why both callers make the widget visible first.
            action->setDefaultWidget(widget);
        }
        return action;
    };
    // Removes the actions from the bar without deleting them; they belong to the window and may
    // still be in the menus.
    m_pToolBar->clear();
    if (full) {
        m_pToolBar->addAction(newProjectAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(historyShowAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(saveProjectAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(rawModuleAct);
        m_pToolBar->addAction(postProcessingAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(saveResultImageAct);
        m_pToolBar->addAction(printResultImageAct);
        // Without sibling products there is nothing to choose, so both the send button and its
        // combo box are left out.
        if (!m_Siblings.displayNames.isEmpty()) {
            m_pToolBar->addAction(sendResultImageToQuorvaneAct);
            m_pSelectedQuorvaneComboBox->setVisible(true);
            // The width was fixed earlier, and a fixed width is a minimum and maximum of the same
            // value that adjustSize cannot leave. Both limits are lifted, the box is measured with
            // the current font and style, and the new width is fixed again.
            m_pSelectedQuorvaneComboBox->setMinimumWidth(0);
            m_pSelectedQuorvaneComboBox->setMaximumWidth(QWIDGETSIZE_MAX);
            m_pSelectedQuorvaneComboBox->adjustSize();
            m_pSelectedQuorvaneComboBox->setFixedWidth(m_pSelectedQuorvaneComboBox->width());
            m_pToolBar->addAction(widgetAction(m_pSelectedQuorvaneComboBox, kComboAction));
        }
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(sendResultImageToAct);
        m_pToolBar->addAction(createExposureSeriesAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(setUndoAct);
        m_pToolBar->addAction(timelineWindowAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(panoramaViewAct);
        m_pToolBar->addAction(compareWindowAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(showHistogramAct);
    } else {
        // The button was hidden explicitly in createActions, and a widget action made for a hidden
        // widget starts out hidden as well. So this has to come before the call to widgetAction.
        m_pLogoButton->setVisible(true);
        m_pToolBar->addAction(widgetAction(m_pLogoButton, kLogoAction));
        // Repeated after the button has entered the bar, because that step can bring the style
        // sheet's sizes back.
        applyLogoButtonSize();
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(exposureSeriesBrowseAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(historyShowAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(loadImageAct);
        m_pToolBar->addAction(openProjectAct);
        m_pToolBar->addSeparator();
        m_pToolBar->addAction(batchProcessingAct);
    }
    // Clearing the bar may take away the widget that had the keyboard focus, such as the combo
    // box. The window takes the focus so that key presses have a defined target.
    setFocus(Qt::OtherFocusReason);
}

// ---- Keyboard shortcuts ---------------------------------------------------------------------

void HDRMainWindow::createShortCuts() {
    // Read while the shortcuts are made; the docks and windows keep none of it.
    const auto table = std::make_unique<CShortcutTable>(QDir::currentPath() + "/settings/" + "shortcuts.ini");
    // A plain pointer for the calls below; the unique_ptr keeps ownership and deletes the table
    // when this method ends, so nobody may store it. The path starts at the process's current
    // directory, not the program's own, so that directory has to be right when this method runs.
    CShortcutTable* const shortcutTable = table.get();
    shortcutTable->SetGroup("Menu");
    // Each entry serves twice: as the key in the "Menu" group and as the name in m_ActionsByName.
    // An entry must therefore match a name registered in createActions; the lookup below would
    // give null for an unknown one, and the call on it would crash.
    static const char* const kMenuKeys[] = {
        "newProjectAct",       "openProjectAct",       "saveProjectAct",
        "saveProjectAsAct",    "loadImageAct",         "saveResultImageAct",
        "sendResultImageToAct", "createExposureSeriesAct", "setUndoAct",
        "timelineWindowAct",   "printResultImageAct",  "clipboardResultImageAct",
        "exitAct",             "rawModuleAct",         "postProcessingAct",
        "rawDevelopmentAct",   "restoreDefaultWindowStateAct", "propertiesAct",
        "batchProcessingAct",  "homepageAct",          "aboutAct",
        "showExifAct",         "showHistogramMenuAct", "showFullscreenAct",
        "frameColorAct"};
    for (const char* key : kMenuKeys) {
        const QKeySequence sequence = shortcutTable->ReadShortcut(key, 0);
        // An empty sequence leaves the action without a shortcut. Since the key belongs to the
        // action, a disabled action does not react to it either, so unavailable commands stay
        // silent even when the file gives them a key.
        if (!sequence.isEmpty()) m_ActionsByName.value(key)->setShortcut(sequence);
    }

    // From here on keys are read from another group. These commands have no action in the menus,
    // so they get QShortcut objects of their own.
    shortcutTable->SetGroup("Other");
    // Same idea as SActionDef: file key, window field to fill and object name in one row.
    struct SOther {
        const char* key;
        QShortcut* HDRMainWindow::*member;
        const char* name;
    };
    // Each shortcut is named by its member, so that it can be found from outside the window.
    static const SOther kOther[] = {
        {"zoomIn", &HDRMainWindow::m_pZoomInShortcut, "m_pZoomInShortcut"},
        {"zoomOut", &HDRMainWindow::m_pZoomOutShortcut, "m_pZoomOutShortcut"},
        {"zoomFitToScreen", &HDRMainWindow::m_pZoomFitShortcut, "m_pZoomFitShortcut"},
        {"zoomActualSize", &HDRMainWindow::m_pZoomActualSizeShortcut, "m_pZoomActualSizeShortcut"},
        {"realtimeMode", &HDRMainWindow::m_pRealtimeModeShortcut, "m_pRealtimeModeShortcut"},
        {"magnifierLock", &HDRMainWindow::m_pMagnifierLockShortcut, "m_pMagnifierLockShortcut"},
    };
    for (const SOther& o : kOther) {
        // May return null. The null is stored as well, so the field is defined in either case and
        // the tests below can rely on it.
        QShortcut* shortcut = shortcutTable->CreateShortcut(this, o.key, 0);
        if (shortcut) shortcut->setObjectName(o.name);
        this->*(o.member) = shortcut;
    }
    // Connections are made only for shortcuts that exist. The image preview must have been created
    // before this method runs, since it receives the signals.
    if (m_pZoomInShortcut)
        connect(m_pZoomInShortcut, &QShortcut::activated, m_pImagePreview, &HDRImagePreview::zoomInClicked);
    if (m_pZoomOutShortcut)
        connect(m_pZoomOutShortcut, &QShortcut::activated, m_pImagePreview, &HDRImagePreview::zoomOutClicked);
    if (m_pZoomFitShortcut)
        connect(m_pZoomFitShortcut, &QShortcut::activated, m_pImagePreview, &HDRImagePreview::fitToScreenClicked);
    if (m_pZoomActualSizeShortcut)
        connect(m_pZoomActualSizeShortcut, &QShortcut::activated, m_pImagePreview,
                &HDRImagePreview::actualSizeClicked);
    if (m_pRealtimeModeShortcut)
        connect(m_pRealtimeModeShortcut, &QShortcut::activated, m_pImagePreview,
                &HDRImagePreview::realTimeModeClicked);
    // The one shortcut of this group that goes to the post-processing dock and not to the image
    // preview.
    if (m_pMagnifierLockShortcut)
        connect(m_pMagnifierLockShortcut, &QShortcut::activated, m_pPostProcessingDockWidget,
                &HDRPostProcessingDockWidget::OnRadarLock);

    // Each part now reads its own keys from the same table while it still exists. These objects
    // are used without a null test, so docks, painters and modules have to be created before this
    // method is called.
    m_pGeometryPainter->SetUpShortcuts(shortcutTable);
    m_pStencilPainter->SetUpShortcuts(shortcutTable);
    m_pHistoryView->setUpShortcuts(shortcutTable);
    m_pRawModule->SetUpShortcuts(shortcutTable);
    m_pSelectivePainter->SetUpShortcuts(shortcutTable);
    m_pColorModule->SetUpShortcuts(shortcutTable);
    m_pAlgorithmBrowser->setUpShortcuts(shortcutTable);
    m_pCropWindow->SetUpShortcuts(shortcutTable);
    m_pCompareDock->SetUpShortcuts(shortcutTable);
    // The compare window and the shortcut window are optional here, unlike the parts above, and
    // are skipped when null.
    if (m_pSRCompareWindow) m_pSRCompareWindow->SetUpShortcuts(shortcutTable);
    // Comes last, after the other parts have been given the table, and like them has to take what
    // it needs during the call.
    if (m_pShortcutWindow) m_pShortcutWindow->createShortcutList(shortcutTable);
}
