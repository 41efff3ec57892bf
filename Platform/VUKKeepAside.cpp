/*
 * Renames a file to a dated name in the same folder, trying numbered names until one is free, and
 * recognises such names later. The two sides must agree on the form of the name: a change to one
 * alone would make hasKeptAsideCopy() miss kept files. Only a taken name leads to another try; a
 * rename that fails ends the search with the system's reason.
 */
#include "VUKKeepAside.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

const QString VUKKeepAside::ErrorDomain = QStringLiteral("VUKKeepAsideErrorDomain");
const QString VUKKeepAside::Suffix = QStringLiteral(".unreadable");

namespace {

constexpr int kMaximumNumber = 1000;

bool isTaken(const QString &path)
{
    const QFileInfo file(path);
    // exists() follows links, so a link whose target is gone would look like a free name without
    // the second test.
    return file.exists() || file.isSymLink();
}

} // namespace

std::optional<QString> VUKKeepAside::keepAside(const QString &path, VUKError *error)
{
    return keepAside(path, QDateTime::currentDateTime(), error);
}

std::optional<QString> VUKKeepAside::keepAside(const QString &path, const QDateTime &when, VUKError *error)
{
    const QString base = path + u'.' + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int number = 1; number <= kMaximumNumber; ++number) {
        const QString candidate = number == 1 ? base + Suffix : base + u'-' + QString::number(number) + Suffix;
        if (isTaken(candidate))
            continue;
        QFile file(path);
        // QFile::rename() does not overwrite, so a name taken since the check makes this fail and
        // the file there is kept.
        if (file.rename(candidate))
            return candidate;
        VUKSetError(error,
            VUKError::withDescription(ErrorDomain, RenameFailed,
                QStringLiteral("The file \u201c%1\u201d cannot be kept aside as \u201c%2\u201d.").arg(path, candidate),
                file.errorString())
                .setUserInfoValue(VUKError::FilePathKey, path));
        return std::nullopt;
    }
    VUKSetError(error,
        VUKError::withDescription(ErrorDomain, NoFreeName,
            QStringLiteral("The file \u201c%1\u201d cannot be kept aside.").arg(path),
            QStringLiteral("Every name to keep it under is taken."))
            .setUserInfoValue(VUKError::FilePathKey, path));
    return std::nullopt;
}

bool VUKKeepAside::hasKeptAsideCopy(const QString &path)
{
    const QFileInfo file(path);
    // Escaping makes a dot in the file's name match only a dot. The number is optional because the
    // first kept name has none.
    const QRegularExpression keptName(
        QStringLiteral("^%1\\.\\d{8}-\\d{6}(-\\d+)?%2$")
            .arg(QRegularExpression::escape(file.fileName()), QRegularExpression::escape(Suffix)));
    // Names that begin with a dot are listed only with Hidden, and on Unix broken links only with
    // System.
    const QStringList names = file.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(
        names.cbegin(), names.cend(), [&keptName](const QString &name) { return keptName.match(name).hasMatch(); });
}
