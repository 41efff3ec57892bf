/*
 * Maps an error number to a fixed English text. The views returned point at string literals, so
 * callers may keep them for as long as the program runs.
 */
#include "VUKSoapErrorCode.h"

std::string_view VUKSoapErrorMessage(int errorNumber)
{
    // The enumeration has int as its fixed underlying type, so casting a number it does not list
    // is well defined. For example 73 matches no case and leaves the switch for the generic text
    // at the end.
    switch (static_cast<VUKSoapErrorCode>(errorNumber)) {
    case VUKSoapErrorCode::None: return "No error";
    case VUKSoapErrorCode::NoMemory: return "Out of memory";
    case VUKSoapErrorCode::InvalidNullParameter: return "Invalid null parameter";
    case VUKSoapErrorCode::ProxyNotSupported: return "HTTP proxies are not supported";
    case VUKSoapErrorCode::ResponseMissing: return "HTTP response or response body missing";
    case VUKSoapErrorCode::RequestUrlNotSet: return "Request URL not set";
    case VUKSoapErrorCode::ResponseContentTypeMissing: return "HTTP response has no Content-Type";
    // NoTransport is 200 and the codes after it count up from there, so ReplyTooLarge is 204; an
    // enumerator inserted between them would renumber those that follow.
    case VUKSoapErrorCode::NoTransport: return "No HTTP transport installed in the environment";
    case VUKSoapErrorCode::InvalidRequest: return "The request cannot be sent";
    case VUKSoapErrorCode::TransportFailed: return "The HTTP exchange failed";
    case VUKSoapErrorCode::InsecureTransportRefused: return "The security policy requires HTTPS for this endpoint";
    case VUKSoapErrorCode::ReplyTooLarge: return "The reply is larger than the engine accepts";
    case VUKSoapErrorCode::ReplyNotWellFormed: return "The reply is not well-formed XML";
    case VUKSoapErrorCode::ReplyNotSoapEnvelope: return "The reply is not a SOAP envelope";
    case VUKSoapErrorCode::ReplyBodyEmpty: return "The reply's SOAP body is empty";
    case VUKSoapErrorCode::SoapFault: return "The service answered with a SOAP fault";
    case VUKSoapErrorCode::UnknownOperation: return "The service has no such operation";
    case VUKSoapErrorCode::UnknownModule: return "No such engine module";
    case VUKSoapErrorCode::PolicyUnreadable: return "The policy cannot be read";
    }
    return "Unknown error";
}
