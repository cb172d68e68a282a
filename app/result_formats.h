// The result image formats the program's image writer knows, chosen by the file name's ending.
// The writer (mainwindow/resultwriter.h) takes format, depth and texts from here, and the save
// dialogs elsewhere ask here whether a typed name already carries one of these endings.
#pragma once

#include <FreeImage.h>

#include <QString>

// Format, depth and texts chosen by the file name's extension.
enum class EResultFormat { None, Tif8, Png8, Jpg8, Tiff16, Png16, Jp2, Ppm, Hdr, Exr, Tif32, Pfm };

struct SResultFormat {
    EResultFormat id = EResultFormat::None;
    int depth = 0;                          // 8, 16 or 32 (float)
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    const char* message = nullptr;          // progress text after the file name (context "HDRMainWindow")
    bool thumbnail = false;
    bool metadata = false;                  // the metadata source is loaded and copied
};

// The format of a file name (lower-cased: its last 4 characters, ".tiff" its last 5, ".tif32"
// its last 6); EResultFormat::None for any other ending.
SResultFormat ResultFormatOf(const QString& file);
