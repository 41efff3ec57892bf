#include "VUKXMLEventParser.h"

#include <QFile>

#include <libxml/parser.h>

#include <cstring>
#include <string>

namespace {

constexpr int kFieldsPerAttribute = 5;

QByteArrayView viewOf(const xmlChar *text)
{
    return QByteArrayView(
        reinterpret_cast<const char *>(text), qsizetype(std::strlen(reinterpret_cast<const char *>(text))));
}

// Whether `name` is the attribute's name as written: "prefix:local" or
// "local".
bool isNamed(QByteArrayView name, const xmlChar *prefix, const xmlChar *local)
{
    const QByteArrayView localName = viewOf(local);
    if (!prefix)
        return name == localName;
    const QByteArrayView prefixName = viewOf(prefix);
    return name.size() == prefixName.size() + 1 + localName.size() && name.startsWith(prefixName)
        && name.at(prefixName.size()) == ':' && name.endsWith(localName);
}

// The state of one parse, handed to libxml2's callbacks.
struct Session {
    VUKXMLEventParser::Delegate *delegate = nullptr;
    xmlParserCtxtPtr parser = nullptr;
    bool refused = false;
    std::string qualifiedName;
};

void startElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *, int,
    const xmlChar **, int attributeCount, int, const xmlChar **attributes)
{
    auto *session = static_cast<Session *>(context);
    QByteArrayView name = viewOf(localName);
    if (prefix) {
        session->qualifiedName.assign(reinterpret_cast<const char *>(prefix));
        session->qualifiedName.append(1, ':').append(name.data(), std::size_t(name.size()));
        name = QByteArrayView(session->qualifiedName.data(), qsizetype(session->qualifiedName.size()));
    }
    session->delegate->parserDidStartElement(VUKXMLEventParser::ElementStart(name, attributes, attributeCount));
}

// A document type declaration could bring external or recursive entities:
// no file of ours has one.
void refuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *session = static_cast<Session *>(context);
    session->refused = true;
    xmlStopParser(session->parser);
}

// Parse errors end the parse; they are not printed.
void dropError(void *, xmlErrorPtr)
{
}

int readFile(void *context, char *buffer, int length)
{
    const qint64 count = static_cast<QFile *>(context)->read(buffer, length);
    return count < 0 ? -1 : int(count);
}

int keepFileOpen(void *)
{
    return 0;
}

void initialiseLibxml2()
{
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    Q_UNUSED(initialised);
}

} // namespace

std::optional<QByteArrayView> VUKXMLEventParser::ElementStart::attributeValue(QByteArrayView name) const
{
    for (int index = 0; index < m_attributeCount; ++index) {
        const xmlChar *const *attribute = m_attributes + std::ptrdiff_t(index) * kFieldsPerAttribute;
        if (isNamed(name, attribute[1], attribute[0]))
            return QByteArrayView(reinterpret_cast<const char *>(attribute[3]), attribute[4] - attribute[3]);
    }
    return std::nullopt;
}

QString VUKXMLEventParser::ElementStart::attribute(QByteArrayView name) const
{
    const std::optional<QByteArrayView> value = attributeValue(name);
    if (!value)
        return {};
    return value->isEmpty() ? QStringLiteral("") : QString::fromUtf8(*value);
}

bool VUKXMLEventParser::parseFile(const QString &path, Delegate &delegate)
{
    initialiseLibxml2();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = startElement;
    handler.internalSubset = refuseDocumentType;
    handler.serror = dropError;

    Session session;
    session.delegate = &delegate;
    xmlParserCtxtPtr parser
        = xmlCreateIOParserCtxt(&handler, &session, readFile, keepFileOpen, &file, XML_CHAR_ENCODING_NONE);
    if (!parser)
        return false;
    session.parser = parser;
    xmlCtxtUseOptions(parser, XML_PARSE_NONET);
    xmlParseDocument(parser);
    const bool wellFormed = parser->wellFormed != 0 && !session.refused;
    if (parser->myDoc)
        xmlFreeDoc(parser->myDoc);
    xmlFreeParserCtxt(parser);
    return wellFormed;
}
