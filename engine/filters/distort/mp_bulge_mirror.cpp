// Bulges (magnet, airbag), mirrors and the wrap-around offset on the distortion frame.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include <emmintrin.h>

#include "core/mp_helpers.h"
#include "filters/distort/mp_distort.h"
#include "filters/distort/mp_distort_avx2.h"
#include "filters/distort/mp_distort_lanes.h"
#include "filters/distort/mp_distort_rows.h"
#include "filters/distort/mp_prefetch_rows16.h"
#include "framework/mp_drivers.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Magnet: pulls the picture towards the centre or pushes it away inside a disc.
enum { MG_STRENGTH, MG_R, MG_INVR, MG_IZOOM, MG_CX, MG_CY };
enum { MG_COLUMNS_STAY };

struct MagnetMap : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        c.f[MG_STRENGTH] = (p->p[0][0] * 2.0f - 1.0f) * 0.05f;
        const float size = p->p[1][0];
        c.f[MG_IZOOM] = 1.0f / (p->p[2][0] + 1.0f);
        c.f[MG_CX] = (float)c.width * p->p[3][0];
        c.f[MG_CY] = (float)c.height * p->p[3][1];
        c.f[MG_R] = MP_MinF((float)c.width, (float)c.height) * size;
        c.f[MG_INVR] = 1.0f / c.f[MG_R];
        // Whether every column outside the disc is read at itself ((x - cx) x (1/zoom) + cx
        // rounds back to x), map's float operations column by column.
        c.i[MG_COLUMNS_STAY] = 1;
        for (u32 x = 0; x < c.width && c.i[MG_COLUMNS_STAY]; ++x)
            c.i[MG_COLUMNS_STAY] = ((float)x - c.f[MG_CX]) * c.f[MG_IZOOM] + c.f[MG_CX] == (float)x;
        return MP_SUCCESS;
    }
    // Whether pixel x of the row uy = cy - y (uy2 = uy x uy) lies in the disc: map's test
    // (whose q grows with |cx - x|, so the columns in the disc are one run around cx), less its
    // q > 0 (the centre lies inside that run).
    static bool inDisc(const MP_FilterJobContext& c, float uy2, int x) {
        const float ux = c.f[MG_CX] - (float)x;
        return ux * ux + uy2 <= c.f[MG_R] * c.f[MG_R];
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float R = c.f[MG_R], cx = c.f[MG_CX], cy = c.f[MG_CY];
        float ux = cx - x, uy = cy - y;
        const float q = ux * ux + uy * uy;
        float X = x, Y = y;
        // A pixel on the centre (d = 0) does not move, whatever R is (also R = 0).
        if (q <= R * R && q > 0.0f) {
            const float d = sqrtf(q);
            const float inv = 1.0f / d;
            ux = ux * inv;
            uy = uy * inv;
            const float t = fabsf((d * c.f[MG_INVR] - 0.5f) * 2.0f);
            float t8 = t * t;
            t8 = t8 * t8;
            t8 = t8 * t8;
            const float m = (1.0f - t8) * (R * c.f[MG_STRENGTH]);
            X = m * ux + x;
            Y = m * uy + y;
        }
        *sx = (X - cx) * c.f[MG_IZOOM] + cx;
        *sy = (Y - cy) * c.f[MG_IZOOM] + cy;
    }
    // map for sixteen positions, lane by lane in the same float order.
    MP_DISTORT_AVX512 static bool map16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* sx, __m512* sy) {
        const float R = c.f[MG_R];
        const __m512 cx = _mm512_set1_ps(c.f[MG_CX]), cy = _mm512_set1_ps(c.f[MG_CY]);
        __m512 ux = _mm512_sub_ps(cx, x), uy = _mm512_sub_ps(cy, y);
        const __m512 q = _mm512_add_ps(_mm512_mul_ps(ux, ux), _mm512_mul_ps(uy, uy));
        const __mmask16 moved = _mm512_cmp_ps_mask(q, _mm512_set1_ps(R * R), _CMP_LE_OQ) &
                                _mm512_cmp_ps_mask(q, _mm512_setzero_ps(), _CMP_GT_OQ);
        __m512 X = x, Y = y;
        if (moved) {
            const __m512 one = _mm512_set1_ps(1.0f);
            const __m512 d = _mm512_sqrt_ps(q);
            const __m512 inv = _mm512_div_ps(one, d);
            ux = _mm512_mul_ps(ux, inv);
            uy = _mm512_mul_ps(uy, inv);
            const __m512 u = _mm512_mul_ps(
                _mm512_sub_ps(_mm512_mul_ps(d, _mm512_set1_ps(c.f[MG_INVR])), _mm512_set1_ps(0.5f)),
                _mm512_set1_ps(2.0f));
            const __m512 t = _mm512_abs_ps(u);
            __m512 t8 = _mm512_mul_ps(t, t);
            t8 = _mm512_mul_ps(t8, t8);
            t8 = _mm512_mul_ps(t8, t8);
            const __m512 m = _mm512_mul_ps(_mm512_sub_ps(one, t8), _mm512_set1_ps(R * c.f[MG_STRENGTH]));
            X = _mm512_mask_add_ps(x, moved, _mm512_mul_ps(m, ux), x);
            Y = _mm512_mask_add_ps(y, moved, _mm512_mul_ps(m, uy), y);
        }
        const __m512 iz = _mm512_set1_ps(c.f[MG_IZOOM]);
        *sx = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(X, cx), iz), cx);
        *sy = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(Y, cy), iz), cy);
        return true;
    }
    // The same for eight positions: the factors, then the positions from them.
    MP_DISTORT_AVX2 static bool map8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* sx, __m256* sy) {
        __m256 inv, m;
        factors8(c, x, y, &inv, &m);
        position8(c, inv, m, x, y, sx, sy);
        return true;
    }
    // The factors of eight positions: 1/d and the pull m of the moved lanes, both 0 in the others
    // (there X = 0 x (ux x 0) + x is x, the map's choice). A pixel and its mirror image about
    // the centre column (x - cx and the mirror's exactly opposite) share them.
    MP_DISTORT_AVX2 static void factors8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* inv, __m256* m) {
        const float R = c.f[MG_R];
        const __m256 ux = _mm256_sub_ps(_mm256_set1_ps(c.f[MG_CX]), x);
        const __m256 uy = _mm256_sub_ps(_mm256_set1_ps(c.f[MG_CY]), y);
        const __m256 q = _mm256_add_ps(_mm256_mul_ps(ux, ux), _mm256_mul_ps(uy, uy));
        const __m256 moved = _mm256_and_ps(_mm256_cmp_ps(q, _mm256_set1_ps(R * R), _CMP_LE_OQ),
                                           _mm256_cmp_ps(q, _mm256_setzero_ps(), _CMP_GT_OQ));
        *inv = *m = _mm256_setzero_ps();
        if (_mm256_testz_ps(moved, moved)) return;
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256 d = _mm256_sqrt_ps(q);
        const __m256 u = _mm256_mul_ps(
            _mm256_sub_ps(_mm256_mul_ps(d, _mm256_set1_ps(c.f[MG_INVR])), _mm256_set1_ps(0.5f)), _mm256_set1_ps(2.0f));
        const __m256 t = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), u);
        __m256 t8 = _mm256_mul_ps(t, t);
        t8 = _mm256_mul_ps(t8, t8);
        t8 = _mm256_mul_ps(t8, t8);
        *inv = _mm256_and_ps(_mm256_div_ps(one, d), moved);
        *m = _mm256_and_ps(_mm256_mul_ps(_mm256_sub_ps(one, t8), _mm256_set1_ps(R * c.f[MG_STRENGTH])), moved);
    }
    // The positions from the factors: X = m x (ux x 1/d) + x, Y likewise, then the zoom.
    MP_DISTORT_AVX2 static void position8(const MP_FilterJobContext& c, __m256 inv, __m256 m, __m256 x, __m256 y,
                                          __m256* sx, __m256* sy) {
        const __m256 cx = _mm256_set1_ps(c.f[MG_CX]), cy = _mm256_set1_ps(c.f[MG_CY]);
        const __m256 X = _mm256_add_ps(_mm256_mul_ps(m, _mm256_mul_ps(_mm256_sub_ps(cx, x), inv)), x);
        const __m256 Y = _mm256_add_ps(_mm256_mul_ps(m, _mm256_mul_ps(_mm256_sub_ps(cy, y), inv)), y);
        const __m256 iz = _mm256_set1_ps(c.f[MG_IZOOM]);
        *sx = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(X, cx), iz), cx);
        *sy = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(Y, cy), iz), cy);
    }
};

