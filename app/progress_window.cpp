/*
 * Builds the progress window and applies to it what the progress thread's signals deliver: log
 * lines, the bar's value and the title. It starts as a bar with a wait icon; showStopButton and
 * showErrorState swap the icon for a button and can reveal the log. Each such change of content
 * ends in placeWindow, which fits the size again and picks the position. Two global rectangles
 * outlive the window, so the next one opens where the last was moved to. The highest message kind
 * is remembered, and the progress thread reads it to decide whether to wait for the user.
 */
#include "progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "gui_desktop.h"
#include "gui_services.h"
#include "gui_style.h"
#include "core/mp_settings.h"

// Frame at the first move event, kept as the reference for telling later moves apart. The negative
// width and height mean not recorded yet.
QRect g_ProgressWindowInitialRect(-1, -1, -1, -1);
// Last frame that differed from the initial one; while its width is negative, placeWindow centres
// the window instead.
QRect g_ProgressWindowUserRect(-1, -1, -1, -1);

namespace {

// The STYLE_ names in these sheets, with offsets such as +3 or -2, are not Qt syntax;
// ResolveStyleTokens has to replace them before setStyleSheet.
const char* kLogStyle =
    "QTextEdit { border: 1px solid #STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop:0 #STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+2) } QScrollBar:vertical { border: 1px solid "
    "#STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+3, "
    "stop:1 #STYLE_BACKGROUND+2); width: 11px; margin: 22px 0 22px 0; } QScrollBar::handle:vertical { border: 1px "
    "solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: "
    "1, y2: 0, stop: 0 #STYLE_MAINCOLOR-2, stop: 0.5 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR-1); min-height: "
    "20px; } QScrollBar::handle:vertical:hover { border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #STYLE_MAINCOLOR, stop: "
    "0.5 #STYLE_MAINCOLOR+2, stop: 1 #STYLE_MAINCOLOR+1); min-height: 20px; } QScrollBar::add-line:vertical { "
    "border: 1px solid #STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: "
    "0, y1: 0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+6, stop:1 #STYLE_BACKGROUND+3); height: 20px; "
    "subcontrol-position: bottom; subcontrol-origin: margin; } QScrollBar::sub-line:vertical { border: 1px solid "
    "#STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop:0 #STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+6); height: 20px; subcontrol-position: top; "
    "subcontrol-origin: margin; } QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { border: 1px "
    "solid #STYLE_BORDERCOLOR+1; width: 3px; height: 3px; background: white; } QScrollBar::add-page:vertical, "
    "QScrollBar::sub-page:vertical { background: none; }";

// The constructor searches this text for the exact words "font: bold 11px;" to enlarge the font on
// large screens, so a change to them here has to be made there too.
const char* kProgressBarStyle =
    "QProgressBar { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND, stop: 0.50 "
    "#STYLE_BACKGROUND+1, stop: 1.0 #STYLE_BACKGROUND); border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS; color: #STYLE_PROBARTEXTCOL; font: bold 11px; text-align: center; } QProgressBar::chunk { "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-1, stop: 0.50 "
    "#STYLE_MAINCOLOR+3, stop: 1.0 #STYLE_MAINCOLOR-2);  border-radius: STYLE_BORDERRADIUS-2; margin:  2px;  color: "
    "#STYLE_PROBARTEXTCOL; }";

const char* kButtonStyle =
    "QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: "
    "1 #STYLE_BACKGROUND+2); border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:disabled { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 #STYLE_BACKGROUND+4, stop: 1 #STYLE_BACKGROUND+5); border: 1px solid #STYLE_BORDERCOLOR; "
    "border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR-4; } QPushButton:hover { background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR+1); border: 1px "
    "solid #STYLE_MAINCOLOR+3; border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } "
    "QPushButton:hover:checked { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR+1, stop: 1 #STYLE_MAINCOLOR+3); border: 1px solid #STYLE_MAINCOLOR+3; border-radius: "
    "STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } QPushButton:checked { background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR+1); border: 1px "
    "solid #STYLE_MAINCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } QPushButton:pressed "
    "{ background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 "
    "#STYLE_MAINCOLOR-1); border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; }";

// Style sheets need the main window's token resolver; without a main window none is set.
void SetResolvedStyle(QWidget* widget, const QString& style) {
    if (GUI::MainWindowServices()) widget->setStyleSheet(GUI::StyleResolver().ResolveStyleTokens(style));
}

// Looks the text up in the HDRProgressWindow context, so callers mark their literals with
// QT_TRANSLATE_NOOP under that same context for the translation tools to find them.
QString ToolTip(const char* text) {
    return "<H4><p>" + QCoreApplication::translate("HDRProgressWindow", text) + "</p></H4><p></p>";
}

// Light yellow for warnings, light red for errors and light green for every other kind.
QColor KindColor(int kind) {
    if (kind == 1) return QColor(255, 255, 128);
    if (kind == 2) return QColor(255, 128, 128);
    return QColor(128, 255, 128);
}

}  // namespace

