#include "mainwindow/web_animation_frames.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/mp_resample.h"
#include "mainwindow/hdr_main_window.h"

namespace {

enum class EWebColumn : char { Left, Right, Across };

}  // namespace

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
    m_pComposite.reset(new (std::nothrow) u16[size_t(width) * size_t(height) * 3]);
    m_pOutput.reset(new (std::nothrow) u16[small]);
    m_pResultSmall.reset(new (std::nothrow) u16[small]);
    m_pBeforeSmall.reset(new (std::nothrow) u16[small]);
    try {
        m_vFirst.assign(size_t(outWidth), 0);
        m_vLast.assign(size_t(outWidth), -1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!m_pComposite || !m_pOutput || !m_pResultSmall || !m_pBeforeSmall) return false;
    for (int c = 0; c < outWidth; ++c)
        MP_ResampleRGB48SourceColumns(float(outWidth), float(outHeight), float(outWidth), float(width),
                                      float(height), 0.0f, 0.0f, float(width), float(height), c, &m_vFirst[c],
                                      &m_vLast[c]);
    return true;
}

void CWebAnimationFrames::ResampleWhole(const u16* src, u16* dst) const {
    MP_MT_ResampleRGB48(float(m_iOutWidth), float(m_iOutHeight), float(m_iOutWidth), float(m_iWidth),
                        float(m_iHeight), 0.0f, 0.0f, float(m_iWidth), float(m_iHeight), src, dst);
}

void CWebAnimationFrames::Prepare(const u16* result, const u16* before) {
    m_pResult = result;
    m_pBefore = before;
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

    // Each output column by the side its source pixels lie on.
    const auto kind = [&](int c) {
        if (m_vFirst[c] > m_vLast[c] || m_vLast[c] < s) return EWebColumn::Left;
        return m_vFirst[c] >= s ? EWebColumn::Right : EWebColumn::Across;
    };
    // The composite is needed only over the source columns that the straddling columns read.
    int from = m_iWidth, to = -1;
    for (int c = 0; c < m_iOutWidth; ++c)
        if (kind(c) == EWebColumn::Across) {
            from = std::min(from, m_vFirst[c]);
            to = std::max(to, m_vLast[c]);
        }
    if (from <= to) {
        const size_t leftBytes = size_t(s - from) * 6, rightBytes = size_t(to + 1 - s) * 6;
        for (int y = 0; y < m_iHeight; ++y) {
            const size_t row = size_t(y) * size_t(m_iWidth);
            std::memcpy(m_pComposite.get() + (row + size_t(from)) * 3, left + (row + size_t(from)) * 3, leftBytes);
            std::memcpy(m_pComposite.get() + (row + size_t(s)) * 3, right + (row + size_t(s)) * 3, rightBytes);
        }
    }
    // Runs of columns of one kind: copied from a resampled image, or resampled from the composite.
    u16* out = m_pOutput.get();
    for (int c = 0; c < m_iOutWidth;) {
        const EWebColumn k0 = kind(c);
        int e = c + 1;
        while (e < m_iOutWidth && kind(e) == k0) ++e;
        if (k0 == EWebColumn::Across) {
            MP_MT_ResampleRGB48Columns(float(m_iOutWidth), float(m_iOutHeight), float(m_iOutWidth), float(m_iWidth),
                                       float(m_iHeight), 0.0f, 0.0f, float(m_iWidth), float(m_iHeight),
                                       m_pComposite.get(), out, c, e);
        } else {
            const u16* small = k0 == EWebColumn::Left ? leftSmall : rightSmall;
            const size_t bytes = size_t(e - c) * 6;
            for (int y = 0; y < m_iOutHeight; ++y) {
                const size_t offset = (size_t(y) * size_t(m_iOutWidth) + size_t(c)) * 3;
                std::memcpy(out + offset, small + offset, bytes);
            }
        }
        c = e;
    }
    return out;
}
