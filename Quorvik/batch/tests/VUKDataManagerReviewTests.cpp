// What the batch holds beside a field's value: the reviewer's audit (and
// passes by visit, kept beside the file), the record guide, keyer A's and keyer B's values (also when a record is
// copied to another section), focus rectangles and arbitration pairs.
#include "VUKArbitrationPair.h"
#include "VUKAudit.h"
#include "VUKBatchConstants.h"
#include "VUKBatchInfo.h"
#include "VUKBatchNotifier.h"
#include "VUKBatchTest.h"
#include "VUKCoords.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocument.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKFieldDecision.h"
#include "VUKKeyer.h"
#include "VUKKeyerValues.h"
#include "VUKLine.h"
#include "VUKReviewVisits.h"
#include "VUKTable.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// Exercises the batch's data manager on a batch built anew for each test, with one detail record
// and a two-line header in document 1. Tests write through manager() or keyerValues() and read
// back through context(), or through the grid's display list, so that both the stored records and
// what is shown of them are checked. The fixture keeps ids rather than record pointers, which lets
// a test find the same field again after the batch file has been opened anew. Counts over a whole
// store, such as allObjectsCount(), show that a refused call left no stray record behind.
class VUKDataManagerReviewTest : public VUKBatchTest {
protected:
    void SetUp() override
    {
        openNewBatch({"p1", "p2"});
        manager().setDocType("Census", 1);
        m_detail = addTable(1, kVUKDetailTableType);
        m_surname = addColumn(m_detail, 10, 0, "Surname", "Surname of the person");
        addColumn(m_detail, 11, 1, "Age");
        m_line = manager().addLineWithTableId(m_detail);
        m_surnameField = manager().setFieldValueForLineId(m_line, 0, m_detail, "Smith", 0, false, 2);
        m_ageField = manager().setFieldValueForLineId(m_line, 1, m_detail, "61", 0, false, 2);

        VUKDDataManager *keyers = context().keyerManager();
        const VUKKeyerPtr keyer = VUKBatchRecord::as<VUKKeyer>(keyers->createObject());
        keyer->setOid(7);
        keyers->addObject(keyer);
        // Only the surname field gets the keyer id; a keyer value stored for it later is expected
        // to carry the same 7.
        field(m_surnameField)->setRefKeyerId(7);

        m_header = addHeader(1, {"Parish", "Year"});
        m_parishLine = context().linesWithTableId(m_header)[0]->lineId();
        m_parishField = manager().setFieldValueForLineId(m_parishLine, 1, m_header, "St Mary", 0, false, 2);
    }

    VUKExpectedColumnList keyerColumns()
    {
        VUKExpectedColumnList columns = context().expectedColumnsIncludingArbWithTableId(m_detail);
        // Column order 999 marks the columns that hold keyer values. The configured ones, with
        // orders 0 and 1 here, are dropped from the list.
        columns.removeIf([](const VUKExpectedColumnPtr &column) { return column->columnOrder() != 999; });
        return columns;
    }

    // Finds the field by the name of its column, for instance "Surname_KeyerA". Null means that
    // the keyer has no value on this line, so store one before using the result unchecked.
    VUKFieldPtr keyerFieldOfLine(const QString &keyerName)
    {
        for (const VUKFieldPtr &candidate : line(m_line)->fields()) {
            if (candidate->expectedColumn()->dataPropertyName() == keyerName)
                return candidate;
        }
        return nullptr;
    }

    VUKLineList keyerLines()
    {
        VUKLineList lines = context().linesWithTableId(m_header);
        // A header keeps keyer values on lines of their own instead of in added columns, and line
        // order 999 marks them.
        lines.removeIf([](const VUKLinePtr &line) { return line->lineOrder() != 999; });
        return lines;
    }

    qint64 m_detail = 0;
    qint64 m_surname = 0;
    qint64 m_line = 0;
    qint64 m_surnameField = 0;
    qint64 m_ageField = 0;
    qint64 m_header = 0;
    qint64 m_parishLine = 0;
    qint64 m_parishField = 0;
};

} // namespace

