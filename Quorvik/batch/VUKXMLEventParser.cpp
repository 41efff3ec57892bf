/*
 * Reads an XML file in chunks through libxml2's push parsing and reports each element start to a
 * delegate. `parseFile` feeds the chunks, `startElement` turns libxml2's arguments into an
 * `ElementStart`, and the delegate asks that object for attributes by their written name. Names
 * and values are mostly views into the parser's memory, so a delegate must copy what it wants to
 * keep after its callback returns.
 */
#include "VUKXMLEventParser.h"

#include "VUKRegularFile.h"
#include "VUKSafeXmlParser.h"

#include <QFile>

#include <libxml/parser.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// libxml2 passes each attribute as five pointers: local name, prefix, namespace URI, value start
// and value end.
constexpr int kFieldsPerAttribute = 5;
constexpr qint64 kChunkSize = 256 * 1024;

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
    // The size is compared first, which keeps at() within range. For "xml:id" it is 3 + 1 + 2 = 6,
    // with the colon at index 3.
    return name.size() == prefixName.size() + 1 + localName.size() && name.startsWith(prefixName)
        && name.at(prefixName.size()) == ':' && name.endsWith(localName);
}

// The state of one parse, handed to libxml2's callbacks.
struct Session {
    VUKXMLEventParser::Delegate *delegate = nullptr;
    // Backs the name view of a prefixed element; the next prefixed element overwrites it.
    std::string qualifiedName;
};

void startElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *, int,
    const xmlChar **, int attributeCount, int, const xmlChar **attributes)
{
    auto *session = static_cast<Session *>(VUKSafeXmlParser::state(context));
    QByteArrayView name = viewOf(localName);
    if (prefix) {
        session->qualifiedName.assign(reinterpret_cast<const char *>(prefix));
        session->qualifiedName.append(1, ':').append(name.data(), std::size_t(name.size()));
        name = QByteArrayView(session->qualifiedName.data(), qsizetype(session->qualifiedName.size()));
    }
    session->delegate->parserDidStartElement(VUKXMLEventParser::ElementStart(name, attributes, attributeCount));
}

} // namespace

std::optional<QByteArrayView> VUKXMLEventParser::ElementStart::attributeValue(QByteArrayView name) const
{
    for (int index = 0; index < m_attributeCount; ++index) {
        // Attribute 2 starts at pointer 2 * 5 = 10.
        const xmlChar *const *attribute = m_attributes + std::ptrdiff_t(index) * kFieldsPerAttribute;
        if (!isNamed(name, attribute[1], attribute[0]))
            continue;
        // The value is not null-terminated, so its length comes from the end pointer.
        const std::string_view value(
            reinterpret_cast<const char *>(attribute[3]), std::size_t(attribute[4] - attribute[3]));
        // Without an '&' there is nothing to decode, and the view points straight into the
        // parser's buffer.
        if (value.find('&') == std::string_view::npos)
            return QByteArrayView(value.data(), qsizetype(value.size()));
        // The decoded text is stored in `m_decoded` so that the view outlives this call. The
        // container must not move its strings when it grows, or views handed out earlier would
        // dangle.
        const std::string &decoded = m_decoded.emplace_back(VUKSafeXmlParser::attributeValue(value));
        return QByteArrayView(decoded.data(), qsizetype(decoded.size()));
    }
    return std::nullopt;
}

QString VUKXMLEventParser::ElementStart::attribute(QByteArrayView name) const
{
    const std::optional<QByteArrayView> value = attributeValue(name);
    if (!value)
        return {};
    // An attribute that is present but empty gives a non-null string, so isNull() tells it from a
    // missing one.
    return value->isEmpty() ? QStringLiteral("") : QString::fromUtf8(*value);
}

bool VUKXMLEventParser::parseFile(const QString &path, Delegate &delegate)
{
    QFile file(path);
    if (!VUKRegularFile::open(file))
        return false;

    // Zeroed, so text, comments and element ends have no callback here.
    xmlSAXHandler callbacks{};
    callbacks.startElementNs = startElement;
    Session session;
    session.delegate = &delegate;
    VUKSafeXmlParser parser(callbacks, &session);
    std::vector<char> chunk(static_cast<std::size_t>(kChunkSize));
    for (;;) {
        const qint64 length = file.read(chunk.data(), kChunkSize);
        if (length < 0)
            return false;
        // The zero-length read is passed on too, as the end of the document: a 600 KiB file goes
        // in as 256, 256 and 88 KiB, then 0. A file cut off inside an element fails at that last
        // call. The delegate may already have received elements when false is returned.
        if (!parser.parse(chunk.data(), std::size_t(length), length == 0))
            return false;
        if (length == 0)
            return true;
    }
}
