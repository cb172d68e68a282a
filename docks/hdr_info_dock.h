// The information dock: one HTML text, the help of whatever the user works with at the moment.
// Docks put their help text into it when they become active, and dialogs show theirs while they
// are open. Links open in the system's browser.
#pragma once

#include <QString>

#include "hdrinfodialog.h"

class QTextBrowser;

class HDRInfoDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    HDRInfoDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    void setInfoText(const QString& html);
    // The text last set.
    QString infoText() const { return m_strInfoText; }
    // The browser's current HTML.
    QString getHtml() const;
    // The text is kept in the middle of the view with hidden scroll bars; applied at the next
    // show and resize.
    void setCenteredView(bool centered);
    // On: docked at the left or right the dock is 282 pixels wide, at the top or bottom 188 high;
    // floating at least 282 x 200. Off: no size limits.
    void setDockedSizeConstraint(bool constrained);
    bool dockedSizeConstraint() const { return m_bDockedSizeConstraint; }
    bool centeredView() const { return m_bCenteredView; }
    QTextBrowser* browser() const { return m_pTextBrowser; }

    // A text kept for other windows that replace the info text for a while; the dock never reads it.
    QString m_strSavedText;

    QSize sizeHint() const override { return QSize(1, 1); }
    void getInfoText(QString&) override {}

signals:
    void closeClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centreScrollBars();
    void applySizeRule();

    QTextBrowser* m_pTextBrowser = nullptr;
    QString m_strInfoText;
    bool m_bDockedSizeConstraint = false;
    bool m_bCenteredView = false;
};
