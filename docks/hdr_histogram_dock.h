// The histogram dock: the histogram picture of the image on display and five switches of what it
// draws (luminance, red, green, blue, cumulative). The main window draws the histogram at the
// size of the dock's picture with the switches' states and hands the picture back; a click on
// the picture asks for the histogram large in the central preview.
#pragma once

#include <QPixmap>
#include <QSize>

#include "hdrinfodialog.h"

class QCheckBox;
class _QLabel;

class HDRHistogramDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    HDRHistogramDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    void setPixmap(const QPixmap& histogram);
    QPixmap pixmap() const;
    // The size the main window draws the histogram at.
    QSize labelSize() const;
    // Switch i in the order luminance, red, green, blue, cumulative.
    bool channelChecked(int index) const;
    QCheckBox* checkBox(int index) const { return index >= 0 && index < 5 ? m_pCheckBoxes[index] : nullptr; }
    _QLabel* pictureLabel() const { return m_pLabel; }

    void getInfoText(QString&) override {}

signals:
    void updateHistogram();
    void showHistogram();
    void closeClicked();

public slots:
    void checkBoxToggled();
    void labelClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QCheckBox* m_pCheckBoxes[5] = {};
    _QLabel* m_pLabel = nullptr;
};
