// The web animation's frames: a wipe between the result and the image before post-processing,
// each frame the composite of both resampled to the output size.
#pragma once

#include <memory>
#include <vector>

#include "core/mp_types.h"

class CWebAnimationFrames {
public:
    static constexpr int kFrames = 14;

    // Allocates the working buffers for images of width x height and frames of outWidth x
    // outHeight; false when one of them cannot be had.
    bool Allocate(int width, int height, int outWidth, int outHeight);

    // Takes the two images (both width x height RGB48; they may be the same) and resamples each
    // once to the output size. Call after Allocate and before Frame.
    void Prepare(const u16* result, const u16* before);

    // Frame k (0..13): the composite of the split table resampled over the whole frame with
    // MP_MT_ResampleRGB48, bit for bit. Output columns whose source pixels all lie on one side
    // of the split are taken from that image's resampled copy; only the columns whose source
    // pixels straddle the split are resampled from the composite. The buffer returned stays
    // valid until the next call; frames of the same side share most columns, which are copied
    // once.
    const u16* Frame(int k);

private:
    void ResampleWhole(const u16* src, u16* dst) const;
    // The source columns *from..*to that the output columns straddling split s read; false when
    // no output column straddles it.
    bool AcrossColumns(int s, int* from, int* to) const;

    int m_iWidth = 0, m_iHeight = 0, m_iOutWidth = 0, m_iOutHeight = 0;
    const u16* m_pResult = nullptr;
    const u16* m_pBefore = nullptr;
    std::unique_ptr<u16[]> m_pComposite;  // height rows of the straddling source columns
    int m_iCompositeWidth = 0;            // the most columns a frame's composite holds
    std::unique_ptr<u16[]> m_pOutput;     // outWidth x outHeight
    std::unique_ptr<u16[]> m_pResultSmall, m_pBeforeSmall;
    // Source columns each output column reads (first > last: none).
    std::vector<int> m_vFirst, m_vLast;
    // The resampled image whose pixels each column of the output buffer holds from an earlier
    // frame (null: none, or a straddling column): such columns are not copied again.
    std::vector<const u16*> m_vHeld;
};
