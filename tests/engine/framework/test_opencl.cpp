// The OpenCL back end on a real OpenCL implementation (the OpenCL CPU device): compiled kernels
// against their CPU drivers, whole and in stripes, slot chains, packs, injected failures and the
// CPU fallback, a missing library. The program is built once per test program.
#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "mp_engine.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Test-only kernels appended to the program: they expose the stripe geometry and the support
// functions of the kernel source. Their names belong to no filter, so the CPU dispatcher runs
// nothing for them.
const char* const kTestKernels = R"CL(
// channel 0: image row (y + y_offset); channel 1: max of channel 1 over rows y-10..y+10 of the
// buffer; channel 2: the buffer height.
__kernel void MP_calcPixelTestStripe(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int i = (y * (int)sizex + x) * 3;
    ushort m = 0;
    for (int d = -10; d <= 10; ++d) {
        int yy = clamp(y + d, 0, (int)sizey - 1);
        m = max(m, source[(yy * (int)sizex + x) * 3 + 1]);
    }
    dest[i] = (ushort)(y + params->y_offset);
    dest[i + 1] = m;
    dest[i + 2] = (ushort)sizey;
}

// The black/white point kernel under a name that is not CPU-only, so that the manager runs it
// on the device (the operator itself always runs on the CPU).
__kernel void MP_calcPixelTestBWPoint(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    MP_calcPixelbwpoint(sizex, sizey, source, dest, params);
}

// Left half a, right half b: the left half receives the layer blend of type p[0][0] with the
// opacity p[0][1] (as floats x 65535); the right half receives 0.
__kernel void MP_calcPixelTestLayer(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    int halfWidth = (int)sizex / 2;
    if (x >= (int)sizex || y >= (int)sizey) return;
    int i = (y * (int)sizex + x) * 3;
    if (x >= halfWidth) { dest[i] = dest[i + 1] = dest[i + 2] = 0; return; }
    float3 a = MP_tex2D16intNoClip(source, sizex, x, y);
    float3 b = MP_tex2D16intNoClip(source, sizex, x + halfWidth, y);
    MP_storePixel(dest, i, MP_calcLayerMethodOpacity(a, b, (int)params->p[0][0], params->p[0][1]));
}

// The local-region weight of parameter 3 in all channels.
__kernel void MP_calcPixelTestRegions(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    float w = MP_calcGeometryMethodOpacity(x, y, sizex, sizey, 3, params);
    MP_storePixel(dest, (y * (int)sizex + x) * 3, (float3)(w, w, w));
}

// The curve at x / (sizex - 1): channel 0 from the coefficients, channel 1 from the six points of
// parameter 1 (clamped), channel 2 unused.
__kernel void MP_calcPixelTestSpline(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    float t = (float)x / (float)(sizex - 1);
    STRUCTTYPE const float* c = params->p[1];
    float v1 = clamp(MP_cubicSplineFromCoefficients(t, params), 0.0f, 1.0f);
    float v2 = MP_cubicSpline(t, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9], c[11], 1);
    MP_storePixel(dest, (y * (int)sizex + x) * 3, (float3)(v1, v2, 0.0f));
}
)CL";

// Most tests run this kernel, because with the matrices of freshParams() its CPU driver and its
// device form agree within one 16-bit step per pass.
const char* const kCsc = "MP_calcPixelColorSpaceConversion";

// Pixels lie row by row with three interleaved u16 channels, so sample c of pixel (x, y) is px[(y
// * w + x) * 3 + c] and a pixel takes 6 bytes. The fill value of the constructor serves as a
// marker: a test can tell by it whether a destination was written.
struct Image {
    int w = 0, h = 0;
    std::vector<u16> px;
    Image() = default;
    // The cast comes first so that the whole product is computed in size_t and not in int.
    Image(int w_, int h_, u16 v = 0) : w(w_), h(h_), px((size_t)w_ * h_ * 3, v) {}
    u16* data() { return px.data(); }
};

// A photo-like image: smooth light falloff, sky gradient, hard edges, fine texture and noise,
// with clipped highlights and deep shadows.
Image photo(int w, int h) {
    Image img(w, h);
    // The fixed seed makes the noise the same on each call, so two calls with the same size give
    // equal images.
    u32 seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float fx = (float)x / (float)w, fy = (float)y / (float)h;
            // The falloff is 1.0 in the centre and lowest in the corners: at (0, 0) it is 1 - 0.6
            // * (0.25 + 0.25) = 0.7.
            const float vignette = 1.0f - 0.6f * ((fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f));
            // Cells of 97 x 61 pixels alternate like a chessboard: x = 96, y = 0 gives 0, and x =
            // 97, y = 0 gives 0.25. The odd cell sizes keep the edges away from the 256-column
            // groups and the 500-row stripes.
            const float edge = ((x / 97 + y / 61) & 1) ? 0.25f : 0.0f;
            const float texture = 0.08f * std::sin((float)x * 0.37f) * std::cos((float)y * 0.21f);
            // The unsigned product wraps modulo 2^32, which is well defined. The generator steps
            // once per pixel in row order, so changing the loop order would change the image.
            seed = seed * 1664525u + 1013904223u;
            // Bits 16 to 27 give 0..4095, which maps to a noise from -0.02 up to just below +0.02.
            const float noise = (float)((seed >> 16) & 0xFFF) / 4096.0f * 0.04f - 0.02f;
            const float base = vignette * (0.35f + 0.5f * fy) + edge + texture + noise;
            const float rgb[3] = {base * 1.1f + 0.05f * fx, base * 0.95f, base * (1.2f - fy) - 0.05f};
            for (int c = 0; c < 3; ++c) {
                // The clamp must come before the cast, since converting a float outside the u16
                // range is undefined. It also makes the clipped highlights and the black shadows.
                const float v = std::clamp(rgb[c], 0.0f, 1.0f);
                img.px[((size_t)y * w + x) * 3 + c] = (u16)(v * 65535.0f);
            }
        }
    }
    return img;
}

