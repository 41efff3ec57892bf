/*
 * Converts loosely written text and variants to numbers and booleans, and numbers back to text.
 * The readers skip leading space, use as much of the start as makes sense and ignore the rest.
 * Unreadable input gives 0 or false without an error, so callers cannot tell it from a real 0. The
 * variant functions choose by stored type and send text to these readers.
 */
#include "VUKCTextValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace VUKCTextValues {

namespace {

// Leading white space as the C library's number readers skip it.
qsizetype skipSpace(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

// The ASCII run of characters from `at` that may belong to a number, as bytes
// for the standard number readers.
QByteArray numberRun(const QString &text, qsizetype at)
{
    QByteArray run;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        // The test for 0x80 comes first so that isalnum() gets only ASCII values. Letters are let
        // through for exponents such as "1e5"; a comma ends the run, so "12,5" reads as 12.
        if (c >= 0x80 || !(std::isalnum(int(c)) || c == '+' || c == '-' || c == '.'))
            break;
        run.append(char(c));
    }
    return run;
}

} // namespace

// Reads "-12abc" as -12 and "12.7" as 12; text without leading digits gives 0.
qint64 leadingInteger(const QString &text)
{
    qsizetype at = skipSpace(text);
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    qint64 value = 0;
    bool overflow = false;
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at) {
        const int digit = text.at(at).unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. At 922337203685477580 a
        // further 7 still fits, while an 8 sets the flag.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    if (overflow)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return negative ? -value : value;
}

double leadingReal(const QString &text)
{
    qsizetype at = skipSpace(text);
    // from_chars() accepts a minus sign but no plus sign.
    if (at < text.size() && text.at(at) == u'+')
        ++at;
    const QByteArray run = numberRun(text, at);
    double value = 0;
    const auto [end, error] = std::from_chars(run.constData(), run.constData() + run.size(), value);
    // Texts beyond the range of a double, infinities and NaN read as 0: callers
    // turn these numbers into pixel positions and sizes.
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// Rounds to single precision, so "0.1" gives about 0.100000001.
double leadingFloat(const QString &text)
{
    return double(float(leadingReal(text)));
}

bool leadingBool(const QString &text)
{
    qsizetype at = skipSpace(text);
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-'))
        ++at;
    // Skipping zeros lets "001" count as true, while "0.5" stops at the point and is false.
    while (at < text.size() && text.at(at) == u'0')
        ++at;
    if (at >= text.size())
        return false;
    const char16_t c = text.at(at).unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

qint64 truncatedInteger(double number)
{
    if (!std::isfinite(number))
        return 0;
    // The limits lie just inside the range of qint64, because casting a double beyond it is
    // undefined.
    return qint64(std::clamp(std::trunc(number), -9.2e18, 9.2e18));
}

qint64 integerValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return leadingInteger(value.toString());
    case QMetaType::Bool: return value.toBool() ? 1 : 0;
    // Cuts off the fraction, so 2.7 gives 2, where QVariant's own conversion would round to 3.
    case QMetaType::Double:
    case QMetaType::Float: return truncatedInteger(value.toDouble());
    default: return value.toLongLong();
    }
}

bool boolValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return leadingBool(value.toString());
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Double:
    // Any nonzero number is true, so the number 0.5 is true although the text "0.5" is false.
    case QMetaType::Float: return value.toDouble() != 0;
    default: return value.toLongLong() != 0;
    }
}

double floatValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return leadingFloat(value.toString());
    return double(float(value.toDouble()));
}

QString sixDecimals(double number)
{
    char buffer[400]; // the widest double in fixed notation has 309 digits before the point
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 6);
    if (error != std::errc())
        return QString();
    // to_chars() writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, end - buffer);
}

// The parameter must stay a float: 0.1f gives "0.1", but widened to double it would show the extra
// digits.
QString shortestFloatText(float number)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (error != std::errc())
        return QString();
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace VUKCTextValues
