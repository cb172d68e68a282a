// The edge enhancer's two tables computed in eight AVX2 lanes instead of read: for a luminance
// difference d (-65535 .. 65535) between a neighbour and the pixel, the range weight
// V = 1 / (|d| x MP_SAMPLE_SCALE + 0.001) and the signed root D = -sqrt(|d| x MP_SAMPLE_SCALE)
// for d >= 0 (d = 0 gives -0), +sqrt(...) for d < 0, with the operations of the table worker
// (one multiplication, one addition, a correctly rounded division and square root), so each
// lane holds the table's bits. Only for functions compiled for AVX2, called where the level in
// use has it.
#pragma once

#include <immintrin.h>

#include <algorithm>

#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"
#include "tonemap/mp_tonemap.h"

#define MP_EDGE_AVX2 __attribute__((target("avx2"), always_inline)) inline

// |d| x MP_SAMPLE_SCALE of eight differences.
MP_EDGE_AVX2 __m256 MP_EdgeScaled8(__m256i d) {
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_abs_epi32(d)), _mm256_set1_ps(MP_SAMPLE_SCALE));
}
// The range weight of MP_EdgeScaled8's x.
MP_EDGE_AVX2 __m256 MP_EdgeRangeWeight8(__m256 x) {
    return _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_add_ps(x, _mm256_set1_ps(0.001f)));
}
// The signed root of d from MP_EdgeScaled8's x: the root with the sign flipped where d >= 0.
MP_EDGE_AVX2 __m256 MP_EdgeSignedRoot8(__m256 x, __m256i d) {
    const __m256 flip = _mm256_andnot_ps(_mm256_castsi256_ps(d), _mm256_set1_ps(-0.0f));
    return _mm256_xor_ps(_mm256_sqrt_ps(x), flip);
}


// Walks the sampled disc (context i[0] k, i[1] step, f[0] weight scale) of the N x 8 pixels
// x .. x + 8N - 1 of row y (inside the image, no panorama) in N blocks of eight AVX2 lanes, lane l
// of block b holding pixel x + 8b + l, calling sample(b, kw, Ln) in the per-pixel order of the
// disc with the kernel weight kw and the lanes' plane samples Ln (32-bit). Inner: every kernel
// column of the pixels is inside the image. Otherwise a kernel column that no lane has inside the
// image is passed over, and one that only some lanes have gives the others weight 0 at a clamped
// column: sums of weighted terms stay as they are (a zero product added to a sum that is never -0).
template <int N, bool Inner, class Sample>
MP_EDGE_AVX2 void MP_EdgeVisitDisc8(const MP_FilterJobContext& c, int x, int y, Sample&& sample) {
    const int W = (int)c.width, H = (int)c.height;
    const int k = c.i[0], step = c.i[1];
    int y1 = -k;
    while (y + y1 < 0) y1 += step;
    const int y2 = y + k >= H - 1 ? H - 1 - y : k;
    for (int ky = y1; ky <= y2; ky += step) {
        const int hw = std::min<int>(c.params->lx[500 + ky], 501);
        const u16* row = c.plane + (size_t)(y + ky) * (size_t)W;
        const float* K = g_KernelWeightTable + (500 + ky) * 1001 + 500;
        for (int kx = -hw; kx <= hw; kx += step) {
            const int c0 = x + kx;  // lane 0's column
            if (!Inner && (c0 + 8 * N - 1 < 0 || c0 > W - 1)) continue;
            const __m256 kw =
                _mm256_set1_ps(kx >= -500 && kx <= 500 ? K[kx] : MP_FrameKernelWeight(ky, kx, c.f[0]));
            if (!Inner && (c0 < 0 || c0 + 8 * N - 1 > W - 1)) {
                for (int b = 0; b < N; ++b) {
                    alignas(32) int Ln[8], on[8];
                    for (int l = 0; l < 8; ++l) {
                        const int col = c0 + 8 * b + l;
                        on[l] = col >= 0 && col < W ? -1 : 0;
                        Ln[l] = row[std::clamp(col, 0, W - 1)];
                    }
                    sample(b, _mm256_and_ps(kw, _mm256_load_ps(reinterpret_cast<const float*>(on))),
                           _mm256_load_si256(reinterpret_cast<const __m256i*>(Ln)));
                }
                continue;
            }
            const u16* at = row + c0;
            for (int b = 0; b < N; ++b)
                sample(b, kw, MP_Avx2U16x8(at + 8 * b));
        }
    }
}
