/*
 * Carries the keying service's calls along two paths. SOAP methods block: each wraps its arguments
 * in a send function, which `perform` runs on a stub, and the reply's value and error go straight
 * back to the caller. JSON methods return at once: each creates an operation, gives it its
 * completion and hands it to `addOperation`, after which the operation comes back to the facade,
 * as its delegate, for a token and a task. Credential and timeout are atomics read by both paths,
 * while `m_jsonMutex` guards the queue, the session and the retired ones. `invalidate` ends both
 * paths, and the destructor builds on it.
 */
#include "VUKWOstrelWebServiceImpl.h"

#include "VUKSoapOptions.h"
#include "VUKSoapStub.h"
#include "VUKWAXIS2HTTPRequest.h"
#include "VUKWAXIS2HTTPTransportSession.h"
#include "VUKWAcceptReviewFeedbackOperation.h"
#include "VUKWCredential.h"
#include "VUKWDeviceByteSource.h"
#include "VUKWFetchAuthURLOperation.h"
#include "VUKWFetchReviewFeedbackDetailsOperation.h"
#include "VUKWFetchReviewFeedbacksOperation.h"
#include "VUKWFetchUserCredentialOperation.h"
#include "VUKWLogoutUserOperation.h"
#include "VUKWOstrelWebServiceOperations.h"
#include "VUKWOstrelWebServiceStubCreation.h"
#include "VUKWServiceCall.h"
#include "VUKWServiceContext.h"
#include "VUKWServiceOperationQueue.h"
#include "VUKWURLErrorDomain.h"
#include "VUKWURLSession.h"
#include "VUKWebServicesError.h"
#include "axis2_stub_OstrelWebService.h"

using Operations = VUKWOstrelWebServiceOperations;

// The address is const from here on, so `apiServiceURL` and `createStubWithEnvironment` read it on
// any thread without a lock. The timeout is atomic because it may be changed while calls are being
// made.
VUKWOstrelWebServiceImpl::VUKWOstrelWebServiceImpl(QUrl serviceURL)
    : m_serviceURL(std::move(serviceURL)), m_timeoutMilliseconds(VUKSoapOptions::kDefaultTimeoutMilliseconds)
{
}

// Works in two steps: `invalidate` moves the live queue and session to the retired lists, then
// these lists are emptied and waited for. An earlier explicit `invalidate` does no harm, since
// what it retired is still in the lists unless it has already ended.
VUKWOstrelWebServiceImpl::~VUKWOstrelWebServiceImpl()
{
    // Within a destructor the call resolves to this class's own `invalidate`; an override in a
    // derived class would not run, as that part of the object is already gone.
    invalidate();
    std::vector<std::shared_ptr<VUKWServiceOperationQueue>> queues;
    std::vector<std::shared_ptr<VUKWURLSession>> sessions;
    {
        // The lock covers just the swap. Waiting for the sessions while holding it would block a
        // thread that needs `m_jsonMutex`, for example in `urlSession`, and the two could then
        // wait for each other.
        std::lock_guard lock(m_jsonMutex);
        queues.swap(m_retiredQueues);
        sessions.swap(m_retiredSessions);
    }
    // No operation may start, and no completion run, once the facade is gone.
    queues.clear();
    // The local vector still owns the sessions here, so each object stays alive until its own wait
    // has returned.
    for (const std::shared_ptr<VUKWURLSession> &session : sessions)
        session->waitUntilInvalidated();
}

void VUKWOstrelWebServiceImpl::setUserName(const QString &userName, const QString &password)
{
    // Replaces the whole credential in one atomic step, so a reader never sees the new name with
    // the old password. A SOAP call already under way keeps the credential it loaded at its start;
    // a JSON operation that asks for its token later gets the new one.
    m_credential.store(VUKWCredential::credentialWithUser(userName, password));
}

QString VUKWOstrelWebServiceImpl::userName() const
{
    // The local pointer keeps the credential alive while its name is read, even if `setUserName`
    // replaces it in between. With nobody signed in the result is a null string.
    const std::shared_ptr<const VUKWCredential> credential = m_credential.load();
    return credential ? credential->user() : QString();
}

