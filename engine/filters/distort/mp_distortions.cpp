// Polar and planar distortions: the mappings on the distortion frame.
#include <algorithm>
#include <cmath>

#include "core/mp_math_lanes.h"
#include "core/mp_settings.h"
#include "filters/distort/mp_distort.h"
#include "filters/distort/mp_distort_lanes.h"
#include "filters/distort/mp_distort_rows.h"
#include "framework/mp_drivers.h"

namespace {

// The float nearest to pi. The scalar maps and the lanes take their angles from the same rounded
// constants, so an angle has the same bits on either path.
constexpr float kPi = 3.1415927f;

// Float operations of the sixteen-lane mappings, in the scalar code's order.
#define MP_V(v) _mm512_set1_ps(v)
// One wrapper is one rounded operation, so the nesting of the calls spells out the order in which
// the scalar expression rounds. Regrouping them, or folding two constants into one, can change the
// low bits against map.
MP_DISTORT_AVX512 inline __m512 vAdd(__m512 a, __m512 b) { return _mm512_add_ps(a, b); }
MP_DISTORT_AVX512 inline __m512 vSub(__m512 a, __m512 b) { return _mm512_sub_ps(a, b); }
MP_DISTORT_AVX512 inline __m512 vMul(__m512 a, __m512 b) { return _mm512_mul_ps(a, b); }
MP_DISTORT_AVX512 inline __m512 vDiv(__m512 a, __m512 b) { return _mm512_div_ps(a, b); }

// Context scalars of the polar mappings.
enum { ANGLE, TWIST, SIZE, IZOOM, CX, CY };
// Context integer of the polar mappings: whether MP_Atan2Lanes16 gives the library's atan2f bits,
// looked up once a run (as a call in every block it costs the block its vector registers).
// ATAN_LANES8 the same for MP_Atan2Lanes8 on the eight-lane rows.
enum { ATAN_LANES, ATAN_LANES8 };

// Called from prepare, because MP_RunRowDistortion copies the context into MP_JobContext right
// after it and the rows read the flags from there. At most one of the two flags is set, as the
// level in use is a single value; with both at 0 the angles are still right, only slower to get.
void readAtanLanes(MP_FilterJobContext& c) {
    // The library check runs sixteen-lane code once: only where that level is allowed.
    c.i[ATAN_LANES] = MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && MP_Atan2LanesMatchLibrary() ? 1 : 0;
    // Asked only when the level is exactly AVX2; at the AVX512 level this flag stays 0 even where
    // the processor could run the eight-lane code.
    c.i[ATAN_LANES8] = MP_SimdLevelInUse() == MP_SimdLevel::AVX2 && MP_Atan2Lanes8MatchLibrary() ? 1 : 0;
}

// atan2f(dy, dx) lane by lane through the library (out of line: the rare path).
MP_DISTORT_AVX512 __attribute__((noinline)) __m512 libraryAtan2(__m512 dy, __m512 dx) {
    // The order is dy first, then dx, as atan2f takes them; swapping them would mirror the angle
    // about the diagonal.
    return MP_ScalarLanes16(atan2f, dy, dx);
}

// atan2f(dy, dx) of sixteen pairs with the library's bits (as MP_Atan2LanesExact16).
MP_DISTORT_AVX512 inline __m512 polarAngle16(const MP_FilterJobContext& c, __m512 dy, __m512 dx) {
    // With the sign bit cleared, the bits of a finite float compare as an integer below those of
    // infinity, and NaNs lie above. So -1.0f, 0xbf800000, becomes 0x3f800000 and passes, while an
    // infinity or a NaN fails.
    const __m512i abs = _mm512_set1_epi32(0x7fffffff), inf = _mm512_set1_epi32(0x7f800000);
    const __mmask16 finite = _mm512_cmplt_epi32_mask(_mm512_and_si512(_mm512_castps_si512(dx), abs), inf) &
                             _mm512_cmplt_epi32_mask(_mm512_and_si512(_mm512_castps_si512(dy), abs), inf);
    // One lane that is not finite sends the whole sixteen to the library, so the lane code never
    // sees infinities or NaNs here.
    if (finite == 0xffff && c.i[ATAN_LANES]) return MP_Atan2Lanes16(dy, dx);
    return libraryAtan2(dy, dx);
}

// Offsets from the centre and their length sqrtf(dx * dx + dy * dy), sixteen at a time.
MP_DISTORT_AVX512 inline __m512 polarOffsets16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* dx,
                                                __m512* dy) {
    *dx = vSub(x, MP_V(c.f[CX]));
    *dy = vSub(y, MP_V(c.f[CY]));
    // The square root is correctly rounded under IEEE 754, as sqrtf is, so equal offsets give the
    // scalar length bit for bit. The offsets go out through dx and dy because the angle needs them
    // as well.
    return _mm512_sqrt_ps(vAdd(vMul(*dx, *dx), vMul(*dy, *dy)));
}

// Float operations of the eight-lane mappings, in the scalar code's order.
#define MP_V8(v) _mm256_set1_ps(v)
// The counterparts of vAdd, vSub and vMul, under the same rule about order. Division has no
// wrapper here; the eight-lane code calls _mm256_div_ps itself.
MP_DISTORT_AVX2 inline __m256 wAdd(__m256 a, __m256 b) { return _mm256_add_ps(a, b); }
MP_DISTORT_AVX2 inline __m256 wSub(__m256 a, __m256 b) { return _mm256_sub_ps(a, b); }
MP_DISTORT_AVX2 inline __m256 wMul(__m256 a, __m256 b) { return _mm256_mul_ps(a, b); }

// Offsets from the centre and their length, eight at a time (as polarOffsets16).
MP_DISTORT_AVX2 inline __m256 polarOffsets8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* dx, __m256* dy) {
    *dx = wSub(x, MP_V8(c.f[CX]));
    *dy = wSub(y, MP_V8(c.f[CY]));
    // As in polarOffsets16, dx and dy must be written before the caller asks for the angle, so
    // this call comes first in the angle8 methods.
    return _mm256_sqrt_ps(wAdd(wMul(*dx, *dx), wMul(*dy, *dy)));
}

