#include "freeimage_files.h"

namespace FreeImageFiles {

FREE_IMAGE_FORMAT GetFIFFromFilename(const QString& path) {
    return FreeImage_GetFIFFromFilename(path.toUtf8().constData());
}

FREE_IMAGE_FORMAT GetFileType(const QString& path, int size) {
    return FreeImage_GetFileType(path.toUtf8().constData(), size);
}

FIBITMAP* Load(FREE_IMAGE_FORMAT format, const QString& path, int flags) {
    return FreeImage_Load(format, path.toUtf8().constData(), flags);
}

bool Save(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const QString& path, int flags) {
    return bitmap && FreeImage_Save(format, bitmap, path.toUtf8().constData(), flags);
}

FIBITMAP* ApplyExifOrientation(FIBITMAP* bitmap) { return bitmap; }

}  // namespace FreeImageFiles
