// Shift search: the integer translation under which the exposure's alignment bitmap agrees best
// with the reference bitmap, applied to the RGB48 image when it improves the match enough.
#include <cstdio>
#include <cstring>

#include "hdr/mp_align.h"
#include "hdr/mp_align_internal.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

using namespace mp_align;

// Fills rows y0 to y1 - 1 of work so that work(x, y) takes image(x + dx, y + dy), repeating the
// nearest border pixel where that lies outside. Bands with separate row ranges write separate
// memory, so they can run side by side. image and work must not overlap, as source rows may belong
// to another band.
void MP_ShiftRGB48Rows(const u16* image, u16* work, int w, int h, int dx, int dy, int y0, int y1) {
    // Source columns x + dx inside the row: x in [xa, xb).
    const int xa = MP_ClampI(-dx, 0, w);
    // The lower bound xa keeps the span from turning negative. With w 10, dx 3 gives columns 0 to
    // 6 copied and 7 to 9 repeated from column 9; dx -12 gives xa = xb = 10, so nothing is copied
    // and the first loop fills the row from column 0.
    const int xb = MP_ClampI(w - dx, xa, w);
    for (int y = y0; y < y1; ++y) {
        const u16* src = image + (size_t)MP_ClampI(y + dy, 0, h - 1) * w * 3;
        u16* dst = work + (size_t)y * w * 3;
        if (xb > xa) std::memcpy(dst + (size_t)xa * 3, src + (size_t)(xa + dx) * 3, (size_t)(xb - xa) * 6);
        for (int x = 0; x < xa; ++x) {
            const u16* s = src + (size_t)MP_ClampI(x + dx, 0, w - 1) * 3;
            dst[x * 3] = s[0];
            dst[x * 3 + 1] = s[1];
            dst[x * 3 + 2] = s[2];
        }
        for (int x = xb; x < w; ++x) {
            const u16* s = src + (size_t)MP_ClampI(x + dx, 0, w - 1) * 3;
            dst[x * 3] = s[0];
            dst[x * 3 + 1] = s[1];
            dst[x * 3 + 2] = s[2];
        }
    }
}

// Reads everything but the row range from the shared context, so AlignScroll must fill all these
// fields before the bands start.
void MP_ShiftRGB48BandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    MP_ShiftRGB48Rows(static_cast<const u16*>(c->source), static_cast<u16*>(c->destination), c->width,
                      c->height, c->dx, c->dy, (int)job.ystart, (int)job.yend);
}

namespace {

// Holds the best match share found so far and its offset. Each candidate is measured against that
// share, so the order in which offsets are tried decides ties and how early poor ones are dropped.
struct ScrollSearch {
    const u8* ref;
    const u8* bmp;
    int w, h, sx, sy;
    float equal;
    float best = 0.0f;
    int bestDx = 0, bestDy = 0;

    // One candidate (dx, dy) over the rows of its dy.
    void candidate(int dx, int dy, int ys, int nrows) {
        // Limits x so that x and x + dx both lie inside the row: dx 3 gives 0 to w - 4, dx -3
        // gives 3 to w - 1.
        const int xs = MP_MaxI(-dx, 0);
        const int xe = w - MP_MaxI(dx, 0);
        // Rounds up to match the number of steps the x loop takes: 10 columns at step 4 give (9 +
        // 4) / 4 = 3 samples, at 0, 4 and 8.
        const int ncols = (xe - xs - 1 + sx) / sx;
        if (ncols <= 0 || nrows <= 0) return;
        const int total = ncols * nrows;
        const float need = (float)total * best;
        const int needInt = (int)need;
        int matches = 0;
        int remaining = total;
        for (int r = 0, y = ys; r < nrows; ++r, y += sy) {
            const u8* pr = ref + (size_t)y * w;
            const u8* pb = bmp + (size_t)(y + dy) * w + dx;
            for (int x = xs; x < xe; x += sx) matches += pr[x] == pb[x];
            remaining -= ncols;
            // Gives up once even a full match of all remaining samples would fall short. With 1000
            // samples and a best of 0.9, 101 mismatches leave at most 899 and end the candidate.
            // needInt is rounded down, so no winner is dropped.
            if (matches + remaining < needInt) return;
        }
        // Strictly greater, so on a tie the offset tried earlier stays.
        if ((float)matches > need) {
            best = (float)matches / (float)total;
            bestDx = dx;
            bestDy = dy;
        }
    }

    // All horizontal offsets of one dy, in three phases (0; negative; positive).
    void row(int dy, int Rx) {
        const int ys = MP_MaxI(-dy, 0);
        const int ye = h - MP_MaxI(dy, 0);
        // Rounded up like ncols; zero rows make candidate return at once.
        const int nrows = ye > ys ? (ye - ys - 1 + sy) / sy : 0;
        const int stallLimit = MP_align_scroll_stallsteps_x / 2;
        for (int phase = 0; phase < 3; ++phase) {
            // No share is negative, so the first offset of a phase never counts as a stall.
            float last = -1.0f;
            int stall = 0;
            const int count = phase == 0 ? 1 : Rx;
            for (int i = 1; i <= count; ++i) {
                // best carries over between phases and rows, so once it reaches equal all later
                // loops end here too.
                if (best >= equal) break;
                const int dx = phase == 0 ? 0 : (phase == 1 ? -i : i);
                candidate(dx, dy, ys, nrows);
                if (best == last) {
                    if (++stall >= stallLimit) break;
                } else {
                    stall = 0;
                    last = best;
                }
            }
        }
    }
};

}  // namespace

