// The texture library's helpers outside the main window: the slot tags of the post-processing
// operators' texture sliders, and the neutral fill of a slot block.
#pragma once

#include <QString>

// Tags (1) every slot that a texture slider of the post-processing operators can select, as the
// operator catalogue does when the post-processing dock is built: the slider ranges cover the
// rows of the system texture list except the glass structure, the cubes, the bubbles, the snow
// sheet and the moon, and of the theme row only its first three slots.
void TagTextureSliderSlots();

// Fills `bytes` bytes of a slot block of `bytesPerPixel` (6: RGB48, 3: 8-bit RGB) from byte
// offset `from` on with the neutral content of the texture file `fileName` of display kind
// `displayKind`.
void FillNeutralTexture(void* block, size_t from, size_t bytes, int bytesPerPixel, const QString& fileName,
                        int displayKind);
