/*
 * Turns 16-bit samples into 8-bit display pixels and works out where an image sits in a view. A
 * threaded conversion checks its arguments, fills a job context on its own stack and passes it
 * with a row worker to MP_RunDisplayBands; the workers reach their data through job.context. The
 * colour preview also hangs a PreviewJob on the context's extra pointer and must finish its gamma
 * table before it draws a row. Bands write separate rows, so they need no locking. The grey
 * preview, the loupe and the fit rectangles run on the calling thread.
 */
#include "core/mp_display.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mp_bands.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"

namespace {

// Carries the real worker and the first row through spare1 as an address. The record sits on the
// stack of MP_RunDisplayBands, so that call must not return before the last band is done.
struct BandOffset {
    MP_TaskFunc worker;
    u32 offset;
};

// The band runner is given only a row count, so its rows start at 0; this shifts them back. With a
// = 100, band rows 0..50 reach the worker as 100..150. The job record is a copy, so the change
// stays within this band.
void offsetWorker(TaskFuncParams job) {
    const BandOffset* o = reinterpret_cast<const BandOffset*>((uintptr_t)job.spare1);
    job.spare1 = 0;
    job.ystart += o->offset;
    job.yend += o->offset;
    o->worker(job);
}

constexpr u32 kAlpha = 0xFF000000u;

// Keeps the top byte of each sample, the first one in bits 16 to 23: (0xFFFF, 0x8000, 0x00FF)
// gives 0xFFFF8000.
inline u32 argbOf(const u16* p) {
    return kAlpha | ((u32)(p[0] >> 8) << 16) | ((u32)(p[1] >> 8) << 8) | (u32)(p[2] >> 8);
}

// Walks the whole band as one run of pixels, which is right only because the rows of both buffers
// are packed. A row length with padding would need a loop per row.
void argbWorker(TaskFuncParams job) {
    const MP_DisplayJobContext* c = static_cast<const MP_DisplayJobContext*>(job.context);
    const size_t w = (size_t)c->srcWidth;
    const u16* s = c->src + job.ystart * w * 3;
    u32* d = c->dst + job.ystart * w;
    for (size_t i = 0, n = (job.yend - job.ystart) * w; i < n; ++i, s += 3) d[i] = argbOf(s);
}

// Source rows are srcRowLength pixels apart, while output rows follow each other without padding.
// The channel order stays that of the source.
void rgb24Worker(TaskFuncParams job) {
    const MP_DisplayJobContext* c = static_cast<const MP_DisplayJobContext*>(job.context);
    const int w = c->srcWidth;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* s = c->src + (size_t)y * c->srcRowLength * 3;
        u8* d = c->dst8 + (size_t)y * w * 3;
        for (int i = 0; i < w * 3; ++i) d[i] = (u8)(s[i] >> 8);
    }
}

// Display gamma table, built by every call that uses it into a table of the call's own.
void buildGammaTable(float g, u32* table) {
    // Index 65535 maps to 65535 for any gamma, as 1 to any power is 1. With g = 0.5, entry 16384
    // becomes 32767.
    for (int i = 0; i < 65536; ++i) table[i] = (u32)(std::pow((float)i / 65535.0f, g) * 65535.0f);
}

// Column and row mapping of the zooming conversions. False when nothing may be drawn.
struct PreviewMap {
    // Rows are mapped in float, columns with an integer accumulator that has 14 fraction bits. The
    // accumulator is 64 bits wide so that it can run past the source edge without overflow.
    int W, H, dstRow, srcRow, srcH;
    float x0, y0, stepY;
    long long acc0, inc;
};

