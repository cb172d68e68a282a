/*
 * Keeps the shared pick state and a replaceable provider function that PickerSourceImage() calls
 * on request, returning an invalid zero-sized record while none is installed.
 */
#include "docks/picker_globals.h"

int g_iGlobalPickMode = -1;
QLabel* g_pPreviewLabel = nullptr;

namespace {
std::function<SPickerSourceImage()>& SourceProvider() {
    static std::function<SPickerSourceImage()> provider;
    return provider;
}
}  // namespace

void SetPickerSourceImageProvider(std::function<SPickerSourceImage()> provider) {
    SourceProvider() = std::move(provider);
}

SPickerSourceImage PickerSourceImage() {
    const auto& provider = SourceProvider();
    return provider ? provider() : SPickerSourceImage();
}
