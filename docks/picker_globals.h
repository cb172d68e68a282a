// Globals of the image docks that the position picker and the central preview share, and the
// picker's view of the current source image until the series provides it.
#pragma once

#include <QLabel>
#include <functional>

#include "core/mp_types.h"

// 4 while a colour pick from the central preview runs, 0 while a position pick runs, -1 otherwise.
extern int g_iGlobalPickMode;
// The central preview's image label: picks take clicks on it (null while there is none).
extern QLabel* g_pPreviewLabel;

// The current source image as the picker needs it: its full size and its RGB48 preview.
struct SPickerSourceImage {
    int width = 0;
    int height = 0;
    const u16* preview = nullptr;
    int previewWidth = 0;
    int previewHeight = 0;
    bool valid() const { return width > 0 && height > 0; }
};
// The main window installs the function that describes its current source image; without one
// (or when it returns an invalid record) the pickers have no source image.
void SetPickerSourceImageProvider(std::function<SPickerSourceImage()> provider);
SPickerSourceImage PickerSourceImage();
