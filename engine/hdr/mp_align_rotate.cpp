// Rotation and zoom search: the angle (or scale) and centre under which the exposure's
// alignment bitmap agrees best with the reference bitmap, applied to the RGB48 image by a warp
// when it improves the match enough.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "hdr/mp_align.h"
#include "hdr/mp_align_internal.h"
#include "core/mp_helpers.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"

using namespace mp_align;

namespace {

constexpr float kPi = 3.14159265358979f;

struct Point {
    float x, y;
};

// (px, py) turned by angle a about (cx, cy).
inline Point rotatePoint(float px, float py, float a, float cx, float cy) {
    // Polar form: distance and direction from the centre, with a added to the direction. The
    // quarter turn taken off phi is undone by using -sin for x and cos for y, so (1, 0) turned by
    // pi / 2 about the origin gives (0, 1).
    const float r = sqrtf((px - cx) * (px - cx) + (py - cy) * (py - cy));
    const float phi = atan2f(py - cy, px - cx) + a - kPi / 2.0f;
    return {cx - sinf(phi) * r, cosf(phi) * r + cy};
}

// Selects the sampling rate for centred candidates; the tolerance absorbs rounding in the computed
// centres.
inline bool isImageCentre(int w, int h, float cx, float cy) {
    return MP_Fabs((float)w / 2.0f - cx) < 0.001f && MP_Fabs((float)h / 2.0f - cy) < 0.001f;
}

struct ZoomRect {
    float XL, XR, YT, YB;
};
inline ZoomRect zoomRect(int w, int h, float scale, float cx, float cy) {
    return {(0.0f - cx) * scale + cx, ((float)w - cx) * scale + cx, (0.0f - cy) * scale + cy,
            ((float)h - cy) * scale + cy};
}

}  // namespace

// For a grid of reference pixels, finds the turned position in the moving bitmap and counts equal
// levels. Positions outside the image count as mismatches, since the ratio is taken over all
// samples.
float MP_MatchRotatedMTBSkip(const u8* reference, const u8* moving, int w, int h, float angle,
                             float cx, float cy, float threshold) {
    if (!reference || !moving || w < 1 || h < 1) return 0.0f;
    // Three corners are enough: a rotation is affine, so positions in between follow by linear
    // interpolation.
    const Point P0 = rotatePoint(0.0f, 0.0f, angle, cx, cy);
    const Point P1 = rotatePoint((float)w, 0.0f, angle, cx, cy);
    const Point P2 = rotatePoint(0.0f, (float)h, angle, cx, cy);
    const int rate = MP_MaxI(isImageCentre(w, h, cx, cy) ? MP_align_rotate_centered_abtastrate
                                                         : MP_align_rotate_abtastrate, 1);
    // rate is the number of samples aimed at per axis: w = 1000 and rate 300 give a step of 3 and
    // 334 columns.
    const int cs = MP_MaxI(w / rate, 1), rs = MP_MaxI(h / rate, 1);
    const int ncols = (w + cs - 1) / cs, nrows = (h + rs - 1) / rs;
    const int total = ncols * nrows;
    // Matches needed to reach threshold; 0 turns the early exit off.
    const int need = threshold > 0.0f ? safeTrunc((float)total * threshold) : 0;
    const float Dx = (float)cs * (P1.x - P0.x) / (float)w;
    const float Dy = (float)cs * (P1.y - P0.y) / (float)w;
    int matches = 0, rowsDone = 0;
    for (int y = 0; y < h; y += rs) {
        const float t = (float)y / (float)h;
        const float Sx = (1.0f - t) * P0.x + t * P2.x;
        const float Sy = (1.0f - t) * P0.y + t * P2.y;
        const u8* ref = reference + (size_t)y * w;
        for (int k = 0, x = 0; x < w; ++k, x += cs) {
            // Truncation goes toward zero, so positions between -1 and 0 still count as pixel 0.
            const int sx = safeTrunc(Sx + (float)k * Dx), sy = safeTrunc(Sy + (float)k * Dy);
            if (sx >= 0 && sx < w && sy >= 0 && sy < h && moving[(size_t)sy * w + sx] == ref[x]) ++matches;
        }
        ++rowsDone;
        // Stops when even full matches in the remaining rows, with two rows to spare, could not
        // reach need. The result is then a partial count below threshold, enough for a caller that
        // only asks whether it beats threshold.
        if (matches + ncols * (nrows + 2 - rowsDone) < need) break;
    }
    return (float)matches / (float)MP_MaxI(total, 1);
}

