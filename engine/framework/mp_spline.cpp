/*
 * Solves natural cubic splines and samples them at one position or into dense tables. For six
 * control points, one solver turns knots and values into piece coefficients, which are evaluated
 * at once, handed out for later use, or spread over a table. The table fill finds where its
 * entries change piece, then works through each stretch with one set of coefficients. These paths
 * share the position scale, the order of float operations and the clamp, so a change to one
 * belongs in the others too. Curves through a variable number of points have their own solver and
 * are walked from left to right.
 */
#include "framework/mp_spline.h"

#include <immintrin.h>

#include <algorithm>

#include "core/mp_simd_level.h"

float MP_CurveLUT[MP_CURVELUT_SIZE];

namespace {

// Pieces 1..6 of the operators' curve; index 0 unused.
struct Spline6 {
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
};

// A NaN fails the first comparison and becomes 0; the vector loops reproduce this with a mask.
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Sets up the tridiagonal system for the second-order coefficients c, sweeps forward through L, U
// and Z, then substitutes back. Both ends have zero curvature, which makes the spline natural:
// c[6] is set to 0, and Z[1] = U[1] = 0 makes c[1] come out as 0.
void buildSpline6(Spline6& s, float x2, float x3, float x4, float x5, float y1, float y2, float y3,
                  float y4, float y5, float y6) {
    float* const xp = s.xp;
    float* const a = s.a;
    xp[0] = -0.02f;
    xp[1] = -0.01f;
    xp[2] = x2;
    xp[3] = x3;
    xp[4] = x4;
    xp[5] = x5;
    xp[6] = 1.01f;
    a[0] = 0.0f;
    a[1] = y1;
    a[2] = y2;
    a[3] = y3;
    a[4] = y4;
    a[5] = y5;
    a[6] = y6;

    float T[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 1; i <= 5; ++i) T[i] = xp[i + 1] - xp[i];
    float A[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 2; i <= 5; ++i)
        A[i] = 3.0f * (a[i + 1] * T[i - 1] - a[i] * (xp[i + 1] - xp[i - 1]) + a[i - 1] * T[i]) /
               (T[i] * T[i - 1]);
    float L[7], U[7], Z[7];
    L[1] = 1.0f;
    U[1] = 0.0f;
    Z[1] = 0.0f;
    for (int i = 2; i <= 5; ++i) {
        L[i] = 2.0f * (xp[i + 1] - xp[i - 1]) - T[i - 1] * U[i - 1];
        if (L[i] == 0.0f) L[i] = 0.001f;
        U[i] = T[i] / L[i];
        Z[i] = (A[i] - T[i - 1] * Z[i - 1]) / L[i];
    }
    float* const c = s.c;
    float* const b = s.b;
    float* const d = s.d;
    c[6] = 0.0f;
    // Runs downwards because piece j needs c[j + 1]. b[j] makes the cubic arrive at a[j + 1] at
    // the next knot, d[j] makes its curvature there equal that of the next piece.
    for (int j = 5; j >= 1; --j) {
        c[j] = Z[j] - U[j] * c[j + 1];
        if (T[j] == 0.0f) T[j] = 0.001f;
        b[j] = (a[j + 1] - a[j]) / T[j] - T[j] * (c[j + 1] + 2.0f * c[j]) / 3.0f;
        d[j] = (c[j + 1] - c[j]) / (3.0f * T[j]);
    }
    // With no slope or bend in piece 6, the curve stays at y6 from 1.01 on.
    b[6] = 0.0f;
    d[6] = 0.0f;
    b[0] = c[0] = d[0] = 0.0f;
}

inline float evalSpline6(const float* a, const float* b, const float* c, const float* d,
                         const float* xp, float x) {
    // The search goes from the last knot down, so a position exactly on a knot belongs to the
    // piece starting there. Below xp[2] piece 1 applies, even left of its own knot, where t is
    // negative and the cubic is extended.
    int idx = 1;
    for (int i = 6; i >= 2; --i) {
        if (x >= xp[i]) {
            idx = i;
            break;
        }
    }
    const float t = x - xp[idx];
    return ((d[idx] * t + c[idx]) * t + b[idx]) * t + a[idx];
}

// One piece's run of entries eight at a time: the operations of the four-entry step in the
// same order (no fused products), so the same values. Returns the first entry it left.
__attribute__((target("avx2"))) int splineRunAvx2(int i, int end, float* table, float a, float b, float c,
                                                  float d, float xp) {
    const __m256 scale = _mm256_set1_ps(1.5259022e-5f), one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    const __m256 va = _mm256_set1_ps(a), vb = _mm256_set1_ps(b), vc = _mm256_set1_ps(c), vd = _mm256_set1_ps(d),
                 vxp = _mm256_set1_ps(xp);
    const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Stops when fewer than eight entries remain, so nothing at or past end is written; the caller
    // goes on from the returned index.
    for (; i + 8 <= end; i += 8) {
        const __m256 x = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(i), step)), scale);
        const __m256 t = _mm256_sub_ps(x, vxp);
        const __m256 v = _mm256_add_ps(
            _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(vd, t), vc), t), vb), t), va);
        _mm256_storeu_ps(table + i, _mm256_and_ps(_mm256_cmp_ps(v, zero, _CMP_GT_OQ), _mm256_min_ps(v, one)));
    }
    return i;
}

}  // namespace

