#include "filters/structure/mp_lightoverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <immintrin.h>
#include <mutex>
#include <new>

#include "core/mp_blur.h"
#include "core/mp_buffers.h"
#include "core/mp_progress.h"
#include "core/mp_rotate.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/structure/mp_texture_hsv.h"
#include "filters/structure/mp_texture_lines.h"

namespace {

// The last prepared textures: the key (kind, slot, size, pixel format, two settings) and a copy
// of the samples they were made from, so that a slot loaded again or written in place is never
// served stale. One entry per kind that a film look may run together (light, spot, stone,
// toning), so that such a look keeps all of its textures.
struct KeptTexture {
    int kind = -1, slot = -1, w = 0, h = 0, bytes = 0;
    float a = 0.0f, b = 0.0f;
    std::unique_ptr<u8[]> from;
    MP_LightTexture made;
    u64 used = 0;
};
constexpr int kKeptTextures = 4;
std::mutex g_keptLock;
KeptTexture g_kept[kKeptTextures];
u64 g_keptClock = 0;

bool sameBits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }

}  // namespace

int MP_KeptTexturePrepare(int kind, int slot, float a, float b, MP_LightTexture* texture,
                          const std::function<int(const u8*, int, int, u16**)>& make, int bytesPerPixel) {
    const u8* pixels = static_cast<const u8*>(MP_GetTexturePixels(slot));
    const int w = MP_GetTextureWidth(slot), h = MP_GetTextureHeight(slot);
    if (!pixels || w < 1 || h < 1 || (bytesPerPixel != 3 && bytesPerPixel != 6) ||
        MP_GetTextureBytesPerPixel(slot) != bytesPerPixel)
        return MP_OUTOFMEMORY;
    const size_t n = (size_t)w * (size_t)h * (size_t)bytesPerPixel;
    {
        std::lock_guard<std::mutex> lock(g_keptLock);
        for (KeptTexture& e : g_kept)
            if (e.made && e.kind == kind && e.slot == slot && e.w == w && e.h == h && e.bytes == bytesPerPixel &&
                sameBits(e.a, a) && sameBits(e.b, b) && std::memcmp(e.from.get(), pixels, n) == 0) {
                e.used = ++g_keptClock;
                *texture = e.made;
                return MP_SUCCESS;
            }
    }
    u16* buffer = nullptr;
    const int rc = make(pixels, w, h, &buffer);
    if (rc != MP_SUCCESS) return rc;
    MP_LightTexture made(buffer, [](const u16* q) { std::free(const_cast<u16*>(q)); });
    // Kept for the next run when the copy of the samples can be had (else just not kept).
    std::unique_ptr<u8[]> from(new (std::nothrow) u8[n]);
    if (from) {
        std::memcpy(from.get(), pixels, n);
        std::lock_guard<std::mutex> lock(g_keptLock);
        KeptTexture* oldest = &g_kept[0];
        for (KeptTexture& e : g_kept)
            if (e.used < oldest->used) oldest = &e;
        *oldest = KeptTexture{kind, slot, w, h, bytesPerPixel, a, b, std::move(from), made, ++g_keptClock};
    }
    *texture = std::move(made);
    return MP_SUCCESS;
}

int MP_LightPrepareTexture(int slot, float turn, MP_LightTexture* texture, int* tw, int* th) {
    const int rc = MP_KeptTexturePrepare(0, slot, turn, 0.0f, texture, [turn](const u8* pixels, int w, int h, u16** out) {
        const size_t n = (size_t)w * (size_t)h * 3;
        u16* b = static_cast<u16*>(std::malloc(n * sizeof(u16)));
        if (!b) return (int)MP_OUTOFMEMORY;
        for (size_t i = 0; i < n; ++i) b[i] = (u16)(pixels[i] << 8);
        // A failed turn would leave the texture unturned: give up instead.
        const int r = MP_MT_RotateRGB48(w, h, b, b, turn, 0.5f, 0.0f, 0.5f, 0.5f, 0);
        if (r != MP_SUCCESS) {
            std::free(b);
            return r == MP_ABORTED ? r : (int)MP_OUTOFMEMORY;
        }
        *out = b;
        return (int)MP_SUCCESS;
    });
    if (rc != MP_SUCCESS) return rc;
    *tw = MP_GetTextureWidth(slot);
    *th = MP_GetTextureHeight(slot);
    return MP_SUCCESS;
}

// Context of the light passes: aux the overlay plane, prepared the turned texture; f[0] hue
// shift (turns), f[1] saturation shift, f[2] intensity, f[3] gamma exponent; i[0..3] rectangle
// x0, x1, y0, y1; i[4], i[5] rows ya, yb; i[6], i[7] texture width and height.
void MP_SplineGammaLUTSlot7Worker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    MP_SplineLUTWorkerSlot<7>(job);
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * (1.0f / 65535.0f), c.f[3]);
}

