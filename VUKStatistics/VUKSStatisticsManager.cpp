/*
 * Keeps the statistics record of one batch in memory, with the file it belongs to and the session
 * now being filled. Opening a session sets the path first, then loads or creates the record, then
 * picks or appends the session; the getters and setters work on that session, and save() writes
 * the whole record. A file that exists but could not be read is remembered by path, so that the
 * next save moves it aside before writing. Other methods copy a folder's statistics for one site,
 * and split, check and merge runs of sessions.
 */
#include "VUKSStatisticsManager.h"

#include "VUKPrivateFolder.h"
#include "VUKRegularFile.h"
#include "VUKSPathComponent.h"
#include "VUKSSiteIdFolder.h"
#include "VUKSStatisticsFile.h"
#include "VUKSStatisticsXmlReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSysInfo>
#include <QtNumeric>

#include <algorithm>
#include <limits>
#include <syslog.h>

Q_LOGGING_CATEGORY(vukStatisticsLog, "vuk.statistics")

namespace {

// Counters come from files and reach the limits of their range; a sum of
// them stops there instead of overflowing.
qint64 saturatedSum(qint64 a, qint64 b)
{
    // qAddOverflow returns true when the sum does not fit, so the plain sum is returned only when
    // it is exact.
    qint64 sum = 0;
    if (!qAddOverflow(a, b, &sum))
        return sum;
    // A sum can overflow only when both numbers have the same sign, so the sign of b tells which
    // end was passed: the maximum plus 1 stays at the maximum, the minimum plus -1 at the minimum.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace

const QString VUKSStatisticsManager::UnknownSiteId = QStringLiteral("unknown siteID");
const QString VUKSStatisticsManager::SiteIdFolderPath = QStringLiteral("~/siteid");

VUKSStatisticsManager::VUKSStatisticsManager() = default;
VUKSStatisticsManager::~VUKSStatisticsManager() = default;

// --- Opening a session

void VUKSStatisticsManager::addStatisticsSession(const QString &folder, const QString &batchName,
    const QString &batchClass, const QString &stepType, const QString &toolVersion, const QString &tarvexUserName,
    const QString &siteId)
{
    syslog(LOG_INFO, "%s", "add stat");
    // The host name serves as station and the current UTC time as document date; the overload
    // below does the work.
    addStatisticsSession(folder, batchName, batchClass, stepType, toolVersion, tarvexUserName,
        QSysInfo::machineHostName(), siteId, QDateTime::currentDateTimeUtc());
}

void VUKSStatisticsManager::addStatisticsSession(const QString &folder, const QString &batchName,
    const QString &batchClass, const QString &stepType, const QString &toolVersion, const QString &tarvexUserName,
    const QString &stationId, const QString &siteId, const QDateTime &lastDocDate)
{
    // The path must be set before createStatistics, which looks at it to decide between loading a
    // file and starting a new record.
    setStatsFilePathBatchName(folder, batchName);
    createStatistics(batchName, batchClass);
    // The same opening recorded before (same user, time, step and station)
    // is taken up again instead of added twice; it becomes the session the
    // following fills and saves go to.
    for (const auto &session : m_statistics->sessionList()) {
        // The tool version and the site id are not compared, so a session taken up again keeps the
        // ones it was recorded with. QDateTime compares points in time, so the same moment given
        // in another time zone still matches.
        if (session->sessionOperator() == tarvexUserName && session->lastDocDate() == lastDocDate
            && session->stepType() == stepType && session->station() == stationId) {
            m_currentSession = session;
            return;
        }
    }
    addNewSession(stepType, toolVersion, tarvexUserName, stationId, siteId, lastDocDate);
}

void VUKSStatisticsManager::createStatistics(const QString &batchName, const QString &batchClass)
{
    // With an empty path, as after a refused batch name, or with no file there, a new record is
    // made. When the file loads, its own batch is kept and the two arguments are not used.
    if (!m_statsFilePath.isEmpty() && QFileInfo::exists(m_statsFilePath)) {
        VUKError error;
        if (deserializeXml(&error))
            return;
        // The file is kept and moved aside before the next save; the set
        // starts afresh as if it had none.
        qCWarning(vukStatisticsLog).noquote()
            << QStringLiteral("\u201c%1\u201d:").arg(m_statsFilePath) << error.localizedDescription()
            << error.localizedFailureReason() << QStringLiteral("The file will be kept aside and a new one started.");
    }
    // deserializeXml also leaves an empty record behind when it fails, but its batch has no class
    // or name; this one replaces it.
    auto statistics = std::make_unique<VUKSStatistics>();
    statistics->setBatch(std::make_shared<VUKSBatch>(batchClass, batchName));
    m_statistics = std::move(statistics);
}

void VUKSStatisticsManager::addNewSession(const QString &stepType, const QString &toolVersion,
    const QString &tarvexUserName, const QString &stationId, const QString &siteId, const QDateTime &lastDocDate)
{
    m_currentSession.reset();
    // createStatistics leaves a record on every path, so this matters only when a session is added
    // without that call.
    if (!m_statistics)
        m_statistics = std::make_unique<VUKSStatistics>();
    auto session = std::make_shared<VUKSSession>();
    session->setStepType(stepType);
    session->setToolVersion(toolVersion);
    session->setSessionOperator(tarvexUserName);
    session->setStation(stationId);
    // An empty site id means that it is looked up in the site id folder.
    session->setSiteID(siteId.isEmpty() ? getSiteID() : siteId);
    session->setLastDocDate(lastDocDate);
    // The list and m_currentSession hold the same object, so values set later through the manager
    // are in the record when it is saved.
    m_statistics->sessionList().append(session);
    m_currentSession = std::move(session);
}

// --- Recording

qint64 VUKSStatisticsManager::currentCounter(qint64 (VUKSSession::*getter)() const) const
{
    // Shared by the counter getters below, which read 0 while no session is current. The raw
    // pointer is needed because shared_ptr has no operator for member pointers.
    return m_currentSession ? (m_currentSession.get()->*getter)() : 0;
}

void VUKSStatisticsManager::setCurrentCounter(void (VUKSSession::*setter)(qint64), qint64 value)
{
    // Without a current session the value is dropped silently, so a session must be opened before
    // anything is recorded.
    if (m_currentSession)
        (m_currentSession.get()->*setter)(value);
}

std::optional<QDateTime> VUKSStatisticsManager::lastDocDate() const
{
    // An empty optional means that no session is current, which differs from a session whose date
    // is not valid.
    if (!m_currentSession)
        return std::nullopt;
    return m_currentSession->lastDocDate();
}

void VUKSStatisticsManager::setLastDocDate(const QDateTime &lastDocDate)
{
    if (m_currentSession)
        m_currentSession->setLastDocDate(lastDocDate);
}

QString VUKSStatisticsManager::siteID() const
{
    return m_currentSession ? m_currentSession->siteID() : QString();
}

void VUKSStatisticsManager::setSiteID(const QString &siteID)
{
    if (m_currentSession)
        m_currentSession->setSiteID(siteID);
}

QString VUKSStatisticsManager::errorMsg() const
{
    return m_currentSession ? m_currentSession->errorMessage() : QString();
}

void VUKSStatisticsManager::setErrorMsg(const QString &errorMsg)
{
    if (m_currentSession)
        m_currentSession->setErrorMessage(errorMsg);
}

// clang-format off
qint64 VUKSStatisticsManager::secondsElapsed() const { return currentCounter(&VUKSSession::secondsElapsed); }
void VUKSStatisticsManager::setSecondsElapsed(qint64 value) { setCurrentCounter(&VUKSSession::setSecondsElapsed, value); }
qint64 VUKSStatisticsManager::secondsPaused() const { return currentCounter(&VUKSSession::secondsPaused); }
void VUKSStatisticsManager::setSecondsPaused(qint64 value) { setCurrentCounter(&VUKSSession::setSecondsPaused, value); }
qint64 VUKSStatisticsManager::recordCount() const { return currentCounter(&VUKSSession::recordCount); }
void VUKSStatisticsManager::setRecordCount(qint64 value) { setCurrentCounter(&VUKSSession::setRecordCount, value); }
qint64 VUKSStatisticsManager::characterCount() const { return currentCounter(&VUKSSession::characterCount); }
void VUKSStatisticsManager::setCharacterCount(qint64 value) { setCurrentCounter(&VUKSSession::setCharacterCount, value); }
qint64 VUKSStatisticsManager::documentsProcessedCount() const { return currentCounter(&VUKSSession::documentsProcessedCount); }
void VUKSStatisticsManager::setDocumentsProcessedCount(qint64 value) { setCurrentCounter(&VUKSSession::setDocumentsProcessedCount, value); }
qint64 VUKSStatisticsManager::recordsProcessedCount() const { return currentCounter(&VUKSSession::recordsProcessedCount); }
void VUKSStatisticsManager::setRecordsProcessedCount(qint64 value) { setCurrentCounter(&VUKSSession::setRecordsProcessedCount, value); }
qint64 VUKSStatisticsManager::fieldsProcessedCount() const { return currentCounter(&VUKSSession::fieldsProcessedCount); }
void VUKSStatisticsManager::setFieldsProcessedCount(qint64 value) { setCurrentCounter(&VUKSSession::setFieldsProcessedCount, value); }
qint64 VUKSStatisticsManager::dataEntryKeyCount() const { return currentCounter(&VUKSSession::dataEntryKeyCount); }
void VUKSStatisticsManager::setDataEntryKeyCount(qint64 value) { setCurrentCounter(&VUKSSession::setDataEntryKeyCount, value); }
qint64 VUKSStatisticsManager::dataDeletionKeyCount() const { return currentCounter(&VUKSSession::dataDeletionKeyCount); }
void VUKSStatisticsManager::setDataDeletionKeyCount(qint64 value) { setCurrentCounter(&VUKSSession::setDataDeletionKeyCount, value); }
qint64 VUKSStatisticsManager::otherKeyCount() const { return currentCounter(&VUKSSession::otherKeyCount); }
void VUKSStatisticsManager::setOtherKeyCount(qint64 value) { setCurrentCounter(&VUKSSession::setOtherKeyCount, value); }
qint64 VUKSStatisticsManager::fieldCount() const { return currentCounter(&VUKSSession::fieldCount); }
void VUKSStatisticsManager::setFieldCount(qint64 value) { setCurrentCounter(&VUKSSession::setFieldCount, value); }
qint64 VUKSStatisticsManager::aCount() const { return currentCounter(&VUKSSession::aCount); }
void VUKSStatisticsManager::setACount(qint64 value) { setCurrentCounter(&VUKSSession::setACount, value); }
qint64 VUKSStatisticsManager::bCount() const { return currentCounter(&VUKSSession::bCount); }
void VUKSStatisticsManager::setBCount(qint64 value) { setCurrentCounter(&VUKSSession::setBCount, value); }
qint64 VUKSStatisticsManager::cCount() const { return currentCounter(&VUKSSession::cCount); }
void VUKSStatisticsManager::setCCount(qint64 value) { setCurrentCounter(&VUKSSession::setCCount, value); }
qint64 VUKSStatisticsManager::agreeCount() const { return currentCounter(&VUKSSession::agreeCount); }
void VUKSStatisticsManager::setAgreeCount(qint64 value) { setCurrentCounter(&VUKSSession::setAgreeCount, value); }
qint64 VUKSStatisticsManager::arbitratedRecordCount() const { return currentCounter(&VUKSSession::arbitratedRecords); }
void VUKSStatisticsManager::setArbitratedRecordCount(qint64 value) { setCurrentCounter(&VUKSSession::setArbitratedRecords, value); }
qint64 VUKSStatisticsManager::reviewedCharDiffCount() const { return currentCounter(&VUKSSession::reviewedCharDiffCount); }
void VUKSStatisticsManager::setReviewedCharDiffCount(qint64 value) { setCurrentCounter(&VUKSSession::setReviewedCharDiffCount, value); }
// clang-format on

// --- Files

void VUKSStatisticsManager::save()
{
    // A failure ends in the log and the caller is not told; serializeXml is the call that reports
    // it.
    VUKError error;
    if (!serializeXml(&error))
        qCWarning(vukStatisticsLog).noquote() << error.localizedDescription();
}

void VUKSStatisticsManager::saveAt(const QString &folder, const QString &batchName)
{
    // The new path stays in force, so later calls of save() write there as well. The record itself
    // is not reloaded.
    setStatsFilePathBatchName(folder, batchName);
    save();
}

void VUKSStatisticsManager::open(const QString &path)
{
    // The path is set first because deserializeXml takes it from the member. When the read fails,
    // an empty record takes the place of the one held before.
    setStatsFilePath(path);
    VUKError error;
    if (!deserializeXml(&error))
        qCWarning(vukStatisticsLog).noquote() << error.localizedDescription() << error.localizedFailureReason();
}

void VUKSStatisticsManager::open(const QString &folder, const QString &batchName)
{
    setStatsFilePathBatchName(folder, batchName);
    open(m_statsFilePath);
}

void VUKSStatisticsManager::close()
{
    // The record and its batch stay in place; the sessions, the current session and the path go.
    m_currentSession.reset();
    if (m_statistics)
        m_statistics->sessionList().clear();
    // Without a path a later save() stops with NoFilePath; otherwise it would replace the file by
    // a record that has just lost its sessions.
    m_statsFilePath = QStringLiteral("");
}

void VUKSStatisticsManager::setStatsFilePathBatchName(const QString &folder, const QString &batchName)
{
    setStatsFilePathInFolder(folder, batchName);
}

void VUKSStatisticsManager::setStatsFilePathFileName(const QString &folder, const QString &fileName)
{
    // The name is taken without the suffix, just as a batch name is: "B1" leads to "B1-stats.xml".
    setStatsFilePathInFolder(folder, fileName);
}

void VUKSStatisticsManager::setStatsFilePathInFolder(const QString &folder, const QString &name)
{
    if (!VUKSPathComponent::isValid(name)) {
        qCWarning(vukStatisticsLog) << "A batch name that cannot name a file:" << name;
        // The old path is dropped as well, so that a save after a refused name fails instead of
        // writing into the file of the batch before.
        m_statsFilePath = QStringLiteral("");
        return;
    }
    m_statsFilePath = VUKSPathComponent::joined(folder, getXmlFileName(name));
}

QString VUKSStatisticsManager::getXmlFileName(const QString &name)
{
    // This suffix is also what dublicateStatisticsFolder searches for, by passing "*" as the name.
    return name + QLatin1String("-stats.xml");
}

bool VUKSStatisticsManager::serializeXml(VUKError *error)
{
    // The checks run before the disk is touched: without a path or a record nothing is moved or
    // written.
    if (m_statsFilePath.isEmpty()) {
        VUKSetError(error,
            VUKSStatisticsFile::makeError(VUKSStatisticsFile::NoFilePath,
                QStringLiteral("The statistics cannot be saved: no statistics file is open."), {}));
        return false;
    }
    if (!m_statistics) {
        VUKSetError(error,
            VUKSStatisticsFile::makeError(VUKSStatisticsFile::NoStatistics,
                QStringLiteral("The statistics cannot be saved: no session has been opened."), m_statsFilePath));
        return false;
    }
    // The mark alone is not enough, since the file may have gone since the failed read; then there
    // is nothing to keep and the save goes on.
    if (m_unreadableFilePaths.contains(m_statsFilePath) && QFileInfo(m_statsFilePath).isFile()) {
        const std::optional<QString> keptAs = VUKSStatisticsFile::keepAside(m_statsFilePath, error);
        // The unreadable file is still in its place, so nothing may be written over it. Its mark
        // stays too, and the next save tries again to move it.
        if (!keptAs)
            return false;
        qCWarning(vukStatisticsLog).noquote()
            << QStringLiteral("The unreadable statistics file \u201c%1\u201d was kept as \u201c%2\u201d.")
                   .arg(m_statsFilePath, *keptAs);
    }
    // The mark must go once the old file is out of the way; if it stayed, the next save would move
    // the file written here aside as unreadable.
    m_unreadableFilePaths.remove(m_statsFilePath);
    return VUKSStatisticsFile::write(*m_statistics, m_statsFilePath, error);
}

bool VUKSStatisticsManager::deserializeXml(VUKError *error)
{
    VUKError readError;
    // The new record replaces the old one only after the whole file has been read. A mark left by
    // an earlier failed read of this path is cleared with it.
    if (auto statistics = VUKSStatisticsFile::read(m_statsFilePath, &readError)) {
        m_statistics = std::move(statistics);
        m_unreadableFilePaths.remove(m_statsFilePath);
        return true;
    }
    // After a failure callers still find a record with a batch, not a null pointer and not the
    // content of the file opened before.
    auto empty = std::make_unique<VUKSStatistics>();
    empty->setBatch(std::make_shared<VUKSBatch>());
    m_statistics = std::move(empty);
    // A missing file is not marked, because there is nothing to keep aside. The mark is held by
    // path, so it outlasts a switch to another file and back.
    if (QFileInfo::exists(m_statsFilePath))
        m_unreadableFilePaths.insert(m_statsFilePath);
    VUKSetError(error, readError);
    return false;
}

QString VUKSStatisticsManager::getValueFromXmlElement(const _xmlNode *element, const QString &elementName)
{
    return VUKSStatisticsXmlReader::valueOfChildElement(element, elementName);
}

QString VUKSStatisticsManager::getAttributeFromXmlElement(const _xmlNode *element, const QString &attributeName)
{
    return VUKSStatisticsXmlReader::attributeValue(element, attributeName);
}

// --- Site id

QString VUKSStatisticsManager::getSiteID() const
{
    const QStringList entries = VUKSSiteIdFolder::entries(SiteIdFolderPath);
    if (entries.isEmpty())
        return UnknownSiteId;
    // An entry with the extension "siteid" wins; without one the first entry by name is used.
    // "abc.txt" and "x.siteid" give "x", while "abc.txt" alone gives "abc".
    return VUKSSiteIdFolder::withoutExtension(VUKSSiteIdFolder::firstSiteIdEntry(entries).value_or(entries.first()));
}

std::optional<QString> VUKSStatisticsManager::getSiteID(const QString &folderPath)
{
    // Unlike the overload above, this one does not fall back to another entry: a folder without a
    // "siteid" entry gives no value.
    const std::optional<QString> entry = VUKSSiteIdFolder::firstSiteIdEntry(VUKSSiteIdFolder::entries(folderPath));
    if (!entry)
        return std::nullopt;
    return VUKSSiteIdFolder::withoutExtension(*entry);
}

// --- Copies and session runs

std::unique_ptr<VUKSStatisticsManager> VUKSStatisticsManager::copyBySiteId(const QString &siteId, bool ignoreCase) const
{
    auto copy = std::make_unique<VUKSStatisticsManager>();
    if (m_statistics)
        copy->setStatistics(m_statistics->copyBySiteId(siteId, ignoreCase));
    // The copy points to the same file as this manager, so its path must be changed before it is
    // saved, or the sessions of one site would replace the full file.
    copy->setStatsFilePath(m_statsFilePath);
    return copy;
}

void VUKSStatisticsManager::dublicateStatisticsFolder(const QString &sourceFolder, const QString &targetFolder,
    const QString &batchClass, const QString &batchName, const QString &siteName)
{
    // Both names become folder names below the target, so they are checked before a path is built
    // from them or a folder made.
    if (!VUKSPathComponent::isValid(batchClass) || !VUKSPathComponent::isValid(batchName)) {
        qCWarning(vukStatisticsLog) << "Statistics not copied: a batch class or name that cannot name a folder:"
                                    << batchClass << batchName;
        return;
    }
    const QString destination
        = VUKSPathComponent::joined(VUKSPathComponent::joined(targetFolder, batchClass), batchName);
    // Both loops below write into this folder, so it has to be made before them.
    VUKPrivateFolder::make(destination);

    // The converted pattern is anchored at both ends: "B1-stats.xml" and "B1-STATS.XML" match,
    // "B1-stats.xml.bak" does not.
    const QRegularExpression statisticsFile(
        QRegularExpression::wildcardToRegularExpression(getXmlFileName(QStringLiteral("*"))),
        QRegularExpression::CaseInsensitiveOption);
    // Digits must stand between the last hyphen and ".xml": "B1-12.xml" matches and "B1-stats.xml"
    // does not, so no entry is handled by both loops.
    const QRegularExpression batchFile(QStringLiteral("^.*-\\d+\\.xml$"));
    const QStringList entries
        = QDir(sourceFolder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);

    for (const QString &entry : entries) {
        if (!statisticsFile.match(entry).hasMatch())
            continue;
        // A new manager for each file keeps the record and the unreadable mark of one file away
        // from the next.
        VUKSStatisticsManager source;
        source.setStatsFilePath(VUKSPathComponent::joined(sourceFolder, entry));
        VUKError error;
        // A file that cannot be read has nothing to copy; writing its empty
        // record could replace a good copy made before.
        if (!source.deserializeXml(&error)) {
            qCWarning(vukStatisticsLog).noquote() << error.localizedDescription() << error.localizedFailureReason();
            continue;
        }
        // A file without sessions of this site is still written, with its batch and an empty
        // session list.
        const auto copy = source.copyBySiteId(siteName, true);
        // This moves the copy away from the source file, whose path it has taken over.
        copy->setStatsFilePath(VUKSPathComponent::joined(destination, entry));
        if (!copy->serializeXml(&error))
            qCWarning(vukStatisticsLog).noquote() << error.localizedDescription();
    }
    for (const QString &entry : entries) {
        // QFile::copy never replaces an existing file; a copy that fails is
        // skipped.
        if (batchFile.match(entry).hasMatch())
            QFile::copy(VUKSPathComponent::joined(sourceFolder, entry), VUKSPathComponent::joined(destination, entry));
    }
}

QList<VUKSListOfSession> VUKSStatisticsManager::splitListOfSessionListByStepType() const
{
    QList<VUKSListOfSession> runs;
    if (!m_statistics)
        return runs;
    // The comparison starts with the empty text, so sessions with an empty step type at the head
    // of the list open no run.
    QString currentStepType = QStringLiteral("");
    for (const auto &session : m_statistics->sessionList()) {
        const QString stepType = session->stepType();
        // A run ends wherever the step type changes, and a type that comes back later opens a new
        // run: A, A, B, A gives three runs with 2, 1 and 1 sessions.
        if (stepType != currentStepType) {
            runs.append(VUKSListOfSession(stepType));
            currentStepType = stepType;
        }
        // No run is open yet while the list starts with empty step types; those sessions are left
        // out, and last() must not be called on an empty list.
        if (!runs.isEmpty())
            runs.last().addSession(session);
    }
    return runs;
}

std::optional<VUKSSessionList> VUKSStatisticsManager::getSessionListByStepType(const QString &stepType) const
{
    const QList<VUKSListOfSession> runs = splitListOfSessionListByStepType();
    // The search goes backwards, so the latest run of that type is returned and earlier ones are
    // not added to it: with A, B, A, asking for A gives just the third session.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        if (run->steptype() == stepType)
            return run->sessions();
    }
    return std::nullopt;
}

bool VUKSStatisticsManager::validSessionListStepTypeAndSiteID(const VUKSSessionList &sessions) const
{
    // An empty list does not count as valid; this also keeps first() below from being called on
    // it.
    if (sessions.isEmpty())
        return false;
    const auto &first = sessions.first();
    return std::all_of(sessions.cbegin(), sessions.cend(), [&first](const std::shared_ptr<VUKSSession> &session) {
        return session->stepType() == first->stepType() && session->siteID() == first->siteID();
    });
}

QString VUKSStatisticsManager::getSiteIDForSessionList(const VUKSSessionList &sessions) const
{
    // Reads the first session alone, so the result stands for the whole list only where
    // validSessionListStepTypeAndSiteID holds.
    return sessions.isEmpty() ? QStringLiteral("") : sessions.first()->siteID();
}

std::shared_ptr<VUKSSession> VUKSStatisticsManager::mergeSessionList(const VUKSSessionList &sessions) const
{
    // Sums the two times and takes the step type, site, operator, station and date from the last
    // session. The other counters, the tool version and the error message are not carried over. An
    // empty list gives a new session, not null.
    auto merged = std::make_shared<VUKSSession>();
    if (sessions.isEmpty())
        return merged;
    qint64 elapsed = 0;
    qint64 paused = 0;
    for (const auto &session : sessions) {
        // Sessions with 60 and 30 seconds elapsed give 90. The limit applies at each step, so the
        // running sum cannot wrap around.
        elapsed = saturatedSum(elapsed, session->secondsElapsed());
        paused = saturatedSum(paused, session->secondsPaused());
    }
    merged->setSecondsElapsed(elapsed);
    merged->setSecondsPaused(paused);
    const auto &last = sessions.last();
    merged->setStepType(last->stepType());
    merged->setSiteID(last->siteID());
    merged->setSessionOperator(last->sessionOperator());
    merged->setStation(last->station());
    merged->setLastDocDate(last->lastDocDate());
    return merged;
}

QString VUKSStatisticsManager::readFirstWord(const QString &path)
{
    QFile file(path);
    if (!VUKRegularFile::open(file))
        return QStringLiteral("");
    const QByteArray data = file.readAll();
    // A byte order mark at the start decides the encoding; without one the bytes are read as
    // UTF-8.
    const auto encoding = QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(data);
    // The whole file is decoded before the word is cut out, so bytes that do not decode give the
    // empty text even when they come after the first word.
    if (decoder.hasError())
        return QStringLiteral("");
    // Only a space ends the word, not a tab or a line break: "ab cd" gives "ab". A text without a
    // space, or with one at the start, gives the empty text.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QStringLiteral("") : text.left(blank);
}
