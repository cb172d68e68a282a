// The post-processing dock and the presets dock, and a stand-in for the preset combiner until
// the preset subsystem provides it.
#pragma once

#include <QDialog>

#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_presets_dock.h"
#include "hdrinfodialog.h"
#include "mainwindow/texture_library.h"
#include "standin_reset_log.h"

class HDRPresetCombineWindow : public QDialog {
    Q_OBJECT
public:
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget*) : QDialog(parent) {}
};
