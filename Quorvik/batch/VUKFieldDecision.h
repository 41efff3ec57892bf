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
    // The kind of table an edit is counted under in the keying statistics.
    enum class TableKey { Header, Detail };
    // How the value was decided, as the field's arbitration type records it:
    // A keyer A's value taken, B keyer B's, C both keyers' (they agree) or,
    // in a review, the reviewer's correction of keyer A's value; None no
    // keyer's in particular.
    enum class ArbType { None, A, B, C };

    // The texts the statistics and the batch file hold for them.
    static QString text(TableKey key)
    {
        return key == TableKey::Header ? QStringLiteral("Header") : QStringLiteral("Detail");
    }
    static QString text(ArbType type)
    {
        switch (type) {
        case ArbType::A: return QStringLiteral("A");
        case ArbType::B: return QStringLiteral("B");
        case ArbType::C: return QStringLiteral("C");
        case ArbType::None: break;
        }
        return QStringLiteral("");
    }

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
        TableKey tableKey = TableKey::Detail;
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
    std::optional<ArbType> arbType;
    // Counted once in the keying statistics.
    std::optional<Count> count;
};
