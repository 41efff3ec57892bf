#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Applies one of the application's stylesheets (a trusted bundle file) to a
// document of ours with libxslt; the result is written as UTF-8 whatever the
// stylesheet's output asks. The document is read without network access,
// entity substitution or DTD loading, and the stylesheet may neither read
// from the network nor write files. What it includes, imports or reads with
// document() -- while it is parsed as well as while it runs -- may only be
// files of its own folder, read the same safe way; anything else is refused
// before it is fetched.
class VUKXSLTransform {
public:
    // None when the stylesheet is missing or unreadable, the document is not
    // well formed or the transformation fails.
    static std::optional<QByteArray> apply(const QString &stylesheetPath, const QByteArray &document);
};
