// The four tone curves pinned bit for bit: each case gives the recorded hashes on every vector
// level, on 1 and 8 threads, with two buffers and in place. Widths of one pixel, below, at and
// above a block of sixteen and of eight, a ragged end after several blocks, and a 601-wide picture
// whose first 65536 pixels hold every sample value in every channel; curves that give products
// above the white clamp, that dip below zero (the curve table holds 0 there), with points far
// outside 0..1 and one not a number; luminance weights whose sum passes 1 (indices past the
// table's end wrap), per-channel curves that differ, the pre-smoothing weights, opacity, a blend
// mode and a region (the mixing rows); per-channel curves with the same points in all three
// channels or in two of them.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "filters/gradation/mp_gradation.h"

namespace {

enum GradCurve {
    kDiagonal,  // the identity (the operator's defaults)
    kBench,     // the diagonal with the middle point lowered (the benchmark's curves)
    kSteep,     // rises fast: gains far above 1 in the shadows, clamped at white
    kBelow,     // dips below zero: gains of 0 (the curve table is clamped to 0..1)
    kWild,      // points far outside 0..1 and one not a number (the table's clamp to 0..1)
    kLifted,    // starts at 0.6: gains near 39000 at the darkest indices, products past 2^31
};

struct GradPinCase {
    const char* name;
    FilterDriver driver;
    int curves;  // 1: one curve on the luminance, 3: one per channel
    int w, h;
    GradCurve curve;
    float opacity = 100.0f;
    int supersampling = 0;
    bool region = false;
    float blend = 0.0f;
    bool heavyLuminance = false;  // lumr + lumg + lumb above 1
    // Per-channel curves: which channel's curve each channel takes (red, green, blue); {0, 1, 2}
    // gives each its own.
    int shared[3] = {0, 1, 2};
    // Luminance weights (red, green, blue) other than the usual ones where red is not 0.
    float lum[3] = {0.0f, 0.0f, 0.0f};
};

// Six points (x, y) per curve in slot `slot`; with three curves channel s's differs a little.
void gradPinCurve(Params* p, int slot, int s, GradCurve curve) {
    static const float ys[6][6] = {{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f},
                                   {0.0f, 0.2f, 0.5f, 0.6f, 0.8f, 1.0f},
                                   {0.0f, 0.85f, 0.95f, 0.97f, 1.0f, 1.0f},
                                   {0.0f, -0.3f, 0.1f, 0.5f, 0.9f, 1.0f},
                                   {0.0f, 3.0f, -2.0f, 5.0f, -1.0f, 1.0f},
                                   {0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.0f}};
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = ys[curve][k];
    }
    if (curve != kDiagonal && curve != kBench) p->p[slot][5] += 0.03f * (float)s;
    if (curve == kBench && s > 0) p->p[slot][7] -= 0.05f * (float)s;
    if (curve == kWild && s == 2) p->p[slot][5] = std::numeric_limits<float>::quiet_NaN();
}

#define GRAD_PIN_KERNEL(Name, Driver, Curves)                                                                         \
    {Name " w1", Driver, Curves, 1, 37, kBench}, {Name " w7", Driver, Curves, 7, 23, kBench},                         \
        {Name " w8", Driver, Curves, 8, 19, kBench}, {Name " w15", Driver, Curves, 15, 17, kBench},                   \
        {Name " w16", Driver, Curves, 16, 17, kBench}, {Name " w17", Driver, Curves, 17, 13, kBench},                 \
        {Name " w47", Driver, Curves, 47, 11, kBench}, {Name " w601", Driver, Curves, 601, 110, kBench},              \
        {Name " w601 diagonal", Driver, Curves, 601, 110, kDiagonal},                                                 \
        {Name " w601 steep", Driver, Curves, 601, 110, kSteep}, {Name " w33 below", Driver, Curves, 33, 29, kBelow}, \
        {Name " w601 below", Driver, Curves, 601, 110, kBelow},                                                       \
        {Name " w601 heavy luminance", Driver, Curves, 601, 110, kSteep, 100.0f, 0, false, 0.0f, true},              \
        {Name " w47 opacity", Driver, Curves, 47, 11, kBench, 60.0f},                                                 \
        {Name " w61 region", Driver, Curves, 61, 29, kSteep, 100.0f, 0, true},                                        \
        {Name " w33 blend", Driver, Curves, 33, 29, kBench, 100.0f, 0, false, 3.0f},                                \
        {Name " w601 wild", Driver, Curves, 601, 110, kWild}

