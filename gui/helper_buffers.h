// Heap buffers of the modules: a grow-only element buffer with a clear policy, image buffers for
// the three pixel formats (RGB48, Mono16, ARGB32), a non-owning buffer reference, a list of
// buffers written or read in one parallel call, and conversions between the pixel formats.
#pragma once

#include <QSize>
#include <QString>
#include <QVarLengthArray>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>

#include "helper_exceptions.h"

namespace Helper {

// When the elements of a growing buffer are zeroed.
enum EClearPolicy : uint32_t {
    eCP_NO_CLEAR = 0,      // contents undefined after allocation
    eCP_ON_CREATE = 1,     // zeroed when allocated
    eCP_ON_FIRST_USE = 2,  // zeroed the first time the data is fetched for use
};

const char* ClearPolicyName(uint32_t policy);

class CGrowingBufferBase {
public:
    virtual void Destroy() = 0;

protected:
    ~CGrowingBufferBase() = default;
};

// Element buffer that only grows: a request that fits the current allocation keeps it.
template <typename T>
class CGrowingBuffer : public CGrowingBufferBase {
public:
    CGrowingBuffer() = default;
    CGrowingBuffer(const CGrowingBuffer&) = delete;
    CGrowingBuffer& operator=(const CGrowingBuffer&) = delete;
    ~CGrowingBuffer() { CGrowingBuffer<T>::Destroy(); }

    // Makes room for count elements; true when it allocated. A request that fits changes nothing.
    bool tCreate(uint32_t count, uint32_t policy) {
        if (m_pData && count <= m_uiCapacity) return false;
        Destroy();
        m_pData = new T[count];
        m_uiCapacity = count;
        m_bCleared = false;
        m_eClearPolicy = policy;
        if (policy == eCP_ON_CREATE && count > 0) {
            std::memset(m_pData, 0, sizeof(T) * count);
            m_bCleared = true;
        }
        std::cout << "CGrowingBuffer::tCreate() -> Size: " << uint32_t(count * uint32_t(sizeof(T)))
                  << " - Clear policy: " << ClearPolicyName(policy) << std::endl;
        return true;
    }

    void Destroy() override {
        if (!m_pData && m_uiCapacity == 0) return;
        std::cout << "CGrowingBuffer::Destroy() -> Size: " << uint32_t(m_uiCapacity * uint32_t(sizeof(T)))
                  << std::endl;
        m_eClearPolicy = eCP_ON_CREATE;
        m_bCleared = false;
        m_uiCapacity = 0;
        delete[] m_pData;
        m_pData = nullptr;
    }

    // The data for use, zeroed first when the policy asks for it on first use; null when empty.
    T* HandleClearPolicy() {
        if (!m_bCleared && m_eClearPolicy == eCP_ON_FIRST_USE) {
            std::cout << "CGrowingBuffer::HandleClearPolicy() -> Not cleard yet -> Clearing..." << std::endl;
            if (m_pData && m_uiCapacity > 0) {
                std::memset(m_pData, 0, sizeof(T) * m_uiCapacity);
                m_bCleared = true;
            }
        }
        return (m_pData && m_uiCapacity > 0) ? m_pData : nullptr;
    }

    uint32_t m_uiReserved = 0;
    uint32_t m_eClearPolicy = eCP_ON_CREATE;
    bool m_bCleared = false;
    uint32_t m_uiCapacity = 0;
    T* m_pData = nullptr;
};

// Growing buffer of width x height pixels with N channels, rows back to back.
template <typename T, int N>
class CImageBuffer : public CGrowingBuffer<T> {
public:
    // Allocates for the size; true when it allocated. Throws CExceptionInvalidParameter for an
    // empty size or one whose element count does not fit the 32-bit capacity.
    bool Create(const QSize& size, uint32_t policy) {
        if (size.width() <= 0 || size.height() <= 0) throw CExceptionInvalidParameter();
        const uint64_t count = uint64_t(size.width()) * uint64_t(size.height()) * uint64_t(N);
        if (count > std::numeric_limits<uint32_t>::max()) throw CExceptionInvalidParameter();
        const bool allocated = this->tCreate(uint32_t(count), policy);
        m_Size = size;
        return allocated;
    }

    void Destroy() override {
        m_Size = QSize(0, 0);
        CGrowingBuffer<T>::Destroy();
    }

    QSize m_Size{0, 0};
};

// The destructors are not virtual; each frees its elements through CGrowingBuffer::Destroy.
class CRGB48Buffer : public CImageBuffer<uint16_t, 3> {
public:
    // Fills the created buffer with a grey checkerboard; false when nothing could be painted.
    bool SetCheckerboard();
};

class CMono16Buffer : public CImageBuffer<uint16_t, 1> {};

class CARGB32Buffer : public CImageBuffer<uint32_t, 1> {};

// Non-owning reference to image data.
struct SBufferRef {
    SBufferRef() = default;
    SBufferRef(void* data, const QSize& size) : m_pData(data), m_Size(size) {}
    void Set(void* data, const QSize& size) {
        m_pData = data;
        m_Size = size;
    }
    void Reset() { Set(nullptr, QSize(0, 0)); }
    bool IsValid() const { return m_pData && m_Size.width() >= 1 && m_Size.height() >= 1; }

    void* m_pData = nullptr;
    QSize m_Size{0, 0};
};

// Writer or reader of several buffers in one parallel call (the main window's MT_SaveDataBuffer
// and MT_LoadDataBuffer): count, paths, data pointers, widths, heights, bytes per pixel -> 0 on
// success, an error code otherwise.
using DataBufferFunction = int (*)(int count, const QString* paths, void* const* data, const uint32_t* widths,
                                   const uint32_t* heights, const uint32_t* bytesPerPixel);
// Installed by the main window when it is built; null functions make Save and Load fail.
void SetDataBufferFunctions(DataBufferFunction save, DataBufferFunction load);

// Buffers written to or read from files in one parallel call; entry i of the five arrays
// describes one buffer of width x height x bytes-per-pixel bytes.
struct SDataBufferList {
    SDataBufferList() = default;
    void Clear();
    // Throw CExceptionIOFailure when the arrays disagree in length, are empty, or the transfer fails.
    void Save() const;
    void Load() const;

    QVarLengthArray<QString, 256> m_FilePaths;
    QVarLengthArray<void*, 256> m_Data;
    QVarLengthArray<uint32_t, 256> m_Widths;
    QVarLengthArray<uint32_t, 256> m_Heights;
    QVarLengthArray<uint32_t, 256> m_BytesPerPixel;
};

// Pixel format conversions over rows back to back; nothing happens for a null pointer or a
// height below 1.
void ConvertARGB32ToRGB48(const QSize& size, const uint32_t* argb32, uint16_t* rgb48);
void ConvertMono16ToRGB48(const QSize& size, const uint16_t* mono16, uint16_t* rgb48);
void ConvertRGB48ToMono16(const QSize& size, const uint16_t* rgb48, uint16_t* mono16);

}  // namespace Helper
