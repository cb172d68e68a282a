// Black and white point stretch: a 65536-entry table maps black..white linearly onto 0..65535
// (clipped outside), applied to every sample. Five drivers differ in where the points come from
// and in the mix with the source.
#include <immintrin.h>

#include <bit>
#include <cstdlib>
#include <cstring>

#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

namespace {

// Entry i of the stretch table for black lo and white hi; an empty or inverted range gives the
// identity (or, for the per-channel tables, factor 1).
inline void fillStretch(u16* table, u32 first, u32 end, float lo, float hi, bool identityWhenEmpty) {
    const float span = hi - lo;
    if (!(span > 0.0f) && identityWhenEmpty) {
        for (u32 i = first; i < end; ++i) table[i] = (u16)i;
        return;
    }
    const float k = span > 0.0f ? 1.0f / span : 1.0f;
    // Eight entries at a time, the same float operations as the plain loop below.
    const __m128 vlo = _mm_set1_ps(lo), vk = _mm_set1_ps(k), scale = _mm_set1_ps(MP_SAMPLE_SCALE);
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps(), full = _mm_set1_ps(65535.0f);
    const __m128i bias = _mm_set1_epi32(32768), flip = _mm_set1_epi16((short)0x8000);
    auto entries4 = [&](u32 i) {
        const __m128 x = _mm_cvtepi32_ps(_mm_setr_epi32((int)i, (int)i + 1, (int)i + 2, (int)i + 3));
        const __m128 v = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(x, scale), vlo), vk);
        // v > 0 ? min(v, 1) : 0, as MP_FrameClamp01 (a NaN gives 0)
        const __m128 c = _mm_and_ps(_mm_cmpgt_ps(v, zero), _mm_min_ps(v, one));
        return _mm_sub_epi32(_mm_cvttps_epi32(_mm_mul_ps(c, full)), bias);
    };
    u32 i = first;
    // The SSE2 entries are a vector path: at the Scalar level the plain loop fills the table.
    const bool sse = MP_FrameVectorPathsEnabled();
    if (sse) MP_NoteVectorPath();
    for (; sse && i + 8 <= end; i += 8) {
        const __m128i packed = _mm_xor_si128(_mm_packs_epi32(entries4(i), entries4(i + 4)), flip);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(table + i), packed);
    }
    for (; i < end; ++i)
        table[i] = (u16)(MP_FrameClamp01(((float)i * MP_SAMPLE_SCALE - lo) * k) * 65535.0f);
}

u16* contextTable() { return const_cast<u16*>(MP_JobContext.table); }

}  // namespace

namespace {
// out[i] = t[in[i]], eight samples at a time: the loads of a group are independent of its
// stores, so the lookups overlap instead of waiting on each store.
inline void lookupRow(const u16* __restrict t, const u16* __restrict in, u16* __restrict out,
                      size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        u16 v[8];
        for (int k = 0; k < 8; ++k) v[k] = t[in[i + k]];
        for (int k = 0; k < 8; ++k) out[i + k] = v[k];
    }
    for (; i < n; ++i) out[i] = t[in[i]];
}
}  // namespace

void MP_BWPointTableWorker(TaskFuncParams job) {
    fillStretch(contextTable(), job.ystart, job.yend, job.params->lummin, job.params->lummax, true);
}

void MP_ManualRGBPointTableWorker(TaskFuncParams job) {
    fillStretch(contextTable(), job.ystart, job.yend, job.params->lummin, job.params->lummax, false);
}

namespace {

// Rows through the table (the plain build).
void lookupRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y)
        lookupRow(c.table, c.source + (size_t)y * n, c.destination + (size_t)y * n, n);
}
void halfLookupRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const u16* t = c.table;
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u16* out = c.destination + (size_t)y * n;
        for (size_t i = 0; i < n; ++i) out[i] = (u16)(((u32)t[in[i]] + in[i]) >> 1);
    }
}

