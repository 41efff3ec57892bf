/*
 * Passes resume and cancel on to the session, which changes the task's state and runs its
 * transfer. response copies the stored head under m_responseMutex, because finish may be writing
 * it on the session's thread at that moment.
 */
#include "VUKWURLSessionTask.h"

#include "VUKWURLSession.h"
#include "VUKWURLSessionDataDelegate.h"

VUKWURLSessionTask::VUKWURLSessionTask(ConstructionKey, std::shared_ptr<VUKWURLSession> session,
    std::uint64_t identifier, VUKWURLRequest request, std::shared_ptr<VUKWURLSessionDataDelegate> delegate)
    : m_session(std::move(session)),
      m_identifier(identifier),
      m_request(std::move(request)),
      m_delegate(std::move(delegate))
{
}

VUKWURLSessionTask::~VUKWURLSessionTask() = default;

void VUKWURLSessionTask::resume()
{
    m_session->resume(shared_from_this());
}

void VUKWURLSessionTask::cancel()
{
    m_session->cancel(*this);
}

std::optional<VUKWHTTPURLResponse> VUKWURLSessionTask::response() const
{
    std::lock_guard lock(m_responseMutex);
    return m_response;
}
