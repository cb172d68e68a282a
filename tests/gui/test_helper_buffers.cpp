/*
 * Checks pixel buffers that grow on demand, along with their exceptions, references, file transfer
 * lists and format conversions. Create() allocates only when an image exceeds the capacity; the
 * clear policy then decides whether the memory is zeroed at once, at the first HandleClearPolicy()
 * call or not at all, and Destroy() returns to the empty state. Allocations and releases are
 * observed through their log lines on standard output. File transfers go through globally
 * installed functions, which one test replaces with a recorder.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <iostream>
#include <sstream>
#include <string>

#include "helper_buffers.h"

using namespace Helper;

namespace {

// Captures what the buffers log on standard output.
class CoutCapture {
public:
    // Members are initialised in declaration order, so m_stream must stay declared before m_saved:
    // its buffer is needed here.
    CoutCapture() : m_saved(std::cout.rdbuf(m_stream.rdbuf())) {}
    // Runs before m_stream is destroyed; otherwise std::cout would keep writing to a dead buffer.
    ~CoutCapture() { std::cout.rdbuf(m_saved); }
    std::string Text() const { return m_stream.str(); }

private:
    std::ostringstream m_stream;
    std::streambuf* m_saved;
};

}  // namespace

TEST(HelperExceptions, WhatTexts) {
    EXPECT_STREQ(CExceptionIOFailure().what(), "Failure during IO process detected");
    EXPECT_STREQ(CExceptionInvalidImageMetric().what(), "Invalid image metric detected");
    EXPECT_STREQ(CExceptionInvalidParameter().what(), "Invalid parameter detected");
    const CExceptionIOFailure original;
    const CExceptionIOFailure copy(original);
    EXPECT_STREQ(copy.what(), original.what());
    try {
        throw CExceptionInvalidParameter();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid parameter detected");
    }
}

TEST(HelperBuffers, ConstructedEmpty) {
    CARGB32Buffer buffer;
    EXPECT_EQ(buffer.m_pData, nullptr);
    EXPECT_EQ(buffer.m_eClearPolicy, uint32_t(eCP_ON_CREATE));
    EXPECT_FALSE(buffer.m_bCleared);
    EXPECT_EQ(buffer.m_uiCapacity, 0u);
    EXPECT_EQ(buffer.m_Size, QSize(0, 0));
    // With nothing allocated there is nothing to clear, and callers get null.
    EXPECT_EQ(buffer.HandleClearPolicy(), nullptr);
}

TEST(HelperBuffers, CreateRejectsInvalidSizesAndKeepsTheBuffer) {
    CRGB48Buffer buffer;
    buffer.Create(QSize(4, 4), eCP_ON_CREATE);
    uint16_t* data = buffer.m_pData;
    // Besides zero and negative sides, this tries 70000 x 70000 = 4,900,000,000 pixels, more than
    // a 32-bit count can hold. The size has to be rejected before the old memory is freed, or the
    // buffer would be lost.
    for (const QSize size : {QSize(0, 10), QSize(10, -1), QSize(-3, -3), QSize(70000, 70000)}) {
        EXPECT_THROW(buffer.Create(size, eCP_NO_CLEAR), CExceptionInvalidParameter) << size.width() << "x" << size.height();
        EXPECT_EQ(buffer.m_pData, data);
        EXPECT_EQ(buffer.m_Size, QSize(4, 4));
        // Capacity counts array elements, not bytes or pixels: 4 x 4 pixels x 3 channels.
        EXPECT_EQ(buffer.m_uiCapacity, 48u);
    }
}

TEST(HelperBuffers, SmallerImageReusesTheAllocationSilently) {
    CRGB48Buffer buffer;
    EXPECT_TRUE(buffer.Create(QSize(100, 100), eCP_ON_CREATE));
    uint16_t* data = buffer.m_pData;
    // Starts after the first allocation, so that its log line is not captured.
    CoutCapture capture;
    EXPECT_FALSE(buffer.Create(QSize(50, 50), eCP_NO_CLEAR));
    EXPECT_EQ(buffer.m_Size, QSize(50, 50));
    EXPECT_EQ(buffer.m_pData, data);
    // Still 100 x 100 x 3 from the first image, so going back to that size would need no
    // allocation either.
    EXPECT_EQ(buffer.m_uiCapacity, 30000u);
    EXPECT_EQ(buffer.m_eClearPolicy, uint32_t(eCP_ON_CREATE));  // a request that fits changes nothing
    EXPECT_EQ(capture.Text(), "");
}

TEST(HelperBuffers, LargerImageFreesAndAllocatesWithLogLines) {
    CMono16Buffer buffer;
    buffer.Create(QSize(50, 50), eCP_ON_CREATE);
    CoutCapture capture;
    EXPECT_TRUE(buffer.Create(QSize(100, 100), eCP_ON_FIRST_USE));
    // The log gives bytes: 50 x 50 x 2 = 5000 and 100 x 100 x 2 = 20000. The old memory is
    // released before the new is allocated, so the pixels are not carried over.
    EXPECT_EQ(capture.Text(),
              "CGrowingBuffer::Destroy() -> Size: 5000\n"
              "CGrowingBuffer::tCreate() -> Size: 20000 - Clear policy: eCP_ON_FIRST_USE\n");
    EXPECT_EQ(buffer.m_uiCapacity, 10000u);
    EXPECT_EQ(buffer.m_Size, QSize(100, 100));
}

TEST(HelperBuffers, ClearOnCreateZeroesAtAllocation) {
    CARGB32Buffer buffer;
    buffer.Create(QSize(8, 8), eCP_ON_CREATE);
    EXPECT_TRUE(buffer.m_bCleared);
    for (uint32_t i = 0; i < buffer.m_uiCapacity; ++i) ASSERT_EQ(buffer.m_pData[i], 0u);
    buffer.m_pData[3] = 7;
    EXPECT_EQ(buffer.HandleClearPolicy()[3], 7u);  // fetched for use: nothing is cleared again
}

TEST(HelperBuffers, ClearOnFirstUseZeroesOnlyOnceUntilTheNextAllocation) {
    CRGB48Buffer buffer;
    buffer.Create(QSize(4, 4), eCP_ON_FIRST_USE);
    EXPECT_FALSE(buffer.m_bCleared);
    // Fresh memory may happen to be zero; a non-zero pattern proves that the zeros found later
    // come from the clearing.
    std::fill(buffer.m_pData, buffer.m_pData + buffer.m_uiCapacity, uint16_t(0xABCD));

    uint16_t* data = nullptr;
    {
        CoutCapture capture;
        data = buffer.HandleClearPolicy();
        EXPECT_EQ(capture.Text(), "CGrowingBuffer::HandleClearPolicy() -> Not cleard yet -> Clearing...\n");
    }
    ASSERT_EQ(data, buffer.m_pData);
    for (uint32_t i = 0; i < buffer.m_uiCapacity; ++i) ASSERT_EQ(data[i], 0);
    data[5] = 42;
    // The written 42 survives, as a second fetch must not wipe an image in progress.
    EXPECT_EQ(buffer.HandleClearPolicy()[5], 42);

    // 8 x 8 x 3 = 192 elements exceed the 48 available, which forces the allocation.
    buffer.Create(QSize(8, 8), eCP_ON_FIRST_USE);  // new allocation: cleared again on first use
    std::fill(buffer.m_pData, buffer.m_pData + buffer.m_uiCapacity, uint16_t(1));
    EXPECT_EQ(buffer.HandleClearPolicy()[0], 0);
}

TEST(HelperBuffers, NoClearLeavesTheDataAlone) {
    CMono16Buffer buffer;
    buffer.Create(QSize(4, 4), eCP_NO_CLEAR);
    std::fill(buffer.m_pData, buffer.m_pData + buffer.m_uiCapacity, uint16_t(9));
    EXPECT_EQ(buffer.HandleClearPolicy()[15], 9);
    // The flag tells whether the buffer was zeroed, not whether it was fetched, so it stays false
    // under this policy.
    EXPECT_FALSE(buffer.m_bCleared);
}

TEST(HelperBuffers, DestroyResetsPolicyAndSizeAndIsSilentWhenEmpty) {
    CRGB48Buffer buffer;
    {
        CoutCapture capture;
        buffer.Destroy();
        EXPECT_EQ(capture.Text(), "");
    }
    buffer.Create(QSize(2, 3), eCP_NO_CLEAR);
    buffer.Destroy();
    EXPECT_EQ(buffer.m_pData, nullptr);
    EXPECT_EQ(buffer.m_uiCapacity, 0u);
    EXPECT_EQ(buffer.m_Size, QSize(0, 0));
    // The policy was eCP_NO_CLEAR, so this shows that Destroy() resets it to the initial one.
    EXPECT_EQ(buffer.m_eClearPolicy, uint32_t(eCP_ON_CREATE));
    EXPECT_EQ(buffer.HandleClearPolicy(), nullptr);
}

TEST(HelperBuffers, DestructionLogsTheRelease) {
    CoutCapture capture;
    {
        // The inner block ends the buffer's life while the output is still being captured.
        CARGB32Buffer buffer;
        buffer.Create(QSize(10, 10), eCP_NO_CLEAR);
    }
    // Searches instead of comparing the whole text, since Create() has logged a line as well. 10 x
    // 10 pixels x 4 bytes = 400.
    EXPECT_NE(capture.Text().find("CGrowingBuffer::Destroy() -> Size: 400\n"), std::string::npos);
}

TEST(HelperBuffers, BufferReferenceValidity) {
    // Only lends a non-null address; the sizes below do not describe real memory, so the
    // references must not be read through.
    int pixel = 0;
    const struct {
        void* data;
        QSize size;
        bool valid;
    } cases[] = {
        {&pixel, QSize(1, 1), true}, {&pixel, QSize(0, 5), false}, {&pixel, QSize(5, 0), false},
        {nullptr, QSize(5, 5), false},
    };
    for (const auto& c : cases) EXPECT_EQ(SBufferRef(c.data, c.size).IsValid(), c.valid);
    SBufferRef ref(&pixel, QSize(3, 3));
    ref.Reset();
    EXPECT_FALSE(ref.IsValid());
    EXPECT_EQ(ref.m_Size, QSize(0, 0));
    EXPECT_EQ(SBufferRef().m_pData, nullptr);
}

namespace {
// Transfers are plain function pointers and cannot carry state, so the recorder works through
// these globals. Each test has to reset them itself.
int g_calls = 0;
int g_result = 0;
QStringList g_paths;
// Keeps the paths and widths of the latest call only, as "path:width", and returns whatever
// g_result holds.
int RecordingTransfer(int count, const QString* paths, void* const*, const uint32_t* widths, const uint32_t*,
                      const uint32_t*) {
    ++g_calls;
    g_paths.clear();
    for (int i = 0; i < count; ++i) g_paths << paths[i] + ":" + QString::number(widths[i]);
    return g_result;
}

// The bytes-per-pixel count is separate, so a list with arrays of unequal length can be built on
// purpose.
SDataBufferList ListOf(int entries, int bytesPerPixelEntries) {
    // Static, because the list keeps its address after the function has returned.
    static int data = 0;
    SDataBufferList list;
    for (int i = 0; i < entries; ++i) {
        list.m_FilePaths.append(QString("map%1.dat").arg(i));
        list.m_Data.append(&data);
        list.m_Widths.append(uint32_t(10 + i));
        list.m_Heights.append(5);
    }
    for (int i = 0; i < bytesPerPixelEntries; ++i) list.m_BytesPerPixel.append(2);
    return list;
}
}  // namespace

TEST(HelperBuffers, DataBufferListTransfers) {
    SetDataBufferFunctions(&RecordingTransfer, &RecordingTransfer);
    g_calls = 0;
    g_result = 0;

    ListOf(3, 3).Save();
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_paths, QStringList({"map0.dat:10", "map1.dat:11", "map2.dat:12"}));
    ListOf(1, 1).Load();
    EXPECT_EQ(g_calls, 2);

    // Arrays of different lengths, or no entries: nothing is written.
    EXPECT_THROW(ListOf(3, 2).Save(), CExceptionIOFailure);
    EXPECT_THROW(ListOf(0, 0).Load(), CExceptionIOFailure);
    // The count has not moved, so both lists were refused before the transfer function was called.
    EXPECT_EQ(g_calls, 2);

    // A result of -3 instead of 0 must surface as an exception, for saving and loading alike.
    g_result = -3;
    EXPECT_THROW(ListOf(2, 2).Save(), CExceptionIOFailure);
    EXPECT_THROW(ListOf(2, 2).Load(), CExceptionIOFailure);

    // Without functions a transfer fails with the same exception. This also removes the recorder
    // for later tests.
    SetDataBufferFunctions(nullptr, nullptr);
    EXPECT_THROW(ListOf(1, 1).Save(), CExceptionIOFailure);

    SDataBufferList list = ListOf(2, 2);
    list.Clear();
    EXPECT_TRUE(list.m_FilePaths.isEmpty() && list.m_Data.isEmpty() && list.m_Widths.isEmpty() &&
                list.m_Heights.isEmpty() && list.m_BytesPerPixel.isEmpty());
}

TEST(HelperBuffers, Conversions) {
    const QSize size(2, 1);
    // The first pixel has alpha 0x80, red 0xFF, green 0x10 and blue 0x20. Alpha is dropped, and
    // each channel is multiplied by 257, which maps 255 exactly to 65535.
    const uint32_t argb[2] = {0x80FF1020u, 0x00000001u};
    uint16_t rgb[6] = {};
    ConvertARGB32ToRGB48(size, argb, rgb);
    EXPECT_EQ(rgb[0], 65535);
    EXPECT_EQ(rgb[1], 0x10 * 257);
    EXPECT_EQ(rgb[2], 0x20 * 257);
    EXPECT_EQ(rgb[3], 0);
    EXPECT_EQ(rgb[5], 257);

    const uint16_t mono[2] = {7, 65535};
    ConvertMono16ToRGB48(size, mono, rgb);
    EXPECT_EQ(std::vector<uint16_t>(rgb, rgb + 6), std::vector<uint16_t>({7, 7, 7, 65535, 65535, 65535}));

    // Grey is the mean of the channels, cut down: 196604 / 3 = 65534.67 gives 65534, and 2 / 3
    // gives 0. The sum does not fit into 16 bits, so it needs a wider type.
    const uint16_t colour[6] = {65535, 65535, 65534, 1, 1, 0};
    uint16_t grey[2] = {};
    ConvertRGB48ToMono16(size, colour, grey);
    EXPECT_EQ(grey[0], 65534);
    EXPECT_EQ(grey[1], 0);

    // Null pointers and empty heights leave the destination alone.
    uint16_t untouched[6] = {5, 5, 5, 5, 5, 5};
    ConvertARGB32ToRGB48(size, nullptr, untouched);
    ConvertMono16ToRGB48(QSize(2, 0), mono, untouched);
    ConvertRGB48ToMono16(size, colour, nullptr);
    EXPECT_EQ(untouched[0], 5);
}

TEST(HelperBuffers, Checkerboard) {
    CRGB48Buffer empty;
    // Nothing can be drawn without memory, which is reported as false.
    EXPECT_FALSE(empty.SetCheckerboard());

    CRGB48Buffer buffer;
    buffer.Create(QSize(100, 50), eCP_NO_CLEAR);
    ASSERT_TRUE(buffer.SetCheckerboard());
    const uint16_t base = 0x58 * 257, square = 0xA8 * 257;
    // Reads the first of the three channels; a row is 100 pixels, or 300 elements, long.
    auto at = [&](int x, int y) { return buffer.m_pData[3 * (y * 100 + x)]; };
    // 100 / 24 is below 16, so the cells are 16 pixels; row 0 starts with the base colour.
    EXPECT_EQ(at(0, 0), base);
    EXPECT_EQ(at(15, 15), base);
    EXPECT_EQ(at(16, 0), square);
    EXPECT_EQ(at(0, 16), square);
    // The colour follows column plus row: 1 + 1 is even and gives the base colour, while 6 + 3
    // below is odd and gives the other. The last cells are cut off at the image edge.
    EXPECT_EQ(at(16, 16), base);
    EXPECT_EQ(at(99, 49), square);  // column 6, row 3
}