// Black point and scale of the stretch lo..hi for channel k in the context (f[k], f[3 + k]), as
// the table is filled; i[0] is set when an empty range leaves the samples as they are.
void setStretch(MP_FilterJobContext& c, int k, float lo, float hi, bool identityWhenEmpty) {
    const float span = hi - lo;
    c.f[k] = lo;
    c.f[3 + k] = span > 0.0f ? 1.0f / span : 1.0f;
    if (!(span > 0.0f) && identityWhenEmpty) c.i[0] = 1;
}
void setStretch(MP_FilterJobContext& c, float lo, float hi) {
    for (int k = 0; k < 3; ++k) setStretch(c, k, lo, hi, true);
}

// Entries of the stretch table the run reads: the full mix looks every pixel up, and so do the
// row workers below AVX2; the AVX2 and AVX-512 rows compute their samples, so the table stays
// unfilled (the fill's abort check still runs).
int stretchTableEntries(bool fullMix) { return fullMix || !MP_PointUseAVX2() ? 65536 : 0; }

// Rows of the stretch. With AVX2 or AVX-512 the samples are computed from the context's black
// points and scales (the table's own expression: a computed sample costs less than a look-up);
// else they are looked up in c.table (three tables with PerChannel).
template <bool Half, bool PerChannel>
void stretchRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (!MP_PointUseAVX2()) {
        if (PerChannel) MP_ManualRGBPointFastWorker(job);
        else if (Half) halfLookupRows(job);
        else lookupRows(job);
        return;
    }
    // The band's rows lie one after the other and each holds whole pixels, so the band goes as one
    // run of samples (one head and one tail for the band instead of one a row).
    const size_t n = (size_t)c.width * 3, len = (size_t)(job.yend - job.ystart) * n;
    const u16* in = c.source + (size_t)job.ystart * n;
    u16* out = c.destination + (size_t)job.ystart * n;
    if (!c.i[0]) MP_PointStretchRow(c.f, c.f + 3, Half, in, out, len);
    else if (out != in) std::memcpy(out, in, len * sizeof(u16));
}

}  // namespace

void MP_BWPointFastWorker(TaskFuncParams job) { stretchRows<false, false>(job); }
void MP_HalfBWPointFastWorker(TaskFuncParams job) { stretchRows<true, false>(job); }

namespace {

// The AVX2 rows of MP_PointTableRun: sixteen pixels (48 samples) a step as six vectors of eight
// (independent chains), stored as three 256-bit words after all 48 samples are read. Returns the
// pixels done.
__attribute__((target("avx2"))) size_t tableRunAvx2(const u16* const t[3], const u16* in, u16* out, size_t n) {
    static_assert(std::endian::native == std::endian::little);
    size_t x = 0;
    for (; x + 16 <= n; x += 16, in += 48, out += 48) {
        MP_Avx2ReadAhead16(in, out);
        // Sample j of the step is channel j mod 3; each vector of eight starts one channel on.
        const __m128i v0 = MP_Avx2TableLanes8<0, 1, 2>(t, in), v1 = MP_Avx2TableLanes8<2, 0, 1>(t, in + 8);
        const __m128i v2 = MP_Avx2TableLanes8<1, 2, 0>(t, in + 16), v3 = MP_Avx2TableLanes8<0, 1, 2>(t, in + 24);
        const __m128i v4 = MP_Avx2TableLanes8<2, 0, 1>(t, in + 32), v5 = MP_Avx2TableLanes8<1, 2, 0>(t, in + 40);
        __m256i* o = reinterpret_cast<__m256i*>(out);
        _mm256_storeu_si256(o, _mm256_inserti128_si256(_mm256_castsi128_si256(v0), v1, 1));
        _mm256_storeu_si256(o + 1, _mm256_inserti128_si256(_mm256_castsi128_si256(v2), v3, 1));
        _mm256_storeu_si256(o + 2, _mm256_inserti128_si256(_mm256_castsi128_si256(v4), v5, 1));
    }
    return x;
}

}  // namespace

