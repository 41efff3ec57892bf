#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>

class VUKSoapElement;

// The prefixes a message is written with, by namespace URI. A message starts
// with its service's namespace under "n"; a nested type of another namespace
// gets "n0", "n1", ... from the message's counter, declared on the message
// element. Prefixes handed out stay valid while the map lives.
class VUKAdbNamespaceMap {
public:
    VUKAdbNamespaceMap() = default;
    VUKAdbNamespaceMap(std::string uri, std::string prefix);

    // The prefix of `uri`; null when the map has none.
    const std::string *prefixOf(std::string_view uri) const;
    // The prefix of `uri`, made from `counter` ("n%d", the counter then
    // advanced) and declared on `messageElement` when the map has none. Null
    // when a prefix is needed but there is no element to declare it on.
    const std::string *prefixDeclaringIfNeeded(std::string_view uri, int &counter, VUKSoapElement *messageElement);

private:
    std::deque<std::pair<std::string, std::string>> m_prefixes; // uri, prefix; a deque keeps them in place
};
