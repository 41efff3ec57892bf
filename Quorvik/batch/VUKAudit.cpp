/*
 * Gives typed access to one record of the Audit table through the column helpers inherited from
 * VUKBatchRecord. The field under audit is held as a fieldId, so field() searches the Field table
 * on each call and setField() stores just the id.
 */
#include "VUKAudit.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"

namespace AuditColumn = VUKBatchColumns::Audit;

QString VUKAudit::tableName() const
{
    return kVUKAuditTableName;
}

bool VUKAudit::accepted() const
{
    return flag(AuditColumn::accepted());
}

void VUKAudit::setAccepted(bool value)
{
    setFlag(AuditColumn::accepted(), value);
}

std::optional<qint64> VUKAudit::fieldId() const
{
    return optionalInteger(AuditColumn::fieldId());
}

void VUKAudit::setFieldId(std::optional<qint64> value)
{
    setOptionalInteger(AuditColumn::fieldId(), value);
}

QString VUKAudit::oldValue() const
{
    return text(AuditColumn::oldValue());
}

void VUKAudit::setOldValue(const QString &value)
{
    setText(AuditColumn::oldValue(), value);
}

VUKFieldPtr VUKAudit::field() const
{
    return as<VUKField>(firstRelated(kVUKFieldTableName, VUKBatchColumns::Field::fieldId(), fieldId()));
}

void VUKAudit::setField(const VUKField *field)
{
    // The field needs its fieldId before this call, because a later change of that id is not
    // carried over to this record.
    setFieldId(field ? std::optional<qint64>(field->fieldId()) : std::nullopt);
}
