// Local shake reduction: every 2 x 2 block builds its own blur kernel from the neighbourhood of
// its first pixel (each neighbour weighted per channel by how closely the patch around it
// matches the patch around that pixel), and each pixel is pushed away from the weighted mean of
// its neighbours in one multiplicative step, with the family's noise weight and artefact
// limiter, then blended by mode, opacity and regions (slots 4 and 5).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <memory>
#include <new>

#include "core/mp_image.h"
#include "core/mp_presmooth.h"
#include "core/mp_progress.h"
#include "core/mp_regions.h"
#include "core/mp_settings.h"
#include "core/mp_simd_level.h"
#include "framework/mp_frame.h"
#include "filters/masks/mp_masks.h"
#include "filters/sharpen/mp_kernelsharpen.h"
#include "framework/mp_drivers.h"

namespace {

// The largest neighbourhood radius: the extent of the per-block weight table.
constexpr int kLocalMaxRadius = 16;
constexpr int kLocalSide = 2 * kLocalMaxRadius + 1;

struct LocalWeights {
    float w[kLocalSide][kLocalSide][3];
};

// (v^2)^2.. four squarings: v^16.
inline float pow16(float v) {
    v = v * v;
    v = v * v;
    v = v * v;
    return v * v;
}

// Weight table of the block whose first pixel is (x, y). The squared differences are summed
// exactly in integers; the mean then goes through the float formula.
void blockWeights(const MP_KernelSharpenContext& c, int x, int y, LocalWeights& t) {
    const int W = c.width, H = c.height, r = c.radius;
    const u16* X = c.src;
    for (int oy = -r; oy <= r; ++oy)
        for (int ox = -r; ox <= r; ++ox) {
            float* e = t.w[oy + kLocalMaxRadius][ox + kLocalMaxRadius];
            e[0] = e[1] = e[2] = 0.0f;
            const int nx = x + ox, ny = y + oy;
            if (nx < 0 || nx >= W || ny < 0 || ny >= H || (ox == 0 && oy == 0)) continue;
            // Patch offsets with both patch pixels inside the picture.
            const int dx0 = std::max(-r, std::max(-x, -nx)), dx1 = std::min(r, std::min(W - 1 - x, W - 1 - nx));
            const int dy0 = std::max(-r, std::max(-y, -ny)), dy1 = std::min(r, std::min(H - 1 - y, H - 1 - ny));
            u64 d[3] = {0, 0, 0};
            int np = 0;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const u16* a = X + ((size_t)(y + dy) * W + x) * 3;
                const u16* b = X + ((size_t)(ny + dy) * W + nx) * 3;
                for (int dx = dx0; dx <= dx1; ++dx) {
                    const int k = dx * 3;
                    for (int ch = 0; ch < 3; ++ch) {
                        const i64 v = (i64)a[k + ch] - (i64)b[k + ch];
                        d[ch] += (u64)(v * v);
                    }
                }
                np += dx1 >= dx0 ? dx1 - dx0 + 1 : 0;
            }
            const float Np = (float)std::max(1, np);
            for (int ch = 0; ch < 3; ++ch) e[ch] = pow16(1.0f - (float)d[ch] * 2.3283775e-10f / Np);
        }
}

