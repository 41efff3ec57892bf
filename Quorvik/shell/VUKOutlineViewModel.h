#pragma once

#include "VUKOutlineViewItem.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

class VUKOutlineViewDataSource;

// The item model of an outline list: the tree of its data source's display
// items, with one column per column of the source. Values, group rows and
// selectability come from the source; reload() rebuilds the tree (a reset).
class VUKOutlineViewModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Header data role holding a column's identifier.
    static constexpr int IdentifierRole = Qt::UserRole + 1;

    explicit VUKOutlineViewModel(const VUKOutlineViewDataSource *source, QObject *parent = nullptr);
    ~VUKOutlineViewModel() override;

    void reload();

    VUKOutlineViewItem *itemForIndex(const QModelIndex &index) const;
    QModelIndex indexForItem(const VUKOutlineViewItem *item) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node {
        VUKOutlineViewItem::Pointer item;
        Node *parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<Node>> children;
    };

    void build(Node &node, const VUKOutlineViewItem::Items &items);
    const Node *nodeFor(const QModelIndex &index) const;
    const Node *findNode(const Node &from, const VUKOutlineViewItem *item) const;

    const VUKOutlineViewDataSource *m_source;
    Node m_root;
};