// ---------------------------------------------------------------------------------------------
// Airbag: swells the middle by a power law looked up in a table of its own, kept for the next
// run with the same exponent and zoom.
enum { AB_EXPONENT, AB_IZOOM, AB_CX, AB_CY, AB_INVW, AB_INVH };

float g_airbagTable[65536];
MP_KeptTableKey g_airbagTableKey;  // exponent and zoom (c.f[AB_EXPONENT], c.f[AB_IZOOM])

void airbagTableWorkerBulge(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float e = c.f[AB_EXPONENT], iz = c.f[AB_IZOOM];
    for (u32 i = job.ystart; i < job.yend; ++i) g_airbagTable[i] = powf(((float)i * 2.0f) * MP_SAMPLE_SCALE, e) * iz;
}

struct AirbagMap : MP_DistortDefaults {
    static constexpr int comboSlot = 3, regionSlot = 4;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        c.f[AB_EXPONENT] = p->p[0][0] * 0.5f + 1.0f;
        c.f[AB_IZOOM] = 1.0f / (p->p[1][0] + 1.0f);
        c.f[AB_CX] = (float)c.width * p->p[2][0];
        c.f[AB_CY] = (float)c.height * p->p[2][1];
        c.f[AB_INVW] = 1.0f / (float)c.width;
        c.f[AB_INVH] = 1.0f / (float)c.height;
        static_assert(AB_EXPONENT == 0 && AB_IZOOM == 1, "the key is the first two scalars");
        if (g_airbagTableKey.matches(c.f, 2)) return MP_SUCCESS;
        g_airbagTableKey.clear();
        MP_JobContext = c;
        const int rc = MP_FrameTablePass(airbagTableWorkerBulge, p, MP_FrameAllThreadJobs());
        if (rc == MP_SUCCESS) g_airbagTableKey.keep(c.f, 2);
        return rc;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float cx = c.f[AB_CX], cy = c.f[AB_CY];
        const float nx = (x - cx) * c.f[AB_INVW], ny = (y - cy) * c.f[AB_INVH];
        const float r = sqrtf(nx * nx + ny * ny);
        const float f = g_airbagTable[(u64)(i64)(r * 32767.0f) & 0xFFFFu] / (r + 0.0001f);
        *sx = f * nx * (float)c.width + cx;
        *sy = f * ny * (float)c.height + cy;
    }
    // map for sixteen positions; false when a table index does not fit 32 bits (the scalar
    // conversion goes through 64 bits).
    MP_DISTORT_AVX512 static bool map16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* sx, __m512* sy) {
        const __m512 cx = _mm512_set1_ps(c.f[AB_CX]), cy = _mm512_set1_ps(c.f[AB_CY]);
        const __m512 nx = _mm512_mul_ps(_mm512_sub_ps(x, cx), _mm512_set1_ps(c.f[AB_INVW]));
        const __m512 ny = _mm512_mul_ps(_mm512_sub_ps(y, cy), _mm512_set1_ps(c.f[AB_INVH]));
        const __m512 r = _mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(nx, nx), _mm512_mul_ps(ny, ny)));
        const __m512 ri = _mm512_mul_ps(r, _mm512_set1_ps(32767.0f));
        if (_mm512_cmp_ps_mask(ri, _mm512_set1_ps(2147483648.0f), _CMP_NLT_UQ)) return false;
        const __m512i idx = _mm512_and_si512(_mm512_cvttps_epi32(ri), _mm512_set1_epi32(0xFFFF));
        const __m512 T = _mm512_i32gather_ps(idx, g_airbagTable, 4);
        const __m512 f = _mm512_div_ps(T, _mm512_add_ps(r, _mm512_set1_ps(0.0001f)));
        *sx = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(f, nx), _mm512_set1_ps((float)c.width)), cx);
        *sy = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(f, ny), _mm512_set1_ps((float)c.height)), cy);
        return true;
    }
    // The same for eight positions: the factor f of each (false where a table index does not
    // fit 32 bits), then the positions from it.
    MP_DISTORT_AVX2 static bool map8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* sx, __m256* sy) {
        __m256 f;
        if (!factor8(c, x, y, &f)) return false;
        position8(c, f, x, y, sx, sy);
        return true;
    }
    MP_DISTORT_AVX2 static void position8(const MP_FilterJobContext& c, __m256 f, __m256 x, __m256 y, __m256* sx,
                                          __m256* sy) {
        const __m256 cx = _mm256_set1_ps(c.f[AB_CX]), cy = _mm256_set1_ps(c.f[AB_CY]);
        const __m256 nx = _mm256_mul_ps(_mm256_sub_ps(x, cx), _mm256_set1_ps(c.f[AB_INVW]));
        const __m256 ny = _mm256_mul_ps(_mm256_sub_ps(y, cy), _mm256_set1_ps(c.f[AB_INVH]));
        *sx = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(f, nx), _mm256_set1_ps((float)c.width)), cx);
        *sy = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(f, ny), _mm256_set1_ps((float)c.height)), cy);
    }
    MP_DISTORT_AVX2 static bool factor8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* factor) {
        const __m256 cx = _mm256_set1_ps(c.f[AB_CX]), cy = _mm256_set1_ps(c.f[AB_CY]);
        const __m256 nx = _mm256_mul_ps(_mm256_sub_ps(x, cx), _mm256_set1_ps(c.f[AB_INVW]));
        const __m256 ny = _mm256_mul_ps(_mm256_sub_ps(y, cy), _mm256_set1_ps(c.f[AB_INVH]));
        const __m256 r = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(nx, nx), _mm256_mul_ps(ny, ny)));
        const __m256 ri = _mm256_mul_ps(r, _mm256_set1_ps(32767.0f));
        const __m256 fits = _mm256_cmp_ps(ri, _mm256_set1_ps(2147483648.0f), _CMP_LT_OQ);
        if (_mm256_movemask_ps(fits) != 0xFF) return false;
        // The entries read one by one (a gather of eight is slower here), their indexes back from
        // memory.
        alignas(32) i32 idx[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(idx),
                           _mm256_and_si256(_mm256_cvttps_epi32(ri), _mm256_set1_epi32(0xFFFF)));
        asm("" : "+m"(idx));
        const float* t = g_airbagTable;
        const __m256 T = _mm256_setr_ps(t[idx[0]], t[idx[1]], t[idx[2]], t[idx[3]], t[idx[4]], t[idx[5]], t[idx[6]],
                                        t[idx[7]]);
        *factor = _mm256_div_ps(T, _mm256_add_ps(r, _mm256_set1_ps(0.0001f)));
        return true;
    }
};

// ---------------------------------------------------------------------------------------------
// Mirrors: one side of a line through the position shows the mirror image of the other, mixed
// over that side's own pixels by |direction|. Whole pixels, no sampler.
enum { MI_DIRECTION, MI_S };
enum { MI_M };

