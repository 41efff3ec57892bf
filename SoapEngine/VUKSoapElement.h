#pragma once

#include "VUKSoapAttribute.h"
#include "VUKSoapNamespaceDeclaration.h"
#include "VUKSoapNode.h"
#include "VUKSoapQName.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class VUKSoapText;

// An element: its qualified name, the namespaces declared on it, its
// attributes in document order and its children.
class VUKSoapElement : public VUKSoapNode {
public:
    explicit VUKSoapElement(VUKSoapQName name) : VUKSoapNode(VUKSoapNodeType::Element), m_name(std::move(name)) { }

    const VUKSoapQName &name() const { return m_name; }
    const std::string &localName() const { return m_name.localName(); }
    const std::string &namespaceUri() const { return m_name.namespaceUri(); }
    bool matches(std::string_view namespaceUri, std::string_view localName) const
    {
        return m_name.matches(namespaceUri, localName);
    }

    // Declares `prefix` for `uri` on this element (replacing an earlier
    // declaration of the same prefix here).
    void declareNamespace(std::string prefix, std::string uri);
    const std::vector<VUKSoapNamespaceDeclaration> &namespaceDeclarations() const { return m_namespaces; }
    // The URI bound to `prefix` on this element or the nearest ancestor
    // declaring it; null when none does.
    const std::string *findNamespaceUri(std::string_view prefix) const;

    // Sets an attribute, replacing one of the same namespace and local name.
    void setAttribute(VUKSoapQName name, std::string value);
    // The value of the attribute with this namespace (empty: none) and local
    // name; null when there is none.
    const std::string *attribute(std::string_view namespaceUri, std::string_view localName) const;
    const std::vector<VUKSoapAttribute> &attributes() const { return m_attributes; }

    // Adds `child` as the last child and returns it (still owned by the tree).
    template<class T> T *appendChild(std::unique_ptr<T> child)
    {
        static_assert(std::is_base_of_v<VUKSoapNode, T>);
        return static_cast<T *>(appendNode(std::move(child)));
    }
    VUKSoapElement *appendElement(VUKSoapQName name);
    VUKSoapText *appendText(std::string_view text);

    // The element's text: its direct text children (CDATA included) joined in
    // order; child elements are not looked into.
    std::string text() const;
    // The same without a copy when there is at most one text child; otherwise
    // the joined text is built in `scratch`. The view lives as long as the
    // tree and `scratch`.
    std::string_view text(std::string &scratch) const;
    // True when the element has a text child with at least one character.
    bool hasText() const;

private:
    VUKSoapQName m_name;
    std::vector<VUKSoapNamespaceDeclaration> m_namespaces;
    std::vector<VUKSoapAttribute> m_attributes;
};
