#include "VUKCHelpLink.h"

#include "VUKCConfigRow.h"
#include "VUKCConstants.h"

QString VUKCHelpLink::tableName() const
{
    return kVUKCHelpLinkTableName;
}

std::optional<qint64> VUKCHelpLink::configRowId() const
{
    return number(QStringLiteral("configRowId"));
}

void VUKCHelpLink::setConfigRowId(std::optional<qint64> value)
{
    setNumber(QStringLiteral("configRowId"), value);
}

QString VUKCHelpLink::URL() const
{
    return text(QStringLiteral("URL"));
}

void VUKCHelpLink::setURL(const QString &value)
{
    setText(QStringLiteral("URL"), value);
}

VUKCConfigRowPtr VUKCHelpLink::configRow() const
{
    const std::optional<qint64> key = configRowId();
    if (!key)
        return nullptr;
    return as<VUKCConfigRow>(firstRecordWithValue(kVUKCConfigRowTableName, QStringLiteral("configRowId"), *key));
}

void VUKCHelpLink::setConfigRow(const VUKCConfigRow *configRow)
{
    setConfigRowId(configRow ? std::optional<qint64>(configRow->configRowId()) : std::nullopt);
}
