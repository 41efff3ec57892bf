/*
 * Writes a node and what lies below it as XML text, either into one string or into a list of
 * chunks. Both ways share writeTree(), which walks the nodes in document order and hands its
 * output to a sink; the sink decides how large data and byte sources are taken over. A
 * NamespaceScope follows the walk, one level per open element, so that a prefix is declared only
 * where its binding is not yet in force.
 */
#include "VUKSoapXmlWriter.h"

#include "VUKSoapByteChunks.h"
#include "VUKSoapByteSource.h"
#include "VUKSoapDataSource.h"
#include "VUKSoapElement.h"
#include "VUKSoapNamespaces.h"
#include "VUKSoapText.h"
#include "VUKSoapXmlText.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

// The prefix bindings in force while writing, innermost last.
class NamespaceScope {
public:
    // Notes how many bindings there are, so that close() can cut the list back to that number.
    // Each open() needs its close(), or the bindings of a finished element would stay in force for
    // its siblings.
    void open() { m_marks.push_back(m_bindings.size()); }
    void close()
    {
        m_bindings.resize(m_marks.back());
        m_marks.pop_back();
    }
    void bind(std::string_view prefix, std::string_view uri) { m_bindings.emplace_back(prefix, uri); }
    bool isBound(std::string_view prefix, std::string_view uri) const
    {
        // "xml" is bound by definition (xml:lang read from a reply), so a
        // document written back holds no more declarations than it was read with.
        if (prefix == "xml")
            return uri == VUKSoapNamespaces::kXml;
        // The innermost binding of a prefix hides the outer ones, so the search ends at the first
        // match even if the URI differs. With p bound to A outside and to B inside, asking for p
        // and A gives false, and the writer declares p anew.
        for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it) {
            if (it->first == prefix)
                return it->second == uri;
        }
        // Without a declaration the empty prefix means no namespace.
        return prefix.empty() && uri.empty();
    }

private:
    // Views, not copies: the strings bound must stay in place until their level is closed.
    std::vector<std::pair<std::string_view, std::string_view>> m_bindings;
    std::vector<std::size_t> m_marks;
};

struct StringSink {
    std::string &out;
    void append(std::string_view bytes) { out.append(bytes); }
    void appendLarge(std::string_view bytes) { out.append(bytes); }
    // The source writes its whole content into the string, so the result holds all of it in
    // memory.
    void appendSource(const std::shared_ptr<VUKSoapByteSource> &source) { source->appendTo(out); }
};

struct ChunkSink {
    VUKSoapByteChunks &out;
    std::size_t borrowFrom;
    void append(std::string_view bytes) { out.append(bytes); }
    void appendLarge(std::string_view bytes)
    {
        // With `borrowFrom` at 4096 a piece of 4095 bytes goes through append() and one of 4096
        // through appendBorrowed().
        if (bytes.size() >= borrowFrom)
            out.appendBorrowed(bytes);
        else
            out.append(bytes);
    }
    void appendSource(const std::shared_ptr<VUKSoapByteSource> &source) { out.appendSource(source); }
};

// A data source's stream with its spliced sources in their places.
template<class Sink> void writeDataSource(const VUKSoapDataSource &source, Sink &out)
{
    const std::string_view stream = source.stream();
    std::size_t from = 0;
    // A stream of 8 bytes with a splice at 4 gives bytes 0 to 3, the spliced source, then bytes 4
    // to 7. Positions must not decrease, since a lower one would set `from` back and repeat bytes.
    // Two splices at one position follow each other directly.
    for (const VUKSoapDataSource::Splice &splice : source.splices()) {
        if (splice.position > from)
            out.appendLarge(stream.substr(from, splice.position - from));
        out.appendSource(splice.source);
        from = splice.position;
    }
    out.appendLarge(stream.substr(from));
}

template<class Sink> void writeDeclaration(Sink &out, std::string_view prefix, std::string_view uri)
{
    // The empty prefix makes a default declaration, xmlns="uri"; another gives xmlns:p="uri".
    out.append(prefix.empty() ? " xmlns=\"" : " xmlns:");
    if (!prefix.empty()) {
        out.append(prefix);
        out.append("=\"");
    }
    std::string quoted;
    VUKSoapXmlText::appendQuoted(quoted, uri);
    out.append(quoted);
    out.append("\"");
}