namespace {

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Columns xa .. of one placed row sixteen at a time, lane by lane as placeTexture's loop (the
// clamped read, black where Clip leaves the column); returns the first column left for the
// scalar loop.
template <bool Clip>
MP_SAMPLER_AVX512 int placeRow16(const u16* tex, int tw, int th, float v, float step, int x0, int xa, int xb,
                                 u16* row) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 vv = _mm512_set1_ps(v), vstep = _mm512_set1_ps(step), last = _mm512_set1_ps((float)(tw - 1));
    int x = xa;
    for (; x + 16 <= xb; x += 16) {
        const __m512 u =
            _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(x - x0), lane)), vstep);
        __m512i t[3];
        MP_SampleBilinearRGB16Clamp16(u, vv, tw, th, tex, t);
        if (Clip) {
            const __mmask16 inside = _mm512_cmp_ps_mask(u, _mm512_setzero_ps(), _CMP_GT_OQ) &
                                     _mm512_cmp_ps_mask(u, last, _CMP_LT_OQ);
            for (__m512i& e : t) e = _mm512_maskz_mov_epi32(inside, e);
        }
        MP_StoreRGB48x16(row + (size_t)x * 3, t[0], t[1], t[2]);
    }
    return x;
}
#pragma GCC diagnostic pop

// Columns xa .. xb of one placed row with AVX2, the samples of placeTexture's loop: the row's
// texture coordinate v is the same for every column, so the blend between the two texture rows
// (the first step of the bilinear blend, the same integers) is formed once per texel the row
// reads, into a stack buffer, and each column then blends its two texels of that buffer. Columns
// in chunks of kPlaceChunk whose texels fit the buffer; a chunk that reads more texels than that
// (a texture shrunk more than four times) and the last columns take the per-pixel sampler.
constexpr int kPlaceChunk = 256, kPlaceTexels = 4 * kPlaceChunk + 2;

#define MP_PLACE_AVX2 __attribute__((target("avx2")))

// (a (16384 - f) + b f) >> 14 of the 16-bit samples a[0 .. n-1], b[0 .. n-1] into out.
MP_PLACE_AVX2 void placeBlendRows(const u16* a, const u16* b, int f, int n, u16* out) {
    const __m256i wa = _mm256_set1_epi32(16384 - f), wb = _mm256_set1_epi32(f);
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m256i ra = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
        const __m256i rb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k));
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i pa = _mm256_cvtepu16_epi32(h ? _mm256_extracti128_si256(ra, 1) : _mm256_castsi256_si128(ra));
            const __m256i pb = _mm256_cvtepu16_epi32(h ? _mm256_extracti128_si256(rb, 1) : _mm256_castsi256_si128(rb));
            half[h] = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(pa, wa), _mm256_mullo_epi32(pb, wb)), 14);
        }
        // The pack interleaves the 128-bit halves: put them back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                            _mm256_permute4x64_epi64(_mm256_packus_epi32(half[0], half[1]), 0xD8));
    }
    for (; k < n; ++k) out[k] = (u16)((a[k] * (16384 - f) + b[k] * f) >> 14);
}

