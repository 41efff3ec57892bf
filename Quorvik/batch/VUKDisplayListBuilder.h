#pragma once

#include "VUKBatchRecordPointers.h"
#include "VUKLineData.h"

#include <QHash>
#include <QList>

#include <unordered_set>

class VUKDataContext;
class VUKReviewVisits;

// Builds the grid rows of one section table for VUKDataManager's display
// list: one row per line order 0 ... n-1 (n the number of the table's lines),
// one cell per configuration column, filled from the line's field in that
// column, the field's rectangle and audit (or the reviewer's pass by visit),
// and the line's record guide.
//
// Every record is found through the managers' indexes (lines by table, fields
// by line, rectangles and audits by field), so a table costs about its number
// of cells, whatever the size of the batch. Nothing is made or changed.
class VUKDisplayListBuilder {
public:
    // `auditingLines`: when not empty, only rows of these lines are made.
    // `reviewVisits`: the fields a reviewer passed by visiting them, shown
    // passed while they have no Audit.
    VUKDisplayListBuilder(const VUKDataContext &context, const std::unordered_set<VUKLinePtr> &auditingLines,
        const VUKReviewVisits &reviewVisits);

    QList<VUKLineData> rowsOfTable(qint64 tableId) const;

private:
    VUKFieldData cell(const VUKExpectedColumn &column, const QHash<qint64, VUKFieldPtr> &fieldsByColumn,
        const QPointF &recordGuide) const;

    const VUKDataContext &m_context;
    const std::unordered_set<VUKLinePtr> &m_auditingLines;
    const VUKReviewVisits &m_reviewVisits;
};
