/*
 * Exercises three value types that stand apart from any grid widget: a set of cell indexes kept in
 * reading order, a field's entry with its review states, and a function that works out the next
 * value from the previous one. The cell tests pin down order, inclusive rectangles and behaviour
 * near the top of the unsigned 64-bit range, where count arithmetic wraps. The entry and increment
 * tests depend on QString telling null from empty. Each test builds its own objects, so the tests
 * can run in any order.
 */
#include "VUKAutoIncrement.h"
#include "VUKFieldEntry.h"
#include "VUKGridIndexSet.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Cells = QList<VUKGridCellIndex>;
// One more than this wraps to 0, so an inclusive count such as last - first + 1, or a loop running
// up to it with <=, breaks here.
constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
// The row and column value that stands for no cell. It is a different number from kLargest, and
// removal treats the two differently.
constexpr std::uint64_t kNone = VUKGridCellIndex::NotFound;

TEST(VUKGridIndexSet, MembersComeInReadingOrder)
{
    // Four adds leave three members: (0, 3) comes twice and is held once, and the order of adding
    // does not show in the result.
    VUKGridIndexSet set;
    set.addIndex({2, 1});
    set.addIndex({0, 3});
    set.addIndex({0, 1});
    set.addIndex({0, 3});
    EXPECT_EQ(set.indexesValues(), Cells({{0, 1}, {0, 3}, {2, 1}}));
    EXPECT_EQ(set.count(), 3u);
    Cells iterated;
    for (const VUKGridCellIndex &cell : set)
        iterated.append(cell);
    EXPECT_EQ(iterated, set.indexesValues());

    set.removeIndex({0, 3});
    // Removing a cell that is not a member changes nothing.
    set.removeIndex({7, 7});
    EXPECT_EQ(set.indexesValues(), Cells({{0, 1}, {2, 1}}));
    EXPECT_TRUE(set.containsIndex({2, 1}));
    EXPECT_FALSE(set.containsIndex({1, 2}));
    set.removeAllIndexes();
    EXPECT_TRUE(set.isEmpty());
}

TEST(VUKGridIndexSet, RectanglesTakeCornersInAnyOrder)
{
    VUKGridIndexSet set;
    // Both corners belong to the rectangle, so rows 1 to 3 and columns 0 to 2 give 3 * 3 = 9
    // cells.
    set.addIndexesRange({3, 2}, {1, 0});
    EXPECT_EQ(set.count(), 9u);
    EXPECT_EQ(set.indexesValues().first(), VUKGridCellIndex({1, 0}));
    EXPECT_EQ(set.indexesValues().last(), VUKGridCellIndex({3, 2}));
    EXPECT_EQ(VUKGridIndexSet::indexesInsideRectangle({1, 2}, {0, 1}), Cells({{0, 1}, {0, 2}, {1, 1}, {1, 2}}));

    // Rows 2 to 3 and columns 1 to 2 take four of the nine cells away and leave five.
    set.removeIndexesRange({2, 2}, {3, 1});
    EXPECT_EQ(set.indexesValues(), Cells({{1, 0}, {1, 1}, {1, 2}, {2, 0}, {3, 0}}));
}

