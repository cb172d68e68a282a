// The selective painter's local edits: the record that describes them to the engine, the working
// buffers of one pipeline call, and the effect kernels that mix one effect into the destination
// through its painted Mono16 mask.
//
// Every effect kernel works in place on `destination` within a region x0 <= x < x1, y0 <= y < y1
// of image pixels (clamped to the image). Image pixel (x, y) reads mask pixel (columnMap[x],
// rowMap[y]); masks keep the painter's resolution (`mask_width` x `mask_height`) and are never
// resampled. A pixel whose mask sample is 0 is neither read nor written. The rows of the region
// run in 3 x MP_UI_GetThreadCount bands on the engine's band pool; every pixel depends on its
// own band's reads only, so the result does not depend on the thread count.
//
// Return codes of the kernels: MP_SUCCESS; MP_ZEROPOINTER for a null record, image, mask, map
// or luminance plane, or a slot or layer outside its range; MP_NORESOLUTION for an image or
// mask size below 1; MP_ABORTED when the abort flag is set before the kernel starts. In every
// error case the destination is untouched. A kernel that has started writing finishes all of
// its bands, so the destination is either as it was or completely processed.
#pragma once

#include "core/mp_types.h"

constexpr int SP_EFFECT_SLOTS = 15;
constexpr int SP_COLORFILTER_LAYERS = 8;
constexpr int SP_COLORIZE_LAYERS = 8;
constexpr int SP_COMPOSITE_LAYERS = 8;
constexpr int SP_TEXTURE_LAYERS = 16;

// Effect slots: one standard mask per effect, the slot index is the effect.
enum SPEffectSlot {
    SP_FX_ORIGINALBLEND = 0,
    SP_FX_EXPOSE_NEG = 1,
    SP_FX_EXPOSE = 2,
    SP_FX_COLORINTENSITY = 3,
    SP_FX_COLORINTENSITY_NEG = 4,
    SP_FX_COLORSHIFT = 5,
    SP_FX_SHARPEN = 6,
    SP_FX_BLUR = 7,
    SP_FX_DETAILS = 8,
    SP_FX_DETAILS_NEG = 9,
    SP_FX_CONTRAST = 10,
    SP_FX_CONTRAST_NEG = 11,
    SP_FX_REDEYES = 12,
    SP_FX_BEAUTY = 13,
    SP_FX_EFFECTBLEND = 14,
};

// Stage groups of a pipeline call (a bit set).
constexpr u32 SP_STAGE_EFFECTS = 1;
constexpr u32 SP_STAGE_COLORFILTERS = 2;
constexpr u32 SP_STAGE_COMPOSITES = 4;
constexpr u32 SP_STAGE_TEXTURES = 8;
constexpr u32 SP_STAGE_COLORIZE = 16;

// All local edits of the selective painter. A layer is on when its active field is exactly 1;
// its stage runs only when its group is selected, its mask is set, it is on and its intensity is
// above 0 (composites also need an image, textures a slot index 0..1279). The painter fills the
// fields within their ranges; the engine clamps nothing.
struct SPEffectsParams {
    i32 brush_x;         // brush centre in mask pixels; < 0: the whole image
    i32 brush_y;
    float brush_radius;    // the recomputed area reaches trunc(brush_radius x 707) mask pixels
    u32 width;           // size of unprocessed, source and destination
    u32 height;
    u16* unprocessed;    // RGB48, the picture before post-processing
    u16* source;         // RGB48 input
    u16* destination;    // RGB48 output, may be source
    u32 mask_width;      // size of every mask and composite image
    u32 mask_height;

    u16* fx_mask[SP_EFFECT_SLOTS];
    i32 fx_active[SP_EFFECT_SLOTS];
    float fx_intensity[SP_EFFECT_SLOTS];
    i32 fx_smart_mode[SP_EFFECT_SLOTS];

    u16* cf_mask[SP_COLORFILTER_LAYERS];
    i32 cf_active[SP_COLORFILTER_LAYERS];
    float cf_intensity[SP_COLORFILTER_LAYERS];

    u16* cz_mask[SP_COLORIZE_LAYERS];
    i32 cz_active[SP_COLORIZE_LAYERS];
    float cz_intensity[SP_COLORIZE_LAYERS];
    i32 cz_blend_mode[SP_COLORIZE_LAYERS];
    float cz_red[SP_COLORIZE_LAYERS];
    float cz_green[SP_COLORIZE_LAYERS];
    float cz_blue[SP_COLORIZE_LAYERS];
    float cz_luminance[SP_COLORIZE_LAYERS];
    float cz_brightness[SP_COLORIZE_LAYERS];
    float cz_contrast[SP_COLORIZE_LAYERS];

