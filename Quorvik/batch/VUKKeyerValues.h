#pragma once

#include "VUKBatchRecordPointers.h"

#include <QHash>
#include <QString>

class VUKDataContext;

// The values keyer A and keyer B gave for a field, which a review set carries
// for arbitration, stored in the batch beside the field under the keyer name
// "<data name>_Keyer<role>" (role "A" or "B"):
// - in a detail table, in a keyer column of that name (column order and
//   configuration row 999), on the field's own line;
// - in a header table, on a keyer line (line order 999) of two fields: a label
//   in the table's first column whose own data name is the keyer name and
//   whose value is the label of the field's line, and the keyer's value in the
//   field's own column.
// Keyer names are matched ignoring case. Each keyer field carries the keyer of
// the field it belongs to.
class VUKKeyerValues {
public:
    explicit VUKKeyerValues(VUKDataContext &context);

    // The name keyer `role`'s value of the data name is stored under.
    static QString keyerName(const QString &dataPropertyName, const QString &role);

    // Stores keyer `role`'s value (with its mark and override flag) of the
    // field, whose table is `tableId`: the keyer field of that name is
    // changed, or made with its keyer column or keyer line. Nothing when the
    // field, its line or the table does not exist.
    void setValue(const QString &value, qint32 markedState, bool overrideValidation, qint64 fieldId, qint64 tableId,
        const QString &dataPropertyName, const QString &role);
    // Stores keyer A's and keyer B's values of data name `dataPropertyName`
    // for the field, as the fields of `fieldsByName` under "<name>_KeyerA"
    // and "<name>_KeyerB" (lower-cased keys with `lowerCasedNames`) hold them:
    // how a record's keyer values follow it when it is copied or moved.
    void copyValues(const QHash<QString, VUKFieldPtr> &fieldsByName, bool lowerCasedNames,
        const QString &dataPropertyName, qint64 fieldId, qint64 tableId);
    // Removes keyer `role`'s value of the field: in a header table the keyer
    // line, in a detail table the keyer field (its column stays). Nothing
    // when no such value is stored, or the table does not exist.
    void remove(qint64 tableId, qint64 fieldId, const QString &dataPropertyName, const QString &role);

private:
    // The keyer field of a detail field's line, made in its keyer column
    // (made too) when missing; `isNew` tells which.
    VUKFieldPtr detailKeyerField(
        const VUKField &field, const VUKLine &line, qint64 tableId, const QString &name, bool *isNew);
    VUKFieldPtr headerKeyerField(const VUKField &field, const VUKLine &line, const VUKTable &table, const QString &name,
        qint32 markedState, bool overrideValidation, bool *isNew);
    VUKFieldPtr newField(const VUKExpectedColumn *column, const VUKLine &line);

    VUKDataContext &m_context;
};
