// Local contour and colour contrast: two filters over the bilateral disc of local contrast (the
// spatial Gaussian of the kernel weight table times a range weight 1 / (|d| / 65535 + 0.01) of
// the luminance difference d to the centre). The contour lightens or darkens every pixel by how
// far its luminance lies from the disc's mean; the colour contrast pushes each channel away from
// the disc's mean colour, with the pixel's luminance as the reference.
#include <algorithm>
#include <cmath>

#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_disc.h"
#include "filters/smooth/mp_disc_lanes.h"
#include "filters/smooth/mp_smooth.h"
#include "tonemap/mp_tonemap.h"

namespace {

// Context of both: i[0] r, i[1] step, i[2] panorama; f[0] strength s, f[1] kernel weight scale;
// plane: the luminance plane L.

void contourTableWorker(TaskFuncParams job) {
    // The curve's twelve values are interleaved, so the even entries are passed first and the odd
    // ones after them. This job fills only its own slice, ystart to yend, of the curve table and
    // of the range weights.
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    for (u32 i = job.ystart; i < job.yend; ++i) {
        // The 0.01 keeps the weight finite for equal luminance: a difference of 0 gives 100, and
        // the largest, 65535, about 0.99.
        const float w = 1.0f / ((float)i * MP_SAMPLE_SCALE + 0.01f);
        MP_DifferenceTable[65536 + i] = w;
        // The weight is mirrored around entry 65536, so a signed difference can index the table
        // directly, without an absolute value in the inner loops. Entry 65536 itself is written
        // once.
        if (i > 0) MP_DifferenceTable[65536 - i] = w;
    }
}

// Colour contrast: range weights in MP_ValueTable at 65536 + d, the scaled shaping table
// s x (i / 65535)^(1 + 4 i / 65535) in the first 65536 entries of MP_DifferenceTable.
void colorContrastTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
    const float s = c.f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        // Same range weights as the contour's, but kept in MP_ValueTable because
        // MP_DifferenceTable holds the shaping curve here.
        const float w = 1.0f / ((float)i * MP_SAMPLE_SCALE + 0.01f);
        MP_ValueTable[65536 + i] = w;
        if (i > 0) MP_ValueTable[65536 - i] = w;
        // The exponent grows from 1 to 5 with the difference, which holds back middling values: i
        // = 0 gives 0, about half range gives s x 0.5^3 = 0.125 s, and i = 65535 gives s.
        MP_DifferenceTable[i] = s * powf((float)i * MP_SAMPLE_SCALE, (float)i * 4.0f * MP_SAMPLE_SCALE + 1.0f);
    }
}