TEST_F(VUKDataManagerReviewTest, TheReviewersAuditReplacesTheFieldsAudits)
{
    // State 0 stores an accepted audit, 1 one that is not accepted, and 2 leaves the field without
    // an audit. A null old value is replaced by the value in the last argument ("Smith" in the
    // first case), while an empty one that is not null is stored as it is, as the last case shows.
    const struct {
        qint32 state;
        QString oldValue;
        bool hasAudit;
        bool accepted;
        const char *storedOldValue;
    } cases[] = {{1, QString(), true, false, "Smith"}, {0, "Smyth", true, true, "Smyth"},
        {2, "Smyth", false, false, ""}, {1, "", true, false, ""}};
    // The cases build on each other: the second must replace the audit of the first instead of
    // adding to it, the third must remove it, and the fourth starts from a field without one.
    for (const auto &c : cases) {
        manager().setFieldReviewDataForAuditState(c.state, c.oldValue, m_surnameField, "Smith");
        const VUKAuditList audits = field(m_surnameField)->audits();
        ASSERT_EQ(audits.size(), c.hasAudit ? 1 : 0) << c.state;
        EXPECT_EQ(manager().isAcceptedAuditWithFieldId(m_surnameField), c.accepted);
        if (c.hasAudit) {
            EXPECT_EQ(audits[0]->accepted(), c.accepted);
            EXPECT_EQ(audits[0]->oldValue(), c.storedOldValue);
        }
    }
    manager().removeAuditDataWithFieldId(m_surnameField);
    EXPECT_TRUE(field(m_surnameField)->audits().isEmpty());

    manager().setFieldReviewDataForAuditState(1, QString(), 9999, "x"); // no such field
    // Zero covers two things: nothing was stored for field 9999, and the audit removed above is
    // gone from the store and not merely unlinked from its field.
    EXPECT_EQ(context().auditManager()->allObjectsCount(), 0u);
}

TEST_F(VUKDataManagerReviewTest, AnAuditStateIsSetOnTheFieldsAudit)
{
    // The field has no audit yet, so this call makes one; the later call with state 0 changes that
    // same audit, and the count stays at 1.
    manager().setFieldAuditStateByFieldId(m_ageField, 1);
    EXPECT_FALSE(manager().isAcceptedAuditWithFieldId(m_ageField));
    ASSERT_EQ(field(m_ageField)->audits().size(), 1);
    manager().setFieldAuditStateByFieldId(m_ageField, 0);
    EXPECT_TRUE(manager().isAcceptedAuditWithFieldId(m_ageField));
    manager().setFieldAuditStateByFieldId(m_ageField, 2); // not yet reviewed: nothing
    // State 2 leaves the accepted audit standing here, whereas setFieldReviewDataForAuditState
    // removes the audit when given 2.
    EXPECT_TRUE(manager().isAcceptedAuditWithFieldId(m_ageField));
    EXPECT_EQ(field(m_ageField)->audits().size(), 1);

    manager().setFieldAuditStateByFieldId(0, 1);
    manager().setFieldAuditStateByFieldId(9999, 1);
    EXPECT_EQ(context().auditManager()->allObjectsCount(), 1u);
    // A field without an audit is answered like one whose audit failed; audits() has to be read to
    // tell the two apart.
    EXPECT_FALSE(manager().isAcceptedAuditWithFieldId(m_surnameField));

    // The audit flag of the line is what the queries by form type go by. The form type is matched
    // ignoring case, and the number after it picks the section kind: 1 finds the detail line, 0
    // the header lines, which carry no flag.
    line(m_line)->setAudit(true);
    EXPECT_EQ(manager().linesWithAuditForDocType("census", 1).size(), 1);
    EXPECT_TRUE(manager().linesWithAuditForDocType("census", 0).isEmpty());
    // The lines of a form type are the same audited lines; those of a
    // document all its lines of the section kind.
    EXPECT_EQ(manager().countLinesWithDocumentType("census", 0), 0);
    EXPECT_EQ(manager().linesWithDocumentType("Census", 1).size(), 1);
    EXPECT_EQ(manager().countLinesWithDocumentType("Baptism", 1), 0);
    const qint64 documentId = context().documentWithDocIndex(1)->documentId();
    // Two are the Parish and Year lines of the header, found although neither is audited.
    EXPECT_EQ(manager().linesWithDocumentId(documentId, 0).size(), 2);
    EXPECT_EQ(manager().linesWithDocumentId(documentId, 1).first()->lineId(), m_line);
}