// The turned position of the rotations (as turnedBy16), eight at a time.
MP_DISTORT_AVX2 inline void turnedBy8(const MP_FilterJobContext& c, __m256 len, __m256 sinA, __m256 cosA, __m256* sx,
                                      __m256* sy) {
    *sx = wSub(MP_V8(c.f[CX]), wMul(len, sinA));
    *sy = wAdd(wMul(len, cosA), MP_V8(c.f[CY]));
}

// The turned position (c - len sin a, len cos a + c) of the rotations, sixteen at a time.
MP_DISTORT_AVX512 inline void turnedBy16(const MP_FilterJobContext& c, __m512 len, __m512 sinA, __m512 cosA, __m512* sx,
                                         __m512* sy) {
    *sx = vSub(MP_V(c.f[CX]), vMul(len, sinA));
    *sy = vAdd(vMul(len, cosA), MP_V(c.f[CY]));
}

// Entries [from, to) of the turns' sine tables, sixteen at a time: the argument of each entry by
// the scalar worker's float operations (the indexes are exact as floats), its sinf by
// MP_SinCosLanes16; the entries of an unfinished sixteen by the library.
template <bool Rotation>
MP_DISTORT_AVX512 void sineTableLanes(u32 from, u32 to) {
    // The lane indexes are added to the block's first index, so one block holds the arguments of
    // sixteen neighbouring entries.
    const __m512 lanes = MP_LaneIndexPs();
    u32 i = from;
    // A block runs only if it fits whole. From 0 to 40 the blocks start at 0 and 16, and entries
    // 32 to 39 are left for the loop below; nothing is written at or past to.
    for (; i + 16 <= to; i += 16) {
        const __m512 k = vAdd(MP_V((float)i), lanes);
        // The rotation step is about 2 pi / 65535, so entry 65535 lands on about one whole turn.
        // The other table multiplies in three rounded steps, and merging them into one constant
        // could change the last bits of an argument.
        const __m512 a = Rotation ? vMul(k, MP_V(9.5875264e-5f))
                                  : vMul(vMul(vMul(k, MP_V(MP_SAMPLE_SCALE)), MP_V(2.0f)), MP_V(kPi));
        _mm512_storeu_ps(MP_ValueTable + i, MP_SinCosLanes16(a, false));
    }
    // At most fifteen entries are left here. Jobs may split the table anywhere, as the caller
    // takes the lanes only where they agree with sinf, so an entry does not depend on which loop
    // wrote it.
    for (; i < to; ++i)
        MP_ValueTable[i] = sinf(Rotation ? (float)i * 9.5875264e-5f : (((float)i * MP_SAMPLE_SCALE) * 2.0f) * kPi);
}

}  // namespace

// The sine tables of MP_RotateSineTableWorker and MP_SineTableWorker with sixteen entries at a
// time where the lanes give the library's sinf bits.
template <bool Rotation>
void MP_TurnSineTableWorker(TaskFuncParams job) {
    // The job's row range counts table entries here, not image rows. The upper bound is cut to
    // 65536 entries on the lane path; the fallback workers get the job unchanged.
    if (MP_SimdLevelInUse() == MP_SimdLevel::AVX512 && MP_SinCosLanesMatchLibrary()) {
        sineTableLanes<Rotation>(job.ystart, std::min(job.yend, 65536u));
        return;
    }
    if constexpr (Rotation) MP_RotateSineTableWorker(job);
    else MP_SineTableWorker(job);
}
// The template body is in this source file, so other translation units can link to the two
// variants only because they are instantiated here.
template void MP_TurnSineTableWorker<true>(TaskFuncParams);
template void MP_TurnSineTableWorker<false>(TaskFuncParams);

