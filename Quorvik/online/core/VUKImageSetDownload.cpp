/*
 * Fetches image sets from the service, files them on this computer and lists them in the project's
 * catalogue. buildLocalBatch() drives a run: it reserves and claims sets, brings the
 * configuration, then each set's images, keyer A's file for a reviewer and the catalogue row, and
 * last the dictionaries. The steps share m_writeFailure, which once set keeps further sets from
 * being begun, and m_serviceFailure, which holds why the service failed the current set. cancel()
 * only raises a flag and wakes a waiting pause; the steps look at the flag between their calls.
 */
#include "VUKImageSetDownload.h"
#include "VUKXmlElements.h"

#include "VUKConfigBatch.h"
#include "VUKConfigContext.h"
#include "VUKConfigProject.h"
#include "VUKDDataManager.h"
#include "VUKExternalBatchUtils.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetFolder.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKPrivateFolder.h"
#include "VUKSafeSave.h"
#include "VUKSafeXmlParser.h"
#include "VUKSaveCommitter.h"
#include "VUKUnarchiver.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebService.h"
#include "VUKWTransportFailure.h"
#include "VUKWebServicesError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QXmlStreamWriter>

#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcDownload, "quorvik.online.download")

VUKXmlDocument readXmlFile(const QString &path)
{
    // A file that cannot be opened gives a null document, so callers test the document before they
    // ask for its root.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    return VUKXmlDocument(VUKSafeXmlParser::readDocument(std::string_view(bytes.constData(), bytes.size())));
}

bool hasAttribute(xmlNodePtr node, const char *name)
{
    // Asks for presence, not content: an attribute with an empty value counts as there.
    return xmlHasProp(node, reinterpret_cast<const xmlChar *>(name)) != nullptr;
}

bool isElementNamed(xmlNodePtr node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>(name));
}

xmlNodePtr firstChildElementNamed(xmlNodePtr parent, const char *name)
{
    for (xmlNodePtr child = parent ? parent->children : nullptr; child; child = child->next) {
        if (isElementNamed(child, name))
            return child;
    }
    return nullptr;
}

QString textContent(xmlNodePtr node)
{
    // libxml2 returns a copy that belongs to the caller, so it is freed once the text has been
    // converted.
    xmlChar *content = xmlNodeGetContent(node);
    if (!content)
        return QString();
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return text;
}

// The next element after `node` in document order, without recursion.
xmlNodePtr nextInDocumentOrder(xmlNodePtr node, xmlNodePtr root)
{
    // Goes down first, then to the next sibling, then up until an ancestor has one. The climb
    // stops at `root`, so siblings of the root are not visited and a root without children ends
    // the walk at once.
    if (node->children)
        return node->children;
    while (node && node != root) {
        if (node->next)
            return node->next;
        node = node->parent;
    }
    return nullptr;
}

bool isThumbsDatabase(const QString &name)
{
    return name.compare(QStringLiteral("Thumbs.db"), Qt::CaseInsensitive) == 0;
}

VUKError cannotDownload(const QString &reason)
{
    // This is the same code that the service's own refusal carries; the reason text tells the two
    // apart for a reader of the error.
    VUKError error = VUKWebServicesErrorWithCode(VUKWebServicesErrorCannotDownloadBatch);
    error.setUserInfoValue(VUKError::LocalizedFailureReasonKey, reason);
    return error;
}

} // namespace

VUKImageSetDownload::VUKImageSetDownload(Services services) : VUKImageSetDownload(std::move(services), Pacing())
{
}

VUKImageSetDownload::VUKImageSetDownload(Services services, Pacing pacing)
    : m_services(std::move(services)), m_pacing(pacing)
{
}

void VUKImageSetDownload::cancel()
{
    {
        // The flag is set under the mutex that pause() waits with. Otherwise it could change
        // between pause()'s test and its sleep, and the wake-up would be lost until the full wait
        // had passed.
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        m_cancel = true;
    }
    m_pauseCondition.notify_all();
}

QString VUKImageSetDownload::downloadedImageSet() const
{
    // The name is written at the end of a run under the same mutex, so another thread can ask for
    // it while a run is going on.
    QMutexLocker locker(&m_resultMutex);
    return m_downloadedImageSet;
}

