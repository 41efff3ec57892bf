#pragma once

#include "VUKWURLError.h"
#include "VUKWURLRequest.h"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class VUKWURLSessionDataDelegate;
class VUKWURLSessionTask;

// A session for the JSON calls: one thread of its own runs every transfer of
// the session at once (one libcurl multi handle) and calls back every task's
// delegate, so the callbacks of all tasks come one after another on that
// thread. Nothing of a session is kept beyond it: no cache, no cookies, no
// stored credentials, no open connection.
//
// Transfers follow the library's transport rules (VUKWCurlTransferOptions,
// VUKWTransportAddress): https anywhere, plain http only to this computer,
// certificates verified, no redirect followed, an idle timeout (no byte for
// that long: VUKWTransferIdleTimeout; TimedOut), and a reply cap; a reply
// over the cap ends its task with DataLengthExceedsMaximum. Each request
// goes on a connection of its own and is never sent twice: a connection
// that dies before the reply ends the task with its transport error.
//
// A session lives until it is invalidated: `invalidateAndCancel` ends every
// task that has not ended (error Cancelled), refuses new tasks, and lets the
// thread go. Whoever made the session invalidates it and, unless on the
// session's own thread, may wait for the thread to end.
class VUKWURLSession : public std::enable_shared_from_this<VUKWURLSession> {
public:
    static constexpr std::int64_t kDefaultMaximumReplySize = 16 * 1024 * 1024;

    struct Configuration {
        // The only certificate authority trusted in place of the system's
        // store; for tests.
        std::optional<std::string> certificateAuthorityFile;
        std::int64_t maximumReplySize = kDefaultMaximumReplySize;
    };

    // A running session; null when its transfer machinery or thread cannot be
    // made.
    static std::shared_ptr<VUKWURLSession> ephemeralSession(Configuration configuration);

    ~VUKWURLSession();
    VUKWURLSession(const VUKWURLSession &) = delete;
    VUKWURLSession &operator=(const VUKWURLSession &) = delete;

    // A suspended task for `request` whose callbacks go to `delegate`; null
    // once the session is invalidated.
    std::shared_ptr<VUKWURLSessionTask> dataTaskWithRequest(
        VUKWURLRequest request, std::shared_ptr<VUKWURLSessionDataDelegate> delegate);

    void invalidateAndCancel();
    // Waits until the session's thread has ended; invalidate first. Does not
    // wait when called on that thread.
    void waitUntilInvalidated();
    // Whether the session's thread has ended its work (after invalidation).
    bool hasEnded() const;
    // Whether the caller runs on the session's thread (the thread of every
    // callback).
    bool isDelegateThread() const;

    // Made by `ephemeralSession` only.
    class ConstructionKey {
        friend class VUKWURLSession;
        ConstructionKey() = default;
    };
    VUKWURLSession(ConstructionKey, Configuration configuration, CURLM *multi);

private:
    friend class VUKWURLSessionTask;

    void resume(const std::shared_ptr<VUKWURLSessionTask> &task);
    void cancel(VUKWURLSessionTask &task);

    void run();
    void start(const std::shared_ptr<VUKWURLSessionTask> &task);
    bool setUpTransfer(VUKWURLSessionTask &task);
    void readFinishedTransfers();
    void finish(const std::shared_ptr<VUKWURLSessionTask> &task, std::optional<VUKWURLError> error);
    static std::size_t receiveBody(char *data, std::size_t size, std::size_t count, void *task);
    static int reportProgress(void *task, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent);

    const Configuration m_configuration;
    CURLM *const m_multi;

    mutable std::mutex m_mutex;
    std::thread m_thread;
    std::uint64_t m_nextIdentifier = 1;
    std::vector<std::shared_ptr<VUKWURLSessionTask>> m_resumed; // waiting for the thread
    bool m_invalidated = false;
    bool m_ended = false;

    // The thread's alone.
    std::vector<std::shared_ptr<VUKWURLSessionTask>> m_running;
};
