#pragma once

#include "VUKMatchRecordPair.h"

#include <QList>

#include <memory>
#include <optional>

// One section of a document as matched: keyer A's and keyer B's header tables
// and the record pairs in display order. The open set's state
// (VUKBatchInfo::arbitrationRecords) keeps the current document's sections;
// they are shared, so every holder sees the same live objects.
class VUKMatchedSection {
public:
    // Table id of keyer A's header ("single") table of this section; none when
    // A's side has none.
    std::optional<qint64> headerA;
    std::optional<qint64> headerB;
    // The section number in the keyers' data; -1 for a section the arbitrator
    // added.
    qint64 sectionId = -1;
    bool arbitratorACreated = false;
    bool arbitratorBCreated = false;
    // Set for every section the matching creates.
    bool hasDifferences = false;
    QList<VUKMatchRecordPairPtr> matchedRecords;
};
using VUKMatchedSectionPtr = std::shared_ptr<VUKMatchedSection>;
using VUKMatchedSections = QList<VUKMatchedSectionPtr>;
