#pragma once

#include <QString>

// The value an auto-increment header field takes over from the same field of
// the previous document.
namespace VUKAutoIncrement {

// The next value after `previous`: for a whole number (read as
// VUKStringExtensions::tryParseInteger() reads it) its decimal successor in
// 64 bits; for a Roman numeral (I to MMMMM, any letter case) the next
// numeral in capitals. None (a null string) for any other text, and where no
// next value exists (the largest 64-bit number, MMMMM): the field then stays
// empty rather than taking a wrong value.
QString nextValue(const QString &previous);

} // namespace VUKAutoIncrement
