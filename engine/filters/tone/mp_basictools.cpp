// Brightness, contrast and gamma: a point filter whose every step is weighted by the masking
// curve at the pixel's luminance; the gamma curve is a table filled once per run. With a flat
// masking curve (weight 1 at every luminance) each output sample depends on its own source
// sample only, so the run fills one 16-bit table of the whole effect and the rows look it up.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "filters/smooth/mp_smooth.h"
#include "framework/mp_drivers.h"

namespace {

// The sample table of a flat masking curve, kept for the next run with the same exponent,
// brightness, contrast and curve points (only this file writes it; the engine guard keeps runs
// apart). The points decide the curve, so a kept key also says that the curve is flat.
u16 g_basicSamples[65536];
MP_KeptTableKey g_basicKey;  // gamma exponent, brightness, contrast, the 12 curve entries

// Context: f[0] gamma exponent (read by the gamma table worker and the sample table), f[1] brightness, f[2] contrast;
// table the sample table of a flat masking curve (null otherwise).
struct BasicTools : MP_PointFilterDefaults {
    static constexpr int comboSlot = 4;
    static constexpr int geometrySlot = 5;
    // Every worker reads a pixel's samples before it writes them (the table runs look a step's
    // samples up before storing them, the curve rows load eight pixels before storing them, the
    // per-pixel workers go pixel by pixel), so a run in place needs no output block and no
    // copy-back: it writes straight into the picture, as a run into a second buffer does.
    static constexpr bool inPlaceDirect = true;
    static void tableWorker(TaskFuncParams job);
    static void fastWorker(TaskFuncParams job);
    static constexpr MP_TaskFunc simpleWorker = fastWorker;

    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        float g = (1.0f - p->p[2][0]) * 1.99f + 0.005f;
        if (g >= 1.0f) g = g * g;
        c.f[0] = g;
        c.f[1] = (p->p[0][0] - 0.5f) * 2.0f;
        c.f[2] = p->p[1][0] * 2.0f;
        c.table = nullptr;
        MP_JobContext = c;
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const float* q = p->p[3];
        const bool simple = !MP_FrameNeedsFullMix(p, c.blendMode, c.opacity);
        float key[15] = {c.f[0], c.f[1], c.f[2]};
        for (int k = 0; k < 12; ++k) key[3 + k] = q[k];
        if (simple && g_basicKey.matches(key, 15)) {
            c.table = g_basicSamples;
            return MP_SUCCESS;
        }
        // The masking curve (slot 3) on this thread: it costs less than a round trip of the pool.
        MP_FillSplineLUT(0, 65536, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7],
                         q[9], q[11]);
        // The sample table serves the simple worker only; the full worker reads the gamma table.
        bool flat = simple;
        for (int i = 0; flat && i < 65536; ++i) flat = MP_CurveLUT[i] == 1.0f;
        if (!flat) return MP_FrameTablePass(MP_GammaTableWorker, p, MP_FrameTableJobs());
        // A flat curve: one pass fills the sample table, each entry taking its gamma value
        // straight from powf (the gamma table's own formula) instead of a pass of its own.
        g_basicKey.clear();
        c.table = g_basicSamples;
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(tableWorker, p, MP_FrameTableJobs());
        if (rc == MP_SUCCESS) g_basicKey.keep(key, 15);
        return rc;
    }

    // One channel of sample value v under the curve weight cv.
    // Direct: the gamma value from powf instead of the gamma table (the same value).
    template <bool Direct = false>
    static float channel(const MP_FilterJobContext& c, float cv, float bc, float v) {
        const float t = MP_FrameClamp01((((bc + v) - 0.5f) * c.f[2] + 0.5f) * cv + (1.0f - cv) * v);
        const int i = (int)(t * 65535.0f);
        const float gv = Direct ? powf((float)(u32)i * MP_SAMPLE_SCALE, c.f[0]) : MP_ValueTable[i];
        return cv * gv + (1.0f - cv) * v;
    }

    static void effect(const MP_FilterJobContext& c, const float v[3], const u16*, float E[3]) {
        const Params* p = c.params;
        const u16 j = (u16)(int)((v[1] * p->lumg + v[0] * p->lumr + v[2] * p->lumb) * 65535.0f);
        const float cv = MP_CurveLUT[j];
        const float bc = cv * c.f[1];
        for (int k = 0; k < 3; ++k) E[k] = channel(c, cv, bc, v[k]);
    }
};

// The simple worker's output of every sample value under a flat curve (curve weight 1).
void BasicTools::tableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u16* table = const_cast<u16*>(c.table);
    const float cv = 1.0f;
    const float bc = cv * c.f[1];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const u16 in = (u16)i;
        const float v = in * MP_SAMPLE_SCALE;
        table[i] = (u16)(MP_FrameClamp01(channel<true>(c, cv, bc, v)) * 65535.0f);
    }
}

#define BASIC_AVX2 __attribute__((target("avx2")))

