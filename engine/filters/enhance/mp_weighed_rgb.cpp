// Weighted colour channels (a black point per channel from that channel's histogram) and the
// pastel and flatten-luminance workers of the composite drivers.
#include <immintrin.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/mp_progress.h"
#include "filters/colour/mp_colour.h"
#include "filters/enhance/mp_enhance.h"
#include "filters/enhance/mp_point_lanes.h"
#include "framework/mp_frame.h"


void MP_WeighedRGBChannelWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int ch = c.i[0];
    const float lo = c.f[0], s = c.f[1];
    u16* pre = const_cast<u16*>(c.prepared);
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n + ch;
        u16* out = pre + (size_t)y * n + ch;
        for (size_t i = 0; i < n; i += 3) out[i] = (u16)(MP_FrameClamp01((in[i] * MP_SAMPLE_SCALE - lo) * s) * 65535.0f);
    }
}

void MP_RGBHistogramWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u32* h = reinterpret_cast<u32*>(c.plane) + (size_t)job.jobindex * 65536;
    std::memset(h, 0, 65536 * sizeof(u32));
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        for (size_t i = 0; i < n; ++i) ++h[in[i]];
    }
}

namespace {

// Scratch of the weighted colour channels (MP_JobContext.plane): per job three channel
// histograms of 65536 counters, job 0's receiving the sums; MP_JobContext.table: the three
// stretch tables of 65536 samples.
void weighedChannelHistogramWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u32* h = reinterpret_cast<u32*>(c.plane) + (size_t)job.jobindex * 3 * 65536;
    std::memset(h, 0, 3 * 65536 * sizeof(u32));
    u32* hr = h;
    u32* hg = h + 65536;
    u32* hb = h + 2 * 65536;
    const size_t n = (size_t)c.width * 3;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        for (size_t i = 0; i < n; i += 3) {
            ++hr[in[i]];
            ++hg[in[i + 1]];
            ++hb[in[i + 2]];
        }
    }
}

void weighedHistogramSumWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u32* h = reinterpret_cast<u32*>(c.plane);
    const int jobs = c.i[1];
    for (int ch = 0; ch < 3; ++ch)
        for (int j = 1; j < jobs; ++j) {
            const u32* hj = h + ((size_t)j * 3 + ch) * 65536;
            u32* h0 = h + (size_t)ch * 65536;
            for (u32 i = job.ystart; i < job.yend; ++i) h0[i] += hj[i];
        }
}

// The black point of a channel needs the cumulative histogram only where it first passes the
// channel's share q of the samples: at the K-th smallest sample. Where the processor has AVX2 a
// histogram of one pixel in 64 gives a window of values that very likely holds it; one pass
// over the picture then counts, per channel, the samples below the window (compares on sixteen
// samples at a time) and the samples inside it value by value. When the K-th smallest sample
// lies inside, the black point follows from those counts alone (the same value the full
// histograms give); else the full histograms are taken as before.
//
// Per job (jobindex j): g_weighedBelow[j][k] the samples of channel k below the window, and the
// counters of the window [wlo_k, whi_k) at the job's histogram k of the scratch.
u64 g_weighedBelow[16][3];
u32 g_weighedWindow[3][2];

// The two cache lines 8 KB ahead of a round's 48 samples (96 bytes), asked for while it counts:
// the counting takes a few operations a sample, so the rows run at the speed of the reads, and
// the processor's own prefetch alone kept them well below it. Addresses past the picture are
// only hints, formed as integers.
inline void weighedReadAhead(const u16* in) {
    constexpr uintptr_t ahead = 8192;
    const uintptr_t a = reinterpret_cast<uintptr_t>(in) + ahead;
    _mm_prefetch(reinterpret_cast<const char*>(a), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(a + 64), _MM_HINT_T0);
}

