/*
 * Lets a test wait for a completion that runs on another thread and then look at what it received.
 * Each function in VUKWJSONCompletions wraps a shared recorder in a callback of the type its call
 * expects, and the callback passes its arguments to record. The callback shares ownership, so a
 * late completion still finds the recorder alive after the test has given up waiting.
 */
#pragma once

#include "VUKError.h"
#include "VUKWOstrelWebService.h"

#include <any>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// What the completion of one JSON call received, how often, and on which
// thread. Completions run on other threads; the test waits for them.
class VUKWJSONCallRecorder {
public:
    static std::shared_ptr<VUKWJSONCallRecorder> make() { return std::make_shared<VUKWJSONCallRecorder>(); }

    // A second completion overwrites the result, error and thread of the first, but the count
    // shows that it happened.
    template<class Result> void record(Result result, const VUKError &error)
    {
        std::lock_guard lock(m_mutex);
        ++m_count;
        m_result = std::move(result);
        m_error = error;
        m_thread = std::this_thread::get_id();
        m_changed.notify_all();
    }

    // Whether the completion ran within `timeout`.
    bool waitForCompletion(std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        std::unique_lock lock(m_mutex);
        // The predicate is checked before waiting, so a completion that ran earlier gives true at
        // once, and a spurious wake-up does not end the wait.
        return m_changed.wait_for(lock, timeout, [&] { return m_count > 0; });
    }

    int count() const
    {
        std::lock_guard lock(m_mutex);
        return m_count;
    }
    VUKError error() const
    {
        std::lock_guard lock(m_mutex);
        return m_error;
    }
    std::thread::id thread() const
    {
        std::lock_guard lock(m_mutex);
        return m_thread;
    }
    // `Result` must be exactly the recorded type, such as QUrl after a logout. Another type, or a
    // call before any completion, throws std::bad_any_cast.
    template<class Result> Result result() const
    {
        std::lock_guard lock(m_mutex);
        return std::any_cast<Result>(m_result);
    }

private:
    // Mutable so that the const getters can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
    std::any m_result;
    VUKError m_error;
    std::thread::id m_thread;
};

using VUKWJSONCallRecorderPtr = std::shared_ptr<VUKWJSONCallRecorder>;

// The completions of the six calls, each recording into `recorder`.
namespace VUKWJSONCompletions {

inline VUKWOstrelWebService::FetchAuthorizationFormURLCompletion form(VUKWJSONCallRecorderPtr recorder)
{
    return [recorder](const auto &form, const VUKError &error) { recorder->record(form, error); };
}
inline VUKWOstrelWebService::FetchUserCredentialCompletion credential(VUKWJSONCallRecorderPtr recorder)
{
    return [recorder](const auto &credential, const VUKError &error) { recorder->record(credential, error); };
}
inline VUKWOstrelWebService::LogoutCompletion logout(VUKWJSONCallRecorderPtr recorder)
{
    return [recorder](const QUrl &address, const VUKError &error) { recorder->record(address, error); };
}
inline VUKWOstrelWebService::ReviewFeedbackListCompletion list(VUKWJSONCallRecorderPtr recorder)
{
    return [recorder](const auto &feedbacks, const VUKError &error) { recorder->record(feedbacks, error); };
}
inline VUKWOstrelWebService::ReviewFeedbackDetailsCompletion details(VUKWJSONCallRecorderPtr recorder)
{
    return [recorder](const auto &feedback, const VUKError &error) { recorder->record(feedback, error); };
}
inline VUKWOstrelWebService::AcceptReviewFeedbackCompletion accept(VUKWJSONCallRecorderPtr recorder)
{
    // This completion receives only an error, so the int 0 merely fills the result's place.
    return [recorder](const VUKError &error) { recorder->record(0, error); };
}

} // namespace VUKWJSONCompletions
