#pragma once

#include <QPointF>

// Receives the auto-guide band's place in image units whenever the user or the
// program sets it: x is the height of the band's top edge above the bottom
// edge of the page view, y the band's height (at least 5). The current
// data-entry section stores it with the record's fields.
class VUKAutoGuideViewDelegate {
public:
    virtual ~VUKAutoGuideViewDelegate() = default;
    virtual void autoGuidePositionDidSet(const QPointF &coordinate) = 0;
};
