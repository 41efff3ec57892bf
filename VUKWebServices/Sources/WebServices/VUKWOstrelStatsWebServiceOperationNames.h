/*
 * Holds the operation names that the facade passes down the call path and the senders compare
 * against. A name is also the last part of its operation's action string, so changing a literal
 * changes what is sent and not just a label. The senders compare by content through
 * std::string_view, so a name built elsewhere matches as well as the constant itself.
 */
#pragma once

#include "VUKWOstrelWebServiceOperationNames.h"

// The names of the statistics service's operations that the client sends,
// as the service knows them. SubmitReview's name is
// kVUKWOstrelWebServiceOperationSubmitReview, under the keying prefix.
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetLiveWsUrl[] = "GetLiveWsUrl";
// This name and those down to GetStatsFolder belong, with GetLiveWsUrl, to the operations that
// sendTextRequest accepts.
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetStagingWsUrl[] = "GetStagingWsUrl";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetVersion[] = "GetVersion";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetRequiredVersion[] = "GetRequiredVersion";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetStagingUpdateUrl[] = "GetStagingUpdateUrl";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetVendorUpdateUrl[] = "GetVendorUpdateUrl";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetLiveUpdateUrl[] = "GetLiveUpdateUrl";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetVendorNewsUrl[] = "GetVendorNewsUrl";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetStatsFolder[] = "GetStatsFolder";
// From here on each operation has a sender of its own, since it takes fields or answers something
// other than a single text.
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetLocalizedStrings[] = "GetLocalizedStrings";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetQuorvikLinkURLs[] = "GetQuorvikLinkURLs";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetReviewOptions[] = "GetReviewOptions";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetUserVoteInfo[] = "GetUserVoteInfo";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetUserInfo[] = "GetUserInfo";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetUserInfoRecent[] = "GetUserInfoRecent";
inline constexpr char kVUKWOstrelStatsWebServiceOperationDoesUserQualifyAsArbitrator[] = "DoesUserQualifyAsArbitrator";
inline constexpr char kVUKWOstrelStatsWebServiceOperationGetActivityBadgeThreshold[] = "GetActivityBadgeThreshold";
inline constexpr char kVUKWOstrelStatsWebServiceOperationSetUserRole[] = "SetUserRole";
inline constexpr char kVUKWOstrelStatsWebServiceOperationSubmitUserVote[] = "SubmitUserVote";
