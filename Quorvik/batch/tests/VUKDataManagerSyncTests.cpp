// A document's sections made and kept in step with a project configuration
// written by the test, the configuration rows fields were made from, and the
// carrying over of keyed values, audits and keyer values when a document's
// form type changes.
#include "VUKAudit.h"
#include "VUKBatchConstants.h"
#include "VUKBatchTest.h"
#include "VUKCConfigManager.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocumentType.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKKeyerValues.h"
#include "VUKLine.h"
#include "VUKTable.h"

#include <memory>

namespace {

// Starts each test from a batch of two documents, the first typed Census and the second Baptism,
// with a configuration that describes both. No section exists yet, so a test first calls sync()
// and then finds what was made through table(). The remaining helpers turn columns, labels and
// header values into text or fields that can be compared in one assertion.
class VUKDataManagerSyncTest : public VUKBatchTest {
protected:
    // The batch has to be open before a document can be given a type. A configuration that fails
    // to load is a fatal failure here, so the test body does not run at all.
    void SetUp() override
    {
        openNewBatch({"p1", "p2"});
        m_config = loadCensusAndBaptismConfiguration();
        ASSERT_FALSE(m_config->lastLoadFailed());
        manager().setDocType("Census", 1);
        manager().setDocType("Baptism", 2);
    }

    // Dereferences without a check, so it is only for use once SetUp has loaded the configuration.
    VUKCConfigManager &config() { return *m_config; }

    // The type is passed on as given and need not be the document's current one: a test below
    // makes the Baptism section while the document is still a census.
    void sync(qint64 docIndex, const QString &type, qint64 section = 0)
    {
        manager().syncDocumentWithConfigForDocIndex(docIndex, type, section, config());
    }

    // Gives null when the section has not been made, which tests use to prove absence. The
    // document index comes last, so asking for document 2 means spelling out the section as well:
    // table("Baptism", "table", 0, 2).
    VUKTablePtr table(const QString &type, const QString &tableType, qint64 section = 0, qint64 docIndex = 1)
    {
        return manager().tableForDocIndex(docIndex, type, tableType, section);
    }

    // Keyer columns are part of the list, for example "Surname_KeyerA:999". A column without a
    // name shows as its order alone, such as ":1".
    QStringList columnNames(const VUKTablePtr &table)
    {
        QStringList names;
        for (const VUKExpectedColumnPtr &column : context().expectedColumnsIncludingArbWithTableId(table->tableId()))
            names.append(QStringLiteral("%1:%2").arg(column->dataPropertyName()).arg(column->columnOrder()));
        return names;
    }

    // Per header line of the table (by order), "label data name=label value".
    QStringList labels(const VUKTablePtr &table)
    {
        QStringList texts;
        for (const VUKLinePtr &line : context().linesWithTableId(table->tableId())) {
            const VUKFieldPtr label = manager().fieldWithLineId(line->lineId(), 0);
            texts.append(label ? label->dataPropertyName() + u'=' + label->value() : QStringLiteral("none"));
        }
        return texts;
    }

    // Counts the manager's objects over the whole batch, not those of one table, so an object made
    // in the wrong section or document shows up too.
    qint64 count(VUKDDataManager *records) { return qint64(records->allObjectsCount()); }

    // The header value field of the line of that order.
    VUKFieldPtr headerValue(const VUKTablePtr &table, qint64 order)
    {
        // The order is used as a position in the list of header fields. With two fields, 0 and 1
        // give a field and 2 gives null, so callers check the result before using it.
        const VUKFieldList fields = context().headerFieldListForTable(table.get());
        return order < fields.size() ? fields.at(order) : nullptr;
    }

private:
    // Owned by the fixture, which is built anew for each test, so a row that one test adds to the
    // configuration does not reach the next.
    std::unique_ptr<VUKCConfigManager> m_config;
};

} // namespace

