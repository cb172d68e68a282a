// Turn, twist and zoom of an RGB48 image about a centre, on the worker pool.
#pragma once

#include "core/mp_types.h"

// Per destination pixel, with cx = centreX x width, cy = centreY x height, dx = column - cx,
// dy = row - cy: r = |(dx, dy)| x 0.9995 / (zoom + 1), angle = atan2(dy, dx) + (turn - 0.75) x 2 pi
// + r x (0.5 - twist) x 0.01, read from (cx - r sin(angle), cy + r cos(angle)) by the bilinear
// sampler (wrap != 0: wrapping; else clamped, black outside the image). With twist 0.5, zoom 0
// and centre (0.5, 0.5) the result is the image turned by 180 - 360 x turn degrees about its
// centre, magnified by 1/0.9995. Source and destination may be one buffer (then the turn goes
// through a working image); a destination apart from the source is written in one pass that
// finishes once started.
// MP_SUCCESS; MP_ZEROPOINTER, MP_NORESOLUTION, MP_OUTOFMEMORY (its working image) or MP_ABORTED
// with the destination untouched.
int MP_MT_RotateRGB48(int width, int height, const u16* src, u16* dst, float turn, float twist, float zoom,
                      float centreX, float centreY, int wrap);
