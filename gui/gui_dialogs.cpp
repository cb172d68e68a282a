/*
 * Runs modal boxes and dialogs and turns the way they end into plain results. The confirmation and
 * notice functions first test the caller's flag, then the user's option where the call is
 * suppressible, and only then build an HDRMessageBox on the stack and run it. CDialog keeps one
 * flag, shared by Show and CloseControlled, that tells a close by the program from a rejection by
 * the user.
 */
#include "gui_dialogs.h"

#include <QPushButton>

#include "gui_common.h"
#include "gui_services.h"

// ---- HDRMessageBox ------------------------------------------------------------------------

HDRMessageBox::HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             const QString& yesText, const QString& noText)
    : QMessageBox(parent), m_pYesButton(nullptr), m_pNoButton(nullptr) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setIcon(icon);
    setWindowTitle(title);
    setText(text);
    setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    // An empty yesText leaves m_pYesButton null, so the methods that use it test it first.
    if (!yesText.isEmpty()) m_pYesButton = addButton(yesText, QMessageBox::YesRole);
    m_pNoButton = addButton(noText, QMessageBox::NoRole);
    // Enter answers no unless setDefaultYes is called before the box runs.
    setDefaultButton(m_pNoButton);
}

HDRMessageBox::~HDRMessageBox() = default;

void HDRMessageBox::setDefaultYes() {
    if (m_pYesButton) setDefaultButton(m_pYesButton);
}

// The null test matters in a box without a yes button: clickedButton() is null until a button is
// clicked and would then compare equal to the null member.
bool HDRMessageBox::isYesClicked() const { return m_pYesButton && clickedButton() == m_pYesButton; }

// ---- HDRInputDialog -----------------------------------------------------------------------

HDRInputDialog::HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                               const QString& okText, const QString& cancelText)
    : QInputDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setInputMode(QInputDialog::TextInput);
    setWindowTitle(title);
    setLabelText(label + QString(50, QLatin1Char(' ')));
    setTextValue(text);
    setOkButtonText(okText);
    setCancelButtonText(cancelText);
}

namespace GUI {

namespace {
const char* OneButtonStyle() {
    return IsLargeScreen() ? "QPushButton{min-width:80px; min-height: 30px}"
                           : "QPushButton{min-width:50px; min-height: 20px}";
}
}  // namespace

namespace {
MessageBoxRunner& messageBoxRunner() {
    // A function-local static is built on first use, so a runner can be installed at any point of
    // start-up. An empty function means that no runner is set.
    static MessageBoxRunner runner;
    return runner;
}
}  // namespace

void SetMessageBoxRunner(MessageBoxRunner runner) { messageBoxRunner() = std::move(runner); }

void ExecMessageBox(QMessageBox& box) {
    if (messageBoxRunner())
        messageBoxRunner()(box);
    else
        box.exec();
}

bool SecurityQuery(QWidget* parent, const QString& title, const QString& text, const QString& yesText,
                   const QString& noText, bool ask, bool suppressible) {
    // Not asking counts as consent, as does suppression below: both return true and the caller's
    // action goes ahead without a box.
    if (!ask) return true;
    if (suppressible && !SettingsProvider().AlwaysShowSecurityQueries()) {
        LogLine(QStringLiteral("GUI::SecurityQuery() -> Security query suppressed."));
        return true;
    }
    HDRMessageBox box(parent, QMessageBox::Question, title, text, yesText, noText);
    // Replaces the style sheet set by the constructor, giving wider buttons: at least 80 pixels
    // instead of 50, or 110 on large screens.
    box.setStyleSheet(QLatin1String(IsLargeScreen() ? "QPushButton{min-width:110px; min-height: 30px}"
                                                    : "QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    return box.isYesClicked();
}

void Information(QWidget* parent, const QString& title, const QString& text, const QString& buttonText, bool show,
                 bool suppressible) {
    if (!show) return;
    if (suppressible && !SettingsProvider().AlwaysShowInformation()) {
        LogLine(QStringLiteral("GUI::Information() -> Information suppressed."));
        return;
    }
    // The empty yesText leaves only the no button, which carries buttonText.
    HDRMessageBox box(parent, QMessageBox::Information, title, text, QString(), buttonText);
    box.setStyleSheet(QLatin1String(OneButtonStyle()));
    box.exec();
}

// Takes no suppressible flag, so the user's options cannot hide the message; only show can.
void ShowCriticalMessage(QWidget* parent, const QString& title, const QString& text, const QString& buttonText,
                         bool show) {
    if (!show) return;
    HDRMessageBox box(parent, QMessageBox::Critical, title, text, QString(), buttonText);
    box.setStyleSheet(QLatin1String(OneButtonStyle()));
    box.exec();
}

void ShowCriticalError(const std::exception& e) {
    ShowCriticalMessage(nullptr, QStringLiteral("Critical Error"),
                        QStringLiteral("A system error has occurred: %1").arg(QString::fromUtf8(e.what())),
                        QStringLiteral("Ok"), true);
}

QString GetTextInput(QWidget* parent, const QString& title, const QString& label, const QString& text,
                     const QString& okText, const QString& cancelText) {
    HDRInputDialog dialog(parent, title, label, text, okText, cancelText);
    dialog.setStyleSheet(QLatin1String(
        IsLargeScreen() ? "QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};"
                        : "QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    if (dialog.exec() == QDialog::Accepted) return dialog.textValue();
    return QString();
}

// ---- CDialog ------------------------------------------------------------------------------

CDialog::CDialog(QWidget* parent) : QDialog(parent), m_bControlledClose(false) {}

CDialog::EResult CDialog::Show() {
    // Clears what an earlier run may have left, since the same dialog object can be shown again.
    m_bControlledClose = false;
    const int r = exec();
    EResult result;
    // The flag is tested before the code from exec(), because CloseControlled ends the run through
    // reject(), whose code 0 would otherwise read as eREJECTED. Codes other than 0 and 1, passed
    // to done() for instance, also count as controlled.
    if (m_bControlledClose)
        result = eCONTROLLED_CLOSED;
    else if (r == 0)
        result = eREJECTED;
    else if (r == 1)
        result = eACCEPTED;
    else
        result = eCONTROLLED_CLOSED;
    // Indexed by the result, so the names must stay in the order of the EResult values 0, 1 and 2.
    static const char* const kNames[] = {"eACCEPTED", "eREJECTED", "eCONTROLLED_CLOSED"};
    LogLine(QStringLiteral("GUI::CDialog::Show() -> Return value: %1").arg(QLatin1String(kNames[result])));
    return result;
}

void CDialog::CloseControlled() {
    // A hidden dialog has no run to end, so the flag stays untouched.
    if (!isVisible()) return;
    // Must be set before reject(), so that Show finds it once exec() returns.
    m_bControlledClose = true;
    reject();
    LogLine(QStringLiteral("GUI::CDialog::CloseControlled() -> Window closed."));
}

}  // namespace GUI
