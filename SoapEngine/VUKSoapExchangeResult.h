#pragma once

#include "VUKSoapEnvelope.h"

#include <memory>

// What one HTTP exchange gave: whether it completed, the reply envelope (none
// for a 202 without body) and the status of the response head (0 when none
// arrived).
struct VUKSoapExchangeResult {
    bool completed = false;
    std::unique_ptr<VUKSoapEnvelope> envelope;
    int httpStatus = 0;
};
