#include "VUKSoapXmlReader.h"

#include "VUKSoapElement.h"
#include "VUKSoapText.h"
#include "VUKSoapXmlText.h"

#include "VUKSafeXmlParser.h"

#include <libxml/parser.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

std::string_view view(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

std::string_view view(const xmlChar *text, int length)
{
    return {reinterpret_cast<const char *>(text), static_cast<std::size_t>(length)};
}

struct ReadState {
    VUKSoapXmlReaderLimits limits;
    std::unique_ptr<VUKSoapElement> root;
    VUKSoapElement *current = nullptr;
    std::vector<int> declaredPerLevel; // namespace declarations of each open element
    std::size_t namespacesInScope = 0;
    std::size_t nodes = 0;
    VUKSoapXmlReader::Failure failure = VUKSoapXmlReader::Failure::None;
    std::string message;
};

ReadState &stateOf(void *userData)
{
    return *static_cast<ReadState *>(VUKSafeXmlParser::state(userData));
}

void stop(void *userData, VUKSoapXmlReader::Failure why, std::string text)
{
    ReadState &state = stateOf(userData);
    if (state.failure == VUKSoapXmlReader::Failure::None) {
        state.failure = why;
        state.message = std::move(text);
    }
    VUKSafeXmlParser::stop(userData);
}

bool countNode(void *userData)
{
    ReadState &state = stateOf(userData);
    if (++state.nodes <= state.limits.maximumNodes)
        return true;
    stop(userData, VUKSoapXmlReader::Failure::TooManyNodes, "The document has too many nodes");
    return false;
}

void startElement(void *userData, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
    int namespaceCount, const xmlChar **namespaces, int attributeCount, int /*defaultedCount*/,
    const xmlChar **attributes)
{
    ReadState &state = stateOf(userData);
    if (state.failure != VUKSoapXmlReader::Failure::None || !countNode(userData))
        return;
    state.declaredPerLevel.push_back(namespaceCount);
    state.namespacesInScope += static_cast<std::size_t>(namespaceCount);
    if (state.namespacesInScope > state.limits.maximumNamespacesInScope) {
        stop(userData, VUKSoapXmlReader::Failure::TooManyNamespaces,
            "The document declares too many namespaces at once");
        return;
    }
    auto element = std::make_unique<VUKSoapElement>(
        VUKSoapQName(std::string(view(uri)), std::string(view(localName)), std::string(view(prefix))));
    for (int i = 0; i < namespaceCount; ++i)
        element->declareNamespace(std::string(view(namespaces[2 * i])), std::string(view(namespaces[2 * i + 1])));
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar **attribute = attributes + 5 * i;
        const std::string_view value = view(attribute[3], static_cast<int>(attribute[4] - attribute[3]));
        // Without entity substitution libxml2 may hand references on in values.
        std::string resolved
            = value.find('&') == std::string_view::npos ? std::string(value) : VUKSoapXmlText::resolveReferences(value);
        element->setAttribute(VUKSoapQName(std::string(view(attribute[2])), std::string(view(attribute[0])),
                                  std::string(view(attribute[1]))),
            std::move(resolved));
    }
    if (state.current) {
        state.current = state.current->appendChild(std::move(element));
    } else {
        state.root = std::move(element);
        state.current = state.root.get();
    }
}

void onEndElement(void *userData, const xmlChar *, const xmlChar *, const xmlChar *)
{
    ReadState &state = stateOf(userData);
    if (state.failure != VUKSoapXmlReader::Failure::None || !state.current)
        return;
    state.namespacesInScope -= static_cast<std::size_t>(state.declaredPerLevel.back());
    state.declaredPerLevel.pop_back();
    state.current = state.current->parent();
}

void characters(void *userData, const xmlChar *text, int length)
{
    ReadState &state = stateOf(userData);
    if (state.failure != VUKSoapXmlReader::Failure::None || !state.current || length <= 0)
        return;
    VUKSoapNode *last = state.current->lastChild();
    if (last && last->isText()) {
        last->asText()->append(view(text, length));
        return;
    }
    if (countNode(userData))
        state.current->appendText(view(text, length));
}

