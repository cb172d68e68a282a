// De-ghosting bitmaps, ghost detection and the ghost-map brush strokes.
#include "hdr/mp_deghost.h"
#include "core/mp_tasks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hdr/mp_align_internal.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

using mp_align::safeTrunc;

// Adds a round, parabolic dab to the map: the change is (r * r - distance squared) * a, strongest
// at the centre and zero at the rim. Size 10 with strength -1 gives a = -327.67, so -32767 at the
// centre and about -24575 five pixels away. Strokes add up where they overlap.
void MP_PaintWeightStroke(int width, int height, float x, float y, i16* map, float size,
                          float strength) {
    // The self-comparison is false only for NaN. A null map is skipped quietly, so
    // MP_CalcDeGhostMap can be given just one of its two maps.
    if (!map || width < 1 || height < 1 || !(strength == strength)) return;
    // 64-bit values keep the sums and squares below from overflowing for far-off centres. r loses
    // its fraction while a divides by the full size, so size 2.5 peaks at 4 / 6.25, or 64 percent,
    // and a size below 1 changes nothing.
    const i64 r = safeTrunc(size);
    const i64 cx = safeTrunc(x);
    const i64 cy = safeTrunc(y);
    const float s = MP_ClampF(strength, -1.0f, 1.0f);
    if (cx + r < 0 || cy + r < 0 || cx - r >= width || cy - r >= height) return;
    // Full scale at the centre: a stroke of strength -1 and integer size reaches exactly -32767.
    const float a = size > 0.0f ? (s * 32767.0f) / (size * size) : s * 32767.0f;

    const i64 yFirst = cy - r > 0 ? cy - r : 0;
    const i64 yLast = cy + r < height - 1 ? cy + r : height - 1;
    for (i64 yy = yFirst; yy <= yLast; ++yy) {
        const i64 dy = yy - cy;
        // What is left of the parabola on this row. For r 5 and dy 3, q is 16 and the half width
        // 4; staying within it keeps q - dx * dx from going negative, which would flip the sign of
        // the change. The row limits keep q itself at zero or more.
        const i64 q = r * r - dy * dy;
        const i64 hw = (i64)std::sqrt((double)q);
        // The bounding box can touch the map while this narrower row of the disc misses it.
        if (cx - hw >= width || cx + hw < 0) continue;
        const i64 xFirst = cx - hw > 0 ? cx - hw : 0;
        const i64 xLast = cx + hw < width - 1 ? cx + hw : width - 1;
        i16* row = map + (size_t)yy * width;
        for (i64 xx = xFirst; xx <= xLast; ++xx) {
            const i64 dx = xx - cx;
            const int inc = safeTrunc((float)(q - dx * dx) * a);
            // Summed as int and then clamped, so repeated strokes saturate instead of wrapping.
            // The range is symmetric and leaves out -32768.
            const int v = MP_ClampI((int)row[xx] + inc, -32767, 32767);
            row[xx] = (i16)v;
        }
    }
}

