// The distortion frame: every output pixel (x, y) is sampled from the source at a mapped
// position (sx, sy). A distortion is a mapping struct run by MP_RunDistortion<Map>; the frame
// reads the layer effect and the regions, picks the plain or the region-weighted worker, runs
// the row passes and copies the result from the frame's output block (not after an abort or a
// failure, so the destination then stays as it was).
//
// The sine table shared with other filter families lives here too.
#pragma once

#include "core/mp_params.h"
#include "core/mp_sampler.h"
#include "core/mp_tasks.h"
#include "core/mp_types.h"
#include "framework/mp_frame.h"

// ---------------------------------------------------------------------------------------------
// Sine table: the first 65536 entries of the engine's shared float table MP_ValueTable,
// T[i] = sin(2 pi i / 65535). Every user refills it right before its passes; other filters put
// other contents there between runs.

// The table's worker is MP_SineTableWorker of the frame's shared tables (mp_frame_tables.h).
// The rotation's variant: T[i] = sinf((float)i x 9.5875264e-5).
void MP_RotateSineTableWorker(TaskFuncParams job);
// Fills the table with `worker` in `jobs` bands over 0..65536 (0: the thread count).
// MP_SUCCESS or MP_ABORTED.
int MP_FillSineTable(MP_TaskFunc worker = MP_SineTableWorker, int jobs = 0);

// Lookups for an angle a in radians: index trunc(a x 65536 / (2 pi)) as a 64-bit integer, low
// 16 bits; the cosine a quarter turn further. Negative angles and several turns wrap.
inline const float* MP_SineTable() { return MP_ValueTable; }
inline float MP_SinLookup(float a) { return MP_ValueTable[(u64)(i64)(a * 10430.378f) & 0xFFFFu]; }
inline float MP_CosLookup(float a) { return MP_ValueTable[((u64)(i64)(a * 10430.378f) + 16384u) & 0xFFFFu]; }

// ---------------------------------------------------------------------------------------------
// Frame. A Map struct provides
//   static constexpr int comboSlot, regionSlot;
//   static int prepare(MP_FilterJobContext& c, Params* p)  (scalars into c.f / c.i, tables;
//       MP_SUCCESS or an error)
//   static void map(const MP_FilterJobContext& c, float x, float y, float* sx, float* sy)
//       or, for a filter that samples by its own rule,
//   static void pixel(const MP_FilterJobContext& c, int x, int y, u16 out[3])
// and may override the defaults of MP_DistortDefaults.

struct MP_DistortDefaults {
    static int prepare(MP_FilterJobContext&, Params*) { return MP_SUCCESS; }
};

inline bool MP_DistortInside(float sx, float sy, int w, int h) {
    return sx >= 0.0f && sx < (float)w && sy >= 0.0f && sy < (float)h;
}

// The filtered pixel at (x, y): the bilinear sample at the mapped position, black outside. A Map
// with its own sampling provides static void pixel(c, x, y, u16 out[3]) instead of map.
template <class Map>
inline void MP_DistortPixel(const MP_FilterJobContext& c, int x, int y, u16 out[3]) {
    if constexpr (requires { Map::pixel(c, x, y, out); }) {
        Map::pixel(c, x, y, out);
    } else {
        const int W = (int)c.width, H = (int)c.height;
        float sx, sy;
        Map::map(c, (float)x, (float)y, &sx, &sy);
        if (MP_DistortInside(sx, sy, W, H)) {
            MP_SampleBilinearRGB16ToU16(sx, sy, W, H, c.source, out);
        } else {
            out[0] = out[1] = out[2] = 0;
        }
    }
}

template <class Map>
void MP_DistortPlainWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, out += 3) {
            MP_DistortPixel<Map>(c, x, (int)y, out);
        }
    }
}

template <class Map>
void MP_DistortRegionWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3) {
            const float base[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float result[3] = {base[0], base[1], base[2]};
            const float w = MP_FrameRegionWeight(x, (int)y, c);
            if (w > 0.0f) {
                u16 v[3];
                MP_DistortPixel<Map>(c, x, (int)y, v);
                float layer[3] = {v[0] * MP_SAMPLE_SCALE, v[1] * MP_SAMPLE_SCALE, v[2] * MP_SAMPLE_SCALE};
                MP_BlendPixelWithOpacity(result, base, layer, c.blendMode, c.opacity);
                if (w < 1.0f) MP_MixRGB(base, result, w);
            }
            out[0] = (u16)(result[0] * 65535.0f);
            out[1] = (u16)(result[1] * 65535.0f);
            out[2] = (u16)(result[2] * 65535.0f);
        }
    }
}

template <class Map>
int MP_RunDistortion(int width, int height, u16* src, u16* dst, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = Map::regionSlot;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, Map::comboSlot, &c.blendMode, &c.opacity);
    MP_FrameScope scope;
    u16* out = scope.output(width, height);
    if (!out) return MP_OUTOFMEMORY;
    rc = MP_PrepareGeometrySets(width, height, Map::regionSlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    if ((rc = Map::prepare(c, params)) != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(full ? MP_DistortRegionWorker<Map> : MP_DistortPlainWorker<Map>, params, height, 8);
    return MP_FrameFinish(rc, out, dst, width, height);
}
