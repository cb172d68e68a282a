// Season: the colour mood of a chosen day of the year, a chain of the colour palette, the colour
// temperature and the highlight/shadow drivers whose settings are interpolated between five
// seasonal keys (start of the year, a quarter, a half, three quarters, and the end, equal to the
// start). Every step is weighted by the operator's own regions, and the blend-back applies them
// once more.
#include <cstring>

#include "framework/mp_frame.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

// Rows: palette slots 0..7, temperature slot 0, highlight adjustment.
constexpr float kSeasonKeys[10][5] = {
    {0.25f, 0.5f, 0.5f, 0.95f, 0.25f},   {0.28f, 0.55f, 0.57f, 0.92f, 0.28f}, {0.3f, 0.8f, 0.62f, 0.8f, 0.3f},
    {0.4f, 0.85f, 0.58f, 0.65f, 0.4f},   {0.5f, 0.55f, 0.5f, 0.43f, 0.5f},    {0.5f, 0.5f, 0.5f, 0.42f, 0.5f},
    {0.46f, 0.5f, 0.5f, 0.47f, 0.46f},   {0.4f, 0.5f, 0.5f, 0.5f, 0.4f},      {0.28f, 0.4f, 0.5f, 0.39f, 0.28f},
    {0.1f, 0.45f, 0.5f, 0.25f, 0.1f}};

struct SeasonValues {
    float v[10];
};

// The operator's regions (slot 2) into the callee's regions slot.
void seasonRegions(Params* copy, const Params* op, int slot) {
    std::memcpy(copy->p[slot], op->p[2], sizeof copy->p[slot]);
}

void seasonPalette(Params* copy, const Params* op, const void* user) {
    const SeasonValues& s = *static_cast<const SeasonValues*>(user);
    for (int k = 0; k < 8; ++k) copy->p[k][0] = s.v[k];
    seasonRegions(copy, op, 9);
}
void seasonTemperature(Params* copy, const Params* op, const void* user) {
    const SeasonValues& s = *static_cast<const SeasonValues*>(user);
    copy->p[0][0] = s.v[8];
    for (int k = 0; k < 6; ++k) {
        copy->p[1][2 * k] = 0.2f * (float)k;
        copy->p[1][2 * k + 1] = 1.0f;
    }
    seasonRegions(copy, op, 3);
}
void seasonLightShadow(Params* copy, const Params* op, const void* user) {
    const SeasonValues& s = *static_cast<const SeasonValues*>(user);
    copy->p[0][0] = 1.0f;
    copy->p[1][0] = 0.0f;
    copy->p[2][0] = s.v[9];
    copy->p[3][0] = 0.5f;
    seasonRegions(copy, op, 5);
}

constexpr MP_StyleStep kSeasonSteps[3] = {
    {MP_calcPixelColorPalette, 8, 9, 0.0f, seasonPalette},
    {MP_calcPixelColorTemperature, 2, 3, 0.0f, seasonTemperature},
    {MP_calcPixelLightShadow, 4, 5, 0.0f, seasonLightShadow},
};

}  // namespace

int MP_calcPixelYeartime(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float t = params->p[0][0] * 4.0f * 0.9999f;
    int i = (int)t;
    i = i < 0 ? 0 : (i > 3 ? 3 : i);
    const float f = t - (float)i;
    SeasonValues s;
    for (int k = 0; k < 10; ++k) s.v[k] = (1.0f - f) * kSeasonKeys[k][i] + f * kSeasonKeys[k][i + 1];
    return MP_RunStyleChain(width, height, src, dst, sb, db, params, 1, 2, kSeasonSteps, 3, &s);
}
