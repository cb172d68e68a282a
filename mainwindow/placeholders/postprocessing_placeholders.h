// The post-processing dock, and stand-ins for the presets dock and the preset combiner until the
// post-processing and preset subsystems provide them.
#pragma once

#include <QDialog>

#include "docks/hdr_postprocessing_dock.h"
#include "hdrinfodialog.h"

class HDRPresetsDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    HDRPresetsDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : HDRDockWidget(title, parent, flags) {}
    void getInfoText(QString& text) override { text.clear(); }
    void stopPreviewGeneration() {}

signals:
    void combineClicked();
};

class HDRPresetCombineWindow : public QDialog {
    Q_OBJECT
public:
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget*) : QDialog(parent) {}
};