namespace {

// The slot holds the centre as fractions of the frame: 0.5 at a width of 4000 gives 2000 pixels.
// It is worked out from the size of this run, so a preview and a full-size run share the same
// relative centre.
void readCentre(MP_FilterJobContext& c, const Params* p, int slot) {
    c.f[CX] = (float)c.width * p->p[slot][0];
    c.f[CY] = (float)c.height * p->p[slot][1];
}

// Rotation with twist and zoom about the centre.
struct Rotate : MP_DistortDefaults {
    // The sliders are in slots 0 to 2 and the centre in slot 3, which puts the blend combo at 4
    // and the regions at 5. MP_RunRowDistortion reads both constants, so they must move together
    // with the parameter layout.
    static constexpr int comboSlot = 4, regionSlot = 5;
    // Its rows read the source along a slant: a band is worked in strips of 64 columns (at 8 and
    // 30 degrees 1.3x as fast as whole rows, at 80 about the same; the horizon's turns of a few
    // degrees and the twirl gain nothing from it).
    static constexpr int stripColumns = 64;
    // Runs once per run, before the context is published to the workers. Whatever map and its lane
    // versions read from c.f and c.i has to be set here.
    static int prepare(MP_FilterJobContext& c, Params* p) {
        // The neutral slider 0.5 gives (1 - 0.5 - 0.75) * 2 pi, a quarter turn back. A pixel 10 to
        // the right of the centre then has the angle -pi/2, whose sine is -1 and cosine 0, so it
        // reads from 10 to the right again. The whole slider range covers one turn.
        c.f[ANGLE] = (1.0f - p->p[0][0] - 0.75f) * 2.0f * kPi;
        // Radians per pixel of length, 0 at slider 0.5 and 0.005 at slider 0 with a scaling factor
        // of 1. A factor of 0.5 doubles it, so a length half as long in the preview turns by the
        // same angle. The factor must not be 0.
        c.f[TWIST] = (1.0f - p->p[1][0] - 0.5f) * 0.01f / p->previewscalingfactor;
        // The mapping runs from destination to source, so magnifying means reading nearer to the
        // centre: slider 1 gives 0.5 and an image twice as large. Slider -1 would divide by zero.
        c.f[IZOOM] = 1.0f / (p->p[2][0] + 1.0f);
        readCentre(c, p, 3);
        readAtanLanes(c);
        // The lookups of this run read the table filled here. Horizon and Twirl fill the other
        // variant, so the table cannot be kept from one kind of turn to the next. A failure is
        // returned as it is, and MP_RunRowDistortion then stops before any row has run.
        return MP_FillSineTable(MP_TurnSineTableWorker<true>, std::min(16, MP_UI_GetThreadCount()));
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float dx = x - c.f[CX], dy = y - c.f[CY];
        // The factor 0.9995 draws the sampling position slightly towards the centre: a length of
        // 1000 becomes 999.5.
        const float len = sqrtf(dx * dx + dy * dy) * c.f[IZOOM] * 0.9995f;
        // The twist grows with the length after the zoom, so zooming in also weakens the twist at
        // a given destination pixel. The sum can be negative or exceed one turn, and the lookups
        // have to cope with both.
        const float a = atan2f(dy, dx) + c.f[ANGLE] + len * c.f[TWIST];
        *sx = c.f[CX] - len * MP_SinLookup(a);
        *sy = len * MP_CosLookup(a) + c.f[CY];
    }
    // The length and the angle of map, sixteen at a time, and the turn by the angle's sine and cosine.
    MP_DISTORT_AVX512 static void angle16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* len, __m512* a) {
        // polarOffsets16 fills these, so the length has to be computed before the angle. The sine
        // and cosine are taken between angle16 and turn16, which is why the mapping is cut in two
        // at this point.
        __m512 dx, dy;
        *len = vMul(vMul(polarOffsets16(c, x, y, &dx, &dy), MP_V(c.f[IZOOM])), MP_V(0.9995f));
        *a = vAdd(vAdd(polarAngle16(c, dy, dx), MP_V(c.f[ANGLE])), vMul(*len, MP_V(c.f[TWIST])));
    }
    MP_DISTORT_AVX512 static void turn16(const MP_FilterJobContext& c, __m512 len, __m512 sinA, __m512 cosA, __m512* sx,
                                         __m512* sy) {
        turnedBy16(c, len, sinA, cosA, sx, sy);
    }
    // Follows angle16 step by step, but hands the eight-lane flag to the arctangent; ATAN_LANES
    // would be the wrong one here.
    MP_DISTORT_AVX2 static void angle8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* len, __m256* a) {
        __m256 dx, dy;
        *len = wMul(wMul(polarOffsets8(c, x, y, &dx, &dy), MP_V8(c.f[IZOOM])), MP_V8(0.9995f));
        *a = wAdd(wAdd(MP_Atan2LanesExact8(dy, dx, c.i[ATAN_LANES8]), MP_V8(c.f[ANGLE])), wMul(*len, MP_V8(c.f[TWIST])));
    }
    MP_DISTORT_AVX2 static void turn8(const MP_FilterJobContext& c, __m256 len, __m256 sinA, __m256 cosA, __m256* sx,
                                      __m256* sy) {
        turnedBy8(c, len, sinA, cosA, sx, sy);
    }
};

// Horizon levelling: a turn of at most ten degrees.
struct Horizon : MP_DistortDefaults {
    // With one slider fewer than Rotate, the centre is in slot 2, and the combo and the regions
    // each move down by one.
    static constexpr int comboSlot = 3, regionSlot = 4;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        // Dividing by 18 limits the turn: slider 1 gives 0.5 / 18 = 0.0278 of a turn, which is 10
        // degrees, and slider 0 gives the same the other way.
        const float delta = (p->p[0][0] - 0.5f) / 18.0f;
        // At delta 0 this is 0.75 of a turn, the same direction as Rotate's neutral quarter turn
        // back. The terms are added in this order and rounded one by one, so simplifying the sum
        // may move the angle by a last bit.
        c.f[ANGLE] = (1.0f - delta + 0.5f - 0.75f) * 2.0f * kPi;
        c.f[IZOOM] = 1.0f / (p->p[1][0] + 1.0f);
        readCentre(c, p, 2);
        readAtanLanes(c);
        // TWIST is not set by this prepare, so the Horizon mappings must not read it; the context
        // starts zeroed.
        return MP_FillSineTable(MP_TurnSineTableWorker<false>);
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float dx = x - c.f[CX], dy = y - c.f[CY];
        const float len = sqrtf(dx * dx + dy * dy) * c.f[IZOOM] * 0.9995f;
        // atan2f gives -pi to pi, so with the offset of about 1.5 pi the angle runs from about 0.5
        // pi to 2.5 pi, past the end of one turn.
        const float a = atan2f(dy, dx) + c.f[ANGLE];
        *sx = c.f[CX] - len * MP_SinLookup(a);
        *sy = len * MP_CosLookup(a) + c.f[CY];
    }
    // The same two steps as in Rotate without the twist term, so the angle here does not depend on
    // the length.
    MP_DISTORT_AVX512 static void angle16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* len, __m512* a) {
        __m512 dx, dy;
        *len = vMul(vMul(polarOffsets16(c, x, y, &dx, &dy), MP_V(c.f[IZOOM])), MP_V(0.9995f));
        *a = vAdd(polarAngle16(c, dy, dx), MP_V(c.f[ANGLE]));
    }
    MP_DISTORT_AVX512 static void turn16(const MP_FilterJobContext& c, __m512 len, __m512 sinA, __m512 cosA, __m512* sx,
                                         __m512* sy) {
        turnedBy16(c, len, sinA, cosA, sx, sy);
    }
    MP_DISTORT_AVX2 static void angle8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* len, __m256* a) {
        __m256 dx, dy;
        *len = wMul(wMul(polarOffsets8(c, x, y, &dx, &dy), MP_V8(c.f[IZOOM])), MP_V8(0.9995f));
        *a = wAdd(MP_Atan2LanesExact8(dy, dx, c.i[ATAN_LANES8]), MP_V8(c.f[ANGLE]));
    }
    MP_DISTORT_AVX2 static void turn8(const MP_FilterJobContext& c, __m256 len, __m256 sinA, __m256 cosA, __m256* sx,
                                      __m256* sy) {
        turnedBy8(c, len, sinA, cosA, sx, sy);
    }
};

