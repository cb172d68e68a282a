// Image stacking: a sequence of bias, dark, flat or light frames averaged into one master frame
// or stacked image. The procedure asks its questions (one message box each, run through
// GUI::ExecMessageBox so tests can answer them), lets the user choose the frames, measures the
// sharpness of light frames and may drop unsharp ones, matches, turns and aligns light frames to
// the first one, sums all frames block by block and saves the result as often as wanted.
//
// What it needs of the main window and the option windows comes through SStackingHost, so
// that the whole procedure runs without them.
#pragma once

#include <FreeImage.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/mp_types.h"
#include "series/stacking_core.h"

class QPushButton;
class QWidget;

struct SStackingHost {
    QWidget* parent = nullptr;
    QString settingsFolder;  // the user settings folder, ending in "/"
    // "lastsaveformat.ini" values ("lastDialogPath").
    std::function<QString(const QString& key)> getLastSaveValue;
    std::function<void(const QString& value, const QString& key, bool folderOnly)> setLastSaveValue;
    // The option window's folders; empty when not set.
    std::function<QString()> singleImagePath, seriesPath, resultsPath;
    std::function<QString()> picturesLocation;
    QString imageFileFilter;  // the open dialogs' filter list
    QString saveFileFilter;   // the save filter list of 8- and 16-bit images
    // The file dialogs: the chosen names (empty for cancel).
    std::function<QStringList(const QString& caption, const QString& folder, const QString& filter)> openFileNames;
    std::function<QString(const QString& caption, const QString& start, const QString& filters,
                          const QString& selectedFilter)>
        saveFileName;
    // The result writer: true only when the file was written.
    std::function<bool(const QString& file, const u16* rgb48, const float* rgb32, int width, int height,
                       const QString& metadataSource)>
        writeResult;
    std::function<QString(const QString& styleSheet)> resolveStyle;
    std::function<void(QPushButton*)> greenStyle, redStyle;
    // The series load options.
    std::function<int()> alignmentQuality;
    float searchRadiusRel = 0.5f;
    float precisionRel = 0.5f;
    int interpolation = 0;
    bool previewLuminanceCorrection = false;
    // Loads a frame (the load-image job's loader): the bitmap or null, and the preview luminance
    // (-1 when none).
    std::function<FIBITMAP*(const QString& file, float* previewLuminance)> loadImage;
    std::function<FIBITMAP*(FIBITMAP*)> applyExifOrientation;
    // Physical memory in MB (1,048,576 bytes): total and available.
    std::function<void(float* totalMB, float* availableMB)> memoryStatus;
    // Hands three luminance weights to the engine (through the options' sliders when they exist).
    std::function<void(float r, float g, float b)> setLuminanceWeights;
    int progressDelay = 500;
};

// A host with the program's defaults where they need no window: the settings folder given,
// FreeImage loading, the engine's memory status and luminance weights, the pictures folder.
// Dialogs and the writer are left empty (nothing chosen, nothing written).
SStackingHost DefaultStackingHost(const QString& settingsFolder);

// The working folder of the run, private to the user (created with owner-only rights); empty
// when it cannot be used.
QString StackingWorkFolder();

// Loads a frame as the load-image job does while the main window has no loader of its own.
FIBITMAP* LoadStackingFrame(const QString& file, float* previewLuminance);

class CImageStacker {
public:
    explicit CImageStacker(SStackingHost host);
    ~CImageStacker();
    CImageStacker(const CImageStacker&) = delete;
    CImageStacker& operator=(const CImageStacker&) = delete;

    // The whole procedure; the path of the last saved file, empty when nothing was saved.
    QString Run();

    // The stages, in the order Run calls them.
    // Questions, options file and frame list; false when the procedure ends here.
    bool Setup();
    // Measures light frames, writes the log and may shorten the list; false when cancelled.
    bool CheckSharpness();
    // Sums the frames; true when the stacked image exists.
    bool StackFrames();
    // Saves the stacked image as often as the user wants; the last written path.
    QString SaveResult();
    // Gives back the engine state the run changed and frees the sum.
    void RestoreEngineState();

    // State handed between the stages.
    QStringList m_Frames;
    int m_iFrameKind = 0;
    bool m_bUseLastSettings = false;
    int m_iSharpnessCheck = 0;
    int m_iSharpnessMode = -1;
    int m_iAlignmentQuality = 1;
    QString m_sWorkFolder;
    std::unique_ptr<QSettings> m_pOptions;

    // Sharpness check.
    Stacking::SSharpnessStats m_Stats;
    QString m_sLogPath;

    // Stacking run.
    int m_iBlockSize = 1;
    Stacking::SMemoryPlan m_Plan;
    bool m_bPlanMade = false;
    int m_iWidth = 0, m_iHeight = 0;
    int m_iStackedCount = 0;
    QString m_sReferenceName;
    u32* m_pAccumulator = nullptr;
    u16* m_pResult = nullptr;
    float* m_pResultFloat = nullptr;
    QStringList m_Flipped;  // light frames turned by 180 degrees
    QString m_sEndReason;   // why a run ended without a result

    // Everything printed to standard output by the procedure.
    QString m_sOutput;
    // Memory allocation of the run's buffers (tests make it fail or count it) and its release.
    std::function<void*(u64 bytes)> m_fnAllocate;
    std::function<void(void*)> m_fnRelease;
    // Called with each frame (index in the sorted list) right before it is added to the sum.
    std::function<void(int index, const u16* frame)> m_fnFrameStacked;

private:
    void Print(const QString& text);
    int Ask(const char* mainText, const char* informativeText, int width,
            const std::vector<std::pair<const char*, int>>& buttons, const QString& informativeOverride = QString());
    int StoredInt(const char* key) const;
    void Store(const char* key, int value);
    void* Allocate(u64 bytes);
    void Release(void* buffer);
    // The light-frame steps for one frame of the block.
    void MatchLightFrame(u16* frame, const QString& path, float previewLuminance, class CAlignmentThreadPool* pool);
    void FreeMatchBuffers();

    SStackingHost m_Host;
    float m_fSavedWeights[3] = {0.0f, 0.0f, 0.0f};
    int m_iSavedDebug = 0;
    bool m_bEngineChanged = false;
    int m_iAlignSlot = 0;
    float m_fSearchRadius = 0.5f, m_fAccuracy = 0.5f;
    int m_iInterpolation = 0;
    // Light-frame matching buffers: the two reference bitmaps. A frame's bitmap and the smoothing
    // buffer are taken from the frame's working buffer.
    float m_fReferenceMedian = 0.0f;
    u8* m_pRefBitmap = nullptr;
    u8* m_pPlainRefBitmap = nullptr;
    bool m_bRefBitmapMade = false, m_bPlainRefMade = false;
    // Timing totals (ms).
    double m_dLoad = 0, m_dExif = 0, m_dConvert = 0, m_dPrvLum = 0, m_dLum = 0, m_dRot180 = 0, m_dAlign = 0,
           m_dMemory = 0;
};