bool makePreviewMap(float outW, float outH, float dstRowLength, float srcRowLength, float srcHeight, float x0,
                    float y0, float x1, float y1, PreviewMap* m) {
    // Written as a negated comparison so that NaN sizes are refused too.
    if (!(outW > 0.0f) || !(outH > 0.0f)) return false;
    m->W = MP_SafeTrunc(outW);
    m->H = MP_SafeTrunc(outH);
    m->dstRow = MP_SafeTrunc(dstRowLength);
    m->srcRow = MP_SafeTrunc(srcRowLength);
    m->srcH = MP_SafeTrunc(srcHeight);
    // An output row length below W would let one row write into the next. The source sizes must be
    // at least 1 because the clamps below use size - 1 as their upper end.
    if (m->W < 1 || m->H < 1 || m->dstRow < m->W || m->srcRow < 1 || m->srcH < 1) return false;
    m->x0 = x0;
    m->y0 = y0;
    m->stepY = (y1 - y0) / outH;
    const float stepX = (x1 - x0) / outW;
    // One source column is 16384 units. For x0 = 10, x1 = 110 and outW = 400, acc0 is 163840 and
    // inc is 4096; output column 5 then has 184320, which is source column 11.
    m->acc0 = MP_SafeTrunc(x0 * 16384.0f);
    m->inc = MP_SafeTrunc(stepX * 16384.0f);
    return true;
}

// Source row of output row j, held inside the source.
inline int previewRow(const PreviewMap& m, int j) {
    return MP_ClampI(MP_SafeTrunc((float)j * m.stepY + m.y0), 0, m.srcH - 1);
}
// Source column of an accumulator value, held inside the row.
inline int previewColumn(const PreviewMap& m, long long acc) {
    // Columns left of the source repeat its first column, and columns past the end repeat the last
    // one.
    const long long sx = acc >> 14;
    return sx < 0 ? 0 : (sx >= m.srcRow ? m.srcRow - 1 : (int)sx);
}

}  // namespace

void MP_RunDisplayBands(MP_TaskFunc worker, int a, int b, int bands, MP_DisplayJobContext* context) {
    if (!worker || b <= a) return;
    // Both this record and the context are used by reference, so they have to outlive the bands.
    BandOffset o{worker, (u32)a};
    TaskFuncParams t{};
    t.context = context;
    t.spare1 = (u64)(uintptr_t)&o;
    MP_RunOwnBands(offsetWorker, t, b - a, bands > 0 ? bands : MP_BandJobs());
}

void MP_MT_ConvertRGB48ToARGB32(int width, int height, const u16* src, u32* dst) {
    if (!src || !dst || width < 1 || height < 1) return;
    MP_DisplayJobContext job{};
    job.srcWidth = width;
    job.srcHeight = height;
    job.dstRowLength = width;
    job.src = src;
    job.dst = dst;
    MP_RunDisplayBands(argbWorker, 0, height, 0, &job);
}

