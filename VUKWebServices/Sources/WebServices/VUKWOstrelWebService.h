#pragma once

#include "VUKError.h"
#include "VUKURLCredential.h"
#include "VUKWAuthorizationForm.h"
#include "VUKWBatchRecord.h"
#include "VUKWCancelBatchRecord.h"
#include "VUKWProjectRecord.h"
#include "VUKWReviewFeedback.h"
#include "VUKWStartNowBatchRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QIODevice;

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The application's door to the keying service: one object per process, made
// with the service's address by `newServiceWithURL` and kept for the life of
// the process. Every SOAP method blocks its caller for the whole round trip
// and reports a failure through the optional error out-parameter, in
// VUKWebServicesErrorDomain (VUKWebServicesError.h): Unknown for a call that
// got no response (a SOAP fault, whose reason becomes the failure reason, a
// transport failure, an unreadable reply, no signed-in user, an address
// that is neither https nor loopback), Unauthorized for HTTP 401 where noted,
// and the codes noted per method. On success the out-parameter is set to no
// error. A failed call returns a null text or bytes, no value, 0 or false,
// never an earlier call's result.
//
// Six calls of the service's small JSON API (web sign-in, sign-out, review
// feedback) return at once and end by calling their completion exactly once,
// with a result or an error, on another thread (callers move to their own):
// - on the facade's transfer thread when the request went out;
// - on a thread of the facade's private queue when it failed before
//   (BadRequest: no request could be built, e.g. nobody is signed in for a
//   call that needs the token, or the address is neither https nor
//   loopback; NoSuchDataTransport);
// - on the thread that calls `invalidate` for a call it cancels before its
//   request went out (NSCocoaErrorDomain 3072); `invalidate` cancels a call
//   whose request is out too, which then completes on the transfer thread
//   with NSURLErrorDomain -999;
// - at once, on the calling thread, for a call that cannot be made at all
//   (NSCocoaErrorDomain 3328: an address without scheme or host, an empty
//   authorization code).
// The errors: Unauthorized for an HTTP 401 reply, the transfer's own error
// in NSURLErrorDomain (timed out, cannot connect, untrusted certificate, a
// reply over the size cap, ...), NSURLErrorBadServerResponse (-1011) for a
// reply that cannot be read as the call demands. Replies of other statuses
// are read as the call demands. The access token is read when the request
// is built, not when the call is made.
//
// This class is the interface the application and its tests see; the
// library's own implementation is VUKWOstrelWebServiceImpl.
class VUKWOstrelWebService {
public:
    // The library's implementation for `serviceURL`; an empty address, or one
    // without a host, sends the calls to the service's built-in production
    // address.
    static std::unique_ptr<VUKWOstrelWebService> newServiceWithURL(const QUrl &serviceURL);

    virtual ~VUKWOstrelWebService() = default;

    virtual QUrl serviceURL() const = 0;
    // Signs a user in (both texts given) or out (either null). The password is
    // the user's access token; every keying call carries the credential in its
    // WS-Security header, and a call made while nobody is signed in fails
    // with Unknown without being sent.
    virtual void setUserName(const QString &userName, const QString &password) = 0;
    // The signed-in user's name, or null.
    virtual QString userName() const = 0;
    // Cancels every JSON call in flight and lets the facade's transfer
    // thread and queue go; a later JSON call makes new ones. Ends every SOAP
    // call in flight within about a second, failing as cancelled (Unknown
    // with the transfer's NSURLErrorDomain -999 as underlying error), and
    // fails every later SOAP call so before anything is sent: the
    // application calls it at process exit, so that no call on a worker
    // thread keeps the program waiting for the service. Returns at once;
    // for the SOAP calls it cannot be undone. Does nothing here.
    virtual void invalidate() { }
    // Ends the SOAP calls in flight and fails later ones, as invalidate()
    // does, until resumeCalls(): a user who stops waiting for the service
    // (the sign-in's wait window) ends the calls it waits for. Any thread;
    // does nothing here.
    virtual void cancelCalls() { }
    // Sends later SOAP calls again after cancelCalls(), not after invalidate().
    virtual void resumeCalls() { }

