// The loaded exposure series: its exposures with the master, the HDR operator the dock hands in,
// the snapshot of the merge inputs, and the series' result image in its own IExposure buffers.
// The pipeline steps (merge, project data, geometry, previews, weights, preparation, alignment,
// de-ghosting, exposure optimisation) are members; each lives in its own source file.
#pragma once

#include <FreeImage.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

#include "app/project.h"
#include "exposure.h"

// Image limit of a series (the batch window's preview series holds up to three exposures).
#define SERIES_MAX_IMAGES 1
// Exposures of the batch window's preview series.
#define SERIES_MAX_BATCH_IMAGES 3

// One entry of a load list.
struct SExp {
    QString m_strFile;
    FIBITMAP* m_pBitmap = nullptr;
    float m_fPreviewLuminance = -1.0f;
};
typedef QVector<SExp> VecSExp;

// Snapshot of the merge inputs.
struct SHDRInputState {
    int m_iCount;  // exposures of the series when stored
    CExposure* m_pExposures[SERIES_MAX_IMAGES];
    float m_fAvgLuminance[SERIES_MAX_IMAGES];
    float m_fGlobalWeight[SERIES_MAX_IMAGES];
    bool m_bActive[SERIES_MAX_IMAGES];
    bool m_bMaster[SERIES_MAX_IMAGES];
    bool m_bSynthetic[SERIES_MAX_IMAGES];
    float m_fExposureValue[SERIES_MAX_IMAGES];
    QString m_strOperatorName;
    float m_fParameters[11][256];

    SHDRInputState() { Reset(); }
    void Reset();
};

class CExposureSeries;
struct SRawDevelopmentBlock;

// The image post-processing takes as its source.
extern IExposure* g_pCurrentSource;

class CExposureSeries : public IExposure, public IProject {
public:
    CExposureSeries();
    ~CExposureSeries() override;

    // --- Exposures ---------------------------------------------------------------------------
    // Creates, loads, checks and appends one exposure; returns whether the series is full.
    bool AddExposure(SExp& entry);
    void LoadSeries(VecSExp& list);
    // The files the last LoadSeries (or AddExposure since) left out because they could not be
    // read or do not fit, one "name: reason" each, in the user's language; a file left out
    // because the series is full is not among them.
    QStringList LastLoadProblems() const { return m_LoadProblems; }
    void AddBatchExposure(CExposure* exposure);
    void RemoveExposure(CExposure* exposure, bool bDelete, bool bUpdateMaster);
    void RemoveExposureAndRecalc(CExposure* exposure, bool bDelete, bool bAllowMaster);
    bool AddSyntheticExposure(CExposure* source, float exposureValue, bool bAppend, bool bRecalc);
    void UpdateSyntheticExposures();
    void SortByLuminance();
    void SwapExposures(int i, int j);
    void UpdateMaster();
    int CountActiveExposures() const;
    int Count() const { return int(m_vecExposures.size()); }
    bool IsFull() const { return Count() >= SERIES_MAX_IMAGES; }

    u16* GetExposureBuffer(int i) const;
    u16* GetExposureMap(int i) const;
    i16* GetExposureMWMap(int i) const;
    QString GetExposureFileName(int i) const;

    // --- Names (series_naming.cpp) --------------------------------------------------------------
    // The default result name: the base names of the real exposures, sorted, the shared
    // beginning removed from all but the first, joined with "_"; longer than maxLength it keeps
    // the first, the second and the last name. Empty without a real exposure. The second
    // argument has no effect.
    QString BuildResultFileName(int maxLength, bool bUnused = false) const;
    // A readable camera text from the master exposure's EXIF make, model and ISO (may be empty),
    // and the camera name ("Unknown" without data; bSafe: only letters, digits, "-+()_ ").
    QString GetCameraDescription(bool bWithISO) const;
    QString GetCameraName(bool bSafe) const;
    // How well a loaded picture fits this series, 0..1: size, extension, capture time and the
    // equality of its alignment bitmap with the series' preview images.
    float CalcSeriesMatch(CExposure* candidate) const;
    // The same over a list of base names; descending sorts them in reverse order.
    static QString ResultFileNameFrom(QStringList names, int maxLength, bool descending);
    // The host that handed the images over ("Lightroom" sorts the names descending).
    static void SetSourceApplication(const QString& application);
    static QString SourceApplication();
    void ClearMWMaps();

    // --- HDR inputs ----------------------------------------------------------------------------
    void StoreHDRInputState();
    bool HasHDRInputChanged(bool bReset);
    bool AcquireMemoryReserve();
    void ReleaseMemoryReserve();
    QString GetOperatorName() const { return m_strOperatorName; }
    void SetOperator(const QString& name, const float parameters[11][256]);

    // --- Result image ----------------------------------------------------------------------
    bool CalcHDRImage(bool bForce, bool bUnused = true);