// Runs `send` synchronously on a stub and carries its reply out through the local `reply`. When
// nothing is sent, the value is `Result{}`: `cancelBatchWithId` then returns 0,
// `batchForProjectId` returns nullopt and a bool method returns false. As 0 or false alone does
// not say why, callers should look at `error`.
template<class Result>
Result VUKWOstrelWebServiceImpl::perform(const char *operation, VUKError *error, const Send<Result> &send) const
{
    VUKWReply<Result> reply;
    // Credential, timeout and cancel flag are each read once, before the call, so changing one of
    // them on another thread does not give this call a mixture of old and new values.
    const std::shared_ptr<const VUKWCredential> credential = m_credential.load();
    const std::int64_t timeout = m_timeoutMilliseconds.load();
    const VUKSoapCancelFlag cancelFlag = m_cancellation.flag();
    // Capturing by reference is sound because the lambda is used just within this synchronous
    // call, while the locals it refers to are still alive.
    const auto makeStubCreation = [&](const VUKWServiceContext &context) {
        // Passing `*this` makes the facade the data provider of the stub creation, so the policy
        // path, the action strings and the stub itself come from the overrides further down.
        auto stubCreation = std::make_unique<VUKWOstrelWebServiceStubCreation>(context, credential, *this);
        stubCreation->setRequiresSecureTransport(true);
        stubCreation->setTimeoutMilliseconds(timeout);
        stubCreation->setCancelFlag(cancelFlag);
        return std::unique_ptr<VUKWServiceStubCreation>(std::move(stubCreation));
    };
    // Checked before the credential, so a call that is both cancelled and without a signed-in user
    // reports the cancellation. The same flag goes to the stub creation, which covers a cancel
    // that comes after this point.
    if (cancelFlag->load()) {
        // Failed as a call cancelled on its way fails.
        VUKError cancelled = VUKWebServicesUnknownError();
        // The underlying error is what lets a caller tell a cancelled call from another one that
        // failed with the same outer code.
        cancelled.setUnderlyingError(VUKWURLErrorWithURLError(VUKWURLError(VUKWURLError::Cancelled)));
        reply = {Result{}, Operations::replacingUnknown(operation, cancelled)};
        VUKSetError(error, reply.error);
        return reply.value;
    }
    // Every keying request must carry a user's token: without one nothing is
    // sent, rather than a request the service can only refuse.
    const bool sent = credential
        && VUKWServiceCall::performServiceOperationSynchronously(
            operation, makeStubCreation, [&](VUKSoapStub &stub, VUKSoapEnvironment &env) { reply = send(stub, env); });
    // Reached without a credential, where `&&` skips the call, or when the call path returns
    // false. Both fields of `reply` are replaced together, so a value that `send` may have stored
    // does not go out beside the error.
    if (!sent)
        reply = {Result{}, Operations::replacingUnknown(operation, VUKWebServicesUnknownError())};
    VUKSetError(error, reply.error);
    return reply.value;
}

// For requests whose reply carries nothing but success or failure. The bool is derived from the
// error: a null error gives true, any other gives false. A call that was not sent also gives
// false, through the `Result{}` in `perform`.
bool VUKWOstrelWebServiceImpl::performWithoutResult(const char *operation, VUKError *error,
    const std::function<VUKError(VUKSoapStub &stub, VUKSoapEnvironment &env)> &send) const
{
    return perform<bool>(operation, error, [&](VUKSoapStub &stub, VUKSoapEnvironment &env) {
        VUKWReply<bool> reply;
        reply.error = send(stub, env);
        reply.value = reply.error.isNull();
        return reply;
    });
}

// An upload without data would replace the set's data at the service with
// nothing: it is never sent.
bool VUKWOstrelWebServiceImpl::refuseEmptyUpload(const char *operation, bool empty, VUKError *error) const
{
    // The return value tells the caller to stop: true means the error has been set and the upload
    // must not go on. With data present it returns false and leaves `error` untouched, since the
    // call that follows will set it.
    if (!empty)
        return false;
    VUKSetError(error, Operations::replacingUnknown(operation, VUKWebServicesUnknownError()));
    return true;
}

