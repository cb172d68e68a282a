/*
 * Tests how docks and dialogs share one help text through the main window services.
 * CFakeMainWindow takes the place of the real window and records what it is told, while
 * SServicesScope registers it for the length of a test. A dock writes its help into the info dock
 * when it becomes active. A dialog shows that text in its own column, hides the info dock while
 * open and hands the state back on closing.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "gui_services.h"
#include "gui_test_support.h"
#include "hdrinfodialog.h"

namespace {

// Showing the dock changes both flags, but HideInfoDock leaves m_bActionChecked alone. Tests can
// thus tell a dock hidden for a while from one the user switched off.
class CFakeMainWindow : public GUI::IMainWindowServices {
public:
    QWidget* MainWindowWidget() const override { return m_pWindow; }
    bool IsInfoWindowActionChecked() const override { return m_bActionChecked; }
    void SetInfoDockVisible(bool visible) override {
        m_bActionChecked = visible;
        m_bDockShown = visible;
    }
    // The click is recorded without touching m_bActionChecked, so a later change of that flag must
    // come from SetInfoDockVisible.
    void ShowInfoClickedExternal(bool show) override { m_ExternalClicks.push_back(show); }
    QString InfoDockHtml() const override { return m_sHtml; }
    void SetInfoDockText(const QString& html) override { m_sHtml = html; }
    void HideInfoDock() override { m_bDockShown = false; }
    void SetPreviewSliderText(const QString&) override {}

    QWidget* m_pWindow = nullptr;
    bool m_bActionChecked = false;
    bool m_bDockShown = true;
    QString m_sHtml = "<p>Hilfe zum Dialog</p>";
    std::vector<bool> m_ExternalClicks;
};

// The services pointer is global and not owned here. Declare the scope after the fake, so that it
// is destroyed first and no pointer to a dead object stays registered.
struct SServicesScope {
    explicit SServicesScope(GUI::IMainWindowServices* s) { GUI::SetMainWindowServices(s); }
    ~SServicesScope() { GUI::SetMainWindowServices(nullptr); }
};

class CTestDock : public HDRDockWidget {
public:
    using HDRDockWidget::HDRDockWidget;
    void getInfoText(QString& text) override { text = "<b>Hilfe des Docks</b>"; }
};

class CTestDialog : public HDRInfoDialog {
public:
    CTestDialog() {
        m_pMainLayout->addWidget(new QLabel("Inhalt", this));
        addInfoPanel();
    }
};

TEST(HDRDockWidget, WidthFollowsScreenClass) {
    const int cases[][2] = {{1920, 342}, {2560, 422}, {3840, 532}};
    for (const auto& c : cases) {
        TestSupport::CScreenWidthScope screen(c[0]);
        CTestDock dock("Belichtung");
        // Equal minimum and maximum widths fix the dock's width for the screen class.
        EXPECT_EQ(dock.minimumWidth(), c[1]);
        EXPECT_EQ(dock.maximumWidth(), c[1]);
        EXPECT_EQ(dock.content()->width(), c[1] - 10);
        EXPECT_EQ(dock.dockLayout()->contentsMargins(), QMargins(4, 5, 4, 5));
        EXPECT_FALSE(dock.features().testFlag(QDockWidget::DockWidgetClosable));
    }
}

TEST(HDRDockWidget, ActiveTitleFeedsInfoDock) {
    CFakeMainWindow main;
    SServicesScope scope(&main);
    CTestDock dock("Histogramm");
    dock.setActiveTitle(true);
    EXPECT_EQ(dock.windowTitle(), ">> Histogramm <<");
    EXPECT_EQ(main.m_sHtml, "<b>Hilfe des Docks</b>");
    // A different text is planted so that a rewrite on deactivation would be noticed; only the
    // title may change back.
    main.m_sHtml = "anders";
    dock.setActiveTitle(false);
    EXPECT_EQ(dock.windowTitle(), "Histogramm");
    EXPECT_EQ(main.m_sHtml, "anders");
}

TEST(HDRInfoDialog, HelpColumnFollowsInfoAction) {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 1000, 800);
    CFakeMainWindow main;
    main.m_pWindow = &mainWindow;
    SServicesScope scope(&main);

    CTestDialog dialog;
    QSignalSpy showInfo(&dialog, &HDRInfoDialog::showInfo);
    dialog.show();
    EXPECT_FALSE(dialog.infoBrowser()->isVisible());
    EXPECT_FALSE(main.m_bDockShown);
    EXPECT_TRUE(dialog.infoBrowser()->toPlainText().contains("Hilfe zum Dialog"));

    dialog.infoButton()->show();
    QTest::mouseClick(dialog.infoButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.infoBrowser()->isVisible());
    // ASSERT stops the test here if the signal is missing, since at(0) below needs an entry.
    ASSERT_EQ(showInfo.count(), 1);
    EXPECT_TRUE(showInfo.at(0).at(0).toBool());
    ASSERT_EQ(main.m_ExternalClicks.size(), 1u);
    EXPECT_TRUE(main.m_ExternalClicks[0]);

    // Closing calls SetInfoDockVisible(true), as the column was open: both flags go from false to
    // true.
    dialog.accept();
    EXPECT_TRUE(main.m_bDockShown);  // handed back on close
    EXPECT_TRUE(main.m_bActionChecked);

    // The next show opens with the column, as the action is now checked.
    dialog.show();
    EXPECT_TRUE(dialog.infoButton()->isChecked());
    EXPECT_TRUE(dialog.infoBrowser()->isVisible());
    dialog.reject();
}

// No services are registered here, so the dialog must open with its column hidden and close again
// without them.
TEST(HDRInfoDialog, WorksWithoutMainWindow) {
    CTestDialog dialog;
    dialog.show();
    EXPECT_FALSE(dialog.infoBrowser()->isVisible());
    dialog.reject();
    EXPECT_EQ(dialog.infoBrowser()->width(), 300);
    EXPECT_TRUE(dialog.infoButton()->toolTip().startsWith("<H4><p>Informationen</p></H4>"));
}

}  // namespace
