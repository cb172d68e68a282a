// Water reflection and fog.
//
// Reflection: below a horizon row the picture becomes a rippled mirror image of the scene above
// it, fading towards the bottom. The ripples move with the video time on the plain path.
//
// Fog: a bank of fog of one colour along a drawn line, densest on the line and thinning out
// quadratically with the distance, structured by one of eight 8-bit fog textures (slots
// 520..527) and held back on bright parts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_regions.h"
#include "core/mp_sampler.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/distort/mp_distort_lanes.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "framework/mp_drivers.h"

namespace {

constexpr float kWaterPi = 3.1415927f;

// ---------------------------------------------------------------------------------------------
// Reflection. Context fields: f[0] I, f[1] k (mirror scale), f[2] R, f[3] horizon row Hz,
// f[4] video time t.

// Mirrored source row of row y; `full` selects the weaker ripples without the time terms.
inline float reflectionRow(const MP_FilterJobContext& c, float y, bool full, float* fade) {
    const float H = (float)c.height, Hz = c.f[3], I = c.f[0], R = c.f[2], k = c.f[1];
    const float base = (y - Hz) / H;
    *fade = (1.0f - powf(base, 0.5f)) * I;
    const float theta = y / H * kWaterPi;
    const float dist = fabsf(Hz - y) / H;
    float rp;
    if (full) {
        rp = (sinf(theta * 67.73521f * R) + cosf(theta * 91.56325f * R)) * 0.05f;
    } else {
        const float t = c.f[4];
        rp = (sinf(theta * 67.73521f * R + 0.89f * t) + cosf(theta * 91.56325f * R - 1.07f * t)) * 0.1f;
    }
    const float sy = Hz - (rp * dist * R * 3.0f * base + base) * k * H;
    return std::clamp(sy, 0.0f, H - 1.0f);
}

// The mirrored row's samples at column x: the bilinear sample at (x, sy), which on whole
// columns is the blend of two rows with 14-bit weights.
struct ReflectionRows {
    const u16* r0;
    const u16* r1;
    int fy;
};
inline ReflectionRows reflectionSampleRows(const MP_FilterJobContext& c, float sy) {
    int y0, y1, fy;
    mp_sampler_detail::clampPair(sy, (int)c.height, &y0, &y1, &fy);
    return {c.source + (size_t)y0 * c.width * 3, c.source + (size_t)y1 * c.width * 3, fy};
}
inline float reflectionSample(const ReflectionRows& r, size_t i) {
    return (float)((r.r0[i] * (16384 - r.fy) + r.r1[i] * r.fy) >> 14) * mp_sampler_detail::kInv65535;
}

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Writes samples [0, n) of a row: block(i, count) gives the 32 samples from i, of which the first
// `count` (at most 32) count and are all it may read. The samples up to the output's first 64-byte
// boundary are stored as usual, the whole blocks after it are streamed past the caches (the row is
// not read again by this run, and the buffer copy writes the same way), the last ones masked.
// Pairs: two blocks a step, both made before either is stored, so that their chains of dependent
// steps overlap.
template <bool Pairs = false, class Block>
MP_DISTORT_AVX512 inline void waterStreamRow(u16* out, size_t n, Block&& block) {
    const auto part = [](size_t count) { return (__mmask32)(count >= 32 ? ~0u : (1u << count) - 1); };
    size_t i = std::min(n, (size_t)((64 - ((uintptr_t)out & 63)) & 63) >> 1);
    if (i > 0) _mm512_mask_storeu_epi16(out, part(i), block(0, i));
    const auto put = [&](size_t at, __m512i v) MP_DISTORT_AVX512 {
        if (((uintptr_t)(out + at) & 63) == 0) _mm512_stream_si512(reinterpret_cast<__m512i*>(out + at), v);
        else _mm512_storeu_si512(out + at, v);
    };
    if constexpr (Pairs)
        for (; i + 64 <= n; i += 64) {
            const __m512i v0 = block(i, 32), v1 = block(i + 32, 32);
            put(i, v0);
            put(i + 32, v1);
        }
    for (; i + 32 <= n; i += 32) put(i, block(i, 32));
    if (i < n) _mm512_mask_storeu_epi16(out + i, part(n - i), block(i, n - i));
}

// Thirty-two samples from p, the first `count` of them read.
MP_DISTORT_AVX512 inline __m512i waterLoad32(const u16* p, size_t count) {
    return count >= 32 ? _mm512_loadu_si512(p) : _mm512_maskz_loadu_epi16((__mmask32)((1u << count) - 1), p);
}

// trunc(v x MP_SAMPLE_SCALE x 65535) for 32 samples in 16-bit lanes. Over all 65536 values that
// product truncates to v - 1 exactly when v, written as 2^e + r with r < 2^e, has e >= 8 and r a
// multiple of 2^(e-8) whose quotient leaves 1 on division by 4 (512 values, 257 the first), and
// to v otherwise. With t the lowest set bit of v: v >> 8 has its leading bit at t, and the bit
// above t in v is clear.
MP_DISTORT_AVX512 inline __m512i waterRoundTrip32(__m512i v) {
    const __m512i t = _mm512_and_si512(v, _mm512_sub_epi16(_mm512_setzero_si512(), v));
    const __mmask32 lead = _mm512_cmplt_epu16_mask(_mm512_xor_si512(_mm512_srli_epi16(v, 8), t), t);
    const __mmask32 low = _mm512_mask_testn_epi16_mask(lead, v, _mm512_add_epi16(t, t));
    return _mm512_mask_sub_epi16(v, low, v, _mm512_set1_epi16(1));
}

// A row above the horizon: every sample through the float round trip. The source is fetched 2 KB
// ahead, as the mirrored rows' reads are: with the hardware's own fetching alone the reflection of
// a 24 MP picture took about a tenth longer on two threads.
MP_DISTORT_AVX512 void reflectionRoundTripRow(const u16* in, u16* out, size_t n) {
    waterStreamRow(out, n, [&](size_t i, size_t count) MP_DISTORT_AVX512 {
        _mm_prefetch(reinterpret_cast<const char*>(in + i + 1024), _MM_HINT_T0);
        return waterRoundTrip32(waterLoad32(in + i, count));
    });
}

// A mirrored row's n samples, 32 at a time with AVX-512 in the scalar loop's order of float
// operations. The rows' blend is the exact integer one: the samples less 32768 paired lane by lane
// and multiplied with the row weights as one pair product (vpmaddwd), which gives the blend's sum
// less 2^29, so the shift by 14 gives the blend less 32768. The pairing splits each 128-bit lane
// into a low and a high half, the own samples are split the same way, and the final pack undoes it.
// The own row and both mirrored rows are fetched 2 KB ahead. Two blocks a step (runs alternated in
// one process: the rows' time a few hundredths less on 2 MP and 24 MP than with one block a step).
MP_DISTORT_AVX512 void reflectionSamples32(const u16* in, const ReflectionRows& r, float I, float fade, u16* out,
                                           size_t n) {
    const __m512 keep = _mm512_set1_ps(1.0f - I), fd = _mm512_set1_ps(fade);
    const __m512 c = _mm512_set1_ps(MP_SAMPLE_SCALE), inv = _mm512_set1_ps(mp_sampler_detail::kInv65535),
                 k = _mm512_set1_ps(65535.0f);
    const __m512i wy = _mm512_set1_epi32((int)(((u32)r.fy << 16) | (u32)(16384 - r.fy)));
    const __m512i flip = _mm512_set1_epi16((short)0x8000), half = _mm512_set1_epi32(32768);
    const auto mix = [&](__m512i own, __m512i pair) MP_DISTORT_AVX512 {
        const __m512i b = _mm512_add_epi32(_mm512_srai_epi32(_mm512_madd_epi16(pair, wy), 14), half);
        const __m512 o = _mm512_mul_ps(keep, _mm512_mul_ps(_mm512_cvtepi32_ps(own), c));
        const __m512 e = _mm512_add_ps(o, _mm512_mul_ps(fd, _mm512_mul_ps(_mm512_cvtepi32_ps(b), inv)));
        return _mm512_cvttps_epi32(_mm512_mul_ps(e, k));
    };
    waterStreamRow<true>(out, n, [&](size_t i, size_t count) MP_DISTORT_AVX512 {
        _mm_prefetch(reinterpret_cast<const char*>(r.r0 + i + 1024), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(r.r1 + i + 1024), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(in + i + 1024), _MM_HINT_T0);
        const __m512i a = _mm512_xor_si512(waterLoad32(r.r0 + i, count), flip);
        const __m512i b = _mm512_xor_si512(waterLoad32(r.r1 + i, count), flip);
        const __m512i own = waterLoad32(in + i, count), zero = _mm512_setzero_si512();
        // e lies in [0, 1] up to a rounding step, so every lane holds 0..65535 and the
        // saturating pack keeps it.
        return _mm512_packus_epi32(mix(_mm512_unpacklo_epi16(own, zero), _mm512_unpacklo_epi16(a, b)),
                                   mix(_mm512_unpackhi_epi16(own, zero), _mm512_unpackhi_epi16(a, b)));
    });
}
#pragma GCC diagnostic pop

// AVX2 rows of processors without AVX-512: the same integer blend and float steps as the plain
// loop, sixteen samples a step.
#define WATER_AVX2 __attribute__((target("avx2")))

// Sixteen samples from p, the first `count` of them read (the rest 0).
WATER_AVX2 inline __m256i waterLoad16(const u16* p, size_t count) {
    if (count >= 16) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    alignas(32) u16 part[16] = {};
    std::memcpy(part, p, count * sizeof(u16));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(part));
}
// Writes the first `count` of the sixteen samples v to p.
WATER_AVX2 inline void waterStore16(u16* p, __m256i v, size_t count) {
    if (count >= 16) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
        return;
    }
    alignas(32) u16 part[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(part), v);
    std::memcpy(p, part, count * sizeof(u16));
}

