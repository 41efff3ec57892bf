#pragma once

#include "VUKBatchRecordPointers.h"

#include <QHash>
#include <QList>
#include <QString>

class VUKBatchNotifier;
class VUKCConfigManager;
class VUKDataContext;

// Moves what was keyed for a document under its previous form type to the
// tables of its current form type when the user changes the document's form
// type: per section, header values to the header fields of the same data name
// (ignoring case) and detail records, in order, column by column to the
// columns of the same data name (exact). Marks and override flags go with the
// values, failed audits go as failures without an old value (passed ones are
// dropped), and keyer A's and keyer B's values are stored again beside the
// new fields. The previous form type's tables keep their data.
//
// The current form type's detail records are replaced by the carried ones,
// except in the columns the previous form type does not have: there each
// record keeps what it held at the same line order (value, mark, override
// flag, audit and keyer values), so that changing a form type and back loses
// nothing keyed in columns of its own.
//
// What it writes is announced on the batch's notifier: each header field
// filled (once), and per section the current form type's records replaced,
// as its old lines removed and the carried ones inserted; the header a
// section lacked comes with the synchronisation's own announcements.
class VUKFormTypeCarryOver {
public:
    // Works on the open batch's context with the project's configuration,
    // announcing on the notifier of the data manager that holds the context.
    VUKFormTypeCarryOver(VUKDataContext &context, VUKCConfigManager &config, VUKBatchNotifier &notifier);

    // Carries the document's values over from form type `previousType` to its
    // current form type. Nothing when the previous type is empty or equals
    // the current one ignoring case, or when it has no tables. Sections 0 up
    // to the number of the previous type's distinct section numbers are
    // carried.
    void carryOver(const QString &previousType, qint64 docIndex);

private:
    void carryHeader(const VUKTable &previousHeader, qint64 docIndex, const QString &currentType, qint64 section);
    void carryDetails(const VUKTable &previousDetails, const VUKTable &currentDetails);
    // What a field of the current form type held before its record was
    // refilled, and the table's records as such by line order, each its
    // fields by column name (keyer fields included).
    struct KeptField;
    using KeptRecord = QHash<QString, KeptField>;
    QList<KeptRecord> keptRecords(qint64 tableId) const;
    // Sets the field of column `index` on the line to what `record` held
    // under `name`, with its audit and keyer values.
    void keepField(const KeptRecord &record, const QString &name, qint64 lineId, qsizetype index, qint64 tableId);
    // Gives the field `fieldId` a failed audit when `source`'s first audit
    // failed, after dropping the first audit it had.
    void carryAudit(const VUKField *source, qint64 fieldId);

    VUKDataContext &m_context;
    VUKCConfigManager &m_config;
    VUKBatchNotifier &m_notifier;
};
