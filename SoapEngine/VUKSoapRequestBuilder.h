#pragma once

#include "VUKSoapOutgoingRequest.h"

#include <memory>
#include <optional>

class VUKSoapEnvironment;
class VUKSoapNode;
struct VUKSoapCallSettings;

// Builds the request of one exchange: the SOAP envelope of the options'
// version with the security header the policy asks for (when the security
// module is engaged) followed by the addressing headers (when the addressing
// module is), the payload as the body's content, and the HTTP request:
// POST, "application/soap+xml;charset=UTF-8;action=\"<SOAP action>\"" for
// SOAP 1.2, or "text/xml;charset=UTF-8" and a SOAPAction field for SOAP 1.1.
//
// Refused, with the error set in `env` and logged: no endpoint (87), a SOAP
// action that cannot be carried in an HTTP header (InvalidRequest), and a policy
// requiring HTTPS with an endpoint that is neither https nor on this machine
// (InsecureTransportRefused), so that a password never travels in clear.
namespace VUKSoapRequestBuilder {

std::optional<VUKSoapOutgoingRequest> build(
    const VUKSoapCallSettings &settings, std::unique_ptr<VUKSoapNode> payload, VUKSoapEnvironment &env);

// The Content-Type of a request of that version and action.
std::string contentType(VUKSoapVersion version, const std::optional<std::string> &soapAction);

} // namespace VUKSoapRequestBuilder
