/*
 * Manages the pixel buffers of an exposure, a full-size and a preview set of RGB48 image and
 * 16-bit maps, and changes them under cropping, rotation and re-exposure. Load records the path
 * and the sizes, buffers are allocated from those sizes, and Prepare has the bitmap preprocessed
 * into them and measures the mean luminance. The application's preview mode decides which set the
 * Working accessors return. One display work buffer is shared by all instances and released with
 * the last of them.
 */
#include "exposure.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_large_pages.h"
#include "hdr/mp_deghost.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "series_engine.h"

namespace {

int g_liveInstances = 0;
u32* g_displayBuffer = nullptr;
size_t g_displayPixels = 0;

template <typename T>
T* AllocSamples(int width, int height, int channels) {
    // An empty size gives null just like a failed allocation, so callers need only one test. The
    // samples are not initialised; whoever needs zeros must clear them.
    if (width < 1 || height < 1) return nullptr;
    const size_t count = size_t(width) * size_t(height) * size_t(channels);
    T* samples = new (std::nothrow) T[count];
    MP_AdviseLargePages(samples, count * sizeof(T));
    return samples;
}

bool PreviewMode() { return AppStateSingleton()->m_bPreviewMode; }

// One of the four lossless transforms of a buffer of `channels` samples a pixel, through `temp`
// (at least width x height x channels samples).
enum ETransform { eMIRROR, eFLIP, eROTATE_LEFT, eROTATE_RIGHT };

// Mirror and flip exchange pixels in place.
template <typename T, int C>
void MirrorInPlace(T* buffer, int width, int height) {
    // The two pointers walk towards each other and stop when they meet, so the middle pixel of an
    // odd width stays: with width 5, pixels 0 and 4 and then 1 and 3 change places.
    const size_t row = size_t(width) * C;
    for (int y = 0; y < height; ++y) {
        T* left = buffer + size_t(y) * row;
        T* right = left + row - C;
        for (; left < right; left += C, right -= C)
            for (int c = 0; c < C; ++c) std::swap(left[c], right[c]);
    }
}

template <typename T>
void FlipInPlace(T* buffer, int width, int height, int channels) {
    const size_t row = size_t(width) * channels;
    // Rows are exchanged in pieces through this fixed buffer, which avoids a heap allocation: a
    // row of 3000 samples goes as 1024, 1024 and 952. The middle row of an odd height is not
    // touched.
    T line[1024];
    for (int y = 0; y < height / 2; ++y) {
        T* top = buffer + size_t(y) * row;
        T* bottom = buffer + size_t(height - 1 - y) * row;
        for (size_t done = 0; done < row; done += 1024) {
            const size_t n = std::min<size_t>(1024, row - done);
            std::memcpy(line, top + done, n * sizeof(T));
            std::memcpy(top + done, bottom + done, n * sizeof(T));
            std::memcpy(bottom + done, line, n * sizeof(T));
        }
    }
}

// Rotations write every pixel to its new place from a copy in `temp`, in tiles of 64 x 64
// pixels so that the reads and the column-wise writes stay in cache.
template <typename T, int C>
void RotatePixels(T* buffer, int width, int height, const T* temp, bool left) {
    // The result is `height` pixels wide and `width` high. In a 3 x 2 image the top right pixel
    // (2, 0) goes to row 0, column 0 when turning left, and to row 2, column 1 when turning right.
    constexpr int kTile = 64;
    for (int ty = 0; ty < height; ty += kTile) {
        const int ye = std::min(height, ty + kTile);
        for (int tx = 0; tx < width; tx += kTile) {
            const int xe = std::min(width, tx + kTile);
            for (int x = tx; x < xe; ++x) {
                // Column x of the source becomes row (width - 1 - x) or row x of the result.
                T* dst = left ? buffer + size_t(width - 1 - x) * height * C : buffer + size_t(x) * height * C;
                for (int y = ty; y < ye; ++y) {
                    const T* src = temp + (size_t(y) * width + x) * C;
                    T* d = dst + size_t(left ? y : height - 1 - y) * C;
                    for (int c = 0; c < C; ++c) d[c] = src[c];
                }
            }
        }
    }
}

template <typename T>
void TransformBuffer(T* buffer, int width, int height, int channels, T* temp, ETransform op) {
    // A missing buffer is skipped, so an exposure without a map or a full image can be passed
    // through unchanged code.
    if (!buffer || width < 1 || height < 1) return;
    if (op == eMIRROR) {
        if (channels == 3)
            MirrorInPlace<T, 3>(buffer, width, height);
        else
            MirrorInPlace<T, 1>(buffer, width, height);
        return;
    }
    if (op == eFLIP) {
        FlipInPlace(buffer, width, height, channels);
        return;
    }
    // The rotation overwrites `buffer` in a different order than it reads, so it needs the
    // complete old picture in `temp`. Mirror and flip return before this point and may pass a null
    // `temp`.
    std::memcpy(temp, buffer, size_t(width) * channels * size_t(height) * sizeof(T));
    if (channels == 3)
        RotatePixels<T, 3>(buffer, width, height, temp, op == eROTATE_LEFT);
    else
        RotatePixels<T, 1>(buffer, width, height, temp, op == eROTATE_LEFT);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Free helpers

u16* AllocRGB48(int width, int height) { return AllocSamples<u16>(width, height, 3); }
u16* AllocMono16(int width, int height) { return AllocSamples<u16>(width, height, 1); }
i16* AllocSignedMono16(int width, int height) { return AllocSamples<i16>(width, height, 1); }
u8* AllocBytes(int width, int height) { return AllocSamples<u8>(width, height, 1); }

void PreviewSizeFor(int width, int height, float megapixels, int* previewWidth, int* previewHeight) {
    float fw = 0.0f, fh = 0.0f;
    // The fitted sides are cut to whole pixels, not rounded. A side below 1 would become 0, a size
    // the allocators refuse.
    MP_FitToMegapixels(float(width), float(height), megapixels, &fw, &fh, nullptr);
    *previewWidth = int(fw);
    *previewHeight = int(fh);
}

// Takes the shorter of the two tails, which is the one behind the last separator of either kind:
// "C:\a/b.tif" gives "a/b.tif" and "b.tif", so "b.tif" wins. A separator that does not occur
// yields index -1 and thus the whole path.
QString FileNameFromPath(const QString& path) {
    const QString afterBackslash = path.mid(path.lastIndexOf('\\') + 1);
    const QString afterSlash = path.mid(path.lastIndexOf('/') + 1);
    return afterBackslash.size() < afterSlash.size() ? afterBackslash : afterSlash;
}

// ------------------------------------------------------------------------------------------------
// IExposure

IExposure::IExposure() { ++g_liveInstances; }

namespace {
IExposure::DestroyObserver g_destroyObserver = nullptr;
}

// There is one observer for all exposures: setting another replaces it, and null switches the
// notification off.
void IExposure::SetDestroyObserver(DestroyObserver observer) { g_destroyObserver = observer; }

// The observer runs while the image buffers still exist, but the derived destructor has already
// finished, so it must not use the object as a CExposure or touch its maps.
IExposure::~IExposure() {
    if (g_destroyObserver) g_destroyObserver(this);
    FreeBuffer(m_pImage);
    FreeBuffer(m_pPreviewImage);
    if (--g_liveInstances == 0) {
        delete[] g_displayBuffer;
        g_displayBuffer = nullptr;
        g_displayPixels = 0;
    }
}

int IExposure::LiveInstances() { return g_liveInstances; }
u32* IExposure::DisplayWorkBuffer() { return g_displayBuffer; }
size_t IExposure::DisplayWorkBufferPixels() { return g_displayPixels; }

// Grows the buffer but does not shrink it. Growing discards the contents, and pointers obtained
// earlier from DisplayWorkBuffer become invalid.
bool IExposure::EnsureDisplayWorkBuffer(size_t pixels) {
    if (g_displayBuffer && g_displayPixels >= pixels) return true;
    return ReallocateDisplayWorkBuffer(pixels);
}

// The old block goes first, so that both never occupy memory together. After a failure the pointer
// is null and the count 0; a request for 0 pixels just releases the buffer and returns false.
bool IExposure::ReallocateDisplayWorkBuffer(size_t pixels) {
    delete[] g_displayBuffer;
    g_displayPixels = 0;
    g_displayBuffer = pixels ? new (std::nothrow) u32[pixels] : nullptr;
    if (g_displayBuffer) g_displayPixels = pixels;
    return g_displayBuffer != nullptr;
}

void IExposure::ReportOutOfMemory() {
    PostProgressMessage(0, QCoreApplication::translate("IExposure", "Es steht nicht genügend Arbeitsspeicher zur Verfügung."),
                        2);
}

// Full and preview sizes must be set beforehand. The derived versions create their maps first and
// call this one last, because it ends by calling Clear.
bool IExposure::Allocate() {
    // Earlier images are replaced (a caller that kept them would leak them).
    FreeBuffer(m_pImage);
    FreeBuffer(m_pPreviewImage);
    m_pImage = AllocRGB48(m_iWidth, m_iHeight);
    m_pPreviewImage = m_pImage ? AllocRGB48(m_iPreviewWidth, m_iPreviewHeight) : nullptr;
    if (!m_pImage || !m_pPreviewImage) {
        ReportOutOfMemory();
        return false;
    }
    // Only a missing display buffer is created here, in the size of this image. One that exists is
    // kept even if it is smaller; EnsureDisplayWorkBuffer is the call that enlarges it.
    if (!g_displayBuffer && !ReallocateDisplayWorkBuffer(size_t(m_iWidth) * size_t(m_iHeight))) {
        ReportOutOfMemory();
        return false;
    }
    Clear();
    return true;
}

// In preview mode the working image is the preview, so the full picture's memory can be given
// back; otherwise nothing happens.
void IExposure::FreeFullBufferInPreviewMode() {
    if (PreviewMode()) FreeBuffer(m_pImage);
}

int IExposure::WorkingWidth() const { return PreviewMode() ? m_iPreviewWidth : m_iWidth; }
int IExposure::WorkingHeight() const { return PreviewMode() ? m_iPreviewHeight : m_iHeight; }
u16* IExposure::WorkingImage() const { return PreviewMode() ? m_pPreviewImage : m_pImage; }

// ------------------------------------------------------------------------------------------------
// CExposure

CExposure::CExposure() = default;

CExposure::~CExposure() {
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pMWMap);
    FreeBuffer(m_pPreviewWeightMap);
    FreeBuffer(m_pPreviewMWMap);
}

// The weight maps are renewed on each call, while existing MW maps stay with their contents. Each
// allocation is tried only if the one before it succeeded, and the test at the end catches a gap
// anywhere in the chain. Blocks obtained before a failure remain members and are released by the
// destructor.
bool CExposure::Allocate() {
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pPreviewWeightMap);
    m_pWeightMap = AllocMono16(m_iWidth, m_iHeight);
    if (!m_pMWMap && m_pWeightMap) m_pMWMap = AllocSignedMono16(m_iWidth, m_iHeight);
    if (m_pMWMap) m_pPreviewWeightMap = AllocMono16(m_iPreviewWidth, m_iPreviewHeight);
    if (!m_pPreviewMWMap && m_pPreviewWeightMap) m_pPreviewMWMap = AllocSignedMono16(m_iPreviewWidth, m_iPreviewHeight);
    if (!m_pWeightMap || !m_pMWMap || !m_pPreviewWeightMap || !m_pPreviewMWMap) {
        ReportOutOfMemory();
        return false;
    }
    return IExposure::Allocate();
}

