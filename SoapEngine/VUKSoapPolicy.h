#pragma once

// What a WS-Policy asks of the security module, as far as our policy files
// go: transport security (HTTPS), a timestamp, and a username token with the
// password as text.
struct VUKSoapPolicy {
    bool requiresTransportSecurity = false;
    bool includeTimestamp = false;
    bool requiresUsernameToken = false;

    bool operator==(const VUKSoapPolicy &) const = default;
};
