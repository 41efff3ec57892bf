/*
 * Turns the facade's values into generated request messages, sends them and turns the responses
 * back into values. Each sender gives performStats two small functions, one that fills the request
 * and one that reads the response, while StatsMessages supplies the generated functions that
 * create, send and free the messages. A failure at any step becomes a value-initialized result,
 * with no reason given. Stub and environment are borrowed from the caller, and nothing is kept
 * between calls.
 */
#include "VUKWOstrelStatsWebServiceOperations.h"

#include "OstrelStatsWebServiceMessageTypes.h"
#include "OstrelWebServiceMessageTypes.h"
#include "VUKSoapStub.h"
#include "VUKWMessageValues.h"
#include "VUKWOwnedMessage.h"
#include "VUKWUtils.h"
#include "VUKW_axis2_stub_OstrelStatsWebService.h"
#include "adb_guid.h"

#include <algorithm>
#include <limits>

namespace {

using VUKWMessageValues::setText;
using VUKWMessageValues::succeeded;
using VUKWMessageValues::text;

// Ends in a slash because actionForOperation appends the bare name: for GetVersion the action ends
// in OstrelStatsService/GetVersion. It goes into action strings only; the endpoint comes from the
// facade.
constexpr std::string_view kStatsActionPrefix = "http://localhost/OstrelStatsService/";

// The message functions of each operation, found by its request type.
template<class Request> struct StatsMessages;

// Op is pasted into the generated names: GetVersion gives adb_GetVersion_t,
// adb_GetVersionResponse_t, adb_GetVersion_create and the stub function that ends in _GetVersion.
// Because the members are compile-time function pointers, a misspelt operation fails to build. The
// closing semicolon is left to each use.
#define VUKW_STATISTICS_MESSAGES(Op)                                                                                   \
    template<> struct StatsMessages<adb_##Op##_t> {                                                                    \
        using Response = adb_##Op##Response_t;                                                                         \
        static constexpr auto create = &adb_##Op##_create;                                                             \
        static constexpr auto send = &VUKW_axis2_stub_op_OstrelStatsWebService_##Op;                                   \
        static constexpr auto freeRequest = &adb_##Op##_free;                                                          \
        static constexpr auto freeResponse = &adb_##Op##Response_free;                                                 \
    }

// Each request type given to performStats needs a line here; without one it meets only the
// undefined primary template and does not compile.
VUKW_STATISTICS_MESSAGES(GetLiveWsUrl);
VUKW_STATISTICS_MESSAGES(GetStagingWsUrl);
VUKW_STATISTICS_MESSAGES(GetVersion);
VUKW_STATISTICS_MESSAGES(GetRequiredVersion);
VUKW_STATISTICS_MESSAGES(GetStagingUpdateUrl);
VUKW_STATISTICS_MESSAGES(GetVendorUpdateUrl);
VUKW_STATISTICS_MESSAGES(GetLiveUpdateUrl);
VUKW_STATISTICS_MESSAGES(GetVendorNewsUrl);
VUKW_STATISTICS_MESSAGES(GetStatsFolder);
VUKW_STATISTICS_MESSAGES(GetLocalizedStrings);
VUKW_STATISTICS_MESSAGES(GetQuorvikLinkURLs);
VUKW_STATISTICS_MESSAGES(GetReviewOptions);
VUKW_STATISTICS_MESSAGES(GetUserVoteInfo);
VUKW_STATISTICS_MESSAGES(GetUserInfo);
VUKW_STATISTICS_MESSAGES(GetUserInfoRecent);
VUKW_STATISTICS_MESSAGES(DoesUserQualifyAsArbitrator);
VUKW_STATISTICS_MESSAGES(GetActivityBadgeThreshold);
VUKW_STATISTICS_MESSAGES(SetUserRole);
VUKW_STATISTICS_MESSAGES(SubmitUserVote);
// Its name constant has the keying prefix, but the message goes out through the statistics stub
// like the others, so it belongs in this table.
VUKW_STATISTICS_MESSAGES(SubmitReview);

#undef VUKW_STATISTICS_MESSAGES

