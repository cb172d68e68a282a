// The soft family: clarity, soft contrast, soft detail, soft contour, intense glow and the edge
// light distribution. Each overlays a widely blurred plane (luminance, contour, channel or edge
// values) on the pixel and turns the result into a gain, weighted by a masking curve. The kernel
// drivers are declared in framework/mp_drivers.h, soft contrast and soft detail on the caller's
// buffers (MP_SoftContrastInPlace, MP_SoftDetailInPlace) in framework/mp_buffered_drivers.h.
#pragma once

#include "core/mp_params.h"
#include "core/mp_types.h"
#include "framework/mp_buffered_drivers.h"
