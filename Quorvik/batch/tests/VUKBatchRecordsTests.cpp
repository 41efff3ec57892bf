// The batch file's records: stored words, relations, the archived form of
// lines and tables, and the content of a new batch file.
#include "VUKBatch.h"
#include "VUKBatchConstants.h"
#include "VUKBatchTest.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocument.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKFieldData.h"
#include "VUKKeyer.h"
#include "VUKLine.h"
#include "VUKPropertyList.h"
#include "VUKTable.h"

#include <QSet>

namespace {

using VUKBatchRecordsTest = VUKBatchTest;

struct MarkedStateCase {
    // A null word and an empty one are separate cases, passed on as a null QString and an empty
    // one.
    const char *word; // nullptr for none
    qint32 state;
};

} // namespace

TEST(VUKFieldMarkedState, WordsAreReadExactly)
{
    // Only the whole word in capitals counts. Other input, such as "blank", "BLANKS" or two words
    // together, gives 0, the same as "NONE".
    const MarkedStateCase cases[] = {{"NONE", 0}, {"BLANK", 1}, {"ILLEGIBLE", 2}, {"blank", 0}, {"Illegible", 0},
        {"", 0}, {nullptr, 0}, {"BLANK, ILLEGIBLE", 0}, {"BLANKS", 0}};
    for (const MarkedStateCase &c : cases) {
        const QString word = c.word ? QString::fromLatin1(c.word) : QString();
        EXPECT_EQ(VUKField::markedStateFromString(word), c.state) << (c.word ? c.word : "(none)");
    }
    EXPECT_EQ(VUKField::stringValueForMarkedState(0), "NONE");
    EXPECT_EQ(VUKField::stringValueForMarkedState(1), "BLANK");
    EXPECT_EQ(VUKField::stringValueForMarkedState(2), "ILLEGIBLE");
    // A state outside 0 to 2 has no word and gives a null text, so it is not written as "NONE".
    EXPECT_TRUE(VUKField::stringValueForMarkedState(3).isNull());
}

TEST(VUKBatchRejectionTypes, EnumerationVisitsEachTypeOnceAndStops)
{
    QMap<qint32, QString> seen;
    VUKBatch::enumerateRejectionTypesMapWithOptions(0, [&](qint32 type, const QString &name, bool &) {
        // Inserting into the map would hide a type visited twice, so this is checked before each
        // insert.
        EXPECT_FALSE(seen.contains(type));
        seen.insert(type, name);
    });
    EXPECT_EQ(seen, (QMap<qint32, QString>{{0, "None"}, {1, "Keyer"}}));

    QList<qint32> visited;
    VUKBatch::enumerateRejectionTypesMapWithOptions(0, [&](qint32 type, const QString &name, bool &stop) {
        visited.append(type);
        // Setting the flag ends the enumeration after the current call, so type 1 must be the last
        // one visited, whatever came before it.
        stop = name == "Keyer";
    });
    EXPECT_EQ(visited.count(1), 1);
    EXPECT_EQ(visited.last(), 1);
}

TEST_F(VUKBatchRecordsTest, ANewFileHoldsTheBatchItsKeyerAndOneDocumentPerImage)
{
    openNewBatch({"img1.tif", "img2.tif", "img3.tif"});
    // The batch is reopened first, so the checks do not rest on the objects that creating it left
    // behind.
    reopen();
    VUKDataContext &batch = context();
    ASSERT_EQ(batch.batchManager()->allObjectsCount(), 1u);
    const VUKBatchPtr record = VUKBatchRecord::as<VUKBatch>(batch.batchManager()->allObjects().first());
    // This id, and the name and class below, are not passed in here; they come from the fixture's
    // openNewBatch.
    EXPECT_EQ(record->batchId(), 42);
    EXPECT_EQ(record->name(), "Parish 1850");
    EXPECT_EQ(record->batchClass(), "External");
    EXPECT_EQ(record->status(), "");
    // Comparing with "" also succeeds for a null text, so this check is needed to show that the
    // status is present but empty.
    EXPECT_FALSE(record->status().isNull());
    EXPECT_EQ(record->task(), "");

    const VUKKeyerList keyers = record->keyers();
    ASSERT_EQ(keyers.size(), 1);
    // A new file already has a keyer with oid 0 and no user id, which gives fields entered by
    // keyer 0 a record to refer to.
    EXPECT_EQ(keyers.first()->oid(), 0);
    EXPECT_EQ(keyers.first()->userid(), "");

    const VUKDocumentList documents = record->documents();
    ASSERT_EQ(documents.size(), 3);
    for (int index = 0; index < 3; ++index) {
        // Documents keep the order of the images passed in: index 0 is img1.tif.
        EXPECT_EQ(documents[index]->imageName(), QStringLiteral("img%1.tif").arg(index + 1));
        EXPECT_EQ(documents[index]->currentType(), "undefined");
        EXPECT_EQ(documents[index]->imageQuality(), "OK");
        EXPECT_FALSE(documents[index]->complete());
        EXPECT_EQ(documents[index]->batch(), record);
        EXPECT_TRUE(documents[index]->documentTypes().isEmpty());
    }
    // Document indexes start at 1, while the list starts at 0.
    EXPECT_EQ(batch.documentWithDocIndex(1), documents.first());
    // Document types are not created with the file, so the document's list and the manager are
    // both empty.
    EXPECT_EQ(batch.documentTypeManager()->allObjectsCount(), 0u);
}

