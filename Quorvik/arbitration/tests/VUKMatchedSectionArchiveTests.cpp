/*
 * Checks how matched sections are written to an archive and read back. Sample sections go through
 * a file round trip and through a separate Python reader, so an error shared by the writer and its
 * own reader still shows. Other tests build property lists by hand and pass the bytes straight to
 * the decoder, to pin down which keys may be absent and which value types are refused. The last
 * ones cover cut data and file errors, which have their own error codes.
 */
#include "VUKMatchedSectionArchive.h"

#include "VUKPropertyList.h"
#include "VUKTestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives two opposite sections: one with headers, a number and two pairs, and one that sets nothing
// but its two arbitrator flags. The second keeps its default section number of -1 and an empty
// record list, so the tests cover both filled and unset fields.
VUKMatchedSections sampleSections()
{
    auto full = std::make_shared<VUKMatchRecordPair>();
    full->left = 7;
    full->right = 3000000000LL; // above 2^31
    full->isLeftArbitratorCreated = true;
    full->isRightArbitratorCreated = true;
    full->hasDifferences = true;
    full->isHeaderPair = true;
    // Does not fit in 32 bits: cut to that width, 5000000000 would become 705032704 and the
    // comparison would fail.
    full->arbiterLineID = 5000000000LL;
    // The second key is 2^32, which would turn into 0 if field ids were cut to 32 bits.
    full->normalizedValues = {{12, QStringLiteral("Smith")}, {4294967296LL, QStringLiteral("St Paul")}};
    auto leftOnly = std::make_shared<VUKMatchRecordPair>();
    leftOnly->right = 9; // no left: A had no keyed record here

    auto section = std::make_shared<VUKMatchedSection>();
    section->headerA = 1;
    section->headerB = 2;
    // Zero is a real section number here, distinct from the default -1, so code that took 0 for
    // "not set" would fail the tests.
    section->sectionId = 0;
    section->hasDifferences = true;
    section->matchedRecords = {full, leftOnly};
    auto added = std::make_shared<VUKMatchedSection>();
    added->arbitratorACreated = true;
    added->arbitratorBCreated = true;
    return {section, added};
}

// Returns void because the fatal ASSERT macros need that. A fatal failure leaves only this helper,
// and the calling test goes on after it.
void expectEqual(const VUKMatchedSections &read, const VUKMatchedSections &written)
{
    // Must come before the loop: with lists of unequal length, at(i) could run past the end of the
    // shorter one.
    ASSERT_EQ(read.size(), written.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        const VUKMatchedSection &a = *read.at(i);
        const VUKMatchedSection &b = *written.at(i);
        EXPECT_EQ(a.headerA, b.headerA);
        EXPECT_EQ(a.headerB, b.headerB);
        EXPECT_EQ(a.sectionId, b.sectionId);
        EXPECT_EQ(a.arbitratorACreated, b.arbitratorACreated);
        EXPECT_EQ(a.arbitratorBCreated, b.arbitratorBCreated);
        EXPECT_EQ(a.hasDifferences, b.hasDifferences);
        ASSERT_EQ(a.matchedRecords.size(), b.matchedRecords.size());
        // Both sides are dereferenced to compare the pairs' contents; the pointers themselves
        // differ after every read.
        for (qsizetype j = 0; j < a.matchedRecords.size(); ++j)
            EXPECT_EQ(*a.matchedRecords.at(j), *b.matchedRecords.at(j)) << "section " << i << " pair " << j;
    }
}

// Each test gets its own temporary folder, deleted with the fixture. path() only names a file in
// it, so nothing exists there until a test writes it.
class VUKMatchedSectionArchiveTest : public testing::Test {
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("MatchedSection3.archive")); }
    QTemporaryDir m_folder;
};

TEST_F(VUKMatchedSectionArchiveTest, NamesTheFileByDocumentNumber)
{
    EXPECT_EQ(VUKMatchedSectionArchive::pathForDocument(QStringLiteral("/b"), 3),
        QStringLiteral("/b/MatchedSection3.archive"));
}

TEST_F(VUKMatchedSectionArchiveTest, NewRecordsHaveTheirDefaults)
{
    const VUKMatchedSection section;
    EXPECT_EQ(section.sectionId, -1);
    EXPECT_TRUE(section.matchedRecords.isEmpty());
    const VUKMatchRecordPair pair;
    EXPECT_FALSE(pair.left || pair.right || pair.isLeftArbitratorCreated || pair.hasDifferences || pair.isHeaderPair);
    EXPECT_EQ(pair.arbiterLineID, 0);
}

TEST_F(VUKMatchedSectionArchiveTest, RoundTripKeepsEveryValue)
{
    const VUKMatchedSections written = sampleSections();
    VUKError error;
    ASSERT_TRUE(VUKMatchedSectionArchive::write(path(), written, &error)) << error.localizedDescription().toStdString();
    const std::optional<VUKMatchedSections> read = VUKMatchedSectionArchive::read(path(), &error);
    ASSERT_TRUE(read) << error.localizedFailureReason().toStdString();
    expectEqual(*read, written);
}

