#pragma once

#include "VUKSoapPolicy.h"

#include <optional>
#include <string>
#include <string_view>

class VUKSoapElement;
class VUKSoapEnvironment;

// Reads the assertions our WS-Policy files use (WS-Policy 1.2 and
// WS-SecurityPolicy 1.0): wsp:Policy, wsp:ExactlyOne (its first alternative),
// wsp:All; sp:TransportBinding with sp:TransportToken/sp:HttpsToken,
// sp:AlgorithmSuite, sp:Layout and sp:IncludeTimestamp; sp:SupportingTokens
// or sp:SignedSupportingTokens holding sp:UsernameToken (with
// sp:WssUsernameToken10). Any other assertion is logged as unsupported and
// ignored.
class VUKSoapPolicyReader {
public:
    // Null when the file is missing or is no policy, with error
    // PolicyUnreadable set in `env` and the reason logged.
    static std::optional<VUKSoapPolicy> readFile(const std::string &path, VUKSoapEnvironment &env);
    static std::optional<VUKSoapPolicy> read(std::string_view document, VUKSoapEnvironment &env);

private:
    explicit VUKSoapPolicyReader(VUKSoapEnvironment &env) : m_env(env) { }
    void readContainer(const VUKSoapElement &container);
    void readAssertion(const VUKSoapElement &assertion);
    void readTransportBinding(const VUKSoapElement &binding);
    void readSupportingTokens(const VUKSoapElement &tokens);
    void reportUnsupported(const VUKSoapElement &assertion);

    VUKSoapEnvironment &m_env;
    VUKSoapPolicy m_policy;
};