VUKImageSetDownload::Result VUKImageSetDownload::buildLocalBatch(
    const VUKWProjectRecord &project, std::uint64_t count, std::uint32_t operationKey, VUKDownloadProgress *progress)
{
    m_cancel = false;
    m_progress = progress;
    // Both failures belong to one run. A write failure left from the run before would end this one
    // before its first set.
    m_writeFailure = VUKError();
    m_serviceFailure = VUKError();
    {
        QMutexLocker locker(&m_resultMutex);
        m_downloadedImageSet.clear();
    }
    Result result;
    const QString projectId = project.projectId();
    // Checked before the service is asked, so no set is reserved that could not be filed.
    if (!VUKImageSetFolder(m_services.userName, projectId).isValid()) {
        result.error = cannotDownload(QStringLiteral("The project or user name cannot name a folder."));
        return result;
    }

    // Reservations. The run's sets are those that are not on this computer
    // yet: it writes and removes nothing of any other.
    QList<VUKWBatchRecord> kept;
    VUKError reservationError;
    int refused = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        VUKError error;
        const std::optional<VUKWBatchRecord> record
            = m_services.server->batchForProjectId(projectId, operationKey, &error);
        // Looked at before the error, so that a call that failed while the user was cancelling
        // ends as a cancelled run and not as an error.
        if (isCancelled())
            break;
        if (error) {
            // An error ends the asking but not the run. If five sets are asked for and the fourth
            // call fails, the three already kept are downloaded, and this error is reported only
            // when nothing was kept.
            reservationError = error;
            break;
        }
        // A skipped answer still uses up one of the `count` rounds, so a run can keep fewer sets
        // than were asked for, never more.
        if (!record || record->batchId() <= 0)
            continue;
        const std::int64_t batchId = record->batchId();
        // A set of another project would be filed under the one asked for but
        // named after its own: it could be neither opened nor sent back.
        if (record->projectId() != projectId) {
            qCWarning(lcDownload) << "image set" << batchId << "refused: the service answered it for project"
                                  << record->projectId() << "when" << projectId << "was asked for";
            ++refused;
            continue;
        }
        // isOnThisComputer() cannot find this case: the run's claims are made only after the loop,
        // and nothing of a kept set is on the disk yet.
        if (std::any_of(kept.cbegin(), kept.cend(), [&](const VUKWBatchRecord &k) { return k.batchId() == batchId; }))
            continue; // handed out twice in this run
        if (isOnThisComputer(projectId, batchId)) {
            qCInfo(lcDownload) << "image set" << batchId << "is already on this computer; left as it is";
            result.alreadyHere.append(*record);
            continue;
        }
        kept.append(*record);
    }
    result.reserved = int(kept.size());
    // Claims mark the kept sets as being downloaded; isOnThisComputer() takes a claimed set for
    // one that is here. They are held until this function returns, so they also cover the removal
    // of sets after a failure or a cancellation.
    std::vector<std::unique_ptr<VUKExternalBatchUtils::DownloadClaim>> claims;
    for (const VUKWBatchRecord &batch : std::as_const(kept))
        claims.push_back(
            std::make_unique<VUKExternalBatchUtils::DownloadClaim>(m_services.userName, projectId, batch.batchId()));
    // Nothing has been written for the kept sets at this point, so there is nothing to remove. The
    // result names them as reserved, whereas a later cancellation leaves the records empty.
    if (isCancelled()) {
        result.records = kept;
        result.cancelled = true;
        return result;
    }
    if (kept.isEmpty()) {
        // The service's own answer that it has no set: GetBatch's 'bc!d'
        // without what a failed call carries (the engine's or transport's
        // error underneath).
        result.noSetLeft = refused == 0 && result.alreadyHere.isEmpty()
            && reservationError.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotDownloadBatch)
            && !reservationError.underlyingError();
        // The service's error goes first. Without one, refused sets give the error on another
        // project; if the answers were only sets already here, the error stays empty and
        // alreadyHere tells what happened.
        result.error = reservationError || refused == 0
            ? reservationError
            : cannotDownload(QStringLiteral("The service answered with an image set of another project."));
        return result;
    }

    report(VUKDownloadProgress::ProjectFiles);
    // This comes before the sets because a disk that refuses these files shows it here: the loop
    // below then begins no set and counts the kept ones as failed.
    downloadConfigFilesForProject(projectId);

    report(VUKDownloadProgress::Images);
    QList<VUKWBatchRecord> done;
    // Refused sets count as failed from the start. With five answers, one refused and one of the
    // four kept ones failing, the message below says "2 of 5".
    int failed = refused;
    // Why the last set that failed did, when the service could not be reached.
    VUKError unreachable;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const VUKWBatchRecord &batch = kept[i];
        if (isCancelled())
            break;
        // The disk refused a file: every later set would meet it too, so
        // none is begun.
        if (m_writeFailure) {
            // Counts this set and those after it. If the second of five meets a full disk, it has
            // been counted already, and at i = 2 the other three are added, which makes four. They
            // are not counted as removed, as nothing of them was begun.
            failed += int(kept.size() - i);
            break;
        }
        // Cleared for each set, so that a lost connection during one set is not given as the
        // reason why a later one failed.
        m_serviceFailure = VUKError();
        const SetOutcome outcome = downloadSet(project, batch);
        // Leaves without tidying up; the cancelled branch after the loop removes what this set
        // left behind.
        if (outcome == SetOutcome::Cancelled)
            break;
        if (outcome == SetOutcome::Done) {
            done.append(batch);
        } else if (outcome == SetOutcome::AlreadyHere) {
            // Another download owns this set now, so it is neither removed nor counted as failed.
            result.alreadyHere.append(batch);
        } else {
            ++failed;
            ++result.removed;
            // What came of a failed set goes away as a whole. Leftovers would make
            // isOnThisComputer() take the set for present and skip it when it is handed out again.
            removeSet(projectId, batch.batchId());
            // The last failing set decides: if its reason is another one, an earlier lost
            // connection is forgotten here.
            unreachable = VUKWTransportFailure::isServiceUnreachable(m_serviceFailure) ? m_serviceFailure : VUKError();
        }
    }

    report(VUKDownloadProgress::Dictionaries);
    downloadDictionariesForProject(projectId);

    if (isCancelled()) {
        // A cancelled run takes back its finished sets as well, not just the one under way. Sets
        // found to be another's while they came are spared, since removing them would destroy
        // files this run did not write.
        for (const VUKWBatchRecord &batch : std::as_const(kept)) {
            if (!std::any_of(result.alreadyHere.cbegin(), result.alreadyHere.cend(),
                    [&](const VUKWBatchRecord &here) { return here.batchId() == batch.batchId(); }))
                removeSet(projectId, batch.batchId());
        }
        result.cancelled = true;
    } else {
        result.records = done;
        if (failed > 0) {
            result.error = cannotDownload(QStringLiteral("%1 of %2 image sets could not be downloaded completely.")
                                              .arg(failed)
                                              .arg(kept.size() + refused));
            // What the user can do about it: make room on the disk, or wait
            // for the connection to come back.
            if (m_writeFailure)
                result.error.setUnderlyingError(m_writeFailure);
            else if (unreachable)
                result.error.setUnderlyingError(unreachable);
        }
        if (!done.isEmpty()) {
            QMutexLocker locker(&m_resultMutex);
            m_downloadedImageSet = done.first().batchName();
        }
    }
    // The early returns above come before the first report, so a progress window that has been
    // told of a step is also told of the end.
    report(VUKDownloadProgress::End);
    m_progress = nullptr;
    return result;
}

