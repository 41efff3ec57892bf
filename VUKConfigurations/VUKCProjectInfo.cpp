/*
 * Reads and writes the single fields of a project record through the inherited text helpers. It
 * has no relations to other tables and does no parsing, so numbers come out as the text that was
 * stored.
 */
#include "VUKCProjectInfo.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"

namespace ProjectInfoColumn = VUKCColumns::ProjectInfo;

QString VUKCProjectInfo::tableName() const
{
    return kVUKCProjectInfoTableName;
}

QString VUKCProjectInfo::projectID() const
{
    return text(ProjectInfoColumn::projectID());
}

void VUKCProjectInfo::setProjectID(const QString &value)
{
    setText(ProjectInfoColumn::projectID(), value);
}

QString VUKCProjectInfo::projectName() const
{
    return text(ProjectInfoColumn::projectName());
}

void VUKCProjectInfo::setProjectName(const QString &value)
{
    setText(ProjectInfoColumn::projectName(), value);
}

QString VUKCProjectInfo::projectOverview() const
{
    return text(ProjectInfoColumn::projectOverview());
}

void VUKCProjectInfo::setProjectOverview(const QString &value)
{
    setText(ProjectInfoColumn::projectOverview(), value);
}

// The four parts of the rectangle are text in separate columns. A caller that calculates with them
// must parse each one and decide what a missing or unreadable part means.
QString VUKCProjectInfo::identifierRectX() const
{
    return text(ProjectInfoColumn::identifierRectX());
}

// Takes the text as it is, without checking that it is a number; the same goes for the setters of
// the other three parts.
void VUKCProjectInfo::setIdentifierRectX(const QString &value)
{
    setText(ProjectInfoColumn::identifierRectX(), value);
}

QString VUKCProjectInfo::identifierRectY() const
{
    return text(ProjectInfoColumn::identifierRectY());
}

void VUKCProjectInfo::setIdentifierRectY(const QString &value)
{
    setText(ProjectInfoColumn::identifierRectY(), value);
}

QString VUKCProjectInfo::identifierRectWidth() const
{
    return text(ProjectInfoColumn::identifierRectWidth());
}

void VUKCProjectInfo::setIdentifierRectWidth(const QString &value)
{
    setText(ProjectInfoColumn::identifierRectWidth(), value);
}

QString VUKCProjectInfo::identifierRectHeight() const
{
    return text(ProjectInfoColumn::identifierRectHeight());
}

void VUKCProjectInfo::setIdentifierRectHeight(const QString &value)
{
    setText(ProjectInfoColumn::identifierRectHeight(), value);
}
