/*
 * Maps one large page more than asked for, so that a 2 MB boundary with the wanted bytes behind it
 * lies inside the mapping; the destructor unmaps the whole.
 */
#include "mainwindow/large_page_mapping.h"

#include <sys/mman.h>

#include <cstdint>

#include "core/mp_large_pages.h"

std::size_t CLargePageMapping::RoundUp(std::size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

CLargePageMapping::CLargePageMapping(std::size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX - 2 * kLargePage) return;
    m_Bytes = bytes + kLargePage;
    void* map = ::mmap(nullptr, m_Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return;
    m_pMap = map;
    // A map at 5 MB moves up to 6 MB; one already on a boundary stays.
    const std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(map) + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    m_pData = reinterpret_cast<void*>(aligned);
    MP_AdviseLargePages(m_pData, bytes);
}

CLargePageMapping::~CLargePageMapping() {
    if (m_pMap) ::munmap(m_pMap, m_Bytes);
}