void CExposure::Clear() {
    // Only the first call clears. A later Allocate therefore does not wipe the values that the
    // kept MW maps have gathered meanwhile.
    if (m_bMapsCleared) return;
    if (m_pMWMap) std::memset(m_pMWMap, 0, size_t(m_iWidth) * size_t(m_iHeight) * sizeof(i16));
    if (m_pPreviewMWMap)
        std::memset(m_pPreviewMWMap, 0, size_t(m_iPreviewWidth) * size_t(m_iPreviewHeight) * sizeof(i16));
    m_bMapsCleared = true;
}

// Reads only the dimensions; the pixels follow in Prepare. The bitmap is not unloaded here, even
// on failure.
bool CExposure::Load(const QString& path, FIBITMAP* bitmap) {
    if (!bitmap) {
        PostProgressMessage(1, FileNameFromPath(path) + ": " +
                                   QCoreApplication::translate("IExposure", "Datei konnte nicht geladen werden."),
                            2);
        return false;
    }
    m_strFilePath = path;
    m_strFileName = FileNameFromPath(path);
    m_iWidth = int(FreeImage_GetWidth(bitmap));
    m_iHeight = int(FreeImage_GetHeight(bitmap));
    PreviewSizeFor(m_iWidth, m_iHeight, MP_UI_GetPreviewSize(), &m_iPreviewWidth, &m_iPreviewHeight);
    return true;
}

