// Message boxes, text input and the modal dialog base of the module windows. Confirmations and
// notices can be switched off in the options; each call says whether that switch applies.
#pragma once

#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <exception>
#include <functional>

class HDRMessageBox : public QMessageBox {
    Q_OBJECT
public:
    // Without yesText the box has only the no button; the no button is the default.
    HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  const QString& yesText, const QString& noText);
    ~HDRMessageBox() override;

    void setDefaultYes();
    bool isYesClicked() const;
    QAbstractButton* yesButton() const { return m_pYesButton; }
    QAbstractButton* noButton() const { return m_pNoButton; }

private:
    QPushButton* m_pYesButton;
    QPushButton* m_pNoButton;
};

class HDRInputDialog : public QInputDialog {
    Q_OBJECT
public:
    HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                   const QString& okText, const QString& cancelText);
};

namespace GUI {

// Runs a message box modally. Tests install a runner that answers in its place (it clicks one of
// the box's buttons, or none for a box closed otherwise); null restores the modal run.
using MessageBoxRunner = std::function<void(QMessageBox&)>;
void SetMessageBoxRunner(MessageBoxRunner runner);
void ExecMessageBox(QMessageBox& box);

// Yes/no confirmation before a destructive action; true: the caller goes ahead.
bool SecurityQuery(QWidget* parent, const QString& title, const QString& text, const QString& yesText,
                   const QString& noText, bool ask, bool suppressible);
// A notice with one button.
void Information(QWidget* parent, const QString& title, const QString& text, const QString& buttonText, bool show,
                 bool suppressible);
// The box that ends save and load paths that caught one of the program's exceptions.
void ShowCriticalError(const std::exception& e);
void ShowCriticalMessage(QWidget* parent, const QString& title, const QString& text, const QString& buttonText,
                         bool show);
// The entered text, or a null string when cancelled.
QString GetTextInput(QWidget* parent, const QString& title, const QString& label, const QString& text,
                     const QString& okText, const QString& cancelText);

// Modal dialog base of the module windows: Show tells accepted, rejected and closed by the
// program apart.
class CDialog : public QDialog {
    Q_OBJECT
public:
    enum EResult { eACCEPTED = 0, eREJECTED = 1, eCONTROLLED_CLOSED = 2 };

    explicit CDialog(QWidget* parent = nullptr);
    EResult Show();
    // Closes a visible dialog on the program's behalf (ends its modal run).
    void CloseControlled();

private:
    bool m_bControlledClose;
};

}  // namespace GUI
