/*
 * Stores named properties in a map whose transparent comparator lets lookups take a string view.
 */
#include "VUKSoapOptions.h"

void VUKSoapOptions::setProperty(std::string_view name, VUKSoapProperty value)
{
    m_properties.insert_or_assign(std::string(name), std::move(value));
}

const VUKSoapProperty *VUKSoapOptions::property(std::string_view name) const
{
    // The returned pointer is lost once the property is removed.
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? nullptr : &found->second;
}

void VUKSoapOptions::removeProperty(std::string_view name)
{
    const auto found = m_properties.find(name);
    if (found != m_properties.end())
        m_properties.erase(found);
}