// The result is in 16-bit steps, over all three channels. The loop runs over the samples of a, so
// b must hold at least as many.
int maxDiff(const Image& a, const Image& b) {
    int m = 0;
    for (size_t i = 0; i < a.px.size(); ++i) m = std::max(m, std::abs((int)a.px[i] - (int)b.px[i]));
    return m;
}

// Matrices whose entries are multiples of 1/4 and 1/256, so that the fixed-point CPU driver and
// the float kernel compute the same products (a channel mixer and its partial inverse).
void mixerMatrices(Params* p) {
    const float m1[9] = {0.5f, 0.25f, 0.25f, 0.25f, 0.5f, 0.25f, 0.0f, 0.25f, 0.75f};
    // The entries here need the finer grid: -0.09375 is -24/256, which a fixed-point driver can
    // hold exactly, whereas a value such as 0.1 would be rounded and add a difference of its own.
    const float m2[9] = {1.5f, -0.5f, 0.0f, -0.25f, 1.25f, 0.0f, 0.0f, -0.09375f, 1.0f};
    for (int j = 0; j < 9; ++j) {
        p->p[3][j] = m1[j];
        p->p[4][j] = m2[j];
    }
}

// The matrices go in last, so that neither the clearing nor the settings can replace them. Tests
// that need other values change the returned copy.
Params freshParams() {
    Params p;
    MP_ClearParams(&p);
    MP_FillParamsFromSettings(&p);
    mixerMatrices(&p);
    return p;
}

// The manager, and with it the built program, is shared by the tests of this suite, because
// building is slow. The price is shared state: tests lower limits, force modes, raise the abort
// flag and arm failures, so SetUp puts these back before each test and a new setting that a test
// changes needs a reset too.
class OpenCL : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        MP_Init("", 8, 1920, 1080);
        manager = OpenCLManager::instance();
        // The extra source must be set before init(), which builds the program; later the test
        // kernels would be missing from it.
        manager->setExtraKernelSource(QByteArray(kTestKernels));
        // The order matters and the chain stops at the first failure: the library must be loaded
        // before the device can be asked for its limit, and init() refuses a mode whose limit is
        // 0.
        available = manager->loadLibrary() && manager->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                    MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > 0 &&
                    manager->init(MP_CALCMODE_OPENCL_CPU) == 0 && manager->isInitialised(MP_CALCMODE_OPENCL_CPU);
        // Keeps the device's own limit, since tests overwrite the setting to force stripes and
        // SetUp has to restore it.
        deviceBytes = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);
    }
    // The start-up tests further down build managers of their own and don't use this instance.
    static void TearDownTestSuite() { OpenCLManager::destroyInstance(); }

    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown still runs. That works
        // because manager is assigned even when no device is available.
        if (!available) GTEST_SKIP() << "no OpenCL CPU device";
        MP_UI_SetAbort(0);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceBytes);
        // With a GPU limit of 0 the kernels are expected on the CPU device, on which the log
        // checks for OCL_CPU rely.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetUnitKernelMultiplier(0.5f);
        MP_UI_SetMaxPixelPerKernelPack(8192);
        // The lines that name the kernel, the device and the way it ran are debug output. Without
        // this setting the log checks would find nothing.
        MP_UI_SetDebugOutput(1);
        MP_SetProgressSink(nullptr);
        for (u32& f : g_forceCpuFlags) f = 0;
        manager->clearInjectedFailures();
    }
    void TearDown() override {
        // Also cleared after the test, because the start-up tests don't run this fixture's SetUp
        // and would otherwise inherit a raised abort flag or a progress sink.
        MP_UI_SetAbort(0);
        MP_SetProgressSink(nullptr);
        manager->clearInjectedFailures();
    }

    // Runs a kernel through the entry and returns (result, stdout of the call).
    int run(const char* kernel, Image& src, Image& dst, Params p, unsigned char upload = 1,
            unsigned char download = 1, std::string* out = nullptr, int progressId = -1) {
        // GoogleTest allows one stdout capture at a time, so a caller must not have a capture open
        // when it calls run().
        CaptureStdout();
        // p is the function's own copy, so whatever the call writes into it doesn't reach the
        // caller. An upload of 0 continues from the image left on the device, and a download of 0
        // leaves the result there; the chain tests combine the two.
        const int r = manager->executeKernel(kernel, src.w, src.h, src.data(), dst.data(), 6, 6, &p, progressId, 0.0f,
                                             1.0f, upload, download);
        const std::string text = GetCapturedStdout();
        // The text replaces the old content of out, so a check after several runs sees the last
        // run that was given out.
        if (out) *out = text;
        return r;
    }
    // Runs the CPU driver in place, times passes in a row, each on the result of the one before.
    // This gives the expected image for a chain of as many links.
    Image cpuReference(const char* kernel, const Image& src, int times = 1) {
        Image dst = src;
        for (int i = 0; i < times; ++i) {
            // Fresh parameters for each pass keep anything the driver writes into them out of the
            // next one.
            Params p = freshParams();
            // EXPECT and not ASSERT, since the fatal form needs a function that returns void.
            EXPECT_EQ(MP_ExecuteKernelCPU(kernel, dst.w, dst.h, dst.data(), dst.data(), 6, 6, &p, -1, 0, 1), 0);
        }
        return dst;
    }

    static OpenCLManager* manager;
    static bool available;
    static double deviceBytes;
};
OpenCLManager* OpenCL::manager = nullptr;
bool OpenCL::available = false;
double OpenCL::deviceBytes = 0.0;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The striping decision compares the device's allocation limit with the image's bytes, so a
// small image with a small limit takes the same paths as a photo with a real device's limit:
// 640 x 1700 pixels (13.1 MB for source and result) against a 13 MB limit run in four stripes of
// 500 rows (the last one shorter), also for a kernel of radius 500; the whole image fits the
// device's own limit.
constexpr int kStripeW = 640, kStripeH = 1700;
// One image takes 640 x 1700 x 6 = 6,528,000 bytes and two take 13,056,000, only 56,000 above this
// limit. Eight rows fewer would already fit and the striped runs would silently become whole ones,
// so size and limit must be changed together.
constexpr double kStripeLimitBytes = 13.0e6;