int mirrorPrepareBulge(MP_FilterJobContext& c, const Params* p, bool rows) {
    c.f[MI_DIRECTION] = p->p[0][0] * 2.0f - 1.0f;
    c.f[MI_S] = fabsf(c.f[MI_DIRECTION]);
    c.i[MI_M] = rows ? (int)((float)c.height * p->p[1][1]) : (int)((float)c.width * p->p[1][0]);
    return MP_SUCCESS;
}

// The mirrored pixel (x', y') mixed over (x, y), or (x, y) itself.
inline void mirrorPixelBulge(const MP_FilterJobContext& c, const u16* own, const u16* mirror, u16 out[3]) {
    const float s = c.f[MI_S];
    for (int k = 0; k < 3; ++k) {
        const float base = (float)own[k] * MP_SAMPLE_SCALE;
        const float layer = mirror ? ((float)mirror[k] * s) * MP_SAMPLE_SCALE + (1.0f - s) * base : base;
        out[k] = (u16)(layer * 65535.0f);
    }
}

struct HorMirrorMap : MP_DistortDefaults {
    static constexpr int comboSlot = 2, regionSlot = 3;
    static int prepare(MP_FilterJobContext& c, Params* p) { return mirrorPrepareBulge(c, p, false); }
    static void pixel(const MP_FilterJobContext& c, int x, int y, u16 out[3]) {
        const int W = (int)c.width, m = c.i[MI_M];
        const float dir = c.f[MI_DIRECTION];
        const int xm = 2 * m - x;
        const u16* row = c.source + (size_t)y * W * 3;
        const bool mirrored = (dir < 0.0f && x < m && xm < W) || (dir > 0.0f && x > m && xm >= 0);
        mirrorPixelBulge(c, row + (size_t)x * 3, mirrored ? row + (size_t)xm * 3 : nullptr, out);
    }
};

struct VerMirrorMap : MP_DistortDefaults {
    static constexpr int comboSlot = 2, regionSlot = 3;
    static int prepare(MP_FilterJobContext& c, Params* p) { return mirrorPrepareBulge(c, p, true); }
    static void pixel(const MP_FilterJobContext& c, int x, int y, u16 out[3]) {
        const int W = (int)c.width, H = (int)c.height, m = c.i[MI_M];
        const float dir = c.f[MI_DIRECTION];
        const int ym = 2 * m - y;
        const bool mirrored = (dir < 0.0f && y < m && ym < H) || (dir > 0.0f && y > m && ym >= 0);
        const u16* own = c.source + ((size_t)y * W + x) * 3;
        mirrorPixelBulge(c, own, mirrored ? c.source + ((size_t)ym * W + x) * 3 : nullptr, out);
    }
};

// ---------------------------------------------------------------------------------------------
// Offset: shifts by a fraction of the size; what leaves one edge comes in at the other.
enum { OF_DX, OF_DY };

struct OffsetMap : MP_DistortDefaults {
    static constexpr int comboSlot = 2, regionSlot = 3;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        c.f[OF_DX] = (float)c.width * (1.0f - p->p[0][0] - 0.5f);
        c.f[OF_DY] = (float)c.height * (1.0f - p->p[1][0] - 0.5f);
        return MP_SUCCESS;
    }
    static void pixel(const MP_FilterJobContext& c, int x, int y, u16 out[3]) {
        u32 v[3];
        MP_SampleBilinearRGB16WrapToU32(c.f[OF_DX] + (float)x, c.f[OF_DY] + (float)y, (int)c.width,
                                        (int)c.height, c.source, v);
        out[0] = (u16)v[0];
        out[1] = (u16)v[1];
        out[2] = (u16)v[2];
    }
};

// ---------------------------------------------------------------------------------------------
// Row workers of the plain path of the mirrors and the offset (the same samples as the per-pixel
// rule above, which the region-weighted worker keeps using).

// Samples through float and back, trunc(v x c x 65535): the mirrors' stored value of an unmixed
// pixel. Sixteen at a time with AVX-512, else four at a time with SSE2 (the conversions and
// products are exact, so the bits are those of the scalar rule).
// The round trip of sixteen samples with AVX2, in 16-bit integers. trunc((v x c) x 65535) is v
// for every v but 512: it is v - 1 exactly where v's lowest set bit L has a clear bit L + 1 above
// it and v's highest set bit is L + 8 (v = 2^L (256 + 4j + 1)); the tests compare this with the
// float rule for all 65536 values. With l = v & -v: (v >> 8) & -l is l only when the highest bit
// is L + 8, and v & 2l is 0 only when bit L + 1 is clear; v = 0 (l = 0) passes both tests, and
// the saturating subtraction keeps it 0.
MP_DISTORT_AVX2 inline __m256i roundTripWords16(__m256i v) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = _mm256_and_si256(v, _mm256_sub_epi16(zero, v));
    const __m256i probe = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(v, 8), _mm256_sub_epi16(zero, low)),
                                          _mm256_and_si256(v, _mm256_add_epi16(low, low)));
    return _mm256_subs_epu16(v, _mm256_srli_epi16(_mm256_cmpeq_epi16(probe, low), 15));
}

// Sixteen at a time with AVX2 (the integer form above), returns the samples done.
MP_DISTORT_AVX2 int roundTripSamples8(const u16* in, u16* out, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            roundTripWords16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i))));
    return i;
}

void roundTripSamples(const u16* in, u16* out, int n) {
    const MP_SimdLevel level = MP_SimdLevelInUse();
    if (level == MP_SimdLevel::AVX512) {
        MP_RoundTripSamples16(in, out, (size_t)std::max(n, 0));
        return;
    }
    int i = level == MP_SimdLevel::AVX2 ? roundTripSamples8(in, out, n) : 0;
    // The SSE2 rows are a vector path: at the Scalar level the plain loop does every sample.
    const bool sse = MP_FrameVectorPathsEnabled();
    if (sse) MP_NoteVectorPath();
    const __m128 c = _mm_set1_ps(MP_SAMPLE_SCALE), k = _mm_set1_ps(65535.0f);
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi32(32768), flip = _mm_set1_epi16((short)0x8000);
    for (; sse && i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i lo = _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(v, zero)), c), k));
        __m128i hi = _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(v, zero)), c), k));
        // 0..65535 to signed 16 bits and back: subtract 32768, pack with saturation, flip the sign.
        const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(packed, flip));
    }
    for (; i < n; ++i) out[i] = (u16)(((float)in[i] * MP_SAMPLE_SCALE) * 65535.0f);
}

// Pixels [a, b) of a row take the pixels of columns 2m - x: ten pixels (30 samples) at a time
// with AVX-512, reversed by a lane permute, the rest one by one.
MP_DISTORT_AVX512 int mirrorColumns10(const u16* row, u16* out, int a, int b, int m) {
    const __m512i reverse = _mm512_set_epi16(0, 0, 2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 17, 16, 15, 20,
                                             19, 18, 23, 22, 21, 26, 25, 24, 29, 28, 27);
    const __mmask32 m30 = 0x3FFFFFFFu;
    int x = a;
    for (; x + 10 <= b; x += 10) {
        const __m512i v = _mm512_maskz_loadu_epi16(m30, row + (size_t)(2 * m - x - 9) * 3);
        _mm512_mask_storeu_epi16(out + (size_t)x * 3, m30, _mm512_permutexvar_epi16(reverse, v));
    }
    return x;
}

