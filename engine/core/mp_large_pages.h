// Large buffers about to be filled whole (an image read from a file, a coding scratch buffer):
// backing them with large pages makes the first touch of every byte far cheaper, since it takes
// one page fault per 2 MB instead of one per 4 KB. The contents and the size are not affected.
#pragma once

#include <cstddef>

// Advises the system to back the whole pages inside [data, data + bytes) with large pages.
// Buffers under a few megabytes, and systems without the advice, are left alone.
void MP_AdviseLargePages(void* data, std::size_t bytes);
