/*
 * Paints compare, crop and radar pictures from RGB48 images into ARGB32 view buffers. The banded
 * views follow one pattern: the entry point checks its arguments, works out the geometry and
 * lookup tables once, then hands a context with pointers to them to the band runner, whose workers
 * each write their own rows. Those tables belong to the calling function, so the bands have to
 * finish before it returns. The radar routines work in place on the caller's thread, and their
 * later passes modify pixels that earlier passes wrote, so their order matters.
 */
#include "core/mp_compare_views.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "core/mp_bands.h"
#include "core/mp_display.h"
#include "core/mp_helpers.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"

namespace {

constexpr u32 kViewAlpha = 0xFF000000u;

// The top byte of the configured colour is replaced, so the background is opaque whatever that
// byte holds.
inline u32 viewBackground() { return kViewAlpha | ((u32)MP_UI_GetBackgroundColor() & 0xFFFFFFu); }

// Each argument must be at most 65535: a larger value would spill into the neighbouring channel,
// because the shifted bytes are not masked.
inline u32 topBytes(u32 r, u32 g, u32 b) { return kViewAlpha | ((r >> 8) << 16) | ((g >> 8) << 8) | (b >> 8); }

// Fills the view outside the rectangle [x0, x1) x [y0, y1) (all of it when `all`).
void fillOutside(u32* dst, int viewW, int viewH, int x0, int y0, int x1, int y1, bool all) {
    // The column bounds must lie within 0..viewW, since the fills below use them unchecked.
    const u32 bg = viewBackground();
    for (int y = 0; y < viewH; ++y) {
        u32* row = dst + (size_t)y * viewW;
        if (all || y < y0 || y >= y1) {
            std::fill(row, row + viewW, bg);
        } else {
            std::fill(row, row + x0, bg);
            std::fill(row + x1, row + viewW, bg);
        }
    }
}

// Source index of a view offset: trunc(offset / size * srcSize), held inside the source.
inline int fitIndex(int offset, int size, int srcSize) {
    // Offset 299 of 300 in a 1000-pixel source gives 996. The min is for float rounding, which can
    // carry the last offsets up to srcSize; there is no lower clamp, so the offset must not be
    // negative.
    return std::min(MP_SafeTrunc((float)offset / (float)size * (float)srcSize), srcSize - 1);
}

// Truncation after adding half with the sign of v: 2.5 becomes 3 and -2.5 becomes -3.
inline int roundHalfAway(float v) { return v >= 0.0f ? MP_SafeTrunc(v + 0.5f) : MP_SafeTrunc(v - 0.5f); }

// ---- Crop window --------------------------------------------------------------------------

void cropBand(TaskFuncParams job) {
    const MP_DisplayJobContext& c = *static_cast<const MP_DisplayJobContext*>(job.context);
    // Exclusive crop edges in view pixels, computed by MP_UI_RenderScaledARGB32; a pixel lying
    // exactly on an edge counts as outside.
    const int L = c.i[0], T = c.i[1], R = c.i[2], B = c.i[3];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* srow = c.src + (size_t)fitIndex(y - c.top, c.rectHeight, c.srcHeight) * c.srcWidth * 3;
        u32* out = c.dst + (size_t)y * c.dstRowLength;
        const bool rowInside = T < y && y < B;
        for (int x = c.left; x < c.right; ++x) {
            const u16* p = srow + (size_t)fitIndex(x - c.left, c.rectWidth, c.srcWidth) * 3;
            const u32 r8 = p[0] >> 8, g8 = p[1] >> 8, b8 = p[2] >> 8;
            if (rowInside && L < x && x < R) {
                out[x] = kViewAlpha | (r8 << 16) | (g8 << 8) | b8;
            } else {
                // Squeezes the grey into a narrower range, so the cut-away part looks flat but
                // stays visible: black becomes 16 and white (255 + 32) >> 1 = 143.
                const u32 g = (((r8 + 2 * g8 + b8) >> 2) + 32) >> 1;
                // The multiplication copies the grey byte into all three colour channels; g is at
                // most 143, so nothing carries.
                out[x] = kViewAlpha | (g * 0x010101u);
            }
        }
    }
}