template <bool Clip>
MP_PLACE_AVX2 void placeRowAVX2(const u16* tex, int tw, int th, float v, float step, int x0, int xa, int xb,
                                u16* row) {
    using namespace mp_sampler_detail;
    int ty0, ty1, fy;
    clampPair(v, th, &ty0, &ty1, &fy);
    const u16* r0 = tex + (size_t)ty0 * tw * 3;
    const u16* r1 = tex + (size_t)ty1 * tw * 3;
    u16 blended[kPlaceTexels * 3];
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 vstep = _mm256_set1_ps(step), q = _mm256_set1_ps(16384.0f), last = _mm256_set1_ps((float)(tw - 1));
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1), wmax = _mm256_set1_epi32(tw - 1);
    const __m256i k16384 = _mm256_set1_epi32(16384), low16 = _mm256_set1_epi32(0xFFFF);
    for (int xc = xa; xc < xb; xc += kPlaceChunk) {
        const int xe = std::min(xc + kPlaceChunk, xb);
        // Texels of the chunk's first and last columns (u grows with x).
        int i0, i1, f;
        clampPair((float)(xc - x0) * step, tw, &i0, &i1, &f);
        const int first = i0;
        clampPair((float)(xe - 1 - x0) * step, tw, &i0, &i1, &f);
        const int span = i1 - first + 1;
        int x = xc;
        if (span <= kPlaceTexels) {
            placeBlendRows(r0 + (size_t)first * 3, r1 + (size_t)first * 3, fy, span * 3, blended);
            const __m256i base = _mm256_set1_epi32(first);
            for (; x + 8 <= xe; x += 8) {
                const __m256 u =
                    _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x - x0), lane)), vstep);
                const __m256 fl = _mm256_floor_ps(u);
                const __m256i ix = _mm256_cvttps_epi32(fl);
                const __m256i c0 = _mm256_min_epi32(_mm256_max_epi32(ix, zero), wmax);
                const __m256i c1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(ix, one), zero), wmax);
                const __m256i fx = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(u, fl), q));
                const __m256i fx1 = _mm256_sub_epi32(k16384, fx);
                __m256i a[3], b[3];
                // Texels from the block's first column's on (the columns' texels grow with x): where
                // all sixteen corners lie among eight texels, those eight are loaded as three channel
                // vectors and each corner picked by a permute; else each corner is gathered, red and
                // green as one 32-bit word, green and blue as the next.
                const int lo = _mm256_cvtsi256_si32(c0) - first;
                if (_mm256_extract_epi32(c1, 7) - first - lo <= 7 && lo + 8 <= span) {
                    MP_Avx2LoadRGB48(blended + (size_t)lo * 3, &a[0], &a[1], &a[2]);
                    const __m256i from = _mm256_set1_epi32(first + lo);
                    const __m256i k0 = _mm256_sub_epi32(c0, from), k1 = _mm256_sub_epi32(c1, from);
                    for (int ch = 0; ch < 3; ++ch) {
                        b[ch] = _mm256_permutevar8x32_epi32(a[ch], k1);
                        a[ch] = _mm256_permutevar8x32_epi32(a[ch], k0);
                    }
                } else {
                    const __m256i j0 = _mm256_mullo_epi32(_mm256_sub_epi32(c0, base), _mm256_set1_epi32(3));
                    const __m256i j1 = _mm256_mullo_epi32(_mm256_sub_epi32(c1, base), _mm256_set1_epi32(3));
                    const int* b32 = reinterpret_cast<const int*>(blended);
                    const __m256i rg0 = _mm256_i32gather_epi32(b32, j0, 2);
                    const __m256i gb0 = _mm256_i32gather_epi32(b32, _mm256_add_epi32(j0, one), 2);
                    const __m256i rg1 = _mm256_i32gather_epi32(b32, j1, 2);
                    const __m256i gb1 = _mm256_i32gather_epi32(b32, _mm256_add_epi32(j1, one), 2);
                    a[0] = _mm256_and_si256(rg0, low16), a[1] = _mm256_srli_epi32(rg0, 16), a[2] = _mm256_srli_epi32(gb0, 16);
                    b[0] = _mm256_and_si256(rg1, low16), b[1] = _mm256_srli_epi32(rg1, 16), b[2] = _mm256_srli_epi32(gb1, 16);
                }
                __m256i out[3];
                for (int ch = 0; ch < 3; ++ch)
                    out[ch] = _mm256_srli_epi32(
                        _mm256_add_epi32(_mm256_mullo_epi32(a[ch], fx1), _mm256_mullo_epi32(b[ch], fx)), 14);
                if (Clip) {
                    const __m256i inside = _mm256_castps_si256(_mm256_and_ps(
                        _mm256_cmp_ps(u, _mm256_setzero_ps(), _CMP_GT_OQ), _mm256_cmp_ps(u, last, _CMP_LT_OQ)));
                    for (__m256i& e : out) e = _mm256_and_si256(inside, e);
                }
                MP_Avx2StoreRGB48(row + (size_t)x * 3, out[0], out[1], out[2]);
            }
            for (; x < xe; ++x) {
                const float u = (float)(x - x0) * step;
                u16* o = row + (size_t)x * 3;
                if (Clip && !(u > 0.0f && u < (float)(tw - 1))) {
                    o[0] = o[1] = o[2] = 0;
                    continue;
                }
                clampPair(u, tw, &i0, &i1, &f);
                const u16* pa = blended + (size_t)(i0 - first) * 3;
                const u16* pb = blended + (size_t)(i1 - first) * 3;
                for (int ch = 0; ch < 3; ++ch) o[ch] = (u16)((pa[ch] * (16384 - f) + pb[ch] * f) >> 14);
            }
        }
        for (; x < xe; ++x) {
            const float u = (float)(x - x0) * step;
            if (!Clip || (u > 0.0f && u < (float)(tw - 1)))
                MP_SampleBilinearRGB16ToU16(u, v, tw, th, tex, row + (size_t)x * 3);
            else
                row[(size_t)x * 3] = row[(size_t)x * 3 + 1] = row[(size_t)x * 3 + 2] = 0;
        }
    }
}

// Stretches the texture over the placement rectangle c.i[0..3] (rows c.i[4]..c.i[5]) into aux;
// Clip leaves the columns whose texture coordinate falls outside the open texture width. Sixteen
// columns at a time with AVX-512 (and the level limit's leave).
template <bool Clip>
void placeTexture(TaskFuncParams job) {
    const MP_SimdLevel level = MP_SimdLevelInUse();
    const bool wide = level == MP_SimdLevel::AVX512;
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const int x0 = c.i[0], x1 = c.i[1], y0 = c.i[2], y1 = c.i[3];
    const int xa = std::min(std::max(x0, 0), W), xb = std::min(std::max(x1, 0), W);
    const int tw = c.i[6], th = c.i[7];
    u16* plane = const_cast<u16*>(c.aux);
    // Every pixel the texture does not cover is black: the rows outside it whole, the columns
    // beside it, and with Clip the columns past the open texture width.
    const int ya = std::max((int)job.ystart, c.i[4]), yb = std::min((int)job.yend, c.i[5]);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        u16* row = plane + (size_t)y * W * 3;
        const bool inside = y >= ya && y < yb;
        const float v = inside ? (float)(y - y0) / (float)(y1 - y0) * (float)th : 0.0f;
        if (!inside || !(v >= 0.0f && v < (float)(th - 1))) {
            std::memset(row, 0, (size_t)W * 6);
            continue;
        }
        std::memset(row, 0, (size_t)xa * 6);
        std::memset(row + (size_t)xb * 3, 0, (size_t)(W - xb) * 6);
        const float step = (1.0f / (float)(x1 - x0)) * (float)tw;
        if (level == MP_SimdLevel::AVX2) {
            placeRowAVX2<Clip>(c.prepared, tw, th, v, step, x0, xa, xb, row);
            continue;
        }
        int x = xa;
        if (wide) x = placeRow16<Clip>(c.prepared, tw, th, v, step, x0, xa, xb, row);
        for (; x < xb; ++x) {
            const float u = (float)(x - x0) * step;
            if (!Clip || (u > 0.0f && u < (float)(tw - 1)))
                MP_SampleBilinearRGB16ToU16(u, v, tw, th, c.prepared, row + (size_t)x * 3);
            else
                row[(size_t)x * 3] = row[(size_t)x * 3 + 1] = row[(size_t)x * 3 + 2] = 0;
        }
    }
}

}  // namespace

