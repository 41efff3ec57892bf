#pragma once

#include <QString>

#include <libxml/tree.h>

#include <optional>

// What the readers of a libxml2 tree ask of an element.
namespace VUKXmlElements {

// The first child element of `parent` named `name`; null when it has none,
// or when `parent` is null.
inline xmlNode *firstChild(xmlNode *parent, const char *name)
{
    for (xmlNode *node = parent ? parent->children : nullptr; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name))
            return node;
    return nullptr;
}

// The value of `element`'s attribute `name`; nothing when it has none.
inline std::optional<QString> attribute(xmlNode *element, const char *name)
{
    xmlChar *value = xmlGetProp(element, BAD_CAST name);
    if (!value)
        return std::nullopt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return text;
}

// The same, empty when the element has no such attribute.
inline QString attributeText(xmlNode *element, const char *name)
{
    return attribute(element, name).value_or(QString());
}

} // namespace VUKXmlElements
