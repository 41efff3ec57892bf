#pragma once

#include <QString>

// Styled text, kept beside the windows because laying out fonts needs Qt Gui,
// which the string additions of VUKFoundation do without.
namespace VUKStringExtensions {

// Qt rich text (HTML) for an HTML text whose XML entities are unescaped first:
// every run in the system font at its size, bold where the HTML made it bold.
// A null string when there is no GUI application object to lay out fonts with.
QString attributedStringFromHTMLString(const QString &html);

} // namespace VUKStringExtensions
