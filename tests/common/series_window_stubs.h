// Stands in for the program around the HDR operator dock and the series load options dialog:
// counts what they ask and, once linked to a dock and a dialog, copies the de-ghosting values
// between them the way the main window does.
#pragma once

#include "docks/hdr_operator_dock.h"
#include "gui/gui_window_services.h"
#include "modules/raw/hdr_rawdev_window.h"

class CStubSeriesWindowsHost : public IOperatorDockHost, public IRawDevelopmentHost {
public:
    bool hasSeries = false;
    int exports = 0;
    int depthMaps = 0;
    int exits = 0;
    int copiesToLoadOptions = 0;
    int copiesToDock = 0;
    HDROperatorDockWidget* dock = nullptr;
    HDRRAWDevelopmentWindow* dialog = nullptr;

    bool HasExposureSeries() const override { return hasSeries; }
    void ExportToHostApplication() override { ++exports; }
    void SaveDepthMap() override { ++depthMaps; }
    void ExitProgram() override { ++exits; }
    bool LoadOptionsDeGhostValues(SDeGhostValues& values) const override {
        if (!dialog) return false;
        values = dialog->deGhostValues();
        return true;
    }
    void CopyDeGhostValuesToLoadOptions() override {
        ++copiesToLoadOptions;
        if (dialog) dialog->setDeGhostValues();
    }
    bool OperatorDockDeGhostValues(SDeGhostValues& values) const override {
        if (!dock) return false;
        values = dock->deGhostValues();
        return true;
    }
    void CopyDeGhostValuesToOperatorDock() override {
        ++copiesToDock;
        if (dock) dock->SetDeGhostValuesFromRAWDevelopment();
    }
};

// One host and one set of window services for the tests that ask nothing of them.
inline CStubSeriesWindowsHost& IdleSeriesHost() {
    static CStubSeriesWindowsHost host;
    return host;
}
inline GUI::CDefaultWindowServices& IdleWindowServices() {
    static GUI::CDefaultWindowServices services;
    return services;
}