// ---- Compare dock -------------------------------------------------------------------------

struct CompareDockSide {
    const u16* image;
    int gamma;
};

// Read-only state shared by all bands of one compare dock call; every pointer refers to memory the
// struct does not own.
struct CompareDockExtra {
    const int* split;           // per view row from y0
    const u8* mark;             // 65536 entries
    const u32* gammaTable;      // 65536 entries or null
    CompareDockSide side[2];    // left, right
    int colour;
};

inline u32 dockPixel(const CompareDockExtra& e, const CompareDockSide& s, const u16* p, int x, int y) {
    // The marking looks at the brightness of the stored values, before gamma, so switching gamma
    // does not move the marked areas. The sum is at most 4 * 65535, so S >> 2 always fits the
    // 65536-entry table.
    const u32 S = (u32)p[0] + 2u * p[1] + p[2];
    u32 c[3] = {p[0], p[1], p[2]};
    // A side with its gamma flag set needs a non-null table; MP_UI_RenderScaledView builds one as
    // soon as either flag is set.
    if (s.gamma)
        for (u32& v : c) v = e.gammaTable[v];
    u32 c8[3] = {c[0] >> 8, c[1] >> 8, c[2] >> 8};
    // The lattice uses view coordinates, so the hatching keeps its size at any image scale. Rows
    // with y & 3 of 0 or 2 invert every even column; row 1 inverts columns with x & 3 == 1 and row
    // 3 those with x & 3 == 3, which makes 6 of 16 pixels.
    if (e.mark[S >> 2] && ((x & 3) == (y & 3) || ((x + y) & 3) == 2))
        for (u32& v : c8) v = 255u - v;
    // Grey is taken after the inversion, so the hatching remains visible in grey display too.
    if (!e.colour) c8[0] = c8[1] = c8[2] = (c8[0] + c8[1] + c8[2]) / 3;
    return kViewAlpha | (c8[0] << 16) | (c8[1] << 8) | c8[2];
}

void compareDockBand(TaskFuncParams job) {
    const MP_DisplayJobContext& c = *static_cast<const MP_DisplayJobContext*>(job.context);
    const CompareDockExtra& e = *static_cast<const CompareDockExtra*>(c.extra);
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        // The line is extended past its two points and may leave the picture, hence the clamp.
        // Because the limit is right - 1, the last column always comes from the right-hand side.
        const int s = std::clamp(e.split[y - c.top], c.left, c.right - 1);
        const size_t rowOffset = (size_t)fitIndex(y - c.top, c.rectHeight, c.srcHeight) * c.srcWidth * 3;
        u32* out = c.dst + (size_t)y * c.dstRowLength;
        for (int x = c.left; x < c.right; ++x) {
            const CompareDockSide& side = e.side[x < s ? 0 : 1];
            // Multiplies before dividing, unlike fitIndex, so the two can round to different
            // columns at exact boundaries; do not swap one for the other if the output must stay
            // identical.
            const int sx = std::min(MP_SafeTrunc((float)(x - c.left) * (float)c.srcWidth / (float)c.rectWidth),
                                    c.srcWidth - 1);
            out[x] = dockPixel(e, side, side.image + rowOffset + (size_t)sx * 3, x, y);
        }
    }
}

// ---- Compare window -----------------------------------------------------------------------

inline bool finitePair(float u, float v) { return std::isfinite(u) && std::isfinite(v); }

