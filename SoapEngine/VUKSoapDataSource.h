#pragma once

#include "VUKSoapNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class VUKSoapByteSource;

// A stream of ready-made XML bytes that the writer copies out verbatim in the
// node's place. Whoever fills it answers for its well-formedness; prefixes it
// uses must be declared on an enclosing element. Byte sources may be spliced
// in at the stream's current end (a file's base64 text): the writer puts
// their bytes there, read only when the written request is sent.
class VUKSoapDataSource : public VUKSoapNode {
public:
    VUKSoapDataSource() : VUKSoapNode(VUKSoapNodeType::DataSource) { }

    // The stream, for appending in place (no intermediate copy of large text).
    std::string &stream() { return m_stream; }
    const std::string &stream() const { return m_stream; }
    void append(std::string_view bytes) { m_stream.append(bytes); }

    struct Splice {
        std::size_t position; // in stream(), where the source's bytes go
        std::shared_ptr<VUKSoapByteSource> source;
    };
    void appendSource(std::shared_ptr<VUKSoapByteSource> source)
    {
        m_splices.push_back({m_stream.size(), std::move(source)});
    }
    // In stream order.
    const std::vector<Splice> &splices() const { return m_splices; }

private:
    std::string m_stream;
    std::vector<Splice> m_splices;
};
