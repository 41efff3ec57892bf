#pragma once

#include "VUKSoapOptions.h"
#include "VUKSoapPolicy.h"
#include "VUKSoapSecurityConfiguration.h"

#include <optional>

// Everything a service client knows about how to send one request: its
// options, its policy, its security context and the modules it engaged.
// Taken as a copy when an exchange starts, so later changes to the client do
// not reach an exchange already running.
struct VUKSoapCallSettings {
    VUKSoapOptions options;
    std::optional<VUKSoapPolicy> policy;
    std::optional<VUKSoapSecurityConfiguration> securityContext;
    bool addressingEngaged = false;
    bool securityEngaged = false;
};
