/*
 * Reads, writes and sets aside the statistics file, and reports failures as errors that carry the
 * file's path. Parsing, formatting and the disk work are left to helpers; the code here turns what
 * they report into one error for the caller.
 */
#include "VUKSStatisticsFile.h"

#include "VUKSStatistics.h"
#include "VUKSStatisticsXmlReader.h"
#include "VUKSStatisticsXmlWriter.h"

#include "VUKKeepAside.h"
#include "VUKRegularFile.h"
#include "VUKSafeSave.h"

#include <QFile>

const QString VUKSStatisticsFile::ErrorDomain = QStringLiteral("VUKSStatisticsErrorDomain");

namespace {

VUKError fileError(VUKSStatisticsFile::ErrorCode code, const QString &verb, const QString &path, const QString &reason)
{
    // The three texts go into one arg call, which fills the places in a single pass, so a path
    // that itself contains "%2" stays as it is.
    return VUKSStatisticsFile::makeError(
        code, QStringLiteral("The statistics file \u201c%1\u201d cannot be %2: %3").arg(path, verb, reason), path);
}

} // namespace

VUKError VUKSStatisticsFile::makeError(ErrorCode code, const QString &description, const QString &path)
{
    VUKError error = VUKError::withDescription(ErrorDomain, code, description);
    // An empty path leaves the key unset, for errors raised when no file is open.
    if (!path.isEmpty())
        error.setUserInfoValue(VUKError::FilePathKey, path);
    return error;
}

std::unique_ptr<VUKSStatistics> VUKSStatisticsFile::read(const QString &path, VUKError *error)
{
    QFile file(path);
    QString reason;
    const bool opened = VUKRegularFile::open(file, &reason);
    const QByteArray data = opened ? file.readAll() : QByteArray();
    // readAll gives no sign of failure in its result, so the file's own error state has to tell a
    // broken read from an empty file.
    if (!opened || file.error() != QFileDevice::NoError) {
        VUKSetError(error, fileError(ReadFailed, QStringLiteral("read"), path, opened ? file.errorString() : reason));
        return nullptr;
    }
    VUKError parseError;
    auto statistics = VUKSStatisticsXmlReader::statistics(data, &parseError);
    if (!statistics) {
        // The reader sees only bytes, so the path is added here.
        parseError.setUserInfoValue(VUKError::FilePathKey, path);
        VUKSetError(error, parseError);
    }
    return statistics;
}

bool VUKSStatisticsFile::write(const VUKSStatistics &statistics, const QString &path, VUKError *error)
{
    VUKError saveError;
    if (!VUKSafeSave::write(path, VUKSStatisticsXmlWriter::document(statistics), &saveError)) {
        // The save error travels along as the underlying error, while its reason also goes into
        // the text.
        VUKSetError(error,
            fileError(WriteFailed, QStringLiteral("written"), path, saveError.localizedFailureReason())
                .setUnderlyingError(saveError));
        return false;
    }
    return true;
}

std::optional<QString> VUKSStatisticsFile::keepAside(const QString &path, VUKError *error)
{
    VUKError keepError;
    std::optional<QString> kept = VUKKeepAside::keepAside(path, &keepError);
    if (!kept) {
        VUKSetError(error,
            makeError(KeepAsideFailed,
                QStringLiteral("The unreadable statistics file “%1” cannot be kept aside: %2")
                    .arg(path, keepError.localizedFailureReason()),
                path)
                .setUnderlyingError(keepError));
    }
    return kept;
}