const GradPinCase kGradPinCases[] = {
    GRAD_PIN_KERNEL("Tone", MP_calcPixelGradationLagrange, 1),
    {"Tone w47 weights", MP_calcPixelGradationLagrange, 1, 47, 11, kBench, 100.0f, 0x1100},
    {"Tone w601 weights", MP_calcPixelGradationLagrange, 1, 601, 110, kSteep, 100.0f, 0x1100},
    GRAD_PIN_KERNEL("LogTone", MP_calcPixelLogGradationLagrange, 1),
    {"LogTone w47 weights", MP_calcPixelLogGradationLagrange, 1, 47, 11, kBench, 100.0f, 0x1100},
    GRAD_PIN_KERNEL("Color", MP_calcPixelColorGradation, 3),
    GRAD_PIN_KERNEL("LogColor", MP_calcPixelLogColorGradation, 3),
    // Per-channel curves that share points: all three (the benchmark's settings), two of them.
#define GRAD_PIN_SHARED(Name, Driver)                                                                               \
    {Name " w1 same", Driver, 3, 1, 37, kBench, 100.0f, 0, false, 0.0f, false, {0, 0, 0}},                         \
        {Name " w15 same", Driver, 3, 15, 17, kBench, 100.0f, 0, false, 0.0f, false, {1, 1, 1}},                    \
        {Name " w17 same", Driver, 3, 17, 13, kBench, 100.0f, 0, false, 0.0f, false, {2, 2, 2}},                    \
        {Name " w601 same", Driver, 3, 601, 110, kBench, 100.0f, 0, false, 0.0f, false, {0, 0, 0}},                 \
        {Name " w601 same steep", Driver, 3, 601, 110, kSteep, 100.0f, 0, false, 0.0f, false, {1, 1, 1}},           \
        {Name " w601 same heavy luminance", Driver, 3, 601, 110, kSteep, 100.0f, 0, false, 0.0f, true, {2, 2, 2}},  \
        {Name " w601 red green same", Driver, 3, 601, 110, kBench, 100.0f, 0, false, 0.0f, false, {0, 0, 2}},       \
        {Name " w601 green blue same", Driver, 3, 601, 110, kBench, 100.0f, 0, false, 0.0f, false, {0, 1, 1}},      \
        {Name " w601 red blue same", Driver, 3, 601, 110, kSteep, 100.0f, 0, false, 0.0f, false, {2, 1, 2}},        \
        {Name " w47 same opacity", Driver, 3, 47, 11, kBench, 60.0f, 0, false, 0.0f, false, {0, 0, 0}},             \
        {Name " w61 same region", Driver, 3, 61, 29, kSteep, 100.0f, 0, true, 0.0f, false, {0, 0, 0}},              \
        {Name " w47 same weights", Driver, 3, 47, 11, kBench, 100.0f, 0x1100, false, 0.0f, false, {0, 0, 0}}
    GRAD_PIN_SHARED("Color", MP_calcPixelColorGradation),
    GRAD_PIN_SHARED("LogColor", MP_calcPixelLogColorGradation),
#undef GRAD_PIN_SHARED
    // Widths around the rows' steps of 128 pixels; a curve whose gains let products pass 2^31
    // (the white clamp before the conversion decides there).
#define GRAD_PIN_STEPS(Name, Driver, Curves, S0, S1, S2)                                                       \
    {Name " w127", Driver, Curves, 127, 9, kBench, 100.0f, 0, false, 0.0f, false, {S0, S1, S2}},               \
        {Name " w128", Driver, Curves, 128, 9, kBench, 100.0f, 0, false, 0.0f, false, {S0, S1, S2}},           \
        {Name " w129", Driver, Curves, 129, 9, kBench, 100.0f, 0, false, 0.0f, false, {S0, S1, S2}},           \
        {Name " w257", Driver, Curves, 257, 7, kSteep, 100.0f, 0, false, 0.0f, false, {S0, S1, S2}},           \
        {Name " w601 lifted", Driver, Curves, 601, 110, kLifted, 100.0f, 0, false, 0.0f, false, {S0, S1, S2}}, \
        {Name " w601 lifted heavy luminance", Driver, Curves, 601, 110, kLifted, 100.0f, 0, false, 0.0f, true, {S0, S1, S2}}
    GRAD_PIN_STEPS("Tone", MP_calcPixelGradationLagrange, 1, 0, 1, 2),
    GRAD_PIN_STEPS("LogTone", MP_calcPixelLogGradationLagrange, 1, 0, 1, 2),
    GRAD_PIN_STEPS("Color same", MP_calcPixelColorGradation, 3, 0, 0, 0),
    GRAD_PIN_STEPS("Color", MP_calcPixelColorGradation, 3, 0, 1, 2),
#undef GRAD_PIN_STEPS
    // Luminance weights of the one-curve rows' edge: a negative one (indices below 0 wrap), a
    // red weight of 1e32 (its product with a red of 0 is 0, with any other red past every index).
    {"Tone w601 negative green weight", MP_calcPixelGradationLagrange, 1, 601, 110, kBench, 100.0f, 0, false, 0.0f,
     false, {0, 1, 2}, {0.6f, -0.2f, 0.5f}},
    {"Tone w601 huge red weight", MP_calcPixelGradationLagrange, 1, 601, 110, kBench, 100.0f, 0, false, 0.0f, false,
     {0, 1, 2}, {1e32f, 0.7f, 0.2f}},
    {"Color same w601 huge red weight", MP_calcPixelColorGradation, 3, 601, 110, kBench, 100.0f, 0, false, 0.0f, false,
     {0, 0, 0}, {1e32f, 0.7f, 0.2f}},
    // White's luminance at the top index (a red weight of 1 alone: every index up to 65535, none
    // past it) and just past the table's end (red 1 and blue 1/128: the brightest reds with
    // enough blue wrap to the first indices).
    {"Tone w601 red weight 1", MP_calcPixelGradationLagrange, 1, 601, 110, kBench, 100.0f, 0, false, 0.0f, false,
     {0, 1, 2}, {1.0f, 0.0f, 0.0f}},
    {"Tone w601 luminance just past white", MP_calcPixelGradationLagrange, 1, 601, 110, kSteep, 100.0f, 0, false,
     0.0f, false, {0, 1, 2}, {1.0f, 0.0f, 0.0078125f}},
    {"Color same w601 luminance just past white", MP_calcPixelColorGradation, 3, 601, 110, kBench, 100.0f, 0, false,
     0.0f, false, {0, 0, 0}, {1.0f, 0.0f, 0.0078125f}},
};
#undef GRAD_PIN_KERNEL
constexpr size_t kGradPinCount = sizeof(kGradPinCases) / sizeof(kGradPinCases[0]);

