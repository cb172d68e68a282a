// What the presets dock asks of the program: applying and previewing a preset, the accepted
// add-ons' presets, the shop page, and the images, writer, browser and preview view its tools use.
// The main window implements it and hands it to the dock at construction; tests hand a stub.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class CPostProcessing;
class HDRPresetGroupBox;

// An accepted add-on that brings presets: the file-name prefix of its presets in the user
// folder's "Addons/settings/" and its "Addon/ppxml" name (for the log).
struct SPresetAddon {
    QString presetPrefix;
    QString ppxmlName;
};

// The browser that shows up to kMaxVariants pictures side by side and lets the user choose one
// (a module window): the preset browser fills it with the shown tiles' previews.
class IVariantBrowser {
public:
    static constexpr int kMaxVariants = 512;

    virtual ~IVariantBrowser() = default;
    // Stores the packed 8-bit RGB picture (rows of width x 3 bytes, not owned) of entry `index`
    // (0..kMaxVariants - 1); a null picture or another index is ignored.
    virtual void setVariantImage(const unsigned char* pixels, int index, int width, int height) = 0;
    // Entries below min(kMaxVariants, count) are shown, all others become empty slots.
    virtual void setVariantCount(int count) = 0;
    virtual void setCaption(const QStringList& captions) = 0;
    // The reference entry (the caller's current variant).
    virtual void setSelected(int index) = 0;
    // Runs the browser modally: the chosen entry (>= 0), -1 closed without a choice, -2 cancelled.
    virtual int chooseShownVariant() = 0;
};

class IPresetsDockHost {
public:
    virtual ~IPresetsDockHost() = default;

    // A tile's preset was chosen: the program applies `postProcessing` (the tile's recipe) to
    // the image; the tile is marked calculated by the program when it is done.
    virtual void ApplyPreset(CPostProcessing* postProcessing, HDRPresetGroupBox* tile) = 0;
    // The same with `preview` true while only the tile's picture is to be rendered.
    virtual void ApplyPreset(CPostProcessing* postProcessing, HDRPresetGroupBox* tile, bool preview) = 0;

    // The accepted add-ons with presets, in slot order (asked when the dock is built).
    virtual std::vector<SPresetAddon> AddonPresets() const = 0;
    // Opens the program's homepage (the shop button).
    virtual void OpenHomepage() = 0;

    // The preset tools' services.
    // The folder the file dialogs start in.
    virtual QString DialogFolder() const = 0;
    // The image shown now and the series' master exposure (RGB48); null, and 0 x 0, when none.
    virtual quint16* CurrentImage(int& width, int& height) = 0;
    virtual quint16* MasterImage(int& width, int& height) = 0;
    // Writes an RGB48 image in the format of the file's extension (quality 100); false when it
    // could not be written.
    virtual bool WriteImage(const QString& file, const quint16* pixels, int width, int height) = 0;
    // The thumbnail browser the preset browser shows its results in; null when none.
    virtual IVariantBrowser* AlgorithmBrowser() = 0;
    // Switches the central preview's preview mode (its button) over.
    virtual void TogglePreviewMode() = 0;
    // Keeps and restores the central preview's zoom and scroll position around a tool's run.
    virtual void SaveViewState() = 0;
    virtual void RestoreViewState() = 0;
};
