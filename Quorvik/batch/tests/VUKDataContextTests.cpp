// The batch context's queries: documents by position, columns and lines in
// order, fields made for a line's missing columns, header fields, form types
// and the removal of header rectangles.
#include "VUKBatchConstants.h"
#include "VUKBatchTest.h"
#include "VUKCoords.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocument.h"
#include "VUKDocumentType.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKFieldData.h"
#include "VUKLine.h"
#include "VUKTable.h"

namespace {

// Starts each test with three documents, of which only document 1 has a form type, "Census", and a
// detail table still without columns. Documents 2 and 3 have no form type until a test gives them
// one, which the form type test relies on.
class VUKDataContextTest : public VUKBatchTest {
protected:
    void SetUp() override
    {
        openNewBatch({"img1.tif", "img2.tif", "img3.tif"});
        // Must precede addTable(), which puts the table under the document's current form type.
        manager().setDocType("Census", 1);
        m_detail = addTable(1, kVUKDetailTableType);
    }

    // Reduces columns to their ids, so that one comparison with the ids from addColumn() checks
    // both membership and order.
    QList<qint64> oids(const VUKExpectedColumnList &columns)
    {
        QList<qint64> list;
        for (const VUKExpectedColumnPtr &column : columns)
            list.append(column->oid());
        return list;
    }

    qint64 m_detail = 0;
};

} // namespace

TEST_F(VUKDataContextTest, DocumentsAreAddressedFromOne)
{
    const struct {
        qint64 index;
        const char *imageName; // nullptr: no document
    } cases[] = {{0, nullptr}, {1, "img1.tif"}, {3, "img3.tif"}, {4, nullptr}, {-1, nullptr}};
    for (const auto &c : cases) {
        const VUKDocumentPtr document = context().documentWithDocIndex(c.index);
        if (!c.imageName) {
            EXPECT_FALSE(document) << c.index;
        } else {
            // A missing document yields a null string here, so the case fails with its index
            // printed instead of dereferencing nothing.
            EXPECT_EQ(document ? document->imageName() : QString(), c.imageName) << c.index;
        }
    }
}

// Columns are made out of order to show the sorting: by column order first, then by creation for
// equals, so "Sex" and "Born", both of order 1, stay as made. The column of configuration row 999
// is left out of the plain list and comes last in the one including keyer columns, while row 998
// is an ordinary column.
TEST_F(VUKDataContextTest, ColumnsAndLinesComeInOrderKeyerColumnsOnlyWhenAsked)
{
    const qint64 keyer = addColumn(m_detail, 999, 999, "Name_KeyerA");
    const qint64 third = addColumn(m_detail, 998, 2, "Age");
    const qint64 first = addColumn(m_detail, 10, 0, "Name");
    const qint64 tiedA = addColumn(m_detail, 11, 1, "Sex");
    const qint64 tiedB = addColumn(m_detail, 12, 1, "Born");
    EXPECT_EQ(oids(context().expectedColumnsWithTableId(m_detail)), (QList<qint64>{first, tiedA, tiedB, third}));
    EXPECT_EQ(oids(context().expectedColumnsIncludingArbWithTableId(m_detail)),
        (QList<qint64>{first, tiedA, tiedB, third, keyer}));
    // The second argument is a position in the sorted plain list, not a column order: position 3
    // finds "Age", whose order is 2.
    EXPECT_EQ(context().expectedColumnWithTableId(m_detail, 3)->oid(), third);
    // Position 4 would be the keyer column if it were counted; the lookup ignores it.
    EXPECT_FALSE(context().expectedColumnWithTableId(m_detail, 4));
    EXPECT_EQ(context().configRowIdForExpectedColumnId(third), 998);
    EXPECT_EQ(context().configRowIdForExpectedColumnId(9999), -1);

    // Lines sort the same way: orders 1, 0, 1 give A, B, C, the two of order 1 staying in the
    // order they were made.
    const qint64 lineB = manager().addLineWithTableId(m_detail, 1);
    const qint64 lineA = manager().addLineWithTableId(m_detail, 0);
    const qint64 lineC = manager().addLineWithTableId(m_detail, 1);
    QList<qint64> lineIds;
    for (const VUKLinePtr &line : context().linesWithTableId(m_detail))
        lineIds.append(line->lineId());
    EXPECT_EQ(lineIds, (QList<qint64>{lineA, lineB, lineC}));
    EXPECT_EQ(context().lineWithTableId(m_detail, 1)->lineId(), lineB);
}

TEST_F(VUKDataContextTest, ListingALinesFieldsCompletesTheLineOnce)
{
    addColumn(m_detail, 10, 0, "Name");
    addColumn(m_detail, 11, 1, "Age");
    addColumn(m_detail, 12, 2, "Sex");
    const qint64 lineId = manager().addLineWithTableId(m_detail);
    // Only the middle column gets a field, so listing the line has to make those at positions 0
    // and 2 and must leave this one in its place.
    const qint64 ageId = manager().setFieldValueForLineId(lineId, 1, m_detail, "61", 0, false, 2);

    const VUKFieldList fields = context().fieldListWithLineId(lineId);
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[1]->fieldId(), ageId);
    for (int index : {0, 2}) {
        EXPECT_EQ(fields[index]->value(), "");
        EXPECT_EQ(fields[index]->refKeyerId(), 0);
        EXPECT_FALSE(fields[index]->overrideValidation());
        EXPECT_EQ(fields[index]->line(), line(lineId));
    }
    // A second listing gives the same fields, and the batch still holds three: the fields made the
    // first time were stored, not made anew for each call.
    EXPECT_EQ(context().fieldListWithLineId(lineId), fields);
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), 3u);
    // An unknown line gives an empty list; no fields are made for it.
    EXPECT_TRUE(context().fieldListWithLineId(12345).isEmpty());
}

