#include "mainwindow/web_animation_frames.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "mainwindow/animation_export.h"
#include "mainwindow/large_page_mapping.h"

namespace {

enum class EWebColumn : char { Left, Right, Across };

// Output column c by the side of split s its source columns first[c]..last[c] lie on.
EWebColumn WebColumnKind(const std::vector<int>& first, const std::vector<int>& last, int c, int s) {
    if (first[size_t(c)] > last[size_t(c)] || last[size_t(c)] < s) return EWebColumn::Left;
    return first[size_t(c)] >= s ? EWebColumn::Right : EWebColumn::Across;
}

// The working memory of the last export, kept for the next one: on first touch fresh memory
// costs a page fault per 2 MB (per 4 KB where large pages are refused), and on this kind of
// system the host may have to back it again, which can take longer than making the frames.
class CWebAnimationKeptMemory {
public:
    // The kept mapping when it holds `bytes`, else a new one (possibly without memory).
    std::unique_ptr<CLargePageMapping> Take(size_t bytes) {
        {
            std::lock_guard<std::mutex> hold(m_Mutex);
            if (m_pKept && m_pKept->size() >= bytes) return std::move(m_pKept);
            m_pKept.reset();
        }
        return std::make_unique<CLargePageMapping>(bytes);
    }
    // Keeps the mapping unless one is kept already.
    void Give(std::unique_ptr<CLargePageMapping> mapping) {
        std::lock_guard<std::mutex> hold(m_Mutex);
        if (!m_pKept && mapping && *mapping) m_pKept = std::move(mapping);
    }
    void Release() {
        std::lock_guard<std::mutex> hold(m_Mutex);
        m_pKept.reset();
    }
    size_t Bytes() {
        std::lock_guard<std::mutex> hold(m_Mutex);
        return m_pKept ? m_pKept->size() : 0;
    }

private:
    std::mutex m_Mutex;
    std::unique_ptr<CLargePageMapping> m_pKept;
};

// Never destroyed: a window that ends after the exit handlers began still gives its memory back.
CWebAnimationKeptMemory& WebAnimationKeptMemory() {
    static CWebAnimationKeptMemory* kept = new CWebAnimationKeptMemory;
    return *kept;
}

}  // namespace

CWebAnimationFrames::CWebAnimationFrames() = default;

CWebAnimationFrames::~CWebAnimationFrames() {
    Stop();
    WebAnimationKeptMemory().Give(std::move(m_pMapping));
}

void CWebAnimationFrames::ReleaseKeptMemory() { WebAnimationKeptMemory().Release(); }

size_t CWebAnimationFrames::KeptMemoryBytes() { return WebAnimationKeptMemory().Bytes(); }

bool CWebAnimationFrames::AcrossColumns(int s, int* from, int* to) const {
    *from = m_iWidth;
    *to = -1;
    if (s <= 0 || s >= m_iWidth) return false;
    for (int c = 0; c < m_iOutWidth; ++c)
        if (WebColumnKind(m_vFirst, m_vLast, c, s) == EWebColumn::Across) {
            *from = std::min(*from, m_vFirst[size_t(c)]);
            *to = std::max(*to, m_vLast[size_t(c)]);
        }
    return *from <= *to;
}

