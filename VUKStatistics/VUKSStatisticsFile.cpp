#include "VUKSStatisticsFile.h"

#include "VUKSStatistics.h"
#include "VUKSStatisticsXmlReader.h"
#include "VUKSStatisticsXmlWriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QString VUKSStatisticsFile::ErrorDomain = QStringLiteral("VUKSStatisticsErrorDomain");

namespace {

VUKError fileError(VUKSStatisticsFile::ErrorCode code, const QString &verb, const QString &path, const QString &reason)
{
    return VUKSStatisticsFile::makeError(
        code, QStringLiteral("The statistics file \u201c%1\u201d cannot be %2: %3").arg(path, verb, reason), path);
}

} // namespace

VUKError VUKSStatisticsFile::makeError(ErrorCode code, const QString &description, const QString &path)
{
    VUKError error = VUKError::withDescription(ErrorDomain, code, description);
    if (!path.isEmpty())
        error.setUserInfoValue(VUKError::FilePathKey, path);
    return error;
}

std::unique_ptr<VUKSStatistics> VUKSStatisticsFile::read(const QString &path, VUKError *error)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray data = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        VUKSetError(error, fileError(ReadFailed, QStringLiteral("read"), path, file.errorString()));
        return nullptr;
    }
    VUKError parseError;
    auto statistics = VUKSStatisticsXmlReader::statistics(data, &parseError);
    if (!statistics) {
        parseError.setUserInfoValue(VUKError::FilePathKey, path);
        VUKSetError(error, parseError);
    }
    return statistics;
}

bool VUKSStatisticsFile::write(const VUKSStatistics &statistics, const QString &path, VUKError *error)
{
    QSaveFile file(path);
    const QByteArray document = VUKSStatisticsXmlWriter::document(statistics);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit()) {
        VUKSetError(error, fileError(WriteFailed, QStringLiteral("written"), path, file.errorString()));
        return false;
    }
    return true;
}

std::optional<QString> VUKSStatisticsFile::keepAside(const QString &path, VUKError *error)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QLatin1Char('.') + stamp;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QString candidate = attempt == 1
            ? base + QLatin1String(".unreadable")
            : base + QLatin1Char('-') + QString::number(attempt) + QLatin1String(".unreadable");
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        QFile file(path);
        if (file.rename(candidate))
            return candidate;
        VUKSetError(error,
            makeError(KeepAsideFailed,
                QStringLiteral(
                    "The unreadable statistics file \u201c%1\u201d cannot be kept aside as \u201c%2\u201d: %3")
                    .arg(path, candidate, file.errorString()),
                path));
        return std::nullopt;
    }
    VUKSetError(error,
        makeError(KeepAsideFailed,
            QStringLiteral("The unreadable statistics file \u201c%1\u201d cannot be kept aside: every name is taken.")
                .arg(path),
            path));
    return std::nullopt;
}
