// Normalise shadows and highlights: every channel stretched linearly between a black level and
// a white level measured in the image itself (the mean colour of the darkest and of the
// brightest pixels of a sample grid). The luminance form softens the measured levels so that a
// colour cast is only partly removed; the RGB form has one pair of strengths per channel.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_raw.h"
#include "framework/mp_frame.h"
#include "framework/mp_frame_avx2.h"

namespace {

// Measured black and white levels per channel (0..1). The job context holds the effective
// black level lo'_c and the scale s_c of channel c in f[2c] and f[2c + 1]; the three stretch
// tables follow the output image.
struct Levels {
    float lo[3], hi[3];
};

// Scratch of the measurement: per job a histogram of the grid's channel means, each grid
// point's mean of its scaled samples (the value the levels are compared with, row by row of the
// grid), and the grid points (pixel indices) at or below the shadow level and at or above the
// light level, in raster order from the band's first grid point.
struct MeasureScratch {
    int n = 1, cols = 0;
    u32* hist = nullptr;  // jobs x 65536
    float* mean = nullptr;  // rows x cols
    u16* bins = nullptr;    // rows x cols (with AVX2: the points' bins, counted afterwards)
    u32* shadowAt = nullptr;
    u32* lightAt = nullptr;
    u32 firstRow[256] = {};
    u32 shadowCount[256] = {};
    u32 lightCount[256] = {};
    float Ls = 0.0f, Lh = 0.0f;
};
MeasureScratch g_measure;

// One grid row's points (cols of them, every n-th pixel of row) into the histogram and their
// means. The plain form, point by point.
void histogramRowPlain(const u16* row, int cols, int n, u32* hist, float* mean) {
    for (int k = 0; k < cols; ++k) {
        const u16* px = row + (size_t)k * n * 3;
        const int sum = (int)px[0] + (int)px[1] + (int)px[2];
        hist[(int)std::min((float)sum * 0.33333f, 65535.0f)]++;
        const float r = px[0] * MP_SAMPLE_SCALE, g = px[1] * MP_SAMPLE_SCALE, b = px[2] * MP_SAMPLE_SCALE;
        mean[k] = (g + r + b) * 0.33333f;
    }
}

// Eight points' histogram bins and means (the first `count` of each into bin and mean) from
// their samples as 32-bit lanes: the plain form's integer sum and float operations on each lane.
__attribute__((target("avx2"), always_inline)) inline void binsAndMeans8(__m256i r, __m256i g, __m256i b, u16* bin,
                                                                         float* mean, int count) {
    const __m256 third = _mm256_set1_ps(0.33333f), scale = _mm256_set1_ps(MP_SAMPLE_SCALE);
    const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(r, g), b);
    const __m256 t = _mm256_min_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(sum), third), _mm256_set1_ps(65535.0f));
    const __m256i bin32 = _mm256_cvttps_epi32(t);  // 0..65535
    const __m128i bin16 = _mm_packus_epi32(_mm256_castsi256_si128(bin32), _mm256_extracti128_si256(bin32, 1));
    const __m256 rf = _mm256_mul_ps(_mm256_cvtepi32_ps(r), scale);
    const __m256 gf = _mm256_mul_ps(_mm256_cvtepi32_ps(g), scale);
    const __m256 bf = _mm256_mul_ps(_mm256_cvtepi32_ps(b), scale);
    const __m256 a = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(gf, rf), bf), third);
    if (count == 8) {
        _mm256_storeu_ps(mean, a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bin), bin16);
    } else {
        alignas(32) float last[8];
        alignas(16) u16 lastBin[8];
        _mm256_store_ps(last, a);
        _mm_store_si128(reinterpret_cast<__m128i*>(lastBin), bin16);
        std::memcpy(mean, last, (size_t)count * sizeof(float));
        std::memcpy(bin, lastBin, (size_t)count * sizeof(u16));
    }
}

