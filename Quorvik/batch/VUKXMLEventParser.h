#pragma once

#include <QByteArrayView>
#include <QString>

#include <list>
#include <optional>
#include <string>

// Reads an XML file as a stream of element starts, without building a tree:
// how the batch list counts a set's progress without loading its batch file.
// The file is parsed through VUKSafeXmlParser: no network access, no entity
// substitution, no document type declaration (a file holding one stops the
// parse there). Element and attribute names are handed on as written, prefix
// included; a file with namespace errors is refused as not well-formed.
class VUKXMLEventParser {
public:
    // One element start, valid only during the delegate's call. Names and
    // values are UTF-8; attribute values have their character and entity
    // references resolved.
    class ElementStart {
    public:
        // `attributes` holds libxml2's five pointers per attribute (local name,
        // prefix, namespace, value start, value end).
        ElementStart(QByteArrayView name, const unsigned char *const *attributes, int attributeCount)
            : m_name(name), m_attributes(attributes), m_attributeCount(attributeCount)
        {
        }

        QByteArrayView name() const { return m_name; }
        // The value of the attribute with this name; nothing when absent.
        std::optional<QByteArrayView> attributeValue(QByteArrayView name) const;
        // The same as text; a null text when absent.
        QString attribute(QByteArrayView name) const;

    private:
        QByteArrayView m_name;
        const unsigned char *const *m_attributes;
        int m_attributeCount;
        // Values that needed decoding, kept for as long as their views.
        mutable std::list<std::string> m_decoded;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void parserDidStartElement(const ElementStart &element) = 0;
    };

    // Parses the file, telling the delegate of each element start, up to the
    // end or the first error. True when the whole file was read and is a
    // well-formed document.
    static bool parseFile(const QString &path, Delegate &delegate);
};
