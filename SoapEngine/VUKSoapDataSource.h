#pragma once

#include "VUKSoapNode.h"

#include <string>
#include <string_view>

// A stream of ready-made XML bytes that the writer copies out verbatim in the
// node's place. Whoever fills it answers for its well-formedness; prefixes it
// uses must be declared on an enclosing element.
class VUKSoapDataSource : public VUKSoapNode {
public:
    VUKSoapDataSource() : VUKSoapNode(VUKSoapNodeType::DataSource) { }

    // The stream, for appending in place (no intermediate copy of large text).
    std::string &stream() { return m_stream; }
    const std::string &stream() const { return m_stream; }
    void append(std::string_view bytes) { m_stream.append(bytes); }

private:
    std::string m_stream;
};
