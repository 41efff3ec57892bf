#pragma once

#include <string>
#include <string_view>

class VUKSoapEnvironment;

// Text as the message rule hands it out and writes it.
namespace VUKAdbText {

// A copy of `text` for a caller that releases it with std::free (the texts
// that free_popping_value and serialize_to_string give); null when there is
// no memory for it.
char *duplicate(std::string_view text);
// The same for a text the caller asked for: null for no text; a copy that
// cannot be made sets error 1 (no memory) in `env`.
char *handOut(VUKSoapEnvironment &env, const std::string *text);

// Appends `text` as XML character data: ampersand, less-than, greater-than
// and both quotes as the predefined entities, and every character that XML
// cannot carry (control characters other than tab, line feed and carriage
// return, U+FFFE, U+FFFF, and bytes that are not UTF-8) as U+FFFD, so that no
// text a user typed can make a request malformed. Text without such
// characters is written exactly as the entity quoting alone would write it.
void appendEscaped(std::string &out, std::string_view text);

} // namespace VUKAdbText
