/*
 * Paints a strip of tabs and turns left-button presses into segment clicks. Segment rectangles are
 * worked out anew from the tab state for each paint and hit test, so drawing and clicking agree on
 * where a segment lies. A press is remembered, moves only switch its highlight, and the release
 * clears it before the signal goes out. The selection is read from the state and never changed
 * here. The state is held by reference, so it has to outlive the widget.
 */
#include "VUKTabViewSelector.h"

#include "NSColor_VUKExtensions.h"
#include "VUKTabViewGeometry.h"
#include "VUKTabViewState.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

VUKTabViewSelector::VUKTabViewSelector(const VUKTabViewState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setFocusPolicy(Qt::NoFocus);
}

double VUKTabViewSelector::slashWidth() const
{
    return m_state.tabSlashWidth();
}

QFont VUKTabViewSelector::titleFont(const QFont &base, std::uint64_t controlSize)
{
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(controlSize == 0 ? 13 : 11);
    return font;
}

QList<double> VUKTabViewSelector::segmentWidths() const
{
    QList<double> widths;
    for (std::int64_t s = 0; s < m_state.tabCount(); ++s) {
        const VUKTabViewItem *item = m_state.tabItemAtSegmentIndex(s);
        // A segment without an item still gets an entry, of width 0, so that list positions stay
        // equal to segment indexes.
        widths.append(item ? item->width() : 0);
    }
    return widths;
}

QList<QRectF> VUKTabViewSelector::segmentRects() const
{
    return VUKTabViewGeometry::segmentRects(
        width(), height(), segmentWidths(), m_state.selectedSegment(), m_state.tabSlashWidth());
}

QRectF VUKTabViewSelector::segmentRect(std::int64_t segment) const
{
    const QList<QRectF> rects = segmentRects();
    return segment >= 0 && segment < rects.size() ? rects.at(segment) : QRectF();
}

bool VUKTabViewSelector::isSegmentEnabled(std::int64_t segment) const
{
    const VUKTabViewItem *item = m_state.tabItemAtSegmentIndex(segment);
    // A press that misses every segment arrives here as -1, so this relies on the state's lookup
    // giving null for it.
    return item && item->isEnabled() && isEnabled();
}

std::int64_t VUKTabViewSelector::segmentAt(const QPointF &point) const
{
    const QList<QRectF> rects = segmentRects();
    for (qsizetype s = 0; s < rects.size(); ++s) {
        const QRectF &rect = rects.at(s);
        // The left edge counts and the right edge does not: with segments from 0 to 50 and 50 to
        // 90, x = 50 hits the second. The slant is ignored, and where rectangles overlap the
        // lowest index wins.
        if (point.x() >= rect.left() && point.x() < rect.right() && point.y() >= 0 && point.y() < height())
            return s;
    }
    return -1;
}

void VUKTabViewSelector::setShowsFirstResponder(bool shows)
{
    if (shows == m_showsFirstResponder)
        return;
    m_showsFirstResponder = shows;
    update();
}

void VUKTabViewSelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> rects = segmentRects();
    const std::int64_t selected = m_state.selectedSegment();
    const double slash = m_state.tabSlashWidth();
    const bool active = isActiveWindow();
    auto tone = [active](const QColor &color) {
        return active ? color : NSColor_VUKExtensions::extraDesaturatedColor(color);
    };
    auto drawSegment = [&](qsizetype s) {
        const bool isSelected = s == selected;
        const bool highlighted = s == m_pressedSegment && m_pressedInside;
        const QPainterPath outline = VUKTabViewGeometry::segmentOutline(rects.at(s), slash, isSelected);
        const auto colors = VUKTabViewGeometry::segmentColors(isSelected, highlighted, m_state.controlSize());
        if (colors) {
            QLinearGradient gradient(rects.at(s).topLeft(), rects.at(s).bottomLeft());
            gradient.setColorAt(0, tone(colors->first));
            gradient.setColorAt(1, tone(colors->second));
            // Only the copy is closed, so the stroke below adds no line where the outline is open.
            QPainterPath filled = outline;
            filled.closeSubpath();
            painter.fillPath(filled, gradient);
        }
        painter.setPen(QPen(tone(VUKTabViewGeometry::lineColor()), 1));
        painter.drawPath(outline);
        if (isSelected && m_showsFirstResponder) {
            const auto [from, to] = VUKTabViewGeometry::focusLine(rects.at(s), slash);
            QPen focus(tone(palette().color(QPalette::Highlight)), m_state.controlSize() == 0 ? 3 : 2);
            focus.setCapStyle(Qt::RoundCap);
            painter.setPen(focus);
            painter.drawLine(from, to);
        }
    };
    // Painted from right to left, so a segment lies over its right neighbour where they overlap,
    // with the selected one on top of all. Four segments with 1 selected are drawn 3, 2, 0, 1.
    for (qsizetype s = rects.size() - 1; s >= 0; --s) {
        if (s != selected)
            drawSegment(s);
    }
    if (selected >= 0 && selected < rects.size())
        drawSegment(selected);

    // Labels come after all the segments, so no neighbour's fill can cover them.
    painter.setFont(titleFont(font(), m_state.controlSize()));
    for (qsizetype s = 0; s < rects.size(); ++s) {
        const VUKTabViewItem *item = m_state.tabItemAtSegmentIndex(s);
        if (!item)
            continue;
        const QRectF textRect = rects.at(s);
        QColor color = s == selected ? QColor(Qt::black) : QColor(Qt::white);
        if (!isSegmentEnabled(s))
            color.setAlphaF(0.45f);
        // White labels get a translucent black copy one pixel lower as a shadow. It has to be
        // drawn first to lie beneath the text.
        if (s != selected) {
            painter.setPen(QColor(0, 0, 0, 110));
            painter.drawText(textRect.translated(0, 1), Qt::AlignCenter, item->name());
        }
        painter.setPen(color);
        painter.drawText(textRect, Qt::AlignCenter, item->name());
    }
}

void VUKTabViewSelector::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::int64_t segment = segmentAt(event->position());
    // A disabled segment is stored as -1, which makes the move and release handlers treat the
    // press as none.
    m_pressedSegment = isSegmentEnabled(segment) ? segment : -1;
    m_pressedInside = m_pressedSegment >= 0;
    update();
}

void VUKTabViewSelector::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedSegment < 0)
        return;
    const bool inside = segmentAt(event->position()) == m_pressedSegment;
    // Repaints only when the pointer crosses the pressed segment's border, not on every move.
    if (inside != m_pressedInside) {
        m_pressedInside = inside;
        update();
    }
}

void VUKTabViewSelector::mouseReleaseEvent(QMouseEvent *event)
{
    const std::int64_t pressed = m_pressedSegment;
    const bool clicked = pressed >= 0 && segmentAt(event->position()) == pressed;
    // The press is cleared before the signal, so a slot already finds the strip at rest; the local
    // copy keeps the index to emit.
    m_pressedSegment = -1;
    m_pressedInside = false;
    update();
    if (clicked)
        Q_EMIT segmentClicked(pressed);
}

void VUKTabViewSelector::changeEvent(QEvent *event)
{
    // paintEvent() reads both states: activation decides between full and desaturated colours, and
    // enabling sets the labels' opacity.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}