// Recorded hashes (two buffers, in place), in table order, taken from the SSE2 rows with the
// per-pixel gain look-ups.
const uint64_t kGradPinHashes[][2] = {
    {0x6c9d3eeb2b4298eaull, 0x6c9d3eeb2b4298eaull},  // Tone w1
    {0x1f50618792d0a75dull, 0x1f50618792d0a75dull},  // Tone w7
    {0xf45d73b49e2b40bfull, 0xf45d73b49e2b40bfull},  // Tone w8
    {0x6a0084912325a4a0ull, 0x6a0084912325a4a0ull},  // Tone w15
    {0x637af72bfc0d84c8ull, 0x637af72bfc0d84c8ull},  // Tone w16
    {0x39d24ec7e9fced9aull, 0x39d24ec7e9fced9aull},  // Tone w17
    {0xa6d1804bc80548dbull, 0xa6d1804bc80548dbull},  // Tone w47
    {0x1dd5e852e20d9b9aull, 0x1dd5e852e20d9b9aull},  // Tone w601
    {0x36761ae7de445dd8ull, 0x36761ae7de445dd8ull},  // Tone w601 diagonal
    {0x02c3b63085c6cfbbull, 0x02c3b63085c6cfbbull},  // Tone w601 steep
    {0x8e7d53a548c130c3ull, 0x8e7d53a548c130c3ull},  // Tone w33 below
    {0x2113f8293f2a5be5ull, 0x2113f8293f2a5be5ull},  // Tone w601 below
    {0xe6cd981b7ae5d878ull, 0xe6cd981b7ae5d878ull},  // Tone w601 heavy luminance
    {0x45ab74dfa886b36full, 0x45ab74dfa886b36full},  // Tone w47 opacity
    {0xa7f73ffff9a4ed79ull, 0xa7f73ffff9a4ed79ull},  // Tone w61 region
    {0x3b72982a9982a1d0ull, 0x3b72982a9982a1d0ull},  // Tone w33 blend
    {0xab966470faa5668eull, 0xab966470faa5668eull},  // Tone w601 wild
    {0xd2f10a81b6d00482ull, 0xd2f10a81b6d00482ull},  // Tone w47 weights
    {0xc8310c68f19b5b40ull, 0xc8310c68f19b5b40ull},  // Tone w601 weights
    {0xe805bfc81b69f5b9ull, 0xe805bfc81b69f5b9ull},  // LogTone w1
    {0x17594fcb63b521cdull, 0x17594fcb63b521cdull},  // LogTone w7
    {0xb058e508bb2ba801ull, 0xb058e508bb2ba801ull},  // LogTone w8
    {0xdd9fc31ace1d1e31ull, 0xdd9fc31ace1d1e31ull},  // LogTone w15
    {0xd44cd82a992fe79dull, 0xd44cd82a992fe79dull},  // LogTone w16
    {0x22e7768b257371a8ull, 0x22e7768b257371a8ull},  // LogTone w17
    {0xab935c0bba9c3b80ull, 0xab935c0bba9c3b80ull},  // LogTone w47
    {0x233b64bec021bf85ull, 0x233b64bec021bf85ull},  // LogTone w601
    {0x406e0f1dec29c8e3ull, 0x406e0f1dec29c8e3ull},  // LogTone w601 diagonal
    {0xa9e322362fd6027eull, 0xa9e322362fd6027eull},  // LogTone w601 steep
    {0xea41e11c3f744cdfull, 0xea41e11c3f744cdfull},  // LogTone w33 below
    {0x1244fd64aff95353ull, 0x1244fd64aff95353ull},  // LogTone w601 below
    {0xa71f3ee48c7cc2f1ull, 0xa71f3ee48c7cc2f1ull},  // LogTone w601 heavy luminance
    {0x16bd54f338f04cbfull, 0x16bd54f338f04cbfull},  // LogTone w47 opacity
    {0x51809792c9e21dedull, 0x51809792c9e21dedull},  // LogTone w61 region
    {0xa1dce13c8262eaf0ull, 0xa1dce13c8262eaf0ull},  // LogTone w33 blend
    {0x83eb64b579921bbaull, 0x83eb64b579921bbaull},  // LogTone w601 wild
    {0x0c139c225ff46e83ull, 0x0c139c225ff46e83ull},  // LogTone w47 weights
    {0xfd5d84427599932cull, 0xfd5d84427599932cull},  // Color w1
    {0xd31ca03c47e1f363ull, 0xd31ca03c47e1f363ull},  // Color w7
    {0x4fca28adf889a785ull, 0x4fca28adf889a785ull},  // Color w8
    {0xc6e7c6db8311586cull, 0xc6e7c6db8311586cull},  // Color w15
    {0x63443f6484fb4f91ull, 0x63443f6484fb4f91ull},  // Color w16
    {0x270e64ca7ab2a991ull, 0x270e64ca7ab2a991ull},  // Color w17
    {0xc877b1e1c84cf850ull, 0xc877b1e1c84cf850ull},  // Color w47
    {0x442d75413c35789aull, 0x442d75413c35789aull},  // Color w601
    {0xa5d9f0c162b03ac7ull, 0xa5d9f0c162b03ac7ull},  // Color w601 diagonal
    {0x4d41f606023ea4e5ull, 0x4d41f606023ea4e5ull},  // Color w601 steep
    {0x369c4fcd89a8738full, 0x369c4fcd89a8738full},  // Color w33 below
    {0x377060abb6c40439ull, 0x377060abb6c40439ull},  // Color w601 below
    {0x061100fd34f62fcdull, 0x061100fd34f62fcdull},  // Color w601 heavy luminance
    {0xd068bf15b6460d82ull, 0xd068bf15b6460d82ull},  // Color w47 opacity
    {0x2357c1c62f6e2120ull, 0x2357c1c62f6e2120ull},  // Color w61 region
    {0xdadaf60e1a0284efull, 0xdadaf60e1a0284efull},  // Color w33 blend
    {0x8e76b0cef02e37a7ull, 0x8e76b0cef02e37a7ull},  // Color w601 wild
    {0xc3e40b6275ac29e5ull, 0xc3e40b6275ac29e5ull},  // LogColor w1
    {0xb019799b1a62fc14ull, 0xb019799b1a62fc14ull},  // LogColor w7
    {0x3ac118c020bd3347ull, 0x3ac118c020bd3347ull},  // LogColor w8
    {0xcc1a6e717dbebbeeull, 0xcc1a6e717dbebbeeull},  // LogColor w15
    {0x2cc96696a8630726ull, 0x2cc96696a8630726ull},  // LogColor w16
    {0x26184eee900925a6ull, 0x26184eee900925a6ull},  // LogColor w17
    {0xa998b7344cb464eeull, 0xa998b7344cb464eeull},  // LogColor w47
    {0x89bd2a382c5cf078ull, 0x89bd2a382c5cf078ull},  // LogColor w601
    {0xa552c629390b8c2eull, 0xa552c629390b8c2eull},  // LogColor w601 diagonal
    {0x0887e02d7309cc7bull, 0x0887e02d7309cc7bull},  // LogColor w601 steep
    {0x55754aefe12ee965ull, 0x55754aefe12ee965ull},  // LogColor w33 below
    {0x214b35e3315e2deeull, 0x214b35e3315e2deeull},  // LogColor w601 below
    {0xa40d3adb54ba0ab8ull, 0xa40d3adb54ba0ab8ull},  // LogColor w601 heavy luminance
    {0xae0de5c20153533cull, 0xae0de5c20153533cull},  // LogColor w47 opacity
    {0x8794c6cae4ac912eull, 0x8794c6cae4ac912eull},  // LogColor w61 region
    {0x33180a789a83aa19ull, 0x33180a789a83aa19ull},  // LogColor w33 blend
    {0x988a59e79d794123ull, 0x988a59e79d794123ull},  // LogColor w601 wild
    {0x6c9d3eeb2b4298eaull, 0x6c9d3eeb2b4298eaull},  // Color w1 same
    {0xb0c06df1043579fdull, 0xb0c06df1043579fdull},  // Color w15 same
    {0xad8cdc9c4263d64aull, 0xad8cdc9c4263d64aull},  // Color w17 same
    {0x238441522deb5309ull, 0x238441522deb5309ull},  // Color w601 same
    {0x93d25c65d246369eull, 0x93d25c65d246369eull},  // Color w601 same steep
    {0x7fa7c357cada0649ull, 0x7fa7c357cada0649ull},  // Color w601 same heavy luminance
    {0xc2a81624d95805d2ull, 0xc2a81624d95805d2ull},  // Color w601 red green same
    {0x206dde78c25e79b2ull, 0x206dde78c25e79b2ull},  // Color w601 green blue same
    {0xc58153c025e353baull, 0xc58153c025e353baull},  // Color w601 red blue same
    {0x45ab74dfa886b36full, 0x45ab74dfa886b36full},  // Color w47 same opacity
    {0xa7f73ffff9a4ed79ull, 0xa7f73ffff9a4ed79ull},  // Color w61 same region
    {0x30a9a835245e4f21ull, 0x30a9a835245e4f21ull},  // Color w47 same weights
    {0xe805bfc81b69f5b9ull, 0xe805bfc81b69f5b9ull},  // LogColor w1 same
    {0x7b1a61ea0a23d70dull, 0x7b1a61ea0a23d70dull},  // LogColor w15 same
    {0x072297bcf4192cabull, 0x072297bcf4192cabull},  // LogColor w17 same
    {0x171cf9b0ddf39035ull, 0x171cf9b0ddf39035ull},  // LogColor w601 same
    {0xef013a7718b72afaull, 0xef013a7718b72afaull},  // LogColor w601 same steep
    {0x02b03926e9133cd0ull, 0x02b03926e9133cd0ull},  // LogColor w601 same heavy luminance
    {0x702986dc4721ae8full, 0x702986dc4721ae8full},  // LogColor w601 red green same
    {0x264f19330b74f74full, 0x264f19330b74f74full},  // LogColor w601 green blue same
    {0x58d30612ae3e45a1ull, 0x58d30612ae3e45a1ull},  // LogColor w601 red blue same
    {0x52e6ac5781b0a23aull, 0x52e6ac5781b0a23aull},  // LogColor w47 same opacity
    {0x51809792c9e21dedull, 0x51809792c9e21dedull},  // LogColor w61 same region
    {0x16806bad9a40e914ull, 0x16806bad9a40e914ull},  // LogColor w47 same weights
    {0x5b679a0e7f3d42e3ull, 0x5b679a0e7f3d42e3ull},  // Tone w127
    {0x5fba1e2ce0169e13ull, 0x5fba1e2ce0169e13ull},  // Tone w128
    {0xf380ef5244c4362bull, 0xf380ef5244c4362bull},  // Tone w129
    {0xb67980a500300605ull, 0xb67980a500300605ull},  // Tone w257
    {0xd3d23cc4252c8cf5ull, 0xd3d23cc4252c8cf5ull},  // Tone w601 lifted
    {0x3488b16d863e0a14ull, 0x3488b16d863e0a14ull},  // Tone w601 lifted heavy luminance
    {0x9a9d23c1b517ec87ull, 0x9a9d23c1b517ec87ull},  // LogTone w127
    {0x298d4bb09fbb8a89ull, 0x298d4bb09fbb8a89ull},  // LogTone w128
    {0xc0bbe0507d111a02ull, 0xc0bbe0507d111a02ull},  // LogTone w129
    {0x3190caa5f3579f7dull, 0x3190caa5f3579f7dull},  // LogTone w257
    {0xcecb538e0ed10887ull, 0xcecb538e0ed10887ull},  // LogTone w601 lifted
    {0x2e7d65dc7340662cull, 0x2e7d65dc7340662cull},  // LogTone w601 lifted heavy luminance
    {0x594d1e779ca5c93bull, 0x594d1e779ca5c93bull},  // Color same w127
    {0x5fba1e2ce0169e13ull, 0x5fba1e2ce0169e13ull},  // Color same w128
    {0x757cbf0fa60e3673ull, 0x757cbf0fa60e3673ull},  // Color same w129
    {0x1d958f7cb88ed7ddull, 0x1d958f7cb88ed7ddull},  // Color same w257
    {0xa16142d9de251b02ull, 0xa16142d9de251b02ull},  // Color same w601 lifted
    {0x4a1dacc8d8056566ull, 0x4a1dacc8d8056566ull},  // Color same w601 lifted heavy luminance
    {0x71f98948bfeacb52ull, 0x71f98948bfeacb52ull},  // Color w127
    {0x332a6c640753b049ull, 0x332a6c640753b049ull},  // Color w128
    {0xc69c0a39c586eeedull, 0xc69c0a39c586eeedull},  // Color w129
    {0xc6abf43916052b67ull, 0xc6abf43916052b67ull},  // Color w257
    {0xc57c6c4836b86c02ull, 0xc57c6c4836b86c02ull},  // Color w601 lifted
    {0xc0f30d4722c83ec4ull, 0xc0f30d4722c83ec4ull},  // Color w601 lifted heavy luminance
    {0x76730dc84ecf2780ull, 0x76730dc84ecf2780ull},  // Tone w601 negative green weight
    {0x85520bbb0b255e59ull, 0x85520bbb0b255e59ull},  // Tone w601 huge red weight
    {0x85520bbb0b255e59ull, 0x85520bbb0b255e59ull},  // Color same w601 huge red weight
    {0xae3423b5c91d3f09ull, 0xae3423b5c91d3f09ull},  // Tone w601 red weight 1
    {0x1bde7015fccb82b0ull, 0x1bde7015fccb82b0ull},  // Tone w601 luminance just past white
    {0x1f376fee1004dca4ull, 0x1f376fee1004dca4ull},  // Color same w601 luminance just past white
};

