#pragma once

#include <QString>

struct _xmlNode;

// An element of a VUKDXMLDocument: a light handle, valid while its document
// lives. A default-made element is null.
class VUKDXMLElement {
public:
    VUKDXMLElement() = default;

    bool isNull() const { return m_node == nullptr; }

    // The qualified name ("prefix:name", or "name").
    QString name() const;
    // The value of the attribute with that qualified name; a null text when
    // the element has none.
    QString attribute(const QString &name) const;
    // All text inside the element, its descendants' included.
    QString text() const;

    // The next element after this one in document order: its first child
    // element, else the next element after it, climbing to the ancestors'
    // following siblings; null at the end of the document.
    VUKDXMLElement nextTreeElement() const;

    bool operator==(const VUKDXMLElement &other) const = default;

private:
    friend class VUKDXMLDocument;
    explicit VUKDXMLElement(_xmlNode *node) : m_node(node) { }

    _xmlNode *m_node = nullptr;
};