// Positions are fractions of the image, so A and B may differ in size and still show the same
// place. The half-pixel shift puts sample centres at whole numbers: u = 0.5 in a 4-pixel row gives
// 1.5, midway between pixels 1 and 2.
u32 sampleCompareA(const MP_CompareRecord& r, float u, float v) {
    const int W = (int)r.widthA, H = (int)r.heightA;
    if (r.bilinear == 1) {
        u16 s[3];
        MP_SampleBilinearRGB16ToU16(std::max((float)W * u - 0.5f, 0.0f), std::max((float)H * v - 0.5f, 0.0f), W, H,
                                    r.imageA, s);
        return topBytes(s[0], s[1], s[2]);
    }
    const int x = std::clamp(MP_SafeTrunc((float)W * u), 0, W - 1), y = std::clamp(MP_SafeTrunc((float)H * v), 0, H - 1);
    const u16* p = r.imageA + ((size_t)y * W + x) * 3;
    return topBytes(p[0], p[1], p[2]);
}

u32 sampleCompareB(const MP_CompareRecord& r, float u, float v) {
    const int W = (int)r.widthB, H = (int)r.heightB;
    u32 s[3];
    if (r.bilinear == 1)
        MP_SampleBilinearRGB16ToU32ClampHigh(std::max((float)W * u - 0.5f, 0.0f), std::max((float)H * v - 0.5f, 0.0f),
                                             W, H, r.imageB, s);
    else  // held inside at the near edges too: a region left of or above the image reads its edge
        MP_SampleNearestRGB16ClampHigh(std::max((float)W * u, 0.0f), std::max((float)H * v, 0.0f), W, H, r.imageB, s);
    return topBytes(s[0], s[1], s[2]);
}

inline u32 pixelAt(const u16* row, int k) {
    const u16* p = row + (size_t)k * 3;
    return topBytes(p[0], p[1], p[2]);
}

// Nearest sampling: every output column reads the same source column in each row and every
// row the same source row, so both are worked out once per call.
struct CompareWindowJob {
    const MP_CompareRecord* record;
    const int* column;  // per output column: sample offset (pixels) into its image's row, -1 none
};

// With a column table, each row only picks its two source rows and copies pixels; without one,
// every pixel is sampled separately. The column formula is repeated in compareWindowColumns, so a
// change to the position or the half selection must be made in both.
void compareWindowBand(TaskFuncParams job) {
    const MP_DisplayJobContext& c = *static_cast<const MP_DisplayJobContext*>(job.context);
    const CompareWindowJob& w = *static_cast<const CompareWindowJob*>(c.extra);
    const MP_CompareRecord& r = *w.record;
    // The cap keeps the cast to int from turning negative; a split beyond the view simply means
    // that no second half is drawn.
    const int vw = (int)r.viewWidth, split = (int)std::min<u32>(r.split, 0x40000000u);
    const bool sideBySide = r.mode == 2 || r.mode == 3;
    const bool aFirst = r.mode == 1 || r.mode == 3;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        // Row 0 shows exactly top, while bottom itself is never reached: top 0.25, bottom 0.75 and
        // 200 rows give 0.5 at row 100.
        const float v = r.top + (float)y * (r.bottom - r.top) / (float)r.viewHeight;
        u32* out = r.dst + (size_t)y * vw;
        if (w.column) {
            if (!std::isfinite(v)) {
                std::fill(out, out + vw, 0u);
                continue;
            }
            const int HA = (int)r.heightA, HB = (int)r.heightB;
            // Rows above or below the image repeat its edge row; only horizontal positions can
            // turn transparent.
            const int ya = std::clamp(MP_SafeTrunc((float)HA * v), 0, HA - 1);
            int yb, y1, f;
            // Only yb is used here; the neighbour row and the weight are by-products of the shared
            // helper.
            mp_sampler_detail::clampHighPair(std::max((float)HB * v, 0.0f), HB, &yb, &y1, &f);
            const u16* rowA = r.imageA + (size_t)ya * r.widthA * 3;
            const u16* rowB = r.imageB + (size_t)yb * r.widthB * 3;
            const u16* firstRow = aFirst ? rowA : rowB;
            const u16* secondRow = aFirst ? rowB : rowA;
            const int end = std::min(std::max(split, 0), vw);
            for (int x = 0; x < end; ++x) {
                const int k = w.column[x];
                out[x] = k < 0 ? 0u : pixelAt(firstRow, k);
            }
            for (int x = end; x < vw; ++x) {
                const int k = w.column[x];
                out[x] = k < 0 ? 0u : pixelAt(secondRow, k);
            }
            continue;
        }
        for (int x = 0; x < vw; ++x) {
            const bool first = x < split;
            // In the side-by-side modes the second half starts counting again at the split. With
            // 800 columns, split 400 and region 0..1, columns 200 and 600 both give u = 0.25.
            const int px = (sideBySide && !first) ? x - split : x;
            const float u = r.left + (float)px * (r.right - r.left) / (float)vw;
            // The range test is written negated so that a NaN also fails it. In modes 0 and 1 a
            // finite u outside 0..1 passes and is held at the image edge.
            if ((sideBySide && !(u >= 0.0f && u <= 1.0f)) || !finitePair(u, v)) {
                out[x] = 0;
                continue;
            }
            // Equal flags mean image A: either this is the first half and A comes first, or it is
            // the second half and A comes second.
            out[x] = (first == aFirst) ? sampleCompareA(r, u, v) : sampleCompareB(r, u, v);
        }
    }
}

