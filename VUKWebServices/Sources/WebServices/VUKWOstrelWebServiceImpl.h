#pragma once

#include "VUKWCallCancellation.h"
#include "VUKWOstrelWebService.h"
#include "VUKWReply.h"
#include "VUKWServiceOperationDelegate.h"
#include "VUKWServiceStubCreationDataProvider.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class VUKSoapStub;
class VUKWCredential;
class VUKWServiceOperationQueue;
class VUKWURLSession;

// The keying facade the library makes. Each SOAP method runs one call of the
// one call path (VUKWServiceCall) with the stub creation of the keying
// service and the credential of that moment, and keeps its result in its own
// locals: the facade holds no result between calls, so any methods may run
// on several threads at once. The credential is swapped atomically.
//
// As the stubs' data provider it names the keying service's policy file and
// action strings and makes the service's stub for its address.
//
// The JSON calls run as operations (VUKWServiceOperation) on a private queue,
// their requests carried by a session of their own (VUKWURLSession, one
// transfer thread) at `apiServiceURL`; the facade is the operations'
// delegate: it hands out the token and makes their tasks. Queue and session
// are made at the first JSON call, under a lock, and again after
// `invalidate`. Destroying the facade invalidates it and waits for its
// queues and transfer threads to end: never destroy it from one of its
// completions.
class VUKWOstrelWebServiceImpl : public VUKWOstrelWebService,
                                 public VUKWServiceStubCreationDataProvider,
                                 public VUKWServiceOperationDelegate {
public:
    explicit VUKWOstrelWebServiceImpl(QUrl serviceURL);
    ~VUKWOstrelWebServiceImpl() override;

    QUrl serviceURL() const override { return m_serviceURL; }
    void setUserName(const QString &userName, const QString &password) override;
    QString userName() const override;
    // The signed-in user's credential, or null.
    std::shared_ptr<const VUKWCredential> credential() const { return m_credential.load(); }

    // How long a call may wait for the service without a byte moving (60 s
    // unless set; the transport counts whole seconds from 1000 ms).
    std::int64_t timeoutMilliseconds() const { return m_timeoutMilliseconds.load(); }
    void setTimeoutMilliseconds(std::int64_t milliseconds) { m_timeoutMilliseconds.store(milliseconds); }

    QString userGuidWithError(VUKError *error = nullptr) override;
    qint64 cancelBatchWithId(std::int64_t batchId, std::int32_t batchReason, const QString &reasonString,
        VUKError *error = nullptr) override;
    qint64 completeBatchWithId(std::int64_t batchId, VUKError *error = nullptr) override;
    QByteArray downloadDataFileForBatchWithId(
        std::int64_t batchId, const QString &fileName, VUKError *error = nullptr) override;
    bool downloadDataFileForBatchWithId(
        std::int64_t batchId, const QString &fileName, QIODevice &into, VUKError *error = nullptr) override;
    QByteArray downloadDictionary(const QString &name, const QString &version, VUKError *error = nullptr) override;
    QByteArray downloadFileFromConfigFolder(
        const QString &fileName, const QString &projectId, VUKError *error = nullptr) override;
    std::optional<QList<VUKWProjectRecord>> availableProjectsForLanguage(
        const QString &language, VUKError *error = nullptr) override;
    std::optional<VUKWBatchRecord> batchForProjectId(
        const QString &projectId, std::uint32_t operationKey, VUKError *error = nullptr) override;
    std::optional<QList<VUKWCancelBatchRecord>> cancelledBatchesForOperationKey(
        std::uint32_t operationKey, VUKError *error = nullptr) override;
    std::optional<QStringList> configFilenameListForProjectId(
        const QString &projectId, VUKError *error = nullptr) override;
    QString configVersion(const QString &projectId, VUKError *error = nullptr) override;
    QString countryCodeWithError(VUKError *error = nullptr) override;
    std::optional<QStringList> imageFileListForBatchWithId(std::int64_t batchId, VUKError *error = nullptr) override;
    QByteArray initialVectorWithError(VUKError *error = nullptr) override;
    qint64 maxBatchesAllowedWithError(VUKError *error = nullptr) override;
    std::optional<QStringList> societyListForProject(const QString &projectId, VUKError *error = nullptr) override;
    std::optional<VUKWBatchRecord> specificBatchWithId(std::int64_t batchId, VUKError *error = nullptr) override;
    std::optional<VUKWStartNowBatchRecord> startNowBatchWithError(VUKError *error = nullptr) override;
    QByteArray symKeyWithError(VUKError *error = nullptr) override;
    std::int32_t userRoleWithId(const QString &guid, VUKError *error = nullptr) override;
    bool logQVVersionForBatchId(std::int64_t batchId, const QString &version, VUKError *error = nullptr) override;
    bool rejectBatchWithId(
        std::int64_t batchId, std::int32_t rejectionType, qint64 duration, VUKError *error = nullptr) override;
    bool setCountryCode(const QString &countryCode, VUKError *error = nullptr) override;
    bool setTCAcceptedDate3(std::int64_t sourceId, const QString &sourceDescription, const QString &countryCode,
        VUKError *error = nullptr) override;
    bool setUserSociety(const QString &society, const QString &projectId, VUKError *error = nullptr) override;
    bool isTCAcceptedWithError(VUKError *error = nullptr) override;
    bool uploadBatchData(const QByteArray &data, std::int64_t batchId, VUKError *error = nullptr) override;
    bool uploadBatchData(QIODevice &data, std::int64_t batchId, VUKError *error = nullptr) override;
    bool uploadBatchStats(const QByteArray &data, std::int64_t batchId, VUKError *error = nullptr) override;

    void invalidate() override;
    void cancelCalls() override { m_cancellation.cancel(); }
    void resumeCalls() override { m_cancellation.rearm(); }
    void fetchAuthorizationFormURLWithCompletion(FetchAuthorizationFormURLCompletion completion) override;
    void fetchUserCredentialUsingAuthorizationCode(
        const QString &authorizationCode, FetchUserCredentialCompletion completion) override;
    void logoutUserWithCompletion(LogoutCompletion completion) override;
    void getReviewFeedbackListWithCompletion(ReviewFeedbackListCompletion completion) override;
    void receiveDetailsForReviewFeedback(
        const VUKWReviewFeedback &feedback, ReviewFeedbackDetailsCompletion completion) override;
    void acceptReviewFeedback(const VUKWReviewFeedback &feedback, AcceptReviewFeedbackCompletion completion) override;

    // The address of the JSON API: the scheme, user information, host and
    // port of `serviceURL`, without its path, query and fragment.
    QUrl apiServiceURL() const;
    // Runs `operation` on the facade's queue, the facade as its delegate.
    void addOperation(const std::shared_ptr<VUKWServiceOperation> &operation);

    // The operations' delegate: the signed-in user's token while the
    // operation executes; a task of the facade's session with the facade's
    // timeout.
    QString operationNeedAccessToken(const VUKWServiceOperation &operation) override;
    std::shared_ptr<VUKWURLSessionTask> operationDataTaskWithRequest(
        VUKWServiceOperation &operation, VUKWURLRequest request) override;

    // The stubs' data provider.
    QString clientPolicyForServiceStub(const VUKWServiceStubCreation &stubCreation) const override;
    // A keying stub for the service's address; with an empty address, or one
    // without a host, for the service's built-in production address.
    VUKWStub createStubWithEnvironment(
        VUKSoapEnvironment &env, const std::string &home, const VUKWServiceStubCreation &stubCreation) const override;
    std::optional<std::string> wsaActionForServiceStub(
        std::string_view operation, const VUKWServiceStubCreation &stubCreation) const override;
    std::optional<std::string> soapActionForServiceStub(
        std::string_view operation, const VUKWServiceStubCreation &stubCreation) const override;
    bool isIdempotentForServiceStub(
        std::string_view operation, const VUKWServiceStubCreation &stubCreation) const override;

private:
    template<class Result> using Send = std::function<VUKWReply<Result>(VUKSoapStub &stub, VUKSoapEnvironment &env)>;

    // One SOAP call of `operation` on the call path: the credential of this
    // moment (none: nothing is sent), the keying stub creation, the call's
    // timeout and cancel flag (raised: nothing is sent). A call that sends nothing fails with Unknown (or the
    // operation's code for it); the error, or none, goes to `error`.
    template<class Result> Result perform(const char *operation, VUKError *error, const Send<Result> &send) const;
    bool performWithoutResult(const char *operation, VUKError *error,
        const std::function<VUKError(VUKSoapStub &stub, VUKSoapEnvironment &env)> &send) const;
    bool refuseEmptyUpload(const char *operation, bool empty, VUKError *error) const;

    std::shared_ptr<VUKWServiceOperationQueue> serviceQueue();
    std::shared_ptr<VUKWURLSession> urlSession();

    const QUrl m_serviceURL;
    std::atomic<std::shared_ptr<const VUKWCredential>> m_credential;
    std::atomic<std::int64_t> m_timeoutMilliseconds;
    // The cancel flag of every SOAP call.
    VUKWCallCancellation m_cancellation;

    // The JSON calls' members, under the lock.
    mutable std::mutex m_jsonMutex;
    std::shared_ptr<VUKWServiceOperationQueue> m_serviceQueue;
    std::shared_ptr<VUKWURLSession> m_urlSession;
    // Invalidated ones, kept until they have ended.
    std::vector<std::shared_ptr<VUKWServiceOperationQueue>> m_retiredQueues;
    std::vector<std::shared_ptr<VUKWURLSession>> m_retiredSessions;
};
