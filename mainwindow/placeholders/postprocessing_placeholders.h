// Stand-ins for the post-processing dock and the preset combiner until the post-processing and
// preset subsystems provide them.
#pragma once

#include <QDialog>

#include "docks/hdr_presets_dock.h"
#include "hdrinfodialog.h"
#include "mainwindow/texture_library.h"
#include "standin_reset_log.h"

class HDRPostProcessingDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    // Tags the texture slots of the operators' texture sliders, as the operator catalogue does.
    HDRPostProcessingDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : HDRDockWidget(title, parent, flags) {
        TagTextureSliderSlots();
    }
    void getInfoText(QString& text) override { text.clear(); }
    void setUserSettingsPath(const QString& path) { m_sUserSettingsPath = path; }
    void loadCollapsibleStates() {}
    void saveCollapsibleStates() {}
    void updateRadarToolTip(const QString&) {}
    // The project reset's areas: the grain engine (reset only when asked, always updated) and
    // Virtual Detail; then the operator list, radar, selective-painter and colour buttons.
    void resetGrainControls() { RecordStandInReset("HDRPostProcessingDockWidget::resetGrainControls"); }
    void updateGrainControls() { RecordStandInReset("HDRPostProcessingDockWidget::updateGrainControls"); }
    void resetVirtualDetail() { RecordStandInReset("HDRPostProcessingDockWidget::resetVirtualDetail"); }
    void resetForNewProject() { RecordStandInReset("HDRPostProcessingDockWidget::resetForNewProject"); }

signals:
    void updateCurrentPostProcessing();

public slots:
    void OnRadarLock() {}

private:
    QString m_sUserSettingsPath;
};

class HDRPresetCombineWindow : public QDialog {
    Q_OBJECT
public:
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget*) : QDialog(parent) {}
};
