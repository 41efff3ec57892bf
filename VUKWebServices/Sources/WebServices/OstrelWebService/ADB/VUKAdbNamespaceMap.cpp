/*
 * Finds the prefix of a namespace by a linear search and, when there is none, makes, declares and
 * records one.
 */
#include "VUKAdbNamespaceMap.h"

#include "VUKSoapElement.h"

VUKAdbNamespaceMap::VUKAdbNamespaceMap(std::string uri, std::string prefix)
{
    m_prefixes.emplace_back(std::move(uri), std::move(prefix));
}

const std::string *VUKAdbNamespaceMap::prefixOf(std::string_view uri) const
{
    for (const auto &[knownUri, prefix] : m_prefixes) {
        if (knownUri == uri)
            return &prefix;
    }
    return nullptr;
}

const std::string *VUKAdbNamespaceMap::prefixDeclaringIfNeeded(
    std::string_view uri, int &counter, VUKSoapElement *messageElement)
{
    if (const std::string *known = prefixOf(uri))
        return known;
    // Returns before the counter moves, so no number is used up.
    if (!messageElement)
        return nullptr;
    // With the counter at 0 this makes "n0" and leaves 1 for the next namespace.
    std::string prefix(1, 'n');
    prefix += std::to_string(counter++);
    messageElement->declareNamespace(prefix, std::string(uri));
    return &m_prefixes.emplace_back(std::string(uri), std::move(prefix)).second;
}
