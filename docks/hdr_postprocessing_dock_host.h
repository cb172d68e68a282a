// What the post-processing dock asks of the rest of the program: the recomputation, the images
// and the series its panels read, the undo point, the exports, the state of its sections, the
// presets dock's tiles, and the module windows behind the operator pages' texture and geometry
// buttons. The main window implements it and hands it over when it builds the dock; a dock built
// without one (tests) answers as if alone.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/mp_types.h"

class CExposureSeries;
class CPostProcessing;
class HDRPositionPicker;
class HDRSlider;
class IPPStencilStore;

// The texture selector: a texture slot for the slider (within its range), -1 when none was chosen.
class IPPTextureChooser {
public:
    virtual ~IPPTextureChooser() = default;
    virtual int SelectFromSlider(HDRSlider* slider) = 0;
};

// The geometry painter: edits the picker's regions under the caption; false when it was closed
// under program control.
class IPPGeometryEditor {
public:
    virtual ~IPPGeometryEditor() = default;
    virtual bool Show(HDRPositionPicker* picker, const QString& caption) = 0;
};

// The gradient preset picker: runs modally and answers the chosen preset (0..55), -1 for none.
class IPPGradientChooser {
public:
    virtual ~IPPGradientChooser() = default;
    virtual int ChooseGradientPreset() = 0;
};

class IPostProcessingDockHost {
public:
    virtual ~IPostProcessingDockHost() = default;

    // ---- The run ------------------------------------------------------------------------------
    // Recomputes the current post-processing when it is marked modified, refreshes the display
    // otherwise.
    virtual void RecomputeCurrentPostProcessing() = 0;
    // The user worked in the dock (an activation button or a list): the window highlights it.
    virtual void HighlightDock() = 0;
    // Sets an undo point of the current state (before a panel replaces the image).
    virtual void SetUndo() = 0;
    // Tags every texture slot that a texture slider of the operators can select, so that the
    // texture loading fills them (the dock's catalogue tags more as it builds pages).
    virtual void TagTextureSliderSlots() = 0;

    // ---- Images and the series (null and 0 x 0 when there is none) -----------------------------
    virtual const u16* PostProcessedImage(int& width, int& height) = 0;
    virtual const u16* CurrentImage(int& width, int& height) = 0;
    virtual const u16* HDRImage(int& width, int& height) = 0;
    // The current exposure series when it holds at least one exposure, else null.
    virtual CExposureSeries* ExposureSeries() = 0;
    // Keeps the focus-peaking mask (width x height, one value a pixel) for the display.
    virtual void SaveFocusPeakingMask(int width, int height, const u16* mask) = 0;

    // ---- Add-ons and the dock's sections -------------------------------------------------------
    // The catalogue file names of the accepted add-ons, in slot order (empty names left out).
    virtual std::vector<QString> AcceptedAddonCatalogues() const = 0;
    // The kept open state of a collapsible section by its key; none when nothing was kept.
    virtual void SaveCollapsibleState(const QString& key, bool expanded) = 0;
    virtual std::optional<bool> CollapsibleState(const QString& key) = 0;

    // ---- Exports -----------------------------------------------------------------------------
    // The web page and the video of the result with the quality and texts of the panel.
    virtual void CreateWebAnimation(int quality, const QString& author, const QString& title) = 0;
    virtual void CreateAnimationVideo(int quality, const QString& author, const QString& title) = 0;

    // ---- Files for the LUT area ----------------------------------------------------------------
    // An image file at width x height as RGB48 into destination, with the file's own size; 0 on
    // success, a negative code otherwise.
    virtual int LoadImageToRGB48(const QString& file, int width, int height, u16* destination, int* fileWidth,
                                 int* fileHeight) = 0;
    // Writes RGB48 pixels with the program's image writer (format and depth by the extension).
    virtual bool WriteImage(const QString& file, const u16* pixels, int width, int height) = 0;
    // The kept dialog values ("lastDialogPath", ...), and keeping one (folder part only).
    virtual QString LastSaveValue(const QString& key) = 0;
    virtual void SetLastSaveValue(const QString& key, const QString& value) = 0;
    // The program's image-open dialog; empty when cancelled.
    virtual QString SelectImageFileToOpen() = 0;

    // ---- The presets dock ---------------------------------------------------------------------
    virtual bool PresetsDockVisible() const = 0;
    virtual void StopPresetPreviews() = 0;
    virtual void InvalidatePresetPreviews() = 0;
    // The post-processing records of the preset tiles, in tile order.
    virtual std::vector<CPostProcessing*> PresetTiles() = 0;
    // A project load set the film type: every preset tile takes it.
    virtual void SetPresetsFilmType(int filmType) = 0;

    // ---- Module windows (null when the program has none) ------------------------------------
    virtual IPPTextureChooser* TextureChooser() = 0;
    virtual IPPGeometryEditor* GeometryEditor() = 0;
    virtual IPPGradientChooser* GradientChooser() = 0;
    // The stencil painter whose stencils the project carries.
    virtual IPPStencilStore* StencilStore() = 0;
};

// Does nothing and answers neutrally (no images, series, add-ons, kept states, tiles or module
// windows): the base of the hosts of tests, which override what they look at.
class CNullPostProcessingDockHost : public IPostProcessingDockHost {
public:
    void RecomputeCurrentPostProcessing() override {}
    void HighlightDock() override {}
    void SetUndo() override {}
    void TagTextureSliderSlots() override {}
    const u16* PostProcessedImage(int& width, int& height) override { return none(width, height); }
    const u16* CurrentImage(int& width, int& height) override { return none(width, height); }
    const u16* HDRImage(int& width, int& height) override { return none(width, height); }
    CExposureSeries* ExposureSeries() override { return nullptr; }
    void SaveFocusPeakingMask(int, int, const u16*) override {}
    std::vector<QString> AcceptedAddonCatalogues() const override { return {}; }
    void SaveCollapsibleState(const QString&, bool) override {}
    std::optional<bool> CollapsibleState(const QString&) override { return std::nullopt; }
    void CreateWebAnimation(int, const QString&, const QString&) override {}
    void CreateAnimationVideo(int, const QString&, const QString&) override {}
    int LoadImageToRGB48(const QString&, int, int, u16*, int*, int*) override { return -1; }
    bool WriteImage(const QString&, const u16*, int, int) override { return false; }
    QString LastSaveValue(const QString&) override { return QString(); }
    void SetLastSaveValue(const QString&, const QString&) override {}
    QString SelectImageFileToOpen() override { return QString(); }
    bool PresetsDockVisible() const override { return false; }
    void StopPresetPreviews() override {}
    void InvalidatePresetPreviews() override {}
    std::vector<CPostProcessing*> PresetTiles() override { return {}; }
    void SetPresetsFilmType(int) override {}
    IPPTextureChooser* TextureChooser() override { return nullptr; }
    IPPGeometryEditor* GeometryEditor() override { return nullptr; }
    IPPGradientChooser* GradientChooser() override { return nullptr; }
    IPPStencilStore* StencilStore() override { return nullptr; }

private:
    static const u16* none(int& width, int& height) {
        width = height = 0;
        return nullptr;
    }
};