// One operation's exchange: the request made by `fill` on a fresh message
// (no request, no call), the response read by `read`, both messages freed.
// Without a response the result stays cleared: whatever fault the reply
// held, the statistics facade reports nothing.
template<class Request, class Result, class Fill, class Read>
Result performStats(VUKSoapStub &stub, VUKSoapEnvironment &env, Fill fill, Read read)
{
    using M = StatsMessages<Request>;
    // The wrapper frees the request on every way out of this function, also when filling or
    // sending fails.
    VUKWOwnedMessage<Request> request(M::create(&env), M::freeRequest, env);
    // A fill that returns false ends the exchange before the send, so a partly filled request
    // never goes out.
    if (!request || !fill(request.get()))
        return Result{};
    VUKWOwnedMessage<typename M::Response> response(M::send(&stub, &env, request.get()), M::freeResponse, env);
    if (!response)
        return Result{};
    // What read returns must not point into the message: the response is freed as this function
    // returns, and its texts and lists go with it.
    return read(response.get());
}

// A request without fields.
constexpr auto noStatsFields = [](auto *) { return true; };

// Sets the user field of a request to the GUID of `userId`; false, and
// nothing set, without a user.
template<class Message>
bool setUser(VUKSoapStatus (*setter)(Message *, VUKSoapEnvironment *, adb_guid_t *), Message *message,
    VUKSoapEnvironment &env, const QString &userId)
{
    // Without a GUID object the setter is not called, and the false result makes performStats send
    // nothing. After a successful set the object belongs to the request, so it is not freed here.
    adb_guid_t *guid = VUKWMessageValues::guid(userId, env);
    return guid && succeeded(setter(message, &env, guid));
}

// One of the nine operations that answer a text and take nothing.
template<class Request, class Response>
QString textRequest(VUKSoapStub &stub, VUKSoapEnvironment &env, const char *(*result)(Response *, VUKSoapEnvironment *))
{
    // Response is deduced from the getter, and performStats calls this lambda with the response
    // type listed for Request. A getter of another operation therefore does not compile.
    return performStats<Request, QString>(
        stub, env, noStatsFields, [&](Response *response) { return text(result(response, &env)); });
}

// Reads one user's figures, all-time or recent. An answer without a record still becomes a value,
// with a null id, an invalid date and zeros, so the senders' optional is filled whenever a
// response came.
VUKWUserInfo userInfo(adb_userInfo_t *record, VUKSoapEnvironment &env)
{
    if (!record)
        return VUKWUserInfo(QString(), QDateTime(), 0, 0);
    return VUKWUserInfo(VUKWMessageValues::guidText(adb_userInfo_get_userID(record, &env), env),
        VUKWUtils::dateFromAxisDate(adb_userInfo_get_startDate(record, &env)),
        adb_userInfo_get_recordCount(record, &env), adb_userInfo_get_accuracyRate(record, &env));
}

// Keeps the options in message order. A missing list gives an empty result and null items are
// skipped, so the result can be shorter than the message's count: three items with a null second
// one give two options.
QList<VUKWSurveyOptionInfo> surveyOptions(adb_ArrayOfSurveyOptionInfo_t *list, VUKSoapEnvironment &env)
{
    QList<VUKWSurveyOptionInfo> options;
    const int count = list ? adb_ArrayOfSurveyOptionInfo_sizeof_surveyOptionInfo(list, &env) : 0;
    for (int i = 0; i < count; ++i) {
        // The index counts positions in the message, not in options; the two differ after the
        // first skipped item.
        if (adb_surveyOptionInfo_t *item = adb_ArrayOfSurveyOptionInfo_get_surveyOptionInfo_at(list, &env, i))
            options.append(VUKWSurveyOptionInfo(adb_surveyOptionInfo_get_surveyOptionID(item, &env),
                text(adb_surveyOptionInfo_get_surveyOption(item, &env)),
                adb_surveyOptionInfo_get_optionOrder(item, &env), adb_surveyOptionInfo_get_voteCount(item, &env)));
    }
    return options;
}

