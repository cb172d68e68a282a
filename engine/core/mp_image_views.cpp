/*
 * Draws four preview images into caller-supplied 32-bit buffers. The mask, texture and sequence
 * frame views validate their input, fill an MP_DisplayJobContext and hand rows to a band function,
 * which computes each output pixel on its own from a source position. The film strip is instead
 * composed in a private 16-bit buffer and converted in one go at the end. The mask, texture and
 * film strip views hold the engine mutex from before their engine lookups until drawing is done.
 * Contexts and extras live on the caller's stack, so the band runners must not return before their
 * bands have finished.
 */
#include "core/mp_image_views.h"

#include <QMutexLocker>
#include <algorithm>
#include <memory>
#include <new>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_display.h"
#include "core/mp_helpers.h"
#include "core/mp_regions.h"
#include "core/mp_resample.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"

namespace {

constexpr u32 kImgViewAlpha = 0xFF000000u;

// Channels are not masked, so each must already be 0..255; a larger value would spill into its
// neighbour.
inline u32 argb8(u32 r, u32 g, u32 b) { return kImgViewAlpha | (r << 16) | (g << 8) | b; }

// Paints only outside the rectangle, leaving its pixels for the band functions to write. Needs 0
// <= x0 <= x1 <= viewW, because the side fills run straight from those offsets. Alpha is forced to
// 255 whatever the configured colour holds.
void fillAroundRect(u32* dst, int viewW, int viewH, int x0, int y0, int x1, int y1) {
    const u32 bg = kImgViewAlpha | ((u32)MP_UI_GetBackgroundColor() & 0xFFFFFFu);
    for (int y = 0; y < viewH; ++y) {
        u32* row = dst + (size_t)y * viewW;
        if (y < y0 || y >= y1) {
            std::fill(row, row + viewW, bg);
        } else {
            std::fill(row, row + x0, bg);
            std::fill(row + x1, row + viewW, bg);
        }
    }
}

// Sample position of rectangle offset (i, j): (i * srcW / (w + 1), j / (h + 1) * srcH).
inline float sampleX(const MP_DisplayJobContext& c, int i) {
    // Dividing by w + 1 keeps the last position inside the source: with 100 source columns and a
    // rectangle 99 wide, offset 98 gives 98. This multiplies first while sampleY divides first, so
    // their float rounding can differ.
    return (float)i * (float)c.srcWidth / (float)(c.rectWidth + 1);
}
inline float sampleY(const MP_DisplayJobContext& c, int j) {
    return (float)j / (float)(c.rectHeight + 1) * (float)c.srcHeight;
}

// ---- Geometry painter -----------------------------------------------------------------------

void maskBand(TaskFuncParams job) {
    const MP_DisplayJobContext& c = *static_cast<const MP_DisplayJobContext*>(job.context);
    const Params* params = job.params;
    // Slot 0 says whether geometry was passed, slot 1 holds the opacity as 0..256;
    // MP_UI_RenderMaskView fills both.
    const bool haveGeometry = c.i[0] != 0;
    const u32 a = (u32)c.i[1];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const int j = y - c.top;
        const float sy = sampleY(c, j);
        u32* out = c.dst + (size_t)y * c.dstRowLength;
        for (int x = c.left; x < c.right; ++x) {
            const int i = x - c.left;
            u32 s[3];
            MP_SampleBilinearRGB16ToU32Clamp(sampleX(c, i), sy, c.srcWidth, c.srcHeight, c.src, s);
            if (!haveGeometry) {
                out[x] = argb8(s[0] >> 8, s[1] >> 8, s[2] >> 8);
            } else if (!params->geometry_needed) {
                // Shifting by 17 instead of 16 halves the brightness: a full sample of 65535 gives
                // 127 at a = 0, 63 at a = 128 and 0 at a = 256.
                out[x] = argb8(((256 - a) * s[0]) >> 17, ((256 - a) * s[1]) >> 17, ((256 - a) * s[2]) >> 17);
            } else {
                const float wgt = MP_CalcGeometryMethodOpacity(i, j, c.rectWidth, c.rectHeight, 0, params);
                // The weight is scaled to the sample range and multiplied by a, so it complements
                // the (256 - a) share of the image. The sum never exceeds 256 * 65535, which fits
                // 32 bits and comes out as at most 127.
                const u32 W = (u32)(MP_ClampF(wgt, 0.0f, 1.0f) * 65535.0f) * a;
                out[x] = argb8(((256 - a) * s[0] + W) >> 17, ((256 - a) * s[1] + W) >> 17, ((256 - a) * s[2] + W) >> 17);
            }
        }
    }
}

