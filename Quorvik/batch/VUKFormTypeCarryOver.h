#pragma once

#include "VUKBatchRecordPointers.h"

#include <QString>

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
// The current form type's detail records are replaced by the carried ones.
class VUKFormTypeCarryOver {
public:
    // Works on the open batch's context with the project's configuration.
    VUKFormTypeCarryOver(VUKDataContext &context, VUKCConfigManager &config);

    // Carries the document's values over from form type `previousType` to its
    // current form type. Nothing when the previous type is empty or equals
    // the current one ignoring case, or when it has no tables. Sections 0 up
    // to the number of the previous type's distinct section numbers are
    // carried.
    void carryOver(const QString &previousType, qint64 docIndex);

private:
    void carryHeader(const VUKTable &previousHeader, qint64 docIndex, const QString &currentType, qint64 section);
    void carryDetails(const VUKTable &previousDetails, const VUKTable &currentDetails);
    // Gives the field `fieldId` a failed audit when `source`'s first audit
    // failed, after dropping the first audit it had.
    void carryAudit(const VUKField *source, qint64 fieldId);

    VUKDataContext &m_context;
    VUKCConfigManager &m_config;
};
