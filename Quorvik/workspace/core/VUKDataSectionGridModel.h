#pragma once

#include "VUKDataSection.h"

#include <QAbstractTableModel>
#include <QColor>

// One grid of a data-entry section as an item model: the header grid (one
// row) or the details grid (the records and the new row). Column 0 is the
// row-header column: its cells hold nothing, their title is the vertical
// header's ("Fields" on the header grid, the record number or "New" on the
// details grid), so that a record keeps its cells when others come and go.
// Column k + 1 shows data column k. Values go to the section
// (VUKDataSection::setValue()), which validates and stores them.
//
// The grid follows the section's data manager's notifier: a stored field
// changes its cell (on the header grid only a header line's value, not its
// label), lines added to or removed from the section's table add or remove
// rows (lines added where the new row stands: the new row, being edited,
// becomes the first of them and fresh rows follow it, the last one the new
// row), and the record numbers below them change. Changes the batch file does
// not hold come from the section (VUKDataSection::entriesChanged), a reload
// resets the grid.
//
// Why the grid shows the section's entries rather than the batch file: an
// entry holds more than its field does. The new row is never stored until
// it becomes a record; an entry's validation state and failed rule come from
// the configuration and the other entries; sticky and auto-increment values,
// a reviewer's pass and the rectangles of the new row are shown before they
// are stored; a value that could not be stored stays in its entry. The
// section loads its entries from the batch file at each reload and keeps
// them in step with every change it stores, so the grid reads one source
// and listens to two, each for what only it knows: the notifier for what
// the batch file holds, the section for the rest. The section
// synchronisation runs inside the section's reload, before the entries are
// read, so what it makes shows with that reload's reset; a form-type change
// gives the document other sections and columns, and the enter-data mode
// makes its sections, and so their grids, anew.
//
// Roles: the value (DisplayRole; a marked cell shows "Blank" or
// "Illegible" in blue, ForegroundRole), the cell colour (BackgroundRole),
// the entry's tool tip; horizontal headers carry the header text, the tool
// tip and the column identifier (VUKDataSectionGridModel::IdentifierRole:
// "headerColumnIdentifier" or the data column's number).
class VUKDataSectionGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The same role as the keying grids' VUKTableView::ColumnIdentifierRole.
    static constexpr int IdentifierRole = Qt::UserRole + 0x7100;
    static const QString HeaderColumnIdentifier; // "headerColumnIdentifier"

    VUKDataSectionGridModel(VUKDataSection &section, VUKDataSection::Grid grid, QObject *parent = nullptr);

    VUKDataSection::Grid grid() const { return m_grid; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The colour of a cell with this entry (see the colour constants below).
    static QColor cellColor(const VUKFieldEntry &entry, bool editable);
    static QColor validColor() { return {255, 255, 255}; }
    static QColor invalidColor() { return {255, 160, 122}; }
    static QColor overriddenColor() { return {152, 251, 152}; }
    static QColor passColor() { return {238, 232, 170}; }
    static QColor failColor() { return {221, 160, 221}; }
    // The status text's colour while fields are invalid.
    static QColor darkInvalidColor() { return {255, 70, 32}; }

    static QString headerRowTitle();
    static QString newRowTitle();
    static QString illegibleText();
    static QString blankText();

private:
    bool isShownTable(qint64 tableId) const;
    void fieldChanged(qint64 tableId, qint64 lineOrder, qint64 columnIndex);
    // Whether the lines added (direction 1) or removed (-1) are rows of this
    // grid to add or remove; a grid out of step with its section is reset.
    bool followsLines(qint64 tableId, qint64 firstLine, qint64 lastLine, int direction);
    void linesInserted(qint64 tableId, qint64 firstLine, qint64 lastLine);
    void linesRemoved(qint64 tableId, qint64 firstLine, qint64 lastLine);
    void entriesChanged(VUKDataSection::Grid grid, qint64 firstRow, qint64 lastRow);
    void reset();

    VUKDataSection &m_section;
    VUKDataSection::Grid m_grid;
    int m_rows = 0;
    int m_columns = 0;
};