// The cache lines 2 KB ahead of a and b, asked for while the rows work (hints only: addresses
// past the picture are formed as integers and never read).
inline void waterReadAhead(const u16* a, const u16* b) {
    constexpr uintptr_t ahead = 2048;
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(a) + ahead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(b) + ahead), _MM_HINT_T0);
}

// A row above the horizon: (u16)((float)s x MP_SAMPLE_SCALE x 65535) of every sample. The
// 32-bit halves are unpacked within each 128-bit lane, which the pack undoes.
WATER_AVX2 void reflectionRoundTripRowAVX2(const u16* in, u16* out, size_t n) {
    const __m256 c = _mm256_set1_ps(MP_SAMPLE_SCALE), k = _mm256_set1_ps(65535.0f);
    const __m256i zero = _mm256_setzero_si256();
    const auto trip = [&](__m256i v) WATER_AVX2 {
        return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(v), c), k));
    };
    for (size_t i = 0; i < n; i += 16) {
        const size_t count = std::min<size_t>(16, n - i);
        if ((i & 31) == 0) waterReadAhead(in + i, out + i);
        const __m256i v = waterLoad16(in + i, count);
        waterStore16(out + i,
                     _mm256_packus_epi32(trip(_mm256_unpacklo_epi16(v, zero)), trip(_mm256_unpackhi_epi16(v, zero))),
                     count);
    }
}

// A mirrored row's n samples, sixteen a step, as reflectionSamples32 does them: the rows' blend
// less 32768 from one pair product of the samples less 32768 with the row weights.
WATER_AVX2 void reflectionSamplesAVX2(const u16* in, const ReflectionRows& r, float I, float fade, u16* out,
                                      size_t n) {
    const __m256 keep = _mm256_set1_ps(1.0f - I), fd = _mm256_set1_ps(fade);
    const __m256 c = _mm256_set1_ps(MP_SAMPLE_SCALE), inv = _mm256_set1_ps(mp_sampler_detail::kInv65535),
                 k = _mm256_set1_ps(65535.0f);
    const __m256i wy = _mm256_set1_epi32((int)(((u32)r.fy << 16) | (u32)(16384 - r.fy)));
    const __m256i flip = _mm256_set1_epi16((short)0x8000), half = _mm256_set1_epi32(32768),
                  zero = _mm256_setzero_si256();
    const auto mix = [&](__m256i own, __m256i pair) WATER_AVX2 {
        const __m256i b = _mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(pair, wy), 14), half);
        const __m256 o = _mm256_mul_ps(keep, _mm256_mul_ps(_mm256_cvtepi32_ps(own), c));
        const __m256 e = _mm256_add_ps(o, _mm256_mul_ps(fd, _mm256_mul_ps(_mm256_cvtepi32_ps(b), inv)));
        return _mm256_cvttps_epi32(_mm256_mul_ps(e, k));
    };
    for (size_t i = 0; i < n; i += 16) {
        const size_t count = std::min<size_t>(16, n - i);
        if ((i & 31) == 0) {
            waterReadAhead(in + i, out + i);
            waterReadAhead(r.r0 + i, r.r1 + i);
        }
        const __m256i a = _mm256_xor_si256(waterLoad16(r.r0 + i, count), flip);
        const __m256i b = _mm256_xor_si256(waterLoad16(r.r1 + i, count), flip);
        const __m256i own = waterLoad16(in + i, count);
        // e lies in [0, 1] up to a rounding step: the saturating pack keeps every lane.
        waterStore16(out + i,
                     _mm256_packus_epi32(mix(_mm256_unpacklo_epi16(own, zero), _mm256_unpacklo_epi16(a, b)),
                                         mix(_mm256_unpackhi_epi16(own, zero), _mm256_unpackhi_epi16(a, b))),
                     count);
    }
}

constexpr int kReflectionBandsPerThread = 16;

void reflectionRowsWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    const float I = c.f[0];
    const bool lanes = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    const bool avx2 = MP_SimdLevelInUse() == MP_SimdLevel::AVX2;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        if ((float)y < c.f[3]) {
            if (lanes) reflectionRoundTripRow(in, out, w * 3);
            else if (avx2) reflectionRoundTripRowAVX2(in, out, w * 3);
            else
                for (size_t i = 0; i < w * 3; ++i) out[i] = (u16)((float)in[i] * MP_SAMPLE_SCALE * 65535.0f);
            continue;
        }
        float fade;
        const ReflectionRows r = reflectionSampleRows(c, reflectionRow(c, (float)y, false, &fade));
        if (lanes) {
            reflectionSamples32(in, r, I, fade, out, w * 3);
            continue;
        }
        if (avx2) {
            reflectionSamplesAVX2(in, r, I, fade, out, w * 3);
            continue;
        }
        // I in [0, 1] and 0 <= fade <= I keep e within [0, 1] (up to a rounding step above 1,
        // which still truncates to 65535): no clamp, so the loop runs on vectors.
        for (size_t i = 0; i < w * 3; ++i) {
            const float e = (1.0f - I) * ((float)in[i] * MP_SAMPLE_SCALE) + fade * reflectionSample(r, i);
            out[i] = (u16)(e * 65535.0f);
        }
    }
    // The streamed stores are weakly ordered: complete them before the band counts as done.
    if (lanes) _mm_sfence();
}

void reflectionBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    const float I = c.f[0];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        const bool mirrored = (float)y >= c.f[3];
        float fade = 0.0f;
        ReflectionRows r{};
        if (mirrored) r = reflectionSampleRows(c, reflectionRow(c, (float)y, true, &fade));
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float f[3] = {s[0], s[1], s[2]};
            const float wgt = MP_FrameRegionWeight((int)x, (int)y, c);
            if (wgt > 0.0f) {
                if (mirrored)
                    for (int k = 0; k < 3; ++k) f[k] = (1.0f - I) * s[k] + fade * reflectionSample(r, x * 3 + k);
                MP_FrameFinalMix(s, f, 1.0f, wgt, c);
            }
            out[0] = (u16)(f[0] * 65535.0f);
            out[1] = (u16)(f[1] * 65535.0f);
            out[2] = (u16)(f[2] * 65535.0f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Fog. Context fields: f[0..3] x1, y1, x2, y2, f[4] DX, f[5] DY, f[6] 1/length^2, f[7] 2 W4,
// f[8] D, f[9] S, f[10..12] colour, f[13] (TW - 1) / width, f[14] (TH - 1) / height;
// i[0] TW, i[1] TH; `aux` the texture bytes.

// Distance of (x, y) from the line in band units (1 at the band's edge).
inline float fogDistance(const MP_FilterJobContext& c, float x, float y) {
    const float nx = x / (float)c.width, ny = y / (float)c.height;
    const float DX = c.f[4], DY = c.f[5];
    const float p = ((nx - c.f[0]) * DX + (ny - c.f[1]) * DY) * c.f[6];
    const float fx = c.f[0] + p * DX - nx, fy = c.f[1] + p * DY - ny;
    return sqrtf(fx * fx + fy * fy) * c.f[7];
}
inline float fogAmount(const MP_FilterJobContext& c, float x, float y, float d, const u16* in) {
    const u8* tex = reinterpret_cast<const u8*>(c.aux);
    const float t = MP_SampleBilinearGreen8Wrap(x * c.f[13], y * c.f[14], c.i[0], c.i[1], tex);
    const Params* p = c.params;
    const float lum = ((float)in[0] * p->lumr + (float)in[1] * p->lumg + (float)in[2] * p->lumb) * MP_SAMPLE_SCALE;
    return t * (1.0f - lum * c.f[9]) * (1.0f - d * d) * c.f[8];
}

// One pixel of the plain path: the pixel as it was outside the band, else mixed with the colour
// col (x 65535) by the fog amount, clamped.
inline void fogPixel(const MP_FilterJobContext& c, float x, float y, const float col[3], const u16* in, u16* out) {
    const float d = fogDistance(c, x, y);
    if (d >= 1.0f) {
        if (out != in) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
        return;
    }
    const float fog = fogAmount(c, x, y, d, in);
    for (int k = 0; k < 3; ++k) {
        const float e = (1.0f - fog) * (float)in[k] + fog * col[k];
        out[k] = e <= 0.0f ? 0 : (e >= 65535.0f ? 65535 : (u16)e);
    }
}

// Texture widths the lanes take (their texel row lives on the stack).
constexpr int kFogLaneTexels = 4096;

// Column tables of the AVX-512 rows, made once per run by the driver (fogMakeColumns): a row's
// float steps on the column alone come from these instead of being redone on every row.
struct FogColumns {
    std::vector<float> nx;      // x / width
    std::vector<float> across;  // (x / width - x1) DX, the column part of the projection
    std::vector<float> exx;     // the squared column term of a level or upright line
    float exxMax = 0.0f;        // its largest entry
    std::vector<int> texel;     // i0 | (i0 + 1) << 16, i0 the texture column of x (never past it)
    std::vector<int> weights;   // (16384 - wx) | wx << 16: the column weights as 16-bit pairs
    // AVX2 rows: the bytes 2 i0 + k (k = 0..3) of the texel row's pair at i0, modulo 256.
    std::vector<int> bytes;
    // Level (DY = 0) or upright (DX = 0) line: the squared distance is exx[x] plus a row term.
    bool separable = false, level = false;
    // Sixteen neighbouring columns reach at most 64 texels (permutes instead of a gather).
    bool windowed = false;
    // The settings keep every mix in [0, 65536): no clamp (see fogSafeMix).
    bool safe = false;
    // Made for the running fog (else its rows go the plain way).
    bool ready = false;
};
FogColumns g_FogColumns;

// Whether every mix (1 - fog) s + fog col of the run lies in [0, 65536) with fog in [0, 1], so
// the clamp cannot change a truncated result: a band of positive width, a density in [0, 1], a
// brightness hold that keeps (1 - lum S) in [0, 1] for the brightest pixel (the luminance rises
// with each sample when its weights are not negative), colours in [0, 1] and a line whose float
// steps stay finite or overflow to infinity without a NaN. Then fog, keep = 1 - fog and their
// products lie in [0, 1] and [0, 65535] up to a few rounding steps, whose sum stays far below
// 65536.
bool fogSafeMix(const MP_FilterJobContext& c) {
    const Params* p = c.params;
    const auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    for (int k = 0; k < 6; ++k)
        if (!within(c.f[k], -8.0f, 8.0f)) return false;
    if (!within(c.f[6], 0.0f, 1e30f) || !within(c.f[7], 1e-30f, 1e30f) || !within(c.f[8], 0.0f, 1.0f)) return false;
    for (int k = 10; k < 13; ++k)
        if (!within(c.f[k], 0.0f, 1.0f)) return false;
    if (!(p->lumr >= 0.0f && p->lumg >= 0.0f && p->lumb >= 0.0f && c.f[9] >= 0.0f)) return false;
    const float lum = (65535.0f * p->lumr + 65535.0f * p->lumg + 65535.0f * p->lumb) * MP_SAMPLE_SCALE;
    return within(lum * c.f[9], 0.0f, 1.0f);
}

// Sizes g_FogColumns' tables for w columns (the byte indices only for the AVX2 rows) and marks
// them not ready; false when the memory is missing.
bool fogSizeColumns(size_t w, bool bytes) {
    FogColumns& k = g_FogColumns;
    k.ready = false;
    try {
        k.nx.resize(w);
        k.across.resize(w);
        k.exx.resize(w);
        k.texel.resize(w);
        k.weights.resize(w);
        if (bytes) k.bytes.resize(w);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Fills g_FogColumns for a run of the prepared context c (`ready` when the lanes can use them);
// false when the memory is missing.
// Each entry takes the float steps of the lanes' per-pixel code in the same order.
MP_SAMPLER_AVX512 bool fogMakeColumns(const MP_FilterJobContext& c) {
    FogColumns& k = g_FogColumns;
    const size_t w = c.width;
    if (!fogSizeColumns(w, false)) return false;
    const float x1 = c.f[0], DX = c.f[4], DY = c.f[5], inv = c.f[6];
    const bool finite = std::isfinite(x1) && std::isfinite(c.f[1]) && std::isfinite(DX) && std::isfinite(DY) &&
                        std::isfinite(inv);
    // A level line: pr DY is a signed zero for every finite pr, which leaves the row's y term
    // alone and the square of the column's term unchanged; its projection's row term is a
    // signed zero, whose sign reaches nothing the square keeps. An upright line likewise with
    // the roles turned (its row's projection is checked per row).
    k.level = finite && DY == 0.0f;
    k.separable = k.level || (finite && DX == 0.0f);
    // Sixteen columns a step (the last ones masked), each step as the plain float operations.
    const __m512 vw = _mm512_set1_ps((float)w), vx1 = _mm512_set1_ps(x1), vdx = _mm512_set1_ps(DX);
    const __m512 vinv = _mm512_set1_ps(inv), zero = _mm512_setzero_ps(), texScale = _mm512_set1_ps(c.f[13]);
    const __m512 texels = _mm512_set1_ps((float)c.i[0]);
    const __m512 lanes = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i one = _mm512_set1_epi32(1), full = _mm512_set1_epi32(16384);
    // fpclass: quiet or signalling NaN, plus or minus infinity.
    constexpr int kNotFinite = 0x01 | 0x08 | 0x10 | 0x80;
    __mmask16 bad = 0, notFinite = 0;
    __m512 exxMax = zero;
    for (size_t x = 0; x < w; x += 16) {
        const __mmask16 m = w - x >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (w - x)) - 1);
        const __m512 xs = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
        const __m512 nx = _mm512_div_ps(xs, vw);
        const __m512 across = _mm512_mul_ps(_mm512_sub_ps(nx, vx1), vdx);
        __m512 ex = _mm512_sub_ps(_mm512_add_ps(vx1, zero), nx);
        if (k.level) {
            const __m512 pr = _mm512_mul_ps(_mm512_add_ps(across, zero), vinv);
            notFinite |= _mm512_mask_fpclass_ps_mask(m, pr, kNotFinite);
            ex = _mm512_sub_ps(_mm512_add_ps(vx1, _mm512_mul_ps(pr, vdx)), nx);
        }
        const __m512 tx = _mm512_mul_ps(xs, texScale);
        const __m512 fl = _mm512_roundscale_ps(tx, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        // Positions outside the texture (never with the driver's scale) leave the run to the
        // plain path.
        bad |= _mm512_mask_cmp_ps_mask(m, tx, zero, _CMP_NGE_UQ) | _mm512_mask_cmp_ps_mask(m, fl, texels, _CMP_NLT_UQ);
        const __m512i i0 = _mm512_cvttps_epi32(_mm512_maskz_mov_ps((__mmask16)~bad & m, fl));
        const __m512i wx = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(tx, fl), _mm512_set1_ps(16384.0f)));
        _mm512_mask_storeu_ps(k.nx.data() + x, m, nx);
        _mm512_mask_storeu_ps(k.across.data() + x, m, across);
        const __m512 exx = _mm512_mul_ps(ex, ex);
        exxMax = _mm512_mask_max_ps(exxMax, m, exxMax, exx);
        _mm512_mask_storeu_ps(k.exx.data() + x, m, exx);
        const __m512i texel = _mm512_or_si512(i0, _mm512_slli_epi32(_mm512_add_epi32(i0, one), 16));
        _mm512_mask_storeu_epi32(k.texel.data() + x, m, texel);
        const __m512i weights = _mm512_or_si512(_mm512_sub_epi32(full, wx), _mm512_slli_epi32(wx, 16));
        _mm512_mask_storeu_epi32(k.weights.data() + x, m, weights);
    }
    if (bad) return true;
    k.exxMax = _mm512_reduce_max_ps(exxMax);
    k.separable = k.separable && notFinite == 0;
    // The texture columns rise with x: sixteen neighbours reach the furthest from the first.
    k.windowed = true;
    const __m512i low = _mm512_set1_epi32(0xFFFF), reach = _mm512_set1_epi32(63);
    for (size_t x = 0; x + 16 <= w && k.windowed; x += 16) {
        const size_t n = std::min<size_t>(16, w - 15 - x);
        const __mmask16 m = n >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << n) - 1);
        const __m512i first = _mm512_and_si512(_mm512_maskz_loadu_epi32(m, k.texel.data() + x), low);
        const __m512i last = _mm512_and_si512(_mm512_maskz_loadu_epi32(m, k.texel.data() + x + 15), low);
        k.windowed = _mm512_mask_cmpge_epi32_mask(m, _mm512_sub_epi32(last, first), reach) == 0;
    }
    k.safe = fogSafeMix(c);
    k.ready = true;
    return true;
}

