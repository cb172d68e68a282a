// Per-pixel HDR merge weight kernels: the weight of a pixel depends on that pixel alone, so each
// kernel evaluates its measure once per 16-bit input value in a table pass and looks the table
// up for every pixel.
#include <cmath>

#include "hdr/mp_hdrmerge.h"
#include "hdr/mp_hdrmerge_internal.h"
#include "core/mp_helpers.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"

using namespace mp_hdr;

namespace {

// Turns each pixel into a weight through tables indexed by its luminance, its largest channel or
// its channel differences. RunMapTableKernel drives five kernels, each a pairing of a table worker
// with a row worker, while the rgrbgb kernel multiplies entries of two global tables and the
// average kernel writes one constant. The entry functions store sliders and buffers in the shared
// g_job and hand it to the workers as context, so only one kernel may run at a time. A table must
// be complete before the first row is looked up.
struct PixelJob {
    int width;
    int height;
    const u16* src;
    u16* dst;
    u16 constant;
    float daynight;
    float gain;
    float bilateralpower;
    float globalev;
    u16* table;
    LumWeights lw;
};

// The unnamed namespace keeps it separate from the g_job of the neighbourhood kernels. Fields that
// a kernel does not set, such as table in rgrbgb, still hold values of an earlier call.
PixelJob g_job;

struct PixelSliders {
    float gain;
    float daynight;
    float globalev;
    float bilateralpower;
};

// Reads the sliders into a local copy, leaving g_job untouched until the buffers have been
// obtained. The exponent falls from about 1.99 at slider 0 to MP_EPSILON at slider 1.
PixelSliders ReadSliders(const Params* params) {
    PixelSliders s;
    s.gain = Gain(params);
    s.daynight = params->p[3][0];
    s.globalev = params->p[5][0];
    s.bilateralpower = (1.0f - params->p[1][0]) * 1.99f + MP_EPSILON;
    return s;
}

// ---- HDRaverage ---------------------------------------------------------------------------

void MP_HDRAverageRows(TaskFuncParams job) {
    const PixelJob& c = *static_cast<const PixelJob*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* out = c.dst + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x) out[x] = c.constant;
    }
}

// ---- map-value tables -----------------------------------------------------------------------

void MP_HDREntropyTable(TaskFuncParams job) {
    // Dark values weigh more, through the factor 1 - v. With daynight 0.5 and both globalev and
    // gain 1, v = 0.25 gives 0.75 * 0.75 = 0.5625, and v = 1 gives 0.
    const PixelJob& c = *static_cast<const PixelJob*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = MP_Pow((float)i * kInv65535, c.globalev);
        const float w =
            (1.0f - std::fabs(c.daynight - v)) * (std::fabs(1.0f - v) * (c.globalev * c.gain));
        c.table[i] = Encode(w);
    }
}

void MP_HDRMaxEntropyTable(TaskFuncParams job) {
    const PixelJob& c = *static_cast<const PixelJob*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        // The small offset keeps v above 0 for i = 0, where the logarithm would be infinite. At
        // the other end, i = 65535 gives about 0.999 before the power.
        const float v = MP_Pow(((float)i * 0.999f + 0.001f) * kInv65535, c.globalev);
        // Entropy term of a single value: 0.25 gives 0.5, and the term falls towards 0 at both
        // ends of the range. The day/night slider is then compared with this term and not with the
        // brightness.
        const float e = -(MP_Log2(v) * v);
        float w = (1.0f - std::fabs(c.daynight - e)) * e * c.gain;
        w = MP_ClampF(w, 0.0f, 1.0f);
        c.table[i] = Encode(w);
    }
}

void MP_HDRAbsDistTable(TaskFuncParams job) {
    const PixelJob& c = *static_cast<const PixelJob*>(job.context);
    // Reference point above white, which moves from 1 to 1.5 as daynight goes from 0 to 1. With
    // daynight 0.5 it is 1.25, so v = 0.5 yields 1 * 0.75 / 1.25 = 0.6 before gain and globalev,
    // which is a plain factor here and not an exponent.
    const float m = 1.0f + c.daynight * 0.5f;
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = (float)i * kInv65535;
        const float w = ((1.0f - std::fabs(c.daynight - v)) * c.gain) *
                        (std::fabs(m - v) * c.globalev / m);
        c.table[i] = Encode(w);
    }
}