// One pixel of a block from the block's weights, into the context's destination.
void localPixel(const MP_KernelSharpenContext& c, const LocalWeights& t, int xp, int yp) {
    const int W = c.width, H = c.height, r = c.radius;
    const size_t o = ((size_t)yp * W + xp) * 3;
    u16* out = c.dst + o;
    const u16* in = c.src + o;
    if (c.params->geometry_needed &&
        !(MP_CalcGeometryMethodOpacity(xp, yp, W, H, 5, c.params) > 0.0f)) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2];
        return;
    }
    float Wc[3] = {0.0f, 0.0f, 0.0f}, Sc[3] = {0.0f, 0.0f, 0.0f};
    const int oy0 = std::max(-r, -yp), oy1 = std::min(r, H - 1 - yp);
    const int ox0 = std::max(-r, -xp), ox1 = std::min(r, W - 1 - xp);
    for (int oy = oy0; oy <= oy1; ++oy) {
        const u16* row = c.src + ((size_t)(yp + oy) * W + xp) * 3;
        for (int ox = ox0; ox <= ox1; ++ox) {
            const float* e = t.w[oy + kLocalMaxRadius][ox + kLocalMaxRadius];
            const u16* n = row + ox * 3;
            for (int ch = 0; ch < 3; ++ch) {
                Wc[ch] += e[ch];
                Sc[ch] += e[ch] * (float)n[ch];
            }
        }
    }
    const float T = MP_NoiseWeightTable[c.detailplane[(size_t)yp * W + xp]];
    const float s = c.strength, A = c.artefacts;
    for (int ch = 0; ch < 3; ++ch) {
        const float Xv = (float)in[ch];
        const float ratio = Sc[ch] / (Xv * Wc[ch] + 1.0f);
        float f = (1.0f - (ratio - 1.0f) * s) * T + (1.0f - T);
        float a = 1.0f - fabsf((f - 1.0f) * Xv * 1.5259022e-5f);
        a = pow16(a);
        a = a * A + (1.0f - A);
        f = f * a + (1.0f - a);
        out[ch] = (u16)std::clamp(f * Xv, 0.0f, 65535.0f);
    }
}

// ---- AVX2 tiles ------------------------------------------------------------------------------
//
// The same sums as blockWeights and localPixel, reordered by tile: a tile is up to 16 block rows
// by 256 columns, its samples split by channel and by column parity (a block's first pixel is an
// even column, so the blocks of a row line up with the entries of each parity plane). For one
// channel and one offset (in the order localPixel adds them) the squared differences of the
// picture and its shifted copy are summed down the columns (exactly, in doubles: every partial sum
// is an integer below 2^53), every block's patch sum is a difference of two of those column sums
// added over its patch columns, and the block weight goes to the two pixels of each of the block's
// rows whose neighbour lies inside the picture. Each pixel thus adds its weights in the order of
// the per-pixel loop; weights of blocks whose neighbour lies outside are 0 and leave the sums as
// they are.
constexpr int kTileCols = 256;
constexpr int kTileBlockRows = 16;
constexpr int kTileRows = 2 * kTileBlockRows;
constexpr int kTileBlocks = kTileCols / 2;

struct LocalTile {
    int r = 0;
    int njq = 0;    // entries per parity plane of the column sums
    int njs = 0;    // entries per parity plane of the samples
    int rowsS = 0;  // sample rows: the tile's rows and 2 r above and below
    int rowsC = 0;
    u16* src = nullptr;   // [3][rowsS][2][njs]
    double* C = nullptr;  // [rowsC][2][njq] column sums from the first row used
    double* Q = nullptr;  // [njq] column pair sums of one block row
    float* e = nullptr;   // [kTileBlocks] block weights
    float* Wc = nullptr;  // [kTileRows][2][kTileBlocks]
    float* Sc = nullptr;
    unsigned char* keep = nullptr;  // [kTileRows][kTileCols]: pixels outside the regions
    std::unique_ptr<unsigned char[]> mem;

    bool alloc(int radius) {
        r = radius;
        njq = (kTileBlocks + 2 * r + 1 + 7) & ~7;
        njs = njq + 2 * r + 8;
        rowsS = kTileRows + 4 * r;
        rowsC = kTileRows + 2 * r + 1;
        const size_t nSrc = (size_t)3 * rowsS * 2 * njs, nC = (size_t)rowsC * 2 * njq;
        const size_t bytes = nSrc * 2 + 64 + (nC + njq) * 8 + 64 +
                             (kTileBlocks + 2 * 2 * kTileRows * kTileBlocks) * 4 + 64 + kTileRows * kTileCols + 64;
        mem.reset(new (std::nothrow) unsigned char[bytes]);
        if (!mem) return false;
        std::memset(mem.get(), 0, bytes);
        auto align = [](unsigned char* p) {
            return reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(p) + 63) & ~(uintptr_t)63);
        };
        unsigned char* p = align(mem.get());
        src = reinterpret_cast<u16*>(p);
        p = align(p + nSrc * 2);
        C = reinterpret_cast<double*>(p);
        Q = C + nC;
        p = align(reinterpret_cast<unsigned char*>(Q + njq));
        e = reinterpret_cast<float*>(p);
        Wc = e + kTileBlocks;
        Sc = Wc + 2 * kTileRows * kTileBlocks;
        keep = align(reinterpret_cast<unsigned char*>(Sc + 2 * kTileRows * kTileBlocks));
        return true;
    }
    u16* srcRow(int ch, int t, int pi) { return src + (((size_t)ch * rowsS + t) * 2 + pi) * njs; }
    double* cRow(int k, int pi) { return C + ((size_t)k * 2 + pi) * njq; }
};

