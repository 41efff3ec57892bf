#include "VUKWindowPlacement.h"

#include <algorithm>

namespace VUKWindowPlacement {

QRect keptWithin(const QRect &geometry, const QMargins &frame, const QRect &available)
{
    const QRect room = available.marginsRemoved(frame);
    const QSize size = geometry.size().boundedTo(room.size());
    const int x = std::clamp(geometry.x(), room.left(), room.right() + 1 - size.width());
    const int y = std::clamp(geometry.y(), room.top(), room.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

QRect place(const QSize &size, const QMargins &frame, const QRect &parentFrame, const QRect &available)
{
    const QRect centreOf = parentFrame.isEmpty() ? available : parentFrame;
    QRect geometry(QPoint(), size);
    geometry.moveCenter(centreOf.center());
    return keptWithin(geometry, frame, available);
}

} // namespace VUKWindowPlacement
