// Opening a downloaded set: the open-set state, the page images, the new
// empty batch file, a review's copy of keyer A's file, the statistics file,
// and unloading.
#include "VUKApplicationError.h"
#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKImageSetFixtures.h"
#include "VUKImageSetOpening.h"
#include "VUKSStatisticsManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace VUKImageSetFixtures;

namespace {

// The managers belong to the fixture and the opening object only points to them. What one opening
// leaves behind is therefore still there for the next, as when an application opens one set after
// another.
class ImageSetOpeningTest : public testing::Test {
protected:
    VUKImageSetOpening opening()
    {
        // A new object at each call, over the same managers. A test that opens twice through this
        // shows that the state lies in the managers and the files, not in the opening object.
        return VUKImageSetOpening({&m_info, &m_data, &m_dataA, &m_dataB, &m_config, &m_statistics});
    }
    VUKImageSetOpening::Options options() const
    {
        VUKImageSetOpening::Options o;
        o.userName = User;
        o.station = "host";
        o.toolVersion = "1.0.7";
        return o;
    }
    // Looks the set up in P1's catalogue, so addSet has to run first. An id that is not listed
    // gives null, which the tests dereference without a check.
    static VUKConfigBatchPtr row(qint64 id)
    {
        for (const VUKConfigBatchPtr &batch : catalogueRows("P1"))
            if (batch->batchId() == id)
                return batch;
        return nullptr;
    }
    static int documentsIn(const QString &path)
    {
        // Returns -1 when the file cannot be opened, which keeps a missing file apart from a file
        // without documents, which gives 0. The space in the search text leaves out closing tags
        // and longer element names.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("<Document ")) : -1;
    }

    VUKBatchInfo m_info;
    VUKDataManager m_data;
    VUKDataManager m_dataA;
    VUKDataManager m_dataB;
    VUKCConfigManager m_config;
    VUKSStatisticsManager m_statistics;
};

// Eight page images given out of order, plus a hidden file that must not become a page. The
// document count is the catalogue's and need not agree with the number of images.
Set pagesSet(qint64 id, qint64 documents, const QString &role = QStringLiteral("Keyer"))
{
    Set set;
    set.batchId = id;
    set.name = QStringLiteral("Set %1").arg(id);
    set.role = role;
    set.documentCount = documents;
    set.images
        = {"p08.png", "p01.png", "p02.png", "p03.png", "p04.png", "p05.png", "p06.png", "p07.png", ".hidden.png"};
    return set;
}

TEST_F(ImageSetOpeningTest, AKeyingSetGetsANewBatchFileWithOneDocumentPerImage)
{
    // The catalogue promises ten documents but the folder has eight pages, so the smaller number,
    // 8, is expected.
    addSet(pagesSet(5, 10));
    // A folder among the images, which must not be counted as a page.
    ASSERT_TRUE(QDir().mkpath(imageFolder("P1", 5) + "/thumbnails"));
    VUKError error;
    ASSERT_TRUE(opening().openImageSet(*row(5), options(), &error)) << error.localizedDescription().toStdString();

    EXPECT_TRUE(m_info.isBatchLoaded());
    EXPECT_EQ(m_info.batchId(), 5);
    EXPECT_EQ(m_info.batchName(), "Set 5");
    // The catalogue's name, for a configuration that names no project.
    EXPECT_EQ(m_info.projectName(), "Project P1");
    EXPECT_EQ(m_info.docCount(), 8);
    EXPECT_EQ(m_info.keyType(), VUKBatchInfo::KeyTypeKeying);
    EXPECT_EQ(m_info.filePath(), batchFolder("P1", 5));
    EXPECT_EQ(m_info.statsPath(), batchFolder("P1", 5));
    EXPECT_EQ(m_info.imagePath(), imageFolder("P1", 5));
    EXPECT_TRUE(m_info.configFileName().endsWith("/P1/" + User + "/P1_config.xml"));
    EXPECT_EQ(m_info.rollId(), -1);
    EXPECT_EQ(m_info.siteName(), "External");
    EXPECT_EQ(m_info.batchClass(), "External");
    EXPECT_EQ(m_info.batchOperator(), User);
    // One more than the documents: index 0 holds a placeholder, so that documents count from 1 and
    // document n has the image name at index n.
    ASSERT_EQ(m_info.imageNames().size(), 9);
    EXPECT_EQ(m_info.imageNames().at(0), VUKBatchInfo::PlaceholderText);
    EXPECT_TRUE(m_info.imageNames().at(1).endsWith("p01.png"));
    EXPECT_TRUE(m_info.imageNames().at(8).endsWith("p08.png"));
    EXPECT_EQ(documentsIn(batchFolder("P1", 5) + "/Batch.xml"), 8);
    EXPECT_EQ(m_data.batchFileName(), batchFolder("P1", 5) + "/Batch.xml");
    EXPECT_EQ(m_info.currentDocIndex(), 1);
    EXPECT_TRUE(m_statistics.hasCurrentSession());
}

TEST_F(ImageSetOpeningTest, TheCatalogueCountCapsTheDocuments)
{
    // Five in the catalogue against eight images: this time the catalogue's number is the smaller
    // one.
    addSet(pagesSet(6, 5));
    ASSERT_TRUE(opening().openImageSet(*row(6), options(), nullptr));
    EXPECT_EQ(m_info.docCount(), 5);
    EXPECT_EQ(documentsIn(batchFolder("P1", 6) + "/Batch.xml"), 5);
}

TEST_F(ImageSetOpeningTest, AMissingImageFolderGivesNoDocuments)
{
    addSet(pagesSet(7, 3));
    ASSERT_TRUE(QDir(imageFolder("P1", 7)).removeRecursively());
    // A missing folder is no failure: the set opens and its batch file is written. The count of 0
    // below, not -1, proves that the file is there.
    ASSERT_TRUE(opening().openImageSet(*row(7), options(), nullptr));
    EXPECT_EQ(m_info.docCount(), 0);
    EXPECT_EQ(documentsIn(batchFolder("P1", 7) + "/Batch.xml"), 0);
}

TEST_F(ImageSetOpeningTest, AReviewFirstOpenedWorksOnACopyOfKeyerAsFile)
{
    addSet(pagesSet(8, 2, "Reviewer"));
    // Keyer A's file: two complete documents.
    const QString keyerAPath = batchFolder("P1", 8) + "/BatchA.xml";
    ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(keyerAPath, 8, "Set 8", {"p01.png", "p02.png"}));
    {
        // The inner block ends this manager before the file's bytes are read below. Both documents
        // are completed so that the reset for the reviewer can be seen.
        VUKDataManager keyer(keyerAPath);
        keyer.setDocumentCompleteForDocIndex(1, true);
        keyer.setDocumentCompleteForDocIndex(2, true);
        ASSERT_TRUE(keyer.saveBatch());
    }
    QFile keyerAFile(keyerAPath);
    ASSERT_TRUE(keyerAFile.open(QIODevice::ReadOnly));
    // Keyer A's bytes before the opening, to show below that the file kept under its new name has
    // not been changed.
    const QByteArray keyerA = keyerAFile.readAll();
    keyerAFile.close();