// The new sample of one channel from its weight sums (localPixel's closing step).
inline u16 localFinish(float Wc, float Sc, float Xv, float T, float s, float A) {
    const float ratio = Sc / (Xv * Wc + 1.0f);
    float f = (1.0f - (ratio - 1.0f) * s) * T + (1.0f - T);
    float a = 1.0f - fabsf((f - 1.0f) * Xv * 1.5259022e-5f);
    a = pow16(a);
    a = a * A + (1.0f - A);
    f = f * a + (1.0f - a);
    return (u16)std::clamp(f * Xv, 0.0f, 65535.0f);
}

#define MP_LOCAL_AVX2 __attribute__((target("avx2")))

// Column sums down the rows ylo .. ylo + k - 1 of the squared differences of channel ch at offset
// (ox, oy), for k = 0 .. yhi - ylo + 1: cRow(k, 0) holds the sums of the two columns of each
// parity pair, cRow(k, 1) those of the column of parity r & 1 alone (the one a patch of radius r
// adds singly); the other column's sum is their difference.
MP_LOCAL_AVX2 void tileColumnSums(LocalTile& t, int ch, int ox, int oy, int ylo, int yhi, int ya) {
    const int r = t.r, t0 = ya - 2 * r, njq = t.njq;
    const size_t rowStride = (size_t)2 * t.njs, cStride = (size_t)2 * njq;
    const int sp = r & 1;
    const u16* A[2] = {t.srcRow(ch, ylo - t0, 0) + r, t.srcRow(ch, ylo - t0, 1) + r};
    const u16* B[2] = {t.srcRow(ch, ylo + oy - t0, ox & 1) + r + (ox >> 1),
                       t.srcRow(ch, ylo + oy - t0, (1 + ox) & 1) + r + ((1 + ox) >> 1)};
    double* C0 = t.cRow(0, 0);
    std::memset(C0, 0, sizeof(double) * cStride);
    // Eight entries of both parities a step: four independent addition chains down the rows.
    for (int j = 0; j < njq; j += 8) {
        __m256d q0 = _mm256_setzero_pd(), q1 = _mm256_setzero_pd(), s0 = _mm256_setzero_pd(), s1 = _mm256_setzero_pd();
        const u16 *a0 = A[0] + j, *a1 = A[1] + j, *b0 = B[0] + j, *b1 = B[1] + j;
        double* out = C0 + j;
        for (int y = ylo; y <= yhi; ++y, a0 += rowStride, a1 += rowStride, b0 += rowStride, b1 += rowStride) {
            out += cStride;
            const __m256i de = _mm256_sub_epi32(_mm256_cvtepu16_epi32(_mm_loadu_si128((const __m128i*)a0)),
                                                _mm256_cvtepu16_epi32(_mm_loadu_si128((const __m128i*)b0)));
            const __m256i dn = _mm256_sub_epi32(_mm256_cvtepu16_epi32(_mm_loadu_si128((const __m128i*)a1)),
                                                _mm256_cvtepu16_epi32(_mm_loadu_si128((const __m128i*)b1)));
            const __m256d e0 = _mm256_cvtepi32_pd(_mm256_castsi256_si128(de));
            const __m256d e1 = _mm256_cvtepi32_pd(_mm256_extracti128_si256(de, 1));
            const __m256d n0 = _mm256_cvtepi32_pd(_mm256_castsi256_si128(dn));
            const __m256d n1 = _mm256_cvtepi32_pd(_mm256_extracti128_si256(dn, 1));
            const __m256d re0 = _mm256_mul_pd(e0, e0), re1 = _mm256_mul_pd(e1, e1);
            const __m256d rn0 = _mm256_mul_pd(n0, n0), rn1 = _mm256_mul_pd(n1, n1);
            q0 = _mm256_add_pd(q0, _mm256_add_pd(re0, rn0));
            q1 = _mm256_add_pd(q1, _mm256_add_pd(re1, rn1));
            s0 = _mm256_add_pd(s0, sp ? rn0 : re0);
            s1 = _mm256_add_pd(s1, sp ? rn1 : re1);
            _mm256_store_pd(out, q0);
            _mm256_store_pd(out + 4, q1);
            _mm256_store_pd(out + njq, s0);
            _mm256_store_pd(out + njq + 4, s1);
        }
    }
}

