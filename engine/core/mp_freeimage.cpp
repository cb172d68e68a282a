/*
 * Moves pixels between FreeImage bitmaps, whose scanlines run bottom-up, and packed top-down RGB
 * images, so every bitmap worker flips the row order. An entry point checks type, size and pitch
 * before it touches pixels, fills a job record on its stack and runs a worker over the rows. The
 * MP_MT_ bitmap readers hold the engine guard and use bands; their plain twins run the same code
 * on the calling thread without the guard. Blending works on two plain images and involves no
 * bitmap.
 */
#include "core/mp_freeimage.h"
#include "core/mp_tasks.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_settings.h"

namespace {

// Shared by several workers: each routine sets only the fields its worker reads, and the rest stay
// zero. For blending, dst is an input as well as the output.
struct BitmapJob {
    int width, height, pitch;
    FIBITMAP* dib;
    const u16* src16;
    const float* srcF;
    u16* dst;
    float min, max, exponent, gamma;
    int factor;  // 13-bit blend factor
    int bytesPerPixel;
};

// The bitmap is of the given FreeImage type (and, for standard bitmaps, 24 or 32 bits) and at
// least width x height pixels.
bool bitmapFits(FIBITMAP* dib, int width, int height, FREE_IMAGE_TYPE type) {
    // The null test must come first, since the FreeImage calls after it use the bitmap.
    if (!dib || width < 1 || height < 1 || FreeImage_GetImageType(dib) != type) return false;
    // A bitmap loaded as header only has a type and a size but no pixels to read.
    if (!FreeImage_HasPixels(dib)) return false;
    // A larger bitmap is accepted. The workers then use its lowest `height` scanlines and the left
    // `width` pixels.
    if ((int)FreeImage_GetWidth(dib) < width || (int)FreeImage_GetHeight(dib) < height) return false;
    if (type == FIT_BITMAP) {
        const unsigned bpp = FreeImage_GetBPP(dib);
        if (bpp != 24 && bpp != 32) return false;
    }
    return true;
}

// A pitch given by the caller must reach from one scanline to the next within the bitmap.
bool pitchFits(FIBITMAP* dib, int width, int pitch, int bytesPerPixel) {
    // The lower bound stops rows from overlapping, and the upper one keeps the last row inside the
    // bitmap. At 101 pixels of 6 bytes the pitch must be at least 606, while FreeImage itself pads
    // the row to 608.
    return pitch >= width * bytesPerPixel && (unsigned)pitch <= FreeImage_GetPitch(dib);
}

// Job rows are scanlines here, and the flip is on the output side: with height 4, scanline 0 lands
// in image row 3. Each scanline has its own output row, so bands never write the same memory.
void bitmap48Worker(TaskFuncParams job) {
    const BitmapJob* c = static_cast<const BitmapJob*>(job.context);
    const BYTE* bits = FreeImage_GetBits(c->dib);
    const size_t rowLen = (size_t)c->width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y)
        std::memcpy(c->dst + (size_t)(c->height - 1 - (int)y) * rowLen, bits + (size_t)y * c->pitch,
                    rowLen * sizeof(u16));
}

// Job rows are image rows here, so the flip is on the scanline side instead.
void bitmap24Worker(TaskFuncParams job) {
    const BitmapJob* c = static_cast<const BitmapJob*>(job.context);
    const int b = c->bytesPerPixel;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const BYTE* s = FreeImage_GetScanLine(c->dib, c->height - 1 - (int)y);
        u16* out = c->dst + (size_t)y * c->width * 3;
        for (int x = 0; x < c->width; ++x, out += 3) {
            // Bytes 2, 1, 0 become samples 0, 1, 2. The byte goes into the top half, so 0xFF
            // becomes 0xFF00, and taking the top byte again gives back the original value.
            out[0] = (u16)(s[b * x + 2] << 8);
            out[1] = (u16)(s[b * x + 1] << 8);
            out[2] = (u16)(s[b * x] << 8);
        }
    }
}

void floatBitmapWorker(TaskFuncParams job) {
    const BitmapJob* c = static_cast<const BitmapJob*>(job.context);
    const BYTE* bits = FreeImage_GetBits(c->dib);
    const float range = c->max - c->min;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const float* s = reinterpret_cast<const float*>(bits + (size_t)y * c->pitch);
        u16* out = c->dst + (size_t)(c->height - 1 - (int)y) * c->width * 3;
        for (int i = 0; i < c->width * 3; ++i) {
            // Stretches min..max to 0..1 before the power. With min 0, max 4 and exponent 0.5, a
            // sample of 1 becomes 0.25, then 0.5, and is stored as 32767.
            float v = std::pow((s[i] - c->min) / range, c->exponent) * 65535.0f;
            v = v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f;  // NaN becomes 0
            out[i] = (u16)v;
        }
    }
}

