/*
 * Turns mouse, key and input-method events into calls on one selection object, and opens and
 * closes the cell editors. The selection calls back through the host methods for counts,
 * permissions, scrolling and repainting. Cells pass between the two as visual positions, which
 * modelIndexForCell() and cellIndexAtPoint() translate to the model and from the screen. Model
 * signals and column moves adjust the stored positions. The open editor is found through
 * m_editedIndex, which editCell() sets and closeEditor() clears. The selection keeps modifier
 * state of its own, so it must be brought up to date before a press or an arrow key is handed
 * over.
 */
#include "VUKGridView.h"

#include "VUKGridHeaderView.h"
#include "VUKGridViewDelegate.h"
#include "VUKKeyboardEntry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

const QString VUKGridView::DidBecomeKeyNotification = QStringLiteral("GridViewDidBecomeKeyNotification");
const QString VUKGridView::DefaultHeaderColumnIdentifier = QStringLiteral("GridViewHeaderColumnDefaultIdentifier");

namespace {

constexpr std::uint64_t kNone = VUKGridCellIndex::NotFound;

std::uint32_t selectionModifiers(Qt::KeyboardModifiers modifiers)
{
    // Shift and Control add their flags independently, so holding both gives Shift | Command; Alt
    // and Meta add nothing.
    std::uint32_t flags = VUKGridSelection::NoModifier;
    if (modifiers & Qt::ShiftModifier)
        flags |= VUKGridSelection::Shift;
    if (modifiers & Qt::ControlModifier)
        flags |= VUKGridSelection::Command;
    return flags;
}

VUKGridKey gridKey(const QKeyEvent *event)
{
    VUKGridKey key;
    key.kind = VUKGridKeyKindFor(event->key(), event->modifiers());
    // A letter held with Control, Alt or Meta is a command, not typing.
    const QString text = event->text();
    // Control+C sets command, and the next test then leaves hasLetterOrDigit false whatever text
    // the event carries. Shift is not in the mask, so Shift+A still counts as typing.
    key.command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    key.hasLetterOrDigit
        = !key.command && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return key;
}

} // namespace

VUKGridView::VUKGridView(QWidget *parent, VUKUserDefaults *defaults)
    : VUKTableView(parent, defaults), m_header(new VUKGridHeaderView(this))
{
    setHorizontalHeader(m_header);
    // Qt's own selection and edit triggers are off because m_selection and editCell() do that
    // work; both mechanisms would otherwise answer the same clicks and keys.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // Qt sends composed text to a focused widget only if it has this attribute; inputMethodEvent()
    // depends on it.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_header, &VUKGridHeaderView::columnMoved, this, [this](int from, int to) {
        // The selection stores visual positions, so it has to follow the move or it would name
        // whichever columns now stand there.
        m_selection.columnMoved(std::uint64_t(from), std::uint64_t(to));
        viewport()->update();
    });
}

VUKGridView::~VUKGridView() = default;

void VUKGridView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    VUKTableView::setModel(model);
    // A count of 0 makes the last call below see a change for any new model that has rows, even as
    // many as the old one, so the selection is validated against it.
    m_numberOfRows = 0;
    if (!model)
        return;
    // Qt calls slots in the order they were connected, so whatever the base class connects in its
    // setModel() reacts to a signal before these slots do.
    connect(model, &QAbstractItemModel::rowsInserted, this, &VUKGridView::rowCountMayHaveChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &VUKGridView::rowCountMayHaveChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &VUKGridView::reloadData);
    connect(model, &QAbstractItemModel::layoutChanged, this, &VUKGridView::rowCountMayHaveChanged);
    connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, &VUKGridView::columnsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &VUKGridView::columnsWereRemoved);
    rowCountMayHaveChanged();
}

// ---- Columns -----------------------------------------------------------------

int VUKGridView::logicalColumn(std::uint64_t visualColumn) const
{
    // A negative int cast to std::uint64_t becomes a huge number, so this one comparison also
    // turns away a -1 passed to setColumnSelectable() or returned by visualIndex().
    if (visualColumn >= std::uint64_t(m_header->count()))
        return -1;
    return m_header->logicalIndex(int(visualColumn));
}

