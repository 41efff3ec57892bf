#pragma once

#include "VUKWOstrelWebService.h"
#include "VUKWReply.h"
#include "VUKWServiceStubCreationDataProvider.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class VUKSoapStub;
class VUKWCredential;

// The keying facade the library makes. Each SOAP method runs one call of the
// one call path (VUKWServiceCall) with the stub creation of the keying
// service and the credential of that moment, and keeps its result in its own
// locals: the facade holds no result between calls, so any methods may run
// on several threads at once. The credential is swapped atomically.
//
// As the stubs' data provider it names the keying service's policy file and
// action strings and makes the service's stub for its address.
class VUKWOstrelWebServiceImpl : public VUKWOstrelWebService, public VUKWServiceStubCreationDataProvider {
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
    bool uploadBatchStats(const QByteArray &data, std::int64_t batchId, VUKError *error = nullptr) override;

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

private:
    template<class Result> using Send = std::function<VUKWReply<Result>(VUKSoapStub &stub, VUKSoapEnvironment &env)>;

    // One SOAP call of `operation` on the call path: the credential of this
    // moment (none: nothing is sent), the keying stub creation, the call's
    // timeout. A call that sends nothing fails with Unknown (or the
    // operation's code for it); the error, or none, goes to `error`.
    template<class Result> Result perform(const char *operation, VUKError *error, const Send<Result> &send) const;
    bool performWithoutResult(const char *operation, VUKError *error,
        const std::function<VUKError(VUKSoapStub &stub, VUKSoapEnvironment &env)> &send) const;
    bool refuseEmptyUpload(const char *operation, const QByteArray &data, VUKError *error) const;

    const QUrl m_serviceURL;
    std::atomic<std::shared_ptr<const VUKWCredential>> m_credential;
    std::atomic<std::int64_t> m_timeoutMilliseconds;
};
