// Structure spot: a spot texture sharpened by a power curve, set off-centre into a square that
// turns about its centre, placed at a position and added onto the picture in a light colour.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_progress.h"
#include "core/mp_rotate.h"
#include "framework/mp_frame.h"
#include "filters/structure/mp_lightoverlay.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kSpotSquare = 1174;
constexpr int kSpotLast = 1099;  // the texture's last column and row fall on square pixel 1098

// Context: aux the overlay plane, prepared the square; f[0..2] colour, f[3] intensity I;
// i[0..7] as the light overlays'.
template <bool Full>
void spotWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const i32 Iq = (i32)(c.f[3] * 32767.0f);
    const i32 q[3] = {(i32)(c.f[0] * 32767.0f), (i32)(c.f[1] * 32767.0f), (i32)(c.f[2] * 32767.0f)};
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* ov = c.aux + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W; ++x, in += 3, ov += 3, out += 3) {
            if (!Full) {
                for (int k = 0; k < 3; ++k) {
                    const i32 add = ((((i32)ov[k] * q[k]) >> 15) * Iq) >> 15;
                    out[k] = (u16)std::min<i32>(65535, (i32)in[k] + add);
                }
                continue;
            }
            const float g = MP_FrameRegionWeight((int)x, (int)y, c);
            if (g <= 0.0f) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                continue;
            }
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3];
            for (int k = 0; k < 3; ++k) f[k] = std::min(1.0f, s[k] + ov[k] * MP_SAMPLE_SCALE * c.f[k] * c.f[3]);
            MP_FrameFinalMix(s, f, 1.0f, g, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelStructureSpot(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // "Typ" outside 0..1 (a preset value) stays on the operator's own slots.
    const int slot = MP_FrameTypSlot(params, 740, 23.0f);
    const u8* tex = static_cast<const u8*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    // A texture that does not fit the square (more than 1099 pixels a side) counts as empty.
    if (!tex || tw < 1 || th < 1 || tw > kSpotLast || th > kSpotLast || MP_GetTextureBytesPerPixel(slot) != 3)
        return MP_OUTOFMEMORY;
    float regions[MP_MAX_PARAMETERSETS];
    std::memcpy(regions, params->p[8], sizeof(regions));
    const size_t image = (size_t)width * (size_t)height * 6;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, image);
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    // The square: the texture through the sharpness curve, set off-centre and turned about the
    // centre (kept for the next run with the same texture, sharpness and turn).
    const float e = powf(params->p[4][0], 0.75f) * 3.0f + 1.0f;
    const float turn = 1.0f - ((1.0f - params->p[2][0]) + 0.125f);
    MP_LightTexture square;
    rc = MP_KeptTexturePrepare(1, slot, turn, e, &square, [e, turn](const u8* texture, int w, int h, u16** made) {
        u16* sq = static_cast<u16*>(std::calloc((size_t)kSpotSquare * kSpotSquare * 3, sizeof(u16)));
        if (!sq) return (int)MP_OUTOFMEMORY;
        // Sharpness curve of the 256 widened texture values.
        u16 sharp[256];
        for (int v = 0; v < 256; ++v) sharp[v] = (u16)(i32)(powf((float)(v << 8) * (1.0f / 65535.0f), e) * 65535.0f);
        for (int y = 0; y < h; ++y) {
            const u8* row = texture + (size_t)y * w * 3;
            u16* to = sq + ((size_t)(kSpotLast - h + y) * kSpotSquare + (kSpotLast - w)) * 3;
            for (int i = 0; i < w * 3; ++i) to[i] = sharp[row[i]];
        }
        // A failed turn ends the run.
        const int r = MP_MT_RotateRGB48(kSpotSquare, kSpotSquare, sq, sq, turn, 0.5f, 0.0f, 0.5f, 0.5f, 0);
        if (r != MP_SUCCESS) {
            std::free(sq);
            return r == MP_ABORTED ? r : (int)MP_OUTOFMEMORY;
        }
        *made = sq;
        return (int)MP_SUCCESS;
    });
    if (rc != MP_SUCCESS) return rc;

    MP_FilterJobContext c = MP_FrameContext(width, height, params, 8, 7);
    c.aux = plane;
    c.prepared = square.get();
    c.f[0] = params->p[6][2];
    c.f[1] = params->p[6][3];
    c.f[2] = params->p[6][4];
    c.f[3] = powf(params->p[3][0], 0.8f);
    const float size = params->p[1][0] * 2.99f + 0.01f;
    const float half = ((float)std::max(width, height) * size / (float)kSpotSquare) * 587.0f;
    const float cx = (float)width * params->p[5][0], cy = (float)height * params->p[5][1];
    c.i[0] = (int)(cx - half);
    c.i[1] = (int)(cx + half);
    c.i[2] = (int)(cy - half);
    c.i[3] = (int)(cy + half);
    c.i[4] = std::min(std::max(c.i[2], 0), height);
    c.i[5] = std::min(std::max(c.i[3], 0), height);
    c.i[6] = c.i[7] = kSpotSquare;
    MP_JobContext = c;
    if ((rc = MP_FrameOnePass(MP_PlaceTextureWorker, params, height)) != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.4f);
    std::memcpy(params->p[8], regions, sizeof(regions));
    rc = MP_PrepareGeometrySets(width, height, 8, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(full ? spotWorker<true> : spotWorker<false>, params, height, 0);
    if (rc == MP_SUCCESS) MP_ReportKernelProgress(0.9f);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
