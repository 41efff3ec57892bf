#include "VUKColumnsInfo.h"

#include "VUKFConstants.h"
#include "VUKFPathProvider.h"
#include "VUKNotificationCenter.h"
#include "VUKPropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(vukColumnsInfoLog, "vuk.keying.columns")

const QString VUKColumnsInfo::ErrorDomain = QStringLiteral("VUKColumnsInfoErrorDomain");
const QString VUKColumnsInfo::KeyValueSeparator = QString(QChar(0x1F));

namespace {

const QString kIdentifierKey = QStringLiteral("columnIdentifier");
const QString kWidthKey = QStringLiteral("columnWidth");

bool isNumber(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

// The layout in a stored value; none when its shape is wrong.
std::optional<QList<VUKColumnLayout>> layoutFrom(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<VUKColumnLayout> columns;
    for (const QVariant &item : value.toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap column = item.toMap();
        const QVariant identifier = column.value(kIdentifierKey), width = column.value(kWidthKey);
        if (identifier.typeId() != QMetaType::QString || !isNumber(width))
            return std::nullopt;
        columns.append({identifier.toString(), width.toFloat()});
    }
    return columns;
}

QVariant valueFrom(const QList<VUKColumnLayout> &columns)
{
    QVariantList list;
    for (const VUKColumnLayout &column : columns)
        list.append(QVariantMap{{kIdentifierKey, column.columnIdentifier}, {kWidthKey, double(column.columnWidth)}});
    return list;
}

VUKError makeError(VUKColumnsInfo::ErrorCode code, const QString &description, const QString &path)
{
    return VUKError::withDescription(VUKColumnsInfo::ErrorDomain, code, description)
        .setUserInfoValue(VUKError::FilePathKey, path);
}

} // namespace

VUKColumnsInfo &VUKColumnsInfo::sharedInfo()
{
    static VUKColumnsInfo info(VUKFPathProvider::applicationPath() + QStringLiteral("/gridinfo.info"));
    return info;
}

VUKColumnsInfo::VUKColumnsInfo(QString path) : m_path(std::move(path))
{
}

QString VUKColumnsInfo::keyForProjectId(const QString &projectId, const QString &docType)
{
    if (projectId.contains(KeyValueSeparator) || docType.contains(KeyValueSeparator))
        return {};
    return projectId + KeyValueSeparator + docType;
}

void VUKColumnsInfo::readIfNeeded()
{
    if (m_read)
        return;
    m_read = true;
    if (!QFileInfo::exists(m_path))
        return;
    VUKError error;
    const std::optional<QVariant> contents = VUKPropertyList::fromFile(m_path, &error);
    if (!contents || contents->typeId() != QMetaType::QVariantMap) {
        m_damaged = true;
        qCWarning(vukColumnsInfoLog).noquote()
            << "The column layouts file" << m_path << "cannot be read; it will be kept aside at the next save:"
            << (contents ? QStringLiteral("it holds no dictionary") : error.localizedDescription());
        return;
    }
    const QVariantMap stored = contents->toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (layoutFrom(it.value()))
            m_cache.insert(it.key(), it.value());
        else
            qCWarning(vukColumnsInfoLog).noquote() << "A column layout of the wrong shape is passed over.";
    }
}

void VUKColumnsInfo::setEnterDataColumnsInfo(
    const QList<VUKColumnLayout> &columns, const QString &projectId, const QString &docType)
{
    readIfNeeded();
    const QString key = keyForProjectId(projectId, docType);
    if (!key.isNull())
        m_cache.insert(key, valueFrom(columns));
}

std::optional<QList<VUKColumnLayout>> VUKColumnsInfo::enterDataColumnsInfoForProjectId(
    const QString &projectId, const QString &docType)
{
    readIfNeeded();
    const QString key = keyForProjectId(projectId, docType);
    if (key.isNull() || !m_cache.contains(key))
        return std::nullopt;
    return layoutFrom(m_cache.value(key));
}

bool VUKColumnsInfo::keepDamagedFileAside(VUKError *error)
{
    if (!m_damaged)
        return true;
    if (!QFileInfo::exists(m_path) && !QFileInfo(m_path).isSymLink()) {
        m_damaged = false;
        return true;
    }
    const QString base = m_path + QLatin1Char('.')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".unreadable");
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString candidate = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        QFile file(m_path);
        if (!file.rename(candidate)) {
            VUKSetError(error,
                makeError(KeepAsideFailed,
                    QStringLiteral("The unreadable column layouts file \u201c%1\u201d cannot be kept aside: %2")
                        .arg(m_path, file.errorString()),
                    m_path));
            return false;
        }
        m_keptAsidePath = candidate;
        m_damaged = false;
        qCWarning(vukColumnsInfoLog).noquote() << "The unreadable column layouts file was kept aside as" << candidate;
        return true;
    }
    VUKSetError(error,
        makeError(KeepAsideFailed,
            QStringLiteral(
                "The unreadable column layouts file \u201c%1\u201d cannot be kept aside: every name is taken.")
                .arg(m_path),
            m_path));
    return false;
}

bool VUKColumnsInfo::saveColumnsInfo(VUKError *error)
{
    readIfNeeded();
    if (!keepDamagedFileAside(error))
        return false;
    VUKError encodeError;
    const QByteArray data = VUKPropertyList::toData(m_cache, VUKPropertyList::Format::Binary, &encodeError);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        VUKSetError(error,
            makeError(WriteFailed,
                QStringLiteral("The column layouts cannot be written to \u201c%1\u201d: %2")
                    .arg(m_path, data.isEmpty() ? encodeError.localizedDescription() : file.errorString()),
                m_path));
        return false;
    }
    return true;
}

void VUKColumnsInfo::clearColumnsInfo()
{
    readIfNeeded();
    VUKError error;
    if (keepDamagedFileAside(&error)) {
        QFile::remove(m_path);
    } else {
        qCWarning(vukColumnsInfoLog).noquote() << error.localizedDescription();
    }
    m_cache.clear();
    VUKNotificationCenter::defaultCenter().postNotificationName(kVUKColumnsInfoDidClearNotificationName, this);
}
