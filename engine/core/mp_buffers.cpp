/*
 * Holds the engine's long-lived memory as file-level state: a scratch block grown on demand, three
 * mask images sized together, one image buffer and a table of texture slots. Getters hand out raw
 * pointers, so a call that regrows or frees a block invalidates pointers fetched earlier. A
 * texture slot can be marked pending, filled elsewhere and then published; the pixel and size
 * getters block until that happens. The end of the file adds a grey conversion and queries for
 * system memory and disk space.
 */
#include "core/mp_buffers.h"
#include "core/mp_tasks.h"
#include "framework/mp_frame_scratch.h"

#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

void* g_scratch = nullptr;
u64 g_scratchSize = 0;

u16* g_maskRGB48 = nullptr;
u16* g_maskA = nullptr;
u16* g_maskB = nullptr;
// Size of the last real allocation, not of the last request; the product is the capacity in pixels
// that later requests are compared with.
int g_maskWidth = 0;
int g_maskHeight = 0;

void* g_image = nullptr;
int g_imageWidth = 0, g_imageHeight = 0, g_imageBits = 0;

// An empty slot has null pixels and a width and height of -1. The slot owns its pixels and
// releases them with std::free, so they must come from malloc.
struct MP_TextureSlot {
    void* pixels = nullptr;
    int width = -1;
    int height = -1;
    int bytesPerPixel = 0;
    int kind = -1;
    u32 tag = 0;
};
MP_TextureSlot g_textures[MP_MAX_TEXTURESLOTS];

bool validSlot(int slot) { return slot >= 0 && slot < MP_MAX_TEXTURESLOTS; }

// Slots a loader still fills. The count lets every access skip the lock while nothing is pending.
std::atomic<bool> g_texturePending[MP_MAX_TEXTURESLOTS];
std::atomic<int> g_pendingTextures{0};
// Flag and count change together under this mutex, so the count equals the number of raised flags
// whenever the lock is free.
std::mutex g_pendingMutex;
std::condition_variable g_pendingPublished;

// The two atomic checks keep the common case free of locking. The flag is tested again under the
// mutex that publishing holds, so a wake-up cannot slip between test and sleep. A thread that is
// itself due to publish the slot must not come here first, or it waits forever.
void waitForSlot(int slot) {
    if (g_pendingTextures.load(std::memory_order_acquire) == 0 || !validSlot(slot)) return;
    if (!g_texturePending[slot].load(std::memory_order_acquire)) return;
    std::unique_lock lock(g_pendingMutex);
    g_pendingPublished.wait(lock, [slot] { return !g_texturePending[slot].load(std::memory_order_acquire); });
}

void waitForAllSlots() {
    if (g_pendingTextures.load(std::memory_order_acquire) == 0) return;
    std::unique_lock lock(g_pendingMutex);
    g_pendingPublished.wait(lock, [] { return g_pendingTextures.load(std::memory_order_acquire) == 0; });
}

void freeMask() {
    std::free(g_maskRGB48);
    std::free(g_maskA);
    std::free(g_maskB);
    g_maskRGB48 = g_maskA = g_maskB = nullptr;
    g_maskWidth = g_maskHeight = 0;
}

void fillGrey(u16* p, size_t n, u16 v) {
    for (size_t i = 0; i < n; ++i) p[i] = v;
}

}  // namespace

