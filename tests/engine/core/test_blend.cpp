/*
 * Checks the engine's per-pixel blend modes against a second set of formulas kept in the test.
 * formulas() builds a map from mode number to function, byMode() calls the engine for the same
 * colours, and the main test compares the two over a handful of colour pairs. Further tests fix
 * hand-worked results, the numbers without a mode, the opacity mix with its clamp, and the rule
 * that the blend calls also write their result into b. Colours are float triples, with a as the
 * base, and nothing is shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "mp_engine.h"

namespace {

using Rgb = std::array<float, 3>;
using Formula = std::function<Rgb(const Rgb& a, const Rgb& b)>;

// Applies f to each channel on its own, always with a's value first. The order matters because
// many modes are not symmetric.
Rgb perChannel(const Rgb& a, const Rgb& b, const std::function<float(float, float)>& f) {
    return {f(a[0], b[0]), f(a[1], b[1]), f(a[2], b[2])};
}
// The factor is 0.333, not a third, so white has a mean of 0.999 and grey 0.5 one of 0.4995. With
// an exact third the expected values would shift by more than the tolerance in several modes.
float mean(const Rgb& c) { return (c[0] + c[1] + c[2]) * 0.333f; }
// t = 0 gives a and t = 1 gives b; the modes that use it differ in how they get t from the base.
Rgb mixRgb(const Rgb& a, const Rgb& b, float t) {
    return perChannel(a, b, [t](float x, float y) { return (1.0f - t) * x + t * y; });
}
// A weight for the step from a to b that grows with the distance: 0.5 for no difference, about
// 0.73 for a difference of 1 in either direction.
float sgw(float d) { return 1.0f / (1.0f + std::exp(-std::fabs(d))); }
// Conversions here and below use the engine's own functions, so the modes built on them are tested
// for how they combine components, not for the conversion itself.
Rgb hsv(const Rgb& c) {
    Rgb r;
    MP_RGBToHSV(c[0], c[1], c[2], &r[0], &r[1], &r[2]);
    return r;
}
Rgb fromHsv(float h, float s, float v) {
    Rgb r;
    MP_HSVToRGB(h, s, v, &r[0], &r[1], &r[2]);
    return r;
}
Rgb hsl(const Rgb& c) {
    Rgb r;
    MP_RGBToHSL(c[0], c[1], c[2], &r[0], &r[1], &r[2]);
    return r;
}
Rgb fromHsl(float h, float s, float l) {
    Rgb r;
    MP_HSLToRGB(h, s, l, &r[0], &r[1], &r[2]);
    return r;
}
float vivid(float a, float b) {
    return a <= 0.5f ? 1.0f - (1.0f - b) / (2.0f * a + 0.001f) : b / (2.0f * (1.0f - a) + 0.001f);
}
// Hue runs from 0 to 1. The result falls to 0 at hue 0, which is also hue 1, and climbs to 1 at
// 0.944 on one side and 0.222 on the other; hue 0.111 gives 0.5. The first branch handles the side
// before the wrap.
float warm(float h) {
    if (h >= 0.9444444f) return 1.0f - (h + 0.055555556f - 1.0f) / 0.055555556f;
    return h < 0.22222222f ? h / 0.22222222f : 1.0f;
}
// The same kind of dip with its bottom at 0.639: it falls from 1 at 0.389 and is back at 1 by
// 0.722, so the rise is three times as steep. Hue 0.514 gives 0.5.
float cool(float h) {
    if (h >= 0.3888889f && h < 0.7222222f)
        return h < 0.6388889f ? 1.0f - (h - 0.3888889f) * 4.0f : (h - 0.6388889f) / 0.083333336f;
    return 1.0f;
}
// Bottom at 0.25, between 0.139 and 0.417; hue 0.194 gives 0.5.
float green(float h) {
    if (h >= 0.1388889f && h < 0.41666666f)
        return h < 0.25f ? 1.0f - (h - 0.1388889f) / 0.11111111f : (h - 0.25f) / 0.16666667f;
    return 1.0f;
}

// The HSV / HSL component rules of modes 50..58 (60..68): (ha, sa, va), (hb, sb, vb) -> (h, s, v).
Rgb component(int k, const Rgb& x, const Rgb& y) {
    // k is the mode's offset from 50 or 60, x comes from the base and y from b. The default branch
    // serves k = 8.
    switch (k) {
    case 0: return {y[0], x[1], x[2]};
    case 1: return {x[0], y[1], x[2]};
    case 2: return {y[0], y[1], x[2]};
    case 3: return {x[0], x[1], y[2]};
    case 4: return {x[0], std::sqrt(x[1] * y[1]), std::sqrt(x[2] * y[2])};
    case 5: return {x[0], x[1], std::min(x[2], y[2])};
    case 6: return {x[0], x[1], std::max(x[2], y[2])};
    case 7: return {x[0], std::min(x[1], y[1]), x[2]};
    default: return {x[0], std::max(x[1], y[1]), x[2]};
    }
}

// Every numbered mode, written from its definition.
std::map<int, Formula> formulas() {
    std::map<int, Formula> f;
    // Turns a one-channel rule into a full formula. g is captured by value because the returned
    // function outlives this call.
    auto pc = [](std::function<float(float, float)> g) {
        return [g](const Rgb& a, const Rgb& b) { return perChannel(a, b, g); };
    };
    f[1] = pc([](float a, float b) { return std::max(a, b); });
    f[2] = pc([](float a, float b) { return std::min(a, b); });
    f[3] = pc([](float a, float b) { return a * b; });
    f[4] = pc([](float a, float b) { return (a + b) * 0.5f; });
    f[5] = pc([](float a, float b) { return std::sqrt((a + b) * a * b * 0.5f); });
    f[6] = pc([](float a, float b) { return 2 * (b - a) + a; });
    f[7] = pc([](float a, float b) { return std::fabs(b - a); });
    f[8] = pc([](float a, float b) { return 1 - std::fabs(1 - b - a); });
    f[9] = pc([](float a, float b) { return 1 - (1 - a) * (1 - b); });
    f[10] = pc([](float a, float b) { return a + b - 2 * a * b; });
    // The smaller value is squared and divided by the larger, so swapping a and b changes nothing:
    // 0.5 and 1 give 0.25 / 1.001.
    f[11] = pc([](float a, float b) { return b > a ? a * a / (b + 0.001f) : b * b / (a + 0.001f); });
    f[12] = pc([](float a, float b) {
        // b may not go below 0 here, since its square root would be NaN. At a = 0.5 the factor 2a
        // - 1 is 0 and c comes back unchanged.
        float c = std::max(b, 0.0f);
        return a <= 0.5f ? c + (c - c * c) * (2 * a - 1) : c + (std::sqrt(c) - c) * (2 * a - 1);
    });
    f[13] = pc([](float a, float b) { return a <= 0.5f ? 2 * a * b : 1 - 2 * (1 - a) * (1 - b); });
    f[14] = pc([](float a, float b) { return b / (1 - a + 0.001f); });
    f[15] = pc([](float a, float b) { return 1 - (1 - b) / (a + 0.001f); });
    f[16] = pc([](float a, float b) { return a + b; });
    f[17] = pc([](float a, float b) { return a + b - 1; });
    f[18] = pc([](float a, float b) { return 2 * a + b - 1; });
    f[19] = pc(vivid);
    // Clamps b to the range 2a - 1 to 2a: for a = 0.25 that is -0.5 to 0.5, so b = 0.7 becomes
    // 0.5.
    f[20] = pc([](float a, float b) { return 2 * a - 1 > b ? 2 * a - 1 : (b > 2 * a ? 2 * a : b); });
    // Cuts mode 19 to black or white per channel: a = 0.25, b = 0.5 gives about 0.002 there and so
    // 0 here.
    f[21] = pc([](float a, float b) { return vivid(a, b) < 0.5f ? 0.0f : 1.0f; });
    f[22] = pc([](float a, float b) { return b * b / (1 - a + 0.001f); });
    f[23] = pc([](float a, float b) { return a * a / (std::max(0.0f, 1 - b) + 0.001f); });
    f[24] = pc([](float a, float b) { return std::min(a, b) - std::max(a, b) + 1; });
    // Without the max, a b above 1 would make the divisor zero or negative.
    f[25] = pc([](float a, float b) { return b / (a + 0.001f); });
    f[26] = pc([](float a, float b) { return std::sqrt(b * b * b + a * a * a); });
    f[27] = pc([](float a, float b) { return std::sqrt((b * b + a * a) * 0.5f); });
    // The mean is taken from b while x is the base channel. Modes 28 and 29 differ only in the
    // sign of the correction.
    f[28] = [](const Rgb& a, const Rgb& b) {
        float qb = mean(b);
        return perChannel(a, b, [qb](float x, float y) { return y - (qb - x) * 0.5f; });
    };
    f[29] = [](const Rgb& a, const Rgb& b) {
        float qb = mean(b);
        return perChannel(a, b, [qb](float x, float y) { return y + (qb - x) * 0.5f; });
    };
    f[30] = [](const Rgb& a, const Rgb& b) {
        // One brightness decides the branch for all three channels, unlike mode 13, which decides
        // channel by channel. The factor differs from mean()'s as well.
        float m = (b[0] + b[1] + b[2]) * 0.33333f;
        return perChannel(a, b, [m](float x, float y) { return m < 0.5f ? 2 * x * y : 1 - 2 * (1 - x) * (1 - y); });
    };
    f[31] = pc([](float a, float b) { return (1 - b) * b + a; });
    f[32] = [](const Rgb& a, const Rgb& b) { return mixRgb(a, b, 1 - mean(a)); };
    // The weight is highest for a mid-grey base and falls off to both ends: a mean of 0.25 gives
    // 0.5, a mean of 0 gives the base itself.
    f[33] = [](const Rgb& a, const Rgb& b) { return mixRgb(a, b, 1 - 2 * std::fabs(0.5f - mean(a))); };
    f[34] = [](const Rgb& a, const Rgb& b) { return mixRgb(a, b, mean(a)); };
    // How far the channels lie from their mean, on average. Because of the 0.333 a grey base does
    // not give exactly 0: grey 0.5 gives about 0.0005.
    auto ra = [](const Rgb& a) {
        float q = mean(a);
        return (std::fabs(q - a[0]) + std::fabs(q - a[1]) + std::fabs(q - a[2])) * 0.333f;
    };
    f[35] = [ra](const Rgb& a, const Rgb& b) { return mixRgb(a, b, std::pow(1 - ra(a), 4.0f)); };
    // The fourth root lifts small spreads strongly, so the 0.0005 of grey 0.5 already becomes a
    // weight of about 0.15.
    f[36] = [ra](const Rgb& a, const Rgb& b) { return mixRgb(a, b, std::sqrt(std::sqrt(ra(a)))); };
    // Modes 37 to 39 take one channel from b and the rest from the base; 40 to 42 take two from b.
    f[37] = [](const Rgb& a, const Rgb& b) { return Rgb{b[0], a[1], a[2]}; };
    f[38] = [](const Rgb& a, const Rgb& b) { return Rgb{a[0], b[1], a[2]}; };
    f[39] = [](const Rgb& a, const Rgb& b) { return Rgb{a[0], a[1], b[2]}; };
    f[40] = [](const Rgb& a, const Rgb& b) { return Rgb{a[0], b[1], b[2]}; };
    f[41] = [](const Rgb& a, const Rgb& b) { return Rgb{b[0], a[1], b[2]}; };
    f[42] = [](const Rgb& a, const Rgb& b) { return Rgb{b[0], b[1], a[2]}; };
    f[43] = [](const Rgb& a, const Rgb& b) { return mixRgb(a, b, (1 - mean(a)) * (1 - mean(a))); };
    f[44] = [](const Rgb& a, const Rgb& b) { return mixRgb(a, b, mean(a) * mean(a)); };
    // Only the upper end is limited; a negative sum stays as it is.
    f[45] = pc([](float a, float b) { return std::min(a + b, 1.0f); });
    f[46] = [](const Rgb& a, const Rgb& b) {
        float qa = mean(a);
        return perChannel(a, b, [qa](float x, float y) { return std::min(x + y * (1 - qa), 1.0f); });
    };
    f[47] = pc([](float a, float b) { return std::min(b + std::fabs(b - a), 1.0f); });
    // Fills 50 to 58 with the HSV rules and 60 to 68 with the same rules in HSL, which leaves 59
    // without a formula. k is captured by value because the functions run after the loop has
    // ended.
    for (int k = 0; k < 9; ++k) {
        f[50 + k] = [k](const Rgb& a, const Rgb& b) {
            Rgb c = component(k, hsv(a), hsv(b));
            return fromHsv(c[0], c[1], c[2]);
        };
        f[60 + k] = [k](const Rgb& a, const Rgb& b) {
            Rgb c = component(k, hsl(a), hsl(b));
            return fromHsl(c[0], c[1], c[2]);
        };
    }
    f[69] = [](const Rgb& a, const Rgb& b) {
        Rgb x = hsv(a), y = hsv(b);
        // Like sgw(), but the difference is halved in the exponent, so the weight grows more
        // slowly with the distance.
        return fromHsv(y[0], y[1], x[2] + (y[2] - x[2]) / (1 + std::exp(-std::fabs(y[2] - x[2]) * 0.5f)));
    };
    f[70] = [](const Rgb& a, const Rgb& b) {
        Rgb x = hsv(a), y = hsv(b);
        return fromHsv(y[0], x[1] + sgw(y[1] - x[1]) * (y[1] - x[1]), y[2]);
    };
    f[71] = [](const Rgb& a, const Rgb& b) {
        Rgb x = hsv(a);
        // The weight is 0 for a grey base and for v at 0 or 1, and highest for a saturated base at
        // v = 0.5. In the first cases the base stays as it is.
        return mixRgb(a, b, std::sqrt((1 - 2 * std::fabs(0.5f - x[2])) * x[1]));
    };
    f[72] = pc([](float a, float b) { return a + sgw(b - a) * (b - a); });
    // Modes 73, 74 and 75 move one channel part of the way from a to b and take the other two
    // straight from b.
    for (int c = 0; c < 3; ++c) {
        f[73 + c] = [c](const Rgb& a, const Rgb& b) {
            Rgb r = b;
            r[c] = a[c] + sgw(b[c] - a[c]) * (b[c] - a[c]);
            return r;
        };
    }
    const std::function<float(float)> windows[3] = {warm, cool, green};
    // The pairs are 76/77 for warm, 78/79 for cool and 80/81 for green. The weights of a pair add
    // up to 1: where the even mode keeps the base, the odd one takes b. A fully saturated base at
    // the bottom of a window gives 0 for the even mode; a grey one gives 1, whatever its hue.
    for (int k = 0; k < 3; ++k) {
        auto win = windows[k];
        f[76 + 2 * k] = [win](const Rgb& a, const Rgb& b) {
            Rgb x = hsv(a);
            return mixRgb(a, b, 1 - std::sqrt(x[1]) * std::sqrt(1 - win(x[0])));
        };
        f[77 + 2 * k] = [win](const Rgb& a, const Rgb& b) {
            Rgb x = hsv(a);
            return mixRgb(a, b, std::sqrt(x[1]) * std::sqrt(1 - win(x[0])));
        };
    }
    f[82] = [](const Rgb& a, const Rgb& b) { return mixRgb(a, b, std::sqrt(1 - mean(a))); };
    f[83] = [](const Rgb& a, const Rgb& b) { return mixRgb(a, b, std::sqrt(mean(a))); };
    return f;
}

// Colour pairs that reach both branches of the conditional modes, a grey base, hues in the warm,
// cool and green windows.
const Rgb kPairs[][2] = {
    {{0.2f, 0.5f, 0.8f}, {0.7f, 0.3f, 0.1f}},
    {{0.9f, 0.6f, 0.1f}, {0.4f, 0.8f, 0.6f}},
    {{0.5f, 0.5f, 0.5f}, {0.25f, 0.75f, 0.5f}},
    {{0.3f, 0.7f, 0.35f}, {0.95f, 0.05f, 0.6f}},
    {{0.1f, 0.15f, 0.05f}, {0.6f, 0.6f, 0.65f}},
};

// The engine writes the result to out and into b as well, so b is copied first and both are
// compared. The -9 start value shows an output that was never written.
Rgb byMode(const Rgb& a, const Rgb& b, int mode) {
    float bb[3] = {b[0], b[1], b[2]};
    float out[3] = {-9, -9, -9};
    MP_BlendPixelByMode(out, a.data(), bb, mode);
    EXPECT_EQ(out[0], bb[0]);
    EXPECT_EQ(out[1], bb[1]);
    EXPECT_EQ(out[2], bb[2]);
    return {out[0], out[1], out[2]};
}

}  // namespace

TEST(BlendModes, EveryNumberedModeFollowsItsFormula) {
    const auto f = formulas();
    int covered = 0;
    for (int mode = 1; mode <= MP_BLENDMODE_LAST; ++mode) {
        // These three numbers have no formula; the next test checks that they leave b alone.
        if (mode == 48 || mode == 49 || mode == 59) continue;
        ASSERT_TRUE(f.count(mode)) << "mode " << mode;
        ++covered;
        for (const auto& pair : kPairs) {
            const Rgb want = f.at(mode)(pair[0], pair[1]);
            const Rgb got = byMode(pair[0], pair[1], mode);
            // The tolerance is absolute up to a value of 1 and relative above it, because the
            // modes with the small 0.001 divisors can give large results.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 2e-5f * std::max(1.0f, std::fabs(want[c])))
                    << "mode " << mode << " channel " << c << " a=" << pair[0][c] << " b=" << pair[1][c];
        }
    }
    // 83 numbers less the 3 skipped ones. The count fails if the range of modes changes, so a new
    // mode can't go in without a formula here.
    EXPECT_EQ(covered, 80);
}

TEST(BlendModes, NumbersOutsideTheTableLeaveBUnchanged) {
    // b has values below 0 and above 1, so the exact comparison also shows that
    // MP_BlendPixelByMode does not clamp.
    const Rgb a{0.2f, 0.4f, 0.6f}, b{0.9f, -0.5f, 3.0f};
    for (int mode : {0, -1, 48, 49, 59, 84, 1000}) {
        Rgb got = byMode(a, b, mode);
        EXPECT_EQ(got, b) << "mode " << mode;
    }
}

TEST(BlendModes, KnownValues) {
    struct Case {
        int mode;
        Rgb a, b, want;
    };
    // Worked by hand, so they don't depend on formulas(). For mode 14, a = 1 leaves a divisor of
    // 0.001, and 0.5 / 0.001 is 500.
    const Case cases[] = {
        {9, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.75f, 0.75f}},
        {13, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {10, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
        {14, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, {500, 500, 500}},
        {21, {0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
        {37, {0.1f, 0.2f, 0.3f}, {0.7f, 0.8f, 0.9f}, {0.7f, 0.2f, 0.3f}},
        {77, {0.4f, 0.4f, 0.4f}, {0.9f, 0.1f, 0.2f}, {0.4f, 0.4f, 0.4f}},  // grey base: a
        {76, {0.4f, 0.4f, 0.4f}, {0.9f, 0.1f, 0.2f}, {0.9f, 0.1f, 0.2f}},  // grey base: b
    };
    for (const Case& c : cases) {
        Rgb got = byMode(c.a, c.b, c.mode);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], c.want[k], 1e-4f * std::max(1.0f, c.want[k])) << "mode " << c.mode;
    }
    // Mode 19 for a = 0.25, b = 0.5 is 1 - 0.5 / 0.501.
    EXPECT_NEAR(byMode({0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}, 19)[0], 1.0f - 0.5f / 0.501f, 1e-6f);
}

TEST(BlendModes, OpacityMixAndClamp) {
    const float a[3] = {0.2f, 0.4f, 1.0f};
    struct Case {
        int mode;
        float opacity;
        Rgb b, want;
    };
    // The order is mode first, then the mix with the base, then the clamp to 0..1. For mode 3 at
    // half opacity, 0.2 * 0.5 = 0.1 mixes with 0.2 to 0.15.
    const Case cases[] = {
        {0, 1.0f, {1.5f, -0.2f, 0.3f}, {1.0f, 0.0f, 0.3f}},        // b clamped
        {0, 0.0f, {1.5f, -0.2f, 0.3f}, {0.2f, 0.4f, 1.0f}},        // a
        {0, 0.25f, {0.6f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.75f}},       // (1 - o) a + o b
        {14, 1.0f, {0.5f, 0.5f, 0.5f}, {0.5f / 0.801f, 0.5f / 0.601f, 1.0f}},  // 500 clamped
        {3, 0.5f, {0.5f, 0.5f, 0.5f}, {0.15f, 0.3f, 0.75f}},       // mode, then mix
        {48, 1.0f, {0.7f, 2.0f, -1.0f}, {0.7f, 1.0f, 0.0f}},       // unused number: clamp only
        {5, 1.0f, {-0.1f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}},        // NaN (sqrt of < 0) ends at 0
    };
    for (const Case& c : cases) {
        float b[3] = {c.b[0], c.b[1], c.b[2]};
        float out[3];
        MP_BlendPixelWithOpacity(out, a, b, c.mode, c.opacity);
        for (int k = 0; k < 3; ++k) {
            // Only the first channel has the negative b that leads to NaN; the other two give
            // ordinary values that the table doesn't list.
            if (c.mode == 5 && k > 0) continue;
            EXPECT_NEAR(out[k], c.want[k], 1e-6f) << "mode " << c.mode << " channel " << k;
            // b receives the mixed and clamped result too, which is why each case works on its own
            // copy.
            EXPECT_EQ(out[k], b[k]);
        }
    }
}

TEST(BlendModes, OutputMayAliasTheBase) {
    float a[3] = {0.2f, 0.4f, 0.6f};
    float b[3] = {0.5f, 0.5f, 0.5f};
    // a is input and output at once, so each base value must be read before it is overwritten. The
    // first channel goes from 0.2 to 0.15, the last from 0.6 to 0.45.
    MP_BlendPixelWithOpacity(a, a, b, 3, 0.5f);
    EXPECT_NEAR(a[0], 0.5f * 0.2f + 0.5f * 0.1f, 1e-7f);
    EXPECT_NEAR(a[2], 0.5f * 0.6f + 0.5f * 0.3f, 1e-7f);
}

TEST(BlendModes, MixRGB) {
    const float a[3] = {0.0f, 1.0f, 0.5f};
    float b[3] = {1.0f, 0.0f, 0.5f};
    // The mix is written into b, and the returned pointer is b itself, so the call can be used
    // directly as an argument. With t = 0.25, the pair 0 and 1 gives 0.25.
    float* r = MP_MixRGB(a, b, 0.25f);
    EXPECT_EQ(r, b);
    EXPECT_FLOAT_EQ(b[0], 0.25f);
    EXPECT_FLOAT_EQ(b[1], 0.75f);
    EXPECT_FLOAT_EQ(b[2], 0.5f);
}
