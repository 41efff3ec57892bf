#pragma once

#include <string>

// A namespace declaration carried by an element: xmlns:prefix="uri", or
// xmlns="uri" for the empty prefix.
struct VUKSoapNamespaceDeclaration {
    std::string prefix;
    std::string uri;
};
