#include "VUKCConfigRow.h"

#include "VUKCColumns.h"
#include "VUKCConfigTable.h"
#include "VUKCConstants.h"
#include "VUKCHelpLink.h"
#include "VUKCProperty.h"
#include "VUKCRectangleSize.h"

namespace Column = VUKCColumns::ConfigRow;

QString VUKCConfigRow::tableName() const
{
    return kVUKCConfigRowTableName;
}

qint64 VUKCConfigRow::oid() const
{
    return integer(Column::oid());
}

void VUKCConfigRow::setOid(qint64 value)
{
    setInteger(Column::oid(), value);
}

qint64 VUKCConfigRow::configRowId() const
{
    return integer(Column::configRowId());
}

void VUKCConfigRow::setConfigRowId(qint64 value)
{
    setInteger(Column::configRowId(), value);
}

qint64 VUKCConfigRow::configTableId() const
{
    return integer(Column::configTableId());
}

void VUKCConfigRow::setConfigTableId(qint64 value)
{
    setInteger(Column::configTableId(), value);
}

qint64 VUKCConfigRow::order() const
{
    return integer(Column::order());
}

void VUKCConfigRow::setOrder(qint64 value)
{
    setInteger(Column::order(), value);
}

QString VUKCConfigRow::type() const
{
    return text(Column::type());
}

void VUKCConfigRow::setType(const QString &value)
{
    setText(Column::type(), value);
}

QString VUKCConfigRow::headerText() const
{
    return text(Column::headerText());
}

void VUKCConfigRow::setHeaderText(const QString &value)
{
    setText(Column::headerText(), value);
}

QString VUKCConfigRow::dataPropertyName() const
{
    return text(Column::dataPropertyName());
}

void VUKCConfigRow::setDataPropertyName(const QString &value)
{
    setText(Column::dataPropertyName(), value);
}

bool VUKCConfigRow::audit() const
{
    return flag(Column::audit());
}

void VUKCConfigRow::setAudit(bool value)
{
    setFlag(Column::audit(), value);
}

qint64 VUKCConfigRow::failPercentAllowed() const
{
    return integer(Column::failPercentAllowed());
}

void VUKCConfigRow::setFailPercentAllowed(qint64 value)
{
    setInteger(Column::failPercentAllowed(), value);
}

QString VUKCConfigRow::toolTip() const
{
    return text(Column::toolTip());
}

void VUKCConfigRow::setToolTip(const QString &value)
{
    setText(Column::toolTip(), value);
}

QString VUKCConfigRow::contextHelp() const
{
    return text(Column::contextHelp());
}

void VUKCConfigRow::setContextHelp(const QString &value)
{
    setText(Column::contextHelp(), value);
}

VUKCConfigTablePtr VUKCConfigRow::configTable() const
{
    return as<VUKCConfigTable>(
        firstRecordWithValue(kVUKCConfigTableTableName, VUKCColumns::ConfigTable::configTableId(), configTableId()));
}

void VUKCConfigRow::setConfigTable(const VUKCConfigTable *configTable)
{
    setConfigTableId(configTable ? configTable->configTableId() : 0);
}

QList<VUKCPropertyPtr> VUKCConfigRow::properties() const
{
    return as<VUKCProperty>(objectsForNavigation(Column::Navigations::properties()));
}

QList<VUKCHelpLinkPtr> VUKCConfigRow::helpLinks() const
{
    return as<VUKCHelpLink>(objectsForNavigation(Column::Navigations::helpLinks()));
}

QList<VUKCRectangleSizePtr> VUKCConfigRow::rectangleSizes() const
{
    return as<VUKCRectangleSize>(objectsForNavigation(Column::Navigations::rectangleSizes()));
}

VUKDObjectList VUKCConfigRow::objectsForNavigation(const QString &navigationName) const
{
    const QString *table = nullptr;
    if (navigationName == Column::Navigations::properties())
        table = &kVUKCPropertyTableName;
    else if (navigationName == Column::Navigations::helpLinks())
        table = &kVUKCHelpLinkTableName;
    else if (navigationName == Column::Navigations::rectangleSizes())
        table = &kVUKCRectangleSizeTableName;
    if (!table)
        return {};
    return recordsWithValue(*table, QStringLiteral("configRowId"), configRowId());
}