bool CWebAnimationFrames::Allocate(int width, int height, int outWidth, int outHeight) {
    Stop();
    m_pComposite.reset();
    WebAnimationKeptMemory().Give(std::move(m_pMapping));
    m_pOutput[0] = m_pOutput[1] = m_pResultSmall = m_pBeforeSmall = nullptr;
    m_pResult = m_pBefore = nullptr;
    if (width < 1 || height < 1 || outWidth < 1 || outHeight < 1) return false;
    m_iWidth = width;
    m_iHeight = height;
    m_iOutWidth = outWidth;
    m_iOutHeight = outHeight;
    // Each buffer on large pages of its own: the resampled images, then the two output buffers;
    // the memory of the last export when it is large enough.
    const size_t small = CLargePageMapping::RoundUp(size_t(outWidth) * size_t(outHeight) * 3 * sizeof(u16));
    try {
        m_vFirst.assign(size_t(outWidth), 0);
        m_vLast.assign(size_t(outWidth), -1);
        for (std::vector<const u16*>& held : m_vHeld) held.assign(size_t(outWidth), nullptr);
        m_pMapping = WebAnimationKeptMemory().Take(small * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!m_pMapping || !*m_pMapping) return false;
    u16* const buffers = static_cast<u16*>(m_pMapping->data());
    const size_t stride = small / sizeof(u16);
    m_pResultSmall = buffers;
    m_pBeforeSmall = buffers + stride;
    m_pOutput[0] = buffers + 2 * stride;
    m_pOutput[1] = buffers + 3 * stride;
    for (int c = 0; c < outWidth; ++c)
        MP_ResampleRGB48SourceColumns(float(outWidth), float(outHeight), float(outWidth), float(width),
                                      float(height), 0.0f, 0.0f, float(width), float(height), c, &m_vFirst[c],
                                      &m_vLast[c]);
    // The composite holds only the source columns that the straddling output columns read: as
    // many as the widest of the frames' splits needs.
    m_iCompositeWidth = 0;
    for (int k = 0; k < kFrames; ++k) {
        bool resultLeft = false;
        int from = 0, to = 0;
        if (AcrossColumns(CAnimationExport::WebAnimationSplit(k, width, &resultLeft), &from, &to))
            m_iCompositeWidth = std::max(m_iCompositeWidth, to + 1 - from);
    }
    if (m_iCompositeWidth > 0) {
        m_pComposite.reset(new (std::nothrow) u16[size_t(m_iCompositeWidth) * size_t(height) * 3]);
        if (!m_pComposite) return false;
    }
    return true;
}

void CWebAnimationFrames::ResampleColumns(const u16* src, u16* dst, int from, int to, int bands) const {
    MP_ResampleRGB48WindowColumnsInBands(float(m_iOutWidth), float(m_iOutHeight), float(m_iOutWidth),
                                         float(m_iWidth), float(m_iHeight), 0.0f, 0.0f, float(m_iWidth),
                                         float(m_iHeight), src, m_iWidth, 0, dst, from, to, bands);
}

void CWebAnimationFrames::Prepare(const u16* result, const u16* before) {
    m_pResult = result;
    m_pBefore = before;
    for (std::vector<const u16*>& held : m_vHeld) std::fill(held.begin(), held.end(), nullptr);
    m_iResultColumns = 0;
    if (!m_pResultSmall || !result || !before) return;
    ResampleColumns(result, m_pResultSmall, 0, m_iOutWidth, 0);
    m_iResultColumns = m_iOutWidth;
    if (before != result) ResampleColumns(before, m_pBeforeSmall, 0, m_iOutWidth, 0);
}

const u16* CWebAnimationFrames::Frame(int k) { return MakeFrame(k, 0, 0); }

bool CWebAnimationFrames::UsesSlot(int k) const {
    if (m_pResult == m_pBefore) return false;
    bool resultLeft = false;
    const int s = CAnimationExport::WebAnimationSplit(k, m_iWidth, &resultLeft);
    return s > 0 && s < m_iWidth;
}

int CWebAnimationFrames::ResultColumnsOf(int k) const {
    if (m_pResult == m_pBefore) return m_iOutWidth;
    bool resultLeft = false;
    const int s = CAnimationExport::WebAnimationSplit(k, m_iWidth, &resultLeft);
    if (s <= 0) return resultLeft ? 0 : m_iOutWidth;
    if (s >= m_iWidth || !resultLeft) return m_iOutWidth;
    // The result on the left: the columns left of the split.
    int end = 0;
    for (int c = 0; c < m_iOutWidth; ++c)
        if (WebColumnKind(m_vFirst, m_vLast, c, s) == EWebColumn::Left) end = c + 1;
    return end;
}

const u16* CWebAnimationFrames::MakeFrame(int k, int slot, int bands) {
    u16* const out = m_pOutput[slot];
    if (!out || !m_pResult || !m_pBefore) return nullptr;
    if (m_pResult == m_pBefore) return m_pResultSmall;
    bool resultLeft = false;
    const int s = CAnimationExport::WebAnimationSplit(k, m_iWidth, &resultLeft);
    const u16* left = resultLeft ? m_pResult : m_pBefore;
    const u16* right = resultLeft ? m_pBefore : m_pResult;
    const u16* leftSmall = resultLeft ? m_pResultSmall : m_pBeforeSmall;
    const u16* rightSmall = resultLeft ? m_pBeforeSmall : m_pResultSmall;
    if (s <= 0) return rightSmall;
    if (s >= m_iWidth) return leftSmall;

    std::vector<const u16*>& held = m_vHeld[slot];
    const auto kind = [&](int c) { return WebColumnKind(m_vFirst, m_vLast, c, s); };
    // The composite of the source columns from..to that the straddling columns read, rows
    // to + 1 - from pixels apart.
    int from = 0, to = -1;
    const bool across = AcrossColumns(s, &from, &to);
    const int n = to + 1 - from;
    if (across) {
        if (!m_pComposite || n > m_iCompositeWidth) return nullptr;
        const size_t leftBytes = size_t(s - from) * 6, rightBytes = size_t(to + 1 - s) * 6;
        u16* row = m_pComposite.get();
        for (int y = 0; y < m_iHeight; ++y, row += size_t(n) * 3) {
            const size_t image = size_t(y) * size_t(m_iWidth);
            std::memcpy(row, left + (image + size_t(from)) * 3, leftBytes);
            std::memcpy(row + size_t(s - from) * 3, right + (image + size_t(s)) * 3, rightBytes);
        }
    }
    // Runs of columns of one kind: copied from a resampled image, or resampled from the composite.
    for (int c = 0; c < m_iOutWidth;) {
        const EWebColumn k0 = kind(c);
        int e = c + 1;
        while (e < m_iOutWidth && kind(e) == k0) ++e;
        if (k0 == EWebColumn::Across) {
            MP_ResampleRGB48WindowColumnsInBands(float(m_iOutWidth), float(m_iOutHeight), float(m_iOutWidth),
                                                 float(m_iWidth), float(m_iHeight), 0.0f, 0.0f, float(m_iWidth),
                                                 float(m_iHeight), m_pComposite.get(), n, from, out, c, e, bands);
            std::fill(held.begin() + c, held.begin() + e, nullptr);
        } else {
            // Only the columns that do not hold that image's pixels from an earlier frame.
            const u16* small = k0 == EWebColumn::Left ? leftSmall : rightSmall;
            for (int a = c; a < e;) {
                if (held[size_t(a)] == small) {
                    ++a;
                    continue;
                }
                int b = a + 1;
                while (b < e && held[size_t(b)] != small) ++b;
                const size_t bytes = size_t(b - a) * 6;
                for (int y = 0; y < m_iOutHeight; ++y) {
                    const size_t offset = (size_t(y) * size_t(m_iOutWidth) + size_t(a)) * 3;
                    std::memcpy(out + offset, small + offset, bytes);
                }
                std::fill(held.begin() + a, held.begin() + b, small);
                a = b;
            }
        }
        c = e;
    }
    return out;
}

void CWebAnimationFrames::Start(const u16* result, const u16* before) {
    Stop();
    m_pResult = result;
    m_pBefore = before;
    for (std::vector<const u16*>& held : m_vHeld) std::fill(held.begin(), held.end(), nullptr);
    m_iResultColumns = 0;
    m_iInlineSlot = 1;
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        std::fill(std::begin(m_pMade), std::end(m_pMade), nullptr);
        m_iMade = m_iReleased = 0;
        m_iSlotFrame[0] = m_iSlotFrame[1] = -1;
        m_bStop = m_bDone = false;
    }
    // The caller writes on a thread of its own: at the 1-thread setting nothing runs beside it.
    m_bInline = MP_UI_GetThreadCount() < 2 || !m_pResultSmall || !result || !before;
    if (m_bInline) return;
    try {
        m_Producer = std::thread([this] { Produce(); });
    } catch (const std::system_error&) {
        m_bInline = true;
    }
}