// The same with AVX2, eight points a step. Each point's samples come from a 16-byte load at the
// point, points k and k + 4 of the step in the two halves of one vector; a byte shuffle widens
// the three samples of each half to 32-bit lanes and two rounds of unpacks gather red, green and
// blue of the eight points in order. The loads read five words past the point, so the steps stop
// where such a read would pass the picture's end (`end`, in the last rows); the rest of the row's
// points are copied next to each other first (eight bytes a point, the next pixel's first word
// overwritten by the next point; the row's last point by its three words) and read from there.
__attribute__((target("avx2"))) void histogramRowAVX2(const u16* row, const u16* end, int cols, int n, u16* bin,
                                                      float* mean) {
    const size_t step = (size_t)n * 3, avail = (size_t)(end - row);
    const size_t safe = avail >= 8 ? std::min((size_t)cols, (avail - 8) / step + 1) : 0;
    const int direct = (int)(safe & ~(size_t)7);
    const __m256i spread = _mm256_setr_epi8(0, 1, -1, -1, 2, 3, -1, -1, 4, 5, -1, -1, -1, -1, -1, -1, 0, 1, -1, -1, 2, 3,
                                            -1, -1, 4, 5, -1, -1, -1, -1, -1, -1);
    for (int k = 0; k < direct; k += 8) {
        const u16* p = row + (size_t)k * step;
        __m256i v[4];
        for (int j = 0; j < 4; ++j) {
            const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j * step));
            const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + (j + 4) * step));
            v[j] = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), spread);
        }
        const __m256i t0 = _mm256_unpacklo_epi32(v[0], v[1]), t1 = _mm256_unpackhi_epi32(v[0], v[1]);
        const __m256i t2 = _mm256_unpacklo_epi32(v[2], v[3]), t3 = _mm256_unpackhi_epi32(v[2], v[3]);
        binsAndMeans8(_mm256_unpacklo_epi64(t0, t2), _mm256_unpackhi_epi64(t0, t2), _mm256_unpacklo_epi64(t1, t3),
                      bin + k, mean + k, 8);
    }
    if (direct == cols) return;
    // The rest: fewer than eight points, or those of the picture's last rows.
    constexpr int kRun = 256;
    alignas(32) u16 px[3 * kRun + 24] = {};
    for (int k0 = direct; k0 < cols; k0 += kRun) {
        const int m = std::min(kRun, cols - k0);
        const u16* in = row + (size_t)k0 * step;
        const int copied = k0 + m == cols ? m - 1 : m;
        for (int k = 0; k < copied; ++k) {
            u64 v;
            std::memcpy(&v, in + k * step, sizeof v);
            std::memcpy(px + 3 * k, &v, sizeof v);
        }
        if (copied < m) std::memcpy(px + 3 * copied, in + copied * step, 3 * sizeof(u16));
        for (int k = 0; k < m; k += 8) {
            __m256i r, g, b;
            MP_Avx2LoadRGB48(px + 3 * k, &r, &g, &b);
            const int count = std::min(8, m - k);
            binsAndMeans8(r, g, b, bin + k0 + k, mean + k0 + k, count);
        }
    }
}

// Jobs of MP_FrameTablePass over the grid rows.
void measureHistogramWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MeasureScratch& m = g_measure;
    u32* hist = m.hist + (size_t)job.jobindex * 65536;
    const int width = (int)c.width, n = m.n;
    const bool avx2 = MP_PointUseAVX2();
    if (!avx2) std::memset(hist, 0, 65536 * sizeof(u32));
    const u16* end = c.source + (size_t)width * c.height * 3;
    for (u32 gy = job.ystart; gy < job.yend; ++gy) {
        const u16* row = c.source + (size_t)gy * n * width * 3;
        float* mean = m.mean + (size_t)gy * m.cols;
        if (avx2) histogramRowAVX2(row, end, m.cols, n, m.bins + (size_t)gy * m.cols, mean);
        else histogramRowPlain(row, m.cols, n, hist, mean);
    }
}

void measureHistogramSumWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u32* h = g_measure.hist;
    for (int j = 1; j < c.i[0]; ++j) {
        const u32* hj = h + (size_t)j * 65536;
        for (u32 i = job.ystart; i < job.yend; ++i) h[i] += hj[i];
    }
}

// The grid points of one grid row whose mean is at or below Ls (into S) and at or above Lh (into
// H), in order; base is the row's first pixel index, n the grid step.
void selectRowPlain(const float* mean, int cols, u32 base, u32 n, float Ls, float Lh, u32* S, u32& nS, u32* H,
                    u32& nH) {
    for (int k = 0; k < cols; ++k) {
        const float a = mean[k];
        if (Ls >= a) S[nS++] = base + (u32)k * n;
        if (a >= Lh) H[nH++] = base + (u32)k * n;
    }
}

