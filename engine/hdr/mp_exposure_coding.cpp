#include "hdr/mp_exposure_coding.h"
#include "core/mp_tasks.h"
#include "core/mp_bands.h"
#include "core/mp_large_pages.h"
#include "core/mp_datafile.h"
#include "framework/mp_frame.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <immintrin.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/mp_settings.h"

static_assert(std::endian::native == std::endian::little,
              "project data files hold little-endian 16-bit samples");

namespace {

constexpr float kC0 = 0.70710677f;

struct DCTTables {
    int I[106];
    float F[106];
    float G[106];
    // The integer row passes in 16-bit pairs for the vector blocks. Forward: lane u holds
    // I[(2x+1)u] of the columns x = 2k and 2k+1, and fwdOffset[u] = 32768 * sum over x of
    // I[(2x+1)u] makes up for the samples being taken as s - 32768. Inverse: lane x holds the
    // weights of the coefficients u = 2k and 2k+1 (u = 0 weighs 0: the DC term is added apart),
    // and invOffset[x] = sum over u = 1..7 of I[(2x+1)u] makes up for s - 32768 in place of
    // s - 32767. The sums are exact integers either way.
    alignas(32) i16 fwdPairs[4][16];
    alignas(32) i32 fwdOffset[8];
    alignas(32) i16 invPairs[4][16];
    alignas(32) i32 invOffset[8];
    alignas(32) float columnC[8];
    DCTTables() {
        for (int m = 0; m < 106; ++m) {
            const double c = std::cos((double)m * M_PI / 16.0);
            I[m] = (int)(2048.0 * c);
            F[m] = (float)c * 0.25f * (1.0f / 64.0f) * (1.0f / 2048.0f);
            G[m] = (float)c * (1.0f / 2048.0f) * 0.25f * 64.0f;
        }
        G[0] *= kC0;
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 8; ++lane) {
                fwdPairs[k][2 * lane] = (i16)I[(4 * k + 1) * lane];
                fwdPairs[k][2 * lane + 1] = (i16)I[(4 * k + 3) * lane];
                invPairs[k][2 * lane] = k == 0 ? 0 : (i16)I[(2 * lane + 1) * 2 * k];
                invPairs[k][2 * lane + 1] = (i16)I[(2 * lane + 1) * (2 * k + 1)];
            }
        for (int lane = 0; lane < 8; ++lane) {
            int forward = 0, inverse = 0;
            for (int x = 0; x < 8; ++x) forward += I[(2 * x + 1) * lane];
            for (int u = 1; u < 8; ++u) inverse += I[(2 * lane + 1) * u];
            fwdOffset[lane] = 32768 * forward;
            invOffset[lane] = inverse;
            columnC[lane] = lane == 0 ? kC0 : 1.0f;
        }
    }
};

const DCTTables& tables() {
    static const DCTTables t;
    return t;
}

// Runs f(first, last) over the rows 0..rows-1 split into bands on the pool. Every band runs,
// even when the abort flag is raised: the coding works in place and must not stop half-way.
template <class F>
void inBands(int rows, const F& f) {
    if (rows <= 0) return;
    TaskFuncParams t{};
    t.context = const_cast<void*>(static_cast<const void*>(&f));
    MP_RunBandsComplete([](TaskFuncParams job) { (*static_cast<const F*>(job.context))(int(job.ystart), int(job.yend)); },
                        t, rows);
}

// Rows y0..y1-1 of the interleaved image into the three planes (and back).
void toPlanarRows(const u16* interleaved, u16* planar, size_t n, int w, int y0, int y1) {
    for (size_t i = size_t(y0) * w, end = size_t(y1) * w; i < end; ++i) {
        planar[i] = interleaved[i * 3];
        planar[n + i] = interleaved[i * 3 + 1];
        planar[2 * n + i] = interleaved[i * 3 + 2];
    }
}

void fromPlanarRows(const u16* planar, u16* interleaved, size_t n, int w, int y0, int y1) {
    for (size_t i = size_t(y0) * w, end = size_t(y1) * w; i < end; ++i) {
        interleaved[i * 3] = planar[i];
        interleaved[i * 3 + 1] = planar[n + i];
        interleaved[i * 3 + 2] = planar[2 * n + i];
    }
}

