// Start-up's and shutdown's use of the OpenCL manager, one function per manager operation.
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
