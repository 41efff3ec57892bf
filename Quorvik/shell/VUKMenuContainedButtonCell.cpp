/*
 * Holds the button's state and works out its geometry and its answers to presses and keys, without
 * painting or sending anything itself. The rectangles build on each other: the bounds lose the
 * knob strip, then a margin, the content is centred in what remains, and icon and title take its
 * left and right ends. Setters only store, so the owner has to repaint. Each startTrackingAt that
 * tracks is to be closed by stopTrackingAt.
 */
#include "VUKMenuContainedButtonCell.h"

#include "VUKControlSize.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

VUKMenuContainedButtonCell::VUKMenuContainedButtonCell() = default;

void VUKMenuContainedButtonCell::setIcon(const QIcon &icon, const QSizeF &size)
{
    m_icon = icon;
    m_iconSize = icon.isNull() ? QSizeF(0, 0) : size;
}

QRectF VUKMenuContainedButtonCell::buttonRectForBounds(const QRectF &bounds) const
{
    QRectF rect = bounds;
    if (m_hasMenu)
        rect.setWidth(rect.width() - KnobWidth);
    return rect;
}

QRectF VUKMenuContainedButtonCell::menuKnobRectForBounds(const QRectF &bounds) const
{
    return QRectF(bounds.x() + bounds.width() - KnobWidth, 0, KnobWidth, bounds.height());
}

QRectF VUKMenuContainedButtonCell::containerRectForBounds(const QRectF &bounds) const
{
    return buttonRectForBounds(bounds).adjusted(3, 3, -3, -3);
}

QRectF VUKMenuContainedButtonCell::contentRectForBounds(const QRectF &bounds) const
{
    const QRectF container = containerRectForBounds(bounds);
    const QSizeF title = titleSize();
    // The 3 is the gap between icon and title. Bounds of 100 by 24 with a menu leave a container
    // of 84 by 18 at (3, 3); a 16 by 16 icon and a 40 by 14 title need 59 by 16, so dx is 12.5
    // rounded to 13, and the content starts at (16, 4).
    const QSizeF size(title.width() + 3 + m_iconSize.width(), std::max(title.height(), m_iconSize.height()));
    const double dx = std::round((container.width() - size.width()) / 2);
    const double dy = std::round((container.height() - size.height()) / 2);
    return QRectF(QPointF(container.x() + dx, container.y() + dy), size);
}

QRectF VUKMenuContainedButtonCell::imageRectForBounds(const QRectF &bounds) const
{
    const QRectF content = contentRectForBounds(bounds);
    const double y = std::round(content.y() + (content.height() - m_iconSize.height()) / 2);
    return QRectF(QPointF(std::round(content.x()), y), m_iconSize);
}

QRectF VUKMenuContainedButtonCell::titleRectForBounds(const QRectF &bounds) const
{
    const QRectF content = contentRectForBounds(bounds);
    const QSizeF title = titleSize();
    const double y = std::round(content.y() + (content.height() - title.height()) / 2);
    // Placed from the right end, which leaves the gap after the icon: in the example above the
    // title starts at x 35.
    return QRectF(QPointF(std::round(content.right() - title.width()), y), title);
}

bool VUKMenuContainedButtonCell::isBoldTitle() const
{
    return (m_selected || m_highlighted) && !m_trackingMenu;
}

QFont VUKMenuContainedButtonCell::titleFont() const
{
    return VUKSystemFont(kVUKSmallSystemFontSize, isBoldTitle());
}

QColor VUKMenuContainedButtonCell::titleColor() const
{
    return isBoldTitle() ? QColor(Qt::white) : QColor(Qt::black);
}

double VUKMenuContainedButtonCell::titleOpacity() const
{
    return m_enabled ? 1.0 : 0.5;
}

QSizeF VUKMenuContainedButtonCell::titleSize() const
{
    // Measured in the current weight, so the centred content shifts slightly when the title turns
    // bold.
    if (m_title.isEmpty())
        return QSizeF(0, 0);
    return QFontMetricsF(titleFont()).size(Qt::TextSingleLine, m_title);
}

QSizeF VUKMenuContainedButtonCell::contentSize() const
{
    const QSizeF title = m_title.isEmpty()
        ? QSizeF(0, 0)
        : QFontMetricsF(VUKSystemFont(kVUKSmallSystemFontSize, true)).size(Qt::TextSingleLine, m_title);
    // The 9 is the margin of 3 on both sides plus the gap of 3: a 40 wide title and a 16 wide icon
    // need 65, or 75 with a knob.
    double width = title.width() + 9 + m_iconSize.width();
    if (m_hasMenu)
        width += KnobWidth;
    return QSizeF(width, std::max(m_iconSize.height(), title.height()));
}

VUKMenuContainedButtonCell::TrackingStart VUKMenuContainedButtonCell::startTrackingAt(
    const QPointF &point, const QRectF &bounds)
{
    TrackingStart start;
    // Tested before the knob; the shared edge, which both rectangles contain, thus belongs to the
    // button part.
    if (buttonRectForBounds(bounds).contains(point)) {
        m_trackingButton = true;
        start.tracks = true;
        return start;
    }
    m_highlighted = false;
    if (m_hasMenu && menuKnobRectForBounds(bounds).contains(point) && (m_selected || m_alwaysShowMenu)) {
        m_trackingMenu = true;
        start.tracks = m_selected;
        start.opensMenu = true;
        m_trackingMenu = false;
    }
    return start;
}

bool VUKMenuContainedButtonCell::stopTrackingAt(const QPointF &point, const QRectF &bounds)
{
    const bool sends = buttonRectForBounds(bounds).contains(point);
    m_trackingButton = false;
    return sends;
}

VUKMenuContainedButtonCell::KeyAction VUKMenuContainedButtonCell::actionForKey(
    int key, Qt::KeyboardModifiers modifiers) const
{
    if (!m_enabled)
        return KeyAction::None;
    // Keypad Enter and keypad arrows carry this modifier; without masking it they would not match.
    const Qt::KeyboardModifiers pressed = modifiers & ~Qt::KeypadModifier;
    if (pressed == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter))
        return KeyAction::Click;
    const bool menuKey = (key == Qt::Key_Down && (pressed == Qt::NoModifier || pressed == Qt::AltModifier))
        || (key == Qt::Key_F4 && pressed == Qt::NoModifier);
    // The same condition as for a press on the knob in startTrackingAt; keep the two in step.
    if (menuKey && m_hasMenu && (m_selected || m_alwaysShowMenu))
        return KeyAction::OpenMenu;
    return KeyAction::None;
}
