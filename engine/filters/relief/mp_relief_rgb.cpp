// Colour relief overlays (paper, metal, waves, puzzle) and the stone overlay. The paper, metal and
// wave textures carry a slope map in red (across) and blue (down); paper and metal keep a height
// in green. The slopes displace where the source is read; paper tints by the height, metal and
// waves light the relief from a light-source position. The puzzle only lights the relief (no
// displacement) through a power table. The stone is the grey relief of the cloth overlays with a
// turned 16-bit copy of its texture, a position shift and a stronger gain.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_buffers.h"
#include "core/mp_rotate.h"
#include "core/mp_sampler.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/structure/mp_lightoverlay.h"
#include "filters/structure/mp_texture_lines.h"
#include "framework/mp_drivers.h"

namespace {

// Context of the slope reliefs: prepared the 8-bit texture (i[0] x i[1]), i[2] the member;
// f[0] texels per pixel (k), f[1] embossing, f[2] displacement D, f[3..5] tint factors (paper) or
// f[3], f[4] light offsets lx, ly (metal, wave).
enum ReliefMember { kPaper = 0, kMetal = 1, kWave = 2 };

// The displaced reads jump around the source: a row goes in chunks, first the texture samples and
// displaced positions of the chunk (prefetching the source rows they read), then the colours.
constexpr int kReliefChunk = 32;

// The AVX2 rows (processors without AVX-512) use fused multiply-adds too.
#define RELIEF_AVX2 __attribute__((target("avx2,fma")))

inline void reliefPrefetch(const u16* src, int W, int H, float sx, float sy) {
    const int ix = (int)std::min(std::max(sx, 0.0f), (float)(W - 1));
    const int iy = (int)std::min(std::max(sy, 0.0f), (float)(H - 1));
    const u16* p = src + ((size_t)iy * W + ix) * 3;
    __builtin_prefetch(p);
    if (iy + 1 < H) __builtin_prefetch(p + (size_t)W * 3);
}

// Rows of a displacing relief by chunks: tap(x, y, i) samples the texture of pixel x into the
// chunk's entry i and returns its displaced source position (prefetched); plain(x, y, i, out)
// writes the pixel without regions; with Full, effect(x, y, i, f) gives the effect colour, mixed
// by the region weight, and pixels outside the regions keep their samples.
// prefix(y) writes the row's first pixels some other way and returns how many.
template <bool Full, class Tap, class Plain, class Effect, class Prefix>
void reliefRows(TaskFuncParams job, Tap&& tap, Plain&& plain, Effect&& effect, Prefix&& prefix) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        for (int x0 = prefix(y); x0 < W; x0 += kReliefChunk) {
            const int n = std::min(kReliefChunk, W - x0);
            for (int i = 0; i < n; ++i) {
                if (Full && MP_FrameRegionWeight(x0 + i, y, c) <= 0.0f) continue;
                float sx, sy;
                tap(x0 + i, y, i, &sx, &sy);
                reliefPrefetch(c.source, W, H, sx, sy);
            }
            const u16* in = c.source + ((size_t)y * W + x0) * 3;
            u16* out = c.destination + ((size_t)y * W + x0) * 3;
            for (int i = 0; i < n; ++i, in += 3, out += 3) {
                const float w = Full ? MP_FrameRegionWeight(x0 + i, y, c) : 1.0f;
                if (Full && w <= 0.0f) {
                    for (int j = 0; j < 3; ++j) out[j] = (u16)(in[j] * MP_SAMPLE_SCALE * 65535.0f);
                    continue;
                }
                if (!Full) {
                    plain(x0 + i, y, i, out);
                    continue;
                }
                float f[3];
                effect(x0 + i, y, i, f);
                const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
                MP_FrameFinalMix(s, f, 1.0f, w, c);
                for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
            }
        }
    }
}

// The texture sample of pixel (x, y) at (u, v) and its displaced source position.
struct SlopeTap {
    float t[3];
    float nx, ny;  // metal and wave
    float sx, sy;
};

template <int Member>
inline void slopeTap(const MP_FilterJobContext& c, int x, int y, float u, float v, SlopeTap* d) {
    const int tw = c.i[0], th = c.i[1];
    MP_SampleBilinearRGB8Wrap(d->t, u, v, tw, th, reinterpret_cast<const u8*>(c.prepared));
    const float D = c.f[2];
    if (Member == kPaper) {
        d->sx = (float)x + (2.0f * d->t[0] - 1.0f) * D;
        d->sy = (float)y - (2.0f * d->t[2] - 1.0f) * D;
        return;
    }
    const float e = c.f[1];
    d->nx = 8.0f - 16.0f * d->t[0];
    d->ny = 8.0f - 16.0f * d->t[2];
    d->sx = (float)x - d->nx * D * e;
    d->sy = (float)y + d->ny * D * e;
}

// Effect colour of a tapped pixel before the clamp (0..1 scale; the wave's plain worker clamps on
// the 16-bit scale instead, see wavePlainWorker).
template <int Member>
inline void slopeEffect(const MP_FilterJobContext& c, const SlopeTap& d, float out[3]) {
    const int W = (int)c.width, H = (int)c.height;
    const float* t = d.t;
    float rgb[3];
    MP_SampleBilinearRGB16(rgb, d.sx, d.sy, W, H, c.source);
    if (Member == kPaper) {
        const float E = c.f[1];
        for (int k = 0; k < 3; ++k) out[k] = (t[1] * c.f[3 + k] + (1.0f - E)) * rgb[k];
        return;
    }
    const float e = c.f[1], lx = c.f[3], ly = c.f[4];
    const float L2 = lx * lx + ly * ly + 1.0f, q1 = std::sqrt(e / 0.4f), q2 = std::sqrt(e);
    const float nx = d.nx, ny = d.ny;
    const float nl = nx * lx + ny * ly + 1.0f;
    const float cs = nl > 0.0f ? nl / std::sqrt((nx * nx + ny * ny + 1.0f) * L2) : 0.0f;
    const float h = Member == kMetal ? 2.0f * t[1] - 1.0f : (rgb[1] + rgb[0] + rgb[2]) * 0.33333f * 2.0f - 1.0f;
    const float a = h * q2;
    const float gain = h * e + (1.0f - e) + cs * cs * q1;
    for (int k = 0; k < 3; ++k) out[k] = ((1.0f - a) * rgb[k] + a) * gain;
}

// The row of a slope relief's texture (wrapped).
inline float slopeRowPosition(const MP_FilterJobContext& c, int member, int y) {
    const int H = (int)c.height, th = c.i[1];
    const float k = c.f[0];
    return member == kWave ? (float)y * (float)th / (float)H : (float)y * (float)th * k - (float)H * 0.5f * (float)th * k;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// The plain rows of a slope relief, 16 pixels a step with AVX-512 up to the row's last multiple
// of 16: the operations of slopeTap and slopeEffect (wavePlainWorker for the wave) lane by lane.
template <int Member>
MP_SAMPLER_AVX512 int slopeRowAVX512(const u16* line, const MP_TextureColumns& t, const MP_FilterJobContext& c, int y,
                                     u16* out) {
    const int W = (int)c.width, H = (int)c.height, W16 = W & ~15;
    const __m512 one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps(), two = _mm512_set1_ps(2.0f);
    const __m512 unit = _mm512_set1_ps(MP_U16_TO_F), top = _mm512_set1_ps(65535.0f);
    const __m512 D = _mm512_set1_ps(c.f[2]), yv = _mm512_set1_ps((float)y);
    const float es = c.f[1], lxs = c.f[3], lys = c.f[4];
    const __m512 e = _mm512_set1_ps(es), lx = _mm512_set1_ps(lxs), ly = _mm512_set1_ps(lys);
    const __m512 L2 = _mm512_set1_ps(lxs * lxs + lys * lys + 1.0f), q1 = _mm512_set1_ps(std::sqrt(es / 0.4f));
    const __m512 q2 = _mm512_set1_ps(std::sqrt(es)), e1 = _mm512_set1_ps(1.0f - es);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Paper moves by up to D, metal and wave by up to 8 D e.
    const MP_DisplacedRows reach = MP_DisplacedRowsOf(y, H, Member == kPaper ? c.f[2] : 8.0f * c.f[2] * es);
    for (int x = 0; x < W16; x += 16, out += 48) {
        MP_PrefetchDisplacedRows(c.source, W, reach, x);
        __m512i ti[3], col[3], o[3];
        MP_TextureColumns16<3>(line, t, x, ti);
        __m512 tv[3], rgb[3];
        for (int j = 0; j < 3; ++j) tv[j] = _mm512_mul_ps(_mm512_cvtepi32_ps(ti[j]), unit);
        const __m512 xv = _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(x), lanes));
        __m512 sx, sy, nx, ny;
        if (Member == kPaper) {
            sx = _mm512_add_ps(xv, _mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(two, tv[0]), one), D));
            sy = _mm512_sub_ps(yv, _mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(two, tv[2]), one), D));
        } else {
            const __m512 k8 = _mm512_set1_ps(8.0f), k16 = _mm512_set1_ps(16.0f);
            nx = _mm512_sub_ps(k8, _mm512_mul_ps(k16, tv[0]));
            ny = _mm512_sub_ps(k8, _mm512_mul_ps(k16, tv[2]));
            sx = _mm512_sub_ps(xv, _mm512_mul_ps(_mm512_mul_ps(nx, D), e));
            sy = _mm512_add_ps(yv, _mm512_mul_ps(_mm512_mul_ps(ny, D), e));
        }
        MP_SampleBilinearRGB16Clamp16(sx, sy, W, H, c.source, col);
        for (int j = 0; j < 3; ++j) rgb[j] = _mm512_mul_ps(_mm512_cvtepi32_ps(col[j]), unit);
        if (Member == kPaper) {
            for (int j = 0; j < 3; ++j) {
                const __m512 f = _mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(tv[1], _mm512_set1_ps(c.f[3 + j])), e1), rgb[j]);
                // MP_FrameToSample
                const __m512 v = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(f, zero, _CMP_GT_OQ), _mm512_min_ps(f, one));
                o[j] = _mm512_cvttps_epi32(_mm512_mul_ps(v, top));
            }
        } else {
            const __m512 nl = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(nx, lx), _mm512_mul_ps(ny, ly)), one);
            const __m512 len = _mm512_sqrt_ps(
                _mm512_mul_ps(_mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(nx, nx), _mm512_mul_ps(ny, ny)), one), L2));
            const __m512 cs = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(nl, zero, _CMP_GT_OQ), _mm512_div_ps(nl, len));
            const __m512 h =
                Member == kMetal
                    ? _mm512_sub_ps(_mm512_mul_ps(two, tv[1]), one)
                    : _mm512_sub_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_add_ps(rgb[1], rgb[0]), rgb[2]),
                                                                 _mm512_set1_ps(0.33333f)),
                                                  two),
                                    one);
            const __m512 a = _mm512_mul_ps(h, q2), a1 = _mm512_sub_ps(one, a);
            const __m512 gain = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(h, e), e1), _mm512_mul_ps(_mm512_mul_ps(cs, cs), q1));
            for (int j = 0; j < 3; ++j) {
                const __m512 lit = _mm512_add_ps(_mm512_mul_ps(a1, rgb[j]), a);
                __m512 v;
                if (Member == kWave) {
                    // MP_ClampF(lit x (gain x 65535), 0, 65535)
                    v = _mm512_mul_ps(lit, _mm512_mul_ps(gain, top));
                    v = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(zero, v, _CMP_GT_OQ),
                                             _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, top, _CMP_GT_OQ), v, top), zero);
                } else {
                    const __m512 f = _mm512_mul_ps(lit, gain);
                    v = _mm512_mul_ps(
                        _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(f, zero, _CMP_GT_OQ), _mm512_min_ps(f, one)), top);
                }
                o[j] = _mm512_cvttps_epi32(v);
            }
        }
        MP_StoreRGB48x16(out, o[0], o[1], o[2]);
    }
    return W16;
}
#pragma GCC diagnostic pop

// The AVX2 rows of the paper, the metal and the wave (after the stone's, whose stages they share).
template <int Member>
int paperRowsAVX2(const MP_FilterJobContext& c, const MP_TextureRow& r, int y, u16* line);
void paperRowsAVX2Prepare(bool slope, int width, std::unique_ptr<i32[]>* storage);
bool paperRowsAVX2Ready();

// The vector prefix of a plain slope row: the texture line, then slopeRowAVX512 (or the paper's
// AVX2 rows); 0 when the plain loop does the whole row.
template <int Member>
struct SlopeVectorRows {
    const MP_FilterJobContext& c;
    bool wide, eight;  // eight: the AVX2 rows (paperRowsAVX2)
    u16 line[3 * MP_TextureLineTexels + MP_TextureLinePad];
    int operator()(int y) {
        const MP_TextureColumns& t = MP_TextureColumnsOfRun;
        if (!wide && !eight) return 0;
        const MP_TextureRow r = MP_TextureRowAt<true>(reinterpret_cast<const u8*>(c.prepared), c.i[0], c.i[1],
                                                      slopeRowPosition(c, Member, y), t);
        if (!r.line) return 0;
        if (eight) return paperRowsAVX2<Member>(c, r, y, line);
        MP_TextureLine(r.r0, r.r1, r.fy, t, 3, 0, line, true);
        return slopeRowAVX512<Member>(line, t, c, y, c.destination + (size_t)y * c.width * 3);
    }
};

