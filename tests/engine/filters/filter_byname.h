// Runs a kernel by its full name through the CPU dispatcher and the OpenCL manager's entry and
// compares both with the driver called directly (an operator the manager finds inactive is
// skipped by it and leaves the destination as it was). The manager sets the kernel rows and loop
// steps of a radius filter itself: for a kernel that runs one, pass managerExact = false.
#pragma once

#include <string>
#include <vector>

#include "filter_test_util.h"

inline void ExpectRunsByName(const char* name, FilterDriver driver, const Params& p, int w = 41, int h = 23,
                             bool managerExact = true) {
    SCOPED_TRACE(name);
    const MP_KernelEntry* e = MP_FindKernelEntry(MP_GetKernelTable(), MP_KERNEL_TABLE_SIZE, name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->driver, driver);
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 77);
    int rc = 1;
    const std::vector<u16> direct = RunDriver(driver, w, h, src, p, &rc, 3);
    ASSERT_EQ(rc, MP_SUCCESS);
    std::vector<u16> a(src.size(), 3), b(src.size(), 3);
    Params q = p;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
    EXPECT_EQ(a, direct);
    q = p;
    const bool active = MP_IsKernelActive(name, &q) != 0;
    EXPECT_EQ(OpenCLManager::instance()->executeKernel(name, w, h, src.data(), b.data(), 6, 6, &q, -1, 0.0f, 1.0f, 1, 1),
              MP_SUCCESS);
    if (active && managerExact)
        EXPECT_EQ(b, direct);
    else if (active)
        EXPECT_NE(b, std::vector<u16>(src.size(), 3));
    else
        EXPECT_EQ(b, std::vector<u16>(src.size(), 3));
}

// A spline slot with its six points on the diagonal 0, 0.2, .., 1.
inline void DiagonalCurve(Params* p, int slot) {
    for (int k = 0; k < 6; ++k) p->p[slot][2 * k] = p->p[slot][2 * k + 1] = 0.2f * (float)k;
}
