// Per-channel gamma tables shared by the channel gamma, colour balance and colour temperature
// filters.
#include <cmath>

#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_spline.h"

float MP_LevelTable[65536];
float MP_ThirdLevelTable[65536];

void MP_RGBGammaTableWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const float gr = c.f[0], gg = c.f[1], gb = c.f[2];
    for (u32 i = job.ystart; i < job.yend; ++i) {
        const float x = (float)i * MP_SAMPLE_SCALE;
        MP_LevelTable[i] = powf(x, gr);
        MP_CurveLUT[i] = powf(x, gg);
        MP_ThirdLevelTable[i] = powf(x, gb);
    }
}
