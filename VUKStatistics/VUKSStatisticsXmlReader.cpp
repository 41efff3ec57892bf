/*
 * Turns the bytes of a statistics file into a VUKSStatistics record and reports why it could not.
 * The bytes go through the safe parser to a libxml2 tree, the root's name is checked, and then the
 * batch and the sessions are copied out, so nothing in the record points into the tree. Session
 * fields are not spelled out here: a shared element table says which child to read and which
 * setter takes it. Values pass through the public text helpers, which give an empty text for
 * whatever is absent.
 */
#include "VUKSStatisticsXmlReader.h"

#include "VUKSDateText.h"
#include "VUKSSessionElements.h"
#include "VUKSStatistics.h"
#include "VUKSStatisticsFile.h"

#include "VUKSafeXmlParser.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace {

struct DocumentDeleter {
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
struct XmlCharDeleter {
    void operator()(xmlChar *text) const { xmlFree(text); }
};
using XmlText = std::unique_ptr<xmlChar, XmlCharDeleter>;

// Both a null pointer and a null QString become the empty text, because a null QString means
// "unset" in the records.
QString fromXmlText(const xmlChar *text)
{
    if (!text)
        return QStringLiteral("");
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(text));
    return value.isNull() ? QStringLiteral("") : value;
}

// The node type is checked first, since text and comment nodes also sit among the children. The
// name is the local one, so a namespace prefix does not matter.
bool hasName(const xmlNode *node, const QByteArray &name)
{
    return node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char *>(node->name);
}

// Looks at direct children only and stops at the first match, so later duplicates are ignored.
const xmlNode *firstChildElement(const xmlNode *parent, const QByteArray &name)
{
    for (const xmlNode *child = parent->children; child; child = child->next) {
        if (hasName(child, name))
            return child;
    }
    return nullptr;
}

// Walks the table rather than the children, so the order of elements in the file does not matter.
// A missing element arrives as the empty text: a text field is then set to empty, a counter to 0,
// and the date stays unset.
std::shared_ptr<VUKSSession> sessionFromElement(const xmlNode *element)
{
    auto session = std::make_shared<VUKSSession>();
    for (const VUKSSessionElement &field : VUKSSessionElements::all()) {
        const QString value = VUKSStatisticsXmlReader::valueOfChildElement(element, QLatin1String(field.name));
        switch (field.kind) {
        case VUKSSessionElement::Kind::Text: (session.get()->*field.setText)(value); break;
        case VUKSSessionElement::Kind::Date:
            // A date that does not parse stays unset and so reads as the
            // current time.
            if (const auto date = VUKSDateText::parse(value))
                session->setLastDocDate(*date);
            break;
        case VUKSSessionElement::Kind::Counter:
            (session.get()->*field.setCounter)(VUKSStatisticsXmlReader::counterValue(value));
            break;
        }
    }
    return session;
}

// An empty parser message is taken to mean an empty document, in which case the line number is
// left out.
VUKError parseError(const std::string &message, int line)
{
    const QString reason = message.empty()
        ? QStringLiteral("The document is empty.")
        : QStringLiteral("Line %1: %2").arg(line).arg(QString::fromUtf8(message.data(), qsizetype(message.size())));
    return VUKError::withDescription(VUKSStatisticsFile::ErrorDomain, VUKSStatisticsFile::NotWellFormed,
        QStringLiteral("The statistics file is not well-formed XML."), reason);
}

} // namespace

