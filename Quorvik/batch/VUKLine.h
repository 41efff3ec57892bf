#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// One record (row) of a section table. Detail lines are numbered 0, 1, 2 ... by
// lineOrder; a keyer line (lineOrder 999) holds keyer values of a header field.
// The record guide of the line is its height `gh` and position `y` on the page
// image.
class VUKLine : public VUKBatchRecord {
public:
    QString tableName() const override;

    // Height of the record guide.
    std::optional<qint64> gh() const;
    void setGh(std::optional<qint64> value);
    // Position of the record guide.
    std::optional<qint64> y() const;
    void setY(std::optional<qint64> value);
    qint64 lineOrder() const;
    void setLineOrder(qint64 value);
    // The line is set to be audited by the reviewer.
    std::optional<bool> audit() const;
    void setAudit(std::optional<bool> value);
    // The user inserted the line between others.
    std::optional<bool> inserted() const;
    void setInserted(std::optional<bool> value);
    qint64 lineId() const;
    void setLineId(qint64 value);
    std::optional<qint64> tableId() const;
    void setTableId(std::optional<qint64> value);

    // Relations: the Table whose tableId is this one's (none at once when
    // this tableId is none), and the line's fields in insertion order.
    VUKTablePtr table() const;
    // Stores the table's tableId (none for none).
    void setTable(const VUKTable *table);
    VUKFieldList fields() const;

    // The archived form of the line: a dictionary that a property list holds,
    // under the keys "VUKgh", "VUKy", "VUKLineOrder", "VUKAudit",
    // "VUKInserted", "VUKLineId" and "VUKTableId" (optional values only when
    // set).
    void encodeWithCoder(QVariantMap &coder) const;
    // A line read back from that form: a plain record held by no manager,
    // whose relations answer nothing until a manager holds it.
    static VUKLinePtr initWithCoder(const QVariantMap &coder);
};
