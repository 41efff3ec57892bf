// The rules that enable a data-entry section's buttons and menu commands,
// the questions its actions ask first, the paste length, and how a stored
// column layout meets the record grid's present columns.
#include "VUKDataSectionActions.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using VUKDataSectionActions::Action;
using VUKDataSectionActions::Situation;
constexpr auto H = VUKDataSection::HeaderGrid;
constexpr auto D = VUKDataSection::DetailsGrid;
constexpr auto None = VUKDataSection::NoGrid;

// A field counts as selected only with both a grid and a row, so at(D, -1, 5) has a grid but no
// field. The column is editable whenever there is a field; members not set here keep their
// defaults, and tests that need others set them afterwards.
Situation at(VUKDataSection::Grid grid, qint64 row, qint64 rowCount)
{
    Situation situation;
    situation.grid = grid;
    situation.row = row;
    situation.rowCount = rowCount;
    situation.hasSelectedField = grid != None && row >= 0;
    situation.columnEditable = situation.hasSelectedField;
    return situation;
}

TEST(VUKDataSectionActionsTest, RecordButtonsFollowTheSelectedRow)
{
    // The six flags are the expected answers, in the order of the first six checks in the loop.
    struct Case {
        const char *name;
        Situation situation;
        bool duplicate, add, remove, up, down, accept;
    };
    // Details grid of 5 rows: records 0..3 and the new row 4.
    const Case cases[] = {
        {"nothing selected", at(None, -1, 0), false, false, false, false, false, false},
        {"header grid", at(H, 0, 1), false, false, false, false, false, true},
        {"first record", at(D, 0, 5), true, true, true, false, true, true},
        {"middle record", at(D, 2, 5), true, true, true, true, true, true},
        {"last record cannot go down", at(D, 3, 5), true, true, true, true, false, true},
        {"the new row is no record", at(D, 4, 5), true, false, false, false, false, true},
        {"details grid without a selected row", at(D, -1, 5), true, false, false, false, false, true},
    };
    for (const Case &c : cases) {
        // The functions are called without their namespace and are found through the type of their
        // arguments.
        EXPECT_EQ(isButtonEnabled(Action::DuplicateFieldAbove, c.situation), c.duplicate) << c.name;
        EXPECT_EQ(isButtonEnabled(Action::AddRecord, c.situation), c.add) << c.name;
        EXPECT_EQ(isButtonEnabled(Action::DeleteRecord, c.situation), c.remove) << c.name;
        EXPECT_EQ(isButtonEnabled(Action::MoveRowUp, c.situation), c.up) << c.name;
        EXPECT_EQ(isButtonEnabled(Action::MoveRowDown, c.situation), c.down) << c.name;
        EXPECT_EQ(isButtonEnabled(Action::AcceptField, c.situation), c.accept) << c.name;
        // DeleteSection, and ClearRecord in the menu, share the `accept` column: like AcceptField
        // they need a grid to be current, not a record, and so stay enabled on the new row.
        EXPECT_EQ(isButtonEnabled(Action::DeleteSection, c.situation), c.accept) << c.name;
        // Menu items have a rule function of their own, so agreement with the buttons is checked
        // and not taken for granted.
        EXPECT_EQ(isMenuItemEnabled(Action::MoveRowDown, c.situation), c.down) << c.name << " (menu)";
        EXPECT_EQ(isMenuItemEnabled(Action::ClearRecord, c.situation), c.accept) << c.name << " (menu)";
    }
}