// Returns 0 only when image was replaced; -4 means it already matched and -5 that no shift was
// good enough. before and after are written only if the matching comparison is reached.
int AlignScroll(int group, u8* scratch, const u16* reference, u16* image, int w, int h,
                float /*quality*/, float radiusFactor, float* before, float* after, int* x0, int* y0,
                int* x1, int* y1, const u8* referenceBitmap) {
    const double start = MP_TimerNow();
    if (x0) *x0 = 0;
    if (y0) *y0 = 0;
    if (x1) *x1 = w;
    if (y1) *y1 = h;
    // The radius is a share of the mean side: 4000 x 3000 with 0.1 and factor 1 gives about 350
    // pixels each way.
    const int R = safeTrunc((((float)(w + h) * 0.5f * MP_align_scroll_radius) * radiusFactor));
    if (!reference || !image) return -2;
    if (w < 1 || h < 1) return MP_NORESOLUTION;

    int result = 0;
    StepBuffers buf;
    if (!referenceBitmap || !buf.acquireBitmaps(scratch, w, h)) {
        result = -1;
    } else {
        float lo = 0, median = 0, hi = 0;
        MP_CalcMTBByMode(group, image, buf.bitmap, w, h, &lo, &median, &hi);
        // Levels pushed to one end, or all three nearly equal, are refused before any search.
        if (hi < 0.001f || lo > 0.999f ||
            (MP_Fabs(lo - median) < 0.0001f && MP_Fabs(hi - median) < 0.0001f)) {
            result = -3;
        } else {
            MP_SmoothMTB(group, 2, w, h, buf.bitmap, buf.tmp);
            const float ratioBefore = MP_CompareMTBRows(referenceBitmap, buf.bitmap, w, h);
            if (before) *before = ratioBefore;
            if (ratioBefore >= MP_def_pic_percentil_for_equal) {
                result = -4;
            } else {
                // Sampling steps come from the image size: at rate 37 a 4000 x 3000 image uses
                // steps of 108 and 81, about 38 x 38 samples for a zero shift. The outer minimum
                // of 1 keeps small images from a zero step.
                ScrollSearch s{referenceBitmap, buf.bitmap, w, h,
                               MP_MaxI(w / MP_MaxI(MP_align_scroll_abtastrate, 1), 1),
                               MP_MaxI(h / MP_MaxI(MP_align_scroll_abtastrate, 1), 1),
                               MP_def_pic_percentil_for_equal};
                // Offsets of a side's length or more leave no sample to compare.
                const int Ry = MP_ClampI(R, 0, h - 1);
                const int Rx = MP_ClampI(R, 0, w - 1);
                // A limit of 15 at the default 30. The first row of a direction sets the mark, and
                // 15 more rows without a better share end that direction.
                const int stallLimitY = MP_align_scroll_stallsteps / 2;
                for (int phase = 0; phase < 3; ++phase) {
                    float last = -1.0f;
                    int stall = 0;
                    const int count = phase == 0 ? 1 : Ry;
                    for (int i = 1; i <= count; ++i) {
                        if (s.best >= s.equal) break;
                        s.row(phase == 0 ? 0 : (phase == 1 ? -i : i), Rx);
                        if (s.best == last) {
                            if (++stall >= stallLimitY) break;
                        } else {
                            stall = 0;
                            last = s.best;
                        }
                    }
                }

                // The work buffer is requested only once there is a real shift to apply.
                if (s.bestDx == 0 && s.bestDy == 0) {
                    result = -5;
                } else if (!buf.acquireWork(w, h)) {
                    result = -1;
                } else {
                    // Takes the place of a group context when there is none, so the writes below
                    // have a target.
                    MP_AlignJobContext local{};
                    MP_AlignJobContext* ctx = MP_GetAlignJobContext(group);
                    if (!ctx) ctx = &local;
                    ctx->width = w;
                    ctx->height = h;
                    ctx->source = image;
                    ctx->destination = buf.work;
                    ctx->dx = s.bestDx;
                    ctx->dy = s.bestDy;
                    if (group >= 0 && group < MP_MAX_TASKGROUPS)
                        MP_RunAlignBands(MP_ShiftRGB48BandWorker, group, h, MP_UI_GetThreadCount());
                    else
                        MP_ShiftRGB48Rows(image, buf.work, w, h, s.bestDx, s.bestDy, 0, h);

                    // s.best covers only sparse samples of the overlap, so acceptance rests on a
                    // new comparison of the shifted pixels.
                    const float ratioAfter = MP_CompareSmoothedMTBRows(group, referenceBitmap, buf.work, w, h);
                    if (after) *after = ratioAfter;
                    if (ratioAfter > ratioBefore + MP_align_minimum_improvement &&
                        ratioAfter >= MP_def_pic_min_equality) {
                        // Checked before the copy back, so an abort seen here leaves image
                        // unchanged.
                        if (MP_UI_GetAbort()) {
                            result = MP_ABORTED;
                        } else {
                            MP_MT_CopyRGB48Group(MP_UI_GetThreadCount(), group, w, h, buf.work, image);
                            // A source pixel at x now sits at x - bestDx, so the frame moves
                            // likewise: bestDx 3 turns 0..100 into -3..97. The bounds are not
                            // clipped and may be negative.
                            if (x0) *x0 -= s.bestDx;
                            if (x1) *x1 -= s.bestDx;
                            if (y0) *y0 -= s.bestDy;
                            if (y1) *y1 -= s.bestDy;
                            result = 0;
                        }
                    } else {
                        result = -5;
                    }
                }
            }
        }
    }
    if (MP_UI_GetDebugOutput())
        MP_DebugPrintf("AlignScroll %f -> %f | Time:%9.2f ms \r\n", before ? (double)*before : 0.0,
               after ? (double)*after : 0.0, MP_TimerElapsedMs(start));
    return result;
}
