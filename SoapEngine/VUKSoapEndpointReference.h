#pragma once

#include <string>

// A WS-Addressing endpoint reference: the address of a service endpoint (or
// the anonymous address for "reply on this connection").
class VUKSoapEndpointReference {
public:
    VUKSoapEndpointReference() = default;
    explicit VUKSoapEndpointReference(std::string address) : m_address(std::move(address)) { }

    const std::string &address() const { return m_address; }

    bool operator==(const VUKSoapEndpointReference &) const = default;

private:
    std::string m_address;
};