// Lane j of the three loads of a group of 48 samples (16 pixels) holds channel (v + j) mod 3 for
// load v (16 = 1 mod 3).
__attribute__((target("avx2"))) void weighedWindowRows(const MP_FilterJobContext& c, u32 job, u32 y0, u32 y1) {
    u32* h = reinterpret_cast<u32*>(c.plane) + (size_t)job * 3 * 65536;
    u32 lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = g_weighedWindow[k][0], hi[k] = g_weighedWindow[k][1];
        std::memset(h + (size_t)k * 65536 + lo[k], 0, (hi[k] - lo[k]) * sizeof(u32));
    }
    u64 below[3] = {0, 0, 0};
    const u16* in = c.source + (size_t)y0 * c.width * 3;
    const size_t n = (size_t)c.width * 3 * (y1 - y0);
    // Per load v and lane: d = x - lo (mod 65536), held as d - 32768 in a signed word (x plus
    // 32768 - lo), so that signed compares order d as unsigned. A sample x is inside the window
    // (lo <= x <= last) when d <= last - lo, and below it (x < lo) when d wrapped, d > 65535 - lo
    // (the two ranges of d do not meet: last - lo < 65536 - lo).
    __m256i wshift[3], wlast[3], wtop[3];
    alignas(32) u16 bs[16], bl[16], bt[16];
    for (int v = 0; v < 3; ++v) {
        for (int j = 0; j < 16; ++j) {
            const int k = (v + j) % 3;
            bs[j] = (u16)(32768u - lo[k]);
            bl[j] = (u16)((hi[k] - 1 - lo[k]) ^ 0x8000u);  // the window is never empty
            bt[j] = (u16)((65535u - lo[k]) ^ 0x8000u);
        }
        wshift[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(bs));
        wlast[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(bl));
        wtop[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(bt));
    }
    // The channel of lane j of load v. A group's samples inside their windows come as one mask:
    // the words' compare masks of loads 0 and 1 packed to bytes (bits 0-31: lanes 0-7 of load 0,
    // 0-7 of load 1, 8-15 of load 0, 8-15 of load 1) and those of load 2 packed with themselves
    // (bits 32-39 and 48-55: its lanes 0-7 and 8-15). Bit b of that mask is sample sampleOf[b]
    // of the group, counted at histogram offset baseOf[b] (channel sampleOf[b] mod 3).
    u8 channel[3][16];
    for (int v = 0; v < 3; ++v)
        for (int j = 0; j < 16; ++j) channel[v][j] = (u8)((v + j) % 3);
    u8 sampleOf[64] = {};
    u32 baseOf[64] = {};
    for (int b = 0; b < 64; ++b) {
        const int half = (b & 31) >> 4, lane = b & 7, load = b < 32 ? (b >> 3) & 1 : 2;
        sampleOf[b] = (u8)(16 * load + 8 * half + lane);
        baseOf[b] = (u32)(sampleOf[b] % 3) * 65536u;
    }
    constexpr u64 validBits = 0x00FF00FFFFFFFFFFull;
    size_t i = 0;
    while (i + 48 <= n) {
        // Sixteen-bit lane counters of the samples below the window, widened every 4096 groups
        // at the most.
        __m256i lt[3] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
        const size_t end = std::min(n - (n - i) % 48, i + (size_t)48 * 4096);
        // The groups with a sample inside a window (about one group in seven on a picture of
        // noise) are noted with their masks, branch-free, and counted value by value after each
        // run of 256 groups, while their samples are still in the first-level cache.
        while (i < end) {
            const size_t begin = i, stop = std::min(end, i + (size_t)48 * 256);
            u64 hitMask[256];
            u32 hitAt[256];
            size_t hits = 0;
            for (; i < stop; i += 48) {
                weighedReadAhead(in + i);
                __m256i out[3];
                for (int v = 0; v < 3; ++v) {
                    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 16 * v));
                    const __m256i d = _mm256_add_epi16(x, wshift[v]);
                    out[v] = _mm256_cmpgt_epi16(d, wlast[v]);
                    lt[v] = _mm256_sub_epi16(lt[v], _mm256_cmpgt_epi16(d, wtop[v]));
                }
                const u32 m01 = (u32)_mm256_movemask_epi8(_mm256_packs_epi16(out[0], out[1]));
                const u32 m2 = (u32)_mm256_movemask_epi8(_mm256_packs_epi16(out[2], out[2]));
                const u64 inside = ~((u64)m01 | (u64)m2 << 32) & validBits;
                hitMask[hits] = inside;
                hitAt[hits] = (u32)(i - begin);
                hits += (size_t)(inside != 0);
            }
            for (size_t g = 0; g < hits; ++g) {
                const u16* p = in + begin + hitAt[g];
                u64 m = hitMask[g];
                // Nearly every noted group holds one or two samples inside: the first two are
                // counted without a branch (a missing second adds 0 to the first's counter), the
                // rest one by one.
                const int b0 = __builtin_ctzll(m);
                m &= m - 1;
                const int b1 = m ? __builtin_ctzll(m) : b0;
                const u32 second = m ? 1u : 0u;
                m &= m - 1;
                ++h[baseOf[b0] + p[sampleOf[b0]]];
                h[baseOf[b1] + p[sampleOf[b1]]] += second;
                while (m) {
                    const int b = __builtin_ctzll(m);
                    m &= m - 1;
                    ++h[baseOf[b] + p[sampleOf[b]]];
                }
            }
        }
        alignas(32) u16 cnt[3][16];
        for (int v = 0; v < 3; ++v) _mm256_store_si256(reinterpret_cast<__m256i*>(cnt[v]), lt[v]);
        for (int v = 0; v < 3; ++v)
            for (int j = 0; j < 16; ++j) below[channel[v][j]] += cnt[v][j];
    }
    for (; i < n; ++i) {
        const int k = (int)(i % 3);
        const u32 x = in[i];
        if (x < lo[k]) ++below[k];
        else if (x < hi[k]) ++h[(size_t)k * 65536 + x];
    }
    for (int k = 0; k < 3; ++k) g_weighedBelow[job][k] = below[k];
}

void weighedWindowWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    weighedWindowRows(c, job.jobindex, job.ystart, job.yend);
}

// The largest sample count c of n whose share (float)c x inv the black point's rule still takes
// (q >= share); the share grows with c, so a bisection finds it.
u32 weighedLargestCount(float q, float inv, u32 n) {
    u32 a = 0, b = n;  // q >= share(a) (q > 0); the answer within [a, b]
    while (a < b) {
        const u32 m = a + (b - a + 1) / 2;
        if (q >= (float)m * inv) a = m;
        else b = m - 1;
    }
    return a;
}

// Entry v of table k: trunc(clamp((v / 65535 - lo_k) x s_k) x 65535), lo_k and s_k in f[2k], f[2k + 1].
void weighedStretchTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    u16* t = const_cast<u16*>(c.table);
    for (int k = 0; k < 3; ++k) {
        const float lo = c.f[2 * k], s = c.f[2 * k + 1];
        u16* tk = t + (size_t)k * 65536;
        for (u32 i = job.ystart; i < job.yend; ++i)
            tk[i] = (u16)(MP_FrameClamp01((i * MP_SAMPLE_SCALE - lo) * s) * 65535.0f);
    }
}

void weighedStretchRowsWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const u16* t = c.table;
    u16* pre = const_cast<u16*>(c.prepared);
    const size_t n = (size_t)c.width * 3;
    if (c.i[2]) {
        // The table's expression computed on the band as one run of samples.
        const float lo[3] = {c.f[0], c.f[2], c.f[4]}, scale[3] = {c.f[1], c.f[3], c.f[5]};
        MP_PointStretchRow(lo, scale, false, c.source + (size_t)job.ystart * n, pre + (size_t)job.ystart * n,
                           (size_t)(job.yend - job.ystart) * n);
        return;
    }
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * n;
        u16* out = pre + (size_t)y * n;
        for (size_t i = 0; i < n; i += 3) {
            out[i] = t[in[i]];
            out[i + 1] = t[65536 + in[i + 1]];
            out[i + 2] = t[131072 + in[i + 2]];
        }
    }
}

}  // namespace