void MP_PlaceTextureWorker(TaskFuncParams job) { placeTexture<true>(job); }
void MP_PlaceStretchedTextureWorker(TaskFuncParams job) { placeTexture<false>(job); }

namespace {

// Hue (degrees), saturation and value of an overlay colour.
inline void hsvSwap(const float o[3], float* h, float* s, float* v) {
    float R = o[0], G = o[1], B = o[2], K = 0.0f;
    if (B > G) {
        std::swap(G, B);
        K = -1.0f;
    }
    if (G > R) {
        std::swap(R, G);
        K = -1.0f / 3.0f - K;
    }
    const float d = R - std::min(G, B);
    *h = 360.0f * std::fabs(K + (G - B) / (6.0f * d + 1e-20f));
    *s = d / (R + 1e-20f);
    *v = R;
}
inline void hsvMaxMin(const float o[3], float* h, float* s, float* v) {
    MP_TextureToHSV(o[0], o[1], o[2], h, s, v);
    *v = MP_FrameClamp01(*v);
}

template <bool MaxMin>
inline void lit(const MP_FilterJobContext& c, const float s[3], const float o[3], float out[3]) {
    float t[3] = {0.0f, 0.0f, 0.0f};
    if (o[0] > 0.0f || o[1] > 0.0f || o[2] > 0.0f) {
        float h, sat, v;
        if (MaxMin) hsvMaxMin(o, &h, &sat, &v);
        else hsvSwap(o, &h, &sat, &v);
        sat += c.f[1];
        sat = sat > 1.0f ? 1.0f : (sat < 0.001f ? 0.001f : sat);
        h += c.f[0] * 360.0f;
        if (h < 0.0f) h += 360.0f;
        if (h >= 360.0f) h -= 360.0f;
        MP_TextureFromHSV(h, sat, v, t);
        if (c.f[1] > 0.0f) {
            const float m3 = (o[0] + o[1] + o[2]) * 0.33333f;
            for (int k = 0; k < 3; ++k) t[k] = (1.0f - m3) * t[k] + m3 * o[k];
        }
    }
    const Params* p = c.params;
    const float w = MP_CurveLUT[(int)((p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2]) * 65535.0f) & 0xFFFF];
    for (int k = 0; k < 3; ++k) {
        const float L = t[k] * c.f[2];
        const float e = L * MP_ValueTable[(int)(s[k] * 65535.0f)] + (1.0f - L) * s[k] + L;
        out[k] = std::min((1.0f - w) * s[k] + w * e, 1.0f);
    }
}

// Channel k of 16 interleaved RGB48 pixels (a: samples 0..31, b: samples 32..47) as floats.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) inline __m512 lightChannel16(__m512i a, __m512i b,
                                                                                           int k) {
    alignas(64) u16 idx[32];
    for (int i = 0; i < 32; ++i) idx[i] = (u16)(i < 16 ? 3 * i + k : 0);
    const __m512i v = _mm512_permutex2var_epi16(a, _mm512_load_si512(idx), b);
    return _mm512_cvtepi32_ps(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(v)));
}