    ASSERT_TRUE(opening().openImageSet(*row(8), options(), nullptr));
    EXPECT_EQ(m_info.keyType(), VUKBatchInfo::KeyTypeReview);
    // Keyer A's file is gone under its old name and stands unchanged as OriginalBatchA.xml. The
    // completion marks are cleared only in the copy the reviewer works on.
    EXPECT_FALSE(QFileInfo::exists(batchFolder("P1", 8) + "/BatchA.xml"));
    QFile original(batchFolder("P1", 8) + "/OriginalBatchA.xml");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), keyerA);
    EXPECT_FALSE(m_data.isDocumentComplete(1));
    EXPECT_FALSE(m_data.isDocumentComplete(2));
    EXPECT_EQ(m_info.currentDocIndex(), 1);

    // Opened again: nothing is copied and nothing reset.
    m_data.setDocumentCompleteForDocIndex(1, true);
    // Saved to disk, because the second opening reads the file again. A repeated reset would clear
    // this mark.
    ASSERT_TRUE(m_data.saveBatch());
    ASSERT_TRUE(opening().openImageSet(*row(8), options(), nullptr));
    EXPECT_TRUE(m_data.isDocumentComplete(1));
    // Document 1 is complete, so the set opens on document 2, the next one with work left.
    EXPECT_EQ(m_info.currentDocIndex(), 2);
}

TEST_F(ImageSetOpeningTest, ABatchFileThatCannotBeWrittenIsReportedAndNothingStaysOpen)
{
    addSet(pagesSet(9, 2));
    // The batch folder's place is taken by a file.
    ASSERT_TRUE(QDir(batchFolder("P1", 9)).removeRecursively());
    // A plain file where the folder should be makes every write below that path fail, whatever
    // rights the user running the test has.
    QFile blocker(batchFolder("P1", 9));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VUKError error;
    EXPECT_FALSE(opening().openImageSet(*row(9), options(), &error));
    EXPECT_TRUE(error.is(VUKApplicationError::Domain, VUKApplicationError::FileNotWritten));
    // The failed opening must not leave the set marked as loaded.
    EXPECT_FALSE(m_info.isBatchLoaded());
}

TEST_F(ImageSetOpeningTest, StatisticsAreSavedWhileTheSetExistsAndUnloadingClosesEverything)
{
    addSet(pagesSet(10, 2));
    // One object is kept for the whole test, since the set is opened, suspended and opened again
    // through it.
    auto open = opening();
    ASSERT_TRUE(open.openImageSet(*row(10), options(), nullptr));
    open.saveStatistics();
    EXPECT_TRUE(QFileInfo::exists(batchFolder("P1", 10) + "/Set 10-stats.xml"));

    // Suspending has to clear all three holders of the open set: the info, the data manager's file
    // name and the statistics session.
    open.performSuspend();
    EXPECT_FALSE(m_info.isBatchLoaded());
    EXPECT_TRUE(m_data.batchFileName().isEmpty());
    EXPECT_FALSE(m_statistics.hasCurrentSession());

    ASSERT_TRUE(open.openImageSet(*row(10), options(), nullptr));
    // The folder vanishes while the set is open. Saving the statistics must not bring it back, or
    // a removed set would leave a folder with nothing but statistics.
    ASSERT_TRUE(QDir(batchFolder("P1", 10)).removeRecursively());
    open.saveStatistics();
    EXPECT_FALSE(QFileInfo::exists(batchFolder("P1", 10)));
}

TEST(ImageSetOpening, StepTypes)
{
    // Key types 1 to 3 each have a step type. 0 has none and gives an empty string, not a default
    // step.
    EXPECT_EQ(VUKImageSetOpening::stepTypeForKeyType(1), "OSTRELKEYING");
    EXPECT_EQ(VUKImageSetOpening::stepTypeForKeyType(2), "VERIFICATION");
    EXPECT_EQ(VUKImageSetOpening::stepTypeForKeyType(3), "ARBITRATION");
    EXPECT_TRUE(VUKImageSetOpening::stepTypeForKeyType(0).isEmpty());
}

} // namespace