namespace {

// One mode per conversion; the limits view wins over gamma when both are asked for.
enum PreviewMode { kPreviewPlain, kPreviewLimits, kPreviewGamma };

// What the preview bands share: the mapping, the mode, the gamma table and the buffers.
struct PreviewJob {
    // Lives on the stack of the conversion call. gammaTable stays null outside gamma mode, so the
    // workers may read it only in that mode.
    PreviewMap m;
    PreviewMode mode;
    u32* gammaTable;
    float gamma;
    const u16* src;
    u32* dst;
};

// The band range counts table entries here, not rows. Each entry depends on its own index alone,
// so bands can fill the table in any order.
void previewGammaTableWorker(TaskFuncParams job) {
    const auto* p = static_cast<const PreviewJob*>(static_cast<const MP_DisplayJobContext*>(job.context)->extra);
    for (u32 i = job.ystart; i < job.yend; ++i)
        p->gammaTable[i] = (u32)(std::pow((float)i / 65535.0f, p->gamma) * 65535.0f);
}

// Output rows [ystart, yend) of a preview conversion.
void previewRowsWorker(TaskFuncParams job) {
    const auto* p = static_cast<const PreviewJob*>(static_cast<const MP_DisplayJobContext*>(job.context)->extra);
    const PreviewMap& m = p->m;
    const u32* table = p->gammaTable;
    for (int j = (int)job.ystart; j < (int)job.yend; ++j) {
        const u16* row = p->src + (size_t)previewRow(m, j) * m.srcRow * 3;
        u32* out = p->dst + (size_t)j * m.dstRow;
        // Restarted for every row, so no band depends on what another one computed.
        long long acc = m.acc0;
        for (int i = 0; i < m.W; ++i, acc += m.inc) {
            const u16* px = row + (size_t)previewColumn(m, acc) * 3;
            if (p->mode == kPreviewPlain) {
                out[i] = argbOf(px);
            } else if (p->mode == kPreviewGamma) {
                // Gamma is applied to the full 16-bit sample, and only then is the low byte
                // dropped.
                out[i] = kAlpha | ((table[px[0]] >> 8) << 16) | ((table[px[1]] >> 8) << 8) | (table[px[2]] >> 8);
            } else {
                // Brightness weighted 1:2:1. Values from 57344 run from yellow to pure red at
                // 65535; values below 8192 run from blue at 0 to magenta. Between them the pixel
                // is grey: L = 32768 gives 0xFF808080.
                const u32 L = ((u32)px[0] + 2u * px[1] + px[2]) >> 2;
                if (L >= 57344)
                    out[i] = kAlpha | (255u << 16) | ((255u - ((L - 57344) >> 5)) << 8);
                else if (L < 8192)
                    out[i] = kAlpha | ((L >> 5) << 16) | 255u;
                else
                    out[i] = kAlpha | ((L >> 8) * 0x010101u);
            }
        }
    }
}

// Conversions smaller than this many output pixels run on the calling thread.
constexpr long long kPreviewBandPixels = 16384;

}  // namespace

void MP_UI_ConvertPreviewToARGB32(float outW, float outH, float dstRowLength, float srcRowLength,
                                  float srcHeight, float x0, float y0, float x1, float y1, const u16* src,
                                  u32* dst, int gammaFlag) {
    PreviewJob p{};
    if (!src || !dst || !makePreviewMap(outW, outH, dstRowLength, srcRowLength, srcHeight, x0, y0, x1, y1, &p.m))
        return;
    p.mode = MP_UI_GetShowLimits() ? kPreviewLimits : (gammaFlag ? kPreviewGamma : kPreviewPlain);
    p.src = src;
    p.dst = dst;
    MP_DisplayJobContext context{};
    context.extra = &p;
    // Rows (and the gamma table) in bands on the pool: every output row depends only on its own
    // source row, so the bands give the same pixels as one loop.
    const bool banded = (long long)p.m.W * p.m.H >= kPreviewBandPixels;
    // Must stay in scope until the row bands end, since they read it through p.gammaTable. Its
    // 65536 entries cover every possible 16-bit sample, so the lookup needs no range check.
    std::vector<u32> gammaTable;
    if (p.mode == kPreviewGamma) {
        gammaTable.resize(65536);
        p.gammaTable = gammaTable.data();
        p.gamma = MP_UI_GetGamma();
        if (banded) {
            // Waits for its bands, so the table is complete before the first row is drawn.
            MP_RunDisplayBands(previewGammaTableWorker, 0, 65536, 0, &context);
        } else {
            TaskFuncParams all{};
            all.context = &context;
            all.ystart = 0;
            all.yend = 65536;
            previewGammaTableWorker(all);
        }
    }
    if (banded) {
        MP_RunDisplayBands(previewRowsWorker, 0, p.m.H, 0, &context);
        return;
    }
    // Small previews call the worker directly with the full row range and avoid the cost of
    // starting bands.
    TaskFuncParams all{};
    all.context = &context;
    all.ystart = 0;
    all.yend = (u32)p.m.H;
    previewRowsWorker(all);
}

