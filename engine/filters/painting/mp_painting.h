// Painting and drawing styles: the band workers that other drivers may reuse. The kernel drivers
// are declared in framework/mp_drivers.h.
#pragma once

#include "core/mp_tasks.h"

// Pencil tables for the entries [first, end): difference powers (exponent MP_JobContext.f[0] +
// 0.001) into MP_ValueTable, the masking curve of slot 2 into MP_CurveLUT and the hardness
// powers (exponent f[1]) into MP_ShapeTable.
void MP_PencilTablesWorker(TaskFuncParams job);