void MP_HDRDistanceTable(TaskFuncParams job) {
    const PixelJob& c = *static_cast<const PixelJob*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float l = MP_Pow((float)i * kInv65535, c.globalev);
        // Peaks at mid-grey: l = 0.5 gives log2(2) = 1, l = 0.25 gives log2(1.5) = 0.585, and l =
        // 0 or 1 gives log2(1) = 0. For l within 0..1 the logarithm therefore stays within 0..1
        // before it is raised to the power.
        const float m = MP_Pow(MP_Log2(1.0f - MP_Fabs(0.5f - l) * 2.0f + 1.0f), c.bilateralpower);
        const float w = MP_ClampF((1.0f - std::fabs(c.daynight - m)) * m * c.gain, 0.0f, 1.0f);
        c.table[i] = Encode(w);
    }
}

// Map value = table[luminance] (entropy, absdist; 14-bit luminance with the factor 16383).
void MP_HDRLuminanceTableRows(TaskFuncParams job) {
    // The luminance is used as an index unchecked, so it must stay below 65536, the number of
    // entries that RunMapTableKernel allocates.
    const PixelJob& c = *static_cast<const PixelJob*>(job.context);
    const LumWeights lw = c.lw;
    const u16* table = c.table;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* out = c.dst + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x, in += 3) out[x] = table[Lum14(in, lw)];
    }
}

// Map value = table[max(R, G, B)] (maxentropy, rgbabsdist).
void MP_HDRMaxChannelTableRows(TaskFuncParams job) {
    const PixelJob& c = *static_cast<const PixelJob*>(job.context);
    const u16* table = c.table;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* out = c.dst + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x, in += 3) {
            // The largest of three u16 values is itself a u16, so the index always fits the table.
            // A pixel (100, 5000, 300) reads entry 5000.
            u16 m = in[0] > in[1] ? in[0] : in[1];
            if (in[2] > m) m = in[2];
            out[x] = table[m];
        }
    }
}

// The lookup is the same as for the other luminance kernels; what sets distance apart lies in its
// table.
void MP_HDRDistanceRows(TaskFuncParams job) { MP_HDRLuminanceTableRows(job); }

// Common driver of the four map-value-table kernels and the luminance distance kernel.
int RunMapTableKernel(int width, int height, u16* src, u16* dst, Params* params,
                      MP_TaskFunc tableWorker, MP_TaskFunc rowWorker) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const PixelSliders s = ReadSliders(params);
    // One entry for each possible u16 value, so that a lookup needs no range check on a 16-bit
    // index.
    u16* table = static_cast<u16*>(MP_GetScratchBuffer(65536 * sizeof(u16)));
    if (!table) return MP_OUTOFMEMORY;
    MapTarget target;
    // The source size is in bytes: three channels of two bytes make 6 per pixel.
    if (!target.open(src, PixelCount(width, height) * 6, dst, PixelCount(width, height)))
        return MP_OUTOFMEMORY;

    g_job.width = width;
    g_job.height = height;
    g_job.src = src;
    g_job.dst = target.out();
    g_job.daynight = s.daynight;
    g_job.gain = s.gain;
    g_job.globalev = s.globalev;
    g_job.bilateralpower = s.bilateralpower;
    g_job.table = table;
    g_job.lw = LumWeights14(params, 16383.0f);
    // The workers receive a pointer to g_job, so its fields must not change until the last pass
    // has finished.
    const TaskFuncParams job = MakeJob(params, &g_job);

    rc = RunTablePass(tableWorker, job);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightPasses(rowWorker, job, height);
    // Reached only when the table pass succeeded and no abort was seen before the rows; the
    // earlier returns leave without committing.
    target.commit();
    return MP_SUCCESS;
}

// ---- HDRrgrbgb ------------------------------------------------------------------------------

// Difference-power table g_TableF0 and day/night table g_TableF1.
void MP_HDRRgRbGbTables(TaskFuncParams job) {
    // globalev shapes only the day/night table; the difference table depends on bilateralpower
    // alone. The gain is folded into the second table, so a pixel needs just one multiplication.
    const PixelJob& c = *static_cast<const PixelJob*>(job.context);
    for (u32 i = job.ystart; i < job.yend; ++i)
        g_TableF0[i] = MP_Pow((float)i * kInv65535, c.bilateralpower);
    for (u32 i = job.ystart; i < job.yend; ++i)
        g_TableF1[i] =
            (1.0f - std::fabs(c.daynight - MP_Pow((float)i * kInv65535, c.globalev))) * c.gain;
}

