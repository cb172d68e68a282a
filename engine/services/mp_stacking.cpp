/*
 * Derives the engine's luminance weights from a master image and adds images into a 32-bit
 * stacking accumulator. The weights come from a sparse sample in which mid-bright pixels count
 * most; they are normalised, spread apart and stored through MP_StoreLuminanceWeights, with equal
 * weights as the fallback. A stacking pass adds the image band by band and flags the finished
 * bands, so that an aborted pass can subtract exactly those and leave the accumulator as it was.
 */
#include "services/mp_stacking.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "core/mp_bands.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"

namespace {

// ---- Luminance weights ------------------------------------------------------------------------

constexpr int kLuminanceBandsMax = 64;
constexpr float kSampleScale = 1.5259022e-5f;  // 1 / 65535
constexpr float kWeightScale = 0.003921569f;   // 1 / 255
constexpr float kEqualWeight = 0.33333334f;

// Each band writes its sums to the slot of its job index, so the workers share no running total.
struct LuminanceJob {
    const u16* image;
    int width, height;
    float r[kLuminanceBandsMax], g[kLuminanceBandsMax], b[kLuminanceBandsMax], w[kLuminanceBandsMax];
};

void MP_LuminanceWeightsWorker(TaskFuncParams t) {
    LuminanceJob& j = *static_cast<LuminanceJob*>(t.context);
    float R = 0.0f, G = 0.0f, B = 0.0f, W = 0.0f;
    // Sampling starts at the band's own first row, so which rows are read depends on how the bands
    // are cut and can differ from the unthreaded path.
    for (int y = (int)t.ystart; y < (int)t.yend; y += 4) {
        if (y < 0 || y >= j.height) continue;
        // Row sums in 64 bits: the same values as 32-bit sums wherever those do not overflow
        // (rows narrower than about 87 000 pixels), and right beyond.
        long long Rr = 0, Gr = 0, Br = 0, Wr = 0;
        const u16* row = j.image + (size_t)y * (size_t)j.width * 3;
        // An image narrower than 4 yields no samples here; W then stays 0 and the equal weights
        // are stored.
        for (int x = 0; x < j.width - 3; x += 4) {
            const u16* p = row + (size_t)x * 3;
            const int r = p[0], g = p[1], b = p[2];
            const int s = r + g + b;
            // A tent over the channel sum: 0 at black, 384 at s = 98304, and 192 at s = 49152.
            // Near-black and blown-out pixels thus hardly affect the colour balance.
            const int tw = (98304 - std::abs(s - 98304)) >> 8;
            Wr += tw;
            Rr += (tw * r) >> 8;
            Gr += (tw * g) >> 8;
            Br += (tw * b) >> 8;
        }
        R += (float)Rr * kSampleScale;
        G += (float)Gr * kSampleScale;
        B += (float)Br * kSampleScale;
        // Weights are scaled by 1/255 but the colour sums were shifted by 8, a ratio of 255/256
        // that normalise later cancels.
        W += (float)Wr * kWeightScale;
    }
    j.r[t.jobindex] = R;
    j.g[t.jobindex] = G;
    j.b[t.jobindex] = B;
    j.w[t.jobindex] = W;
}

// 400 x 300 is 120000 pixels and gets 8 bands, 800 x 600 gets 16, and a million pixels or more get
// 64. The product is taken in 64 bits so that large sizes do not overflow.
int luminanceBands(int width, int height) {
    const long long pixels = (long long)width * (long long)height;
    int n = kLuminanceBandsMax;
    if (n > 8 && pixels < 150000)
        n = 8;
    else if (n > 16 && pixels < 500000)
        n = 16;
    else if (n > 32 && pixels < 1000000)
        n = 32;
    return n;
}

void normalise(float& R, float& G, float& B) {
    // The floor of 0.001 avoids dividing by zero; three zeros stay zero.
    const float inv = 1.0f / std::max(R + G + B, 0.001f);
    R *= inv;
    G *= inv;
    B *= inv;
}

// ---- Stacking --------------------------------------------------------------------------------

constexpr int kMaxStackBands = 256;

struct StackingJob {
    int width;
    u32* accumulator;
    const u16* image;
    // Indexed by job index, so a pass must not use more than kMaxStackBands bands.
    std::atomic<unsigned char> added[kMaxStackBands];
};

void MP_StackingPassWorker(TaskFuncParams t) {
    StackingJob& j = *static_cast<StackingJob*>(t.context);
    const size_t n = (size_t)j.width * 3;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        u32* acc = j.accumulator + (size_t)y * n;
        const u16* src = j.image + (size_t)y * n;
        // Starting from zero, a sum holds 65537 images of full white (65535 x 65537 = 2^32 - 1)
        // before it wraps.
        for (size_t i = 0; i < n; ++i) acc[i] += src[i];
    }
    // Set only after the band's last row, and there is no early exit above, so a flag of 1 means
    // the whole band was added. The release store pairs with the acquire load in the undo worker.
    j.added[t.jobindex].store(1, std::memory_order_release);
}

