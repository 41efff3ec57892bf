// The open batch state: what a new instance holds, the numbering of the page
// images, the sticky values carried between documents, the edit statistics
// and the arbitration records.
#include "VUKBatchInfo.h"

#include <gtest/gtest.h>

// The arbitration modes define what a matched section holds; the state only
// keeps them.
class VUKMatchedSection {
public:
    // The number lets a test read a record back through a list it copied earlier, after the state
    // has dropped its own records.
    explicit VUKMatchedSection(int section) : section(section) { }
    int section;
};

namespace {

// Lets a test write a dictionary inline, as the values to store and as the expected side of a
// comparison.
VUKStickyValues values(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    VUKStickyValues dictionary;
    for (const auto &[key, value] : entries)
        dictionary.insert(key, value);
    return dictionary;
}

} // namespace

TEST(VUKBatchInfoTest, ANewStateIsEmpty)
{
    const VUKBatchInfo info;
    const QString texts[]
        = {info.currentDocType(), info.projectId(), info.rollName(), info.batchName(), info.dictionaryPath(),
            info.imagePath(), info.siteIdPath(), info.statsPath(), info.filePath(), info.configFileName(),
            info.siteName(), info.station(), info.auditStatus(), info.batchClass(), info.batchOperator()};
    // A null QString also counts as empty, so both properties are checked: every text starts out
    // empty but not null.
    for (const QString &text : texts) {
        EXPECT_FALSE(text.isNull());
        EXPECT_TRUE(text.isEmpty());
    }
    EXPECT_FALSE(info.startTime().isValid());
    EXPECT_EQ(info.keyType(), 0);
    // Documents are numbered from 1, so 0 means that no document is current.
    EXPECT_EQ(info.currentDocIndex(), 0);
    EXPECT_TRUE(info.imageNames().isEmpty());
    EXPECT_TRUE(info.docTypes().isEmpty());
    EXPECT_TRUE(info.arbitrationRecords().isEmpty());
    EXPECT_FALSE(info.isBatchLoaded());
    EXPECT_FALSE(info.isMarkedToSubmit());
    EXPECT_EQ(info.countDocsEdited(), 0u);
}

TEST(VUKBatchInfoTest, PageImagesAreNumberedFromOne)
{
    // The document count is the smaller of the catalogue's count and the number of images: 10 and
    // 8 give 8, 10 and 12 give 10, 3 and 0 give 0.
    const struct {
        qint64 catalogueCount;
        int images;
        qint64 docCount;
    } cases[] = {{10, 8, 8}, {10, 12, 10}, {3, 0, 0}};
    for (const auto &c : cases) {
        VUKBatchInfo info;
        QStringList names;
        // The names go in from the highest number down, so the input is not already in order.
        for (int image = c.images; image >= 1; --image)
            names.append(QStringLiteral("img%1.jpg").arg(image));
        info.setPageImages(names, "Census", c.catalogueCount);
        EXPECT_EQ(info.docCount(), c.docCount) << c.catalogueCount << " " << c.images;
        // The placeholder takes index 0, which puts page n at index n. The list is not cut to the
        // catalogue's count: 12 images against a count of 10 still give 13 entries.
        ASSERT_EQ(info.imageNames().size(), c.images + 1);
        EXPECT_EQ(info.imageNames().first(), VUKBatchInfo::PlaceholderText);
        // Document types run parallel to the names, placeholder included, and each image starts
        // with the type passed in. Without images the placeholder stands alone.
        EXPECT_EQ(info.docTypes(), QStringList{VUKBatchInfo::PlaceholderText} + QStringList(c.images, "Census"));
    }

    // Hidden files are not page images; names sort by plain comparison.
    VUKBatchInfo info;
    info.setPageImages({"img2.jpg", ".DS_Store", "img10.jpg", "Img3.jpg"}, "Census", 10);
    EXPECT_EQ(info.imageNames(), (QStringList{VUKBatchInfo::PlaceholderText, "Img3.jpg", "img10.jpg", "img2.jpg"}));
    EXPECT_EQ(info.docCount(), 3);
}

TEST(VUKBatchInfoTest, StickyValuesAreKeptPerDocument)
{
    VUKBatchInfo info;
    info.addStickyValuesFromDictionary(values({{"header1", "St Mary"}}), 3);
    // Document 3 is kept in slot 2. The slots before it are filled with null pointers, not with
    // empty dictionaries.
    ASSERT_EQ(info.stickyValues().size(), 3);
    EXPECT_FALSE(info.stickyValues()[0]);
    EXPECT_FALSE(info.stickyValues()[1]);
    EXPECT_EQ(*info.stickyValues()[2], values({{"header1", "St Mary"}}));

    // Asking for a document whose slot is null creates an empty dictionary and stores it, so a
    // getter call changes the state here.
    const VUKStickyValuesPtr first = info.stickyValuesForDocument(1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isEmpty());
    EXPECT_EQ(info.stickyValues()[0], first); // the null slot became the dictionary
    // Numbers outside 1 to 3 give a null pointer; there is no slot in which a dictionary could be
    // created.
    EXPECT_FALSE(info.stickyValuesForDocument(0));
    EXPECT_FALSE(info.stickyValuesForDocument(4));

    // Entries are merged; a key given again is replaced.
    info.addStickyValuesFromDictionary(values({{"a", 1}}), 2);
    info.addStickyValuesFromDictionary(values({{"a", 2}, {"b", 3}}), 2);
    EXPECT_EQ(*info.stickyValuesForDocument(2), values({{"a", 2}, {"b", 3}}));
    // Document 4 lies one past the three slots, so the list grows by one.
    info.addStickyValuesFromDictionary(values({{"c", 4}}), 4);
    EXPECT_EQ(info.stickyValues().size(), 4);
    info.addStickyValuesFromDictionary(values({{"c", 4}}), 0); // no document 0
    EXPECT_EQ(info.stickyValues().size(), 4);
}