Params gradPinParams(const GradPinCase& c) {
    Params p = FilterParams();
    for (int s = 0; s < c.curves; ++s) gradPinCurve(&p, s, c.shared[s], c.curve);
    p.p[c.curves][0] = c.blend;
    p.p[c.curves][1] = c.opacity;
    if (c.region) CentreRegion(&p, c.curves == 1 ? 2 : 4);
    if (c.heavyLuminance) p.lumr = 0.5f, p.lumg = 0.9f, p.lumb = 0.3f;
    if (c.lum[0] != 0.0f) p.lumr = c.lum[0], p.lumg = c.lum[1], p.lumb = c.lum[2];
    return p;
}

// The gradient picture; where it has room, its first 65536 pixels hold every sample value in
// every channel.
std::vector<u16> gradPinPicture(int w, int h) {
    std::vector<u16> v = PinGradientPicture(w, h, 7741u);
    if ((size_t)w * h >= 65536) PinEveryValuePixels(v);
    return v;
}

class GradationPinned : public PinFixture {
protected:
    void TearDown() override {
        MP_UI_SetSupersampling(0);
        PinFixture::TearDown();
    }
};

}  // namespace

TEST_F(GradationPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kGradPinHashes, kGradPinCount);
    for (size_t k = 0; k < kGradPinCount; ++k) {
        const auto& pc = kGradPinCases[k];
        const std::vector<u16> src = gradPinPicture(pc.w, pc.h);
        const Params p = gradPinParams(pc);
        MP_UI_SetSupersampling(pc.supersampling);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
        MP_UI_SetSupersampling(0);
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}

