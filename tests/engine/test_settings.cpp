/*
 * Checks the thread count and kernel-pack size right after MP_Init.
 */
#include <gtest/gtest.h>

#include "mp_engine.h"

TEST(EngineSettings, StartupValues) {
    MP_Init("", 4, 1920, 1080);
    EXPECT_EQ(MP_UI_GetThreadCount(), 4);
    EXPECT_EQ(MP_UI_GetMaxPixelPerKernelPack(), 8192);
}
