#pragma once

#include "VUKWLocalizedStrings.h"
#include "VUKWOstrelStatsWebServiceOperationNames.h"
#include "VUKWQuorvikLinkURL.h"
#include "VUKWReviewOption.h"
#include "VUKWReviewResponse.h"
#include "VUKWUserInfo.h"
#include "VUKWUserVoteInfo.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class VUKSoapEnvironment;
class VUKSoapStub;

// The 20 statistics operations the client sends, each as its request writer
// (`send<Op>Request`): build the request message from the arguments, send it
// through the operation's wrapper on the call's stub, read the response into
// the result, free both messages. The statistics service reports no errors:
// a call that got no response (a fault, a transport failure, an unreadable
// reply) or could not be made returns its cleared result (null, none, 0,
// false).
//
// Requests: a null text leaves its field out; a user is named by the GUID
// of its id text, and a null or empty id sends nothing; 32-bit fields keep
// the low 32 bits of wider numbers; a role number outside the role table
// is sent as an empty element. Reading: texts from UTF-8 (null when absent,
// empty or not UTF-8), lists in the response's order, numbers widened with
// their sign, dates through VUKWUtils.
class VUKWOstrelStatsWebServiceOperations {
public:
    // The operations, in the order of the facade's methods.
    static constexpr std::array<std::string_view, 20> kOperations = {kVUKWOstrelStatsWebServiceOperationGetLiveWsUrl,
        kVUKWOstrelStatsWebServiceOperationGetStagingWsUrl, kVUKWOstrelStatsWebServiceOperationGetVersion,
        kVUKWOstrelStatsWebServiceOperationGetRequiredVersion, kVUKWOstrelStatsWebServiceOperationGetStagingUpdateUrl,
        kVUKWOstrelStatsWebServiceOperationGetVendorUpdateUrl, kVUKWOstrelStatsWebServiceOperationGetLiveUpdateUrl,
        kVUKWOstrelStatsWebServiceOperationGetVendorNewsUrl, kVUKWOstrelStatsWebServiceOperationGetStatsFolder,
        kVUKWOstrelStatsWebServiceOperationGetLocalizedStrings, kVUKWOstrelStatsWebServiceOperationGetQuorvikLinkURLs,
        kVUKWOstrelStatsWebServiceOperationGetReviewOptions, kVUKWOstrelStatsWebServiceOperationGetUserVoteInfo,
        kVUKWOstrelStatsWebServiceOperationGetUserInfo, kVUKWOstrelStatsWebServiceOperationGetUserInfoRecent,
        kVUKWOstrelStatsWebServiceOperationDoesUserQualifyAsArbitrator,
        kVUKWOstrelStatsWebServiceOperationGetActivityBadgeThreshold, kVUKWOstrelStatsWebServiceOperationSetUserRole,
        kVUKWOstrelStatsWebServiceOperationSubmitUserVote, kVUKWOstrelWebServiceOperationSubmitReview};

    // The operations that only ask, whose request the transport may send
    // twice (see VUKWOstrelWebServiceOperations::kIdempotentOperations): all
    // but the role, the vote and the review, which the service stores.
    static constexpr std::array<std::string_view, 17> kIdempotentOperations = {
        kVUKWOstrelStatsWebServiceOperationGetLiveWsUrl, kVUKWOstrelStatsWebServiceOperationGetStagingWsUrl,
        kVUKWOstrelStatsWebServiceOperationGetVersion, kVUKWOstrelStatsWebServiceOperationGetRequiredVersion,
        kVUKWOstrelStatsWebServiceOperationGetStagingUpdateUrl, kVUKWOstrelStatsWebServiceOperationGetVendorUpdateUrl,
        kVUKWOstrelStatsWebServiceOperationGetLiveUpdateUrl, kVUKWOstrelStatsWebServiceOperationGetVendorNewsUrl,
        kVUKWOstrelStatsWebServiceOperationGetStatsFolder, kVUKWOstrelStatsWebServiceOperationGetLocalizedStrings,
        kVUKWOstrelStatsWebServiceOperationGetQuorvikLinkURLs, kVUKWOstrelStatsWebServiceOperationGetReviewOptions,
        kVUKWOstrelStatsWebServiceOperationGetUserVoteInfo, kVUKWOstrelStatsWebServiceOperationGetUserInfo,
        kVUKWOstrelStatsWebServiceOperationGetUserInfoRecent,
        kVUKWOstrelStatsWebServiceOperationDoesUserQualifyAsArbitrator,
        kVUKWOstrelStatsWebServiceOperationGetActivityBadgeThreshold};

    static bool isOperation(std::string_view operation);
    static bool isIdempotent(std::string_view operation);
    // "http://localhost/OstrelStatsService/<operation>": the SOAP action and
    // the addressing action of every statistics operation.
    static std::string actionForOperation(std::string_view operation);

    // The nine texts: one operation each, without arguments.
    static QString sendTextRequest(std::string_view operation, VUKSoapStub &stub, VUKSoapEnvironment &env);
    // None when the answer holds no list (or on failure); an item without
    // text or code has a null one.
    static std::optional<QList<VUKWLocalizedStrings>> sendGetLocalizedStringsRequest(const QString &languageCode,
        const QString &productCode, const QString &featureCode, VUKSoapStub &stub, VUKSoapEnvironment &env);
    // Empty for an answer without the list; an item without a name gets a
    // fresh UUID name.
    static std::optional<QList<VUKWQuorvikLinkURL>> sendGetQuorvikLinkURLsRequest(
        VUKSoapStub &stub, VUKSoapEnvironment &env);
    static std::optional<QList<VUKWReviewOption>> sendGetReviewOptionsRequest(
        const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static std::optional<VUKWUserVoteInfo> sendGetUserVoteInfoRequest(
        const QString &userId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static std::optional<VUKWUserInfo> sendGetUserInfoRequest(
        const QString &userId, bool arbiter, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static std::optional<VUKWUserInfo> sendGetUserInfoRecentRequest(
        const QString &userId, bool arbiter, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static bool sendDoesUserQualifyAsArbitratorRequest(
        const QString &userId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static qint64 sendGetActivityBadgeThresholdRequest(VUKSoapStub &stub, VUKSoapEnvironment &env);
    // 0 "None", 1 "Keyer", 2 "Reviewer".
    static void sendSetUserRoleRequest(
        const QString &userId, std::int32_t role, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static bool sendSubmitUserVoteRequest(
        const QString &userId, qint64 optionId, qint64 voteCount, VUKSoapStub &stub, VUKSoapEnvironment &env);
    // True when the service answered true. A response whose option id does
    // not fit the service's 16 bits is refused: nothing is sent.
    static bool sendSubmitReviewRequest(const QString &userId, std::int64_t batchId,
        const QList<VUKWReviewResponse> &reviewResponses, VUKSoapStub &stub, VUKSoapEnvironment &env);

    // Whether every answer's option id fits the service's signed 16 bits.
    static bool reviewResponsesFit(const QList<VUKWReviewResponse> &reviewResponses);
};
