#pragma once

#include <QString>

#include <cstdint>
#include <span>

// One row of an enumeration table: a value and the word stored in files for it.
// A table is an array of rows ended by a row whose name is null (its value is
// not read), for example
//   constexpr VUKFEnumString kRowTypes[] = {{0, "column"}, {1, "line"}, {2, "none"}, {0x7fffffff, nullptr}};
struct VUKFEnumString {
    std::int64_t value;
    const char *name; // UTF-8
};

// Converts enumeration values to and from the words stored in files. Tables
// are read in order up to their ending row (or the end of the array).
class VUKFEnumUtils {
public:
    // The name of the row whose value is `value`; otherwise the names of every
    // row whose value holds all the bits of `value`, joined by ", "; a null
    // string when no row fits.
    static QString stringWithEnumStrings(std::span<const VUKFEnumString> table, std::int64_t value);

    // The OR of the values of the rows named by the parts of `text` (split at
    // ", ", matched case-sensitively). `hasErrors`, when given, tells whether
    // fewer rows matched than there are parts (the empty text is one empty part).
    static std::int64_t enumValueWithStrings(
        std::span<const VUKFEnumString> table, const QString &text, bool *hasErrors = nullptr);
};