// The same with AVX2, four pixels (24 bytes) a step: one 32-byte load holding the four source
// pixels at its bytes 8..31, reversed by a byte shuffle of it and of it with its halves swapped,
// its first 24 bytes stored. Only where that load starts inside the row (2m - x >= 5); returns
// the first pixel not done.
MP_DISTORT_AVX2 int mirrorColumns4(const u16* row, u16* out, int a, int b, int m) {
    const char Z = (char)0x80;
    const __m256i own = _mm256_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 14, 15, Z, Z,  //
                                         2, 3, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
    const __m256i swapped = _mm256_setr_epi8(10, 11, 12, 13, 14, 15, 4, 5, 6, 7, 8, 9, Z, Z, 0, 1,  //
                                             Z, Z, 8, 9, 10, 11, 12, 13, Z, Z, Z, Z, Z, Z, Z, Z);
    int x = a;
    for (; x + 4 <= b && 2 * m - x >= 5; x += 4) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + (size_t)(2 * m - x - 3) * 3 - 4));
        const __m256i r = _mm256_or_si256(_mm256_shuffle_epi8(v, own),
                                          _mm256_shuffle_epi8(_mm256_permute2x128_si256(v, v, 0x01), swapped));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (size_t)x * 3), _mm256_castsi256_si128(r));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (size_t)x * 3 + 8), _mm256_extracti128_si256(r, 1));
    }
    return x;
}

// A word shuffle of the same constant in both 128-bit halves (eight word indices).
MP_DISTORT_AVX2 inline __m256i mirrorWords(int a, int b, int c, int d, int e, int f, int g, int h) {
    const int w[8] = {a, b, c, d, e, f, g, h};
    alignas(32) char bytes[32];
    for (int i = 0; i < 16; ++i) bytes[i] = bytes[i + 16] = (char)(2 * w[i / 2] + (i & 1));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

// Eight samples at p + 24 in the low half, the eight at p in the high half.
MP_DISTORT_AVX2 inline __m256i mirrorSwappedHalves(const u16* p) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 24))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), 1);
}

// Pixels [a, b) of a row take the pixels of columns 2m - x, each sample through float and back
// (roundTripWords16): sixteen pixels a step with AVX2, in one pass. The sixteen source pixels
// ending at column 2m - x are loaded as MP_Avx2LoadRGB48x16 does, with the two 128-bit halves
// swapped (source pixels 8..15 in the low half): in each half, two word blends gather a channel
// with pixel j's sample at word (3 j + channel) mod 8. One word shuffle per channel moves the
// sample of source pixel 7 - i to where MP_Avx2StoreRGB48x16 wants output pixel i's (word
// (3 i + channel) mod 8), and that store's blends put the pixels together. Returns the first
// pixel not done (every source column read lies in [2m - b + 1, 2m - a], inside the row).
MP_DISTORT_AVX2 int mirrorTripColumns16(const u16* row, u16* out, int a, int b, int m) {
    // Word (3 (7 - s) + k) mod 8 to word (3 s + k) mod 8, for s = 0..7 and channel k.
    const __m256i rw = mirrorWords(5, 4, 3, 2, 1, 0, 7, 6);
    const __m256i gw = mirrorWords(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i bw = mirrorWords(1, 0, 7, 6, 5, 4, 3, 2);
    constexpr int m0 = 0x49, m1 = 0x92, m2 = 0x24;
    int x = a;
    for (; x + 16 <= b; x += 16) {
        const u16* in = row + (size_t)(2 * m - x - 15) * 3;
        u16* to = out + (size_t)x * 3;
        const __m256i v0 = mirrorSwappedHalves(in), v1 = mirrorSwappedHalves(in + 8), v2 = mirrorSwappedHalves(in + 16);
        const __m256i r = _mm256_shuffle_epi8(_mm256_blend_epi16(_mm256_blend_epi16(v0, v1, m1), v2, m2), rw);
        const __m256i g = _mm256_shuffle_epi8(_mm256_blend_epi16(_mm256_blend_epi16(v0, v1, m2), v2, m0), gw);
        const __m256i bl = _mm256_shuffle_epi8(_mm256_blend_epi16(_mm256_blend_epi16(v0, v1, m0), v2, m1), bw);
        MP_Avx2StoreHalves(to, roundTripWords16(_mm256_blend_epi16(_mm256_blend_epi16(r, g, m1), bl, m2)));
        MP_Avx2StoreHalves(to + 8, roundTripWords16(_mm256_blend_epi16(_mm256_blend_epi16(bl, r, m1), g, m2)));
        MP_Avx2StoreHalves(to + 16, roundTripWords16(_mm256_blend_epi16(_mm256_blend_epi16(g, bl, m1), r, m2)));
    }
    return x;
}

void horMirrorRowWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, m = c.i[MI_M];
    const float dir = c.f[MI_DIRECTION];
    const bool whole = c.f[MI_S] == 1.0f || c.f[MI_S] == 0.0f;
    // Columns [a, b) show their mirror column 2m - x; all others keep their own.
    int a = 0, b = 0;
    if (dir < 0.0f) a = std::max(2 * m - W + 1, 0), b = std::max(std::min(m, W), 0);
    else if (dir > 0.0f) a = std::max(m + 1, 0), b = std::min(2 * m + 1, W);
    if (c.f[MI_S] == 0.0f || b < a) a = b = 0;
    const MP_SimdLevel level = MP_SimdLevelInUse();
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* row = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        if (!whole) {
            for (int x = 0; x < W; ++x) HorMirrorMap::pixel(c, x, (int)y, out + (size_t)x * 3);
            continue;
        }
        // With AVX2 the mirrored columns go through float and back in the same pass, sixteen at a time.
        const int done = level == MP_SimdLevel::AVX2 ? mirrorTripColumns16(row, out, a, b, m) : a;
        const int x0 = level == MP_SimdLevel::AVX512 ? mirrorColumns10(row, out, a, b, m)
                       : level == MP_SimdLevel::AVX2 ? mirrorColumns4(row, out, done, b, m)
                                                     : a;
        for (int x = x0; x < b; ++x) {
            const u16* from = row + (size_t)(2 * m - x) * 3;
            out[x * 3] = from[0];
            out[x * 3 + 1] = from[1];
            out[x * 3 + 2] = from[2];
        }
        roundTripSamples(row, out, a * 3);
        roundTripSamples(out + (size_t)done * 3, out + (size_t)done * 3, (b - done) * 3);
        roundTripSamples(row + (size_t)b * 3, out + (size_t)b * 3, (W - b) * 3);
    }
}

void verMirrorRowWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height, m = c.i[MI_M];
    const float dir = c.f[MI_DIRECTION], s = c.f[MI_S];
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const int ym = 2 * m - (int)y;
        const bool mirrored = (dir < 0.0f && (int)y < m && ym < H) || (dir > 0.0f && (int)y > m && ym >= 0);
        const u16* own = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        if (mirrored && s != 1.0f && s != 0.0f) {
            for (int x = 0; x < W; ++x) VerMirrorMap::pixel(c, x, (int)y, out + (size_t)x * 3);
            continue;
        }
        const u16* from = (mirrored && s == 1.0f) ? c.source + (size_t)ym * W * 3 : own;
        roundTripSamples(from, out, W * 3);
    }
}

// The output size from which the AVX2 offset rows write past the caches.
constexpr size_t kOffsetStreamBytes = (size_t)32 << 20;

// Column tables of the offset: the wrapped pair and weight of each column (the same for every
// row), and the row split into runs of columns reading consecutive source columns without a wrap
// and with one column weight: run r covers columns [start[r], start[r + 1]), reads from source
// column from[r] with weight weight[r], or is the single column reading the last and the first
// (from[r] = -1). The weight is the fraction of the offset plus the column, which changes only
// where that sum enters another power-of-two range (its rounding step changes there): a few runs.
struct OffsetTables {
    int* x0;
    int* x1;
    int* fx;
    int* start;
    int* from;
    int* weight;
    int runs;
};
OffsetTables g_offsetTables;

