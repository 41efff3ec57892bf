/*
 * Turns a catalogue row into the session's open set and takes it down again. openImageSet fills
 * the shared batch info first, because loadBatchFromFile reads the document count, image names and
 * keyer type back from it. Loading ends in startStatistic, which opens the session that
 * saveStatistics later fills. performSuspend drops the batch file and closes that session, so the
 * counts have to be saved before it runs. Opening uses batchInfo and batchData unchecked, while
 * configData, batchDataA, batchDataB and statistics are tested for null.
 */
#include "VUKImageSetOpening.h"

#include "VUKApplicationError.h"
#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetFolder.h"
#include "VUKPrivateFolder.h"
#include "VUKSStatisticsManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

// A role that is neither keyer nor reviewer leads to KeyTypeNone, so its statistics session is
// opened with an empty step type.
QString VUKImageSetOpening::stepTypeForKeyType(qint32 keyType)
{
    switch (keyType) {
    case VUKBatchInfo::KeyTypeKeying: return QStringLiteral("OSTRELKEYING");
    case VUKBatchInfo::KeyTypeReview: return QStringLiteral("VERIFICATION");
    case VUKBatchInfo::KeyTypeArbitration: return QStringLiteral("ARBITRATION");
    default: return QString();
    }
}

QString VUKImageSetOpening::toolVersion()
{
    const VUKBundle &bundle = VUKBundle::mainBundle();
    const QString shortVersion
        = bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
    const QString build = bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")).toString();
    // Both parts or nothing: "2.1" with build "45" gives "2.1.45", and a missing build gives an
    // empty string rather than "2.1.".
    if (shortVersion.isEmpty() || build.isEmpty())
        return QStringLiteral("");
    return shortVersion + QLatin1Char('.') + build;
}

bool VUKImageSetOpening::openImageSet(const VUKConfigBatch &batch, const Options &options, VUKError *error)
{
    VUKBatchInfo &info = *m_session.batchInfo;
    const QString &user = options.userName;
    const QString projectId = batch.projectId();
    const VUKImageSetFolder set(user, projectId, batch.batchId());
    // Tested before the batch info is touched, so a refusal here leaves the set that was open
    // until now as it was.
    if (!set.isValid()) {
        if (error)
            *error = VUKApplicationError::make(VUKApplicationError::FileNotWritten);
        return false;
    }
    const QString batchFolder = set.batchFolder();

    // Has to come before the setters below, which fill the same object.
    info.clearValuesOfPreviousSet();
    info.setBatchId(batch.batchId());
    info.setBatchName(batch.batchName());
    info.setDocCount(batch.documentCount());
    info.setFilePath(batchFolder);
    info.setConfigFileName(set.configurationFile());
    info.setStatsPath(batchFolder);
    info.setImagePath(set.imageFolder());
    info.setDictionaryPath(VUKFPathProvider::dictionaryPath());
    info.setTarvexBatch(false);
    info.setCompleteBatch(false);
    // Set before the batch file is loaded; if that load fails, performSuspend at the end takes it
    // back.
    info.setIsBatchLoaded(true);
    info.setProjectId(projectId);
    info.setProjectName(batch.projectName());
    info.setRollId(-1);
    // Document indexes start at 1. This is a starting value that loadBatchFromFile replaces with
    // the document to resume at.
    info.setCurrentDocIndex(1);
    info.setRollName(QStringLiteral(""));
    info.setSiteName(QStringLiteral("External"));
    info.setSiteIdPath(QStringLiteral("/"));
    info.setStartTime(options.now);
    info.setStation(options.station);
    info.setBatchClass(QStringLiteral("External"));
    info.setBatchOperator(user);

    if (m_session.configData) {
        m_session.configData->setUseLanguageVersion(options.useProjectLanguage);
        m_session.configData->setConfigFileName(info.configFileName());
    }
    // Asked only after the new configuration file name is set, so that the answer belongs to this
    // project; without a configuration the type is empty.
    const QString defaultType = m_session.configData ? m_session.configData->defaultDocumentType() : QString();
    // Page images: the files of the image folder (folders are not images).
    const QStringList files = QDir(info.imagePath()).entryList(QDir::Files | QDir::Hidden);
    info.setPageImages(files, defaultType, batch.documentCount());

    const qint32 keyerType = VUKConfigBatch::keyerTypeFromString(batch.role());
    bool reKey = false;
    if (keyerType == VUKConfigBatch::KeyerTypeReviewer) {
        info.setKeyType(VUKBatchInfo::KeyTypeReview);
        const QString keyerA = set.keyerAFile();
        const QString batchFile = set.batchFile();
        // Holds on a review's first opening alone. The copy must precede the rename, which takes
        // its source away. Once the batch file exists the test fails, so opening the set again
        // keeps the reviewer's own work instead of starting over from keyer A's.
        if (QFileInfo::exists(keyerA) && !QFileInfo::exists(batchFile)) {
            // Failures of either step are not fatal: the batch file is then
            // whatever exists, or a new one.
            QFile::copy(keyerA, batchFile);
            QFile::rename(keyerA, set.originalKeyerAFile());
            reKey = true;
        }
        if (m_session.batchDataB)
            m_session.batchDataB->setBatchFileName(QString());
    } else {
        info.setKeyType(
            keyerType == VUKConfigBatch::KeyerTypeKeyer ? VUKBatchInfo::KeyTypeKeying : VUKBatchInfo::KeyTypeNone);
        if (m_session.batchDataA)
            m_session.batchDataA->setBatchFileName(QString());
        if (m_session.batchDataB)
            m_session.batchDataB->setBatchFileName(QString());
    }
    // The batch info already describes the new set as loaded, so a failure has to unload it before
    // returning.
    if (!loadBatchFromFile(set.batchFile(), reKey, options, error)) {
        performSuspend();
        return false;
    }
    return true;
}

