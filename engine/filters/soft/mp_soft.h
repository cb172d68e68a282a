// The soft family: clarity, soft contrast, soft detail, soft contour, intense glow and the edge
// light distribution. Each overlays a widely blurred plane (luminance, contour, channel or edge
// values) on the pixel and turns the result into a gain, weighted by a masking curve. The kernel
// drivers are declared in framework/mp_drivers.h.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"

// Soft contrast and soft detail on the caller's buffers (the iterative tone mapping keeps them
// for its whole run): image is filtered in place (the third argument is not read), plane and
// work hold width x height 16-bit values, weights width x height x 3. MP_OUTOFMEMORY when a
// buffer is null (soft contrast: plane or weights; soft detail: any of the three) or the blur
// fails, MP_ABORTED on abort; the image is then as it was.
int MP_SoftContrastInPlace(int width, int height, u16* unused, u16* image, int srcBytesPerPixel,
                           int dstBytesPerPixel, Params* params, u16* plane, u16* weights, u16* work);
int MP_SoftDetailInPlace(int width, int height, u16* unused, u16* image, int srcBytesPerPixel,
                         int dstBytesPerPixel, Params* params, u16* plane, u16* weights, u16* work);
