#pragma once

#include <QChar>
#include <QString>

#include <compare>
#include <cstdint>

// Small text operations shared by the configuration, the batch data and the
// keying workspace: trimming, searching, strict number and boolean parsing, XML
// entities, Roman numerals and the ordering of language and location codes by
// their display names. None of them keeps state; all may run on any thread
// (the HTML conversion only on the thread of the GUI application object).
// One source per topic: VUKStringExtensions.cpp (trimming, searching,
// comparing, numbers), …XML.cpp, …RomanNumerals.cpp, …Languages.cpp and
// …StyledText.cpp.
namespace VUKStringExtensions {

// White space is the Unicode space separators and tab, not line breaks.
QString trim(const QString &string);
// Removes every character of `characters` at both ends.
QString trim(const QString &string, const QString &characters);
QString trimEnd(const QString &string);
QString trimEnd(const QString &string, const QString &characters);

// Whether two texts are equal ignoring letter case, as form type names, table
// types and configuration texts compare. A null text (a value that is not
// set) equals nothing, not even another null text.
bool equalsIgnoringCase(const QString &text, const QString &other);

// The first character upper-cased and the rest lower-cased.
QString properString(const QString &string);

// Whether `substring` occurs; an empty substring never does.
bool containsString(const QString &string, const QString &substring);
// The UTF-16 position of the first occurrence at or after `from` (a negative
// start counts as 0); -1 when `from` is at or past the end or nothing is found.
std::int64_t indexOfSubstring(const QString &string, const QString &substring, std::int64_t from = 0);
std::int64_t indexOfCharacter(const QString &string, QChar character, std::int64_t from = 0);

// The string without the characters XML 1.0 does not allow in a document
// (control characters other than tab, line feed and carriage return, unpaired
// surrogates, U+FFFE and U+FFFF), so that any stored value can be written.
QString stringByRemovingInvalidXML(const QString &string);
// & < > " ' replaced by &amp; &lt; &gt; &quot; &apos;.
QString stringByEscapingXMLEntities(const QString &string);
// The five predefined entities and decimal or hexadecimal character references
// replaced by their characters; anything else, including references to no
// valid character, is left as it is.
QString stringByUnescapingXMLEntities(const QString &string);

// Strict parsing, skipping leading white space and line breaks. The answer is
// true only when nothing but white space and line breaks follows the number.
// The integer forms write the number whenever one was read, even when other
// characters follow; a number outside the 64-bit range is not read. The real
// form reads a 32-bit number and writes it only when the answer is true.
bool tryParseInteger(const QString &string, std::int64_t &value);
bool tryParseLongLong(const QString &string, std::int64_t &value);
bool tryParseFloat(const QString &string, double &value);
// True with `value` true when the text (after white space) starts with "true"
// in any case or is empty, true with `value` false when it starts with
// "false"; false, leaving `value` alone, otherwise.
bool tryParseBool(const QString &string, bool &value);

// The Roman numeral of 1 to 5000 (4000 is "MMMM"); the empty string otherwise.
QString romanNumeralFromInteger(std::uint64_t number);
// The value of a Roman numeral in the form romanNumeralFromInteger() writes
// (upper or lower case); -1 for any other text.
std::int64_t romanNumeralIntegerValue(const QString &string);

// The display name of a language code: "XX" (any case) is the application's
// text "OtherLanguage", a code of the language list its name in the current
// locale, any other code the text "UnknownLanguage".
QString languageDisplayName(const QString &code);
// Orders two language codes by their display names, ignoring case: "XX" reads
// as the application's text "OtherLanguage", a code of the language list as its
// name in the current locale, any other code as "UnknownLanguage".
std::weak_ordering languageLocalizedCompare(const QString &code, const QString &other);
// Orders two ";"-separated lists of location codes by their display names,
// ignoring case: one code reads as its name in the location table (the text
// "UnknownLocation" when the table lacks it); several as the text
// "Location_Multiple", " - " and the names of the codes the table has.
std::weak_ordering locationLocalizedCompare(const QString &codes, const QString &other);

} // namespace VUKStringExtensions