VUKImageSetDownload::SetOutcome VUKImageSetDownload::downloadSet(
    const VUKWProjectRecord &project, const VUKWBatchRecord &batch)
{
    const QString projectId = project.projectId();
    const std::int64_t batchId = batch.batchId();
    // The order matters: the catalogue row is written last, after the pages and keyer A's file are
    // in place, so this function lists no set that is incomplete.
    const Pass images = retry(m_pacing.imagePasses, [&] { return downloadImagesForBatchId(batchId, projectId); });
    // The flag is asked again although the pass may be complete, so a cancellation during the last
    // page does not lead on to the catalogue.
    if (images == Pass::Cancelled || isCancelled())
        return SetOutcome::Cancelled;
    if (images == Pass::NotWritten)
        return SetOutcome::Failed;
    if (images != Pass::Complete) {
        qCWarning(lcDownload) << "image set" << batchId << "is incomplete after the last pass";
        return SetOutcome::Failed;
    }
    // Only a reviewer's set needs the first keyer's work beside its images.
    if (batch.keyer() == VUKConfigBatch::KeyerTypeReviewer) {
        const Pass keyerA = retry(m_pacing.keyerAFileAttempts, [&] {
            if (isCancelled())
                return Pass::Cancelled;
            if (downloadArbitrationDataForBatch(batchId, projectId))
                return Pass::Complete;
            // With a write failure noted, the outcome is not Incomplete, so retry() stops at once
            // instead of waiting for a disk that will not take the file.
            return m_writeFailure ? Pass::NotWritten : Pass::Incomplete;
        });
        if (keyerA == Pass::Cancelled)
            return SetOutcome::Cancelled;
        if (keyerA == Pass::NotWritten)
            return SetOutcome::Failed;
        if (keyerA != Pass::Complete) {
            qCWarning(lcDownload) << "keyer A's file of image set" << batchId << "did not come";
            return SetOutcome::Failed;
        }
    }
    // A set to key has had no batch folder made so far. It is needed even when nothing is in it
    // yet, because isOnThisComputer() looks for it before it reads the catalogue.
    if (!VUKPrivateFolder::make(setFolder(projectId, batchId).batchFolder()))
        return SetOutcome::Failed;
    VUKError error;
    switch (localBatchCatalogCreateForProject(project, batch, projectId, &error)) {
    case CatalogEntry::Added: return SetOutcome::Done;
    case CatalogEntry::AlreadyListed:
        qCWarning(lcDownload) << "image set" << batchId << "was listed by another while it came; left as it is";
        return SetOutcome::AlreadyHere;
    case CatalogEntry::Failed: break;
    }
    // The cause lies under the catalogue's error. A failure of the file system is noted so that no
    // further set is begun; any other one fails just this set.
    const VUKError *saveError = error.underlyingError();
    if (saveError && VUKSafeSave::isFileSystemFailure(*saveError))
        noteWriteFailure(*saveError);
    else
        qCWarning(lcDownload) << "image set" << batchId
                              << "not added to the catalogue:" << error.localizedDescription();
    return SetOutcome::Failed;
}

