/*
 * Paints the subtitle of a crop record as hard-edged white text at the top or bottom of a
 * rectangle. DrawCropSubtitle passes the whole device and no background to PaintCropSubtitle,
 * which does the work and restores the painter's state afterwards.
 */
#include "crop_subtitle.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "helper_math.h"

void DrawCropSubtitle(QPainter& painter, const SCropData& crop) {
    QPaintDevice* device = painter.device();
    if (!device) return;
    PaintCropSubtitle(painter, QRect(0, 0, device->width(), device->height()), crop, false);
}

void PaintCropSubtitle(QPainter& painter, const QRect& r, const SCropData& crop, bool background) {
    QPaintDevice* device = painter.device();
    if (!device || crop.strText.isEmpty()) return;
    const int w = r.width(), h = r.height();
    if (w <= 0 || h <= 0) return;
    float divisor;
    switch (crop.iTextSize) {
        case 0: divisor = 40.0f; break;
        case 1: divisor = 30.0f; break;
        case 2: divisor = 20.0f; break;
        default: return;
    }
    // A 1200 x 800 area at size step 1 gives 800 / 30, about 26.7 points. The lower bound keeps
    // the size positive, as setPointSizeF requires.
    const float size = std::max((float)std::min(w, h) / divisor, 0.01f);
    const int margin = std::max(h / 20, 1);
    const QRect textRect(r.left(), r.top() + margin, std::min(w, device->width()), std::min(h - 2 * margin, device->height()));
    const int alignment = crop.bTextBottom ? (Qt::AlignHCenter | Qt::AlignBottom) : (Qt::AlignHCenter | Qt::AlignTop);
    QFont font(crop.strFont);
    font.setPointSizeF(size);
    font.setStyleStrategy(QFont::NoAntialias);  // the text becomes a hard mask
    painter.save();
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (background && crop.bTextBackground) {
        // Measuring with the same font, device and alignment as drawText makes the box fit the
        // text; intersecting with r keeps the widened box inside the area.
        QRect box = QFontMetrics(font, device).boundingRect(textRect, alignment, crop.strText);
        box.adjust(-Helper::RoundToInt(size * 0.35f), -Helper::RoundToInt(size * 0.2f), Helper::RoundToInt(size * 0.25f),
                   Helper::RoundToInt(size * 0.15f));
        box = box.intersected(r);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(box, QColor(64, 64, 64, 128));
    }
    painter.setPen(QColor(255, 255, 255, 255));
    // Source mode replaces the pixels, alpha included, instead of blending with them. The box
    // above needs SourceOver to stay translucent.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawText(textRect, alignment, crop.strText);
    painter.restore();
}
