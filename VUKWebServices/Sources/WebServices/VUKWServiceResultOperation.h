#pragma once

#include "VUKWServiceOperation.h"
#include "VUKWURLErrorDomain.h"

#include <functional>
#include <utility>

// A JSON operation whose completion receives a result of type `Result` (or
// none) and an error (or none). The completion routine is taken out under a
// lock before it runs, so of two racing ends (a cancellation crossing the
// task's end) only the first runs it; the operation is finished before the
// routine runs. Without error, the reply is read by `resultFromReply`; a reply
// it cannot read gives NSURLErrorBadServerResponse (-1011).
template<class Result> class VUKWServiceResultOperation : public VUKWServiceOperation {
public:
    using Completion = std::function<void(std::optional<Result> result, const VUKError &error)>;

    void setCompletion(Completion completion)
    {
        std::lock_guard lock(m_completionMutex);
        m_completion = std::move(completion);
    }

protected:
    using VUKWServiceOperation::VUKWServiceOperation;

    // The result of a reply that ended without error; none when the reply
    // cannot be read as the operation demands.
    virtual std::optional<Result> resultFromReply(
        const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &response) const = 0;

    void completeWithError(const VUKError &error) final
    {
        Completion completion;
        {
            std::lock_guard lock(m_completionMutex);
            completion = std::exchange(m_completion, nullptr);
        }
        std::optional<Result> result;
        VUKError finalError = error;
        if (completion && error.isNull()) {
            result = resultFromReply(responseBody(), response());
            if (!result)
                finalError = VUKWBadServerResponseError();
        }
        finish();
        if (completion)
            completion(std::move(result), finalError);
    }

private:
    std::mutex m_completionMutex;
    Completion m_completion;
};
