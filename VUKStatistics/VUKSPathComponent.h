#pragma once

#include <QString>

// Names that come from outside (batch names and classes from the service,
// names listed in folders) pass this check before they name a file or folder,
// so that none can reach outside the folder it is joined to.
class VUKSPathComponent {
public:
    // Not empty, not "." or "..", and no "/", "\" or NUL.
    static bool isValid(const QString &name);

    // `name` inside `folder` ("folder/name"; `name` alone for an empty folder).
    static QString joined(const QString &folder, const QString &name);
};