// Same sampling as MP_MatchRotatedMTBSkip, but the ratio covers only samples that land inside the
// image, so a turn that moves parts outside is not penalised. It scans the whole grid and ignores
// threshold.
float MP_MatchRotatedMTBInBounds(const u8* reference, const u8* moving, int w, int h, float angle,
                                 float cx, float cy, float /*threshold*/) {
    if (!reference || !moving || w < 1 || h < 1) return 0.0f;
    const Point P0 = rotatePoint(0.0f, 0.0f, angle, cx, cy);
    const Point P1 = rotatePoint((float)w, 0.0f, angle, cx, cy);
    const Point P2 = rotatePoint(0.0f, (float)h, angle, cx, cy);
    const int rate = MP_MaxI(isImageCentre(w, h, cx, cy) ? MP_align_rotate_centered_abtastrate
                                                         : MP_align_rotate_abtastrate, 1);
    const int cs = MP_MaxI(w / rate, 1), rs = MP_MaxI(h / rate, 1);
    const float Dx = (float)cs * (P1.x - P0.x) / (float)w;
    const float Dy = (float)cs * (P1.y - P0.y) / (float)w;
    int matches = 0, inside = 0;
    for (int y = 0; y < h; y += rs) {
        const float t = (float)y / (float)h;
        const float Sx = (1.0f - t) * P0.x + t * P2.x;
        const float Sy = (1.0f - t) * P0.y + t * P2.y;
        const u8* ref = reference + (size_t)y * w;
        for (int k = 0, x = 0; x < w; ++k, x += cs) {
            const int sx = safeTrunc(Sx + (float)k * Dx), sy = safeTrunc(Sy + (float)k * Dy);
            if (sx < 0 || sx >= w || sy < 0 || sy >= h) continue;
            ++inside;
            matches += moving[(size_t)sy * w + sx] == ref[x];
        }
    }
    // No overlap at all counts as no match.
    return inside > 0 ? (float)matches / (float)inside : 0.0f;
}

float MP_MatchRotatedMTB(const u8* reference, const u8* moving, int w, int h, float angle, float cx,
                         float cy, float threshold) {
    return MP_align_rotate_singleskip
               ? MP_MatchRotatedMTBSkip(reference, moving, w, h, angle, cx, cy, threshold)
               : MP_MatchRotatedMTBInBounds(reference, moving, w, h, angle, cx, cy, threshold);
}

