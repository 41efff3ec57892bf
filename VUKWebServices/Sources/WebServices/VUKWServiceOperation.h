#pragma once

#include "VUKError.h"
#include "VUKWURLRequest.h"
#include "VUKWURLSessionDataDelegate.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class VUKWServiceOperationDelegate;
class VUKWURLSessionTask;

// One call of the keying service's JSON API: an asynchronous operation that
// builds its request, has it carried by a task of its delegate's session,
// collects the reply and ends by completing once, with a result or an error.
//
// Life: created (neither executing nor finished) → executing (from `start`)
// → finished (when it completes); never reused. In `start` the operation
// asks its delegate for the token (unless it needs none), builds its request
// at the service address plus its `endpoint`, and resumes the task its
// delegate makes for it. Its completion runs:
// - on the session's thread when the request went out (the task's end);
// - on the thread that runs `start` when it failed before (BadRequest: no
//   request could be built, e.g. a required token is missing or the address
//   is neither https nor loopback; NoSuchDataTransport: no task);
// - on the cancelling thread when it is cancelled before a task exists
//   (the given error, by default NSUserCancelledError 3072). Cancelling once
//   a task exists cancels the task, whose end completes the operation with
//   the session's Cancelled (-999).
// An HTTP 401 reply completes it with Unauthorized, whatever the body; other
// statuses are no error by themselves: the subclass reads the reply. Racing
// ends (a cancellation crossing the task's end) complete it only once.
class VUKWServiceOperation : public VUKWURLSessionDataDelegate,
                             public std::enable_shared_from_this<VUKWServiceOperation> {
public:
    ~VUKWServiceOperation() override;
    VUKWServiceOperation(const VUKWServiceOperation &) = delete;
    VUKWServiceOperation &operator=(const VUKWServiceOperation &) = delete;

    // The address of the service's JSON API (scheme, host and port).
    const QUrl &serviceURL() const { return m_serviceURL; }
    // The path of this operation's requests, from the root of the address.
    virtual QString endpoint() const = 0;
    // Whether the operation sends without asking for a token.
    virtual bool ignoresAuthorization() const { return false; }

    // Not owned; set before the operation starts.
    VUKWServiceOperationDelegate *delegate() const { return m_delegate.load(); }
    void setDelegate(VUKWServiceOperationDelegate *delegate) { m_delegate.store(delegate); }

    bool isExecuting() const;
    bool isFinished() const;
    bool isCancelled() const;
    // The task that carries the request, from its making until the end.
    std::shared_ptr<VUKWURLSessionTask> dataTask() const;

    // Runs the operation (the queue calls it); a cancelled one does nothing.
    void start();
    // cancelWithError with NSUserCancelledError.
    void cancel();
    void cancelWithError(const VUKError &error);

    // The session's callbacks.
    void URLSessionDidReceiveData(VUKWURLSessionTask &task, std::string_view bytes) override;
    void URLSessionDidCompleteWithError(VUKWURLSessionTask &task, const std::optional<VUKWURLError> &error) override;

protected:
    static constexpr const char *kJSONContentType = "application/json; charset=utf-8";

    explicit VUKWServiceOperation(QUrl serviceURL);
    // Whether an operation can be made for `serviceURL`: it names a scheme
    // and a host.
    static bool canServeURL(const QUrl &serviceURL);

    // The request for `url` (the service address plus the endpoint) with the
    // token (null for none); none when no request can be built.
    virtual std::optional<VUKWURLRequest> makeRequestForServiceAtURL(const QUrl &url, const QString &accessToken) = 0;
    // Ends the operation with `error` (none: the reply is read) and runs its
    // completion, once; a later call only marks it finished again.
    virtual void completeWithError(const VUKError &error) = 0;
    // What every completion does before its routine runs: drops the task,
    // stops executing, marks the operation finished.
    void finish();

    // The reply's body as received (complete once the task ended) and head.
    QByteArray responseBody() const;
    std::optional<VUKWHTTPURLResponse> response() const;

    // Whether `url` may carry the operation's request: https, or plain http
    // to this computer.
    static bool isSecureServiceURL(const QUrl &url);
    // An address read from a reply body for the application to load later:
    // valid UTF-8 holding an absolute https address (or an http address of
    // this computer); none for anything else.
    static std::optional<QUrl> loadableAddressFromBody(const QByteArray &body);
    // `url` with the query "name=value&..." of `items` in their order, values
    // as given.
    static QUrl withQuery(QUrl url, const QList<std::pair<QString, QString>> &items);
    // A request of the review feedback calls: `method` to `url`, with
    // "Content-Type: application/json; charset=utf-8" and "Authorization"
    // carrying the bare token; none without a token.
    static std::optional<VUKWURLRequest> authorizedJSONRequest(
        const char *method, const QUrl &url, const QString &accessToken);
    // The header line "name: value"; none for a value that would end the
    // line early.
    static std::optional<std::string> headerLine(const char *name, const QString &value);

private:
    void sendRequest();
    void submitRequestWithAccessToken(const QString &accessToken);

    const QUrl m_serviceURL;
    std::atomic<VUKWServiceOperationDelegate *> m_delegate = nullptr;

    mutable std::mutex m_mutex;
    bool m_executing = false;
    bool m_finished = false;
    bool m_cancelled = false;
    std::shared_ptr<VUKWURLSessionTask> m_dataTask;
    QByteArray m_body;
    bool m_bodyClosed = false;
    std::optional<VUKWHTTPURLResponse> m_response;
};
