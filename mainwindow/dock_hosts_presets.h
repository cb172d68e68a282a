// The main window's side of the presets, exposure, compare and picker docks: one adapter that
// implements the interfaces those docks declare, over the window that owns it.
#pragma once

#include "docks/compare_dock.h"
#include "docks/hdr_exposure_dock_host.h"
#include "docks/hdr_position_picker.h"
#include "docks/hdr_presets_dock_host.h"
#include "docks/panorama_view.h"

class HDRMainWindow;

class CPresetsDockHosts : public IPresetsDockHost,
                          public IExposureDockHost, public ICompareDockHost, public IPanoramaViewHost,
                          public IPositionPickerHost {
public:
    explicit CPresetsDockHosts(HDRMainWindow& window) : m_rWindow(window) {}

    // IPresetsDockHost
    void ApplyPreset(CPostProcessing* postProcessing, HDRPresetGroupBox* tile) override;
    void ApplyPreset(CPostProcessing* postProcessing, HDRPresetGroupBox* tile, bool preview) override;
    std::vector<SPresetAddon> AddonPresets() const override;
    void OpenHomepage() override;
    QString DialogFolder() const override;
    quint16* CurrentImage(int& width, int& height) override;
    quint16* MasterImage(int& width, int& height) override;
    bool WriteImage(const QString& file, const quint16* pixels, int width, int height) override;
    IVariantBrowser* AlgorithmBrowser() override;
    void TogglePreviewMode() override;
    void SaveViewState() override;
    void RestoreViewState() override;

    // IExposureDockHost
    void ActivateExposure(CExposure* exposure, bool active) override;
    void SyntheticExposure(CExposure* exposure) override;
    void DeleteExposure(CExposure* exposure) override;
    void DisplayExposureColour(CExposure* exposure) override;
    void DisplayExposureWeightmap(CExposure* exposure) override;
    void GlobalWeightChanged(CExposure* exposure, f32 globalWeight) override;
    void SynExposureValueChanged(CExposure* exposure, f32 exposureValue) override;
    void RecalculateHDR() override;
    void ReverseExposureOrder() override;
    void RemoveNonSignificantImages() override;
    void ActivateEveryNthExposure(int n) override;
    void ActivateAllExposures() override;
    void AnalyseExposureSeries() override;

    // ICompareDockHost: in post-processing mode the HDR image against the post-processed one,
    // otherwise the master exposure against the HDR image.
    SCompareSources CompareSources() override;

    // IPanoramaViewHost: the image the window shows.
    const quint16* PanoramaImage(int& width, int& height) override;

    // IPositionPickerHost
    QString UserSettingsPath() const override;
    QString ResolveStyleTokens(const QString& styleSheet) const override;
    QString ChooseCurveFile(bool save) override;

private:
    HDRMainWindow& m_rWindow;
};
