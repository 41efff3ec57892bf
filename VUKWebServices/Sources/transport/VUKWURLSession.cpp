/*
 * Runs the transfers of many tasks on one thread with a libcurl multi handle. A resumed task waits
 * in m_resumed under m_mutex; run takes the queue, starts each task into m_running, drives libcurl
 * and passes ended tasks to finish, which tells the delegate. Other threads change only flags,
 * states and the queue, then wake the loop, so a task's libcurl handle is touched by that thread
 * alone. The thread holds a reference to the session, so the session must be invalidated before it
 * can go away.
 */
#include "VUKWURLSession.h"

#include "VUKSoapHttpHeader.h"
#include "VUKWCurlTransferOptions.h"
#include "VUKWTransportAddress.h"
#include "VUKWURLSessionDataDelegate.h"
#include "VUKWURLSessionTask.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// How long the thread sleeps at most when nothing happens; libcurl wakes it
// sooner for its own timers, and new work wakes it at once.
constexpr int kIdlePollMilliseconds = 1000;

// The size test comes first so that there is a character after the name, and that character must
// be the colon: for "Content-Type", the line "Content-Type: text/xml" matches and "Content-Type-X:
// a" does not.
bool hasHeader(const std::vector<std::string> &lines, std::string_view name)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) {
        return line.size() > name.size() && line[name.size()] == ':'
            && VUKSoapHttpHeader::namesEqual(std::string_view(line).substr(0, name.size()), name);
    });
}

} // namespace

std::shared_ptr<VUKWURLSession> VUKWURLSession::ephemeralSession(Configuration configuration)
{
    VUKWCurlTransferOptions::initialiseCurl();
    CURLM *multi = curl_multi_init();
    if (!multi)
        return nullptr;
    auto session = std::make_shared<VUKWURLSession>(ConstructionKey(), std::move(configuration), multi);
    try {
        // The thread keeps its session until it ends, after invalidation.
        session->m_thread = std::thread([self = session] { self->run(); });
    } catch (const std::system_error &) {
        return nullptr;
    }
    return session;
}

VUKWURLSession::VUKWURLSession(ConstructionKey, Configuration configuration, CURLM *multi)
    : m_configuration(std::move(configuration)), m_multi(multi)
{
}

VUKWURLSession::~VUKWURLSession()
{
    // Destroying a std::thread that is still joinable terminates the program, and a thread cannot
    // join itself. The last reference may be the one held by the thread's own lambda, which brings
    // this destructor onto that thread.
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach(); // the thread lets its session go as it ends
        else
            m_thread.join();
    }
    curl_multi_cleanup(m_multi);
}

std::shared_ptr<VUKWURLSessionTask> VUKWURLSession::dataTaskWithRequest(
    VUKWURLRequest request, std::shared_ptr<VUKWURLSessionDataDelegate> delegate)
{
    std::lock_guard lock(m_mutex);
    if (m_invalidated)
        return nullptr;
    return std::make_shared<VUKWURLSessionTask>(VUKWURLSessionTask::ConstructionKey(), shared_from_this(),
        m_nextIdentifier++, std::move(request), std::move(delegate));
}

void VUKWURLSession::invalidateAndCancel()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_invalidated)
            return;
        m_invalidated = true;
    }
    // libcurl allows this call from another thread. A wake-up sent while the loop is outside
    // curl_multi_poll makes the next poll return at once, so it is not lost.
    curl_multi_wakeup(m_multi);
}

void VUKWURLSession::waitUntilInvalidated()
{
    if (!isDelegateThread() && m_thread.joinable())
        m_thread.join();
}

bool VUKWURLSession::hasEnded() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

bool VUKWURLSession::isDelegateThread() const
{
    return m_thread.get_id() == std::this_thread::get_id();
}

void VUKWURLSession::resume(const std::shared_ptr<VUKWURLSessionTask> &task)
{
    bool endsHere = false;
    {
        std::lock_guard lock(m_mutex);
        if (task->m_state != VUKWURLSessionTask::State::Suspended)
            return;
        if (m_ended) {
            // The thread is gone: the task ends here, cancelled with its
            // session.
            task->m_state = VUKWURLSessionTask::State::Running;
            endsHere = true;
        } else {
            task->m_state = VUKWURLSessionTask::State::Resumed;
            m_resumed.push_back(task);
        }
    }
    // Done after the lock is released, because finish takes m_mutex itself and a thread cannot
    // lock it twice.
    if (endsHere)
        finish(task, VUKWURLError(VUKWURLError::Cancelled));
    else
        curl_multi_wakeup(m_multi);
}

