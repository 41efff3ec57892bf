#pragma once

#include "VUKWCallCancellation.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWServiceStubCreationDataProvider.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class VUKSoapStub;

// The statistics facade the library makes. Each method runs one call of the
// one call path (VUKWServiceCall) with a plain stub creation (no user, only
// the "addressing" module), requiring an https or loopback address, and
// keeps its result in its own locals: the facade holds nothing between
// calls but its address and timeout, so any methods may run on several
// threads at once.
//
// As the stubs' data provider it names the statistics service's policy file
// and action strings and makes the service's stub for its address.
class VUKWOstrelStatsWebServiceImpl : public VUKWOstrelStatsWebService, public VUKWServiceStubCreationDataProvider {
public:
    explicit VUKWOstrelStatsWebServiceImpl(QUrl serviceURL);
    ~VUKWOstrelStatsWebServiceImpl() override;

    QUrl serviceURL() const override { return m_serviceURL; }
    void invalidate() override { m_cancellation.invalidate(); }
    void cancelCalls() override { m_cancellation.cancel(); }
    void resumeCalls() override { m_cancellation.rearm(); }

    // How long a call may wait for the service without a byte moving (60 s
    // unless set; the transport counts whole seconds from 1000 ms).
    std::int64_t timeoutMilliseconds() const { return m_timeoutMilliseconds.load(); }
    void setTimeoutMilliseconds(std::int64_t milliseconds) { m_timeoutMilliseconds.store(milliseconds); }

    QString liveWsUrl() override;
    QString stagingWsUrl() override;
    QString version() override;
    QString requiredVersion() override;
    QString stagingUpdateUrl() override;
    QString vendorUpdateUrl() override;
    QString liveUpdateUrl() override;
    QString vendorNewsUrl() override;
    QString statsFolder() override;
    std::optional<QList<VUKWLocalizedStrings>> localizedStringsWithLocalizedCode(
        const QString &localizedCode, const QString &productCode, const QString &featureCode) override;
    std::optional<QList<VUKWQuorvikLinkURL>> quorvikLinkURLs() override;
    std::optional<QList<VUKWReviewOption>> reviewOptionsForProject(const QString &projectId) override;
    std::optional<VUKWUserVoteInfo> userVoteInfoForId(const QString &guid) override;
    std::optional<VUKWUserInfo> userInfoForId(const QString &guid, bool isArbiter) override;
    std::optional<VUKWUserInfo> userInfoRecentForId(const QString &guid, bool isArbiter) override;
    bool doesUserQualifyAsArbitratorForId(const QString &guid) override;
    qint64 activityBadgeThreshold() override;
    void setUserRole(std::int32_t role, const QString &guid) override;
    bool submitUserVoteForId(const QString &guid, qint64 optionId, qint64 voteCount) override;
    bool submitReviewForUserId(
        const QString &userId, std::int64_t batchId, const QList<VUKWReviewResponse> &reviewResponses) override;

    // The stubs' data provider.
    QString clientPolicyForServiceStub(const VUKWServiceStubCreation &stubCreation) const override;
    // A statistics stub for the service's address; with an empty address, or
    // one without a host, for the service's built-in production address.
    VUKWStub createStubWithEnvironment(
        VUKSoapEnvironment &env, const std::string &home, const VUKWServiceStubCreation &stubCreation) const override;
    std::optional<std::string> wsaActionForServiceStub(
        std::string_view operation, const VUKWServiceStubCreation &stubCreation) const override;
    std::optional<std::string> soapActionForServiceStub(
        std::string_view operation, const VUKWServiceStubCreation &stubCreation) const override;
    bool isIdempotentForServiceStub(
        std::string_view operation, const VUKWServiceStubCreation &stubCreation) const override;

private:
    // One SOAP call of `operation` on the call path; the result of `send`,
    // or the cleared result when nothing could be sent.
    template<class Result>
    Result perform(
        const char *operation, const std::function<Result(VUKSoapStub &stub, VUKSoapEnvironment &env)> &send) const;
    QString performText(const char *operation) const;

    const QUrl m_serviceURL;
    std::atomic<std::int64_t> m_timeoutMilliseconds;
    // The cancel flag of every call.
    VUKWCallCancellation m_cancellation;
};