// columnMap is work space of at least w ints, indexed by x. Without it, or from 30000 pixels per
// side, the slower loop at the end is used, which has no early exit. In both ways only samples
// inside the image enter the ratio.
float MP_MatchZoomedMTB(int* columnMap, const u8* reference, const u8* moving, int w, int h,
                        float scale, float cx, float cy, float threshold) {
    if (!reference || !moving || w < 1 || h < 1) return 0.0f;
    const ZoomRect z = zoomRect(w, h, scale, cx, cy);
    const int rate = MP_MaxI(isImageCentre(w, h, cx, cy) ? MP_align_zoom_centered_abtastrate
                                                         : MP_align_zoom_abtastrate, 1);
    const int cs = MP_MaxI(w / rate, 1), rs = MP_MaxI(h / rate, 1);
    const float dX = (z.XR - z.XL) * (float)cs / (float)w;
    const float dY = (z.YB - z.YT) * (float)rs / (float)h;

    if (columnMap && w < 30000 && h < 30000) {
        // With a positive scale X grows from left to right, so the columns that fall inside the
        // image form one run. The map stores their source column once for all rows.
        int x = 0;
        float X = z.XL;
        while (x < w && safeTrunc(X) < 0) {
            x += cs;
            X += dX;
        }
        const int firstColumn = x;
        int nc = 0;
        while (x < w && safeTrunc(X) < w) {
            columnMap[x] = safeTrunc(X);
            x += cs;
            X += dX;
            ++nc;
        }
        const int endColumn = x;
        // Rows inside the image are counted beforehand, because both the denominator and the
        // mismatch limit need the final number of samples.
        int validRows = 0;
        for (int y = 0; y < h; y += rs) {
            const int Y = safeTrunc(z.YT + (float)(y / rs) * dY);
            if (Y >= 0 && Y < h) ++validRows;
        }
        const int total = nc * validRows;
        if (total <= 0) return 0.0f;
        // Example: threshold 0.75 and 1000 samples allow 250 mismatches. Without a threshold the
        // limit is total, which cannot be exceeded.
        const int allowed = threshold > 0.0f ? safeTrunc((1.0f - threshold) * (float)total) : total;
        int matches = 0, mismatches = 0;
        for (int y = 0; y < h; y += rs) {
            const int Y = safeTrunc(z.YT + (float)(y / rs) * dY);
            if (Y < 0 || Y >= h) continue;
            const u8* ref = reference + (size_t)y * w;
            const u8* mov = moving + (size_t)Y * w;
            int rowMatches = 0;
            for (int xx = firstColumn; xx < endColumn; xx += cs) rowMatches += mov[columnMap[xx]] == ref[xx];
            matches += rowMatches;
            mismatches += nc - rowMatches;
            // Beyond this limit the ratio cannot beat threshold any more. Dividing by the full
            // total makes the returned value a lower bound.
            if (mismatches > allowed) break;
        }
        return (float)matches / (float)total;
    }

    int matches = 0, compared = 0;
    for (int y = 0; y < h; y += rs) {
        const float t = (float)y / (float)h;
        const int Y = safeTrunc((1.0f - t) * z.YT + t * z.YB);
        if (Y < 0 || Y >= h) continue;
        const u8* ref = reference + (size_t)y * w;
        const u8* mov = moving + (size_t)Y * w;
        float X = z.XL;
        for (int x = 0; x < w; x += cs, X += dX) {
            const int sx = safeTrunc(X);
            if (sx < 0) continue;
            // X only grows, so the rest of the row lies outside too.
            if (sx >= w) break;
            ++compared;
            matches += mov[sx] == ref[x];
        }
    }
    return compared > 0 ? (float)matches / (float)compared : 0.0f;
}

// Fills rows y0..y1 of dst by reading src at positions interpolated between four source corners:
// P0 top left, P1 top right, P2 bottom left, P3 bottom right. Pixels whose source lies outside
// keep what dst held before, so the caller has to prefill it.
void MP_WarpQuadRGB48Rows(int mode, int w, int h, int y0, int y1, float P0x, float P0y, float P1x,
                          float P1y, float P2x, float P2y, float P3x, float P3y, u16* dst,
                          const u16* src) {
    for (int y = y0; y < y1; ++y) {
        // t refers to the full height, not to the band, so the result does not depend on how the
        // rows are split.
        const float t = (float)y / (float)h;
        const float Sx = (1.0f - t) * P0x + t * P2x, Sy = (1.0f - t) * P0y + t * P2y;
        const float Ex = (1.0f - t) * P1x + t * P3x, Ey = (1.0f - t) * P1y + t * P3y;
        const float Dx = (Ex - Sx) / (float)w, Dy = (Ey - Sy) / (float)w;
        u16* out = dst + (size_t)y * w * 3;
        for (int x = 0; x < w; ++x) {
            const float fx = Sx + (float)x * Dx, fy = Sy + (float)x * Dy;
            const int ix = safeTrunc(fx), iy = safeTrunc(fy);
            if (ix < 0 || ix >= w || iy < 0 || iy >= h) continue;
            // Below 1 takes the pixel at the truncated position, otherwise interpolates between
            // neighbours.
            if (mode < 1) {
                const u16* s = src + ((size_t)iy * w + ix) * 3;
                out[x * 3] = s[0];
                out[x * 3 + 1] = s[1];
                out[x * 3 + 2] = s[2];
            } else {
                MP_SampleBilinearRGB16Table(fx, fy, w, h, src, out + x * 3);
            }
        }
    }
}

