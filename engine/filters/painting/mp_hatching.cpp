// Hatching: many short, slanted, anti-aliased strokes, each in the colour found at its middle,
// drawn in row bands and blended over the unchanged picture. Positions, lengths and strengths
// come from the engine's generator seeded by the driver, so the strokes depend only on the
// picture size and the sliders.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_bandpool.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

constexpr int kHatchBlock = 65536;
// Row bands of the stroke pass. A fixed count (not the thread count) keeps the drawing order,
// and so the strokes, the same for every thread count.
constexpr int kHatchBands = 4;
// Tasks of the pass over the strokes that cross band borders.
constexpr int kHatchGroupTasks = 16;

struct HatchStroke {
    float y, x, a, l;
    u16 state;  // 65535 pending, 0 done
    u16 group;  // crossing pass: the group of strokes whose rows it shares
};

struct HatchContext {
    int width, height, count;
    float slope;
    u16* image;
    HatchStroke* strokes;
    int groupTasks;  // crossing pass: task j draws the groups g with g % groupTasks == j
};

inline void hatchMix(u16* px, int alpha, const u16 colour[3]) {
    alpha = alpha < 0 ? 0 : (alpha > 16383 ? 16383 : alpha);
    for (int k = 0; k < 3; ++k) px[k] = (u16)(((u32)px[k] * (u32)(16383 - alpha) + (u32)alpha * colour[k]) >> 14);
}

// hatchMix of the pixel px with alpha1 and of its right neighbour with alpha2 (both already
// clamped), the six samples side by side: 32-bit products from the 16-bit halves, the sum shifted
// down as in hatchMix. Reads and writes exactly the two pixels.
inline void hatchMixPair(u16* px, int alpha1, int alpha2, __m128i colour) {
    u32 tail;
    std::memcpy(&tail, px + 4, sizeof tail);
    const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(px)),
                                         _mm_cvtsi32_si128((int)tail));
    const __m128i both = _mm_cvtsi32_si128(alpha1 | (alpha2 << 16));
    const __m128i al = _mm_unpacklo_epi64(_mm_shufflelo_epi16(both, _MM_SHUFFLE(1, 0, 0, 0)),
                                          _mm_shufflelo_epi16(both, _MM_SHUFFLE(3, 3, 1, 1)));
    const __m128i keep = _mm_sub_epi16(_mm_setr_epi16(16383, 16383, 16383, 16383, 16383, 16383, 0, 0), al);
    const __m128i kLo = _mm_mullo_epi16(v, keep), kHi = _mm_mulhi_epu16(v, keep);
    const __m128i cLo = _mm_mullo_epi16(colour, al), cHi = _mm_mulhi_epu16(colour, al);
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i s0 = _mm_sub_epi32(
        _mm_srli_epi32(_mm_add_epi32(_mm_unpacklo_epi16(kLo, kHi), _mm_unpacklo_epi16(cLo, cHi)), 14), bias);
    const __m128i s1 = _mm_sub_epi32(
        _mm_srli_epi32(_mm_add_epi32(_mm_unpackhi_epi16(kLo, kHi), _mm_unpackhi_epi16(cLo, cHi)), 14), bias);
    // Signed packing of the samples less 32768, then the 32768 back.
    const __m128i out = _mm_xor_si128(_mm_packs_epi32(s0, s1), _mm_set1_epi16((short)0x8000));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(px), out);
    tail = (u32)_mm_cvtsi128_si32(_mm_srli_si128(out, 8));
    std::memcpy(px + 4, &tail, sizeof tail);
}

// The rows a stroke draws into, [y0, yEnd) less those above the picture, and the row cy of its
// colour.
struct HatchRows {
    int y0, Li, yEnd, cy;
    float Lf;
};
inline HatchRows hatchRows(const HatchContext& c, const HatchStroke& s) {
    HatchRows r;
    r.y0 = (int)s.y;
    r.Lf = s.l * 2.0f;
    r.Li = (int)r.Lf;
    r.cy = std::min(std::max((int)(r.Lf * 0.5f + s.y), 0), c.height - 1);
    r.yEnd = std::min(r.y0 + r.Li, c.height - 1);
    return r;
}

// Rows of a stroke whose weights are worked out together, side by side, before they are blended.
constexpr int kHatchChunk = 64;

