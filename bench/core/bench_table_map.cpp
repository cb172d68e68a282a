// What a per-sample table map costs on this machine, beside the copy: every sample s of the
// filter benchmarks' picture becomes T[s], T a smooth monotone table of 65536 words (gamma 1/2.2),
// in the forms the point filters' rows can take. This is the whole work of the filters whose
// output is a table of the sample (brightness/contrast/gamma, re-exposure, colour temperature at
// a flat curve), so a form's time is the least such a filter can take in it; the float-table form
// is the read pattern of colour light/shadow (24 float reads a block of eight pixels).
//
// Forms, each one run over the whole picture on the calling thread:
//   Plain     the loop d[i] = T[s[i]];
//   Plain16   the same loop unrolled by sixteen. The compiler's code of Plain takes one sample an
//             iteration (two reads, a 16-bit store and a taken branch each): it is held by the
//             front end, not by memory (offsetting the destination against the source by 2 to
//             2048 bytes changes nothing), and it loses the most when the host is busy: Plain16
//             keeps the same reads and stores and took about half its time then;
//   Groups4   four groups of four samples a step through general registers: a 64-bit load of
//             four source words, four table reads joined into one 64-bit store;
//   Inserts   two chains of eight word inserts a step (MP_Avx2TableLanes8, as the table runs of
//             brightness/contrast/gamma), each stored as 16 bytes;
//   Gather    AVX2 gathers of sixteen samples a step (the word table read as 32-bit and masked);
//   Split     three groups of four through general registers and one chain of eight inserts a
//             step, so that the integer and the vector ports share the work (BMI2 allowed);
//   SplitBmi2 the split form with its index work written as BMI2 operations (bextr, shrx and
//             rorx through a count the compiler cannot see as a constant), so that no index
//             needs a register copy before its shift;
//   InsertsBmi2 the two insert chains with their indices taken the same way.
//             (Both BMI2 forms beat the inserts here, but put into the filters' table runs,
//             brightness/contrast/gamma and the three-table run, neither was faster than the
//             inserts there: the runs' prefetches and stores, not the index work, set the pace.)
//   Float     the same values as a table of floats, read by single-lane inserts into 8-lane
//             vectors (three a block), converted to samples.
//   InsertsAhead the inserts with the source asked for two kilobytes ahead and the destination
//             256 bytes ahead, as the table run of brightness/contrast/gamma does.
//   Broadcast four groups of eight samples a step, each sample's table dword broadcast to a
//             256-bit vector and the eight blended into one (reads on the vector side like the
//             inserts, but blends, not shuffles, join them); two such vectors joined into 16 words
//             by one two-source word permute (AVX-512 BW and VL on 256 bits; joining the four into
//             one 512-bit store was no faster); source read-ahead as InsertsAhead.
//   Gather512 AVX-512 gathers of sixteen dwords, four in flight a step, truncated to words;
//             source read-ahead as InsertsAhead.
//             (Every form that reads the table on the vector side, inserts and broadcasts alike,
//             is held by the two such reads a cycle this machine takes; forms that move part of
//             the reads to general registers add more operations than they save, and were no
//             faster in the filters' table runs either. The read-ahead of the source, not the
//             form, is what parts the table runs from Inserts.)
// Each form is checked once against the plain map before it is timed (a mismatch ends the run
// with an error). The copy baseline is the filter benchmarks' one (MP_MT_CopyRGB48) into the same
// destination, on one thread.
//
// Arguments of each run: image (1 = 2 MP, 0 = 24 MP), threads (1: one thread).
#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../filters/filter_bench.h"
#include "framework/mp_frame_avx2.h"