void MP_UI_ConvertPreviewGrey16ToARGB32(float outW, float outH, float dstRowLength, float srcRowLength,
                                        float srcHeight, float x0, float y0, float x1, float y1,
                                        const u16* weight, const i16* ghost, u32* dst) {
    PreviewMap m;
    if (!weight || !ghost || !dst ||
        !makePreviewMap(outW, outH, dstRowLength, srcRowLength, srcHeight, x0, y0, x1, y1, &m))
        return;
    for (int j = 0; j < m.H; ++j) {
        // One index serves both maps, so weight and ghost must have the same size and row length.
        const size_t rowStart = (size_t)previewRow(m, j) * m.srcRow;
        u32* out = dst + (size_t)j * m.dstRow;
        long long acc = m.acc0;
        for (int i = 0; i < m.W; ++i, acc += m.inc) {
            const size_t k = rowStart + (size_t)previewColumn(m, acc);
            // Adding 32768 moves the signed ghost value into the table range 0..65535. A weight of
            // 20000 with a table value of 5000 gives 30000 >> 8 = 117; sums outside a byte are
            // clamped on the next line.
            int v = ((int)weight[k] + 2 * (int)MP_HDRResponseTable[32768 + ghost[k]]) >> 8;
            v = v < 0 ? 0 : (v > 255 ? 255 : v);
            out[i] = kAlpha | ((u32)v * 0x010101u);
        }
    }
}

// The unnamed row length argument has no effect: output rows are always packed.
void MP_MT_ConvertRGB48ToRGB24(int width, int height, int srcRowLength, int, const u16* src, u8* dst) {
    if (!src || !dst || width < 1 || height < 1 || srcRowLength < width) return;
    int N = MP_BandJobs();
    const long long P = (long long)width * height;
    // Caps the number of bands for small images. With 20 bands and 300000 pixels the second test
    // applies and gives 16; 12 bands would stay 12. From 1500000 pixels on there is no cap.
    if (N > 8 && P < 250000)
        N = 8;
    else if (N > 16 && P < 1000000)
        N = 16;
    else if (N > 32 && P < 1500000)
        N = 32;
    MP_DisplayJobContext job{};
    job.srcWidth = width;
    job.srcHeight = height;
    job.srcRowLength = srcRowLength;
    job.src = src;
    job.dst8 = dst;
    MP_RunDisplayBands(rgb24Worker, 0, height, N, &job);
}

void MP_UI_DrawPreviewCursor(int dstW, int dstH, int srcW, int srcH, const u32* src, u32* dst) {
    if (!src || !dst || srcW < 1 || srcH < 1 || dstW < 1 || dstH < 1) return;
    // Whole cells only: a 100 pixel wide loupe over 15 source pixels gets cells of 6, and its last
    // 10 columns are not written.
    const int cellW = dstW / srcW, cellH = dstH / srcH;
    if (cellW < 1 || cellH < 1) return;
    for (int sy = 0; sy < srcH; ++sy)
        for (int sx = 0; sx < srcW; ++sx) {
            const u32 colour = kAlpha | src[sy * srcW + sx];
            // With an odd count this is the true middle (15 gives index 7); with an even one it is
            // the cell just after the middle.
            const bool centre = sx == srcW >> 1 && sy == srcH >> 1;
            for (int by = 0; by < cellH; ++by) {
                const int y = sy * cellH + by;
                u32* out = dst + (size_t)y * dstW + (size_t)sx * cellW;
                for (int bx = 0; bx < cellW; ++bx) {
                    const int x = sx * cellW + bx;
                    // The inside of a cell shows the colour and its rim is the grid: white at the
                    // loupe's outer edge and around the centre cell, dark grey elsewhere. Cells 1
                    // or 2 pixels wide or high have no inside and show only grid.
                    if (bx != 0 && bx != cellW - 1 && by != 0 && by != cellH - 1)
                        out[bx] = colour;
                    else if (x != 0 && x != dstW - 1 && y != 0 && y != dstH - 1)
                        out[bx] = centre ? 0xFFFFFFFFu : 0xFF2E2E2Eu;
                    else
                        out[bx] = 0xFFFFFFFFu;
                }
            }
        }
}

