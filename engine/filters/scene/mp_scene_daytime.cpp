// Time of day: the light of a chosen hour. Two hourly tables give a tone exponent and a light
// colour; the level of the picture is first normalised by a power of its mean luminance, then
// the complement of the light colour and the tone power are applied in 14- and 15-bit fixed
// point, weighted by a masking curve of the level-adjusted luminance.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_sampler_lanes.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"
#include "framework/mp_spline.h"

namespace {

// Hourly keys, entry 24 repeating entry 23 so that the interpolation needs no wrap.
constexpr float kDaytimeTone[25] = {0.0f,  0.08f, 0.15f, 0.3f,  0.55f, 0.7f, 0.8f, 0.86f, 0.92f,
                                    0.95f, 0.98f, 1.01f, 1.0f,  0.98f, 0.95f, 0.91f, 0.86f, 0.8f,
                                    0.7f,  0.55f, 0.3f,  0.15f, 0.08f, 0.0f,  0.0f};
constexpr float kDaytimeColour[25] = {0.25f, 0.25f, 0.26f, 0.28f,   0.32f,   0.38f, 0.43f, 0.42f, 0.41f,
                                      0.38f, 0.36f, 0.3538f, 0.3538f, 0.36f, 0.38f, 0.41f, 0.43f, 0.45f,
                                      0.35f, 0.31f, 0.28f, 0.26f,   0.25f,   0.25f, 0.25f};

// Weight (15 bits, clamped to 0..32767) and tone tables of the running operation, and one table
// per channel holding the level-adjusted sample (low 16 bits) and the tone of its colour-shifted
// value (high 16 bits): the pixels use only the truncated level, and the colour shift and the tone
// depend on that level alone, so a pixel reads one entry per channel and the weight. Two weight
// entries more: the wide worker reads 32 bits at an entry.
u16 g_DaytimeWeight[65536 + 2];
u16 g_DaytimeTone[65536];
u32 g_DaytimeChannel[3][65536];
// The weight every luminance gets when the masking curve gives them all the same one (-1 when
// they differ): then a pixel's channel depends on its own sample alone, and the channel's output
// for every sample is one table entry.
int g_DaytimeFlatWeight = -1;
u16 g_DaytimeOut[3][65536];

inline int daytimeClamp16(int v) { return v < 0 ? 0 : (v > 65535 ? 65535 : v); }

// Context fields: f[0] gamma, f[1] level; i[0..2] fr, fg, fb, i[3] fm, i[4..6] lr, lg, lb (all
// 14-bit factors).
void daytimeTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float* q = job.params->p[1];
    const float gamma = c.f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        const i32 w = (i32)(MP_cubicSpline(x, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9],
                                           q[11], 1) *
                            32767.0f);
        g_DaytimeWeight[i] = (u16)std::clamp(w, 0, 32767);
        g_DaytimeTone[i] = (u16)std::clamp((i32)(powf(x, gamma) * 65535.0f), 0, 65535);
    }
}

// The weight all entries of the weight table share, or -1.
int daytimeFlatWeight() {
    for (u32 i = 1; i < 65536; ++i)
        if (g_DaytimeWeight[i] != g_DaytimeWeight[0]) return -1;
    return g_DaytimeWeight[0];
}

// The channel tables from the tone table (filled by the pass before), and with a flat weight the
// output tables (daytimePixel's mix of the entry).
void daytimeChannelWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float level = c.f[1];
    const i64 w = g_DaytimeFlatWeight;
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const u32 v = (u32)std::clamp((i32)(powf((float)i * MP_SAMPLE_SCALE, level) * 65535.0f), 0, 65535);
        for (int k = 0; k < 3; ++k) {
            const int t = daytimeClamp16((int)(((i64)(c.i[3] - c.i[k] + 16384) * v) >> 14));
            g_DaytimeChannel[k][i] = v | (u32)g_DaytimeTone[t] << 16;
            if (w >= 0)
                g_DaytimeOut[k][i] = (u16)daytimeClamp16((int)(((i64)g_DaytimeTone[t] * w + (32767 - w) * v) >> 15));
        }
    }
}

