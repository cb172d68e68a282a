// Helpers of the filter driver tests: a driver run on a copy of a record, the generic checks
// every driver must pass (1 thread = 8 threads, in place = two buffers, abort and errors leave
// the destination untouched).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../image_test_util.h"
#include "mp_engine.h"

using FilterDriver = int (*)(int, int, u16*, u16*, int, int, Params*);

inline Params FilterParams() {
    Params p;
    MP_ClearParams(&p);
    p.loopstep = 1;
    p.lumr = 0.2125f;
    p.lumg = 0.7154f;
    p.lumb = 0.0721f;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 4.0f;
    p.cpu_loopstep_mulitplier = 8.0f;
    p.unit_kernel_multiplier = 0.5f;
    return p;
}

// Runs the driver on a copy of the record (regions are rewritten by each run) into a separate
// destination filled with `fill`; returns the destination, the result in *rc.
inline std::vector<u16> RunDriver(FilterDriver d, int w, int h, const std::vector<u16>& src,
                                  const Params& p, int* rc = nullptr, u16 fill = 7) {
    std::vector<u16> in = src;
    std::vector<u16> out(src.size(), fill);
    Params q = p;
    const int r = d(w, h, in.data(), out.data(), 6, 6, &q);
    if (rc) *rc = r;
    EXPECT_EQ(in, src) << "the source must not change";
    return out;
}

inline std::vector<u16> RunDriverInPlace(FilterDriver d, int w, int h, const std::vector<u16>& src,
                                         const Params& p) {
    std::vector<u16> img = src;
    Params q = p;
    EXPECT_EQ(d(w, h, img.data(), img.data(), 6, 6, &q), MP_SUCCESS);
    return img;
}

// Restarts the engine with `threads` workers, keeping the panorama and supersampling settings
// (an engine start resets them).
inline void SetThreads(int threads) {
    const int pano = MP_UI_GetPanoramaMode(), super = MP_UI_GetSupersampling();
    StartEngine(threads);
    MP_UI_SetPanoramaMode(pano);
    MP_UI_SetSupersampling(super);
}

// The contract of every driver on an image of w x h (choose h > 64 so that one thread runs
// several row passes): 1 thread equals 8 threads, in place equals two buffers, an abort raised
// before the run or during it and null buffers leave the destination untouched.
inline void ExpectDriverContract(FilterDriver d, const Params& p, int w = 37, int h = 150,
                                 uint32_t seed = 5) {
    const std::vector<u16> src = NoiseImage<u16>((size_t)w * h * 3, seed);
    SetThreads(1);
    int rc = 0;
    const std::vector<u16> one = RunDriver(d, w, h, src, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    SetThreads(8);
    const std::vector<u16> eight = RunDriver(d, w, h, src, p, &rc);
    ASSERT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(one, eight) << "1 thread must equal 8 threads";
    EXPECT_EQ(RunDriverInPlace(d, w, h, src, p), eight) << "in place must equal two buffers";

    // Abort pending before the run.
    MP_UI_SetAbort(1);
    const std::vector<u16> aborted = RunDriver(d, w, h, src, p, &rc, 7);
    MP_UI_SetAbort(0);
    EXPECT_EQ(rc, MP_ABORTED);
    EXPECT_EQ(aborted, std::vector<u16>(src.size(), 7));

    // Abort raised by the first progress report or the first pass of a 1-thread run.
    SetThreads(1);
    MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
    MP_KernelProgressId = 0;
    std::vector<u16> img = src;
    Params q = p;
    std::vector<u16> out(src.size(), 7);
    rc = d(w, h, img.data(), out.data(), 6, 6, &q);
    const bool raised = MP_UI_GetAbort() != 0;
    MP_UI_SetAbort(0);
    MP_SetProgressSink(nullptr);
    if (raised && rc != MP_SUCCESS) {
        EXPECT_EQ(rc, MP_ABORTED);
        EXPECT_EQ(out, std::vector<u16>(src.size(), 7)) << "an aborted run must not write";
    }
    // In place with an abort: the image stays as it was.
    MP_SetProgressSink([](int, float) { MP_UI_SetAbort(1); });
    q = p;
    rc = d(w, h, img.data(), img.data(), 6, 6, &q);
    const bool raised2 = MP_UI_GetAbort() != 0;
    MP_UI_SetAbort(0);
    MP_SetProgressSink(nullptr);
    MP_KernelProgressId = -1;
    if (raised2 && rc != MP_SUCCESS) {
        EXPECT_EQ(img, src);
    }
    SetThreads(8);

    q = p;
    EXPECT_EQ(d(w, h, nullptr, out.data(), 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(d(w, h, img.data(), nullptr, 6, 6, &q), MP_ZEROPOINTER);
    EXPECT_EQ(d(0, h, img.data(), out.data(), 6, 6, &q), MP_NORESOLUTION);
}

// One region that covers nothing near the top-left corner: adds the effect in a small ellipse
// at the image's centre, so corner pixels have weight 0.
inline void CentreRegion(Params* p, int slot) {
    float* r = p->p[slot];
    r[0] = 1.0f;    // adds
    r[1] = 0.1f;    // radius x
    r[2] = 0.1f;    // radius y
    r[3] = 1.0f;    // hardness
    r[4] = 0.0f;
    r[5] = 1.0f;    // strength
    r[6] = 0.5f;    // centre
    r[7] = 0.5f;
}

// A masking curve of constant value v in `slot` (six points 0, 0.2, .., 1).
inline void FlatCurve(Params* p, int slot, float v) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = v;
    }
}

// A masking curve in `slot` that rises from 0.1 to 0.9 (the mask differs from pixel to pixel).
inline void RampCurve(Params* p, int slot) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = 0.1f + 0.16f * (float)k;
    }
}