// Twirl: a twist that fades out towards the edge of a disc.
struct Twirl : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        // The small addition keeps the disc from vanishing at slider 0: a shorter side of 1000
        // then still gives a radius of 0.5, and slider 1 gives 500.5.
        c.f[SIZE] = p->p[0][0] + 0.001f;
        c.f[TWIST] = (1.0f - p->p[1][0] - 0.5f) * 0.01f / p->previewscalingfactor;
        c.f[IZOOM] = 1.0f / (p->p[2][0] + 1.0f);
        readCentre(c, p, 3);
        // The disc's radius in pixels, taken from the shorter side so that the disc stays round.
        // It uses SIZE, so it must come after that is set, and index 6 is the first one free
        // behind CY.
        c.f[6] = (float)std::min(c.width, c.height) * c.f[SIZE] * 0.5f;
        readAtanLanes(c);
        return MP_FillSineTable(MP_TurnSineTableWorker<false>);
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float dx = x - c.f[CX], dy = y - c.f[CY];
        // The distance stays unzoomed until the very end, unlike in Rotate. The disc is therefore
        // measured in destination pixels and keeps its size when the zoom slider moves.
        const float d = sqrtf(dx * dx + dy * dy);
        const float R = c.f[6];
        float a = atan2f(dy, dx) - 1.5707964f;
        // The test is strict, and at d = R the added angle would be 0 anyway, so the twist meets
        // the untouched outside without a step.
        if (d < R) {
            const float t = 1.0f - d / R;
            // The square makes the twist fade out smoothly. With R = 500, d = 250 and a twist of
            // 0.005, t is 0.5 and the added angle is 250 * 0.005 * 0.25 = 0.3125 radians.
            a = a + d * c.f[TWIST] * (t * t);
        }
        // Zoom and shrink are multiplied together first and then applied once to each coordinate.
        // turn16 and turn8 form the same product, so they round alike.
        const float f = c.f[IZOOM] * 0.9995f;
        *sy = d * MP_CosLookup(a) * f + c.f[CY];
        *sx = -(d * MP_SinLookup(a)) * f + c.f[CX];
    }
    MP_DISTORT_AVX512 static void angle16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* d, __m512* a) {
        __m512 dx, dy;
        *d = polarOffsets16(c, x, y, &dx, &dy);
        const float R = c.f[6];
        *a = vSub(polarAngle16(c, dy, dx), MP_V(1.5707964f));
        // An ordered comparison is false for a NaN, just as d < R is in map, so such a lane gets
        // no twist.
        const __mmask16 inner = _mm512_cmp_ps_mask(*d, MP_V(R), _CMP_LT_OQ);
        // Blocks wholly outside the disc skip the division. In a block across the edge the term is
        // computed for the outer lanes too, but the masked add leaves their angle alone.
        if (inner) {
            const __m512 t = vSub(MP_V(1.0f), vDiv(*d, MP_V(R)));
            *a = _mm512_mask_add_ps(*a, inner, *a, vMul(vMul(*d, MP_V(c.f[TWIST])), vMul(t, t)));
        }
    }
    MP_DISTORT_AVX512 static void turn16(const MP_FilterJobContext& c, __m512 d, __m512 sinA, __m512 cosA, __m512* sx,
                                         __m512* sy) {
        const __m512 f = MP_V(c.f[IZOOM] * 0.9995f);
        *sy = vAdd(vMul(vMul(d, cosA), f), MP_V(c.f[CY]));
        *sx = vAdd(vMul(vSub(_mm512_setzero_ps(), vMul(d, sinA)), f), MP_V(c.f[CX]));
    }
    MP_DISTORT_AVX2 static void angle8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* d, __m256* a) {
        __m256 dx, dy;
        *d = polarOffsets8(c, x, y, &dx, &dy);
        const float R = c.f[6];
        *a = wSub(MP_Atan2LanesExact8(dy, dx, c.i[ATAN_LANES8]), MP_V8(1.5707964f));
        const __m256 inner = _mm256_cmp_ps(*d, MP_V8(R), _CMP_LT_OQ);
        // The comparison sets whole lanes to ones or zeros, and this tests their sign bits: the
        // branch is skipped if no lane lies inside. The blend below picks by the same bits.
        if (!_mm256_testz_ps(inner, inner)) {
            const __m256 t = wSub(MP_V8(1.0f), _mm256_div_ps(*d, MP_V8(R)));
            *a = _mm256_blendv_ps(*a, wAdd(*a, wMul(wMul(*d, MP_V8(c.f[TWIST])), wMul(t, t))), inner);
        }
    }
    MP_DISTORT_AVX2 static void turn8(const MP_FilterJobContext& c, __m256 d, __m256 sinA, __m256 cosA, __m256* sx,
                                      __m256* sy) {
        // In sx below, the xor with -0.0f flips only the sign bit, which is what the unary minus
        // in map does, zeros included.
        const __m256 f = MP_V8(c.f[IZOOM] * 0.9995f);
        *sy = wAdd(wMul(wMul(d, cosA), f), MP_V8(c.f[CY]));
        *sx = wAdd(wMul(_mm256_xor_ps(wMul(d, sinA), MP_V8(-0.0f)), f), MP_V8(c.f[CX]));
    }
};

// Planar scalars.
enum { KH, KV, IZ, PCX, PCY, K0 = 0, K1, K2, K3 };

// Fills indexes 0 to 4 of c.f, which leaves 5 and up to the mapping. The two slopes are passed in
// because the mappings differ in which slider feeds which axis and with what sign; the zoom is
// read from slot 2 and the centre from slot 3.
void readPlanar(MP_FilterJobContext& c, const Params* p, float kh, float kv) {
    c.f[KH] = kh;
    c.f[KV] = kv;
    c.f[IZ] = 1.0f / (p->p[2][0] + 1.0f);
    c.f[PCX] = (float)c.width * p->p[3][0];
    c.f[PCY] = (float)c.height * p->p[3][1];
}