    using FetchAuthorizationFormURLCompletion
        = std::function<void(const std::optional<VUKWAuthorizationForm> &form, const VUKError &error)>;
    using FetchUserCredentialCompletion
        = std::function<void(const std::optional<VUKURLCredential> &credential, const VUKError &error)>;
    // An empty address for a reply without one.
    using LogoutCompletion = std::function<void(const QUrl &address, const VUKError &error)>;
    using ReviewFeedbackListCompletion
        = std::function<void(const std::optional<QList<VUKWReviewFeedback>> &feedbacks, const VUKError &error)>;
    using ReviewFeedbackDetailsCompletion
        = std::function<void(const std::optional<VUKWReviewFeedback> &feedback, const VUKError &error)>;
    using AcceptReviewFeedbackCompletion = std::function<void(const VUKError &error)>;

    // The base's JSON calls complete at once, on the calling thread, with
    // NSCocoaErrorDomain 3328 and no result.
    //
    // The web authorization form's address (absolute https, or http of this
    // computer) and the fresh state sent for it.
    virtual void fetchAuthorizationFormURLWithCompletion(FetchAuthorizationFormURLCompletion completion);
    // The login name (user) and access token (password) the service gives for
    // the form's authorization code, kept for the session only.
    virtual void fetchUserCredentialUsingAuthorizationCode(
        const QString &authorizationCode, FetchUserCredentialCompletion completion);
    // Signs out at the service (with the token when someone is signed in);
    // the address the service names for the browser, or an empty one.
    virtual void logoutUserWithCompletion(LogoutCompletion completion);
    // The signed-in user's review feedback (possibly empty). BadRequest when
    // nobody is signed in.
    virtual void getReviewFeedbackListWithCompletion(ReviewFeedbackListCompletion completion);
    // A new record read from the details of `feedback` (its HTML body holds
    // them). BadRequest when nobody is signed in.
    virtual void receiveDetailsForReviewFeedback(
        const VUKWReviewFeedback &feedback, ReviewFeedbackDetailsCompletion completion);
    // No error when the service accepted the feedback. BadRequest when nobody
    // is signed in.
    virtual void acceptReviewFeedback(const VUKWReviewFeedback &feedback, AcceptReviewFeedbackCompletion completion);

