// Lines, fields and display lists through the batch data manager: storing
// cells, the grid rows of header and detail tables, inserting, deleting and
// copying records, the header field lookups, and what each write announces.
#include "VUKAudit.h"
#include "VUKBatchConstants.h"
#include "VUKBatchNotifier.h"
#include "VUKBatchTest.h"
#include "VUKCoords.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocumentType.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKKeyer.h"
#include "VUKLine.h"
#include "VUKTable.h"

#include <functional>

namespace {

// Each test starts from a new batch in which document 1 is a Census form with a detail table of
// two columns: Name, configuration column 10 at order 0, and Age, configuration column 11 at order
// 1. Document 2 gets no tables, so that the tests can ask for something that is not there.
class VUKDataManagerLineTest : public VUKBatchTest {
protected:
    void SetUp() override
    {
        // The order matters: the document has to exist before it can get a form type, the table is
        // added under that form type, and the columns need the table's id.
        openNewBatch({"p1", "p2"});
        manager().setDocType("Census", 1);
        m_detail = addTable(1, kVUKDetailTableType);
        m_name = addColumn(m_detail, 10, 0, "Name");
        m_age = addColumn(m_detail, 11, 1, "Age");
    }

    // Adds a line after the existing ones and fills both cells, unmarked and without an override.
    // A record therefore stands for one line and two fields in the counts below.
    qint64 addRecord(const QString &name, const QString &age)
    {
        const qint64 lineId = manager().addLineWithTableId(m_detail);
        manager().setFieldValueForLineId(lineId, 0, m_detail, name, 0, false, 2);
        manager().setFieldValueForLineId(lineId, 1, m_detail, age, 0, false, 2);
        return lineId;
    }

    // The order numbers as stored, which shows gaps or duplicates that a display list would hide.
    QList<qint64> orders()
    {
        QList<qint64> list;
        for (const VUKLinePtr &line : context().linesWithTableId(m_detail))
            list.append(line->lineOrder());
        return list;
    }

    QList<VUKLineData> detailRows(qint64 *tableId = nullptr)
    {
        // Kind 1 asks for the detail table, and the 0 after it for section 0. The table's id goes
        // to tableId unless that is null.
        return manager().displayListForDocIndex(1, 1, 0, false, tableId);
    }

    // Puts an audit on a field without going through the data manager's own steps. The record
    // counts as part of the batch once addObject was called, so it is filled in before that.
    void addAudit(qint64 fieldId, bool accepted, const QString &oldValue)
    {
        VUKDDataManager *audits = context().auditManager();
        const VUKAuditPtr audit = VUKBatchRecord::as<VUKAudit>(audits->createObject());
        audit->setFieldId(fieldId);
        audit->setAccepted(accepted);
        audit->setOldValue(oldValue);
        audits->addObject(audit);
    }

    // Ids of the table and of its two column records. A column's id is neither its order (0 and 1)
    // nor its configuration id (10 and 11).
    qint64 m_detail = 0;
    qint64 m_name = 0;
    qint64 m_age = 0;
};

} // namespace

