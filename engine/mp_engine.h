// The engine's interface: Params, the kernel names and the MP_ routines.
#pragma once

#include "mp_bandworkers.h"
#include "mp_blend.h"
#include "mp_buffers.h"
#include "mp_helpers.h"
#include "mp_init.h"
#include "mp_params.h"
#include "mp_presmooth.h"
#include "mp_progress.h"
#include "mp_regions.h"
#include "mp_settings.h"
#include "mp_spline.h"
#include "mp_tasks.h"
#include "mp_types.h"
#include "mp_tonemap.h"
