// Pinned outputs of the point and grain filters and the automatic RGB transformation: a table of settings per kernel, each run on a
// noise image of odd width at 1 and at 8 threads, hashed sample for sample. The hashes were
// taken from the straightforward per-pixel implementations; the faster row loops, tables and
// splat bands must reproduce them bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/mp_simd_level.h"
#include "../filter_test_util.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"
#include "test_threads.h"

namespace {

uint64_t PinHash(const std::vector<u16>& v) {
    uint64_t h = 1469598103934665603ull;
    for (u16 s : v) {
        h = (h ^ (s & 255u)) * 1099511628211ull;
        h = (h ^ (s >> 8)) * 1099511628211ull;
    }
    return h;
}

void PinGrainSlot(int slot) {
    u16* px = static_cast<u16*>(std::malloc(64 * 64 * 6));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            const int v = std::max(0, 65535 - d * 64) ^ ((x * 7 + y * 13 + slot) & 255);
            for (int k = 0; k < 3; ++k) px[(y * 64 + x) * 3 + k] = (u16)v;
        }
    MP_SetTexture(slot, 64, 64, px, 6);
}

void PinThreads(int n) {
    SetThreads(n);
    for (int s = 900; s <= 917; ++s) PinGrainSlot(s);
}

void PinCurve(Params* p, int slot, float a, float b) {
    const float y[6] = {0.0f, a, 0.7f, b, 0.5f, 1.0f};
    for (int k = 0; k < 6; ++k) p->p[slot][2 * k] = 0.2f * (float)k, p->p[slot][2 * k + 1] = y[k];
}
void PinDiagonal(Params* p, int slot, float mid) {
    for (int k = 0; k < 6; ++k) p->p[slot][2 * k] = p->p[slot][2 * k + 1] = 0.2f * (float)k;
    p->p[slot][5] = mid;
}
void PinCombo(Params* p, int slot, float mode, float opacity) {
    p->p[slot][0] = mode;
    p->p[slot][1] = opacity;
}

struct PinCase {
    const char* name;
    FilterDriver driver;
    Params params;
    int supersampling;
};

