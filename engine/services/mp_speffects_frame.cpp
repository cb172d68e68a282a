/*
 * Turns a selective-effect request into a checked, clamped Frame, cuts its rows or a table into
 * bands for the worker pool, and allocates the maps and scratch memory. A caller gets the column
 * and row maps from MP_SPAllocWorkBuffers, hands them to Prepare, and on MP_SUCCESS passes the
 * clamped y0 and y1 to RunRegionBands. The Frame borrows its pointers, so image, mask and maps
 * must outlive the run.
 */
#include "services/mp_speffects_frame.h"

#include <cstdint>
#include <cstdlib>

#include "core/mp_bandpool.h"
#include "core/mp_bands.h"
#include "core/mp_settings.h"

const SPColorFilterColour SP_ColorFilterColours[SP_COLORFILTER_LAYERS] = {
    {0.0f, 0.45f}, {30.0f, 0.55f}, {60.0f, 0.6f}, {90.0f, 0.55f},
    {120.0f, 0.45f}, {180.0f, 0.6f}, {240.0f, 0.45f}, {300.0f, 0.6f},
};

namespace sp_frame {

namespace {

constexpr int kMaxThreads = 64;
constexpr int kBandsPerThread = 3;

int Threads() {
    int n = MP_UI_GetThreadCount();
    return n < 1 ? 1 : (n > kMaxThreads ? kMaxThreads : n);
}

}  // namespace

// An intensity of 0.5 gives 8192; 1.7 gives 27852, which is cut to 16384.
int Strength(float intensity) {
    const int s = MP_SafeTrunc(intensity * 16384.0f);
    return s < 0 ? 0 : (s > 16384 ? 16384 : s);
}

int Prepare(const SPEffectsParams* p, const u16* mask, float intensity, int x0, int y0, int x1, int y1,
            const u32* columnMap, const u32* rowMap, Frame& f) {
    if (!p || !p->destination || !mask || !columnMap || !rowMap) return MP_ZEROPOINTER;
    if (p->width < 1 || p->height < 1 || p->mask_width < 1 || p->mask_height < 1) return MP_NORESOLUTION;
    // Dividing by 3 keeps width x 3, the samples in a row, within an int; the other sizes just
    // have to survive the casts below.
    if (p->width > (u32)INT32_MAX / 3 || p->height > (u32)INT32_MAX || p->mask_width > (u32)INT32_MAX ||
        p->mask_height > (u32)INT32_MAX)
        return MP_NORESOLUTION;
    if (MP_UI_GetAbort()) return MP_ABORTED;
    f.dst = p->destination;
    f.orig = p->unprocessed;
    f.width = (int)p->width;
    f.height = (int)p->height;
    auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
    // On an image 100 wide, -5..130 becomes 0..100. A region wholly outside the image ends up
    // empty, which is no error.
    f.x0 = clamp(x0, f.width);
    f.x1 = clamp(x1, f.width);
    f.y0 = clamp(y0, f.height);
    f.y1 = clamp(y1, f.height);
    f.mask = mask;
    f.maskWidth = (int)p->mask_width;
    f.maskHeight = (int)p->mask_height;
    f.columnMap = columnMap;
    f.rowMap = rowMap;
    f.strength = Strength(intensity);
    return MP_SUCCESS;
}

void RunRegionBands(MP_TaskFunc worker, void* context, int y0, int y1) {
    if (y1 <= y0) return;
    const int N = Threads() * kBandsPerThread;
    MP_Band bands[kMaxThreads * kBandsPerThread];
    int count = 0;
    int start = y0;
    for (int i = 1; i <= N; ++i) {
        // With 4 threads N is 12, and five rows from 0 give ends 0, 0, 1, 1, 2 and so on: five
        // bands run, with job indexes 2, 4, 7, 9 and 11. Indexes can therefore have gaps. start
        // moves on only after a non-empty band, so no row is lost between two bands.
        int end = (int)((float)i * (float)(y1 - y0) / (float)N + (float)y0);
        if (end > y1) end = y1;
        if (end > start) {
            bands[count++] = MP_Band{(u32)start, (u32)end, (u32)(i - 1)};
            start = end;
        }
    }
    TaskFuncParams templ{};
    templ.jobcount = (u32)N;
    templ.context = context;
    MP_RunBandList(worker, templ, bands, count, false);
}

void RunTableBands(MP_TaskFunc worker, void* context, int count) {
    const int N = Threads();
    MP_Band bands[kMaxThreads];
    int start = 0;
    for (int j = 1; j <= N; ++j) {
        int end = (int)((float)j * (float)count / (float)N);
        if (end > count) end = count;
        // Empty parts stay in the list, so entry j - 1 has job index j - 1.
        if (end < start) end = start;
        bands[j - 1] = MP_Band{(u32)start, (u32)end, (u32)(j - 1)};
        start = end;
    }
    TaskFuncParams templ{};
    templ.jobcount = (u32)N;
    templ.context = context;
    MP_RunBandList(worker, templ, bands, N, false);
}

}  // namespace sp_frame

int MP_SPAllocWorkBuffers(const SPEffectsParams* params, SPWorkBuffers* buffers) {
    if (!params || !buffers) return MP_ZEROPOINTER;
    *buffers = SPWorkBuffers{};
    // The struct was just reset without freeing, so buffers from an earlier call must be released
    // before it is passed in again.
    if (params->width < 1 || params->height < 1 || params->mask_width < 1 || params->mask_height < 1)
        return MP_NORESOLUTION;
    const u64 w = params->width, h = params->height;
    // width x height x 3 samples of 2 bytes must fit size_t (w and h are below 2^32 each).
    const u64 pixels = w * h;
    if (pixels / w != h || pixels > (u64)SIZE_MAX / 6) return MP_OUTOFMEMORY;
    buffers->columnMap = static_cast<u32*>(std::malloc((size_t)w * sizeof(u32)));
    buffers->rowMap = static_cast<u32*>(std::malloc((size_t)h * sizeof(u32)));
    buffers->scratch = static_cast<u16*>(std::malloc((size_t)pixels * 6));
    if (!buffers->columnMap || !buffers->rowMap || !buffers->scratch) {
        MP_SPFreeWorkBuffers(buffers);
        return MP_OUTOFMEMORY;
    }
    const auto fill = [](u32* map, u32 n, u32 maskN) {
        for (u32 i = 0; i < n; ++i) {
            // A mask 100 wide under an image 400 wide maps column 399 to 99.75, truncated to 99.
            // The upper limit catches a quotient that single precision rounds up to maskN.
            long long v = (long long)((float)maskN * (float)i / (float)n);
            if (v < 0) v = 0;
            if (v > (long long)maskN - 1) v = (long long)maskN - 1;
            map[i] = (u32)v;
        }
    };
    fill(buffers->columnMap, params->width, params->mask_width);
    fill(buffers->rowMap, params->height, params->mask_height);
    return MP_SUCCESS;
}

void MP_SPFreeWorkBuffers(SPWorkBuffers* buffers) {
    if (!buffers) return;
    std::free(buffers->columnMap);
    std::free(buffers->rowMap);
    std::free(buffers->scratch);
    *buffers = SPWorkBuffers{};
}
