/*
 * Adapts Qt text fields, a tool button and a table to the program's own input rules. The text
 * controls leave the decision to formatter and key-rule classes and only carry out the result. The
 * table handles mouse presses itself, so that it can remember the clicked cell and tell pop-up
 * columns from plain ones.
 */
#include "VUKInputControls.h"

#include <QKeyEvent>

VUKNumberFormatterValidator::VUKNumberFormatterValidator(bool allowsFloats, QObject *parent) : QValidator(parent)
{
    m_formatter.setAllowsFloats(allowsFloats);
}

QValidator::State VUKNumberFormatterValidator::validate(QString &input, int &) const
{
    // Intermediate is never returned: a line edit blocks an edit that is Invalid, so text that
    // fails the rule cannot get in even for a moment.
    return m_formatter.isPartialStringValid(input) ? Acceptable : Invalid;
}

QValidator::State VUKNonSpaceFormatterValidator::validate(QString &input, int &position) const
{
    QString proposal;
    if (VUKNonSpaceFormatter().isPartialStringValid(input, &proposal))
        return Acceptable;
    // The text without its spaces is taken instead, the cursor kept after
    // the same characters.
    position -= int(input.left(position).count(QLatin1Char(' ')));
    // The replacement has to follow the cursor step, which counts spaces in the old text. For "a b
    // c" with the cursor at 4, two spaces lie before it, so the cursor goes to 2 in "abc".
    input = proposal;
    return Acceptable;
}

void VUKNumbersTextView::keyPressEvent(QKeyEvent *event)
{
    using Key = VUKNumbersText::Key;
    Key key = Key::Character;
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return: key = Key::Enter; break;
    case Qt::Key_Tab: key = Key::Tab; break;
    case Qt::Key_Left: key = Key::LeftArrow; break;
    case Qt::Key_Right: key = Key::RightArrow; break;
    case Qt::Key_Backspace: key = Key::Backspace; break;
    case Qt::Key_Delete: key = Key::ForwardDelete; break;
    default: break;
    }
    // Keys that produce no text, or more than one character, are passed as a null character.
    const QString typed = event->text();
    const VUKNumbersText::Decision decision
        = VUKNumbersText::decisionForKey(text(), cursorPosition(), key, typed.size() == 1 ? typed.at(0) : QChar());
    switch (decision.action) {
    case VUKNumbersText::Decision::HandleAsUsual: QLineEdit::keyPressEvent(event); return;
    case VUKNumbersText::Decision::Ignore: event->accept(); return;
    case VUKNumbersText::Decision::Replace:
        // setText() moves the cursor to the end, so the insertion point is set after it.
        setText(decision.text);
        setCursorPosition(int(decision.insertionPoint));
        event->accept();
        return;
    }
}

VUKHighLightInButtonCell::VUKHighLightInButtonCell(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
}

VUKGridCellIndex VUKCellSelectableTableView::cellIndexAtPoint(const QPoint &point) const
{
    // Qt gives -1 where there is no row or column; each is turned into NotFound on its own, so a
    // point can have a row but no column.
    const int row = rowAt(point.y());
    const int column = columnAt(point.x());
    return {row < 0 ? VUKGridCellIndex::NotFound : std::uint64_t(row),
        column < 0 ? VUKGridCellIndex::NotFound : std::uint64_t(column)};
}

void VUKCellSelectableTableView::needsDisplayRow(std::uint64_t row)
{
    // The range is tested on the unsigned value, before the casts to int below.
    if (!model() || row >= std::uint64_t(model()->rowCount(rootIndex())))
        return;
    const QRect rect(0, rowViewportPosition(int(row)), viewport()->width(), rowHeight(int(row)));
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void VUKCellSelectableTableView::setPopUpColumn(int column, bool popUp)
{
    // Removing first keeps a column in the list at most once, however often it is set.
    m_popUpColumns.removeAll(column);
    if (popUp)
        m_popUpColumns.append(column);
}

void VUKCellSelectableTableView::mousePressEvent(QMouseEvent *event)
{
    const VUKGridCellIndex cell = cellIndexAtPoint(event->position().toPoint());
    if (cell.row == VUKGridCellIndex::NotFound || cell.column == VUKGridCellIndex::NotFound) {
        // Outside the cells the row selection goes; the remembered cell stays.
        clearSelection();
        return;
    }
    if (cell != m_selectedCellIndex) {
        m_selectedCellIndex = cell;
        selectRow(int(cell.row));
    }
    // Only pop-up columns get the base class's press handling, and they return without announcing
    // a selection.
    if (m_popUpColumns.contains(int(cell.column))) {
        QTableView::mousePressEvent(event);
        edit(model()->index(int(cell.row), int(cell.column), rootIndex()));
        return;
    }
    // Sent for a repeated click on the same cell too, since only selectRow() depends on the cell
    // having changed.
    Q_EMIT selectionDidChange();
    needsDisplayRow(cell.row);
    event->accept();
}
