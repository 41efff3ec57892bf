#pragma once

#include "VUKSoapQName.h"

#include <string>

// An attribute of an element: its qualified name (the prefix is used when the
// attribute is written) and its value as it reads (entities resolved).
struct VUKSoapAttribute {
    VUKSoapQName name;
    std::string value;
};
