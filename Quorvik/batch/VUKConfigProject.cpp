#include "VUKConfigProject.h"

#include "VUKCatalogColumns.h"

namespace Column = VUKCatalogColumns::Project;

QString VUKConfigProject::tableName() const
{
    return QStringLiteral("Project");
}

QString VUKConfigProject::projectId() const
{
    return text(Column::projectId());
}

void VUKConfigProject::setProjectId(const QString &value)
{
    setText(Column::projectId(), value);
}

QString VUKConfigProject::name() const
{
    return text(Column::name());
}

void VUKConfigProject::setName(const QString &value)
{
    setText(Column::name(), value);
}

qint64 VUKConfigProject::numberOfBatches() const
{
    return integer(Column::numberOfBatches());
}

void VUKConfigProject::setNumberOfBatches(qint64 value)
{
    setInteger(Column::numberOfBatches(), value);
}

QString VUKConfigProject::languageCode() const
{
    return text(Column::languageCode());
}

void VUKConfigProject::setLanguageCode(const QString &value)
{
    setText(Column::languageCode(), value);
}

qint64 VUKConfigProject::difficulty() const
{
    return integer(Column::difficulty());
}

void VUKConfigProject::setDifficulty(qint64 value)
{
    setInteger(Column::difficulty(), value);
}