TEST_F(OpenCL, ColorSpaceConversionMatchesCpuWholeAndStriped) {
    const Image src = photo(kStripeW, kStripeH);
    const Image reference = cpuReference(kCsc, src);
    ASSERT_GT(maxDiff(src, reference), 1000);  // the matrices change the image

    Image in = src, whole(kStripeW, kStripeH);
    std::string out;
    EXPECT_EQ(run(kCsc, in, whole, freshParams(), 1, 1, &out), 0);
    // The log line tells the paths apart: "komplett" is a run over the whole image, "zerlegt" one
    // in stripes. The brackets hold the margin in rows and the stripe height, here 1 and 500. The
    // pixel check alone would not do, because a fallback to the CPU gives matching pixels as well.
    EXPECT_TRUE(contains(out, "MP_calcPixelColorSpaceConversion/OCL_CPU/komplett(1,500),Err:0")) << out;
    EXPECT_LE(maxDiff(whole, reference), 1);

    // A device whose allocation limit holds stripes but not the whole image: 500-row stripes.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, kStripeLimitBytes);
    Image striped(kStripeW, kStripeH);
    EXPECT_EQ(run(kCsc, in, striped, freshParams(), 1, 1, &out), 0);
    EXPECT_TRUE(contains(out, "/OCL_CPU/zerlegt(1,500),Err:0")) << out;
    EXPECT_LE(maxDiff(striped, reference), 1);
    EXPECT_FALSE(contains(out, "ERROR"));

    // In place, striped.
    Image same = src;
    // Source and destination are one buffer, so the rows of a stripe must be read before results
    // are written over them.
    EXPECT_EQ(run(kCsc, same, same, freshParams(), 1, 1, &out), 0);
    EXPECT_TRUE(contains(out, "zerlegt")) << out;
    EXPECT_LE(maxDiff(same, reference), 1);
}

// The black/white point stretch on the device equals its CPU driver within one step, whole and
// striped; an empty or inverted range leaves the image unchanged on both.
TEST_F(OpenCL, BWPointMatchesCpuWholeAndStriped) {
    const char* const kBw = "MP_calcPixelTestBWPoint";
    Image src = photo(kStripeW, kStripeH);
    const struct {
        // The second range is only 0.002 wide, about 131 of 65535 steps, so the stretch is very
        // steep and enlarges small rounding differences. The last two are the empty and the
        // inverted range.
        float lo, hi;
    } ranges[] = {{0.1f, 0.8f}, {0.499f, 0.501f}, {0.5f, 0.5f}, {0.6f, 0.4f}};
    for (const auto& r : ranges) {
        Params p = freshParams();
        p.lummin = r.lo;
        p.lummax = r.hi;
        Image reference(kStripeW, kStripeH);
        // The driver takes its parameters by pointer, so it gets a copy and p stays as it was for
        // the device runs.
        Params q = p;
        ASSERT_EQ(MP_calcPixelbwpoint(kStripeW, kStripeH, src.data(), reference.data(), 6, 6, &q), 0);
        // Written as a negation so that equal bounds count as empty along with inverted ones.
        if (!(r.hi > r.lo)) {
            EXPECT_EQ(maxDiff(src, reference), 0);
        }

        // The previous round ended with the small limit, so the whole run needs the device's own
        // limit set again.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceBytes);
        Image whole(kStripeW, kStripeH);
        std::string out;
        EXPECT_EQ(run(kBw, src, whole, p, 1, 1, &out), 0);
        EXPECT_TRUE(contains(out, "MP_calcPixelTestBWPoint/OCL_CPU/komplett")) << out;
        EXPECT_LE(maxDiff(whole, reference), 1) << r.lo << ".." << r.hi;

        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, kStripeLimitBytes);
        Image striped(kStripeW, kStripeH);
        EXPECT_EQ(run(kBw, src, striped, p, 1, 1, &out), 0);
        EXPECT_TRUE(contains(out, "/OCL_CPU/zerlegt")) << out;
        EXPECT_LE(maxDiff(striped, reference), 1) << r.lo << ".." << r.hi;
    }
    // The operator itself is CPU-only: by its own name it runs its CPU driver.
    Params p = freshParams();
    p.lummin = 0.1f;
    p.lummax = 0.8f;
    Image cpu(kStripeW, kStripeH);
    std::string out;
    EXPECT_EQ(run("MP_calcPixelbwpoint", src, cpu, p, 1, 1, &out), 0);
    EXPECT_TRUE(contains(out, "MP_calcPixelbwpoint/CPU/komplett")) << out;
}

