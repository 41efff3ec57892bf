#pragma once

#include "VUKDXMLElement.h"
#include "VUKError.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct _xmlDoc;

// A read-only XML document parsed with the same safeguards as the object-store
// reader (no network, no document type declaration, libxml2's size and depth
// limits), for the few places that look into a stored document without loading
// it into a context: walk it with VUKDXMLElement::nextTreeElement.
class VUKDXMLDocument {
    struct Key {
        explicit Key() = default;
    };

public:
    static const QString ErrorDomain;
    enum ErrorCode { ReadFailed = 1, NotWellFormed = 2 };

    // Null, with the reason in `error`, when the file cannot be read or is not
    // a well-formed document.
    static std::unique_ptr<VUKDXMLDocument> fromFile(const QString &path, VUKError *error = nullptr);
    static std::unique_ptr<VUKDXMLDocument> fromData(const QByteArray &data, VUKError *error = nullptr);

    VUKDXMLDocument(Key, _xmlDoc *document); // made by the factories only
    ~VUKDXMLDocument();
    VUKDXMLDocument(const VUKDXMLDocument &) = delete;
    VUKDXMLDocument &operator=(const VUKDXMLDocument &) = delete;

    VUKDXMLElement rootElement() const;

private:
    _xmlDoc *m_document;
};
