#pragma once

#include <QString>

// Text ready to stand in an XML 1.0 document. Names and values reach the
// statistics file from the service and from user input; a control character
// among them would make the whole file unreadable to any XML parser, so the
// characters XML 1.0 forbids are dropped rather than written.
class VUKSXmlText {
public:
    // `text` without the characters XML 1.0 does not allow (control
    // characters other than tab, line feed and carriage return, unpaired
    // surrogates, U+FFFE and U+FFFF).
    static QString withoutForbiddenCharacters(const QString &text);

    // Element content: markup characters escaped, a carriage return as a
    // character reference so that it survives line-end normalisation.
    static QString escapedText(const QString &text);

    // A double-quoted attribute value: as above, plus the quotation mark, and
    // tab and line feed as references so that they survive attribute-value
    // normalisation.
    static QString escapedAttribute(const QString &text);

private:
    static QString escaped(const QString &text, bool attribute);
};
