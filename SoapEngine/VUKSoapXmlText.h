#pragma once

#include <string>
#include <string_view>

// XML quoting of text and attribute values.
namespace VUKSoapXmlText {

// The text with ampersand, less-than, greater-than, double and single quote
// replaced by the predefined entities (&amp; &lt; &gt; &quot; &apos;) and a
// carriage return by its reference (&#13;), which a reader would otherwise
// turn into a line feed; text without them comes back unchanged.
std::string quote(std::string_view text);
// The same, appended to `out` without an intermediate copy.
void appendQuoted(std::string &out, std::string_view text);

// True when the bytes are well-formed UTF-8: no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// Resolves the predefined entities and character references (&#10; &#x41;)
// of already well-formed XML text; anything else is copied as it stands.
std::string resolveReferences(std::string_view text);

} // namespace VUKSoapXmlText
