// Texture relief overlays (cloth, linen, cracks): a tiled grey texture, centred on the picture
// and repeated across its shorter side, displaces where the source is read (along the diagonal)
// and scales the brightness of what is read (the embossing).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include <immintrin.h>

#include "core/mp_buffers.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/structure/mp_texture_lines.h"
#include "framework/mp_drivers.h"

namespace {

// Context: prepared the 8-bit texture (i[0] x i[1]), f[0] texels per picture pixel, f[1]
// embossing E, f[2] displacement D; i[2] 1 where the eight-lane rows may run.
// Pixels x0 .. W-1 of row y.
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

// MP_SampleBilinearRGB16Clamp16 in two steps a block apart, so that the loads of one block
// overlap the index work of the next: reliefReadPrepare16 works out the corners and keeps each
// lane's sample indexes in memory, reliefReadFinish16 reads and blends. A 16-byte load of each
// lane's left corner holds, as 32-bit words, (red, green) of the pair's left pixel, (blue, red)
// and (green, blue); register m takes lanes m, 4 + m, 8 + m, 12 + m in its four 128-bit parts,
// so a 4 x 4 transpose of 32-bit words within the parts puts word k of lane i at lane i. The
// same samples, the same blend; the shared sampler where a lane's pair is clamped or a load
// would pass the image's end.
struct ReliefRead16 {
    alignas(64) u32 at[2][16];  // sample index of each lane's left corner, rows y0 and y1
    __m512 cx, cy;
    __m512i wx, wy;
    bool loaded;
};
MP_SAMPLER_AVX512 void reliefReadPrepare16(__m512 cx, __m512 cy, int W, int H, ReliefRead16* s) {
    const MP_BilinearPairs16 b = MP_BilinearClampPairs16(cx, cy, W, H);
    const size_t samples = (size_t)W * H * 3;
    const __m512i wv = _mm512_set1_epi32(W), three = _mm512_set1_epi32(3);
    const __m512i at0 = _mm512_mullo_epi32(_mm512_add_epi32(_mm512_mullo_epi32(b.y0, wv), b.x0), three);
    const __m512i at1 = _mm512_mullo_epi32(_mm512_add_epi32(_mm512_mullo_epi32(b.y1, wv), b.x0), three);
    s->cx = cx;
    s->cy = cy;
    s->wx = b.wx;
    s->wy = b.wy;
    s->loaded = !(_mm512_cmpneq_epi32_mask(b.x1, _mm512_add_epi32(b.x0, _mm512_set1_epi32(1))) || samples < 8 ||
                  _mm512_cmpgt_epu32_mask(at1, _mm512_set1_epi32((int)(samples - 8))));
    _mm512_store_si512(s->at[0], at0);
    _mm512_store_si512(s->at[1], at1);
}
MP_SAMPLER_AVX512 void reliefReadFinish16(ReliefRead16* s, int W, int H, const u16* img, __m512i v[3]) {
    if (!s->loaded) {
        MP_SampleBilinearRGB16Clamp16(s->cx, s->cy, W, H, img, v);
        return;
    }
    // The indexes are read back from memory, not taken out of the registers lane by lane.
    asm("" : "+m"(s->at));
    const __m512i lo = _mm512_set1_epi32(0xFFFF);
    __m512i p[3][4];  // channel, corner in MP_BilinearCorners16 order
    for (int r = 0; r < 2; ++r) {
        __m512i z[4];
        for (int m = 0; m < 4; ++m) {
            const u32 q[4] = {s->at[r][m], s->at[r][4 + m], s->at[r][8 + m], s->at[r][12 + m]};
            z[m] = MP_Load4x16Bytes(img, q);
        }
        const __m512i t0 = _mm512_unpacklo_epi32(z[0], z[1]), t1 = _mm512_unpacklo_epi32(z[2], z[3]);
        const __m512i t2 = _mm512_unpackhi_epi32(z[0], z[1]), t3 = _mm512_unpackhi_epi32(z[2], z[3]);
        const __m512i w0 = _mm512_unpacklo_epi64(t0, t1);  // red, green of the left pixel
        const __m512i w1 = _mm512_unpackhi_epi64(t0, t1);  // blue of the left, red of the right
        const __m512i w2 = _mm512_unpacklo_epi64(t2, t3);  // green, blue of the right pixel
        p[0][r] = _mm512_and_si512(w0, lo);
        p[1][r] = _mm512_srli_epi32(w0, 16);
        p[2][r] = _mm512_and_si512(w1, lo);
        p[0][2 + r] = _mm512_srli_epi32(w1, 16);
        p[1][2 + r] = _mm512_and_si512(w2, lo);
        p[2][2 + r] = _mm512_srli_epi32(w2, 16);
    }
    for (int c = 0; c < 3; ++c) v[c] = MP_BilinearBlend16(p[c], s->wx, s->wy);
}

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
        // Block x's texture value and read indexes are worked out while block x - 16 is read.
        const auto prepare = [&](int x, ReliefRead16* s, __m512* t) MP_SAMPLER_AVX512 {
            const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
            __m512i blended;
            if (cols.i0) MP_TextureColumns16<1>(line, cols, x, &blended);
            else blended = MP_SampleGreen8WrapRow16(tex, tw, _mm512_sub_ps(_mm512_mul_ps(fx, vsx), u0), ty0, ty1, tfy);
            *t = _mm512_mul_ps(_mm512_cvtepi32_ps(blended), inv);
            const __m512 d = _mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(two, *t), one), vD);
            reliefReadPrepare16(_mm512_sub_ps(fx, d), _mm512_add_ps(fyv, d), W, H, s);
        };
        ReliefRead16 reads[2];
        __m512 tv[2];
        const int blocks = W / 16;
        if (blocks > 0) prepare(0, &reads[0], &tv[0]);
        int x = 0;
        for (int k = 0; k < blocks; ++k, x += 16) {
            MP_PrefetchDisplacedRows(c.source, W, reach, x);
            if (k + 1 < blocks) prepare(x + 16, &reads[(k + 1) & 1], &tv[(k + 1) & 1]);
            __m512i rgb[3];
            reliefReadFinish16(&reads[k & 1], W, H, c.source, rgb);
            const __m512 t = tv[k & 1];
            const __m512 g = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(t, k18), vE), oneMinusE);
            const __m512 gs = _mm512_mul_ps(g, full);
            __m512i o[3];
            for (int ch = 0; ch < 3; ++ch) {
                const __m512 f = _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(rgb[ch]), inv), gs);
                o[ch] = _mm512_cvttps_epi32(_mm512_min_ps(_mm512_max_ps(f, zero), full));
            }
            MP_StoreRGB48x16(out + (size_t)x * 3, o[0], o[1], o[2]);
        }
        if (x < W) reliefRow<false>(c, y, x);
    }
}
#pragma GCC diagnostic pop

