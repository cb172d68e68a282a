// The engine's own finishing stages are the run's default hooks.
#include <gtest/gtest.h>

#include <vector>

#include "pp_test_util.h"
#include "services/mp_finish_services.h"

// Runs each default hook and the matching engine function on separate copies of one image and
// expects identical results. The comparison with the untouched image rules out a pair of calls
// that both did nothing.
TEST(PPHookDefaults, HslBlendAndFocusPeakingCallTheEngine) {
    PPResetHooks();
    const PPHooks& h = PPGetHooks();
    ASSERT_TRUE(h.hslBlend);
    ASSERT_TRUE(h.focusPeaking);
    const int w = 13, hh = 9;
    std::vector<u16> src((size_t)w * hh * 3), img((size_t)w * hh * 3);
    for (size_t i = 0; i < src.size(); ++i) src[i] = (u16)(i * 977 % 65536), img[i] = (u16)(i * 331 % 65536);
    std::vector<u16> a = img, b = img;
    h.hslBlend(w, hh, 0.6f, src.data(), a.data(), 2);
    MP_MT_CalcHSLBlend(w, hh, 0.6f, src.data(), b.data(), 2);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, img);
    // Both copies start afresh, so the blend cannot affect this check.
    a = img, b = img;
    h.focusPeaking(a.data(), w, hh, 3000);
    MP_MT_CalcFocusPeaking(w, hh, b.data(), 0, 0, 255, 3000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, img);
}