// Slants the image along both axes about the centre: the horizontal shift grows with the distance
// from the centre row, the vertical one with the distance from the centre column.
struct Scissor : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        // Both sliders are neutral at 0.5. The second is reversed, so raising it lowers KV, while
        // raising the first raises KH.
        readPlanar(c, p, p->p[0][0] - 0.5f, 1.0f - p->p[1][0] - 0.5f);
        // The side ratios make a slope mean the same share of either side. At 3000 x 2000 with KH
        // = 0.5, a row 1000 below the centre shifts by 1000 * 1.5 * 0.5 = 750, a quarter of the
        // width; likewise a column 1500 off the centre shifts by 500, a quarter of the height.
        c.f[5] = (float)c.width / (float)c.height;
        c.f[6] = (float)c.height / (float)c.width;
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        // Both coordinates use the original dx and dy. Feeding the new sx into sy would turn this
        // into two slants in sequence, which is another mapping.
        const float dx = x - c.f[PCX], dy = y - c.f[PCY];
        *sx = (dx + dy * c.f[5] * c.f[KH]) * c.f[IZ] + c.f[PCX];
        *sy = (dx * c.f[6] * c.f[KV] + dy) * c.f[IZ] + c.f[PCY];
    }
    MP_DISTORT_AVX512 static bool map16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* sx, __m512* sy) {
        // The nesting follows map from left to right, dy times the ratio first and then times the
        // slope, to round in the same places.
        const __m512 dx = vSub(x, MP_V(c.f[PCX])), dy = vSub(y, MP_V(c.f[PCY])), iz = MP_V(c.f[IZ]);
        *sx = vAdd(vMul(vAdd(dx, vMul(vMul(dy, MP_V(c.f[5])), MP_V(c.f[KH]))), iz), MP_V(c.f[PCX]));
        *sy = vAdd(vMul(vAdd(vMul(vMul(dx, MP_V(c.f[6])), MP_V(c.f[KV])), dy), iz), MP_V(c.f[PCY]));
        return true;
    }
    MP_DISTORT_AVX2 static bool map8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* sx, __m256* sy) {
        const __m256 dx = wSub(x, MP_V8(c.f[PCX])), dy = wSub(y, MP_V8(c.f[PCY])), iz = MP_V8(c.f[IZ]);
        *sx = wAdd(wMul(wAdd(dx, wMul(wMul(dy, MP_V8(c.f[5])), MP_V8(c.f[KH]))), iz), MP_V8(c.f[PCX]));
        *sy = wAdd(wMul(wAdd(wMul(wMul(dx, MP_V8(c.f[6])), MP_V8(c.f[KV])), dy), iz), MP_V8(c.f[PCY]));
        return true;
    }
};

// sx depends on x alone, sy on y alone.
struct Stretch : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    // The driver below works out the column blocks once per run on the strength of this promise. A
    // term in y added to sx, or one in x added to sy, would break it.
    static constexpr bool separable = true;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        // Both sliders are reversed: slider 0 gives a slope of 0.5 and slider 1 gives -0.5.
        readPlanar(c, p, 1.0f - p->p[0][0] - 0.5f, 1.0f - p->p[1][0] - 0.5f);
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        // The offset is scaled by 1 + slope: 100 pixels with a slope of 0.5 read 150 away, so the
        // image shrinks along that axis, and with -0.5 they read 50 away and it widens.
        const float dx = x - c.f[PCX], dy = y - c.f[PCY];
        *sx = (dx * c.f[KH] + dx) * c.f[IZ] + c.f[PCX];
        *sy = (dy * c.f[KV] + dy) * c.f[IZ] + c.f[PCY];
    }
    MP_DISTORT_AVX512 static bool map16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* sx, __m512* sy) {
        const __m512 dx = vSub(x, MP_V(c.f[PCX])), dy = vSub(y, MP_V(c.f[PCY])), iz = MP_V(c.f[IZ]);
        *sx = vAdd(vMul(vAdd(vMul(dx, MP_V(c.f[KH])), dx), iz), MP_V(c.f[PCX]));
        *sy = vAdd(vMul(vAdd(vMul(dy, MP_V(c.f[KV])), dy), iz), MP_V(c.f[PCY]));
        return true;
    }
    MP_DISTORT_AVX2 static bool map8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* sx, __m256* sy) {
        const __m256 dx = wSub(x, MP_V8(c.f[PCX])), dy = wSub(y, MP_V8(c.f[PCY])), iz = MP_V8(c.f[IZ]);
        *sx = wAdd(wMul(wAdd(wMul(dx, MP_V8(c.f[KH])), dx), iz), MP_V8(c.f[PCX]));
        *sy = wAdd(wMul(wAdd(wMul(dy, MP_V8(c.f[KV])), dy), iz), MP_V8(c.f[PCY]));
        return true;
    }
};

// Shrinks the subject into a black frame.
struct AddFrame : MP_DistortDefaults {
    static constexpr int comboSlot = 2, regionSlot = 3;
    static constexpr bool separable = true;  // sx depends on x alone, sy on y alone
    static int prepare(MP_FilterJobContext& c, Params* p) {
        // The size of the subject runs from 0.5 at slider 0 to 1 at slider 1, so the reciprocal
        // below divides by at least 0.5 within that range.
        const float zoom = p->p[0][0] * 0.5f + 0.5f;
        // At slider 0 this is 1.999: with a width of 1000 and the centre at 500, column 0 reads
        // from -499.5, outside the source, which is where the frame shows. At slider 1 column 0
        // reads from 0.25 and stays inside.
        c.f[IZ] = (1.0f / zoom) * 0.9995f;
        // Sets its own scalars instead of calling readPlanar because the slots differ: the centre
        // is in slot 1 here. KH and KV stay at zero and are not used.
        c.f[PCX] = (float)c.width * p->p[1][0];
        c.f[PCY] = (float)c.height * p->p[1][1];
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        *sx = (x - c.f[PCX]) * c.f[IZ] + c.f[PCX];
        *sy = (y - c.f[PCY]) * c.f[IZ] + c.f[PCY];
    }
    MP_DISTORT_AVX512 static bool map16(const MP_FilterJobContext& c, __m512 x, __m512 y, __m512* sx, __m512* sy) {
        *sx = vAdd(vMul(vSub(x, MP_V(c.f[PCX])), MP_V(c.f[IZ])), MP_V(c.f[PCX]));
        *sy = vAdd(vMul(vSub(y, MP_V(c.f[PCY])), MP_V(c.f[IZ])), MP_V(c.f[PCY]));
        return true;
    }
    MP_DISTORT_AVX2 static bool map8(const MP_FilterJobContext& c, __m256 x, __m256 y, __m256* sx, __m256* sy) {
        *sx = wAdd(wMul(wSub(x, MP_V8(c.f[PCX])), MP_V8(c.f[IZ])), MP_V8(c.f[PCX]));
        *sy = wAdd(wMul(wSub(y, MP_V8(c.f[PCY])), MP_V8(c.f[IZ])), MP_V8(c.f[PCY]));
        return true;
    }
};

