/*
 * Keeps help texts in step between the main window's info dock and the program's dialogs and
 * docks. While a dialog with a help column is open, it takes over the dock's role: showEvent
 * copies the dock's text and state and then hides the dock, and done hands the state back. The
 * checked state of the info button is the shared flag between these steps. A dock instead pushes
 * its own text to the info dock when it becomes active. The main window is reached through a
 * services pointer that is tested for null before each use.
 */
#include "hdrinfodialog.h"

#include <QIcon>
#include <QScrollBar>

#include "gui_common.h"
#include "gui_services.h"
#include "core/mp_settings.h"

namespace {

// Centres the window's frame on the main window's geometry.
void CentreOnMainWindow(QWidget* window) {
    GUI::IMainWindowServices* services = GUI::MainWindowServices();
    QWidget* mainWindow = services ? services->MainWindowWidget() : nullptr;
    if (!window || !mainWindow) return;
    const QRect g = mainWindow->geometry();
    const QPoint centre((g.left() + g.right()) / 2, (g.top() + g.bottom()) / 2);
    QRect frame = window->frameGeometry();
    frame.moveCenter(centre);
    // QWidget::move places a window by its frame, so the corner comes from frameGeometry; the
    // client rectangle would put the window off by the title bar.
    window->move(frame.topLeft());
}

}  // namespace

// ---- HDRInfoDialog ------------------------------------------------------------------------

HDRInfoDialog::HDRInfoDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags()), m_pInfoLayout(nullptr), m_pInfoButton(nullptr), m_pInfoBrowser(nullptr) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pMainLayout = new QHBoxLayout(this);
    m_pMainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The dialog always takes the layout's size hint: the user cannot resize it, and it grows or
    // shrinks when the help browser is shown or hidden.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

HDRInfoDialog::~HDRInfoDialog() = default;

void HDRInfoDialog::addInfoPanel() {
    // m_pInfoLayout doubles as the "already built" mark, so a second call adds nothing.
    if (m_pInfoLayout) return;
    auto* separator = new QWidget(this);
    separator->setFixedWidth(2);
    separator->setStyleSheet(QStringLiteral("border: 2px solid black;"));
    m_pMainLayout->addWidget(separator);

    m_pInfoLayout = new QVBoxLayout();
    m_pMainLayout->addLayout(m_pInfoLayout);
    m_pMainLayout->setAlignment(m_pInfoLayout, Qt::AlignLeft | Qt::AlignTop);

    m_pInfoButton = new QPushButton(this);
    m_pInfoButton->setIcon(QIcon::fromTheme(QStringLiteral("help")));
    m_pInfoButton->setFixedSize(34, 34);
    m_pInfoButton->setCheckable(true);
    m_pInfoButton->setToolTip(GUI::ToolTipText(tr("Informationen")));
    connect(m_pInfoButton, &QPushButton::clicked, this, &HDRInfoDialog::infoButtonClicked);
    // The checked state counts even while the button is hidden: showEvent sets it and done reads
    // it.
    m_pInfoButton->hide();
    m_pInfoLayout->addWidget(m_pInfoButton);

    m_pInfoBrowser = new _QTextBrowser(this);
    m_pInfoBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pInfoBrowser->setFixedWidth(300);
    m_pInfoBrowser->setOpenExternalLinks(true);
    m_pInfoLayout->addWidget(m_pInfoBrowser);

    connect(this, &HDRInfoDialog::showInfo, this, [](bool show) {
        if (GUI::IMainWindowServices* services = GUI::MainWindowServices()) services->ShowInfoClickedExternal(show);
    });
}

void HDRInfoDialog::infoButtonClicked() {
    if (!m_pInfoButton) return;
    const bool checked = m_pInfoButton->isChecked();
    m_pInfoBrowser->setVisible(checked);
    emit showInfo(checked);
    adjustSize();
}

void HDRInfoDialog::showEvent(QShowEvent* event) {
    GUI::IMainWindowServices* services = GUI::MainWindowServices();
    const bool infoShown = services && services->IsInfoWindowActionChecked();
    // Dialogs that never called addInfoPanel have neither button nor browser. setChecked does not
    // emit clicked, so infoButtonClicked does not run here and the browser is set by hand.
    if (m_pInfoButton) {
        m_pInfoButton->setChecked(infoShown);
        if (services) m_pInfoBrowser->setHtml(services->InfoDockHtml());
        m_pInfoBrowser->setVisible(infoShown);
    }
    // Comes after the dock's checked state and text have been read, so hiding the dock cannot
    // affect what the dialog takes over.
    if (services) services->HideInfoDock();
    adjustSize();
    adjustSize();
    CentreOnMainWindow(this);
    QDialog::showEvent(event);
}

void HDRInfoDialog::done(int r) {
    // QDialog's accept and reject both end in done, so the dock gets its state back whichever way
    // the dialog is closed.
    if (GUI::IMainWindowServices* services = GUI::MainWindowServices())
        services->SetInfoDockVisible(m_pInfoButton && m_pInfoButton->isChecked());
    QDialog::done(r);
}

void HDRInfoDialog::adjustAndCenter(QWidget* window, bool centre) {
    if (!window) return;
    window->adjustSize();
    if (centre) {
        window->adjustSize();
        CentreOnMainWindow(window);
    }
}

// ---- HDRDockWidget ------------------------------------------------------------------------

HDRDockWidget::HDRDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags) {
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // DockWidgetClosable is left out, so the title bar offers no close button.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    const int width = 282 + GUI::ScreenExtraWidth();
    setFixedWidth(width);

    m_sName = title;
    m_pContent = new QWidget();
    m_pContent->setFixedWidth(width - 10);
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setWidget(m_pContent);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pContentLayout = new QVBoxLayout(m_pContent);
    setWidget(m_pScrollArea);
    // Has no parent until a derived dock adds it to a layout or widget; the destructor tests this
    // parent to decide who deletes it.
    m_pLayout = new QVBoxLayout();
    m_pLayout->setContentsMargins(4, 5, 4, 5);
    setWindowTitle(m_sName);
}

HDRDockWidget::~HDRDockWidget() {
    // A layout the derived dock never placed still belongs to the dock.
    if (m_pLayout && !m_pLayout->parent()) delete m_pLayout;
}

void HDRDockWidget::setActiveTitle(bool active) {
    if (active) {
        // Built from m_sName and not from the current window title, so activating twice does not
        // stack the marks.
        setWindowTitle(">> " + m_sName + " <<");
        QString text;
        getInfoText(text);
        if (GUI::IMainWindowServices* services = GUI::MainWindowServices()) services->SetInfoDockText(text);
    } else {
        // The info dock is left alone here and keeps the last text it was given.
        setWindowTitle(m_sName);
    }
}
