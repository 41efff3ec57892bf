/*
 * Turns the text of a strings table into a hash in one pass from left to right. parse() asks the
 * Parser for one entry after another until only space and comments remain, and the parser's steps
 * all advance the same position and line counter. A step that fails answers false straight up,
 * without going back, so the counter still shows the line where reading stopped, and the entries
 * gathered so far are dropped.
 */
#include "VUKStringsTable.h"

#include <QFile>

namespace {

class Parser {
public:
    // Keeps a reference, so the text must outlive the parser.
    explicit Parser(const QString &text) : m_text(text) { }

    int line() const { return m_line; }

    bool atEnd()
    {
        skipSpaceAndComments();
        return m_pos >= m_text.size();
    }

    // One `key = value;` (or a bare `key;`, meaning the value is the key).
    bool entry(QString &key, QString &value)
    {
        if (!token(key))
            return false;
        skipSpaceAndComments();
        if (peek() == u';') {
            ++m_pos;
            value = key;
            return true;
        }
        if (peek() != u'=')
            return false;
        ++m_pos;
        skipSpaceAndComments();
        if (!token(value))
            return false;
        skipSpaceAndComments();
        if (peek() != u';')
            return false;
        ++m_pos;
        return true;
    }

private:
    // Past the end this answers a null character, which matches no quote or separator, so the
    // callers need no bounds check.
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }

    void skipSpaceAndComments()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == u'\n') {
                ++m_line;
                ++m_pos;
            } else if (c.isSpace() || c == QChar(0xfeff)) {
                ++m_pos;
            } else if (c == u'/' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'*') {
                const qsizetype end = m_text.indexOf(QStringLiteral("*/"), m_pos + 2);
                const qsizetype stop = end < 0 ? m_text.size() : end + 2;
                m_line += static_cast<int>(QStringView(m_text).mid(m_pos, stop - m_pos).count(u'\n'));
                m_pos = stop;
            } else if (c == u'/' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'/') {
                const qsizetype end = m_text.indexOf(u'\n', m_pos);
                // Stops on the line break, not behind it, so that the loop counts it.
                m_pos = end < 0 ? m_text.size() : end;
            } else {
                return;
            }
        }
    }

    static bool isBareCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'-'; }

    bool token(QString &out)
    {
        out.clear();
        if (peek() == u'"')
            return quoted(out);
        while (m_pos < m_text.size() && isBareCharacter(m_text.at(m_pos)))
            out.append(m_text.at(m_pos++));
        // Having taken no character is the failure: this is how a missing key or value shows.
        return !out.isEmpty();
    }

    bool quoted(QString &out)
    {
        ++m_pos; // opening quote
        out = QStringLiteral(""); // "" is an empty text, never a null one
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c == u'"')
                return true;
            if (c == u'\n')
                ++m_line;
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            if (m_pos >= m_text.size())
                return false;
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case u'n': out.append(u'\n'); break;
            case u't': out.append(u'\t'); break;
            case u'r': out.append(u'\r'); break;
            case u'u':
            case u'U': {
                if (m_pos + 4 > m_text.size())
                    return false;
                bool ok = false;
                const uint code = QStringView(m_text).mid(m_pos, 4).toUInt(&ok, 16);
                if (!ok)
                    return false;
                out.append(QChar(static_cast<char16_t>(code)));
                m_pos += 4;
                break;
            }
            default: out.append(e); // \" \\ \' and any other escaped character stand for themselves
            }
        }
        return false; // unterminated
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

std::optional<VUKStringsTable> VUKStringsTable::parse(const QString &text, int *errorLine)
{
    VUKStringsTable table;
    Parser parser(text);
    while (!parser.atEnd()) {
        QString key;
        QString value;
        if (!parser.entry(key, value)) {
            if (errorLine)
                *errorLine = parser.line();
            return std::nullopt;
        }
        // A key that comes twice keeps its last value.
        table.m_entries.insert(key, value);
    }
    return table;
}

std::optional<VUKStringsTable> VUKStringsTable::fromFile(const QString &path, int *errorLine)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorLine)
            *errorLine = 0;
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), errorLine);
}
