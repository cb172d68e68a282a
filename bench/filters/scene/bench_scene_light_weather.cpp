// Time of day, rainbow, reflection, fog (per-pixel: at most twice the copy), rain, snow, aurora
// and season at their defaults beside the buffer copy.
#include <cmath>

#include "../filter_bench.h"

namespace filterbench {
inline void sceneFogTextures() { noiseTexture(520, 512, 512, 3); }
// A flake sheet like the program's own: discs growing with the size class in the shape tiles,
// soft discs in the mask column, 0 around them.
inline void sceneSnowSheet() {
    MP_LoadTexture(32, 576, 640, 6, 0);
    u16* p = static_cast<u16*>(MP_GetTexturePixels(32));
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 576; ++x) {
            const float lx = (float)(x % 64) + 0.5f - 32.0f, ly = (float)(y % 64) + 0.5f - 32.0f;
            const float d = std::sqrt(lx * lx + ly * ly);
            const float r = x < 512 ? 4.0f + 2.7f * (float)(y / 64) : 30.0f;
            const float v = d < r ? 1.0f - d / r : 0.0f;
            u16* px = p + ((size_t)y * 576 + x) * 3;
            px[0] = px[1] = px[2] = (u16)(v * 65535.0f);
        }
}

FILTER_BENCH_COPY_BASELINE()
FILTER_BENCH(Daytime, MP_calcPixelDaytime, (p.p[0][0] = 0.65f, flatCurve(&p, 1), combo(&p, 2)))
FILTER_BENCH(Regenbogen, MP_calcPixelRegenbogen,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.5f, p.p[2][0] = 0.4f, p.p[3][0] = 0.1f, p.p[4][0] = 0.9f,
              p.p[5][0] = 0.5f, p.p[5][1] = 0.5f, combo(&p, 6)))
FILTER_BENCH(Reflection, MP_calcPixelReflection,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.25f, p.p[2][0] = 0.25f, p.p[3][0] = 0.5f, p.p[3][1] = 0.5f,
              combo(&p, 4)))
FILTER_BENCH_TEXTURED(TiltFog, MP_calcPixelTiltFog,
                      (p.p[1][0] = 0.5f, p.p[2][0] = 0.8f, p.p[3][0] = 0.5f, p.p[4][0] = 0.1f, p.p[4][1] = 0.85f,
                       p.p[4][2] = 0.9f, p.p[4][3] = 0.85f, p.p[5][2] = p.p[5][3] = p.p[5][4] = 0.9f, combo(&p, 6)),
                      sceneFogTextures)
FILTER_BENCH(Rain, MP_calcPixelRain,
             (p.p[0][0] = 0.495f, p.p[1][0] = 0.4f, p.p[2][0] = 0.39f, p.p[3][0] = 0.5f, combo(&p, 4)))
FILTER_BENCH_TEXTURED(Snow, MP_calcPixelSnow, (p.p[0][0] = 0.495f, p.p[1][0] = 0.495f, p.p[2][0] = 0.75f, combo(&p, 3)),
                      sceneSnowSheet)
FILTER_BENCH(PolarLight, MP_calcPixelPolarLight,
             (p.p[0][0] = 0.5f, p.p[1][0] = 0.25f, p.p[2][0] = 0.7f, p.p[3][0] = 0.3f, p.p[4][0] = 0.1f,
              p.p[4][1] = 0.15f, p.p[4][2] = 0.9f, p.p[4][3] = 0.35f, p.p[5][2] = 0.55f, p.p[5][3] = 0.98f,
              p.p[5][4] = 0.69f, combo(&p, 6)))
FILTER_BENCH(Yeartime, MP_calcPixelYeartime, (p.p[0][0] = 0.5f, combo(&p, 1)))
}  // namespace filterbench

BENCHMARK_MAIN();
