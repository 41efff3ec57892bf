/*
 * Runs one HTTP request from start to completion. start() leads through sendRequest() to
 * submitRequestWithAccessToken(), which builds the request and has the delegate supply a task; the
 * task's callbacks then collect the body and response and report the end. The flags, task, body
 * and response are shared between threads and guarded by m_mutex, which is released before the
 * delegate, the task or completeWithError() is called.
 */
#include "VUKWServiceOperation.h"

#include "VUKWCocoaError.h"
#include "VUKWServiceOperationDelegate.h"
#include "VUKWTransportAddress.h"
#include "VUKWURLErrorDomain.h"
#include "VUKWURLSessionTask.h"
#include "VUKWebServicesError.h"

#include <QUtf8StringView>

namespace {

constexpr long kUnauthorizedStatus = 401;

} // namespace

VUKWServiceOperation::VUKWServiceOperation(QUrl serviceURL) : m_serviceURL(std::move(serviceURL))
{
}

VUKWServiceOperation::~VUKWServiceOperation() = default;

bool VUKWServiceOperation::canServeURL(const QUrl &serviceURL)
{
    return serviceURL.isValid() && !serviceURL.scheme().isEmpty() && !serviceURL.host().isEmpty();
}

bool VUKWServiceOperation::isExecuting() const
{
    std::lock_guard lock(m_mutex);
    return m_executing;
}

bool VUKWServiceOperation::isFinished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

bool VUKWServiceOperation::isCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

std::shared_ptr<VUKWURLSessionTask> VUKWServiceOperation::dataTask() const
{
    // The returned shared pointer keeps the task alive for the caller even if finish() lets go of
    // it meanwhile.
    std::lock_guard lock(m_mutex);
    return m_dataTask;
}

void VUKWServiceOperation::start()
{
    {
        std::lock_guard lock(m_mutex);
        // A cancelled operation already completed when it was cancelled.
        if (m_cancelled || m_finished)
            return;
        m_executing = true;
    }
    // Called after the lock is released, because sendRequest() takes the same mutex through
    // isCancelled().
    sendRequest();
}

void VUKWServiceOperation::sendRequest()
{
    if (isCancelled())
        return;
    VUKWServiceOperationDelegate *delegate = m_delegate.load();
    // Without a delegate there is nobody to ask for a token, so an empty one is passed on;
    // authorizedJSONRequest() makes no request from an empty token.
    if (ignoresAuthorization() || !delegate)
        submitRequestWithAccessToken(QString());
    else
        submitRequestWithAccessToken(delegate->operationNeedAccessToken(*this));
}

void VUKWServiceOperation::submitRequestWithAccessToken(const QString &accessToken)
{
    {
        std::lock_guard lock(m_mutex);
        // An operation has at most one task stored at a time, so a further token arriving while
        // one is stored sends nothing.
        if (m_cancelled || m_dataTask)
            return;
    }
    QUrl url = m_serviceURL;
    url.setPath(url.path() + endpoint());
    // The token never travels in clear to another computer.
    std::optional<VUKWURLRequest> request
        = isSecureServiceURL(url) ? makeRequestForServiceAtURL(url, accessToken) : std::nullopt;
    if (!request) {
        completeWithError(VUKWebServicesErrorWithCode(VUKWebServicesErrorBadRequest));
        return;
    }
    // Building the request takes place outside the lock, so a cancellation may have come in;
    // checking again spares the delegate from making a task for nothing.
    if (isCancelled())
        return;
    VUKWServiceOperationDelegate *delegate = m_delegate.load();
    std::shared_ptr<VUKWURLSessionTask> task
        = delegate ? delegate->operationDataTaskWithRequest(*this, std::move(*request)) : nullptr;
    if (!task) {
        completeWithError(VUKWebServicesErrorWithCode(VUKWebServicesErrorNoSuchDataTransport));
        return;
    }
    {
        // A cancellation from now on cancels the task; one before it finds
        // none and has completed the operation already.
        std::lock_guard lock(m_mutex);
        // Checked under the same lock that stores the task. If cancellation came while the
        // delegate was making it, the task is dropped without being resumed.
        if (m_cancelled)
            return;
        m_dataTask = task;
    }
    task->resume();
}

void VUKWServiceOperation::cancel()
{
    cancelWithError(VUKError(kVUKWCocoaErrorDomain, VUKWCocoaErrorUserCancelled));
}