void diffEncode(u16* data, int w, int h) {
    inBands(h, [=](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            u16* row = data + (size_t)y * w * 3;
            for (int c = 0; c < 3; ++c)
                for (int x = w - 1; x >= 1; --x)
                    row[x * 3 + c] = (u16)(32768u + (row[x * 3 + c] >> 1) - (row[(x - 1) * 3 + c] >> 1));
        }
    });
}

void diffDecode(u16* data, int w, int h) {
    inBands(h, [=](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            u16* row = data + (size_t)y * w * 3;
            for (int c = 0; c < 3; ++c)
                for (int x = 1; x < w; ++x)
                    row[x * 3 + c] = (u16)((u32)row[(x - 1) * 3 + c] + 2u * row[x * 3 + c] - 65536u);
        }
    });
}

void copyRows(void* dst, const void* src, size_t rowBytes, int h) {
    inBands(h, [=](int y0, int y1) {
        std::memcpy(static_cast<char*>(dst) + size_t(y0) * rowBytes,
                    static_cast<const char*>(src) + size_t(y0) * rowBytes, size_t(y1 - y0) * rowBytes);
    });
}

void bytePlanesEncode(u16* data, u8* tmp, int w, int h) {
    const size_t n = (size_t)w * h;
    inBands(h, [=](int y0, int y1) {
        for (size_t i = size_t(y0) * w, end = size_t(y1) * w; i < end; ++i)
            for (int c = 0; c < 3; ++c) {
                const u16 v = data[i * 3 + c];
                tmp[c * n + i] = (u8)(v & 0xFF);
                tmp[(3 + c) * n + i] = (u8)(v >> 8);
            }
    });
    copyRows(data, tmp, size_t(w) * 6, h);
}

void bytePlanesDecode(u16* data, u8* tmp, int w, int h) {
    const size_t n = (size_t)w * h;
    copyRows(tmp, data, size_t(w) * 6, h);
    inBands(h, [=](int y0, int y1) {
        for (size_t i = size_t(y0) * w, end = size_t(y1) * w; i < end; ++i)
            for (int c = 0; c < 3; ++c) data[i * 3 + c] = (u16)(tmp[c * n + i] | (tmp[(3 + c) * n + i] << 8));
    });
}

// One 8 x 8 block, rows `stride` samples apart. Each block is read completely before it is
// written, so src and dst may be the same.
void forwardBlock(const DCTTables& t, const u16* src, u16* dst, size_t stride) {
    int R[8][8];
    for (int y = 0; y < 8; ++y) {
        const u16* s = src + size_t(y) * stride;
        for (int u = 0; u < 8; ++u) {
            int sum = 0;
            for (int x = 0; x < 8; ++x) sum += (int)s[x] * t.I[(2 * x + 1) * u];
            R[y][u] = sum;
        }
    }
    for (int v = 0; v < 8; ++v) {
        u16* d = dst + size_t(v) * stride;
        for (int u = 0; u < 8; ++u) {
            float sum = 0.0f;
            for (int y = 0; y < 8; ++y) sum += (float)R[y][u] * t.F[(2 * y + 1) * v];
            float c = sum * (v == 0 ? kC0 : 1.0f) * (u == 0 ? kC0 : 1.0f);
            if (c < -32767.0f) c = -32767.0f;
            if (c > 32767.0f) c = 32767.0f;
            d[u] = (u16)(int)(c + 32767.5f);
        }
    }
}

void inverseBlock(const DCTTables& t, const u16* src, u16* dst, size_t stride) {
    float S[8][8];
    for (int v = 0; v < 8; ++v) {
        const u16* s = src + size_t(v) * stride;
        for (int x = 0; x < 8; ++x) {
            int sum = 0;
            for (int u = 1; u < 8; ++u) sum += ((int)s[u] - 32767) * t.I[(2 * x + 1) * u];
            S[v][x] = (float)sum + (float)(((int)s[0] - 32767) * t.I[0]) * kC0;
        }
    }
    for (int y = 0; y < 8; ++y) {
        u16* d = dst + size_t(y) * stride;
        for (int x = 0; x < 8; ++x) {
            float value = 0.0f;
            for (int v = 0; v < 8; ++v) value += S[v][x] * t.G[(2 * y + 1) * v];
            if (value < 0.0f) value = 0.0f;
            if (value > 65535.0f) value = 65535.0f;
            d[x] = (u16)(int)value;
        }
    }
}