    // --- Project data ------------------------------------------------------------------------
    void SaveProject(QSettings& settings, const QString& projectFolder) override;
    void LoadProject(QSettings& settings, const QString& projectFolder) override;
    // Why the project's series keys or data files cannot be loaded, empty when they can: the
    // values, the sizes the data files announce and, with verifyContents, every stored byte
    // against the files' check blocks (a whole read of the files, no decoding). Reads no series
    // state, so it can run before the open work is discarded.
    static QString ProjectDataProblem(const QSettings& settings, const QString& projectFolder, bool verifyContents);
    // Why the last LoadProject failed (empty after a success); SaveProject's failures likewise.
    QString LastProjectError() const { return m_strLastProjectError; }

    // --- Geometry ----------------------------------------------------------------------------
    // Crops every exposure and the series' images to x0..x1 - 1 by y0..y1 - 1. A rectangle inside
    // the image is all or nothing: every buffer the crop needs is allocated first, and when one
    // cannot be had the series stays as it was and -1 (MP_OUTOFMEMORY) is returned; else 0.
    int Resize(int x0, int y0, int x1, int y1, bool bRebuildPreview);
    // Test seam: the allocation of Resize with this number (1, 2, ...) fails; 0 none.
    static int& ResizeAllocationFailure();
    int Mirror();
    int Flip();
    int RotateLeft();
    int RotateRight();

    // --- Previews and weights ----------------------------------------------------------------
    void UpdatePreviews();
    void RebuildPreviewBuffers();
    void CreateLuminanceRGBFromMaster();
    void CalcGlobalHDRWeights(int index);
    void CalcGlobalWeightsEqual();
    void CalcGlobalWeightsLuminance();
    void CalcGlobalWeightsCongruence();
    void CalcGlobalWeightsLuminanceCongruence();
    void CalcGlobalWeightsMasterDistance();
    void CalcGlobalWeightsPreferDark();
    void CalcGlobalWeightsPreferMidtones();
    void CalcGlobalWeightsPreferBright();

    // --- RAW development (raw_development.cpp) ------------------------------------------------
    // Develops one RGB48 image of iWidth x iHeight: pSrc is copied into pDst when they differ,
    // then the active steps of the block run in place in pDst. MP_SUCCESS, MP_ZEROPOINTER for a
    // null buffer, or the code of the first step that failed or was aborted (the chain stops
    // there and pDst holds an unfinished image).
    int CalcRAWAdjustOnBuffer(const SRawDevelopmentBlock* pData, int iWidth, int iHeight, const u16* pSrc, u16* pDst,
                              int iProgressId, float fProgressStart, float fProgressRange, float fProgressDivisor);
    // Develops every real exposure in place, then the painter's masks and the synthetic
    // exposures. An exposure whose development fails or is aborted keeps its pixels; the
    // development then stops and returns the step's code (MP_SUCCESS when all went through).
    int CalcRAWDevelopment(const SRawDevelopmentBlock* pData);
    // Applies the block's geometry to the selective painter's masks and composite images.
    void CalcRAWAdjustSelectivePainterMasks(const SRawDevelopmentBlock* pData);
    bool NeedsRAWGeometry(const SRawDevelopmentBlock* pData) const;
    // Only the geometry kernel on one buffer. Mode 1: pMap is a grey16 map transformed through
    // the RGB48 work buffer pWork; any other mode: pWork is an RGB48 image transformed in place.
    // A buffer that could not be transformed keeps its pixels; the kernel's code is returned.
    int ApplyRAWGeometry(const SRawDevelopmentBlock* pData, int iWidth, int iHeight, u16* pMap, u16* pWork, int iMode);

    // --- Protection masks --------------------------------------------------------------------
    // The protection mask of `type` into the engine's mask cache (series_protect_mask.h); reads
    // no series state. Returns 1 with a mask, 0 without one, a negative engine code on failure.
    static int CalcProtectMask(u16* image, int width, int height, int referenceWidth, int referenceHeight, int show,
                               int type, float smoothing);

    // --- Preparation -------------------------------------------------------------------------
    void PrepareSeries(CExposure* single, bool bFlag);
    void CalcAlignment(int firstRefinementPass, bool shift, bool rotate, bool zoom, bool detail, bool microDetail,
                       float searchRadius, float accuracy, bool autoCrop, int interpolation, bool genetic,
                       CExposure* single);
    void CalcDeGhosting(float strength, float gradient, float gradientMinimum, int mode);
    void OptimizeLatitude();

    QVector<CExposure*> m_vecExposures;
    CExposure* m_pMasterExposure = nullptr;
    // The depth map: RGB48 of m_iDepthMapWidth x m_iDepthMapHeight, empty until something fills it.
    int m_iDepthMapWidth = 0;
    int m_iDepthMapHeight = 0;
    std::vector<u16> m_vDepthMap;
    QString m_strOperatorName;
    float m_fOperatorParameters[11][256];
    void* m_pMemoryReserve = nullptr;
    quint32 m_iMemoryReserveCount = 0;
    SHDRInputState m_sLastHDRInput;

private:
    bool SnapshotEquals() const;
    // The last exposure whose Master flag is set, or null.
    CExposure* FlaggedMaster() const;
    void CalcGlobalWeightsByCongruence(bool withLuminance);

    // Posts why the file of the entry is left out and keeps it for LastLoadProblems.
    void ReportLeftOut(const SExp& entry, const QString& reason);

    QString m_strLastProjectError;
    QStringList m_LoadProblems;
};