TEST_F(VUKDataManagerReviewTest, RecordGuidesAreStoredOnTheLine)
{
    // The call names a field, but the numbers are read back from its line: a record has one guide,
    // not one per field.
    manager().setRecordGuidDataByFieldId(m_ageField, 42, 310);
    EXPECT_EQ(line(m_line)->gh(), 42);
    EXPECT_EQ(line(m_line)->y(), 310);

    keyerValues().setValue("Smyth", 0, false, m_surnameField, m_detail, "Surname", "A");
    // The keyer field lies on the same line as the age field, so if this call were obeyed it would
    // overwrite 42 and 310.
    manager().setRecordGuidDataByFieldId(keyerFieldOfLine("Surname_KeyerA")->fieldId(), 1, 2);
    manager().setRecordGuidDataByFieldId(9999, 1, 2);
    EXPECT_EQ(line(m_line)->gh(), 42);
    EXPECT_EQ(line(m_line)->y(), 310);
}

TEST_F(VUKDataManagerReviewTest, KeyerValuesOfADetailFieldLieInKeyerColumns)
{
    // The mark and the override are set in this first store so that the second, with 0 and false,
    // has to reset both.
    keyerValues().setValue("Smyth", 2, true, m_surnameField, m_detail, "Surname", "A");
    keyerValues().setValue("Smithe", 0, false, m_surnameField, m_detail, "surname", "A");
    keyerValues().setValue("Smit", 1, false, m_surnameField, m_detail, "Surname", "B");

    const VUKExpectedColumnList columns = keyerColumns();
    ASSERT_EQ(columns.size(), 2);
    // The column's name is the configured name, then "_Keyer" and the keyer's role. It keeps the
    // configured spelling although the second store wrote "surname".
    EXPECT_EQ(columns[0]->dataPropertyName(), "Surname_KeyerA");
    EXPECT_EQ(columns[0]->refConfigColumnId(), 999);
    EXPECT_EQ(columns[0]->headerText(), "Surname of the person");
    EXPECT_EQ(columns[0]->tableId(), m_detail);
    EXPECT_EQ(columns[1]->dataPropertyName(), "Surname_KeyerB");

    const VUKFieldPtr keyerA = keyerFieldOfLine("Surname_KeyerA");
    ASSERT_TRUE(keyerA);
    EXPECT_EQ(keyerA->value(), "Smithe"); // the last store, the name matched ignoring case
    EXPECT_EQ(keyerA->markedState(), "NONE");
    EXPECT_FALSE(keyerA->overrideValidation());
    // Taken over from the surname field, which SetUp gave keyer 7.
    EXPECT_EQ(keyerA->refKeyerId(), 7);
    EXPECT_EQ(keyerFieldOfLine("Surname_KeyerB")->markedState(), "BLANK");
    // Surname, age and one field for each of the two keyers; storing twice for keyer A added no
    // second field.
    EXPECT_EQ(line(m_line)->fields().size(), 4);

    // Keyer columns are not configuration columns: the grid does not show them.
    EXPECT_EQ(manager().expectedColumnsForTableId(m_detail).size(), 2);
    EXPECT_EQ(manager().displayListForDocIndex(1, 1, nullptr)[0].fields().size(), 2);
    EXPECT_EQ(manager().columnOrderWithFieldId(keyerA->fieldId()), 999);

    keyerValues().remove(m_detail, m_surnameField, "Surname", "A");
    EXPECT_FALSE(keyerFieldOfLine("Surname_KeyerA"));
    EXPECT_EQ(keyerColumns().size(), 2); // the column stays
    // Removing again, or removing a value the age field never had, changes nothing: of four
    // fields, one is gone and keyer B's is among the three left.
    keyerValues().remove(m_detail, m_surnameField, "Surname", "A");
    keyerValues().remove(m_detail, m_ageField, "Age", "A");
    EXPECT_EQ(line(m_line)->fields().size(), 3);
}

