// The program's thumbnail label: a framed label sized by the screen class that reports clicks,
// double clicks, entering and leaving, and draws a highlight frame.
#pragma once

#include <QLabel>

class HDRExposureLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRExposureLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The label size of the current screen class: (A/2 + 104) x ((A/2) * 3 / 4 + 60).
    static QSize DefaultSize();

    void setHighlighted(bool on);
    void updateStyle(bool highlighted);

    bool m_bHighlighted = false;
    bool m_bHighlightEnabled = true;
    bool m_bKeepHighlight = false;
    bool m_bIgnoreClicks = false;
    int m_iBorderWidth = 2;

signals:
    void clicked();
    void doubleClicked();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The width addition of the screen class: 60 below 2560 pixels, 140 below 3840, else 250.
int ExposureScreenAddition();