// The AVX-512 intrinsics start some vectors from undefined values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The blend of the 32 samples p0[0..31] and p1[0..31] (rows, or columns three samples apart) by
// the weight pair w = (16384 - f, f), less 32768, as signed 16 bits: the samples less 32768
// (p0 and p1 given that way) paired lane by lane and multiplied with the weights as one pair
// product (vpmaddwd), which gives the blend's 14-bit sum less 2^29 exactly.
MP_DISTORT_AVX512 inline __m512i offsetBlend32(__m512i p0, __m512i p1, __m512i w) {
    return _mm512_packs_epi32(_mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(p0, p1), w), 14),
                              _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(p0, p1), w), 14));
}
MP_DISTORT_AVX512 inline __m512i offsetRows32(__m512i p0, __m512i p1, __m512i wy) {
    const __m512i flip = _mm512_set1_epi16((short)0x8000);
    return offsetBlend32(_mm512_xor_si512(p0, flip), _mm512_xor_si512(p1, flip), wy);
}

// Samples [0, n) of an offset row whose columns read the source columns from s on without a
// wrap, with one column weight fx: out[i] = blend16 of the samples 3s + i and 3s + 3 + i of rows
// r0 and r1, by fx and fy. Thirty-two samples at a time with AVX-512, in the exact integer form
// above: the rows' blend of the samples from 3s, that of the next 32 samples, the pairs three
// samples apart from both, and their blend by the column weights the same way. The samples
// before the output's first 64-byte boundary are stored as usual, whole aligned blocks after it
// are written past the caches, as the buffer copy does; masked loads and stores only at the ends.
MP_DISTORT_AVX512 void offsetSpan32(const u16* r0, const u16* r1, int s, int fx, int n, int fy, u16* out) {
    const __m512i flip = _mm512_set1_epi16((short)0x8000);
    const __m512i wy = _mm512_set1_epi32((int)(((u32)fy << 16) | (u32)(16384 - fy)));
    const __m512i wx = _mm512_set1_epi32((int)(((u32)fx << 16) | (u32)(16384 - fx)));
    const __m512i next3 = _mm512_set_epi16(34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                           16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3);
    r0 += (size_t)s * 3;
    r1 += (size_t)s * 3;
    // The rows' blend of samples [i, i + 32) of the n + 3 the span reads (0 past them).
    const auto rows = [&](int i) MP_DISTORT_AVX512 {
        const int left = n + 3 - i;
        if (left >= 32) return offsetRows32(_mm512_loadu_si512(r0 + i), _mm512_loadu_si512(r1 + i), wy);
        if (left <= 0) return _mm512_setzero_si512();
        const __mmask32 m = ((__mmask32)1 << left) - 1;
        return offsetRows32(_mm512_maskz_loadu_epi16(m, r0 + i), _mm512_maskz_loadu_epi16(m, r1 + i), wy);
    };
    // The 32 output samples from the rows' blend v of samples [i, i + 32) and `after` of the next 32.
    const auto columns = [&](__m512i v, __m512i after) MP_DISTORT_AVX512 {
        return _mm512_xor_si512(offsetBlend32(v, _mm512_permutex2var_epi16(v, next3, after), wx), flip);
    };
    const auto part = [](int count) { return count >= 32 ? ~(__mmask32)0 : ((__mmask32)1 << count) - 1; };
    int i = (int)(((64 - ((uintptr_t)out & 63)) & 63) >> 1);
    if (i >= n) i = 0;
    else if (i > 0) _mm512_mask_storeu_epi16(out, part(i), columns(rows(0), rows(32)));
    __m512i v = rows(i);
    // Whole blocks whose next 32 samples lie in the span too: no checks.
    if (((uintptr_t)(out + i) & 63) == 0) {
        for (; i + 61 <= n; i += 32) {
            _mm_prefetch(reinterpret_cast<const char*>(r0 + i + 1024), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(r1 + i + 1024), _MM_HINT_T0);
            const __m512i after = offsetRows32(_mm512_loadu_si512(r0 + i + 32), _mm512_loadu_si512(r1 + i + 32), wy);
            _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i), columns(v, after));
            v = after;
        }
    }
    for (; i < n; i += 32) {
        const __m512i after = rows(i + 32);
        _mm512_mask_storeu_epi16(out + i, part(n - i), columns(v, after));
        v = after;
    }
}
// The same blend with AVX2, sixteen samples at a time (the unpacks and packs stay within each
// 128-bit half, so the samples come back in their places).
MP_DISTORT_AVX2 inline __m256i offsetBlend16(__m256i p0, __m256i p1, __m256i w) {
    return _mm256_packs_epi32(_mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(p0, p1), w), 14),
                              _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(p0, p1), w), 14));
}
MP_DISTORT_AVX2 inline __m256i offsetRows16(__m256i p0, __m256i p1, __m256i wy) {
    const __m256i flip = _mm256_set1_epi16((short)0x8000);
    return offsetBlend16(_mm256_xor_si256(p0, flip), _mm256_xor_si256(p1, flip), wy);
}

// offsetSpan32 with AVX2: sixteen samples at a time, the samples three on from the rows' blend
// put together from it and the next block's by a half swap and a byte align. The ends go
// through a small buffer (no masked 16-bit loads or stores in AVX2); whole 32-byte aligned
// blocks are written past the caches when `stream` (a picture too large for the cache), else
// stored as usual (a picture that fits is read again from the cache by the next step; streaming
// it measured about half slower at 2 MP).
MP_DISTORT_AVX2 void offsetSpan16(const u16* r0, const u16* r1, int s, int fx, int n, int fy, u16* out, bool stream) {
    const __m256i flip = _mm256_set1_epi16((short)0x8000);
    const __m256i wy = _mm256_set1_epi32((int)(((u32)fy << 16) | (u32)(16384 - fy)));
    const __m256i wx = _mm256_set1_epi32((int)(((u32)fx << 16) | (u32)(16384 - fx)));
    r0 += (size_t)s * 3;
    r1 += (size_t)s * 3;
    // The rows' blend of samples [i, i + 16) of the n + 3 the span reads (0 past them).
    const auto rows = [&](int i) MP_DISTORT_AVX2 {
        const int left = n + 3 - i;
        if (left >= 16)
            return offsetRows16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + i)),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i)), wy);
        if (left <= 0) return _mm256_setzero_si256();
        alignas(32) u16 a[16] = {}, b[16] = {};
        std::memcpy(a, r0 + i, (size_t)left * 2);
        std::memcpy(b, r1 + i, (size_t)left * 2);
        return offsetRows16(_mm256_load_si256(reinterpret_cast<const __m256i*>(a)),
                            _mm256_load_si256(reinterpret_cast<const __m256i*>(b)), wy);
    };
    // The 16 output samples from the rows' blend v of samples [i, i + 16) and `after` of the next 16.
    const auto columns = [&](__m256i v, __m256i after) MP_DISTORT_AVX2 {
        const __m256i next3 = _mm256_alignr_epi8(_mm256_permute2x128_si256(v, after, 0x21), v, 6);
        return _mm256_xor_si256(offsetBlend16(v, next3, wx), flip);
    };
    const auto storePart = [](u16* to, __m256i v, int count) MP_DISTORT_AVX2 {
        if (count >= 16) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), v);
            return;
        }
        alignas(32) u16 t[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(t), v);
        std::memcpy(to, t, (size_t)count * 2);
    };
    int i = (int)(((32 - ((uintptr_t)out & 31)) & 31) >> 1);
    if (i >= n) i = 0;
    else if (i > 0) storePart(out, columns(rows(0), rows(16)), i);
    __m256i v = rows(i);
    // Whole blocks whose next 16 samples lie in the span too: no checks.
    if (((uintptr_t)(out + i) & 31) == 0) {
        for (; i + 29 <= n; i += 16) {
            _mm_prefetch(reinterpret_cast<const char*>(r0 + i + 1024), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(r1 + i + 1024), _MM_HINT_T0);
            const __m256i after = offsetRows16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + i + 16)),
                                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i + 16)), wy);
            if (stream) _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), columns(v, after));
            else _mm256_store_si256(reinterpret_cast<__m256i*>(out + i), columns(v, after));
            v = after;
        }
    }
    for (; i < n; i += 16) {
        const __m256i after = rows(i + 16);
        storePart(out + i, columns(v, after), n - i);
        v = after;
    }
}

