// The export area of the post-processing dock: one button per host program that can hand images
// over (only the button of the host that did is shown) and, when the program was started as a
// filter, a cancel button that ends it without sending anything back. The dock puts the area
// into its title bar row; the document flow calls setExportButtons with the recorded hand-over.
#pragma once

#include <QWidget>
#include <functional>

class QPushButton;
namespace GUI {
class CPushButton;
}

class PPExportArea : public QWidget {
    Q_OBJECT
public:
    // Builds the four buttons, all hidden (the dock's construction step "InitializeExportArea").
    explicit PPExportArea(QWidget* parent = nullptr);

    // The main window's reactions: send the result to the recorded host, and close the program.
    std::function<void()> exportToHostApplication;
    std::function<void()> exit;

    // Shows the button of `host` ("Lightroom", "Photoshop", "Photoshop Elements"; exact, case
    // sensitive) and the cancel button for the start mode "FILTER"; hides the others.
    void setExportButtons(const QString& host, const QString& startMode);
    // Highlight styles of the main window: green for the export buttons, red for cancel.
    void applyButtonStyles(const std::function<void(QPushButton*)>& green, const std::function<void(QPushButton*)>& red);

    GUI::CPushButton* lightroomButton() const { return m_pExportLRButton; }
    GUI::CPushButton* photoshopButton() const { return m_pExportPSButton; }
    GUI::CPushButton* photoshopElementsButton() const { return m_pExportPSEButton; }
    GUI::CPushButton* cancelButton() const { return m_pExportCancelButton; }

public slots:
    void exportLRButtonClicked();
    void exportPSButtonClicked();
    void exportPSEButtonClicked();
    void exportCancelButtonClicked();

private:
    void sendToHost();

    GUI::CPushButton* m_pExportLRButton = nullptr;
    GUI::CPushButton* m_pExportPSButton = nullptr;
    GUI::CPushButton* m_pExportPSEButton = nullptr;
    GUI::CPushButton* m_pExportCancelButton = nullptr;
};