// The two weights (clamped to 0 .. 16383) of the rows i = 0 .. n-1 of a chunk at x = xs[i], whose place in the
// stroke is p0 + i: four rows at a time, then the rest one by one with the same operations.
inline void hatchWeight(float xv, int place, float inv, float a, int* alpha1, int* alpha2) {
    const float p = (float)place * inv;
    const float f = p < 0.8f ? p * 1.25f : 1.0f - (p - 0.8f) * 5.0f;
    const float w1 = (1.0f - (xv - (float)(int)xv)) * a * f;
    *alpha1 = std::clamp((int)(w1 * 16383.0f), 0, 16383);
    *alpha2 = std::clamp((int)((1.0f - w1) * a * f * 16383.0f), 0, 16383);
}
// v clamped to 0 .. 16383 per lane.
inline __m128i hatchClamp(__m128i v) {
    const __m128i top = _mm_set1_epi32(16383);
    v = _mm_and_si128(v, _mm_cmpgt_epi32(v, _mm_setzero_si128()));
    const __m128i over = _mm_cmpgt_epi32(v, top);
    return _mm_or_si128(_mm_andnot_si128(over, v), _mm_and_si128(over, top));
}
inline void hatchWeights(const float* xs, int n, int p0, float inv, float a, int* alpha1, int* alpha2, bool sse) {
    const __m128 vInv = _mm_set1_ps(inv), vA = _mm_set1_ps(a), one = _mm_set1_ps(1.0f);
    const __m128 turn = _mm_set1_ps(0.8f), up = _mm_set1_ps(1.25f), down = _mm_set1_ps(5.0f);
    const __m128 scale = _mm_set1_ps(16383.0f);
    __m128i place = _mm_add_epi32(_mm_set1_epi32(p0), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i four = _mm_set1_epi32(4);
    int i = 0;
    if (sse) MP_NoteVectorPath();
    for (; sse && i + 4 <= n; i += 4) {
        const __m128 xv = _mm_loadu_ps(xs + i);
        const __m128 p = _mm_mul_ps(_mm_cvtepi32_ps(place), vInv);
        const __m128 rise = _mm_mul_ps(p, up);
        const __m128 fall = _mm_sub_ps(one, _mm_mul_ps(_mm_sub_ps(p, turn), down));
        const __m128 early = _mm_cmplt_ps(p, turn);
        const __m128 f = _mm_or_ps(_mm_and_ps(early, rise), _mm_andnot_ps(early, fall));
        const __m128 frac = _mm_sub_ps(xv, _mm_cvtepi32_ps(_mm_cvttps_epi32(xv)));
        const __m128 w1 = _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, frac), vA), f);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha1 + i), hatchClamp(_mm_cvttps_epi32(_mm_mul_ps(w1, scale))));
        const __m128 w2 = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, w1), vA), f), scale);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha2 + i), hatchClamp(_mm_cvttps_epi32(w2)));
        place = _mm_add_epi32(place, four);
    }
    for (; i < n; ++i) hatchWeight(xs[i], p0 + i, inv, a, alpha1 + i, alpha2 + i);
}