// The test kernel writes the stripe geometry into the image itself: the image row, a maximum that
// needs ten rows of margin on both sides, and the height of the buffer it saw. The host then works
// out the same three values for each row.
TEST_F(OpenCL, StripesCarryTheirMarginsAndOffsets) {
    // K = max(1, trunc(500 x 0.02)) = 10 for a kernel without radius entry.
    MP_UI_SetUnitKernelMultiplier(0.02f);
    // Room for stripes (the estimate takes the radius 500 of a kernel without entry) but not for
    // the whole 300 x 1700 image.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 6.0e6);
    // The image needs 300 x 1700 x 12 = 6,120,000 bytes for source and result, just above the
    // 6.0e6 limit. A stripe of 500 rows with 500 more on either side would need 5,400,000 and
    // fits.
    Image src(300, 1700);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) src.px[((size_t)y * src.w + x) * 3 + 1] = (u16)((y * 37 + x * 11) % 5003);
    Image dst(300, 1700);
    std::string out;
    EXPECT_EQ(run("MP_calcPixelTestStripe", src, dst, freshParams(), 1, 1, &out), 0);
    ASSERT_TRUE(contains(out, "MP_calcPixelTestStripe/OCL_CPU/zerlegt(10,500),Err:0")) << out;
    for (int y = 0; y < dst.h; ++y) {
        // Stripes from rows 0, 500, 1000 and 1500: 510, 520, 520 and 210 rows uploaded.
        const int bufferRows = y < 500 ? 510 : (y < 1500 ? 520 : 210);
        // Row 500 shows the bookkeeping: its stripe uploads rows 490 to 1009, which are 520 rows,
        // so the row is number 10 in the buffer and 10 + 490 gives 500 again. Every 37th column is
        // enough, as the geometry depends on the row alone.
        for (int x = 0; x < dst.w; x += 37) {
            const u16* px = &dst.px[((size_t)y * dst.w + x) * 3];
            u16 expectedMax = 0;
            for (int d = -10; d <= 10; ++d) {
                // The host clamps at the edges of the image, the kernel at the edges of its
                // buffer. The two agree only if the buffer holds ten real rows beyond the stripe:
                // row 499 needs rows up to 509, hence the 510 rows of the first stripe. Without
                // the margin the kernel would repeat its edge row.
                const int yy = std::clamp(y + d, 0, src.h - 1);
                expectedMax = std::max(expectedMax, src.px[((size_t)yy * src.w + x) * 3 + 1]);
            }
            ASSERT_EQ(px[0], y) << "row " << y;
            ASSERT_EQ(px[1], expectedMax) << "row " << y << " column " << x;
            ASSERT_EQ(px[2], bufferRows) << "row " << y;
        }
    }
}

TEST_F(OpenCL, PacksCoverEveryPixel) {
    // Width 1000: groups of 256 cover 768 columns, the last 232 run as a pack of their own.
    const Image src = photo(1000, 123);
    const Image reference = cpuReference(kCsc, src);
    // The destination starts at 0, so a pixel that no pack covers stays black and stands out
    // against the reference.
    Image in = src, dst(1000, 123);
    EXPECT_EQ(run(kCsc, in, dst, freshParams()), 0);
    EXPECT_LE(maxDiff(dst, reference), 1);
    // A pack bound below one row: every pack still covers at least one row.
    MP_UI_SetMaxPixelPerKernelPack(1);
    Image dst2(1000, 123);
    EXPECT_EQ(run(kCsc, in, dst2, freshParams()), 0);
    EXPECT_LE(maxDiff(dst2, reference), 1);
    // Narrow and one-row images.
    for (int w : {1, 3, 255, 257}) {
        // A width of 255 gives no full group of 256, and 257 gives one group with a single column
        // left over.
        const Image s = photo(w, 1);
        const Image r = cpuReference(kCsc, s);
        Image a = s, d(w, 1);
        EXPECT_EQ(run(kCsc, a, d, freshParams()), 0);
        EXPECT_LE(maxDiff(d, r), 1) << w;
    }
}

// Three links run on the device and only the first uploads and only the last downloads, so each
// link must take the result of the one before as its source.
TEST_F(OpenCL, SlotChainsKeepTheImageOnTheDevice) {
    const Image src = photo(700, 500);
    const Image reference = cpuReference(kCsc, src, 3);
    Image a = src, b(700, 500, 9);
    std::string out;
    EXPECT_EQ(run(kCsc, a, b, freshParams(), 1, 0), 0);
    EXPECT_EQ(b.px[0], 9);  // nothing read back yet
    // Image a still holds the unchanged photo. If this link uploaded it again, the chain would
    // lose a pass and miss the three-pass reference.
    EXPECT_EQ(run(kCsc, a, b, freshParams(), 0, 0), 0);
    EXPECT_EQ(run(kCsc, a, b, freshParams(), 0, 1, &out), 0);
    EXPECT_TRUE(contains(out, "OCL_CPU/komplett")) << out;
    // Each link may add one step of rounding difference, hence 3 for three links.
    EXPECT_LE(maxDiff(b, reference), 3);
}

TEST_F(OpenCL, ChainSurvivesAFallbackAndAHostStep) {
    const Image src = photo(640, 480);
    const Image reference = cpuReference(kCsc, src, 4);
    Image img = src;
    std::string out;
    // Nothing is downloaded, so img in host memory is still the original photo while the current
    // image is on the device. The next links depend on this difference.
    EXPECT_EQ(run(kCsc, img, img, freshParams(), 1, 0), 0);
    // The second link fails on the device: its CPU run must start from the image on the device.
    manager->injectFailure("clEnqueueNDRangeKernel", -5);
    EXPECT_EQ(run(kCsc, img, img, freshParams(), 0, 0, &out), 0);
    EXPECT_TRUE(contains(out, "ERROR checkErr: clEnqueueNDRangeKernel (-5)")) << out;
    manager->clearInjectedFailures();
    // The third link is forced to the CPU although the caller expects the device.
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    EXPECT_EQ(run(kCsc, img, img, freshParams(), 0, 0, &out), 0);
    EXPECT_TRUE(contains(out, "/CPU/komplett")) << out;
    // The last link may use the device again. It passes upload 0, although the latest result came
    // from a CPU run, so the manager itself has to see that the device gets that result.
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    // The last link downloads.
    EXPECT_EQ(run(kCsc, img, img, freshParams(), 0, 1), 0);
    EXPECT_LE(maxDiff(img, reference), 4);
}

