// The exposure model: an image at full and at preview size (IExposure), a loaded photograph of
// a series with its flags, weights and maps (CExposure), and the variant of the batch window that
// keeps only the buffers of the working size (CExposureBatch).
//
// Images are RGB48 (three unsigned 16-bit samples a pixel, rows top-down, no padding). Which of
// the two images is the working one follows the application state's preview mode.
#pragma once

#include <FreeImage.h>

#include <QMap>
#include <QPixmap>
#include <QString>
#include <cstddef>
#include <vector>

#include "core/mp_types.h"

class IExposure {
public:
    IExposure();
    virtual ~IExposure();
    IExposure(const IExposure&) = delete;
    IExposure& operator=(const IExposure&) = delete;

    // Called with every exposure as it is destroyed (GUI thread), so that layers above the series
    // which remember an exposure by pointer can forget it. One observer; null for none.
    using DestroyObserver = void (*)(IExposure* exposure);
    static void SetDestroyObserver(DestroyObserver observer);

    // Allocates both images (not freeing earlier ones) and, when none exists, the display work
    // buffer at the full size; then Clear. False (with the out-of-memory message) on failure.
    virtual bool Allocate();
    virtual void Clear() {}

    // Posts the out-of-memory error for progress step 0.
    static void ReportOutOfMemory();

    // In preview mode frees the full-size image and forgets it.
    void FreeFullBufferInPreviewMode();

    // The working size and image: preview in preview mode, else full size.
    int WorkingWidth() const;
    int WorkingHeight() const;
    u16* WorkingImage() const;

    // The picture scaled to (width, height) (aspect-fitted; none requested: the working size).
    QPixmap CreatePixmap(int width, int height);
    // The histogram of the picture.
    QPixmap CreateHistogramPixmap(int width, int height, bool luminance, bool red, bool green, bool blue,
                                  bool cumulative);

    // Process-wide state shared by all exposures.
    static int LiveInstances();
    static u32* DisplayWorkBuffer();
    static size_t DisplayWorkBufferPixels();
    // Makes the display work buffer hold at least `pixels` pixels (it only grows); false when
    // it cannot be had.
    static bool EnsureDisplayWorkBuffer(size_t pixels);
    // Frees the display work buffer and allocates it anew with `pixels` pixels.
    static bool ReallocateDisplayWorkBuffer(size_t pixels);

    int m_iWidth = -1;
    int m_iHeight = -1;
    u16* m_pImage = nullptr;
    int m_iPreviewWidth = -1;
    int m_iPreviewHeight = -1;
    u16* m_pPreviewImage = nullptr;

protected:
    // Frees one owned buffer and nulls the pointer.
    template <typename T>
    static void FreeBuffer(T*& buffer) {
        delete[] buffer;
        buffer = nullptr;
    }
};

// Heap block of `count` elements, null on failure (never throws).
u16* AllocRGB48(int width, int height);
u16* AllocMono16(int width, int height);
i16* AllocSignedMono16(int width, int height);
u8* AllocBytes(int width, int height);

// The preview size of a picture under a megapixel limit (sets the engine's preview scaling).
void PreviewSizeFor(int width, int height, float megapixels, int* previewWidth, int* previewHeight);

// The file-name part of a path: the shorter of the parts after the last "\" and after the last
// "/" (the "/" part when they are equally long).
QString FileNameFromPath(const QString& path);

class CExposure : public IExposure {
public:
    CExposure();
    ~CExposure() override;

    bool Allocate() override;
    void Clear() override;
    virtual bool Load(const QString& path, FIBITMAP* bitmap);
    virtual bool Prepare(FIBITMAP* bitmap, float previewLuminance);
    virtual bool Preprocess(FIBITMAP** bitmap, float previewLuminance);

    // Pre-processing steps.
    void AdjustRawLuminance(float previewLuminance);
    void BalanceShadowLight(float strength);
    bool Reload();

    // Geometry of one exposure (run inside worker jobs).
    void Crop(int x0, int y0, int x1, int y1, bool rebuildPreview);
    void Mirror();
    void Flip();
    void RotateLeft();
    void RotateRight();
    // New preview size from the full size and the current limit; fresh preview blocks.
    void ReallocatePreview();
    // Resamples the full image into the preview image and the full de-ghosting map into the
    // preview one.
    void RebuildPreviewFromFull();

