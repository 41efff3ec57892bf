/*
 * Tests how two keyers' records are paired, compared, edited and saved. A test adds keyed sections
 * to the batches and calls show(), which builds a model that restores the pairing from the
 * document's archive or, failing that, makes it by position. The model keeps one list for A and
 * one for B with equal numbers of sections and rows, and mirrors the pairing into the batch info
 * and the archive. Edits are addressed by flat row, where a section counts as one row and its
 * records follow. Calling show() again stands for the next visit to the document.
 */
#include "VUKKeyerBatches.h"
#include "VUKMatchRecordsModel.h"
#include "VUKMatchedSectionArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Kind = VUKMatchCell::Kind;

// Holds the keyers' batches and the model. Sections are added before show(), and the references
// from listA() and listB() belong to the present model, so they must not be kept across another
// show().
class VUKMatchRecordsModelTest : public testing::Test, public VUKKeyerBatches {
protected:
    void show()
    {
        ASSERT_TRUE(ok()) << "the keyers' batch files could not be made";
        // A new model each time, so nothing held in the old one can reach the next visit.
        m_model = std::make_unique<VUKMatchRecordsModel>();
        m_model->setSources(&batchInfo(), keyerA(), keyerB(), config());
        m_model->displayContent();
    }
    VUKMatchRecordsModel &model() { return *m_model; }
    const VUKMatchList &listA() { return m_model->list(VUKKeyerSide::A); }
    const VUKMatchList &listB() { return m_model->list(VUKKeyerSide::B); }
    QString archivePath() const { return VUKMatchedSectionArchive::pathForDocument(folder(), 1); }
    VUKMatchedSections archived()
    {
        // A failed read gives no value. It is recorded as a failure and turned into an empty list,
        // so that callers fail on their size check and do not dereference nothing.
        const std::optional<VUKMatchedSections> sections = VUKMatchedSectionArchive::read(archivePath());
        EXPECT_TRUE(sections);
        return sections.value_or(VUKMatchedSections());
    }
    // Row counts per section, the same for both lists.
    QList<qsizetype> shape()
    {
        // A section without rows still counts: {0} is one empty section and {} is no section at
        // all.
        QList<qsizetype> counts;
        EXPECT_EQ(listA().size(), listB().size());
        for (qsizetype s = 0; s < listA().size(); ++s) {
            EXPECT_EQ(listA().at(s).rows.size(), listB().at(s).rows.size()) << "section " << s;
            counts.append(listA().at(s).rows.size());
        }
        return counts;
    }
    QString text(const VUKMatchRow &row, const QString &column) { return row.cells.value(column).text; }

    const VUKMatchRecordsModel::Texts texts = VUKMatchRecordsModel::defaultTexts();
    std::unique_ptr<VUKMatchRecordsModel> m_model;
};