TEST(VUKDataSectionActionsTest, ClipboardAndReviewerCommands)
{
    // The first four flags are put into the situation, the last three are the expected answers;
    // `cut` serves for Copy as well.
    struct Case {
        const char *name;
        bool editable, empty, clipboard, reviewer;
        bool cut, paste, revert;
    };
    // Cut and Copy need an editable column with a value in it; Paste needs an editable column and
    // text on the clipboard, and an empty field is no obstacle. Going back to the original value
    // depends on the reviewer flag.
    const Case cases[] = {
        {"a value to cut, text to paste", true, false, true, false, true, true, false},
        {"cut on an empty field", true, true, true, false, false, true, false},
        {"paste without text on the clipboard", true, false, false, false, true, false, false},
        {"a column that takes no typing", false, false, true, false, false, false, false},
        {"a reviewer may go back to keyer A", true, true, false, true, false, false, true},
    };
    for (const Case &c : cases) {
        Situation s = at(D, 0, 2);
        s.columnEditable = c.editable;
        s.valueEmpty = c.empty;
        s.clipboardHasText = c.clipboard;
        s.reviewer = c.reviewer;
        EXPECT_EQ(isMenuItemEnabled(Action::Cut, s), c.cut) << c.name;
        EXPECT_EQ(isMenuItemEnabled(Action::Copy, s), c.cut) << c.name;
        EXPECT_EQ(isMenuItemEnabled(Action::Paste, s), c.paste) << c.name;
        EXPECT_EQ(isMenuItemEnabled(Action::RevertToOriginalValue, s), c.revert) << c.name;
    }
    // columnEditable is still true from at(), and there is text to paste, so the refusal can come
    // only from the missing field.
    Situation noField = at(D, 0, 2);
    noField.hasSelectedField = false;
    noField.clipboardHasText = true;
    EXPECT_FALSE(isMenuItemEnabled(Action::Paste, noField)) << "paste needs a selected field";
}

TEST(VUKDataSectionActionsTest, AddingARecordAsksOnlyAtTheFirstRecord)
{
    using VUKDataSectionActions::AddRecordStep;
    // Row 0 is the one place where a record may be wanted above as well as below, so the user is
    // asked. From record 3 of 0..3 the new one simply goes below.
    EXPECT_EQ(addRecordStep(at(D, 0, 5)), AddRecordStep::AskAboveOrBelow);
    EXPECT_EQ(addRecordStep(at(D, 3, 5)), AddRecordStep::InsertBelow);
    EXPECT_EQ(addRecordStep(at(D, 4, 5)), AddRecordStep::Nothing) << "the new row";
    EXPECT_EQ(addRecordStep(at(H, 0, 1)), AddRecordStep::Nothing) << "the header grid";
}

// The menus reach each action by its name: every action has one name of its
// own, and a name that is no action's finds none.
TEST(VUKDataSectionActionsTest, EachActionHasOneMenuNameOfItsOwn)
{
    QSet<QString> names;
    // Walks the enumerators by value, so only actions from AcceptField to NavigateToNextRow are
    // checked; one declared outside that range would go unnoticed.
    for (int a = int(Action::AcceptField); a <= int(Action::NavigateToNextRow); ++a) {
        const QString name = VUKDataSectionActions::nameOf(Action(a));
        // The colon is part of the name, which is why "cut" without it finds nothing below.
        EXPECT_TRUE(name.endsWith(u':')) << a;
        EXPECT_FALSE(names.contains(name)) << name.toStdString() << " names two actions";
        names.insert(name);
        // Looking the name up again must give the same action, so the two directions of the
        // mapping can't drift apart.
        EXPECT_EQ(VUKDataSectionActions::actionNamed(name), Action(a)) << name.toStdString();
    }
    EXPECT_EQ(VUKDataSectionActions::actionNamed(QStringLiteral("cut")), std::nullopt) << "names are compared whole";
    EXPECT_EQ(VUKDataSectionActions::actionNamed(QStringLiteral("navigateNext:")), std::nullopt);
}

TEST(VUKDataSectionActionsTest, PastedTextIsCutAtTheFieldsMaximum)
{
    // Text is cut from its end, and the limit itself is still allowed: "abcdef" with 4 keeps four
    // characters, and 1,048,576 characters with 32000 keep exactly 32000.
    EXPECT_EQ(VUKDataSectionActions::pastedText(QStringLiteral("abcdef"), 4), "abcd");
    EXPECT_EQ(VUKDataSectionActions::pastedText(QStringLiteral("abc"), 4), "abc");
    EXPECT_EQ(VUKDataSectionActions::pastedText(QString(1 << 20, u'x'), 32000).size(), 32000);
}