namespace {

// The black points through the window (see weighedWindowRows): *found false when the picture is
// too small for the sample to say much, without AVX2, or when a channel's K-th smallest sample
// lies outside its window (the caller then takes the full histograms). The rule's black point
// is the largest value v whose count of samples at or below it has a share within q, that is
// (the share growing with v) one below the K-th smallest sample, K the largest count within q
// plus one; 0 when that sample is 0.
int weighedBlackPointsByWindow(MP_FilterJobContext& c, Params* params, const float q[3], float inv, float lo[3],
                               bool* found) {
    *found = false;
    const u32 W = c.width, H = c.height;
    const u64 n = (u64)W * H;
    if (!MP_PointUseAVX2() || W < 64 || H < 64 || n > 0xFFFFFFFFull) return MP_SUCCESS;
    if ((size_t)c.i[1] > std::size(g_weighedBelow)) return MP_SUCCESS;  // one row of counts a job
    // One pixel in eight of one row in eight, counted in job 0's scratch; the row taken in each
    // group of eight rows and the first pixel taken move from group to group (odd and even rows
    // and columns alike), so that stripes and bars meet the sample less evenly. The sample's
    // histograms count values four at a time (a bin b for the values 4 b to 4 b + 3): 192 KB to
    // clear and count in, which the second-level cache holds, instead of 768 KB. The window's
    // bounds then fall on the bins' edges, around the values a histogram of single values gives
    // (a window holding those is only a little wider; any window gives the same black points).
    constexpr u32 binShift = 2, bins = 65536 >> binShift;
    u32* h = reinterpret_cast<u32*>(c.plane);
    std::memset(h, 0, 3 * bins * sizeof(u32));
    u32 m = 0;
    // The next sampled row's lines are asked for one row ahead, the 48 bytes of a step's pixel
    // and the ones after it at the same column (the rows lie eight picture rows apart, which the
    // processor's own prefetch does not follow).
    for (u32 j = 0; 8 * j + 7 < H; ++j) {
        const u16* row = c.source + (size_t)(8 * j + (3 * j + 3) % 8) * W * 3;
        const u16* next = 8 * j + 15 < H ? c.source + (size_t)(8 * j + 8 + (3 * j + 6) % 8) * W * 3 : row;
        for (u32 x = (5 * j + 3) % 8; x < W; x += 8, ++m) {
            _mm_prefetch(reinterpret_cast<const char*>(next + 3 * x), _MM_HINT_T0);
            for (int k = 0; k < 3; ++k) ++h[(size_t)k * bins + (row[3 * x + k] >> binShift)];
        }
    }
    u32 K[3];
    for (int k = 0; k < 3; ++k) {
        // A share that is not a number (a slider below 0) takes no count, not even 0: the black
        // point is then 0, which the full histograms give.
        if (!(q[k] >= 0.0f)) return MP_SUCCESS;
        K[k] = weighedLargestCount(q[k], inv, (u32)n) + 1;
        if (K[k] > n) return MP_SUCCESS;
        // The rank of the K-th sample in the sample of m, and a margin of four standard
        // deviations, a thirty-second of the rank (pictures are not random) and some; the
        // window's bounds are the sample's values at the two ends.
        const double r = (double)K[k] * m / (double)n;
        const double margin = 4.0 * std::sqrt(r + 1.0) + r / 32.0 + 16.0;
        // A window holding more than an eighth of the sample saves little over the histograms.
        if (2.0 * margin > m / 8.0) return MP_SUCCESS;
        const double rl = r - margin, rh = r + margin;
        u32 wl = 0, wh = 65536;
        u64 cum = 0;
        bool haveLow = rl < 1.0;
        for (u32 b = 0; b < bins; ++b) {
            cum += h[(size_t)k * bins + b];
            if (!haveLow && (double)cum >= rl) wl = b << binShift, haveLow = true;
            if ((double)cum >= rh) {
                wh = (b + 1) << binShift;
                break;
            }
        }
        g_weighedWindow[k][0] = wl;
        g_weighedWindow[k][1] = wh;
    }
    MP_JobContext = c;
    int rc = MP_FrameTablePass(weighedWindowWorker, params, c.i[1], (int)H);
    if (rc != MP_SUCCESS) return rc;
    float out[3];
    for (int k = 0; k < 3; ++k) {
        u64 below = 0;
        for (int j = 0; j < c.i[1]; ++j) below += g_weighedBelow[j][k];
        if (below >= K[k]) return MP_SUCCESS;
        const u32 wl = g_weighedWindow[k][0], wh = g_weighedWindow[k][1];
        u64 cum = below;
        u32 v = wl;
        for (; v < wh; ++v) {
            for (int j = 0; j < c.i[1]; ++j) cum += h[((size_t)j * 3 + k) * 65536 + v];
            if (cum >= K[k]) break;
        }
        if (v == wh) return MP_SUCCESS;
        out[k] = v == 0 ? 0.0f : (float)(v - 1) / 65535.0f;
    }
    for (int k = 0; k < 3; ++k) lo[k] = out[k];
    *found = true;
    return MP_SUCCESS;
}

}  // namespace

