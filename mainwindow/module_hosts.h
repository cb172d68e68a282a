// The main window's side of the narrow interfaces that its docks and module windows declare:
// one object the window owns and hands to each of them where it builds them. It answers from the
// window's current state and forwards commands to the window; it keeps no state of its own.
#pragma once

#include "docks/hdr_operator_dock.h"
#include "modules/raw/hdr_rawdev_window.h"
#include "modules/tools/crop_window.h"
#include "modules/tools/geometry_painter.h"

class HDRMainWindow;

class CModuleHosts : public IOperatorDockHost,
                     public IRawDevelopmentHost,
                     public ICropWindowHost,
                     public IGeometryPainterHost {
public:
    // The window must outlive this object.
    explicit CModuleHosts(HDRMainWindow& window) : m_Window(window) {}

    // IOperatorDockHost
    bool HasExposureSeries() const override;
    void ExportToHostApplication() override;
    void SaveDepthMap() override;
    void ExitProgram() override;
    bool LoadOptionsDeGhostValues(SDeGhostValues& values) const override;
    void CopyDeGhostValuesToLoadOptions() override;

    // IRawDevelopmentHost
    bool OperatorDockDeGhostValues(SDeGhostValues& values) const override;
    void CopyDeGhostValuesToOperatorDock() override;

    // ICropWindowHost
    const quint16* CropImage(int& width, int& height) override;
    void CropSize(const SCropData& data, int* width, int* height) override;

    // IGeometryPainterHost
    const quint16* GeometryImage(int& width, int& height) override;

private:
    HDRMainWindow& m_Window;
};