namespace {

// Curves for the rows that compute the gains in registers: six points (x, y) each, as the
// operator stores them.
struct ComputedGainCase {
    const char* name;
    float pts[12];
    bool computed;  // whether the AVX-512 rows compute this curve's gains
};

const ComputedGainCase kComputedGainCases[] = {
    {"bench", {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.5f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f}, true},
    {"steep", {0.0f, 0.0f, 0.2f, 0.85f, 0.4f, 0.95f, 0.6f, 0.97f, 0.8f, 1.0f, 1.0f, 1.0f}, true},
    {"below zero", {0.0f, 0.0f, 0.2f, -0.3f, 0.4f, 0.1f, 0.6f, 0.5f, 0.8f, 0.9f, 1.0f, 1.0f}, true},
    {"lifted", {0.0f, 0.6f, 0.2f, 0.7f, 0.4f, 0.8f, 0.6f, 0.9f, 0.8f, 1.0f, 1.0f, 1.0f}, true},
    {"wild", {0.0f, 0.0f, 0.2f, 3.0f, 0.4f, -2.0f, 0.6f, 5.0f, 0.8f, -1.0f, 1.0f, 1.0f}, true},
    {"not a number", {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, NAN, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f}, true},
    {"coincident knots", {0.0f, 0.0f, 0.3f, 0.2f, 0.3f, 0.5f, 0.7f, 0.6f, 0.7f, 0.8f, 1.0f, 1.0f}, true},
    {"unsorted knots", {0.0f, 0.0f, 0.6f, 0.2f, 0.2f, 0.5f, 0.8f, 0.6f, 0.4f, 0.8f, 1.0f, 1.0f}, true},
    {"knots outside", {0.0f, 0.0f, -0.5f, 0.2f, 0.1f, 0.4f, 1.5f, 0.7f, 2.0f, 0.9f, 1.0f, 1.0f}, true},
    // Knots on multiples of 2048 indices, their squares (the logarithmic forms) too.
    {"knots at run edges", {0.0f, 0.0f, 0.25f, 0.3f, 0.5f, 0.5f, 0.75f, 0.6f, 0.9375f, 0.9f, 1.0f, 1.0f}, true},
    // Two knots 0.005 apart: two pieces start within one run of 2048 indices (the reading rows).
    {"knots close together", {0.0f, 0.0f, 0.2f, 0.2f, 0.205f, 0.3f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f}, false},
};

}  // namespace