namespace {

using namespace filterbench;

// The word table with eight zero words after its end (a 32-bit read of the last entry, gathered
// or broadcast, takes the word after it), and the same values as floats.
const u16* wordTable() {
    static const std::vector<u16> t = [] {
        std::vector<u16> v(65536 + 8, 0);
        for (int k = 0; k < 65536; ++k) v[k] = (u16)std::lround(65535.0 * std::pow(k / 65535.0, 1.0 / 2.2));
        return v;
    }();
    return t.data();
}
const float* floatTable() {
    static const std::vector<float> t = [] {
        std::vector<float> v(65536);
        const u16* w = wordTable();
        for (int k = 0; k < 65536; ++k) v[k] = (float)w[k];
        return v;
    }();
    return t.data();
}

// The plain map of picture s, the reference of every form.
const std::vector<u16>& reference(int s) {
    static std::vector<u16> refs[2];
    auto& r = refs[s];
    if (r.empty()) {
        const auto& in = image(s);
        const u16* T = wordTable();
        r.resize(in.size());
        for (size_t i = 0; i < in.size(); ++i) r[i] = T[in[i]];
    }
    return r;
}

#define MAP_FORM __attribute__((noinline))
#define MAP_AVX2 __attribute__((noinline, target("avx2")))
#define MAP_AVX2_BMI2 __attribute__((noinline, target("avx2,bmi,bmi2")))
#define MAP_INLINE __attribute__((always_inline)) inline

MAP_INLINE u64 load64(const u16* p) {
    u64 v;
    std::memcpy(&v, p, 8);
    return v;
}
MAP_INLINE void store64(u16* p, u64 v) { std::memcpy(p, &v, 8); }
// The four samples packed in v through T, packed the same way.
MAP_INLINE u64 mapGroup(const u16* T, u64 v) {
    return (u64)T[v & 0xFFFF] | (u64)T[(v >> 16) & 0xFFFF] << 16 | (u64)T[(v >> 32) & 0xFFFF] << 32 |
           (u64)T[v >> 48] << 48;
}

MAP_FORM void mapPlain(const u16* T, const u16* in, u16* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = T[in[i]];
}

MAP_FORM void mapPlain16(const u16* T, const u16* in, u16* out, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
#pragma GCC unroll 16
        for (int k = 0; k < 16; ++k) out[i + k] = T[in[i + k]];
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

MAP_FORM void mapGroups4(const u16* T, const u16* in, u16* out, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const u64 a = load64(in + i), b = load64(in + i + 4), c = load64(in + i + 8), d = load64(in + i + 12);
        store64(out + i, mapGroup(T, a));
        store64(out + i + 4, mapGroup(T, b));
        store64(out + i + 8, mapGroup(T, c));
        store64(out + i + 12, mapGroup(T, d));
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

MAP_AVX2 void mapInserts(const u16* T, const u16* in, u16* out, size_t n) {
    const u16* const t[3] = {T, T, T};
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i a = MP_Avx2TableLanes8<0, 0, 0>(t, in + i), b = MP_Avx2TableLanes8<0, 0, 0>(t, in + i + 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), b);
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

MAP_AVX2 void mapGather(const u16* T, const u16* in, u16* out, size_t n) {
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    const int* base = reinterpret_cast<const int*>(T);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i ka = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        const __m256i kb = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8)));
        const __m256i a = _mm256_and_si256(_mm256_i32gather_epi32(base, ka, 2), low);
        const __m256i b = _mm256_and_si256(_mm256_i32gather_epi32(base, kb, 2), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8));
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

