// Process-wide engine buffers: grow-only scratch block, mask cache, persistent image buffer,
// the texture slot table, and the system queries.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "core/mp_types.h"

// Large blocks. The first touch of a fresh 4 KB page costs a page fault, and the C library
// serves every large block with fresh pages, so a driver that takes whole images per run pays
// thousands of faults each time. MP_AdviseHugePages asks the kernel to back the 2 MB-aligned
// part of a block of 4 MB or more with huge pages (one fault per 2 MB); call it before the block
// is first written. It is a hint only: where huge pages are not available nothing happens, and
// the block's contents are never changed.
void MP_AdviseHugePages(void* p, size_t bytes);
// std::malloc plus the hint; null on failure.
void* MP_MallocLarge(size_t bytes);
// new (std::nothrow) T[n] (default-initialised, so a trivial T is not touched) plus the hint;
// null on failure.
template <class T>
T* MP_NewLarge(size_t n) {
    T* p = new (std::nothrow) T[n];
    if (p) MP_AdviseHugePages(p, n * sizeof(T));
    return p;
}
template <class T>
std::unique_ptr<T[]> MP_MakeLarge(size_t n) {
    return std::unique_ptr<T[]>(MP_NewLarge<T>(n));
}

// Scratch block: returned when `bytes` fits the recorded size, else reallocated (null on failure).
void* MP_GetScratchBuffer(u64 bytes);
void MP_UI_ReleaseScratchBuffer();
u64 MP_GetScratchBufferSize();

// Mask cache: one RGB48 and two grey16 buffers (A, B) of one allocation.
void MP_AllocMaskCache(int width, int height, int fillA);
u16* MP_GetMaskCacheRGB48();
u16* MP_GetMaskCacheGrey16A();
u16* MP_GetMaskCacheGrey16B();
int MP_GetMaskCacheWidth();
int MP_GetMaskCacheHeight();
void MP_FreeMaskCache(int flag);

// Persistent image buffer for panels that keep a picture.
void* MP_AllocImageBuffer(int width, int height, int bitsPerPixel);
void* MP_GetImageBuffer();
int MP_GetImageBufferWidth();
int MP_GetImageBufferHeight();
int MP_GetImageBufferBits();
void MP_ClearImageBufferRecord();  // forgets the buffer without freeing (engine start-up)
void MP_FreeImageBuffer();

// Texture slots 0..1279. A slot can be marked pending while a loader on another thread fills
// it: every reader and writer of that slot below waits until the loader publishes it, so a
// filter that needs a texture gets the loaded one, never a missing or half-written one. The tag
// functions never wait (the loader reads the tags).
#define MP_MAX_TEXTURESLOTS 1280
// Marks the slot pending (the caller then owes it one MP_PublishTexture).
void MP_MarkTexturePending(int slot);
// Puts the block into the slot (freeing the slot's old block), ends its pending state and wakes
// its readers. The slot takes ownership of `pixels` (may be null: the slot is then empty).
void MP_PublishTexture(int slot, int width, int height, void* pixels, int bytesPerPixel, int kind);
bool MP_IsTexturePending(int slot);
int MP_PendingTextureCount();
// Waits until no slot is pending.
void MP_WaitForPendingTextures();
void MP_InitTextureSlots();
void MP_LoadTexture(int slot, int width, int height, int bytesPerPixel, int kind);
void MP_SetTexture(int slot, int width, int height, void* pixels, int bytesPerPixel);
void MP_FreeTexture(int slot);
void MP_FreeAllTextures();
void* MP_GetTexturePixels(int slot);
int MP_GetTextureWidth(int slot);
int MP_GetTextureHeight(int slot);
int MP_GetTextureBytesPerPixel(int slot);
int MP_GetTextureKind(int slot);
void MP_SetTextureTag(int slot, u32 tag);
u32 MP_GetTextureTag(int slot);
double MP_GetTextureMemorySize();  // waits for the pending slots

// grey = floor((R + G + B) / 3), single-threaded; nothing for null pointers or sizes below 1.
void MP_ConvertRGB48ToGrey16(const u16* rgb48, u16* grey, int width, int height);

// System queries (physical memory in MiB, available at least 1024; disk in GiB, -1 on failure).
void MP_UI_GetMemoryStatus(float* totalMB, float* availableMB);
void MP_UI_GetDiskSpace(const char* path, double* totalGB, double* freeGB);