// The row-header column's identifier is passed to the layout functions as an argument, so the
// tests can use this one throughout.
const QString kHeader = QStringLiteral("headerColumnIdentifier");

TEST(VUKSectionColumnLayoutTest, StoredLayoutsMeetThePresentColumns)
{
    using VUKSectionColumnLayout::Placement;
    const QStringList present{kHeader, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    // NaN compares false with everything, so a check for widths of zero or less would let it
    // through; it needs a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // `widths` lists just the columns that are to be given a width. A column left out of it keeps
    // the width it has in the grid.
    struct Case {
        const char *name;
        QList<VUKColumnLayout> stored;
        QStringList present;
        QStringList order;
        QHash<QString, double> widths;
    };
    // The row header goes first, then the stored columns that still exist, then the remaining ones
    // in their present order. Stored header, 7, 1 against header, 0, 1, 2 gives header, 1, then 0
    // and 2. A refused width doesn't cost a column its stored place, and of a repeated column the
    // first entry counts: 70, not 10.
    const Case cases[] = {
        {"order and widths as stored", {{kHeader, 20}, {"2", 80}, {"0", 60}, {"1", 50}}, present,
            {kHeader, "2", "0", "1"}, {{kHeader, 20}, {"2", 80}, {"0", 60}, {"1", 50}}},
        {"a column the configuration no longer has is passed over", {{kHeader, 20}, {"7", 90}, {"1", 50}}, present,
            {kHeader, "1", "0", "2"}, {{kHeader, 20}, {"1", 50}}},
        {"zero, negative and non-numeric widths keep the present width", {{"1", 0}, {"0", -5}, {"2", float(nan)}},
            present, {kHeader, "1", "0", "2"}, {}},
        {"a repeated column counts once", {{"2", 70}, {"2", 10}}, present, {kHeader, "2", "0", "1"}, {{"2", 70}}},
        {"the row-header column stays first", {{"1", 50}, {kHeader, 20}}, present, {kHeader, "1", "0", "2"},
            {{"1", 50}, {kHeader, 20}}},
        {"a grid with only its row-header column", {{"0", 50}, {kHeader, 20}}, {kHeader}, {kHeader}, {{kHeader, 20}}},
        {"an empty grid", {{"0", 50}}, {}, {}, {}},
        {"nothing stored", {}, present, present, {}},
    };
    for (const Case &c : cases) {
        const Placement placement = VUKSectionColumnLayout::placementForStoredLayout(c.stored, c.present, kHeader);
        EXPECT_EQ(placement.order, c.order) << c.name;
        EXPECT_EQ(placement.widths, c.widths) << c.name;
    }
}

TEST(VUKSectionColumnLayoutTest, ClearedLayoutsGoBackToConfigurationOrder)
{
    // The columns are given out of order on purpose: 10, header, 2, 0 must become header, 0, 2,
    // 10. Sorted as text, "10" would come before "2".
    const VUKSectionColumnLayout::Placement placement = VUKSectionColumnLayout::defaultPlacement(
        {QStringLiteral("10"), kHeader, QStringLiteral("2"), QStringLiteral("0")}, kHeader);
    EXPECT_EQ(placement.order, (QStringList{kHeader, "0", "2", "10"})) << "by number, not as text";
    // A configured column gets the default width of 100; the row header gets no entry, so its
    // width is left alone.
    EXPECT_EQ(placement.widths.value(QStringLiteral("10")), 100.0);
    EXPECT_FALSE(placement.widths.contains(kHeader));
}

TEST(VUKSectionColumnLayoutTest, TheStoredLayoutIsTheDisplayOrder)
{
    // Identifiers and widths are matched by index, so the column with the empty identifier takes
    // its width of 30 out with it.
    const QList<VUKColumnLayout> layout
        = VUKSectionColumnLayout::layoutToStore({kHeader, QStringLiteral("1"), QString()}, {20.5, 64, 30});
    EXPECT_EQ(layout, (QList<VUKColumnLayout>{{kHeader, 20.5f}, {QStringLiteral("1"), 64.f}}))
        << "a column without an identifier is not stored";
}

} // namespace
