/*
 * Reads names, attributes and text from libxml2 nodes into QStrings of their own, and steps
 * through the elements of the tree. A null handle answers with null strings and a null next
 * element, so a walk can simply run until isNull.
 */
#include "VUKDXMLElement.h"

#include <libxml/tree.h>

#include <memory>

namespace {

struct XmlFree {
    void operator()(xmlChar *text) const { xmlFree(text); }
};

// Takes ownership of the text, which libxml2 allocated and xmlFree must release; null stays a null
// QString.
QString takeText(xmlChar *text)
{
    const std::unique_ptr<xmlChar, XmlFree> owned(text);
    return owned ? QString::fromUtf8(reinterpret_cast<const char *>(owned.get())) : QString();
}

QString elementQualifiedName(const xmlChar *prefix, const xmlChar *name)
{
    const QString local = QString::fromUtf8(reinterpret_cast<const char *>(name));
    if (!prefix)
        return local;
    return QString::fromUtf8(reinterpret_cast<const char *>(prefix)) + QLatin1Char(':') + local;
}

xmlNode *firstElementFrom(xmlNode *node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

} // namespace

QString VUKDXMLElement::name() const
{
    if (!m_node)
        return QString();
    return elementQualifiedName(m_node->ns ? m_node->ns->prefix : nullptr, m_node->name);
}

QString VUKDXMLElement::attribute(const QString &name) const
{
    if (!m_node)
        return QString();
    for (xmlAttr *attribute = m_node->properties; attribute; attribute = attribute->next) {
        // The prefix is compared as written in the document, not the namespace it stands for.
        if (elementQualifiedName(attribute->ns ? attribute->ns->prefix : nullptr, attribute->name) != name)
            continue;
        const QString value = takeText(xmlNodeGetContent(reinterpret_cast<xmlNode *>(attribute)));
        // Null means that the attribute is absent, so one that is present without content must
        // answer an empty, non-null text.
        return value.isNull() ? QLatin1String("") : value;
    }
    return QString();
}

QString VUKDXMLElement::text() const
{
    if (!m_node)
        return QString();
    const QString text = takeText(xmlNodeGetContent(m_node));
    return text.isNull() ? QLatin1String("") : text;
}

VUKDXMLElement VUKDXMLElement::nextTreeElement() const
{
    if (!m_node)
        return {};
    if (xmlNode *child = firstElementFrom(m_node->children))
        return VUKDXMLElement(child);
    // In <a><b/>text<c/></a>, b leads to c past the text; c has no sibling, nor has a, and the
    // climb ends at the document node, which is not an element.
    for (xmlNode *node = m_node; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
        if (xmlNode *sibling = firstElementFrom(node->next))
            return VUKDXMLElement(sibling);
    }
    return {};
}
