// The tonal, colour and texture mask operators pinned bit for bit through their whole chain
// (mask, normalisation, smoothing, inversion, intersection, strength, erosion, display): each
// case on an odd-sized gradient picture gives the recorded hash of its picture and its new
// current mask on 1 and 8 threads, in place and with two buffers, at every vector level; with
// and without smoothing, inverted or not, shown or not, with and without supersampling, and with
// the vector paths off.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_test_util.h"
#include "core/mp_simd_level.h"
#include "mask_pin_util.h"
#include "framework/mp_frame.h"
#include "filters/masks/mp_regionmasks.h"
#include "framework/mp_drivers.h"

namespace {

// Where an operator keeps its controls (-1: none).
struct ChainSlots {
    int level, radius, amount, invert, show;
};
constexpr ChainSlots kTonalSlots{0, 1, 2, 3, 4};
constexpr ChainSlots kMinMaxSlots{-1, 2, 3, 4, 5};
constexpr ChainSlots kGradationSlots{-1, 0, 1, 2, 3};

struct ChainPinCase {
    const char* name;
    FilterDriver driver;
    ChainSlots controls;
    float level, radius, amount;
    bool invert, show, supersample;
    int w, h;
    bool flat = false;  // one colour everywhere (a mask without range) instead of the gradient
};

// "Maske glätten" 0.5 at a preview scale of 0.1 is a radius of 2.5: two passes of 2.
const ChainPinCase kChainPinCases[] = {
    {"Luminance", MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 0.0f, 0.5f, false, true, false, 97, 75},
    {"LuminanceSmoothInvert", MP_calcPixelMaskLuminance, kTonalSlots, 0.3f, 0.5f, 0.8f, true, false, false, 83, 61},
    {"LuminanceSuper", MP_calcPixelMaskLuminance, kTonalSlots, 0.7f, 0.0f, 0.2f, false, false, true, 61, 47},
    {"Highlights", MP_calcPixelMaskHighlights, kTonalSlots, 0.6f, 0.0f, 0.5f, true, true, false, 97, 75},
    {"HighlightsSmooth", MP_calcPixelMaskHighlights, kTonalSlots, 0.4f, 0.5f, 0.5f, false, false, false, 83, 61},
    {"Midtones", MP_calcPixelMaskMidtones, kTonalSlots, 0.5f, 0.0f, 0.9f, false, false, false, 97, 75},
    {"MidtonesSmoothShow", MP_calcPixelMaskMidtones, kTonalSlots, 0.9f, 0.5f, 0.5f, false, true, true, 83, 61},
    {"Shadows", MP_calcPixelMaskShadows, kTonalSlots, 0.2f, 0.0f, 0.1f, false, true, false, 97, 75},
    {"ShadowsSmoothInvert", MP_calcPixelMaskShadows, kTonalSlots, 0.5f, 0.5f, 0.5f, true, false, false, 83, 61},
    {"Saturation", MP_calcPixelMaskSaturation, kTonalSlots, 0.5f, 0.0f, 0.5f, true, false, false, 97, 75},
    {"SaturationSmooth", MP_calcPixelMaskSaturation, kTonalSlots, 0.7f, 0.5f, 0.3f, false, true, false, 83, 61},
    {"SaturationSuper", MP_calcPixelMaskSaturation, kTonalSlots, 0.4f, 0.5f, 0.6f, true, false, true, 61, 47},
    {"Colour", MP_calcPixelMaskColor, kTonalSlots, 0.5f, 0.0f, 0.5f, false, true, false, 97, 75},
    {"ColourSmoothInvert", MP_calcPixelMaskColor, kTonalSlots, 0.8f, 0.5f, 0.7f, true, false, false, 83, 61},
    {"ChannelR", MP_calcPixelMaskChannelR, kTonalSlots, 0.5f, 0.0f, 0.5f, false, false, false, 97, 75},
    {"ChannelGSmooth", MP_calcPixelMaskChannelG, kTonalSlots, 0.3f, 0.5f, 0.5f, true, true, false, 83, 61},
    {"ChannelB", MP_calcPixelMaskChannelB, kTonalSlots, 0.6f, 0.0f, 0.4f, false, true, false, 61, 47},
    {"MinMax", MP_calcPixelMaskMinMax, kMinMaxSlots, 0.0f, 0.0f, 0.5f, false, true, false, 97, 75},
    {"MinMaxSmoothInvert", MP_calcPixelMaskMinMax, kMinMaxSlots, 0.0f, 0.5f, 0.7f, true, false, false, 83, 61},
    {"Gradation", MP_calcPixelMaskGradation, kGradationSlots, 0.0f, 0.0f, 0.5f, false, false, false, 97, 75},
    {"GradationSmoothShow", MP_calcPixelMaskGradation, kGradationSlots, 0.0f, 0.5f, 0.2f, true, true, false, 83, 61},
    {"Detail", MP_calcPixelMaskDetail, kTonalSlots, 0.5f, 0.0f, 0.5f, false, true, false, 97, 75},
    {"DetailSmoothInvert", MP_calcPixelMaskDetail, kTonalSlots, 0.3f, 0.5f, 0.8f, true, false, false, 83, 61},
    {"DetailSuper", MP_calcPixelMaskDetail, kTonalSlots, 0.7f, 0.5f, 0.4f, false, false, true, 61, 47},
    {"NonDetail", MP_calcPixelMaskNonDetail, kTonalSlots, 0.5f, 0.0f, 0.5f, false, false, false, 97, 75},
    {"NonDetailSmoothShow", MP_calcPixelMaskNonDetail, kTonalSlots, 0.6f, 0.5f, 0.3f, false, true, false, 83, 61},
    {"NonDetailSmoothInvert", MP_calcPixelMaskNonDetail, kTonalSlots, 0.4f, 0.5f, 0.6f, true, false, false, 45, 40},
    {"DetailStrength", MP_CalcDetailMaskWithStrength, kTonalSlots, 0.5f, 0.5f, 0.5f, false, false, false, 97, 75},
    {"DetailStrengthShow", MP_CalcDetailMaskWithStrength, kTonalSlots, 0.5f, 0.0f, 0.7f, true, true, false, 61, 47},
    {"LuminanceWide", MP_calcPixelMaskLuminance, kTonalSlots, 0.4f, 0.5f, 0.7f, false, false, false, 1100, 7},
    {"SaturationWide", MP_calcPixelMaskSaturation, kTonalSlots, 0.6f, 0.0f, 0.3f, true, true, false, 1033, 5},
    {"Artifacts", MP_calcPixelMaskArtifacts, kTonalSlots, 0.5f, 0.0f, 0.6f, false, true, false, 97, 75},
    {"ArtifactsInvert", MP_calcPixelMaskArtifacts, kTonalSlots, 0.2f, 0.0f, 0.3f, true, false, false, 83, 61},
    // The catalogue's settings with "Maske glätten" at 1.0 (radius 5 at this scale: two passes of
    // 2), then radii of 3, 7 and 10 (passes of 1, 3 and 5), on widths around the vector steps, one
    // column, 601 columns, a tall picture of many row bands and pictures of one and three rows; a
    // picture of one colour gives a mask without range before and after the smoothing.
    {"LuminanceDefaults", MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 1.0f, 0.5f, false, false, false, 97, 75},
    {"SaturationDefaults", MP_calcPixelMaskSaturation, kTonalSlots, 0.5f, 1.0f, 0.5f, false, false, false, 97, 75},
    {"LuminanceOneColumn", MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 1.0f, 0.5f, false, false, false, 1, 83},
    {"SaturationWidth15", MP_calcPixelMaskSaturation, kTonalSlots, 0.5f, 1.0f, 0.5f, true, false, false, 15, 67},
    {"LuminanceWidth16", MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 0.7f, 0.5f, false, false, false, 16, 59},
    {"SaturationWidth17", MP_calcPixelMaskSaturation, kTonalSlots, 0.5f, 1.4f, 0.5f, false, false, false, 17, 71},
    {"LuminanceWidth33", MP_calcPixelMaskLuminance, kTonalSlots, 0.3f, 1.0f, 0.8f, false, true, false, 33, 45},
    {"Luminance601", MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 2.0f, 0.5f, true, false, false, 601, 29},
    {"Saturation601Show", MP_calcPixelMaskSaturation, kTonalSlots, 0.5f, 1.0f, 0.2f, false, true, false, 601, 31},
    {"LuminanceTall", MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 1.0f, 0.9f, false, false, false, 23, 260},
    {"SaturationTallRadius7", MP_calcPixelMaskSaturation, kTonalSlots, 0.5f, 1.4f, 0.5f, false, false, false, 41, 190},
    {"LuminanceFlat", MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 1.0f, 0.5f, false, false, false, 37, 53, true},
    {"SaturationFlatInvert", MP_calcPixelMaskSaturation, kTonalSlots, 0.5f, 1.0f, 0.5f, true, false, false, 37, 53,
     true},
    {"LuminanceOneRow", MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 1.0f, 0.5f, false, false, false, 50, 1},
    {"SaturationThreeRows", MP_calcPixelMaskSaturation, kTonalSlots, 0.5f, 1.0f, 0.5f, false, false, false, 40, 3},
};
constexpr size_t kChainPinCount = sizeof(kChainPinCases) / sizeof(kChainPinCases[0]);

Params ChainPinParams(const ChainPinCase& pc) {
    Params p = FilterParams();
    p.previewscalingfactor = 0.1f;
    const ChainSlots& s = pc.controls;
    if (s.level >= 0) p.p[s.level][0] = pc.level;
    p.p[s.radius][0] = pc.radius;
    p.p[s.amount][0] = pc.amount;
    p.p[s.invert][0] = pc.invert ? 1.0f : 0.0f;
    p.p[s.show][0] = pc.show ? 0.7f : 0.0f;
    if (pc.driver == MP_calcPixelMaskColor) p.p[5][2] = 0.4f, p.p[5][3] = 0.6f, p.p[5][4] = 0.3f;
    if (pc.driver == MP_CalcDetailMaskWithStrength) p.p[5][0] = 0.6f;
    if (pc.driver == MP_calcPixelMaskMinMax) p.p[0][0] = 0.3f, p.p[1][0] = 0.7f;
    if (pc.driver == MP_calcPixelMaskGradation)
        for (int k = 0; k < 6; ++k) {
            p.p[4][2 * k] = 0.2f * (float)k;
            p.p[4][2 * k + 1] = k == 2 ? 0.7f : 0.2f * (float)k;
        }
    return p;
}

// Recorded hashes (two buffers, in place), in table order, taken from the chain of separate
// whole-mask passes.
const uint64_t kChainPinHashes[][2] = {
    {0xa4f54a899a6f430aull, 0xffe664e94185b504ull},  // Luminance
    {0xe4122ddc1156939bull, 0x7c2815ad9ea2f468ull},  // LuminanceSmoothInvert
    {0x86acad45c77db426ull, 0x1a1a0e313b0c14feull},  // LuminanceSuper
    {0x421f5838cfee7acbull, 0xec30383dbcb9c7c0ull},  // Highlights
    {0xc831078301c689ccull, 0xf910bf3f579b45f4ull},  // HighlightsSmooth
    {0x9fc238b72f182132ull, 0x8f70f448a5aa02bfull},  // Midtones
    {0x6ca3497c2748356eull, 0x0c1e5d17c5f583a4ull},  // MidtonesSmoothShow
    {0x3accc5f6a8de7709ull, 0xbc91cdc51d4197b8ull},  // Shadows
    {0x78ed863b47796963ull, 0x5a391f01d5cf907aull},  // ShadowsSmoothInvert
    {0x5c5858a5ad8ddf5aull, 0x2165dc34d55209cdull},  // Saturation
    {0x587db4fa2880e2c0ull, 0x8c582c8610464883ull},  // SaturationSmooth
    {0xefee68dceb743a02ull, 0x41121172c6693018ull},  // SaturationSuper
    {0xcadc5b0a4bfd6ca5ull, 0x82011205524035dbull},  // Colour
    {0xdd7c9ab3a4c66aa8ull, 0xc18f5eda03f49d29ull},  // ColourSmoothInvert
    {0x64cd34334d2ff741ull, 0xb1e1ee6e69679884ull},  // ChannelR
    {0xb4bb9ade6277da92ull, 0x6e5681fb2f60e360ull},  // ChannelGSmooth
    {0x2cc11c7268770610ull, 0xe4403b95cfe986b7ull},  // ChannelB
    {0x6a4894cd29774b0bull, 0xa796b8532136c1aaull},  // MinMax
    {0x04bd446ccb49803full, 0x03c16c9a02b98a85ull},  // MinMaxSmoothInvert
    {0x13f82d6aacabc977ull, 0x27b2a40ce1feae06ull},  // Gradation
    {0x79ff24b647fe6ebfull, 0x6c4cd757a3d4f839ull},  // GradationSmoothShow
    {0xdfcc516337f17e6aull, 0x7f41ccdd9f803ca7ull},  // Detail
    {0xd57f1abdb4f1aa82ull, 0xbacc76083c4a26a2ull},  // DetailSmoothInvert
    {0x00a5b075346e57e2ull, 0x6c0907fe4f2802b9ull},  // DetailSuper
    {0x126bca9577aed9d9ull, 0x684d7f7b11e524f5ull},  // NonDetail
    {0x1ac18fdae7906a27ull, 0x9a4db5d6f83ef07full},  // NonDetailSmoothShow
    {0x2c42202233d74ad3ull, 0x6b4d6f0f7ca41685ull},  // NonDetailSmoothInvert
    {0x018e320bf8bbdaacull, 0x20c2b2796a594b4eull},  // DetailStrength
    {0xb99831a80c0d7b90ull, 0xa7417c967510eefcull},  // DetailStrengthShow
    {0x572d8d702755f15cull, 0x35507d6dd3579758ull},  // LuminanceWide
    {0x36f804553400bd73ull, 0x14dbc293f3bc04a8ull},  // SaturationWide
    {0x286ac0121b9d5788ull, 0xbfb67bc3d5efda19ull},  // Artifacts
    {0xbe8e0cae18c9471cull, 0x504ff061e0e38bc6ull},  // ArtifactsInvert
    {0x9d7e9fe59d799605ull, 0x6fa8b5ed06ac4ad8ull},  // LuminanceDefaults
    {0x920767bf0d71cca8ull, 0xb01382e8421976cfull},  // SaturationDefaults
    {0x0eedca118de29f52ull, 0x837c061d9a9a11a0ull},  // LuminanceOneColumn
    {0xf3b3d14c14e4389aull, 0x727aadeb4b225462ull},  // SaturationWidth15
    {0x797217618b81a21bull, 0xbacd047990428300ull},  // LuminanceWidth16
    {0x5f35ef5ca3dd9a7dull, 0x2c99cd23da617b4eull},  // SaturationWidth17
    {0x5e4db4ae64dd8f1eull, 0xbd8b5a20cc8fc110ull},  // LuminanceWidth33
    {0x40342e8925175539ull, 0x03ad8b8c31f71da1ull},  // Luminance601
    {0xda4a3df45f02bb00ull, 0xc6538a6d636d494dull},  // Saturation601Show
    {0x91d3e3c4d70ede6cull, 0xdd074faf9d1538d6ull},  // LuminanceTall
    {0x7e38b48291d28a83ull, 0xf4c3a4e4569a7012ull},  // SaturationTallRadius7
    {0x0ffa9bfd7c361e87ull, 0xc26f30ced8e183c7ull},  // LuminanceFlat
    {0x1d368bc9664707c1ull, 0xf48109665cd7b501ull},  // SaturationFlatInvert
    {0x0e1a0e442ecc92e6ull, 0x99649782f58c5457ull},  // LuminanceOneRow
    {0x90278587e5272c95ull, 0xe9e137ac20ddb185ull},  // SaturationThreeRows
};

class MaskChainPinned : public MaskPinFixture {
protected:
    void TearDown() override {
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        MP_UI_SetSupersampling(0);
        MaskPinFixture::TearDown();
    }
};

}  // namespace

