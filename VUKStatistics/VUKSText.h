#pragma once

#include <QString>

namespace VUKSText {

// Texts with a default read as the empty text while unset; a null QString is
// how the records say "unset".
inline QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace VUKSText
