#include "VUKStringExtensions.h"

#include "VUKBundle.h"
#include "VUKFPreferences.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <unicode/uloc.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace VUKStringExtensions {

namespace {

bool isWhiteSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// What the strict parsers pass over: white space and line breaks.
bool isWhiteSpaceOrLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x85 || c.category() == QChar::Separator_Space
        || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

template<typename Predicate> QString trimmed(const QString &string, bool atStart, Predicate remove)
{
    qsizetype begin = 0;
    qsizetype end = string.size();
    while (atStart && begin < end && remove(string[begin]))
        ++begin;
    while (end > begin && remove(string[end - 1]))
        --end;
    return string.isNull() ? QString() : string.mid(begin, end - begin);
}

// A reading position over a text, as the strict parsers walk it.
class Scanner {
public:
    explicit Scanner(const QString &text) : m_text(text) { }

    void skipWhiteSpace()
    {
        while (m_pos < m_text.size() && isWhiteSpaceOrLineBreak(m_text[m_pos]))
            ++m_pos;
    }
    bool isAtEnd()
    {
        skipWhiteSpace();
        return m_pos == m_text.size();
    }
    bool atDigit(qsizetype offset = 0) const
    {
        const qsizetype at = m_pos + offset;
        return at < m_text.size() && m_text[at] >= u'0' && m_text[at] <= u'9';
    }
    bool at(char16_t c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }
    bool atSign() const { return at(u'+') || at(u'-'); }

    // The ASCII text of [sign] digits, or nothing.
    QByteArray takeInteger()
    {
        skipWhiteSpace();
        const qsizetype start = m_pos;
        if (atSign())
            ++m_pos;
        if (!atDigit()) {
            m_pos = start;
            return {};
        }
        while (atDigit())
            ++m_pos;
        return m_text.mid(start, m_pos - start).toLatin1();
    }

    // The ASCII text of [sign] digits [. digits] [e [sign] digits] with at least
    // one digit before the exponent, or nothing.
    QByteArray takeReal()
    {
        skipWhiteSpace();
        const qsizetype start = m_pos;
        if (atSign())
            ++m_pos;
        bool digits = false;
        while (atDigit()) {
            ++m_pos;
            digits = true;
        }
        if (at(u'.')) {
            ++m_pos;
            while (atDigit()) {
                ++m_pos;
                digits = true;
            }
        }
        if (!digits) {
            m_pos = start;
            return {};
        }
        if (at(u'e') || at(u'E')) {
            const qsizetype exponent = m_pos;
            ++m_pos;
            if (atSign())
                ++m_pos;
            if (atDigit()) {
                while (atDigit())
                    ++m_pos;
            } else {
                m_pos = exponent;
            }
        }
        return m_text.mid(start, m_pos - start).toLatin1();
    }

