#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// One named value of a property. A single-valued property keeps its value
// under the property's own name.
class VUKCValue : public VUKCDataObject {
public:
    QString tableName() const override;

    qint64 propertyId() const;
    void setPropertyId(qint64 value);
    QString name() const;
    void setName(const QString &value);
    QString value() const;
    void setValue(const QString &value);

    // The property whose propertyId is this one's.
    VUKCPropertyPtr property() const;
    // Copies the property's propertyId (0 for none).
    void setProperty(const VUKCProperty *property);
};
