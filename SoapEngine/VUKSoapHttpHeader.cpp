/*
 * Finds header fields by a linear search in which the first match wins, so later duplicates are
 * ignored.
 */
#include "VUKSoapHttpHeader.h"

bool VUKSoapHttpHeader::namesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, unlike std::tolower, whose result depends on the process locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

const std::string *VUKSoapHttpHeader::find(const std::vector<VUKSoapHttpHeader> &fields, std::string_view name)
{
    for (const VUKSoapHttpHeader &field : fields) {
        if (namesEqual(field.name, name))
            return &field.value;
    }
    return nullptr;
}
