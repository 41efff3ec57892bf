#pragma once

#include <QStyledItemDelegate>

// A cell of a grid's row-header column: it shows its row's title from the
// model's vertical header (a record's number, "New", "Fields"), so that a
// model keeps numbers that follow a record's position out of its cells. It
// never shows a selection or the keyboard's focus: the grid's selection is
// its own, and the item view's current index (which Qt sets on its own when
// the grid takes the keyboard) is no cell of the keyer's.
class VUKGridRowHeaderCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