// Variant for an upright source rectangle: the source row is constant along an output row, so P1y
// and P3y are not needed. As in MP_WarpQuadRGB48Rows, pixels without a source stay untouched.
void MP_WarpZoomRGB48Rows(int mode, int w, int h, int y0, int y1, float P0x, float P0y, float P1x,
                          float /*P1y*/, float P2x, float P2y, float P3x, float /*P3y*/, u16* dst,
                          const u16* src, const MP_ResampleColumn* columns) {
    for (int y = y0; y < y1; ++y) {
        const float t = (float)y / (float)h;
        const float xs = (1.0f - t) * P0x + t * P2x;
        const float sy = (1.0f - t) * P0y + t * P2y;
        const float dx = ((1.0f - t) * P1x + t * P3x - xs) / (float)w;
        const int iy = safeTrunc(sy);
        if (iy < 0 || iy > h - 1) continue;
        // Tests the first position and the one just past the last. If both are inside, the whole
        // row is, and the checks per pixel can be dropped.
        const bool inside = safeTrunc(xs) >= 0 && safeTrunc((float)w * dx + xs) < w;
        u16* out = dst + (size_t)y * w * 3;
        if (mode < 1) {
            const u16* row = src + (size_t)iy * w * 3;
            for (int x = 0; x < w; ++x) {
                const int ix = safeTrunc(xs + (float)x * dx);
                if (!inside && (ix < 0 || ix >= w)) continue;
                const u16* s = row + (size_t)MP_ClampI(ix, 0, w - 1) * 3;
                out[x * 3] = s[0];
                out[x * 3 + 1] = s[1];
                out[x * 3 + 2] = s[2];
            }
        } else if (columns) {
            // columns holds horizontal positions computed once for all rows. That is possible
            // because the rectangle's left and right edges are vertical; it must have been built
            // from the same start and step as xs and dx.
            if (inside)
                MP_ResampleRowBilinearRGB16ByColumns(sy, w, h, src, out, columns);
            else
                MP_ResampleRowBilinearRGB16ByColumnsInside(sy, w, h, src, out, columns);
        } else {
            if (inside)
                MP_ResampleRowBilinearRGB16(xs, dx, sy, w, h, src, out);
            else
                MP_ResampleRowBilinearRGB16Inside(xs, dx, sy, w, h, src, out);
        }
    }
}

void MP_WarpQuadRGB48BandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    // Corner order is x, y of P0, P1, P2, P3, as alignWarpStep fills it.
    const float* q = c->quad;
    MP_WarpQuadRGB48Rows(c->mode, c->width, c->height, (int)job.ystart, (int)job.yend, q[0], q[1], q[2],
                         q[3], q[4], q[5], q[6], q[7], static_cast<u16*>(c->destination),
                         static_cast<const u16*>(c->source));
}

void MP_WarpZoomRGB48BandWorker(TaskFuncParams job) {
    auto* c = static_cast<MP_AlignJobContext*>(job.context);
    const float* q = c->quad;
    MP_WarpZoomRGB48Rows(c->mode, c->width, c->height, (int)job.ystart, (int)job.yend, q[0], q[1], q[2],
                         q[3], q[4], q[5], q[6], q[7], static_cast<u16*>(c->destination),
                         static_cast<const u16*>(c->source), c->columns);
}