TEST_F(VUKDataManagerSyncTest, ASectionIsMadeOnceFromTheConfiguration)
{
    sync(1, "Census");
    const VUKDocumentTypePtr record = context().documentTypeForDocIndex(1, "Census");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->previouslyLoaded());

    const VUKTablePtr header = table("Census", "single");
    const VUKTablePtr details = table("Census", "table");
    ASSERT_TRUE(header && details);
    EXPECT_EQ(columnNames(header), (QStringList{"FieldName:0", "Value:1"}));
    EXPECT_EQ(context().expectedColumnWithTableId(header->tableId(), 0)->headerText(), "Field Name");
    EXPECT_EQ(context().expectedColumnWithTableId(header->tableId(), 1)->refConfigColumnId(), 1);
    // A line row without a header text gives an empty label.
    EXPECT_EQ(labels(header), (QStringList{"Parish=Parish", "Year="}));
    EXPECT_EQ(columnNames(details), (QStringList{"Surname:0", "Age:1"}));
    EXPECT_TRUE(context().linesWithTableId(details->tableId()).isEmpty());

    // The four totals are taken before the second sync and compared one by one afterwards. A sync
    // that made its tables, columns, lines or fields again would raise at least one of them.
    const qint64 counts[] = {count(context().tableManager()), count(context().expectedColumnManager()),
        count(context().lineManager()), count(context().fieldManager())};
    sync(1, "Census");
    const qint64 again[] = {count(context().tableManager()), count(context().expectedColumnManager()),
        count(context().lineManager()), count(context().fieldManager())};
    EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(again)));
    // The two tables are the census header and details. The Baptism section is not synchronised
    // until later, so this number holds only at this point of the test.
    EXPECT_EQ(counts[0], 2);

    // A form type whose configuration lists its detail section first.
    sync(2, "Baptism");
    // The tables are expected in the order of the configuration, not with the header first as a
    // fixed rule, so code that needs the header should look for it by type.
    const VUKTableList tables = context().documentTypeForDocIndex(2, "Baptism")->tables();
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0]->type(), "table");
    EXPECT_EQ(tables[1]->type(), "single");

    // No document, nothing made.
    sync(5, "Census");
    // The two records are Census for document 1 and Baptism for document 2. The batch has no
    // document 5, and a third record would mean the sync had made one for it.
    EXPECT_EQ(count(context().documentTypeManager()), 2);
}

TEST_F(VUKDataManagerSyncTest, ALaterSyncRefreshesLabelsAndColumnsOnly)
{
    sync(1, "Census");
    const VUKTablePtr header = table("Census", "single");
    const VUKTablePtr details = table("Census", "table");
    const qint64 lineId = manager().addLineWithTableId(details->tableId());
    const qint64 surnameField = manager().setFieldValueForLineId(lineId, 0, details->tableId(), "Smith", 0, false, 2);
    // Makes a keyer column beside the real ones, named after the data name and the keyer and
    // placed at order 999. The sync below must leave it alone although no configuration row
    // describes it.
    keyerValues().setValue("Smyth", 0, false, surnameField, details->tableId(), "Surname", "A");
    // After the table id come the line order and the column order: 0, 0 is the label of the parish
    // line, and 1, 0 that of the year line.
    const qint64 parishLabel = manager().singleFileIdForTableId(header->tableId(), 0, 0);
    const qint64 yearLabel = manager().singleFileIdForTableId(header->tableId(), 1, 0);
    field(parishLabel)->setValue("Old text");
    field(parishLabel)->setDataPropertyName("OldName");
    field(yearLabel)->setDataPropertyName("YEAR"); // differs in case only
    const VUKExpectedColumnPtr surname = context().expectedColumnWithTableId(details->tableId(), 0);
    // With its order and header text both changed, the column can only be found again by the
    // configuration id it carries. The sync then brings it back to order 0 and "Surname".
    surname->setColumnOrder(7);
    surname->setHeaderText("Changed");
    addColumn(details->tableId(), 77, 2, "Gone"); // its row is not in the configuration
    // The row is added after the table was made, to show that a later sync updates existing
    // columns but adds none.
    config().addConfigRowWithDocType(
        "Census", VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn, false, "Occupation", "Occupation", "", "", 0);

    sync(1, "Census");
    EXPECT_EQ(labels(header), (QStringList{"Parish=Parish", "YEAR="}));
    EXPECT_EQ(surname->headerText(), "Surname");
    // The column of the vanished row has order 1 and no name; the keyer
    // column is left as it was.
    EXPECT_EQ(columnNames(details), (QStringList{"Surname:0", "Age:1", ":1", "Surname_KeyerA:999"}));
    // Looked up by its configuration id, since its order no longer tells it apart: both this
    // column and "Age" now have order 1.
    const VUKExpectedColumnPtr gone = context().expectedColumnForTableId(details->tableId(), 77);
    EXPECT_TRUE(gone->dataPropertyName().isNull());
    EXPECT_TRUE(gone->headerText().isNull());
    // The record keeps its values; no column came for the new row.
    EXPECT_EQ(manager().fieldValueWithFieldId(surnameField), "Smith");
}