// Needs the batch info filled by openImageSet. When a new file cannot be written it returns before
// batchData gets the path, and leaves the unloading to the caller.
bool VUKImageSetOpening::loadBatchFromFile(const QString &path, bool reKey, const Options &options, VUKError *error)
{
    VUKBatchInfo &info = *m_session.batchInfo;
    if (!QFileInfo::exists(path)) {
        VUKPrivateFolder::make(QFileInfo(path).path());
        QStringList imageNames;
        // Entry 0 of imageNames is skipped because documents count from 1. The second bound
        // matters when there are fewer images than documents: with docCount 5 and a list of 4
        // entries, indexes 1 to 3 are written.
        for (qint64 index = 1; index <= info.docCount() && index < info.imageNames().size(); ++index)
            imageNames.append(QFileInfo(info.imageNames().at(index)).fileName());
        VUKError cause;
        if (!VUKBatchFile::writeNewBatchFile(path, info.batchId(), info.batchName(), imageNames, &cause)) {
            if (error) {
                *error = VUKApplicationError::make(VUKApplicationError::FileNotWritten);
                error->setUnderlyingError(cause);
            }
            return false;
        }
    }
    m_session.batchData->setBatchFileName(path);
    // Must run after the file name is set, so that the marks change in this batch file, and before
    // the resume document is asked for below.
    if (reKey)
        for (qint64 index = 1; index <= info.docCount(); ++index)
            m_session.batchData->setDocumentCompleteForDocIndex(index, false);
    const bool arbitrating
        = info.keyType() == VUKBatchInfo::KeyTypeReview || info.keyType() == VUKBatchInfo::KeyTypeArbitration;
    info.setCurrentDocIndex(m_session.batchData->highestViewedDocIndexUsingArbitrating(arbitrating));
    // Reads the index set on the line before, so these two cannot be swapped.
    info.setCurrentDocType(m_session.batchData->docTypeForDocIndex(info.currentDocIndex()));
    startStatistic(options);
    return true;
}

