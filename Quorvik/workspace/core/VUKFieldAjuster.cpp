/*
 * Works out where configured fields lie on a page image. The constructor works in a fixed order:
 * the transformation from the reference line to the two picked points comes first, because both
 * the rectangle lists and the record distance are computed with it. Later questions read the
 * stored lists by position and adjust a copy, so answering them changes nothing here. The
 * rectangle helpers at the top stand in for QRectF's own rules on empty rectangles, unions and
 * containment.
 */
#include "VUKFieldAjuster.h"

#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKCSectionDefinition.h"
#include "VUKStringExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isEmptyRect(const QRectF &rect)
{
    // Written with a negation so that a width or height that is not a number counts as empty too.
    return !(rect.width() > 0) || !(rect.height() > 0);
}

// The union of two rectangles, an empty one ignored; the zero rectangle when
// both are empty.
QRectF unionRect(const QRectF &a, const QRectF &b)
{
    if (isEmptyRect(a))
        return isEmptyRect(b) ? QRectF() : b;
    if (isEmptyRect(b))
        return a;
    const double left = std::min(a.left(), b.left()), top = std::min(a.top(), b.top());
    const double right = std::max(a.right(), b.right()), bottom = std::max(a.bottom(), b.bottom());
    return QRectF(left, top, right - left, bottom - top);
}

// Whether `outer` wholly holds `inner`; never an empty `inner`.
bool containsRect(const QRectF &outer, const QRectF &inner)
{
    return !isEmptyRect(inner) && inner.left() >= outer.left() && inner.top() >= outer.top()
        && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

// A whole double as a 64-bit integer, held within the type's range (0 for
// what is not a number).
std::int64_t wholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    // Casting a double beyond the integer's range is undefined, and 2^63 itself is already one too
    // many, so the value is clamped before the cast.
    constexpr double limit = 9223372036854774784.0; // the largest double below 2^63
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -limit, limit));
}

} // namespace

VUKFieldAjuster::VUKFieldAjuster(const QString &docType, VUKCConfigManager &configManager, QSizeF imageSize,
    const QList<QPointF> &selectedPoints, std::int64_t page)
    : m_docType(docType), m_configManager(configManager), m_imageSize(imageSize), m_page(page)
{
    const QSizeF referenceSize = m_configManager.imageSizeForDocType(m_docType);
    m_refPoints = {QPointF(0, 0), QPointF(referenceSize.width(), 0)};
    // Page 1 uses points 2 and 3 of the list; every other page number uses points 0 and 1.
    const qsizetype first = m_page == 1 ? 2 : 0;
    const QList<QPointF> destinationLine{selectedPoints.value(first), selectedPoints.value(first + 1)};
    m_transObject = VUKTransoformation2D::newTrasformationFromSourceLine(m_refPoints, destinationLine);

    buildRectangleLists();

    const VUKCSectionDefinitionPtr definition = m_configManager.sectionDefinitionForDocTypeName(m_docType);
    std::int64_t increment = 0;
    if (definition)
        VUKStringExtensions::tryParseInteger(definition->recordIncrement(), increment);
    m_recordIncrement = increment;
    const QString orientation = definition ? definition->orientation() : QString();
    m_orientationType
        = orientation.isNull() || orientation.compare(u"Horizontal", Qt::CaseInsensitive) == 0 ? Horizontal : Vertical;

    // Subtracting the mapped origin removes the shift and leaves the turn and the scale. With an
    // upright page scaled by 1.5, an increment of 35 gives the distance (0, 52.5), kept as (0,
    // 52).
    const QPointF origin = m_transObject.transform2Point(QPointF(0, 0));
    const QPointF next = m_transObject.transform2Point(QPointF(0, double(m_recordIncrement)));
    m_recordIncrementX = wholeNumber(next.x() - origin.x());
    m_recordIncrementY = wholeNumber(next.y() - origin.y());
}

void VUKFieldAjuster::buildRectangleLists()
{
    m_originalHeaderRectangles.clear();
    m_originalRecordsRectangles.clear();
    const auto rows = [&](VUKCConfigTableTypes table, VUKCConfigRowTypes row) {
        return m_configManager.configRowDataTableForDocType(m_docType, table, row).value_or(VUKCConfigRowList());
    };
    // Rectangles are looked up by the row's order but stored in the sequence of the rows, and
    // columnNumber counts in that sequence.
    for (const VUKCConfigRowPtr &row : rows(VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine)) {
        m_originalHeaderRectangles.append(
            transformRectangle(m_configManager.headerFocusRectangleForDocType(m_docType, row->order())));
    }
    for (const VUKCConfigRowPtr &row : rows(VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn)) {
        m_originalRecordsRectangles.append(
            transformRectangle(m_configManager.recordFocusRectangleForDocType(m_docType, row->order())));
    }
}

QRectF VUKFieldAjuster::rectangeForFieldType(std::int32_t fieldType, std::int64_t columnNumber, QPointF point) const
{
    const QList<QRectF> &list = fieldType == HeaderField ? m_originalHeaderRectangles : m_originalRecordsRectangles;
    // As unsigned, a negative number becomes huge, so one comparison refuses both ends.
    if (static_cast<std::uint64_t>(columnNumber) >= static_cast<std::uint64_t>(list.size()))
        return QRectF();
    QRectF rect = list.at(columnNumber);
    if (fieldType == RecordColumn && !point.isNull())
        rect.moveTo(point.x() + double(m_recordIncrementX), point.y() + double(m_recordIncrementY));
    return rect;
}

QRectF VUKFieldAjuster::rectangeForFieldType(
    std::int32_t fieldType, std::int64_t columnNumber, QPointF point, QPointF pointOffset) const
{
    QRectF rect = rectangeForFieldType(fieldType, columnNumber, point);
    if (!pointOffset.isNull())
        rect.translate(pointOffset);
    // On an image 1000 wide, a rectangle 100 wide at x 950 moves to 900. One 1200 wide at x 0
    // moves to -200: its right edge meets the image's and its left part lies outside.
    if (!containsRect(QRectF(QPointF(0, 0), m_imageSize), rect)) {
        rect.moveTo(std::min(rect.x(), m_imageSize.width() - rect.width()),
            std::min(rect.y(), m_imageSize.height() - rect.height()));
    }
    return rect;
}

QRectF VUKFieldAjuster::parentRectangleForRects(const QList<QRectF> &rects)
{
    QRectF parent;
    for (const QRectF &rect : rects)
        parent = isEmptyRect(parent) ? rect : unionRect(parent, rect);
    return parent;
}

QRectF VUKFieldAjuster::transformRectangle(const QRectF &rect) const
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    std::array<QPointF, 4> corners{QPointF(x, y), QPointF(x, y + h), QPointF(x + w, y + h), QPointF(x + w, y)};
    transformPoints(corners);
    double minX = std::trunc(corners[0].x()), maxX = minX;
    double minY = std::trunc(corners[0].y()), maxY = minY;
    // After a turn any corner can be the outermost, so all four are compared. Coordinates are cut
    // toward zero first: x from 10.7 to 50.9 becomes 10 to 50, a width of 40.
    for (const QPointF &corner : corners) {
        minX = std::min(minX, std::trunc(corner.x()));
        maxX = std::max(maxX, std::trunc(corner.x()));
        minY = std::min(minY, std::trunc(corner.y()));
        maxY = std::max(maxY, std::trunc(corner.y()));
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

void VUKFieldAjuster::transformPoints(std::array<QPointF, 4> &points) const
{
    m_transObject.transform2Points(points);
}
