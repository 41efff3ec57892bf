// Documents and sections through the batch data manager: form types, the
// document to resume at, reference points, image names and sizes, and
// deleting a section's data.
#include "VUKBatchConstants.h"
#include "VUKBatchTest.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocument.h"
#include "VUKDocumentType.h"
#include "VUKFieldData.h"
#include "VUKLine.h"
#include "VUKTable.h"

namespace {

using VUKDataManagerDocumentTest = VUKBatchTest;

} // namespace

// Reviewing and keying pick the document to resume at by different rules. Reviewing goes by the
// complete flags and answers the first incomplete document. Keying goes by the form types and
// answers the last document before the first one without a type. Neither answer leaves the range 1
// to 4.
TEST_F(VUKDataManagerDocumentTest, TheDocumentToResumeAt)
{
    // With documents 1 and 2 complete the answer is 3, the first incomplete one. With all four
    // complete there is no such document and the answer stays at 4, not 5.
    const struct {
        QList<bool> complete;
        qint64 review;
    } reviewCases[] = {{{true, true, false, false}, 3}, {{true, true, true, true}, 4}, {{false, true, true, true}, 1}};
    // A null type, an empty one and "undefined" in any letter case all count as no type. In the
    // first row document 3 is the first without a type, so the answer is 2. In the second row
    // document 1 has none, and the answer is still 1, not 0.
    const struct {
        QStringList types; // "-" for none
        qint64 keying;
    } keyingCases[] = {{{"Census", "Census", "undefined", "Census"}, 2}, {{"", "Census", "Census", "Census"}, 1},
        {{"Census", "UNDEFINED", "Census", "Census"}, 1}, {{"Census", "Census", "Census", "-"}, 3},
        {{"Census", "Census", "Census", "Baptism"}, 4}};

    openNewBatch({"p1", "p2", "p3", "p4"});
    for (const auto &c : reviewCases) {
        for (qint64 doc = 1; doc <= 4; ++doc)
            manager().setDocumentCompleteForDocIndex(doc, c.complete[doc - 1]);
        EXPECT_EQ(manager().highestViewedDocIndexUsingArbitrating(true), c.review);
    }
    for (const auto &c : keyingCases) {
        // Written straight to the record, because a null type has to be told from an empty one
        // here, and setDocType would also make form type records.
        for (qint64 doc = 1; doc <= 4; ++doc)
            context().documentWithDocIndex(doc)->setCurrentType(c.types[doc - 1] == "-" ? QString() : c.types[doc - 1]);
        EXPECT_EQ(manager().highestViewedDocIndexUsingArbitrating(false), c.keying) << c.types.join(",").toStdString();
    }
}

// Document indexes start at 1, so 0 and 3 lie just outside a batch of two. Lookups answer null,
// false or an empty list, and the setters leave the batch as it was.
TEST_F(VUKDataManagerDocumentTest, DocumentsOutsideTheBatchAnswerNothing)
{
    openNewBatch({"p1", "p2"});
    for (qint64 index : {0, 3}) {
        EXPECT_TRUE(manager().docTypeForDocIndex(index).isNull());
        EXPECT_FALSE(manager().isDocumentComplete(index));
        EXPECT_TRUE(manager().pointsForDocumentAtIndex(index).isEmpty());
        EXPECT_TRUE(manager().imageFilenameForDocIndex(index).isNull());
        manager().setDocType("Census", index);
        manager().setDocumentCompleteForDocIndex(index, true);
    }
    // The setters above must neither make a form type record for a missing document nor fall back
    // on a neighbouring one.
    EXPECT_EQ(context().documentTypeManager()->allObjectsCount(), 0u);
    EXPECT_FALSE(manager().isDocumentComplete(1));
}

// Form type names are matched without regard to letter case. Setting "CENSUS" after "Census"
// changes the spelling that is answered but finds the record already made, so the count stays at
// 1.
TEST_F(VUKDataManagerDocumentTest, SettingTheFormTypeMakesItsRecordOnce)
{
    openNewBatch({"p1"});
    manager().setDocType("Census", 1);
    manager().setDocType("CENSUS", 1);
    EXPECT_EQ(manager().docTypeForDocIndex(1), "CENSUS");
    EXPECT_EQ(context().documentTypeManager()->allObjectsCount(), 1u);

    EXPECT_EQ(manager().layoutForDocWithIndex(1, "census"), 0);
    // The layout belongs to the form type's record, so it is stored under one spelling and found
    // under another.
    manager().setLayout(3, 1, "census");
    EXPECT_EQ(manager().layoutForDocWithIndex(1, "Census"), 3);
    manager().setLayout(5, 1, "Baptism"); // no record of it: nothing made
    EXPECT_EQ(manager().layoutForDocWithIndex(1, "Baptism"), 0);
    EXPECT_EQ(context().documentTypeManager()->allObjectsCount(), 1u);
}

