// Local application regions: up to 32 elliptical regions per operator that add the filter's
// effect or take it away. A region is 8 floats of the operator's geometry slot p[slot][8i..8i+7]:
//   0 kind (0 none, 1 adds, 2 subtracts), 1 radius x, 2 radius y (fractions of width / height),
//   3 hardness 0..1, 4 shape 0..1, 5 strength 0..1, 6 centre x, 7 centre y (fractions).
// A driver prepares the slot once per run (MP_PrepareGeometrySets rewrites the values in place
// into pixel units and builds the engine's distance, falloff and row tables); its workers then
// read the weight of each pixel with MP_CalcGeometryMethodOpacity.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

#define MP_GEOMETRY_SHARPNESS_EXP 0.08f
#define MP_GEOMETRY_LOW_CLIPPING 0.0025f
#define MP_GEOMETRY_FALLOFF_SIZE 16384
// Fixed-point 1.0 of the distance terms.
#define MP_GEOMETRY_ONE 268435456

// Kinds of a region.
#define MP_GEOMETRY_NONE 0
#define MP_GEOMETRY_ADD 1
#define MP_GEOMETRY_SUB 2

// Prepares the regions of p[slot] for an image of width x height pixels: rewrites the values in
// place (a record must be prepared exactly once per run), fills geometry_addidx / addam,
// geometry_subidx / subam and geometry_needed of params and builds the tables on the worker
// pool. A slot outside 0..10 (such as -1, "no regions") leaves geometry_needed at 0.
// Returns MP_SUCCESS; MP_ZEROPOINTER for a null record, MP_NORESOLUTION for a size below 1 and
// MP_OUTOFMEMORY when the tables cannot be allocated (each with geometry_needed = 0 and the
// slot untouched); MP_ABORTED when the user's abort stopped the table passes.
[[nodiscard]] int MP_PrepareGeometrySets(int width, int height, int slot, Params* params);

// Weight 0..1 of pixel (x, y) after a preparation of the same record. 1 when geometry_needed of
// the record is 0. A pixel outside the prepared image, or a read after a failed preparation,
// counts as lying outside all regions. Any number of workers may call it at once.
float MP_CalcGeometryMethodOpacity(int x, int y, int width, int height, int slot,
                                   const Params* params);

// (1 - t) a + t b per channel, written into b; returns b.
inline float* MP_MixRGB(const float a[3], float b[3], float t) {
    const float s = 1.0f - t;
    const float r0 = s * a[0] + t * b[0];
    const float r1 = s * a[1] + t * b[1];
    const float r2 = s * a[2] + t * b[2];
    b[0] = r0;
    b[1] = r1;
    b[2] = r2;
    return b;
}

// Grows the distance tables (2 x max(width, height) terms per region) and the row lists (to
// height rows). Returns MP_SUCCESS or MP_OUTOFMEMORY (the tables are then freed).
[[nodiscard]] int MP_AllocGeometryTables(int width, int height);
// Frees the distance tables and the row lists; the falloff rows and their cache stay.
void MP_FreeGeometryTables();