// Scales the source region x0..x1, y0..y1 to the target size by averaging a box of source values
// around each target pixel's position. Stride counts i16 elements, not bytes.
void MP_ResampleExposureMaps(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                             float srcHeight, float x0, float y0, float x1, float y1,
                             const i16* src, i16* dst) {
    MP_EngineGuard guard;
    // The negated comparisons also turn away NaN sizes.
    if (!src || !dst || !(dstWidth > 0.0f) || !(dstHeight > 0.0f)) return;
    const int dw = safeTrunc(dstWidth), dh = safeTrunc(dstHeight), stride = safeTrunc(dstStride);
    const int sw = safeTrunc(srcWidth), sh = safeTrunc(srcHeight);
    if (dw < 1 || dh < 1 || sw < 1 || sh < 1 || stride < dw) return;
    const float sx = (x1 - x0) / dstWidth, sy = (y1 - y0) / dstHeight;
    // Half the source step on each side. A step of 4 gives 2, so five columns are averaged and
    // neighbouring boxes share one; a step below 2 gives 0, so a single source value is taken.
    const int hx = safeTrunc(sx * 0.5f), hy = safeTrunc(sy * 0.5f);
    const int ox = safeTrunc(x0), oy = safeTrunc(y0);
    for (int j = 0; j < dh; ++j) {
        const int cy = oy + safeTrunc((float)j * sy);
        // Boxes are cut at the source edge and average only what remains. One that lies fully
        // outside has no values and yields 0.
        const int ya = MP_MaxI(cy - hy, 0), yb = MP_MinI(cy + hy, sh - 1);
        for (int i = 0; i < dw; ++i) {
            const int cx = ox + safeTrunc((float)i * sx);
            const int xa = MP_MaxI(cx - hx, 0), xb = MP_MinI(cx + hx, sw - 1);
            i64 sum = 0;
            i64 count = 0;
            for (int yy = ya; yy <= yb; ++yy) {
                const i16* row = src + (size_t)yy * sw;
                for (int xx = xa; xx <= xb; ++xx) sum += row[xx];
                if (xb >= xa) count += xb - xa + 1;
            }
            dst[(size_t)j * stride + i] =
                count > 0 ? (i16)safeTrunc((float)sum * (1.0f / (float)count)) : (i16)0;
        }
    }
}

namespace {

// Turns the weights into fixed point with 16384 as 1.0. For weights that add up to 1, the sum over
// three 16-bit channels stays below 2^30, so int holds it; shifting by 16 leaves 14 bits, by 22
// leaves 8.
void integerWeights(int* wr, int* wg, int* wb) {
    float lr, lg, lb;
    MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
    *wr = (int)(lr * 16384.0f);
    *wg = (int)(lg * 16384.0f);
    *wb = (int)(lb * 16384.0f);
}

// 8-bit measure of the local method and its window radius; false for an unknown method.
struct LocalMeasure {
    int method;
    int wr, wg, wb;
    // The result must stay within 0 to 255 because it indexes the histogram bins. Method 1, for
    // example, peaks at 4 * 65535 >> 10 = 255.
    inline int operator()(const u16* p) const {
        switch (method) {
        case 0: return ((int)p[0] * wr + (int)p[1] * wg + (int)p[2] * wb) >> 22;
        case 1: return ((int)p[0] + 2 * (int)p[1] + (int)p[2]) >> 10;
        case 2: return MP_MaxI(MP_MaxI(p[0], p[1]), p[2]) >> 8;
        default: return (MP_MaxI(MP_MaxI(p[0], p[1]), p[2]) - MP_MinI(MP_MinI(p[0], p[1]), p[2])) >> 8;
        }
    }
};

// Also serves as the test for a known method: a negative radius means there is none. A new method
// needs an entry both here and in LocalMeasure.
int localRadius(int method) {
    switch (method) {
    case 0: return 4;
    case 1: return 6;
    case 2: return 5;
    case 3: return 4;
    default: return -1;
    }
}

// Window histogram with a coarse 16-bin layer for quick quantile look-ups.
struct WindowHistogram {
    // Eight bits suffice because a diamond of radius R holds 2R(R + 1) + 1 pixels, 85 for the
    // largest radius of 6. A radius above 10 could overflow a bin on a flat area.
    u8 fine[256];
    u8 coarse[16];
    int n;
    void clear() {
        std::memset(fine, 0, sizeof(fine));
        std::memset(coarse, 0, sizeof(coarse));
        n = 0;
    }
    inline void add(int v) {
        ++fine[v];
        ++coarse[v >> 4];
        ++n;
    }
    inline void remove(int v) {
        --fine[v];
        --coarse[v >> 4];
        --n;
    }
    // Smallest bin whose cumulative count exceeds t.
    int quantile(int t) const {
        // Skips whole groups of 16 first, then single bins inside the group found. Both loops stop
        // at their last entry, so the result never exceeds 255.
        int acc = 0, k = 0;
        while (k < 15 && acc + coarse[k] <= t) acc += coarse[k++];
        int b = k << 4;
        const int end = b + 15;
        while (b < end && acc + fine[b] <= t) acc += fine[b++];
        return b;
    }
};

// Classifies each pixel against the 45 and 55 percent levels of a diamond-shaped window around it,
// sliding the window along the row instead of rebuilding it. measureAt must give the same value
// each time for a pixel, or remove would take out something that was never added.
template <typename Measure>
void classifyLocal(const Measure& measureAt, int method, u8* bitmap, int w, int h) {
    const int R = localRadius(method);
    WindowHistogram hist;
    for (int y = 0; y < h; ++y) {
        // Each row starts afresh with the window at x = 0, clipped to the image.
        hist.clear();
        for (int dy = -R; dy <= R; ++dy) {
            const int yy = y + dy;
            if (yy < 0 || yy >= h) continue;
            const int m = R - (dy < 0 ? -dy : dy);
            for (int xx = MP_MaxI(-m, 0); xx <= MP_MinI(m, w - 1); ++xx) hist.add(measureAt(xx, yy));
        }
        u8* out = bitmap + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            if (x > 0) {
                for (int dy = -R; dy <= R; ++dy) {
                    const int yy = y + dy;
                    if (yy < 0 || yy >= h) continue;
                    const int m = R - (dy < 0 ? -dy : dy);
                    // Moving from x - 1 to x, each window row loses its old left end and gains a
                    // new right end. For m 3 and x 10, column 6 leaves and 13 enters. The edge
                    // tests mirror the clipping of the first window, so only counted pixels are
                    // removed.
                    const int leave = x - 1 - m, enter = x + m;
                    if (leave >= 0) hist.remove(measureAt(leave, yy));
                    if (enter < w) hist.add(measureAt(enter, yy));
                }
            }
            // The window shrinks at the borders, so the targets follow its current count. A full
            // window of radius 4 has 41 pixels and targets 18 and 22; in a corner there are 15,
            // with targets 6 and 8.
            const int t45 = hist.n * 45 / 100, t55 = hist.n * 55 / 100;
            const int p45 = hist.quantile(t45), p55 = hist.quantile(t55);
            const int v = measureAt(x, y);
            // Class 2 means the pixel takes no part in the ghost comparison. Flat areas end up
            // here, since the value then equals both levels.
            u8 cls = 2;
            // The luminance method also leaves out dark values below 9 and bright ones from 248
            // up.
            if (method == 0) {
                if (v < p45 && v >= 9) cls = 0;
                else if (v > p55 && v < 248) cls = 1;
            } else {
                if (v < p45) cls = 0;
                else if (v > p55) cls = 1;
            }
            out[x] = cls;
        }
    }
}

}  // namespace

