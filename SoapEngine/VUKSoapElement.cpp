/*
 * Looks up and replaces an element's namespace declarations and attributes, and joins its direct
 * text children. Lookups are linear scans that return pointers into the element's own vectors, so
 * adding an entry later can invalidate them. Replacing happens in place, which keeps an entry's
 * position in the order.
 */
#include "VUKSoapElement.h"

#include "VUKSoapText.h"

void VUKSoapElement::declareNamespace(std::string prefix, std::string uri)
{
    for (VUKSoapNamespaceDeclaration &declaration : m_namespaces) {
        if (declaration.prefix == prefix) {
            declaration.uri = std::move(uri);
            return;
        }
    }
    m_namespaces.push_back({std::move(prefix), std::move(uri)});
}

const std::string *VUKSoapElement::findNamespaceUri(std::string_view prefix) const
{
    // Going from the inside out lets an inner declaration hide an outer one for the same prefix.
    for (const VUKSoapElement *element = this; element; element = element->parent()) {
        for (const VUKSoapNamespaceDeclaration &declaration : element->m_namespaces) {
            if (declaration.prefix == prefix)
                return &declaration.uri;
        }
    }
    return nullptr;
}

void VUKSoapElement::setAttribute(VUKSoapQName name, std::string value)
{
    for (VUKSoapAttribute &attribute : m_attributes) {
        if (attribute.name == name) {
            // The name is stored again along with the value, so the prefix of the new name is the
            // one kept.
            attribute = {std::move(name), std::move(value)};
            return;
        }
    }
    m_attributes.push_back({std::move(name), std::move(value)});
}

const std::string *VUKSoapElement::attribute(std::string_view namespaceUri, std::string_view localName) const
{
    for (const VUKSoapAttribute &attribute : m_attributes) {
        if (attribute.name.matches(namespaceUri, localName))
            return &attribute.value;
    }
    return nullptr;
}

VUKSoapElement *VUKSoapElement::appendElement(VUKSoapQName name)
{
    return appendChild(std::make_unique<VUKSoapElement>(std::move(name)));
}

VUKSoapText *VUKSoapElement::appendText(std::string_view text)
{
    return appendChild(std::make_unique<VUKSoapText>(text));
}

std::string VUKSoapElement::text() const
{
    std::string scratch;
    const std::string_view joined = text(scratch);
    // `scratch` has content only when several text children were joined, and is then moved out;
    // otherwise the view into the tree is copied.
    return scratch.empty() ? std::string(joined) : std::move(scratch);
}

std::string_view VUKSoapElement::text(std::string &scratch) const
{
    // The first pass stops at the second text child, since by then it is clear that joining is
    // needed.
    const VUKSoapText *single = nullptr;
    bool several = false;
    for (const VUKSoapNode *child = firstChild(); child; child = child->nextSibling()) {
        if (!child->isText())
            continue;
        if (single) {
            several = true;
            break;
        }
        single = child->asText();
    }
    if (!single)
        return {};
    if (!several)
        return single->content();
    // Cleared only on this path: with no text child or just one, the caller's `scratch` keeps its
    // old content.
    scratch.clear();
    for (const VUKSoapNode *child = firstChild(); child; child = child->nextSibling()) {
        if (const VUKSoapText *text = child->asText())
            scratch.append(text->content());
    }
    return scratch;
}

bool VUKSoapElement::hasText() const
{
    for (const VUKSoapNode *child = firstChild(); child; child = child->nextSibling()) {
        if (child->isText() && !child->asText()->content().empty())
            return true;
    }
    return false;
}
