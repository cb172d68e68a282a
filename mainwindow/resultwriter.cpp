/*
 * Writes finished pictures to disk through FreeImage, choosing bit depth, metadata and encoder
 * flags from the ending of the file name. In writeResultImage the RGB48 picture is cropped and
 * resampled, put into an 8-bit, 16-bit or float bitmap, given metadata and a thumbnail, and handed
 * to SaveBitmapReplacing. saveHDRImage takes a float bitmap that is already built, and
 * saveTiffWithAlpha builds an RGBA one from the picture and two maps. Progress and messages go to
 * the host, while the text of a failure is kept per thread, so LastResultWriteError has to be
 * called on the thread that wrote.
 */
#include "resultwriter.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

#include "app/cropdata.h"
#include "core/mp_buffers.h"
#include "hdr/mp_float_image.h"
#include "core/mp_freeimage.h"
#include "core/mp_imagefile.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "resultcrop.h"
#include "safeimagesave.h"

namespace {

constexpr int kSaveStep = 4;  // progress step id of saving

QString WriterText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

thread_local QString t_lastWriteError;

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const {
        if (bitmap) FreeImage_Unload(bitmap);
    }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

bool EndsWith(const QString& lower, const char* ending) { return lower.endsWith(QLatin1String(ending)); }

QString ReplaceEnding(const QString& file, int length, const char* ending) {
    return file.left(file.size() - length) + QLatin1String(ending);
}

// The bitmap gets its own copy of the tag, so the tag made here is deleted in any case. Type,
// length and count are set before the value because FreeImage checks them against each other when
// the value comes in.
void SetTextTag(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key, const QByteArray& value) {
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return;
    // The terminating zero counts as part of an ASCII tag.
    const DWORD length = (DWORD)value.size() + 1;
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagLength(tag, length);
    FreeImage_SetTagCount(tag, length);
    FreeImage_SetTagValue(tag, value.constData());
    FreeImage_SetMetadata(model, bitmap, key, tag);
    FreeImage_DeleteTag(tag);
}

// Scanline y of the bitmap holds image row height - 1 - y; progress about 20 times an image.
template <typename Fill>
void FillScanlines(FIBITMAP* bitmap, int width, int height, const CResultWriterHost& host, bool report, Fill fill) {
    // The added 1 keeps the step above zero for images of fewer than 20 rows.
    const int step = height / 20 + 1;
    for (int y = 0; y < height; ++y) {
        if (report && y % step == 0) host.setStepProgress(kSaveStep, (float)y / (float)height * 0.5f);
        fill(FreeImage_GetScanLine(bitmap, y), height - 1 - y, width);
    }
}

// An 8- or 16-bit RGB bitmap over pixel memory of the writer's own, filled from the RGB48 image
// in bands on the pool: FreeImage would clear a bitmap of its own first and fill it row by row on
// one thread. The memory outlives the bitmap (members in that order).
struct SFilledBitmap {
    struct FreeDeleter {
        void operator()(BYTE* bits) const { std::free(bits); }
    };
    std::unique_ptr<BYTE, FreeDeleter> bits;
    BitmapPtr bitmap;
};

// False when the memory cannot be had. Progress as before: about 20 times, the first half of the
// save's progress.
bool FillBitmap(SFilledBitmap* out, int depth, const u16* pixels, int width, int height,
                const CResultWriterHost& host) {
    const int bytesPerPixel = depth == 16 ? 6 : 3;
    const unsigned bpp = unsigned(bytesPerPixel) * 8;
    // FreeImage's own pitch: rows padded to whole 32-bit words.
    const size_t pitch = ((size_t)width * bpp + 31) / 32 * 4;
    const size_t bytes = pitch * (size_t)height;
    // std::aligned_alloc wants a size that is a multiple of the alignment, so 80 bytes are rounded
    // up to 128. The memory has to go back through std::free, which FreeDeleter does.
    out->bits.reset(static_cast<BYTE*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64)));
    if (!out->bits) return false;
    const int step = height / 20 + 1;
    for (int y = 0; y < height; y += step) {
        host.setStepProgress(kSaveStep, (float)y / (float)height * 0.5f);
        // The last band takes what is left: 1000 rows give a step of 51, so 19 full bands and one
        // of 31 rows.
        const int rows = std::min(step, height - y);
        if (MP_MT_FillBitmapRowsFromRGB48(width, height, y, rows, pixels, out->bits.get(), (unsigned)pitch,
                                          bytesPerPixel) != MP_SUCCESS)
            return false;
    }
    // The padding of each row as FreeImage leaves it in a bitmap of its own: zero.
    const size_t used = (size_t)width * (size_t)bytesPerPixel;
    // A row 5 pixels wide at 24 bits uses 15 of its 16 bytes, so one byte would otherwise hold
    // whatever the allocation contained.
    if (pitch > used)
        for (int y = 0; y < height; ++y) std::memset(out->bits.get() + (size_t)y * pitch + used, 0, pitch - used);
    // The first FALSE makes FreeImage use this memory in place instead of copying it, so the bits
    // must stay allocated as long as the bitmap exists. The last one says that the rows are stored
    // bottom-up.
    out->bitmap.reset(depth == 16 ? FreeImage_ConvertFromRawBitsEx(FALSE, out->bits.get(), FIT_RGB16, width, height,
                                                                   (int)pitch, 48, 0, 0, 0, FALSE)
                                  : FreeImage_ConvertFromRawBitsEx(FALSE, out->bits.get(), FIT_BITMAP, width, height,
                                                                   (int)pitch, 24, FI_RGBA_RED_MASK,
                                                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE));
    return out->bitmap != nullptr;
}