// pow16 of eight lanes.
MP_LOCAL_AVX2 inline __m256 pow16x8(__m256 v) {
    v = _mm256_mul_ps(v, v);
    v = _mm256_mul_ps(v, v);
    v = _mm256_mul_ps(v, v);
    return _mm256_mul_ps(v, v);
}

// One tile: rows [ya, ya + 32) ∩ [rowLo, rowHi), columns [xa, xa + 256) of the picture.
MP_LOCAL_AVX2 void localTile(const MP_KernelSharpenContext& c, LocalTile& t, int ya, int xa, int rowLo, int rowHi) {
    const int W = c.width, H = c.height, r = t.r;
    const int xb = std::min(xa + kTileCols, W);
    const int yb = std::min({ya + kTileRows, rowHi, H});
    const int t0 = ya - 2 * r, sb = xa - 4 * r, cb = xa - 2 * r;
    // The samples, split by channel and column parity; zero outside the picture.
    for (int tr = 0; tr < yb - ya + 4 * r; ++tr) {
        const int y = t0 + tr;
        for (int ch = 0; ch < 3; ++ch)
            for (int pi = 0; pi < 2; ++pi) {
                u16* o = t.srcRow(ch, tr, pi);
                if (y < 0 || y >= H) {
                    std::memset(o, 0, sizeof(u16) * (size_t)t.njs);
                    continue;
                }
                // Entries j of columns sb + 2 j + pi inside the picture: j0 .. j1 - 1.
                const int j0 = std::clamp((-sb - pi + 1) >> 1, 0, t.njs);
                const int j1 = std::clamp((W - sb - pi + 1) >> 1, j0, t.njs);
                for (int j = 0; j < j0; ++j) o[j] = 0;
                if (j1 > j0) {
                    const u16* row = c.src + ((size_t)y * W + (size_t)(sb + pi + 2 * j0)) * 3 + ch;
                    for (int j = j0; j < j1; ++j) o[j] = row[(size_t)6 * (j - j0)];
                }
                for (int j = j1; j < t.njs; ++j) o[j] = 0;
            }
    }
    const bool geo = c.params->geometry_needed;
    if (geo)
        for (int y = std::max(ya, rowLo); y < std::min(yb, rowHi); ++y)
            for (int x = xa; x < xb; ++x)
                t.keep[(y - ya) * kTileCols + x - xa] = !(MP_CalcGeometryMethodOpacity(x, y, W, H, 5, c.params) > 0.0f);

    const int y0first = ya, y0last = ((yb - 1) & ~1);
    const int nb = (xb - xa + 1) / 2, njq = t.njq;
    // Blocks whose patch or neighbour may be cut by a side: x0 < 2 r or x0 > W - 1 - 2 r.
    const int bL = std::min(nb, std::max(0, r - xa / 2));
    const int bR = std::clamp(W - 2 * r - xa <= 0 ? 0 : (W - 2 * r - xa + 1) / 2, bL, nb);
    const float kScale = 2.3283775e-10f;
    const __m256 vScale = _mm256_set1_ps(kScale), one = _mm256_set1_ps(1.0f);
    for (int ch = 0; ch < 3; ++ch) {
        std::memset(t.Wc, 0, sizeof(float) * 2 * kTileRows * kTileBlocks);
        std::memset(t.Sc, 0, sizeof(float) * 2 * kTileRows * kTileBlocks);
        for (int oy = -r; oy <= r; ++oy) {
            // Block rows whose neighbour row lies inside.
            const int f0 = std::max(y0first, ((-oy) + 1) & ~1), f1 = std::min(y0last, H - 1 - oy);
            if (f0 > f1) continue;
            const int ylo = std::max({f0 - r, 0, -oy});
            const int yhi = std::min({(f1 & ~1) + r, H - 1, H - 1 - oy});
            for (int ox = -r; ox <= r; ++ox) {
                if (ox == 0 && oy == 0) continue;
                const int pa = std::max(0, -ox), pb = std::min(W, W - ox);
                if (pa >= pb) continue;
                tileColumnSums(t, ch, ox, oy, ylo, yhi, ya);
                for (int y0 = f0 & ~1; y0 <= f1; y0 += 2) {
                    if (y0 < f0) continue;
                    const int lo = std::max({y0 - r, 0, -oy}), hi = std::min({y0 + r, H - 1, H - 1 - oy});
                    const double* Qh = t.cRow(hi - ylo + 1, 0);
                    const double* Ql = t.cRow(lo - ylo, 0);
                    const double* Cs_h = t.cRow(hi - ylo + 1, 1);
                    const double* Cs_l = t.cRow(lo - ylo, 1);
                    double* const Q = t.Q;
                    for (int j = 0; j < njq; j += 4)
                        _mm256_store_pd(Q + j, _mm256_sub_pd(_mm256_load_pd(Qh + j), _mm256_load_pd(Ql + j)));
                    // Patch sums: r column pairs and one single column.
                    const int js = r & 1 ? (r + 1) / 2 : r / 2;
                    const int jsingle = r & 1 ? (r - 1) / 2 : r / 2 + r;
                    // Sixteen blocks a step (the arrays hold 128 blocks and the entries they reach),
                    // each patch sum to its weight at once.
                    const int vy = hi - lo + 1;
                    const __m256 Np = _mm256_set1_ps((float)std::max(1, vy * (2 * r + 1)));
                    for (int b = 0; b < nb; b += 16) {
                        __m256d s[4];
                        for (int i = 0; i < 4; ++i)
                            s[i] = _mm256_sub_pd(_mm256_loadu_pd(Cs_h + b + 4 * i + jsingle),
                                                 _mm256_loadu_pd(Cs_l + b + 4 * i + jsingle));
                        const double* q = Q + b + js;
                        for (int k = 0; k < r; ++k, ++q)
                            for (int i = 0; i < 4; ++i) s[i] = _mm256_add_pd(s[i], _mm256_loadu_pd(q + 4 * i));
                        for (int h = 0; h < 2; ++h) {
                            const __m256 dv = _mm256_set_m128(_mm256_cvtpd_ps(s[2 * h + 1]), _mm256_cvtpd_ps(s[2 * h]));
                            const __m256 w = _mm256_sub_ps(one, _mm256_div_ps(_mm256_mul_ps(dv, vScale), Np));
                            _mm256_storeu_ps(t.e + b + 8 * h, pow16x8(w));
                        }
                    }
                    // Blocks near the picture's sides: the patch columns inside, or no neighbour.
                    for (int b = 0; b < nb; ++b) {
                        if (b == bL) b = bR;
                        if (b >= nb) break;
                        const int x0 = xa + 2 * b;
                        if (x0 - r >= pa && x0 + r <= pb - 1) continue;
                        if (x0 + ox < 0 || x0 + ox >= W) {
                            t.e[b] = 0.0f;
                            continue;
                        }
                        const int w0 = std::max(x0 - r, pa), w1 = std::min(x0 + r, pb - 1);
                        double d = 0.0;
                        for (int p = w0; p <= w1; ++p) {
                            const int q = p - cb;
                            const double vs = Cs_h[q >> 1] - Cs_l[q >> 1];
                            d += (q & 1) == (r & 1) ? vs : Qh[q >> 1] - Ql[q >> 1] - vs;
                        }
                        const float np = (float)std::max(1, vy * (w1 - w0 + 1));
                        t.e[b] = pow16(1.0f - (float)d * kScale / np);
                    }
                    // The block's weight to the pixels of its rows whose neighbour lies inside.
                    const int xl = std::max(xa, pa), xh = std::min(xb, pb);
                    for (int y = y0; y < y0 + 2; ++y) {
                        if (y < rowLo || y >= rowHi || y >= H || y + oy < 0 || y + oy >= H) continue;
                        const int lr = y - ya;
                        float* W0 = t.Wc + (size_t)lr * 2 * kTileBlocks;
                        float* S0 = t.Sc + (size_t)lr * 2 * kTileBlocks;
                        const u16* n0 = t.srcRow(ch, y + oy - t0, ox & 1) + 2 * r + (ox >> 1);
                        const u16* n1 = t.srcRow(ch, y + oy - t0, (1 + ox) & 1) + 2 * r + ((1 + ox) >> 1);
                        const int j00 = std::max(0, (xl - xa + 1) >> 1), j10 = (xh - xa + 1) >> 1;
                        const int j01 = std::max(0, (xl - xa) >> 1), j11 = (xh - xa) >> 1;
                        // Both parities together where both have pixels, one by one elsewhere.
                        const int jc0 = std::max(j00, j01), jc1 = std::max(jc0, std::min(j10, j11));
                        auto single = [&](int pi, int ja, int jb) {
                            float* Wr = W0 + (size_t)pi * kTileBlocks;
                            float* Sr = S0 + (size_t)pi * kTileBlocks;
                            const u16* n = pi ? n1 : n0;
                            for (int j = ja; j < jb; ++j) {
                                Wr[j] += t.e[j];
                                Sr[j] += t.e[j] * (float)n[j];
                            }
                        };
                        single(0, j00, std::min(jc0, j10));
                        single(1, j01, std::min(jc0, j11));
                        int j = jc0;
                        for (; j + 8 <= jc1; j += 8) {
                            const __m256 ev = _mm256_loadu_ps(t.e + j);
                            const __m256 v0 = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128((const __m128i*)(n0 + j))));
                            const __m256 v1 = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128((const __m128i*)(n1 + j))));
                            _mm256_storeu_ps(W0 + j, _mm256_add_ps(_mm256_loadu_ps(W0 + j), ev));
                            _mm256_storeu_ps(S0 + j, _mm256_add_ps(_mm256_loadu_ps(S0 + j), _mm256_mul_ps(ev, v0)));
                            _mm256_storeu_ps(W0 + kTileBlocks + j, _mm256_add_ps(_mm256_loadu_ps(W0 + kTileBlocks + j), ev));
                            _mm256_storeu_ps(S0 + kTileBlocks + j,
                                             _mm256_add_ps(_mm256_loadu_ps(S0 + kTileBlocks + j), _mm256_mul_ps(ev, v1)));
                        }
                        single(0, j, jc1);
                        single(1, j, jc1);
                        single(0, std::max(jc1, j00), j10);
                        single(1, std::max(jc1, j01), j11);
                    }
                }
            }
        }
        const float s = c.strength, A = c.artefacts;
        const __m256 vs = _mm256_set1_ps(s), vA = _mm256_set1_ps(A), v1A = _mm256_set1_ps(1.0f - A);
        const __m256 vk = _mm256_set1_ps(1.5259022e-5f), vmax = _mm256_set1_ps(65535.0f);
        const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
        for (int y = std::max(ya, rowLo); y < std::min(yb, rowHi); ++y) {
            const int lr = y - ya;
            // Eight pixels of one parity a step, as localFinish lane by lane.
            for (int pi = 0; pi < 2; ++pi) {
                const int nj = (xb - xa - pi + 1) >> 1;
                const float* Wr = t.Wc + ((size_t)lr * 2 + pi) * kTileBlocks;
                const float* Sr = t.Sc + ((size_t)lr * 2 + pi) * kTileBlocks;
                const u16* X = t.srcRow(ch, y - t0, pi) + 2 * r;
                const u16* D = c.detailplane + (size_t)y * W + xa + pi;
                u16* out = c.dst + ((size_t)y * W + xa + pi) * 3 + ch;
                for (int j = 0; j + 8 <= nj; j += 8) {
                    const u16* Dj = D + 2 * j;
                    const float* NT = MP_NoiseWeightTable;
                    const __m256 T = _mm256_setr_ps(NT[Dj[0]], NT[Dj[2]], NT[Dj[4]], NT[Dj[6]], NT[Dj[8]], NT[Dj[10]],
                                                    NT[Dj[12]], NT[Dj[14]]);
                    const __m256 Xv = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128((const __m128i*)(X + j))));
                    const __m256 ratio =
                        _mm256_div_ps(_mm256_loadu_ps(Sr + j), _mm256_add_ps(_mm256_mul_ps(Xv, _mm256_loadu_ps(Wr + j)), one));
                    __m256 f = _mm256_add_ps(
                        _mm256_mul_ps(_mm256_sub_ps(one, _mm256_mul_ps(_mm256_sub_ps(ratio, one), vs)), T),
                        _mm256_sub_ps(one, T));
                    __m256 a = _mm256_sub_ps(
                        one, _mm256_and_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_sub_ps(f, one), Xv), vk), absMask));
                    a = pow16x8(a);
                    a = _mm256_add_ps(_mm256_mul_ps(a, vA), v1A);
                    f = _mm256_add_ps(_mm256_mul_ps(f, a), _mm256_sub_ps(one, a));
                    const __m256 v = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(f, Xv), _mm256_setzero_ps()), vmax);
                    alignas(32) int o[8];
                    _mm256_store_si256((__m256i*)o, _mm256_cvttps_epi32(v));
                    for (int l = 0; l < 8; ++l) out[(size_t)6 * (j + l)] = (u16)o[l];
                }
            }
            // The last pixels of each parity one by one; outside the regions the source sample.
            for (int pi = 0; pi < 2; ++pi) {
                const int nj = (xb - xa - pi + 1) >> 1;
                for (int j = nj & ~7; j < nj; ++j) {
                    const int x = xa + 2 * j + pi;
                    const size_t o = ((size_t)y * W + x) * 3 + ch;
                    const size_t a = ((size_t)lr * 2 + pi) * kTileBlocks + j;
                    const float T = MP_NoiseWeightTable[c.detailplane[(size_t)y * W + x]];
                    c.dst[o] = localFinish(t.Wc[a], t.Sc[a], (float)c.src[o], T, s, A);
                }
            }
            if (geo)
                for (int x = xa; x < xb; ++x) {
                    const size_t o = ((size_t)y * W + x) * 3 + ch;
                    if (t.keep[lr * kTileCols + x - xa]) c.dst[o] = c.src[o];
                }
        }
    }
}

}  // namespace

