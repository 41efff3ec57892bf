#pragma once

#include "VUKConfigBatch.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Downloaded image sets as the download leaves them, made by the tests in the
// private home folder: catalogue rows, batch folders with their files and
// image folders with their page images.
namespace VUKImageSetFixtures {

inline const QString User = QStringLiteral("tester");

struct Set {
    QString projectId = QStringLiteral("P1");
    qint64 batchId = 1;
    QString name = QStringLiteral("Set 1");
    QString role = QStringLiteral("Keyer");
    qint64 documentCount = 2;
    // Invalid: the row has no expiration date.
    QDateTime expiration = QDateTime::currentDateTimeUtc().addDays(10);
    // The batch file's contents; none: no batch file.
    std::optional<QByteArray> batchFile;
    // Page image file names written into the image folder.
    QStringList images;
};

// The project's row in its catalogue.
struct Project {
    QString projectId = QStringLiteral("P1");
    QString languageCode = QStringLiteral("EN");
    qint64 difficulty = 1;
};

// Adds the set's catalogue row (and the project's row, when given) and makes
// its folders and files; fails the test when the catalogue is not written.
void addSet(const Set &set, const std::optional<Project> &project = Project());

QString batchFolder(const QString &projectId, qint64 batchId);
QString imageFolder(const QString &projectId, qint64 batchId);

// A batch file of `documents` documents of one form type, each with a detail
// table of `recordsPerDocument` lines; `complete` says whether all are
// complete. `status` is the Batch status ("" for none).
QByteArray batchFile(int documents, bool complete, const QString &status = QString(), int recordsPerDocument = 2);

// The catalogue rows of the user's project, in file order.
QList<VUKConfigBatchPtr> catalogueRows(const QString &projectId);

} // namespace VUKImageSetFixtures