VUKImageSetDownload::Pass VUKImageSetDownload::retry(int attempts, const std::function<Pass()> &attempt)
{
    // Only Incomplete is tried again; the other outcomes would not change by waiting. The pause
    // doubles between attempts: with a first pause of one second and four attempts the waits are
    // 1, 2 and 4 seconds, and none follows the last attempt. An attempt count of zero or less
    // still gives one attempt.
    Pass outcome = Pass::Incomplete;
    std::chrono::milliseconds wait = m_pacing.firstPause;
    for (int i = 0; i < std::max(attempts, 1); ++i) {
        if (i > 0) {
            if (!pause(wait))
                return Pass::Cancelled;
            wait *= 2;
        }
        if (isCancelled())
            return Pass::Cancelled;
        outcome = attempt();
        if (outcome != Pass::Incomplete)
            return outcome;
    }
    return outcome;
}

bool VUKImageSetDownload::pause(std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> lock(m_pauseMutex);
    // wait_for() returns the flag's value, so the result is true when the time ran out and false
    // when the run was cancelled. The predicate also guards against wake-ups without cause and
    // against a flag raised before the wait began.
    return !m_pauseCondition.wait_for(lock, duration, [this] { return m_cancel.load(); });
}

bool VUKImageSetDownload::isOnThisComputer(const QString &projectId, std::int64_t batchId) const
{
    // Three signs are tried in turn: a claim by a running download, the set's batch folder, and a
    // row in the catalogue. A claim comes first because a set under way may have neither of the
    // others yet.
    if (VUKExternalBatchUtils::DownloadClaim::isClaimed(m_services.userName, projectId, batchId))
        return true;
    const QFileInfo batchFolder(setFolder(projectId, batchId).batchFolder());
    // exists() follows a link and is false for one whose target is gone; such a link still
    // occupies the set's place, so it counts as present.
    if (batchFolder.exists() || batchFolder.isSymLink())
        return true;
    // An unreadable catalogue tells nothing; the set's batch folder, which
    // every set listed there has, was looked for above.
    const auto rows = VUKLocalBatchCatalog(m_services.userName, projectId).read();
    return rows && std::any_of(rows->batches.cbegin(), rows->batches.cend(), [&](const VUKConfigBatchPtr &row) {
        return row->batchId() == batchId;
    });
}

void VUKImageSetDownload::removeSet(const QString &projectId, std::int64_t batchId)
{
    VUKError error;
    // A failed removal is only logged: the run goes on with its next set, and the result does not
    // mention it.
    if (!VUKExternalBatchUtils::cleanExternalBatchForUser(m_services.userName, projectId, batchId, &error))
        qCWarning(lcDownload) << "image set" << batchId << "not removed cleanly:" << error.localizedDescription();
}

VUKImageSetFolder VUKImageSetDownload::setFolder(const QString &projectId, std::optional<std::int64_t> batchId) const
{
    // Without a batch id the folder object stands for the project alone.
    return VUKImageSetFolder(m_services.userName, projectId, batchId);
}

void VUKImageSetDownload::noteWriteFailure(const VUKError &error)
{
    const QString file = error.userInfo().value(VUKError::FilePathKey).toString();
    qCWarning(lcDownload).noquote() << "cannot write in" << QFileInfo(file).absolutePath() << "("
                                    << QFileInfo(file).fileName() << "):" << error.localizedFailureReason()
                                    << "- the download ends here";
    // The first failure is kept, as later ones tend to follow from it. Setting this field is also
    // what ends the run: buildLocalBatch() tests it before each set, and the passes turn it into
    // NotWritten.
    if (!m_writeFailure)
        m_writeFailure = error;
}

void VUKImageSetDownload::report(VUKDownloadProgress::State state)
{
    // A run may be started without anyone watching, so the pointer can be null.
    if (m_progress)
        m_progress->setCurrentState(state);
}

void VUKImageSetDownload::reportFile(const QString &fileName, int done, int total)
{
    if (m_progress)
        m_progress->setCurrentFile(fileName, done, total);
}