TEST_F(VUKDataManagerSyncTest, FieldsAreTracedToTheirConfigurationRows)
{
    sync(1, "Census");
    const VUKTablePtr header = table("Census", "single");
    const VUKTablePtr details = table("Census", "table");
    const VUKLinePtr parishLine = context().lineWithTableId(header->tableId(), 0);
    const qint64 parishValue
        = manager().setFieldValueForLineId(parishLine->lineId(), 1, header->tableId(), "St Mary", 0, false, 2);
    const qint64 lineId = manager().addLineWithTableId(details->tableId());
    const qint64 surname = manager().setFieldValueForLineId(lineId, 0, details->tableId(), "Smith", 0, false, 2);
    const qint64 age = manager().setFieldValueForLineId(lineId, 1, details->tableId(), "61", 0, false, 2);

    // A header value is traced through its line: the "Value" column itself carries id 1, yet the
    // answer is 5, the row of the parish line. A detail value is traced through its column, so the
    // age gives 11.
    EXPECT_EQ(manager().configRowIdForFieldId(parishValue, config()), 5);
    EXPECT_EQ(manager().configRowIdForFieldId(age, config()), 11);
    EXPECT_EQ(manager().configRowIdForFieldId(9999, config()), -1);
    // A valid line and table are not enough for an answer when the second argument is null.
    EXPECT_EQ(manager().configRowIdForConfigManager(config(), nullptr, parishLine.get(), header.get()), -1);

    // The header line's value field; the detail fields whose row is audited.
    const VUKFieldList headerAudited = manager().fieldsWithAuditForLineId(parishLine->lineId(), config());
    // The line holds a label and a value, and only the value counts as audited.
    ASSERT_EQ(headerAudited.size(), 1);
    EXPECT_EQ(headerAudited[0]->fieldId(), parishValue);
    const VUKFieldList detailAudited = manager().fieldsWithAuditForLineId(lineId, config());
    ASSERT_EQ(detailAudited.size(), 1);
    EXPECT_EQ(detailAudited[0]->fieldId(), surname);
    EXPECT_TRUE(manager().fieldsWithAuditForLineId(9999, config()).isEmpty());
    // The year line has its label only.
    EXPECT_TRUE(manager()
                    .fieldsWithAuditForLineId(context().lineWithTableId(header->tableId(), 1)->lineId(), config())
                    .isEmpty());
}

