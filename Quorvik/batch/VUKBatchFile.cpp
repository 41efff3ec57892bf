/*
 * Makes the batch file of a set that has none yet. It first loads a data context with the batch
 * schema, then moves whatever sits at the target path aside, fills the context with one batch, one
 * keyer and a document per image, and writes it out. This order matters: a missing schema ends the
 * work before an existing file has been touched. Each failure is reported as an error that carries
 * the path.
 */
#include "VUKBatchFile.h"

#include "VUKBatch.h"
#include "VUKBatchConstants.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocument.h"
#include "VUKKeepAside.h"
#include "VUKKeyer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

const QString VUKBatchFile::ErrorDomain = QStringLiteral("VUKBatchFileErrorDomain");

namespace {

VUKError fileError(VUKBatchFile::ErrorCode code, const QString &description, const QString &path)
{
    return VUKError::withDescription(VUKBatchFile::ErrorDomain, code, description)
        .setUserInfoValue(VUKError::FilePathKey, path);
}

// Fills a context with the records of a new batch file.
void addNewBatchRecords(
    VUKDataContext &context, qint64 batchId, const QString &batchName, const QStringList &imageNames)
{
    // Each record is made by its own manager, filled in, and only then given to that manager with
    // addObject().
    const VUKBatchPtr batch = VUKBatchRecord::as<VUKBatch>(context.batchManager()->createObject());
    batch->setBatchClass(QStringLiteral("External"));
    batch->setBatchId(batchId);
    batch->setName(batchName);
    // VUKBatchProgressCounter reads an empty status as "not rejected", so a new set shows its
    // progress instead of a rejection name.
    batch->setStatus(QStringLiteral(""));
    batch->setTask(QStringLiteral(""));
    context.batchManager()->addObject(batch);

    const VUKKeyerPtr keyer = VUKBatchRecord::as<VUKKeyer>(context.keyerManager()->createObject());
    keyer->setBatchId(batchId);
    keyer->setOid(0);
    keyer->setUsername(QStringLiteral(""));
    keyer->setUserid(QStringLiteral(""));
    context.keyerManager()->addObject(keyer);

    // With no image names the file holds just the batch and the keyer.
    for (const QString &imageName : imageNames) {
        const VUKDocumentPtr document = VUKBatchRecord::as<VUKDocument>(context.documentManager()->createObject());
        document->setBatchId(batchId);
        document->setComplete(false);
        document->setCurrentType(kVUKUndefinedDocumentType);
        document->setImageName(imageName);
        document->setImageQuality(QStringLiteral("OK"));
        context.documentManager()->addObject(document);
    }
}

} // namespace

QString VUKBatchFile::batchFilePath(const QString &batchFolder)
{
    return QDir(batchFolder).filePath(kVUKBatchFileName);
}

bool VUKBatchFile::writeNewBatchFile(
    const QString &path, qint64 batchId, const QString &batchName, const QStringList &imageNames, VUKError *error)
{
    const std::unique_ptr<VUKDataContext> context = VUKDataContext::initToolContext();
    if (!context) {
        VUKSetError(error,
            fileError(NoSchema,
                QStringLiteral("The batch file \u201c%1\u201d cannot be made: the batch schema is missing.").arg(path),
                path));
        return false;
    }
    const QFileInfo existing(path);
    VUKError keepError;
    // exists() follows links and is false for one whose target is gone; isSymLink() catches that
    // case, so a dangling link is kept aside too.
    if ((existing.exists() || existing.isSymLink()) && !VUKKeepAside::keepAside(path, &keepError)) {
        VUKSetError(error,
            fileError(KeepAsideFailed, QStringLiteral("The batch file “%1” cannot be kept aside.").arg(path), path)
                .setUnderlyingError(keepError));
        return false;
    }
    addNewBatchRecords(*context, batchId, batchName, imageNames);
    // By now the earlier file has been moved aside, so a failed write does not put it back at the
    // path.
    const bool written = context->writeToURL(QUrl::fromLocalFile(path), true);
    context->cleanup();
    if (!written) {
        VUKSetError(error,
            fileError(WriteFailed, QStringLiteral("The batch file \u201c%1\u201d cannot be written.").arg(path), path));
    }
    return written;
}
