// Pencil, coloured pencil, oil painting, comic and baroque painting pinned bit for bit: each case
// on an odd-sized photo-like picture gives the recorded output hash on 1 thread and on 8 threads,
// in place and with two buffers, at every vector level. The sizes reach the eight-pixel blocks,
// the per-pixel columns at the row ends, pictures narrower than a block and windows cut by the
// top and bottom rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "../pin_test_util.h"
#include "framework/mp_drivers.h"

namespace {

// One row of the pin table: the driver to run, how to prepare its parameters and the picture size.
// A row has no hash of its own. It is tied to its recorded pair only by its position in the table.
struct PaintingPinCase {
    const char* name;
    FilterDriver driver;
    // A plain function pointer, so the table can hold lambdas only as long as they capture
    // nothing; values such as radius or scale are written as constants inside each lambda. It runs
    // on a record already filled by FilterParams and changes only what the case needs.
    void (*setup)(Params*);
    int w, h;
    // The default lets rows leave the flag out; only the panorama cases end with true.
    bool pano = false;
};

// Radius (int)(25 x scale x 0.5) rows, a masking curve that is not flat.
void pencilPin(Params* p, float scale, float width = 0.75f, float hardness = 0.5f) {
    // The scale is stored in the record and also used for the row count below, so the two have to
    // stay equal for the window to fit the scale the driver is given.
    p->previewscalingfactor = scale;
    p->p[0][0] = width;
    p->p[1][0] = hardness;
    // Curve heights at x = 0, 0.2, 0.4, 0.6, 0.8 and 1. They rise and fall, and are stored as x, y
    // pairs: k = 5 writes x = 1.0 to slot 10 and y = 0.3 to slot 11.
    const float curve[6] = {0.2f, 0.9f, 0.5f, 1.0f, 0.7f, 0.3f};
    for (int k = 0; k < 6; ++k) p->p[2][2 * k] = 0.2f * (float)k, p->p[2][2 * k + 1] = curve[k];
    p->p[3][1] = 100.0f;
    // The product is cut to an integer twice: scale 0.5 gives 12.5, then 12, then 6 rows, and
    // scale 0.2 gives 5, then 2.5, then 2. The lower bound of 1 keeps a tiny scale from asking for
    // a window of radius 0.
    MP_CalcCircularKernelRows(std::max((int)((float)(int)(25.0f * scale) * p->unit_kernel_multiplier), 1), p);
}

// Prepares an oil painting case. The radius is a fraction of 500 pixels, scaled by the record's
// own preview factor, so a case that changes that factor must do so before calling this.
void oilPin(Params* p, float radius, int loopstep = 1) {
    p->loopstep = loopstep;
    p->p[0][0] = radius;
    p->p[1][1] = 100.0f;
    // With preview factor 1 and multiplier 0.5, a radius of 0.05 gives 25, then 12.5, cut to 12;
    // 0.02 gives 10, then 5.
    MP_CalcCircularKernelRows(
        std::max((int)((float)(int)(radius * 500.0f * p->previewscalingfactor) * p->unit_kernel_multiplier), 1), p);
}

// Prepares a comic case. Unlike the pencil and oil set-ups, the radius ignores the preview factor
// and is cut to an integer only once: with multiplier 0.5, 0.05 gives 1.25 and so 1 row, 0.1 gives
// 2 and 0.5 gives 12.
void comicPin(Params* p, float radius) {
    p->p[0][0] = radius;
    p->p[1][0] = 0.2f;
    p->p[2][0] = 0.15f;
    p->p[3][0] = 0.48f;
    // Slots 2 to 4 hold the line colour as fractions of full scale. Three different values make a
    // swap of channels show up in the hash.
    p->p[4][2] = 0.3f;
    p->p[4][3] = 0.5f;
    p->p[4][4] = 0.7f;
    p->p[5][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max((int)(radius * 50.0f * p->unit_kernel_multiplier), 1), p);
}

void oelPin(Params* p, float relief, float brush, float sharp) {
    p->p[0][0] = relief;
    p->p[1][0] = brush;
    p->p[2][0] = sharp;
    p->p[3][0] = 0.1f, p->p[3][1] = 0.8f;
    p->p[4][1] = 100.0f;
    MP_CalcCircularKernelRows(std::max(1, (int)((float)(int)(relief * 50.0f) * p->unit_kernel_multiplier)), p);
}

// Expands to nine rows, so both pencil drivers run the same settings and sizes. Tag has to be a
// string literal because the suffixes are joined to it at compile time. Blend and Region alter the
// record after pencilPin, which would otherwise overwrite the opacity of 60 with 100. Width 17 is
// two blocks of eight and one single pixel, 601 is 75 blocks and one, and 5 never fills a block.
#define PENCIL_PIN_CASES(Tag, Driver)                                                                                  \
    {Tag, Driver, [](Params* p) { pencilPin(p, 0.5f); }, 61, 47},                                                      \
        {Tag "Wide", Driver, [](Params* p) { pencilPin(p, 1.0f, 0.2f, 0.9f); }, 97, 41},                               \
        {Tag "Panorama", Driver, [](Params* p) { pencilPin(p, 0.5f); }, 45, 37, true},                                 \
        {Tag "Blend", Driver, [](Params* p) { pencilPin(p, 0.5f), p->p[3][0] = 3.0f, p->p[3][1] = 60.0f; }, 61, 47},   \
        {Tag "Region", Driver, [](Params* p) { pencilPin(p, 0.5f), CentreRegion(p, 4); }, 61, 47},                     \
        {Tag "Narrow", Driver, [](Params* p) { pencilPin(p, 0.2f); }, 17, 9},                                          \
        {Tag "Tiny", Driver, [](Params* p) { pencilPin(p, 0.2f); }, 5, 4},                                             \
        {Tag "Column", Driver, [](Params* p) { pencilPin(p, 0.5f); }, 1, 13},                                          \
        {Tag "LongRow", Driver, [](Params* p) { pencilPin(p, 1.0f); }, 601, 7}

// The order matters twice: the index picks the recorded hash pair and also seeds the source
// picture. A row inserted in the middle would give each later case another picture, and so another
// hash; new cases belong at the end, with their hashes appended likewise.
const PaintingPinCase kPaintingPinCases[] = {
    PENCIL_PIN_CASES("Pencil", MP_calcPixelPencilPaint),
    PENCIL_PIN_CASES("ColourPencil", MP_calcPixelColorPencilPaint),
    // Radius 12 on the lattice of step 2; radius 5 on every pixel; radius 56 on the lattice of
    // step 8; loop step 3 (lattice step 4).
    {"Oil", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.05f); }, 61, 47},
    {"OilEveryPixel", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.02f); }, 61, 47},
    {"OilWide", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.25f); }, 149, 23},
    {"OilLoopstep", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.05f, 3); }, 61, 47},
    {"OilPanorama", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.05f); }, 45, 37, true},
    {"OilBlend", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.05f), p->p[1][0] = 3.0f, p->p[1][1] = 60.0f; },
     61, 47},
    {"OilRegion", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.05f), CentreRegion(p, 2); }, 61, 47},
    {"OilNarrow", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.02f); }, 17, 9},
    {"OilTiny", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.02f); }, 5, 4},
    {"OilColumn", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.05f); }, 1, 13},
    {"OilLongRow", MP_calcPixelOilpaint, [](Params* p) { oilPin(p, 0.05f); }, 601, 7},
    {"ComicNarrow", MP_calcPixelComicPaint, [](Params* p) { comicPin(p, 0.05f); }, 17, 9},
    {"ComicTiny", MP_calcPixelComicPaint, [](Params* p) { comicPin(p, 0.05f); }, 5, 4},
    {"ComicColumn", MP_calcPixelComicPaint, [](Params* p) { comicPin(p, 0.1f); }, 1, 13},
    {"ComicLongRow", MP_calcPixelComicPaint, [](Params* p) { comicPin(p, 0.5f); }, 601, 7},
    {"Oelbild", MP_calcPixelOelbild, [](Params* p) { oelPin(p, 0.2f, 0.5f, 0.3f); }, 61, 47},
    {"OelbildLongChains", MP_calcPixelOelbild, [](Params* p) { oelPin(p, 0.1f, 1.0f, 0.6f); }, 97, 41},
    {"OelbildPanorama", MP_calcPixelOelbild, [](Params* p) { oelPin(p, 0.3f, 1.0f, 0.6f); }, 45, 37, true},
    {"OelbildNarrow", MP_calcPixelOelbild, [](Params* p) { oelPin(p, 0.2f, 0.5f, 0.3f); }, 17, 9},
    {"OelbildColumn", MP_calcPixelOelbild, [](Params* p) { oelPin(p, 0.2f, 0.5f, 0.3f); }, 1, 13},
    {"OelbildLongRow", MP_calcPixelOelbild, [](Params* p) { oelPin(p, 0.2f, 0.5f, 0.3f); }, 601, 7},
};
#undef PENCIL_PIN_CASES
// Counts the cases, not the hashes, and is handed to the hash table as its length too, so both
// tables need the same number of rows.
constexpr size_t kPaintingPinCount = sizeof(kPaintingPinCases) / sizeof(kPaintingPinCases[0]);

