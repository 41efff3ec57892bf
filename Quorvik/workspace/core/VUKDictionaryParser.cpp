/*
 * Reads a dictionary, an XML document with a "Dictionary" root, into a word list and a list of
 * relation pairs. A file goes from readFile() to parseData(), which drops trailing padding and
 * runs a SAX parse whose callbacks share one Session. The callbacks build both lists in the same
 * pass but with separate flags and buffers, so a change to one reading need not touch the other.
 * Text arrives in pieces and becomes a word or half of a pair only at an element boundary. A
 * failed parse returns an error and none of the words read so far.
 */
#include "VUKDictionaryParser.h"

#include <QFile>

#include "VUKSafeXmlParser.h"

#include <string>
#include <string_view>

const QString VUKDictionaryParser::ErrorDomain = QStringLiteral("VUKDictionaryErrorDomain");

namespace {

// libxml2 passes each attribute as five pointers: local name, prefix, namespace URI, and the start
// and end of the value.
constexpr int kFieldsPerAttribute = 5;

// A string_view must not be built from a null pointer, so null becomes an empty view.
std::string_view viewOf(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A byte of a character outside ASCII, which may be white space of another kind.
bool isNonAscii(char c)
{
    return static_cast<unsigned char>(c) >= 0x80;
}

// A prefixed name such as "x:Rel" does not count as "Rel".
bool isNamed(const xmlChar *prefix, const xmlChar *localName, std::string_view name)
{
    return !prefix && viewOf(localName) == name;
}

// The state of one parse, found by the callbacks through the parser.
struct Session {
    VUKDictionaryContents contents;
    std::optional<VUKError> failure;
    // Number of open elements; the root is at depth 1.
    int depth = 0;

    // The word list.
    bool handlingRelationDict = false;
    // Set when an element other than "Dictionary" starts and cleared when any element ends, which
    // keeps the indentation between elements out of the word list.
    bool handlingString = false;
    bool handlingRoleA = false;
    std::string text;

    // The relation pairs.
    bool relationsStopped = false;
    int relDepth = 0; // depth of the "Rel" element being read; 0 outside one
    // Set once the current "Rel" has given its pair; later children are then ignored.
    bool pairDone = false;
    bool haveA = false;
    bool collectingA = false;
    bool collectingB = false;
    std::string aText;
    std::string bText;

    // Keeps the first error, which parseData() hands to its caller when the parser reports that it
    // was stopped.
    void stop(void *context, VUKError error)
    {
        if (!failure)
            failure = std::move(error);
        VUKSafeXmlParser::stop(context);
    }

    // Ends a run of text at an element boundary.
    void flushWord()
    {
        if (text.empty())
            return;
        // Words of a relation dictionary are kept exactly as written, surrounding white space
        // included.
        if (handlingRelationDict) {
            contents.words.append(text);
        } else {
            // Line breaks around a word are white space too: a word spread
            // over lines in an indented file is still the word.
            std::string_view word(text);
            while (!word.empty() && isAsciiSpace(word.front()))
                word.remove_prefix(1);
            while (!word.empty() && isAsciiSpace(word.back()))
                word.remove_suffix(1);
            // Only a word with a non-ASCII byte at either edge needs the slower conversion, which
            // finds white space such as a no-break space (bytes C2 A0 in UTF-8). A word like
            // "élan" takes this way too and comes out unchanged, while "cat" is appended straight
            // from its bytes.
            if (!word.empty() && (isNonAscii(word.front()) || isNonAscii(word.back()))) {
                const QString trimmed = QString::fromUtf8(word.data(), qsizetype(word.size())).trimmed();
                if (!trimmed.isEmpty())
                    contents.words.append(trimmed);
            } else if (!word.empty()) {
                contents.words.append(word);
            }
        }
        text.clear();
    }
};

// The cast holds because parseData() gives the parser a Session as its state.
Session &sessionOf(void *context)
{
    return *static_cast<Session *>(VUKSafeXmlParser::state(context));
}

VUKError makeError(VUKDictionaryParser::ErrorCode code, const QString &description)
{
    return VUKError::withDescription(VUKDictionaryParser::ErrorDomain, code, description);
}

// The value is not null-terminated, so its length comes from the start and end pointers. A missing
// attribute gives an empty string, which makes a "Dictionary" without a type a plain word list.
QString attributeValue(const xmlChar **attributes, int count, std::string_view name)
{
    for (int index = 0; index < count; ++index) {
        const xmlChar **attribute = attributes + std::ptrdiff_t(index) * kFieldsPerAttribute;
        if (isNamed(attribute[1], attribute[0], name)) {
            const auto *start = reinterpret_cast<const char *>(attribute[3]);
            const std::string value = VUKSafeXmlParser::attributeValue(
                std::string_view(start, std::size_t(reinterpret_cast<const char *>(attribute[4]) - start)));
            return QString::fromUtf8(value.data(), qsizetype(value.size()));
        }
    }
    return {};
}

void startElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *, int,
    const xmlChar **, int attributeCount, int, const xmlChar **attributes)
{
    Session &session = sessionOf(context);
    ++session.depth;
    const bool isDictionary = isNamed(prefix, localName, "Dictionary");
    // Only the root is checked; a "Dictionary" may also stand deeper and then sets the mode anew.
    if (session.depth == 1 && !isDictionary) {
        session.stop(context,
            makeError(VUKDictionaryParser::NotADictionary,
                QStringLiteral(
                    "The file is not a dictionary: its root element is \u201c%1\u201d, not \u201cDictionary\u201d.")
                    .arg(QString::fromUtf8(viewOf(localName).data(), qsizetype(viewOf(localName).size())))));
        return;
    }

    // Must come before the flags change, since the pending text belongs to the mode that was in
    // force when it was read.
    session.flushWord();
    if (isDictionary) {
        const QString type = attributeValue(attributes, attributeCount, "type");
        session.handlingRelationDict = type.compare(u"rel", Qt::CaseInsensitive) == 0;
        if (session.depth == 1)
            session.contents.isRelationList = session.handlingRelationDict;
        // This comparison is case-sensitive, unlike the one for the word list: type "REL" takes
        // its words from the "A" elements but gives no pairs. The flag is not cleared again during
        // the parse.
        if (type != u"rel")
            session.relationsStopped = true;
    } else {
        session.handlingString = true;
        // Any other element starting inside an "A" ends the collecting of words there:
        // "<A>x<i>y</i>z</A>" gives only the word "x".
        session.handlingRoleA = session.handlingRelationDict && isNamed(prefix, localName, "A");
    }

    if (session.relationsStopped)
        return;
    if (session.relDepth == 0) {
        if (isNamed(prefix, localName, "Rel")) {
            session.relDepth = session.depth;
            // What an earlier "Rel" left behind must not count for this one.
            session.pairDone = session.haveA = false;
        }
    } else if (session.depth == session.relDepth + 1 && !session.pairDone) {
        // Only direct children of "Rel" take part. The first "A" is kept when a second follows it,
        // so "A" hot, "A" warm, "B" cold gives the pair hot and cold.
        if (isNamed(prefix, localName, "A")) {
            if (!session.haveA) {
                session.collectingA = true;
                session.aText.clear();
            }
        } else if (isNamed(prefix, localName, "B")) {
            // A "B" with no "A" before it is passed over.
            if (session.haveA) {
                session.collectingB = true;
                session.bText.clear();
            }
        } else {
            // Any other child between the two breaks the pair, and a new "A" has to come before a
            // "B" counts.
            session.haveA = false;
        }
    }
}

void endElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *)
{
    Session &session = sessionOf(context);
    // The word is taken before the flags below are cleared, and its mode is still that of the
    // element's content.
    session.flushWord();
    session.handlingString = false;
    if (session.handlingRelationDict && isNamed(prefix, localName, "A"))
        session.handlingRoleA = false;

    // The depth still includes the element that is ending, so this matches a direct child of
    // "Rel". An empty "A" or "B" counts as well and gives an empty string.
    if (session.relDepth != 0 && session.depth == session.relDepth + 1) {
        if (session.collectingA) {
            session.collectingA = false;
            session.haveA = true;
        } else if (session.collectingB) {
            session.collectingB = false;
            session.pairDone = true;
            session.contents.relationPairs.append(
                {QString::fromUtf8(session.aText.data(), qsizetype(session.aText.size())),
                    QString::fromUtf8(session.bText.data(), qsizetype(session.bText.size()))});
        }
    }
    // Outside a "Rel" this cannot match, because the depth is at least 1 while an element ends.
    if (session.depth == session.relDepth)
        session.relDepth = 0;
    --session.depth;
}

