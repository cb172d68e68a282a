// Brush strokes: the stroke layers against a plain one-band reference, the layer blend and the
// relief, an empty texture slot, the driver contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../filter_byname.h"
#include "../filter_test_util.h"

namespace {

// Checks MP_calcPixelPaintbrush exactly against BrushReference, which repeats the random sequence,
// lays ever smaller strokes over a copy of the source and finishes with the wax relief if it is
// switched on. Both sides read the dab in slot 440, so it has to be loaded after every engine
// start. The remaining tests cover layer opacity, an empty slot, thread counts, in-place runs and
// an abort before or during the work.
class Paintbrush : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine(8);
        LoadBrushTexture();
    }
    void TearDown() override { MP_UI_SetAbort(0); }
    // A 16 x 12 RGB48 dab in slot 440: an ellipse whose green alpha falls off to the rim, black
    // (outside the stroke) around it.
    static void LoadBrushTexture() {
        const int tw = 16, th = 12;
        MP_LoadTexture(440, tw, th, 6, 0);
        u16* t = static_cast<u16*>(MP_GetTexturePixels(440));
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                // Distances are scaled per axis, which makes the dab an ellipse. The corner pixel
                // has a squared distance of 1.72 and is cut to 0; the pixel at (7, 5) gets 64823.
                const float dx = (x + 0.5f - tw / 2.0f) / (tw / 2.0f), dy = (y + 0.5f - th / 2.0f) / (th / 2.0f);
                const float v = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
                for (int k = 0; k < 3; ++k) t[(y * tw + x) * 3 + k] = (u16)(v * 65535.0f);
            }
    }
};

Params BrushParams(float layers, float size, float opacity, float random, float relief) {
    Params p = FilterParams();
    p.p[0][0] = 0.0f;  // slot 440
    p.p[1][0] = layers;
    p.p[2][0] = size;
    p.p[3][0] = opacity;
    p.p[4][0] = random;
    p.p[5][0] = relief;
    p.p[6][0] = 0.6f, p.p[6][1] = 0.4f;
    p.p[7][1] = 100.0f;
    // Truncation can bring the radius to 0, for instance 5 * 0.1 at a scale of 0.1, hence the
    // floor of 1.
    MP_CalcCircularKernelRows(std::max(1, (int)((float)(int)(5.0f * p.previewscalingfactor) * p.unit_kernel_multiplier)), &p);
    return p;
}

// The strokes as defined, all rows in one band, then the relief through its driver.
std::vector<u16> BrushReference(const std::vector<u16>& src, int W, int H, const Params& p) {
    const u16* tex = static_cast<const u16*>(MP_GetTexturePixels(440));
    const int tw = MP_GetTextureWidth(440), th = MP_GetTextureHeight(440);
    // Layer setting 0 still gives 5 layers, and 0.1 gives 14.
    const int n = (int)(p.p[1][0] * 95.0f + 5.0f);
    const float B = (float)tw * (p.p[2][0] * p.previewscalingfactor) * 3.0f;
    const int O = (int)(p.p[3][0] * 16384.0f);
    // The reference sets the seed itself, so its result does not depend on how many numbers the
    // driver drew before it.
    MP_SetRandomSeed(305419896u);
    for (int i = 0; i < (int)(p.p[4][0] * 1000.0f); ++i) {
        const u32 a = (u32)(MP_Random() & 0x7FFF), b = (u32)(MP_Random() & 0x7FFF);
        MP_SetRandomSeed((a << 16) + b);
    }
    std::vector<u16> canvas = src;
    std::vector<int> table(65536);
    for (int i = 0; i < n; ++i) {
        // With 5 layers the size factor falls from 1 to 0.36, so fine strokes lie over coarse
        // ones. The floor of 1 keeps the grid step and the divisor 2 * S above zero.
        const int S = std::max(1, (int)((1.0f - (float)i / (float)n * 0.8f) * B));
        // The table is refilled for each layer before its strokes. Non-negative draws give shifts
        // from -S to S - 1, up to half a grid step either way.
        for (int k = 0; k < 65536; ++k) table[k] = MP_Random() % (2 * S) - S;
        for (int gy = -S; gy < H + S; gy += 2 * S)
            for (int gx = -S; gx < W + S; gx += 2 * S) {
                // Hashes the grid position into the table. The mask also brings negative values,
                // from grid points above or left of the picture, into 0 to 65535.
                const int k = (int)((float)gy * 0.71281826f * 31.0f + (float)gx * 0.1415926f * 17.0f) & 0xFFFF;
                // Reading the table from opposite ends gives the two axes different shifts from a
                // single index.
                const int cy = gy + table[65535 - k], cx = gx + table[k];
                ReferenceTextureStroke(canvas, src, tex, tw, th, W, H, cx, cy, S, O);
            }
    }
    if (p.p[5][0] > 0.01f) {
        Params q = p;
        // Relief 0.5 becomes a wax opacity of 50 percent. The light comes from row 6, and row 8
        // moves to row 4, where the wax driver expects it.
        q.p[0][0] = 0.1f, q.p[1][0] = 0.5f, q.p[2][0] = p.p[6][0], q.p[2][1] = p.p[6][1];
        q.p[3][0] = 0.0f, q.p[3][1] = p.p[5][0] * 100.0f;
        std::copy(std::begin(p.p[8]), std::end(p.p[8]), std::begin(q.p[4]));
        std::vector<u16> out(src.size());
        // EXPECT is needed here, since the ASSERT macros only work in functions that return void.
        EXPECT_EQ(MP_calcPixelWaxPaint(W, H, canvas.data(), out.data(), 6, 6, &q), MP_SUCCESS);
        return out;
    }
    return canvas;
}

}  // namespace

