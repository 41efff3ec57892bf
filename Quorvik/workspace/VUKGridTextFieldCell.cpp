/*
 * Paints and sizes a grid cell. A copy of the style option is filled, offered to the grid's
 * delegate for changes and drawn by the style, and the frame goes on last, over the text. In a
 * view that is not a VUKGridView, Qt's selection state decides the frame and no delegate is asked.
 */
#include "VUKGridTextFieldCell.h"

#include "VUKGridView.h"
#include "VUKGridViewDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

void VUKGridTextFieldCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    auto *grid = qobject_cast<VUKGridView *>(const_cast<QWidget *>(option.widget));
    // A grid's selection is its own; other views' is Qt's.
    const bool selected = grid ? grid->isCellHighlighted(index) : bool(cell.state & QStyle::State_Selected);
    const bool waiting = grid && grid->isCellWaiting(index);
    if (grid && grid->gridViewDelegate())
        grid->gridViewDelegate()->willDisplayCell(grid, cell, std::uint64_t(index.row()),
            std::uint64_t(grid->horizontalHeader()->visualIndex(index.column())));
    // The text is drawn without the selection's fill and focus frame.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    cell.rect = option.rect.adjusted(0, 2, 0, -2);
    painter->save();
    if (cell.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(option.rect, cell.backgroundBrush);
    // The whole cell is filled already; a brush left set here would have the style fill the inset
    // rectangle again.
    cell.backgroundBrush = Qt::NoBrush;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    if (selected || waiting) {
        // Half the pen's width, 2 / 2 = 1, moves the outline inward so that its stroke stays
        // within the cell's edges.
        const int half = SelectionFrameWidth / 2;
        painter->setPen(QPen(option.palette.brush(QPalette::Active, QPalette::Highlight), SelectionFrameWidth,
            waiting ? Qt::DashLine : Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(half, half, -half, -half));
    }
    painter->restore();
}

QSize VUKGridTextFieldCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(4, 4);
}
