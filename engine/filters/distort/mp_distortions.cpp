// Polar and planar distortions: the mappings on the distortion frame.
#include <algorithm>
#include <cmath>

#include "core/mp_settings.h"
#include "filters/distort/mp_distort.h"
#include "framework/mp_drivers.h"

namespace {

constexpr float kPi = 3.1415927f;

// Context scalars of the polar mappings.
enum { ANGLE, TWIST, SIZE, IZOOM, CX, CY };

void readCentre(MP_FilterJobContext& c, const Params* p, int slot) {
    c.f[CX] = (float)c.width * p->p[slot][0];
    c.f[CY] = (float)c.height * p->p[slot][1];
}

// Rotation with twist and zoom about the centre.
struct Rotate : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        c.f[ANGLE] = (1.0f - p->p[0][0] - 0.75f) * 2.0f * kPi;
        c.f[TWIST] = (1.0f - p->p[1][0] - 0.5f) * 0.01f / p->previewscalingfactor;
        c.f[IZOOM] = 1.0f / (p->p[2][0] + 1.0f);
        readCentre(c, p, 3);
        return MP_FillSineTable(MP_RotateSineTableWorker, std::min(16, MP_UI_GetThreadCount()));
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float dx = x - c.f[CX], dy = y - c.f[CY];
        const float len = sqrtf(dx * dx + dy * dy) * c.f[IZOOM] * 0.9995f;
        const float a = atan2f(dy, dx) + c.f[ANGLE] + len * c.f[TWIST];
        *sx = c.f[CX] - len * MP_SinLookup(a);
        *sy = len * MP_CosLookup(a) + c.f[CY];
    }
};

// Horizon levelling: a turn of at most ten degrees.
struct Horizon : MP_DistortDefaults {
    static constexpr int comboSlot = 3, regionSlot = 4;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        const float delta = (p->p[0][0] - 0.5f) / 18.0f;
        c.f[ANGLE] = (1.0f - delta + 0.5f - 0.75f) * 2.0f * kPi;
        c.f[IZOOM] = 1.0f / (p->p[1][0] + 1.0f);
        readCentre(c, p, 2);
        return MP_FillSineTable();
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float dx = x - c.f[CX], dy = y - c.f[CY];
        const float len = sqrtf(dx * dx + dy * dy) * c.f[IZOOM] * 0.9995f;
        const float a = atan2f(dy, dx) + c.f[ANGLE];
        *sx = c.f[CX] - len * MP_SinLookup(a);
        *sy = len * MP_CosLookup(a) + c.f[CY];
    }
};

// Twirl: a twist that fades out towards the edge of a disc.
struct Twirl : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        c.f[SIZE] = p->p[0][0] + 0.001f;
        c.f[TWIST] = (1.0f - p->p[1][0] - 0.5f) * 0.01f / p->previewscalingfactor;
        c.f[IZOOM] = 1.0f / (p->p[2][0] + 1.0f);
        readCentre(c, p, 3);
        c.f[6] = (float)std::min(c.width, c.height) * c.f[SIZE] * 0.5f;
        return MP_FillSineTable();
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float dx = x - c.f[CX], dy = y - c.f[CY];
        const float d = sqrtf(dx * dx + dy * dy);
        const float R = c.f[6];
        float a = atan2f(dy, dx) - 1.5707964f;
        if (d < R) {
            const float t = 1.0f - d / R;
            a = a + d * c.f[TWIST] * (t * t);
        }
        const float f = c.f[IZOOM] * 0.9995f;
        *sy = d * MP_CosLookup(a) * f + c.f[CY];
        *sx = -(d * MP_SinLookup(a)) * f + c.f[CX];
    }
};

// Planar scalars.
enum { KH, KV, IZ, PCX, PCY, K0 = 0, K1, K2, K3 };

void readPlanar(MP_FilterJobContext& c, const Params* p, float kh, float kv) {
    c.f[KH] = kh;
    c.f[KV] = kv;
    c.f[IZ] = 1.0f / (p->p[2][0] + 1.0f);
    c.f[PCX] = (float)c.width * p->p[3][0];
    c.f[PCY] = (float)c.height * p->p[3][1];
}

struct Scissor : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        readPlanar(c, p, p->p[0][0] - 0.5f, 1.0f - p->p[1][0] - 0.5f);
        c.f[5] = (float)c.width / (float)c.height;
        c.f[6] = (float)c.height / (float)c.width;
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float dx = x - c.f[PCX], dy = y - c.f[PCY];
        *sx = (dx + dy * c.f[5] * c.f[KH]) * c.f[IZ] + c.f[PCX];
        *sy = (dx * c.f[6] * c.f[KV] + dy) * c.f[IZ] + c.f[PCY];
    }
};

