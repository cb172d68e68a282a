// Lightning, dissolve, snow, the bulges, glass pane, waves, time of day, rainbow, offset, mirrors,
// reflection and fog pinned bit for bit: each case on an odd-sized photo-like picture gives the
// recorded output hash on 1 thread and on 8 threads, in place and with two buffers, with the wide
// vector paths on and off (the sanitizer builds run fewer of these; see TestThreadCounts and
// TestSimdLevels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "framework/mp_drivers.h"
#include "test_simd_levels.h"
#include "test_threads.h"

namespace {

struct ScenePinCase {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
    int w, h;
    int frame = 0;  // video frame of the run
};

// Glass structure (slot 2, RGB48): smooth ripples with some noise.
void scenePinGlassTexture() {
    const int w = 45, h = 37;
    MP_LoadTexture(2, w, h, 6, 0);
    u16* t = static_cast<u16*>(MP_GetTexturePixels(2));
    uint32_t r = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            r = r * 1664525u + 1013904223u;
            const int n = (int)(r >> 24) - 128;
            u16* p = t + ((size_t)y * w + x) * 3;
            p[0] = (u16)std::clamp(32768 + (int)(20000.0f * std::sin((float)x * 0.4f + (float)y * 0.1f)) + n * 20, 0,
                                   65535);
            p[1] = (u16)std::clamp(32768 + (int)(20000.0f * std::cos((float)y * 0.3f - (float)x * 0.2f)) + n * 20, 0,
                                   65535);
            p[2] = (u16)(r >> 16);
        }
}

// Flake sheet (slot 32): discs growing with the size class in the shape tiles, soft discs in the
// mask column, 0 around them.
void scenePinFlakeSheet() {
    MP_LoadTexture(32, 576, 640, 6, 0);
    u16* p = static_cast<u16*>(MP_GetTexturePixels(32));
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 576; ++x) {
            const float lx = (float)(x % 64) + 0.5f - 32.0f, ly = (float)(y % 64) + 0.5f - 32.0f;
            const float d = std::sqrt(lx * lx + ly * ly);
            const float rad = x < 512 ? 4.0f + 2.7f * (float)(y / 64) : 30.0f;
            const float v = d < rad ? 1.0f - d / rad : 0.0f;
            u16* px = p + ((size_t)y * 576 + x) * 3;
            px[0] = px[2] = (u16)(v * 60000.0f);
            px[1] = (u16)(v * 65535.0f);
        }
}

// Fog texture (slot 520, 8-bit RGB) of an odd size: hashed bytes.
void scenePinFogTexture() {
    const int w = 53, h = 41;
    MP_LoadTexture(520, w, h, 3, 0);
    u8* t = static_cast<u8*>(MP_GetTexturePixels(520));
    for (size_t i = 0; i < (size_t)w * h * 3; ++i) t[i] = (u8)(30 + ((i * 2654435761u) >> 9) % 226);
}

// The three textures, put into their slots before every run (an engine start frees them): each
// made once by its generator and copied in from then on.
void scenePinTextures() {
    struct Made {
        int slot;
        void (*make)();
    };
    static const Made made[] = {{2, scenePinGlassTexture}, {32, scenePinFlakeSheet}, {520, scenePinFogTexture}};
    struct Kept {
        int w = 0, h = 0, bytesPerPixel = 0;
        std::vector<u8> bytes;
    };
    static Kept kept[std::size(made)];
    for (size_t i = 0; i < std::size(made); ++i) {
        const int slot = made[i].slot;
        Kept& k = kept[i];
        if (k.bytes.empty()) {
            made[i].make();
            k.w = MP_GetTextureWidth(slot), k.h = MP_GetTextureHeight(slot);
            k.bytesPerPixel = MP_GetTextureBytesPerPixel(slot);
            const u8* t = static_cast<const u8*>(MP_GetTexturePixels(slot));
            k.bytes.assign(t, t + (size_t)k.w * k.h * k.bytesPerPixel);
            continue;
        }
        MP_LoadTexture(slot, k.w, k.h, k.bytesPerPixel, 0);
        std::memcpy(MP_GetTexturePixels(slot), k.bytes.data(), k.bytes.size());
    }
}

void scenePinFlash(Params* p) {
    const float s[] = {0.25f, 0.75f, 0.2f, 0.5f, 0.5f, 0.0f};
    for (int k = 0; k < 6; ++k) p->p[k][0] = s[k];
    p->p[6][0] = 0.5f, p->p[6][1] = 0.1f, p->p[6][2] = 0.5f, p->p[6][3] = 0.8f;
    p->p[7][2] = 0.31f, p->p[7][3] = 0.31f, p->p[7][4] = 0.35f;
    p->p[8][1] = 100.0f;
}

void scenePinDissolve(Params* p, float radius, float randomness, float smoothing) {
    p->p[0][0] = radius;
    p->p[1][0] = randomness;
    p->p[2][0] = smoothing;
    p->p[3][1] = 100.0f;
}

void scenePinSnow(Params* p, float density, float size, float intensity) {
    p->p[0][0] = density;
    p->p[1][0] = size;
    p->p[2][0] = intensity;
    p->p[3][1] = 100.0f;
}

// Leading sliders, a position slot (-1: none) and the layer effect's slot.
void scenePinSliders(Params* p, std::initializer_list<float> v, int position, float px, float py, int combo) {
    int k = 0;
    for (float x : v) p->p[k++][0] = x;
    if (position >= 0) p->p[position][0] = px, p->p[position][1] = py;
    p->p[combo][1] = 100.0f;
}

void scenePinWave(Params* p, float fx, float fy, float ax, float ay, float zoom, float anim) {
    scenePinSliders(p, {fx, fy, ax, ay, zoom}, -1, 0, 0, 6);
    for (int k = 0; k < 6; ++k) p->p[5][2 * k] = 0.2f * (float)k, p->p[5][2 * k + 1] = k < 3 ? 1.0f : 0.4f;
    p->anim_count = anim;
}

void scenePinDaytime(Params* p, float hour) {
    p->p[0][0] = hour;
    for (int k = 0; k < 6; ++k) p->p[1][2 * k] = 0.2f * (float)k, p->p[1][2 * k + 1] = 0.2f * (float)k;
    p->p[2][1] = 100.0f;
}

// The time of day with a flat masking curve at `level`: every luminance gets the same weight.
void scenePinDaytimeFlat(Params* p, float hour, float level) {
    scenePinDaytime(p, hour);
    for (int k = 0; k < 6; ++k) p->p[1][2 * k + 1] = level;
}

