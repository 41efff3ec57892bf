#pragma once

#include "VUKSoapFault.h"
#include "VUKSoapVersion.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class VUKSoapByteChunks;
class VUKSoapElement;
class VUKSoapEnvironment;
class VUKSoapNode;
class VUKSoapXmlReader;

// A SOAP envelope: Envelope with an optional Header and a Body, in the
// namespace of SOAP 1.2 or 1.1. Requests are built with `create`; replies are
// read with `parse`, which accepts only a well-formed document whose root is
// an envelope with a body.
class VUKSoapEnvelope {
public:
    static constexpr std::string_view kPrefix = "soapenv";

    // Envelope, Header and Body, all empty.
    static std::unique_ptr<VUKSoapEnvelope> create(VUKSoapVersion version);
    // Null for anything but a SOAP envelope (too large, not well-formed, a
    // DOCTYPE, another root, no Body), with the error number set in `env`
    // (ReplyTooLarge, ReplyNotWellFormed, ReplyNotSoapEnvelope) and the reason
    // logged at error level.
    static std::unique_ptr<VUKSoapEnvelope> parse(std::string_view document, VUKSoapEnvironment &env);
    // The same for a document that `reader` has read (whole or piece by
    // piece): `root` is what its `read` or `finish` answered.
    static std::unique_ptr<VUKSoapEnvelope> fromReading(
        std::unique_ptr<VUKSoapElement> root, const VUKSoapXmlReader &reader, VUKSoapEnvironment &env);

    ~VUKSoapEnvelope();
    VUKSoapEnvelope(const VUKSoapEnvelope &) = delete;
    VUKSoapEnvelope &operator=(const VUKSoapEnvelope &) = delete;

    VUKSoapVersion version() const { return m_version; }
    VUKSoapElement &root() const { return *m_root; }
    VUKSoapElement *header() const { return m_header; }
    VUKSoapElement &body() const { return *m_body; }
    // The first element inside the body, or null for an empty body.
    VUKSoapElement *bodyFirstElement() const;
    // The fault when the body's first element is one.
    std::optional<VUKSoapFault> fault() const;

    // Appends a header block and returns it; null for a parsed envelope
    // without a Header (only requests, which always have one, take blocks).
    VUKSoapElement *addHeaderBlock(std::unique_ptr<VUKSoapElement> block);
    // Appends `content` to the body and returns it.
    VUKSoapNode *addBodyContent(std::unique_ptr<VUKSoapNode> content);

    // The envelope as a UTF-8 document with an XML declaration.
    std::string toString() const;
    // The same into chunks that reference large data sources of the tree.
    void write(VUKSoapByteChunks &out) const;

    // Envelopes are made by `create` and `parse` only.
    class ConstructionKey {
        friend class VUKSoapEnvelope;
        ConstructionKey() = default;
    };
    VUKSoapEnvelope(ConstructionKey, VUKSoapVersion version, std::unique_ptr<VUKSoapElement> root,
        VUKSoapElement *header, VUKSoapElement *body);

private:
    VUKSoapVersion m_version;
    std::unique_ptr<VUKSoapElement> m_root;
    VUKSoapElement *m_header;
    VUKSoapElement *m_body;
};
