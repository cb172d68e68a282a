// Erosion and median passes over a whole 16-bit mask, ping-ponging between the mask and the
// engine's scratch plane.
#include <algorithm>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_tasks.h"
#include "filters/masks/mp_regionmasks.h"

namespace {

struct GreyPassJob {
    int width;
    int height;
    const u16* in;
    u16* out;
};
GreyPassJob g_greyPass;

inline void sort3(int& a, int& b, int& c) {
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
}

void erodeWorker(TaskFuncParams t) {
    const int w = g_greyPass.width, h = g_greyPass.height;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const u16* rows[3] = {g_greyPass.in + (size_t)std::max((int)y - 1, 0) * w, g_greyPass.in + (size_t)y * w,
                              g_greyPass.in + (size_t)std::min((int)y + 1, h - 1) * w};
        u16* out = g_greyPass.out + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            const int xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
            const int c = rows[1][x];
            int sum = c, weight = 1;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    if (i == 1 && j == 1) continue;
                    const int n = rows[j][xs[i]];
                    if (n < c) {
                        const int wn = (i == 1 || j == 1) ? 16 : 8;
                        sum += wn * n;
                        weight += wn;
                    }
                }
            out[x] = (u16)(sum / weight);
        }
    }
}

void medianWorker(TaskFuncParams t) {
    const int w = g_greyPass.width, h = g_greyPass.height;
    for (u32 y = t.ystart; y < t.yend; ++y) {
        const u16* rows[3] = {g_greyPass.in + (size_t)std::max((int)y - 1, 0) * w, g_greyPass.in + (size_t)y * w,
                              g_greyPass.in + (size_t)std::min((int)y + 1, h - 1) * w};
        u16* out = g_greyPass.out + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(x - 1, 0), x2 = std::min(x + 1, w - 1);
            int lo[3], mid[3], hi[3];
            for (int j = 0; j < 3; ++j) {
                int a = rows[j][x0], b = rows[j][x], c = rows[j][x2];
                sort3(a, b, c);
                lo[j] = a;
                mid[j] = b;
                hi[j] = c;
            }
            int a = std::max({lo[0], lo[1], lo[2]});
            int c = std::min({hi[0], hi[1], hi[2]});
            int b = mid[0], m1 = mid[1], m2 = mid[2];
            sort3(b, m1, m2);
            b = m1;
            sort3(a, b, c);
            out[x] = (u16)b;
        }
    }
}

int runPasses(MP_TaskFunc worker, int passes, int width, int height, u16* mask) {
    if (!mask) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    MP_EngineGuard guard;
    const size_t n = (size_t)width * (size_t)height;
    u16* scratch = static_cast<u16*>(MP_GetScratchBuffer((u64)n * 2));
    if (!scratch) return MP_OUTOFMEMORY;
    if (passes < 1) return MP_SUCCESS;
    g_greyPass.width = width;
    g_greyPass.height = height;
    TaskFuncParams t{};
    t.context = &g_greyPass;
    for (int k = 0; k < passes; ++k) {
        g_greyPass.in = (k % 2) ? scratch : mask;
        g_greyPass.out = (k % 2) ? mask : scratch;
        const int rc = MP_RunBands(worker, t, height, 1, 0, false);
        if (rc != MP_SUCCESS) return rc;
    }
    if (passes % 2) std::memcpy(mask, scratch, n * 2);
    return MP_SUCCESS;
}

}  // namespace

int MP_MT_CalcSPGrey16Erode(int passes, int width, int height, u16* mask) {
    return runPasses(erodeWorker, passes, width, height, mask);
}

int MP_MT_CalcGrey16MaskPass(int passes, int width, int height, u16* mask) {
    return runPasses(medianWorker, passes, width, height, mask);
}
