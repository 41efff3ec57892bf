#pragma once

#include "VUKError.h"
#include "VUKWordList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What one dictionary file holds, read in one pass: its word list and, for a
// relation list, its pairs.
struct VUKDictionaryContents {
    // The root's "type" attribute is "rel" in any letter case.
    bool isRelationList = false;
    // Plain list: the text of every element inside the root, without the
    // white space and line breaks around it (the part of an element's text
    // after a child element ends is not read, and empty words are left out). Relation list: the non-empty texts of the
    // "A" elements, untrimmed.
    // Its index is not built yet.
    VUKWordList words;
    // The (A, B) texts of every "Rel" element in document order: its first
    // "A" child and the first "B" child after it, an element child of another
    // name starting the search for "A" again; one pair per "Rel". The pairs
    // end at the first "Dictionary" element whose "type" is not exactly "rel"
    // (so a root typed "REL" gives words but no pairs).
    QList<std::pair<QString, QString>> relationPairs;
};

// Reads dictionary files: XML whose root element is "Dictionary". Parsed by
// libxml2 without network access, without entity substitution and refusing
// a document type declaration, with bounded nesting. Text that is not
// well-formed UTF-8 (or the encoding it declares) is an error. Trailing NUL,
// white-space and block-cipher padding bytes after the root element, left by
// decryption without padding, are ignored; anything else after it is an
// error. A failure gives no contents at all: never a part of a word list.
class VUKDictionaryParser {
public:
    static const QString ErrorDomain;
    enum ErrorCode {
        ReadFailed = VUKFourCharCode("drd!"), // the file could not be read
        Malformed = VUKFourCharCode("dxml"), // not well-formed XML, or not in its encoding
        NotADictionary = VUKFourCharCode("droo"), // the root element is not "Dictionary"
        DocumentTypeRefused = VUKFourCharCode("ddtd"), // a document type declaration (entities) was refused
        TooLarge = VUKFourCharCode("dbig"), // larger or deeper than a dictionary can be
    };

    // Files larger than this are not read.
    static constexpr qsizetype MaximumFileSize = qsizetype(512) << 20;
    static constexpr int MaximumDepth = 64;

    static std::optional<VUKDictionaryContents> parseData(const QByteArray &data, VUKError *error = nullptr);
    static std::optional<VUKDictionaryContents> parseContentOfFile(const QString &path, VUKError *error = nullptr);
    // The whole file's bytes, or none (and an error).
    static std::optional<QByteArray> readFile(const QString &path, VUKError *error = nullptr);

    // The length of `data` without the trailing NUL, white-space and padding
    // bytes that decryption without padding leaves after the root element.
    static qsizetype lengthWithoutTrailingPadding(const QByteArray &data);
};