// The same blocks with AVX2, eight lanes of a block row at a time. The integer row pass sums
// exact products, so their order does not matter; the float column pass adds the same products
// in the same order as the plain block in every lane, and clamps and truncates alike.
#define MP_CODING_AVX2 __attribute__((target("avx2"), always_inline)) inline

// Samples 2k and 2k+1 of a row as signed pairs (s - 32768) in every 32-bit lane.
MP_CODING_AVX2 __m256i pairOfRow(const u16* row, int k) {
    u32 pair;
    std::memcpy(&pair, row + 2 * k, sizeof pair);
    return _mm256_set1_epi32(int(pair ^ 0x80008000u));
}

// The integer row pass of one block row: offset + the pairs' products summed over the row.
MP_CODING_AVX2 __m256i rowPass(const u16* row, const i16 (&pairs)[4][16], const i32 (&offset)[8]) {
    __m256i sum = _mm256_load_si256(reinterpret_cast<const __m256i*>(offset));
    for (int k = 0; k < 4; ++k)
        sum = _mm256_add_epi32(
            sum, _mm256_madd_epi16(pairOfRow(row, k), _mm256_load_si256(reinterpret_cast<const __m256i*>(pairs[k]))));
    return sum;
}

MP_CODING_AVX2 void storeSamples(u16* out, __m256i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
}

__attribute__((target("avx2"))) void forwardBlockAvx2(const DCTTables& t, const u16* src, u16* dst, size_t stride) {
    __m256 R[8];
    for (int y = 0; y < 8; ++y) R[y] = _mm256_cvtepi32_ps(rowPass(src + size_t(y) * stride, t.fwdPairs, t.fwdOffset));
    const __m256 cu = _mm256_load_ps(t.columnC);
    const __m256 low = _mm256_set1_ps(-32767.0f), high = _mm256_set1_ps(32767.0f), half = _mm256_set1_ps(32767.5f);
    for (int v = 0; v < 8; ++v) {
        __m256 sum = _mm256_setzero_ps();
        for (int y = 0; y < 8; ++y) sum = _mm256_add_ps(sum, _mm256_mul_ps(R[y], _mm256_set1_ps(t.F[(2 * y + 1) * v])));
        __m256 c = _mm256_mul_ps(_mm256_mul_ps(sum, _mm256_set1_ps(v == 0 ? kC0 : 1.0f)), cu);
        c = _mm256_min_ps(_mm256_max_ps(c, low), high);
        storeSamples(dst + size_t(v) * stride, _mm256_cvttps_epi32(_mm256_add_ps(c, half)));
    }
}

__attribute__((target("avx2"))) void inverseBlockAvx2(const DCTTables& t, const u16* src, u16* dst, size_t stride) {
    __m256 S[8];
    for (int v = 0; v < 8; ++v) {
        const u16* s = src + size_t(v) * stride;
        const float dc = (float)(((int)s[0] - 32767) * t.I[0]) * kC0;
        S[v] = _mm256_add_ps(_mm256_cvtepi32_ps(rowPass(s, t.invPairs, t.invOffset)), _mm256_set1_ps(dc));
    }
    const __m256 low = _mm256_setzero_ps(), high = _mm256_set1_ps(65535.0f);
    for (int y = 0; y < 8; ++y) {
        __m256 value = _mm256_setzero_ps();
        for (int v = 0; v < 8; ++v)
            value = _mm256_add_ps(value, _mm256_mul_ps(S[v], _mm256_set1_ps(t.G[(2 * y + 1) * v])));
        value = _mm256_min_ps(_mm256_max_ps(value, low), high);
        storeSamples(dst + size_t(y) * stride, _mm256_cvttps_epi32(value));
    }
}