TEST_F(Paintbrush, EqualsTheReference) {
    struct Case {
        float layers, size, opacity, random, relief;
    };
    const Case cases[] = {{0.0f, 0.4f, 0.6f, 0.5f, 0.0f}, {0.1f, 0.2f, 1.0f, 0.0f, 0.0f}, {0.05f, 0.4f, 0.6f, 0.3f, 0.5f}};
    const int w = 57, h = 43;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 19);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layers);
        const Params p = BrushParams(k.layers, k.size, k.opacity, k.random, k.relief);
        const std::vector<u16> out = RunDriver(MP_calcPixelPaintbrush, w, h, src, p);
        EXPECT_EQ(out, BrushReference(src, w, h, p));
        EXPECT_NE(out, src);
    }
    // Opacity 0 of the strokes keeps the picture.
    EXPECT_EQ(RunDriver(MP_calcPixelPaintbrush, w, h, src, BrushParams(0.0f, 0.4f, 0.0f, 0.5f, 0.0f)), src);
}

TEST_F(Paintbrush, LayerBlendAndEmptySlot) {
    const int w = 30, h = 20;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 2);
    Params p = BrushParams(0.0f, 0.4f, 0.6f, 0.5f, 0.0f);
    p.p[7][1] = 0.0f;
    EXPECT_EQ(RunDriver(MP_calcPixelPaintbrush, w, h, src, p), RoundTrip(src));
    p = BrushParams(0.0f, 0.4f, 0.6f, 0.5f, 0.0f);
    p.p[0][0] = 1.0f;  // slot 471, empty
    int rc = 0;
    EXPECT_EQ(RunDriver(MP_calcPixelPaintbrush, w, h, src, p, &rc, 7), std::vector<u16>(src.size(), 7));
    EXPECT_EQ(rc, MP_OUTOFMEMORY);
}

TEST_F(Paintbrush, DriverContractAndByName) {
    // Relief 0.5 brings the wax stage into the thread, in-place and abort checks too.
    const Params p = BrushParams(0.0f, 0.3f, 0.6f, 0.5f, 0.5f);
    ExpectRunsByName("MP_calcPixelPaintbrush", MP_calcPixelPaintbrush, p);
    // An engine start empties the texture slots: the contract's steps one by one, reloading.
    const int w = 37, h = 150;
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, 5);
    SetThreads(1);
    LoadBrushTexture();
    const std::vector<u16> one = RunDriver(MP_calcPixelPaintbrush, w, h, src, p);
    SetThreads(8);
    LoadBrushTexture();
    const std::vector<u16> eight = RunDriver(MP_calcPixelPaintbrush, w, h, src, p);
    EXPECT_EQ(one, eight) << "1 thread must equal 8 threads";
    EXPECT_EQ(RunDriverInPlace(MP_calcPixelPaintbrush, w, h, src, p), eight) << "in place must equal two buffers";
    int rc = 0;
    MP_UI_SetAbort(1);
    EXPECT_EQ(RunDriver(MP_calcPixelPaintbrush, w, h, src, p, &rc, 7), std::vector<u16>(src.size(), 7));
    MP_UI_SetAbort(0);
    EXPECT_EQ(rc, MP_ABORTED);
    // Abort raised by the first progress report: nothing written, in place the image as it was.
    MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
    MP_KernelProgressId = 0;
    // One buffer serves as input and output, so a partial write before the abort would show up as
    // a difference from src.
    std::vector<u16> img = src;
    Params q = p;
    rc = MP_calcPixelPaintbrush(w, h, img.data(), img.data(), 6, 6, &q);
    MP_UI_SetAbort(0);
    // The sink and the progress id are global; left in place, the sink would abort later runs that
    // report progress.
    MP_SetProgressSink(nullptr);
    MP_KernelProgressId = -1;
    EXPECT_EQ(rc, MP_ABORTED);
    EXPECT_EQ(img, src);
}
