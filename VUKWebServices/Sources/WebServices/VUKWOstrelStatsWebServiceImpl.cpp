/*
 * Runs each statistics call through one shared path: a public method names its operation and gives
 * perform a sender from the operations class, and perform hands back the sender's value or a
 * cleared one. The facade passes itself as data provider to the stub creation it makes, so it also
 * answers for the policy file, the stub, the action strings and idempotency. The address is fixed
 * at construction, the timeout is atomic and results live in locals, which lets calls overlap on
 * several threads.
 */
#include "VUKWOstrelStatsWebServiceImpl.h"

#include "VUKSoapOptions.h"
#include "VUKWOstrelStatsWebServiceOperations.h"
#include "VUKWServiceCall.h"
#include "VUKWServiceContext.h"
#include "VUKWServiceStubCreation.h"
#include "axis2_stub_OstrelStatsWebService.h"

using Operations = VUKWOstrelStatsWebServiceOperations;

VUKWOstrelStatsWebServiceImpl::VUKWOstrelStatsWebServiceImpl(QUrl serviceURL)
    : m_serviceURL(std::move(serviceURL)), m_timeoutMilliseconds(VUKSoapOptions::kDefaultTimeoutMilliseconds)
{
}

VUKWOstrelStatsWebServiceImpl::~VUKWOstrelStatsWebServiceImpl() = default;

// Fetches the cancel flag once and uses the same one for the early test and for the stub creation,
// so both look at the same state.
template<class Result>
Result VUKWOstrelStatsWebServiceImpl::perform(
    const char *operation, const std::function<Result(VUKSoapStub &stub, VUKSoapEnvironment &env)> &send) const
{
    // Value-initialized: false for a bool, 0 for a number, a null QString, an empty optional.
    // These are the cleared results the callers get.
    Result result{};
    const VUKSoapCancelFlag cancelFlag = m_cancellation.flag();
    if (cancelFlag->load())
        return result;
    // Read once, so a timeout set on another thread meanwhile applies to later calls and not to
    // part of this one.
    const std::int64_t timeout = m_timeoutMilliseconds.load();
    // A factory and not a ready object, because a stub creation needs the context that the call
    // path hands in. It captures locals by reference, so it must not be kept beyond this call.
    const auto makeStubCreation = [&](const VUKWServiceContext &context) {
        auto stubCreation = std::make_unique<VUKWServiceStubCreation>(context, *this);
        stubCreation->setRequiresSecureTransport(true);
        stubCreation->setTimeoutMilliseconds(timeout);
        stubCreation->setCancelFlag(cancelFlag);
        return stubCreation;
    };
    // The lambda writes into this frame's result, so the operation has to be finished when the
    // call returns; an asynchronous form would need shared storage.
    const bool ran = VUKWServiceCall::performServiceOperationSynchronously(
        operation, makeStubCreation, [&](VUKSoapStub &stub, VUKSoapEnvironment &env) { result = send(stub, env); });
    // When the call path reports that nothing ran, a new cleared value is returned and result is
    // ignored.
    return ran ? result : Result{};
}

// The name is used twice: the call path gets it, and sendTextRequest picks the message types by
// it. A name outside the nine text operations gives a null text.
QString VUKWOstrelStatsWebServiceImpl::performText(const char *operation) const
{
    return perform<QString>(operation,
        [&](VUKSoapStub &stub, VUKSoapEnvironment &env) { return Operations::sendTextRequest(operation, stub, env); });
}

QString VUKWOstrelStatsWebServiceImpl::liveWsUrl()
{
    return performText(kVUKWOstrelStatsWebServiceOperationGetLiveWsUrl);
}

QString VUKWOstrelStatsWebServiceImpl::stagingWsUrl()
{
    return performText(kVUKWOstrelStatsWebServiceOperationGetStagingWsUrl);
}

QString VUKWOstrelStatsWebServiceImpl::version()
{
    return performText(kVUKWOstrelStatsWebServiceOperationGetVersion);
}

QString VUKWOstrelStatsWebServiceImpl::requiredVersion()
{
    return performText(kVUKWOstrelStatsWebServiceOperationGetRequiredVersion);
}

QString VUKWOstrelStatsWebServiceImpl::stagingUpdateUrl()
{
    return performText(kVUKWOstrelStatsWebServiceOperationGetStagingUpdateUrl);
}

QString VUKWOstrelStatsWebServiceImpl::vendorUpdateUrl()
{
    return performText(kVUKWOstrelStatsWebServiceOperationGetVendorUpdateUrl);
}

QString VUKWOstrelStatsWebServiceImpl::liveUpdateUrl()
{
    return performText(kVUKWOstrelStatsWebServiceOperationGetLiveUpdateUrl);
}

QString VUKWOstrelStatsWebServiceImpl::vendorNewsUrl()
{
    return performText(kVUKWOstrelStatsWebServiceOperationGetVendorNewsUrl);
}

QString VUKWOstrelStatsWebServiceImpl::statsFolder()
{
    return performText(kVUKWOstrelStatsWebServiceOperationGetStatsFolder);
}

std::optional<QList<VUKWLocalizedStrings>> VUKWOstrelStatsWebServiceImpl::localizedStringsWithLocalizedCode(
    const QString &localizedCode, const QString &productCode, const QString &featureCode)
{
    return perform<std::optional<QList<VUKWLocalizedStrings>>>(
        kVUKWOstrelStatsWebServiceOperationGetLocalizedStrings, [&](auto &stub, auto &env) {
            return Operations::sendGetLocalizedStringsRequest(localizedCode, productCode, featureCode, stub, env);
        });
}

