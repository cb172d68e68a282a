// Small synthetic RGB48 textures for the effect filters that read texture slots.
#pragma once

#include <functional>

#include "../filter_test_util.h"

// Loads an RGB48 texture of w x h into `slot` with the samples value(x, y, channel).
inline void EffectTextureFill(int slot, int w, int h, const std::function<int(int x, int y, int c)>& value) {
    MP_LoadTexture(slot, w, h, 6, 0);
    u16* px = static_cast<u16*>(MP_GetTexturePixels(slot));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) px[((size_t)y * w + x) * 3 + c] = (u16)value(x, y, c);
}

// A noisy texture that differs from slot to slot.
inline void EffectTextureNoise(int slot, int w = 24, int h = 18) {
    EffectTextureFill(slot, w, h, [slot](int x, int y, int c) {
        return (int)(((u32)(x * 37 + y * 91 + c * 53 + slot * 7) * 2654435761u) >> 16);
    });
}