// Tilts the image in two logarithmic steps about the centre: first by the row, then by the column
// that the first step yields. A slope of 0 makes the logarithm 0 and its step does nothing.
struct Perspective : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        // The sliders cross over: slot 1 gives the horizontal slope and slot 0 the vertical one,
        // both with the sign turned.
        readPlanar(c, p, -(p->p[1][0] - 0.5f), -(p->p[0][0] - 0.5f));
        c.f[5] = 1.0f / (float)c.height;
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float cx = c.f[PCX], cy = c.f[PCY];
        const float yz = (y - cy) * c.f[IZ] + cy;
        const float ey = yz - cy;
        // With a height of 2000, a row 1000 below the centre and KV = 0.5, the argument is 1.25
        // and a is about 0.223, so offsets on that row shrink by some 22 percent. The argument has
        // to stay above 0 for the logarithm to be finite.
        const float a = logf(ey * (c.f[5] * c.f[KV]) + 1.0f);
        const float xz = (x - cx) * c.f[IZ] + cx;
        const float x1 = xz - (xz - cx) * a;
        // Uses x1 and not x, so the row step must be finished first. The width is divided by here
        // rather than multiplied as a reciprocal, and the lane versions divide too.
        const float b = logf((x1 - cx) * c.f[KH] / (float)c.width + 1.0f);
        *sx = x1 - (x1 - cx) * b;
        // The vertical position takes both steps as well: the row's logarithm, then the column's.
        const float y1 = yz - ey * a;
        *sy = y1 - (y1 - cy) * b;
    }
    // The row's terms once a row (its logarithm a, y1 and y1 - cy), the column's logarithm lane
    // by lane.
    struct Row {
        float a, y1, y1c;
    };
    // Needs only y, so one logarithm serves a whole row. The operations repeat those of map; a
    // change to one must be made to the other.
    static Row row16(const MP_FilterJobContext& c, float y) {
        const float cy = c.f[PCY];
        const float yz = (y - cy) * c.f[IZ] + cy;
        const float ey = yz - cy;
        const float a = logf(ey * (c.f[5] * c.f[KV]) + 1.0f);
        const float y1 = yz - ey * a;
        return {a, y1, y1 - cy};
    }
    MP_DISTORT_AVX512 static bool map16(const MP_FilterJobContext& c, const Row& row, __m512 x, __m512, __m512* sx,
                                        __m512* sy) {
        // The y lanes are not used, as row carries what depends on them. The row passed in must
        // therefore belong to the same y as the block.
        const __m512 vcx = MP_V(c.f[PCX]);
        const __m512 xz = vAdd(vMul(vSub(x, vcx), MP_V(c.f[IZ])), vcx);
        const __m512 x1 = vSub(xz, vMul(vSub(xz, vcx), MP_V(row.a)));
        const __m512 b = MP_LogLanesExact16(
            vAdd(vDiv(vMul(vSub(x1, vcx), MP_V(c.f[KH])), MP_V((float)c.width)), MP_V(1.0f)));
        *sx = vSub(x1, vMul(vSub(x1, vcx), b));
        *sy = vSub(MP_V(row.y1), vMul(MP_V(row.y1c), b));
        return true;
    }
    // The same for eight positions, the logarithm by the library lane by lane.
    MP_DISTORT_AVX2 static bool map8(const MP_FilterJobContext& c, const Row& row, __m256 x, __m256, __m256* sx,
                                     __m256* sy) {
        const __m256 vcx = MP_V8(c.f[PCX]);
        const __m256 xz = wAdd(wMul(wSub(x, vcx), MP_V8(c.f[IZ])), vcx);
        const __m256 x1 = wSub(xz, wMul(wSub(xz, vcx), MP_V8(row.a)));
        // The aligned store and load around the loop need an address divisible by 32 and may fault
        // without it.
        alignas(32) float v[8];
        _mm256_store_ps(v, wAdd(_mm256_div_ps(wMul(wSub(x1, vcx), MP_V8(c.f[KH])), MP_V8((float)c.width)), MP_V8(1.0f)));
        for (float& e : v) e = logf(e);
        const __m256 b = _mm256_load_ps(v);
        *sx = wSub(x1, wMul(wSub(x1, vcx), b));
        *sy = wSub(MP_V8(row.y1), wMul(MP_V8(row.y1c), b));
        return true;
    }
};