// Rows [ystart, yend): the blocks touching them, each with its weight table built at its first
// pixel (a band that starts on an odd row builds the table of the block above it again, with
// the same result), every pixel from its own block's table.
void MP_LocalDeconvolveWorker(TaskFuncParams job) {
    const MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    if (MP_SimdLevelInUse() >= MP_SimdLevel::AVX2) {
        LocalTile tile;
        if (tile.alloc(c.radius)) {
            for (int ya = (int)job.ystart & ~1; ya < (int)job.yend; ya += kTileRows)
                for (int xa = 0; xa < c.width; xa += kTileCols)
                    localTile(c, tile, ya, xa, (int)job.ystart, (int)job.yend);
            return;
        }
    }
    LocalWeights t;
    for (int y0 = (int)job.ystart & ~1; y0 < (int)job.yend; y0 += 2)
        for (int x0 = 0; x0 < c.width; x0 += 2) {
            blockWeights(c, x0, y0, t);
            for (int dx = 0; dx < 2 && x0 + dx < c.width; ++dx)
                for (int dy = 0; dy < 2; ++dy) {
                    const int y = y0 + dy;
                    if (y < (int)job.ystart || y >= (int)job.yend) continue;
                    localPixel(c, t, x0 + dx, y);
                }
        }
}

