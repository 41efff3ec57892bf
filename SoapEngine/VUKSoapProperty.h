#pragma once

#include "VUKSoapSecurityConfiguration.h"

#include <string>
#include <variant>

// The value of a named option property or configuration parameter: a text
// (the addressing version, a certificate path) or security settings.
using VUKSoapProperty = std::variant<std::string, VUKSoapSecurityConfiguration>;