// The green bytes p[0], p[3], .., p[3 (n - 1)] (n at most 32) in 16-bit lanes; nothing past the
// last is read, and the lanes from n on are 0.
MP_SAMPLER_AVX512 inline __m512i fogGreen32(const u8* p, int n) {
    alignas(64) static const u16 kWords[32] = {0,  1,  3,  4,  6,  7,  9,  10, 12, 13, 15, 16, 18, 19, 21, 22,
                                               24, 25, 27, 28, 30, 31, 33, 34, 36, 37, 39, 40, 42, 43, 45, 46};
    alignas(64) static const u16 kShift[32] = {0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8,
                                               0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8};
    const int bytes = 3 * (n - 1) + 1;
    const __m512i lo = _mm512_maskz_loadu_epi8(bytes >= 64 ? ~0ull : (1ull << bytes) - 1, p);
    const __m512i hi = _mm512_maskz_loadu_epi8(bytes > 64 ? (1ull << (bytes - 64)) - 1 : 0ull, p + 64);
    const __m512i words = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kWords), hi);
    return _mm512_and_si512(_mm512_srlv_epi16(words, _mm512_load_si512(kShift)), _mm512_set1_epi16(255));
}

// The texel row of row y: row[i] = blend[i] ^ 0x8000 (blend[i] - 32768 as a signed 16-bit value)
// with blend[i] the 14-bit sampler's first step, the blend of the texture's two rows at column i,
// and row[TW] = row[0] (the wrap). So the 32 bits at row + i hold a column's two texels, and one
// multiply-add of 16-bit pairs with the column's weights gives the sampler's second step less
// 2^29. `row` has room for 64 entries past the texture's width; the ones past the wrap are 0.
MP_SAMPLER_AVX512 void fogTexelRow(const MP_FilterJobContext& c, float fy, u16* row) {
    const int tw = c.i[0];
    const u8* tex = reinterpret_cast<const u8*>(c.aux);
    int y0, y1, wy;
    mp_sampler_detail::wrapPair(fy * c.f[14], c.i[1], &y0, &y1, &wy);
    const u8* t0 = tex + (size_t)y0 * tw * 3 + 1;
    const u8* t1 = tex + (size_t)y1 * tw * 3 + 1;
    const __m512i weights = _mm512_set1_epi32((16384 - wy) | (wy << 16)), sign = _mm512_set1_epi16((short)0x8000);
    int i = 0;
    for (; i < tw; i += 32) {
        const int n = std::min(32, tw - i);
        const __m512i g0 = fogGreen32(t0 + 3 * i, n), g1 = fogGreen32(t1 + 3 * i, n);
        // Lanes interleaved within each 128-bit quarter; the pack puts them back in order.
        const __m512i lo = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(g0, g1), weights), 6);
        const __m512i hi = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(g0, g1), weights), 6);
        _mm512_storeu_si512(row + i, _mm512_xor_si512(_mm512_packus_epi32(lo, hi), sign));
    }
    row[tw] = row[0];
    std::memset(row + tw + 1, 0, (size_t)(64 - 1) * sizeof(u16));
}

// The 48 interleaved samples of sixteen pixels (32-bit lanes r, g, b): the first 32 and the
// last 16.
MP_SAMPLER_AVX512 inline void fogInterleave48(__m512i r, __m512i g, __m512i b, __m512i* first, __m256i* rest) {
    alignas(64) static const u16 kOut[64] = {
        0,  1,  32, 2,  3,  34, 4,  5,  36, 6,  7,  38, 8,  9,  40, 10, 11, 42, 12, 13, 44, 14,
        15, 46, 16, 17, 48, 18, 19, 50, 20, 21, 52, 22, 23, 54, 24, 25, 56, 26, 27, 58, 28, 29,
        60, 30, 31, 62, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    const __m512i rg = _mm512_mask_blend_epi16(0xAAAAAAAAu, r, _mm512_slli_epi32(g, 16));
    *first = _mm512_permutex2var_epi16(rg, _mm512_load_si512(kOut), b);
    *rest = _mm512_castsi512_si256(_mm512_permutex2var_epi16(rg, _mm512_load_si512(kOut + 32), b));
}

// Row y from column x to `end`, sixteen pixels at a time with AVX-512 in the plain path's order
// of float operations; returns the pixels done (the rest go one by one). Separable: the squared
// distance is the column table's plus the row's `rowSquare`; RowConstant: adding the largest
// column term to it leaves it as it is, so every column's sum is `rowSquare` too (rounding keeps
// the order) and the distance is the row's. Safe: the run's settings keep every mix in range
// (fogSafeMix), so the clamp goes, and pixels outside the band mix with a fog of 0, which gives
// them back unchanged.
enum class FogDistance { General, Separable, RowConstant };
template <FogDistance Distance, bool Safe>
MP_SAMPLER_AVX512 size_t fogRowLanes(const MP_FilterJobContext& c, u32 y, float rowSquare, const float col[3],
                                     const u16* in, u16* out, u16* texRow, size_t x, size_t end) {
    const FogColumns& k = g_FogColumns;
    const float fy = (float)y;
    bool paired = false;  // the row's texels (fogTexelRow), made when the first block needs them
    const Params* p = c.params;
    const float ny = fy / (float)c.height;
    const __m512 vx1 = _mm512_set1_ps(c.f[0]), vdx = _mm512_set1_ps(c.f[4]), vdy = _mm512_set1_ps(c.f[5]);
    const __m512 rowTerm = _mm512_set1_ps((ny - c.f[1]) * c.f[5]), vny = _mm512_set1_ps(ny);
    const __m512 vy1 = _mm512_set1_ps(c.f[1]), inv = _mm512_set1_ps(c.f[6]), band = _mm512_set1_ps(c.f[7]);
    const __m512 one = _mm512_set1_ps(1.0f), rowSq = _mm512_set1_ps(rowSquare);
    const __m512 lumr = _mm512_set1_ps(p->lumr), lumg = _mm512_set1_ps(p->lumg), lumb = _mm512_set1_ps(p->lumb);
    const __m512 scale = _mm512_set1_ps(MP_SAMPLE_SCALE), hold = _mm512_set1_ps(c.f[9]);
    const __m512 density = _mm512_set1_ps(c.f[8]), texScale = _mm512_set1_ps(mp_sampler_detail::kInv65535);
    const __m512 colv[3] = {_mm512_set1_ps(col[0]), _mm512_set1_ps(col[1]), _mm512_set1_ps(col[2])};
    const __m512i bias = _mm512_set1_epi32(1 << 29);
    const float* exx = k.exx.data();
    const float* nxs = k.nx.data();
    const float* across = k.across.data();
    const int* texel = k.texel.data();
    const int* weights = k.weights.data();
    const bool windowed = k.windowed;
    const size_t start = x;
    const __m512 rowDistance = _mm512_mul_ps(_mm512_sqrt_ps(rowSq), band);
    const __m512 rowFade = _mm512_sub_ps(one, _mm512_mul_ps(rowDistance, rowDistance));
    // The 48 output samples of the K blocks of sixteen pixels from column bx, interleaved (the
    // first 32 and the last 16 of each); false, with nothing made, when all of them lie outside
    // the band. Four blocks a step keep four independent chains of dependent float steps side by
    // side, which the core overlaps better than one block's long chain after another's (runs
    // alternated in one process: the band rows of 2 MP took about a twentieth less time than with
    // two blocks a step, those of 24 MP the same). A block
    // wholly outside the band beside one inside goes through the mix too: its fog is 0 (safe) or
    // its own samples are kept, so it gives back its pixels unchanged.
    const auto compute = [&]<int K>(size_t bx, __m512i* first, __m256i* rest) MP_SAMPLER_AVX512 {
        const u16* src[K];
        for (int b = 0; b < K; ++b) {
            src[b] = in + (bx + 16 * b) * 3;
            // The source fetched 2 KB ahead, both cache lines a block's 96 bytes may span: with
            // the hardware's own fetching alone the fog of a 24 MP picture took about a tenth
            // longer on two threads.
            _mm_prefetch(reinterpret_cast<const char*>(src[b] + 1024), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(src[b] + 1056), _MM_HINT_T0);
        }
        __m512 d[K], fade[K];
        __mmask16 outside[K];
        bool any = false;
        for (int b = 0; b < K; ++b) {
            const size_t cx = bx + 16 * b;
            if constexpr (Distance == FogDistance::RowConstant) {
                d[b] = rowDistance;
                fade[b] = rowFade;
            } else if constexpr (Distance == FogDistance::Separable) {
                d[b] = _mm512_mul_ps(_mm512_sqrt_ps(_mm512_add_ps(_mm512_loadu_ps(exx + cx), rowSq)), band);
            } else {
                const __m512 nx = _mm512_loadu_ps(nxs + cx);
                const __m512 pr = _mm512_mul_ps(_mm512_add_ps(_mm512_loadu_ps(across + cx), rowTerm), inv);
                const __m512 ex = _mm512_sub_ps(_mm512_add_ps(vx1, _mm512_mul_ps(pr, vdx)), nx);
                const __m512 ey = _mm512_sub_ps(_mm512_add_ps(vy1, _mm512_mul_ps(pr, vdy)), vny);
                d[b] = _mm512_mul_ps(_mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(ex, ex), _mm512_mul_ps(ey, ey))),
                                     band);
            }
            if constexpr (Distance != FogDistance::RowConstant) fade[b] = _mm512_sub_ps(one, _mm512_mul_ps(d[b], d[b]));
            outside[b] = _mm512_cmp_ps_mask(d[b], one, _CMP_GE_OQ);
            any = any || outside[b] != 0xFFFF;
        }
        if (!any) return false;
        if (!paired) fogTexelRow(c, fy, texRow), paired = true;
        // The texture sample: both texels of each column in one 32-bit lane, weighted in one step.
        __m512 tf[K];
        for (int b = 0; b < K; ++b) {
            const size_t cx = bx + 16 * b;
            const __m512i i01 = _mm512_loadu_si512(texel + cx);
            __m512i ab;
            if (windowed) {
                const int base = texel[cx] & 0xFFFF;
                ab = _mm512_permutex2var_epi16(_mm512_loadu_si512(texRow + base),
                                               _mm512_sub_epi16(i01, _mm512_set1_epi16((short)base)),
                                               _mm512_loadu_si512(texRow + base + 32));
            } else {
                ab = _mm512_i32gather_epi32(_mm512_and_si512(i01, _mm512_set1_epi32(0xFFFF)), texRow, 2);
            }
            const __m512i t = _mm512_srai_epi32(
                _mm512_add_epi32(_mm512_madd_epi16(ab, _mm512_loadu_si512(weights + cx)), bias), 14);
            tf[b] = _mm512_mul_ps(_mm512_cvtepi32_ps(t), texScale);
        }
        __m512i v[K][3];
        __m512 s[K][3];
        for (int b = 0; b < K; ++b) MP_LoadRGB48x16(src[b], v[b]);
        for (int b = 0; b < K; ++b)
            for (int j = 0; j < 3; ++j) s[b][j] = _mm512_cvtepi32_ps(v[b][j]);
        __m512 fog[K];
        for (int b = 0; b < K; ++b) {
            const __m512 rg = _mm512_add_ps(_mm512_mul_ps(s[b][0], lumr), _mm512_mul_ps(s[b][1], lumg));
            const __m512 lum = _mm512_mul_ps(_mm512_add_ps(rg, _mm512_mul_ps(s[b][2], lumb)), scale);
            fog[b] = _mm512_mul_ps(
                _mm512_mul_ps(_mm512_mul_ps(tf[b], _mm512_sub_ps(one, _mm512_mul_ps(lum, hold))), fade[b]), density);
        }
        __m512i o[K][3];
        if constexpr (Safe) {
            for (int b = 0; b < K; ++b) {
                fog[b] = _mm512_maskz_mov_ps((__mmask16)~outside[b], fog[b]);
                const __m512 keep = _mm512_sub_ps(one, fog[b]);
                for (int j = 0; j < 3; ++j)
                    o[b][j] = _mm512_cvttps_epi32(
                        _mm512_add_ps(_mm512_mul_ps(keep, s[b][j]), _mm512_mul_ps(fog[b], colv[j])));
            }
        } else {
            for (int b = 0; b < K; ++b) {
                const __m512 keep = _mm512_sub_ps(one, fog[b]);
                for (int j = 0; j < 3; ++j) {
                    const __m512 e = _mm512_add_ps(_mm512_mul_ps(keep, s[b][j]), _mm512_mul_ps(fog[b], colv[j]));
                    // The plain clamp: 0 at or below 0 and for a NaN (the maximum gives its
                    // second operand then; the plain conversion keeps the low 16 bits of
                    // 0x80000000), 65535 at or above 65535.
                    const __m512 ec =
                        _mm512_min_ps(_mm512_max_ps(e, _mm512_setzero_ps()), _mm512_set1_ps(65535.0f));
                    o[b][j] = _mm512_mask_mov_epi32(_mm512_cvttps_epi32(ec), outside[b], v[b][j]);
                }
            }
        }
        for (int b = 0; b < K; ++b) fogInterleave48(o[b][0], o[b][1], o[b][2], first + b, rest + b);
        return true;
    };
    const auto block = [&]<int K>(size_t bx) MP_SAMPLER_AVX512 {
        __m512i first[K];
        __m256i rest[K];
        u16* dst = out + bx * 3;
        if (!compute.template operator()<K>(bx, first, rest)) {
            if (out != in) std::memcpy(dst, in + bx * 3, 96 * K);
            return;
        }
        for (int b = 0; b < K; ++b) {
            _mm512_storeu_si512(dst + 48 * b, first[b]);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 48 * b + 32), rest[b]);
        }
    };
    for (; x + 64 <= end; x += 64) block.template operator()<4>(x);
    for (; x + 32 <= end; x += 32) block.template operator()<2>(x);
    for (; x + 16 <= end; x += 16) block.template operator()<1>(x);
    // With two buffers a last block ending at `end` may repeat pixels of the one before: it reads
    // only the source, so they get the same values again.
    if (x < end && out != in && end - start >= 16) {
        block.template operator()<1>(end - 16);
        x = end;
    }
    return x;
}
#pragma GCC diagnostic pop

