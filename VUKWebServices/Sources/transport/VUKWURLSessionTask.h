#pragma once

#include "VUKWCurlTransferOptions.h"
#include "VUKWTransferIdleTimeout.h"
#include "VUKWURLRequest.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class VUKWURLSession;
class VUKWURLSessionDataDelegate;

// One request of a session, carried by the session's thread. A task is made
// suspended; `resume` hands it to the session, which runs it and reports its
// body and its end to the task's delegate. `cancel` ends it with the error
// Cancelled: at once when it runs, as soon as it is resumed when it is still
// suspended; a task that ended takes no more notice. A task ends exactly
// once.
class VUKWURLSessionTask : public std::enable_shared_from_this<VUKWURLSessionTask> {
public:
    // Made by VUKWURLSession::dataTaskWithRequest only.
    class ConstructionKey {
        friend class VUKWURLSession;
        ConstructionKey() = default;
    };
    VUKWURLSessionTask(ConstructionKey, std::shared_ptr<VUKWURLSession> session, std::uint64_t identifier,
        VUKWURLRequest request, std::shared_ptr<VUKWURLSessionDataDelegate> delegate);
    ~VUKWURLSessionTask();
    VUKWURLSessionTask(const VUKWURLSessionTask &) = delete;
    VUKWURLSessionTask &operator=(const VUKWURLSessionTask &) = delete;

    // Unique within its session.
    std::uint64_t taskIdentifier() const { return m_identifier; }
    const VUKWURLRequest &originalRequest() const { return m_request; }

    void resume();
    void cancel();

    // The head of the response, once the task ended; none when none arrived.
    std::optional<VUKWHTTPURLResponse> response() const;

private:
    friend class VUKWURLSession;

    enum class State { Suspended, Resumed, Running, Completed };

    const std::shared_ptr<VUKWURLSession> m_session;
    const std::uint64_t m_identifier;
    const VUKWURLRequest m_request;

    // Guarded by the session's lock.
    State m_state = State::Suspended;
    std::atomic<bool> m_cancelRequested = false;

    // The session thread's alone while the task runs.
    std::shared_ptr<VUKWURLSessionDataDelegate> m_delegate;
    CURL *m_transfer = nullptr;
    VUKWCurlTransferOptions::HeaderList m_headers;
    std::int64_t m_bytesReceived = 0;
    bool m_replyTooLarge = false;
    VUKWTransferIdleTimeout m_idleTimeout;

    mutable std::mutex m_responseMutex;
    std::optional<VUKWHTTPURLResponse> m_response;
};
