#include "framework/mp_frame.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include <immintrin.h>

#include "core/mp_bands.h"
#include "core/mp_bandworkers.h"
#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "core/mp_tables.h"
#include "framework/mp_frame_avx2.h"

MP_FilterJobContext MP_JobContext;
float MP_ValueTable[131072];
float MP_ShapeTable[65536];

int MP_FrameCheck(int width, int height, const u16* src, const u16* dst, const Params* params) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    return MP_SUCCESS;
}

void MP_FrameReadCombo(const Params* params, int slot, int* blendMode, float* opacity) {
    *blendMode = (int)params->p[slot][0];
    *opacity = params->p[slot][1] * 0.01f;
}

// ---------------------------------------------------------------------------------------------
// Output blocks, one per nesting level.

namespace {
constexpr int kLevels = 4;
struct Block {
    void* data = nullptr;
    size_t size = 0;
};
Block g_blocks[kLevels];
int g_level = 0;
}  // namespace

MP_FrameScope::MP_FrameScope() : m_level(g_level++) {}
MP_FrameScope::~MP_FrameScope() { --g_level; }

u16* MP_FrameScope::output(int width, int height, size_t extraBytes) {
    if (m_level >= kLevels) return nullptr;
    const size_t image = ((size_t)width * (size_t)height * 6 + 15) & ~(size_t)15;
    const size_t bytes = image + extraBytes;
    Block& b = g_blocks[m_level];
    if (bytes > b.size) {
        std::free(b.data);
        b.data = MP_MallocLarge(bytes);
        b.size = b.data ? bytes : 0;
        if (!b.data) return nullptr;
    }
    m_extra = extraBytes ? static_cast<char*>(b.data) + image : nullptr;
    return static_cast<u16*>(b.data);
}

void* MP_FrameScope::reserve(size_t extraBytes) {
    return output(0, 0, extraBytes) ? m_extra : nullptr;
}

void MP_FrameReleaseBuffers() {
    for (int i = g_level; i < kLevels; ++i) {
        std::free(g_blocks[i].data);
        g_blocks[i] = Block{};
    }
}

size_t MP_FrameBufferBytes() {
    size_t n = 0;
    for (const Block& b : g_blocks) n += b.size;
    return n;
}

int MP_FrameFinish(int rc, const u16* out, u16* dst, int width, int height) {
    if (rc == MP_SUCCESS && MP_UI_GetAbort()) rc = MP_ABORTED;
    if (rc != MP_SUCCESS) return rc;
    // The copy-back runs in bands on the pool: a single-threaded copy would cost as much as
    // the whole effect of a point filter.
    if (out != dst) MP_MT_CopyRGB48(out, dst, width, height);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// Passes.

int MP_FrameTableJobs() { return std::min(16, MP_UI_GetThreadCount()); }
int MP_FrameAllThreadJobs() { return std::max(1, MP_UI_GetThreadCount()); }

int MP_FrameTableInline(MP_TaskFunc worker, Params* params, int entries) {
    if (MP_UI_GetAbort()) return MP_ABORTED;
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    job.jobcount = 1;
    job.ystart = 0;
    job.yend = entries;
    worker(job);
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}

int MP_FrameTablePass(MP_TaskFunc worker, Params* params, int jobs, int entries) {
    TaskFuncParams job{};
    job.params = params;
    job.context = &MP_JobContext;
    return MP_RunBands(worker, job, entries, 1, 0, false, std::max(1, jobs));
}

int MP_FrameOnePass(MP_TaskFunc worker, Params* params, int height) {
    TaskFuncParams templ{};
    templ.params = params;
    templ.context = &MP_JobContext;
    return MP_RunBands(worker, templ, height, 1, 0, false);
}

int MP_FrameRowPasses(MP_TaskFunc worker, Params* params, int height, int progressEvery) {
    return MP_FrameRowPassesOf(64, worker, params, height, [&](int k, int end) {
        if (progressEvery > 0 && k % progressEvery == 0) MP_ReportKernelProgress((float)end / (float)height);
    });
}

int MP_FramePointBands(int height, int bandsPerThread) {
    const int T = std::max(1, MP_UI_GetThreadCount());
    const int lo = std::min(T, std::max(height, 1));
    return std::clamp(height / 16, lo, std::max(1, bandsPerThread) * T);
}

int MP_FrameCompletePasses(MP_TaskFunc worker, Params* params, int height, bool onePass,
                           int progressEvery, int bandsPerThread) {
    if (MP_UI_GetAbort()) return MP_ABORTED;
    TaskFuncParams templ{};
    templ.params = params;
    templ.context = &MP_JobContext;
    // One pass in either case: a run that cannot stop once started has no use for the waits
    // between row passes (each costs the slowest band of its pass), and its progress is
    // reported once at the end anyway. Four bands per thread (of at least 16 rows): the pool
    // hands them out as threads come free, so a core busy with other work holds up a quarter
    // band instead of a whole one. A filter bound by memory speed takes one band per thread:
    // handing out a band is cheap, but four bands per thread measured slower for such a filter
    // on small pictures.
    MP_RunBandsComplete(worker, templ, height, 1, MP_FramePointBands(height, bandsPerThread));
    if (!onePass && progressEvery > 0) MP_ReportKernelProgress(1.0f);
    return MP_SUCCESS;
}

bool MP_FrameUseAVX2() {
    // MP_SimdLevelInUse raises the vector-path flag when it allows AVX2.
    return MP_SimdLevelInUse() >= MP_SimdLevel::AVX2;
}

bool MP_FrameHasFMA() {
    static const bool has = __builtin_cpu_supports("fma") != 0;
    return has;
}

bool MP_FrameVectorPathsEnabled() {
    if (MP_SimdLevelLimit == MP_SimdLevel::Scalar) return false;
    MP_NoteVectorPath();
    return true;
}

void MP_FrameReportDone() {
    ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + MP_KernelProgressScale);
}