    QStringView rest() const { return QStringView(m_text).mid(m_pos); }

private:
    const QString &m_text;
    qsizetype m_pos = 0;
};

// std::from_chars takes no leading "+".
std::string_view withoutPlus(const QByteArray &number)
{
    std::string_view view(number.constData(), static_cast<std::size_t>(number.size()));
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    return view;
}

QString applicationText(const QString &key)
{
    return VUKBundle::mainBundle().localizedString(key, QString(), VUKBundle::MissingKey::Key);
}

std::weak_ordering compareIgnoringCase(const QString &a, const QString &b)
{
    const int result = QString::compare(a, b, Qt::CaseInsensitive);
    return result < 0 ? std::weak_ordering::less
                      : (result > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

// The name of a locale identifier in the current locale, through ICU.
QString localeDisplayName(const QString &code)
{
    UErrorCode status = U_ZERO_ERROR;
    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    uloc_canonicalize(code.toUtf8().constData(), canonical, ULOC_FULLNAME_CAPACITY, &status);
    if (U_FAILURE(status))
        return code;
    UChar name[256] = {};
    status = U_ZERO_ERROR;
    const int32_t length
        = uloc_getDisplayName(canonical, QLocale().name().toUtf8().constData(), name, std::size(name), &status);
    if (U_FAILURE(status) || length <= 0)
        return code;
    return QString(reinterpret_cast<const QChar *>(name), std::min<int32_t>(length, std::size(name)));
}

QString languageDisplayName(const QString &code)
{
    if (code.compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0)
        return applicationText(QStringLiteral("OtherLanguage"));
    if (VUKFPreferences::langList().contains(code))
        return localeDisplayName(code);
    return applicationText(QStringLiteral("UnknownLanguage"));
}

QString locationDisplayName(const QString &codes, const QMap<QString, QString> &locations)
{
    const QStringList parts = codes.split(u';');
    if (parts.size() == 1)
        return locations.value(codes, applicationText(QStringLiteral("UnknownLocation")));
    QString name = applicationText(QStringLiteral("Location_Multiple")) + QStringLiteral(" - ");
    for (const QString &code : parts)
        name += locations.value(code);
    return name;
}

struct RomanLetter {
    char16_t letter;
    std::int64_t value;
};
constexpr RomanLetter romanLetters[]
    = {{u'M', 1000}, {u'D', 500}, {u'C', 100}, {u'L', 50}, {u'X', 10}, {u'V', 5}, {u'I', 1}};

std::int64_t romanLetterValue(QChar c)
{
    const char16_t upper = c.toUpper().unicode();
    for (const RomanLetter &letter : romanLetters) {
        if (letter.letter == upper)
            return letter.value;
    }
    return 0;
}

} // namespace

QString trim(const QString &string)
{
    return trimmed(string, true, isWhiteSpace);
}

QString trim(const QString &string, const QString &characters)
{
    return trimmed(string, true, [&](QChar c) { return characters.contains(c); });
}

QString trimEnd(const QString &string)
{
    return trimmed(string, false, isWhiteSpace);
}

QString trimEnd(const QString &string, const QString &characters)
{
    return trimmed(string, false, [&](QChar c) { return characters.contains(c); });
}

QString properString(const QString &string)
{
    if (string.isEmpty())
        return string.isNull() ? QString() : QString(QLatin1String(""));
    const qsizetype first = string.size() > 1 && string[0].isHighSurrogate() && string[1].isLowSurrogate() ? 2 : 1;
    return string.left(first).toUpper() + string.mid(first).toLower();
}

bool containsString(const QString &string, const QString &substring)
{
    return !substring.isEmpty() && string.contains(substring);
}

std::int64_t indexOfSubstring(const QString &string, const QString &substring, std::int64_t from)
{
    from = std::max<std::int64_t>(from, 0);
    if (from >= string.size() || substring.isEmpty())
        return -1;
    return string.indexOf(substring, static_cast<qsizetype>(from));
}

std::int64_t indexOfCharacter(const QString &string, QChar character, std::int64_t from)
{
    return indexOfSubstring(string, QString(character), from);
}

QString stringByRemovingInvalidXML(const QString &string)
{
    if (string.isNull())
        return {};
    QString kept;
    kept.reserve(string.size());
    const qsizetype size = string.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = string[i].unicode();
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 < size && string[i + 1].isLowSurrogate()) {
                kept.append(string[i]);
                kept.append(string[++i]);
            }
            continue;
        }
        const bool allowed
            = u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            kept.append(string[i]);
    }
    return kept;
}