// A cell is stored again and again, and its field is updated in place. The id stays the same,
// which matters because audits and focus rectangles refer to the field by that id.
TEST_F(VUKDataManagerLineTest, StoringACellKeepsOneFieldPerCell)
{
    const qint64 lineId = manager().addLineWithTableId(m_detail);
    // Marks 0, 1 and 2 are stored as the words NONE, BLANK and ILLEGIBLE, and a null value as an
    // empty one. The control character 0x07 is dropped from "Smith", since XML 1.0 has no way to
    // hold it.
    const struct {
        QString value;
        qint32 marked;
        bool overridden;
        const char *storedValue;
        const char *storedMark;
    } cases[] = {{QString(), 0, false, "", "NONE"}, {"Smith", 2, true, "Smith", "ILLEGIBLE"},
        {QStringLiteral("Sm") + QChar(0x07) + QStringLiteral("ith"), 1, false, "Smith", "BLANK"}};
    // No field yet, so there is nothing to compare the first id with.
    qint64 fieldId = -1;
    for (const auto &c : cases) {
        const qint64 stored = manager().setFieldValueForLineId(lineId, 0, m_detail, c.value, c.marked, c.overridden, 1);
        if (fieldId != -1) {
            EXPECT_EQ(stored, fieldId);
        }
        fieldId = stored;
        EXPECT_EQ(field(fieldId)->value(), c.storedValue);
        EXPECT_EQ(field(fieldId)->markedState(), c.storedMark);
        EXPECT_EQ(field(fieldId)->overrideValidation(), c.overridden);
    }
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), 1u);
    EXPECT_TRUE(field(fieldId)->audits().isEmpty());
    EXPECT_EQ(manager().fieldIdForLineId(lineId, m_detail, 0), fieldId);
    // The Age cell was never stored. It has no field, and asking for one answers -1 and does not
    // make it.
    EXPECT_EQ(manager().fieldIdForLineId(lineId, m_detail, 1), -1);
    // The column comes first here and the line order second.
    EXPECT_EQ(manager().fieldValueWithColumnIndex(0, 0, m_detail), "Smith");
    EXPECT_EQ(manager().fieldValueWithColumnIndex(1, 0, m_detail), "");
    EXPECT_EQ(manager().lineOrderWithFieldId(fieldId), 0);
    EXPECT_EQ(manager().columnOrderWithFieldId(fieldId), 0);
    EXPECT_EQ(manager().lineOrderWithFieldId(9999), -1);
}

// The columns are 0 and 1, so 2 and -1 fall just outside on either side. Each refusal answers -1
// and leaves no half-made field or line behind.
TEST_F(VUKDataManagerLineTest, ACellOfAMissingLineOrColumnStoresNothing)
{
    const qint64 lineId = manager().addLineWithTableId(m_detail);
    EXPECT_EQ(manager().setFieldValueForLineId(9999, 0, m_detail, "x", 0, false, 2), -1);
    EXPECT_EQ(manager().setFieldValueForLineId(lineId, 2, m_detail, "x", 0, false, 2), -1);
    EXPECT_EQ(manager().setFieldValueForLineId(lineId, -1, m_detail, "x", 0, false, 2), -1);
    EXPECT_EQ(manager().addLineWithTableId(9999), -1);
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), 0u);
    EXPECT_EQ(context().lineManager()->allObjectsCount(), 1u);
}

// A grid cell is put together from several records: the field, its audit, its focus rectangle, its
// column and its line. Each part gets a value of its own here, so that a mix-up between them would
// show.
TEST_F(VUKDataManagerLineTest, DisplayListCellsCarryTheStoredStates)
{
    const qint64 lineId = addRecord("Smith", "61");
    // The line's guide. It comes out as the coordinate of the line's cells with y first and gh
    // second, thus (310, 40).
    line(lineId)->setGh(40);
    line(lineId)->setY(310);
    const qint64 nameField = manager().fieldIdForLineId(lineId, m_detail, 0);
    const qint64 ageField = manager().fieldIdForLineId(lineId, m_detail, 1);
    // An audit that is not accepted gives the cell audit state 1 and the old value "Smyth" as its
    // original value. The accepted one on the age gives state 0.
    addAudit(nameField, false, "Smyth");
    addAudit(ageField, true, "60");
    // The stored words are matched exactly. "BLANK" would read as 1, but this spelling is not
    // known and reads as 0.
    field(ageField)->setMarkedState("blank");
    const VUKCoordsPtr rect = VUKBatchRecord::as<VUKCoords>(context().coordsManager()->createObject());
    rect->setFieldId(nameField);
    rect->setX(10);
    rect->setY(20);
    rect->setWidth(30);
    rect->setHeight(40);
    context().coordsManager()->addObject(rect);
    // Storing the cell again sets the mark and the override. The field's id, its open audit and
    // its rectangle must stay, as the checks below show.
    manager().setFieldValueForLineId(lineId, 0, m_detail, "Smith", 1, true, 2);

    qint64 tableId = -1;
    const QList<VUKLineData> rows = detailRows(&tableId);
    EXPECT_EQ(tableId, m_detail);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].lineId(), lineId);
    ASSERT_EQ(rows[0].fields().size(), 2);
    const VUKFieldData &name = rows[0].fields()[0];
    EXPECT_EQ(name.value(), "Smith");
    EXPECT_EQ(name.fieldId(), nameField);
    EXPECT_EQ(name.columnId(), m_name);
    EXPECT_EQ(name.refConfigColumnId(), 10);
    EXPECT_EQ(name.currentAuditState(), 1);
    EXPECT_EQ(name.originalValue(), "Smyth");
    // An overridden validation shows as state 2, and the age without an override as 0.
    EXPECT_EQ(name.currentValidationState(), 2);
    EXPECT_EQ(name.markedState(), 1);
    EXPECT_EQ(name.focusRect(), QRectF(10, 20, 30, 40));
    EXPECT_EQ(name.coordinate(), QPointF(310, 40));
    const VUKFieldData &age = rows[0].fields()[1];
    EXPECT_EQ(age.currentAuditState(), 0);
    EXPECT_EQ(age.markedState(), 0); // "blank" is not a stored word
    EXPECT_EQ(age.currentValidationState(), 0);
    EXPECT_EQ(age.focusRect(), QRectF());

    // With one of the two values missing there is no guide at all, not a point with a zero in it.
    line(lineId)->setY(std::nullopt); // a guide needs both values
    EXPECT_EQ(detailRows()[0].fields()[0].coordinate(), QPointF());
}

