// Pencil and coloured-pencil drawing: the line strength of a pixel is the mean power of the
// luminance differences of its circular window, so flat areas turn paper white and edges dark
// (pencil) or into strokes of the pixel's own colour (coloured pencil). A masking curve over the
// pixel's luminance decides how much of the drawing replaces the photograph.
//
// Tables: the difference powers over all signed 16-bit differences in MP_ValueTable (difference
// d at entry 65536 + d), the masking curve in MP_CurveLUT, the hardness powers in MP_ShapeTable.
#include <algorithm>
#include <cmath>
#include <immintrin.h>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/frame/mp_frame.h"
#include "filters/painting/mp_painting.h"

void MP_PencilTablesWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e1 = c.f[0] + 0.001f, e2 = c.f[1];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float v = (float)i * MP_SAMPLE_SCALE;
        // A neighbour darker by k counts as a difference of k - 1.
        MP_ValueTable[65536 + i] = MP_ValueTable[65535 - i] = powf(v, e1);
        MP_ShapeTable[i] = powf(v, e2);
    }
    const float* q = job.params->p[2];
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                     q[5], q[7], q[9], q[11]);
}

namespace {

// Window difference sums of the pixels x .. x + 8 B - 1 of row y, whose windows lie inside the
// row, into S: B blocks of eight lanes, each lane adding its differences in the order of the
// per-pixel loop (rows from the top, columns from the left), so every sum has the same bits.
template <int B>
__attribute__((target("avx2"))) void pencilWindowSums(const u16* P, int W, int x, int y, int dy0, int dy1,
                                                      const i16* lx, const float* D, float* S) {
    __m256i cv[B];
    __m256 s[B];
    const u16* centre = P + (size_t)y * W + x;
    for (int b = 0; b < B; ++b) {
        cv[b] = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(centre + 8 * b)));
        s[b] = _mm256_setzero_ps();
    }
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = lx[500 + dy];
        const u16* row = P + (size_t)(y + dy) * W + x;
        for (int dx = -hw; dx <= hw; ++dx) {
            for (int b = 0; b < B; ++b) {
                const __m256i p =
                    _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + dx + 8 * b)));
                s[b] = _mm256_add_ps(s[b], _mm256_i32gather_ps(D, _mm256_sub_epi32(p, cv[b]), 4));
            }
        }
    }
    for (int b = 0; b < B; ++b) _mm256_storeu_ps(S + 8 * b, s[b]);
}

// Context: plane the luminance plane, i[0] radius r, i[1] panorama.
template <bool Colour, bool Full>
void pencilWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const int r = c.i[0];
    const bool pano = c.i[1] != 0;
    const i16* lx = c.params->lx;
    const u16* P = c.plane;
    const float* D = MP_ValueTable + 65536;
    const bool vector = MP_SimdLevelInUse() >= MP_SimdLevel::AVX2;
    constexpr int kBlock = 32;
    float sums[kBlock];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const int dy0 = std::max(-r, -y), dy1 = std::min(r, H - 1 - y);
        // Columns [vx0, vx1) have windows inside the row (no clipping, no wrap): there the sums go
        // eight lanes at a time and every window has N samples.
        int vx0 = W, vx1 = 0, windowN = 0;
        if (vector) {
            int reach = 0;
            for (int dy = dy0; dy <= dy1; ++dy)
                reach = std::max(reach, (int)lx[500 + dy]), windowN += 2 * lx[500 + dy] + 1;
            vx0 = reach, vx1 = W - reach;
        }
        int sx = 0, sn = 0;  // the pixels [sx, sx + sn) have their sums in `sums`
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            if (x == vx0 && x + 8 <= vx1) {
                sn = x + kBlock <= vx1 ? kBlock : 8;
                if (sn == kBlock) pencilWindowSums<4>(P, W, x, y, dy0, dy1, lx, D, sums);
                else pencilWindowSums<1>(P, W, x, y, dy0, dy1, lx, D, sums);
                sx = x, vx0 += sn;
            }
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            const float g = Full ? MP_FrameRegionWeight(x, y, c) : 1.0f;
            if (Full && g <= 0.0f) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                continue;
            }
            const int cv = P[(size_t)y * W + x];
            float S = 0.0f;
            int N = 0;
            if (x < sx + sn) {
                S = sums[x - sx], N = windowN;
            } else {
                for (int dy = dy0; dy <= dy1; ++dy) {
                    const int hw = lx[500 + dy];
                    const u16* row = P + (size_t)(y + dy) * W;
                    if (pano) {
                        for (int dx = -hw; dx <= hw; ++dx) S += D[(int)row[MP_FrameColumn(x + dx, W, true)] - cv];
                        N += 2 * hw + 1;
                    } else {
                        const int a = std::max(-hw, -x), b = std::min(hw, W - 1 - x);
                        for (int dx = a; dx <= b; ++dx) S += D[(int)row[x + dx] - cv];
                        N += b - a + 1;
                    }
                }
            }
            const float a = (S / (float)N - 0.4f) * 1.66666f;
            const float L = a < 0.0f ? 0.0f : MP_ShapeTable[(int)(a * 65535.0f) & 0xFFFF];
            const float v = MP_CurveLUT[cv];
            float e[3];
            for (int k = 0; k < 3; ++k) {
                const float d = Colour ? s[k] * L + (1.0f - L) : 1.0f - L;
                e[k] = d * v + (1.0f - v) * s[k];
            }
            if (Full) {
                MP_FrameFinalMix(s, e, 1.0f, g, c);
                for (int k = 0; k < 3; ++k) out[k] = (u16)(e[k] * 65535.0f);
            } else if (Colour) {
                for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(e[k]) * 65535.0f);
            } else {
                // The source keeps its exact value where the mask is 0.
                for (int k = 0; k < 3; ++k) out[k] = (u16)((float)in[k] * (1.0f - v) + (1.0f - L) * 65535.0f * v);
            }
        }
    }
}

int runPencil(int width, int height, u16* src, u16* dst, Params* params, bool colour) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    c.f[0] = 1.0f - (0.74f + 0.16f * params->p[0][0]);
    c.f[1] = (1.0f - params->p[1][0]) * 0.5f + 0.4f;
    c.i[0] = std::min(std::max((int)(params->previewscalingfactor * 25.0f * params->unit_kernel_multiplier), 2), 500);
    c.i[1] = MP_UI_GetPanoramaMode() != 0;
    MP_FrameReadCombo(params, 3, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * (size_t)height * 2);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.source = src;
    c.destination = out;
    c.plane = static_cast<u16*>(scope.extra());
    MP_JobContext = c;
    rc = MP_FrameOnePass(MP_PlaneFromRGB48Worker, params, height);
    if (rc == MP_SUCCESS) rc = MP_FrameTablePass(MP_PencilTablesWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) {
        static const MP_TaskFunc workers[2][2] = {{pencilWorker<false, false>, pencilWorker<false, true>},
                                                  {pencilWorker<true, false>, pencilWorker<true, true>}};
        const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
        rc = MP_FrameRowPasses(workers[colour ? 1 : 0][full ? 1 : 0], params, height, 1);
    }
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

}  // namespace

int MP_calcPixelPencilPaint(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runPencil(w, h, src, dst, p, false);
}
int MP_calcPixelColorPencilPaint(int w, int h, u16* src, u16* dst, int, int, Params* p) {
    return runPencil(w, h, src, dst, p, true);
}
