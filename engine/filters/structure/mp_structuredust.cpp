// Dust: up to 128 particles, each one of the 16 stamps (128 x 128) of a dust texture, scaled
// with the picture and placed at a pseudo-random position, darken the picture (black dust) or
// brighten it (white dust) where the stamp is not white. The particles come from the engine's
// generator with a fixed seed, so the same sliders give the same dust on every run.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "filters/frame/mp_frame.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kStamp = 128;
constexpr int kMaxParticles = 128;
constexpr int kDustWhite = 65000;

struct DustTables {
    int X[kMaxParticles];
    int Y[kMaxParticles];
    u8 flag[16][kStamp];  // a row of the stamp (or the row after it) holds dust
};
DustTables g_Dust;

// One dust pixel: white dust lifts by d = 65000 - g at strength a, black dust scales by
// ((g a) >> 16) - a + 1024, both on the 1024 scale.
inline void dustPixel(u16* px, int g, int a, bool white) {
    if (white) {
        const int d = kDustWhite - g;
        for (int j = 0; j < 3; ++j) {
            const int v = px[j];
            px[j] = (u16)std::min((((v + d) * a) >> 10) + (((1024 - a) * v) >> 10), 65535);
        }
    } else {
        const int f = ((g * a) >> 16) - a + 1024;
        for (int j = 0; j < 3; ++j) px[j] = (u16)(((int)px[j] * f) >> 10);
    }
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Columns col .. colEnd of one stamp row sixteen at a time (row: the picture row, x0 the picture
// column of stamp column 0), lane by lane as dustPixel with the texture green of MP_SampleBilinearGreen16ToInt; returns the
// first column left for the plain loop.
MP_SAMPLER_AVX512 int dustRow16(const u16* tex, int tw, int th, float s, float ox, float ty, int col, int colEnd,
                                int a, bool white, u16* row, int x0) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 vs = _mm512_set1_ps(s), vox = _mm512_set1_ps(ox), vty = _mm512_set1_ps(ty);
    const __m512i va = _mm512_set1_epi32(a), rest = _mm512_set1_epi32(1024 - a), limit = _mm512_set1_epi32(kDustWhite);
    const __m512i top = _mm512_set1_epi32(65535);
    for (; col + 16 <= colEnd; col += 16) {
        const __m512 u = _mm512_add_ps(
            _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(col), lane)), vs), vox);
        const __m512i g = MP_SampleBilinearChannelClamp16(u, vty, tw, th, tex, 1);
        const __mmask16 dust = _mm512_cmplt_epi32_mask(g, limit);
        if (!dust) continue;
        u16* px = row + (size_t)(x0 + col) * 3;
        __m512i v[3];
        MP_LoadRGB48x16(px, v);
        if (white) {
            const __m512i d = _mm512_sub_epi32(limit, g);
            for (__m512i& e : v) {
                const __m512i lifted =
                    _mm512_add_epi32(_mm512_srai_epi32(_mm512_mullo_epi32(_mm512_add_epi32(e, d), va), 10),
                                     _mm512_srai_epi32(_mm512_mullo_epi32(rest, e), 10));
                e = _mm512_mask_mov_epi32(e, dust, _mm512_min_epi32(lifted, top));
            }
        } else {
            const __m512i f = _mm512_add_epi32(
                _mm512_sub_epi32(_mm512_srai_epi32(_mm512_mullo_epi32(g, va), 16), va), _mm512_set1_epi32(1024));
            for (__m512i& e : v) e = _mm512_mask_mov_epi32(e, dust, _mm512_srai_epi32(_mm512_mullo_epi32(e, f), 10));
        }
        MP_StoreRGB48x16(px, v[0], v[1], v[2]);
    }
    return col;
}
#pragma GCC diagnostic pop