// The fixed-point pipeline of one pixel.
inline void daytimePixel(const u16* in, const MP_FilterJobContext& c, int out[3]) {
    const u32 ea = g_DaytimeChannel[0][in[0]], eb = g_DaytimeChannel[1][in[1]], ed = g_DaytimeChannel[2][in[2]];
    const int a = (int)(ea & 0xFFFF), b = (int)(eb & 0xFFFF), d = (int)(ed & 0xFFFF);
    const int li = daytimeClamp16((int)(((i64)d * c.i[6] + (i64)b * c.i[5] + (i64)a * c.i[4]) >> 14));
    const i64 w = g_DaytimeWeight[li];
    out[0] = daytimeClamp16((int)(((i64)(ea >> 16) * w + (32767 - w) * a) >> 15));
    out[1] = daytimeClamp16((int)(((i64)(eb >> 16) * w + (32767 - w) * b) >> 15));
    out[2] = daytimeClamp16((int)(((i64)(ed >> 16) * w + (32767 - w) * d) >> 15));
}

// Whether daytimePixel's products fit 32 bits: luminance weights not negative with a sum of at
// most 16384 (then the clamp of the luminance below 0 is idle).
bool daytimeFitsLanes(const MP_FilterJobContext& c) {
    for (int k = 0; k < 3; ++k)
        if (c.i[4 + k] < 0) return false;
    return (i64)c.i[4] + c.i[5] + c.i[6] <= 16384;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// table[s[0]], table[s[3]], .., table[s[45]]: one channel's entries of sixteen RGB48 pixels by
// sixteen scalar loads, which here cost about half a sixteen-lane gather.
MP_SAMPLER_AVX512 inline __m512i daytimeChannelLoads16(const u32* table, const u16* s) {
    const __m256i lo = _mm256_setr_epi32((int)table[s[0]], (int)table[s[3]], (int)table[s[6]], (int)table[s[9]],
                                         (int)table[s[12]], (int)table[s[15]], (int)table[s[18]], (int)table[s[21]]);
    const __m256i hi = _mm256_setr_epi32((int)table[s[24]], (int)table[s[27]], (int)table[s[30]], (int)table[s[33]],
                                         (int)table[s[36]], (int)table[s[39]], (int)table[s[42]], (int)table[s[45]]);
    return _mm512_inserti32x8(_mm512_castsi256_si512(lo), hi, 1);
}

// The weights of sixteen luminances (0..65535) by scalar loads.
MP_SAMPLER_AVX512 inline __m512i daytimeWeightLoads16(__m512i li) {
    alignas(64) u32 i[16];
    _mm512_store_si512(i, li);
    const u16* t = g_DaytimeWeight;
    const __m256i lo = _mm256_setr_epi32(t[i[0]], t[i[1]], t[i[2]], t[i[3]], t[i[4]], t[i[5]], t[i[6]], t[i[7]]);
    const __m256i hi =
        _mm256_setr_epi32(t[i[8]], t[i[9]], t[i[10]], t[i[11]], t[i[12]], t[i[13]], t[i[14]], t[i[15]]);
    return _mm512_inserti32x8(_mm512_castsi256_si512(lo), hi, 1);
}

// table[s[0]], table[s[3]], .., table[s[45]] of a 16-bit table, by scalar loads.
MP_SAMPLER_AVX512 inline __m512i daytimeOutLoads16(const u16* t, const u16* s) {
    const __m256i lo = _mm256_setr_epi32(t[s[0]], t[s[3]], t[s[6]], t[s[9]], t[s[12]], t[s[15]], t[s[18]], t[s[21]]);
    const __m256i hi =
        _mm256_setr_epi32(t[s[24]], t[s[27]], t[s[30]], t[s[33]], t[s[36]], t[s[39]], t[s[42]], t[s[45]]);
    return _mm512_inserti32x8(_mm512_castsi256_si512(lo), hi, 1);
}

// The output of sixteen pixels under a flat weight: one entry of each channel's output table.
MP_SAMPLER_AVX512 void daytimeFlatPixels16(const u16* in, u16* out) {
    const __m512i r = daytimeOutLoads16(g_DaytimeOut[0], in), g = daytimeOutLoads16(g_DaytimeOut[1], in + 1),
                  b = daytimeOutLoads16(g_DaytimeOut[2], in + 2);
    MP_StoreRGB48x16(out, r, g, b);
}

// daytimePixel for sixteen pixels, lane by lane in 32-bit integers (daytimeFitsLanes holds).
MP_SAMPLER_AVX512 void daytimePixels16(const MP_FilterJobContext& c, const u16* in, u16* out) {
    __m512i e[3], lv[3], o[3];
    const __m512i top = _mm512_set1_epi32(65535);
    __m512i li = _mm512_setzero_si512();
    for (int k = 2; k >= 0; --k) {
        e[k] = daytimeChannelLoads16(g_DaytimeChannel[k], in + k);
        lv[k] = _mm512_and_si512(e[k], top);
        li = _mm512_add_epi32(li, _mm512_mullo_epi32(lv[k], _mm512_set1_epi32(c.i[4 + k])));
    }
    li = _mm512_min_epi32(_mm512_srai_epi32(li, 14), top);
    const __m512i w = daytimeWeightLoads16(li);
    const __m512i w1 = _mm512_sub_epi32(_mm512_set1_epi32(32767), w);
    for (int k = 0; k < 3; ++k) {
        const __m512i tone = _mm512_srli_epi32(e[k], 16);
        o[k] = _mm512_min_epi32(
            _mm512_srai_epi32(_mm512_add_epi32(_mm512_mullo_epi32(tone, w), _mm512_mullo_epi32(w1, lv[k])), 15), top);
    }
    MP_StoreRGB48x16(out, o[0], o[1], o[2]);
}
#pragma GCC diagnostic pop

void daytimeRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    const bool avx512 = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    const bool wide = avx512 && daytimeFitsLanes(c);
    const bool flat = g_DaytimeFlatWeight >= 0;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        if (flat) {
            // Each sample read before it is written, so in place is safe.
            size_t x = 0;
            if (avx512)
                for (; x + 16 <= w; x += 16, in += 48, out += 48) daytimeFlatPixels16(in, out);
            for (; x < w; ++x, in += 3, out += 3) {
                const u16 r = g_DaytimeOut[0][in[0]], g = g_DaytimeOut[1][in[1]], b = g_DaytimeOut[2][in[2]];
                out[0] = r;
                out[1] = g;
                out[2] = b;
            }
            continue;
        }
        size_t x = 0;
        if (wide)
            for (; x + 16 <= w; x += 16, in += 48, out += 48) daytimePixels16(c, in, out);
        for (; x < w; ++x, in += 3, out += 3) {
            int v[3];
            daytimePixel(in, c, v);
            out[0] = (u16)v[0];
            out[1] = (u16)v[1];
            out[2] = (u16)v[2];
        }
    }
}