// ---- The fog's AVX2 rows (processors without AVX-512) ----------------------------------------

// Fills g_FogColumns like fogMakeColumns, one column at a time in the same float steps (the
// permute window stays unused: the AVX2 rows gather their texels); false when the memory is
// missing.
bool fogMakeColumnsPlain(const MP_FilterJobContext& c) {
    FogColumns& k = g_FogColumns;
    const size_t w = c.width;
    if (!fogSizeColumns(w, true)) return false;
    const float x1 = c.f[0], DX = c.f[4], DY = c.f[5], inv = c.f[6], texScale = c.f[13];
    const bool finite = std::isfinite(x1) && std::isfinite(c.f[1]) && std::isfinite(DX) && std::isfinite(DY) &&
                        std::isfinite(inv);
    k.level = finite && DY == 0.0f;
    k.separable = k.level || (finite && DX == 0.0f);
    k.windowed = false;
    bool notFinite = false;
    float exxMax = 0.0f;
    for (size_t x = 0; x < w; ++x) {
        const float xs = (float)x;
        const float nx = xs / (float)w;
        const float across = (nx - x1) * DX;
        float ex = (x1 + 0.0f) - nx;
        if (k.level) {
            const float pr = (across + 0.0f) * inv;
            notFinite = notFinite || !std::isfinite(pr);
            ex = (x1 + pr * DX) - nx;
        }
        const float tx = xs * texScale;
        const float fl = std::floor(tx);
        // Positions outside the texture (never with the driver's scale) leave the run to the
        // plain path.
        if (!(tx >= 0.0f) || !(fl < (float)c.i[0])) return true;
        const int i0 = (int)fl, wx = (int)((tx - fl) * 16384.0f);
        const float exx = ex * ex;
        // The vector maximum's rule: the second operand unless the first is greater.
        exxMax = exxMax > exx ? exxMax : exx;
        k.nx[x] = nx;
        k.across[x] = across;
        k.exx[x] = exx;
        k.texel[x] = i0 | (i0 + 1) << 16;
        k.weights[x] = (16384 - wx) | wx << 16;
        const unsigned b = 2u * (unsigned)i0;
        k.bytes[x] = (int)((b & 255) | ((b + 1) & 255) << 8 | ((b + 2) & 255) << 16 | ((b + 3) & 255) << 24);
    }
    k.exxMax = exxMax;
    k.separable = k.separable && !notFinite;
    k.safe = fogSafeMix(c);
    k.ready = true;
    return true;
}

#define FOG_AVX2 __attribute__((target("avx2")))

// The texel row of row y as fogTexelRow makes it, with AVX2, sixteen entries a step: both rows'
// greens side by side in each 32-bit lane (unpacked within each 128-bit lane), weighted by one
// multiply-add, packed back.
FOG_AVX2 void fogTexelRowAVX2(const MP_FilterJobContext& c, float fy, u16* row) {
    const int tw = c.i[0];
    const u8* tex = reinterpret_cast<const u8*>(c.aux);
    int y0, y1, wy;
    mp_sampler_detail::wrapPair(fy * c.f[14], c.i[1], &y0, &y1, &wy);
    const u8* t0 = tex + (size_t)y0 * tw * 3;
    const u8* t1 = tex + (size_t)y1 * tw * 3;
    const __m256i weights = _mm256_set1_epi32((16384 - wy) | (wy << 16)), sign = _mm256_set1_epi16((short)0x8000);
    int i = 0;
    for (; i + 16 <= tw; i += 16) {
        const __m256i g0 = MP_Avx2Greens16(t0 + 3 * i), g1 = MP_Avx2Greens16(t1 + 3 * i);
        const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(g0, g1), weights), 6);
        const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(g0, g1), weights), 6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_xor_si256(_mm256_packus_epi32(lo, hi), sign));
    }
    for (; i < tw; ++i) row[i] = (u16)(((t0[3 * i + 1] * (16384 - wy) + t1[3 * i + 1] * wy) >> 6) ^ 0x8000);
    row[tw] = row[0];
    std::memset(row + tw + 1, 0, (size_t)(64 - 1) * sizeof(u16));
}

