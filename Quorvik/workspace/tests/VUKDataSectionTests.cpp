// The data-entry section without widgets: a section loaded from a project
// configuration and a batch file written by the test, keyed, marked,
// accepted, cleared, copied down, its records added, inserted, deleted,
// exchanged and moved, sticky and auto-increment values carried to the next
// document, a reviewer's differences from keyer A, moving between fields,
// and configurations and batch files it must survive. After a save Python's
// xml.etree reads the batch file on its own.
#include "VUKBatchNotifier.h"
#include "VUKBundle.h"
#include "VUKDataSectionActions.h"
#include "VUKDataSectionCommands.h"
#include "VUKDataSectionFixture.h"
#include "VUKDataSectionGridModel.h"
#include "VUKError.h"
#include "VUKFieldAjuster.h"
#include "VUKLine.h"
#include "VUKTestPaths.h"
#include "VUKValidator.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace {

// "Census": header fields Parish (sticky), Page (auto-increment), Year
// (whole number) and a "fieldName" column; records Surname (sticky), Age
// (whole number), Given. "Baptism": records only, with odd entry options.
const char kConfiguration[] = R"(<?xml version="1.0" encoding="utf-8"?>
<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">
  <Batch defaultDocumentType="Census"/>
  <DocumentType documentTypeId="1" name="Census">
    <ConfigTable configTableId="10" type="single" name="Header">
      <ConfigRow oid="0" configRowId="100" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="1" configRowId="101" order="1" type="column" headerText="Value"/>
      <ConfigRow oid="5" configRowId="105" order="0" type="line" headerText="Parish" dataPropertyName="Parish">
        <Property name="sticky"/>
      </ConfigRow>
      <ConfigRow oid="6" configRowId="106" order="1" type="line" headerText="Page" dataPropertyName="Page">
        <Property name="autoIncrement"/>
      </ConfigRow>
      <ConfigRow oid="7" configRowId="107" order="2" type="line" headerText="Year" dataPropertyName="Year">
        <Property name="validation"><Value name="rule1" value="integer"/></Property>
      </ConfigRow>
      <ConfigRow oid="8" configRowId="108" order="3" type="line" headerText="Note" dataPropertyName="Note">
        <Property name="dataType"><Value name="dataType" value="fieldName"/></Property>
      </ConfigRow>
    </ConfigTable>
    <ConfigTable configTableId="11" type="table" name="Records">
      <ConfigRow oid="10" configRowId="110" order="0" type="column" headerText="Surname" dataPropertyName="Surname">
        <Property name="sticky"/>
      </ConfigRow>
      <ConfigRow oid="11" configRowId="111" order="1" type="column" headerText="Age" dataPropertyName="Age">
        <Property name="validation"><Value name="rule1" value="integer"/></Property>
      </ConfigRow>
      <ConfigRow oid="12" configRowId="112" order="2" type="column" headerText="Given" dataPropertyName="Given"
        ContextHelp="First names &amp;amp; initials"/>
    </ConfigTable>
  </DocumentType>
  <DocumentType documentTypeId="2" name="Baptism">
    <ConfigTable configTableId="20" type="table" name="Records">
      <ConfigRow oid="20" configRowId="120" order="0" type="column" headerText="Child" dataPropertyName="Child">
        <Property name="maxLength"><Value name="maxLength" value="abc"/></Property>
        <Property name="maxItems"><Value name="maxItems" value="-3"/></Property>
        <Property name="casing"><Value name="casing" value="Sideways"/></Property>
        <Property name="picklist"><Value name="dictionary" value="../../etc/passwd"/></Property>
      </ConfigRow>
      <ConfigRow oid="21" configRowId="121" order="1" type="column" headerText="Father" dataPropertyName="Father">
        <Property name="maxLength"><Value name="maxLength" value="12"/></Property>
        <Property name="maxMruWords"><Value name="maxMruWords" value="0"/></Property>
        <Property name="casing"><Value name="casing" value="upper"/></Property>
        <Property name="picklist"><Value name="dictionary" value="Names.xml"/></Property>
      </ConfigRow>
    </ConfigTable>
  </DocumentType>
</ProjectConfiguration>
)";

