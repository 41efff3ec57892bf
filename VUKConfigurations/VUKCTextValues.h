#pragma once

#include "VUKStringExtensions.h"

#include <QString>
#include <QVariant>

// How the configuration compares and reads the texts of its records. Numbers
// in texts are read and written the same way whatever the process locale, so a
// German session reads "1700.000000" as 1700 and writes the same text.
namespace VUKCTextValues {

// Whether two texts are equal ignoring letter case; a null text equals
// nothing (VUKStringExtensions::equalsIgnoringCase).
using VUKStringExtensions::equalsIgnoringCase;

// The decimal integer at the start of the text, after white space, with an
// optional sign; 0 when the text starts with none. Values beyond the 64-bit
// range are clamped.
qint64 leadingInteger(const QString &text);
// The decimal real number at the start of the text, after white space; 0 when
// the text starts with none or the number is not finite (beyond the range of a
// double, an infinity or NaN), since callers turn it into pixel positions.
double leadingReal(const QString &text);
// The leading real number taken as a single-precision value.
double leadingFloat(const QString &text);
// True when the text, after white space, a sign and leading zeros, starts with
// Y, y, T, t or a digit 1 to 9.
bool leadingBool(const QString &text);

// The number truncated toward zero, kept within the 64-bit range; 0 for an
// infinity or NaN.
qint64 truncatedInteger(double number);

// A value read as an integer or a boolean: numbers and booleans by value
// (reals as truncatedInteger()), texts by their leading part.
qint64 integerValue(const QVariant &value);
bool boolValue(const QVariant &value);
// A number or a text read as a single-precision real.
double floatValue(const QVariant &value);

// The number with six decimals ("%f"): 1700 gives "1700.000000".
QString sixDecimals(double number);
// The shortest text that reads back as the same single-precision value.
QString shortestFloatText(float number);

} // namespace VUKCTextValues
