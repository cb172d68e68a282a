/*
 * Turns the caller's parameter record into the radius, circle rows, gain and luminance weights
 * that the merge kernels use, and owns the lookup tables they share. A driver typically checks its
 * arguments, derives the radius, fills the tables and then sends its row workers through RunBands.
 * The exponential and bilateral tables are constant and built once on first use, while the other
 * tables are overwritten by each kernel that needs them. MapTarget stands between kernel and
 * destination: open() picks the map to write and commit() delivers it.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/mp_bands.h"
#include "core/mp_helpers.h"
#include "hdr/mp_hdrmerge_internal.h"
#include "core/mp_settings.h"

namespace mp_hdr {

float g_TableF0[65536];
float g_TableF1[65536];
float g_TableF2[65536];
u32 g_TableU0[65536];
u32 g_TableU1[65536];
float g_MirrorStoreF[131072];
u32 g_MirrorStoreU[131072];
// Sized for the widest circle, 1003 x 1001 entries; smaller circles pack their rows with a shorter
// stride.
float g_Spatial[(2 * kMaxHalfWidth + 1) * (2 * kMaxRadius + 1)];

namespace {

float g_expTable[65536];
// Holds 2 * 65535 + 1 entries, so its centre is index 65535, not 65536 as in the mirror stores.
float g_bilateralStore[131071];
std::once_flag g_expOnce;
std::once_flag g_bilateralOnce;

}  // namespace

int CheckArgs(int width, int height, const void* src, const void* dst, const Params* params) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    return MP_SUCCESS;
}

// Slider 0.5 is neutral with a gain of 1; slider 1 gives 8.
float Gain(const Params* params) { return MP_Pow(2.0f * params->p[2][0], HDR_WEIGHT_POWER); }

int KernelSize(const Params* params) {
    const float f = params->p[0][0] * (float)MP_MAX_HDR_KERNELSIZE * params->previewscalingfactor *
                    params->unit_kernel_multiplier;
    // The negated test also catches not-a-number, and both limits are applied before the cast to
    // int.
    if (!(f >= 0.0f)) return 0;
    if (f >= (float)kMaxRadius) return kMaxRadius;
    return (int)f;
}

// With r0 = 11 and step 3 the radius becomes 9, so steps from -r land on 0. With r0 = 1 and step 4
// it would be 0 and is raised to 1.
Radius NeighbourhoodRadius(const Params* params) {
    Radius rad;
    rad.r0 = KernelSize(params);
    rad.step = MP_ScaleRadius(params->loopstep, rad.r0, params);
    if (rad.step < 1) rad.step = 1;  // a record without a loop step samples every pixel
    rad.r = rad.r0 - rad.r0 % rad.step;
    if (rad.r < 1) rad.r = 1;
    return rad;
}

void CircleRows(const Params* params, int r, int* hw) {
    for (int dy = -r; dy <= r; ++dy) {
        const int h = params->lx[MP_MAX_KERNEL_HEIGHT + dy];
        hw[dy + r] = h < 0 ? 0 : (h > kMaxHalfWidth ? kMaxHalfWidth : h);
    }
}

int MaxHalfWidth(const int* hw, int r) {
    int m = 0;
    for (int i = 0; i <= 2 * r; ++i)
        if (hw[i] > m) m = hw[i];
    return m;
}

// A negative weight wraps to unsigned; the modular sum in Lum14 is still right as long as the true
// total is not negative and fits 32 bits.
LumWeights LumWeights14(const Params* params, float scale) {
    LumWeights w;
    constexpr int kLimit = 1 << 30;
    w.wr = (u32)TruncClamp(params->lumr * scale, -kLimit, kLimit);
    w.wg = (u32)TruncClamp(params->lumg * scale, -kLimit, kLimit);
    w.wb = (u32)TruncClamp(params->lumb * scale, -kLimit, kLimit);
    return w;
}

TaskFuncParams MakeJob(Params* params, void* context) {
    TaskFuncParams job;
    std::memset(&job, 0, sizeof(job));
    job.params = params;
    job.context = context;
    return job;
}

int RunBands(MP_TaskFunc worker, const TaskFuncParams& templ, int count, int passes, bool complete) {
    if (count <= 0) return MP_SUCCESS;
    if (!complete) return MP_RunBands(worker, templ, count, passes, 0, false, MP_BandJobs());
    MP_RunBandsComplete(worker, templ, count, passes);
    return MP_SUCCESS;
}

void RunWeightPasses(MP_TaskFunc worker, const TaskFuncParams& templ, int height) {
    RunBands(worker, templ, height, MP_PassesOf64Rows(height), true);
}

void RunWeightSinglePass(MP_TaskFunc worker, const TaskFuncParams& templ, int height) {
    RunBands(worker, templ, height, 1, true);
}

const float* ExpTable() {
    std::call_once(g_expOnce, [] {
        for (int i = 0; i < 65536; ++i) g_expTable[i] = (float)std::exp(-(double)i / 65535.0);
    });
    return g_expTable;
}

// Equal luminance weighs about 1000 and the largest difference about 0.999, so close values
// dominate a mean.
const float* BilateralTable() {
    std::call_once(g_bilateralOnce, [] {
        float* a = g_bilateralStore + 65535;
        for (int i = 0; i <= 65535; ++i) {
            const float v = 1.0f / ((float)i * kInv65535 + MP_EPSILON);
            a[i] = v;
            a[-i] = v;
        }
    });
    return g_bilateralStore + 65535;
}

// Must round exactly as FillSpatialTable does, so that radius-1 kernels use matching factors. For
// r = 2 the offset (2, 2) gives index 2.
float SpatialFactor(int dx, int dy, int r) {
    int idx = (int)((float)(dx * dx + dy * dy) * (1.0f / (float)(r * r)));
    if (idx > 65535) idx = 65535;
    return ExpTable()[idx];
}

// hx must be the circle's largest half-width, because SampleRow computes the same stride from it.
void FillSpatialTable(int r, int hx) {
    const float* ex = ExpTable();
    const float inv = 1.0f / (float)(r * r);
    const int side = 2 * hx + 1;
    for (int dy = -r; dy <= r; ++dy) {
        float* row = g_Spatial + (dy + r) * side + hx;
        for (int dx = -hx; dx <= hx; ++dx) {
            int idx = (int)((float)(dx * dx + dy * dy) * inv);
            if (idx > 65535) idx = 65535;
            row[dx] = ex[idx];
        }
    }
}

MapTarget::~MapTarget() { std::free(m_private); }

// Call once per object, since a second private map would replace the pointer to the first. The
// ranges are half-open: a destination starting right at the source's end does not overlap.
bool MapTarget::open(const void* src, size_t srcBytes, u16* dst, size_t count) {
    m_dst = dst;
    m_out = dst;
    m_count = count;
    const uintptr_t s0 = reinterpret_cast<uintptr_t>(src);
    const uintptr_t d0 = reinterpret_cast<uintptr_t>(dst);
    const bool overlap = s0 < d0 + count * sizeof(u16) && d0 < s0 + srcBytes;
    if (!overlap) return true;
    m_private = static_cast<u16*>(std::malloc(count * sizeof(u16)));
    if (!m_private) return false;
    m_out = m_private;
    return true;
}

void MapTarget::commit() {
    if (m_private) std::memcpy(m_dst, m_private, m_count * sizeof(u16));
}

}  // namespace mp_hdr
