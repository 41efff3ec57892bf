#include "VUKSafeXmlParser.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

// Input goes to libxml2 in slices so that its own buffer stays small next to
// a large document. The slice also bounds the one start tag libxml2 may read
// whole before its attributes are counted (see heldStartTagWithin): at most
// some 13,000 attributes, compared with each other once, in milliseconds.
constexpr std::size_t kSliceSize = 64 * 1024;
// How far a slice may run on to the end of the next tag (see sliceLength),
// and how many "=" it may run over: two, a base64 text's padding.
constexpr std::size_t kLongestRunOn = 64 * 1024 * 1024;
constexpr int kEqualsSignsRunOver = 2;

// The bytes of text that XML reads as they stand (see plainTextLength).
constexpr std::array<bool, 256> makePlainTextTable()
{
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c)
        plain[std::size_t(c)] = c != '<' && c != '&' && c != ']';
    plain['\t'] = plain['\n'] = true;
    return plain;
}

constexpr std::array<bool, 256> kPlainText = makePlainTextTable();

// Whether the kBlockSize bytes at `bytes` are all printable ASCII other than
// "<", "&" and "]" (so plain text without line feeds or tabs), tested at once.
constexpr std::ptrdiff_t kBlockSize = 16;
using Block = unsigned char __attribute__((vector_size(kBlockSize)));

bool isPrintableBlock(const unsigned char *bytes)
{
    Block block;
    std::memcpy(&block, bytes, sizeof block);
    const auto outside = (block < 0x20) | (block > 0x7E) | (block == '<') | (block == '&') | (block == ']');
    std::uint64_t halves[2];
    std::memcpy(halves, &outside, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}

void initialiseLibxml2()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// Only the five predefined entities exist: no document type declaration is
// ever read, so nothing else may be declared.
xmlEntityPtr predefinedEntity(void *, const xmlChar *name)
{
    return xmlGetPredefinedEntity(name);
}

void dropError(void *, xmlErrorPtr)
{
}

void dropMessage(void *, const char *, ...)
{
}

// Keeps the messages libxml2 reports outside a parser context (encoding and
// I/O errors) off the console on this thread while it lives.
class QuietErrors {
public:
    QuietErrors()
        : m_genericHandler(xmlGenericError),
          m_genericContext(xmlGenericErrorContext),
          m_structuredHandler(xmlStructuredError),
          m_structuredContext(xmlStructuredErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, dropMessage);
        xmlSetStructuredErrorFunc(nullptr, dropError);
    }
    ~QuietErrors()
    {
        xmlSetGenericErrorFunc(m_genericContext, m_genericHandler);
        xmlSetStructuredErrorFunc(m_structuredContext, m_structuredHandler);
    }
    QuietErrors(const QuietErrors &) = delete;
    QuietErrors &operator=(const QuietErrors &) = delete;

private:
    xmlGenericErrorFunc m_genericHandler;
    void *m_genericContext;
    xmlStructuredErrorFunc m_structuredHandler;
    void *m_structuredContext;
};

} // namespace

VUKSafeXmlParser::VUKSafeXmlParser(const xmlSAXHandler &callbacks, void *state, Options options)
    : m_callbacks(callbacks), m_state(state), m_options(options)
{
}

VUKSafeXmlParser::~VUKSafeXmlParser()
{
    if (!m_context)
        return;
    if (m_context->myDoc)
        xmlFreeDoc(m_context->myDoc);
    xmlFreeParserCtxt(m_context);
}

VUKSafeXmlParser *VUKSafeXmlParser::find(void *context)
{
    return context ? static_cast<VUKSafeXmlParser *>(static_cast<xmlParserCtxtPtr>(context)->_private) : nullptr;
}

void VUKSafeXmlParser::stop(void *context)
{
    of(context).fail(Failure::Stopped);
}

