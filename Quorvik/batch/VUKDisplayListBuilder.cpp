/*
 * Turns the stored lines and fields of one table into rows the grid can show. rowsOfTable looks up
 * the table's lines and columns once, indexes the lines by order, then walks the orders and
 * indexes the fields of each row it keeps by column. For each column it calls cell, which starts
 * from blank defaults and overwrites them as a field, rectangle and audit are found. The builder
 * keeps references to the context, line set and visits it is given, so all three must outlive it.
 */
#include "VUKDisplayListBuilder.h"

#include "VUKAudit.h"
#include "VUKCoords.h"
#include "VUKDataContext.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKLine.h"
#include "VUKReviewVisits.h"
#include "VUKTable.h"

namespace {

// The cell states the grid shows.
constexpr qint32 kValid = 0;
constexpr qint32 kOverridden = 2;
constexpr qint32 kAuditPassed = 0;
constexpr qint32 kAuditFailed = 1;
constexpr qint32 kListNotReviewed = 2;

// The record guide of a line as the grid takes it: (position, height), the
// zero point unless both are stored.
QPointF recordGuideOf(const VUKLine *line)
{
    // The line is null when rowsOfTable meets an order that no line holds.
    if (!line)
        return QPointF();
    const std::optional<qint64> height = line->gh();
    const std::optional<qint64> position = line->y();
    if (!height || !position)
        return QPointF();
    return QPointF(double(*position), double(*height));
}

} // namespace

VUKDisplayListBuilder::VUKDisplayListBuilder(const VUKDataContext &context,
    const std::unordered_set<VUKLinePtr> &auditingLines, const VUKReviewVisits &reviewVisits)
    : m_context(context), m_auditingLines(auditingLines), m_reviewVisits(reviewVisits)
{
}

QList<VUKLineData> VUKDisplayListBuilder::rowsOfTable(qint64 tableId) const
{
    const VUKLineList lines = VUKBatchRecord::as<VUKLine>(
        VUKBatchRecord::recordsWithKey(m_context.lineManager(), QStringLiteral("tableId"), tableId));
    if (lines.isEmpty())
        return {};
    const VUKExpectedColumnList columns = m_context.expectedColumnsWithTableId(tableId);

    // The first line of each order, in the table's insertion order.
    QHash<qint64, VUKLinePtr> lineByOrder;
    lineByOrder.reserve(lines.size());
    for (const VUKLinePtr &line : lines) {
        // The first line wins and a missing order stays a gap: three lines with orders 0, 0 and 2
        // give the first line, an empty row and the line of order 2.
        if (!lineByOrder.contains(line->lineOrder()))
            lineByOrder.insert(line->lineOrder(), line);
    }

    QList<VUKLineData> rows;
    rows.reserve(lines.size());
    QHash<qint64, VUKFieldPtr> fieldsByColumn;
    for (qint64 order = 0; order < lines.size(); ++order) {
        const VUKLinePtr line = lineByOrder.value(order);
        // An empty set means no filter. With a filter, gap rows go too, as they have no line to
        // match.
        if (!m_auditingLines.empty() && (!line || !m_auditingLines.contains(line)))
            continue;
        // The hash is shared by all rows, so without this a gap row would show the previous line's
        // fields.
        fieldsByColumn.clear();
        if (line) {
            for (const VUKFieldPtr &field : line->fields()) {
                if (!fieldsByColumn.contains(field->refExpectedColumnId()))
                    fieldsByColumn.insert(field->refExpectedColumnId(), field);
            }
        }
        const QPointF recordGuide = recordGuideOf(line.get());
        QList<VUKFieldData> cells;
        cells.reserve(columns.size());
        for (const VUKExpectedColumnPtr &column : columns)
            cells.append(cell(*column, fieldsByColumn, recordGuide));
        // A gap row gets a negative id made from its order, so order 0 gives -1 and order 1 gives
        // -2; the added 1 keeps order 0 from yielding 0.
        rows.append(VUKLineData(line ? line->lineId() : -(order + 1), std::move(cells)));
    }
    return rows;
}

VUKFieldData VUKDisplayListBuilder::cell(
    const VUKExpectedColumn &column, const QHash<qint64, VUKFieldPtr> &fieldsByColumn, const QPointF &recordGuide) const
{
    VUKFieldData cell;
    cell.setValue(QStringLiteral(""));
    cell.setOriginalValue(QStringLiteral(""));
    cell.setCurrentValidationState(kValid);
    cell.setCurrentAuditState(kListNotReviewed);
    cell.setColumnId(column.oid());
    cell.setRefConfigColumnId(column.refConfigColumnId());

    const VUKFieldPtr field = fieldsByColumn.value(column.oid());
    // Without a field the cell keeps the defaults above, and neither the rectangle nor the record
    // guide is set.
    if (!field)
        return cell;
    const qint64 fieldId = field->fieldId();
    if (const VUKCoordsPtr coords = m_context.coordsWithFieldId(fieldId))
        cell.setFocusRect(
            QRectF(double(coords->x()), double(coords->y()), double(coords->width()), double(coords->height())));
    cell.setCoordinate(recordGuide);
    // A stored audit takes precedence over a visit, so a visited field whose audit is not accepted
    // still shows as failed.
    if (const VUKAuditPtr audit = m_context.auditWithFieldId(fieldId)) {
        cell.setCurrentAuditState(audit->accepted() ? kAuditPassed : kAuditFailed);
        cell.setOriginalValue(audit->oldValue());
    } else if (m_reviewVisits.contains(fieldId)) {
        cell.setCurrentAuditState(kAuditPassed);
    }
    cell.setCurrentValidationState(field->overrideValidation() ? kOverridden : kValid);
    const QString markedState = field->markedState();
    cell.setMarkedState(markedState.isEmpty() ? 0 : VUKField::markedStateFromString(markedState));
    cell.setValue(field->value());
    cell.setFieldId(fieldId);
    cell.setColumnId(field->refExpectedColumnId());
    return cell;
}
