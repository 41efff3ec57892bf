#pragma once

#include "VUKSoapDateTime.h"
#include "VUKSoapVersion.h"

#include <memory>
#include <optional>

class VUKSoapElement;
class VUKSoapEnvironment;
struct VUKSoapPolicy;
struct VUKSoapSecurityConfiguration;

// The WS-Security header block a policy asks for: wsse:Security (which the
// receiver must understand) holding a wsu:Timestamp (created now, expiring
// after `kTimestampLifetimeSeconds`) when the policy includes timestamps, and
// a wsse:UsernameToken with the user name and the password as text when it
// asks for one. A token needs both a user name and a password; without them it
// is left out (logged, without the values). Null when there is nothing to
// send.
namespace VUKSoapSecurityHeader {

inline constexpr int kTimestampLifetimeSeconds = 300;

std::unique_ptr<VUKSoapElement> build(const VUKSoapPolicy &policy,
    const std::optional<VUKSoapSecurityConfiguration> &credentials, const VUKSoapDateTime &now, VUKSoapVersion version,
    VUKSoapEnvironment &env);

} // namespace VUKSoapSecurityHeader