int MP_UI_CalcFitRectPixels(int viewW, int viewH, int imgW, int imgH, int* left, int* top, int* right,
                            int* bottom) {
    if (viewW < 1 || viewH < 1 || imgW < 1 || imgH < 1) return 0;
    // fitW is the width when the image fills the view height, fitH the height when it fills the
    // width. A 3000 x 1000 image in an 800 x 600 view gives fitW = 1800, too wide, so fitH = 266
    // is used with top 167 and bottom 433.
    const int fitW = MP_SafeTrunc((float)imgW * (float)viewH / (float)imgH);
    const int fitH = MP_SafeTrunc((float)viewW * (float)imgH / (float)imgW);
    int l, t, r, b;
    if (fitW > viewW) {
        l = 0;
        r = viewW;
        t = (viewH - fitH) / 2;
        b = t + fitH;
    } else {
        t = 0;
        b = viewH;
        const int c = (viewW - fitW) / 2;
        l = MP_MaxI(c, 0);
        r = c + fitW;
    }
    // Each output is optional; a null pointer is skipped.
    if (left) *left = MP_ClampI(l, 0, viewW);
    if (right) *right = MP_ClampI(r, 0, viewW);
    if (top) *top = MP_ClampI(t, 0, viewH);
    if (bottom) *bottom = MP_ClampI(b, 0, viewH);
    return 1;
}

// Divides the whole-pixel rectangle, so the fractions match the edges the pixel version gives.
int MP_UI_CalcFitRect(int viewW, int viewH, int imgW, int imgH, float* left, float* top, float* right,
                      float* bottom) {
    int l, t, r, b;
    if (!MP_UI_CalcFitRectPixels(viewW, viewH, imgW, imgH, &l, &t, &r, &b)) return 0;
    if (left) *left = (float)l / (float)viewW;
    if (top) *top = (float)t / (float)viewH;
    if (right) *right = (float)r / (float)viewW;
    if (bottom) *bottom = (float)b / (float)viewH;
    return 1;
}

void MP_UI_BuildDisplayGammaTable(u32* table) {
    if (table) buildGammaTable(MP_UI_GetGamma(), table);
}

// Keeps the fraction of a pixel that the whole-pixel version cuts off: for the 3000 x 1000 image
// in an 800 x 600 view the top is about 166.67 pixels, not 167.
int MP_UI_CalcFitRectF(int viewW, int viewH, int imgW, int imgH, float* left, float* top, float* right,
                       float* bottom) {
    if (viewW < 1 || viewH < 1 || imgW < 1 || imgH < 1) return 0;
    const float vw = (float)viewW, vh = (float)viewH;
    const float fitW = (float)imgW * vh / (float)imgH, fitH = vw * (float)imgH / (float)imgW;
    float l, t, r, b;
    if (vw >= fitW) {
        l = MP_MaxF((vw - fitW) * 0.5f, 0.0f);
        r = (vw - fitW) * 0.5f + fitW;
        t = 0.0f;
        b = vh;
    } else {
        l = 0.0f;
        r = vw;
        t = (vh - fitH) * 0.5f;
        b = t + fitH;
    }
    // Float rounding can push an edge slightly past the view; clamping keeps the fractions within
    // 0..1.
    l = MP_ClampF(l, 0.0f, vw);
    r = MP_ClampF(r, 0.0f, vw);
    t = MP_ClampF(t, 0.0f, vh);
    b = MP_ClampF(b, 0.0f, vh);
    if (left) *left = l / vw;
    if (top) *top = t / vh;
    if (right) *right = r / vw;
    if (bottom) *bottom = b / vh;
    return 1;
}
