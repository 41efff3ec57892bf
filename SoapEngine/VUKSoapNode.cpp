/*
 * Links nodes into a tree, walks it and takes it apart. Ownership runs forward only, through the
 * first-child and next-sibling links, while the parent, last-child and previous-sibling pointers
 * own nothing and are set by appendNode. The typed accessors check the type tag before casting and
 * give null on a mismatch, and the element walks step over text and data sources by the same tag.
 */
#include "VUKSoapNode.h"

#include "VUKSoapDataSource.h"
#include "VUKSoapElement.h"
#include "VUKSoapText.h"

#include <vector>

VUKSoapNode::~VUKSoapNode()
{
    // Unlink children and siblings into a work list and release them one by
    // one, so that neither a deep tree nor a long sibling chain recurses.
    std::vector<std::unique_ptr<VUKSoapNode>> pending;
    const auto take = [&pending](std::unique_ptr<VUKSoapNode> &link) {
        if (link)
            pending.push_back(std::move(link));
    };
    take(m_firstChild);
    take(m_nextSibling);
    // A popped node has given up its links by the time it is destroyed at the end of the pass, so
    // its own destructor finds nothing left to release.
    while (!pending.empty()) {
        std::unique_ptr<VUKSoapNode> node = std::move(pending.back());
        pending.pop_back();
        take(node->m_firstChild);
        take(node->m_nextSibling);
    }
}

VUKSoapElement *VUKSoapNode::asElement()
{
    return isElement() ? static_cast<VUKSoapElement *>(this) : nullptr;
}

const VUKSoapElement *VUKSoapNode::asElement() const
{
    return isElement() ? static_cast<const VUKSoapElement *>(this) : nullptr;
}

VUKSoapText *VUKSoapNode::asText()
{
    return isText() ? static_cast<VUKSoapText *>(this) : nullptr;
}

const VUKSoapText *VUKSoapNode::asText() const
{
    return isText() ? static_cast<const VUKSoapText *>(this) : nullptr;
}

VUKSoapDataSource *VUKSoapNode::asDataSource()
{
    return isDataSource() ? static_cast<VUKSoapDataSource *>(this) : nullptr;
}

const VUKSoapDataSource *VUKSoapNode::asDataSource() const
{
    return isDataSource() ? static_cast<const VUKSoapDataSource *>(this) : nullptr;
}

VUKSoapElement *VUKSoapNode::firstChildElement() const
{
    return m_firstChild ? m_firstChild->selfOrNextSiblingElement() : nullptr;
}

VUKSoapElement *VUKSoapNode::nextSiblingElement() const
{
    return m_nextSibling ? m_nextSibling->selfOrNextSiblingElement() : nullptr;
}

VUKSoapElement *VUKSoapNode::selfOrNextSiblingElement()
{
    for (VUKSoapNode *node = this; node; node = node->nextSibling()) {
        if (node->isElement())
            return node->asElement();
    }
    return nullptr;
}

VUKSoapNode *VUKSoapNode::appendNode(std::unique_ptr<VUKSoapNode> child)
{
    // Taken before the move below empties `child`. The child must not be null and must have no
    // next sibling yet, since the next append overwrites that link.
    VUKSoapNode *added = child.get();
    added->m_parent = asElement();
    added->m_previousSibling = m_lastChild;
    if (m_lastChild)
        m_lastChild->m_nextSibling = std::move(child);
    else
        m_firstChild = std::move(child);
    m_lastChild = added;
    return added;
}
