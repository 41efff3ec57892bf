/*
 * Puts image sets on disk for the tests and reads their catalogue rows back. A call to addSet
 * appends a row to the project's catalogue first, then makes the two folders and fills them as the
 * fields of Set ask. The folder functions give the paths that addSet writes to and that the tests
 * check afterwards, and batchFile makes contents that can be put into a Set. Rows and folders are
 * filed under the one user name User, and nothing here removes what an earlier call wrote.
 */
#include "VUKImageSetFixtures.h"

#include "VUKConfigContext.h"
#include "VUKConfigProject.h"
#include "VUKDDataManager.h"
#include "VUKFPathProvider.h"
#include "VUKLocalBatchCatalog.h"
#include "support/VUKTestBatchFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace VUKImageSetFixtures {

// Builds the path without making the folder. The project comes before the user in this provider
// call but after it in the one of imageFolder; both are strings, so a swap would still compile.
QString batchFolder(const QString &projectId, qint64 batchId)
{
    return VUKFPathProvider::batchPathForProjectId(projectId, User) + QLatin1Char('/') + QString::number(batchId);
}

QString imageFolder(const QString &projectId, qint64 batchId)
{
    return VUKFPathProvider::imagePathWithUserName(User, projectId) + QLatin1Char('/') + QString::number(batchId);
}

// A failed ASSERT ends addSet but not the calling test, which goes on with the failure recorded. A
// second call for the same id adds a second row and uses the same folders.
void addSet(const Set &set, const std::optional<Project> &project)
{
    VUKError error;
    const auto outcome = VUKLocalBatchCatalog(User, set.projectId)
                             .update(
                                 VUKLocalBatchCatalog::WhenMissing::StartEmpty,
                                 [&](VUKConfigContext &catalog) {
                                     const VUKConfigBatchPtr row = catalog.createBatch();
                                     row->setBatchId(set.batchId);
                                     row->setBatchName(set.name);
                                     row->setRole(set.role);
                                     row->setProjectId(set.projectId);
                                     row->setProjectName(QStringLiteral("Project ") + set.projectId);
                                     row->setDocumentCount(set.documentCount);
                                     if (set.expiration.isValid())
                                         row->setExpirationDate(set.expiration);
                                     catalog.batchManager()->addObject(row);
                                     // The project's row goes into the catalogue of set.projectId
                                     // whatever its own id is, so a set outside P1 needs a
                                     // matching Project passed in.
                                     if (project) {
                                         const VUKConfigProjectPtr projectRow = catalog.createProject();
                                         projectRow->setProjectId(project->projectId);
                                         projectRow->setLanguageCode(project->languageCode);
                                         projectRow->setDifficulty(project->difficulty);
                                         catalog.projectManager()->addObject(projectRow);
                                     }
                                     return true;
                                 },
                                 &error);
    ASSERT_EQ(outcome, VUKLocalBatchCatalog::Outcome::Written) << error.localizedDescription().toStdString();
    const QString batch = batchFolder(set.projectId, set.batchId);
    const QString images = imageFolder(set.projectId, set.batchId);
    ASSERT_TRUE(QDir().mkpath(batch));
    ASSERT_TRUE(QDir().mkpath(images));
    if (set.batchFile) {
        ASSERT_TRUE(VUKTestBatchFile::write(batch + QStringLiteral("/Batch.xml"), *set.batchFile));
    }
    for (const QString &image : set.images) {
        QFile file(images + QLatin1Char('/') + image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("image");
    }
}

QByteArray batchFile(int documents, bool complete, const QString &status, int recordsPerDocument)
{
    VUKTestBatchFile file(status);
    for (int document = 0; document < documents; ++document)
        file.document(QStringLiteral("Births"), complete ? QStringLiteral("true") : QStringLiteral("false"))
            .documentType(QStringLiteral("Births"))
            .table(QStringLiteral("table"), recordsPerDocument);
    return file.text();
}

// A catalogue that cannot be read gives an empty list, just like one without rows.
QList<VUKConfigBatchPtr> catalogueRows(const QString &projectId)
{
    const auto rows = VUKLocalBatchCatalog(User, projectId).read();
    return rows ? rows->batches : QList<VUKConfigBatchPtr>();
}

} // namespace VUKImageSetFixtures