void MP_HDRRgRbGbRows(TaskFuncParams job) {
    const PixelJob& c = *static_cast<const PixelJob*>(job.context);
    const LumWeights lw = c.lw;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.src + (size_t)y * c.width * 3;
        u16* out = c.dst + (size_t)y * c.width;
        for (int x = 0; x < c.width; ++x, in += 3) {
            const int r = in[0], g = in[1], b = in[2];
            // Each channel pair is weighted by the channel outside it. For (40000, 20000, 10000)
            // and three weights of 5461, the differences 20000, 30000 and 10000 give 60000 * 5461
            // >> 14 = 19998. The mask keeps the index inside the table.
            const u32 d = (((u32)std::abs(r - g) * lw.wb + (u32)std::abs(r - b) * lw.wg +
                            (u32)std::abs(g - b) * lw.wr) >> 14) & 0xFFFFu;
            const u32 l = Lum14(in, lw);
            out[x] = Encode(g_TableF0[d] * g_TableF1[l]);
        }
    }
}

}  // namespace

int MP_calcPixelHDRaverage(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    const int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    // No MapTarget is needed: the rows never read the source, so writing straight to dst cannot
    // disturb any input.
    g_job.width = width;
    g_job.height = height;
    g_job.dst = dst;
    g_job.constant = Encode(params->p[2][0]);  // slider 2 itself, limited to 0..1
    RunWeightPasses(MP_HDRAverageRows, MakeJob(params, &g_job), height);
    return MP_SUCCESS;
}

int MP_calcPixelFastHDRentropy(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return RunMapTableKernel(width, height, src, dst, params, MP_HDREntropyTable,
                             MP_HDRLuminanceTableRows);
}

// Indexed by the largest channel, so one bright channel decides the weight even if the luminance
// is low.
int MP_calcPixelFastHDRmaxentropy(int width, int height, u16* src, u16* dst, int, int,
                                  Params* params) {
    return RunMapTableKernel(width, height, src, dst, params, MP_HDRMaxEntropyTable,
                             MP_HDRMaxChannelTableRows);
}

int MP_calcPixelFastHDRabsdist(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return RunMapTableKernel(width, height, src, dst, params, MP_HDRAbsDistTable,
                             MP_HDRLuminanceTableRows);
}

// Shares its table with absdist; only the value used as index differs.
int MP_calcPixelFastHDRrgbabsdist(int width, int height, u16* src, u16* dst, int, int,
                                  Params* params) {
    return RunMapTableKernel(width, height, src, dst, params, MP_HDRAbsDistTable,
                             MP_HDRMaxChannelTableRows);
}

int MP_calcPixelFastHDRdistance(int width, int height, u16* src, u16* dst, int, int,
                                Params* params) {
    return RunMapTableKernel(width, height, src, dst, params, MP_HDRDistanceTable,
                             MP_HDRDistanceRows);
}

int MP_calcPixelFastHDRrgrbgb(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const PixelSliders s = ReadSliders(params);
    MapTarget target;
    if (!target.open(src, PixelCount(width, height) * 6, dst, PixelCount(width, height)))
        return MP_OUTOFMEMORY;
    g_job.width = width;
    g_job.height = height;
    g_job.src = src;
    g_job.dst = target.out();
    g_job.daynight = s.daynight;
    g_job.gain = s.gain;
    g_job.globalev = s.globalev;
    g_job.bilateralpower = s.bilateralpower;
    // Scaled to 16384 to match the >> 14 in the row worker, whereas the map-table kernels use
    // 16383.
    g_job.lw = LumWeights14(params, 16384.0f);
    const TaskFuncParams job = MakeJob(params, &g_job);
    // Both tables are global, so no scratch buffer is requested, but they must be filled before
    // the rows below read them.
    rc = RunTablePass(MP_HDRRgRbGbTables, job);
    if (rc != MP_SUCCESS) return rc;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    RunWeightPasses(MP_HDRRgRbGbRows, job, height);
    target.commit();
    return MP_SUCCESS;
}
