#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>

#include <optional>

// A field's focus rectangle on the page image, in image pixels.
class VUKCoords : public VUKBatchRecord {
public:
    QString tableName() const override;

    qint64 x() const;
    void setX(qint64 value);
    qint64 y() const;
    void setY(qint64 value);
    qint64 width() const;
    void setWidth(qint64 value);
    qint64 height() const;
    void setHeight(qint64 value);
    std::optional<qint64> fieldId() const;
    void setFieldId(std::optional<qint64> value);

    // The Field whose fieldId is this one's (none at once when this fieldId is
    // none); setting stores the field's fieldId (none for none).
    VUKFieldPtr field() const;
    void setField(const VUKField *field);
};
