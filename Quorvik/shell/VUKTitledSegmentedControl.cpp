/*
 * Lays out a row of icon buttons with a label to their right and keeps at most one button
 * selected. Mouse clicks and setSelected() both end in clicked(), which swaps the icons, sets the
 * pressed look and emits activated(). The lists of buttons, plain icons and selected icons run in
 * parallel by index. Changes of segments, title or size lead to validateFrame(), which places the
 * children and widens the control when they need more room.
 */
#include "VUKTitledSegmentedControl.h"

#include "VUKControlSize.h"

#include <QLabel>
#include <QToolButton>

#include <algorithm>

VUKTitledSegmentedControl::VUKTitledSegmentedControl(QWidget *parent) : QWidget(parent)
{
}

void VUKTitledSegmentedControl::addSegmentWithIcon(const QIcon &icon, const QIcon &selectedIcon)
{
    if (!m_segmentsView) {
        m_segmentsView = new QWidget(this);
        m_segmentsView->show();
        m_lastSelected = -1;
    }
    auto *segment = new QToolButton(m_segmentsView);
    // Taken before the append, so it is the new button's own position. Segments are only ever
    // appended, so the index captured below stays right.
    const std::int64_t index = m_segments.size();
    segment->setIcon(icon);
    segment->setEnabled(m_segmentsEnabled);
    segment->show();
    connect(segment, &QToolButton::clicked, this, [this, index] { clicked(index); });
    m_segments.append(segment);
    m_icons.append(icon);
    m_selectedIcons.append(selectedIcon);
    validateFrame();
}

void VUKTitledSegmentedControl::setIconSize(const QSize &size)
{
    m_iconSize = size;
    validateFrame();
}

QString VUKTitledSegmentedControl::title() const
{
    return m_label ? m_label->text() : QString();
}

void VUKTitledSegmentedControl::setTitle(const QString &title)
{
    if (!m_label) {
        m_label = new QLabel(this);
        m_label->setFont(VUKSystemFont(kVUKSmallSystemFontSize));
        m_label->setTextInteractionFlags(Qt::NoTextInteraction);
        m_label->show();
    }
    m_label->setText(title);
    // The label must have its new size before validateFrame() measures it.
    m_label->adjustSize();
    validateFrame();
}

void VUKTitledSegmentedControl::setToolTipForSegment(const QString &toolTip, std::int64_t index)
{
    if (index >= 0 && index < m_segments.size())
        m_segments[index]->setToolTip(toolTip);
}

QString VUKTitledSegmentedControl::toolTipForSegment(std::int64_t index) const
{
    if (index < 0 || index >= m_segments.size())
        return {};
    return m_segments[index]->toolTip();
}

void VUKTitledSegmentedControl::setSegmentsEnabled(bool enabled)
{
    // Kept for segments added later, which start with this state. It does not stop setSelected(),
    // which still works on disabled segments.
    m_segmentsEnabled = enabled;
    for (QToolButton *segment : m_segments)
        segment->setEnabled(enabled);
}

void VUKTitledSegmentedControl::setSelected(std::int64_t index)
{
    // An index out of range is ignored without a signal, so -1 does not clear the selection;
    // passing the selected index does.
    if (index < 0 || index >= m_segments.size())
        return;
    clicked(index);
}

void VUKTitledSegmentedControl::clicked(std::int64_t segment)
{
    const std::int64_t previous = m_lastSelected;
    std::int64_t selected = segment;
    // With 2 selected, a click on 2 gives -1 and a click on 0 gives 0.
    if (selected == previous && previous != -1)
        selected = -1; // the selected segment was clicked again
    if (previous >= 0)
        m_segments[previous]->setIcon(m_icons[previous]);
    if (selected >= 0)
        m_segments[selected]->setIcon(m_selectedIcons[selected]);
    // The buttons are not checkable, so the selected one is shown held down. Qt raises a button
    // before it emits clicked(), so the look has to be set again each time.
    for (std::int64_t i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setDown(i == selected);
    // Stored before the signal, so that a slot calling selected() gets the new value.
    m_lastSelected = selected;
    Q_EMIT activated();
}

QIcon VUKTitledSegmentedControl::segmentIcon(std::int64_t index) const
{
    if (index < 0 || index >= m_segments.size())
        return {};
    return m_segments[index]->icon();
}

QSize VUKTitledSegmentedControl::firstIconSize() const
{
    if (!m_iconSize.isEmpty())
        return m_iconSize;
    if (m_icons.isEmpty() || m_icons.first().availableSizes().isEmpty())
        return QSize(0, 0);
    return m_icons.first().availableSizes().first();
}

void VUKTitledSegmentedControl::setFrame(const QRect &frame)
{
    setGeometry(frame);
    // Setting the geometry brings no resize event when the size is unchanged, and a delayed one
    // while the control is hidden, so the layout is run directly.
    validateFrame();
}

QSizeF VUKTitledSegmentedControl::contentSize() const
{
    return size();
}

QRect VUKTitledSegmentedControl::segmentsRect() const
{
    return m_segmentsView ? m_segmentsView->geometry() : QRect();
}

QRect VUKTitledSegmentedControl::titleRect() const
{
    return m_label ? m_label->geometry() : QRect();
}

void VUKTitledSegmentedControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    validateFrame();
}

void VUKTitledSegmentedControl::validateFrame()
{
    // The resize() at the end can come back here through resizeEvent(); the flag stops that
    // recursion.
    if (m_validating)
        return;
    m_validating = true;
    const QSize frame = size();
    const QSize icon = firstIconSize();
    // Three 16 by 16 icons in a 100 by 20 frame give segments of 36 by 26, 108 wide together. A
    // label 40 wide makes 148, more than 100, so the control becomes 148 by 26. A frame that is
    // wide enough keeps its size.
    const int segmentHeight = std::max(frame.height(), icon.height() + 10);
    const int segmentWidth = icon.width() + 20;
    const int innerWidth = static_cast<int>(m_segments.size()) * segmentWidth;
    if (m_segmentsView) {
        m_segmentsView->setGeometry(0, 0, innerWidth, segmentHeight);
        for (int i = 0; i < m_segments.size(); ++i) {
            m_segments[i]->setIconSize(icon);
            m_segments[i]->setGeometry(i * segmentWidth, 0, segmentWidth, segmentHeight);
        }
    }
    int neededWidth = innerWidth;
    if (m_label) {
        const QSize label = m_label->size();
        m_label->move(innerWidth, (segmentHeight - label.height()) / 2);
        neededWidth += label.width();
    }
    const int width = std::max(neededWidth, frame.width());
    const int height = neededWidth > frame.width() ? segmentHeight : frame.height();
    resize(width, height);
    m_validating = false;
}