// The customized flags give a title bar without asking for a close button, and the window stays
// above the others while work is running.
HDRProgressWindow::HDRProgressWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint) {
    // Blocks input to the program's other windows while this one is shown, so the user cannot
    // start another action during the operation.
    setWindowModality(Qt::ApplicationModal);
    // From a screen width of 3840 on, the fixed sizes and the bar's font grow; for example, the
    // bar becomes 600 by 32 instead of 400 by 24.
    const bool large = MP_UI_GetScreenWidth() >= 3840;
    const int iconButton = large ? 42 : 34;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    auto* logRow = new QHBoxLayout();
    logRow->setContentsMargins(0, 0, 0, 0);
    auto* barRow = new QHBoxLayout();
    barRow->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(logRow);
    layout->addLayout(barRow);

    m_pLog = new QTextEdit(this);
    m_pLog->setReadOnly(true);
    m_pLog->setFixedHeight(large ? 300 : 200);
    // Hidden but filled from the start: lines received earlier are there when an error or
    // showStopButton reveals it.
    m_pLog->hide();
    SetResolvedStyle(m_pLog, kLogStyle);
    logRow->addWidget(m_pLog);

    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setFixedSize(large ? 600 : 400, large ? 32 : 24);
    m_pProgressBar->setTextVisible(true);
    // The overall progress of 0..1 is shown in whole percent; receiveMessage does the scaling.
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    QString barStyle = kProgressBarStyle;
    if (large) barStyle.replace("font: bold 11px;", "font: bold 16px;");
    SetResolvedStyle(m_pProgressBar, barStyle);
    barRow->addWidget(m_pProgressBar);

    m_pWaitIcon = new QLabel(this);
    m_pWaitIcon->setPixmap(QIcon::fromTheme("ProgressWait").pixmap(32, 32));
    m_pWaitIcon->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pWaitIcon->setScaledContents(false);
    m_pWaitIcon->setFixedSize(iconButton, iconButton);
    barRow->addWidget(m_pWaitIcon);

    m_pContinueButton = new QPushButton(this);
    m_pContinueButton->setIcon(QIcon::fromTheme("ProgressContinue"));
    m_pContinueButton->setFixedSize(iconButton, iconButton);
    m_pContinueButton->setToolTip(ToolTip(QT_TRANSLATE_NOOP("HDRProgressWindow", "Fortfahren")));
    SetResolvedStyle(m_pContinueButton, kButtonStyle);
    // Stays hidden until showErrorState, so a click cannot come before there is something to
    // continue from.
    m_pContinueButton->hide();
    barRow->addWidget(m_pContinueButton);

    m_pStopButton = new QPushButton(this);
    m_pStopButton->setIcon(QIcon::fromTheme("ProgressStop"));
    m_pStopButton->setFixedSize(iconButton, iconButton);
    m_pStopButton->setToolTip(ToolTip(QT_TRANSLATE_NOOP("HDRProgressWindow", "Abbrechen")));
    // Disabled and hidden until showStopButton turns it on for an operation that can be stopped.
    m_pStopButton->setEnabled(false);
    SetResolvedStyle(m_pStopButton, kButtonStyle);
    m_pStopButton->hide();
    barRow->addWidget(m_pStopButton);

    // Comes after all widgets are in the layout, because the size is computed from the visible
    // ones and then fixed.
    placeWindow();
}

HDRProgressWindow::~HDRProgressWindow() = default;