int MP_calcPixelWeighedRGB(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    float q[3];
    for (int k = 0; k < 3; ++k) q[k] = powf(params->p[k][0], 1.5f) * 0.25f + 0.0001f;
    int blendMode = 0;
    float opacity = 1.0f;
    MP_FrameReadCombo(params, 3, &blendMode, &opacity);
    const bool full = MP_FrameNeedsFullMix(params, blendMode, opacity);
    // Without the mix and with two buffers the stretched image is written straight into the
    // destination; else the output block holds the output image, then the stretched (prepared)
    // image. The histograms and tables follow.
    const bool direct = !full && src != dst;
    const int jobs = MP_FrameTableJobs();
    const size_t image = (size_t)width * (size_t)height * 3;
    // The prepared image's bytes rounded up to 16, so the 32-bit histograms after it stay aligned
    // (an odd pixel count leaves the image 2 bytes short of a multiple of 4).
    const size_t imageBytes = (image * sizeof(u16) + 15) & ~(size_t)15;
    const size_t scratch = (size_t)jobs * 3 * 65536 * sizeof(u32) + 3 * 65536 * sizeof(u16);
    MP_FrameScope scope;
    u16* out = nullptr;
    u16* prepared = dst;
    u8* extra;
    if (direct) {
        extra = static_cast<u8*>(scope.reserve(scratch));
    } else {
        out = scope.output(width, height, imageBytes + scratch);
        extra = out ? static_cast<u8*>(scope.extra()) : nullptr;
        if (extra) prepared = reinterpret_cast<u16*>(extra), extra += imageBytes;
    }
    if (!extra) return MP_OUTOFMEMORY;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.source = src;
    c.params = params;
    c.prepared = prepared;
    c.geometrySlot = 4;
    c.curveSlot = -1;
    c.plane = reinterpret_cast<u16*>(extra);
    c.table = reinterpret_cast<const u16*>(extra + (size_t)jobs * 3 * 65536 * sizeof(u32));
    c.i[1] = std::min(jobs, height);
    const float inv = 1.0f / ((float)width * (float)height);
    float lo[3] = {0.0f, 0.0f, 0.0f};
    bool found = false;
    if ((rc = weighedBlackPointsByWindow(c, params, q, inv, lo, &found)) != MP_SUCCESS) return rc;
    if (!found) {
        // Channel histograms in row bands (job j of MP_FrameTablePass over the rows), summed.
        MP_JobContext = c;
        if ((rc = MP_FrameTablePass(weighedChannelHistogramWorker, params, c.i[1], height)) != MP_SUCCESS) return rc;
        if ((rc = MP_FrameTablePass(weighedHistogramSumWorker, params, jobs)) != MP_SUCCESS) return rc;
        // Black point of each channel: the largest value whose share of samples at or below it is
        // within q; the stretch maps it to 0.
        for (int ch = 0; ch < 3; ++ch) {
            u32* hist = reinterpret_cast<u32*>(c.plane) + (size_t)ch * 65536;
            for (int i = 0; i < 65536; ++i) {
                if (i >= 1) hist[i] += hist[i - 1];
                const float frac = (float)hist[i] * inv;
                if (q[ch] >= frac) lo[ch] = (float)i / 65535.0f;
            }
        }
    }
    for (int ch = 0; ch < 3; ++ch) {
        c.f[2 * ch] = lo[ch];
        c.f[2 * ch + 1] = 1.0f - lo[ch] > 0.0f ? 1.0f / (1.0f - lo[ch]) : 1.0f;
    }
    // With AVX2 or AVX-512 the rows compute the stretch (the expression the tables are filled with).
    c.i[2] = MP_PointUseAVX2();
    MP_JobContext = c;
    if (!c.i[2] && (rc = MP_FrameTablePass(weighedStretchTableWorker, params, jobs)) != MP_SUCCESS) return rc;
    if (direct) {
        rc = MP_FrameCompletePasses(weighedStretchRowsWorker, params, height, true, 0);
        if (rc == MP_SUCCESS) MP_FrameReportDone();
        return rc;
    }
    if ((rc = MP_FrameOnePass(weighedStretchRowsWorker, params, height)) != MP_SUCCESS) return rc;
    MP_ReportKernelProgress(0.5f);
    rc = MP_PrepareGeometrySets(width, height, 4, params);
    if (rc != MP_SUCCESS) return rc;
    u16* result = prepared;
    if (full) {
        c.blendMode = blendMode;
        c.opacity = opacity;
        c.destination = out;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_WeighedRGBWorker, params, height, 0);
        result = out;
    }
    rc = MP_FrameFinish(rc, result, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}

