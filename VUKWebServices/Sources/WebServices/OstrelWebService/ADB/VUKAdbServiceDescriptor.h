#pragma once

#include <span>
#include <string_view>

// Everything a service stub's factory needs of one service: the name of its
// description, the namespace of its operations, the built-in endpoint, and
// the names of its operations in the description's order. The generated
// source of each service holds one constant of it.
struct VUKAdbServiceDescriptor {
    std::string_view name;
    std::string_view namespaceUri;
    const char *defaultEndpoint = nullptr;
    std::span<const std::string_view> operationNames;
};
