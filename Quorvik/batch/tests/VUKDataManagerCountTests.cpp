// The counts of the keying statistics on a small batch written by the test:
// records, keyed characters, keyed fields with and without blanks, fields and
// records decided between two keyers, and the reviewer's differences from
// keyer A; and the edit distance they are built on.
#include "VUKBatchTest.h"
#include "VUKDataContext.h"
#include "VUKDataManager.h"
#include "VUKEditDistance.h"
#include "VUKField.h"
#include "VUKLine.h"

namespace {

// Document 1 has form type "Census" (its record named "census") with a header
// of two lines and a keyer line holding keyer A's parish, and a detail table
// of three records with keyer A's and keyer B's surnames; it also keeps the
// synchronised records of its earlier form type "Baptism". Document 2's
// "Census" was never synchronised; document 3 has no form type.
//
// Header table 4 and detail line 4 both hold decided fields.
const char kCountsBatch[] = R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<BatchData xmlns="urn:quorvik:test-batch">
  <Batch batchId="42" name="Counts" status="" batchClass="External">
    <Keyer oid="0" batchId="42"/>
    <Document documentId="1" currentType="Census" imageName="1.jpg">
      <DocumentType documentTypeId="10" name="census" previouslyLoaded="true">
        <Table tableId="4" oid="9" type="single" section="0">
          <ExpectedColumn oid="1000" refConfigColumnId="0" columnOrder="0" dataPropertyName="FieldName"/>
          <ExpectedColumn oid="1001" refConfigColumnId="1" columnOrder="1" dataPropertyName="Value"/>
          <Line lineId="1" lineOrder="0">
            <Field fieldId="1" refExpectedColumnId="1000" dataPropertyName="Parish" value="Parish"/>
            <Field fieldId="2" refExpectedColumnId="1001" value="St Mary" markedState="NONE" arbType="A"/>
          </Line>
          <Line lineId="2" lineOrder="1">
            <Field fieldId="3" refExpectedColumnId="1000" dataPropertyName="Year" value="Year"/>
            <Field fieldId="4" refExpectedColumnId="1001" value="1851"/>
          </Line>
          <Line lineId="3" lineOrder="999">
            <Field fieldId="5" refExpectedColumnId="1000" dataPropertyName="Parish_KeyerA" value="Parish"/>
            <Field fieldId="6" refExpectedColumnId="1001" value="St Marys"/>
          </Line>
        </Table>
        <Table tableId="101" oid="5" type="table" section="0">
          <ExpectedColumn oid="1002" refConfigColumnId="10" columnOrder="0" dataPropertyName="Surname"/>
          <ExpectedColumn oid="1003" refConfigColumnId="11" columnOrder="1" dataPropertyName="Age"/>
          <ExpectedColumn oid="1004" refConfigColumnId="999" columnOrder="999" dataPropertyName="Surname_KeyerA"/>
          <ExpectedColumn oid="1005" refConfigColumnId="999" columnOrder="999" dataPropertyName="Surname_KeyerB"/>
          <ExpectedColumn oid="1008" refConfigColumnId="999" columnOrder="999" dataPropertyName="Occupation_KeyerA"/>
          <Line lineId="4" lineOrder="0">
            <Field fieldId="7" refExpectedColumnId="1002" value="Smith" arbType="a"/>
            <Field fieldId="8" refExpectedColumnId="1003" value="61" arbType="B"/>
            <Field fieldId="9" refExpectedColumnId="1004" value="Smyth"/>
            <Field fieldId="10" refExpectedColumnId="1005" value="Smithe"/>
          </Line>
          <Line lineId="5" lineOrder="1">
            <Field fieldId="11" refExpectedColumnId="1002" value="" markedState="ILLEGIBLE"/>
            <Field fieldId="12" refExpectedColumnId="1003" value="40" markedState="BLANK"/>
            <Field fieldId="13" refExpectedColumnId="1004" value="Jones"/>
          </Line>
          <Line lineId="6" lineOrder="2">
            <Field fieldId="14" refExpectedColumnId="1002" value="Brown"/>
            <Field fieldId="15" refExpectedColumnId="1003" value="" markedState="NONE" arbType="A"/>
            <Field fieldId="16" refExpectedColumnId="1008" value="Farmer"/>
          </Line>
        </Table>
      </DocumentType>
      <DocumentType documentTypeId="11" name="Baptism" previouslyLoaded="true">
        <Table tableId="102" oid="6" type="table" section="0">
          <ExpectedColumn oid="1006" refConfigColumnId="20" columnOrder="0" dataPropertyName="Child"/>
          <Line lineId="7" lineOrder="0">
            <Field fieldId="17" refExpectedColumnId="1006" value="Anna" arbType="C"/>
          </Line>
        </Table>
      </DocumentType>
    </Document>
    <Document documentId="2" currentType="Census" imageName="2.jpg">
      <DocumentType documentTypeId="12" name="Census" previouslyLoaded="false">
        <Table tableId="103" oid="7" type="table" section="0">
          <ExpectedColumn oid="1007" refConfigColumnId="10" columnOrder="0" dataPropertyName="Surname"/>
          <Line lineId="8" lineOrder="0">
            <Field fieldId="18" refExpectedColumnId="1007" value="Taylor"/>
          </Line>
        </Table>
      </DocumentType>
    </Document>
    <Document documentId="3" currentType="undefined" imageName="3.jpg"/>
  </Batch>
</BatchData>
)";