void VUKSafeXmlParser::fail(Failure why)
{
    if (m_failure == Failure::None) {
        m_failure = why;
        // A refusal of ours names itself; libxml2's first error tells why a
        // document is not well-formed.
        const char *reason = nullptr;
        switch (why) {
        case Failure::None: break;
        case Failure::NotWellFormed: reason = m_errorSeen ? nullptr : "The document is not well-formed XML"; break;
        case Failure::DoctypeRefused: reason = "A document type declaration is not accepted"; break;
        case Failure::TooDeep: reason = "The document is nested too deeply"; break;
        case Failure::TooManyAttributes: reason = "An element has too many attributes"; break;
        case Failure::Stopped: reason = "The reader stopped the parse"; break;
        }
        if (reason) {
            m_errorMessage = reason;
            m_errorLine = m_context ? std::max(xmlSAX2GetLineNumber(m_context), 0) : 0;
        }
    }
    if (m_context)
        xmlStopParser(m_context);
}

void VUKSafeXmlParser::startElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
    int namespaceCount, const xmlChar **namespaces, int attributeCount, int defaultedCount, const xmlChar **attributes)
{
    VUKSafeXmlParser &parser = of(context);
    if (++parser.m_depth > parser.m_options.maximumDepth) {
        parser.fail(Failure::TooDeep);
        return;
    }
    if (namespaceCount + attributeCount > parser.m_options.maximumAttributes) {
        parser.fail(Failure::TooManyAttributes);
        return;
    }
    if (parser.m_callbacks.startElementNs) {
        parser.m_callbacks.startElementNs(
            context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount, attributes);
    }
}

void VUKSafeXmlParser::endElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri)
{
    VUKSafeXmlParser &parser = of(context);
    --parser.m_depth;
    if (parser.m_callbacks.endElementNs)
        parser.m_callbacks.endElementNs(context, localName, prefix, uri);
}

void VUKSafeXmlParser::refuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    of(context).fail(Failure::DoctypeRefused);
}

void VUKSafeXmlParser::recordError(void *context, xmlErrorPtr error)
{
    // libxml2 may report before the context knows this parser (or without a
    // context at all); such an error still ends the parse through the
    // context's state.
    VUKSafeXmlParser *found = find(context);
    if (!found)
        return;
    VUKSafeXmlParser &parser = *found;
    if (!error || error->level < XML_ERR_ERROR || parser.m_errorSeen || parser.m_failure != Failure::None)
        return;
    parser.m_errorSeen = true;
    // libxml2 sometimes adds a second line quoting the offending bytes of the
    // document, which may be confidential: the first line only.
    std::string text = error->message ? error->message : "Unknown parse error";
    text.erase(std::min(text.find('\n'), text.size()));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    parser.m_errorMessage = std::move(text);
    parser.m_errorLine = std::max(error->line, 0);
}

bool VUKSafeXmlParser::start()
{
    initialiseLibxml2();
    xmlSAXHandler handler = m_callbacks;
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = startElement;
    handler.endElementNs = endElement;
    handler.startElement = nullptr;
    handler.endElement = nullptr;
    handler.internalSubset = refuseDocumentType;
    handler.externalSubset = nullptr;
    handler.entityDecl = nullptr;
    handler.attributeDecl = nullptr;
    handler.elementDecl = nullptr;
    handler.notationDecl = nullptr;
    handler.unparsedEntityDecl = nullptr;
    handler.resolveEntity = nullptr;
    handler.getEntity = predefinedEntity;
    handler.getParameterEntity = nullptr;
    handler.serror = recordError;
    handler.warning = nullptr;
    handler.error = nullptr;
    handler.fatalError = nullptr;

    // No bytes yet: libxml2 reports an encoding it cannot read while it
    // detects it, and its callbacks find this parser only once the context
    // exists. The user data is the context itself, which leads the callbacks
    // back here.
    m_context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
    if (!m_context) {
        m_failure = Failure::NotWellFormed;
        m_errorMessage = "The XML parser cannot be created";
        m_errorLine = 0;
        return false;
    }
    m_context->_private = this;
    // Never XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_XINCLUDE.
    xmlCtxtUseOptions(m_context, XML_PARSE_NONET | (m_options.largeText ? XML_PARSE_HUGE : 0));
    return true;
}

