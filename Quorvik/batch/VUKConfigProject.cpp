/*
 * Each pair of accessors ties one property of a catalogue project to its column: the column name
 * comes from VUKCatalogColumns::Project, the conversion from the typed helpers of VUKConfigRecord.
 * Nothing is cached in this class, so a getter asks the record afresh on each call.
 */
#include "VUKConfigProject.h"

#include "VUKCatalogColumns.h"

namespace CatalogProjectColumn = VUKCatalogColumns::Project;

QString VUKConfigProject::tableName() const
{
    return QStringLiteral("Project");
}

QString VUKConfigProject::projectId() const
{
    return text(CatalogProjectColumn::projectId());
}

void VUKConfigProject::setProjectId(const QString &value)
{
    setText(CatalogProjectColumn::projectId(), value);
}

QString VUKConfigProject::name() const
{
    return text(CatalogProjectColumn::name());
}

void VUKConfigProject::setName(const QString &value)
{
    setText(CatalogProjectColumn::name(), value);
}

qint64 VUKConfigProject::numberOfBatches() const
{
    // A column that was never set reads as 0, so an unset count looks the same as a stored 0.
    return integer(CatalogProjectColumn::numberOfBatches());
}

void VUKConfigProject::setNumberOfBatches(qint64 value)
{
    setInteger(CatalogProjectColumn::numberOfBatches(), value);
}

QString VUKConfigProject::languageCode() const
{
    return text(CatalogProjectColumn::languageCode());
}

void VUKConfigProject::setLanguageCode(const QString &value)
{
    setText(CatalogProjectColumn::languageCode(), value);
}

qint64 VUKConfigProject::difficulty() const
{
    return integer(CatalogProjectColumn::difficulty());
}

void VUKConfigProject::setDifficulty(qint64 value)
{
    setInteger(CatalogProjectColumn::difficulty(), value);
}