// Puts the survey and the user's vote counts into one value. The constructor's arguments go by
// position and neighbours share a type, so swapping the start and end dates, for example, would
// compile and show only at run time.
VUKWUserVoteInfo userVoteInfo(adb_userVoteInfo_t *record, VUKSoapEnvironment &env)
{
    // A missing record gives a blank value with an empty option list, as in userInfo.
    if (!record)
        return VUKWUserVoteInfo(QString(), QString(), QDateTime(), QDateTime(), 0, QString(), 0, 0, 0, 0, {});
    return VUKWUserVoteInfo(text(adb_userVoteInfo_get_surveyQuestion(record, &env)),
        text(adb_userVoteInfo_get_surveyDescription(record, &env)),
        VUKWUtils::dateFromAxisDate(adb_userVoteInfo_get_surveyStartDate(record, &env)),
        VUKWUtils::dateFromAxisDate(adb_userVoteInfo_get_surveyEndDate(record, &env)),
        adb_userVoteInfo_get_surveyRecordsPerVote(record, &env), text(adb_userVoteInfo_get_surveyURL(record, &env)),
        adb_userVoteInfo_get_userAvailableVoteCount(record, &env), adb_userVoteInfo_get_userUsedVoteCount(record, &env),
        adb_userVoteInfo_get_userRecordCount(record, &env),
        adb_userVoteInfo_get_userRecordCountToNextVote(record, &env),
        surveyOptions(adb_userVoteInfo_get_surveyOptions(record, &env), env));
}

// The review-answer array of a submission; none when an answer cannot be
// added.
adb_ArrayOfReviewResponse_t *reviewResponseArray(
    const QList<VUKWReviewResponse> &reviewResponses, VUKSoapEnvironment &env)
{
    // Owned by the wrapper while it is being filled, so each early return below frees the array
    // without further code.
    VUKWOwnedMessage<adb_ArrayOfReviewResponse_t> array(
        adb_ArrayOfReviewResponse_create(&env), &adb_ArrayOfReviewResponse_free, env);
    if (!array)
        return nullptr;
    for (const VUKWReviewResponse &answer : reviewResponses) {
        // The item belongs to this function until the array has accepted it; from then on the
        // array frees it.
        adb_reviewResponse_t *item = adb_reviewResponse_create(&env);
        if (!item)
            return nullptr;
        // The cast keeps the value only for ids that passed reviewResponsesFit; without that check
        // 40000 would be sent as -25536. A null comment counts as set and leaves the field out,
        // while an empty but non-null one is sent as an empty text.
        const bool filled = succeeded(adb_reviewResponse_set_reviewOptionID(
                                item, &env, static_cast<std::int16_t>(answer.reviewOptionId())))
            && setText(&adb_reviewResponse_set_comment, item, env, answer.comment());
        // An item that could not be filled is never offered to the array, because the condition
        // stops at its first part. A failed add is taken to mean that the array did not accept the
        // item, which is why it is freed by hand.
        if (!filled || !succeeded(adb_ArrayOfReviewResponse_add_reviewResponse(array.get(), &env, item))) {
            adb_reviewResponse_free(item, &env);
            return nullptr;
        }
    }
    // Hands the array to the caller; with get() the wrapper would free it on return and leave a
    // dangling pointer. An empty list of answers gives an empty array, not null, so the caller can
    // read null as failure.
    return array.release();
}

} // namespace

// The whole name must match, with case: getversion is not GetVersion.
bool VUKWOstrelStatsWebServiceOperations::isOperation(std::string_view operation)
{
    return std::find(kOperations.begin(), kOperations.end(), operation) != kOperations.end();
}

// A name that is not in the table counts as not idempotent, so a new operation is treated as
// unrepeatable until it is entered there.
bool VUKWOstrelStatsWebServiceOperations::isIdempotent(std::string_view operation)
{
    return std::find(kIdempotentOperations.begin(), kIdempotentOperations.end(), operation)
        != kIdempotentOperations.end();
}

// Does not check the name, so a caller that may hold a foreign one asks isOperation first, as
// wsaActionForServiceStub does.
std::string VUKWOstrelStatsWebServiceOperations::actionForOperation(std::string_view operation)
{
    std::string action(kStatsActionPrefix);
    action += operation;
    return action;
}

