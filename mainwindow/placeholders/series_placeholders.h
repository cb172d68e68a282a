// Stand-ins for the series' docks and windows (exposure dock, HDR operator dock, series load
// options, RAW camera list) until the series subsystem provides them: the class, its place in
// the main window and the calls the main window makes, nothing more.
#pragma once

#include <QDialog>

#include "hdrinfodialog.h"

class HDRExposureDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    HDRExposureDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : HDRDockWidget(title, parent, flags) {}
    void getInfoText(QString& text) override { text.clear(); }
    void scrollToTop() {}
};

class HDROperatorDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    HDROperatorDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : HDRDockWidget(title, parent, flags) {}
    void getInfoText(QString& text) override { text.clear(); }
    void resetAllOperators() {}
    void updateDynamicRangeLabel() {}
};

class HDRRAWDevelopmentWindow : public QDialog {
    Q_OBJECT
public:
    explicit HDRRAWDevelopmentWindow(QWidget* parent = nullptr) : QDialog(parent) {}
};

class HDRRawformatWindow : public QDialog {
    Q_OBJECT
public:
    explicit HDRRawformatWindow(QWidget* parent = nullptr) : QDialog(parent) {}
};