// The outcome of a write: a failure is kept for LastResultWriteError with the reason the last
// file save gave (reason: the text when the write did not get that far).
void ReportSaveResult(bool saved, const QString& file, const CResultWriterHost& host, bool reportSuccess = true,
                      const QString& reason = QString()) {
    // Without a given reason the text comes from LastBitmapSaveError, so this has to run right
    // after the save, before another one can replace that number. A success clears the text of an
    // earlier failure.
    t_lastWriteError = saved ? QString() : (reason.isEmpty() ? ResultWriteErrorText(LastBitmapSaveError()) : reason);
    if (!saved) {
        host.postProgressMessage(kSaveStep,
                                 WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Dateifehler:")) + " " + file + " " +
                                     WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "konnte nicht erstellt werden")),
                                 2);
    } else if (reportSuccess) {
        host.sendProgressMessage(kSaveStep, WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Speichern erfolgreich")), 0,
                                 1.0f);
    }
}

// IPTC data that this FreeImage would store damaged in a TIFF file is left out.
// The thumbnail, written as a directory of its own, carries the metadata it was made with.
void DropDamagedTiffIptc(FREE_IMAGE_FORMAT fif, FIBITMAP* bitmap) {
    if (fif != FIF_TIFF || !bitmap || FreeImageKeepsTiffIptc()) return;
    // A null key with a null tag removes the whole IPTC model, the program's own tags included.
    // The bitmap is changed in place; a caller that must not alter its bitmap passes a clone, as
    // saveHDRImage does.
    FreeImage_SetMetadata(FIMD_IPTC, bitmap, nullptr, nullptr);
    if (FIBITMAP* thumbnail = FreeImage_GetThumbnail(bitmap)) FreeImage_SetMetadata(FIMD_IPTC, thumbnail, nullptr, nullptr);
}

void ReportOutOfMemory(const CResultWriterHost& host) {
    t_lastWriteError = WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar."));
    host.sendProgressMessage(
        kSaveStep,
        WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar.")), 2,
        1.0f);
}

// The float HDR merge of the current series into the bitmap; false when the series cannot give
// an image of exactly this size.
bool FillFromSeries(FIBITMAP* bitmap, int width, int height, const CResultWriterHost& host) {
    SSeriesFloatSource source;
    // The merge would fill a bitmap of the series' size, so a picture of another size is refused
    // here and the caller falls back to the 16-bit image.
    if (!host.seriesFloatSource(&source) || source.width != width || source.height != height) return false;
    // Exposure k puts its image into slot k and its maps into slots k + 1 and k + 2, so that later
    // exposures overwrite the maps of earlier ones; the merge reads the first three slots.
    const void* dataSlot[3] = {nullptr, nullptr, nullptr};
    // With one exposure the slots hold its image, map and ghost map; with two, image 0, image 1
    // and the map of exposure 1; with three, the three images. Slots that no exposure reaches stay
    // null.
    for (size_t k = 0; k < source.active.size() && k < 3; ++k) {
        const SSeriesFloatSource::Exposure& e = source.active[k];
        dataSlot[k] = e.image;
        if (k + 1 < 3) dataSlot[k + 1] = e.map;
        if (k + 2 < 3) dataSlot[k + 2] = e.ghost;
    }
    FloatImageRequest request{};
    request.width = width;
    request.height = height;
    request.image = static_cast<const u16*>(dataSlot[0]);
    request.weightMap = static_cast<const u16*>(dataSlot[1]);
    request.ghostMap = static_cast<const i16*>(dataSlot[2]);
    request.bitmap = bitmap;
    MP_BuildFloatImage(&request, 0, height, kSaveStep);
    return true;
}