template <int Member, bool Full>
void slopeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float k = c.f[0];
    SlopeTap taps[kReliefChunk];
    // The paper's and the metal's AVX2 rows where their positions and products stay in range
    // (see slopeRowAVX2).
    const bool inRange = Member == kPaper ? std::fabs(c.f[1]) <= 1000.0f && std::fabs(c.f[2]) <= 60000.0f
                                          : c.f[1] >= 0.0f && c.f[1] <= 4.0f && std::fabs(8.0f * c.f[2] * c.f[1]) <= 60000.0f;
    const bool eight = Member != kWave && !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_FrameHasFMA() &&
                       paperRowsAVX2Ready() && inRange && W >= 2 && H >= 2 && W <= 60000 && H <= 60000 &&
                       (size_t)W * (size_t)H * 3 < 0x7FFFFFFF;
    SlopeVectorRows<Member> vectorRows{c, !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512, eight, {}};
    reliefRows<Full>(
        job,
        [&](int x, int y, int i, float* sx, float* sy) {
            const float v = Member == kWave ? (float)y * (float)th / (float)H
                                            : (float)y * (float)th * k - (float)H * 0.5f * (float)th * k;
            const float u = Member == kWave ? (float)x * (float)tw / (float)W
                                            : (float)x * (float)tw * k - (float)W * 0.5f * (float)tw * k;
            slopeTap<Member>(c, x, y, u, v, &taps[i]);
            *sx = taps[i].sx, *sy = taps[i].sy;
        },
        [&](int, int, int i, u16* out) {
            float f[3];
            slopeEffect<Member>(c, taps[i], f);
            for (int j = 0; j < 3; ++j) out[j] = MP_FrameToSample(f[j]);
        },
        [&](int, int, int i, float f[3]) { slopeEffect<Member>(c, taps[i], f); }, vectorRows);
}

// The wave's plain worker: clamp(((1 - a) c + a) x (gain x 65535), 0, 65535), truncated.
void wavePlainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float e = c.f[1], lx = c.f[3], ly = c.f[4];
    const float L2 = lx * lx + ly * ly + 1.0f, q1 = std::sqrt(e / 0.4f), q2 = std::sqrt(e);
    SlopeTap taps[kReliefChunk];
    // The AVX2 rows where their positions and products stay in range (see slopeRowAVX2).
    const bool eight = MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_FrameHasFMA() && paperRowsAVX2Ready() && e >= 0.0f &&
                       e <= 4.0f && std::fabs(8.0f * c.f[2] * e) <= 60000.0f && W >= 2 && H >= 2 && W <= 60000 &&
                       H <= 60000 && (size_t)W * (size_t)H * 3 < 0x7FFFFFFF;
    SlopeVectorRows<kWave> vectorRows{c, MP_SimdLevelInUse() == MP_SimdLevel::AVX512, eight, {}};
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const float v = (float)y * (float)th / (float)H;
        for (int x0 = vectorRows(y); x0 < W; x0 += kReliefChunk) {
            const int n = std::min(kReliefChunk, W - x0);
            for (int i = 0; i < n; ++i) {
                const int x = x0 + i;
                slopeTap<kWave>(c, x, y, (float)x * (float)tw / (float)W, v, &taps[i]);
                reliefPrefetch(c.source, W, H, taps[i].sx, taps[i].sy);
            }
            u16* out = c.destination + ((size_t)y * W + x0) * 3;
            for (int i = 0; i < n; ++i, out += 3) {
                const SlopeTap& d = taps[i];
                const float nx = d.nx, ny = d.ny;
                float rgb[3];
                MP_SampleBilinearRGB16(rgb, d.sx, d.sy, W, H, c.source);
                const float nl = nx * lx + ny * ly + 1.0f;
                const float cs = nl > 0.0f ? nl / std::sqrt((nx * nx + ny * ny + 1.0f) * L2) : 0.0f;
                const float h = (rgb[1] + rgb[0] + rgb[2]) * 0.33333f * 2.0f - 1.0f;
                const float a = h * q2;
                const float gain = h * e + (1.0f - e) + cs * cs * q1;
                for (int j = 0; j < 3; ++j)
                    out[j] = (u16)MP_ClampF(((1.0f - a) * rgb[j] + a) * (gain * 65535.0f), 0.0f, 65535.0f);
            }
        }
    }
}

struct SlopeSetup {
    int base;
    float span;
    int combo, geometry;
};

int runSlope(int member, int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    static const SlopeSetup kSetup[3] = {{18, 6.0f, 4, 5}, {25, 6.0f, 5, 6}, {400, 3.0f, 4, 5}};
    const SlopeSetup& s = kSetup[member];
    int tw = 0, th = 0;
    const u8* tex = MP_FrameTextureRGB8(MP_FrameTypSlot(params, s.base, s.span), &tw, &th);
    if (!tex) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = s.geometry;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, s.combo, &c.blendMode, &c.opacity);
    c.prepared = reinterpret_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    c.i[2] = member;
    const float psf = params->previewscalingfactor;
    if (member == kPaper) {
        const float E = params->p[2][0];
        c.f[0] = (params->p[1][0] * 5.0f + 1.0f) / (float)std::min(width, height);
        c.f[1] = E;
        c.f[2] = E * 30.0f * psf;
        float tint[3];
        for (int k = 0; k < 3; ++k) tint[k] = std::max(params->p[3][2 + k], 0.001f);
        const float m = std::max(tint[0], std::max(tint[1], tint[2]));
        for (int k = 0; k < 3; ++k) c.f[3 + k] = (tint[k] / m + 0.5f) * E;
    } else if (member == kMetal) {
        c.f[0] = (params->p[1][0] * 1.5f + 1.0f) / (float)std::min(width, height);
        c.f[1] = params->p[2][0] * 0.4f;
        c.f[2] = params->p[3][0] * 16.0f * psf;
        c.f[3] = params->p[4][0] - 0.5f;
        c.f[4] = params->p[4][1] - 0.5f;
    } else {
        c.f[1] = params->p[1][0] * 0.4f;
        c.f[2] = params->p[2][0] * 256.0f * psf;
        c.f[3] = params->p[3][0] - 0.5f;
        c.f[4] = params->p[3][1] - 0.5f;
    }
    std::unique_ptr<i32[]> columns(new (std::nothrow) i32[MP_TextureColumnEntries(width)]);
    if (!columns) return MP_OUTOFMEMORY;
    MP_TextureColumnsOfRun = MP_TextureColumnTable<true>(width, tw, 3, columns.get(), [&c, member, width, tw](int x) {
        const float k = c.f[0];
        return member == kWave ? (float)x * (float)tw / (float)width
                               : (float)x * (float)tw * k - (float)width * 0.5f * (float)tw * k;
    });
    // The AVX2 rows' pair table; without it the rows go through the plain loop.
    std::unique_ptr<i32[]> pairs;
    paperRowsAVX2Prepare(true, width, &pairs);
    // The displaced reads cross band borders: in place the rows go to the output block first; a
    // separate destination is written directly, in one pass that finishes once started.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = dst;
    if (!direct && !(out = scope.output(width, height))) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, s.geometry, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    MP_TaskFunc worker = nullptr;
    switch (member) {
        case kPaper: worker = full ? slopeWorker<kPaper, true> : slopeWorker<kPaper, false>; break;
        case kMetal: worker = full ? slopeWorker<kMetal, true> : slopeWorker<kMetal, false>; break;
        default: worker = full ? slopeWorker<kWave, true> : wavePlainWorker; break;
    }
    if (direct) return MP_FrameCompletePasses(worker, params, height, false, 4);
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 4);
}


// ---- Puzzle --------------------------------------------------------------------------------
// Context: prepared the 8-bit texture (i[0] x i[1]); f[0] the exponent 4 E of the light table,
// f[1] F / width, f[2] F / height, f[3], f[4] light offsets lx, ly.

// The light table: a table of the puzzle's own, kept for the next run with the same exponent
// (65536 powf calls cost a third of a 2 MP run).
// Past its 65536 entries the table holds 0, the factor of a texel facing away from the light.
constexpr int kPuzzleUnlit = 65536;
float g_puzzleLight[65536 + 16];
MP_KeptTableKey g_puzzleLightKey;  // the exponent c.f[0]
// Every entry of the kept table lies within 0..32768, so a factor times a sample stays below
// 2^31 and the pack's saturation is the clamp to 65535 (false for exponents below 0, whose table
// starts at infinity).
bool g_puzzleLightPackable = false;

// The kept table's entry i at an exponent of 2 is powf(v, 2) x 1.2 with v = i / 65535, which
// equals the rounded square v v x 1.2 except where v v lies within a 256th of half a unit in the
// last place from a midpoint (powf rounds some of those the other way). puzzleSquareNear tells
// those apart from the square's exact residual; g_puzzleLightSquare holds when every other entry,
// times 2^23, is the square times 1.2 x 2^23 (checked on each fill), and the AVX2 rows then compute
// the factors instead of reading them (steps with an index near a midpoint read the table).
constexpr float kPuzzleNearMidpoint = 0x1p-24f - 0x1p-32f;  // half a unit less its 256th, at 1
constexpr i32 kPuzzleNearMidpointBits = std::bit_cast<i32>(kPuzzleNearMidpoint);
bool g_puzzleLightSquare = false;
inline float puzzleSquareOf(u32 i) {
    const float v = (float)i * (1.0f / 65535.0f);
    return v * v;
}
inline bool puzzleSquareNear(u32 i) {
    const float v = (float)i * (1.0f / 65535.0f), q = v * v;
    u32 e;
    std::memcpy(&e, &q, 4);
    e &= 0x7F800000u;
    float scale;
    std::memcpy(&scale, &e, 4);
    return std::fabs(std::fma(v, v, -q)) > scale * kPuzzleNearMidpoint;
}
bool puzzleLightIsSquare() {
    for (u32 i = 0; i < 65536; ++i)
        if (!puzzleSquareNear(i) && g_puzzleLight[i] * 0x1p23f != puzzleSquareOf(i) * (1.2f * 0x1p23f)) return false;
    return g_puzzleLight[kPuzzleUnlit] == 0.0f;
}

void puzzlePowTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) g_puzzleLight[i] = powf((float)i * (1.0f / 65535.0f), c.f[0]) * 1.2f;
}

// The puzzle's texture is read wrapped at (x F / W tw, y F / H th): red and blue through the
// column table and the row lines.

// The packed columns (MP_TexturePackColumns) of the running puzzle (engine runs hold the engine
// guard); null when the rows are to go through the plain loop.
const u32* puzzlePackedOfRun = nullptr;

// Light factor of a texel's red and blue (line entries 0..65280); `none` where the relief faces
// away from the light.
inline float puzzleLight(const MP_FilterJobContext& c, int ri, int bi, float none) {
    const float lx = c.f[3], ly = c.f[4], L2 = lx * lx + ly * ly + 1.0f;
    const float nx = (float)ri * MP_U16_TO_F - 0.5f, ny = (float)bi * MP_U16_TO_F - 0.5f;
    const float nl = ny * ly + nx * lx + 2.0f;
    if (!(nl > 0.0f)) return none;
    return g_puzzleLight[(int)(nl / std::sqrt((nx * nx + ny * ny + 4.0f) * L2) * 65535.0f) & 0xFFFF];
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Light table indexes of the 16 pixels from x (kPuzzleUnlit where the texel faces away), read
// from the biased line through the packed columns: red and blue of a pixel each from one permute
// of its packed pair (blue two entries on), or gathered where the group has no window.
MP_SAMPLER_AVX512 inline __m512i puzzleIndexes16(const u16* line, const MP_TextureColumns& t, const u32* packed,
                                                 const u32* weights, int x, __m512 lx, __m512 ly, __m512 L2) {
    const int base = t.window[x >> 4];
    const __m512i k = _mm512_loadu_si512(packed + x), wp = _mm512_loadu_si512(weights + x);
    __m512i ti[2];  // red and blue
    if (base >= 0) {
        const __m512i lo = _mm512_loadu_si512(line + base), hi = _mm512_loadu_si512(line + base + 32);
        ti[0] = MP_TextureBlendBiased16(_mm512_permutex2var_epi16(lo, k, hi), wp);
        ti[1] = MP_TextureBlendBiased16(_mm512_permutex2var_epi16(lo, _mm512_add_epi16(k, _mm512_set1_epi16(2)), hi), wp);
    } else {
        const __m512i low = _mm512_set1_epi32(0xFFFF), i0 = _mm512_and_si512(k, low), i1 = _mm512_srli_epi32(k, 16);
        for (int j = 0; j < 2; ++j) {
            const __m512i dj = _mm512_set1_epi32(2 * j);
            const __m512i a = _mm512_and_si512(_mm512_i32gather_epi32(_mm512_add_epi32(i0, dj), line, 2), low);
            const __m512i b = _mm512_i32gather_epi32(_mm512_add_epi32(i1, dj), line, 2);
            ti[j] = MP_TextureBlendBiased16(_mm512_or_si512(a, _mm512_slli_epi32(b, 16)), wp);
        }
    }
    const __m512 unit = _mm512_set1_ps(MP_U16_TO_F), half = _mm512_set1_ps(0.5f);
    const __m512 nx = _mm512_sub_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(ti[0]), unit), half);
    const __m512 ny = _mm512_sub_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(ti[1]), unit), half);
    const __m512 nl = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(ny, ly), _mm512_mul_ps(nx, lx)), _mm512_set1_ps(2.0f));
    const __mmask16 lit = _mm512_cmp_ps_mask(nl, _mm512_setzero_ps(), _CMP_GT_OQ);
    const __m512 len = _mm512_sqrt_ps(_mm512_mul_ps(
        _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(nx, nx), _mm512_mul_ps(ny, ny)), _mm512_set1_ps(4.0f)), L2));
    const __m512i idx = _mm512_and_si512(
        _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_div_ps(nl, len), _mm512_set1_ps(65535.0f))), _mm512_set1_epi32(0xFFFF));
    return _mm512_mask_mov_epi32(_mm512_set1_epi32(kPuzzleUnlit), lit, idx);
}

