// Test fixture of the OpenCL twins on the CPU device (PoCL): the engine and the manager are set
// up once per suite; every test runs forced onto the CPU device with debug output, and skips when
// no such device exists.
#pragma once

#include "filter_test_util.h"

class OpenCLCpuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        MP_Init("", 8, 1920, 1080);
        OpenCLManager* m = OpenCLManager::instance();
        available = m->loadLibrary() && m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                    MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > 0 && m->init(MP_CALCMODE_OPENCL_CPU) == 0 &&
                    m->isInitialised(MP_CALCMODE_OPENCL_CPU);
    }
    static void TearDownTestSuite() { OpenCLManager::destroyInstance(); }
    void SetUp() override {
        if (!available) GTEST_SKIP() << "no OpenCL CPU device";
        MP_UI_SetAbort(0);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetCalcForceMode(MP_CALCMODE_OPENCL_CPU);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetDebugOutput(1);
        for (u32& f : g_forceCpuFlags) f = 0;
    }
    void TearDown() override {
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetDebugOutput(0);
    }
    static inline bool available = false;
};
