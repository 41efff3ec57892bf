/*
 * Recomputes a table's column widths whenever its model or its viewport's size changes. Each
 * trigger leads to fit(), which measures the columns, has VUKColumnWidths share out the space and
 * applies the result. The model's signals are connected once, in the constructor, so the view must
 * already have its model.
 */
#include "VUKColumnFitter.h"

#include "VUKColumnWidths.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

VUKColumnFitter::VUKColumnFitter(QTableView *view, int filling)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_filling(filling)
{
    m_viewport->installEventFilter(this);
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &VUKColumnFitter::fit);
        connect(model, &QAbstractItemModel::layoutChanged, this, &VUKColumnFitter::fit);
        connect(model, &QAbstractItemModel::rowsInserted, this, &VUKColumnFitter::fit);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &VUKColumnFitter::fit);
        connect(model, &QAbstractItemModel::dataChanged, this, &VUKColumnFitter::fit);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &VUKColumnFitter::fit);
    }
    fit();
}

void VUKColumnFitter::fit()
{
    QHeaderView *header = m_view->horizontalHeader();
    QList<VUKColumnWidths::Column> columns;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) {
            // A hidden column keeps an empty entry, so that list positions still match column
            // numbers.
            columns.append(VUKColumnWidths::Column{});
            continue;
        }
        // The title whole is the least; the cells whole as well is asked.
        const int title = header->sectionSizeHint(column);
        // sizeHintForColumn() is protected in QTableView but public in its base class, hence the
        // cast. With title 60 and cells 140 the column asks for 140 and needs 60; with cells 40
        // both are 60.
        const int cells = static_cast<QAbstractItemView *>(m_view)->sizeHintForColumn(column);
        columns.append(VUKColumnWidths::Column{std::max(title, cells), title});
    }
    // Room for the least widths beside the frame and a vertical scroll bar.
    const int chrome = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width();
    m_view->setMinimumWidth(VUKColumnWidths::minimumWidth(columns) + chrome);
    // The viewport's width already excludes the frame and a visible scroll bar.
    const QList<int> widths = VUKColumnWidths::fit(columns, m_filling, m_viewport->width());
    for (int column = 0; column < widths.size(); ++column) {
        // Unchanged columns are left alone, which avoids needless resize signals.
        if (!header->isSectionHidden(column) && header->sectionSize(column) != widths[column])
            header->resizeSection(column, widths[column]);
    }
}

bool VUKColumnFitter::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport is watched because a scroll bar appearing narrows it without resizing the view.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        fit();
    return QObject::eventFilter(watched, event);
}
