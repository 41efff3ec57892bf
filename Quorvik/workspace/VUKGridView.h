#pragma once

#include "VUKAdvancedFieldEditor.h"
#include "VUKGridSelection.h"
#include "VUKTableView.h"

#include <QColor>
#include <QPersistentModelIndex>
#include <QSet>

class QContextMenuEvent;
class VUKGridHeaderView;
class VUKGridViewDelegate;

// The grid a keyer types into: a table that selects cells, not rows. It keeps
// a current cell and a set of selected cells (VUKGridSelection decides every
// selection rule; this class turns mouse and key events into its calls and
// paints), can have a row-header column drawn in its own colour whose clicks
// select whole rows, begins editing a cell when a letter or digit is typed or
// Return is pressed, and hands Tab, Shift-Tab, Delete and the end of an edit
// to its VUKGridViewDelegate. Text from an input method goes to the cell's
// editor. Data come from any item model (the data-entry section's grid data
// source); editing goes through the column's item delegate, normally a
// VUKGridTextFieldCell that makes a VUKAdvancedFieldEditor.
//
// Rows and columns of the grid's interface are visual positions (the order
// the user sees); the model's columns are named by their identifiers
// (VUKTableView::ColumnIdentifierRole). The first column cannot be moved
// while it is fixed (the header's default). Main thread only.
class VUKGridView : public VUKTableView, public VUKGridSelectionHost, public VUKAdvancedFieldEditorDelegate {
    Q_OBJECT
public:
    static const QString DidBecomeKeyNotification; // "GridViewDidBecomeKeyNotification"
    static const QString DefaultHeaderColumnIdentifier; // "GridViewHeaderColumnDefaultIdentifier"

    VUKGridView(QWidget *parent, VUKUserDefaults *defaults);
    ~VUKGridView() override;

    void setModel(QAbstractItemModel *model) override;

    VUKGridViewDelegate *gridViewDelegate() const { return m_delegate; }
    void setGridViewDelegate(VUKGridViewDelegate *delegate) { m_delegate = delegate; }
    VUKGridHeaderView *gridHeader() const { return m_header; }

    // The row-header column: the column with this identifier (empty: the
    // default identifier). Its cells are never highlighted and a click there
    // selects the row.
    QString headerColumnIdentifier() const { return m_headerColumnIdentifier; }
    void setHeaderColumnIdentifier(const QString &identifier);
    void removeHeaderColumn();
    // Removes every column but the row-header column from the model.
    void removeDataColumns();
    static QColor headerColumnColor();

    bool allowsMultipleSelectionSetting() const { return m_allowsMultiple; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultiple = allows; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmpty = allows; }
    // Cells of a column that is not selectable are never selected.
    void setColumnSelectable(int visualColumn, bool selectable);

    // ---- Selection ---------------------------------------------------------
    VUKGridCellIndex selectedCellIndex() const { return m_selection.selectedCellIndex(); }
    const VUKGridIndexSet &selectedCellIndexes() const { return m_selection.selectedCellIndexes(); }
    const VUKGridSelection &selection() const { return m_selection; }
    void selectCell(std::uint64_t row, std::uint64_t column, bool extend);
    void selectCell(std::uint64_t row, const QString &columnIdentifier, bool extend);
    void selectCellIndexes(const VUKGridIndexSet &cells, bool extend, bool ignoreCurrentSelection = true);
    void deselectAll();
    void selectRow(std::uint64_t row, bool extend);
    // The keyboard waits in the cell without entering it (nothing selected,
    // the delegate not told); the first key the grid acts on enters it
    // (VUKKeyboardEntry).
    void waitAt(VUKGridCellIndex cell);
    bool isWaiting() const { return m_selection.isWaiting(); }
    // Selects the cell the keyboard waits in, as the keyer's own move does.
    void enterWaitingCell();
    // Whether the cell shows as the one the keyboard waits in: waiting there
    // while the grid has the keyboard.
    bool isCellWaiting(const QModelIndex &index) const;
    // Whether the cell shows as selected: selected and not in the row-header
    // column. (Qt's selection model is not used: its current index would
    // close the editor whenever the selection moved.)
    bool isCellHighlighted(const QModelIndex &index) const;
    // The cell under a point of the viewport; each field none outside.
    VUKGridCellIndex cellIndexAtPoint(const QPoint &point) const;
    QModelIndex modelIndexForCell(VUKGridCellIndex cell) const;
    // Where a context menu asked for by `request` opens, on the screen: at
    // the pointer, or for the menu key under the selected cell, where the
    // keyer's eyes are.
    QPoint contextMenuPosition(const QContextMenuEvent &request) const;
    // Moves the column at visual position `from` to `to`.
    void moveColumn(int from, int to);
    // Call after a reload: the selection is checked against the new rows.
    void reloadData();

    // ---- Editing -----------------------------------------------------------
    // Begins editing the cell (selecting it alone first when `selectCell` or
    // when some cell is selected), unless the delegate refuses.
    void editCell(VUKGridCellIndex cell, bool selectCell);
    // Ends the edit in progress, its text kept; true when none is left.
    bool finishEditing();
    // The cell being edited and its editor (none / null when none is).
    VUKGridCellIndex editedCell() const;
    QWidget *currentEditor() const;
    VUKAdvancedFieldEditor *currentFieldEditor() const;

    bool shouldEditCell(std::uint64_t row, std::uint64_t column);

    // VUKGridSelectionHost
    std::uint64_t rowCount() const override;
    std::uint64_t columnCount() const override;
    bool allowsMultipleSelection() const override { return m_allowsMultiple; }
    bool allowsEmptySelection() const override { return m_allowsEmpty; }
    bool isHeaderColumn(std::uint64_t column) const override;
    bool isColumnSelectable(std::uint64_t column) const override;
    bool shouldSelectCell(std::uint64_t row, std::uint64_t column) const override;
    void cellNeedsDisplay(VUKGridCellIndex cell) override;
    void scrollCellToVisible(VUKGridCellIndex cell) override;
    void selectionDidChange() override;

    // VUKAdvancedFieldEditorDelegate
    bool navigateOnDidEndEditWithEvent(QKeyEvent *event) override;
    void fieldEditorShouldEndEditing() override;

Q_SIGNALS:
    // The mouse selected cells (the grid's action).
    void actionTriggered();
    // The cells selected changed (the grid keeps its own selection, not
    // the item view's).
    void cellSelectionChanged();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void abortEditing() override;

private:
    void press(QMouseEvent *event, int clickCount);
    void followModifiers(Qt::KeyboardModifiers modifiers);
    void rowCountMayHaveChanged();
    void columnsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void columnsWereRemoved();
    int logicalColumn(std::uint64_t visualColumn) const;
    // Begins editing with the editor's whole text selected, so that what
    // comes next replaces it.
    QWidget *editReplacingText();

    VUKGridSelection m_selection{*this};
    VUKGridHeaderView *m_header;
    VUKGridViewDelegate *m_delegate = nullptr;
    QString m_headerColumnIdentifier;
    QSet<int> m_unselectableColumns; // logical columns
    bool m_allowsMultiple = true;
    bool m_allowsEmpty = true;
    std::uint64_t m_numberOfRows = 0;
    QPersistentModelIndex m_editedIndex;
    bool m_tracking = false;
    std::uint32_t m_savedModifiers = 0;
    VUKGridCellIndex m_lastDragCell = VUKGridCellIndex::none();
    QList<int> m_removedVisualColumns;
};
