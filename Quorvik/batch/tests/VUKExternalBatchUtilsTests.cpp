#include "VUKCatalogueTest.h"

#include "VUKConfigContext.h"
#include "VUKDDataManager.h"
#include "VUKExternalBatchUtils.h"
#include "VUKFPathProvider.h"
#include "VUKSafeSave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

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

// Rows of one set that earlier versions added when the service offered a set
// again: the pruning keeps the one that expires last (the first of equals),
// whatever their order, and the set's folders.
TEST_F(VUKExternalBatchUtilsTest, PruningKeepsOneRowPerSetTheOneThatExpiresLast)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const struct {
        qint64 id;
        const char *name;
        QDateTime expiration;
    } rows[] = {
        {1, "earlier copy", now.addDays(5)},
        {2, "alone", now.addDays(5)},
        {1, "later copy", now.addDays(20)},
        {3, "later copy", now.addDays(20)},
        {3, "earlier copy", now.addDays(-1)},
        {4, "first of equals", now},
        {4, "second of equals", now},
        {5, "dated", now.addDays(-9)},
        {5, "undated", QDateTime()},
    };
    ASSERT_EQ(VUKLocalBatchCatalog(kUser, kProject)
                  .update(VUKLocalBatchCatalog::WhenMissing::StartEmpty,
                      [&](VUKConfigContext &catalog) {
                          for (const auto &row : rows) {
                              const VUKConfigBatchPtr batch = catalog.createBatch();
                              batch->setBatchId(row.id);
                              batch->setBatchName(QLatin1String(row.name));
                              batch->setProjectId(kProject);
                              batch->setExpirationDate(row.expiration);
                              catalog.batchManager()->addObject(batch);
                          }
                          return true;
                      }),
        VUKLocalBatchCatalog::Outcome::Written);
    for (const qint64 id : {1, 2, 3, 4, 5})
        makeSetFolders(id);

    EXPECT_TRUE(Utils::deleteOrphanFilesForUser(kUser, kProject));
    const auto kept = VUKLocalBatchCatalog(kUser, kProject).read();
    ASSERT_TRUE(kept);
    QStringList names;
    for (const VUKConfigBatchPtr &batch : kept->batches)
        names.append(QString::number(batch->batchId()) + u' ' + batch->batchName());
    EXPECT_EQ(names, QStringList({"2 alone", "1 later copy", "3 later copy", "4 first of equals", "5 dated"}));
    for (const qint64 id : {1, 2, 3, 4, 5})
        EXPECT_EQ(contentsOf(batchFolder(id) + QStringLiteral("/Batch.xml")), "<BatchFile/>") << id;
}