void VUKWServiceOperation::cancelWithError(const VUKError &error)
{
    // The task is copied under the lock and cancelled outside it, as its completion callback takes
    // the mutex again. When there is a task, `error` is not used: the operation ends with what the
    // task reports.
    std::shared_ptr<VUKWURLSessionTask> task;
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        task = m_dataTask;
    }
    if (task)
        task->cancel(); // its end completes the operation
    else
        completeWithError(error);
}

void VUKWServiceOperation::URLSessionDidReceiveData(VUKWURLSessionTask &, std::string_view bytes)
{
    std::lock_guard lock(m_mutex);
    // Bytes arriving after completion are ignored, so the body no longer changes once the result
    // is reported.
    if (!m_bodyClosed)
        m_body.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void VUKWServiceOperation::URLSessionDidCompleteWithError(
    VUKWURLSessionTask &task, const std::optional<VUKWURLError> &error)
{
    const std::optional<VUKWHTTPURLResponse> response = task.response();
    {
        std::lock_guard lock(m_mutex);
        m_bodyClosed = true;
        m_response = response;
    }
    VUKError finalError = error ? VUKWURLErrorWithURLError(*error) : VUKError();
    // A 401 answer replaces any transport error, so callers see a refused authorization as such.
    // Other statuses set no error here; they can be read from response().
    if (response && response->statusCode == kUnauthorizedStatus)
        finalError = VUKWebServicesErrorWithCode(VUKWebServicesErrorUnauthorized);
    completeWithError(finalError);
}

void VUKWServiceOperation::finish()
{
    std::shared_ptr<VUKWURLSessionTask> task; // let go outside the lock
    std::lock_guard lock(m_mutex);
    task = std::move(m_dataTask);
    m_executing = false;
    m_finished = true;
}

QByteArray VUKWServiceOperation::responseBody() const
{
    std::lock_guard lock(m_mutex);
    return m_body;
}

std::optional<VUKWHTTPURLResponse> VUKWServiceOperation::response() const
{
    std::lock_guard lock(m_mutex);
    return m_response;
}

bool VUKWServiceOperation::isSecureServiceURL(const QUrl &url)
{
    // make() returns either an address or another alternative; holding the address means the URL
    // was accepted.
    return std::holds_alternative<VUKWTransportAddress>(VUKWTransportAddress::make(url.toEncoded().toStdString()));
}

std::optional<QUrl> VUKWServiceOperation::loadableAddressFromBody(const QByteArray &body)
{
    // The bytes are checked first because fromUtf8() would quietly put replacement characters in
    // place of invalid ones.
    if (body.isEmpty() || !QUtf8StringView(body).isValidUtf8())
        return std::nullopt;
    const QUrl address(QString::fromUtf8(body), QUrl::StrictMode);
    if (!address.isValid() || address.isRelative() || !isSecureServiceURL(address))
        return std::nullopt;
    return address;
}

// Joins the items as "name=value" with "&": a URL with the query "a=1" and the item (b, 2) gets
// "a=1&b=2".
QUrl VUKWServiceOperation::withQuery(QUrl url, const QList<std::pair<QString, QString>> &items)
{
    QStringList pieces;
    for (const auto &[name, value] : items)
        pieces << QStringLiteral("%1=%2").arg(name, value);
    // Items follow the address's own query, when it has one.
    if (url.hasQuery() && !url.query().isEmpty())
        pieces.prepend(url.query());
    url.setQuery(pieces.join(QLatin1Char('&')));
    return url;
}

std::optional<VUKWURLRequest> VUKWServiceOperation::authorizedJSONRequest(
    const char *method, const QUrl &url, const QString &accessToken)
{
    // No request is made without a token. submitRequestWithAccessToken() reports a missing request
    // as VUKWebServicesErrorBadRequest.
    if (accessToken.isEmpty())
        return std::nullopt;
    // The token becomes the header value unchanged; no scheme is put before it.
    std::optional<std::string> authorization = headerLine("Authorization", accessToken);
    if (!authorization)
        return std::nullopt;
    VUKWURLRequest request;
    request.method = method;
    request.url = url.toEncoded().toStdString();
    request.headerLines = {std::string("Content-Type: ") + kJSONContentType, std::move(*authorization)};
    return request;
}

std::optional<std::string> VUKWServiceOperation::headerLine(const char *name, const QString &value)
{
    // A value may not end its line early or start another header.
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')) || value.contains(QChar(0)))
        return std::nullopt;
    return std::string(name) + ": " + value.toStdString();
}