    // GetUserGuid: the user's GUID text. 401: Unauthorized.
    virtual QString userGuidWithError(VUKError *error = nullptr) = 0;
    // CancelBatch: the service's error code, 0 on failure (look at the error
    // first: 0 is also the service's success). 401: Unauthorized.
    virtual qint64 cancelBatchWithId(
        std::int64_t batchId, std::int32_t batchReason, const QString &reasonString, VUKError *error = nullptr)
        = 0;
    // CompleteBatch: the service's error code, 0 on failure. 401:
    // Unauthorized.
    virtual qint64 completeBatchWithId(std::int64_t batchId, VUKError *error = nullptr) = 0;
    // DownloadDataFile: the file's bytes.
    virtual QByteArray downloadDataFileForBatchWithId(
        std::int64_t batchId, const QString &fileName, VUKError *error = nullptr)
        = 0;
    // DownloadDataFile with the file's bytes written into `into` as the reply
    // arrives, so that neither the reply nor the file is ever held whole (a
    // page image of megabytes): true when the reply carried the file and all
    // its bytes were written. On failure `into` may hold part of the file:
    // write into something that can be abandoned (VUKSafeSave's writer). A
    // write `into` does not take whole ends the transfer; why is the
    // device's to tell (a save's device keeps the system's error number).
    virtual bool downloadDataFileForBatchWithId(
        std::int64_t batchId, const QString &fileName, QIODevice &into, VUKError *error = nullptr)
        = 0;
    // DownloadDictionary: the dictionary's bytes.
    virtual QByteArray downloadDictionary(const QString &name, const QString &version, VUKError *error = nullptr) = 0;
    // DownloadFileFromConfigFolder: the file's bytes.
    virtual QByteArray downloadFileFromConfigFolder(
        const QString &fileName, const QString &projectId, VUKError *error = nullptr)
        = 0;
    // GetAvailableProjects: the projects in the service's order (empty for
    // an answer without a list; none on failure). 401: Unauthorized.
    virtual std::optional<QList<VUKWProjectRecord>> availableProjectsForLanguage(
        const QString &language, VUKError *error = nullptr)
        = 0;
    // GetBatch with an operation key (0 keying, 1 arbitration). No set:
    // BatchDailyQuotaExceeded when the service says its daily quota is used
    // up, else CannotDownloadBatch (also in place of Unknown). 401:
    // Unauthorized. The base answers the platform's "unsupported" error.
    virtual std::optional<VUKWBatchRecord> batchForProjectId(
        const QString &projectId, std::uint32_t operationKey, VUKError *error = nullptr);
    // GetCancelledBatches: the cancelled sets (none with id 0). 401:
    // Unauthorized.
    virtual std::optional<QList<VUKWCancelBatchRecord>> cancelledBatchesForOperationKey(
        std::uint32_t operationKey, VUKError *error = nullptr)
        = 0;
    // GetConfigFilenameList: the project's configuration file names.
    virtual std::optional<QStringList> configFilenameListForProjectId(
        const QString &projectId, VUKError *error = nullptr)
        = 0;
    // GetConfigVersion: the project's configuration version.
    virtual QString configVersion(const QString &projectId, VUKError *error = nullptr) = 0;
    // GetCountryCode: the user's country code.
    virtual QString countryCodeWithError(VUKError *error = nullptr) = 0;
    // GetImageFileList: the set's image file names.
    virtual std::optional<QStringList> imageFileListForBatchWithId(std::int64_t batchId, VUKError *error = nullptr) = 0;
    // GetInitVector: the dictionaries' initial vector.
    virtual QByteArray initialVectorWithError(VUKError *error = nullptr) = 0;
    // GetMaxBatchesAllowed: how many sets the user may hold. 401:
    // Unauthorized.
    virtual qint64 maxBatchesAllowedWithError(VUKError *error = nullptr) = 0;
    // GetSocietyListForProject: the societies of a project.
    virtual std::optional<QStringList> societyListForProject(const QString &projectId, VUKError *error = nullptr) = 0;
    // GetSpecificBatch: the set, none without one. 401: Unauthorized.
    virtual std::optional<VUKWBatchRecord> specificBatchWithId(std::int64_t batchId, VUKError *error = nullptr) = 0;
    // GetStartNowBatch: a set to start at once, none without one. 401:
    // Unauthorized.
    virtual std::optional<VUKWStartNowBatchRecord> startNowBatchWithError(VUKError *error = nullptr) = 0;
    // GetSymKey: the dictionaries' key.
    virtual QByteArray symKeyWithError(VUKError *error = nullptr) = 0;
    // GetUserRole: 0 none, 1 keyer, 2 reviewer, -1 a role the client does
    // not know; 0 on failure. The service knows the user by the credential:
    // `guid` is not sent. 401: Unauthorized.
    virtual std::int32_t userRoleWithId(const QString &guid, VUKError *error = nullptr) = 0;
    // LogQVVersion: true when the call went well.
    virtual bool logQVVersionForBatchId(std::int64_t batchId, const QString &version, VUKError *error = nullptr) = 0;
    // RejectBatch: true when the call went well; CannotRejectBatch in place
    // of Unknown. 401: Unauthorized.
    virtual bool rejectBatchWithId(
        std::int64_t batchId, std::int32_t rejectionType, qint64 duration, VUKError *error = nullptr)
        = 0;
    // SetCountryCode: true when the call went well.
    virtual bool setCountryCode(const QString &countryCode, VUKError *error = nullptr) = 0;
    // SetTCAcceptedDate3: true when the call went well. The service keeps the
    // source id's low 32 bits.
    virtual bool setTCAcceptedDate3(
        std::int64_t sourceId, const QString &sourceDescription, const QString &countryCode, VUKError *error = nullptr)
        = 0;
    // SetUserSocietyForProject: true when the call went well.
    virtual bool setUserSociety(const QString &society, const QString &projectId, VUKError *error = nullptr) = 0;
    // TCAccepted: true when the service says the user accepted the terms.
    virtual bool isTCAcceptedWithError(VUKError *error = nullptr) = 0;
    // UploadBatchData: true when the service accepted the set's data; any
    // other answer, no data to send, or Unknown: CannotUploadBatchData. 401:
    // Unauthorized.
    virtual bool uploadBatchData(const QByteArray &data, std::int64_t batchId, VUKError *error = nullptr) = 0;
    // The same with the data read from `data` (open, random access: a file)
    // while the request is sent, base64-encoded a block at a time, so that
    // neither the file nor its text is held whole; the bytes on the wire are
    // those of the call above. A device that cannot be read to its end, or a
    // file changed while it was sent, ends the call before the request is
    // complete: false, CannotUploadBatchData with the reason as its failure
    // reason.
    virtual bool uploadBatchData(QIODevice &data, std::int64_t batchId, VUKError *error = nullptr) = 0;
    // UploadBatchStats: as uploadBatchData, with CannotUploadBatchStats.
    virtual bool uploadBatchStats(const QByteArray &data, std::int64_t batchId, VUKError *error = nullptr) = 0;
};