// The plain light passes, 16 pixels a step: the same operations in the same order as the scalar
// code (lit<false>, lit<true>, the light window's), lane by lane, up to the row's last multiple
// of 16 pixels.
// (GCC 12 takes the intrinsics' undefined pass-through vectors for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
template <int Form>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) void lightRowsAVX512(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t W = c.width, W16 = W & ~(size_t)15;
    if (W16 == 0) return;
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f);
    const __m512 k65535 = _mm512_set1_ps(65535.0f), tiny = _mm512_set1_ps(1e-20f);
    const __m512 hueShift = _mm512_set1_ps(c.f[0] * 360.0f), satShift = _mm512_set1_ps(c.f[1]);
    const __m512 intensity = _mm512_set1_ps(c.f[2]), k360 = _mm512_set1_ps(360.0f);
    const __m512 lumr = _mm512_set1_ps(p->lumr), lumg = _mm512_set1_ps(p->lumg), lumb = _mm512_set1_ps(p->lumb);
    const bool blendBack = Form != MP_LightFormWindow && c.f[1] > 0.0f;
    // Output sample j of 16 pixels from the channel vectors (r, g | b): pixel j / 3, channel j % 3.
    alignas(64) u16 outLo[32], outHi[32];
    for (int j = 0; j < 48; ++j) {
        const int px = j / 3, ch = j % 3;
        const u16 from = (u16)(ch == 0 ? px : (ch == 1 ? 16 + px : 32 + px));
        (j < 32 ? outLo[j] : outHi[j - 32]) = from;
    }
    for (int j = 16; j < 32; ++j) outHi[j] = 0;
    const __m512i iLo = _mm512_load_si512(outLo), iHi = _mm512_load_si512(outHi);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* ov = c.aux + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W16; x += 16, in += 48, ov += 48, out += 48) {
            const __m512i ia = _mm512_loadu_si512(in), ib = _mm512_maskz_loadu_epi16(0xFFFF, in + 32);
            const __m512i oa = _mm512_loadu_si512(ov), ob = _mm512_maskz_loadu_epi16(0xFFFF, ov + 32);
            __m512 sv[3], o[3], t[3];
            for (int k = 0; k < 3; ++k) {
                sv[k] = _mm512_mul_ps(lightChannel16(ia, ib, k), scale);
                o[k] = _mm512_mul_ps(lightChannel16(oa, ob, k), scale);
                t[k] = zero;
            }
            const __mmask16 lit = _mm512_cmp_ps_mask(o[0], zero, _CMP_GT_OQ) |
                                  _mm512_cmp_ps_mask(o[1], zero, _CMP_GT_OQ) |
                                  _mm512_cmp_ps_mask(o[2], zero, _CMP_GT_OQ);
            if (lit) {
                __m512 h, sat, v;
                if (Form == MP_LightFormSwap) {
                    __m512 R = o[0], G = o[1], B = o[2], K = zero;
                    const __mmask16 m1 = _mm512_cmp_ps_mask(B, G, _CMP_GT_OQ);
                    const __m512 G1 = _mm512_mask_blend_ps(m1, G, B), B1 = _mm512_mask_blend_ps(m1, B, G);
                    K = _mm512_mask_blend_ps(m1, K, _mm512_set1_ps(-1.0f));
                    const __mmask16 m2 = _mm512_cmp_ps_mask(G1, R, _CMP_GT_OQ);
                    const __m512 R2 = _mm512_mask_blend_ps(m2, R, G1), G2 = _mm512_mask_blend_ps(m2, G1, R);
                    K = _mm512_mask_blend_ps(m2, K, _mm512_sub_ps(_mm512_set1_ps(-1.0f / 3.0f), K));
                    R = R2, G = G2, B = B1;
                    // std::min(G, B): B where B < G, else G.
                    const __m512 mn = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(B, G, _CMP_LT_OQ), G, B);
                    const __m512 d = _mm512_sub_ps(R, mn);
                    const __m512 q =
                        _mm512_div_ps(_mm512_sub_ps(G, B), _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(6.0f), d), tiny));
                    h = _mm512_mul_ps(k360, _mm512_abs_ps(_mm512_add_ps(K, q)));
                    sat = _mm512_div_ps(d, _mm512_add_ps(R, tiny));
                    v = R;
                } else {
                    // MP_TextureToHSV, then the value clamped to 0..1.
                    MP_TextureToHSV16(o[0], o[1], o[2], &h, &sat, &v);
                    v = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(v, zero, _CMP_GT_OQ), _mm512_min_ps(v, one));
                }
                if (Form != MP_LightFormWindow) sat = _mm512_add_ps(sat, satShift);
                sat = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(sat, one, _CMP_GT_OQ),
                                           _mm512_mask_blend_ps(_mm512_cmp_ps_mask(sat, _mm512_set1_ps(0.001f), _CMP_LT_OQ),
                                                                sat, _mm512_set1_ps(0.001f)),
                                           one);
                if (Form != MP_LightFormWindow) {
                    h = _mm512_add_ps(h, hueShift);
                    h = _mm512_mask_add_ps(h, _mm512_cmp_ps_mask(h, zero, _CMP_LT_OQ), h, k360);
                }
                h = _mm512_mask_sub_ps(h, _mm512_cmp_ps_mask(h, k360, _CMP_GE_OQ), h, k360);
                __m512 rgb[3];
                MP_TextureFromHSV16(h, sat, v, rgb);
                if (blendBack) {
                    const __m512 m3 =
                        _mm512_mul_ps(_mm512_add_ps(_mm512_add_ps(o[0], o[1]), o[2]), _mm512_set1_ps(0.33333f));
                    for (int k = 0; k < 3; ++k)
                        rgb[k] = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(one, m3), rgb[k]), _mm512_mul_ps(m3, o[k]));
                }
                for (int k = 0; k < 3; ++k) t[k] = _mm512_maskz_mov_ps(lit, rgb[k]);
            }
            const __m512 L0 = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(lumr, sv[0]), _mm512_mul_ps(lumg, sv[1])),
                                            _mm512_mul_ps(lumb, sv[2]));
            const __m512i wi = _mm512_and_si512(_mm512_cvttps_epi32(_mm512_mul_ps(L0, k65535)), _mm512_set1_epi32(0xFFFF));
            const __m512 w = MP_TextureGatherFloats(MP_CurveLUT, wi);
            const __m512 w1 = _mm512_sub_ps(one, w);
            __m256i res[3];
            for (int k = 0; k < 3; ++k) {
                const __m512 L = _mm512_mul_ps(t[k], intensity);
                const __m512 vt = MP_TextureGatherFloats(MP_ValueTable, _mm512_cvttps_epi32(_mm512_mul_ps(sv[k], k65535)));
                __m512 rest = sv[k];  // the light window darkens the unlit part through MP_ShapeTable
                if (Form == MP_LightFormWindow)
                    rest = MP_TextureGatherFloats(MP_ShapeTable, _mm512_cvttps_epi32(_mm512_mul_ps(sv[k], k65535)));
                const __m512 e = _mm512_add_ps(
                    _mm512_add_ps(_mm512_mul_ps(L, vt), _mm512_mul_ps(_mm512_sub_ps(one, L), rest)), L);
                const __m512 f = _mm512_min_ps(_mm512_add_ps(_mm512_mul_ps(w1, sv[k]), _mm512_mul_ps(w, e)), one);
                res[k] = _mm512_cvtepi32_epi16(_mm512_cvttps_epi32(_mm512_mul_ps(f, k65535)));
            }
            const __m512i rg = _mm512_inserti64x4(_mm512_castsi256_si512(res[0]), res[1], 1);
            const __m512i bb = _mm512_castsi256_si512(res[2]);
            _mm512_storeu_si512(out, _mm512_permutex2var_epi16(rg, iLo, bb));
            _mm512_mask_storeu_epi16(out + 32, 0xFFFF, _mm512_permutex2var_epi16(rg, iHi, bb));
        }
    }
}
#pragma GCC diagnostic pop

