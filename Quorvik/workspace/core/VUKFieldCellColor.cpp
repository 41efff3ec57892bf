/*
 * Picks a cell's colour in layers, where a later one replaces an earlier: plain, then validation
 * state or selected row, then the reviewer's decision, and last the dimming of a cell that cannot
 * be edited.
 */
#include "VUKFieldCellColor.h"

#include "VUKFieldEntry.h"

#include <algorithm>

QColor VUKFieldCellColor::color(const VUKFieldEntry &entry, const Palette &palette, bool editable, bool inSelectedRow)
{
    QColor color = palette.valid;
    if (!entry.useValidationTextCue()) {
        if (entry.validationState() == VUKFieldEntry::Overridden)
            color = palette.overridden;
        else if (entry.validationState() == VUKFieldEntry::Invalid)
            color = palette.invalid;
        else if (inSelectedRow && palette.selectedRow.isValid())
            color = palette.selectedRow;
    }
    // A reviewer's decision does not colour an invalid cell, even when a text cue left it plain.
    if (entry.validationState() != VUKFieldEntry::Invalid) {
        // A correction and a failure share one colour.
        if (entry.auditState() == VUKFieldEntry::AuditFail && palette.fail.isValid())
            color = palette.fail;
        else if (entry.auditState() == VUKFieldEntry::AuditPass && palette.pass.isValid())
            color = palette.pass;
    }
    return editable ? color : dimmed(color);
}

QColor VUKFieldCellColor::dimmed(const QColor &color)
{
    // Component 200 becomes 185; one below 15 stops at 0.
    const auto darker = [](int component) { return std::max((component == 255 ? 256 : component) - 15, 0); };
    return QColor(darker(color.red()), darker(color.green()), darker(color.blue()), color.alpha());
}
