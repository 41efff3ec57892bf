#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>

#include <optional>

// One keyed value: one cell of a line, in the column refExpectedColumnId names,
// keyed by the keyer refKeyerId names. Its mark (none, blank, illegible) is
// stored as the words "NONE", "BLANK" and "ILLEGIBLE".
class VUKField : public VUKBatchRecord {
public:
    QString tableName() const override;

    qint64 refExpectedColumnId() const;
    void setRefExpectedColumnId(qint64 value);
    qint64 refKeyerId() const;
    void setRefKeyerId(qint64 value);
    // The user accepted the value although it failed validation.
    bool overrideValidation() const;
    void setOverrideValidation(bool value);
    qint64 fieldId() const;
    void setFieldId(qint64 value);
    std::optional<qint64> lineId() const;
    void setLineId(std::optional<qint64> value);
    // The keyed text.
    QString value() const;
    void setValue(const QString &value);
    // A copy of a data name (header and keyer fields).
    QString dataPropertyName() const;
    void setDataPropertyName(const QString &value);
    // "NONE", "BLANK" or "ILLEGIBLE"; none when never marked.
    QString markedState() const;
    void setMarkedState(const QString &value);

    // "A", "B" or "C" for a value decided between two keyers; none otherwise.
    QString arbType() const;
    // An empty choice is stored as none.
    void setArbType(const QString &value);

    // Relations: the column whose oid is refExpectedColumnId and the keyer
    // whose oid is refKeyerId (always looked up, so refKeyerId 0 finds keyer
    // 0); the Line whose lineId is this one's (none at once when this lineId
    // is none); the field's audits and rectangles in insertion order.
    VUKExpectedColumnPtr expectedColumn() const;
    // Stores the column's oid (0 for none).
    void setExpectedColumn(const VUKExpectedColumn *expectedColumn);
    VUKKeyerPtr keyer() const;
    // Stores the keyer's oid (0 for none).
    void setKeyer(const VUKKeyer *keyer);
    VUKLinePtr line() const;
    // Stores the line's lineId (none for none).
    void setLine(const VUKLine *line);
    VUKAuditList audits() const;
    VUKCoordsList coords() const;

    // The stored word of a mark: "NONE" (0), "BLANK" (1), "ILLEGIBLE" (2); a
    // null string for another number.
    static QString stringValueForMarkedState(qint32 markedState);
    // The mark a stored word names, compared exactly; 0 for any other text.
    static qint32 markedStateFromString(const QString &string);

    // For diagnostics: "<VUKField: 0x…> value:…, fieldId = …".
    QString debugDescription() const;
};