TEST_F(VUKDataManagerReviewTest, KeyerValuesOfAHeaderFieldLieOnKeyerLines)
{
    keyerValues().setValue("St Marys", 0, false, m_parishField, m_header, "Parish", "A");
    ASSERT_EQ(keyerLines().size(), 1);
    const VUKFieldList fields = keyerLines()[0]->fields();
    // A keyer line repeats the shape of a header line: field 0 holds the label in column 0, field
    // 1 the keyer's value in the column of the field it belongs to.
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->dataPropertyName(), "Parish_KeyerA");
    EXPECT_EQ(fields[0]->value(), "Parish"); // the label of the field's line
    EXPECT_EQ(fields[0]->refExpectedColumnId(), context().expectedColumnWithTableId(m_header, 0)->oid());
    EXPECT_EQ(fields[1]->value(), "St Marys");
    EXPECT_EQ(fields[1]->refExpectedColumnId(), field(m_parishField)->refExpectedColumnId());

    // A second store changes the value field only.
    keyerValues().setValue("St Maries", 2, true, m_parishField, m_header, "parish", "A");
    ASSERT_EQ(keyerLines().size(), 1);
    EXPECT_EQ(keyerLines()[0]->fields().size(), 2);
    EXPECT_EQ(keyerLines()[0]->fields()[1]->value(), "St Maries");
    EXPECT_EQ(keyerLines()[0]->fields()[1]->markedState(), "ILLEGIBLE");
    EXPECT_EQ(keyerLines()[0]->fields()[0]->value(), "Parish");

    // The header's own fields pass over the keyer line.
    EXPECT_EQ(manager().headerFieldsWithDocIndex(1)->size(), 2);

    // Counted while keyer A's line is stored. Its removal must take both of its fields along, the
    // label and the value, hence two fewer at the end.
    const quint64 fieldCount = context().fieldManager()->allObjectsCount();
    keyerValues().remove(m_header, m_parishField, "Parish", "B"); // never stored
    EXPECT_EQ(keyerLines().size(), 1);
    keyerValues().remove(m_header, m_parishField, "Parish", "A");
    EXPECT_TRUE(keyerLines().isEmpty());
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), fieldCount - 2);
}

TEST_F(VUKDataManagerReviewTest, AFieldDecisionStoresEveryPartAtOnceAndIsAnnouncedOnce)
{
    using Kept = VUKFieldDecision::KeyerValue;
    // Keyer values stored before the decision, which a decision with keyer
    // values replaces.
    keyerValues().setValue("Smyth", 0, false, m_surnameField, m_detail, "Surname", "A");
    keyerValues().setValue("Smit", 0, false, m_surnameField, m_detail, "Surname", "B");
    const auto keyerValue = [&](const QString &role) {
        const VUKFieldPtr kept = keyerFieldOfLine("Surname_Keyer" + role);
        // The placeholder keeps a keyer field that is absent apart from one that holds an empty
        // value.
        return kept ? kept->value() : QStringLiteral("<none>");
    };
    // Two members are optional because absent and empty differ: no list of keyer values leaves the
    // stored ones alone, while an empty list removes them. In the same way no arbitration type
    // leaves the field's type as it is, while None clears it.
    struct Case {
        const char *why;
        QString value;
        qint32 mark;
        std::optional<QList<Kept>> kept;
        std::optional<VUKFieldDecision::ArbType> arbType;
        bool counted;
        QString expectedA;
        QString expectedB;
        QString expectedArbType;
    };
    // The order matters, since all cases work on one field. The first relies on the values stored
    // above, the second drops keyer B by leaving it out of the list, the third drops keyer A too,
    // and the fourth has to make both again and clear the "C" left by the third.
    const Case cases[] = {
        {"the value alone leaves the rest as stored", "Smith", 0, std::nullopt, std::nullopt, false, "Smyth", "Smit",
            ""},
        {"keyer B's value taken: keyer A's kept", "Smit", 0, QList<Kept>{{"A", "Smyth", 0, false}},
            VUKFieldDecision::ArbType::B, true, "Smyth", "<none>", "B"},
        {"both keyers agree: none kept", "Smith", 1, QList<Kept>{}, VUKFieldDecision::ArbType::C, true, "<none>",
            "<none>", "C"},
        {"neither taken: both kept", "Smithson", 0, QList<Kept>{{"A", "Smyth", 0, false}, {"B", "Smit", 2, true}},
            VUKFieldDecision::ArbType::None, true, "Smyth", "Smit", ""},
    };
    VUKBatchInfo info;
    qint64 announced = 0;
    QList<qint64> place;
    QObject::connect(
        &manager().notifier(), &VUKBatchNotifier::fieldChanged, [&](qint64 tableId, qint64 lineOrder, qint64 column) {
            ++announced;
            // The place is given by table id, line order and column index; the second is the
            // line's position, not its id.
            place = {tableId, lineOrder, column};
        });
    quint64 counted = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        announced = 0;
        VUKFieldDecision decision;
        decision.lineId = m_line;
        decision.columnIndex = 0;
        decision.tableId = m_detail;
        decision.value = c.value;
        decision.markedState = c.mark;
        decision.keyerValues = c.kept;
        decision.arbType = c.arbType;
        // The first case carries no count, so the total stays 0. The next three pass 0, 1 and 2
        // and bring the total to 1, 2 and 3.
        if (c.counted)
            decision.count
                = VUKFieldDecision::Count{1, 0, VUKFieldDecision::TableKey::Detail, "Surname", qint64(counted++)};
        // The id returned is that of the field already on the line, so the decision changed it and
        // made no new one.
        EXPECT_EQ(manager().decideField(decision, info), m_surnameField);
        EXPECT_EQ(field(m_surnameField)->value(), c.value);
        EXPECT_EQ(VUKField::markedStateFromString(field(m_surnameField)->markedState()), c.mark);
        EXPECT_EQ(keyerValue("A"), c.expectedA);
        EXPECT_EQ(keyerValue("B"), c.expectedB);
        EXPECT_EQ(field(m_surnameField)->arbType(), c.expectedArbType);
        EXPECT_EQ(info.countRecordsEdited(), counted);
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(place, (QList<qint64>{m_detail, line(m_line)->lineOrder(), 0}));
    }

    // A decision on a line that does not exist stores and announces nothing.
    announced = 0;
    VUKFieldDecision missing;
    missing.lineId = 4242;
    missing.columnIndex = 0;
    missing.tableId = m_detail;
    missing.value = "x";
    // A count is given here too, so that a decision tallied before its line is looked up would
    // show in the total below.
    missing.count = VUKFieldDecision::Count{1, 0, VUKFieldDecision::TableKey::Detail, "Surname", 99};
    EXPECT_EQ(manager().decideField(missing, info), -1);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(info.countRecordsEdited(), counted);
}