TEST_F(VUKDataManagerSyncTest, AFormTypeChangeCarriesValuesAuditsAndKeyerValues)
{
    sync(1, "Census");
    const VUKTablePtr header = table("Census", "single");
    const VUKTablePtr details = table("Census", "table");
    const qint64 headerId = header->tableId();
    const qint64 detailId = details->tableId();
    // The 2 after the text is the mark, read back below as "ILLEGIBLE", and true is the override
    // flag. Both are set so that the test can see them carried along with the value.
    const qint64 parish = manager().setFieldValueForLineId(
        context().lineWithTableId(headerId, 0)->lineId(), 1, headerId, "St Mary", 2, true, 2);
    // State 1 records a failed audit, with the earlier text first and the corrected one last.
    // State 0, used for the year and the ages, records a passed one.
    manager().setFieldReviewDataForAuditState(1, "St Mry", parish, "St Mary");
    keyerValues().setValue("St Marys", 0, false, parish, headerId, "Parish", "A");
    const qint64 year = manager().setFieldValueForLineId(
        context().lineWithTableId(headerId, 1)->lineId(), 1, headerId, "1851", 0, false, 2);
    manager().setFieldReviewDataForAuditState(0, QString(), year, "1851");
    const char *records[][2] = {{"Smith", "61"}, {"Jones", "40"}};
    QList<qint64> surnames;
    for (const auto &record : records) {
        const qint64 lineId = manager().addLineWithTableId(detailId);
        // The ids are kept in record order, so surnames[0] is Smith, the only record given a
        // failed audit and a keyer value. Jones serves as the plain case.
        surnames.append(manager().setFieldValueForLineId(lineId, 0, detailId, record[0], 0, false, 2));
        const qint64 age = manager().setFieldValueForLineId(lineId, 1, detailId, record[1], 0, false, 2);
        manager().setFieldReviewDataForAuditState(0, QString(), age, record[1]);
    }
    manager().setFieldReviewDataForAuditState(1, "Smyth", surnames[0], "Smith");
    keyerValues().setValue("Smyth", 1, true, surnames[0], detailId, "Surname", "A");

    // The type has to change before the values are loaded, because the load names only the
    // previous type and fills the document's current one. In the other order both types would be
    // the same and nothing would be carried.
    manager().setDocType("Baptism", 1);
    manager().loadIntoDocumentMappedField("Census", 1, config());

    // The new form type was synchronised on the way.
    EXPECT_TRUE(context().documentTypeForDocIndex(1, "Baptism")->previouslyLoaded());
    const VUKTablePtr newHeader = table("Baptism", "single");
    const VUKTablePtr newDetails = table("Baptism", "table");
    ASSERT_TRUE(newHeader && newDetails);

    // Header values by data name ignoring case: "Parish" reached "parish".
    const VUKFieldPtr church = headerValue(newHeader, 0);
    const VUKFieldPtr newParish = headerValue(newHeader, 1);
    ASSERT_TRUE(church && newParish);
    EXPECT_EQ(church->value(), "");
    EXPECT_EQ(newParish->value(), "St Mary");
    EXPECT_EQ(newParish->markedState(), "ILLEGIBLE");
    EXPECT_TRUE(newParish->overrideValidation());
    ASSERT_EQ(newParish->audits().size(), 1);
    EXPECT_FALSE(newParish->audits()[0]->accepted());
    // The old value is empty and not "St Mry": the audit is recorded anew against the field of the
    // new form, which held nothing before.
    EXPECT_EQ(newParish->audits()[0]->oldValue(), "");
    const VUKLinePtr keyerLine = context().lineWithTableId(newHeader->tableId(), 999);
    ASSERT_TRUE(keyerLine);
    ASSERT_EQ(keyerLine->fields().size(), 2);
    EXPECT_EQ(keyerLine->fields()[0]->dataPropertyName(), "Parish_KeyerA");
    EXPECT_EQ(keyerLine->fields()[0]->value(), "parish");
    EXPECT_EQ(keyerLine->fields()[1]->value(), "St Marys");

    // Detail records by exact column name: "Age" does not reach "age"; the
    // failed audit goes along as a failure, the passed ones do not.
    const QList<VUKLineData> rows = manager().displayListForDocIndex(1, 1, nullptr);
    ASSERT_EQ(rows.size(), 2);
    QStringList values;
    for (const VUKLineData &row : rows) {
        for (const VUKFieldData &cell : row.fields())
            values.append(cell.value());
    }
    // Three cells per record: "Surname", "Child" and "age". The keyer value of Smith is not among
    // them, so it is looked up through the line's fields below.
    EXPECT_EQ(values, (QStringList{"Smith", "", "", "Jones", "", ""}));
    EXPECT_EQ(rows[0].fields()[0].currentAuditState(), 1);
    EXPECT_EQ(rows[0].fields()[0].originalValue(), "");
    // State 2 stands for a field without an audit; the passed audit of "Age" has not reached
    // "age".
    EXPECT_EQ(rows[0].fields()[2].currentAuditState(), 2);
    QHash<QString, QString> keyerValues;
    for (const VUKFieldPtr &field : context().lineWithTableId(newDetails->tableId(), 0)->fields())
        keyerValues.insert(field->expectedColumn()->dataPropertyName(), field->value());
    EXPECT_EQ(keyerValues.value("Surname_KeyerA"), "Smyth");
    // Jones had no keyer value: none is made up for the carried record (its
    // three columns only), nor on the previous one.
    EXPECT_EQ(context().lineWithTableId(newDetails->tableId(), 1)->fields().size(), 3);
    // Still the two census fields, "Surname" and "Age". A third would be an empty keyer field left
    // on the source record by looking for one.
    EXPECT_EQ(context().lineWithTableId(detailId, 1)->fields().size(), 2);

    // The previous form type keeps its data.
    EXPECT_EQ(manager().fieldValueWithFieldId(surnames[0]), "Smith");
    EXPECT_EQ(context().linesWithTableId(detailId).size(), 2);
    EXPECT_EQ(manager().fieldValueWithFieldId(parish), "St Mary");
}

TEST_F(VUKDataManagerSyncTest, TheCurrentFormTypesRecordsAreReplaced)
{
    sync(1, "Census");
    sync(1, "Baptism"); // made while the document was still a census
    const qint64 detailId = table("Census", "table")->tableId();
    const qint64 newDetailId = table("Baptism", "table")->tableId();
    const qint64 census = manager().addLineWithTableId(detailId);
    manager().setFieldValueForLineId(census, 0, detailId, "Smith", 0, false, 2);
    // Three empty records against a single census one, so that replacing, appending and leaving
    // alone give different counts: 1, 4 and 3.
    for (int line = 0; line < 3; ++line)
        manager().addLineWithTableId(newDetailId);

    // The same form type in other letters, or none, carries nothing.
    manager().setDocType("CENSUS", 1);
    manager().loadIntoDocumentMappedField("Census", 1, config());
    manager().setDocType("Baptism", 1);
    manager().loadIntoDocumentMappedField("", 1, config());
    // Neither call may touch the records: the first compares the types ignoring case and finds
    // them equal, the second has no source type.
    EXPECT_EQ(context().linesWithTableId(newDetailId).size(), 3);

    manager().loadIntoDocumentMappedField("Census", 1, config());
    const VUKLineList lines = context().linesWithTableId(newDetailId);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(manager().fieldValueWithColumnIndex(0, 0, newDetailId), "Smith");
}