// Only asks for the end; run later removes the transfer and calls the delegate. A delegate can
// therefore cancel its task from inside receiveBody, while libcurl is still using the handle. A
// completed task is left as it is.
void VUKWURLSession::cancel(VUKWURLSessionTask &task)
{
    {
        std::lock_guard lock(m_mutex);
        if (task.m_state == VUKWURLSessionTask::State::Completed)
            return;
        task.m_cancelRequested = true;
        if (task.m_state == VUKWURLSessionTask::State::Suspended)
            return; // ends as soon as it is resumed
    }
    curl_multi_wakeup(m_multi);
}

void VUKWURLSession::run()
{
    for (;;) {
        std::vector<std::shared_ptr<VUKWURLSessionTask>> resumed;
        bool invalidated = false;
        {
            std::lock_guard lock(m_mutex);
            resumed.swap(m_resumed);
            invalidated = m_invalidated;
            // m_ended is set under the same lock that finds the queue empty, so a concurrent
            // resume either queues its task before this check or sees m_ended and ends the task
            // itself. No task is left waiting for a thread that has gone.
            if (invalidated && resumed.empty() && m_running.empty()) {
                m_ended = true;
                break;
            }
        }
        for (const std::shared_ptr<VUKWURLSessionTask> &task : resumed) {
            if (invalidated || task->m_cancelRequested)
                finish(task, VUKWURLError(VUKWURLError::Cancelled));
            else
                start(task);
        }
        // Cancelled tasks (all of them once the session is invalidated) end
        // now, before anything more of them is read.
        std::vector<std::shared_ptr<VUKWURLSessionTask>> cancelled;
        std::erase_if(m_running, [&](const std::shared_ptr<VUKWURLSessionTask> &task) {
            if (!invalidated && !task->m_cancelRequested)
                return false;
            cancelled.push_back(task);
            return true;
        });
        for (const std::shared_ptr<VUKWURLSessionTask> &task : cancelled)
            finish(task, VUKWURLError(VUKWURLError::Cancelled));
        // No task is running by now, but a delegate may have resumed another one meanwhile; the
        // next pass cancels that one too before the loop can stop.
        if (invalidated)
            continue;

        int stillRunning = 0;
        curl_multi_perform(m_multi, &stillRunning);
        readFinishedTransfers();
        // Sleeps only after finished transfers are handled. If a delegate resumed a task there,
        // its wake-up makes this return at once, and the next pass starts the task.
        curl_multi_poll(m_multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
    }
}

void VUKWURLSession::start(const std::shared_ptr<VUKWURLSessionTask> &task)
{
    {
        std::lock_guard lock(m_mutex);
        task->m_state = VUKWURLSessionTask::State::Running;
    }
    // Each failure from here on goes through finish, so the delegate also hears of a task that
    // never reached the network.
    auto address = VUKWTransportAddress::make(task->m_request.url);
    if (const auto *refused = std::get_if<VUKWTransportAddress::Refusal>(&address)) {
        finish(task, VUKWURLError(refused->code.value_or(VUKWURLError::Unknown)));
        return;
    }
    task->m_transfer = curl_easy_init();
    if (!task->m_transfer || !setUpTransfer(*task)) {
        finish(task, VUKWURLError(VUKWURLError::Unknown));
        return;
    }
    curl_easy_setopt(task->m_transfer, CURLOPT_URL, std::get<VUKWTransportAddress>(address).url().c_str());
    if (curl_multi_add_handle(m_multi, task->m_transfer) != CURLM_OK) {
        finish(task, VUKWURLError(VUKWURLError::Unknown));
        return;
    }
    // Keeps the task alive while libcurl holds raw pointers to it, and lets readFinishedTransfers
    // find it by its handle.
    m_running.push_back(task);
}

bool VUKWURLSession::setUpTransfer(VUKWURLSessionTask &task)
{
    const VUKWURLRequest &request = task.m_request;
    CURL *transfer = task.m_transfer;
    VUKWCurlTransferOptions::setSecureDefaults(
        transfer, m_configuration.certificateAuthorityFile, m_configuration.maximumReplySize);
    curl_easy_setopt(transfer, CURLOPT_PRIVATE, &task);
    curl_easy_setopt(transfer, CURLOPT_HTTP_VERSION, VUKWCurlTransferOptions::defaultHttpVersion());
    // Each request on a connection of its own, closed after it: libcurl
    // sends a request again, on a new connection, when a connection it
    // reused dies before any reply, and so would hand a server a second
    // time a request it may have acted on (a single-use code, an
    // acceptance). On a new connection it never does: the call fails with
    // its transport error.
    curl_easy_setopt(transfer, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(transfer, CURLOPT_FORBID_REUSE, 1L);
    // An idle timeout, not a total one: cut only after that long without a
    // byte moving.
    curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.idleTimeoutSeconds));
    task.m_idleTimeout.start(std::chrono::seconds(request.idleTimeoutSeconds));
    curl_easy_setopt(transfer, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(transfer, CURLOPT_XFERINFOFUNCTION, &VUKWURLSession::reportProgress);
    curl_easy_setopt(transfer, CURLOPT_XFERINFODATA, &task);
    curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, &VUKWURLSession::receiveBody);
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, &task);

    bool headersMade = true;
    for (const std::string &line : request.headerLines)
        headersMade = headersMade && VUKWCurlTransferOptions::appendHeader(task.m_headers, line.c_str());
    if (request.method == "GET") {
        curl_easy_setopt(transfer, CURLOPT_HTTPGET, 1L);
    } else {
        // libcurl keeps this pointer and does not copy the body, so the task's request must stay
        // unchanged until the handle is cleaned up. The size is given separately, so the body may
        // contain zero bytes.
        curl_easy_setopt(transfer, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(transfer, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        if (request.method != "POST")
            curl_easy_setopt(transfer, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // No form content type the request did not name, and no
        // "100-continue" round trip before the body.
        if (!hasHeader(request.headerLines, "Content-Type"))
            headersMade = headersMade && VUKWCurlTransferOptions::appendHeader(task.m_headers, "Content-Type:");
        // A header name with nothing after the colon tells libcurl to leave out the header it
        // would add itself.
        headersMade = headersMade && VUKWCurlTransferOptions::appendHeader(task.m_headers, "Expect:");
    }
    // The list is not copied either, so finish frees it only after the handle.
    curl_easy_setopt(transfer, CURLOPT_HTTPHEADER, task.m_headers.get());
    return headersMade;
}

std::size_t VUKWURLSession::receiveBody(char *data, std::size_t size, std::size_t count, void *taskPointer)
{
    auto &task = *static_cast<VUKWURLSessionTask *>(taskPointer);
    const std::size_t length = size * count;
    task.m_bytesReceived += static_cast<std::int64_t>(length);
    // Checked before the piece is passed on, so the delegate gets no bytes beyond the cap, though
    // it may already have had earlier pieces. With a cap of 10, pieces of 6 and 4 bytes pass and
    // one more byte ends the transfer.
    if (task.m_bytesReceived > task.m_session->m_configuration.maximumReplySize) {
        task.m_replyTooLarge = true;
        return 0; // ends the transfer
    }
    if (task.m_delegate)
        task.m_delegate->URLSessionDidReceiveData(task, std::string_view(data, length));
    return length;
}

int VUKWURLSession::reportProgress(void *taskPointer, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto &task = *static_cast<VUKWURLSessionTask *>(taskPointer);
    return task.m_idleTimeout.keepGoing(received, sent) ? 0 : 1;
}

void VUKWURLSession::readFinishedTransfers()
{
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        const auto running = std::find_if(m_running.begin(), m_running.end(),
            [&](const std::shared_ptr<VUKWURLSessionTask> &task) { return task->m_transfer == message->easy_handle; });
        if (running == m_running.end())
            continue;
        const std::shared_ptr<VUKWURLSessionTask> task = *running;
        m_running.erase(running);
        // Read before finish, because the message is no longer valid once its handle leaves the
        // multi handle.
        const CURLcode result = message->data.result;
        std::optional<VUKWURLError> error;
        // The task's own flags come before libcurl's result: both stops are made by callbacks and
        // arrive as CURLE_WRITE_ERROR or CURLE_ABORTED_BY_CALLBACK, which the table would turn
        // into Cancelled.
        if (task->m_replyTooLarge)
            error = VUKWURLError(VUKWURLError::DataLengthExceedsMaximum);
        else if (task->m_idleTimeout.timedOut())
            error = VUKWURLError(VUKWURLError::TimedOut);
        else if (result != CURLE_OK)
            error = VUKWURLError::fromCurlCode(result);
        finish(task, error);
    }
}

void VUKWURLSession::finish(const std::shared_ptr<VUKWURLSessionTask> &task, std::optional<VUKWURLError> error)
{
    // Clearing the member means the handle is released once. A task that ended before start made a
    // handle skips this block and touches nothing of libcurl.
    if (CURL *transfer = std::exchange(task->m_transfer, nullptr)) {
        long status = 0;
        // The status stays 0 when no response came; a transfer that broke off later still leaves
        // its status for response().
        if (curl_easy_getinfo(transfer, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status > 0) {
            std::lock_guard lock(task->m_responseMutex);
            task->m_response = VUKWHTTPURLResponse{status};
        }
        curl_multi_remove_handle(m_multi, transfer);
        curl_easy_cleanup(transfer);
    }
    task->m_headers.reset();
    {
        // The state and the response are in place, and the lock is released, before the delegate
        // is called, so the callback may read the response or call the session.
        std::lock_guard lock(m_mutex);
        task->m_state = VUKWURLSessionTask::State::Completed;
    }
    // The delegate is let go after its last callback: a task keeps nothing
    // alive once it ended.
    if (const std::shared_ptr<VUKWURLSessionDataDelegate> delegate = std::move(task->m_delegate))
        delegate->URLSessionDidCompleteWithError(*task, error);
}
