/*
 * Joins the parts of a qualified name into text, dropping the separator when the optional part is
 * empty.
 */
#include "VUKSoapQName.h"

std::string VUKSoapQName::toString() const
{
    if (m_namespaceUri.empty())
        return m_localName;
    return m_localName + '|' + m_namespaceUri;
}

std::string VUKSoapQName::prefixedName() const
{
    if (m_prefix.empty())
        return m_localName;
    return m_prefix + ':' + m_localName;
}
