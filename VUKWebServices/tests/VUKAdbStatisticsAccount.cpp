/*
 * Turns a statistics response into a text that a test can compare with an expected string. The
 * describe overloads whose response has a result fetch it through its getter and pass it on by
 * type: a single value to a word overload, a record to its own formatter, an array to list. The
 * record formatters build one word per field and join them with words, while list calls back the
 * formatter of its items; voteInfo calls list in turn for the options nested in it. Absent values
 * get a word of their own instead of being skipped, so each field keeps its position in the text.
 */
#include "VUKAdbStatisticsAccount.h"

#include "VUKSoapDateTime.h"
#include "adb_guid.h"

#include <cstdint>
#include <initializer_list>

namespace VUKAdbStatisticsAccount {

namespace {

// Puts one space between values. The separator depends on the joined text so far, so empty values
// at the front leave no trace, while an empty value further on still adds its space: "a", "", "b"
// gives two spaces between a and b.
std::string words(std::initializer_list<std::string> values)
{
    std::string joined;
    for (const std::string &value : values)
        joined += joined.empty() ? value : " " + value;
    return joined;
}

// The quotes keep an empty text, written as two quotes, apart from a null one, and a text that
// reads unset apart from an absent value. Quotes inside the text are not escaped.
std::string word(const char *text)
{
    return text ? "'" + std::string(text) + "'" : std::string("unset");
}

// Needed although it looks like the text overload: without it a date pointer would convert to
// bool, and every date that is present would read "true".
std::string word(const VUKSoapDateTime *date)
{
    return date ? date->toString() : std::string("unset");
}

// A plain bool has no absent state, so a flag that was not read cannot be told from false here.
std::string word(bool value)
{
    return value ? "true" : "false";
}

// Callers convert to std::int64_t themselves, because a narrower integer would convert equally
// well to bool and the call would be ambiguous. The braces they use also refuse a narrowing
// conversion at compile time.
std::string word(std::int64_t number)
{
    return std::to_string(number);
}

// A list as the client walks it: its size, then each item or "unset" for an
// empty slot.
template<class Array, class Item>
std::string list(VUKSoapEnvironment *env, Array *array, int (*size)(Array *, VUKSoapEnvironment *),
    Item *(*at)(Array *, VUKSoapEnvironment *, int), std::string (*item)(VUKSoapEnvironment *, Item *))
{
    // Tested before size is called, so an absent array reads "unset" and stays distinct from
    // "[0]", the account of an array without items.
    if (!array)
        return "unset";
    const int count = size(array, env);
    std::string text = "[" + std::to_string(count) + "]";
    for (int i = 0; i < count; ++i) {
        Item *value = at(array, env, i);
        // The item formatter only runs on a slot that is filled, which is why the formatters used
        // here do not test for null. Two slots, the second one empty, give "[2] {...} unset".
        text += " " + (value ? "{" + item(env, value) + "}" : std::string("unset"));
    }
    return text;
}

// Name and date come first, then the addresses in the order English, French, German, Italian,
// Spanish, Swedish. Expected texts rely on this order.
std::string linkInfo(VUKSoapEnvironment *env, adb_linkURLInfo_t *link)
{
    return words({word(adb_linkURLInfo_get_linkName(link, env)), word(adb_linkURLInfo_get_lastUpdate(link, env)),
        word(adb_linkURLInfo_get_linkURLEnglish(link, env)), word(adb_linkURLInfo_get_linkURLFrench(link, env)),
        word(adb_linkURLInfo_get_linkURLGerman(link, env)), word(adb_linkURLInfo_get_linkURLItalian(link, env)),
        word(adb_linkURLInfo_get_linkURLSpanish(link, env)), word(adb_linkURLInfo_get_linkURLSwedish(link, env))});
}

// Number, code, text, as in 12 'news.title' 'Fields & forms'.
std::string localized(VUKSoapEnvironment *env, adb_localizedString_t *string)
{
    return words({word(std::int64_t{adb_localizedString_get_stringID(string, env)}),
        word(adb_localizedString_get_stringCode(string, env)), word(adb_localizedString_get_stringText(string, env))});
}

// Number and order, then the exclusive flag before the comment flag, then the six texts in the
// same language order as in linkInfo.
std::string reviewOption(VUKSoapEnvironment *env, adb_reviewOption_t *option)
{
    return words({word(std::int64_t{adb_reviewOption_get_reviewOptionID(option, env)}),
        word(std::int64_t{adb_reviewOption_get_optionOrder(option, env)}),
        word(adb_reviewOption_get_exclusiveFlag(option, env)), word(adb_reviewOption_get_commentFlag(option, env)),
        word(adb_reviewOption_get_optionTextEnglish(option, env)),
        word(adb_reviewOption_get_optionTextFrench(option, env)),
        word(adb_reviewOption_get_optionTextGerman(option, env)),
        word(adb_reviewOption_get_optionTextItalian(option, env)),
        word(adb_reviewOption_get_optionTextSpanish(option, env)),
        word(adb_reviewOption_get_optionTextSwedish(option, env))});
}

std::string userInfo(VUKSoapEnvironment *env, adb_userInfo_t *info)
{
    // This formatter is called directly and not through list, so it has to handle an absent record
    // itself.
    if (!info)
        return "unset";
    // The user is an object holding the text, so there are two pointers to follow; a null object
    // is turned into a null text and reads "unset".
    adb_guid_t *user = adb_userInfo_get_userID(info, env);
    return words({word(user ? adb_guid_get_guid(user, env) : nullptr), word(adb_userInfo_get_startDate(info, env)),
        word(std::int64_t{adb_userInfo_get_recordCount(info, env)}),
        word(std::int64_t{adb_userInfo_get_accuracyRate(info, env)})});
}

// Number, text, order, votes: option 11 with text A, order 1 and 4 votes reads 11 'A' 1 4.
std::string surveyOption(VUKSoapEnvironment *env, adb_surveyOptionInfo_t *option)
{
    return words({word(std::int64_t{adb_surveyOptionInfo_get_surveyOptionID(option, env)}),
        word(adb_surveyOptionInfo_get_surveyOption(option, env)),
        word(std::int64_t{adb_surveyOptionInfo_get_optionOrder(option, env)}),
        word(std::int64_t{adb_surveyOptionInfo_get_voteCount(option, env)})});
}

std::string voteInfo(VUKSoapEnvironment *env, adb_userVoteInfo_t *info)
{
    if (!info)
        return "unset";
    // Ten single words and then the options as a nested list. The survey address stands between
    // the records per vote and the available votes.
    return words({word(adb_userVoteInfo_get_surveyQuestion(info, env)),
        word(adb_userVoteInfo_get_surveyDescription(info, env)), word(adb_userVoteInfo_get_surveyStartDate(info, env)),
        word(adb_userVoteInfo_get_surveyEndDate(info, env)),
        word(std::int64_t{adb_userVoteInfo_get_surveyRecordsPerVote(info, env)}),
        word(adb_userVoteInfo_get_surveyURL(info, env)),
        word(std::int64_t{adb_userVoteInfo_get_userAvailableVoteCount(info, env)}),
        word(std::int64_t{adb_userVoteInfo_get_userUsedVoteCount(info, env)}),
        word(std::int64_t{adb_userVoteInfo_get_userRecordCount(info, env)}),
        word(std::int64_t{adb_userVoteInfo_get_userRecordCountToNextVote(info, env)}),
        list(env, adb_userVoteInfo_get_surveyOptions(info, env), adb_ArrayOfSurveyOptionInfo_sizeof_surveyOptionInfo,
            adb_ArrayOfSurveyOptionInfo_get_surveyOptionInfo_at, surveyOption)});
}

} // namespace

// The types of the array and its items are deduced from the size, at and item functions, so
// passing functions of different lists does not compile.
std::string describe(VUKSoapEnvironment *env, adb_GetQuorvikLinkURLsResponse_t *response)
{
    return list(env, adb_GetQuorvikLinkURLsResponse_get_GetQuorvikLinkURLsResult(response, env),
        adb_ArrayOfLinkURLInfo_sizeof_linkURLInfo, adb_ArrayOfLinkURLInfo_get_linkURLInfo_at, linkInfo);
}

std::string describe(VUKSoapEnvironment *env, adb_GetLocalizedStringsResponse_t *response)
{
    return list(env, adb_GetLocalizedStringsResponse_get_GetLocalizedStringsResult(response, env),
        adb_ArrayOfLocalizedString_sizeof_localizedString, adb_ArrayOfLocalizedString_get_localizedString_at,
        localized);
}

std::string describe(VUKSoapEnvironment *env, adb_GetReviewOptionsResponse_t *response)
{
    return list(env, adb_GetReviewOptionsResponse_get_GetReviewOptionsResult(response, env),
        adb_ArrayOfReviewOption_sizeof_reviewOption, adb_ArrayOfReviewOption_get_reviewOption_at, reviewOption);
}

std::string describe(VUKSoapEnvironment *env, adb_SubmitReviewResponse_t *response)
{
    // A result of this kind reads "false" both when the service said so and when nothing was read;
    // only the outcome of the read tells the two apart.
    return word(adb_SubmitReviewResponse_get_SubmitReviewResult(response, env));
}

std::string describe(VUKSoapEnvironment *env, adb_DoesUserQualifyAsArbitratorResponse_t *response)
{
    return word(adb_DoesUserQualifyAsArbitratorResponse_get_DoesUserQualifyAsArbitratorResult(response, env));
}

std::string describe(VUKSoapEnvironment *env, adb_GetActivityBadgeThresholdResponse_t *response)
{
    return word(std::int64_t{adb_GetActivityBadgeThresholdResponse_get_GetActivityBadgeThresholdResult(response, env)});
}

std::string describe(VUKSoapEnvironment *env, adb_GetUserInfoResponse_t *response)
{
    return userInfo(env, adb_GetUserInfoResponse_get_GetUserInfoResult(response, env));
}

std::string describe(VUKSoapEnvironment *env, adb_GetUserInfoRecentResponse_t *response)
{
    return userInfo(env, adb_GetUserInfoRecentResponse_get_GetUserInfoRecentResult(response, env));
}

std::string describe(VUKSoapEnvironment *, adb_SetUserRoleResponse_t *)
{
    // This response has no result to fetch, so its account is the empty text, whatever was read.
    return "";
}

std::string describe(VUKSoapEnvironment *env, adb_GetUserVoteInfoResponse_t *response)
{
    return voteInfo(env, adb_GetUserVoteInfoResponse_get_GetUserVoteInfoResult(response, env));
}

std::string describe(VUKSoapEnvironment *env, adb_SubmitUserVoteResponse_t *response)
{
    return word(adb_SubmitUserVoteResponse_get_SubmitUserVoteResult(response, env));
}

// The nine responses of one text.
#define VUK_DESCRIBE_TEXT_RESULT(Op)                                                                                   \
    std::string describe(VUKSoapEnvironment *env, adb_##Op##Response_t *response)                                      \
    {                                                                                                                  \
        return word(adb_##Op##Response_get_##Op##Result(response, env));                                               \
    }

// The operation name is pasted into the response type and twice into the getter: GetVersion calls
// adb_GetVersionResponse_get_GetVersionResult. Each use is a whole function definition, so no
// semicolon follows.
VUK_DESCRIBE_TEXT_RESULT(GetLiveUpdateUrl)
VUK_DESCRIBE_TEXT_RESULT(GetLiveWsUrl)
VUK_DESCRIBE_TEXT_RESULT(GetRequiredVersion)
VUK_DESCRIBE_TEXT_RESULT(GetStagingUpdateUrl)
VUK_DESCRIBE_TEXT_RESULT(GetStagingWsUrl)
VUK_DESCRIBE_TEXT_RESULT(GetStatsFolder)
VUK_DESCRIBE_TEXT_RESULT(GetVendorNewsUrl)
VUK_DESCRIBE_TEXT_RESULT(GetVendorUpdateUrl)
VUK_DESCRIBE_TEXT_RESULT(GetVersion)

} // namespace VUKAdbStatisticsAccount