// What the pruning does with the folders of a set that no catalogue row
// claims, whether the catalogue has no rows or there is none: keyed work is
// kept aside whole (its batch folder, its pages, a copy of the project's
// configuration) and answered, the project folder stays.
TEST_F(VUKExternalBatchUtilsTest, PruningKeepsKeyedWorkNoRowClaimsAsideAndNeverTakesTheProjectFolder)
{
    for (const bool withCatalogue : {true, false}) {
        SCOPED_TRACE(withCatalogue ? "a catalogue without rows" : "no catalogue");
        ASSERT_TRUE(QDir(VUKFPathProvider::applicationPath()).removeRecursively());
        if (withCatalogue)
            writeCatalogueWithoutSets();
        makeSetFolders(5);
        writeFile(batchFolder(5) + QStringLiteral("/Batch.xml"), "<BatchData>keyed</BatchData>");
        writeFile(projectFolder() + QStringLiteral("/P100_config.xml"), "<Config/>");
        addSets({8}, QStringLiteral("keyer2"));
        makeSetFolders(8, QStringLiteral("keyer2"));

        writeFile(batchFolder(5) + QStringLiteral("/Parish 5-stats.xml"), "<Statistics/>");

        QList<Utils::KeptSet> keptSets;
        EXPECT_TRUE(Utils::deleteOrphanFilesForUser(kUser, kProject, nullptr, &keptSets));
        EXPECT_FALSE(QFileInfo::exists(batchFolder(5)));
        EXPECT_FALSE(QFileInfo::exists(imageFolder(5)));
        EXPECT_EQ(contentsOf(projectFolder() + QStringLiteral("/P100_config.xml")), "<Config/>");
        const QString keptFolder = Utils::keptSetsPath(kUser, kProject);
        const QStringList kept = QDir(keptFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(kept[0].startsWith(QStringLiteral("5."))) << kept[0].toStdString();
        const QString set = keptFolder + u'/' + kept[0];
        EXPECT_EQ(contentsOf(set + QStringLiteral("/Batch.xml")), "<BatchData>keyed</BatchData>");
        EXPECT_EQ(contentsOf(set + QStringLiteral("/Images/0001.jpg")), "not really a picture");
        EXPECT_EQ(contentsOf(set + QStringLiteral("/Configuration/P100_config.xml")), "<Config/>");
        EXPECT_FALSE(QFileInfo::exists(set + QStringLiteral("/Configuration/") + catalogPath().section(u'/', -1)));
        ASSERT_EQ(keptSets.size(), 1);
        EXPECT_EQ(keptSets[0].projectId, kProject);
        EXPECT_EQ(keptSets[0].batchId, 5);
        EXPECT_EQ(keptSets[0].setName, QStringLiteral("Parish 5"));
        EXPECT_EQ(keptSets[0].folder, set);
        // Another user's sets are not this pruning's.
        EXPECT_TRUE(QFileInfo::exists(batchFolder(8, QStringLiteral("keyer2"))));
        EXPECT_EQ(batchIds(QStringLiteral("keyer2")), QList<qint64>({8}));
    }
}

// A download killed half way leaves a set's folders without a row; a kill
// between a save's link and rename leaves its complete temporary file beside
// the file. Both go at the next pruning, but nothing a row, a download in
// progress or a save in progress claims.
TEST_F(VUKExternalBatchUtilsTest, PruningRemovesWhatNothingClaims)
{
    addSets({1, 2});
    makeSetFolders(1);
    makeSetFolders(2);
    // Set 3: pages of a killed download; set 4: being downloaded now; set 6:
    // a review set's downloaded keyer A file, never opened.
    ASSERT_TRUE(writeFile(imageFolder(3) + QStringLiteral("/0001.png"), "page"));
    ASSERT_TRUE(writeFile(imageFolder(4) + QStringLiteral("/0001.png"), "page"));
    ASSERT_TRUE(QDir().mkpath(batchFolder(4)));
    ASSERT_TRUE(writeFile(batchFolder(6) + QStringLiteral("/BatchA.xml"), "<BatchData/>"));
    // Entries the program never makes are not its to remove.
    ASSERT_TRUE(writeFile(projectFolder() + QStringLiteral("/Images/notes.txt"), "mine"));
    ASSERT_TRUE(QDir().mkpath(projectFolder() + QStringLiteral("/Images/scans")));
    // Leftovers of interrupted saves, beside their files: of this version,
    // and of earlier ones ("<name>.XXXXXX") where only the program names files.
    const QStringList leftovers = {batchFolder(1) + QStringLiteral("/Batch.xml.quorvik-save-QwErTy"),
        batchFolder(1) + QStringLiteral("/Batch.xml.QwErTy"),
        imageFolder(2) + QStringLiteral("/0001.jpg.quorvik-save-AbCdEf"),
        catalogPath() + QStringLiteral(".quorvik-save-XyZabc"), catalogPath() + QStringLiteral(".XyZabc")};
    for (const QString &leftover : leftovers)
        ASSERT_TRUE(writeFile(leftover, "complete copy"));
    // A file where the set folders of another user's project belong.
    ASSERT_TRUE(writeFile(projectFolder(kUser, QStringLiteral("P200")) + QStringLiteral("/Images"), "<Config/>"));
    // A leftover without its file may be the only copy: it stays.
    ASSERT_TRUE(writeFile(batchFolder(2) + QStringLiteral("/Statistics.xml.MnOpQr"), "only copy"));

    const Utils::DownloadClaim downloading(kUser, kProject, 4);
    // Pruned while Batch.xml of set 2 is being saved: its temporary file stays.
    const QString saving = batchFolder(2) + QStringLiteral("/Batch.xml.quorvik-save-SaVing");
    ASSERT_TRUE(writeFile(saving, "half"));
    ASSERT_TRUE(VUKSafeSave::write(batchFolder(2) + QStringLiteral("/Batch.xml"), [&](QIODevice &file) {
        EXPECT_TRUE(Utils::deleteOrphanFilesForUser(kUser, kProject));
        EXPECT_TRUE(QFileInfo::exists(saving));
        return file.write("<BatchData/>") == 12;
    }));

    EXPECT_EQ(batchIds(), QList<qint64>({1, 2}));
    EXPECT_FALSE(QFileInfo::exists(imageFolder(3)));
    EXPECT_FALSE(QFileInfo::exists(batchFolder(6)));
    EXPECT_TRUE(QFileInfo::exists(imageFolder(4) + QStringLiteral("/0001.png")));
    EXPECT_TRUE(QFileInfo::exists(batchFolder(4)));
    for (const QString &leftover : leftovers)
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    EXPECT_TRUE(QFileInfo::exists(batchFolder(2) + QStringLiteral("/Statistics.xml.MnOpQr")));
    EXPECT_TRUE(QFileInfo::exists(batchFolder(1) + QStringLiteral("/Batch.xml")));
    EXPECT_TRUE(QFileInfo::exists(imageFolder(2) + QStringLiteral("/0001.jpg")));
    EXPECT_EQ(contentsOf(projectFolder() + QStringLiteral("/Images/notes.txt")), "mine");
    EXPECT_TRUE(QFileInfo(projectFolder() + QStringLiteral("/Images/scans")).isDir());

    // Once the save is over its leftover goes too.
    EXPECT_TRUE(Utils::deleteOrphanFilesForUser(kUser, kProject));
    EXPECT_FALSE(QFileInfo::exists(saving));
    EXPECT_TRUE(Utils::deleteOrphanFilesForUser(kUser, QStringLiteral("P200")));
    EXPECT_FALSE(QFileInfo(projectFolder(kUser, QStringLiteral("P200")) + QStringLiteral("/Images")).isFile());
}

// Files named by the service in the form an earlier version gave its saves'
// temporary files ("<name>.XXXXXX") beside another file: pages of a set, a
// configuration file, are never taken for leftovers.
TEST_F(VUKExternalBatchUtilsTest, PruningNeverTakesAPageOrAConfigurationFileForALeftover)
{
    addSets({1});
    makeSetFolders(1);
    const QStringList named
        = {imageFolder(1) + QStringLiteral("/0001.png"), imageFolder(1) + QStringLiteral("/0001.png.page02"),
            imageFolder(1) + QStringLiteral("/0002.tif"), imageFolder(1) + QStringLiteral("/0002.tif.Ab12Cd"),
            projectFolder() + QStringLiteral("/Help.xml"), projectFolder() + QStringLiteral("/Help.xml.German")};
    for (const QString &path : named)
        ASSERT_TRUE(writeFile(path, "from the service"));
    const QString leftover = imageFolder(1) + QStringLiteral("/0002.tif.quorvik-save-Ab12Cd");
    ASSERT_TRUE(writeFile(leftover, "complete copy"));

    Utils::deleteOrphanFilesForUser(kUser);
    for (const QString &path : named)
        EXPECT_EQ(contentsOf(path), "from the service") << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(batchIds(), QList<qint64>({1}));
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