// There are as many rows as lines, and row n shows the line whose order is n, not the n-th line
// found. Where no line has that order, the row is an empty one.
TEST_F(VUKDataManagerLineTest, DisplayListRowsFollowLineOrders)
{
    qint64 tableId = -1;
    EXPECT_TRUE(detailRows(&tableId).isEmpty());
    EXPECT_EQ(tableId, m_detail); // a table without lines
    EXPECT_TRUE(manager().displayListForDocIndex(2, 1, 0, false, &tableId).isEmpty());
    // The id is set to 0 where there is no table, so a caller can tell that from a table without
    // lines.
    EXPECT_EQ(tableId, 0); // a document without the table

    const qint64 first = addRecord("A", "1");
    const qint64 second = addRecord("B", "2");
    // Three lines make rows 0, 1 and 2. No line has order 2, so the last row is a placeholder, and
    // the line with order 3 is not shown.
    const qint64 third = manager().addLineWithTableId(m_detail, 3); // orders 0, 1, 3
    const QList<VUKLineData> rows = detailRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].lineId(), first);
    EXPECT_EQ(rows[1].lineId(), second);
    // A negative id marks a row without a line. Its cells have field id 0 and audit state 2 but
    // still name their columns, so the grid can lay them out.
    EXPECT_EQ(rows[2].lineId(), -3);
    for (const VUKFieldData &cell : rows[2].fields()) {
        EXPECT_EQ(cell.value(), "");
        EXPECT_EQ(cell.fieldId(), 0);
        EXPECT_EQ(cell.currentAuditState(), 2);
    }
    EXPECT_EQ(rows[2].fields()[1].columnId(), m_age);
    // Two records of two cells each. Asking for the display list must not store fields for the
    // placeholder.
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), 4u); // nothing made

    // When lines are chosen for auditing, only their rows are made.
    manager().addAuditingLine(line(second));
    EXPECT_EQ(line(second)->audit(), true);
    const QList<VUKLineData> audited = detailRows();
    ASSERT_EQ(audited.size(), 1);
    EXPECT_EQ(audited[0].lineId(), second);
    Q_UNUSED(third);
}