// The AVX-512 rows that compute each pixel's gain from the curve instead of reading the gain
// table: for every curve of the table, in the one-curve kernels (plain and logarithmic, a
// luminance whose indices wrap) and the per-channel ones with the same curve in all three channels
// (the red table's gains), they run where the check after the table's fill passed and give the
// samples of the rows that read the table; per-channel curves of their own keep the reading rows.
TEST_F(GradationPinned, ComputedGainsGiveTheTableRowsSamples) {
    const int w = 601, h = 110;
    const std::vector<u16> src = gradPinPicture(w, h);
    struct Kernel {
        const char* name;
        FilterDriver driver;
        int curves;
        bool ownCurves;  // per channel: each channel's curve shifted a little
        bool heavy;      // lumr + lumg + lumb above 1
    };
    const Kernel kernels[] = {{"Tone", MP_calcPixelGradationLagrange, 1, false, false},
                              {"Tone heavy luminance", MP_calcPixelGradationLagrange, 1, false, true},
                              {"LogTone", MP_calcPixelLogGradationLagrange, 1, false, false},
                              {"Color same", MP_calcPixelColorGradation, 3, false, false},
                              {"Color", MP_calcPixelColorGradation, 3, true, false},
                              {"LogColor", MP_calcPixelLogColorGradation, 3, true, true}};
    for (const auto& k : kernels)
        for (const auto& cc : kComputedGainCases) {
            Params p = FilterParams();
            for (int s = 0; s < k.curves; ++s) {
                for (int i = 0; i < 12; ++i) p.p[s][i] = cc.pts[i];
                if (k.ownCurves) p.p[s][5] += 0.02f * (float)s;
            }
            p.p[k.curves][0] = 0.0f;
            p.p[k.curves][1] = 100.0f;
            if (k.heavy) p.lumr = 0.5f, p.lumg = 0.9f, p.lumb = 0.3f;
            MP_SimdLevelLimit = MP_SimdLevel::Scalar;
            const std::vector<u16> table = RunDriver(k.driver, w, h, src, p);
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            const std::vector<u16> wide = RunDriver(k.driver, w, h, src, p);
            // (Per-channel curves of their own are alike where the shifted point is not a number.)
            const bool oneCurve = k.curves == 1 || (std::memcmp(p.p[0], p.p[1], 12 * sizeof(float)) == 0 &&
                                                    std::memcmp(p.p[0], p.p[2], 12 * sizeof(float)) == 0);
            if (MP_SimdLevelInUse() == MP_SimdLevel::AVX512) {
                EXPECT_EQ(MP_GradationGainsComputed(), cc.computed && oneCurve) << k.name << ", " << cc.name;
            }
            EXPECT_EQ(wide, table) << k.name << ", " << cc.name;
        }
}
