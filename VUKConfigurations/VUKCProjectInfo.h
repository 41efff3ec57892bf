/*
 * Declares the record class for the project, which has no data members and reaches its values
 * through its base class.
 */
#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// The project: id (matched ignoring case), name, overview and the identifier
// rectangle, all as text.
class VUKCProjectInfo : public VUKCDataObject {
public:
    QString tableName() const override;

    QString projectID() const;
    void setProjectID(const QString &value);
    QString projectName() const;
    void setProjectName(const QString &value);
    QString projectOverview() const;
    void setProjectOverview(const QString &value);
    // Each part of the rectangle has its own setter, so moving or resizing it takes several calls,
    // and a reader in between sees old and new parts mixed.
    QString identifierRectX() const;
    void setIdentifierRectX(const QString &value);
    QString identifierRectY() const;
    void setIdentifierRectY(const QString &value);
    QString identifierRectWidth() const;
    void setIdentifierRectWidth(const QString &value);
    QString identifierRectHeight() const;
    void setIdentifierRectHeight(const QString &value);
};
