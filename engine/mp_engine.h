// The engine's interface: Params, the kernel names and the MP_ routines.
#pragma once

#include "mp_blur.h"
#include "mp_buffers.h"
#include "mp_display.h"
#include "mp_freeimage.h"
#include "mp_helpers.h"
#include "mp_image.h"
#include "mp_init.h"
#include "mp_params.h"
#include "mp_progress.h"
#include "mp_resample.h"
#include "mp_sampler.h"
#include "mp_settings.h"
#include "mp_tasks.h"
#include "mp_types.h"
