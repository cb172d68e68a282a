// Separable box blur of a 16-bit map: a horizontal and a vertical running sum over a window of
// 2r values (x - r + 1 .. x + r), repeated for a number of passes. Runs on the calling thread
// and keeps no module state, so the alignment thread may call it while other engine work runs.
#include <cstdlib>

#include "hdr/mp_hdrmerge.h"
#include "hdr/mp_hdrmerge_internal.h"
#include "core/mp_settings.h"

using namespace mp_hdr;

namespace {

inline int ClampIndex(int i, int n) { return i < 0 ? 0 : (i > n - 1 ? n - 1 : i); }
inline int WrapIndex(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}

template <typename Sum>
inline u16 Scaled(Sum sum, Sum scale) { return (u16)(((sum >> 8) * scale) >> 8); }

// Running sum along each row. The columns whose window lies inside the row need no edge
// handling; the first and last r columns take the nearest edge column or wrap around.
template <typename Sum>
void HorizontalPass(const u16* src, u16* tmp, int width, int height, int r, Sum scale, bool wrap) {
    auto col = [&](int c) { return wrap ? WrapIndex(c, width) : ClampIndex(c, width); };
    const int innerEnd = width - r;  // x + r <= width - 1 for x < innerEnd
    for (int y = 0; y < height; ++y) {
        const u16* in = src + (size_t)y * width;
        u16* out = tmp + (size_t)y * width;
        Sum s = 0;
        for (int c = -r; c <= r - 1; ++c) s += in[col(c)];
        int x = 0;
        for (; x < width && (x < r || x >= innerEnd); ++x) {
            s += in[col(x + r)];
            s -= in[col(x - r)];
            out[x] = Scaled(s, scale);
        }
        for (; x < innerEnd; ++x) {
            s += in[x + r];
            s -= in[x - r];
            out[x] = Scaled(s, scale);
        }
        for (; x < width; ++x) {
            s += in[col(x + r)];
            s -= in[col(x - r)];
            out[x] = Scaled(s, scale);
        }
    }
}

// Running sums down the columns, the rows outside the map taken as the nearest edge row.
template <typename Sum>
void VerticalPass(const u16* tmp, u16* dst, Sum* sums, int width, int height, int r, Sum scale) {
    const u16* row0 = tmp;
    for (int x = 0; x < width; ++x) sums[x] = (Sum)r * row0[x];
    for (int i = 0; i < r; ++i) {
        const u16* row = tmp + (size_t)ClampIndex(i, height) * width;
        for (int x = 0; x < width; ++x) sums[x] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        const u16* add = tmp + (size_t)ClampIndex(y + r, height) * width;
        const u16* sub = tmp + (size_t)ClampIndex(y - r, height) * width;
        u16* out = dst + (size_t)y * width;
        for (int x = 0; x < width; ++x) {
            const Sum v = sums[x] + add[x] - sub[x];
            sums[x] = v;
            out[x] = Scaled(v, scale);
        }
    }
}

template <typename Sum>
void BlurPass(const u16* src, u16* tmp, u16* dst, void* sums, int width, int height, int r, bool wrap) {
    const Sum scale = (Sum)(65536 / (2 * r));
    HorizontalPass<Sum>(src, tmp, width, height, r, scale, wrap);
    VerticalPass<Sum>(tmp, dst, static_cast<Sum*>(sums), width, height, r, scale);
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
        // A window of 2r samples of up to 65535 fits 32 bits below r = 32768.
        if (r < 32768) BlurPass<u32>(src, buf.tmp, dst, buf.sums, width, height, r, wrap);
        else BlurPass<u64>(src, buf.tmp, dst, buf.sums, width, height, r, wrap);
    }
    return MP_SUCCESS;
}