namespace {

// The common frame of the rotation and the zoom step.
int alignWarpStep(bool rotation, int pass, int group, u8* scratch, const u16* reference, u16* image,
                  int w, int h, int interp, float* before, float* after, int* x0, int* y0, int* x1,
                  int* y1, const u8* referenceBitmap) {
    // Result codes: 0 applied, -1 no reference bitmap or no memory, -2 missing image, -3 image
    // almost entirely dark or bright, -4 already matching, -5 no sufficient improvement, besides
    // MP_NORESOLUTION and MP_ABORTED. image is changed only by the copy near the end, so with any
    // other result than 0 it is as before.
    if (!reference || !image) return -2;
    if (w < 1 || h < 1) return MP_NORESOLUTION;
    StepBuffers buf;
    int* columnMap = nullptr;
    // Holds a reference to the pointer, so it frees what is allocated later on, on each way out.
    struct MapGuard {
        int*& p;
        ~MapGuard() { std::free(p); }
    } mapGuard{columnMap};
    if (!referenceBitmap || !buf.acquireBitmaps(scratch, w, h)) return -1;
    if (!rotation) {
        // 30000 entries suffice, as MP_MatchZoomedMTB uses the map only for smaller widths.
        columnMap = static_cast<int*>(std::malloc(sizeof(int) * (size_t)MP_MinI(w, 30000)));
        if (!columnMap) return -1;
    }

    float lo = 0, median = 0, hi = 0;
    MP_CalcMTBByMode(group, image, buf.bitmap, w, h, &lo, &median, &hi);
    // The upper quantile lies in bin 16 or below, or the lower one in bin 16367 or above:
    // thresholds that close to an end give no usable structure to align.
    if (hi < 0.001f || lo > 0.999f) return -3;
    MP_SmoothMTB(group, 2, w, h, buf.bitmap, buf.tmp);

    const float centreX = (float)w / 2.0f, centreY = (float)h / 2.0f;
    auto measure = [&](float value, float cx, float cy, float threshold) {
        return rotation ? MP_MatchRotatedMTB(referenceBitmap, buf.bitmap, w, h, value, cx, cy, threshold)
                        : MP_MatchZoomedMTB(columnMap, referenceBitmap, buf.bitmap, w, h, value, cx, cy,
                                            threshold);
    };
    const float identity = rotation ? 0.0f : 1.0f;
    // Measured without a threshold, so this is the full value and not one cut short by an early
    // exit.
    const float base = measure(identity, centreX, centreY, 0.0f);
    // Either the search's own measure or the grid comparison; the ratio after the warp is formed
    // the same way, otherwise the two could not be compared.
    const float ratioBefore =
        MP_align_use_self_congruence == 1 ? base : MP_CompareMTBRows(referenceBitmap, buf.bitmap, w, h);
    if (before) *before = ratioBefore;
    if (ratioBefore >= MP_def_pic_percentil_for_equal) return -4;

    float best = base, bestValue = identity, bestCx = centreX, bestCy = centreY;
    // Passing best as threshold lets the matchers give up early on candidates that cannot win. The
    // strict comparison keeps the earlier candidate on a tie, so the identity stays unless
    // something is really better.
    auto consider = [&](float value, float cx, float cy) {
        const float r = measure(value, cx, cy, best);
        if (r > best) {
            best = r;
            bestValue = value;
            bestCx = cx;
            bestCy = cy;
        }
        return r;
    };

    int cs = rotation ? MP_align_rotate_centersteps : MP_align_zoom_centersteps;
    // Later passes try fewer centres: 3 steps stay 3 in pass 1, become 2 in pass 2 and 0 from pass
    // 4 on.
    if (MP_align_pass_reduce == 1) cs = MP_MaxI(cs - pass + 1, 0);
    cs = MP_MaxI(cs, 0);
    const float span = (rotation ? MP_align_rotate_centerspan : MP_align_zoom_centerspan) * 0.5f;
    // Centres spread around the middle: with cs = 1, size 1000 and span 0.25 they lie at 0, -125
    // and +125 from it. With cs = 0 only the image centre is tried.
    auto centreOf = [&](int k, float half, int size) {
        return half + (float)centreOutOffset(k) / (float)(cs + 1) * (float)size * span;
    };

    if (rotation) {
        const int A = MP_MaxI(MP_align_rotate_anglesteps, 1);
        // Coarse stride, the rounded cube root of the number of angle steps: 27 gives 3, 100 gives
        // 5. The steps in between are measured only around the best coarse one.
        const int s = MP_MaxI(safeTrunc(powf((float)A, 1.0f / 3.0f) + 0.5f), 1);
        const float maxAngle = MP_align_rotate_maxangle / 180.0f * kPi;
        for (int ky = 0; ky <= 2 * cs; ++ky) {
            const float cy = centreOf(ky, centreY, h);
            for (int kx = 0; kx <= 2 * cs; ++kx) {
                const float cx = centreOf(kx, centreX, w);
                for (int sign = -1; sign <= 1; sign += 2) {
                    auto angleOf = [&](int i) {
                        // Quadratic spacing puts more candidates near zero: half of the steps
                        // cover only a quarter of the maximum angle.
                        const float f = (float)i / (float)A;
                        return (float)sign * f * f * maxAngle;
                    };
                    // Tracked per centre and direction, apart from the overall best, so the
                    // refinement looks around this direction's own peak. Index 0 stands for no
                    // rotation.
                    float localBest = base, previous = base;
                    int bestIndex = 0, declines = 0;
                    for (int i = s; i <= A; i += s) {
                        const float r = consider(angleOf(i), cx, cy);
                        if (r > localBest) {
                            localBest = r;
                            bestIndex = i;
                        }
                        if (previous > r) ++declines; else declines = 0;
                        previous = r;
                        // Gives up a direction after three declines in a row, but only once the
                        // match is also clearly below the unrotated one: for base 0.8, below 0.76.
                        if (declines >= 3 && r < base * 0.95f) break;
                    }
                    // Covers the gap to both neighbouring coarse steps: s = 5 and bestIndex = 15
                    // give 11..19 without 15, which has been measured. If no coarse step beat
                    // base, it covers 1..s - 1.
                    for (int j = MP_MaxI(bestIndex - s + 1, 1); j <= MP_MinI(bestIndex + s - 1, A); ++j)
                        if (j % s != 0) consider(angleOf(j), cx, cy);
                }
            }
        }
        // No angle beat the identity, so there is nothing to warp.
        if (MP_Fabs(bestValue / kPi * 180.0f) <= 0.0001f) return -5;
    } else {
        const int Z = MP_MaxI(MP_align_zoom_steps, 1);
        const float p = MP_align_zoom_percent;
        int direction = 0;
        // Probes two scales on either side of 1 and, if their summed matches differ by at least
        // 0.005, searches only the better side. direction 1 keeps scales below 1, -1 those above,
        // 0 both.
        if (MP_align_zoom_predict_direction == 1) {
            const float a = measure(0.99f, centreX, centreY, 0.0f) + measure(0.98f, centreX, centreY, 0.0f);
            const float b = measure(1.01f, centreX, centreY, 0.0f) + measure(1.02f, centreX, centreY, 0.0f);
            if (a > b && MP_Fabs(a - b) >= 0.005f) direction = 1;
            else if (b > a && MP_Fabs(a - b) >= 0.005f) direction = -1;
        }
        for (int ky = 0; ky <= 2 * cs; ++ky) {
            const float cy = centreOf(ky, centreY, h);
            for (int kx = 0; kx <= 2 * cs; ++kx) {
                const float cx = centreOf(kx, centreX, w);
                for (int k = 0; k <= 2 * Z; ++k) {
                    const int off = centreOutOffset(k);
                    if (off == 0 || (direction == 1 && off < 0) || (direction == -1 && off > 0)) continue;
                    // Example: p = 0.02 and Z = 10 give steps of 0.002, so offset 1 is scale 0.998
                    // and offset -1 is 1.002.
                    consider(1.0f - (float)off * p / (float)Z, cx, cy);
                }
            }
        }
        // Copied because consider moves the best values while the refinement runs around this
        // fixed point.
        const float sc = bestValue, fcx = bestCx, fcy = bestCy;
        for (int k = 0; k <= 2 * Z - 2; ++k) {
            const int off = centreOutOffset(k);
            if (off == 0) continue;
            // Steps finer by the factor Z: for p = 0.02 and Z = 10 they are 0.0002, up to 0.0018
            // to either side, just short of the next coarse step.
            consider(sc - (float)off * p / (float)Z / (float)Z, fcx, fcy);
        }
        if (MP_Fabs(bestValue - 1.0f) <= 0.0001f) return -5;
    }

    // Warp into the work image; the search bitmaps are done with.
    if (!buf.acquireWork(w, h)) return -1;
    float quad[8];
    ZoomRect z{};
    if (rotation) {
        // Source positions of the four output corners, found with the same mapping that the search
        // measured.
        const Point P0 = rotatePoint(0.0f, 0.0f, bestValue, bestCx, bestCy);
        const Point P1 = rotatePoint((float)w, 0.0f, bestValue, bestCx, bestCy);
        const Point P2 = rotatePoint(0.0f, (float)h, bestValue, bestCx, bestCy);
        const Point P3 = rotatePoint((float)w, (float)h, bestValue, bestCx, bestCy);
        const float q[8] = {P0.x, P0.y, P1.x, P1.y, P2.x, P2.y, P3.x, P3.y};
        for (int i = 0; i < 8; ++i) quad[i] = q[i];
    } else {
        z = zoomRect(w, h, bestValue, bestCx, bestCy);
        const float q[8] = {z.XL, z.YT, z.XR, z.YT, z.XL, z.YB, z.XR, z.YB};
        for (int i = 0; i < 8; ++i) quad[i] = q[i];
    }
    // The warps skip pixels without a source, so the work image starts as a copy wherever that can
    // happen. A scale below 1 about a centre inside the image reads only from inside, and each
    // pixel gets written.
    if (rotation || bestValue > 1.0f)
        MP_MT_CopyRGB48Group(MP_UI_GetThreadCount(), group, w, h, image, buf.work);
    MP_ResampleColumn* columns = nullptr;
    if (!rotation && interp >= 1) {
        columns = static_cast<MP_ResampleColumn*>(std::malloc(sizeof(MP_ResampleColumn) * (size_t)w));
        // The table is optional: if its allocation fails, the row function works out the positions
        // itself.
        if (columns) MP_BuildResampleColumns(z.XL, (z.XR - z.XL) / (float)w, w, columns);
    }
    MP_AlignJobContext* ctx = MP_GetAlignJobContext(group);
    if (ctx) {
        // These fields must be set after the copy above, which uses the same context and leaves
        // its own source and destination in it.
        ctx->width = w;
        ctx->height = h;
        ctx->source = image;
        ctx->destination = buf.work;
        ctx->mode = interp;
        ctx->columns = columns;
        for (int i = 0; i < 8; ++i) ctx->quad[i] = quad[i];
        MP_RunAlignBands(rotation ? MP_WarpQuadRGB48BandWorker : MP_WarpZoomRGB48BandWorker, group, h,
                         MP_UI_GetThreadCount());
        // The array is freed right below, so the context must not keep pointing to it.
        ctx->columns = nullptr;
    } else if (rotation) {
        MP_WarpQuadRGB48Rows(interp, w, h, 0, h, quad[0], quad[1], quad[2], quad[3], quad[4], quad[5],
                             quad[6], quad[7], buf.work, image);
    } else {
        MP_WarpZoomRGB48Rows(interp, w, h, 0, h, quad[0], quad[1], quad[2], quad[3], quad[4], quad[5],
                             quad[6], quad[7], buf.work, image, columns);
    }
    std::free(columns);

    float ratioAfter = best;
    if (MP_align_use_self_congruence != 1) ratioAfter = MP_CompareSmoothedMTBRows(group, referenceBitmap, buf.work, w, h);
    if (after) *after = ratioAfter;
    // Asks for both a minimum gain and a minimum final match. Written as a negation, so a NaN
    // ratio is rejected too. before and after are already set here, also for a rejected warp.
    if (!(ratioAfter > ratioBefore + MP_align_minimum_improvement && ratioAfter >= MP_def_pic_min_equality))
        return -5;
    // Last point to stop. The copy that follows completes even under an abort, as MP_RunAlignBands
    // runs unstarted bands itself, so image never ends up half replaced.
    if (MP_UI_GetAbort()) return MP_ABORTED;

    MP_MT_CopyRGB48Group(MP_UI_GetThreadCount(), group, w, h, buf.work, image);
    if (rotation) {
        // Takes the inner one of the two corner coordinates on each side, cut to the image: left
        // corners at x = -8 and 12 give x0 = 12.
        const float left = MP_MaxF(quad[0], quad[4]), right = MP_MinF(quad[2], quad[6]);
        const float top = MP_MaxF(quad[1], quad[3]), bottom = MP_MinF(quad[5], quad[7]);
        if (x0) *x0 = MP_MaxI(safeTrunc(left), 0);
        if (x1) *x1 = MP_MinI(safeTrunc(right), w);
        if (y0) *y0 = MP_MaxI(safeTrunc(top), 0);
        if (y1) *y1 = MP_MinI(safeTrunc(bottom), h);
    } else if (bestValue > 1.0f) {
        // Example: w = 1000 with XL = -10 and XR = 1010 gives x0 = 10 and x1 = 990, the part that
        // has a source. For scales below 1 the bounds are not written, so the caller must preset
        // them to the full image.
        if (x0) *x0 = safeTrunc(-z.XL);
        if (x1) *x1 = w - safeTrunc(z.XR - (float)w);
        if (y0) *y0 = safeTrunc(-z.YT);
        if (y1) *y1 = h - safeTrunc(z.YB - (float)h);
    }
    return 0;
}

}  // namespace