// Keystone correction: four sliders applied one after the other.
struct Trapez : MP_DistortDefaults {
    static constexpr int comboSlot = 4, regionSlot = 5;
    static int prepare(MP_FilterJobContext& c, Params* p) {
        // Spreads 0 to 1 over -1 to 1, and exactly 0.5 becomes exactly 0, which skips the step. K0
        // to K3 share indexes 0 to 3 with the planar scalars; that works because Trapez does not
        // call readPlanar.
        for (int k = 0; k < 4; ++k) c.f[K0 + k] = (p->p[k][0] - 0.5f) * 2.0f;
        c.f[4] = 1.0f / (float)c.width;
        c.f[5] = 1.0f / (float)c.height;
        return MP_SUCCESS;
    }
    static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy) {
        const float W = (float)c.width, H = (float)c.height, iW = c.f[4], iH = c.f[5];
        const float k0 = c.f[K0], k1 = c.f[K1], k2 = c.f[K2], k3 = c.f[K3];
        float X = x, Y = y;
        if (k0 < 0.0f) {
            const float s = -k0;
            // Moves rows towards the top without moving the ends: at s = 1, 0 stays 0 and H stays
            // H, but H / 2 goes to a third of H. Smaller s blends this with the unmoved Y.
            Y = (2.0f / (2.0f - Y * iH) - 1.0f) * s * H + (1.0f - s) * Y;
            // The inset at either side, computed from the Y just moved, so the order matters. At s
            // = 1 and a width of 4000 it is 1000 in the top row, which then reads columns 1000 to
            // 3000, and 0 in the bottom row.
            const float t = (1.0f - Y * iH) * W * 0.25f * s;
            X = (W - t - t) * X * iW + t;
        } else if (k0 > 0.0f) {
            // The mirrored case: H / 2 goes to two thirds of H, and the inset is 0 at the top and
            // grows towards the bottom.
            Y = (1.0f - (2.0f / (Y * iH + 1.0f) - 1.0f)) * k0 * H + (1.0f - k0) * Y;
            const float t = W * 0.25f * k0 * Y * iH;
            X = (W - t - t) * X * iW + t;
        }
        // The same step with the axes exchanged, working on the X and Y that the first slider
        // left. The inset is now a share of the height and depends on the column.
        if (k1 < 0.0f) {
            const float s = -k1;
            X = (2.0f / (2.0f - X * iW) - 1.0f) * s * W + (1.0f - s) * X;
            const float t = (1.0f - X * iW) * H * 0.25f * s;
            Y = (H - t - t) * Y * iH + t;
        } else if (k1 > 0.0f) {
            X = (1.0f - (2.0f / (X * iW + 1.0f) - 1.0f)) * k1 * W + (1.0f - k1) * X;
            const float t = H * 0.25f * k1 * X * iW;
            Y = (H - t - t) * Y * iH + t;
        }
        // Plain scaling with one edge held: k2 = -1 keeps the bottom edge and reads only the lower
        // half, k2 = 1 keeps the top edge and reads the upper half.
        if (k2 < 0.0f) Y = H - (1.0f - (-k2) * 0.5f) * (H - Y);
        else if (k2 > 0.0f) Y = Y * (1.0f - k2 * 0.5f);
        // As above for the columns: a negative slider holds the right edge, a positive one the
        // left.
        if (k3 < 0.0f) X = W - (1.0f - (-k3) * 0.5f) * (W - X);
        else if (k3 > 0.0f) X = X * (1.0f - k3 * 0.5f);
        *sx = X;
        *sy = Y;
    }
    // One keystone step along the coordinate A (size S, reciprocal iS) that moves B (size T,
    // reciprocal iT) by the slider k, sixteen at a time.
    MP_DISTORT_AVX512 static void keystone16(float k, float S, float iS, float T, float iT, __m512* A, __m512* B) {
        const __m512 one = MP_V(1.0f), two = MP_V(2.0f);
        __m512 t;
        // One slider value holds for the whole image, so the branch is taken for the block and not
        // lane by lane. *A is overwritten first, and t is then taken from the new value, as in
        // map.
        if (k < 0.0f) {
            const float s = -k;
            *A = vAdd(vMul(vMul(vSub(vDiv(two, vSub(two, vMul(*A, MP_V(iS)))), one), MP_V(s)), MP_V(S)),
                      vMul(MP_V(1.0f - s), *A));
            t = vMul(vMul(vMul(vSub(one, vMul(*A, MP_V(iS))), MP_V(T)), MP_V(0.25f)), MP_V(s));
        } else if (k > 0.0f) {
            *A = vAdd(vMul(vMul(vSub(one, vSub(vDiv(two, vAdd(vMul(*A, MP_V(iS)), one)), one)), MP_V(k)), MP_V(S)),
                      vMul(MP_V(1.0f - k), *A));
            // T * 0.25f * k can be a scalar product because map multiplies these three first as
            // well; the lanes join in at the same place.
            t = vMul(vMul(MP_V(T * 0.25f * k), *A), MP_V(iS));
        } else {
            // A slider of 0 leaves A and B untouched. This return is also what keeps t from being
            // read without a value.
            return;
        }
        *B = vAdd(vMul(vMul(vSub(vSub(MP_V(T), t), t), *B), MP_V(iT)), t);
    }
    // keystone16 for eight lanes.
    MP_DISTORT_AVX2 static void keystone8(float k, float S, float iS, float T, float iT, __m256* A, __m256* B) {
        const __m256 one = MP_V8(1.0f), two = MP_V8(2.0f);
        __m256 t;
        if (k < 0.0f) {
            const float s = -k;
            *A = wAdd(wMul(wMul(wSub(_mm256_div_ps(two, wSub(two, wMul(*A, MP_V8(iS)))), one), MP_V8(s)), MP_V8(S)),
                      wMul(MP_V8(1.0f - s), *A));
            t = wMul(wMul(wMul(wSub(one, wMul(*A, MP_V8(iS))), MP_V8(T)), MP_V8(0.25f)), MP_V8(s));
        } else if (k > 0.0f) {
            *A = wAdd(wMul(wMul(wSub(one, wSub(_mm256_div_ps(two, wAdd(wMul(*A, MP_V8(iS)), one)), one)), MP_V8(k)),
                           MP_V8(S)),
                      wMul(MP_V8(1.0f - k), *A));
            t = wMul(wMul(MP_V8(T * 0.25f * k), *A), MP_V8(iS));
        } else {
            // Here too the neutral slider must leave before t is used.
            return;
        }
        *B = wAdd(wMul(wMul(wSub(wSub(MP_V8(T), t), t), *B), MP_V8(iT)), t);
    }
    // The first slider's step moves a row's Y by an amount of the row alone and gives X as
    // (W - t - t) x iW + t with t of the row alone: Y, W - t - t and t once a row (as map computes
    // them), X lane by lane.
    struct Row {
        // span and t mean something only if moved is true. With moved false they are 0, and using
        // them would send every column to position 0.
        float Y, span, t;
        bool moved;
    };
    static Row row16(const MP_FilterJobContext& c, float y) {
        const float W = (float)c.width, H = (float)c.height, iH = c.f[5], k0 = c.f[K0];
        float Y = y, t;
        // The Y step and t repeat the first branch of map operation by operation; only the part
        // that needs X is left to the lanes.
        if (k0 < 0.0f) {
            const float s = -k0;
            Y = (2.0f / (2.0f - Y * iH) - 1.0f) * s * H + (1.0f - s) * Y;
            t = (1.0f - Y * iH) * W * 0.25f * s;
        } else if (k0 > 0.0f) {
            Y = (1.0f - (2.0f / (Y * iH + 1.0f) - 1.0f)) * k0 * H + (1.0f - k0) * Y;
            t = W * 0.25f * k0 * Y * iH;
        } else {
            return {Y, 0.0f, 0.0f, false};
        }
        // t is subtracted twice, as in map, instead of subtracting 2 * t.
        return {Y, W - t - t, t, true};
    }
    MP_DISTORT_AVX512 static bool map16(const MP_FilterJobContext& c, const Row& row, __m512 x, __m512 y, __m512* sx,
                                        __m512* sy) {
        const float W = (float)c.width, H = (float)c.height, iW = c.f[4], iH = c.f[5];
        const float k2 = c.f[K2], k3 = c.f[K3];
        __m512 X = x, Y = y;
        // Without a move by the first slider, the lanes keep the x and y they were given.
        if (row.moved) {
            Y = MP_V(row.Y);
            X = vAdd(vMul(vMul(MP_V(row.span), x), MP_V(iW)), MP_V(row.t));
        }
        // This step cannot be prepared per row: its inset depends on X, so Y differs from lane to
        // lane afterwards.
        keystone16(c.f[K1], W, iW, H, iH, &X, &Y);
        if (k2 < 0.0f) Y = vSub(MP_V(H), vMul(MP_V(1.0f - (-k2) * 0.5f), vSub(MP_V(H), Y)));
        else if (k2 > 0.0f) Y = vMul(Y, MP_V(1.0f - k2 * 0.5f));
        if (k3 < 0.0f) X = vSub(MP_V(W), vMul(MP_V(1.0f - (-k3) * 0.5f), vSub(MP_V(W), X)));
        else if (k3 > 0.0f) X = vMul(X, MP_V(1.0f - k3 * 0.5f));
        *sx = X;
        *sy = Y;
        return true;
    }
    MP_DISTORT_AVX2 static bool map8(const MP_FilterJobContext& c, const Row& row, __m256 x, __m256 y, __m256* sx,
                                     __m256* sy) {
        const float W = (float)c.width, H = (float)c.height, iW = c.f[4], iH = c.f[5];
        const float k2 = c.f[K2], k3 = c.f[K3];
        __m256 X = x, Y = y;
        if (row.moved) {
            Y = MP_V8(row.Y);
            X = wAdd(wMul(wMul(MP_V8(row.span), x), MP_V8(iW)), MP_V8(row.t));
        }
        // From here on Y may vary within the block, so the scaling below works on the lanes and
        // not on row.Y.
        keystone8(c.f[K1], W, iW, H, iH, &X, &Y);
        if (k2 < 0.0f) Y = wSub(MP_V8(H), wMul(MP_V8(1.0f - (-k2) * 0.5f), wSub(MP_V8(H), Y)));
        else if (k2 > 0.0f) Y = wMul(Y, MP_V8(1.0f - k2 * 0.5f));
        if (k3 < 0.0f) X = wSub(MP_V8(W), wMul(MP_V8(1.0f - (-k3) * 0.5f), wSub(MP_V8(W), X)));
        else if (k3 > 0.0f) X = wMul(X, MP_V8(1.0f - k3 * 0.5f));
        *sx = X;
        *sy = Y;
        return true;
    }
};

}  // namespace

