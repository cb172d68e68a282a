#include "opencl_startup.h"

#include <iostream>

namespace StartupOpenCL {

bool LoadLibrary() {
    std::cout << "OpenCL library not loaded: no OpenCL manager in this build" << std::endl;
    return false;
}

int SetMaxMemAllocSize(int) { return -1; }
int Init(int) { return -1; }
bool LoadKernelSettings() { return false; }
void CompareKernelSpeeds() {}
void SaveKernelSettings() {}
void CalcMaxPixelPerKernelPack() {}
void DestroyInstance() {}

}  // namespace StartupOpenCL
