/*
 * Shows one keyer's sections and records as a tree kept open, and translates between the tree's
 * indexes and the flat row numbers its users work with. setKeyerDataSource fills the model and
 * selects a row; changes of selection go out through selectedRowChanged.
 */
#include "VUKKeyerViewController.h"

#include "VUKMatchRecordsModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>

VUKKeyerViewController::VUKKeyerViewController(QWidget *parent) : QTreeView(parent)
{
    setModel(&m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemsExpandable(false);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    header()->setStretchLastSection(false);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { Q_EMIT selectedRowChanged(selectedRow()); });
}

void VUKKeyerViewController::setSources(
    VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKCConfigManager *configData)
{
    m_model.setSources(batchInfo, batchData, configData);
}

void VUKKeyerViewController::setKeyerDataSource(const VUKMatchList &sections)
{
    m_model.setSections(sections);
    // Spanning and expansion belong to the view, not the model, so both are set once the new
    // sections are in.
    for (int section = 0; section < m_model.rowCount(); ++section)
        setFirstColumnSpanned(section, QModelIndex(), true);
    expandAll();
    header()->resizeSections(QHeaderView::ResizeToContents);
    selectItemAtRow(0);
}

qint64 VUKKeyerViewController::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? VUKMatchRecordsModel::NoRow : m_model.flatRow(rows.first());
}

void VUKKeyerViewController::selectItemAtRow(qint64 row)
{
    const QModelIndex index = m_model.indexOfFlatRow(row);
    // A row without a valid index clears the selection, and selectedRow() then gives NoRow.
    if (!index.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}
