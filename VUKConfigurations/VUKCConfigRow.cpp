/*
 * Gives typed access to one ConfigRow record: getters and setters pass column names from
 * VUKCColumns::ConfigRow to the inherited integer, text and flag accessors, so the class has no
 * data members of its own. Relations are not kept as pointers. The parent section is found by
 * matching configTableId in the ConfigTable table, and children are found by matching this row's
 * configRowId in their own tables. These searches run anew on each call, so a changed id changes
 * the next result.
 */
#include "VUKCConfigRow.h"

#include "VUKCColumns.h"
#include "VUKCConfigTable.h"
#include "VUKCConstants.h"
#include "VUKCHelpLink.h"
#include "VUKCProperty.h"
#include "VUKCRectangleSize.h"

namespace ConfigRowColumn = VUKCColumns::ConfigRow;

QString VUKCConfigRow::tableName() const
{
    return kVUKCConfigRowTableName;
}

qint64 VUKCConfigRow::oid() const
{
    return integer(ConfigRowColumn::oid());
}

void VUKCConfigRow::setOid(qint64 value)
{
    setInteger(ConfigRowColumn::oid(), value);
}

qint64 VUKCConfigRow::configRowId() const
{
    return integer(ConfigRowColumn::configRowId());
}

void VUKCConfigRow::setConfigRowId(qint64 value)
{
    setInteger(ConfigRowColumn::configRowId(), value);
}

qint64 VUKCConfigRow::configTableId() const
{
    return integer(ConfigRowColumn::configTableId());
}

void VUKCConfigRow::setConfigTableId(qint64 value)
{
    setInteger(ConfigRowColumn::configTableId(), value);
}

qint64 VUKCConfigRow::order() const
{
    return integer(ConfigRowColumn::order());
}

void VUKCConfigRow::setOrder(qint64 value)
{
    setInteger(ConfigRowColumn::order(), value);
}

QString VUKCConfigRow::type() const
{
    return text(ConfigRowColumn::type());
}

void VUKCConfigRow::setType(const QString &value)
{
    setText(ConfigRowColumn::type(), value);
}

QString VUKCConfigRow::headerText() const
{
    return text(ConfigRowColumn::headerText());
}

void VUKCConfigRow::setHeaderText(const QString &value)
{
    setText(ConfigRowColumn::headerText(), value);
}

QString VUKCConfigRow::dataPropertyName() const
{
    return text(ConfigRowColumn::dataPropertyName());
}

void VUKCConfigRow::setDataPropertyName(const QString &value)
{
    setText(ConfigRowColumn::dataPropertyName(), value);
}

bool VUKCConfigRow::audit() const
{
    return flag(ConfigRowColumn::audit());
}

void VUKCConfigRow::setAudit(bool value)
{
    setFlag(ConfigRowColumn::audit(), value);
}

qint64 VUKCConfigRow::failPercentAllowed() const
{
    return integer(ConfigRowColumn::failPercentAllowed());
}

void VUKCConfigRow::setFailPercentAllowed(qint64 value)
{
    setInteger(ConfigRowColumn::failPercentAllowed(), value);
}

QString VUKCConfigRow::toolTip() const
{
    return text(ConfigRowColumn::toolTip());
}

void VUKCConfigRow::setToolTip(const QString &value)
{
    setText(ConfigRowColumn::toolTip(), value);
}

QString VUKCConfigRow::contextHelp() const
{
    return text(ConfigRowColumn::contextHelp());
}

void VUKCConfigRow::setContextHelp(const QString &value)
{
    setText(ConfigRowColumn::contextHelp(), value);
}

VUKCConfigTablePtr VUKCConfigRow::configTable() const
{
    // Takes the first section with this id. A row that was given no section through setConfigTable
    // holds 0 and therefore searches for id 0.
    return as<VUKCConfigTable>(
        firstRecordWithValue(kVUKCConfigTableTableName, VUKCColumns::ConfigTable::configTableId(), configTableId()));
}

void VUKCConfigRow::setConfigTable(const VUKCConfigTable *configTable)
{
    // Only the number is copied. If the section is given another configTableId later, this row
    // keeps the old one and configTable() no longer leads to that section.
    setConfigTableId(configTable ? configTable->configTableId() : 0);
}

QList<VUKCPropertyPtr> VUKCConfigRow::properties() const
{
    // Goes through objectsForNavigation so that the typed list and the generic lookup by name
    // share one choice of table.
    return as<VUKCProperty>(objectsForNavigation(ConfigRowColumn::Navigations::properties()));
}

QList<VUKCHelpLinkPtr> VUKCConfigRow::helpLinks() const
{
    return as<VUKCHelpLink>(objectsForNavigation(ConfigRowColumn::Navigations::helpLinks()));
}

QList<VUKCRectangleSizePtr> VUKCConfigRow::rectangleSizes() const
{
    return as<VUKCRectangleSize>(objectsForNavigation(ConfigRowColumn::Navigations::rectangleSizes()));
}

VUKDObjectList VUKCConfigRow::objectsForNavigation(const QString &navigationName) const
{
    // Points at one of the global table names; staying null doubles as the mark for a name that
    // matches no navigation.
    const QString *table = nullptr;
    if (navigationName == ConfigRowColumn::Navigations::properties())
        table = &kVUKCPropertyTableName;
    else if (navigationName == ConfigRowColumn::Navigations::helpLinks())
        table = &kVUKCHelpLinkTableName;
    else if (navigationName == ConfigRowColumn::Navigations::rectangleSizes())
        table = &kVUKCRectangleSizeTableName;
    // An unknown name gives an empty list, which callers cannot tell from a relation without
    // records.
    if (!table)
        return {};
    // The children hold the key under this same column name. For a row with oid 7 and configRowId
    // 3, Navigations::helpLinks() yields the HelpLink records whose configRowId is 3; the oid
    // plays no part.
    return recordsWithValue(*table, QStringLiteral("configRowId"), configRowId());
}
