/*
 * Sends one image set back to the keying service and deletes the local copy only after the service
 * has accepted it. submitBatch chooses between upload, rejection and refusal from the keyer type
 * and the batch file's status, then makes the matching calls; returnBatch takes the shorter path
 * of cancelling and removing. Failures travel as VUKError values, through the Outcome or an out
 * parameter, and willPresentError later turns them into what the user reads, using the finished
 * flag that submitBatch attached. The object keeps no state about a set: its files are read afresh
 * when a call needs them.
 */
#include "VUKImageSetSubmission.h"
#include "VUKXmlElements.h"

#include "VUKApplicationError.h"
#include "VUKBatch.h"
#include "VUKBatchProgressCounter.h"
#include "VUKBundle.h"
#include "VUKErrorPresentationAdditions.h"
#include "VUKExternalBatchUtils.h"
#include "VUKImageSetFolder.h"
#include "VUKSafeXmlParser.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebService.h"
#include "VUKWTransportFailure.h"
#include "VUKWebServicesError.h"
#include "VUKXMLEventParser.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/tree.h>

#include <limits>
#include <memory>

namespace {

// Shared by the refusals decided on this side: a refused decision, a batch file that cannot be
// opened and a completion code other than 0. submitBatch tests for this one code before it adds
// SetFinishedKey.
VUKError cannotUploadBatchData()
{
    return VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotUploadBatchData);
}

// Lets a caller that does not want the reason pass null.
void setError(VUKError *out, const VUKError &error)
{
    if (out)
        *out = error;
}

// Finds the first "Batch" element that has a "status" attribute.
class StatusReader : public VUKXMLEventParser::Delegate {
public:
    void parserDidStartElement(const VUKXMLEventParser::ElementStart &element) override
    {
        // The test is for presence, not content: an empty status counts as found. In a file whose
        // "Batch" elements carry no status, then "", then "Keyer", the result is "".
        if (status || element.name() != QByteArrayView("Batch"))
            return;
        // Without this test a missing attribute could pass for an empty one, and decide() treats
        // them in opposite ways: none refuses, empty uploads.
        if (element.attributeValue("status"))
            status = element.attribute("status");
    }
    std::optional<QString> status;
};

} // namespace

const QString VUKImageSetSubmission::SetFinishedKey = QStringLiteral("VUKImageSetFinished");

VUKImageSetSubmission::VUKImageSetSubmission(Services services) : m_services(std::move(services))
{
}

VUKImageSetFolder VUKImageSetSubmission::setFolder(const VUKConfigBatch &batch) const
{
    return VUKImageSetFolder(m_services.userName, batch.projectId(), batch.batchId());
}

std::optional<QString> VUKImageSetSubmission::actualStatusOfBatchFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    StatusReader reader;
    // A status read before the parser failed is dropped too, so a damaged batch file leads
    // decide() to refuse.
    if (!VUKXMLEventParser::parseFile(path, reader))
        return std::nullopt;
    return reader.status;
}

VUKImageSetSubmission::Decision VUKImageSetSubmission::decide(const VUKConfigBatch &batch) const
{
    return decide(batch, VUKConfigBatch::keyerTypeFromString(batch.role()));
}

