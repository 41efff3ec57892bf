#pragma once

#include "OstrelStatsWebServiceMessageTypes.h"

#include <string>

class VUKSoapEnvironment;

// A short account, one word per value, of every statistics response the
// client reads and of what it holds, taken through the getters the client
// uses: texts in quotes, "unset" for what is not there, a list as its size
// in brackets followed by its items in braces. Getters lend, so nothing here
// frees or changes what it describes.
namespace VUKAdbStatisticsAccount {

std::string describe(VUKSoapEnvironment *env, adb_GetQuorvikLinkURLsResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetLocalizedStringsResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetReviewOptionsResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_SubmitReviewResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_DoesUserQualifyAsArbitratorResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetActivityBadgeThresholdResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetUserInfoResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetUserInfoRecentResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_SetUserRoleResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetUserVoteInfoResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_SubmitUserVoteResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetLiveUpdateUrlResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetLiveWsUrlResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetRequiredVersionResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetStagingUpdateUrlResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetStagingWsUrlResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetStatsFolderResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetVendorNewsUrlResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetVendorUpdateUrlResponse_t *response);
std::string describe(VUKSoapEnvironment *env, adb_GetVersionResponse_t *response);

} // namespace VUKAdbStatisticsAccount
