// The exposure kernels, the colour and tone point filters, RAW geometry and the de-noise and
// channel-smoothing family at their catalogue defaults on 24 MP and 2 MP images, on one thread
// and on all threads, beside a multi-threaded copy of the same buffer (MP_MT_CopyRGB48). A point
// filter should cost at most twice the copy. BM_PointFrameIdentity is the point filter frame
// itself: a filter whose eight-lane arithmetic gives back its input, run through the same entry,
// band split and sixteen-pixel rows as the filters, so that a filter's cost above it is its own.
//
// Arguments of each run: image (0 = 24 MP, 1 = 2 MP), threads (1 or all).
#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <cstring>
#include <vector>

#include "filter_bench.h"
#include "filters/enhance/mp_point_wide.h"
#include "framework/mp_frame.h"
#include "mp_engine.h"

namespace {

using namespace filterbench;
FILTER_BENCH_COPY_BASELINE()

// The frame's identity: each pixel written as read, through MP_RunPointFilter's simple worker and
// MP_PointLaneRowsBy (on processors with AVX2), the last pixels of a band copied.
void identityWorker(TaskFuncParams job);
struct IdentityPoint : MP_PointFilterDefaults {
    static constexpr int comboSlot = 2, geometrySlot = 3;
    static constexpr MP_TaskFunc simpleWorker = identityWorker;
    static int prepare(MP_FilterJobContext&, Params*, void*) { return MP_SUCCESS; }
    static void effect(const MP_FilterJobContext&, const float s[3], const u16*, float f[3]) {
        for (int k = 0; k < 3; ++k) f[k] = s[k];
    }
    static void chunk(const MP_FilterJobContext&, const u16* in, u16* out, int n) {
        std::memcpy(out, in, (size_t)n * 3 * sizeof(u16));
    }
};
struct IdentityLanes {
    MP_AVX2 explicit IdentityLanes(const MP_FilterJobContext&) {}
    MP_AVX2 void operator()(MP_PointLaneI r, MP_PointLaneI g, MP_PointLaneI b, MP_PointLaneI o[3]) const {
        o[0] = r;
        o[1] = g;
        o[2] = b;
    }
};
void identityWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    if (MP_PointUseAVX2()) MP_PointLaneRowsBy<IdentityPoint, IdentityLanes>(c, job.ystart, job.yend);
    else MP_PointChunkWorker<IdentityPoint>(job);
}
int identityDriver(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return MP_RunPointFilter<IdentityPoint>(width, height, src, dst, params);
}
FILTER_BENCH(PointFrameIdentity, identityDriver, (combo(&p, 2)))


FILTER_BENCH(SyntheticExposePicture, MP_calcPixelSyntheticExposePicture, (p.p[0][0] = 0.7f))
FILTER_BENCH(ReExposePicture, MP_calcPixelReExposePicture, (p.p[0][0] = 0.5f, p.p[1][0] = 0.7f))
// The slider's middle and equal re-exposure settings (a gain, or an exponent, of exactly 1).
FILTER_BENCH(SyntheticExposeMiddle, MP_calcPixelSyntheticExposePicture, (p.p[0][0] = 0.5f))
FILTER_BENCH(ReExposeEqual, MP_calcPixelReExposePicture, (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f))
FILTER_BENCH(ColorMix, MP_calcPixelColorMix,
             (p.p[0][0] = 0.5f, p.p[1][2] = 0.9f, p.p[1][3] = 0.7f, p.p[1][4] = 0.3f, combo(&p, 2)))
