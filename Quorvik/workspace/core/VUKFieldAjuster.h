#pragma once

#include "VUKTransoformation2D.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>

class VUKCConfigManager;

// Maps the focus rectangles the configuration gives every header field and
// record column, in the units of the form type's reference image, onto the
// page image (image units: origin at the top left of the unturned page, y
// downwards) through the similarity fixed by the reference line (0, 0) to
// (reference width, 0) and two points picked on the page. Made by the
// enter-data mode for each laid-out document and asked by its data-entry
// sections. Nothing changes after construction but the orientation. Used on
// the main thread.
//
// Rectangles here follow the platform's rules, not QRectF's: a rectangle is
// empty when its width or height is not positive, a union ignores an empty
// operand, and no rectangle contains an empty one.
//
// A form type without a reference width (no reference points record) fixes
// no transformation: every rectangle is then the zero rectangle.
class VUKFieldAjuster {
public:
    enum FieldType : std::int32_t { HeaderField = 0, RecordColumn = 1 };
    enum Orientation : std::int32_t { Horizontal = 0, Vertical = 1 };

    // `selectedPoints` are points on the page image: page 0 takes the first
    // two, page 1 the third and fourth (a missing one counts as (0, 0)).
    // `imageSize` bounds the rectangles handed out. The configuration manager
    // is lent and must outlive the adjuster.
    VUKFieldAjuster(const QString &docType, VUKCConfigManager &configManager, QSizeF imageSize,
        const QList<QPointF> &selectedPoints, std::int64_t page);

    // The rectangle of header field (field type 0) or record column (any other
    // type) `columnNumber`: the zero rectangle for a number out of range. A
    // record column asked with a point other than (0, 0) keeps its size and
    // lies one record distance on from that point (callers pass the origin of
    // the same column's rectangle in the record above).
    QRectF rectangeForFieldType(std::int32_t fieldType, std::int64_t columnNumber, QPointF point) const;
    // The same, shifted by `pointOffset` (the asking section's offset) and
    // then moved back inside the image: a rectangle the image does not wholly
    // contain gets the origin (min(x, width - w), min(y, height - h)), so one
    // running past the right or bottom edge ends on it, while one starting
    // left of or above the image stays.
    QRectF rectangeForFieldType(
        std::int32_t fieldType, std::int64_t columnNumber, QPointF point, QPointF pointOffset) const;

    // 0 when the form's sections lie side by side ("Horizontal", or no
    // section definition or orientation), 1 when one below the other.
    std::int32_t orientationType() const { return m_orientationType; }
    void setOrientationType(std::int32_t orientationType) { m_orientationType = orientationType; }

    // The rectangle enclosing the given ones; the zero rectangle for none.
    static QRectF parentRectangleForRects(const QList<QRectF> &rects);
    // The upright rectangle enclosing a configuration-space rectangle once
    // mapped onto the page.
    QRectF transformRectangle(const QRectF &rect) const;
    void transformPoints(std::array<QPointF, 4> &points) const;

    QString docType() const { return m_docType; }
    QSizeF imageSize() const { return m_imageSize; }
    std::int64_t page() const { return m_page; }
    std::int64_t recordIncrement() const { return m_recordIncrement; }
    std::int64_t recordIncrementX() const { return m_recordIncrementX; }
    std::int64_t recordIncrementY() const { return m_recordIncrementY; }
    const VUKTransoformation2D &transformation() const { return m_transObject; }

private:
    void buildRectangleLists();

    QString m_docType;
    VUKCConfigManager &m_configManager;
    QList<QPointF> m_refPoints;
    QList<QRectF> m_originalRecordsRectangles;
    QList<QRectF> m_originalHeaderRectangles;
    VUKTransoformation2D m_transObject;
    QSizeF m_imageSize;
    std::int64_t m_page = 0;
    std::int64_t m_recordIncrement = 0;
    std::int32_t m_orientationType = Horizontal;
    std::int64_t m_recordIncrementX = 0;
    std::int64_t m_recordIncrementY = 0;
};
