#pragma once

#include <string>
#include <string_view>

// A qualified XML name: namespace URI, local name and the prefix used to write
// it. Two names are equal when their URI and local name are; the prefix does
// not count.
class VUKSoapQName {
public:
    VUKSoapQName() = default;
    VUKSoapQName(std::string namespaceUri, std::string localName, std::string prefix = {})
        : m_namespaceUri(std::move(namespaceUri)), m_localName(std::move(localName)), m_prefix(std::move(prefix))
    {
    }

    const std::string &namespaceUri() const { return m_namespaceUri; }
    const std::string &localName() const { return m_localName; }
    const std::string &prefix() const { return m_prefix; }

    bool matches(std::string_view namespaceUri, std::string_view localName) const
    {
        return m_localName == localName && m_namespaceUri == namespaceUri;
    }
    bool operator==(const VUKSoapQName &other) const { return matches(other.m_namespaceUri, other.m_localName); }

    // "local|uri", or the local name alone when there is no namespace: the text
    // the engine's messages show.
    std::string toString() const;
    // "prefix:local", or the local name when there is no prefix.
    std::string prefixedName() const;

private:
    std::string m_namespaceUri;
    std::string m_localName;
    std::string m_prefix;
};
