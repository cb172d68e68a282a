// A panorama viewer host for tests: the image is whatever the test's function returns (none
// without a function).
#pragma once

#include <functional>

#include "docks/panorama_view.h"

namespace DockTest {

class CPanoramaTestHost : public IPanoramaViewHost {
public:
    const quint16* PanoramaImage(int& width, int& height) override {
        return image ? image(width, height) : nullptr;
    }
    std::function<const quint16*(int& width, int& height)> image;
};

}  // namespace DockTest