bool VUKSafeXmlParser::parse(const char *bytes, std::size_t size, bool last)
{
    if (m_failure != Failure::None || m_finished)
        return m_failure == Failure::None;
    const QuietErrors quiet;
    if (!m_context && !start())
        return false;
    std::size_t offset = 0;
    do {
        const std::size_t count = sliceLength(bytes + offset, size - offset);
        const bool end = last && offset + count == size;
        const int status = xmlParseChunk(m_context, bytes + offset, static_cast<int>(count), end ? 1 : 0);
        offset += count;
        m_handedOver += count;
        if (m_failure != Failure::None)
            return false;
        if (status != 0 || !m_context->wellFormed || m_errorSeen) {
            fail(Failure::NotWellFormed);
            break;
        }
        if (!end && !heldStartTagWithin()) {
            fail(Failure::TooManyAttributes);
            return false;
        }
    } while (offset < size);
    if (last)
        m_finished = true;
    return m_failure == Failure::None;
}

// Each time libxml2 is handed bytes it looks back from the end of all it
// holds for the last tag ("<" up to its ">"), so a long text (a base64
// payload of megabytes) handed over in slices would be scanned once more
// whole. A slice that would end inside such a text runs on instead to just
// past the end of the next tag, which libxml2 then finds at once. It runs on
// only over bytes holding at most two "=" (a base64 text's padding): whatever
// tag libxml2 may hold gains no more attributes from them than that, so the
// bound on attributes holds as before. Bytes looked at for that are not
// looked at again, so deciding costs one quick pass at most.
std::size_t VUKSafeXmlParser::sliceLength(const char *bytes, std::size_t available)
{
    const std::size_t slice = std::min(kSliceSize, available);
    const std::uint64_t sliceEnd = m_handedOver + slice;
    if (slice == available || sliceEnd < m_examinedUntil)
        return slice;
    const char *from = bytes + slice;
    const char *limit = from + std::min(available - slice, kLongestRunOn);
    const auto *tag = static_cast<const char *>(std::memchr(from, '<', std::size_t(limit - from)));
    const auto *tagEnd = tag ? static_cast<const char *>(std::memchr(tag, '>', std::size_t(limit - tag))) : nullptr;
    m_examinedUntil = sliceEnd + std::size_t((tagEnd ? tagEnd : limit) - from);
    if (!tagEnd)
        return slice;
    int equalsSigns = 0;
    for (const char *at = from; (at = static_cast<const char *>(std::memchr(at, '=', std::size_t(tagEnd - at))));
         ++at) {
        if (++equalsSigns > kEqualsSignsRunOver)
            return slice;
    }
    return std::size_t(tagEnd - bytes) + 1;
}

// libxml2 reads a start tag only once its end has arrived; until then the
// tag waits in its input, and the callback, which counts attributes exactly,
// comes after libxml2 has compared every attribute with every other one. So
// the bytes of a tag still waiting are counted here, each once, as they come:
// every "=" outside a quoted value is one attribute (namespace declarations
// included). A tag that arrives whole within one slice is left to the
// callback. A document that is not well-formed may be miscounted, but
// libxml2 stops at its first fault.
bool VUKSafeXmlParser::heldStartTagWithin()
{
    const xmlParserInputPtr input = m_context->input;
    if (m_context->instate != XML_PARSER_START_TAG || !input || !input->cur || input->cur >= input->end
        || *input->cur != '<') {
        m_heldTag = HeldTag();
        return true;
    }
    // Where the tag starts in the document: the same tag as at the last
    // slice while libxml2 has consumed nothing since.
    const std::uint64_t start = std::uint64_t(input->consumed) + std::uint64_t(input->cur - input->base);
    if (start != m_heldTag.start)
        m_heldTag = HeldTag{start};
    const xmlChar *const end = input->end;
    for (const xmlChar *at = input->cur + std::ptrdiff_t(m_heldTag.counted); at < end; ++at) {
        const char c = char(*at);
        if (m_heldTag.quote) {
            // The rest of a value at once: its closing quote, or the slice's end.
            const void *close = std::memchr(at, m_heldTag.quote, std::size_t(end - at));
            if (!close)
                break;
            at = static_cast<const xmlChar *>(close);
            m_heldTag.quote = 0;
        } else if (c == '"' || c == '\'') {
            m_heldTag.quote = c;
        } else if (c == '=' && ++m_heldTag.attributes > m_options.maximumAttributes) {
            return false;
        }
    }
    m_heldTag.counted = std::size_t(end - input->cur);
    return true;
}

