/*
 * Builds the element tree of an XML document from libxml2 callbacks, counting nodes and namespace
 * declarations against limits. feed() opens a session for the first bytes and passes them to the
 * parser; the callbacks find the session's ReadState through the parser and hang elements and text
 * under the element now open, or hand the diverted element's text to its sink. A callback that
 * refuses something records the reason in ReadState and stops the parser; recordFailure() then
 * carries that reason, or the parser's own, to the reader. finish() ends the session and gives the
 * root to the caller.
 */
#include "VUKSoapXmlReader.h"

#include "VUKSoapElement.h"
#include "VUKSoapText.h"
#include "VUKSoapXmlText.h"

#include "VUKSafeXmlParser.h"

#include <libxml/parser.h>

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <vector>

namespace {

// libxml2 passes null for an absent prefix or namespace; both become an empty view here.
std::string_view view(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

// For text without a terminating null. The length must not be negative, since the cast would make
// it enormous; the character callbacks rule that out before they call.
std::string_view view(const xmlChar *text, int length)
{
    return {reinterpret_cast<const char *>(text), static_cast<std::size_t>(length)};
}

// What the callbacks share while one document is read. `current` owns nothing: it points into the
// tree held by `root` or by `diverted`, and is null before the root opens and after it closes.
// `declaredPerLevel` has one entry for each open element, so its size is also the current depth.
struct ReadState {
    VUKSoapXmlReaderLimits limits;
    std::unique_ptr<VUKSoapElement> root;
    VUKSoapElement *current = nullptr;
    std::vector<int> declaredPerLevel; // namespace declarations of each open element
    std::size_t namespacesInScope = 0;
    std::size_t nodes = 0;
    VUKSoapTextDiversion *diversion = nullptr;
    std::unique_ptr<VUKSoapElement> diverted; // while its text is being diverted
    VUKSoapElement *divertedParent = nullptr;
    VUKSoapXmlReader::Failure failure = VUKSoapXmlReader::Failure::None;
    std::string message;
};

// The pointer libxml2 hands to a callback is not the ReadState itself; the parser has to translate
// it.
ReadState &stateOf(void *userData)
{
    return *static_cast<ReadState *>(VUKSafeXmlParser::state(userData));
}

// Keeps the first reason only, since a later one would be a consequence of it. The callbacks that
// change the tree test `failure` first, so whatever still arrives after a stop leaves the tree as
// it was.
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
    // Elements and text nodes count alike. With a limit of 1000 the 1000th node passes and the
    // 1001st stops the parse.
    if (++state.nodes <= state.limits.maximumNodes)
        return true;
    stop(userData, VUKSoapXmlReader::Failure::TooManyNodes, "The document has too many nodes");
    return false;
}

// Whether an element named `localName` opened inside `parent` (null: the
// root) is the first one on the diversion's path.
bool isDiverted(const ReadState &state, std::string_view localName, const VUKSoapElement *parent)
{
    const VUKSoapTextDiversion *diversion = state.diversion;
    // The element's own entry is already in `declaredPerLevel`, so the size is its depth with the
    // root at 1. An empty path never matches, because the size is at least 1, and back() is then
    // not reached.
    if (!diversion || diversion->seen || state.declaredPerLevel.size() != diversion->path.size()
        || diversion->path.back() != localName)
        return false;
    const VUKSoapElement *level = parent;
    // Compares the remaining names from the inside out. For the path Envelope, Body, File the last
    // name has matched above, so the parent must be Body and its parent Envelope.
    for (auto name = diversion->path.rbegin() + 1; name != diversion->path.rend(); ++name, level = level->parent()) {
        if (!level || level->localName() != *name)
            return false;
    }
    return true;
}

void startElement(void *userData, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
    int namespaceCount, const xmlChar **namespaces, int attributeCount, int /*defaultedCount*/,
    const xmlChar **attributes)
{
    ReadState &state = stateOf(userData);
    if (state.failure != VUKSoapXmlReader::Failure::None || !countNode(userData))
        return;
    // Pushed before isDiverted() is asked, which reads the depth from this vector; onEndElement()
    // takes the same count off again.
    state.declaredPerLevel.push_back(namespaceCount);
    state.namespacesInScope += static_cast<std::size_t>(namespaceCount);
    // The sum covers the element and its open ancestors: with 3 declarations on the root and 2 on
    // its child it is 5 inside the child and 3 again once the child closes.
    if (state.namespacesInScope > state.limits.maximumNamespacesInScope) {
        stop(userData, VUKSoapXmlReader::Failure::TooManyNamespaces,
            "The document declares too many namespaces at once");
        return;
    }
    auto element = std::make_unique<VUKSoapElement>(
        VUKSoapQName(std::string(view(uri)), std::string(view(localName)), std::string(view(prefix))));
    // libxml2 gives the declarations as pairs of prefix and URI; a default declaration has a null
    // prefix, which becomes the empty string.
    for (int i = 0; i < namespaceCount; ++i)
        element->declareNamespace(std::string(view(namespaces[2 * i])), std::string(view(namespaces[2 * i + 1])));
    for (int i = 0; i < attributeCount; ++i) {
        // Each attribute takes five slots: local name, prefix, URI, start of the value and end of
        // the value. The third one therefore begins at slot 10. The value has no terminating null,
        // so its length comes from the two pointers.
        const xmlChar **attribute = attributes + 5 * i;
        const std::string_view value = view(attribute[3], static_cast<int>(attribute[4] - attribute[3]));
        // Without entity substitution libxml2 may hand references on in values.
        std::string resolved
            = value.find('&') == std::string_view::npos ? std::string(value) : VUKSoapXmlText::resolveReferences(value);
        element->setAttribute(VUKSoapQName(std::string(view(attribute[2])), std::string(view(attribute[0])),
                                  std::string(view(attribute[1]))),
            std::move(resolved));
    }
    // Asked before the element is attached anywhere, while `current` is still its parent.
    if (isDiverted(state, element->localName(), state.current)) {
        // Kept out of the tree, with whatever it holds: its text goes to the sink.
        state.diversion->seen = true;
        // The diverted element is never appended to this parent, so the way back has to be
        // remembered. It is null when the path names the root itself.
        state.divertedParent = state.current;
        state.diverted = std::move(element);
        state.current = state.diverted.get();
    } else if (state.current) {
        // From here on the new child receives the text and elements that follow, until its end
        // tag.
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
    // Elements inside the diverted one were appended to it in the usual way, so the reset frees
    // them with it.
    if (state.current == state.diverted.get()) {
        state.current = state.divertedParent;
        state.diverted.reset();
        return;
    }
    state.current = state.current->parent();
}

constexpr const char *kTextRefused = "The reader of an element's text refused it";
constexpr const char *kOutOfMemory = "Out of memory while reading the document";

bool isDiverting(const ReadState &state)
{
    // `current` is tested first because both pointers are null outside the root and would compare
    // equal.
    return state.current && state.current == state.diverted.get();
}

void characters(void *userData, const xmlChar *text, int length)
{
    ReadState &state = stateOf(userData);
    if (state.failure != VUKSoapXmlReader::Failure::None || !state.current || length <= 0)
        return;
    // This concerns text directly inside the diverted element. Text in one of its children goes
    // into that child and is dropped with it.
    if (isDiverting(state)) {
        // guarded() turns only std::bad_alloc into a stop, so the sink must not throw anything
        // else through libxml2.
        if (!state.diversion->sink(view(text, length)))
            stop(userData, VUKSoapXmlReader::Failure::TextRefused, kTextRefused);
        return;
    }
    VUKSoapNode *last = state.current->lastChild();
    // One run of text may arrive in several calls, for instance around a reference or where a
    // piece ends. Joining the calls gives one text node, which is counted once.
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
        stop(userData, VUKSoapXmlReader::Failure::OutOfMemory, kOutOfMemory);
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
    // Empty sections skip the check and are ignored by characters().
    if (length > 0 && !VUKSoapXmlText::isValidUtf8(view(text, length))) {
        stop(userData, VUKSoapXmlReader::Failure::NotWellFormed, "A CDATA section is not proper UTF-8");
        return;
    }
    onCharacters(userData, text, length);
}

xmlSAXHandler makeHandler()
{
    // Value initialisation leaves the callbacks not set below null, so comments and processing
    // instructions have none here to receive them.
    xmlSAXHandler handler{};
    handler.startElementNs = onStartElement;
    handler.endElementNs = onEndElement;
    handler.characters = onCharacters;
    handler.cdataBlock = onCdata;
    return handler;
}

} // namespace

// Hidden like the parser it holds: nothing outside the engine sees it.
struct [[gnu::visibility("hidden")]] VUKSoapXmlReader::Session
{
    // Must be declared before `parser`, whose constructor is given its address: members are built
    // in the order of declaration.
    ReadState state;
    VUKSafeXmlParser parser;
    std::size_t size = 0;

