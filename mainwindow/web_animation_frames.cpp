#include "mainwindow/web_animation_frames.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/mp_resample.h"
#include "mainwindow/hdr_main_window.h"

namespace {

enum class EWebColumn : char { Left, Right, Across };

// Output column c by the side of split s its source columns first[c]..last[c] lie on.
EWebColumn WebColumnKind(const std::vector<int>& first, const std::vector<int>& last, int c, int s) {
    if (first[size_t(c)] > last[size_t(c)] || last[size_t(c)] < s) return EWebColumn::Left;
    return first[size_t(c)] >= s ? EWebColumn::Right : EWebColumn::Across;
}

}  // namespace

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
    m_pComposite.reset();
    m_pOutput.reset();
    m_pResultSmall.reset();
    m_pBeforeSmall.reset();
    if (width < 1 || height < 1 || outWidth < 1 || outHeight < 1) return false;
    m_iWidth = width;
    m_iHeight = height;
    m_iOutWidth = outWidth;
    m_iOutHeight = outHeight;
    const size_t small = size_t(outWidth) * size_t(outHeight) * 3;
    m_pOutput.reset(new (std::nothrow) u16[small]);
    m_pResultSmall.reset(new (std::nothrow) u16[small]);
    m_pBeforeSmall.reset(new (std::nothrow) u16[small]);
    try {
        m_vFirst.assign(size_t(outWidth), 0);
        m_vLast.assign(size_t(outWidth), -1);
        m_vHeld.assign(size_t(outWidth), nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!m_pOutput || !m_pResultSmall || !m_pBeforeSmall) return false;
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
        if (AcrossColumns(HDRMainWindow::WebAnimationSplit(k, width, &resultLeft), &from, &to))
            m_iCompositeWidth = std::max(m_iCompositeWidth, to + 1 - from);
    }
    if (m_iCompositeWidth > 0) {
        m_pComposite.reset(new (std::nothrow) u16[size_t(m_iCompositeWidth) * size_t(height) * 3]);
        if (!m_pComposite) return false;
    }
    return true;
}

void CWebAnimationFrames::ResampleWhole(const u16* src, u16* dst) const {
    MP_MT_ResampleRGB48(float(m_iOutWidth), float(m_iOutHeight), float(m_iOutWidth), float(m_iWidth),
                        float(m_iHeight), 0.0f, 0.0f, float(m_iWidth), float(m_iHeight), src, dst);
}

void CWebAnimationFrames::Prepare(const u16* result, const u16* before) {
    m_pResult = result;
    m_pBefore = before;
    std::fill(m_vHeld.begin(), m_vHeld.end(), nullptr);
    if (!m_pResultSmall || !result || !before) return;
    ResampleWhole(result, m_pResultSmall.get());
    if (before != result) ResampleWhole(before, m_pBeforeSmall.get());
}

const u16* CWebAnimationFrames::Frame(int k) {
    if (!m_pOutput || !m_pResult || !m_pBefore) return nullptr;
    if (m_pResult == m_pBefore) return m_pResultSmall.get();
    bool resultLeft = false;
    const int s = HDRMainWindow::WebAnimationSplit(k, m_iWidth, &resultLeft);
    const u16* left = resultLeft ? m_pResult : m_pBefore;
    const u16* right = resultLeft ? m_pBefore : m_pResult;
    const u16* leftSmall = resultLeft ? m_pResultSmall.get() : m_pBeforeSmall.get();
    const u16* rightSmall = resultLeft ? m_pBeforeSmall.get() : m_pResultSmall.get();
    if (s <= 0) return rightSmall;
    if (s >= m_iWidth) return leftSmall;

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
    u16* out = m_pOutput.get();
    for (int c = 0; c < m_iOutWidth;) {
        const EWebColumn k0 = kind(c);
        int e = c + 1;
        while (e < m_iOutWidth && kind(e) == k0) ++e;
        if (k0 == EWebColumn::Across) {
            MP_MT_ResampleRGB48WindowColumns(float(m_iOutWidth), float(m_iOutHeight), float(m_iOutWidth),
                                             float(m_iWidth), float(m_iHeight), 0.0f, 0.0f, float(m_iWidth),
                                             float(m_iHeight), m_pComposite.get(), n, from, out, c, e);
        } else {
            // Only the columns that do not hold that image's pixels from an earlier frame.
            const u16* small = k0 == EWebColumn::Left ? leftSmall : rightSmall;
            for (int a = c; a < e;) {
                if (m_vHeld[size_t(a)] == small) {
                    ++a;
                    continue;
                }
                int b = a + 1;
                while (b < e && m_vHeld[size_t(b)] != small) ++b;
                const size_t bytes = size_t(b - a) * 6;
                for (int y = 0; y < m_iOutHeight; ++y) {
                    const size_t offset = (size_t(y) * size_t(m_iOutWidth) + size_t(a)) * 3;
                    std::memcpy(out + offset, small + offset, bytes);
                }
                std::fill(m_vHeld.begin() + a, m_vHeld.begin() + b, small);
                a = b;
            }
        }
        if (k0 == EWebColumn::Across) std::fill(m_vHeld.begin() + c, m_vHeld.begin() + e, nullptr);
        c = e;
    }
    return out;
}
