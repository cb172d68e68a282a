// Loaded pictures in the application's hands (reading and writing files is the engine's image-file
// module, core/mp_imagefile.h).
#pragma once

#include <FreeImage.h>

namespace FreeImageFiles {
// Rotates by the EXIF orientation when the series load options ask for it; until they exist
// the bitmap stays as it is.
FIBITMAP* ApplyExifOrientation(FIBITMAP* bitmap);
}  // namespace FreeImageFiles
