#pragma once

#include "VUKDatePattern.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// Reads a date by trying several patterns in turn, the first that reads the
// text winning. Before trying them, every "-", ".", "+", "*", "$", "#" and
// white-space character of the text becomes "/", so that 3-5-1900, 3.5.1900
// and 3 5 1900 read alike; the literal text of the patterns is treated the
// same way, so the patterns written with spaces and commas ("MMMM dd, yyyy")
// still read "March 05, 1900".
//
// A new reader holds, in this order: "MM/dd/yyyy", "MM/dd/yy", "yyyy/MM/dd",
// "dd/MMM/yy", "M/d/yyyy", "M/d/yy", "dddd, MMMM dd, yyyy", "MMMM dd, yyyy",
// "dddd, dd MMMM, yyyy", "dd MMMM, yyyy" (patterns of VUKDatePattern: "dddd"
// is a day of the month), with the locale "en_US".
class VUKDateFormatter {
public:
    VUKDateFormatter();

    // Adds a pattern not yet held; one that cannot be compiled is ignored.
    void setDateFormat(const QString &pattern);
    QStringList dateFormats() const;
    void setLocale(const QLocale &locale) { m_locale = locale; }
    QLocale locale() const { return m_locale; }
    // Where two-digit years start (VUKDatePattern::defaultTwoDigitStart()
    // unless set).
    void setTwoDigitStartDate(QDate date) { m_twoDigitStart = date; }

    // The first pattern's reading, as UTC; none when no pattern reads it.
    std::optional<QDateTime> dateFromString(const QString &string) const;

    // The text with every separator character replaced by "/".
    static QString normalizedSeparators(const QString &string);

private:
    struct Held {
        QString pattern; // as given
        VUKDatePattern reader; // with its literal text normalised
    };
    QList<Held> m_patterns;
    QLocale m_locale;
    std::optional<QDate> m_twoDigitStart;
};
