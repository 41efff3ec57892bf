#pragma once

#include <QPointF>

// What the field highlight needs of the current data-entry section: moving
// the focused field's rectangle, or every rectangle of the section, by an
// offset in image units, and the offset from the focused field to the next
// column's place.
class VUKImageFocusedSection {
public:
    virtual ~VUKImageFocusedSection() = default;
    virtual void moveCurrentFieldEntryByOffset(const QPointF &offset) = 0;
    virtual void moveAllEntriesByPointOffset(const QPointF &offset) = 0;
    virtual QPointF offsetPointForNextColumn() = 0;
};