// Four pixels (twelve samples) looked up per step, their outputs gathered into three 64-bit
// words, low sample first (the engine's processors are little-endian), and stored whole: a
// quarter of the stores of sample-by-sample writes, which leaves the load ports to the samples
// and the table entries. With AVX2 sixteen pixels a step first (tableRunAvx2). Every sample of a
// step is read before its outputs are written, so the run may be in place.
void MP_PointTableRun(const u16* tr, const u16* tg, const u16* tb, const u16* in, u16* out, size_t n) {
    static_assert(std::endian::native == std::endian::little);
    size_t x = 0;
    if (MP_PointUseAVX2()) {
        const u16* const t[3] = {tr, tg, tb};
        x = tableRunAvx2(t, in, out, n);
        in += 3 * x;
        out += 3 * x;
    }
    for (; x + 4 <= n; x += 4, in += 12, out += 12) {
        const u64 a = (u64)tr[in[0]] | (u64)tg[in[1]] << 16 | (u64)tb[in[2]] << 32 | (u64)tr[in[3]] << 48;
        const u64 b = (u64)tg[in[4]] | (u64)tb[in[5]] << 16 | (u64)tr[in[6]] << 32 | (u64)tg[in[7]] << 48;
        const u64 d = (u64)tb[in[8]] | (u64)tr[in[9]] << 16 | (u64)tg[in[10]] << 32 | (u64)tb[in[11]] << 48;
        std::memcpy(out, &a, 8);
        std::memcpy(out + 4, &b, 8);
        std::memcpy(out + 8, &d, 8);
    }
    for (; x < n; ++x, in += 3, out += 3) {
        out[0] = tr[in[0]];
        out[1] = tg[in[1]];
        out[2] = tb[in[2]];
    }
}

void MP_ManualRGBPointFastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    // The whole band is one run of pixels (its rows follow each other without gaps).
    MP_PointTableRun(c.table, c.table + 65536, c.table + 131072, c.source + (size_t)job.ystart * w * 3,
                     c.destination + (size_t)job.ystart * w * 3, w * (size_t)(job.yend - job.ystart));
}

namespace {

// The table lookup as the effect of the full worker.
struct TableEffect {
    static void effect(const MP_FilterJobContext& c, const float*, const u16* in, float f[3]) {
        f[0] = c.table[in[0]] * MP_SAMPLE_SCALE;
        f[1] = c.table[in[1]] * MP_SAMPLE_SCALE;
        f[2] = c.table[in[2]] * MP_SAMPLE_SCALE;
    }
};

struct ManualBW : MP_PointFilterDefaults, TableEffect {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static constexpr size_t extraBytes = 65536 * 2;
    static constexpr bool onePass = true;
    static constexpr bool reportAtEnd = true;
    static constexpr MP_TaskFunc simpleWorker = MP_BWPointFastWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void* extra) {
        p->lummin = p->p[0][0] * 0.499f;
        p->lummax = p->p[1][0] * 0.499f + 0.501f;
        setStretch(c, p->lummin, p->lummax);
        c.table = static_cast<u16*>(extra);
        MP_JobContext = c;
        return MP_FrameTableInline(MP_BWPointTableWorker, p,
                                   stretchTableEntries(MP_FrameNeedsFullMix(p, c.blendMode, c.opacity)));
    }
};

struct AutoBW : MP_PointFilterDefaults, TableEffect {
    static constexpr int comboSlot = 0, geometrySlot = 1;
    static constexpr size_t extraBytes = 65536 * 2;
    static constexpr bool onePass = true;
    static constexpr MP_TaskFunc simpleWorker = MP_BWPointFastWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void* extra) {
        setStretch(c, p->lummin, p->lummax);
        c.table = static_cast<u16*>(extra);
        MP_JobContext = c;
        return MP_FrameTableInline(MP_BWPointTableWorker, p,
                                   stretchTableEntries(MP_FrameNeedsFullMix(p, c.blendMode, c.opacity)));
    }
};