std::unique_ptr<VUKSStatistics> VUKSStatisticsXmlReader::statistics(const QByteArray &document, VUKError *error)
{
    VUKSafeXmlParser::Failure failure = VUKSafeXmlParser::Failure::None;
    std::string message;
    int line = 0;
    // The view borrows the bytes of `document`, which outlive the call. The pointer owns the tree
    // and frees it on every return below.
    const std::unique_ptr<xmlDoc, DocumentDeleter> xml(VUKSafeXmlParser::readDocument(
        std::string_view(document.constData(), std::size_t(document.size())), &failure, &message, &line));
    // Tested before the null check, so that a refused document type gets its own error code
    // instead of the general "not well-formed" one.
    if (failure == VUKSafeXmlParser::Failure::DoctypeRefused) {
        VUKSetError(error,
            VUKError::withDescription(VUKSStatisticsFile::ErrorDomain, VUKSStatisticsFile::DocumentTypeRefused,
                QStringLiteral("The statistics file carries a document type declaration, which it never has.")));
        return nullptr;
    }
    if (!xml) {
        VUKSetError(error, parseError(message, line));
        return nullptr;
    }
    const xmlNode *root = xmlDocGetRootElement(xml.get());
    if (!root || !hasName(root, QByteArrayLiteral("Statistics"))) {
        VUKSetError(error,
            VUKError::withDescription(VUKSStatisticsFile::ErrorDomain, VUKSStatisticsFile::NotStatistics,
                QStringLiteral("The file is not a statistics file: its root element is \u201c%1\u201d.")
                    .arg(root ? fromXmlText(root->name) : QString())));
        return nullptr;
    }

    auto statistics = std::make_unique<VUKSStatistics>();
    auto batch = std::make_shared<VUKSBatch>();
    if (const xmlNode *batchElement = firstChildElement(root, QByteArrayLiteral("Batch"))) {
        // An absent attribute sets the empty text, while a missing "Batch" element leaves both
        // values unset. The record gets a batch object either way.
        batch->setBatchClass(attributeValue(batchElement, QStringLiteral("class")));
        batch->setName(attributeValue(batchElement, QStringLiteral("name")));
    }
    statistics->setBatch(batch);
    if (const xmlNode *list = firstChildElement(root, QByteArrayLiteral("SessionList"))) {
        // Sessions are appended in document order. White space between elements shows up as text
        // nodes, which the name check skips.
        for (const xmlNode *child = list->children; child; child = child->next) {
            if (hasName(child, QByteArrayLiteral("Session")))
                statistics->sessionList().append(sessionFromElement(child));
        }
    }
    return statistics;
}

QString VUKSStatisticsXmlReader::valueOfChildElement(const _xmlNode *element, const QString &name)
{
    if (!element)
        return QStringLiteral("");
    const xmlNode *child = firstChildElement(element, name.toUtf8());
    if (!child)
        return QStringLiteral("");
    // libxml2 returns a newly allocated string, with the text of nested elements joined in, which
    // the caller must free; `content` does that.
    const XmlText content(xmlNodeGetContent(child));
    return fromXmlText(content.get());
}

QString VUKSStatisticsXmlReader::attributeValue(const _xmlNode *element, const QString &name)
{
    if (!element || element->type != XML_ELEMENT_NODE)
        return QStringLiteral("");
    const QByteArray utf8Name = name.toUtf8();
    // The cast only fits a signature without const; the lookup leaves the element unchanged.
    const XmlText value(
        xmlGetNoNsProp(const_cast<xmlNode *>(element), reinterpret_cast<const xmlChar *>(utf8Name.constData())));
    return fromXmlText(value.get());
}

// For example "  -12x" gives -12, and "- 5" gives 0 because the blank after the sign ends the
// number.
qint64 VUKSStatisticsXmlReader::counterValue(const QString &text)
{
    qsizetype i = 0;
    const qsizetype length = text.size();
    auto isBlank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (i < length && isBlank(text.at(i).unicode()))
        ++i;
    bool negative = false;
    if (i < length && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Accumulate towards the sign so that the most negative value fits.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    bool clamped = false;
    for (; i < length; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        const int digit = c - u'0';
        if (clamped)
            continue;
        if (negative) {
            // Tests before multiplying, since signed overflow is undefined. With value
            // -922337203685477580, digit 8 passes and gives exactly the lowest value; digit 9
            // moves the bound to -922337203685477579, so the result is clamped.
            if (value < (lowest + digit) / 10) {
                value = lowest;
                clamped = true;
            } else {
                value = value * 10 - digit;
            }
        } else if (value > (highest - digit) / 10) {
            value = highest;
            clamped = true;
        } else {
            value = value * 10 + digit;
        }
    }
    return value;
}
