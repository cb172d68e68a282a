// Texture relief overlays (cloth, linen, cracks): a tiled grey texture, centred on the picture
// and repeated across its shorter side, displaces where the source is read (along the diagonal)
// and scales the brightness of what is read (the embossing).
#include <algorithm>
#include <memory>
#include <new>

#include <immintrin.h>

#include "core/mp_buffers.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "filters/frame/mp_frame.h"
#include "filters/frame/mp_frame_wide.h"
#include "filters/structure/mp_texture_lines.h"
#include "framework/mp_drivers.h"

namespace {

// Context: prepared the 8-bit texture (i[0] x i[1]), f[0] texels per picture pixel, f[1]
// embossing E, f[2] displacement D. Pixels x0 .. W-1 of row y.
template <bool Full>
void reliefRow(const MP_FilterJobContext& c, int y, int x0) {
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float sx = (float)tw * c.f[0], sy = (float)th * c.f[0];
    const float E = c.f[1], D = c.f[2];
    const u16* in = c.source + ((size_t)y * W + x0) * 3;
    u16* out = c.destination + ((size_t)y * W + x0) * 3;
    const float v = (float)y * sy - (float)H * 0.5f * sy;
    for (int x = x0; x < W; ++x, in += 3, out += 3) {
        const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
        if (Full && w <= 0.0f) {
            for (int k = 0; k < 3; ++k) out[k] = (u16)(in[k] * MP_SAMPLE_SCALE * 65535.0f);
            continue;
        }
        const float u = (float)x * sx - (float)W * 0.5f * sx;
        const float t = MP_SampleBilinearGreen8Wrap(u, v, tw, th, tex);
        const float d = (2.0f * t - 1.0f) * D;
        float rgb[3];
        MP_SampleBilinearRGB16(rgb, (float)x - d, (float)y + d, W, H, c.source);
        const float g = t * 1.8f * E + (1.0f - E);
        if (!Full) {
            for (int k = 0; k < 3; ++k) out[k] = (u16)MP_ClampF(rgb[k] * (g * 65535.0f), 0.0f, 65535.0f);
            continue;
        }
        const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
        float f[3] = {rgb[0] * g, rgb[1] * g, rgb[2] * g};
        MP_FrameFinalMix(s, f, 1.0f, w, c);
        for (int k = 0; k < 3; ++k) out[k] = (u16)(f[k] * 65535.0f);
    }
}

template <bool Full>
void reliefWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) reliefRow<Full>(c, y, 0);
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The plain rows of reliefWorker sixteen pixels at a time, lane by lane in its float order: the
// texture's green by the wrap rule and the 8-bit blend, the source by the clamp rule and the
// 14-bit blend. The last W mod 16 pixels of a row go the scalar way.
MP_SAMPLER_AVX512 void reliefRows16(const MP_FilterJobContext& c, int y0, int y1) {
    using namespace mp_sampler_detail;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const float sx = (float)tw * c.f[0], sy = (float)th * c.f[0];
    const float E = c.f[1], D = c.f[2];
    const __m512 lanes = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 vsx = _mm512_set1_ps(sx), u0 = _mm512_set1_ps((float)W * 0.5f * sx);
    const __m512 two = _mm512_set1_ps(2.0f), one = _mm512_set1_ps(1.0f), vD = _mm512_set1_ps(D);
    const __m512 k18 = _mm512_set1_ps(1.8f), vE = _mm512_set1_ps(E), oneMinusE = _mm512_set1_ps(1.0f - E);
    const __m512 inv = _mm512_set1_ps(kInv65535), full = _mm512_set1_ps(65535.0f), zero = _mm512_setzero_ps();
    const MP_TextureColumns cols = MP_TextureColumnsOfRun;
    u16 line[MP_TextureLineTexels + MP_TextureLinePad];
    for (int y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const float v = (float)y * sy - (float)H * 0.5f * sy;
        int ty0, ty1, tfy;
        wrapPair(v, th, &ty0, &ty1, &tfy);
        const __m512 fyv = _mm512_set1_ps((float)y);
        // The row's blend of its two texture rows over the texel columns the row reads, when the
        // run has a column table.
        if (cols.i0) MP_TextureLine(tex + (size_t)ty0 * tw * 3, tex + (size_t)ty1 * tw * 3, tfy, cols, 1, 1, line, true);
        const MP_DisplacedRows reach = MP_DisplacedRowsOf(y, H, D);
        int x = 0;
        for (; x + 16 <= W; x += 16) {
            MP_PrefetchDisplacedRows(c.source, W, reach, x);
            const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
            __m512i blended;
            if (cols.i0) MP_TextureColumns16<1>(line, cols, x, &blended);
            else blended = MP_SampleGreen8WrapRow16(tex, tw, _mm512_sub_ps(_mm512_mul_ps(fx, vsx), u0), ty0, ty1, tfy);
            const __m512 t = _mm512_mul_ps(_mm512_cvtepi32_ps(blended), inv);
            const __m512 d = _mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(two, t), one), vD);
            __m512i rgb[3];
            MP_SampleBilinearRGB16Clamp16(_mm512_sub_ps(fx, d), _mm512_add_ps(fyv, d), W, H, c.source, rgb);
            const __m512 g = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(t, k18), vE), oneMinusE);
            const __m512 gs = _mm512_mul_ps(g, full);
            __m512i o[3];
            for (int k = 0; k < 3; ++k) {
                const __m512 f = _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(rgb[k]), inv), gs);
                o[k] = _mm512_cvttps_epi32(_mm512_min_ps(_mm512_max_ps(f, zero), full));
            }
            MP_StoreRGB48x16(out + (size_t)x * 3, o[0], o[1], o[2]);
        }
        if (x < W) reliefRow<false>(c, y, x);
    }
}
#pragma GCC diagnostic pop


