// The painting of a crop record's subtitle: the crop window's preview and the result writer's
// burnt-in text draw it the same way.
#pragma once

#include "cropdata.h"

class QPainter;
class QRect;

// The crop window's subtitle painting onto the painter's whole device: white text, no
// background box. Nothing is drawn for an empty text or a size step other than 0, 1, 2.
void DrawCropSubtitle(QPainter& painter, const SCropData& crop);
// The same painting into the rectangle r (left, top, width, height) of the device: the font
// size is min(width, height) / 40, 30 or 20 points, the text keeps a margin of a twentieth of
// the height from the top and the bottom; with background (the crop view's preview) the text's
// bounds, widened a little, are first filled with translucent dark grey when the data asks.
void PaintCropSubtitle(QPainter& painter, const QRect& r, const SCropData& crop, bool background);