// The section's two grids as item models, each checked by the model tester.
struct TestedGridModels {
    // Builds both models on one section object. open() destroys the previous section when it makes
    // a new one, so the tests create this struct after their last open() and build no models
    // across a reopening.
    explicit TestedGridModels(VUKDataSection &section)
        : header(section, VUKDataSection::HeaderGrid), details(section, VUKDataSection::DetailsGrid)
    {
    }
    VUKDataSectionGridModel header;
    VUKDataSectionGridModel details;
    // Member order matters here: the testers are declared after the models, so they are made once
    // the models exist and destroyed before them. In Fatal mode an inconsistent model aborts the
    // whole test program instead of failing one expectation.
    QAbstractItemModelTester headerTester{&header, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester detailsTester{&details, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Starts each test on document 1 of a three-document batch. Grid columns are one higher than the
// stored column index, because column 0 is the row header. The header grid has a single row in
// which each configured line is a column: Year, the line of order 2, is grid cell (0, 3) and is
// stored as "single/0/2/Year".
class VUKDataSectionTest : public VUKDataSectionFixture {
protected:
    void SetUp() override
    {
        // An ASSERT that fails inside writeFiles() only returns from writeFiles(). Without the
        // check that follows, open(1) would go on to dereference a data manager or configuration
        // that may still be null.
        writeFiles(kConfiguration, 3);
        if (HasFatalFailure())
            return;
        open(1);
    }

    // Goes through the same three steps as a keyer: selecting, which may fill a sticky field, then
    // editing, which withdraws a mark or an acceptance, then storing the value. Row recordCount()
    // is the new row, and keying there adds a record. The ASSERT leaves only this helper, so the
    // calling test runs on after a failure.
    void key(VUKDataSection::Grid grid, qint64 row, qint64 column, const QString &value)
    {
        section().setSelection({grid, row, column});
        section().beginEditing({grid, row, column});
        ASSERT_TRUE(section().setValue({grid, row, column}, value));
    }

    QString value(VUKDataSection::Grid grid, qint64 row, qint64 column)
    {
        const VUKFieldEntry *entry = section().entry(grid, row, column);
        return entry ? entry->value() : QStringLiteral("<none>");
    }

    // Saves, then reads the document's stored fields with xml.etree:
    // "type/section/line/name" -> "value|mark|arbType".
    QMap<QString, QString> storedFields(qint64 doc)
    {
        // The batch has to be written first, because the script reads the file and not the data
        // manager. The checks in here are EXPECT and not ASSERT, since an ASSERT can't be used in
        // a function that returns a value.
        EXPECT_TRUE(m_data->saveBatch());
        QProcess python;
        python.start(QStringLiteral(VUK_PYTHON3),
            {VUKTestPaths::source(QStringLiteral(VUK_SECTION_FIELDS_SCRIPT)), batchPath(), QString::number(doc)});
        // Gives the script up to 60 seconds. If it fails, the returned map is empty and a test
        // that only checks for absent keys would find them absent, so the exit code is checked
        // here to make that test fail as well.
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        QMap<QString, QString> fields;
        const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        // Each row is an array of seven items: type, section, line, name, value, mark and
        // arbitration type. The first four make the key, so two rows with the same four would
        // leave only the later one in the map.
        for (const QJsonValue &row : rows) {
            const QJsonArray r = row.toArray();
            // The stored texts go in through a single arg() call with three arguments, which
            // replaces the places in one pass. With chained calls, a keyed value containing "%2"
            // would itself be taken for a place to fill.
            fields.insert(QStringLiteral("%1/%2/%3/%4")
                              .arg(r.at(0).toString())
                              .arg(r.at(1).toInt())
                              .arg(r.at(2).toInt())
                              .arg(r.at(3).toString()),
                QStringLiteral("%1|%2|%3").arg(r.at(4).toString(), r.at(5).toString(), r.at(6).toString()));
        }
        return fields;
    }
};

TEST_F(VUKDataSectionTest, LoadsBothGridsFromTheConfigurationWithTheNewRow)
{
    EXPECT_TRUE(section().hasHeaderFields());
    EXPECT_TRUE(section().hasDetailsFields());
    // Four configured lines plus the row-header column make 5, and three record columns plus the
    // row header make 4. The details grid has one row although nothing is stored, because the new
    // row is counted in rowCount() but not in recordCount().
    EXPECT_EQ(section().columnCount(H), 5);
    EXPECT_EQ(section().columnCount(D), 4);
    EXPECT_EQ(section().rowCount(D), 1);
    EXPECT_TRUE(section().isNewRow(D, 0));
    EXPECT_FALSE(section().isEditable(H, 4)) << "a \"fieldName\" column is not editable";
    EXPECT_TRUE(section().isEditable(H, 1));
    EXPECT_EQ(section().entry(H, 0, 0), nullptr) << "the row-header column holds no entry";
    EXPECT_EQ(section().validationErrorsCount(), 0);
}

TEST_F(VUKDataSectionTest, KeyedValuesMarksAndAcceptanceReachTheBatchFile)
{
    key(H, 0, 1, QStringLiteral("St Mary"));
    // Year carries the integer rule, so "18x0" is kept but counts as an error, and an open error
    // keeps the document from being complete.
    key(H, 0, 3, QStringLiteral("18x0"));
    EXPECT_EQ(section().entry(H, 0, 3)->validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(section().validationErrorsCount(), 1);
    EXPECT_FALSE(m_data->isDocumentComplete(1));

    section().setSelection({H, 0, 3});
    section().toggleOverrideCurrentField();
    // An accepted field leaves the error count although its value still breaks the rule. The count
    // goes from 1 to 0 with "18x0" unchanged.
    EXPECT_EQ(section().entry(H, 0, 3)->validationState(), VUKFieldEntry::Overridden);
    EXPECT_EQ(section().validationErrorsCount(), 0);
    EXPECT_EQ(section().currentCell(), (Cell{H, 0, 4})) << "accepting moves on to the next field";

    // Typing into the new row makes a record; a fresh new row follows.
    key(D, 0, 1, QStringLiteral("Smith"));
    // One record and the fresh new row below it give two rows. Row 0 is now an ordinary record,
    // and further keying in it adds no more rows.
    EXPECT_EQ(section().recordCount(), 1);
    EXPECT_EQ(section().rowCount(D), 2);
    key(D, 0, 2, QStringLiteral("41"));
    section().setSelection({D, 0, 3});
    // The second argument chooses the reach: false marks the current field or the selected ones,
    // true marks the whole record.
    section().markCurrentField(VUKFieldEntry::MarkedIllegible, false);
    key(D, 1, 2, QStringLiteral("7"));
    section().setSelection({D, 1, 3});
    section().markCurrentField(VUKFieldEntry::MarkedBlank, false);

    // A marked field is stored with an empty value and the mark beside it, as in "|ILLEGIBLE|". An
    // acceptance doesn't show in the mark: Year is stored as "18x0|NONE|", yet the reopened
    // section below still reports it as overridden.
    const QMap<QString, QString> stored = storedFields(1);
    EXPECT_EQ(stored.value("single/0/0/Parish"), "St Mary|NONE|");
    EXPECT_EQ(stored.value("single/0/2/Year"), "18x0|NONE|");
    EXPECT_EQ(stored.value("table/0/0/Surname"), "Smith|NONE|");
    EXPECT_EQ(stored.value("table/0/0/Age"), "41|NONE|");
    EXPECT_EQ(stored.value("table/0/0/Given"), "|ILLEGIBLE|");
    EXPECT_EQ(stored.value("table/0/1/Age"), "7|NONE|");
    EXPECT_EQ(stored.value("table/0/1/Given"), "|BLANK|");

    // Reopened, the section shows what was stored.
    m_data = std::make_unique<VUKDataManager>(batchPath());
    // The previous section was built on the data manager that has just been replaced. A new one
    // must be opened before anything is read through section(), and it shows only what came back
    // from the file.
    open(1);
    EXPECT_EQ(section().recordCount(), 2);
    EXPECT_EQ(value(D, 0, 1), "Smith");
    EXPECT_EQ(section().entry(D, 1, 3)->markedState(), VUKFieldEntry::MarkedBlank);
    EXPECT_EQ(section().entry(H, 0, 3)->validationState(), VUKFieldEntry::Overridden);
}

// Marking works as a toggle over the whole selection: if at least one selected field lacks the
// mark, they all get it, and only when each has it already is it taken away. The new row is left
// out of a selection of several cells.
TEST_F(VUKDataSectionTest, MarkingTogglesAndAppliesToSelectionsAndRecords)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    key(D, 0, 2, QStringLiteral("abc"));
    // A selection of one blank and one unmarked field is marked blank.
    section().setSelection({D, 0, 1}, {{D, 0, 1}});
    section().markCurrentField(VUKFieldEntry::MarkedBlank, false);
    // Surname is blank at this point and Age is not, so the mark is set and not removed. The third
    // cell lies in the new row, which must neither be marked nor become a record through this.
    section().setSelection({D, 0, 1}, {{D, 0, 1}, {D, 0, 2}, {D, 1, 1}});
    section().markCurrentField(VUKFieldEntry::MarkedBlank, false);
    EXPECT_EQ(section().entry(D, 0, 1)->markedState(), VUKFieldEntry::MarkedBlank);
    EXPECT_EQ(section().entry(D, 0, 2)->markedState(), VUKFieldEntry::MarkedBlank);
    EXPECT_EQ(value(D, 0, 2), "") << "a marked field holds no value";
    // "abc" broke Age's integer rule. Marking removes the value, and an empty marked field is
    // valid, so no error is left behind.
    EXPECT_EQ(section().entry(D, 0, 2)->validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(section().entry(D, 1, 1)->markedState(), VUKFieldEntry::NotMarked) << "the new row is never marked";
    // All blank: marking blank again unmarks.
    section().setSelection({D, 0, 1}, {{D, 0, 1}, {D, 0, 2}});
    section().markCurrentField(VUKFieldEntry::MarkedBlank, false);
    EXPECT_EQ(section().entry(D, 0, 1)->markedState(), VUKFieldEntry::NotMarked);

    // The whole record from the new row: a record is made there first.
    section().setSelection({D, 1, 2});
    // One record exists, so row 1 is the new row. Unlike in the selection above, marking the whole
    // record here first turns it into record 2, and the new row moves down to row 2.
    section().markCurrentField(VUKFieldEntry::MarkedIllegible, true);
    EXPECT_EQ(section().recordCount(), 2);
    // Starts at column 1, because the row-header column returns a null entry that would be
    // dereferenced here.
    for (qint64 c = 1; c <= 3; ++c)
        EXPECT_EQ(section().entry(D, 1, c)->markedState(), VUKFieldEntry::MarkedIllegible);
    EXPECT_EQ(section().currentCell(), (Cell{D, 2, 2})) << "the next row";
    // The whole header record moves on to the details grid.
    section().setSelection({H, 0, 2});
    // The header has no next row to go to, so after its whole record is marked the selection
    // passes to the details grid. The mark also reaches column 4, which takes no typing.
    section().markCurrentField(VUKFieldEntry::MarkedBlank, true);
    EXPECT_EQ(section().entry(H, 0, 4)->markedState(), VUKFieldEntry::MarkedBlank);
    EXPECT_EQ(section().selectedGrid(), D);
}

// Starting to edit is enough to withdraw a mark or an acceptance, with no new value given. The
// test therefore calls beginEditing() directly and stores nothing after it.
TEST_F(VUKDataSectionTest, EditingAMarkedOrAcceptedFieldWithdrawsTheMark)
{
    key(D, 0, 2, QStringLiteral("x"));
    section().setSelection({D, 0, 2});
    section().toggleOverrideCurrentField();
    section().setSelection({D, 0, 1});
    section().markCurrentField(VUKFieldEntry::MarkedBlank, false);
    section().beginEditing({D, 0, 1});
    EXPECT_EQ(section().entry(D, 0, 1)->markedState(), VUKFieldEntry::NotMarked);
    section().beginEditing({D, 0, 2});
    // Only the loss of the acceptance is checked. Which state the field has while it is being
    // edited is left open.
    EXPECT_NE(section().entry(D, 0, 2)->validationState(), VUKFieldEntry::Overridden);
}

TEST_F(VUKDataSectionTest, AcceptingOffersTheSameInvalidValueInOtherRecords)
{
    key(D, 0, 2, QStringLiteral("old"));
    key(D, 1, 2, QStringLiteral("old"));
    key(D, 2, 2, QStringLiteral("OLD"));
    key(D, 3, 2, QStringLiteral("old"));
    // The spy is attached after the keying, so it records only what the acceptance itself sends.
    // One acceptance gives one offer for the other records together, not an offer for each.
    QSignalSpy offered(&section(), &VUKDataSection::acceptSameValueOffered);
    section().setSelection({D, 0, 2});
    section().toggleOverrideCurrentField();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.at(0).at(0).toString(), "old");
    // Nothing is accepted in the other records until this call. The offer's second argument is
    // handed back exactly as it came, so the answer refers to the same place as the offer.
    section().acceptSameValue(QStringLiteral("old"), offered.at(0).at(1).toLongLong());
    EXPECT_EQ(section().entry(D, 1, 2)->validationState(), VUKFieldEntry::Overridden);
    EXPECT_EQ(section().entry(D, 3, 2)->validationState(), VUKFieldEntry::Overridden);
    EXPECT_EQ(section().entry(D, 2, 2)->validationState(), VUKFieldEntry::Invalid) << "a value differing in case";
    // Four errors were keyed. Row 0 was accepted directly and rows 1 and 3 through the offer,
    // which leaves only "OLD" in row 2: the comparison respects case.
    EXPECT_EQ(section().validationErrorsCount(), 1);
    // Accepting again withdraws the acceptance and validates again.
    section().setSelection({D, 0, 2});
    section().toggleOverrideCurrentField();
    EXPECT_EQ(section().entry(D, 0, 2)->validationState(), VUKFieldEntry::Invalid);
}

// The surnames go through these stages: Smith, Jones, Brown; after the copy Smith, Jones, Brown,
// Brown; after the exchange Smith, Brown, Jones, Brown; after the deletion Brown, Jones, Brown;
// after the insertion and keying Adams, Brown, Jones, Brown; and after clearing row 2 Adams,
// Brown, empty, Brown.
TEST_F(VUKDataSectionTest, ClearCopyDownAndRecordsChangeTheStoredLines)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    key(D, 1, 1, QStringLiteral("Jones"));
    key(D, 2, 1, QStringLiteral("Brown"));
    // Copy the field above into the new row: a record is inserted first.
    section().setSelection({D, 3, 1});
    section().copyFieldAbove();
    // Surname is sticky, so selecting the new row can already show "Brown" there. The count of 4
    // is what shows that the copy made a record.
    EXPECT_EQ(section().recordCount(), 4);
    EXPECT_EQ(value(D, 3, 1), "Brown");
    // Copying into row 0 does nothing.
    section().setSelection({D, 0, 2});
    section().copyFieldAbove();
    EXPECT_EQ(value(D, 0, 2), "");

    section().exchangeDetailRows(1, 2);
    EXPECT_EQ(value(D, 1, 1), "Brown");
    section().deleteDetailRowAtIndex(0);
    EXPECT_EQ(section().recordCount(), 3);
    section().insertDetailRowAtIndex(0);
    key(D, 0, 1, QStringLiteral("Adams"));
    section().setSelection({D, 2, 1});
    section().clearSelectedFields();

    const QMap<QString, QString> stored = storedFields(1);
    EXPECT_EQ(stored.value("table/0/0/Surname"), "Adams|NONE|");
    EXPECT_EQ(stored.value("table/0/1/Surname"), "Brown|NONE|");
    EXPECT_EQ(stored.value("table/0/2/Surname"), "|NONE|");
    EXPECT_EQ(stored.value("table/0/3/Surname"), "Brown|NONE|");
    EXPECT_FALSE(stored.contains("table/0/4/Surname"));
}

TEST_F(VUKDataSectionTest, RecordsMoveToAnotherSectionWithTheirValues)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    key(D, 1, 1, QStringLiteral("Jones"));
    key(D, 2, 1, QStringLiteral("Brown"));
    // Opens section 1 once before the move, so the records have a section to arrive in, and then
    // returns to section 0. Each open() replaces the section object, so references from before it
    // are no longer usable.
    open(1, QStringLiteral("Census"), 1);
    open(1);
    // The first argument is the first row to move and the second the section to move to. Row 1 and
    // those below it go, so Jones and Brown arrive as rows 0 and 1 and Smith stays.
    section().moveDetailsFromRow(1, 1);
    section().moveDetailsFromRow(section().recordCount(), 1); // the new row: nothing
    open(1, QStringLiteral("Census"), 1);
    ASSERT_EQ(section().recordCount(), 2);
    EXPECT_EQ(value(D, 0, 1), "Jones");
    EXPECT_EQ(value(D, 1, 1), "Brown");
}

TEST_F(VUKDataSectionTest, StickyAndAutoIncrementValuesReachTheNextDocumentOnly)
{
    EXPECT_EQ(value(H, 0, 1), "") << "document 1 receives nothing";
    key(H, 0, 1, QStringLiteral("St Mary"));
    key(H, 0, 2, QStringLiteral("41"));
    key(D, 0, 1, QStringLiteral("Smith"));
    key(D, 1, 1, QStringLiteral("Jones"));
    // Gathers the values for the next document. It must run before open(2), which destroys this
    // section.
    section().saveCaches();

    open(2);
    EXPECT_EQ(value(H, 0, 1), "St Mary");
    // Page was keyed as 41 and counts on by one, while the sticky Parish above is carried
    // unchanged. Header fields are filled as soon as the document opens; a record's sticky field
    // waits until it is selected.
    EXPECT_EQ(value(H, 0, 2), "42");
    EXPECT_EQ(value(H, 0, 3), "") << "a field without the flags";
    // The first record's sticky field takes the last record's value when
    // selected; the second takes the row above.
    section().setSelection({D, 0, 1});
    EXPECT_EQ(value(D, 0, 1), "Jones");
    EXPECT_EQ(section().recordCount(), 0) << "shown in the new row, stored once it is a record";
    // Keying Age turns the new row into a record, and the "Jones" it was only showing is stored
    // with it. The saved file confirms this at the end of the test.
    key(D, 0, 2, QStringLiteral("3"));
    EXPECT_EQ(value(D, 0, 1), "Jones");
    key(D, 1, 2, QStringLiteral("4"));
    // Record 1 was made by keying its Age, with Surname never entered, so the field is still
    // empty. Selecting it now fills it from row 0; a field that already has a value keeps it.
    section().setSelection({D, 1, 1});
    EXPECT_EQ(value(D, 1, 1), "Jones");
    section().setSelection({D, 1, 2});
    EXPECT_EQ(value(D, 1, 2), "4") << "not sticky, and not empty";
    // Roman numerals count on; a text that is none leaves the field empty.
    key(H, 0, 2, QStringLiteral("xiv"));
    section().saveCaches();
    open(3);
    // The numeral keyed in lower case, xiv for 14, comes back as 15 in capitals: XV.
    EXPECT_EQ(value(H, 0, 2), "XV");
    EXPECT_EQ(storedFields(2).value("table/0/0/Surname"), "Jones|NONE|");
}

TEST_F(VUKDataSectionTest, AutoIncrementLeavesMarkedAndNonNumeralFieldsAlone)
{
    key(H, 0, 2, QStringLiteral("Smith"));
    section().saveCaches();
    open(2);
    EXPECT_EQ(value(H, 0, 2), "") << "no value is invented from a text that is no number";
    // This is the largest signed 64-bit number, so adding one has no result that fits. The next
    // document's Page must then stay empty and not wrap round to a negative number.
    key(H, 0, 2, QStringLiteral("9223372036854775807"));
    section().setSelection({H, 0, 1});
    // Parish is the sticky field of the header. A blank mark is not a value to carry, so document
    // 3 opens with Parish empty.
    section().markCurrentField(VUKFieldEntry::MarkedBlank, false);
    section().saveCaches();
    open(3);
    EXPECT_EQ(value(H, 0, 2), "") << "no overflow past 64 bits";
    EXPECT_EQ(section().entry(H, 0, 1)->value(), "");
}

// The comparison with keyer A is tolerant: "smith." passes against "Smith", so a difference in
// case and a full stop doesn't count. "47" against "41" is a real difference, which fails the
// audit and is stored with arbitration type "C".
TEST_F(VUKDataSectionTest, ReviewerDifferencesFromKeyerASetArbitrationTypeAndAudit)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    key(D, 0, 2, QStringLiteral("41"));
    key(D, 0, 3, QStringLiteral("Ann Marie"));
    ASSERT_TRUE(m_data->saveBatch());
    // The key type must be set before open(), which reads it to switch the new section into review
    // mode before loading. Changing it later would leave the section already shown as it was.
    m_info.setKeyType(VUKDataSection::ReviewerType);
    open(1);
    EXPECT_EQ(section().entry(D, 0, 1)->originalValue(), "Smith");
    key(D, 0, 1, QStringLiteral("smith."));
    EXPECT_EQ(section().entry(D, 0, 1)->auditState(), VUKFieldEntry::AuditPass);
    key(D, 0, 2, QStringLiteral("47"));
    EXPECT_EQ(section().entry(D, 0, 2)->auditState(), VUKFieldEntry::AuditFail);
    key(D, 0, 3, QStringLiteral(" AnnMarie "));
    section().setSelection({D, 0, 3});
    // Puts keyer A's text back exactly, including the space the reviewer left out. The field then
    // equals the original, so it is stored without an arbitration type.
    section().revertToOriginalValue();
    EXPECT_EQ(value(D, 0, 3), "Ann Marie");

