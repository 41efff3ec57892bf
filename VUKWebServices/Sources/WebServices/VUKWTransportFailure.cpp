/*
 * Sorts failures that left a SOAP call without a response. engineError makes the error from the
 * engine's number; the two predicates later go through urlError to find a transport error and
 * compare its code.
 */
#include "VUKWTransportFailure.h"

#include "VUKWURLErrorDomain.h"

namespace VUKWTransportFailure {

VUKError engineError(int errorNumber, std::string_view message)
{
    if (errorNumber == 0)
        return VUKError();
    // The sign picks the domain: -1011 becomes a URL error with that code's own description, and
    // `message` goes unused.
    if (errorNumber < 0)
        return VUKWURLErrorWithURLError(VUKWURLError(static_cast<VUKWURLError::Code>(errorNumber)));
    return VUKError(kSoapEngineErrorDomain, errorNumber,
        {{VUKError::LocalizedDescriptionKey,
            QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()))}});
}

const VUKError *urlError(const VUKError &error)
{
    // The error itself comes first, then one level below it. The result can be the address of
    // `error`, so it must not outlive it.
    if (error.domain() == kVUKWURLErrorDomain)
        return &error;
    const VUKError *underlying = error.underlyingError();
    return underlying && underlying->domain() == kVUKWURLErrorDomain ? underlying : nullptr;
}

bool isServiceUnreachable(const VUKError &error)
{
    const VUKError *transport = urlError(error);
    if (!transport)
        return false;
    switch (transport->code()) {
    case VUKWURLError::TimedOut:
    case VUKWURLError::CannotFindHost:
    case VUKWURLError::CannotConnectToHost:
    case VUKWURLError::NetworkConnectionLost: return true;
    default: return false;
    }
}

bool isSecureConnectionFailure(const VUKError &error)
{
    const VUKError *transport = urlError(error);
    return transport
        && (transport->code() == VUKWURLError::ServerCertificateUntrusted
            || transport->code() == VUKWURLError::SecureConnectionFailed);
}

} // namespace VUKWTransportFailure
