// The engine's interface: Params, the kernel names and the MP_ routines.
#pragma once

#include "mp_align.h"
#include "mp_buffers.h"
#include "mp_deghost.h"
#include "mp_exposure_coding.h"
#include "mp_exposure_curve.h"
#include "mp_float_image.h"
#include "mp_helpers.h"
#include "mp_init.h"
#include "mp_module_services.h"
#include "mp_params.h"
#include "mp_progress.h"
#include "mp_settings.h"
#include "mp_tables.h"
#include "mp_tasks.h"
#include "mp_types.h"
