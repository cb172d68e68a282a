// The two mirrors and the wrap-around offset pinned bit for bit: each case gives the recorded
// output hash on every vector level, on 1 and 8 threads, in place and with two buffers. The widths
// reach the vector blocks' edges (1, below and above a block, odd ones, a 601-wide one); the cases
// cover both mirror directions, mirror lines that put the mirrored columns or rows partly outside
// the picture, mixed strengths, whole-pixel and fractional offsets, and the layer effect's
// opacity, blend mode and regions.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "framework/mp_drivers.h"

namespace {

struct MirrorOffsetPinCase {
    const char* name;
    FilterDriver driver;
    float s0, s1;     // the leading sliders (the mirrors: direction, line at p[1][0] / p[1][1])
    int effect;       // 0: plain, 1: opacity 40 %, 2: blend mode 3 at 60 %, 3: centre region
    int w, h;
};

// The mirrors' p[0][0] is the direction and strength; p[1] the mirror line (x, y). The offset's
// p[0][0] and p[1][0] are the two shifts. The layer effect sits in slot 2, the region in slot 3.
const MirrorOffsetPinCase kMirrorOffsetPinCases[] = {
    {"HorLeft", MP_calcPixelHorMirror, 0.0f, 0.5f, 0, 601, 9},
    {"HorLeftW1", MP_calcPixelHorMirror, 0.0f, 0.5f, 0, 1, 5},
    {"HorLeftW7", MP_calcPixelHorMirror, 0.0f, 0.5f, 0, 7, 5},
    {"HorLeftW15", MP_calcPixelHorMirror, 0.0f, 0.5f, 0, 15, 4},
    {"HorLeftW16", MP_calcPixelHorMirror, 0.0f, 0.5f, 0, 16, 4},
    {"HorLeftW17", MP_calcPixelHorMirror, 0.0f, 0.5f, 0, 17, 4},
    {"HorLeftW33", MP_calcPixelHorMirror, 0.0f, 0.5f, 0, 33, 5},
    {"HorLeftW67", MP_calcPixelHorMirror, 0.0f, 0.5f, 0, 67, 5},
    {"HorRight", MP_calcPixelHorMirror, 1.0f, 0.5f, 0, 601, 9},
    {"HorRightW35", MP_calcPixelHorMirror, 1.0f, 0.5f, 0, 35, 5},
    {"HorLeftLineLeft", MP_calcPixelHorMirror, 0.0f, 0.2f, 0, 601, 5},
    {"HorLeftLineRight", MP_calcPixelHorMirror, 0.0f, 0.8f, 0, 601, 5},
    {"HorRightLineLeft", MP_calcPixelHorMirror, 1.0f, 0.2f, 0, 601, 5},
    {"HorRightLineRight", MP_calcPixelHorMirror, 1.0f, 0.8f, 0, 97, 5},
    {"HorLineAtZero", MP_calcPixelHorMirror, 0.0f, 0.0f, 0, 97, 5},
    {"HorLineAtOne", MP_calcPixelHorMirror, 1.0f, 1.0f, 0, 97, 5},
    {"HorHalf", MP_calcPixelHorMirror, 0.25f, 0.5f, 0, 97, 7},
    {"HorHalfRight", MP_calcPixelHorMirror, 0.8f, 0.4f, 0, 97, 7},
    {"HorNone", MP_calcPixelHorMirror, 0.5f, 0.5f, 0, 97, 7},
    {"HorOpacity", MP_calcPixelHorMirror, 0.0f, 0.5f, 1, 97, 7},
    {"HorBlend", MP_calcPixelHorMirror, 1.0f, 0.3f, 2, 97, 7},
    {"HorRegion", MP_calcPixelHorMirror, 0.0f, 0.5f, 3, 61, 47},
    {"VerDown", MP_calcPixelVerMirror, 1.0f, 0.5f, 0, 601, 9},
    {"VerUp", MP_calcPixelVerMirror, 0.0f, 0.5f, 0, 33, 17},
    {"VerW1", MP_calcPixelVerMirror, 1.0f, 0.5f, 0, 1, 9},
    {"VerW17", MP_calcPixelVerMirror, 1.0f, 0.5f, 0, 17, 12},
    {"VerLineHigh", MP_calcPixelVerMirror, 1.0f, 0.2f, 0, 35, 20},
    {"VerLineLow", MP_calcPixelVerMirror, 0.0f, 0.8f, 0, 35, 20},
    {"VerHalf", MP_calcPixelVerMirror, 0.75f, 0.5f, 0, 67, 13},
    {"VerOpacity", MP_calcPixelVerMirror, 1.0f, 0.5f, 1, 67, 13},
    {"VerBlend", MP_calcPixelVerMirror, 0.0f, 0.6f, 2, 67, 13},
    {"VerRegion", MP_calcPixelVerMirror, 1.0f, 0.5f, 3, 61, 47},
    {"OffsetFraction", MP_calcPixelOffset, 0.3f, 0.8f, 0, 601, 9},
    {"OffsetFractionW1", MP_calcPixelOffset, 0.3f, 0.8f, 0, 1, 5},
    {"OffsetFractionW7", MP_calcPixelOffset, 0.3f, 0.8f, 0, 7, 5},
    {"OffsetFractionW16", MP_calcPixelOffset, 0.3f, 0.8f, 0, 16, 5},
    {"OffsetFractionW17", MP_calcPixelOffset, 0.3f, 0.8f, 0, 17, 5},
    {"OffsetFractionW33", MP_calcPixelOffset, 0.3f, 0.8f, 0, 33, 5},
    {"OffsetFractionW67", MP_calcPixelOffset, 0.3f, 0.8f, 0, 67, 5},
    {"OffsetHalf", MP_calcPixelOffset, 0.0f, 0.5f, 0, 601, 9},
    {"OffsetColumnsOnly", MP_calcPixelOffset, 0.37f, 0.5f, 0, 601, 5},
    {"OffsetRowsOnly", MP_calcPixelOffset, 0.5f, 0.23f, 0, 601, 9},
    {"OffsetNegative", MP_calcPixelOffset, 0.93f, 0.11f, 0, 97, 9},
    {"OffsetEdges", MP_calcPixelOffset, 1.0f, 0.0f, 0, 97, 9},
    {"OffsetOpacity", MP_calcPixelOffset, 0.3f, 0.8f, 1, 97, 9},
    {"OffsetBlend", MP_calcPixelOffset, 0.3f, 0.8f, 2, 97, 9},
    {"OffsetRegion", MP_calcPixelOffset, 0.3f, 0.8f, 3, 61, 47},
};
constexpr size_t kMirrorOffsetPinCount = sizeof(kMirrorOffsetPinCases) / sizeof(kMirrorOffsetPinCases[0]);

Params mirrorOffsetPinParams(const MirrorOffsetPinCase& pc) {
    Params p = FilterParams();
    p.p[0][0] = pc.s0;
    if (pc.driver == MP_calcPixelOffset) p.p[1][0] = pc.s1;
    else p.p[1][0] = p.p[1][1] = pc.s1;
    p.p[2][1] = 100.0f;
    if (pc.effect == 1) p.p[2][1] = 40.0f;
    if (pc.effect == 2) p.p[2][0] = 3.0f, p.p[2][1] = 60.0f;
    if (pc.effect == 3) CentreRegion(&p, 3);
    return p;
}

// Recorded hashes (two buffers, in place), in table order.
const uint64_t kMirrorOffsetPinHashes[][2] = {
    {0x480f58d411e82b06ull, 0x480f58d411e82b06ull},  // HorLeft
    {0x0ebf36b050843691ull, 0x0ebf36b050843691ull},  // HorLeftW1
    {0xbc76c008cd0aaeddull, 0xbc76c008cd0aaeddull},  // HorLeftW7
    {0x52eaf48418df70c2ull, 0x52eaf48418df70c2ull},  // HorLeftW15
    {0x8c732cee1fbb5898ull, 0x8c732cee1fbb5898ull},  // HorLeftW16
    {0x59e58cda3df15ddcull, 0x59e58cda3df15ddcull},  // HorLeftW17
    {0x099afb312327c089ull, 0x099afb312327c089ull},  // HorLeftW33
    {0x32e669d6ba55b9f4ull, 0x32e669d6ba55b9f4ull},  // HorLeftW67
    {0xd07ecfb64292ecd6ull, 0xd07ecfb64292ecd6ull},  // HorRight
    {0x5775358a25729f80ull, 0x5775358a25729f80ull},  // HorRightW35
    {0x0f8a5907fc2c2261ull, 0x0f8a5907fc2c2261ull},  // HorLeftLineLeft
    {0xd7aa17258e796bc8ull, 0xd7aa17258e796bc8ull},  // HorLeftLineRight
    {0x63d68965e7eb05edull, 0x63d68965e7eb05edull},  // HorRightLineLeft
    {0xda462804098ce011ull, 0xda462804098ce011ull},  // HorRightLineRight
    {0xf3419cae0bcace0cull, 0xf3419cae0bcace0cull},  // HorLineAtZero
    {0xf3419cae0bcace0cull, 0xf3419cae0bcace0cull},  // HorLineAtOne
    {0x58df291076eadb13ull, 0x58df291076eadb13ull},  // HorHalf
    {0x7444bfcb92eddf78ull, 0x7444bfcb92eddf78ull},  // HorHalfRight
    {0x05b372c899ad6e4eull, 0x05b372c899ad6e4eull},  // HorNone
    {0x0bfb16e9a081ec4aull, 0x0bfb16e9a081ec4aull},  // HorOpacity
    {0x1d331339c5a81b39ull, 0x1d331339c5a81b39ull},  // HorBlend
    {0xeb6fafe22790ba71ull, 0xeb6fafe22790ba71ull},  // HorRegion
    {0x31669f84eee8fb5eull, 0x31669f84eee8fb5eull},  // VerDown
    {0x7a86f994f70fd403ull, 0x7a86f994f70fd403ull},  // VerUp
    {0x837861878dc27849ull, 0x837861878dc27849ull},  // VerW1
    {0xbd35a9899e3c5813ull, 0xbd35a9899e3c5813ull},  // VerW17
    {0xa43c1c948336275dull, 0xa43c1c948336275dull},  // VerLineHigh
    {0x78736bba63ba98f5ull, 0x78736bba63ba98f5ull},  // VerLineLow
    {0x8be270bbc9fa4a74ull, 0x8be270bbc9fa4a74ull},  // VerHalf
    {0x7e514fbfe1418cabull, 0x7e514fbfe1418cabull},  // VerOpacity
    {0xc95065e49c4e71cfull, 0xc95065e49c4e71cfull},  // VerBlend
    {0xafc573cd7bb9d3f4ull, 0xafc573cd7bb9d3f4ull},  // VerRegion
    {0xb0c365ced41d7cd6ull, 0xb0c365ced41d7cd6ull},  // OffsetFraction
    {0x880a0539883338a5ull, 0x880a0539883338a5ull},  // OffsetFractionW1
    {0x51799701df2f3336ull, 0x51799701df2f3336ull},  // OffsetFractionW7
    {0xe90e4ae222c7663full, 0xe90e4ae222c7663full},  // OffsetFractionW16
    {0x1bbaca4261b8f3b5ull, 0x1bbaca4261b8f3b5ull},  // OffsetFractionW17
    {0x4090183bf9b794a3ull, 0x4090183bf9b794a3ull},  // OffsetFractionW33
    {0x2c1d50a428544551ull, 0x2c1d50a428544551ull},  // OffsetFractionW67
    {0x7683ccbbba6a67faull, 0x7683ccbbba6a67faull},  // OffsetHalf
    {0xf634ca77e8aebccaull, 0xf634ca77e8aebccaull},  // OffsetColumnsOnly
    {0x21e13ec0e40de653ull, 0x21e13ec0e40de653ull},  // OffsetRowsOnly
    {0xdaed4647ad74efb9ull, 0xdaed4647ad74efb9ull},  // OffsetNegative
    {0x32c9f74dbdd6b50aull, 0x32c9f74dbdd6b50aull},  // OffsetEdges
    {0x43c8b0d54bc79448ull, 0x43c8b0d54bc79448ull},  // OffsetOpacity
    {0xb298cb1798968c0eull, 0xb298cb1798968c0eull},  // OffsetBlend
    {0xc2411a63c001e3c2ull, 0xc2411a63c001e3c2ull},  // OffsetRegion
};

class MirrorOffsetPinned : public PinFixture {};

}  // namespace

TEST_F(MirrorOffsetPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kMirrorOffsetPinHashes, kMirrorOffsetPinCount);
    for (size_t k = 0; k < kMirrorOffsetPinCount; ++k) {
        const MirrorOffsetPinCase& pc = kMirrorOffsetPinCases[k];
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 9127u);
        const Params p = mirrorOffsetPinParams(pc);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
