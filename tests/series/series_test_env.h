// The environment of the series tests: one application object and a private home per process,
// the engine started once, and helpers that make pictures, files and series.
#pragma once

#include <FreeImage.h>

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "core/mp_types.h"
#include "series/exposure_series.h"

class HDRProgressThread;

// The process's private folder.
QString TestRoot();

// A textured RGB48 scene: smooth gradients with hard-edged shapes, the picture shifted by
// (dx, dy) (content at (x, y) is the scene at (x + dx, y + dy)), brightness scaled by `gain`,
// with a bright square of `box` pixels at (bx, by) when box > 0.
std::vector<u16> MakeScene(int width, int height, int dx = 0, int dy = 0, float gain = 1.0f, int bx = 0, int by = 0,
                           int box = 0);
// A uniform grey RGB48 image.
std::vector<u16> MakeGrey(int width, int height, u16 value);

// FreeImage bitmaps from RGB48 pixels (top-down): 48-bit, or 24-bit from the high bytes.
FIBITMAP* BitmapFromRGB48(const std::vector<u16>& pixels, int width, int height, bool sixteenBit);
// RGB48 pixels (top-down) of a 48-bit or 24-bit bitmap.
std::vector<u16> RGB48FromBitmap(FIBITMAP* bitmap);
// Writes the pixels as a 16-bit TIFF or an 8-bit JPEG; returns the path.
QString WriteTiff16(const QString& folder, const QString& name, const std::vector<u16>& pixels, int width, int height);
QString WriteJpeg(const QString& folder, const QString& name, const std::vector<u16>& pixels, int width, int height);

// Engine thread count and the parallel-jobs switch for one test.
void SetThreads(int threads, bool parallelJobs);

// Records the texts that reach the current progress object while it lives.
class ProgressRecorder {
public:
    ProgressRecorder();
    ~ProgressRecorder();
    QStringList Texts() const;
    QVector<int> Kinds() const;
    // Index of the first text containing `part` at or after `from`; -1 when none.
    int Find(const QString& part, int from = 0) const;

private:
    std::unique_ptr<HDRProgressThread> m_progress;
    struct Data;
    std::shared_ptr<Data> m_data;
};

// Compares two buffers of `count` samples; the number of differing samples.
template <typename T>
size_t CountDifferences(const T* a, const T* b, size_t count) {
    size_t d = 0;
    for (size_t i = 0; i < count; ++i) d += a[i] != b[i];
    return d;
}
