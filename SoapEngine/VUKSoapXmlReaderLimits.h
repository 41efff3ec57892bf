#pragma once

#include <cstddef>

// The largest reply the engine reads: room for a 20 MB file carried as base64
// (about 27 MB of text) with generous headroom. Transports refuse bodies above
// it before they reach the parser.
inline constexpr std::size_t VUKSoapMaximumReplySize = 64 * 1024 * 1024;

// Bounds on what one document may make the reader build.
struct VUKSoapXmlReaderLimits {
    std::size_t maximumSize = VUKSoapMaximumReplySize;
    int maximumDepth = 256; // SOAP replies nest a dozen levels at most
    std::size_t maximumNodes = 1'000'000; // keeps a hostile reply's tree in bounds
    // Of one element, namespace declarations included: libxml2 compares each
    // attribute of an element with all earlier ones, so that a few hundred
    // kilobytes of attributes in one start tag would keep it busy for minutes.
    std::size_t maximumAttributes = 256;
    // Namespace declarations in force at one point of the document (those of
    // an element and its ancestors): libxml2 looks every prefix up through
    // all of them.
    std::size_t maximumNamespacesInScope = 512;
};