TEST_F(OpenCL, SlotsOfAnotherSizeAreNotReused) {
    Image big = photo(700, 700), out700(700, 700);
    EXPECT_EQ(run(kCsc, big, out700, freshParams(), 1, 0), 0);
    const Image small = photo(500, 500);
    const Image reference = cpuReference(kCsc, small);
    Image s = small, d(500, 500);
    // The call claims that its source is already on the device, but what lies there is a 700 x 700
    // image. That buffer would be large enough for 500 x 500 pixels, so the dimensions have to be
    // compared and not just the capacity; on a mismatch the source must be uploaded after all.
    EXPECT_EQ(run(kCsc, s, d, freshParams(), 0, 1), 0);
    EXPECT_LE(maxDiff(d, reference), 1);
}

// One failure to provoke and the log line it must leave. The line is listed separately because it
// can't be built from the call name: a failing clGetDeviceInfo is logged under the value that was
// asked for.
struct Injection {
    const char* call;
    int code;
    // The number of calls that go through before the failure, so that a later call of a run can be
    // hit, such as the third clSetKernelArg with a skip of 2.
    int skip;
    const char* line;
};

TEST_F(OpenCL, InjectedFailuresEndInTheCpuResult) {
    const Image src = photo(1200, 1300);
    const Image reference = cpuReference(kCsc, src);
    const Injection cases[] = {
        {"clEnqueueNDRangeKernel", -5, 0, "ERROR checkErr: clEnqueueNDRangeKernel (-5)"},
        {"clCreateKernel", -46, 0, "ERROR checkErr: clCreateKernel (-46)"},
        {"clCreateBuffer", -4, 0, "ERROR checkErr: clCreateBuffer (-4)"},
        {"clEnqueueWriteBuffer", -5, 1, "ERROR checkErr: clEnqueueWriteBuffer (-5)"},
        {"clEnqueueReadBuffer", -5, 0, "ERROR checkErr: clEnqueueReadBuffer (-5)"},
        {"clFlush", -36, 0, "ERROR checkErr: clFlush (-36)"},
        {"clSetKernelArg", -49, 2, "ERROR checkErr: clSetKernelArg (-49)"},
        {"clGetDeviceInfo", -30, 0, "ERROR checkErr: max_work_item_dimensions (-30)"},
    };
    for (bool striped : {false, true}) {
        // Source and result take 1200 x 1300 x 12 = 18,720,000 bytes, more than the 12,582,912 of
        // the small limit, so the second round runs in stripes.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, striped ? 12.0 * 1048576.0 : deviceBytes);
        for (const Injection& c : cases) {
            // Clears the failure of the previous case first, so that only the listed one is armed.
            manager->clearInjectedFailures();
            manager->injectFailure(c.call, c.code, c.skip);
            Image in = src, dst(src.w, src.h, 3);
            std::string out;
            EXPECT_EQ(run(kCsc, in, dst, freshParams(), 1, 1, &out), 0) << c.call;
            EXPECT_TRUE(contains(out, c.line)) << c.call << "\n" << out;
            EXPECT_TRUE(contains(out, "/CPU/komplett(1,500),Err:0")) << c.call << "\n" << out;
            // Compared for equality and not within one step: after a failure the whole image must
            // come from the CPU driver, with no device rows left in it.
            EXPECT_EQ(dst.px, reference.px) << c.call << (striped ? " striped" : " whole");
        }
    }
    // A failure in a later stripe: the CPU computes the whole image again.
    manager->clearInjectedFailures();
    // Two enqueue calls succeed before the third fails, so the device has already done part of the
    // work, and none of it may stay in the result.
    manager->injectFailure("clEnqueueNDRangeKernel", -5, 2);
    Image in = src, dst(src.w, src.h, 3);
    std::string out;
    EXPECT_EQ(run(kCsc, in, dst, freshParams(), 1, 1, &out), 0);
    EXPECT_TRUE(contains(out, "ERROR checkErr: clEnqueueNDRangeKernel (-5)")) << out;
    EXPECT_EQ(dst.px, reference.px);
}

TEST_F(OpenCL, EntryPointLostAfterStartFallsBackToCpu) {
    const Image src = photo(300, 200);
    const Image reference = cpuReference(kCsc, src);
    manager->pretendMissingEntryPoint("clEnqueueNDRangeKernel");
    Image in = src, dst(300, 200);
    std::string out;
    EXPECT_EQ(run(kCsc, in, dst, freshParams(), 1, 1, &out), 0);
    // This error code is not given by the test: the manager itself reports it for a call whose
    // entry point is missing.
    EXPECT_TRUE(contains(out, "ERROR checkErr: clEnqueueNDRangeKernel (-59)")) << out;
    EXPECT_EQ(dst.px, reference.px);
    manager->clearInjectedFailures();
    CaptureStdout();
    // Loading again looks the entry points up anew. The manager is shared, so without this step
    // the gap could reach the tests that follow. The captured text is dropped, but the capture has
    // to be closed before run() opens its own.
    EXPECT_TRUE(manager->loadLibrary());
    GetCapturedStdout();
    Image again(300, 200);
    EXPECT_EQ(run(kCsc, in, again, freshParams(), 1, 1, &out), 0);
    EXPECT_TRUE(contains(out, "OCL_CPU")) << out;
}

TEST_F(OpenCL, KernelMissingFromTheProgramRunsOnCpu) {
    // A kernel that the device program does not hold (the merge kernels have CPU drivers only):
    // the device refuses it and the CPU driver does the work.
    Image src = photo(64, 64), dst(64, 64, 5);
    std::string out;
    Params p = freshParams();
    EXPECT_EQ(run("MP_calcPixelHDRlinear", src, dst, p, 1, 1, &out), MP_SUCCESS) << out;
    // The refusal is logged as an error although the call returns success, because the return
    // value is that of the driver that finished the work.
    EXPECT_TRUE(contains(out, "ERROR checkErr: clCreateKernel")) << out;
    EXPECT_TRUE(contains(out, "/CPU/komplett")) << out;
}