// Runs the checker script as a separate process on the written file and inspects the JSON it
// prints. The key names and value types asserted here are therefore those stored in the file, not
// what the archive's own reader makes of them.
TEST_F(VUKMatchedSectionArchiveTest, PlistlibReadsTheSameValues)
{
    ASSERT_TRUE(VUKMatchedSectionArchive::write(path(), sampleSections()));
    QProcess checker;
    checker.start(QStringLiteral(VUK_PYTHON), {VUKTestPaths::source(QStringLiteral(VUK_ARCHIVE_CHECKER)), path()});
    // Waits at most 30 seconds. A timeout ends the test here, before the exit code and output are
    // used.
    ASSERT_TRUE(checker.waitForFinished(30000));
    ASSERT_EQ(checker.exitCode(), 0) << checker.readAllStandardError().toStdString();
    // Output that is not valid JSON gives an empty array, which the size check below turns into a
    // failure.
    const QJsonArray root = QJsonDocument::fromJson(checker.readAllStandardOutput()).array();
    ASSERT_EQ(root.size(), 2);
    const QJsonObject section = root.at(0).toObject();
    EXPECT_EQ(section.value("$class").toString(), QStringLiteral("VUKMatchedSection"));
    EXPECT_EQ(section.value("VUKHeaderA").toInteger(), 1);
    EXPECT_EQ(section.value("VUKSectionId").toInteger(), 0);
    EXPECT_TRUE(section.value("VUKHasDifferences").toBool());
    const QJsonArray pairs = section.value("VUKMatchedRecords").toArray();
    ASSERT_EQ(pairs.size(), 2);
    const QJsonObject full = pairs.at(0).toObject();
    EXPECT_EQ(full.value("$class").toString(), QStringLiteral("VUKMatchRecordPair"));
    EXPECT_EQ(full.value("VUKLeftLine").toInteger(), 7);
    // toInteger() reads 64 bits; toInt() would give its default of 0 for a number this large.
    EXPECT_EQ(full.value("VUKRightLine").toInteger(), 3000000000LL);
    EXPECT_EQ(full.value("VUKArbiterLineID").toInteger(), 5000000000LL);
    // isBool() is needed because a flag stored as the integer 1 must not pass for a boolean.
    for (const char *key :
        {"VUKIsLeftArbitratorCreated", "VUKIsRightArbitratorCreated", "VUKHasDifferences", "VUKIsHeaderPair"})
        EXPECT_TRUE(full.value(key).isBool() && full.value(key).toBool()) << key;
    // JSON object keys are text, so the field id 4294967296 is looked up as a string.
    EXPECT_EQ(full.value("VUKNormalizedValues").toObject().value("4294967296").toString(), QStringLiteral("St Paul"));
    const QJsonObject leftOnly = pairs.at(1).toObject();
    // An unset line is left out of the file altogether; it is not stored as 0 or -1.
    EXPECT_FALSE(leftOnly.contains("VUKLeftLine"));
    EXPECT_EQ(leftOnly.value("VUKRightLine").toInteger(), 9);
    // A section the arbitrator added keeps -1, which must read back as -1.
    EXPECT_EQ(root.at(1).toObject().value("VUKSectionId").toInteger(), -1);
}

// Only the class marker is required in a section or a pair. Every other key may be absent,
// including the record list itself, as in the second section.
TEST_F(VUKMatchedSectionArchiveTest, MissingKeysGiveTheDefaults)
{
    const QVariantMap pair{{"$class", "VUKMatchRecordPair"}};
    const QVariantMap section{{"$class", "VUKMatchedSection"}, {"VUKMatchedRecords", QVariantList{pair}}};
    const QVariantMap bare{{"$class", "VUKMatchedSection"}};
    const std::optional<VUKMatchedSections> read = VUKMatchedSectionArchive::fromData(
        VUKPropertyList::toData(QVariantList{section, bare}, VUKPropertyList::Format::Binary));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ(read->at(0)->sectionId, -1);
    ASSERT_EQ(read->at(0)->matchedRecords.size(), 1);
    EXPECT_EQ(*read->at(0)->matchedRecords.at(0), VUKMatchRecordPair());
    EXPECT_TRUE(read->at(1)->matchedRecords.isEmpty());
}

// One refusal case: root is the whole property list to encode, and fault is printed if the reader
// accepts it.
struct DamagedCase {
    const char *fault;
    QVariant root;
};

class VUKDamagedArchiveTest : public testing::TestWithParam<DamagedCase> { };