inline int index16(float v) {
    // The product is truncated, not rounded: 0.5 becomes 32767. The clamp keeps the result a valid
    // index for the 65536-entry tables.
    const int i = (int)(v * 65535.0f);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// Bilateral sums G and V of the four pixels x .. x+3 (lanes, in the per-pixel order).
void contourSums4(const MP_FilterJobContext& c, int x, int y, bool inner, float G[4], float V[4]) {
    const size_t W = c.width;
    const float* T[4];
    // Each lane's table pointer is shifted by its own centre luminance, so indexing it with a
    // neighbour's value yields the weight of the difference: centre 1000 and neighbour 1500 read
    // entry 66036. Columns past the right edge repeat the last one to keep the read inside the
    // plane; the row loop never uses those lanes.
    for (int l = 0; l < 4; ++l) T[l] = MP_DifferenceTable + 65536 - c.plane[(size_t)y * W + std::min<size_t>(x + l, W - 1)];
    __m128 g4 = _mm_setzero_ps(), v4 = g4;
    MP_VisitDiscLanes(c, x, y, c.i[0], c.i[1], c.i[2] != 0, inner, c.f[1], [&](const auto& ln, __m128 kw) {
        const __m128 g = _mm_mul_ps(MP_LanesGather(T, c.plane, ln), kw);
        g4 = _mm_add_ps(g4, g);
        // V stays in sample units, 0 to 65535; the caller scales it when it divides by G.
        v4 = _mm_add_ps(v4, _mm_mul_ps(g, MP_LanesF(ln, c.plane)));
    });
    _mm_storeu_ps(G, g4);
    _mm_storeu_ps(V, v4);
}

template <bool Full>
void contourWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const bool pano = c.i[2] != 0;
    const MP_LanesGroups groups(c, c.i[0], pano, MP_NeighbourhoodGroupedSums);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        float gG[4], gV[4];
        size_t groupStart = W;  // first pixel of the group, W for none
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            // The sums are taken before the region test, because that test can skip this pixel
            // while the next three still need their lanes.
            if (groups.starts(x)) {
                contourSums4(c, (int)x, (int)y, groups.inner(x), gG, gV);
                groupStart = x;
            }
            // A group started at x = 8 serves pixels 8 to 11. With groupStart still W this is
            // false, and the pixel sums its own disc.
            const bool grouped = x >= groupStart && x < groupStart + 4;
            const float ch[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float wgt = 1.0f;
            if (Full) {
                wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                // Written as a negated comparison so that a NaN weight also takes the early exit.
                // Outside the region the pixel's own channels are written and the disc is not
                // visited.
                if (!(wgt > 0.0f)) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(ch[k] * 65535.0f);
                    continue;
                }
            }
            const int cv = c.plane[(size_t)y * W + x];
            // Same shift as in contourSums4: diff[v] is the weight of v - cv.
            const float* diff = MP_DifferenceTable + 65536 - cv;
            float G = 0.0f, V = 0.0f;
            if (grouped) {
                G = gG[x - groupStart];
                V = gV[x - groupStart];
            } else {
                MP_FrameVisitDisc(c, (int)x, (int)y, c.i[0], c.i[1], pano, c.f[1], [&](size_t i, float kw) {
                    const int v = c.plane[i];
                    const float g = diff[v] * kw;
                    G += g;
                    V += g * (float)v;
                });
            }
            // An empty disc keeps the pixel's own luminance as the mean.
            const float d = G > 0.0f ? (float)cv * MP_SAMPLE_SCALE - (V * MP_SAMPLE_SCALE) / G : 0.0f;
            // Only the size of d counts, so the sign of the strength alone decides between
            // lightening and darkening. With s = 1.5 and d = 0.1, v is -2 and k is 3.
            const float v = 1.0f - fabsf(d) * 20.0f * c.f[0];
            const float k = 1.0f - v;
            const float m = MP_CurveLUT[cv];
            float f[3];
            for (int j = 0; j < 3; ++j) {
                // The change grows with the square of the channel, so black stays black. With k =
                // 3, a channel of 0.4 becomes 3 x 0.16 + 0.4 = 0.88; with k = -3 it would be -0.08
                // and clamps to 0.
                const float e = MP_FrameClamp01(k * ch[j] * ch[j] + ch[j]);
                // The curve value at the pixel's luminance acts as a mask: 1 takes the filtered
                // channel, 0 keeps the original.
                f[j] = e * m + (1.0f - m) * ch[j];
            }
            if (Full) {
                MP_FrameFinalMix(ch, f, 1.0f, wgt, c);
                for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
            } else {
                for (int j = 0; j < 3; ++j) out[j] = MP_FrameToSample(f[j]);
            }
        }
    }
}