MAP_AVX2_BMI2 void mapSplit(const u16* T, const u16* in, u16* out, size_t n) {
    const u16* const t[3] = {T, T, T};
    size_t i = 0;
    for (; i + 20 <= n; i += 20) {
        const u64 a = load64(in + i), b = load64(in + i + 4), c = load64(in + i + 8);
        const __m128i v = MP_Avx2TableLanes8<0, 0, 0>(t, in + i + 12);
        store64(out + i, mapGroup(T, a));
        store64(out + i + 4, mapGroup(T, b));
        store64(out + i + 8, mapGroup(T, c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 12), v);
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

#define MAP_BMI2_INLINE __attribute__((target("avx2,bmi,bmi2"), always_inline)) inline

// The counts of the BMI2 forms, opaque to the compiler (a constant shift would be emitted as a
// copy and a shr instead of one shrx).
struct Bmi2Counts {
    u64 c16 = 16, c32 = 32, c48 = 48, x16 = 16 | 16 << 8, x32 = 32 | 16 << 8;
    Bmi2Counts() { asm("" : "+r"(c16), "+r"(c32), "+r"(c48), "+r"(x16), "+r"(x32)); }
};

// mapGroup with the indices as one zero extension, two bextr and one shrx.
MAP_BMI2_INLINE u64 mapGroupBmi2(const u16* T, u64 v, const Bmi2Counts& k) {
    const u64 a = T[(u16)v], b = T[__bextr_u64(v, k.x16)], c = T[__bextr_u64(v, k.x32)], d = T[v >> k.c48];
    return a | b << 16 | c << 32 | d << 48;
}

// MP_Avx2TableLanes8<0, 0, 0> with the indices taken by shrx (the high sample of a 32-bit
// half) and rorx (the high half of a word).
MAP_BMI2_INLINE __m128i insertsBmi2(const u16* T, const u16* in, const Bmi2Counts& k) {
    u64 s0, s1;
    std::memcpy(&s0, in, 8);
    std::memcpy(&s1, in + 4, 8);
    const u32 h0 = (u32)std::rotr(s0, 32), h1 = (u32)std::rotr(s1, 32);
    __m128i v = _mm_cvtsi32_si128(T[(u16)s0]);
    v = _mm_insert_epi16(v, T[(u32)s0 >> (u32)k.c16], 1);
    v = _mm_insert_epi16(v, T[(u16)h0], 2);
    v = _mm_insert_epi16(v, T[h0 >> (u32)k.c16], 3);
    v = _mm_insert_epi16(v, T[(u16)s1], 4);
    v = _mm_insert_epi16(v, T[(u32)s1 >> (u32)k.c16], 5);
    v = _mm_insert_epi16(v, T[(u16)h1], 6);
    v = _mm_insert_epi16(v, T[h1 >> (u32)k.c16], 7);
    return v;
}

MAP_AVX2_BMI2 void mapSplitBmi2(const u16* T, const u16* in, u16* out, size_t n) {
    const Bmi2Counts k;
    size_t i = 0;
    for (; i + 20 <= n; i += 20) {
        const u64 a = load64(in + i), b = load64(in + i + 4), c = load64(in + i + 8);
        const __m128i v = insertsBmi2(T, in + i + 12, k);
        store64(out + i, mapGroupBmi2(T, a, k));
        store64(out + i + 4, mapGroupBmi2(T, b, k));
        store64(out + i + 8, mapGroupBmi2(T, c, k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 12), v);
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

MAP_AVX2_BMI2 void mapInsertsBmi2(const u16* T, const u16* in, u16* out, size_t n) {
    const Bmi2Counts k;
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i a = insertsBmi2(T, in + i, k), b = insertsBmi2(T, in + i + 8, k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), b);
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

// Eight samples at p through the float table: two 4-lane vectors of single-lane inserts, one
// 8-lane vector, truncated and packed to words.
__attribute__((target("avx2"), always_inline)) inline __m128i floatLanes8(const float* F, const u16* p) {
    __m128 a = _mm_load_ss(F + p[0]);
    a = _mm_insert_ps(a, _mm_load_ss(F + p[1]), 0x10);
    a = _mm_insert_ps(a, _mm_load_ss(F + p[2]), 0x20);
    a = _mm_insert_ps(a, _mm_load_ss(F + p[3]), 0x30);
    __m128 b = _mm_load_ss(F + p[4]);
    b = _mm_insert_ps(b, _mm_load_ss(F + p[5]), 0x10);
    b = _mm_insert_ps(b, _mm_load_ss(F + p[6]), 0x20);
    b = _mm_insert_ps(b, _mm_load_ss(F + p[7]), 0x30);
    const __m256i k = _mm256_cvttps_epi32(_mm256_set_m128(b, a));
    return _mm_packus_epi32(_mm256_castsi256_si128(k), _mm256_extracti128_si256(k, 1));
}

MAP_AVX2 void mapFloat(const float* F, const u16* in, u16* out, size_t n) {
    size_t i = 0;
    for (; i + 24 <= n; i += 24) {
        const __m128i a = floatLanes8(F, in + i), b = floatLanes8(F, in + i + 8), c = floatLanes8(F, in + i + 16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16), c);
    }
    for (; i < n; ++i) out[i] = (u16)(int)F[in[i]];
}

// The source asked for two kilobytes ahead and the destination 256 bytes ahead of position i
// (the addresses as integers: near the end they lie past the picture, which a prefetch allows).
MAP_INLINE void readAhead(const u16* in, u16* out, size_t i) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(in + i) + 2048), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(out + i) + 256), _MM_HINT_T0);
}