// The full blocks of block rows b0..b1-1 of a plane (row length `width`, rows `stride` apart).
template <bool kForward>
void transformBlockRows(const u16* src, u16* dst, int width, size_t stride, int b0, int b1) {
    const DCTTables& t = tables();
    const int W8 = width & ~7;
    const bool vector = MP_FrameUseAVX2();
    for (int by = b0 * 8; by < b1 * 8; by += 8) {
        const u16* s = src + size_t(by) * stride;
        u16* d = dst + size_t(by) * stride;
        for (int bx = 0; bx < W8; bx += 8) {
            if (kForward) {
                if (vector) forwardBlockAvx2(t, s + bx, d + bx, stride);
                else forwardBlock(t, s + bx, d + bx, stride);
            } else {
                if (vector) inverseBlockAvx2(t, s + bx, d + bx, stride);
                else inverseBlock(t, s + bx, d + bx, stride);
            }
        }
    }
}

void forwardBlockRows(const u16* src, u16* dst, int width, int b0, int b1) {
    transformBlockRows<true>(src, dst, width, size_t(width), b0, b1);
}

void inverseBlockRows(const u16* src, u16* dst, int width, int b0, int b1) {
    transformBlockRows<false>(src, dst, width, size_t(width), b0, b1);
}

// The planar work is cut into items of one plane's group of eight rows (the last group may be
// shorter): item k is plane k / groups, rows 8 * (k % groups) onwards.
struct PlaneGroups {
    int w, h, groups, blockRows;
    size_t n;
    PlaneGroups(int width, int height)
        : w(width), h(height), groups((height + 7) / 8), blockRows((width >= 8 && height >= 8) ? height / 8 : 0),
          n((size_t)width * height) {}
    int items() const { return 3 * groups; }
};

// Plane samples outside the full blocks (the right strip beside them, the rows below them) of
// group g copied from src to dst.
void copyStrips(const PlaneGroups& p, const u16* src, u16* dst, int g) {
    const int W8 = p.blockRows > 0 ? p.w & ~7 : 0;
    for (int y = g * 8; y < std::min(p.h, g * 8 + 8); ++y) {
        const int x0 = g < p.blockRows ? W8 : 0;
        std::memcpy(dst + (size_t)y * p.w + x0, src + (size_t)y * p.w + x0, size_t(p.w - x0) * 2);
    }
}

// Planar transform of every plane, strips copied along: src and dst planar, may be the same.
template <bool kForward>
void transformPlanes(const PlaneGroups& p, const u16* src, u16* dst) {
    inBands(p.items(), [&p, src, dst](int k0, int k1) {
        for (int k = k0; k < k1; ++k) {
            const int c = k / p.groups, g = k % p.groups;
            const u16* s = src + c * p.n;
            u16* d = dst + c * p.n;
            if (g < p.blockRows) {
                if (kForward) forwardBlockRows(s, d, p.w, g, g + 1);
                else inverseBlockRows(s, d, p.w, g, g + 1);
            }
            if (s != d) copyStrips(p, s, d, g);
        }
    });
}