// Uses the gamma itself as the exponent, where the float reader uses the inverse of gamma plus a
// range term. Job rows are scanlines, so the source row is the flipped one.
void rgb48ToFloatWorker(TaskFuncParams job) {
    const BitmapJob* c = static_cast<const BitmapJob*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        float* out = reinterpret_cast<float*>(FreeImage_GetScanLine(c->dib, (int)y));
        const u16* s = c->src16 + (size_t)(c->height - 1 - (int)y) * c->width * 3;
        for (int i = 0; i < c->width * 3; ++i) out[i] = std::pow((float)s[i] * MP_U16_TO_F, c->gamma);
    }
}

void floatToFloatWorker(TaskFuncParams job) {
    const BitmapJob* c = static_cast<const BitmapJob*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        float* out = reinterpret_cast<float*>(FreeImage_GetScanLine(c->dib, (int)y));
        const float* s = c->srcF + (size_t)(c->height - 1 - (int)y) * c->width * 3;
        // Nothing is clamped, so with a positive gamma values above 1 stay above 1.
        for (int i = 0; i < c->width * 3; ++i) out[i] = std::pow(s[i], c->gamma);
    }
}

// Works on raw scanline memory, so no FreeImage bitmap is needed. height is the number of rows in
// the current call, not that of the full picture.
struct FillJob {
    int width, height;
    const u16* src;
    BYTE* bits;
    size_t pitch;
};

// Job rows are image rows (top-down); image row y is scanline height - 1 - y.
void fill48Worker(TaskFuncParams job) {
    const FillJob* c = static_cast<const FillJob*>(job.context);
    // Only these samples are copied; padding bytes up to the pitch keep their old content.
    const size_t rowLen = (size_t)c->width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y)
        std::memcpy(c->bits + (size_t)(c->height - 1 - (int)y) * c->pitch, c->src + (size_t)y * rowLen,
                    rowLen * sizeof(u16));
}

void fill24Worker(TaskFuncParams job) {
    const FillJob* c = static_cast<const FillJob*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* s = c->src + (size_t)y * c->width * 3;
        BYTE* line = c->bits + (size_t)(c->height - 1 - (int)y) * c->pitch;
        for (int x = 0; x < c->width; ++x, s += 3, line += 3) {
            // The FI_RGBA constants give the byte position of each channel in FreeImage's own
            // order, so no order is fixed here.
            line[FI_RGBA_RED] = (BYTE)(s[0] >> 8);
            line[FI_RGBA_GREEN] = (BYTE)(s[1] >> 8);
            line[FI_RGBA_BLUE] = (BYTE)(s[2] >> 8);
        }
    }
}

void blendWorker(TaskFuncParams job) {
    const BitmapJob* c = static_cast<const BitmapJob*>(job.context);
    const size_t rowLen = (size_t)c->width * 3;
    const long long q = c->factor;
    const u16* a = c->src16 + job.ystart * rowLen;
    u16* b = c->dst + job.ystart * rowLen;
    for (size_t i = 0, n = (job.yend - job.ystart) * rowLen; i < n; ++i) {
        // Moves from source towards result by q / 8192: a = 1000, b = 3000 and q = 2048 give 1500.
        // The 64-bit product leaves room for large factors, and the clamp is needed because a
        // factor outside 0..1 can leave the sample range.
        long long v = a[i] + ((((long long)b[i] - a[i]) * q) >> 13);
        b[i] = (u16)(v < 0 ? 0 : (v > 65535 ? 65535 : v));
    }
}

}  // namespace