template <bool Full>
void colorContrastWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    const bool pano = c.i[2] != 0;
    const Params* p = c.params;
    // Share of the disc mean in the reference colour below. The slider range 0 to 1 gives s from
    // -2 to 6, hence a from about -0.29 to 0.86.
    const float a = c.f[0] / 7.0f;
    // The centre luminance index: of the float luminance (full) or the plane (fast).
    auto centre = [&](const u16* px, size_t i, float* lum) {
        // This index must stay the same as cv in the pixel loop, down to the order of the
        // additions, or grouped and single pixels would weight their neighbours differently.
        if (Full) {
            const float l = px[1] * MP_SAMPLE_SCALE * p->lumg + px[0] * MP_SAMPLE_SCALE * p->lumr +
                            px[2] * MP_SAMPLE_SCALE * p->lumb;
            if (lum) *lum = l;
            return index16(l);
        }
        const int v = c.plane[i];
        if (lum) *lum = (float)v * MP_SAMPLE_SCALE;
        return v;
    };
    // The grouped path also depends on the planar channel copy, so without c.aux every pixel is
    // summed singly.
    const MP_LanesGroups groups(c, c.i[0], pano, MP_NeighbourhoodGroupedSums && c.aux);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        float gG[4], gS[4][3];
        size_t groupStart = W;  // first pixel of the group, W for none
        for (size_t x = 0; x < W; ++x, in += 3, out += 3) {
            if (groups.starts(x)) {
                const float* T[4];
                for (int l = 0; l < 4; ++l) {
                    // Lanes past the right edge reuse the last column, for the source pixel and
                    // the plane alike.
                    const size_t xl = std::min<size_t>(x + l, W - 1);
                    T[l] = MP_ValueTable + 65536 - centre(in + 3 * (xl - x), (size_t)y * W + xl, nullptr);
                }
                MP_DiscLanesColourSums(c, (int)x, (int)y, c.i[0], c.i[1], pano, groups.inner(x), c.f[1], T, gG, gS);
                groupStart = x;
            }
            const bool grouped = x >= groupStart && x < groupStart + 4;
            const float ch[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float wgt = 1.0f;
            int cv;
            float lum;
            if (Full) {
                wgt = MP_FrameRegionWeight((int)x, (int)y, c);
                if (!(wgt > 0.0f)) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(ch[k] * 65535.0f);
                    continue;
                }
                lum = ch[1] * p->lumg + ch[0] * p->lumr + ch[2] * p->lumb;
                cv = index16(lum);
            } else {
                cv = c.plane[(size_t)y * W + x];
                lum = (float)cv * MP_SAMPLE_SCALE;
            }
            const float* rw = MP_ValueTable + 65536 - cv;
            float G = 0.0f, S0 = 0.0f, S1 = 0.0f, S2 = 0.0f;
            if (grouped) {
                const size_t l = x - groupStart;
                G = gG[l], S0 = gS[l][0], S1 = gS[l][1], S2 = gS[l][2];
            } else {
                MP_FrameVisitDisc(c, (int)x, (int)y, c.i[0], c.i[1], pano, c.f[1], [&](size_t i, float kw) {
                    // Neighbours are always looked up by their plane luminance, even when the
                    // centre index comes from the float sum.
                    const float g = rw[c.plane[i]] * kw;
                    const u16* q = c.source + i * 3;
                    G += g;
                    S0 += g * (float)q[0];
                    S1 += g * (float)q[1];
                    S2 += g * (float)q[2];
                });
            }
            float mc[3];
            if (G > 0.0f) {
                // Divides by the weight sum and brings the sample-unit sums to the 0 to 1 range of
                // ch in one factor.
                const float q = (1.0f / G) * MP_SAMPLE_SCALE;
                mc[0] = S0 * q;
                mc[1] = S1 * q;
                mc[2] = S2 * q;
            } else {  // an empty disc: the pixel is its own mean
                mc[0] = ch[0];
                mc[1] = ch[1];
                mc[2] = ch[2];
            }
            // The 0.001 keeps the division finite for a black pixel.
            const float inv = 1.0f / (lum + 0.001f);
            const float m = MP_CurveLUT[cv];
            float f[3];
            for (int j = 0; j < 3; ++j) {
                const float d = ch[j] - mc[j];
                // At s = 0, a and the shaping table are zero, so u is lum and the channel stays
                // almost unchanged. With s = 6, mean 0.4, and lum and channel 0.5, u starts near
                // 0.414; d = 0.1 adds 6 x 0.1^1.4, about 0.239, and the result is about 0.652.
                float u = mc[j] * a + (1.0f - a) * lum;
                // The shaping table covers only magnitudes, so a negative difference is looked up
                // by its size and subtracted. The mask keeps the index within the 65536 shaping
                // entries.
                if (d < 0.0f)
                    u = u + (0.0f - MP_DifferenceTable[(int)(d * -65535.0f) & 0xFFFF]);
                else
                    u = u + MP_DifferenceTable[(int)(d * 65535.0f) & 0xFFFF];
                const float c2 = MP_FrameClamp01(u * ch[j] * inv);
                if (Full)
                    f[j] = c2 * m + (1.0f - m) * ch[j];
                else {
                    // The same mix by m as in the full path, carried out in sample units and
                    // stored directly. The comparisons clamp it and send a NaN to 0.
                    const float o = (65535.0f - 65535.0f * m) * ch[j] + c2 * (65535.0f * m);
                    out[j] = (u16)(o > 0.0f ? (o < 65535.0f ? o : 65535.0f) : 0.0f);
                }
            }
            if (Full) {
                MP_FrameFinalMix(ch, f, 1.0f, wgt, c);
                for (int j = 0; j < 3; ++j) out[j] = (u16)(f[j] * 65535.0f);
            }
        }
    }
}