// Takes over the bitmap: it is unloaded here when the allocation fails, and handed to Preprocess
// by address otherwise. The parameter is a copy of the caller's pointer, so the caller does not
// see a change and must not use its own pointer after a failed allocation.
bool CExposure::Prepare(FIBITMAP* bitmap, float previewLuminance) {
    const double start = MP_TimerNow();
    if (!Allocate()) {
        if (bitmap) FreeImage_Unload(bitmap);
        return false;
    }
    if (!Preprocess(&bitmap, previewLuminance)) return false;
    m_fAvgLuminance = SeriesMeanLuminance(m_iWidth, m_iHeight, m_pImage);
    printf("%11.4f ms - Prepare Exposure \r\n", MP_TimerElapsedMs(start));
    return true;
}

// The new preview image and weight map hold undefined values and the MW map zeros, so the caller
// has to fill the preview again, for instance with RebuildPreviewFromFull. A failed allocation is
// not reported; it leaves a null pointer.
void CExposure::ReallocatePreview() {
    PreviewSizeFor(m_iWidth, m_iHeight, MP_UI_GetPreviewSize(), &m_iPreviewWidth, &m_iPreviewHeight);
    FreeBuffer(m_pPreviewImage);
    FreeBuffer(m_pPreviewWeightMap);
    FreeBuffer(m_pPreviewMWMap);
    m_pPreviewImage = AllocRGB48(m_iPreviewWidth, m_iPreviewHeight);
    m_pPreviewWeightMap = AllocMono16(m_iPreviewWidth, m_iPreviewHeight);
    m_pPreviewMWMap = AllocSignedMono16(m_iPreviewWidth, m_iPreviewHeight);
    if (m_pPreviewMWMap)
        std::memset(m_pPreviewMWMap, 0, size_t(m_iPreviewWidth) * size_t(m_iPreviewHeight) * sizeof(i16));
}

