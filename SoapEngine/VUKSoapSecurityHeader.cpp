/*
 * Builds the WS-Security header as an element tree and leaves sending it to the caller. build()
 * first decides which parts apply, then creates the Security element with its namespace prefixes,
 * and the helpers append the timestamp and the username token to it, in that order. The current
 * time comes in as an argument, so creation and expiry derive from the same instant.
 */
#include "VUKSoapSecurityHeader.h"

#include "VUKSoapElement.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapNamespaces.h"
#include "VUKSoapPolicy.h"
#include "VUKSoapSecurityConfiguration.h"

namespace {

using VUKSoapNamespaces::kSecurityExtension;
using VUKSoapNamespaces::kSecurityUtility;

VUKSoapQName securityName(const char *localName)
{
    return VUKSoapQName(std::string(kSecurityExtension), localName, "wsse");
}

VUKSoapQName utilityName(const char *localName)
{
    return VUKSoapQName(std::string(kSecurityUtility), localName, "wsu");
}

// Timestamps are written in UTC with milliseconds, as the profile asks.
void addTimestamp(VUKSoapElement &security, const VUKSoapDateTime &now)
{
    VUKSoapElement *timestamp = security.appendElement(utilityName("Timestamp"));
    // A fixed Id is enough because build() adds at most one timestamp to a header.
    timestamp->setAttribute(utilityName("Id"), "Timestamp-1");
    timestamp->appendElement(utilityName("Created"))->appendText(now.toString());
    // With a lifetime of 300 seconds, 300 * 1000 = 300000 milliseconds are added: a header created
    // at 12:00:00.000 expires at 12:05:00.000.
    const VUKSoapDateTime expires = VUKSoapDateTime::fromUnixMilliseconds(
        now.fieldsAsUnixMilliseconds() + VUKSoapSecurityHeader::kTimestampLifetimeSeconds * std::int64_t(1000));
    timestamp->appendElement(utilityName("Expires"))->appendText(expires.toString());
}

// Both optionals are dereferenced without a check, so hasCredentials() must have answered true,
// which build() ensures.
void addUsernameToken(VUKSoapElement &security, const VUKSoapSecurityConfiguration &credentials)
{
    VUKSoapElement *token = security.appendElement(securityName("UsernameToken"));
    token->setAttribute(utilityName("Id"), "UsernameToken-1");
    token->appendElement(securityName("Username"))->appendText(*credentials.user);
    VUKSoapElement *password = token->appendElement(securityName("Password"));
    password->setAttribute(VUKSoapQName({}, "Type"), std::string(VUKSoapNamespaces::kPasswordText));
    password->appendText(*credentials.password);
}

} // namespace

namespace VUKSoapSecurityHeader {

std::unique_ptr<VUKSoapElement> build(const VUKSoapPolicy &policy,
    const std::optional<VUKSoapSecurityConfiguration> &credentials, const VUKSoapDateTime &now, VUKSoapVersion version,
    VUKSoapEnvironment &env)
{
    // hasCredentials() tests presence, not content: an empty user name or password still gives a
    // token.
    const bool withToken = policy.requiresUsernameToken && credentials && credentials->hasCredentials();
    if (policy.requiresUsernameToken && !withToken)
        env.log().warning("The policy asks for a username token but no user name and password are set; "
                          "the request goes without one");
    if (!withToken && !policy.includeTimestamp)
        return nullptr;

    auto security = std::make_unique<VUKSoapElement>(securityName("Security"));
    security->declareNamespace("wsse", std::string(kSecurityExtension));
    security->declareNamespace("wsu", std::string(kSecurityUtility));
    // The attribute belongs to the envelope namespace of the given version. SOAP 1.1 allows only 0
    // and 1 as its value, while SOAP 1.2 takes a boolean, hence "true".
    security->setAttribute(VUKSoapQName(std::string(VUKSoapEnvelopeNamespace(version)), "mustUnderstand",
                               std::string(VUKSoapEnvelope::kPrefix)),
        version == VUKSoapVersion::Soap11 ? "1" : "true");
    if (policy.includeTimestamp)
        addTimestamp(*security, now);
    if (withToken)
        addUsernameToken(*security, *credentials);
    return security;
}

} // namespace VUKSoapSecurityHeader
