#pragma once

#include "VUKSoapCancelFlag.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapHttpRequest.h"

#include <cstdint>
#include <memory>
#include <string>

// A request ready for the transport: the envelope, the HTTP request written
// from it (whose body may reference the envelope's data sources, so both
// travel together), the endpoint address, the timeout, the flag that ends
// the exchange early and whether the request may be sent twice
// (VUKSoapOptions::isIdempotent).
struct VUKSoapOutgoingRequest {
    std::unique_ptr<VUKSoapEnvelope> envelope;
    VUKSoapHttpRequest http;
    std::string endpoint;
    std::int64_t timeoutMilliseconds = 0;
    VUKSoapCancelFlag cancelFlag;
    bool idempotent = false;
};
