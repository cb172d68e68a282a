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
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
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

// Window difference sums of the pixels x .. x + 8 B - 1 of row y (all inside the row) into S and
// their sample counts into N: B blocks of eight lanes, each lane adding its differences in the
// order of the per-pixel loop (rows from the top, columns from the left), so every sum has the
// same bits. Edge: the windows may reach past the row's ends; where a run of eight samples
// crosses an end, the lanes whose column lies outside add 0 (or wrap on a panorama), as the
// per-pixel loop leaves those columns out.
template <int B, bool Edge>
__attribute__((target("avx2"))) void pencilWindowSums(const u16* P, int W, int x, int y, int dy0, int dy1,
                                                      const i16* lx, const float* D, bool pano, float* S, i32* N) {
    __m256i cv[B];
    __m256 s[B];
    const u16* centre = P + (size_t)y * W + x;
    for (int b = 0; b < B; ++b) {
        cv[b] = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(centre + 8 * b)));
        s[b] = _mm256_setzero_ps();
    }
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = lx[500 + dy];
        const u16* row = P + (size_t)(y + dy) * W;
        for (int dx = -hw; dx <= hw; ++dx) {
            for (int b = 0; b < B; ++b) {
                const int lo = x + 8 * b + dx;
                if (!Edge || (lo >= 0 && lo + 7 < W)) {
                    const __m256i p = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + lo)));
                    s[b] = _mm256_add_ps(s[b], _mm256_i32gather_ps(D, _mm256_sub_epi32(p, cv[b]), 4));
                    continue;
                }
                if (!pano && (lo + 7 < 0 || lo >= W)) continue;
                alignas(32) i32 col[8], in[8];
                for (int l = 0; l < 8; ++l) {
                    const int p = pano ? MP_FrameColumn(lo + l, W, true) : lo + l;
                    in[l] = p >= 0 && p < W ? -1 : 0;
                    col[l] = in[l] ? row[p] : 0;
                }
                const __m256i inside = _mm256_load_si256(reinterpret_cast<const __m256i*>(in));
                const __m256i d = _mm256_sub_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(col)), cv[b]);
                s[b] = _mm256_add_ps(s[b], _mm256_mask_i32gather_ps(_mm256_setzero_ps(), D, d,
                                                                    _mm256_castsi256_ps(inside), 4));
            }
        }
    }
    // The counts as the per-pixel loop forms them.
    for (int b = 0; b < B; ++b) _mm256_storeu_ps(S + 8 * b, s[b]);
    int windowN = 0;
    for (int dy = dy0; dy <= dy1; ++dy) windowN += 2 * lx[500 + dy] + 1;
    for (int l = 0; l < 8 * B; ++l) N[l] = windowN;
    if (Edge && !pano)
        for (int l = 0; l < 8 * B; ++l) {
            N[l] = 0;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const int hw = lx[500 + dy];
                N[l] += std::min(hw, W - 1 - (x + l)) - std::max(-hw, -(x + l)) + 1;
            }
        }
}

// Pixels 0..7 at in / out of row y, column x, without blend or regions, from their window sums S
// and counts N: the per-pixel finish eight lanes at a time, the same float operations in the
// same order; a sample is its float truncated to an integer, of which the low 16 bits are kept.
template <bool Colour>
__attribute__((target("avx2"))) void pencilFinish8(const float* S, const i32* N, const u16* cvp, const u16* in,
                                                   u16* out) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), top = _mm256_set1_ps(65535.0f);
    const __m256i cv = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cvp)));
    const __m256 mean = _mm256_div_ps(_mm256_loadu_ps(S),
                                      _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(N))));
    const __m256 a = _mm256_mul_ps(_mm256_sub_ps(mean, _mm256_set1_ps(0.4f)), _mm256_set1_ps(1.66666f));
    const __m256i li = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(a, top)), _mm256_set1_epi32(0xFFFF));
    const __m256 L = _mm256_blendv_ps(_mm256_i32gather_ps(MP_ShapeTable, li, 4), zero, _mm256_cmp_ps(a, zero, _CMP_LT_OQ));
    const __m256 v = _mm256_i32gather_ps(MP_CurveLUT, cv, 4);
    const __m256 v1 = _mm256_sub_ps(one, v), L1 = _mm256_sub_ps(one, L);
    __m256i px[3];
    MP_Avx2LoadRGB48(in, &px[0], &px[1], &px[2]);
    for (int k = 0; k < 3; ++k) {
        const __m256 f = _mm256_cvtepi32_ps(px[k]);
        if (Colour) {
            const __m256 sk = _mm256_mul_ps(f, _mm256_set1_ps(MP_SAMPLE_SCALE));
            const __m256 d = _mm256_add_ps(_mm256_mul_ps(sk, L), L1);
            px[k] = MP_Avx2Sample(_mm256_add_ps(_mm256_mul_ps(d, v), _mm256_mul_ps(v1, sk)));
        } else {
            const __m256 e = _mm256_add_ps(_mm256_mul_ps(f, v1), _mm256_mul_ps(_mm256_mul_ps(L1, top), v));
            px[k] = _mm256_and_si256(_mm256_cvttps_epi32(e), _mm256_set1_epi32(0xFFFF));
        }
    }
    MP_Avx2StoreRGB48(out, px[0], px[1], px[2]);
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
    // Rows of at least eight pixels go eight lanes at a time (the last block of a row ends at the
    // row's end); blocks inside [reach, W - reach) have no window past the row's ends.
    const bool vector = MP_SimdLevelInUse() >= MP_SimdLevel::AVX2 && W >= 8;
    constexpr int kBlock = 32;
    float sums[kBlock];
    i32 counts[kBlock];
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const int dy0 = std::max(-r, -y), dy1 = std::min(r, H - 1 - y);
        int reach = 0;
        if (vector)
            for (int dy = dy0; dy <= dy1; ++dy) reach = std::max(reach, (int)lx[500 + dy]);
        int bx = 0, bn = 0;  // the pixels [bx, bx + bn) have their sums and counts in the block arrays
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            if (vector && x >= bx + bn) {
                bn = x + kBlock <= W ? kBlock : 8;
                bx = std::min(x, W - bn);
                const bool edge = bx < reach || bx + bn > W - reach;
                if (bn == kBlock) {
                    if (edge) pencilWindowSums<4, true>(P, W, bx, y, dy0, dy1, lx, D, pano, sums, counts);
                    else pencilWindowSums<4, false>(P, W, bx, y, dy0, dy1, lx, D, pano, sums, counts);
                } else {
                    if (edge) pencilWindowSums<1, true>(P, W, bx, y, dy0, dy1, lx, D, pano, sums, counts);
                    else pencilWindowSums<1, false>(P, W, bx, y, dy0, dy1, lx, D, pano, sums, counts);
                }
            }
            if (!Full && vector && (x - bx) % 8 == 0 && x + 8 <= bx + bn) {
                pencilFinish8<Colour>(sums + (x - bx), counts + (x - bx), P + (size_t)y * W + x, in, out);
                x += 7, in += 21, out += 21;
                continue;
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
            if (vector) {
                S = sums[x - bx], N = counts[x - bx];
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