    const QMap<QString, QString> stored = storedFields(1);
    EXPECT_EQ(stored.value("table/0/0/Surname"), "smith.|NONE|");
    EXPECT_EQ(stored.value("table/0/0/Age"), "47|NONE|C");
    EXPECT_EQ(stored.value("table/0/0/Given"), "Ann Marie|NONE|");
}

TEST_F(VUKDataSectionTest, ReviewerVisitingEveryFieldCompletesTheReview)
{
    key(H, 0, 1, QStringLiteral("St Mary"));
    key(D, 0, 1, QStringLiteral("Smith"));
    ASSERT_TRUE(m_data->saveBatch());
    m_info.setKeyType(VUKDataSection::ReviewerType);
    open(1);
    EXPECT_FALSE(section().isReviewComplete());
    // Selecting a field is what reviews it; no key has to be pressed. Columns start at 1 to pass
    // over the row header and include column 4, although that one can't be edited.
    for (qint64 c = 1; c < section().columnCount(H); ++c)
        section().setSelection({H, 0, c});
    // With the header visited, record 0 is still outstanding, so the review as a whole isn't
    // finished.
    EXPECT_FALSE(section().isReviewComplete());
    for (qint64 c = 1; c < section().columnCount(D); ++c)
        section().setSelection({D, 0, c});
    EXPECT_TRUE(section().isReviewComplete()) << "the new row is not looked at";
}

