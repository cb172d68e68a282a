// Stands in for the program around the crop window and the geometry painter: the image and the
// crop size come from the test's functions (none: no image, size 0 x 0).
#pragma once

#include <functional>

#include "modules/tools/crop_window.h"
#include "modules/tools/geometry_painter.h"

class CStubImageHost : public ICropWindowHost, public IGeometryPainterHost {
public:
    std::function<const quint16*(int& width, int& height)> image;
    std::function<void(const SCropData& data, int* width, int* height)> cropSize;
    int cropSizeCalls = 0;

    const quint16* CropImage(int& width, int& height) override { return image ? image(width, height) : nullptr; }
    void CropSize(const SCropData& data, int* width, int* height) override {
        ++cropSizeCalls;
        if (cropSize) cropSize(data, width, height);
    }
    const quint16* GeometryImage(int& width, int& height) override { return image ? image(width, height) : nullptr; }
};