    u16* com_mask[SP_COMPOSITE_LAYERS];
    u16* com_image[SP_COMPOSITE_LAYERS];
    i32 com_active[SP_COMPOSITE_LAYERS];
    float com_intensity[SP_COMPOSITE_LAYERS];
    float com_zoom[SP_COMPOSITE_LAYERS];
    float com_scroll_h[SP_COMPOSITE_LAYERS];
    float com_scroll_v[SP_COMPOSITE_LAYERS];
    i32 com_tiling[SP_COMPOSITE_LAYERS];
    float com_luminance[SP_COMPOSITE_LAYERS];
    float com_contrast[SP_COMPOSITE_LAYERS];
    float com_saturation[SP_COMPOSITE_LAYERS];
    float com_temperature[SP_COMPOSITE_LAYERS];
    i32 com_auto_aspect[SP_COMPOSITE_LAYERS];
    float com_aspect[SP_COMPOSITE_LAYERS];
    i32 com_picture_width[SP_COMPOSITE_LAYERS];
    i32 com_picture_height[SP_COMPOSITE_LAYERS];
    i32 com_blend_mode[SP_COMPOSITE_LAYERS];

    u16* txt_mask[SP_TEXTURE_LAYERS];
    i32 txt_active[SP_TEXTURE_LAYERS];
    float txt_intensity[SP_TEXTURE_LAYERS];
    i32 txt_index[SP_TEXTURE_LAYERS];
    i32 txt_quality[SP_TEXTURE_LAYERS];
    float txt_scale[SP_TEXTURE_LAYERS];
    float txt_scale_h[SP_TEXTURE_LAYERS];
    float txt_scale_v[SP_TEXTURE_LAYERS];
    float txt_perspective_h[SP_TEXTURE_LAYERS];
    float txt_perspective_v[SP_TEXTURE_LAYERS];
    float txt_offset_h[SP_TEXTURE_LAYERS];
    float txt_offset_v[SP_TEXTURE_LAYERS];
    float txt_luminance[SP_TEXTURE_LAYERS];
    float txt_contrast[SP_TEXTURE_LAYERS];
    float txt_gamma_r[SP_TEXTURE_LAYERS];
    float txt_gamma_g[SP_TEXTURE_LAYERS];
    float txt_gamma_b[SP_TEXTURE_LAYERS];
    float txt_color_source[SP_TEXTURE_LAYERS];
    float txt_specularity[SP_TEXTURE_LAYERS];
    float txt_structure[SP_TEXTURE_LAYERS];
    float txt_distort_h[SP_TEXTURE_LAYERS];
    float txt_distort_v[SP_TEXTURE_LAYERS];
    i32 txt_blend_mode[SP_TEXTURE_LAYERS];
};

// Fixed hue (degrees) and width of the eight colour-filter layers: red, orange, yellow,
// yellow-green, green, cyan, blue, purple.
struct SPColorFilterColour {
    float hue;
    float width;
};
extern const SPColorFilterColour SP_ColorFilterColours[SP_COLORFILTER_LAYERS];

// What the relief scratch of a call holds; a stage rebuilds it only when the tag differs.
enum SPScratchContent {
    SP_SCRATCH_NONE = 0,
    SP_SCRATCH_BLURRED_COPY,
    SP_SCRATCH_TEXTURE_RELIEF,
    SP_SCRATCH_SHARPEN_MAP,
    SP_SCRATCH_DETAILS_MAP,
    SP_SCRATCH_DETAILS_NEG_MAP,
    SP_SCRATCH_BEAUTY_MAP,
};

// Working buffers of one pipeline call: the column map (width entries: mask column of each image
// column), the row map (height entries) and the relief scratch of width x height x 3 samples,
// either a blurred RGB48 copy of the source or a luminance plane followed by gradient pairs.
struct SPWorkBuffers {
    u32* columnMap = nullptr;
    u32* rowMap = nullptr;
    u16* scratch = nullptr;
    SPScratchContent content = SP_SCRATCH_NONE;
};