// The same eight points at a time: a group where no point meets either level (nearly all of them
// at the catalogue's strengths) costs two compares; the others go point by point.
__attribute__((target("avx2"))) void selectRowAVX2(const float* mean, int cols, u32 base, u32 n, float Ls, float Lh,
                                                   u32* S, u32& nS, u32* H, u32& nH) {
    const __m256 ls = _mm256_set1_ps(Ls), lh = _mm256_set1_ps(Lh);
    int k = 0;
    for (; k + 8 <= cols; k += 8) {
        const __m256 a = _mm256_loadu_ps(mean + k);
        const __m256 hit = _mm256_or_ps(_mm256_cmp_ps(ls, a, _CMP_GE_OQ), _mm256_cmp_ps(a, lh, _CMP_GE_OQ));
        if (_mm256_movemask_ps(hit)) selectRowPlain(mean + k, 8, base + (u32)k * n, n, Ls, Lh, S, nS, H, nH);
    }
    selectRowPlain(mean + k, cols - k, base + (u32)k * n, n, Ls, Lh, S, nS, H, nH);
}

void measureSelectWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    MeasureScratch& m = g_measure;
    const int width = (int)c.width, n = m.n, cols = m.cols;
    const float Ls = m.Ls, Lh = m.Lh;
    u32* S = m.shadowAt + (size_t)job.ystart * cols;
    u32* H = m.lightAt + (size_t)job.ystart * cols;
    u32 nS = 0, nH = 0;
    const bool avx2 = MP_PointUseAVX2();
    for (u32 gy = job.ystart; gy < job.yend; ++gy) {
        const u32 base = gy * (u32)n * (u32)width;
        const float* mean = m.mean + (size_t)gy * cols;
        if (avx2) selectRowAVX2(mean, cols, base, (u32)n, Ls, Lh, S, nS, H, nH);
        else selectRowPlain(mean, cols, base, (u32)n, Ls, Lh, S, nS, H, nH);
    }
    m.firstRow[job.jobindex] = job.ystart;
    m.shadowCount[job.jobindex] = nS;
    m.lightCount[job.jobindex] = nH;
}

}  // namespace

// The shadow bin (the first bin where the count of points at or below it reaches low) and the
// light bin (the last bin from the top where the count of points below it is at most high) from
// the histogram of the N points.
void MP_NormaliseLevelBins(const u32* hist, long long N, long long low, long long high, int* shadowBin, int* lightBin) {
    *shadowBin = 65535;
    long long cum = 0;
    for (int i = 0; i < 65536; ++i) {
        cum += hist[i];
        if (cum >= low) {
            *shadowBin = i;
            break;
        }
    }
    *lightBin = 0;
    long long rest = N;
    for (int i = 65535; i >= 0; --i) {
        rest -= hist[i];
        if (rest <= high) {
            *lightBin = i;
            break;
        }
    }
}