// Runs the rotation search and, if debug output is on, reports match and time. quality, p10 and
// p11 have no effect. Early failures leave before and after unwritten, so callers should
// initialise them; null is accepted for them and for the bounds.
int AlignRotate(int pass, int group, u8* scratch, const u16* reference, u16* image, int w, int h,
                int interp, float /*quality*/, float /*p10*/, float /*p11*/, float* before, float* after,
                int* x0, int* y0, int* x1, int* y1, const u8* referenceBitmap) {
    const double start = MP_TimerNow();
    const int result = alignWarpStep(true, pass, group, scratch, reference, image, w, h, interp, before,
                                     after, x0, y0, x1, y1, referenceBitmap);
    if (MP_UI_GetDebugOutput())
        MP_DebugPrintf("AlignRotate %f -> %f | Time:%9.2f ms \r\n", before ? (double)*before : 0.0,
               after ? (double)*after : 0.0, MP_TimerElapsedMs(start));
    return result;
}

// Zoom counterpart with the same parameters and result codes; only a scale above 1 writes the
// bounds, whereas an applied rotation writes them each time.
int AlignZoom(int pass, int group, u8* scratch, const u16* reference, u16* image, int w, int h,
              int interp, float /*quality*/, float /*p10*/, float /*p11*/, float* before, float* after,
              int* x0, int* y0, int* x1, int* y1, const u8* referenceBitmap) {
    const double start = MP_TimerNow();
    const int result = alignWarpStep(false, pass, group, scratch, reference, image, w, h, interp, before,
                                     after, x0, y0, x1, y1, referenceBitmap);
    if (MP_UI_GetDebugOutput())
        MP_DebugPrintf("AlignZoom   %f -> %f | Time:%9.2f ms \r\n", before ? (double)*before : 0.0,
               after ? (double)*after : 0.0, MP_TimerElapsedMs(start));
    return result;
}