QString VUKWOstrelWebServiceImpl::userGuidWithError(VUKError *error)
{
    // A request without arguments needs no lambda: the send function already has the signature
    // that `Send` expects and is passed as it is.
    return perform<QString>(kVUKWOstrelWebServiceOperationGetUserGuid, error, &Operations::sendGetUserGuidRequest);
}

qint64 VUKWOstrelWebServiceImpl::cancelBatchWithId(
    std::int64_t batchId, std::int32_t batchReason, const QString &reasonString, VUKError *error)
{
    // The arguments are captured by reference, which holds because `perform` returns only after
    // the lambda has run or been skipped. The SOAP methods below that use a lambda rely on the
    // same thing.
    return perform<qint64>(kVUKWOstrelWebServiceOperationCancelBatch, error, [&](auto &stub, auto &env) {
        return Operations::sendCancelBatchRequest(batchId, batchReason, reasonString, stub, env);
    });
}

qint64 VUKWOstrelWebServiceImpl::completeBatchWithId(std::int64_t batchId, VUKError *error)
{
    return perform<qint64>(kVUKWOstrelWebServiceOperationCompleteBatch, error,
        [&](auto &stub, auto &env) { return Operations::sendCompleteBatchRequest(batchId, stub, env); });
}

QByteArray VUKWOstrelWebServiceImpl::downloadDataFileForBatchWithId(
    std::int64_t batchId, const QString &fileName, VUKError *error)
{
    return perform<QByteArray>(kVUKWOstrelWebServiceOperationDownloadDataFile, error,
        [&](auto &stub, auto &env) { return Operations::sendDownloadDataFileRequest(batchId, fileName, stub, env); });
}

bool VUKWOstrelWebServiceImpl::downloadDataFileForBatchWithId(
    std::int64_t batchId, const QString &fileName, QIODevice &into, VUKError *error)
{
    // Uses the same operation as the overload above but passes the device on to the send function,
    // so the result is a bool and not the bytes. The caller must keep `into` alive for the length
    // of the call.
    return perform<bool>(kVUKWOstrelWebServiceOperationDownloadDataFile, error, [&](auto &stub, auto &env) {
        return Operations::sendDownloadDataFileRequest(batchId, fileName, into, stub, env);
    });
}

QByteArray VUKWOstrelWebServiceImpl::downloadDictionary(const QString &name, const QString &version, VUKError *error)
{
    return perform<QByteArray>(kVUKWOstrelWebServiceOperationDownloadDictionary, error,
        [&](auto &stub, auto &env) { return Operations::sendDownloadDictionaryRequest(name, version, stub, env); });
}

QByteArray VUKWOstrelWebServiceImpl::downloadFileFromConfigFolder(
    const QString &fileName, const QString &projectId, VUKError *error)
{
    return perform<QByteArray>(
        kVUKWOstrelWebServiceOperationDownloadFileFromConfigFolder, error, [&](auto &stub, auto &env) {
            return Operations::sendDownloadFileFromConfigFolderRequest(fileName, projectId, stub, env);
        });
}

std::optional<QList<VUKWProjectRecord>> VUKWOstrelWebServiceImpl::availableProjectsForLanguage(
    const QString &language, VUKError *error)
{
    // The optional keeps two outcomes apart: an empty list is an answer without entries, while
    // nullopt is what a call that sent nothing returns. The other methods returning optional lists
    // follow the same pattern.
    return perform<std::optional<QList<VUKWProjectRecord>>>(kVUKWOstrelWebServiceOperationGetAvailableProjects, error,
        [&](auto &stub, auto &env) { return Operations::sendGetAvailableProjectsRequest(language, stub, env); });
}

std::optional<VUKWBatchRecord> VUKWOstrelWebServiceImpl::batchForProjectId(
    const QString &projectId, std::uint32_t operationKey, VUKError *error)
{
    return perform<std::optional<VUKWBatchRecord>>(kVUKWOstrelWebServiceOperationGetBatch, error,
        [&](auto &stub, auto &env) { return Operations::sendGetBatchRequest(projectId, operationKey, stub, env); });
}

