#pragma once

#include "VUKSoapXmlReaderLimits.h"

#include <memory>
#include <string>
#include <string_view>

class VUKSoapElement;

// Reads an XML document from outside (a SOAP reply, a policy file) into the
// engine's object model. Safe by construction: no DOCTYPE is accepted (so no
// entity can be declared or expanded), no external resource is loaded, no
// network is touched, and size, depth, node count, the attributes of one
// element and the namespace declarations in force are bounded. Text
// nodes larger than libxml2's default 10 MB limit are read, within the size
// bound. Comments and processing instructions are dropped; CDATA sections and
// adjacent character data become one text node.
class VUKSoapXmlReader {
public:
    enum class Failure {
        None,
        TooLarge,
        NotWellFormed,
        DoctypeRefused,
        TooDeep,
        TooManyNodes,
        TooManyAttributes,
        TooManyNamespaces,
        OutOfMemory
    };

    explicit VUKSoapXmlReader(VUKSoapXmlReaderLimits limits = {}) : m_limits(limits) { }

    // The document's root element, or null with `failure()` and
    // `errorMessage()` telling why.
    std::unique_ptr<VUKSoapElement> read(std::string_view document);

    Failure failure() const { return m_failure; }
    // A one-line English description of the failure, with its line number
    // when the parser gave one.
    const std::string &errorMessage() const { return m_errorMessage; }

private:
    VUKSoapXmlReaderLimits m_limits;
    Failure m_failure = Failure::None;
    std::string m_errorMessage;
};
