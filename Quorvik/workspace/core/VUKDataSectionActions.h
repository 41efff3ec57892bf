#pragma once

#include "VUKColumnsInfo.h"
#include "VUKDataSection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the tool buttons and menu commands of a data-entry section may do in
// the section's present state, and which question an action asks first. The
// widgets read these answers; they decide nothing themselves.
namespace VUKDataSectionActions {

enum class Action {
    AcceptField,
    MarkFieldBlank,
    MarkFieldIllegible,
    DuplicateFieldAbove,
    AddRecord,
    DeleteRecord,
    MoveRowUp,
    MoveRowDown,
    MarkRecordBlank,
    MarkRecordIllegible,
    AddSection,
    DeleteSection,
    ShowHandwritingSample,
    RevertToOriginalValue,
    Cut,
    Copy,
    Paste,
    ClearField,
    ClearRecord,
    GoToNextInvalidField,
    GoToPrevInvalidField,
    NavigateToNextRow,
};

// The action's name in the menus ("acceptField:", "cut:" …), and the action
// a menu command's name names; none for a name of no section action.
QString nameOf(Action action);
std::optional<Action> actionNamed(const QString &name);

// The facts the rules read.
struct Situation {
    VUKDataSection::Grid grid = VUKDataSection::NoGrid; // the selected grid
    qint64 row = -1; // its selected row; -1 for none
    qint64 rowCount = 0; // its rows (the details grid's new row included)
    bool reviewer = false; // the batch is keyed by a reviewer
    bool hasSelectedField = false; // the selected cell holds an entry
    bool columnEditable = false; // the selected cell's column takes typing
    bool valueEmpty = true; // the selected field's value is empty
    bool clipboardHasText = false;
};

// The section's facts; `clipboardHasText` from the widget layer.
Situation situationOf(const VUKDataSection &section, bool clipboardHasText);

// A tool button's state; false for the actions without a button.
bool isButtonEnabled(Action action, const Situation &situation);
// A menu command's state.
bool isMenuItemEnabled(Action action, const Situation &situation);

// Adding a record: nothing (no record selected), insert below the selected
// record at once, or ask first whether above or below the first record.
enum class AddRecordStep { Nothing, InsertBelow, AskAboveOrBelow };
AddRecordStep addRecordStep(const Situation &situation);

// Adding a section: at once when no record is selected (or there is none),
// else after asking whether the selected and later records go along.
enum class AddSectionStep { AddAtOnce, AskToTakeRecords };
AddSectionStep addSectionStep(const VUKDataSection &section);

// Deleting a section: the first one is refused, any other is confirmed first.
enum class DeleteSectionStep { Refuse, AskToConfirm };
DeleteSectionStep deleteSectionStep(qint64 sectionIndex);

// The text a paste puts into a field: cut at the field's maximum length.
QString pastedText(const QString &clipboardText, qint64 maxTextLength);

} // namespace VUKDataSectionActions

// How the record grid's stored column layout (VUKColumnsInfo) maps onto the
// grid's present columns. Identifiers are the columns' identifier texts; the
// row-header column's identifier always stays first.
namespace VUKSectionColumnLayout {

struct Placement {
    // Every present column, in the order to show them.
    QStringList order;
    // Widths at the regular font size, only for columns whose stored width is
    // usable.
    QHash<QString, double> widths;
    friend bool operator==(const Placement &, const Placement &) = default;
};

// The layout to store: the columns in display order with their widths.
QList<VUKColumnLayout> layoutToStore(const QStringList &displayOrder, const QList<double> &widths);

// The stored layout applied to the present columns (`present` in their
// current order, the row-header column among them). Stored identifiers the
// grid no longer has and repeated ones are passed over; widths that are not
// finite numbers of at least one point are not applied; present columns the
// layout does not name keep their order after the named ones.
Placement placementForStoredLayout(
    const QList<VUKColumnLayout> &stored, const QStringList &present, const QString &headerIdentifier);

// The layout after the stored layouts were cleared: the row-header column
// first, then the data columns by their number, each 100 points wide.
Placement defaultPlacement(const QStringList &present, const QString &headerIdentifier);

} // namespace VUKSectionColumnLayout