TEST_F(VUKMatchRecordsModelTest, PairsByPositionAndGivesTheShortSideNoEntryRows)
{
    // addSection() returns the line ids in the order of the records, so a.at(2) is Brown's.
    const QList<qint64> a
        = addSection(0, 0, {{"Smith", "John", "30"}, {"McDonald", "Mary", "25"}, {"Brown", "Ann", "2"}},
            {{"Document Day", "3"}, {"Document Place", "St.Paul"}});
    const QList<qint64> b = addSection(1, 0, {{"Smyth", "John", "30"}, {"McDonald", "Mary", "25"}});
    show();

    EXPECT_EQ(shape(), QList<qsizetype>({3}));
    const VUKMatchSectionItem &sectionA = listA().at(0);
    EXPECT_EQ(sectionA.sectionId, 0);
    ASSERT_EQ(sectionA.fields.size(), 2);
    EXPECT_EQ(sectionA.fields.at(0).first, QStringLiteral("Document Day"));
    EXPECT_EQ(sectionA.fields.at(1).second.text, QStringLiteral("St.Paul"));
    EXPECT_TRUE(sectionA.headerId);
    EXPECT_TRUE(sectionA.tableId);

    const VUKMatchRow &first = listA().at(0).rows.at(0);
    EXPECT_EQ(first.lineId, a.at(0));
    // Columns that are equal have no entry in the map, so an empty map means that the rows agree.
    ASSERT_EQ(first.differences.keys(), QStringList({"Surname"}));
    EXPECT_EQ(first.differences.value("Surname"), VUKDiffItems({{2, 1, 2, 1}}));
    // One changed letter out of 5 + 4 + 2 keyed gives 1/11.
    EXPECT_FLOAT_EQ(first.threshold, float(1.0 / 11.0)); // "Smith" "John" "30"
    EXPECT_EQ(listB().at(0).rows.at(0).differences, first.differences);

    const VUKMatchRow &same = listA().at(0).rows.at(1);
    EXPECT_TRUE(same.differences.isEmpty());
    EXPECT_EQ(same.threshold, 0.0F);

    // B's third row has only the no-entry text in its head column.
    const VUKMatchRow &noEntry = listB().at(0).rows.at(2);
    EXPECT_FALSE(noEntry.lineId);
    EXPECT_EQ(noEntry.cells.value("Surname"), (VUKMatchCell{Kind::NoEntry, texts.noEntry}));
    // Brown has no partner, so all three columns differ.
    EXPECT_EQ(listA().at(0).rows.at(2).differences.size(), 3);
    EXPECT_TRUE(model().shouldShowMismatchWarning());

    const QList<VUKMatchedSectionPtr> records = batchInfo().arbitrationRecords();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.at(0)->sectionId, 0);
    EXPECT_TRUE(records.at(0)->headerA);
    EXPECT_TRUE(records.at(0)->hasDifferences);
    ASSERT_EQ(records.at(0)->matchedRecords.size(), 3);
    const VUKMatchRecordPair &third = *records.at(0)->matchedRecords.at(2);
    EXPECT_EQ(third.left, a.at(2));
    EXPECT_FALSE(third.right);
    // The gap comes from missing data. Were the flag set, the row would count as one added during
    // arbitration.
    EXPECT_FALSE(third.isRightArbitratorCreated);
    EXPECT_TRUE(third.hasDifferences);
    EXPECT_EQ(records.at(0)->matchedRecords.at(1)->right, b.at(1));
    EXPECT_FALSE(records.at(0)->matchedRecords.at(1)->hasDifferences);
    // Showing the content is enough to write the archive; no edit is needed.
    EXPECT_EQ(archived().size(), 1);
}

TEST_F(VUKMatchRecordsModelTest, MarksAndTheirTextsCountAsEmpty)
{
    // The marks and the plain word Blank stand against empty cells. They keep their own kind and
    // text for display but are compared as empty text.
    addSection(0, 0, {{"#BLANK", "Blank", "#ILLEGIBLE"}});
    addSection(1, 0, {{"", "", ""}});
    show();
    const VUKMatchRow &row = listA().at(0).rows.at(0);
    EXPECT_EQ(row.cells.value("Surname"), (VUKMatchCell{Kind::Blank, texts.blank}));
    EXPECT_EQ(row.cells.value("Age"), (VUKMatchCell{Kind::Illegible, texts.illegible}));
    EXPECT_TRUE(row.differences.isEmpty());
    EXPECT_EQ(row.threshold, 0.0F); // both sides empty: 0, not 0/0
}

TEST_F(VUKMatchRecordsModelTest, AnEmptySideTakesTheOtherSidesRatio)
{
    // The other two columns are empty on both sides and add nothing to either count, so Ann's
    // three letters alone decide the ratio.
    addSection(0, 0, {{"", "Ann", ""}});
    addSection(1, 0, {{"", "", ""}});
    show();
    // Only A has text: all of it is removed, ratio 1; B's ratio is 0, not NaN.
    EXPECT_EQ(listA().at(0).rows.at(0).threshold, 1.0F);
}