QColor VUKGridView::headerColumnColor()
{
    // The divisor is 256, not 255: red is 220 / 256 = 0.859, where 220 / 255 would give 0.863.
    return QColor::fromRgbF(220.0f / 256, 225.0f / 256, 233.0f / 256, 1.0f);
}

void VUKGridView::setHeaderColumnIdentifier(const QString &identifier)
{
    // The member is empty until the first call here and again after removeHeaderColumn();
    // isHeaderColumn() then says no to every column.
    m_headerColumnIdentifier = identifier.isEmpty() ? DefaultHeaderColumnIdentifier : identifier;
    viewport()->update();
}

void VUKGridView::removeHeaderColumn()
{
    const int column = logicalColumnWithIdentifier(m_headerColumnIdentifier);
    if (column >= 0)
        model()->removeColumn(column, rootIndex());
    m_headerColumnIdentifier.clear();
}

void VUKGridView::removeDataColumns()
{
    if (!model())
        return;
    // Counting down keeps the columns still to be visited at their numbers while later ones
    // disappear. With an empty identifier no column is spared.
    for (int column = model()->columnCount(rootIndex()) - 1; column >= 0; --column) {
        if (m_headerColumnIdentifier.isEmpty() || columnIdentifier(column) != m_headerColumnIdentifier)
            model()->removeColumn(column, rootIndex());
    }
}

void VUKGridView::setColumnSelectable(int visualColumn, bool selectable)
{
    const int logical = logicalColumn(std::uint64_t(visualColumn));
    if (logical < 0)
        return;
    // Kept by logical number, so the setting stays with its column when the user drags it
    // elsewhere.
    if (selectable)
        m_unselectableColumns.remove(logical);
    else
        m_unselectableColumns.insert(logical);
}

void VUKGridView::moveColumn(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_header->count() || to >= m_header->count())
        return;
    // An accepted move comes back through the header's columnMoved(), and the constructor's
    // connection then adjusts the selection.
    m_header->moveSection(from, to);
}

void VUKGridView::columnsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent != rootIndex())
        return;
    // The visual positions have to be read now, while the header still knows the columns;
    // columnsWereRemoved() uses them once the model has dropped them.
    m_removedVisualColumns.clear();
    for (int column = first; column <= last; ++column)
        m_removedVisualColumns.append(m_header->visualIndex(column));
    // The highest first, so that each position still names its column.
    std::sort(m_removedVisualColumns.begin(), m_removedVisualColumns.end(), std::greater<>());
    // Logical numbers behind the gap slide down by its width. With first 2 and last 3, entry 1
    // stays, 2 and 3 are dropped, and 5 becomes 5 - (3 - 2 + 1) = 3.
    QSet<int> kept;
    for (int column : std::as_const(m_unselectableColumns)) {
        if (column < first)
            kept.insert(column);
        else if (column > last)
            kept.insert(column - (last - first + 1));
    }
    m_unselectableColumns = kept;
}

void VUKGridView::columnsWereRemoved()
{
    // If visual positions 1 and 3 went, 3 is reported first; reporting 1 first would have shifted
    // the other column to 2 and made 3 name the wrong one.
    for (int visual : std::as_const(m_removedVisualColumns)) {
        if (visual >= 0)
            m_selection.columnRemoved(std::uint64_t(visual));
    }
    m_removedVisualColumns.clear();
    viewport()->update();
}

// ---- Selection host ------------------------------------------------------------

std::uint64_t VUKGridView::rowCount() const
{
    return model() ? std::uint64_t(std::max(0, model()->rowCount(rootIndex()))) : 0;
}

std::uint64_t VUKGridView::columnCount() const
{
    return std::uint64_t(std::max(0, m_header->count()));
}

bool VUKGridView::isHeaderColumn(std::uint64_t column) const
{
    // Without the first test, a column whose identifier is empty would match the empty member and
    // pass for the row header.
    return !m_headerColumnIdentifier.isEmpty() && columnIdentifier(logicalColumn(column)) == m_headerColumnIdentifier;
}

bool VUKGridView::isColumnSelectable(std::uint64_t column) const
{
    const int logical = logicalColumn(column);
    return logical >= 0 && !m_unselectableColumns.contains(logical);
}