// The source column of each output column for nearest sampling (-1: transparent black).
void compareWindowColumns(const MP_CompareRecord& r, int* column) {
    const int vw = (int)r.viewWidth, split = (int)std::min<u32>(r.split, 0x40000000u);
    const bool sideBySide = r.mode == 2 || r.mode == 3;
    const bool aFirst = r.mode == 1 || r.mode == 3;
    const int WA = (int)r.widthA, WB = (int)r.widthB;
    for (int x = 0; x < vw; ++x) {
        const bool first = x < split;
        const int px = (sideBySide && !first) ? x - split : x;
        const float u = r.left + (float)px * (r.right - r.left) / (float)vw;
        if ((sideBySide && !(u >= 0.0f && u <= 1.0f)) || !std::isfinite(u)) {
            column[x] = -1;
        } else if (first == aFirst) {
            column[x] = std::clamp(MP_SafeTrunc((float)WA * u), 0, WA - 1);
        } else {
            int x0, x1, f;
            mp_sampler_detail::clampHighPair(std::max((float)WB * u, 0.0f), WB, &x0, &x1, &f);
            column[x] = x0;
        }
    }
}

// ---- Radar --------------------------------------------------------------------------------

inline u32 blendWithGrid(u32 p, int grid) {
    // Each channel is halved before adding, so the sum is at most 127 + 127 = 254 and cannot
    // carry: 200 and 101 give 100 + 50 = 150. The result is opaque whatever alpha p had.
    u32 out = kViewAlpha;
    for (int shift = 16; shift >= 0; shift -= 8)
        out |= ((((p >> shift) & 255u) >> 1) + (((u32)grid >> shift & 255u) >> 1)) << shift;
    return out;
}

}  // namespace

