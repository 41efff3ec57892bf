#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// The focus rectangle of a configuration row on the page image, in image
// pixels.
class VUKCRectangleSize : public VUKCDataObject {
public:
    QString tableName() const override;

    qint64 configRowId() const;
    void setConfigRowId(qint64 value);
    qint64 x() const;
    void setX(qint64 value);
    qint64 y() const;
    void setY(qint64 value);
    qint64 width() const;
    void setWidth(qint64 value);
    qint64 height() const;
    void setHeight(qint64 value);

    // The row whose configRowId is this one's.
    VUKCConfigRowPtr configRow() const;
    // Copies the row's configRowId (0 for none).
    void setConfigRow(const VUKCConfigRow *configRow);
};