// ---- Texture thumbnail ----------------------------------------------------------------------

struct TextureExtra {
    const void* pixels;
    int bytesPerPixel;
    int kind;
};

void textureBand(TaskFuncParams job) {
    const MP_DisplayJobContext& c = *static_cast<const MP_DisplayJobContext*>(job.context);
    const TextureExtra& t = *static_cast<const TextureExtra*>(c.extra);
    // Three bytes per pixel means 8-bit RGB; any other size is read as 16-bit RGB.
    const bool eight = t.bytesPerPixel == 3;
    const u8* p8 = static_cast<const u8*>(t.pixels);
    const u16* p16 = static_cast<const u16*>(t.pixels);
    const int W = c.srcWidth, H = c.srcHeight;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const float sy = sampleY(c, y - c.top);
        u32* out = c.dst + (size_t)y * c.dstRowLength;
        for (int x = c.left; x < c.right; ++x) {
            const float sx = sampleX(c, x - c.left);
            if (t.kind == 0) {
                const int g = (eight ? MP_SampleBilinearGreen8ToInt(sx, sy, W, H, p8)
                                     : MP_SampleBilinearGreen16ToInt(sx, sy, W, H, p16)) >> 8;
                out[x] = kImgViewAlpha | ((u32)g * 0x010101u);
                continue;
            }
            u32 s[3];
            if (eight)
                MP_SampleNearestRGB8ToU16(sx, sy, W, H, p8, s);
            else
                MP_SampleNearestRGB16(sx, sy, W, H, p16, s);
            if (t.kind == 2) {
                // Compresses the range around mid grey: 0 becomes 63 and 65535 becomes 191.
                out[x] = argb8((s[0] + 32767) >> 9, (s[1] + 32767) >> 9, (s[2] + 32767) >> 9);
            } else if (t.kind == 3) {
                // The sum of two 16-bit samples shifted by 9 is their average in 8 bits: 131070
                // gives 255.
                out[x] = kImgViewAlpha | (((s[0] + s[1]) >> 9) * 0x010101u);
            } else if (s[0] >= 65280 && s[1] == 0 && s[2] >= 65280) {
                // Uses view coordinates, not rectangle offsets, so the pattern does not move with
                // the image. Pixels (0,0) and (8,8) get 47, pixel (8,0) gets 79.
                const bool same = ((x & 15) < 8) == ((y & 15) < 8);
                out[x] = kImgViewAlpha | ((same ? 47u : 79u) * 0x010101u);
            } else {
                out[x] = argb8(s[0] >> 8, s[1] >> 8, s[2] >> 8);
            }
        }
    }
}

// ---- Sequence frame -------------------------------------------------------------------------

struct SequenceExtra {
    // Both images and both weight maps come before the ghost maps, unlike the parameter order of
    // MP_UI_RenderSequenceFrame; its positional initialiser depends on this order.
    const u16 *imageA, *weightA, *imageB, *weightB;
    const i16 *ghostA, *ghostB;
    int outW, a, s;
};

