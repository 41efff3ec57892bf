/*
 * Pins down how catalogue rows are stored: the texts of keyer types and batch statuses, and the
 * XML file that a VUKConfigContext writes and reads. The name tests run the conversions of
 * VUKConfigBatch in both directions, unknown input included. The round trip fills one context,
 * writes it, scans the file with a plain XML reader for the order of its elements, and then loads
 * a second context, so the values compared have come from disk.
 */
#include "VUKConfigContext.h"
#include "VUKDDataManager.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The two directions treat unknown input differently: unknown text becomes 2, the number of
// "None", while an unknown number gives a null string. A result of 2 therefore does not tell
// whether the text was "None" or unrecognised. Matching respects case, so "keyer" is unknown.
TEST(VUKConfigBatchNames, KeyerTypesConvertExactlyAndUnknownTextIsNone)
{
    const struct {
        QString text;
        qint32 type;
    } fromText[] = {
        {QStringLiteral("Reviewer"), 0},
        {QStringLiteral("Keyer"), 1},
        {QStringLiteral("None"), 2},
        {QStringLiteral("keyer"), 2},
        {QStringLiteral("Arbitrator"), 2},
        {QStringLiteral(""), 2},
        {QString(), 2},
    };
    for (const auto &c : fromText)
        EXPECT_EQ(VUKConfigBatch::keyerTypeFromString(c.text), c.type) << c.text.toStdString();

    EXPECT_EQ(VUKConfigBatch::stringFromKeyerType(0), "Reviewer");
    EXPECT_EQ(VUKConfigBatch::stringFromKeyerType(1), "Keyer");
    EXPECT_EQ(VUKConfigBatch::stringFromKeyerType(2), "None");
    EXPECT_TRUE(VUKConfigBatch::stringFromKeyerType(5).isNull());
}

// Here "None" is 0, not 2 as among the keyer types, and it is again what unknown text such as
// "Expired" turns into.
TEST(VUKConfigBatchNames, BatchStatusesConvertExactlyAndUnknownTextIsNone)
{
    // The position in the array is the status number, so "Locked" must stay at 2; the loop bound
    // of 7 has to follow the array's length.
    const char *names[] = {"None", "Ready", "Locked", "Completed", "Canceled", "Timeout", "Rejected"};
    for (qint32 status = 0; status < 7; ++status) {
        EXPECT_EQ(VUKConfigBatch::stringFromBatchStatus(status), QLatin1String(names[status]));
        EXPECT_EQ(VUKConfigBatch::batchStatusFromString(QLatin1String(names[status])), status);
    }
    EXPECT_EQ(VUKConfigBatch::batchStatusFromString(QStringLiteral("Expired")), 0);
    EXPECT_EQ(VUKConfigBatch::batchStatusFromString(QStringLiteral("rejected")), 0);
    EXPECT_TRUE(VUKConfigBatch::stringFromBatchStatus(9).isNull());
}

TEST(VUKConfigContext, RowsRoundTripWithBatchRowsBeforeProjectRows)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("P7_config_local.xml"));
    // UTC with a single-digit minute and second: the file has to keep both the padding and the
    // time zone for the same instant to come back.
    const QDateTime expiry(QDate(2031, 2, 28), QTime(23, 5, 9), Qt::UTC);
    {
        auto context = VUKConfigContext::initToolConfigContext();
        ASSERT_TRUE(context);
        // Rows added in mixed order; the file lists Batch rows first.
        const VUKConfigProjectPtr project = context->createProject();
        project->setProjectId(QStringLiteral("P7"));
        // The angle brackets and the ampersand must be escaped in the file and come back
        // unescaped.
        project->setName(QStringLiteral("Parish <registers> & more"));
        project->setNumberOfBatches(12);
        project->setLanguageCode(QStringLiteral("DE"));
        project->setDifficulty(3);
        context->projectManager()->addObject(project);
        const VUKConfigBatchPtr first = context->createBatch();
        // This is 2 to the power of 53 plus 1, which a double cannot hold: an id passed through
        // floating point would come back as 9007199254740992.
        first->setBatchId(9007199254740993);
        first->setBatchName(QStringLiteral("Größe 1"));
        first->setRole(QStringLiteral("Reviewer"));
        first->setStatus(1);
        first->setStatusName(QStringLiteral("Ready"));
        first->setExpirationDate(expiry);
        first->setProjectId(QStringLiteral("P7"));
        first->setProjectName(QStringLiteral("Parish"));
        first->setDocumentCount(25);
        context->batchManager()->addObject(first);
        // Only the id is set, and it is negative. The other properties must come back as unset,
        // with a null role and an invalid date, rather than as invented defaults.
        const VUKConfigBatchPtr undated = context->createBatch();
        undated->setBatchId(-4);
        context->batchManager()->addObject(undated);
        ASSERT_TRUE(context->writeToURL(QUrl::fromLocalFile(path), true));
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList order;
    while (xml.readNextStartElement()) {
        // The root is entered, not recorded, so the names collected are those of its direct
        // children.
        if (xml.name() == QLatin1String("BatchCatalog"))
            continue;
        order.append(xml.name().toString());
        // Without this skip the next call would go into the row's children or stop at its end tag,
        // which ends the loop early.
        xml.skipCurrentElement();
    }
    // The project was added first, yet both Batch elements precede it.
    EXPECT_EQ(order, QStringList({"Batch", "Batch", "Project"}));

    auto context = VUKConfigContext::initToolConfigContext();
    ASSERT_TRUE(context->readFromURL(QUrl::fromLocalFile(path)));
    const QList<VUKConfigBatchPtr> batches = context->batches();
    ASSERT_EQ(batches.size(), 2);
    EXPECT_EQ(batches[0]->batchId(), 9007199254740993);
    EXPECT_EQ(batches[0]->batchName(), QStringLiteral("Größe 1"));
    EXPECT_EQ(batches[0]->role(), "Reviewer");
    EXPECT_EQ(batches[0]->status(), 1);
    EXPECT_EQ(batches[0]->statusName(), "Ready");
    EXPECT_EQ(batches[0]->expirationDate(), expiry);
    EXPECT_EQ(batches[0]->projectId(), "P7");
    EXPECT_EQ(batches[0]->projectName(), "Parish");
    EXPECT_EQ(batches[0]->documentCount(), 25);
    // isNull() is stricter than isEmpty(): an image path that was never set must not return as an
    // empty text.
    EXPECT_TRUE(batches[0]->imagePath().isNull());
    EXPECT_EQ(batches[1]->batchId(), -4);
    EXPECT_FALSE(batches[1]->expirationDate().isValid());
    EXPECT_TRUE(batches[1]->role().isNull());

    const QList<VUKConfigProjectPtr> projects = context->projects();
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects[0]->name(), "Parish <registers> & more");
    EXPECT_EQ(projects[0]->numberOfBatches(), 12);
    EXPECT_EQ(projects[0]->languageCode(), "DE");
    EXPECT_EQ(projects[0]->difficulty(), 3);
}

} // namespace
