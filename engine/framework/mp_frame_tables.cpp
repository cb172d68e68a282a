/*
 * Fills the power and sine tables and the float luminance plane that the filter drivers share, and
 * gets per-pixel weights from the pre-smoothing. The workers run as band jobs: each writes only
 * the rows or entries from ystart up to yend, so bands with separate ranges need no lock between
 * them.
 */
#include "framework/mp_frame_tables.h"

#include <cmath>
#include <cstdlib>

#include "core/mp_presmooth.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"

float g_KernelWeightTable[1001 * 1001];

void MP_LuminanceFloatPlaneWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (job.ystart >= job.yend || !job.params) return;
    // The weights become 14-bit fixed point, so 0.3 gives trunc(4915.2) = 4915. They are 64-bit
    // because three products of up to 65535 x 16384 can add up to more than a 32-bit int holds.
    const i64 wr = (int)(job.params->lumr * 16384.0f);
    const i64 wg = (int)(job.params->lumg * 16384.0f);
    const i64 wb = (int)(job.params->lumb * 16384.0f);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* px = c.source + (size_t)y * w * 3;
        float* out = c.fplane + (size_t)y * w;
        for (size_t x = 0; x < w; ++x, px += 3)
            out[x] = (float)(int)((px[0] * wr + px[1] * wg + px[2] * wb) >> 14) * MP_SAMPLE_SCALE;
    }
}

void MP_ScaledPowTableWorker(TaskFuncParams job) {
    const float e = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    const float scale = e * 0.5f + 1.0f;
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE, e) * scale;
}

void MP_PowTableWorker(TaskFuncParams job) {
    const float e = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    for (u32 i = job.ystart; i < job.yend && i < 65536; ++i) MP_FloatTable[i] = powf((float)i * MP_SAMPLE_SCALE, e);
}

void MP_SineTableWorker(TaskFuncParams job) {
    constexpr float pi = 3.1415927f;
    for (u32 i = job.ystart; i < job.yend && i < 65536; ++i)
        MP_ValueTable[i] = sinf((((float)i * MP_SAMPLE_SCALE) * 2.0f) * pi);
}

MP_FrameWeightBuffer::~MP_FrameWeightBuffer() { std::free(m_data); }

int MP_FrameWeightBuffer::prepare(float strength, const u16* image, int width, int height,
                                  int srcBytesPerPixel, int dstBytesPerPixel) {
    if (MP_UI_GetSupersampling() <= 0) return MP_SUCCESS;
    // A later call reuses the first allocation, so one object serves pictures no larger than the
    // first one.
    if (!m_data) {
        m_data = static_cast<u16*>(std::malloc((size_t)width * (size_t)height * 6));
        if (!m_data) return MP_OUTOFMEMORY;
    }
    MP_PreSmoothImage(strength, image, m_data, width, height, srcBytesPerPixel, dstBytesPerPixel);
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}