void sequenceBand(TaskFuncParams job) {
    const MP_DisplayJobContext& c = *static_cast<const MP_DisplayJobContext*>(job.context);
    const SequenceExtra& e = *static_cast<const SequenceExtra*>(c.extra);
    const int a = e.a, s = e.s;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        // The cap at the last row catches float rounding that would otherwise read past the
        // source.
        const int sy = std::min(MP_SafeTrunc((float)y / (float)c.rectHeight * (float)c.srcHeight), c.srcHeight - 1);
        u32* out = c.dst + (size_t)y * e.outW;
        for (int x = 0; x < e.outW; ++x) {
            const int sx = std::min(MP_SafeTrunc((float)x * (float)c.srcWidth / (float)e.outW), c.srcWidth - 1);
            const size_t k = (size_t)sy * c.srcWidth + sx;
            // Adding 32768 maps the signed ghost value onto table indices 0..65535. The floor at 0
            // keeps a negative sum from turning into a negative gain.
            const int gA = std::max((int)e.weightA[k] + 2 * (int)MP_HDRResponseTable[32768 + e.ghostA[k]], 0);
            const int gB = std::max((int)e.weightB[k] + 2 * (int)MP_HDRResponseTable[32768 + e.ghostB[k]], 0);
            const long long g = ((long long)(256 - a) * gA + (long long)a * gB) >> 16;
            // Turns the blended weight into a gain where 256 means unchanged: g = 171 gives 256,
            // and g = 255 gives 382, about one and a half times as bright.
            const long long k2 = (3 * g) >> 1;
            u32 ch[3];
            for (int q = 0; q < 3; ++q) {
                const long long C = ((long long)e.imageA[k * 3 + q] * (256 - a) + (long long)e.imageB[k * 3 + q] * a) >> 8;
                // Mixes the plain and the weighted colour by s. For C = 32768 and a gain of 382, s
                // = 0 gives 128 and s = 255 gives 190. Bright pixels can pass 255, hence the cap
                // below.
                const long long v = ((256 - s) * C + s * ((C * k2) >> 8)) >> 16;
                ch[q] = (u32)std::min<long long>(v, 255);
            }
            out[x] = argb8(ch[0], ch[1], ch[2]);
        }
    }
}

}  // namespace

int MP_UI_RenderMaskView(int viewW, int viewH, u32* dst, int imgW, int imgH, const u16* image, const float* geometry,
                         int count, float opacity) {
    if (MP_UI_GetProcessState() || !dst || !image) return 0;
    int x0, y0, x1, y1;
    if (!MP_UI_CalcFitRectPixels(viewW, viewH, imgW, imgH, &x0, &y0, &x1, &y1)) return 0;
    const int w = x1 - x0, h = y1 - y0;
    QMutexLocker guard(&MP_EngineMutex());
    std::unique_ptr<Params> params(new (std::nothrow) Params);
    if (!params) return 0;
    MP_ClearParams(params.get());
    // A negative count copies nothing and a large one stops at the table size; entries not copied
    // keep what MP_ClearParams left.
    if (geometry) std::copy(geometry, geometry + std::clamp(count, 0, MP_MAX_PARAMETERSETS), params->p[0]);
    // Runs before the first write to dst, so a failure leaves the view untouched. The sets are
    // prepared for the w x h rectangle, matching the rectangle offsets maskBand passes for each
    // pixel.
    if (w > 0 && h > 0 && geometry && MP_PrepareGeometrySets(w, h, 0, params.get()) != MP_SUCCESS) return 0;
    fillAroundRect(dst, viewW, viewH, x0, y0, x1, y1);
    if (w < 1 || h < 1) return 1;
    MP_DisplayJobContext c = MP_DisplayFitContext(x0, y0, x1, y1, imgW, imgH, viewW, dst);
    c.src = image;
    c.i[0] = geometry ? 1 : 0;
    // The scale is 256, not 255, so that full opacity removes the image share completely in
    // maskBand.
    c.i[1] = (int)(MP_ClampF(opacity, 0.0f, 1.0f) * 256.0f);
    TaskFuncParams templ{};
    templ.context = &c;
    templ.params = params.get();
    // Display bands with a Params record: the runner keeps the template's params pointer.
    MP_RunOwnBands(
        [](TaskFuncParams job) {
            // The runner counts rows from 0 to h, while maskBand expects view rows. With the
            // rectangle's top at 40, band 0..10 becomes 40..50.
            const MP_DisplayJobContext& ctx = *static_cast<const MP_DisplayJobContext*>(job.context);
            job.ystart += (u32)ctx.top;
            job.yend += (u32)ctx.top;
            maskBand(job);
        },
        templ, h);
    return 1;
}

