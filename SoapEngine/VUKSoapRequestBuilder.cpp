/*
 * Turns a snapshot of call settings and a payload into a request ready to send, or into nothing
 * with the error set and logged. build() makes its refusals first, with the help of
 * isCarriableAction() and endpointAllowed(), and creates the envelope after them. Security goes in
 * before the addressing blocks, the payload follows, and the envelope is written into the HTTP
 * body last, once it is whole. build() owns the payload, so a refused request destroys it.
 */
#include "VUKSoapRequestBuilder.h"

#include "VUKSoapAddressingHeaders.h"
#include "VUKSoapCallSettings.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapSecurityHeader.h"
#include "VUKSoapUrl.h"

namespace {

// Printable ASCII without the quote and backslash that would end or escape
// the quoted action parameter: no header injection through an action.
bool isCarriableAction(const std::string &action)
{
    // A byte above 0x7F is refused whether char is signed or not: it is either negative, so below
    // 0x20, or above 0x7E. An empty action passes.
    for (const char c : action) {
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
            return false;
    }
    return true;
}

std::optional<VUKSoapSecurityConfiguration> credentialsFor(const VUKSoapCallSettings &settings)
{
    // The option property wins only when it holds security settings with both a user name and a
    // password. With a user name alone, for example, the client's security context is used
    // instead, which may itself be empty.
    if (const VUKSoapProperty *property
        = settings.options.property(VUKSoapOptions::kSecurityClientConfigurationProperty)) {
        const auto *configuration = std::get_if<VUKSoapSecurityConfiguration>(property);
        if (configuration && configuration->hasCredentials())
            return *configuration;
    }
    return settings.securityContext;
}

bool endpointAllowed(const VUKSoapCallSettings &settings, const std::string &endpoint, VUKSoapEnvironment &env)
{
    // The check applies only when the security module is engaged and its policy asks for transport
    // security; otherwise the address passes here unparsed.
    if (!settings.securityEngaged || !settings.policy || !settings.policy->requiresTransportSecurity)
        return true;
    const std::optional<VUKSoapUrl> url = VUKSoapUrl::parse(endpoint);
    if (!url) {
        env.fail(VUKSoapErrorCode::InvalidRequest);
        env.log().error("The endpoint address is not an http or https address");
        return false;
    }
    if (url->isHttps() || url->isLoopback())
        return true;
    env.fail(VUKSoapErrorCode::InsecureTransportRefused);
    env.log().error("The security policy requires HTTPS; nothing is sent to " + url->host());
    return false;
}

} // namespace

namespace VUKSoapRequestBuilder {

std::string contentType(VUKSoapVersion version, const std::optional<std::string> &soapAction)
{
    if (version == VUKSoapVersion::Soap11)
        return "text/xml;charset=UTF-8";
    std::string type = "application/soap+xml;charset=UTF-8";
    // SOAP 1.2 carries the action here, quoted but not escaped, so build() tests it with
    // isCarriableAction() first.
    if (soapAction)
        type += ";action=\"" + *soapAction + "\"";
    return type;
}

std::optional<VUKSoapOutgoingRequest> build(
    const VUKSoapCallSettings &settings, std::unique_ptr<VUKSoapNode> payload, VUKSoapEnvironment &env)
{
    const VUKSoapOptions &options = settings.options;
    if (!options.to() || options.to()->address().empty()) {
        env.fail(VUKSoapErrorCode::RequestUrlNotSet);
        env.log().error("The request has no endpoint address");
        return std::nullopt;
    }
    const std::string &endpoint = options.to()->address();
    if (options.soapAction() && !isCarriableAction(*options.soapAction())) {
        env.fail(VUKSoapErrorCode::InvalidRequest);
        env.log().error("The SOAP action holds characters an HTTP header cannot carry");
        return std::nullopt;
    }
    if (!endpointAllowed(settings, endpoint, env))
        return std::nullopt;

    VUKSoapOutgoingRequest request;
    request.endpoint = endpoint;
    request.timeoutMilliseconds = options.timeoutMilliseconds();
    request.cancelFlag = options.cancelFlag();
    request.idempotent = options.isIdempotent();
    request.envelope = VUKSoapEnvelope::create(options.soapVersion());
    if (settings.securityEngaged && settings.policy) {
        // A null header means there is nothing to send for this policy, and no block is added.
        if (auto security = VUKSoapSecurityHeader::build(
                *settings.policy, credentialsFor(settings), VUKSoapDateTime::now(), options.soapVersion(), env))
            request.envelope->addHeaderBlock(std::move(security));
    }
    if (settings.addressingEngaged) {
        for (auto &block : VUKSoapAddressingHeaders::build(options, env))
            request.envelope->addHeaderBlock(std::move(block));
    }
    if (payload)
        request.envelope->addBodyContent(std::move(payload));

    request.http.setMethod("POST");
    request.http.addHeader("Content-Type", contentType(options.soapVersion(), options.soapAction()));
    if (options.soapVersion() == VUKSoapVersion::Soap11) {
        // SOAP 1.1 gets the field even without an action: its value is then a pair of quotes with
        // nothing between them.
        std::string quoted = "\"";
        quoted += options.soapAction().value_or(std::string());
        quoted += '"';
        request.http.addHeader("SOAPAction", std::move(quoted));
    }
    request.envelope->write(request.http.body());
    return request;
}

} // namespace VUKSoapRequestBuilder
