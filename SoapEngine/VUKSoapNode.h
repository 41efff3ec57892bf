#pragma once

#include <memory>

class VUKSoapDataSource;
class VUKSoapElement;
class VUKSoapText;

enum class VUKSoapNodeType { Element, Text, DataSource };

// A node of the engine's XML object model. Elements hold children; text nodes
// hold character data (parsed CDATA sections become text too); a data source
// holds bytes of ready-made XML that the writer splices in verbatim. A node
// owns its first child and its next sibling, so a tree is owned by its root;
// trees of any depth or width are torn down without recursion.
class VUKSoapNode {
public:
    virtual ~VUKSoapNode();
    VUKSoapNode(const VUKSoapNode &) = delete;
    VUKSoapNode &operator=(const VUKSoapNode &) = delete;

    VUKSoapNodeType type() const { return m_type; }
    bool isElement() const { return m_type == VUKSoapNodeType::Element; }
    bool isText() const { return m_type == VUKSoapNodeType::Text; }
    bool isDataSource() const { return m_type == VUKSoapNodeType::DataSource; }

    VUKSoapElement *asElement();
    const VUKSoapElement *asElement() const;
    VUKSoapText *asText();
    const VUKSoapText *asText() const;
    VUKSoapDataSource *asDataSource();
    const VUKSoapDataSource *asDataSource() const;

    VUKSoapElement *parent() const { return m_parent; }
    VUKSoapNode *firstChild() const { return m_firstChild.get(); }
    VUKSoapNode *lastChild() const { return m_lastChild; }
    VUKSoapNode *nextSibling() const { return m_nextSibling.get(); }
    VUKSoapNode *previousSibling() const { return m_previousSibling; }

    // The first child, or the next sibling, that is an element; null when none.
    VUKSoapElement *firstChildElement() const;
    VUKSoapElement *nextSiblingElement() const;
    // This node when it is an element, else its next sibling element.
    VUKSoapElement *selfOrNextSiblingElement();

protected:
    explicit VUKSoapNode(VUKSoapNodeType type) : m_type(type) { }
    // Links `child` as the last child; used by VUKSoapElement.
    VUKSoapNode *appendNode(std::unique_ptr<VUKSoapNode> child);

private:
    VUKSoapNodeType m_type;
    VUKSoapElement *m_parent = nullptr;
    std::unique_ptr<VUKSoapNode> m_firstChild;
    VUKSoapNode *m_lastChild = nullptr;
    std::unique_ptr<VUKSoapNode> m_nextSibling;
    VUKSoapNode *m_previousSibling = nullptr;
};
