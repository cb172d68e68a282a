/*
 * Turns the geometric regions of a parameter record into tables, then answers per pixel how
 * strongly a method applies there. MP_PrepareGeometrySets converts the region values in place, so
 * the record needs fresh values before each call. It then fills falloff rows, distance terms and
 * row lists in that order and sets geometry_needed last. MP_CalcGeometryMethodOpacity combines
 * those tables with a few reads per region. The tables are shared state that describes the latest
 * preparation, and nothing here locks them.
 */
#include "core/mp_regions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"

namespace {

constexpr int kSets = MP_MAX_GEOMETRYSETS;
constexpr i32 kOne = MP_GEOMETRY_ONE;
constexpr i32 kOutside = 2 * MP_GEOMETRY_ONE;  // term of a pixel beyond the radius

// Falloff rows: one per region index, rebuilt only when (h, s, strength) change.
float g_falloff[kSets][MP_GEOMETRY_FALLOFF_SIZE];
// Holds the values as converted by MP_PrepareGeometrySets. Centre and radii are absent because a
// row depends on the normalised distance alone.
struct FalloffKey {
    bool valid;
    float h;
    float s;
    float strength;
};
FalloffKey g_falloffKey[kSets];

// Distance terms per region: entry 2x the x term of column x, entry 2y + 1 the y term of row y.
i32* g_dist[kSets];
int g_distCapacity[kSets];

// Per row: the adding and subtracting regions that reach the row (indices, count).
u8* g_rowAdd = nullptr;
u8* g_rowSub = nullptr;
i32* g_rowAddCount = nullptr;
i32* g_rowSubCount = nullptr;
int g_rowCapacity = 0;

// The image size of the last complete preparation; 0 while there is none.
int g_preparedWidth = 0;
int g_preparedHeight = 0;

// Job context of the table passes.
struct GeometryJobContext {
    int width;
    int height;
    int slot;
    Params* params;
    int rebuildCount;
    int rebuild[kSets];  // regions whose falloff row is rebuilt
    int presentCount;
    int present[kSets];  // regions of a non-zero kind
    bool panorama;
};
GeometryJobContext g_ctx;

// d is the distance along one axis in radii, and 2^28 stands for 1. The x and y terms are added
// later, so a region covers |x|^s + |y|^s < 1: an ellipse at s = 2, squarer for larger s. Beyond
// the radius the term 2 excludes the pixel by itself, and two such terms still fit an i32.
inline i32 distanceTerm(float d, float s) {
    if (d <= 1.0f) return (i32)(powf(d, s) * 268435456.0f);
    return (i32)(2.0f * 268435456.0f);
}

void falloffWorker(TaskFuncParams job) {
    const GeometryJobContext& c = *static_cast<const GeometryJobContext*>(job.context);
    for (int k = 0; k < c.rebuildCount; ++k) {
        const int i = c.rebuild[k];
        const float* set = &job.params->p[c.slot][8 * i];
        const float h = set[3];
        const float s = set[4];
        const float strength = set[5];
        const float inner = 1.0f / (MP_GEOMETRY_SHARPNESS_EXP * s + (1.0f - MP_GEOMETRY_SHARPNESS_EXP));
        float* row = g_falloff[i];
        for (u32 t = job.ystart; t < job.yend; ++t) {
            // The factor is about 1 / 16383, so entry 16383 stands for distance 1. The floor at 0
            // matters if rounding takes the power past 1, as powf of a negative base with a
            // fractional h is NaN.
            const float base = MP_MaxF(1.0f - powf((float)t * 6.103888e-05f, inner), 0.0f);
            row[t] = powf(base, h) * strength;
        }
    }
}

// x terms for the columns and y terms for the rows of the index range (both run over
// max(width, height) indices).
void termsWorker(TaskFuncParams job) {
    const GeometryJobContext& c = *static_cast<const GeometryJobContext*>(job.context);
    const float w = (float)c.width;
    for (int k = 0; k < c.presentCount; ++k) {
        const int i = c.present[k];
        const float* set = &job.params->p[c.slot][8 * i];
        const float rx = set[1], ry = set[2], s = set[4], cx = set[6], cy = set[7];
        i32* dist = g_dist[i];
        for (u32 n = job.ystart; n < job.yend; ++n) {
            if ((int)n < c.width) {
                const float x = (float)(int)n;
                float d;
                // In a panorama the left and right edges meet, so the nearest of three copies
                // counts: at width 1000 a centre at 10 is 20 pixels from column 990, not 980.
                if (c.panorama)
                    d = MP_MinF(MP_MinF(fabsf(x - w - cx), fabsf(x - cx)), fabsf(x + w - cx)) * rx;
                else
                    d = fabsf(x - cx) * rx;
                dist[2 * n] = distanceTerm(d, s);
            }
            if ((int)n < c.height) dist[2 * n + 1] = distanceTerm(fabsf((float)(int)n - cy) * ry, s);
        }
    }
}

void rowListWorker(TaskFuncParams job) {
    const Params* p = job.params;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        int na = 0;
        for (int k = 0; k < p->geometry_addam; ++k) {
            const int r = p->geometry_addidx[k];
            // The x term cannot lower the sum, so a region whose y term already reaches the limit
            // cannot touch this row.
            if (g_dist[r][2 * y + 1] < kOne) g_rowAdd[(size_t)y * kSets + na++] = (u8)r;
        }
        g_rowAddCount[y] = na;
        int ns = 0;
        for (int k = 0; k < p->geometry_subam; ++k) {
            const int r = p->geometry_subidx[k];
            if (g_dist[r][2 * y + 1] < kOne) g_rowSub[(size_t)y * kSets + ns++] = (u8)r;
        }
        g_rowSubCount[y] = ns;
    }
}