TEST_F(VUKMatchRecordsModelTest, WarnsOnlyAboveAQuarter)
{
    // One letter in four is exactly 0.25, a value that float holds without rounding, so the
    // comparison shows that the limit itself does not warn.
    addSection(0, 0, {{"abcd"}});
    addSection(1, 0, {{"abcx"}});
    show();
    EXPECT_EQ(listA().at(0).rows.at(0).threshold, 0.25F);
    EXPECT_FALSE(model().shouldShowMismatchWarning());

    // One letter in three is above the limit. The section is keyed after show() has saved the
    // matching, so reset() must go back to the keyers' data; restoring the archive would miss it.
    addSection(0, 1, {{"abc"}});
    addSection(1, 1, {{"abx"}});
    model().reset();
    EXPECT_TRUE(model().shouldShowMismatchWarning());
}

TEST_F(VUKMatchRecordsModelTest, KeyersWithoutSectionsGiveEmptyListsAndAnEmptyArchive)
{
    show();
    EXPECT_TRUE(listA().isEmpty());
    EXPECT_TRUE(listB().isEmpty());
    // The file must exist although it is empty, so that a document without sections also has a
    // saved matching.
    EXPECT_TRUE(QFileInfo::exists(archivePath()));
    EXPECT_TRUE(archived().isEmpty());
    EXPECT_FALSE(model().shouldShowMismatchWarning());
}

TEST_F(VUKMatchRecordsModelTest, TheShorterListGetsFillerSections)
{
    addSection(0, 0, {{"Smith"}});
    addSection(0, 1, {{"Brown"}}, {}, false);
    addSection(1, 0, {{"Smith"}});
    show();
    // The filler is given as many rows as A's section, so a flat row means the same place in both
    // lists.
    EXPECT_EQ(shape(), QList<qsizetype>({1, 1}));
    EXPECT_TRUE(listB().at(1).isFiller);
    // A's second section has no header table.
    EXPECT_FALSE(listA().at(1).headerId);
    EXPECT_TRUE(listA().at(1).fields.isEmpty());
    const QList<VUKMatchedSectionPtr> records = batchInfo().arbitrationRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_FALSE(records.at(1)->headerA);
    // A section without a header is still a keyed one and must not be taken for one created during
    // arbitration.
    EXPECT_FALSE(records.at(1)->arbitratorACreated);
}

TEST_F(VUKMatchRecordsModelTest, ASavedMatchingIsRestoredWithAddedRowsAndMissingLines)
{
    const QList<qint64> a = addSection(0, 0, {{"Smith"}, {"Brown"}});
    const QList<qint64> b = addSection(1, 0, {{"Smith"}, {"Browne"}});
    show();
    // Pushes Browne down one place. The pairs are now Smith with Smith, Brown with the added row,
    // and a no-entry row with Browne.
    model().addRecord(VUKKeyerSide::B, 1); // after B's first row
    ASSERT_EQ(shape(), QList<qsizetype>({3}));
    EXPECT_TRUE(listB().at(0).rows.at(1).userCreated);

    // The archive, not the keyers' data, decides the pairing on the next visit.
    show();
    // Pairing by position alone would give two rows, so the third shows that the saved matching
    // was used.
    ASSERT_EQ(shape(), QList<qsizetype>({3}));
    EXPECT_EQ(listB().at(0).rows.at(1).cells.value("Surname").kind, Kind::UserAdded);
    EXPECT_EQ(listA().at(0).rows.at(1).lineId, a.at(1));
    EXPECT_EQ(text(listB().at(0).rows.at(2), "Surname"), QStringLiteral("Browne"));
    const VUKMatchRecordPair &added = *batchInfo().arbitrationRecords().at(0)->matchedRecords.at(1);
    // The flag together with the missing id identifies an added row. A missing id without the flag
    // means that there is no entry.
    EXPECT_TRUE(added.isRightArbitratorCreated);
    EXPECT_FALSE(added.right);

    // A line that no longer exists shows as a no-entry row; where both sides
    // are no-entry rows the pair goes.
    keyerA()->deleteDetailWithTableId(*listA().at(0).tableId, 0, a.at(0));
    show();
    EXPECT_EQ(listA().at(0).rows.at(0).cells.value("Surname").kind, Kind::NoEntry);
    // The first pair still has B's Smith, so it stays although A's line is gone.
    EXPECT_EQ(shape(), QList<qsizetype>({3}));

    // Once B's last line goes as well, the last pair has no side left: it
    // leaves the lists and the matched sections.
    keyerB()->deleteDetailWithTableId(*listB().at(0).tableId, 1, b.at(1));
    show();
    EXPECT_EQ(shape(), QList<qsizetype>({2}));
    EXPECT_EQ(batchInfo().arbitrationRecords().at(0)->matchedRecords.size(), 2);
}