// A reviewer's page selects no field (selecting one reviews it): the
// keyboard waits in the first field not yet reviewed, and waiting reviews
// nothing; the commands act on the field it waits in.
TEST_F(VUKDataSectionTest, AReviewersKeyboardWaitsInTheFirstFieldNotYetReviewed)
{
    EXPECT_EQ(section().waitingCell(), (Cell{H, 0, 1})) << "a keyer's first field";
    key(H, 0, 1, QStringLiteral("St Mary"));
    key(D, 0, 1, QStringLiteral("Smith"));
    ASSERT_TRUE(m_data->saveBatch());
    m_info.setKeyType(VUKDataSection::ReviewerType);
    open(1);
    // Spies belong to one section object, so they are made after open(). The two signals are kept
    // apart on purpose: a move into a field would review it, waiting must not.
    QSignalSpy waits(&section(), &VUKDataSection::keyboardWaits);
    QSignalSpy moves(&section(), &VUKDataSection::currentCellMoved);
    section().waitForKeyboard();
    ASSERT_EQ(waits.size(), 1);
    EXPECT_EQ(waits.at(0).at(0).value<VUKDataSection::Cell>(), (Cell{H, 0, 1}));
    EXPECT_EQ(moves.size(), 0) << "waiting is no move into a field";
    EXPECT_EQ(section().currentCell(), (Cell{H, 0, 1})) << "the commands' field";
    EXPECT_EQ(section().entry(H, 0, 1)->auditState(), VUKFieldEntry::NotReviewed) << "showing the page reviewed it";

    for (qint64 c = 1; c < section().columnCount(H); ++c)
        section().setSelection({H, 0, c});
    EXPECT_EQ(section().waitingCell(), (Cell{D, 0, 1})) << "the header reviewed: the first record";
    // Given a grid, waitingCell() searches only that grid; without one it takes the header first
    // and then the records. If nothing is left to review, it falls back to the first field and not
    // to an empty cell.
    EXPECT_EQ(section().waitingCell(H), (Cell{H, 0, 1})) << "a grid reviewed whole: its first field";
    for (qint64 c = 1; c < section().columnCount(D); ++c)
        section().setSelection({D, 0, c});
    EXPECT_EQ(section().waitingCell(), (Cell{H, 0, 1})) << "a page reviewed whole: its first field";
    EXPECT_EQ(section().waitingCell(VUKDataSection::DetailsGrid), (Cell{D, 0, 1}));

    // The configuration has no form type "None", so the section loads with no fields in either
    // grid and there is no cell to wait in.
    open(1, QStringLiteral("None"));
    section().waitForKeyboard();
    EXPECT_EQ(section().selectedGrid(), VUKDataSection::NoGrid) << "a form without fields";
}

TEST_F(VUKDataSectionTest, TabAndShiftTabCrossBetweenHeaderAndDetails)
{
    // Column 4 takes no typing but can be selected. Moving forward from the end of the header
    // leads to the first record field.
    section().setSelection({H, 0, 4});
    section().navigateToNextField();
    EXPECT_EQ(section().currentCell(), (Cell{D, 0, 1}));
    section().navigateToNextField();
    section().navigateToNextField();
    section().navigateToNextField();
    EXPECT_EQ(section().currentCell(), (Cell{H, 0, 1})) << "from the new row's last column to the header";
    // Going back is the mirror image: from the header's first field to the last row's last column,
    // and from the first record field to the header. On the way back column 4 is passed over, so
    // the header is entered at column 3.
    section().navigateToPrevField();
    EXPECT_EQ(section().currentCell(), (Cell{D, 0, 3}));
    section().setSelection({D, 0, 1});
    section().navigateToPrevField();
    EXPECT_EQ(section().currentCell(), (Cell{H, 0, 3})) << "the header's last editable column";
    section().setSelection({D, 0, 2});
    section().navigateToNextRow();
    EXPECT_EQ(section().currentCell(), (Cell{D, 0, 2})) << "the new row is the last stop";
}

// A page shown waits for typing in its first field: the header's when it
// has one, else the first record's; a form without fields selects nothing.
TEST_F(VUKDataSectionTest, TheFirstFieldIsTheHeadersElseTheFirstRecords)
{
    // The lambda holds this list by reference. Its connection ends when the next open() destroys
    // the section it was made on, so only the first part of the test adds to it.
    QList<VUKDataSection::Cell> moves;
    QObject::connect(
        &section(), &VUKDataSection::currentCellMoved, [&moves](VUKDataSection::Cell cell) { moves.append(cell); });
    section().selectFirstField();
    EXPECT_EQ(moves, (QList<Cell>{{H, 0, 1}})) << "the header's Parish";

    open(1, QStringLiteral("Baptism"));
    section().selectFirstField();
    EXPECT_EQ(section().currentCell(), (Cell{D, 0, 1})) << "records only: the new row's first field";

    open(1, QStringLiteral("None"));
    section().selectFirstField();
    EXPECT_EQ(section().selectedGrid(), VUKDataSection::NoGrid) << "a form without fields";
}

// The order of search is header, then records row by row. With errors at header column 3 and at
// Age in records 0 and 2, three steps forward visit those cells in turn. Record 1 has no error and
// is passed over, and a further step finds nothing and asks for the next section.
TEST_F(VUKDataSectionTest, InvalidFieldSearchesCrossGridsAndSkipTheNewRow)
{
    key(H, 0, 3, QStringLiteral("x"));
    key(D, 0, 2, QStringLiteral("y"));
    key(D, 1, 1, QStringLiteral("ok"));
    section().setValue({D, 2, 2}, QStringLiteral("z")); // a third record
    QSignalSpy next(&section(), &VUKDataSection::wantsNextSection);
    QSignalSpy prev(&section(), &VUKDataSection::wantsPrevSection);
    section().setSelection({H, 0, 1});
    section().goToNextInvalidField();
    EXPECT_EQ(section().currentCell(), (Cell{H, 0, 3}));
    section().goToNextInvalidField();
    EXPECT_EQ(section().currentCell(), (Cell{D, 0, 2}));
    section().goToNextInvalidField();
    EXPECT_EQ(section().currentCell(), (Cell{D, 2, 2}));
    section().goToNextInvalidField();
    EXPECT_EQ(next.size(), 1);
    // Searching backwards starts from the current cell and doesn't count it: from Age in record 0
    // the next stop is the header's Year. The step after that has nothing left and asks for the
    // previous section.
    section().setSelection({D, 0, 2});
    section().goToPrevInvalidField();
    EXPECT_EQ(section().currentCell(), (Cell{H, 0, 3}));
    section().goToPrevInvalidField();
    EXPECT_EQ(prev.size(), 1);
    EXPECT_TRUE(section().navigateToFirstInvalidField());
    EXPECT_EQ(section().currentCell(), (Cell{H, 0, 3})) << "the first invalid cell is really selected";
}

TEST_F(VUKDataSectionTest, OddEntryOptionsFallBackToTheirDefaults)
{
    m_data->setDocType(QStringLiteral("Baptism"), 1);
    open(1, QStringLiteral("Baptism"));
    EXPECT_FALSE(section().hasHeaderFields());
    EXPECT_EQ(section().rowCount(H), 0);
    // columns() lists data columns only, without the row header, so index 0 here is grid column 1.
    // An option that can't be used falls back on its own: "abc" as a length gives 32000, "-3"
    // items gives 10 and an unknown casing gives text as typed.
    const VUKEntryControlSettings child = section().columns(D).at(0).settings;
    EXPECT_EQ(child.maxTextLen, 32000);
    EXPECT_EQ(child.maxListItems, 10);
    EXPECT_EQ(child.controlCase, VUKEntryControlSettings::AsTyped);
    EXPECT_TRUE(child.dictionaries.isEmpty()) << "a dictionary name with a path names none";
    const VUKEntryControlSettings father = section().columns(D).at(1).settings;
    EXPECT_EQ(father.maxTextLen, 12);
    // A configured 0 is treated like an unusable number and replaced by the default of 10, while
    // the valid length of 12 beside it is kept.
    EXPECT_EQ(father.maxMruWords, 10);
    EXPECT_EQ(father.controlCase, VUKEntryControlSettings::UpperCase);
    EXPECT_EQ(father.dictionary(), "Names.xml");
    // With one grid, Tab from the new row's last column returns to row 0.
    key(D, 0, 1, QStringLiteral("Ann"));
    // One record exists, so row 1 is the new row and column 2 its last column. Without a header to
    // cross into, moving on wraps round within the details grid in both directions.
    section().setSelection({D, 1, 2});
    section().navigateToNextField();
    EXPECT_EQ(section().currentCell(), (Cell{D, 0, 1}));
    section().setSelection({D, 0, 1});
    section().navigateToPrevField();
    EXPECT_EQ(section().currentCell(), (Cell{D, 1, 2}));
}