// Classifies pixels by two brightness levels of the whole image: 0 below the 45 percent level, 1
// above the 55 percent level, 2 between them. On an early return neither the bitmap nor the
// quantiles are written.
void MP_CalcReferenceMTB(const u16* image, u8* bitmap, int width, int height, float* quantile45,
                         float* quantile55) {
    if (!image || !bitmap || width < 1 || height < 1) return;
    int wr, wg, wb;
    integerWeights(&wr, &wg, &wb);
    u32* hist = static_cast<u32*>(std::calloc(16384, sizeof(u32)));
    if (!hist) return;
    // Samples sparsely on large images: a width of 4000 gives step 10 and 400 columns, while a
    // width of 799 still uses step 1.
    const int sy = MP_MaxI(height / 400, 1), sx = MP_MaxI(width / 400, 1);
    u64 n = 0;
    for (int y = 0; y < height; y += sy) {
        const u16* row = image + (size_t)y * width * 3;
        for (int x = 0; x < width; x += sx, ++n) {
            const u16* p = row + (size_t)x * 3;
            // The mask keeps the index inside the table even if the weights add up to more than 1.
            ++hist[(((int)p[0] * wr + (int)p[1] * wg + (int)p[2] * wb) >> 16) & 16383];
        }
    }
    const u64 t45 = n * 45 / 100, t55 = n * 55 / 100;
    // These start values remain when bin 0 alone already reaches the target, as in a mostly black
    // image. MP_CalcDeGhostMap treats either of them as unusable.
    float q45 = 0.0f, q55 = 1.0f;
    u64 c = hist[0];
    for (int i = 0; i <= 16382; ++i) {
        const u64 next = c + hist[i + 1];
        // c counts bins 0 to i, next also bin i + 1, so the level is the last bin before the
        // target is reached.
        if (c < t45 && t45 <= next) q45 = (float)i / 16383.0f;
        if (c < t55 && t55 <= next) q55 = (float)i / 16383.0f;
        c = next;
    }
    std::free(hist);
    const int T45 = (int)(q45 * 16383.0f), T55 = (int)(q55 * 16383.0f);
    u8 table[16384];
    // Both limits belong to class 2: with 6000 and 7000, bin 5999 gives 0, 6000 to 7000 give 2,
    // and 7001 gives 1.
    for (int L = 0; L < 16384; ++L) table[L] = L < T45 ? 0 : (L > T55 ? 1 : 2);
    const size_t count = (size_t)width * height;
    for (size_t i = 0; i < count; ++i) {
        const u16* p = image + i * 3;
        bitmap[i] = table[(((int)p[0] * wr + (int)p[1] * wg + (int)p[2] * wb) >> 16) & 16383];
    }
    if (quantile45) *quantile45 = q45;
    if (quantile55) *quantile55 = q55;
}

