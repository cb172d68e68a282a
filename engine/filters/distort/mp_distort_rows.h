// Distortions whose plain path writes straight into the destination: with two buffers and
// without a layer effect or regions the rows are written into the destination and, once
// started, completed (as the point filters do); in place, and on the region-weighted path, the
// frame's output block keeps the source intact until the copy, so an abort leaves the
// destination as it was.
#pragma once

#include "filters/distort/mp_distort.h"

// Runs a distortion whose plain path is a row worker: with two buffers that path writes straight
// into the destination and, once started, completes; in place, and on the region-weighted path,
// the frame's output block keeps the source intact until the copy.
template <class Map>
inline int MP_RunRowDistortion(int width, int height, u16* src, u16* dst, Params* params, MP_TaskFunc rowWorker,
                     size_t extraBytes = 0, int (*prepareExtra)(MP_FilterJobContext&, void*) = nullptr) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.geometrySlot = Map::regionSlot;
    c.curveSlot = -1;
    MP_FrameReadCombo(params, Map::comboSlot, &c.blendMode, &c.opacity);
    // The regions first: their preparation says whether the record has any (a driver called
    // directly, not through the kernel table, comes without that flag).
    rc = MP_PrepareGeometrySets(width, height, Map::regionSlot, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    const bool full = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    const bool direct = src != dst && !full;
    MP_FrameScope scope;
    u16* out = dst;
    void* extra = nullptr;
    if (direct) {
        if (extraBytes && !(extra = scope.reserve(extraBytes))) return MP_OUTOFMEMORY;
    } else {
        if (!(out = scope.output(width, height, extraBytes))) return MP_OUTOFMEMORY;
        extra = scope.extra();
    }
    if ((rc = Map::prepare(c, params)) != MP_SUCCESS) return rc;
    if (prepareExtra && (rc = prepareExtra(c, extra)) != MP_SUCCESS) return rc;
    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    // Progress after every eighth pass unless the Map says otherwise (static int progressEvery).
    int every = 8;
    if constexpr (requires { Map::progressEvery; }) every = Map::progressEvery;
    if (direct) return MP_FrameCompletePasses(rowWorker, params, height, false, every);
    // The mixing rows: MP_DistortRegionWorker unless the Map has its own (static MP_TaskFunc fullWorker).
    MP_TaskFunc fullWorker = MP_DistortRegionWorker<Map>;
    if constexpr (requires { Map::fullWorker; }) fullWorker = Map::fullWorker;
    rc = MP_FrameRowPasses(full ? fullWorker : rowWorker, params, height, every);
    return MP_FrameFinish(rc, out, dst, width, height);
}

