// Separable box blur of a 16-bit map: a horizontal and a vertical running sum over a window of
// 2r values (x - r + 1 .. x + r), repeated for a number of passes. Runs on the calling thread
// and keeps no module state, so the alignment thread may call it while other engine work runs.
#include <cstdlib>

#include "mp_hdrmerge.h"
#include "mp_hdrmerge_internal.h"
#include "mp_settings.h"

using namespace mp_hdr;

namespace {

inline int ClampIndex(int i, int n) { return i < 0 ? 0 : (i > n - 1 ? n - 1 : i); }
inline int WrapIndex(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}

inline u16 Scaled(u64 sum, u64 scale) { return (u16)(((sum >> 8) * scale) >> 8); }

void HorizontalPass(const u16* src, u16* tmp, int width, int height, int r, u64 scale, bool wrap) {
    auto col = [&](int c) { return wrap ? WrapIndex(c, width) : ClampIndex(c, width); };
    for (int y = 0; y < height; ++y) {
        const u16* in = src + (size_t)y * width;
        u16* out = tmp + (size_t)y * width;
        u64 s = 0;
        for (int c = -r; c <= r - 1; ++c) s += in[col(c)];
        for (int x = 0; x < width; ++x) {
            s += in[col(x + r)];
            s -= in[col(x - r)];
            out[x] = Scaled(s, scale);
        }
    }
}

void VerticalPass(const u16* tmp, u16* dst, u64* sums, int width, int height, int r, u64 scale) {
    const u16* row0 = tmp;
    for (int x = 0; x < width; ++x) sums[x] = (u64)r * row0[x];
    for (int i = 0; i < r; ++i) {
        const u16* row = tmp + (size_t)ClampIndex(i, height) * width;
        for (int x = 0; x < width; ++x) sums[x] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        const u16* add = tmp + (size_t)ClampIndex(y + r, height) * width;
        const u16* sub = tmp + (size_t)ClampIndex(y - r, height) * width;
        u16* out = dst + (size_t)y * width;
        for (int x = 0; x < width; ++x) {
            sums[x] += add[x];
            sums[x] -= sub[x];
            out[x] = Scaled(sums[x], scale);
        }
    }
}

}  // namespace

int MP_calcPixelHDRlinBlurHorVer(int width, int height, u16* src, u16* dst, int, int dstBytesPerPixel,
                                 Params* params) {
    const int rc = CheckArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int passes = TruncClamp(params->p[1][0], 0, 1 << 30);
    // Per-pass radius slider 0 / slider 1 (no radius when there is no pass).
    int r = passes < 1 ? 0 : TruncClamp(params->p[0][0] / params->p[1][0], 0, 1 << 30);

    // The temporary map is sized by the destination's bytes per pixel (at least one u16).
    const size_t bpp = dstBytesPerPixel > 2 ? (size_t)dstBytesPerPixel : 2;
    struct Buffers {
        u16* tmp;
        u64* sums;
        ~Buffers() {
            std::free(tmp);
            std::free(sums);
        }
    } buf{static_cast<u16*>(std::malloc(PixelCount(width, height) * bpp)),
          static_cast<u64*>(std::malloc((size_t)width * sizeof(u64)))};
    if (!buf.tmp || !buf.sums) return MP_OUTOFMEMORY;
    // A radius or pass count below 1 leaves the destination as it is; so does a map one pixel
    // wide, where the window cut to the row leaves no radius.
    if (r < 1 || passes < 1 || width < 2) return MP_SUCCESS;
    if (MP_UI_GetAbort()) return MP_ABORTED;

    const bool wrap = MP_UI_GetPanoramaMode() != 0;
    for (int p = 0; p < passes; ++p) {
        if (r >= width) r = width - 1;
        const u64 scale = (u64)(65536 / (2 * r));
        HorizontalPass(src, buf.tmp, width, height, r, scale, wrap);
        VerticalPass(buf.tmp, dst, buf.sums, width, height, r, scale);
    }
    return MP_SUCCESS;
}