// Pixels a row takes a chunk at a time: first the light indexes of the chunk, then the factors
// and samples, so the table reads do not wait behind the square roots and divisions.
constexpr int kPuzzleChunk = 256;

// The row's pixels in whole groups of 16 through the packed columns and the biased line; Pack:
// the kept table is packable (32 samples a step through the pack), else 16 pixels a step with
// the clamp.
template <bool Pack>
MP_SAMPLER_AVX512 int puzzleRowAVX512(const u16* line, const MP_TextureColumns& t, const u32* packed,
                                      const MP_FilterJobContext& c, const u16* in, u16* out) {
    const int W = (int)c.width, W16 = W & ~15;
    const u32* weights = packed + W;
    const float lxs = c.f[3], lys = c.f[4];
    const __m512 lx = _mm512_set1_ps(lxs), ly = _mm512_set1_ps(lys), L2 = _mm512_set1_ps(lxs * lxs + lys * lys + 1.0f);
    alignas(64) i32 idx[kPuzzleChunk];
    for (int x0 = 0; x0 < W16; x0 += kPuzzleChunk) {
        const int n = std::min(kPuzzleChunk, W16 - x0);
        for (int i = 0; i < n; i += 16)
            _mm512_store_si512(idx + i, puzzleIndexes16(line, t, packed, weights, x0 + i, lx, ly, L2));
        if (!Pack) {
            for (int i = 0; i < n; i += 16, in += 48, out += 48)
                MP_ScaleRGB48x16<true>(in, out, _mm512_i32gather_ps(_mm512_load_si512(idx + i), g_puzzleLight, 4));
            continue;
        }
        int i = 0;
        for (; i + 32 <= n; i += 32, in += 96, out += 96) {
            const __m512 F0 = _mm512_i32gather_ps(_mm512_load_si512(idx + i), g_puzzleLight, 4);
            const __m512 F1 = _mm512_i32gather_ps(_mm512_load_si512(idx + i + 16), g_puzzleLight, 4);
            for (int m = 0; m < 3; ++m) MP_TextureScale32<false>(in + 32 * m, out + 32 * m, F0, F1, m);
        }
        if (i < n) {
            const __m512 F0 = _mm512_i32gather_ps(_mm512_load_si512(idx + i), g_puzzleLight, 4);
            MP_TextureScale32<false>(in, out, F0, F0, 0);
            MP_TextureScale32<true>(in + 32, out + 32, F0, F0, 1);
            in += 48, out += 48;
        }
    }
    return W16;
}
#pragma GCC diagnostic pop

// ---- The puzzle's AVX2 rows (processors without AVX-512) ----
// A row goes in chunks: first, eight pixels a step, the normal terms (the texture's red and blue
// from a biased line of all three samples through a per-run pair table) with n.l and the cosines,
// then, sixteen pixels a step, the light factors (at an exponent of 2 computed, see
// g_puzzleLightSquare; else the table indexes of the chunk first, the factors read from the table
// one by one) and the samples times their factors.

// Pair table of the running puzzle's AVX2 rows, per picture column: the byte shuffle that picks
// its red pair (line entries i0 and i0 + 3: the first texel and the next, or the same texel
// twice, then with the weights 16384 and 0, or the texture's last texel and the first, which the
// line holds again after its end) from the 16 entries from its group's `base`, bit 7 set on the
// bytes of the second eight; the same for the blue pair (two entries on); the weight pair
// 16384 - w, w. Per group of four columns (a 128-bit half of a step) the first line entry of its
// window; -1 where its pairs do not fit one, then the step's indexes are made pixel by pixel.
struct PuzzlePairs8 {
    const i32* red = nullptr;
    const i32* green = nullptr;  // the paper's (one entry on from the red)
    const i32* blue = nullptr;
    const i32* weights = nullptr;
    const i32* base = nullptr;
};
PuzzlePairs8 puzzlePairsOfRun;

size_t puzzlePairEntries(int width) { return 4 * (size_t)width + (size_t)width / 4 + 1; }

// Fills the table of `n` entries, entry x for picture column col(x), from the column table t (three
// line entries a texel) in `storage`; false when a pair is not of those forms or a weight lies
// outside 0..16384.
template <class Col>
bool puzzleFillPairs8(const MP_TextureColumns& t, int n, Col col, i32* storage, PuzzlePairs8* p) {
    i32* red = storage;
    i32* green = red + n;
    i32* blue = green + n;
    i32* weights = blue + n;
    i32* base = weights + n;
    for (int x = 0; x < n; ++x)
        if (!MP_TexturePairWeight(t, col(x), 3, true, weights + x)) return false;
    const auto pick = [](int e) {  // the byte pair of line entry e of the window
        const int b = 2 * e;
        const auto byte = [](int v) { return v | (v & 16) << 3; };
        return byte(b) | byte(b + 1) << 8;
    };
    for (int g = 0; g < n / 4; ++g) {
        int lo = t.i0[col(4 * g)], hi = lo;
        for (int k = 1; k < 4; ++k) lo = std::min(lo, t.i0[col(4 * g + k)]), hi = std::max(hi, t.i0[col(4 * g + k)]);
        base[g] = hi + 5 - lo < 16 ? lo : -1;
        for (int k = 0; k < 4; ++k) {
            const int e = base[g] < 0 ? 0 : t.i0[col(4 * g + k)] - lo;
            red[4 * g + k] = pick(e) | pick(e + 3) << 16;
            green[4 * g + k] = pick(e + 1) | pick(e + 4) << 16;
            blue[4 * g + k] = pick(e + 2) | pick(e + 5) << 16;
        }
    }
    *p = {red, green, blue, weights, base};
    return true;
}

// The table of the picture's columns.
bool puzzleMakePairs8(const MP_TextureColumns& t, int width, i32* storage, PuzzlePairs8* p) {
    return puzzleFillPairs8(t, width, [](int x) { return x; }, storage, p);
}

// The table of the sixteen-pixel step that ends the AVX2 rows where the width is no multiple of
// 16: the row's last width mod 16 columns, then the last column again up to sixteen (the step runs
// on a copy of those pixels padded with the last one; only the real pixels are stored). False
// also where a group's pairs do not fit a window (then the per-pixel loop ends the rows).
i32 puzzleTailStorage[4 * 16 + 16 / 4 + 1];
PuzzlePairs8 puzzleTailOfRun;
bool puzzleMakeTailPairs8(const MP_TextureColumns& t, int width, PuzzlePairs8* p) {
    const int W16 = width & ~15;
    if (W16 == width ||
        !puzzleFillPairs8(t, 16, [W16, width](int x) { return std::min(W16 + x, width - 1); }, puzzleTailStorage, p))
        return false;
    return std::all_of(p->base, p->base + 4, [](i32 b) { return b >= 0; });
}

// The puzzle's biased line of texture rows r0 and r1 blended by fy (MP_TextureLine<true> of all
// three samples, MP_TextureLineBiasedAVX2); then the first texel's entries again where the line
// holds the whole texture (the wrapped pair of its last texel), then the bias.
RELIEF_AVX2 void puzzleLineAVX2(const u8* r0, const u8* r1, int fy, const MP_TextureColumns& t, int tw, u16* line) {
    const int n = MP_TextureLineBiasedAVX2(r0, r1, fy, t, line);
    std::fill_n(line + n, 24, MP_TextureLineBias);
    if (t.lo == 0 && n == 3 * tw)
        for (int j = 0; j < 3; ++j) line[n + j] = line[j];
}

// What the puzzle's normal steps use across a row: the pair table's columns and the light.
struct PuzzleStepConstants {
    const i32 *red, *blue, *weights, *base;
    float lx, ly, L2;
};

// The normal terms of the eight pixels from x pixel by pixel (steps whose pairs do not fit a
// window), as puzzleLight forms them: n.l into nl, (nx^2 + ny^2 + 4) L^2 into d.
__attribute__((noinline)) void puzzleNormalsOneByOne(const u16* line, const PuzzleStepConstants& p,
                                                     const MP_TextureColumns& t, int x, float* nl, float* d) {
    for (int k = 0; k < 8; ++k) {
        const int ri = MP_TextureBlendColumns(line, t, x + k, 0, MP_TextureLineBias);
        const int bi = MP_TextureBlendColumns(line, t, x + k, 2, MP_TextureLineBias);
        const float nx = (float)ri * MP_U16_TO_F - 0.5f, ny = (float)bi * MP_U16_TO_F - 0.5f;
        nl[k] = ny * p.ly + nx * p.lx + 2.0f;
        d[k] = (nx * nx + ny * ny + 4.0f) * p.L2;
    }
}

// The normal terms (as puzzleNormalsOneByOne) of the eight pixels from x (x a multiple of 8);
// Checked: some steps' pairs may not fit a window (see puzzleWindowsEverywhere).
template <bool Checked>
RELIEF_AVX2 __attribute__((always_inline)) inline void puzzleNormals8(const u16* line, const PuzzleStepConstants& p,
                                                                      const MP_TextureColumns& t, int x, __m256* nlOut,
                                                                      __m256* dOut) {
    const int b0 = p.base[x >> 2], b1 = p.base[(x >> 2) + 1];
    if (Checked && __builtin_expect(b0 < 0 || b1 < 0, 0)) {
        alignas(32) float nl[8], d[8];
        puzzleNormalsOneByOne(line, p, t, x, nl, d);
        *nlOut = _mm256_load_ps(nl);
        *dOut = _mm256_load_ps(d);
        return;
    }
    const __m256i w0 = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + b0))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + b1)), 1);
    const __m256i w1 = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + b0 + 8))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + b1 + 8)), 1);
    const __m256i wp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.weights + x));
    const __m256i second = _mm256_set1_epi8((char)0x90);
    const __m256 unit = _mm256_set1_ps(MP_U16_TO_F * 0x1p23f), half = _mm256_set1_ps(0.5f);
    __m256 n[2];  // nx, ny
    for (int j = 0; j < 2; ++j) {
        const __m256i ctrl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>((j ? p.blue : p.red) + x));
        const __m256i ab =
            _mm256_or_si256(_mm256_shuffle_epi8(w0, ctrl), _mm256_shuffle_epi8(w1, _mm256_xor_si256(ctrl, second)));
        // The column step of biased entries: the sum less 32768 x 16384, shifted; k x
        // MP_U16_TO_F from k under the exponent of 1 by one fused operation.
        const __m256i kb = _mm256_srai_epi32(_mm256_madd_epi16(ab, wp), 14);
        const __m256 v =
            _mm256_fmsub_ps(_mm256_castsi256_ps(_mm256_add_epi32(kb, _mm256_set1_epi32(0x3F808000))), unit, unit);
        n[j] = _mm256_sub_ps(v, half);
    }
    const __m256 lx = _mm256_set1_ps(p.lx), ly = _mm256_set1_ps(p.ly), L2 = _mm256_set1_ps(p.L2);
    *nlOut = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(n[1], ly), _mm256_mul_ps(n[0], lx)), _mm256_set1_ps(2.0f));
    *dOut = _mm256_mul_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(n[0], n[0]), _mm256_mul_ps(n[1], n[1])), _mm256_set1_ps(4.0f)), L2);
}

// The light factors times 2^23 of the eight pixels whose table indexes are in idx, from the table.
inline void puzzleFactorsOfIndexes(const i32* idx, float* k) {
    for (int j = 0; j < 8; ++j) k[j] = g_puzzleLight[idx[j]] * 0x1p23f;
}

// The light table indexes of eight pixels from their cosines (n.l over the root of the normal
// term), as puzzleLight forms them, before the test for texels facing away from the light.
RELIEF_AVX2 __attribute__((always_inline)) inline __m256i puzzleCosineIndexes8(__m256 cosine) {
    return _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(cosine, _mm256_set1_ps(65535.0f))),
                            _mm256_set1_epi32(0xFFFF));
}