// Local counterpart that judges each pixel by its surroundings, so the reported quantiles are
// fixed numbers rather than measurements. They always pass the caller's range check.
void MP_CalcReferenceMTBEx(const u16* image, u8* bitmap, int width, int height, float* quantile45,
                           float* quantile55) {
    if (!image || !bitmap || width < 1 || height < 1) return;
    const int method = MP_UI_GetDeGhostLocalMethod();
    if (localRadius(method) < 0) {
        // Unknown method: every pixel excluded, so nothing ever counts as a difference.
        std::memset(bitmap, 2, (size_t)width * height);
    } else {
        LocalMeasure measure{method, 0, 0, 0};
        integerWeights(&measure.wr, &measure.wg, &measure.wb);
        const size_t count = (size_t)width * height;
        // The sliding window reads each pixel many times, so the measures are computed once up
        // front. If this allocation fails, the other branch recomputes them on each read with the
        // same result, only slower.
        u16* values = static_cast<u16*>(std::malloc(count * sizeof(u16)));
        if (values) {
            for (size_t i = 0; i < count; ++i) values[i] = (u16)measure(image + i * 3);
            classifyLocal([&](int x, int y) { return (int)values[(size_t)y * width + x]; }, method,
                          bitmap, width, height);
            std::free(values);
        } else {
            classifyLocal([&](int x, int y) { return measure(image + ((size_t)y * width + x) * 3); },
                          method, bitmap, width, height);
        }
    }
    if (quantile45) *quantile45 = 0.45f;
    if (quantile55) *quantile55 = 0.55f;
}

// Falls as a rises: 0 gives 1.75^2.5, about 4.05, and 1 gives 0.625^2.5, about 0.31. Inputs from 0
// to 1 keep the base positive, which powf needs with this fractional exponent.
float MP_DeGhostGradientExponent(float a) {
    return powf(((1.0f - a) * 0.75f + 0.25f - 0.5f) * 1.5f + 1.0f, 2.5f);
}

float MP_DeGhostGradientFloor(float b) { return powf(b, 1.9f); }

