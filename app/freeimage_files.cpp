/*
 * Passes a loaded bitmap through unchanged, as the same pointer.
 */
#include "freeimage_files.h"

namespace FreeImageFiles {

FIBITMAP* ApplyExifOrientation(FIBITMAP* bitmap) { return bitmap; }

}  // namespace FreeImageFiles