TEST_F(VUKMatchRecordsModelTest, ADamagedArchiveIsRebuiltFromTheKeyersData)
{
    addSection(0, 0, {{"Smith"}});
    addSection(1, 0, {{"Smith"}});
    // Written before the first show(), so that the model meets the damaged file when it looks for
    // a saved matching.
    QFile file(archivePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bplist00 damaged");
    file.close();
    show();
    // The read error stays available after the lists have been rebuilt.
    EXPECT_EQ(model().lastReadError().code(), VUKMatchedSectionArchive::Malformed);
    EXPECT_EQ(shape(), QList<qsizetype>({1}));
    EXPECT_EQ(archived().size(), 1); // written anew
}

TEST_F(VUKMatchRecordsModelTest, AnUnwritableFolderKeepsTheMatchingInMemory)
{
    addSection(0, 0, {{"Smith"}});
    addSection(1, 0, {{"Smyth"}});
    // This folder does not exist, so the archive cannot be written there; the lists and the
    // records in the batch info must be complete all the same.
    batchInfo().setFilePath(folder() + QStringLiteral("/missing"));
    show();
    EXPECT_EQ(model().lastWriteError().code(), VUKMatchedSectionArchive::WriteFailed);
    EXPECT_EQ(batchInfo().arbitrationRecords().size(), 1);
    EXPECT_EQ(shape(), QList<qsizetype>({1}));
}

TEST_F(VUKMatchRecordsModelTest, ASetWithoutABatchFolderWritesNothing)
{
    addSection(0, 0, {{"Smith"}});
    addSection(1, 0, {{"Smith"}});
    batchInfo().setFilePath(QString());
    show();
    EXPECT_EQ(model().lastWriteError().code(), VUKMatchedSectionArchive::WriteFailed);
    // A missing folder must not lead to a file at a path made from nothing.
    EXPECT_FALSE(QFile::exists(VUKMatchedSectionArchive::pathForDocument(QString(), 1)));
    EXPECT_EQ(shape(), QList<qsizetype>({1}));
}

TEST_F(VUKMatchRecordsModelTest, AddingARecordToAnEmptyListAddsASectionToBoth)
{
    show();
    QSignalSpy changed(&model(), &VUKMatchRecordsModel::listsChanged);
    // With no section to hold a record, the call creates an empty section on both sides and no
    // record. Where sections exist, the same call without a selection adds nothing, as the edit
    // table shows.
    model().addRecord(VUKKeyerSide::A, VUKMatchRecordsModel::NoRow);
    // One signal covers the change to both lists.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(shape(), QList<qsizetype>({0}));
    EXPECT_TRUE(listA().at(0).userCreated);
    EXPECT_TRUE(listB().at(0).userCreated);
    EXPECT_EQ(model().selectedRow(), 0);
    const VUKMatchedSections saved = archived();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.at(0)->arbitratorACreated && saved.at(0)->arbitratorBCreated);
    // No keyed section stands behind it, so it has no id of its own to save.
    EXPECT_EQ(saved.at(0)->sectionId, -1);
}

// Two sections of three and one records on both sides; flat rows:
// 0 section 0, 1-3 its records, 4 section 1, 5 its record.
struct EditCase {
    const char *fault;
    std::function<void(VUKMatchRecordsModel &)> edit;
    QList<qsizetype> shape;
    // The flat row selected afterwards, counted in the new shape: in {2, 1, 1} the second section
    // is row 3.
    qint64 selected;
    // The surnames of A's rows by section after the edit ("-" for no entry,
    // "+" for an added row).
    QList<QStringList> surnamesA;
    // Whether the edit ran the update cycle, which rewrites the archive.
    bool saves = true;
};

