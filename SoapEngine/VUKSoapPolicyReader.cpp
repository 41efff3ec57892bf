/*
 * Turns a WS-Policy document into a set of flags. readFile loads a bounded amount of the file and
 * hands it to `read`, which parses the XML, checks the root and walks the tree with a reader
 * object made for that one call. The walk descends through the policy operators, dispatches each
 * assertion it reaches by name and switches flags on, never off, so the order of assertions does
 * not matter. An unreadable file or a wrong root fails the call through the environment, whereas
 * an unknown assertion only logs a warning and the walk goes on.
 */
#include "VUKSoapPolicyReader.h"

#include "VUKSoapElement.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapNamespaces.h"
#include "VUKSoapXmlReader.h"

#include <fstream>

namespace {

using VUKSoapNamespaces::kPolicy;
using VUKSoapNamespaces::kSecurityPolicy;

// Policy files are a few kilobytes.
constexpr std::size_t kMaximumPolicySize = 1024 * 1024;

// These elements only group others, so readContainer descends into them instead of reading them as
// assertions.
bool isPolicyOperator(const VUKSoapElement &element)
{
    return element.matches(kPolicy, "Policy") || element.matches(kPolicy, "All")
        || element.matches(kPolicy, "ExactlyOne");
}

// The nested wsp:Policy of an assertion, if it has one.
const VUKSoapElement *nestedPolicy(const VUKSoapElement &assertion)
{
    for (const VUKSoapElement *child = assertion.firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->matches(kPolicy, "Policy"))
            return child;
    }
    return nullptr;
}

// The assertions inside a nested policy, with its operators flattened.
template<class Visit> void forEachNestedAssertion(const VUKSoapElement &assertion, Visit visit)
{
    const VUKSoapElement *policy = nestedPolicy(assertion);
    // An assertion without a nested policy gets no visits. A bare sp:UsernameToken thus still
    // counts, with nothing further to check.
    if (!policy)
        return;
    for (const VUKSoapElement *child = policy->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->matches(kPolicy, "All") || child->matches(kPolicy, "ExactlyOne")) {
            for (const VUKSoapElement *inner = child->firstChildElement(); inner; inner = inner->nextSiblingElement())
                visit(*inner);
        } else {
            visit(*child);
        }
    }
}

} // namespace

std::optional<VUKSoapPolicy> VUKSoapPolicyReader::readFile(const std::string &path, VUKSoapEnvironment &env)
{
    std::ifstream file(path, std::ios::binary);
    // Reading stops once past the bound, so that an endless or huge file is
    // refused by `read` without being loaded whole.
    std::string content;
    char buffer[16 * 1024];
    // A file over the bound ends the loop after 65 full chunks, at 1,064,960 bytes. That is more
    // than the 1,048,576 allowed, so `read` can tell it from a file that just fits.
    while (file && content.size() <= kMaximumPolicySize) {
        file.read(buffer, sizeof buffer);
        // The last read usually comes up short and puts the stream in a failed state; gcount still
        // tells how many bytes arrived, so the tail is kept.
        content.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    // Reaching the end of the file does not set the bad bit, so a normal finish passes this test.
    if (!file.is_open() || file.bad()) {
        env.fail(VUKSoapErrorCode::PolicyUnreadable);
        env.log().error("The policy file " + path + " cannot be read");
        return std::nullopt;
    }
    return read(content, env);
}

std::optional<VUKSoapPolicy> VUKSoapPolicyReader::read(std::string_view document, VUKSoapEnvironment &env)
{
    VUKSoapXmlReaderLimits limits;
    limits.maximumSize = kMaximumPolicySize;
    VUKSoapXmlReader xml(limits);
    const std::unique_ptr<VUKSoapElement> root = xml.read(document);
    // The null test comes first because a failed parse leaves no root to match against.
    if (!root || !root->matches(kPolicy, "Policy")) {
        env.fail(VUKSoapErrorCode::PolicyUnreadable);
        env.log().error(
            root ? "The policy's root element is not wsp:Policy" : "The policy cannot be read: " + xml.errorMessage());
        return std::nullopt;
    }
    VUKSoapPolicyReader reader(env);
    reader.readContainer(*root);
    return reader.m_policy;
}

void VUKSoapPolicyReader::readContainer(const VUKSoapElement &container)
{
    // Under wsp:ExactlyOne only the first child element is read: with alternatives A and B,
    // nothing in B sets a flag or is reported. The other operators read all their children.
    const bool firstAlternativeOnly = container.matches(kPolicy, "ExactlyOne");
    for (const VUKSoapElement *child = container.firstChildElement(); child; child = child->nextSiblingElement()) {
        if (isPolicyOperator(*child))
            readContainer(*child);
        else
            readAssertion(*child);
        if (firstAlternativeOnly)
            break;
    }
}

void VUKSoapPolicyReader::readAssertion(const VUKSoapElement &assertion)
{
    if (assertion.matches(kSecurityPolicy, "TransportBinding"))
        readTransportBinding(assertion);
    else if (assertion.matches(kSecurityPolicy, "SupportingTokens")
        || assertion.matches(kSecurityPolicy, "SignedSupportingTokens"))
        readSupportingTokens(assertion);
    else
        reportUnsupported(assertion);
}

void VUKSoapPolicyReader::readTransportBinding(const VUKSoapElement &binding)
{
    // The HTTPS flag needs the whole chain: the binding's policy, sp:TransportToken, that token's
    // own policy, then sp:HttpsToken. A transport token without sp:HttpsToken leaves the flag
    // false.
    forEachNestedAssertion(binding, [this](const VUKSoapElement &assertion) {
        if (assertion.matches(kSecurityPolicy, "TransportToken")) {
            forEachNestedAssertion(assertion, [this](const VUKSoapElement &token) {
                if (token.matches(kSecurityPolicy, "HttpsToken"))
                    m_policy.requiresTransportSecurity = true;
                else
                    reportUnsupported(token);
            });
        } else if (assertion.matches(kSecurityPolicy, "IncludeTimestamp")) {
            m_policy.includeTimestamp = true;
        } else if (!assertion.matches(kSecurityPolicy, "AlgorithmSuite")
            && !assertion.matches(kSecurityPolicy, "Layout")) {
            // The algorithm suite and layout only matter to signatures, which
            // a transport binding does not make.
            reportUnsupported(assertion);
        }
    });
}

void VUKSoapPolicyReader::readSupportingTokens(const VUKSoapElement &tokens)
{
    forEachNestedAssertion(tokens, [this](const VUKSoapElement &token) {
        if (!token.matches(kSecurityPolicy, "UsernameToken")) {
            reportUnsupported(token);
            return;
        }
        // Set before the nested assertions are looked at, so an unsupported variant is reported
        // but the username token stays required.
        m_policy.requiresUsernameToken = true;
        forEachNestedAssertion(token, [this](const VUKSoapElement &variant) {
            if (!variant.matches(kSecurityPolicy, "WssUsernameToken10"))
                reportUnsupported(variant);
        });
    });
}

void VUKSoapPolicyReader::reportUnsupported(const VUKSoapElement &assertion)
{
    // Sets no error in the environment, so `read` still returns a policy.
    m_env.log().warning("Unsupported policy assertion " + assertion.name().toString() + " is ignored");
}
