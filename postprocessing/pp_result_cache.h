// The two process-wide post-processing buffers: the main result (preview, saving, printing,
// undo) and the second one (preset tiles, batch previews). Each record owns its pixels.
#pragma once

#include <QPixmap>
#include <utility>

#include "core/mp_types.h"

struct PPResultBuffer {
    u16* pixels = nullptr;
    int width = -1;
    int height = -1;
};

// The buffer of a main (false) or secondary (true) run.
PPResultBuffer& PPWorkingBuffer(bool secondary);

// Fills the buffer with `source` (sourceWidth x sourceHeight RGB48) at width x height: a copy
// at equal size, resampled otherwise. Reallocates only when the size changes or no pixels are
// held. False (buffer unchanged) for a missing source, an empty size or a failed allocation.
bool PPAllocateBuffer(bool secondary, const u16* source, int sourceWidth, int sourceHeight, int width, int height);

// The copy of the picture before the operator stack that the intensity blend of a main run
// needs, width x height RGB48; kept between runs (a fresh block would pay its first-touch cost
// on every run) and reallocated only when the size changes. Null when allocation fails.
u16* PPStackInputBuffer(int width, int height);

// Frees both buffers and the stack-input copy.
void freePostProcessingBuffers();
u16* postProcessingResultBuffer();
std::pair<int, int> postProcessingBufferSize();
// The main (secondary false) or second buffer as a pixmap at full size. measureFrameColour:
// the preview frame colour becomes the mean colour of the picture's border, else (46, 46, 46).
// The main result shows the focus-peaking overlay when the panels ask for it: drawn on a copy,
// never into the buffer that is saved, printed or put into undo points.
QPixmap postProcessingPixmap(bool measureFrameColour, bool secondary);
// The histogram picture of the main result at width x height (never larger than the buffer;
// both negative: the buffer's size), with the curves the five display flags choose: luminance,
// red, green, blue and cumulative. Drawn from the saved result, never from the focus-peaking
// copy; null without a result.
QPixmap postProcessingDisplayPixmap(int width, int height, bool luminance, bool red, bool green, bool blue,
                                    bool cumulative);