// ---- Configuration and review answers --------------------------------------

void VUKImageSetDownload::downloadConfigFilesForProject(const QString &projectId)
{
    const VUKImageSetFolder project = setFolder(projectId);
    const QString folder = project.projectFolder();
    const QString localFile = project.configurationFile();
    bool current = false;
    if (QFileInfo::exists(localFile)) {
        const QString localVersion = configVersionForFile(localFile);
        // The service is asked for its version only when the local file has one. A file without a
        // readable version is never taken for current, so the files are fetched again.
        current = !localVersion.isEmpty() && localVersion == m_services.server->configVersion(projectId);
    }
    if (!current) {
        // When the service gives no list, the loop has nothing to do and the local files stay in
        // use.
        const QStringList names = m_services.server->configFilenameListForProjectId(projectId).value_or(QStringList());
        int done = 0;
        for (const QString &name : names) {
            // Counted before the tests, so skipped names keep their place in the progress: the
            // third of five names is reported as 2 done of 5, whatever became of the first two.
            ++done;
            if (isThumbsDatabase(name))
                continue;
            // The name comes from the service and becomes part of a path, so it must be a single
            // component. It must also not be one of the names this program keeps for itself, or a
            // download could replace the catalogue or the review answers.
            if (!VUKFPathProvider::isValidPathComponent(name) || isProgramFileName(projectId, name)) {
                qCWarning(lcDownload) << "configuration file name refused:" << name;
                continue;
            }
            reportFile(name, done - 1, int(names.size()));
            const QByteArray data = m_services.server->downloadFileFromConfigFolder(name, projectId);
            // Nothing, or no intact gzip member: the local file stays as it was.
            VUKError error;
            if (!data.isEmpty() && !VUKUnarchiver::extractFromData(data, folder + QLatin1Char('/') + name, &error)) {
                // The disk that refused it would refuse every set too.
                if (VUKSafeSave::isFileSystemFailure(error)) {
                    noteWriteFailure(error);
                    // The review answers are skipped too, and buildLocalBatch() finds the noted
                    // failure before its first set.
                    return;
                }
                qCWarning(lcDownload) << "configuration file" << name << "is not an intact gzip member";
            }
        }
    }
    // The answers are asked for in each run, even when the configuration was current, because its
    // version is not compared for them.
    projectAnswersForProject(projectId);
}

bool VUKImageSetDownload::isProgramFileName(const QString &projectId, const QString &name)
{
    const QString catalogue = VUKLocalBatchCatalog::fileNameForProject(projectId);
    // The catalogue is covered with its name followed by a dot and anything more, so files kept
    // beside it under a longer name are protected as well.
    return name == VUKImageSetFolder::batchesFolderName() || name == VUKImageSetFolder::imagesFolderName()
        || name == reviewAnswersFileName() || name == catalogue || name.startsWith(catalogue + QLatin1Char('.'))
        || VUKSafeSave::isTemporaryName(name);
}

QString VUKImageSetDownload::configVersionForFile(const QString &path)
{
    const VUKXmlDocument document = readXmlFile(path);
    if (!document)
        return QString();
    // Only direct children of the root are searched. A missing file, document or element gives an
    // empty version, which the caller reads as "not current".
    const xmlNodePtr info = firstChildElementNamed(xmlDocGetRootElement(document.get()), "ConfigInfo");
    return info ? VUKXmlElements::attributeText(info, "Version") : QString();
}

void VUKImageSetDownload::projectAnswersForProject(const QString &projectId)
{
    // Without a connection test the service is taken to be reachable; with one that says no, the
    // answers on the disk are left alone.
    if (m_services.isConnectedToInternet && !m_services.isConnectedToInternet())
        return;
    const QList<VUKWReviewOption> options
        = m_services.statsServer->reviewOptionsForProject(projectId).value_or(QList<VUKWReviewOption>());
    const QString path = setFolder(projectId).reviewAnswersFile();
    VUKError error;
    if (VUKSafeSave::write(path, reviewAnswersDocument(options), &error))
        return;
    // A disk that refuses the answers ends the run like any other write failure, while another
    // error is logged and the sets are still downloaded.
    if (VUKSafeSave::isFileSystemFailure(error))
        noteWriteFailure(error);
    else
        qCWarning(lcDownload) << "review answers not written:" << error.localizedDescription();
}

