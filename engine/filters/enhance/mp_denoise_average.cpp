// Averaging de-noise: each pixel mixed with its 3x3 mean, held back where the neighbours'
// luminance differs from the pixel's (powered differences averaged into an edge value).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

// Fills two lookup tables, then filters the image row by row from them. The entry point at the end
// copies one context to the shared MP_JobContext, runs the table pass, and then starts a row pass
// that reads the finished tables, so the passes cannot overlap or swap. One table turns a
// luminance difference into an edge value; the other turns the pixel's own luminance into a filter
// strength. The row worker comes in a form with regional weight and blending and a fast form,
// which may hand whole groups of eight pixels to AVX2 code that must give the same integers.
void MP_DeNoiseAverageTableWorker(TaskFuncParams job) {
    const float a = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    // Here ystart and yend are a range of table indices, not image rows. For normalised
    // differences below 1 a larger exponent gives smaller entries, hence more smoothing.
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * MP_SAMPLE_SCALE, a);
    const float* q = job.params->p[1];
    // The parameters are interleaved pairs: the six even entries are passed first, then the six
    // odd ones.
    MP_FillSplineLUT((int)job.ystart, (int)job.yend, MP_CurveLUT, q[0], q[2], q[4], q[6], q[8], q[10],
                     q[1], q[3], q[5], q[7], q[9], q[11]);
}

namespace {

// Enables AVX2 for the marked functions alone, so they may be reached only after the run-time
// level check in averageWorker.
#define AVERAGE_AVX2 __attribute__((target("avx2")))

// Pixels a step of the AVX2 rows: the three source rows' columns of such a run, planar.
constexpr int kAverageRun = 256;

// Columns x0 - 1 .. x0 + n of the rows above, at and below a pixel row (clamped or wrapped as
// averageWorker reads them), one array per channel and the 14-bit luminance sum of each column.
struct AverageColumns {
    // A run fills n + 2 entries, at most 258, which fit in the 264 held here. Entry j is image
    // column x0 - 1 + j.
    alignas(32) i32 r[3][kAverageRun + 8], g[3][kAverageRun + 8], b[3][kAverageRun + 8], l[3][kAverageRun + 8];
};

// Expects n to be at most kAverageRun; rows holds the already clamped row numbers.
AVERAGE_AVX2 void averageFillColumns(const MP_FilterJobContext& c, const int rows[3], int x0, int n, i32 wr, i32 wg,
                                     i32 wb, AverageColumns* a) {
    const int W = (int)c.width;
    const bool pano = c.i[0] != 0;
    const __m256i vr = _mm256_set1_epi32(wr), vg = _mm256_set1_epi32(wg), vb = _mm256_set1_epi32(wb);
    for (int i = 0; i < 3; ++i) {
        const u16* row = c.source + (size_t)rows[i] * (size_t)W * 3;
        int j = 0;
        auto one = [&](int jj) {
            const u16* px = row + (size_t)MP_FrameColumn(x0 - 1 + jj, W, pano) * 3;
            a->r[i][jj] = px[0];
            a->g[i][jj] = px[1];
            a->b[i][jj] = px[2];
            // With weights that sum to at most 16383 the total stays below 2^31: 65535 x 16383 =
            // 1073659905, which shifts down to 65531.
            a->l[i][jj] = ((i32)px[0] * wr + (i32)px[1] * wg + (i32)px[2] * wb) >> 14;
        };
        // Column -1 exists only for the run at x0 = 0. It goes through the per-column path, so the
        // vector loads never start before the row.
        for (; j < n + 2 && x0 - 1 + j < 0; ++j) one(j);
        // Both limits matter: the first keeps the stores within the run's columns, the second
        // keeps the eight loaded pixels inside the row.
        for (; j + 8 <= n + 2 && x0 - 1 + j + 8 <= W; j += 8) {
            __m256i R, G, B;
            MP_Avx2LoadRGB48(row + (size_t)(x0 - 1 + j) * 3, &R, &G, &B);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(&a->r[i][j]), R);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(&a->g[i][j]), G);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(&a->b[i][j]), B);
            const __m256i L = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(R, vr), _mm256_mullo_epi32(G, vg)),
                                 _mm256_mullo_epi32(B, vb)),
                14);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(&a->l[i][j]), L);
        }
        // Takes the remainder, including column W, which MP_FrameColumn maps back into the row.
        for (; j < n + 2; ++j) one(j);
    }
}

