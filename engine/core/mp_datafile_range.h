// The range of the direct data-file reader (MP_ReadDataFileInPlace).
#pragma once

#include "core/mp_types.h"

// The bytes of a raw part that MP_ReadDataFileInPlace reads as one piece of work (16 MB); it reads
// through windows of a quarter of that. Tests set it smaller to reach several ranges with a small
// file.
extern u64 MP_DataFileReadRange;
