#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The grey bezel of the application's flat buttons: a dark rounded border
// (radius 1), then the rectangle itself filled over it with an upward
// gradient, so that only the border's outer half shows.
namespace VUKBezelPainter {

void drawBezel(QPainter &painter, const QRectF &rect, const QColor &bottom, const QColor &top);

} // namespace VUKBezelPainter
