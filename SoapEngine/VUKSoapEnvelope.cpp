/*
 * Builds empty SOAP envelopes, recognises envelopes in parsed XML and writes them out. parse()
 * passes the reader's tree to fromReading(), which returns an envelope or else reports an error
 * code to the environment, logs the reason and returns null. An envelope owns its root element,
 * while the header and body pointers lead into that tree and hold only as long as it does.
 */
#include "VUKSoapEnvelope.h"

#include "VUKSoapByteChunks.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapXmlReader.h"
#include "VUKSoapXmlWriter.h"

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

VUKSoapQName soapName(VUKSoapVersion version, const char *localName)
{
    return VUKSoapQName(
        std::string(VUKSoapEnvelopeNamespace(version)), localName, std::string(VUKSoapEnvelope::kPrefix));
}

std::optional<VUKSoapVersion> versionOf(const VUKSoapElement &root)
{
    // The local name alone is not enough: an "Envelope" in a namespace of neither SOAP version is
    // refused as well.
    if (root.localName() != "Envelope")
        return std::nullopt;
    for (const VUKSoapVersion version : {VUKSoapVersion::Soap12, VUKSoapVersion::Soap11}) {
        if (root.namespaceUri() == VUKSoapEnvelopeNamespace(version))
            return version;
    }
    return std::nullopt;
}

} // namespace

VUKSoapEnvelope::VUKSoapEnvelope(ConstructionKey, VUKSoapVersion version, std::unique_ptr<VUKSoapElement> root,
    VUKSoapElement *header, VUKSoapElement *body)
    : m_version(version), m_root(std::move(root)), m_header(header), m_body(body)
{
}

VUKSoapEnvelope::~VUKSoapEnvelope() = default;

std::unique_ptr<VUKSoapEnvelope> VUKSoapEnvelope::create(VUKSoapVersion version)
{
    auto root = std::make_unique<VUKSoapElement>(soapName(version, "Envelope"));
    // Header and Body are named with the same prefix, so this one declaration on the root covers
    // them.
    root->declareNamespace(std::string(kPrefix), std::string(VUKSoapEnvelopeNamespace(version)));
    VUKSoapElement *header = root->appendElement(soapName(version, "Header"));
    VUKSoapElement *body = root->appendElement(soapName(version, "Body"));
    // Moving the unique_ptr does not move the element, so `header` and `body` stay valid.
    return std::make_unique<VUKSoapEnvelope>(ConstructionKey(), version, std::move(root), header, body);
}

std::unique_ptr<VUKSoapEnvelope> VUKSoapEnvelope::parse(std::string_view document, VUKSoapEnvironment &env)
{
    VUKSoapXmlReader reader;
    // The reader has to live on past this call, because a null root makes fromReading() ask it for
    // the cause.
    std::unique_ptr<VUKSoapElement> root = reader.read(document);
    return fromReading(std::move(root), reader, env);
}

std::unique_ptr<VUKSoapEnvelope> VUKSoapEnvelope::fromReading(
    std::unique_ptr<VUKSoapElement> root, const VUKSoapXmlReader &reader, VUKSoapEnvironment &env)
{
    if (!root) {
        switch (reader.failure()) {
        case VUKSoapXmlReader::Failure::TooLarge: env.fail(VUKSoapErrorCode::ReplyTooLarge); break;
        case VUKSoapXmlReader::Failure::OutOfMemory: env.fail(VUKSoapErrorCode::NoMemory); break;
        // Every other cause, with no code of its own here, counts as text that is not well formed.
        default: env.fail(VUKSoapErrorCode::ReplyNotWellFormed); break;
        }
        env.log().error("The SOAP reply cannot be read: " + reader.errorMessage());
        return nullptr;
    }
    const std::optional<VUKSoapVersion> version = versionOf(*root);
    if (!version) {
        env.fail(VUKSoapErrorCode::ReplyNotSoapEnvelope);
        env.log().error("The reply's root element " + root->name().toString() + " is not a SOAP envelope");
        return nullptr;
    }
    const std::string_view ns = VUKSoapEnvelopeNamespace(*version);
    // The Header is optional but must come first. With Body as the first element `header` stays
    // null; with some other element first, the Body check below fails.
    VUKSoapElement *first = root->firstChildElement();
    VUKSoapElement *header = first && first->matches(ns, "Header") ? first : nullptr;
    VUKSoapElement *body = header ? header->nextSiblingElement() : first;
    if (!body || !body->matches(ns, "Body")) {
        env.fail(VUKSoapErrorCode::ReplyNotSoapEnvelope);
        env.log().error("The SOAP reply has no Body");
        return nullptr;
    }
    return std::make_unique<VUKSoapEnvelope>(ConstructionKey(), *version, std::move(root), header, body);
}

VUKSoapElement *VUKSoapEnvelope::bodyFirstElement() const
{
    return m_body->firstChildElement();
}

std::optional<VUKSoapFault> VUKSoapEnvelope::fault() const
{
    // Only the first element in the Body is considered, and it must be in the namespace of the
    // envelope's own version.
    const VUKSoapElement *first = bodyFirstElement();
    if (!first || !first->matches(VUKSoapEnvelopeNamespace(m_version), "Fault"))
        return std::nullopt;
    return VUKSoapFault(*first, m_version);
}

VUKSoapElement *VUKSoapEnvelope::addHeaderBlock(std::unique_ptr<VUKSoapElement> block)
{
    // A parsed envelope may have no Header; the block is then destroyed and null returned.
    return m_header ? m_header->appendChild(std::move(block)) : nullptr;
}

VUKSoapNode *VUKSoapEnvelope::addBodyContent(std::unique_ptr<VUKSoapNode> content)
{
    // Needs no null check, as both create() and fromReading() supply a Body.
    return m_body->appendChild(std::move(content));
}

std::string VUKSoapEnvelope::toString() const
{
    return std::string(kDeclaration) + VUKSoapXmlWriter::toString(*m_root);
}

void VUKSoapEnvelope::write(VUKSoapByteChunks &out) const
{
    // The declaration goes in ahead of the tree because XML allows nothing before it.
    out.append(kDeclaration);
    VUKSoapXmlWriter::write(*m_root, out);
}