// A per-column table's entries of columns x..x+15 (p at x) in the lane order of the widened
// halves of MP_Avx2LoadRGB48x16: columns 0..3 and 8..11 (`second` false), 4..7 and 12..15 (true).
MP_AVX2 __m256i fogColumnHalves(const int* p, bool second) {
    const int* q = p + (second ? 4 : 0);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 8)), 1);
}
MP_AVX2 __m256 fogColumnHalves(const float* p, bool second) {
    const float* q = p + (second ? 4 : 0);
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(q)), _mm_loadu_ps(q + 8), 1);
}

// Row y from column x to `end`, eight pixels at a time with AVX2, as fogRowLanes does them;
// returns the pixels done (the rest go one by one).
template <FogDistance Distance, bool Safe>
FOG_AVX2 size_t fogRowLanesAVX2(const MP_FilterJobContext& c, u32 y, float rowSquare, const float col[3],
                                const u16* in, u16* out, u16* texRow, size_t x, size_t end) {
    const FogColumns& k = g_FogColumns;
    const float fy = (float)y;
    bool paired = false;  // the row's texels, made when the first block needs them
    const Params* p = c.params;
    const float ny = fy / (float)c.height;
    const __m256 vx1 = _mm256_set1_ps(c.f[0]), vdx = _mm256_set1_ps(c.f[4]), vdy = _mm256_set1_ps(c.f[5]);
    const __m256 rowTerm = _mm256_set1_ps((ny - c.f[1]) * c.f[5]), vny = _mm256_set1_ps(ny);
    const __m256 vy1 = _mm256_set1_ps(c.f[1]), inv = _mm256_set1_ps(c.f[6]), band = _mm256_set1_ps(c.f[7]);
    const __m256 one = _mm256_set1_ps(1.0f), rowSq = _mm256_set1_ps(rowSquare);
    const __m256 lumr = _mm256_set1_ps(p->lumr), lumg = _mm256_set1_ps(p->lumg), lumb = _mm256_set1_ps(p->lumb);
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), hold = _mm256_set1_ps(c.f[9]);
    const __m256 density = _mm256_set1_ps(c.f[8]), texScale = _mm256_set1_ps(mp_sampler_detail::kInv65535);
    // The colour in the samples' order of three vectors of eight.
    const __m256 colv[3] = {_mm256_setr_ps(col[0], col[1], col[2], col[0], col[1], col[2], col[0], col[1]),
                            _mm256_setr_ps(col[2], col[0], col[1], col[2], col[0], col[1], col[2], col[0]),
                            _mm256_setr_ps(col[1], col[2], col[0], col[1], col[2], col[0], col[1], col[2])};
    const __m256i bias = _mm256_set1_epi32(1 << 29), low = _mm256_set1_epi32(0xFFFF);
    const __m256 rowDistance = _mm256_mul_ps(_mm256_sqrt_ps(rowSq), band);
    const __m256 rowFade = _mm256_sub_ps(one, _mm256_mul_ps(rowDistance, rowDistance));
    // Sixteen pixels a step with each channel in lanes of its own (MP_Avx2LoadRGB48x16's order:
    // pixels 0..3, 8..11 in the first vector of a channel, 4..7, 12..15 in the second), so the
    // mix needs no spreading of the fog over the samples and the luminance no gathering of the
    // channels across the 128-bit halves; every lane takes the eight-pixel steps' float
    // operations, so the samples are theirs.
    const bool rowOutside = _mm256_movemask_ps(_mm256_cmp_ps(rowDistance, one, _CMP_GE_OQ)) == 0xFF;
    const __m256 colr = _mm256_set1_ps(col[0]), colg = _mm256_set1_ps(col[1]), colb = _mm256_set1_ps(col[2]);
    // Equal bits give equal products.
    const bool grey =
        std::memcmp(&col[0], &col[1], sizeof(float)) == 0 && std::memcmp(&col[0], &col[2], sizeof(float)) == 0;
    for (; x + 16 <= end; x += 16) {
        const u16* src = in + x * 3;
        u16* dst = out + x * 3;
        MP_Avx2ReadAhead16(src, dst);
        __m256 fade[2], outside[2];
        for (int h = 0; h < 2; ++h) {
            __m256 d;
            if constexpr (Distance == FogDistance::RowConstant) {
                d = rowDistance;
                fade[h] = rowFade;
            } else if constexpr (Distance == FogDistance::Separable) {
                d = _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(fogColumnHalves(k.exx.data() + x, h), rowSq)), band);
            } else {
                const __m256 nx = fogColumnHalves(k.nx.data() + x, h);
                const __m256 pr =
                    _mm256_mul_ps(_mm256_add_ps(fogColumnHalves(k.across.data() + x, h), rowTerm), inv);
                const __m256 ex = _mm256_sub_ps(_mm256_add_ps(vx1, _mm256_mul_ps(pr, vdx)), nx);
                const __m256 ey = _mm256_sub_ps(_mm256_add_ps(vy1, _mm256_mul_ps(pr, vdy)), vny);
                d = _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey))), band);
            }
            if constexpr (Distance != FogDistance::RowConstant) fade[h] = _mm256_sub_ps(one, _mm256_mul_ps(d, d));
            outside[h] = _mm256_cmp_ps(d, one, _CMP_GE_OQ);
        }
        // A row-constant distance puts every pixel of the row on the same side of the band's edge
        // (the row's pixels in the band go through the mix without a lane kept).
        const bool allOutside = Distance == FogDistance::RowConstant
                                    ? rowOutside
                                    : (_mm256_movemask_ps(outside[0]) & _mm256_movemask_ps(outside[1])) == 0xFF;
        if (allOutside) {
            if (out != in) std::memcpy(dst, src, 96);
            continue;
        }
        if (!paired) fogTexelRowAVX2(c, fy, texRow), paired = true;
        // The texels as in the eight-pixel steps, from one window of eight entries when the
        // sixteen columns' pairs lie in it, else gathered.
        const int first = k.texel[x] & 0xFFFF, last = k.texel[x + 15] & 0xFFFF;
        const bool window = last >= first && last - first < 7;
        const __m256i win =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texRow + first)));
        const __m256i firstBytes = _mm256_set1_epi8((char)(2 * first));
        __m256i rgb[3];
        MP_Avx2LoadRGB48x16(src, &rgb[0], &rgb[1], &rgb[2]);
        const __m256i zero = _mm256_setzero_si256();
        __m256i o[3][2];
        for (int h = 0; h < 2; ++h) {
            __m256i ab;
            if (window) {
                ab = _mm256_shuffle_epi8(win, _mm256_sub_epi8(fogColumnHalves(k.bytes.data() + x, h), firstBytes));
            } else {
                ab = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texRow),
                                            _mm256_and_si256(fogColumnHalves(k.texel.data() + x, h), low), 2);
            }
            const __m256i t = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_madd_epi16(ab, fogColumnHalves(k.weights.data() + x, h)), bias), 14);
            const __m256 tf = _mm256_mul_ps(_mm256_cvtepi32_ps(t), texScale);
            __m256i v[3];
            __m256 sf[3];
            for (int j = 0; j < 3; ++j) {
                v[j] = h ? _mm256_unpackhi_epi16(rgb[j], zero) : _mm256_unpacklo_epi16(rgb[j], zero);
                sf[j] = _mm256_cvtepi32_ps(v[j]);
            }
            const __m256 rg = _mm256_add_ps(_mm256_mul_ps(sf[0], lumr), _mm256_mul_ps(sf[1], lumg));
            const __m256 lum = _mm256_mul_ps(_mm256_add_ps(rg, _mm256_mul_ps(sf[2], lumb)), scale);
            __m256 fog = _mm256_mul_ps(
                _mm256_mul_ps(_mm256_mul_ps(tf, _mm256_sub_ps(one, _mm256_mul_ps(lum, hold))), fade[h]), density);
            if constexpr (Safe && Distance != FogDistance::RowConstant) fog = _mm256_andnot_ps(outside[h], fog);
            const __m256 keep = _mm256_sub_ps(one, fog);
            // A grey colour's three products with the fog are one.
            __m256 tinted[3];
            tinted[0] = _mm256_mul_ps(fog, colr);
            if (grey) {
                tinted[1] = tinted[2] = tinted[0];
            } else {
                tinted[1] = _mm256_mul_ps(fog, colg);
                tinted[2] = _mm256_mul_ps(fog, colb);
            }
            for (int j = 0; j < 3; ++j) {
                const __m256 e = _mm256_add_ps(_mm256_mul_ps(keep, sf[j]), tinted[j]);
                if constexpr (Safe) {
                    o[j][h] = _mm256_cvttps_epi32(e);
                } else {
                    const __m256 ec = _mm256_min_ps(_mm256_max_ps(e, _mm256_setzero_ps()), _mm256_set1_ps(65535.0f));
                    o[j][h] = _mm256_cvttps_epi32(ec);
                    if constexpr (Distance != FogDistance::RowConstant)
                        o[j][h] = _mm256_blendv_epi8(o[j][h], v[j], _mm256_castps_si256(outside[h]));
                }
            }
        }
        MP_Avx2StoreRGB48x16(dst, o[0][0], o[0][1], o[1][0], o[1][1], o[2][0], o[2][1]);
    }
    // The last pixels of the row (fewer than eight) as one block ending at the row's end, which
    // makes some pixels before them again: every pixel's samples come from its source pixel and
    // column alone, so those get the same samples, and pixels before the band's first column
    // (outside it) get their own samples back. With two buffers only (the fog's runs in place
    // write to the frame's output block).
    bool closing = false;
    for (;; x += 8) {
        if (x + 8 > end) {
            if (closing || x >= end || out == in || end < 8) break;
            x = end - 8;
            closing = true;
        }
        const u16* src = in + x * 3;
        u16* dst = out + x * 3;
        __m256 d, fade;
        if constexpr (Distance == FogDistance::RowConstant) {
            d = rowDistance;
            fade = rowFade;
        } else if constexpr (Distance == FogDistance::Separable) {
            d = _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_loadu_ps(k.exx.data() + x), rowSq)), band);
        } else {
            const __m256 nx = _mm256_loadu_ps(k.nx.data() + x);
            const __m256 pr = _mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(k.across.data() + x), rowTerm), inv);
            const __m256 ex = _mm256_sub_ps(_mm256_add_ps(vx1, _mm256_mul_ps(pr, vdx)), nx);
            const __m256 ey = _mm256_sub_ps(_mm256_add_ps(vy1, _mm256_mul_ps(pr, vdy)), vny);
            d = _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey))), band);
        }
        if constexpr (Distance != FogDistance::RowConstant) fade = _mm256_sub_ps(one, _mm256_mul_ps(d, d));
        const __m256 outside = _mm256_cmp_ps(d, one, _CMP_GE_OQ);
        if (_mm256_movemask_ps(outside) == 0xFF) {
            if (out != in) std::memcpy(dst, src, 48);
            continue;
        }
        if (!paired) fogTexelRowAVX2(c, fy, texRow), paired = true;
        // Both texels of each column in one 32-bit lane, weighted in one multiply-add. The texture
        // columns rise with x: where the eight columns' pairs lie within eight entries from the
        // first's, they come from one byte shuffle of those (a gather costs about ten times
        // more here), else they are gathered.
        const int first = k.texel[x] & 0xFFFF, last = k.texel[x + 7] & 0xFFFF;
        __m256i ab;
        if (last >= first && last - first < 7) {
            const __m256i win =
                _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texRow + first)));
            const __m256i ctrl = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(k.bytes.data() + x)),
                                                 _mm256_set1_epi8((char)(2 * first)));
            ab = _mm256_shuffle_epi8(win, ctrl);
        } else {
            const __m256i i0 =
                _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(k.texel.data() + x)), low);
            ab = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texRow), i0, 2);
        }
        const __m256i t = _mm256_srai_epi32(
            _mm256_add_epi32(
                _mm256_madd_epi16(ab, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k.weights.data() + x))),
                bias),
            14);
        const __m256 tf = _mm256_mul_ps(_mm256_cvtepi32_ps(t), texScale);
        // The 24 samples in their stored order (three vectors of eight), and each channel picked
        // out of them by two blends and a permute.
        __m256i v[3];
        __m256 s[3];
        for (int j = 0; j < 3; ++j) {
            v[j] = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8 * j)));
            s[j] = _mm256_cvtepi32_ps(v[j]);
        }
        const __m256 r = _mm256_permutevar8x32_ps(_mm256_blend_ps(_mm256_blend_ps(s[0], s[1], 0x92), s[2], 0x24),
                                                  _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
        const __m256 g = _mm256_permutevar8x32_ps(_mm256_blend_ps(_mm256_blend_ps(s[0], s[1], 0x24), s[2], 0x49),
                                                  _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6));
        const __m256 b = _mm256_permutevar8x32_ps(_mm256_blend_ps(_mm256_blend_ps(s[0], s[1], 0x49), s[2], 0x92),
                                                  _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
        const __m256 rg = _mm256_add_ps(_mm256_mul_ps(r, lumr), _mm256_mul_ps(g, lumg));
        const __m256 lum = _mm256_mul_ps(_mm256_add_ps(rg, _mm256_mul_ps(b, lumb)), scale);
        __m256 fog = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(tf, _mm256_sub_ps(one, _mm256_mul_ps(lum, hold))), fade),
                                   density);
        // Outside the band the fog is 0 (safe), which gives the pixel back, or the sample is kept.
        if constexpr (Safe) fog = _mm256_andnot_ps(outside, fog);
        // The mix in the samples' order: each pixel's fog spread over its three samples.
        const __m256i spread[3] = {_mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2), _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5),
                                   _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7)};
        __m256i o[3];
        for (int j = 0; j < 3; ++j) {
            const __m256 f = _mm256_permutevar8x32_ps(fog, spread[j]);
            const __m256 e = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(one, f), s[j]), _mm256_mul_ps(f, colv[j]));
            if constexpr (Safe) {
                o[j] = _mm256_cvttps_epi32(e);
            } else {
                // The plain clamp: 0 at or below 0 and for a NaN (the maximum gives its second
                // operand then), 65535 at or above 65535.
                const __m256 ec = _mm256_min_ps(_mm256_max_ps(e, _mm256_setzero_ps()), _mm256_set1_ps(65535.0f));
                const __m256 kept = _mm256_permutevar8x32_ps(outside, spread[j]);
                o[j] = _mm256_blendv_epi8(_mm256_cvttps_epi32(ec), v[j], _mm256_castps_si256(kept));
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                            _mm256_permute4x64_epi64(_mm256_packus_epi32(o[0], o[1]), 0xD8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16),
                         _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi32(o[2], o[2]), 0xD8)));
    }
    return x;
}

