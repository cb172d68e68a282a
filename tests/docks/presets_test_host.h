// A presets dock host for tests: records the applied presets and the shop button, names the
// add-ons it is given, and has no images, browser or preview.
#pragma once

#include <QDir>
#include <QStringList>
#include <vector>

#include "docks/hdr_presets_dock_host.h"

namespace DockTest {

class CPresetsTestHost : public IPresetsDockHost {
public:
    // One applied preset: the tile, and -1 for the apply without a preview flag, else the flag.
    struct SApplied {
        HDRPresetGroupBox* tile;
        int preview;
    };

    void ApplyPreset(CPostProcessing*, HDRPresetGroupBox* tile) override { applied.push_back({tile, -1}); }
    void ApplyPreset(CPostProcessing*, HDRPresetGroupBox* tile, bool preview) override {
        applied.push_back({tile, preview ? 1 : 0});
    }
    std::vector<SPresetAddon> AddonPresets() const override { return addons; }
    void OpenHomepage() override { ++homepageOpened; }
    QString DialogFolder() const override { return QDir::homePath(); }
    quint16* CurrentImage(int& width, int& height) override { return width = height = 0, nullptr; }
    quint16* MasterImage(int& width, int& height) override { return width = height = 0, nullptr; }
    bool WriteImage(const QString&, const quint16*, int, int) override { return false; }
    IVariantBrowser* AlgorithmBrowser() override { return nullptr; }
    void TogglePreviewMode() override {}
    void SaveViewState() override {}
    void RestoreViewState() override {}

    std::vector<SPresetAddon> addons;
    std::vector<SApplied> applied;
    int homepageOpened = 0;
};

}  // namespace DockTest