// Each mask bit selects one gradient shape and the strongest selected one wins. The result is then
// mapped so that 0 becomes floor and 1 stays 1. An empty mask means full weight everywhere;
// otherwise width and height must not be zero.
float MP_CalcDeGhostGradientWeight(u32 mask, float exponent, float floor, float x, float y,
                                   unsigned width, unsigned height) {
    if (mask == 0) return 1.0f;
    const float H = (float)height, W = (float)width;
    // Positions outside the frame, as used for the panorama copies, get the weight of the nearest
    // edge.
    const float yc = MP_ClampF(y, 0.0f, H), xc = MP_ClampF(x, 0.0f, W);
    const float hw = W * 0.5f, hh = H * 0.5f;
    // Distance from the centre relative to that of a corner, so 0 in the middle and 1 in the
    // corners.
    float d = sqrtf((yc - hh) * (yc - hh) + (xc - hw) * (xc - hw)) / sqrtf(hw * hw + hh * hh);
    d = MP_ClampF(d, 0.0f, 1.0f);
    float g = 0.0f;
    if (mask & 0x01) g = MP_MaxF(g, 1.0f - yc / H);
    if (mask & 0x02) g = MP_MaxF(g, yc / H);
    if (mask & 0x04) g = MP_MaxF(g, 1.0f - xc / W);
    if (mask & 0x08) g = MP_MaxF(g, xc / W);
    if (mask & 0x10) g = MP_MaxF(g, 1.0f - d);
    if (mask & 0x20) g = MP_MaxF(g, d);
    // Peaks on the middle column and falls to 0 at both sides; the next bit does the same for
    // rows.
    if (mask & 0x40) g = MP_MaxF(g, 1.0f - 2.0f * std::fabs(xc - hw) / W);
    if (mask & 0x80) g = MP_MaxF(g, 1.0f - 2.0f * std::fabs(yc - hh) / H);
    // With g 0.5, exponent 2 and floor 0.2 this gives 0.25 * 0.8 + 0.2 = 0.4.
    return powf(g, exponent) * (1.0f - floor) + floor;
}