void CExposure::RebuildPreviewFromFull() {
    // The engine lock is held over both resampling runs, so image and map of the preview are
    // rebuilt as one step.
    SEngineLock lock;
    const float w = float(m_iWidth), h = float(m_iHeight);
    const float pw = float(m_iPreviewWidth), ph = float(m_iPreviewHeight);
    if (m_pImage && m_pPreviewImage) MP_ResampleRGB48(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, m_pImage, m_pPreviewImage);
    if (m_pMWMap && m_pPreviewMWMap)
        MP_ResampleExposureMaps(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, m_pMWMap, m_pPreviewMWMap);
}

// x1 and y1 are exclusive. They may lie beyond the image, but a negative x0 or y0, or an empty
// rectangle, is ignored without a message.
void CExposure::Crop(int x0, int y0, int x1, int y1, bool rebuildPreview) {
    const int W = x1 - x0, H = y1 - y0;
    if (W < 1 || H < 1 || x0 < 0 || y0 < 0) return;
    if (W <= m_iWidth && H <= m_iHeight && x1 <= m_iWidth && y1 <= m_iHeight) {
        // Rows of the rectangle move to the top of the same blocks.
        if (m_pImage) {
            // Top to bottom is the required order: a row's target never reaches the source of a
            // row still to come. Cropping a width of 100 to x0 = 10, W = 50 with y0 = 0 moves row
            // 1 from pixel 110 to pixel 50. A row can overlap its own target, hence memmove.
            for (int y = 0; y < H; ++y)
                std::memmove(m_pImage + size_t(y) * W * 3, m_pImage + (size_t(y + y0) * m_iWidth + x0) * 3,
                             size_t(W) * 6);
        }
        if (m_pMWMap) {
            for (int y = 0; y < H; ++y)
                std::memmove(m_pMWMap + size_t(y) * W, m_pMWMap + size_t(y + y0) * m_iWidth + x0, size_t(W) * 2);
        }
        // Has to be taken before the sizes change: it tells how many pixels the present preview
        // blocks were used for, and they are reused unless the new preview needs more.
        const size_t oldPreviewPixels = size_t(std::max(0, m_iPreviewWidth)) * size_t(std::max(0, m_iPreviewHeight));
        m_iWidth = W;
        m_iHeight = H;
        PreviewSizeFor(W, H, MP_UI_GetPreviewSize(), &m_iPreviewWidth, &m_iPreviewHeight);
        if (size_t(m_iPreviewWidth) * size_t(m_iPreviewHeight) > oldPreviewPixels) {
            FreeBuffer(m_pPreviewImage);
            FreeBuffer(m_pPreviewWeightMap);
            FreeBuffer(m_pPreviewMWMap);
            m_pPreviewImage = AllocRGB48(m_iPreviewWidth, m_iPreviewHeight);
            m_pPreviewWeightMap = AllocMono16(m_iPreviewWidth, m_iPreviewHeight);
            m_pPreviewMWMap = AllocSignedMono16(m_iPreviewWidth, m_iPreviewHeight);
        }
    } else {
        // A rectangle reaching outside the image: fresh blocks, the part outside stays black
        // (and unweighted in the maps).
        u16* image = AllocRGB48(W, H);
        u16* weight = AllocMono16(W, H);
        i16* map = AllocSignedMono16(W, H);
        // All three blocks are obtained before an old one is freed, so running out of memory
        // leaves the exposure as it was.
        if (!image || !weight || !map) {
            delete[] image;
            delete[] weight;
            delete[] map;
            return;
        }
        std::memset(image, 0, size_t(W) * H * 6);
        std::memset(weight, 0, size_t(W) * H * 2);
        std::memset(map, 0, size_t(W) * H * 2);
        // Limits the copy to what exists: with an image 100 wide, x0 = 80 and x1 = 130, each row
        // receives 20 pixels and the other 30 stay zero.
        const int cx1 = std::min(x1, m_iWidth), cy1 = std::min(y1, m_iHeight);
        for (int y = y0; y < cy1; ++y) {
            // A rectangle entirely to the right of the image copies nothing; without this exit the
            // negative difference below would turn into a huge unsigned count.
            if (x0 >= cx1) break;
            const size_t n = size_t(cx1 - x0);
            if (m_pImage) std::memcpy(image + size_t(y - y0) * W * 3, m_pImage + (size_t(y) * m_iWidth + x0) * 3, n * 6);
            if (m_pMWMap) std::memcpy(map + size_t(y - y0) * W, m_pMWMap + size_t(y) * m_iWidth + x0, n * 2);
        }
        FreeBuffer(m_pImage);
        FreeBuffer(m_pWeightMap);
        FreeBuffer(m_pMWMap);
        m_pImage = image;
        m_pWeightMap = weight;
        m_pMWMap = map;
        m_iWidth = W;
        m_iHeight = H;
        PreviewSizeFor(W, H, MP_UI_GetPreviewSize(), &m_iPreviewWidth, &m_iPreviewHeight);
        FreeBuffer(m_pPreviewImage);
        FreeBuffer(m_pPreviewWeightMap);
        FreeBuffer(m_pPreviewMWMap);
        m_pPreviewImage = AllocRGB48(m_iPreviewWidth, m_iPreviewHeight);
        m_pPreviewWeightMap = AllocMono16(m_iPreviewWidth, m_iPreviewHeight);
        m_pPreviewMWMap = AllocSignedMono16(m_iPreviewWidth, m_iPreviewHeight);
    }
    if (m_pPreviewMWMap)
        std::memset(m_pPreviewMWMap, 0, size_t(m_iPreviewWidth) * size_t(m_iPreviewHeight) * sizeof(i16));
    // Without the rebuild the preview image does not show the cropped picture yet; the caller then
    // has to rebuild it before using it.
    if (rebuildPreview) RebuildPreviewFromFull();
}

