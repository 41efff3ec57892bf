#pragma once

#include <string_view>

// Error numbers of the engine's error record. 1 and 2 are the two failures every
// caller of the message layer reports; 74, 75, 87 and 91 are the numbers the HTTP
// transport sets through the environment; the rest are the engine's own.
enum class VUKSoapErrorCode : int {
    None = 0,
    NoMemory = 1,
    InvalidNullParameter = 2,

    ProxyNotSupported = 74,
    ResponseMissing = 75,
    RequestUrlNotSet = 87,
    ResponseContentTypeMissing = 91,

    NoTransport = 200,
    InvalidRequest,
    TransportFailed,
    InsecureTransportRefused,
    ReplyTooLarge,
    ReplyNotWellFormed,
    ReplyNotSoapEnvelope,
    ReplyBodyEmpty,
    SoapFault,
    UnknownOperation,
    UnknownModule,
    PolicyUnreadable,
};

// The engine's status values: every call reports success (1) or failure (0).
enum class VUKSoapStatus : int { Failure = 0, Success = 1 };

// The engine's message for an error number; a generic text for numbers it does
// not know.
std::string_view VUKSoapErrorMessage(int errorNumber);
inline std::string_view VUKSoapErrorMessage(VUKSoapErrorCode code)
{
    return VUKSoapErrorMessage(static_cast<int>(code));
}