// Largest difference of two images of the same size.
inline int MaxDiff(const std::vector<u16>& a, const std::vector<u16>& b) {
    int m = 0;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs((int)a[i] - (int)b[i]));
    return m;
}

// Reference of one texture stroke of the stroke painters: the green channel of the texture
// (tw x th, RGB48), stretched over the 2S square around (cx, cy), selects the source pixels
// (>= 1024) whose mean (of the samples >> 3) is laid over the canvas with opacity O of 16384 and
// the texture's alpha (green >> 8, from 4 on).
inline void ReferenceTextureStroke(std::vector<u16>& canvas, const std::vector<u16>& src, const u16* tex, int tw,
                                   int th, int W, int H, int cx, int cy, int S, int O) {
    const int top = std::max(cy - S, 0), bottom = std::min(cy + S, H);
    const int left = std::max(cx - S, 0), right = std::min(cx + S, W);
    auto sample = [&](int r, int c) {
        const int ri = (int)((float)(r - cy + S) * ((float)th * (1.0f / (float)(2 * S))));
        const int ci = (int)((float)(c - cx + S) * ((float)tw * (1.0f / (float)(2 * S))));
        return (int)tex[ri * tw * 3 + ci * 3 + 1];
    };
    long long sum[3] = {0, 0, 0}, cnt = 0;
    for (int r = top; r < bottom; ++r)
        for (int c = left; c < right; ++c)
            if (sample(r, c) >= 1024) {
                for (int ch = 0; ch < 3; ++ch) sum[ch] += src[((size_t)r * W + c) * 3 + ch] >> 3;
                ++cnt;
            }
    for (int r = top; r < bottom; ++r)
        for (int c = left; c < right; ++c) {
            const int a = sample(r, c) >> 8;
            if (a < 4) continue;
            for (int ch = 0; ch < 3; ++ch) {
                u16& d = canvas[((size_t)r * W + c) * 3 + ch];
                const long long m = cnt ? sum[ch] / cnt : 0;
                const long long t = ((long long)d * (16384 - O) + m * 8 * O) >> 14;
                d = (u16)((t * a + (long long)d * (256 - a)) >> 8);
            }
        }
}

// The float round trip of every sample: trunc(s x (1/65535) x 65535).
inline std::vector<u16> RoundTrip(const std::vector<u16>& src) {
    std::vector<u16> v(src.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = (u16)((float)src[i] * MP_SAMPLE_SCALE * 65535.0f);
    return v;
}