FILTER_BENCH(ColorTemperature, MP_calcPixelColorTemperature, (p.p[0][0] = 0.6f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(ColorFilter, MP_calcPixelColorFilter, (p.p[1][0] = 0.3f, combo(&p, 3)))
FILTER_BENCH(Greyscale, MP_calcPixelGreyscale, ({
                 for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f;
                 combo(&p, 6);
             }))
FILTER_BENCH(OriginalBlend, MP_calcPixelOriginalBlend, (p.p[0][0] = 0.7f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(ColorTint, MP_calcPixelColorTint, (p.p[0][0] = 0.1f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(ColorLightShadow, MP_calcPixelColorLightShadow, (p.p[0][0] = p.p[1][0] = 0.5f, combo(&p, 2)))
FILTER_BENCH(BalanceShadowLight, MP_calcPixelBalanceShadowLight, (p.p[0][0] = p.p[1][0] = 0.5f, combo(&p, 2)))
FILTER_BENCH(BalanceRGBShadowLight, MP_calcPixelBalanceRGBShadowLight, ({
                 for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f;
                 combo(&p, 6);
             }))
FILTER_BENCH(WeighedRGB, MP_calcPixelWeighedRGB, (p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.05f, combo(&p, 3)))
FILTER_BENCH(DeNoiseMedian, MP_calcPixelDeNoiseMedian, (p.p[0][0] = 0.5f, flatCurve(&p, 1), combo(&p, 2)))

FILTER_BENCH(RAWGeometry, MP_calcPixelRAWGeometry, ({
                 for (int k : {0, 1, 2, 3, 5}) p.p[k][0] = 0.5f;
                 p.p[6][0] = p.p[6][1] = p.p[7][0] = p.p[7][1] = 0.5f;
                 for (int i = 0; i < 4; ++i) p.p[9][i] = 0.5f;
                 p.p[3][0] = 0.6f;
                 p.p[8][0] = 1.0f;
             }))
FILTER_BENCH(DeNoiseVariance, MP_calcPixelDeNoiseVariance,
             (p.p[0][0] = 0.2f, p.p[1][0] = 0.25f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 5)))
// The variance de-noise at its largest disc (radius 25, every pixel sampled by its definition).
FILTER_BENCH(DeNoiseVarianceRadius25, MP_calcPixelDeNoiseVariance,
             (p.p[0][0] = 1.0f, p.p[1][0] = 0.25f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 25)))
FILTER_BENCH(DeNoiseIterative, MP_calcPixelDeNoiseIterative,
             (p.p[0][0] = 0.2f, p.p[1][0] = 0.334f, p.p[2][0] = 0.25f, flatCurve(&p, 3), combo(&p, 4),
              kernelRows(&p, 5)))
FILTER_BENCH(DeNoiseGapfill, MP_calcPixelDeNoiseGapfill,
             (p.p[0][0] = 0.25f, p.p[1][0] = 0.3f, flatCurve(&p, 3), combo(&p, 4)))
FILTER_BENCH(DeNoiseBanding, MP_calcPixelDeNoiseBanding,
             (p.p[0][0] = 1.0f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 250)))
FILTER_BENCH(DeNoiseColor, MP_calcPixelDeNoiseColor,
             (p.p[0][0] = 1.0f, p.p[1][0] = 1.0f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 8)))
FILTER_BENCH(ColorClouds, MP_calcPixelColorClouds,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 125)))
FILTER_BENCH(ColorSmooth, MP_calcPixelColorSmooth,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f, combo(&p, 3),
              kernelRows(&p, 125)))
// The sampled hue smoothing at a small and the largest slider radius (the rows and the step both
// follow the slider): the sample step grows with the radius.
FILTER_BENCH(ColorSmoothRadius01, MP_calcPixelColorSmooth,
             (radius(&p, 0.1f), p.p[1][0] = 0.5f, p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f, combo(&p, 3)))
FILTER_BENCH(ColorSmoothRadius10, MP_calcPixelColorSmooth,
             (radius(&p, 1.0f), p.p[1][0] = 0.5f, p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f, combo(&p, 3)))
FILTER_BENCH(ChannelSmooth, MP_calcPixelChannelSmooth,
             (p.p[0][0] = 0.5f, p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f, combo(&p, 4), kernelRows(&p, 125)))
FILTER_BENCH(VeilingGlare, MP_calcPixelVeilingGlare,
             (p.p[0][0] = 0.75f, p.p[1][0] = 0.5f, flatCurve(&p, 2), combo(&p, 3), kernelRows(&p, 187)))
FILTER_BENCH(NeonLight, MP_calcPixelNeonLight,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][0] = 0.1f, p.p[3][2] = 1.0f, p.p[3][3] = p.p[3][4] = 0.2f,
              combo(&p, 4)))
FILTER_BENCH(ChromaticAberration, MP_calcPixelChromaticAberration,
             (p.p[0][0] = 0.4f, p.p[1][0] = 0.5f, combo(&p, 2), kernelRows(&p, 6)))

}  // namespace

BENCHMARK_MAIN();
