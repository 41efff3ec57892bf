#pragma once

#include "VUKAdvancedEntryControlCell.h"

// The cells of a grid column: text 2 points in from the top and bottom, a
// 2-point frame in the highlight colour around a selected cell instead of a
// filled background, the same frame dashed around the cell the keyboard
// waits in (not yet entered), and 4 points more room than the text needs.
// The grid's delegate may change colours and fonts before a cell is painted.
class VUKGridTextFieldCell : public VUKAdvancedEntryControlCell {
    Q_OBJECT
public:
    using VUKAdvancedEntryControlCell::VUKAdvancedEntryControlCell;

    static constexpr int SelectionFrameWidth = 2;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