// Builds a bitmap of the exposure, compares it block by block with the reference, and lowers both
// ghost maps around blocks that differ too much. Returns 1 if any block was hit and 0 if none was
// or the input was unusable. The image and bitmaps have preview size; only fullGhostMap has full
// size.
int MP_CalcDeGhostMap(int width, int height, int fullWidth, int fullHeight, const u16* image,
                      const u8* referenceBitmap, i16* ghostMap, i16* fullGhostMap, float strength,
                      float gradientAmount, float gradientMinimum, u32 gradientMask) {
    MP_EngineGuard guard;
    if (!image || !referenceBitmap || width < 1 || height < 1) return 0;
    u8* own = static_cast<u8*>(std::malloc((size_t)width * height));
    if (!own) return MP_OUTOFMEMORY;

    const float P = MP_DeGhostGradientExponent(gradientAmount);
    const float Q = MP_DeGhostGradientFloor(gradientMinimum);
    const int local = MP_UI_GetDeGhostFlag() == 1;
    float q45 = 0.0f, q55 = 0.0f;
    if (local)
        MP_CalcReferenceMTBEx(image, own, width, height, &q45, &q55);
    else
        MP_CalcReferenceMTB(image, own, width, height, &q45, &q55);
    // More strength lowers the share of differing pixels that counts as a ghost: at strength 1 it
    // is 0.08 globally and 0.12 locally.
    const float minError = (local ? 0.18f : 0.14f) - 0.06f * strength;
    MP_DebugPrintf("DeGhost MinError: %f - mtb45: %f / mtb55: %f \r\n", (double)minError, (double)q45,
           (double)q55);
    // Extreme levels leave too little on one side to compare. As both quantiles start at 0, a
    // bitmap that could not be built also ends here, before its unfilled memory is read.
    if (q45 <= 0.02f || q45 >= 0.98f || q55 <= 0.02f || q55 >= 0.98f) {
        std::free(own);
        return 0;
    }

    // Sizes run from coarse to fine so that large ghosts are taken first. The order matters
    // because a hit hides its pixels from later sizes.
    static const int kSizesA[] = {16, 14, 12, 10, 8, 6, 4};
    static const int kSizesB[] = {16, 14, 12, 10, 8, 6, 4, 2, 1};
    const int method = MP_UI_GetDeGhostLocalMethod();
    const int* sizes = nullptr;
    int sizeCount = 0;
    // The choice follows the local method even in global mode. An unknown method leaves no sizes,
    // so the result is 0.
    if (method >= 0 && method <= 2) {
        sizes = kSizesA;
        sizeCount = 7;
    } else if (method == 3) {
        sizes = kSizesB;
        sizeCount = 9;
    }

    // Ratio of preview to full size: positions and radii are divided by it, so at 0.25 preview
    // column 100 becomes 400. It must not be zero.
    float F = MP_UI_GetPreviewScalingFactor();
    const int panorama = MP_UI_GetDeGhostPanorama() == 1;
    int found = 0;
    for (int si = 0; si < sizeCount; ++si) {
        const int B = sizes[si];
        // Smaller blocks paint smaller strokes: E is 1 for 16, about 0.57 for 8 and 0.33 for 4,
        // giving radii of roughly 66, 38 and 22 at full weight.
        const float E = powf((float)B * 0.0625f, 0.8f);
        for (int by = 0; by < height; by += B) {
            const int ye = MP_MinI(by + B, height);
            for (int bx = 0; bx < width; bx += B) {
                const int xe = MP_MinI(bx + B, width);
                int total = 0, diff = 0, excl = 0;
                for (int y = by; y < ye; ++y) {
                    const u8* r = referenceBitmap + (size_t)y * width;
                    const u8* e = own + (size_t)y * width;
                    for (int x = bx; x < xe; ++x) {
                        ++total;
                        if (r[x] == 2 || e[x] == 2)
                            ++excl;
                        else if (r[x] != e[x])
                            ++diff;
                    }
                }
                // Excluded pixels still count in total, which dilutes the difference share. At a
                // limit of 0.08, a 16 x 16 block needs at least 21 differing pixels and at most
                // 166 excluded ones.
                if (total <= 0 || !((float)diff / (float)total > minError) ||
                    !((float)excl / (float)total < 0.65f))
                    continue;
                found = 1;
                // Marks the block as excluded in this function's own bitmap, so smaller sizes do
                // not paint the same difference again. The reference bitmap stays as it is.
                for (int y = by; y < ye; ++y) std::memset(own + (size_t)y * width + bx, 2, (size_t)(xe - bx));

                const float ratio = (float)diff / (float)total;
                // The fourth root lifts small shares: 0.0625 already gives half strength.
                const float s = sqrtf(sqrtf(ratio));
                // Uses the centre of a full block even where it was cut at the border, so the
                // point can lie just outside the image; the stroke clips itself.
                const float cx = (float)(bx + B / 2), cy = (float)(by + B / 2);
                const float gx = cx / F, gy = cy / F;
                const float wgt = MP_CalcDeGhostGradientWeight(gradientMask, P, Q, gx, gy,
                                                               (unsigned)fullWidth, (unsigned)fullHeight);
                const float k = -(s * strength);
                // The gradient changes the radius of the stroke, not its depth, so a weight of 0
                // paints nothing.
                const float d = 66.0f * E * wgt;
                MP_PaintWeightStroke(width, height, cx, cy, ghostMap, d, k);
                float wPlus = 0.0f, wMinus = 0.0f;
                // Repeats the stroke one image width to either side so that it continues across
                // the seam. With width 1000, centre 990 and radius 66, the copy at -10 covers
                // columns 0 to 56.
                if (panorama) {
                    wPlus = MP_CalcDeGhostGradientWeight(gradientMask, P, Q, gx + (float)fullWidth, gy,
                                                         (unsigned)fullWidth, (unsigned)fullHeight);
                    wMinus = MP_CalcDeGhostGradientWeight(gradientMask, P, Q, gx - (float)fullWidth, gy,
                                                          (unsigned)fullWidth, (unsigned)fullHeight);
                    MP_PaintWeightStroke(width, height, cx + (float)width, cy, ghostMap,
                                         66.0f * E * wPlus, k);
                    MP_PaintWeightStroke(width, height, cx - (float)width, cy, ghostMap,
                                         66.0f * E * wMinus, k);
                }
                // The same stroke in full-size coordinates: at a factor of 0.25 a radius of 66
                // becomes 264.
                MP_PaintWeightStroke(fullWidth, fullHeight, gx, gy, fullGhostMap, d / F, k);
                if (panorama) {
                    MP_PaintWeightStroke(fullWidth, fullHeight, gx + (float)fullWidth, gy, fullGhostMap,
                                         66.0f * E * wPlus / F, k);
                    MP_PaintWeightStroke(fullWidth, fullHeight, gx - (float)fullWidth, gy, fullGhostMap,
                                         66.0f * E * wMinus / F, k);
                }
            }
        }
    }
    std::free(own);
    return found;
}
