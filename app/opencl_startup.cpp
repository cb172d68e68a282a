/*
 * Forwards each start-up or shutdown call to the one OpenCLManager instance and hands its result
 * back unchanged, so callers need only these plain functions and no state is kept here.
 */
#include "opencl_startup.h"

#include "app_identity.h"
#include "framework/mp_opencl.h"

namespace StartupOpenCL {

// The settings folder goes in first, so the manager already has it when loadLibrary runs.
bool LoadLibrary() {
    OpenCLManager* manager = OpenCLManager::instance();
    manager->setSettingsFolder(GetUserSettingsFolder());
    return manager->loadLibrary();
}

int SetMaxMemAllocSize(int calcMode) { return OpenCLManager::instance()->setMaxMemAllocSize(calcMode); }
int Init(int calcMode) { return OpenCLManager::instance()->init(calcMode); }
bool LoadKernelSettings() { return OpenCLManager::instance()->loadKernelSettings(); }
void CompareKernelSpeeds() { OpenCLManager::instance()->compareKernelSpeeds(); }
void SaveKernelSettings() { OpenCLManager::instance()->saveKernelSettings(); }
void CalcMaxPixelPerKernelPack() { OpenCLManager::instance()->calcMaxPixelPerKernelPack(); }
void DestroyInstance() { OpenCLManager::destroyInstance(); }

}  // namespace StartupOpenCL