int MP_UI_RenderScaledARGB32(int viewW, int viewH, u32* dst, int srcW, int srcH, const u16* src, float cropLeft,
                             float cropTop, float cropRight, float cropBottom, float* outLeft, float* outTop,
                             float* outRight, float* outBottom) {
    int x0, y0, x1, y1;
    if (!dst || !src || !MP_UI_CalcFitRectPixels(viewW, viewH, srcW, srcH, &x0, &y0, &x1, &y1)) {
        for (float* o : {outLeft, outTop, outRight, outBottom})
            if (o) *o = -1.0f;
        return 0;
    }
    if (outLeft) *outLeft = (float)x0 / (float)viewW;
    if (outTop) *outTop = (float)y0 / (float)viewH;
    if (outRight) *outRight = (float)x1 / (float)viewW;
    if (outBottom) *outBottom = (float)y1 / (float)viewH;
    // Geometry query: nothing is painted, and outBottom plays no part in the decision. The check
    // above still requires a non-null destination and source.
    if (outLeft && outTop && outRight) return 1;

    const int w = x1 - x0, h = y1 - y0;
    MP_DisplayJobContext c = MP_DisplayFitContext(x0, y0, x1, y1, srcW, srcH, viewW, dst);
    c.src = src;
    // An edge at or past the middle, seen from its own side, moves one pixel outwards. With w =
    // 100, x0 = 10 and both crop edges at 0.5, left becomes 50 + 10 - 1 = 59 and right 50 + 10 + 1
    // = 61, so column 60 stays in colour instead of the crop vanishing.
    c.i[0] = roundHalfAway((float)(w - 1) * cropLeft) + x0 - (cropLeft >= 0.5f ? 1 : 0);
    c.i[2] = roundHalfAway((float)(w - 1) * cropRight) + x0 + (cropRight <= 0.5f ? 1 : 0);
    c.i[1] = roundHalfAway((float)(h - 1) * cropTop) + y0 - (cropTop >= 0.5f ? 1 : 0);
    c.i[3] = roundHalfAway((float)(h - 1) * cropBottom) + y0 + (cropBottom <= 0.5f ? 1 : 0);
    fillOutside(dst, viewW, viewH, x0, y0, x1, y1, true);
    if (w > 0 && h > 0) MP_RunDisplayBands(cropBand, y0, y1, 0, &c);
    return 1;
}

int MP_UI_RenderScaledView(int viewW, int viewH, u32* dst, int imgW, int imgH, const u16* imageA, const u16* imageB,
                           int gammaA, int gammaB, float xa, float ya, float xb, float yb, int swap, float lo,
                           float hi, int markMode, int colour) {
    int x0, y0, x1, y1;
    if (!dst || !imageA || !imageB || !MP_UI_CalcFitRectPixels(viewW, viewH, imgW, imgH, &x0, &y0, &x1, &y1))
        return 0;
    const int w = x1 - x0, h = y1 - y0;
    std::unique_ptr<int[]> split(new (std::nothrow) int[(size_t)std::max(h, 1)]);
    // Checked before the first write, so a failed allocation leaves the view untouched.
    if (!split) return 0;
    // The upper point (the first one unless the second lies strictly higher) and the lower one.
    float ux = xa, uy = ya, lx = xb, ly = yb;
    if (yb < ya) {
        ux = xb;
        uy = yb;
        lx = xa;
        ly = ya;
    }
    // Only the margins are painted, because compareDockBand writes every pixel of the fitted
    // rectangle.
    fillOutside(dst, viewW, viewH, x0, y0, x1, y1, false);
    if (w < 1 || h < 1) return 1;

    // Scaling by size - 1 puts fraction 1 on the last pixel rather than one past it.
    const float W1 = (float)(w - 1), H1 = (float)(h - 1);
    const int uxp = MP_SafeTrunc(W1 * ux) + x0, lxp = MP_SafeTrunc(W1 * lx) + x0;
    const int uyp = MP_SafeTrunc(H1 * uy) + y0, lyp = MP_SafeTrunc(H1 * ly) + y0;
    // A nearly level line has no usable slope, so whole rows go to one side: those above the upper
    // point to the left image, the rest to the right one, before the clamp in compareDockBand.
    if (std::fabs(ly - uy) <= 0.01f) {
        for (int y = y0; y < y1; ++y) split[y - y0] = y < uyp ? x1 : x0;
    } else if (std::fabs(lx - ux) > 0.01f) {
        // With uyp = 100 and lyp = 201 the divisor is 100, so t runs from 0 at row 100 to 1 at row
        // 200; row 150 lies half-way between the two columns. Points on the same or adjacent rows
        // would give a divisor of 0 or less, hence the fallback.
        const int div = lyp - uyp - 1;
        const float k = div > 0 ? 1.0f / (float)div : 1.0f;
        for (int y = y0; y < y1; ++y) {
            const float t = (float)(y - uyp) * k;
            split[y - y0] = MP_SafeTrunc((1.0f - t) * (float)uxp + t * (float)lxp);
        }
    } else {
        for (int y = y0; y < y1; ++y) split[y - y0] = uxp;
    }

    std::vector<u8> mark(65536, 0);
    const float band = 1.0f / 22.0f;
    const int loI = MP_SafeTrunc(lo * 65535.0f), hiI = MP_SafeTrunc(hi * 65535.0f);
    // The limits are exclusive: lo = 0.5 gives 29788 and 35746, which marks 29789..35745.
    const int la = MP_SafeTrunc((lo - band) * 65535.0f), lb = MP_SafeTrunc((lo + band) * 65535.0f);
    const int ha = MP_SafeTrunc((hi - band) * 65535.0f), hb = MP_SafeTrunc((hi + band) * 65535.0f);
    for (int i = 0; i < 65536; ++i) {
        switch (markMode) {
        case 1: mark[i] = (la < i && i < lb) || (ha < i && i < hb); break;
        case 2: mark[i] = loI <= i && i <= hiI; break;
        // The limits themselves are marked here as well as in mode 2. If lo lies above hi, mode 2
        // marks nothing and this mode marks everything.
        case 3: mark[i] = !(loI < i && i < hiI); break;
        default: break;
        }
    }
    std::vector<u32> gamma;
    if (gammaA || gammaB) {
        gamma.resize(65536);
        MP_UI_BuildDisplayGammaTable(gamma.data());
    }
    CompareDockExtra e{};
    e.split = split.get();
    e.mark = mark.data();
    e.gammaTable = gamma.empty() ? nullptr : gamma.data();
    e.colour = colour;
    const CompareDockSide a{imageA, gammaA}, b{imageB, gammaB};
    // Swapping whole records keeps each gamma flag with its image.
    e.side[0] = swap ? b : a;
    e.side[1] = swap ? a : b;

    MP_DisplayJobContext c = MP_DisplayFitContext(x0, y0, x1, y1, imgW, imgH, viewW, dst);
    c.extra = &e;
    MP_RunDisplayBands(compareDockBand, y0, y1, 0, &c);
    return 1;
}

