/*
 * Keeps request fields in the order added; a repeated name adds another field.
 */
#include "VUKSoapHttpRequest.h"

void VUKSoapHttpRequest::addHeader(std::string name, std::string value)
{
    m_headers.push_back({std::move(name), std::move(value)});
}

const std::string *VUKSoapHttpRequest::header(std::string_view name) const
{
    return VUKSoapHttpHeader::find(m_headers, name);
}