// The characters are not null-terminated and one text may come in several calls, so the buffers
// append by length. The pair buffers also take text from elements nested in "A" or "B", which the
// word list leaves out.
void characters(void *context, const xmlChar *chars, int length)
{
    Session &session = sessionOf(context);
    const auto *data = reinterpret_cast<const char *>(chars);
    if (session.handlingRelationDict ? session.handlingRoleA : session.handlingString)
        session.text.append(data, std::size_t(length));
    if (session.collectingA)
        session.aText.append(data, std::size_t(length));
    if (session.collectingB)
        session.bText.append(data, std::size_t(length));
}

bool isPadding(char c)
{
    return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// Strips zero bytes and white space, then one run of block-cipher padding, then zero bytes and
// white space again, since the padding may hide a line break. A document ending in a line feed and
// three bytes of value 3 loses the three bytes first and the line feed after them.
qsizetype VUKDictionaryParser::lengthWithoutTrailingPadding(const QByteArray &data)
{
    qsizetype length = data.size();
    while (length > 0 && isPadding(data.at(length - 1)))
        --length;
    // Block-cipher padding: n bytes of the value n, 1 to 16.
    if (length > 0) {
        const auto n = static_cast<unsigned char>(data.at(length - 1));
        // The comparison with the length keeps the loop below inside the data. The values 9, 10
        // and 13 are a tab, a line feed and a carriage return, so padding made of them is already
        // gone here.
        if (n >= 1 && n <= 16 && n <= length) {
            bool padded = true;
            // All of the last n bytes must have the value n; otherwise nothing is taken off in
            // this step.
            for (qsizetype i = length - n; i < length && padded; ++i)
                padded = static_cast<unsigned char>(data.at(i)) == n;
            if (padded)
                length -= n;
        }
    }
    while (length > 0 && isPadding(data.at(length - 1)))
        --length;
    return length;
}

std::optional<VUKDictionaryContents> VUKDictionaryParser::parseData(const QByteArray &data, VUKError *error)
{
    if (data.size() > MaximumFileSize) {
        VUKSetError(error,
            makeError(TooLarge, QStringLiteral("The dictionary is larger than %1 MB.").arg(MaximumFileSize >> 20)));
        return std::nullopt;
    }
    const qsizetype length = lengthWithoutTrailingPadding(data);
    if (length == 0) {
        VUKSetError(error, makeError(Malformed, QStringLiteral("The dictionary is empty.")));
        return std::nullopt;
    }
    xmlSAXHandler callbacks{};
    callbacks.startElementNs = startElement;
    callbacks.endElementNs = endElement;
    callbacks.characters = characters;
    // Text in CDATA sections is collected like ordinary text.
    callbacks.cdataBlock = characters;

    // Declared before the parser, which holds a pointer to it, so that it outlives the parser.
    Session session;
    // The words take less room than the file: no growing as they come.
    session.contents.words.reserve(length);
    VUKSafeXmlParser parser(callbacks, &session, VUKSafeXmlParser::Options{MaximumDepth, false});
    parser.parseAll(std::string_view(data.constData(), std::size_t(length)));
    switch (parser.failure()) {
    // The move is needed because a member of a local variable would otherwise be copied.
    case VUKSafeXmlParser::Failure::None: return std::move(session.contents);
    case VUKSafeXmlParser::Failure::Stopped:
        VUKSetError(
            error, session.failure.value_or(makeError(Malformed, QStringLiteral("The dictionary was not read."))));
        break;
    case VUKSafeXmlParser::Failure::DoctypeRefused:
        VUKSetError(error,
            makeError(DocumentTypeRefused,
                QStringLiteral(
                    "The dictionary declares a document type, which could bring entities; it is not read.")));
        break;
    case VUKSafeXmlParser::Failure::TooDeep:
        VUKSetError(error,
            makeError(TooLarge, QStringLiteral("The dictionary nests elements more than %1 deep.").arg(MaximumDepth)));
        break;
    case VUKSafeXmlParser::Failure::TooManyAttributes:
        VUKSetError(
            error, makeError(Malformed, QStringLiteral("An element of the dictionary has too many attributes.")));
        break;
    case VUKSafeXmlParser::Failure::NotWellFormed:
        VUKSetError(error,
            makeError(Malformed,
                QStringLiteral("The dictionary is not well-formed XML (line %1): %2")
                    .arg(parser.errorLine())
                    .arg(QString::fromStdString(parser.errorMessage()))));
        break;
    }
    return std::nullopt;
}

std::optional<QByteArray> VUKDictionaryParser::readFile(const QString &path, VUKError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        VUKSetError(error,
            makeError(ReadFailed,
                QStringLiteral("The dictionary \u201c%1\u201d cannot be read: %2").arg(path, file.errorString()))
                .setUserInfoValue(VUKError::FilePathKey, path));
        return std::nullopt;
    }
    // Checked before reading, so that a file over the limit is not loaded into memory.
    if (file.size() > MaximumFileSize) {
        VUKSetError(error,
            makeError(TooLarge,
                QStringLiteral("The dictionary \u201c%1\u201d is larger than %2 MB.")
                    .arg(path)
                    .arg(MaximumFileSize >> 20))
                .setUserInfoValue(VUKError::FilePathKey, path));
        return std::nullopt;
    }
    QByteArray data = file.readAll();
    // readAll() returns what it got even when reading fails partway, so the error state has to be
    // asked for separately.
    if (file.error() != QFileDevice::NoError) {
        VUKSetError(error,
            makeError(ReadFailed,
                QStringLiteral("The dictionary \u201c%1\u201d cannot be read: %2").arg(path, file.errorString()))
                .setUserInfoValue(VUKError::FilePathKey, path));
        return std::nullopt;
    }
    return data;
}

std::optional<VUKDictionaryContents> VUKDictionaryParser::parseContentOfFile(const QString &path, VUKError *error)
{
    const std::optional<QByteArray> data = readFile(path, error);
    if (!data)
        return std::nullopt;
    // parseData() does not know the path, so its error is caught here and the path added; the
    // errors of readFile() already carry it.
    VUKError parseError;
    std::optional<VUKDictionaryContents> contents = parseData(*data, &parseError);
    if (!contents)
        VUKSetError(error, parseError.setUserInfoValue(VUKError::FilePathKey, path));
    return contents;
}