TEST_F(OpenCL, AbortLeavesTheDestination) {
    Image src = photo(800, 1600), dst(800, 1600, 77);
    MP_UI_SetAbort(1);
    // An abort is not a failure: it must come back as MP_ABORTED and must not start the CPU
    // fallback, which would fill dst.
    EXPECT_EQ(run(kCsc, src, dst, freshParams()), MP_ABORTED);
    // ASSERT stops at the first changed sample; EXPECT could report millions of them.
    for (u16 v : dst.px) ASSERT_EQ(v, 77);
    MP_UI_SetAbort(0);
    // Abort raised after the first stripe (from the progress hook): nothing reaches dst.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 8.0 * 1048576.0);
    // The limit set above is 8,388,608 bytes and the images take 800 x 1600 x 12 = 15,360,000, so
    // the run is striped and the hook can raise the flag between stripes. The call below passes a
    // progress id of 3 in place of the default -1, as the abort depends on progress being
    // reported.
    MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
    std::string out;
    EXPECT_EQ(run(kCsc, src, dst, freshParams(), 1, 1, &out, 3), MP_ABORTED);
    for (u16 v : dst.px) ASSERT_EQ(v, 77);
    EXPECT_FALSE(contains(out, "ERROR")) << out;
}

TEST_F(OpenCL, LayerBlendMatchesTheCpuBlendModes) {
    const int n = 512, h = 16;
    // The left half holds pixel a and the right half pixel b of each pair, n columns apart, which
    // is how the test kernel reads them. That makes 512 x 16 = 8192 random pairs for each mode and
    // opacity.
    Image src(2 * n, h);
    u32 seed = 99;
    for (auto& v : src.px) {
        seed = seed * 1664525u + 1013904223u;
        v = (u16)(seed >> 16);
    }
    std::vector<int> modes;
    for (int m = 0; m <= 85; ++m) modes.push_back(m);
    for (int mode : modes) {
        for (float opacity : {1.0f, 0.6f}) {
            Params p = freshParams();
            p.p[0][0] = (float)mode;
            p.p[0][1] = opacity;
            p.width = src.w;
            p.height = src.h;
            Image dst(2 * n, h);
            CaptureStdout();
            const int r = manager->executeKernelComplete("MP_calcPixelTestLayer", src.w, src.h, src.data(),
                                                         dst.data(), 6, 6, &p, -1, 0, 1, 1, 1);
            GetCapturedStdout();
            ASSERT_EQ(r, 0);
            // far counts channel samples that are more than two steps off and decides the test;
            // worst only helps to read a failure. The three samples allowed are out of 8192 x 3 =
            // 24,576.
            int worst = 0, far = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < n; ++x) {
                    float a[3], b[3], o[3];
                    for (int c = 0; c < 3; ++c) {
                        a[c] = src.px[((size_t)y * src.w + x) * 3 + c] * MP_U16_TO_F;
                        b[c] = src.px[((size_t)y * src.w + x + n) * 3 + c] * MP_U16_TO_F;
                    }
                    MP_BlendPixelWithOpacity(o, a, b, mode, opacity);
                    for (int c = 0; c < 3; ++c) {
                        const int d = std::abs((int)(o[c] * 65535.0f) - (int)dst.px[((size_t)y * src.w + x) * 3 + c]);
                        worst = std::max(worst, d);
                        far += d > 2;
                    }
                }
            }
            // Both sides compute the same formulas in single precision; a rare sample next to a
            // threshold of the piecewise modes may fall on the other side.
            EXPECT_LE(far, 3) << "mode " << mode << " opacity " << opacity << " worst " << worst;
        }
    }
}

TEST_F(OpenCL, RegionWeightsMatchTheCpuRegions) {
    const int w = 400, h = 300;
    Image src(w, h);
    for (int panorama : {0, 1}) {
        Params p = freshParams();
        const float sets[3][8] = {
            {1, 0.2f, 0.3f, 0.5f, 0.4f, 0.9f, 0.3f, 0.4f},
            {1, 0.15f, 0.15f, 0.2f, 0.8f, 1.0f, 0.02f, 0.7f},
            {2, 0.1f, 0.2f, 0.7f, 0.5f, 0.6f, 0.35f, 0.45f},
        };
        // The sets go into slots 0, 4 and 9 of parameter 3, eight values each, so the last one
        // fills entries 72 to 79. The gaps check that both sides walk over slots in between, and
        // geometry_needed must be 10 for slot 9 to count.
        const int at[3] = {0, 4, 9};
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 8; ++k) p.p[3][8 * at[s] + k] = sets[s][k];
        p.geometry_needed = 10;
        p.width = w;
        p.height = h;
        p.panoramamode = panorama;
        MP_UI_SetPanoramaMode(panorama);
        // The CPU weights need a preparation step that works on the parameters it is given. It
        // gets a copy, so the device receives the plain values.
        Params cpu = p;
        ASSERT_EQ(MP_PrepareGeometrySets(w, h, 3, &cpu), 0);
        Image dst(w, h);
        CaptureStdout();
        ASSERT_EQ(manager->executeKernelComplete("MP_calcPixelTestRegions", w, h, src.data(), dst.data(), 6, 6, &p, -1,
                                                 0, 1, 1, 1),
                  0);
        GetCapturedStdout();
        double sum = 0;
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float wc = MP_CalcGeometryMethodOpacity(x, y, w, h, 3, &cpu);
                // The kernel writes the weight to all three channels, so comparing the first is
                // enough.
                const int d = std::abs((int)(wc * 65535.0f) - (int)dst.px[((size_t)y * w + x) * 3]);
                worst = std::max(worst, d);
                sum += d;
            }
        // The CPU reads its falloff from a table of 16384 steps; the device computes it.
        EXPECT_LT(sum / (w * h), 4.0) << "panorama " << panorama;
        // A single pixel may be off by up to 399 steps, about 0.6 percent of the range, while the
        // mean above must stay below 4 steps, so larger differences can only be rare.
        EXPECT_LT(worst, 400) << "panorama " << panorama;
        // SetUp does not reset this setting, so the test puts it back itself.
        MP_UI_SetPanoramaMode(0);
    }
}

