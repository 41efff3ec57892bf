/*
 * Decides which commands a data-entry grid offers and how its column layout is stored and
 * restored, using free functions that keep no state. situationOf copies a section's facts into a
 * plain Situation, and the enabling rules answer from that copy, so a caller needs a new one after
 * the section changes. The rules treat the last row as the one for new data, not as a record. The
 * layout functions turn stored columns and widths into a Placement for the columns now present, or
 * build a default one.
 */
#include "VUKDataSectionActions.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace VUKDataSectionActions {

namespace {

struct Named {
    Action action;
    const char *name;
};

// Searched in both directions by nameOf and actionNamed, which stop at the first match, so an
// action or a name must not appear twice. An Action without a row here gets a null string from
// nameOf and cannot be found by name.
constexpr Named kNames[] = {
    {Action::AcceptField, "acceptField:"},
    {Action::MarkFieldBlank, "markFieldBlank:"},
    {Action::MarkFieldIllegible, "markFieldIllegible:"},
    {Action::DuplicateFieldAbove, "duplicateFieldAbove:"},
    {Action::AddRecord, "addRecord:"},
    {Action::DeleteRecord, "deleteRecord:"},
    {Action::MoveRowUp, "moveRowUp:"},
    {Action::MoveRowDown, "moveRowDown:"},
    {Action::MarkRecordBlank, "markRecordBlank:"},
    {Action::MarkRecordIllegible, "markRecordIllegible:"},
    {Action::AddSection, "addSection:"},
    {Action::DeleteSection, "deleteSection:"},
    {Action::ShowHandwritingSample, "showHandwritingSample:"},
    {Action::RevertToOriginalValue, "revertToOriginalValue:"},
    {Action::Cut, "cut:"},
    {Action::Copy, "copy:"},
    {Action::Paste, "paste:"},
    {Action::ClearField, "clearField:"},
    {Action::ClearRecord, "clearRecord:"},
    {Action::GoToNextInvalidField, "goToNextInvalidField:"},
    {Action::GoToPrevInvalidField, "goToPrevInvalidField:"},
    {Action::NavigateToNextRow, "navigateToNextRow:"},
};

} // namespace

QString nameOf(Action action)
{
    for (const Named &named : kNames) {
        if (named.action == action)
            return QString::fromLatin1(named.name);
    }
    return {};
}

std::optional<Action> actionNamed(const QString &name)
{
    for (const Named &named : kNames) {
        // The match is exact, including case and the trailing colon: "cut:" finds Action::Cut,
        // "cut" finds nothing.
        if (name == QLatin1String(named.name))
            return named.action;
    }
    return std::nullopt;
}

Situation situationOf(const VUKDataSection &section, bool clipboardHasText)
{
    Situation situation;
    const VUKDataSection::Cell cell = section.currentCell();
    situation.grid = section.selectedGrid();
    situation.rowCount = section.rowCount(situation.grid);
    // A row outside the grid becomes -1, the same as no selection. With 4 rows, row 3 is kept and
    // row 4 becomes -1.
    situation.row = cell.row >= 0 && cell.row < situation.rowCount ? cell.row : -1;
    situation.reviewer = section.isReviewMode();
    const VUKFieldEntry *entry = section.entry(cell.grid, cell.row, cell.column);
    situation.hasSelectedField = entry != nullptr;
    // Without an entry the column counts as not editable and the value as empty, so Cut, Copy and
    // Paste are refused.
    situation.columnEditable = entry && section.isEditable(cell.grid, cell.column);
    situation.valueEmpty = !entry || entry->value().isEmpty();
    situation.clipboardHasText = clipboardHasText;
    return situation;
}

bool isButtonEnabled(Action action, const Situation &s)
{
    const bool gridSelected = s.grid != VUKDataSection::NoGrid;
    const bool details = s.grid == VUKDataSection::DetailsGrid;
    // Leaves out the new row at the end. With rowCount 4, rows 0 to 2 are records and row 3 is
    // not; a rowCount of 0 or 1 has no records.
    const bool record = s.row >= 0 && s.row < s.rowCount - 1;
    switch (action) {
    case Action::AcceptField:
    case Action::MarkFieldBlank:
    case Action::MarkFieldIllegible:
    case Action::MarkRecordBlank:
    case Action::MarkRecordIllegible:
    case Action::AddSection:
    case Action::DeleteSection:
    case Action::ShowHandwritingSample: return gridSelected;
    case Action::DuplicateFieldAbove: return details;
    case Action::AddRecord:
    case Action::DeleteRecord: return details && record;
    // A move swaps two neighbours, and both must be records. With rowCount 4, rows 1 and 2 may
    // move up, and rows 0 and 1 may move down.
    case Action::MoveRowUp: return gridSelected && s.row > 0 && s.row < s.rowCount - 1;
    case Action::MoveRowDown: return gridSelected && s.row >= 0 && s.row < s.rowCount - 2;
    default: return false;
    }
}

