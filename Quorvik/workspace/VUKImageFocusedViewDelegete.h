#pragma once

#include <QPointF>

// Told when the user has dragged the field highlight to a new place: the
// highlight's new frame origin in the page view's coordinates (origin at the
// bottom left, y upwards).
class VUKImageFocusedViewDelegete {
public:
    virtual ~VUKImageFocusedViewDelegete() = default;
    virtual void focucedViewDidFinishedMove(const QPointF &origin) = 0;
};
