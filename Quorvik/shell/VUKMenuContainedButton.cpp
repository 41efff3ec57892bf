/*
 * Feeds Qt's events to m_cell, which holds the state and the geometry, and repaints from what the
 * cell then answers. A left press starts tracking, moves switch the highlight, and the release
 * asks the cell whether clicked() is due. A key press takes a separate way through actionForKey
 * and leaves the tracking state alone. The menu is held by a guarded pointer, not owned, and its
 * actions are added to this widget while the button is selected, so every change of selection or
 * menu has to pass through updateMenuShortcuts.
 */
#include "VUKMenuContainedButton.h"

#include "NSColor_VUKExtensions.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

VUKMenuContainedButton::VUKMenuContainedButton(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    // A stop of the Tab order, as the tool strips' other buttons are; a click
    // leaves the keyboard where the keyer was typing.
    setFocusPolicy(Qt::TabFocus);
}

VUKMenuContainedButton::~VUKMenuContainedButton() = default;

void VUKMenuContainedButton::setSelected(bool selected)
{
    m_cell.setSelected(selected);
    updateMenuShortcuts();
    update();
}

void VUKMenuContainedButton::setIcon(const QIcon &icon, const QSize &size)
{
    QSize iconSize = size;
    // A size with either side zero counts as empty, so 16 by 0 also falls back to the icon's own
    // size. An icon that lists no sizes keeps the size passed in.
    if (iconSize.isEmpty() && !icon.availableSizes().isEmpty())
        iconSize = icon.availableSizes().first();
    m_cell.setIcon(icon, iconSize);
    update();
}

void VUKMenuContainedButton::setTitle(const QString &title)
{
    m_cell.setTitle(title);
    update();
}

void VUKMenuContainedButton::setAlwaysShowMenu(bool always)
{
    m_cell.setAlwaysShowMenu(always);
}

void VUKMenuContainedButton::setMenu(QMenu *menu)
{
    // The old menu's actions must leave while m_menu still points to it. Clearing the flag
    // afterwards lets updateMenuShortcuts add the new menu's actions even though the button stayed
    // selected all along.
    if (m_menuShortcutsActive && m_menu)
        for (QAction *action : m_menu->actions())
            removeAction(action);
    m_menuShortcutsActive = false;
    m_menu = menu;
    m_cell.setHasMenu(menu != nullptr);
    updateMenuShortcuts();
    update();
}

void VUKMenuContainedButton::updateMenuShortcuts()
{
    // A selected button offers the keys its menu's actions answer to; the
    // actions' shortcuts only work while they belong to a shown widget.
    const bool active = m_menu && m_cell.isSelected();
    // Work is done only on a change, so selecting a selected button again does not touch the
    // actions.
    if (active == m_menuShortcutsActive)
        return;
    m_menuShortcutsActive = active;
    // When the menu has been deleted or set to null there is no action list to walk; only the flag
    // had to follow.
    if (!m_menu)
        return;
    for (QAction *action : m_menu->actions()) {
        if (active)
            addAction(action);
        else
            removeAction(action);
    }
}

QSizeF VUKMenuContainedButton::contentSize() const
{
    return m_cell.contentSize();
}

void VUKMenuContainedButton::simulateMouseExited()
{
    m_cell.setMouseInside(false);
    update();
}

void VUKMenuContainedButton::showContextMenu()
{
    // Six pixels below the bottom edge: a button 24 high opens its menu at y 30. popup() returns
    // at once, without waiting for a choice.
    if (m_menu)
        m_menu->popup(mapToGlobal(QPoint(0, height() + 6)));
}

void VUKMenuContainedButton::changeEvent(QEvent *event)
{
    // The cell keeps its own enabled flag, which decides the opacity and whether keys act, so it
    // has to be copied here. Activation changes no state, but paintEvent picks paler colours for a
    // pressed button in an inactive window.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        m_cell.setEnabled(isEnabled());
        update();
    } else if (event->type() == QEvent::ActivationChange) {
        update();
    }
}

void VUKMenuContainedButton::enterEvent(QEnterEvent *event)
{
    m_cell.setMouseInside(true);
    update();
    QWidget::enterEvent(event);
}

void VUKMenuContainedButton::leaveEvent(QEvent *event)
{
    m_cell.setMouseInside(false);
    update();
    QWidget::leaveEvent(event);
}

void VUKMenuContainedButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons go on to the parent.
        event->ignore();
        return;
    }
    const VUKMenuContainedButtonCell::TrackingStart start = m_cell.startTrackingAt(event->position(), rect());
    m_tracking = start.tracks;
    // A press on the button part highlights at once; a press on the knob leaves the button part
    // unlit.
    m_cell.setHighlighted(m_cell.isTrackingButton());
    // Opened from the event loop, once this press has been handled. With the button as context,
    // the call is dropped if the button is destroyed first.
    if (start.opensMenu)
        QTimer::singleShot(0, this, &VUKMenuContainedButton::showContextMenu);
    update();
}

void VUKMenuContainedButton::mouseMoveEvent(QMouseEvent *event)
{
    // m_tracking is also set by a press on the knob of a selected button; the second test keeps
    // such a drag from lighting the button part.
    if (m_tracking && m_cell.isTrackingButton()) {
        const bool inside = m_cell.buttonRectForBounds(rect()).contains(event->position());
        // Dragging out of the button part removes the highlight and dragging back restores it,
        // with a repaint only at the crossing.
        if (inside != m_cell.isHighlighted()) {
            m_cell.setHighlighted(inside);
            update();
        }
    }
}

void VUKMenuContainedButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_tracking) {
        event->ignore();
        return;
    }
    m_tracking = false;
    const bool sends = m_cell.stopTrackingAt(event->position(), rect());
    m_cell.setHighlighted(false);
    update();
    // Sent last, when tracking and highlight are already reset: a slot may change or even delete
    // the button, and nothing here uses it afterwards.
    if (sends)
        Q_EMIT clicked();
}

void VUKMenuContainedButton::keyPressEvent(QKeyEvent *event)
{
    // Keys with an action end here; the rest go to QWidget, which lets them travel on to the
    // parent.
    switch (m_cell.actionForKey(event->key(), event->modifiers())) {
    case VUKMenuContainedButtonCell::KeyAction::Click: Q_EMIT clicked(); return;
    case VUKMenuContainedButtonCell::KeyAction::OpenMenu: showContextMenu(); return;
    case VUKMenuContainedButtonCell::KeyAction::None: break;
    }
    QWidget::keyPressEvent(event);
}

void VUKMenuContainedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF frame = rect();
    const bool pressedLook = m_cell.isSelected() || m_cell.isHighlighted();
    const bool keyWindow = isActiveWindow();

    // At rest, or while disabled, the button has no background or outline, and no knob line or
    // arrow either: only icon and title are drawn.
    if (m_cell.isEnabled() && (pressedLook || m_cell.isMouseInside())) {
        QColor from = pressedLook ? QColor(152, 152, 152) : QColor(159, 159, 159);
        QColor to = pressedLook ? QColor(110, 110, 110) : QColor(182, 182, 182);
        QColor border = pressedLook ? QColor(75, 75, 75) : QColor(112, 112, 112);
        // Only the pressed look fades with the window; the hover colours stay as they are.
        if (pressedLook && !keyWindow) {
            from = NSColor_VUKExtensions::extraDesaturatedColor(from);
            to = NSColor_VUKExtensions::extraDesaturatedColor(to);
            border = NSColor_VUKExtensions::extraDesaturatedColor(border);
        }
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(frame, 3, 3);
        painter.save();
        if (m_cell.isTrackingMenu()) {
            painter.setClipRect(m_cell.menuKnobRectForBounds(frame));
        } else if (m_cell.isSelected() && m_cell.hasMenu()) {
            painter.setClipPath(rounded);
            // Intersecting keeps the rounded left corners and leaves the knob strip unfilled: in a
            // frame 80 wide the fill ends at x 70.
            painter.setClipRect(m_cell.buttonRectForBounds(frame), Qt::IntersectClip);
        } else {
            painter.setClipPath(rounded);
        }
        // The gradient runs upwards from the bottom edge.
        QLinearGradient gradient(frame.bottomLeft(), frame.topLeft());
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.fillRect(frame, gradient);
        // Drops the clip, which would otherwise cut the outline, the arrow and the title.
        painter.restore();

        QPainterPath outline;
        // The half-pixel inset centres the one-wide pen on whole pixels, so the outline stays
        // sharp and inside the frame.
        outline.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.setPen(QPen(border, 1));
        painter.drawPath(outline);

        if (m_cell.hasMenu()) {
            const double w = frame.width();
            const double h = frame.height();
            // The pixel column just left of the knob strip: for a width of 80 the line is at 69.5
            // and the strip starts at 70.
            const double lineX = w - VUKMenuContainedButtonCell::KnobWidth - 0.5;
            painter.drawLine(QPointF(lineX, 1), QPointF(lineX, h - 1));
            // The arrow points down; t is its base measured from the top.
            const double t = std::round(static_cast<float>((h - 3) / 2));
            QPainterPath arrow;
            // With a frame 80 by 24, t is 10.5 rounded to 11: the base runs from x 72 to 78 and
            // the tip is at (75, 14), the middle of the strip.
            arrow.moveTo(w - 8, t);
            arrow.lineTo(w - 2, t);
            arrow.lineTo(w - 5, t + 3);
            arrow.closeSubpath();
            painter.fillPath(arrow, m_cell.isTrackingMenu() ? QColor(Qt::white) : border);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    // Interior: icon and title, with a one-point shadow below unless a menu
    // is being scheduled.
    const double opacity = m_cell.titleOpacity();
    const QRectF imageRect = m_cell.imageRectForBounds(frame);
    const QRectF titleRect = m_cell.titleRectForBounds(frame);
    if (!m_cell.icon().isNull()) {
        painter.setOpacity(opacity);
        m_cell.icon().paint(
            &painter, imageRect.toRect(), Qt::AlignCenter, m_cell.isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    painter.setFont(m_cell.titleFont());
    if (!m_cell.isTrackingMenu()) {
        QColor shadow = pressedLook ? QColor(0, 0, 0) : QColor(255, 255, 255);
        // The painter's opacity is set to 1 for the shadow, so the disabled state is worked into
        // the alpha here: 0.5 when enabled, 0.25 when disabled.
        shadow.setAlphaF(0.5 * opacity);
        painter.setOpacity(1.0);
        painter.setPen(shadow);
        painter.drawText(titleRect.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, m_cell.title());
    }
    painter.setOpacity(opacity);
    painter.setPen(m_cell.titleColor());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, m_cell.title());
}
