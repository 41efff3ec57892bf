#include "VUKAudit.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"

namespace Column = VUKBatchColumns::Audit;

QString VUKAudit::tableName() const
{
    return kVUKAuditTableName;
}

bool VUKAudit::accepted() const
{
    return flag(Column::accepted());
}

void VUKAudit::setAccepted(bool value)
{
    setFlag(Column::accepted(), value);
}

std::optional<qint64> VUKAudit::fieldId() const
{
    return optionalInteger(Column::fieldId());
}

void VUKAudit::setFieldId(std::optional<qint64> value)
{
    setOptionalInteger(Column::fieldId(), value);
}

QString VUKAudit::oldValue() const
{
    return text(Column::oldValue());
}

void VUKAudit::setOldValue(const QString &value)
{
    setText(Column::oldValue(), value);
}

VUKFieldPtr VUKAudit::field() const
{
    return as<VUKField>(firstRelated(kVUKFieldTableName, VUKBatchColumns::Field::fieldId(), fieldId()));
}

void VUKAudit::setField(const VUKField *field)
{
    setFieldId(field ? std::optional<qint64>(field->fieldId()) : std::nullopt);
}
