#pragma once

#include "VUKError.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct _xmlNode;
class VUKSStatistics;

// Reads the text of a statistics file back into a record. The document is
// parsed by libxml2 without network access, entity substitution or document
// type; only the first "Batch" and the first "SessionList" under the root are
// looked at, and elements or attributes the reader does not know are ignored.
class VUKSStatisticsXmlReader {
public:
    // The record `document` holds, or null with `error` set when the text is
    // not well-formed XML, carries a document type, or its root is not
    // "Statistics".
    static std::unique_ptr<VUKSStatistics> statistics(const QByteArray &document, VUKError *error = nullptr);

    // The text of the first child element of `element` named `name`, or the
    // empty text when there is none.
    static QString valueOfChildElement(const _xmlNode *element, const QString &name);

    // The value of the attribute `name` of `element`, or the empty text when
    // it is absent.
    static QString attributeValue(const _xmlNode *element, const QString &name);

    // A counter's text as a signed 64-bit number: leading white space skipped,
    // an optional sign, then decimal digits up to the first other character.
    // A text that does not begin with a number gives 0; a value beyond the
    // 64-bit range is clamped to its limit.
    static qint64 counterValue(const QString &text);
};
