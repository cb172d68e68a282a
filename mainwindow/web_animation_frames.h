// The web animation's frames: a wipe between the result and the image before post-processing,
// each frame the composite of both resampled to the output size.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/mp_types.h"

class CLargePageMapping;

class CWebAnimationFrames {
public:
    static constexpr int kFrames = 14;

    CWebAnimationFrames();
    // Stops a running producer first. The working memory is kept for the next frames (one set
    // at a time) until ReleaseKeptMemory.
    ~CWebAnimationFrames();
    CWebAnimationFrames(const CWebAnimationFrames&) = delete;
    CWebAnimationFrames& operator=(const CWebAnimationFrames&) = delete;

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

    // The frames of an export, made in order while the caller writes earlier ones: Start begins
    // with the two images on a thread of its own (at the 1-thread setting, or without a thread,
    // Wait makes each frame itself). The first frame's image is resampled on every thread, since
    // the caller has nothing to write before it; after that the producer leaves one thread to
    // the caller and resamples the result's columns only as far as the next frame needs them.
    // The frames are the ones Frame gives, bit for bit. Nothing may call Prepare or Frame until
    // Stop.
    void Start(const u16* result, const u16* before);
    // Frame k, waited for; k runs 0..13 in order. Null when the producer stopped before it: the
    // engine's abort flag, Stop, or a frame it could not make. The buffer stays valid until
    // Release(k).
    const u16* Wait(int k);
    // The caller is done with frame k: its buffer may take a later frame.
    void Release(int k);
    // Ends the producer (between two frames) and waits for it.
    void Stop();

    // Frees the working memory kept from the last frames (with the project it was made for).
    static void ReleaseKeptMemory();
    // The bytes kept (0: none).
    static size_t KeptMemoryBytes();

private:
    // Resamples the columns [from, to) of src into dst on `bands` bands (0: one a thread).
    void ResampleColumns(const u16* src, u16* dst, int from, int to, int bands) const;
    // The source columns *from..*to that the output columns straddling split s read; false when
    // no output column straddles it.
    bool AcrossColumns(int s, int* from, int* to) const;
    // Frame k into output buffer `slot` (0 or 1), the straddling columns on `bands` bands.
    const u16* MakeFrame(int k, int slot, int bands);
    // Whether frame k fills an output buffer (false: it is one of the resampled images).
    bool UsesSlot(int k) const;
    // The result's resampled columns that frame k copies: [0, return value).
    int ResultColumnsOf(int k) const;
    void Produce();
    void ProduceFrames();

    int m_iWidth = 0, m_iHeight = 0, m_iOutWidth = 0, m_iOutHeight = 0;
    const u16* m_pResult = nullptr;
    const u16* m_pBefore = nullptr;
    std::unique_ptr<u16[]> m_pComposite;  // height rows of the straddling source columns
    int m_iCompositeWidth = 0;            // the most columns a frame's composite holds
    // The resampled images and the two output buffers (outWidth x outHeight each), in one
    // mapping on large pages.
    std::unique_ptr<CLargePageMapping> m_pMapping;
    u16* m_pOutput[2] = {nullptr, nullptr};
    u16* m_pResultSmall = nullptr;
    u16* m_pBeforeSmall = nullptr;
    // Source columns each output column reads (first > last: none).
    std::vector<int> m_vFirst, m_vLast;
    // The resampled image whose pixels each column of an output buffer holds from an earlier
    // frame (null: none, or a straddling column): such columns are not copied again.
    std::vector<const u16*> m_vHeld[2];
    // Columns [0, m_iResultColumns) of the result's resampled copy are made.
    int m_iResultColumns = 0;

    // The producer and what it shares with the caller (under m_Mutex).
    std::thread m_Producer;
    bool m_bInline = false;  // no producer: Wait makes the frames
    int m_iInlineSlot = 1;   // the output buffer Wait filled last
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    const u16* m_pMade[kFrames] = {};
    int m_iMade = 0;          // frames 0..m_iMade-1 are made
    int m_iReleased = 0;      // frames 0..m_iReleased-1 are written
    int m_iSlotFrame[2] = {-1, -1};  // the frame each output buffer holds
    bool m_bStop = false;
    bool m_bDone = false;     // the producer has ended
};
