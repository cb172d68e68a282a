/*
 * Paints a checkerboard, converts between 16-bit RGB, 16-bit mono and 32-bit ARGB pixels, and
 * hands lists of buffers to a save or load function installed at run time. The checkerboard is
 * painted into a temporary QImage and then goes through the ARGB conversion into the buffer. Save
 * and Load fetch the matching process-wide function pointer at each call, so
 * SetDataBufferFunctions has to run before either can succeed. The conversions get bare pointers
 * and trust the caller that both arrays hold the pixels of the given size.
 */
#include "helper_buffers.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <atomic>

namespace Helper {

// Any value other than the first two gets the first-use name, unknown ones included.
const char* ClearPolicyName(uint32_t policy) {
    switch (policy) {
        case eCP_NO_CLEAR: return "eCP_NO_CLEAR";
        case eCP_ON_CREATE: return "eCP_ON_CREATE";
        default: return "eCP_ON_FIRST_USE";
    }
}

namespace {

// Grey checkerboard of n cells along the longer side (cells at least 16 pixels).
// TODO(merge): use GUI::PaintCheckerboard of the drawing helpers once they are part of the library.
bool PaintCheckerboardImage(QImage& image, int n, const QColor& base, const QColor& square) {
    if (image.isNull() || n < 1 || !base.isValid() || !square.isValid()) return false;
    QPainter painter(&image);
    // Source mode overwrites the pixels, which a new QImage leaves uninitialised, instead of
    // blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), base);
    // With n = 24 a 1920 pixel side gives cells of 80; a 240 pixel side would give 10, so 16
    // applies and just 15 cells fit.
    const float cell = std::max(float(std::max(image.width(), image.height())) / float(n), 16.0f);
    for (int i = 0; i < n; ++i) {
        for (int j = (i % 2 == 0) ? 1 : 0; j < n; j += 2) {
            // Raised to 16 pixels, the n cells can reach past the image, as they can along its
            // shorter side.
            if (float(j) * cell < float(image.width()) && float(i) * cell < float(image.height())) {
                // One extra pixel in the last column and row covers a gap left by fractional cell
                // sizes.
                const float w = cell + (j == n - 1 ? 1.0f : 0.0f);
                const float h = cell + (i == n - 1 ? 1.0f : 0.0f);
                painter.fillRect(QRectF(j * cell, i * cell, w, h), square);
            }
        }
    }
    return true;
}

std::atomic<DataBufferFunction> g_saveDataBuffers{nullptr};
std::atomic<DataBufferFunction> g_loadDataBuffers{nullptr};

bool ListIsComplete(const SDataBufferList& list) {
    const qsizetype n = list.m_FilePaths.size();
    return n > 0 && list.m_Data.size() == n && list.m_Widths.size() == n && list.m_Heights.size() == n &&
           list.m_BytesPerPixel.size() == n;
}

// The function receives a single count for five arrays, so their lengths must agree before the
// call. Its error code is dropped: the exception carries no detail.
void Transfer(const SDataBufferList& list, DataBufferFunction function) {
    if (!function || !ListIsComplete(list)) throw CExceptionIOFailure();
    const int result = function(int(list.m_FilePaths.size()), list.m_FilePaths.data(), list.m_Data.data(),
                                list.m_Widths.data(), list.m_Heights.data(), list.m_BytesPerPixel.data());
    if (result != 0) throw CExceptionIOFailure();
}

}  // namespace

// Create must have run first, as it sets m_Size and allocates the three values per pixel written
// here.
bool CRGB48Buffer::SetCheckerboard() {
    std::cout << "CRGB48Buffer::SetCheckerboard()" << std::endl;
    QImage image(m_Size, QImage::Format_RGB32);
    if (!m_pData || !PaintCheckerboardImage(image, 24, QColor(0x585858), QColor(0xA8A8A8))) return false;
    // QImage pads no row of a 32-bit image, so its pixels lie back to back.
    ConvertARGB32ToRGB48(m_Size, reinterpret_cast<const uint32_t*>(image.constBits()), m_pData);
    return true;
}

void SetDataBufferFunctions(DataBufferFunction save, DataBufferFunction load) {
    g_saveDataBuffers.store(save);
    g_loadDataBuffers.store(load);
}

// Empties the five arrays together to keep their indices aligned; the buffers behind m_Data are
// not freed.
void SDataBufferList::Clear() {
    m_FilePaths.clear();
    m_Data.clear();
    m_Widths.clear();
    m_Heights.clear();
    m_BytesPerPixel.clear();
}

void SDataBufferList::Save() const { Transfer(*this, g_saveDataBuffers.load()); }

void SDataBufferList::Load() const { Transfer(*this, g_loadDataBuffers.load()); }

void ConvertARGB32ToRGB48(const QSize& size, const uint32_t* argb32, uint16_t* rgb48) {
    if (!argb32 || !rgb48 || size.height() < 1 || size.width() < 1) return;
    // Multiplied in 64 bits, since width times height can exceed an int.
    const qint64 count = qint64(size.width()) * size.height();
    for (qint64 i = 0; i < count; ++i) {
        const uint32_t v = argb32[i];
        // Multiplying by 257 repeats the byte in both halves, so 0x80 becomes 0x8080 and 255
        // reaches the full 65535. Alpha is dropped.
        rgb48[3 * i + 0] = uint16_t(((v >> 16) & 0xFF) * 257);
        rgb48[3 * i + 1] = uint16_t(((v >> 8) & 0xFF) * 257);
        rgb48[3 * i + 2] = uint16_t((v & 0xFF) * 257);
    }
}

void ConvertMono16ToRGB48(const QSize& size, const uint16_t* mono16, uint16_t* rgb48) {
    if (!mono16 || !rgb48 || size.height() < 1 || size.width() < 1) return;
    const qint64 count = qint64(size.width()) * size.height();
    for (qint64 i = 0; i < count; ++i) {
        rgb48[3 * i + 0] = rgb48[3 * i + 1] = rgb48[3 * i + 2] = mono16[i];
    }
}

void ConvertRGB48ToMono16(const QSize& size, const uint16_t* rgb48, uint16_t* mono16) {
    if (!rgb48 || !mono16 || size.height() < 1 || size.width() < 1) return;
    const qint64 count = qint64(size.width()) * size.height();
    for (qint64 i = 0; i < count; ++i) {
        // Plain mean without colour weights, rounded down: 10, 20, 31 gives 20. The 32-bit sum
        // holds three times 65535.
        mono16[i] = uint16_t((uint32_t(rgb48[3 * i]) + rgb48[3 * i + 1] + rgb48[3 * i + 2]) / 3);
    }
}

}  // namespace Helper