// The line's terms of fogRowSpan, made once per run by the driver (fogMakeSpan).
struct FogSpan {
    bool bounded = false;  // else every row is taken whole
    bool flat = false;     // the distance does not change along a row: A alone decides
    double cy = 0.0, cx = 0.0, invHeight = 0.0, y1 = 0.0, invB = 0.0, r = 0.0;
};
FogSpan g_FogSpan;

// Fills g_FogSpan for the prepared context c.
void fogMakeSpan(const MP_FilterJobContext& c) {
    FogSpan& s = g_FogSpan;
    s = FogSpan{};
    const size_t w = c.width;
    const double x1 = c.f[0], y1 = c.f[1], DX = c.f[4], DY = c.f[5], band = c.f[7];
    const double len2 = DX * DX + DY * DY;
    if (!(band > 0.0) || !(len2 >= 1e-6) || !(std::fabs(x1) <= 4.0 && std::fabs(y1) <= 4.0 &&
                                                std::fabs(DX) <= 8.0 && std::fabs(DY) <= 8.0))
        return;
    // Signed distance A + B x in picture units with A = cx + (y / height - y1) cy, and the
    // distance beyond which a pixel is surely outside.
    const double len = std::sqrt(len2);
    const double B = -DY / (len * (double)w);
    s.bounded = true;
    s.cx = x1 * DY / len;
    s.cy = DX / len;
    s.invHeight = 1.0 / (double)c.height;
    s.y1 = y1;
    s.r = 1.01 / band;
    s.flat = std::fabs(B) * (double)w < 1e-9;
    if (!s.flat) s.invB = 1.0 / B;
}

// The columns [*lo, *hi) of row y that may lie in the band: the pixels outside are at least a
// hundredth of the band's half width beyond its edge (in exact arithmetic the distance from a
// line is an affine function of x along a row; the margin covers the float rounding of
// fogDistance, and the few rounding steps of the terms here, many times over), so they keep
// their value. The whole row when the line is too short or too far out for that bound.
void fogRowSpan(const MP_FilterJobContext& c, u32 y, size_t* lo, size_t* hi) {
    const FogSpan& s = g_FogSpan;
    const size_t w = c.width;
    *lo = 0;
    *hi = w;
    if (!s.bounded) return;
    const double A = s.cx + ((double)y * s.invHeight - s.y1) * s.cy;
    if (s.flat) {
        if (std::fabs(A) >= s.r + 1e-6) *hi = 0;
        return;
    }
    double a = (-s.r - A) * s.invB, b = (s.r - A) * s.invB;
    if (a > b) std::swap(a, b);
    const double first = std::floor(a) - 1.0, last = std::ceil(b) + 2.0;
    *lo = first <= 0.0 ? 0 : (first >= (double)w ? w : (size_t)first);
    *hi = last <= 0.0 ? 0 : (last >= (double)w ? w : (size_t)last);
    if (*hi < *lo) *hi = *lo;
}

