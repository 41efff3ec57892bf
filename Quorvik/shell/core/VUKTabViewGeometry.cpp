/*
 * Computes the frames, outlines and colours of a tab strip and its content border, and paints
 * nothing itself. The functions share no state but must agree on two measures: segments stand 1
 * apart, and a segment's slanted edge ends slashWidth / 2 - 1 past its rectangle. Changing either
 * in one function alone breaks the joints between tabs and border.
 */
#include "VUKTabViewGeometry.h"

#include <cmath>

namespace VUKTabViewGeometry {

namespace {
QColor grey(double white)
{
    return QColor::fromRgbF(float(white), float(white), float(white));
}
QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}
} // namespace

// With bounds 300 × 200 at the origin and tabs 22 high the frame is (1, 23, 298, 176), leaving one
// unit free for the border.
QRectF subviewFrame(const QRectF &bounds, double tabsHeight)
{
    return QRectF(bounds.x() + 1, tabsHeight + 1, bounds.width() - 2, bounds.height() - tabsHeight - 2);
}

QRectF titleFrame(const QRectF &bounds, double tabsOffset, double titleHeight, double tabsHeight)
{
    // A title taller than the tabs starts above them: heights 30 and 22 give y = -5.
    return QRectF(bounds.x(), -std::ceil((titleHeight - tabsHeight) / 2) - 1, tabsOffset, titleHeight);
}

QList<QRectF> segmentRects(
    double stripWidth, double stripHeight, const QList<double> &widths, std::int64_t selectedSegment, double slashWidth)
{
    QList<QRectF> rects(widths.size());
    double right = stripWidth - std::ceil(slashWidth / 2);
    // Segments are placed from the right end, where half the slash width is kept free for the last
    // slanted edge. A strip 200 wide with slash 10 and widths 50 and 60 puts them at x 84 and 135.
    for (qsizetype i = widths.size() - 1; i >= 0; --i) {
        const double x = right - widths.at(i);
        const double top = i == selectedSegment ? 0 : 1;
        rects[i] = QRectF(x, top, widths.at(i), stripHeight - top);
        right = x - 1;
    }
    return rects;
}

QPainterPath segmentOutline(const QRectF &segment, double slashWidth, bool selected)
{
    const double x = segment.x();
    const double w = segment.width();
    const double top = segment.top();
    const double bottom = segment.bottom();
    const double s = slashWidth;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(x + 0.5, bottom);
    path.lineTo(x + 0.5, top + 2.5);
    path.lineTo(x + 2.5, top + 0.5);
    path.lineTo(x + w - s / 2 - 1, top + 0.5);
    path.lineTo(x + w - s / 2 + 2, top + 1.5);
    path.lineTo(x + w + s / 2 - 1, bottom);
    // The selected segment stays open at the bottom, so its stroke draws no line between tab and
    // content.
    if (!selected)
        path.closeSubpath();
    return path;
}

std::pair<QPointF, QPointF> focusLine(const QRectF &segment, double slashWidth)
{
    const double y = segment.top() + 3;
    return {QPointF(segment.x() + 3.5, y), QPointF(segment.right() - std::ceil(slashWidth / 2) - 0.5, y)};
}

std::optional<std::pair<QColor, QColor>> segmentColors(bool selected, bool highlighted, std::uint64_t controlSize)
{
    if (controlSize > 1)
        return std::nullopt;
    // Selection wins over highlighting, and looks the same for both accepted sizes.
    if (selected)
        return std::pair(grey(1.0), grey(0.918));
    if (controlSize == 0) {
        if (highlighted)
            return std::pair(rgb(0.373, 0.408, 0.467), rgb(0.204, 0.259, 0.322));
        return std::pair(rgb(0.463, 0.498, 0.557), rgb(0.294, 0.349, 0.412));
    }
    if (highlighted)
        return std::pair(grey(0.53), grey(0.408));
    return std::pair(grey(0.62), grey(0.498));
}

double lineLengthBeforeSelectedTab(double stripX, const QList<double> &widths, std::int64_t selectedSegment)
{
    double x = stripX;
    // The 1 is the gap segmentRects() leaves: from stripX 84 and a first width of 50, segment 1
    // starts at 135.
    for (qsizetype i = 0; i < widths.size() && i < selectedSegment; ++i)
        x += widths.at(i) + 1;
    return x;
}

QPainterPath contentOutline(const QRectF &bounds, double tabsHeight, double beforeSelected, double selectedWidth,
    double slashWidth, bool bordered)
{
    const double y = tabsHeight - 0.5;
    QPainterPath path;
    path.moveTo(bounds.left(), y);
    path.lineTo(beforeSelected, y);
    // The line resumes where segmentOutline() puts the foot of the slanted edge, leaving the
    // selected tab open to the content.
    path.moveTo(beforeSelected + selectedWidth + slashWidth / 2 - 1, y);
    path.lineTo(bounds.right() - 0.5, y);
    // Continues from the line's right end down and around, back up to the line's height at the
    // left.
    if (bordered) {
        path.lineTo(bounds.right() - 0.5, bounds.bottom() - 0.5);
        path.lineTo(bounds.left() + 0.5, bounds.bottom() - 0.5);
        path.lineTo(bounds.left() + 0.5, y);
    }
    return path;
}

QColor backgroundColor()
{
    return grey(0.929);
}

QColor lineColor()
{
    return grey(0.463);
}

} // namespace VUKTabViewGeometry
