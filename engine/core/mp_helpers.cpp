/*
 * Holds the engine's shared arithmetic: timing, colour conversion, fuzzy colour weights, random
 * draws and lookup tables. The colour functions work on their arguments alone, while the shared
 * timer, the random generators and both tables keep process-wide state that later calls read. The
 * zoom and response tables are all zero until their Calc function has run, so that call has to
 * come before any lookup. The response table is filled in bands under the engine guard; kernel
 * rows go into the caller's Params and are remembered per thread.
 */
#include "core/mp_helpers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "framework/mp_frame_tables.h"

int MP_ZoomTable[256];
i16 MP_HDRResponseTable[65536];

namespace {

double g_timerStart = 0.0;
u32 g_randomState = 2134756169u;
u32 g_randomSlots[MP_RANDOM_SLOTS];

inline u32 nextState(u32 s) { return s * 214013u + 2531011u; }

constexpr float kOneThird = 0.33333334f;
constexpr float kOneSixth = 0.16666667f;
constexpr float kTwoThirds = 0.6666667f;

}  // namespace

// Counts nanoseconds, which MP_TimerElapsedMs divides by 1e6. The zero point is the steady clock's
// own, so only the difference of two readings means anything.
double MP_TimerNow() {
    using namespace std::chrono;
    return (double)duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
double MP_TimerElapsedMs(double start) { return (MP_TimerNow() - start) / 1e6; }
void MP_TimerStart() { g_timerStart = MP_TimerNow(); }
double MP_TimerStopMs() { return MP_TimerElapsedMs(g_timerStart); }

float MP_Fabs(float v) { return std::fabs(v); }
float MP_Log(float x) { return (float)std::log((double)x); }
float MP_Log2(float x) { return (float)std::log((double)x) / (float)std::log(2.0); }
float MP_LogBase(float a, float b) { return (float)std::log((double)a) / (float)std::log((double)b); }
float MP_Exp(float x) { return (float)std::exp((double)x); }
float MP_Sqrt(float x) { return sqrtf(x); }
float MP_Pow(float x, float y) { return powf(x, y); }

MP_Vec3 MP_NormalizeVec3(float v[3]) {
    float len = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0.0f) {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    } else {
        // A zero vector, or one whose length is NaN, becomes the unit diagonal instead of being
        // divided by 0. The caller's array is overwritten in both branches.
        v[0] = v[1] = v[2] = 0.57734996f;
    }
    return MP_Vec3{{v[0], v[1], v[2]}};
}

// Swaps the channels until r is the largest and lets K carry the hue offset of the swaps. Pure
// blue (0, 0, 1) swaps twice: K becomes -1, then -1/3 + 1 = 2/3, which is its hue. The 1e-20 terms
// keep grey and black from dividing by zero.
void MP_RGBToHSV(float r, float g, float b, float* h, float* s, float* v) {
    float K = 0.0f;
    if (g < b) {
        float t = g; g = b; b = t;
        K = -1.0f;
    }
    if (r < g) {
        float t = r; r = g; g = t;
        K = -kOneThird - K;
    }
    float chroma = r - (g < b ? g : b);
    if (h) *h = std::fabs(K + (g - b) / (6.0f * chroma + 1e-20f));
    if (s) *s = chroma / (r + 1e-20f);
    if (v) *v = r;
}

void MP_HSVToRGB(float h, float s, float v, float* r, float* g, float* b) {
    float R, G, B;
    if (s == 0.0f) {
        R = G = B = v;
    } else {
        int i = (int)floorf(6.0f * h);
        float f = 6.0f * h - (float)i;
        float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
        switch (((i % 6) + 6) % 6) {  // hue 1.0 (i = 6) gives the hue 0 colour
        case 0: R = v; G = t; B = p; break;
        case 1: R = q; G = v; B = p; break;
        case 2: R = p; G = v; B = t; break;
        case 3: R = p; G = q; B = v; break;
        case 4: R = t; G = p; B = v; break;
        default: R = v; G = p; B = q; break;
        }
    }
    if (r) *r = R;
    if (g) *g = G;
    if (b) *b = B;
}