// Mean luminance: integer luminance sums per band, added exactly whatever the split.
struct DaytimeMeanContext {
    const u16* src;
    size_t width;
    i64 lr, lg, lb;
    std::atomic<u64> sum;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// The sum of the first n - n mod 16 pixels' luminances of a row, sixteen pixels at a time in
// 32-bit lanes (weights not negative with a sum of at most 16384: no product or sum overflows).
MP_SAMPLER_AVX512 u64 daytimeRowSum16(const u16* in, size_t n, const DaytimeMeanContext& m) {
    const __m512i lr = _mm512_set1_epi32((int)m.lr), lg = _mm512_set1_epi32((int)m.lg), lb = _mm512_set1_epi32((int)m.lb);
    __m512i acc = _mm512_setzero_si512();
    for (size_t x = 0; x + 16 <= n; x += 16, in += 48) {
        __m512i v[3];
        MP_LoadRGB48x16(in, v);
        const __m512i l = _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(v[0], lr), _mm512_mullo_epi32(v[1], lg)),
                                           _mm512_mullo_epi32(v[2], lb));
        acc = _mm512_add_epi32(acc, _mm512_srli_epi32(l, 14));
    }
    // Each lane holds at most n / 16 luminances below 65536: below 2^32 for rows under a million
    // pixels; the lanes are added in 64 bits.
    return (u64)_mm512_reduce_add_epi64(_mm512_add_epi64(_mm512_cvtepu32_epi64(_mm512_castsi512_si256(acc)),
                                                         _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(acc, 1))));
}
#pragma GCC diagnostic pop

