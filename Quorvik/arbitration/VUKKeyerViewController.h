#pragma once

#include "VUKKeyerListModel.h"

#include <QTreeView>

// The outline of one keyer's records in the record matching: group rows for
// the sections (spanning the row), record rows under them, every group open.
// What it shows and which moves it offers are VUKKeyerListModel's; the view
// keeps the selection, by flat row.
class VUKKeyerViewController : public QTreeView {
    Q_OBJECT
public:
    explicit VUKKeyerViewController(QWidget *parent = nullptr);

    VUKKeyerListModel *keyerListModel() { return &m_model; }
    void setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKCConfigManager *configData);

    // Shows the list, every section open, row 0 selected.
    void setKeyerDataSource(const VUKMatchList &sections);

    // The selected flat row; -1 for none.
    qint64 selectedRow() const;
    // -1 deselects every row; another row becomes the only selected one.
    void selectItemAtRow(qint64 row);

    bool isMoveUpPossible() const { return m_model.isMoveUpPossible(selectedRow()); }
    bool isMoveDownPossible() const { return m_model.isMoveDownPossible(selectedRow()); }
    bool isRemovePossible() const { return m_model.isRemovePossible(selectedRow()); }

Q_SIGNALS:
    // The selection changed, to the flat row (-1 for none).
    void selectedRowChanged(qint64 row);

private:
    VUKKeyerListModel m_model;
};