int MP_UI_RenderSuReView(const MP_CompareRecord* record) {
    if (!record || !record->dst || !record->imageA || !record->imageB) return -2;
    const MP_CompareRecord& r = *record;
    // The upper limit keeps the later casts to int and the band row numbers positive. An empty or
    // oversized view returns 0 without drawing.
    if (r.viewWidth < 1 || r.viewHeight < 1 || r.viewWidth > 0x40000000u || r.viewHeight > 0x40000000u) return 0;
    if (r.widthA < 1 || r.heightA < 1 || r.widthB < 1 || r.heightB < 1) return 0;
    CompareWindowJob w{&r, nullptr};
    std::unique_ptr<int[]> column;
    // Only nearest sampling can share one column per output pixel; for bilinear the table stays
    // null, which selects the per-pixel path in the band.
    if (r.bilinear != 1) {
        column.reset(new (std::nothrow) int[r.viewWidth]);
        if (!column) return MP_OUTOFMEMORY;
        compareWindowColumns(r, column.get());
        w.column = column.get();
    }
    MP_DisplayJobContext c{};
    c.extra = &w;
    MP_RunDisplayBands(compareWindowBand, 0, (int)r.viewHeight, 0, &c);
    return 0;
}

int MP_UI_FillBackground(u32* dst, int width, int height, int rowLength) {
    if (!dst) return -2;
    if (width < 1 || height < 1 || rowLength < width) return 0;
    const u32 bg = viewBackground();
    const int grid = MP_UI_GetGridColor(2);
    for (int y = 0; y < height; ++y) {
        u32* row = dst + (size_t)y * rowLength;
        std::fill(row, row + width, bg);
        // For an even width this is the first column of the right half: width 300 gives column
        // 150.
        row[width >> 1] = blendWithGrid(bg, grid);
    }
    return 0;
}

