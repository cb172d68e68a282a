// The central result-image writer: every finished RGB48 image of the program becomes a file
// here (crop, subtitle, resampling, format and depth by the extension, metadata), together with
// the float image writer and the TIFF writer with an alpha channel.
#pragma once

#include <FreeImage.h>

#include <QString>

#include "app/result_formats.h"
#include "core/mp_types.h"
#include "resultwriterhost.h"

struct SCropData;

// The name the file is stored under: ".pn8" becomes ".png" and ".tif32" ".tif" (any case).
QString ResultStoredName(const QString& file);

// Why the last result write on this thread failed, in the user's language (the unknown
// format, the memory, a read-only file or folder, a full disk, ...); empty after a written file.
QString LastResultWriteError();
// The user's text for the system error number of a failed write (LastBitmapSaveError).
QString ResultWriteErrorText(int errorNumber);

// Save flags from the options' controls.
int ResultJpegFlags(int quality, const SFileFormatOptions& options);
int ResultTiffFlag(int compressionIndex);
int ResultPngFlags(int compressionIndex, bool interlace);

// The image-file helpers the writers share.
void CloneIccProfile(FIBITMAP* source, FIBITMAP* target);
// The text tags OriginatingProgram and ProgramVersion in the IPTC model.
void SetProgramMetadataTags(FIBITMAP* bitmap);
// Resolution trunc(dpi / 0.0254) dots per metre in both directions; nothing for a null bitmap.
void SetDotsPerInch(FIBITMAP* bitmap, int dpi);
// Whether this FreeImage stores IPTC data in TIFF files intact (checked once). Where it does not,
// the writers leave IPTC data out of TIFF files.
bool FreeImageKeepsTiffIptc();
// Loads a file for its metadata, ICC profile and resolution: format by content, else by name,
// only formats FreeImage reads, camera RAW files through their embedded preview. Null when the
// file is missing or unreadable.
FIBITMAP* LoadMetadataSource(const QString& file);

class CResultWriter {
public:
    explicit CResultWriter(const CResultWriterHost& host = DefaultResultWriterHost()) : m_Host(host) {}

    // Writes the width x height RGB48 image under `file` in the format of its extension. Quality
    // 1..99 is the JPEG quality, any other value takes the options' quality. With allowHdrSource
    // and without crop data a 32-bit file is made from prepared32 (width x height RGB floats)
    // when given, else from the current series' float HDR merge. Metadata, ICC profile and
    // resolution come from metaSourceFile where the format keeps them. crop (may be null) crops,
    // burns in the subtitle and resamples to its output size. Every step is reported through the
    // progress messages; the result tells whether the file was written. The caller's buffers are
    // only read.
    bool writeResultImage(const QString& file, const u16* pixels, int quality, bool allowHdrSource,
                          const float* prepared32, int width, int height, const QString& metaSourceFile,
                          const SCropData* crop) const;

    // Copies metadata, ICC profile and resolution of source into target, then the program tags.
    // Nothing unless both are given.
    void cloneMetaData(FIBITMAP* source, FIBITMAP* target) const;

    // Writes a float RGB bitmap (owned by the caller, unchanged) as ".hdr", ".exr", ".tif32"
    // (stored as ".tif", LZW) or ".pfm". A null bitmap reports the out-of-memory text. False when
    // nothing was written.
    bool saveHDRImage(const QString& file, unsigned width, unsigned height, FIBITMAP* bitmap) const;

    // Writes an RGB48 image with alpha = clamp(mask + offset, 0, 65535) (opaque without withAlpha)
    // as an uncompressed RGBA TIFF: 8-bit for ".tif", 16-bit for ".tiff". False when nothing was
    // written.
    bool saveTiffWithAlpha(const QString& file, const u16* pixels, const u16* mask, const i16* offset,
                           unsigned width, unsigned height, bool withAlpha, const QString& metaSourceFile) const;

private:
    const CResultWriterHost& m_Host;
};