// The operation is known only at run time, but performStats needs its request type at compile
// time, so each branch instantiates textRequest for one operation. A new text operation needs a
// branch here as well as its name and its StatsMessages line.
QString VUKWOstrelStatsWebServiceOperations::sendTextRequest(
    std::string_view operation, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    if (operation == kVUKWOstrelStatsWebServiceOperationGetLiveWsUrl)
        return textRequest<adb_GetLiveWsUrl_t>(stub, env, &adb_GetLiveWsUrlResponse_get_GetLiveWsUrlResult);
    if (operation == kVUKWOstrelStatsWebServiceOperationGetStagingWsUrl)
        return textRequest<adb_GetStagingWsUrl_t>(stub, env, &adb_GetStagingWsUrlResponse_get_GetStagingWsUrlResult);
    if (operation == kVUKWOstrelStatsWebServiceOperationGetVersion)
        return textRequest<adb_GetVersion_t>(stub, env, &adb_GetVersionResponse_get_GetVersionResult);
    if (operation == kVUKWOstrelStatsWebServiceOperationGetRequiredVersion)
        return textRequest<adb_GetRequiredVersion_t>(
            stub, env, &adb_GetRequiredVersionResponse_get_GetRequiredVersionResult);
    if (operation == kVUKWOstrelStatsWebServiceOperationGetStagingUpdateUrl)
        return textRequest<adb_GetStagingUpdateUrl_t>(
            stub, env, &adb_GetStagingUpdateUrlResponse_get_GetStagingUpdateUrlResult);
    if (operation == kVUKWOstrelStatsWebServiceOperationGetVendorUpdateUrl)
        return textRequest<adb_GetVendorUpdateUrl_t>(
            stub, env, &adb_GetVendorUpdateUrlResponse_get_GetVendorUpdateUrlResult);
    if (operation == kVUKWOstrelStatsWebServiceOperationGetLiveUpdateUrl)
        return textRequest<adb_GetLiveUpdateUrl_t>(stub, env, &adb_GetLiveUpdateUrlResponse_get_GetLiveUpdateUrlResult);
    if (operation == kVUKWOstrelStatsWebServiceOperationGetVendorNewsUrl)
        return textRequest<adb_GetVendorNewsUrl_t>(stub, env, &adb_GetVendorNewsUrlResponse_get_GetVendorNewsUrlResult);
    if (operation == kVUKWOstrelStatsWebServiceOperationGetStatsFolder)
        return textRequest<adb_GetStatsFolder_t>(stub, env, &adb_GetStatsFolderResponse_get_GetStatsFolderResult);
    // Any other name sends nothing and looks to the caller like a failed call.
    return QString();
}

std::optional<QList<VUKWLocalizedStrings>> VUKWOstrelStatsWebServiceOperations::sendGetLocalizedStringsRequest(
    const QString &languageCode, const QString &productCode, const QString &featureCode, VUKSoapStub &stub,
    VUKSoapEnvironment &env)
{
    return performStats<adb_GetLocalizedStrings_t, std::optional<QList<VUKWLocalizedStrings>>>(
        stub, env,
        [&](adb_GetLocalizedStrings_t *request) {
            // The setters run from left to right and the chain stops at the first failure. A null
            // code counts as success: with "en", null and "x" the request carries the language and
            // the feature, and no product.
            return setText(&adb_GetLocalizedStrings_set_languageCode, request, env, languageCode)
                && setText(&adb_GetLocalizedStrings_set_productCode, request, env, productCode)
                && setText(&adb_GetLocalizedStrings_set_featureCode, request, env, featureCode);
        },
        [&](adb_GetLocalizedStringsResponse_t *response) -> std::optional<QList<VUKWLocalizedStrings>> {
            adb_ArrayOfLocalizedString_t *list
                = adb_GetLocalizedStringsResponse_get_GetLocalizedStringsResult(response, &env);
            // No list gives no value here, while a list without items gives an empty QList; the
            // links and review options below treat both as empty. The two kinds of return are why
            // the lambda spells out its return type.
            if (!list)
                return std::nullopt;
            QList<VUKWLocalizedStrings> strings;
            const int count = adb_ArrayOfLocalizedString_sizeof_localizedString(list, &env);
            for (int i = 0; i < count; ++i) {
                // Only null items are dropped. An item without a code or text stays in the result
                // with a null QString in that place, so its string id is not lost.
                if (adb_localizedString_t *item = adb_ArrayOfLocalizedString_get_localizedString_at(list, &env, i))
                    strings.append(VUKWLocalizedStrings(adb_localizedString_get_stringID(item, &env),
                        text(adb_localizedString_get_stringCode(item, &env)),
                        text(adb_localizedString_get_stringText(item, &env))));
            }
            return strings;
        });
}