// A header table may also hold a keyer line, here with the high order 999. It counts towards the
// number of rows, but its order matches no row, so the list ends with a placeholder and the line's
// "Parish" is not shown.
TEST_F(VUKDataManagerLineTest, HeaderDisplayListEndsWithAnEmptyRowPerKeyerLine)
{
    const qint64 header = addHeader(1, {"Parish", "Year"});
    const qint64 keyerLine = manager().addLineWithTableId(header, 999);
    manager().setFieldValueForLineId(keyerLine, 0, header, "Parish", 0, false, 2);

    qint64 tableId = 0;
    const QList<VUKLineData> rows = manager().displayListForDocIndex(1, 0, 0, false, &tableId);
    EXPECT_EQ(tableId, header);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].fields()[0].value(), "Parish");
    EXPECT_EQ(rows[1].fields()[0].value(), "Year");
    EXPECT_EQ(rows[2].lineId(), -3);

    // The header lookups pass over the keyer line.
    const std::optional<VUKFieldList> values = manager().headerFieldsWithDocIndex(1, 0);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 2);
    EXPECT_EQ(manager().headerNameWithDocIndex(1).size(), 2);
    // Null means that there is no header in that section or document, which differs from a header
    // without fields.
    EXPECT_FALSE(manager().headerFieldsWithDocIndex(1, 1).has_value());
    EXPECT_FALSE(manager().headerFieldsWithDocIndex(2).has_value());
    EXPECT_EQ(manager().headerFieldsWithDocIndex(1, header, 0)->size(), 2);
    EXPECT_FALSE(manager().headerFieldsWithDocIndex(1, 9999, 0).has_value());
}

// A header line has two fields, the label in column 0 and the keyed value in column 1. The lookups
// answer the one or the other by different keys: line id, line order within the table, or kind of
// table.
TEST_F(VUKDataManagerLineTest, HeaderFieldsAreFoundByType)
{
    const qint64 header = addHeader(1, {"Parish"});
    const qint64 lineId = context().linesWithTableId(header)[0]->lineId();
    const qint64 valueId = manager().setFieldValueForLineId(lineId, 1, header, "St Mary", 0, false, 2);
    EXPECT_EQ(manager().fieldWithLineId(lineId, 0)->value(), "Parish");
    EXPECT_EQ(manager().fieldWithLineId(lineId, 1)->fieldId(), valueId);
    EXPECT_FALSE(manager().fieldWithLineId(lineId, 2));
    // This lookup takes the line's order in the table and then the column. The header has a single
    // line, so order 1 finds none.
    EXPECT_EQ(manager().singleFileIdForTableId(header, 0, 1), valueId);
    EXPECT_EQ(manager().singleFileIdForTableId(header, 1, 1), -1);
    // The last argument is the kind of table, as for display lists. For a header line the value
    // field is answered, and 77 does not take part in the choice. Kind 2 does not exist.
    EXPECT_EQ(manager().fieldIdWithLineId(lineId, 77, 0), valueId);
    EXPECT_EQ(manager().fieldIdWithLineId(lineId, 77, 2), -1);
    EXPECT_EQ(manager().headerTextWithDocIndex(1, kVUKSingleTableType, 1), "Value");
    EXPECT_EQ(manager().headerTextWithDocIndex(1, kVUKSingleTableType, 5), "");

    const qint64 detailLine = addRecord("Smith", "61");
    // For a detail line the configuration column decides: 11 is Age, and 12 is not a column of
    // this table.
    EXPECT_EQ(manager().fieldIdWithLineId(detailLine, 11, 1), manager().fieldIdForLineId(detailLine, m_detail, 1));
    EXPECT_EQ(manager().fieldIdWithLineId(detailLine, 12, 1), -1);
}