// The light table indexes of eight pixels with kPuzzleUnlit where the texel faces away from the
// light (lit: n.l > 0).
RELIEF_AVX2 __attribute__((always_inline)) inline __m256i puzzleIndexes8(__m256 cosine, __m256 lit) {
    const __m256i i = puzzleCosineIndexes8(cosine);
    return _mm256_castps_si256(
        _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_set1_epi32(kPuzzleUnlit)), _mm256_castsi256_ps(i), lit));
}

// The light factors times 2^23 of eight pixels from the table, by their indexes (puzzleIndexes8).
RELIEF_AVX2 __attribute__((always_inline)) inline __m256 puzzleTableFactors8(__m256 cosine, __m256 lit) {
    alignas(32) i32 idx[8];
    alignas(32) float k[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(idx), puzzleIndexes8(cosine, lit));
    puzzleFactorsOfIndexes(idx, k);
    return _mm256_load_ps(k);
}

// The light factors times 2^23 of eight pixels from their n.l and cosines where the kept table is
// the square (g_puzzleLightSquare): the square times 1.2 x 2^23 of each index, 0 where unlit; a
// step with a lit index that puzzleSquareNear may hold reads the table instead. The test is
// puzzleSquareNear's on the bit patterns: the residual (not negative) against the square's power
// of two times kPuzzleNearMidpoint, whose pattern is the power's plus that of kPuzzleNearMidpoint
// less that of 1 (a normal float for every square from index 1 on; at index 0 the bound's
// pattern is negative, so the step reads the table: the same factor).
RELIEF_AVX2 __attribute__((always_inline)) inline __m256 puzzleSquareFactors8(__m256 nl, __m256 cosine) {
    const __m256i i = puzzleCosineIndexes8(cosine);
    const __m256 lit = _mm256_cmp_ps(nl, _mm256_setzero_ps(), _CMP_GT_OQ);
    const __m256 v = _mm256_mul_ps(_mm256_cvtepi32_ps(i), _mm256_set1_ps(1.0f / 65535.0f));
    const __m256 q = _mm256_mul_ps(v, v);
    const __m256i residual = _mm256_castps_si256(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_fmsub_ps(v, v, q)));
    const __m256i bound = _mm256_add_epi32(_mm256_and_si256(_mm256_castps_si256(q), _mm256_set1_epi32(0x7F800000)),
                                           _mm256_set1_epi32(kPuzzleNearMidpointBits - 0x3F800000));
    const __m256 near = _mm256_castsi256_ps(_mm256_cmpgt_epi32(residual, bound));
    if (__builtin_expect(!_mm256_testz_ps(near, lit), 0)) return puzzleTableFactors8(cosine, lit);
    return _mm256_and_ps(_mm256_mul_ps(q, _mm256_set1_ps(1.2f * 0x1p23f)), lit);
}

// The 48 samples of sixteen pixels from in, each times its pixel's factor (K0 and K1 hold the
// factors of pixels 0..7 and 8..15 times 2^23), truncated;
// the factors lie within 0..32768 (the kept table is packable), so the products stay below 2^31
// and the pack's saturation is the clamp to 65535. A word times a factor is one fused operation
// (MP_Avx2ScaledWordsLo/Hi with the factor times 2^23, exact for factors of this range): the
// same float as the product of the converted sample.
RELIEF_AVX2 __attribute__((always_inline)) inline void puzzleScale16(const u16* in, u16* out, __m256 K0, __m256 K1) {
    // Load m holds samples 16 m .. 16 m + 15; its unpacked low half samples 16 m + 0..3 and
    // 16 m + 8..11, the high half 16 m + 4..7 and 16 m + 12..15; sample s belongs to pixel s / 3.
    // Load 1's samples belong to pixels 5..10: its factors from pixels 4..11 (K0's high half and
    // K1's low half).
    alignas(32) static const i32 kOwner[3][2][8] = {
        {{0, 0, 0, 1, 2, 3, 3, 3}, {1, 1, 2, 2, 4, 4, 4, 5}},
        {{1, 1, 2, 2, 4, 4, 4, 5}, {2, 3, 3, 3, 5, 5, 6, 6}},
        {{2, 3, 3, 3, 5, 5, 6, 6}, {4, 4, 4, 5, 6, 7, 7, 7}}};
    const __m256i* const owner = reinterpret_cast<const __m256i*>(kOwner);
    const __m256 K[3] = {K0, _mm256_permute2f128_ps(K0, K1, 0x21), K1};
    for (int m = 0; m < 3; ++m) {
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16 * m));
        const __m256 lo = _mm256_permutevar8x32_ps(K[m], _mm256_load_si256(owner + 2 * m));
        const __m256 hi = _mm256_permutevar8x32_ps(K[m], _mm256_load_si256(owner + 2 * m + 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * m),
                            _mm256_packus_epi32(_mm256_cvttps_epi32(MP_Avx2ScaledWordsLo(w, lo)),
                                                _mm256_cvttps_epi32(MP_Avx2ScaledWordsHi(w, hi))));
    }
}

// Whether every step of the running puzzle's AVX2 rows has its pairs in a window (then the steps
// go without the test).
bool puzzleWindowsEverywhere = false;

// The row's pixels 0 .. W - 16 k through the pair table and the biased line; returns the pixels
// done. A row goes in chunks: first the normal terms, n.l and the cosines, eight pixels a step
// (the roots and divisions beside the normals' work), then the factors and the samples sixteen
// pixels a step: at an exponent of 2 the factors computed (see g_puzzleLightSquare), else read
// from the table (the indexes of the chunk first).
template <bool Checked>
RELIEF_AVX2 int puzzleRowAVX2(const u16* line, const PuzzlePairs8& p, const MP_FilterJobContext& c,
                              const MP_TextureColumns& t, const u16* in, u16* out) {
    const int W16 = (int)c.width & ~15;
    // The light's products once a row, as puzzleLight forms them.
    const float lx = c.f[3], ly = c.f[4];
    const PuzzleStepConstants s = {p.red, p.blue, p.weights, p.base, lx, ly, lx * lx + ly * ly + 1.0f};
    alignas(32) i32 idx[kPuzzleChunk];
    alignas(32) float nl[kPuzzleChunk], cosine[kPuzzleChunk];
    for (int x0 = 0; x0 < W16; x0 += kPuzzleChunk) {
        const int n = std::min(kPuzzleChunk, W16 - x0);
        for (int i = 0; i < n; i += 8) {
            __m256 l, d;
            puzzleNormals8<Checked>(line, s, t, x0 + i, &l, &d);
            _mm256_store_ps(nl + i, l);
            _mm256_store_ps(cosine + i, _mm256_div_ps(l, _mm256_sqrt_ps(d)));
        }
        if (g_puzzleLightSquare) {
            for (int i = 0; i < n; i += 16, in += 48, out += 48) {
                MP_Avx2ReadAhead16(in, out);
                puzzleScale16(in, out, puzzleSquareFactors8(_mm256_load_ps(nl + i), _mm256_load_ps(cosine + i)),
                              puzzleSquareFactors8(_mm256_load_ps(nl + i + 8), _mm256_load_ps(cosine + i + 8)));
            }
            continue;
        }
        for (int i = 0; i < n; i += 8) {
            const __m256 lit = _mm256_cmp_ps(_mm256_load_ps(nl + i), _mm256_setzero_ps(), _CMP_GT_OQ);
            _mm256_store_si256(reinterpret_cast<__m256i*>(idx + i), puzzleIndexes8(_mm256_load_ps(cosine + i), lit));
        }
        // The factors times 2^23 in place of the cosines.
        float* k = cosine;
        for (int i = 0; i < n; ++i) k[i] = g_puzzleLight[idx[i]] * 0x1p23f;
        for (int i = 0; i < n; i += 16, in += 48, out += 48) {
            MP_Avx2ReadAhead16(in, out);
            puzzleScale16(in, out, _mm256_load_ps(k + i), _mm256_load_ps(k + i + 8));
        }
    }
    return W16;
}

// The row's last n pixels (1..15) as one sixteen-pixel step through the tail's pair table
// (puzzleMakeTailPairs8) on a copy padded with the last pixel; the same steps as puzzleRowAVX2's.
RELIEF_AVX2 void puzzleTailAVX2(const u16* line, const PuzzlePairs8& p, const MP_FilterJobContext& c,
                                const MP_TextureColumns& t, int n, const u16* in, u16* out) {
    alignas(32) u16 src[48], dst[48];
    std::memcpy(src, in, 6 * (size_t)n);
    for (int j = n; j < 16; ++j) std::memcpy(src + 3 * j, in + 3 * (n - 1), 6);
    const float lx = c.f[3], ly = c.f[4];
    const PuzzleStepConstants s = {p.red, p.blue, p.weights, p.base, lx, ly, lx * lx + ly * ly + 1.0f};
    __m256 l[2], K[2];
    for (int h = 0; h < 2; ++h) {
        __m256 d;
        puzzleNormals8<false>(line, s, t, 8 * h, l + h, &d);
        const __m256 cosine = _mm256_div_ps(l[h], _mm256_sqrt_ps(d));
        K[h] = g_puzzleLightSquare
                   ? puzzleSquareFactors8(l[h], cosine)
                   : puzzleTableFactors8(cosine, _mm256_cmp_ps(l[h], _mm256_setzero_ps(), _CMP_GT_OQ));
    }
    puzzleScale16(src, dst, K[0], K[1]);
    std::memcpy(out, dst, 6 * (size_t)n);
}

template <bool Full>
void puzzleWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MP_TextureColumns& t = MP_TextureColumnsOfRun;
    const int W = (int)c.width, tw = c.i[0], th = c.i[1];
    const u8* tex = reinterpret_cast<const u8*>(c.prepared);
    const u32* packed = puzzlePackedOfRun;
    // The vector rows read the line biased.
    const bool wide = !Full && packed && MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    // The AVX2 rows where the kept table is packable; they read their own biased line.
    const bool eight = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_FrameHasFMA() && puzzlePairsOfRun.red &&
                       g_puzzleLightPackable;
    const u16 flip = wide || eight ? MP_TextureLineBias : 0;
    u16 line[3 * MP_TextureLineTexels + MP_TextureLinePad];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const MP_TextureRow r = MP_TextureRowAt<true>(tex, tw, th, (float)y * c.f[2] * (float)th, t);
        if (r.line && wide) MP_TextureLine<true>(r.r0, r.r1, r.fy, t, 3, 0, line, wide);
        else if (r.line && eight) puzzleLineAVX2(r.r0, r.r1, r.fy, t, tw, line);
        else if (r.line) MP_TextureLine(r.r0, r.r1, r.fy, t, 3, 0, line, wide);
        int x = 0;
        if (wide && r.line) {
            x = g_puzzleLightPackable ? puzzleRowAVX512<true>(line, t, packed, c, in, out)
                                      : puzzleRowAVX512<false>(line, t, packed, c, in, out);
            in += 3 * (size_t)x, out += 3 * (size_t)x;
        } else if (eight && r.line) {
            x = puzzleWindowsEverywhere ? puzzleRowAVX2<false>(line, puzzlePairsOfRun, c, t, in, out)
                                        : puzzleRowAVX2<true>(line, puzzlePairsOfRun, c, t, in, out);
            in += 3 * (size_t)x, out += 3 * (size_t)x;
            if (puzzleTailOfRun.red && x < W) {
                puzzleTailAVX2(line, puzzleTailOfRun, c, t, W - x, in, out);
                x = W;
            }
        }
        for (; x < W; ++x, in += 3, out += 3) {
            const float w = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && w <= 0.0f) {
                for (int j = 0; j < 3; ++j) out[j] = (u16)(in[j] * MP_SAMPLE_SCALE * 65535.0f);
                continue;
            }
            int ti[2];
            for (int j = 0; j < 2; ++j)
                ti[j] = r.line ? MP_TextureBlendColumns(line, t, x, 2 * j, flip)
                               : MP_TextureBlendDirect(r.r0, r.r1, r.fy, t, 3, 0, x, 2 * j);
            const float k = puzzleLight(c, ti[0], ti[1], Full ? g_puzzleLight[0] : 0.0f);
            if (!Full) {
                for (int j = 0; j < 3; ++j) out[j] = (u16)std::min(k * (float)in[j], 65535.0f);
                continue;
            }
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3] = {k * s[0], k * s[1], k * s[2]};
            MP_FrameFinalMix(s, f, 1.0f, w, c);
            for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
        }
    }
}