TEST_F(VUKDataManagerReviewTest, AKeyerValueOfAMissingFieldOrTableIsNotStored)
{
    const quint64 fields = context().fieldManager()->allObjectsCount();
    // Columns are counted as well as fields, because a first keyer value on a detail table makes a
    // column too; a store given up halfway would leave one behind.
    const quint64 columns = context().expectedColumnManager()->allObjectsCount();
    keyerValues().setValue("x", 0, false, 9999, m_detail, "Surname", "A");
    keyerValues().setValue("x", 0, false, m_surnameField, 9999, "Surname", "A");
    keyerValues().remove(9999, m_surnameField, "Surname", "A");
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), fields);
    EXPECT_EQ(context().expectedColumnManager()->allObjectsCount(), columns);
}

TEST_F(VUKDataManagerReviewTest, ACopiedRecordTakesItsKeyerValuesAlong)
{
    keyerValues().setValue("Smyth", 2, true, m_surnameField, m_detail, "Surname", "A");
    keyerValues().setValue("Smit", 0, false, m_surnameField, m_detail, "Surname", "B");
    // The last argument puts the table into section 1, the section the record is copied to below.
    // It has no Age column, and its Surname has configuration id 20 where the source has 10, so
    // the copy cannot go by that id.
    const qint64 target = addTable(1, kVUKDetailTableType, 1);
    addColumn(target, 20, 0, "Surname");

    manager().saveLineWithDocumentIndex(1, "Census", m_line, 1);
    const VUKLineList copies = context().linesWithTableId(target);
    ASSERT_EQ(copies.size(), 1);
    QHash<QString, VUKFieldPtr> byName;
    for (const VUKFieldPtr &copied : copies[0]->fields())
        byName.insert(copied->expectedColumn()->dataPropertyName(), copied);
    // Surname and the two keyer values. The age is left behind, as the target has no column for
    // it.
    ASSERT_EQ(byName.size(), 3);
    EXPECT_EQ(byName["Surname"]->value(), "Smith");
    EXPECT_EQ(byName["Surname_KeyerA"]->value(), "Smyth");
    EXPECT_EQ(byName["Surname_KeyerA"]->markedState(), "ILLEGIBLE");
    EXPECT_TRUE(byName["Surname_KeyerA"]->overrideValidation());
    // The keyer column must be the target table's own; a copy still pointing at the source's
    // column would belong to the wrong table.
    EXPECT_EQ(byName["Surname_KeyerA"]->expectedColumn()->tableId(), target);
    EXPECT_EQ(byName["Surname_KeyerB"]->value(), "Smit");
    EXPECT_EQ(keyerFieldOfLine("Surname_KeyerA")->value(), "Smyth"); // the source keeps its own
}

