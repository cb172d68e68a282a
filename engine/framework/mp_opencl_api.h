// The few OpenCL 1.1 types, constants and entry-point signatures the engine uses. The OpenCL
// library is loaded at run time and never linked, so nothing here declares a function.
#pragma once

#include <cstddef>
#include <cstdint>

// These tags are declared but never defined, so code can only hold and pass pointers to them.
// Since each is a distinct type, the compiler rejects a kernel handle where a buffer is expected.
struct _cl_platform_id;
struct _cl_device_id;
struct _cl_context;
struct _cl_command_queue;
struct _cl_mem;
struct _cl_program;
struct _cl_kernel;
struct _cl_event;

namespace mpcl {

// The widths are part of the binary interface: the library reads and writes values of exactly
// these sizes, and no linker or library header checks them here.
typedef int32_t cl_int;
typedef uint32_t cl_uint;
typedef uint64_t cl_ulong;
// Four bytes wide, unlike C++ bool. A variable that receives a yes/no device property must be a
// cl_bool, or clGetDeviceInfo writes past it.
typedef cl_uint cl_bool;
typedef cl_ulong cl_bitfield;
typedef cl_bitfield cl_device_type;
typedef cl_bitfield cl_mem_flags;
typedef cl_bitfield cl_command_queue_properties;
typedef cl_uint cl_platform_info;
typedef cl_uint cl_device_info;
typedef cl_uint cl_program_build_info;
// Pointer-sized because a context property list mixes property names with handles cast to
// integers, such as CL_CONTEXT_PLATFORM, the platform, then 0 to end the list.
typedef intptr_t cl_context_properties;

typedef _cl_platform_id* cl_platform_id;
typedef _cl_device_id* cl_device_id;
typedef _cl_context* cl_context;
typedef _cl_command_queue* cl_command_queue;
typedef _cl_mem* cl_mem;
typedef _cl_program* cl_program;
typedef _cl_kernel* cl_kernel;
typedef _cl_event* cl_event;

// Error codes are negative, so any value other than 0 from a cl_int call means failure.
constexpr cl_int CL_SUCCESS = 0;
constexpr cl_int CL_MEM_OBJECT_ALLOCATION_FAILURE = -4;
constexpr cl_int CL_INVALID_QUEUE_PROPERTIES = -35;
constexpr cl_int CL_INVALID_OPERATION = -59;

// As the blocking argument of a buffer read or write, CL_FALSE lets the call return before the
// copy is done; the host memory must then stay alive and untouched until the command completes.
constexpr cl_bool CL_FALSE = 0;
constexpr cl_bool CL_TRUE = 1;

// Device types are single bits that can be combined: 2 for CPU and 4 for GPU, so 6 asks for both.
constexpr cl_device_type CL_DEVICE_TYPE_CPU = 1 << 1;
constexpr cl_device_type CL_DEVICE_TYPE_GPU = 1 << 2;

constexpr cl_platform_info CL_PLATFORM_PROFILE = 0x0900;

// The type of the answer depends on the property: cl_uint here, size_t for the work-group size,
// cl_ulong for the memory sizes. CL_DEVICE_MAX_WORK_ITEM_SIZES fills an array with one size_t per
// dimension, so three dimensions need 24 bytes in a 64-bit process.
constexpr cl_device_info CL_DEVICE_MAX_COMPUTE_UNITS = 0x1002;
constexpr cl_device_info CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS = 0x1003;
constexpr cl_device_info CL_DEVICE_MAX_WORK_GROUP_SIZE = 0x1004;
constexpr cl_device_info CL_DEVICE_MAX_WORK_ITEM_SIZES = 0x1005;
constexpr cl_device_info CL_DEVICE_MAX_MEM_ALLOC_SIZE = 0x1010;
constexpr cl_device_info CL_DEVICE_GLOBAL_MEM_SIZE = 0x101F;
constexpr cl_device_info CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE = 0x1020;
constexpr cl_device_info CL_DEVICE_LOCAL_MEM_SIZE = 0x1023;
constexpr cl_device_info CL_DEVICE_AVAILABLE = 0x1027;
constexpr cl_device_info CL_DEVICE_COMPILER_AVAILABLE = 0x1028;
constexpr cl_device_info CL_DEVICE_NAME = 0x102B;
constexpr cl_device_info CL_DEVICE_VERSION = 0x102F;
constexpr cl_device_info CL_DEVICE_OPENCL_C_VERSION = 0x103D;

constexpr cl_context_properties CL_CONTEXT_PLATFORM = 0x1084;
// With this bit set, commands may overtake each other, so a kernel must wait on the event of the
// upload it reads. Without it, the queue runs them in the order they were enqueued.
constexpr cl_command_queue_properties CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE = 1 << 0;

// The access flags describe what kernels may do, not the host: a CL_MEM_WRITE_ONLY buffer can
// still be read back with clEnqueueReadBuffer.
constexpr cl_mem_flags CL_MEM_READ_WRITE = 1 << 0;
constexpr cl_mem_flags CL_MEM_WRITE_ONLY = 1 << 1;
constexpr cl_mem_flags CL_MEM_READ_ONLY = 1 << 2;

constexpr cl_program_build_info CL_PROGRAM_BUILD_LOG = 0x1183;

// Each signature must match the library's function exactly. Symbols found at run time are cast to
// these types unchecked, so a wrong parameter compiles and breaks the call.
typedef cl_int (*PFN_clGetPlatformIDs)(cl_uint, cl_platform_id*, cl_uint*);
typedef cl_int (*PFN_clGetPlatformInfo)(cl_platform_id, cl_platform_info, size_t, void*, size_t*);
typedef cl_int (*PFN_clGetDeviceIDs)(cl_platform_id, cl_device_type, cl_uint, cl_device_id*, cl_uint*);
typedef cl_int (*PFN_clGetDeviceInfo)(cl_device_id, cl_device_info, size_t, void*, size_t*);
// Functions that create an object return its handle and report the error through the last pointer,
// so both the handle and that code tell whether the call worked.
typedef cl_context (*PFN_clCreateContext)(const cl_context_properties*, cl_uint, const cl_device_id*,
                                          void (*)(const char*, const void*, size_t, void*), void*,
                                          cl_int*);
typedef cl_int (*PFN_clReleaseContext)(cl_context);
typedef cl_program (*PFN_clCreateProgramWithSource)(cl_context, cl_uint, const char**, const size_t*,
                                                    cl_int*);
typedef cl_int (*PFN_clBuildProgram)(cl_program, cl_uint, const cl_device_id*, const char*,
                                     void (*)(cl_program, void*), void*);
typedef cl_int (*PFN_clGetProgramBuildInfo)(cl_program, cl_device_id, cl_program_build_info, size_t,
                                            void*, size_t*);
typedef cl_int (*PFN_clReleaseProgram)(cl_program);
typedef cl_command_queue (*PFN_clCreateCommandQueue)(cl_context, cl_device_id,
                                                     cl_command_queue_properties, cl_int*);
typedef cl_int (*PFN_clReleaseCommandQueue)(cl_command_queue);
// Offset and size are in bytes and come before the host pointer. The final cl_event, when asked
// for, belongs to the caller, who has to release it.
typedef cl_int (*PFN_clEnqueueWriteBuffer)(cl_command_queue, cl_mem, cl_bool, size_t, size_t,
                                           const void*, cl_uint, const cl_event*, cl_event*);
typedef cl_int (*PFN_clEnqueueReadBuffer)(cl_command_queue, cl_mem, cl_bool, size_t, size_t, void*,
                                          cl_uint, const cl_event*, cl_event*);
typedef cl_mem (*PFN_clCreateBuffer)(cl_context, cl_mem_flags, size_t, void*, cl_int*);
typedef cl_int (*PFN_clReleaseMemObject)(cl_mem);
typedef cl_kernel (*PFN_clCreateKernel)(cl_program, const char*, cl_int*);
// The value is copied during the call, so a local variable may be reused afterwards. For a buffer,
// pass the address of the cl_mem handle and sizeof(cl_mem), not the handle itself.
typedef cl_int (*PFN_clSetKernelArg)(cl_kernel, cl_uint, size_t, const void*);
// The three size arrays are global offset, global size and local size, in that order; swapping
// them still compiles. In two dimensions, offset {0, 500} with size {width, 500} covers rows 500
// to 999.
typedef cl_int (*PFN_clEnqueueNDRangeKernel)(cl_command_queue, cl_kernel, cl_uint, const size_t*,
                                             const size_t*, const size_t*, cl_uint, const cl_event*,
                                             cl_event*);
typedef cl_int (*PFN_clReleaseKernel)(cl_kernel);
// clFlush only submits the queued commands to the device, while clFinish also blocks until they
// have completed.
typedef cl_int (*PFN_clFlush)(cl_command_queue);
typedef cl_int (*PFN_clFinish)(cl_command_queue);
typedef cl_int (*PFN_clReleaseEvent)(cl_event);

// The resolved entry points, in the order they are looked up.
struct EntryPoints {
    // Every pointer is null until resolved, and calling a null one crashes, so check it before
    // use. The 22 pointers from here to clFinish are the required ones.
    PFN_clGetPlatformIDs clGetPlatformIDs = nullptr;
    PFN_clGetPlatformInfo clGetPlatformInfo = nullptr;
    PFN_clGetDeviceIDs clGetDeviceIDs = nullptr;
    PFN_clGetDeviceInfo clGetDeviceInfo = nullptr;
    PFN_clCreateContext clCreateContext = nullptr;
    PFN_clReleaseContext clReleaseContext = nullptr;
    PFN_clCreateProgramWithSource clCreateProgramWithSource = nullptr;
    PFN_clBuildProgram clBuildProgram = nullptr;
    PFN_clGetProgramBuildInfo clGetProgramBuildInfo = nullptr;
    PFN_clReleaseProgram clReleaseProgram = nullptr;
    PFN_clCreateCommandQueue clCreateCommandQueue = nullptr;
    PFN_clReleaseCommandQueue clReleaseCommandQueue = nullptr;
    PFN_clEnqueueWriteBuffer clEnqueueWriteBuffer = nullptr;
    PFN_clEnqueueReadBuffer clEnqueueReadBuffer = nullptr;
    PFN_clCreateBuffer clCreateBuffer = nullptr;
    PFN_clReleaseMemObject clReleaseMemObject = nullptr;
    PFN_clCreateKernel clCreateKernel = nullptr;
    PFN_clSetKernelArg clSetKernelArg = nullptr;
    PFN_clEnqueueNDRangeKernel clEnqueueNDRangeKernel = nullptr;
    PFN_clReleaseKernel clReleaseKernel = nullptr;
    PFN_clFlush clFlush = nullptr;
    PFN_clFinish clFinish = nullptr;
    // Not required: events are released with it when the library has it.
    PFN_clReleaseEvent clReleaseEvent = nullptr;
};

}  // namespace mpcl
