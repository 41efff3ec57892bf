#include "VUKCatalogueTest.h"

#include "VUKConfigContext.h"
#include "VUKDDataManager.h"
#include "VUKExternalBatchUtils.h"
#include "VUKFPathProvider.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Utils = VUKExternalBatchUtils;

class VUKExternalBatchUtilsTest : public VUKCatalogueTest {
protected:
    // A catalogue that holds Project rows but no Batch row.
    static void writeCatalogueWithoutSets(const QString &user = kUser)
    {
        addSets({1}, user);
        ASSERT_TRUE(Utils::deleteSpecificBatchFromCatalogForUser(user, kProject, 1));
        ASSERT_EQ(batchIds(user), QList<qint64>());
    }
};

TEST_F(VUKExternalBatchUtilsTest, RemovingASetsRowRewritesOnlyThatRow)
{
    addSets({1, 2, 3});
    EXPECT_TRUE(Utils::deleteSpecificBatchFromCatalogForUser(kUser, kProject, 2));
    EXPECT_EQ(batchIds(), QList<qint64>({1, 3}));
    const auto rows = VUKLocalBatchCatalog(kUser, kProject).read();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->projects.size(), 3);
}

TEST_F(VUKExternalBatchUtilsTest, RemovingAnAbsentIdLeavesTheFileUntouched)
{
    addSets({1, 2});
    QFile file(catalogPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-3);
    ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    file.close();
    const QByteArray before = contentsOf(catalogPath());

    EXPECT_TRUE(Utils::deleteSpecificBatchFromCatalogForUser(kUser, kProject, 99));
    EXPECT_EQ(contentsOf(catalogPath()), before);
    EXPECT_EQ(QFileInfo(catalogPath()).lastModified().toUTC().toSecsSinceEpoch(), past.toSecsSinceEpoch());
}

TEST_F(VUKExternalBatchUtilsTest, RemovingFromAMissingCatalogueMakesNone)
{
    EXPECT_TRUE(Utils::deleteSpecificBatchFromCatalogForUser(kUser, kProject, 1));
    EXPECT_FALSE(QFileInfo::exists(catalogPath()));
}

TEST_F(VUKExternalBatchUtilsTest, SetFilesGoWithBothFoldersTriedEvenWhenOneIsGone)
{
    makeSetFolders(1);
    makeSetFolders(2);
    EXPECT_TRUE(Utils::deleteBatchFilesForUser(kUser, kProject, 1));
    EXPECT_FALSE(QFileInfo::exists(batchFolder(1)));
    EXPECT_FALSE(QFileInfo::exists(imageFolder(1)));

    ASSERT_TRUE(QDir(imageFolder(2)).removeRecursively());
    EXPECT_FALSE(Utils::deleteBatchFilesForUser(kUser, kProject, 2));
    EXPECT_FALSE(QFileInfo::exists(batchFolder(2)));
}

TEST_F(VUKExternalBatchUtilsTest, CleaningASetRemovesItsRowAndFoldersAndNothingElse)
{
    addSets({1, 2});
    makeSetFolders(1);
    makeSetFolders(2);
    EXPECT_TRUE(Utils::cleanExternalBatchForUser(kUser, kProject, 1));
    EXPECT_EQ(batchIds(), QList<qint64>({2}));
    EXPECT_FALSE(QFileInfo::exists(batchFolder(1)));
    EXPECT_FALSE(QFileInfo::exists(imageFolder(1)));
    EXPECT_TRUE(QFileInfo::exists(batchFolder(2) + QStringLiteral("/Batch.xml")));
    EXPECT_TRUE(QFileInfo::exists(imageFolder(2) + QStringLiteral("/0001.jpg")));
}

TEST_F(VUKExternalBatchUtilsTest, PruningDropsRowsWhoseBatchFolderIsGone)
{
    addSets({1, 2, 3});
    makeSetFolders(1);
    makeSetFolders(3);
    EXPECT_TRUE(Utils::deleteOrphanFilesForUser(kUser, kProject));
    EXPECT_EQ(batchIds(), QList<qint64>({1, 3}));
    EXPECT_TRUE(QFileInfo::exists(batchFolder(1)));
    EXPECT_TRUE(QFileInfo::exists(imageFolder(3)));
}

TEST_F(VUKExternalBatchUtilsTest, PruningACatalogueWithoutSetsRemovesOnlyThisUsersProjectFolder)
{
    writeCatalogueWithoutSets();
    makeSetFolders(5);
    addSets({8}, QStringLiteral("keyer2"));
    makeSetFolders(8, QStringLiteral("keyer2"));

    EXPECT_TRUE(Utils::deleteOrphanFilesForUser(kUser, kProject));
    EXPECT_FALSE(QFileInfo::exists(projectFolder()));
    EXPECT_TRUE(QFileInfo::exists(batchFolder(8, QStringLiteral("keyer2"))));
    EXPECT_EQ(batchIds(QStringLiteral("keyer2")), QList<qint64>({8}));
}