QByteArray VUKImageSetDownload::reviewAnswersDocument(const QList<VUKWReviewOption> &options)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartElement(QStringLiteral("PossibleAnswers"));
    // Two passes over the same list put each option into exactly one group, in the order the
    // service gave. Both group elements are written even when no option belongs to them.
    for (const bool exclusive : {true, false}) {
        writer.writeStartElement(exclusive ? QStringLiteral("ExclusiveAnswers") : QStringLiteral("InclusiveAnswers"));
        for (const VUKWReviewOption &option : options) {
            if (option.exclusiveFlag() != exclusive)
                continue;
            writer.writeStartElement(QStringLiteral("Answer"));
            writer.writeAttribute(QStringLiteral("AnswerCode"), QString::number(option.reviewOptionID()));
            writer.writeAttribute(QStringLiteral("IsOtherSpecify"),
                option.commentFlag() ? QStringLiteral("true") : QStringLiteral("false"));
            writer.writeStartElement(QStringLiteral("AnswerStrings"));
            const std::pair<const char *, QString> texts[] = {
                {"EN", option.optionTextEnglish()},
                {"DE", option.optionTextGerman()},
                {"ES", option.optionTextSpanish()},
                {"FR", option.optionTextFrench()},
                {"IT", option.optionTextItalian()},
                {"SV", option.optionTextSwedish()},
            };
            for (const auto &[code, text] : texts) {
                // The attributes written next still belong to this element: the writer closes an
                // empty element only when something other than an attribute follows. An option
                // gets one for each of the six languages, even if a text is empty.
                writer.writeEmptyElement(QStringLiteral("LanguageString"));
                writer.writeAttribute(QStringLiteral("LanguageCode"), QLatin1String(code));
                writer.writeAttribute(QStringLiteral("Text"), text);
            }
            writer.writeEndElement(); // AnswerStrings
            writer.writeEndElement(); // Answer
        }
        writer.writeEndElement();
    }
    writer.writeEndElement(); // PossibleAnswers
    // The declaration without an encoding; the writer's own would name one.
    return QByteArray("<?xml version=\"1.0\"?>") + body + '\n';
}

// ---- Images and keyer A's file ----------------------------------------------