void MP_RGBToHSL(float r, float g, float b, float* h, float* s, float* l) {
    float mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    float mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    float L = (mx + mn) / 2.0f, H = 0.0f, S = 0.0f;
    if (mx != mn) {
        float d = mx - mn;
        S = L > 0.5f ? d / (2.0f - mx - mn) : d / (mx + mn);
        if (r == mx)
            H = (g - b) / d + (g < b ? 6.0f : 0.0f);
        else if (g != mx)
            H = (r - g) / d + 4.0f;
        else
            H = (b - r) / d + 2.0f;
        H = H / 6.0f;
    }
    if (h) *h = H;
    if (s) *s = S;
    if (l) *l = L;
}

float MP_HueToChannel(float p, float q, float t) {
    // One wrap is enough because MP_HSLToRGB shifts a 0..1 hue by at most a third. The curve then
    // climbs from p to q over the first sixth, holds q up to one half and is back at p by two
    // thirds.
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (t < kOneSixth) return p + (q - p) * 6.0f * t;
    if (t < 0.5f) return q;
    if (t < kTwoThirds) return p + (q - p) * (kTwoThirds - t) * 6.0f;
    return p;
}

void MP_HSLToRGB(float h, float s, float l, float* r, float* g, float* b) {
    float R, G, B;
    if (s == 0.0f) {
        R = G = B = l;
    } else {
        float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
        float p = 2.0f * l - q;
        R = MP_HueToChannel(p, q, h + kOneThird);
        G = MP_HueToChannel(p, q, h);
        B = MP_HueToChannel(p, q, h - kOneThird);
    }
    if (r) *r = R;
    if (g) *g = G;
    if (b) *b = B;
}

void MP_CalcColorWheel(float u, float v, float* r, float* g, float* b) {
    float dx = (u - 0.5f) * 2.0f, dy = (v - 0.5f) * 2.0f;
    float rad = sqrtf(dx * dx + dy * dy);
    // Brightness falls to black at the rim while saturation rises with the same radius. At u =
    // 0.5, v = 0.25 the radius is 0.5 and the hue 0, giving (0.5, 0.25, 0.25).
    float value = 1.0f - rad;
    float R, G, B;
    if (rad > 1.0f) {
        R = G = B = 0.0f;
    } else if (rad == 0.0f) {
        R = G = B = 1.0f;
    } else {
        float hue = atan2f(dy, dx) * 180.0f / (float)M_PI + 90.0f;
        if (hue < 0.0f) hue += 360.0f;
        else if (hue >= 360.0f) hue -= 360.0f;
        float sat = rad;
        int k = (int)floorf(hue / 60.0f);
        float f = hue / 60.0f - (float)k;
        float p = (1.0f - sat) * value, q = (1.0f - f * sat) * value, t = (1.0f - (1.0f - f) * sat) * value;
        switch (k) {
        case 0: R = value; G = t; B = p; break;
        case 1: R = q; G = value; B = p; break;
        case 2: R = p; G = value; B = t; break;
        case 3: R = p; G = q; B = value; break;
        case 4: R = t; G = p; B = value; break;
        default: R = value; G = p; B = q; break;
        }
    }
    if (r) *r = R;
    if (g) *g = G;
    if (b) *b = B;
}

float MP_CalcSkinMembership(float h, float s, float v, float t) {
    const float centre = 0.113f;
    // From t = 0 to 1 the half-width doubles to 0.113 and the exponent drops from 1 to 0.15, which
    // lifts partial matches. At t = 1, h 0.083, s 0.35 and v 0.3 score 0.5 for darkness, then
    // 0.5^0.15, about 0.9.
    float w = (0.5f * t + 0.5f) * 0.113f;
    float e = 0.85f * (1.0f - t) + 0.15f;
    float hs = h + 0.03f;
    // Brings reds just below hue 1.0 round to just above 0, so one interval test covers both sides
    // of the wrap.
    if (hs >= 1.0f) hs -= 1.0f;
    if (hs < centre - w || hs > centre + w) return 0.0f;
    float m = 1.0f - std::fabs(centre - hs) / w;
    if (s < 0.35f)
        m = m * sqrtf(1.0f - std::fabs(0.35f - s) / 0.35f);
    else
        m = m * (1.0f - std::fabs(0.35f - s) / 0.65f);
    if (v < 0.6f) m = m * (1.0f - std::fabs(0.6f - v) / 0.6f);
    return powf(m, e);
}

