// Stand-in for the series' exposure dock until the series subsystem provides it: the class, its
// place in the main window and the calls the main window makes, nothing more. The HDR operator
// dock, the series load options dialog and the RAW cameras window are the series' own.
#pragma once

#include <QDialog>

#include "hdrinfodialog.h"
#include "series/hdr_operator_dock.h"
#include "series/hdr_rawdev_window.h"
#include "series/hdr_rawformat_window.h"

class HDRExposureDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    HDRExposureDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : HDRDockWidget(title, parent, flags) {}
    void getInfoText(QString& text) override { text.clear(); }
    void scrollToTop() {}
};
