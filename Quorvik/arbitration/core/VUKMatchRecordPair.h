#pragma once

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// One line of the record matching: a record of keyer A beside a record of
// keyer B, to be arbitrated together.
class VUKMatchRecordPair {
public:
    // Line id of A's record (in keyer A's batch data); none when A has no
    // keyed record here.
    std::optional<qint64> left;
    // The same for keyer B.
    std::optional<qint64> right;
    // A's side is a record the arbitrator added during matching (no keyed line
    // behind it).
    bool isLeftArbitratorCreated = false;
    bool isRightArbitratorCreated = false;
    // Some compared value of the two records differs.
    bool hasDifferences = false;
    // The pair stands for the section's header rather than a detail record
    // (set by the arbitration of records on the pairs it makes for headers).
    bool isHeaderPair = false;
    // Line id of the arbitrator's own line for this pair; 0 until set.
    qint64 arbiterLineID = 0;
    // Field id of an arbitrator's field -> the value text the decisions keep
    // for it.
    QMap<qint64, QString> normalizedValues;

    friend bool operator==(const VUKMatchRecordPair &, const VUKMatchRecordPair &) = default;
};
using VUKMatchRecordPairPtr = std::shared_ptr<VUKMatchRecordPair>;
