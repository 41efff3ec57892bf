#include "VUKDXMLDocument.h"

#include "internal/VUKDSafeXMLParser.h"

#include <QFile>

#include <libxml/tree.h>

#include <limits>

const QString VUKDXMLDocument::ErrorDomain = QStringLiteral("VUKDXMLDocumentErrorDomain");

namespace {

struct ParserFree {
    void operator()(xmlParserCtxtPtr parser) const { xmlFreeParserCtxt(parser); }
};

} // namespace

std::unique_ptr<VUKDXMLDocument> VUKDXMLDocument::fromFile(const QString &path, VUKError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        VUKSetError(error,
            VUKError::withDescription(ErrorDomain, ReadFailed,
                QStringLiteral("The file “%1” could not be read.").arg(path), file.errorString()));
        return nullptr;
    }
    return fromData(file.readAll(), error);
}

std::unique_ptr<VUKDXMLDocument> VUKDXMLDocument::fromData(const QByteArray &data, VUKError *error)
{
    VUKDSafeXMLParser::initialise();
    const VUKDSafeXMLParser::QuietErrors quiet;
    const std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
    xmlDocPtr document = nullptr;
    if (parser && data.size() <= std::numeric_limits<int>::max()) {
        VUKDSafeXMLParser::guard(*parser->sax);
        document = xmlCtxtReadMemory(
            parser.get(), data.constData(), int(data.size()), nullptr, nullptr, VUKDSafeXMLParser::Options);
    }
    if (document && (!VUKDSafeXMLParser::succeeded(*parser) || !xmlDocGetRootElement(document))) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    if (!document) {
        VUKSetError(error,
            VUKError::withDescription(
                ErrorDomain, NotWellFormed, QStringLiteral("The document is not a well-formed XML document.")));
        return nullptr;
    }
    return std::make_unique<VUKDXMLDocument>(Key(), document);
}

VUKDXMLDocument::VUKDXMLDocument(Key, _xmlDoc *document) : m_document(document)
{
}

VUKDXMLDocument::~VUKDXMLDocument()
{
    xmlFreeDoc(m_document);
}

VUKDXMLElement VUKDXMLDocument::rootElement() const
{
    return VUKDXMLElement(xmlDocGetRootElement(m_document));
}
