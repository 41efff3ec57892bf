#include "VUKTable.h"

#include "VUKArchiveValues.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDocumentType.h"
#include "VUKExpectedColumn.h"
#include "VUKLine.h"

namespace Column = VUKBatchColumns::Table;

QString VUKTable::tableName() const
{
    return kVUKTableTableName;
}

qint64 VUKTable::section() const
{
    return integer(Column::section());
}

void VUKTable::setSection(qint64 value)
{
    setInteger(Column::section(), value);
}

qint64 VUKTable::page() const
{
    return integer(Column::page());
}

void VUKTable::setPage(qint64 value)
{
    setInteger(Column::page(), value);
}

qint64 VUKTable::oid() const
{
    return integer(Column::oid());
}

void VUKTable::setOid(qint64 value)
{
    setInteger(Column::oid(), value);
}

qint64 VUKTable::tableId() const
{
    return integer(Column::tableId());
}

void VUKTable::setTableId(qint64 value)
{
    setInteger(Column::tableId(), value);
}

std::optional<qint64> VUKTable::documentTypeId() const
{
    return optionalInteger(Column::documentTypeId());
}

void VUKTable::setDocumentTypeId(std::optional<qint64> value)
{
    setOptionalInteger(Column::documentTypeId(), value);
}

QString VUKTable::type() const
{
    return text(Column::type());
}

void VUKTable::setType(const QString &value)
{
    setText(Column::type(), value);
}

VUKDocumentTypePtr VUKTable::documentType() const
{
    return as<VUKDocumentType>(
        firstRelated(kVUKDocumentTypeTableName, VUKBatchColumns::DocumentType::documentTypeId(), documentTypeId()));
}

void VUKTable::setDocumentType(const VUKDocumentType *documentType)
{
    setDocumentTypeId(documentType ? std::optional<qint64>(documentType->documentTypeId()) : std::nullopt);
}

VUKExpectedColumnList VUKTable::expectedColumns() const
{
    return as<VUKExpectedColumn>(
        related(kVUKExpectedColumnTableName, VUKBatchColumns::ExpectedColumn::tableId(), tableId()));
}

VUKLineList VUKTable::lines() const
{
    return as<VUKLine>(related(kVUKLineTableName, VUKBatchColumns::Line::tableId(), tableId()));
}

void VUKTable::encodeWithCoder(QVariantMap &coder) const
{
    coder.insert(QStringLiteral("VUKSection"), section());
    coder.insert(QStringLiteral("VUKPage"), page());
    coder.insert(QStringLiteral("VUKId"), oid());
    coder.insert(QStringLiteral("VUKTableId"), tableId());
    VUKArchiveValues::encodeObject(coder, QStringLiteral("VUKDocumentTypeId"), documentTypeId());
    VUKArchiveValues::encodeObject(coder, QStringLiteral("VUKType"), type());
}

VUKTablePtr VUKTable::initWithCoder(const QVariantMap &coder)
{
    VUKTablePtr table = VUKDDataObject::make<VUKTable>(0);
    table->setSection(VUKArchiveValues::decodeInteger(coder, QStringLiteral("VUKSection")));
    table->setPage(VUKArchiveValues::decodeInteger(coder, QStringLiteral("VUKPage")));
    table->setOid(VUKArchiveValues::decodeInteger(coder, QStringLiteral("VUKId")));
    table->setTableId(VUKArchiveValues::decodeInteger(coder, QStringLiteral("VUKTableId")));
    table->setDocumentTypeId(VUKArchiveValues::decodeOptionalInteger(coder, QStringLiteral("VUKDocumentTypeId")));
    table->setType(coder.value(QStringLiteral("VUKType")).toString());
    return table;
}