TEST_F(MaskChainPinned, OperatorsEqualTheRecordedOutputsOnEveryPath) {
    PinHashTable hashes(kChainPinHashes, sizeof kChainPinHashes / sizeof kChainPinHashes[0], kChainPinCount);
    for (size_t k = 0; k < kChainPinCount; ++k) {
        const auto& pc = kChainPinCases[k];
        std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 31 + (uint32_t)k);
        if (pc.flat)
            for (size_t i = 0; i < src.size(); i += 3) src[i] = 20000, src[i + 1] = 41000, src[i + 2] = 9000;
        MP_UI_SetSupersampling(pc.supersample ? 1 : 0);
        std::vector<u16> first, firstInPlace;
        MaskPinEveryPath(pc.name, pc.driver, pc.w, pc.h, src, ChainPinParams(pc), &first, &firstInPlace);
        const std::vector<u16> picture(first.begin(), first.begin() + (ptrdiff_t)src.size());
        if (pc.show) {
            EXPECT_NE(picture, src) << pc.name << " must show its mask";
        }
        const std::vector<u16> mask(first.begin() + (ptrdiff_t)src.size(), first.end());
        EXPECT_NE(mask, MaskPinStart(pc.w, pc.h)) << pc.name << " must change the mask";
        hashes.Check(k, pc.name, first, firstInPlace);
        // The plain loops of the mask passes (the vector paths off) give the same outputs.
        std::vector<u16> plain, plainInPlace;
        MP_SimdLevelLimit = MP_SimdLevel::Scalar;
        MaskPinEveryPath(pc.name, pc.driver, pc.w, pc.h, src, ChainPinParams(pc), &plain, &plainInPlace);
        MP_SimdLevelLimit = MP_SimdLevel::AVX512;
        EXPECT_EQ(plain, first) << pc.name << " with the vector paths off";
        EXPECT_EQ(plainInPlace, firstInPlace) << pc.name << " in place with the vector paths off";
    }
    MP_UI_SetSupersampling(0);
}

