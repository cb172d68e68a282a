// Shared tables, planes and buffers of the filter drivers, beside the frame of mp_frame.h.
//
// The level table of the drivers is MP_ValueTable (its first 65536 entries) and the curve table
// MP_CurveLUT; both are valid only within the driver call that filled them.
#pragma once

#include <cstddef>
#include <cstring>

#include "core/mp_tasks.h"
#include "core/mp_types.h"

struct MP_FilterJobContext;

// Spatial weights of the disc kernels, K[dy][dx] for |dy|, |dx| <= 500 with the centre at row and
// column 500; MP_TMCalcKernelWeights fills the rows a run needs. The tone-mapping operators and
// the neighbourhood filters read it while their bands run.
extern float g_KernelWeightTable[1001 * 1001];
inline float MP_TMKernelWeight(int dy, int dx) { return g_KernelWeightTable[(500 + dy) * 1001 + 500 + dx]; }

// Float luminance plane rows of MP_JobContext.source into MP_JobContext.fplane:
// float((R trunc(lumr 16384) + G trunc(lumg 16384) + B trunc(lumb 16384)) >> 14) x (1/65535),
// the same integer luminance as MP_LuminanceBandWorker.
void MP_LuminanceFloatPlaneWorker(TaskFuncParams job);

// Scaled power table: MP_ValueTable[i] = powf(i x (1/65535), e) x (e x 0.5 + 1) over the job's
// entries, e being MP_JobContext.f[0] (the exponent field that MP_GammaTableWorker reads too).
void MP_ScaledPowTableWorker(TaskFuncParams job);

// Power table: MP_FloatTable[i] = powf(i x (1/65535), e) over the job's entries, e being
// MP_JobContext.f[0] (the same exponent field as MP_ScaledPowTableWorker).
void MP_PowTableWorker(TaskFuncParams job);

// Sine table of one turn in 65535 steps: MP_ValueTable[i] = sinf(((float)i x c) x 2 x pi) over
// the job's entries, c = 1/65535 in single precision, pi = 3.1415927. Reads no job context.
void MP_SineTableWorker(TaskFuncParams job);

// Settings that a table kept between runs was filled from, so that a re-render with unchanged
// settings skips the fill. A driver asks matches() with its run's settings; on a miss it calls
// clear() before it fills the table (a failed or aborted fill then leaves no valid key) and
// keep() after the fill completed. Settings are compared bit for bit (a NaN setting matches
// itself). Only the driver that owns the table reads or writes key and table; runs are kept
// apart by the engine guard, as for every shared table of the drivers.
class MP_KeptTableKey {
public:
    static constexpr int kMaxSettings = 40;
    bool matches(const float* v, int n) const {
        return n == m_n && std::memcmp(v, m_v, (size_t)n * sizeof(float)) == 0;
    }
    void clear() { m_n = -1; }
    void keep(const float* v, int n) {
        if (n < 0 || n > kMaxSettings) return clear();
        std::memcpy(m_v, v, (size_t)n * sizeof(float));
        m_n = n;
    }

private:
    int m_n = -1;
    float m_v[kMaxSettings] = {};
};

// Sample of a float effect value: trunc(v x 65535) after clamping to [0, 1]; a value that is not
// greater than or equal to 0 (negative or not a number) gives 0.
inline u16 MP_FrameToSample(float v) {
    return (u16)((v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 65535.0f);
}
inline bool MP_FrameIsNaN(float v) { return v != v; }

// Weight buffer of the luminance families: three 15-bit weights per pixel (summing to at most
// 32767) that the pre-smoothing fills while the engine's supersampling setting is above 0.
// Without that setting the buffer stays empty (null) and the drivers use lumr, lumg, lumb.
// The pre-smoothing runs band jobs through the shared job context, so a driver prepares the
// buffer before it fills MP_JobContext for its own passes.
class MP_FrameWeightBuffer {
public:
    MP_FrameWeightBuffer() = default;
    ~MP_FrameWeightBuffer();
    MP_FrameWeightBuffer(const MP_FrameWeightBuffer&) = delete;
    MP_FrameWeightBuffer& operator=(const MP_FrameWeightBuffer&) = delete;

    // Fills the weights of `image` with the pre-smoothing strength; MP_SUCCESS (also when no
    // weights are needed), MP_OUTOFMEMORY when the buffer cannot be had, MP_ABORTED on abort.
    int prepare(float strength, const u16* image, int width, int height, int srcBytesPerPixel,
                int dstBytesPerPixel);
    const u16* data() const { return m_data; }

private:
    u16* m_data = nullptr;
};