// ---------------------------------------------------------------------------------------------
// Pastel and flatten-luminance workers.

void MP_PastellValueTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float E = 1.0f - 0.9f * c.f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = MP_FrameClamp01(powf((float)i * MP_SAMPLE_SCALE, E));
}

namespace {

// The pastel rows in vector lanes: the HSV form of the pixel (every branch's candidate computed
// and the taken one selected, one quotient for the hue), the value curve at the largest sample
// looked up in a loop of its own, the damped saturation and the way back to RGB, with the
// per-pixel definition's operations in its order, so the same samples.
struct PastelRows {
    static MP_POINT_INLINE void chunk(const MP_FilterJobContext& c, const u16* __restrict in, u16* __restrict out, int n) {
        alignas(32) float s[3][MP_POINT_CHUNK], V[MP_POINT_CHUNK];
        alignas(32) int o[3][MP_POINT_CHUNK];
        for (int i = 0; i < n; ++i) {
            const u16 r = in[3 * i], g = in[3 * i + 1], b = in[3 * i + 2];
            s[0][i] = r * MP_SAMPLE_SCALE, s[1][i] = g * MP_SAMPLE_SCALE, s[2][i] = b * MP_SAMPLE_SCALE;
            const u16 gb = g >= b ? g : b;
            V[i] = MP_ValueTable[r >= gb ? r : gb];
        }
        const int n8 = MP_LaneRound(n);
        for (int i = n; i < n8; ++i) s[0][i] = s[1][i] = s[2][i] = V[i] = 0.0f;
        const float a = c.f[0];
        const float A = 0.95f * a, B = 1.0f - A;
        const MP_LaneF zero = MP_LaneSet(0.0f), one = MP_LaneSet(1.0f), c360 = MP_LaneSet(360.0f),
                       c60 = MP_LaneSet(60.0f), c65535 = MP_LaneSet(65535.0f), small = MP_LaneSet(0.001f);
        for (int i = 0; i < n8; i += MP_LANES) {
            const MP_LaneF r = MP_LaneLoad(&s[0][i]), g = MP_LaneLoad(&s[1][i]), b = MP_LaneLoad(&s[2][i]);
            // MP_MaxF(a, b) = a >= b ? a : b, MP_MinF(a, b) = b >= a ? a : b
            const MP_LaneF gbM = MP_LaneSel(g >= b, g, b);
            const MP_LaneF M = MP_LaneSel(r >= gbM, r, gbM);
            const MP_LaneF gbm = MP_LaneSel(b >= g, g, b);
            const MP_LaneF m = MP_LaneSel(gbm >= r, r, gbm);
            const MP_LaneF d0 = M - m;
            const MP_LaneF d = MP_LaneSel(d0 > zero, d0, small);
            const MP_LaneI isR = r == M, isG = g == M, lit = M != zero;
            const MP_LaneF num = MP_LaneSel(isR, g - b, MP_LaneSel(isG, b - r, r - g));
            const MP_LaneF q = num / d;
            const MP_LaneF off = MP_LaneSel(isG, MP_LaneSet(2.0f), MP_LaneSet(4.0f));
            MP_LaneF H = MP_LaneSel(isR, q, q + off) * c60;
            H = MP_LaneSel(H < zero, H + c360, H);
            H = MP_LaneSel(lit, H, zero);
            const MP_LaneF S = MP_LaneSel(lit, d / MP_LaneSel(lit, M, one), zero);
            MP_LaneF S2 = S * MP_LaneSet(0.25f) * MP_LaneSet(A) + MP_LaneSet(B) * S;
            S2 = MP_LaneSel(S2 < small, small, MP_LaneSel(S2 > one, one, S2));
            H = MP_LaneSel(H < zero, H + c360, H);
            H = MP_LaneSel(H >= c360, H - c360, H);
            const MP_LaneF h = H * MP_LaneSet(0.016666666f);
            // h >= 0: the truncation is the floor.
            const MP_LaneI sector = MP_LaneTrunc(h);
            const MP_LaneF f = h - MP_LaneFloat(sector);
            const MP_LaneF Vv = MP_LaneLoad(&V[i]);
            const MP_LaneF u0 = (one - S2) * Vv, u1 = (one - f * S2) * Vv, u2 = (one - (one - f) * S2) * Vv;
            MP_LaneI e[5];
            for (int z = 0; z < 5; ++z) e[z] = sector == MP_LaneSetI(z);
            // sectors 0..4, any other value the default (V, u0, u1)
            const MP_LaneF o0 = MP_LaneSel(e[0], Vv, MP_LaneSel(e[1], u1, MP_LaneSel(e[2] | e[3], u0, MP_LaneSel(e[4], u2, Vv))));
            const MP_LaneF o1 = MP_LaneSel(e[0], u2, MP_LaneSel(e[1] | e[2], Vv, MP_LaneSel(e[3], u1, u0)));
            const MP_LaneF o2 = MP_LaneSel(e[0] | e[1], u0, MP_LaneSel(e[2], u2, MP_LaneSel(e[3] | e[4], Vv, u1)));
            MP_LaneStoreI(&o[0][i], MP_LaneTrunc(o0 * c65535));
            MP_LaneStoreI(&o[1][i], MP_LaneTrunc(o1 * c65535));
            MP_LaneStoreI(&o[2][i], MP_LaneTrunc(o2 * c65535));
        }
        for (int i = 0; i < n; ++i) {
            out[3 * i] = (u16)o[0][i];
            out[3 * i + 1] = (u16)o[1][i];
            out[3 * i + 2] = (u16)o[2][i];
        }
    }
};

}  // namespace

