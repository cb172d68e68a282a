// Heap buffers of the glow drivers that trace paths, flames and particles. A test can make the
// n-th of the following allocations fail, to check that every failure path returns an error
// and leaves the caller's images as they came.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/mp_buffers.h"

// 0: no failure; n > 0: the n-th MP_GlowAlloc from now on returns null (then 0 again).
inline int MP_GlowFailAllocation = 0;

template <class T>
std::unique_ptr<T[]> MP_GlowAlloc(size_t n) {
    if (MP_GlowFailAllocation > 0 && --MP_GlowFailAllocation == 0) return nullptr;
    return MP_MakeLarge<T>(n);
}

// Frees what MP_GlowAllocZeroed returns.
struct MP_GlowFree {
    void operator()(void* p) const { std::free(p); }
};

// n zeroed values of a trivial T, counted like MP_GlowAlloc (null on failure). Memory fresh from
// the system comes zeroed, so calloc does not touch it: the first writer touches each page, and
// tasks that write their own parts first touch them side by side.
template <class T>
std::unique_ptr<T[], MP_GlowFree> MP_GlowAllocZeroed(size_t n) {
    if (MP_GlowFailAllocation > 0 && --MP_GlowFailAllocation == 0) return nullptr;
    T* p = static_cast<T*>(std::calloc(n, sizeof(T)));
    MP_AdviseHugePages(p, n * sizeof(T));
    return std::unique_ptr<T[], MP_GlowFree>(p);
}