MAP_AVX2 void mapInsertsAhead(const u16* T, const u16* in, u16* out, size_t n) {
    const u16* const t[3] = {T, T, T};
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        readAhead(in, out, i);
        const __m128i a = MP_Avx2TableLanes8<0, 0, 0>(t, in + i), b = MP_Avx2TableLanes8<0, 0, 0>(t, in + i + 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), b);
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

#define MAP_AVX512 __attribute__((noinline, target("avx2,avx512f,avx512bw,avx512vl")))
#define MAP_AVX512_INLINE __attribute__((target("avx2,avx512f,avx512bw,avx512vl"), always_inline)) inline

// The table dword at word k (entry k in its low word) in every lane.
MAP_AVX512_INLINE __m256i tableDword(const u16* T, u64 k) {
    u32 d;
    std::memcpy(&d, T + k, 4);
    return _mm256_set1_epi32((int)d);
}
// Eight samples at p: entry of sample j in the low word of dword j (a tree of dword blends).
MAP_AVX512_INLINE __m256i broadcastLanes8(const u16* T, const u16* p) {
    const u64 s0 = load64(p), s1 = load64(p + 4);
    const __m256i b0 = _mm256_blend_epi32(tableDword(T, (u16)s0), tableDword(T, (u16)(s0 >> 16)), 0x02);
    const __m256i b1 = _mm256_blend_epi32(tableDword(T, (u16)(s0 >> 32)), tableDword(T, s0 >> 48), 0x08);
    const __m256i b2 = _mm256_blend_epi32(tableDword(T, (u16)s1), tableDword(T, (u16)(s1 >> 16)), 0x20);
    const __m256i b3 = _mm256_blend_epi32(tableDword(T, (u16)(s1 >> 32)), tableDword(T, s1 >> 48), 0x80);
    return _mm256_blend_epi32(_mm256_blend_epi32(b0, b1, 0x0C), _mm256_blend_epi32(b2, b3, 0xC0), 0xF0);
}

MAP_AVX512 void mapBroadcast(const u16* T, const u16* in, u16* out, size_t n) {
    // The low words of the 16 dwords of two vectors, in order.
    alignas(32) static const u16 lowWords[16] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
    const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(lowWords));
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        readAhead(in, out, i);
        const __m256i a = broadcastLanes8(T, in + i), b = broadcastLanes8(T, in + i + 8);
        const __m256i c = broadcastLanes8(T, in + i + 16), d = broadcastLanes8(T, in + i + 24);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutex2var_epi16(a, low, b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), _mm256_permutex2var_epi16(c, low, d));
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

