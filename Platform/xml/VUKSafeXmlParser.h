#pragma once

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The one way XML from outside is parsed, whoever reads it (the object store,
// the batch file's event parser, the SOAP engine, the statistics file). Plain
// C++ over libxml2, so that the Qt-free SOAP engine uses it too.
//
// What it guarantees, whatever the reader's callbacks: a document type
// declaration stops the parse (so no entity is ever declared, expanded or
// loaded, and no DTD is read); only the five predefined entities exist; the
// network is never touched; nesting deeper than `maximumDepth` stops the
// parse; libxml2's messages are recorded, never printed. A document with any
// error, namespace errors included, is refused.
//
// A reader hands its SAX2 callbacks (start and end of elements, characters,
// CDATA, ...) and its own state; each callback receives the parser context
// as its user data and finds the reader's state through `state()`:
//
//     void onStart(void *context, const xmlChar *localName, ...)
//     {
//         auto &reader = *static_cast<MyReader *>(VUKSafeXmlParser::state(context));
//         ...
//         if (tooMuch)
//             VUKSafeXmlParser::stop(context); // failure() becomes Stopped
//     }
//
//     xmlSAXHandler callbacks{};
//     callbacks.startElementNs = onStart;
//     VUKSafeXmlParser parser(callbacks, &reader);
//     parser.parseAll(bytes);                   // or parse() chunk by chunk
//     if (parser.failure() != VUKSafeXmlParser::Failure::None) ...
//
// readDocument() builds a libxml2 tree the same way.
//
// Hidden: each library that links it keeps its copy (the inline members as
// well) to itself rather than exporting it beside its own interface.
class [[gnu::visibility("hidden")]] VUKSafeXmlParser
{
public:
    enum class Failure {
        None,
        NotWellFormed, // see errorMessage() and errorLine()
        DoctypeRefused, // the document has a document type declaration
        TooDeep, // elements nest deeper than the bound
        TooManyAttributes, // one start tag holds more attributes than the bound
        Stopped, // a callback stopped the parse
    };

    struct Options {
        // Elements nested deeper than this stop the parse.
        int maximumDepth = 256;
        // Text nodes above libxml2's 10 MB limit are read (XML_PARSE_HUGE);
        // the reader must bound the document's size itself.
        bool largeText = false;
        // A start tag with more attributes (namespace declarations included)
        // than this stops the parse, counted as the bytes of a long tag
        // arrive and before libxml2 reads it: libxml2 checks every attribute
        // of a tag against all earlier ones, so a few megabytes of one tag
        // would take minutes.
        int maximumAttributes = 1024;
    };

    // A parser calling the SAX2 callbacks of `callbacks` (the document type,
    // entity and error callbacks are always its own) with `state` for the
    // reader.
    VUKSafeXmlParser(const xmlSAXHandler &callbacks, void *state, Options options);
    VUKSafeXmlParser(const xmlSAXHandler &callbacks, void *state) : VUKSafeXmlParser(callbacks, state, Options())
    {
    }
    ~VUKSafeXmlParser();
    VUKSafeXmlParser(const VUKSafeXmlParser &) = delete;
    VUKSafeXmlParser &operator=(const VUKSafeXmlParser &) = delete;

    // Hands the next bytes of the document over; `last` ends it. False once
    // the parse has failed (further bytes are ignored).
    bool parse(const char *bytes, std::size_t size, bool last);
    // The whole document at once, in slices that keep libxml2's buffer small.
    bool parseAll(std::string_view document);

    // Why the parse failed; None while it goes well and after a document
    // that was whole and well-formed.
    Failure failure() const
    {
        return m_failure;
    }
    // Why, in one line of English: libxml2's first error (its first line,
    // without trailing blanks) or the refusal; and the line of the document
    // it concerns (0 when unknown). Empty while nothing failed.
    const std::string &errorMessage() const
    {
        return m_errorMessage;
    }
    int errorLine() const
    {
        return m_errorLine;
    }

    // Plain text read without libxml2. Once libxml2 has read every byte it
    // was handed and stands between two parts of an element's content, in a
    // document without an encoding to convert, the bytes that come next may
    // be text that XML reads exactly as it stands: printable ASCII but "<",
    // "&" and "]" (which may begin "]]>"), tabs and line feeds; no markup,
    // no reference, nothing to normalise or to check. passOverPlainText()
    // passes over those at the start of `bytes` as libxml2 would have read
    // them (counting their lines, so that a later error names its line) and
    // answers how many there were: the reader takes them itself, as its
    // characters callback would have received them, and hands over the
    // bytes after them as usual. 0 when there are none or the parser does
    // not stand there. A text of megabytes (a base64 payload) then costs
    // libxml2 nothing.
    std::size_t passOverPlainText(std::string_view bytes);

    // libxml2's parser context once the first bytes were handed over (its
    // dictionary interns the names the callbacks receive); null before.
    xmlParserCtxtPtr context() const
    {
        return m_context;
    }

    // From inside a callback (its user data): the reader's state, and
    // stopping the parse.
    // (Inline: callbacks ask for it at every element and every text.)
    static void *state(void *context)
    {
        return of(context).m_state;
    }
    static void stop(void *context);

    // An attribute value as the element callback receives it (from its value
    // start to its value end), with each "&" restored: substituting no
    // entity, libxml2 hands it on as "&#38;" for a tree builder to resolve,
    // and with no document type declaration that is the only reference left.
    static std::string attributeValue(std::string_view value);
    // The same into `decoded`, whose room is used again (no allocation per
    // value for a reader that decodes many).
    static void attributeValue(std::string_view value, std::string & decoded);

    // A whole document read into a libxml2 tree; null with `failure` (and
    // the parser's message) when it is refused. The caller frees it with
    // xmlFreeDoc.
    static xmlDocPtr readDocument(std::string_view document, Failure *failure = nullptr,
        std::string *errorMessage = nullptr, int *errorLine = nullptr);

private:
    static VUKSafeXmlParser &of(void *context)
    {
        return *static_cast<VUKSafeXmlParser *>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }
    static VUKSafeXmlParser *find(void *context);
    static void startElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
        int namespaceCount, const xmlChar **namespaces, int attributeCount, int defaultedCount,
        const xmlChar **attributes);
    static void endElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri);
    static void refuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *);
    static void recordError(void *context, xmlErrorPtr error);
    void fail(Failure why);
    bool start();
    // Whether libxml2 has read every byte handed over and stands between two
    // parts of an element's content, reading bytes as they are (see
    // passOverPlainText).
    bool isBetweenContentParts() const;

    // Counts the attributes of the start tag libxml2 holds back unread, if
    // any; false once it holds too many.
    bool heldStartTagWithin();
    // How many of the `available` bytes at `bytes` go to libxml2 at once.
    std::size_t sliceLength(const char *bytes, std::size_t available);

    // The start tag held back at the end of the last slice: where it starts
    // in the document, how many of its bytes were counted, the quote of the
    // value being read, and the attributes so far.
    struct HeldTag {
        std::uint64_t start = UINT64_MAX;
        std::size_t counted = 0;
        char quote = 0;
        int attributes = 0;
    };

    xmlSAXHandler m_callbacks;
    void *m_state;
    Options m_options;
    xmlParserCtxtPtr m_context = nullptr;
    int m_depth = 0;
    HeldTag m_heldTag;
    std::uint64_t m_handedOver = 0; // bytes handed to libxml2 or passed over so far
    std::uint64_t m_examinedUntil = 0; // bytes up to here were looked at for a slice's end
    bool m_errorSeen = false;
    bool m_finished = false;
    Failure m_failure = Failure::None;
    std::string m_errorMessage;
    int m_errorLine = 0;
};

// Frees a tree readDocument() built when it goes out of scope.
struct VUKXmlDocumentDeleter {
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
using VUKXmlDocument = std::unique_ptr<xmlDoc, VUKXmlDocumentDeleter>;
