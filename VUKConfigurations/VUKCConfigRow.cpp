#include "VUKCConfigRow.h"

#include "VUKCConfigTable.h"
#include "VUKCConstants.h"
#include "VUKCHelpLink.h"
#include "VUKCProperty.h"
#include "VUKCRectangleSize.h"

QString VUKCConfigRow::tableName() const
{
    return kVUKCConfigRowTableName;
}

qint64 VUKCConfigRow::oid() const
{
    return integer(QStringLiteral("oid"));
}

void VUKCConfigRow::setOid(qint64 value)
{
    setInteger(QStringLiteral("oid"), value);
}

qint64 VUKCConfigRow::configRowId() const
{
    return integer(QStringLiteral("configRowId"));
}

void VUKCConfigRow::setConfigRowId(qint64 value)
{
    setInteger(QStringLiteral("configRowId"), value);
}

qint64 VUKCConfigRow::configTableId() const
{
    return integer(QStringLiteral("configTableId"));
}

void VUKCConfigRow::setConfigTableId(qint64 value)
{
    setInteger(QStringLiteral("configTableId"), value);
}

qint64 VUKCConfigRow::order() const
{
    return integer(QStringLiteral("order"));
}

void VUKCConfigRow::setOrder(qint64 value)
{
    setInteger(QStringLiteral("order"), value);
}

QString VUKCConfigRow::type() const
{
    return text(QStringLiteral("type"));
}

void VUKCConfigRow::setType(const QString &value)
{
    setText(QStringLiteral("type"), value);
}

QString VUKCConfigRow::headerText() const
{
    return text(QStringLiteral("headerText"));
}

void VUKCConfigRow::setHeaderText(const QString &value)
{
    setText(QStringLiteral("headerText"), value);
}

QString VUKCConfigRow::dataPropertyName() const
{
    return text(QStringLiteral("dataPropertyName"));
}

void VUKCConfigRow::setDataPropertyName(const QString &value)
{
    setText(QStringLiteral("dataPropertyName"), value);
}

bool VUKCConfigRow::audit() const
{
    return flag(QStringLiteral("audit"));
}

void VUKCConfigRow::setAudit(bool value)
{
    setFlag(QStringLiteral("audit"), value);
}

qint64 VUKCConfigRow::failPercentAllowed() const
{
    return integer(QStringLiteral("failPercentAllowed"));
}

void VUKCConfigRow::setFailPercentAllowed(qint64 value)
{
    setInteger(QStringLiteral("failPercentAllowed"), value);
}

QString VUKCConfigRow::toolTip() const
{
    return text(QStringLiteral("toolTip"));
}

void VUKCConfigRow::setToolTip(const QString &value)
{
    setText(QStringLiteral("toolTip"), value);
}

QString VUKCConfigRow::contextHelp() const
{
    return text(QStringLiteral("contextHelp"));
}

void VUKCConfigRow::setContextHelp(const QString &value)
{
    setText(QStringLiteral("contextHelp"), value);
}

VUKCConfigTablePtr VUKCConfigRow::configTable() const
{
    return as<VUKCConfigTable>(
        firstRecordWithValue(kVUKCConfigTableTableName, QStringLiteral("configTableId"), configTableId()));
}

void VUKCConfigRow::setConfigTable(const VUKCConfigTable *configTable)
{
    setConfigTableId(configTable ? configTable->configTableId() : 0);
}

QList<VUKCPropertyPtr> VUKCConfigRow::properties() const
{
    return as<VUKCProperty>(objectsForNavigation(QStringLiteral("properties")));
}

QList<VUKCHelpLinkPtr> VUKCConfigRow::helpLinks() const
{
    return as<VUKCHelpLink>(objectsForNavigation(QStringLiteral("helpLinks")));
}

QList<VUKCRectangleSizePtr> VUKCConfigRow::rectangleSizes() const
{
    return as<VUKCRectangleSize>(objectsForNavigation(QStringLiteral("rectangleSizes")));
}

VUKDObjectList VUKCConfigRow::objectsForNavigation(const QString &navigationName) const
{
    const QString *table = nullptr;
    if (navigationName == QLatin1String("properties"))
        table = &kVUKCPropertyTableName;
    else if (navigationName == QLatin1String("helpLinks"))
        table = &kVUKCHelpLinkTableName;
    else if (navigationName == QLatin1String("rectangleSizes"))
        table = &kVUKCRectangleSizeTableName;
    if (!table)
        return {};
    return recordsWithValue(*table, QStringLiteral("configRowId"), configRowId());
}