float MP_CalcSkyMembership(float h, float s, float v, float t) {
    float w = (0.5f * t + 0.5f) * 0.125f;
    float e = 0.8f * (1.0f - t) + 0.2f;
    if (h < 0.6f - w || h > 0.6f + w) return 0.0f;
    float m = 1.0f - std::fabs(0.6f - h) / w;
    float a = std::fabs(0.7f - s);
    if (s < 0.7f)
        m = m * (1.0f - a / 0.7f);
    else
        m = m * sqrtf(1.0f - a / 0.3f);
    float r;
    if (v < 0.1f) {
        r = 0.0f;
    } else if (v < 0.45f) {
        float q = (v - 0.1f) / 0.35f;
        // The squared ramp damps dark blues and reaches 1 at v = 0.45, where it meets the plain
        // formula without a step.
        r = (v - 0.1f) * m / 0.9f * (q * q);
    } else {
        r = (v - 0.1f) * m / 0.9f;
    }
    return powf(r, e);
}

float MP_CalcGrassMembership(float h, float s, float v, float t) {
    float w = (0.5f * t + 0.5f) * 0.173f;
    float e = 0.8f * (1.0f - t) + 0.2f;
    if (h < 0.31f - w || h > 0.31f + w) return 0.0f;
    // The saturation test also keeps the root's argument from going negative.
    float m = s > 0.025f ? (1.0f - std::fabs(0.31f - h) / w) * sqrtf((s - 0.025f) / 0.975f) : 0.0f;
    if (v > 0.03f) return powf(m * sqrtf(sqrtf((v - 0.03f) / 0.97f)), e);
    return powf(0.0f, e);
}

void MP_SetRandomSeed(u32 seed) { g_randomState = seed; }
int MP_Random() {
    g_randomState = nextState(g_randomState);
    return (int)((g_randomState >> 16) & 0x7FFF);
}
void MP_StepRandom() {
    u32 s = nextState(g_randomState);
    // Only the 15 bits of the draw survive as the new state, so the sequence goes on from another
    // state than after MP_Random.
    g_randomState = (s >> 16) & 0x7FFF;
}
void MP_SetRandomSeedSlot(int slot, u32 seed) {
    if (slot >= 0 && slot < MP_RANDOM_SLOTS) g_randomSlots[slot] = seed;
}
u32 MP_RandomAdvance(u32 state, u64 steps) {
    // The step is s -> m s + a (mod 2^32); squaring the map doubles the steps it makes.
    u32 m = 214013u, add = 2531011u, resultM = 1u, resultAdd = 0u;
    for (; steps; steps >>= 1) {
        if (steps & 1) {
            resultM *= m;
            // Applies the current power of the step after the result so far. Three steps combine
            // the single map with its square; 0 steps return the state unchanged.
            resultAdd = resultAdd * m + add;
        }
        // Has to come before m is squared, because the doubled offset needs the old factor.
        add = add * m + add;
        m *= m;
    }
    return state * resultM + resultAdd;
}
int MP_RandomSlot(int slot) {
    if (slot < 0 || slot >= MP_RANDOM_SLOTS) return 0;
    g_randomSlots[slot] = nextState(g_randomSlots[slot]);
    return (int)((g_randomSlots[slot] >> 16) & 0x7FFF);
}

void MP_UI_CalcZoomTable(int mode) {
    for (int i = 0; i < 256; ++i) {
        // u is the signed distance from the middle and a its size scaled to 0..1. Mode 1 is
        // linear, 4 flattens towards the ends, 2 and 3 are steepest in the middle, and an unknown
        // mode fills the table with 0. In mode 1 entry 128 is 128 / 255 x 16384 = 8224.
        float x = (float)i / 255.0f, u = x - 0.5f, a = 2.0f * std::fabs(u), sg = MP_SignF(u);
        const float pi = (float)M_PI;
        float y;
        switch (mode) {
        case 1: y = x; break;
        case 2: y = (sqrtf(a) * sg + 1.0f) / 2.0f; break;
        case 3: y = (powf(a, 0.333f) * sg + 1.0f) / 2.0f; break;
        case 4: y = (sinf(u * pi) + 1.0f) / 2.0f; break;
        case 5: y = (sinf(sqrtf(a) * sg * pi / 2.0f) + 1.0f) / 2.0f; break;
        case 6: y = (sinf(powf(a, 0.333f) * sg * pi / 2.0f) + 1.0f) / 2.0f; break;
        default: y = 0.0f; break;
        }
        MP_ZoomTable[i] = (int)(MP_ClampF(y, 0.0f, 1.0f) * 16384.0f);
    }
    if (MP_UI_GetDebugOutput()) MP_DebugPrintf("MP_UI_CalcZoomTable: %d\r\n", mode);
}