namespace {

void TransformExposure(CExposure* e, ETransform op) {
    // Only the rotations need a copy of a buffer.
    const bool rotation = op == eROTATE_LEFT || op == eROTATE_RIGHT;
    u16* temp = rotation ? AllocRGB48(e->m_iWidth, e->m_iHeight) : nullptr;
    // Leaves before anything has changed, so pixels and sizes still match when the copy cannot be
    // allocated.
    if (rotation && !temp) return;
    // One `temp`, sized for the full RGB image, serves all the buffers in turn. The map can borrow
    // it because i16 and u16 samples have the same size and it needs just a third of the room.
    TransformBuffer<u16>(e->m_pImage, e->m_iWidth, e->m_iHeight, 3, temp, op);
    TransformBuffer<i16>(e->m_pMWMap, e->m_iWidth, e->m_iHeight, 1, reinterpret_cast<i16*>(temp), op);
    if (e->m_iPreviewWidth <= e->m_iWidth && e->m_iPreviewHeight <= e->m_iHeight) {
        TransformBuffer<u16>(e->m_pPreviewImage, e->m_iPreviewWidth, e->m_iPreviewHeight, 3, temp, op);
        TransformBuffer<i16>(e->m_pPreviewMWMap, e->m_iPreviewWidth, e->m_iPreviewHeight, 1,
                             reinterpret_cast<i16*>(temp), op);
    }
    delete[] temp;
    // The sides are exchanged only now, because the transforms above expect the size before the
    // rotation.
    if (op == eROTATE_LEFT || op == eROTATE_RIGHT) {
        std::swap(e->m_iWidth, e->m_iHeight);
        std::swap(e->m_iPreviewWidth, e->m_iPreviewHeight);
    }
}

}  // namespace