std::optional<QList<VUKWQuorvikLinkURL>> VUKWOstrelStatsWebServiceOperations::sendGetQuorvikLinkURLsRequest(
    VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return performStats<adb_GetQuorvikLinkURLs_t, std::optional<QList<VUKWQuorvikLinkURL>>>(
        stub, env, noStatsFields, [&](adb_GetQuorvikLinkURLsResponse_t *response) {
            adb_ArrayOfLinkURLInfo_t *list
                = adb_GetQuorvikLinkURLsResponse_get_GetQuorvikLinkURLsResult(response, &env);
            // Starts empty and stays so when the answer has no list, so an empty optional from
            // this sender means that there was no response.
            QList<VUKWQuorvikLinkURL> links;
            const int count = list ? adb_ArrayOfLinkURLInfo_sizeof_linkURLInfo(list, &env) : 0;
            for (int i = 0; i < count; ++i) {
                adb_linkURLInfo_t *item = adb_ArrayOfLinkURLInfo_get_linkURLInfo_at(list, &env, i);
                if (!item)
                    continue;
                // The language texts go by position: English, French, German, Italian, Spanish,
                // Swedish. All are strings, so a swap would compile and show the wrong language's
                // link. A missing link becomes a null text and the entry is kept.
                links.append(VUKWQuorvikLinkURL(text(adb_linkURLInfo_get_linkName(item, &env)),
                    VUKWUtils::dateFromAxisDate(adb_linkURLInfo_get_lastUpdate(item, &env)),
                    text(adb_linkURLInfo_get_linkURLEnglish(item, &env)),
                    text(adb_linkURLInfo_get_linkURLFrench(item, &env)),
                    text(adb_linkURLInfo_get_linkURLGerman(item, &env)),
                    text(adb_linkURLInfo_get_linkURLItalian(item, &env)),
                    text(adb_linkURLInfo_get_linkURLSpanish(item, &env)),
                    text(adb_linkURLInfo_get_linkURLSwedish(item, &env))));
            }
            // Wrapping the list makes the lambda's deduced return type the same optional that
            // performStats returns.
            return std::optional(links);
        });
}

std::optional<QList<VUKWReviewOption>> VUKWOstrelStatsWebServiceOperations::sendGetReviewOptionsRequest(
    const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return performStats<adb_GetReviewOptions_t, std::optional<QList<VUKWReviewOption>>>(
        stub, env,
        [&](adb_GetReviewOptions_t *request) {
            // A null project id leaves the field out and the request is still sent, unlike the
            // operations that name a user, which give up without an id.
            return setText(&adb_GetReviewOptions_set_projectID, request, env, projectId);
        },
        [&](adb_GetReviewOptionsResponse_t *response) {
            adb_ArrayOfReviewOption_t *list = adb_GetReviewOptionsResponse_get_GetReviewOptionsResult(response, &env);
            QList<VUKWReviewOption> options;
            const int count = list ? adb_ArrayOfReviewOption_sizeof_reviewOption(list, &env) : 0;
            for (int i = 0; i < count; ++i) {
                adb_reviewOption_t *item = adb_ArrayOfReviewOption_get_reviewOption_at(list, &env, i);
                if (!item)
                    continue;
                // The order number travels as data: the options stay in message order and are not
                // sorted by it here.
                options.append(VUKWReviewOption(adb_reviewOption_get_reviewOptionID(item, &env),
                    adb_reviewOption_get_optionOrder(item, &env), adb_reviewOption_get_exclusiveFlag(item, &env),
                    adb_reviewOption_get_commentFlag(item, &env),
                    text(adb_reviewOption_get_optionTextEnglish(item, &env)),
                    text(adb_reviewOption_get_optionTextFrench(item, &env)),
                    text(adb_reviewOption_get_optionTextGerman(item, &env)),
                    text(adb_reviewOption_get_optionTextItalian(item, &env)),
                    text(adb_reviewOption_get_optionTextSpanish(item, &env)),
                    text(adb_reviewOption_get_optionTextSwedish(item, &env))));
            }
            return std::optional(options);
        });
}