TEST_F(VUKDataManagerReviewTest, ACopiedRecordGetsNoKeyerValueItNeverHad)
{
    // Keyer A's surname differed on the first record only.
    keyerValues().setValue("Smyth", 0, false, m_surnameField, m_detail, "Surname", "A");
    const qint64 other = manager().addLineWithTableId(m_detail);
    manager().setFieldValueForLineId(other, 0, m_detail, "Jones", 0, false, 2);
    const qint64 target = addTable(1, kVUKDetailTableType, 1);
    addColumn(target, 20, 0, "Surname");

    manager().saveLineWithDocumentIndex(1, "Census", other, 1);
    const VUKLineList copies = context().linesWithTableId(target);
    ASSERT_EQ(copies.size(), 1);
    ASSERT_EQ(copies[0]->fields().size(), 1);
    EXPECT_EQ(copies[0]->fields()[0]->value(), "Jones");
    // Not even an empty keyer column may appear in the target table.
    EXPECT_EQ(context().expectedColumnsIncludingArbWithTableId(target).size(), 1);
    EXPECT_EQ(line(other)->fields().size(), 1); // the source gained no empty fields
}

TEST_F(VUKDataManagerReviewTest, FocusRectanglesAreStoredInWholePixels)
{
    // A null rectangle is the answer for a field that has none, and storing a null rectangle for
    // such a field makes no record.
    EXPECT_EQ(manager().fieldRectangleWithFieldId(m_surnameField), QRectF());
    manager().setRectangleByFieldId(m_surnameField, QRectF());
    EXPECT_EQ(context().coordsManager()->allObjectsCount(), 0u);

    // Fractions are cut off, not rounded: 10.9 becomes 10 and 40.99 becomes 40.
    manager().setRectangleByFieldId(m_surnameField, QRectF(10.9, 20.1, 30.5, 40.99));
    EXPECT_EQ(manager().fieldRectangleWithFieldId(m_surnameField), QRectF(10, 20, 30, 40));
    // Cutting goes towards zero, so -5.5 becomes -5 where rounding down would give -6. The field's
    // existing record is changed, and the count stays at 1.
    manager().setRectangleByFieldId(m_surnameField, QRectF(-5.5, 0, 7, 8));
    EXPECT_EQ(manager().fieldRectangleWithFieldId(m_surnameField), QRectF(-5, 0, 7, 8));
    EXPECT_EQ(context().coordsManager()->allObjectsCount(), 1u);

    // No rectangle for a field that does not exist, nor for a keyer field.
    manager().setRectangleByFieldId(9999, QRectF(1, 2, 3, 4));
    keyerValues().setValue("Smyth", 0, false, m_surnameField, m_detail, "Surname", "A");
    const qint64 keyerField = keyerFieldOfLine("Surname_KeyerA")->fieldId();
    manager().setRectangleByFieldId(keyerField, QRectF(1, 2, 3, 4));
    EXPECT_EQ(context().coordsManager()->allObjectsCount(), 1u);
    EXPECT_EQ(manager().fieldRectangleWithFieldId(9999), QRectF());

    // Header rectangles of the document go; detail ones stay.
    manager().setRectangleByFieldId(m_parishField, QRectF(1, 2, 3, 4));
    manager().deleteAllCoordsByDocIndex(1);
    EXPECT_EQ(manager().fieldRectangleWithFieldId(m_parishField), QRectF());
    EXPECT_EQ(manager().fieldRectangleWithFieldId(m_surnameField), QRectF(-5, 0, 7, 8));
}

TEST_F(VUKDataManagerReviewTest, ArbitrationPairsAreReplacedPerDocument)
{
    // A document without pairs answers with no list at all, not with an empty one.
    EXPECT_FALSE(manager().arbitrationPairsWithDocIndex(1).has_value());
    // Handed over with 3 before 1 and read back with 1 first, so the order given is not the order
    // returned.
    manager().setArbitrationPairs({{3, 4}, {1, 2}}, 1);
    manager().setArbitrationPairs({{5, 6}}, 2);
    const std::optional<VUKArbitrationPairList> pairs = manager().arbitrationPairsWithDocIndex(1);
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 2);
    EXPECT_EQ((*pairs)[0]->lineIdA(), 1);
    EXPECT_EQ((*pairs)[0]->lineIdB(), 2);
    EXPECT_EQ((*pairs)[1]->lineIdA(), 3);

    // An empty list clears the document's pairs and leaves those of document 2 alone.
    manager().setArbitrationPairs({}, 1);
    EXPECT_FALSE(manager().arbitrationPairsWithDocIndex(1).has_value());
    EXPECT_EQ(manager().arbitrationPairsWithDocIndex(2)->size(), 1);
    manager().setArbitrationPairs({{7, 8}}, 9); // no such document
    // The one record left is document 2's pair: both of document 1's are gone from the store, and
    // document 9 got none.
    EXPECT_EQ(context().arbitrationPairManager()->allObjectsCount(), 1u);
    EXPECT_FALSE(manager().arbitrationPairsWithDocIndex(9).has_value());

    // Pairs are root records of the file: they survive a save.
    reopen();
    EXPECT_EQ(manager().arbitrationPairsWithDocIndex(2)->size(), 1);
}