void CExposure::Mirror() { TransformExposure(this, eMIRROR); }
void CExposure::Flip() { TransformExposure(this, eFLIP); }
void CExposure::RotateLeft() { TransformExposure(this, eROTATE_LEFT); }
void CExposure::RotateRight() { TransformExposure(this, eROTATE_RIGHT); }

namespace {

// A fingerprint of an image: enough to tell whether anything but a re-exposure wrote it.
u64 Fingerprint(const u16* image, size_t samples) {
    // Each step can be undone for a known sample (an exclusive-or and a multiplication by an odd
    // number modulo 2^64), so changing a single sample always changes the result. Several changes
    // could cancel out in theory. The order of the samples counts too, and the whole image is read
    // on each call.
    u64 h = 0x9E3779B97F4A7C15ull ^ samples;
    for (size_t i = 0; i < samples; ++i) h = (h ^ image[i]) * 0x100000001B3ull;
    return h;
}

}  // namespace

// Computes each new value from a kept copy of the original pixels instead of the last result, so
// rounding and clipping do not add up. Going from 0.5 to 2 stores the base at 0.5; going back to
// 0.5 then copies the base and restores the picture exactly. While the cache is valid, `from` is
// ignored in favour of the value stored with the base.
int CExposure::ReExposeFromBase(SReExposeBase& cache, u16* image, int w, int h, float from, float to) {
    if (!image || w < 1 || h < 1) return MP_ZEROPOINTER;
    const size_t samples = size_t(w) * size_t(h) * 3;
    // The base counts only for the same block and size, and only while the image still holds what
    // the last call wrote. After a crop, a rotation or a reload with different pixels the
    // fingerprint differs, and the current picture becomes the new base. The cheap comparisons
    // come first, so the image is hashed only if they hold.
    const bool valid = cache.image == image && cache.width == w && cache.height == h &&
                       cache.base.size() == samples && cache.written == Fingerprint(image, samples);
    if (!valid) {
        try {
            cache.base.assign(image, image + samples);
        } catch (const std::bad_alloc&) {
            // Resetting the cache clears its image pointer, so the next call tries to take a base
            // again.
            cache = SReExposeBase();
            return SeriesReExpose(w, h, image, image, from, to);  // no room for the copy: in place
        }
        cache.value = from;
        cache.image = image;
        cache.width = w;
        cache.height = h;
    }
    int rc = MP_SUCCESS;
    if (to == cache.value)
        std::memcpy(image, cache.base.data(), samples * sizeof(u16));
    else
        rc = SeriesReExpose(w, h, cache.base.data(), image, cache.value, to);
    // Also taken after a failure: the next call then accepts the cache and starts from the intact
    // base, whatever the failed run left in the image.
    cache.written = Fingerprint(image, samples);
    return rc;
}