int runPuzzle(int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int tw = 0, th = 0;
    const u8* tex = MP_FrameTextureRGB8(MP_FrameTypSlot(params, 33, 6.0f), &tw, &th);
    if (!tex) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 5, 4);
    c.prepared = reinterpret_cast<const u16*>(tex);
    c.i[0] = tw;
    c.i[1] = th;
    const float F = params->p[1][0] * 3.0f + 1.0f;
    c.f[0] = 4.0f * params->p[2][0];
    c.f[1] = F / (float)width;
    c.f[2] = F / (float)height;
    c.f[3] = params->p[3][0] - 0.5f;
    c.f[4] = params->p[3][1] - 0.5f;
    std::unique_ptr<i32[]> columns(new (std::nothrow) i32[MP_TextureColumnEntries(width)]);
    if (!columns) return MP_OUTOFMEMORY;
    MP_TextureColumnsOfRun = MP_TextureColumnTable<true>(width, tw, 3, columns.get(),
                                                         [&c, tw](int x) { return (float)x * c.f[1] * (float)tw; });
    // Without the packed columns the rows go through the plain loop.
    std::unique_ptr<u32[]> packed(new (std::nothrow) u32[2 * (size_t)width]);
    if (!packed) return MP_OUTOFMEMORY;
    puzzlePackedOfRun = MP_TexturePackColumns(MP_TextureColumnsOfRun, width, packed.get()) ? packed.get() : nullptr;
    // The AVX2 rows' pair table; without it the rows go through the plain loop.
    std::unique_ptr<i32[]> pairs;
    puzzlePairsOfRun = {};
    puzzleTailOfRun = {};
    puzzleWindowsEverywhere = false;
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2) {
        pairs.reset(new (std::nothrow) i32[puzzlePairEntries(width)]);
        if (!pairs || !puzzleMakePairs8(MP_TextureColumnsOfRun, width, pairs.get(), &puzzlePairsOfRun))
            puzzlePairsOfRun = {};
        const i32* base = puzzlePairsOfRun.base;
        puzzleWindowsEverywhere = base && std::all_of(base, base + width / 4, [](i32 b) { return b >= 0; });
        if (!base || !puzzleMakeTailPairs8(MP_TextureColumnsOfRun, width, &puzzleTailOfRun)) puzzleTailOfRun = {};
    }
    // Each pixel reads only its own source pixel: a separate destination is written directly, in
    // one pass that finishes once started; in place the rows go to the output block first.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = dst;
    if (!direct && !(out = scope.output(width, height))) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    // The key is dropped first, so an aborted fill leaves no key behind.
    if (!g_puzzleLightKey.matches(c.f, 1)) {
        g_puzzleLightKey.clear();
        rc = MP_FrameTablePass(puzzlePowTableWorker, params, MP_FrameAllThreadJobs());
        if (rc != MP_SUCCESS) return rc;
        g_puzzleLightPackable = std::all_of(g_puzzleLight, g_puzzleLight + 65536,
                                            [](float k) { return k >= 0.0f && k <= 32768.0f; });
        g_puzzleLightSquare = puzzleLightIsSquare();
        g_puzzleLightKey.keep(c.f, 1);
    }
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const MP_TaskFunc worker = full ? puzzleWorker<true> : puzzleWorker<false>;
    if (direct) return MP_FrameCompletePasses(worker, params, height, false, 4);
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 4);
}

// ---- Stone ---------------------------------------------------------------------------------
// Context: prepared the turned RGB48 texture (i[0] x i[1]); f[0] sx, f[1] sy, f[2] embossing E,
// f[3] displacement D, f[4], f[5] the texture offsets (W 0.5 sx + tw ox, H 0.5 sy + th oy).

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// The plain stone rows, 16 pixels a step with AVX-512 up to the row's last multiple of 16: the
// texture green from the line, the displaced source read with the 16-lane sampler and the gain,
// lane by lane as the plain loop.
MP_SAMPLER_AVX512 int stoneRowAVX512(const u16* line, const MP_TextureColumns& t, const MP_FilterJobContext& c, int y,
                                     u16* out) {
    const int W = (int)c.width, H = (int)c.height, W16 = W & ~15;
    const __m512 one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps(), two = _mm512_set1_ps(2.0f);
    const __m512 unit = _mm512_set1_ps(MP_U16_TO_F), top = _mm512_set1_ps(65535.0f);
    const __m512 E = _mm512_set1_ps(c.f[2]), E1 = _mm512_set1_ps(1.0f - c.f[2]), D = _mm512_set1_ps(c.f[3]);
    const __m512 yv = _mm512_set1_ps((float)y), k25 = _mm512_set1_ps(2.5f);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const MP_DisplacedRows reach = MP_DisplacedRowsOf(y, H, c.f[3]);
    for (int x = 0; x < W16; x += 16, out += 48) {
        MP_PrefetchDisplacedRows(c.source, W, reach, x);
        __m512i gi[1], col[3], o[3];
        MP_TextureColumns16<1>(line, t, x, gi);
        const __m512 tv = _mm512_mul_ps(_mm512_cvtepi32_ps(gi[0]), unit);
        const __m512 d = _mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(two, tv), one), D);
        const __m512 xv = _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(x), lanes));
        MP_SampleBilinearRGB16Clamp16(_mm512_sub_ps(xv, d), _mm512_add_ps(yv, d), W, H, c.source, col);
        const __m512 g = _mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(tv, k25), E), E1), top);
        for (int j = 0; j < 3; ++j) {
            // MP_ClampF(rgb x (g x 65535), 0, 65535)
            __m512 v = _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(col[j]), unit), g);
            v = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(zero, v, _CMP_GT_OQ),
                                     _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, top, _CMP_GT_OQ), v, top), zero);
            o[j] = _mm512_cvttps_epi32(v);
        }
        MP_StoreRGB48x16(out, o[0], o[1], o[2]);
    }
    return W16;
}
#pragma GCC diagnostic pop

// ---- The stone's AVX2 rows (processors without AVX-512) ----
// Eight pixels a step: the texture green from a biased line through a pair table, the displaced
// source read by one 16-byte load a pixel and row (both columns' red, green and blue), turned
// into channel vectors by word unpacks, then both blend steps of the sampler as signed 16-bit
// multiply-adds on biased samples. The integers are the sampler's, the floats the plain loop's.

// Column pairs of the stone's AVX2 rows: per picture column its two line entries as one 32-bit
// pair read at the first, whose next entry is the second (a column and the next; the same
// column twice, then with the weights 16384 and 0, which give the same sum; or the texture's
// last and first texel, for which the line holds the first texel again after its end). Per
// group of eight columns whose pairs lie within eight entries from `base`, the pairs come from
// one byte shuffle of those entries; in the others they are gathered. Per column: `ctrl` the
// shuffle's four bytes (or the line index to gather at) and `weights` the pair 16384 - w, w.
struct StonePairs8 {
    const i32* ctrl = nullptr;
    const i32* weights = nullptr;
    const i32* base = nullptr;  // per group of eight, -1: gathered
};
// The pair table of the running stone; ctrl null when the rows go through the plain loop.
StonePairs8 stonePairsOfRun;

// Entries of the pair table's storage for `width` columns.
size_t stonePairEntries(int width) { return 2 * (size_t)width + (size_t)width / 8 + 1; }

// Fills the pair table of the column table t (one line entry a texel) in `storage`; false when a
// pair is not of those forms or a weight lies outside 0..16384.
bool stoneMakePairs8(const MP_TextureColumns& t, int width, i32* storage, StonePairs8* p) {
    i32* ctrl = storage;
    i32* weights = ctrl + width;
    i32* base = weights + width;
    for (int x = 0; x < width; ++x) {
        if (!MP_TexturePairWeight(t, x, 1, true, weights + x)) return false;
        ctrl[x] = t.i0[x];
    }
    MP_TexturePairWindows8(ctrl, base, (size_t)(width / 8));
    *p = {ctrl, weights, base};
    return true;
}

// The stone's biased line of texture rows r0 and r1 (the turned texture's rows, all three
// samples) blended by fy: the green of texels lo .. hi, then the first texel's again where the
// line holds the whole texture (the wrapped pair of its last texel), then the bias.
RELIEF_AVX2 void stoneLineAVX2(const u16* r0, const u16* r1, int fy, const MP_TextureColumns& t, int tw, u16* line) {
    const int n = t.hi - t.lo + 1, gy = 16384 - fy;
    const __m256i vgy = _mm256_set1_epi32(gy), vfy = _mm256_set1_epi32(fy);
    const __m128i flip = _mm_set1_epi16((short)MP_TextureLineBias);
    const u16* p0 = r0 + (size_t)t.lo * 3;
    const u16* p1 = r1 + (size_t)t.lo * 3;
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        __m256i a, g0, b, g1;
        MP_Avx2LoadRGB48(p0 + 3 * (size_t)k, &a, &g0, &b);
        MP_Avx2LoadRGB48(p1 + 3 * (size_t)k, &a, &g1, &b);
        const __m256i v = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(g0, vgy), _mm256_mullo_epi32(g1, vfy)), 14);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + k),
                         _mm_xor_si128(_mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)), flip));
    }
    for (; k < n; ++k) line[k] = (u16)(((p0[3 * k + 1] * gy + p1[3 * k + 1] * fy) >> 14) ^ MP_TextureLineBias);
    std::fill_n(line + n, 16, MP_TextureLineBias);
    if (t.lo == 0 && n == tw) line[n] = line[0];
}

// Words 0..5 of the eight words at row + lo[m] and at row + hi[m] (a pixel's corners at columns
// x0 and x0 + 1: red, green, blue of each) for m = 0..3, biased: q[k] holds word 2 k of the
// pixels lo[0..3] and hi[0..3] in the low 64 bits of its halves, word 2 k + 1 in the high 64 bits.
MP_AVX2 void stoneCorners8(const u16* row, const i32* lo, const i32* hi, __m256i q[3]) {
    __m256i z[4];
    for (int m = 0; m < 4; ++m)
        z[m] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + lo[m]))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + hi[m])), 1);
    const __m256i u0 = _mm256_unpacklo_epi16(z[0], z[1]), u1 = _mm256_unpackhi_epi16(z[0], z[1]);
    const __m256i u2 = _mm256_unpacklo_epi16(z[2], z[3]), u3 = _mm256_unpackhi_epi16(z[2], z[3]);
    const __m256i flip = _mm256_set1_epi16((short)MP_TextureLineBias);
    q[0] = _mm256_xor_si256(_mm256_unpacklo_epi32(u0, u2), flip);
    q[1] = _mm256_xor_si256(_mm256_unpackhi_epi32(u0, u2), flip);
    q[2] = _mm256_xor_si256(_mm256_unpacklo_epi32(u1, u3), flip);
}

// The float k x MP_U16_TO_F of biased integers k - 32768 (one rounding, as the conversion and
// the product give it): k under the exponent of 1, then one fused operation.
MP_AVX2_FMA __m256 stoneUnitOf(__m256i biased, __m256 s) {
    return _mm256_fmsub_ps(_mm256_castsi256_ps(_mm256_add_epi32(biased, _mm256_set1_epi32(0x3F808000))), s, s);
}

// The eight pixels whose upper left corners lie at sample indexes lo[0..3] (low halves) and
// hi[0..3] (high halves) of the source rows y0 (src) and y1 (row1): the sampler's two blend
// steps with the weight pairs wy (rows) and wx (columns), as floats (v x MP_U16_TO_F).
MP_AVX2_FMA void stoneSamples8(const u16* src, const u16* row1, const i32* lo, const i32* hi, __m256i wx, __m256i wy,
                               __m256 unit, __m256 rgb[3]) {
    __m256i q0[3], q1[3];
    stoneCorners8(src, lo, hi, q0);
    stoneCorners8(row1, lo, hi, q1);
    // Rows first: word k of row y0 and of row y1 side by side, weighted 16384 - fy and fy.
    __m256i v[6];
    for (int k = 0; k < 3; ++k) {
        v[2 * k] = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(q0[k], q1[k]), wy), 14);
        v[2 * k + 1] = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(q0[k], q1[k]), wy), 14);
    }
    // Then the columns: words 0..2 (column x0) and 3..5 (x0 + 1), biased, as 16-bit pairs.
    for (int j = 0; j < 3; ++j) {
        const __m256i pair = _mm256_blend_epi16(v[j], _mm256_slli_epi32(v[j + 3], 16), 0xAA);
        rgb[j] = stoneUnitOf(_mm256_srai_epi32(_mm256_madd_epi16(pair, wx), 14), unit);
    }
}
// The lanes of a per-pixel array a for sixteen pixels from i on, set sel: pixels 0..3 and 8..11
// (sel 0) or 4..7 and 12..15 (sel 1), the order of the sixteen-pixel store.
RELIEF_AVX2 inline __m256i reliefHalves(const i32* a, int i, int sel) {
    const __m256i v0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i v1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(a + i + 8));
    return sel ? _mm256_permute2x128_si256(v0, v1, 0x31) : _mm256_permute2x128_si256(v0, v1, 0x20);
}

// The second stage's steps over a chunk's n pixels at o8 (the stone's and the slope reliefs'):
// sixteen pixels a step through sixteen(i, o) where both halves read inside the picture, else
// eight(i, o) for each half (bit k of bad: step k of eight goes pixel by pixel); the last eight
// through eight; the output lines asked for ahead.
template <class Eight, class Sixteen>
RELIEF_AVX2 __attribute__((always_inline)) inline void reliefSteps16(int n, u16* o8, bool fits, u32 bad,
                                                                     const Eight& eight, const Sixteen& sixteen) {
    int i = 0;
    for (; i + 16 <= n; i += 16, o8 += 48) {
        _mm_prefetch(reinterpret_cast<const char*>(o8) + 2048, _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(o8) + 2048 + 64, _MM_HINT_T0);
        if (!fits || (bad >> (i >> 3) & 3)) {
            eight(i, o8);
            eight(i + 8, o8 + 24);
            continue;
        }
        sixteen(i, o8);
    }
    if (i < n) eight(i, o8);
}

