// The environment of the application tests: one application object per test process, and a
// private home, temporary and desktop-data folder so that no test touches the user's own.
#pragma once

#include <QString>

class HDRApplication;

HDRApplication* TestApplication();
// The process's private folder with home/, tmp/, data/, config/ and runtime/.
QString TestRoot();
// The settings folder below the private home.
QString TestSettingsFolder();