// Zig-zag order of the 64 positions of an 8 x 8 block (row, column).
constexpr unsigned char kZigZagPos[64][2] = {
    {0, 0}, {0, 1}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 0},
    {3, 1}, {2, 2}, {1, 3}, {0, 4}, {0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {6, 0},
    {5, 1}, {4, 2}, {3, 3}, {2, 4}, {1, 5}, {0, 6}, {0, 7}, {1, 6}, {2, 5}, {3, 4}, {4, 3},
    {5, 2}, {6, 1}, {7, 0}, {7, 1}, {6, 2}, {5, 3}, {4, 4}, {3, 5}, {2, 6}, {1, 7}, {2, 7},
    {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {7, 3}, {6, 4}, {5, 5}, {4, 6}, {3, 7}, {4, 7},
    {5, 6}, {6, 5}, {7, 4}, {7, 5}, {6, 6}, {5, 7}, {6, 7}, {7, 6}, {7, 7}};

// Zig-zag position of each (row, column) of a block.
struct ZigZagIndex {
    unsigned char z[8][8];
    constexpr ZigZagIndex() : z() {
        for (int i = 0; i < 64; ++i) z[kZigZagPos[i][0]][kZigZagPos[i][1]] = (unsigned char)i;
    }
};
constexpr ZigZagIndex kZigZagIndex;

// 8 x 8 transpose of 16-bit samples: lane j of row i becomes lane i of row j.
inline void transpose8x8(__m128i r[8]) {
    const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
    const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
    const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
    const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    r[0] = _mm_unpacklo_epi64(b0, b4);
    r[1] = _mm_unpackhi_epi64(b0, b4);
    r[2] = _mm_unpacklo_epi64(b1, b5);
    r[3] = _mm_unpackhi_epi64(b1, b5);
    r[4] = _mm_unpacklo_epi64(b2, b6);
    r[5] = _mm_unpackhi_epi64(b2, b6);
    r[6] = _mm_unpacklo_epi64(b3, b7);
    r[7] = _mm_unpackhi_epi64(b3, b7);
}

// The coefficients of one block row of a group between the rows and the grouped plane, eight
// blocks at a time through a transpose (the sample at row r, column c of block bx is the
// grouped plane's entry bx at zig-zag position (r, c)); the blocks left over one by one. `outs`
// are the grouped plane's runs of the group, one per column of row r.
template <bool kGather>
void regroupRow(u16* line, u16* const (&outs)[8], size_t blocksPerRow, bool vector) {
    size_t bx = 0;
    if (vector) {
        for (; bx + 8 <= blocksPerRow; bx += 8) {
            __m128i v[8];
            if (kGather) {
                for (int i = 0; i < 8; ++i) v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + (bx + i) * 8));
                transpose8x8(v);
                for (int c = 0; c < 8; ++c) _mm_storeu_si128(reinterpret_cast<__m128i*>(outs[c] + bx), v[c]);
            } else {
                for (int c = 0; c < 8; ++c) v[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(outs[c] + bx));
                transpose8x8(v);
                for (int i = 0; i < 8; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(line + (bx + i) * 8), v[i]);
            }
        }
    }
    for (; bx < blocksPerRow; ++bx)
        for (int c = 0; c < 8; ++c) {
            if (kGather) outs[c][bx] = line[bx * 8 + c];
            else line[bx * 8 + c] = outs[c][bx];
        }
}

// Regrouped layout of one plane: coefficients by zig-zag position over all blocks, then the
// right strip row by row, then the bottom strip. Moves the samples of group g between the
// grouped plane `gp` and the group's rows `rows` (row length p.w, its first row is row 8g);
// kGather: rows -> grouped, else back. Each group moves its own samples, so the groups can run
// in bands.
template <bool kGather>
void regroupGroup(const PlaneGroups& p, u16* gp, u16* rows, int g) {
    const int W8 = p.blockRows > 0 ? p.w & ~7 : 0, H8 = p.blockRows * 8;
    const size_t blocksPerRow = size_t(W8 / 8), blocks = blocksPerRow * size_t(p.blockRows);
    const size_t stripWidth = size_t(p.w - W8);
    if (g < p.blockRows) {
        const bool vector = MP_FrameVectorPathsEnabled();
        for (int r = 0; r < 8; ++r) {
            u16* outs[8];
            for (int c = 0; c < 8; ++c) outs[c] = gp + size_t(kZigZagIndex.z[r][c]) * blocks + size_t(g) * blocksPerRow;
            regroupRow<kGather>(rows + (size_t)r * p.w, outs, blocksPerRow, vector);
        }
        for (int y = 0; y < 8; ++y) {
            u16* strip = rows + (size_t)y * p.w + W8;
            u16* out = gp + 64 * blocks + size_t(g * 8 + y) * stripWidth;
            if (kGather) std::memcpy(out, strip, stripWidth * 2);
            else std::memcpy(strip, out, stripWidth * 2);
        }
    } else {
        for (int y = g * 8; y < std::min(p.h, g * 8 + 8); ++y) {
            u16* row = rows + (size_t)(y - g * 8) * p.w;
            u16* out = gp + 64 * blocks + size_t(H8) * stripWidth + size_t(y - H8) * p.w;
            if (kGather) std::memcpy(out, row, size_t(p.w) * 2);
            else std::memcpy(row, out, size_t(p.w) * 2);
        }
    }
}