bool VUKGridView::shouldSelectCell(std::uint64_t row, std::uint64_t column) const
{
    // Cells outside the grid are refused: a selection never names a cell the
    // model does not have.
    if (row >= rowCount() || !isColumnSelectable(column))
        return false;
    // The delegate takes a non-const grid, hence the cast. It may refuse any change of selection
    // before it is asked about this cell; no answer from its shouldSelectCell() counts as yes.
    auto *self = const_cast<VUKGridView *>(this);
    if (m_delegate && m_delegate->selectionShouldChange(self) == false)
        return false;
    return m_delegate ? m_delegate->shouldSelectCell(self, row, column).value_or(true) : true;
}

QModelIndex VUKGridView::modelIndexForCell(VUKGridCellIndex cell) const
{
    // A cell outside the model gives an invalid index, which the callers here take as nothing to
    // repaint, scroll to or edit.
    if (!model() || cell.row >= rowCount())
        return {};
    const int logical = logicalColumn(cell.column);
    return logical < 0 ? QModelIndex() : model()->index(int(cell.row), logical, rootIndex());
}

void VUKGridView::cellNeedsDisplay(VUKGridCellIndex cell)
{
    const QRect rect = visualRect(modelIndexForCell(cell));
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void VUKGridView::scrollCellToVisible(VUKGridCellIndex cell)
{
    const QModelIndex index = modelIndexForCell(cell);
    if (index.isValid())
        scrollTo(index);
}

void VUKGridView::selectionDidChange()
{
    if (m_delegate)
        m_delegate->selectionDidChange(this);
    Q_EMIT cellSelectionChanged();
}

void VUKGridView::waitAt(VUKGridCellIndex cell)
{
    m_selection.waitAt(cell.row, cell.column);
}

void VUKGridView::enterWaitingCell()
{
    if (m_selection.isWaiting()) {
        // Copied first, because selectCell() changes the state this cell is read from.
        const VUKGridCellIndex cell = m_selection.selectedCellIndex();
        m_selection.selectCell(cell.row, cell.column, false);
    }
}

bool VUKGridView::isCellWaiting(const QModelIndex &index) const
{
    // Testing hasFocus() takes the dashed frame away when the keyboard goes elsewhere, even though
    // the selection may go on waiting; focusOutEvent() repaints so that this shows.
    if (!index.isValid() || index.model() != model() || !hasFocus() || !m_selection.isWaiting())
        return false;
    const VUKGridCellIndex cell{std::uint64_t(index.row()), std::uint64_t(m_header->visualIndex(index.column()))};
    return cell == m_selection.selectedCellIndex();
}

bool VUKGridView::isCellHighlighted(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model())
        return false;
    const std::uint64_t column = std::uint64_t(m_header->visualIndex(index.column()));
    return m_selection.isCellSelected({std::uint64_t(index.row()), column}) && !isHeaderColumn(column);
}

// ---- Selection -------------------------------------------------------------------

void VUKGridView::selectCell(std::uint64_t row, std::uint64_t column, bool extend)
{
    m_selection.selectCell(row, column, extend);
}

void VUKGridView::selectCell(std::uint64_t row, const QString &columnIdentifier, bool extend)
{
    const int logical = logicalColumnWithIdentifier(columnIdentifier);
    // An identifier that names no column leaves the selection as it is.
    if (logical >= 0)
        selectCell(row, std::uint64_t(m_header->visualIndex(logical)), extend);
}

void VUKGridView::selectCellIndexes(const VUKGridIndexSet &cells, bool extend, bool ignoreCurrentSelection)
{
    m_selection.selectCellIndexes(cells, extend, ignoreCurrentSelection);
}

void VUKGridView::deselectAll()
{
    m_selection.deselectAll();
}

void VUKGridView::selectRow(std::uint64_t row, bool extend)
{
    m_selection.selectRow(row, extend);
}

void VUKGridView::reloadData()
{
    // Forgetting the old count lets a reload that ends with the same non-zero number of rows still
    // reach validateSelection().
    m_numberOfRows = 0;
    rowCountMayHaveChanged();
    viewport()->update();
}