// Draws one stroke that lies at least partly in the picture (its state already set to done).
// The rows above the picture are skipped without a step to the side, and once the stroke leaves
// the picture at a side it stays outside (its position no longer moves), so the drawing starts at
// row 0 and ends at the first row outside. Per chunk of rows: the positions (a running sum, in
// order) with a request for each row's pixels, then the two weights of every row (independent
// rows, four at a time), then the blends. The SSE2 rows (`sse`, a vector path) take four rows'
// weights and a pixel pair's blends at a time; without them every row and pixel takes its plain
// form, with the same values.
inline void hatchDraw(const HatchContext& c, const HatchStroke& s, const HatchRows& r, bool sse) {
    const int W = c.width;
    const int cx = std::min(std::max((int)(r.Lf * c.slope * 0.5f + s.x), 0), W - 1);
    const u16* from = c.image + ((size_t)r.cy * W + cx) * 3;
    const u16 colour[3] = {from[0], from[1], from[2]};
    float x = s.x;
    const float inv = 1.0f / r.Lf;
    const float slope = c.slope, a = s.a;
    float xs[kHatchChunk];
    int alpha1[kHatchChunk], alpha2[kHatchChunk], xis[kHatchChunk];
    const __m128i colourPair = _mm_setr_epi16((short)colour[0], (short)colour[1], (short)colour[2], (short)colour[0],
                                              (short)colour[1], (short)colour[2], 0, 0);
    for (int y = std::max(r.y0, 0); y < r.yEnd;) {
        const int m = std::min(kHatchChunk, r.yEnd - y);
        int n = 0;
        for (; n < m; ++n) {
            const int xi = (int)x;
            if (xi < 0 || xi > W - 1) break;
            xs[n] = x;
            xis[n] = xi;
            // The rows are a picture row apart: ask for every row's pixels before the blends.
            __builtin_prefetch(c.image + ((size_t)(y + n) * W + xi) * 3, 1);
            x += slope;
        }
        hatchWeights(xs, n, y - r.y0, inv, a, alpha1, alpha2, sse);
        for (int i = 0; i < n; ++i) {
            u16* px = c.image + ((size_t)(y + i) * W + xis[i]) * 3;
            if (xis[i] + 1 < W) {
                if (sse) {
                    hatchMixPair(px, alpha1[i], alpha2[i], colourPair);
                } else {
                    hatchMix(px, alpha1[i], colour);
                    hatchMix(px + 3, alpha2[i], colour);
                }
            } else {
                hatchMix(px, alpha1[i], colour);
            }
        }
        if (n < m) break;
        y += m;
    }
}

// Draws the pending strokes of the block that lie wholly in the rows [ystart, yend).
void hatchStrokeWorker(TaskFuncParams job) {
    const HatchContext& c = *static_cast<const HatchContext*>(job.context);
    const int rowStart = (int)job.ystart, rowEnd = (int)job.yend;
    const int H = c.height;
    const bool sse = MP_FrameVectorPathsEnabled();
    for (int k = 0; k < c.count; ++k) {
        HatchStroke& s = c.strokes[k];
        const HatchRows r = hatchRows(c, s);
        // Only the band that holds the whole stroke looks at its state: the bands run side by
        // side and each stroke belongs to one of them.
        if (r.y0 < rowStart || r.y0 + r.Li >= rowEnd) continue;
        if (s.state != 65535) continue;
        s.state = 0;
        if (r.y0 >= H || r.y0 + r.Li < 0) continue;
        hatchDraw(c, s, r, sse);
    }
}

// The strokes that cross band borders, in their order, one task for some groups: strokes of
// different groups share no row (drawn or read for the colour), so each pixel still sees its
// strokes in the order of the block.
void hatchGroupWorker(TaskFuncParams job) {
    const HatchContext& c = *static_cast<const HatchContext*>(job.context);
    const bool sse = MP_FrameVectorPathsEnabled();
    for (int k = 0; k < c.count; ++k) {
        HatchStroke& s = c.strokes[k];
        // The group first: a pending stroke's state is read and written by its own task only.
        if (s.group % c.groupTasks != (int)job.jobindex || s.state != 65535) continue;
        s.state = 0;
        hatchDraw(c, s, hatchRows(c, s), sse);
    }
}

// Groups the pending strokes by the rows they touch (runs of rows covered by any of them, over
// the work rows `cover`, height + 1 entries); strokes that miss the picture are marked done.
// Returns the number of groups.
int hatchGroups(const HatchContext& c, int* cover) {
    const int H = c.height;
    std::memset(cover, 0, (size_t)(H + 1) * sizeof(int));
    auto span = [&c](const HatchStroke& s, int* lo, int* hi) {
        const HatchRows r = hatchRows(c, s);
        if (r.y0 >= c.height || r.y0 + r.Li < 0) return false;
        *lo = std::min(std::max(r.y0, 0), r.cy);
        *hi = std::max(r.yEnd - 1, r.cy);
        return true;
    };
    for (int k = 0; k < c.count; ++k) {
        HatchStroke& s = c.strokes[k];
        if (s.state != 65535) continue;
        // Rows -H .. 2H only (a stroke longer than that on a picture of a row or two stays
        // undrawn, as it always did).
        const HatchRows r = hatchRows(c, s);
        if (r.y0 < -H || r.y0 + r.Li >= 2 * H) {
            s.state = 1;
            continue;
        }
        int lo, hi;
        if (!span(s, &lo, &hi)) {
            s.state = 0;
            continue;
        }
        ++cover[lo];
        --cover[hi + 1];
    }
    // Running count, then each covered row takes the number of its run.
    int groups = 0, open = 0;
    bool inRun = false;
    for (int y = 0; y < H; ++y) {
        open += cover[y];
        if (open > 0 && !inRun) ++groups;
        inRun = open > 0;
        cover[y] = groups - 1;
    }
    for (int k = 0; k < c.count; ++k) {
        HatchStroke& s = c.strokes[k];
        int lo, hi;
        if (s.state == 65535 && span(s, &lo, &hi)) s.group = (u16)(cover[lo] & 0xFFFF);
    }
    return groups;
}

}  // namespace