struct Stretch : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        readPlanar(c, p, 1.0f - p->p[0][0] - 0.5f, 1.0f - p->p[1][0] - 0.5f);
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float dx = x - c.f[PCX], dy = y - c.f[PCY];
        *sx = (dx * c.f[KH] + dx) * c.f[IZ] + c.f[PCX];
        *sy = (dy * c.f[KV] + dy) * c.f[IZ] + c.f[PCY];
    }
};

// Shrinks the subject into a black frame.
struct AddFrame : MP_DistortDefaults {
    static constexpr int comboSlot = 2, regionSlot = 3;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        const float zoom = p->p[0][0] * 0.5f + 0.5f;
        c.f[IZ] = (1.0f / zoom) * 0.9995f;
        c.f[PCX] = (float)c.width * p->p[1][0];
        c.f[PCY] = (float)c.height * p->p[1][1];
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        *sx = (x - c.f[PCX]) * c.f[IZ] + c.f[PCX];
        *sy = (y - c.f[PCY]) * c.f[IZ] + c.f[PCY];
    }
};

struct Perspective : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        readPlanar(c, p, -(p->p[1][0] - 0.5f), -(p->p[0][0] - 0.5f));
        c.f[5] = 1.0f / (float)c.height;
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float cx = c.f[PCX], cy = c.f[PCY];
        const float yz = (y - cy) * c.f[IZ] + cy;
        const float ey = yz - cy;
        const float a = logf(ey * (c.f[5] * c.f[KV]) + 1.0f);
        const float xz = (x - cx) * c.f[IZ] + cx;
        const float x1 = xz - (xz - cx) * a;
        const float b = logf((x1 - cx) * c.f[KH] / (float)c.width + 1.0f);
        *sx = x1 - (x1 - cx) * b;
        const float y1 = yz - ey * a;
        *sy = y1 - (y1 - cy) * b;
    }
};

// Keystone correction: four sliders applied one after the other.
struct Trapez : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        for (int k = 0; k < 4; ++k) c.f[K0 + k] = (p->p[k][0] - 0.5f) * 2.0f;
        c.f[4] = 1.0f / (float)c.width;
        c.f[5] = 1.0f / (float)c.height;
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float W = (float)c.width, H = (float)c.height, iW = c.f[4], iH = c.f[5];
        const float k0 = c.f[K0], k1 = c.f[K1], k2 = c.f[K2], k3 = c.f[K3];
        float X = x, Y = y;
        if (k0 < 0.0f) {
            const float s = -k0;
            Y = (2.0f / (2.0f - Y * iH) - 1.0f) * s * H + (1.0f - s) * Y;
            const float t = (1.0f - Y * iH) * W * 0.25f * s;
            X = (W - t - t) * X * iW + t;
        } else if (k0 > 0.0f) {
            Y = (1.0f - (2.0f / (Y * iH + 1.0f) - 1.0f)) * k0 * H + (1.0f - k0) * Y;
            const float t = W * 0.25f * k0 * Y * iH;
            X = (W - t - t) * X * iW + t;
        }
        if (k1 < 0.0f) {
            const float s = -k1;
            X = (2.0f / (2.0f - X * iW) - 1.0f) * s * W + (1.0f - s) * X;
            const float t = (1.0f - X * iW) * H * 0.25f * s;
            Y = (H - t - t) * Y * iH + t;
        } else if (k1 > 0.0f) {
            X = (1.0f - (2.0f / (X * iW + 1.0f) - 1.0f)) * k1 * W + (1.0f - k1) * X;
            const float t = H * 0.25f * k1 * X * iW;
            Y = (H - t - t) * Y * iH + t;
        }
        if (k2 < 0.0f) Y = H - (1.0f - (-k2) * 0.5f) * (H - Y);
        else if (k2 > 0.0f) Y = Y * (1.0f - k2 * 0.5f);
        if (k3 < 0.0f) X = W - (1.0f - (-k3) * 0.5f) * (W - X);
        else if (k3 > 0.0f) X = X * (1.0f - k3 * 0.5f);
        *sx = X;
        *sy = Y;
    }
};

}  // namespace

#define MP_DISTORTION_DRIVER(name, Map)                                                          \
    int name(int width, int height, u16* src, u16* dst, int, int, Params* params) {              \
        MP_EngineGuard guard;                                                                    \
        return MP_RunDistortion<Map>(width, height, src, dst, params);                           \
    }

MP_DISTORTION_DRIVER(MP_calcPixelRotate, Rotate)
MP_DISTORTION_DRIVER(MP_calcPixelHorizon, Horizon)
MP_DISTORTION_DRIVER(MP_calcPixelTwirl, Twirl)
MP_DISTORTION_DRIVER(MP_calcPixelScissor, Scissor)
MP_DISTORTION_DRIVER(MP_calcPixelStretch, Stretch)
MP_DISTORTION_DRIVER(MP_calcPixelAddFrame, AddFrame)
MP_DISTORTION_DRIVER(MP_calcPixelPerspective, Perspective)
MP_DISTORTION_DRIVER(MP_calcPixelTrapez, Trapez)
