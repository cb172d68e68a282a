// One post-processing recipe: the ordered stack of operator instances with their parameter
// slots, the finishing settings that the dock's fixed panels hand over, and the identity of the
// preset it came from. The same object is rendered by Process (pp_process.cpp) and stored as a
// preset file (pp_preset_file.cpp).
#pragma once

#include <QString>
#include <vector>

#include "core/mp_types.h"

// Slot kinds of an operator parameter (the number of values a preset may carry for each is
// PPParameterMaxValues).
enum PPParameterKind { eSLIDER = 0, ePOS = 1, eSPLINE = 2, eCOLOR = 3, eLINE = 4, eCOMBO = 5, eGEO = 6 };

#define PP_MAX_VALUES 256
#define PP_MAX_SLOTS 256

// One parameter slot: its kind and 256 values (row k of Params receives slot k).
struct PPParameter {
    int eType = eSLIDER;
    float pfValues[PP_MAX_VALUES] = {};
};

// How many values a preset file may carry for a slot of this kind; 0 for an unknown kind.
int PPParameterMaxValues(int kind);

// One operator of the stack.
struct PPOperator {
    QString Kernel;            // "MP_calcPixel" + the filter's name
    quint32 id = 0;            // PPOperatorId of the kernel name (pp_catalogue.h)
    QString name;              // display name (progress window); empty after loading a preset
    int eType = 0;             // category: 0 tonemapping, 1 enhance, 2 geometry, 3 exposure, 4 color, 5 smooth, 6 artwork, 7 mask
    bool bActive = true;
    int iprecalcSmooth = 0;    // above 0: local-contrast smoothing before the kernel
    bool bReadBWPoint = false; // measure the luminance range before the kernel
    bool bCalcBW = false;      // black and white point after the kernel
    bool bCalcGradation = false;  // carried and stored only
    bool bPano = false;        // suits panorama images (operator lists' panorama filter)
    std::vector<PPParameter> params;  // slot order: sliders, positions, lines, splines, colours, blend, geometry

    // Appends a slot (at most PP_MAX_SLOTS); returns it, or null when the record is full.
    PPParameter* addParameter(int kind);
};

struct PPRunState;
struct PPPanelSnapshot;
class IExposure;

// The source last handed to any CPostProcessing::setSourceImage (not owned); the preset tiles
// render from it.
extern IExposure* g_pPostProcessingSource;

class CPostProcessing {
public:
    CPostProcessing();
    virtual ~CPostProcessing();

    // --- Identity --------------------------------------------------------------------------
    void setDisplayName(const QString& name) { m_sDisplayName = name; }
    // The display name, translated in context "PPPreset" unless the category is "user".
    QString displayName() const;
    void setCategory(const QString& category) { m_sCategory = category; }
    QString category() const { return m_sCategory; }
    // The translated category ("PPPresetCategory"), a space and displayName(); displayName()
    // alone when the category is empty.
    QString categoryDisplayName() const;
    void setFilePath(const QString& path) { m_sFilePath = path; }
    QString filePath() const { return m_sFilePath; }

    // --- Finishing settings of the fixed panels (not part of the preset file) --------------
    void setGreyScaleColor(float v) { m_fGreyScaleColor = v; }
    void setGreyScaleSaturation(float v) { m_fGreyScaleSaturation = v; }
    void setStructureParameters(int type, const float values[5], const int colours[4]);
    // The structure panel's whole state: type, five relative values, the detection display flag
    // and four colours.
    void setStructureParameters(int type, const float values[5], bool showDetection, const int colours[4]);
    void setFilmType(int type) { m_iFilmType = type; }
    void setFilmType(int type, float intensity, float grain);

    // --- Source image and working buffers -----------------------------------------------------
    // Records the image to process here and in g_pPostProcessingSource; null is stored as such.
    void setSourceImage(IExposure* source);
    IExposure* sourceImage() const { return static_cast<IExposure*>(m_pSource); }
    // Fills the work buffer (or the tile buffer when `tilePass`) with `source` at the wanted size
    // fitted to the source's aspect ratio (a wanted size that is empty or larger than the source
    // becomes the source size): a copy at the source size, resampled otherwise. A buffer of the
    // same size is kept and refilled. False when the source is missing or empty or the buffer
    // cannot be allocated: the failure is logged and posted as an out-of-memory error, the old
    // buffer stays as it was, and the caller must not run the chain.
    bool allocateBuffers(const u16* source, int sourceWidth, int sourceHeight, int wantedWidth, int wantedHeight,
                         bool tilePass);

