#pragma once

#include "VUKWStub.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>

class VUKSoapEnvironment;
class VUKWServiceStubCreation;

// What a stub creation asks of the facade it works for: the service's stub
// and policy file, and, per operation, the addressing and SOAP actions and
// whether its request may be sent twice.
// Both facades adopt it; the stub creation knows no service itself.
class VUKWServiceStubCreationDataProvider {
public:
    virtual ~VUKWServiceStubCreationDataProvider() = default;

    // The file of the service's WS-Policy.
    virtual QString clientPolicyForServiceStub(const VUKWServiceStubCreation &stubCreation) const = 0;
    // A new stub of the service, made with `env` and the engine home `home`;
    // null when none can be made.
    virtual VUKWStub createStubWithEnvironment(
        VUKSoapEnvironment &env, const std::string &home, const VUKWServiceStubCreation &stubCreation) const = 0;

    // The addressing action (wsa:Action) of `operation`; none (the default)
    // leaves the options without one.
    virtual std::optional<std::string> wsaActionForServiceStub(
        std::string_view operation, const VUKWServiceStubCreation &stubCreation) const
    {
        return std::nullopt;
    }
    // The SOAP action of `operation`; none (the default) leaves the options
    // without one, so the operation's wrapper sends its own.
    virtual std::optional<std::string> soapActionForServiceStub(
        std::string_view operation, const VUKWServiceStubCreation &stubCreation) const
    {
        return std::nullopt;
    }
    // Whether `operation` only asks, so that its request may go out twice
    // (VUKSoapOptions::isIdempotent); not by default: the service may act on
    // a request of an operation it does not know to be a question.
    virtual bool isIdempotentForServiceStub(
        std::string_view operation, const VUKWServiceStubCreation &stubCreation) const
    {
        return false;
    }

    // The endpoint a facade's stub factory is given for the facade's address:
    // the address itself when it names a host, else none, so that the stub
    // goes to the service's built-in address (an empty address, a relative
    // one or a file name is no service address).
    static std::optional<std::string> endpointForServiceURL(const QUrl &serviceURL)
    {
        if (serviceURL.host().isEmpty())
            return std::nullopt;
        return serviceURL.toEncoded().toStdString();
    }
};
