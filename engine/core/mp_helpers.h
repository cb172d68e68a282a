// Small helpers shared by the whole engine: timers, math, colour spaces, colour memberships,
// random numbers, the interpolation weight curve, the HDR response table and kernel helpers.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

// Timers on the monotonic high-resolution clock, in milliseconds.
void MP_TimerStart();
double MP_TimerStopMs();
double MP_TimerNow();
double MP_TimerElapsedMs(double start);

// Math.
inline float MP_MinF(float a, float b) { return b >= a ? a : b; }
inline float MP_MaxF(float a, float b) { return a >= b ? a : b; }
inline int MP_MinI(int a, int b) { return a < b ? a : b; }
inline int MP_MaxI(int a, int b) { return a > b ? a : b; }
inline float MP_ClampF(float v, float lo, float hi) { return lo > v ? lo : (v > hi ? hi : v); }
inline int MP_ClampI(int v, int lo, int hi) { return v < lo ? lo : (v < hi ? v : hi); }
inline float MP_SignF(float v) { return v == 0.0f ? 0.0f : (v > 0.0f ? 1.0f : -1.0f); }
float MP_Fabs(float v);
float MP_Log(float x);
float MP_Log2(float x);
float MP_LogBase(float a, float b);
float MP_Exp(float x);
float MP_Sqrt(float x);
float MP_Pow(float x, float y);
struct MP_Vec3 {
    float v[3];
};
MP_Vec3 MP_NormalizeVec3(float v[3]);

// Colour spaces, all channels 0..1.
void MP_RGBToHSV(float r, float g, float b, float* h, float* s, float* v);
void MP_HSVToRGB(float h, float s, float v, float* r, float* g, float* b);
void MP_RGBToHSL(float r, float g, float b, float* h, float* s, float* l);
void MP_HSLToRGB(float h, float s, float l, float* r, float* g, float* b);
float MP_HueToChannel(float p, float q, float t);
void MP_CalcColorWheel(float u, float v, float* r, float* g, float* b);

// Fuzzy colour memberships (h, s, v from MP_RGBToHSV; tolerance 0..1) -> weight 0..1.
float MP_CalcSkinMembership(float h, float s, float v, float t);
float MP_CalcSkyMembership(float h, float s, float v, float t);
float MP_CalcGrassMembership(float h, float s, float v, float t);

// Random numbers: state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
#define MP_RANDOM_SLOTS 64
void MP_SetRandomSeed(u32 seed);
int MP_Random();
void MP_StepRandom();
void MP_SetRandomSeedSlot(int slot, u32 seed);
int MP_RandomSlot(int slot);
// The same generator on a state of one's own: the next draw, advancing `state` as MP_Random does.
inline int MP_RandomFrom(u32& state) {
    state = state * 214013u + 2531011u;
    return (int)((state >> 16) & 0x7FFF);
}
// The state `steps` draws after `state`, in about log2(steps) steps: lets bands draw their own
// parts of one sequence side by side.
u32 MP_RandomAdvance(u32 state, u64 steps);

// Interpolation weight curve of the bilinear samplers (256 entries 0..16384).
extern int MP_ZoomTable[256];
void MP_UI_CalcZoomTable(int mode);

// Response of the signed 16-bit ghost-map values; entry 32768 + m.
extern i16 MP_HDRResponseTable[65536];
void MP_CalcHDRResponseTable(float strength);

// Row half-widths of the superquadric kernel into params->lx / lx_max.
void MP_CalcCircularKernelRows(int K, Params* params);
int MP_ScaleRadius(int offset, int radius, const Params* params);

float MP_CalcAspectRatio(int w1, int h1, int w2, int h2);