namespace {

// Runs the rows of a conversion in bands on the pool, or all of them on this thread.
void runRows(MP_TaskFunc worker, const TaskFuncParams& templ, int height, bool threaded) {
    if (threaded) {
        MP_RunBandsComplete(worker, templ, height);
        return;
    }
    // Presents the picture as job 0 of 1, so a worker cannot tell this path from a single band.
    TaskFuncParams all = templ;
    all.ystart = 0;
    all.yend = (u32)height;
    all.jobindex = 0;
    all.jobcount = 1;
    worker(all);
}

int convertBitmap48(int width, int height, FIBITMAP* dib, int pitch, u16* dst, bool threaded) {
    // Null pointers are tested before the format so that they get their own error code.
    if (!dst || !dib) return MP_ZEROPOINTER;
    if (!bitmapFits(dib, width, height, FIT_RGB16) || !pitchFits(dib, width, pitch, 6)) return MP_WRONGFORMAT;
    BitmapJob c{};
    c.width = width;
    c.height = height;
    c.pitch = pitch;
    c.dib = dib;
    c.dst = dst;
    TaskFuncParams t{};
    t.context = &c;
    runRows(bitmap48Worker, t, height, threaded);
    return MP_SUCCESS;
}

int convertBitmap24(int width, int height, FIBITMAP* dib, u16* dst, bool threaded) {
    if (!dst || !dib) return MP_ZEROPOINTER;
    if (!bitmapFits(dib, width, height, FIT_BITMAP)) return MP_WRONGFORMAT;
    BitmapJob c{};
    c.width = width;
    c.height = height;
    c.dib = dib;
    c.dst = dst;
    // Bytes per row without padding divided by pixels: 3 for 24 bits, 4 for 32. The width cannot
    // be 0 here, as bitmapFits has required at least `width` pixels.
    c.bytesPerPixel = (int)(FreeImage_GetLine(dib) / FreeImage_GetWidth(dib));
    TaskFuncParams t{};
    t.context = &c;
    runRows(bitmap24Worker, t, height, threaded);
    return MP_SUCCESS;
}

// Changes the caller's bitmap: negative, NaN and infinite samples are replaced in place. This scan
// must be complete before the bands start, because they need the final minimum and maximum.
int convertFloatBitmap(int width, int height, FIBITMAP* dib, int pitch, u16* dst, bool threaded) {
    if (!dst || !dib) return MP_ZEROPOINTER;
    if (!bitmapFits(dib, width, height, FIT_RGBF) || !pitchFits(dib, width, pitch, 12)) return MP_WRONGFORMAT;
    BYTE* bits = FreeImage_GetBits(dib);
    // Non-finite samples take no part in the range: NaN and -Inf become 0, +Inf the maximum.
    float mn = 1e8f, mx = 0.0f;
    bool infinite = false;
    for (int y = 0; y < height; ++y) {
        float* s = reinterpret_cast<float*>(bits + (size_t)y * pitch);
        for (int i = 0; i < width * 3; ++i) {
            // The negated comparison catches NaN, which a plain `< 0` test would let through.
            if (!(s[i] >= 0.0f)) s[i] = 0.0f;  // negative, NaN, -Inf
            if (s[i] == INFINITY) {
                infinite = true;
                continue;
            }
            if (s[i] < mn) mn = s[i];
            if (s[i] > mx) mx = s[i];
        }
    }
    // An all-black image has both limits at 0. The maximum then becomes 0.001, so the worker does
    // not divide by 0 and every sample gives 0.
    if (mn >= mx) mx = mn + 0.001f;
    // Needs a second pass, since the maximum is known only after all samples were seen. Infinite
    // samples then take the top of the range.
    if (infinite)
        for (int y = 0; y < height; ++y) {
            float* s = reinterpret_cast<float*>(bits + (size_t)y * pitch);
            for (int i = 0; i < width * 3; ++i)
                if (s[i] == INFINITY) s[i] = mx;
        }
    const float range = mx - mn;
    // Wide ranges get a larger gamma, which lifts dark parts. A range of 1000 adds about 2.07, so
    // a gamma of 2.2 gives an exponent of about 0.234. At a range of 1 the formula gives 0, so
    // there is no jump at the threshold.
    const float add = range > 1.0f ? (float)std::log(std::log((double)range) + 1.0) : 0.0f;
    if (MP_UI_GetDebugOutput()) MP_DebugPrintf("Min: %f | Max: %f -> add: %f\r\n", mn, mx, add);
    BitmapJob c{};
    c.width = width;
    c.height = height;
    c.pitch = pitch;
    c.dib = dib;
    c.dst = dst;
    c.min = mn;
    c.max = mx;
    c.exponent = 1.0f / (MP_UI_GetGamma() + add);
    TaskFuncParams t{};
    t.context = &c;
    runRows(floatBitmapWorker, t, height, threaded);
    return MP_SUCCESS;
}

}  // namespace