class VUKDataManagerCountTest : public VUKBatchTest {
protected:
    void SetUp() override
    {
        manager().setBatchFileName(write("Batch.xml", kCountsBatch));
        ASSERT_FALSE(manager().lastReadFailed());
        ASSERT_EQ(manager().countOfDocumentsInBatch(), 3);
    }
};

} // namespace

TEST_F(VUKDataManagerCountTest, RecordsAreThoseOfTheCurrentFormTypes)
{
    // Document 1: three detail lines and its header; document 2: one line.
    EXPECT_EQ(manager().totalRecordsCount(), 5);
}

TEST_F(VUKDataManagerCountTest, CharactersAreCountedOncePerSectionOfASynchronisedDocument)
{
    // Header values 7 + 4 (not the labels nor the keyer line), detail values
    // 5 + 2 + 2 + 5 (not the keyer columns); the earlier form type's detail
    // section does not count the current one's lines a second time.
    EXPECT_EQ(manager().totalCharsCountForDocumentIndex(1), 25);
    EXPECT_EQ(manager().totalCharsCountForDocumentIndex(2), 0); // never synchronised
    EXPECT_EQ(manager().totalCharsCountForDocumentIndex(3), 0);
    EXPECT_EQ(manager().totalCharsCountForDocumentIndex(4), 0);
    EXPECT_EQ(manager().totalCharsCount(), 25);
}

TEST_F(VUKDataManagerCountTest, KeyedFieldsWithAndWithoutBlanks)
{
    // Without blanks: header values St Mary and 1851; Smith, the illegible
    // empty surname, Brown; Anna; Taylor. The blank age and the empty age
    // marked NONE do not count; labels and keyer fields never do.
    EXPECT_EQ(manager().fieldsCountUsingBlanks(false), 8);
    EXPECT_EQ(manager().fieldsCountUsingBlanks(true), 10);
    EXPECT_EQ(manager().allFields().size(), 18);
}

TEST_F(VUKDataManagerCountTest, DecidedFieldsAndTheirRecords)
{
    // "a" counts as A; the decided field without a value counts for none.
    EXPECT_EQ(manager().fieldsCountWithArbA(), 2);
    EXPECT_EQ(manager().fieldsCountWithArbB(), 1);
    EXPECT_EQ(manager().fieldsCountWithArbC(), 1);
    // Header table 4, detail lines 4 (two decided fields), 6 and 7: the
    // table and the line of the same number are two records.
    EXPECT_EQ(manager().arbitrateRecordCount(), 4);

    // A decision of another name still marks its record.
    field(18)->setArbType("X");
    EXPECT_EQ(manager().arbitrateRecordCount(), 5);
    EXPECT_EQ(manager().fieldsCountWithArbA(), 2);
}

// The header tables the application makes carry no record number: each is
// a record of its own all the same.
using VUKDataManagerMadeBatchCountTest = VUKBatchTest;

TEST_F(VUKDataManagerMadeBatchCountTest, DecidedFieldsOfHeaderTablesCountPerTable)
{
    openNewBatch({"p1", "p2"});
    for (qint64 doc = 1; doc <= 2; ++doc) {
        manager().setDocType("Census", doc);
        const qint64 header = addHeader(doc, {"Parish"});
        const qint64 value = manager().setFieldValueForLineId(
            context().linesWithTableId(header)[0]->lineId(), 1, header, "St Mary", 0, false, 2);
        field(value)->setArbType("A");
    }
    EXPECT_EQ(manager().arbitrateRecordCount(), 2);
}

TEST_F(VUKDataManagerCountTest, ReviewDifferencesCompareKeyerAWithTheCurrentValues)
{
    // Smyth/Smith 1, Jones/"" 5, the header's St Marys/St Mary 1; keyer B's
    // surname and keyer A's occupation without an occupation column add
    // nothing, nor does the earlier form type's section.
    EXPECT_EQ(manager().reviewDifferencesCount(), 7);
}

TEST_F(VUKDataManagerCountTest, AnEmptyBatchCountsNothing)
{
    VUKDataManager empty;
    EXPECT_EQ(empty.totalRecordsCount(), 0);
    EXPECT_EQ(empty.totalCharsCount(), 0);
    EXPECT_EQ(empty.fieldsCountUsingBlanks(true), 0);
    EXPECT_EQ(empty.arbitrateRecordCount(), 0);
    EXPECT_EQ(empty.reviewDifferencesCount(), 0);
}

TEST(VUKEditDistanceTest, DistancesIgnoreCaseAndSurroundingBlanks)
{
    const QString astral = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const struct {
        QString from;
        QString to;
        qint64 distance;
    } cases[] = {
        {"flaw", "lawn", 2},
        {"kitten", "sitting", 3},
        {"Smith", "SMITH ", 0},
        {"\t smith", "smith\t", 0},
        {"", "abc", 3},
        {"abc", "", 3},
        {QString(), QString(), 0},
        {QString(), "ab", 2},
        {"a b", "ab", 1},
        {"x" + astral, "x", 2},
        {"Müller", "Muller", 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VUKDataManager::changesAmountFromString(c.from, c.to), c.distance)
            << c.from.toStdString() << " -> " << c.to.toStdString();
    }
}

TEST(VUKEditDistanceTest, LongPastedValuesAreMeasured)
{
    // Two rows of the shorter length are held, never a table of both.
    const QString pasted(100000, u'q');
    QString changed = pasted;
    changed[50000] = u'z';
    EXPECT_EQ(VUKEditDistance::changesAmount(pasted, changed), 1);
    EXPECT_EQ(VUKEditDistance::changesAmount(pasted, QStringLiteral("qqqq")), 99996);
    EXPECT_EQ(VUKEditDistance::levenshtein(u"ab", u"AB"), 2);
}