// A reviewer passes a field by visiting it. No Audit is stored for such a
// pass (the batch file goes to the service as the review stored it), but the
// pass is kept beside the batch file, so that it outlives a quit.
TEST_F(VUKDataManagerReviewTest, AFieldPassedByAVisitIsStillPassedWhenTheFileIsOpenedAgain)
{
    // The record's audit states as the grid is given them: surname, age.
    const auto shownStates = [this] {
        qint64 tableId = 0;
        QList<qint32> states;
        for (const VUKLineData &row : manager().displayListForDocIndex(1, 1, 0, true, &tableId)) {
            for (const VUKFieldData &cell : row.fields())
                states.append(cell.currentAuditState());
        }
        return states;
    };
    const QString kept = VUKReviewVisits::pathForBatchFile(batchPath());
    // The passes file lies in the batch file's folder and takes its base name with
    // "-reviewed.plist" added.
    EXPECT_EQ(QFileInfo(kept).fileName(), QStringLiteral("Batch-reviewed.plist"));
    EXPECT_EQ(QFileInfo(kept).path(), QFileInfo(batchPath()).path());

    manager().passFieldByVisit(m_surnameField);
    manager().passFieldByVisit(m_ageField);
    // Stored afterwards in the review, and failed: its audit decides.
    manager().setFieldReviewDataForAuditState(1, "60", m_ageField, "61");
    manager().passFieldByVisit(0); // a field not stored yet
    // The surname shows 0 through its visit alone. The age was visited as well, but the audit
    // stored after that failed it, so it shows 1.
    EXPECT_EQ(shownStates(), (QList<qint32>{0, 1}));
    // A fatal assertion inside a helper ends only the helper; this wrapper ends the test as well,
    // so that the checks below do not run on a batch that failed to open.
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(shownStates(), (QList<qint32>{0, 1})) << "the pass by visit was lost with the quit";
    EXPECT_TRUE(field(m_surnameField)->audits().isEmpty()) << "the pass went into the batch file";
    EXPECT_TRUE(QFileInfo(kept).isFile());

    // A pass an audit now decides is forgotten; without any the file goes.
    manager().setFieldReviewDataForAuditState(0, QString(), m_surnameField, "Smith");
    ASSERT_NO_FATAL_FAILURE(reopen());
    // The states are the same as before, but the surname's 0 now comes from its audit. Neither
    // field depends on a visit any more.
    EXPECT_EQ(shownStates(), (QList<qint32>{0, 1}));
    EXPECT_FALSE(QFileInfo::exists(kept)) << "passes the audits decide were kept";
}

