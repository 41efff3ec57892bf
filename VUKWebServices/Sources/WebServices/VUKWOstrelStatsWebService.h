#pragma once

#include "VUKWLocalizedStrings.h"
#include "VUKWQuorvikLinkURL.h"
#include "VUKWReviewOption.h"
#include "VUKWReviewResponse.h"
#include "VUKWUserInfo.h"
#include "VUKWUserVoteInfo.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>

// The application's door to the statistics service: service addresses and
// versions, localized strings, help links, review options, votes, user
// figures, the arbitrator test and review submissions. One object per
// process, made with the service's address by `newServiceWithURL` and kept
// for the life of the process.
//
// Every method blocks its caller for the whole round trip, on the caller's
// thread, and reports no error: a call that failed (no response, a SOAP
// fault, a transport failure, an unreadable reply, an address that is neither
// https nor loopback, a user id that names no user) returns its cleared
// result: a null text, no value, 0 or false. A caller cannot tell a failed
// call from an empty answer. Calls carry no user name or password; a user is
// named by the GUID text of its id. Any methods may run on several threads
// at once. `invalidate` ends them all early, for the program's end.
//
// This class is the interface the application and its tests see; the
// library's own implementation is VUKWOstrelStatsWebServiceImpl.
class VUKWOstrelStatsWebService {
public:
    // The library's implementation for `serviceURL`; an empty address, or one
    // without a host, sends the calls to the service's built-in production
    // address.
    static std::unique_ptr<VUKWOstrelStatsWebService> newServiceWithURL(const QUrl &serviceURL);

    virtual ~VUKWOstrelStatsWebService() = default;

    virtual QUrl serviceURL() const = 0;
    // Ends every call in flight within about a second, as a failed call
    // (its cleared result), and every later call before anything is sent:
    // the program calls it as it ends, so that no call on a worker thread
    // outlives this object or what its caller lent it. Returns at once;
    // cannot be undone. Does nothing here.
    virtual void invalidate() { }
    // The same until resumeCalls(): a user who stops waiting for the service
    // (the sign-in's wait window) ends the calls it waits for. Any thread;
    // does nothing here.
    virtual void cancelCalls() { }
    // Sends later calls again after cancelCalls(), not after invalidate().
    virtual void resumeCalls() { }

    // GetLiveWsUrl, GetStagingWsUrl, ...: the service's texts, null when the
    // answer holds none.
    virtual QString liveWsUrl() = 0;
    virtual QString stagingWsUrl() = 0;
    virtual QString version() = 0;
    virtual QString requiredVersion() = 0;
    virtual QString stagingUpdateUrl() = 0;
    virtual QString vendorUpdateUrl() = 0;
    virtual QString liveUpdateUrl() = 0;
    virtual QString vendorNewsUrl() = 0;
    virtual QString statsFolder() = 0;
    // GetLocalizedStrings: the strings in the service's order; none when the
    // answer holds no list. A null code leaves out its own field only.
    virtual std::optional<QList<VUKWLocalizedStrings>> localizedStringsWithLocalizedCode(
        const QString &localizedCode, const QString &productCode, const QString &featureCode)
        = 0;
    // GetQuorvikLinkURLs: the help links (empty for an answer without a list).
    virtual std::optional<QList<VUKWQuorvikLinkURL>> quorvikLinkURLs() = 0;
    // GetReviewOptions: the project's review options (empty for an answer
    // without a list).
    virtual std::optional<QList<VUKWReviewOption>> reviewOptionsForProject(const QString &projectId) = 0;
    // GetUserVoteInfo: the current vote and the user's part in it.
    virtual std::optional<VUKWUserVoteInfo> userVoteInfoForId(const QString &guid) = 0;
    // GetUserInfo, GetUserInfoRecent: the user's figures, all-time or recent.
    virtual std::optional<VUKWUserInfo> userInfoForId(const QString &guid, bool isArbiter) = 0;
    virtual std::optional<VUKWUserInfo> userInfoRecentForId(const QString &guid, bool isArbiter) = 0;
    // DoesUserQualifyAsArbitrator: true when the service says so.
    virtual bool doesUserQualifyAsArbitratorForId(const QString &guid) = 0;
    // GetActivityBadgeThreshold: 0 on failure.
    virtual qint64 activityBadgeThreshold() = 0;
    // SetUserRole: 0 none, 1 keyer, 2 reviewer (another number is sent as an
    // empty role). Nothing is answered.
    virtual void setUserRole(std::int32_t role, const QString &guid) = 0;
    // SubmitUserVote: true when the service accepted the votes. The service
    // keeps the low 32 bits of each number.
    virtual bool submitUserVoteForId(const QString &guid, qint64 optionId, qint64 voteCount) = 0;
    // SubmitReview: true exactly when the service answers true. Answers
    // whose option id does not fit the service's 16 bits are refused: the
    // review is not sent.
    virtual bool submitReviewForUserId(
        const QString &userId, std::int64_t batchId, const QList<VUKWReviewResponse> &reviewResponses)
        = 0;
};