// Context: ftable unused; f[0] size factor sf, f[1] intensity D; i[0] particle count,
// i[1] texture width, i[2] texture height; table the texture pixels. The band's rows are copied
// from the source first (when it is another buffer), then the particles stamped in order.
void MP_StructureDustWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const int y0 = (int)job.ystart, y1 = (int)job.yend;
    if (c.source != c.destination)
        std::memcpy(c.destination + (size_t)y0 * W * 3, c.source + (size_t)y0 * W * 3, (size_t)(y1 - y0) * W * 6);
    const float sf = c.f[0], D = c.f[1];
    const int n = c.i[0], tw = c.i[1], th = c.i[2];
    const u16* tex = c.table;
    const int sz = (int)(sf * (float)kStamp);
    if (sz <= 0) return;
    const int half = sz >> 1;
    const float s = (float)kStamp / (float)sz;
    const bool white = D < 0.0f;
    const int a = white ? (int)(-D * 1024.0f) : (int)(D * 1024.0f);
    const bool wide = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    for (int i = 0; i < n; ++i) {
        const int k = i % 16;
        const float ox = (float)(kStamp * (k % 4)), oy = (float)(kStamp * (k / 4));
        const int rowFirst = std::max(0, y0 - (g_Dust.Y[i] - half)), rowEnd = std::min(sz, y1 - (g_Dust.Y[i] - half));
        for (int r = rowFirst; r < rowEnd; ++r) {
            const int row = g_Dust.Y[i] - half + r;
            if (!g_Dust.flag[k][std::min((int)((float)r * s), kStamp - 1)]) continue;
            const float ty = (float)r / (float)sz * (float)kStamp + oy;
            u16* out = c.destination + (size_t)row * W * 3;
            const int x0 = g_Dust.X[i] - half;  // the picture column of stamp column 0
            const int colFirst = std::max(0, -x0), colEnd = std::min(sz, W - x0);
            int col = colFirst;
            if (wide) col = dustRow16(tex, tw, th, s, ox, ty, col, colEnd, a, white, out, x0);
            for (; col < colEnd; ++col) {
                const int g = MP_SampleBilinearGreen16ToInt((float)col * s + ox, ty, tw, th, tex);
                if (g < kDustWhite) dustPixel(out + (size_t)(x0 + col) * 3, g, a, white);
            }
        }
    }
}

}  // namespace

int MP_calcPixelStructureDust(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int n = std::clamp((int)(params->p[1][0] * 127.0f + 1.0f), 1, kMaxParticles);
    const float sf = (float)std::max(width, height) * params->p[2][0] / 640.0f;
    const float D = std::clamp(2.0f * params->p[3][0] - 1.0f, -1.0f, 1.0f);
    const int z = std::max((int)(params->p[4][0] * 1000.0f), 0);
    const float px = params->p[5][0], py = params->p[5][1];

    // The texture must be the full 4 x 4 grid of stamps in RGB48; anything else counts as empty.
    const int slot = 61 + std::clamp((int)(params->p[0][0] * 6.0f + 0.05f), 0, 6);
    const u16* tex = static_cast<const u16*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!tex || tw < 4 * kStamp || th < 4 * kStamp || MP_GetTextureBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;

    MP_FilterJobContext c = MP_FrameContext(width, height, params, 7, 6);
    // The particles are stamped into a copy of the source (each band copies its rows first), so
    // the result never depends on what the destination held. A destination apart from the source
    // takes the copy directly when nothing is mixed, in one pass that finishes once started; else
    // the copy goes to the output block.
    const size_t bytes = (size_t)width * (size_t)height * 6;
    const auto at = [](const u16* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const bool apart = at(dst) + bytes <= at(src) || at(src) + bytes <= at(dst);
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    const bool direct = apart && !MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_FrameScope scope;
    u16* out = dst;
    if (!direct && !(out = scope.output(width, height))) return MP_OUTOFMEMORY;

    MP_SetRandomSeed(305419896u);
    for (int i = 0; i < z; ++i) {
        const u32 r1 = (u32)MP_Random() & 0x7FFF, r2 = (u32)MP_Random() & 0x7FFF;
        MP_SetRandomSeed((r1 << 16) + r2);
    }
    for (int k = 0; k < 16; ++k) {
        bool dust[kStamp];
        for (int r = 0; r < kStamp; ++r) {
            const u16* row = tex + ((size_t)(kStamp * (k / 4) + r) * tw + kStamp * (k % 4)) * 3;
            bool any = false;
            for (int x = 0; x < kStamp && !any; ++x) any = row[x * 3 + 1] < kDustWhite;
            dust[r] = any;
        }
        for (int r = 0; r < kStamp; ++r) g_Dust.flag[k][r] = dust[r] || (r + 1 < kStamp && dust[r + 1]);
    }
    for (int i = 0; i < n; ++i) {
        int x = (int)((float)MP_Random() / 32767.0f * (float)width + (float)width * px);
        if (x >= width) x -= width;
        int y = (int)((float)MP_Random() / 32767.0f * (float)height + (float)height * py);
        if (y >= height) y -= height;
        g_Dust.X[i] = x;
        g_Dust.Y[i] = y;
    }

    c.f[0] = sf;
    c.f[1] = D;
    c.i[0] = n;
    c.i[1] = tw;
    c.i[2] = th;
    c.table = tex;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    if (direct) {
        rc = MP_FrameCompletePasses(MP_StructureDustWorker, params, height, false, 0);
        if (rc == MP_SUCCESS) MP_FrameReportDone();
        return rc;
    }
    rc = MP_FrameRowPasses(MP_StructureDustWorker, params, height, 0);
    if (rc == MP_SUCCESS && MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        // The dusted copy over the untouched source, written over the copy pixel by pixel.
        c.prepared = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_LayerBlendWorker, params, height, 0);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
