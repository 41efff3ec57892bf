#include "VUKKeyboardEntry.h"

#include <algorithm>

qsizetype VUKKeyboardEntry::waitingField(const QList<Field> &fields, bool review)
{
    if (review) {
        const auto unreviewed
            = std::find_if(fields.begin(), fields.end(), [](const Field &field) { return !field.reviewed; });
        if (unreviewed != fields.end())
            return unreviewed - fields.begin();
    }
    const auto editable = std::find_if(fields.begin(), fields.end(), [](const Field &field) { return field.editable; });
    if (editable != fields.end())
        return editable - fields.begin();
    return fields.isEmpty() ? -1 : 0;
}

qsizetype VUKKeyboardEntry::resumeField(const QList<Field> &fields)
{
    const auto lastKeyed = std::find_if(fields.rbegin(), fields.rend(), [](const Field &field) { return field.keyed; });
    if (lastKeyed == fields.rend())
        return waitingField(fields, false);
    const qsizetype last = fields.rend() - lastKeyed - 1;
    const auto next
        = std::find_if(fields.begin() + last + 1, fields.end(), [](const Field &field) { return field.editable; });
    return next != fields.end() ? next - fields.begin() : last;
}

VUKKeyboardEntry::Decision VUKKeyboardEntry::decisionForKey(
    const VUKGridKey &key, const Grid &grid, VUKGridCellIndex arrowTarget)
{
    const bool arrow = key.kind == VUKGridKey::Up || key.kind == VUKGridKey::Down || key.kind == VUKGridKey::Left
        || key.kind == VUKGridKey::Right;
    const bool waiting = grid.waiting && !grid.current.isNone();
    if (waiting) {
        switch (key.kind) {
        // Tab passes the waiting field as it passes any: one key a field.
        case VUKGridKey::Tab:
        case VUKGridKey::Backtab: return {true, Decision::Ordinary};
        case VUKGridKey::Return:
        case VUKGridKey::Up:
        case VUKGridKey::Down:
        case VUKGridKey::Left:
        case VUKGridKey::Right: return {true, Decision::Stop};
        case VUKGridKey::Delete: return {true, Decision::Ordinary};
        case VUKGridKey::Other: return {};
        }
    }
    // A grid whose only column is its row header has no cell to go to.
    if (!arrow || !grid.rowHeaderColumn || grid.columnCount < 2 || arrowTarget.isNone()
        || arrowTarget.column != *grid.rowHeaderColumn)
        return {};
    // The row header is the grid's first column (it cannot be moved): its
    // neighbour is the first field of the row.
    const std::uint64_t firstField = *grid.rowHeaderColumn == 0 ? 1 : 0;
    return {false, Decision::MoveTo, {arrowTarget.row, firstField}};
}
