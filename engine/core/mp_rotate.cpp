#include "core/mp_rotate.h"

#include <cmath>
#include <cstdlib>

#include "core/mp_image.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"

namespace {

// Sine over one turn in 65536 steps; its own table, so that a caller's tables survive a turn.
float g_sine[65536];
bool g_sineReady = false;

struct RotateJob {
    int width, height;
    const u16* src;
    u16* out;
    float turn, twist, zoom, cx, cy;
    int wrap;
};

void rotateWorker(TaskFuncParams job) {
    const RotateJob& c = *static_cast<const RotateJob*>(job.context);
    const float base = (c.turn - 0.75f) * 2.0f * 3.1415927f;
    const float twist = (0.5f - c.twist) * 0.01f;
    const float scale = 0.9995f / (c.zoom + 1.0f);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* o = c.out + (size_t)y * c.width * 3;
        const float dy = (float)y - c.cy;
        for (int x = 0; x < c.width; ++x, o += 3) {
            const float dx = (float)x - c.cx;
            const float r = sqrtf(dx * dx + dy * dy) * scale;
            const float theta = atan2f(dy, dx) + base + r * twist;
            const long long k = (long long)(theta * 10430.378f);
            const float sx = c.cx - r * g_sine[(size_t)(k & 0xFFFF)];
            const float sy = c.cy + r * g_sine[(size_t)((k + 16384) & 0xFFFF)];
            float v[3] = {0.0f, 0.0f, 0.0f};
            if (c.wrap)
                MP_SampleBilinearRGB16Wrap(v, sx, sy, c.width, c.height, c.src);
            else if (sx >= 0.0f && sx < (float)c.width && sy >= 0.0f && sy < (float)c.height)
                MP_SampleBilinearRGB16(v, sx, sy, c.width, c.height, c.src);
            for (int i = 0; i < 3; ++i) o[i] = (u16)(v[i] * 65535.0f);
        }
    }
}

}  // namespace

int MP_MT_RotateRGB48(int width, int height, const u16* src, u16* dst, float turn, float twist, float zoom,
                      float centreX, float centreY, int wrap) {
    MP_EngineGuard guard;
    if (!src || !dst) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    u16* tmp = static_cast<u16*>(std::malloc((size_t)width * (size_t)height * 6));
    if (!tmp) return MP_OUTOFMEMORY;
    if (!g_sineReady) {
        for (int i = 0; i < 65536; ++i) g_sine[i] = sinf((float)i * (1.0f / 65535.0f) * 2.0f * 3.1415927f);
        g_sineReady = true;
    }
    RotateJob c{width, height, src, tmp, turn, twist, zoom, centreX * (float)width, centreY * (float)height, wrap};
    TaskFuncParams t{};
    t.context = &c;
    int rc = MP_RunBands(rotateWorker, t, height, MP_PassesOf64Rows(height), 0, false);
    if (rc == MP_SUCCESS && MP_UI_GetAbort()) rc = MP_ABORTED;
    if (rc == MP_SUCCESS) {
        if (tmp != dst) MP_MT_CopyRGB48(tmp, dst, width, height);
    }
    std::free(tmp);
    return rc;
}