float MP_cubicSpline(float x, float /*x1*/, float x2, float x3, float x4, float x5, float /*x6*/,
                     float y1, float y2, float y3, float y4, float y5, float y6, int clamp) {
    // A flat curve needs no solving. The shortcut comes before the clamp, so six values of 1.2
    // return 1.2 here, while MP_FillSplineLUT stores 1 for them.
    if (y1 == y2 && y2 == y3 && y3 == y4 && y4 == y5 && y5 == y6) return y1;
    Spline6 s;
    buildSpline6(s, x2, x3, x4, x5, y1, y2, y3, y4, y5, y6);
    const float y = evalSpline6(s.a, s.b, s.c, s.d, s.xp, x);
    return clamp ? clamp01(y) : y;
}

void MP_cubicSplinePieces(float /*x1*/, float x2, float x3, float x4, float x5, float /*x6*/, float y1,
                          float y2, float y3, float y4, float y5, float y6, float* a, float* b, float* c,
                          float* d, float* xp) {
    Spline6 s;
    buildSpline6(s, x2, x3, x4, x5, y1, y2, y3, y4, y5, y6);
    for (int i = 0; i < 7; ++i) {
        a[i] = s.a[i];
        b[i] = s.b[i];
        c[i] = s.c[i];
        d[i] = s.d[i];
        xp[i] = s.xp[i];
    }
}

void MP_cubicSplineCoefficients(float x1, float x2, float x3, float x4, float x5, float x6,
                                float y1, float y2, float y3, float y4, float y5, float y6,
                                Params* params) {
    if (!params) return;
    MP_cubicSplinePieces(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4, y5, y6, params->a, params->b, params->c,
                         params->d, params->xp);
}

float MP_cubicSplineFromCoefficients(float x, const Params* params) {
    if (!params) return 0.0f;
    return evalSpline6(params->a, params->b, params->c, params->d, params->xp, x);
}

int MP_splinePieceAt(const float* xp, int i) {
    // The same product as in MP_splineRunStarts and the table loops; a different rounding could
    // put an entry beside a knot into the wrong piece.
    const float x = (float)i * 1.5259022e-5f;
    for (int k = 6; k >= 2; --k)
        if (x >= xp[k]) return k;
    return 1;
}

int MP_splineRunStarts(const float* xp, int first, int last, int* starts) {
    int n = 0;
    for (int k = 2; k <= 6; ++k) {
        // Bisection works because the position never falls as i rises. Over 0..65536 a knot at 0.5
        // gives 32768, since entry 32767 still lies just below it.
        int lo = first, hi = last;  // the first entry in first..last reaching knot k (last: none)
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if ((float)mid * 1.5259022e-5f >= xp[k]) hi = mid;
            else lo = mid + 1;
        }
        // A knot already reached at first starts no new run, as MP_splinePieceAt finds the piece
        // there.
        if (lo > first && lo < last) starts[n++] = lo;
    }
    // At most five: an insertion sort (GCC 12 warns falsely about std::sort on so short an array).
    for (int a = 1; a < n; ++a)
        for (int b = a; b > 0 && starts[b - 1] > starts[b]; --b) std::swap(starts[b - 1], starts[b]);
    return n;
}