// Inserting at order 1 moves B from 1 to 2 and C from 2 to 3, so the orders stay without gaps or
// duplicates. The display list depends on that, since it finds its lines by order.
TEST_F(VUKDataManagerLineTest, InsertingARecordMovesTheLaterOnesDown)
{
    for (const char *name : {"A", "B", "C"})
        addRecord(name, "1");
    VUKDDataManager *keyers = context().keyerManager();
    const VUKKeyerPtr keyer = VUKBatchRecord::as<VUKKeyer>(keyers->createObject());
    // The fields of an inserted record carry the oid of the keyer whose user id matches in any
    // letter case, so "volunteer1" below gives 7.
    keyer->setOid(7);
    keyer->setUserid("Volunteer1");
    keyers->addObject(keyer);

    VUKFieldData name;
    name.setValue("Inserted");
    // The rectangle is stored in whole numbers, cut and not rounded: 10.7 becomes 10 and 30.9
    // becomes 30.
    name.setFocusRect(QRectF(10.7, 20.2, 30.9, 40.5));
    VUKFieldData age;
    age.setValue("5");
    const qint64 lineId = manager().addDetailForUser("volunteer1", m_detail, 1, {name, age, VUKFieldData()});
    EXPECT_EQ(orders(), (QList<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(manager().lineOrderWithLineId(lineId), 1);
    EXPECT_TRUE(manager().isLineInsertedWithLineId(lineId));
    // The three lines added by addRecord count too, not just the one put between them.
    EXPECT_EQ(manager().countInsertedLinesWithTableId(m_detail), 4);

    const VUKFieldList fields = line(lineId)->fields();
    ASSERT_EQ(fields.size(), 2); // three entries, two columns
    EXPECT_EQ(fields[0]->value(), "Inserted");
    EXPECT_EQ(fields[0]->refKeyerId(), 7);
    // An inserted record leaves the mark unset, where storing a cell would write "NONE".
    EXPECT_TRUE(fields[0]->markedState().isNull());
    const VUKCoordsPtr rect = context().coordsWithFieldId(fields[0]->fieldId());
    ASSERT_TRUE(rect);
    EXPECT_EQ(QRect(int(rect->x()), int(rect->y()), int(rect->width()), int(rect->height())), QRect(10, 20, 30, 40));
    EXPECT_EQ(detailRows()[1].fields()[0].value(), "Inserted");

    // A user id that no keyer has does not stop the insertion. The field then gets keyer 0.
    const qint64 other = manager().addDetailForUser("nobody", m_detail, 0, {name});
    EXPECT_EQ(line(other)->fields().first()->refKeyerId(), 0);
    EXPECT_EQ(manager().addDetailForUser("nobody", 9999, 0, {name}), -1);
}

// Deleting B at order 1 moves C from 2 to 1 and D from 3 to 2. Without that the display list would
// show an empty row for B and leave out D.
TEST_F(VUKDataManagerLineTest, DeletingARecordClosesTheGap)
{
    QList<qint64> lineIds;
    for (const char *name : {"A", "B", "C", "D"})
        lineIds.append(addRecord(name, "1"));
    manager().deleteDetailWithTableId(m_detail, 1, lineIds[1]);
    EXPECT_EQ(orders(), (QList<qint64>{0, 1, 2}));
    EXPECT_FALSE(manager().lineWithLineId(lineIds[1]));
    // Four records of two fields make 8, less the two of the deleted line.
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), 6u); // its fields went with it
    // The next line gets order 3, directly after the last one, because the gap was closed.
    EXPECT_EQ(manager().lineOrderWithLineId(manager().addLineWithTableId(m_detail)), 3);

    manager().deleteDetailsWithTableId(m_detail);
    EXPECT_TRUE(context().linesWithTableId(m_detail).isEmpty());
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), 0u);
}

