/*
 * Exercises VUKArbitrateRecordsModel, which compares the values two keyers entered for a document,
 * fills in what they agree on and lets an arbitrator settle the rest. Apart from the two static
 * value comparisons, each test builds a Desk, adjusts its configuration and matched sections, and
 * only then asks for the model and reloads it. After that the order is to select a record, then a
 * cell, then issue a command, because rows() shows the selected record and most commands act on
 * the selected cell. Results are checked both in the model's rows and in the arbitrator's file as
 * read back after saving. RuleDesk packs the same sequence into its constructor for the validation
 * tests.
 */
#include "VUKArbitrateRecordsModel.h"
#include "VUKArbitrationDesk.h"
#include "VUKBundle.h"
#include "VUKCConfigRow.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKLine.h"
#include "VUKStringFormat.h"
#include "VUKTable.h"

#include <gtest/gtest.h>

namespace {

using Row = VUKArbitrationGridRow;

// Ties one model to the desk's batch, keyers, arbitrator and configuration, so a test can reach
// both the model and the data behind it through a single object.
struct Desk : VUKArbitrationDesk {
    using VUKArbitrationDesk::VUKArbitrationDesk;
    VUKArbitrateRecordsModel &model()
    {
        // The model is built on first use, which leaves a test free to change the configuration,
        // the document type or the sections beforehand. Later calls return the same instance, so
        // its selection and loaded records carry over from one call to the next.
        if (!m_model)
            m_model = std::make_unique<VUKArbitrateRecordsModel>(
                batchInfo(), arbitrator(), *keyerA(), *keyerB(), *config());
        return *m_model;
    }
    // The arbitrator's stored value of a record's column, read back from the
    // saved file.
    QString storedValue(qint64 record, qint64 column)
    {
        const VUKArbitrationRecordItem *item = model().record(record);
        const auto saved = savedArbitrator();
        if (!item || !saved)
            return QStringLiteral("<none>");
        // The column is located through the line's own table, so the same helper works for any
        // record. The line must already exist in the saved file, because the table lookup is
        // dereferenced directly.
        const qint64 table = saved->tableForLineId(item->pair->arbiterLineID)->tableId();
        return saved->fieldValueWithFieldId(saved->fieldIdForLineId(item->pair->arbiterLineID, table, column));
    }

private:
    // Declared in the derived struct, so it is destroyed before the base desk whose batch, keyers
    // and arbitrator were handed to the model's constructor.
    std::unique_ptr<VUKArbitrateRecordsModel> m_model;
};

// A keyer field stored beside the arbitrator's field (name "<data>_Keyer<r>").
VUKFieldPtr keyerField(VUKDataManager &manager, qint64 lineId, const QString &name)
{
    // A line that is not found is treated as one without fields, so the caller gets nullptr both
    // for a missing line and for a line with no column of that name.
    const VUKLinePtr line = manager.lineWithLineId(lineId);
    for (const VUKFieldPtr &field : line ? line->fields() : VUKFieldList())
        if (const auto column = field->expectedColumn(); column && column->dataPropertyName() == name)
            return field;
    return nullptr;
}

TEST(VUKArbitrationPrefill, ChoosesBetweenAgreeingValues)
{
    // The chosen value matters only where agree is true; the rows that disagree leave it empty and
    // it is not checked.
    struct Case {
        const char *why;
        QString a, b;
        bool agree;
        QString chosen;
    };
    // The rows follow the order of the tie-breaks. McDonald has two capitals against one in
    // Mcdonald, so it wins from either side; St.Paul and St Paul tie on capitals and are split by
    // the dot. In the "St. Paul" row the dot counts as a space, giving two spaces against one, so
    // the values do not agree at all.
    const Case cases[] = {
        {"';' is compared as a letter", QStringLiteral("Smith;John"), QStringLiteral("smith john"), false, {}},
        {"more capitals win", QStringLiteral("McDonald"), QStringLiteral("Mcdonald"), true, QStringLiteral("McDonald")},
        {"B's capitals win", QStringLiteral("Mcdonald"), QStringLiteral("McDonald"), true, QStringLiteral("McDonald")},
        {"fewer dots win", QStringLiteral("St.Paul"), QStringLiteral("St Paul"), true, QStringLiteral("St Paul")},
        {"less white space wins", QStringLiteral("Ann "), QStringLiteral("Ann"), true, QStringLiteral("Ann")},
        {"A keeps a full tie", QStringLiteral("Ann-Marie"), QStringLiteral("Ann Marie"), true,
            QStringLiteral("Ann-Marie")},
        {"a dot beside a space is a second space", QStringLiteral("St. Paul"), QStringLiteral("St Paul"), false, {}},
        {"identical values", QStringLiteral("Ann"), QStringLiteral("Ann"), true, QStringLiteral("Ann")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(VUKArbitrateRecordsModel::keyersAgree(c.a, c.b), c.agree);
        // A choice is only asked for after the values have been found to agree, which is the order
        // a caller has to keep as well.
        if (c.agree) {
            EXPECT_EQ(VUKArbitrateRecordsModel::chooseAgreedValue(c.a, c.b), c.chosen);
        }
    }
}

// Covers the three numberings that must stay in step: the record number across all sections, the
// row in the displayed list, and the line index within a section.
TEST(VUKArbitrationList, TitlesProgressAndRecordMapping)
{
    Desk desk;
    // Both keyers get the same three records in both sections, so differences play no part and
    // only counting is tested. With one header pair per section the records are 0 to 3 and 4 to 7.
    const QList<QStringList> three = {{"Smith", "Ann", "4"}, {"Brown", "Tom", "7"}, {"Gray", "Eve", "9"}};
    desk.addMatchedSection(0, three, three);
    desk.addMatchedSection(1, three, three);
    ASSERT_TRUE(desk.ok());
    VUKArbitrateRecordsModel &model = desk.model();

    EXPECT_EQ(model.beginReload(), 6); // header pairs are not counted
    QList<qint64> progress;
    // The build runs in steps so that a caller can report progress in between. The call that
    // returns false adds no entry, and finishReload must follow once the steps have run out.
    while (model.reloadStep())
        progress.append(model.reloadProgress());
    model.finishReload();
    // A section's start (0), then one step per detail pair.
    EXPECT_EQ(progress, (QList<qint64>{0, 1, 2, 3, 0, 1, 2, 3}));

    ASSERT_EQ(model.sections().size(), 2);
    // Section titles count from one, so the section at index 1 is shown as number 2. The expected
    // text comes from the same bundle entry, which keeps the test independent of the wording.
    const QString section2 = VUKBundle::text("Section").replace(QStringLiteral("%d"), QStringLiteral("2"));
    EXPECT_EQ(model.sections().at(1).title, section2);
    for (const VUKArbitrationSectionItem &section : model.sections()) {
        QStringList titles;
        for (const VUKArbitrationRecordItem &item : section.records)
            titles.append(item.title);
        // The header pair is listed first under an ellipsis, and numbering of the detail records
        // starts again at 001 in each section.
        EXPECT_EQ(titles, (QStringList{QString(QChar(0x2026)), "001", "002", "003"}));
    }
    ASSERT_TRUE(model.selectRecord(6)); // second group's "002"
    EXPECT_EQ(model.record(6)->title, QStringLiteral("002"));
    EXPECT_EQ(model.currentSection(), 1);
    // The list also has a row for each section title. Record 6 has two titles and six earlier
    // records above it, so it sits in row 8.
    EXPECT_EQ(model.listRowForRecord(6), 8);
    EXPECT_EQ(model.lineIndexForFieldIndex(0, 6, false), 1);
    EXPECT_EQ(model.lineIndexForFieldIndex(3, 4, true), 3);
    // Records run from 0 to 7, so 8 is one past the end and is refused.
    EXPECT_FALSE(model.selectRecord(8));
}

TEST(VUKArbitrationList, TenthRecordMapsToLineNine)
{
    Desk desk;
    QList<QStringList> records;
    for (int i = 0; i < 10; ++i)
        records.append({QStringLiteral("N%1").arg(i), "A", "1"});
    desk.addMatchedSection(0, records, records);
    desk.model().reload();
    // The title is "00" in front of the number, not padding to three digits, so the tenth record
    // has four characters. Its line index is still 10 - 1 = 9.
    EXPECT_EQ(desk.model().record(10)->title, QStringLiteral("0010"));
    EXPECT_EQ(desk.model().lineIndexForFieldIndex(0, 10, false), 9);
}

TEST(VUKArbitrationList, NoMatchedSectionsEndsTheDocumentAtOnce)
{
    Desk desk;
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    EXPECT_EQ(model.recordCount(), 0);
    EXPECT_FALSE(model.hasSelection());
    // With no records there is nothing further to move to, so the empty state counts as being at
    // the last record. That lets navigateNext go straight on to completing the document.
    EXPECT_TRUE(model.isLastSelectedRecord());
    EXPECT_TRUE(model.rows().isEmpty());
    EXPECT_EQ(model.navigateToInvalidCell(1).noticeKey, QStringLiteral("ReachedEnd"));
    EXPECT_EQ(model.navigateNext(), VUKArbitrateRecordsModel::NextStep::NextDocument);
    EXPECT_TRUE(desk.savedArbitrator()->isDocumentComplete(1));
}

TEST(VUKArbitrationList, MissingArbitratorTablesListNothingToDecide)
{
    // The arbitrator's document has a form type the configuration does not
    // know: bringing it in line makes no tables, so the section has neither
    // a header pair nor detail pairs to decide, and nothing is written.
    Desk desk;
    desk.addMatchedSection(0, {{"Jon", "Ann", "4"}}, {{"John", "Ann", "4"}});
    // The type is changed before the first call to model(), so the build already meets a document
    // without usable tables.
    desk.arbitrator().setDocType(QStringLiteral("Unknown"), 1);
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    // The section itself is still listed although it has no records, so code that walks the
    // sections must accept an empty record list.
    ASSERT_EQ(model.sections().size(), 1);
    EXPECT_EQ(model.recordCount(), 0);
    EXPECT_FALSE(model.hasSelection());
    EXPECT_TRUE(model.rows().isEmpty());
    EXPECT_FALSE(model.completenessFailure());
    EXPECT_EQ(model.navigateToInvalidCell(1).noticeKey, QStringLiteral("ReachedEnd"));
    EXPECT_EQ(model.navigateNext(), VUKArbitrateRecordsModel::NextStep::NextDocument);
    const auto saved = desk.savedArbitrator();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->isDocumentComplete(1));
    // Completing the document must not create lines on the way: the saved file is marked complete
    // while both its line lists stay empty.
    EXPECT_TRUE(saved->detailLinesWithDocIndex(1).isEmpty());
    EXPECT_TRUE(saved->headerLinesWithDocIndex(1).isEmpty());
}

TEST(VUKArbitrationPrefill, StoresAgreedValuesMarksAndKeepsEarlierDecisions)
{
    Desk desk;
    // In record 1 the surname agrees, the second column is marked blank by A and left empty by B,
    // and the third differs because of the semicolon. In record 2 the first two columns agree
    // apart from a dot and a trailing space, and the ages 7 and 8 differ.
    desk.addMatchedSection(0, {{"McDonald", "#BLANK", "Smith;John"}, {"St.Paul", "Ann", "7"}},
        {{"Mcdonald", "", "smith john"}, {"St Paul", "Ann ", "8"}},
        {{"Document Day", "3"}, {"Document Place", "Leeds"}}, {{"Document Day", "3"}, {"Document Place", "Leeds"}});
    desk.model().reload();
    EXPECT_EQ(desk.storedValue(1, 0), QStringLiteral("McDonald"));
    EXPECT_EQ(desk.storedValue(1, 2), QString()) << "keyers differ: nothing pre-filled";
    EXPECT_EQ(desk.storedValue(2, 0), QStringLiteral("St Paul"));
    EXPECT_EQ(desk.storedValue(2, 1), QStringLiteral("Ann"));

    // Blank against an empty unmarked field agrees; the marks are not equal,
    // so the agreed mark is none.
    desk.model().selectRecord(1);
    const Row &given = desk.model().rows().at(1);
    EXPECT_FALSE(given.keyersDisagree);
    EXPECT_EQ(given.arbitrator.markedState(), 0);
    // The header pair's fields sit on one line per header field, column 1.
    desk.model().selectRecord(0);
    // The header record shows four rows, of which Document Place is the last. Its value Leeds is
    // the same for both keyers and so is pre-filled like a detail value.
    ASSERT_EQ(desk.model().rows().size(), 4);
    EXPECT_EQ(desk.model().rows().at(3).arbitrator.value(), QStringLiteral("Leeds"));
    EXPECT_TRUE(desk.model().isHeaderRecord());

    // A decision survives a rebuild; an emptied value is pre-filled again.
    desk.model().selectRecord(2);
    desk.model().setArbitratorValue(2, QStringLiteral("7"), true);
    // Clearing a value leaves nothing that counts as a decision, so the reload fills in the agreed
    // St Paul again. The 7 in the disagreeing column is kept, since an existing value is not
    // overwritten.
    desk.model().setArbitratorValue(0, QString(), true);
    desk.model().reload();
    EXPECT_EQ(desk.storedValue(2, 2), QStringLiteral("7"));
    EXPECT_EQ(desk.storedValue(2, 0), QStringLiteral("St Paul"));
}

TEST(VUKArbitrationPrefill, MissingRelationDictionaryLeavesTheValueEmpty)
{
    Desk desk;
    const qint64 rowId = desk.config()->configRowIdForDocType(
        VUKKeyerBatches::DocType, VUKCConfigTableTypeTable, 0, VUKCConfigRowTypeColumn);
    // The first column is given a picklist whose dictionary cannot be found. Jon and John do not
    // agree, so no agreed value can hide the outcome: the build has to finish, leave the column
    // empty and record no normalized values.
    desk.config()->setProperty(desk.config()->configRowThowIfNullWithConfigRowId(rowId).get(),
        QStringLiteral("picklist"), {{QStringLiteral("dictionary"), QStringLiteral("NoSuchDictionary")}});
    desk.addMatchedSection(0, {{"Jon", "A", "1"}}, {{"John", "A", "1"}});
    desk.model().reload();
    EXPECT_EQ(desk.storedValue(1, 0), QString());
    EXPECT_TRUE(desk.model().record(1)->pair->normalizedValues.isEmpty());
}

TEST(VUKArbitrationGrid, RowsShowDifferingCharactersAndMissingFields)
{
    Desk desk;
    // Adds a fourth configured column, so the grid must show four rows even though the keyers
    // supplied only three values.
    desk.config()->addConfigRowWithDocType(VUKKeyerBatches::DocType, VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn,
        false, QStringLiteral("Notes"), QStringLiteral("Notes"), {}, {}, 0);
    desk.addMatchedSection(0, {{"Jon Smith", "smith", "4"}}, {{"John Smith", "Smith", "4"}});
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    model.selectRecord(1);
    ASSERT_EQ(model.rows().size(), 4);

    const Row &name = model.rows().at(0);
    EXPECT_TRUE(name.keyersDisagree);
    EXPECT_TRUE(name.arbitrator.validationRequired());
    // Ranges are pairs of start and length. Going from Jon to John only inserts a character, so A
    // has nothing to highlight and B has one character at index 2.
    EXPECT_TRUE(name.redA.isEmpty());
    EXPECT_EQ(name.redB, (QList<VUKArbitrationRange>{{2, 1}})); // B's "h"

    const Row &given = model.rows().at(1);
    EXPECT_FALSE(given.keyersDisagree) << "case is ignored when deciding";
    EXPECT_EQ(given.redA, (QList<VUKArbitrationRange>{{0, 1}})) << "but shown";
    EXPECT_EQ(given.redB, (QList<VUKArbitrationRange>{{0, 1}}));

    const Row &notes = model.rows().at(3);
    EXPECT_TRUE(notes.keyersDisagree) << "a field neither keyer's table has";
    // A field that neither keyer has cannot count as agreement. It starts out invalid and asks for
    // arbitration, so it is not passed over silently.
    EXPECT_EQ(notes.arbitrator.validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(notes.arbitrator.toolTip(), VUKBundle::text("ArbitrationRequired"));
}

// Checks what is stored beside the arbitrator's value: a keyer's own value is kept only where it
// differs from the decision, and the type names the keyer who was followed, or is empty if neither
// was.
TEST(VUKArbitrationDecisions, StoresKeyerValuesAndArbitrationType)
{
    struct Case {
        const char *why;
        QString arbitrator;
        bool keepsA, keepsB;
        QString arbType;
    };
    // The comparison with a keyer is looser than the one between keyers. "J. Smith" counts as A's
    // "J Smith" here, while "St. Paul" and "St Paul" do not agree when two keyers are compared.
    const Case cases[] = {
        {"agrees with A (dots and spaces ignored)", QStringLiteral("J. Smith"), false, true, QStringLiteral("A")},
        {"agrees with B, ignoring case", QStringLiteral("JOHN SMITH"), true, false, QStringLiteral("B")},
        {"agrees with neither", QStringLiteral("Jack Smith"), true, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Desk desk;
        desk.addMatchedSection(0, {{"J Smith", "Ann", "4"}}, {{"John Smith", "Ann", "4"}});
        VUKArbitrateRecordsModel &model = desk.model();
        model.reload();
        model.selectRecord(1);
        EXPECT_EQ(model.setArbitratorValue(0, c.arbitrator, true), VUKArbitrateRecordsModel::EditOutcome::Stored);
        const qint64 lineId = model.record(1)->pair->arbiterLineID;
        const auto saved = desk.savedArbitrator();
        ASSERT_TRUE(saved);
        const VUKFieldPtr a = keyerField(*saved, lineId, QStringLiteral("Surname_KeyerA"));
        const VUKFieldPtr b = keyerField(*saved, lineId, QStringLiteral("Surname_KeyerB"));
        // A missing field and a field with an empty value both count as not kept, so the check
        // does not depend on whether the companion field was created.
        EXPECT_EQ(a && !a->value().isEmpty(), c.keepsA);
        EXPECT_EQ(b && !b->value().isEmpty(), c.keepsB);
        if (c.keepsB) {
            EXPECT_EQ(b->value(), QStringLiteral("John Smith"));
        }
        const qint64 table = saved->tableForLineId(lineId)->tableId();
        EXPECT_EQ(saved->fieldWithFieldId(saved->fieldIdForLineId(lineId, table, 0))->arbType(), c.arbType);
    }
}

TEST(VUKArbitrationDecisions, AcceptMarkAndOverride)
{
    Desk desk;
    desk.addMatchedSection(0, {{"Jon", "#ILLEGIBLE", "4"}}, {{"John", "Ann", "5"}});
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    model.selectRecord(1);
    model.selectCell(0, Row::Arbitrator);

    model.acceptKeyer(Row::KeyerB);
    EXPECT_EQ(model.rows().at(0).arbitrator.value(), QStringLiteral("John"));
    // Accepting a keyer fills the selected row and then moves the selection. The next acceptKeyer
    // therefore works on row 1 without a selectCell in between.
    EXPECT_EQ(model.selectedRow(), 1) << "moves on to the next field needing attention";

    // A's illegible mark is taken with A's (empty) value.
    model.acceptKeyer(Row::KeyerA);
    EXPECT_EQ(model.rows().at(1).arbitrator.markedState(), 2);
    // An empty value is valid once it carries a mark, because the mark itself is the decision.
    EXPECT_EQ(model.rows().at(1).arbitrator.validationState(), VUKFieldEntry::Valid);

    // Marking toggles; an unmarked empty field that needs arbitration is
    // invalid again.
    model.selectCell(1, Row::Arbitrator);
    // The cell already carries mark 2 from keyer A, so setting the same mark again removes it. The
    // row is selected afresh before each markCell because the preceding commands may have moved
    // the selection.
    model.markCell(2);
    EXPECT_EQ(model.rows().at(1).arbitrator.markedState(), 0);
    EXPECT_EQ(model.rows().at(1).arbitrator.validationState(), VUKFieldEntry::Invalid);
    model.selectCell(1, Row::Arbitrator);
    model.markCell(1);
    EXPECT_EQ(model.rows().at(1).arbitrator.markedState(), 1);
    // A mark is kept apart from the text, so the stored value of a marked cell stays empty.
    EXPECT_EQ(desk.storedValue(1, 1), QString());

    // Accepting the age as it stands overrides it; once more validates it.
    model.selectCell(2, Row::Arbitrator);
    // The ages 4 and 5 differ, so the arbitrator's entry is still empty and invalid at this point.
    // acceptField works on the selected cell, while toggleOverride takes the row as an argument.
    model.acceptField();
    EXPECT_EQ(model.rows().at(2).arbitrator.validationState(), VUKFieldEntry::Overridden);
    model.toggleOverride(2);
    EXPECT_EQ(model.rows().at(2).arbitrator.validationState(), VUKFieldEntry::Invalid);
}

TEST(VUKArbitrationDecisions, EditCommandsStoreLikeEdits)
{
    Desk desk;
    desk.addMatchedSection(0, {{"Smith", "Ann", "4"}}, {{"Smith", "Ann", "4"}});
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    model.selectRecord(1);
    model.selectCell(1, Row::Arbitrator);
    // Cutting returns the text for the clipboard and stores the empty value at once, so no
    // separate commit is needed before the file is read.
    EXPECT_EQ(model.cutSelected(), QStringLiteral("Ann"));
    EXPECT_EQ(desk.storedValue(1, 1), QString());
    model.pasteIntoSelected(QStringLiteral("Anne"));
    EXPECT_EQ(desk.storedValue(1, 1), QStringLiteral("Anne"));
    // Only the arbitrator's column is ever cleared.
    model.selectCell(1, Row::KeyerA);
    model.clearRecord();
    EXPECT_EQ(model.rows().at(1).keyerA.value(), QStringLiteral("Ann"));
    model.selectCell(1, Row::Arbitrator);
    // Clearing covers the whole record and not just the selected cell: row 1 is selected, yet
    // columns 0 and 2 are emptied as well.
    model.clearRecord();
    EXPECT_EQ(desk.storedValue(1, 0), QString());
    EXPECT_EQ(desk.storedValue(1, 2), QString());
}

TEST(VUKArbitrationEnd, CompletenessCheckAndTheEndOfTheSet)
{
    Desk desk;
    desk.addMatchedSection(
        0, {{"Smith", "Ann", "4"}, {"Jon", "Tom", "7"}}, {{"Smith", "Ann", "4"}, {"John", "Tom", "7"}});
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    // The build leads straight to the first field needing attention (the
    // surname of the second record), passing the settled ones.
    EXPECT_EQ(model.currentRecord(), 2);
    const auto failure = model.completenessFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->record, 2) << "a pair with differences still showing an invalid field";
    EXPECT_EQ(failure->explanationKey, QStringLiteral("UnvisitedDiffsExplanation"));

    // No further record: the document stays incomplete.
    EXPECT_EQ(model.navigateNext(), VUKArbitrateRecordsModel::NextStep::DocumentIncomplete);
    EXPECT_EQ(model.lastIncomplete()->record, 2);
    EXPECT_FALSE(desk.savedArbitrator()->isDocumentComplete(1));

    model.selectRecord(2);
    model.setArbitratorValue(0, QStringLiteral("John"), true);
    EXPECT_EQ(model.navigateNext(), VUKArbitrateRecordsModel::NextStep::NextDocument);
    EXPECT_TRUE(desk.savedArbitrator()->isDocumentComplete(1));

    // The test moves the batch to document 2 itself and does not reload the model. At this index
    // the same call asks about submitting, and asking alone must leave the batch unmarked; only
    // the call made with the question switched off submits it.
    desk.batchInfo().setCurrentDocIndex(2);
    EXPECT_EQ(model.navigateNext(), VUKArbitrateRecordsModel::NextStep::AskToSubmit);
    EXPECT_FALSE(desk.batchInfo().isMarkedToSubmit());
    model.setSubmitWithoutAsking(true);
    EXPECT_EQ(model.navigateNext(), VUKArbitrateRecordsModel::NextStep::Submitted);
    EXPECT_TRUE(desk.batchInfo().isMarkedToSubmit());
    EXPECT_TRUE(desk.batchInfo().isCompleteBatch());
}

TEST(VUKArbitrationNavigation, ScansGridsAndRecords)
{
    Desk desk;
    desk.addMatchedSection(0, {{"Jon", "Ann", "4"}, {"Gray", "Eve", "9"}, {"Lee", "Bo", "1"}},
        {{"John", "Ann", "4"}, {"Gray", "Eve", "9"}, {"Lee", "Bob", "1"}});
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    // The header pair's fields agree (all empty): the first field needing
    // attention is the first record's surname.
    EXPECT_EQ(model.currentRecord(), 1);
    EXPECT_EQ(model.selectedRow(), 0);

    // Forward into the next record needing attention: "Bob" of record 3;
    // record 2 was never visited, so it is visited on the way and has no
    // field needing attention.
    const auto forward = model.navigateToInvalidCell(1);
    EXPECT_TRUE(forward.moved);
    EXPECT_TRUE(forward.recordChanged);
    EXPECT_EQ(model.currentRecord(), 3);
    EXPECT_EQ(model.selectedRow(), 1);

    // The search does not wrap around. Record 1 still has an undecided surname, but it lies behind
    // the current position, so the forward search reports the end.
    EXPECT_EQ(model.navigateToInvalidCell(1).noticeKey, QStringLiteral("ReachedEnd"));
    model.selectRecord(0);
    model.selectCell(0, Row::Arbitrator);
    EXPECT_EQ(model.navigateToInvalidCell(-1).noticeKey, QStringLiteral("ReachedBeginning"));

    // A disagreeing row marked blank needs no attention; empty and unmarked
    // it does.
    model.selectRecord(1);
    EXPECT_TRUE(model.rowNeedsAttention(0));
    model.selectCell(0, Row::Arbitrator);
    // Mark 1 means blank. It settles the row although the keyers still disagree and the value is
    // still empty.
    model.markCell(1);
    EXPECT_FALSE(model.rowNeedsAttention(0));

    // Reviewing every field walks row by row and record by record.
    model.setReviewMatchingFields(true);
    model.selectRecord(1);
    model.selectCell(2, Row::Arbitrator);
    // Row 2 is the last of record 1's three rows, so the next stop is row 0 of record 2, whose
    // fields all agree. recordChanged is expected to be false here although the current record
    // goes from 1 to 2; in the attention search above it is true.
    const auto review = model.navigateToInvalidCell(1);
    EXPECT_TRUE(review.moved);
    EXPECT_FALSE(review.recordChanged);
    EXPECT_EQ(model.currentRecord(), 2);
    EXPECT_EQ(model.selectedRow(), 0);
}

TEST(VUKArbitrationGrid, KeysMoveThroughTheGrid)
{
    Desk desk;
    desk.addMatchedSection(0, {{"Smith", "Ann", "4"}}, {{"Smith", "Ann", "4"}});
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    model.selectRecord(1);
    using Move = VUKArbitrateRecordsModel::KeyMove;
    model.selectCell(0, Row::KeyerB);
    EXPECT_EQ(model.tabForward(), Move::Moved);
    EXPECT_EQ(model.selectedColumn(), Row::Arbitrator);
    EXPECT_EQ(model.tabForward(), Move::Moved);
    // Tabbing past the arbitrator's cell lands on the label of the next row. The casts give the
    // expected pair the same element types as the getters, since std::pair deduces its types from
    // its arguments.
    EXPECT_EQ(std::pair(model.selectedRow(), model.selectedColumn()), std::pair(qint64(1), int(Row::Label)));
    model.selectCell(2, Row::Arbitrator);
    EXPECT_EQ(model.tabForward(), Move::NavigateNext);
    // Asking to navigate leaves the selection where it was, so Return is still on the last row and
    // gives the same answer as Tab.
    EXPECT_EQ(model.returnDown(), Move::NavigateNext);
    model.selectCell(1, Row::Arbitrator);
    EXPECT_EQ(model.returnDown(), Move::Moved);
    EXPECT_EQ(model.selectedRow(), 2);
    EXPECT_EQ(model.tabBackward(), Move::Moved);
    EXPECT_EQ(model.selectedColumn(), Row::KeyerB);
    model.selectCell(1, Row::KeyerA);
    EXPECT_EQ(model.tabBackward(), Move::Moved);
    // Going backwards skips the label: from keyer A's cell in row 1 the previous stop is the
    // arbitrator's cell in row 0. In the first row there is no such stop and the focus leaves the
    // grid.
    EXPECT_EQ(std::pair(model.selectedRow(), model.selectedColumn()), std::pair(qint64(0), int(Row::Arbitrator)));
    model.selectCell(0, Row::KeyerA);
    EXPECT_EQ(model.tabBackward(), Move::LeaveGrid);
    // The label column gives way to keyer A's cell.
    model.selectCell(1, Row::Label);
    EXPECT_EQ(model.selectedColumn(), Row::KeyerA);
}

TEST(VUKArbitrationGrid, CellColours)
{
    Desk desk;
    desk.addMatchedSection(0, {{"Jon", "Ann", "4"}}, {{"John", "Ann", "4"}});
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    model.selectRecord(1);
    // Selecting the middle row leaves an invalid row above it and a valid one below, so every
    // state in the table can be seen without changing the data.
    model.selectCell(1, Row::Arbitrator);
    const QColor header(Qt::darkGray);
    const double lower = 15 / 256.0;
    const QColor grey = VUKArbitrateRecordsModel::selectedRowColor();
    struct Case {
        const char *why;
        qint64 row;
        int column;
        bool editable;
        QColor expected;
    };
    // Selection takes precedence over validity: the entry in row 1 is valid but gets the grey of
    // the selected row. A read-only cell in that row is the same grey with 15/256, about 0.06,
    // taken off each channel.
    const Case cases[] = {
        {"label of another row", 0, Row::Label, false, header},
        {"label of the selected row", 1, Row::Label, false, VUKArbitrateRecordsModel::selectedHeaderCellColor()},
        {"invalid arbitrator entry", 0, Row::Arbitrator, true, VUKArbitrateRecordsModel::invalidColor()},
        {"valid entry of another row", 2, Row::Arbitrator, true, VUKArbitrateRecordsModel::validColor()},
        {"selected row, editable", 1, Row::Arbitrator, true, grey},
        {"selected row, not editable: lowered by 15/256", 1, Row::KeyerA, false,
            QColor::fromRgbF(grey.redF() - lower, grey.greenF() - lower, grey.blueF() - lower)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Colours are compared through rgba(), which reduces them to eight bits per channel, so
        // tiny rounding differences from floating-point construction do not matter.
        EXPECT_EQ(model.cellBackground(c.row, c.column, c.editable, header).rgba(), c.expected.rgba());
    }
    EXPECT_EQ(VUKArbitrateRecordsModel::invalidColor().rgba(),
        QColor::fromRgbF(255 / 256.0, 160 / 256.0, 122 / 256.0).rgba());
    // Row 0 was invalid, and overriding it must replace that colour although its value has not
    // changed.
    model.toggleOverride(0);
    EXPECT_EQ(model.cellBackground(0, Row::Arbitrator, true, header).rgba(),
        VUKArbitrateRecordsModel::overriddenColor().rgba());
}

TEST(VUKArbitrationGrid, EditorSettingsComeFromTheFieldsOwnRow)
{
    Desk desk;
    VUKCConfigManager &config = *desk.config();
    // The row index is fixed at 1 for both tables. The second detail column and the second header
    // line thus get different picklists under the same index, and the test shows that the model
    // does not mix them up.
    const auto set = [&](VUKCConfigTableTypes table, VUKCConfigRowTypes rowType, const QString &property,
                         const VUKCPropertyDictionary &values) {
        const qint64 id = config.configRowIdForDocType(VUKKeyerBatches::DocType, table, 1, rowType);
        config.setProperty(config.configRowThowIfNullWithConfigRowId(id).get(), property, values);
    };
    set(VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn, QStringLiteral("picklist"),
        {{QStringLiteral("dictionary"), QStringLiteral("Given")},
            {QStringLiteral("multiword"), QStringLiteral("TRUE")}});
    set(VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn, QStringLiteral("maxLength"),
        {{QStringLiteral("maxLength"), QStringLiteral("20")}});
    set(VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn, QStringLiteral("casing"),
        {{QStringLiteral("casing"), QStringLiteral("upper")}});
    set(VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine, QStringLiteral("picklist"),
        {{QStringLiteral("dictionary"), QStringLiteral("Months")}});
    desk.addMatchedSection(0, {{"Smith", "Ann", "4"}}, {{"Smith", "Ann", "4"}});
    VUKArbitrateRecordsModel &model = desk.model();
    model.reload();
    model.selectRecord(1);
    const VUKArbitrationEditorSettings given = model.editorSettings(1);
    EXPECT_EQ(given.dictionary, QStringLiteral("Given"));
    EXPECT_TRUE(given.multiWord);
    EXPECT_EQ(given.maxLength, 20);
    EXPECT_EQ(given.casing, 1);
    // The age column has none of these properties, so the defaults apply: at most 32000 characters
    // and 10 items.
    const VUKArbitrationEditorSettings age = model.editorSettings(2);
    EXPECT_EQ(age.maxLength, 32000);
    EXPECT_EQ(age.maxItems, 10);
    model.selectRecord(0);
    EXPECT_EQ(model.editorSettings(1).dictionary, QStringLiteral("Months")) << "a header field reads its header row";
}

} // namespace

namespace {

// A desk whose "Age" column carries one validation rule and its parameters.
struct RuleDesk : Desk {
    // The rule and its parameters go into the configuration before the model is first requested,
    // and record 1 ends up selected so that its rows can be read at once. The default ages 4 and 5
    // differ, so the age starts out undecided.
    RuleDesk(const QString &rule, const QString &property, const VUKCPropertyDictionary &parameters,
        const QString &ageA = QStringLiteral("4"), const QString &ageB = QStringLiteral("5"))
    {
        // The explicit this is needed because the new reference has the same name as the function
        // and already hides it within its own initializer.
        VUKCConfigManager &config = *this->config();
        const qint64 id = config.configRowIdForDocType(
            VUKKeyerBatches::DocType, VUKCConfigTableTypeTable, 2, VUKCConfigRowTypeColumn);
        VUKCConfigRow *row = config.configRowThowIfNullWithConfigRowId(id).get();
        config.setProperty(row, QStringLiteral("validation"), {{QStringLiteral("1"), rule}});
        if (!property.isEmpty())
            config.setProperty(row, property, parameters);
        addMatchedSection(0, {{"Smith", "Ann", ageA}}, {{"Smith", "Ann", ageB}});
        model().reload();
        model().selectRecord(1);
    }
    // The age's verdict for a typed value: its state and tool tip.
    std::pair<qint32, QString> verdict(const QString &value)
    {
        // The value is passed as not typed, so an invalid one is stored without a question and its
        // state can be read straight from the row.
        model().setArbitratorValue(2, value, false);
        const VUKFieldEntry &entry = model().rows().at(2).arbitrator;
        return {entry.validationState(), entry.toolTip()};
    }
};

// Builds the expected text from the same bundle entry and formatter, so the tests depend on the
// message key and the order of its arguments and not on the wording.
QString message(const char *key, const QStringList &arguments)
{
    QVariantList values;
    for (const QString &argument : arguments)
        values.append(argument);
    return VUKStringFormat::format(VUKBundle::text(key), values);
}

TEST(VUKArbitrationValidation, EveryRulePassesAndFails)
{
    using Params = VUKCPropertyDictionary;
    struct Case {
        QString rule, property;
        Params parameters;
        QString passing, failing;
        QString failMessage;
    };
    // Most messages name the rejected value first and the rule's parameters after it; the numeric
    // range names only its bounds. The last rule uses an empty value, which fails because a
    // differing field still needs a decision.
    const Case cases[] = {
        {"numrange", "numRange", Params{{"lowRange", "1"}, {"highRange", "10"}}, "5", "12",
            message("NotInIntRange", {"1", "10"})},
        {"integer", {}, {}, "42", "4x", message("NotAnInteger", {"4x"})},
        {"age", {}, {}, "34", "abc", message("BadAge", {"abc"})},
        {"date", "date", Params{{"format", "dd.MM.yyyy"}}, "24.03.1901", "1901-99-99",
            message("BadDate", {"1901-99-99", "dd.MM.yyyy"})},
        {"year", {}, {}, "1901", "19x1", message("BadYear", {"19x1"})},
        {"yearbetween", "yearbetween", Params{{"year1", "1800"}, {"year2", "1900"}}, "1850", "1950",
            message("BadYearBetween", {"1950", "1800", "1900"})},
        {"yearbefore", "yearbefore", Params{{"year", "1900"}}, "1850", "1950",
            message("BadYearBefore", {"1950", "1900"})},
        {"yearafter", "yearafter", Params{{"year", "1900"}}, "1950", "1850", message("BadYearAfter", {"1850", "1900"})},
        {"regexmatch", "regexmatch", Params{{"pattern", "^[0-9]+$"}}, "12", "1a", message("BadPattern", {"1a"})},
        {"ageless", "ageless", Params{{"age", "10"}}, "5", "50", message("BadAgeLess", {"50", "10"})},
        {"agegreater", "agegreater", Params{{"age", "10"}}, "50", "5", message("BadAgeGreater", {"5", "10"})},
        {"datatype", "dataType", Params{{"dataType", "string"}}, "ab", "a", message("BadDataTypeString", {"a"})},
        {"datatype", "dataType", Params{{"dataType", "numeric"}}, "12", "a2", message("BadDataTypeNum", {"a2"})},
        {"required", {}, {}, "7", "", VUKBundle::text("ArbitrationRequired")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule.toStdString() + " " + c.parameters.value(QStringLiteral("dataType")).toStdString());
        RuleDesk desk(c.rule, c.property, c.parameters);
        // Both values go through the same desk, the passing one first, so the second check also
        // shows that an earlier valid state is replaced along with its empty tool tip.
        EXPECT_EQ(desk.verdict(c.passing), std::pair(qint32(VUKFieldEntry::Valid), QStringLiteral("")));
        EXPECT_EQ(desk.verdict(c.failing), std::pair(qint32(VUKFieldEntry::Invalid), c.failMessage));
    }
}

TEST(VUKArbitrationValidation, BadRulesNeverFailAValue)
{
    using Params = VUKCPropertyDictionary;
    struct Case {
        const char *why;
        QString rule, property;
        Params parameters;
    };
    const Case cases[] = {
        {"unknown rule name", "nosuchrule", {}, {}},
        {"missing dictionary parameter", "dictionary", {}, {}},
        {"pattern that does not compile", "regexmatch", "regexmatch", Params{{"pattern", "("}}},
        {"type without a check", "datatype", "dataType", Params{{"dataType", "colour"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        RuleDesk desk(c.rule, c.property, c.parameters);
        // The value 7 matches neither keyer's age, so it is valid only because a rule that cannot
        // be applied is passed over.
        EXPECT_EQ(desk.verdict(QStringLiteral("7")).first, VUKFieldEntry::Valid);
    }
    // Bounds that are not numbers read as 0, so every positive value is out.
    RuleDesk range(QStringLiteral("numrange"), QStringLiteral("numRange"),
        Params{{QStringLiteral("lowRange"), QStringLiteral("low")}, {QStringLiteral("highRange"), QStringLiteral("")}});
    // Both bounds are 0 and both belong to the range, which leaves 0 as the one value that passes.
    EXPECT_EQ(range.verdict(QStringLiteral("0")).first, VUKFieldEntry::Valid);
    EXPECT_EQ(range.verdict(QStringLiteral("7")).first, VUKFieldEntry::Invalid);
}

TEST(VUKArbitrationValidation, TypedInvalidValueAsksToKeepIt)
{
    RuleDesk desk(QStringLiteral("integer"), {}, {});
    VUKArbitrateRecordsModel &model = desk.model();
    using Outcome = VUKArbitrateRecordsModel::EditOutcome;
    EXPECT_EQ(model.setArbitratorValue(2, QStringLiteral("x"), false), Outcome::Stored) << "not typed: no question";
    EXPECT_EQ(model.setArbitratorValue(2, QStringLiteral("x"), true), Outcome::AskToKeepInvalid);
    // Answering no leaves the value in place and still invalid; answering yes turns the same value
    // into an overridden one and clears its tool tip.
    model.keepInvalidValue(2, false);
    EXPECT_EQ(model.rows().at(2).arbitrator.validationState(), VUKFieldEntry::Invalid);
    model.keepInvalidValue(2, true);
    EXPECT_EQ(model.rows().at(2).arbitrator.validationState(), VUKFieldEntry::Overridden);
    EXPECT_EQ(model.rows().at(2).arbitrator.toolTip(), QStringLiteral(""));
    // Stored overridden: a rebuild reads it back so.
    model.reload();
    // The rebuild chooses its own position, so the record has to be selected again before its rows
    // are read.
    model.selectRecord(1);
    EXPECT_EQ(model.rows().at(2).arbitrator.validationState(), VUKFieldEntry::Overridden);
}

TEST(VUKArbitrationEnd, ARecordLeftWithInvalidFieldsNeedsAttention)
{
    RuleDesk desk(QStringLiteral("integer"), {}, {});
    VUKArbitrateRecordsModel &model = desk.model();
    model.setArbitratorValue(2, QStringLiteral("x"), false);
    // Moving to another record is what settles the status of the one being left, so the test goes
    // to the header record before reading it.
    model.selectRecord(0);
    EXPECT_EQ(model.record(1)->statusKey, QStringLiteral("AttentionStatus"));
    // The pair differs, so it counts as not yet arbitrated.
    EXPECT_EQ(model.completenessFailure()->explanationKey, QStringLiteral("UnvisitedDiffsExplanation"));
    model.selectRecord(1);
    // The value 5 passes the integer rule and matches keyer B, so leaving the record this time
    // makes it arbitrated and removes the completeness failure.
    model.setArbitratorValue(2, QStringLiteral("5"), false);
    model.selectRecord(0);
    EXPECT_EQ(model.record(1)->statusKey, QStringLiteral("ArbitratedStatus"));
    EXPECT_FALSE(model.completenessFailure());

    // Both keyers keyed the same invalid age: no difference, but the
    // pre-filled value is invalid.
    RuleDesk agreed(QStringLiteral("integer"), {}, {}, QStringLiteral("x"), QStringLiteral("x"));
    agreed.model().selectRecord(0);
    const auto failure = agreed.model().completenessFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->record, 1);
    EXPECT_EQ(failure->explanationKey, QStringLiteral("InvalidFieldsExplanation"));
}

} // namespace