// Row y's part of the squared distance of a level or upright line (the column's is
// FogColumns::exx); false when the row's projection is not finite, which leaves the row to the
// general lanes.
bool fogRowSquare(const MP_FilterJobContext& c, u32 y, float* square) {
    const float ny = (float)y / (float)c.height, y1 = c.f[1], DY = c.f[5];
    float ey = y1 + 0.0f - ny;
    if (!g_FogColumns.level) {
        const float pr = ((ny - y1) * DY + 0.0f) * c.f[6];
        if (!std::isfinite(pr)) return false;
        ey = y1 + pr * DY - ny;
    }
    *square = ey * ey;
    return true;
}

// Largest piece of rows outside the band copied at once, in samples (half a megabyte).
constexpr size_t kFogCopyPiece = 256 * 1024;
void fogRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const FogColumns& k = g_FogColumns;
    const size_t w = c.width;
    const float col[3] = {c.f[10] * 65535.0f, c.f[11] * 65535.0f, c.f[12] * 65535.0f};
    const bool wide = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    const bool lanes = wide && c.i[0] <= kFogLaneTexels && k.ready;
    const bool avx2 = MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && c.i[0] <= kFogLaneTexels && k.ready;
    alignas(64) u16 texRow[kFogLaneTexels + 64];
    // With two buffers the pixels outside the band are copied as they come, the end of one row
    // and the start of the next as one piece: the band's samples [copied, ..) not yet written.
    // Plain stores, as the buffer copy's: the output stays in the caches where it fits, and
    // stores past the caches measured slower on both picture sizes.
    size_t copied = (size_t)job.ystart * w * 3;
    const auto copyTo = [&](size_t end) {
        if (end > copied) std::memcpy(c.destination + copied, c.source + copied, (end - copied) * sizeof(u16));
        copied = end;
    };
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        size_t lo, hi;
        fogRowSpan(c, y, &lo, &hi);
        // A row wholly outside the band joins the piece still to be copied, up to pieces of
        // kFogCopyPiece samples: one copy a row measured several hundredths slower for the whole
        // fog of a 2 MP picture, and pieces of whole bands (megabytes) slower on 24 MP.
        if (lo >= hi) {
            if (out != in && (size_t)(y + 1) * w * 3 - copied > kFogCopyPiece) copyTo((size_t)(y + 1) * w * 3);
            continue;
        }
        if (out != in) {
            copyTo((size_t)y * w * 3 + lo * 3);
            copied = (size_t)y * w * 3 + hi * 3;
        }
        size_t x0 = lo;
        if (lanes) {
            float square = 0.0f;
            const bool separable = k.separable && fogRowSquare(c, y, &square);
            using D = FogDistance;
            const bool constant = separable && k.exxMax + square == square;
            const auto run = [&](auto lanes) { x0 = lanes(c, y, square, col, in, out, texRow, lo, hi); };
            if (constant && k.safe) run(fogRowLanes<D::RowConstant, true>);
            else if (constant) run(fogRowLanes<D::RowConstant, false>);
            else if (separable && k.safe) run(fogRowLanes<D::Separable, true>);
            else if (separable) run(fogRowLanes<D::Separable, false>);
            else if (k.safe) run(fogRowLanes<D::General, true>);
            else run(fogRowLanes<D::General, false>);
        } else if (avx2) {
            float square = 0.0f;
            const bool separable = k.separable && fogRowSquare(c, y, &square);
            using D = FogDistance;
            const bool constant = separable && k.exxMax + square == square;
            const auto run = [&](auto lanes) { x0 = lanes(c, y, square, col, in, out, texRow, lo, hi); };
            if (constant && k.safe) run(fogRowLanesAVX2<D::RowConstant, true>);
            else if (constant) run(fogRowLanesAVX2<D::RowConstant, false>);
            else if (separable && k.safe) run(fogRowLanesAVX2<D::Separable, true>);
            else if (separable) run(fogRowLanesAVX2<D::Separable, false>);
            else if (k.safe) run(fogRowLanesAVX2<D::General, true>);
            else run(fogRowLanesAVX2<D::General, false>);
        }
        for (size_t x = x0; x < hi; ++x) fogPixel(c, (float)x, (float)y, col, in + x * 3, out + x * 3);
    }
    if (c.destination != c.source) copyTo((size_t)job.yend * w * 3);
}

struct Fog : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr MP_TaskFunc simpleWorker = fogRows;
    // The band's rows cost many times the copied ones and lie together: small bands keep every
    // thread busy to the end.
    static constexpr int bandsPerThread = 16;
    static int prepare(MP_FilterJobContext& c, Params*, void*);
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        const size_t i = (size_t)(in - c.source) / 3;
        const size_t row = i / c.width;
        const float x = (float)(i - row * c.width), y = (float)row;
        const float d = MP_MinF(fogDistance(c, x, y), 1.0f);
        const float fog = fogAmount(c, x, y, d, in);
        for (int k = 0; k < 3; ++k) f[k] = (1.0f - fog) * s[k] + fog * c.f[10 + k];
    }
};
// The prepared context of the running fog (the point-filter frame copies it into the job).
MP_FilterJobContext g_FogSetup;
int Fog::prepare(MP_FilterJobContext& c, Params*, void*) {
    for (int k = 0; k < 16; ++k) c.f[k] = g_FogSetup.f[k];
    c.i[0] = g_FogSetup.i[0];
    c.i[1] = g_FogSetup.i[1];
    c.aux = g_FogSetup.aux;
    return MP_SUCCESS;
}

}  // namespace

int MP_calcPixelReflection(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 5, 4);
    // Every row may read any row above it: with one buffer the result goes to the frame's
    // output block first; with two it goes straight into the destination.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = dst;
    if (!direct && !(out = scope.output(width, height))) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.f[0] = MP_FrameClamp01(params->p[0][0]);
    c.f[1] = 2.0f * params->p[1][0] + 0.5f;
    c.f[2] = params->p[2][0];
    c.f[3] = params->p[3][1] * (float)height;
    c.f[4] = MP_GetVideoPosInSeconds();
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const MP_TaskFunc worker =
        MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? reflectionBlendWorker : reflectionRowsWorker;
    // Sixteen bands per thread: the mirrored rows below the horizon cost about twice the rows
    // above it, and with four bands per thread a thread slowed by other work on the machine
    // could leave the other one waiting for a whole dear band at the end (runs alternated in one
    // process, 2 MP on two threads: up to a tenth faster while other cores were busy, within a
    // hundredth on a quiet machine).
    if (direct) return MP_FrameCompletePasses(worker, params, height, false, 8, kReflectionBandsPerThread);
    rc = MP_FrameRowPasses(worker, params, height, 8);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelTiltFog(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int slot = 520 + std::clamp((int)(params->p[0][0] * 7.0f + 0.05f), 0, 7);
    const u8* tex = static_cast<const u8*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    // A slot without an 8-bit RGB texture counts as empty: no fog, the picture as it was.
    if (!tex || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 3) {
        if (src != dst) MP_MT_CopyRGB48(src, dst, width, height);
        return MP_SUCCESS;
    }
    MP_FilterJobContext& g = g_FogSetup;
    g = MP_FilterJobContext{};
    const float* line = params->p[4];
    g.f[0] = line[0];
    g.f[1] = line[1];
    g.f[2] = line[2];
    g.f[3] = line[3];
    g.f[4] = line[2] - line[0];
    g.f[5] = line[3] - line[1];
    const float len2 = g.f[4] * g.f[4] + g.f[5] * g.f[5];
    g.f[6] = 1.0f / (len2 == 0.0f ? 0.001f : len2);
    g.f[7] = 2.0f * (4.0f - 4.0f * params->p[1][0]);
    g.f[8] = params->p[2][0];
    g.f[9] = params->p[3][0];
    g.f[10] = params->p[5][2];
    g.f[11] = params->p[5][3];
    g.f[12] = params->p[5][4];
    g.f[13] = (float)(tw - 1) / (float)width;
    g.f[14] = (float)(th - 1) / (float)height;
    g.i[0] = tw;
    g.i[1] = th;
    g.aux = reinterpret_cast<const u16*>(tex);
    g.width = (u32)width;
    g.height = (u32)height;
    g.params = params;
    fogMakeSpan(g);
    g_FogColumns.ready = false;
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && tw <= kFogLaneTexels && !fogMakeColumns(g))
        return MP_OUTOFMEMORY;
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && tw <= kFogLaneTexels && !fogMakeColumnsPlain(g))
        return MP_OUTOFMEMORY;
    return MP_RunPointFilter<Fog>(width, height, src, dst, params);
}