int MP_UI_RenderTextureThumbnail(int viewW, int viewH, u32* dst, int slot) {
    if (!dst || slot < 0 || slot >= MP_MAX_TEXTURESLOTS) return 0;
    QMutexLocker guard(&MP_EngineMutex());
    // The pixel pointer is borrowed from the engine, so it is fetched and used under the same
    // lock.
    TextureExtra t{MP_GetTexturePixels(slot), MP_GetTextureBytesPerPixel(slot), MP_GetTextureKind(slot)};
    const int texW = MP_GetTextureWidth(slot), texH = MP_GetTextureHeight(slot);
    if (!t.pixels || t.bytesPerPixel < 1) return 0;
    int x0, y0, x1, y1;
    if (!MP_UI_CalcFitRectPixels(viewW, viewH, texW, texH, &x0, &y0, &x1, &y1)) return 0;
    fillAroundRect(dst, viewW, viewH, x0, y0, x1, y1);
    MP_DisplayJobContext c = MP_DisplayFitContext(x0, y0, x1, y1, texW, texH, viewW, dst);
    c.extra = &t;
    if (x1 > x0) MP_RunDisplayBands(textureBand, y0, y1, 0, &c);
    return 1;
}

int MP_UI_RenderSequenceFrame(int srcW, int srcH, const u16* imageA, const u16* weightA, const i16* ghostA,
                              const u16* imageB, const u16* weightB, const i16* ghostB, int outW, int outH, u32* dst,
                              float position, float strength, int /*displayMode*/, int fadeMode) {
    if (!imageA || !weightA || !ghostA || !imageB || !weightB || !ghostB || !dst) return -2;
    if (srcW < 1 || srcH < 1 || outW < 1 || outH < 1) return 0;
    SequenceExtra e{imageA, weightA, imageB, weightB, ghostA, ghostB, outW, 0, 0};
    // Reaching 256 lets position 1 show exposure B alone. Without smooth fading, a is either 0 or
    // 256, so one exposure drops out entirely.
    e.a = fadeMode == 1 ? std::clamp(MP_SafeTrunc(position * 256.0f), 0, 256) : (position < 0.5f ? 0 : 256);
    // Strength stops at 255, so even at full strength 1/256 of the unweighted colour remains.
    e.s = std::clamp(MP_SafeTrunc(strength * 255.0f), 0, 255);
    MP_DisplayJobContext c{};
    c.srcWidth = srcW;
    c.srcHeight = srcH;
    c.rectHeight = outH;
    c.dst = dst;
    c.extra = &e;
    MP_RunDisplayBands(sequenceBand, 0, outH, 0, &c);
    return 0;
}

