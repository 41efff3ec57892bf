// Trimming, searching, comparing and the strict number and boolean parsers.
#include "VUKStringExtensions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace VUKStringExtensions {

namespace {

bool isWhiteSpace(QChar c)
{
    // Unicode files tab under control characters, so the category test alone would miss it.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// What the strict parsers pass over: white space and line breaks.
bool isWhiteSpaceOrLineBreak(QChar c)
{
    // The code points 0x09 to 0x0D and 0x85 are control characters to Unicode, so no separator
    // category covers them and they are tested by value.
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x85 || c.category() == QChar::Separator_Space
        || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

// Narrows the half-open range from `begin` to `end` and copies once at the end. Both loops check
// the range before they index, so a text made up wholly of removable characters stops with an
// empty range instead of reading outside the string.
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
    // Consumes the white space before it tests, which is why it is not const; call it only once
    // the number has been taken.
    bool isAtEnd()
    {
        skipWhiteSpace();
        return m_pos == m_text.size();
    }
    bool atDigit(qsizetype offset = 0) const
    {
        const qsizetype at = m_pos + offset;
        // Only ASCII digits count, not those of other scripts, so the toLatin1() calls below lose
        // nothing and std::from_chars can read the result.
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
            // A sign without a digit, as in "-" or "+x", is given back, so a failed take leaves
            // the position just after the white space.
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
        // "5." and ".5" both arrive with `digits` set; a lone "." or "-." does not and is rewound.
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
                // An exponent mark without digits is not part of the number: "2e+" yields "2" and
                // leaves "e+" unread, which isAtEnd() then reports as trailing text.
                m_pos = exponent;
            }
        }
        return m_text.mid(start, m_pos - start).toLatin1();
    }

    QStringView rest() const { return QStringView(m_text).mid(m_pos); }

private:
    // Borrowed, not copied: the text must outlive the scanner and any view that rest() returned.
    const QString &m_text;
    qsizetype m_pos = 0;
};

// std::from_chars takes no leading "+".
std::string_view withoutPlus(const QByteArray &number)
{
    // The view points into `number`, so callers keep the byte array in a local variable for as
    // long as they parse.
    std::string_view view(number.constData(), static_cast<std::size_t>(number.size()));
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    return view;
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
    // A first character outside the 16-bit range takes two units; cutting between them would leave
    // toUpper() half a character that it cannot map.
    const qsizetype first = string.size() > 1 && string[0].isHighSurrogate() && string[1].isLowSurrogate() ? 2 : 1;
    return string.left(first).toUpper() + string.mid(first).toLower();
}

bool containsString(const QString &string, const QString &substring)
{
    return !substring.isEmpty() && string.contains(substring);
}

std::int64_t indexOfSubstring(const QString &string, const QString &substring, std::int64_t from)
{
    // QString::indexOf() counts a negative start from the end, so -1 would search only the last
    // character; clamping makes it search the whole text.
    from = std::max<std::int64_t>(from, 0);
    if (from >= string.size() || substring.isEmpty())
        return -1;
    return string.indexOf(substring, static_cast<qsizetype>(from));
}

std::int64_t indexOfCharacter(const QString &string, QChar character, std::int64_t from)
{
    return indexOfSubstring(string, QString(character), from);
}

bool equalsIgnoringCase(const QString &text, const QString &other)
{
    // QString::compare() treats null and empty as equal, so null has to be ruled out first.
    if (text.isNull() || other.isNull())
        return false;
    return text.size() == other.size() && text.compare(other, Qt::CaseInsensitive) == 0;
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
    // 9223372036854775807 is read; one more gives an out-of-range error, and `value` keeps what
    // the caller had in it.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    // Stored before the tail is checked: "12 kg" sets 12 and still answers false.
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
    // Converting a double beyond the float range is undefined, so the magnitude is tested before
    // the cast below; "1e39" fits a double but is refused here.
    if (error != std::errc() || end != text.data() + text.size()
        || std::fabs(parsed) > std::numeric_limits<float>::max())
        return false;
    // The detour through float drops the extra precision: "0.1" comes out as about
    // 0.100000001490116.
    value = static_cast<double>(static_cast<float>(parsed));
    return true;
}

bool tryParseBool(const QString &string, bool &value)
{
    Scanner scanner(string);
    scanner.skipWhiteSpace();
    const QStringView rest = scanner.rest();
    // Only the beginning is compared, so "TRUE1" also reads as true, while "1" and "yes" match
    // neither word and fail. A null text or one of white space alone leaves `rest` empty and
    // counts as true.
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

} // namespace VUKStringExtensions
