/*
 * Turns a path or a block of bytes into a libxml2 tree and hands out its root as an element
 * handle. A path is read whole and then takes the same route as bytes, so malformed input is
 * reported alike for both. The document owns the tree and frees it when destroyed, which leaves
 * handles taken from it dangling.
 */
#include "VUKDXMLDocument.h"

#include "VUKRegularFile.h"
#include "VUKSafeXmlParser.h"

#include <QFile>

#include <libxml/tree.h>

#include <string_view>

const QString VUKDXMLDocument::ErrorDomain = QStringLiteral("VUKDXMLDocumentErrorDomain");

std::unique_ptr<VUKDXMLDocument> VUKDXMLDocument::fromFile(const QString &path, VUKError *error)
{
    QFile file(path);
    QString reason;
    if (!VUKRegularFile::open(file, &reason)) {
        VUKSetError(error,
            VUKError::withDescription(
                ErrorDomain, ReadFailed, QStringLiteral("The file “%1” could not be read.").arg(path), reason));
        return nullptr;
    }
    return fromData(file.readAll(), error);
}

std::unique_ptr<VUKDXMLDocument> VUKDXMLDocument::fromData(const QByteArray &data, VUKError *error)
{
    xmlDocPtr document = VUKSafeXmlParser::readDocument(std::string_view(data.constData(), std::size_t(data.size())));
    if (!document) {
        VUKSetError(error,
            VUKError::withDescription(
                ErrorDomain, NotWellFormed, QStringLiteral("The document is not a well-formed XML document.")));
        return nullptr;
    }
    // make_unique needs a public constructor; the private Key keeps callers outside the class from
    // using it.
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
    // A tree without a root element gives a null handle.
    return VUKDXMLElement(xmlDocGetRootElement(m_document));
}
