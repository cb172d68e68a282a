// Posterise and solarise pinned bit for bit on every row width from 1 to 40 pixels (below, at
// and around the eight- and sixteen-pixel blocks of the vector loops and their runs of blocks)
// and on a 601-pixel-wide picture with sliders and luminance weights that switch loops: the
// catalogue defaults, the slider's ends, preset values outside 0..1 (steps the factor loop does
// not compute and posterise reads from its table), weights whose luminance needs its limit, and
// a mixed opacity; posterise also on single rows around its runs of sixteen-pixel sets, and
// solarise with few black pixels, so that most sets of sixteen pixels have every lane scaled,
// also on single rows of six to fourteen sets.
// Each case gives the recorded hashes on every vector level, on 1 and 8 threads, with two
// buffers and in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "filters/effects/mp_effects.h"

namespace {

struct EffectPinCase {
    std::string name;
    FilterDriver driver;
    int w, h;
    float slider;
    float lum[3];
    float opacity;
    int blackStep = 7;  // a black pixel every blackStep pixels
};

constexpr float kStandardWeights[3] = {0.2125f, 0.7154f, 0.0721f};

std::vector<EffectPinCase> effectPinCases() {
    std::vector<EffectPinCase> cases;
    const struct {
        const char* name;
        FilterDriver driver;
        float slider;  // the catalogue default
    } filters[] = {{"Posterize", MP_calcPixelPosterize, 0.48f}, {"Solarize", MP_calcPixelColorSolarize, 0.2f}};
    for (const auto& f : filters)
        for (int w = 1; w <= 40; ++w)
            cases.push_back({std::string(f.name) + " w" + std::to_string(w), f.driver, w, 3, f.slider,
                             {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f});
    const struct {
        const char* name;
        float slider;  // below -0.5: the filter's default
        float lum[3];
        float opacity;
    } wide[] = {
        {"default", -1.0f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"slider 0", 0.0f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"slider 1", 1.0f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"slider 0.9999", 0.9999f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"slider 1.3", 1.3f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"slider -0.4", -0.4f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"slider 1.0167", 1.0167f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        // Steps of about 1.5e-6 (the factor loop's many-step end) and -1.5e-6 (the table), and
        // 297 (every pixel in the first step).
        {"slider 1.01683", 1.01683f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"slider 1.01684", 1.01684f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"slider -1000", -1000.0f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"weights over 1", -1.0f, {0.6f, 0.6f, 0.6f}, 100.0f},
        {"negative weight", -1.0f, {1.2f, -0.3f, 0.1f}, 100.0f},
        {"red alone", 0.7f, {1.0f, 0.0f, 0.0f}, 100.0f},
        {"blue alone", 0.3f, {0.0f, 0.0f, 1.0f}, 100.0f},
        {"opacity 60", -1.0f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 60.0f},
        // White's luminance times the factor exactly 6; a weight below 2^-60; a factor of 0.0005.
        {"slider 1.0002", 1.0002f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"weight 2^-61", -1.0f, {0x1p-61f, kStandardWeights[1], kStandardWeights[2]}, 100.0f},
        {"slider -0.1997", -0.1997f, {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}, 100.0f},
    };
    for (const auto& f : filters)
        for (const auto& c : wide)
            cases.push_back({std::string(f.name) + " w601 " + c.name, f.driver, 601, 23,
                             c.slider < -0.5f ? f.slider : c.slider, {c.lum[0], c.lum[1], c.lum[2]}, c.opacity});
    // Posterise on single rows one pixel short of, at and one past 4 to 40 sixteen-pixel sets (the
    // computed factors' loop works a row in runs of sets, with a short last run and a tail below
    // sixteen pixels; 24 and 40 sets are three and five whole runs of eight), with the standard
    // weights and with a negative one (the limited luminance).
    const struct {
        const char* name;
        float lum[3];
    } weights[] = {{"", {kStandardWeights[0], kStandardWeights[1], kStandardWeights[2]}},
                   {" negative weight", {1.2f, -0.3f, 0.1f}}};
    for (const auto& wt : weights)
        for (const int sets : {4, 8, 16, 24, 32, 40})
            for (const int w : {16 * sets - 1, 16 * sets, 16 * sets + 1})
                cases.push_back({"Posterize row w" + std::to_string(w) + wt.name, MP_calcPixelPosterize, w, 1, 0.48f,
                                 {wt.lum[0], wt.lum[1], wt.lum[2]}, 100.0f});
    // Solarise with few black pixels (one in 53: most sets of sixteen pixels have every lane
    // scaled, the others keep one pixel at a changing position), on spans of one to eight sets
    // and their neighbours on one thread, and a wide picture in both folds; with blue alone or a
    // negative weight the saturated reds (one in 13) keep their samples (a luminance of 0 or
    // below) beside scaled lanes of the same set.
    const float kBlueAlone[3] = {0.0f, 0.0f, 1.0f}, kRedAlone[3] = {1.0f, 0.0f, 0.0f},
                kNegative[3] = {1.2f, -0.3f, 0.1f};
    const struct {
        int w, h;
        float slider;
        const float* lum;
        const char* name;
    } sparse[] = {{47, 1, 0.2f, kStandardWeights, "default"},  {48, 1, 0.2f, kStandardWeights, "default"},
                  {49, 1, 0.2f, kStandardWeights, "default"},  {64, 1, 0.2f, kStandardWeights, "default"},
                  {65, 1, 0.2f, kStandardWeights, "default"},  {80, 1, 0.2f, kStandardWeights, "default"},
                  {97, 1, 0.2f, kStandardWeights, "default"},  {64, 2, 0.2f, kStandardWeights, "default"},
                  {601, 23, 0.2f, kStandardWeights, "default"}, {601, 23, 1.3f, kStandardWeights, "slider 1.3"},
                  {601, 23, 0.3f, kBlueAlone, "blue alone"},     {601, 23, 0.2f, kNegative, "negative weight"},
                  {97, 1, 0.3f, kBlueAlone, "blue alone"},
                  // The halved factor exactly 1: white's luminance just below 1 (every t unfolded)
                  // and, with red alone, exactly 1 (red's 65535 folds to 0); just past 1.
                  {601, 23, 0.2002f, kStandardWeights, "slider 0.2002"},
                  {601, 23, 0.2002f, kRedAlone, "slider 0.2002 red alone"},
                  {601, 23, 0.20025f, kStandardWeights, "slider 0.20025"},
                  {37, 1, 0.2002f, kStandardWeights, "slider 0.2002"}};
    for (const auto& c : sparse)
        cases.push_back({"Solarize few black w" + std::to_string(c.w) + " h" + std::to_string(c.h) + " " + c.name,
                         MP_calcPixelColorSolarize, c.w, c.h, c.slider, {c.lum[0], c.lum[1], c.lum[2]}, 100.0f, 53});
    // Solarise on single rows of six to fourteen sixteen-pixel sets and a few pixels more (the
    // AVX2 rows overlap the stages of consecutive steps, with a first and a last step of their
    // own and a shorter run of sets after them), unfolded, folded halved and with the full fold.
    const struct {
        float slider;
        const float* lum;
        const char* name;
    } rowSettings[] = {{0.2f, kStandardWeights, "default"}, {0.3f, kBlueAlone, "blue alone"},
                       {1.3f, kStandardWeights, "slider 1.3"}};
    for (const auto& r : rowSettings)
        for (int sets = 6; sets <= 14; ++sets) {
            const int w = 16 * sets + (sets % 3 == 0 ? 0 : 2 * sets - 11);
            cases.push_back({"Solarize few black row w" + std::to_string(w) + " " + r.name, MP_calcPixelColorSolarize,
                             w, 1, r.slider, {r.lum[0], r.lum[1], r.lum[2]}, 100.0f, 53});
        }
    return cases;
}

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kEffectPinHashes[][2] = {
    {0x845629ee857cc4abull, 0x845629ee857cc4abull},  // Posterize w1
    {0xdd2decf9b6258123ull, 0xdd2decf9b6258123ull},  // Posterize w2
    {0x1a0f64c0d7663d6bull, 0x1a0f64c0d7663d6bull},  // Posterize w3
    {0x6c4d8f060e482a54ull, 0x6c4d8f060e482a54ull},  // Posterize w4
    {0xda6fa24e7f487344ull, 0xda6fa24e7f487344ull},  // Posterize w5
    {0x2bfc288f1a258a98ull, 0x2bfc288f1a258a98ull},  // Posterize w6
    {0x19e33586f02cac78ull, 0x19e33586f02cac78ull},  // Posterize w7
    {0xb37d6e6549ba3463ull, 0xb37d6e6549ba3463ull},  // Posterize w8
    {0x72c52fa99fd03188ull, 0x72c52fa99fd03188ull},  // Posterize w9
    {0xbf1549035b56d437ull, 0xbf1549035b56d437ull},  // Posterize w10
    {0x0dd9bc45ceb8fb39ull, 0x0dd9bc45ceb8fb39ull},  // Posterize w11
    {0xabed43082a70d74cull, 0xabed43082a70d74cull},  // Posterize w12
    {0xa6d699d2b910ca00ull, 0xa6d699d2b910ca00ull},  // Posterize w13
    {0xc173ffeba9899246ull, 0xc173ffeba9899246ull},  // Posterize w14
    {0x3cd3aa1bd72918d7ull, 0x3cd3aa1bd72918d7ull},  // Posterize w15
    {0xda054bd34c8fd88cull, 0xda054bd34c8fd88cull},  // Posterize w16
    {0x4b0781d564248decull, 0x4b0781d564248decull},  // Posterize w17
    {0xeb2a272f324bf263ull, 0xeb2a272f324bf263ull},  // Posterize w18
    {0x2aac39d4629a872aull, 0x2aac39d4629a872aull},  // Posterize w19
    {0xbcaded0b325cb455ull, 0xbcaded0b325cb455ull},  // Posterize w20
    {0x9c20ba16e6f36d8full, 0x9c20ba16e6f36d8full},  // Posterize w21
    {0xe42d093f57749943ull, 0xe42d093f57749943ull},  // Posterize w22
    {0x3e8f5eff4f9457d9ull, 0x3e8f5eff4f9457d9ull},  // Posterize w23
    {0x38ea4822bbf844a7ull, 0x38ea4822bbf844a7ull},  // Posterize w24
    {0xf6031a1a5ec6406dull, 0xf6031a1a5ec6406dull},  // Posterize w25
    {0x11c0e39ee4fd94eaull, 0x11c0e39ee4fd94eaull},  // Posterize w26
    {0xcaf98fc8f128f22cull, 0xcaf98fc8f128f22cull},  // Posterize w27
    {0x867b47380f7817e6ull, 0x867b47380f7817e6ull},  // Posterize w28
    {0xaefc8682eeb45203ull, 0xaefc8682eeb45203ull},  // Posterize w29
    {0x02bc073f1b907dffull, 0x02bc073f1b907dffull},  // Posterize w30
    {0xc848ee0c5c734087ull, 0xc848ee0c5c734087ull},  // Posterize w31
    {0xd6ce2f94d60ea649ull, 0xd6ce2f94d60ea649ull},  // Posterize w32
    {0xba0865f51ecfa8f8ull, 0xba0865f51ecfa8f8ull},  // Posterize w33
    {0xff944b5bc617696eull, 0xff944b5bc617696eull},  // Posterize w34
    {0x2e345cd6943dde3bull, 0x2e345cd6943dde3bull},  // Posterize w35
    {0x8b26401a0919ca12ull, 0x8b26401a0919ca12ull},  // Posterize w36
    {0x246dd19cf9046527ull, 0x246dd19cf9046527ull},  // Posterize w37
    {0xf740e5262a426091ull, 0xf740e5262a426091ull},  // Posterize w38
    {0x2caf0c4d13c42496ull, 0x2caf0c4d13c42496ull},  // Posterize w39
    {0x2850007625b2a0c2ull, 0x2850007625b2a0c2ull},  // Posterize w40
    {0x79616aad101bba32ull, 0x79616aad101bba32ull},  // Solarize w1
    {0xbc5bd12c34a35882ull, 0xbc5bd12c34a35882ull},  // Solarize w2
    {0x98cfeede10b9620aull, 0x98cfeede10b9620aull},  // Solarize w3
    {0x1113a8ade177a410ull, 0x1113a8ade177a410ull},  // Solarize w4
    {0xeb22562bbf7bc6e1ull, 0xeb22562bbf7bc6e1ull},  // Solarize w5
    {0x08bfa2117392d140ull, 0x08bfa2117392d140ull},  // Solarize w6
    {0x4b400fbd9d923748ull, 0x4b400fbd9d923748ull},  // Solarize w7
    {0xea401ff3b25fcc63ull, 0xea401ff3b25fcc63ull},  // Solarize w8
    {0xccf11597b6f56f3dull, 0xccf11597b6f56f3dull},  // Solarize w9
    {0xfb4124c659333b31ull, 0xfb4124c659333b31ull},  // Solarize w10
    {0x472806034c286362ull, 0x472806034c286362ull},  // Solarize w11
    {0xecc33cf4e9ea4964ull, 0xecc33cf4e9ea4964ull},  // Solarize w12
    {0x094348164d93d1c2ull, 0x094348164d93d1c2ull},  // Solarize w13
    {0xb1217df966c6732eull, 0xb1217df966c6732eull},  // Solarize w14
    {0x4c8cea5e508fdc0aull, 0x4c8cea5e508fdc0aull},  // Solarize w15
    {0x4d203a783d3637d5ull, 0x4d203a783d3637d5ull},  // Solarize w16
    {0x70ff4b187e75ea4dull, 0x70ff4b187e75ea4dull},  // Solarize w17
    {0xe4b55c677ec609cdull, 0xe4b55c677ec609cdull},  // Solarize w18
    {0x114a81b7193574e8ull, 0x114a81b7193574e8ull},  // Solarize w19
    {0x88cb3b9ca3662c9bull, 0x88cb3b9ca3662c9bull},  // Solarize w20
    {0x70df02b12a49ff5dull, 0x70df02b12a49ff5dull},  // Solarize w21
    {0xf1a231e6bb869734ull, 0xf1a231e6bb869734ull},  // Solarize w22
    {0xd88df606c95553bfull, 0xd88df606c95553bfull},  // Solarize w23
    {0x456af75b2af4da03ull, 0x456af75b2af4da03ull},  // Solarize w24
    {0x6c64f6128901a8fdull, 0x6c64f6128901a8fdull},  // Solarize w25
    {0xb25d279d522825faull, 0xb25d279d522825faull},  // Solarize w26
    {0x885efad39cda92b3ull, 0x885efad39cda92b3ull},  // Solarize w27
    {0x534057393c7b2172ull, 0x534057393c7b2172ull},  // Solarize w28
    {0x52fa6ab99f6fdca3ull, 0x52fa6ab99f6fdca3ull},  // Solarize w29
    {0xc8ade5b3aea4860aull, 0xc8ade5b3aea4860aull},  // Solarize w30
    {0xe3ad9111ddc77711ull, 0xe3ad9111ddc77711ull},  // Solarize w31
    {0x8396217c1ef5c0beull, 0x8396217c1ef5c0beull},  // Solarize w32
    {0xf77b468bc9d7583dull, 0xf77b468bc9d7583dull},  // Solarize w33
    {0xfc27133168c1a2afull, 0xfc27133168c1a2afull},  // Solarize w34
    {0x9054ba5f088f8a71ull, 0x9054ba5f088f8a71ull},  // Solarize w35
    {0xd3d03e70b0306e9bull, 0xd3d03e70b0306e9bull},  // Solarize w36
    {0x72111837665563bcull, 0x72111837665563bcull},  // Solarize w37
    {0x99ab11781a5e56b1ull, 0x99ab11781a5e56b1ull},  // Solarize w38
    {0xbce520b00095edbdull, 0xbce520b00095edbdull},  // Solarize w39
    {0x5320564b1bc5b637ull, 0x5320564b1bc5b637ull},  // Solarize w40
    {0x0a2826ddb8ee3e23ull, 0x0a2826ddb8ee3e23ull},  // Posterize w601 default
    {0xb1f5619e4a19bb74ull, 0xb1f5619e4a19bb74ull},  // Posterize w601 slider 0
    {0x4e8c2b966420ad20ull, 0x4e8c2b966420ad20ull},  // Posterize w601 slider 1
    {0xe952c686de06a167ull, 0xe952c686de06a167ull},  // Posterize w601 slider 0.9999
    {0xb5801765e37437cfull, 0xb5801765e37437cfull},  // Posterize w601 slider 1.3
    {0x94a55f347a63829aull, 0x94a55f347a63829aull},  // Posterize w601 slider -0.4
    {0x98f655ecb499863aull, 0x98f655ecb499863aull},  // Posterize w601 slider 1.0167
    {0x5e81e7dec2fc527cull, 0x5e81e7dec2fc527cull},  // Posterize w601 slider 1.01683
    {0x2c91bed6a532a547ull, 0x2c91bed6a532a547ull},  // Posterize w601 slider 1.01684
    {0x42e4599a8fc7d96aull, 0x42e4599a8fc7d96aull},  // Posterize w601 slider -1000
    {0xa6897e4703b618edull, 0xa6897e4703b618edull},  // Posterize w601 weights over 1
    {0x3fbf4946b3fd3ddaull, 0x3fbf4946b3fd3ddaull},  // Posterize w601 negative weight
    {0xc55cb5385c3d1ed7ull, 0xc55cb5385c3d1ed7ull},  // Posterize w601 red alone
    {0xa8bf4a474412225full, 0xa8bf4a474412225full},  // Posterize w601 blue alone
    {0xe084d4f53e14a1a6ull, 0xe084d4f53e14a1a6ull},  // Posterize w601 opacity 60
    {0xb0a1e77cb39b88aaull, 0xb0a1e77cb39b88aaull},  // Posterize w601 slider 1.0002
    {0x3ec3248750bc4fa0ull, 0x3ec3248750bc4fa0ull},  // Posterize w601 weight 2^-61
    {0x7bf748617207f909ull, 0x7bf748617207f909ull},  // Posterize w601 slider -0.1997
    {0x4dcf42b69bafa1beull, 0x4dcf42b69bafa1beull},  // Solarize w601 default
    {0x6fe63582c2409373ull, 0x6fe63582c2409373ull},  // Solarize w601 slider 0
    {0x4c5aea99bc176543ull, 0x4c5aea99bc176543ull},  // Solarize w601 slider 1
    {0x8cfc8e2c0131771bull, 0x8cfc8e2c0131771bull},  // Solarize w601 slider 0.9999
    {0x1ab35bb8f79ec7a7ull, 0x1ab35bb8f79ec7a7ull},  // Solarize w601 slider 1.3
    {0xdeeb33324dd4a61bull, 0xdeeb33324dd4a61bull},  // Solarize w601 slider -0.4
    {0x86d82d523cd98b70ull, 0x86d82d523cd98b70ull},  // Solarize w601 slider 1.0167
    {0x57a83d5689b5a1b2ull, 0x57a83d5689b5a1b2ull},  // Solarize w601 slider 1.01683
    {0x5e5a444fa1c10b75ull, 0x5e5a444fa1c10b75ull},  // Solarize w601 slider 1.01684
    {0x6d83a3aab2dd86aeull, 0x6d83a3aab2dd86aeull},  // Solarize w601 slider -1000
    {0x8acd5c1677dba76bull, 0x8acd5c1677dba76bull},  // Solarize w601 weights over 1
    {0x0278e247477d9bd2ull, 0x0278e247477d9bd2ull},  // Solarize w601 negative weight
    {0xfa6c11644e8b5129ull, 0xfa6c11644e8b5129ull},  // Solarize w601 red alone
    {0x4ea76d5056a32f3cull, 0x4ea76d5056a32f3cull},  // Solarize w601 blue alone
    {0xe348d0e12b30af7cull, 0xe348d0e12b30af7cull},  // Solarize w601 opacity 60
    {0x8c1b6d69092f93d5ull, 0x8c1b6d69092f93d5ull},  // Solarize w601 slider 1.0002
    {0xa92a0fc0290e0a7dull, 0xa92a0fc0290e0a7dull},  // Solarize w601 weight 2^-61
    {0x2dfaeebe6d15c0a0ull, 0x2dfaeebe6d15c0a0ull},  // Solarize w601 slider -0.1997
    {0xa8a26307dd101f08ull, 0xa8a26307dd101f08ull},  // Posterize row w63
    {0x4c2a9eb3008df43full, 0x4c2a9eb3008df43full},  // Posterize row w64
    {0x9d10c81adb94f24full, 0x9d10c81adb94f24full},  // Posterize row w65
    {0xf1354af7bb6f728eull, 0xf1354af7bb6f728eull},  // Posterize row w127
    {0x537c54b0bfadd506ull, 0x537c54b0bfadd506ull},  // Posterize row w128
    {0x3a5067df553a47dfull, 0x3a5067df553a47dfull},  // Posterize row w129
    {0x42a52aeda3bc038full, 0x42a52aeda3bc038full},  // Posterize row w255
    {0x86c042f833390a2full, 0x86c042f833390a2full},  // Posterize row w256
    {0xfe97f8d5739fca2dull, 0xfe97f8d5739fca2dull},  // Posterize row w257
    {0x965c07716ca3423bull, 0x965c07716ca3423bull},  // Posterize row w383
    {0x6e41c84a39af03adull, 0x6e41c84a39af03adull},  // Posterize row w384
    {0xf46d4ac3d36f5311ull, 0xf46d4ac3d36f5311ull},  // Posterize row w385
    {0x4a47703da8976dc3ull, 0x4a47703da8976dc3ull},  // Posterize row w511
    {0x3af6af0448314786ull, 0x3af6af0448314786ull},  // Posterize row w512
    {0x07b47481bf221b0cull, 0x07b47481bf221b0cull},  // Posterize row w513
    {0xb0e5f0d0be4d6a72ull, 0xb0e5f0d0be4d6a72ull},  // Posterize row w639
    {0x61e1f4217d4c8bc3ull, 0x61e1f4217d4c8bc3ull},  // Posterize row w640
    {0x70dd8b141b677acaull, 0x70dd8b141b677acaull},  // Posterize row w641
    {0x9eb7d8711b237a78ull, 0x9eb7d8711b237a78ull},  // Posterize row w63 negative weight
    {0x9aae2a595452db56ull, 0x9aae2a595452db56ull},  // Posterize row w64 negative weight
    {0xb4afe5265f7b9019ull, 0xb4afe5265f7b9019ull},  // Posterize row w65 negative weight
    {0x85e1dc8f1c9791deull, 0x85e1dc8f1c9791deull},  // Posterize row w127 negative weight
    {0x3c5aab00e30c1ca5ull, 0x3c5aab00e30c1ca5ull},  // Posterize row w128 negative weight
    {0x308b1638c0617a2bull, 0x308b1638c0617a2bull},  // Posterize row w129 negative weight
    {0x7af96b5aac2fff72ull, 0x7af96b5aac2fff72ull},  // Posterize row w255 negative weight
    {0xcb14b55e9391d1e8ull, 0xcb14b55e9391d1e8ull},  // Posterize row w256 negative weight
    {0xf333dd178e487efbull, 0xf333dd178e487efbull},  // Posterize row w257 negative weight
    {0x090c92df2a57a460ull, 0x090c92df2a57a460ull},  // Posterize row w383 negative weight
    {0xb42f42d6b7c1e904ull, 0xb42f42d6b7c1e904ull},  // Posterize row w384 negative weight
    {0x849817e0f0c533d8ull, 0x849817e0f0c533d8ull},  // Posterize row w385 negative weight
    {0xfc1adaf7d07f3983ull, 0xfc1adaf7d07f3983ull},  // Posterize row w511 negative weight
    {0x2d63509a102dfb9cull, 0x2d63509a102dfb9cull},  // Posterize row w512 negative weight
    {0x08acbe2f29569c43ull, 0x08acbe2f29569c43ull},  // Posterize row w513 negative weight
    {0xc0927e41185fb310ull, 0xc0927e41185fb310ull},  // Posterize row w639 negative weight
    {0x926c73a65adbf0f4ull, 0x926c73a65adbf0f4ull},  // Posterize row w640 negative weight
    {0x1d92e0f72c8cd6c6ull, 0x1d92e0f72c8cd6c6ull},  // Posterize row w641 negative weight
    {0x41ba2d956790ff1aull, 0x41ba2d956790ff1aull},  // Solarize few black w47 h1 default
    {0xcaedd0af31e743c0ull, 0xcaedd0af31e743c0ull},  // Solarize few black w48 h1 default
    {0x206e25a0de7f27e8ull, 0x206e25a0de7f27e8ull},  // Solarize few black w49 h1 default
    {0x72837bf8441a2a35ull, 0x72837bf8441a2a35ull},  // Solarize few black w64 h1 default
    {0x72cb41fc10392c93ull, 0x72cb41fc10392c93ull},  // Solarize few black w65 h1 default
    {0x0d811479056c897aull, 0x0d811479056c897aull},  // Solarize few black w80 h1 default
    {0x6487187476a0a19eull, 0x6487187476a0a19eull},  // Solarize few black w97 h1 default
    {0xd4b448d8dcc4c6ebull, 0xd4b448d8dcc4c6ebull},  // Solarize few black w64 h2 default
    {0x72d56b3340ef3b8eull, 0x72d56b3340ef3b8eull},  // Solarize few black w601 h23 default
    {0xf9f620dd0d7788edull, 0xf9f620dd0d7788edull},  // Solarize few black w601 h23 slider 1.3
    {0x3cb2a63314c15d45ull, 0x3cb2a63314c15d45ull},  // Solarize few black w601 h23 blue alone
    {0x6571f73dfa7b2de3ull, 0x6571f73dfa7b2de3ull},  // Solarize few black w601 h23 negative weight
    {0x27d45bd5555ef17bull, 0x27d45bd5555ef17bull},  // Solarize few black w97 h1 blue alone
    {0x7dfc643a22fddafaull, 0x7dfc643a22fddafaull},  // Solarize few black w601 h23 slider 0.2002
    {0x7171720a47ad2aa3ull, 0x7171720a47ad2aa3ull},  // Solarize few black w601 h23 slider 0.2002 red alone
    {0xe644cc1a8791bf9cull, 0xe644cc1a8791bf9cull},  // Solarize few black w601 h23 slider 0.20025
    {0x7cd40f6ad78c21d8ull, 0x7cd40f6ad78c21d8ull},  // Solarize few black w37 h1 slider 0.2002
    {0xbb2445366e0d9f6dull, 0xbb2445366e0d9f6dull},  // Solarize few black row w96 default
    {0xbe86355a3ff785b9ull, 0xbe86355a3ff785b9ull},  // Solarize few black row w115 default
    {0x2adb83e1c4ee2defull, 0x2adb83e1c4ee2defull},  // Solarize few black row w133 default
    {0xec85e5454dba029eull, 0xec85e5454dba029eull},  // Solarize few black row w144 default
    {0xcaf7c3bf3d0c0e45ull, 0xcaf7c3bf3d0c0e45ull},  // Solarize few black row w169 default
    {0xd3b829212cf5b252ull, 0xd3b829212cf5b252ull},  // Solarize few black row w187 default
    {0xbb24f94d10308f3full, 0xbb24f94d10308f3full},  // Solarize few black row w192 default
    {0x48fa73d6320cd118ull, 0x48fa73d6320cd118ull},  // Solarize few black row w223 default
    {0x952f709c4089609full, 0x952f709c4089609full},  // Solarize few black row w241 default
    {0xd3a2cb0700d77daaull, 0xd3a2cb0700d77daaull},  // Solarize few black row w96 blue alone
    {0xcdb52c8f7391fb45ull, 0xcdb52c8f7391fb45ull},  // Solarize few black row w115 blue alone
    {0x5f7733421131bde6ull, 0x5f7733421131bde6ull},  // Solarize few black row w133 blue alone
    {0xd51a2d5f32c4e173ull, 0xd51a2d5f32c4e173ull},  // Solarize few black row w144 blue alone
    {0x4eb732fa3598c460ull, 0x4eb732fa3598c460ull},  // Solarize few black row w169 blue alone
    {0x1f4edba3a1f261ecull, 0x1f4edba3a1f261ecull},  // Solarize few black row w187 blue alone
    {0xd5937853edcd2e2eull, 0xd5937853edcd2e2eull},  // Solarize few black row w192 blue alone
    {0xc4059109f9d09116ull, 0xc4059109f9d09116ull},  // Solarize few black row w223 blue alone
    {0x9730820e02a6e8bcull, 0x9730820e02a6e8bcull},  // Solarize few black row w241 blue alone
    {0x8c0af28d4abb8144ull, 0x8c0af28d4abb8144ull},  // Solarize few black row w96 slider 1.3
    {0x00ddd774de552579ull, 0x00ddd774de552579ull},  // Solarize few black row w115 slider 1.3
    {0x16ae1906f95ba46full, 0x16ae1906f95ba46full},  // Solarize few black row w133 slider 1.3
    {0x7a612a8193dfeaf6ull, 0x7a612a8193dfeaf6ull},  // Solarize few black row w144 slider 1.3
    {0x22340d8d2fae8734ull, 0x22340d8d2fae8734ull},  // Solarize few black row w169 slider 1.3
    {0xd28e26fff57ce1d0ull, 0xd28e26fff57ce1d0ull},  // Solarize few black row w187 slider 1.3
    {0x30177d5e562bd4d3ull, 0x30177d5e562bd4d3ull},  // Solarize few black row w192 slider 1.3
    {0x9f7bcc4c90fa5056ull, 0x9f7bcc4c90fa5056ull},  // Solarize few black row w223 slider 1.3
    {0xcc028a8bf4e2ec8dull, 0xcc028a8bf4e2ec8dull},  // Solarize few black row w241 slider 1.3
};

// The gradient picture with black pixels (a luminance of 0), white ones and saturated reds
// spread through every block position (black every blackStep pixels).
std::vector<u16> effectPinPicture(int w, int h, uint32_t seed, int blackStep) {
    std::vector<u16> v = PinGradientPicture(w, h, seed);
    const size_t n = (size_t)w * h;
    for (size_t i = 5; i < n; i += blackStep) v[3 * i] = v[3 * i + 1] = v[3 * i + 2] = 0;
    for (size_t i = 2; i < n; i += 11) v[3 * i] = v[3 * i + 1] = v[3 * i + 2] = 65535;
    for (size_t i = 9; i < n; i += 13) v[3 * i] = 65535, v[3 * i + 1] = v[3 * i + 2] = 0;
    return v;
}

class EffectsPin : public PinFixture {};

}  // namespace

TEST_F(EffectsPin, PosterizeAndSolarizeGiveThePinnedSamplesOnEveryPathAndThreadCount) {
    const std::vector<EffectPinCase> cases = effectPinCases();
    PinHashTable table(kEffectPinHashes, cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        const EffectPinCase& c = cases[k];
        uint32_t seed = 2166136261u;  // from the name, so that a new case leaves the others' pictures
        for (const char ch : c.name) seed = (seed ^ (uint8_t)ch) * 16777619u;
        const std::vector<u16> src = effectPinPicture(c.w, c.h, seed, c.blackStep);
        Params p = FilterParams();
        p.lumr = c.lum[0], p.lumg = c.lum[1], p.lumb = c.lum[2];
        p.p[0][0] = c.slider;
        p.p[1][1] = c.opacity;
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(c.name.c_str(), c.driver, c.w, c.h, src, p, nullptr, &first, &firstInPlace));
        table.Check(k, c.name.c_str(), first, firstInPlace);
    }
}