// Copies samples [0, n) of a rotated row: the samples up to the output's first 64-byte boundary
// stored as usual, the whole blocks after it streamed past the caches (the row is not read again
// by this run, and the buffer copy writes the same way), the rest masked. The source is read in
// aligned 64-byte blocks, each output block put together from two of them by one permute
// (unaligned loads of a rotated row measured about a quarter slower); only the samples of the row are read.
// A row cut into two pieces shares its 64-byte block at the cut between the tail of one and the
// head of the other.
MP_DISTORT_AVX512 void offsetStreamCopy(const u16* from, u16* out, size_t n) {
    const auto part = [](size_t count) { return (__mmask32)(count >= 32 ? ~0u : (1u << count) - 1); };
    size_t i = std::min(n, (size_t)(((64 - ((uintptr_t)out & 63)) & 63) >> 1));
    if (i > 0) _mm512_mask_storeu_epi16(out, part(i), _mm512_maskz_loadu_epi16(part(i), from));
    const size_t blocks = (n - i) / 32;
    if (blocks > 0 && ((uintptr_t)(out + i) & 63) == 0 && ((uintptr_t)from & 1) == 0) {
        const unsigned sh = (unsigned)(((uintptr_t)(from + i) & 63) >> 1);
        const u16* base = from + i - sh;
        if (sh == 0) {
            for (size_t q = 0; q < blocks; ++q)
                _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i + q * 32), _mm512_load_si512(base + q * 32));
        } else {
            const __m512i index = _mm512_add_epi16(
                _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11,
                                 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0),
                _mm512_set1_epi16((short)sh));
            // The first block's samples before the row's and the last one's after them are not read.
            __m512i lo = _mm512_maskz_loadu_epi16(~part(sh), base);
            for (size_t q = 0; q < blocks; ++q) {
                const __m512i hi = q + 1 < blocks ? _mm512_load_si512(base + (q + 1) * 32)
                                                  : _mm512_maskz_loadu_epi16(part(sh), base + (q + 1) * 32);
                _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i + q * 32),
                                    _mm512_permutex2var_epi16(lo, index, hi));
                lo = hi;
            }
        }
        i += blocks * 32;
    }
    for (; i + 32 <= n; i += 32) _mm512_storeu_si512(out + i, _mm512_loadu_si512(from + i));
    if (i < n) _mm512_mask_storeu_epi16(out + i, part(n - i), _mm512_maskz_loadu_epi16(part(n - i), from + i));
}

// The wrapped pairs and weights of the columns from 0 at offset dx (wrapPair of dx + x): its
// steps on sixteen columns at a time with AVX-512, the same float operations lane by lane (the
// loops repeat only in the lanes that need it); returns the columns done.
MP_DISTORT_AVX512 int offsetWrapPairs16(float dx, int W, int* x0, int* x1, int* fx) {
    const __m512 vdx = _mm512_set1_ps(dx), size = _mm512_set1_ps((float)W), zero = _mm512_setzero_ps();
    const __m512 scale = _mm512_set1_ps(16384.0f);
    const __m512i vw = _mm512_set1_epi32(W), one = _mm512_set1_epi32(1);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    int x = 0;
    for (; x + 16 <= W; x += 16) {
        __m512 c = _mm512_add_ps(vdx, _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(x), lanes)));
        for (__mmask16 m; (m = _mm512_cmp_ps_mask(c, zero, _CMP_LT_OQ)) != 0;) c = _mm512_mask_add_ps(c, m, c, size);
        const __m512 f = _mm512_roundscale_ps(c, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        __m512i i = _mm512_cvttps_epi32(f);
        for (__mmask16 m; (m = _mm512_cmpge_epi32_mask(i, vw)) != 0;) i = _mm512_mask_sub_epi32(i, m, i, vw);
        __m512i j = _mm512_add_epi32(i, one);
        j = _mm512_mask_sub_epi32(j, _mm512_cmpeq_epi32_mask(j, vw), j, vw);
        _mm512_storeu_si512(x0 + x, i);
        _mm512_storeu_si512(x1 + x, j);
        _mm512_storeu_si512(fx + x, _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(c, f), scale)));
    }
    return x;
}
#pragma GCC diagnostic pop

void offsetRowWorker(TaskFuncParams job) {
    using namespace mp_sampler_detail;
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const OffsetTables& t = g_offsetTables;
    const bool wholeColumns = c.i[0] >= 0;  // every fx 0 and the columns a rotation by i[0]
    const bool lanes = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    const bool lanes8 = MP_SimdLevelInUse() == MP_SimdLevel::AVX2;
    // Streamed stores only for an output larger than the last-level cache's share.
    const bool stream = (size_t)W * (size_t)H * 6 >= kOffsetStreamBytes;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        int y0, y1, fy;
        wrapPair(c.f[OF_DY] + (float)y, H, &y0, &y1, &fy);
        const u16* r0 = c.source + (size_t)y0 * W * 3;
        const u16* r1 = c.source + (size_t)y1 * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        if (fy == 0 && wholeColumns) {
            // blend16 with both weights 0 is the top-left sample: a rotated row copy.
            const int k = c.i[0];
            if (lanes) {
                offsetStreamCopy(r0 + (size_t)k * 3, out, (size_t)(W - k) * 3);
                offsetStreamCopy(r0, out + (size_t)(W - k) * 3, (size_t)k * 3);
                continue;
            }
            std::memcpy(out, r0 + (size_t)k * 3, (size_t)(W - k) * 6);
            std::memcpy(out + (size_t)(W - k) * 3, r0, (size_t)k * 6);
            continue;
        }
        const auto column = [&](int x) {
            const int a = t.x0[x] * 3, b = t.x1[x] * 3, fx = t.fx[x];
            for (int q = 0; q < 3; ++q) out[x * 3 + q] = (u16)blend16(r0[a + q], r1[a + q], r0[b + q], r1[b + q], fx, fy);
        };
        if (lanes) {
            for (int r = 0; r < t.runs; ++r) {
                const int a = t.start[r], n = t.start[r + 1] - a;
                if (t.from[r] < 0) column(a);
                else offsetSpan32(r0, r1, t.from[r], t.weight[r], n * 3, fy, out + (size_t)a * 3);
            }
            continue;
        }
        if (lanes8) {
            for (int r = 0; r < t.runs; ++r) {
                const int a = t.start[r], n = t.start[r + 1] - a;
                if (t.from[r] < 0) column(a);
                else offsetSpan16(r0, r1, t.from[r], t.weight[r], n * 3, fy, out + (size_t)a * 3, stream);
            }
            continue;
        }
        for (int x = 0; x < W; ++x) column(x);
    }
    // The streamed stores are weakly ordered: complete them before the band counts as done.
    if (lanes || lanes8) _mm_sfence();
}

// The storage of g_offsetTables, kept with the width and the offset it was made for: the next
// run with the same ones (a picture shown again, a series) uses the tables as they are, whose
// making took about a fiftieth of the offset of 2 MP on two threads.
struct OffsetKept {
    std::vector<int> ints;
    MP_KeptTableKey key;
    int rotation = -1;  // c.i[0] of the run they were made for
};
OffsetKept g_offsetKept;

