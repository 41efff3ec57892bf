#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>

#include <optional>

// The reviewer's verdict on a field: passed (accepted) or failed, with the value
// the field had before the review.
class VUKAudit : public VUKBatchRecord {
public:
    QString tableName() const override;

    bool accepted() const;
    void setAccepted(bool value);
    std::optional<qint64> fieldId() const;
    void setFieldId(std::optional<qint64> value);
    QString oldValue() const;
    void setOldValue(const QString &value);

    // The Field whose fieldId is this one's (none at once when this fieldId is
    // none); setting stores the field's fieldId (none for none).
    VUKFieldPtr field() const;
    void setField(const VUKField *field);
};