// Mode 8 between the interleaved image and the coded buffer in one pass: each group of eight
// rows goes through a strip of three planes of its own (small enough to stay in the cache),
// where it is made planar, transformed and regrouped (kEncode), or gathered, transformed back
// and interleaved. The same samples as the planar form, the transform and the regrouping one
// after the other. src and dst must not overlap.
struct GroupStrips {
    int bands = 0;
    u16* data = nullptr;
    GroupStrips(int w, int h, bool needed) : bands(std::clamp(MP_BandJobs(), 1, (h + 7) / 8)) {
        if (needed) data = static_cast<u16*>(std::malloc(size_t(bands) * 3 * size_t(w) * 8 * sizeof(u16)));
    }
    ~GroupStrips() { std::free(data); }
    GroupStrips(const GroupStrips&) = delete;
    GroupStrips& operator=(const GroupStrips&) = delete;
};

template <bool kEncode>
void regroupedDirect(const u16* src, u16* dst, int w, int h, const GroupStrips& strips) {
    const PlaneGroups p(w, h);
    const size_t stripSamples = size_t(w) * 8;
    auto work = [&](int g0, int g1, int band) {
        u16* strip = strips.data + size_t(band) * 3 * stripSamples;
        for (int g = g0; g < g1; ++g) {
            const int rows = std::min(8, h - g * 8);
            const size_t first = size_t(g) * 8 * w * 3;
            if (kEncode) toPlanarRows(src + first, strip, stripSamples, w, 0, rows);
            for (int c = 0; c < 3; ++c) {
                u16* plane = strip + c * stripSamples;
                u16* grouped = (kEncode ? dst : const_cast<u16*>(src)) + c * p.n;
                if (!kEncode) regroupGroup<false>(p, grouped, plane, g);
                if (g < p.blockRows) transformBlockRows<kEncode>(plane, plane, w, size_t(w), 0, 1);
                if (kEncode) regroupGroup<true>(p, grouped, plane, g);
            }
            if (!kEncode) fromPlanarRows(strip, dst + first, stripSamples, w, 0, rows);
        }
    };
    TaskFuncParams t{};
    t.context = &work;
    MP_RunBandsComplete(
        [](TaskFuncParams job) {
            (*static_cast<decltype(work)*>(job.context))(int(job.ystart), int(job.yend), int(job.jobindex));
        },
        t, p.groups, 1, strips.bands);
}

void toPlanar(const u16* interleaved, u16* planar, int w, int h) {
    const size_t n = (size_t)w * h;
    inBands(h, [=](int y0, int y1) { toPlanarRows(interleaved, planar, n, w, y0, y1); });
}

void fromPlanar(const u16* planar, u16* interleaved, int w, int h) {
    const size_t n = (size_t)w * h;
    inBands(h, [=](int y0, int y1) { fromPlanarRows(planar, interleaved, n, w, y0, y1); });
}

// Mode 4: planar, blocks transformed, strips kept.
void dctEncode(u16* data, u16* tmp, int w, int h) {
    const PlaneGroups p(w, h);
    toPlanar(data, tmp, w, h);
    transformPlanes<true>(p, tmp, data);
}

void dctDecode(u16* data, u16* tmp, int w, int h) {
    const PlaneGroups p(w, h);
    transformPlanes<false>(p, data, tmp);
    fromPlanar(tmp, data, w, h);
}

// Mode 8 in place: as mode 4, then regrouped, from a copy of the buffer.
void regroupedEncode(u16* data, u16* tmp, int w, int h, const GroupStrips& strips) {
    copyRows(tmp, data, size_t(w) * 6, h);
    regroupedDirect<true>(tmp, data, w, h, strips);
}

void regroupedDecode(u16* data, u16* tmp, int w, int h, const GroupStrips& strips) {
    copyRows(tmp, data, size_t(w) * 6, h);
    regroupedDirect<false>(tmp, data, w, h, strips);
}

bool validArguments(const u16* data, int width, int height, int* code) {
    if (!data) {
        *code = MP_ZEROPOINTER;
        return false;
    }
    if (width < 1 || height < 1) {
        *code = MP_NORESOLUTION;
        return false;
    }
    return true;
}

}  // namespace

void MP_ForwardDCT8x8Plane(const u16* src, u16* dst, int width, int height) {
    if (!src || !dst || width < 8 || height < 8) return;
    forwardBlockRows(src, dst, width, 0, height / 8);
}

void MP_InverseDCT8x8Plane(const u16* src, u16* dst, int width, int height) {
    if (!src || !dst || width < 8 || height < 8) return;
    inverseBlockRows(src, dst, width, 0, height / 8);
}

