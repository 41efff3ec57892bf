/*
 * Shows the pick-list words in a table and reports the keyer's choices to the delegate. The select
 * methods move the one selected row, a change of selection comes back through rowChanged(), and
 * select() reports the row finally chosen. invalidate() derives the height from the visible rows,
 * while snapTo() sets the width and the place. snapTo() uses the height the list has at that time,
 * so the height must be fitted first.
 */
#include "VUKCustomListView.h"

#include "VUKTableView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <vector>

VUKCustomListView::VUKCustomListView(QWidget *parent, VUKUserDefaults *defaults)
    : QFrame(parent), m_table(new VUKTableView(this, defaults))
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setModel(&m_model);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setFrameShape(QFrame::NoFrame);
    // The keyboard stays with the field editor.
    m_table->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
    // setModel() gives the table a new selection model, so this connection has to come after it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &VUKCustomListView::rowChanged);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &VUKCustomListView::select);
}

void VUKCustomListView::setItems(const QStringList &items, const VUKEntryControlSettings &settings)
{
    m_model.setItems(items, settings);
    // A hidden list is not fitted here; setVisible() does that when the list comes up.
    if (!isHidden())
        invalidate();
}

void VUKCustomListView::removeAllItems()
{
    m_model.removeAllItems();
}

int VUKCustomListView::selectedItemIndex() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString VUKCustomListView::selectedItem() const
{
    const int row = selectedItemIndex();
    return row < 0 ? QString() : items().at(row);
}

void VUKCustomListView::selectAt(int row)
{
    // A row out of range leaves the selection as it was. Selecting the row already selected raises
    // no change, so the delegate is not told again.
    if (row < 0 || row >= m_model.rowCount())
        return;
    const QModelIndex index = m_model.index(row, VUKPickListModel::TitleColumn);
    m_table->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows | QItemSelectionModel::Current);
    m_table->scrollTo(index);
}

void VUKCustomListView::selectNext()
{
    const int count = m_model.rowCount();
    if (count == 0)
        return;
    const int row = selectedItemIndex();
    // Wraps around: of 5 rows, row 4 and no selection both lead to row 0.
    selectAt(row < 0 || row >= count - 1 ? 0 : row + 1);
}

void VUKCustomListView::selectPrevious()
{
    const int count = m_model.rowCount();
    if (count == 0)
        return;
    const int row = selectedItemIndex();
    // Wraps the other way: of 5 rows, row 0 and no selection both lead to row 4.
    selectAt(row <= 0 ? count - 1 : row - 1);
}

void VUKCustomListView::clearSelection()
{
    if (selectedItemIndex() >= 0)
        m_table->selectionModel()->clearSelection();
}

bool VUKCustomListView::selectItemByNumber(int number)
{
    const qsizetype row = VUKPickListLogic::quickKeyRow(number, m_model.rowCount());
    if (row < 0)
        return false;
    // select() reports the selected row, so the row is selected first. The delegate thus hears of
    // a changed row before it hears of the choice.
    selectAt(int(row));
    select();
    return true;
}

void VUKCustomListView::select()
{
    // With no row selected the delegate gets -1 and has to cope with it.
    if (m_delegate)
        m_delegate->listItemIndexDidSelected(selectedItemIndex());
}

void VUKCustomListView::rowChanged()
{
    if (m_delegate)
        m_delegate->listItemIndexDidChange(selectedItemIndex());
}

void VUKCustomListView::invalidate()
{
    // validateFontSize() runs before the row height is read, so that a height it sets already
    // counts.
    m_table->validateFontSize();
    const qsizetype count = m_model.rowCount();
    const int rows = m_delegate ? m_delegate->numberOfVisibleRowsInList(count) : VUKPickListLogic::visibleRows(count);
    const int rowHeight = m_table->verticalHeader()->defaultSectionSize();
    // Four visible rows of 20 with a frame of 1 make the list 4 * 20 + 2 = 82 high. With no rows
    // the size stays as it is.
    if (rows > 0 && rowHeight > 0)
        resize(width(), rows * rowHeight + 2 * frameWidth());
}

void VUKCustomListView::snapTo(const QRect &anchor, bool adjustSize)
{
    int width = this->width();
    if (adjustSize) {
        const QFontMetrics metrics(m_table->font());
        // The widest item is among the longest: only those are measured, so
        // that a drop-down list of thousands of values is not laid out whole.
        std::vector<qsizetype> rows(std::size_t(items().size()));
        std::iota(rows.begin(), rows.end(), 0);
        const auto longest = rows.begin() + std::ptrdiff_t(std::min<std::size_t>(rows.size(), 32));
        // Words are ranked by their number of characters, and the first 32 are then measured in
        // pixels. A shorter list is measured whole, and an empty one leaves the widest at 0.
        std::partial_sort(rows.begin(), longest, rows.end(),
            [this](qsizetype a, qsizetype b) { return items().at(a).size() > items().at(b).size(); });
        int widest = 0;
        for (auto row = rows.begin(); row != longest; ++row)
            widest = std::max(widest, metrics.horizontalAdvance(items().at(*row)));
        const int padding = 2 * metrics.averageCharWidth();
        const int indexWidth = metrics.horizontalAdvance(QStringLiteral("0")) + padding;
        const int titleWidth = widest + padding;
        m_table->setColumnWidth(VUKPickListModel::IndexColumn, indexWidth);
        m_table->setColumnWidth(VUKPickListModel::TitleColumn, titleWidth);
        const int visibleRows = m_delegate ? m_delegate->numberOfVisibleRowsInList(items().size())
                                           : VUKPickListLogic::visibleRows(items().size());
        // The scroll bar takes its room from the table, so its width is added when there are more
        // words than visible rows; otherwise it would cut into the widest word.
        const int scroller = items().size() > visibleRows ? m_table->verticalScrollBar()->sizeHint().width() : 0;
        width = indexWidth + titleWidth + scroller + 2 * frameWidth();
    }
    const QRect content = parentWidget() ? parentWidget()->rect() : QRect(QPoint(0, 0), anchor.bottomRight());
    setGeometry(VUKPickListLogic::listGeometry(anchor, QSize(width, height()), content));
}

void VUKCustomListView::setVisible(bool visible)
{
    // Only the step from hidden to shown fits the height, so showing a list that is already up
    // costs no new measuring.
    if (visible && isHidden())
        invalidate();
    QFrame::setVisible(visible);
}
