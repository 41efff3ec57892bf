#include "VUKAudit.h"

#include "VUKBatchConstants.h"
#include "VUKField.h"

QString VUKAudit::tableName() const
{
    return kVUKAuditTableName;
}

bool VUKAudit::accepted() const
{
    return flag(QStringLiteral("accepted"));
}

void VUKAudit::setAccepted(bool value)
{
    setFlag(QStringLiteral("accepted"), value);
}

std::optional<qint64> VUKAudit::fieldId() const
{
    return optionalInteger(QStringLiteral("fieldId"));
}

void VUKAudit::setFieldId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("fieldId"), value);
}

QString VUKAudit::oldValue() const
{
    return text(QStringLiteral("oldValue"));
}

void VUKAudit::setOldValue(const QString &value)
{
    setText(QStringLiteral("oldValue"), value);
}

VUKFieldPtr VUKAudit::field() const
{
    return as<VUKField>(firstRelated(kVUKFieldTableName, QStringLiteral("fieldId"), fieldId()));
}

void VUKAudit::setField(const VUKField *field)
{
    setFieldId(field ? std::optional<qint64>(field->fieldId()) : std::nullopt);
}
