#pragma once

#include "VUKBatchRecordPointers.h"
#include "VUKDDataObject.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <unordered_set>

class VUKDataContext;

// The counts the keying statistics report for a set when it is saved: records,
// keyed characters, keyed fields, fields decided between two keyers and the
// records holding them, and for a review set how far the reviewer's values
// are from keyer A's. Every count looks at the batch as it is at the call;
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
//
// A set of a hundred documents holds some 200,000 fields, and the counts are
// taken each time a set is saved, so they reach fields through the store's
// indexes (fields by line, by column, by mark) and read as few values of
// each field as they can.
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
    // The fields with a value that were decided as `arbType`, an ASCII letter
    // ("A", "B" or "C") matched ignoring case.
    qint64 fieldsCountWithArbType(QChar arbType) const;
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
    using FieldSet = std::unordered_set<const VUKDDataObject *>;
    // Lines whose fields count, each with whether it is a header line.
    using CountedLines = QHash<qint64, bool>;

    // Calls `visit(documentId, tableType, section)` once per section kind and
    // number that a synchronised form type record of the document has a
    // table of, in store order.
    template<class Visitor> void forEachSyncedSection(const VUKDocument &document, Visitor &&visit) const;
    void addCountedLines(const VUKDocument &document, CountedLines &lines) const;
    // The characters of the lines' fields: looked up line by line, or, when
    // the lines hold most of the batch, by one walk over every field.
    qint64 charsOfLines(const CountedLines &lines, bool walkAllFields) const;
    qint64 differencesOfDetailLine(const VUKLine &line) const;
    qint64 differencesOfHeaderSection(const VUKLineList &lines) const;

    // The fields of a line, from the store's index.
    VUKDObjectList fieldsOfLine(qint64 lineId) const;
    // The fields of the columns whose order is `columnOrder`.
    FieldSet fieldsOfColumnsWithOrder(qint64 columnOrder) const;
    // The fields of the header label columns (data name "FieldName").
    FieldSet fieldsOfLabelColumns() const;
    FieldSet fieldsOfColumns(const VUKDObjectList &columns) const;
    FieldSet fieldsWithMark(const QString &mark) const;
    // The fields whose arbType is not none.
    VUKDObjectList decidedFields() const;

    const VUKDataContext &m_context;
};
