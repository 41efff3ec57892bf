#pragma once

#include <string_view>

// Namespace URIs and fixed URIs of the protocols the engine speaks.
namespace VUKSoapNamespaces {

inline constexpr std::string_view kSoap12Envelope = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr std::string_view kSoap11Envelope = "http://schemas.xmlsoap.org/soap/envelope/";

// WS-Addressing, the 2004/08 member submission.
inline constexpr std::string_view kAddressing = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
inline constexpr std::string_view kAddressingAnonymous
    = "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous";

// WS-Security 1.0 and its username token profile.
inline constexpr std::string_view kSecurityExtension
    = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline constexpr std::string_view kSecurityUtility
    = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
inline constexpr std::string_view kPasswordText
    = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText";

// WS-Policy 1.2 (2004/09) and WS-SecurityPolicy 1.0 (2005/07), as our policy
// files are written.
inline constexpr std::string_view kPolicy = "http://schemas.xmlsoap.org/ws/2004/09/policy";
inline constexpr std::string_view kSecurityPolicy = "http://schemas.xmlsoap.org/ws/2005/07/securitypolicy";

inline constexpr std::string_view kXmlSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// The namespace of the prefix "xml", bound without a declaration.
inline constexpr std::string_view kXml = "http://www.w3.org/XML/1998/namespace";

} // namespace VUKSoapNamespaces