std::optional<QList<VUKWQuorvikLinkURL>> VUKWOstrelStatsWebServiceImpl::quorvikLinkURLs()
{
    // This sender takes just the stub and the environment, so its address fits perform's function
    // type without a lambda.
    return perform<std::optional<QList<VUKWQuorvikLinkURL>>>(
        kVUKWOstrelStatsWebServiceOperationGetQuorvikLinkURLs, &Operations::sendGetQuorvikLinkURLsRequest);
}

std::optional<QList<VUKWReviewOption>> VUKWOstrelStatsWebServiceImpl::reviewOptionsForProject(const QString &projectId)
{
    return perform<std::optional<QList<VUKWReviewOption>>>(kVUKWOstrelStatsWebServiceOperationGetReviewOptions,
        [&](auto &stub, auto &env) { return Operations::sendGetReviewOptionsRequest(projectId, stub, env); });
}

std::optional<VUKWUserVoteInfo> VUKWOstrelStatsWebServiceImpl::userVoteInfoForId(const QString &guid)
{
    return perform<std::optional<VUKWUserVoteInfo>>(kVUKWOstrelStatsWebServiceOperationGetUserVoteInfo,
        [&](auto &stub, auto &env) { return Operations::sendGetUserVoteInfoRequest(guid, stub, env); });
}

std::optional<VUKWUserInfo> VUKWOstrelStatsWebServiceImpl::userInfoForId(const QString &guid, bool isArbiter)
{
    return perform<std::optional<VUKWUserInfo>>(kVUKWOstrelStatsWebServiceOperationGetUserInfo,
        [&](auto &stub, auto &env) { return Operations::sendGetUserInfoRequest(guid, isArbiter, stub, env); });
}

std::optional<VUKWUserInfo> VUKWOstrelStatsWebServiceImpl::userInfoRecentForId(const QString &guid, bool isArbiter)
{
    return perform<std::optional<VUKWUserInfo>>(kVUKWOstrelStatsWebServiceOperationGetUserInfoRecent,
        [&](auto &stub, auto &env) { return Operations::sendGetUserInfoRecentRequest(guid, isArbiter, stub, env); });
}

bool VUKWOstrelStatsWebServiceImpl::doesUserQualifyAsArbitratorForId(const QString &guid)
{
    return perform<bool>(kVUKWOstrelStatsWebServiceOperationDoesUserQualifyAsArbitrator,
        [&](auto &stub, auto &env) { return Operations::sendDoesUserQualifyAsArbitratorRequest(guid, stub, env); });
}

qint64 VUKWOstrelStatsWebServiceImpl::activityBadgeThreshold()
{
    return perform<qint64>(kVUKWOstrelStatsWebServiceOperationGetActivityBadgeThreshold,
        &Operations::sendGetActivityBadgeThresholdRequest);
}

void VUKWOstrelStatsWebServiceImpl::setUserRole(std::int32_t role, const QString &guid)
{
    // perform needs a result type it can value-initialize, which void is not, so a bool stands in
    // and is dropped.
    perform<bool>(kVUKWOstrelStatsWebServiceOperationSetUserRole, [&](auto &stub, auto &env) {
        Operations::sendSetUserRoleRequest(guid, role, stub, env);
        return true;
    });
}

bool VUKWOstrelStatsWebServiceImpl::submitUserVoteForId(const QString &guid, qint64 optionId, qint64 voteCount)
{
    return perform<bool>(kVUKWOstrelStatsWebServiceOperationSubmitUserVote, [&](auto &stub, auto &env) {
        return Operations::sendSubmitUserVoteRequest(guid, optionId, voteCount, stub, env);
    });
}

bool VUKWOstrelStatsWebServiceImpl::submitReviewForUserId(
    const QString &userId, std::int64_t batchId, const QList<VUKWReviewResponse> &reviewResponses)
{
    // A refused review needs no engine state at all.
    if (!Operations::reviewResponsesFit(reviewResponses))
        return false;
    return perform<bool>(kVUKWOstrelWebServiceOperationSubmitReview, [&](auto &stub, auto &env) {
        return Operations::sendSubmitReviewRequest(userId, batchId, reviewResponses, stub, env);
    });
}

QString VUKWOstrelStatsWebServiceImpl::clientPolicyForServiceStub(const VUKWServiceStubCreation &stubCreation) const
{
    return stubCreation.serviceContext().ostrelStatsPolicyPath();
}

VUKWStub VUKWOstrelStatsWebServiceImpl::createStubWithEnvironment(
    VUKSoapEnvironment &env, const std::string &home, const VUKWServiceStubCreation &) const
{
    // Kept in a local because the pointer from c_str() must stay good during the create call. No
    // value becomes a null endpoint.
    const std::optional<std::string> endpoint = endpointForServiceURL(m_serviceURL);
    return VUKWStub(
        axis2_stub_create_OstrelStatsWebService(&env, home.c_str(), endpoint ? endpoint->c_str() : nullptr));
}

std::optional<std::string> VUKWOstrelStatsWebServiceImpl::wsaActionForServiceStub(
    std::string_view operation, const VUKWServiceStubCreation &) const
{
    // The test is needed because actionForOperation would build an action from whatever text it is
    // given.
    if (!Operations::isOperation(operation))
        return std::nullopt;
    return Operations::actionForOperation(operation);
}

std::optional<std::string> VUKWOstrelStatsWebServiceImpl::soapActionForServiceStub(
    std::string_view operation, const VUKWServiceStubCreation &stubCreation) const
{
    // Both action headers carry one string; taking it from the other method keeps them equal.
    return wsaActionForServiceStub(operation, stubCreation);
}

// The answer depends on the name alone: neither the stub creation nor the request's content plays
// a part.
bool VUKWOstrelStatsWebServiceImpl::isIdempotentForServiceStub(
    std::string_view operation, const VUKWServiceStubCreation &) const
{
    return Operations::isIdempotent(operation);
}