TEST_F(VUKBatchRecordsTest, RelationsMatchKeysAndTreatNoneAsNoRelation)
{
    openNewBatch({"img1.tif"});
    const VUKDocumentPtr document = context().documentWithDocIndex(1);
    const VUKBatchPtr batch = document->batch();
    ASSERT_TRUE(batch);
    batch->setOid(77); // the oid plays no part
    EXPECT_EQ(document->batch(), batch);
    // Clearing the relation also clears the stored key, so batchId has no value afterwards.
    document->setBatch(nullptr);
    EXPECT_FALSE(document->batchId().has_value());
    EXPECT_FALSE(document->batch());

    // A field belongs to the column whose oid is its refExpectedColumnId,
    // not to one whose tableId happens to be that number.
    manager().setDocType("Census", 1);
    const qint64 tableId = addTable(1, kVUKDetailTableType);
    const qint64 first = addColumn(tableId, 10, 0, "Name");
    const qint64 seven = addColumn(tableId, 11, 1, "Age");
    const qint64 lineId = manager().addLineWithTableId(tableId);
    // The value goes to the second column, so a lookup that merely took the table's first column
    // would be noticed.
    const qint64 fieldId = manager().setFieldValueForLineId(lineId, 1, tableId, "61", 0, false, 2);
    // The next check can only tell the two columns apart if their oids differ.
    EXPECT_NE(first, seven);
    EXPECT_EQ(field(fieldId)->expectedColumn()->oid(), seven);
    EXPECT_EQ(field(fieldId)->line(), line(lineId));
    EXPECT_EQ(field(fieldId)->keyer()->oid(), 0); // keyer 0 is found
    EXPECT_EQ(line(lineId)->table()->tableId(), tableId);
    EXPECT_EQ(line(lineId)->fields().size(), 1);
}

TEST_F(VUKBatchRecordsTest, LinesAndTablesComeBackFromTheirArchivedForm)
{
    openNewBatch({"img1.tif"});
    manager().setDocType("Census", 1);
    const qint64 tableId = addTable(1, kVUKDetailTableType, 2);
    // The order 3 and the inserted flag are set to values that can be recognised after decoding.
    const VUKLinePtr stored = line(manager().addLineWithTableId(tableId, 3, true));
    stored->setGh(40);
    stored->setY(310);

    QVariantMap archived;
    stored->encodeWithCoder(archived);
    // Through a binary property list, as a file would keep it.
    const std::optional<QVariant> reread
        = VUKPropertyList::fromData(VUKPropertyList::toData(archived, VUKPropertyList::Format::Binary));
    // The result is dereferenced next, so the test has to stop here if the property list could not
    // be read.
    ASSERT_TRUE(reread);
    const VUKLinePtr decoded = VUKLine::initWithCoder(reread->toMap());
    EXPECT_EQ(decoded->lineId(), stored->lineId());
    EXPECT_EQ(decoded->lineOrder(), 3);
    EXPECT_EQ(decoded->gh(), 40);
    EXPECT_EQ(decoded->y(), 310);
    EXPECT_EQ(decoded->inserted(), true);
    // The audit flag was not set, and its absence survives the round trip: it comes back without a
    // value and not as false.
    EXPECT_FALSE(decoded->audit().has_value());
    EXPECT_EQ(decoded->tableId(), tableId);
    // A decoded line belongs to no context. It keeps its tableId as a plain number, but has
    // nothing to look the table up in, so table() gives null below.
    EXPECT_EQ(decoded->context(), nullptr);
    EXPECT_TRUE(decoded->fields().isEmpty());
    EXPECT_FALSE(decoded->table());

    const VUKTablePtr table = context().tableWithTableId(tableId);
    QVariantMap archivedTable;
    table->encodeWithCoder(archivedTable);
    // The whole set of keys is compared, so adding, dropping or renaming one fails here. Changing
    // a key would leave values archived under the old name unread.
    EXPECT_EQ(QSet<QString>(archivedTable.keyBegin(), archivedTable.keyEnd()),
        (QSet<QString>{"VUKSection", "VUKPage", "VUKId", "VUKTableId", "VUKDocumentTypeId", "VUKType"}));
    const VUKTablePtr decodedTable = VUKTable::initWithCoder(archivedTable);
    EXPECT_EQ(decodedTable->tableId(), tableId);
    EXPECT_EQ(decodedTable->section(), 2);
    EXPECT_EQ(decodedTable->type(), "table");
    EXPECT_EQ(decodedTable->documentTypeId(), table->documentTypeId());
    // Lines are not part of a table's archived form: the stored table has one line, the decoded
    // one has none.
    EXPECT_TRUE(decodedTable->lines().isEmpty());
}

TEST_F(VUKBatchRecordsTest, StoredTextsLoseCharactersXmlCannotHold)
{
    openNewBatch({"img1.tif"});
    // XML 1.0 allows neither U+0001 nor U+FFFE. Both are dropped without a replacement, so "Ke"
    // and "yer" close up.
    manager().setStatus(QStringLiteral("Ke") + QChar(0x01) + QStringLiteral("yer") + QChar(0xFFFE));
    EXPECT_EQ(manager().status(), "Keyer");
}

TEST(VUKFieldDataDefaults, ANewCellIsEmpty)
{
    const VUKFieldData cell;
    // The texts of a new cell are null and not just empty, unlike the status of a new batch.
    EXPECT_TRUE(cell.value().isNull());
    EXPECT_TRUE(cell.originalValue().isNull());
    EXPECT_EQ(cell.focusRect(), QRectF());
    EXPECT_EQ(cell.coordinate(), QPointF());
    EXPECT_EQ(cell.currentAuditState(), 0);
    // A field id of 0 goes with a cell that has not been given a field.
    EXPECT_EQ(cell.fieldId(), 0);
}
