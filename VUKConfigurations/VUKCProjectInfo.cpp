#include "VUKCProjectInfo.h"

#include "VUKCConstants.h"

QString VUKCProjectInfo::tableName() const
{
    return kVUKCProjectInfoTableName;
}

QString VUKCProjectInfo::projectID() const
{
    return text(QStringLiteral("projectID"));
}

void VUKCProjectInfo::setProjectID(const QString &value)
{
    setText(QStringLiteral("projectID"), value);
}

QString VUKCProjectInfo::projectName() const
{
    return text(QStringLiteral("projectName"));
}

void VUKCProjectInfo::setProjectName(const QString &value)
{
    setText(QStringLiteral("projectName"), value);
}

QString VUKCProjectInfo::projectOverview() const
{
    return text(QStringLiteral("projectOverview"));
}

void VUKCProjectInfo::setProjectOverview(const QString &value)
{
    setText(QStringLiteral("projectOverview"), value);
}

QString VUKCProjectInfo::identifierRectX() const
{
    return text(QStringLiteral("identifierRectX"));
}

void VUKCProjectInfo::setIdentifierRectX(const QString &value)
{
    setText(QStringLiteral("identifierRectX"), value);
}

QString VUKCProjectInfo::identifierRectY() const
{
    return text(QStringLiteral("identifierRectY"));
}

void VUKCProjectInfo::setIdentifierRectY(const QString &value)
{
    setText(QStringLiteral("identifierRectY"), value);
}

QString VUKCProjectInfo::identifierRectWidth() const
{
    return text(QStringLiteral("identifierRectWidth"));
}

void VUKCProjectInfo::setIdentifierRectWidth(const QString &value)
{
    setText(QStringLiteral("identifierRectWidth"), value);
}

QString VUKCProjectInfo::identifierRectHeight() const
{
    return text(QStringLiteral("identifierRectHeight"));
}

void VUKCProjectInfo::setIdentifierRectHeight(const QString &value)
{
    setText(QStringLiteral("identifierRectHeight"), value);
}
