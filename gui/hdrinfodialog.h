// Bases of the program's larger windows: dialogs with a help column that mirrors the main
// window's info dock, and the docks at the left and right of the main window.
#pragma once

#include <QDialog>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>

// Text browser without a context menu, for help and info texts.
class _QTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit _QTextBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {}

protected:
    void contextMenuEvent(QContextMenuEvent*) override {}
};

// Fixed-size dialog: the derived class fills m_pMainLayout, then calls addInfoPanel.
class HDRInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit HDRInfoDialog(QWidget* parent = nullptr);
    ~HDRInfoDialog() override;

    void addInfoPanel();
    // Adjusts the window's size; with centre, adjusts again and centres its frame on the main window.
    static void adjustAndCenter(QWidget* window, bool centre);

    QPushButton* infoButton() const { return m_pInfoButton; }
    _QTextBrowser* infoBrowser() const { return m_pInfoBrowser; }

signals:
    void showInfo(bool bShow);

public slots:
    void done(int r) override;
    void infoButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

    QHBoxLayout* m_pMainLayout;
    QVBoxLayout* m_pInfoLayout;
    QPushButton* m_pInfoButton;
    _QTextBrowser* m_pInfoBrowser;
};

// Movable, floatable dock of a fixed width that scales with the screen, with a scrolling
// content area and a title that marks the active dock.
class HDRDockWidget : public QDockWidget {
    Q_OBJECT
public:
    HDRDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRDockWidget() override;

    // Active: the title becomes ">> name <<" and the dock's help text goes to the info dock.
    void setActiveTitle(bool active);
    // The help text of the dock.
    virtual void getInfoText(QString& text) = 0;

    QWidget* content() const { return m_pContent; }
    QVBoxLayout* contentLayout() const { return m_pContentLayout; }
    QVBoxLayout* dockLayout() const { return m_pLayout; }

protected:
    QString m_sName;
    QWidget* m_pContent;
    QScrollArea* m_pScrollArea;
    QVBoxLayout* m_pContentLayout;
    QVBoxLayout* m_pLayout;
};