std::optional<VUKWUserVoteInfo> VUKWOstrelStatsWebServiceOperations::sendGetUserVoteInfoRequest(
    const QString &userId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return performStats<adb_GetUserVoteInfo_t, std::optional<VUKWUserVoteInfo>>(
        stub, env,
        [&](adb_GetUserVoteInfo_t *request) { return setUser(&adb_GetUserVoteInfo_set_userID, request, env, userId); },
        [&](adb_GetUserVoteInfoResponse_t *response) {
            // A response without a record gives a filled optional that holds the blank value of
            // userVoteInfo; no value at all means that no user was named or no response came.
            return std::optional(
                userVoteInfo(adb_GetUserVoteInfoResponse_get_GetUserVoteInfoResult(response, &env), env));
        });
}

std::optional<VUKWUserInfo> VUKWOstrelStatsWebServiceOperations::sendGetUserInfoRequest(
    const QString &userId, bool arbiter, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return performStats<adb_GetUserInfo_t, std::optional<VUKWUserInfo>>(
        stub, env,
        [&](adb_GetUserInfo_t *request) {
            // The flag goes into the request first, but the user decides: with an empty userId
            // setUser returns false and the request is freed unsent.
            return succeeded(adb_GetUserInfo_set_arbiter(request, &env, arbiter))
                && setUser(&adb_GetUserInfo_set_userID, request, env, userId);
        },
        [&](adb_GetUserInfoResponse_t *response) {
            return std::optional(userInfo(adb_GetUserInfoResponse_get_GetUserInfoResult(response, &env), env));
        });
}

std::optional<VUKWUserInfo> VUKWOstrelStatsWebServiceOperations::sendGetUserInfoRecentRequest(
    const QString &userId, bool arbiter, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    // The same exchange as sendGetUserInfoRequest with message types of its own. Both answers
    // carry the same record type, so userInfo reads either.
    return performStats<adb_GetUserInfoRecent_t, std::optional<VUKWUserInfo>>(
        stub, env,
        [&](adb_GetUserInfoRecent_t *request) {
            return succeeded(adb_GetUserInfoRecent_set_arbiter(request, &env, arbiter))
                && setUser(&adb_GetUserInfoRecent_set_userID, request, env, userId);
        },
        [&](adb_GetUserInfoRecentResponse_t *response) {
            return std::optional(
                userInfo(adb_GetUserInfoRecentResponse_get_GetUserInfoRecentResult(response, &env), env));
        });
}

bool VUKWOstrelStatsWebServiceOperations::sendDoesUserQualifyAsArbitratorRequest(
    const QString &userId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return performStats<adb_DoesUserQualifyAsArbitrator_t, bool>(
        stub, env,
        [&](adb_DoesUserQualifyAsArbitrator_t *request) {
            return setUser(&adb_DoesUserQualifyAsArbitrator_set_userID, request, env, userId);
        },
        [&](adb_DoesUserQualifyAsArbitratorResponse_t *response) {
            // False can mean that the service said no, that the id named no user or that no
            // response came; the bool does not tell them apart.
            return adb_DoesUserQualifyAsArbitratorResponse_get_DoesUserQualifyAsArbitratorResult(response, &env);
        });
}

qint64 VUKWOstrelStatsWebServiceOperations::sendGetActivityBadgeThresholdRequest(
    VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return performStats<adb_GetActivityBadgeThreshold_t, qint64>(
        stub, env, noStatsFields, [&](adb_GetActivityBadgeThresholdResponse_t *response) {
            // The conversion makes the lambda return the qint64 that performStats was asked for,
            // whatever width the message's number has.
            return qint64(adb_GetActivityBadgeThresholdResponse_get_GetActivityBadgeThresholdResult(response, &env));
        });
}