// Recorded hashes (two buffers, in place), in table order, taken from the per-pixel
// implementation.
const uint64_t kPaintingPinHashes[][2] = {
    {0x1ab2b22804bfdbe6ull, 0x1ab2b22804bfdbe6ull},  // Pencil
    {0x6a7f4b1588385d4bull, 0x6a7f4b1588385d4bull},  // PencilWide
    {0x2d67f45e7789f4c0ull, 0x2d67f45e7789f4c0ull},  // PencilPanorama
    {0x3ecd873f190cbd25ull, 0x3ecd873f190cbd25ull},  // PencilBlend
    {0xe294f649e7e15434ull, 0xe294f649e7e15434ull},  // PencilRegion
    {0xcdc1f946872473dfull, 0xcdc1f946872473dfull},  // PencilNarrow
    {0xf272aa2fc69e8dedull, 0xf272aa2fc69e8dedull},  // PencilTiny
    {0xdca5892105c8cadeull, 0xdca5892105c8cadeull},  // PencilColumn
    {0x7813c7b83f7968f1ull, 0x7813c7b83f7968f1ull},  // PencilLongRow
    {0xf4a9e831d0adf54dull, 0xf4a9e831d0adf54dull},  // ColourPencil
    {0x8225b151fc69e933ull, 0x8225b151fc69e933ull},  // ColourPencilWide
    {0x9a5abf7d3438a3a1ull, 0x9a5abf7d3438a3a1ull},  // ColourPencilPanorama
    {0x89bd42ab0129bf6bull, 0x89bd42ab0129bf6bull},  // ColourPencilBlend
    {0x998adfbf39577fc4ull, 0x998adfbf39577fc4ull},  // ColourPencilRegion
    {0xcb0a30697f2d5990ull, 0xcb0a30697f2d5990ull},  // ColourPencilNarrow
    {0x01455f4fec46742cull, 0x01455f4fec46742cull},  // ColourPencilTiny
    {0xc5146953bb87ed97ull, 0xc5146953bb87ed97ull},  // ColourPencilColumn
    {0xb54c7487aa8fab05ull, 0xb54c7487aa8fab05ull},  // ColourPencilLongRow
    {0x1cd85e63ab744996ull, 0x1cd85e63ab744996ull},  // Oil
    {0xc47ee6a94f1df8d9ull, 0xc47ee6a94f1df8d9ull},  // OilEveryPixel
    {0x06c1167c9f5344f9ull, 0x06c1167c9f5344f9ull},  // OilWide
    {0x6268d389a3d59174ull, 0x6268d389a3d59174ull},  // OilLoopstep
    {0xb743b2dcf8fcad73ull, 0xb743b2dcf8fcad73ull},  // OilPanorama
    {0x1f5986dc6b24af02ull, 0x1f5986dc6b24af02ull},  // OilBlend
    {0xe545338d0ec8aea5ull, 0xe545338d0ec8aea5ull},  // OilRegion
    {0x6d35fc7024d14357ull, 0x6d35fc7024d14357ull},  // OilNarrow
    {0xb27546ae5b12f483ull, 0xb27546ae5b12f483ull},  // OilTiny
    {0xe8906cf986ed770eull, 0xe8906cf986ed770eull},  // OilColumn
    {0x7862ac1e031fd8f3ull, 0x7862ac1e031fd8f3ull},  // OilLongRow
    {0x8eda0e3c1c7d42a9ull, 0x8eda0e3c1c7d42a9ull},  // ComicNarrow
    {0xb3c818293c13030eull, 0xb3c818293c13030eull},  // ComicTiny
    {0x908019d0c07b559aull, 0x908019d0c07b559aull},  // ComicColumn
    {0x96eb50856154187aull, 0x96eb50856154187aull},  // ComicLongRow
    {0xb2f859fe842d9d92ull, 0xb2f859fe842d9d92ull},  // Oelbild
    {0x975f7b6a3b318fb9ull, 0x975f7b6a3b318fb9ull},  // OelbildLongChains
    {0x9dba1a5ddd972232ull, 0x9dba1a5ddd972232ull},  // OelbildPanorama
    {0xe73f7821de0bba25ull, 0xe73f7821de0bba25ull},  // OelbildNarrow
    {0x94d929d537f24c8bull, 0x94d929d537f24c8bull},  // OelbildColumn
    {0x5244bbe8a7a21970ull, 0x5244bbe8a7a21970ull},  // OelbildLongRow
};

