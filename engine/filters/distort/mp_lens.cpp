// Lens correction and chromatic move: one lens model. Each output pixel is scaled about the
// picture's centre by a factor that depends on its distance from the position control,
// measured in units of the picture's shorter side.
#include <algorithm>
#include <cmath>

#include "filters/distort/mp_distort.h"
#include "framework/mp_drivers.h"

namespace {

inline float signF(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Scalars: the position (relative), the lens model's unit factors and per filter its own.
enum { CX, CY, UX, UY, STRENGTH, CURV, KLENS, KR, KG, KB };

void readLens(MP_FilterJobContext& c, const Params* p, int positionSlot) {
    const float W = (float)c.width, H = (float)c.height, m = std::min(W, H);
    c.f[CX] = p->p[positionSlot][0];
    c.f[CY] = p->p[positionSlot][1];
    c.f[UX] = W / m;
    c.f[UY] = H / m;
    c.f[10] = 1.0f / W;
    c.f[11] = 1.0f / H;
}

// Squared distance from the position in units of the shorter side.
inline void lensOffsets(const MP_FilterJobContext& c, int x, int y, float* dx, float* dy) {
    *dx = ((float)x * c.f[10] - c.f[CX]) * c.f[UX];
    *dy = ((float)y * c.f[11] - c.f[CY]) * c.f[UY];
}

// One channel by the 14-bit bilinear rule at (sx, sy), x0 = trunc(sx) inside the picture.
inline u16 sampleChannel(const MP_FilterJobContext& c, float sx, float sy, int ch) {
    const int W = (int)c.width, H = (int)c.height;
    const int x0 = (int)sx, y0 = (int)sy;
    const int x1 = std::min(x0 + 1, W - 1), y1 = std::min(y0 + 1, H - 1);
    const int fx = (int)((sx - (float)x0) * 16384.0f), fy = (int)((sy - (float)y0) * 16384.0f);
    auto P = [&](int x, int y) { return (int)c.source[((size_t)y * W + x) * 3 + ch]; };
    const int A = (P(x0, y1) * fy + P(x0, y0) * (16384 - fy)) >> 14;
    const int B = (P(x1, y1) * fy + P(x1, y0) * (16384 - fy)) >> 14;
    return (u16)((A * (16384 - fx) + B * fx) >> 14);
}

struct LensCorrection : MP_DistortDefaults {
    static constexpr int comboSlot = 2, regionSlot = 3;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        readLens(c, p, 1);
        const float ls = p->p[0][0];
        const float a = fabsf(ls - 0.5f) * 2.0f;
        const float u = powf(a, 0.5f) * signF(ls - 0.5f) * 0.5f + 0.5f;
        const float curvature = powf(fabsf(u - 0.5f) * 2.0f, 0.25f) * 9.5f;
        float k = 1.0f / (powf(fabsf(ls - 0.5f) * 2.0f, 4.0f) * 0.4f + 1.0f);
        if (ls > 0.5f) k = 1.0f / k;
        c.f[STRENGTH] = signF(ls - 0.5f);
        c.f[CURV] = 10.0f - curvature;  // r0
        c.f[KLENS] = k;
        return MP_SUCCESS;
    }
    static void pixel(const MP_FilterJobContext& c, int x, int y, u16 out[3]) {
        const float W = (float)c.width, H = (float)c.height, r0 = c.f[CURV];
        float dx, dy;
        lensOffsets(c, x, y, &dx, &dy);
        const float D = sqrtf(dx * dx + (dy * dy + r0 * r0));
        float f = c.f[STRENGTH] > 0.0f ? r0 / D : (c.f[STRENGTH] < 0.0f ? D / r0 : 1.0f);
        f = f * c.f[KLENS];
        const float sx = ((float)x - W * 0.5f) * f + W * 0.5f;
        const float sy = ((float)y - H * 0.5f) * f + H * 0.5f;
        // One pixel short of the usual bound: the sample's right and lower neighbours exist.
        if (sx >= 0.0f && sx < W - 1.0f && sy >= 0.0f && sy < H - 1.0f) {
            for (int ch = 0; ch < 3; ++ch) out[ch] = sampleChannel(c, sx, sy, ch);
        } else {
            out[0] = out[1] = out[2] = 0;
        }
    }
};

struct ChromaticMove : MP_DistortDefaults {
    static constexpr int comboSlot = 5, regionSlot = 6;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        readLens(c, p, 4);
        const float e = powf(p->p[0][0] + 0.001f, 0.125f);
        const float curvature = e * 8.0f;
        const float e2 = e * 8.0f * 0.125f;
        for (int ch = 0; ch < 3; ++ch) c.f[KR + ch] = (p->p[1 + ch][0] * 0.25f / e2 + 10.0f) - curvature;  // r_c
        return MP_SUCCESS;
    }
    static void pixel(const MP_FilterJobContext& c, int x, int y, u16 out[3]) {
        const int Wi = (int)c.width, Hi = (int)c.height;
        const float W = (float)Wi, H = (float)Hi;
        float dx, dy;
        lensOffsets(c, x, y, &dx, &dy);
        const float d2 = dx * dx + dy * dy;
        for (int ch = 0; ch < 3; ++ch) {
            const float r = c.f[KR + ch];
            const float f = r / sqrtf(r * r + d2);
            const float sx = ((float)x - W * 0.5f) * f + W * 0.5f;
            const float sy = ((float)y - H * 0.5f) * f + H * 0.5f;
            const int x0 = (int)sx, y0 = (int)sy;
            // f lies in (0, 1]: the position lies between the pixel and the centre, never left of 0.
            out[ch] = (sx >= 0.0f && sy >= 0.0f && x0 < Wi && y0 < Hi) ? sampleChannel(c, sx, sy, ch) : 0;
        }
    }
};

}  // namespace

int MP_calcPixelLensCorrection(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunDistortion<LensCorrection>(width, height, src, dst, params);
}

int MP_calcPixelChromaticMove(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunDistortion<ChromaticMove>(width, height, src, dst, params);
}