TEST_F(OpenCL, SplineMatchesTheCpuCurve) {
    // With 1001 columns t moves in steps of 0.001, so the samples also fall on the curve points:
    // column 200 is t = 0.2 and column 450 is t = 0.45.
    const int w = 1001;
    Image src(w, 1);
    Params p = freshParams();
    const float pts[12] = {0, 0.05f, 0.2f, 0.35f, 0.45f, 0.4f, 0.6f, 0.75f, 0.85f, 0.8f, 1, 0.97f};
    // The points are stored as x, y pairs for the form that works from the points; the call below
    // adds the coefficients for the other form. Both must be in p before the kernel runs.
    for (int i = 0; i < 12; ++i) p.p[1][i] = pts[i];
    MP_cubicSplineCoefficients(pts[0], pts[2], pts[4], pts[6], pts[8], pts[10], pts[1], pts[3], pts[5], pts[7], pts[9],
                               pts[11], &p);
    Image dst(w, 1);
    CaptureStdout();
    ASSERT_EQ(manager->executeKernelComplete("MP_calcPixelTestSpline", w, 1, src.data(), dst.data(), 6, 6, &p, -1, 0,
                                             1, 1, 1),
              0);
    GetCapturedStdout();
    for (int x = 0; x < w; ++x) {
        const float t = (float)x / (float)(w - 1);
        // Clamped here because the kernel clamps this form before it stores it; the form from the
        // points is asked to clamp by its last argument.
        const float c1 = std::clamp(MP_cubicSplineFromCoefficients(t, &p), 0.0f, 1.0f);
        const float c2 = MP_cubicSpline(t, pts[0], pts[2], pts[4], pts[6], pts[8], pts[10], pts[1], pts[3], pts[5],
                                        pts[7], pts[9], pts[11], 1);
        EXPECT_LE(std::abs((int)(c1 * 65535.0f) - (int)dst.px[(size_t)x * 3]), 2) << x;
        EXPECT_LE(std::abs((int)(c2 * 65535.0f) - (int)dst.px[(size_t)x * 3 + 1]), 2) << x;
    }
}

// --- Without a usable OpenCL -----------------------------------------------------------------

TEST(OpenCLStartUp, MissingLibraryLeavesEverythingOnTheCpu) {
    MP_Init("", 4, 1920, 1080);
    MP_UI_SetDebugOutput(1);  // the timing lines are debug output
    // A manager of its own, so that a failed start leaves the shared instance alone.
    OpenCLManager m;
    m.setLibraryName("LumoraNoSuchOpenCLLibrary");
    CaptureStdout();
    EXPECT_FALSE(m.startUp());
    std::string out = GetCapturedStdout();
    EXPECT_TRUE(contains(out, "OpenCL.dll could not be loaded")) << out;
    // A failed start-up has to leave this state behind: the CPU is forced and both device limits
    // are 0, so later kernel calls don't try a device.
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_CPU);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), 0.0);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0.0);

    Image src = photo(300, 700), dst(300, 700);
    Params p = freshParams();
    Image reference = src;
    Params q = p;
    ASSERT_EQ(MP_calcPixelColorSpaceConversion(300, 700, reference.data(), reference.data(), 6, 6, &q), 0);
    CaptureStdout();
    EXPECT_EQ(m.executeKernel(kCsc, 300, 700, src.data(), dst.data(), 6, 6, &p, -1, 0, 1, 1, 1), 0);
    out = GetCapturedStdout();
    EXPECT_TRUE(contains(out, "MP_calcPixelColorSpaceConversion/CPU/komplett")) << out;
    // Both images come from the same CPU driver, so they must be equal bit for bit.
    EXPECT_EQ(dst.px, reference.px);
}

TEST(OpenCLStartUp, MissingEntryPointStopsLoading) {
    MP_Init("", 4, 1920, 1080);
    MP_UI_SetDebugOutput(1);  // the timing lines are debug output
    OpenCLManager m;
    m.pretendMissingEntryPoint("clFlush");
    CaptureStdout();
    const bool loaded = m.loadLibrary();
    const std::string out = GetCapturedStdout();
    // This check must come before the others: without a library loaded is false as well, but for
    // another reason, and the lines about entry points are missing.
    if (contains(out, "could not be loaded")) GTEST_SKIP() << "no OpenCL library";
    EXPECT_FALSE(loaded);
    // The entry points are looked up in a fixed order and the search ends at the first one
    // missing. clReleaseKernel comes before clFlush and is reported as found; clFinish comes after
    // it and must not appear at all.
    EXPECT_TRUE(contains(out, "SUCCESS checkFuncPtr: clReleaseKernel")) << out;
    EXPECT_TRUE(contains(out, "ERROR checkFuncPtr: clFlush")) << out;
    EXPECT_FALSE(contains(out, "clFinish")) << out;
    // Start-up then stays on the CPU, and kernels give the CPU result.
    m.clearInjectedFailures();
    m.pretendMissingEntryPoint("clBuildProgram");
    CaptureStdout();
    EXPECT_FALSE(m.startUp());
    GetCapturedStdout();
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_CPU);
    Image src = photo(64, 48), dst(64, 48);
    Params p = freshParams();
    Image reference = src;
    Params q = p;
    ASSERT_EQ(MP_calcPixelColorSpaceConversion(64, 48, reference.data(), reference.data(), 6, 6, &q), 0);
    CaptureStdout();
    EXPECT_EQ(m.executeKernel(kCsc, 64, 48, src.data(), dst.data(), 6, 6, &p, -1, 0, 1, 1, 1), 0);
    GetCapturedStdout();
    EXPECT_EQ(dst.px, reference.px);
}