void VUKGridView::rowCountMayHaveChanged()
{
    const std::uint64_t rows = rowCount();
    // Signals that leave the count unchanged stop here. After a sort the selection therefore stays
    // at its positions, whichever records now stand there.
    if (rows == m_numberOfRows)
        return;
    m_numberOfRows = rows;
    m_selection.validateSelection();
    viewport()->update();
}

VUKGridCellIndex VUKGridView::cellIndexAtPoint(const QPoint &point) const
{
    // rowAt() and columnAt() give -1 where there is no row or column, and the two are judged
    // separately: a point right of the last column but level with row 3 gives {3, kNone}.
    const int row = rowAt(point.y());
    const int logical = columnAt(point.x());
    const int visual = logical < 0 ? -1 : m_header->visualIndex(logical);
    return {row < 0 ? kNone : std::uint64_t(row), visual < 0 ? kNone : std::uint64_t(visual)};
}

// ---- Editing -----------------------------------------------------------------------

bool VUKGridView::shouldEditCell(std::uint64_t row, std::uint64_t column)
{
    return m_delegate ? m_delegate->shouldEditCell(this, row, column).value_or(true) : true;
}

void VUKGridView::editCell(VUKGridCellIndex cell, bool selectCell)
{
    // The selection is asked before the delegate's shouldEditCell(), so refusing the edit does not
    // undo a selection made here.
    if (selectCell || !m_selection.selectedCellIndexes().isEmpty())
        m_selection.selectCell(cell.row, cell.column, false);
    const QModelIndex index = modelIndexForCell(cell);
    if (!index.isValid() || !shouldEditCell(cell.row, cell.column))
        return;
    // An edit in another cell is committed first, since m_editedIndex can name one cell at a time.
    if (m_editedIndex.isValid() && m_editedIndex != index)
        finishEditing();
    // A cell whose editor is open already goes on being edited there: asking
    // the view again would fail while it is editing.
    if (m_editedIndex != index || !indexWidget(index)) {
        // Set before edit(), so that code running while the editor opens already sees which cell
        // is being edited.
        m_editedIndex = index;
        edit(index);
    }
    if (auto *line = qobject_cast<QLineEdit *>(indexWidget(index))) {
        // Editing begins with the text kept, not selected.
        line->deselect();
        line->end(false);
    } else if (!indexWidget(index)) {
        // No widget means that edit() opened nothing; an index left behind would make editedCell()
        // report an edit that is not running.
        m_editedIndex = QModelIndex();
    }
}

QPoint VUKGridView::contextMenuPosition(const QContextMenuEvent &request) const
{
    if (request.reason() != QContextMenuEvent::Keyboard)
        return request.globalPos();
    // visualRect() works in viewport coordinates, hence the mapping through the viewport. Without
    // a selected cell the rectangle is invalid and the menu opens at the viewport's top left
    // corner.
    const QRect cell = visualRect(modelIndexForCell(selectedCellIndex()));
    return viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : viewport()->rect().topLeft());
}

VUKGridCellIndex VUKGridView::editedCell() const
{
    // The persistent index follows its cell when rows are inserted above it and turns invalid when
    // its row is removed, which then reads as no edit.
    if (!m_editedIndex.isValid())
        return VUKGridCellIndex::none();
    return {std::uint64_t(m_editedIndex.row()), std::uint64_t(m_header->visualIndex(m_editedIndex.column()))};
}

QWidget *VUKGridView::currentEditor() const
{
    return m_editedIndex.isValid() ? indexWidget(m_editedIndex) : nullptr;
}

VUKAdvancedFieldEditor *VUKGridView::currentFieldEditor() const
{
    return qobject_cast<VUKAdvancedFieldEditor *>(currentEditor());
}

bool VUKGridView::finishEditing()
{
    QWidget *editor = currentEditor();
    if (!editor)
        return true;
    // The order matters: the text must reach the model before the editor is given up. Taking the
    // focus afterwards brings the next keys to the grid.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus(Qt::OtherFocusReason);
    return currentEditor() == nullptr;
}

void VUKGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Cleared before the base class closes the widget, so currentEditor() gives null from then on.
    // Closing some other editor leaves the current edit alone.
    if (editor == currentEditor())
        m_editedIndex = QModelIndex();
    // Moving to the next cell is the delegate's: the hint is not followed.
    VUKTableView::closeEditor(editor,
        hint == QAbstractItemDelegate::RevertModelCache ? QAbstractItemDelegate::RevertModelCache
                                                        : QAbstractItemDelegate::NoHint);
}

