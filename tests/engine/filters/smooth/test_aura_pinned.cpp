// Aura pinned bit for bit: each case on an odd-sized photo-like picture gives the recorded output
// hash on 1 thread and on 8 threads, in place and with two buffers, at every vector level. The
// widths leave every remainder of a row after groups of sixteen samples; the strong and bright
// cases push the screened samples past white, the opacity and region cases take the mixing rows.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "filters/smooth/mp_smooth.h"

namespace {

struct AuraPinCase {
    const char* name;
    float radius, intensity, darken, opacity;
    int w, h;
    bool region = false;
    int brighten = 0;  // added to every sample (clipped at white)
};

const AuraPinCase kAuraPinCases[] = {
    {"Defaults", 0.2f, 0.5f, 0.0f, 100.0f, 97, 75},
    {"Darkened", 0.4f, 0.6f, 0.3f, 100.0f, 83, 61},
    {"Strongest", 0.6f, 1.0f, 1.0f, 100.0f, 61, 47},
    {"Bright", 0.3f, 1.0f, 0.0f, 100.0f, 79, 53, false, 30000},
    {"NoBlur", 0.01f, 0.8f, 0.5f, 100.0f, 37, 29},
    {"NarrowRows", 0.5f, 0.7f, 0.2f, 100.0f, 7, 131},
    {"Opacity70", 0.3f, 0.5f, 0.4f, 70.0f, 61, 47},
    {"Region", 0.3f, 0.9f, 0.1f, 100.0f, 61, 47, true},
};
constexpr size_t kAuraPinCount = sizeof(kAuraPinCases) / sizeof(kAuraPinCases[0]);

// Recorded hashes (two buffers, in place), in table order, taken from the per-pixel rows.
const uint64_t kAuraPinHashes[][2] = {
    {0x1a15f7d32fe2c471ull, 0x1a15f7d32fe2c471ull},  // Defaults
    {0x03ec43c3cf9ad1f4ull, 0x03ec43c3cf9ad1f4ull},  // Darkened
    {0xf000d2cad8b1c396ull, 0xf000d2cad8b1c396ull},  // Strongest
    {0xd575ac9cba8316a0ull, 0xd575ac9cba8316a0ull},  // Bright
    {0xfb3714101c8c00eaull, 0xfb3714101c8c00eaull},  // NoBlur
    {0x668a5af64974248dull, 0x668a5af64974248dull},  // NarrowRows
    {0x4cb15883c4b5db4full, 0x4cb15883c4b5db4full},  // Opacity70
    {0x2e05f6fd51751cbcull, 0x2e05f6fd51751cbcull},  // Region
};

// The kernel table's driver: four box passes.
int auraPinDriver(int w, int h, u16* s, u16* d, int sb, int db, Params* p) {
    return MP_calcPixelGaussAura(4, w, h, s, d, sb, db, p);
}

class AuraPinned : public PinFixture {};

}  // namespace

TEST_F(AuraPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kAuraPinHashes, kAuraPinCount);
    for (size_t k = 0; k < kAuraPinCount; ++k) {
        const auto& pc = kAuraPinCases[k];
        std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 7411u);
        for (u16& v : src) v = (u16)std::min(65535, v + pc.brighten);
        Params p = FilterParams();
        p.p[0][0] = pc.radius;
        p.p[1][0] = pc.intensity;
        p.p[2][0] = pc.darken;
        p.p[3][1] = pc.opacity;
        if (pc.region) CentreRegion(&p, 4);
        std::vector<u16> first, firstInPlace;
        ASSERT_TRUE(PinRunEveryPath(pc.name, auraPinDriver, pc.w, pc.h, src, p, nullptr, &first,
                                    &firstInPlace));
        EXPECT_NE(first, src) << pc.name << " must change the picture";
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
