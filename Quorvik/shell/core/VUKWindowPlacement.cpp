#include "VUKWindowPlacement.h"

#include <algorithm>
#include <cstdlib>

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

bool standsWherePlaced(const QRect &geometry, const QRect &placed, const QMargins &frame)
{
    if (placed.isNull())
        return false;
    const QPoint shift = geometry.topLeft() - placed.topLeft();
    return std::abs(shift.x()) <= frame.left() + frame.right() && std::abs(shift.y()) <= frame.top() + frame.bottom();
}

QRect resized(
    const QRect &geometry, const QRect &placed, const QMargins &frame, const QRect &parentFrame, const QRect &available)
{
    if (standsWherePlaced(geometry, placed, frame))
        return place(geometry.size(), frame, parentFrame, available);
    return keptWithin(geometry, frame, available);
}

QMargins expectedFrame(const QMargins &own, const QMargins &owner)
{
    if (!own.isNull())
        return own;
    const int border = owner.top() / 3;
    return QMargins(
        std::max(owner.left(), border), owner.top(), std::max(owner.right(), border), std::max(owner.bottom(), border));
}

int widthForTitle(int titleWidth, int lineHeight)
{
    // Icon and three buttons, a line each, and as much again for the gaps at
    // both ends and between them and the title (openbox's title bar takes
    // about seven lines of a 16-pixel font beside the title).
    constexpr int kTitleBarItems = 4;
    return titleWidth + 2 * kTitleBarItems * lineHeight;
}

int widthForMessage(int advance, int averageCharWidth)
{
    if (advance <= 0 || averageCharWidth <= 0)
        return 0;
    const int widest = MessageLineChars * averageCharWidth;
    const int lines = (advance + widest - 1) / widest;
    return (advance + lines - 1) / lines + MessageSlackChars * averageCharWidth;
}

bool becomesDialog(Qt::WindowFlags own)
{
    // Qt gives every plain window minimize and maximize unless it customizes
    // its title bar: only a customized one asks for them.
    return !(own.testFlag(Qt::CustomizeWindowHint)
        && own.testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

} // namespace VUKWindowPlacement