// Preview and full image have a cache each, since a base belongs to one block. The stored exposure
// value changes only when both have succeeded, because it must describe the pixels of both and
// serves as `from` when a base is taken next time.
void CExposure::ReExpose(float newValue) {
    int rc = MP_SUCCESS;
    if (m_pPreviewImage)
        rc = ReExposeFromBase(m_ReExposePreview, m_pPreviewImage, m_iPreviewWidth, m_iPreviewHeight, m_fExposureValue,
                              newValue);
    if (m_pImage && rc == MP_SUCCESS) {
        rc = ReExposeFromBase(m_ReExposeFull, m_pImage, m_iWidth, m_iHeight, m_fExposureValue, newValue);
        // The preview goes back to where it was: the exposure keeps its value.
        if (rc != MP_SUCCESS && m_pPreviewImage)
            (void)ReExposeFromBase(m_ReExposePreview, m_pPreviewImage, m_iPreviewWidth, m_iPreviewHeight, newValue,
                                   m_fExposureValue);
    }
    if (rc != MP_SUCCESS) return;  // reported by the kernel run
    m_fExposureValue = newValue;
    m_fAvgLuminance = SeriesMeanLuminance(m_iWidth, m_iHeight, m_pImage);
}

// Without a source the exposure turns back into a real one and is reloaded from its file, which
// needs a known path. With a source, only the working image of the current mode is computed.
bool CExposure::CreateSynthetic(const CExposure* source, float value) {
    if (!source) {
        if (m_strFilePath.isEmpty()) return false;
        m_bSynthetic = false;
        return Reload();
    }
    // The source's sizes are adopted only when there is no full image yet; an exposure that has
    // one keeps its size and is subject to the size check further down.
    if (!m_pImage) {
        m_iWidth = source->m_iWidth;
        m_iHeight = source->m_iHeight;
        m_iPreviewWidth = source->m_iPreviewWidth;
        m_iPreviewHeight = source->m_iPreviewHeight;
        if (!Allocate()) return false;
    }
    m_bSynthetic = true;
    // Any negative value stands for the default of 0.5.
    m_fExposureValue = value < 0.0f ? 0.5f : value;
    // Remembers the mode, as it tells which of the two images received the synthetic picture.
    m_bSyntheticPreviewMode = PreviewMode();

    const int w = WorkingWidth(), h = WorkingHeight();
    const u16* src = source->WorkingImage();
    u16* dst = WorkingImage();
    // A source of another size, or without its working image, cannot be re-exposed into this one.
    if (!src || !dst || source->WorkingWidth() != w || source->WorkingHeight() != h) return false;
    // The source is taken to stand at 0.5 whatever its own exposure value says.
    if (SeriesReExpose(w, h, src, dst, 0.5f, m_fExposureValue, true) != MP_SUCCESS) return false;
    m_fAvgLuminance = SeriesMeanLuminance(w, h, dst);
    return true;
}

