/*
 * Prepares and reads back the files of a user's local catalogue for a project. Catalogue rows go
 * through VUKLocalBatchCatalog, while set folders are made directly on disk, so a test can have
 * rows without folders or folders without rows. The paths all start from projectFolder(), which
 * keeps the helpers in agreement. The helpers are static and hold no state between calls beyond
 * the files themselves.
 */
#include "VUKCatalogueTest.h"

#include "VUKConfigContext.h"
#include "VUKDDataManager.h"
#include "VUKFPathProvider.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

const QString VUKCatalogueTest::kUser = QStringLiteral("keyer1");
const QString VUKCatalogueTest::kProject = QStringLiteral("P100");

void VUKCatalogueTest::addSets(const QList<qint64> &batchIds, const QString &user, const QString &project)
{
    const VUKLocalBatchCatalog catalog(user, project);
    for (const qint64 batchId : batchIds) {
        VUKError error;
        // StartEmpty lets the first id begin a catalogue for a user who has none yet; later ids
        // add to the rows already there.
        const auto outcome = catalog.update(
            VUKLocalBatchCatalog::WhenMissing::StartEmpty,
            [&](VUKConfigContext &rows) {
                const VUKConfigBatchPtr batch = rows.createBatch();
                batch->setBatchId(batchId);
                batch->setBatchName(QStringLiteral("Set %1").arg(batchId));
                batch->setProjectId(project);
                batch->setRole(QStringLiteral("Keyer"));
                batch->setDocumentCount(3);
                // Ten days ahead in UTC, so the set does not expire while a test runs.
                batch->setExpirationDate(QDateTime::currentDateTimeUtc().addDays(10));
                rows.batchManager()->addObject(batch);
                const VUKConfigProjectPtr row = rows.createProject();
                row->setProjectId(project);
                row->setLanguageCode(QStringLiteral("EN"));
                rows.projectManager()->addObject(row);
                return true;
            },
            &error);
        // A failed update ends the loop, so the remaining ids are not added.
        ASSERT_EQ(outcome, VUKLocalBatchCatalog::Outcome::Written) << error.localizedDescription().toStdString();
    }
}

std::optional<QList<qint64>> VUKCatalogueTest::batchIds(const QString &user, const QString &project)
{
    const auto rows = VUKLocalBatchCatalog(user, project).read();
    // An unreadable catalogue gives nullopt, which a test can tell from a readable one without
    // rows, whose list is empty.
    if (!rows)
        return std::nullopt;
    QList<qint64> ids;
    for (const VUKConfigBatchPtr &batch : rows->batches)
        ids.append(batch->batchId());
    return ids;
}

void VUKCatalogueTest::makeSetFolders(qint64 batchId, const QString &user, const QString &project)
{
    // mkpath() makes missing parent folders and also succeeds when the folder exists, so this may
    // be repeated for the same set. The folders must be there before the files are written into
    // them.
    ASSERT_TRUE(QDir().mkpath(batchFolder(batchId, user, project)));
    ASSERT_TRUE(QDir().mkpath(imageFolder(batchId, user, project)));
    writeFile(batchFolder(batchId, user, project) + QStringLiteral("/Batch.xml"), "<BatchFile/>");
    writeFile(imageFolder(batchId, user, project) + QStringLiteral("/0001.jpg"), "not really a picture");
}

QString VUKCatalogueTest::projectFolder(const QString &user, const QString &project)
{
    // The project comes before the user in the path, the reverse of the parameter order: the
    // defaults give P100/keyer1 below the projects root.
    return VUKFPathProvider::projectsRootPath() + u'/' + project + u'/' + user;
}

QString VUKCatalogueTest::batchFolder(qint64 batchId, const QString &user, const QString &project)
{
    return projectFolder(user, project) + QStringLiteral("/Batches/") + QString::number(batchId);
}

QString VUKCatalogueTest::imageFolder(qint64 batchId, const QString &user, const QString &project)
{
    return projectFolder(user, project) + QStringLiteral("/Images/") + QString::number(batchId);
}

QString VUKCatalogueTest::catalogPath(const QString &user, const QString &project)
{
    // The project appears twice, as folder and as file name prefix:
    // P100/keyer1/P100_config_local.xml for the defaults.
    return projectFolder(user, project) + u'/' + project + QStringLiteral("_config_local.xml");
}

QStringList VUKCatalogueTest::treeOf(const QString &folder)
{
    QStringList entries;
    // Hidden and system entries are included so that stray files show up in a comparison too.
    // Links to folders are listed but not entered.
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext())
        entries.append(base.relativeFilePath(it.next()));
    // QDirIterator promises no order; sorting makes two listings comparable.
    entries.sort();
    return entries;
}
