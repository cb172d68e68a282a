// The filter kernels of the enhance and smooth families at their catalogue defaults.
#pragma once

#include <cmath>

#include "filter_test_util.h"

// Lists filter kernels together with a function that writes each one's default settings into a
// parameter record. The setup functions are built from small helpers that fill sliders, the
// opacity slot and the circular kernel rows, and from FlatCurve() for masking curves. They change
// only their own fields, so a caller first prepares a record, for example with FilterParams(),
// then calls defaults on it and passes it to the driver. The radius helper also reads scaling
// factors from that record, so these must be set beforehand.
struct CatalogueKernel {
    const char* name;
    FilterDriver driver;
    // A plain function pointer, so the lambdas in the table must stay without captures.
    void (*defaults)(Params*);
};

namespace catalogue {

inline void combo(Params* p, int slot) {
    p->p[slot][0] = 0.0f;
    // Element 1 is the opacity in percent.
    p->p[slot][1] = 100.0f;
}
inline void radius(Params* p, float v) {
    p->p[0][0] = v;
    // The rows are derived from the record's scale at this moment: with FilterParams(), v = 0.5
    // gives 0.5 * 500 * 1 * 0.5 = 125. Changing a scaling factor afterwards leaves the rows stale.
    // The cast drops any fraction.
    MP_CalcCircularKernelRows((int)(v * 500.0f * p->previewscalingfactor * p->unit_kernel_multiplier), p);
}
// Values go to consecutive slots from 0, element 0 only; the position in the list is therefore the
// slot number, and a curve or combo slot has to come after the last slider.
inline void sliders(Params* p, std::initializer_list<float> v) {
    int k = 0;
    for (float x : v) p->p[k++][0] = x;
}

}  // namespace catalogue

inline const CatalogueKernel* CatalogueKernels(int* count) {
    using namespace catalogue;
    // Where an entry uses both sliders() and radius(), the first slider and the radius carry the
    // same value, because both write slot 0; change the two together.
    static const CatalogueKernel kernels[] = {
        {"MP_calcPixelbwpoint", MP_calcPixelbwpoint, [](Params* p) { p->lummin = 0.1f, p->lummax = 0.9f; }},
        {"MP_calcPixelmanualbwpoint", MP_calcPixelmanualbwpoint, [](Params* p) { sliders(p, {0.0f, 1.0f}), combo(p, 2); }},
        {"MP_calcPixelautomaticbwpoint", MP_calcPixelautomaticbwpoint,
         [](Params* p) { p->lummin = 0.05f, p->lummax = 0.95f, combo(p, 0); }},
        {"MP_calcPixelManualRGBpoint", MP_calcPixelManualRGBpoint,
         [](Params* p) { sliders(p, {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f}), combo(p, 6); }},
        {"MP_calcPixelSubDeNoiseAverage", MP_calcPixelSubDeNoiseAverage, [](Params* p) { sliders(p, {0.5f, 0.5f}); }},
        {"MP_calcPixelCombinedPrePass", MP_calcPixelCombinedPrePass,
         [](Params* p) {
             sliders(p, {0.5f, 0.5f});
             p->p[2][0] = p->p[2][1] = p->p[2][2] = 1.0f;
             // Sets elements 0, 4 and 8 of slots 3 and 4, the diagonal if nine values are read as
             // 3 x 3; the other elements keep what the record held.
             for (int i = 0; i < 3; ++i) p->p[3][4 * i] = p->p[4][4 * i] = 1.0f;
         }},
        {"MP_calcPixelDeNoiseMinMax", MP_calcPixelDeNoiseMinMax,
         [](Params* p) { sliders(p, {0.5f}), FlatCurve(p, 1, 1.0f), combo(p, 2); }},
        {"MP_calcPixelDeNoiseAverage", MP_calcPixelDeNoiseAverage,
         [](Params* p) { sliders(p, {0.1f}), FlatCurve(p, 1, 1.0f), combo(p, 2); }},
        {"MP_calcPixelEnhance", MP_calcPixelEnhance,
         [](Params* p) { sliders(p, {0.7f, 0.6f, 0.1f}), radius(p, 0.7f), FlatCurve(p, 3, 1.0f), combo(p, 4); }},
        {"MP_calcPixelColorEnhance", MP_calcPixelColorEnhance,
         [](Params* p) {
             sliders(p, {0.7f, 0.5f, 0.2f}), radius(p, 0.7f), combo(p, 4);
             // Here the ones start at element 2, not 0; elements 0 and 1 are left as the caller's
             // record had them.
             p->p[3][2] = p->p[3][3] = p->p[3][4] = 1.0f;
         }},
        {"MP_calcPixelArtworkEnhance", MP_calcPixelArtworkEnhance,
         [](Params* p) { sliders(p, {0.5f, 0.5f}), radius(p, 0.5f), combo(p, 2); }},
        {"MP_calcPixelColorIntensity", MP_calcPixelColorIntensity,
         [](Params* p) { sliders(p, {0.5625f}), FlatCurve(p, 1, 1.0f), combo(p, 2); }},
        {"MP_calcPixelColorVibrance", MP_calcPixelColorVibrance,
         [](Params* p) { sliders(p, {0.5f}), FlatCurve(p, 1, 1.0f), combo(p, 2); }},
        {"MP_calcPixelSmartColorVibrance", MP_calcPixelSmartColorVibrance,
         [](Params* p) { sliders(p, {0.5f}), FlatCurve(p, 1, 1.0f), combo(p, 2); }},
        {"MP_calcPixelLightShadow", MP_calcPixelLightShadow,
         [](Params* p) { sliders(p, {1.0f, 0.0f, 0.5f, 0.5f}), combo(p, 4); }},
        {"MP_calcPixelRGBTransform", MP_calcPixelRGBTransform,
         [](Params* p) { sliders(p, {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f}), combo(p, 9); }},
        {"MP_calcPixelLocalContrast", MP_calcPixelLocalContrast,
         [](Params* p) { sliders(p, {0.5f, 0.5f}), radius(p, 0.5f), FlatCurve(p, 2, 1.0f), combo(p, 3); }},
        {"MP_calcPixelImageSmooth", MP_calcPixelImageSmooth,
         [](Params* p) { sliders(p, {0.5f, 0.25f}), radius(p, 0.5f), FlatCurve(p, 2, 1.0f), combo(p, 3); }},
        {"MP_calcPixelGaussSmooth", MP_calcPixelGaussSmooth, [](Params* p) { sliders(p, {0.1f}), combo(p, 1); }},
        {"MP_calcPixelGaussSaturationSmooth", MP_calcPixelGaussSaturationSmooth,
         [](Params* p) { sliders(p, {0.25f}), combo(p, 1); }},
        {"MP_calcPixelGaussAura", MP_calcPixelGaussAura, [](Params* p) { sliders(p, {0.2f, 0.5f, 0.0f}), combo(p, 3); }},
        {"MP_calcPixelImageBloom", MP_calcPixelImageBloom,
         [](Params* p) { sliders(p, {0.5f, 0.5f, 0.387097f}), radius(p, 0.5f), FlatCurve(p, 3, 1.0f), combo(p, 4); }},
    };
    *count = (int)(sizeof(kernels) / sizeof(kernels[0]));
    // The table is static, so the pointer stays valid after the return and must not be freed.
    return kernels;
}
