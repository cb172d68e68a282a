// A work buffer of its own mapping, 2 MB aligned and advised to be backed by large pages: the
// first touch takes one page fault per 2 MB instead of one per 4 KB, and the memory goes back
// whole when the buffer ends, leaving the heap that the writers take their bitmaps from as it
// was. The memory starts zeroed.
#pragma once

#include <cstddef>

class CLargePageMapping {
public:
    // Maps bytes (nothing for 0); false from the bool operator when the mapping failed.
    explicit CLargePageMapping(std::size_t bytes);
    ~CLargePageMapping();
    CLargePageMapping(const CLargePageMapping&) = delete;
    CLargePageMapping& operator=(const CLargePageMapping&) = delete;

    // The first byte, on a 2 MB boundary; null without a mapping.
    void* data() const { return m_pData; }
    // The bytes asked for (0 without a mapping).
    std::size_t size() const { return m_pData ? m_Bytes - kLargePage : 0; }
    explicit operator bool() const { return m_pData != nullptr; }

    // A byte count rounded up to whole large pages, so that buffers laid out one after the
    // other in a mapping each start on a 2 MB boundary.
    static std::size_t RoundUp(std::size_t bytes);

private:
    static constexpr std::size_t kLargePage = std::size_t(2) << 20;
    void* m_pMap = nullptr;
    std::size_t m_Bytes = 0;
    void* m_pData = nullptr;
};