int MP_UI_RenderSequenceImage(int frameW, int frameH, int stripW, int stripH, int count, const u16* const* frames,
                              u32* dst, int blend) {
    if (!dst || !frames) return -2;
    if (frameW < 1 || frameH < 1 || stripW < 1 || stripH < 1 || count < 1) return 0;
    // Thumbnails fill the strip height and keep the frame's proportions: 1920 x 1080 frames in a
    // strip 90 high are 160 wide. Very narrow frames still get one column.
    const int thumbW = std::max(MP_SafeTrunc((float)stripH * (float)frameW / (float)frameH), 1);
    const size_t thumbSamples = (size_t)thumbW * stripH * 3;
    std::unique_ptr<u16[]> strip(new (std::nothrow) u16[(size_t)stripW * stripH * 3]);
    std::unique_ptr<u16[]> thumbA(new (std::nothrow) u16[thumbSamples]);
    std::unique_ptr<u16[]> thumbB(new (std::nothrow) u16[thumbSamples]);
    if (!strip || !thumbA || !thumbB) return -1;
    constexpr u16 kStripGrey = 11776;
    std::fill(strip.get(), strip.get() + (size_t)stripW * stripH * 3, kStripGrey);

    QMutexLocker guard(&MP_EngineMutex());
    auto thumbnail = [&](int frame, u16* out) {
        if (!frames[frame]) return false;
        MP_MT_ResampleRGB48((float)thumbW, (float)stripH, (float)thumbW, (float)frameW, (float)frameH, 0.0f, 0.0f,
                            (float)frameW, (float)frameH, frames[frame], out);
        return true;
    };
    const int n = std::max(stripW / thumbW, 1);
    for (int k = 0; k < n; ++k) {
        // Spreads the thumbnails so that the first starts at 0 and the last ends at the right
        // edge. A 1000-wide strip with 160-wide thumbnails holds 6, starting 168 apart, with 8
        // grey columns between them. A single thumbnail starts at 0.
        const int xk = MP_SafeTrunc((float)k / (float)std::max(n - 1, 1) * (float)(stripW - thumbW));
        bool have;
        if (blend) {
            // The thumbnail's left edge picks a fractional frame. With 11 frames, xk = 336 and a
            // 1000-wide strip, f is 3.36, which mixes frames 3 and 4 with q = 92. The caps on i0
            // and i1 keep a single frame blending with itself.
            const float f = (float)std::max(count - 1, 1) * (float)xk / (float)stripW;
            const int i0 = std::min(MP_SafeTrunc(f), count - 1), i1 = std::min(MP_SafeTrunc(f) + 1, count - 1);
            const u32 q = (u32)std::clamp(MP_SafeTrunc((f - (float)i0) * 256.0f), 0, 256);
            // One missing neighbour is enough to skip the whole thumbnail.
            have = thumbnail(i0, thumbA.get()) && thumbnail(i1, thumbB.get());
            if (have)
                for (size_t i = 0; i < thumbSamples; ++i)
                    thumbA[i] = (u16)(((u32)thumbB[i] * q + (u32)thumbA[i] * (256 - q)) >> 8);
        } else {
            const int frame = std::min(MP_SafeTrunc((float)xk * (float)count / (float)stripW), count - 1);
            have = thumbnail(std::max(frame, 0), thumbA.get());
        }
        if (!have) continue;
        // Clips a thumbnail that is wider than the strip.
        const int first = std::max(xk, 0), last = std::min(xk + thumbW, stripW);
        for (int r = 0; r < stripH; ++r)
            for (int col = first; col < last; ++col)
                std::copy_n(thumbA.get() + ((size_t)r * thumbW + (col - xk)) * 3, 3,
                            strip.get() + ((size_t)r * stripW + col) * 3);
    }
    // Covers seven rows at each edge, working inward from both sides at once; r < stripH limits
    // this on very low strips.
    for (int r = 0; r <= 6 && r < stripH; ++r)
        for (int row : {r, stripH - 1 - r}) {
            if (row < 0 || row >= stripH) continue;
            u16* p = strip.get() + (size_t)row * stripW * 3;
            for (int col = 0; col < stripW; ++col) {
                // Holes are columns 2 to 5 of every 8 in the outer six rows. They are left
                // unpainted, so the thumbnail shows through; the seventh row is solid grey and
                // closes them off.
                const bool hole = r < 6 && (col & 7) >= 2 && (col & 7) < 6;
                if (!hole) std::fill_n(p + (size_t)col * 3, 3, kStripGrey);
            }
        }
    MP_MT_ConvertRGB48ToARGB32(stripW, stripH, strip.get(), dst);
    return 0;
}