// stoneSamples8 times the gains G, truncated.
MP_AVX2_FMA void stoneBlend8(const u16* src, const u16* row1, const i32* lo, const i32* hi, __m256i wx, __m256i wy,
                             __m256 G, __m256 unit, __m256i o[3]) {
    __m256 rgb[3];
    stoneSamples8(src, row1, lo, hi, wx, wy, unit, rgb);
    for (int j = 0; j < 3; ++j) o[j] = _mm256_cvttps_epi32(_mm256_mul_ps(rgb[j], G));
}

// The picture's grid for the displaced reads of eight pixels (see stoneCornersOf8).
struct StoneGrid {
    __m256i xLast, yLast, wv, atLast;
};
// The grid of a W x H picture of `samples` samples; `fits`: a step's last load can stay inside it.
MP_AVX2 StoneGrid stoneGridOf(int W, int H, size_t samples, bool fits) {
    return {_mm256_set1_epi32(W - 2), _mm256_set1_epi32(H - 2), _mm256_set1_epi32(W),
            _mm256_set1_epi32(fits ? (int)(samples - 3 * (size_t)W - 8) : 0)};
}

// The sampler's corners and weights of eight source positions (sx, sy) as the displaced reads
// take them: the sample index of the upper left corner into at, the weight pairs 16384 - w, w
// of the columns into wx and of the rows into wy; true when a corner's eight samples of row y1
// would pass the picture's end (the last column but one of the last row: that step goes pixel
// by pixel). Positions times 16384 are exact (they lie within +-131072: see the callers);
// truncated they give floor and 14-bit weight at once for positions of 0 and above. Those just
// below 0 give column (row) 0 with weight 0 where the sampler takes column 0 twice: the same
// sample. At the picture's edges the sampler reads one column (row) twice, whose blend is that
// column whatever the weight: below 0 the pair from column 0 with weight 0, past the last but
// one the pair ending at the last with weight 16384 (all on the second).
MP_AVX2 bool stoneCornersOf8(__m256 sx, __m256 sy, const StoneGrid& g, i32* at, i32* wx, i32* wy) {
    const __m256 q14 = _mm256_set1_ps(16384.0f);
    const __m256i frac = _mm256_set1_epi32(16383), full = _mm256_set1_epi32(16384), zero = _mm256_setzero_si256();
    const __m256i cx = _mm256_cvttps_epi32(_mm256_mul_ps(sx, q14));
    const __m256i cy = _mm256_cvttps_epi32(_mm256_mul_ps(sy, q14));
    const __m256i ix = _mm256_srai_epi32(cx, 14), iy = _mm256_srai_epi32(cy, 14);
    const __m256i x0 = _mm256_max_epi32(_mm256_min_epi32(ix, g.xLast), zero);
    const __m256i y0 = _mm256_max_epi32(_mm256_min_epi32(iy, g.yLast), zero);
    const __m256i xHigh = _mm256_cmpgt_epi32(ix, g.xLast), yHigh = _mm256_cmpgt_epi32(iy, g.yLast);
    const __m256i fx = _mm256_or_si256(
        _mm256_andnot_si256(_mm256_or_si256(_mm256_srai_epi32(ix, 31), xHigh), _mm256_and_si256(cx, frac)),
        _mm256_and_si256(xHigh, full));
    const __m256i fy = _mm256_or_si256(
        _mm256_andnot_si256(_mm256_or_si256(_mm256_srai_epi32(iy, 31), yHigh), _mm256_and_si256(cy, frac)),
        _mm256_and_si256(yHigh, full));
    const __m256i at0 = _mm256_add_epi32(_mm256_mullo_epi32(y0, g.wv), x0);
    const __m256i at3 = _mm256_add_epi32(at0, _mm256_add_epi32(at0, at0));
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), at3);
    _mm256_store_si256(reinterpret_cast<__m256i*>(wy), _mm256_or_si256(_mm256_sub_epi32(full, fy), _mm256_slli_epi32(fy, 16)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(wx), _mm256_or_si256(_mm256_sub_epi32(full, fx), _mm256_slli_epi32(fx, 16)));
    return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(at3, g.atLast))) != 0;
}

// stoneCornersOf8 for positions whose columns lie within 0 .. W - 2 and rows within 0 .. H - 2
// once truncated: no edge to clamp at, the same corners and weights.
MP_AVX2 bool stoneCornersInside8(__m256 sx, __m256 sy, const StoneGrid& g, i32* at, i32* wx, i32* wy) {
    const __m256 q14 = _mm256_set1_ps(16384.0f);
    const __m256i frac = _mm256_set1_epi32(16383), full = _mm256_set1_epi32(16384);
    const __m256i cx = _mm256_cvttps_epi32(_mm256_mul_ps(sx, q14));
    const __m256i cy = _mm256_cvttps_epi32(_mm256_mul_ps(sy, q14));
    const __m256i fx = _mm256_and_si256(cx, frac), fy = _mm256_and_si256(cy, frac);
    const __m256i at0 = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(cy, 14), g.wv), _mm256_srai_epi32(cx, 14));
    const __m256i at3 = _mm256_add_epi32(at0, _mm256_add_epi32(at0, at0));
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), at3);
    _mm256_store_si256(reinterpret_cast<__m256i*>(wy), _mm256_or_si256(_mm256_sub_epi32(full, fy), _mm256_slli_epi32(fy, 16)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(wx), _mm256_or_si256(_mm256_sub_epi32(full, fx), _mm256_slli_epi32(fx, 16)));
    return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(at3, g.atLast))) != 0;
}

// The corners and weights of a chunk's n positions (x0 its first column), stored by the first
// pass in st.wx and st.wy (in the weights' places), into st.at, st.wx and st.wy; bit k of the
// result: step k goes pixel by pixel. Steps whose reads cannot pass an edge of the picture skip
// the clamps: the row (insideRows) and the step's columns x .. x + 7 at least `inside` (the
// run's largest displacement, rounded up, plus one for the roundings) from every edge.
template <typename Stage>
RELIEF_AVX2 inline u32 reliefCornersOfChunk(Stage& st, int n, int x0, int W, bool insideRows, int inside,
                                           const StoneGrid& grid) {
    u32 bad = 0;
    for (int i = 0; i < n; i += 8) {
        const __m256 sx = _mm256_load_ps(reinterpret_cast<const float*>(st.wx + i));
        const __m256 sy = _mm256_load_ps(reinterpret_cast<const float*>(st.wy + i));
        const int x = x0 + i;
        const bool in = insideRows && x >= inside && x + 7 + inside <= W - 2;
        bad |= (u32)(in ? stoneCornersInside8(sx, sy, grid, st.at + i, st.wx + i, st.wy + i)
                        : stoneCornersOf8(sx, sy, grid, st.at + i, st.wx + i, st.wy + i))
               << (i >> 3);
    }
    return bad;
}

// The three cache lines of the 32 pixels from x of the source rows `rows` (96 bytes a step of
// sixteen pixels, so a whole number of lines every 32 pixels). Only hints: the addresses past
// the picture are never read.
inline void stonePrefetchRows(const u16* img, int W, MP_DisplacedRows rows, int x) {
    for (int r = rows.first; r <= rows.last; ++r) {
        const char* q = reinterpret_cast<const char*>(img + ((size_t)r * W + x) * 3);
        _mm_prefetch(q, _MM_HINT_T0);
        _mm_prefetch(q + 64, _MM_HINT_T0);
        _mm_prefetch(q + 128, _MM_HINT_T0);
    }
}

// One stone pixel as the plain loop makes it (rows' and pictures' edges).
__attribute__((noinline)) void stonePlainPixel(const MP_FilterJobContext& c, int x, int y, u16* out) {
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float E = c.f[2], D = c.f[3];
    const float v = (float)y * c.f[1] - c.f[5];
    const float t = MP_SampleBilinearGreen16Wrap((float)x * c.f[0] - c.f[4], v, tw, th, c.prepared);
    const float d = (2.0f * t - 1.0f) * D;
    float rgb[3];
    MP_SampleBilinearRGB16(rgb, (float)x - d, (float)y + d, W, H, c.source);
    const float g = t * 2.5f * E + (1.0f - E);
    for (int j = 0; j < 3; ++j) out[j] = (u16)MP_ClampF(rgb[j] * (g * 65535.0f), 0.0f, 65535.0f);
}

// Pixels a stone row takes a chunk at a time: first the texture reads, source positions and
// gains of the chunk's steps, then the displaced reads and blends, which so wait on nothing but
// their loads.
constexpr int kStoneChunk = 128;

// What the first stage leaves for the second, per pixel of a chunk: the sample index of the
// upper left corner, the weight pairs of the columns and the rows, and the gain times 65535.
struct StoneStage {
    alignas(32) i32 at[kStoneChunk];
    alignas(32) i32 wx[kStoneChunk];
    alignas(32) i32 wy[kStoneChunk];
    alignas(32) float gain[kStoneChunk];
};

// The stone's pixels 0 .. W - 8 k of row y from the biased line, eight at a time; returns the
// pixels done. The picture is at least 2 x 2 and at most 60000 pixels wide and high, the
// displacement within -60000 .. 60000 and the embossing within -1000 .. 1000, so positions stay
// within +-131072 and every product far within 32-bit integers (the pack's saturation is the
// clamp to 0 .. 65535).
RELIEF_AVX2 int stoneRowAVX2(const u16* line, const StonePairs8& p, const MP_FilterJobContext& c, int y, u16* out) {
    const int W = (int)c.width, H = (int)c.height, W8 = W & ~7;
    const __m256 unit = _mm256_set1_ps(MP_U16_TO_F * 0x1p23f), one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
    const __m256 E = _mm256_set1_ps(c.f[2]), E1 = _mm256_set1_ps(1.0f - c.f[2]), D = _mm256_set1_ps(c.f[3]);
    const __m256 k25 = _mm256_set1_ps(2.5f), top = _mm256_set1_ps(65535.0f);
    const __m256 yv = _mm256_set1_ps((float)y);
    // The last load of a step reads eight samples from the corner of row y1.
    const size_t samples = (size_t)W * H * 3;
    const bool fits = samples >= 3 * (size_t)W + 8;
    const StoneGrid grid = stoneGridOf(W, H, samples, fits);
    const u16* row1 = c.source + 3 * (size_t)W;
    StoneStage st;
    // Only the lowest of the rows the reads reach is new to this row: the rows above it were asked
    // for by the rows before and still sit in the second-level cache (see slopeRowAVX2).
    const MP_DisplacedRows reach = MP_DisplacedRowsOf(y, H, c.f[3]);
    const MP_DisplacedRows newest = reach.first <= reach.last ? MP_DisplacedRows{reach.last, reach.last} : reach;
    // How far a position can lie from its pixel, in whole pixels: (2 t - 1) D with |2 t - 1| at
    // most 1, rounded, so one more for the roundings. A step's columns x .. x + 7 and the row then
    // read between x - inside and x + 7 + inside (rows y -+ inside) after truncation.
    const int inside = (int)std::ceil(std::fabs(c.f[3])) + 1;
    const bool insideRows = y >= inside && y + inside <= H - 2;
    for (int x0 = 0; x0 < W8; x0 += kStoneChunk) {
        const int n = std::min(kStoneChunk, W8 - x0);
        u32 bad = 0;  // bit k: step k goes pixel by pixel
        __m256 xv = _mm256_add_ps(_mm256_set1_ps((float)x0), _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f));
        for (int i = 0; i < n; i += 8, xv = _mm256_add_ps(xv, _mm256_set1_ps(8.0f))) {
            const int x = x0 + i;
            // The newest source row the displaced reads jump into, a little ahead: its three cache
            // lines of 32 pixels every 32 pixels.
            if (!(i & 24) && x + 96 < W) stonePrefetchRows(c.source, W, newest, x + 64);
            // The texture's green t, as the column step of the line gives it.
            const __m256i ctrl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.ctrl + x));
            const int base = p.base[x >> 3];
            const __m256i ab =
                base >= 0
                    ? _mm256_shuffle_epi8(
                          _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + base))), ctrl)
                    : _mm256_i32gather_epi32(reinterpret_cast<const int*>(line), ctrl, 2);
            const __m256i tb = _mm256_srai_epi32(
                _mm256_madd_epi16(ab, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.weights + x))), 14);
            const __m256 t = stoneUnitOf(tb, unit);
            // (2 t - 1) D: 2 t is exact, so one fused operation rounds as the difference does.
            const __m256 d = _mm256_mul_ps(_mm256_fmsub_ps(t, two, one), D);
            const __m256 sx = _mm256_sub_ps(xv, d), sy = _mm256_add_ps(yv, d);
            _mm256_store_ps(st.gain + i,
                            _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(t, k25), E), E1), top));
            // The positions for a pass of their own (below), in the weights' places.
            _mm256_store_ps(reinterpret_cast<float*>(st.wx + i), sx);
            _mm256_store_ps(reinterpret_cast<float*>(st.wy + i), sy);
        }
        // The corners and weights from the stored positions: one long step of texture, positions
        // and corners kept too few steps in flight.
        bad |= reliefCornersOfChunk(st, n, x0, W, insideRows, inside, grid);
        // The indexes are read back from memory, not taken out of the registers lane by lane.
        asm("" : "+m"(st));
        u16* o8 = out + 3 * (size_t)x0;
        const auto eight = [&](int i, u16* o) RELIEF_AVX2 {
            if (!fits || (bad >> (i >> 3) & 1)) {
                for (int k = 0; k < 8; ++k) stonePlainPixel(c, x0 + i + k, y, o + 3 * k);
                return;
            }
            __m256i v[3];
            stoneBlend8(c.source, row1, st.at + i, st.at + i + 4, _mm256_load_si256(reinterpret_cast<const __m256i*>(st.wx + i)),
                        _mm256_load_si256(reinterpret_cast<const __m256i*>(st.wy + i)), _mm256_load_ps(st.gain + i), unit, v);
            MP_Avx2StoreRGB48(o, v[0], v[1], v[2]);
        };
        reliefSteps16(n, o8, fits, bad, eight, [&](int i, u16* o) RELIEF_AVX2 {
            const i32* gain = reinterpret_cast<const i32*>(st.gain);
            __m256i a[3], b[3];
            stoneBlend8(c.source, row1, st.at + i, st.at + i + 8, reliefHalves(st.wx, i, 0), reliefHalves(st.wy, i, 0),
                        _mm256_castsi256_ps(reliefHalves(gain, i, 0)), unit, a);
            stoneBlend8(c.source, row1, st.at + i + 4, st.at + i + 12, reliefHalves(st.wx, i, 1),
                        reliefHalves(st.wy, i, 1), _mm256_castsi256_ps(reliefHalves(gain, i, 1)), unit, b);
            MP_Avx2StoreRGB48x16(o, a[0], b[0], a[1], b[1], a[2], b[2]);
        });
    }
    return W8;
}

