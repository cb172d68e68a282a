/*
 * Measures how bright an image is, as a mean or a median, and forwards the half-turn bitmap
 * comparison to the alignment code. The mean sums weighted samples directly, while the median
 * counts pixels per level and walks the counts to the middle. In the threaded median each band
 * fills its own table, and the tables are merged before the same walk, so the workers need no
 * locking.
 */
#include "services/mp_stack_match.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/mp_bands.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "hdr/mp_align.h"

namespace {

constexpr int kLevels = 65536;
// Bounds the table memory: 16 tables of 65536 u32 counts take 4 MB.
constexpr int kMaxMedianBands = 16;

inline u32 LuminanceLevel(const u16* p, float wr, float wg, float wb) {
    const float v = wr * (float)p[0] + wg * (float)p[1] + wb * (float)p[2];
    // Written as a negated test so that NaN also lands on level 0. Together with the upper limit
    // it keeps the result a valid histogram index.
    if (!(v > 0.0f)) return 0;
    if (v >= 65535.0f) return 65535;
    return (u32)v;
}

// Adds to the counts already present, so the caller must pass a zeroed table of kLevels entries.
void CountLevels(const u16* image, int width, int y0, int y1, float wr, float wg, float wb, u32* histogram) {
    for (int y = y0; y < y1; ++y) {
        const u16* p = image + (size_t)y * (size_t)width * 3;
        for (int x = 0; x < width; ++x, p += 3) ++histogram[LuminanceLevel(p, wr, wg, wb)];
    }
}

float MedianFromHistogram(const u32* histogram, u64 pixels) {
    // pixels must be at least 1, or the subtraction wraps. Levels 10, 20, 30, 40 give position 1,
    // and the walk stops at 20, the lower of the two middle values.
    const u64 position = (pixels - 1) / 2;
    u64 seen = 0;
    for (int v = 0; v < kLevels; ++v) {
        seen += histogram[v];
        if (seen > position) return (float)v / 65535.0f;
    }
    return 1.0f;
}

struct MedianJob {
    const u16* image;
    int width;
    float wr, wg, wb;
    u32* histograms;  // one table of kLevels per band
};

void MP_MedianLuminanceWorker(TaskFuncParams t) {
    const MedianJob& j = *static_cast<const MedianJob*>(t.context);
    // The job index selects the table, so it must stay below the number of tables allocated.
    CountLevels(j.image, j.width, (int)t.ystart, (int)t.yend, j.wr, j.wg, j.wb,
                j.histograms + (size_t)t.jobindex * kLevels);
}

bool ValidImage(float width, float height, const u16* image, int* w, int* h) {
    *w = MP_SafeTrunc(width);
    *h = MP_SafeTrunc(height);
    return image && *w >= 1 && *h >= 1;
}

}  // namespace

float MP_CalcMeanLuminance(float width, float height, const u16* image) {
    MP_EngineGuard guard;
    int w = 0, h = 0;
    if (!ValidImage(width, height, image, &w, &h)) return 0.0f;
    float wr = 0.0f, wg = 0.0f, wb = 0.0f;
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    double sum = 0.0;
    for (int y = 0; y < h; ++y) {
        const u16* p = image + (size_t)y * (size_t)w * 3;
        double row = 0.0;
        // Pixels are added up in double because a long single-precision sum would start dropping
        // small terms. Unlike the median, nothing is clamped or truncated here.
        for (int x = 0; x < w; ++x, p += 3) row += (double)(wr * (float)p[0] + wg * (float)p[1] + wb * (float)p[2]);
        sum += row;
    }
    return (float)(sum / ((double)w * (double)h * 65535.0));
}

float MP_CalcMedianLuminance(float width, float height, const u16* image) {
    MP_EngineGuard guard;
    int w = 0, h = 0;
    if (!ValidImage(width, height, image, &w, &h)) return 0.0f;
    float wr = 0.0f, wg = 0.0f, wb = 0.0f;
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    std::vector<u32> histogram;
    try {
        histogram.assign(kLevels, 0);
    } catch (...) {
        return 0.0f;
    }
    CountLevels(image, w, 0, h, wr, wg, wb, histogram.data());
    return MedianFromHistogram(histogram.data(), (u64)w * (u64)h);
}

float MP_MT_CalcMedianLuminance(float width, float height, const u16* image) {
    MP_EngineGuard guard;
    int w = 0, h = 0;
    if (!ValidImage(width, height, image, &w, &h)) return 0.0f;
    // No more bands than rows, and at least one: 8 threads on 3 rows give 3 tables.
    const int bands = std::max(1, std::min(kMaxMedianBands, std::min(MP_UI_GetThreadCount(), h)));
    // calloc supplies the zeroed counts that CountLevels relies on.
    u32* histograms = static_cast<u32*>(std::calloc((size_t)bands * kLevels, sizeof(u32)));
    if (!histograms) return MP_CalcMedianLuminance(width, height, image);
    MedianJob job{image, w, 0.0f, 0.0f, 0.0f, histograms};
    MP_UI_GetLuminanceWeights(&job.wr, &job.wg, &job.wb);
    TaskFuncParams t{};
    t.context = &job;
    // Every band is counted, also under the abort flag: the median is always complete.
    MP_RunBandsComplete(MP_MedianLuminanceWorker, t, h, 1, bands);
    // Table 0 doubles as the total, so merging starts at band 1.
    for (int b = 1; b < bands; ++b) {
        const u32* src = histograms + (size_t)b * kLevels;
        for (int v = 0; v < kLevels; ++v) histograms[v] += src[v];
    }
    const float median = MedianFromHistogram(histograms, (u64)w * (u64)h);
    std::free(histograms);
    return median;
}

void MP_MT_CalcCongruence180(const u8* a, const u8* b, int width, int height, float* same, float* turned) {
    MP_EngineGuard guard;
    MP_CompareMTBRotated180(a, b, width, height, same, turned);
}