std::optional<QList<VUKWCancelBatchRecord>> VUKWOstrelWebServiceImpl::cancelledBatchesForOperationKey(
    std::uint32_t operationKey, VUKError *error)
{
    return perform<std::optional<QList<VUKWCancelBatchRecord>>>(kVUKWOstrelWebServiceOperationGetCancelledBatches,
        error,
        [&](auto &stub, auto &env) { return Operations::sendGetCancelledBatchesRequest(operationKey, stub, env); });
}

std::optional<QStringList> VUKWOstrelWebServiceImpl::configFilenameListForProjectId(
    const QString &projectId, VUKError *error)
{
    return perform<std::optional<QStringList>>(kVUKWOstrelWebServiceOperationGetConfigFilenameList, error,
        [&](auto &stub, auto &env) { return Operations::sendGetConfigFilenameListRequest(projectId, stub, env); });
}

QString VUKWOstrelWebServiceImpl::configVersion(const QString &projectId, VUKError *error)
{
    return perform<QString>(kVUKWOstrelWebServiceOperationGetConfigVersion, error,
        [&](auto &stub, auto &env) { return Operations::sendGetConfigVersionRequest(projectId, stub, env); });
}

QString VUKWOstrelWebServiceImpl::countryCodeWithError(VUKError *error)
{
    return perform<QString>(
        kVUKWOstrelWebServiceOperationGetCountryCode, error, &Operations::sendGetCountryCodeRequest);
}

std::optional<QStringList> VUKWOstrelWebServiceImpl::imageFileListForBatchWithId(std::int64_t batchId, VUKError *error)
{
    return perform<std::optional<QStringList>>(kVUKWOstrelWebServiceOperationGetImageFileList, error,
        [&](auto &stub, auto &env) { return Operations::sendGetImageFileListRequest(batchId, stub, env); });
}

QByteArray VUKWOstrelWebServiceImpl::initialVectorWithError(VUKError *error)
{
    return perform<QByteArray>(
        kVUKWOstrelWebServiceOperationGetInitVector, error, &Operations::sendGetInitVectorRequest);
}

qint64 VUKWOstrelWebServiceImpl::maxBatchesAllowedWithError(VUKError *error)
{
    return perform<qint64>(
        kVUKWOstrelWebServiceOperationGetMaxBatchesAllowed, error, &Operations::sendGetMaxBatchesAllowedRequest);
}

std::optional<QStringList> VUKWOstrelWebServiceImpl::societyListForProject(const QString &projectId, VUKError *error)
{
    return perform<std::optional<QStringList>>(kVUKWOstrelWebServiceOperationGetSocietyListForProject, error,
        [&](auto &stub, auto &env) { return Operations::sendGetSocietyListForProjectRequest(projectId, stub, env); });
}

std::optional<VUKWBatchRecord> VUKWOstrelWebServiceImpl::specificBatchWithId(std::int64_t batchId, VUKError *error)
{
    return perform<std::optional<VUKWBatchRecord>>(kVUKWOstrelWebServiceOperationGetSpecificBatch, error,
        [&](auto &stub, auto &env) { return Operations::sendGetSpecificBatchRequest(batchId, stub, env); });
}

std::optional<VUKWStartNowBatchRecord> VUKWOstrelWebServiceImpl::startNowBatchWithError(VUKError *error)
{
    return perform<std::optional<VUKWStartNowBatchRecord>>(
        kVUKWOstrelWebServiceOperationGetStartNowBatch, error, &Operations::sendGetStartNowBatchRequest);
}

QByteArray VUKWOstrelWebServiceImpl::symKeyWithError(VUKError *error)
{
    return perform<QByteArray>(kVUKWOstrelWebServiceOperationGetSymKey, error, &Operations::sendGetSymKeyRequest);
}

// The identifier is ignored and not sent. The request goes out with the signed-in user's
// credential, so passing a different identifier does not change the result.
std::int32_t VUKWOstrelWebServiceImpl::userRoleWithId(const QString &, VUKError *error)
{
    return perform<std::int32_t>(kVUKWOstrelWebServiceOperationGetUserRole, error, &Operations::sendGetUserRoleRequest);
}

