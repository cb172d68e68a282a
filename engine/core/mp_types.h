// Basic types and return codes shared by every engine routine.
#pragma once

#include <cstdint>
#include <cstddef>

typedef uint8_t u8;
typedef uint16_t u16;
typedef int16_t i16;
typedef uint32_t u32;
typedef int32_t i32;
typedef uint64_t u64;
typedef int64_t i64;

// Engine return codes.
enum : int {
    MP_SUCCESS = 0,
    MP_OUTOFMEMORY = -1,         // an allocation failed
    MP_ZEROPOINTER = -2,         // a required buffer pointer is null
    MP_NORESOLUTION = -7,        // a width or height below 1
    MP_NOPATH = -8,              // an empty file path
    MP_ABORTED = -10,            // the user's abort stopped the operation; the destination is untouched
    MP_KERNELFAILED = -11,       // an inner filter or kernel failed
    MP_UNKNOWNKERNEL = -12,      // no driver for the kernel name
    MP_FILEERROR = -20,          // a data file could not be written, or is missing, truncated or corrupt
    MP_WRONGFORMAT = -21,        // a bitmap of a pixel type, size or pitch the routine does not take
    MP_INVALIDBUFFERSIZE = -99,  // box blurs: width or height below 1
};

// Name of a return code for log lines; "___UNKNOWN___" for any other value.
const char* MP_ErrorName(int code);

// Calculation modes.
enum : int {
    MP_CALCMODE_NONE = 0,
    MP_CALCMODE_CPU = 1,
    MP_CALCMODE_OPENCL_CPU = 2,
    MP_CALCMODE_OPENCL_GPU = 3,
};

// 16-bit to float and back: v * MP_U16_TO_F, trunc(f * 65535).
constexpr float MP_U16_TO_F = 1.5259022e-5f;
