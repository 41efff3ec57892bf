/*
 * Tests the tree model behind one keyer's list, using sections built by hand in place of matched
 * data. Sections are the top-level rows and their lines are the children; column 0 carries the
 * section title, column 1 the line label, and the record columns follow. The tests hand sections
 * over with setSections() and then read titles, labels, colours and headers through the ordinary
 * model interface. The remaining tests cover the flat row numbers, which count a section and then
 * its lines from top to bottom, and the rules for offering moves and removal.
 */
#include "VUKKeyerBatches.h"
#include "VUKKeyerListModel.h"
#include "VUKMatchRecordsModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>

#include <gtest/gtest.h>

namespace {

// A line with a single Surname cell. The line id is 1 for all such rows, so tests tell them apart
// by their text; the difference item merely makes the row count as differing.
VUKMatchRow keyed(const QString &surname, bool differs = false)
{
    VUKMatchRow row;
    row.lineId = 1;
    row.cells.insert(QStringLiteral("Surname"), {VUKMatchCell::Kind::Keyed, surname});
    if (differs)
        row.differences.insert(QStringLiteral("Surname"), {{0, 1, 0, 1}});
    return row;
}

VUKMatchSectionItem stored(qint64 sectionId, const QList<VUKMatchRow> &rows)
{
    VUKMatchSectionItem section;
    section.sectionId = sectionId;
    section.rows = rows;
    return section;
}

class VUKKeyerListModelTest : public testing::Test, public VUKKeyerBatches {
protected:
    VUKKeyerListModelTest()
    {
        // This keyed section gives the batch some data; the tests show the sections passed to
        // setSections() instead.
        addSection(0, 0, {{"Smith", "John", "30"}});
        m_model.setSources(&batchInfo(), keyerA(), config());
    }
    VUKKeyerListModel m_model;
    // Declared after the model it watches, so it is created later and destroyed first. It follows
    // the model's signals, and in fatal mode a broken model rule ends the program at once.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(VUKKeyerListModelTest, TitlesSectionsAndLabelsLines)
{
    // Keeps its default section id, as an added section has no keyed one behind it. The row itself
    // is not marked as added, so the star in its label comes from the section.
    VUKMatchSectionItem added;
    added.userCreated = true;
    added.rows = {keyed("Ann")};
    VUKMatchSectionItem first = stored(0, {keyed("a"), keyed("b", true), keyed("c")});
    first.fields = {
        {"Document Day", {VUKMatchCell::Kind::Keyed, "3"}}, {"Document Place", {VUKMatchCell::Kind::Keyed, "St.Paul"}}};
    m_model.setSections({first, stored(1, {keyed("d")}), added});

    // The field values are joined with a comma inside the brackets; a section without fields gets
    // no brackets.
    EXPECT_EQ(m_model.titleOfSection(0), QStringLiteral("Section 1 ( 3, St.Paul)"));
    EXPECT_EQ(m_model.titleOfSection(1), QStringLiteral("Section 2"));
    EXPECT_EQ(m_model.data(m_model.index(0, 0)).toString(), m_model.titleOfSection(0));
    // The same values as in the title, but as separate strings.
    EXPECT_EQ(m_model.data(m_model.index(0, 0), VUKKeyerListModel::GroupFieldsRole).toStringList(),
        QStringList({"3", "St.Paul"}));
    const QModelIndex section0 = m_model.index(0, 0);
    QStringList labels;
    for (int r = 0; r < 3; ++r)
        labels.append(m_model.data(m_model.index(r, 1, section0)).toString());
    EXPECT_EQ(labels, QStringList({"1", "2", "3"}));
    // Numbering starts again at 1 in each section.
    EXPECT_EQ(m_model.data(m_model.index(0, 1, m_model.index(1, 0))).toString(), QStringLiteral("1"));
    EXPECT_EQ(m_model.data(m_model.index(0, 1, m_model.index(2, 0))).toString(), QStringLiteral("* 1"));

    // Only the line that differs is red.
    EXPECT_EQ(m_model.data(m_model.index(1, 1, section0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    // An invalid value leaves the colour to the view.
    EXPECT_FALSE(m_model.data(m_model.index(0, 1, section0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(m_model.data(m_model.index(1, 2, section0)).toString(), QStringLiteral("b"));
}

TEST_F(VUKKeyerListModelTest, ColumnsComeFromTheRecordTableAndAreNeverRemoved)
{
    m_model.setSections({stored(0, {keyed("a")})});
    EXPECT_EQ(m_model.identifiers(), VUKKeyerBatches::DefaultColumns);
    // Two columns for title and label plus three for the record, so record columns start at index
    // 2.
    EXPECT_EQ(m_model.columnCount(), 5);
    EXPECT_EQ(m_model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Line"));
    // The configuration's header text, not the column's own.
    EXPECT_EQ(m_model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Surname name"));

    // A document whose record table has no columns: one place-holder, and the
    // columns already made stay, headed "---".
    batchInfo().setCurrentDocIndex(2);
    // The columns are read again when sections are set, so the document must be changed before
    // this call.
    m_model.setSections({});
    EXPECT_EQ(m_model.identifiers(), QStringList({"placeholder"}));
    EXPECT_EQ(m_model.columnCount(), 5);
    EXPECT_EQ(m_model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("---"));
}

TEST_F(VUKKeyerListModelTest, FlatRowsMapToIndexes)
{
    // The flat rows are 0 for the first section, 1 and 2 for its lines, 3 for the second section
    // and 4 for its line. The loop goes from number to index and back for all five.
    m_model.setSections({stored(0, {keyed("a"), keyed("b")}), stored(1, {keyed("c")})});
    for (qint64 row = 0; row < 5; ++row)
        EXPECT_EQ(m_model.flatRow(m_model.indexOfFlatRow(row)), row);
    EXPECT_EQ(m_model.indexOfFlatRow(3), m_model.index(1, 0));
    // Row 5 is one past the end. Both directions have an answer for nothing: an invalid index
    // here, NoRow below.
    EXPECT_FALSE(m_model.indexOfFlatRow(5).isValid());
    EXPECT_EQ(m_model.flatRow({}), VUKMatchRecordsModel::NoRow);
}

TEST_F(VUKKeyerListModelTest, MovesAndRemovalsAreOfferedByTheRules)
{
    // Flat rows: 0 section 0, 1-2 its lines, 3 section 1 (empty).
    m_model.setSections({stored(0, {keyed("a"), keyed("b")}), stored(1, {})});
    struct Rule {
        qint64 row;
        bool up, down, remove;
    };
    // A section with lines moves down by giving its first line to the section before it, which the
    // first section does not have. The first line cannot go up for the same reason, and an empty
    // last section has nothing below it to take. Removing the first section is not offered, as its
    // lines would have no section to go to.
    const Rule rules[] = {
        {0, false, false, false}, // the first section, with lines
        {1, false, true, true}, // the very first line
        {2, true, true, true},
        {3, true, false, true}, // the last section, without lines
        {VUKMatchRecordsModel::NoRow, false, false, false},
    };
    for (const Rule &rule : rules) {
        EXPECT_EQ(m_model.isMoveUpPossible(rule.row), rule.up) << rule.row;
        EXPECT_EQ(m_model.isMoveDownPossible(rule.row), rule.down) << rule.row;
        EXPECT_EQ(m_model.isRemovePossible(rule.row), rule.remove) << rule.row;
    }
    // The flat rows are now 0 for the empty section, 1 for the next section and 2 for its line.
    // Being empty, the first section can go down, in contrast to the one with lines above.
    m_model.setSections({stored(0, {}), stored(1, {keyed("a")})});
    EXPECT_TRUE(m_model.isMoveDownPossible(0)); // the first section, without lines
    EXPECT_FALSE(m_model.isMoveDownPossible(2)); // the very last line
}

} // namespace
