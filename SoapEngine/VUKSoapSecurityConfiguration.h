#pragma once

#include <optional>
#include <string>

// The WS-Security settings of a call: the user name and password a username
// token carries, and the clock skew tolerated on timestamps. The password is
// a secret: nothing prints or logs this object.
struct VUKSoapSecurityConfiguration {
    std::optional<std::string> user;
    std::optional<std::string> password;
    int clockSkewSeconds = 0;

    bool hasCredentials() const { return user && password; }
};