void MP_FillSplineLUT(int first, int last, float* table, float /*x1*/, float x2, float x3,
                      float x4, float x5, float /*x6*/, float y1, float y2, float y3, float y4,
                      float y5, float y6) {
    if (!table) return;
    // The table is indexed by absolute entry, so a band passes the start of the whole table, not
    // of its own part.
    if (first < 0) first = 0;
    if (last > MP_CURVELUT_SIZE) last = MP_CURVELUT_SIZE;
    if (first >= last) return;
    Spline6 s;
    buildSpline6(s, x2, x3, x4, x5, y1, y2, y3, y4, y5, y6);
    // Each run of one piece evaluates its cubic four entries at a time (the same float operations
    // as evalSpline6, so the same values).
    int cut[6];
    int cuts = MP_splineRunStarts(s.xp, first, last, cut);
    // The range end closes the last run; with up to five knots before it, cut needs six places.
    cut[cuts++] = last;
    const bool avx2 = MP_SimdLevelInUse() >= MP_SimdLevel::AVX2;
    // The SSE2 runs are a vector path too: at the Scalar level the plain loop fills the table.
    const bool sse = MP_SimdLevelLimit != MP_SimdLevel::Scalar;
    if (sse) MP_NoteVectorPath();
    const __m128 scale = _mm_set1_ps(1.5259022e-5f), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    int i = first;
    for (int n = 0; n < cuts; ++n) {
        const int end = cut[n];
        // Coincident knots give equal cuts and so an empty run.
        if (end <= i) continue;
        const int idx = MP_splinePieceAt(s.xp, i);
        const float a = s.a[idx], b = s.b[idx], c = s.c[idx], d = s.d[idx], xp = s.xp[idx];
        const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b), vc = _mm_set1_ps(c), vd = _mm_set1_ps(d),
                     vxp = _mm_set1_ps(xp);
        // Each loop picks up where the one before stopped: with both vector steps in use, a run of
        // 15 entries is done as 8, 4 and 3.
        if (avx2) i = splineRunAvx2(i, end, table, a, b, c, d, xp);
        for (; sse && i + 4 <= end; i += 4) {
            const __m128 x = _mm_mul_ps(_mm_cvtepi32_ps(_mm_setr_epi32(i, i + 1, i + 2, i + 3)), scale);
            const __m128 t = _mm_sub_ps(x, vxp);
            const __m128 v =
                _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(vd, t), vc), t), vb), t), va);
            // v > 0 ? min(v, 1) : 0 (a NaN gives 0, as clamp01 does)
            _mm_storeu_ps(table + i, _mm_and_ps(_mm_cmpgt_ps(v, zero), _mm_min_ps(v, one)));
        }
        for (; i < end; ++i) {
            const float t = (float)i * 1.5259022e-5f - xp;
            table[i] = clamp01(((d * t + c) * t + b) * t + a);
        }
    }
}

void MP_CalcCurveTable(float xStart, float xEnd, int n, float* out, int count, const float* xs,
                       const float* ys) {
    if (n < 0 || !out || !xs || !ys || count < 2 || count > MP_CURVETABLE_MAXPOINTS) return;
    constexpr int M = MP_CURVETABLE_MAXPOINTS;
    float h[M], alpha[M], l[M], mu[M], z[M], b[M], c[M], d[M];
    // The values are read in place while sampling, so out must not overlap ys or xs.
    const float* a = ys;
    // Coincident control points get the width 0.001 instead of a division by zero.
    for (int i = 0; i < count - 1; ++i) {
        h[i] = xs[i + 1] - xs[i];
        if (h[i] == 0.0f) h[i] = 0.001f;
    }
    for (int i = 1; i < count - 1; ++i)
        alpha[i] = 3.0f * (h[i - 1] * a[i + 1] - (xs[i + 1] - xs[i - 1]) * a[i] + h[i] * a[i - 1]) /
                   (h[i] * h[i - 1]);
    l[0] = 1.0f;
    mu[0] = 0.0f;
    z[0] = 0.0f;
    for (int i = 1; i < count - 1; ++i) {
        l[i] = 2.0f * (xs[i + 1] - xs[i - 1]) - h[i - 1] * mu[i - 1];
        if (l[i] == 0.0f) l[i] = 0.001f;
        mu[i] = h[i] / l[i];
        z[i] = (alpha[i] - h[i - 1] * z[i - 1]) / l[i];
    }
    l[count - 1] = 1.0f;
    z[count - 1] = 0.0f;
    c[count - 1] = 0.0f;
    // The last control point is a piece of its own: its value, flat.
    b[count - 1] = 0.0f;
    d[count - 1] = 0.0f;
    for (int j = count - 2; j >= 0; --j) {
        c[j] = z[j] - mu[j] * c[j + 1];
        b[j] = (a[j + 1] - a[j]) / h[j] - (c[j + 1] + 2.0f * c[j]) * h[j] * 0.333333f;
        d[j] = (c[j + 1] - c[j]) / h[j] * 0.333333f;
    }

    // With n = 0 the step is not finite, but the single sample at xStart is written before the
    // step is added.
    const float step = (xEnd - xStart) * (1.0f / (float)n);
    float x = xStart;
    // The piece index only moves forward, so all samples together take one pass over the pieces.
    // Left of xs[0] it stays 0 and the first cubic is extended.
    int s = 0;
    for (int i = 0; i <= n; ++i) {
        while (s + 1 < count && x >= xs[s + 1]) ++s;
        const float dx = x - xs[s];
        float y = ((d[s] * dx + c[s]) * dx + b[s]) * dx + a[s];
        if (s == count - 1) y = a[s];
        // Unlike the curve lookup table, there is no upper limit here; a NaN becomes 0.
        out[i] = y > 0.0f ? y : 0.0f;
        // Positions are summed, so rounding builds up and the last one need not be exactly xEnd.
        x = x + step;
    }
}
