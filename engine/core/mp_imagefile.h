// Image file input and output in one place. Every reader of outside image files (the image
// loader, series loading, textures, LUT pictures, previews) comes through here:
//  - the file type is taken from the content, then from the name; anything that is not a
//    regular file is refused;
//  - the header is read first (no pixels) and a file whose pixels would pass the engine's
//    largest picture size or the memory available is refused with its declared size, before
//    anything is allocated for it;
//  - where the format allows, the file's length is checked against the picture it declares
//    (Netpbm and PFM exactly, TIFF strips within the file); messages of the image library that
//    say the data end early or are damaged refuse the picture, naming what is missing;
//  - FreeImage's messages during a load are caught and reported with the file's name;
//  - outside files are decoded in a small decoder process of ours (lumora-imagedecode, next to
//    the program) under memory and time limits, so that a crash, hang or runaway allocation of
//    the image library costs that file alone. Without the decoder program the file is decoded in
//    the program itself, with the same size check.
//
// The decoder process: one process decodes one file. It is started ahead of time (one spare
// waits for its job, so the start costs no load anything) with a fixed argument list; the job
// (file, format, flags, size limit) comes through its standard input, its memory, CPU-time and
// file-size limits are set on it just before, and it lowers its memory limit to what the
// picture's declared size needs once it has read the header. It decodes straight into a shared memory file
// (memfd) and the bitmap handed to the caller wraps those pages: the pixels are written once, by
// the decoder, and never copied. Such a bitmap is released by FreeImage_Unload like any other
// (the engine's programs link FreeImage_Unload through a wrapper that also unmaps the pages).
#pragma once

#include <FreeImage.h>

#include <QString>
#include <QStringList>

namespace ImageFile {

// The outcome of one load: the bitmap (owned by the caller) or a message naming the file.
struct LoadResult {
    FIBITMAP* bitmap = nullptr;
    QString error;          // empty on success
    QStringList warnings;   // FreeImage's warnings, each prefixed with the file name
};

// FIF of a regular file by content, then by name; FIF_UNKNOWN for anything else (directories,
// missing files, formats FreeImage cannot read).
FREE_IMAGE_FORMAT FileType(const QString& path);
FREE_IMAGE_FORMAT FormatFromName(const QString& path);

// The largest number of pixels a loaded picture may have: the engine's largest picture size
// (the larger of the CPU limit and the current calculation mode's), 1 GB / 12 bytes when the
// engine has none yet.
qint64 MaxPicturePixels();
// Bytes of memory the system reports available (MemAvailable); -1 when unknown.
qint64 AvailableMemory();
// Empty when a picture of width x height at bpp bits per pixel may be loaded, else the message.
QString CheckDeclaredSize(const QString& path, qint64 width, qint64 height, int bpp);

// Loads a file: through the decoder process when there is one, else in this process. The
// format may be FIF_UNKNOWN (taken from the file). Thread-safe.
LoadResult Load(const QString& path, FREE_IMAGE_FORMAT format = FIF_UNKNOWN, int flags = 0);
// Loads a file in this process: header check, then the pixels.
LoadResult LoadInProcess(const QString& path, FREE_IMAGE_FORMAT format = FIF_UNKNOWN, int flags = 0);
// Metadata, colour profile and resolution of a file without its pixels where FreeImage can skip
// them (a camera RAW file through its embedded preview), read in this process: only for files
// that have already been decoded once. Null when the file cannot be read.
FIBITMAP* LoadHeader(const QString& path);
// The largest colour profile a loaded picture keeps; a larger one is dropped with a warning.
constexpr unsigned kMaxIccBytes = 4u * 1024u * 1024u;
// The EXIF orientation (1..8) of a loaded bitmap, 0 when it has none or an invalid one. A load
// through the decoder process carries it, and the colour profile, like a load in this process.
int ExifOrientation(FIBITMAP* bitmap);

// Saves a bitmap; false when there is none or FreeImage fails. A PFM is written bottom row first,
// as the format has it (and as Load reads it).
bool Save(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const QString& path, int flags = 0);

// The decoder program; empty turns decoding in a separate process off. By default the program
// lumora-imagedecode next to the running executable when it exists.
void SetDecoderProgram(const QString& program);
QString DecoderProgram();
// CPU seconds and wall-clock milliseconds one decode may take: by default the program's limits
// below, so that a file that spins the image library holds the user up for ten seconds at most.
constexpr int kDecoderCpuSeconds = 10;
constexpr int kDecoderWallMilliseconds = 10000;
void SetDecoderTimeLimits(int cpuSeconds, int wallMilliseconds);

// Installs the message hook: messages during a load go to that load's warnings, others to the
// standard output. Called once at start-up (and by Load itself).
void InstallMessageHook();

// Starts the spare decoder process now, so that the first load does not wait for it; a no-op
// without a decoder program.
void PrepareDecoder();

// True when the bitmap's pixels are shared pages handed back by the decoder process.
bool IsSharedBitmap(FIBITMAP* bitmap);

// The decoder program's main: arguments --area-fd <fd>; the job comes through standard input,
// the result (warnings, error) goes to standard output, the pixels into the shared file <fd>.
int DecoderMain(int argc, char** argv);

// Inside the decoder program: the first full bitmap FreeImage allocates during the job is laid
// into the shared file. The program routes FreeImage's allocation functions here first; null
// means "allocate as usual".
FIBITMAP* DecoderClaimBitmap(FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned redMask,
                             unsigned greenMask, unsigned blueMask);

}  // namespace ImageFile