TEST_F(VUKExternalBatchUtilsTest, PruningWithoutACatalogueDoesNothing)
{
    makeSetFolders(5);
    const QStringList before = treeOf(projectFolder());
    EXPECT_TRUE(Utils::deleteOrphanFilesForUser(kUser, kProject));
    EXPECT_EQ(treeOf(projectFolder()), before);
}

TEST_F(VUKExternalBatchUtilsTest, ADamagedCatalogueIsKeptAndNoFolderIsRemoved)
{
    const QByteArray damagedCatalogues[] = {
        "<BatchCatalog xmlns=\"urn:x\"><Batch batchId=\"1\"/><Batch batchId=", // cut short
        "<?xml version=\"1.0\"?>\n<Dictionary><Word>Smith</Word></Dictionary>", // another kind of file
    };
    for (const QByteArray &damaged : damagedCatalogues) {
        SCOPED_TRACE(damaged.toStdString());
        addSets({1, 2});
        makeSetFolders(1);
        writeFile(catalogPath(), damaged);

        VUKError error;
        EXPECT_FALSE(Utils::deleteOrphanFilesForUser(kUser, kProject, &error));
        EXPECT_TRUE(error.is(VUKLocalBatchCatalog::ErrorDomain, VUKLocalBatchCatalog::Unreadable));
        EXPECT_TRUE(QFileInfo::exists(batchFolder(1) + QStringLiteral("/Batch.xml")));
        EXPECT_TRUE(QFileInfo::exists(imageFolder(1) + QStringLiteral("/0001.jpg")));
        EXPECT_EQ(contentsOf(error.userInfo().value(VUKLocalBatchCatalog::KeptAsidePathKey).toString()), damaged);

        // Later, a new catalogue that runs empty does not take the kept one,
        // nor the sets it names, with the project folder.
        writeCatalogueWithoutSets();
        EXPECT_TRUE(Utils::deleteOrphanFilesForUser(kUser, kProject));
        EXPECT_TRUE(QFileInfo::exists(batchFolder(1) + QStringLiteral("/Batch.xml")));
        EXPECT_TRUE(VUKLocalBatchCatalog(kUser, kProject).hasKeptAsideCopy());
    }
}

TEST_F(VUKExternalBatchUtilsTest, HostileNamesRemoveNothing)
{
    // A user whose catalogue has run empty (pruning would remove the folder),
    // with a set's folders, beside another user of the same project.
    writeCatalogueWithoutSets();
    makeSetFolders(7);
    addSets({7}, QStringLiteral("keyer2"));
    makeSetFolders(7, QStringLiteral("keyer2"));
    // A link in place of a batch folder, pointing out of the application.
    const QString outside = QDir::homePath() + QStringLiteral("/outside/7");
    writeFile(outside + QStringLiteral("/keep.txt"), "keep");
    ASSERT_TRUE(QDir().mkpath(projectFolder(QStringLiteral("keyer3")) + QStringLiteral("/Batches")));
    ASSERT_TRUE(QFile::link(outside, batchFolder(7, QStringLiteral("keyer3"))));

    const QString home = QDir::homePath();
    const QStringList before = treeOf(home);
    const std::pair<QString, QString> names[] = {
        {QString(), kProject},
        {QStringLiteral(".."), kProject},
        {QStringLiteral("../.."), kProject},
        {QStringLiteral("."), kProject},
        {QStringLiteral("keyer1/.."), kProject},
        {kUser, QStringLiteral("..")},
        {kUser, QStringLiteral("../P100")},
        {kUser, QStringLiteral("")},
        {kUser, QStringLiteral("P100/keyer1")},
        {kUser, QStringLiteral("P100\\keyer1")},
    };
    for (const auto &[user, project] : names) {
        const std::string label = (user + u'|' + project).toStdString();
        EXPECT_FALSE(Utils::deleteOrphanFilesForUser(user, project)) << label;
        EXPECT_FALSE(Utils::cleanExternalBatchForUser(user, project, 7)) << label;
        EXPECT_FALSE(Utils::deleteBatchFilesForUser(user, project, 7)) << label;
    }
    EXPECT_EQ(treeOf(home), before);

    // The link itself may go; what it points to stays.
    Utils::deleteBatchFilesForUser(QStringLiteral("keyer3"), kProject, 7);
    EXPECT_FALSE(QFileInfo(batchFolder(7, QStringLiteral("keyer3"))).isSymLink());
    EXPECT_EQ(contentsOf(outside + QStringLiteral("/keep.txt")), "keep");
}

} // namespace