// The vector prefix of a plain stone row: the line of the turned 16-bit texture's green (the
// sampler's row step), then stoneRowAVX512 or stoneRowAVX2; 0 when the plain loop does the whole
// row.
struct StoneVectorRows {
    const MP_FilterJobContext& c;
    bool wide, eight;
    u16 line[MP_TextureLineTexels + MP_TextureLinePad];
    int operator()(int y) {
        const MP_TextureColumns& t = MP_TextureColumnsOfRun;
        if ((!wide && !eight) || t.hi - t.lo + 1 > MP_TextureLineTexels) return 0;
        const int tw = c.i[0], th = c.i[1];
        int y0, y1, fy;
        mp_sampler_detail::wrapPair((float)y * c.f[1] - c.f[5], th, &y0, &y1, &fy);
        if (eight) {
            stoneLineAVX2(c.prepared + (size_t)y0 * tw * 3, c.prepared + (size_t)y1 * tw * 3, fy, t, tw, line);
            return stoneRowAVX2(line, stonePairsOfRun, c, y, c.destination + (size_t)y * c.width * 3);
        }
        const u16* r0 = c.prepared + (size_t)y0 * tw * 3 + 1;
        const u16* r1 = c.prepared + (size_t)y1 * tw * 3 + 1;
        for (int x = t.lo, k = 0; x <= t.hi; ++x, ++k) line[k] = (u16)((r0[3 * x] * (16384 - fy) + r1[3 * x] * fy) >> 14);
        std::memset(line + (t.hi - t.lo + 1), 0, MP_TextureLinePad * sizeof(u16));
        return stoneRowAVX512(line, t, c, y, c.destination + (size_t)y * c.width * 3);
    }
};

template <bool Full>
void stoneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float sx = c.f[0], sy = c.f[1], E = c.f[2], D = c.f[3];
    float taps[kReliefChunk][2];  // texture value t and displacement d of the chunk's pixels
    // The AVX2 rows where their positions and products stay in range (see stoneRowAVX2).
    const bool eight = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_FrameHasFMA() && stonePairsOfRun.ctrl &&
                       std::fabs(E) <= 1000.0f && std::fabs(D) <= 60000.0f && W >= 2 && H >= 2 && W <= 60000 &&
                       H <= 60000 && (size_t)W * (size_t)H * 3 < 0x7FFFFFFF;
    StoneVectorRows vectorRows{c, !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX512, eight, {}};
    // The displaced source colour of a tapped pixel and its gain.
    auto shade = [&](int x, int y, int i, float rgb[3]) {
        const float t = taps[i][0], d = taps[i][1];
        MP_SampleBilinearRGB16(rgb, (float)x - d, (float)y + d, W, H, c.source);
        return t * 2.5f * E + (1.0f - E);
    };
    reliefRows<Full>(
        job,
        [&](int x, int y, int i, float* px, float* py) {
            const float v = (float)y * sy - c.f[5];
            const float t = MP_SampleBilinearGreen16Wrap((float)x * sx - c.f[4], v, tw, th, c.prepared);
            const float d = (2.0f * t - 1.0f) * D;
            taps[i][0] = t;
            taps[i][1] = d;
            *px = (float)x - d, *py = (float)y + d;
        },
        [&](int x, int y, int i, u16* out) {
            float rgb[3];
            const float g = shade(x, y, i, rgb);
            for (int j = 0; j < 3; ++j) out[j] = (u16)MP_ClampF(rgb[j] * (g * 65535.0f), 0.0f, 65535.0f);
        },
        [&](int x, int y, int i, float f[3]) {
            float rgb[3];
            const float g = shade(x, y, i, rgb);
            for (int j = 0; j < 3; ++j) f[j] = rgb[j] * g;
        },
        vectorRows);
}

int runStone(int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int tw = 0, th = 0;
    const int slot = MP_FrameTypSlot(params, 200, 27.0f);
    if (!MP_FrameTextureRGB8(slot, &tw, &th)) return MP_OUTOFMEMORY;
    // The texture widened to 16 bits and turned about its centre, wrapped; the last turns are
    // kept (same slot, turn and texture samples). A failed turn ends the run.
    const float turn = params->p[4][0] * 0.5f + 0.5f;
    MP_LightTexture turned;
    rc = MP_KeptTexturePrepare(2, slot, turn, 0.0f, &turned, [turn](const u8* tex, int w, int h, u16** made) {
        const size_t n = (size_t)w * (size_t)h * 3;
        std::unique_ptr<u16, decltype(&std::free)> widened(static_cast<u16*>(std::malloc(n * sizeof(u16))), std::free);
        std::unique_ptr<u16, decltype(&std::free)> out(static_cast<u16*>(std::malloc(n * sizeof(u16))), std::free);
        if (!widened || !out) return (int)MP_OUTOFMEMORY;
        for (size_t i = 0; i < n; ++i) widened.get()[i] = (u16)(tex[i] << 8);
        const int r = MP_MT_RotateRGB48(w, h, widened.get(), out.get(), turn, 0.5f, 0.0f, 0.5f, 0.5f, 1);
        if (r != MP_SUCCESS) return r == MP_ABORTED ? r : (int)MP_OUTOFMEMORY;
        *made = out.release();
        return (int)MP_SUCCESS;
    });
    if (rc != MP_SUCCESS) return rc;
    // The displaced reads cross band borders: in place the rows go to the output block first; a
    // separate destination is written directly, in one pass that finishes once started.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = dst;
    if (!direct && !(out = scope.output(width, height))) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 7, 6);
    c.prepared = turned.get();
    c.i[0] = tw;
    c.i[1] = th;
    const float F = params->p[1][0] * 3.0f + 1.0f;
    const float k = F / (2.0f * (float)std::min(width, height));
    const float sx = (float)tw * k, sy = (float)th * k;
    const float ox = params->p[5][0] - 0.5f, oy = params->p[5][1] - 0.5f;
    c.f[0] = sx;
    c.f[1] = sy;
    c.f[2] = params->p[2][0];
    c.f[3] = params->p[3][0] * 20.0f * params->previewscalingfactor;
    c.f[4] = (float)width * 0.5f * sx + (float)tw * ox;
    c.f[5] = (float)height * 0.5f * sy + (float)th * oy;
    c.source = src;
    c.destination = out;
    std::unique_ptr<i32[]> columns(new (std::nothrow) i32[MP_TextureColumnEntries(width)]);
    if (!columns) return MP_OUTOFMEMORY;
    MP_TextureColumnsOfRun = MP_TextureColumnTable<true>(width, tw, 1, columns.get(),
                                                         [&c](int x) { return (float)x * c.f[0] - c.f[4]; });
    // The AVX2 rows' pair table; without it the rows go through the plain loop.
    std::unique_ptr<i32[]> pairs;
    stonePairsOfRun = {};
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2) {
        pairs.reset(new (std::nothrow) i32[stonePairEntries(width)]);
        if (!pairs || !stoneMakePairs8(MP_TextureColumnsOfRun, width, pairs.get(), &stonePairsOfRun)) stonePairsOfRun = {};
    }
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const MP_TaskFunc worker = full ? stoneWorker<true> : stoneWorker<false>;
    if (direct) return MP_FrameCompletePasses(worker, params, height, false, 4);
    return MP_FrameRowPassesFinish(worker, params, out, dst, width, height, 4);
}

// ---- The paper's AVX2 rows (processors without AVX-512) ----
// The stone's two stages with the paper's texture and arithmetic: the texture's red, green and
// blue from the biased line through the pair table of the puzzle's rows, the displaced source
// read and blended as the stone's, then the tint.

// The pair table of the running paper; red null when the rows go through the plain loop.
PuzzlePairs8 paperPairsOfRun;

// The texture's red, green and blue of the eight pixels from x (x a multiple of 8) from the
// biased line, as the column step gives them less 32768: by byte shuffles of the windows, or
// pixel by pixel where a half of the step has none.
MP_AVX2 void paperTexels8(const u16* line, const PuzzlePairs8& p, const MP_TextureColumns& t, int x, __m256i v[3]) {
    const int b0 = p.base[x >> 2], b1 = p.base[(x >> 2) + 1];
    if (b0 < 0 || b1 < 0) {
        alignas(32) i32 e[3][8];
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 8; ++k) e[j][k] = MP_TextureBlendColumns(line, t, x + k, j, MP_TextureLineBias) - 32768;
        for (int j = 0; j < 3; ++j) v[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(e[j]));
        return;
    }
    const __m256i w0 = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + b0))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + b1)), 1);
    const __m256i w1 = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + b0 + 8))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + b1 + 8)), 1);
    const __m256i wp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.weights + x));
    const __m256i second = _mm256_set1_epi8((char)0x90);
    const i32* ctrls[3] = {p.red, p.green, p.blue};
    for (int j = 0; j < 3; ++j) {
        const __m256i ctrl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ctrls[j] + x));
        const __m256i ab =
            _mm256_or_si256(_mm256_shuffle_epi8(w0, ctrl), _mm256_shuffle_epi8(w1, _mm256_xor_si256(ctrl, second)));
        v[j] = _mm256_srai_epi32(_mm256_madd_epi16(ab, wp), 14);
    }
}

// One pixel of the paper, the metal or the wave as the plain loops make it (the wave's as
// wavePlainWorker).
template <int Member>
__attribute__((noinline)) void slopePlainPixel(const MP_FilterJobContext& c, int x, int y, u16* out) {
    const int W = (int)c.width, H = (int)c.height, tw = c.i[0], th = c.i[1];
    const float k = c.f[0];
    SlopeTap d;
    if constexpr (Member == kWave) {
        slopeTap<kWave>(c, x, y, (float)x * (float)tw / (float)W, (float)y * (float)th / (float)H, &d);
        const float e = c.f[1], lx = c.f[3], ly = c.f[4];
        const float L2 = lx * lx + ly * ly + 1.0f, q1 = std::sqrt(e / 0.4f), q2 = std::sqrt(e);
        const float nx = d.nx, ny = d.ny;
        float rgb[3];
        MP_SampleBilinearRGB16(rgb, d.sx, d.sy, W, H, c.source);
        const float nl = nx * lx + ny * ly + 1.0f;
        const float cs = nl > 0.0f ? nl / std::sqrt((nx * nx + ny * ny + 1.0f) * L2) : 0.0f;
        const float h = (rgb[1] + rgb[0] + rgb[2]) * 0.33333f * 2.0f - 1.0f;
        const float a = h * q2;
        const float gain = h * e + (1.0f - e) + cs * cs * q1;
        for (int j = 0; j < 3; ++j)
            out[j] = (u16)MP_ClampF(((1.0f - a) * rgb[j] + a) * (gain * 65535.0f), 0.0f, 65535.0f);
        return;
    }
    const float v = (float)y * (float)th * k - (float)H * 0.5f * (float)th * k;
    const float u = (float)x * (float)tw * k - (float)W * 0.5f * (float)tw * k;
    slopeTap<Member>(c, x, y, u, v, &d);
    float f[3];
    slopeEffect<Member>(c, d, f);
    for (int j = 0; j < 3; ++j) out[j] = MP_FrameToSample(f[j]);
}