// Rows "0 to count - 1" of a grid without rows reach the largest unsigned
// value: such a rectangle has no cells, to list, add or remove.
TEST(VUKGridIndexSet, RectanglesAtTheSixtyFourBitLimit)
{
    struct Case {
        // Printed when a check fails, since the cases share one loop and one line number.
        const char *fault;
        VUKGridCellIndex from, to;
    };
    // Corners are inclusive, so 0 to 65536 is 65537 rows and as many columns: 4295098369 cells.
    // That product fits in 64 bits, so a check for overflow alone would let it through and the
    // list would be built.
    const Case emptyRectangles[] = {
        {"largest row wraps to an empty rectangle", {0, 0}, {kLargest, 4}},
        {"largest column wraps to an empty rectangle", {0, 0}, {3, kLargest}},
        {"both corners at the limit", {kLargest, kLargest}, {kLargest, kLargest}},
        {"a corner at none would be billions of cells", {1, 1}, VUKGridCellIndex::none()},
        {"rows times columns past the limit without overflowing", {0, 0}, {1u << 16, 1u << 16}},
    };
    for (const Case &c : emptyRectangles) {
        EXPECT_TRUE(VUKGridIndexSet::indexesInsideRectangle(c.from, c.to).isEmpty()) << c.fault;
        VUKGridIndexSet set;
        set.addIndexesRange(c.from, c.to);
        EXPECT_TRUE(set.isEmpty()) << c.fault;
    }

    // Removal works on the members: a rectangle reaching none removes them;
    // one reaching the largest value is empty and removes nothing.
    VUKGridIndexSet set;
    set.addIndex({5, 5});
    set.addIndex(VUKGridCellIndex::none());
    // Both members stay, although (5, 5) lies between the corners: a row corner at the largest
    // value makes the whole rectangle empty.
    set.removeIndexesRange({0, 0}, {kLargest, 9});
    EXPECT_EQ(set.count(), 2u);
    // Removal does not list the rectangle's cells first, so the size that makes adding up to none
    // a no-op does not matter here. The none corner is inclusive and takes the none member too.
    set.removeIndexesRange({1, 1}, VUKGridCellIndex::none());
    EXPECT_TRUE(set.isEmpty());

    // The last cells before the limit are still cells.
    EXPECT_EQ(VUKGridIndexSet::indexesInsideRectangle({kLargest - 1, 0}, {kLargest - 2, 0}),
        Cells({{kLargest - 2, 0}, {kLargest - 1, 0}}));
}

TEST(VUKGridIndexSet, ReadingOrderStretchIsNotARectangle)
{
    // (0, 2) comes before the stretch and (2, 5) after it. (1, 9) is inside although its column is
    // beyond both corners, which a rectangle would leave out.
    const VUKGridIndexSet set(Cells{{0, 5}, {1, 0}, {1, 9}, {2, 3}, {0, 2}, {2, 5}});
    // From (0, 3) to (2, 4) in reading order.
    EXPECT_EQ(set.indexesInsideRange({0, 4}, {2, 3}), Cells({{0, 5}, {1, 0}, {1, 9}, {2, 3}}));
    EXPECT_EQ(set.indexesInsideRange({1, 8}, {1, 2}), Cells());
    // Both ends count, and within one row they may come in either order.
    EXPECT_EQ(set.indexesInsideRange({1, 9}, {1, 0}), Cells({{1, 0}, {1, 9}}));
}

TEST(VUKGridIndexSet, ACopyIsIndependent)
{
    VUKGridIndexSet set(Cells{{1, 1}, {0, 2}});
    // Changes to the copy must not reach the original, whether they add or remove.
    VUKGridIndexSet copy = set;
    copy.addIndex({0, 0});
    copy.removeIndex({1, 1});
    EXPECT_EQ(set.indexesValues(), Cells({{0, 2}, {1, 1}}));
    EXPECT_EQ(copy.indexesValues(), Cells({{0, 0}, {0, 2}}));
}

TEST(VUKGridIndexSet, RectangleTestAndEquality)
{
    EXPECT_TRUE(VUKGridIndexInRect({2, 2}, {3, 0}, {1, 2}));
    EXPECT_FALSE(VUKGridIndexInRect({2, 3}, {3, 0}, {1, 2}));
    // Testing one cell needs no count, so it works at the largest row, where listing the same
    // rectangle gives nothing.
    EXPECT_TRUE(VUKGridIndexInRect({kLargest, 0}, {kLargest, 0}, {0, 0}));
    EXPECT_EQ(VUKGridCellIndex({1, 2}), VUKGridCellIndex({1, 2}));
    EXPECT_NE(VUKGridCellIndex({1, 2}), VUKGridCellIndex({2, 1}));
    // QSet and QHash need equal keys to have equal hashes.
    EXPECT_EQ(qHash(VUKGridCellIndex({1, 2})), qHash(VUKGridCellIndex({1, 2})));
    // The row decides before the column, however large the column is.
    EXPECT_LT(VUKGridCellIndex({0, kLargest}), VUKGridCellIndex({1, 0}));
    EXPECT_TRUE(VUKGridCellIndex::none().isNone());
    EXPECT_EQ(VUKGridCellIndex::none().row, kNone);
    EXPECT_NE(kNone, kLargest);
}