    Session(const VUKSoapXmlReaderLimits &limits, VUKSoapTextDiversion *diversion)
        : parser(makeHandler(), &state, parserOptions(limits))
    {
        state.limits = limits;
        state.diversion = diversion;
    }

    static VUKSafeXmlParser::Options parserOptions(const VUKSoapXmlReaderLimits &limits)
    {
        VUKSafeXmlParser::Options options;
        options.maximumDepth = limits.maximumDepth;
        // The limit is a size_t and the parser takes an int; a larger value is cut to INT_MAX
        // instead of wrapping to a negative one.
        options.maximumAttributes = int(std::min<std::size_t>(limits.maximumAttributes, INT_MAX));
        options.largeText = true; // base64 payloads; the size bound holds
        return options;
    }
};

VUKSoapXmlReader::VUKSoapXmlReader(VUKSoapXmlReaderLimits limits) : m_limits(limits)
{
}

// Defined here because the unique_ptr needs the complete Session to delete it, and the header only
// declares that type.
VUKSoapXmlReader::~VUKSoapXmlReader() = default;

std::unique_ptr<VUKSoapElement> VUKSoapXmlReader::read(std::string_view document)
{
    // Drops a document that was fed in part and never finished, so that this one starts with a new
    // session.
    m_session.reset();
    // The result can be ignored: a failure stays in m_failure, and finish() answers null for it.
    feed(document);
    return finish();
}

// The first failure stands until feed() opens the next session and clears it.
void VUKSoapXmlReader::failWith(Failure failure, std::string message)
{
    if (m_failure != Failure::None)
        return;
    m_failure = failure;
    m_errorMessage = std::move(message);
}

// What stopped the parser (or, at the end, the missing root), when anything did.
void VUKSoapXmlReader::recordFailure(Session &session)
{
    ReadState &state = session.state;
    const VUKSafeXmlParser &parser = session.parser;
    // A reason set by a callback goes first, because the parser itself would then only know that
    // it was stopped. The line number is added just to the parser's own failures.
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
    }
    if (state.failure != Failure::None)
        failWith(state.failure, std::move(state.message));
}

