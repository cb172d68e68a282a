// Pieces shared by the alignment steps: their buffers, the centre-out offset order and a
// saturating float-to-int conversion.
#pragma once

#include <cstdlib>

#include "core/mp_types.h"

namespace mp_align {

// Bitmap A, smoothing scratch B and RGB48 work image of one step: taken from the caller's
// scratch of 8 x w x h bytes, or allocated (and freed by the destructor).
//
// The shift, rotation and zoom steps need the bitmaps only while they search and the work image
// only afterwards: they take the bitmaps with acquireBitmaps (the first 2 x w x h bytes of a
// caller's scratch of 6 x w x h bytes) and then the work image with acquireWork, which uses the
// whole scratch, or frees the step's own bitmaps before it allocates, so that a step never holds
// more than one image-sized buffer besides the image.
struct StepBuffers {
    u8* bitmap = nullptr;
    u8* tmp = nullptr;
    u16* work = nullptr;
    u8* scratch = nullptr;
    bool owned = false;

    // False when an allocation fails.
    bool acquire(u8* from, int w, int h) {
        const size_t n = (size_t)w * (size_t)h;
        if (from) {
            bitmap = from;
            tmp = from + n;
            work = reinterpret_cast<u16*>(from + 2 * n);
            return true;
        }
        owned = true;
        bitmap = static_cast<u8*>(std::malloc(n));
        tmp = static_cast<u8*>(std::malloc(n));
        work = static_cast<u16*>(std::malloc(n * 6));
        return bitmap && tmp && work;
    }
    bool acquireBitmaps(u8* from, int w, int h) {
        const size_t n = (size_t)w * (size_t)h;
        scratch = from;
        if (from) {
            bitmap = from;
            tmp = from + n;
            return true;
        }
        owned = true;
        bitmap = static_cast<u8*>(std::malloc(n));
        tmp = static_cast<u8*>(std::malloc(n));
        return bitmap && tmp;
    }
    // Ends the bitmaps' use: their contents are gone afterwards.
    bool acquireWork(int w, int h) {
        if (work) return true;
        if (scratch) {
            bitmap = tmp = nullptr;
            work = reinterpret_cast<u16*>(scratch);
            return true;
        }
        owned = true;
        std::free(bitmap);
        std::free(tmp);
        bitmap = tmp = nullptr;
        work = static_cast<u16*>(std::malloc((size_t)w * (size_t)h * 6));
        return work != nullptr;
    }
    ~StepBuffers() {
        if (!owned) return;
        std::free(bitmap);
        std::free(tmp);
        std::free(work);
    }
};

// Offsets in centre-out order: index k = 0, 1, 2, ... gives 0, -1, +1, -2, +2, ...
inline int centreOutOffset(int k) {
    const int o = (k + 1) >> 1;
    return (k & 1) ? -o : o;
}

// Truncation toward zero, saturated to +-2^30; NaN gives 0.
inline int safeTrunc(float f) {
    if (!(f == f)) return 0;
    if (f >= 1073741824.0f) return 1073741824;
    if (f <= -1073741824.0f) return -1073741824;
    return (int)f;
}

}  // namespace mp_align
