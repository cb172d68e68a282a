// Call helpers of the OpenCL manager's source files. Every OpenCL call goes through the gate,
// which stores the result in m_lastError and lets tests make a call fail; a call through an
// entry point that is not resolved fails with CL_INVALID_OPERATION instead of crashing.
#pragma once

#include "framework/mp_opencl.h"

// Calls that return an error code.
#define MP_CL_CALL(fn, ...) \
    (gate(#fn, reinterpret_cast<const void*>(m_cl.fn)) ? (m_lastError = m_cl.fn(__VA_ARGS__)) : m_lastError)
// Calls that return a handle and report through an error pointer (m_lastError).
#define MP_CL_MAKE(fn, ...) \
    (gate(#fn, reinterpret_cast<const void*>(m_cl.fn)) ? m_cl.fn(__VA_ARGS__, &m_lastError) : nullptr)

#define MP_CL_SEPARATOR "_____________________________________________________________"