void freeRowLists() {
    std::free(g_rowAdd);
    std::free(g_rowSub);
    std::free(g_rowAddCount);
    std::free(g_rowSubCount);
    g_rowAdd = g_rowSub = nullptr;
    g_rowAddCount = g_rowSubCount = nullptr;
    g_rowCapacity = 0;
}

// Strongest falloff among the listed regions that cover pixel (x, y); -1 when none does.
inline float strongest(const u8* list, int count, int x, int y) {
    float best = -1.0f;
    for (int k = 0; k < count; ++k) {
        const i32* dist = g_dist[list[k]];
        const i32 tx = dist[2 * x];
        if (tx >= kOne) continue;
        const i32 t = tx + dist[2 * y + 1];
        // With both terms at 0.25 the sum is 2^27, and the shift by 14 selects entry 8192, the
        // middle of the row.
        if (t < kOne) best = MP_MaxF(best, g_falloff[list[k]][t >> 14]);
    }
    return best;
}

}  // namespace

int MP_AllocGeometryTables(int width, int height) {
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    const int m = MP_MaxI(width, height);
    for (int i = 0; i < kSets; ++i) {
        // Blocks only grow, and old contents may stay, because a preparation rewrites the terms of
        // the regions it uses.
        if (g_distCapacity[i] >= m && g_dist[i]) continue;
        std::free(g_dist[i]);
        g_dist[i] = static_cast<i32*>(std::calloc((size_t)2 * (size_t)m, sizeof(i32)));
        g_distCapacity[i] = g_dist[i] ? m : 0;
        if (!g_dist[i]) {
            // Failure releases the whole set and clears the prepared size, so no half-allocated
            // tables remain.
            MP_FreeGeometryTables();
            return MP_OUTOFMEMORY;
        }
    }
    if (height > g_rowCapacity || !g_rowAdd) {
        freeRowLists();
        g_rowAdd = static_cast<u8*>(std::calloc((size_t)height * kSets, 1));
        g_rowSub = static_cast<u8*>(std::calloc((size_t)height * kSets, 1));
        g_rowAddCount = static_cast<i32*>(std::calloc((size_t)height, sizeof(i32)));
        g_rowSubCount = static_cast<i32*>(std::calloc((size_t)height, sizeof(i32)));
        if (!g_rowAdd || !g_rowSub || !g_rowAddCount || !g_rowSubCount) {
            MP_FreeGeometryTables();
            return MP_OUTOFMEMORY;
        }
        g_rowCapacity = height;
    }
    return MP_SUCCESS;
}

// The falloff rows and their keys survive this, as they are static arrays that do not depend on
// the image size.
void MP_FreeGeometryTables() {
    for (int i = 0; i < kSets; ++i) {
        std::free(g_dist[i]);
        g_dist[i] = nullptr;
        g_distCapacity[i] = 0;
    }
    freeRowLists();
    g_preparedWidth = 0;
    g_preparedHeight = 0;
}

