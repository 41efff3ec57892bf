/*
 * Gives typed access to the columns of a table record and converts the record to and from a
 * dictionary. Each getter and setter passes a column descriptor to the base record's value
 * functions, so this class adds no storage of its own. Relations are looked up by id on each call:
 * the form type through `documentTypeId`, the columns and lines through `tableId`. Changing one of
 * these ids therefore changes what the relations answer.
 */
#include "VUKTable.h"

#include "VUKArchiveValues.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDocumentType.h"
#include "VUKExpectedColumn.h"
#include "VUKLine.h"

namespace TableColumn = VUKBatchColumns::Table;

QString VUKTable::tableName() const
{
    return kVUKTableTableName;
}

qint64 VUKTable::section() const
{
    return integer(TableColumn::section());
}

void VUKTable::setSection(qint64 value)
{
    setInteger(TableColumn::section(), value);
}

qint64 VUKTable::page() const
{
    return integer(TableColumn::page());
}

void VUKTable::setPage(qint64 value)
{
    setInteger(TableColumn::page(), value);
}

qint64 VUKTable::oid() const
{
    return integer(TableColumn::oid());
}

void VUKTable::setOid(qint64 value)
{
    setInteger(TableColumn::oid(), value);
}

qint64 VUKTable::tableId() const
{
    return integer(TableColumn::tableId());
}

void VUKTable::setTableId(qint64 value)
{
    setInteger(TableColumn::tableId(), value);
}

std::optional<qint64> VUKTable::documentTypeId() const
{
    // Optional, so that a table without a form type differs from one whose id is 0.
    return optionalInteger(TableColumn::documentTypeId());
}

void VUKTable::setDocumentTypeId(std::optional<qint64> value)
{
    setOptionalInteger(TableColumn::documentTypeId(), value);
}

QString VUKTable::type() const
{
    return text(TableColumn::type());
}

void VUKTable::setType(const QString &value)
{
    setText(TableColumn::type(), value);
}

VUKDocumentTypePtr VUKTable::documentType() const
{
    return as<VUKDocumentType>(
        firstRelated(kVUKDocumentTypeTableName, VUKBatchColumns::DocumentType::documentTypeId(), documentTypeId()));
}

void VUKTable::setDocumentType(const VUKDocumentType *documentType)
{
    // Just the id is stored, not the pointer, so the table does not keep the form type alive. Null
    // clears the link.
    setDocumentTypeId(documentType ? std::optional<qint64>(documentType->documentTypeId()) : std::nullopt);
}

VUKExpectedColumnList VUKTable::expectedColumns() const
{
    // Children are matched on `tableId`, not on `oid`; the two are separate columns.
    return as<VUKExpectedColumn>(
        related(kVUKExpectedColumnTableName, VUKBatchColumns::ExpectedColumn::tableId(), tableId()));
}

VUKLineList VUKTable::lines() const
{
    return as<VUKLine>(related(kVUKLineTableName, VUKBatchColumns::Line::tableId(), tableId()));
}

void VUKTable::encodeWithCoder(QVariantMap &coder) const
{
    // The keys must stay the same as those in `initWithCoder`, or archives already written lose
    // the value on reading.
    coder.insert(QStringLiteral("VUKSection"), section());
    coder.insert(QStringLiteral("VUKPage"), page());
    coder.insert(QStringLiteral("VUKId"), oid());
    coder.insert(QStringLiteral("VUKTableId"), tableId());
    // These two go through `encodeObject` because they can be unset; the four integers above are
    // written in each case.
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
    // Decoded as an optional, so a table archived without a form type does not come back with id
    // 0.
    table->setDocumentTypeId(VUKArchiveValues::decodeOptionalInteger(coder, QStringLiteral("VUKDocumentTypeId")));
    // A missing key gives an invalid QVariant, whose toString() is a null string.
    table->setType(coder.value(QStringLiteral("VUKType")).toString());
    return table;
}
