// The application-modal progress window: a bar with the overall progress, a wait icon, a log of
// coloured messages (hidden until needed), a continue button for the end of an operation that
// reported errors and a stop button an owner can ask for.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include "progress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

// Where progress windows appear during this program run: the first placement, and the position
// the user dragged a window to. Both start as QRect(-1, -1, -1, -1).
extern QRect g_ProgressWindowInitialRect;
extern QRect g_ProgressWindowUserRect;

class HDRProgressWindow : public QWidget {
    Q_OBJECT

public:
    HDRProgressWindow();
    ~HDRProgressWindow() override;

    // Switches the button row to the stop button; the caller connects its clicked signal.
    QPushButton* showStopButton(bool showLog);
    // Shows the log with the error notice and the continue button.
    void showErrorState();
    // Places the window at the user's position, or centred on the main window.
    void placeWindow();

    QTextEdit* m_pLog = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QLabel* m_pWaitIcon = nullptr;
    // Plain push buttons until the program's own button class is part of the library.
    QPushButton* m_pContinueButton = nullptr;
    QPushButton* m_pStopButton = nullptr;
    unsigned int m_iMaxKind = 0;
    QString m_sTitle;
    f32 m_fOverallProgress = 0.0f;

public slots:
    void receiveMessage(SMessage sMessage, f32 fOverallProgress);
    void updateWindowTitle(QString WindowTitle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void appendToLog(const QString& text, int kind);
};
