/*
 * Reads the code and reason of a SOAP fault by walking its child elements, with a different path
 * for each SOAP version. It copies out text and leaves the tree alone, which must outlive the
 * fault object.
 */
#include "VUKSoapFault.h"

#include "VUKSoapElement.h"
#include "VUKSoapXmlWriter.h"

namespace {

const VUKSoapElement *childElement(const VUKSoapElement *parent, std::string_view namespaceUri, std::string_view name)
{
    // Accepting null lets lookups be nested: when Code is missing, the search for Value inside it
    // also gives null.
    if (!parent)
        return nullptr;
    for (const VUKSoapElement *child = parent->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->matches(namespaceUri, name))
            return child;
    }
    return nullptr;
}

std::optional<std::string> textWhenPresent(const VUKSoapElement *element)
{
    if (!element || !element->hasText())
        return std::nullopt;
    return element->text();
}

} // namespace

std::optional<std::string> VUKSoapFault::code() const
{
    // SOAP 1.1 puts faultcode and faultstring in no namespace, unlike the fault element itself,
    // hence the empty URI.
    if (m_version == VUKSoapVersion::Soap11)
        return textWhenPresent(childElement(m_element, "", "faultcode"));
    const std::string_view ns = VUKSoapEnvelopeNamespace(m_version);
    return textWhenPresent(childElement(childElement(m_element, ns, "Code"), ns, "Value"));
}

std::optional<std::string> VUKSoapFault::reasonText() const
{
    if (m_version == VUKSoapVersion::Soap11)
        return textWhenPresent(childElement(m_element, "", "faultstring"));
    const std::string_view ns = VUKSoapEnvelopeNamespace(m_version);
    return textWhenPresent(childElement(childElement(m_element, ns, "Reason"), ns, "Text"));
}

std::string VUKSoapFault::toXml() const
{
    return VUKSoapXmlWriter::toString(*m_element);
}