VUKImageSetSubmission::Decision VUKImageSetSubmission::decide(const VUKConfigBatch &batch, qint32 keyerType) const
{
    // A keyer's set is uploaded whatever its status says; the batch file is not looked at until
    // uploadBatch opens it.
    if (keyerType == VUKConfigBatch::KeyerTypeKeyer)
        return Decision{Action::UploadAndComplete, 0};
    if (keyerType != VUKConfigBatch::KeyerTypeReviewer)
        return Decision{Action::Refuse, 0};
    const VUKImageSetFolder set = setFolder(batch);
    if (!set.isValid())
        return Decision{Action::Refuse, 0};
    const std::optional<QString> status = actualStatusOfBatchFile(set.batchFile());
    if (!status)
        return Decision{Action::Refuse, 0};
    if (status->isEmpty())
        return Decision{Action::UploadAndComplete, 0};
    std::optional<qint32> rejectionType;
    // The map goes from type to name, so the type is found by walking it. The comparison is exact
    // and case-sensitive: a status "keyer" does not match the name "Keyer" and ends in a refusal.
    VUKBatch::enumerateRejectionTypesMapWithOptions(0, [&](qint32 type, const QString &name, bool &stop) {
        if (name == *status) {
            rejectionType = type;
            stop = true;
        }
    });
    if (!rejectionType)
        return Decision{Action::Refuse, 0};
    // Type 0 has a name in the map but rejects nothing, so it takes the same path as an empty
    // status.
    if (*rejectionType == 0)
        return Decision{Action::UploadAndComplete, 0};
    return Decision{Action::Reject, *rejectionType};
}

VUKImageSetSubmission::Outcome VUKImageSetSubmission::submitBatch(const VUKConfigBatchPtr &batch)
{
    Outcome outcome;
    // The role is read once; the decision and the review's extra steps follow from it.
    const qint32 keyerType = VUKConfigBatch::keyerTypeFromString(batch->role());
    const bool review = keyerType == VUKConfigBatch::KeyerTypeReviewer;
    const Decision decision = decide(*batch, keyerType);
    const VUKImageSetFolder set = setFolder(*batch);
    // A review's survey answers go with the signed-in user's id; without one
    // (a session that is still offline) they would be lost while the set
    // goes. Nothing is sent and the set stays until the user is online.
    if (decision.action != Action::Refuse && m_services.userId.isEmpty() && review) {
        // A missing or unreadable answers file, or one with no usable answers, does not hold the
        // review back: there is nothing to lose.
        const auto responses = reviewResponsesFromFile(set.surveyAnswersFile());
        if (responses && !responses->isEmpty()) {
            outcome.error = VUKApplicationError::make(VUKApplicationError::SurveyNeedsSignIn);
            return outcome;
        }
    }
    switch (decision.action) {
    case Action::Refuse: outcome.error = cannotUploadBatchData(); return outcome;
    case Action::Reject:
        outcome.ok = rejectBatch(*batch, decision.rejectionType, &outcome.error);
        outcome.rejected = outcome.ok;
        break;
    case Action::UploadAndComplete: outcome.ok = uploadBatch(*batch, set, &outcome.error); break;
    }
    if (!outcome.ok) {
        // Whether the set is finished is worked out now, while its batch file is still on the
        // disk; willPresentError gets only the error and could not find out later.
        if (outcome.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotUploadBatchData))
            outcome.error.setUserInfoValue(SetFinishedKey, isFinished(batch, set));
        return outcome;
    }
    // Comes after the set went through, so that answers are not sent for a failed submission, and
    // before the removal, which takes the folder holding the answers file. It applies to uploads
    // and rejections alike.
    if (review)
        uploadReviewFeedbackForBatch(*batch, set);
    removeFromComputer(*batch);
    return outcome;
}