std::vector<PinCase> PinCases() {
    std::vector<PinCase> v;
    auto add = [&](const char* name, FilterDriver d, const Params& p, int super = 0) {
        v.push_back({name, d, p, super});
    };
    // Brightness, contrast, gamma: flat curve (the sample table), a shaped curve, gamma above
    // and below 1, half opacity, a blend mode.
    const float btSet[][3] = {{0.6f, 0.6f, 0.4f}, {0.5f, 0.5f, 0.5f}, {0.2f, 0.9f, 0.8f}, {0.9f, 0.1f, 0.05f}};
    for (int i = 0; i < 4; ++i) {
        Params p = FilterParams();
        p.p[0][0] = btSet[i][0], p.p[1][0] = btSet[i][1], p.p[2][0] = btSet[i][2];
        FlatCurve(&p, 3, 1.0f);
        PinCombo(&p, 4, 0.0f, 100.0f);
        add("BasicTools flat", MP_calcPixelBasicTools, p);
        PinCurve(&p, 3, 0.3f, 0.9f);
        add("BasicTools shaped", MP_calcPixelBasicTools, p);
    }
    {
        Params p = FilterParams();
        p.p[0][0] = 0.7f, p.p[1][0] = 0.4f, p.p[2][0] = 0.3f;
        FlatCurve(&p, 3, 1.0f);
        PinCombo(&p, 4, 0.0f, 50.0f);
        add("BasicTools opacity", MP_calcPixelBasicTools, p);
        PinCombo(&p, 4, 3.0f, 100.0f);
        add("BasicTools blend", MP_calcPixelBasicTools, p);
    }
    // Tone curves: lifted and lowered middles, weighted luminance, opacity.
    const struct {
        const char* name;
        FilterDriver d;
        int curves;
    } grad[] = {{"GradationLagrange", MP_calcPixelGradationLagrange, 1},
                {"LogGradationLagrange", MP_calcPixelLogGradationLagrange, 1},
                {"ColorGradation", MP_calcPixelColorGradation, 3},
                {"LogColorGradation", MP_calcPixelLogColorGradation, 3}};
    for (const auto& g : grad) {
        const float mids[] = {0.5f, 0.75f, 0.3f};
        for (float mid : mids) {
            Params p = FilterParams();
            for (int s = 0; s < g.curves; ++s) PinDiagonal(&p, s, mid + 0.05f * (float)s);
            PinCombo(&p, g.curves, 0.0f, 100.0f);
            add(g.name, g.d, p);
        }
        Params p = FilterParams();
        for (int s = 0; s < g.curves; ++s) PinCurve(&p, s, 0.1f, 0.95f);
        PinCombo(&p, g.curves, 0.0f, 100.0f);
        add(g.name, g.d, p);
        if (g.curves == 1) add(g.name, g.d, p, 0x1100);  // pre-smoothing weights
        PinCombo(&p, g.curves, 0.0f, 60.0f);
        add(g.name, g.d, p);
    }
    // Add grain and fractal grain.
    for (float curve : {1.0f, 0.6f}) {
        Params p = FilterParams();
        p.p[0][0] = 0.5f, p.p[1][0] = 0.1f;
        FlatCurve(&p, 2, curve);
        PinCombo(&p, 3, 0.0f, 100.0f);
        add("AddGrain", MP_calcPixelAddGrain, p);
        PinCombo(&p, 3, 0.0f, 70.0f);
        add("AddGrain", MP_calcPixelAddGrain, p);
    }
    const struct {
        const char* name;
        FilterDriver d;
    } fractal[] = {{"FractalGrain", MP_calcPixelFractalGrain},
                   {"FractalHSVGrain", MP_calcPixelFractalHSVGrain},
                   {"FractalHSLGrain", MP_calcPixelFractalHSLGrain}};
    for (const auto& f : fractal)
        for (float curve : {1.0f, 0.6f}) {
            Params p = FilterParams();
            p.p[0][0] = 0.125f, p.p[1][0] = 0.5f, p.p[2][0] = 0.2f;
            FlatCurve(&p, 3, curve);
            PinCombo(&p, 4, 0.0f, curve < 1.0f ? 80.0f : 100.0f);
            add(f.name, f.d, p);
        }
    // Film grain: two texture slots, grain sizes, grain colour, opacity.
    const struct {
        const char* name;
        FilterDriver d;
    } film[] = {{"AnalogGrain", MP_calcPixelAnalogGrain},
                {"AnalogHSVGrain", MP_calcPixelAnalogHSVGrain},
                {"AnalogHSLGrain", MP_calcPixelAnalogHSLGrain}};
    for (const auto& f : film) {
        const float set[][3] = {{0.0f, 0.125f, 0.251f}, {0.5f, 0.3f, 0.6f}, {1.0f, 0.05f, 0.05f}};
        for (int i = 0; i < 3; ++i) {
            Params p = FilterParams();
            p.p[0][0] = set[i][0], p.p[1][0] = set[i][1], p.p[2][0] = set[i][2], p.p[3][0] = 0.5f;
            FlatCurve(&p, 4, i == 1 ? 0.7f : 1.0f);
            p.p[5][2] = 1.0f, p.p[5][3] = i == 2 ? 0.5f : 1.0f, p.p[5][4] = 1.0f;
            PinCombo(&p, 6, 0.0f, i == 2 ? 60.0f : 100.0f);
            add(f.name, f.d, p);
        }
    }
    // Automatic RGB transformation: thresholds and iteration counts (1 to 8 runs).
    const float autoSet[][2] = {{0.15f, 0.5f}, {0.5f, 0.0f}, {0.3f, -0.2f}, {0.7f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        Params p = FilterParams();
        p.p[0][0] = autoSet[i][0], p.p[1][0] = autoSet[i][1];
        PinCombo(&p, 2, 0.0f, i == 3 ? 70.0f : 100.0f);
        add("AutoRGBTransform", MP_calcPixelAutoRGBTransform, p);
    }
    return v;
}

// Expected hashes, case by case in the order of PinCases().
const uint64_t kPinned[] = {
    0x85b26ab9c2f39a78ull,  // BasicTools flat
    0xa7db455e69b8ae54ull,  // BasicTools shaped
    0x934501c123a37e11ull,  // BasicTools flat
    0x6a22fe2d6aaf0599ull,  // BasicTools shaped
    0x90f921117c2ec10cull,  // BasicTools flat
    0x73a25571166b796eull,  // BasicTools shaped
    0x42295e98b33ddc5cull,  // BasicTools flat
    0x6ffe804d0e723019ull,  // BasicTools shaped
    0xab17df2a77aa35c7ull,  // BasicTools opacity
    0x1cace3121ff27a57ull,  // BasicTools blend
    0xcf80a6c6e8bfb807ull,  // GradationLagrange
    0x29c55d6adf618843ull,  // GradationLagrange
    0x0c1ca5b2b45f480dull,  // GradationLagrange
    0x518c01e99b7badd6ull,  // GradationLagrange
    0xd33c81a661df24fdull,  // GradationLagrange
    0x35a33c7e5ec1462eull,  // GradationLagrange
    0x3be440c7a2cf9ad4ull,  // LogGradationLagrange
    0x334a282ea3553f79ull,  // LogGradationLagrange
    0x00319eea6fe3fe4bull,  // LogGradationLagrange
    0x4bc9c359646ef9cbull,  // LogGradationLagrange
    0x46d84223b452efa2ull,  // LogGradationLagrange
    0x646aa3906780dcdbull,  // LogGradationLagrange
    0x84a413cb0a4d7be3ull,  // ColorGradation
    0x307d14e9a42d9050ull,  // ColorGradation
    0x50f2693159de23a8ull,  // ColorGradation
    0x6602714f3cae5ba3ull,  // ColorGradation
    0xe0a4d8cdf3b23215ull,  // ColorGradation
    0x83e2372a48ba68edull,  // LogColorGradation
    0x8910b0554a7636aeull,  // LogColorGradation
    0x1bf1389056d73bc1ull,  // LogColorGradation
    0x363c249efe63999bull,  // LogColorGradation
    0x153338f11891deb1ull,  // LogColorGradation
    0x45f356fbb156d2b6ull,  // AddGrain
    0x0273cff1bc927c7aull,  // AddGrain
    0x967b042dbf9bb78dull,  // AddGrain
    0x99eb70fca7b8dfd9ull,  // AddGrain
    0xa20cb8d22bf03295ull,  // FractalGrain
    0x0f413ffc48aee843ull,  // FractalGrain
    0x404b0ce3a2d647b7ull,  // FractalHSVGrain
    0x8e6f78e2febf141cull,  // FractalHSVGrain
    0x5015595ab97d3ea2ull,  // FractalHSLGrain
    0xd0222d8319ba785dull,  // FractalHSLGrain
    0x5be69ca9dd308b06ull,  // AnalogGrain
    0x21f942027e080b93ull,  // AnalogGrain
    0xf675759aa2cc75b2ull,  // AnalogGrain
    0xa38c74992f91548aull,  // AnalogHSVGrain
    0xf17dd7c1df1cb8e9ull,  // AnalogHSVGrain
    0xc9ad0d0c39a638beull,  // AnalogHSVGrain
    0x89061d31274afa29ull,  // AnalogHSLGrain
    0x5ad14af57daa71ebull,  // AnalogHSLGrain
    0x697a30e86f44185bull,  // AnalogHSLGrain
    0x821ae6bf6cadb0aaull,  // AutoRGBTransform
    0xc470c6db5eec7ddcull,  // AutoRGBTransform
    0xc59c84156af2fb3full,  // AutoRGBTransform
    0x9b6d4c1a2ba548a1ull,  // AutoRGBTransform
};

}  // namespace