// Takes the rows of a band that was added out again (the sums wrap, so this restores them).
void MP_StackingUndoWorker(TaskFuncParams t) {
    StackingJob& j = *static_cast<StackingJob*>(t.context);
    if (!j.added[t.jobindex].load(std::memory_order_acquire)) return;
    const size_t n = (size_t)j.width * 3;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        u32* acc = j.accumulator + (size_t)y * n;
        const u16* src = j.image + (size_t)y * n;
        for (size_t i = 0; i < n; ++i) acc[i] -= src[i];
    }
}

}  // namespace

int MP_MT_CreateLuminanceRGBFromMaster(const u16* image, int width, int height, int threaded) {
    MP_EngineGuard guard;
    if (!image) {
        // Even a refused call replaces the stored weights, so those of an earlier master do not
        // linger.
        MP_StoreLuminanceWeights(kEqualWeight, kEqualWeight, kEqualWeight);
        return MP_ZEROPOINTER;
    }
    float R = 0.0f, G = 0.0f, B = 0.0f, W = 0.0f;
    if (width >= 1 && height >= 1) {
        if (threaded) {
            const int N = luminanceBands(width, height);
            LuminanceJob job{};
            job.image = image;
            job.width = width;
            job.height = height;
            TaskFuncParams t{};
            t.context = &job;
            MP_RunBandsComplete(MP_LuminanceWeightsWorker, t, height, 1, N);
            for (int i = 0; i < N; ++i) {
                R += job.r[i];
                G += job.g[i];
                B += job.b[i];
                W += job.w[i];
            }
        } else {
            for (int y = 0; y < height; y += 4) {
                const u16* row = image + (size_t)y * (size_t)width * 3;
                for (int x = 0; x < width; x += 4) {
                    const u16* p = row + (size_t)x * 3;
                    const float r = (float)p[0] * kSampleScale;
                    const float g = (float)p[1] * kSampleScale;
                    const float b = (float)p[2] * kSampleScale;
                    // The same tent in floating point, peaking at 1.5 when r + g + b is 1.5.
                    const float t = 1.5f - std::fabs(r + g + b - 1.5f);
                    W += t;
                    R += t * r;
                    G += t * g;
                    B += t * b;
                }
            }
        }
    }
    if (W > 0.0f) {
        R /= W;
        G /= W;
        B /= W;
    }
    normalise(R, G, B);
    // Each round widens the gaps between the weights until one drops to 0.2 or 100 rounds have
    // passed. The full 100 raise a ratio to the power 1.01^100, about 2.7, so 1.1 becomes about
    // 1.29; equal weights stay equal.
    for (int i = 0; i < 100 && R > 0.2f && G > 0.2f && B > 0.2f; ++i) {
        R = powf(R, 1.01f);
        G = powf(G, 1.01f);
        B = powf(B, 1.01f);
        normalise(R, G, B);
    }
    float sum = R + G + B;
    if (sum > 1.0f) {
        R /= sum;
        G /= sum;
        B /= sum;
    }
    sum = R + G + B;
    // An all-black image arrives here with a sum of 0, fails the test and gets the equal weights.
    if (sum > 0.95f && sum <= 1.0f)
        MP_StoreLuminanceWeights(R / sum, G / sum, B / sum);
    else
        MP_StoreLuminanceWeights(kEqualWeight, kEqualWeight, kEqualWeight);
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    return MP_SUCCESS;
}

int MP_MT_CalcStackingPass(int width, int height, u32* accumulator, const u16* image) {
    if (!accumulator || !image) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    MP_EngineGuard guard;
    StackingJob job;
    job.width = width;
    job.accumulator = accumulator;
    job.image = image;
    // The flags must be cleared before any band starts, or the undo could subtract rows that were
    // not added.
    for (auto& a : job.added) a.store(0, std::memory_order_relaxed);
    TaskFuncParams t{};
    t.context = &job;
    // The pass and its undo must use the same N, because a job index has to name the same rows in
    // both.
    const int N = MP_BandJobs();
    // Any result other than MP_SUCCESS leads to the undo and is reported as MP_ABORTED. The image
    // must stay unchanged until then, as the undo subtracts its samples again.
    if (MP_RunBands(MP_StackingPassWorker, t, height, 1, 0, false, N) == MP_SUCCESS) return MP_SUCCESS;
    // Aborted: the bands that did run are taken out again, every one of them.
    MP_RunBandsComplete(MP_StackingUndoWorker, t, height, 1, N);
    return MP_ABORTED;
}
