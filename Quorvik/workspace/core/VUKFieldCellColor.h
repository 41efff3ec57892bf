#pragma once

#include <QColor>

class VUKFieldEntry;

// The background of a keyed field's cell, one rule for every grid that shows
// entries (keying, review, arbitration): an accepted value in the accepted
// colour, an invalid one in the invalid colour, otherwise the grid's selected
// row or plain; then a reviewer's pass or failure; a cell that takes no
// typing 15/256 darker. A grid's palette names its colours; a colour a grid
// leaves invalid (QColor()) plays no part in its cells.
class VUKFieldCellColor {
public:
    struct Palette {
        QColor valid;
        QColor invalid;
        QColor overridden;
        // The row the grid's selection is in; none: not shown.
        QColor selectedRow;
        // A reviewer's decisions; none: not shown.
        QColor pass;
        QColor fail;
    };

    // Without the validation colours when the entry shows its state in its
    // text instead (VUKFieldEntry::useValidationTextCue()).
    static QColor color(const VUKFieldEntry &entry, const Palette &palette, bool editable, bool inSelectedRow = false);
    // 15/256 darker, full intensity counting as 256/256: white becomes
    // (241, 241, 241).
    static QColor dimmed(const QColor &color);
};