// The tonal operators' tables over every luminance: a picture whose red channel takes each
// 16-bit value once, with the luminance read from red alone, gives the same mask at every vector
// level as the plain loops, for levels and luminance terms of both signs.
TEST_F(MaskChainPinned, TonalTablesEqualThePlainLoopsAtEveryLuminance) {
    const int w = 256, h = 256;
    std::vector<u16> src((size_t)w * h * 3);
    for (size_t i = 0; i < (size_t)w * h; ++i) {
        src[3 * i] = (u16)(i * 40503u);
        src[3 * i + 1] = (u16)(i * 7u);
        src[3 * i + 2] = (u16)~i;
    }
    const FilterDriver drivers[] = {MP_calcPixelMaskLuminance, MP_calcPixelMaskHighlights, MP_calcPixelMaskMidtones,
                                    MP_calcPixelMaskShadows};
    for (FilterDriver driver : drivers)
        for (float level : {0.2f, 0.5f, 0.85f})
            for (float amount : {0.1f, 0.5f, 0.95f}) {
                const ChainPinCase pc{"Table", driver, kTonalSlots, level, 0.0f, amount, false, false, false, w, h};
                Params p = ChainPinParams(pc);
                p.lumr = 1.0f;
                p.lumg = p.lumb = 0.0f;
                MP_SimdLevelLimit = MP_SimdLevel::Scalar;
                const std::vector<u16> plain = MaskPinRun(driver, w, h, src, p, false);
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
                for (MP_SimdLevel l : TestSimdLevels()) {
                    MP_SimdLevelLimit = l;
                    EXPECT_EQ(MaskPinRun(driver, w, h, src, p, false), plain)
                        << "level " << (int)l << " setting " << level << " amount " << amount;
                }
            }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}

