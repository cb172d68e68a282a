#include "core/mp_cropview.h"

#include <QMutexLocker>
#include <algorithm>
#include <new>

#include "core/mp_bands.h"
#include "core/mp_tasks.h"

namespace {

struct HaloJob {
    u16* image;
    const u16* mask;
    int imageWidth;
    int maskWidth;
    int maskHeight;
    int x0, y0;            // image position of mask pixel (0, 0)
    int vx0, vx1;          // visited columns (image coordinates, end exclusive)
    int vy0;               // first visited row; band rows are relative to it
    int u0, u1;            // mask columns any window of the visited columns can reach (inclusive)
    int* counters;         // per job: column counts and their prefix sums, or null
    int countersPerJob;
};

inline bool isText(const HaloJob* c, int u, int v) {
    return c->mask[((size_t)v * c->maskWidth + u) * 3] != 0;
}

inline void darken(u16* px, int a, int n) {
    const u32 k = (u32)((a - n) * 256 / a);
    px[0] = (u16)(((u32)px[0] * k) >> 8);
    px[1] = (u16)(((u32)px[1] * k) >> 8);
    px[2] = (u16)(((u32)px[2] * k) >> 8);
}

// Direct count of the window: used when no counter memory could be had.
void haloDirect(const HaloJob* c, int yStart, int yEnd) {
    const int r = MP_CROP_HALO_RADIUS;
    for (int y = yStart; y < yEnd; ++y) {
        const int v = y - c->y0;
        const int r0 = std::max(v - r, 0), r1 = std::min(v + r, c->maskHeight - 1);
        u16* row = c->image + (size_t)y * c->imageWidth * 3;
        for (int x = c->vx0; x < c->vx1; ++x) {
            const int u = x - c->x0;
            if (isText(c, u, v)) continue;
            const int c0 = std::max(u - r, 0), c1 = std::min(u + r, c->maskWidth - 1);
            int n = 0;
            for (int rr = r0; rr <= r1; ++rr)
                for (int cc = c0; cc <= c1; ++cc) n += isText(c, cc, rr) ? 1 : 0;
            darken(row + (size_t)x * 3, (r1 - r0 + 1) * (c1 - c0 + 1), n);
        }
    }
}

// Column counts of the vertical window, moved down row by row; a prefix sum over them gives
// the window count of every pixel in constant time.
void haloWorker(TaskFuncParams job) {
    const HaloJob* c = static_cast<const HaloJob*>(job.context);
    const int yStart = c->vy0 + (int)job.ystart, yEnd = c->vy0 + (int)job.yend;
    if (!c->counters) {
        haloDirect(c, yStart, yEnd);
        return;
    }
    const int r = MP_CROP_HALO_RADIUS;
    const int span = c->u1 - c->u0 + 1;
    int* count = c->counters + (size_t)job.jobindex * c->countersPerJob;  // span entries
    int* prefix = count + span;                                            // span + 1 entries
    int curR0 = 0, curR1 = -1;  // rows currently summed into count
    std::fill(count, count + span, 0);
    for (int y = yStart; y < yEnd; ++y) {
        const int v = y - c->y0;
        const int r0 = std::max(v - r, 0), r1 = std::min(v + r, c->maskHeight - 1);
        if (r0 > curR1 || r1 < curR0) {
            std::fill(count, count + span, 0);
            curR0 = r0;
            curR1 = r0 - 1;
        }
        for (int rr = curR0; rr < r0; ++rr)
            for (int u = c->u0; u <= c->u1; ++u) count[u - c->u0] -= isText(c, u, rr) ? 1 : 0;
        for (int rr = curR1 + 1; rr <= r1; ++rr)
            for (int u = c->u0; u <= c->u1; ++u) count[u - c->u0] += isText(c, u, rr) ? 1 : 0;
        curR0 = r0;
        curR1 = r1;
        prefix[0] = 0;
        for (int i = 0; i < span; ++i) prefix[i + 1] = prefix[i] + count[i];
        const int rows = r1 - r0 + 1;
        u16* row = c->image + (size_t)y * c->imageWidth * 3;
        for (int x = c->vx0; x < c->vx1; ++x) {
            const int u = x - c->x0;
            if (isText(c, u, v)) continue;
            const int c0 = std::max(u - r, 0), c1 = std::min(u + r, c->maskWidth - 1);
            const int n = prefix[c1 - c->u0 + 1] - prefix[c0 - c->u0];
            darken(row + (size_t)x * 3, rows * (c1 - c0 + 1), n);
        }
    }
}

}  // namespace

void MP_UI_PaintTextShadows(u16* image, const u16* mask, int imageWidth, int maskWidth, int maskHeight,
                             int minX, int maxX, int minY, int maxY, int x0, int x1, int y0, int y1) {
    if (!image || !mask || imageWidth < 1 || maskWidth < 1 || maskHeight < 1) return;
    if (x0 < 0 || y0 < 0 || x1 - x0 != maskWidth || y1 - y0 != maskHeight || x1 > imageWidth) return;
    const int r = MP_CROP_HALO_RADIUS;
    HaloJob c{};
    c.image = image;
    c.mask = mask;
    c.imageWidth = imageWidth;
    c.maskWidth = maskWidth;
    c.maskHeight = maskHeight;
    c.x0 = x0;
    c.y0 = y0;
    c.vx0 = std::clamp(minX - r, x0, x1);
    c.vx1 = std::clamp(maxX + r, x0, x1);
    c.vy0 = std::clamp(minY - r, y0, y1);
    const int vy1 = std::clamp(maxY + r, y0, y1);
    if (c.vx1 <= c.vx0 || vy1 <= c.vy0) return;
    c.u0 = std::max(c.vx0 - x0 - r, 0);
    c.u1 = std::min(c.vx1 - 1 - x0 + r, maskWidth - 1);
    // The bands run in the engine's task groups: one engine operation at a time.
    QMutexLocker guard(&MP_EngineMutex());
    const int jobs = MP_BandJobs();
    c.countersPerJob = 2 * (c.u1 - c.u0 + 1) + 1;
    c.counters = new (std::nothrow) int[(size_t)jobs * c.countersPerJob];

    TaskFuncParams templ{};
    templ.context = &c;
    MP_RunBandsComplete(haloWorker, templ, vy1 - c.vy0, 1, jobs);
    delete[] c.counters;
}