// With 1 <= low <= N and 0 <= high < N the two bins are order statistics of the points' bins:
// the shadow bin is the low-th smallest bin and the light bin the (high + 1)-th smallest (the
// largest i with fewer than high + 1 bins below i). As the weighted RGB's black points, each is
// found in a window of bin values placed by a histogram of every eighth point: one pass counts,
// sixteen bins at a time, the bins below each window, and those inside them value by value (the
// two windows apart, so a bin is in one at the most). False where the points are few, a window
// would be wide, the windows meet, or an order statistic lies outside its window: the caller then
// takes the full histogram. hist: 65536 counters of scratch.
__attribute__((target("avx2"))) bool MP_NormaliseLevelBinsByWindow(const u16* bins, long long N, long long low,
                                                                   long long high, u32* hist, int* shadowBin,
                                                                   int* lightBin) {
    if (N < 4096 || N > 0x7FFFFFFFll || low < 1 || low > N || high < 0 || high >= N) return false;
    std::memset(hist, 0, 65536 * sizeof(u32));
    long long m = 0;
    for (long long i = 0; i < N; i += 8, ++m) hist[bins[i]]++;
    const long long K[2] = {low, high + 1};
    u32 wl[2], wh[2];
    for (int w = 0; w < 2; ++w) {
        // The rank in the sample, and a margin from the nearer end (the light bin's rank lies
        // near the top) as the weighted RGB's: four standard deviations, a thirty-second of
        // that rank and some.
        const double r = (double)K[w] * (double)m / (double)N, e = std::min(r, (double)m - r);
        const double margin = 4.0 * std::sqrt(e + 1.0) + e / 32.0 + 16.0;
        if (2.0 * margin > (double)m / 8.0) return false;
        const double rl = r - margin, rh = r + margin;
        wl[w] = 0, wh[w] = 65536;
        long long cum = 0;
        bool haveLow = rl < 1.0;
        for (u32 v = 0; v < 65536; ++v) {
            cum += hist[v];
            if (!haveLow && (double)cum >= rl) wl[w] = v, haveLow = true;
            if ((double)cum >= rh) {
                wh[w] = v + 1;
                break;
            }
        }
    }
    if (wl[0] < wh[1] && wl[1] < wh[0]) return false;
    for (int w = 0; w < 2; ++w) std::memset(hist + wl[w], 0, (wh[w] - wl[w]) * sizeof(u32));
    // A bin x against window w as in the weighted RGB's count: d = x - wl (mod 65536) held as
    // d - 32768 in a signed word; inside when d <= wh - 1 - wl, below when d > 65535 - wl.
    __m256i shift[2], last[2], top[2];
    for (int w = 0; w < 2; ++w) {
        shift[w] = _mm256_set1_epi16((short)(u16)(32768u - wl[w]));
        last[w] = _mm256_set1_epi16((short)(u16)((wh[w] - 1 - wl[w]) ^ 0x8000u));
        top[w] = _mm256_set1_epi16((short)(u16)((65535u - wl[w]) ^ 0x8000u));
    }
    const __m256i ones = _mm256_set1_epi32(-1);
    long long below[2] = {0, 0};
    long long i = 0;
    while (i + 16 <= N) {
        // Sixteen-bit lane counters, widened every 4096 groups at the most.
        __m256i lt[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
        const long long end = std::min(N - (N - i) % 16, i + 16ll * 4096);
        for (; i < end; i += 16) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bins + i));
            __m256i outside = ones;
            for (int w = 0; w < 2; ++w) {
                const __m256i d = _mm256_add_epi16(x, shift[w]);
                outside = _mm256_and_si256(outside, _mm256_cmpgt_epi16(d, last[w]));
                lt[w] = _mm256_sub_epi16(lt[w], _mm256_cmpgt_epi16(d, top[w]));
            }
            if (!_mm256_testc_si256(outside, ones)) {
                // Each bin's counter gains 1 where the bin is inside a window (the counters outside
                // them hold the sample's counts and gain 0).
                for (int j = 0; j < 16; ++j) {
                    const u32 v = bins[i + j];
                    hist[v] += (u32)(v - wl[0] < wh[0] - wl[0]) | (u32)(v - wl[1] < wh[1] - wl[1]);
                }
            }
        }
        alignas(32) u16 cnt[2][16];
        for (int w = 0; w < 2; ++w) _mm256_store_si256(reinterpret_cast<__m256i*>(cnt[w]), lt[w]);
        for (int w = 0; w < 2; ++w)
            for (int j = 0; j < 16; ++j) below[w] += cnt[w][j];
    }
    for (; i < N; ++i) {
        const u32 v = bins[i];
        for (int w = 0; w < 2; ++w) {
            if (v < wl[w]) ++below[w];
            else if (v < wh[w]) ++hist[v];
        }
    }
    int found[2];
    for (int w = 0; w < 2; ++w) {
        if (below[w] >= K[w]) return false;
        long long cum = below[w];
        u32 v = wl[w];
        for (; v < wh[w]; ++v) {
            cum += hist[v];
            if (cum >= K[w]) break;
        }
        if (v == wh[w]) return false;
        found[w] = (int)v;
    }
    *shadowBin = found[0];
    *lightBin = found[1];
    return true;
}

