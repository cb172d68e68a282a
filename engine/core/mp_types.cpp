/*
 * Maps an engine return code to a string literal, so callers must not free the result; a value
 * without its own case gets the default text, not null.
 */
#include "core/mp_types.h"

const char* MP_ErrorName(int code) {
    switch (code) {
    case MP_SUCCESS: return "MP_SUCCESS";
    case MP_OUTOFMEMORY: return "MP_OUTOFMEMORY";
    case MP_ZEROPOINTER: return "MP_ZEROPOINTER";
    case MP_NORESOLUTION: return "MP_NORESOLUTION";
    case MP_NOPATH: return "MP_NOPATH";
    case MP_ABORTED: return "MP_ABORTED";
    case MP_KERNELFAILED: return "MP_KERNELFAILED";
    case MP_UNKNOWNKERNEL: return "MP_UNKNOWNKERNEL";
    case MP_FILEERROR: return "MP_FILEERROR";
    case MP_INVALIDBUFFERSIZE: return "MP_INVALIDBUFFERSIZE";
    default: return "___UNKNOWN___";
    }
}