bool VUKSafeXmlParser::isBetweenContentParts() const
{
    // Without an encoder libxml2 reads the bytes as they are (UTF-8); with
    // one, it may still hold bytes to convert. A single input: no entity's
    // text is being read.
    const xmlParserInputPtr input = m_context ? m_context->input : nullptr;
    return input && m_failure == Failure::None && !m_finished && m_context->instate == XML_PARSER_CONTENT
        && m_context->inputNr == 1 && input->buf && !input->buf->encoder && input->cur == input->end;
}

std::size_t VUKSafeXmlParser::passOverPlainText(std::string_view bytes)
{
    if (bytes.empty() || !isBetweenContentParts())
        return 0;
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = begin + bytes.size();
    const auto *at = begin;
    std::int64_t lineFeeds = 0;
    while (at != end) {
        // Sixteen bytes at a time while they are printable and no markup;
        // a block with anything else (a line feed, say) byte by byte.
        if (end - at >= kBlockSize && isPrintableBlock(at)) {
            at += kBlockSize;
            continue;
        }
        for (const auto *blockEnd = std::min(end, at + kBlockSize); at != blockEnd; ++at) {
            if (!kPlainText[*at])
                break;
            lineFeeds += *at == '\n';
        }
        if (at != end && !kPlainText[*at])
            break;
    }
    const std::size_t length = std::size_t(at - begin);
    m_handedOver += length;
    m_context->input->line = int(std::min<std::int64_t>(m_context->input->line + lineFeeds, INT_MAX));
    return length;
}

bool VUKSafeXmlParser::parseAll(std::string_view document)
{
    return parse(document.data(), document.size(), true);
}

std::string VUKSafeXmlParser::attributeValue(std::string_view value)
{
    std::string decoded;
    attributeValue(value, decoded);
    return decoded;
}

void VUKSafeXmlParser::attributeValue(std::string_view value, std::string &decoded)
{
    // One pass: values are short, a search and a copy per reference cost
    // more than the bytes themselves.
    constexpr std::string_view reference = "&#38;";
    decoded.resize(value.size());
    std::size_t length = 0;
    for (std::size_t at = 0; at < value.size();) {
        decoded[length++] = value[at];
        at += value[at] == '&' && value.substr(at, reference.size()) == reference ? reference.size() : 1;
    }
    decoded.resize(length);
}

xmlDocPtr VUKSafeXmlParser::readDocument(
    std::string_view document, Failure *failure, std::string *errorMessage, int *errorLine)
{
    xmlSAXHandler treeBuilder{};
    xmlSAXVersion(&treeBuilder, 2);
    VUKSafeXmlParser parser(treeBuilder, nullptr);
    xmlDocPtr tree = nullptr;
    if (parser.parseAll(document) && parser.m_context->myDoc && xmlDocGetRootElement(parser.m_context->myDoc)) {
        tree = parser.m_context->myDoc;
        parser.m_context->myDoc = nullptr;
    } else if (parser.m_failure == Failure::None) {
        parser.m_failure = Failure::NotWellFormed;
        parser.m_errorMessage = "The document has no root element";
        parser.m_errorLine = 0;
    }
    if (failure)
        *failure = parser.m_failure;
    if (errorMessage)
        *errorMessage = parser.m_errorMessage;
    if (errorLine)
        *errorLine = parser.m_errorLine;
    return tree;
}
