// The texture library: texture files into the engine's texture slots (one file into one slot,
// the system texture list of system_texture_list.h, the 64 user slots), the user texture files
// and the texture database file that bundles them; and two helpers of its own outside the class:
// the slot tags of the post-processing operators' texture sliders, and the neutral fill of a slot
// block.
//
//   <settings>Addons/textures/   add-on textures, searched first
//   <settings>textures/          the user's textures ("lum_sp_%03d.dat" for slots 800..863)
//   <program>/textures/          the program's textures (the current folder)
//
// A file "<name>.dat" may stand in as "<name>.tif" or "<name>.jpg" (preferred in that order, at
// any size); a slot that no file fills holds neutral content. The texture database (".tdb"):
// the slot count 64 (signed 32-bit, little-endian), one presence byte per user slot, then the
// pixel block of every present slot in slot order.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;
struct SAddonInformation;

class CTextureLibrary {
public:
    static constexpr int kDatabaseError = -1;  // the database file could not be written

    // What the library asks of the window.
    struct SHost {
        QString settingsFolder;                      // the per-user settings folder, with "/"
        const SAddonInformation* addons = nullptr;   // the installed add-ons, read at every load
        int addonCount = 0;
        std::function<int()> progressDelay;          // the progress window's delay; null: 0
    };

    explicit CTextureLibrary(SHost host);
    // Waits for a background load that still runs.
    ~CTextureLibrary();
    CTextureLibrary(const CTextureLibrary&) = delete;
    CTextureLibrary& operator=(const CTextureLibrary&) = delete;

    // Fills a tagged slot from the texture file or its ".tif" / ".jpg" stand-in, searched in the
    // add-on, user and program texture folders; a slot no file fills holds neutral content. An
    // untagged slot is left alone.
    void loadTextureFile(const QString& fileName, int slot, int width, int height, int bytesPerPixel,
                         int displayKind, bool reduceTo8Bit);
    void loadUserTexture(int slot);
    void reloadUserTextures();
    // The system texture list (the rows the accepted add-ons declare) and the user slots, behind
    // the progress window; every call loads and returns when every slot is filled.
    void loadSystemTextures();
    // Starts loading the system texture list and the user slots on the library's thread pool
    // and returns at once (the files are found in the folders current at the call). Until a
    // slot is filled, every engine access to it waits (MP_MarkTexturePending): a filter that
    // needs a texture waits for it and gets the same pixels as after a synchronous load.
    void startSystemTextureLoad();
    // Waits until a background load has filled every slot.
    void waitForSystemTextures();
    // Starts the background load unless the system textures were loaded or started once.
    void ensureSystemTexturesLoaded();
    // Loaded, or on their way (see startSystemTextureLoad).
    bool systemTexturesLoaded() const { return m_bSystemLoaded; }
    // Counts the system textures as loaded without loading them (for work that needs none).
    void setSystemTexturesLoaded() { m_bSystemLoaded = true; }

    QString userTextureFile(int slot) const;
    bool userTextureExists(int slot) const;
    // 0 after deleting the slot's file (also when there was none); -10 for another slot.
    int removeUserTexture(int slot) const;
    void removeAllUserTextures() const;
    // 0 when written, -8 for an empty path, kDatabaseError when the file cannot be written (an
    // existing file then stays as it was).
    int writeTextureDatabase(const QString& path) const;

    // An image file at exactly width x height (Catmull-Rom) as RGB48: 0, -2 without a
    // destination, -7 for a size below 1, -8 without a file name, -1 when it cannot be loaded.
    static int loadImageToRGB48(const QString& file, int width, int height, quint16* destination, int* widthOut,
                                int* heightOut);

private:
    struct SLoad;
    // The log line of a finished system load.
    void logSystemLoad(int entries, double start) const;
    SHost m_Host;
    bool m_bSystemLoaded = false;
    // What the loader did since the start of the last system load; read for its log line.
    std::atomic<int> m_iLoadedFromFiles{0};
    std::atomic<int> m_iLoadedNeutral{0};
    std::unique_ptr<QThreadPool> m_pPool;  // the background load's threads, made at its first start
};

// Tags (1) every slot that a texture slider of the post-processing operators can select, as the
// operator catalogue does when the post-processing dock is built: the slider ranges cover the
// rows of the system texture list except the glass structure, the cubes, the bubbles, the snow
// sheet and the moon, and of the theme row only its first three slots.
void TagTextureSliderSlots();

// Fills `bytes` bytes of a slot block of `bytesPerPixel` (6: RGB48, 3: 8-bit RGB) from byte
// offset `from` on with the neutral content of the texture file `fileName` of display kind
// `displayKind`.
void FillNeutralTexture(void* block, size_t from, size_t bytes, int bytesPerPixel, const QString& fileName,
                        int displayKind);
