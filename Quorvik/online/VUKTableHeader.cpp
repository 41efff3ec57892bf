/*
 * Draws a small funnel before the title of header sections that have a filter attached, and opens
 * that filter's menu when the funnel is clicked. Painting, the size hint and the hit test rest on
 * the same two constants, IconX and IconSize, so changing either moves the picture, the reserved
 * room and the clickable square together. A press first goes to clickOpensMenu, which shows the
 * menu and accepts the event or leaves the press to QHeaderView. Filters are borrowed pointers
 * keyed by logical section, so take one out with setFilter before destroying it.
 */
#include "VUKTableHeader.h"

#include "VUKDownloadImagesSetFilter.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

VUKTableHeader::VUKTableHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A QHeaderView made on its own does not react to clicks by default; without this, no section
    // click would be signalled for sorting.
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignCenter);
}

void VUKTableHeader::setFilter(int section, VUKDownloadImagesSetFilter *filter)
{
    if (filter)
        m_filters.insert(section, filter);
    else
        m_filters.remove(section);
    viewport()->update();
}

QRect VUKTableHeader::iconRect(int section) const
{
    // The viewport position already takes scrolling into account, so the square matches mouse
    // positions. A section at 100 in a header 24 high gives x 105, y 7.
    const int x = sectionViewportPosition(section) + IconX;
    return QRect(x, (height() - IconSize) / 2, IconSize, IconSize);
}

void VUKTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const VUKDownloadImagesSetFilter *filter = m_filters.value(logicalIndex);
    // A width of 20 still gets the plain section; the funnel starts at 21.
    if (!filter || rect.width() <= 2 * IconSize || !rect.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section and its order's arrow as the style draws them, without the
    // title, which goes to the right of the funnel: the label's frame starts
    // past the funnel and is narrowed by as much.
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // Copied before the text is cleared, so this option keeps the title that the first drawing
    // must leave out.
    QStyleOptionHeaderV2 label = option;
    option.text.clear();
    // The style sets its own clip for the section and, where the painter had
    // none, leaves an empty one behind, which would hide the funnel.
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
    label.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &label, this);
    // setLeft keeps the right edge, so the label shrinks: one starting at 4 now starts at 19 and
    // ends where it did.
    label.rect.setLeft(label.rect.left() + IconX + IconSize);
    if (label.rect.isValid()) {
        painter->save();
        painter->setClipRect(rect);
        style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
        painter->restore();
    }
    paintFunnel(painter, QRectF(rect.x() + IconX, rect.y() + (rect.height() - IconSize) * 0.5, IconSize, IconSize),
        filter->isActive());
}

QSize VUKTableHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (m_filters.contains(logicalIndex))
        size.rwidth() += IconX + IconSize;
    return size;
}

void VUKTableHeader::paintFunnel(QPainter *painter, const QRectF &icon, bool active) const
{
    QPainterPath funnel;
    funnel.moveTo(icon.left(), icon.top());
    funnel.lineTo(icon.right(), icon.top());
    // The mouth narrows to a stem 3 wide at half height; the stem's left side ends 2 higher than
    // its right, which slants the tip.
    funnel.lineTo(icon.center().x() + 1.5, icon.center().y());
    funnel.lineTo(icon.center().x() + 1.5, icon.bottom());
    funnel.lineTo(icon.center().x() - 1.5, icon.bottom() - 2);
    funnel.lineTo(icon.center().x() - 1.5, icon.center().y());
    funnel.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = active ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid);
    painter->setPen(ink);
    painter->setBrush(active ? ink : Qt::transparent);
    painter->drawPath(funnel);
    painter->restore();
}

void VUKTableHeader::showFilterMenu(int section)
{
    VUKDownloadImagesSetFilter *filter = m_filters.value(section);
    if (!filter)
        return;
    // Deferred deletion, so a menu still handling an event is not destroyed under it.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    for (const VUKDownloadImagesSetFilter::MenuEntry &entry : filter->menuEntries()) {
        QAction *action = m_menu->addAction(entry.label);
        action->setCheckable(true);
        action->setChecked(entry.selected);
        const QString value = entry.value;
        connect(action, &QAction::triggered, this, [this, section, value] {
            // The filter is looked up again when the entry is chosen, as it may have been removed
            // or replaced while the menu was open.
            if (VUKDownloadImagesSetFilter *target = m_filters.value(section)) {
                target->setSelected(value);
                viewport()->update();
            }
        });
    }
    // popup() returns at once, so the menu must outlive this call; the header owns it as parent.
    m_menu->popup(mapToGlobal(iconRect(section).bottomLeft()));
}

bool VUKTableHeader::clickOpensMenu(QMouseEvent *event)
{
    const int section = logicalIndexAt(event->position().toPoint());
    // The section is negative for a click past the last one.
    if (section < 0 || !m_filters.contains(section) || !iconRect(section).contains(event->position().toPoint()))
        return false;
    showFilterMenu(section);
    event->accept();
    return true;
}

void VUKTableHeader::mousePressEvent(QMouseEvent *event)
{
    if (!clickOpensMenu(event))
        QHeaderView::mousePressEvent(event);
}

void VUKTableHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a double click on a funnel is one click more: it
    // opens the menu (once) rather than starting a header double click.
    if (m_menu && m_menu->isVisible())
        return;
    if (!clickOpensMenu(event))
        QHeaderView::mousePressEvent(event);
}