// The plain light passes eight pixels a step with AVX2: the operations of lit<false>, lit<true>
// and the light window's in the same order, lane by lane, with the comparisons of std::min,
// std::max and the branches as selects (the operand order of each kept, so that ties, zeros and
// NaN pick what the scalar code picks), up to the row's last multiple of 8 pixels.
#define MP_LIGHT_AVX2 __attribute__((target("avx2")))

MP_LIGHT_AVX2 inline __m256 lightSelect(__m256 mask, __m256 no, __m256 yes) { return _mm256_blendv_ps(no, yes, mask); }

// Eight table entries by scalar loads (on Zen 3 quicker than a hardware gather of eight).
MP_LIGHT_AVX2 inline __m256 lightTable8(const float* table, __m256i idx) {
    const __m128i lo = _mm256_castsi256_si128(idx), hi = _mm256_extracti128_si256(idx, 1);
    const __m128 a = _mm_setr_ps(table[_mm_cvtsi128_si32(lo)], table[_mm_extract_epi32(lo, 1)],
                                 table[_mm_extract_epi32(lo, 2)], table[_mm_extract_epi32(lo, 3)]);
    const __m128 b = _mm_setr_ps(table[_mm_cvtsi128_si32(hi)], table[_mm_extract_epi32(hi, 1)],
                                 table[_mm_extract_epi32(hi, 2)], table[_mm_extract_epi32(hi, 3)]);
    return _mm256_insertf128_ps(_mm256_castps128_ps256(a), b, 1);
}