// The simple worker's rows under a shaped masking curve, eight pixels at a time on AVX2: the
// operations of effect() and channel() in their order, the curve and gamma tables read lane by
// lane; the pixels after the last whole eight one by one as MP_PointSimpleWorker does them.
BASIC_AVX2 void basicCurveRows8(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const Params* p = c.params;
    const size_t W = c.width;
    const __m256 scale = _mm256_set1_ps(MP_SAMPLE_SCALE), one = _mm256_set1_ps(1.0f), half = _mm256_set1_ps(0.5f);
    const __m256 lr = _mm256_set1_ps(p->lumr), lg = _mm256_set1_ps(p->lumg), lb = _mm256_set1_ps(p->lumb);
    const __m256 full = _mm256_set1_ps(65535.0f), f1 = _mm256_set1_ps(c.f[1]), f2 = _mm256_set1_ps(c.f[2]);
    for (u32 y = y0; y < y1; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        size_t x = 0;
        for (; x + 8 <= W; x += 8) {
            __m256i ch[3];
            MP_Avx2LoadRGB48(in + 3 * x, &ch[0], &ch[1], &ch[2]);
            __m256 v[3];
            for (int k = 0; k < 3; ++k) v[k] = _mm256_mul_ps(_mm256_cvtepi32_ps(ch[k]), scale);
            const __m256 lum =
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(v[1], lg), _mm256_mul_ps(v[0], lr)), _mm256_mul_ps(v[2], lb));
            // (u16)(int): the low sixteen bits of the truncated integer.
            const __m256i j = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(lum, full)), _mm256_set1_epi32(0xFFFF));
            const __m256 cv = _mm256_i32gather_ps(MP_CurveLUT, j, 4);
            const __m256 cv1 = _mm256_sub_ps(one, cv);
            const __m256 bc = _mm256_mul_ps(cv, f1);
            for (int k = 0; k < 3; ++k) {
                const __m256 a = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_add_ps(bc, v[k]), half), f2), half);
                const __m256 t = MP_Avx2Clamp01(_mm256_add_ps(_mm256_mul_ps(a, cv), _mm256_mul_ps(cv1, v[k])));
                const __m256 gv = _mm256_i32gather_ps(MP_ValueTable, _mm256_cvttps_epi32(_mm256_mul_ps(t, full)), 4);
                ch[k] = MP_Avx2Sample(_mm256_add_ps(_mm256_mul_ps(cv, gv), _mm256_mul_ps(cv1, v[k])));
            }
            MP_Avx2StoreRGB48(out + 3 * x, ch[0], ch[1], ch[2]);
        }
        for (; x < W; ++x) {
            float s[3], f[3];
            BasicTools::source(in + 3 * x, s);
            BasicTools::effect(c, s, in + 3 * x, f);
            for (int k = 0; k < 3; ++k) out[3 * x + k] = (u16)(MP_FrameClamp01(f[k]) * 65535.0f);
        }
    }
}

// A run of samples through the sample table on AVX2, sixteen a step. The table reads are what a
// step cannot do without; the rest is kept to few instructions: two independent chains of eight
// inserts, each already in the samples' order and stored as it is (16 bytes), whose indices come
// from 64-bit reads split in general registers; the rest of the run one by one. (Four chains of
// four joined into one 32-byte store cost three more vector operations a step and were slower;
// so were steps that put some of the samples through general registers only.) Both chains read
// their samples before either is stored, so the run may be in place. The source is asked for two
// kilobytes ahead (one kilobyte left the steps waiting more often, three were no better) and the
// destination lines a few steps ahead: once the picture is out of L2 the steps otherwise wait for
// their lines to come in (the more so while other cores keep the L3 busy), which costs more than
// the two prefetches do. The step is bound by the table reads: an insert reads its word on the
// vector side, which takes two reads a cycle here; forms that moved some of the reads to general
// registers (16-bit stores, words joined by shifts or by 16-bit reads into a register's low word),
// dword broadcasts blended into 256- or 512-bit vectors, 32-bit index reads, longer steps and
// gathers were no faster, and prefetching the table lines of later steps was slower.
BASIC_AVX2 void basicTableRunAvx2(const u16* T, const u16* in, u16* out, size_t n) {
    static_assert(std::endian::native == std::endian::little);
    const u16* const t[3] = {T, T, T};
    size_t x = 0;
    for (; x + 16 <= n; x += 16) {
        // The addresses as integers: near the end of the run they lie past it (a prefetch never
        // faults), where pointer arithmetic would not be defined.
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(in + x) + 2048), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(out + x) + 256), _MM_HINT_T0);
        const u16* p = in + x;
        const __m128i a = MP_Avx2TableLanes8<0, 0, 0>(t, p), b = MP_Avx2TableLanes8<0, 0, 0>(t, p + 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 8), b);
    }
    for (; x < n; ++x) out[x] = T[in[x]];
}

void BasicTools::fastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!c.table) {
        if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2) basicCurveRows8(c, job.ystart, job.yend);
        else MP_PointSimpleWorker<BasicTools>(job);
        return;
    }
    // The rows of a band lie one after the other: the band is one run of samples.
    const u16* T = c.table;
    const size_t row = (size_t)c.width * 3;
    const u16* in = c.source + job.ystart * row;
    u16* out = c.destination + job.ystart * row;
    const size_t n = (job.yend - job.ystart) * row;
    if (MP_SimdLevelInUse() != MP_SimdLevel::Scalar) {
        basicTableRunAvx2(T, in, out, n);
        return;
    }
    size_t x = 0;
    // Eight lookups, then their eight stores: the loads of a group do not wait on its stores.
    for (; x + 8 <= n; x += 8) {
        u16 v[8];
        for (int k = 0; k < 8; ++k) v[k] = T[in[x + k]];
        for (int k = 0; k < 8; ++k) out[x + k] = v[k];
    }
    for (; x < n; ++x) out[x] = T[in[x]];
}

}  // namespace

int MP_calcPixelBasicTools(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<BasicTools>(width, height, src, dst, params);
}