// Byte length of the IPTC block in the first directory of a little-endian TIFF in memory; -1
// when there is none or the data cannot be read.
long TiffIptcLength(const BYTE* d, long size) {
    // Bytes are put together one by one, so neither the alignment of the data nor the machine's
    // byte order matters. The lambdas check no bounds; the code below does so before each read.
    auto u16at = [&](long at) { return (long)d[at] | ((long)d[at + 1] << 8); };
    auto u32at = [&](long at) { return u16at(at) | (u16at(at + 2) << 16); };
    if (size < 8 || d[0] != 'I' || d[1] != 'I') return -1;
    // The offset of the first directory stands in bytes 4 to 7. The directory starts with a
    // two-byte entry count, followed by entries of 12 bytes: tag, type, count, and value or
    // offset.
    const long ifd = u32at(4);
    if (ifd < 8 || ifd + 2 > size) return -1;
    const long entries = u16at(ifd);
    for (long i = 0; i < entries; ++i) {
        const long e = ifd + 2 + 12 * i;
        if (e + 12 > size) return -1;
        if (u16at(e) != 33723) continue;  // RichTIFFIPTC
        const long type = u16at(e + 2), count = u32at(e + 4);
        // Type 4 counts 32-bit words, so its count is multiplied by 4; for other types the count
        // is taken as bytes.
        return type == 4 ? count * 4 : count;
    }
    return -1;
}

}  // namespace

QString LastResultWriteError() { return t_lastWriteError; }

