#include "VUKCProjectInfo.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"

namespace Column = VUKCColumns::ProjectInfo;

QString VUKCProjectInfo::tableName() const
{
    return kVUKCProjectInfoTableName;
}

QString VUKCProjectInfo::projectID() const
{
    return text(Column::projectID());
}

void VUKCProjectInfo::setProjectID(const QString &value)
{
    setText(Column::projectID(), value);
}

QString VUKCProjectInfo::projectName() const
{
    return text(Column::projectName());
}

void VUKCProjectInfo::setProjectName(const QString &value)
{
    setText(Column::projectName(), value);
}

QString VUKCProjectInfo::projectOverview() const
{
    return text(Column::projectOverview());
}

void VUKCProjectInfo::setProjectOverview(const QString &value)
{
    setText(Column::projectOverview(), value);
}

QString VUKCProjectInfo::identifierRectX() const
{
    return text(Column::identifierRectX());
}

void VUKCProjectInfo::setIdentifierRectX(const QString &value)
{
    setText(Column::identifierRectX(), value);
}

QString VUKCProjectInfo::identifierRectY() const
{
    return text(Column::identifierRectY());
}

void VUKCProjectInfo::setIdentifierRectY(const QString &value)
{
    setText(Column::identifierRectY(), value);
}

QString VUKCProjectInfo::identifierRectWidth() const
{
    return text(Column::identifierRectWidth());
}

void VUKCProjectInfo::setIdentifierRectWidth(const QString &value)
{
    setText(Column::identifierRectWidth(), value);
}

QString VUKCProjectInfo::identifierRectHeight() const
{
    return text(Column::identifierRectHeight());
}

void VUKCProjectInfo::setIdentifierRectHeight(const QString &value)
{
    setText(Column::identifierRectHeight(), value);
}