// Zeroes the counters in the batch info so that the new session does not inherit an earlier set's
// figures. The start time is not reset here: it stays the options.now that openImageSet stored,
// and the elapsed time is measured from it.
void VUKImageSetOpening::startStatistic(const Options &options)
{
    VUKBatchInfo *info = m_session.batchInfo;
    if (!info || !m_session.statistics)
        return;
    info->setTotalKeyStrokes(0);
    info->setDeleteKeyStrokes(0);
    info->setNavKeyStrokes(0);
    info->setEditKeyStrokes(0);
    info->setFuncKeyStrokes(0);
    info->setAcceptCancelKeyStrokes(0);
    info->setTotalTime(0);
    info->setPausedTime(0);
    info->clearStats();
    m_session.statistics->addStatisticsSession(info->filePath(), info->batchName(), info->batchClass(),
        stepTypeForKeyType(info->keyType()), options.toolVersion, info->batchOperator(), info->siteName());
}

// Works each figure out afresh from the batch file and the batch info and sets it, rather than
// adding to what the session holds.
void VUKImageSetOpening::saveStatistics(const QDateTime &now)
{
    VUKBatchInfo *info = m_session.batchInfo;
    VUKSStatisticsManager *statistics = m_session.statistics;
    if (!statistics || !statistics->hasCurrentSession() || !info || !QFileInfo::exists(info->statsPath()))
        return;
    VUKDataManager &data = *m_session.batchData;
    statistics->setLastDocDate(now);
    // Milliseconds to seconds: from 10:00:00.0 to 10:01:30.6 gives 90.6, which is rounded to 91
    // for the session. Paused time is not subtracted; it is stored beside the total.
    info->setTotalTime(static_cast<double>(info->startTime().msecsTo(now)) / 1000.0);
    statistics->setSecondsElapsed(std::llround(info->totalTime()));
    statistics->setSecondsPaused(std::llround(info->pausedTime()));
    statistics->setDataEntryKeyCount(0);
    statistics->setDataDeletionKeyCount(0);
    statistics->setOtherKeyCount(0);
    statistics->setRecordCount(data.totalRecordsCount());
    statistics->setCharacterCount(data.totalCharsCount());
    const qint64 fields = data.fieldsCountUsingBlanks(false);
    statistics->setFieldCount(fields);
    qint64 a = 0, b = 0, c = 0, arbitrated = 0;
    // With no set loaded the arbitration counts stay 0, and the agree count below is 0 as well.
    if (info->isBatchLoaded()) {
        a = data.fieldsCountWithArbA();
        b = data.fieldsCountWithArbB();
        c = data.fieldsCountWithArbC();
        arbitrated = data.arbitrateRecordCount();
    }
    statistics->setACount(a);
    statistics->setBCount(b);
    statistics->setCCount(c);
    statistics->setArbitratedRecordCount(arbitrated);
    // Fields left once those counted for A, B and C are taken off: 100 fields with 5, 3 and 2 give
    // 90. The lower bound keeps the result from going negative when the three add up to more than
    // the field count.
    statistics->setAgreeCount(info->isBatchLoaded() ? std::max<qint64>(0, fields - a - b - c) : 0);
    statistics->setReviewedCharDiffCount(
        info->keyType() == VUKBatchInfo::KeyTypeReview ? data.reviewDifferencesCount() : 0);
    statistics->setDocumentsProcessedCount(static_cast<qint64>(info->countDocsEdited()));
    statistics->setRecordsProcessedCount(static_cast<qint64>(info->countRecordsEdited()));
    statistics->setFieldsProcessedCount(static_cast<qint64>(info->countFieldsEdited()));
    statistics->save();
}

// Unloads by giving the data and configuration objects an empty file name. Ids, names and folders
// stay in the batch info until the next opening clears them, so isBatchLoaded is what tells
// whether a set is open.
void VUKImageSetOpening::performSuspend()
{
    m_session.batchInfo->setIsBatchLoaded(false);
    m_session.batchData->setBatchFileName(QString());
    if (m_session.configData)
        m_session.configData->setConfigFileName(QString());
    if (m_session.statistics)
        m_session.statistics->close();
    if (m_session.batchDataA)
        m_session.batchDataA->setBatchFileName(QString());
    if (m_session.batchDataB)
        m_session.batchDataB->setBatchFileName(QString());
}
