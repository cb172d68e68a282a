// Key-colour looks: pixels whose colour direction lies near a picked key colour keep their
// colour (with a saturation boost) and all others turn grey through a tone curve of their
// luminance; the inverse look greys the key colour and keeps the rest. Point filters on the
// frame: each output pixel depends only on the same source pixel.
#include <cmath>

#include "core/mp_helpers.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

// Tables of both looks over the job's entries: the grey tone curve of slot 0 into
// MP_LevelTable and the log-cube boost powf(logf(x + 1), e) x k into MP_CurveLUT, e and k in
// MP_JobContext.f[3] and f[4].
void MP_SinCityTableWorker(TaskFuncParams job) {
    const float* q = job.params->p[0];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_LevelTable, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[3], k = c.f[4];
    for (u32 i = job.ystart; i < job.yend && i < 65536; ++i)
        MP_CurveLUT[i] = powf(logf((float)i * MP_SAMPLE_SCALE + 1.0f), e) * k;
}

namespace {

// The boosted colour b (0..1), the grey value and the colour distance D of a source pixel.
inline void sinCityPixel(const MP_FilterJobContext& c, const float s[3], float b[3], float* grey, float* D) {
    const Params* p = c.params;
    const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
    const u32 li = (u32)(int)(L * 65535.0f) & 0xFFFFu;
    const float v0 = s[0] + 0.001f, v1 = s[1] + 0.001f, v2 = s[2] + 0.001f;
    const float len = sqrtf(v0 * v0 + v1 * v1 + v2 * v2);
    const float q0 = v0 / len, q1 = v1 / len, q2 = v2 / len;
    *D = (fabsf(c.f[0] - q0) + fabsf(c.f[1] - q1) + fabsf(c.f[2] - q2)) * 0.333333f;
    const float hr = MP_CurveLUT[(u32)(int)(s[0] * 65535.0f) & 0xFFFFu];
    const float hg = MP_CurveLUT[(u32)(int)(s[1] * 65535.0f) & 0xFFFFu];
    const float hb = MP_CurveLUT[(u32)(int)(s[2] * 65535.0f) & 0xFFFFu];
    const float sum = hr + hg + hb;
    const float f = sum > 0.0f ? (s[0] + s[1] + s[2]) / sum : 1.0f;
    b[0] = MP_MinF(hr * f, 1.0f);
    b[1] = MP_MinF(hg * f, 1.0f);
    b[2] = MP_MinF(hb * f, 1.0f);
    *grey = MP_LevelTable[li];
}

// Rows of n <= MP_POINT_CHUNK pixels of the unmixed path: the per-pixel steps of sinCityPixel
// and the look's mix as loops over the pixels (table look-ups in loops of their own), the same
// operations in the same order, so the same samples.
template <bool Inverse>
MP_POINT_INLINE void sinCityChunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
    const Params* p = c.params;
    const float lr = p->lumr, lg = p->lumg, lb = p->lumb, n0 = c.f[0], n1 = c.f[1], n2 = c.f[2];
    alignas(32) float S[3][MP_POINT_CHUNK], H[3][MP_POINT_CHUNK], Y[MP_POINT_CHUNK], D[MP_POINT_CHUNK];
    alignas(32) u32 idx[4][MP_POINT_CHUNK];
    for (int i = 0; i < n; ++i) {
        const float s0 = in[3 * i] * MP_SAMPLE_SCALE, s1 = in[3 * i + 1] * MP_SAMPLE_SCALE, s2 = in[3 * i + 2] * MP_SAMPLE_SCALE;
        S[0][i] = s0, S[1][i] = s1, S[2][i] = s2;
        const float L = lr * s0 + lg * s1 + lb * s2;
        idx[3][i] = (u32)(int)(L * 65535.0f) & 0xFFFFu;
        idx[0][i] = (u32)(int)(s0 * 65535.0f) & 0xFFFFu;
        idx[1][i] = (u32)(int)(s1 * 65535.0f) & 0xFFFFu;
        idx[2][i] = (u32)(int)(s2 * 65535.0f) & 0xFFFFu;
        const float v0 = s0 + 0.001f, v1 = s1 + 0.001f, v2 = s2 + 0.001f;
        const float len = sqrtf(v0 * v0 + v1 * v1 + v2 * v2);
        const float q0 = v0 / len, q1 = v1 / len, q2 = v2 / len;
        D[i] = (fabsf(n0 - q0) + fabsf(n1 - q1) + fabsf(n2 - q2)) * 0.333333f;
    }
    for (int i = 0; i < n; ++i) {
        H[0][i] = MP_CurveLUT[idx[0][i]];
        H[1][i] = MP_CurveLUT[idx[1][i]];
        H[2][i] = MP_CurveLUT[idx[2][i]];
        Y[i] = MP_LevelTable[idx[3][i]];
    }
    for (int i = 0; i < n; ++i) {
        const float hr = H[0][i], hg = H[1][i], hb = H[2][i];
        const float sum = hr + hg + hb;
        const float q = (S[0][i] + S[1][i] + S[2][i]) / (sum > 0.0f ? sum : 1.0f);
        const float f = sum > 0.0f ? q : 1.0f;
        const float b0 = MP_MinF(hr * f, 1.0f), b1 = MP_MinF(hg * f, 1.0f), b2 = MP_MinF(hb * f, 1.0f);
        const float y = Y[i];
        if (Inverse) {
            float E = D[i] * 1.2f - 0.2f;
            E = E < 0.0f ? 0.0f : E;
            float u = 1.0f - E;
            u *= u;
            u *= u;
            out[3 * i] = MP_PointStore01((1.0f - u) * b0 + u * y);
            out[3 * i + 1] = MP_PointStore01((1.0f - u) * b1 + u * y);
            out[3 * i + 2] = MP_PointStore01((1.0f - u) * b2 + u * y);
        } else {
            float w = 1.0f - D[i];
            w *= w;
            w *= w;
            w *= w;
            out[3 * i] = MP_PointStore01(b0 * w + (1.0f - w) * y);
            out[3 * i + 1] = MP_PointStore01(b1 * w + (1.0f - w) * y);
            out[3 * i + 2] = MP_PointStore01(b2 * w + (1.0f - w) * y);
        }
    }
}

