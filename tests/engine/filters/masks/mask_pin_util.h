// What the pinned mask-operator tables share: an operator's output is its shown picture followed
// by the new current mask, which it makes from a fixed starting mask.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "filters/masks/mp_masks.h"

// The pin tables' fixture, with the mask cache freed after each test.
class MaskPinFixture : public PinFixture {
protected:
    void TearDown() override {
        PinFixture::TearDown();
        MP_FreeMaskCache(0);
    }
};

// The current mask an operator starts from.
inline std::vector<u16> MaskPinStart(int w, int h) {
    std::vector<u16> m((size_t)w * h);
    for (size_t i = 0; i < m.size(); ++i) m[i] = (u16)(65535 - (i * 2654435761u >> 20) % 9000);
    return m;
}

// The shown picture followed by the new current mask, with two buffers or in place.
inline std::vector<u16> MaskPinRun(FilterDriver driver, int w, int h, const std::vector<u16>& src, const Params& p,
                                   bool inPlace) {
    const std::vector<u16> start = MaskPinStart(w, h);
    MP_AllocMaskCache(w, h, 1);
    std::copy(start.begin(), start.end(), MP_GetMaskCacheGrey16A());
    std::vector<u16> out = inPlace ? RunDriverInPlace(driver, w, h, src, p) : RunDriver(driver, w, h, src, p);
    const u16* mask = MP_GetMaskCacheGrey16A();
    out.insert(out.end(), mask, mask + (size_t)w * h);
    return out;
}

// Runs the operator at every level and thread count, with two buffers and in place; every run
// must give the first run's outputs, which land in *first and *firstInPlace.
inline void MaskPinEveryPath(const char* name, FilterDriver driver, int w, int h, const std::vector<u16>& src,
                             const Params& p, std::vector<u16>* first, std::vector<u16>* firstInPlace) {
    PinEveryPath(
        name,
        [&](std::vector<u16>* out, std::vector<u16>* inPlace) {
            *out = MaskPinRun(driver, w, h, src, p, false);
            *inPlace = MaskPinRun(driver, w, h, src, p, true);
            return true;
        },
        first, firstInPlace);
}
