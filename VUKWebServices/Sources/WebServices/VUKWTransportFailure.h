#pragma once

#include "VUKError.h"

#include <QString>

#include <string_view>

// What the engine knew of a SOAP call that got no response, kept with the
// facade's error as its underlying error: the transport's URL error
// ("NSURLErrorDomain": a refused connection, a timeout, an untrusted
// certificate, ...) or else the engine's own error number, each with its
// text. The facade's codes stay what callers compare; the underlying error
// tells an outage from a certificate problem, for the user and the log.
namespace VUKWTransportFailure {

// The domain of the engine's own error numbers (a reply that is no SOAP
// envelope, a fault, ...).
inline const QString kSoapEngineErrorDomain = QStringLiteral("VUKSoapEngineErrorDomain");

// The error of the engine's error record: the URL domain for the
// transport's (negative) numbers, the engine's domain for its own; none for 0.
VUKError engineError(int errorNumber, std::string_view message);

// The transport error `error` is or carries as its underlying error; null
// when it has none.
const VUKError *urlError(const VUKError &error);

// Whether `error` tells that the service could not be reached at all: its
// name did not resolve, the connection was refused or lost, or it did not
// answer in time. An untrusted certificate is not among them.
bool isServiceUnreachable(const VUKError &error);

// Whether `error` tells that no secure connection could be made with the
// service (its certificate is not trusted, the TLS handshake failed).
bool isSecureConnectionFailure(const VUKError &error);

} // namespace VUKWTransportFailure