#undef MP_V
#undef MP_V8

// Each mapping on its sixteen-lane row worker (the plain per-pixel one without AVX-512).
#define MP_DISTORTION_DRIVER(name, Map)                                                          \
    int name(int width, int height, u16* src, u16* dst, int, int, Params* params) {              \
        MP_EngineGuard guard;                                                                    \
        return MP_RunRowDistortion<Map>(width, height, src, dst, params, MP_DistortPlainWorkerWide<Map>); \
    }

// The guard lives until the driver returns, so it spans preparation, rows and the final copy. The
// two unnamed integers are ignored. No extra bytes are asked for, so Map::prepare is the only
// preparation specific to the mapping.
MP_DISTORTION_DRIVER(MP_calcPixelRotate, Rotate)
MP_DISTORTION_DRIVER(MP_calcPixelHorizon, Horizon)
MP_DISTORTION_DRIVER(MP_calcPixelTwirl, Twirl)
MP_DISTORTION_DRIVER(MP_calcPixelScissor, Scissor)

// The separable mappings with their column blocks worked out once per run.
#define MP_SEPARABLE_DISTORTION_DRIVER(name, Map)                                                              \
    int name(int width, int height, u16* src, u16* dst, int, int, Params* params) {                            \
        MP_EngineGuard guard;                                                                                  \
        return MP_RunRowDistortion<Map>(width, height, src, dst, params, MP_DistortSeparableWorker<Map>,        \
                                        MP_DistortColumnsBytes(width), MP_DistortPrepareColumns<Map>);         \
    }

MP_SEPARABLE_DISTORTION_DRIVER(MP_calcPixelStretch, Stretch)
MP_SEPARABLE_DISTORTION_DRIVER(MP_calcPixelAddFrame, AddFrame)
MP_DISTORTION_DRIVER(MP_calcPixelPerspective, Perspective)
MP_DISTORTION_DRIVER(MP_calcPixelTrapez, Trapez)
