// Shared pieces of the neighbourhood filters (erosion, dilation, Doppler, artefact reduction,
// dithering): the finer row passes of the filters whose pixels cost many samples, and the
// blending step of their full workers.
#pragma once

#include <algorithm>

#include "core/mp_settings.h"
#include "framework/mp_frame.h"

// Row passes of T x 16 rows each (the frame's row passes with finer bands).
template <class OnPass>
[[nodiscard]] int MP_NbRowPasses16(MP_TaskFunc worker, Params* params, int height, OnPass onPass) {
    return MP_FrameRowPassesOf(16, worker, params, height, onPass);
}

// The frame's blending steps for an effect colour e (0..1) over the source s with region
// weight w > 0: blend mode and opacity with s as base, clamp, region mix; returns the samples.
inline void MP_NbBlendStore(const float s[3], float e[3], float w, const MP_FilterJobContext& c, u16* out) {
    MP_FrameFinalMix(s, e, 1.0f, w, c);
    out[0] = MP_FrameToSample(e[0]);
    out[1] = MP_FrameToSample(e[1]);
    out[2] = MP_FrameToSample(e[2]);
}
