/*
 * Scores an image by letting a fixed number of row bands rate sampled pixels against their
 * neighbours. The public function picks a sampling step from the pixel count, fills one job record
 * and hands it to the bands. The worker leaves a normalised sum and a sample count in the slot of
 * its own band, so no locking is needed, and the caller adds the slots up once the bands have run.
 */
#include "services/mp_significance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_bands.h"
#include "core/mp_tasks.h"

namespace {

// Fixed band count: each band normalises by its own largest detail, so the split is part of
// the result and must not follow the machine's thread count.
constexpr int kSignificanceBands = 64;

struct SignificanceJob {
    const u16* image;
    const u16* weights;
    int width, height, step;
    double sum[kSignificanceBands];
    int count[kSignificanceBands];
};

inline float eighthRoot(float v) { return sqrtf(sqrtf(sqrtf(v))); }

void significanceWorker(TaskFuncParams t) {
    SignificanceJob& j = *static_cast<SignificanceJob*>(t.context);
    const int W = j.width, H = j.height, n = j.step;
    auto channelSum = [&](int x, int y) {
        const u16* p = j.image + ((size_t)y * W + x) * 3;
        return (int)p[0] + (int)p[1] + (int)p[2];
    };
    float sum = 0.0f;
    int largest = 0, count = 0;
    // Sampling restarts at the band's first row, so with a step above 1 the rows read depend on
    // the band split as well.
    for (int y = (int)t.ystart; y < (int)t.yend; y += n) {
        // At y = 0 the row above is row 0 again, so the pixel directly above counts as a
        // difference of 0.
        const int rows[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
        for (int x = 1; x < W - 1; x += n) {
            const int c = channelSum(x, y);
            int S = 0;
            for (int r = 0; r < 3; ++r)
                for (int dx = -1; dx <= 1; ++dx)
                    if (r != 1 || dx != 0) S += std::abs(channelSum(x + dx, rows[r]) - c);
            largest = std::max(largest, S);
            sum += eighthRoot((float)S) * (float)j.weights[(size_t)y * W + x];
            ++count;
        }
    }
    float M = (float)largest;
    // A flat band has S = 0 throughout; the floor turns 0 / 0 into 0.
    if (M <= 0.001f) M = 0.001f;
    j.sum[t.jobindex] = (double)(sum / eighthRoot(M));
    j.count[t.jobindex] = count;
}

int samplingStep(int width, int height) {
    const double P = (double)width * (double)height;
    if (P >= 16000000.0) return 5;
    if (P >= 9000000.0) return 4;
    if (P >= 4000000.0) return 3;
    if (P >= 1000000.0) return 2;
    return 1;
}

}  // namespace

double MP_MT_CalcImageSignificance(const u16* image, const u16* weights, int width, int height) {
    if (!image || !weights || width < 3 || height < 1) return 0.0;
    MP_EngineGuard guard;
    // Value initialisation zeroes the slots, so a band without rows adds nothing when the height
    // is below 64.
    SignificanceJob job{};
    job.image = image;
    job.weights = weights;
    job.width = width;
    job.height = height;
    job.step = samplingStep(width, height);
    TaskFuncParams t{};
    t.context = &job;
    // Every band runs even when the abort flag is raised: a dropped band would bias the mean.
    MP_RunBandsComplete(significanceWorker, t, height, 1, kSignificanceBands);
    double total = 0.0;
    long long samples = 0;
    for (int b = 0; b < kSignificanceBands; ++b) {
        total += job.sum[b];
        samples += job.count[b];
    }
    return total / (double)(samples < 2 ? 1 : samples);
}
