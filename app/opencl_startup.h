// Start-up's and shutdown's use of the OpenCL manager. The manager is not part of the program
// yet: until it is, these report that no OpenCL device can be set up, so start-up forces the
// CPU path. Each function names the manager operation it stands for.
#pragma once

namespace StartupOpenCL {

bool LoadLibrary();                  // OpenCLManager::loadLibrary
int SetMaxMemAllocSize(int calcMode);// OpenCLManager::setMaxMemAllocSize
int Init(int calcMode);              // OpenCLManager::init
bool LoadKernelSettings();           // OpenCLManager::loadKernelSettings
void CompareKernelSpeeds();          // OpenCLManager::compareKernelSpeeds
void SaveKernelSettings();           // OpenCLManager::saveKernelSettings
void CalcMaxPixelPerKernelPack();    // OpenCLManager::calcMaxPixelPerKernelPack
void DestroyInstance();              // OpenCLManager::destroyInstance

}  // namespace StartupOpenCL