TEST(OpenCLStartUp, FailingBuildFallsBackToCpu) {
    MP_Init("", 4, 1920, 1080);
    MP_UI_SetDebugOutput(1);  // the timing lines are debug output
    // The first round makes the build call itself fail, the second gives the compiler source that
    // it can't parse. Both must end in the same CPU fallback.
    for (bool injected : {true, false}) {
        OpenCLManager m;
        CaptureStdout();
        bool ok = m.loadLibrary() && m.setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                  MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > 0;
        // The capture is closed before the possible skip, because a capture left open would break
        // the next test that starts one.
        std::string out = GetCapturedStdout();
        if (!ok) GTEST_SKIP() << "no OpenCL CPU device";
        if (injected)
            m.injectFailure("clBuildProgram", -11);
        else
            m.setExtraKernelSource("\n__kernel void broken( { this is not OpenCL C }\n");
        CaptureStdout();
        EXPECT_EQ(m.init(MP_CALCMODE_OPENCL_CPU), 0);  // a CPU-device build error does not fail init
        out = GetCapturedStdout();
        EXPECT_TRUE(contains(out, "ERROR checkBuildErr: clBuildProgram (")) << out;
        // A build log with compiler messages is expected only where the compiler really ran into
        // an error; the injected failure has none to offer.
        if (!injected) {
            EXPECT_TRUE(contains(out, "error")) << "the build log follows:\n" << out;
        }

        Image src = photo(320, 240), dst(320, 240);
        Params p = freshParams();
        Image reference = src;
        Params q = p;
        ASSERT_EQ(MP_calcPixelColorSpaceConversion(320, 240, reference.data(), reference.data(), 6, 6, &q), 0);
        // Other start-up tests leave the CPU forced. It is released here so that the call really
        // tries the device and fails at clCreateKernel, for want of a built program, before the
        // CPU driver takes over.
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        CaptureStdout();
        EXPECT_EQ(m.executeKernel(kCsc, 320, 240, src.data(), dst.data(), 6, 6, &p, -1, 0, 1, 1, 1), 0);
        out = GetCapturedStdout();
        EXPECT_TRUE(contains(out, "ERROR checkErr: clCreateKernel (")) << out;
        EXPECT_TRUE(contains(out, "/CPU/komplett")) << out;
        EXPECT_EQ(dst.px, reference.px);
    }
}

TEST(OpenCLStartUp, InOrderQueueAndUnusableMode) {
    MP_Init("", 4, 1920, 1080);
    MP_UI_SetDebugOutput(1);  // the timing lines are debug output
    OpenCLManager m;
    CaptureStdout();
    const bool ok = m.loadLibrary() && m.setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                    MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > 0;
    GetCapturedStdout();
    if (!ok) GTEST_SKIP() << "no OpenCL CPU device";
    // Saved because the next step sets the limit to 0, and the queue test after it needs the real
    // value.
    const double size = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);

    // A mode whose allocation size is 0 is not initialised.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
    CaptureStdout();
    EXPECT_EQ(m.init(MP_CALCMODE_OPENCL_CPU), -1);
    GetCapturedStdout();
    EXPECT_FALSE(m.isInitialised(MP_CALCMODE_OPENCL_CPU));
    // MP_CALCMODE_NONE names no device, so it is refused in the same way.
    EXPECT_EQ(m.init(MP_CALCMODE_NONE), -1);

    // A driver that refuses out-of-order queues gets an in-order one; kernels run on it.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, size);
    // The last argument limits the failure to one call: the first attempt to create a queue is
    // refused and the second succeeds. The log must then show the repeated call but no error, as
    // this refusal is an expected case.
    m.injectFailure("clCreateCommandQueue", -35, 0, 1);
    CaptureStdout();
    EXPECT_EQ(m.init(MP_CALCMODE_OPENCL_CPU), 0);
    std::string out = GetCapturedStdout();
    EXPECT_TRUE(contains(out, "call clCreateCommandQueue(cpu_context, devices[0], command_queue_properties, &err)"))
        << out;
    EXPECT_FALSE(contains(out, "ERROR")) << out;
    EXPECT_TRUE(m.isInitialised(MP_CALCMODE_OPENCL_CPU));
    Image src = photo(256, 128), dst(256, 128);
    Image reference = src;
    Params p = freshParams(), q = p;
    ASSERT_EQ(MP_calcPixelColorSpaceConversion(256, 128, reference.data(), reference.data(), 6, 6, &q), 0);
    CaptureStdout();
    EXPECT_EQ(m.executeKernel(kCsc, 256, 128, src.data(), dst.data(), 6, 6, &p, -1, 0, 1, 1, 1), 0);
    out = GetCapturedStdout();
    EXPECT_TRUE(contains(out, "/OCL_CPU/komplett")) << out;
    EXPECT_LE(maxDiff(dst, reference), 1);
}

TEST(OpenCLStartUp, NoGpuMeansCpuMode) {
    MP_Init("", 4, 1920, 1080);
    MP_UI_SetDebugOutput(1);  // the timing lines are debug output
    OpenCLManager m;
    // Start-up gets a settings folder below the test's temporary directory, which keeps the test
    // away from the user's own settings.
    m.setSettingsFolder(QString::fromUtf8(testing::TempDir().c_str()) + "/lumora-startup");
    CaptureStdout();
    const bool gpu = m.startUp();
    GetCapturedStdout();
    // With a GPU present start-up may choose it, and the checks below, which describe a machine
    // without one, would not apply.
    if (gpu) GTEST_SKIP() << "this machine has an OpenCL GPU";
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_CPU);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0.0);
}

}  // namespace
