// The biased AVX2 line of a texture row pair (MP_TextureLineBiasedAVX2: thirty-two entries a step
// on bytes where the row weight lies strictly between 0 and 16384, sixteen-entry steps and single
// entries after them) gives ((r0 (16384 - fy) + r1 fy) >> 6) ^ bias for every entry: every byte
// pair at the row weights where its split parts reach their ends, and every row weight on the
// byte pairs at the ends and around the middle, on lines of lengths that reach each kind of step.
#include <gtest/gtest.h>

#include <vector>

#include "core/mp_types.h"
#include "filters/structure/mp_texture_lines.h"

namespace {

u16 lineEntry(int b0, int b1, int fy) {
    return (u16)(((b0 * (16384 - fy) + b1 * fy) >> 6) ^ MP_TextureLineBias);
}

// Runs the line over rows r0, r1 (n entries: texels 0 .. n / 3 - 1, n a multiple of 3) and
// counts the entries that differ from the formula; the pad past n stays untouched.
int lineMismatches(const u8* r0, const u8* r1, int n, int fy) {
    MP_TextureColumns t;
    t.lo = 0, t.hi = n / 3 - 1;
    std::vector<u16> line((size_t)n + 16, 0x5A5A);
    EXPECT_EQ(MP_TextureLineBiasedAVX2(r0, r1, fy, t, line.data()), n);
    int bad = 0;
    for (int k = 0; k < n; ++k) bad += line[(size_t)k] != lineEntry(r0[(size_t)k], r1[(size_t)k], fy);
    for (int k = n; k < n + 16; ++k) bad += line[(size_t)k] != 0x5A5A;
    return bad;
}

}  // namespace

TEST(TextureLines, BiasedAvx2LineEqualsTheFormulaOnEveryBytePairAndWeight) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    // Every byte pair once (the first 65536 entries of 65538: the line ends with two single
    // entries after its thirty-two-entry steps).
    const int all = 3 * 21846;
    std::vector<u8> p0((size_t)all + 32), p1((size_t)all + 32);
    for (int k = 0; k < all; ++k) p0[(size_t)k] = (u8)(k & 255), p1[(size_t)k] = (u8)((k >> 8) & 255);
    const int weights[] = {0,    1,    2,    63,   64,   127,  128,  129,  255,  256,  4095, 8191,
                           8192, 8193, 8255, 8256, 12288, 16127, 16128, 16255, 16256, 16257, 16382, 16383,
                           16384};  // 16384: a position's fraction rounded up to 1 by the sampler
    for (int fy : weights) EXPECT_EQ(lineMismatches(p0.data(), p1.data(), all, fy), 0) << "fy " << fy;

    // Every row weight on the byte pairs where the sums reach their ends, on lines of 3 to 96
    // entries: shorter than one step, ending after the thirty-two-entry steps with a sixteen-entry
    // step, with single entries, with both, or with neither.
    const u8 ends[] = {0, 1, 2, 63, 64, 127, 128, 129, 191, 253, 254, 255};
    std::vector<u8> q0, q1;
    for (u8 a : ends)
        for (u8 b : ends) q0.push_back(a), q1.push_back(b);
    while (q0.size() % 96) q0.push_back(255), q1.push_back(0);
    const size_t pairs = q0.size();
    const int lengths[] = {3, 15, 18, 30, 33, 45, 48, 96};
    int bad = 0;
    for (int fy = 0; fy < 16384; ++fy)
        for (size_t from = 0; from + 96 <= pairs; from += 96)
            for (int n : lengths) bad += lineMismatches(q0.data() + from, q1.data() + from, n, fy);
    EXPECT_EQ(bad, 0);
}