// Four points are answered whatever was stored, as (0, 0) where nothing was. Coordinates are cut
// towards zero, so -3.9 becomes -3 and not -4.
TEST_F(VUKDataManagerDocumentTest, ReferencePointsAreTruncatedIntegers)
{
    openNewBatch({"p1"});
    // Two points are too few to be taken: nothing is stored, not even the two that were given.
    manager().setPoints({{1, 2}, {3, 4}}, 1);
    EXPECT_EQ(manager().pointsForDocumentAtIndex(1), (QList<QPointF>{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));

    manager().setPoints({{3.9, -3.9}, {10, 20}, {30, 40}, {50, 60}}, 1);
    EXPECT_EQ(manager().pointsForDocumentAtIndex(1), (QList<QPointF>{{3, -3}, {10, 20}, {30, 40}, {50, 60}}));
    // Three points are enough. They replace the first three, and the fourth keeps its earlier (50,
    // 60).
    manager().setPoints({{1, 1}, {2, 2}, {3, 3}}, 1);
    EXPECT_EQ(manager().pointsForDocumentAtIndex(1), (QList<QPointF>{{1, 1}, {2, 2}, {3, 3}, {50, 60}}));
}

// The stored name comes from the batch file and may hold a path. What is answered is its last
// part, split at both slashes and backslashes. Where that part is empty or "..", the answer is
// null, because it would name a folder and not an image.
TEST_F(VUKDataManagerDocumentTest, ImageNamesNameOnlyAFileOfTheImageFolder)
{
    const struct {
        const char *stored;
        const char *answered; // nullptr: none
    } cases[] = {{"img001.tif", "img001.tif"}, {"../../etc/passwd", "passwd"}, {"C:\\scans\\img2.tif", "img2.tif"},
        {"scans/..", nullptr}, {"", nullptr}, {"folder/", nullptr}};
    openNewBatch({"p1"});
    for (const auto &c : cases) {
        context().documentWithDocIndex(1)->setImageName(c.stored);
        const QString name = manager().imageFilenameForDocIndex(1);
        if (c.answered) {
            EXPECT_EQ(name, c.answered) << c.stored;
        } else {
            // Qt's == takes a null string and an empty one as equal, so isNull() is what proves
            // that no name was answered.
            EXPECT_TRUE(name.isNull()) << c.stored;
        }
    }
}

// The sizes have fractions, so a store that cut them to integers, as the reference points are cut,
// would fail here. Both fractions are exact in binary, which lets the values be compared with
// plain equality.
TEST_F(VUKDataManagerDocumentTest, ImageSizeAndQualityRoundTrip)
{
    openNewBatch({"p1"});
    manager().setImageSize(QSizeF(2480.5, 3508.25), 1);
    manager().setImageQuality("Poor", 1);
    reopen();
    const VUKDocumentPtr document = context().documentWithDocIndex(1);
    EXPECT_EQ(document->imageWidth(), 2480.5);
    EXPECT_EQ(document->imageHeight(), 3508.25);
    EXPECT_EQ(manager().imageQualityForDocIndex(1), "Poor");
}

// The count is of distinct section numbers, not of tables and not up to the highest number.
// Section 0 has a header and a detail table and counts once; with section 2 that makes two.
TEST_F(VUKDataManagerDocumentTest, SectionsAreCountedByNumber)
{
    openNewBatch({"p1"});
    EXPECT_EQ(manager().countOfSectionsWithDocIndex(1, "Census"), 0);
    manager().setDocType("Census", 1);
    addTable(1, kVUKSingleTableType, 0);
    addTable(1, kVUKDetailTableType, 0);
    const qint64 later = addTable(1, kVUKDetailTableType, 2);
    EXPECT_EQ(manager().countOfSectionsWithDocIndex(1, "census"), 2);
    // Moving the table from section 2 to 5 leaves a wider gap in the numbers, and the count must
    // stay at 2.
    manager().setSection(5, later);
    manager().setPage(2, later);
    EXPECT_EQ(manager().tableForDocIndex(1, "Census", kVUKDetailTableType, 5)->page(), 2);
    // The form type is found in any letter case, but asking for the kind "Table" finds nothing.
    EXPECT_FALSE(manager().tableForDocIndex(1, "Census", "Table"));
    EXPECT_EQ(manager().countOfSectionsWithDocIndex(1, "Census"), 2);
}

// A table's lines, fields, expected columns and focus rectangles are separate records that refer
// to each other by id. Deleting the table has to delete those too, or they would stay in the batch
// without an owner.
TEST_F(VUKDataManagerDocumentTest, DeletingASectionTakesItsDataWithIt)
{
    openNewBatch({"p1"});
    manager().setDocType("Census", 1);
    const qint64 kept = addHeader(1, {"Parish"});
    const qint64 detail = addTable(1, kVUKDetailTableType);
    addColumn(detail, 10, 0, "Name");
    VUKFieldData entry;
    entry.setValue("Smith");
    entry.setFocusRect(QRectF(1, 2, 3, 4));
    // The table has one column, so the second entry has no cell to go to. Together with the next
    // record this makes two detail fields beside the header's label.
    manager().addDetailForUser("", detail, 0, {entry, entry});
    manager().addDetailForUser("", detail, 1, {entry});

    const quint64 fieldsBefore = context().fieldManager()->allObjectsCount();
    manager().deleteSectionDataForTableId(9999); // no such table
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), fieldsBefore);

    manager().deleteSectionDataForTableId(detail);
    EXPECT_FALSE(context().tableWithTableId(detail));
    EXPECT_TRUE(context().linesWithTableId(detail).isEmpty());
    EXPECT_TRUE(context().expectedColumnsWithTableId(detail).isEmpty());
    EXPECT_EQ(context().coordsManager()->allObjectsCount(), 0u);
    EXPECT_EQ(context().fieldManager()->allObjectsCount(), 1u); // the header's label
    EXPECT_TRUE(context().tableWithTableId(kept));

    // Deleting the document's data takes the remaining header table and its line, but the form
    // type record itself stays.
    manager().deleteDocumentDataByDocIndex(1, "Census");
    EXPECT_EQ(context().tableManager()->allObjectsCount(), 0u);
    EXPECT_EQ(context().lineManager()->allObjectsCount(), 0u);
    EXPECT_EQ(context().documentTypeManager()->allObjectsCount(), 1u);
}