void scenePinRainbow(Params* p, float intensity, float radius, float cy) {
    const float s[] = {intensity, radius, 0.4f, 0.1f, 0.9f};
    for (int k = 0; k < 5; ++k) p->p[k][0] = s[k];
    p->p[5][0] = 0.45f, p->p[5][1] = cy;
    p->p[6][1] = 100.0f;
}

void scenePinReflection(Params* p, float intensity, float refraction, float horizon) {
    scenePinSliders(p, {intensity, 0.25f, refraction}, 3, 0.5f, horizon, 4);
}

void scenePinFog(Params* p, float width, float brightness) {
    scenePinSliders(p, {0.0f, width, 0.8f, brightness}, -1, 0, 0, 6);
    p->p[4][0] = 0.1f, p->p[4][1] = 0.85f, p->p[4][2] = 0.9f, p->p[4][3] = 0.35f;
    p->p[5][2] = 0.9f, p->p[5][3] = 0.8f, p->p[5][4] = 0.7f;
}

void scenePinFogLine(Params* p, float width, float x1, float y1, float x2, float y2) {
    scenePinFog(p, width, 0.5f);
    p->p[4][0] = x1, p->p[4][1] = y1, p->p[4][2] = x2, p->p[4][3] = y2;
}

void scenePinBlend(Params* p, int slot) { p->p[slot][0] = 3.0f, p->p[slot][1] = 60.0f; }

