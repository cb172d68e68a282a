// Small routines of the series and of image stacking: the buffer probe, the 180-degree frame
// test and exposure matching by a power curve.
#include <sys/mman.h>

#include <cstdlib>
#include "core/mp_tasks.h"
#include <cstring>

#include "hdr/mp_align.h"
#include "hdr/mp_exposure_curve.h"
#include "core/mp_bands.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_params.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"

// Tries blocks of k buffers plus 64 KB with rising k and returns the last k the system granted.
// Each block is unmapped before the next is tried, so nothing stays reserved and the answer is
// only a hint for one later allocation. It lies in 1..64: 1 even when no probe succeeds, 64 for a
// size below 1.
int MP_CountAffordableBuffers(int w, int h, int c) {
    MP_EngineGuard guard;
    if (w < 1 || h < 1 || c < 1) return 64;
    const u64 one = (u64)w * (u64)h * (u64)c;
    int affordable = 1;
    for (int k = 2; k <= 64; ++k) {
        const u64 bytes = (u64)k * one + 65536;
        if (bytes / (u64)k < one) break;  // would overflow
        // Mapped and given back untouched, as the allocator serves a block of this size: through
        // malloc the memory checkers' allocators would write their bookkeeping for every byte of
        // every probed block, some gigabytes for a picture of a third of a megapixel.
        void* block = mmap(nullptr, (size_t)bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) break;
        munmap(block, (size_t)bytes);
        affordable = k;
    }
    return affordable;
}

namespace {

// Shared by all bands of one comparison. Both maps hold one byte per pixel without row padding;
// counters has two entries per band, and a band writes only its own pair, so no lock is needed.
struct Rotated180Context {
    const u8* a;
    const u8* b;
    int w, h;
    u32* counters;
};
Rotated180Context g_rotated180;

}  // namespace

void MP_CompareRotated180BandWorker(TaskFuncParams job) {
    const Rotated180Context& c = *static_cast<const Rotated180Context*>(job.context);
    u32 straight = 0, turned = 0;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u8* ra = c.a + (size_t)y * c.w;
        const u8* rb = c.b + (size_t)y * c.w;
        // A half turn takes (x, y) to (w - 1 - x, h - 1 - y): in a 4 x 3 map, pixel (0, 0) of a is
        // held against (3, 2) of b.
        const u8* rt = c.b + (size_t)(c.h - 1 - (int)y) * c.w;
        for (int x = 0; x < c.w; ++x) {
            straight += ra[x] == rb[x];
            turned += ra[x] == rt[c.w - 1 - x];
        }
    }
    c.counters[2 * job.jobindex] = straight;
    c.counters[2 * job.jobindex + 1] = turned;
}

// Gives the share of equal pixels, 0..1, with b as it is and with b turned. On bad arguments or
// without memory neither output is written, so the caller must preset them. The context is one
// shared object: two comparisons must not overlap.
void MP_CompareMTBRotated180(const u8* a, const u8* b, int w, int h, float* straight, float* turned) {
    if (!a || !b || w < 1 || h < 1) return;
    const int N = MP_UI_GetThreadCount();
    u32* counters = static_cast<u32*>(std::calloc((size_t)2 * N, sizeof(u32)));
    if (!counters) return;
    g_rotated180 = {a, b, w, h, counters};
    TaskFuncParams job{};
    job.context = &g_rotated180;
    MP_RunBandsComplete(MP_CompareRotated180BandWorker, job, h, 1, N);
    u64 s = 0, t = 0;
    for (int i = 0; i < N; ++i) {
        s += counters[2 * i];
        t += counters[2 * i + 1];
    }
    std::free(counters);
    const float n = (float)w * (float)h;
    if (straight) *straight = (float)s / n;
    if (turned) *turned = (float)t / n;
}

// Searches the curve value on a quarter-size copy of the preview, then applies the best one to the
// preview and, if given, the full image. A current value within 0.0001 of the target skips the
// search and leaves both images alone.
int MP_MatchExposureGamma(int w, int h, int pw, int ph, float current, float target, u16* full,
                          u16* /*full2*/, u16* preview, u16* /*preview2*/) {
    MP_EngineGuard guard;
    if (!preview || pw < 1 || ph < 1) return MP_ZEROPOINTER;
    Params params;
    MP_ClearParams(&params);
    const int qw = MP_MaxI(pw / 4, 2), qh = MP_MaxI(ph / 4, 2);
    const size_t bytes = (size_t)qw * qh * 6;
    u16* work = static_cast<u16*>(std::malloc(bytes));
    u16* small = static_cast<u16*>(std::malloc(bytes));
    if (!work || !small) {
        std::free(work);
        std::free(small);
        return MP_OUTOFMEMORY;
    }
    MP_ResampleRGB48((float)qw, (float)qh, (float)qw, (float)pw, (float)ph, 0.0f, 0.0f, (float)pw,
                     (float)ph, preview, small);

    const bool brighter = current < target;
    float bestValue = 0.5f, bestResult = current, r = current;
    // The search halves its way through positions 1..1023: first 512 (value 1.0 when brightening,
    // 0.0 when darkening), then moves of 256, 128 and so on down to 1, ten trials at most.
    int position = 512, step = 512;
    while (MP_Fabs(r - target) > 0.0001f) {
        // The curve is applied in place, so each trial starts from the untouched copy; otherwise
        // the curves would pile up.
        std::memcpy(work, small, bytes);
        const float v = brighter ? 0.5f + (float)position * 0.5f / 512.0f
                                 : 0.5f - (float)position * 0.5f / 512.0f;
        params.p[0][0] = 0.5f;
        params.p[1][0] = v;
        const int rc = MP_ApplyGammaLUT(qw, qh, work, work, 6, 6, &params);
        if (rc != MP_SUCCESS) {
            std::free(work);
            std::free(small);
            return rc;
        }
        r = MP_CalcFullAverageLuminance((float)qw, (float)qh, work);
        if (MP_Fabs(r - target) < MP_Fabs(bestResult - target)) {
            bestResult = r;
            bestValue = v;
        }
        step = (step == 1 || step == -1) ? 0 : step / 2;
        if (step == 0) break;
        int move = r < target ? step : -step;
        // When darkening, a higher position means a lower value, so the direction flips.
        if (!brighter) move = -move;
        position += move;
    }
    std::free(work);
    std::free(small);
    // Positions stay at 1 or above, so no tried value equals 0.5; finding 0.5 here means no trial
    // came nearer to the target than the start.
    if (bestValue == 0.5f) return MP_SUCCESS;
    params.p[0][0] = 0.5f;
    params.p[1][0] = bestValue;
    // Preview first, from a copy kept until the full image is done too: a failure leaves both as
    // they were.
    const size_t previewSamples = (size_t)pw * ph * 3;
    u16* kept = static_cast<u16*>(std::malloc(previewSamples * sizeof(u16)));
    if (!kept) return MP_OUTOFMEMORY;
    std::memcpy(kept, preview, previewSamples * sizeof(u16));
    int rc = MP_ApplyGammaLUT(pw, ph, preview, preview, 6, 6, &params);
    if (rc == MP_SUCCESS && full && w > 0 && h > 0) {
        rc = MP_ApplyGammaLUT(w, h, full, full, 6, 6, &params);
        if (rc != MP_SUCCESS) std::memcpy(preview, kept, previewSamples * sizeof(u16));
    }
    std::free(kept);
    return rc;
}
