/*
 * Reads a date from loosely written text by offering it to a list of compiled patterns until one
 * accepts it. The text and the patterns go through the same separator replacement, so "March 05,
 * 1900" becomes "March/05,/1900" and fits "MMMM/dd,/yyyy". The constructor fills the list through
 * setDateFormat(), whose order of calls is the order of trying.
 */
#include "VUKDateFormatter.h"

namespace {

bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case u'.':
    case u'+':
    case u'*':
    case u'$':
    case u'#': return true;
    default: return c.isSpace();
    }
}

} // namespace

VUKDateFormatter::VUKDateFormatter() : m_locale(QStringLiteral("en_US"))
{
    for (const char *pattern : {"MM/dd/yyyy", "MM/dd/yy", "yyyy/MM/dd", "dd/MMM/yy", "M/d/yyyy", "M/d/yy",
             "dddd, MMMM dd, yyyy", "MMMM dd, yyyy", "dddd, dd MMMM, yyyy", "dd MMMM, yyyy"})
        setDateFormat(QString::fromLatin1(pattern));
}

QString VUKDateFormatter::normalizedSeparators(const QString &string)
{
    QString normalized = string;
    for (QChar &c : normalized) {
        if (isSeparator(c))
            c = u'/';
    }
    return normalized;
}

void VUKDateFormatter::setDateFormat(const QString &pattern)
{
    for (const Held &held : std::as_const(m_patterns)) {
        if (held.pattern == pattern)
            return;
    }
    // Letters are never separators, so normalising the whole pattern changes
    // only its literal text.
    std::optional<VUKDatePattern> reader = VUKDatePattern::compile(normalizedSeparators(pattern));
    if (reader)
        m_patterns.append(Held{pattern, std::move(*reader)});
}

QStringList VUKDateFormatter::dateFormats() const
{
    QStringList patterns;
    for (const Held &held : m_patterns)
        patterns.append(held.pattern);
    return patterns;
}

std::optional<QDateTime> VUKDateFormatter::dateFromString(const QString &string) const
{
    if (string.isEmpty())
        return std::nullopt;
    const QString text = normalizedSeparators(string);
    // Taken once per call, so the patterns tried share one start and the default moves on with the
    // current date.
    const QDate twoDigitStart = m_twoDigitStart.value_or(VUKDatePattern::defaultTwoDigitStart());
    // "1900/3/5" fails the first two patterns, month 1900 being out of range, and "yyyy/MM/dd"
    // then reads it.
    for (const Held &held : m_patterns) {
        if (std::optional<QDateTime> date = held.reader.read(text, m_locale, twoDigitStart))
            return date;
    }
    return std::nullopt;
}