bool VUKWOstrelWebServiceImpl::logQVVersionForBatchId(std::int64_t batchId, const QString &version, VUKError *error)
{
    return performWithoutResult(kVUKWOstrelWebServiceOperationLogQVVersion, error,
        [&](auto &stub, auto &env) { return Operations::sendLogQVVersionRequest(batchId, version, stub, env); });
}

bool VUKWOstrelWebServiceImpl::rejectBatchWithId(
    std::int64_t batchId, std::int32_t rejectionType, qint64 duration, VUKError *error)
{
    return performWithoutResult(kVUKWOstrelWebServiceOperationRejectBatch, error, [&](auto &stub, auto &env) {
        return Operations::sendRejectBatchRequest(batchId, rejectionType, duration, stub, env);
    });
}

bool VUKWOstrelWebServiceImpl::setCountryCode(const QString &countryCode, VUKError *error)
{
    return performWithoutResult(kVUKWOstrelWebServiceOperationSetCountryCode, error,
        [&](auto &stub, auto &env) { return Operations::sendSetCountryCodeRequest(countryCode, stub, env); });
}

bool VUKWOstrelWebServiceImpl::setTCAcceptedDate3(
    std::int64_t sourceId, const QString &sourceDescription, const QString &countryCode, VUKError *error)
{
    return performWithoutResult(kVUKWOstrelWebServiceOperationSetTCAcceptedDate3, error, [&](auto &stub, auto &env) {
        return Operations::sendSetTCAcceptedDate3Request(sourceId, sourceDescription, countryCode, stub, env);
    });
}

bool VUKWOstrelWebServiceImpl::setUserSociety(const QString &society, const QString &projectId, VUKError *error)
{
    return performWithoutResult(
        kVUKWOstrelWebServiceOperationSetUserSocietyForProject, error, [&](auto &stub, auto &env) {
            return Operations::sendSetUserSocietyForProjectRequest(society, projectId, stub, env);
        });
}

bool VUKWOstrelWebServiceImpl::isTCAcceptedWithError(VUKError *error)
{
    // Runs through `perform<bool>` and not `performWithoutResult`, because the bool is the reply's
    // own value and not a sign that the call succeeded. A false may mean a plain no or a failed
    // call; `error` tells which.
    return perform<bool>(kVUKWOstrelWebServiceOperationTCAccepted, error, &Operations::sendTCAcceptedRequest);
}

bool VUKWOstrelWebServiceImpl::uploadBatchData(const QByteArray &data, std::int64_t batchId, VUKError *error)
{
    if (refuseEmptyUpload(kVUKWOstrelWebServiceOperationUploadBatchData, data.isEmpty(), error))
        return false;
    return perform<bool>(kVUKWOstrelWebServiceOperationUploadBatchData, error,
        [&](auto &stub, auto &env) { return Operations::sendUploadBatchDataRequest(data, batchId, stub, env); });
}

// Streams the upload from a device instead of holding it in a byte array. A device can fail in the
// middle of the transfer, so the outcome is decided by two things: the call's reply and the
// failure text kept by the source. The caller must keep the device alive and leave it alone until
// this returns.
bool VUKWOstrelWebServiceImpl::uploadBatchData(QIODevice &data, std::int64_t batchId, VUKError *error)
{
    // Shared ownership lets the send function hold the source too, while this method keeps its own
    // pointer to ask for the size before the call and for the failure after it.
    const auto source = std::make_shared<VUKWDeviceByteSource>(data);
    if (refuseEmptyUpload(kVUKWOstrelWebServiceOperationUploadBatchData, source->size() == 0, error))
        return false;
    // The call's error is collected locally first, so the caller's `error` is written once, after
    // the source has been asked whether reading failed.
    VUKError callError;
    const bool accepted = perform<bool>(kVUKWOstrelWebServiceOperationUploadBatchData, &callError,
        [&](auto &stub, auto &env) { return Operations::sendUploadBatchDataRequest(source, batchId, stub, env); });
    // The transfer was ended because the data could not be read whole: say
    // so, whatever the transport made of the broken-off exchange.
    if (!source->failure().empty()) {
        // The new error replaces the call's own, and the source's text becomes its failure reason.
        // False is returned even if `accepted` is true, because the service did not get the data
        // whole.
        callError = VUKWebServicesErrorWithCode(VUKWebServicesErrorCannotUploadBatchData);
        callError.setUserInfoValue(VUKError::LocalizedFailureReasonKey, QString::fromStdString(source->failure()));
        VUKSetError(error, callError);
        return false;
    }
    VUKSetError(error, callError);
    return accepted;
}