void VUKWOstrelStatsWebServiceOperations::sendSetUserRoleRequest(
    const QString &userId, std::int32_t role, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    // The bool is a placeholder that is dropped here, so the caller learns neither of a missing
    // user nor of a failed send.
    performStats<adb_SetUserRole_t, bool>(
        stub, env,
        [&](adb_SetUserRole_t *request) {
            // The user comes before the role: without one the chain stops and no role object is
            // made that someone would have to free. An unknown role number does not stop the
            // request, since enumeration ignores the status of its number setter and returns the
            // object without a value.
            return setUser(&adb_SetUserRole_set_userID, request, env, userId)
                && succeeded(adb_SetUserRole_set_role(request, &env,
                    VUKWMessageValues::enumeration(
                        &adb_batchRole_create, &adb_batchRole_set_batchRole_enum, role, env)));
        },
        [](adb_SetUserRoleResponse_t *) { return true; });
}

bool VUKWOstrelStatsWebServiceOperations::sendSubmitUserVoteRequest(
    const QString &userId, qint64 optionId, qint64 voteCount, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return performStats<adb_SubmitUserVote_t, bool>(
        stub, env,
        [&](adb_SubmitUserVote_t *request) {
            // Both numbers are narrowed without a range check, so 4294967301, which is 2 to the
            // power of 32 plus 5, is sent as 5. Option ids of a review are refused instead when
            // they do not fit.
            return setUser(&adb_SubmitUserVote_set_userID, request, env, userId)
                && succeeded(adb_SubmitUserVote_set_optionID(request, &env, VUKWMessageValues::low32Bits(optionId)))
                && succeeded(adb_SubmitUserVote_set_voteCount(request, &env, VUKWMessageValues::low32Bits(voteCount)));
        },
        [&](adb_SubmitUserVoteResponse_t *response) {
            return adb_SubmitUserVoteResponse_get_SubmitUserVoteResult(response, &env);
        });
}

bool VUKWOstrelStatsWebServiceOperations::sendSubmitReviewRequest(const QString &userId, std::int64_t batchId,
    const QList<VUKWReviewResponse> &reviewResponses, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    // The facade has made this check already; here it keeps the narrowing cast in
    // reviewResponseArray valid for a caller that comes straight to this sender. One id out of
    // range refuses the whole review.
    if (!reviewResponsesFit(reviewResponses))
        return false;
    return performStats<adb_SubmitReview_t, bool>(
        stub, env,
        [&](adb_SubmitReview_t *request) {
            // User and batch are set before the answers are built, so a submission without a user
            // makes no array. The batch id is passed on in full, without narrowing.
            if (!setUser(&adb_SubmitReview_set_userID, request, env, userId)
                || !succeeded(adb_SubmitReview_set_batchID(request, &env, batchId)))
                return false;
            adb_ArrayOfReviewResponse_t *answers = reviewResponseArray(reviewResponses, env);
            // A null array means that an answer could not be added, and the submission then stops:
            // a review goes out with all its answers or not at all.
            return answers && succeeded(adb_SubmitReview_set_reviewResponses(request, &env, answers));
        },
        [&](adb_SubmitReviewResponse_t *response) {
            return adb_SubmitReviewResponse_get_SubmitReviewResult(response, &env);
        });
}

// Accepts ids from -32768 to 32767, so 32767 passes and 32768 does not. The ids are compared
// before any cast, because 32768 cast first would become -32768 and pass. An empty list fits, so a
// review without answers is sent with an empty array.
bool VUKWOstrelStatsWebServiceOperations::reviewResponsesFit(const QList<VUKWReviewResponse> &reviewResponses)
{
    return std::all_of(reviewResponses.begin(), reviewResponses.end(), [](const VUKWReviewResponse &answer) {
        return answer.reviewOptionId() >= std::numeric_limits<std::int16_t>::min()
            && answer.reviewOptionId() <= std::numeric_limits<std::int16_t>::max();
    });
}
