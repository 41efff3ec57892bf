#pragma once

#include "VUKWURLRequest.h"

#include <QString>

#include <memory>

class VUKWServiceOperation;
class VUKWURLSessionTask;

// What a JSON operation asks of the object that runs it (the keying facade):
// the access token at the moment the request is built, and a task of the
// facade's session that carries the request and reports to the operation.
// Both are asked on the thread that runs the operation.
class VUKWServiceOperationDelegate {
public:
    virtual ~VUKWServiceOperationDelegate() = default;

    // The access token for `operation`'s request; null when nobody is signed
    // in, or when the operation is not executing.
    virtual QString operationNeedAccessToken(const VUKWServiceOperation &operation) = 0;
    // A suspended task carrying `request` whose callbacks go to `operation`;
    // null when none can be made.
    virtual std::shared_ptr<VUKWURLSessionTask> operationDataTaskWithRequest(
        VUKWServiceOperation &operation, VUKWURLRequest request)
        = 0;
};