TEST_P(VUKDamagedArchiveTest, IsRefused)
{
    VUKError error;
    const QByteArray data = VUKPropertyList::toData(GetParam().root, VUKPropertyList::Format::Binary);
    // Guards the test itself: empty data would be refused too, and the case would pass without its
    // wrong value ever being tried.
    ASSERT_FALSE(data.isEmpty());
    EXPECT_FALSE(VUKMatchedSectionArchive::fromData(data, &error)) << GetParam().fault;
    EXPECT_EQ(error.code(), VUKMatchedSectionArchive::Malformed);
}

// Builds a section that is valid except for the given key, so a refusal can only come from that
// value.
QVariantMap sectionWith(const QString &key, const QVariant &value)
{
    QVariantMap section{{"$class", "VUKMatchedSection"}};
    section.insert(key, value);
    return section;
}

// Does the same one level down: the odd value sits in a pair, inside an otherwise valid section.
QVariantMap sectionWithPair(const QString &key, const QVariant &value)
{
    QVariantMap pair{{"$class", "VUKMatchRecordPair"}};
    pair.insert(key, value);
    return sectionWith(QStringLiteral("VUKMatchedRecords"), QVariantList{pair});
}

// Values must have the exact type and are not converted. QVariant itself would turn the text "7"
// into 7 and the integer 1 into true, yet both are refused here.
INSTANTIATE_TEST_SUITE_P(WrongTypes, VUKDamagedArchiveTest,
    testing::Values(DamagedCase{"a dictionary root taken for the array", QVariantMap{{"a", 1}}},
        DamagedCase{"a text taken for a section", QVariantList{QStringLiteral("x")}},
        DamagedCase{"a section without a class taken", QVariantList{QVariantMap{{"VUKSectionId", 1}}}},
        DamagedCase{"a pair taken for a section", QVariantList{QVariantMap{{"$class", "VUKMatchRecordPair"}}}},
        DamagedCase{"a text taken for a header", QVariantList{sectionWith("VUKHeaderA", "1")}},
        DamagedCase{"a real taken for a section number", QVariantList{sectionWith("VUKSectionId", 1.5)}},
        DamagedCase{"an integer taken for a flag", QVariantList{sectionWith("VUKArbitratorACreated", 1)}},
        DamagedCase{"a dictionary taken for the pairs", QVariantList{sectionWith("VUKMatchedRecords", QVariantMap())}},
        DamagedCase{"a text taken for a line id", QVariantList{sectionWithPair("VUKLeftLine", "7")}},
        DamagedCase{"a text taken for the arbitrator's line", QVariantList{sectionWithPair("VUKArbiterLineID", "7")}},
        DamagedCase{
            "an array taken for the values", QVariantList{sectionWithPair("VUKNormalizedValues", QVariantList())}},
        DamagedCase{"a non-numeric field id taken",
            QVariantList{sectionWithPair("VUKNormalizedValues", QVariantMap{{"x", "v"}})}},
        DamagedCase{"a number taken for a value text",
            QVariantList{sectionWithPair("VUKNormalizedValues", QVariantMap{{"1", 2}})}}));

TEST_F(VUKMatchedSectionArchiveTest, TruncatedAndForeignDataAreRefused)
{
    const QByteArray data = VUKMatchedSectionArchive::toData(sampleSections());
    // Goes from no data at all to a single missing byte, so even the smallest cut has to be
    // noticed.
    for (qsizetype length : {qsizetype(0), qsizetype(8), data.size() / 2, data.size() - 1}) {
        // Made anew for each length, so a code left by an earlier pass cannot satisfy the check.
        VUKError error;
        EXPECT_FALSE(VUKMatchedSectionArchive::fromData(data.left(length), &error)) << length;
        EXPECT_EQ(error.code(), VUKMatchedSectionArchive::Malformed);
    }
    EXPECT_FALSE(VUKMatchedSectionArchive::fromData("not a property list"));
}

// Nothing was written in this test, so path() names no file. That gives ReadFailed, while a file
// that is there but cannot be decoded gives Malformed.
TEST_F(VUKMatchedSectionArchiveTest, AMissingFileIsAReadFailure)
{
    VUKError error;
    EXPECT_FALSE(VUKMatchedSectionArchive::read(path(), &error));
    EXPECT_EQ(error.code(), VUKMatchedSectionArchive::ReadFailed);
}

// The folder "gone" is never made, and write() is expected to fail rather than create it. The
// error must carry the full path that was asked for.
TEST_F(VUKMatchedSectionArchiveTest, AWriteIntoAMissingFolderFailsAndSaysWhere)
{
    VUKError error;
    const QString missing = m_folder.filePath(QStringLiteral("gone/MatchedSection1.archive"));
    EXPECT_FALSE(VUKMatchedSectionArchive::write(missing, sampleSections(), &error));
    EXPECT_EQ(error.code(), VUKMatchedSectionArchive::WriteFailed);
    EXPECT_EQ(error.userInfo().value(VUKError::FilePathKey).toString(), missing);
}

} // namespace