int MP_calcPixelLocalKernelSharpen(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int T = std::max(1, MP_UI_GetThreadCount());
    const float rho = std::min(127.0f, 15.0f * params->p[0][0] * params->previewscalingfactor + 1.05f);
    // The weight table covers offsets up to 16 in each direction.
    const int r = std::clamp((int)rho, 1, kLocalMaxRadius);
    int blendmode;
    float opacity;
    MP_FrameReadCombo(params, 4, &blendmode, &opacity);
    std::unique_ptr<Params> entry(new (std::nothrow) Params(*params));
    if (!entry) return MP_OUTOFMEMORY;

    // The result goes into the frame's output block; the source stays untouched until the end,
    // so it is the picture every pass reads, also in place.
    const size_t pixels = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    u16* out = scope.output(width, height, pixels * 4);
    if (!out) return MP_OUTOFMEMORY;
    u16* lum = static_cast<u16*>(scope.extra());
    u16* detail = lum + pixels;
    std::unique_ptr<u16[]> presmoothed;
    if (MP_UI_GetSupersampling() > 0) {
        presmoothed.reset(new (std::nothrow) u16[pixels * 3]);
        if (presmoothed) MP_PreSmoothImage(params->p[0][0], src, presmoothed.get(), width, height, sb, db);
    }

    MP_KernelSharpenContext& c = MP_KernelSharpenJob;
    c = MP_KernelSharpenContext{};
    c.width = width;
    c.height = height;
    c.radius = r;
    c.strength = params->p[1][0];
    c.artefacts = params->p[2][0];
    c.noise = params->p[3][0];
    c.src = src;
    c.dst = out;
    c.lumplane = lum;
    c.detailplane = detail;
    c.presmoothed = presmoothed.get();
    c.blendmode = blendmode;
    c.opacity = opacity;
    c.regionSlot = 5;
    c.params = params;
    TaskFuncParams job{};
    job.params = params;
    job.context = &c;
    if ((rc = MP_RunBands(MP_NoiseWeightTableWorker, job, 65536, 1, 0, false, std::min(16, T))) != MP_SUCCESS)
        return rc;
    if ((rc = MP_RunBands(MP_DeconvolveLumaWorker, job, height, 1, 0, false, T)) != MP_SUCCESS) return rc;
    MP_MT_ShapeMask(0.5f, 0.0f, 1.0f, T, width, height, lum, detail, params);
    MP_MT_NormalizeMask(detail, width, height, params);
    if (MP_UI_GetAbort()) return MP_ABORTED;

    *params = *entry;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    // Passes grow with the neighbourhood so that progress and abort come often enough.
    const int k = std::min(10, std::max(1, (int)std::ceil(rho - 0.1f)));
    const int P = std::max((int)((float)height / 8192.0f * (float)((2 * k + 1) * (2 * k + 1)) / 9.0f), 1);
    if ((rc = MP_RunBands(MP_LocalDeconvolveWorker, job, height, std::max(P, MP_PassesOf64Rows(height)), 0, true)) !=
        MP_SUCCESS)
        return rc;

    *params = *entry;
    rc = MP_PrepareGeometrySets(width, height, 5, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    if (MP_FrameNeedsFullMix(params, blendmode, opacity)) {
        if ((rc = MP_RunBands(MP_DeconvolveBlendBackWorker, job, height, MP_PassesOf64Rows(height), 0, false)) !=
            MP_SUCCESS)
            return rc;
    }
    return MP_FrameFinish(MP_SUCCESS, out, dst, width, height);
}
