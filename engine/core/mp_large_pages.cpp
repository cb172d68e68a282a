/*
 * Shrinks a buffer inwards to 2 MB boundaries before advising the kernel, so that the advice never
 * reaches memory of neighbouring allocations.
 */
#include "core/mp_large_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void MP_AdviseLargePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kLarge = std::size_t(2) << 20;
    // Four megabytes hold at least one whole aligned 2 MB page wherever data starts.
    if (!data || bytes < 2 * kLarge) return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~std::uintptr_t(kLarge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~std::uintptr_t(kLarge - 1);
    // Only a hint: where it is refused the buffer works as before.
    if (end > begin) (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