// ---------------------------------------------------------------------------------------------
// Shared workers.

void MP_SplineLUTWorkerSlider1(TaskFuncParams job) { MP_SplineLUTWorkerSlot<1>(job); }
void MP_SplineLUTWorkerSlider2(TaskFuncParams job) { MP_SplineLUTWorkerSlot<2>(job); }
void MP_SplineLUTWorkerSlider3(TaskFuncParams job) { MP_SplineLUTWorkerSlot<3>(job); }

namespace {
template <int... Slots>
struct CurveWorkers {
    static constexpr MP_TaskFunc table[] = {MP_SplineLUTWorkerSlot<Slots>...};
};
}  // namespace

int MP_FrameFillCurve(Params* params, int slot) {
    if (slot < 0 || slot >= MP_MAX_PARAMETER) return MP_SUCCESS;
    // On the calling thread: the vector fill of the 65536 entries costs less than a round trip
    // of the pool, which a point filter on a small image would otherwise pay once more.
    return MP_FrameTableInline(CurveWorkers<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10>::table[slot], params,
                               MP_CURVELUT_SIZE);
}

namespace {
// 64 entries a step: the scan runs on the calling thread before every run's row passes.
__attribute__((target("avx512f"))) bool curveFlatAvx512(const float* t) {
    static_assert(MP_CURVELUT_SIZE % 64 == 0, "whole steps of 64 entries");
    const __m512i first = _mm512_castps_si512(_mm512_set1_ps(t[0]));
    const int* e = reinterpret_cast<const int*>(t);
    for (int i = 0; i < MP_CURVELUT_SIZE; i += 64) {
        const __mmask16 d = _mm512_cmpneq_epi32_mask(_mm512_loadu_si512(e + i), first) |
                            _mm512_cmpneq_epi32_mask(_mm512_loadu_si512(e + i + 16), first) |
                            _mm512_cmpneq_epi32_mask(_mm512_loadu_si512(e + i + 32), first) |
                            _mm512_cmpneq_epi32_mask(_mm512_loadu_si512(e + i + 48), first);
        if (d) return false;
    }
    return true;
}
// The same test in eight-lane steps, four a round.
__attribute__((target("avx2"))) bool curveFlatAvx2(const float* t) {
    static_assert(MP_CURVELUT_SIZE % 32 == 0, "whole steps of 32 entries");
    const __m256i first = _mm256_castps_si256(_mm256_set1_ps(t[0]));
    const __m256i* e = reinterpret_cast<const __m256i*>(t);
    for (int i = 0; i < MP_CURVELUT_SIZE / 8; i += 4) {
        const __m256i d = _mm256_or_si256(
            _mm256_or_si256(_mm256_xor_si256(_mm256_loadu_si256(e + i), first),
                            _mm256_xor_si256(_mm256_loadu_si256(e + i + 1), first)),
            _mm256_or_si256(_mm256_xor_si256(_mm256_loadu_si256(e + i + 2), first),
                            _mm256_xor_si256(_mm256_loadu_si256(e + i + 3), first)));
        if (!_mm256_testz_si256(d, d)) return false;
    }
    return true;
}
}  // namespace