const u16* CWebAnimationFrames::Wait(int k) {
    if (k < 0 || k >= kFrames) return nullptr;
    if (m_bInline) {
        // The output buffers take turns here too, so that frame k - 1 stays whole.
        if (MP_UI_GetAbort()) return nullptr;
        if (k == 0) Prepare(m_pResult, m_pBefore);
        if (UsesSlot(k)) m_iInlineSlot = 1 - m_iInlineSlot;
        return MakeFrame(k, m_iInlineSlot, 0);
    }
    std::unique_lock<std::mutex> hold(m_Mutex);
    m_Changed.wait(hold, [&] { return m_iMade > k || m_bDone; });
    return m_iMade > k ? m_pMade[k] : nullptr;
}

void CWebAnimationFrames::Release(int k) {
    std::lock_guard<std::mutex> hold(m_Mutex);
    m_iReleased = std::max(m_iReleased, k + 1);
    m_Changed.notify_all();
}

void CWebAnimationFrames::Stop() {
    if (!m_Producer.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        m_bStop = true;
        m_Changed.notify_all();
    }
    m_Producer.join();
}

void CWebAnimationFrames::Produce() {
    ProduceFrames();
    std::lock_guard<std::mutex> hold(m_Mutex);
    m_bDone = true;
    m_Changed.notify_all();
}

void CWebAnimationFrames::ProduceFrames() {
    // The first frame shows one image whole and the caller waits for it: every thread.
    if (m_pBefore != m_pResult) {
        ResampleColumns(m_pBefore, m_pBeforeSmall, 0, m_iOutWidth, 0);
    } else {
        ResampleColumns(m_pResult, m_pResultSmall, 0, m_iOutWidth, 0);
        m_iResultColumns = m_iOutWidth;
    }
    // From then on the caller writes on one thread.
    const int bands = std::max(1, MP_UI_GetThreadCount() - 1);
    int slot = 1;
    for (int k = 0; k < kFrames; ++k) {
        if (MP_UI_GetAbort()) return;
        const int needed = ResultColumnsOf(k);
        if (needed > m_iResultColumns) {
            ResampleColumns(m_pResult, m_pResultSmall, m_iResultColumns, needed, bands);
            m_iResultColumns = needed;
        }
        if (UsesSlot(k)) {
            // The output buffers take turns; the one frame k - 2 or earlier filled must be written.
            slot = 1 - slot;
            std::unique_lock<std::mutex> hold(m_Mutex);
            m_Changed.wait(hold, [&] { return m_bStop || m_iSlotFrame[slot] < m_iReleased; });
            if (m_bStop) return;
            m_iSlotFrame[slot] = k;
        } else {
            std::lock_guard<std::mutex> hold(m_Mutex);
            if (m_bStop) return;
        }
        const u16* frame = MakeFrame(k, slot, bands);
        if (!frame) return;
        std::lock_guard<std::mutex> hold(m_Mutex);
        m_pMade[k] = frame;
        m_iMade = k + 1;
        m_Changed.notify_all();
    }
}