QString stringByEscapingXMLEntities(const QString &string)
{
    if (string.isNull())
        return {};
    QString escaped;
    escaped.reserve(string.size());
    for (const QChar c : string) {
        switch (c.unicode()) {
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        case u'"': escaped += QLatin1String("&quot;"); break;
        case u'\'': escaped += QLatin1String("&apos;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

namespace {

int digitValue(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (hex && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The character a reference names ("amp", "#38", "#x26"), or none.
std::optional<char32_t> referencedCharacter(QStringView name)
{
    static const std::pair<QLatin1String, char32_t> entities[]
        = {{QLatin1String("amp"), U'&'}, {QLatin1String("lt"), U'<'}, {QLatin1String("gt"), U'>'},
            {QLatin1String("quot"), U'"'}, {QLatin1String("apos"), U'\''}};
    for (const auto &[entity, character] : entities) {
        if (name == entity)
            return character;
    }
    if (name.size() < 2 || name[0] != u'#')
        return std::nullopt;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const QStringView digits = name.mid(hex ? 2 : 1);
    if (digits.isEmpty())
        return std::nullopt;
    char32_t value = 0;
    for (const QChar c : digits) {
        const int digit = digitValue(c, hex);
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}

} // namespace

QString stringByUnescapingXMLEntities(const QString &string)
{
    if (string.isNull())
        return {};
    QString unescaped;
    unescaped.reserve(string.size());
    const qsizetype size = string.size();
    // The first ';' after the current '&', kept from one '&' to the next so
    // that a text of many '&' and few ';' is read once, not once per '&'.
    qsizetype nextSemicolon = 0;
    qsizetype i = 0;
    while (i < size) {
        if (string[i] == u'&' && nextSemicolon >= 0 && nextSemicolon <= i)
            nextSemicolon = string.indexOf(u';', i + 1);
        const qsizetype semicolon = string[i] == u'&' ? nextSemicolon : -1;
        const std::optional<char32_t> character
            = semicolon > i ? referencedCharacter(QStringView(string).mid(i + 1, semicolon - i - 1)) : std::nullopt;
        if (character) {
            unescaped += QString::fromUcs4(&*character, 1);
            i = semicolon + 1;
        } else {
            unescaped += string[i++];
        }
    }
    return unescaped;
}

QString attributedStringFromHTMLString(const QString &html)
{
    if (html.isNull() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    QTextDocument document;
    document.setHtml(stringByUnescapingXMLEntities(html));
    const QFont systemFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto run = block.begin(); !run.atEnd(); ++run) {
            const QTextFragment fragment = run.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            const bool bold = format.fontWeight() >= QFont::Bold;
            QFont font = systemFont;
            font.setBold(bold);
            format.setFont(font, QTextCharFormat::FontPropertiesAll);
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    document.setDefaultFont(systemFont);
    return document.toHtml();
}

bool tryParseInteger(const QString &string, std::int64_t &value)
{
    Scanner scanner(string);
    const QByteArray number = scanner.takeInteger();
    if (number.isEmpty())
        return false;
    std::int64_t parsed = 0;
    const std::string_view text = withoutPlus(number);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return scanner.isAtEnd();
}

bool tryParseLongLong(const QString &string, std::int64_t &value)
{
    return tryParseInteger(string, value);
}

bool tryParseFloat(const QString &string, double &value)
{
    Scanner scanner(string);
    const QByteArray number = scanner.takeReal();
    if (number.isEmpty() || !scanner.isAtEnd())
        return false;
    double parsed = 0;
    const std::string_view text = withoutPlus(number);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()
        || std::fabs(parsed) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<double>(static_cast<float>(parsed));
    return true;
}

bool tryParseBool(const QString &string, bool &value)
{
    Scanner scanner(string);
    scanner.skipWhiteSpace();
    const QStringView rest = scanner.rest();
    if (rest.isEmpty() || rest.startsWith(QLatin1String("true"), Qt::CaseInsensitive)) {
        value = true;
        return true;
    }
    if (rest.startsWith(QLatin1String("false"), Qt::CaseInsensitive)) {
        value = false;
        return true;
    }
    return false;
}

QString romanNumeralFromInteger(std::uint64_t number)
{
    if (number == 0 || number > 5000)
        return QString(QLatin1String(""));
    QString numeral;
    std::uint64_t rest = number;
    for (const RomanLetter &letter : romanLetters) {
        for (; rest >= static_cast<std::uint64_t>(letter.value); rest -= static_cast<std::uint64_t>(letter.value))
            numeral += QChar(letter.letter);
    }
    const std::pair<QLatin1String, QLatin1String> shortenings[]
        = {{QLatin1String("IIII"), QLatin1String("IV")}, {QLatin1String("VIV"), QLatin1String("IX")},
            {QLatin1String("XXXX"), QLatin1String("XL")}, {QLatin1String("LXL"), QLatin1String("XC")},
            {QLatin1String("CCCC"), QLatin1String("CD")}, {QLatin1String("DCD"), QLatin1String("CM")}};
    for (const auto &[from, to] : shortenings)
        numeral.replace(from, to);
    return numeral;
}

std::int64_t romanNumeralIntegerValue(const QString &string)
{
    // Written with subtraction where a smaller letter stands before a larger
    // one, then accepted only in the one form that romanNumeralFromInteger()
    // gives that value, so "IIII", "IC" or "MMMMMM" are no numerals.
    std::int64_t total = 0;
    const qsizetype size = string.size();
    for (qsizetype i = 0; i < size; ++i) {
        const std::int64_t letter = romanLetterValue(string[i]);
        if (letter == 0)
            return -1;
        const std::int64_t next = i + 1 < size ? romanLetterValue(string[i + 1]) : 0;
        total += next > letter ? -letter : letter;
        if (total > 5000)
            return -1;
    }
    if (total <= 0 || romanNumeralFromInteger(static_cast<std::uint64_t>(total)) != string.toUpper())
        return -1;
    return total;
}

std::weak_ordering languageLocalizedCompare(const QString &code, const QString &other)
{
    return compareIgnoringCase(languageDisplayName(code), languageDisplayName(other));
}

std::weak_ordering locationLocalizedCompare(const QString &codes, const QString &other)
{
    const QMap<QString, QString> locations = VUKFPreferences::locationDictinary();
    return compareIgnoringCase(locationDisplayName(codes, locations), locationDisplayName(other, locations));
}

} // namespace VUKStringExtensions