// Only whole 2 MB pages inside the block are advised: the start is rounded up and the end down. A
// 5 MB block starting 1 MB past a boundary gets 4 MB advised. From 4 MB on, at least one whole
// aligned page fits wherever the block starts.
void MP_AdviseHugePages(void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHuge = (uintptr_t)2 << 20;
    if (!p || bytes < ((size_t)4 << 20)) return;
    const uintptr_t begin = ((uintptr_t)p + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = ((uintptr_t)p + bytes) & ~(kHuge - 1);
    // The result is ignored on purpose: a refusal (no huge page support, a kernel without the
    // advice) leaves ordinary pages, which work the same.
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void* MP_MallocLarge(size_t bytes) {
    void* p = std::malloc(bytes);
    MP_AdviseHugePages(p, bytes);
    return p;
}

void* MP_GetScratchBuffer(u64 bytes) {
    if (bytes <= g_scratchSize) return g_scratch;
    // The old block goes before the new one is requested, so both never exist at once; the
    // contents do not survive growth.
    std::free(g_scratch);
    g_scratch = MP_MallocLarge(bytes);
    // After a failed growth no block is recorded, so the next request tries again.
    g_scratchSize = g_scratch ? bytes : 0;
    return g_scratch;
}
void MP_UI_ReleaseScratchBuffer() {
    MP_EngineGuard guard;
    std::free(g_scratch);
    g_scratch = nullptr;
    g_scratchSize = 0;
    // The filter frame's output blocks and what the filters keep between runs are scratch
    // memory of the same kind.
    MP_FrameReleaseScratch();
}
u64 MP_GetScratchBufferSize() {
    MP_EngineGuard guard;
    return g_scratchSize;
}

// A request that fits keeps the existing images and their recorded size: after 200 x 100, asking
// for 100 x 50 still reports 200 x 100. The three images exist together or not at all.
void MP_AllocMaskCache(int width, int height, int fillA) {
    const i64 n = (i64)width * (i64)height;
    const i64 current = (i64)g_maskWidth * (i64)g_maskHeight;
    if (g_maskRGB48 && g_maskA && g_maskB && n <= current) {
        // Fills the whole capacity, not just the n pixels requested.
        if (fillA) fillGrey(g_maskA, (size_t)current, 65535);
        return;
    }
    freeMask();
    if (width < 1 || height < 1) return;
    g_maskRGB48 = (u16*)MP_MallocLarge((size_t)n * 6);
    g_maskA = (u16*)MP_MallocLarge((size_t)n * 2);
    g_maskB = (u16*)MP_MallocLarge((size_t)n * 2);
    if (!g_maskRGB48 || !g_maskA || !g_maskB) {
        freeMask();
        return;
    }
    g_maskWidth = width;
    g_maskHeight = height;
    // A fresh A mask is set to full value whatever fillA says; the other two images start
    // uninitialised.
    fillGrey(g_maskA, (size_t)n, 65535);
}
u16* MP_GetMaskCacheRGB48() { return g_maskRGB48; }
u16* MP_GetMaskCacheGrey16A() { return g_maskA; }
u16* MP_GetMaskCacheGrey16B() { return g_maskB; }
int MP_GetMaskCacheWidth() { return g_maskWidth; }
int MP_GetMaskCacheHeight() { return g_maskHeight; }
void MP_FreeMaskCache(int) { freeMask(); }

// Scratch and the previous image are released first, leaving room for the new block, so the old
// image is gone even if this call returns null. At 48 bits, 6000 x 4000 pixels take 144,000,000
// bytes.
void* MP_AllocImageBuffer(int width, int height, int bitsPerPixel) {
    MP_UI_ReleaseScratchBuffer();
    MP_FreeImageBuffer();
    if (width < 1 || height < 1 || bitsPerPixel < 8) return nullptr;
    void* p = MP_MallocLarge((size_t)(bitsPerPixel / 8) * (size_t)width * (size_t)height);
    if (p) {
        g_image = p;
        g_imageWidth = width;
        g_imageHeight = height;
        g_imageBits = bitsPerPixel;
    }
    return p;
}
void* MP_GetImageBuffer() { return g_image; }
int MP_GetImageBufferWidth() { return g_imageWidth; }
int MP_GetImageBufferHeight() { return g_imageHeight; }
int MP_GetImageBufferBits() { return g_imageBits; }
// Forgets the block without freeing it; whoever holds the pointer then has to free it.
void MP_ClearImageBufferRecord() {
    g_image = nullptr;
    g_imageWidth = g_imageHeight = g_imageBits = 0;
}
void MP_FreeImageBuffer() {
    std::free(g_image);
    MP_ClearImageBufferRecord();
}

// An engine start empties every slot; the pixels the slots own are freed, so a restart (another
// thread count) does not leak the textures loaded before it.
void MP_InitTextureSlots() {
    waitForAllSlots();
    for (MP_TextureSlot& s : g_textures) {
        std::free(s.pixels);
        s.pixels = nullptr;
        s.width = s.height = -1;
        s.tag = 0;
    }
}
void MP_MarkTexturePending(int slot) {
    if (!validSlot(slot)) return;
    std::lock_guard lock(g_pendingMutex);
    // Marking a slot twice counts once. Otherwise one publish would leave the count above zero and
    // waitForAllSlots would never return.
    if (!g_texturePending[slot].exchange(true, std::memory_order_acq_rel))
        g_pendingTextures.fetch_add(1, std::memory_order_acq_rel);
}
// Takes ownership of pixels, freeing them at once for an invalid slot. Null pixels publish an
// empty slot, so a failed load still releases the waiters.
void MP_PublishTexture(int slot, int width, int height, void* pixels, int bytesPerPixel, int kind) {
    if (!validSlot(slot)) {
        std::free(pixels);
        return;
    }
    {
        std::lock_guard lock(g_pendingMutex);
        MP_TextureSlot& s = g_textures[slot];
        // Republishing the block already in the slot must not free it.
        if (s.pixels != pixels) std::free(s.pixels);
        s.pixels = pixels;
        s.width = pixels ? width : -1;
        s.height = pixels ? height : -1;
        s.bytesPerPixel = pixels ? bytesPerPixel : 0;
        s.kind = pixels ? kind : -1;
        if (g_texturePending[slot].exchange(false, std::memory_order_acq_rel))
            g_pendingTextures.fetch_sub(1, std::memory_order_acq_rel);
    }
    // Waiters share one condition variable but wait for different slots, so all are woken to test
    // their own condition.
    g_pendingPublished.notify_all();
}
bool MP_IsTexturePending(int slot) {
    return validSlot(slot) && g_texturePending[slot].load(std::memory_order_acquire);
}
int MP_PendingTextureCount() { return g_pendingTextures.load(std::memory_order_acquire); }
void MP_WaitForPendingTextures() { waitForAllSlots(); }
// Reserves uninitialised pixels for the caller to fill. The old texture is freed before the size
// check, so an invalid size simply empties the slot.
void MP_LoadTexture(int slot, int width, int height, int bytesPerPixel, int kind) {
    if (!validSlot(slot)) return;
    MP_FreeTexture(slot);
    if (width < 1 || height < 1 || bytesPerPixel < 1) return;
    void* p = std::malloc((size_t)width * (size_t)height * (size_t)bytesPerPixel);
    if (!p) return;
    MP_TextureSlot& s = g_textures[slot];
    s.pixels = p;
    s.width = width;
    s.height = height;
    s.bytesPerPixel = bytesPerPixel;
    s.kind = kind;
}
// Takes ownership of pixels and frees the previous block unless it is the same one. Kind and tag
// stay as they were.
void MP_SetTexture(int slot, int width, int height, void* pixels, int bytesPerPixel) {
    if (!validSlot(slot)) return;
    waitForSlot(slot);
    MP_TextureSlot& s = g_textures[slot];
    if (s.pixels && s.pixels != pixels) std::free(s.pixels);
    s.pixels = pixels;
    s.width = width;
    s.height = height;
    s.bytesPerPixel = bytesPerPixel;
}
void MP_FreeTexture(int slot) {
    if (!validSlot(slot)) return;
    waitForSlot(slot);
    MP_TextureSlot& s = g_textures[slot];
    if (!s.pixels) return;
    std::free(s.pixels);
    s.pixels = nullptr;
    s.width = s.height = -1;
    s.bytesPerPixel = 0;
    s.kind = -1;
}
void MP_FreeAllTextures() {
    waitForAllSlots();
    for (MP_TextureSlot& s : g_textures) {
        std::free(s.pixels);
        s.pixels = nullptr;
        s.width = s.height = -1;
    }
}
void* MP_GetTexturePixels(int slot) {
    waitForSlot(slot);
    return validSlot(slot) ? g_textures[slot].pixels : nullptr;
}
int MP_GetTextureWidth(int slot) {
    waitForSlot(slot);
    return validSlot(slot) ? g_textures[slot].width : -1;
}
int MP_GetTextureHeight(int slot) {
    waitForSlot(slot);
    return validSlot(slot) ? g_textures[slot].height : -1;
}
int MP_GetTextureBytesPerPixel(int slot) {
    waitForSlot(slot);
    return validSlot(slot) ? g_textures[slot].bytesPerPixel : 0;
}
int MP_GetTextureKind(int slot) {
    waitForSlot(slot);
    return validSlot(slot) ? g_textures[slot].kind : -1;
}
// Tags neither wait for a pending load nor change on publishing, so one can be set while the slot
// is still loading.
void MP_SetTextureTag(int slot, u32 tag) {
    if (validSlot(slot)) g_textures[slot].tag = tag;
}
u32 MP_GetTextureTag(int slot) { return validSlot(slot) ? g_textures[slot].tag : 0; }
double MP_GetTextureMemorySize() {
    waitForAllSlots();
    double sum = 0;
    // Empty slots must be skipped: -1 times -1 would count as a positive area.
    for (const MP_TextureSlot& s : g_textures)
        if (s.pixels) sum += (double)s.width * (double)s.height * (double)s.bytesPerPixel;
    return sum;
}

// Plain average, rounded down: 10, 10, 12 gives 10. The sum needs 32 bits, as three samples of
// 65535 add up to 196605.
void MP_ConvertRGB48ToGrey16(const u16* rgb48, u16* grey, int width, int height) {
    if (!rgb48 || !grey || width < 1 || height < 1) return;
    const size_t n = (size_t)width * (size_t)height;
    for (size_t i = 0; i < n; ++i)
        grey[i] = (u16)(((u32)rgb48[3 * i] + rgb48[3 * i + 1] + rgb48[3 * i + 2]) / 3);
}

void MP_UI_GetMemoryStatus(float* totalMB, float* availableMB) {
    const double page = (double)sysconf(_SC_PAGESIZE);
    const double total = (double)sysconf(_SC_PHYS_PAGES) * page;
    const double avail = (double)sysconf(_SC_AVPHYS_PAGES) * page;
    if (totalMB) *totalMB = (float)(total / 1048576.0);
    if (availableMB) {
        // The reported value never drops below 1024 MB; 300 MB available is returned as 1024.
        float a = (float)(avail / 1048576.0);
        *availableMB = a < 1024.0f ? 1024.0f : a;
    }
}

void MP_UI_GetDiskSpace(const char* path, double* totalGB, double* freeGB) {
    // Both results stay -1 for a null or empty path or a failed query.
    double total = -1.0, free = -1.0;
    struct statvfs st;
    if (path && *path && statvfs(path, &st) == 0) {
        // Block counts are in units of f_frsize: 262144 blocks of 4096 bytes give 1.0. The free
        // figure uses f_bavail, the blocks open to unprivileged users.
        total = (double)st.f_blocks * (double)st.f_frsize / 1024.0 / 1048576.0;
        free = (double)st.f_bavail * (double)st.f_frsize / 1024.0 / 1048576.0;
    }
    if (totalGB) *totalGB = total;
    if (freeGB) *freeGB = free;
}