bool VUKWOstrelWebServiceImpl::uploadBatchStats(const QByteArray &data, std::int64_t batchId, VUKError *error)
{
    // The check comes before `perform`, so empty data is refused with the same error whether or
    // not a user is signed in or calls are cancelled.
    if (refuseEmptyUpload(kVUKWOstrelWebServiceOperationUploadBatchStats, data.isEmpty(), error))
        return false;
    return perform<bool>(kVUKWOstrelWebServiceOperationUploadBatchStats, error,
        [&](auto &stub, auto &env) { return Operations::sendUploadBatchStatsRequest(data, batchId, stub, env); });
}

QString VUKWOstrelWebServiceImpl::clientPolicyForServiceStub(const VUKWServiceStubCreation &stubCreation) const
{
    return stubCreation.serviceContext().ostrelPolicyPath();
}

VUKWStub VUKWOstrelWebServiceImpl::createStubWithEnvironment(
    VUKSoapEnvironment &env, const std::string &home, const VUKWServiceStubCreation &) const
{
    // `endpoint` must stay a named local: the pointer from `c_str()` is valid only while that
    // string lives, and the create function reads it in the next statement. An address that yields
    // no endpoint passes a null pointer.
    const std::optional<std::string> endpoint = endpointForServiceURL(m_serviceURL);
    return VUKWStub(axis2_stub_create_OstrelWebService(&env, home.c_str(), endpoint ? endpoint->c_str() : nullptr));
}

std::optional<std::string> VUKWOstrelWebServiceImpl::wsaActionForServiceStub(
    std::string_view operation, const VUKWServiceStubCreation &) const
{
    // An unknown name is turned away before the lookup, so `actionForOperation` is asked only
    // about names that `isOperation` accepts, and the caller gets nullopt for others.
    if (!Operations::isOperation(operation))
        return std::nullopt;
    return Operations::actionForOperation(operation);
}

std::optional<std::string> VUKWOstrelWebServiceImpl::soapActionForServiceStub(
    std::string_view operation, const VUKWServiceStubCreation &stubCreation) const
{
    // The SOAP action and the addressing action are the same string for this service. Taking one
    // from the other keeps them equal if the lookup changes.
    return wsaActionForServiceStub(operation, stubCreation);
}

bool VUKWOstrelWebServiceImpl::isIdempotentForServiceStub(
    std::string_view operation, const VUKWServiceStubCreation &) const
{
    return Operations::isIdempotent(operation);
}

// Builds a new address from the wanted parts instead of clearing the unwanted ones. With port 8443
// and path /a/b, the result keeps 8443 and has no path. Without an explicit port, `port()` gives
// -1, and setting -1 leaves the port unset, so the scheme's default applies.
QUrl VUKWOstrelWebServiceImpl::apiServiceURL() const
{
    QUrl url;
    url.setScheme(m_serviceURL.scheme());
    url.setUserInfo(m_serviceURL.userInfo());
    url.setHost(m_serviceURL.host());
    url.setPort(m_serviceURL.port());
    return url;
}

// Testing and creating under one lock keeps two threads from making two queues at the first call.
// The returned shared pointer keeps the queue alive for the caller even if `invalidate` takes it
// out of the member right afterwards.
std::shared_ptr<VUKWServiceOperationQueue> VUKWOstrelWebServiceImpl::serviceQueue()
{
    std::lock_guard lock(m_jsonMutex);
    if (!m_serviceQueue)
        m_serviceQueue = std::make_shared<VUKWServiceOperationQueue>();
    return m_serviceQueue;
}

