/*
 * Maps a file name's ending to the format record the image writer works from, by a linear search
 * in one static table.
 */
#include "app/result_formats.h"

#include <QtGlobal>

SResultFormat ResultFormatOf(const QString& file) {
    const QString lower = file.toLower();
    struct Entry {
        const char* ending;
        SResultFormat format;
    };
    // QT_TRANSLATE_NOOP only marks the text for translation and leaves the literal in the record,
    // so whoever shows it has to translate it in that context.
    static const Entry entries[] = {
        {".tif", {EResultFormat::Tif8, 8, FIF_TIFF, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .tif gespeichert."), true, true}},
        {".pn8", {EResultFormat::Png8, 8, FIF_PNG, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .png gespeichert."), false, true}},
        {".jpg", {EResultFormat::Jpg8, 8, FIF_JPEG, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .jpg gespeichert."), true, true}},
        {".tiff", {EResultFormat::Tiff16, 16, FIF_TIFF, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .tiff gespeichert."), true, true}},
        {".png", {EResultFormat::Png16, 16, FIF_PNG, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .png gespeichert."), false, true}},
        {".jp2", {EResultFormat::Jp2, 16, FIF_JP2, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .jp2 gespeichert."), false, true}},
        {".ppm", {EResultFormat::Ppm, 16, FIF_PPMRAW, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .ppm gespeichert."), false, false}},
        {".hdr", {EResultFormat::Hdr, 32, FIF_HDR, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als HDR .hdr gespeichert."), false, false}},
        {".exr", {EResultFormat::Exr, 32, FIF_EXR, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als OpenEXR .exr gespeichert."), false, false}},
        {".tif32", {EResultFormat::Tif32, 32, FIF_TIFF, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .tif32 gespeichert."), false, true}},
        {".pfm", {EResultFormat::Pfm, 32, FIF_PFM, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .pfm gespeichert."), false, false}},
    };
    // No ending is the tail of another, so the table order is free: "photo.TIFF" becomes
    // "photo.tiff", whose last four characters "tiff" are not ".tif", and the search goes on to
    // the 16-bit entry.
    for (const Entry& e : entries) {
        if (lower.endsWith(QLatin1String(e.ending))) return e.format;
    }
    // The member defaults include a null message, so test id before using the text.
    return SResultFormat{};
}