QString ResultWriteErrorText(int errorNumber) {
    // Zero means no error and gives an empty text. The value -1 is no errno but stands for an
    // image that could not be written in the format; numbers without a text of their own get the
    // system's description.
    switch (errorNumber) {
        case 0: return QString();
        case EACCES:
        case EPERM:
        case EROFS: return WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Die Datei oder ihr Ordner ist schreibgeschützt."));
        case ENOSPC:
        case EDQUOT: return WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Auf dem Datenträger ist nicht genug Platz."));
        case EISDIR: return WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Unter diesem Namen gibt es einen Ordner."));
        case ENOENT:
        case ENOTDIR: return WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Der Ordner existiert nicht."));
        case -1: return WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Das Bild konnte in diesem Format nicht geschrieben werden."));
        default:
            return WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Schreibfehler:")) + " " +
                   QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

bool FreeImageKeepsTiffIptc() {
    // Some FreeImage builds hand libtiff the IPTC block's length in long words while libtiff takes
    // bytes: the file then holds a quarter of the block, and reading it back runs past its end.
    static const bool keeps = [] {
        // The probe saves a 1 x 1 TIFF to memory with a 64-character caption. A block stored whole
        // is at least 64 bytes long, while one cut to a quarter falls below that. If a step of the
        // probe fails, the answer is false and IPTC data is left out. The static local runs this
        // once per process.
        const QByteArray value(64, 'x');
        BitmapPtr probe(FreeImage_Allocate(1, 1, 24));
        FIMEMORY* memory = FreeImage_OpenMemory();
        if (!probe || !memory) {
            if (memory) FreeImage_CloseMemory(memory);
            return false;
        }
        SetTextTag(FIMD_IPTC, probe.get(), "Caption-Abstract", value);
        bool ok = false;
        if (FreeImage_SaveToMemory(FIF_TIFF, probe.get(), memory, TIFF_NONE)) {
            BYTE* data = nullptr;
            DWORD size = 0;
            // The acquired data belongs to the memory stream, so its length is read before the
            // stream is closed.
            if (FreeImage_AcquireMemory(memory, &data, &size) && data)
                ok = TiffIptcLength(data, (long)size) >= value.size();
        }
        FreeImage_CloseMemory(memory);
        return ok;
    }();
    return keeps;
}

QString ResultStoredName(const QString& file) {
    // The lower-case copy serves only for the comparison; the rest of the name keeps its case, so
    // Bild.TIF32 becomes Bild.tif. The format has to be taken from the name as it came in, since
    // the stored one no longer tells the variants apart.
    const QString lower = file.toLower();
    if (EndsWith(lower, ".pn8")) return ReplaceEnding(file, 4, ".png");
    if (EndsWith(lower, ".tif32")) return ReplaceEnding(file, 6, ".tif");
    return file;
}

int ResultJpegFlags(int quality, const SFileFormatOptions& options) {
    int q = quality;
    // A quality outside 1..99, so 100 as well, hands the choice to the options: jpgQualityRel 0
    // gives 10, 0.5 gives 55 and 1 gives 100.
    if (q < 1 || q > 99) {
        const float value = std::clamp((float)options.jpgQualityRel * 90.0f + 10.0f, 1.0f, 100.0f);
        q = std::clamp((int)value, 1, 100);
    }
    // FreeImage takes the quality number and the option bits in one flags value.
    int flags = q;
    if (options.jpgOptimize) flags |= JPEG_OPTIMIZE;
    if (options.jpgProgressive) flags |= JPEG_PROGRESSIVE;
    return flags;
}

int ResultTiffFlag(int compressionIndex) {
    switch (compressionIndex) {
        case 0: return TIFF_NONE;
        case 1: return TIFF_PACKBITS;
        case 2: return TIFF_DEFLATE;
        case 3: return TIFF_LZW;
        // An unknown index gives 0, which leaves the compression to FreeImage's default.
        default: return 0;
    }
}

int ResultPngFlags(int compressionIndex, bool interlace) {
    int flags = 0;
    switch (compressionIndex) {
        case 0: flags = PNG_Z_NO_COMPRESSION; break;
        case 1: flags = PNG_Z_BEST_SPEED; break;
        case 2: flags = PNG_Z_DEFAULT_COMPRESSION; break;
        case 3: flags = PNG_Z_BEST_COMPRESSION; break;
        default: flags = 0; break;
    }
    // Interlacing is a separate bit, so it combines with each compression level and with the
    // default.
    if (interlace) flags |= PNG_INTERLACED;
    return flags;
}

void CloneIccProfile(FIBITMAP* source, FIBITMAP* target) {
    if (!source || !target) return;
    FIICCPROFILE* from = FreeImage_GetICCProfile(source);
    FIICCPROFILE* to = FreeImage_GetICCProfile(target);
    if (!from || !to) return;
    // The target's old profile goes first, so a source without profile data leaves the target
    // without any; then only the flags are carried over.
    FreeImage_DestroyICCProfile(target);
    if (from->data && from->size > 0) {
        FIICCPROFILE* copy = FreeImage_CreateICCProfile(target, from->data, (long)from->size);
        if (copy) copy->flags = from->flags;
        if (MP_UI_GetDebugOutput()) std::cout << "ICC Profile cloned of size: " << from->size << std::endl;
    } else {
        to = FreeImage_GetICCProfile(target);
        if (to) to->flags = from->flags;
    }
}

void SetProgramMetadataTags(FIBITMAP* bitmap) {
    if (!bitmap) return;
    const QString name = QStringLiteral("%1").arg(QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL LUMORA"));
    const QString version = QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "V4.33.03822"),
                                                         QCoreApplication::translate("Program", "LUMORA VERSION_PRO"));
    // Both tags belong to the IPTC model, so DropDamagedTiffIptc removes them too when it runs
    // afterwards.
    SetTextTag(FIMD_IPTC, bitmap, "OriginatingProgram", name.toUtf8());
    SetTextTag(FIMD_IPTC, bitmap, "ProgramVersion", version.toUtf8());
}

void SetDotsPerInch(FIBITMAP* bitmap, int dpi) {
    if (!bitmap) return;
    // An inch is 0.0254 m, so 72 dpi become 2834 dots per metre, cut to a whole number. A negative
    // dpi is stored as 0.
    const unsigned dpm = (unsigned)std::max(0, (int)((float)dpi / 0.0254f));
    FreeImage_SetDotsPerMeterX(bitmap, dpm);
    FreeImage_SetDotsPerMeterY(bitmap, dpm);
}

FIBITMAP* LoadMetadataSource(const QString& file) {
    // Null is a normal result here: cloneMetaData then leaves the target alone. A returned bitmap
    // belongs to the caller.
    if (file.isEmpty()) return nullptr;
    FIBITMAP* bitmap = ImageFile::LoadHeader(file);
    if (bitmap && MP_UI_GetDebugOutput()) {
        std::cout << "Load Master to CloneMetaData: " << file.toLocal8Bit().constData() << std::endl;
    }
    return bitmap;
}

void CResultWriter::cloneMetaData(FIBITMAP* source, FIBITMAP* target) const {
    // Without a source nothing is set at all, neither the resolution nor the program tags.
    if (!source || !target) return;
    // The clone has to come first: the resolution and the program tags set below then replace what
    // came from the source. The ICC profile is not part of FreeImage's metadata models and is
    // copied separately.
    FreeImage_CloneMetadata(target, source);
    CloneIccProfile(source, target);
    FreeImage_SetDotsPerMeterX(target, 11811);  // 300 dpi
    FreeImage_SetDotsPerMeterY(target, 11811);
    // A positive dpi from the host replaces the 300 set above; zero or less keeps it.
    const int dpi = m_Host.masterExposureDpi();
    if (dpi > 0) SetDotsPerInch(target, dpi);
    SetProgramMetadataTags(target);
}

bool CResultWriter::writeResultImage(const QString& file, const u16* pixels, int quality, bool allowHdrSource,
                                     const float* prepared32, int width, int height, const QString& metaSourceFile,
                                     const SCropData* crop) const {
    MP_UI_ReleaseScratchBuffer();
    const SResultFormat format = ResultFormatOf(file);
    if (format.id == EResultFormat::None) {
        // No file and no progress message: the caller tells the user.
        t_lastWriteError = WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Das Dateiformat ist unbekannt."));
        return false;
    }
    if (!pixels || width < 1 || height < 1) {
        ReportSaveResult(false, file, m_Host, true, WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Es gibt kein Bild.")));
        return false;
    }

    // Crop and subtitle, then the output size.
    const u16* image = pixels;
    int w = width, h = height;
    SCropCopy cropped;
    std::unique_ptr<u16[]> resampled;
    if (crop) {
        // When there is no crop copy, the full picture stays selected, and the output size below
        // is applied to that instead.
        if (CropCopyWithSubtitle(pixels, width, height, *crop, m_Host, &cropped)) {
            image = cropped.pixels.get();
            w = cropped.width;
            h = cropped.height;
        }
        const int ow = crop->iScaleWidth, oh = crop->iScaleHeight;
        // Resampling needs both sides of the output size and is skipped when the picture already
        // has it. If the buffer cannot be allocated, the picture keeps its present size.
        if (ow >= 1 && oh >= 1 && (ow != w || oh != h)) {
            resampled.reset(new (std::nothrow) u16[(size_t)ow * oh * 3]);
            if (resampled) {
                MP_MT_ResampleRGB48((float)ow, (float)oh, (float)ow, (float)w, (float)h, 0.0f, 0.0f, (float)w, (float)h,
                                    image, resampled.get());
                image = resampled.get();
                w = ow;
                h = oh;
            }
        }
    } else if (MP_UI_GetDebugOutput()) {
        std::cout << "CropData=NULL" << std::endl;
    }

    // Formats without metadata get no source, which also turns cloneMetaData into a no-op further
    // down.
    BitmapPtr source(format.metadata ? LoadMetadataSource(metaSourceFile) : nullptr);
    const SFileFormatOptions options = m_Host.fileFormatOptions();
    const QString stored = ResultStoredName(file);

    SFilledBitmap filled;
    BitmapPtr& bitmap = filled.bitmap;
    if (format.depth == 8 || format.depth == 16) {
        if (!FillBitmap(&filled, format.depth, image, w, h, m_Host)) {
            ReportOutOfMemory(m_Host);
            return false;
        }
    } else {
        bitmap.reset(FreeImage_AllocateT(FIT_RGBF, w, h, 8));
        if (!bitmap) {
            ReportOutOfMemory(m_Host);
            return false;
        }
    }

    int converted = MP_SUCCESS;
    if (format.depth != 32) {
        // Filled above.
    } else if (crop || !allowHdrSource) {
        // A cropped picture, or a caller that forbids the HDR source, is written from the 16-bit
        // pixels, because neither the prepared buffer nor the series knows about crop, subtitle or
        // output size.
        converted = MP_MT_ConvertRGB48ToFloatBitmap(w, h, bitmap.get(), image);
    } else if (prepared32) {
        if (MP_UI_GetDebugOutput()) std::cout << "--> 32bit image from prepared buffer " << std::endl;
        // No crop was given on this path, so w and h are still the caller's width and height, the
        // size prepared32 must have.
        converted = MP_MT_ConvertFloatToFloatBitmap(w, h, bitmap.get(), prepared32);
    } else {
        if (MP_UI_GetDebugOutput()) std::cout << "--> 32bit image from HDR fusion " << std::endl;
        // Without a current series of this size the 16-bit image is what there is to write.
        if (!FillFromSeries(bitmap.get(), w, h, m_Host))
            converted = MP_MT_ConvertRGB48ToFloatBitmap(w, h, bitmap.get(), image);
    }
    if (converted != MP_SUCCESS) {
        std::cerr << "Result image conversion failed: " << converted << std::endl;
        ReportSaveResult(false, file, m_Host, true,
                         WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Das Bild konnte nicht umgewandelt werden.")));
        return false;
    }

    m_Host.sendProgressMessage(kSaveStep, file + " " + WriterText(format.message), 0, 0.5f);
    cloneMetaData(source.get(), bitmap.get());
    if (format.thumbnail) {
        // Made after the metadata has been cloned, at most 100 pixels on its longer side. The
        // bitmap keeps its own copy, so this one is unloaded here.
        if (FIBITMAP* thumbnail = FreeImage_MakeThumbnail(bitmap.get(), 100, TRUE)) {
            FreeImage_SetThumbnail(bitmap.get(), thumbnail);
            FreeImage_Unload(thumbnail);
        }
    }

    int flags = 0;
    switch (format.id) {
        case EResultFormat::Tif8:
        case EResultFormat::Tiff16:
        case EResultFormat::Tif32: flags = ResultTiffFlag(options.tifCompression); break;
        case EResultFormat::Png8:
            // In browser mode the PNG options are ignored and the file is written uncompressed.
            flags = MP_UI_GetBrowserMode() ? PNG_Z_NO_COMPRESSION
                                           : ResultPngFlags(options.pngCompression, options.pngInterlace);
            break;
        case EResultFormat::Png16: flags = ResultPngFlags(options.pngCompression, options.pngInterlace); break;
        case EResultFormat::Jpg8: flags = ResultJpegFlags(quality, options); break;
        case EResultFormat::Exr: flags = EXR_NONE; break;
        default: flags = 0; break;
    }
    // This has to follow both the cloning and the thumbnail, since each of them can bring IPTC
    // data into the bitmap.
    DropDamagedTiffIptc(format.fif, bitmap.get());
    // The second half of the progress is the file being written.
    const bool saved = SaveBitmapReplacing(format.fif, bitmap.get(), stored, flags,
                                           [this](float share) { m_Host.setStepProgress(kSaveStep, 0.5f + 0.49f * share); });
    // The write reports up to 0.5 + 0.49 = 0.99; the success message sent here sets the last step
    // to 1.0.
    ReportSaveResult(saved, file, m_Host);
    return saved;
}

bool CResultWriter::saveHDRImage(const QString& file, unsigned width, unsigned height, FIBITMAP* bitmap) const {
    (void)width;
    (void)height;
    MP_UI_ReleaseScratchBuffer();
    const SResultFormat format = ResultFormatOf(file);
    // Only endings that mean a float format are accepted, as the bitmap is passed on without any
    // conversion.
    if (format.depth != 32) {
        t_lastWriteError = WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Das Dateiformat ist unbekannt."));
        return false;
    }
    if (!bitmap) {
        ReportOutOfMemory(m_Host);
        return false;
    }
    std::cout << "Saving " << file.toLatin1().constData() << std::endl;
    m_Host.sendProgressMessage(kSaveStep, file + " " + WriterText(format.message), 0, 0.5f);
    // The compression is fixed here and does not follow the user's options: LZW for TIFF, none for
    // EXR.
    int flags = 0;
    if (format.id == EResultFormat::Exr) flags = EXR_NONE;
    else if (format.id == EResultFormat::Tif32) flags = TIFF_LZW;
    // The caller's bitmap stays as it is: a copy goes without IPTC data the TIFF would damage.
    BitmapPtr copy;
    FIBITMAP* thumbnail = FreeImage_GetThumbnail(bitmap);
    // The thumbnail is checked as well because it has metadata of its own. The clone costs a
    // second full bitmap, so it is made only for a TIFF that has IPTC data this FreeImage would
    // damage.
    const bool iptc = FreeImage_GetMetadataCount(FIMD_IPTC, bitmap) > 0 ||
                      (thumbnail && FreeImage_GetMetadataCount(FIMD_IPTC, thumbnail) > 0);
    if (format.fif == FIF_TIFF && iptc && !FreeImageKeepsTiffIptc()) {
        copy.reset(FreeImage_Clone(bitmap));
        if (!copy) {
            ReportOutOfMemory(m_Host);
            return false;
        }
        DropDamagedTiffIptc(FIF_TIFF, copy.get());
    }
    const bool saved = SaveBitmapReplacing(format.fif, copy ? copy.get() : bitmap, ResultStoredName(file), flags);
    ReportSaveResult(saved, file, m_Host);
    return saved;
}

bool CResultWriter::saveTiffWithAlpha(const QString& file, const u16* pixels, const u16* mask, const i16* offset,
                                      unsigned width, unsigned height, bool withAlpha,
                                      const QString& metaSourceFile) const {
    MP_UI_ReleaseScratchBuffer();
    const QString lower = file.toLower();
    // The ending alone selects the depth: .tif gives 8 bits a channel, .tiff 16. The two tests
    // cannot both match, as a name ending in .tiff does not end in .tif.
    const bool eight = EndsWith(lower, ".tif");
    const bool sixteen = EndsWith(lower, ".tiff");
    if (!eight && !sixteen) {
        t_lastWriteError = WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Das Dateiformat ist unbekannt."));
        return false;
    }
    // The upper limit keeps the casts to int below from turning negative.
    if (!pixels || width < 1 || height < 1 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        ReportSaveResult(false, file, m_Host, false, WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Es gibt kein Bild.")));
        return false;
    }
    // Alpha needs both maps; without them the image is written opaque.
    const bool alpha = withAlpha && mask && offset;
    BitmapPtr source(LoadMetadataSource(metaSourceFile));
    BitmapPtr bitmap(eight ? FreeImage_Allocate((int)width, (int)height, 32)
                           : FreeImage_AllocateT(FIT_RGBA16, (int)width, (int)height, 8));
    if (!bitmap) {
        m_Host.postProgressMessage(
            kSaveStep,
            WriterText(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar.")), 2);
        return false;
    }
    const int w = (int)width, h = (int)height;
    // FillScanlines passes the matching image row for each bottom-up scanline, so pixels, mask and
    // offset are all indexed from the top. Progress is switched off for this save.
    FillScanlines(bitmap.get(), w, h, m_Host, false, [&](BYTE* line, int row, int rowWidth) {
        const size_t first = (size_t)row * rowWidth;
        const u16* src = pixels + first * 3;
        for (int x = 0; x < rowWidth; ++x, src += 3) {
            int a = 65535;
            // The offset is signed, so the sum is formed as int and clamped: 60000 + 8000 gives
            // 65535 and 1000 - 3000 gives 0, where 16-bit arithmetic would wrap around.
            if (alpha) a = std::clamp((int)mask[first + x] + (int)offset[first + x], 0, 65535);
            if (eight) {
                BYTE* px = line + (size_t)x * 4;
                // The 8-bit channel order depends on the platform, hence the FI_RGBA indices; the
                // shift keeps the high byte, so 65535 becomes 255.
                px[FI_RGBA_RED] = (BYTE)(src[0] >> 8);
                px[FI_RGBA_GREEN] = (BYTE)(src[1] >> 8);
                px[FI_RGBA_BLUE] = (BYTE)(src[2] >> 8);
                px[FI_RGBA_ALPHA] = (BYTE)(a >> 8);
            } else {
                FIRGBA16* px = reinterpret_cast<FIRGBA16*>(line) + x;
                px->red = src[0];
                px->green = src[1];
                px->blue = src[2];
                px->alpha = (WORD)a;
            }
        }
    });
    cloneMetaData(source.get(), bitmap.get());
    DropDamagedTiffIptc(FIF_TIFF, bitmap.get());
    const bool saved = SaveBitmapReplacing(FIF_TIFF, bitmap.get(), file, TIFF_NONE);
    // Success stays silent here; a failure is still reported and kept.
    ReportSaveResult(saved, file, m_Host, false);
    return saved;
}
