#pragma once

#include "VUKSoapExchangeResult.h"

class VUKSoapEnvironment;
struct VUKSoapOutgoingRequest;

// Carries a request through the environment's table of transport operations
// (send, then receive the response head) and reads the reply. The status of
// every response head the transport saw is kept, also when the exchange then
// failed. A 202 without a body completes without an envelope. Failures leave
// their error number in `env` (the transport's own, or NoTransport,
// TransportFailed, ResponseMissing and the reply errors of
// VUKSoapEnvelope::parse) with a log line naming at most the host.
namespace VUKSoapHttpSender {

VUKSoapExchangeResult exchange(const VUKSoapOutgoingRequest &request, VUKSoapEnvironment &env);

} // namespace VUKSoapHttpSender