TEST(VUKFieldEntry, StartsUnreviewedWithAnEmptyCorrectionAndNoValue)
{
    const VUKFieldEntry entry;
    EXPECT_EQ(entry.auditState(), VUKFieldEntry::NotReviewed);
    EXPECT_EQ(entry.validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(entry.markedState(), VUKFieldEntry::NotMarked);
    EXPECT_TRUE(entry.value().isNull());
    // Null and empty differ here: the value has not been set, while the correction is present and
    // blank.
    EXPECT_FALSE(entry.correctedValue().isNull());
    EXPECT_TRUE(entry.correctedValue().isEmpty());
    EXPECT_TRUE(entry.originalValue().isNull());
    EXPECT_EQ(entry.focusRect(), QRectF());
    EXPECT_FALSE(entry.useValidationTextCue());
}

TEST(VUKFieldEntry, ItsCopyTakesOnlyStatesRectangleAndColumn)
{
    // Every property gets a value unlike its default, so a property that copy() leaves out shows
    // up as reset.
    VUKFieldEntry entry;
    entry.setValue(QStringLiteral("Smith"));
    entry.setMarkedState(VUKFieldEntry::MarkedIllegible);
    entry.setFieldId(17);
    entry.setValidationState(VUKFieldEntry::Invalid);
    entry.setAuditState(VUKFieldEntry::AuditPass);
    entry.setColumnId(4);
    entry.setImageColumn(3);
    entry.setFocusRect(QRectF(1, 2, 3, 4));
    entry.setOriginalValue(QStringLiteral("Smyth"));
    entry.setToolTip(QStringLiteral("tip"));
    entry.setCoordinate(QPointF(5, 6));
    entry.setUseValidationTextCue(true);

    const VUKFieldEntry copy = entry.copy();
    EXPECT_EQ(copy.value(), QStringLiteral(""));
    // Needed beside the comparison above, because a null QString also equals an empty one.
    EXPECT_FALSE(copy.value().isNull());
    EXPECT_EQ(copy.markedState(), VUKFieldEntry::NotMarked);
    EXPECT_EQ(copy.fieldId(), 0);
    EXPECT_EQ(copy.validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(copy.auditState(), VUKFieldEntry::AuditPass);
    EXPECT_EQ(copy.columnId(), 4);
    EXPECT_EQ(copy.imageColumn(), 3);
    EXPECT_EQ(copy.focusRect(), QRectF(1, 2, 3, 4));
    EXPECT_TRUE(copy.originalValue().isNull());
    EXPECT_TRUE(copy.toolTip().isNull());
    EXPECT_EQ(copy.coordinate(), QPointF());
    EXPECT_FALSE(copy.useValidationTextCue());

    // A C++ copy is a full duplicate.
    const VUKFieldEntry duplicate = entry;
    EXPECT_EQ(duplicate.value(), QStringLiteral("Smith"));
    EXPECT_EQ(duplicate.fieldId(), 17);

    // The state is kept as a plain number and comes back as it was given.
    entry.setValidationState(5);
    EXPECT_EQ(entry.validationState(), 5);
}

// The previous document's value, one further on; none where there is no
// sensible next value.
TEST(VUKAutoIncrement, NextValues)
{
    // A null QString means no next value. Numerals are read in either case and written in
    // capitals; 4999 still has a successor, while MMMMM, 5000, has none.
    const std::pair<const char *, QString> cases[] = {
        {"41", "42"},
        {"-1", "0"},
        {" 41", "42"}, // white space before a number is read over
        {"41abc", QString()},
        {"9223372036854775806", "9223372036854775807"},
        {"9223372036854775807", QString()}, // no 64-bit successor
        {"9223372036854775808", QString()}, // not a 64-bit number, no numeral
        {"xiv", "XV"},
        {"MMMMCMXCIX", "MMMMM"},
        {"MMMMM", QString()},
        {"Smith", QString()}, // never "I"
        {"IIII", QString()},
    };
    for (const auto &[previous, next] : cases) {
        const QString value = VUKAutoIncrement::nextValue(previous);
        EXPECT_EQ(value, next) << previous;
        // A null and an empty string compare equal, so this line is what tells no value from a
        // blank one.
        EXPECT_EQ(value.isNull(), next.isNull()) << previous;
    }
}

} // namespace
