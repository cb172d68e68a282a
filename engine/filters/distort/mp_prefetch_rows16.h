// The fetch ahead of the source rows that the bulges' and the waves' next output row will read.
// Those maps read the source along a slanted path (a block of sixteen pixels reaches two to four
// rows, and the rows change along the output row), which the processor's own prefetching does
// not follow: without this every new source line was a demand miss.
#pragma once

#include "filters/distort/mp_distort_lanes.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The next output row reads the columns of the live lanes (inside the picture) about one source
// row further down: the two rows below the lowest row these lanes read (the row after floor(sy))
// are fetched from the leftmost lane's column on, 128 bytes (21 pixels) of each.
MP_DISTORT_AVX512 inline void MP_PrefetchRowsBelow16(const u16* img, int W, int H, __m512 sx, __m512 sy,
                                                     __mmask16 live) {
    if (!live) return;
    // Live lanes have 0 <= sx < W and 0 <= sy < H, so the conversions are the floors.
    const int below = (int)_mm512_mask_reduce_max_ps(live, sy) + 2;
    const int left = (int)_mm512_mask_reduce_min_ps(live, sx);
    for (int r = below; r < std::min(below + 2, H); ++r) {
        const char* at = reinterpret_cast<const char*>(img + ((size_t)r * W + left) * 3);
        _mm_prefetch(at, _MM_HINT_T0);
        _mm_prefetch(at + 64, _MM_HINT_T0);
        _mm_prefetch(at + 126, _MM_HINT_T0);
    }
}

#pragma GCC diagnostic pop