// Allocates the three buffers and fills the maps: entry x = trunc(float(mask_width) x float(x) /
// float(width)) clamped to the mask, rows likewise. MP_ZEROPOINTER for a null record or buffers,
// MP_NORESOLUTION for an image or mask size below 1, MP_OUTOFMEMORY when an allocation fails or
// its size does not fit; on every error nothing is left allocated.
int MP_SPAllocWorkBuffers(const SPEffectsParams* params, SPWorkBuffers* buffers);
// Releases what MP_SPAllocWorkBuffers obtained (null entries are skipped) and clears the tag.
void MP_SPFreeWorkBuffers(SPWorkBuffers* buffers);

// ---- Tone effects -------------------------------------------------------------------------------
// Region, maps and smart mode as described above; `slot` selects fx_mask and fx_intensity. The
// smart workers (smartMode != 0) spare the tones the plain ones would harm: highlights when
// brightening, shadows when darkening, black and white for contrast, intense colours when raising
// colour intensity (and lower weak colours more gently than intense ones).
int MP_CalcSPEffects_Expose(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                            const u32* columnMap, const u32* rowMap, int smartMode);
int MP_CalcSPEffects_Expose_Neg(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                const u32* columnMap, const u32* rowMap, int smartMode);
int MP_CalcSPEffects_Contrast(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                              const u32* columnMap, const u32* rowMap, int smartMode);
int MP_CalcSPEffects_Contrast_Neg(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                  const u32* columnMap, const u32* rowMap, int smartMode);
int MP_CalcSPEffects_ColorIntensity(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                    const u32* columnMap, const u32* rowMap, int smartMode);
int MP_CalcSPEffects_ColorIntensity_Neg(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                        const u32* columnMap, const u32* rowMap, int smartMode);

// ---- Colour effects -----------------------------------------------------------------------------
// Colour filter of colour-filter layer `layer` (cf_mask, cf_intensity): brightens pixels near the
// hue (degrees), darkens the opposite colours and keeps grey, scaling a pixel's three channels
// by one factor. The pipeline passes the layer's colour of SP_ColorFilterColours.
int MP_CalcSPEffects_ColorFilter(const SPEffectsParams* params, int layer, int x0, int y0, int x1, int y1,
                                 const u32* columnMap, const u32* rowMap, float hue, float width);
// Tint of colorize layer `layer` with its target colour through a tone curve of its brightness,
// its contrast and luminance, plainly mixed or through its blend mode (cz_blend_mode above 0).
// The tone curve is recomputed at every call.
int MP_CalcSPEffects_Colorize(const SPEffectsParams* params, int layer, int x0, int y0, int x1, int y1,
                              const u32* columnMap, const u32* rowMap);
// Brings back the colour of `unprocessed` while keeping the current brightness (slot 5).
int MP_CalcSPEffects_ColorShift(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                const u32* columnMap, const u32* rowMap);
// Mixes `unprocessed` back in (slot 0).
int MP_CalcSPEffects_OriginalBlend(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                   const u32* columnMap, const u32* rowMap);

// ---- Detail, red-eye and beauty effects ---------------------------------------------------------
// These compare each pixel with its neighbourhood in `luminance`, a width x height plane of the
// destination's brightness ((R + G + B) x 5461 >> 14) that the caller prepares just before the
// call: unblurred for Sharpen (over the region plus one pixel), blurred for Details, Details_Neg
// and Beauty (over the region plus the blur's reach). The smart workers pull large changes back
// towards the unchanged value.
//
// Sharpen (slot 6): edges by the 3 x 3 neighbourhood, the map's edge repeated.
int MP_CalcSPEffects_Sharpen(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                             const u32* columnMap, const u32* rowMap, const u16* luminance, int smartMode);
// Details (slot 8): raises local contrast in the mid-tones, on the brightness only.
int MP_CalcSPEffects_Details(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                             const u32* columnMap, const u32* rowMap, const u16* luminance, int smartMode);
// Details_Neg (slot 9): lowers local contrast, at 0.75 of the slot's intensity.
int MP_CalcSPEffects_Details_Neg(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                                 const u32* columnMap, const u32* rowMap, const u16* luminance, int smartMode);
// Beauty (slot 13): the detail reduction at 0.5 of the slot's intensity.
int MP_CalcSPEffects_Beauty(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                            const u32* columnMap, const u32* rowMap, const u16* luminance, int smartMode);
// Redeyes (slot 12): pulls red towards the mean of green and blue, the more the redder the pixel;
// green and blue stay as they are.
int MP_CalcSPEffects_Redeyes(const SPEffectsParams* params, int slot, int x0, int y0, int x1, int y1,
                             const u32* columnMap, const u32* rowMap);
