// The eight-lane hue conversions for texture colours (MP_TexelToHSV8, MP_TexelFromHSV8), with the
// saturation shift and clamp between them as the double exposure takes them, give the samples of
// the per-colour conversions bit for bit: over every triple of the channel values where the cases
// meet (0, the smallest steps, ties between channels, the top) and over a million random triples,
// at several shifts. Texture colours are line values 0 .. 65280 times MP_U16_TO_F.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/mp_types.h"
#include "filters/structure/mp_texture_hsv.h"

namespace {

struct TexelTriple {
    int r, g, b;
};

// The per-colour conversion with the shift and clamp of the double exposure.
void texelShiftScalar(const TexelTriple& c, float shift, float out[3]) {
    const float r = (float)c.r * MP_U16_TO_F, g = (float)c.g * MP_U16_TO_F, b = (float)c.b * MP_U16_TO_F;
    float h, s, v;
    MP_TextureToHSV(r, g, b, &h, &s, &v);
    s += shift;
    s = 0.001f > s ? 0.001f : (s > 1.0f ? 1.0f : s);
    MP_TextureFromHSV(h, s, v, out);
}

__attribute__((target("avx2"))) void texelShift8(const TexelTriple* c, float shift, float out[3][8]) {
    alignas(32) float ch[3][8];
    for (int i = 0; i < 8; ++i) {
        ch[0][i] = (float)c[i].r * MP_U16_TO_F;
        ch[1][i] = (float)c[i].g * MP_U16_TO_F;
        ch[2][i] = (float)c[i].b * MP_U16_TO_F;
    }
    __m256 h, s, v, o[3];
    MP_TexelToHSV8(_mm256_load_ps(ch[0]), _mm256_load_ps(ch[1]), _mm256_load_ps(ch[2]), &h, &s, &v);
    s = _mm256_max_ps(_mm256_set1_ps(0.001f), _mm256_min_ps(_mm256_set1_ps(1.0f), _mm256_add_ps(s, _mm256_set1_ps(shift))));
    MP_TexelFromHSV8(h, s, v, o);
    for (int j = 0; j < 3; ++j) _mm256_storeu_ps(out[j], o[j]);
}

}  // namespace

TEST(TexelHsv, EightLaneConversionsEqualThePerColourOnes) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    const int edges[] = {0, 1, 2, 3, 255, 256, 257, 1000, 32767, 32768, 32769, 65024, 65278, 65279, 65280};
    std::vector<TexelTriple> triples;
    for (int r : edges)
        for (int g : edges)
            for (int b : edges) triples.push_back({r, g, b});
    uint32_t seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (int)((seed >> 8) % 65281u);
    };
    for (int i = 0; i < (1 << 20); ++i) {
        const int r = next(), g = next(), b = next();
        // Every fourth triple with a tie or a near tie between two channels.
        switch (i & 15) {
        case 1: triples.push_back({r, r, b}); break;
        case 2: triples.push_back({r, g, r}); break;
        case 3: triples.push_back({r, g, g}); break;
        case 5: triples.push_back({r, std::min(r + 1, 65280), b}); break;
        default: triples.push_back({r, g, b}); break;
        }
    }
    while (triples.size() % 8) triples.push_back({0, 0, 0});
    const float shifts[] = {0.0f, -0.0f, 0.4f, -0.4f, 1.0f, -1.0f, 2.5f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float shift : shifts) {
        size_t wrong = 0;
        for (size_t i = 0; i < triples.size(); i += 8) {
            float lanes[3][8];
            texelShift8(&triples[i], shift, lanes);
            for (int l = 0; l < 8; ++l) {
                float want[3];
                texelShiftScalar(triples[i + l], shift, want);
                for (int j = 0; j < 3; ++j)
                    if (std::memcmp(&want[j], &lanes[j][l], sizeof(float)) != 0 && wrong++ < 5)
                        ADD_FAILURE() << "shift " << shift << " texel " << triples[i + l].r << ' ' << triples[i + l].g
                                      << ' ' << triples[i + l].b << " channel " << j << ": " << lanes[j][l]
                                      << " instead of " << want[j];
            }
        }
        EXPECT_EQ(wrong, 0u) << "shift " << shift;
    }
}