TEST_F(VUKDataSectionTest, ABatchWithoutTheSectionTablesStoresNothingAndSaysSo)
{
    // No form type: the section's tables are never made.
    m_info.setCurrentDocIndex(1);
    // With an empty form type the configuration yields no columns. This section is built directly
    // and not through open(), so it has no validator, and setValue() must report failure and not
    // write to a missing table.
    m_info.setCurrentDocType(QString());
    VUKDataSection bare(*m_data, *m_config, m_info, nullptr, 0, QPointF());
    bare.reload();
    EXPECT_FALSE(bare.hasDetailsFields());
    EXPECT_FALSE(bare.setValue({D, 0, 1}, QStringLiteral("x")));

    // Tables of another section number than the one shown do not exist: a
    // section whose tables were deleted keeps the value and reports once.
    open(1);
    key(D, 0, 1, QStringLiteral("Smith"));
    // Takes the tables away underneath a section that is already shown. The section still holds
    // their numbers, so the next stores find no table.
    m_data->deleteSectionDataForTableId(section().detailTableId());
    m_data->deleteSectionDataForTableId(section().headerTableId());
    QSignalSpy failed(&section(), &VUKDataSection::storeFailed);
    VUKDataSection &shown = section();
    shown.setValue({D, 0, 2}, QStringLiteral("5"));
    shown.setValue({H, 0, 1}, QStringLiteral("St Mary"));
    // Two stores fail, one in each grid, but the user is told once per section and not at each
    // field. The values stay visible so that the typing isn't lost from the screen.
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(value(D, 0, 2), "5") << "the value stays in the grid";
    const QMap<QString, QString> stored = storedFields(1);
    EXPECT_FALSE(stored.contains("table/0/0/Age"));
    EXPECT_FALSE(stored.contains("single/0/0/Parish"));
}

TEST_F(VUKDataSectionTest, AHugePastedTextIntoTheNewRowIsStoredWhole)
{
    // About a million characters (1,048,576). setValue() stores the text uncut; the limit of the
    // field's maximum length applies in pasteIntoCurrentField(), which has its own test.
    const QString huge(1 << 20, u'a');
    section().setSelection({D, 0, 3});
    ASSERT_TRUE(section().setValue({D, 0, 3}, huge));
    EXPECT_EQ(section().recordCount(), 1) << "the pasted-into new row became a record";
    EXPECT_EQ(m_data->fieldValueWithColumnIndex(2, 0, section().detailTableId()).size(), huge.size());
}

