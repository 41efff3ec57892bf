#pragma once

#include "VUKBatchRecordPointers.h"

#include <QHash>
#include <QString>

class VUKDataContext;

// The counts the keying statistics report for a set when it is saved: records,
// keyed characters, keyed fields, fields decided between two keyers and the
// records holding them, and for a review set how far the reviewer's values
// are from keyer A's. Every count walks the batch as it is at the call;
// nothing is kept from one call to the next. Nothing is made or changed.
//
// Rules common to the counts:
// - A document's records are those of its current form type. A form type's
//   sections count once each, however many form type records of the
//   document name them (a document whose form type was changed keeps the
//   records of the earlier form type, which count nothing).
// - Keyer lines and keyer columns (order 999), which hold keyer A's and keyer
//   B's values, are not keyed data and never count as such.
// - Lengths are in UTF-16 code units.
// - A field whose line or column is missing counts as one on a line or in a
//   column whose values are all 0 or none.
class VUKBatchCounts {
public:
    explicit VUKBatchCounts(const VUKDataContext &context);

    // The detail lines of every document's current form type, plus one per
    // header table of a current form type that has lines.
    qint64 totalRecordsCount() const;
    // The characters keyed in every document (totalCharsCountForDocument).
    qint64 totalCharsCount() const;
    // The characters keyed in the document: the values of the header lines
    // (not their labels) and of the detail fields of each section of its
    // current form type that a synchronised form type record of the document
    // has a table for.
    qint64 totalCharsCountForDocument(const VUKDocument &document) const;
    // The keyed fields of the whole batch, every form type included: a header
    // table's fields in the value column (order 1) and every detail field.
    // Without `usingBlanks` a field only counts when it holds a value or is
    // marked illegible, and never when it is marked blank.
    qint64 fieldsCountUsingBlanks(bool usingBlanks) const;
    // The fields with a value that were decided as `arbType` ("A", "B" or
    // "C", ignoring case).
    qint64 fieldsCountWithArbType(const QString &arbType) const;
    // The records holding at least one decided field: a header table counts
    // as one record, a detail line as one.
    qint64 arbitrateRecordCount() const;
    // The sum of the edit distances (VUKEditDistance) between keyer A's value
    // of a field and its current value, over the sections counted as for the
    // characters. Detail lines compare their keyer columns with the columns
    // of the same name on the same line; a header section compares the values
    // of its keyer lines with those of the header lines of the same name.
    qint64 reviewDifferencesCount() const;

private:
    struct Column {
        qint64 order = 0;
        QString dataPropertyName;
    };
    struct Line {
        qint64 order = 0;
        qint64 tableId = 0;
    };
    struct Table {
        qint64 oid = 0;
        QString type;
    };

    const Column &columnOf(const VUKField &field) const;
    const Line &lineOf(const VUKField &field) const;
    // The table of a line; one whose values are all 0 or none when missing.
    const Table &tableOf(const Line &line) const;
    // Calls `visit(documentId, tableType, section)` once per section kind and
    // number that a synchronised form type record of the document has a
    // table of, in store order.
    template<class Visitor> void forEachSyncedSection(const VUKDocument &document, Visitor &&visit) const;
    qint64 charsOfSection(qint64 documentId, const QString &tableType, qint64 section) const;
    qint64 differencesOfDetailSection(qint64 documentId, qint64 section) const;
    qint64 differencesOfHeaderSection(qint64 documentId, qint64 section) const;

    const VUKDataContext &m_context;
    // Built once per counter: every column by oid, line by lineId and table
    // by tableId.
    QHash<qint64, Column> m_columns;
    QHash<qint64, Line> m_lines;
    QHash<qint64, Table> m_tables;
};