namespace {

// The scratch buffers of the coding steps of a mode, had before the first step changes anything.
struct CodingScratch {
    u16* tmp = nullptr;
    bool ok = false;
    GroupStrips strips;
    CodingScratch(int width, int height, int saveMode) : strips(width, height, (saveMode & 8) != 0) {
        const size_t bytes = (size_t)width * height * 6;
        if (saveMode & (1 | 4 | 8)) {
            tmp = static_cast<u16*>(std::malloc(bytes));
            if (tmp) MP_AdviseLargePages(tmp, bytes);
        }
        ok = (!(saveMode & (1 | 4 | 8)) || tmp) && (!(saveMode & 8) || strips.data);
    }
    ~CodingScratch() { std::free(tmp); }
    CodingScratch(const CodingScratch&) = delete;
    CodingScratch& operator=(const CodingScratch&) = delete;
};

void codeInPlace(u16* data, int width, int height, int saveMode, bool encode, const CodingScratch& s) {
    if (encode) {
        if (saveMode & 2) diffEncode(data, width, height);
        if (saveMode & 1) bytePlanesEncode(data, reinterpret_cast<u8*>(s.tmp), width, height);
        if (saveMode & 4) dctEncode(data, s.tmp, width, height);
        if (saveMode & 8) regroupedEncode(data, s.tmp, width, height, s.strips);
    } else {
        if (saveMode & 8) regroupedDecode(data, s.tmp, width, height, s.strips);
        if (saveMode & 4) dctDecode(data, s.tmp, width, height);
        if (saveMode & 1) bytePlanesDecode(data, reinterpret_cast<u8*>(s.tmp), width, height);
        if (saveMode & 2) diffDecode(data, width, height);
    }
}

int codeData(u16* data, int width, int height, int saveMode, bool encode) {
    int code = 0;
    if (!validArguments(data, width, height, &code)) return code;
    const CodingScratch scratch(width, height, saveMode);
    if (!scratch.ok) return MP_OUTOFMEMORY;
    codeInPlace(data, width, height, saveMode, encode, scratch);
    return MP_SUCCESS;
}

// src coded or decoded into dst: mode 8 alone in one pass from the source, any other mode as a
// copy coded in place.
int codeCopy(const u16* src, u16* dst, int width, int height, int saveMode, bool encode) {
    int code = 0;
    if (!validArguments(src, width, height, &code) || !validArguments(dst, width, height, &code)) return code;
    const bool direct = saveMode == 8 && src != dst;
    const CodingScratch scratch(width, height, direct ? 0 : saveMode);
    const GroupStrips strips(width, height, direct);
    if (!scratch.ok || (direct && !strips.data)) return MP_OUTOFMEMORY;
    if (!direct) {
        if (src != dst) copyRows(dst, src, size_t(width) * 6, height);
        codeInPlace(dst, width, height, saveMode, encode, scratch);
    } else if (encode) {
        regroupedDirect<true>(src, dst, width, height, strips);
    } else {
        regroupedDirect<false>(src, dst, width, height, strips);
    }
    return MP_SUCCESS;
}

}  // namespace

int MP_EncodeExposureData(u16* data, int width, int height, int saveMode) {
    MP_EngineGuard guard;
    return codeData(data, width, height, saveMode, true);
}

int MP_DecodeExposureData(u16* data, int width, int height, int saveMode) {
    MP_EngineGuard guard;
    return codeData(data, width, height, saveMode, false);
}

int MP_EncodeExposureCopy(const u16* image, u16* coded, int width, int height, int saveMode) {
    MP_EngineGuard guard;
    return codeCopy(image, coded, width, height, saveMode, true);
}

int MP_DecodeExposureCopy(const u16* coded, u16* image, int width, int height, int saveMode) {
    MP_EngineGuard guard;
    return codeCopy(coded, image, width, height, saveMode, false);
}

void MP_ExposureImageFileName(int index, char* out, int size) {
    if (out && size > 0) snprintf(out, (size_t)size, "CMap%04i.dat", index);
}

void MP_ExposureMapFileName(int index, char* out, int size) {
    if (out && size > 0) snprintf(out, (size_t)size, "MWMap%04i.dat", index);
}

