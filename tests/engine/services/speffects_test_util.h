// A small selective-effects record for the effect kernel tests: an image, its original, one mask
// of its own resolution and the column and row maps, with the reference helpers the tests share.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/mp_types.h"
#include "services/mp_speffects.h"

struct SPCase {
    int width, height, maskWidth, maskHeight;
    std::vector<u16> image, original, mask, luminance;
    std::vector<u32> columns, rows;
    std::unique_ptr<SPEffectsParams> params;

    SPCase(int w, int h, int mw, int mh)
        : width(w), height(h), maskWidth(mw), maskHeight(mh), image((size_t)w * h * 3), original((size_t)w * h * 3),
          mask((size_t)mw * mh), luminance((size_t)w * h), columns((size_t)w), rows((size_t)h),
          params(std::make_unique<SPEffectsParams>()) {
        // Nearest mask pixel of each image pixel, in double precision (the same for these sizes).
        for (int x = 0; x < w; ++x) columns[(size_t)x] = (u32)((long long)mw * x / w);
        for (int y = 0; y < h; ++y) rows[(size_t)y] = (u32)((long long)mh * y / h);
        SPEffectsParams& p = *params;
        p.width = (u32)w;
        p.height = (u32)h;
        p.mask_width = (u32)mw;
        p.mask_height = (u32)mh;
        p.unprocessed = original.data();
        p.source = image.data();
        p.destination = image.data();
        p.brush_x = p.brush_y = -1;
    }
    // Points the record at the current buffers (after an assignment that replaced them).
    SPEffectsParams* Bind() {
        params->unprocessed = original.data();
        params->source = params->destination = image.data();
        return params.get();
    }
    // Puts the mask into effect slot `slot` with the intensity.
    SPEffectsParams* Slot(int slot, float intensity) {
        Bind();
        params->fx_mask[slot] = mask.data();
        params->fx_active[slot] = 1;
        params->fx_intensity[slot] = intensity;
        return params.get();
    }
    u16 MaskAt(int x, int y) const { return mask[(size_t)rows[(size_t)y] * maskWidth + columns[(size_t)x]]; }
    const u16* Pixel(int x, int y) const { return image.data() + ((size_t)y * width + x) * 3; }
    void SetPixel(std::vector<u16>& img, int x, int y, u16 r, u16 g, u16 b) const {
        u16* p = img.data() + ((size_t)y * width + x) * 3;
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
};

// The weights of a mask sample m under a strength s, written out as the effects define them.
inline float SPRefA(int m, int s) { return (float)((int32_t)(m * s) >> 14) * (1.0f / 65535.0f); }
inline int SPRefW(int m, int s) { return (int32_t)(m * s) >> 16; }
inline int SPRefS(float intensity) { return (int)(intensity * 16384.0f); }
inline float SPRefN(int v) { return (float)v * (1.0f / 65535.0f); }
inline int SPRefClampI(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float SPRefClampF(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
