// Every kernel of the enhance and smooth families: run by its full name through the CPU
// dispatcher and the OpenCL manager's entry (on the CPU here), 1 thread = 8 threads, in place =
// two buffers, abort and errors leave the destination untouched.
#include <gtest/gtest.h>

#include <vector>

#include "../filter_catalogue.h"

namespace {

class AllKernels : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(8); }
};

Params Defaults(const CatalogueKernel& k) {
    Params p = FilterParams();
    p.previewscalingfactor = 0.1f;  // small kernels on the small test images
    k.defaults(&p);
    return p;
}

}  // namespace

TEST_F(AllKernels, CatalogueKernelsInTheTable) {
    int n = 0;
    const CatalogueKernel* ks = CatalogueKernels(&n);
    ASSERT_EQ(n, 22);
    const MP_KernelEntry* table = MP_GetKernelTable();
    for (int i = 0; i < n; ++i) {
        const MP_KernelEntry* e = MP_FindKernelEntry(table, MP_KERNEL_TABLE_SIZE, ks[i].name);
        ASSERT_NE(e, nullptr) << ks[i].name;
        EXPECT_STREQ(e->name, ks[i].name);
        EXPECT_EQ(e->driver, ks[i].driver) << ks[i].name;
    }
}

TEST_F(AllKernels, RunByNameEqualsTheDriver) {
    int n = 0;
    const CatalogueKernel* ks = CatalogueKernels(&n);
    const int w = 41, h = 23;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 21);
    for (int i = 0; i < n; ++i) {
        const Params p = Defaults(ks[i]);
        int rc = 1;
        const std::vector<u16> direct = RunDriver(ks[i].driver, w, h, src, p, &rc);
        ASSERT_EQ(rc, MP_SUCCESS) << ks[i].name;
        std::vector<u16> a(src.size(), 3), b(src.size(), 3);
        // The manager skips an operator whose values make it a no-op (the framework's rule).
        const bool active = MP_IsKernelActive(ks[i].name, &p) != 0;
        Params q = p;
        EXPECT_EQ(MP_ExecuteKernelCPU(ks[i].name, w, h, src.data(), a.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(a, direct) << ks[i].name;
        q = p;
        EXPECT_EQ(OpenCLManager::instance()->executeKernel(ks[i].name, w, h, src.data(), b.data(), 6, 6, &q, -1, 0.0f,
                                                           1.0f, 1, 1),
                  MP_SUCCESS)
            << ks[i].name;
        if (!active)
            EXPECT_EQ(b, std::vector<u16>(src.size(), 3)) << ks[i].name;
        else if (std::string(ks[i].name) != "MP_calcPixelLocalContrast" && std::string(ks[i].name) != "MP_calcPixelEnhance" &&
            std::string(ks[i].name) != "MP_calcPixelColorEnhance" && std::string(ks[i].name) != "MP_calcPixelArtworkEnhance" &&
            std::string(ks[i].name) != "MP_calcPixelImageSmooth" && std::string(ks[i].name) != "MP_calcPixelImageBloom")
            EXPECT_EQ(b, direct) << ks[i].name;  // the radius filters get the entry's own kernel rows
        else
            EXPECT_NE(b, std::vector<u16>(src.size(), 3)) << ks[i].name;
    }
}

TEST_F(AllKernels, ContractOfEveryKernel) {
    int n = 0;
    const CatalogueKernel* ks = CatalogueKernels(&n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(ks[i].name);
        ExpectDriverContract(ks[i].driver, Defaults(ks[i]), 37, 150, 30 + i);
    }
}

// The same with the pre-smoothing weights and the panorama mode switched on.
TEST_F(AllKernels, ContractWithPreSmoothingAndPanorama) {
    int n = 0;
    const CatalogueKernel* ks = CatalogueKernels(&n);
    MP_UI_SetSupersampling(0x100 | 0x1000);
    MP_UI_SetPanoramaMode(1);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(ks[i].name);
        ExpectDriverContract(ks[i].driver, Defaults(ks[i]), 29, 140, 60 + i);
    }
    MP_UI_SetSupersampling(0);
    MP_UI_SetPanoramaMode(0);
}