VUKImageSetDownload::Pass VUKImageSetDownload::downloadImagesForBatchId(std::int64_t batchId, const QString &projectId)
{
    const QString folder = setFolder(projectId, batchId).imageFolder();
    VUKPrivateFolder::make(folder);
    VUKError listError;
    const QStringList listed
        = m_services.server->imageFileListForBatchWithId(batchId, &listError).value_or(QStringList());
    // Kept as the possible reason of the set's failure; buildLocalBatch() later asks whether it
    // means that the service was out of reach.
    if (listError)
        m_serviceFailure = listError;
    // Without this test an empty list would pass as complete, since 0 pages present equals 0 pages
    // wanted.
    if (listed.isEmpty())
        return Pass::Incomplete;
    QStringList names;
    QSet<QString> seen;
    for (const QString &name : listed) {
        // A name of the form of a save's temporary file would be taken for
        // a leftover of one and removed.
        if (!VUKFPathProvider::isValidPathComponent(name) || VUKSafeSave::isTemporaryName(name)) {
            qCWarning(lcDownload) << "image name refused:" << name;
            // One bad name refuses the whole set before a page is fetched, since leaving the page
            // out would give a set with a gap. retry() does not repeat this outcome.
            return Pass::BadName;
        }
        // Completeness is judged by the number of names, so a repeated one must count once: a list
        // of "a", "b", "a" wants two files.
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    int present = 0;
    int fetched = 0;
    // Each page is forced to the disk and put in place while the next one
    // comes; the pass ends once all of them are in place (or failed to be).
    VUKSaveCommitter pages;
    for (const QString &name : std::as_const(names)) {
        if (isCancelled())
            return Pass::Cancelled;
        // A page that could not be put in place: the disk will not take the
        // next one either.
        if (pages.failure())
            break;
        const QString path = folder + QLatin1Char('/') + name;
        // Pages placed by an earlier pass are kept and not fetched again. If the first pass placed
        // 6 of 10 before the service failed, the next one finds 6, fetches 4 and comes to 10.
        if (QFileInfo::exists(path)) {
            ++present;
            continue;
        }
        reportFile(name, present + fetched, int(names.size()));
        VUKError error;
        std::unique_ptr<VUKSafeSave::Pending> page = fetchDataFile(batchId, name, path, &error);
        // Tested before the general error, because fetchDataFile() hands both kinds through the
        // same variable, and a disk failure must not be tried again as if the service had caused
        // it.
        if (VUKSafeSave::isFileSystemFailure(error)) {
            noteWriteFailure(error);
            break;
        }
        if (error) {
            m_serviceFailure = error;
            break; // the service did not answer: the next pass tries again
        }
        // No page and no error means an empty reply: the other pages are still fetched, and the
        // count below leaves the pass incomplete so that it is repeated.
        if (page) {
            pages.add(std::move(page));
            ++fetched;
        }
    }
    VUKError commitFailure;
    // `fetched` serves the progress alone; a page counts as present only once it is in place. The
    // wait also has to come before the verdict because the last pages may still be on their way to
    // the disk.
    present += pages.wait(&commitFailure);
    if (VUKSafeSave::isFileSystemFailure(commitFailure))
        noteWriteFailure(commitFailure);
    if (m_writeFailure)
        return Pass::NotWritten;
    return present == names.size() ? Pass::Complete : Pass::Incomplete;
}

bool VUKImageSetDownload::downloadArbitrationDataForBatch(std::int64_t batchId, const QString &projectId)
{
    const VUKImageSetFolder set = setFolder(projectId, batchId);
    VUKPrivateFolder::make(set.batchFolder());
    const QString path = set.keyerAFile();
    // The file is renamed into place only when whole, so its presence is enough and a repeated
    // attempt need not fetch it again.
    if (QFileInfo::exists(path))
        return true;
    reportFile(keyerAFileName(), 0, 1);
    VUKError error;
    if (downloadDataFile(batchId, keyerAServiceFileName(), path, &error))
        return true;
    if (VUKSafeSave::isFileSystemFailure(error))
        noteWriteFailure(error);
    else if (error)
        m_serviceFailure = error;
    // With neither error set the reply was empty; the caller takes that as Incomplete and tries
    // again.
    return false;
}

// The file goes from the reply straight into a temporary file beside `path`,
// renamed over it once whole: an empty or failed download leaves nothing.
bool VUKImageSetDownload::downloadDataFile(
    std::int64_t batchId, const QString &serviceName, const QString &path, VUKError *error)
{
    const std::unique_ptr<VUKSafeSave::Pending> file = fetchDataFile(batchId, serviceName, path, error);
    // Without a prepared file nothing is committed, and the error set by fetchDataFile() stays as
    // it is.
    return file && file->commit(error);
}

std::unique_ptr<VUKSafeSave::Pending> VUKImageSetDownload::fetchDataFile(
    std::int64_t batchId, const QString &serviceName, const QString &path, VUKError *error)
{
    // The two errors are collected apart because a full disk can make both appear: the device
    // refuses the bytes, and the download call then fails as well.
    VUKError serviceError;
    VUKError saveError;
    std::unique_ptr<VUKSafeSave::Pending> file = VUKSafeSave::prepare(
        path,
        [&](QIODevice &device) {
            // A call that succeeds but writes no byte is treated as a failure, so an empty reply
            // cannot become an empty page.
            return m_services.server->downloadDataFileForBatchWithId(batchId, serviceName, device, &serviceError)
                && device.pos() > 0;
        },
        &saveError);
    // A reply cut short because the file would not take its bytes is the
    // disk's failure, not the service's.
    VUKSetError(error, VUKSafeSave::isFileSystemFailure(saveError) ? saveError : serviceError);
    return file;
}

// ---- Catalogue ----------------------------------------------------------------

VUKImageSetDownload::CatalogEntry VUKImageSetDownload::localBatchCatalogCreateForProject(
    const VUKWProjectRecord &project, const VUKWBatchRecord &batch, const QString &projectId, VUKError *error)
{
    // The callback returns false both to the update and in effect to the caller, so this flag is
    // what tells a set that was already listed from one that could not be written.
    bool alreadyListed = false;
    const VUKLocalBatchCatalog catalog(m_services.userName, projectId);
    // The search for the id and the adding of the row happen in one callback on the same context.
    // Looking first in a separate read() would leave a gap in which another download could list
    // the set.
    const auto outcome = catalog.update(
        VUKLocalBatchCatalog::WhenMissing::StartEmpty,
        [&](VUKConfigContext &context) {
            // One row per set: a row of this id is another's, and stays alone.
            for (const VUKConfigBatchPtr &listed : context.batches()) {
                if (listed->batchId() == batch.batchId()) {
                    alreadyListed = true;
                    return false;
                }
            }
            const VUKConfigBatchPtr row = context.createBatch();
            row->setBatchId(batch.batchId());
            row->setBatchName(batch.batchName());
            row->setExpirationDate(batch.expirationDate());
            row->setProjectId(batch.projectId());
            row->setProjectName(batch.projectName());
            row->setDocumentCount(batch.documentCount());
            // A keyer type the client does not know is stored as "None".
            const QString role = VUKConfigBatch::stringFromKeyerType(batch.keyer());
            row->setRole(role.isNull() ? VUKConfigBatch::stringFromKeyerType(VUKConfigBatch::KeyerTypeNone) : role);
            row->setStatus(batch.status());
            const QString statusName = VUKConfigBatch::stringFromBatchStatus(batch.status());
            // A status number without a known name is still stored above; only its name is left
            // unset.
            if (!statusName.isNull())
                row->setStatusName(statusName);
            context.batchManager()->addObject(row);

            const VUKConfigProjectPtr projectRow = context.createProject();
            projectRow->setProjectId(project.projectId());
            projectRow->setName(project.projectName());
            // The count depends on this set's keyer type, as the project has separate numbers for
            // keying and for reviewing.
            projectRow->setNumberOfBatches(batch.keyer() == VUKConfigBatch::KeyerTypeReviewer
                    ? project.numberOfBatchesToReviewAndArbitrate()
                    : project.numberOfBatchesToKey());
            projectRow->setLanguageCode(project.documentLanguage());
            projectRow->setDifficulty(project.difficulty());
            context.projectManager()->addObject(projectRow);
            return true;
        },
        error);
    // Has to be asked before the outcome, which is not Written in this case either and would be
    // reported as a failure.
    if (alreadyListed)
        return CatalogEntry::AlreadyListed;
    return outcome == VUKLocalBatchCatalog::Outcome::Written ? CatalogEntry::Added : CatalogEntry::Failed;
}

// ---- Dictionaries ---------------------------------------------------------------

void VUKImageSetDownload::downloadDictionariesForProject(const QString &projectId)
{
    // The names are read from the file on the disk, so they are found whether or not this run
    // fetched the configuration. Without the file no dictionary is fetched.
    QFile file(setFolder(projectId).configurationFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList names = dictionaryNamesInConfiguration(file.readAll());
    for (const QString &name : names) {
        if (isCancelled())
            return;
        downloadSingleDictionaryWithName(name);
    }
}

QStringList VUKImageSetDownload::dictionaryNamesInConfiguration(const QByteArray &bytes)
{
    const VUKXmlDocument document(VUKSafeXmlParser::readDocument(std::string_view(bytes.constData(), bytes.size())));
    if (!document)
        return {};
    const xmlNodePtr root = xmlDocGetRootElement(document.get());
    QStringList names;
    // "Value" elements can stand at any depth, so the whole tree is walked, root included.
    for (xmlNodePtr node = root; node; node = nextInDocumentOrder(node, root)) {
        if (!isElementNamed(node, "Value") || VUKXmlElements::attributeText(node, "name") != QLatin1String("dictionary")
            || !hasAttribute(node, "value"))
            continue;
        const QString name = VUKXmlElements::attributeText(node, "value");
        // An element whose value or text is itself "dictionary" names none and is passed over. A
        // name used by several fields is taken once, so its file is fetched once.
        if (name == QLatin1String("dictionary") || names.contains(name)
            || textContent(node).compare(QStringLiteral("dictionary"), Qt::CaseInsensitive) == 0)
            continue;
        // The name becomes a file name in the user's dictionary folder, so one that would lead out
        // of it is left out while the others are kept.
        if (!VUKFPathProvider::isValidPathComponent(name)) {
            qCWarning(lcDownload) << "dictionary name refused:" << name;
            continue;
        }
        names.append(name);
    }
    return names;
}

void VUKImageSetDownload::downloadSingleDictionaryWithName(const QString &name)
{
    const QString path = VUKFPathProvider::userDictionaryPath() + QLatin1Char('/') + name + QStringLiteral(".dic");
    // The version of the local copy goes along with the request; without a local file there is
    // none to read.
    const QString version = QFileInfo::exists(path) ? dictionaryVersionForFile(path) : QString();
    reportFile(name + QStringLiteral(".dic"), 0, 0);
    const QByteArray data = m_services.server->downloadDictionary(name, version.isNull() ? QString("") : version);
    VUKError error;
    // No data leaves the local dictionary as it is. The failures below are only logged and do not
    // set m_writeFailure, since the sets are complete without the dictionary and their result must
    // not change.
    if (data.isEmpty() || VUKUnarchiver::extractFromData(data, path, &error))
        return;
    if (VUKSafeSave::isFileSystemFailure(error))
        qCWarning(lcDownload).noquote() << "dictionary" << name << "not written in" << QFileInfo(path).absolutePath()
                                        << ":" << error.localizedFailureReason();
    else
        qCWarning(lcDownload) << "dictionary" << name << "is not an intact gzip member";
}

QString VUKImageSetDownload::dictionaryVersionForFile(const QString &path)
{
    const VUKXmlDocument document = readXmlFile(path);
    if (!document)
        return QString();
    xmlNodePtr root = xmlDocGetRootElement(document.get());
    // The element may be the root itself or a direct child of it. If it is neither, the version is
    // empty, just as for a file that cannot be read.
    const xmlNodePtr dictionary
        = isElementNamed(root, "Dictionary") ? root : firstChildElementNamed(root, "Dictionary");
    return dictionary ? VUKXmlElements::attributeText(dictionary, "version") : QString();
}
