#pragma once

#include "VUKSoapVersion.h"

#include <optional>
#include <string>

class VUKSoapElement;

// A SOAP fault found in a reply's body: a view of its element, which the
// envelope owns.
class VUKSoapFault {
public:
    VUKSoapFault(const VUKSoapElement &element, VUKSoapVersion version) : m_element(&element), m_version(version) { }

    const VUKSoapElement &element() const { return *m_element; }

    // The fault code: Code/Value (SOAP 1.2) or faultcode (SOAP 1.1); null
    // when absent.
    std::optional<std::string> code() const;
    // The text of the first Reason/Text (SOAP 1.2) or of faultstring (SOAP
    // 1.1) when it holds any; null otherwise.
    std::optional<std::string> reasonText() const;
    // The whole fault element written out as XML.
    std::string toXml() const;

private:
    const VUKSoapElement *m_element;
    VUKSoapVersion m_version;
};