// The three calls run in a fixed order and the first failure ends them, so the service is not
// asked to complete a set whose data or statistics it did not take. A new attempt starts again
// from the batch data.
bool VUKImageSetSubmission::uploadBatch(const VUKConfigBatch &batch, const VUKImageSetFolder &set, VUKError *error)
{
    QFile data(set.batchFile());
    // The folder's validity is tested first, so nothing is opened under a path that could not be
    // formed.
    if (!set.isValid() || !data.open(QIODevice::ReadOnly)) {
        setError(error, cannotUploadBatchData());
        return false;
    }
    // Sent from the file as it is read: a batch file of many megabytes is
    // never held whole, nor its base64 text.
    const bool uploaded = m_services.server->uploadBatchData(data, batch.batchId(), error);
    data.close();
    if (!uploaded)
        return false;
    // The statistics file is named after the set; a name that cannot be a
    // file name has none.
    if (const QString statsFile = set.statisticsFile(batch.batchName()); !statsFile.isNull()) {
        QFile stats(statsFile);
        // A statistics file that cannot be opened is passed over and the completion still follows;
        // one that was read but whose upload fails stops the submission.
        if (stats.open(QIODevice::ReadOnly)) {
            const QByteArray statsBytes = stats.readAll();
            stats.close();
            if (!m_services.server->uploadBatchStats(statsBytes, batch.batchId(), error))
                return false;
        }
    }
    // A local error is used because the returned number is the service's own code and does not
    // show a failed call. It also keeps the failure visible when the caller passed a null `error`.
    VUKError completeError;
    const qint64 serviceCode = m_services.server->completeBatchWithId(batch.batchId(), &completeError);
    if (completeError) {
        setError(error, completeError);
        return false;
    }
    // The service's answer is its error code: anything but 0 refuses the
    // completion, and the set is not done. It stays, as an upload the
    // service refused does.
    if (serviceCode != 0) {
        qWarning("The keying service refused to complete set %lld (its code %lld); the set stays.",
            static_cast<long long>(batch.batchId()), static_cast<long long>(serviceCode));
        setError(error, cannotUploadBatchData());
        return false;
    }
    return true;
}

// Needs only the batch's id and the type that decide() found; no file of the set is read or sent.
bool VUKImageSetSubmission::rejectBatch(const VUKConfigBatch &batch, qint32 rejectionType, VUKError *error)
{
    return m_services.server->rejectBatchWithId(batch.batchId(), rejectionType, 0, error);
}

// No value and an empty list differ: without a value uploadReviewFeedbackForBatch sends nothing,
// while an empty list is still submitted.
std::optional<QList<VUKWReviewResponse>> VUKImageSetSubmission::reviewResponsesFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The nodes used below point into this document's tree, so it has to live until the loop is
    // done.
    const VUKXmlDocument document(VUKSafeXmlParser::readDocument(std::string_view(bytes.constData(), bytes.size())));
    if (!document)
        return std::nullopt;
    xmlNode *codes = VUKXmlElements::firstChild(xmlDocGetRootElement(document.get()), "ActualAnswerCodes");
    if (!codes)
        return std::nullopt;
    QList<VUKWReviewResponse> responses;
    for (xmlNode *node = codes->children; node; node = node->next) {
        // Whitespace between the elements appears as text nodes among the children, hence the type
        // test before the name. Only direct children are visited.
        if (node->type != XML_ELEMENT_NODE || !xmlStrEqual(node->name, BAD_CAST "ActualAnswer"))
            continue;
        const std::optional<QString> code = VUKXmlElements::attribute(node, "AnswerCode");
        if (!code || code->isEmpty())
            continue;
        bool isNumber = false;
        // Parsed as 64 bits first, so that a number too large for 16 is noticed instead of being
        // cut down. "12" and "-5" are kept; "40000" parses but exceeds 32767 and is left out, as
        // is "abc".
        const qint64 optionId = code->trimmed().toLongLong(&isNumber);
        if (!isNumber || optionId < std::numeric_limits<qint16>::min()
            || optionId > std::numeric_limits<qint16>::max()) {
            qWarning("A survey answer code that is no 16-bit integer is left out: %s", qUtf8Printable(*code));
            continue;
        }
        responses.append(
            VUKWReviewResponse(optionId, VUKXmlElements::attribute(node, "SpecifyText").value_or(QString())));
    }
    return responses;
}

// Reads the answers file a second time, since the list submitBatch loaded for its sign-in check is
// gone by now.
void VUKImageSetSubmission::uploadReviewFeedbackForBatch(const VUKConfigBatch &batch, const VUKImageSetFolder &set)
{
    if (!set.isValid() || !m_services.statsServer)
        return;
    const auto responses = reviewResponsesFromFile(set.surveyAnswersFile());
    if (!responses)
        return;
    m_services.statsServer->submitReviewForUserId(m_services.userId, batch.batchId(), *responses);
}