TEST(PinnedOutputs, PointAndGrainFiltersKeepTheirSamples) {
    const int w = 173, h = 131;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2026);
    const std::vector<PinCase> cases = PinCases();
    const bool print = std::getenv("LUMORA_PRINT_PINS") != nullptr;
    const size_t pinned = sizeof(kPinned) / sizeof(kPinned[0]);
    if (!print) {
        ASSERT_EQ(pinned, cases.size());
    }
    // The hashes of the first thread count; every other count must give the same.
    std::vector<uint64_t> first(cases.size());
    bool firstRun = true;
    for (int threads : TestThreadCounts({1, 8})) {
        PinThreads(threads);
        for (size_t i = 0; i < cases.size(); ++i) {
            MP_UI_SetSupersampling(cases[i].supersampling);
            int rc = -99;
            const std::vector<u16> out = RunDriver(cases[i].driver, w, h, src, cases[i].params, &rc);
            MP_UI_SetSupersampling(0);
            EXPECT_EQ(rc, MP_SUCCESS) << cases[i].name << " case " << i;
            if (firstRun)
                first[i] = PinHash(out);
            else
                EXPECT_EQ(PinHash(out), first[i]) << cases[i].name << " case " << i << ": 1 thread must equal 8 threads";
        }
        firstRun = false;
    }
    for (int s = 900; s <= 917; ++s) MP_FreeTexture(s);
    for (size_t i = 0; i < cases.size(); ++i) {
        if (print) std::printf("    0x%016llxull,  // %s\n", (unsigned long long)first[i], cases[i].name);
        else EXPECT_EQ(first[i], kPinned[i]) << cases[i].name << " case " << i;
    }
}

TEST(PinnedOutputs, ToneRowsAgreeInPlaceAndWithoutTheWidestBuild) {
    // The brightness/contrast/gamma and tone-curve cases: the rows run sixteen pixels at a time
    // with AVX-512 where the processor has it; the narrower build, in place and the ends of rows
    // of any width give the same samples.
    const std::vector<PinCase> cases = PinCases();
    PinThreads(8);
    for (const int w : {173, 1, 15, 16, 33}) {
        const int h = w == 173 ? 131 : 5;
        const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2026 + w);
        for (size_t i = 0; i < cases.size(); ++i) {
            if (cases[i].driver != MP_calcPixelBasicTools && cases[i].name[0] != 'G' && cases[i].name[0] != 'L' &&
                cases[i].name[0] != 'C')
                continue;
            MP_UI_SetSupersampling(cases[i].supersampling);
            int rc = -99;
            const std::vector<u16> out = RunDriver(cases[i].driver, w, h, src, cases[i].params, &rc);
            EXPECT_EQ(rc, MP_SUCCESS) << cases[i].name << " case " << i;
            EXPECT_EQ(RunDriverInPlace(cases[i].driver, w, h, src, cases[i].params), out)
                << cases[i].name << " case " << i << " width " << w << ": in place must equal two buffers";
            MP_SimdLevelLimit = MP_SimdLevel::AVX2;
            EXPECT_EQ(RunDriver(cases[i].driver, w, h, src, cases[i].params, &rc), out)
                << cases[i].name << " case " << i << " width " << w << ": the narrower build must equal the widest";
            MP_SimdLevelLimit = MP_SimdLevel::AVX512;
            MP_UI_SetSupersampling(0);
        }
    }
    for (int s = 900; s <= 917; ++s) MP_FreeTexture(s);
}