int offsetPrepareTables(MP_FilterJobContext& c, void*) {
    using namespace mp_sampler_detail;
    const int W = (int)c.width;
    OffsetTables& t = g_offsetTables;
    OffsetKept& kept = g_offsetKept;
    const float key[] = {std::bit_cast<float>(W), c.f[OF_DX]};
    if (kept.key.matches(key, 2)) {
        c.i[0] = kept.rotation;
        return MP_SUCCESS;
    }
    kept.key.clear();
    try {
        kept.ints.resize((size_t)W * 6 + 1);
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY;
    }
    t.x0 = kept.ints.data();
    t.x1 = t.x0 + W;
    t.fx = t.x1 + W;
    t.start = t.fx + W;
    t.from = t.start + W + 1;
    t.weight = t.from + W;
    // A rotation: every weight 0 and each column reading the one after its left neighbour's
    // (kept without a division per column).
    bool rotation = true;
    int next = 0;
    t.runs = 0;
    const bool lanes = MP_SimdLevelInUse() == MP_SimdLevel::AVX512;
    const int laned = lanes ? offsetWrapPairs16(c.f[OF_DX], W, t.x0, t.x1, t.fx) : 0;
    for (int x = laned; x < W; ++x) wrapPair(c.f[OF_DX] + (float)x, W, &t.x0[x], &t.x1[x], &t.fx[x]);
    for (int x = 0; x < W; ++x) {
        rotation = rotation && t.fx[x] == 0 && (x == 0 || t.x0[x] == next);
        next = t.x0[x] + 1 == W ? 0 : t.x0[x] + 1;
        const bool wraps = t.x1[x] != t.x0[x] + 1;
        if (x == 0 || wraps || t.from[t.runs - 1] < 0 || t.x0[x] != t.x0[x - 1] + 1 || t.fx[x] != t.fx[x - 1]) {
            t.start[t.runs] = x;
            t.weight[t.runs] = t.fx[x];
            t.from[t.runs++] = wraps ? -1 : t.x0[x];
        }
    }
    t.start[t.runs] = W;
    c.i[0] = rotation ? t.x0[0] : -1;
    kept.rotation = c.i[0];
    kept.key.keep(key, 2);
    return MP_SUCCESS;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Rows of a bulge sixteen pixels at a time (MP_DistortRows16's rule: a block whose lanes all
// stay on their own pixels is copied, the others sampled, black outside the picture), the
// source rows below a block's reads fetched ahead for the next output row (a bulge slants its
// reads), the last W mod 16 pixels of each row the scalar way. Two blocks a step:
// both maps first, then both reads; each block is one long chain of dependent steps (square
// root, table, division, then the read's rows and columns and its loads), and the second
// block's map overlaps the first one's read.
template <class Map>
MP_DISTORT_AVX512 void bulgeRows16(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const int W = (int)c.width, H = (int)c.height, full = W & ~15;
    const __m512 lanes = MP_LaneIndexPs();
    for (u32 y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const __m512 fy = _mm512_set1_ps((float)y);
        // Block x from its map (ok false: the scalar way).
        const auto block = [&](int x, __m512 fx, bool ok, __m512 sx, __m512 sy) MP_DISTORT_AVX512 {
            if (!ok) {
                for (int k = x; k < x + 16; ++k) MP_DistortPixel<Map>(c, k, (int)y, out + (size_t)k * 3);
                return;
            }
            if (MP_DistortCopyIfOwnPixels16(c, x, y, fx, fy, sx, sy, out)) return;
            __m512i v[3];
            const __mmask16 live = MP_DistortInside16(sx, sy, W, H);
            MP_PrefetchRowsBelow16(c.source, W, H, sx, sy, live);
            MP_DistortSample16(sx, sy, W, H, c.source, live, v);
            MP_StoreRGB48x16(out + (size_t)x * 3, v[0], v[1], v[2]);
        };
        int x = 0;
        for (; x + 32 <= full; x += 32) {
            __m512 sxa, sya, sxb, syb;
            const __m512 fxa = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
            const __m512 fxb = _mm512_add_ps(_mm512_set1_ps((float)(x + 16)), lanes);
            const bool oka = Map::map16(c, fxa, fy, &sxa, &sya);
            const bool okb = Map::map16(c, fxb, fy, &sxb, &syb);
            block(x, fxa, oka, sxa, sya);
            block(x + 16, fxb, okb, sxb, syb);
        }
        for (; x < full; x += 16) {
            __m512 sx, sy;
            const __m512 fx = _mm512_add_ps(_mm512_set1_ps((float)x), lanes);
            const bool ok = Map::map16(c, fx, fy, &sx, &sy);
            block(x, fx, ok, sx, sy);
        }
        for (x = full; x < W; ++x) MP_DistortPixel<Map>(c, x, (int)y, out + (size_t)x * 3);
    }
}
#pragma GCC diagnostic pop

// The plain worker of a bulge: bulgeRows16 with AVX-512, eight pixels at a time with AVX2
// (MP_DistortRows8), else the scalar rows.
template <class Map>
void bulgePlainWorker(TaskFuncParams job) {
    const MP_SimdLevel level = MP_SimdLevelInUse();
    if (level == MP_SimdLevel::AVX2) {
        MP_DistortStagedRows8<Map>(*static_cast<const MP_FilterJobContext*>(job.context), job.ystart, job.yend);
        return;
    }
    if (level != MP_SimdLevel::AVX512) {
        MP_DistortPlainWorker<Map>(job);
        return;
    }
    bulgeRows16<Map>(*static_cast<const MP_FilterJobContext*>(job.context), job.ystart, job.yend);
}

// The blocks of eight [x0, x1) of the magnet's row y through MP_DistortStagedStripBy8. Where
// 2 cx is a whole column m2 (the centre on a column or between two), the factors of the columns
// from the centre on (to the last one whose mirror image a block reads) are worked out once into
// the buffers, as MagnetMap::factors8, and taken from there for those columns and, reversed,
// for their mirror images before the centre; the positions are formed pixel by pixel. Else, or
// for rows wider than the buffers (kMagnetFactorColumns), each block's map.
constexpr int kMagnetFactorColumns = 6144;

MP_DISTORT_AVX2 void magnetDiscBlocks8(const MP_FilterJobContext& c, u32 y, int x0, int x1, float* invs, float* pulls) {
    const int W = (int)c.width;
    const float c2 = c.f[MG_CX] + c.f[MG_CX];
    if (x0 >= x1 || W > kMagnetFactorColumns - 8 || !(c2 >= 0.0f && c2 < (float)(2 * W)) || std::floor(c2) != c2) {
        MP_DistortStagedStrip8<MagnetMap>(c, y, y + 1, x0, x1);
        return;
    }
    const int m2 = (int)c2, first = (m2 + 1) / 2;  // the buffers hold the columns [first, last)
    const int last = std::min(W, std::max(x1, m2 - x0 + 1));
    const __m256 lanes = MP_LaneIndex8(), fy = _mm256_set1_ps((float)y);
    const __m256i reversed = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    // Eight at a time, up to seven columns past `last` (no memory is read).
    for (int x = first; x < last; x += 8) {
        __m256 inv, m;
        MagnetMap::factors8(c, _mm256_add_ps(_mm256_set1_ps((float)x), lanes), fy, &inv, &m);
        _mm256_store_ps(invs + (x - first), inv);
        _mm256_store_ps(pulls + (x - first), m);
    }
    const auto map = [&](int x, __m256 fx, __m256 fyv, __m256* sx, __m256* sy) MP_DISTORT_AVX2 {
        __m256 inv, m;
        if (x >= first && x + 8 <= last) {
            inv = _mm256_loadu_ps(invs + (x - first));
            m = _mm256_loadu_ps(pulls + (x - first));
        } else if (m2 - x - 7 >= first && m2 - x < last) {
            inv = _mm256_permutevar8x32_ps(_mm256_loadu_ps(invs + (m2 - x - 7 - first)), reversed);
            m = _mm256_permutevar8x32_ps(_mm256_loadu_ps(pulls + (m2 - x - 7 - first)), reversed);
        } else {
            return MagnetMap::map8(c, fx, fyv, sx, sy);
        }
        MagnetMap::position8(c, inv, m, fx, fyv, sx, sy);
        return true;
    };
    MP_DistortStagedStripBy8<MagnetMap>(c, y, y + 1, x0, x1, map);
}

// Rows of the magnet with AVX2: the pixels outside the disc are not moved, and where the map's
// rounding reads each of them at itself (every column, checked once a run, and the row) they
// are copied, as a run to the left and one to the right of the blocks of eight that reach into
// the disc; those go through magnetDiscBlocks8, the last W mod 8 pixels the scalar way where the
// disc reaches them.
MP_DISTORT_AVX2 void magnetRows8(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const int W = (int)c.width, full = MP_DistortFits8(W, (int)c.height) ? W & ~7 : 0;
    const float cx = c.f[MG_CX], cy = c.f[MG_CY], iz = c.f[MG_IZOOM];
    // The column nearest the centre (|cx - x| the least; NaN: 0).
    const float nearest = std::floor(cx + 0.5f);
    int mid = nearest >= (float)(W - 1) ? W - 1 : nearest > 0.0f ? (int)nearest : 0;
    while (mid > 0 && fabsf(cx - (float)(mid - 1)) < fabsf(cx - (float)mid)) --mid;
    while (mid < W - 1 && fabsf(cx - (float)(mid + 1)) < fabsf(cx - (float)mid)) ++mid;
    alignas(32) float invs[kMagnetFactorColumns], pulls[kMagnetFactorColumns];
    for (u32 y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const u16* own = c.source + (size_t)y * W * 3;
        const bool stays = c.i[MG_COLUMNS_STAY] && ((float)y - cy) * iz + cy == (float)y;
        const float uy = cy - (float)y, uy2 = uy * uy;
        int from = 0, to = full;  // the blocks of eight through the map
        if (stays && full > 0) {
            if (!MagnetMap::inDisc(c, uy2, mid)) {
                std::memcpy(out, own, (size_t)W * 6);
                continue;
            }
            // The run of columns in the disc around mid, its ends found by halving: q grows
            // with |cx - x|, which grows on either side of mid.
            int lo = 0, hi = mid;
            while (lo < hi) {
                const int m = lo + (hi - lo) / 2;
                if (MagnetMap::inDisc(c, uy2, m)) hi = m;
                else lo = m + 1;
            }
            from = std::min(lo & ~7, full);
            lo = mid, hi = W - 1;
            while (lo < hi) {
                const int m = hi - (hi - lo) / 2;
                if (MagnetMap::inDisc(c, uy2, m)) lo = m;
                else hi = m - 1;
            }
            to = std::max(from, std::min(full, (lo & ~7) + 8));
            std::memcpy(out, own, (size_t)from * 6);
            if (to < full) {
                // Every column from `to` on is outside the disc, the last W mod 8 too.
                magnetDiscBlocks8(c, y, from, to, invs, pulls);
                std::memcpy(out + (size_t)to * 3, own + (size_t)to * 3, (size_t)(W - to) * 6);
                continue;
            }
        }
        magnetDiscBlocks8(c, y, from, to, invs, pulls);
        for (int x = full; x < W; ++x) MP_DistortPixel<MagnetMap>(c, x, (int)y, out + (size_t)x * 3);
    }
}

// Rows of the airbag with AVX2. Where 2 cx is a whole column m2 (the centre on a column or
// between two), pixels x and m2 - x of a row have nx of the same size (x - cx and m2 - x - cx are
// exactly opposite), so the same radius, table entry and factor f: a row's factors are worked
// out once for the columns from the centre on, into a buffer, and taken from there for those
// and, mirrored, for the columns before the centre whose mirror images lie in the picture; only
// the positions are formed pixel by pixel (map8's operations from f on). Rows as wide as the
// buffer at most (32 KB on the stack); a row with a table index beyond 32 bits, and every row of
// a centre off the whole and half columns, goes as MP_DistortStagedRows8.
constexpr int kAirbagFactorColumns = 8192;

MP_DISTORT_AVX2 void airbagRows8(const MP_FilterJobContext& c, u32 y0, u32 y1) {
    const int W = (int)c.width, full = MP_DistortFits8(W, (int)c.height) ? W & ~7 : 0;
    const float c2 = c.f[AB_CX] + c.f[AB_CX];
    if (full == 0 || W > kAirbagFactorColumns - 8 || !(c2 >= 0.0f && c2 < (float)(2 * W)) || std::floor(c2) != c2) {
        MP_DistortStagedRows8<AirbagMap>(c, y0, y1);
        return;
    }
    const int m2 = (int)c2, first = (m2 + 1) / 2;  // the buffer holds the columns [first, W)
    const __m256 lanes = MP_LaneIndex8();
    const __m256i reversed = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    alignas(32) float factors[kAirbagFactorColumns];
    for (u32 y = y0; y < y1; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        const __m256 fy = _mm256_set1_ps((float)y);
        // Eight at a time, up to seven columns past the picture (only the table is read).
        bool fits = true;
        for (int x = first; x < W && fits; x += 8) {
            __m256 f;
            fits = AirbagMap::factor8(c, _mm256_add_ps(_mm256_set1_ps((float)x), lanes), fy, &f);
            if (fits) _mm256_store_ps(factors + (x - first), f);
        }
        if (!fits) {
            MP_DistortStagedRows8<AirbagMap>(c, y, y + 1);
            continue;
        }
        const auto map = [&](int x, __m256 fx, __m256 fyv, __m256* sx, __m256* sy) MP_DISTORT_AVX2 {
            __m256 f;
            if (x >= first) {
                f = _mm256_loadu_ps(factors + (x - first));
            } else if (m2 - x - 7 >= first && m2 - x < W) {
                f = _mm256_permutevar8x32_ps(_mm256_loadu_ps(factors + (m2 - x - 7 - first)), reversed);
            } else {
                return AirbagMap::map8(c, fx, fyv, sx, sy);
            }
            AirbagMap::position8(c, f, fx, fyv, sx, sy);
            return true;
        };
        MP_DistortStagedStripBy8<AirbagMap>(c, y, y + 1, 0, full, map);
        for (int x = full; x < W; ++x) MP_DistortPixel<AirbagMap>(c, x, (int)y, out + (size_t)x * 3);
    }
}

void airbagPlainWorker(TaskFuncParams job) {
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2) {
        airbagRows8(*static_cast<const MP_FilterJobContext*>(job.context), job.ystart, job.yend);
        return;
    }
    bulgePlainWorker<AirbagMap>(job);
}

void magnetPlainWorker(TaskFuncParams job) {
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX2) {
        magnetRows8(*static_cast<const MP_FilterJobContext*>(job.context), job.ystart, job.yend);
        return;
    }
    bulgePlainWorker<MagnetMap>(job);
}

}  // namespace

#define MP_BULGE_DRIVER(name, Map, worker)                                          \
    int name(int width, int height, u16* src, u16* dst, int, int, Params* params) { \
        MP_EngineGuard guard;                                                       \
        return MP_RunRowDistortion<Map>(width, height, src, dst, params, worker);   \
    }

MP_BULGE_DRIVER(MP_calcPixelMagnet, MagnetMap, magnetPlainWorker)
MP_BULGE_DRIVER(MP_calcPixelAirbag, AirbagMap, airbagPlainWorker)

int MP_calcPixelHorMirror(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunRowDistortion<HorMirrorMap>(width, height, src, dst, params, horMirrorRowWorker);
}

int MP_calcPixelVerMirror(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunRowDistortion<VerMirrorMap>(width, height, src, dst, params, verMirrorRowWorker);
}

int MP_calcPixelOffset(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    return MP_RunRowDistortion<OffsetMap>(width, height, src, dst, params, offsetRowWorker, 0, offsetPrepareTables);
}
