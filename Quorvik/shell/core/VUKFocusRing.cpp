/*
 * Chooses the focus reasons that show the ring and computes its rectangle.
 */
#include "VUKFocusRing.h"

namespace VUKFocusRing {

bool marks(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason;
}

QRect ringRect(const QRect &target, const QSize &parentSize)
{
    // A 100x50 target filling its parent grows to 104x54 and is cut back to 100x50.
    return target.adjusted(-Width, -Width, Width, Width) & QRect(QPoint(0, 0), parentSize);
}

} // namespace VUKFocusRing
