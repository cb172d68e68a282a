// The list of camera models whose RAW files the program reads (the list of the RAW library that
// the image library decodes RAW files with), grouped by maker with a maker filter; it can be
// written as "rawformat.html" and opened in the web browser.
#pragma once

#include <QString>
#include <QStringList>

#include "gui/gui_window_services.h"
#include "hdrinfodialog.h"

class QLabel;
class QPushButton;
class QTextBrowser;
namespace GUI {
class CComboBox;
}

class HDRRawformatWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    // The window asks the program only for the per-user settings folder (the services must
    // outlive the window).
    explicit HDRRawformatWindow(GUI::IWindowServices& services, QWidget* parent = nullptr);

    void fillCameraTable();
    void updateText();
    // The size of the text browser for a screen of width x height pixels.
    static QSize browserSize(int screenWidth, int screenHeight);

    QLabel* m_pProducerLabel = nullptr;
    GUI::CComboBox* m_pProducerComboBox = nullptr;
    QTextBrowser* m_pTextBrowser = nullptr;
    QPushButton* m_pBrowserButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QString m_sText;
    int m_iBrowserWidth = 0;
    int m_iBrowserHeight = 0;
    QStringList m_CameraTable;
    QStringList m_Producers;

public slots:
    void browserClicked();
    void confirmClicked();
    void producerSelected(int index);
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    GUI::IWindowServices& m_Services;
};
