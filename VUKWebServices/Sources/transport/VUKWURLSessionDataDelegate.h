#pragma once

#include "VUKWURLError.h"

#include <optional>
#include <string_view>

class VUKWURLSessionTask;

// What receives the callbacks of a session's task, always on the session's
// own thread: each piece of the reply body in order, then the task's end,
// once, with the transfer's error or none. A task ends also when it is
// cancelled (error Cancelled) or its session is invalidated.
class VUKWURLSessionDataDelegate {
public:
    virtual ~VUKWURLSessionDataDelegate() = default;

    virtual void URLSessionDidReceiveData(VUKWURLSessionTask &task, std::string_view bytes) = 0;
    virtual void URLSessionDidCompleteWithError(VUKWURLSessionTask &task, const std::optional<VUKWURLError> &error) = 0;
};