TEST_F(VUKDataSectionTest, GridModelsShowValuesPlaceholdersAndColours)
{
    TestedGridModels grids(section());
    VUKDataSectionGridModel &header = grids.header;
    VUKDataSectionGridModel &details = grids.details;
    EXPECT_EQ(details.rowCount(), 1);
    // The row title comes from the vertical header data and not from column 0. It changes from the
    // new-row title to "1" once the row becomes a record, so the title has to be worked out again
    // when rows are added.
    EXPECT_EQ(details.headerData(0, Qt::Vertical).toString(), VUKDataSectionGridModel::newRowTitle());
    ASSERT_TRUE(details.setData(details.index(0, 2), QStringLiteral("x")));
    EXPECT_EQ(details.rowCount(), 2);
    EXPECT_EQ(details.headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(details.data(details.index(0, 2)).toString(), "x");
    // The same cell goes from the colour for an invalid value to the one for an accepted value,
    // although its text remains "x": the background follows the validation state.
    EXPECT_EQ(details.data(details.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(255, 160, 122));
    section().setSelection({D, 0, 2});
    section().toggleOverrideCurrentField();
    EXPECT_EQ(details.data(details.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(152, 251, 152));
    section().setSelection({D, 0, 1});
    section().markCurrentField(VUKFieldEntry::MarkedIllegible, false);
    // The entry itself holds no value while marked. The model shows a placeholder text in its
    // place, so what is displayed must not be taken for the stored value.
    EXPECT_EQ(details.data(details.index(0, 1)).toString(), VUKDataSectionGridModel::illegibleText());
    EXPECT_EQ(header.data(header.index(0, 4), Qt::BackgroundRole).value<QColor>(), QColor(241, 241, 241))
        << "a column that is not editable is darker";
    EXPECT_FALSE(header.flags(header.index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(details.setData(details.index(0, 0), QStringLiteral("x"))) << "the row-header column";
}

TEST_F(VUKDataSectionTest, GridModelsMapAnAnnouncedFieldToTheOneCellShowingIt)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    TestedGridModels grids(section());
    VUKDataSectionGridModel &header = grids.header;
    VUKDataSectionGridModel &details = grids.details;
    QSignalSpy headerChanged(&header, &QAbstractItemModel::dataChanged);
    QSignalSpy detailsChanged(&details, &QAbstractItemModel::dataChanged);
    const qint64 headerTable = section().headerTableId();
    const qint64 detailTable = section().detailTableId();
    // The field announced (table, line, column index) and the cell that
    // changes, "header r,c" or "details r,c"; empty for none.
    const struct {
        const char *why;
        qint64 table, line, column;
        const char *cell;
    } cases[] = {
        {"a header line's value: the header column of that line", headerTable, 2, 1, "header 0,3"},
        {"a header line's label: shown by no cell", headerTable, 2, 0, ""},
        {"a record's field: its row and column", detailTable, 0, 1, "details 0,2"},
        {"a line the grid has no row for", detailTable, 5, 1, ""},
        {"a column the grid does not have", detailTable, 0, 9, ""},
        {"a table of another section", detailTable + headerTable + 1, 0, 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, so a cell found below was announced by this case alone.
        headerChanged.clear();
        detailsChanged.clear();
        // Sends the announcement by itself, with no data changed, so what is tested is only how
        // the models turn it into a cell.
        Q_EMIT section().notifier().fieldChanged(c.table, c.line, c.column);
        QStringList cells;
        for (const auto &[name, spy] : {std::pair{"header", &headerChanged}, std::pair{"details", &detailsChanged}}) {
            for (const QList<QVariant> &signal : std::as_const(*spy)) {
                const QModelIndex from = signal.at(0).toModelIndex();
                // dataChanged carries the first and last cell of a range. Both must be the same,
                // or a whole range was redrawn for one field.
                EXPECT_EQ(from, signal.at(1).toModelIndex()) << "one cell";
                cells.append(QStringLiteral("%1 %2,%3").arg(QLatin1String(name)).arg(from.row()).arg(from.column()));
            }
        }
        // The cells from both models are joined into one text, so a second cell or one in the
        // wrong grid fails the comparison just as a missing cell does.
        EXPECT_EQ(cells.join(u"; ").toStdString(), c.cell);
    }
}

TEST_F(VUKDataSectionTest, GridModelsFollowRecordsAddedInsertedDeletedExchangedAndMoved)
{
    open(1, QStringLiteral("Census"), 1); // the section records are moved to
    open(1);
    key(D, 0, 1, QStringLiteral("Smith"));
    key(D, 1, 1, QStringLiteral("Jones"));
    TestedGridModels grids(section());
    VUKDataSectionGridModel &header = grids.header;
    VUKDataSectionGridModel &details = grids.details;
    QSignalSpy inserted(&details, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&details, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&details, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&details, &QAbstractItemModel::dataChanged);
    QSignalSpy headerReset(&header, &QAbstractItemModel::modelReset);
    // Each operation's rows: the one inserted and the one removed, the first
    // and last data rows changed (-1 for none).
    struct Case {
        const char *why;
        std::function<void()> act;
        std::pair<int, int> insertedAndRemoved;
        std::pair<int, int> changed;
    };
    // The cases run in order on the same section, so each one's numbers build on the one before.
    // Counting records: 2 at the start, 3 after typing, 4 and 5 after the two insertions, 4 after
    // the deletion, unchanged by the exchange and the move, and 3 at the end. A case put in
    // between shifts the rows expected after it.
    const Case cases[] = {
        {"a record typed into the new row: a fresh new row follows it", [&] { key(D, 2, 1, QStringLiteral("Brown")); },
            {3, -1}, {2, 2}},
        {"a record inserted above the first", [&] { section().insertDetailRowAtIndex(0); }, {0, -1}, {-1, -1}},
        {"a record inserted between two", [&] { section().insertDetailRowAtIndex(2); }, {2, -1}, {-1, -1}},
        {"a record deleted", [&] { section().deleteDetailRowAtIndex(0); }, {-1, 0}, {-1, -1}},
        {"two records exchanged", [&] { section().exchangeDetailRows(0, 2); }, {-1, -1}, {0, 2}},
        {"records moved to another section stay here", [&] { section().moveDetailsFromRow(1, 1); }, {-1, -1}, {-1, -1}},
        {"the last record deleted", [&] { section().deleteDetailRowAtIndex(section().recordCount() - 1); }, {-1, 3},
            {-1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        inserted.clear();
        removed.clear();
        changed.clear();
        c.act();
        // The reset spy is not cleared between cases, so a reset in one case also fails the cases
        // that follow.
        EXPECT_EQ(reset.size(), 0) << "the narrowest signal, never a reset";
        const auto [insertedRow, removedRow] = c.insertedAndRemoved;
        for (const auto &[spy, row] : {std::pair{&inserted, insertedRow}, std::pair{&removed, removedRow}}) {
            ASSERT_EQ(spy->size(), row < 0 ? 0 : 1);
            if (row >= 0) {
                // The arguments of rowsInserted and rowsRemoved are the parent, the first row and
                // the last row, so argument 1 is the first row. Typing into row 2 inserts row 3,
                // since the old new row becomes the record and a fresh one is added below.
                EXPECT_EQ(spy->at(0).at(1).toInt(), row);
            }
        }
        // One operation may announce its changes in several signals, so they are merged into one
        // span. Exchanging rows 0 and 2 gives the span 0 to 2, whether it arrives as one range or
        // as single cells.
        int first = INT_MAX;
        int last = -1;
        for (const QList<QVariant> &signal : std::as_const(changed)) {
            first = std::min(first, signal.at(0).toModelIndex().row());
            last = std::max(last, signal.at(1).toModelIndex().row());
        }
        // Without any signal, last stays at -1 and first at INT_MAX; that case is turned into (-1,
        // -1) to match the table.
        EXPECT_EQ(std::make_pair(last < 0 ? -1 : first, last), c.changed);
        // Every row shows what the section holds, numbered by its place.
        ASSERT_EQ(details.rowCount(), section().rowCount(D));
        // Compares the whole grid after each operation, since a correct signal with an outdated
        // row behind it would pass the checks above.
        for (int r = 0; r < details.rowCount(); ++r) {
            EXPECT_EQ(details.headerData(r, Qt::Vertical).toString(),
                r + 1 == details.rowCount() ? VUKDataSectionGridModel::newRowTitle() : QString::number(r + 1));
            EXPECT_EQ(details.data(details.index(r, 0)), QVariant()) << "the row title is no cell's";
            EXPECT_EQ(details.data(details.index(r, 1)).toString(), value(D, r, 1)) << "row " << r;
        }
    }
    EXPECT_EQ(headerReset.size(), 0);
}

TEST_F(VUKDataSectionTest, CutAndPasteStoreOnlyWhatTheClipboardCarries)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    section().setSelection({D, 0, 1});
    EXPECT_EQ(section().currentFieldValue(), "Smith");
    EXPECT_EQ(section().cutCurrentField(), "Smith");
    EXPECT_EQ(value(D, 0, 1), "");
    // Cutting must reach the data manager and not just the grid. Stored column index 0 is Surname,
    // shown in grid column 1.
    EXPECT_EQ(m_data->fieldValueWithColumnIndex(0, 0, section().detailTableId()), "");
    section().markCurrentField(VUKFieldEntry::MarkedBlank, false);
    // Selects the field again so that the paste meets the marked field, whichever field was
    // current after the marking.
    section().setSelection({D, 0, 1});
    ASSERT_TRUE(section().pasteIntoCurrentField(QStringLiteral("Jones")));
    EXPECT_EQ(section().entry(D, 0, 1)->markedState(), VUKFieldEntry::NotMarked) << "pasting withdraws the mark";

    // A paste into the empty new row makes it a record and is stored.
    section().setSelection({D, 1, 2});
    ASSERT_TRUE(section().pasteIntoCurrentField(QStringLiteral("37")));
    EXPECT_EQ(section().recordCount(), 2);
    EXPECT_EQ(m_data->fieldValueWithColumnIndex(1, 1, section().detailTableId()), "37");

    // Cutting in the new row leaves it the new row.
    section().setSelection({D, 2, 3});
    // The new row is empty, so cutting has nothing to give back and no reason to store. Turning
    // the row into a record here would leave an empty line in the batch.
    EXPECT_EQ(section().cutCurrentField(), "");
    EXPECT_EQ(section().recordCount(), 2);

    // A column that takes no typing takes no paste.
    section().setSelection({H, 0, 4});
    EXPECT_FALSE(section().pasteIntoCurrentField(QStringLiteral("x")));
    EXPECT_EQ(value(H, 0, 4), "");
    EXPECT_FALSE(storedFields(1).contains("single/0/3/Note"));
}

TEST_F(VUKDataSectionTest, AHugePasteIsCutAtTheFieldsMaximumLength)
{
    section().setSelection({D, 0, 3});
    ASSERT_TRUE(section().pasteIntoCurrentField(QString(1 << 20, u'a')));
    // Given has no maxLength in the configuration, so the default of 32000 applies. A paste of
    // 1,048,576 characters is shortened to that before it is stored, and the paste still counts as
    // successful.
    EXPECT_EQ(m_data->fieldValueWithColumnIndex(2, 0, section().detailTableId()).size(), 32000);

    open(1, QStringLiteral("Baptism"));
    section().setSelection({D, 0, 2});
    ASSERT_TRUE(section().pasteIntoCurrentField(QStringLiteral("Abcdefghijklmnop")));
    // Sixteen letters are cut to the first twelve. The small letters stay, although the column's
    // casing is set to upper: the paste changes only the length.
    EXPECT_EQ(value(D, 0, 2), "Abcdefghijkl") << "maxLength 12";
}

TEST_F(VUKDataSectionTest, AddingASectionTakesTheSelectedAndLaterRecordsAlong)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    key(D, 1, 1, QStringLiteral("Jones"));
    key(D, 2, 1, QStringLiteral("Brown"));
    QSignalSpy wantsNew(&section(), &VUKDataSection::wantsNewSection);
    QSignalSpy changed(&section(), &VUKDataSection::didChangeSection);
    section().setSelection({D, 3, 1});
    // addSectionStep() only decides whether the user has to be asked, and addSection() does the
    // work. The new row is at index 3 here, below the three records, so there is nothing from it
    // onwards to take along.
    EXPECT_EQ(VUKDataSectionActions::addSectionStep(section()), VUKDataSectionActions::AddSectionStep::AddAtOnce)
        << "the new row selected: nothing to take";
    section().setSelection({D, 1, 1});
    EXPECT_EQ(
        VUKDataSectionActions::addSectionStep(section()), VUKDataSectionActions::AddSectionStep::AskToTakeRecords);
    section().addSection(true);
    EXPECT_EQ(wantsNew.size(), 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toLongLong(), 1);
    // The section on screen drops the moved records itself. This differs from a plain
    // moveDetailsFromRow(), after which the rows stay in the grid, and it is also why the stored
    // section is opened again below to compare.
    EXPECT_EQ(section().recordCount(), 1);
    open(1);
    ASSERT_EQ(section().recordCount(), 1) << "the moved records left the stored section";
    EXPECT_EQ(storedFields(1).value("table/1/1/Surname"), "Brown|NONE|") << "made for them";
    EXPECT_EQ(value(D, 0, 1), "Smith");
    open(1, QStringLiteral("Census"), 1);
    ASSERT_EQ(section().recordCount(), 2);
    EXPECT_EQ(value(D, 0, 1), "Jones");
    EXPECT_EQ(value(D, 1, 1), "Brown");

    // Declining to take the records still adds the section.
    open(1);
    // New spies are needed, because the earlier ones were attached to a section that open() has
    // since destroyed.
    QSignalSpy onlyNew(&section(), &VUKDataSection::wantsNewSection);
    QSignalSpy noMove(&section(), &VUKDataSection::didChangeSection);
    section().setSelection({D, 0, 1});
    section().addSection(false);
    EXPECT_EQ(onlyNew.size(), 1);
    EXPECT_EQ(noMove.size(), 0);
    EXPECT_EQ(section().recordCount(), 1);
}

TEST_F(VUKDataSectionTest, DeletingASectionMovesItsRecordsBackAndRemovesItsTables)
{
    using VUKDataSectionActions::DeleteSectionStep;
    EXPECT_EQ(VUKDataSectionActions::deleteSectionStep(0), DeleteSectionStep::Refuse);
    EXPECT_EQ(VUKDataSectionActions::deleteSectionStep(2), DeleteSectionStep::AskToConfirm);
    QSignalSpy firstDeleted(&section(), &VUKDataSection::wantsDeleteSection);
    // deleteSection() refuses section 0 by itself, even when a caller hasn't asked
    // deleteSectionStep() first. No signal is sent and the table stays.
    section().deleteSection();
    EXPECT_EQ(firstDeleted.size(), 0) << "the first section stays";
    EXPECT_GE(section().detailTableId(), 0);

    key(D, 0, 1, QStringLiteral("Smith"));
    open(1, QStringLiteral("Census"), 1);
    key(D, 0, 1, QStringLiteral("Jones"));
    key(H, 0, 1, QStringLiteral("St Anne"));
    QSignalSpy deleted(&section(), &VUKDataSection::wantsDeleteSection);
    ASSERT_TRUE(m_data->tableForDocIndex(1, QStringLiteral("Census"), QStringLiteral("table"), 1));
    // The records go back to the section before: Jones joins section 0 as its second record,
    // stored as "table/0/1". The header has no such place to go to, so "St Anne" disappears with
    // its table.
    section().deleteSection();
    EXPECT_EQ(deleted.size(), 1);
    const QString census = QStringLiteral("Census");
    EXPECT_FALSE(m_data->tableForDocIndex(1, census, QStringLiteral("table"), 1));
    EXPECT_FALSE(m_data->tableForDocIndex(1, census, QStringLiteral("single"), 1));
    open(1);
    ASSERT_EQ(section().recordCount(), 2);
    EXPECT_EQ(value(D, 1, 1), "Jones");
    const QMap<QString, QString> stored = storedFields(1);
    EXPECT_FALSE(stored.contains("single/1/0/Parish"));
    EXPECT_EQ(stored.value("table/0/1/Surname"), "Jones|NONE|");
}

TEST_F(VUKDataSectionTest, GuidesGoDownTheRecordsFromTheSelectedOne)
{
    for (qint64 r = 0; r < 4; ++r)
        key(D, r, 1, QStringLiteral("R%1").arg(r));
    // The first two points are the places of records 0 and 1 before the guide is set. The third,
    // (7, 7), is the place given to record 2 below, so the null guide that follows can be seen to
    // change nothing.
    const QList<QPointF> before{
        section().entry(D, 0, 1)->coordinate(), section().entry(D, 1, 1)->coordinate(), QPointF(7, 7)};
    section().setSelection({D, 2, 1});
    section().storeCurrentAutoGuidePosition(7, 7);
    section().autoGuidePositionDidSet(QPointF()); // no guide: nothing
    EXPECT_EQ(section().entry(D, 2, 1)->coordinate(), before.at(2));
    section().autoGuidePositionDidSet(QPointF(500.4, 40));
    EXPECT_EQ(section().entry(D, 2, 1)->coordinate(), QPointF(500.4, 40));
    EXPECT_EQ(section().entry(D, 3, 2)->coordinate(), QPointF(460.4, 40));
    EXPECT_EQ(section().entry(D, 4, 1)->coordinate(), QPointF(420.4, 40)) << "the new row too";
    EXPECT_EQ(section().entry(D, 0, 1)->coordinate(), before.at(0));
    EXPECT_EQ(section().entry(D, 1, 1)->coordinate(), before.at(1));
    const VUKLineList lines = m_data->detailLinesWithDocIndex(1, 0);
    // Four lines are stored for the four records. The new row has a place on the screen but no
    // line in the batch.
    ASSERT_EQ(lines.size(), 4);
    for (const VUKLinePtr &line : lines) {
        if (line->lineOrder() < 2) {
            EXPECT_NE(line->y(), std::optional<qint64>(500)) << line->lineOrder();
            continue;
        }
        EXPECT_EQ(line->gh(), std::optional<qint64>(40));
        EXPECT_EQ(line->y(), std::optional<qint64>(500 - (line->lineOrder() - 2) * 40)) << line->lineOrder();
    }
    // Without a selected record, or with a guide off any page, nothing.
    section().setSelection({H, 0, 1});
    section().storeCurrentAutoGuidePosition(100, 10);
    section().setSelection({D, 2, 1});
    // A place this large can't be held as a whole number, so it has to be refused before it is
    // converted and stored.
    section().storeCurrentAutoGuidePosition(1e300, 10);
    EXPECT_EQ(section().entry(D, 2, 1)->coordinate(), QPointF(500.4, 40));
}

TEST_F(VUKDataSectionTest, MovingRectanglesStoresRecordsButNotUnstoredOrHeaderFields)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    key(D, 0, 2, QStringLiteral("30"));
    // A stored field has an id above 0; an id of 0 says that no field exists in the batch yet.
    // Rectangles are written to the batch by this id.
    const qint64 surname = section().entry(D, 0, 1)->fieldId();
    const qint64 age = section().entry(D, 0, 2)->fieldId();
    ASSERT_GT(surname, 0);
    EXPECT_EQ(section().entry(H, 0, 1)->fieldId(), 0) << "a header field not keyed yet has no id";

    // The current field and those right of it, in the order shown.
    section().setSelection({D, 0, 2});
    // The list gives the columns in the order the user sees them: row header, Age, Surname, Given.
    // Starting from Age, Surname also moves, because it is shown to the right although its column
    // number is lower.
    section().moveCurrentFieldEntryByOffset(QPointF(10, 5), {0, 2, 1, 3});
    EXPECT_EQ(section().entry(D, 0, 2)->focusRect().topLeft(), QPointF(10, 5));
    EXPECT_EQ(section().entry(D, 0, 1)->focusRect().topLeft(), QPointF(10, 5)) << "shown right of Age";
    EXPECT_EQ(section().entry(D, 0, 3)->focusRect().topLeft(), QPointF(10, 5));
    EXPECT_EQ(m_data->fieldRectangleWithFieldId(age).topLeft(), QPointF(10, 5));

    section().moveAllEntriesByPointOffset(QPointF(1, 2));
    EXPECT_EQ(section().entry(H, 0, 1)->focusRect().topLeft(), QPointF(1, 2));
    // The two moves add up: (10, 5) and then (1, 2) give (11, 7). The header took no part in the
    // first move and stands at (1, 2).
    EXPECT_EQ(m_data->fieldRectangleWithFieldId(surname).topLeft(), QPointF(11, 7));
    section().setSelection({H, 0, 1});
    section().moveCurrentFieldEntryByOffset(QPointF(3, 3));
    EXPECT_EQ(section().entry(H, 0, 1)->fieldId(), 0) << "moving stores no field that was not keyed";
    EXPECT_FALSE(storedFields(1).contains("single/0/0/Parish"));
}

// Keeps the clipboard in a string, so tests don't touch the real one. A null string stands for a
// clipboard without text; an empty string that isn't null would count as text.
class FakeDesktop : public VUKDataSectionDesktop {
public:
    bool clipboardHasText() const override { return !clipboard.isNull(); }
    QString clipboardText() const override { return clipboard; }
    void setClipboardText(const QString &text) override { clipboard = text; }
    void showHandwritingPalette() override { ++palettes; }
    QString clipboard;
    int palettes = 0;
};

class VUKDataSectionCommandsTest : public VUKDataSectionTest {
protected:
    using Action = VUKDataSectionActions::Action;
    // Makes a new object at each call, so it works on the section opened last. The object is gone
    // at the end of the statement, before a test answers the alert it raised, so an alert's answer
    // must not depend on it.
    VUKDataSectionCommands commands() { return VUKDataSectionCommands(section(), m_prompts, m_desktop); }
    VUKFakeEnterDataPrompts m_prompts;
    FakeDesktop m_desktop;
};

TEST_F(VUKDataSectionCommandsTest, AddingARecordAsksAboveOrBelowOnlyAtTheFirstRecord)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    key(D, 1, 1, QStringLiteral("Jones"));
    // The selection is in column 3, but the new record is entered at column 1. Below the first
    // record the position is settled, so no question is asked.
    section().setSelection({D, 1, 3});
    ASSERT_TRUE(commands().perform(Action::AddRecord));
    EXPECT_TRUE(m_prompts.alerts.isEmpty());
    EXPECT_EQ(section().recordCount(), 3);
    EXPECT_EQ(value(D, 1, 1), "Jones") << "inserted below the selected record";
    EXPECT_EQ(section().currentCell(), (Cell{D, 2, 1})) << "the new record waits in its first field";
    EXPECT_EQ(value(D, 2, 1), "Jones") << "entered, its sticky field takes the value above";

    section().setSelection({D, 0, 1});
    ASSERT_TRUE(commands().perform(Action::AddRecord));
    ASSERT_EQ(m_prompts.alerts.size(), 1);
    EXPECT_EQ(m_prompts.alerts.at(0).defaultButton,
        VUKBundle::text(QStringLiteral("AddRecordAlertAbove"), VUKBundle::MissingKey::EmptyText));
    EXPECT_EQ(section().recordCount(), 3) << "nothing before the answer";
    // Return code 1 is the default button, which the alert labels as adding above. The answer, not
    // the command, inserts the record.
    m_prompts.answer(1);
    EXPECT_EQ(section().recordCount(), 4);
    EXPECT_EQ(value(D, 0, 1), "") << "above the first record";
    EXPECT_EQ(value(D, 1, 1), "Smith");
    EXPECT_EQ(section().currentCell(), (Cell{D, 0, 1}));

    // Four records exist, so row 4 is the new row. perform() returns false for a command that
    // isn't available there, and nothing changes.
    section().setSelection({D, 4, 1});
    EXPECT_FALSE(commands().perform(Action::AddRecord)) << "the new row";
    EXPECT_FALSE(commands().perform(Action::MoveRowUp));
}

TEST_F(VUKDataSectionCommandsTest, DeletingASectionIsRefusedForTheFirstAndConfirmedOtherwise)
{
    QSignalSpy deleted(&section(), &VUKDataSection::wantsDeleteSection);
    section().setSelection({H, 0, 1});
    // Returns true although the section isn't deleted: the command was carried out, in that it
    // showed the notice.
    ASSERT_TRUE(commands().perform(Action::DeleteSection));
    ASSERT_EQ(m_prompts.alerts.size(), 1);
    EXPECT_EQ(m_prompts.alerts.at(0).objectName, "DataSectionNoDelSection");
    EXPECT_FALSE(m_prompts.alerts.at(0).alternateButton) << "one button";
    m_prompts.answer(1);
    EXPECT_EQ(deleted.size(), 0);

    open(1, QStringLiteral("Census"), 1);
    QSignalSpy second(&section(), &VUKDataSection::wantsDeleteSection);
    section().setSelection({H, 0, 1});
    commands().perform(Action::DeleteSection);
    m_prompts.answer(0);
    EXPECT_EQ(second.size(), 0) << "Cancel keeps the section";
    commands().perform(Action::DeleteSection);
    // The fake prompts keep each alert they were given, and answer() uses up only the waiting
    // replies. The latest alert is therefore read with last(), and each one is answered before the
    // next is raised.
    EXPECT_EQ(m_prompts.alerts.last().objectName, "DataSectionConfirmDelSection");
    m_prompts.answer(1);
    EXPECT_EQ(second.size(), 1);
}

TEST_F(VUKDataSectionCommandsTest, TheClipboardCarriesValuesBetweenFields)
{
    key(D, 0, 1, QStringLiteral("Smith"));
    section().setSelection({D, 0, 1});
    ASSERT_TRUE(commands().perform(Action::Copy));
    EXPECT_EQ(m_desktop.clipboard, "Smith");
    section().setSelection({D, 1, 3});
    ASSERT_TRUE(commands().perform(Action::Paste));
    EXPECT_EQ(section().recordCount(), 2) << "the paste into the new row made a record";
    EXPECT_EQ(m_data->fieldValueWithColumnIndex(2, 1, section().detailTableId()), "Smith");
    section().setSelection({D, 0, 1});
    ASSERT_TRUE(commands().perform(Action::Cut));
    EXPECT_EQ(value(D, 0, 1), "");
    EXPECT_FALSE(commands().perform(Action::Cut)) << "nothing left to cut";

    m_desktop.clipboard = QString();
    // A null clipboard refuses the paste altogether. Pasting an empty text instead would store an
    // empty value over the field.
    EXPECT_FALSE(commands().perform(Action::Paste)) << "no text on the clipboard";
    EXPECT_EQ(value(D, 0, 1), "");
}

TEST_F(VUKDataSectionCommandsTest, PaletteAndValidationNoticeGoThroughTheirSeams)
{
    EXPECT_FALSE(commands().perform(Action::ShowHandwritingSample)) << "no grid selected";
    section().setSelection({H, 0, 1});
    ASSERT_TRUE(commands().perform(Action::ShowHandwritingSample));
    EXPECT_EQ(m_desktop.palettes, 1);
    commands().invalidFieldStatusClicked();
    EXPECT_EQ(m_prompts.validationRequests, 1);
}

TEST_F(VUKDataSectionTest, ContextHelpComesWithEntitiesReplaced)
{
    section().setSelection({D, 0, 3});
    // The configuration holds the ampersand escaped twice. The XML reader undoes one level and
    // leaves "&amp;" in the attribute; the section replaces that entity and gives "&".
    EXPECT_EQ(section().contextHelpForSelectedCell(), "First names & initials");
    section().setSelection({D, 0, 0});
    EXPECT_TRUE(section().contextHelpForSelectedCell().isNull()) << "the row-header column";
    section().setSelection({H, 0, 1});
    // Parish has no help configured, and that gives an empty text. The row-header cell above has
    // no field at all and gives a null one.
    EXPECT_EQ(section().contextHelpForSelectedCell(), "");
}

TEST_F(VUKDataSectionCommandsTest, AGridWithoutDataColumnsTakesNoCommand)
{
    // "Baptism" has records only: its header grid has the row-header column alone.
    open(1, QStringLiteral("Baptism"));
    ASSERT_FALSE(section().hasHeaderFields());
    EXPECT_LT(section().columnCount(H), 2);
    m_desktop.clipboard = QStringLiteral("x");
    // Tries a column that doesn't exist in the header grid and the row-header column of both
    // grids. Callers can end up with such a selection, so each command has to check the cell
    // before it uses an entry.
    for (const Cell cell : {Cell{H, 0, 1}, Cell{H, 0, 0}, Cell{D, 0, 0}}) {
        section().setSelection(cell);
        EXPECT_FALSE(commands().perform(Action::Paste));
        EXPECT_FALSE(commands().perform(Action::Cut));
        // Only the effects of the two record commands are checked, after the loop: no record may
        // be made and no question asked.
        commands().perform(Action::MarkRecordBlank);
        commands().perform(Action::ClearRecord);
        section().moveCurrentFieldEntryByOffset(QPointF(5, 5));
        EXPECT_EQ(section().offsetPointForNextColumn(), QPointF());
        section().storeCurrentAutoGuidePosition(100, 10);
        EXPECT_TRUE(section().contextHelpForSelectedCell().isNull());
    }
    EXPECT_EQ(section().recordCount(), 0) << "nothing made a record";
    EXPECT_TRUE(m_prompts.alerts.isEmpty());
}

TEST_F(VUKDataSectionTest, RevertingToKeyerAsValueAcceptsItEvenWhereItBreaksARule)
{
    // "4x" breaks Age's integer rule, and keyer A leaves it unaccepted. The reviewer changes it to
    // 42, which differs and fails the audit. Reverting brings "4x" back as an accepted value, so
    // the count of errors stays 0, and as it agrees with keyer A it is stored without an
    // arbitration type.
    key(D, 0, 2, QStringLiteral("4x"));
    ASSERT_TRUE(m_data->saveBatch());
    m_info.setKeyType(VUKDataSection::ReviewerType);
    open(1);
    key(D, 0, 2, QStringLiteral("42"));
    EXPECT_EQ(section().entry(D, 0, 2)->auditState(), VUKFieldEntry::AuditFail);
    section().setSelection({D, 0, 2});
    section().revertToOriginalValue();
    EXPECT_EQ(value(D, 0, 2), "4x");
    EXPECT_EQ(section().entry(D, 0, 2)->validationState(), VUKFieldEntry::Overridden) << "not invalid";
    EXPECT_EQ(section().entry(D, 0, 2)->auditState(), VUKFieldEntry::AuditPass);
    EXPECT_EQ(section().validationErrorsCount(), 0);
    EXPECT_EQ(storedFields(1).value("table/0/0/Age"), "4x|NONE|");

    section().setSelection({D, 1, 2});
    section().revertToOriginalValue(); // the new row has no keyer A value
    EXPECT_EQ(section().recordCount(), 1);
}

// "Census" records with places on a 1000-unit wide reference page, the next
// record 30 units lower.
const char kPlacedConfiguration[] = R"(<?xml version="1.0" encoding="utf-8"?>
<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">
  <Batch defaultDocumentType="Census"/>
  <DocumentType documentTypeId="1" name="Census">
    <ReferencePoints refImageWidth="1000" refImageHeight="1500"/>
    <SectionDefinition pages="1" columns="1" recordIncrement="30"/>
    <ConfigTable configTableId="11" type="table" name="Records">
      <ConfigRow oid="10" configRowId="110" order="0" type="column" headerText="Surname" dataPropertyName="Surname">
        <RectangleSize x="20" y="40" width="120" height="24"/>
      </ConfigRow>
      <ConfigRow oid="11" configRowId="111" order="1" type="column" headerText="Age" dataPropertyName="Age">
        <RectangleSize x="140" y="40" width="80" height="24"/>
      </ConfigRow>
    </ConfigTable>
  </DocumentType>
</ProjectConfiguration>
)";

class VUKRecordPlacementTest : public VUKDataSectionTest {
protected:
    // Replaces the base SetUp() completely and opens no section, because the tests here choose the
    // document, the adjuster and the offset themselves. Until they call open(), section() must not
    // be used.
    void SetUp() override { writeFiles(kPlacedConfiguration, 2); }
};

TEST_F(VUKRecordPlacementTest, EveryRecordLiesOnItsOwnRow)
{
    // Keyer A's records arrive without places on the page (keyed here
    // without an adjuster); the reviewer's section places them.
    open(1);
    for (qint64 r = 0; r < 3; ++r)
        key(D, r, 1, QStringLiteral("R%1").arg(r));
    ASSERT_TRUE(m_data->saveBatch());
    // The identity: the reference line lies on the page as configured.
    VUKFieldAjuster ajuster(
        QStringLiteral("Census"), *m_config, QSizeF(1000, 1500), {QPointF(0, 0), QPointF(1000, 0)}, 0);
    // The page is 1000 wide like the reference image, and the reference line runs from (0, 0) to
    // (1000, 0), so nothing is scaled or turned and these rectangles can be compared without
    // conversion.
    const QRectF configured[] = {QRectF(20, 40, 120, 24), QRectF(140, 40, 80, 24)};

    struct Case {
        const char *name;
        qint32 keyType;
        qint64 doc;
        QPointF offset;
    };
    const Case cases[] = {
        {"review set", VUKDataSection::ReviewerType, 1, QPointF()},
        {"review set, a later section", VUKDataSection::ReviewerType, 1, QPointF(0, 300)},
        {"keying set, a later section", VUKDataSection::KeyerType, 2, QPointF(0, 300)},
    };
    // The review cases use the three records keyed into document 1 above, and the last case keys
    // its own into document 2. The key type is set before open(), which reads it when it loads the
    // section.
    for (const Case &c : cases) {
        m_info.setKeyType(c.keyType);
        open(c.doc, QStringLiteral("Census"), 0, &ajuster, c.offset);
        // Keyed records are made one by one from the new row, so each gets its place as it is
        // added, while the review cases place records that are already stored.
        if (c.keyType == VUKDataSection::KeyerType) {
            for (qint64 r = 0; r < 3; ++r)
                key(D, r, 1, QStringLiteral("K%1").arg(r));
        }
        for (qint64 r = 0; r < 3; ++r) {
            for (qint64 column = 1; column <= 2; ++column)
                EXPECT_EQ(section().entry(D, r, column)->focusRect(),
                    configured[column - 1].translated(c.offset + QPointF(0, 30.0 * double(r))))
                    << c.name << ": record " << r + 1 << ", column " << column;
        }
    }
}

} // namespace