TEST(VUKBatchInfoTest, TheCurrentDocumentsStickyValuesFollowItsNumber)
{
    VUKBatchInfo info;
    info.addStickyValuesFromDictionary(values({{"header0", "1851"}}), 1);
    info.addStickyValuesFromDictionary(values({{"header0", "1852"}}), 2);
    info.setCurrentDocIndex(1);
    EXPECT_EQ(info.currentDocumentStickyValueForKey("header0"), "1851");

    // Values added to the document later show through the cached ones.
    info.addStickyValuesFromDictionary(values({{"header0", "changed"}}), 1);
    // The number is set again although it stays 1; the read that follows has to give the merged
    // value and not the one cached before.
    info.setCurrentDocIndex(1);
    EXPECT_EQ(info.currentDocumentStickyValueForKey("header0"), "changed");

    info.setCurrentDocIndex(2);
    EXPECT_EQ(info.currentDocumentStickyValueForKey("header0"), "1852");
    EXPECT_FALSE(info.currentDocumentStickyValueForKey("missing").isValid());
    // Only documents 1 and 2 have values. Moving to document 5 must give an invalid value and not
    // leave those of document 2 showing.
    info.setCurrentDocIndex(5);
    EXPECT_FALSE(info.currentDocumentStickyValueForKey("header0").isValid());
}

TEST(VUKBatchInfoTest, EditsAreCountedByDocumentRecordAndField)
{
    VUKBatchInfo info;
    EXPECT_EQ(info.countRecordsEdited(), 0u);
    info.updateStatsWithChangedDoc(1, 0, "table", "Surname", 3);
    // The same change reported twice counts once, because the counts are of distinct documents,
    // records and fields and not of edits.
    info.updateStatsWithChangedDoc(1, 0, "table", "Surname", 3);
    EXPECT_EQ(info.countDocsEdited(), 1u);
    EXPECT_EQ(info.countRecordsEdited(), 1u);
    EXPECT_EQ(info.countFieldsEdited(), 1u);

    // Another field of the same record raises the field count alone.
    info.updateStatsWithChangedDoc(1, 0, "table", "Age", 3);
    EXPECT_EQ(info.countRecordsEdited(), 1u);
    EXPECT_EQ(info.countFieldsEdited(), 2u);

    // Keys holding dots or placeholders stay apart from other keys.
    info.updateStatsWithChangedDoc(2, 1, "%1", "%2", 1);
    info.updateStatsWithChangedDoc(2, 1, "2", "1", 1);
    // This document number does not fit in 32 bits.
    info.updateStatsWithChangedDoc(5000000000, 0, "table", "Age", 3);
    // Documents 1, 2 and 5000000000 make three. Records make four: one in document 1, two in
    // document 2 whose third arguments differ, and one in the last document. The two fields from
    // before and three new ones make five.
    EXPECT_EQ(info.countDocsEdited(), 3u);
    EXPECT_EQ(info.countRecordsEdited(), 4u);
    EXPECT_EQ(info.countFieldsEdited(), 5u);

    info.clearStats();
    EXPECT_EQ(info.countDocsEdited(), 0u);
    EXPECT_EQ(info.countRecordsEdited(), 0u);
    EXPECT_EQ(info.countFieldsEdited(), 0u);
}

TEST(VUKBatchInfoTest, ArbitrationRecordsAreHandedOutAsCopies)
{
    VUKBatchInfo info;
    const auto first = std::make_shared<VUKMatchedSection>(1);
    info.addArbitrationRecord(first);
    // The list is taken before the second record is added and must stay at one entry. Its entries
    // are shared pointers, so it holds the same record object and not a duplicate.
    const QList<VUKMatchedSectionPtr> copy = info.arbitrationRecords();
    info.addArbitrationRecord(std::make_shared<VUKMatchedSection>(2));
    ASSERT_EQ(copy.size(), 1);
    EXPECT_EQ(copy.first(), first);
    EXPECT_EQ(info.arbitrationRecords().size(), 2);
    info.clearArbitrationRecords();
    EXPECT_TRUE(info.arbitrationRecords().isEmpty());
    // The copied list still owns the record, so it outlives the clearing of the state.
    EXPECT_EQ(copy.first()->section, 1);
}

TEST(VUKBatchInfoTest, OpeningAnotherSetForgetsThePreviousSetsCarriedValues)
{
    VUKBatchInfo info;
    // The current document is chosen before it has any values, so the read below also shows that
    // values added afterwards are found without setting the number again.
    info.setCurrentDocIndex(2);
    info.addStickyValuesFromDictionary(values({{"header0", "1851"}}), 1);
    info.addStickyValuesFromDictionary(values({{"header0", "1852"}}), 2);
    EXPECT_EQ(info.currentDocumentStickyValueForKey("header0"), "1852");
    info.addArbitrationRecord(std::make_shared<VUKMatchedSection>(1));
    info.updateStatsWithChangedDoc(1, 0, "table", "Age", 3);

    info.clearValuesOfPreviousSet();
    EXPECT_TRUE(info.stickyValues().isEmpty());
    EXPECT_FALSE(info.stickyValuesForDocument(1));
    // The values cached for the current document have to go as well as the list; otherwise
    // document 2 of the previous set would still answer "1852".
    EXPECT_FALSE(info.currentDocumentStickyValueForKey("header0").isValid());
    EXPECT_TRUE(info.arbitrationRecords().isEmpty());
    EXPECT_EQ(info.countFieldsEdited(), 1u); // the statistics session resets those
}