// The luminance the tonal operators make for their table (the luminance and the midtones
// operator), over the record's weights: small and large weights, sums from below 16384 up to
// 65532 (where bright pixels pass 65535 and are limited), on an odd-width picture with every
// 16-bit value in each channel and a block of white:
// every level, thread count and buffer layout gives the plain loops' mask, with the mask pass's
// writes kept in the caches or streamed past them (bands starting anywhere in a 64-byte block).
TEST_F(MaskChainPinned, LuminanceOfEveryWeightEqualsThePlainLoops) {
    const int w = 331, h = 203;
    std::vector<u16> src((size_t)w * h * 3);
    for (size_t i = 0; i < (size_t)w * h; ++i) {
        src[3 * i] = (u16)(i * 40503u);
        src[3 * i + 1] = (u16)(i * 7u + 3u);
        src[3 * i + 2] = (u16)~(i * 12345u);
    }
    std::fill(src.end() - 3 * 700, src.end(), (u16)65535);
    const float weights[][3] = {{0.2125f, 0.7154f, 0.0721f}, {1.99993f, 1.99993f, 0.0f}, {0.5f, 0.25f, 1.9f},
                                {0.0f, 0.0f, 0.0001f},       {0.0f, 1.0f, 0.0f}};
    // The midtones' feature falls again above the middle: a luminance past 65535 not limited
    // would give another mask there.
    for (FilterDriver driver : {MP_calcPixelMaskLuminance, MP_calcPixelMaskMidtones}) {
        for (const auto& k : weights)
            for (float level : {0.5f, 0.8f}) {
                const float amount = level < 0.6f ? 0.95f : 0.1f;
                const ChainPinCase pc{"Weights", driver, kTonalSlots, level, 0.0f, amount, false, false, false, w, h};
                Params p = ChainPinParams(pc);
                p.lumr = k[0], p.lumg = k[1], p.lumb = k[2];
                MP_SimdLevelLimit = MP_SimdLevel::Scalar;
                const std::vector<u16> plain = MaskPinRun(driver, w, h, src, p, false);
                const std::vector<u16> plainInPlace = MaskPinRun(driver, w, h, src, p, true);
                MP_SimdLevelLimit = MP_SimdLevel::AVX512;
                // The mask pass also with its writes streamed past the caches.
                const size_t streamBytes = MP_MaskStreamBytes;
                for (size_t from : {streamBytes, (size_t)0}) {
                    MP_MaskStreamBytes = from;
                    std::vector<u16> first, firstInPlace;
                    MaskPinEveryPath("Weights", driver, w, h, src, p, &first, &firstInPlace);
                    EXPECT_EQ(first, plain) << "weights " << k[0] << " " << k[1] << " " << k[2] << " level " << level
                                            << " streamed from " << from << (driver == MP_calcPixelMaskMidtones ? " midtones" : "");
                    EXPECT_EQ(firstInPlace, plainInPlace) << "in place, weights " << k[0] << " " << k[1] << " " << k[2];
                }
                MP_MaskStreamBytes = streamBytes;
            }
    }
}

