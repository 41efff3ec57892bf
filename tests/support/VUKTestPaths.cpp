/*
 * Joins a relative path to a root folder fixed at compile time, without checking that the result
 * exists.
 */
#include "VUKTestPaths.h"

namespace {

QString under(const char *root, const QString &relative)
{
    const QString base = QString::fromUtf8(root);
    return relative.isEmpty() ? base : base + QLatin1Char('/') + relative;
}

} // namespace

QString VUKTestPaths::source(const QString &relative)
{
    return under(VUK_TEST_SOURCE_ROOT, relative);
}

QString VUKTestPaths::build(const QString &relative)
{
    return under(VUK_TEST_BUILD_ROOT, relative);
}