// The target's columns stand in another order and have other configuration ids, so values can only
// be matched by column name. Name goes from column 0 to 1 and Age from 1 to 0. Occupation has no
// counterpart in the source and stays empty.
TEST_F(VUKDataManagerLineTest, CopyingARecordAppendsItToAnotherSection)
{
    const qint64 target = addTable(1, kVUKDetailTableType, 1);
    addColumn(target, 21, 0, "Age");
    addColumn(target, 20, 1, "Name");
    addColumn(target, 22, 2, "Occupation");
    // This puts the source at order 1 and not 0. The copy's order has to come from the target's
    // own lines.
    addRecord("Already", "here");
    const qint64 source = addRecord("Smith", "61");
    const qint64 sourceName = manager().fieldIdForLineId(source, m_detail, 0);
    field(sourceName)->setMarkedState("ILLEGIBLE");
    field(sourceName)->setOverrideValidation(true);
    addAudit(sourceName, false, "Smyth");
    // The target already has a line at order 0, so the copy must follow at order 1 and leave that
    // line alone.
    const qint64 existing = manager().addLineWithTableId(target);

    manager().saveLineWithDocumentIndex(1, "Census", source, 1);
    const VUKLineList targetLines = context().linesWithTableId(target);
    ASSERT_EQ(targetLines.size(), 2);
    EXPECT_EQ(targetLines[0]->lineId(), existing);
    const qint64 copy = targetLines[1]->lineId();
    EXPECT_EQ(targetLines[1]->lineOrder(), 1);
    const QList<VUKLineData> rows = manager().displayListForDocIndex(1, 1, 1, false, nullptr);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].lineId(), copy);
    EXPECT_EQ(rows[1].fields()[0].value(), "61");
    EXPECT_EQ(rows[1].fields()[1].value(), "Smith");
    EXPECT_EQ(rows[1].fields()[1].markedState(), 2);
    EXPECT_EQ(rows[1].fields()[1].currentValidationState(), 2);
    // The mark and the override are copied along with the value, but the audit is not: the copy
    // has audit state 2, while the source's audit is the one that is accepted.
    EXPECT_EQ(rows[1].fields()[1].currentAuditState(), 2);
    EXPECT_EQ(rows[1].fields()[2].value(), "");

    // The source stays, its audit now passed.
    EXPECT_EQ(manager().fieldValueWithFieldId(sourceName), "Smith");
    EXPECT_TRUE(context().auditWithFieldId(sourceName)->accepted());
    EXPECT_EQ(context().linesWithTableId(m_detail).size(), 2);

    manager().saveLineWithDocumentIndex(1, "Census", source, 7); // no such section
    // Two lines in each section. Without a target section no line may be made, not even one
    // without a table.
    EXPECT_EQ(context().lineManager()->allObjectsCount(), 4u);
}

