// The engine's interface: Params, the kernel names and the MP_ routines.
#pragma once

#include "mp_buffers.h"
#include "mp_hdrmerge.h"
#include "mp_helpers.h"
#include "mp_init.h"
#include "mp_params.h"
#include "mp_progress.h"
#include "mp_settings.h"
#include "mp_tasks.h"
#include "mp_types.h"
