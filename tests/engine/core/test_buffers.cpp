/*
 * Checks the engine's shared memory holders (scratch block, image buffer, mask cache, texture
 * table), its large-block allocators, a grey conversion and two system queries. The holders live
 * in the engine and outlast a single test, so tests that need a known start release them first. A
 * pointer taken from a holder is good only until that holder grows or is released.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "mp_engine.h"

namespace {

TEST(ScratchBuffer, GrowsOnlyAndIsReleased) {
    MP_UI_ReleaseScratchBuffer();
    void* big = MP_GetScratchBuffer(5000);
    ASSERT_NE(big, nullptr);
    // Smaller requests, even one for 0 bytes, hand back the block already held, so the recorded
    // size stays 5000 until 50000 is asked for.
    EXPECT_EQ(MP_GetScratchBuffer(1000), big);
    EXPECT_EQ(MP_GetScratchBuffer(0), big);
    EXPECT_EQ(MP_GetScratchBufferSize(), 5000u);
    void* bigger = MP_GetScratchBuffer(50000);
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(MP_GetScratchBufferSize(), 50000u);
    MP_UI_ReleaseScratchBuffer();
    EXPECT_EQ(MP_GetScratchBufferSize(), 0u);
}

TEST(ScratchBuffer, FailedGrowthReturnsNullAndRecovers) {
    // This asks for 2^62 - 1 bytes, which no allocator can supply; a small request must still
    // succeed after that failure.
    EXPECT_EQ(MP_GetScratchBuffer(~0ull >> 2), nullptr);
    void* p = MP_GetScratchBuffer(64);
    EXPECT_NE(p, nullptr);
    MP_UI_ReleaseScratchBuffer();
}

// The huge-page hint must never change what a block holds, wherever the block starts and
// whatever its size (below 4 MB it does nothing; above, only the 2 MB-aligned middle is hinted).
TEST(LargeBlocks, HugePageHintKeepsContents) {
    const size_t total = (size_t)12 << 20;
    u8* block = static_cast<u8*>(MP_MallocLarge(total));
    ASSERT_NE(block, nullptr);
    // The same seed and recurrence are replayed after the hints, so the 12 MB need no second copy
    // for comparison. The u32 arithmetic wraps modulo 2^32 and the top byte of each state is
    // stored.
    u32 r = 7;
    for (size_t i = 0; i < total; ++i) block[i] = (u8)((r = r * 1664525u + 1013904223u) >> 24);
    const u32 expected = r;
    struct Case {
        size_t offset, bytes;
    };
    // The ranges include an empty one, one a byte short of 4 MB, and unaligned starts. The sixth
    // ends at 3 MB + 8 MB + 5 bytes, still inside the block.
    const Case cases[] = {{0, 0},           {0, 1},       {1, ((size_t)4 << 20) - 1}, {4095, (size_t)4 << 20},
                          {3, (size_t)6 << 20}, {(size_t)3 << 20, ((size_t)8 << 20) + 5}, {0, total}};
    for (const Case& c : cases) MP_AdviseHugePages(block + c.offset, c.bytes);
    MP_AdviseHugePages(nullptr, total);
    r = 7;
    size_t changed = 0;
    for (size_t i = 0; i < total; ++i) changed += block[i] != (u8)((r = r * 1664525u + 1013904223u) >> 24);
    EXPECT_EQ(changed, 0u);
    EXPECT_EQ(r, expected);
    std::free(block);
}

TEST(LargeBlocks, FailedAllocationReturnsNull) {
    // With a 64-bit size_t the shift grows with the element size, so each request stays just below
    // 2^62 bytes, e.g. (2^61 - 1) * 2 for u16. The byte count does not wrap; the sheer size makes
    // it fail.
    EXPECT_EQ(MP_MallocLarge(~(size_t)0 >> 2), nullptr);
    EXPECT_EQ(MP_NewLarge<u16>(~(size_t)0 >> 3), nullptr);
    EXPECT_EQ(MP_MakeLarge<float>(~(size_t)0 >> 4), nullptr);
    std::unique_ptr<u64[]> fine = MP_MakeLarge<u64>((size_t)1 << 20);
    ASSERT_NE(fine, nullptr);
    fine[(1 << 20) - 1] = 5;
    EXPECT_EQ(fine[(1 << 20) - 1], 5u);
}

TEST(ImageBuffer, AllocationReleasesScratchAndRecordsSize) {
    ASSERT_NE(MP_GetScratchBuffer(4096), nullptr);
    // Making the image buffer drops the scratch block, so no scratch pointer may be kept across
    // this call.
    void* img = MP_AllocImageBuffer(10, 20, 48);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(MP_GetScratchBufferSize(), 0u);
    EXPECT_EQ(MP_GetImageBufferWidth(), 10);
    EXPECT_EQ(MP_GetImageBufferHeight(), 20);
    EXPECT_EQ(MP_GetImageBufferBits(), 48);
    EXPECT_NE(MP_GetScratchBuffer(16), nullptr);
    MP_FreeImageBuffer();
    EXPECT_EQ(MP_GetImageBuffer(), nullptr);
    EXPECT_EQ(MP_AllocImageBuffer(0, 5, 48), nullptr);
    EXPECT_EQ(MP_GetImageBufferWidth(), 0);
}

TEST(MaskCache, ReusesLargerAllocationAndFillsA) {
    MP_FreeMaskCache(0);
    MP_AllocMaskCache(200, 200, 0);
    u16* a = MP_GetMaskCacheGrey16A();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], 65535);
    EXPECT_EQ(a[39999], 65535);
    a[123] = 7;
    // 100 * 100 entries fit in the 40000 already held, so the block, its contents and the recorded
    // 200 x 200 stay. With 1 as last argument the same request refills all 40000 entries.
    MP_AllocMaskCache(100, 100, 0);
    EXPECT_EQ(MP_GetMaskCacheGrey16A(), a);
    EXPECT_EQ(MP_GetMaskCacheWidth(), 200);
    EXPECT_EQ(MP_GetMaskCacheHeight(), 200);
    EXPECT_EQ(a[123], 7);
    MP_AllocMaskCache(100, 100, 1);
    EXPECT_EQ(a[123], 65535);
    EXPECT_EQ(a[39999], 65535);
    // 90000 entries do not fit, so the cache grows and is filled even with flag 0. The old pointer
    // must not be used from here on, hence the new lookup.
    MP_AllocMaskCache(300, 300, 0);
    EXPECT_EQ(MP_GetMaskCacheWidth(), 300);
    EXPECT_EQ(MP_GetMaskCacheGrey16A()[89999], 65535);
    MP_FreeMaskCache(1);
    EXPECT_EQ(MP_GetMaskCacheRGB48(), nullptr);
    EXPECT_EQ(MP_GetMaskCacheGrey16B(), nullptr);
    EXPECT_EQ(MP_GetMaskCacheWidth(), 0);
}

TEST(TextureSlots, TableBoundsAndMemory) {
    MP_FreeAllTextures();
    MP_InitTextureSlots();
    // Slots run from 0 to 1279; reads outside give -1, null or tag 0, and a tag written outside is
    // dropped.
    EXPECT_EQ(MP_GetTextureWidth(1280), -1);
    EXPECT_EQ(MP_GetTextureWidth(-1), -1);
    EXPECT_EQ(MP_GetTexturePixels(1280), nullptr);
    MP_SetTextureTag(5000, 7);
    EXPECT_EQ(MP_GetTextureTag(5000), 0u);

    MP_LoadTexture(3, 4, 5, 6, 2);
    ASSERT_NE(MP_GetTexturePixels(3), nullptr);
    EXPECT_EQ(MP_GetTextureWidth(3), 4);
    EXPECT_EQ(MP_GetTextureKind(3), 2);
    MP_SetTextureTag(3, 99);
    void* own = std::malloc(10 * 10 * 6);
    // The malloc block is handed over to the slot and not freed by the test. Memory is counted as
    // width * height * bytes per pixel: 120 + 600 = 720.
    MP_SetTexture(1279, 10, 10, own, 6);
    EXPECT_DOUBLE_EQ(MP_GetTextureMemorySize(), 4 * 5 * 6 + 10 * 10 * 6);

    MP_FreeTexture(3);
    EXPECT_EQ(MP_GetTexturePixels(3), nullptr);
    EXPECT_EQ(MP_GetTextureWidth(3), -1);
    EXPECT_EQ(MP_GetTextureKind(3), -1);
    EXPECT_EQ(MP_GetTextureTag(3), 99u);  // tags survive frees
    MP_FreeTexture(3);                    // empty slot: no change
    EXPECT_DOUBLE_EQ(MP_GetTextureMemorySize(), 10 * 10 * 6);
    MP_FreeAllTextures();
    EXPECT_DOUBLE_EQ(MP_GetTextureMemorySize(), 0.0);
}

TEST(Conversion, RGB48ToGrey16) {
    const u16 rgb[] = {65535, 65535, 65534, 0, 1, 2, 10, 20, 31};
    u16 grey[3] = {1, 1, 1};
    // Fractions are dropped: 10, 20, 31 average 20.33 and give 20.
    MP_ConvertRGB48ToGrey16(rgb, grey, 3, 1);
    EXPECT_EQ(grey[0], 65534);
    EXPECT_EQ(grey[1], 1);
    EXPECT_EQ(grey[2], 20);
    u16 untouched[1] = {5};
    MP_ConvertRGB48ToGrey16(nullptr, untouched, 1, 1);
    MP_ConvertRGB48ToGrey16(rgb, untouched, 0, 1);
    EXPECT_EQ(untouched[0], 5);
}

TEST(SystemQueries, MemoryAndDisk) {
    float total = 0, avail = 0;
    MP_UI_GetMemoryStatus(&total, &avail);
    EXPECT_GT(total, 0.0f);
    EXPECT_GE(avail, 1024.0f);
    MP_UI_GetMemoryStatus(nullptr, nullptr);

    QTemporaryDir dir;
    double t = 0, f = 0;
    MP_UI_GetDiskSpace(dir.path().toUtf8().constData(), &t, &f);
    EXPECT_GT(t, 0.0);
    EXPECT_GE(t, f);
    // The variables still hold the earlier results, so -1 shows that a failed query overwrites
    // both.
    MP_UI_GetDiskSpace("/no/such/volume/anywhere", &t, &f);
    EXPECT_EQ(t, -1.0);
    EXPECT_EQ(f, -1.0);
}

}  // namespace