// The caller opens the scope level first, because the bindings made here belong to this element.
// The tag is left without its end, as only the caller knows whether ">" or "/>" follows.
template<class Sink> void writeStartTag(const VUKSoapElement &element, NamespaceScope &scope, Sink &out)
{
    out.append("<");
    out.append(element.name().prefixedName());
    // The element's own declarations come first, so that the checks of names below find them and
    // add only what is missing.
    for (const VUKSoapNamespaceDeclaration &declaration : element.namespaceDeclarations()) {
        writeDeclaration(out, declaration.prefix, declaration.uri);
        scope.bind(declaration.prefix, declaration.uri);
    }
    const VUKSoapQName &name = element.name();
    if (!scope.isBound(name.prefix(), name.namespaceUri())) {
        writeDeclaration(out, name.prefix(), name.namespaceUri());
        scope.bind(name.prefix(), name.namespaceUri());
    }
    std::string value;
    for (const VUKSoapAttribute &attribute : element.attributes()) {
        const VUKSoapQName &attributeName = attribute.name;
        // A namespaced attribute needs a prefix; an unprefixed one has none.
        if (!attributeName.namespaceUri().empty() && !attributeName.prefix().empty()
            && !scope.isBound(attributeName.prefix(), attributeName.namespaceUri())) {
            // A declaration may stand among the attributes, since it holds for the whole tag
            // wherever it appears. Binding it at once keeps a second attribute with the same
            // prefix from declaring it twice.
            writeDeclaration(out, attributeName.prefix(), attributeName.namespaceUri());
            scope.bind(attributeName.prefix(), attributeName.namespaceUri());
        }
        out.append(" ");
        out.append(attributeName.prefixedName());
        out.append("=\"");
        value.clear();
        VUKSoapXmlText::appendQuoted(value, attribute.value);
        out.append(value);
        out.append("\"");
    }
}

// Walks by child, sibling and parent links instead of calling itself, so deep nesting does not use
// up the stack. For an element a holding an empty b and the text x it writes <a>, <b/>, x and, on
// the way back up, </a>.
template<class Sink> void writeTree(const VUKSoapNode &root, Sink &out)
{
    NamespaceScope scope;
    std::string quoted;
    const VUKSoapNode *node = &root;
    while (true) {
        if (const VUKSoapElement *element = node->asElement()) {
            scope.open();
            writeStartTag(*element, scope, out);
            if (element->firstChild()) {
                out.append(">");
                node = element->firstChild();
                continue;
            }
            out.append("/>");
            scope.close();
        } else if (const VUKSoapText *text = node->asText()) {
            quoted.clear();
            VUKSoapXmlText::appendQuoted(quoted, text->content());
            // Goes through append() and not appendLarge(), because the buffer is overwritten by
            // the next text and must not be borrowed.
            out.append(quoted);
        } else if (const VUKSoapDataSource *source = node->asDataSource()) {
            writeDataSource(*source, out);
        }
        // Close finished elements until one has a next sibling.
        while (node != &root && !node->nextSibling()) {
            node = node->parent();
            out.append("</");
            out.append(node->asElement()->name().prefixedName());
            out.append(">");
            scope.close();
        }
        if (node == &root)
            return;
        node = node->nextSibling();
    }
}

// A size hint for the whole text: data and text plus some markup per node.
std::size_t estimatedSize(const VUKSoapNode &root)
{
    std::size_t size = 0;
    const VUKSoapNode *node = &root;
    while (true) {
        if (const VUKSoapText *text = node->asText())
            size += text->content().size();
        else if (const VUKSoapDataSource *source = node->asDataSource()) {
            size += source->stream().size();
            for (const VUKSoapDataSource::Splice &splice : source->splices())
                size += splice.source->size();
        } else
            size += 64;
        if (node->firstChild()) {
            node = node->firstChild();
            continue;
        }
        while (node != &root && !node->nextSibling())
            node = node->parent();
        if (node == &root)
            return size;
        node = node->nextSibling();
    }
}

} // namespace

std::string VUKSoapXmlWriter::toString(const VUKSoapNode &root)
{
    std::string text;
    // Reserving first spares a large payload from being moved again and again while the string
    // grows.
    text.reserve(estimatedSize(root));
    StringSink sink{text};
    writeTree(root, sink);
    return text;
}

// Adds to what `out` already holds, and needs no size estimate.
void VUKSoapXmlWriter::write(const VUKSoapNode &root, VUKSoapByteChunks &out, std::size_t borrowFrom)
{
    ChunkSink sink{out, borrowFrom};
    writeTree(root, sink);
}