bool MP_FrameTableFlat(const float* t) {
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX512) return curveFlatAvx512(t);
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2) return curveFlatAvx2(t);
    for (int i = 1; i < MP_CURVELUT_SIZE; ++i)
        if (std::memcmp(&t[i], &t[0], sizeof(float)) != 0) return false;
    return true;
}

bool MP_FrameCurveFlat() { return MP_FrameTableFlat(MP_CurveLUT); }

namespace {
// MP_LuminancePlaneWorker's rows without pre-smoothing weights, eight pixels at a time: the same
// integers in 32-bit lanes where the weights' magnitudes add up to at most 32767.
__attribute__((target("avx2"))) void luminanceRowsAvx2(const MP_FilterJobContext& c, i32 wr, i32 wg, i32 wb,
                                                       u32 y0, u32 y1) {
    const size_t W = c.width;
    for (u32 y = y0; y < y1; ++y)
        MP_Avx2LuminanceRow(c.source + (size_t)y * W * 3, W, wr, wg, wb, c.plane + (size_t)y * W);
}
// The band's rows in lanes where they apply (AVX2 in use, the weights fit); false, nothing written,
// otherwise.
bool luminanceRowsInLanes(const MP_FilterJobContext& c, const TaskFuncParams& job) {
    if (!job.params || !c.source || !c.plane || c.width < 1 || !MP_FrameUseAVX2() ||
        MP_SimdLevelInUse() < MP_SimdLevel::AVX2)
        return false;
    const i32 wr = (i32)(job.params->lumr * 16384.0f), wg = (i32)(job.params->lumg * 16384.0f),
              wb = (i32)(job.params->lumb * 16384.0f);
    if (std::abs((long long)wr) + std::abs((long long)wg) + std::abs((long long)wb) > 32767) return false;
    luminanceRowsAvx2(c, wr, wg, wb, job.ystart, job.yend);
    return true;
}
}  // namespace

void MP_LuminanceBandWorker(TaskFuncParams job) {
    // The engine's luminance plane worker, fed from the filter job context (no per-pixel
    // weights: the filters that use them run MP_LuminancePlaneWorker themselves); on AVX2 the
    // same plane eight pixels at a time.
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (luminanceRowsInLanes(c, job)) return;
    MP_BandWorkerContext b{};
    b.width = (i32)c.width;
    b.height = (i32)c.height;
    b.source = c.source;
    b.luminance = c.plane;
    job.context = &b;
    MP_LuminancePlaneWorker(job);
}

void MP_FrameKernelRadius(const Params* params, float v, int* radius, int* step) {
    int k0 = (int)(v * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier);
    k0 = std::clamp(k0, 0, 500);
    const int divisor = std::max(1, (int)params->cpu_loopstep_mulitplier);
    const int t = std::max(1, params->loopstep + k0 / divisor);
    if (k0 % t != 0) k0 -= k0 % t;
    *radius = std::max(k0, 1);
    *step = t;
}

float MP_FrameKernelWeight(int dy, int dx, float s) {
    if (dx >= -500 && dx <= 500 && dy >= -500 && dy <= 500) return MP_TMKernelWeight(dy, dx);
    const int i = (int)std::min((float)(dx * dx + dy * dy) * s, 65535.0f);
    return MP_ExpTable[i];
}
