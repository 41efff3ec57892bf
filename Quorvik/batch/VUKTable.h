#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// One section table of a form type on a document: the header table ("single",
// one record) or the detail table ("table", many records) of a form section.
class VUKTable : public VUKBatchRecord {
public:
    QString tableName() const override;

    // The form section number the table belongs to.
    qint64 section() const;
    void setSection(qint64 value);
    qint64 page() const;
    void setPage(qint64 value);
    qint64 oid() const;
    void setOid(qint64 value);
    qint64 tableId() const;
    void setTableId(qint64 value);
    std::optional<qint64> documentTypeId() const;
    void setDocumentTypeId(std::optional<qint64> value);
    // "single" or "table".
    QString type() const;
    void setType(const QString &value);

    // Relations: the form type whose documentTypeId is this one's (none at
    // once when this documentTypeId is none), the table's columns (keyer
    // columns included) and lines, in insertion order.
    VUKDocumentTypePtr documentType() const;
    // Stores the form type's documentTypeId (none for none).
    void setDocumentType(const VUKDocumentType *documentType);
    VUKExpectedColumnList expectedColumns() const;
    VUKLineList lines() const;

    // The archived form of the table: a dictionary that a property list
    // holds, under the keys "VUKSection", "VUKPage", "VUKId", "VUKTableId",
    // "VUKDocumentTypeId" and "VUKType" (the last two only when set).
    void encodeWithCoder(QVariantMap &coder) const;
    // A table read back from that form: a plain record held by no manager,
    // whose relations answer nothing until a manager holds it.
    static VUKTablePtr initWithCoder(const QVariantMap &coder);
};
