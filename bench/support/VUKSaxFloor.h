#pragma once

#include <libxml/parser.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// The floor of every reader of an XML file: libxml2's streaming SAX2 pass
// over the same bytes, building nothing, with element, text and CDATA
// handlers that do nothing. It is the least work any reader of the file must
// do (every byte checked for well-formedness and UTF-8, every name interned,
// every start tag split into attributes), so a reader's ratio to it is what
// its own work costs. Streaming (the push parser, fed in slices) is also the
// fastest plain way here: libxml2 2.9's pull parser moves what is left of a
// large buffer each time it lets go of a part, so over a 50 MB document it
// is several times slower. Header only: it needs nothing but libxml2.
namespace VUKSaxFloor {

inline constexpr std::size_t SliceSize = 256 * 1024;

inline xmlSAXHandler emptyHandlers()
{
    xmlSAXHandler handlers{};
    handlers.initialized = XML_SAX2_MAGIC;
    handlers.startElementNs = [](void *, const xmlChar *, const xmlChar *, const xmlChar *, int, const xmlChar **, int,
                                  int, const xmlChar **) {};
    handlers.endElementNs = [](void *, const xmlChar *, const xmlChar *, const xmlChar *) {};
    handlers.characters = [](void *, const xmlChar *, int) {};
    handlers.cdataBlock = [](void *, const xmlChar *, int) {};
    return handlers;
}

// One pass over bytes that `next` hands over a slice at a time (an empty
// slice ends them); true when they make a well-formed document.
template<class Next> bool parseSlices(Next next, int options)
{
    xmlInitParser();
    xmlSAXHandler handlers = emptyHandlers();
    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handlers, nullptr, nullptr, 0, nullptr);
    if (!context)
        return false;
    xmlCtxtUseOptions(context, options);
    bool wellFormed = true;
    for (;;) {
        const std::string_view slice = next();
        if (slice.data() == nullptr) {
            wellFormed = false; // a read failed
            break;
        }
        const bool last = slice.empty();
        wellFormed
            = xmlParseChunk(context, slice.data(), int(slice.size()), last ? 1 : 0) == 0 && context->wellFormed != 0;
        if (last || !wellFormed)
            break;
    }
    xmlFreeParserCtxt(context);
    return wellFormed;
}

// One pass over a document in memory.
inline bool parse(std::string_view document, int options = XML_PARSE_NONET)
{
    std::size_t offset = 0;
    return parseSlices(
        [&]() -> std::string_view {
            const std::size_t count = std::min(SliceSize, document.size() - offset);
            const std::string_view slice = count == 0 ? std::string_view("", 0) : document.substr(offset, count);
            offset += count;
            return slice;
        },
        options);
}

// One pass over a file, read a slice at a time.
inline bool parseFile(const std::string &path, int options = XML_PARSE_NONET)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    std::vector<char> buffer(SliceSize);
    const bool parsed = parseSlices(
        [&]() -> std::string_view {
            const ssize_t count = ::read(file, buffer.data(), buffer.size());
            return count < 0 ? std::string_view()
                             : std::string_view(count == 0 ? "" : buffer.data(), std::size_t(count));
        },
        options);
    ::close(file);
    return parsed;
}

} // namespace VUKSaxFloor