u16* CExposure::WorkingWeightMap() const { return PreviewMode() ? m_pPreviewWeightMap : m_pWeightMap; }
i16* CExposure::WorkingMWMap() const { return PreviewMode() ? m_pPreviewMWMap : m_pMWMap; }

// ------------------------------------------------------------------------------------------------
// CExposureBatch

CExposureBatch::CExposureBatch() = default;
CExposureBatch::~CExposureBatch() = default;

// Creates maps only for the current mode, whereas the base class still allocates both images. The
// mode should therefore not change between allocating and using the maps.
bool CExposureBatch::Allocate() {
    if (PreviewMode()) {
        FreeBuffer(m_pPreviewWeightMap);
        m_pPreviewWeightMap = AllocMono16(m_iPreviewWidth, m_iPreviewHeight);
        if (!m_pPreviewMWMap && m_pPreviewWeightMap)
            m_pPreviewMWMap = AllocSignedMono16(m_iPreviewWidth, m_iPreviewHeight);
        if (!m_pPreviewWeightMap || !m_pPreviewMWMap) {
            ReportOutOfMemory();
            return false;
        }
    } else {
        FreeBuffer(m_pWeightMap);
        m_pWeightMap = AllocMono16(m_iWidth, m_iHeight);
        if (!m_pMWMap && m_pWeightMap) m_pMWMap = AllocSignedMono16(m_iWidth, m_iHeight);
        if (!m_pWeightMap || !m_pMWMap) {
            ReportOutOfMemory();
            return false;
        }
    }
    return IExposure::Allocate();
}

// Unlike CExposure::Clear, this zeroes on every call and includes the weight map, so a reused
// batch exposure starts without values from the picture before. Both map types have two bytes per
// sample.
void CExposureBatch::Clear() {
    if (PreviewMode()) {
        const size_t n = size_t(m_iPreviewWidth) * size_t(m_iPreviewHeight);
        if (m_pPreviewWeightMap) std::memset(m_pPreviewWeightMap, 0, n * 2);
        if (m_pPreviewMWMap) std::memset(m_pPreviewMWMap, 0, n * 2);
    } else {
        const size_t n = size_t(m_iWidth) * size_t(m_iHeight);
        if (m_pWeightMap) std::memset(m_pWeightMap, 0, n * 2);
        if (m_pMWMap) std::memset(m_pMWMap, 0, n * 2);
    }
}

bool CExposureBatch::Load(const QString& path, FIBITMAP* bitmap) {
    if (!bitmap) return false;
    m_strFilePath = path;
    m_strFileName = FileNameFromPath(path);
    m_iWidth = int(FreeImage_GetWidth(bitmap));
    m_iHeight = int(FreeImage_GetHeight(bitmap));
    // The preview has a fixed size of 0.1 megapixels here, independent of the user's preview
    // setting.
    PreviewSizeFor(m_iWidth, m_iHeight, 0.1f, &m_iPreviewWidth, &m_iPreviewHeight);
    return true;
}

// Does not allocate, unlike CExposure::Prepare. The mean luminance comes from the small preview,
// which costs far less than the full image but requires the preview to be filled once Preprocess
// returns.
bool CExposureBatch::Prepare(FIBITMAP* bitmap, float previewLuminance) {
    if (!Preprocess(&bitmap, previewLuminance)) return false;
    m_fAvgLuminance = SeriesMeanLuminance(m_iPreviewWidth, m_iPreviewHeight, m_pPreviewImage);
    return true;
}