std::shared_ptr<VUKWURLSession> VUKWOstrelWebServiceImpl::urlSession()
{
    std::lock_guard lock(m_jsonMutex);
    if (!m_urlSession) {
        VUKWURLSession::Configuration configuration;
        // Takes the certificate authority file from the session the SOAP transport shares, so both
        // paths use the same setting. It is read once, when the session is made; a later change
        // reaches JSON calls only after `invalidate` has led to a new session.
        configuration.certificateAuthorityFile
            = VUKWAXIS2HTTPTransportSession::sharedSession().testCertificateAuthorityFile();
        m_urlSession = VUKWURLSession::ephemeralSession(std::move(configuration));
    }
    return m_urlSession;
}

// Taking the queue and session out of their members under the lock means a later JSON call makes
// new ones. Calling this twice in a row is harmless: the second time both pointers are null and
// just the cancelling and the tidying of the retired lists are repeated.
void VUKWOstrelWebServiceImpl::invalidate()
{
    m_cancellation.invalidate();
    std::shared_ptr<VUKWServiceOperationQueue> queue;
    std::shared_ptr<VUKWURLSession> session;
    {
        // The lock is released before the queue and session are invalidated. Ending an operation
        // may lead back into the facade, and `urlSession` locks the same mutex, which is not
        // recursive, so holding it here could deadlock.
        std::lock_guard lock(m_jsonMutex);
        queue = std::exchange(m_serviceQueue, nullptr);
        session = std::exchange(m_urlSession, nullptr);
        // Those invalidated before that have ended are let go now.
        std::erase_if(m_retiredQueues, [](const auto &retired) { return retired->isIdle(); });
        // Pruning comes before the new entries are added, so it looks only at those retired
        // earlier. It also keeps the lists from growing with each `invalidate` over a long-lived
        // facade.
        std::erase_if(m_retiredSessions, [](const auto &retired) { return retired->hasEnded(); });
        if (queue)
            m_retiredQueues.push_back(queue);
        if (session)
            m_retiredSessions.push_back(session);
    }
    // The operations first: each ends cancelled, by its task's end when it
    // has one. Only then the session, so that no operation of the old queue
    // finds its session gone before it is cancelled.
    if (queue)
        queue->invalidate();
    if (session)
        session->invalidateAndCancel();
}

void VUKWOstrelWebServiceImpl::addOperation(const std::shared_ptr<VUKWServiceOperation> &operation)
{
    // The delegate must be set before the operation is queued, because the queue may start it on
    // another thread at once, and it then needs the facade for its token and task.
    operation->setDelegate(this);
    serviceQueue()->addOperation(operation);
}

// The token is the password of the stored credential, read at the moment of asking. An operation
// that is not executing, or one asking while nobody is signed in, gets a null string.
QString VUKWOstrelWebServiceImpl::operationNeedAccessToken(const VUKWServiceOperation &operation)
{
    const std::shared_ptr<const VUKWCredential> credential = m_credential.load();
    return credential && operation.isExecuting() ? credential->password() : QString();
}

std::shared_ptr<VUKWURLSessionTask> VUKWOstrelWebServiceImpl::operationDataTaskWithRequest(
    VUKWServiceOperation &operation, VUKWURLRequest request)
{
    // The local pointer keeps this session alive through the method, even if `invalidate` retires
    // it on another thread meanwhile. A null session yields a null task, which the operation has
    // to handle.
    const std::shared_ptr<VUKWURLSession> session = urlSession();
    if (!session)
        return nullptr;
    // Overwrites whatever idle timeout the request came with. The facade's value is read afresh
    // for each task, so a changed timeout applies from the next task on.
    request.idleTimeoutSeconds = VUKWAXIS2HTTPRequest::idleTimeoutSeconds(m_timeoutMilliseconds.load());
    // `shared_from_this` needs the operation to be owned by a shared pointer already;
    // `addOperation` takes one, so queued operations meet this.
    return session->dataTaskWithRequest(std::move(request), operation.shared_from_this());
}

namespace {

// Hands `completion` the result as its own type; a call without completion
// still runs.
template<class Result, class Completion>
typename VUKWServiceResultOperation<Result>::Completion resultCompletion(Completion completion)
{
    return [completion = std::move(completion)](std::optional<Result> result, const VUKError &error) {
        if (completion)
            completion(result, error);
    };
}

} // namespace

