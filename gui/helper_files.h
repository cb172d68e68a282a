// File, folder, desktop-location and time helpers of the shell.
#pragma once

#include <QString>
#include <cstdint>

namespace Helper {

bool FileExists(const QString& path);  // false for an empty path
bool RemoveFile(const QString& path);  // false for an empty path or a missing file

// Copies a file or a whole folder (hidden entries included); see the definition for the rules.
bool CopyRecursively(const QString& source, const QString& target, bool overwrite, bool createPath);

// The user's roaming application-data folder (on Linux the configuration folder); empty when unknown.
QString GetAppDataPath();
QString GetPicturesLocation();  // start folder of the image file dialogs
QString GetMoviesLocation();    // start folder of the video file dialog
uint32_t GetCurrentUtcTime();   // seconds since 1970, UTC

}  // namespace Helper
