// Colour point filters at their defaults beside the buffer copy (at most twice the copy).
#include "../filter_bench.h"

namespace filterbench {
FILTER_BENCH_COPY_BASELINE()
void colourSliders(Params* p, int n, float v) {
    // Fills entry 0 of slots 0 to n - 1 and leaves the other entries alone. A setup that needs a
    // different value in one of these slots has to assign it after this call, or the loop
    // overwrites it.
    for (int k = 0; k < n; ++k) p->p[k][0] = v;
}
void diagonalCurve(Params* p, int slot) {
    // Writes six x, y pairs with y = x from 0 to 1 in steps of 0.2, so k = 3 puts 0.6 into entries
    // 6 and 7. The slot needs room for 12 values.
    for (int k = 0; k < 6; ++k) p->p[slot][2 * k] = p->p[slot][2 * k + 1] = 0.2f * (float)k;
}
// The outer parentheses keep the commas of the setup inside one macro argument. The comma operator
// runs left to right, so slot 0 ends at 0.6 and slots 1 and 2 stay at 0.5.
FILTER_BENCH(HSL, MP_calcPixelHSL, (colourSliders(&p, 3, 0.5f), p.p[0][0] = 0.6f, flatCurve(&p, 3), combo(&p, 4)))
FILTER_BENCH(AdjustHSL, MP_calcPixelAdjustHSL,
             (colourSliders(&p, 4, 0.5f), p.p[0][0] = 0.6f, p.p[4][2] = 1.0f, combo(&p, 5)))
FILTER_BENCH(Negative, MP_calcPixelNegative, combo(&p, 0))
FILTER_BENCH(Sepia, MP_calcPixelSepia,
             (flatCurve(&p, 0), p.p[1][2] = 0.9f, p.p[1][3] = 0.8f, p.p[1][4] = 0.6f, combo(&p, 2)))
FILTER_BENCH(GammaColor, MP_calcPixelGammaColor, (colourSliders(&p, 3, 0.5f), p.p[0][0] = 0.6f, combo(&p, 3)))
FILTER_BENCH(SigmoidColor, MP_calcPixelSigmoidColor, (colourSliders(&p, 6, 0.5f), combo(&p, 6)))
FILTER_BENCH(ColorBalance, MP_calcPixelColorBalance, (colourSliders(&p, 3, 0.5f), p.p[0][0] = 0.6f, combo(&p, 3)))
FILTER_BENCH(ColorExchange, MP_calcPixelColorExchange, (colourSliders(&p, 3, 0.2f), combo(&p, 3)))
FILTER_BENCH(Whitebalance, MP_calcPixelWhitebalance,
             (p.p[0][2] = 0.6f, p.p[0][3] = 0.5f, p.p[0][4] = 0.4f, combo(&p, 1)))
FILTER_BENCH(BleachBypass, MP_calcPixelBleachBypass,
             (p.p[0][0] = 0.25f, p.p[1][0] = 0.5f, diagonalCurve(&p, 2), combo(&p, 3)))
FILTER_BENCH(HighlightProtect, MP_calcPixelHighlightProtect,
             (p.p[0][0] = 0.0f, p.p[1][0] = 0.5f, p.p[2][0] = 0.5f, combo(&p, 3)))
FILTER_BENCH(ColorPalette, MP_calcPixelColorPalette, (colourSliders(&p, 8, 0.5f), p.p[1][0] = 0.8f, combo(&p, 8)))
FILTER_BENCH(ColorSpectrum, MP_calcPixelColorSpectrum, (colourSliders(&p, 8, 0.5f), p.p[1][0] = 0.8f, combo(&p, 8)))
FILTER_BENCH(ExtendedColorSpectrum, MP_calcPixelExtendedColorSpectrum,
             (colourSliders(&p, 8, 0.5f), p.p[1][0] = 0.8f, combo(&p, 8)))
FILTER_BENCH(ColorSpaceConversion, MP_calcPixelColorSpaceConversion, ({
                 // sRGB to XYZ and back.
                 const float m1[9] = {0.4124f, 0.3576f, 0.1805f, 0.2126f, 0.7152f, 0.0722f, 0.0193f, 0.1192f, 0.9505f};
                 const float m2[9] = {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f};
                 for (int j = 0; j < 9; ++j) p.p[3][j] = m1[j], p.p[4][j] = m2[j];
             }))
// Highlight recovery reads its input from the destination, which holds the image before the
// first run (each run then works on the previous result).
void BM_HighlightRecover(benchmark::State& state) {
    Params p = base();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 1.0f;
    combo(&p, 3);
    const int s = (int)state.range(0);
    // Has to come before run, which holds the timed loop. Each call of this function fills the
    // destination again, so a run does not start from the result an earlier one left there.
    output(s) = image(s);
    run(state, MP_calcPixelHighlightRecover, p);
}
BENCHMARK(BM_HighlightRecover)->FILTER_BENCH_ARGS;
// Slot 2 is first set to 0.5 and then raised to 0.8. Slot 3 is not written here and keeps its
// earlier value.
FILTER_BENCH(ChromaticZoom, MP_calcPixelChromaticZoom,
             (colourSliders(&p, 3, 0.5f), p.p[2][0] = 0.8f, p.p[4][0] = p.p[4][1] = 0.5f, combo(&p, 5)))
}  // namespace filterbench

// Defines main, so it stands outside the namespace and may appear only once in a program.
BENCHMARK_MAIN();