void VUKWOstrelWebServiceImpl::fetchAuthorizationFormURLWithCompletion(FetchAuthorizationFormURLCompletion completion)
{
    const auto operation = VUKWFetchAuthURLOperation::create(apiServiceURL());
    if (!operation) {
        // Without an operation the base class handles the call. The qualified name is needed: a
        // plain call would be dispatched virtually to this override again and recurse without end.
        // The other JSON methods fall back in the same way.
        VUKWOstrelWebService::fetchAuthorizationFormURLWithCompletion(std::move(completion));
        return;
    }
    // The completion is set before queueing, for the same reason as the delegate: the operation
    // may finish before `addOperation` returns. It is moved either here or into the fallback,
    // never both, since the fallback branch returns.
    operation->setCompletion(resultCompletion<VUKWAuthorizationForm>(std::move(completion)));
    addOperation(operation);
}

void VUKWOstrelWebServiceImpl::fetchUserCredentialUsingAuthorizationCode(
    const QString &authorizationCode, FetchUserCredentialCompletion completion)
{
    const auto operation = VUKWFetchUserCredentialOperation::create(apiServiceURL(), authorizationCode);
    if (!operation) {
        VUKWOstrelWebService::fetchUserCredentialUsingAuthorizationCode(authorizationCode, std::move(completion));
        return;
    }
    operation->setCompletion(resultCompletion<VUKURLCredential>(std::move(completion)));
    addOperation(operation);
}

void VUKWOstrelWebServiceImpl::logoutUserWithCompletion(LogoutCompletion completion)
{
    // Logging out hands the token to the operation at creation, so that token belongs to the user
    // signed in now, even if `setUserName` stores another credential before the operation runs.
    // The stored credential is not cleared here.
    const std::shared_ptr<const VUKWCredential> credential = m_credential.load();
    const auto operation
        = VUKWLogoutUserOperation::create(apiServiceURL(), credential ? credential->password() : QString());
    if (!operation) {
        VUKWOstrelWebService::logoutUserWithCompletion(std::move(completion));
        return;
    }
    // Not built with `resultCompletion`, because this completion takes a plain address and not an
    // optional. A missing result arrives as an empty `QUrl`, so the error has to be checked first.
    operation->setCompletion([completion = std::move(completion)](std::optional<QUrl> address, const VUKError &error) {
        if (completion)
            completion(address.value_or(QUrl()), error);
    });
    addOperation(operation);
}

void VUKWOstrelWebServiceImpl::getReviewFeedbackListWithCompletion(ReviewFeedbackListCompletion completion)
{
    const auto operation = VUKWFetchReviewFeedbacksOperation::create(apiServiceURL());
    if (!operation) {
        VUKWOstrelWebService::getReviewFeedbackListWithCompletion(std::move(completion));
        return;
    }
    operation->setCompletion(resultCompletion<QList<VUKWReviewFeedback>>(std::move(completion)));
    addOperation(operation);
}

void VUKWOstrelWebServiceImpl::receiveDetailsForReviewFeedback(
    const VUKWReviewFeedback &feedback, ReviewFeedbackDetailsCompletion completion)
{
    const auto operation = VUKWFetchReviewFeedbackDetailsOperation::create(apiServiceURL(), feedback);
    if (!operation) {
        VUKWOstrelWebService::receiveDetailsForReviewFeedback(feedback, std::move(completion));
        return;
    }
    operation->setCompletion(resultCompletion<VUKWReviewFeedback>(std::move(completion)));
    addOperation(operation);
}

void VUKWOstrelWebServiceImpl::acceptReviewFeedback(
    const VUKWReviewFeedback &feedback, AcceptReviewFeedbackCompletion completion)
{
    const auto operation = VUKWAcceptReviewFeedbackOperation::create(apiServiceURL(), feedback);
    if (!operation) {
        VUKWOstrelWebService::acceptReviewFeedback(feedback, std::move(completion));
        return;
    }
    // Accepting yields no value, which `std::monostate` stands for, so the result is dropped and
    // the completion gets the error alone; a null error means success.
    operation->setCompletion(
        [completion = std::move(completion)](std::optional<std::monostate>, const VUKError &error) {
            if (completion)
                completion(error);
        });
    addOperation(operation);
}
