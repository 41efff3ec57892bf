#include "VUKColumnsInfo.h"

#include "VUKFConstants.h"
#include "VUKKeepAside.h"
#include "VUKNotificationCenter.h"
#include "VUKPrivateFolder.h"
#include "VUKPropertyList.h"
#include "VUKSafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(vukColumnsInfoLog, "vuk.keying.columns")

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

} // namespace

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
    if (QFileInfo::exists(m_path) || QFileInfo(m_path).isSymLink()) {
        const std::optional<QString> kept = VUKKeepAside::keepAside(m_path, error);
        if (!kept)
            return false;
        m_keptAsidePath = *kept;
        qCWarning(vukColumnsInfoLog).noquote() << "The unreadable column layouts file was kept aside as" << *kept;
    }
    m_damaged = false;
    return true;
}

bool VUKColumnsInfo::saveColumnsInfo(VUKError *error)
{
    readIfNeeded();
    if (!keepDamagedFileAside(error))
        return false;
    const QByteArray data = VUKPropertyList::toData(m_cache, VUKPropertyList::Format::Binary, error);
    if (data.isEmpty())
        return false;
    VUKPrivateFolder::make(QFileInfo(m_path).absolutePath());
    return VUKSafeSave::write(m_path, data, error);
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