int MP_PrepareGeometrySets(int width, int height, int slot, Params* params) {
    if (!params) return MP_ZEROPOINTER;
    // Cleared before the checks, so after an early return the opacity function answers 1 for this
    // record.
    params->geometry_addam = 0;
    params->geometry_subam = 0;
    params->geometry_needed = 0;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    if (slot < 0 || slot >= MP_MAX_PARAMETER) return MP_SUCCESS;

    // The tables describe this record only once every pass below has finished.
    g_preparedWidth = 0;
    g_preparedHeight = 0;
    const int rc = MP_AllocGeometryTables(width, height);
    if (rc != MP_SUCCESS) return rc;

    GeometryJobContext& c = g_ctx;
    c.width = width;
    c.height = height;
    c.slot = slot;
    c.params = params;
    c.rebuildCount = 0;
    c.presentCount = 0;
    c.panorama = MP_UI_GetPanoramaMode() != 0;

    const float fw = (float)width, fh = (float)height;
    for (int i = 0; i < kSets; ++i) {
        float* set = &params->p[slot][8 * i];
        const float kind = set[0];
        if (kind == 0.0f) continue;
        c.present[c.presentCount++] = i;
        if (kind == 1.0f) params->geometry_addidx[params->geometry_addam++] = i;
        else if (kind == 2.0f) params->geometry_subidx[params->geometry_subam++] = i;
        // Radii become reciprocals in pixels, so the workers multiply instead of dividing; the
        // added 0.001 keeps a radius of 0 from dividing by zero. A value of 0.5 at width 1000
        // gives 1 / 500.5.
        set[1] = 1.0f / ((set[1] * 0.999f + 0.001f) * fw);
        set[2] = 1.0f / ((set[2] * 0.999f + 0.001f) * fh);
        // Input 1 gives the exponent 0.001, nearly a hard edge, and input 0 gives 2, a gradual
        // one.
        set[3] = (1.0f - set[3]) * 1.999f + 0.001f;
        const float e = set[4] * 0.999f + 0.001f;
        // The two branches meet at exponent 2: e = 0.25 gives 1.5, e = 0.75 gives 6 and e = 1
        // gives 18, which runs from nearly a diamond to nearly a rectangle.
        if (e < 0.5f) {
            set[4] = 2.0f * e + 1.0f;
        } else {
            const float q = (e - 0.5f) * 8.0f;
            set[4] = q * q + 2.0f;
        }
        set[6] = set[6] * fw;
        set[7] = set[7] * fh;

        FalloffKey& key = g_falloffKey[i];
        if (!(key.valid && key.h == set[3] && key.s == set[4] && key.strength == set[5])) {
            key.valid = false;  // valid again once its row is complete
            c.rebuild[c.rebuildCount++] = i;
        }
    }

    TaskFuncParams templ{};
    templ.params = params;
    templ.context = &c;
    const int jobs = MP_MinI(16, MP_UI_GetThreadCount());
    if (c.rebuildCount > 0) {
        if (MP_RunBands(falloffWorker, templ, MP_GEOMETRY_FALLOFF_SIZE, 1, 0, false, jobs) != MP_SUCCESS)
            return MP_ABORTED;
        // Keys become valid only after the whole pass has succeeded, so an aborted rebuild is
        // repeated next time.
        for (int k = 0; k < c.rebuildCount; ++k) {
            const float* set = &params->p[slot][8 * c.rebuild[k]];
            g_falloffKey[c.rebuild[k]] = FalloffKey{true, set[3], set[4], set[5]};
        }
    }
    if (c.presentCount > 0) {
        // These terms depend on image size, centre and radii, which no key tracks, so they are
        // computed at each preparation. They must be complete before the row lists, which read the
        // y terms.
        if (MP_RunBands(termsWorker, templ, MP_MaxI(width, height), 1, 0, false, jobs) != MP_SUCCESS)
            return MP_ABORTED;
        // geometry_needed stays 0 until the row lists exist, so an aborted preparation never
        // sends workers to the tables.
        if (MP_RunBands(rowListWorker, templ, height, 1, 0, false, jobs) != MP_SUCCESS)
            return MP_ABORTED;
    }
    params->geometry_needed = c.presentCount;
    g_preparedWidth = width;
    g_preparedHeight = height;
    return MP_SUCCESS;
}

float MP_CalcGeometryMethodOpacity(int x, int y, int /*width*/, int /*height*/, int /*slot*/,
                                   const Params* params) {
    if (!params || params->geometry_needed == 0) return 1.0f;
    float add = -1.0f;
    float sub = -1.0f;
    // Coordinates beyond the prepared size would index past the tables; such a pixel counts as
    // covered by no region.
    if (x >= 0 && y >= 0 && x < g_preparedWidth && y < g_preparedHeight) {
        add = strongest(g_rowAdd + (size_t)y * kSets, g_rowAddCount[y], x, y);
        sub = strongest(g_rowSub + (size_t)y * kSets, g_rowSubCount[y], x, y);
    }
    // With subtracting regions alone the base is full opacity, so a falloff of 0.3 leaves 0.7.
    // Where adding regions exist, a pixel outside them starts from 0.
    if (add < 0.0f) add = params->geometry_addam == 0 ? 1.0f : 0.0f;
    if (sub >= 0.0f) add = add - sub;
    if (add < MP_GEOMETRY_LOW_CLIPPING) return 0.0f;
    return MP_MinF(add, 1.0f);
}