int MP_UI_RenderRadarView(u32* dst, int width, int height, int rowLength, float fx, float fy, int imgW, int imgH,
                          const u16* before, const u16* after, int mode, int frame) {
    if (!dst) return -2;
    if (width < 1 || height < 1 || rowLength < width) return 0;
    const bool haveImages = before && after && imgW >= 1 && imgH >= 1;
    int ox, oy;
    if (mode == 1) {
        // A quarter of the width centres the position inside one half. With imgW 4000, fx 0.5 and
        // width 300 the offset is 2000 - 75 = 1925, so column 75 shows image column 2000.
        ox = std::min(imgW - width / 2, std::max(MP_SafeTrunc((float)imgW * fx - (float)width * 0.25f), 0));
        if (imgW < width / 2) ox = (imgW - width) / 4;
        oy = std::min(std::max(MP_SafeTrunc((float)imgH * fy - (float)height * 0.5f), 0), imgH - height);
        if (imgH < height) oy = (imgH - height) / 2;
    } else {
        ox = std::min(imgW - width, std::max(MP_SafeTrunc((float)imgW * fx - (float)width * 0.5f), 0));
        // A negative offset centres an image smaller than the view: imgW 100 in width 300 gives
        // -100, leaving 100 empty columns on either side.
        if (imgW < width) ox = (imgW - width) / 2;
        oy = std::min(imgH - height, std::max(MP_SafeTrunc((float)imgH * fy - (float)height * 0.5f), 0));
        if (imgH < height) oy = (imgH - height) / 2;
    }
    const int half = width / 2;
    for (int r = 0; r < height; ++r) {
        u32* row = dst + (size_t)r * rowLength;
        const long long iy = (long long)oy + r;
        for (int c = 0; c < width; ++c) {
            const bool left = c < half;
            // In mode 1 the right half steps back by half, so both halves start at the same image
            // column. The 64-bit sum cannot overflow for any int offset.
            const long long ix = (long long)ox + c - (!left && mode == 1 ? half : 0);
            if (!haveImages || ix < 0 || ix >= imgW || iy < 0 || iy >= imgH) {
                row[c] = 0x3F000000u;
                continue;
            }
            const u16* p = (left ? before : after) + ((size_t)iy * imgW + (size_t)ix) * 3;
            row[c] = topBytes(p[0], p[1], p[2]);
        }
    }
    // Halves the colour and keeps the alpha; the mask drops the bit that each channel would
    // otherwise shift into the one below it.
    auto halve = [](u32 p) { return (p & 0xFF000000u) | ((p >> 1) & 0x007F7F7Fu); };
    for (int c = 0; c < width; ++c) {
        dst[c] = halve(dst[c]);
        // Without the height test a one-row view would be halved twice.
        if (height > 1) dst[(size_t)(height - 1) * rowLength + c] = halve(dst[(size_t)(height - 1) * rowLength + c]);
    }
    // Starts at 1 and stops before the last row because the corners were already halved above.
    for (int r = 1; r < height - 1; ++r) {
        u32* row = dst + (size_t)r * rowLength;
        row[0] = halve(row[0]);
        if (width > 1) row[width - 1] = halve(row[width - 1]);
    }
    const int grid2 = MP_UI_GetGridColor(2);
    for (int r = 0; r < height; ++r) {
        u32& p = dst[(size_t)r * rowLength + (width >> 1)];
        // Runs after the edge halving, so the line keeps its full blend at the top and bottom, and
        // it turns pixels outside the image opaque.
        p = blendWithGrid(p, grid2);
    }
    if (frame) {
        const u32 dash = kViewAlpha | ((u32)MP_UI_GetGridColor(3) & 0xFFFFFFu);
        // Drawn last so that it covers the middle line. The dashes run diagonally, four pixels on
        // and four off: row 0 paints columns 0..3 and leaves the picture in 4..7, and each
        // following row shifts this by one.
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                if ((c < 3 || c >= width - 3 || r < 3 || r >= height - 3) && ((c + r) & 7) < 4)
                    dst[(size_t)r * rowLength + c] = dash;
    }
    return 0;
}