// The unmixed rows: the vector chunks where the processor has AVX2 (and the vector paths are on),
// else the plain per-pixel worker.
template <class Filter>
void sinCityFastWorker(TaskFuncParams job) {
    if (MP_FrameUseAVX2()) MP_PointChunkWorker<Filter>(job);
    else MP_PointSimpleWorker<Filter>(job);
}

struct SinCityBase : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static int prepare(MP_FilterJobContext& c, Params* p, void*) {
        float key[3] = {p->p[1][2] + 0.001f, p->p[1][3] + 0.001f, p->p[1][4] + 0.001f};
        const MP_Vec3 n = MP_NormalizeVec3(key);
        c.f[0] = n.v[0];
        c.f[1] = n.v[1];
        c.f[2] = n.v[2];
        c.f[3] = 3.0f;
        // 1 / (ln 2)^3: logarithm and cube in double precision, the factor in single.
        const double ln2 = std::log(2.0);
        c.f[4] = (float)(1.0 / (ln2 * ln2 * ln2));
        MP_JobContext = c;
        return MP_FrameTablePass(MP_SinCityTableWorker, p, MP_FrameAllThreadJobs());
    }
};

struct SinCity : SinCityBase {
    static constexpr MP_TaskFunc simpleWorker = sinCityFastWorker<SinCity>;
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        sinCityChunk<false>(c, in, out, n);
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        float b[3], Y, D;
        sinCityPixel(c, s, b, &Y, &D);
        float w = 1.0f - D;
        w *= w;
        w *= w;
        w *= w;
        for (int k = 0; k < 3; ++k) f[k] = b[k] * w + (1.0f - w) * Y;
    }
};

struct InvSinCity : SinCityBase {
    static constexpr MP_TaskFunc simpleWorker = sinCityFastWorker<InvSinCity>;
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        sinCityChunk<true>(c, in, out, n);
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        float b[3], Y, D;
        sinCityPixel(c, s, b, &Y, &D);
        float E = D * 1.2f - 0.2f;
        if (E < 0.0f) E = 0.0f;
        float u = 1.0f - E;
        u *= u;
        u *= u;
        for (int k = 0; k < 3; ++k) f[k] = (1.0f - u) * b[k] + u * Y;
    }
};

}  // namespace

int MP_calcPixelSinCity(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<SinCity>(width, height, src, dst, params);
}

int MP_calcPixelInvSinCity(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<InvSinCity>(width, height, src, dst, params);
}
