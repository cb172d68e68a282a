// Colour luminosity and vibrance: every channel goes through a power-of-logarithm curve and the
// three results are rescaled to the pixel's channel sum; the vibrance filters weigh the boost
// per pixel by saturation and by the hue's distance from skin tones.
#include <cmath>

#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"

void MP_ColorIntensityTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[0], n = c.f[1];
    for (u32 i = job.ystart; i < job.yend; ++i)
        MP_ValueTable[i] = powf(logf((float)i * MP_SAMPLE_SCALE + 1.0f), e) * n;
    const float* q = job.params->p[1];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
}

namespace {

inline int index16(float v) {
    const int i = (int)(v * 65535.0f);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// The transfer table read through the lifted sample: entry 65536 + v holds the table at the
// index of lifted(v), so the rows look each channel up by its 16-bit sample.
void liftedTableWorker(TaskFuncParams job) {
    for (u32 v = job.ystart; v < job.yend; ++v) {
        float s[3];
        const u16 in[3] = {(u16)v, 0, 0};
        MP_LiftedSource::source(in, s);
        MP_ValueTable[65536 + v] = MP_ValueTable[index16(s[0])];
    }
}

// Both tables of the boost: the transfer table (and masking curve), then its lifted view.
int fillTables(Params* p) {
    const int rc = MP_FrameTablePass(MP_ColorIntensityTableWorker, p, MP_FrameTableJobs());
    if (rc != MP_SUCCESS) return rc;
    return MP_FrameTablePass(liftedTableWorker, p, MP_FrameTableJobs());
}

// Masked boost M of a lifted pixel s of samples in.
inline void boost(const MP_FilterJobContext& c, const float s[3], const u16* in, float M[3]) {
    const Params* p = c.params;
    const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
    const float m = MP_CurveLUT[index16(L)];
    const float t0 = MP_ValueTable[65536 + in[0]];
    const float t1 = MP_ValueTable[65536 + in[1]];
    const float t2 = MP_ValueTable[65536 + in[2]];
    const float sum = t0 + t1 + t2;
    const float k = sum > 0.0f ? (s[0] + s[1] + s[2]) / sum : 1.0f;
    const float b[3] = {MP_MinF(t0 * k, 1.0f), MP_MinF(t1 * k, 1.0f), MP_MinF(t2 * k, 1.0f)};
    for (int j = 0; j < 3; ++j) M[j] = (1.0f - m) * s[j] + m * b[j];
}

template <bool Smart>
inline float vibranceWeight(const float s[3], float p) {
    const float r = s[0], g = s[1], b = s[2];
    const float mx = MP_MaxF(r, MP_MaxF(g, b));
    const float mn = MP_MinF(r, MP_MinF(g, b));
    float d = mx - mn;
    if (d <= 0.0f) d = 0.001f;
    const float sat = d / mx;
    float h;
    if (r == mx) h = (g - b) / d;
    else if (g == mx) h = (b - r) / d + 2.0f;
    else h = (r - g) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    const float x = h >= 30.0f ? fabsf(210.0f - h) / 180.0f : (h + 150.0f) / 180.0f;
    float v = p >= 0.5f ? 1.0f - (sqrtf(x) + sat) * 0.5f : 1.0f - (0.6f * sat * sat + 0.4f * p);
    if (Smart) v = p >= 0.5f ? v * (1.0f - sat) : v * sat;
    return v;
}

float exponentOf(float p) { return 10.0f * (p < 0.5f ? 0.25f * p : p - 0.375f); }

struct Intensity : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static void source(const u16* in, float s[3]) { MP_LiftedSource::source(in, s); }
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float e = exponentOf(p->p[0][0]);
        c.f[0] = e;
        c.f[1] = 1.0f / (float)std::pow(std::log(2.0), (double)e);
        MP_JobContext = c;
        return fillTables(p);
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        boost(c, s, in, f);
    }
};

template <bool Smart>
struct Vibrance : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static void source(const u16* in, float s[3]) { MP_LiftedSource::source(in, s); }
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        const float e = exponentOf(p->p[0][0]);
        c.f[0] = e;
        c.f[1] = 1.0f / powf(logf(2.0f), e);
        MP_JobContext = c;
        const int rc = fillTables(p);
        c.f[0] = p->p[0][0];
        return rc;
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16* in, float f[3]) {
        float M[3];
        boost(c, s, in, M);
        const float v = vibranceWeight<Smart>(s, c.f[0]);
        for (int j = 0; j < 3; ++j) f[j] = (1.0f - v) * s[j] + v * M[j];
    }
};

}  // namespace

int MP_calcPixelColorIntensity(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Intensity>(width, height, src, dst, params);
}

int MP_calcPixelColorVibrance(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<Vibrance<false>>(width, height, src, dst, params);
}

int MP_calcPixelSmartColorVibrance(int width, int height, u16* src, u16* dst, int, int,
                                   Params* params) {
    return MP_RunPointFilter<Vibrance<true>>(width, height, src, dst, params);
}
