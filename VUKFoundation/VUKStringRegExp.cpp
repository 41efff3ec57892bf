/*
 * Each operation obtains a compiled expression through one helper, which asks the shared cache,
 * and then runs it on the string. A null pointer from that helper stands for both a null string
 * and an unusable pattern, so callers need one test and turn it into their own failure value.
 * Removal is replacement with an empty text.
 */
#include "VUKStringRegExp.h"

#include "VUKFRegExpCache.h"

namespace VUKStringRegExp {

namespace {

// The shared pointer keeps the expression alive while the caller matches with it, whatever the
// cache does with its own copy meanwhile.
std::shared_ptr<const VUKFRegExp> expressionFor(const QString &string, const QString &pattern, int options)
{
    if (string.isNull())
        return nullptr;
    return VUKFRegExpCache::sharedCache().posixExpression(pattern, options);
}

} // namespace

bool matchesPattern(const QString &string, const QString &pattern, int options)
{
    const auto expression = expressionFor(string, pattern, options);
    return expression && expression->matchesString(string);
}

bool fullMatchPattern(const QString &string, const QString &pattern, int options)
{
    const auto expression = expressionFor(string, pattern, options);
    return expression && expression->matchesFullString(string);
}

std::optional<QStringList> allMatchesForPattern(const QString &string, const QString &pattern, int options)
{
    const auto expression = expressionFor(string, pattern, options);
    if (!expression)
        return std::nullopt;
    return expression->allMatchesForString(string);
}

QString stringByReplaceAllMatches(const QString &string, const QString &pattern, const QString &replacement)
{
    return stringByReplaceAllMatches(string, pattern, 0, replacement);
}

QString stringByReplaceAllMatches(
    const QString &string, const QString &pattern, int options, const QString &replacement)
{
    const auto expression = expressionFor(string, pattern, options);
    return expression ? expression->replaceAllMatches(string, replacement) : QString();
}

QString stringByRemoveAllMatches(const QString &string, const QString &pattern, int options)
{
    // The replacement is empty rather than null, and `options` is passed on so that removal
    // matches under the same flags.
    return stringByReplaceAllMatches(string, pattern, options, QString(QLatin1String("")));
}

QString escapeString(const QString &string)
{
    if (string.isNull())
        return {};
    static const QString special = QStringLiteral("*+?|{[()^$.# \t\r\n\f\v");
    QString escaped;
    escaped.reserve(string.size() * 2);
    for (const QChar c : string) {
        // One backslash per special character: "a.b" becomes "a\.b". The backslash is tested apart
        // because `special` does not list it.
        if (c == u'\\' || special.contains(c))
            escaped.append(u'\\');
        escaped.append(c);
    }
    return escaped;
}

} // namespace VUKStringRegExp
