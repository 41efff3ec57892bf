#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// A named setting of a configuration row; its values hold the setting. Names
// are matched ignoring case.
class VUKCProperty : public VUKCDataObject {
public:
    QString tableName() const override;

    qint64 propertyId() const;
    void setPropertyId(qint64 value);
    qint64 configRowId() const;
    void setConfigRowId(qint64 value);
    QString name() const;
    void setName(const QString &value);

    // The row whose configRowId is this one's.
    VUKCConfigRowPtr configRow() const;
    // Copies the row's configRowId (0 for none).
    void setConfigRow(const VUKCConfigRow *configRow);
    // The values whose propertyId is this one's, in insertion order.
    QList<VUKCValuePtr> values() const;

    VUKDObjectList objectsForNavigation(const QString &navigationName) const override;
};