template <int Form>
MP_LIGHT_AVX2 void lightRowsAVX2(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = c.params;
    const size_t W = c.width, W8 = W & ~(size_t)7;
    if (W8 == 0) return;
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 k65535 = _mm256_set1_ps(65535.0f), tiny = _mm256_set1_ps(1e-20f);
    const __m256 hueShift = _mm256_set1_ps(c.f[0] * 360.0f), satShift = _mm256_set1_ps(c.f[1]);
    const __m256 intensity = _mm256_set1_ps(c.f[2]), k360 = _mm256_set1_ps(360.0f), floorSat = _mm256_set1_ps(0.001f);
    const __m256 lumr = _mm256_set1_ps(p->lumr), lumg = _mm256_set1_ps(p->lumg), lumb = _mm256_set1_ps(p->lumb);
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    const bool blendBack = Form != MP_LightFormWindow && c.f[1] > 0.0f;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* ov = c.aux + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (size_t x = 0; x < W8; x += 8, in += 24, ov += 24, out += 24) {
            __m256i si[3], oi[3];
            MP_Avx2LoadRGB48(in, &si[0], &si[1], &si[2]);
            MP_Avx2LoadRGB48(ov, &oi[0], &oi[1], &oi[2]);
            __m256 sv[3], o[3], t[3];
            for (int k = 0; k < 3; ++k) {
                sv[k] = _mm256_mul_ps(_mm256_cvtepi32_ps(si[k]), scale);
                o[k] = _mm256_mul_ps(_mm256_cvtepi32_ps(oi[k]), scale);
                t[k] = zero;
            }
            // Lanes with any overlay channel above 0 (the samples are integers: any non-zero one).
            const __m256i anyLit = _mm256_or_si256(_mm256_or_si256(oi[0], oi[1]), oi[2]);
            if (!_mm256_testz_si256(anyLit, anyLit)) {
                const __m256 lit = _mm256_castsi256_ps(
                    _mm256_xor_si256(_mm256_cmpeq_epi32(anyLit, _mm256_setzero_si256()), _mm256_set1_epi32(-1)));
                __m256 h, sat, v;
                if (Form == MP_LightFormSwap) {
                    const __m256 R = o[0], G = o[1], B = o[2];
                    const __m256 m1 = _mm256_cmp_ps(B, G, _CMP_GT_OQ);
                    const __m256 G1 = lightSelect(m1, G, B), B1 = lightSelect(m1, B, G);
                    __m256 K = _mm256_and_ps(m1, _mm256_set1_ps(-1.0f));
                    const __m256 m2 = _mm256_cmp_ps(G1, R, _CMP_GT_OQ);
                    const __m256 R2 = lightSelect(m2, R, G1), G2 = lightSelect(m2, G1, R);
                    K = lightSelect(m2, K, _mm256_sub_ps(_mm256_set1_ps(-1.0f / 3.0f), K));
                    // std::min(G, B): B where B < G, else G.
                    const __m256 mn = lightSelect(_mm256_cmp_ps(B1, G2, _CMP_LT_OQ), G2, B1);
                    const __m256 d = _mm256_sub_ps(R2, mn);
                    const __m256 q = _mm256_div_ps(_mm256_sub_ps(G2, B1),
                                                   _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(6.0f), d), tiny));
                    h = _mm256_mul_ps(k360, _mm256_andnot_ps(signBit, _mm256_add_ps(K, q)));
                    sat = _mm256_div_ps(d, _mm256_add_ps(R2, tiny));
                    v = R2;
                } else {
                    // MP_TextureToHSV, then the value as MP_FrameClamp01 (v > 0 ? (v < 1 ? v : 1) : 0).
                    MP_TextureToHSV8(o[0], o[1], o[2], &h, &sat, &v);
                    v = _mm256_and_ps(_mm256_cmp_ps(v, zero, _CMP_GT_OQ),
                                      lightSelect(_mm256_cmp_ps(v, one, _CMP_LT_OQ), one, v));
                }
                if (Form != MP_LightFormWindow) sat = _mm256_add_ps(sat, satShift);
                sat = lightSelect(_mm256_cmp_ps(sat, one, _CMP_GT_OQ),
                                  lightSelect(_mm256_cmp_ps(sat, floorSat, _CMP_LT_OQ), sat, floorSat), one);
                if (Form != MP_LightFormWindow) {
                    h = _mm256_add_ps(h, hueShift);
                    h = lightSelect(_mm256_cmp_ps(h, zero, _CMP_LT_OQ), h, _mm256_add_ps(h, k360));
                }
                h = lightSelect(_mm256_cmp_ps(h, k360, _CMP_GE_OQ), h, _mm256_sub_ps(h, k360));
                __m256 rgb[3];
                MP_TextureFromHSV8(h, sat, v, rgb);
                if (blendBack) {
                    const __m256 m3 =
                        _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(o[0], o[1]), o[2]), _mm256_set1_ps(0.33333f));
                    for (int k = 0; k < 3; ++k)
                        rgb[k] = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(one, m3), rgb[k]), _mm256_mul_ps(m3, o[k]));
                }
                for (int k = 0; k < 3; ++k) t[k] = _mm256_and_ps(lit, rgb[k]);
            }
            const __m256 L0 = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(lumr, sv[0]), _mm256_mul_ps(lumg, sv[1])),
                                            _mm256_mul_ps(lumb, sv[2]));
            const __m256i wi = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(L0, k65535)), low16);
            const __m256 w = lightTable8(MP_CurveLUT, wi);
            const __m256 w1 = _mm256_sub_ps(one, w);
            __m256i res[3];
            for (int k = 0; k < 3; ++k) {
                const __m256 L = _mm256_mul_ps(t[k], intensity);
                const __m256i j = _mm256_cvttps_epi32(_mm256_mul_ps(sv[k], k65535));
                const __m256 vt = lightTable8(MP_ValueTable, j);
                // The light window darkens the unlit part through MP_ShapeTable.
                const __m256 rest = Form == MP_LightFormWindow ? lightTable8(MP_ShapeTable, j) : sv[k];
                const __m256 e =
                    _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(L, vt), _mm256_mul_ps(_mm256_sub_ps(one, L), rest)), L);
                // std::min(x, 1.0f) is (1 < x) ? 1 : x, min_ps(1, x).
                const __m256 f = _mm256_min_ps(one, _mm256_add_ps(_mm256_mul_ps(w1, sv[k]), _mm256_mul_ps(w, e)));
                // (u16) of the truncated integer: its low 16 bits.
                res[k] = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(f, k65535)), low16);
            }
            MP_Avx2StoreRGB48(out, res[0], res[1], res[2]);
        }
    }
}

}  // namespace