// The plain rows of reliefWorker eight pixels at a time with AVX2, lane by lane in its float
// order, as reliefRows16 takes them: the texture's green from the row's line through the run's
// column table (gathered), the source by the clamp rule and the 14-bit blend. A block whose
// lanes all read a pixel pair side by side (x1 = x0 + 1) within the image reads each lane's
// pair by one 16-byte load per row; the other blocks (the picture's edges) read lane by lane
// through the sampler. The last W mod 8 pixels of a row go the scalar way.
#define RELIEF_AVX2 __attribute__((target("avx2")))
RELIEF_AVX2 void reliefRows8(const MP_FilterJobContext& c, int y0, int y1) {
    using namespace mp_sampler_detail;
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const u16* img = c.source;
    const float sy = (float)th * c.f[0];
    const float E = c.f[1], D = c.f[2];
    const __m256 lanes = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 two = _mm256_set1_ps(2.0f), one = _mm256_set1_ps(1.0f), vD = _mm256_set1_ps(D);
    const __m256 k18 = _mm256_set1_ps(1.8f), vE = _mm256_set1_ps(E), oneMinusE = _mm256_set1_ps(1.0f - E);
    const __m256 inv = _mm256_set1_ps(kInv65535), full = _mm256_set1_ps(65535.0f), zero = _mm256_setzero_ps();
    const __m256 q14 = _mm256_set1_ps(16384.0f);
    const __m256i izero = _mm256_setzero_si256(), ione = _mm256_set1_epi32(1), w14 = _mm256_set1_epi32(16384);
    const __m256i wmax = _mm256_set1_epi32(W - 1), hmax = _mm256_set1_epi32(H - 1);
    const __m256i wv = _mm256_set1_epi32(W), three = _mm256_set1_epi32(3), low = _mm256_set1_epi32(0xFFFF);
    // The last left-corner index whose 16-byte load stays within the image (the run checks
    // that the image has at least 8 samples and its indexes fit 31 bits).
    const __m256i lastLoad = _mm256_set1_epi32((int)((size_t)W * H * 3 - 8));
    const MP_TextureColumns cols = MP_TextureColumnsOfRun;
    u16 line[MP_TextureLineTexels + MP_TextureLinePad];
    alignas(32) u32 at[4][2][8];
    alignas(32) float cxs[8], cys[8];
    alignas(32) u32 rgbs[3][8];
    const int blocks = W / 8 * 8;
    for (int y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const float v = (float)y * sy - (float)H * 0.5f * sy;
        int ty0, ty1, tfy;
        wrapPair(v, th, &ty0, &ty1, &tfy);
        const __m256 fyv = _mm256_set1_ps((float)y);
        MP_TextureLine(tex + (size_t)ty0 * tw * 3, tex + (size_t)ty1 * tw * 3, tfy, cols, 1, 1, line, false);
        // A wrapped line's last entry pairs with its first: the pad's first entry repeats it.
        line[cols.hi - cols.lo + 1] = line[0];
        const MP_DisplacedRows reach = MP_DisplacedRowsOf(y, H, D);
        // N blocks of eight pixels from x: first the texture value, the displaced positions and
        // the read indexes of all of them, then their reads, so that the loads of one block
        // overlap the index work of the others.
        const auto step = [&]<int N>(int x) RELIEF_AVX2 {
            // The source rows the displaced reads jump between, from 48 pixels ahead, two cache
            // lines a row every sixteen pixels (MP_PrefetchDisplacedRows).
            for (int xp = x; xp < x + 8 * N; xp += 16)
                if (xp + 64 < W)
                    for (int r = reach.first; r <= reach.last; ++r) {
                        const char* q = reinterpret_cast<const char*>(img + ((size_t)r * W + xp + 48) * 3);
                        _mm_prefetch(q, _MM_HINT_T0);
                        _mm_prefetch(q + 64, _MM_HINT_T0);
                    }
            __m256 t[N], cx[N], cy[N];
            __m256i wx[N], wy[N];
            bool loaded[N];
            for (int bk = 0; bk < N; ++bk) {
                const int xb = x + 8 * bk;
                // The texture's column step from the line: both entries of a column side by side
                // (checked by the run), in the halves of one gathered 32-bit word.
                const __m256i i0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols.i0 + xb));
                const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols.f + xb));
                const __m256i tab = _mm256_i32gather_epi32(reinterpret_cast<const int*>(line), i0, 2);
                const __m256i ta = _mm256_and_si256(tab, low), tb = _mm256_srli_epi32(tab, 16);
                const __m256i ti = _mm256_srai_epi32(
                    _mm256_add_epi32(_mm256_mullo_epi32(ta, _mm256_sub_epi32(w14, f)), _mm256_mullo_epi32(tb, f)), 14);
                t[bk] = _mm256_mul_ps(_mm256_cvtepi32_ps(ti), inv);
                const __m256 d = _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(two, t[bk]), one), vD);
                const __m256 fx = _mm256_add_ps(_mm256_set1_ps((float)xb), lanes);
                cx[bk] = _mm256_sub_ps(fx, d), cy[bk] = _mm256_add_ps(fyv, d);
                // MP_SampleBilinearRGB16ToU32Clamp's pairs and weights.
                const __m256 flx = _mm256_round_ps(cx[bk], _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
                const __m256 fly = _mm256_round_ps(cy[bk], _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
                const __m256i ix = _mm256_cvttps_epi32(flx), iy = _mm256_cvttps_epi32(fly);
                const __m256i x0 = _mm256_min_epi32(_mm256_max_epi32(ix, izero), wmax);
                const __m256i x1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(ix, ione), izero), wmax);
                const __m256i ry0 = _mm256_min_epi32(_mm256_max_epi32(iy, izero), hmax);
                const __m256i ry1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(iy, ione), izero), hmax);
                wx[bk] = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(cx[bk], flx), q14));
                wy[bk] = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(cy[bk], fly), q14));
                const __m256i at0 = _mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(ry0, wv), x0), three);
                const __m256i at1 = _mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(ry1, wv), x0), three);
                const __m256i side = _mm256_cmpeq_epi32(x1, _mm256_add_epi32(x0, ione));
                const __m256i within = _mm256_cmpeq_epi32(_mm256_max_epu32(at1, lastLoad), lastLoad);
                loaded[bk] = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_and_si256(side, within))) == 0xFF;
                _mm256_store_si256(reinterpret_cast<__m256i*>(at[bk][0]), at0);
                _mm256_store_si256(reinterpret_cast<__m256i*>(at[bk][1]), at1);
            }
            // The indexes are read back from memory, not taken out of the registers lane by lane.
            asm("" : "+m"(at));
            for (int bk = 0; bk < N; ++bk) {
                __m256i rgb[3];
                if (loaded[bk]) {
                    // A 16-byte load of a lane's left corner holds, as 32-bit words, (red, green)
                    // of the left pixel, (blue, red) and (green, blue); register m holds lanes m
                    // and 4 + m in its halves, so a 4 x 4 transpose of words within the halves
                    // puts word k of lane i at lane i.
                    __m256i p[3][4];  // channel; corner x0 y0, x0 y1, x1 y0, x1 y1
                    for (int r = 0; r < 2; ++r) {
                        __m256i z[4];
                        for (int m = 0; m < 4; ++m)
                            z[m] = _mm256_inserti128_si256(
                                _mm256_castsi128_si256(
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(img + at[bk][r][m]))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(img + at[bk][r][4 + m])), 1);
                        const __m256i t0 = _mm256_unpacklo_epi32(z[0], z[1]), t1 = _mm256_unpacklo_epi32(z[2], z[3]);
                        const __m256i t2 = _mm256_unpackhi_epi32(z[0], z[1]), t3 = _mm256_unpackhi_epi32(z[2], z[3]);
                        const __m256i q0 = _mm256_unpacklo_epi64(t0, t1);  // red, green of the left pixel
                        const __m256i q1 = _mm256_unpackhi_epi64(t0, t1);  // blue of the left, red of the right
                        const __m256i q2 = _mm256_unpacklo_epi64(t2, t3);  // green, blue of the right pixel
                        p[0][r] = _mm256_and_si256(q0, low);
                        p[1][r] = _mm256_srli_epi32(q0, 16);
                        p[2][r] = _mm256_and_si256(q1, low);
                        p[0][2 + r] = _mm256_srli_epi32(q1, 16);
                        p[1][2 + r] = _mm256_and_si256(q2, low);
                        p[2][2 + r] = _mm256_srli_epi32(q2, 16);
                    }
                    const __m256i vx = _mm256_sub_epi32(w14, wx[bk]), vy = _mm256_sub_epi32(w14, wy[bk]);
                    for (int ch = 0; ch < 3; ++ch) {
                        const __m256i a = _mm256_srai_epi32(
                            _mm256_add_epi32(_mm256_mullo_epi32(p[ch][0], vy), _mm256_mullo_epi32(p[ch][1], wy[bk])), 14);
                        const __m256i b = _mm256_srai_epi32(
                            _mm256_add_epi32(_mm256_mullo_epi32(p[ch][2], vy), _mm256_mullo_epi32(p[ch][3], wy[bk])), 14);
                        rgb[ch] = _mm256_srai_epi32(
                            _mm256_add_epi32(_mm256_mullo_epi32(a, vx), _mm256_mullo_epi32(b, wx[bk])), 14);
                    }
                } else {
                    _mm256_store_ps(cxs, cx[bk]);
                    _mm256_store_ps(cys, cy[bk]);
                    for (int i = 0; i < 8; ++i) {
                        u32 sm[3];
                        MP_SampleBilinearRGB16ToU32Clamp(cxs[i], cys[i], W, H, img, sm);
                        rgbs[0][i] = sm[0], rgbs[1][i] = sm[1], rgbs[2][i] = sm[2];
                    }
                    for (int ch = 0; ch < 3; ++ch) rgb[ch] = _mm256_load_si256(reinterpret_cast<const __m256i*>(rgbs[ch]));
                }
                const __m256 g = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(t[bk], k18), vE), oneMinusE);
                const __m256 gs = _mm256_mul_ps(g, full);
                __m256i o[3];
                for (int ch = 0; ch < 3; ++ch) {
                    const __m256 fo = _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(rgb[ch]), inv), gs);
                    o[ch] = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(fo, zero), full));
                }
                MP_Avx2StoreRGB48(out + (size_t)(x + 8 * bk) * 3, o[0], o[1], o[2]);
            }
        };
        int x = 0;
        for (; x + 32 <= blocks; x += 32) step.template operator()<4>(x);
        for (; x < blocks; x += 8) step.template operator()<1>(x);
        if (blocks < W) reliefRow<false>(c, y, blocks);
    }
}