// The tonal operators keep their table between runs with the same settings: a sequence that
// repeats settings, changes one control at a time, switches operators and runs the gradation
// and the window operator (whose tables overwrite the kept one) gives, run after run, the
// masks of the plain loops, each plain run made after the gradation has overwritten the table.
TEST_F(MaskChainPinned, KeptTablesFollowEveryChangeOfSettings) {
    const int w = 67, h = 23;
    const std::vector<u16> src = PinGradientPicture(w, h, 77);
    const struct {
        FilterDriver driver;
        ChainSlots controls;
        float level, amount;
    } steps[] = {{MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 0.5f},  {MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 0.5f},
                 {MP_calcPixelMaskLuminance, kTonalSlots, 0.3f, 0.5f},  {MP_calcPixelMaskLuminance, kTonalSlots, 0.3f, 0.8f},
                 {MP_calcPixelMaskShadows, kTonalSlots, 0.3f, 0.8f},    {MP_calcPixelMaskGradation, kGradationSlots, 0.0f, 0.5f},
                 {MP_calcPixelMaskShadows, kTonalSlots, 0.3f, 0.8f},    {MP_calcPixelMaskMinMax, kMinMaxSlots, 0.0f, 0.5f},
                 {MP_calcPixelMaskMinMax, kMinMaxSlots, 0.0f, 0.6f},    {MP_calcPixelMaskLuminance, kTonalSlots, 0.5f, 0.5f}};
    const ChainPinCase flush{"Flush", MP_calcPixelMaskGradation, kGradationSlots, 0.0f, 0.0f, 0.3f, false, false, false, w, h};
    std::vector<std::vector<u16>> plain;
    MP_SimdLevelLimit = MP_SimdLevel::Scalar;
    for (const auto& s : steps) {
        (void)MaskPinRun(flush.driver, w, h, src, ChainPinParams(flush), false);
        const ChainPinCase pc{"Step", s.driver, s.controls, s.level, 0.5f, s.amount, false, false, false, w, h};
        plain.push_back(MaskPinRun(s.driver, w, h, src, ChainPinParams(pc), false));
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
    for (MP_SimdLevel l : TestSimdLevels()) {
        MP_SimdLevelLimit = l;
        for (size_t k = 0; k < sizeof steps / sizeof steps[0]; ++k) {
            const auto& s = steps[k];
            const ChainPinCase pc{"Step", s.driver, s.controls, s.level, 0.5f, s.amount, false, false, false, w, h};
            EXPECT_EQ(MaskPinRun(s.driver, w, h, src, ChainPinParams(pc), false), plain[k])
                << "step " << k << " level " << (int)l;
        }
    }
    MP_SimdLevelLimit = MP_SimdLevel::AVX512;
}