const ScenePinCase kScenePinCases[] = {
    {"Flash", MP_calcPixelFlash, [](Params* p) { scenePinFlash(p); }, 97, 75},
    {"FlashWide", MP_calcPixelFlash, [](Params* p) { scenePinFlash(p), p->p[3][0] = 1.0f, p->p[5][0] = 0.3f; }, 83,
     61},
    {"FlashBlend", MP_calcPixelFlash, [](Params* p) { scenePinFlash(p), scenePinBlend(p, 8); }, 61, 47},
    {"Dissolve", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.505f, 0.5f, 0.25f); }, 61, 47},
    {"DissolveSharp", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.2f, 0.3f, 0.0f); }, 83, 29},
    {"DissolveFrame", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.1f, 0.7f, 0.5f); }, 61, 47, 2},
    {"DissolveEven", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.15f, 0.4f, 0.3f); }, 64, 40},
    {"DissolveBlend", MP_calcPixelDissolve,
     [](Params* p) { scenePinDissolve(p, 0.1f, 0.5f, 0.1f), scenePinBlend(p, 3); }, 61, 47},
    {"Snow", MP_calcPixelSnow, [](Params* p) { scenePinSnow(p, 0.1f, 0.495f, 0.75f); }, 97, 75},
    {"SnowLarge", MP_calcPixelSnow,
     [](Params* p) { scenePinSnow(p, 0.05f, 0.9f, 1.0f), p->previewscalingfactor = 1.7f; }, 150, 170},
    {"SnowBlend", MP_calcPixelSnow, [](Params* p) { scenePinSnow(p, 0.03f, 0.5f, 0.5f), scenePinBlend(p, 3); }, 61,
     47},
    {"Magnet", MP_calcPixelMagnet, [](Params* p) { scenePinSliders(p, {0.25f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 97,
     75},
    {"MagnetZoom", MP_calcPixelMagnet, [](Params* p) { scenePinSliders(p, {0.9f, 0.8f, 0.4f}, 3, 0.3f, 0.6f, 4); },
     83, 61},
    {"MagnetBlend", MP_calcPixelMagnet,
     [](Params* p) { scenePinSliders(p, {0.1f, 0.6f, 0.2f}, 3, 0.5f, 0.5f, 4), scenePinBlend(p, 4); }, 61, 47},
    {"Airbag", MP_calcPixelAirbag, [](Params* p) { scenePinSliders(p, {0.25f, 0.0f}, 2, 0.5f, 0.5f, 3); }, 97, 75},
    {"AirbagZoom", MP_calcPixelAirbag, [](Params* p) { scenePinSliders(p, {0.8f, 0.5f}, 2, 0.2f, 0.7f, 3); }, 83,
     61},
    {"AirbagRegion", MP_calcPixelAirbag,
     [](Params* p) { scenePinSliders(p, {0.5f, 0.1f}, 2, 0.5f, 0.5f, 3), CentreRegion(p, 4); }, 61, 47},
    {"Glass", MP_calcPixelGlasStruct, [](Params* p) { scenePinSliders(p, {0.2f, 0.5f}, 2, 0.9f, 0.1f, 3); }, 97, 75},
    {"GlassStrong", MP_calcPixelGlasStruct, [](Params* p) { scenePinSliders(p, {0.7f, 1.0f}, 2, 0.2f, 0.6f, 3); },
     83, 61},
    {"GlassBlend", MP_calcPixelGlasStruct,
     [](Params* p) { scenePinSliders(p, {0.4f, 0.8f}, 2, 0.5f, 0.5f, 3), scenePinBlend(p, 3); }, 61, 47},
    {"Wave", MP_calcPixelWaveDistort, [](Params* p) { scenePinWave(p, 0.3f, 0.3f, 0.3f, 0.3f, 0.0f, 0.0f); }, 97,
     75},
    {"WaveZoom", MP_calcPixelWaveDistort, [](Params* p) { scenePinWave(p, 0.7f, 0.2f, 0.6f, 0.4f, 0.3f, 7.0f); }, 83,
     61},
    {"WaveLate", MP_calcPixelWaveDistort, [](Params* p) { scenePinWave(p, 0.9f, 0.8f, 0.3f, 0.3f, 0.0f, 3.0e7f); },
     64, 40},
    {"WaveRegion", MP_calcPixelWaveDistort,
     [](Params* p) { scenePinWave(p, 0.5f, 0.5f, 0.2f, 0.2f, 0.1f, 3.0f), CentreRegion(p, 7); }, 61, 47},
    {"Daytime", MP_calcPixelDaytime, [](Params* p) { scenePinDaytime(p, 0.65f); }, 97, 75},
    {"DaytimeNight", MP_calcPixelDaytime, [](Params* p) { scenePinDaytime(p, 0.9f); }, 83, 61},
    {"DaytimeBlend", MP_calcPixelDaytime, [](Params* p) { scenePinDaytime(p, 0.3f), scenePinBlend(p, 2); }, 61, 47},
    {"Rainbow", MP_calcPixelRegenbogen, [](Params* p) { scenePinRainbow(p, 0.5f, 0.5f, 0.5f); }, 97, 75},
    {"RainbowWide", MP_calcPixelRegenbogen, [](Params* p) { scenePinRainbow(p, 1.0f, 0.9f, 0.7f); }, 83, 61},
    {"RainbowBlend", MP_calcPixelRegenbogen,
     [](Params* p) { scenePinRainbow(p, 0.7f, 0.4f, 0.4f), scenePinBlend(p, 6); }, 61, 47},
    {"Offset", MP_calcPixelOffset, [](Params* p) { scenePinSliders(p, {0.3f, 0.8f}, -1, 0, 0, 2); }, 97, 75},
    {"OffsetOdd", MP_calcPixelOffset, [](Params* p) { scenePinSliders(p, {0.37f, 0.11f}, -1, 0, 0, 2); }, 83, 61},
    {"OffsetWide", MP_calcPixelOffset, [](Params* p) { scenePinSliders(p, {0.93f, 0.41f}, -1, 0, 0, 2); }, 150, 37},
    {"OffsetRows", MP_calcPixelOffset, [](Params* p) { scenePinSliders(p, {0.3f, 0.5f}, -1, 0, 0, 2); }, 97, 75},
    {"OffsetColumns", MP_calcPixelOffset, [](Params* p) { scenePinSliders(p, {0.5f, 0.27f}, -1, 0, 0, 2); }, 97, 75},
    // Wide enough for the columns' float positions to round onto whole columns part of the way.
    {"OffsetLong", MP_calcPixelOffset, [](Params* p) { scenePinSliders(p, {0.3f, 0.8f}, -1, 0, 0, 2); }, 6000, 5},
    {"OffsetBlend", MP_calcPixelOffset,
     [](Params* p) { scenePinSliders(p, {0.2f, 0.7f}, -1, 0, 0, 2), scenePinBlend(p, 2); }, 61, 47},
    {"HorMirror", MP_calcPixelHorMirror, [](Params* p) { scenePinSliders(p, {0.0f}, 1, 0.45f, 0.5f, 2); }, 97, 75},
    {"HorMirrorRight", MP_calcPixelHorMirror, [](Params* p) { scenePinSliders(p, {1.0f}, 1, 0.3f, 0.5f, 2); }, 150,
     37},
    {"HorMirrorHalf", MP_calcPixelHorMirror, [](Params* p) { scenePinSliders(p, {0.8f}, 1, 0.6f, 0.5f, 2); }, 83, 61},
    {"HorMirrorBlend", MP_calcPixelHorMirror,
     [](Params* p) { scenePinSliders(p, {0.1f}, 1, 0.5f, 0.5f, 2), scenePinBlend(p, 2); }, 61, 47},
    {"VerMirror", MP_calcPixelVerMirror, [](Params* p) { scenePinSliders(p, {1.0f}, 1, 0.5f, 0.55f, 2); }, 97, 75},
    {"VerMirrorHalf", MP_calcPixelVerMirror, [](Params* p) { scenePinSliders(p, {0.3f}, 1, 0.5f, 0.4f, 2); }, 83, 61},
    {"Reflection", MP_calcPixelReflection, [](Params* p) { scenePinReflection(p, 0.5f, 0.25f, 0.5f); }, 97, 75},
    {"ReflectionHigh", MP_calcPixelReflection, [](Params* p) { scenePinReflection(p, 0.9f, 0.7f, 0.2f); }, 150, 37},
    {"ReflectionBlend", MP_calcPixelReflection,
     [](Params* p) { scenePinReflection(p, 0.6f, 0.4f, 0.4f), scenePinBlend(p, 4); }, 61, 47},
    {"Fog", MP_calcPixelTiltFog, [](Params* p) { scenePinFog(p, 0.5f, 0.5f); }, 97, 75},
    {"FogWide", MP_calcPixelTiltFog, [](Params* p) { scenePinFog(p, 0.9f, 0.2f); }, 150, 37},
    {"FogBlend", MP_calcPixelTiltFog, [](Params* p) { scenePinFog(p, 0.6f, 0.4f), scenePinBlend(p, 6); }, 61, 47},
    // Larger pictures: most of the rainbow's ring, its faded ends, and runs of sixteen pixels
    // whose sources lie close together and far apart.
    {"RainbowLarge", MP_calcPixelRegenbogen, [](Params* p) { scenePinRainbow(p, 0.8f, 0.6f, 0.5f); }, 801, 533},
    {"RainbowEnds", MP_calcPixelRegenbogen,
     [](Params* p) { scenePinRainbow(p, 1.0f, 0.35f, 0.7f), p->p[2][0] = 0.9f, p->p[3][0] = 0.9f, p->p[4][0] = 0.1f; },
     517, 389},
    {"MagnetLarge", MP_calcPixelMagnet, [](Params* p) { scenePinSliders(p, {0.95f, 0.7f, 0.3f}, 3, 0.4f, 0.55f, 4); },
     333, 251},
    {"AirbagLarge", MP_calcPixelAirbag, [](Params* p) { scenePinSliders(p, {0.6f, 0.2f}, 2, 0.45f, 0.5f, 3); }, 333,
     251},
    {"GlassLarge", MP_calcPixelGlasStruct, [](Params* p) { scenePinSliders(p, {0.3f, 0.7f}, 2, 0.7f, 0.2f, 3); }, 333,
     251},
    {"WaveLarge", MP_calcPixelWaveDistort, [](Params* p) { scenePinWave(p, 0.4f, 0.6f, 0.5f, 0.3f, 0.2f, 5.0f); }, 333,
     251},
    // Fog bands across wider rows: steep (runs of columns outside on both sides of every row),
    // level (whole rows outside) and a line of no length (the band around a point).
    {"FogSteep", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.7f, 0.45f, 0.05f, 0.55f, 0.95f); }, 301,
     67},
    {"FogLevel", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.5f, 0.1f, 0.5f, 0.9f, 0.5f); }, 203, 71},
    {"FogPoint", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.4f, 0.5f, 0.5f, 0.5f, 0.5f); }, 203, 71},
    {"DaytimeDawn", MP_calcPixelDaytime, [](Params* p) { scenePinDaytime(p, 0.27f); }, 131, 29},
    // Rows of several blocks of 32 pixels and a rest, bands of a few rows (their edges within the
    // reach of a move) and the picture's margins.
    {"DissolveWide", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.1f, 0.6f, 0.3f); }, 211, 53},
    {"DissolveWideSharp", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.06f, 0.2f, 0.0f); }, 167, 71},
    {"DissolveWideFrame", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.04f, 0.9f, 1.0f); }, 133, 37,
     1},
    // Fog and reflection over wider rows: the band crossing rows at a slant, whole rows in the band.
    {"FogSlant", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.6f, 0.05f, 0.2f, 0.95f, 0.7f); }, 517, 43},
    {"FogWideBand", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.95f, 0.3f, 0.1f, 0.6f, 0.9f); }, 333,
     41},
    {"ReflectionWide", MP_calcPixelReflection, [](Params* p) { scenePinReflection(p, 0.7f, 0.5f, 0.35f); }, 517, 59},
    // Bulges, glass and waves over wider rows, their reads reaching the picture's last pixels and
    // wandering over many rows: strong pulls and pushes, zoomed, a disc larger than the picture.
    {"MagnetWide", MP_calcPixelMagnet, [](Params* p) { scenePinSliders(p, {0.0f, 0.9f, 0.0f}, 3, 0.5f, 0.5f, 4); },
     517, 301},
    {"MagnetZoomWide", MP_calcPixelMagnet,
     [](Params* p) { scenePinSliders(p, {1.0f, 0.6f, 0.8f}, 3, 0.3f, 0.6f, 4); }, 401, 203},
    {"AirbagWide", MP_calcPixelAirbag, [](Params* p) { scenePinSliders(p, {1.0f, 0.0f}, 2, 0.5f, 0.5f, 3); }, 517,
     301},
    {"AirbagZoomWide", MP_calcPixelAirbag, [](Params* p) { scenePinSliders(p, {0.3f, 0.7f}, 2, 0.6f, 0.4f, 3); }, 401,
     203},
    {"GlassWide", MP_calcPixelGlasStruct, [](Params* p) { scenePinSliders(p, {0.5f, 0.9f}, 2, 0.3f, 0.8f, 3); }, 517,
     131},
    {"WaveWide", MP_calcPixelWaveDistort, [](Params* p) { scenePinWave(p, 0.5f, 0.4f, 0.8f, 0.6f, 0.0f, 11.0f); },
     517, 131},
    {"WaveCalm", MP_calcPixelWaveDistort, [](Params* p) { scenePinWave(p, 0.2f, 0.2f, 0.05f, 0.05f, 0.0f, 2.0f); },
     401, 97},
    // Fog: a picture narrower than the texture (sixteen pixels reach more than 32 texels), level
    // lines (one through a row's centre, where only the rounding of the column term is left;
    // one along the top edge), an upright line, and settings past their ranges (a density above
    // 1, a brightness hold that turns negative, colours outside [0, 1]) whose mix leaves [0, 65535].
    {"FogFineTexture", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.9f, 0.2f, 0.1f, 0.8f, 0.9f); }, 21,
     17},
    {"FogLevelOnRow", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.3f, 0.1f, 0.5f, 0.9f, 0.5f); }, 203,
     70},
    {"FogLevelTop", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.6f, 0.0f, 0.0f, 0.7f, 0.0f); }, 181, 41},
    {"FogUpright", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.4f, 0.5f, 0.0f, 0.5f, 1.0f); }, 211, 23},
    {"FogOverRange", MP_calcPixelTiltFog,
     [](Params* p) {
         scenePinFogLine(p, 0.8f, 0.0f, 0.5f, 1.0f, 0.5f);
         p->p[2][0] = 1.6f, p->p[3][0] = 1.4f;
         p->p[5][2] = 1.3f, p->p[5][3] = -0.2f, p->p[5][4] = 0.5f;
     },
     133, 37},
    {"FogOverRangeSlant", MP_calcPixelTiltFog,
     [](Params* p) {
         scenePinFogLine(p, 0.7f, 0.1f, 0.9f, 0.8f, 0.2f);
         p->p[2][0] = 1.3f, p->p[3][0] = 1.7f;
         p->p[5][2] = -0.4f, p->p[5][3] = 1.2f, p->p[5][4] = 0.3f;
     },
     151, 43},
    // An offset whose column weights change along the row (the sum of offset and column rounds
    // differently in each power-of-two range), rows long enough for many whole vectors.
    {"OffsetWeightSteps", MP_calcPixelOffset, [](Params* p) { scenePinSliders(p, {0.8f, 0.37f}, -1, 0, 0, 2); },
     1732, 7},
    // The time of day under flat masking curves: the full weight, a middle one, none.
    {"DaytimeFlatFull", MP_calcPixelDaytime, [](Params* p) { scenePinDaytimeFlat(p, 0.65f, 1.0f); }, 97, 75},
    {"DaytimeFlatHalf", MP_calcPixelDaytime, [](Params* p) { scenePinDaytimeFlat(p, 0.3f, 0.5f); }, 131, 29},
    {"DaytimeFlatNone", MP_calcPixelDaytime, [](Params* p) { scenePinDaytimeFlat(p, 0.8f, 0.0f); }, 61, 47},
    // Dissolve on rows narrower than one vector (a single column, five, seventeen: one block of
    // eight or sixteen and a rest) and on long rows whose rest is a single pixel.
    {"DissolveOneColumn", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.1f, 0.5f, 0.3f); }, 1, 23},
    {"DissolveFiveColumns", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.08f, 0.4f, 0.0f); }, 5, 37},
    {"DissolveSeventeen", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.12f, 0.6f, 0.6f); }, 17, 40},
    {"DissolveLongRows", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.06f, 0.3f, 0.2f); }, 601, 19},
    {"DissolveLongRowsSharp", MP_calcPixelDissolve, [](Params* p) { scenePinDissolve(p, 0.04f, 0.8f, 0.0f); }, 601,
     23, 1},
    // Fog over rows of sixteen-pixel blocks and rests: the catalogue defaults (a level line through
    // the middle, white), the bench's settings (a level line low in the picture, colour 0.9), rows
    // narrower than a block or just past one, a picture whose sixteen neighbouring columns reach
    // eight texels on some blocks and not on others, a steep band that starts and ends inside blocks
    // on every row, an upright line, and settings past their ranges on a slant.
    {"FogDefaults", MP_calcPixelTiltFog,
     [](Params* p) {
         scenePinFogLine(p, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f);
         p->p[5][2] = p->p[5][3] = p->p[5][4] = 1.0f;
     },
     601, 67},
    {"FogBenchLong", MP_calcPixelTiltFog,
     [](Params* p) {
         scenePinFogLine(p, 0.5f, 0.1f, 0.85f, 0.9f, 0.85f);
         p->p[5][2] = p->p[5][3] = p->p[5][4] = 0.9f;
     },
     601, 61},
    {"FogOneColumn", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.9f, 0.2f, 0.1f, 0.8f, 0.9f); }, 1, 23},
    {"FogFifteenColumns", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.8f, 0.1f, 0.3f, 0.9f, 0.7f); }, 15,
     31},
    {"FogSeventeenColumns", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.8f, 0.1f, 0.6f, 0.9f, 0.4f); },
     17, 29},
    {"FogThirtyThreeColumns", MP_calcPixelTiltFog,
     [](Params* p) { scenePinFogLine(p, 0.7f, 0.0f, 0.2f, 1.0f, 0.8f); }, 33, 37},
    {"FogWindowSometimes", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.8f, 0.1f, 0.4f, 0.9f, 0.6f); },
     113, 37},
    {"FogSteepLong", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.3f, 0.45f, 0.0f, 0.6f, 1.0f); }, 601,
     53},
    {"FogUprightLong", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.5f, 0.3f, 0.0f, 0.3f, 1.0f); }, 601,
     29},
    {"FogOverRangeLong", MP_calcPixelTiltFog,
     [](Params* p) {
         scenePinFogLine(p, 0.8f, 0.0f, 0.3f, 1.0f, 0.7f);
         p->p[2][0] = 1.5f, p->p[3][0] = 1.6f;
         p->p[5][2] = 1.2f, p->p[5][3] = -0.3f, p->p[5][4] = 0.6f;
     },
     601, 41},
    // Two equal colour channels and a third unlike them (a grey colour's shortcut must not apply).
    {"FogTwoEqualChannels", MP_calcPixelTiltFog,
     [](Params* p) {
         scenePinFogLine(p, 0.6f, 0.0f, 0.6f, 1.0f, 0.6f);
         p->p[5][2] = p->p[5][3] = 0.8f, p->p[5][4] = 0.3f;
     },
     601, 23},
    // Settings past their ranges on an upright line: columns on both sides outside the band beside
    // columns in it, on every row.
    {"FogOverRangeUpright", MP_calcPixelTiltFog,
     [](Params* p) {
         scenePinFogLine(p, 0.4f, 0.45f, 0.0f, 0.45f, 1.0f);
         p->p[2][0] = 1.4f, p->p[3][0] = 1.8f;
         p->p[5][2] = 0.2f, p->p[5][3] = 1.3f, p->p[5][4] = -0.5f;
     },
     601, 19},
    // A picture about as wide as the texture: eight neighbouring columns reach seven texels on
    // some blocks and six on others.
    {"FogTextureAsWide", MP_calcPixelTiltFog, [](Params* p) { scenePinFogLine(p, 0.8f, 0.1f, 0.3f, 0.9f, 0.7f); }, 53,
     29},
    // The bulges on rows of every kind of block: a single column, one block and a rest, long rows
    // at the catalogue defaults (blocks wholly outside the magnet's disc, wholly inside it and
    // across its edge; the airbag's table in wide steps), discs a few pixels across, a centre off
    // the picture (the disc reaching in from outside, or the picture whole inside it), a centre
    // whose coordinates are not halves (the moves of the pixels outside the disc round), no
    // strength with a zoom, and a disc of radius 0.
    {"MagnetOneColumn", MP_calcPixelMagnet, [](Params* p) { scenePinSliders(p, {1.0f, 5.0f, 0.0f}, 3, 0.5f, 0.5f, 4); },
     1, 23},
    {"MagnetSeventeen", MP_calcPixelMagnet, [](Params* p) { scenePinSliders(p, {0.9f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4); },
     17, 40},
    {"MagnetLongRows", MP_calcPixelMagnet, [](Params* p) { scenePinSliders(p, {0.25f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4); },
     601, 211},
    {"MagnetSmallDiscs", MP_calcPixelMagnet,
     [](Params* p) { scenePinSliders(p, {1.0f, 0.03f, 0.0f}, 3, 0.41f, 0.37f, 4); }, 203, 71},
    {"MagnetCentreOutside", MP_calcPixelMagnet,
     [](Params* p) { scenePinSliders(p, {0.0f, 1.0f, 0.0f}, 3, 1.3f, -0.2f, 4); }, 211, 97},
    {"MagnetPictureInside", MP_calcPixelMagnet,
     [](Params* p) { scenePinSliders(p, {0.8f, 3.0f, 0.0f}, 3, -0.4f, 1.2f, 4); }, 131, 61},
    {"MagnetOddCentre", MP_calcPixelMagnet,
     [](Params* p) { scenePinSliders(p, {0.7f, 0.35f, 0.0f}, 3, 0.0137f, 0.9311f, 4); }, 1031, 37},
    {"MagnetZoomOnly", MP_calcPixelMagnet,
     [](Params* p) { scenePinSliders(p, {0.5f, 0.5f, 0.3f}, 3, 0.45f, 0.55f, 4); }, 203, 71},
    {"MagnetNoDisc", MP_calcPixelMagnet, [](Params* p) { scenePinSliders(p, {0.9f, 0.0f, 0.2f}, 3, 0.5f, 0.5f, 4); },
     97, 75},
    // A centre above the picture: rows 12 to 64, wholly outside the disc, are read a rounding
    // above themselves (the bottom rows at themselves).
    {"MagnetCentreAbove", MP_calcPixelMagnet,
     [](Params* p) { scenePinSliders(p, {0.25f, 1.0f, 0.0f}, 3, 0.5f, -0.5044348f, 4); }, 61, 105},
    // A centre on a pixel (even sizes, as the catalogue defaults at 24 MP): that pixel does not
    // move.
    {"MagnetCentreOnAPixel", MP_calcPixelMagnet,
     [](Params* p) { scenePinSliders(p, {0.25f, 0.5f, 0.0f}, 3, 0.5f, 0.5f, 4); }, 64, 48},
    {"AirbagOneColumn", MP_calcPixelAirbag, [](Params* p) { scenePinSliders(p, {0.25f, 0.0f}, 2, 0.5f, 0.5f, 3); }, 1,
     23},
    {"AirbagSeventeen", MP_calcPixelAirbag, [](Params* p) { scenePinSliders(p, {0.7f, 0.0f}, 2, 0.5f, 0.5f, 3); }, 17,
     40},
    {"AirbagLongRows", MP_calcPixelAirbag, [](Params* p) { scenePinSliders(p, {0.25f, 0.0f}, 2, 0.5f, 0.5f, 3); }, 601,
     211},
    {"AirbagCentreOutside", MP_calcPixelAirbag,
     [](Params* p) { scenePinSliders(p, {0.4f, 0.1f}, 2, 1.3f, -0.2f, 3); }, 211, 97},
    {"AirbagOddCentre", MP_calcPixelAirbag,
     [](Params* p) { scenePinSliders(p, {0.1f, 0.0f}, 2, 0.0137f, 0.9311f, 3); }, 1031, 37},
    // Centres on a whole column off the middle: the columns on the longer side reach past the
    // mirror image of the shorter one.
    {"AirbagQuarterCentre", MP_calcPixelAirbag,
     [](Params* p) { scenePinSliders(p, {0.6f, 0.0f}, 2, 0.25f, 0.4f, 3); }, 204, 61},
    {"AirbagThreeQuarterCentre", MP_calcPixelAirbag,
     [](Params* p) { scenePinSliders(p, {0.9f, 0.3f}, 2, 0.75f, 0.6f, 3); }, 204, 61},
    // Glass on rows of whole blocks of eight (the last row's last block reads the picture's last
    // pixels, which the eight-lane loads cannot), one short and one of a run of sixteen blocks
    // and a rest.
    {"GlassWholeBlocks", MP_calcPixelGlasStruct, [](Params* p) { scenePinSliders(p, {0.7f, 1.0f}, 2, 0.2f, 0.6f, 3); },
     64, 48},
    {"GlassRunAndRest", MP_calcPixelGlasStruct, [](Params* p) { scenePinSliders(p, {0.4f, 1.0f}, 2, 0.8f, 0.3f, 3); },
     200, 31},
    // Still waves on rows of whole blocks of eight: the last row's last block reads the picture's
    // last pixels, which the eight-lane loads cannot.
    {"WaveStillWholeBlocks", MP_calcPixelWaveDistort,
     [](Params* p) { scenePinWave(p, 0.6f, 0.4f, 0.0f, 0.0f, 0.0f, 2.0f); }, 200, 31},
};
constexpr size_t kScenePinCount = sizeof(kScenePinCases) / sizeof(kScenePinCases[0]);

std::vector<u16> scenePinPicture(int w, int h) { return PinGradientPicture(w, h, 2024u); }

// Recorded hashes (two buffers, in place), in table order, taken from the plain per-pixel
// implementation.
const uint64_t kScenePinHashes[][2] = {
    {0x0e07e6afdba1676bull, 0x0e07e6afdba1676bull},  // Flash
    {0xa790b882a2a561bbull, 0xa790b882a2a561bbull},  // FlashWide
    {0x5136a493d06258d8ull, 0x5136a493d06258d8ull},  // FlashBlend
    {0x283db0d13c1e1caeull, 0x283db0d13c1e1caeull},  // Dissolve
    {0x3054dbc4f8f05bf6ull, 0x3054dbc4f8f05bf6ull},  // DissolveSharp
    {0xe53af840cd9cb312ull, 0xe53af840cd9cb312ull},  // DissolveFrame
    {0xb6b418ee227be14dull, 0xb6b418ee227be14dull},  // DissolveEven
    {0x4ff2f4e737715bb4ull, 0x4ff2f4e737715bb4ull},  // DissolveBlend
    {0x899f8b6e42fe33f1ull, 0x899f8b6e42fe33f1ull},  // Snow
    {0x9b3a760bed668a3bull, 0x9b3a760bed668a3bull},  // SnowLarge
    {0xaeaa48d2a5126dbcull, 0xaeaa48d2a5126dbcull},  // SnowBlend
    {0x65f34702ebed6431ull, 0x65f34702ebed6431ull},  // Magnet
    {0xab126f0dfd30d0eaull, 0xab126f0dfd30d0eaull},  // MagnetZoom
    {0xfa040881a089667cull, 0xfa040881a089667cull},  // MagnetBlend
    {0x6afbdfb9a113f381ull, 0x6afbdfb9a113f381ull},  // Airbag
    {0x88d28e1140ad932bull, 0x88d28e1140ad932bull},  // AirbagZoom
    {0x480f964bc075b596ull, 0x480f964bc075b596ull},  // AirbagRegion
    {0x96bbc1b5770506ceull, 0x96bbc1b5770506ceull},  // Glass
    {0xd3a63cd16d577fadull, 0xd3a63cd16d577fadull},  // GlassStrong
    {0x86b3ef00c1d19857ull, 0x86b3ef00c1d19857ull},  // GlassBlend
    {0xea46272c9f910685ull, 0xea46272c9f910685ull},  // Wave
    {0x7c7707b91e2b7d5cull, 0x7c7707b91e2b7d5cull},  // WaveZoom
    {0x7ee763e7f0fdbab6ull, 0x7ee763e7f0fdbab6ull},  // WaveLate
    {0xca864087826c4b02ull, 0xca864087826c4b02ull},  // WaveRegion
    {0x6548841fb2d296bdull, 0x6548841fb2d296bdull},  // Daytime
    {0xc27460beb23b54d8ull, 0xc27460beb23b54d8ull},  // DaytimeNight
    {0xed0123b401781d7cull, 0xed0123b401781d7cull},  // DaytimeBlend
    {0xf0a32d94c59b8598ull, 0xf0a32d94c59b8598ull},  // Rainbow
    {0xb9296847b9e78a8dull, 0xb9296847b9e78a8dull},  // RainbowWide
    {0xc27466288a80bd90ull, 0xc27466288a80bd90ull},  // RainbowBlend
    {0x28dc56a5f40f3cc9ull, 0x28dc56a5f40f3cc9ull},  // Offset
    {0x8dbb6d9b93b3901bull, 0x8dbb6d9b93b3901bull},  // OffsetOdd
    {0xce8d81208cd8c338ull, 0xce8d81208cd8c338ull},  // OffsetWide
    {0x9e0d3a7e4084ef11ull, 0x9e0d3a7e4084ef11ull},  // OffsetRows
    {0x2a7f948554e0a177ull, 0x2a7f948554e0a177ull},  // OffsetColumns
    {0xff0f18f49cf25468ull, 0xff0f18f49cf25468ull},  // OffsetLong
    {0xb33c47fea601f0a8ull, 0xb33c47fea601f0a8ull},  // OffsetBlend
    {0x706ba4d0a848bcf0ull, 0x706ba4d0a848bcf0ull},  // HorMirror
    {0x2ff5117d5fa31790ull, 0x2ff5117d5fa31790ull},  // HorMirrorRight
    {0x19684b465e759bd3ull, 0x19684b465e759bd3ull},  // HorMirrorHalf
    {0xb7f4ab2afac59d49ull, 0xb7f4ab2afac59d49ull},  // HorMirrorBlend
    {0x01dcca83a237ffb7ull, 0x01dcca83a237ffb7ull},  // VerMirror
    {0x2d64f88b6f2d784aull, 0x2d64f88b6f2d784aull},  // VerMirrorHalf
    {0x6875b203d3aad09full, 0x6875b203d3aad09full},  // Reflection
    {0xd336000722ef388bull, 0xd336000722ef388bull},  // ReflectionHigh
    {0x49988c7367efed8full, 0x49988c7367efed8full},  // ReflectionBlend
    {0x34a84dfe1783323full, 0x34a84dfe1783323full},  // Fog
    {0x5873e39a06cd8d32ull, 0x5873e39a06cd8d32ull},  // FogWide
    {0x92a324a220f62179ull, 0x92a324a220f62179ull},  // FogBlend
    {0x0bc57107a37e4c6bull, 0x0bc57107a37e4c6bull},  // RainbowLarge
    {0x2063be4c7bf3c7a6ull, 0x2063be4c7bf3c7a6ull},  // RainbowEnds
    {0x5f33dfd0afa318edull, 0x5f33dfd0afa318edull},  // MagnetLarge
    {0x1d2966ead28e573cull, 0x1d2966ead28e573cull},  // AirbagLarge
    {0xf719e62b16998f08ull, 0xf719e62b16998f08ull},  // GlassLarge
    {0xabe40903aebc3abeull, 0xabe40903aebc3abeull},  // WaveLarge
    {0x4dc4d0a063989e46ull, 0x4dc4d0a063989e46ull},  // FogSteep
    {0x2c9310c55d6fce39ull, 0x2c9310c55d6fce39ull},  // FogLevel
    {0x88c05caa6c2162e8ull, 0x88c05caa6c2162e8ull},  // FogPoint
    {0x5a5b548f589e73baull, 0x5a5b548f589e73baull},  // DaytimeDawn
    {0x4ab929f26a811bceull, 0x4ab929f26a811bceull},  // DissolveWide
    {0xfc93edd77d18e390ull, 0xfc93edd77d18e390ull},  // DissolveWideSharp
    {0xf320a3845bbc6675ull, 0xf320a3845bbc6675ull},  // DissolveWideFrame
    {0xc09f487a2b1ab196ull, 0xc09f487a2b1ab196ull},  // FogSlant
    {0x90a9ac82fde7a129ull, 0x90a9ac82fde7a129ull},  // FogWideBand
    {0x104c8c21ed2d76a0ull, 0x104c8c21ed2d76a0ull},  // ReflectionWide
    {0xd79f5fe9497d10ddull, 0xd79f5fe9497d10ddull},  // MagnetWide
    {0xf6cfa085d568bd66ull, 0xf6cfa085d568bd66ull},  // MagnetZoomWide
    {0x5ae3b5598f6071bcull, 0x5ae3b5598f6071bcull},  // AirbagWide
    {0xe5b6f74edcceadbfull, 0xe5b6f74edcceadbfull},  // AirbagZoomWide
    {0x858e536244ddc2b8ull, 0x858e536244ddc2b8ull},  // GlassWide
    {0x9acc29222a3e44c3ull, 0x9acc29222a3e44c3ull},  // WaveWide
    {0xb5a3997a591b75e6ull, 0xb5a3997a591b75e6ull},  // WaveCalm
    {0xc1b76db0f2fbcad8ull, 0xc1b76db0f2fbcad8ull},  // FogFineTexture
    {0x2d5fe3f2e21b4702ull, 0x2d5fe3f2e21b4702ull},  // FogLevelOnRow
    {0xc1f7e7ee7fde2cc6ull, 0xc1f7e7ee7fde2cc6ull},  // FogLevelTop
    {0x416065fbee16de4dull, 0x416065fbee16de4dull},  // FogUpright
    {0xdd187de6ff63e2a9ull, 0xdd187de6ff63e2a9ull},  // FogOverRange
    {0x9dd0629c3190c966ull, 0x9dd0629c3190c966ull},  // FogOverRangeSlant
    {0xd4935c8319b1c1d1ull, 0xd4935c8319b1c1d1ull},  // OffsetWeightSteps
    {0xdde43ef00f8e5a64ull, 0xdde43ef00f8e5a64ull},  // DaytimeFlatFull
    {0x1d569c9cc29fe025ull, 0x1d569c9cc29fe025ull},  // DaytimeFlatHalf
    {0xa859592e6360551bull, 0xa859592e6360551bull},  // DaytimeFlatNone
    {0xf8b8cab0e40b89fdull, 0xf8b8cab0e40b89fdull},  // DissolveOneColumn
    {0x492870fce67a38dcull, 0x492870fce67a38dcull},  // DissolveFiveColumns
    {0xa08e447ce2dd0e03ull, 0xa08e447ce2dd0e03ull},  // DissolveSeventeen
    {0x4660fca5306db4c5ull, 0x4660fca5306db4c5ull},  // DissolveLongRows
    {0xe3260ab949902041ull, 0xe3260ab949902041ull},  // DissolveLongRowsSharp
    {0x30cad9770139770eull, 0x30cad9770139770eull},  // FogDefaults
    {0x79c8eef454e98034ull, 0x79c8eef454e98034ull},  // FogBenchLong
    {0x4f463329dd3822bbull, 0x4f463329dd3822bbull},  // FogOneColumn
    {0x0e93a8a394c874f5ull, 0x0e93a8a394c874f5ull},  // FogFifteenColumns
    {0xa767e014636713eeull, 0xa767e014636713eeull},  // FogSeventeenColumns
    {0x4046b943b3176accull, 0x4046b943b3176accull},  // FogThirtyThreeColumns
    {0x2691159e35024b47ull, 0x2691159e35024b47ull},  // FogWindowSometimes
    {0x8ffc4491291f61e5ull, 0x8ffc4491291f61e5ull},  // FogSteepLong
    {0xc1744cd41f74ba45ull, 0xc1744cd41f74ba45ull},  // FogUprightLong
    {0xfa49e458e8b53be9ull, 0xfa49e458e8b53be9ull},  // FogOverRangeLong
    {0xc4da2899fb2c9ae9ull, 0xc4da2899fb2c9ae9ull},  // FogTwoEqualChannels
    {0x49d1bcb23906ef9dull, 0x49d1bcb23906ef9dull},  // FogOverRangeUpright
    {0x10183e9bd81498adull, 0x10183e9bd81498adull},  // FogTextureAsWide
    {0x465ec951912dcab5ull, 0x465ec951912dcab5ull},  // MagnetOneColumn
    {0x846eaca117727940ull, 0x846eaca117727940ull},  // MagnetSeventeen
    {0x05532d7470e421e0ull, 0x05532d7470e421e0ull},  // MagnetLongRows
    {0xe025e5634bf9da5bull, 0xe025e5634bf9da5bull},  // MagnetSmallDiscs
    {0xee13596dfcf00c90ull, 0xee13596dfcf00c90ull},  // MagnetCentreOutside
    {0x9715555aae89de36ull, 0x9715555aae89de36ull},  // MagnetPictureInside
    {0x0da4df87e3bdc760ull, 0x0da4df87e3bdc760ull},  // MagnetOddCentre
    {0x470bfa82a36d48aaull, 0x470bfa82a36d48aaull},  // MagnetZoomOnly
    {0x7a3b7c7a244965c8ull, 0x7a3b7c7a244965c8ull},  // MagnetNoDisc
    {0x58e4443bee7cc55cull, 0x58e4443bee7cc55cull},  // MagnetCentreAbove
    {0x7c30cf1449a2a54dull, 0x7c30cf1449a2a54dull},  // MagnetCentreOnAPixel
    {0x19374d0747cf6539ull, 0x19374d0747cf6539ull},  // AirbagOneColumn
    {0x61af16592198d231ull, 0x61af16592198d231ull},  // AirbagSeventeen
    {0x926762789e656cdaull, 0x926762789e656cdaull},  // AirbagLongRows
    {0x15f58becc8e93a25ull, 0x15f58becc8e93a25ull},  // AirbagCentreOutside
    {0x61182ae6ef540af0ull, 0x61182ae6ef540af0ull},  // AirbagOddCentre
    {0x490a257a5a4d9f6dull, 0x490a257a5a4d9f6dull},  // AirbagQuarterCentre
    {0x2956a061944bd0dbull, 0x2956a061944bd0dbull},  // AirbagThreeQuarterCentre
    {0x932fd99273525077ull, 0x932fd99273525077ull},  // GlassWholeBlocks
    {0xc7a3ab23d5a4acf4ull, 0xc7a3ab23d5a4acf4ull},  // GlassRunAndRest
    {0xcffc9f75de5e182aull, 0xcffc9f75de5e182aull},  // WaveStillWholeBlocks
};

class ScenePinned : public PinFixture {
protected:
    void TearDown() override {
        PinFixture::TearDown();
        MP_UI_SetVideoFrame(0);
        MP_FreeTexture(2);
        MP_FreeTexture(32);
        MP_FreeTexture(520);
    }
};

}  // namespace

