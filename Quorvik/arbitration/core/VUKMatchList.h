#pragma once

#include "VUKDiffItem.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <optional>

// The value types of the record matching's two lists.

// Which keyer's list: keyer A (0) or keyer B (1).
enum class VUKKeyerSide { A = 0, B = 1 };

// One cell of a row or of a section's header: a keyed value, a field marked
// blank or illegible, or the grey place-holders of a row that has no record
// ("<NoEntry>") or that the arbitrator added ("<UserAdded>").
struct VUKMatchCell {
    enum class Kind { Keyed, Blank, Illegible, NoEntry, UserAdded };
    Kind kind = Kind::Keyed;
    // What is shown and compared.
    QString text;

    friend bool operator==(const VUKMatchCell &, const VUKMatchCell &) = default;
};

// One row of a keyer's list: a keyed record, a no-entry row or a row the
// arbitrator added.
struct VUKMatchRow {
    // The line id of the keyed record; none for no-entry and added rows.
    std::optional<qint64> lineId;
    bool userCreated = false;
    // Cells by the column's data property name.
    QHash<QString, VUKMatchCell> cells;
    // Per compared column whose values differ from the other keyer's row.
    QMap<QString, VUKDiffItems> differences;
    // The row pair's change ratio.
    float threshold = 0;

    bool hasNoEntry() const;
};

// One section of a keyer's list. A filler section (added to even out the two
// lists) has no dictionary: no number, tables, header or flag.
struct VUKMatchSectionItem {
    bool isFiller = false;
    std::optional<qint64> sectionId;
    // Table id of the detail table; -1 when unknown.
    std::optional<qint64> tableId;
    // Table id of the header table.
    std::optional<qint64> headerId;
    bool userCreated = false;
    // Header values in the header table's line order: label -> cell.
    QList<QPair<QString, VUKMatchCell>> fields;
    QList<VUKMatchRow> rows;
};
using VUKMatchList = QList<VUKMatchSectionItem>;

// Where a flat row index points in a list: a section (row -1) or a row.
struct VUKMatchPosition {
    qsizetype section = -1;
    qsizetype row = -1;
    bool isSection() const { return section >= 0 && row < 0; }
    bool isRow() const { return section >= 0 && row >= 0; }
    bool isNone() const { return section < 0; }
};