namespace {
// Written under the engine guard before the bands start; the workers only read it.
float g_responseB = 0.0f;
void responseWorker(TaskFuncParams job) {
    const float b = g_responseB;
    for (u32 e = job.ystart; e < job.yend; ++e) {
        float x = (float)((int)e - 32768) / 32768.0f;
        int value;
        // At b = 1 both branches agree. Strength 0.25 makes b 0.5, and entry 49152 (x = 0.5)
        // becomes 0.5^0.75 x 0.5 x 32767 = 9741. From 1 up the gain is linear and clips.
        if (b < 1.0f)
            value = (int)(powf(std::fabs(x), 0.5f * b + 0.5f) * MP_SignF(x) * b * 32767.0f);
        else
            value = (int)(MP_ClampF(b * x, -1.0f, 1.0f) * 32767.0f);
        MP_HDRResponseTable[e] = (i16)value;
    }
}
}  // namespace

void MP_CalcHDRResponseTable(float strength) {
    MP_EngineGuard guard;
    g_responseB = 2.0f * strength;
    TaskFuncParams templ{};
    // A table is never left half rebuilt: every band runs, also under the abort flag.
    MP_RunBandsComplete(responseWorker, templ, 65536);
}

namespace {

// The rows of the radius and exponent this thread worked out last. The per-kernel entry works
// out the same rows twice per call (for itself and again for the CPU path), and a slider move
// repeats them call after call: two powf per row are some 20 µs at the largest radius.
struct KeptKernelRows {
    MP_KeptTableKey key;
    i16 lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    i16 lxMax;
};
thread_local KeptKernelRows t_keptKernelRows;

}  // namespace

void MP_CalcCircularKernelRows(int K, Params* params) {
    if (!params) return;
    // A radius too large for the row array gives empty rows with an lx_max above the limit, and
    // leaves the kept rows alone.
    if (K > MP_MAX_KERNEL_HEIGHT) {
        std::memset(params->lx, 0, sizeof(params->lx));
        params->lx_max = MP_MAX_KERNEL_HEIGHT + 1;
        return;
    }
    const float e = params->kernel_exponent;
    // Every radius from -MP_MAX_KERNEL_HEIGHT up is exact in single precision; the rows of a
    // radius further below are empty anyway.
    const float settings[2] = {(float)std::max(K, -MP_MAX_KERNEL_HEIGHT - 1), e};
    KeptKernelRows& kept = t_keptKernelRows;
    static_assert(sizeof(kept.lx) == sizeof(params->lx));
    if (kept.key.matches(settings, 2)) {
        std::memcpy(params->lx, kept.lx, sizeof(params->lx));
        params->lx_max = kept.lxMax;
        return;
    }
    std::memset(params->lx, 0, sizeof(params->lx));
    const float inv = 1.0f / (float)(K > 1 ? K : 1);
    int maxN = 0;
    for (int i = 0; i <= K; ++i) {
        // Made odd after truncation, so a width can exceed K by one. For K = 10 and exponent 1,
        // row 0 turns 10 into 11 and row 5 turns 8.66 into 9. A negative K never enters the loop
        // and leaves all rows 0.
        int n = (int)((float)K * powf(1.0f - powf((float)i * inv, 2.0f / e), e / 2.0f));
        if ((n & 1) == 0) n += 1;
        params->lx[MP_MAX_KERNEL_HEIGHT + i] = (i16)n;
        params->lx[MP_MAX_KERNEL_HEIGHT - i] = (i16)n;
        if (n > maxN) maxN = n;
    }
    params->lx_max = (i16)maxN;
    std::memcpy(kept.lx, params->lx, sizeof(params->lx));
    kept.lxMax = params->lx_max;
    kept.key.keep(settings, 2);
}

int MP_ScaleRadius(int offset, int radius, const Params* params) {
    // The division is an integer one: radius 7 with step 2 adds 3. Without params, or with a step
    // below 1, the whole radius is added.
    int m = params ? (int)params->cpu_loopstep_mulitplier : 1;
    if (m < 1) m = 1;
    return offset + radius / m;
}

float MP_CalcAspectRatio(int w1, int h1, int w2, int h2) {
    return (float)MP_MaxI(w2, h2) / (float)MP_MaxI(w1, h1);
}
