#pragma once

#include <cstddef>
#include <string>

class VUKSoapByteChunks;
class VUKSoapNode;

// Writes a node and everything below it as XML (UTF-8, no declaration). Text
// and attribute values are quoted; data sources are copied verbatim. A
// namespace that an element or attribute uses but that is not declared in
// the written part of the tree is declared where it is first needed. The
// tree is walked without recursion.
class VUKSoapXmlWriter {
public:
    static std::string toString(const VUKSoapNode &root);
    // Appends to `out`; data sources of at least `borrowFrom` bytes are
    // referenced rather than copied, so the tree must outlive `out`.
    static void write(const VUKSoapNode &root, VUKSoapByteChunks &out, std::size_t borrowFrom = 64 * 1024);
};