namespace {

// The levels from a sample grid (every n-th pixel of every n-th row): the shadow and light
// levels from the histogram of the channel means, then the mean colours of the grid points at
// or below and at or above them, summed in raster order. The grid passes run in bands; the
// first also keeps each point's mean of its scaled samples, so that the second reads those
// instead of the picture.
int measure(int width, int height, const u16* src, const float sh[3], const float hl[3], bool rgb, Params* params,
            Levels* out) {
    const int m = std::min(width, height);
    const int n = m <= 500 ? 1 : (m <= 1000 ? 2 : (m <= 1500 ? 3 : 4));
    const long long cols = (width + n - 1) / n, rows = (height + n - 1) / n;
    const long long N = cols * rows;
    const int jobs = (int)std::min<long long>(MP_FrameTableJobs(), rows);
    // Not initialised: the histograms are cleared by their jobs, the means and lists written
    // before read.
    std::unique_ptr<u32[]> block(new (std::nothrow) u32[(size_t)jobs * 65536 + 2 * (size_t)N]);
    std::unique_ptr<float[]> means(new (std::nothrow) float[(size_t)N]);
    const bool avx2 = MP_PointUseAVX2();
    std::unique_ptr<u16[]> bins(avx2 ? new (std::nothrow) u16[(size_t)N] : nullptr);
    if (!block || !means || (avx2 && !bins)) return MP_OUTOFMEMORY;
    MeasureScratch& S = g_measure;
    S.n = n;
    S.cols = (int)cols;
    S.hist = block.get();
    S.mean = means.get();
    S.bins = bins.get();
    S.shadowAt = block.get() + (size_t)jobs * 65536;
    S.lightAt = S.shadowAt + N;
    MP_FilterJobContext mc{};
    mc.width = (u32)width;
    mc.height = (u32)height;
    mc.source = src;
    mc.params = params;
    mc.i[0] = jobs;
    MP_JobContext = mc;
    // Every job has at least one grid row (jobs <= rows), so every histogram is written (with
    // AVX2: every point's bin).
    int rc = MP_FrameTablePass(measureHistogramWorker, params, jobs, (int)rows);
    if (rc == MP_SUCCESS && !avx2) rc = MP_FrameTablePass(measureHistogramSumWorker, params, MP_FrameTableJobs());
    if (rc != MP_SUCCESS) return rc;
    const float shMax = rgb ? std::max({sh[0], sh[1], sh[2]}) : sh[0];
    const float hlMax = rgb ? std::max({hl[0], hl[1], hl[2]}) : hl[0];
    const long long low = (long long)(shMax * 0.0025f * (float)N);
    const long long high = (long long)((1.0f - hlMax * 0.0025f) * (float)N);
    int shadowBin = 65535, lightBin = 0;
    if (!avx2) {
        MP_NormaliseLevelBins(S.hist, N, low, high, &shadowBin, &lightBin);
    } else if (!MP_NormaliseLevelBinsByWindow(S.bins, N, low, high, S.hist, &shadowBin, &lightBin)) {
        std::memset(S.hist, 0, 65536 * sizeof(u32));
        for (long long i = 0; i < N; ++i) S.hist[S.bins[i]]++;
        MP_NormaliseLevelBins(S.hist, N, low, high, &shadowBin, &lightBin);
    }
    S.Ls = (float)shadowBin / 65535.0f;
    S.Lh = (float)lightBin / 65535.0f;
    std::memset(S.shadowCount, 0, sizeof S.shadowCount);
    std::memset(S.lightCount, 0, sizeof S.lightCount);
    if ((rc = MP_FrameTablePass(measureSelectWorker, params, jobs, (int)rows)) != MP_SUCCESS) return rc;
    // The sums in raster order: job by job, each job's points in order.
    float fS[3] = {0, 0, 0}, fH[3] = {0, 0, 0};
    long long nS = 0, nH = 0;
    for (int j = 0; j < jobs; ++j) {
        const u32* sAt = S.shadowAt + (size_t)S.firstRow[j] * cols;
        const u32* hAt = S.lightAt + (size_t)S.firstRow[j] * cols;
        for (u32 k = 0; k < S.shadowCount[j]; ++k) {
            const u16* px = src + (size_t)sAt[k] * 3;
            fS[0] += px[0] * MP_SAMPLE_SCALE, fS[1] += px[1] * MP_SAMPLE_SCALE, fS[2] += px[2] * MP_SAMPLE_SCALE;
        }
        for (u32 k = 0; k < S.lightCount[j]; ++k) {
            const u16* px = src + (size_t)hAt[k] * 3;
            fH[0] += px[0] * MP_SAMPLE_SCALE, fH[1] += px[1] * MP_SAMPLE_SCALE, fH[2] += px[2] * MP_SAMPLE_SCALE;
        }
        nS += S.shadowCount[j];
        nH += S.lightCount[j];
    }
    float meanS[3] = {0.0f, 0.0f, 0.0f}, meanH[3] = {1.0f, 1.0f, 1.0f};
    if (nS >= 1)
        for (int k = 0; k < 3; ++k) meanS[k] = fS[k] / (float)nS;
    if (nH >= 1)
        for (int k = 0; k < 3; ++k) meanH[k] = fH[k] / (float)nH;
    Levels L{};
    if (rgb) {
        for (int k = 0; k < 3; ++k) L.lo[k] = meanS[k], L.hi[k] = meanH[k];
    } else {
        const float mL = std::clamp(std::max({meanS[0], meanS[1], meanS[2]}), 0.001f, 0.999f);
        const float mH = std::clamp(std::min({meanH[0], meanH[1], meanH[2]}), 0.001f, 0.999f);
        for (int k = 0; k < 3; ++k) {
            L.lo[k] = 1.0f - powf(1.0f - meanS[k], 1.0f - mL);
            L.hi[k] = powf(meanH[k], mH);
        }
    }
    *out = L;
    return MP_SUCCESS;
}

// Effective levels lo' and scales s per channel into c.f[0..5] (lo'_c, s_c).
void effective(MP_FilterJobContext& c, const Levels& L, const float sh[3], const float hl[3]) {
    for (int k = 0; k < 3; ++k) {
        const float a = std::min(1.0f, sh[k]), b = std::min(1.0f, hl[k]);
        const float lo = a * L.lo[k];
        float hi = b * L.hi[k] + (1.0f - b);
        if (lo >= hi) hi = lo + 0.001f;
        c.f[2 * k] = lo;
        c.f[2 * k + 1] = 1.0f / (hi - lo);
    }
}

void balanceTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u16* t = const_cast<u16*>(c.table);
    for (int k = 0; k < 3; ++k) {
        const float lo = c.f[2 * k], s = c.f[2 * k + 1];
        u16* tk = t + (size_t)k * 65536;
        for (u32 i = job.ystart; i < job.yend; ++i)
            tk[i] = (u16)(u32)(MP_FrameClamp01(((float)i * MP_SAMPLE_SCALE - lo) * s) * 65535.0f);
    }
}