// src and bits point to the start of the full image and the full bitmap, not to the rows of this
// call. A picture can therefore be filled in several strips.
int MP_MT_FillBitmapRowsFromRGB48(int width, int height, int firstRow, int rowCount, const u16* src, BYTE* bits,
                                  unsigned pitch, int bytesPerPixel) {
    if (!src || !bits) return MP_ZEROPOINTER;
    if (bytesPerPixel != 3 && bytesPerPixel != 6) return MP_WRONGFORMAT;
    // Compares with height - rowCount because firstRow + rowCount could overflow.
    if (width < 1 || height < 1 || firstRow < 0 || rowCount < 0 || firstRow > height - rowCount) return MP_WRONGFORMAT;
    if ((size_t)pitch < (size_t)width * (size_t)bytesPerPixel) return MP_WRONGFORMAT;
    if (rowCount == 0) return MP_SUCCESS;
    MP_EngineGuard guard;
    FillJob c{width, height, src + (size_t)firstRow * width * 3, nullptr, pitch};
    // The rows of this call, as a picture of rowCount rows whose last scanline is that of firstRow.
    c.height = rowCount;
    // For height 100, firstRow 20 and rowCount 10 this skips 70 scanlines. The worker puts its row
    // 0 at scanline 9 of the strip, which is scanline 79 of the bitmap, where image row 20
    // belongs.
    c.bits = bits + (size_t)(height - firstRow - rowCount) * pitch;
    TaskFuncParams t{};
    t.context = &c;
    MP_RunBandsComplete(bytesPerPixel == 6 ? fill48Worker : fill24Worker, t, rowCount);
    return MP_SUCCESS;
}

int MP_MT_ConvertBitmap48ToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst) {
    MP_EngineGuard guard;
    return convertBitmap48(width, height, dib, pitch, dst, true);
}
// The pitch argument is ignored; the worker asks FreeImage for each scanline.
int MP_MT_ConvertBitmap24ToRGB48(int width, int height, FIBITMAP* dib, int, u16* dst) {
    MP_EngineGuard guard;
    return convertBitmap24(width, height, dib, dst, true);
}
int MP_MT_ConvertFloatBitmapToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst) {
    MP_EngineGuard guard;
    return convertFloatBitmap(width, height, dib, pitch, dst, true);
}
int MP_ConvertBitmap48ToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst) {
    return convertBitmap48(width, height, dib, pitch, dst, false);
}
int MP_ConvertBitmap24ToRGB48(int width, int height, FIBITMAP* dib, int, u16* dst) {
    return convertBitmap24(width, height, dib, dst, false);
}
int MP_ConvertFloatBitmapToRGB48(int width, int height, FIBITMAP* dib, int pitch, u16* dst) {
    return convertFloatBitmap(width, height, dib, pitch, dst, false);
}

namespace {
// The RGBF bitmap conversions: checks, then `worker` over the rows of `c` (its source set by
// the caller) with the display gamma.
int runToFloatBitmap(int width, int height, FIBITMAP* dib, const void* src, MP_TaskFunc worker, BitmapJob c) {
    // c is a copy, so filling it does not change the caller's record. src is passed only for the
    // null test; the worker reads the pointer already stored in c.
    MP_EngineGuard guard;
    if (!src || !dib) return MP_ZEROPOINTER;
    if (!bitmapFits(dib, width, height, FIT_RGBF)) return MP_WRONGFORMAT;
    c.width = width;
    c.height = height;
    c.dib = dib;
    // Read once per call, so all rows use the same gamma even if the setting changes meanwhile.
    c.gamma = MP_UI_GetGamma();
    TaskFuncParams t{};
    t.context = &c;
    MP_RunBandsComplete(worker, t, height);
    return MP_SUCCESS;
}
}  // namespace

int MP_MT_ConvertRGB48ToFloatBitmap(int width, int height, FIBITMAP* dib, const u16* src) {
    BitmapJob c{};
    c.src16 = src;
    return runToFloatBitmap(width, height, dib, src, rgb48ToFloatWorker, c);
}

int MP_MT_ConvertFloatToFloatBitmap(int width, int height, FIBITMAP* dib, const float* src) {
    BitmapJob c{};
    c.srcF = src;
    return runToFloatBitmap(width, height, dib, src, floatToFloatWorker, c);
}

// Blends in place: factor 1 leaves `result` as it is, and 0 replaces it with `source`. Invalid
// arguments do nothing, and the caller gets no error code.
void MP_MT_BlendRGB48(const u16* source, u16* result, int width, int height, float factor) {
    if (!source || !result || width < 1 || height < 1) return;
    BitmapJob c{};
    c.width = width;
    c.height = height;
    c.src16 = source;
    c.dst = result;
    // Fixed point with 13 fraction bits: 0.25 becomes 2048.
    c.factor = MP_SafeTrunc(factor * 8192.0f);
    TaskFuncParams t{};
    t.context = &c;
    MP_RunBandsComplete(blendWorker, t, height);
}
