#pragma once

#include <string_view>

// The reason phrase the transport gives a response's status line. HTTP/2 has
// no reason phrase on the wire and the server's own text is not trusted to be
// UTF-8, so the phrase comes from a fixed table, and a status the table does
// not know gets the phrase of its class.
namespace VUKWHTTPStatusText {

std::string_view reasonPhrase(int statusCode);

} // namespace VUKWHTTPStatusText