void VUKGridView::abortEditing()
{
    // Nothing is committed on this path, unlike in finishEditing(), so the model keeps its old
    // value.
    if (QWidget *editor = currentEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool VUKGridView::navigateOnDidEndEditWithEvent(QKeyEvent *event)
{
    if (m_delegate && m_delegate->navigateOnDidEndEditWithEvent(this, event))
        return true;
    // Without a delegate that moves on, the key ends the edit.
    finishEditing();
    return true;
}

void VUKGridView::fieldEditorShouldEndEditing()
{
    finishEditing();
}

QWidget *VUKGridView::editReplacingText()
{
    // editCell() leaves the caret at the end with nothing selected, so the text has to be selected
    // after it returns.
    editCell(m_selection.selectedCellIndex(), true);
    QWidget *editor = currentEditor();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
    return editor;
}

// ---- Events -------------------------------------------------------------------------

void VUKGridView::followModifiers(Qt::KeyboardModifiers modifiers)
{
    m_selection.modifierFlagsChanged(selectionModifiers(modifiers));
}

bool VUKGridView::event(QEvent *event)
{
    // Tab and Shift-Tab are the grid's keys, not a move of the focus.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const VUKGridKey::Kind kind = gridKey(key).kind;
        if (kind == VUKGridKey::Tab || kind == VUKGridKey::Backtab) {
            // QWidget::event() would try to move the focus on Tab before calling keyPressEvent(),
            // so the key is delivered directly and goes no further.
            keyPressEvent(key);
            return true;
        }
    }
    return VUKTableView::event(event);
}

void VUKGridView::press(QMouseEvent *event, int clickCount)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Taken from the mouse event, since a Shift pressed while another widget had the keyboard sent
    // no key event here.
    followModifiers(event->modifiers());
    const VUKGridCellIndex cell = cellIndexAtPoint(event->position().toPoint());
    // A cell the keyboard only waits in is not yet the keyer's: a click selects it.
    const VUKGridCellIndex current
        = m_selection.isWaiting() ? VUKGridCellIndex::none() : m_selection.selectedCellIndex();
    switch (VUKGridPressActionFor(cell, current, editedCell(), clickCount, m_allowsEmpty)) {
    case VUKGridPressAction::Deselect: deselectAll(); break;
    case VUKGridPressAction::Nothing: break;
    case VUKGridPressAction::Edit: editCell(cell, false); break;
    case VUKGridPressAction::EditSelecting: editCell(cell, true); break;
    case VUKGridPressAction::Select:
        // The open edit is committed before the selection moves away from its cell.
        finishEditing();
        setFocus(Qt::MouseFocusReason);
        m_selection.handleMouseSelection(cell.row, cell.column, VUKGridSelection::MouseEvent::Press);
        // beginMouseTracking() returns modifiers that have to be kept until mouseReleaseEvent()
        // hands them to endMouseTracking().
        m_savedModifiers = m_selection.beginMouseTracking();
        m_tracking = true;
        // The pressed cell counts as visited, so small movements inside it are not reported as a
        // drag.
        m_lastDragCell = cell;
        break;
    }
    event->accept();
}

void VUKGridView::mousePressEvent(QMouseEvent *event)
{
    press(event, 1);
}

void VUKGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double click here and not to mousePressEvent(), so the
    // handler that runs fixes the click count.
    press(event, 2);
}

