#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// One date pattern in the Unicode (TR35) pattern language, the one that
// project configurations write ("MM-dd-yyyy", "dd MMMM, yyyy"), read the way
// the platform's date formatter reads text: the whole text must be used,
// month and weekday names and the day periods come from the locale (wide or
// abbreviated, any letter case), numbers that do not abut another number take
// as many digits as are there, and every field is checked against the
// calendar (no 31 April). Qt's own date formats are a different language
// ("dddd" is a weekday name there, a day of the month here).
//
// Letters understood: y (a year of exactly two digits under "yy" falls in the
// hundred years from the two-digit start), M and L (1-2: number, 3 or more:
// name), d (day of the month), E (weekday name, read and ignored), a (day
// period), h H k K (hours), m (minutes), s (seconds), S (fractions) and Z
// (offset as +HHMM). Other letters are not understood: such a pattern reads
// nothing. Text in single quotes is literal, '' is a quote.
class VUKDatePattern {
public:
    // None for an empty pattern or one with a letter not understood.
    static std::optional<VUKDatePattern> compile(const QString &pattern);

    // The date and time read, as UTC (a read offset is taken off); none when
    // the text does not read wholly. Fields not in the pattern default to
    // 1 January 1970, 00:00:00.
    std::optional<QDateTime> read(const QString &text, const QLocale &locale, QDate twoDigitStart) const;

    const QString &pattern() const { return m_pattern; }

    // The default start of two-digit years: 80 years before today.
    static QDate defaultTwoDigitStart();

private:
    struct Item {
        QChar letter; // null for literal text
        int count = 0;
        QString literal;
    };

    QString m_pattern;
    QList<Item> m_items;
};
