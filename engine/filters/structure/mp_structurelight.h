// Structure light: the curve worker of slot 5 that other drivers submit as well.
#pragma once

#include "framework/mp_frame.h"

// Fills its index range of MP_CurveLUT from the masking curve of slot 5 of the job's record
// (x at the even, y at the odd indices 0..11): the frame's slot curve worker.
inline constexpr MP_TaskFunc MP_SplineLUTSlot5Worker = MP_SplineLUTWorkerSlot<5>;
