// A QuickTime movie (".mov") of Motion-JPEG frames, written without a video library: the JPEG
// files are copied as they are into one chunk of the media data, followed by the movie atom
// that describes 14 frames of 800 x 600 at 15 frames per second.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/mp_types.h"

namespace QuickTimeMovie {

constexpr int kFrames = 14;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kHeaderBytes = 36;
constexpr int kMovieAtomBytes = 736;
constexpr quint32 kMovieTimeScale = 1000;
constexpr quint32 kMediaTimeScale = 15360;
constexpr quint32 kSampleDuration = 1024;
// The media's length (14 samples of 1024 units at 15360 per second) at the movie's time scale,
// rounded: the movie header, the track header and the edit give this one duration.
constexpr quint32 kMovieDuration = (kFrames * kSampleDuration * kMovieTimeScale + kMediaTimeScale / 2) / kMediaTimeScale;

// The 36-byte file header ("ftyp", "wide" and the "mdat" header) for frame data of `dataBytes`.
QByteArray FileHeader(quint32 dataBytes);
// The 736-byte movie atom for frames of the given sizes (kFrames of them).
QByteArray MovieAtom(const QVector<quint32>& frameSizes);
// The sizes of the frame files; a file that cannot be opened counts 0.
QVector<quint32> FrameSizes(const QStringList& frameFiles);
// Writes the movie of the frame files (a file that cannot be read adds no data) through a
// temporary file that replaces `path` only when complete. False when it cannot be written.
bool Write(const QString& path, const QStringList& frameFiles);

// The size the picture (width x height) takes in the 800 x 600 frame, keeping its aspect.
void ScaledSize(int width, int height, int* scaledWidth, int* scaledHeight);
// Frame k (0..13) of the wipe between pictures a and b (RGB48, width x height) into frame:
// frames 0-4 show a wiping in over b from the left edge, 5-9 a alone, 10-13 b wiping back.
void ComposeWipeFrame(int k, int width, int height, const u16* a, const u16* b, u16* frame);
// Centres the scaled picture (sw x sh RGB48) on a black 800 x 600 canvas.
void PlaceOnCanvas(const u16* scaled, int sw, int sh, u16* canvas);

}  // namespace QuickTimeMovie