// Fits the window to its visible content and positions it, at the user's place if there is one,
// otherwise centred on the main window or, without one, on the available screen area.
void HDRProgressWindow::placeWindow() {
    // The last call left the size fixed; without lifting those limits adjustSize could not grow
    // the window for the log.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    QRect frame = frameGeometry();
    QPoint target;
    // This is the rectangle's width. The starting value (-1, -1, -1, -1) has its right edge at -3,
    // so -3 + 1 + 1 = -1 and the test fails.
    if (g_ProgressWindowUserRect.right() - g_ProgressWindowUserRect.left() + 1 > 0) {
        target = g_ProgressWindowUserRect.topLeft();
    } else {
        const QWidget* mainWindow = GUI::MainWindowServices() ? GUI::MainWindowServices()->MainWindowWidget() : nullptr;
        const QRect around = mainWindow ? mainWindow->geometry() : GUI::GetAvailableScreenGeometry();
        // Moves just the rectangle, to get the top left corner that centres the whole frame. A
        // main window spanning 100 to 1099 across gives a centre of (100 + 1099) / 2 = 599.
        frame.moveCenter(QPoint((around.left() + around.right()) / 2, (around.top() + around.bottom()) / 2));
        target = frame.topLeft();
    }
    move(target);
    // Fixing the size keeps the user from resizing the window.
    setFixedSize(size());
}

// Returns the button because the window itself connects nothing to it: the caller attaches its own
// stop action to the click.
QPushButton* HDRProgressWindow::showStopButton(bool showLog) {
    m_pWaitIcon->hide();
    m_pContinueButton->hide();
    m_pStopButton->setEnabled(true);
    m_pStopButton->show();
    if (showLog) m_pLog->show();
    // The button and perhaps the log have changed the space needed, so size and position are
    // worked out again.
    placeWindow();
    return m_pStopButton;
}

// Called by HDRProgressThread::finish after an error was received. The continue button shown here
// is connected to continueClicked, which ends the wait.
void HDRProgressWindow::showErrorState() {
    m_pWaitIcon->hide();
    m_pContinueButton->show();
    appendToLog(QCoreApplication::translate("HDRProgressWindow", "Es ist ein Fehler aufgetreten, Protokoll oder fortfahren"), 2);
    m_pLog->show();
    placeWindow();
}

// The colour is set before the append so that it applies to the new line; lines already in the log
// keep theirs.
void HDRProgressWindow::appendToLog(const QString& text, int kind) {
    m_pLog->setTextColor(KindColor(kind));
    m_pLog->append(text);
}

// Receives sendMessage through a queued connection, so it runs on the window's thread whichever
// thread reported.
void HDRProgressWindow::receiveMessage(SMessage sMessage, f32 fOverallProgress) {
    if (!sMessage.m_sText.isEmpty()) appendToLog(sMessage.m_sText, sMessage.m_iKind);
    m_fOverallProgress = fOverallProgress;
    // Zero leaves the bar as it is, and the fraction is cut off: 0.307 shows as 30.
    if (fOverallProgress > 0.0f) m_pProgressBar->setValue(int(fOverallProgress * 100.0f));
    // Keeps the highest kind seen, so information after an error does not hide the error from
    // finish. The test for above zero comes first because a negative kind would become a huge
    // unsigned value.
    if (sMessage.m_iKind > 0 && unsigned(sMessage.m_iKind) > m_iMaxKind) m_iMaxKind = unsigned(sMessage.m_iKind);
}

// Builds on the unchanged base title in m_sTitle, so a new title replaces the previous addition
// and does not pile up behind it.
void HDRProgressWindow::updateWindowTitle(QString WindowTitle) { setWindowTitle(m_sTitle + " " + WindowTitle); }

void HDRProgressWindow::paintEvent(QPaintEvent* event) { QWidget::paintEvent(event); }

// The first event stores the reference frame. Later ones store the user's frame if position or
// size differs from it, and placeWindow prefers that from then on, also for later windows.
void HDRProgressWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QRect frame = frameGeometry();
    if (g_ProgressWindowInitialRect.width() < 0 || g_ProgressWindowInitialRect.height() < 0) {
        g_ProgressWindowInitialRect = frame;
    }
    if (frame != g_ProgressWindowInitialRect) g_ProgressWindowUserRect = frame;
}

// Refuses requests to close, such as a keyboard shortcut, so the window stays until the progress
// thread object deletes it.
void HDRProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }
