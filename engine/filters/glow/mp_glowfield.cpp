#include "filters/glow/mp_glowfield.h"

#include <algorithm>
#include <cmath>

#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/frame/mp_frame.h"

float MP_GradientSignedWeights[1001];
float MP_GradientAbsWeights[1001];
MP_GlowContext MP_GlowJob;

void MP_FillGradientWeights(int r) {
    r = std::clamp(r, 0, 500);
    for (int d = -r; d <= r; ++d) {
        const float s = d > 0 ? 1.0f : (d < 0 ? -1.0f : 0.0f);
        MP_GradientSignedWeights[d + 500] = s * (float)r / (float)(std::abs(d) + 1);
        MP_GradientAbsWeights[d + 500] = fabsf(MP_GradientSignedWeights[d + 500]);
    }
}

namespace {

inline u16 toSample(float v) { return (u16)(MP_FrameClamp01(v) * 65535.0f); }

}  // namespace

void MP_GlowGradientFieldWorker(TaskFuncParams job) {
    const MP_GlowContext& c = MP_GlowJob;
    const Params* p = job.params;
    const int w = c.width, h = c.height, r = c.radius;
    const float* sw = MP_GradientSignedWeights + 500;
    const float* aw = MP_GradientAbsWeights + 500;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const int dy0 = std::max(-r, -y), dy1 = std::min(r, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const u16* s = c.src + ((size_t)y * w + x) * 3;
            const float L = s[0] * MP_SAMPLE_SCALE * p->lumr + s[1] * MP_SAMPLE_SCALE * p->lumg +
                            s[2] * MP_SAMPLE_SCALE * p->lumb;
            float Sx = 0.0f, Wx = 0.0f, S = 0.0f, Sy = 0.0f, Wy = 0.0f;
            int N = 0;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const int hw = std::clamp((int)p->lx[500 + dy], 0, 500);
                const int dx0 = std::max(-hw, -x), dx1 = std::min(hw, w - 1 - x);
                const float* row = c.lumplane + (size_t)(y + dy) * w + x;
                float Rs = 0.0f;
                for (int dx = dx0; dx <= dx1; ++dx) {
                    const float D = L - row[dx];
                    Sx += D * sw[dx];
                    Wx += aw[dx];
                    Rs += D;
                }
                const int n = dx1 - dx0 + 1;
                S += Rs;
                Sy += Rs * sw[dy];
                N += n;
                Wy += (float)n * aw[dy];
            }
            const float gx = Wx > 0.0f ? 10.0f * Sx / Wx : Sx;
            const float gy = Wy > 0.0f ? 10.0f * Sy / Wy : Sy;
            const float cst = S / (L + 0.001f) / (float)std::max(N, 1);
            u16* o = c.dst + ((size_t)y * w + x) * 3;
            o[0] = toSample(gx + 0.5f);
            o[1] = toSample(0.5f * cst + 0.5f);
            o[2] = toSample(gy + 0.5f);
        }
    }
}

int MP_GlowGradientField(int width, int height, const u16* src, u16* field, float* plane, int r, Params* params) {
    MP_GlowContext& c = MP_GlowJob;
    c.width = width;
    c.height = height;
    c.src = src;
    c.dst = field;
    c.lumplane = plane;
    c.params = params;
    c.radius = std::clamp(r, 1, 500);
    TaskFuncParams t{};
    t.params = params;
    t.context = &c;
    // The frame's float luminance plane worker reads its rows from a filter job context of its own.
    MP_FilterJobContext planeJob{};
    planeJob.width = (u32)width;
    planeJob.height = (u32)height;
    planeJob.source = src;
    planeJob.fplane = plane;
    planeJob.params = params;
    TaskFuncParams tp = t;
    tp.context = &planeJob;
    int rc = MP_RunBands(MP_LuminanceFloatPlaneWorker, tp, height, 1, 0, false);
    if (rc != MP_SUCCESS) return rc;
    MP_FillGradientWeights(c.radius);
    return MP_RunBands(MP_GlowGradientFieldWorker, t, height, MP_PassesOf64Rows(height), 0, false);
}

int MP_GlowTracePasses(MP_TaskFunc worker, const TaskFuncParams& job, int lines, int passes, int threads) {
    int done = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        if (MP_UI_GetAbort()) return MP_ABORTED;
        const int end = pass == passes ? lines : std::min((int)((float)pass / (float)passes * (float)lines), lines);
        if (end <= done) continue;
        TaskFuncParams tj = job;
        tj.ystart = (u32)done;
        tj.yend = (u32)end;
        tj.jobcount = (u32)threads;
        for (int b = 0; b < threads; ++b) {
            tj.jobindex = (u32)b;
            MP_StartTask(worker, tj);
        }
        MP_WaitForAllTasks();
        done = end;
        MP_ReportKernelProgress((float)done / (float)lines);
    }
    return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
}