// The reviewer's passes are the lesser part of a save: when their file
// alone cannot be written, the batch file is saved all the same and nothing
// holds the set back; the passes' failure is answered on its own, naming
// their file, until a save keeps them.
TEST_F(VUKDataManagerReviewTest, PassesThatCannotBeKeptDoNotFailTheSaveOfTheBatchFile)
{
    const QString kept = VUKReviewVisits::pathForBatchFile(batchPath());
    const QString elsewhere = pathOf("Elsewhere");
    struct Case {
        const char *fault;
        bool folderInPlace; // else a link to a file in a folder that cannot be written
    };
    const Case cases[] = {
        {"a folder in the passes file's place", true}, {"a link to a file in a folder that cannot be written", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        // Made anew in each round, since the end of the round removes it.
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        if (c.folderInPlace)
            ASSERT_TRUE(QDir().mkpath(kept));
        else
            ASSERT_TRUE(QFile::link(elsewhere + "/passes.plist", kept));
        manager().passFieldByVisit(m_surnameField);
        // Changes the batch itself, so that finding "Baptism" in the file proves this save wrote
        // it. The type is set back to "Census" further down, which makes the change a real one in
        // the second round too.
        manager().setDocType("Baptism", 2);
        VUKError error;
        bool saved = false;
        {
            // The inner block limits the read-only folder to the save; the clean-up below has to
            // delete what lies there.
            const VUKTestFiles::ReadOnlyFolder readOnly(elsewhere);
            saved = manager().saveBatch(&error);
        }
        EXPECT_TRUE(saved) << "the passes' file failed the save of the batch file";
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        EXPECT_FALSE(manager().lastSaveFailed()) << "the set is held back";
        EXPECT_TRUE(VUKTestFiles::contentsOf(batchPath()).contains("Baptism")) << "the batch file was not written";
        const std::optional<VUKError> notKept = manager().reviewVisitsSaveFailure();
        ASSERT_TRUE(notKept.has_value()) << "the passes' failure went untold";
        // The failure names the path of the passes file itself, also when that is a link and the
        // fault lies in the folder it points to.
        EXPECT_EQ(notKept->userInfo().value(VUKError::FilePathKey).toString(), kept);
        EXPECT_FALSE(notKept->localizedFailureReason().isEmpty());

        // The way clear again, the passes are kept and the failure forgotten.
        ASSERT_TRUE(c.folderInPlace ? QDir(kept).removeRecursively() : QFile::remove(kept));
        ASSERT_TRUE(QDir(elsewhere).removeRecursively());
        manager().setDocType("Census", 2);
        // No field is visited between the two saves: the pass written now is the one made before
        // the failed save, which must have been held until then.
        EXPECT_TRUE(manager().saveBatch());
        EXPECT_FALSE(manager().reviewVisitsSaveFailure().has_value());
        EXPECT_TRUE(VUKTestFiles::contentsOf(kept).contains("<integer>"));
        // The next round puts a link at this path, and making a link fails where a file already
        // exists.
        ASSERT_TRUE(QFile::remove(kept));
    }
}

// Kept passes that cannot be read are no passes, and the file is kept aside,
// never written over.
TEST_F(VUKDataManagerReviewTest, KeptPassesThatCannotBeReadAreKeptAsideAndNotWrittenOver)
{
    // The batch has to be on disk, as each round below loads it from there.
    ASSERT_TRUE(manager().saveBatch());
    const QString kept = VUKReviewVisits::pathForBatchFile(batchPath());
    // The first is cut off in the middle, while the others are well-formed but not a list of
    // integers: one has a dictionary at its root, the other holds its number as a string. All
    // three count as unreadable.
    const QByteArray damaged[] = {"<?xml version=\"1.0\"?><plist><array><integer>1",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>7</string></array></plist>"};
    for (const QByteArray &contents : damaged) {
        SCOPED_TRACE(contents.constData());
        ASSERT_TRUE(VUKTestFiles::writeFile(kept, contents));
        // The name is cleared before the same path is set again, so that the batch and its passes
        // are read anew from disk, with the damaged file in place.
        manager().setBatchFileName(QString());
        manager().setBatchFileName(batchPath());
        qint64 tableId = 0;
        const QList<VUKLineData> rows = manager().displayListForDocIndex(1, 1, 0, true, &tableId);
        ASSERT_FALSE(rows.isEmpty());
        // State 2 means not yet reviewed. From the second round on, the surname had been passed
        // and saved in the round before, so this also shows that no earlier pass lives on in
        // memory.
        EXPECT_EQ(rows[0].fields()[0].currentAuditState(), 2);
        const QStringList aside = QDir(QFileInfo(kept).path()).entryList({"Batch-reviewed.plist.*.unreadable"});
        ASSERT_EQ(aside.size(), 1);
        // The file set aside keeps its bytes unchanged, so nothing in it is lost.
        EXPECT_EQ(contentsOf(QFileInfo(kept).dir().filePath(aside.first())), contents);
        // Cleared away so that the next round again finds exactly one file set aside.
        QFile::remove(QFileInfo(kept).dir().filePath(aside.first()));
        // The passes made now are kept in a new file.
        manager().passFieldByVisit(m_surnameField);
        EXPECT_TRUE(manager().saveBatch());
        EXPECT_TRUE(VUKTestFiles::contentsOf(kept).contains("<integer>")) << "no passes kept";
    }
}
