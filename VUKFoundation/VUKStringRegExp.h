#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One-call tests and replacements on a string with a POSIX extended regular
// expression (VUKFRegExp; `options` are the C library's compile flags such as
// REG_ICASE). Compiled patterns are kept in VUKFRegExpCache::sharedCache().
// With a pattern that does not compile, or a null string, the tests answer
// false and the others a null string or no list.
namespace VUKStringRegExp {

bool matchesPattern(const QString &string, const QString &pattern, int options = 0);
bool fullMatchPattern(const QString &string, const QString &pattern, int options = 0);
std::optional<QStringList> allMatchesForPattern(const QString &string, const QString &pattern, int options = 0);
// Every match replaced by `replacement`, taken literally.
QString stringByReplaceAllMatches(const QString &string, const QString &pattern, const QString &replacement);
QString stringByReplaceAllMatches(
    const QString &string, const QString &pattern, int options, const QString &replacement);
QString stringByRemoveAllMatches(const QString &string, const QString &pattern, int options = 0);

// The string with a backslash before every backslash and before each of
// * + ? | { [ ( ) ^ $ . # space tab CR LF FF VT, so that it matches itself as a
// pattern; closing braces and brackets are left as they are. Null stays null.
QString escapeString(const QString &string);

} // namespace VUKStringRegExp