// The plain rows: sixteen lanes with AVX-512, eight with AVX2 where the run has a column table,
// else pixel by pixel.
void reliefPlainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MP_SimdLevel level = MP_SimdLevelInUse();
    if (level == MP_SimdLevel::AVX512) reliefRows16(c, (int)job.ystart, (int)job.yend);
    else if (level == MP_SimdLevel::AVX2 && MP_FrameUseAVX2() && MP_TextureColumnsOfRun.i0 && c.i[2])
        reliefRows8(c, (int)job.ystart, (int)job.yend);
    else reliefWorker<false>(job);
}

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
    // The eight-lane rows read the source by 32-bit indexes and 16-byte loads: for an image of at
    // least 8 samples whose indexes fit 31 bits.
    const size_t samples = (size_t)width * height * 3;
    bool eight = MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_FrameUseAVX2() && samples >= 8 &&
                 samples <= (size_t)INT32_MAX;
    c.i[2] = eight ? 1 : 0;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    // The sixteen-lane rows read the texture from a line per row through a column table (the
    // column depends on x only); a line wider than the rows keep reads by gathers instead.
    std::unique_ptr<i32[]> columns;
    MP_TextureColumnsOfRun = MP_TextureColumns{};
    if (!full && (MP_SimdLevelInUse() == MP_SimdLevel::AVX512 || eight)) {
        columns.reset(new (std::nothrow) i32[MP_TextureColumnEntries(width)]);
        if (!columns) return MP_OUTOFMEMORY;
        const float sx = (float)tw * c.f[0];
        const MP_TextureColumns cols = MP_TextureColumnTable<true>(
            width, tw, 1, columns.get(), [&](int x) { return (float)x * sx - (float)width * 0.5f * sx; });
        if (cols.hi - cols.lo + 1 <= MP_TextureLineTexels) MP_TextureColumnsOfRun = cols;
        // The eight-lane rows read both entries of a column by one 32-bit word: every column's
        // second entry must follow its first in the line (a wrapped line's last entry is
        // followed by the repeated first).
        const int n = cols.hi - cols.lo + 1;
        const bool wrapped = cols.lo == 0 && cols.hi == tw - 1;
        for (int x = 0; x < width && eight; ++x)
            eight = cols.i1[x] == cols.i0[x] + 1 || (wrapped && cols.i0[x] == n - 1 && cols.i1[x] == 0);
        if (!eight) {
            c.i[2] = 0;
            MP_JobContext = c;
        }
    }
    const MP_TaskFunc worker = full ? reliefWorker<true> : reliefPlainWorker;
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