    // Badge code the operator list shows for operator `index` (65535 without one).
    int operatorBadge(int index) const;

    // --- Preset file --------------------------------------------------------------------------
    // Reads the preset at m_sFilePath. False when a kernel of the file is unknown to the dock's
    // catalogue (those operators are skipped) or when the file cannot be read or is no preset
    // (then the object stays as it was and loadError() says why).
    bool load();
    // Why the file at `path` cannot be a preset (missing, unreadable, larger than a preset can
    // be, binary data, its last line cut off); empty when it may be read. load() refuses what
    // this refuses, and the preset import offers nothing that load() would refuse.
    static QString fileProblem(const QString& path);
    // Appends the operators of the preset at `path`; the identity stays. Returns load's result.
    bool loadFromFile(const QString& path);
    // Writes the preset to m_sFilePath through a temporary file that replaces it only when it
    // was written completely; the old file stays intact otherwise. False on failure (saveError()).
    bool save(bool asUserPreset);
    bool saveToFile(const QString& path, bool asUserPreset);
    QString loadError() const { return m_sLoadError; }
    QString saveError() const { return m_sSaveError; }
    // Group name of parameter slot k in a preset: "Parameter_0" .. "Parameter_f"; empty from 16 on.
    static QString parameterGroupName(int k);

    // --- Run (pp_process.cpp) ----------------------------------------------------------------
    // Renders the stack over the cached working buffer (main buffer, or the second one for a
    // secondary run). Returns false when the run was aborted or found no buffer; then a main run
    // keeps m_bRecalculate set so that nothing takes the half-finished buffer for a result.
    bool Process(int fullWidth, int fullHeight, bool secondary);
    // The automatic optimiser's two stages of the run (before the stack and after it).
    void OptimizerDeNoise(int fullWidth, int fullHeight, u16* image, int width, int height);
    void OptimizerTone(int fullWidth, int fullHeight, u16* image, int width, int height);
    bool isOperatorActive(const PPOperator& op) const;
    // The fixed finishing steps (pp_finish_steps.cpp); they read the dock through PPFinishPanels().
    // The film-type settings of the dock's panel into this object; nothing without the panel.
    void readFilmTypeSettings();
    void processFilmType(int fullWidth, int fullHeight, u16* image, int width, int height);
    // Called with a type above 0 only.
    void processColorTones(int fullWidth, int fullHeight, u16* image, int width, int height, int type,
                           float intensity, float exponent);
    // Nothing in the tile pass.
    void processVirtualDetail(int fullWidth, int fullHeight, bool tilePass, u16* image, int width, int height);
    void processLUT(int width, int height, u16* image);
    bool previousStepOnCpu(int index) const;
    bool nextStepOnCpu(int index) const;

    // Fields in the order of the recipe record.
    std::vector<PPOperator> m_vOperators;
    QString m_sDisplayName;
    QString m_sCategory;
    QString m_sFilePath;
    bool m_bAppendOnLoad = false;
    bool m_bSourceChanged = false;
    bool m_bRecalculate = false;
    bool m_bModified = false;
    // Recompute although nothing was edited (refresh button, limits, geometry, properties).
    bool m_bForceUpdate = false;
    // The last edit came from a fixed panel, not from the preset's own operator list.
    bool m_bPanelModified = false;
    int m_iTimeStamp = 0;
    float m_fGreyScaleColor = 0.0f;
    float m_fGreyScaleSaturation = 0.0f;
    int m_iStructureType = 0;
    float m_fStructureValues[5] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int m_iStructureColors[4] = {0xffffff, 0xffffff, 0xffffff, 0xffffff};
    bool m_bShowStructureDetection = false;
    int m_iFilmType = 0;
    float m_fFilmTypeIntensity = 0.0f;
    float m_fFilmTypeGrain = 0.0f;
    void* m_pSource = nullptr;  // the source exposure series; not owned
    QString m_sSearchTagDisplay = QStringLiteral("");
    QString m_sSearchTag;

private:
    // The optimiser with the panel values of the running pass.
    void runOptimizer(bool tone, const PPPanelSnapshot& panels, int fullWidth, int fullHeight, u16* image, int width,
                      int height);
    void runOperator(int index, int activeIndex, int activeCount, PPRunState& run);
    QString m_sLoadError;
    QString m_sSaveError;
};
