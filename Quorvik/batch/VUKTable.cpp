#include "VUKTable.h"

#include "VUKArchiveValues.h"
#include "VUKBatchConstants.h"
#include "VUKDocumentType.h"
#include "VUKExpectedColumn.h"
#include "VUKLine.h"

QString VUKTable::tableName() const
{
    return kVUKTableTableName;
}

qint64 VUKTable::section() const
{
    return integer(QStringLiteral("section"));
}

void VUKTable::setSection(qint64 value)
{
    setInteger(QStringLiteral("section"), value);
}

qint64 VUKTable::page() const
{
    return integer(QStringLiteral("page"));
}

void VUKTable::setPage(qint64 value)
{
    setInteger(QStringLiteral("page"), value);
}

qint64 VUKTable::oid() const
{
    return integer(QStringLiteral("oid"));
}

void VUKTable::setOid(qint64 value)
{
    setInteger(QStringLiteral("oid"), value);
}

qint64 VUKTable::tableId() const
{
    return integer(QStringLiteral("tableId"));
}

void VUKTable::setTableId(qint64 value)
{
    setInteger(QStringLiteral("tableId"), value);
}

std::optional<qint64> VUKTable::documentTypeId() const
{
    return optionalInteger(QStringLiteral("documentTypeId"));
}

void VUKTable::setDocumentTypeId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("documentTypeId"), value);
}

QString VUKTable::type() const
{
    return text(QStringLiteral("type"));
}

void VUKTable::setType(const QString &value)
{
    setText(QStringLiteral("type"), value);
}

VUKDocumentTypePtr VUKTable::documentType() const
{
    return as<VUKDocumentType>(
        firstRelated(kVUKDocumentTypeTableName, QStringLiteral("documentTypeId"), documentTypeId()));
}

void VUKTable::setDocumentType(const VUKDocumentType *documentType)
{
    setDocumentTypeId(documentType ? std::optional<qint64>(documentType->documentTypeId()) : std::nullopt);
}

VUKExpectedColumnList VUKTable::expectedColumns() const
{
    return as<VUKExpectedColumn>(related(kVUKExpectedColumnTableName, QStringLiteral("tableId"), tableId()));
}

VUKLineList VUKTable::lines() const
{
    return as<VUKLine>(related(kVUKLineTableName, QStringLiteral("tableId"), tableId()));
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
