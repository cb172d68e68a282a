#include "docks/position_picker_drawing.h"

#include <algorithm>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_tables.h"

namespace {

void PutMarker(u32* out, int w, int h, float fx, float fy) {
    const int half = std::max(1, MP_UI_GetMarkerSize());
    if (w < 2 * half + 3 || h < 2 * half + 3) return;
    const int cx = std::clamp((int)(fx * w), half + 1, w - half - 2);
    const int cy = std::clamp((int)(fy * h), half + 1, h - half - 2);
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const bool edgeX = x == cx - half || x == cx + half, edgeY = y == cy - half || y == cy + half;
            if (edgeX && edgeY) continue;
            out[(size_t)y * w + x] = (edgeX || edgeY) ? 0xFF3F3F3Fu : 0xFFFFFFFFu;
        }
}

u32 Argb(const u16* rgb) {
    return 0xFF000000u | ((u32)(rgb[0] >> 8) << 16) | ((u32)(rgb[1] >> 8) << 8) | (rgb[2] >> 8);
}

}  // namespace

int PickerRenderPicture(int imageWidth, int imageHeight, const u16* image, int w, int h, u32* out,
                        const float* points, u16 backgroundRed, u16 backgroundGreen, u16 backgroundBlue,
                        bool fillBackground, bool drawImage, const bool modes[5], int /*pointDisplay*/,
                        int /*curveDisplay*/, bool /*presetKindZero*/) {
    if (!out || w < 1 || h < 1 || !points || !modes) return -2;
    const u16 background[3] = {backgroundRed, backgroundGreen, backgroundBlue};
    std::fill(out, out + (size_t)w * h, fillBackground ? Argb(background) : 0xFF000000u);
    const u16* picture = nullptr;
    int pw = 0, ph = 0;
    if (modes[4]) {
        picture = MP_ColorWheelImage;
        pw = ph = MP_COLORWHEEL_SIZE;
    } else if (drawImage && image && imageWidth > 0 && imageHeight > 0) {
        picture = image;
        pw = imageWidth;
        ph = imageHeight;
    }
    if (picture)
        for (int y = 0; y < h; ++y) {
            const int sy = (int)((long long)y * ph / h);
            for (int x = 0; x < w; ++x) {
                const int sx = (int)((long long)x * pw / w);
                out[(size_t)y * w + x] = Argb(picture + ((size_t)sy * pw + sx) * 3);
            }
        }
    int count = 0;
    if (modes[0] || modes[4]) count = 1;
    if (modes[1]) count = 2;
    if (modes[2]) count = 3;
    if (modes[3]) count = 6;
    for (int i = 0; i < count; ++i) {
        const float py = modes[3] ? 1.0f - points[2 * i + 1] : points[2 * i + 1];
        PutMarker(out, w, h, points[2 * i], py);
    }
    return 0;
}

void PickerFindWheelPosition(float r, float g, float b, float* x, float* y) {
    auto distance = [&](int i, int j) {
        float wr = 0, wg = 0, wb = 0;
        MP_CalcColorWheel(i / 256.0f, j / 256.0f, &wr, &wg, &wb);
        return (wr - r) * (wr - r) + (wg - g) * (wg - g) + (wb - b) * (wb - b);
    };
    float best = 1e8f;
    int bi = 128, bj = 128;
    for (int j = 0; j <= 252; j += 4)
        for (int i = 0; i <= 252; i += 4) {
            const float d = distance(i, j);
            if (d < best) {
                best = d;
                bi = i;
                bj = j;
            }
        }
    const int ci = bi, cj = bj;
    for (int j = std::max(0, cj - 4); j <= std::min(255, cj + 4); ++j)
        for (int i = std::max(0, ci - 4); i <= std::min(255, ci + 4); ++i) {
            const float d = distance(i, j);
            if (d < best) {
                best = d;
                bi = i;
                bj = j;
            }
        }
    if (x) *x = bi / 256.0f;
    if (y) *y = bj / 256.0f;
}
