/*
 * Exercises VUKLocalBatchCatalog on real files: when a catalogue is started, what a damaged one
 * leads to, whether parallel writers lose rows, and which names are refused. Changes go through
 * update(), whose callback edits the rows and returns whether there is something to save; read()
 * gives the rows back, or nothing on failure. The tests then compare the files on disk with what
 * the calls reported.
 */
#include "VUKCatalogueTest.h"

#include "VUKConfigContext.h"
#include "VUKDDataManager.h"
#include "VUKExternalBatchUtils.h"
#include "VUKFPathProvider.h"

#include <QFileInfo>

#include <set>
#include <thread>
#include <vector>

namespace {

using Outcome = VUKLocalBatchCatalog::Outcome;
using WhenMissing = VUKLocalBatchCatalog::WhenMissing;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class VUKLocalBatchCatalogTest : public VUKCatalogueTest { };

TEST_F(VUKLocalBatchCatalogTest, StartsACatalogueOnlyWhenAsked)
{
    const VUKLocalBatchCatalog catalog(kUser, kProject);
    ASSERT_TRUE(catalog.isValid());
    EXPECT_EQ(catalog.filePath(), catalogPath());

    bool edited = false;
    // The callback would set the flag and, by returning it, ask for a save. That the flag stays
    // false shows that Skip does not even call the edit when the file is missing.
    EXPECT_EQ(catalog.update(WhenMissing::Skip, [&](VUKConfigContext &) { return edited = true; }), Outcome::Missing);
    EXPECT_FALSE(edited);
    EXPECT_FALSE(QFileInfo::exists(catalogPath()));
    const auto missing = catalog.read();
    // A missing file is not a failed read: the result holds a value whose exists is false. An
    // empty result is kept for errors, as the unreadable catalogue below shows.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->exists);

    // StartEmpty alone creates no file; the edit must also return true. Here it returns false, so
    // the outcome is Unchanged and the disk stays as it was.
    EXPECT_EQ(catalog.update(WhenMissing::StartEmpty, [](VUKConfigContext &) { return false; }), Outcome::Unchanged);
    EXPECT_FALSE(QFileInfo::exists(catalogPath()));

    addSets({11});
    const auto rows = catalog.read();
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->exists);
    ASSERT_EQ(rows->batches.size(), 1);
    EXPECT_EQ(rows->batches[0]->batchId(), 11);
    EXPECT_EQ(rows->batches[0]->role(), "Keyer");
}

TEST_F(VUKLocalBatchCatalogTest, TwoDownloadsOfOneProjectAddTwoBatchAndTwoProjectRows)
{
    addSets({11, 12});
    const auto rows = VUKLocalBatchCatalog(kUser, kProject).read();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->batches.size(), 2);
    EXPECT_EQ(rows->batches[0]->batchId(), 11);
    EXPECT_EQ(rows->batches[1]->batchId(), 12);
    ASSERT_EQ(rows->projects.size(), 2);
    EXPECT_EQ(rows->projects[0]->projectId(), kProject);
    EXPECT_EQ(rows->projects[1]->projectId(), kProject);
}

TEST_F(VUKLocalBatchCatalogTest, AnUnreadableCatalogueIsKeptAsideAndNeverWrittenOver)
{
    addSets({11});
    // Cutting the last 40 bytes leaves a file that begins well but cannot be read to its end. The
    // bytes are kept to compare with the file and later with its copy.
    const QByteArray damaged = contentsOf(catalogPath()).chopped(40);
    writeFile(catalogPath(), damaged);
    const VUKLocalBatchCatalog catalog(kUser, kProject);

    // Reading reports it and leaves it where it is.
    VUKError readError;
    EXPECT_FALSE(catalog.read(&readError));
    EXPECT_TRUE(readError.is(VUKLocalBatchCatalog::ErrorDomain, VUKLocalBatchCatalog::Unreadable));
    EXPECT_EQ(contentsOf(catalogPath()), damaged);
    EXPECT_FALSE(catalog.hasKeptAsideCopy());

    // A change is refused; the file moves aside, byte for byte.
    bool edited = false;
    VUKError error;
    EXPECT_EQ(catalog.update(
                  WhenMissing::StartEmpty, [&](VUKConfigContext &) { return edited = true; }, &error),
        Outcome::Failed);
    EXPECT_FALSE(edited);
    EXPECT_TRUE(error.is(VUKLocalBatchCatalog::ErrorDomain, VUKLocalBatchCatalog::Unreadable));
    // The error carries the path of the kept copy. The name is the catalogue's path, a dot, a part
    // the test leaves open, and the ending .unreadable.
    const QString keptPath = error.userInfo().value(VUKLocalBatchCatalog::KeptAsidePathKey).toString();
    EXPECT_TRUE(keptPath.startsWith(catalogPath() + u'.')) << keptPath.toStdString();
    EXPECT_TRUE(keptPath.endsWith(QStringLiteral(".unreadable")));
    EXPECT_EQ(contentsOf(keptPath), damaged);
    EXPECT_FALSE(QFileInfo::exists(catalogPath()));
    EXPECT_TRUE(catalog.hasKeptAsideCopy());

    // The next download starts a new catalogue beside the kept one.
    addSets({12});
    EXPECT_EQ(batchIds(), QList<qint64>({12}));
    EXPECT_EQ(contentsOf(keptPath), damaged);
}