TEST_F(ScenePinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kScenePinHashes, kScenePinCount);
    for (size_t k = 0; k < kScenePinCount; ++k) {
        const auto& pc = kScenePinCases[k];
        const std::vector<u16> src = scenePinPicture(pc.w, pc.h);
        Params p = FilterParams();
        pc.setup(&p);
        MP_UI_SetVideoFrame(pc.frame);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, scenePinTextures, &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
    MP_UI_SetVideoFrame(0);
}

// Tables kept between runs (airbag, waves, time of day): a run with other settings, and another
// filter refilling the engine's shared value table, in between give the first picture again.
TEST_F(ScenePinned, KeptTablesGiveTheSamePictureAfterOtherRuns) {
    const int w = 61, h = 47;
    const std::vector<u16> src = scenePinPicture(w, h);
    const auto run = [&](FilterDriver driver, void (*setup)(Params*)) {
        Params p = FilterParams();
        setup(&p);
        return RunDriver(driver, w, h, src, p);
    };
    const auto rotate = [](Params* p) { p->p[0][0] = 0.4f, p->p[3][0] = p->p[3][1] = 0.5f, p->p[4][1] = 100.0f; };
    struct Kept {
        FilterDriver driver;
        void (*first)(Params*);
        void (*other)(Params*);
    };
    const Kept kept[] = {
        {MP_calcPixelAirbag, [](Params* p) { scenePinSliders(p, {0.25f, 0.0f}, 2, 0.5f, 0.5f, 3); },
         [](Params* p) { scenePinSliders(p, {0.8f, 0.5f}, 2, 0.5f, 0.5f, 3); }},
        {MP_calcPixelWaveDistort, [](Params* p) { scenePinWave(p, 0.3f, 0.3f, 0.3f, 0.3f, 0.0f, 0.0f); },
         [](Params* p) { scenePinWave(p, 0.7f, 0.2f, 0.6f, 0.4f, 0.3f, 7.0f); }},
        {MP_calcPixelDaytime, [](Params* p) { scenePinDaytime(p, 0.65f); },
         [](Params* p) { scenePinDaytime(p, 0.2f); }},
        // A flat masking curve (its own output tables) after a sloped one and back.
        {MP_calcPixelDaytime, [](Params* p) { scenePinDaytimeFlat(p, 0.65f, 0.5f); },
         [](Params* p) { scenePinDaytime(p, 0.65f); }},
    };
    for (const Kept& k : kept) {
        const std::vector<u16> first = run(k.driver, k.first);
        EXPECT_NE(run(k.driver, k.other), first);
        EXPECT_EQ(run(k.driver, k.first), first);
        run(MP_calcPixelRotate, rotate);
        EXPECT_EQ(run(k.driver, k.first), first);
        // The same settings on another picture.
        std::vector<u16> dark = src;
        for (u16& v : dark) v = (u16)(v / 3);
        Params p = FilterParams();
        k.first(&p);
        EXPECT_NE(RunDriver(k.driver, w, h, dark, p), RunDriver(k.driver, w, h, src, p));
        EXPECT_EQ(run(k.driver, k.first), first);
    }
}