void daytimeMeanWorker(TaskFuncParams job) {
    DaytimeMeanContext& m = *static_cast<DaytimeMeanContext*>(job.context);
    const bool wide = MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && m.lr >= 0 && m.lg >= 0 && m.lb >= 0 &&
                      m.lr + m.lg + m.lb <= 16384 && m.width < (1u << 20);
    u64 s = 0;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = m.src + (size_t)y * m.width * 3;
        size_t x = 0;
        if (wide) {
            s += daytimeRowSum16(in, m.width, m);
            x = m.width - m.width % 16;
            in += x * 3;
        }
        for (; x < m.width; ++x, in += 3) s += (u64)((in[0] * m.lr + in[1] * m.lg + in[2] * m.lb) >> 14);
    }
    m.sum.fetch_add(s, std::memory_order_relaxed);
}

// The tables of the last run and what they were made from, kept for the next run with the same
// tone, level and masking curve.
MP_KeptTableKey g_DaytimeTableKey;  // gamma, level, the 12 curve entries and fr, fg, fb, fm

const u16* g_DaytimeSource = nullptr;

struct Daytime : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static constexpr MP_TaskFunc simpleWorker = daytimeRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float t = p->p[0][0] * 24.0f * 0.9999f;
        const int i = std::clamp((int)t, 0, 23);
        const float f = t - (float)i;
        const float a = (1.0f - f) * kDaytimeTone[i] + f * kDaytimeTone[i + 1];
        float gamma = (1.0f - 0.5f * a) * 1.99f + 0.005f;
        if (gamma >= 1.0f) gamma = gamma * gamma;
        const float k = (1.0f - f) * kDaytimeColour[i] + f * kDaytimeColour[i + 1];
        float kr = 1.0f, kg = 1.0f, kb = 1.0f;
        MP_CalcKelvinToRGB(k * 15500.0f + 1000.0f, &kr, &kg, &kb);

        DaytimeMeanContext m;
        m.src = g_DaytimeSource;
        m.width = c.width;
        m.lr = (i64)(p->lumr * 16384.0f);
        m.lg = (i64)(p->lumg * 16384.0f);
        m.lb = (i64)(p->lumb * 16384.0f);
        m.sum.store(0);
        TaskFuncParams job{};
        job.params = p;
        job.context = &m;
        int rc = MP_RunBands(daytimeMeanWorker, job, (int)c.height, 1, 0, false);
        if (rc != MP_SUCCESS) return rc;
        const float L = (float)((double)m.sum.load() / ((double)c.width * (double)c.height * 65535.0));
        const float level = (L - 0.5f) * 1.7f + 1.0f;

        c.f[0] = gamma;
        c.f[1] = level;
        c.i[0] = (int)(kr * 16384.0f);
        c.i[1] = (int)(kg * 16384.0f);
        c.i[2] = (int)(kb * 16384.0f);
        c.i[3] = (int)((kr + kg + kb) / 3.0f * 16384.0f);
        c.i[4] = (int)(p->lumr * 16384.0f);
        c.i[5] = (int)(p->lumg * 16384.0f);
        c.i[6] = (int)(p->lumb * 16384.0f);
        float key[18] = {gamma, level};
        std::copy(p->p[1], p->p[1] + 12, key + 2);
        for (int k = 0; k < 4; ++k) key[14 + k] = (float)c.i[k];  // exact: |factor| < 2^24
        if (g_DaytimeTableKey.matches(key, 18)) return MP_SUCCESS;
        g_DaytimeTableKey.clear();
        MP_JobContext = c;
        rc = MP_FrameTablePass(daytimeTableWorker, p, MP_FrameAllThreadJobs());
        if (rc != MP_SUCCESS) return rc;
        g_DaytimeFlatWeight = daytimeFlatWeight();
        rc = MP_FrameTablePass(daytimeChannelWorker, p, MP_FrameAllThreadJobs());
        if (rc == MP_SUCCESS) g_DaytimeTableKey.keep(key, 18);
        return rc;
    }
    static void effect(const MP_FilterJobContext& c, const float*, const u16* in, float f[3]) {
        int v[3];
        daytimePixel(in, c, v);
        for (int k = 0; k < 3; ++k) f[k] = (float)v[k] * MP_SAMPLE_SCALE;
    }
};

}  // namespace

int MP_calcPixelDaytime(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    g_DaytimeSource = src;
    return MP_RunPointFilter<Daytime>(width, height, src, dst, params);
}