TEST_F(VUKLocalBatchCatalogTest, ConcurrentWritersLoseNoRow)
{
    constexpr int kThreads = 8;
    constexpr int kSetsPerThread = 24;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread] {
            // Each thread makes its own catalogue object, so the writers share the file and not an
            // object; the updates must exclude each other across objects.
            const VUKLocalBatchCatalog catalog(kUser, kProject);
            for (int set = 0; set < kSetsPerThread; ++set) {
                // Ids of different threads cannot meet: thread 2 uses 2000 to 2023, thread 3 uses
                // 3000 to 3023.
                const qint64 batchId = thread * 1000 + set;
                catalog.update(WhenMissing::StartEmpty, [&](VUKConfigContext &rows) {
                    const VUKConfigBatchPtr batch = rows.createBatch();
                    batch->setBatchId(batchId);
                    rows.batchManager()->addObject(batch);
                    return true;
                });
                // Every third set of a thread goes again: submitted, returned
                // or expired while the others download.
                if (set % 3 == 2)
                    VUKExternalBatchUtils::deleteSpecificBatchFromCatalogForUser(kUser, kProject, batchId - 1);
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    // Sets 2, 5, ... 23 of a thread each delete the one before them, so 1, 4, ... 22 are gone.
    // That leaves 16 of 24 per thread and 128 rows in all. A multiset ignores the order in which
    // the threads got their turn but still shows a row written twice.
    std::multiset<qint64> expected;
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int set = 0; set < kSetsPerThread; ++set) {
            if (set % 3 != 1)
                expected.insert(thread * 1000 + set);
        }
    }
    const auto ids = batchIds();
    ASSERT_TRUE(ids);
    EXPECT_EQ(std::multiset<qint64>(ids->cbegin(), ids->cend()), expected);
}

TEST_F(VUKLocalBatchCatalogTest, NamesThatCannotNameAFolderTouchNothing)
{
    addSets({11});
    const QString root = VUKFPathProvider::projectsRootPath();
    // The whole tree is listed before and after, so a stray file or folder anywhere below the root
    // is noticed, not only one at an expected path.
    const QStringList before = treeOf(root);
    const std::pair<QString, QString> names[] = {
        {QString(), kProject},
        {QStringLiteral(""), kProject},
        {QStringLiteral("."), kProject},
        {QStringLiteral(".."), kProject},
        {QStringLiteral("../keyer1"), kProject},
        {QStringLiteral("a\\b"), kProject},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), kProject},
        {kUser, QStringLiteral("")},
        {kUser, QStringLiteral("..")},
        {kUser, QStringLiteral("../P100")},
        {kUser, QStringLiteral("P100/keyer1")},
    };
    for (const auto &[user, project] : names) {
        const VUKLocalBatchCatalog catalog(user, project);
        EXPECT_FALSE(catalog.isValid());
        EXPECT_TRUE(catalog.filePath().isEmpty());
        VUKError error;
        // StartEmpty and an edit that returns true would write a catalogue for a good name, so
        // only the name check can make this fail.
        EXPECT_EQ(catalog.update(
                      WhenMissing::StartEmpty, [](VUKConfigContext &) { return true; }, &error),
            Outcome::Failed);
        EXPECT_TRUE(error.is(VUKLocalBatchCatalog::ErrorDomain, VUKLocalBatchCatalog::InvalidName));
        EXPECT_FALSE(catalog.read());
    }
    EXPECT_EQ(treeOf(root), before);
}

} // namespace
