/*
 * Hands the picker's drawing and colour-wheel requests on to the engine functions, spreading the
 * mode array over separate arguments and turning flags into 0 or 1.
 */
#include "docks/position_picker_drawing.h"

#include "core/mp_picker_render.h"
#include "core/mp_widget_render.h"

int PickerRenderPicture(int imageWidth, int imageHeight, const u16* image, int w, int h, u32* out,
                        const float* points, u16 backgroundRed, u16 backgroundGreen, u16 backgroundBlue,
                        bool fillBackground, bool drawImage, const bool modes[5], int pointDisplay, int curveDisplay,
                        bool presetKindZero) {
    // The five mode flags are read below, so modes must not be null. A null image is let through,
    // because a picture can consist of background and markers alone.
    if (!out || w < 1 || h < 1 || !points || !modes) return -2;
    return MP_UI_RenderPositionPickerOverlay(imageWidth, imageHeight, image, w, h, out, points, backgroundRed,
                                             backgroundGreen, backgroundBlue, fillBackground ? 1 : 0, drawImage ? 1 : 0,
                                             modes[0] ? 1 : 0, modes[1] ? 1 : 0, modes[2] ? 1 : 0, modes[3] ? 1 : 0,
                                             modes[4] ? 1 : 0, pointDisplay, curveDisplay, presetKindZero ? 1 : 0);
}

void PickerFindWheelPosition(float r, float g, float b, float* x, float* y) { MP_FindColorWheelPosition(r, g, b, x, y); }