// The fast pixels x0 + j .. x0 + j + 7 from the planar columns: averageWorker's integers and its
// float operations in its order, the table entries read lane by lane.
AVERAGE_AVX2 void averageFast8(const AverageColumns& a, int j, const u16* in, u16* out, const Params* p) {
    const __m256 q = _mm256_set1_ps(MP_SAMPLE_SCALE);
    __m256i ch[3];
    MP_Avx2LoadRGB48(in, &ch[0], &ch[1], &ch[2]);
    __m256 s[3];
    for (int k = 0; k < 3; ++k) s[k] = _mm256_mul_ps(_mm256_cvtepi32_ps(ch[k]), q);
    // Green, red, blue is the order averageWorker adds in. Float addition rounds, so another order
    // could change Lc after truncation.
    const __m256 lum = _mm256_add_ps(
        _mm256_add_ps(_mm256_mul_ps(s[1], _mm256_set1_ps(p->lumg)), _mm256_mul_ps(s[0], _mm256_set1_ps(p->lumr))),
        _mm256_mul_ps(s[2], _mm256_set1_ps(p->lumb)));
    const __m256i Lc = _mm256_cvttps_epi32(_mm256_mul_ps(lum, _mm256_set1_ps(65535.0f)));
    const __m256i top = _mm256_set1_epi32(65535);
    __m256 tsum = _mm256_setzero_ps();
    __m256i S[3] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    for (int i = 0; i < 3; ++i)
        for (int dx = 0; dx < 3; ++dx) {
            // Offset j is the left neighbour of pixel x0 + j, j + 1 its own column and j + 2 the
            // right one. The furthest lane read is n + 1, the last column filled.
            const int o = j + dx;
            S[0] = _mm256_add_epi32(S[0], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&a.r[i][o])));
            S[1] = _mm256_add_epi32(S[1], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&a.g[i][o])));
            S[2] = _mm256_add_epi32(S[2], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&a.b[i][o])));
            // The centre counts towards the sums but has no difference to look up.
            if (i == 1 && dx == 1) continue;
            const __m256i Ln = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&a.l[i][o]));
            const __m256i idx = _mm256_min_epi32(_mm256_abs_epi32(_mm256_sub_epi32(Lc, Ln)), top);
            // The scale of 4 is the byte size of a float entry; idx was capped at 65535 to stay in
            // the table.
            tsum = _mm256_add_ps(tsum, _mm256_i32gather_ps(MP_ValueTable, idx, 4));
        }
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 t = _mm256_mul_ps(tsum, _mm256_set1_ps(0.11111111f));
    const __m256 f = _mm256_mul_ps(_mm256_sub_ps(one, t), _mm256_set1_ps(1.6954469e-6f));
    const __m256i mi = _mm256_min_epi32(_mm256_max_epi32(Lc, _mm256_setzero_si256()), top);
    const __m256 m = _mm256_i32gather_ps(MP_CurveLUT, mi, 4);
    const __m256 m1 = _mm256_sub_ps(one, m);
    for (int k = 0; k < 3; ++k) {
        const __m256 e = _mm256_add_ps(
            _mm256_mul_ps(m1, s[k]),
            _mm256_mul_ps(m, _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(S[k]), f), _mm256_mul_ps(t, s[k]))));
        ch[k] = MP_Avx2Sample(e);
    }
    MP_Avx2StoreRGB48(out, ch[0], ch[1], ch[2]);
}

// The whole eights of a fast row (pixels 0 .. 8 x floor(W / 8) - 1) in runs of planar columns;
// returns the first pixel left for the per-pixel loop.
AVERAGE_AVX2 int averageFastRow8(const MP_FilterJobContext& c, int y, const int rows[3], i32 wr, i32 wg, i32 wb,
                                 const Params* p) {
    const int W = (int)c.width;
    // For W = 1003 this is 1000: runs of 256, 256, 256 and 232 pixels, with the last three left to
    // the caller. Below 8 pixels it is 0 and the caller does the whole row.
    const int whole = W / 8 * 8;
    AverageColumns a;
    for (int x0 = 0; x0 < whole; x0 += kAverageRun) {
        const int n = std::min(kAverageRun, whole - x0);
        averageFillColumns(c, rows, x0, n, wr, wg, wb, &a);
        const size_t at = ((size_t)y * (size_t)W + (size_t)x0) * 3;
        for (int j = 0; j < n; j += 8) averageFast8(a, j, c.source + at + 3 * (size_t)j, c.destination + at + 3 * (size_t)j, p);
    }
    return whole;
}

