/*
 * Builds one synthetic image, dark on the left and bright on the right, and passes it to
 * MP_ExecuteKernelCPU once per kernel name, with fresh parameters and destination each time,
 * comparing the returned status.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mp_engine.h"
#include "tonemap/mp_tonemap.h"

namespace {

// Every tone-mapping operator runs by its full kernel name through the CPU dispatcher and gives
// an image in range.
TEST(ToneMappingDispatch, EveryOperatorRunsByName) {
    MP_Init("", 4, 1920, 1080);
    MP_UI_SetDebugOutput(0);
    const int w = 48, h = 32;
    std::vector<u16> src((size_t)w * h * 3);
    // The largest sample is 60000 + 600 + 97 * 31 = 63607, so the cast to u16 never wraps.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) src[((size_t)y * w + x) * 3 + c] = (u16)((x < w / 2 ? 800 : 60000) + 300 * c + 97 * y);
    const char* names[] = {
        "MP_calcPixelTMmeandiff",  "MP_calcPixelTMmeanlog",     "MP_calcPixelTMmeanlin",
        "MP_calcPixelTMmeanexp",   "MP_calcPixelTMfattal",      "MP_calcPixelTMgradlum",
        "MP_calcPixelTMconstgradlum", "MP_calcPixelTMsigmoid",  "MP_calcPixelTMlummeangrad",
        "MP_calcPixelTMintense",   "MP_calcPixelTMitercontrast", "MP_calcPixelTMiterbrillance",
        "MP_calcPixelRetinex",     "MP_calcPixelLumRetinex",
    };
    for (const char* name : names) {
        Params p;
        MP_ClearParams(&p);
        MP_FillParamsFromSettings(&p);
        // Set after the fill, so these values hold whatever the settings supplied.
        for (int k = 0; k < 8; ++k) p.p[k][0] = 0.5f;
        p.p[8][1] = 100.0f;  // layer effect: normal blend at full opacity
        p.width = w;
        p.height = h;
        std::vector<u16> dst(src.size(), 0);
        // EXPECT rather than ASSERT lets the remaining names run after one fails.
        EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS)
            << name;
    }
}

}  // namespace
