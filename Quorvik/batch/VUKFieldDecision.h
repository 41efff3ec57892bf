#pragma once

#include <QList>
#include <QString>

#include <optional>

// One user's edit of one keyed field, as a keying, review or arbitration mode
// decides it: the value with its mark, acceptance and audit, the keyers'
// values the decision did not take, the arbitration type and whether the edit
// counts in the keying statistics. VUKDataManager::decideField() stores all of
// it at once and announces the change; a mode builds one per user edit and
// never writes the parts itself.
//
// What a mode leaves none is left as it is stored.
class VUKFieldDecision {
public:
    // A keyer's value kept beside the field, because the decision did not
    // take it (VUKKeyerValues).
    struct KeyerValue {
        QString role; // "A" or "B"
        QString value;
        qint32 markedState = 0;
        bool overridden = false;
    };

    // The edit's place in the keying statistics
    // (VUKBatchInfo::updateStatsWithChangedDoc).
    struct Count {
        qint64 document = 0;
        qint64 section = 0;
        QString tableKey; // "Header" or "Detail"
        QString columnKey;
        qint64 row = 0;
    };

    // The field: the line's field in the column at that index of the table,
    // made when missing (VUKDataManager::setFieldValueForLineId).
    qint64 lineId = -1;
    qint64 columnIndex = -1;
    qint64 tableId = -1;

    QString value;
    // 0 none, 1 blank, 2 illegible.
    qint32 markedState = 0;
    // The user accepted the value although it failed validation.
    bool overridden = false;
    // 0 passed, 1 failed, 2 not yet reviewed; stored with `reviewedFrom`.
    qint32 auditState = 2;

    // A reviewer's decision: the field's audit becomes one of `auditState`
    // holding this value, the one before the review.
    std::optional<QString> reviewedFrom;
    // The keyer values the field keeps: every other keyer value of the field
    // is removed.
    std::optional<QList<KeyerValue>> keyerValues;
    // "A", "B" or "C" for a value decided between keyers; "" for none.
    std::optional<QString> arbType;
    // Counted once in the keying statistics.
    std::optional<Count> count;
};