// Context: f[0] a; i[0] panorama.
template <bool Full>
void averageWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const Params* p = job.params;
    const int W = (int)c.width, H = (int)c.height;
    const bool pano = c.i[0] != 0;
    // Truncated 14-bit weights for the neighbours. The centre's Lc uses the float weights instead,
    // so the two can differ by a few counts even on a flat area.
    const i32 wr = (i32)(p->lumr * 16383.0f), wg = (i32)(p->lumg * 16383.0f), wb = (i32)(p->lumb * 16383.0f);
    const float q = MP_SAMPLE_SCALE;
    // The full form stays scalar because its regional weight is found pixel by pixel.
    const bool lanes8 = !Full && MP_SimdLevelInUse() == MP_SimdLevel::AVX2;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        // Rows are clamped at top and bottom even in panorama mode; only columns can wrap.
        const int rows[3] = {std::max(y - 1, 0), y, std::min(y + 1, H - 1)};
        const int first = lanes8 ? averageFastRow8(c, y, rows, wr, wg, wb, p) : 0;
        for (int x = first; x < W; ++x) {
            const int cols[3] = {MP_FrameColumn(x - 1, W, pano), x, MP_FrameColumn(x + 1, W, pano)};
            const u16* px = c.source + ((size_t)y * W + x) * 3;
            const float s[3] = {px[0] * q, px[1] * q, px[2] * q};
            u16* out = c.destination + ((size_t)y * W + x) * 3;
            float wgt = 1.0f;
            if (Full) {
                wgt = MP_FrameRegionWeight(x, y, c);
                // Outside the region the pixel keeps its own value, and the neighbourhood is not
                // read.
                if (wgt <= 0.0f) {
                    for (int k = 0; k < 3; ++k) out[k] = (u16)(s[k] * 65535.0f);
                    continue;
                }
            }
            const int Lc = (int)((s[1] * p->lumg + s[0] * p->lumr + s[2] * p->lumb) * 65535.0f);
            float tsum = 0.0f;
            i32 S[3] = {0, 0, 0};
            for (int i = 0; i < 3; ++i) {
                const u16* row = c.source + (size_t)rows[i] * W * 3;
                for (int j = 0; j < 3; ++j) {
                    const u16* n = row + (size_t)cols[j] * 3;
                    S[0] += n[0];
                    S[1] += n[1];
                    S[2] += n[2];
                    if (i == 1 && j == 1) continue;
                    const i32 Ln = ((i32)n[0] * wr + (i32)n[1] * wg + (i32)n[2] * wb) >> 14;
                    tsum += MP_ValueTable[std::min(std::abs(Lc - Ln), 65535)];
                }
            }
            // Eight differences are divided by nine; the centre's would add zero, since entry 0 is
            // 0 for a positive exponent.
            const float t = tsum * 0.11111111f;
            // The constant is 1 / (9 x 65535), so S[k] * f is the normalised 3x3 mean already
            // scaled by 1 - t.
            const float f = (1.0f - t) * 1.6954469e-6f;
            const float m = MP_CurveLUT[std::clamp(Lc, 0, 65535)];
            float e[3];
            // With s = 0.4, mean 0.6, t = 0.25 and m = 0.5, the inner mix is 0.75 x 0.6 + 0.25 x
            // 0.4 = 0.55 and the result 0.475.
            for (int k = 0; k < 3; ++k) e[k] = (1.0f - m) * s[k] + m * ((float)S[k] * f + t * s[k]);
            if (Full) MP_FrameFinalMix(s, e, 1.0f, wgt, c);
            for (int k = 0; k < 3; ++k) out[k] = (u16)(MP_FrameClamp01(e[k]) * 65535.0f);
        }
    }
}

}  // namespace

void MP_DeNoiseAverageWorker(TaskFuncParams job) { averageWorker<true>(job); }
void MP_DeNoiseAverageFastWorker(TaskFuncParams job) { averageWorker<false>(job); }

int MP_calcPixelDeNoiseAverage(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = 3;
    c.curveSlot = -1;
    // The offset keeps the exponent above zero when the parameter is 0. With an exponent of 0 powf
    // would return 1 for every entry, even for equal luminances.
    c.f[0] = params->p[0][0] + 0.005f;
    c.i[0] = MP_UI_GetPanoramaMode() != 0;
    MP_FrameReadCombo(params, 2, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    // Rows are written to this buffer rather than dst, because neighbouring rows still need
    // unfiltered source pixels.
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, 3, params);
    // Only these two codes stop the filter here; any other result lets it continue.
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    // The table worker needs f[0] from the context, so it is published before the table pass.
    MP_JobContext = c;
    rc = MP_FrameTablePass(MP_DeNoiseAverageTableWorker, params, MP_FrameAllThreadJobs());
    if (rc != MP_SUCCESS) return rc;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    c.source = src;
    c.destination = out;
    // Published again because the earlier copy was made before source and destination were set.
    MP_JobContext = c;
    rc = MP_FrameRowPasses(full ? MP_DeNoiseAverageWorker : MP_DeNoiseAverageFastWorker, params, height, 4);
    return MP_FrameFinish(rc, out, dst, width, height);
}