// Makes gtest name the case in its output, as it could not print the function meaningfully.
void PrintTo(const EditCase &c, std::ostream *out)
{
    *out << c.fault;
}

// The base fixture is already a gtest test, so the parameter comes in through WithParamInterface.
class VUKMatchEditTest : public VUKMatchRecordsModelTest, public testing::WithParamInterface<EditCase> { };

QStringList surnames(const VUKMatchSectionItem &section)
{
    QStringList names;
    for (const VUKMatchRow &row : section.rows) {
        const VUKMatchCell cell = row.cells.value("Surname");
        names.append(cell.kind == Kind::NoEntry ? "-" : cell.kind == Kind::UserAdded ? "+" : cell.text);
    }
    return names;
}

TEST_P(VUKMatchEditTest, EditsRepairAndSave)
{
    addSection(0, 0, {{"a1"}, {"a2"}, {"a3"}});
    addSection(0, 1, {{"a4"}});
    addSection(1, 0, {{"b1"}, {"b2"}, {"b3"}});
    addSection(1, 1, {{"b4"}});
    show();
    // show() has just written this file. Without it, a file found after the edit can only come
    // from the edit.
    QFile::remove(archivePath());
    const EditCase &c = GetParam();
    c.edit(model());
    // The shape also tells whether one side or both moved. Moving section 1 up gives {2, 2}, as A
    // and B both hand over their last row. Moving a4 up alone gives {4, 1}: b4 stays behind in
    // section 1, facing a no-entry row.
    EXPECT_EQ(shape(), c.shape) << c.fault;
    EXPECT_EQ(model().selectedRow(), c.selected) << c.fault;
    QList<QStringList> names;
    for (const VUKMatchSectionItem &section : listA())
        names.append(surnames(section));
    EXPECT_EQ(names, c.surnamesA) << c.fault;
    // Every edit rewrites the archive with the new pairing.
    if (!c.saves) {
        EXPECT_FALSE(QFile::exists(archivePath()));
        return;
    }
    const VUKMatchedSections saved = archived();
    // Must stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(saved.size(), c.shape.size());
    for (qsizetype s = 0; s < saved.size(); ++s)
        EXPECT_EQ(saved.at(s)->matchedRecords.size(), c.shape.at(s));
}

using M = VUKMatchRecordsModel;
const VUKKeyerSide A = VUKKeyerSide::A;
const VUKKeyerSide B = VUKKeyerSide::B;

