#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <utility>

// Where a tab view draws its parts. Coordinates are the widget's own: origin
// at the top left, y downward.
namespace VUKTabViewGeometry {

// The frame of the selected tab's view: inside the bounds below the strip, 1
// in from every edge.
QRectF subviewFrame(const QRectF &bounds, double tabsHeight);

// The title left of the strip: as wide as the strip's offset, centred on the strip's height.
QRectF titleFrame(const QRectF &bounds, double tabsOffset, double titleHeight, double tabsHeight);

// The segments of a strip `stripWidth` wide, laid out from the right: the
// last one ends ceil(slash / 2) before the right edge, each earlier one ends
// 1 before the next begins. Unselected segments are 1 lower than the strip's
// height (their top is at y 1), the selected one is full height.
QList<QRectF> segmentRects(double stripWidth, double stripHeight, const QList<double> &widths,
    std::int64_t selectedSegment, double slashWidth);

// A segment's outline: straight left edge with a cut top-left corner, a
// slanted right edge reaching slash / 2 past the segment's width. The
// selected segment's outline stays open at the bottom, toward the content.
QPainterPath segmentOutline(const QRectF &segment, double slashWidth, bool selected);

// The focus line across the top of the selected segment.
std::pair<QPointF, QPointF> focusLine(const QRectF &segment, double slashWidth);

// The gradient (start, end, top to bottom) of a segment; none for an unknown control size.
std::optional<std::pair<QColor, QColor>> segmentColors(bool selected, bool highlighted, std::uint64_t controlSize);

// The x where the selected segment begins: the strip's x plus, for every
// segment before it, its width + 1.
double lineLengthBeforeSelectedTab(double stripX, const QList<double> &widths, std::int64_t selectedSegment);

// The line under the strip that leaves the selected tab open toward the
// content: from the left edge to the selected segment, from its slanted end
// to the right edge, and, with a border, round the content.
QPainterPath contentOutline(const QRectF &bounds, double tabsHeight, double beforeSelected, double selectedWidth,
    double slashWidth, bool bordered);

// Grey 0.929, the content background; grey 0.463, the lines.
QColor backgroundColor();
QColor lineColor();

} // namespace VUKTabViewGeometry