int MP_calcPixelHatching(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float W = (float)width, H = (float)height;
    const int n = (int)((H + W) * 250.0f * (params->p[0][0] * 0.99f + 0.01f));
    const float lambda =
        powf(H, 0.6f) * (params->p[1][0] * 0.99f + 0.01f) * std::sqrt(params->previewscalingfactor);
    const float I = params->p[3][0];
    HatchContext hc{};
    hc.width = width;
    hc.height = height;
    hc.slope = (params->p[2][0] - 0.5f) * 4.0f;
    // The strokes are drawn into the output block (a copy of the source); the source is only read.
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)kHatchBlock * sizeof(HatchStroke) + ((size_t)height + 1) * sizeof(int));
    if (!out) return MP_OUTOFMEMORY;
    hc.image = out;
    hc.strokes = static_cast<HatchStroke*>(scope.extra());
    int* cover = reinterpret_cast<int*>(hc.strokes + kHatchBlock);
    std::memcpy(out, src, (size_t)width * height * 6);

    MP_SetRandomSeed(305419896u);
    TaskFuncParams job{};
    job.params = params;
    job.context = &hc;
    // The stroke bands, then the tasks of the crossing pass (task g draws the groups g, g + 16,
    // ...), on the engine's band pool with the calling thread.
    MP_Band bands[kHatchBands], groupTasks[kHatchGroupTasks];
    for (int b = 0; b < kHatchBands; ++b) {
        bands[b].ystart = (u32)std::max((int)((float)b * H / (float)kHatchBands), 0);
        bands[b].yend = (u32)std::min((int)((float)(b + 1) * H / (float)kHatchBands), height);
        bands[b].jobindex = (u32)b;
    }
    for (int g = 0; g < kHatchGroupTasks; ++g) groupTasks[g] = MP_Band{0, (u32)height, (u32)g};
    for (int s = 0; s < n; s += kHatchBlock) {
        const int e = s + kHatchBlock >= n ? n - 1 : s + kHatchBlock;
        const int count = e - s;
        hc.count = std::max(count, 0);
        for (int k = 0; k < count; ++k) {
            HatchStroke& st = hc.strokes[k];
            const int r1 = MP_Random() & 0x7FFF;
            st.y = ((float)k / (float)(count + 1) * 1.4f - 0.2f) * H;
            st.x = ((float)r1 * (1.0f / 32768.0f) * 1.2f - 0.1f) * W;
            const int r2 = MP_Random() & 0x7FFF;
            st.a = (float)r2 * (1.0f / 32768.0f) * 0.4f * I;
            const int r3 = MP_Random() & 0x7FFF;
            st.l = std::max(((float)r3 * (1.0f / 32768.0f) * 0.5f + 0.5f) * lambda, 1.0f);
            st.state = 65535;
        }
        MP_RunBandList(hatchStrokeWorker, job, bands, kHatchBands, true);
        // The strokes that cross band borders, by groups that share no row.
        const int groups = hatchGroups(hc, cover);
        hc.groupTasks = std::min(groups, kHatchGroupTasks);
        MP_RunBandList(hatchGroupWorker, job, groupTasks, hc.groupTasks, true);
        if (MP_UI_GetAbort()) return MP_ABORTED;
        MP_ReportKernelProgress((float)s / (float)n);
    }

    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 5, 4);
    rc = MP_SUCCESS;
    if (MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        // The stroked picture over the unchanged source, in place in the output block.
        c.source = src;
        c.prepared = out;
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_LayerBlendSlot5Worker, params, height, 8);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
