// Probes OpenCL in a process of its own, so that a faulty driver cannot take the program down:
// exits with 0 exactly when the OpenCL library loads and offers at least one device.
#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <QLibrary>
#include <vector>

namespace {

using GetPlatformIDs = cl_int (*)(cl_uint, cl_platform_id*, cl_uint*);
using GetDeviceIDs = cl_int (*)(cl_platform_id, cl_device_type, cl_uint, cl_device_id*, cl_uint*);

enum ProbeResult { eUSABLE = 0, eNO_DEVICE = 1, eNO_LIBRARY = 2 };

}  // namespace

int main() {
    QLibrary library("OpenCL", 1);
    if (!library.load()) {
        library.setFileNameAndVersion("OpenCL", QString());
        if (!library.load()) return eNO_LIBRARY;
    }
    const auto getPlatformIDs = reinterpret_cast<GetPlatformIDs>(library.resolve("clGetPlatformIDs"));
    const auto getDeviceIDs = reinterpret_cast<GetDeviceIDs>(library.resolve("clGetDeviceIDs"));
    if (!getPlatformIDs || !getDeviceIDs) return eNO_LIBRARY;

    cl_uint platformCount = 0;
    if (getPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0) return eNO_DEVICE;
    std::vector<cl_platform_id> platforms(platformCount);
    if (getPlatformIDs(platformCount, platforms.data(), nullptr) != CL_SUCCESS) return eNO_DEVICE;
    for (cl_platform_id platform : platforms) {
        cl_uint deviceCount = 0;
        if (getDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 0, nullptr, &deviceCount) == CL_SUCCESS && deviceCount > 0) {
            return eUSABLE;
        }
    }
    return eNO_DEVICE;
}
