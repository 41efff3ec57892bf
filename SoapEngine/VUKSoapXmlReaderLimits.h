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
};
