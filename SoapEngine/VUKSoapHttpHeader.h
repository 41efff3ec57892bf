#pragma once

#include <string>
#include <string_view>
#include <vector>

// One HTTP header field.
struct VUKSoapHttpHeader {
    std::string name;
    std::string value;

    // Header names compare without regard to ASCII letter case.
    static bool namesEqual(std::string_view a, std::string_view b);
    // The value of the first field called `name`; null when none.
    static const std::string *find(const std::vector<VUKSoapHttpHeader> &fields, std::string_view name);
};