// Adds nothing to PinFixture; it gives these pins a suite name of their own.
class PaintingPinned : public PinFixture {};

}  // namespace

// Each case builds its picture and parameters, goes through the shared path runner, and then has
// its two outputs compared with the recorded pair of the same index.
TEST_F(PaintingPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kPaintingPinHashes, kPaintingPinCount);
    for (size_t k = 0; k < kPaintingPinCount; ++k) {
        const auto& pc = kPaintingPinCases[k];
        // The seed depends on the index: case 0 uses 4711, case 10 uses 4721. Cases of equal size
        // therefore still start from different seeds.
        const std::vector<u16> src = PinGradientPicture(pc.w, pc.h, 4711u + (uint32_t)k);
        // A fresh record for each case keeps loop step, blend or region settings from leaking into
        // the next. It must come before setup, which reads the kernel multiplier from it.
        Params p = FilterParams();
        pc.setup(&p);
        // Panorama mode is engine state outside the record, so it is written for every case;
        // setting it only when true would leave it on for the cases that follow.
        MP_UI_SetPanoramaMode(pc.pano ? 1 : 0);
        std::vector<u16> first, firstInPlace;
        // A failure here leaves the test at once, so later cases are not run and the hash check
        // below is reached only after the runner has reported success.
        ASSERT_TRUE(PinRunEveryPath(pc.name, pc.driver, pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
        hashes.Check(k, pc.name, first, firstInPlace);
    }
}
