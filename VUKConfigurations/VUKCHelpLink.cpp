/*
 * Reads and writes a help link record and resolves its optional row number to the configuration
 * row.
 */
#include "VUKCHelpLink.h"

#include "VUKCColumns.h"
#include "VUKCConfigRow.h"
#include "VUKCConstants.h"

namespace HelpLinkColumn = VUKCColumns::HelpLink;

QString VUKCHelpLink::tableName() const
{
    return kVUKCHelpLinkTableName;
}

std::optional<qint64> VUKCHelpLink::configRowId() const
{
    return number(HelpLinkColumn::configRowId());
}

void VUKCHelpLink::setConfigRowId(std::optional<qint64> value)
{
    setNumber(HelpLinkColumn::configRowId(), value);
}

QString VUKCHelpLink::URL() const
{
    return text(HelpLinkColumn::URL());
}

void VUKCHelpLink::setURL(const QString &value)
{
    setText(HelpLinkColumn::URL(), value);
}

VUKCConfigRowPtr VUKCHelpLink::configRow() const
{
    // Only an absent number means unlinked; 0 is looked up like any other key.
    const std::optional<qint64> key = configRowId();
    if (!key)
        return nullptr;
    return as<VUKCConfigRow>(
        firstRecordWithValue(kVUKCConfigRowTableName, VUKCColumns::ConfigRow::configRowId(), *key));
}

// Passing nullopt rather than 0 keeps an unlinked help link distinct from one that points at a row
// numbered 0.
void VUKCHelpLink::setConfigRow(const VUKCConfigRow *configRow)
{
    setConfigRowId(configRow ? std::optional<qint64>(configRow->configRowId()) : std::nullopt);
}