size_t MP_LightRowsWide(TaskFuncParams job, int form) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    switch (MP_SimdLevelInUse()) {
        case MP_SimdLevel::AVX512: MP_LightRowsAVX512(job, form); return c.width & ~(size_t)15;
        case MP_SimdLevel::AVX2:
            switch (form) {
                case MP_LightFormSwap: lightRowsAVX2<MP_LightFormSwap>(job); break;
                case MP_LightFormMaxMin: lightRowsAVX2<MP_LightFormMaxMin>(job); break;
                default: lightRowsAVX2<MP_LightFormWindow>(job); break;
            }
            return c.width & ~(size_t)7;
        default: return 0;
    }
}

void MP_LightRowsAVX512(TaskFuncParams job, int form) {
    switch (form) {
        case MP_LightFormSwap: lightRowsAVX512<MP_LightFormSwap>(job); break;
        case MP_LightFormMaxMin: lightRowsAVX512<MP_LightFormMaxMin>(job); break;
        default: lightRowsAVX512<MP_LightFormWindow>(job); break;
    }
}

namespace {

template <bool MaxMin, bool Full>
void lightWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t from = Full ? 0 : MP_LightRowsWide(job, MaxMin ? MP_LightFormMaxMin : MP_LightFormSwap);
    MP_LightRows<Full>(job, [&c](const float s[3], const float o[3], float f[3]) { lit<MaxMin>(c, s, o, f); }, from);
}

}  // namespace

void MP_LightOverlayWorker(TaskFuncParams job) { lightWorker<false, false>(job); }
void MP_LightOverlayRegionWorker(TaskFuncParams job) { lightWorker<false, true>(job); }
void MP_StructureLaserWorker(TaskFuncParams job) { lightWorker<true, false>(job); }
void MP_StructureLaserRegionWorker(TaskFuncParams job) { lightWorker<true, true>(job); }

void MP_LightRectangle(const MP_LightRun& run, int rect[4]) {
    rect[0] = (int)(run.cx - run.hx);
    rect[1] = (int)(run.cx + run.hx);
    rect[2] = (int)(run.cy - run.hy);
    rect[3] = (int)(run.cy + run.hy);
}

int MP_RunLightGlow(int width, int height, u16* src, u16* dst, Params* params, const MP_LightRun& run) {
    float regions[MP_MAX_PARAMETERSETS];
    std::memcpy(regions, params->p[run.geometrySlot], sizeof(regions));
    const size_t image = (size_t)width * (size_t)height * 6;
    MP_FrameScope scope;
    // Output block: the result; after it the overlay plane and the blur's work space.
    u16* out = scope.output(width, height, 2 * ((image + 15) & ~(size_t)15));
    if (!out) return MP_OUTOFMEMORY;
    u16* plane = static_cast<u16*>(scope.extra());
    u16* work = plane + ((image + 15) & ~(size_t)15) / sizeof(u16);

    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = run.geometrySlot;
    c.curveSlot = run.curveSlot;
    MP_FrameReadCombo(params, run.comboSlot, &c.blendMode, &c.opacity);
    c.aux = plane;
    c.prepared = run.texture;
    c.f[0] = run.hueShift;
    c.f[1] = run.saturationShift;
    c.f[2] = run.intensity0;
    c.f[3] = run.gamma;
    MP_LightRectangle(run, c.i);
    c.i[4] = std::min(std::max(c.i[2], 0), height);
    c.i[5] = std::min(std::max(c.i[3], 0), height);
    c.i[6] = run.tw;
    c.i[7] = run.th;
    MP_JobContext = c;
    int rc = MP_FrameTablePass(MP_SplineGammaLUTSlot7Worker, params, MP_FrameTableJobs());
    if (rc == MP_SUCCESS)
        rc = MP_FrameOnePass(run.placeWorker ? run.placeWorker : MP_PlaceTextureWorker, params, height);
    if (rc != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.25f);

    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const MP_TaskFunc worker =
        full ? (run.swapRegion ? MP_LightOverlayRegionWorker : MP_StructureLaserRegionWorker)
             : (run.maxMinPlain ? MP_StructureLaserWorker : MP_LightOverlayWorker);
    // Each pass prepares the regions again from the values taken before anything ran.
    auto pass = [&](const u16* from, float intensity, int blendMode, float opacity) {
        std::memcpy(params->p[run.geometrySlot], regions, sizeof(regions));
        int r = MP_PrepareGeometrySets(width, height, run.geometrySlot, params);
        if (r == MP_OUTOFMEMORY || r == MP_ABORTED) return r;
        c.source = from;
        c.destination = out;
        c.f[2] = intensity;
        c.blendMode = blendMode;
        c.opacity = opacity;
        MP_JobContext = c;
        return MP_FrameRowPasses(worker, params, height, 0);
    };
    rc = pass(src, run.intensity0, c.blendMode, c.opacity);
    if (rc != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.5f);
    rc = MP_MT_BoxBlurRGB48Ex((int)run.blurRadius, run.blurIterations, width, height, plane, plane, 6, 6, work);
    if (rc != MP_SUCCESS) return MP_UI_GetAbort() ? MP_ABORTED : rc;
    MP_ReportKernelProgress(0.75f);
    // The blurred layer: the sharp result lit again, in place (a worker reads only its own pixel).
    rc = pass(out, run.intensity1, 0, run.opacity1);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