// A grid redraws from these announcements. A missing one would leave old data on screen, and a
// repeated insertion would add rows that do not exist. Each case therefore compares the whole list
// that was heard, in its order.
TEST_F(VUKDataManagerLineTest, EveryWriteAGridShowsIsAnnouncedOnce)
{
    const std::unique_ptr<VUKCConfigManager> configuration = loadCensusAndBaptismConfiguration();
    ASSERT_FALSE(configuration->lastLoadFailed());
    VUKCConfigManager &config = *configuration;
    // A second section with just a Name column, as the target for the copied record. It and the
    // first record are made before anything listens, so they are not heard.
    const qint64 other = addTable(1, kVUKDetailTableType, 1);
    addColumn(other, 10, 0, "Name");
    const qint64 first = addRecord("Smith", "61");
    QStringList heard;
    // A table by its form type, kind and section ("Census.table0").
    const auto hear = [&](const char *kind, qint64 tableId, qint64 a, qint64 b) {
        const VUKTablePtr table = context().tableWithTableId(tableId);
        const VUKDocumentTypePtr type = table ? table->documentType() : nullptr;
        const QString name = type ? QStringLiteral("%1.%2%3").arg(type->name(), table->type()).arg(table->section())
                                  : QString::number(tableId);
        heard.append(QStringLiteral("%1 %2 %3,%4").arg(QString::fromLatin1(kind), name).arg(a).arg(b));
    };
    VUKBatchNotifier &notifier = manager().notifier();
    QObject::connect(&notifier, &VUKBatchNotifier::fieldChanged,
        [&](qint64 table, qint64 line, qint64 column) { hear("field", table, line, column); });
    QObject::connect(&notifier, &VUKBatchNotifier::linesInserted,
        [&](qint64 table, qint64 firstLine, qint64 lastLine) { hear("inserted", table, firstLine, lastLine); });
    QObject::connect(&notifier, &VUKBatchNotifier::linesRemoved,
        [&](qint64 table, qint64 firstLine, qint64 lastLine) { hear("removed", table, firstLine, lastLine); });

    const auto sync = [&] { manager().syncDocumentWithConfigForDocIndex(1, "Census", 0, config); };
    const auto censusHeader
        = [&] { return manager().tableForDocIndex(1, "Census", kVUKSingleTableType, 0)->tableId(); };
    // The new type is set first, and the values are then fetched from the form type named by from.
    // The old form type's tables are still there to read.
    const auto changeFormType = [&](const QString &from, const QString &to) {
        manager().setDocType(to, 1);
        manager().loadIntoDocumentMappedField(from, 1, config);
    };
    const struct {
        const char *why;
        std::function<void()> write;
        QStringList expected;
    } cases[] = {
        {"the section synchronised: the header lines it made, once", sync, {"inserted Census.single0 0,1"}},
        {"synchronised again: nothing changed", sync, {}},
        {"a header label of an earlier configuration synchronised: that label",
            [&] {
                // The label is changed on the record itself, which announces nothing. What is
                // heard comes from the synchronisation that puts the configured label back.
                const VUKLinePtr parish = context().lineWithTableId(censusHeader(), 0);
                context().fieldWithLineIdConfigRowId(parish->lineId(), 0)->setValue("Old label");
                sync();
            },
            {"field Census.single0 0,0"}},
        {"a column order of an earlier configuration synchronised: each record's cells it moved",
            [&] {
                // Order 5 takes Name out of its place. Putting it back changes what both cells of
                // the one record show, so columns 0 and 1 are each announced.
                context().expectedColumnWithTableId(m_detail, 0)->setColumnOrder(5);
                sync();
            },
            {"field Census.table0 0,0", "field Census.table0 0,1"}},
        {"a header value stored: its cell",
            [&] {
                const qint64 header = censusHeader();
                manager().setFieldValueForLineId(
                    context().lineWithTableId(header, 0)->lineId(), 1, header, "St Mary", 0, false, 2);
            },
            {"field Census.single0 0,1"}},
        {"a cell stored, as the arbitrator's pre-fill stores one",
            [&] { manager().setFieldValueForLineId(first, 1, m_detail, "62", 0, false, 2); },
            {"field Census.table0 0,1"}},
        {"a cell of a line that does not exist",
            [&] { manager().setFieldValueForLineId(4242, 1, m_detail, "x", 0, false, 2); }, {}},
        {"a line added, as the pre-fill adds one", [&] { manager().addLineWithTableId(m_detail); },
            {"inserted Census.table0 1,1"}},
        {"a line of a table that does not exist", [&] { manager().addLineWithTableId(9999); }, {}},
        {"a record copied to another section: its line, once",
            [&] { manager().saveLineWithDocumentIndex(1, "Census", first, 1); }, {"inserted Census.table1 0,0"}},
        {"a record inserted: its line, once", [&] { manager().addDetailForUser("nobody", m_detail, 0, {}); },
            {"inserted Census.table0 0,0"}},
        {"the document marked complete: no grid shows it", [&] { manager().setDocumentCompleteForDocIndex(1, true); },
            {}},
        {"the form type changed: no grid shows the new one before the document is laid out again",
            [&] { manager().setDocType("Baptism", 1); }, {}},
        {"values carried to a new form type: its header lines made, the header field filled, the records",
            [&] { manager().loadIntoDocumentMappedField("Census", 1, config); },
            {"inserted Baptism.single0 0,1", "field Baptism.single0 1,1", "inserted Baptism.table0 0,2"}},
        {"carried back: the header field filled, the records replaced", [&] { changeFormType("Baptism", "Census"); },
            {"field Census.single0 0,1", "removed Census.table0 0,2", "inserted Census.table0 0,2"}},
        {"the same form type in other letters: nothing carried", [&] { changeFormType("CENSUS", "Census"); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The list keeps growing while signals arrive, so each case starts with an empty one.
        heard.clear();
        c.write();
        // Compared as one text, so that a failure prints both lists in full, with their order.
        EXPECT_EQ(heard.join(u"; ").toStdString(), c.expected.join(u"; ").toStdString());
    }
}