void contourRowsFull(TaskFuncParams job) { contourWorker<true>(job); }
void contourRowsFast(TaskFuncParams job) { contourWorker<false>(job); }
void colorContrastRowsFull(TaskFuncParams job) { colorContrastWorker<true>(job); }
void colorContrastRowsFast(TaskFuncParams job) { colorContrastWorker<false>(job); }

// The shared driver: luminance plane, kernel weights, tables, row passes into the output block.
int runDisc(int width, int height, u16* src, u16* dst, Params* params, float s, MP_TaskFunc table,
            MP_TaskFunc full, MP_TaskFunc fast, bool planes) {
    // Must come before the first use of params, which the entry points accept as null.
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    int r = 1, t = 1;
    MP_FrameKernelRadius(params, params->p[0][0], &r, &t);
    MP_FrameScope scope;
    const size_t pixels = (size_t)width * (size_t)height;
    // The extra block holds 2 bytes per pixel for the luminance plane and, with planes, 6 more for
    // three u16 channel planes. Rows go to out because the discs keep reading unfiltered
    // neighbours from src while rows are written.
    u16* out = scope.output(width, height, pixels * 2 + (planes ? pixels * 6 : 0));
    if (!out) return MP_OUTOFMEMORY;
    u16* L = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    c.source = src;
    c.destination = out;
    c.plane = L;
    c.aux = planes ? L + pixels : nullptr;  // the planar copy of the grouped colour sums
    c.i[0] = r;
    c.i[1] = t;
    c.i[2] = MP_UI_GetPanoramaMode() != 0;
    c.f[0] = s;
    // For r = 10 this is 327.675. The weight table and the disc visits must use the same value, so
    // both take it from f[1].
    c.f[1] = 65535.0f / ((float)r * 2.0f * (float)r);
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    MP_JobContext = c;
    // The order matters: the row pass reads the luminance plane, the channel planes, the kernel
    // weights and the tables, so all are filled first. Once a step fails, the later ones are
    // skipped.
    rc = MP_FrameOnePass(MP_LuminanceBandWorker, params, height);
    if (rc == MP_SUCCESS && planes) rc = MP_FrameOnePass(MP_SplitRGBPlanesWorker, params, height);
    if (rc == MP_SUCCESS) rc = MP_TMCalcKernelWeights(r, c.f[1], std::clamp<int>(params->lx_max, r, 500));
    if (rc == MP_SUCCESS) {
        // The shared context is set again before each later pass, so the workers see this filter's
        // values whatever the calls in between left there.
        MP_JobContext = c;
        rc = MP_FrameTablePass(table, params, MP_FrameAllThreadJobs());
    }
    if (rc == MP_SUCCESS) {
        MP_JobContext = c;
        // The fast workers leave out the region weight and the final blend, so they run only when
        // neither is needed.
        rc = MP_FrameRowPasses(MP_FrameNeedsFullMix(params, c.blendMode, c.opacity) ? full : fast, params, height, 1);
    }
    return MP_FrameFinish(rc, out, dst, width, height);
}

}  // namespace

int MP_calcPixelLocalContour(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    // A slider value of 0.5 is neutral; 0 gives -1.5 and 1 gives 1.5. No channel planes are
    // requested, since the contour sums luminance only.
    const float s = params ? (params->p[1][0] - 0.5f) * 3.0f : 0.0f;
    return runDisc(width, height, src, dst, params, s, contourTableWorker, contourRowsFull, contourRowsFast, false);
}

int MP_calcPixelColorContrast(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    // Neutral lies at 0.25 here, so the range is lopsided: 0 gives -2 and 1 gives 6.
    const float s = params ? (params->p[1][0] - 0.25f) * 8.0f : 0.0f;
    return runDisc(width, height, src, dst, params, s, colorContrastTableWorker, colorContrastRowsFull,
                   colorContrastRowsFast, true);
}