// Removing or shifting a record affects one side, and the gap is filled with a no-entry row.
// Removing a1 moves a2 and a3 up, so A ends in "-" opposite b3. Removing b4 leaves the pair in
// place because a4 is still there, and the selection goes to the section. Adding a section at row
// 2 splits after a2, so a3 starts the new one at flat row 3. Refusing to remove the first section
// still rewrites the archive; the case that adds nothing is the one that does not save.
INSTANTIATE_TEST_SUITE_P(Operations, VUKMatchEditTest,
    testing::Values(EditCase{"add section after a section", [](M &m) { m.addSection(A, 0); }, {3, 0, 1}, 4,
                        {{"a1", "a2", "a3"}, {}, {"a4"}}},
        EditCase{"add section splits at a row", [](M &m) { m.addSection(A, 2); }, {2, 1, 1}, 3,
            {{"a1", "a2"}, {"a3"}, {"a4"}}},
        EditCase{"add section without a selection appends", [](M &m) { m.addSection(B, M::NoRow); }, {3, 1, 0}, 6,
            {{"a1", "a2", "a3"}, {"a4"}, {}}},
        EditCase{"add record on a section comes first", [](M &m) { m.addRecord(A, 0); }, {4, 1}, 1,
            {{"+", "a1", "a2", "a3"}, {"a4"}}},
        EditCase{
            "add record after a row", [](M &m) { m.addRecord(A, 3); }, {4, 1}, 4, {{"a1", "a2", "a3", "+"}, {"a4"}}},
        EditCase{"add record to B leaves A a no-entry row", [](M &m) { m.addRecord(B, 5); }, {3, 2}, 6,
            {{"a1", "a2", "a3"}, {"a4", "-"}}},
        EditCase{"add record without a selection adds nothing", [](M &m) { m.addRecord(A, M::NoRow); }, {3, 1},
            M::NoRow, {{"a1", "a2", "a3"}, {"a4"}}, false},
        EditCase{"remove a section gives its rows to the previous", [](M &m) { m.remove(A, 4); }, {4}, 4,
            {{"a1", "a2", "a3", "a4"}}},
        EditCase{"remove the first section is refused", [](M &m) { m.remove(A, 0); }, {3, 1}, 0,
            {{"a1", "a2", "a3"}, {"a4"}}},
        EditCase{"remove a row selects the following row", [](M &m) { m.remove(A, 1); }, {3, 1}, 1,
            {{"a2", "a3", "-"}, {"a4"}}},
        EditCase{"remove the last row selects the previous row", [](M &m) { m.remove(A, 3); }, {3, 1}, 2,
            {{"a1", "a2", "-"}, {"a4"}}},
        EditCase{"remove the only row selects its section", [](M &m) { m.remove(B, 5); }, {3, 1}, 4,
            {{"a1", "a2", "a3"}, {"a4"}}},
        EditCase{"move up a section takes the previous section's last row", [](M &m) { m.moveUp(A, 4); }, {2, 2}, 3,
            {{"a1", "a2"}, {"a3", "a4"}}},
        EditCase{"move up the first row of a section joins the previous section", [](M &m) { m.moveUp(A, 5); }, {4, 1},
            4, {{"a1", "a2", "a3", "a4"}, {"-"}}},
        EditCase{"move up a row swaps it with the row above", [](M &m) { m.moveUp(A, 2); }, {3, 1}, 1,
            {{"a2", "a1", "a3"}, {"a4"}}},
        EditCase{"move down a section gives its first row to the previous", [](M &m) { m.moveDown(A, 4); }, {4, 0}, 5,
            {{"a1", "a2", "a3", "a4"}, {}}},
        EditCase{"move down the last row of a section starts the next", [](M &m) { m.moveDown(A, 3); }, {3, 2}, 4,
            {{"a1", "a2", "-"}, {"a3", "a4"}}},
        EditCase{"move down a row swaps it with the row below", [](M &m) { m.moveDown(A, 1); }, {3, 1}, 2,
            {{"a2", "a1", "a3"}, {"a4"}}}));

TEST_F(VUKMatchRecordsModelTest, MovingAnEmptySectionSwapsItWithItsNeighbour)
{
    addSection(0, 0, {{"a1"}});
    addSection(0, 1, {{"a2"}});
    addSection(1, 0, {{"b1"}});
    addSection(1, 1, {{"b2"}});
    show();
    model().moveUp(A, 2); // section 1 takes a1 from section 0
    ASSERT_EQ(shape(), QList<qsizetype>({0, 2}));
    // The first section is row 0 and has no records left, so the second one is now row 1.
    EXPECT_EQ(model().selectedRow(), 1);

    // Section 0 is empty now: moving section 1 up hands it the rows and swaps.
    model().moveUp(A, 1);
    // The selection follows the section that was moved, not its old place.
    EXPECT_EQ(model().selectedRow(), 0);
    EXPECT_EQ(listA().at(0).sectionId, 1);
    EXPECT_EQ(listB().at(0).sectionId, 1);
    // The records stay in second place while the sections change around them: section 0 is now
    // second and holds a1 and a2.
    EXPECT_EQ(surnames(listA().at(1)), QStringList({"a1", "a2"}));

    // Moving the empty section down takes the next section's rows and swaps.
    model().moveDown(B, 0);
    // Undoes the swap, this time from B's side; section moves act on both lists whichever side
    // asks.
    EXPECT_EQ(model().selectedRow(), 1);
    EXPECT_EQ(listA().at(0).sectionId, 0);
    EXPECT_EQ(surnames(listA().at(1)), QStringList({"a1", "a2"}));
    // The matched sections in the batch info must be reordered along with the lists.
    EXPECT_EQ(batchInfo().arbitrationRecords().at(1)->sectionId, 1);
}

} // namespace
