// The window that shows the usage counters as an HTML report, rebuilt each time it is shown.
#pragma once

#include "hdrinfodialog.h"

class HDRStatistic;
class QPushButton;
class QTextBrowser;

class HDRStatisticWindow : public HDRInfoDialog {
    Q_OBJECT

public:
    // statistic: the counters whose report the window shows (none: an empty report).
    HDRStatisticWindow(QWidget* parent, HDRStatistic* statistic);
    ~HDRStatisticWindow() override;

    QTextBrowser* textBrowser() const { return m_pTextBrowser; }
    QPushButton* exitButton() const { return m_pExitButton; }

public slots:
    void exitClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    HDRStatistic* m_pStatistic = nullptr;
    QTextBrowser* m_pTextBrowser;
    QPushButton* m_pExitButton;
};