int MP_WriteExposureFile(const char* path, const void* data, u64 bytes) {
    if (!path || !*path) return MP_NOPATH;
    if (!data && bytes > 0) return MP_ZEROPOINTER;
    if (bytes > MP_DATAFILE_MAX_PART) return MP_FILEERROR;
    return MP_WriteDataPart(QString::fromUtf8(path), data, bytes, MP_UI_GetProjectCompression() != 0,
                            MP_UI_GetCompressionLevel());
}

int MP_ReadExposureFile(const char* path, void* data, u64 bytes, bool* compressed) {
    if (!path || !*path) return MP_NOPATH;
    if (!data && bytes > 0) return MP_ZEROPOINTER;
    if (compressed) *compressed = false;
    if (bytes == 0) return QFile::exists(QString::fromUtf8(path)) ? MP_SUCCESS : MP_FILEERROR;
    return MP_ReadDataFile(QString::fromUtf8(path), data, bytes, nullptr, compressed);
}

namespace {

QByteArray dataFilePath(const char* folder, const char* name) {
    return QDir(QString::fromUtf8(folder)).filePath(QString::fromUtf8(name)).toUtf8();
}

}  // namespace

int MP_SaveExposureData(const char* folder, int index, const u16* image, const i16* ghostMap, int width,
                        int height, int saveMode, bool synthetic) {
    MP_EngineGuard guard;
    if (!folder || !*folder) return MP_NOPATH;
    if ((!synthetic && !image) || !ghostMap) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    const u64 pixels = (u64)width * (u64)height;
    char name[32];
    if (!synthetic) {
        // The coding is lossy: a copy is coded and written, the image itself stays as it is.
        const bool coded = MP_UI_GetProjectCompression() != 0;
        u16* copy = nullptr;
        if (coded) {
            copy = static_cast<u16*>(std::malloc((size_t)pixels * 6));
            if (!copy) return MP_OUTOFMEMORY;
            MP_AdviseLargePages(copy, (size_t)pixels * 6);
            const int rc = codeCopy(image, copy, width, height, saveMode, true);
            if (rc != MP_SUCCESS) {
                std::free(copy);
                return rc;
            }
        }
        MP_ExposureImageFileName(index, name, sizeof(name));
        const int rc = MP_WriteExposureFile(dataFilePath(folder, name).constData(), coded ? copy : image, pixels * 6);
        std::free(copy);
        if (rc != MP_SUCCESS) return rc;
    }
    MP_ExposureMapFileName(index, name, sizeof(name));
    return MP_WriteExposureFile(dataFilePath(folder, name).constData(), ghostMap, pixels * 2);
}

int MP_LoadExposureData(const char* folder, int index, u16* image, i16* ghostMap, int width,
                        int height, int saveMode, bool synthetic) {
    MP_EngineGuard guard;
    if (!folder || !*folder) return MP_NOPATH;
    if ((!synthetic && !image) || !ghostMap) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    const u64 pixels = (u64)width * (u64)height;
    char name[32];
    u16* newImage = nullptr;
    bool coded = false;
    i16* newMap = static_cast<i16*>(std::malloc((size_t)pixels * 2));
    if (!newMap) return MP_OUTOFMEMORY;
    int rc = MP_SUCCESS;
    if (!synthetic) {
        newImage = static_cast<u16*>(std::malloc((size_t)pixels * 6));
        if (!newImage) rc = MP_OUTOFMEMORY;
        if (rc == MP_SUCCESS) {
            MP_ExposureImageFileName(index, name, sizeof(name));
            rc = MP_ReadExposureFile(dataFilePath(folder, name).constData(), newImage, pixels * 6, &coded);
        }
        // Whether the image was coded follows from how it was stored, not from today's setting.
        if (rc == MP_SUCCESS && coded) rc = MP_DecodeExposureData(newImage, width, height, saveMode);
    }
    if (rc == MP_SUCCESS) {
        MP_ExposureMapFileName(index, name, sizeof(name));
        rc = MP_ReadExposureFile(dataFilePath(folder, name).constData(), newMap, pixels * 2);
    }
    if (rc == MP_SUCCESS) {
        if (newImage) std::memcpy(image, newImage, (size_t)pixels * 6);
        std::memcpy(ghostMap, newMap, (size_t)pixels * 2);
    }
    std::free(newImage);
    std::free(newMap);
    return rc;
}
