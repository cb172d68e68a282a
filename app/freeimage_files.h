// FreeImage file wrappers of the application: paths are handed to FreeImage as UTF-8.
#pragma once

#include <FreeImage.h>

#include <QString>

namespace FreeImageFiles {
FREE_IMAGE_FORMAT GetFIFFromFilename(const QString& path);
FREE_IMAGE_FORMAT GetFileType(const QString& path, int size);
FIBITMAP* Load(FREE_IMAGE_FORMAT format, const QString& path, int flags);
bool Save(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const QString& path, int flags);
// Rotates by the EXIF orientation when the series load options ask for it; until they exist
// the bitmap stays as it is.
FIBITMAP* ApplyExifOrientation(FIBITMAP* bitmap);
}  // namespace FreeImageFiles
