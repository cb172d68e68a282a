// Rainbow: the upper half of a ring whose colours come from a 23-stop ramp across its width, its
// brightness rising from the ring's edges to its middle, both ends faded out and slow angular
// ripples in the width profile and the whiteness. The colour is added to the picture; pixels
// below the ring's centre are never touched.
#include <algorithm>
#include <cmath>

#include "core/mp_helpers.h"
#include "filters/frame/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

constexpr u8 kRainbowRamp[23][3] = {
    {0, 0, 0},       {135, 2, 127},   {125, 6, 182},  {69, 21, 228},  {18, 57, 244},  {8, 118, 249},
    {4, 183, 238},   {5, 229, 203},   {9, 248, 143},  {27, 253, 78},  {70, 254, 31},  {135, 254, 10},
    {196, 252, 5},   {235, 247, 4},   {250, 234, 4},  {253, 209, 4},  {254, 172, 5},  {254, 126, 11},
    {253, 83, 19},   {253, 49, 25},   {250, 26, 21},  {176, 12, 12},  {0, 0, 0}};
constexpr float kRainbowPi = 3.1415927f;

float g_RainbowEnvelope[65536];

void rainbowTableWorker(TaskFuncParams job) {
    for (u32 i = job.ystart; i < job.yend; ++i) g_RainbowEnvelope[i] = powf((float)i * MP_SAMPLE_SCALE, 0.85f);
}

// Context fields: f[0] I, f[1] q, f[2] L, f[3] E, f[4] cx, f[5] cy, f[6] Ro^2, f[7] Ri^2,
// f[8] 1/Ro^2, f[9] 1/(2 - 2q), f[10] Ro.
inline bool rainbowAdd(const MP_FilterJobContext& c, float x, float y, float add[3]) {
    const float dx = c.f[4] - x, dy = c.f[5] - y;
    const float d2 = dx * dx + dy * dy;
    if (!(c.f[7] < d2 && d2 < c.f[6])) return false;
    const float a = atan2f(dy, dx) / kRainbowPi;
    const float L = c.f[2], E = c.f[3], q = c.f[1];
    if (a < L || a > 1.0f - E) return false;
    const float u = (sqrtf(d2 * c.f[8]) * (2.0f - q) - q) * c.f[9];
    const float e = (sinf(6.35f * kRainbowPi * a) + cosf(5.39f * kRainbowPi * a)) * 0.03f + 1.0f;
    float u1;
    if (u - 0.5f > 0.0f)
        u1 = powf((u - 0.5f) * 2.0f, e) * 0.5f + 0.5f;
    else
        u1 = 0.5f - powf(MP_MaxF((0.5f - u) * 2.0f, 0.0f), e) * 0.5f;
    const float s = std::clamp(22.0f * u1, 0.0f, 22.0f);
    float env = g_RainbowEnvelope[(u32)(int)((1.0f - fabsf(s - 11.0f) * 0.0909091f) * 65535.0f) & 0xFFFFu];
    const int i = std::min((int)s, 21);
    const float f = s - (float)i;
    if (a < L + 0.1f) env = env * powf(MP_MaxF((a - L) * 10.0f, 0.0f), 0.75f);
    // The far end's base can fall a rounding step below 0 at a = 1 - E: 0 there, not a NaN.
    if (a > 0.9f - E) env = env * powf(MP_MaxF(1.0f - (a - (0.9f - E)) * 10.0f, 0.0f), 0.75f);
    const float h = ((sinf(7.31f * kRainbowPi * a) + cosf(5.73f * kRainbowPi * a)) * 0.5f * 0.29f + 0.3f) * env;
    for (int k = 0; k < 3; ++k) {
        const float C = ((1.0f - f) * (float)kRainbowRamp[i][k] + f * (float)kRainbowRamp[i + 1][k]) / 256.0f;
        add[k] = ((1.0f - h) * C + 0.5f * h) * env * c.f[0];
    }
    return true;
}

void rainbowRows(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        u16* out = c.destination + (size_t)y * w * 3;
        const float dy = c.f[5] - (float)y;
        // Rows below the centre or beyond the outer radius get nothing.
        if (dy < 0.0f || dy * dy >= c.f[6]) {
            if (out != in) std::copy(in, in + w * 3, out);
            continue;
        }
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            float add[3];
            if (rainbowAdd(c, (float)x, (float)y, add)) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)std::min((int)in[k] + (int)(add[k] * 65535.0f), 65535);
            } else if (out != in) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
    }
}

struct Rainbow : MP_PointFilterDefaults {
    static constexpr int comboSlot = 6, geometrySlot = 7;
    static constexpr MP_TaskFunc simpleWorker = rainbowRows;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float I = p->p[0][0], Rad = p->p[1][0];
        const float q = 1.0f - (0.24f * p->p[2][0] + 0.01f);
        c.f[0] = I;
        c.f[1] = q;
        c.f[2] = 0.4f * p->p[3][0];
        c.f[3] = 0.5f - (0.4f * p->p[4][0] + 0.1f);
        const float M = MP_MaxF((float)c.width, (float)c.height);
        c.f[4] = (float)c.width * p->p[5][0];
        c.f[5] = (float)c.height * (p->p[5][1] + 0.3f);
        const float Ro = (2.0f - q) * M * 0.5f * (2.0f * Rad), Ri = q * M * 0.5f * (2.0f * Rad);
        c.f[6] = Ro * Ro;
        c.f[7] = Ri * Ri;
        c.f[8] = c.f[6] != 0.0f ? 1.0f / c.f[6] : 1.0f;
        c.f[9] = 1.0f / (2.0f - 2.0f * q);
        c.f[10] = Ro;
        MP_JobContext = c;
        return MP_FrameTablePass(rainbowTableWorker, p, MP_FrameAllThreadJobs());
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        const size_t i = (size_t)(in - c.source) / 3;
        const size_t row = i / c.width;
        float add[3];
        f[0] = s[0];
        f[1] = s[1];
        f[2] = s[2];
        if (rainbowAdd(c, (float)(i - row * c.width), (float)row, add))
            for (int k = 0; k < 3; ++k) f[k] = MP_MinF(s[k] + add[k], 1.0f);
    }
};

}  // namespace

int MP_calcPixelRegenbogen(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunPointFilter<Rainbow>(width, height, src, dst, params);
}