void MP_PastellHSVWorker(TaskFuncParams job) { MP_PointChunkWorker<PastelRows>(job); }

void MP_FlattenLuminanceMaskWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, Hh = (int)c.height;
    u16* flat = c.destination;
    u16* grey = c.plane;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        for (int x = 0; x < W; ++x) {
            const u16* p = c.source + ((size_t)y * W + x) * 3;
            const int cs = (int)p[0] + p[1] + p[2];
            long long D = 0;
            int n = 0;
            for (int yy = y - 3; yy <= y + 3; ++yy) {
                if (yy < 0 || yy >= Hh) continue;
                for (int xx = x - 3; xx <= x + 3; ++xx) {
                    if (xx < 0 || xx >= W) continue;
                    const u16* q = c.source + ((size_t)yy * W + xx) * 3;
                    D += std::abs((int)q[0] + q[1] + q[2] - cs);
                    ++n;
                }
            }
            const long long u = D / 3;
            const float v = ((float)u / (float)n) * MP_SAMPLE_SCALE;
            const float w = MP_FrameClamp01(sqrtf(MP_FrameClamp01((v - 0.025f) / 0.975f)) * 2.0f);
            flat[(size_t)y * W + x] = (u16)((1.0f - w) * 65535.0f);
            grey[(size_t)y * W + x] = (u16)(cs / 3);
        }
    }
}

void MP_CalcFlattenLuminanceWeights(float Lc, float S, float G) {
    const float r = 0.15f * G + 0.1f;
    for (int i = 0; i < 65536; ++i) {
        float d = fabsf(Lc - (float)i / 65535.0f);
        d = d < 0.0f ? 0.0f : (d > r ? r : d);
        MP_IntLevelTables[i] = (i32)(MP_FrameClamp01(sqrtf(1.0f - d / r)) * 16383.0f * S);
    }
}

void MP_FlattenLuminanceGammaWorker(TaskFuncParams job) {
    const float g = static_cast<const MP_FilterJobContext*>(job.context)->f[0];
    for (u32 i = job.ystart; i < job.yend && i < 65536; ++i)
        MP_IntWorkTable[i] = (i32)(powf((float)i * MP_SAMPLE_SCALE, g) * 65535.0f);
}

void MP_FlattenLuminanceWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t W = c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        for (size_t x = 0; x < W; ++x) {
            const size_t px = (size_t)y * W + x;
            const i32 a = MP_IntLevelTables[c.plane[px]];
            const i32 m = (i32)(c.prepared[px] >> 2);
            const u16* s = c.source + px * 3;
            u16* d = c.destination + px * 3;
            for (int k = 0; k < 3; ++k) {
                const i32 e = MP_IntWorkTable[d[k]];
                const i32 v = ((16384 - a) * (i32)s[k] + e * a) >> 14;
                d[k] = (u16)(((16384 - m) * (i32)s[k] + m * v) >> 14);
            }
        }
    }
}