bool VUKSoapXmlReader::feed(std::string_view bytes)
{
    // The first piece of a document clears the previous result. The diversion is taken over here,
    // so one set while a document is being read applies to the next.
    if (!m_session) {
        m_failure = Failure::None;
        m_errorMessage.clear();
        if (m_diversion)
            m_diversion->seen = false;
        m_session = std::make_unique<Session>(m_limits, m_diversion);
    }
    if (m_failure != Failure::None)
        return false;
    Session &session = *m_session;
    // `size` never exceeds the maximum, so the subtraction cannot wrap, while adding the two sizes
    // could. With a maximum of 100 and 60 bytes read, a piece of 40 passes and one of 41 is
    // refused before any of it is parsed.
    if (bytes.size() > m_limits.maximumSize - session.size) {
        failWith(Failure::TooLarge, "The document is larger than " + std::to_string(m_limits.maximumSize) + " bytes");
        return false;
    }
    session.size += bytes.size();
    while (!bytes.empty()) {
        // The diverted text (megabytes of base64) goes to its sink without
        // libxml2 wherever it needs no XML processing; the rest is parsed.
        const std::size_t plain = session.state.failure == Failure::None && isDiverting(session.state)
            ? session.parser.passOverPlainText(bytes)
            : 0;
        if (plain == 0) {
            // The parser takes the whole rest of the piece, even if diverted text begins within
            // it; that text then reaches the sink through characters(). The shortcut is tried
            // again with the next piece.
            if (session.parser.parse(bytes.data(), bytes.size(), false))
                return true;
            recordFailure(session);
            return false;
        }
        // If 4 bytes of a piece "QUJD</a>" are passed over, the sink gets "QUJD" and the loop goes
        // on with "</a>".
        const std::string_view text = bytes.substr(0, plain);
        bytes.remove_prefix(plain);
        bool taken = false;
        try {
            taken = session.state.diversion->sink(text);
        } catch (const std::bad_alloc &) {
            // No callback is running here, so the failure is set on the reader directly. It makes
            // later calls of feed() return at once and finish() answer null.
            failWith(Failure::OutOfMemory, kOutOfMemory);
            return false;
        }
        if (!taken) {
            failWith(Failure::TextRefused, kTextRefused);
            return false;
        }
    }
    return true;
}

std::unique_ptr<VUKSoapElement> VUKSoapXmlReader::finish()
{
    // With nothing fed, this opens a session just to clear the result of an earlier document; the
    // size check below then reports an empty one.
    if (!m_session)
        feed({});
    // Taking the session out of the member ends it on every way out of this method, so the next
    // feed() begins a new document.
    const std::unique_ptr<Session> session = std::move(m_session);
    if (m_failure != Failure::None)
        return nullptr;
    if (session->size == 0) {
        failWith(Failure::NotWellFormed, "The document is empty");
        return nullptr;
    }
    // Tells the parser that no more bytes come, which is when an element left open shows up as an
    // error. recordFailure() reads the outcome, so the result is not needed.
    session->parser.parse(nullptr, 0, true);
    recordFailure(*session);
    if (m_failure == Failure::None && !session->state.root)
        failWith(Failure::NotWellFormed, "The document has no root element");
    return m_failure == Failure::None ? std::move(session->state.root) : nullptr;
}