struct ManualRGB : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr size_t extraBytes = 3 * 65536 * 2;
    static constexpr bool onePass = true;
    static constexpr MP_TaskFunc simpleWorker = stretchRows<false, true>;
    static int prepare(MP_FilterJobContext& c, Params* p, void* extra) {
        u16* tables = static_cast<u16*>(extra);
        const int entries = stretchTableEntries(MP_FrameNeedsFullMix(p, c.blendMode, c.opacity));
        for (int ch = 0; ch < 3; ++ch) {
            p->lummin = p->p[2 * ch][0] * 0.499f;
            p->lummax = p->p[2 * ch + 1][0] * 0.499f + 0.501f;
            setStretch(c, ch, p->lummin, p->lummax, false);
            c.table = tables + ch * 65536;
            MP_JobContext = c;
            const int rc = MP_FrameTableInline(MP_ManualRGBPointTableWorker, p, entries);
            if (rc != MP_SUCCESS) return rc;
        }
        c.table = tables;
        return MP_SUCCESS;
    }
    static void effect(const MP_FilterJobContext& c, const float*, const u16* in, float f[3]) {
        f[0] = c.table[in[0]] * MP_SAMPLE_SCALE;
        f[1] = c.table[65536 + in[1]] * MP_SAMPLE_SCALE;
        f[2] = c.table[131072 + in[2]] * MP_SAMPLE_SCALE;
    }
};

// The two drivers without a mix: a table pass on min(16, T) jobs and one row pass.
int runStretch(int width, int height, u16* src, u16* dst, Params* params, u16* table,
               MP_TaskFunc worker) {
    // With two buffers the rows go straight into the destination and finish once started;
    // in place the private block keeps the source until the pass ran.
    const bool direct = src != dst;
    MP_FrameScope scope;
    u16* out = direct ? dst : scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = -1;
    c.curveSlot = -1;
    c.opacity = 1.0f;
    c.table = table;
    setStretch(c, params->lummin, params->lummax);
    MP_JobContext = c;
    int rc = MP_FrameTableInline(MP_BWPointTableWorker, params, stretchTableEntries(false));
    if (rc != MP_SUCCESS) return rc;
    MP_JobContext.source = src;
    MP_JobContext.destination = out;
    if (direct) return MP_FrameCompletePasses(worker, params, height, true, 0);
    rc = MP_FrameOnePass(worker, params, height);
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelbwpoint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    u16* table = static_cast<u16*>(std::malloc(65536 * sizeof(u16)));
    if (!table) return MP_OUTOFMEMORY;
    rc = runStretch(width, height, src, dst, params, table, MP_BWPointFastWorker);
    std::free(table);
    return rc;
}

int MP_HalfBWPoint(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    u16* table = static_cast<u16*>(std::malloc(65536 * sizeof(u16)));
    if (!table) return MP_OUTOFMEMORY;
    rc = runStretch(width, height, src, dst, params, table, MP_HalfBWPointFastWorker);
    std::free(table);
    return rc;
}

int MP_calcPixelmanualbwpoint(int width, int height, u16* src, u16* dst, int, int,
                              Params* params) {
    return MP_RunPointFilter<ManualBW>(width, height, src, dst, params);
}

int MP_calcPixelautomaticbwpoint(int width, int height, u16* src, u16* dst, int, int,
                                 Params* params) {
    return MP_RunPointFilter<AutoBW>(width, height, src, dst, params);
}

int MP_calcPixelManualRGBpoint(int width, int height, u16* src, u16* dst, int, int,
                               Params* params) {
    return MP_RunPointFilter<ManualRGB>(width, height, src, dst, params);
}
