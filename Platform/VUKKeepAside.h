#pragma once

#include "VUKError.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Keeping an existing file that cannot be read out of harm's way: every file
// the user's work lives in (batch file, catalogue, statistics file, and every
// later one) is never written over while it cannot be read; it is renamed to
// a dated name beside it first, and a failure to do so stops the save.
//
//     if (!VUKKeepAside::keepAside(path, &keepError))
//         return false; // nothing is written over the unreadable file
//
// The kept name is "<path>.<yyyyMMdd-HHmmss>.unreadable" (local time), with
// "-2", "-3", ... before the suffix while the name is taken: it keeps no
// extension of the file's own, so nothing takes the kept file for one to open,
// count or upload.
class VUKKeepAside {
public:
    static const QString ErrorDomain; // "VUKKeepAsideErrorDomain"
    enum ErrorCode : std::int32_t {
        RenameFailed = VUKFourCharCode("ka!r"), // the file could not be renamed (reason from the system)
        NoFreeName = VUKFourCharCode("ka!n"), // every dated name of this second is taken
    };
    static const QString Suffix; // ".unreadable"

    // Renames the file (or link) at `path` to its kept name and gives that
    // name; nothing and `error` (naming `path` under FilePathKey) when it
    // cannot, and the file is then where it was.
    static std::optional<QString> keepAside(const QString &path, VUKError *error = nullptr);
    // The same with the name dated `when` instead of now.
    static std::optional<QString> keepAside(const QString &path, const QDateTime &when, VUKError *error = nullptr);

    // Whether a file kept aside from `path` lies beside it.
    static bool hasKeptAsideCopy(const QString &path);
};