template <bool Rgb>
struct Balance : MP_PointFilterDefaults {
    static constexpr int comboSlot = Rgb ? 6 : 2, geometrySlot = Rgb ? 7 : 3;
    static constexpr size_t extraBytes = 3 * 65536 * sizeof(u16);
    static const u16* s_source;
    // i[0]: the rows compute the stretch with AVX2 or AVX-512 (the expression the tables are
    // filled with) on each band as one run of samples; else they look it up.
    static void rowsWorker(TaskFuncParams job) {
        const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
        if (!c.i[0]) return MP_PointRawWorker<Balance>(job);
        const size_t n = (size_t)c.width * 3;
        const float lo[3] = {c.f[0], c.f[2], c.f[4]}, scale[3] = {c.f[1], c.f[3], c.f[5]};
        MP_PointStretchRow(lo, scale, false, c.source + (size_t)job.ystart * n, c.destination + (size_t)job.ystart * n,
                           (size_t)(job.yend - job.ystart) * n);
    }
    static constexpr MP_TaskFunc simpleWorker = rowsWorker;
    static int prepare(MP_FilterJobContext& c, Params* p, void* extra) {
        float sh[3], hl[3];
        for (int k = 0; k < 3; ++k) {
            sh[k] = 2.0f * (Rgb ? p->p[2 * k][0] : p->p[0][0]);
            hl[k] = 2.0f * (Rgb ? p->p[2 * k + 1][0] : p->p[1][0]);
        }
        Levels L{};
        const int rc = measure((int)c.width, (int)c.height, s_source, sh, hl, Rgb, p, &L);
        if (rc != MP_SUCCESS) return rc;
        effective(c, L, sh, hl);
        c.table = static_cast<const u16*>(extra);
        c.i[0] = MP_PointUseAVX2();
        if (c.i[0]) return MP_UI_GetAbort() ? MP_ABORTED : MP_SUCCESS;
        MP_JobContext = c;
        return MP_FrameTablePass(balanceTableWorker, p, MP_FrameTableJobs());
    }
    static void effect(const MP_FilterJobContext& c, const float s[3], const u16*, float f[3]) {
        for (int k = 0; k < 3; ++k) f[k] = (s[k] - c.f[2 * k]) * c.f[2 * k + 1];
    }
    static void fast(const MP_FilterJobContext& c, const u16* in, u16* out) {
        out[0] = c.table[in[0]];
        out[1] = c.table[65536 + in[1]];
        out[2] = c.table[131072 + in[2]];
    }
};
template <bool Rgb>
const u16* Balance<Rgb>::s_source = nullptr;

template <bool Rgb>
int runBalance(int width, int height, u16* src, u16* dst, Params* params) {
    Balance<Rgb>::s_source = src;
    const int rc = MP_RunPointFilter<Balance<Rgb>>(width, height, src, dst, params);
    Balance<Rgb>::s_source = nullptr;
    return rc;
}

}  // namespace

int MP_calcPixelBalanceShadowLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runBalance<false>(width, height, src, dst, params);
}

int MP_calcPixelBalanceRGBShadowLight(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    return runBalance<true>(width, height, src, dst, params);
}