void VUKGridView::mouseMoveEvent(QMouseEvent *event)
{
    // Moves count only after a press that selected. The test for an empty grid also keeps the
    // unsigned rowCount() - 1 and columnCount() - 1 below from wrapping round to a huge number.
    if (!m_tracking || !(event->buttons() & Qt::LeftButton) || rowCount() == 0 || columnCount() == 0)
        return;
    // Dragging past the grid's cells keeps to its last row and column.
    const QModelIndex lastRow = modelIndexForCell({rowCount() - 1, 0});
    const QModelIndex lastColumn = modelIndexForCell({0, columnCount() - 1});
    // Three corner cells span the whole grid: with 3 rows and 4 columns they are {2, 0}, {0, 3}
    // and {0, 0}.
    const QRect bounds
        = visualRect(lastRow).united(visualRect(lastColumn)).united(visualRect(modelIndexForCell({0, 0})));
    QPoint point = event->position().toPoint();
    // right() and bottom() name the last pixel inside a QRect. If the cells cover x from 0 to 399,
    // a pointer at 450 becomes 399 and falls in the last column.
    point.setX(std::clamp(point.x(), bounds.left(), bounds.right()));
    point.setY(std::clamp(point.y(), bounds.top(), bounds.bottom()));
    const VUKGridCellIndex cell = cellIndexAtPoint(point);
    if (cell.row == kNone || cell.column == kNone || cell == m_lastDragCell)
        return;
    m_lastDragCell = cell;
    m_selection.handleMouseSelection(cell.row, cell.column, VUKGridSelection::MouseEvent::Drag);
}

void VUKGridView::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that led to an edit or a deselection did not start tracking, so its release emits no
    // action.
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    m_selection.endMouseTracking(m_savedModifiers);
    Q_EMIT actionTriggered();
}

// The modifiers once a Shift or Control key went down or up (platforms
// differ in whether the key's own event carries its modifier).
static Qt::KeyboardModifiers modifiersAfter(const QKeyEvent *event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    const Qt::KeyboardModifier own = event->key() == Qt::Key_Shift ? Qt::ShiftModifier : Qt::ControlModifier;
    // When Shift is released with Control still down, Shift is cleared even if the event reports
    // it, and Control stays.
    return event->type() == QEvent::KeyPress ? modifiers | own : modifiers & ~own;
}

void VUKGridView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control) {
        followModifiers(modifiersAfter(event));
        return;
    }
    const VUKGridKey typed = gridKey(event);
    using Arrow = VUKGridSelection::Arrow;
    // Right is also the result for every key that is not an arrow, so this value alone does not
    // show that an arrow was pressed.
    const Arrow arrow = event->key() == Qt::Key_Up ? Arrow::Up
        : event->key() == Qt::Key_Down             ? Arrow::Down
        : event->key() == Qt::Key_Left             ? Arrow::Left
                                                   : Arrow::Right;
    // Entering a field from where the keyboard waits, and the row header.
    VUKKeyboardEntry::Grid place;
    place.current = m_selection.selectedCellIndex();
    place.waiting = m_selection.isWaiting();
    place.columnCount = columnCount();
    const int headerColumn = logicalColumnWithIdentifier(m_headerColumnIdentifier);
    if (!m_headerColumnIdentifier.isEmpty() && headerColumn >= 0)
        place.rowHeaderColumn = std::uint64_t(m_header->visualIndex(headerColumn));
    // Decided on the state before the waiting cell is entered. One decision can both enter the
    // cell and let the key go on, and the code below then acts from the cell just entered.
    const VUKKeyboardEntry::Decision entry
        = VUKKeyboardEntry::decisionForKey(typed, place, m_selection.arrowTarget(arrow));
    if (entry.enterWaitingCell)
        enterWaitingCell();
    if (entry.step == VUKKeyboardEntry::Decision::Stop) {
        event->accept();
        return;
    }
    if (entry.step == VUKKeyboardEntry::Decision::MoveTo) {
        // The modifiers go first, because handleKeySelection() receives a target and no word on
        // whether Shift is held.
        followModifiers(event->modifiers());
        m_selection.handleKeySelection(entry.target.row, entry.target.column);
        event->accept();
        return;
    }
    // Read afresh and not taken from place, since entering the waiting cell may have changed it.
    const bool hasCurrent = !m_selection.selectedCellIndex().isNone();
    switch (VUKGridKeyActionFor(typed, hasCurrent)) {
    case VUKGridKeyAction::NextField:
        if (m_delegate)
            m_delegate->navigateToNextFieldWithEvent(this, event);
        break;
    case VUKGridKeyAction::PreviousField:
        if (m_delegate)
            m_delegate->navigateToPrevFieldWithEvent(this, event);
        break;
    case VUKGridKeyAction::ClearField:
        if (m_delegate)
            m_delegate->clearFieldWithEvent(this, event);
        break;
    case VUKGridKeyAction::MoveSelection: {
        followModifiers(event->modifiers());
        // Asked again after the modifiers were updated and a waiting cell perhaps entered; the
        // answer given to decisionForKey() came before both.
        const VUKGridCellIndex target = m_selection.arrowTarget(arrow);
        m_selection.handleKeySelection(target.row, target.column);
        break;
    }
    case VUKGridKeyAction::ReturnKey:
        // A delegate that returns true has used Return to move on. On false, or without a
        // delegate, the current cell is edited.
        if (!m_delegate || !m_delegate->navigateToNextFieldWithEvent(this, event))
            editCell(m_selection.selectedCellIndex(), false);
        break;
    case VUKGridKeyAction::BeginEditingWithKey: {
        // A key the editor does not take comes back to the grid: it is
        // dropped then, not sent to the editor again.
        static bool forwarding = false;
        // Qt passes a key event its receiver ignores on to the parent widgets, which is how the
        // same key can arrive here again inside the sendEvent() below.
        if (forwarding)
            break;
        if (QWidget *editor = editReplacingText()) {
            // The editor gets a copy, so its accepting or ignoring leaves the original event
            // alone. As the old text is selected, typing 7 in a line edit that holds 123 replaces
            // the whole number.
            QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                ushort(event->count()));
            const QScopedValueRollback<bool> guard(forwarding, true);
            QApplication::sendEvent(editor, &typed);
        }
        break;
    }
    case VUKGridKeyAction::Nothing: break;
    // Returning here skips the accept() below, so the ignored key can travel on to the parent
    // widget.
    case VUKGridKeyAction::PassOn: event->ignore(); return;
    }
    event->accept();
}

