#pragma once

#include <QStyledItemDelegate>

class VUKOutlineViewController;

// Paints the rows of an outline list: group rows with the controller's group
// cell, the others as usual.
class VUKOutlineViewCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    VUKOutlineViewCellDelegate(const VUKOutlineViewController *controller, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const VUKOutlineViewController *m_controller;
};