TEST_F(VUKDataManagerSyncTest, SectionsAreCarriedByNumberUpToTheirCount)
{
    // Sections 0 and 2: two sections, so 0 and 1 are tried.
    sync(1, "Census", 0);
    sync(1, "Census", 2);
    // The only keyed record sits in section 2, past the numbers that are tried, so a Baptism
    // section 2 would show that the sections had been carried by their own numbers.
    const qint64 second = table("Census", "table", 2)->tableId();
    const qint64 lineId = manager().addLineWithTableId(second);
    manager().setFieldValueForLineId(lineId, 0, second, "Jones", 0, false, 2);

    manager().setDocType("Baptism", 1);
    manager().loadIntoDocumentMappedField("Census", 1, config());
    EXPECT_TRUE(table("Baptism", "table", 0));
    EXPECT_FALSE(table("Baptism", "table", 1));
    EXPECT_FALSE(table("Baptism", "table", 2));
}

// Baptism → Census → Baptism: the columns only baptisms have ("Child" and
// "age"; census has "Age") keep what was keyed in them, with its mark,
// override flag, audit and keyer value, while "Surname", which both have,
// takes what was keyed as a census.
TEST_F(VUKDataManagerSyncTest, ChangingAFormTypeAndBackKeepsWhatOnlyTheFirstTypeHas)
{
    sync(2, "Baptism");
    const qint64 baptisms = table("Baptism", "table", 0, 2)->tableId();
    const qint64 lineId = manager().addLineWithTableId(baptisms);
    manager().setFieldValueForLineId(lineId, 0, baptisms, "Smith", 0, false, 2);
    const qint64 child = manager().setFieldValueForLineId(lineId, 1, baptisms, "Ann", 2, true, 2);
    manager().setFieldReviewDataForAuditState(1, "An", child, "Ann");
    keyerValues().setValue("Anne", 0, false, child, baptisms, "Child", "A");
    manager().setFieldValueForLineId(lineId, 2, baptisms, "3", 0, false, 2);

    manager().setDocType("Census", 2);
    manager().loadIntoDocumentMappedField("Baptism", 2, config());
    const qint64 census = table("Census", "table", 0, 2)->tableId();
    ASSERT_EQ(manager().fieldValueWithColumnIndex(0, 0, census), "Smith");
    // Changes the surname while the document is a census, so the way back has a newer value to
    // bring and the test can tell it from the "Smith" left in the baptism record.
    manager().setFieldValueForLineId(context().lineWithTableId(census, 0)->lineId(), 0, census, "Smyth", 0, false, 2);

    manager().setDocType("Baptism", 2);
    manager().loadIntoDocumentMappedField("Census", 2, config());
    // The record is matched to the existing one by position and not added as a second. Fields
    // without a census counterpart stay in place because their line is kept.
    ASSERT_EQ(context().linesWithTableId(baptisms).size(), 1);
    QHash<QString, VUKFieldPtr> fields;
    for (const VUKFieldPtr &field : context().lineWithTableId(baptisms, 0)->fields())
        fields.insert(field->expectedColumn()->dataPropertyName(), field);
    // A name missing from the hash gives a null pointer, so the three fields are checked before
    // they are dereferenced.
    ASSERT_TRUE(fields.value("Surname") && fields.value("age") && fields.value("Child_KeyerA"));
    EXPECT_EQ(fields.value("Surname")->value(), "Smyth");
    EXPECT_EQ(fields.value("age")->value(), "3");
    EXPECT_EQ(fields.value("Child_KeyerA")->value(), "Anne");
    const VUKFieldPtr kept = fields.value("Child");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->value(), "Ann");
    EXPECT_EQ(kept->markedState(), "ILLEGIBLE");
    EXPECT_TRUE(kept->overrideValidation());
    ASSERT_EQ(kept->audits().size(), 1);
    EXPECT_FALSE(kept->audits()[0]->accepted());
    // The old value is still "An", where a carried audit would have an empty one. This shows that
    // the field was left untouched and not rebuilt on the way back.
    EXPECT_EQ(kept->audits()[0]->oldValue(), "An");
}