void VUKGridView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control)
        followModifiers(modifiersAfter(event));
    VUKTableView::keyReleaseEvent(event);
}

void VUKGridView::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text replaces the cell's value as typed text does.
    QWidget *editor = currentEditor();
    if (!editor || editor->isHidden()) {
        if (m_selection.selectedCellIndex().isNone()) {
            event->ignore();
            return;
        }
        editor = editReplacingText();
    }
    if (editor)
        QApplication::sendEvent(editor, event);
}

QVariant VUKGridView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // An open editor answers for itself, so the input method learns the caret's place from the
    // widget that receives the composed text.
    if (QWidget *editor = currentEditor())
        return editor->inputMethodQuery(query);
    return VUKTableView::inputMethodQuery(query);
}

void VUKGridView::focusInEvent(QFocusEvent *event)
{
    VUKTableView::focusInEvent(event);
    // A grid that takes the keyboard shows where it is: nowhere is no place
    // to start from.
    if (m_selection.selectedCellIndex().isNone() && m_delegate) {
        // An empty answer leaves the grid without a cell, and nothing waits.
        if (const std::optional<VUKGridCellIndex> cell = m_delegate->keyboardWaitingCell(this))
            waitAt(*cell);
    }
    viewport()->update();
    VUKNotificationCenter::defaultCenter().postNotificationName(DidBecomeKeyNotification, this);
}

void VUKGridView::focusOutEvent(QFocusEvent *event)
{
    VUKTableView::focusOutEvent(event);
    // The release of a held Shift or Control will go to another widget, so the state kept here
    // must not outlive the focus.
    m_selection.resetModifiers();
    viewport()->update();
}

void VUKGridView::changeEvent(QEvent *event)
{
    // A modifier may also have been let go while another window was active, with no key event sent
    // here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_selection.resetModifiers();
    VUKTableView::changeEvent(event);
}

void VUKGridView::paintEvent(QPaintEvent *event)
{
    const int header = logicalColumnWithIdentifier(m_headerColumnIdentifier);
    if (header >= 0 && !m_header->isSectionHidden(header)) {
        // Filled first so that the cells are drawn over it, and to the viewport's full height,
        // below the last row too. The block destroys this painter before the base class begins
        // painting the same viewport.
        QPainter painter(viewport());
        const QRect column(columnViewportPosition(header), 0, columnWidth(header), viewport()->height());
        painter.fillRect(column.intersected(event->rect()), headerColumnColor());
    }
    VUKTableView::paintEvent(event);
}
