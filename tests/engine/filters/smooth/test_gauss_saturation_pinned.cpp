// Colour-preserving Gaussian smoothing pinned bit for bit: each case gives the recorded output hash
// on 1 thread and on 8 threads, in place and with two buffers, at every vector level. The widths
// leave every remainder of a row after groups of eight pixels; the coarse pictures put ties
// between the channels (grey pixels, two equal maxima) on every branch of the colour conversions.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "filters/smooth/mp_smooth.h"

namespace {

struct SatPinCase {
    const char* name;
    float radius, opacity;
    int w, h;
    u16 mask = 0xFFFF;  // kept bits of every sample (a coarse mask makes ties)
    bool region = false;
};

const SatPinCase kSatPinCases[] = {
    {"Defaults", 0.25f, 100.0f, 97, 75},
    {"OnePixelRows", 0.3f, 100.0f, 1, 131},
    {"FivePixels", 0.3f, 100.0f, 5, 43},
    {"Seventeen", 0.2f, 100.0f, 17, 37},
    {"NoBlur", 0.01f, 100.0f, 61, 29},
    {"WideRows", 0.1f, 100.0f, 601, 9},
    {"CoarseTies", 0.2f, 100.0f, 61, 47, 0xC000},
    {"CoarseNoBlur", 0.01f, 100.0f, 23, 19, 0xE000},
    {"Opacity70", 0.3f, 70.0f, 61, 47},
    {"Region", 0.3f, 100.0f, 61, 47, 0xFFFF, true},
};
constexpr size_t kSatPinCount = sizeof(kSatPinCases) / sizeof(kSatPinCases[0]);

// Recorded hashes (two buffers, in place), in table order, taken from the per-pixel rows.
const uint64_t kSatPinHashes[][2] = {
    {0xca66cca6fdf0f51dull, 0xca66cca6fdf0f51dull},  // Defaults
    {0xee1f7ad0bc634e61ull, 0xee1f7ad0bc634e61ull},  // OnePixelRows
    {0xf70fcbbba854dc40ull, 0xf70fcbbba854dc40ull},  // FivePixels
    {0x7ee772dcefa1eb5bull, 0x7ee772dcefa1eb5bull},  // Seventeen
    {0xeab5913f7860ed04ull, 0xeab5913f7860ed04ull},  // NoBlur
    {0xa9719e6bd14a9484ull, 0xa9719e6bd14a9484ull},  // WideRows
    {0xd2db153e21b1a48bull, 0xd2db153e21b1a48bull},  // CoarseTies
    {0x82d9f00487e16623ull, 0x82d9f00487e16623ull},  // CoarseNoBlur
    {0x6e6ec1b17c6d25e6ull, 0x6e6ec1b17c6d25e6ull},  // Opacity70
    {0x0e66b404e0ff465full, 0x0e66b404e0ff465full},  // Region
};

class GaussSaturationPinned : public PinFixture {};

}  // namespace

TEST_F(GaussSaturationPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kSatPinHashes, kSatPinCount);
    for (size_t k = 0; k < kSatPinCount; ++k) {
        const auto& pc = kSatPinCases[k];
        std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 5087u);
        for (u16& v : src) v = (u16)(v & pc.mask);
        Params p = FilterParams();
        p.p[0][0] = pc.radius;
        p.p[1][1] = pc.opacity;
        if (pc.region) CentreRegion(&p, 2);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, MP_calcPixelGaussSaturationSmooth, pc.w, pc.h, src, p, nullptr,
                                    &first, &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