// libxml2 is C: no exception may leave a callback. An allocation that fails
// while the tree grows stops the parse instead.
template<class Callback> void guarded(void *userData, Callback callback)
{
    try {
        callback();
    } catch (const std::bad_alloc &) {
        stop(userData, VUKSoapXmlReader::Failure::OutOfMemory, "Out of memory while reading the document");
    }
}

void onStartElement(void *userData, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
    int namespaceCount, const xmlChar **namespaces, int attributeCount, int defaultedCount, const xmlChar **attributes)
{
    guarded(userData, [&] {
        startElement(
            userData, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount, attributes);
    });
}

void onCharacters(void *userData, const xmlChar *text, int length)
{
    guarded(userData, [&] { characters(userData, text, length); });
}

// libxml2's push parser checks CDATA sections less strictly than other text
// (it lets overlong UTF-8 forms through), so they are checked here.
void onCdata(void *userData, const xmlChar *text, int length)
{
    if (length > 0 && !VUKSoapXmlText::isValidUtf8(view(text, length))) {
        stop(userData, VUKSoapXmlReader::Failure::NotWellFormed, "A CDATA section is not proper UTF-8");
        return;
    }
    onCharacters(userData, text, length);
}

xmlSAXHandler makeHandler()
{
    xmlSAXHandler handler{};
    handler.startElementNs = onStartElement;
    handler.endElementNs = onEndElement;
    handler.characters = onCharacters;
    handler.cdataBlock = onCdata;
    return handler;
}

} // namespace

std::unique_ptr<VUKSoapElement> VUKSoapXmlReader::read(std::string_view document)
{
    m_failure = Failure::None;
    m_errorMessage.clear();
    if (document.size() > m_limits.maximumSize) {
        m_failure = Failure::TooLarge;
        m_errorMessage = "The document is larger than " + std::to_string(m_limits.maximumSize) + " bytes";
        return nullptr;
    }
    if (document.empty()) {
        m_failure = Failure::NotWellFormed;
        m_errorMessage = "The document is empty";
        return nullptr;
    }
    ReadState state;
    state.limits = m_limits;
    VUKSafeXmlParser::Options options;
    options.maximumDepth = m_limits.maximumDepth;
    options.maximumAttributes = int(std::min<std::size_t>(m_limits.maximumAttributes, INT_MAX));
    options.largeText = true; // base64 payloads; the size bound above holds
    VUKSafeXmlParser parser(makeHandler(), &state, options);
    parser.parseAll(document);
    if (state.failure == Failure::None) {
        switch (parser.failure()) {
        case VUKSafeXmlParser::Failure::None: break;
        case VUKSafeXmlParser::Failure::DoctypeRefused: state.failure = Failure::DoctypeRefused; break;
        case VUKSafeXmlParser::Failure::TooDeep: state.failure = Failure::TooDeep; break;
        case VUKSafeXmlParser::Failure::TooManyAttributes: state.failure = Failure::TooManyAttributes; break;
        case VUKSafeXmlParser::Failure::NotWellFormed:
        case VUKSafeXmlParser::Failure::Stopped: state.failure = Failure::NotWellFormed; break;
        }
        state.message = parser.failure() == VUKSafeXmlParser::Failure::TooManyAttributes
            ? "An element has more than " + std::to_string(m_limits.maximumAttributes) + " attributes"
            : parser.errorMessage();
        if (parser.errorLine() > 0)
            state.message += " (line " + std::to_string(parser.errorLine()) + ")";
        if (state.failure == Failure::None && !state.root) {
            state.failure = Failure::NotWellFormed;
            state.message = "The document has no root element";
        }
    }
    if (state.failure != Failure::None) {
        m_failure = state.failure;
        m_errorMessage = std::move(state.message);
        return nullptr;
    }
    return std::move(state.root);
}