TEST_F(VUKDataContextTest, TableTypesCompareExactlyForOneTableAndIgnoringCaseInLists)
{
    const qint64 header = addHeader(1, {"Parish"});
    // The table type must match exactly here, while the next check shows that the form type
    // matches in any case: "CENSUS" finds the table of "Census".
    EXPECT_FALSE(context().tableForDocIndex(1, "Census", "Single", 0));
    EXPECT_EQ(context().tableForDocIndex(1, "CENSUS", "single", 0)->tableId(), header);
    const qint64 documentId = context().documentWithDocIndex(1)->documentId();
    EXPECT_EQ(context().lineListWithDocId(documentId, "Single", 0).size(), 1);
    // Ignoring case does not loosen the section: the header was made in section 0, so section 1
    // has no lines.
    EXPECT_TRUE(context().lineListWithDocId(documentId, "single", 1).isEmpty());
    EXPECT_EQ(context().tablesForDocumentType("census", "SINGLE", 7).size(), 1);
}

// addHeader() sets data names on label fields only, so the names expected on the value fields come
// from the label of the same line. The first line never gets a value, which shows that the lookup
// makes an empty field for it, still named "Parish".
TEST_F(VUKDataContextTest, HeaderFieldsCarryTheirLabelsDataName)
{
    const qint64 header = addHeader(1, {"Parish", "Year"});
    const VUKLineList lines = context().linesWithTableId(header);
    manager().setFieldValueForLineId(lines[1]->lineId(), 1, header, "1850", 0, false, 2);
    const qint64 documentId = context().documentWithDocIndex(1)->documentId();

    const VUKFieldList values = context().headerFieldListWithDocId(documentId, header, 0);
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0]->dataPropertyName(), "Parish");
    EXPECT_EQ(values[0]->value(), ""); // made for the unkeyed line
    EXPECT_EQ(values[1]->dataPropertyName(), "Year");
    EXPECT_EQ(values[1]->value(), "1850");

    const VUKFieldList labels = context().headerNameListWithDocId(documentId, header);
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->value(), "Parish");
    EXPECT_EQ(labels[1]->value(), "Year");
}

// "Census" on document 1 and "census" on document 3 count as one form type, hence the two matches.
// When nothing matches, the form type query returns an empty list but the document query returns
// no list at all, so callers must test the latter before using it.
TEST_F(VUKDataContextTest, FormTypesOfDocumentsAndTheirMaking)
{
    EXPECT_TRUE(context().documentTypesForDocumentType("Baptism").isEmpty());
    EXPECT_FALSE(context().documentsWithDocType("Baptism").has_value());
    manager().setDocType("census", 3);
    EXPECT_EQ(context().documentTypesForDocumentType("CENSUS").size(), 2);
    EXPECT_EQ(context().documentsWithDocType("Census")->size(), 2);

    // A form type record is made for a document that exists only.
    EXPECT_FALSE(context().documentTypeForDocIndex(2, "Burial", false));
    // The same call with false found nothing; with true it makes the record, ties it to document 2
    // and leaves it marked as not previously loaded.
    const VUKDocumentTypePtr made = context().documentTypeForDocIndex(2, "Burial", true);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->previouslyLoaded());
    EXPECT_EQ(made->document(), context().documentWithDocIndex(2));
    // Document 9 does not exist, and asking for creation makes neither a form type nor a table for
    // it.
    EXPECT_FALSE(context().documentTypeForDocIndex(9, "Burial", true));
    EXPECT_FALSE(context().tableForDocIndex(9, "Burial", "table", 0, true));
    EXPECT_FALSE(context().arbitrationPairsWithDocId(context().documentWithDocIndex(2)->documentId()).has_value());
}

// Document 1 gets a rectangle in each of its two tables, header and detail. Despite its name,
// deleteAllCoordsByDocIndex() is expected to remove only the header's.
TEST_F(VUKDataContextTest, RemovingHeaderRectanglesLeavesDetailRectangles)
{
    const qint64 header = addHeader(1, {"Parish"});
    // The column has to exist before the detail line is added, as the field is looked up by column
    // position 0 afterwards.
    addColumn(m_detail, 10, 0, "Name");
    VUKFieldData entry;
    entry.setValue("Smith");
    // This focus rectangle becomes the detail field's stored rectangle; its third number, the
    // width of 30, is checked at the end to show that the record is unchanged.
    entry.setFocusRect(QRectF(10, 20, 30, 40));
    const qint64 detailLine = manager().addDetailForUser("", m_detail, 0, {entry});
    const qint64 detailField = manager().fieldIdForLineId(detailLine, m_detail, 0);
    const qint64 labelField = manager().fieldIdForLineId(context().linesWithTableId(header)[0]->lineId(), header, 0);
    VUKDDataManager *coords = context().coordsManager();
    // The header's rectangle is made by hand and tied to the label by field id alone; its size is
    // left unset because only its presence matters.
    const VUKCoordsPtr headerRect = VUKBatchRecord::as<VUKCoords>(coords->createObject());
    headerRect->setFieldId(labelField);
    coords->addObject(headerRect);

    context().deleteAllCoordsByDocIndex(1);
    EXPECT_FALSE(context().coordsWithFieldId(labelField));
    ASSERT_TRUE(context().coordsWithFieldId(detailField));
    EXPECT_EQ(context().coordsWithFieldId(detailField)->width(), 30);
}