bool VUKImageSetSubmission::returnBatch(
    const VUKConfigBatch &batch, qint32 reasonEnum, const QString &reason, VUKError *error)
{
    // Success is judged by this error alone, and a local one works even when the caller passed
    // null. The set is removed only once the cancellation came back without an error.
    VUKError cancelError;
    m_services.server->cancelBatchWithId(batch.batchId(), reasonEnum, reason, &cancelError);
    if (cancelError) {
        setError(error, cancelError);
        return false;
    }
    removeFromComputer(batch);
    return true;
}

bool VUKImageSetSubmission::isFinished(const VUKConfigBatchPtr &batch, const VUKImageSetFolder &set)
{
    // Progress is compared as display text. If the strings table has no "Done", the lookup gives
    // an empty text, and without the isEmpty() test a set with empty progress would count as
    // finished.
    const QString done = VUKBundle::text(QStringLiteral("Done"), VUKBundle::MissingKey::EmptyText);
    return set.isValid() && !done.isEmpty()
        && VUKBatchProgressCounter::progressForBatchFile(set.batchFile(), batch) == done;
}

// The service has already accepted the submission or the return when this runs, so a failed
// removal is only logged and does not turn the caller's success into a failure.
void VUKImageSetSubmission::removeFromComputer(const VUKConfigBatch &batch)
{
    VUKError error;
    if (!VUKExternalBatchUtils::cleanExternalBatchForUser(
            m_services.userName, batch.projectId(), batch.batchId(), &error))
        qWarning("Set %lld went through but could not be removed from the catalogue: %s",
            static_cast<long long>(batch.batchId()), qUtf8Printable(error.localizedDescription()));
}

// Codes have a meaning only within their domain, so the domain is settled before the switch looks
// at the number.
VUKError VUKImageSetSubmission::willPresentError(const VUKError &error)
{
    if (error.domain() == VUKApplicationError::Domain && error.code() == VUKApplicationError::SurveyNeedsSignIn)
        return VUKErrorPresentationAdditions::presentationError(
            VUKBundle::mainBundle(), error, QStringLiteral("Alerts"));
    if (error.domain() != VUKWebServicesErrorDomain)
        return error;
    switch (error.code()) {
    case VUKWebServicesErrorCannotUploadBatchData:
    case VUKWebServicesErrorCannotUploadBatchStats:
    case VUKWebServicesErrorCannotRejectBatch: {
        // Texts are changed on this copy, while the lookups below go on using the error as it came
        // in.
        VUKError shown = VUKErrorPresentationAdditions::presentationError(
            VUKBundle::mainBundle(), error, QStringLiteral("Alerts"));
        // A finished set is not to be checked for being finished.
        if (error.userInfo().value(SetFinishedKey).toBool()) {
            const QString key
                = VUKErrorPresentationAdditions::keyPrefix(error) + QStringLiteral(".suggestionForFinishedSet");
            // Asking for an empty text on a missing key keeps the general suggestion in place; the
            // key itself would otherwise be shown to the user.
            const QString finished = VUKBundle::mainBundle().localizedString(
                key, QStringLiteral("Alerts"), VUKBundle::MissingKey::EmptyText);
            if (!finished.isEmpty())
                shown.setUserInfoValue(VUKError::LocalizedRecoverySuggestionKey, finished);
        }
        // What the transport found comes first: the service cannot be
        // reached, or its certificate is not trusted.
        if (const VUKError *transport = VUKWTransportFailure::urlError(error); transport)
            shown.setUserInfoValue(VUKError::LocalizedRecoverySuggestionKey,
                transport->localizedDescription() + QLatin1Char('\n') + shown.localizedRecoverySuggestion());
        return shown;
    }
    default: return error;
    }
}