// VUKDataSectionCommands::perform checks this rule, not the button rule. An action not listed here
// runs whenever a grid is selected, so the record actions are passed to isButtonEnabled for its
// grid and row limits.
bool isMenuItemEnabled(Action action, const Situation &s)
{
    const bool gridSelected = s.grid != VUKDataSection::NoGrid;
    switch (action) {
    case Action::RevertToOriginalValue: return s.reviewer;
    case Action::Cut:
    case Action::Copy: return s.columnEditable && !s.valueEmpty;
    case Action::Paste: return s.columnEditable && s.clipboardHasText && s.hasSelectedField;
    case Action::DuplicateFieldAbove:
    case Action::AddRecord:
    case Action::DeleteRecord:
    case Action::MoveRowUp:
    case Action::MoveRowDown: return isButtonEnabled(action, s);
    default: return gridSelected;
    }
}

AddRecordStep addRecordStep(const Situation &s)
{
    if (!isButtonEnabled(Action::AddRecord, s))
        return AddRecordStep::Nothing;
    // Only row 0 leads to the question. With row 2 selected, the new record simply goes in at row
    // 3.
    return s.row == 0 ? AddRecordStep::AskAboveOrBelow : AddRecordStep::InsertBelow;
}

AddSectionStep addSectionStep(const VUKDataSection &section)
{
    const VUKDataSection::Cell cell = section.currentCell();
    const qint64 rows = section.rowCount(VUKDataSection::DetailsGrid);
    // Fewer than 2 rows means there is at most the new row, so no record could go along. With 3
    // rows, only rows 0 and 1 lead to the question.
    if (rows < 2 || cell.grid != VUKDataSection::DetailsGrid || cell.row < 0 || cell.row >= rows - 1)
        return AddSectionStep::AddAtOnce;
    return AddSectionStep::AskToTakeRecords;
}

DeleteSectionStep deleteSectionStep(qint64 sectionIndex)
{
    return sectionIndex <= 0 ? DeleteSectionStep::Refuse : DeleteSectionStep::AskToConfirm;
}

QString pastedText(const QString &clipboardText, qint64 maxTextLength)
{
    // A limit of 0 or less means no limit. With a limit of 5, "ABCDEFG" becomes "ABCDE".
    if (maxTextLength > 0 && clipboardText.size() > maxTextLength)
        return clipboardText.left(maxTextLength);
    return clipboardText;
}

} // namespace VUKDataSectionActions

namespace VUKSectionColumnLayout {

namespace {

bool usableWidth(double width)
{
    // The isfinite test is needed for infinity, which would pass the comparison alone.
    return std::isfinite(width) && width >= 1.0;
}

// The header column first, the others as given.
QStringList headerFirst(QStringList order, const QString &headerIdentifier)
{
    // removeAll also drops repeats, so the header ends up in the list once; a list without it
    // stays as it was.
    if (order.removeAll(headerIdentifier) > 0)
        order.prepend(headerIdentifier);
    return order;
}

} // namespace

QList<VUKColumnLayout> layoutToStore(const QStringList &displayOrder, const QList<double> &widths)
{
    QList<VUKColumnLayout> layout;
    // Order and widths are paired by index, so the loop ends with the shorter list, and a column
    // lacking a width is not stored.
    for (qsizetype i = 0; i < displayOrder.size() && i < widths.size(); ++i) {
        if (!displayOrder.at(i).isEmpty())
            layout.append({displayOrder.at(i), float(widths.at(i))});
    }
    return layout;
}

Placement placementForStoredLayout(
    const QList<VUKColumnLayout> &stored, const QStringList &present, const QString &headerIdentifier)
{
    Placement placement;
    const QSet<QString> known(present.cbegin(), present.cend());
    QSet<QString> placed;
    // Stored columns come first, then the rest of the present ones. With stored 2, 0, 2, 9 and
    // present header, 0, 1, 2, the loops give 2, 0, header, 1, and headerFirst makes that header,
    // 2, 0, 1.
    for (const VUKColumnLayout &column : stored) {
        if (!known.contains(column.columnIdentifier) || placed.contains(column.columnIdentifier))
            continue;
        placed.insert(column.columnIdentifier);
        placement.order.append(column.columnIdentifier);
        // A column with an unusable width still keeps its stored position; it just has no entry in
        // widths.
        if (usableWidth(column.columnWidth))
            placement.widths.insert(column.columnIdentifier, column.columnWidth);
    }
    for (const QString &identifier : present) {
        if (!placed.contains(identifier))
            placement.order.append(identifier);
    }
    placement.order = headerFirst(placement.order, headerIdentifier);
    return placement;
}

Placement defaultPlacement(const QStringList &present, const QString &headerIdentifier)
{
    Placement placement;
    QStringList data;
    for (const QString &identifier : present) {
        if (identifier == headerIdentifier)
            continue;
        data.append(identifier);
        placement.widths.insert(identifier, 100.0);
    }
    // Identifiers compare as numbers, so "2" comes before "10", which text order would reverse.
    // Those that are not numbers follow and, as the sort is stable, keep their order among
    // themselves.
    std::stable_sort(data.begin(), data.end(), [](const QString &a, const QString &b) {
        bool aNumber = false;
        bool bNumber = false;
        const qlonglong x = a.toLongLong(&aNumber);
        const qlonglong y = b.toLongLong(&bNumber);
        if (aNumber != bNumber)
            return aNumber; // numbered columns first
        return aNumber && x < y;
    });
    if (present.contains(headerIdentifier))
        data.prepend(headerIdentifier);
    placement.order = data;
    return placement;
}

} // namespace VUKSectionColumnLayout