    // Exposure value.
    void ReExpose(float newValue);
    bool CreateSynthetic(const CExposure* source, float value);

    QString GetFileName() const { return m_strFileName; }
    QString GetFilePath() const { return m_strFilePath; }
    QString GetCameraMake() const { return m_strMake; }
    QString GetCameraModel() const { return m_strModel; }

    // The file's metadata, read once on demand (lazy): section titles and HTML tables keyed by
    // FreeImage's metadata model number. Values are HTML-escaped in the tables.
    void LoadExif();
    const QMap<int, QString>& GetExifData();
    void ReadMetadata(FIBITMAP* bitmap);
    void ReadMetadataSection(FIBITMAP* bitmap, const char* title, int model);
    // Seconds since 1980-01-01 00:00:00 from the main EXIF "DateTime"; -1 when missing or the
    // year is outside 1980..2054.
    void SetCaptureTimeFromExif(FIBITMAP* bitmap);
    static i64 CaptureTimeFromText(const QString& dateTime);
    // Decimal degrees ("%.8f") of the stored position text; empty without one. The hemisphere is
    // not applied.
    QString GetGpsLatitude() const;
    QString GetGpsLongitude() const;
    void SetGpsValues(const QString& latitudeRef, const QString& longitudeRef, const QString& latitude,
                      const QString& longitude);
    // The shown text of an EXIF exposure time ("1/250 sec", snapped to common shutter values) and
    // its value in seconds.
    static QString ExposureTimeText(const QString& value, float* seconds);

    // The working-size maps.
    u16* WorkingWeightMap() const;
    i16* WorkingMWMap() const;

    QPixmap CreateMapPixmap(int width, int height);

    QString m_strFilePath;
    QString m_strFileName;
    QMap<int, QString> m_mapExifTitles;
    QMap<int, QString> m_mapExifTables;
    bool m_bExifLoaded = false;
    float m_fAvgLuminance = 0.0f;
    float m_fGlobalWeight = 0.5f;
    i64 m_iCaptureTime = -1;  // seconds since 1980-01-01; 64 bits so dates past 2038 fit
    int m_iISO = -1;
    int m_iDpiX = 0;
    int m_iDpiY = 0;
    QString m_strMake;
    QString m_strModel;
    QString m_strFNumber;
    float m_fExposureTime = 0.0f;
    QString m_strExposureTime;
    QString m_strGpsLatitudeRef;
    QString m_strGpsLongitudeRef;
    QString m_strGpsLatitude;
    QString m_strGpsLongitude;
    QString m_strDateTime;
    QString m_strDateTimeOriginal;
    QString m_strFocalLength;
    u16* m_pWeightMap = nullptr;
    i16* m_pMWMap = nullptr;
    u16* m_pPreviewWeightMap = nullptr;
    i16* m_pPreviewMWMap = nullptr;
    bool m_bMapsCleared = false;
    bool m_bMaster = false;
    bool m_bDark = false;
    bool m_bFlat = false;
    bool m_bActive = true;
    bool m_bSynthetic = false;
    float m_fExposureValue = 0.5f;
    bool m_bSyntheticPreviewMode = false;

    // The image a re-exposure starts from: a copy of the exposure's image taken at the first
    // re-exposure (at exposure value `value`). Later re-exposures work from it, so slider moves
    // never accumulate rounding. It is taken anew when the image was changed by anything else
    // (checked by a fingerprint of what the last re-exposure wrote).
    struct SReExposeBase {
        std::vector<u16> base;
        float value = 0.5f;
        const u16* image = nullptr;
        int width = 0, height = 0;
        u64 written = 0;
    };
    // Re-exposes `image` (w x h) from m_fExposureValue to `newValue` through `cache`.
    static int ReExposeFromBase(SReExposeBase& cache, u16* image, int w, int h, float from, float to);
    SReExposeBase m_ReExposeFull, m_ReExposePreview;
};

class CExposureBatch : public CExposure {
public:
    CExposureBatch();
    ~CExposureBatch() override;

    bool Allocate() override;
    void Clear() override;
    bool Load(const QString& path, FIBITMAP* bitmap) override;
    bool Prepare(FIBITMAP* bitmap, float previewLuminance) override;
    bool Preprocess(FIBITMAP** bitmap, float previewLuminance) override;
};