// What the first stage of the paper's, the metal's and the wave's rows leaves for the second,
// per pixel of a chunk: as the stone's, with the paper's texture green (f[0]), the metal's
// 1 - a, a and gain (f[0..2]) or the wave's cs^2 q1 (f[0]) in place of the gain.
struct SlopeStage {
    alignas(32) i32 at[kStoneChunk];
    alignas(32) i32 wx[kStoneChunk];
    alignas(32) i32 wy[kStoneChunk];
    alignas(32) float f[3][kStoneChunk];
};

// The paper's, the metal's or the wave's pixels 0 .. W - 8 k of row y from the biased line,
// eight at a time (the stone's stages); returns the pixels done. The picture is at least 2 x 2
// and at most 60000 pixels wide and high, the displacement within -60000 .. 60000 (the metal's
// and the wave's eight times D e), the paper's embossing within -1000 .. 1000 and the metal's
// and the wave's e within 0 .. 4, so positions stay within +-131072 and the effect times 65535
// far within 32-bit integers, where the pack's saturation is the clamp to 0 .. 1 (0 .. 65535).
template <int Member>
RELIEF_AVX2 int slopeRowAVX2(const u16* line, const PuzzlePairs8& p, const MP_FilterJobContext& c,
                             const MP_TextureColumns& t, int y, u16* out) {
    const int W = (int)c.width, H = (int)c.height, W8 = W & ~7;
    const __m256 unit = _mm256_set1_ps(MP_U16_TO_F * 0x1p23f), one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
    const __m256 D = _mm256_set1_ps(c.f[2]), E1 = _mm256_set1_ps(1.0f - c.f[1]), top = _mm256_set1_ps(65535.0f);
    const __m256 tint[3] = {_mm256_set1_ps(c.f[3]), _mm256_set1_ps(c.f[4]), _mm256_set1_ps(c.f[5])};
    // The metal's light, as slopeEffect forms it.
    const float es = c.f[1], lxs = c.f[3], lys = c.f[4];
    const __m256 e = _mm256_set1_ps(es), lx = _mm256_set1_ps(lxs), ly = _mm256_set1_ps(lys);
    const __m256 L2 = _mm256_set1_ps(lxs * lxs + lys * lys + 1.0f), q1 = _mm256_set1_ps(std::sqrt(es / 0.4f));
    const __m256 q2 = _mm256_set1_ps(std::sqrt(es));
    const __m256 yv = _mm256_set1_ps((float)y);
    const size_t samples = (size_t)W * H * 3;
    const bool fits = samples >= 3 * (size_t)W + 8;
    const StoneGrid grid = stoneGridOf(W, H, samples, fits);
    const u16* row1 = c.source + 3 * (size_t)W;
    // The paper moves by up to D, the metal and the wave by up to 8 D e. Only the lowest of the
    // rows the reads reach is new to this row: the rows above it were asked for by the rows
    // before and still sit in the second-level cache, where the reads find them about as fast as
    // after asking again (which cost three hints a row every 32 pixels, more than it saved).
    const MP_DisplacedRows reach = MP_DisplacedRowsOf(y, H, Member == kPaper ? c.f[2] : 8.0f * c.f[2] * es);
    const MP_DisplacedRows newest = reach.first <= reach.last ? MP_DisplacedRows{reach.last, reach.last} : reach;
    // How far a position can lie from its pixel, in whole pixels: the paper's (2 t - 1) D and the
    // metal's n D e with |2 t - 1| and |n| / 8 at most 1 (rounded, so one more for the roundings
    // and a texel a little over 1). A step's columns x .. x + 7 and the row then read between
    // x - inside and x + 7 + inside (rows y -+ inside) after truncation.
    const float most = Member == kPaper ? std::fabs(c.f[2]) : 8.0f * std::fabs(c.f[2]) * es;
    const int inside = (int)std::ceil(most) + 1;
    const bool insideRows = Member != kWave && y >= inside && y + inside <= H - 2;
    SlopeStage st;
    for (int x0 = 0; x0 < W8; x0 += kStoneChunk) {
        const int n = std::min(kStoneChunk, W8 - x0);
        u32 bad = 0;  // bit k: step k goes pixel by pixel
        __m256 xv = _mm256_add_ps(_mm256_set1_ps((float)x0), _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f));
        for (int i = 0; i < n; i += 8, xv = _mm256_add_ps(xv, _mm256_set1_ps(8.0f))) {
            const int x = x0 + i;
            // The newest source row the displaced reads jump into, a little ahead.
            if (!(i & 24) && x + 96 < W) stonePrefetchRows(c.source, W, newest, x + 64);
            __m256i tb[3];
            paperTexels8(line, p, t, x, tb);
            const __m256 t0 = stoneUnitOf(tb[0], unit), t1 = stoneUnitOf(tb[1], unit), t2 = stoneUnitOf(tb[2], unit);
            __m256 sx, sy;
            if (Member == kPaper) {
                _mm256_store_ps(st.f[0] + i, t1);
                // (2 t - 1) D: 2 t is exact, so one fused operation rounds as the difference does.
                sx = _mm256_add_ps(xv, _mm256_mul_ps(_mm256_fmsub_ps(t0, two, one), D));
                sy = _mm256_sub_ps(yv, _mm256_mul_ps(_mm256_fmsub_ps(t2, two, one), D));
            } else {
                // 8 - 16 t and 2 t - 1: the products are exact, so one fused operation each.
                const __m256 k8 = _mm256_set1_ps(8.0f), k16 = _mm256_set1_ps(16.0f);
                const __m256 nx = _mm256_fnmadd_ps(t0, k16, k8), ny = _mm256_fnmadd_ps(t2, k16, k8);
                sx = _mm256_sub_ps(xv, _mm256_mul_ps(_mm256_mul_ps(nx, D), e));
                sy = _mm256_add_ps(yv, _mm256_mul_ps(_mm256_mul_ps(ny, D), e));
                const __m256 nl = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(nx, lx), _mm256_mul_ps(ny, ly)), one);
                const __m256 len = _mm256_sqrt_ps(
                    _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(nx, nx), _mm256_mul_ps(ny, ny)), one), L2));
                const __m256 cs =
                    _mm256_and_ps(_mm256_cmp_ps(nl, _mm256_setzero_ps(), _CMP_GT_OQ), _mm256_div_ps(nl, len));
                if (Member == kWave) {
                    // The wave's h comes from the displaced source: cs^2 q1 for the second stage.
                    _mm256_store_ps(st.f[0] + i, _mm256_mul_ps(_mm256_mul_ps(cs, cs), q1));
                } else {
                    const __m256 h = _mm256_fmsub_ps(t1, two, one);
                    const __m256 a = _mm256_mul_ps(h, q2);
                    _mm256_store_ps(st.f[0] + i, _mm256_sub_ps(one, a));
                    _mm256_store_ps(st.f[1] + i, a);
                    _mm256_store_ps(st.f[2] + i, _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(h, e), E1),
                                                               _mm256_mul_ps(_mm256_mul_ps(cs, cs), q1)));
                }
            }
            if (Member != kWave) {
                // The positions for a pass of their own (below), in the weights' places.
                _mm256_store_ps(reinterpret_cast<float*>(st.wx + i), sx);
                _mm256_store_ps(reinterpret_cast<float*>(st.wy + i), sy);
                continue;
            }
            bad |= (u32)stoneCornersOf8(sx, sy, grid, st.at + i, st.wx + i, st.wy + i) << (i >> 3);
            // The wave's reads jump between rows too far apart for the row prefetch (hundreds):
            // each pixel's corners in its two source rows asked for here, a chunk before the
            // second stage reads them.
            for (int k = 0; k < 8; ++k) {
                _mm_prefetch(reinterpret_cast<const char*>(c.source + st.at[i + k]), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(row1 + st.at[i + k]), _MM_HINT_T0);
            }
        }
        // The paper's and the metal's corners and weights from the stored positions: one long
        // step of texture, positions and corners kept too few steps in flight.
        if (Member != kWave) bad |= reliefCornersOfChunk(st, n, x0, W, insideRows, inside, grid);
        // The indexes are read back from memory, not taken out of the registers lane by lane.
        asm("" : "+m"(st));
        u16* o8 = out + 3 * (size_t)x0;
        // The effect of eight pixels whose stage values are f[0..2].
        const auto effect = [&](const __m256 rgb[3], const __m256 f[3], __m256i o[3]) RELIEF_AVX2 {
            if (Member == kWave) {
                // h = (g + r + b) 0.33333 2 - 1: times 2 is exact, so one fused operation; then
                // ((1 - a) c + a) (gain 65535), whose pack saturates as the clamp to 0 .. 65535.
                const __m256 sum = _mm256_add_ps(_mm256_add_ps(rgb[1], rgb[0]), rgb[2]);
                const __m256 h = _mm256_fmsub_ps(_mm256_mul_ps(sum, _mm256_set1_ps(0.33333f)), two, one);
                const __m256 a = _mm256_mul_ps(h, q2), a1 = _mm256_sub_ps(one, a);
                const __m256 G = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(h, e), E1), f[0]), top);
                for (int j = 0; j < 3; ++j)
                    o[j] = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(a1, rgb[j]), a), G));
                return;
            }
            for (int j = 0; j < 3; ++j) {
                const __m256 v = Member == kPaper
                                     ? _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(f[0], tint[j]), E1), rgb[j])
                                     : _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(f[0], rgb[j]), f[1]), f[2]);
                o[j] = _mm256_cvttps_epi32(_mm256_mul_ps(v, top));
            }
        };
        const auto eight = [&](int i, u16* o) RELIEF_AVX2 {
            if (!fits || (bad >> (i >> 3) & 1)) {
                for (int k = 0; k < 8; ++k) slopePlainPixel<Member>(c, x0 + i + k, y, o + 3 * k);
                return;
            }
            __m256 rgb[3];
            __m256i v[3];
            stoneSamples8(c.source, row1, st.at + i, st.at + i + 4, _mm256_load_si256(reinterpret_cast<const __m256i*>(st.wx + i)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(st.wy + i)), unit, rgb);
            __m256 f[3];
            for (int j = 0; j < 3; ++j) f[j] = _mm256_load_ps(st.f[Member == kMetal ? j : 0] + i);
            effect(rgb, f, v);
            MP_Avx2StoreRGB48(o, v[0], v[1], v[2]);
        };
        reliefSteps16(n, o8, fits, bad, eight, [&](int i, u16* o) RELIEF_AVX2 {
            const auto stage = [&](int sel, __m256 f[3]) RELIEF_AVX2 {
                for (int j = 0; j < 3; ++j)
                    f[j] = Member != kMetal && j > 0
                               ? f[0]
                               : _mm256_castsi256_ps(reliefHalves(reinterpret_cast<const i32*>(st.f[j]), i, sel));
            };
            __m256 rgb[3], f[3];
            __m256i a[3], b[3];
            stoneSamples8(c.source, row1, st.at + i, st.at + i + 8, reliefHalves(st.wx, i, 0), reliefHalves(st.wy, i, 0),
                          unit, rgb);
            stage(0, f);
            effect(rgb, f, a);
            stoneSamples8(c.source, row1, st.at + i + 4, st.at + i + 12, reliefHalves(st.wx, i, 1),
                          reliefHalves(st.wy, i, 1), unit, rgb);
            stage(1, f);
            effect(rgb, f, b);
            MP_Avx2StoreRGB48x16(o, a[0], b[0], a[1], b[1], a[2], b[2]);
        });
    }
    return W8;
}

// The pair table of the running slope relief's AVX2 rows (on a processor that runs them) in
// *storage; without it the rows go through the plain loop.
void paperRowsAVX2Prepare(bool slope, int width, std::unique_ptr<i32[]>* storage) {
    paperPairsOfRun = {};
    if (!slope || MP_SimdLevelInUse() != MP_SimdLevel::AVX2) return;
    storage->reset(new (std::nothrow) i32[puzzlePairEntries(width)]);
    if (!*storage || !puzzleMakePairs8(MP_TextureColumnsOfRun, width, storage->get(), &paperPairsOfRun))
        paperPairsOfRun = {};
}
bool paperRowsAVX2Ready() { return paperPairsOfRun.red != nullptr; }

// The AVX2 rows of the paper, the metal or the wave: the row's biased line, then slopeRowAVX2.
template <int Member>
int paperRowsAVX2(const MP_FilterJobContext& c, const MP_TextureRow& r, int y, u16* line) {
    const MP_TextureColumns& t = MP_TextureColumnsOfRun;
    puzzleLineAVX2(r.r0, r.r1, r.fy, t, c.i[0], line);
    return slopeRowAVX2<Member>(line, paperPairsOfRun, c, t, y, c.destination + (size_t)y * c.width * 3);
}

}  // namespace

int MP_calcPixelStructurePaper(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runSlope(kPaper, w, h, src, dst, p);
}
int MP_calcPixelStructureMetal(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runSlope(kMetal, w, h, src, dst, p);
}
int MP_calcPixelStructureWave(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runSlope(kWave, w, h, src, dst, p);
}
int MP_calcPixelStructurePuzzle(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runPuzzle(w, h, src, dst, p);
}
int MP_calcPixelStructureStone(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runStone(w, h, src, dst, p);
}