MAP_AVX512 void mapGather512(const u16* T, const u16* in, u16* out, size_t n) {
    const int* base = reinterpret_cast<const int*>(T);
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        readAhead(in, out, i);
        readAhead(in, out, i + 32);
        // The masked forms with every lane set: the plain ones leave a source undefined, which
        // this compiler reports as possibly uninitialised.
        __m512i v[4];
        for (int q = 0; q < 4; ++q) {
            const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 16 * q));
            const __m512i k32 = _mm512_maskz_cvtepu16_epi32(0xFFFF, k);
            v[q] = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, k32, base, 2);
        }
        for (int q = 0; q < 4; ++q) {
            const __m256i w = _mm512_maskz_cvtepi32_epi16(0xFFFF, v[q]);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16 * q), w);
        }
    }
    for (; i < n; ++i) out[i] = T[in[i]];
}

enum class Need { None, Avx2, Avx2Bmi2, Avx512 };

// Checks the form once against the plain map (the destination poisoned first), then times it.
template <class Table>
void runForm(benchmark::State& state, void (*form)(const Table*, const u16*, u16*, size_t), const Table* table,
             Need need) {
    __builtin_cpu_init();
    if ((need != Need::None && !__builtin_cpu_supports("avx2")) ||
        (need == Need::Avx2Bmi2 && !(__builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2"))) ||
        (need == Need::Avx512 && !(__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                   __builtin_cpu_supports("avx512vl")))) {
        state.SkipWithError("this processor lacks the instructions of the form");
        return;
    }
    const int s = (int)state.range(0);
    const auto& in = image(s);
    auto& out = output(s);
    std::fill(out.begin(), out.end(), (u16)0xDEAD);
    form(table, in.data(), out.data(), in.size());
    if (out != reference(s)) {
        state.SkipWithError("the form's samples differ from the plain map's");
        return;
    }
    for (auto _ : state) {
        form(table, in.data(), out.data(), in.size());
        benchmark::ClobberMemory();
    }
    state.counters["MP"] = (double)kSizes[s].w * kSizes[s].h / 1e6;
}

void BM_TableMapPlain(benchmark::State& state) { runForm(state, mapPlain, wordTable(), Need::None); }
void BM_TableMapPlain16(benchmark::State& state) { runForm(state, mapPlain16, wordTable(), Need::None); }
void BM_TableMapGroups4(benchmark::State& state) { runForm(state, mapGroups4, wordTable(), Need::None); }
void BM_TableMapInserts(benchmark::State& state) { runForm(state, mapInserts, wordTable(), Need::Avx2); }
void BM_TableMapGather(benchmark::State& state) { runForm(state, mapGather, wordTable(), Need::Avx2); }
void BM_TableMapSplit(benchmark::State& state) { runForm(state, mapSplit, wordTable(), Need::Avx2Bmi2); }
void BM_TableMapSplitBmi2(benchmark::State& state) { runForm(state, mapSplitBmi2, wordTable(), Need::Avx2Bmi2); }
void BM_TableMapInsertsBmi2(benchmark::State& state) {
    runForm(state, mapInsertsBmi2, wordTable(), Need::Avx2Bmi2);
}
void BM_TableMapFloat(benchmark::State& state) { runForm(state, mapFloat, floatTable(), Need::Avx2); }
void BM_TableMapInsertsAhead(benchmark::State& state) {
    runForm(state, mapInsertsAhead, wordTable(), Need::Avx2);
}
void BM_TableMapBroadcast(benchmark::State& state) {
    runForm(state, mapBroadcast, wordTable(), Need::Avx512);
}
void BM_TableMapGather512(benchmark::State& state) { runForm(state, mapGather512, wordTable(), Need::Avx512); }

}  // namespace

#define TABLE_MAP_ARGS Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(filterbench::BM_CopyRGB48)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapPlain)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapPlain16)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapGroups4)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapInserts)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapGather)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapSplit)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapSplitBmi2)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapInsertsBmi2)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapFloat)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapInsertsAhead)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapBroadcast)->TABLE_MAP_ARGS;
BENCHMARK(BM_TableMapGather512)->TABLE_MAP_ARGS;

BENCHMARK_MAIN();