int runRelief(int width, int height, u16* src, u16* dst, Params* params, int base) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    // "Typ" outside 0..1 (a preset value) stays within the operator's seven slots.
    const int slot = MP_FrameTypSlot(params, base, 6.0f);
    const void* tex = MP_GetTexturePixels(slot);
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!tex || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 3) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 5, 4);
    c.prepared = static_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    c.f[0] = (params->p[1][0] * 5.0f + 1.0f) / (float)std::min(width, height);
    c.f[1] = params->p[2][0];
    c.f[2] = params->p[3][0] * 20.0f * params->previewscalingfactor;
    // The displaced reads cross band borders: in place the rows go to the output block first; a
    // separate destination is written directly (the reads are all of the source), in one pass
    // that finishes once started.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = direct ? dst : scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    // The sixteen-lane rows read the texture from a line per row through a column table (the
    // column depends on x only); a line wider than the rows keep reads by gathers instead.
    std::unique_ptr<i32[]> columns;
    MP_TextureColumnsOfRun = MP_TextureColumns{};
    if (!full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512) {
        columns.reset(new (std::nothrow) i32[MP_TextureColumnEntries(width)]);
        if (!columns) return MP_OUTOFMEMORY;
        const float sx = (float)tw * c.f[0];
        const MP_TextureColumns cols = MP_TextureColumnTable<true>(
            width, tw, 1, columns.get(), [&](int x) { return (float)x * sx - (float)width * 0.5f * sx; });
        if (cols.hi - cols.lo + 1 <= MP_TextureLineTexels) MP_TextureColumnsOfRun = cols;
    }
    const MP_TaskFunc worker = full ? reliefWorker<true> : MP_FrameWideRowWorker<reliefWorker<false>, reliefRows16>;
    if (direct) return MP_FrameCompletePasses(worker, params, height, false, 4);
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 4);
}

}  // namespace

int MP_calcPixelStructureCloth(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runRelief(w, h, src, dst, p, 4);
}
int MP_calcPixelStructureLinen(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runRelief(w, h, src, dst, p, 46);
}
int MP_calcPixelStructureCrack(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runRelief(w, h, src, dst, p, 11);
}
